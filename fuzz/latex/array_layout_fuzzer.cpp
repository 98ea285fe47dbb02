// Builds arrays, CD arrays, proof trees and tikz-cd diagrams from the fuzz bytes (any kind, any
// counts, spans, rules, fills, lengths and arrow ends, including absurd ones) and checks that the
// layout gives finite boxes and finite item coordinates.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "zeph_latex/front/math_node.h"
#include "zeph_latex/layout/engine.h"
#include "zeph_latex/layout/shaper.h"
#include "zeph_latex/parser/parse_latex.h"

using namespace zeph::latex;
using zeph::latex::fuzz::check;
using zeph::latex::fuzz::FixedShaper;

namespace {

// Turns the fuzz input into choices, one byte each, so the order of calls in the builders below is
// the input format: adding or moving a draw changes what a saved input builds. Past the end each
// draw is 0, which makes flags false and loop counts zero, so building ends however short the
// input is.
struct Bytes {
  const std::uint8_t* data;
  std::size_t size, at = 0;
  int byte() { return at < size ? data[at++] : 0; }
  // Gives 0 to n - 1, for n above zero. One byte feeds it, so with n over 256 the upper values
  // would not be reached.
  int pick(int n) { return byte() % n; }
  bool flag() { return byte() & 1; }
  // Small counts beside negative and extreme ones. INT32_MAX overflows when 1 is added, and
  // INT32_MIN has no positive counterpart in an int.
  int count() {
    static const int kCounts[] = {0, 1, 2, 3, -1, -2, -7, 1000000, INT32_MAX, INT32_MIN};
    return kCounts[pick(10)];
  }
  // NaN and infinity are not finite from the start, while 1e300 becomes infinite only once
  // arithmetic such as squaring is done on it.
  double real() {
    static const double kReals[] = {0,
                                    1,
                                    2.5,
                                    -1,
                                    1e300,
                                    -1e300,
                                    1e-12,
                                    0.25,
                                    std::numeric_limits<double>::quiet_NaN(),
                                    std::numeric_limits<double>::infinity()};
    return kReals[pick(10)];
  }
  Dimension dim() {
    static const LengthUnit kUnits[] = {LengthUnit::em, LengthUnit::pt, LengthUnit::ex,
                                        LengthUnit::mu};
    return Dimension(real(), kUnits[pick(4)]);
  }
};

// All nodes share this span. It covers the one character of the source text "x" that the entry
// point supplies, so it stays inside the source.
SourceSpan span() {
  return SourceSpan(0, 1);
}
std::shared_ptr<RowNode> row(std::vector<NodePtr> items) {
  return std::make_shared<RowNode>(span(), std::move(items));
}
NodePtr sym(char16_t c) {
  return std::make_shared<SymbolNode>(span(), std::u16string(1, c), AtomType::ord);
}

// Declared early because the calls form a cycle: node builds an array, array builds cells, and a
// cell may hold another node.
NodePtr node(Bytes& b, int depth);

// Gives 0 to 6 columns. The width is drawn apart from the letter, so an "l" column may have one
// and a "p" column may lack it.
std::vector<ColumnPtr> columns(Bytes& b) {
  static const char16_t* const kLetters[] = {u"l", u"c", u"r", u"p", u"m", u"b"};
  std::vector<ColumnPtr> cols;
  for (int i = b.pick(7); i > 0; --i) {
    switch (b.pick(3)) {
      case 0: {
        std::optional<Dimension> w;
        if (b.flag()) w = b.dim();
        cols.push_back(std::make_shared<AlignColumn>(kLetters[b.pick(6)], w));
        break;
      }
      case 1:
        cols.push_back(
            std::make_shared<SeparatorColumn>(b.flag() ? LineStyle::solid : LineStyle::dashed));
        break;
      default:
        cols.push_back(std::make_shared<SpacerColumn>(row({sym(u',')})));
    }
  }
  return cols;
}

std::vector<HLine> rules(Bytes& b) {
  std::vector<HLine> out;
  for (int i = b.pick(3); i > 0; --i) {
    HLine h;
    h.style = b.flag() ? LineStyle::solid : LineStyle::dashed;
    h.weight = b.pick(3);
    h.above = b.pick(2) * 0.25;
    h.below = b.pick(2) * 0.15;
    // The two ends are drawn independently, so a rule may start after it ends or lie outside the
    // columns. Without the flag the default of HLine stays.
    if (b.flag()) h.from = b.count();
    if (b.flag()) h.to = b.count();
    out.push_back(h);
  }
  return out;
}

// Picks the content without regard to the environment around it, so CD arrows, intertext and
// spanning cells turn up in any kind of array.
NodePtr cell(Bytes& b, int depth) {
  static const char16_t* const kFills[] = {
      u"\\hfill",         u"\\dotfill",     u"\\hrulefill",     u"\\hdotsfor", u"\\rightarrowfill",
      u"\\leftarrowfill", u"\\upbracefill", u"\\downbracefill", u"\\hss"};
  static const char16_t* const kDirs[] = {u"right", u"left",    u"equals", u"up",
                                          u"down",  u"vequals", u"none",   u"?"};
  switch (b.pick(10)) {
    case 0: {
      auto m = std::make_shared<MultiColumnNode>(span());
      m->count = b.count();
      m->cols = columns(b);
      m->body = row({sym(u'm')});
      return row({m});
    }
    case 1: {
      auto m = std::make_shared<MultiRowNode>(span());
      m->count = b.count();
      m->body = row({sym(u'r')});
      if (b.flag()) m->width = b.dim();
      if (b.flag()) m->move = b.dim();
      static const char16_t* const kPos[] = {u"t", u"b", u"c"};
      m->pos = kPos[b.pick(3)];
      return row({m});
    }
    case 2: {
      auto c = std::make_shared<CellColorNode>(span());
      c->color = LatexColor{0xFF336699};
      c->row = b.flag();
      return row({c, sym(u'c')});
    }
    case 3: {
      auto f = std::make_shared<SpaceNode>(span());
      f->cmd = kFills[b.pick(9)];
      if (b.flag()) f->width = b.dim();
      return row({sym(u'a'), f, sym(u'b')});
    }
    // The arrow is returned bare, not wrapped in a row as the other non-null cells are.
    case 4: {
      auto a = std::make_shared<CdArrowNode>(span());
      a->dir = kDirs[b.pick(8)];
      if (b.flag()) a->a = row({sym(u'f')});
      if (b.flag()) a->b = row({sym(u'g')});
      return a;
    }
    case 5: {
      auto t = std::make_shared<TextGroupNode>(span());
      t->cmd = b.flag() ? u"\\intertext" : u"\\shortintertext";
      t->body = row({std::make_shared<TextNode>(span(), u"e")});
      return row({t});
    }
    // Arrays nest through this case alone. The outermost has depth 0 and cells at depth 4 get an
    // empty row instead, so there are at most five levels.
    case 6:
      return depth < 4 ? row({node(b, depth + 1)}) : row({});
    case 7:
      return row({});
    // A null cell is distinct from the empty row of the case above, and the layout has to take
    // both.
    case 8:
      return nullptr;
    default:
      return row({sym(static_cast<char16_t>(u'a' + b.pick(26)))});
  }
}

NodePtr array(Bytes& b, int depth) {
  static const char16_t* const kEnvs[] = {
      u"array",    u"matrix",   u"pmatrix",        u"smallmatrix", u"cases",    u"aligned",
      u"eqnarray", u"gathered", u"multline",       u"itemize",     u"subarray", u"tabular",
      u"CD",       u"mmatrix",  u"\\bordermatrix", u"substack"};
  // Runs parallel to kEnvs: one index e reads both, so entries must be added or moved in both
  // tables and the pick below must match their length. For example, e = 12 gives "CD" with
  // ArrayKind::cd.
  static const ArrayKind kKinds[] = {
      ArrayKind::array,    ArrayKind::matrix,  ArrayKind::matrix,  ArrayKind::matrix,
      ArrayKind::cases,    ArrayKind::aligned, ArrayKind::aligned, ArrayKind::gathered,
      ArrayKind::multline, ArrayKind::array,   ArrayKind::array,   ArrayKind::array,
      ArrayKind::cd,       ArrayKind::matrix,  ArrayKind::matrix,  ArrayKind::substack};
  auto a = std::make_shared<ArrayNode>(span());
  const int e = b.pick(16);
  a->env = kEnvs[e];
  a->arrayKind = kKinds[e];
  a->cols = columns(b);
  if (b.flag()) a->left = u"(";
  if (b.flag()) a->right = u"]";
  static const char16_t* const kPos[] = {u"t", u"b", u"c"};
  if (b.flag()) a->pos = kPos[b.pick(3)];
  if (b.flag()) a->colsep = b.dim();
  if (b.flag()) a->jot = b.dim();
  if (b.flag()) a->stretch = b.real();
  // The first flag decides whether there is a container, the second which one.
  if (b.flag()) a->container = b.flag() ? u"subequations" : u"medsize";
  for (int i = b.pick(7); i > 0; --i) {
    ArrayRow r;
    // Each row draws its own cell count, 0 to 5, so rows may be ragged and need not match the
    // column list.
    for (int j = b.pick(6); j > 0; --j) r.cells.push_back(cell(b, depth));
    r.hlines = rules(b);
    if (b.flag()) r.gap = b.dim();
    r.numbered = b.flag();
    a->rows.push_back(std::move(r));
  }
  a->hlines = rules(b);
  return a;
}

// Recurses through the premises, up to three per step. Steps at depth 12 get none, which bounds a
// tree at 13 levels.
ProofStep step(Bytes& b, int depth) {
  ProofStep s;
  s.conclusion = row({sym(static_cast<char16_t>(u'A' + b.pick(26)))});
  if (b.flag()) s.before = row({sym(u'x')});
  s.rule = static_cast<ProofRule>(b.pick(3));
  s.line = static_cast<DiagramLine>(b.pick(3));
  // At most one side gets a label: this flag decides whether there is one, the next picks left or
  // right.
  if (b.flag()) {
    auto t = std::make_shared<TextGroupNode>(span());
    t->body = row({std::make_shared<TextNode>(span(), u"R")});
    (b.flag() ? s.left : s.right) = t;
  }
  if (depth < 12)
    for (int i = b.pick(4); i > 0; --i) s.premises.push_back(step(b, depth + 1));
  return s;
}

NodePtr proofTree(Bytes& b) {
  auto p = std::make_shared<ProofTreeNode>(span());
  p->rootAtTop = b.flag();
  for (int i = b.pick(3); i > 0; --i) p->roots.push_back(step(b, 0));
  return p;
}

NodePtr diagram(Bytes& b) {
  auto d = std::make_shared<DiagramNode>(span());
  const int rows = b.pick(5);
  for (int i = 0; i < rows; ++i) {
    std::vector<NodePtr> cells;
    for (int j = b.pick(5); j > 0; --j) cells.push_back(b.flag() ? row({sym(u'X')}) : nullptr);
    d->rows.push_back(std::move(cells));
  }
  if (b.flag()) d->rowSep = b.dim();
  if (b.flag()) d->columnSep = b.dim();
  d->rowSepBetweenOrigins = b.flag();
  d->columnSepBetweenOrigins = b.flag();
  for (int i = b.pick(10); i > 0; --i) {
    DiagramArrow a;
    // Endpoints run from -1 to 4, while the grid has at most indexes 0 to 3, so arrows may leave
    // or enter outside it. Both ends may also name the same cell.
    a.fromRow = b.pick(6) - 1;
    a.fromColumn = b.pick(6) - 1;
    a.toRow = b.pick(6) - 1;
    a.toColumn = b.pick(6) - 1;
    a.head = static_cast<DiagramTip>(b.pick(9));
    a.tail = static_cast<DiagramTip>(b.pick(9));
    a.double_ = b.flag();
    a.line = static_cast<DiagramLine>(b.pick(3));
    a.draw = b.pick(4) != 0;
    // Either an extreme value or a whole number from -45 to 44.
    a.bend = b.flag() ? b.real() : b.pick(90) - 45;
    if (b.flag()) a.shift = b.dim();
    a.crossingOver = b.flag();
    for (int k = b.pick(3); k > 0; --k) {
      DiagramLabel l;
      l.content = row({sym(u'f')});
      l.swap = b.flag();
      // Either an extreme value or a tenth from 0.0 to 1.0, both ends included.
      l.position = b.flag() ? b.real() : b.pick(11) / 10.0;
      l.placement = static_cast<DiagramLabelPlacement>(b.pick(7));
      a.labels.push_back(std::move(l));
    }
    d->arrows.push_back(std::move(a));
  }
  return d;
}

// Two of the four picks lead to an array, the only kind that can nest further. Proof trees and
// diagrams take no depth because they never call back here.
NodePtr node(Bytes& b, int depth) {
  switch (b.pick(4)) {
    case 0:
      return proofTree(b);
    case 1:
      return diagram(b);
    default:
      return array(b, depth);
  }
}

bool ok(double v) {
  return std::isfinite(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes b{data, size};
  const bool display = b.flag();
  auto root = row({node(b, 0)});
  // The result is assembled by hand around the built tree, without running the parser, so the
  // layout meets node values taken straight from the fuzz bytes.
  auto result = std::make_shared<const ParseResult>(
      SourceText(u"x"), root, std::vector<Diagnostic>{}, nullptr, std::nullopt);
  FixedShaper shaper;
  LayoutOptions options;
  options.displayMode = display;
  PreparedFormula f = prepareFormula(result, options, shaper);
  const MathLayout& l = f.layoutAt();
  const Box& box = l.box;
  // Finite inputs are not required for this: lengths of NaN or infinity must still end in a finite
  // box.
  check(ok(box.width) && ok(box.height) && ok(box.depth));
  for (const EquationNumber& n : l.numbers) check(ok(n.y));
  for (const DisplayItem& item : *box.items) {
    if (auto* g = item.as<GlyphItem>()) check(ok(g->x) && ok(g->y) && ok(g->scale));
    if (auto* r = item.as<RectItem>()) check(ok(r->x) && ok(r->y) && ok(r->width) && ok(r->height));
    if (auto* ln = item.as<LineItem>()) check(ok(ln->x1) && ok(ln->y1) && ok(ln->x2) && ok(ln->y2));
    // A path may carry no commands, hence the null test. Each element of p is checked, so a slot
    // that a command leaves unused must be finite too.
    if (auto* p = item.as<PathItem>(); p && p->commands)
      for (const PathCommand& c : *p->commands)
        for (double v : c.p) check(ok(v));
    if (auto* t = item.as<TextItem>()) check(ok(t->x) && ok(t->y));
  }
  return 0;
}
