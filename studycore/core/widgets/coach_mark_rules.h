#pragma once
// Display-free rules of the coach-mark tour: which buttons a step offers and where its
// tooltip goes around the highlighted control.

#include <string>

namespace pexaro {

struct CoachMarkButtons {
  bool previous = false;  // "Anterior"
  bool next = false;      // "Próximo"
  bool done = false;      // "Entendi"
};
// The first step only moves on; the last one goes back or ends; a lone step only ends.
CoachMarkButtons coachMarkButtons(int index, int count);

struct CoachMarkRect {
  double x = 0, y = 0, w = 0, h = 0;
};
// The circle around a control: centred on it, the control's half-diagonal plus `pad`.
struct CoachMarkCircle {
  double cx = 0, cy = 0, r = 0;
};
CoachMarkCircle coachMarkCircle(const CoachMarkRect& anchor, double pad = 8);

// Top-left of a tooltip of size (w, h) for a highlight circle in a window (W, H): below the
// circle when it fits, else above; horizontally centred on it, kept `margin` inside the window.
struct CoachMarkPoint {
  double x = 0, y = 0;
  bool below = true;
};
CoachMarkPoint coachMarkTooltipAt(const CoachMarkCircle& circle, double w, double h, double W,
                                  double H, double gap = 14, double margin = 12);

}  // namespace pexaro
