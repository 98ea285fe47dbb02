#pragma once
// Plane geometry of diagram arrows and dashed rules: rays out of cell rectangles, cubic arrow
// curves, trimming, offsetting, crossings, cutting around gaps, dashes and arrow tips. Pure
// functions; y grows downward.

#include <vector>

#include "zeph_latex/front/node_enums.h"
#include "zeph_latex/layout/path_command.h"

namespace zeph::latex::geom {

struct Point {
  double x = 0, y = 0;
  bool operator==(const Point&) const = default;
};
using Polyline = std::vector<Point>;

struct Rect {
  double left = 0, top = 0, right = 0, bottom = 0;
};
struct Cut {
  Point centre;
  double radius = 0;
};
struct Crossing {
  Point at;
  double sine = 0;  // |sin| of the angle between the two segments
};

Point add(Point a, Point b);
Point sub(Point a, Point b);
Point mul(Point a, double k);
double len(Point a);
// (1, 0) for a zero vector.
Point unit(Point a);
// The left-hand normal of a direction of travel (y down).
Point left(Point a);

// Where the ray from origin along d leaves rect; the origin when there is no such point.
Point border(Point origin, Point d, const Rect& rect);

struct Curve {
  Point p0, p1, p2, p3;
  static Curve line(Point a, Point b);
  bool straight() const;
  Point at(double t) const;
  // Two points when straight, else 41 samples.
  Polyline flatten() const;
  Point tangent(double t) const;
};

Polyline trimPolyline(const Polyline& points, double start, double end);
Polyline offsetPolyline(const Polyline& points, double d);
PathCommands polyline(const Polyline& points);
// A degenerate pattern (dash + gap too small to advance) draws solid, or nothing without ink.
PathCommands dashed(const Polyline& points, double dash, double gap);
std::vector<Crossing> crossings(const Polyline& p, const Polyline& q);
std::vector<Polyline> cutPolyline(const Polyline& points, const std::vector<Rect>& rects,
                                  const std::vector<Cut>& cuts);
Polyline thin(const Polyline& points);

// Stroked paths of one arrow tip at p, pointing along u (away from the body at a tail).
std::vector<PathCommands> tip(DiagramTip kind, Point p, Point u, bool doubleLine, double length,
                              double halfWidth, bool tail = false);
// How far the body is trimmed back at a tip so the line does not show through it.
double tipCut(DiagramTip kind, bool doubleLine, double length, double halfWidth, double offset,
              double thickness);

}  // namespace zeph::latex::geom
