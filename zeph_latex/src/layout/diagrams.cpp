// Proof trees (bussproofs) and commutative diagrams (tikz-cd).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "diagram_geometry.h"
#include "engine_impl.h"

namespace zeph::latex {

namespace {

using geom::Point;
using geom::Polyline;

// ---------------------------------------------------------------- proof trees

struct ProofPart {
  // Selects the fields that count: box and x when false, x1, x2, thick and line when true. y
  // serves both.
  bool rule = false;
  Box box;
  double x = 0, y = 0;               // box: baseline origin
  double x1 = 0, x2 = 0, thick = 0;  // rule: ends and thickness; y is its top edge
  DiagramLine line = DiagramLine::solid;
};

// A laid-out subtree whose conclusion has its baseline at y = 0. left and right bound the whole
// tree with its labels; coverLeft and coverRight bound just the padded conclusion, which is what
// the next rule has to span. anchor is the x by which a single premise is lined up with the
// conclusion below it.
struct ProofTree {
  std::vector<ProofPart> parts;
  double left = 0, right = 0, coverLeft = 0, coverRight = 0, anchor = 0;
  double conclusionHeight = 0, conclusionDepth = 0;

  // Moves x alone; step() moves y when it takes over the parts. A new field that holds an x must
  // be shifted here too.
  void shift(double dx) {
    for (ProofPart& p : parts) {
      p.x += dx;
      p.x1 += dx;
      p.x2 += dx;
    }
    left += dx;
    right += dx;
    coverLeft += dx;
    coverRight += dx;
    anchor += dx;
  }
};

struct ProofLayout {
  Engine& e;
  const LayoutContext& ctx;
  bool rootAtTop;
  double s;

  // Side by side, `gap` apart between their extents.
  void placeRow(std::vector<ProofTree>& trees) const {
    // Runs left to right, since each tree is placed from the already shifted right edge of the one
    // before. At s = 1, with that edge at 3 and an own left of -0.4, the shift is 4.8454.
    for (std::size_t i = 0; i < trees.size(); ++i)
      trees[i].shift(i == 0 ? -trees[i].left : trees[i - 1].right + 1.4454 * s - trees[i].left);
  }

  // Lays out the premises first, side by side, then fits the conclusion to them in their
  // coordinates. `level` counts the nesting and bounds the recursion.
  ProofTree step(const ProofStep& st, int level) const {
    Box c = e.nodeBox(st.conclusion, ctx);
    double k = c.width / 2;
    if (st.before) {
      Box b = e.nodeBox(st.before, ctx);
      // With a part before it, the conclusion is anchored at the joint of the two instead of its
      // middle, so single-premise steps line up at that joint.
      k = b.width;
      c = Box::hbox({b, c});
    }
    ProofTree out;
    out.conclusionHeight = c.height;
    out.conclusionDepth = c.depth;
    // Deeper than the engine's bound a step stands as a leaf.
    if (st.premises.empty() || level > Engine::kMaxDepth) {
      out.parts.push_back({false, c, 0, 0});
      out.left = out.coverLeft = -0.4 * s;
      out.right = out.coverRight = c.width + 0.4 * s;
      out.anchor = k;
      return out;
    }
    std::vector<ProofTree> trees;
    trees.reserve(st.premises.size());
    for (const ProofStep& p : st.premises) trees.push_back(step(p, level + 1));
    placeRow(trees);
    const ProofTree &first = trees.front(), &last = trees.back();
    // g is the left edge of the conclusion. A single premise is matched by anchor; several are
    // centred over by their conclusions: from 0 to 6 with a width of 2, g is 2.
    const double g = trees.size() == 1 ? first.anchor - k
                                       : (first.coverLeft + last.coverRight) / 2 - c.width / 2;
    // The rule covers the direct premises' conclusions and this one with its padding, whichever
    // reaches further. Side labels and wider subtrees above do not lengthen it.
    const double x1 = std::min(first.coverLeft, g - 0.4 * s);
    const double x2 = std::max(last.coverRight, g + c.width + 0.4 * s);
    const double t = std::max(0.0, 0.04 * s);
    // Height set aside for the rule: one line, two lines whose tops are 0.2s apart, or a small gap
    // when there is none.
    const double o = st.rule == ProofRule::single    ? t
                     : st.rule == ProofRule::double_ ? t + 0.2 * s
                                                     : 0.1 * s;
    double dy = 0, yr = 0;
    if (!rootAtTop) {
      double D = 0;
      for (const ProofTree& tr : trees) D = std::max(D, tr.conclusionDepth);
      // y grows downward, so the premises move by a negative amount. With s = 1, c.height = 0.7, o
      // = 0.04 and D = 0.2, the rule's top is at -0.94 and the premises' baselines at -1.34.
      dy = -(D + 0.2 * s + o + 0.2 * s + c.height);
      yr = -(c.height + 0.2 * s + o);
    } else {
      double H = 0;
      for (const ProofTree& tr : trees) H = std::max(H, tr.conclusionHeight);
      // The mirror case: the rule hangs below the conclusion's depth, and the tallest premise
      // conclusion decides how far down the premises go.
      yr = c.depth + 0.2 * s;
      dy = yr + o + 0.2 * s + H;
    }
    for (ProofTree& tr : trees)
      for (ProofPart& p : tr.parts) {
        p.y += dy;
        // The parts are moved out, but the trees' extents are plain numbers, so first and last can
        // still be read below.
        out.parts.push_back(std::move(p));
      }
    out.parts.push_back({false, c, g, 0});
    ProofPart rule{true, Box(), 0, yr, x1, x2, t, st.line};
    if (st.rule != ProofRule::none) out.parts.push_back(rule);
    if (st.rule == ProofRule::double_) {
      rule.y = yr + 0.2 * s;
      out.parts.push_back(rule);
    }
    out.left = std::min(first.left, x1);
    out.right = std::max(last.right, x2);
    // Centres a label on the middle of the rule's height, which is set aside even when no rule is
    // drawn.
    auto labelY = [&](const Box& b) { return yr + o / 2 + (b.height - b.depth) / 2; };
    if (st.right) {
      Box r = e.nodeBox(st.right, ctx);
      out.parts.push_back({false, r, x2 + 0.3 * s, labelY(r)});
      // Labels widen the tree's extent, so a neighbouring tree keeps clear of them.
      out.right = std::max(out.right, x2 + 0.3 * s + r.width);
    }
    if (st.left) {
      Box l = e.nodeBox(st.left, ctx);
      const double lx = x1 - 0.3 * s - l.width;
      out.parts.push_back({false, l, lx, labelY(l)});
      out.left = std::min(out.left, lx);
    }
    // The cover is narrowed to this conclusion again, so the next rule down ignores the premises
    // above it.
    out.coverLeft = g - 0.4 * s;
    out.coverRight = g + c.width + 0.4 * s;
    out.anchor = g + k;
    return out;
  }
};

}  // namespace

// Sets the roots in one row that shares a baseline at y = 0, which becomes the baseline of the
// box. The parts are measured first, because their x must be shifted by the leftmost ink before
// anything is emitted.
Box Engine::proofTree(const ProofTreeNode& node, const LayoutContext& outer) {
  const LayoutContext ctx = outer.withStyle(MathStyle::text).withCramped(false);
  if (node.roots.empty()) return Box();
  const double s = ctx.scale();
  ProofLayout layout{*this, ctx, node.rootAtTop, s};
  std::vector<ProofTree> trees;
  for (const ProofStep& r : node.roots) trees.push_back(layout.step(r, 0));
  layout.placeRow(trees);
  // Starting from 0 and the last tree's right edge keeps the padding beside the conclusions inside
  // the box.
  double minX = 0, maxX = trees.back().right, top = 0, bottom = 0;
  for (const ProofTree& tr : trees)
    for (const ProofPart& p : tr.parts) {
      if (p.rule) {
        minX = std::min(minX, p.x1);
        maxX = std::max(maxX, p.x2);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y + p.thick);
      } else {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x + p.box.width);
        top = std::min(top, p.y - p.box.height);
        bottom = std::max(bottom, p.y + p.box.depth);
      }
    }
  const InfoPtr inf = info(node);
  auto items = std::make_shared<std::vector<DisplayItem>>();
  auto stroke = [&](PathCommands cmds, double width) {
    if (cmds.empty()) return;
    PathItem path;
    path.commands = std::make_shared<const PathCommands>(std::move(cmds));
    path.stroke = width;
    path.fill = false;
    items->emplace_back(ctx.color, inf, std::move(path));
  };
  for (const ProofTree& tr : trees)
    for (const ProofPart& p : tr.parts) {
      if (!p.rule) {
        p.box.appendItemsAt(*items, p.x - minX, p.y);
        continue;
      }
      const double x1 = p.x1 - minX, x2 = p.x2 - minX;
      switch (p.line) {
        case DiagramLine::solid:
          // A solid rule is a filled rectangle from its top edge. The other styles are strokes,
          // centred on their line, so they need a y further down.
          items->emplace_back(ctx.color, inf, RectItem{x1, p.y, x2 - x1, p.thick});
          break;
        case DiagramLine::dashed: {
          const double y = p.y + p.thick / 2;
          // Starts half a dash in from the left end of the rule.
          stroke(geom::dashed({{x1 + 0.19915 * s, y}, {x2, y}}, 0.3983 * s, 0.3983 * s), p.thick);
          break;
        }
        case DiagramLine::dotted: {
          // Dots are dashes as long as the stroke is wide. Half that width below this y is p.y +
          // p.thick, so they sit on the bottom edge a solid rule would have.
          const double y = p.y + p.thick - 0.04 * s;
          stroke(geom::dashed({{x1 + 0.16 * s, y}, {x2, y}}, 0.08 * s, 0.32 * s), 0.08 * s);
          break;
        }
      }
    }
  return Box(maxX - minX, -top, bottom, std::move(items)).decorate(std::nullopt, ctx.color);
}

// ---------------------------------------------------------------- commutative diagrams

namespace {

// Holds a drawn arrow until all arrows have been read, because a later one that crosses over may
// still add cuts to it. The pointer refers into node.arrows.
struct ArrowShape {
  const DiagramArrow* arrow = nullptr;
  std::vector<Polyline> bodies;
  std::vector<PathCommands> tips;
  std::vector<geom::Rect> labelRects;
  std::vector<geom::Cut> cuts;
};

double finiteOr(double v, double fallback) {
  return std::isfinite(v) ? v : fallback;
}

}  // namespace

// Places the cells, works out the arrows in order, then strokes them, and last shifts everything
// to the box's origin. Two passes over the arrows are needed because gaps in an arrow can come
// from later ones.
Box Engine::diagram(const DiagramNode& node, const LayoutContext& outer) {
  const LayoutContext ctx = outer.withStyle(MathStyle::text).withCramped(false);
  const int cols = node.columnCount();
  if (node.rows.empty() || cols <= 0) return Box();
  const double s = ctx.scale();
  const double xh = ctx.constants->xHeight * s;
  const double axis = ctx.c(MathConst::axisHeight);
  const double t = std::max(0.0, ctx.c(MathConst::fractionRuleThickness));
  const double rowSep = node.rowSep ? ctx.length(*node.rowSep) : 1.8 * s;
  const double colSep = node.columnSep ? ctx.length(*node.columnSep) : 2.4 * s;
  const std::size_t nr = node.rows.size(), nc = static_cast<std::size_t>(cols);

  std::vector<std::vector<Box>> boxes(nr, std::vector<Box>(nc));
  for (std::size_t i = 0; i < nr; ++i)
    for (std::size_t j = 0; j < node.rows[i].size() && j < nc; ++j)
      boxes[i][j] = nodeBox(node.rows[i][j], ctx);
  // Half widths, heights and depths with padding. The starting values give an empty row or column
  // some size as well.
  std::vector<double> hw(nc, xh), ht(nr, 0.85 * xh), dp(nr, 0.85 * xh);
  for (std::size_t i = 0; i < nr; ++i)
    for (std::size_t j = 0; j < nc; ++j) {
      const Box& b = boxes[i][j];
      hw[j] = std::max(hw[j], b.width / 2 + xh);
      ht[i] = std::max(ht[i], b.height + 0.85 * xh);
      dp[i] = std::max(dp[i], b.depth + 0.85 * xh);
    }
  // x is the middle of a column and y the baseline of a row. With half widths 1 and 1.5 and a
  // separation of 2.4 the middles are 4.9 apart, or 2.4 when the separation is measured between
  // origins.
  std::vector<double> x(nc), y(nr);
  x[0] = hw[0];
  for (std::size_t j = 1; j < nc; ++j)
    x[j] = x[j - 1] + (node.columnSepBetweenOrigins ? colSep : hw[j - 1] + colSep + hw[j]);
  y[0] = ht[0];
  for (std::size_t i = 1; i < nr; ++i)
    y[i] = y[i - 1] + (node.rowSepBetweenOrigins ? rowSep : dp[i - 1] + rowSep + ht[i]);
  double minX = 0, maxX = x.back() + hw.back(), minY = 0, maxY = y.back() + dp.back();
  // Widens the bounds for labels and arrows that reach outside the grid.
  auto grow = [&](double px, double py) {
    minX = std::min(minX, px);
    maxX = std::max(maxX, px);
    minY = std::min(minY, py);
    maxY = std::max(maxY, py);
  };

  auto items = std::make_shared<std::vector<DisplayItem>>();
  for (std::size_t i = 0; i < nr; ++i)
    for (std::size_t j = 0; j < nc; ++j)
      boxes[i][j].appendItemsAt(*items, x[j] - boxes[i][j].width / 2, y[i]);

  // Double lines sit like the bars of an equals sign.
  const int eq = font_->glyph('=');
  const double eqHeight = eq ? font_->metrics(eq).height * s : 0.367 * s;
  // Clear space between the two bars, taken from the top of the equals sign and never less than a
  // line's thickness. Height 0.37, axis 0.25 and t = 0.04 give 0.16, so both lines run 0.1 from
  // the centre.
  const double gapE = std::max(t, 2 * (eqHeight - axis - t));
  const double offset = gapE / 2 + t / 2;

  std::vector<ArrowShape> shapes;
  std::vector<DisplayItem> labelItems;
  for (const DiagramArrow& arrow : node.arrows) {
    auto inGrid = [&](int r, int c) {
      return r >= 0 && r < static_cast<int>(nr) && c >= 0 && c < cols;
    };
    // An arrow that starts or ends outside the grid, or in the cell it started from, is skipped
    // together with its labels: there is no cell to index, or no direction to follow.
    if (!inGrid(arrow.fromRow, arrow.fromColumn) || !inGrid(arrow.toRow, arrow.toColumn) ||
        (arrow.fromRow == arrow.toRow && arrow.fromColumn == arrow.toColumn))
      continue;
    auto rectOf = [&](int r, int c) {
      const Box& b = boxes[r][c];
      return geom::Rect{x[c] - b.width / 2 - xh, y[r] - b.height - 0.85 * xh,
                        x[c] + b.width / 2 + xh, y[r] + b.depth + 0.85 * xh};
    };
    // Arrows aim at the axis height of the cells and not at their baselines.
    Point o1{x[arrow.fromColumn], y[arrow.fromRow] - axis};
    Point o2{x[arrow.toColumn], y[arrow.toRow] - axis};
    const Point u = geom::unit(geom::sub(o2, o1)), n = geom::left(u);
    if (arrow.shift) {
      // A positive shift goes to the left of travel, so it raises an arrow that points right. Both
      // ends move alike and u stays valid.
      const Point d = geom::mul(n, finiteOr(ctx.length(*arrow.shift), 0));
      o1 = geom::add(o1, d);
      o2 = geom::add(o2, d);
    }
    const double bend = finiteOr(arrow.bend, 0);
    const double theta = bend * std::numbers::pi / 180;
    // The two directions lean to the same side, d1 leaving the start and d2 leaving the end
    // backwards. A bend of 30 on an arrow to the right gives (0.87, -0.5) and (-0.87, -0.5), an
    // arch upward.
    const Point d1 = geom::add(geom::mul(u, std::cos(theta)), geom::mul(n, std::sin(theta)));
    const Point d2 = geom::add(geom::mul(u, -std::cos(theta)), geom::mul(n, std::sin(theta)));
    // The ends lie where these rays leave the padded cells, so a bent arrow starts at another
    // point of the border than a straight one.
    const Point q0 = geom::border(o1, d1, rectOf(arrow.fromRow, arrow.fromColumn));
    const Point q3 = geom::border(o2, d2, rectOf(arrow.toRow, arrow.toColumn));
    geom::Curve curve = geom::Curve::line(q0, q3);
    if (bend != 0) {
      // Both control points sit along the leaving directions at a fixed share of the chord, so the
      // shape scales with the distance.
      const double k = 0.3915 * geom::len(geom::sub(q3, q0));
      curve.p1 = geom::add(q0, geom::mul(d1, k));
      curve.p2 = geom::add(q3, geom::mul(d2, k));
    }

    ArrowShape shape;
    shape.arrow = &arrow;
    for (const DiagramLabel& label : arrow.labels) {
      const bool center = label.placement == DiagramLabelPlacement::center;
      const LayoutContext lctx = center ? ctx : ctx.withStyle(MathStyle::script);
      // The label's own colour wins, then the arrow's, then that of the context.
      const auto color = label.color ? label.color : arrow.color ? arrow.color : ctx.color;
      const Box box = nodeBox(label.content, lctx).decorate(std::nullopt, color);
      // Positions off the curve would extrapolate the cubic without bound.
      const double pos = std::clamp(finiteOr(label.position, 0.5), 0.0, 1.0);
      Point f = curve.at(pos);
      const Point tau = curve.tangent(pos);
      // The side to the left of travel, where an automatic label goes unless it is swapped.
      Point nu{tau.y, -tau.x};
      if (label.swap) nu = geom::mul(nu, -1);
      const double J = box.width / 2 + 0.5 * xh, K = (box.height + box.depth) / 2 + 0.5 * xh;
      // Snaps nearly horizontal and vertical normals to zero. On an arrow to the right nu is (0,
      // -1), so the label moves straight up by K; on a diagonal it moves by J and K, which brings
      // one of its corners near the curve.
      auto sigma = [](double v) { return std::abs(v) < 0.05 ? 0.0 : v < 0 ? -1.0 : 1.0; };
      switch (label.placement) {
        case DiagramLabelPlacement::auto_:
          f = geom::add(f, {sigma(nu.x) * J, sigma(nu.y) * K});
          break;
        case DiagramLabelPlacement::above:
          f.y -= K;
          break;
        case DiagramLabelPlacement::below:
          f.y += K;
          break;
        case DiagramLabelPlacement::left:
          f.x -= J;
          break;
        case DiagramLabelPlacement::right:
          f.x += J;
          break;
        case DiagramLabelPlacement::description:
          // This label stays on the curve, and its padded rectangle is cut out of the body. The
          // centred one also stays there but leaves the line whole.
          shape.labelRects.push_back({f.x - J, f.y - K, f.x + J, f.y + K});
          break;
        case DiagramLabelPlacement::center:
          break;
      }
      const double lx = f.x - box.width / 2, ly = f.y + (box.height - box.depth) / 2;
      // Collected apart and appended after the strokes, so labels are drawn on top of the arrows.
      box.appendItemsAt(labelItems, lx, ly);
      grow(lx, ly - box.height);
      grow(lx + box.width, ly + box.depth);
    }
    // An undrawn arrow still sets its labels, but it neither cuts other arrows nor is cut.
    if (!arrow.draw) continue;

    const bool dbl = arrow.double_;
    const double a = (dbl ? 0.3 : 0.25) * s, b = (dbl ? 0.3 : 0.19) * s;
    const Polyline flat = curve.flatten();
    const Polyline body = geom::trimPolyline(flat, geom::tipCut(arrow.tail, dbl, a, b, offset, t),
                                             geom::tipCut(arrow.head, dbl, a, b, offset, t));
    // The body is empty when the arrow is shorter than its two cuts together; the tips are still
    // drawn.
    if (!body.empty()) {
      if (dbl)
        shape.bodies = {geom::offsetPolyline(body, offset), geom::offsetPolyline(body, -offset)};
      else
        shape.bodies = {body};
    }
    shape.tips = geom::tip(arrow.head, q3, curve.tangent(1), dbl, a, b);
    // The tangent is reversed so that the tail's tip points away from the body.
    for (PathCommands& c :
         geom::tip(arrow.tail, q0, geom::mul(curve.tangent(0), -1), dbl, a, b, true))
      shape.tips.push_back(std::move(c));
    for (const Point& p : flat) {
      grow(p.x - b, p.y - b);
      grow(p.x + b, p.y + b);
    }
    // Affects just the arrows listed earlier, so their order decides which one gets the gap. This
    // arrow is added to shapes afterwards and is not tested against itself.
    if (arrow.crossingOver)
      for (ArrowShape& earlier : shapes)
        for (const Polyline& other : earlier.bodies)
          for (const geom::Crossing& c : geom::crossings(other, flat))
            earlier.cuts.push_back({c.at, (0.75 * xh + t) / std::max(c.sine, 0.3)});
    shapes.push_back(std::move(shape));
  }

  for (const ArrowShape& shape : shapes) {
    const DiagramArrow& arrow = *shape.arrow;
    const InfoPtr inf = ItemInfo::ofNode(arrow.span, result_, &node);
    const auto color = arrow.color ? arrow.color : ctx.color;
    auto stroke = [&](PathCommands cmds) {
      if (cmds.empty()) return;
      PathItem path;
      path.commands = std::make_shared<const PathCommands>(std::move(cmds));
      path.stroke = t;
      path.fill = false;
      items->emplace_back(color, inf, std::move(path));
    };
    for (const Polyline& body : shape.bodies)
      for (const Polyline& piece : geom::cutPolyline(body, shape.labelRects, shape.cuts)) {
        switch (arrow.line) {
          case DiagramLine::solid:
            stroke(geom::polyline(piece));
            break;
          case DiagramLine::dashed:
            stroke(geom::dashed(piece, 7 * t, 4 * t));
            break;
          case DiagramLine::dotted:
            stroke(geom::dashed(piece, t, 0.2 * s));
            break;
        }
      }
    for (const PathCommands& tip : shape.tips) stroke(tip);
  }
  items->insert(items->end(), labelItems.begin(), labelItems.end());

  // A single row keeps its own baseline; several rows put the baseline halfway down the grid,
  // whatever the labels and arrows add outside it.
  const double yb = nr == 1 ? y[0] : (y.back() + dp.back()) / 2;
  auto moved = std::make_shared<std::vector<DisplayItem>>();
  moved->reserve(items->size());
  for (const DisplayItem& item : *items) moved->push_back(item.translate(-minX, -yb));
  return Box(maxX - minX, yb - minY, maxY - yb, std::move(moved)).decorate(std::nullopt, ctx.color);
}

}  // namespace zeph::latex
