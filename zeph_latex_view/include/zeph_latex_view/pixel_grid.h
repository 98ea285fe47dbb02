#pragma once
// Snapping of offsets and thin bands to device pixels.

#include <algorithm>
#include <cmath>

namespace zeph::latex {

struct PixelGrid {
  double devicePixelRatio = 0;  // 0 or less: no snapping

  // Nearest device pixel, halves away from zero.
  double snap(double c) const {
    if (!(devicePixelRatio > 0)) return c;
    return std::round(c * devicePixelRatio) / devicePixelRatio;
  }
  struct Band {
    double start, width;
  };
  // Bands thinner than 4 device pixels get a whole number of them, keeping their centre.
  Band snapBand(double p, double w) const {
    double r = devicePixelRatio;
    if (r > 0 && w * r > 0 && w * r < 4) {
      double n = std::max(1.0, std::round(w * r));
      return {std::round((p + w / 2) * r - n / 2) / r, n / r};
    }
    return {p, w};
  }
};

}  // namespace zeph::latex
