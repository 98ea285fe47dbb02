/*
 * Paints a nebula, a field of stars and two constellations that trace themselves. The eased
 * progress e fades the nebula in, goes to the star field and moves a pen along each figure. Figure
 * points are fractions of the cover, so the shapes stretch with w and h.
 */
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/widgets/canvas.h"
#include "features/user/profile/cover/painters/cover_painters.h"

namespace pexaro {

void ConstelacaoCoverPainter::paint(cairo_t* cr, double w, double h) const {
  using namespace cover_draw;
  const CoverPalette& pal = input.palette;
  const double e = CoverKit::ease(input.progress);
  // The nebula keeps its place and only fades in: painted once per look and size, blitted at the
  // intro's alpha.
  auto nebula = [&](cairo_t* c, double fade) {
    canvas::SeededRandom rng(21);
    for (int i = 0; i < 7; ++i) {
      const double u1 = rng.nextDouble(), u2 = rng.nextDouble(), u3 = rng.nextDouble(),
                   u4 = rng.nextDouble();
      CoverKit::glow(c, {(0.35 + 0.65 * u1) * w, (0.1 + 0.8 * u2) * h},
                     i % 2 == 0 ? pal.main : pal.complementary, (0.45 + 0.6 * u3) * h,
                     (0.22 + 0.18 * u4) * fade);
    }
    cairo_save(c);
    cairo_translate(c, 0.6 * w, 0.5 * h);
    cairo_rotate(c, -0.35);
    cairo_new_path(c);
    oval(c, {0, 0}, 1.2 * w, 0.55 * h);
    fillWith(c, radial(0, 0, 0.5 * std::min(1.2 * w, 0.55 * h),
                       {{0, pal.pale.withOpacity(0.14 * fade)}, {1, pal.light.withOpacity(0)}}));
    cairo_restore(c);
  };
  // A kept image serves only whole-pixel covers: a width of 300.5 rounds up to 301, differs from w
  // and takes the direct path.
  const int iw = static_cast<int>(std::ceil(w)), ih = static_cast<int>(std::ceil(h));
  if (wholePixelOffset(cr) && iw == w && ih == h)
    keptLayer(cr, "nebula|" + input.accent.hexRgb(), iw, ih, e, [&](cairo_t* c) { nebula(c, 1); });
  else
    nebula(cr, e);
  CoverKit::stars(cr, w, h, pal.pale, 5, e, 2.4, 260);
  // The first figure returns to {0.6, 0.48} so that its branches fit in one unbroken stroke; the
  // second closes by repeating its first point.
  const std::vector<std::vector<CoverPoint>> figures = {
      {{0.56, 0.18}, {0.6, 0.48}, {0.63, 0.82}, {0.6, 0.48}, {0.5, 0.44}, {0.6, 0.48}, {0.7, 0.54}},
      {{0.76, 0.3}, {0.83, 0.22}, {0.9, 0.3}, {0.88, 0.52}, {0.8, 0.56}, {0.76, 0.3}}};
  for (size_t i = 0; i < figures.size(); ++i) {
    std::vector<CoverPoint> pts;
    for (const CoverPoint& f : figures[i]) pts.push_back({f.x * w, f.y * h});
    const int n = static_cast<int>(pts.size());
    // Figure 0 runs over e 0 to 0.8, figure 1 over 0.2 to 1. t counts segments: at e = 0.4 the
    // first has q = 0.5 and t = 3, half of its six.
    const double q = std::clamp((e - 0.2 * i) / 0.8, 0.0, 1.0), t = q * (n - 1);
    for (int j = 0; j + 1 < n; ++j) {
      const double u = std::clamp(t - j, 0.0, 1.0);
      if (u <= 0) break;
      const CoverPoint a = pts[j], b = pts[j + 1];
      line(cr, a, {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u}, std::max(0.008 * h, 1.0),
           pal.light.withOpacity(0.55), true);
    }
    for (int k = 0; k < n; ++k) {
      // The 0.01 absorbs rounding in t. Star 0 passes even at t = 0, so it shows before its figure
      // starts.
      if (k > t + 0.01) break;
      const bool bright = k == 0 || k == 2;
      const double v = std::max((bright ? 0.028 : 0.018) * h, 1.8);
      const CoverPoint p = pts[k];
      CoverKit::glow(cr, p, pal.light, 7 * v, 0.5);
      disc(cr, p, v, pal.pale);
      if (bright) {
        line(cr, {p.x - 4 * v, p.y}, {p.x + 4 * v, p.y}, 1.0, pal.pale.withOpacity(0.6));
        line(cr, {p.x, p.y - 4 * v}, {p.x, p.y + 4 * v}, 1.0, pal.pale.withOpacity(0.6));
      }
    }
  }
}

}  // namespace pexaro
