#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "features/user/profile/cover/painters/cover_painters.h"

namespace pexaro {

void OndasCoverPainter::paint(cairo_t* cr, double w, double h) const {
  using namespace cover_draw;
  const CoverPalette& pal = spec.palette;
  const double e = CoverKit::ease(spec.progress);
  const CoverPoint s1{0.62 * w, 0.30 * h}, s2{0.86 * w, 0.72 * h};
  const double lambda = std::max(0.16 * h, 12.0), rmax = 0.9 * std::max(w, h), reach = rmax * e;
  const double crisp = std::max(0.008 * h, 0.8);
  for (const auto& [s, colour] : {std::pair{s1, pal.main}, std::pair{s2, pal.complementary}}) {
    for (double r = lambda; r < reach; r += lambda) {
      const double l = 1 - r / rmax;
      ring(cr, s, r, 0.42 * lambda, colour.withOpacity(std::clamp(0.1 + 0.22 * l, 0.0, 1.0)));
      ring(cr, s, r - 0.18 * lambda, crisp, pal.pale.withOpacity(0.3 * l));
    }
  }
  const double d = std::hypot(s2.x - s1.x, s2.y - s1.y);
  const CoverPoint u{(s2.x - s1.x) / d, (s2.y - s1.y) / d}, n{-u.y, u.x};
  for (int t = 1; t * lambda < reach; ++t) {
    for (int k = 1; k * lambda < reach; ++k) {
      const double r1 = t * lambda, r2 = k * lambda;
      if (r1 + r2 < d || std::fabs(r1 - r2) > d) continue;
      const double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
      if (r1 * r1 - a * a < 0) continue;
      const double b = std::sqrt(r1 * r1 - a * a);
      const CoverPoint p{s1.x + a * u.x, s1.y + a * u.y};
      // Only where the two waves are in phase.
      if ((t + k) % 2 != 0) continue;
      for (const CoverPoint c :
           {CoverPoint{p.x + b * n.x, p.y + b * n.y}, CoverPoint{p.x - b * n.x, p.y - b * n.y}}) {
        if (c.x < 0 || c.x > w || c.y < 0 || c.y > h) continue;
        CoverKit::glow(cr, c, pal.pale, 0.5 * lambda, 0.45);
      }
    }
  }
  for (const auto& [s, colour] : {std::pair{s1, pal.main}, std::pair{s2, pal.complementary}}) {
    CoverKit::glow(cr, s, colour, 2.2 * lambda, 0.7 * e);
    disc(cr, s, std::max(0.035 * h, 3.0), pal.pale.withOpacity(e));
  }
}

}  // namespace pexaro
