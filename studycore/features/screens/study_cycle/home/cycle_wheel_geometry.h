#pragma once
// The round wheel's measures: stroke, padding, the slices' centre line and the square that
// holds the centre; each slice's arc with the gap before the next; and which slice a point
// falls on. Angles in screen coordinates: -pi/2 is 12 o'clock, growing clockwise.

#include <optional>

namespace pexaro {

struct CycleWheelGeometry {
  double size = 0;
  int count = 0;

  double stroke() const;
  double outerPad() const;
  double radius() const;
  double innerDiameter() const;
  // Between neighbouring slices: never more than 45 % of a slice's share.
  double gap() const;
  // Where slice i's arc starts and how far it sweeps (the gap left out).
  double arcStart(int i) const;
  double arcSweep() const;

  // The slice under a point relative to the wheel's top-left corner: the ring band from
  // r - 1.2 s to r + 1.4 s (both bounds in), each gap split between its neighbours.
  std::optional<int> hit(double x, double y) const;
};

}  // namespace pexaro
