/*
 * Turns path commands into text, compares them and computes the bounding box of a glyph outline.
 * Coordinates sit in the flat array p as x, y pairs, and pointCount tells toString and operator==
 * how many pairs are in use. bounds runs computeBounds once and keeps the result; that walk tracks
 * the current point through the commands and, for curves, adds the points where x or y turns,
 * which cubicExtrema finds for cubics.
 */
#include "zeph_latex/font/glyph_path.h"

#include "font_text.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace zeph::latex {

int PathCommand::pointCount() const {
  switch (kind) {
    case Kind::MoveTo:
    case Kind::LineTo:
      return 1;
    case Kind::QuadTo:
      return 2;
    case Kind::CubicTo:
      return 3;
    case Kind::ClosePath:
      return 0;
  }
  return 0;
}

std::string PathCommand::toString() const {
  static const char kLetters[] = {'M', 'L', 'Q', 'C', 'Z'};
  // The letters are indexed by the enum value, so their order has to match the order of Kind.
  std::string s(1, kLetters[static_cast<int>(kind)]);
  for (int i = 0; i < pointCount(); ++i) {
    if (i > 0) s += ' ';
    s += fontNum(p[2 * i]);
    s += ',';
    s += fontNum(p[2 * i + 1]);
  }
  return s;
}

bool PathCommand::operator==(const PathCommand& o) const {
  if (kind != o.kind) return false;
  // Only the coordinates this kind uses are compared, exactly and without a tolerance.
  for (int i = 0; i < pointCount() * 2; ++i)
    if (p[i] != o.p[i]) return false;
  return true;
}

std::string GlyphBounds::toString() const {
  std::string s = "GlyphBounds(";
  const double values[] = {xMin, yMin, xMax, yMax};
  for (int i = 0; i < 4; ++i) {
    if (i > 0) s += ", ";
    s += fontNum(values[i]);
  }
  s += ')';
  return s;
}

const GlyphBounds& GlyphPath::bounds() const {
  if (!bounds_) bounds_ = computeBounds();
  return *bounds_;
}

std::vector<double> GlyphPath::cubicExtrema(double p0, double p1, double p2, double p3) {
  std::vector<double> out;
  // a, b and c are the coefficients of the derivative divided by 3, which leaves its roots
  // unchanged.
  double a = -p0 + 3 * p1 - 3 * p2 + p3;
  double b = 2 * (p0 - 2 * p1 + p2);
  double c = p1 - p0;
  // Without a quadratic term the formula below would divide by zero, so the linear equation is
  // solved instead. The values 0, 1, 1, 0 give a = 0, b = -2, c = 1 and so t = 0.5.
  if (std::abs(a) < 1e-12) {
    if (std::abs(b) > 1e-12) {
      double t = -c / b;
      if (t > 0 && t < 1) out.push_back(t);
    }
    return out;
  }
  double disc = b * b - 4 * a * c;
  if (disc < 0) return out;
  double sq = std::sqrt(disc);
  // Roots at or beyond 0 and 1 are dropped because computeBounds includes the end points itself.
  for (double t : {(-b + sq) / (2 * a), (-b - sq) / (2 * a)})
    if (t > 0 && t < 1) out.push_back(t);
  return out;
}

GlyphBounds GlyphPath::computeBounds() const {
  constexpr double inf = std::numeric_limits<double>::infinity();
  double xMin = inf, yMin = inf, xMax = -inf, yMax = -inf;
  auto include = [&](double x, double y) {
    xMin = std::min(xMin, x);
    yMin = std::min(yMin, y);
    xMax = std::max(xMax, x);
    yMax = std::max(yMax, y);
  };
  // The current point is the implicit start of the next segment, so each drawing command must
  // update it after use.
  double cx = 0, cy = 0;
  for (const PathCommand& c : commands_) {
    switch (c.kind) {
      case PathCommand::Kind::MoveTo:
      case PathCommand::Kind::LineTo:
        include(c.p[0], c.p[1]);
        cx = c.p[0];
        cy = c.p[1];
        break;
      case PathCommand::Kind::QuadTo: {
        double qx = c.p[0], qy = c.p[1], ex = c.p[2], ey = c.p[3];
        include(ex, ey);
        auto quadPoint = [&](double t) {
          double u = 1 - t;
          include(u * u * cx + 2 * u * t * qx + t * t * ex,
                  u * u * cy + 2 * u * t * qy + t * t * ey);
        };
        double dx = cx - 2 * qx + ex;
        if (dx != 0) {
          double t = (cx - qx) / dx;
          if (t > 0 && t < 1) quadPoint(t);
        }
        // A zero here means y has no turning point. For y values 0, 10, 0, dy is -20 and t is 0.5,
        // so the box grows to 5 and not to the control point's 10.
        double dy = cy - 2 * qy + ey;
        if (dy != 0) {
          double t = (cy - qy) / dy;
          if (t > 0 && t < 1) quadPoint(t);
        }
        cx = ex;
        cy = ey;
        break;
      }
      case PathCommand::Kind::CubicTo: {
        double x1 = c.p[0], y1 = c.p[1], x2 = c.p[2], y2 = c.p[3], ex = c.p[4], ey = c.p[5];
        include(ex, ey);
        auto cubicPoint = [&](double t) {
          double u = 1 - t;
          double a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
          include(a * cx + b * x1 + d * x2 + e * ex, a * cy + b * y1 + d * y2 + e * ey);
        };
        for (double t : cubicExtrema(cx, x1, x2, ex)) cubicPoint(t);
        for (double t : cubicExtrema(cy, y1, y2, ey)) cubicPoint(t);
        cx = ex;
        cy = ey;
        break;
      }
      case PathCommand::Kind::ClosePath:
        break;
    }
  }
  // No command supplied a point, so a default box is returned instead of the infinities.
  if (xMin == inf) return {};
  return {xMin, yMin, xMax, yMax};
}

}  // namespace zeph::latex
