// Arrays and diagrams: a 20x20 matrix, a 50-line align and a 6x6 tikz-cd diagram. Each is laid
// out from its syntax tree, and parsed + laid out from source when the parser knows the
// environment. The anchor lays out the same symbols as one plain row, the floor that any grid
// layout of that many cells pays.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zeph_latex/front/math_node.h"
#include "zeph_latex/layout/engine.h"
#include "zeph_latex/layout/shaper.h"
#include "zeph_latex/parser/parse_latex.h"

using namespace zeph::latex;

namespace {

// Times prepareFormula and layoutAt on generated formulas, with text measured by a constant-metric
// shaper so that no font work enters the figures. Hand-built trees go to layOut, which wraps one
// in a ParseResult before its timed loop. Source strings go to parseAndLayOut, which checks once
// through builds that the parser yields the expected node, then parses again in every timed pass.
// The anchors send the same trees through flattened first.
class FixedShaper : public ParagraphTextShaper {
 public:
  ShapedText shape(const std::u16string& text, const TextFont&) override {
    // The first value depends on the count of UTF-16 units alone: three units give 1.5, and a
    // surrogate pair counts as two.
    return {0.5 * static_cast<double>(text.size()), 0.7, 0.2};
  }
};

// All nodes share the span (0, 1), which fits the one-character source that layOut supplies.
// Operators and delimiters must pass their own atom type, since the default is ord.
NodePtr sym(std::u16string t, AtomType a = AtomType::ord) {
  return std::make_shared<SymbolNode>(SourceSpan(0, 1), std::move(t), a);
}
std::shared_ptr<RowNode> row(std::vector<NodePtr> items) {
  return std::make_shared<RowNode>(SourceSpan(0, 1), std::move(items));
}
std::u16string num(int i) {
  std::u16string s;
  for (char c : std::to_string(i)) s.push_back(static_cast<char16_t>(c));
  return s;
}

// A letter followed by the digits of n, one symbol each as the parser makes them.
std::shared_ptr<RowNode> cell(std::u16string letter, int n) {
  std::vector<NodePtr> items{sym(std::move(letter))};
  for (char16_t c : num(n)) items.push_back(sym(std::u16string(1, c)));
  return row(std::move(items));
}

// a_{ij}-like cells: a letter and a two-digit number.
std::shared_ptr<ArrayNode> matrixTree() {
  auto a = std::make_shared<ArrayNode>(SourceSpan(0, 1));
  a->arrayKind = ArrayKind::matrix;
  a->env = u"pmatrix";
  a->left = u"(";
  a->right = u")";
  for (int i = 0; i < 20; ++i) {
    ArrayRow r;
    // Label lengths vary within a column: row 0, column 5 gives a5, while row 19, column 5 gives
    // a1905. Cells therefore hold two to five symbols, and column widths depend on more than one
    // row.
    for (int j = 0; j < 20; ++j) r.cells.push_back(cell(u"a", i * 100 + j));
    a->rows.push_back(std::move(r));
  }
  return a;
}

// f(x) &= x + 1 \\ ... with numbered rows.
std::shared_ptr<ArrayNode> alignTree() {
  auto a = std::make_shared<ArrayNode>(SourceSpan(0, 1));
  a->arrayKind = ArrayKind::aligned;
  a->env = u"align";
  for (int i = 0; i < 50; ++i) {
    ArrayRow r;
    r.cells.push_back(
        row({sym(u"f"), sym(u"(", AtomType::open), sym(u"x"), sym(u")", AtomType::close)}));
    auto rhs = cell(u"x", i);
    std::vector<NodePtr> items{sym(u"=", AtomType::rel), rhs->items[0], sym(u"+", AtomType::bin)};
    // The plus sign goes between the letter and its digits, so the digits are appended from the
    // second item on. For i = 12, cell yields x 1 2 and the row becomes = x + 1 2.
    items.insert(items.end(), rhs->items.begin() + 1, rhs->items.end());
    r.cells.push_back(row(std::move(items)));
    r.numbered = true;
    a->rows.push_back(std::move(r));
  }
  return a;
}

// Right and down arrows between neighbours, every other one labelled.
std::shared_ptr<DiagramNode> diagramTree() {
  auto d = std::make_shared<DiagramNode>(SourceSpan(0, 1));
  for (int i = 0; i < 6; ++i) {
    std::vector<NodePtr> cells;
    for (int j = 0; j < 6; ++j) cells.push_back(cell(u"A", i * 6 + j));
    d->rows.push_back(std::move(cells));
  }
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j)
      for (int dir = 0; dir < 2; ++dir) {
        DiagramArrow a;
        a.fromRow = i;
        a.fromColumn = j;
        // With dir 0 the arrow goes right and with dir 1 it goes down: from (2, 3) the targets are
        // (2, 4) and (3, 3).
        a.toRow = i + dir;
        a.toColumn = j + 1 - dir;
        // Targets only grow, so upper bounds are enough. This drops right arrows from the last
        // column and down arrows from the last row, leaving 30 + 30 = 60.
        if (a.toRow >= 6 || a.toColumn >= 6) continue;
        if ((i + j) % 2 == 0) {
          DiagramLabel l;
          l.content = row({sym(u"f")});
          a.labels.push_back(l);
        }
        // Independent of the label test: cell (0, 0) gets both, (1, 1) only labels and (1, 2) only
        // bends, on right and down arrows alike.
        if ((i + j) % 3 == 0) a.bend = 20;
        d->arrows.push_back(std::move(a));
      }
  return d;
}

std::u16string matrixSource() {
  std::u16string s = u"\\begin{pmatrix}";
  for (int i = 0; i < 20; ++i) {
    // Only cells after the first take an ampersand, giving 19 separators for 20 cells. Here the
    // number is a subscript joined from both indices, so row 1, column 5 reads a_{15}, whereas
    // matrixTree sets 105 inline; the two benchmarks do not time identical formulas.
    for (int j = 0; j < 20; ++j) s += (j ? u"&a_{" : u"a_{") + num(i) + num(j) + u"}";
    s += u"\\\\";
  }
  return s + u"\\end{pmatrix}";
}
std::u16string alignSource() {
  std::u16string s = u"\\begin{align}";
  for (int i = 0; i < 50; ++i) s += u"f(x)&=x+" + num(i) + u"\\\\";
  return s + u"\\end{align}";
}
std::u16string diagramSource() {
  std::u16string s = u"\\begin{tikzcd}";
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      if (j) s += u" & ";
      s += u"A_{" + num(i * 6 + j) + u"}";
      // The limits on j and i match the bounds test in diagramTree, giving the same 60 arrows.
      // Labels go on right arrows only and bends on down arrows only, unlike in the tree.
      if (j < 5) s += (i + j) % 2 == 0 ? u"\\arrow[r, \"f\"]" : u"\\arrow[r]";
      if (i < 5) s += (i + j) % 3 == 0 ? u"\\arrow[d, bend left]" : u"\\arrow[d]";
    }
    s += u"\\\\";
  }
  return s + u"\\end{tikzcd}";
}

// The plain row with the same symbols as a tree's cells.
NodePtr flattened(const NodePtr& tree) {
  // Only cell contents are gathered; delimiters, arrows and their labels are left out. The row
  // gets 1770 symbols for the matrix, 440 for the align and 98 for the diagram. The nodes are
  // shared with the tree, not cloned.
  std::vector<NodePtr> all;
  auto add = [&](const NodePtr& cell) {
    if (auto* r = dynamic_cast<const RowNode*>(cell.get()))
      all.insert(all.end(), r->items.begin(), r->items.end());
  };
  if (auto* a = dynamic_cast<const ArrayNode*>(tree.get()))
    for (const ArrayRow& r : a->rows)
      for (const NodePtr& c : r.cells) add(c);
  if (auto* d = dynamic_cast<const DiagramNode*>(tree.get()))
    for (const auto& r : d->rows)
      for (const NodePtr& c : r) add(c);
  return row(std::move(all));
}

void layOut(benchmark::State& state, const NodePtr& tree, bool display) {
  FixedShaper shaper;
  auto root = row({tree});
  auto result = std::make_shared<const ParseResult>(
      SourceText(u"x"), root, std::vector<Diagnostic>{}, nullptr, std::nullopt);
  LayoutOptions options;
  options.displayMode = display;
  for (auto _ : state) {
    // A new PreparedFormula per pass keeps a layout held by the previous one from being reused.
    PreparedFormula f = prepareFormula(result, options, shaper);
    benchmark::DoNotOptimize(f.layoutAt().box.width);
  }
}

// Parse + layout from source; skipped while the parser does not build the environment.
// Unknown environments come back as gathered arrays; only the real construction counts.
bool builds(const ParseResult& r, std::optional<ArrayKind> kind) {
  for (const NodePtr& n : r.root()->items) {
    // An empty kind asks for a diagram. Only direct children of the root are examined, so an
    // environment nested deeper does not count.
    if (!kind && dynamic_cast<const DiagramNode*>(n.get())) return true;
    auto* a = dynamic_cast<const ArrayNode*>(n.get());
    if (kind && a && a->arrayKind == *kind) return true;
  }
  return false;
}

void parseAndLayOut(benchmark::State& state, const std::u16string& source,
                    std::optional<ArrayKind> kind, bool display) {
  FixedShaper shaper;
  LayoutOptions options;
  options.displayMode = display;
  {
    if (!builds(parseLatex(source), kind)) {
      state.SkipWithError("the parser does not build this environment yet");
      // After SkipWithError this loop ends without running its body, and the return keeps the
      // timed loop below from being reached.
      for (auto _ : state) {
      }
      return;
    }
  }
  for (auto _ : state) {
    auto result = std::make_shared<const ParseResult>(parseLatex(source));
    PreparedFormula f = prepareFormula(result, options, shaper);
    benchmark::DoNotOptimize(f.layoutAt().box.width);
  }
}

void BM_Matrix20x20(benchmark::State& s) {
  layOut(s, matrixTree(), false);
}
void BM_Matrix20x20Anchor(benchmark::State& s) {
  layOut(s, flattened(matrixTree()), false);
}
void BM_Matrix20x20Parse(benchmark::State& s) {
  parseAndLayOut(s, matrixSource(), ArrayKind::matrix, false);
}
void BM_Align50(benchmark::State& s) {
  layOut(s, alignTree(), true);
}
void BM_Align50Anchor(benchmark::State& s) {
  layOut(s, flattened(alignTree()), true);
}
void BM_Align50Parse(benchmark::State& s) {
  parseAndLayOut(s, alignSource(), ArrayKind::aligned, true);
}
void BM_TikzCd6x6(benchmark::State& s) {
  layOut(s, diagramTree(), false);
}
void BM_TikzCd6x6Anchor(benchmark::State& s) {
  layOut(s, flattened(diagramTree()), false);
}
void BM_TikzCd6x6Parse(benchmark::State& s) {
  // The empty optional makes builds look for a DiagramNode, as a diagram has no ArrayKind.
  parseAndLayOut(s, diagramSource(), std::nullopt, false);
}

BENCHMARK(BM_Matrix20x20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Matrix20x20Anchor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Matrix20x20Parse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Align50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Align50Anchor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Align50Parse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TikzCd6x6)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TikzCd6x6Anchor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TikzCd6x6Parse)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
