#include "features/screens/timer/widgets/timer_ring_paint.h"

#include <cairo.h>

#include <algorithm>

#include "core/theme/palette.h"
#include "core/widgets/canvas.h"

namespace pexaro {

namespace timer_ring_detail {

// A stroked circle of width `width` around the ring's radius, in an image the size of the ring,
// blurred with sigma 10: the soft glows.
// The blurred images reach this far beyond the ring's square (three sigmas), so the blur fades
// out instead of ending at the square's edge.
constexpr double kGlowMargin = 30;

cairo_surface_t* blurredRing(double size, double radius, double width, Color colour,
                             double startAngle, double sweep) {
  int px = static_cast<int>(std::ceil(size + 2 * kGlowMargin));
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, px, px);
  cairo_t* cr = cairo_create(s);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  canvas::setColour(cr, colour);
  cairo_arc(cr, size / 2 + kGlowMargin, size / 2 + kGlowMargin, radius, startAngle,
            startAngle + sweep);
  cairo_stroke(cr);
  cairo_destroy(cr);
  canvas::blurSurface(s, 10);
  return s;
}

// The arc from `start` over `sweep`, made of pieces on a fixed grid of angles: Cairo's curves
// for an arc depend on its length, so one long arc would shift every pixel of its edges a little
// whenever it grows. In pieces, all but the last stay the same from frame to frame, and a frame
// only needs to paint again around the arc's end.
constexpr double kArcPiece = 0.04;  // radians, about 10 px on the largest dial

void arcInPieces(cairo_t* cr, double cx, double cy, double radius, double start, double sweep) {
  double from = 0;
  while (from < sweep) {
    const double to = std::min(sweep, from + kArcPiece);
    cairo_arc(cr, cx, cy, radius, start + from, start + to);
    from = to;
  }
}

}  // namespace timer_ring_detail

using namespace timer_ring_detail;

void RingCache::reset() {
  if (trackGlow) cairo_surface_destroy(trackGlow);
  if (ambientGlow) cairo_surface_destroy(ambientGlow);
  if (gradient) cairo_pattern_destroy(gradient);
  if (layers) cairo_pattern_destroy(layers);
  layers = nullptr;
  trackGlow = ambientGlow = nullptr;
  gradient = nullptr;
}

void paintRing(cairo_t* cr, const RingPaint& p, RingCache& cache) {
  const double size = p.size;
  const double stroke = timer_ui::ringStroke(size);
  const double radius = timer_ui::ringRadius(size);
  const double cx = size / 2, cy = size / 2;
  if (cache.size != size) {
    cache.reset();
    cache.size = size;
  }
  // Track and its glow.
  if (p.trackGlow) {
    if (!cache.trackGlow || cache.trackKey != p.colour.argb() || cache.trackUrgency != p.urgency) {
      if (cache.trackGlow) cairo_surface_destroy(cache.trackGlow);
      cache.trackGlow = blurredRing(size, radius, 2.2 * stroke,
                                    p.colour.withOpacity(0.09 + 0.12 * p.urgency), 0, 2 * M_PI);
      // The track over its glow, in the same image: one composite a frame.
      cairo_t* ic = cairo_create(cache.trackGlow);
      cairo_set_line_width(ic, stroke);
      canvas::setColour(ic, palette::kRaisedSurface);
      cairo_arc(ic, cx + kGlowMargin, cy + kGlowMargin, radius, 0, 2 * M_PI);
      cairo_stroke(ic);
      cairo_destroy(ic);
      cache.trackKey = p.colour.argb();
      cache.trackUrgency = p.urgency;
    }
    // Only the band the blur reaches (three sigmas beyond the glow's stroke) is composited.
    const double reach = 1.1 * stroke + 30;
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, radius + reach, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, std::max(0.0, radius - reach), 0, 2 * M_PI);
    cairo_set_source_surface(cr, cache.trackGlow, -kGlowMargin, -kGlowMargin);
    cairo_fill(cr);
    cairo_restore(cr);
  } else {
    cairo_set_line_width(cr, stroke);
    canvas::setColour(cr, palette::kRaisedSurface);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_stroke(cr);
  }

  const Color arc = p.paused ? p.colour.withOpacity(0.45) : p.colour;
  const double sweep = p.ambient ? M_PI / 2 : std::clamp(p.value, 0.0, 1.0) * 2 * M_PI;
  if (sweep <= 0) return;
  const double start = -M_PI / 2;
  cairo_save(cr);
  if (p.ambient) {
    // The quarter arc turns around the centre.
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, p.angle * 2 * M_PI);
    cairo_translate(cr, -cx, -cy);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  if (!p.paused) {
    if (p.ambient) {
      uint32_t key = arc.argb();
      if (!cache.ambientGlow || cache.ambientKey != key || cache.ambientUrgency != p.urgency) {
        if (cache.ambientGlow) cairo_surface_destroy(cache.ambientGlow);
        cache.ambientGlow = blurredRing(size, radius, (1.9 + p.urgency) * stroke,
                                        arc.withOpacity(0.25 + 0.25 * p.urgency), start, sweep);
        cache.ambientKey = key;
        cache.ambientUrgency = p.urgency;
      }
      cairo_set_source_surface(cr, cache.ambientGlow, -kGlowMargin, -kGlowMargin);
      cairo_paint(cr);
    } else {
      // The three layers, widest first, composited once around the whole circle; each frame
      // strokes the arc with them as its source.
      if (!cache.layers || cache.layersKey != arc.argb() || cache.layersUrgency != p.urgency) {
        if (cache.layers) cairo_pattern_destroy(cache.layers);
        static constexpr double kWidths[3] = {2.8, 2.1, 1.5};
        static constexpr double kBase[3] = {0.035, 0.07, 0.12};
        int px = static_cast<int>(std::ceil(size));
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, px, px);
        cairo_t* ic = cairo_create(image);
        for (int i = 0; i < 3; ++i) {
          cairo_set_line_width(ic, kWidths[i] * stroke);
          canvas::setColour(ic,
                            arc.withOpacity(std::clamp(kBase[i] * (1 + 2 * p.urgency), 0.0, 1.0)));
          cairo_new_path(ic);
          cairo_arc(ic, cx, cy, radius, 0, 2 * M_PI);
          cairo_stroke(ic);
        }
        cairo_destroy(ic);
        cache.layers = cairo_pattern_create_for_surface(image);
        cairo_surface_destroy(image);
        cache.layersKey = arc.argb();
        cache.layersUrgency = p.urgency;
      }
      cairo_set_source(cr, cache.layers);
      cairo_set_line_width(cr, 2.8 * stroke);
      cairo_new_path(cr);
      arcInPieces(cr, cx, cy, radius, start, sweep);
      cairo_stroke(cr);
    }
  }
  // Main arc: a sweep gradient from 45 % at 12 o'clock to the full colour after a turn.
  uint32_t gkey = arc.argb() ^ (p.paused ? 0x1u : 0u);
  if (!cache.gradient || cache.gradientKey != gkey) {
    if (cache.gradient) cairo_pattern_destroy(cache.gradient);
    Color from = p.colour.withOpacity(0.45);
    Color to = p.paused ? from : p.colour;
    // The mesh is slow to fill: it is painted once into an image that the arc then strokes.
    cairo_pattern_t* mesh = canvas::sweepGradient(cx, cy, radius + stroke, {{0, from}, {1, to}},
                                                  start, start + 2 * M_PI);
    int px = static_cast<int>(std::ceil(size));
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, px, px);
    cairo_t* ic = cairo_create(image);
    cairo_set_source(ic, mesh);
    cairo_set_line_width(ic, stroke * 1.5);
    cairo_arc(ic, cx, cy, radius, 0, 2 * M_PI);
    cairo_stroke(ic);
    cairo_destroy(ic);
    cairo_pattern_destroy(mesh);
    cache.gradient = cairo_pattern_create_for_surface(image);
    cairo_surface_destroy(image);
    cache.gradientKey = gkey;
  }
  cairo_set_source(cr, cache.gradient);
  cairo_set_line_width(cr, stroke);
  cairo_new_path(cr);
  arcInPieces(cr, cx, cy, radius, start, sweep);
  cairo_stroke(cr);
  // Head dot.
  if (!p.ambient && p.value > 0.005 && !p.paused) {
    double a = sweep - M_PI / 2;
    canvas::setColour(cr, palette::kWhite.withOpacity(0.85));
    cairo_new_path(cr);
    cairo_arc(cr, cx + radius * std::cos(a), cy + radius * std::sin(a), 0.62 * stroke, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

}  // namespace pexaro
