// Enclosures: frames, rounded frames, ellipses, strikes, arrows and the cancel-to label.
#include <algorithm>
#include <cmath>

#include "engine_impl.h"
#include "shapes.h"

namespace zeph::latex {

namespace shapes {

namespace {
// Builds the frames, strikes and arrows drawn around or over a formula, in coordinates with y
// downward and the baseline at 0. The shapes functions return bare path commands, with curves made
// of cubic segments whose handles are a fraction k of the radius. Engine::enclose lays out the
// body, works out padding and outer extents from the notations present, then adds background, body
// and marks to one item list. A label is either printed over the body or set smaller at the upper
// right. The extents must be final before marks are added, since nearly all marks are placed from
// them.
PathCommands oval(double cx, double cy, double rx, double ry, double k) {
  return {PathCommand::moveTo(cx + rx, cy),
          PathCommand::cubicTo(cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry),
          PathCommand::cubicTo(cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy),
          PathCommand::cubicTo(cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry),
          PathCommand::cubicTo(cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy),
          PathCommand::closePath()};
}
}  // namespace

PathCommands ellipse(double cx, double cy, double rx, double ry) {
  return oval(cx, cy, rx, ry, 0.5522847498);
}

PathCommands circle(double cx, double cy, double r) {
  return oval(cx, cy, r, r, 0.5523);
}

PathCommands roundedRect(double top, double width, double height, double radius) {
  // The radius is held to half the shorter side so that opposite corners cannot overlap: a box 0.3
  // wide and 1 high with radius 0.2 gets 0.15.
  const double r = std::min(radius, std::min(width, height) / 2);
  const double a = 0.5522847498 * r, b = top + height;
  return {PathCommand::moveTo(r, top),
          PathCommand::lineTo(width - r, top),
          PathCommand::cubicTo(width - r + a, top, width, top + r - a, width, top + r),
          PathCommand::lineTo(width, b - r),
          PathCommand::cubicTo(width, b - r + a, width - r + a, b, width - r, b),
          PathCommand::lineTo(r, b),
          PathCommand::cubicTo(r - a, b, 0, b - r + a, 0, b - r),
          PathCommand::lineTo(0, top + r),
          PathCommand::cubicTo(0, top + r - a, r - a, top, r, top),
          PathCommand::closePath()};
}

// A quarter curve that leaves the first point horizontally and arrives vertically, or the other
// way round when horizontal is false. From (0, 0) to (1, 1) the horizontal form has its handles at
// (0.5523, 0) and (1, 0.4477).
PathCommand quarter(bool horizontal, double x0, double y0, double x1, double y1) {
  constexpr double k = 0.5523;
  if (horizontal)
    return PathCommand::cubicTo(x0 + (x1 - x0) * k, y0, x1, y1 + (y0 - y1) * k, x1, y1);
  return PathCommand::cubicTo(x0, y0 + (y1 - y0) * k, x1 + (x0 - x1) * k, y1, x1, y1);
}

}  // namespace shapes

namespace {

// Looks through colours, fonts and rows of one item to see whether a lone symbol is inside. An
// empty row or a missing body counts as no.
bool isCharacterBox(const MathNode* n) {
  if (nodeAs<SymbolNode>(n)) return true;
  if (auto* r = nodeAs<RowNode>(n))
    return r->items.size() == 1 && isCharacterBox(r->items[0].get());
  if (auto* c = nodeAs<ColorNode>(n)) return c->body && isCharacterBox(c->body.get());
  if (auto* f = nodeAs<FontNode>(n)) return f->body && isCharacterBox(f->body.get());
  return false;
}

PathItem stroked(PathCommands cmds, double t) {
  PathItem p;
  p.commands = std::make_shared<const PathCommands>(std::move(cmds));
  p.stroke = t;
  p.fill = false;
  return p;
}

}  // namespace

// The line and a filled triangular head at its end.
static void arrowLine(std::vector<DisplayItem>& out, const LayoutContext& ctx,
                      const std::optional<LatexColor>& color, const InfoPtr& inf, double x1,
                      double y1, double x2, double y2, double t) {
  out.emplace_back(color, inf, LineItem{x1, y1, x2, y2, t, false});
  // The angle is taken in the same y-down coordinates as the line, so the head needs no sign
  // change. Its sides are 0.2 em long at 0.45 radians from the line, which puts the rear corners
  // about 0.18 em back and 0.09 em to either side.
  const double th = std::atan2(y2 - y1, x2 - x1), l = 0.2 * ctx.scale();
  PathItem head;
  head.commands = std::make_shared<const PathCommands>(
      PathCommands{PathCommand::moveTo(x2, y2),
                   PathCommand::lineTo(x2 - l * std::cos(th - 0.45), y2 - l * std::sin(th - 0.45)),
                   PathCommand::lineTo(x2 - l * std::cos(th + 0.45), y2 - l * std::sin(th + 0.45)),
                   PathCommand::closePath()});
  head.fill = true;
  out.emplace_back(color, inf, std::move(head));
}

Box Engine::enclose(const EncloseNode& node, const LayoutContext& ctx) {
  const Box c = nodeBox(node.body, ctx);
  const double w = c.width, h = c.height, d = c.depth, em = ctx.scale();
  const auto has = [&](std::u16string_view name) {
    return node.notation.count(std::u16string(name)) > 0;
  };
  const std::u16string cmd = node.cmd.value_or(u"");
  const bool cancel = cmd == u"\\cancel" || cmd == u"\\bcancel" || cmd == u"\\xcancel";
  const bool single = cancel && isCharacterBox(node.body.get());
  // A cancel stroke sticks out sideways over a longer body but up and down over a single
  // character, which keeps it steep on narrow letters. These overhangs are not part of W, T or B,
  // so the box does not grow.
  const double ox = cancel && !single ? 0.2 * em : 0, oy = single ? 0.2 * em : 0;
  // A rule or padding the formula set holds, 0pt included; an unset one (left at 0pt) takes
  // the default.
  double t =
      node.ruleSet || node.rule.value != 0 ? ctx.length(node.rule) : (cancel ? 0.046 : 0.04) * em;
  // Written as a negation so that a NaN thickness becomes 0 as well as a negative one.
  if (!(t > 0)) t = 0;
  // A background colour alone counts as a frame and brings the padding with it.
  const bool framed = has(u"box") || has(u"roundedbox") || has(u"circle") || node.bg;
  const double p =
      framed ? (node.padSet || node.pad.value != 0 ? ctx.length(node.pad) : 0.3 * em) : 0;
  const double s = framed ? p : has(u"longdiv") ? 0.1 * em : 0;
  // L is where the body starts. For a lone longdiv with em = 1 and a body 1 wide, L is 0.4, right
  // is 0.1 and W is 1.5.
  const double L = s + (has(u"longdiv") ? 0.3 * em : 0);
  const double right = s + (has(u"actuarial") ? 0.1 * em : 0);
  const double T = h + p + (has(u"longdiv") || has(u"actuarial") ? 0.1 * em : 0);
  const double B = d + p, W = L + w + right, R = L + w;
  const std::optional<LatexColor> col = node.border ? node.border : ctx.color;
  const InfoPtr inf = info(node);

  auto items = std::make_shared<std::vector<DisplayItem>>();
  // Added ahead of the body and the marks, so that it comes before them in drawing order.
  if (node.bg) items->emplace_back(node.bg, inf, RectItem{0, -T, W, T + B});
  c.appendItemsAt(*items, L, 0);
  auto rect = [&](double x, double y, double rw, double rh) {
    items->emplace_back(col, inf, RectItem{x, y, rw, rh});
  };
  auto line = [&](double x1, double y1, double x2, double y2) {
    items->emplace_back(col, inf, LineItem{x1, y1, x2, y2, t, false});
  };
  // Notations add up, so several can mark the same body. A name with no branch draws nothing here;
  // overprint is handled after the loop.
  for (const std::u16string& n : node.notation) {
    if (n == u"box") {
      rect(0, -T, W, t);
      rect(0, B - t, W, t);
      rect(0, -T, t, T + B);
      rect(W - t, -T, t, T + B);
    } else if (n == u"roundedbox") {
      items->emplace_back(col, inf, stroked(shapes::roundedRect(-T, W, T + B, 0.2 * em), t));
    } else if (n == u"circle") {
      // The ellipse fills the padded box; with y downward its middle is (B - T) / 2, so T = 0.9
      // and B = 0.3 give -0.3.
      items->emplace_back(col, inf,
                          stroked(shapes::ellipse(W / 2, (B - T) / 2, W / 2, (T + B) / 2), t));
    } else if (n == u"slash") {
      LayoutContext sc = ctx;
      // The slash is laid out as a symbol and takes its colour from the context, so the border
      // colour has to be set on a copy.
      sc.color = col;
      Box slash;
      {
        // The braces end own and sym as soon as the symbol is laid out; slash is declared outside
        // because it is used afterwards.
        OwnNodes own(*this);
        SymbolNode sym(node.span, u"/", AtomType::ord);
        slash = symbol(sym, sc);
      }
      slash.appendItemsAt(*items, L + (w - slash.width) / 2, 0);
    } else if (n == u"updiagonalstrike") {
      // Strikes span the body from h to d and leave out the padding. Here the line rises from the
      // lower left to the upper right.
      line(L - ox, d + oy, R + ox, -(h + oy));
    } else if (n == u"downdiagonalstrike") {
      line(L - ox, -(h + oy), R + ox, d + oy);
    } else if (n == u"horizontalstrike") {
      line(L, (d - h) / 2, R, (d - h) / 2);
    } else if (n == u"verticalstrike") {
      line(L + w / 2, -h, L + w / 2, d);
    } else if (n == u"updiagonalarrow") {
      arrowLine(*items, ctx, col, inf, L, d, R, -h, t);
    } else if (n == u"actuarial") {
      rect(0, -T, W, t);
      rect(W - t, -T, t, T + B);
    } else if (n == u"phasorangle") {
      line(0, B, L + 0.4 * em, -T);
      rect(0, B - t, W, t);
    } else if (n == u"longdiv") {
      rect(0, -T, W, t);
      // The curve starts and ends at x = 0 and bulges right to 0.15 em, half the control point's
      // distance, so it stays clear of the body at L.
      items->emplace_back(
          col, inf,
          stroked({PathCommand::moveTo(0, -T), PathCommand::quadTo(0.3 * em, (B - T) / 2, 0, B)},
                  t));
    } else if (n == u"top") {
      rect(0, -T, W, t);
    } else if (n == u"bottom") {
      rect(0, B - t, W, t);
    } else if (n == u"left") {
      rect(0, -T, t, T + B);
    } else if (n == u"right") {
      rect(W - t, -T, t, T + B);
    }
  }
  // The overprinted label keeps the full style and is centred on the body. It can raise the height
  // and depth, but a wider label does not widen the box.
  if (has(u"overprint") && node.to) {
    const Box o = nodeBox(node.to, ctx);
    o.appendItemsAt(*items, L + (w - o.width) / 2, 0);
    return Box(W, std::max(T, o.height), std::max(B, o.depth), std::move(items));
  }
  // With nothing to draw, the box gets a null list instead of an empty one.
  if (items->empty()) items.reset();
  Box box(W, T, B, std::move(items));
  if (!node.to || has(u"overprint")) return box;
  // The label is set in script style beside display or text, and in scriptScript otherwise.
  const LayoutContext lc = ctx.withStyle(
      ctx.style == MathStyle::display || ctx.style == MathStyle::text ? MathStyle::script
                                                                      : MathStyle::scriptScript);
  const Box label = nodeBox(node.to, lc);
  // The label's lower edge sits 0.1 em above the body's own height h, not above the padded top T.
  // With em = 1, h = 0.7 and a label depth of 0.2, its baseline is at -1.0 and its lower edge at
  // -0.8.
  return Box::vbox({{&box, 0, 0}, {&label, -(h + 0.1 * em + label.depth), W + 0.05 * em}},
                   std::max(W, W + 0.05 * em + label.width));
}

}  // namespace zeph::latex
