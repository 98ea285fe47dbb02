// Painted images kept between frames: scale, budget and keys, on plain Cairo surfaces.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/widgets/paint_cache.h"

namespace pexaro {
namespace {

// A card's body: a rounded-ish shape with a diagonal line, antialiased, so that a blit at the
// wrong scale or offset shows.
void body(cairo_t* cr) {
  // The disc spans x 8.5 to 31.5 and y 3.5 to 26.5, and the line runs from (2, 2) to (38, 27), so
  // the drawing fits the 40 by 30 box the tests record it in. A shape reaching further could be
  // cut off in the cached image but not in the direct painting.
  cairo_set_source_rgba(cr, 0.5, 0.2, 0.7, 0.9);
  cairo_arc(cr, 20, 15, 11.5, 0, 6.2832);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, 1.3);
  cairo_move_to(cr, 2, 2);
  cairo_line_to(cr, 38, 27);
  cairo_stroke(cr);
}

// Copies row by row because the stride may be larger than width times 4; padding bytes would
// otherwise take part in the comparisons. It assumes 32-bit pixels, which target() guarantees, and
// the surface stays the caller's to destroy.
std::vector<std::uint32_t> pixelsOf(cairo_surface_t* s) {
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  std::vector<std::uint32_t> out(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    std::memcpy(&out[static_cast<size_t>(y) * w], cairo_image_surface_get_data(s) + y * stride,
                static_cast<size_t>(w) * 4);
  return out;
}

// The surface has 60 by 50 logical units at every scale, so drawing code uses the same coordinates
// while the pixel count grows: scale 2 gives 120 by 100 pixels. The caller destroys it.
cairo_surface_t* target(int scale) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 60 * scale, 50 * scale);
  cairo_surface_set_device_scale(s, scale, scale);
  return s;
}

TEST(CardRasterTest, ABlitMatchesPaintingDirectlyAtEachDeviceScale) {
  for (int scale : {1, 2, 3}) {
    cairo_surface_t* direct = target(scale);
    cairo_t* cr = cairo_create(direct);
    cairo_translate(cr, 7, 9);
    body(cr);
    cairo_destroy(cr);

    CardRaster raster;
    // The 4 is a margin kept on each side of the 40 by 30 box, as the byte count below shows.
    const CardRaster::Key key{40, 30, 4, scale, 0, paintcache::generation()};
    raster.record(key, body);
    ASSERT_TRUE(raster.valid(key));
    // Four bytes per device pixel, margins included: at scale 1 that is 48 * 4 * 38 = 7296 bytes,
    // at scale 2 it is 96 * 4 * 76 = 29184.
    EXPECT_EQ(raster.bytes(), static_cast<size_t>((40 + 8) * scale * 4) * ((30 + 8) * scale));
    cairo_surface_t* blitted = target(scale);
    cr = cairo_create(blitted);
    // The same whole-unit offset as in the direct painting. It falls on a device pixel boundary at
    // each of these scales, so the blit needs no resampling and the results can be compared
    // exactly.
    cairo_translate(cr, 7, 9);
    raster.paint(cr);
    cairo_destroy(cr);
    EXPECT_EQ(pixelsOf(blitted), pixelsOf(direct)) << "scale " << scale;

    // Another scale, size, state or theme is another image.
    for (auto other : {CardRaster::Key{40, 30, 4, scale + 1, 0, key.generation},
                       CardRaster::Key{41, 30, 4, scale, 0, key.generation},
                       CardRaster::Key{40, 30, 4, scale, 1, key.generation},
                       CardRaster::Key{40, 30, 4, scale, 0, key.generation + 1}})
      EXPECT_FALSE(raster.valid(other));
    cairo_surface_destroy(direct);
    cairo_surface_destroy(blitted);
  }
  // A key carries the generation it was made under, so raising the number makes the older keys
  // stop matching without visiting each raster.
  const auto before = paintcache::generation();
  paintcache::invalidateAll();
  EXPECT_GT(paintcache::generation(), before);
}

TEST(CardRasterTest, RastersStayWithinTheBudgetDroppingTheLeastRecentlyDrawn) {
  // The budget and the byte count are shared by the whole process. The old budget is put back at
  // the end, and the limits below are set relative to what is already held.
  const auto budget = paintcache::rasterBudget();
  const auto baseBytes = paintcache::rasterBytes();
  const CardRaster::Key key{100, 100, 0, 1, 0, paintcache::generation()};
  // With no margin at scale 1, one raster takes 40000 bytes. The budget leaves room for three,
  // 120000, so a fourth has to push one out.
  const std::size_t one = 100 * 100 * 4;
  paintcache::setRasterBudget(baseBytes + 3 * one);
  std::vector<std::unique_ptr<CardRaster>> rasters;
  for (int i = 0; i < 3; ++i) {
    rasters.push_back(std::make_unique<CardRaster>());
    rasters.back()->record(key, body);
  }
  cairo_surface_t* s = target(1);
  cairo_t* cr = cairo_create(s);
  // Painting counts as use, which changes the order from 0, 1, 2 to 1, 2, 0. Without this call the
  // first raster would be the one dropped.
  rasters[0]->paint(cr);  // drawn last: the second is now the oldest
  rasters.push_back(std::make_unique<CardRaster>());
  rasters.back()->record(key, body);
  EXPECT_LE(paintcache::rasterBytes(), baseBytes + 3 * one);
  EXPECT_FALSE(rasters[0]->empty());
  EXPECT_TRUE(rasters[1]->empty());
  EXPECT_FALSE(rasters[2]->empty());
  EXPECT_FALSE(rasters[3]->empty());
  // A dropped raster paints nothing and may be recorded again.
  rasters[1]->paint(cr);
  // The budget is full again here, so recording this one makes another raster give way. Only the
  // total is checked, not which one goes.
  rasters[1]->record(key, body);
  EXPECT_FALSE(rasters[1]->empty());
  EXPECT_LE(paintcache::rasterBytes(), baseBytes + 3 * one);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  // Destroying the rasters must give their bytes back to the shared count, or later recordings
  // would find less room.
  rasters.clear();
  EXPECT_EQ(paintcache::rasterBytes(), baseBytes);
  paintcache::setRasterBudget(budget);
}

TEST(PaintImageTest, ImagesAreSharedByKeyAndScaleAndCapped) {
  // Starts from an empty store, so images left by earlier tests can't change the draw count.
  paintcache::invalidateAll();
  int draws = 0;
  auto draw = [&draws](cairo_t* cr) {
    ++draws;
    body(cr);
  };
  // The store keeps ownership of the returned surface: the test never destroys it, and asking
  // again with the same key and scale returns the same pointer without drawing.
  cairo_surface_t* a = paintcache::image("badge:A:#8b45a3", 40, 30, 1, draw);
  EXPECT_EQ(paintcache::image("badge:A:#8b45a3", 40, 30, 1, draw), a);
  EXPECT_EQ(draws, 1);
  cairo_surface_t* a2 = paintcache::image("badge:A:#8b45a3", 40, 30, 2, draw);
  EXPECT_NE(a2, a);
  // The size is given in logical units, so 40 wide at scale 2 is 80 pixels.
  EXPECT_EQ(cairo_image_surface_get_width(a2), 80);
  paintcache::image("badge:B:#8b45a3", 40, 30, 1, draw);
  EXPECT_EQ(draws, 3);
  // Distinct keys, 50 more than the cap allows. The surfaces fetched earlier may be dropped along
  // the way, so their pointers are not used after this loop.
  for (int i = 0; i < paintcache::kMaxImages + 50; ++i)
    paintcache::image("glyph:" + std::to_string(i), 4, 4, 1, draw);
  EXPECT_LE(paintcache::imageCount(), paintcache::kMaxImages);
  // A theme switch empties it.
  paintcache::invalidateAll();
  EXPECT_EQ(paintcache::imageCount(), 0);
}

// A page backdrop as the screens draw theirs: a diagonal gradient and two glows, one centred
// past the top-left corner, one past the bottom-right, painted over the whole target.
void wholeTargetBackdrop(cairo_t* cr, double w, double h, double tint) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.10, 0.10, 0.10);
  cairo_pattern_add_color_stop_rgb(g, 0.5, 0.13, 0.10, tint);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.10, 0.10, 0.10);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  auto orb = [cr](double cx, double cy, double radius, double a) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.55, 0.27, 0.64, a);
    // The outer stop is fully transparent and Cairo extends it past the radius, so painting the
    // whole target adds nothing outside the circle. That is what lets a version clipped to the
    // circle's box give equal pixels.
    cairo_pattern_add_color_stop_rgba(p, 1, 0.55, 0.27, 0.64, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
  };
  // The centre lies about 28.3 units from the corner, so a radius of 33.3 lights only a small
  // piece of the target there.
  orb(-20, -20, 33.3, 0.30);
  orb(w + 7.5, h + 4, 21.7, 0.16);
}

// The same backdrop with its glows clipped to their boxes.
void clippedBackdrop(cairo_t* cr, double w, double h, double tint) {
  // Gradient, glow positions and colours must stay equal to those in wholeTargetBackdrop, since
  // the tests compare the two pixel by pixel.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.10, 0.10, 0.10);
  cairo_pattern_add_color_stop_rgb(g, 0.5, 0.13, 0.10, tint);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.10, 0.10, 0.10);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  paintcache::radialGlow(cr, -20, -20, 33.3, 0.55, 0.27, 0.64, 0.30);
  paintcache::radialGlow(cr, w + 7.5, h + 4, 21.7, 0.55, 0.27, 0.64, 0.16);
}

TEST(BackdropImageTest, TheKeptImagePaintsWhatTheWholeTargetPaintDid) {
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    cairo_surface_t* direct = target(scale);
    cairo_t* cr = cairo_create(direct);
    wholeTargetBackdrop(cr, 60, 50, 0.15);
    cairo_destroy(cr);

    BackdropImage image;
    cairo_surface_t* blitted = target(scale);
    cr = cairo_create(blitted);
    // Only the logical size and the look are passed; the device scale has to come from the
    // context's target.
    image.paint(cr, 60, 50, 0,
                [](cairo_t* c, double w, double h) { clippedBackdrop(c, w, h, 0.15); });
    cairo_destroy(cr);
    EXPECT_EQ(pixelsOf(blitted), pixelsOf(direct));
    EXPECT_EQ(image.records(), 1);
    cairo_surface_destroy(direct);
    cairo_surface_destroy(blitted);
  }
}

TEST(BackdropImageTest, ItIsDrawnAgainOnlyWhenSizeScaleLookOrThemeChange) {
  BackdropImage image;
  // The draw callback reads this by reference, so the picture can change without any part of the
  // cache key changing.
  double tint = 0.15;
  int draws = 0;
  auto draw = [&](cairo_t* c, double w, double h) {
    ++draws;
    clippedBackdrop(c, w, h, tint);
  };
  auto paintOn = [&](int scale, int w, int h, unsigned look) {
    cairo_surface_t* s = target(scale);
    cairo_t* cr = cairo_create(s);
    image.paint(cr, w, h, look, draw);
    cairo_destroy(cr);
    return s;
  };
  struct Step {
    const char* what;
    int scale, w, h;
    unsigned look;
    bool theme;
    // The running total of draws after the step, not the draws of that step alone.
    int draws;
  };
  const Step steps[] = {
      {"first paint", 1, 60, 50, 0, false, 1},     {"a redraw over it", 1, 60, 50, 0, false, 1},
      {"narrower", 1, 40, 50, 0, false, 2},        {"the same again", 1, 40, 50, 0, false, 2},
      {"device scale 2", 2, 40, 50, 0, false, 3},  {"another look", 2, 40, 50, 1, false, 4},
      {"a theme switch", 2, 40, 50, 1, true, 5},   {"after it", 2, 40, 50, 1, false, 5},
      {"nothing to paint", 1, 0, 50, 1, false, 5},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Comes before the paint, so the same size, scale and look must still lead to a new drawing.
    if (step.theme) paintcache::invalidateAll();
    cairo_surface_destroy(paintOn(step.scale, step.w, step.h, step.look));
    EXPECT_EQ(draws, step.draws);
    EXPECT_EQ(image.records(), step.draws);
  }

  // A look the owner forgot to name keeps the old image: the key is what tells them apart.
  cairo_surface_t* before = paintOn(1, 60, 50, 7);
  tint = 0.40;
  // Same look number with a new tint: the draw callback is not run, and the old picture comes
  // back. Whoever changes what is drawn must change the look too.
  cairo_surface_t* stale = paintOn(1, 60, 50, 7);
  cairo_surface_t* named = paintOn(1, 60, 50, 8);
  EXPECT_EQ(pixelsOf(stale), pixelsOf(before));
  EXPECT_NE(pixelsOf(named), pixelsOf(before));
  for (cairo_surface_t* s : {before, stale, named}) cairo_surface_destroy(s);
}

TEST(RadialGlowTest, PaintingOnlyTheCirclesBoxLeavesEveryPixelOfTheWholeTargetPaint) {
  struct Case {
    const char* what;
    double cx, cy, radius;
    int scale;
  };
  const Case cases[] = {
      {"inside", 30, 25, 18, 1},
      {"fractional centre and radius", 30.4, 24.7, 17.35, 1},
      {"past the top-left corner", -20, -20, 33.3, 1},
      {"past the bottom-right corner", 67.5, 54, 21.7, 1},
      {"larger than the target", 31, 20, 90, 1},
      {"device scale 2", 30.4, 24.7, 17.35, 2},
      {"device scale 2, past a corner", -20, -20, 33.3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An opaque ground gives the glow something to blend with, so blending differences show as
    // well as coverage.
    auto base = [](cairo_t* cr) {
      cairo_set_source_rgb(cr, 0.1, 0.12, 0.3);
      cairo_paint(cr);
    };
    cairo_surface_t* whole = target(c.scale);
    cairo_t* cr = cairo_create(whole);
    base(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(c.cx, c.cy, 0, c.cx, c.cy, c.radius);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.93, 0.78, 0.33, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.93, 0.78, 0.33, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_destroy(cr);

    cairo_surface_t* boxed = target(c.scale);
    cr = cairo_create(boxed);
    base(cr);
    paintcache::radialGlow(cr, c.cx, c.cy, c.radius, 0.93, 0.78, 0.33, 0.6);
    // The clip is its own: what is drawn next covers the whole target again.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.01);
    // If the clip to the circle's box were still in force, this faint white veil would miss the
    // pixels outside the box and the comparison would fail.
    cairo_paint(cr);
    cairo_destroy(cr);
    // The reference gets the same veil through a fresh context, which carries no clip.
    cr = cairo_create(whole);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.01);
    cairo_paint(cr);
    cairo_destroy(cr);
    EXPECT_EQ(pixelsOf(boxed), pixelsOf(whole));
    cairo_surface_destroy(whole);
    cairo_surface_destroy(boxed);
  }
}

}  // namespace
}  // namespace pexaro
