#pragma once
// The drawing primitives every cover shares: intro easing and staging, glows, a seeded star
// field, a lit sphere, the backdrop under every cover and the finish over it. Sizes are pixels the
// painters compute from the canvas, so one cover scales from a thumbnail strip to the hero.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/theme/color.h"
#include "features/user/profile/cover/cover_palette.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_pattern cairo_pattern_t;

namespace pexaro {

struct CoverPoint {
  double x = 0, y = 0;
};

struct CoverKit {
  // Ease-out cubic of t clamped to 0..1.
  static double ease(double t);
  // The local progress of an element that starts at `start` and completes `span` later.
  static double stage(double t, double start, double span);

  static void glow(cairo_t* cr, CoverPoint centre, Color colour, double radius, double alpha);
  // Returns how many stars it placed (each takes four draws whatever the alpha).
  static int stars(cairo_t* cr, double w, double h, Color colour, unsigned seed, double alpha,
                   double density = 1.4, int maxCount = 180);
  static void sphere(cairo_t* cr, CoverPoint centre, Color lit, Color dark, double radius,
                     double alpha, std::optional<Color> rim = std::nullopt);
  static void backdrop(cairo_t* cr, double w, double h, const CoverPalette& palette);
  static void finish(cairo_t* cr, double w, double h, std::optional<double> avatarX = {});
};

// Small drawing steps the painters repeat.
namespace cover_draw {

struct Stop {
  double at;
  Color colour;
};
cairo_pattern_t* linear(double x0, double y0, double x1, double y1, const std::vector<Stop>& stops);
cairo_pattern_t* radial(double cx, double cy, double radius, const std::vector<Stop>& stops);
// Fills or strokes the current path with a pattern and destroys it.
void fillWith(cairo_t* cr, cairo_pattern_t* pattern);
void strokeWith(cairo_t* cr, cairo_pattern_t* pattern);

void disc(cairo_t* cr, CoverPoint c, double radius, Color colour);
void ring(cairo_t* cr, CoverPoint c, double radius, double width, Color colour);
void line(cairo_t* cr, CoverPoint a, CoverPoint b, double width, Color colour,
          bool roundCaps = false);
// An ellipse centred on c, w wide and h tall, as a new sub-path.
void oval(cairo_t* cr, CoverPoint c, double w, double h);
// The open arc of that ellipse from `start` sweeping `sweep` (negative runs counter-clockwise),
// continuing the current path.
void ovalArc(cairo_t* cr, CoverPoint c, double w, double h, double start, double sweep);
// Whether the context maps user space onto whole device pixels unscaled (a kept image blits
// there without resampling).
bool wholePixelOffset(cairo_t* cr);
// A still picture of (0, 0, w, h) kept as an image: `draw` paints it onto a clear image once per
// key, size and device scale, and every call blits it at `alpha`. A few recent ones are kept.
void keptLayer(cairo_t* cr, const std::string& key, int w, int h, double alpha,
               const std::function<void(cairo_t*)>& draw);
// Strokes the current path with the context's line settings, blurred by a Gaussian of sigma
// (in user units), in `colour`; the path is consumed.
void blurredStroke(cairo_t* cr, double sigma, Color colour);

}  // namespace cover_draw

}  // namespace pexaro
