// Fills (\hfill, \dotfill, \hrulefill, \hdotsfor, arrow and brace fills): rewritten into plain
// nodes of a given width, which then lay out like any other material.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine_impl.h"

namespace zeph::latex {

namespace {

constexpr std::array<std::u16string_view, 11> kFills = {
    u"\\hfill",          u"\\hfil",          u"\\hfilll",     u"\\hss",
    u"\\rightarrowfill", u"\\leftarrowfill", u"\\dotfill",    u"\\hrulefill",
    u"\\hdotsfor",       u"\\downbracefill", u"\\upbracefill"};

Dimension em(double v) {
  return Dimension(std::isfinite(v) ? v : 0, LengthUnit::em);
}

NodePtr space(SourceSpan span, double w) {
  auto s = std::make_shared<SpaceNode>(span);
  s->width = em(w);
  s->spaceKind = SpaceKind::fixed;
  return s;
}

NodePtr rule(SourceSpan span, double w, double h, double shift) {
  auto r = std::make_shared<RuleNode>(span);
  r->width = em(w);
  r->height = em(h);
  r->shift = em(shift);
  return r;
}

NodePtr piece(SourceSpan span, std::u16string cmd, std::uint32_t cp) {
  return std::make_shared<SymbolNode>(span, fromCodePoint(cp), AtomType::ord, std::move(cmd));
}

NodePtr dots(const SpaceNode& fill, double w, int& dotsLeft) {
  const bool dotfill = fill.cmd == u"\\dotfill";
  const double factor = fill.width ? fill.width->value : 1;
  const double g = dotfill ? 0.081 : factor * 1.5 / 18;
  const double p = dotfill ? 0.44 : 2 * g + 0.278;
  // At most 10000 dots, whatever the width, and no more than the pass has left.
  const double k =
      p > 0 && w > 0 ? std::min({std::floor(w / p), 10000.0, static_cast<double>(dotsLeft)}) : 0;
  dotsLeft -= static_cast<int>(k);
  const double side = (w - k * p) / 2;
  std::vector<NodePtr> items{space(fill.span, side)};
  for (int i = 0; i < static_cast<int>(k); ++i) {
    items.push_back(space(fill.span, g));
    items.push_back(std::make_shared<SymbolNode>(fill.span, u".", AtomType::ord));
    items.push_back(space(fill.span, g));
  }
  items.push_back(space(fill.span, side));
  return std::make_shared<RowNode>(fill.span, std::move(items));
}

NodePtr braceFill(const SpaceNode& fill, double w) {
  const bool down = fill.cmd == u"\\downbracefill";
  if (!(w > 0)) return space(fill.span, 0);
  const double a = (w - 1.8) / 2;
  if (a < 0) {
    auto b = std::make_shared<BraceNode>(fill.span);
    b->body = space(fill.span, w);
    b->brace = down ? u"\u23DE" : u"\u23DF";
    b->over = down;
    return b;
  }
  const SourceSpan s = fill.span;
  auto ld = piece(s, u"\\braceld", 0xF0029), rd = piece(s, u"\\bracerd", 0xF002A);
  auto lu = piece(s, u"\\bracelu", 0xF002B), ru = piece(s, u"\\braceru", 0xF002C);
  std::vector<NodePtr> items =
      down ? std::vector<NodePtr>{ld, rule(s, a, 0.08, -0.04), ru, lu, rule(s, a, 0.08, -0.04), rd}
           : std::vector<NodePtr>{lu, rule(s, a, 0.08, -0.04), rd, ld, rule(s, a, 0.08, -0.04), ru};
  return std::make_shared<RowNode>(s, std::move(items));
}

NodePtr drawn(const SpaceNode& fill, double w, int& dotsLeft) {
  const std::u16string& cmd = *fill.cmd;
  if (cmd == u"\\hfill" || cmd == u"\\hfil" || cmd == u"\\hfilll" || cmd == u"\\hss")
    return space(fill.span, w);
  if (cmd == u"\\hrulefill") return rule(fill.span, w, 0.04, 0);
  if (cmd == u"\\rightarrowfill" || cmd == u"\\leftarrowfill") {
    if (!(w > 0)) return space(fill.span, 0);
    auto x = std::make_shared<ExtArrowNode>(fill.span);
    x->cmd = cmd == u"\\rightarrowfill" ? u"\\xrightarrow" : u"\\xleftarrow";
    // The label is set in text style, so that in text and display cells the arrow comes out
    // exactly w wide instead of shrinking with the script size of arrow labels.
    auto label = std::make_shared<StyleNode>(fill.span);
    label->style = MathStyle::text;
    label->body = std::make_shared<RowNode>(
        fill.span, std::vector<NodePtr>{space(fill.span, std::max(w - 0.7, 0.0))});
    x->above = label;
    return x;
  }
  if (cmd == u"\\dotfill" || cmd == u"\\hdotsfor") return dots(fill, w, dotsLeft);
  return braceFill(fill, w);
}

RowPtr rowWithFills(const RowPtr& row, double w, int& dotsLeft, int depth) {
  if (!row) return row;
  std::vector<NodePtr> items;
  items.reserve(row->items.size());
  for (const NodePtr& item : row->items) items.push_back(withFills(item, w, dotsLeft, depth + 1));
  return std::make_shared<RowNode>(row->span, std::move(items), row->braced, false);
}

int countIn(const RowPtr& row, int depth) {
  int n = 0;
  if (row)
    for (const NodePtr& item : row->items) n += countFills(item, depth + 1);
  return n;
}

}  // namespace

bool isFill(const SpaceNode& node) {
  return node.cmd && std::find(kFills.begin(), kFills.end(), *node.cmd) != kFills.end();
}

int countFills(const NodePtr& node, int depth) {
  const MathNode* n = node.get();
  if (!n || depth > Engine::kMaxDepth) return 0;
  if (auto* s = nodeAs<SpaceNode>(n)) return isFill(*s) ? 1 : 0;
  if (auto* r = nodeAs<RowNode>(n)) {
    int c = 0;
    for (const NodePtr& item : r->items) c += countFills(item, depth + 1);
    return c;
  }
  if (auto* t = nodeAs<TextGroupNode>(n)) return countIn(t->body, depth);
  if (auto* c = nodeAs<ColorNode>(n)) return countIn(c->body, depth);
  if (auto* f = nodeAs<FontNode>(n)) return countIn(f->body, depth);
  return 0;
}

NodePtr withFills(const NodePtr& node, double w, int& dotsLeft, int depth) {
  const MathNode* n = node.get();
  if (!n || depth > Engine::kMaxDepth) return node;
  if (auto* s = nodeAs<SpaceNode>(n)) return isFill(*s) ? drawn(*s, w, dotsLeft) : node;
  if (auto* r = nodeAs<RowNode>(n)) {
    std::vector<NodePtr> items;
    items.reserve(r->items.size());
    for (const NodePtr& item : r->items) items.push_back(withFills(item, w, dotsLeft, depth + 1));
    return std::make_shared<RowNode>(r->span, std::move(items), r->braced, false);
  }
  if (auto* t = nodeAs<TextGroupNode>(n)) {
    auto copy = std::make_shared<TextGroupNode>(*t);
    copy->body = rowWithFills(t->body, w, dotsLeft, depth);
    return copy;
  }
  if (auto* c = nodeAs<ColorNode>(n)) {
    auto copy = std::make_shared<ColorNode>(*c);
    copy->body = rowWithFills(c->body, w, dotsLeft, depth);
    return copy;
  }
  if (auto* f = nodeAs<FontNode>(n)) {
    auto copy = std::make_shared<FontNode>(*f);
    copy->body = rowWithFills(f->body, w, dotsLeft, depth);
    return copy;
  }
  return node;
}

Box Engine::fillBox(const SpaceNode& node, const LayoutContext& ctx) {
  // Outside an array the fill has no width to take: the ones that draw are 2 em wide.
  return nodeBox(withFills(std::make_shared<SpaceNode>(node), 2.0, fillDotsLeft_), ctx);
}

}  // namespace zeph::latex
