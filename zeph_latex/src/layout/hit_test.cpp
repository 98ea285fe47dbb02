#include "zeph_latex/layout/hit_test.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include <charconv>

#include "zeph_latex/font/math_font.h"
#include "zeph_latex/layout/engine.h"
#include "zeph_latex/layout/items.h"
#include "zeph_latex/parser/parse_latex.h"

namespace zeph::latex {

namespace {

// Like std::min/max but a NaN on either side wins.
double lo(double a, double b) {
  return std::isnan(a) || std::isnan(b) ? NAN : std::min(a, b);
}
double hi(double a, double b) {
  return std::isnan(a) || std::isnan(b) ? NAN : std::max(a, b);
}

bool inside(SourceSpan item, SourceSpan outer) {
  return item.start >= outer.start && item.end <= outer.end;
}

template <class T>
const T* nodeAs(const NodePtr& n) {
  return dynamic_cast<const T*>(n.get());
}

bool isSpacing(const MathNode& n) {
  return dynamic_cast<const SpaceNode*>(&n) || dynamic_cast<const BreakNode*>(&n) ||
         dynamic_cast<const LineBreakNode*>(&n);
}

bool isWrapper(const MathNode& n) {
  return dynamic_cast<const HtmlNode*>(&n) || dynamic_cast<const ClassNode*>(&n) ||
         dynamic_cast<const TextGroupNode*>(&n) || dynamic_cast<const ColorNode*>(&n) ||
         dynamic_cast<const FontNode*>(&n) || dynamic_cast<const StyleNode*>(&n);
}

std::optional<MathPart> partOf(NodePtr node);

void partsOf(std::span<const NodePtr> nodes, std::vector<MathPart>& out) {
  for (const auto& n : nodes) {
    if (auto row = nodeAs<RowNode>(n); row && !row->braced) {
      partsOf(row->items, out);
    } else if (auto p = partOf(n)) {
      out.push_back(std::move(*p));
    }
  }
}

std::optional<MathPart> partOf(NodePtr node) {
  if (!node || isSpacing(*node)) return std::nullopt;
  while (auto row = nodeAs<RowNode>(node)) {
    if (row->items.size() != 1) break;
    node = row->items.front();
  }
  if (isSpacing(*node)) return std::nullopt;
  if (nodeAs<TextNode>(node) || nodeAs<SymbolNode>(node)) return MathPart{node, {}};
  if (auto row = nodeAs<RowNode>(node)) {
    if (row->items.empty()) return std::nullopt;
    MathPart p{node, {}};
    partsOf(row->items, p.children);
    return p;
  }
  std::vector<MathPart> kids;
  for (const auto& c : node->children())
    if (auto p = partOf(c)) kids.push_back(std::move(*p));
  if (kids.size() == 1 && isWrapper(*node)) return MathPart{node, std::move(kids.front().children)};
  return MathPart{node, std::move(kids)};
}

void flattenTop(const NodePtr& n, std::vector<NodePtr>& out) {
  if (auto row = nodeAs<RowNode>(n); row && !row->braced) {
    for (const auto& c : row->items) flattenTop(c, out);
  } else {
    out.push_back(n);
  }
}

const std::vector<DisplayItem>& rootItems(const MathLayout& layout) {
  return *layout.box.items;
}

// A leaf of the formula, with its enclosing structures kept as links into one shared list so
// that collecting them costs one entry per node, whatever the depth.
struct Atom {
  NodePtr node;
  int parent;  // index into the enclosing structures, -1 at the top
};

struct Enclosing {
  NodePtr node;
  int parent;
};

struct Atoms {
  std::vector<Atom> leaves;
  std::vector<Enclosing> structures;
};

void visit(const NodePtr& node, int parent, Atoms& out);

void visitSlot(const NodePtr& slot, int parent, Atoms& out) {
  if (!slot) return;
  if (auto row = nodeAs<RowNode>(slot)) {
    for (const auto& c : row->items) visit(c, parent, out);
  } else {
    visit(slot, parent, out);
  }
}

void visit(const NodePtr& node, int parent, Atoms& out) {
  if (!node) return;
  auto row = nodeAs<RowNode>(node);
  if (row && !row->braced) {
    for (const auto& c : row->items) visit(c, parent, out);
    return;
  }
  std::vector<NodePtr> slots;
  if (auto lr = nodeAs<LeftRightNode>(node)) {
    slots = {lr->body};
  } else if (auto sq = nodeAs<SqrtNode>(node)) {
    slots = {sq->index, sq->body};
  } else if (auto sc = nodeAs<ScriptsNode>(node)) {
    slots = {sc->base, sc->sub, sc->sup};
  } else if (auto fr = nodeAs<FracNode>(node)) {
    slots = {fr->num, fr->den};
  } else if (!row) {
    out.leaves.push_back({node, parent});
    return;
  }
  const int own = static_cast<int>(out.structures.size());
  out.structures.push_back({node, parent});
  if (row) {
    // A braced group is its own only slot: its children hang below it.
    for (const auto& c : row->items) visit(c, own, out);
    return;
  }
  for (const auto& s : slots) visitSlot(s, own, out);
}

// For each span, the union of the painted items it holds. An item belongs to one holding span:
// the first in the list, or with `last` the last (the list then comes sorted by start). The search
// only looks at spans starting at or before the item, latest start first, and stops once none of
// the earlier ones reaches the item's end, so n spans and m items cost about (n + m) log n rather
// than n * m.
std::vector<std::optional<EmRect>> spanRects(const std::vector<SourceSpan>& spans,
                                             const MathLayout& layout, bool last, bool firstOnly) {
  std::vector<std::size_t> order(spans.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return spans[a].start < spans[b].start; });
  std::vector<int> reach(order.size());
  for (std::size_t k = 0; k < order.size(); ++k)
    reach[k] = k ? std::max(reach[k - 1], spans[order[k]].end) : spans[order[k]].end;
  std::vector<std::optional<EmRect>> rects(spans.size());
  for (const auto& item : rootItems(layout)) {
    if (!item.info || !item.info->span) continue;
    SourceSpan s = *item.info->span;
    auto after = std::upper_bound(order.begin(), order.end(), s.start,
                                  [&](int start, std::size_t i) { return start < spans[i].start; });
    std::optional<std::size_t> owner;
    for (auto k = static_cast<std::size_t>(after - order.begin()); k-- > 0;) {
      if (reach[k] < s.end) break;
      SourceSpan n = spans[order[k]];
      if (!inside(s, n)) continue;
      if (n.start == n.end && s.start != s.end) continue;
      if (last) {
        owner = order[k];  // the latest start, and the latest in the list among equal ones
        break;
      }
      if (!owner || order[k] < *owner) owner = order[k];
    }
    if (!owner) continue;
    if (auto b = itemBounds(item)) {
      rects[*owner] = rects[*owner] ? rects[*owner]->unite(*b) : *b;
      if (firstOnly) return rects;
    }
  }
  return rects;
}

std::vector<SourceSpan> spansOf(const std::vector<Atom>& leaves) {
  std::vector<SourceSpan> out;
  out.reserve(leaves.size());
  for (const auto& a : leaves) out.push_back(a.node->span);
  return out;
}

NodePtr rowOf(const NodePtr& parent, const NodePtr& node) {
  for (const auto& c : parent->children())
    if (c->span.start <= node->span.start && c->span.end >= node->span.end) return c;
  return nullptr;
}

}  // namespace

EmRect EmRect::unite(const EmRect& o) const {
  return {lo(left, o.left), lo(top, o.top), hi(right, o.right), hi(bottom, o.bottom)};
}

std::string EmRect::toString() const {
  std::string out = "EmRect(";
  const double v[4] = {left, top, right, bottom};
  for (int i = 0; i < 4; ++i) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v[i], std::chars_format::fixed, 3);
    if (i) out += ", ";
    out.append(buf, r.ptr);
  }
  return out + ")";
}

std::optional<EmRect> itemBounds(const DisplayItem& item) {
  if (auto g = item.as<GlyphItem>()) {
    if (!g->font) return std::nullopt;
    const auto& m = g->font->metrics(g->glyph);
    double a = m.advance * g->scale;
    double inkL = m.inkLeft * g->scale, inkR = m.inkRight * g->scale;
    if (g->flip) {
      double l = a - inkR, r = a - inkL;
      inkL = l;
      inkR = r;
    }
    return EmRect{g->x + std::min(inkL, 0.0), g->y - m.height * g->scale, g->x + std::max(a, inkR),
                  g->y + m.depth * g->scale};
  }
  if (auto t = item.as<TextItem>())
    return EmRect{t->x, t->y - 0.75 * t->size, t->x + t->width, t->y + 0.25 * t->size};
  if (auto p = item.as<PathItem>()) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    EmRect r{inf, inf, -inf, -inf};
    if (p->commands) {
      for (const auto& c : *p->commands) {
        int n = c.pointCount();
        if (n == 0) continue;
        double x = c.p[2 * (n - 1)], y = c.p[2 * (n - 1) + 1];
        r = r.unite({x, y, x, y});
      }
    }
    return r;
  }
  if (auto l = item.as<LineItem>()) {
    double h = l->thickness / 2;
    return EmRect{std::min(l->x1, l->x2) - h, std::min(l->y1, l->y2) - h,
                  std::max(l->x1, l->x2) + h, std::max(l->y1, l->y2) + h};
  }
  if (auto r = item.as<RectItem>()) return EmRect{r->x, r->y, r->x + r->width, r->y + r->height};
  if (auto im = item.as<ImageItem>())
    return EmRect{im->x, im->y, im->x + im->width, im->y + im->height};
  return std::nullopt;
}

std::vector<MathPart> mathParts(const ParseResult& result) {
  std::vector<MathPart> out;
  if (result.root()) partsOf(result.root()->items, out);
  return out;
}

std::vector<SelectionUnit> selectionUnits(const ParseResult& result, const MathLayout& layout) {
  std::vector<NodePtr> nodes;
  if (!result.root()) return {};
  if (result.root()->braced) {
    nodes.push_back(result.root());
  } else {
    for (const auto& c : result.root()->items) flattenTop(c, nodes);
  }
  std::vector<SourceSpan> spans;
  spans.reserve(nodes.size());
  for (const auto& n : nodes) spans.push_back(n->span);
  const auto rects = spanRects(spans, layout, false, false);
  std::vector<SelectionUnit> out;
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (rects[i]) out.push_back({nodes[i], *rects[i], {}});
  return out;
}

std::vector<SelectionUnit> deepSelectionUnits(const ParseResult& result, const MathLayout& layout) {
  if (!result.root()) return {};
  Atoms atoms;
  visit(result.root(), -1, atoms);
  // Leaves in source order: a unit's index is its place in the formula.
  std::stable_sort(atoms.leaves.begin(), atoms.leaves.end(), [](const Atom& a, const Atom& b) {
    return a.node->span.start < b.node->span.start;
  });
  const auto rects = spanRects(spansOf(atoms.leaves), layout, true, false);
  std::vector<SelectionUnit> out;
  std::vector<NodePtr> path;
  for (std::size_t k = 0; k < atoms.leaves.size(); ++k) {
    if (!rects[k]) continue;
    path.clear();
    path.push_back(atoms.leaves[k].node);
    for (int p = atoms.leaves[k].parent; p >= 0; p = atoms.structures[p].parent)
      path.push_back(atoms.structures[p].node);
    std::reverse(path.begin(), path.end());
    out.push_back({atoms.leaves[k].node, *rects[k], path});
  }
  return out;
}

bool hasSelectionUnits(const ParseResult& result, const MathLayout& layout) {
  if (!result.root()) return false;
  Atoms atoms;
  visit(result.root(), -1, atoms);
  const auto rects = spanRects(spansOf(atoms.leaves), layout, true, true);
  return std::any_of(rects.begin(), rects.end(), [](const auto& r) { return r.has_value(); });
}

SourceSpan selectedSpan(const std::vector<SelectionUnit>& units, std::size_t from, std::size_t to) {
  const auto& a = units[from];
  const auto& b = units[to - 1];
  const auto& S = a.path;
  const auto& E = b.path;
  if (S.empty() || E.empty()) return a.node->span.cover(b.node->span);
  std::size_t limit = std::min(S.size(), E.size()) - 1;
  std::size_t i = 0;
  while (i < limit && S[i] == E[i]) ++i;
  if (i > 0) {
    const auto& parent = S[i - 1];
    if (rowOf(parent, S[i]) != rowOf(parent, E[i])) return parent->span;
  }
  return S[i]->span.cover(E[i]->span);
}

}  // namespace zeph::latex
