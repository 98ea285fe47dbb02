// The emblem hexagon renders for every tier, locked and not, inside its square; the pictures go
// to PNG files for a look.
#include <gtest/gtest.h>

#include <cairomm/surface.h>

#include <filesystem>
#include <string>

#include "features/user/achievements/widgets/emblem_hex_painter.h"
#include "pexaro_tree_paths.h"

namespace pexaro {
namespace {

// Opaque pixels on the outermost ring of the square: none when the hexagon stays inside.
int edgeInk(const Cairo::RefPtr<Cairo::ImageSurface>& s) {
  s->flush();
  const int n = s->get_width(), stride = s->get_stride();
  const unsigned char* d = s->get_data();
  int ink = 0;
  for (int i = 0; i < n; ++i)
    for (const auto& [x, y] :
         {std::pair{i, 0}, std::pair{i, n - 1}, std::pair{0, i}, std::pair{n - 1, i}})
      ink += d[y * stride + x * 4 + 3] > 40;
  return ink;
}

unsigned pixel(const Cairo::RefPtr<Cairo::ImageSurface>& s, int x, int y) {
  s->flush();
  return *reinterpret_cast<const uint32_t*>(s->get_data() + y * s->get_stride() + x * 4);
}

TEST(EmblemHex, EveryTierLockedAndNotRendersInsideItsSquare) {
  const std::filesystem::path dir =
      std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "emblems";
  std::filesystem::create_directories(dir);
  for (const auto& t : emblemTiers()) {
    for (int state = 0; state < 3; ++state) {  // unlocked, locked at 0, locked at 60 %
      auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 112, 112);
      auto cr = Cairo::Context::create(surface);
      EmblemHexInput in{t.value, 0xFF4FB3F6, state > 0, state == 2 ? 0.6 : (state == 1 ? 0 : 1)};
      paintEmblemHex(cr, 112, in);
      EXPECT_EQ(edgeInk(surface), 0) << t.label << " " << state;
      EXPECT_NE(pixel(surface, 56, 56) >> 24, 0u) << "filled centre";
      const std::string file =
          (dir / (std::to_string(t.level) + "-" + std::to_string(state) + ".png")).string();
      surface->write_to_png(file);
      EXPECT_TRUE(std::filesystem::exists(file));
    }
  }
}

TEST(EmblemHex, TheProgressArcStartsAtTheTopAndRunsClockwise) {
  auto draw = [](double p) {
    auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 112, 112);
    paintEmblemHex(Cairo::Context::create(surface), 112, {EmblemTier::raro, 0xFF4FB3F6, true, p});
    return surface;
  };
  // Right of the top corner, on the rim: tier blue at 30 %; the left side only near 100 %.
  auto none = draw(0), some = draw(0.3), full = draw(1);
  const int rimY = 22;  // on the upper-right edge, a third of the way down
  auto blue = [](unsigned px) { return (px & 0xFF) > 0xC0 && ((px >> 16) & 0xFF) < 0x80; };
  int xRight = -1;
  for (int x = 60; x < 112; ++x)
    if (blue(pixel(some, x, rimY))) xRight = x;
  EXPECT_GT(xRight, 0) << "arc on the right";
  bool leftSome = false, leftFull = false, anyNone = false;
  for (int x = 0; x < 52; ++x) {
    leftSome |= blue(pixel(some, x, rimY));
    leftFull |= blue(pixel(full, x, rimY));
  }
  for (int x = 0; x < 112; ++x) anyNone |= blue(pixel(none, x, rimY));
  EXPECT_FALSE(leftSome);
  EXPECT_TRUE(leftFull);
  EXPECT_FALSE(anyNone) << "no arc at 0";
}

}  // namespace
}  // namespace pexaro
