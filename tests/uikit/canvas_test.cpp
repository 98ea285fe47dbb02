#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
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

// A large shadow is drawn from a small blurred mask whose sides are stretched, a round one (a disc,
// a pill) from its whole mask kept between draws: either must match the whole shape blurred at
// once, pixel for pixel (within rounding), corners and sides alike, also when a kept mask serves
// the same shape at another place.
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
      {60, 60, 300, 200, canvas::Radii::all(8), {Color(0xFF000000), 2, 1, 1, 4}},
      {40, 30, 184, 184, canvas::Radii::all(92), {Color(0x598B45A3), 28, 0, 0, -4}},
      {120.5, 90.25, 184, 184, canvas::Radii::all(92), {Color(0x598B45A3), 28, 0, 0, -4}},
      {120, 90, 184, 184, canvas::Radii::all(92), {Color(0x598B45A3), 20, 0, 0, -4}},
      {100, 150, 200, 40, canvas::Radii::all(20), {Color(0x7326C6DA), 10, 0, 0, 0}}};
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
    canvas::roundedRect(
        mc, pad, pad, sw, sh,
        canvas::Radii{c.radii.topLeft + s.spreadRadius, c.radii.topRight + s.spreadRadius,
                      c.radii.bottomRight + s.spreadRadius, c.radii.bottomLeft + s.spreadRadius});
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

// Blurred masks are kept between draws (a toast's shadow on every frame of its slide): a shape
// drawn again, after others that share its mask's size and after enough to evict it, paints the
// same pixels, and shapes that differ only in a radius or a fraction never share a mask.
TEST(CanvasTest, KeptShadowMasksRepaintTheirOwnShape) {
  auto paint = [](double x, double w, double h, double radius) {
    Surface s(640, 200);
    canvas::boxShadow(s.cr, x, 40, w, h, canvas::Radii::all(radius),
                      BoxShadow{Color(0x40000000), 16, 0, 6, 0});
    cairo_surface_flush(s.s);
    const auto* data = cairo_image_surface_get_data(s.s);
    return std::vector<unsigned char>(data, data + cairo_image_surface_get_stride(s.s) * 200);
  };
  const auto toast = paint(40, 420, 66, 12);
  const auto rounder = paint(40, 420, 66, 30);
  const auto shifted = paint(40.5, 420, 66, 12);
  EXPECT_NE(toast, rounder);
  EXPECT_NE(toast, shifted);
  EXPECT_EQ(paint(40, 420, 66, 12), toast);
  // Enough other shapes to push the first ones out of the cache.
  for (int w = 100; w < 500; w += 2) paint(20, w, 60 + w % 7, 10);
  EXPECT_EQ(paint(40, 420, 66, 12), toast);
  EXPECT_EQ(paint(40, 420, 66, 30), rounder);
  EXPECT_EQ(paint(40.5, 420, 66, 12), shifted);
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

// Pictures scattered with the generator must not change between runs or releases: its first draws
// are pinned.
TEST(CanvasTest, SeededRandomDrawsAreFixed) {
  struct Case {
    unsigned seed;
    double first, second, third;
  };
  const std::vector<Case> cases = {
      {0, 0.7534396132129593, 0.7013033392148821, 0.01762801324134944},
      {11, 0.0022685212973369007, 0.38669467500654797, 0.07935095544621329},
      {29, 0.6962103010030187, 0.4949401705542773, 0.12070007227639779}};
  for (const Case& c : cases) {
    canvas::SeededRandom r(c.seed);
    EXPECT_EQ(r.nextDouble(), c.first) << c.seed;
    EXPECT_EQ(r.nextDouble(), c.second) << c.seed;
    EXPECT_EQ(r.nextDouble(), c.third) << c.seed;
  }
  canvas::SeededRandom ints(41);
  for (unsigned expected : {1u, 3u, 3u, 2u, 0u, 3u}) EXPECT_EQ(ints.nextInt(5), expected);
  EXPECT_EQ(ints.nextInt(0), 0u);
  canvas::SeededRandom range(7);
  for (int i = 0; i < 2000; ++i) {
    const double u = range.nextDouble();
    ASSERT_GE(u, 0);
    ASSERT_LT(u, 1);
  }
}

TEST(CanvasTest, PathMeasureLengthsAndStretches) {
  Surface s(10, 10);
  struct Case {
    const char* name;
    void (*build)(cairo_t*);
    double length;
  };
  const std::vector<Case> cases = {
      {"open polyline",
       [](cairo_t* cr) {
         cairo_move_to(cr, 0, 0);
         cairo_line_to(cr, 30, 0);
         cairo_line_to(cr, 30, 40);
       },
       70},
      {"closed square", [](cairo_t* cr) { cairo_rectangle(cr, 10, 10, 20, 20); }, 80},
      {"two contours",
       [](cairo_t* cr) {
         cairo_move_to(cr, 0, 0);
         cairo_line_to(cr, 10, 0);
         cairo_move_to(cr, 100, 100);
         cairo_line_to(cr, 100, 120);
       },
       30},
      {"circle",
       [](cairo_t* cr) {
         cairo_new_sub_path(cr);
         cairo_arc(cr, 50, 50, 40, 0, 2 * M_PI);
       },
       2 * M_PI * 40},
      {"empty", [](cairo_t*) {}, 0},
      {"a lone move", [](cairo_t* cr) { cairo_move_to(cr, 5, 5); }, 0}};
  for (const Case& c : cases) {
    cairo_new_path(s.cr);
    c.build(s.cr);
    const canvas::PathMeasure m(s.cr);
    EXPECT_NEAR(m.length(), c.length, c.length * 0.002) << c.name;
    // Measuring leaves the path for the caller to draw.
    EXPECT_EQ(cairo_has_current_point(s.cr), c.length > 0 || std::string(c.name) == "a lone move")
        << c.name;
  }

  // A stretch across a corner keeps the corner and starts and ends where asked.
  cairo_new_path(s.cr);
  cases[0].build(s.cr);
  const canvas::PathMeasure bend(s.cr);
  double x, y;
  bend.pointAt(20, x, y);
  EXPECT_NEAR(x, 20, 1e-9);
  EXPECT_NEAR(y, 0, 1e-9);
  bend.pointAt(45, x, y);
  EXPECT_NEAR(x, 30, 1e-9);
  EXPECT_NEAR(y, 15, 1e-9);
  bend.pointAt(500, x, y);  // clamped to the end
  EXPECT_NEAR(y, 40, 1e-9);
  cairo_new_path(s.cr);
  bend.appendSegment(s.cr, 20, 45);
  EXPECT_NEAR(canvas::PathMeasure(s.cr).length(), 25, 1e-9);
  cairo_path_t* part = cairo_copy_path(s.cr);
  ASSERT_EQ(part->num_data, 6);  // move, corner, end
  EXPECT_EQ(part->data[0].header.type, CAIRO_PATH_MOVE_TO);
  EXPECT_NEAR(part->data[1].point.x, 20, 1e-9);
  EXPECT_NEAR(part->data[3].point.x, 30, 1e-9);
  EXPECT_NEAR(part->data[3].point.y, 0, 1e-9);
  EXPECT_NEAR(part->data[5].point.y, 15, 1e-9);
  cairo_path_destroy(part);

  // Empty or reversed stretches add nothing; a stretch over a contour gap starts a new sub-path
  // instead of drawing a line across the gap.
  cairo_new_path(s.cr);
  bend.appendSegment(s.cr, 30, 30);
  bend.appendSegment(s.cr, 40, 10);
  EXPECT_FALSE(cairo_has_current_point(s.cr));
  cairo_new_path(s.cr);
  cases[2].build(s.cr);
  const canvas::PathMeasure two(s.cr);
  cairo_new_path(s.cr);
  two.appendSegment(s.cr, 5, 20);
  EXPECT_NEAR(canvas::PathMeasure(s.cr).length(), 15, 1e-9);
  cairo_new_path(s.cr);
}

TEST(CanvasTest, PathContainsUsesNonZeroWindingOverClosedContours) {
  Surface s(10, 10);
  struct Case {
    double x, y;
    bool inside;
  };
  // Two overlapping rectangles and a triangle left open (a fill closes it).
  cairo_new_path(s.cr);
  cairo_rectangle(s.cr, 0, 0, 40, 40);
  cairo_rectangle(s.cr, 20, 20, 40, 40);
  cairo_move_to(s.cr, 100, 0);
  cairo_line_to(s.cr, 140, 0);
  cairo_line_to(s.cr, 100, 40);
  const std::vector<Case> cases = {{10, 10, true},   {30, 30, true},  {50, 50, true},
                                   {50, 10, false},  {10, 50, false}, {110, 10, true},
                                   {135, 30, false}, {-1, 10, false}, {70, 70, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(canvas::pathContains(s.cr, c.x, c.y), c.inside) << c.x << "," << c.y;
    EXPECT_EQ(canvas::pathContains(s.cr, c.x, c.y),
              static_cast<bool>(cairo_in_fill(s.cr, c.x, c.y)))
        << c.x << "," << c.y;
  }
  // A circle's curves are flattened, not read as their control points.
  cairo_new_path(s.cr);
  cairo_arc(s.cr, 50, 50, 20, 0, 2 * M_PI);
  EXPECT_TRUE(canvas::pathContains(s.cr, 50, 32));
  EXPECT_FALSE(canvas::pathContains(s.cr, 65, 65));
  cairo_new_path(s.cr);
  EXPECT_FALSE(canvas::pathContains(s.cr, 0, 0));
}

// A picture turned about its vertical centre line in perspective, drawn in strips: its columns
// land where the projection puts them, each as tall as its depth makes it, with no gap between
// strips; turned past a quarter it shows mirrored, and edge on nothing is drawn.
TEST(CanvasTest, ATurnedPictureShowsInPerspectiveStripByStrip) {
  constexpr int kPw = 100, kPh = 160;
  cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kPw, kPh);
  {
    cairo_t* c = cairo_create(picture);
    cairo_set_source_rgb(c, 1, 0, 0);
    cairo_rectangle(c, 0, 0, kPw / 2, kPh);
    cairo_fill(c);
    cairo_set_source_rgb(c, 0, 0, 1);
    cairo_rectangle(c, kPw / 2, 0, kPw / 2, kPh);
    cairo_fill(c);
    cairo_destroy(c);
  }
  constexpr double kP = 0.0176;
  // The projection and its inverse agree; a flat picture is only scaled.
  for (double angle : {0.0, 0.6, 1.3, 2.4, -2.2 * M_PI + 0.5}) {
    const canvas::TurnedView v{angle, kP, 0.8};
    for (double x = -50; x <= 50; x += 12.5) EXPECT_NEAR(v.pictureX(v.screenX(x)), x, 1e-9);
  }
  const canvas::TurnedView flat{0, kP, 0.5};
  EXPECT_DOUBLE_EQ(flat.screenX(40), 20);
  EXPECT_DOUBLE_EQ(flat.depthScale(40), 1);

  auto opaqueHeight = [](Surface& s, int x) {
    int n = 0;
    for (int y = 0; y < 400; ++y) n += s.alpha(x, y) > 128;
    return n;
  };
  auto red = [](std::uint32_t px) { return ((px >> 16) & 0xFF) > 200 && (px & 0xFF) < 50; };
  auto blue = [](std::uint32_t px) { return (px & 0xFF) > 200 && ((px >> 16) & 0xFF) < 50; };
  struct Case {
    double angle;
    bool mirrored;
  };
  for (const Case& c : {Case{0.6, false}, Case{M_PI - 0.6, true}}) {
    SCOPED_TRACE(c.angle);
    Surface s(300, 400);
    const canvas::TurnedView v{c.angle, kP, 1};
    EXPECT_GT(canvas::paintTurned(s.cr, picture, 1, kPw, kPh, 150, 200, 1, v), 10);
    const double a = 150 + v.screenX(-50), b = 150 + v.screenX(50);
    const int left = static_cast<int>(std::ceil(std::min(a, b))) + 1;
    const int right = static_cast<int>(std::floor(std::max(a, b))) - 2;
    // Every strip meets the next: the middle row is opaque from edge to edge, and nothing lies
    // outside the projected span.
    for (int x = left + 1; x < right; ++x) EXPECT_EQ(s.alpha(x, 200), 255) << x;
    EXPECT_EQ(s.alpha(left - 4, 200), 0);
    EXPECT_EQ(s.alpha(right + 5, 200), 0);
    // Each edge column is as tall as its depth makes it: the one turned towards the eye taller.
    for (int x : {left + 1, right - 1}) {
      const double column = v.pictureX(x + 0.5 - 150);
      EXPECT_NEAR(opaqueHeight(s, x), kPh * v.depthScale(column), 3) << x;
    }
    EXPECT_NE(opaqueHeight(s, left + 1), opaqueHeight(s, right - 1));
    // Turned past a quarter the picture's left half shows on the right.
    EXPECT_TRUE(c.mirrored ? blue(s.at(left + 2, 200)) : red(s.at(left + 2, 200)));
    EXPECT_TRUE(c.mirrored ? red(s.at(right - 2, 200)) : blue(s.at(right - 2, 200)));
  }
  Surface edgeOn(300, 300);
  EXPECT_EQ(canvas::paintTurned(edgeOn.cr, picture, 1, kPw, kPh, 150, 150, 1,
                                canvas::TurnedView{M_PI / 2, kP, 1}),
            0);
  cairo_surface_destroy(picture);
}

}  // namespace
}  // namespace pexaro
