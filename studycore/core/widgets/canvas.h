#pragma once

#include <functional>
#include <vector>

#include <cairo.h>

#include "core/theme/app_theme.h"
#include "core/theme/color.h"

namespace pexaro::canvas {

struct Radii {
  double topLeft = 0, topRight = 0, bottomRight = 0, bottomLeft = 0;
  static Radii all(double r) { return {r, r, r, r}; }
};

void setColour(cairo_t* cr, Color colour);
// Adds a rounded-rectangle path (radii shrink to fit the box).
void roundedRect(cairo_t* cr, double x, double y, double w, double h, Radii radii);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
// Fills a w × h rounded box and strokes its 1 px border on the pixel grid (inset by half a pixel).
void borderedRect(cairo_t* cr, double w, double h, double radius, Color fill, Color border);

// Paints a blurred shadow of a rounded rectangle, as the theme's box shadows are defined: the shape
// is offset, grown by the spread and blurred by a Gaussian of sigma = blurRadius / 2.
void boxShadow(cairo_t* cr, double x, double y, double w, double h, Radii radii,
               const BoxShadow& shadow);
void boxShadows(cairo_t* cr, double x, double y, double w, double h, Radii radii,
                const std::vector<BoxShadow>& shadows);

// Blurs an A8/ARGB32 image surface in place (three box passes approximate a Gaussian).
void blurSurface(cairo_surface_t* surface, double sigma);

// A sweep (conic) gradient around (cx, cy), which Cairo lacks: built as a mesh of thin wedges.
// Stops are (position 0..1, colour); angles in radians, clockwise from the positive x axis.
struct GradientStop {
  double position;
  Color colour;
};
cairo_pattern_t* sweepGradient(double cx, double cy, double radius,
                               const std::vector<GradientStop>& stops, double startAngle = 0,
                               double endAngle = 6.283185307179586);

}  // namespace pexaro::canvas
