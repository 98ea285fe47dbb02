#pragma once
// Outline commands shared by the font reader and the layout engine.

#include <string>
#include <vector>

namespace zeph::latex {

struct PathCommand {
  enum class Kind { MoveTo, LineTo, QuadTo, CubicTo, ClosePath };
  Kind kind = Kind::ClosePath;
  // MoveTo/LineTo: x, y in p[0], p[1]. QuadTo: control then end. CubicTo: c1, c2, end.
  double p[6] = {0, 0, 0, 0, 0, 0};

  static PathCommand moveTo(double x, double y) { return {Kind::MoveTo, {x, y, 0, 0, 0, 0}}; }
  static PathCommand lineTo(double x, double y) { return {Kind::LineTo, {x, y, 0, 0, 0, 0}}; }
  static PathCommand quadTo(double cx, double cy, double x, double y) {
    return {Kind::QuadTo, {cx, cy, x, y, 0, 0}};
  }
  static PathCommand cubicTo(double x1, double y1, double x2, double y2, double x, double y) {
    return {Kind::CubicTo, {x1, y1, x2, y2, x, y}};
  }
  static PathCommand closePath() { return {}; }

  // Number of points the command carries (0 to 3).
  int pointCount() const;
  // "M1,2", "L1,2", "Q1,2 3,4", "C1,2 3,4 5,6", "Z".
  std::string toString() const;
  bool operator==(const PathCommand& o) const;
};

using PathCommands = std::vector<PathCommand>;

}  // namespace zeph::latex
