/*
 * Easing functions for animation progress. Most pass fixed control points to cubicBezier, which
 * finds the curve parameter whose x equals t and returns the y there; linear, decelerate and
 * elasticOut compute their result directly. Linear and decelerate do not clamp t, the others
 * return exactly 0 or 1 outside the range.
 */
#include "core/motion/curves.h"

#include <cmath>
#include <numbers>

namespace pexaro {

double cubicBezier(double x1, double y1, double x2, double y2, double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  auto at = [](double a, double b, double m) {
    return 3 * a * (1 - m) * (1 - m) * m + 3 * b * (1 - m) * m * m + m * m * m;
  };
  // Bisection on x(m) = t; x is monotonic because x1 and x2 lie in 0..1.
  double lo = 0, hi = 1;
  // Each pass halves the interval, so 40 passes leave a width of 2^-40, about 1e-12.
  for (int i = 0; i < 40; ++i) {
    double mid = (lo + hi) / 2;
    if (at(x1, x2, mid) < t)
      lo = mid;
    else
      hi = mid;
  }
  return at(y1, y2, (lo + hi) / 2);
}

namespace curves {

double linear(double t) {
  return t;
}
double ease(double t) {
  return cubicBezier(0.25, 0.1, 0.25, 1.0, t);
}
double easeIn(double t) {
  return cubicBezier(0.42, 0.0, 1.0, 1.0, t);
}
double easeOut(double t) {
  return cubicBezier(0.0, 0.0, 0.58, 1.0, t);
}
double easeInOut(double t) {
  return cubicBezier(0.42, 0.0, 0.58, 1.0, t);
}
double easeInCubic(double t) {
  return cubicBezier(0.55, 0.055, 0.675, 0.19, t);
}
double easeOutCubic(double t) {
  return cubicBezier(0.215, 0.61, 0.355, 1.0, t);
}
double easeInOutCubic(double t) {
  return cubicBezier(0.645, 0.045, 0.355, 1.0, t);
}
double easeOutQuart(double t) {
  return cubicBezier(0.165, 0.84, 0.44, 1.0, t);
}
// The negative y1 makes the result dip below 0 early on, so callers must accept values outside
// 0..1.
double easeInBack(double t) {
  return cubicBezier(0.6, -0.28, 0.735, 0.045, t);
}
// With y2 above 1 the result overshoots 1 before settling back.
double easeOutBack(double t) {
  return cubicBezier(0.175, 0.885, 0.32, 1.275, t);
}
double fastOutSlowIn(double t) {
  return cubicBezier(0.4, 0.0, 0.2, 1.0, t);
}
double decelerate(double t) {
  return 1 - (1 - t) * (1 - t);
}

double elasticOut(double t) {
  if (t <= 0) return 0;
  // The formula alone would end at 1 + 2^-10, about 1.001, so the end is pinned to 1.
  if (t >= 1) return 1;
  constexpr double period = 0.4;
  constexpr double s = period / 4;
  return std::pow(2.0, -10 * t) * std::sin((t - s) * (2 * std::numbers::pi) / period) + 1;
}

}  // namespace curves
}  // namespace pexaro
