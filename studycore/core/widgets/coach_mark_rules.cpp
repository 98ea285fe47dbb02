/*
 * Pure geometry for the tour: coachMarkCircle turns a control's rectangle into a highlight circle,
 * around which coachMarkTooltipAt then places the tooltip.
 */
#include "core/widgets/coach_mark_rules.h"

#include <algorithm>
#include <cmath>

namespace pexaro {

CoachMarkButtons coachMarkButtons(int index, int count) {
  CoachMarkButtons b;
  const bool first = index <= 0;
  const bool last = index >= count - 1;
  b.previous = !first;
  b.next = !last;
  b.done = last;
  return b;
}

CoachMarkCircle coachMarkCircle(const CoachMarkRect& a, double pad) {
  return {a.x + a.w / 2, a.y + a.h / 2, std::hypot(a.w, a.h) / 2 + pad};
}

CoachMarkPoint coachMarkTooltipAt(const CoachMarkCircle& c, double w, double h, double W, double H,
                                  double gap, double margin) {
  CoachMarkPoint p;
  const double belowY = c.cy + c.r + gap;
  // Above is taken only when below overflows and above fits. If neither fits, below wins and the
  // clamp pulls the tooltip back inside, possibly over the circle.
  p.below = belowY + h <= H - margin || c.cy - c.r - gap - h < margin;
  p.y = p.below ? belowY : c.cy - c.r - gap - h;
  p.y = std::clamp(p.y, margin, std::max(margin, H - margin - h));
  p.x = std::clamp(c.cx - w / 2, margin, std::max(margin, W - margin - w));
  return p;
}

}  // namespace pexaro
