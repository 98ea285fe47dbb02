// Glyphs the math font lacks: turned, mirrored and circled letters, drawn figures and the
// drawn-symbol table.
#include <algorithm>
#include <cmath>

#include "dingbats.h"
#include "engine_impl.h"
#include "shapes.h"
#include "zeph_latex/font/math_font.h"

namespace zeph::latex {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Builds commands and keeps the current point for the quarter arcs.
struct Pen {
  PathCommands c;
  // The quarter arcs read their start from here, so a method that moves the pen must update both.
  double x = 0, y = 0;
  Pen& M(double X, double Y) {
    c.push_back(PathCommand::moveTo(X, Y));
    x = X, y = Y;
    return *this;
  }
  Pen& L(double X, double Y) {
    c.push_back(PathCommand::lineTo(X, Y));
    x = X, y = Y;
    return *this;
  }
  Pen& C(double x1, double y1, double x2, double y2, double X, double Y) {
    c.push_back(PathCommand::cubicTo(x1, y1, x2, y2, X, Y));
    x = X, y = Y;
    return *this;
  }
  Pen& Qh(double X, double Y) {
    c.push_back(shapes::quarter(true, x, y, X, Y));
    x = X, y = Y;
    return *this;
  }
  Pen& Qv(double X, double Y) {
    c.push_back(shapes::quarter(false, x, y, X, Y));
    x = X, y = Y;
    return *this;
  }
  // Leaves x and y at the last point drawn, not at the start of the closed subpath. The figures
  // below therefore begin their next subpath with M or circle.
  Pen& Z() {
    c.push_back(PathCommand::closePath());
    return *this;
  }
  Pen& circle(double cx, double cy, double r) {
    for (const PathCommand& p : shapes::circle(cx, cy, r)) c.push_back(p);
    x = cx + r, y = cy;
    return *this;
  }
};

// The figures are drawn with y growing upward, while layout has it growing downward. Points are
// stored as x, y pairs, so the odd entries are negated.
PathCommands up(const PathCommands& in) {
  PathCommands out;
  out.reserve(in.size());
  for (PathCommand p : in) {
    for (int k = 0; k < p.pointCount(); ++k) p.p[2 * k + 1] = -p.p[2 * k + 1];
    out.push_back(p);
  }
  return out;
}

// Maps x to W - x, so W must be the full figure width for the result to stay inside its box: with
// W = 14 mu, 1.5 mu becomes 12.5 mu.
PathCommands mirrored(const PathCommands& in, double W) {
  PathCommands out;
  out.reserve(in.size());
  for (PathCommand p : in) {
    for (int k = 0; k < p.pointCount(); ++k) p.p[2 * k] = W - p.p[2 * k];
    out.push_back(p);
  }
  return out;
}

// Swaps top and bottom within the same extent when sum is the lowest plus the highest y. From
// -0.194 to 0.694 the sum is 0.5, and 0.694 goes to -0.194.
PathCommands turnedY(const PathCommands& in, double sum) {
  PathCommands out;
  for (PathCommand p : in) {
    for (int k = 0; k < p.pointCount(); ++k) p.p[2 * k + 1] = sum - p.p[2 * k + 1];
    out.push_back(p);
  }
  return out;
}

// Measures shared by the figures, in layout units: the em, a math unit of 1/18 em, the axis
// height, the rule thickness and the height of the rounded set shapes.
struct Q {
  double e, mu, a, t, S;
  bool display;
  explicit Q(const LayoutContext& ctx)
      : e(ctx.scale()),
        mu(ctx.scale() / 18),
        a(ctx.c(MathConst::axisHeight)),
        t(ctx.c(MathConst::fractionRuleThickness)),
        S(0.592625 * ctx.scale()),
        display(ctx.style == MathStyle::display) {}
};

}  // namespace

namespace {

// Draws one figure per call. It holds references to the engine, context and node, so it must not
// outlive them; synthetic() keeps one on its stack for a single lookup.
struct Drawer {
  Engine& eng;
  const LayoutContext& ctx;
  const SymbolNode& node;
  Q q;

  // Coordinates must already be in layout orientation; h and d are measured up and down from the
  // baseline.
  Box item(PathItem p, double w, double h, double d) const {
    auto items = std::make_shared<std::vector<DisplayItem>>();
    items->emplace_back(ctx.color, eng.info(node), std::move(p));
    return Box(w, h, d, std::move(items));
  }
  // Does not flip y. The circled S calls it directly with layout coordinates, while the stroked
  // figures pass through up() first.
  static PathItem strokedItem(PathCommands cmds, double w) {
    PathItem p;
    p.commands = std::make_shared<const PathCommands>(std::move(cmds));
    p.stroke = w;
    p.fill = false;
    return p;
  }
  static PathItem filledItem(PathCommands cmds) {
    PathItem p;
    p.commands = std::make_shared<const PathCommands>(std::move(cmds));
    p.fill = true;
    return p;
  }
  // An upward stroked figure boxed by its extreme y values and half the stroke.
  Box strokedBox(const PathCommands& cmds, double width, std::optional<double> stroke = {}) const {
    const double w = stroke ? *stroke : 1.2 * q.t;
    // Starting at zero keeps the baseline inside the box even for a figure that floats above it.
    double ymax = 0, ymin = 0;
    // Control points count as well, so for a curve the box can be somewhat larger than the ink.
    for (const PathCommand& p : cmds)
      for (int k = 0; k < p.pointCount(); ++k) {
        ymax = std::max(ymax, p.p[2 * k + 1]);
        ymin = std::min(ymin, p.p[2 * k + 1]);
      }
    // With ymin = -0.1 and a stroke of 0.05 the depth is 0.025 + 0.1 = 0.125.
    const double depth = w / 2 - ymin;
    return item(strokedItem(up(cmds), w), width, ymax + w / 2, depth > 0 ? depth : 0);
  }
  // For figures whose size is fixed by the caller: nothing is measured, and the stroke is not
  // added to h or d.
  Box strokedB(const PathCommands& cmds, double w, double h, double d,
               std::optional<double> stroke = {}) const {
    return item(strokedItem(up(cmds), stroke ? *stroke : 1.2 * q.t), w, h, d);
  }

  // Runs left along the axis, turns back through two quarter arcs of radius r and ends 2 * r
  // higher, short of where it began.
  Box hook(bool plain) const {
    const double r = 0.11 * q.e;
    Pen p;
    p.M(0.3 * q.e, q.a).L(r, q.a).Qh(0, q.a + r).Qv(r, q.a + 2 * r).L(0.18 * q.e, q.a + 2 * r);
    return strokedBox(plain ? p.c : mirrored(p.c, 0.3 * q.e), 0.3 * q.e);
  }
  Box bracePiece(bool mirror, bool upward) const {
    // k equals the stroke passed below, so starting at k / 2 puts the outer edge of the stroke at
    // x = 0. The straight end lies on y = 0 whichever way the piece bends.
    const double k = 0.08 * q.e, r = 0.2 * q.e, y0 = upward ? r : -r;
    Pen p;
    p.M(k / 2, y0).Qv(r + k / 2, 0).L(0.45 * q.e, 0);
    return strokedBox(mirror ? mirrored(p.c, 0.45 * q.e) : p.c, 0.45 * q.e, 0.08 * q.e);
  }
  // Five spokes from a centre at height rho, the first pointing straight up, so the tip reaches 2
  // * rho, that is 6 mu above the axis.
  Box pentastar() const {
    const double rho = (q.a + 6 * q.mu) / 2, cx = 7 * q.mu;
    Pen p;
    for (int i = 0; i < 5; ++i) {
      const double th = kPi / 2 + 2 * kPi * i / 5;
      p.M(cx, rho).L(cx + rho * std::cos(th), rho + rho * std::sin(th));
    }
    return strokedBox(p.c, 14 * q.mu, 0.8 * q.t);
  }
  Box veryHighFrequency() const {
    const double D = q.a + 0.04 * q.e;
    Pen p;
    // Three copies of one sine period, spaced D / 3 apart around the axis. Each is a polyline of
    // 32 segments from 1 mu to 13 mu.
    for (double delta : {-D / 3, 0.0, D / 3})
      for (int n = 0; n <= 32; ++n) {
        const double x = q.mu + 12 * q.mu * n / 32;
        const double y = q.a + delta + 0.45 * q.a * std::sin(2 * kPi * n / 32);
        if (n == 0)
          p.M(x, y);
        else
          p.L(x, y);
      }
    return strokedBox(p.c, 14 * q.mu);
  }
  Box hexastar(bool vertical) const {
    const double rho = 2.3 * q.a / std::sqrt(3.0);
    // Follows from rho, about 1.33 * a. With a horizontal stroke the width is 2 * rho, about 2.65
    // * a; with a vertical one the widest strokes lean 30 degrees and span 2 * rho * cos 30 = 2.3
    // * a. One mu is left on either side.
    const double W = (vertical ? 2.3 : 2.65) * q.a + 2 * q.mu;
    Pen p;
    for (int k = 0; k < 3; ++k) {
      const double f = k * kPi / 3 + (vertical ? kPi / 2 : 0);
      p.M(W / 2 - rho * std::cos(f), q.a - rho * std::sin(f))
          .L(W / 2 + rho * std::cos(f), q.a + rho * std::sin(f));
    }
    return strokedBox(p.c, W, 0.8 * q.t);
  }
  Box halfCircle(bool left) const {
    const double m = q.mu, a = q.a;
    Pen p;
    // Draws the diameter downward, then returns to the top through the side point in two quarter
    // arcs of radius 6 mu.
    p.M(7 * m, a + 6 * m).L(7 * m, a - 6 * m).Qh(left ? m : 13 * m, a).Qv(7 * m, a + 6 * m);
    return strokedBox(p.c, 14 * q.mu, 0.8 * q.t);
  }
  Box bigParallel() const {
    const double H = q.display ? 1.4 * q.e : q.e, W = (q.display ? 10 : 8) * q.mu;
    Pen p;
    p.M(q.mu, 0).L(q.mu, H).M(W - q.mu, 0).L(W - q.mu, H);
    // The bars are drawn standing on the baseline and then centred on the axis, as the large bag
    // intersection is.
    return eng.centerOnAxis(strokedBox(p.c, W, 0.065 * q.e), ctx);
  }
  Box leftRightArrowEq() const {
    const double m = q.mu, y1 = q.a + 0.10775 * q.e, y2 = q.a - 0.10775 * q.e, d = 0.16656 * q.e;
    Pen p;
    // The shaft and the lower line lie equally far above and below the axis. Both heads are
    // separate subpaths whose middle point is the tip, so they join the shaft's ends.
    p.M(0.75 * m, y1).L(13.25 * m, y1);
    p.M(10.25 * m, y1 + d).L(13.25 * m, y1).L(10.25 * m, y1 - d);
    p.M(3.75 * m, y1 + d).L(0.75 * m, y1).L(3.75 * m, y1 - d);
    p.M(m, y2).L(13 * m, y2);
    return strokedBox(p.c, 14 * m);
  }
  Box moo() const {
    const double m = q.mu, a = q.a;
    Pen p;
    p.M(7 * m, 2 * a).L(7 * m, a);
    p.C(7 * m, 0.45 * a, 5.65 * m, 0, 4 * m, 0).C(2.9 * m, 0, 2 * m, 0.165 * a, 2 * m, 0.3 * a);
    // The pen ended at the tip of the left strand, so it returns to the fork. The right strand
    // mirrors the left about 7 mu: 5.65 becomes 8.35, and 2.9 becomes 11.1.
    p.M(7 * m, a).C(7 * m, 0.45 * a, 8.35 * m, 0, 10 * m, 0);
    p.C(11.1 * m, 0, 12 * m, 0.165 * a, 12 * m, 0.3 * a);
    p.M(2 * m, a).L(12 * m, a);
    return strokedBox(p.c, 14 * m);
  }
  Box merge() const {
    const double m = q.mu, H = 0.694 * q.e;
    Pen p;
    p.M(1.1 * m, 0).L(5.585 * m, H).L(10.07 * m, 0);
    // The first wedge shifted right by 4.83 mu. It starts before the first one ends at 10.07 mu,
    // so the inner legs cross.
    p.M(5.93 * m, 0).L(10.415 * m, H).L(14.9 * m, 0);
    return strokedBox(p.c, 16 * m);
  }
  Box subbag(bool mirror) const {
    const double m = q.mu, W = 14 * m, x1 = 1.5 * m, x2 = 12.5 * m, xc = 7 * m, T = 0.2155 * q.e;
    // The bowl of height S and the line T below it are centred on the axis together: the top is (S
    // + T) / 2 above it and the lower line the same distance below. mid is the middle of the bowl
    // alone.
    const double top = q.a + (q.S + T) / 2, bot = top - q.S, mid = q.a + T / 2;
    Pen p;
    p.M(x2, top).L(xc, top).Qh(x1, mid).Qv(xc, bot).L(x2, bot);
    // The plus sits 40 percent of the way in from the open end, at 12.5 - 0.4 * 11 = 8.1 mu, and
    // its arms stop 0.12 em short of the bowl's edges.
    const double px = x2 + 0.4 * (x1 - x2), r = (q.S - 0.24 * q.e) / 2;
    p.M(px, mid + r).L(px, mid - r).M(px - r, mid).L(px + r, mid);
    p.M(x1, bot - T).L(x2, bot - T);
    return strokedBox(mirror ? mirrored(p.c, W) : p.c, W);
  }
  Box bagIntersection(bool large) const {
    const double m = q.mu;
    // Defaults for the ordinary symbol, which stands on the baseline. The large form replaces all
    // four and follows the operator sizes of bigParallel.
    double W = 12 * m, H = 0.5552 * q.e, w = 1.2 * q.t, i = m + 0.08 * q.e;
    if (large) {
      W = (q.display ? 20 : 15) * m;
      H = q.display ? 1.4 * q.e : q.e;
      w = 0.065 * q.e;
      i = m + 2 * w;
    }
    Pen p;
    p.M(m, 0).L(m, 2 * H / 3).Qv(W / 2, H).Qh(W - m, 2 * H / 3).L(W - m, 0);
    // r is half the inner width, so both bars of the plus have equal length. In the small form W
    // is 0.667 em and i about 0.136 em, which makes r about 0.198 em.
    const double y = 0.47 * H, r = (W - 2 * i) / 2;
    p.M(i, y).L(W - i, y).M(W / 2, y - r).L(W / 2, y + r);
    Box b = strokedBox(p.c, W, w);
    return large ? eng.centerOnAxis(b, ctx) : b;
  }
  Box bagElement(bool mirror) const {
    const double m = q.mu, W = 12 * m, x1 = 1.5 * m, x2 = W - x1, xc = W / 2 + m;
    const double top = q.a + q.S / 2, bot = q.a - q.S / 2;
    Pen p;
    p.M(x2, top).L(xc, top).Qh(x1, q.a).Qv(xc, bot).L(x2, bot);
    p.M(x1, q.a).L(x2, q.a);
    // With x2 at 10.5 mu the upright stands at 10.5 - 0.47 * 9 = 6.27 mu, shortened by 0.12 em at
    // both ends so that it stays clear of the outline.
    const double xs = x2 + 0.47 * (x1 - x2);
    p.M(xs, top - 0.12 * q.e).L(xs, bot + 0.12 * q.e);
    return strokedBox(mirror ? mirrored(p.c, W) : p.c, W);
  }
  Box accumulate(bool oneHead, bool turned) const {
    const double e = q.e, W = 12 * q.mu, cx = 6 * q.mu, k = 3.6 * q.mu, m = 0.694 * e,
                 h = 0.194 * e;
    // Control heights for the two strands. In ems p0 is 0.694 - 0.625 = 0.069, o is 0.6 * 0.263 -
    // 0.194 = -0.036 and qq is 0.069 + 0.3 * 0.625 = 0.257. The second control shares x with the
    // end point, so the strands arrive at the top vertically.
    const double p0 = m - (0.431 * e + h), o = 0.6 * (p0 + h) - h, qq = p0 + 0.3 * (m - p0);
    Pen p;
    p.M(0, -h).C(k, o, cx, qq, cx, m);
    p.M(W, -h).C(W - k, o, cx, qq, cx, m);
    // Takes the tip and the direction of travel; the barbs point backwards, 0.6 radians to either
    // side of the reverse direction.
    auto head = [&](double x, double y, double dx, double dy) {
      const double f = std::atan2(dy, dx) + kPi, l = 0.2 * e;
      p.M(x + l * std::cos(f + 0.6), y + l * std::sin(f + 0.6))
          .L(x, y)
          .L(x + l * std::cos(f - 0.6), y + l * std::sin(f - 0.6));
    };
    if (oneHead) {
      head(cx, m, 0, 1);
    } else {
      // The strand leaves this corner along (k, h + o), so the head at its start points the
      // opposite way.
      head(0, -h, -k, -h - o);
      head(W, -h, k, -h - o);
    }
    // The strands span -h to m, so the sum m - h flips them within the same extent. The figure is
    // symmetric left to right, which makes the flip equal to a half turn.
    return strokedBox(turned ? turnedY(p.c, m - h) : p.c, W);
  }
  Box steepArrow(double th) const {
    const double e = q.e, L = 0.9 * e, W = std::abs(std::cos(th)) * L + 0.2 * e;
    const double cx = W / 2, cy = q.a, c = std::cos(th), s = std::sin(th);
    // The shaft is centred on the axis point, with (tx, ty) the tail and (px, py) the tip, so a
    // negative angle points down without a case of its own.
    const double tx = cx - L / 2 * c, ty = cy - L / 2 * s, px = cx + L / 2 * c, py = cy + L / 2 * s;
    const double psi = th + kPi, l = 0.18 * e;
    Pen p;
    p.M(tx, ty).L(px, py);
    p.M(px + l * std::cos(psi + 0.45), py + l * std::sin(psi + 0.45))
        .L(px, py)
        .L(px + l * std::cos(psi - 0.45), py + l * std::sin(psi - 0.45));
    // The box follows the shaft's vertical reach alone; barbs and stroke width are not added.
    const double half = std::abs(s) * L / 2;
    return strokedB(p.c, W, q.a + half, half - q.a);
  }
  Box wave(bool loops) const {
    const double W = 1.2 * q.e, P = W / 4, h = 0.12 * q.e;
    Pen p;
    p.M(0, q.a);
    if (!loops) {
      for (int j = 0; j < 4; ++j) {
        const double sg = j % 2 == 0 ? 1 : -1;
        // A cubic with both inner controls at height 1.3 * h peaks at three quarters of that,
        // 0.975 * h, so the waves nearly fill the 0.12 em allowed above and below the axis.
        p.C(j * P + P / 3, q.a + sg * 1.3 * h, j * P + 2 * P / 3, q.a + sg * 1.3 * h, (j + 1) * P,
            q.a);
      }
    } else {
      // A point carried at 2.2 times the rolling radius moves backwards for part of every turn,
      // which forms the loops. One turn advances 2 * pi * rho = P, so the four turns join end to
      // end.
      const double rho = P / (2 * kPi), rho2 = 2.2 * rho;
      for (int j = 0; j < 4; ++j)
        for (int n = 1; n <= 24; ++n) {
          const double th = 2 * kPi * n / 24;
          p.L(j * P + rho * th - rho2 * std::sin(th), q.a + rho2 * (1 - std::cos(th)));
        }
    }
    // The loops rise from the axis by at most 2 * rho2 = 4.4 * rho, which is the term added here.
    const double height = loops ? q.a + 4.4 * P / (2 * kPi) : q.a + 0.12 * q.e;
    return strokedB(p.c, W, height, 0.12 * q.e - q.a);
  }
  Box octagon() const {
    const double rho = 0.35 * q.e, cx = 0.4 * q.e;
    Pen p;
    // Nine points for eight corners: the last repeats the first and closes the outline. Starting
    // at 22.5 degrees makes the top and bottom sides flat.
    for (int k = 0; k <= 8; ++k) {
      const double f = kPi / 8 + k * kPi / 4;
      if (k == 0)
        p.M(cx + rho * std::cos(f), q.a + rho * std::sin(f));
      else
        p.L(cx + rho * std::cos(f), q.a + rho * std::sin(f));
    }
    return strokedB(p.c, 0.8 * q.e, q.a + rho, rho - q.a);
  }
  Box junction(double th) const {
    const double rho = 0.32 * q.e, cx = 0.38 * q.e;
    Pen p;
    // Cosine is subtracted, so angles run from the left: 0 has a spoke pointing left, pi one
    // pointing right and -pi / 2 one pointing down.
    for (double f : {th, th + 2 * kPi / 3, th - 2 * kPi / 3})
      p.M(cx, q.a).L(cx - rho * std::cos(f), q.a + rho * std::sin(f));
    return strokedB(p.c, 0.76 * q.e, q.a + rho, rho - q.a);
  }
  Box doubleCeilFloor(bool ceiling, bool left) const {
    const double e = q.e;
    // x1 is the outer bar, x2 the inner one and x3 the free end of the horizontal. The right-hand
    // values are the left-hand ones taken from the width of 0.46 em.
    const double x1 = (left ? 0.08 : 0.38) * e, x2 = (left ? 0.2 : 0.26) * e,
                 x3 = (left ? 0.38 : 0.08) * e, yb = ceiling ? 0.75 * e : -0.25 * e;
    Pen p;
    p.M(x1, 0.75 * e).L(x1, -0.25 * e).M(x2, 0.75 * e).L(x2, -0.25 * e).M(x1, yb).L(x3, yb);
    return strokedB(p.c, 0.46 * e, 0.75 * e, 0.25 * e);
  }
  Box circledWedge(bool vee, bool square) const {
    const double e = q.e, rho = 0.32 * e, cx = 0.38 * e, a = q.a;
    Pen p;
    // The square spans cx - rho to cx + rho, the same extent as the circle, so both share one box.
    if (square)
      p.M(0.06 * e, a + rho).L(0.7 * e, a + rho).L(0.7 * e, a - rho).L(0.06 * e, a - rho).Z();
    else
      p.circle(cx, a, rho);
    double y1 = a - 0.62 * rho, y2 = a + 0.62 * rho;
    // Exchanging the two heights turns the wedge over without changing its extent.
    if (vee) std::swap(y1, y2);
    p.M(cx - 0.55 * rho, y1).L(cx, y2).L(cx + 0.55 * rho, y1);
    return strokedB(p.c, 0.76 * e, a + rho, rho - a);
  }
  Box barWithStroke() const {
    const double e = q.e;
    Pen p;
    p.M(0.25 * e, 0.75 * e).L(0.25 * e, -0.25 * e).M(0.11 * e, q.a).L(0.39 * e, q.a);
    return strokedB(p.c, 0.5 * e, 0.75 * e, 0.25 * e);
  }
  Box starOfDavid() const {
    const double rho = 0.38 * q.e, cx = 0.44 * q.e;
    Pen p;
    // One triangle points up and the other down. Both are closed subpaths, so their last corners
    // are joined like the others.
    for (double f0 : {kPi / 2, -kPi / 2}) {
      for (int k = 0; k < 3; ++k) {
        const double f = f0 + 2 * kPi * k / 3;
        if (k == 0)
          p.M(cx + rho * std::cos(f), q.a + rho * std::sin(f));
        else
          p.L(cx + rho * std::cos(f), q.a + rho * std::sin(f));
      }
      p.Z();
    }
    return strokedB(p.c, 0.88 * q.e, q.a + rho, rho - q.a);
  }
  Box earth() const {
    const double e = q.e, w = 1.5 * q.t, rho = 0.2 * e, W = 2 * rho + w + 0.1 * e;
    Pen p;
    // The centre is half a stroke above rho, so the lower edge of the ink rests on the baseline
    // and the depth is 0. Circle, stem and stroke add up to 0.4 + 0.4 em + w, the height given
    // below.
    p.circle(W / 2, rho + w / 2, rho);
    p.M(W / 2, 2 * rho + w / 2).L(W / 2, 2 * rho + w / 2 + 0.4 * e);
    p.M(W / 2 - 0.14 * e, 3 * rho + w / 2).L(W / 2 + 0.14 * e, 3 * rho + w / 2);
    return strokedB(p.c, W, 0.8 * e + w, 0, w);
  }
  Box doubleBackslash() const {
    const double e = q.e;
    Pen p;
    p.M(0.08 * e, 0.75 * e).L(0.48 * e, -0.25 * e).M(0.3 * e, 0.75 * e).L(0.7 * e, -0.25 * e);
    return strokedB(p.c, 0.78 * e, 0.75 * e, 0.25 * e);
  }
  Box atariBox() const {
    const double H = 0.694 * q.e, W = 11.0 / 15 * H, hw = W / 2, hh = H / 2;
    // Sets the gaps between the pieces. Shortening the legs by g / hh and g / hw keeps the slanted
    // edges parallel to the diagonal between side midpoints and moves them 0.075 * W away from it.
    // The corners and the central diamond both retreat, so the gap is 0.15 * W.
    const double g = 0.075 * W * std::sqrt(hw * hw + hh * hh);
    const double p = hw - g / hh, qv = hh - g / hw;
    Pen pen;
    // Corner position, then the direction in which its two legs run into the box.
    const double corners[4][4] = {{0, 0, 1, 1}, {W, 0, -1, 1}, {W, H, -1, -1}, {0, H, 1, -1}};
    for (const auto& c : corners)
      pen.M(c[0], c[1]).L(c[0] + c[2] * p, c[1]).L(c[0], c[1] + c[3] * qv).Z();
    pen.M(hw - p, hh).L(hw, hh - qv).L(hw + p, hh).L(hw, hh + qv).Z();
    return item(filledItem(up(pen.c)), W, H, 0);
  }
  Box bell() const {
    const double m = q.mu, a = q.a, e = q.e;
    // The outline is symmetric about Cc, and F2 mirrors F. Moving a control point on one side
    // needs the same change on the other.
    const double D = 1.7 * a + m, Cc = D / 2, F = m + (Cc - m) / 3, F2 = D - F, B = 1.9 * a;
    const double y0 = 1.5 * m, y1 = 0.06 * e + 1.5 * m, G = (y1 + B) / 2, K = (G + y1) / 2,
                 N = G + 0.55 * (B - G);
    Pen p;
    p.M(m, y0).L(m, y1);
    p.C(m + 0.8 * (F - m), y1, F, K, F, G);
    p.C(F, N, Cc - 0.6 * (Cc - F), B, Cc, B);
    p.C(Cc + 0.6 * (F2 - Cc), B, F2, N, F2, G);
    p.C(F2, K, D - m - 0.8 * (D - m - F2), y1, D - m, y1);
    p.L(D - m, y0).Z();
    // The clapper touches the baseline and reaches 1.6 mu, just past the rim's lower edge at 1.5
    // mu, so the two shapes connect.
    p.circle(Cc, 0.8 * m, 0.8 * m);
    return item(filledItem(up(p.c)), D, B, 0);
  }
  Box wholeNote() const {
    // cy is negative because this figure is written directly in layout orientation; it is
    // therefore filled without up().
    const double e = q.e, cx = 0.31 * e, cy = -0.17 * e, k = 0.5523;
    auto ellipse = [&](double rx, double ry, double f) {
      // A start point and four cubics of three points each; the last point repeats the first, so
      // the list can be walked in either direction.
      const double pts[13][2] = {{rx, 0},        {rx, k * ry},  {k * rx, ry},  {0, ry},
                                 {-k * rx, ry},  {-rx, k * ry}, {-rx, 0},      {-rx, -k * ry},
                                 {-k * rx, -ry}, {0, -ry},      {k * rx, -ry}, {rx, -k * ry},
                                 {rx, 0}};
      std::vector<std::pair<double, double>> out;
      for (const auto& p : pts)
        out.push_back({cx + p[0] * std::cos(f) - p[1] * std::sin(f),
                       cy + p[0] * std::sin(f) + p[1] * std::cos(f)});
      return out;
    };
    PathCommands cmds;
    const auto o = ellipse(0.26 * e, 0.17 * e, 0);
    cmds.push_back(PathCommand::moveTo(o[0].first, o[0].second));
    for (int i = 1; i < 13; i += 3)
      cmds.push_back(PathCommand::cubicTo(o[i].first, o[i].second, o[i + 1].first, o[i + 1].second,
                                          o[i + 2].first, o[i + 2].second));
    cmds.push_back(PathCommand::closePath());
    const auto h = ellipse(0.11 * e, 0.15 * e, -0.6);
    cmds.push_back(PathCommand::moveTo(h[0].first, h[0].second));
    // Walks the inner ellipse backwards. Its direction is then opposite to the outer one, which
    // leaves a hole under the nonzero winding rule.
    for (int i = 12; i > 0; i -= 3)
      cmds.push_back(PathCommand::cubicTo(h[i - 1].first, h[i - 1].second, h[i - 2].first,
                                          h[i - 2].second, h[i - 3].first, h[i - 3].second));
    cmds.push_back(PathCommand::closePath());
    return item(filledItem(std::move(cmds)), 0.62 * e, 0.34 * e, 0);
  }
};

}  // namespace

// The font glyph turned upside down (and with `rotate` also mirrored), or mirrored alone.
static std::optional<Box> transformedGlyph(Engine& eng, std::uint32_t cp, const SymbolNode& node,
                                           const LayoutContext& ctx, bool turn, bool mirror) {
  const MathFont& font = eng.font();
  const int g = font.glyph(cp);
  if (!g) return std::nullopt;
  const GlyphMetrics& m = font.metrics(g);
  const double e = ctx.scale(), s = e * font.em(1);
  // Font outlines have y growing upward, so -s is the upright case and s turns the glyph over. The
  // offsets bring it back into its box: with height 0.7 and depth 0 the top lands on the baseline
  // and the baseline goes to -0.7 em.
  Affine tr{mirror ? -s : s,
            0,
            0,
            turn ? s : -s,
            mirror ? m.advance * e : 0,
            turn ? (m.depth - m.height) * e : 0};
  auto items = std::make_shared<std::vector<DisplayItem>>();
  items->emplace_back(ctx.color, eng.info(node), PathItem::glyph(GlyphSource{&font, g, tr}));
  return Box(m.advance * e, m.height * e, m.depth * e, std::move(items));
}

// Table figures are stored in ems and already in layout orientation, so a copy is scaled by the
// font size and filled without a flip. An unknown code gives nullopt, which synthetic() passes on.
std::optional<Box> Engine::dingbat(std::uint32_t cp, const LayoutContext& ctx,
                                   const SymbolNode& node) {
  const DrawnSymbol* d = drawnSymbol(cp);
  if (!d) return std::nullopt;
  const double e = ctx.scale();
  PathCommands cmds = d->commands;
  for (PathCommand& c : cmds)
    for (int k = 0; k < 2 * c.pointCount(); ++k) c.p[k] *= e;
  PathItem p;
  p.commands = std::make_shared<const PathCommands>(std::move(cmds));
  p.fill = true;
  auto items = std::make_shared<std::vector<DisplayItem>>();
  items->emplace_back(ctx.color, info(node), std::move(p));
  return Box(d->width * e, d->height * e, d->depth * e, std::move(items));
}

// Picks a figure by code point. Codes from 0xF0001 lie in a Unicode private use plane and so
// collide with no assigned character; they are internal names for figures.
std::optional<Box> Engine::synthetic(std::uint32_t cp, const SymbolNode& node,
                                     const LayoutContext& ctx) {
  const Drawer d{*this, ctx, node, Q(ctx)};
  switch (cp) {
    case 0x2132:
      return transformedGlyph(*this, 'F', node, ctx, true, false);
    case 0x2141:
      // Flipping both axes is a half turn of the sans-serif G.
      return transformedGlyph(*this, 0x1D5A6, node, ctx, true, true);
    case 0x244A:
      return d.doubleBackslash();
    case 0x24C8: {
      const int g = font_->glyph('S');
      if (!g) return std::nullopt;
      const GlyphMetrics& m = font_->metrics(g);
      const double e = ctx.scale(), t = ctx.c(MathConst::fractionRuleThickness), r = 0.45 * e;
      // cy is half the letter's height, so the circle is centred on the capital and not on the
      // math axis.
      const double W = 2 * r + t + 0.1 * e, cx = W / 2, cy = m.height * e / 2;
      const double k = 0.7 * e * font_->em(1);
      auto items = std::make_shared<std::vector<DisplayItem>>();
      items->emplace_back(ctx.color, info(node),
                          Drawer::strokedItem(shapes::circle(cx, -cy, r), t));
      // Centres the letter, scaled to 0.7, in the circle. With height 0.7 em and depth 0 its
      // baseline lies at -0.35 + 0.245 = -0.105 em and its top at -0.595 em, equally far from the
      // centre at -0.35 em.
      const Affine tr{
          k, 0, 0, -k, cx - 0.7 * m.advance * e / 2, -cy + 0.7 * (m.height - m.depth) * e / 2};
      items->emplace_back(ctx.color, info(node), PathItem::glyph(GlyphSource{font_, g, tr}));
      return Box(W, cy + r + t / 2, r - cy + t / 2, std::move(items));
    }
    case 0x2641:
      return d.earth();
    case 0x2721:
      return d.starOfDavid();
    case 0x27CA:
      return d.barWithStroke();
    case 0x27CE:
      return d.circledWedge(false, true);
    case 0x27CF:
      return d.circledWedge(true, true);
    case 0x1D15D:
      return d.wholeNote();
    case 0xF0001:
      return d.doubleCeilFloor(true, true);
    case 0xF0002:
      return d.doubleCeilFloor(true, false);
    case 0xF0003:
      return d.doubleCeilFloor(false, true);
    case 0xF0004:
      return d.doubleCeilFloor(false, false);
    case 0xF0005:
      return d.circledWedge(true, false);
    case 0xF0006:
      return d.circledWedge(false, false);
    case 0xF0007:
      return d.junction(0);
    case 0xF0008:
      return d.junction(kPi);
    case 0xF0009:
      return d.junction(-kPi / 2);
    // The four angles are 67.5 and 112.5 degrees and their negatives: up right, up left, down
    // right and down left.
    case 0xF000A:
      return d.steepArrow(3 * kPi / 8);
    case 0xF000B:
      return d.steepArrow(5 * kPi / 8);
    case 0xF000C:
      return d.steepArrow(-3 * kPi / 8);
    case 0xF000D:
      return d.steepArrow(-5 * kPi / 8);
    case 0xF000E:
      return d.octagon();
    case 0xF000F:
      return d.wave(false);
    case 0xF0010:
      return d.wave(true);
    case 0xF0011:
      return d.bagElement(false);
    case 0xF0012:
      return d.bagElement(true);
    case 0xF0013:
      return d.bagIntersection(false);
    case 0xF0014:
      return d.subbag(false);
    case 0xF0015:
      return d.subbag(true);
    case 0xF0016:
      return d.merge();
    case 0xF0017:
      return d.moo();
    case 0xF0018:
      return d.accumulate(true, false);
    case 0xF0019:
      return d.accumulate(false, false);
    case 0xF001A:
      return d.accumulate(false, true);
    case 0xF001B:
      return d.accumulate(true, true);
    case 0xF001C:
      return d.leftRightArrowEq();
    case 0xF001D:
      return d.bagIntersection(true);
    case 0xF001E:
      return d.bigParallel();
    case 0xF001F:
      return d.bell();
    case 0xF0020:
      return d.halfCircle(true);
    case 0xF0021:
      return d.halfCircle(false);
    case 0xF0022:
      return d.hexastar(false);
    case 0xF0023:
      return d.hexastar(true);
    case 0xF0024:
      return d.veryHighFrequency();
    case 0xF0025:
      return d.atariBox();
    case 0xF0026:
      return d.pentastar();
    case 0xF0029:
      return d.bracePiece(false, false);
    case 0xF002A:
      return d.bracePiece(true, false);
    case 0xF002B:
      return d.bracePiece(false, true);
    case 0xF002C:
      return d.bracePiece(true, true);
    case 0xF002D:
      return d.hook(true);
    case 0xF002E:
      return d.hook(false);
    // Codes without a case above, 0xF0027 and 0xF0028 among them, are looked up in the
    // drawn-symbol table; a case here takes precedence over a table entry.
    default:
      return dingbat(cp, ctx, node);
  }
}

// Used by the letter substitutes: turned digits and reversed letters.
std::optional<Box> turnedGlyph(Engine& eng, std::uint32_t cp, const SymbolNode& node,
                               const LayoutContext& ctx, bool rotate) {
  // rotate is passed on as the mirror flag: turning over and mirroring together make a half turn,
  // while without it top and bottom are exchanged alone.
  return transformedGlyph(eng, cp, node, ctx, true, rotate);
}
std::optional<Box> reflectedGlyph(Engine& eng, std::uint32_t cp, const SymbolNode& node,
                                  const LayoutContext& ctx) {
  return transformedGlyph(eng, cp, node, ctx, false, true);
}

}  // namespace zeph::latex
