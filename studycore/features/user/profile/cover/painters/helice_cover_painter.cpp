/*
 * Paints a double helix over a haze of glows, growing from left to right. Depth comes from
 * painting order: the far parts of both strands, then the rungs, then the near parts. All of them
 * use the same strand function, so rung ends meet the strands, and extent stops each loop at the
 * intro's front.
 */
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/widgets/canvas.h"
#include "features/user/profile/cover/painters/cover_painters.h"

namespace pexaro {

void HeliceCoverPainter::paint(cairo_t* cr, double w, double h) const {
  using namespace cover_draw;
  const CoverPalette& pal = input.palette;
  const double e = CoverKit::ease(input.progress);
  canvas::SeededRandom rng(13);
  for (int i = 0; i < 14; ++i) {
    const double u1 = rng.nextDouble(), u2 = rng.nextDouble(), u3 = rng.nextDouble();
    CoverKit::glow(cr, {u1 * w, u2 * h}, i % 2 == 0 ? pal.complementary : pal.light,
                   (0.05 + 0.18 * u3) * h, 0.28 * e);
  }
  const double amp = 0.3 * h, wave = std::max(1.5 * h, 120.0), extent = e * (w + 20);
  // The axis climbs to the right, from 0.61 h at x = 0 to 0.43 h at x = w.
  auto centerY = [&](double x) { return 0.52 * h - (x / w - 0.5) * 0.18 * h; };
  auto strand = [&](double x, double phi) -> CoverPoint {
    return {x, centerY(x) + amp * std::sin(2 * std::numbers::pi * x / wave + phi)};
  };
  auto strands = [&](bool front) {
    for (double phi : {std::numbers::pi, 0.0}) {
      for (int j = 0; j < 160; ++j) {
        const double x0 = j / 160.0 * (w + 20) - 10;
        if (x0 > extent) break;
        const double x1 = (j + 1) / 160.0 * (w + 20) - 10;
        // Cosine is the depth that belongs to the sine height, taken at the piece's middle. Its
        // sign puts each piece in exactly one of the two passes, and nearer pieces are wider and
        // paler.
        const double d = std::cos(2 * std::numbers::pi * ((x0 + x1) / 2) / wave + phi);
        if ((d >= 0) != front) continue;
        const double depth = (d + 1) / 2;
        line(cr, strand(x0, phi), strand(x1, phi), std::max(h * (0.02 + 0.035 * depth), 1.2),
             Color::lerp(pal.mid, pal.pale, 0.25 + 0.75 * depth).withOpacity(0.55 + 0.45 * depth),
             true);
      }
    }
  };
  strands(false);
  const double rung = std::max(0.022 * h, 1.6);
  int c = 0;
  // Ten rungs per wave, the first half a step in.
  for (double x = wave / 20; x < extent; x += wave / 10, ++c) {
    const CoverPoint a = strand(x, 0), b = strand(x, std::numbers::pi), mid{x, (a.y + b.y) / 2};
    const bool even = c % 2 == 0;
    line(cr, a, mid, rung, (even ? pal.main : pal.complementary).withOpacity(0.75), true);
    line(cr, mid, b, rung, (even ? pal.complementary : pal.light).withOpacity(0.75), true);
  }
  strands(true);
  // Every half wave the sines are zero, so these glows sit where the strands cross.
  for (double x = wave / 2; x < extent; x += wave / 2)
    CoverKit::glow(cr, {x, centerY(x)}, pal.light, 0.22 * h, 0.35);
}

}  // namespace pexaro
