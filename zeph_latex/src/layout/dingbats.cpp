// Drawn symbols: contours of points in em, y upward, closed and clockwise; holes run the other way.
#include "dingbats.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace zeph::latex {

namespace {

// Turns code points for arrows, check marks, crosses and similar symbols into filled outlines
// measured in em. drawnSymbol tests the code point, and on the first request draw either places
// the symbol by hand or passes it on to drawArrow. Straight arrows come from builders that lay a
// shape along the x axis around the origin, which is then turned, moved and boxed by centred; bent
// and curved ones go through path. Every route ends in finish, which flips y and measures the
// extents. Pieces may overlap because they wind the same way, so a contour meant as a hole has to
// be reversed.
struct Pt {
  double x = 0, y = 0;
  Pt operator+(Pt o) const { return {x + o.x, y + o.y}; }
  Pt operator-(Pt o) const { return {x - o.x, y - o.y}; }
  Pt operator*(double k) const { return {x * k, y * k}; }
  bool operator==(const Pt&) const = default;
};
using Contour = std::vector<Pt>;
using Shape = std::vector<Contour>;

constexpr double kPi = 3.14159265358979323846;

// Half width of the shaft, half width of the head, and length of the head measured back along the
// line from the tip.
struct Style {
  double shaft, head, length;
};
constexpr Style kThin{0.03, 0.12, 0.22}, kHeavy{0.07, 0.19, 0.27}, kCorner{0.03, 0.08, 0.14};

Shape operator+(Shape a, const Shape& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Twice the signed area decides the direction: with y upward a positive sum means
// counter-clockwise, so the points are reversed. Callers can therefore list corners in either
// order.
Contour polygon(Contour pts) {
  double area = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const Pt& p = pts[i];
    const Pt& q = pts[(i + 1) % pts.size()];
    area += p.x * q.y - q.x * p.y;
  }
  if (area > 0) std::reverse(pts.begin(), pts.end());
  return pts;
}

// Unit normal on the left of the direction from a to b, so an edge running right gives (0, 1).
// Coinciding points give a zero vector instead of a division by zero.
Pt normal(Pt a, Pt b) {
  const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
  return l > 0 ? Pt{-dy / l, dx / l} : Pt{0, 0};
}

// Offset of a vertex along the mitre of its two edge normals, keeping both edges at distance h.
Pt mitre(Pt n1, Pt n2, double h) {
  // The projection of m * (h / dot) on n1 is exactly h. For a right angle with n1 = (0, 1) and n2
  // = (-1, 0), m is (-1, 1), dot is 1 and the offset is (-h, h).
  const Pt m = n1 + n2;
  const double dot = n1.x * m.x + n1.y * m.y;
  // A line that doubles back has opposite normals, so dot is 0 and the plain offset along n1 is
  // used. Close to that case the mitre grows long, as nothing caps it.
  return std::abs(dot) > 1e-12 ? m * (h / dot) : n1 * h;
}

// Strokes an open line with half width h: n distinct points become 2n, the left side going forward
// and the right side coming back. The ends are cut square at the first and last point.
Contour polyline(Contour in, double h) {
  Contour pts;
  for (const Pt& p : in)
    if (pts.empty() || !(p == pts.back())) pts.push_back(p);  // no zero-length segments
  // A single distinct point has no direction, so the result is empty; path tests for that and
  // finish skips empty contours.
  if (pts.size() < 2) return {};
  const std::size_t n = pts.size();
  std::vector<Pt> off(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (i == 0)
      off[i] = normal(pts[0], pts[1]) * h;
    else if (i == n - 1)
      off[i] = normal(pts[n - 2], pts[n - 1]) * h;
    else
      off[i] = mitre(normal(pts[i - 1], pts[i]), normal(pts[i], pts[i + 1]), h);
  }
  Contour out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(pts[i] + off[i]);
  for (std::size_t i = n; i-- > 0;) out.push_back(pts[i] - off[i]);
  return polygon(out);
}

Contour rect(double h, double x0, double x1) {
  return polygon({{x0, -h}, {x1, -h}, {x1, h}, {x0, h}});
}

// Two bars that overlap in the middle. Both come out of polygon with the same winding, so the
// non-zero rule fills the crossing instead of cutting it out.
Shape cross(double cx, double cy, double r, double h) {
  return {polyline({{cx - r, cy - r}, {cx + r, cy + r}}, h),
          polyline({{cx - r, cy + r}, {cx + r, cy - r}}, h)};
}

Contour circle(double cx, double cy, double r) {
  // The number of sides grows with the radius: 0.4 gives 64, while 0.075 would give 12 and is
  // raised to 24.
  const int n = std::max(24, static_cast<int>(std::ceil(160 * r)));
  Contour pts;
  for (int i = 0; i < n; ++i)
    pts.push_back({cx + r * std::cos(2 * kPi * i / n), cy + r * std::sin(2 * kPi * i / n)});
  return polygon(pts);
}

// Open run of points around the origin, angles in degrees, in steps of at most 10. When a1 is
// below a0 it runs clockwise: 65 to -245 covers 310 degrees in 31 steps. The order is kept because
// path puts the head at the last point.
Contour arc(double r, double a0, double a1) {
  const int n = static_cast<int>(std::ceil(std::abs(a1 - a0) / 10));
  Contour pts;
  for (int i = 0; i <= n; ++i) {
    // Equal angles make n zero; the max avoids dividing by it and a single point results.
    const double a = (a0 + (a1 - a0) * i / std::max(n, 1)) * kPi / 180;
    pts.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return pts;
}

// Four overlapping bars of thickness 0.05, not an outer contour with a hole, so no reversed
// contour is needed. y0 is the bottom edge; the top edge stays at 0.75.
Shape squareRing(double y0) {
  return {polygon({{0.06, y0}, {0.86, y0}, {0.86, y0 + 0.05}, {0.06, y0 + 0.05}}),
          polygon({{0.06, 0.70}, {0.86, 0.70}, {0.86, 0.75}, {0.06, 0.75}}),
          polygon({{0.06, y0}, {0.11, y0}, {0.11, 0.75}, {0.06, 0.75}}),
          polygon({{0.81, y0}, {0.86, y0}, {0.86, 0.75}, {0.81, 0.75}})};
}

// a is the half width of the shaft, b the half width of the head and c its length; the tail lies
// at x0 and the tip at x1, on the axis at height y. The builders pass 0 for y so that turning
// happens around the axis.
Contour arrow(double a, double b, double c, double x0, double x1, double y = 0.25) {
  return polygon({{x0, y + a},
                  {x1 - c, y + a},
                  {x1 - c, y + b},
                  {x1, y},
                  {x1 - c, y - b},
                  {x1 - c, y - a},
                  {x0, y - a}});
}

Contour head(double b, double c, double x) {
  return polygon({{x, 0}, {x - c, b}, {x - c, -b}});
}

// Puts an arrowhead on the end of a line of points and strokes the rest as the shaft. pts must not
// be empty, and its last point becomes the tip.
Shape path(const Contour& pts, Style st) {
  const Pt P = pts.back();
  double rest = st.length;
  std::size_t seg = 0;
  Pt q = pts.front();
  // Walks back from the tip, using up the head length segment by segment, to find the base q. For
  // a thin line (0, 0), (0.55, 0), (0.55, -0.45) the last segment is longer than 0.22, so q is
  // (0.55, -0.23) and seg is 1.
  for (std::size_t i = pts.size() - 1; i-- > 0;) {
    const Pt a = pts[i], b = pts[i + 1];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if (len >= rest && len > 0) {
      q = b - (b - a) * (rest / len);
      seg = i;
      break;
    }
    rest -= len;
    // The whole line is shorter than the head, so the head starts at the first point.
    if (i == 0) {
      q = pts.front();
      seg = 0;
    }
  }
  Contour shaft(pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>(seg) + 1);
  shaft.push_back(q);
  // The shaft runs 30% of the way into the head, so the two overlap and no seam shows at the base.
  // A q that equals the previous point is harmless, since polyline drops repeats.
  shaft.push_back(q + (P - q) * 0.3);
  const double dx = P.x - q.x, dy = P.y - q.y, l = std::hypot(dx, dy);
  // The head points along the straight line from q to the tip, even where the path curves beneath
  // it. With no length to go by, an upright normal is used.
  const Pt n = l > 0 ? Pt{-dy / l, dx / l} : Pt{0, 1};
  Shape out;
  if (Contour s = polyline(shaft, st.shaft); !s.empty()) out.push_back(std::move(s));
  out.push_back(polygon({P, q + n * st.head, q - n * st.head}));
  return out;
}

// Moves the edges 0.035 inward. The inward side is the right of the direction of travel, which
// holds only for clockwise points, hence the call to polygon first.
Contour inset(const Contour& in) {
  const Contour pts = polygon(in);
  const std::size_t n = pts.size();
  auto inward = [&](std::size_t i) {  // of the edge from i to i + 1
    const Pt a = pts[i], b = pts[(i + 1) % n];
    const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
    return l > 0 ? Pt{dy / l, -dx / l} : Pt{0, 0};
  };
  Contour out;
  for (std::size_t i = 0; i < n; ++i)
    out.push_back(pts[i] + mitre(inward((i + n - 1) % n), inward(i), 0.035));
  return out;
}

Shape white(const Contour& pts) {
  Contour hole = inset(pts);
  // The opposite winding brings the inner area to zero under the non-zero rule, leaving an outline
  // 0.035 thick.
  std::reverse(hole.begin(), hole.end());
  return {polygon(pts), hole};
}

// Rounding to nine decimals turns the tiny remainder of cos 90 degrees into 0, so quarter turns
// keep edges exactly horizontal or vertical.
Pt unit(double deg) {
  const double r = deg * kPi / 180;
  return {std::round(std::cos(r) * 1e9) / 1e9, std::round(std::sin(r) * 1e9) / 1e9};
}

// Counter-clockwise turn about the origin. Turning does not change the winding, so holes stay
// holes.
Shape turn(Shape s, double deg) {
  const Pt u = unit(deg);
  for (Contour& c : s)
    for (Pt& p : c) p = {p.x * u.x - p.y * u.y, p.x * u.y + p.y * u.x};
  return s;
}

Shape move(Shape s, double dx, double dy) {
  for (Contour& c : s)
    for (Pt& p : c) p = {p.x + dx, p.y + dy};
  return s;
}

// The width comes from the caller and is not measured, so side margins are the caller's business.
// The extents start at 0: a shape wholly above the baseline gets depth 0.
DrawnSymbol finish(const Shape& s, double width) {
  DrawnSymbol d;
  d.width = width;
  double top = 0, bottom = 0;
  for (const Contour& c : s) {
    if (c.empty()) continue;
    d.commands.push_back(PathCommand::moveTo(c[0].x, -c[0].y));
    for (std::size_t i = 1; i < c.size(); ++i)
      d.commands.push_back(PathCommand::lineTo(c[i].x, -c[i].y));
    d.commands.push_back(PathCommand::closePath());
    for (const Pt& p : c) {
      top = std::max(top, p.y);
      bottom = std::min(bottom, p.y);
    }
  }
  d.height = std::max(0.0, top);
  d.depth = std::max(0.0, -bottom);
  return d;
}

DrawnSymbol centred(const Shape& s) {
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (const Contour& c : s)
    for (const Pt& p : c) {
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
  return finish(move(s, 0.06 - minX, 0.25 - (minY + maxY) / 2), maxX - minX + 0.12);
}

using Builder = std::function<Shape(double)>;

Shape plain(double L) {
  return {arrow(0.03, 0.12, 0.22, -L, L, 0)};
}
Shape twoWay(double L) {
  return {polygon({{-L, 0},
                   {-L + 0.22, 0.12},
                   {-L + 0.22, 0.03},
                   {L - 0.22, 0.03},
                   {L - 0.22, 0.12},
                   {L, 0},
                   {L - 0.22, -0.12},
                   {L - 0.22, -0.03},
                   {-L + 0.22, -0.03},
                   {-L + 0.22, -0.12}})};
}
Shape dashed(double L) {
  Shape s{head(0.12, 0.22, L)};
  // Three dashes with gaps of 0.07 that end 0.02 past the base of the head. With L = 0.44 a dash
  // is 0.18 long, and the last runs from 0.06 to 0.24 while the head begins at 0.22.
  const double c = (2 * L - 0.34) / 3;
  for (int i = 0; i < 3; ++i) {
    const double x = -L + i * (c + 0.07);
    s.push_back(rect(0.03, x, x + c));
  }
  return s;
}
Shape toBar(double L) {
  // The tip stops where the bar begins, so the whole shape still ends at L.
  return {arrow(0.03, 0.12, 0.22, -L, L - 0.06, 0), rect(0.16, L - 0.06, L)};
}
Shape doubleStroke(double L) {
  Shape s = plain(L);
  for (double cx : {-0.13, -0.01})
    s.push_back(
        polygon({{cx - 0.03, -0.1}, {cx + 0.03, -0.1}, {cx + 0.03, 0.1}, {cx - 0.03, 0.1}}));
  return s;
}
Shape whiteArrow(double L) {
  return white(arrow(0.09, 0.24, 0.34, -L, L, 0));
}
Shape blackArrow(double L) {
  return {arrow(0.065, 0.2, 0.3, -L, L, 0)};
}
Shape doubleHead(double L) {
  return {arrow(0.03, 0.12, 0.22, -L, L, 0), head(0.12, 0.22, L - 0.16)};
}
// The length is ignored; the parameter is there so that the function fits Builder and can go
// through aimed.
Shape notchedHead(double) {
  return {polygon({{0.3, 0}, {-0.24, 0.3}, {-0.1, 0}, {-0.24, -0.3}})};
}
Shape solidHead(double) {
  return {polygon({{0.3, 0}, {-0.22, 0.3}, {-0.22, -0.3}})};
}
Shape barredWhite(double L) {
  // The tail starts 0.06 late to leave room for the bar at -L. The two short ticks below touch the
  // shaft at its half width, 0.08, so that number must change in all three places.
  Shape s = white(arrow(0.08, 0.22, 0.3, -L + 0.06, L, 0));
  s.push_back(polygon({{-L, -0.22}, {-L + 0.06, -0.22}, {-L + 0.06, 0.22}, {-L, 0.22}}));
  s.push_back(polygon({{-0.06, 0.08}, {0, 0.08}, {0, 0.2}, {-0.06, 0.2}}));
  s.push_back(polygon({{-0.06, -0.2}, {0, -0.2}, {0, -0.08}, {-0.06, -0.08}}));
  return s;
}

bool multiple(double deg, double of) {
  return std::fmod(deg, of) == 0;
}

// The half length depends on the direction: 0.44 for horizontal, 0.40 for vertical and 0.42 for
// the rest.
DrawnSymbol aimed(const Builder& b, double deg) {
  const double L = !multiple(deg, 90) ? 0.42 : !multiple(deg, 180) ? 0.40 : 0.44;
  return centred(turn(b(L), deg));
}

// Two parallel arrows 0.34 apart, the first on the left or on top. Only a1 decides the layout, so
// a2 must lie on the same axis.
DrawnSymbol twin(const Builder& b, double a1, double a2) {
  const bool vertical = !multiple(a1, 180);
  const double L = vertical ? 0.40 : 0.44, ox = vertical ? -0.17 : 0, oy = vertical ? 0 : 0.17;
  return centred(move(turn(b(L), a1), ox, oy) + move(turn(b(L), a2), -ox, -oy));
}

DrawnSymbol bent(double a1, double a2, Style st, double l1, double l2) {
  const Pt u1 = unit(a1), u2 = unit(a2);
  return centred(path({{0, 0}, u1 * l1, u1 * l1 + u2 * l2}, st));
}

DrawnSymbol curved(double a1, double a2) {
  // d is the centre of a quarter circle of radius 0.32. The line goes 0.1 along u1, turns through
  // the circle to u1 * 0.42 + u2 * 0.32, then runs 0.3 along u2. That last run is longer than the
  // heavy head of 0.27, so the head sits on a straight piece.
  const Pt u1 = unit(a1), u2 = unit(a2), d = u1 * 0.1 + u2 * 0.32;
  Contour pts{{0, 0}};
  for (int k = 0; k <= 12; ++k) {
    const double f = k * kPi / 24;
    pts.push_back(d + (u2 * -std::cos(f) + u1 * std::sin(f)) * 0.32);
  }
  pts.push_back(d + u1 * 0.32 + u2 * 0.3);
  return centred(path(pts, kHeavy));
}

// Direction of the first leg and of the last, in degrees. Three blocks of eight code points index
// this table, so its order must follow theirs.
constexpr std::pair<double, double> kPairs[] = {{270, 180}, {270, 0}, {90, 180},  {90, 0},
                                                {180, 90},  {0, 90},  {180, 270}, {0, 270}};
constexpr double kLeftUpRightDown[] = {180, 90, 0, 270};
constexpr double kDiagonals[] = {135, 45, 315, 225};
constexpr double kQuadrants[] = {45, 135, 315, 225};

// Tables are indexed by the offset from the start of a block, so a range must not be longer than
// its table.
DrawnSymbol drawArrow(std::uint32_t cp) {
  auto in = [&](std::uint32_t a, std::uint32_t b) { return cp >= a && cp <= b; };
  if (in(0x2B00, 0x2B03)) return aimed(whiteArrow, kQuadrants[cp - 0x2B00]);
  if (in(0x2B08, 0x2B0B)) return aimed(blackArrow, kQuadrants[cp - 0x2B08]);
  if (in(0x2B0E, 0x2B11)) {
    constexpr std::pair<double, double> p[] = {{0, 270}, {0, 90}, {180, 270}, {180, 90}};
    return bent(p[cp - 0x2B0E].first, p[cp - 0x2B0E].second, kThin, 0.55, 0.45);
  }
  switch (cp) {
    case 0x2B4D:
      return centred(path({{0.12, 0.8}, {0.32, 0.42}, {0.1, 0.32}, {0.3, -0.12}}, kThin));
    case 0x2B4E:
      return centred(path({{0, 0}, {0.18, 0.5}}, kThin));
    case 0x2B4F:
      return centred(path({{0, 0.5}, {0.18, 0}}, kThin));
    case 0x2B5A:
      return centred({polyline({{0, -0.15}, {0.26, 0.65}}, 0.03),
                      polyline({{0.26, 0.65}, {0.08, 0.5}}, 0.03),
                      polyline({{0.26, 0.65}, {0.37, 0.62}, {0.44, 0.54}, {0.45, 0.44}}, 0.03)});
    case 0x2B5B:
      return centred(
          path({{0.1, 0.65}, {0.36, -0.15}}, kThin) +
          Shape{polyline({{0.115, 0.6}, {0.1, 0.65}, {0.05, 0.75}, {-0.04, 0.8}, {-0.14, 0.77}},
                         0.03)});
    case 0x2B5C:
      return centred(path({{0, -0.15}, {0.16, -0.15}, {0.4, 0.65}}, kThin));
    case 0x2B5D:
      return centred(path({{0, 0.65}, {0.16, 0.65}, {0.4, -0.15}}, kThin));
    case 0x2B5E:
      return centred(path({{0, 0.65}, {0.16, -0.12}, {0.62, 0.45}}, kThin));
    case 0x2B5F:
      return centred(path({{0, 0.45}, {0.1, 0}, {0.42, 0.32}}, kThin));
    case 0x2B64:
      return aimed(twoWay, 0);
    case 0x2B65:
      return aimed(twoWay, 90);
    case 0x2B6E:
      return centred(path(arc(0.3, 65, -245), kThin));
    case 0x2B6F:
      return centred(path(arc(0.3, 115, 425), kThin));
    case 0x2B7E:
      return twin(toBar, 0, 180);
    case 0x2B7F:
      return twin(toBar, 90, 270);
    case 0x2B94: {
      Shape all;
      // One corner arrow repeated at four quarter turns about the origin, then centred as a whole
      // so the four stay in register.
      for (double a : {0.0, 90.0, 180.0, 270.0})
        all = all + turn(path({{0.02, -0.3}, {0.3, -0.3}, {0.3, -0.02}}, kCorner), a);
      return centred(all);
    }
    case 0x2BB8:
      return aimed(barredWhite, 90);
    default:
      break;
  }
  if (in(0x2B60, 0x2B63)) return aimed(plain, kLeftUpRightDown[cp - 0x2B60]);
  if (in(0x2B66, 0x2B69)) return aimed(plain, kDiagonals[cp - 0x2B66]);
  if (in(0x2B6A, 0x2B6D)) return aimed(dashed, kLeftUpRightDown[cp - 0x2B6A]);
  if (in(0x2B70, 0x2B73)) return aimed(toBar, kLeftUpRightDown[cp - 0x2B70]);
  if (in(0x2B76, 0x2B79)) return aimed(toBar, kDiagonals[cp - 0x2B76]);
  if (in(0x2B7A, 0x2B7D)) return aimed(doubleStroke, kLeftUpRightDown[cp - 0x2B7A]);
  if (in(0x2B80, 0x2B83)) {
    constexpr std::pair<double, double> p[] = {{180, 0}, {90, 270}, {0, 180}, {270, 90}};
    return twin(plain, p[cp - 0x2B80].first, p[cp - 0x2B80].second);
  }
  if (in(0x2B84, 0x2B87)) {
    const double a = kLeftUpRightDown[cp - 0x2B84];
    return twin(plain, a, a);
  }
  if (in(0x2B88, 0x2B8B)) {
    Shape s{circle(0, 0, 0.4)};
    for (Contour c :
         turn({arrow(0.065, 0.17, 0.2, -0.27, 0.27, 0)}, kLeftUpRightDown[cp - 0x2B88])) {
      // Reversed so that the arrow is cut out of the disc.
      std::reverse(c.begin(), c.end());
      s.push_back(std::move(c));
    }
    return centred(s);
  }
  if (in(0x2B8C, 0x2B8F)) {
    Contour pts{{-0.25, -0.2}, {0, -0.2}};
    // The arc stops at 80 degrees on either side, as the straight legs already supply the points
    // at -90 and 90.
    for (const Pt& p : arc(0.2, -80, 80)) pts.push_back(p);
    pts.push_back({0, 0.2});
    pts.push_back({-0.25, 0.2});
    constexpr double turns[] = {0, 270, 180, 90};
    return centred(turn(path(pts, kThin), turns[cp - 0x2B8C]));
  }
  if (in(0x2B90, 0x2B93)) {
    constexpr std::pair<double, double> p[] = {{270, 180}, {270, 0}, {90, 180}, {90, 0}};
    return bent(p[cp - 0x2B90].first, p[cp - 0x2B90].second, kThin, 0.4, 0.55);
  }
  if (in(0x2B98, 0x2B9B)) return aimed(notchedHead, kLeftUpRightDown[cp - 0x2B98]);
  if (in(0x2B9C, 0x2B9F)) return aimed(solidHead, kLeftUpRightDown[cp - 0x2B9C]);
  if (in(0x2BA0, 0x2BA7))
    return bent(kPairs[cp - 0x2BA0].first, kPairs[cp - 0x2BA0].second, kThin, 0.32, 0.6);
  if (in(0x2BA8, 0x2BAF)) return curved(kPairs[cp - 0x2BA8].first, kPairs[cp - 0x2BA8].second);
  if (in(0x2BB0, 0x2BB7))
    return bent(kPairs[cp - 0x2BB0].first, kPairs[cp - 0x2BB0].second, kHeavy, 0.4, 0.55);
  if (in(0x2BEC, 0x2BEF)) return aimed(doubleHead, kLeftUpRightDown[cp - 0x2BEC]);
  // Reached when isDrawnSymbol accepts a code point that has no branch here, so the two must be
  // extended together.
  throw std::logic_error("not drawn: " + std::to_string(cp));
}

// These symbols have hand-placed coordinates and fixed widths and skip centred; moving a point
// does not adjust the width.
DrawnSymbol draw(std::uint32_t cp) {
  const Contour check{{0.1, 0.02}, {0.7, 0.68}}, check2{{0.16, 0.62}, {0.66, 0.06}};
  switch (cp) {
    case 0x2705:
      return finish(
          squareRing(-0.05) + Shape{polyline({{0.2, 0.36}, {0.39, 0.15}, {0.72, 0.58}}, 0.06)},
          0.92);
    case 0x2714:
      return finish({polyline({{0.08, 0.36}, {0.32, 0.07}, {0.78, 0.7}}, 0.065)}, 0.85);
    case 0x2715:
      return finish(cross(0.4, 0.25, 0.25, 0.032), 0.8);
    case 0x2716:
      return finish(cross(0.4, 0.25, 0.27, 0.07), 0.8);
    case 0x2717:
      return finish({polyline(check, 0.035), polyline(check2, 0.035)}, 0.8);
    case 0x2718:
      return finish({polyline(check, 0.07), polyline(check2, 0.07)}, 0.8);
    case 0x274C:
      return finish(cross(0.45, 0.25, 0.33, 0.08), 0.9);
    case 0x274E:
      return finish(squareRing(-0.05) + cross(0.46, 0.35, 0.2, 0.055), 0.92);
    case 0x2757:
      return finish({polygon({{0.15, 0.72}, {0.35, 0.72}, {0.29, 0.22}, {0.21, 0.22}}),
                     circle(0.25, 0.07, 0.075)},
                    0.5);
    case 0x2794:
      return finish({arrow(0.07, 0.24, 0.36, 0.06, 0.94)}, 1);
    case 0x279C:
      return finish({arrow(0.09, 0.2, 0.3, 0.06, 0.94)}, 1);
    case 0x2B95:
      return finish({arrow(0.06, 0.2, 0.3, 0.06, 0.94)}, 1);
    default:
      return drawArrow(cp);
  }
}

}  // namespace

bool isDrawnSymbol(std::uint32_t c) {
  switch (c) {
    case 0x2705:
    case 0x2714:
    case 0x2715:
    case 0x2716:
    case 0x2717:
    case 0x2718:
    case 0x274C:
    case 0x274E:
    case 0x2757:
    case 0x2794:
    case 0x279C:
    case 0x2B95:
      return true;
    default:
      break;
  }
  auto in = [&](std::uint32_t a, std::uint32_t b) { return c >= a && c <= b; };
  return in(0x2B00, 0x2B03) || in(0x2B08, 0x2B0B) || in(0x2B0E, 0x2B11) || in(0x2B4D, 0x2B4F) ||
         in(0x2B5A, 0x2B73) || in(0x2B76, 0x2B94) || in(0x2B98, 0x2BB8) || in(0x2BEC, 0x2BEF);
}

// The returned pointer stays valid as the map grows, because rehashing an unordered_map does not
// move its elements and nothing is erased here. If draw throws, no entry is stored.
const DrawnSymbol* drawnSymbol(std::uint32_t cp) {
  if (!isDrawnSymbol(cp)) return nullptr;
  // At most one entry per member of the drawable set, so the cache stays small.
  static std::unordered_map<std::uint32_t, DrawnSymbol> drawn;
  auto it = drawn.find(cp);
  if (it == drawn.end()) it = drawn.emplace(cp, draw(cp)).first;
  return &it->second;
}

}  // namespace zeph::latex
