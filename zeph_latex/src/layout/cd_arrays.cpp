// amscd diagrams: objects on a grid joined by horizontal arrows in object rows and vertical arrows
// in the rows between them.
#include <algorithm>

#include "engine_impl.h"

namespace zeph::latex {

namespace {

// Directions are matched by exact string: a dir that neither this test nor vertical() accepts
// makes cdArrow return an empty box.
bool horizontal(const std::u16string& dir) {
  return dir == u"right" || dir == u"left" || dir == u"equals";
}
bool vertical(const std::u16string& dir) {
  return dir == u"up" || dir == u"down" || dir == u"vequals";
}

}  // namespace

// For a horizontal arrow `length` is the width of the shape, for a vertical one the full height of
// its row. The labels are optional, and a missing one takes no room.
Box Engine::cdArrow(const CdArrowNode& arrow, const LayoutContext& ctx, double length) {
  const bool big = ctx.style == MathStyle::display || ctx.style == MathStyle::text;
  const LayoutContext actx = ctx.withStyle(big ? MathStyle::script : MathStyle::scriptScript);
  std::optional<Box> a, b;
  if (arrow.a) a = nodeBox(arrow.a, actx);
  if (arrow.b) b = nodeBox(arrow.b, ctx.sub());
  const InfoPtr inf = info(arrow);
  if (horizontal(arrow.dir)) {
    const char16_t* text = arrow.dir == u"right"  ? u"\u2192"
                           : arrow.dir == u"left" ? u"\u2190"
                                                  : u"=";
    return stackArrow(arrowShape(text, ctx, inf, length), a ? &*a : nullptr, b ? &*b : nullptr,
                      ctx);
  }
  if (!vertical(arrow.dir)) return Box();
  const std::uint32_t cp = arrow.dir == u"up" ? 0x2191 : arrow.dir == u"down" ? 0x2193 : 0x2016;
  const int glyph = font_->glyph(cp);
  // Glyph 0 counts as no glyph: the shaft is then empty, but the labels are still set around it.
  // The shaft gets nine tenths of the length, which leaves a little air above and below.
  Box shaft = glyph ? stretcher_.vertical(glyph, inf, 0.9 * length, ctx.scale()) : Box();
  shaft = centerOnAxis(shaft, ctx).decorate(std::nullopt, ctx.color);
  const double s = 0.15 * ctx.scale(), axis = ctx.c(MathConst::axisHeight);
  std::vector<Box> parts;
  // cd() centres the whole box in its column, so the narrower side is padded until the shaft is in
  // the middle. With s = 0.15, a label of width 1 on the left and none on the right, wl is 1.15
  // and a space of 1.15 follows the shaft.
  const double wl = a ? a->width + s : 0, wr = b ? b->width + s : 0;
  if (wr > wl) parts.push_back(Box::space(wr - wl));
  if (a) {
    // Moves the label's vertical middle onto the math axis: with height 0.7, depth 0.1 and axis
    // 0.25 it is raised by 0.25 - 0.3 = -0.05.
    parts.push_back(a->raise(axis - (a->height - a->depth) / 2));
    parts.push_back(Box::space(s));
  }
  parts.push_back(shaft);
  if (b) {
    parts.push_back(Box::space(s));
    parts.push_back(b->raise(axis - (b->height - b->depth) / 2));
  }
  if (wl > wr) parts.push_back(Box::space(wl - wr));
  return Box::hbox(parts);
}

// Sets the grid in passes: normalise the rows, measure the columns, place boxes row by row with y
// growing downward, then move everything so that the math axis runs through the middle.
Box Engine::cd(const ArrayNode& node, const LayoutContext& ctx) {
  const LayoutContext cc = ctx.withStyle(MathStyle::text).withCramped(false);
  const double a = cc.scale();
  if (node.rows.empty()) return Box();

  // Arrow rows keep their arrows alone, on the even positions.
  std::vector<std::vector<NodePtr>> rows;
  rows.reserve(node.rows.size());
  for (const ArrayRow& r : node.rows) {
    // One vertical arrow is enough to make an arrow row. Its other cells are dropped and nulls put
    // between the arrows, so three arrows land on positions 0, 2 and 4, under the objects of the
    // neighbouring rows.
    bool arrowRow = false;
    for (const NodePtr& c : r.cells)
      if (auto* x = nodeAs<CdArrowNode>(c.get()); x && vertical(x->dir)) arrowRow = true;
    if (!arrowRow) {
      rows.push_back(r.cells);
      continue;
    }
    std::vector<NodePtr> line;
    for (const NodePtr& c : r.cells)
      if (nodeAs<CdArrowNode>(c.get())) {
        if (!line.empty()) line.push_back(nullptr);
        line.push_back(c);
      }
    rows.push_back(std::move(line));
  }
  std::size_t n = 0;
  for (const auto& r : rows) n = std::max(n, r.size());

  std::vector<std::vector<std::optional<Box>>> objects(rows.size());
  std::vector<double> width(n, 0);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    objects[i].resize(rows[i].size());
    for (std::size_t k = 0; k < rows[i].size(); ++k) {
      const NodePtr& c = rows[i][k];
      // Arrows have no box yet, since their length depends on the finished column widths and row
      // heights.
      if (!c || nodeAs<CdArrowNode>(c.get())) continue;
      objects[i][k] = nodeBox(c, cc);
      width[k] = std::max(width[k], objects[i][k]->width);
    }
  }
  // Odd columns hold the horizontal arrows. The extra `a` is spacing, taken off again when the
  // arrow is drawn: at a = 1 an unlabelled column is 4 wide and its arrow 3 long.
  for (std::size_t k = 1; k < n; k += 2) width[k] = std::max(width[k], 3 * a) + a;
  const LayoutContext labelA = cc.withStyle(MathStyle::script);
  const LayoutContext labelB = labelA.cramp();
  for (const auto& r : rows)
    for (std::size_t k = 0; k < r.size(); ++k)
      if (auto* x = nodeAs<CdArrowNode>(r[k].get()); x && horizontal(x->dir)) {
        // The labels are set here just to be measured; cdArrow sets them again. A label 5 wide at
        // a = 1 gives a column of 6.7 and an arrow of 5.7, so the arrow reaches 0.35 past it at
        // both ends.
        const double wa = x->a ? nodeBox(x->a, labelA).width : 0;
        const double wb = x->b ? nodeBox(x->b, labelB).width : 0;
        width[k] = std::max(width[k], std::max(wa, wb) + 1.7 * a);
      }
  std::vector<double> colX(n, 0);
  double total = 0;
  for (std::size_t k = 0; k < n; ++k) {
    colX[k] = total;
    total += width[k];
  }

  auto items = std::make_shared<std::vector<DisplayItem>>();
  double y = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    bool arrowRow = false;
    for (const NodePtr& c : rows[i])
      if (auto* x = nodeAs<CdArrowNode>(c.get()); x && !horizontal(x->dir)) arrowRow = true;
    // An arrow row holds no objects, so these minimums are its real size: 2.3a in all, of which
    // cdArrow gives the shaft 0.9.
    double h = arrowRow ? 1.5 * a : 0.84 * a, d = arrowRow ? 0.8 * a : 0.36 * a;
    for (const auto& o : objects[i])
      if (o) {
        h = std::max(h, o->height);
        d = std::max(d, o->depth);
      }
    y += h;
    for (std::size_t k = 0; k < rows[i].size(); ++k) {
      Box placed;
      if (objects[i][k]) {
        placed = *objects[i][k];
      } else if (auto* x = nodeAs<CdArrowNode>(rows[i][k].get())) {
        placed = cdArrow(*x, cc, arrowRow ? h + d : width[k] - a);
      } else {
        continue;
      }
      placed.appendItemsAt(*items, colX[k] + (width[k] - placed.width) / 2, y);
    }
    // y is the row's baseline while its cells are placed, then moves to the top of the next row.
    // The last row adds a gap too, which g takes off below.
    y += d + 0.3 * a;
  }
  const double g = 0.3 * a;
  // Half of the total height lies above the axis, and the axis height is added to get from there
  // to the baseline. With a total of 4 and an axis of 0.25 the height is 2.25 and the depth 1.75.
  const double b = (y - g) / 2 + cc.c(MathConst::axisHeight);
  auto moved = std::make_shared<std::vector<DisplayItem>>();
  moved->reserve(items->size());
  // The items were placed from the top edge at y = 0; shifting them up by b puts the baseline
  // there instead.
  for (const DisplayItem& item : *items) moved->push_back(item.translate(0, -b));
  return Box(total, b, y - g - b, std::move(moved)).decorate(std::nullopt, cc.color);
}

}  // namespace zeph::latex
