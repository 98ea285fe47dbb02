/*
 * All measures derive from size and count: the stroke sets the padding, the padding the radius,
 * and the radius the centre's room. The painter and the hit test share them, so a slice is found
 * where it is drawn.
 */
#include "features/screens/study_cycle/home/cycle_wheel_geometry.h"

#include <algorithm>
#include <cmath>

namespace pexaro {

namespace {
constexpr double kWheelPi = 3.14159265358979323846;
}

double CycleWheelGeometry::stroke() const {
  return std::clamp(0.085 * size, 10.0, 24.0);
}
double CycleWheelGeometry::outerPad() const {
  return 0.95 * stroke() + 4;
}
double CycleWheelGeometry::radius() const {
  return size / 2 - outerPad();
}
double CycleWheelGeometry::innerDiameter() const {
  return 2 * (radius() - stroke() / 2 - 10);
}

double CycleWheelGeometry::gap() const {
  if (count <= 1) return 0;
  const double base = count <= 16 ? 0.07 : count <= 40 ? 0.04 : count <= 80 ? 0.022 : 0.012;
  // The cap takes over from 236 slices on: 300 slices get 0.0094 instead of 0.012, so the sweep
  // stays positive.
  return std::min(base, 0.45 * 2 * kWheelPi / count);
}

double CycleWheelGeometry::arcStart(int i) const {
  if (count < 1) return -kWheelPi / 2;
  return i * 2 * kWheelPi / count - kWheelPi / 2 + gap() / 2;
}

double CycleWheelGeometry::arcSweep() const {
  if (count < 1) return 0;
  return 2 * kWheelPi / count - gap();
}

std::optional<int> CycleWheelGeometry::hit(double x, double y) const {
  if (count < 1) return std::nullopt;
  const double vx = x - size / 2, vy = y - size / 2;
  const double d = std::hypot(vx, vy);
  const double r = radius(), s = stroke();
  if (d < r - 1.2 * s || d > r + 1.4 * s) return std::nullopt;
  // The quarter turn moves zero from 3 to 12 o'clock. With 4 slices, a point straight left gives 3
  // pi / 2 and so index 3.
  double a = std::atan2(vy, vx) + kWheelPi / 2;
  if (a < 0) a += 2 * kWheelPi;
  const int index = static_cast<int>(std::floor(a / (2 * kWheelPi) * count));
  // Rounding can bring an angle just short of a full turn to index == count; the clamp keeps it on
  // the last slice.
  return std::clamp(index, 0, count - 1);
}

}  // namespace pexaro
