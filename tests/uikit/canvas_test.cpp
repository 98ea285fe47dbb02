#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/widgets/canvas.h"

namespace pexaro {
namespace {

struct Surface {
  cairo_surface_t* s;
  cairo_t* cr;
  Surface(int w, int h)
      : s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr(cairo_create(s)) {}
  ~Surface() {
    cairo_destroy(cr);
    cairo_surface_destroy(s);
  }
  std::uint32_t at(int x, int y) {
    cairo_surface_flush(s);
    auto* row = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                 y * cairo_image_surface_get_stride(s));
    return row[x];
  }
  int alpha(int x, int y) { return static_cast<int>(at(x, y) >> 24); }
};

TEST(CanvasTest, RoundedRectLeavesCornersOpen) {
  Surface s(100, 60);
  canvas::roundedRect(s.cr, 0, 0, 100, 60, 16);
  canvas::setColour(s.cr, Color(0xFF242424));
  cairo_fill(s.cr);
  EXPECT_EQ(s.alpha(1, 1), 0);
  EXPECT_EQ(s.alpha(50, 30), 255);
  EXPECT_EQ(s.alpha(50, 1), 255);
  // Radii larger than the box shrink to half its shorter side instead of overlapping.
  Surface pill(100, 20);
  canvas::roundedRect(pill.cr, 0, 0, 100, 20, 999);
  cairo_set_source_rgb(pill.cr, 1, 1, 1);
  cairo_fill(pill.cr);
  EXPECT_EQ(pill.alpha(50, 10), 255);
  EXPECT_EQ(pill.alpha(0, 0), 0);
}

TEST(CanvasTest, ShadowIsOffsetAndBlurred) {
  Surface s(200, 200);
  const BoxShadow shadow{Color(0xFF000000), 20, 0, 10, 0};
  canvas::boxShadow(s.cr, 50, 50, 100, 100, canvas::Radii::all(0), shadow);
  // Inside the shape, shifted 10 down: fully dark.
  EXPECT_GT(s.alpha(100, 100), 250);
  // At the shifted edge the blur gives about half.
  EXPECT_NEAR(s.alpha(100, 160), 128, 30);
  // The blur reaches outside the shape and fades out.
  EXPECT_GT(s.alpha(100, 168), 0);
  EXPECT_LT(s.alpha(100, 168), s.alpha(100, 160));
  EXPECT_EQ(s.alpha(100, 195), 0);
  // The offset: less shadow above the box than below it.
  EXPECT_LT(s.alpha(100, 45), s.alpha(100, 165));
}

// A large shadow is drawn from a small blurred mask whose sides are stretched: it must match the
// whole shape blurred at once, pixel for pixel (within rounding), corners and sides alike.
TEST(CanvasTest, LargeShadowMatchesTheWholeShapeBlurred) {
  struct Case {
    double x, y, w, h;
    canvas::Radii radii;
    BoxShadow shadow;
  };
  const std::vector<Case> cases = {
      {40, 30, 420, 300, canvas::Radii::all(16), {Color(0x66000000), 24, 0, 6, 0}},
      {40.5, 30.25, 380.5, 260.75, {20, 4, 0, 12}, {Color(0xFF101010), 18, -3, 5, 2}},
      {60, 60, 300, 200, canvas::Radii::all(0), {Color(0xFF000000), 0, 0, 0, 0}},
      {60, 60, 300, 200, canvas::Radii::all(8), {Color(0xFF000000), 2, 1, 1, 4}}};
  for (const Case& c : cases) {
    Surface drawn(520, 400), reference(520, 400);
    canvas::boxShadow(drawn.cr, c.x, c.y, c.w, c.h, c.radii, c.shadow);
    // The reference: the whole shape's mask, blurred and painted once.
    const BoxShadow& s = c.shadow;
    const double sigma = s.blurRadius / 2;
    const int pad = static_cast<int>(std::ceil(sigma * 3)) + 1;
    const double sw = c.w + 2 * s.spreadRadius, sh = c.h + 2 * s.spreadRadius;
    cairo_surface_t* mask =
        cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(std::ceil(sw)) + 2 * pad,
                                   static_cast<int>(std::ceil(sh)) + 2 * pad);
    cairo_t* mc = cairo_create(mask);
    canvas::roundedRect(mc, pad, pad, sw, sh,
                        canvas::Radii{c.radii.topLeft + s.spreadRadius,
                                      c.radii.topRight + s.spreadRadius,
                                      c.radii.bottomRight + s.spreadRadius,
                                      c.radii.bottomLeft + s.spreadRadius});
    cairo_set_source_rgba(mc, 0, 0, 0, 1);
    cairo_fill(mc);
    cairo_destroy(mc);
    canvas::blurSurface(mask, sigma);
    canvas::setColour(reference.cr, s.color);
    cairo_mask_surface(reference.cr, mask, c.x + s.dx - s.spreadRadius - pad,
                       c.y + s.dy - s.spreadRadius - pad);
    cairo_surface_destroy(mask);
    int worst = 0, inked = 0;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 520; ++x) {
        worst = std::max(worst, std::abs(drawn.alpha(x, y) - reference.alpha(x, y)));
        if (reference.alpha(x, y) > 0) ++inked;
      }
    EXPECT_LE(worst, 2) << c.w << "x" << c.h;
    EXPECT_GT(inked, 1000) << c.w << "x" << c.h;
  }
}

TEST(CanvasTest, SweepGradientFollowsTheAngle) {
  Surface s(200, 200);
  cairo_pattern_t* p =
      canvas::sweepGradient(100, 100, 100, {{0, Color(0xFFFF0000)}, {1, Color(0xFF0000FF)}});
  cairo_set_source(s.cr, p);
  cairo_paint(s.cr);
  cairo_pattern_destroy(p);
  auto red = [&](int x, int y) { return static_cast<int>((s.at(x, y) >> 16) & 0xFF); };
  auto blue = [&](int x, int y) { return static_cast<int>(s.at(x, y) & 0xFF); };
  // Just past angle 0 (to the right): red; half way round (to the left): a mix; just before a
  // full turn (above the centre line on the right): blue.
  EXPECT_GT(red(190, 102), 240);
  EXPECT_NEAR(red(10, 100), 128, 20);
  EXPECT_NEAR(blue(10, 100), 128, 20);
  EXPECT_GT(blue(190, 97), 230);
  // A quarter turn clockwise is straight below the centre.
  EXPECT_NEAR(blue(100, 190), 64, 20);
}

}  // namespace
}  // namespace pexaro
