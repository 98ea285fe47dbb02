/*
 * Turns the centre line of an arrow or rule into path commands. A cubic is flattened to a
 * polyline, and the later steps (trimming by arc length, offsetting sideways, finding crossings,
 * cutting out gaps, dashing) take that polyline and return new ones. Tips are built apart from the
 * body, in a frame of their own at the end point, and tipCut gives the length by which the body
 * must be trimmed to meet them. Nothing here keeps state, so order matters just through the data:
 * cut before dashing, because dashed() returns commands and no longer points.
 */
#include "diagram_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zeph::latex::geom {

Point add(Point a, Point b) {
  return {a.x + b.x, a.y + b.y};
}
Point sub(Point a, Point b) {
  return {a.x - b.x, a.y - b.y};
}
Point mul(Point a, double k) {
  return {a.x * k, a.y * k};
}
double len(Point a) {
  return std::hypot(a.x, a.y);
}
Point unit(Point a) {
  const double l = len(a);
  // The negated test also catches NaN, so callers get a usable direction for any input.
  if (!(l > 0) || !std::isfinite(l)) return {1, 0};
  return {a.x / l, a.y / l};
}
// With y growing downward, travel to the right (1, 0) gives (0, -1), which is up on the page.
Point left(Point a) {
  return {a.y, -a.x};
}

// Takes the nearest of the edges that d heads for. From (0, 0) along (1, 0.5) with right = 2 and
// bottom = 0.5 the factors are 2 and 1, so the ray leaves at (1, 0.5). Components within 1e-9 of
// zero are passed over to avoid dividing by them; a negative factor means the origin already lies
// beyond an edge.
Point border(Point o, Point d, const Rect& r) {
  double a = std::numeric_limits<double>::infinity();
  if (d.x > 1e-9) a = std::min(a, (r.right - o.x) / d.x);
  if (d.x < -1e-9) a = std::min(a, (r.left - o.x) / d.x);
  if (d.y > 1e-9) a = std::min(a, (r.bottom - o.y) / d.y);
  if (d.y < -1e-9) a = std::min(a, (r.top - o.y) / d.y);
  if (!std::isfinite(a) || a < 0) a = 0;
  return add(o, mul(d, a));
}

// Control points at the thirds make the parameter proportional to distance, so at(0.5) is the
// midpoint, and they are what straight() recognises.
Curve Curve::line(Point a, Point b) {
  const Point c = sub(b, a);
  return {a, add(a, mul(c, 1.0 / 3)), add(a, mul(c, 2.0 / 3)), b};
}

// Compares p1 alone, so whoever bends a curve has to move p1 off its third of the chord.
bool Curve::straight() const {
  return len(sub(p1, add(p0, mul(sub(p3, p0), 1.0 / 3)))) < 1e-9;
}

Point Curve::at(double t) const {
  const double s = 1 - t;
  const double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
  return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

Polyline Curve::flatten() const {
  if (straight()) return {p0, p3};
  Polyline out;
  out.reserve(41);
  for (int i = 0; i <= 40; ++i) out.push_back(at(i / 40.0));
  return out;
}

// The derivative vanishes where control points coincide, for instance at t = 0 when p1 equals p0;
// the chord then gives the direction.
Point Curve::tangent(double t) const {
  const double s = 1 - t;
  const Point d = add(add(mul(sub(p1, p0), 3 * s * s), mul(sub(p2, p1), 6 * s * t)),
                      mul(sub(p3, p2), 3 * t * t));
  return len(d) < 1e-9 ? unit(sub(p3, p0)) : unit(d);
}

namespace {

double totalLength(const Polyline& p) {
  double l = 0;
  for (std::size_t i = 1; i < p.size(); ++i) l += len(sub(p[i], p[i - 1]));
  return l;
}

// Needs at least one point. A distance past the end gives the last point, and a segment of no
// length is answered without dividing by it.
Point pointAtLength(const Polyline& p, double d) {
  double run = 0;
  for (std::size_t i = 1; i < p.size(); ++i) {
    const double seg = len(sub(p[i], p[i - 1]));
    if (run + seg >= d) {
      if (seg <= 0) return p[i - 1];
      return add(p[i - 1], mul(sub(p[i], p[i - 1]), (d - run) / seg));
    }
    run += seg;
  }
  return p.back();
}

}  // namespace

Polyline trimPolyline(const Polyline& p, double a, double b) {
  if (p.size() < 2) return {};
  const double total = totalLength(p);
  // Written as a negation so that a NaN length also gives an empty result.
  if (!(total > a + b)) return {};
  Polyline out{pointAtLength(p, a)};
  double run = 0;
  for (std::size_t i = 1; i + 1 < p.size(); ++i) {
    run += len(sub(p[i], p[i - 1]));
    // The strict bounds keep a vertex that falls on a cut from appearing twice: for x = 0, 1, 2
    // with a = 0.5 and b = 1 the result is 0.5, 1.
    if (run > a && run < total - b) out.push_back(p[i]);
  }
  out.push_back(pointAtLength(p, total - b));
  return out;
}

Polyline offsetPolyline(const Polyline& p, double d) {
  Polyline out;
  out.reserve(p.size());
  if (p.empty()) return out;
  const std::size_t last = p.size() - 1;
  for (std::size_t i = 0; i < p.size(); ++i) {
    // The direction at a point runs from its previous to its next neighbour, which smooths the
    // normal along a curve. A positive d moves to the left of travel.
    const Point u = unit(sub(p[std::min(i + 1, last)], p[i == 0 ? 0 : i - 1]));
    out.push_back(add(p[i], mul(left(u), d)));
  }
  return out;
}

PathCommands polyline(const Polyline& p) {
  PathCommands out;
  out.reserve(p.size());
  for (std::size_t i = 0; i < p.size(); ++i)
    out.push_back(i == 0 ? PathCommand::moveTo(p[i].x, p[i].y)
                         : PathCommand::lineTo(p[i].x, p[i].y));
  return out;
}

PathCommands dashed(const Polyline& p, double dash, double gap) {
  if (!std::isfinite(dash) || dash < 0) dash = 0;
  if (!std::isfinite(gap) || gap < 0) gap = 0;
  // A pattern that cannot advance, or one so fine that it would take millions of steps, looks
  // like its ink: solid when it has any, nothing otherwise.
  const double total = totalLength(p);
  if (dash + gap <= 1e-9 || !std::isfinite(total) || total / (dash + gap) > 1e6)
    return dash > 0 ? polyline(p) : PathCommands{};
  PathCommands out;
  bool on = true;
  // What is left of the current dash or gap carries over from one segment to the next, so the
  // pattern runs on through the samples of a curve. A length of 1 with dash 0.4 and gap 0.2 is
  // inked from 0 to 0.4 and from 0.6 to 1.
  double remaining = dash;
  for (std::size_t i = 1; i < p.size(); ++i) {
    const Point a = p[i - 1];
    const double segLen = len(sub(p[i], a));
    const Point dir = segLen > 0 ? mul(sub(p[i], a), 1 / segLen) : Point{1, 0};
    if (on && (i == 1 || out.empty())) out.push_back(PathCommand::moveTo(a.x, a.y));
    Point cur = a;
    double rest = segLen;
    while (rest > 0) {
      // A step ends at the nearer of the segment's end and the end of the dash or gap.
      const double r = std::min(rest, remaining);
      const Point next = add(cur, mul(dir, r));
      if (on) {
        if (out.empty()) out.push_back(PathCommand::moveTo(cur.x, cur.y));
        out.push_back(PathCommand::lineTo(next.x, next.y));
      }
      cur = next;
      rest -= r;
      remaining -= r;
      if (remaining <= 1e-9) {
        on = !on;
        remaining = on ? dash : gap;
        // If the line stops right here, this move has nothing to draw; the loop at the end removes
        // it.
        if (on) out.push_back(PathCommand::moveTo(cur.x, cur.y));
      }
    }
  }
  while (!out.empty() && out.back().kind == PathCommand::Kind::MoveTo) out.pop_back();
  return out;
}

std::vector<Crossing> crossings(const Polyline& p, const Polyline& q) {
  std::vector<Crossing> out;
  for (std::size_t i = 0; i + 1 < p.size(); ++i) {
    const Point d1 = sub(p[i + 1], p[i]);
    for (std::size_t j = 0; j + 1 < q.size(); ++j) {
      const Point d2 = sub(q[j + 1], q[j]);
      // Cross product of the two directions. Near zero they are parallel and are skipped, so
      // overlapping collinear segments give no crossing.
      const double h = d1.x * d2.y - d1.y * d2.x;
      if (std::abs(h) < 1e-12) continue;
      const Point w = sub(q[j], p[i]);
      const double t1 = (w.x * d2.y - w.y * d2.x) / h;
      const double t2 = (w.x * d1.y - w.y * d1.x) / h;
      // t1 and t2 are the positions along the two segments. The ends count, so a crossing at a
      // shared vertex can be reported more than once. For (0,0)-(2,0) and (1,-1)-(1,1), h is 4,
      // both positions are 0.5 and the sine is 1.
      if (!(t1 >= 0 && t1 <= 1 && t2 >= 0 && t2 <= 1)) continue;
      out.push_back({add(p[i], mul(d1, t1)), std::abs(h) / (len(d1) * len(d2))});
    }
  }
  return out;
}

Polyline thin(const Polyline& p) {
  if (p.size() < 4) return p;
  // 201 points give a stride of 5 and keep 41; below 80 points the stride is 1 and nothing is
  // dropped. The last point is added when the stride misses it.
  const std::size_t n = p.size(), k = std::max<std::size_t>(1, n / 40);
  Polyline out;
  for (std::size_t i = 0; i < n; i += k) out.push_back(p[i]);
  if ((n - 1) % k != 0) out.push_back(p.back());
  return out;
}

std::vector<Polyline> cutPolyline(const Polyline& p, const std::vector<Rect>& rects,
                                  const std::vector<Cut>& cuts) {
  if (rects.empty() && cuts.empty()) return {p};
  auto removed = [&](Point q) {
    for (const Rect& r : rects)
      if (r.left < q.x && q.x < r.right && r.top < q.y && q.y < r.bottom) return true;
    for (const Cut& c : cuts)
      if (len(sub(q, c.centre)) < c.radius) return true;
    return false;
  };
  std::vector<Polyline> runs;
  Polyline run;
  // A run of a single point has no length to stroke and is dropped.
  auto close = [&] {
    if (run.size() >= 2) runs.push_back(std::move(run));
    run.clear();
  };
  for (std::size_t i = 0; i + 1 < p.size(); ++i) {
    const Point a = p[i], d = sub(p[i + 1], a);
    // Resampled every 0.01 em; a bound keeps absurd lengths from taking forever.
    const double steps = std::ceil(len(d) / 0.01);
    const int n = std::isfinite(steps) ? static_cast<int>(std::clamp(steps, 1.0, 100000.0)) : 1;
    // Later segments start at 1 because their first point was already handled as the end of the
    // segment before.
    for (int j = i == 0 ? 0 : 1; j <= n; ++j) {
      const Point q = add(a, mul(d, static_cast<double>(j) / n));
      if (removed(q))
        close();
      else
        run.push_back(q);
    }
  }
  close();
  // A two-point line stays straight, so the ends of a run describe it fully; runs of a curve are
  // thinned instead.
  for (Polyline& r : runs) r = p.size() == 2 ? Polyline{r.front(), r.back()} : thin(r);
  return runs;
}

std::vector<PathCommands> tip(DiagramTip kind, Point p, Point u, bool doubleLine, double a,
                              double b, bool tail) {
  const Point n = left(u);
  const double e = tail ? -1 : 1;
  // Local frame: s runs along u and w to its left, so negative s lies behind the tip.
  auto local = [&](double s, double w) { return add(add(p, mul(u, s)), mul(n, w)); };
  auto move = [&](PathCommands& c, Point q) { c.push_back(PathCommand::moveTo(q.x, q.y)); };
  auto quad = [&](PathCommands& c, Point k, Point q) {
    c.push_back(PathCommand::quadTo(k.x, k.y, q.x, q.y));
  };
  auto head = [&](double s0, bool lower, bool upper) {
    PathCommands c;
    if (upper) {
      move(c, local(s0 - a, b));
      quad(c, local(s0 - a / 2, 0.3 * b), local(s0, 0));
    } else {
      move(c, local(s0, 0));
    }
    if (lower) quad(c, local(s0 - a / 2, -0.3 * b), local(s0 - a, -b));
    return c;
  };
  switch (kind) {
    case DiagramTip::none:
      return {};
    case DiagramTip::arrow:
      return {head(0, true, true)};
    case DiagramTip::twoHeads:
      return {head(0, true, true), head(-0.55 * a, true, true)};
    case DiagramTip::harpoon:
      // At a tail u points against the travel, which swaps left and right; e swaps them back, so
      // the barb stays on the same side of the arrow at either end. The hook's m uses e likewise.
      return {head(0, e<0, e> 0)};
    case DiagramTip::harpoonOpposite:
      return {head(0, e > 0, e < 0)};
    case DiagramTip::tail: {
      PathCommands c;
      move(c, local(0, -b));
      quad(c, local(-a / 2, -0.3 * b), local(-a, 0));
      quad(c, local(-a / 2, 0.3 * b), local(0, b));
      return {c};
    }
    case DiagramTip::bar: {
      const double c = doubleLine ? b : 0.8 * b;
      PathCommands out;
      move(out, local(0, c));
      const Point q = local(0, -c);
      out.push_back(PathCommand::lineTo(q.x, q.y));
      return {out};
    }
    case DiagramTip::hook:
    case DiagramTip::hookOpposite: {
      const double r = b / 2, m = r * (kind == DiagramTip::hook ? 1 : -1) * e;
      PathCommands c;
      move(c, local(0, 0));
      auto cubic = [&](Point k1, Point k2, Point q) {
        c.push_back(PathCommand::cubicTo(k1.x, k1.y, k2.x, k2.y, q.x, q.y));
      };
      // Two quarter circles of radius r, with 0.5523 as the usual cubic arc constant, form a half
      // circle that bulges ahead of p and ends 2r to the side.
      cubic(local(0.5523 * r, 0), local(r, 0.4477 * m), local(r, m));
      cubic(local(r, 1.5523 * m), local(0.5523 * r, 2 * m), local(0, 2 * m));
      return {c};
    }
  }
  return {};
}

double tipCut(DiagramTip kind, bool doubleLine, double a, double b, double o, double t) {
  switch (kind) {
    case DiagramTip::arrow:
    case DiagramTip::harpoon:
    case DiagramTip::harpoonOpposite:
    case DiagramTip::twoHeads:
      if (!doubleLine) return t;
      // Near the point a head's arm widens by 0.6b / a per unit of length, so this is how far back
      // it is o + t wide and covers both lines. With a = b = 0.3 and o + t = 0.09 the cut is 0.15.
      return b > 0 ? (o + t) * a / (0.6 * b) : t;
    default:
      return 0;
  }
}

}  // namespace zeph::latex::geom
