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
  cairo_set_source_rgba(cr, 0.5, 0.2, 0.7, 0.9);
  cairo_arc(cr, 20, 15, 11.5, 0, 6.2832);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, 1.3);
  cairo_move_to(cr, 2, 2);
  cairo_line_to(cr, 38, 27);
  cairo_stroke(cr);
}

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
    const CardRaster::Key key{40, 30, 4, scale, 0, paintcache::generation()};
    raster.record(key, body);
    ASSERT_TRUE(raster.valid(key));
    EXPECT_EQ(raster.bytes(), static_cast<size_t>((40 + 8) * scale * 4) * ((30 + 8) * scale));
    cairo_surface_t* blitted = target(scale);
    cr = cairo_create(blitted);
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
  const auto before = paintcache::generation();
  paintcache::invalidateAll();
  EXPECT_GT(paintcache::generation(), before);
}

TEST(CardRasterTest, RastersStayWithinTheBudgetDroppingTheLeastRecentlyDrawn) {
  const auto budget = paintcache::rasterBudget();
  const auto baseBytes = paintcache::rasterBytes();
  const CardRaster::Key key{100, 100, 0, 1, 0, paintcache::generation()};
  const std::size_t one = 100 * 100 * 4;
  paintcache::setRasterBudget(baseBytes + 3 * one);
  std::vector<std::unique_ptr<CardRaster>> rasters;
  for (int i = 0; i < 3; ++i) {
    rasters.push_back(std::make_unique<CardRaster>());
    rasters.back()->record(key, body);
  }
  cairo_surface_t* s = target(1);
  cairo_t* cr = cairo_create(s);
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
  rasters[1]->record(key, body);
  EXPECT_FALSE(rasters[1]->empty());
  EXPECT_LE(paintcache::rasterBytes(), baseBytes + 3 * one);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  rasters.clear();
  EXPECT_EQ(paintcache::rasterBytes(), baseBytes);
  paintcache::setRasterBudget(budget);
}

TEST(PaintImageTest, ImagesAreSharedByKeyAndScaleAndCapped) {
  paintcache::invalidateAll();
  int draws = 0;
  auto draw = [&draws](cairo_t* cr) {
    ++draws;
    body(cr);
  };
  cairo_surface_t* a = paintcache::image("badge:A:#8b45a3", 40, 30, 1, draw);
  EXPECT_EQ(paintcache::image("badge:A:#8b45a3", 40, 30, 1, draw), a);
  EXPECT_EQ(draws, 1);
  cairo_surface_t* a2 = paintcache::image("badge:A:#8b45a3", 40, 30, 2, draw);
  EXPECT_NE(a2, a);
  EXPECT_EQ(cairo_image_surface_get_width(a2), 80);
  paintcache::image("badge:B:#8b45a3", 40, 30, 1, draw);
  EXPECT_EQ(draws, 3);
  for (int i = 0; i < paintcache::kMaxImages + 50; ++i)
    paintcache::image("glyph:" + std::to_string(i), 4, 4, 1, draw);
  EXPECT_LE(paintcache::imageCount(), paintcache::kMaxImages);
  // A theme switch empties it.
  paintcache::invalidateAll();
  EXPECT_EQ(paintcache::imageCount(), 0);
}

}  // namespace
}  // namespace pexaro
