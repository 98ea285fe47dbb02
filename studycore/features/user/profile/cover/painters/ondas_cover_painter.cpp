/*
 * Paints rings spreading from two fixed sources, with a pale glow at the crossings where the two
 * waves are in phase. The eased progress sets how far the front reaches, and the number of rings
 * follows from that. Rings go through cached images when the target lines up with whole pixels,
 * and straight onto the context otherwise. The crossings and the two sources are then painted over
 * them afresh.
 */
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/widgets/paint_cache.h"
#include "features/user/profile/cover/painters/cover_painters.h"

namespace pexaro {

namespace {

struct Wave {
  CoverPoint source;
  Color colour;
};

// Rings `from`..`to` (1-based, the first one wavelength out) of one source's wave.
void drawRings(cairo_t* cr, const Wave& wave, const CoverPalette& pal, double h, double lambda,
               double rmax, int from, int to) {
  using namespace cover_draw;
  const double crisp = std::max(0.008 * h, 0.8);
  for (int i = from; i <= to; ++i) {
    const double r = i * lambda, l = 1 - r / rmax;
    ring(cr, wave.source, r, 0.42 * lambda,
         wave.colour.withOpacity(std::clamp(0.1 + 0.22 * l, 0.0, 1.0)));
    ring(cr, wave.source, r - 0.18 * lambda, crisp, pal.pale.withOpacity(0.3 * l));
  }
}

// The rings already drawn during one intro, one image per source: rings only appear, so a frame
// adds the rings the wave front has reached since the last one and blits the rest.
class GrownRings {
 public:
  ~GrownRings() { reset(); }
  void paint(cairo_t* cr, const std::string& look, int w, int h, const Wave (&waves)[2],
             const CoverPalette& pal, double lambda, double rmax, int count) {
    const int scale = paintcache::deviceScaleOf(cr);
    // Palette, wavelength and rmax are not in the key: the caller derives the last two from w and
    // h, and `look` has to stand for the colours.
    const std::string key =
        look + "|" + std::to_string(w) + "x" + std::to_string(h) + "@" + std::to_string(scale);
    // A lower count means an intro has started over. Rings cannot be taken out of an image, so
    // both images are dropped.
    if (key != key_ || count < drawn_) reset();
    if (!layers_[0]) {
      key_ = key;
      for (cairo_surface_t*& layer : layers_) {
        layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w * scale, h * scale);
        cairo_surface_set_device_scale(layer, scale, scale);
      }
    }
    for (int k = 0; k < 2; ++k) {
      if (count > drawn_) {
        cairo_t* c = cairo_create(layers_[k]);
        // With 3 rings drawn and a count of 5 this adds rings 4 and 5; drawing a translucent ring
        // twice would make it denser.
        drawRings(c, waves[k], pal, h, lambda, rmax, drawn_ + 1, count);
        cairo_destroy(c);
        cairo_surface_flush(layers_[k]);
      }
      cairo_save(cr);
      cairo_set_source_surface(cr, layers_[k], 0, 0);
      cairo_new_path(cr);
      cairo_rectangle(cr, 0, 0, w, h);
      cairo_fill(cr);
      cairo_restore(cr);
    }
    // Updated after the loop, since the second layer needs the old value to get the same new rings
    // as the first.
    drawn_ = std::max(drawn_, count);
  }

 private:
  void reset() {
    for (cairo_surface_t*& layer : layers_) {
      if (layer) cairo_surface_destroy(layer);
      layer = nullptr;
    }
    drawn_ = 0;
    key_.clear();
  }
  std::string key_;
  cairo_surface_t* layers_[2] = {nullptr, nullptr};
  int drawn_ = 0;
};

}  // namespace

void OndasCoverPainter::paint(cairo_t* cr, double w, double h) const {
  using namespace cover_draw;
  const CoverPalette& pal = input.palette;
  const double e = CoverKit::ease(input.progress);
  const CoverPoint s1{0.62 * w, 0.30 * h}, s2{0.86 * w, 0.72 * h};
  const double lambda = std::max(0.16 * h, 12.0), rmax = 0.9 * std::max(w, h), reach = rmax * e;
  const Wave waves[2] = {{s1, pal.main}, {s2, pal.complementary}};
  // At 400 by 100, lambda is 16 and rmax 360; with e = 0.5 the reach is 180, which gives 11 rings
  // (11 * 16 = 176).
  int count = 0;
  while ((count + 1) * lambda < reach) ++count;
  const int iw = static_cast<int>(std::ceil(w)), ih = static_cast<int>(std::ceil(h));
  // An image blitted at a fractional offset would be resampled and blur the rings.
  if (count > 0 && wholePixelOffset(cr) && iw == w && ih == h) {
    // One intro plays at a time (the hero's or the editor preview's).
    static GrownRings grown;
    grown.paint(cr, input.accent.hexRgb(), iw, ih, waves, pal, lambda, rmax, count);
  } else {
    for (const Wave& wave : waves) drawRings(cr, wave, pal, h, lambda, rmax, 1, count);
  }
  const double d = std::hypot(s2.x - s1.x, s2.y - s1.y);
  const CoverPoint u{(s2.x - s1.x) / d, (s2.y - s1.y) / d}, n{-u.y, u.x};
  for (int t = 1; t * lambda < reach; ++t) {
    for (int k = 1; k * lambda < reach; ++k) {
      const double r1 = t * lambda, r2 = k * lambda;
      if (r1 + r2 < d || std::fabs(r1 - r2) > d) continue;
      // `a` runs along the line between the sources to the midpoint of the two crossings, `b`
      // sideways from there: r1 = 3, r2 = 4 and d = 5 give a = 1.8 and b = 2.4.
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
