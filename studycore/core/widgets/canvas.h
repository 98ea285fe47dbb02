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

// A path's flattened contours, measured by arc length (curves become lines at the context's
// tolerance). Each `move_to` starts a contour; a `close_path` adds the segment back to its start.
class PathMeasure {
 public:
  // Measures cr's current path in user space; the path itself is left in place.
  explicit PathMeasure(cairo_t* cr);
  double length() const { return total_; }
  // Appends the stretch from `from` to `to` (clamped to 0..length) to cr's current path as lines,
  // a contour boundary starting a new sub-path; nothing when the stretch is empty.
  void appendSegment(cairo_t* cr, double from, double to) const;
  // The point at `distance` along the path (clamped); (0, 0) for an empty path.
  void pointAt(double distance, double& x, double& y) const;

 private:
  struct Point {
    double x, y;
    double at;  // arc length from the path's start to this point
  };
  std::vector<std::vector<Point>> contours_;
  double total_ = 0;
};

// Whether (x, y) lies inside cr's current path under the non-zero winding rule, in user space,
// every contour taken as closed (as a fill sees it). The path is left in place.
bool pathContains(cairo_t* cr, double x, double y);

// A flat picture scaled by `scale` about its centre, then turned by `angle` radians about its
// vertical centre line and seen with the perspective entry `perspective` of a 4 x 4 transform
// (the column x from the centre lies at depth factor w = 1 - perspective * sin(angle) * scale * x).
// Positions are in the picture's units, measured from its centre.
struct TurnedView {
  double angle = 0, perspective = 0, scale = 1;
  // Where the picture's column x shows, and which column shows at X.
  double screenX(double x) const;
  double pictureX(double screenX) const;
  // How much taller than its scaled height the column at x shows (1 / w).
  double depthScale(double x) const;
};

// Cairo maps only affinely, so the turn is drawn as narrow vertical strips, `stripPx` device
// pixels wide on the device grid, each an affine stretch of the columns it shows, its height
// scaled for the depth of its middle column. `picture` holds a pictureW x pictureH picture at
// `pixelsPerUnit`; it is drawn centred at (cx, cy) of cr's user space, `unit` user units to a
// picture unit, at `alpha`. cr's matrix must not rotate. Returns the strips drawn.
int paintTurned(cairo_t* cr, cairo_surface_t* picture, double pixelsPerUnit, double pictureW,
                double pictureH, double cx, double cy, double unit, const TurnedView& view,
                double alpha = 1, int stripPx = 2);

// A deterministic generator from an integer seed (splitmix64), the same on every machine and run:
// pictures that scatter things with it never change. Its draws are fixed for good.
class SeededRandom {
 public:
  explicit SeededRandom(unsigned seed);
  // Uniform in [0, 1), with 53 bits.
  double nextDouble();
  // An integer in [0, bound); 0 for a bound of 0.
  unsigned nextInt(unsigned bound);

 private:
  unsigned long long state_;
  unsigned next32();
};

}  // namespace pexaro::canvas
