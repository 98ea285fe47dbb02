#pragma once

#include <chrono>

#include "core/motion/curves.h"

namespace pexaro {

// How a routed page enters and leaves: a fade along an ease-out-cubic curve while it slides up
// from 4 % of its own height. The covered page does not move.
struct PageTransition {
  std::chrono::milliseconds forward{220};
  std::chrono::milliseconds reverse{300};
  Curve curve = curves::easeOutCubic;
  double slideFraction = 0.04;

  struct Frame {
    double opacity;
    double dy;
  };
  // progress 0 (off) .. 1 (in place); the same curve serves both directions.
  Frame frameAt(double progress, double pageHeight) const {
    double t = curve(progress < 0 ? 0 : progress > 1 ? 1 : progress);
    return Frame{t, (1 - t) * slideFraction * pageHeight};
  }
};

inline PageTransition defaultTransition() {
  return PageTransition{};
}

}  // namespace pexaro
