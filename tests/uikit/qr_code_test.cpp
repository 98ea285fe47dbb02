// QR code modules, level Q and the painted shape: every module centre, the quiet zone, the rounded
// outer corners, the seamless joins and the border.

#include <gtest/gtest.h>

#include <cairo.h>

#include <string>

#include "core/qr/qr_matrix.h"

namespace pexaro {
namespace {

struct QrImage {
  cairo_surface_t* s;
  explicit QrImage(int side) : s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side)) {}
  ~QrImage() { cairo_surface_destroy(s); }
  void paint(const QrMatrix* m, const QrStyle& style) {
    cairo_t* cr = cairo_create(s);
    paintQrCode(cr, m, style);
    cairo_destroy(cr);
    cairo_surface_flush(s);
  }
  std::uint32_t at(int x, int y) const {
    auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                       y * cairo_image_surface_get_stride(s));
    return row[x];
  }
  bool darkAt(int x, int y) const { return (at(x, y) & 0xFF) < 0x80; }
};

// Reads the 15 format bits beside the top-left finder and returns the error-correction level
// indicator (L 01, M 00, Q 11, H 10).
int levelIndicator(const std::function<bool(int, int)>& dark) {
  int bits = 0;
  for (int i = 0; i < 6; ++i) bits |= dark(8, i) << i;  // column 8, rows 0-5: bits 0-5
  bits |= dark(8, 7) << 6;
  bits |= dark(8, 8) << 7;
  bits |= dark(7, 8) << 8;
  for (int i = 0; i < 6; ++i) bits |= dark(5 - i, 8) << (9 + i);  // row 8, columns 5..0
  return ((bits ^ 0x5412) >> 13) & 3;
}

TEST(QrCodeTest, SymbolsAreLevelQAndGrowWithTheText) {
  const std::pair<std::string, int> cases[] = {
      {"PEX", 1},
      {"https://pexaro.com.br/simulations/join/AB12CD", 4},
      {"https://pexaro.com.br/profile/aluna.ção", 4},  // UTF-8 bytes kept in byte mode
      {std::string(1663, 'a'), 40},                    // the most level Q holds in bytes
  };
  for (const auto& [text, version] : cases) {
    SCOPED_TRACE(text.substr(0, 40));
    auto m = encodeQr(text);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->version, version);
    EXPECT_EQ(m->size, 17 + 4 * version);
    EXPECT_EQ(levelIndicator([&](int x, int y) { return m->dark(x, y); }), 3);
  }
  EXPECT_FALSE(encodeQr(std::string(1664, 'a'))) << "too long for any version";
}

TEST(QrCodeTest, PaintedModulesMatchTheMatrixWithAQuietZone) {
  auto m = encodeQr("https://pexaro.com.br/profile/aluna");
  ASSERT_TRUE(m);
  constexpr int kModule = 8, kPadding = 6;
  const int side = kModule * (m->size + 2) + 2 * kPadding;
  QrImage img(side);
  img.paint(&*m, QrStyle{double(side), kPadding, 10, std::nullopt});
  const int origin = kPadding + kModule;
  int mismatches = 0;
  for (int row = -1; row <= m->size; ++row)
    for (int col = -1; col <= m->size; ++col) {
      int cx = origin + col * kModule + kModule / 2, cy = origin + row * kModule + kModule / 2;
      mismatches += img.darkAt(cx, cy) != m->dark(col, row);
    }
  EXPECT_EQ(mismatches, 0) << "the quiet-zone ring (row and column -1, size) must stay white";
  EXPECT_EQ(img.at(side / 2, kPadding / 2), 0xFFFFFFFFu) << "white ground";
  EXPECT_EQ(img.at(0, 0) >> 24, 0u) << "rounded outer corner of the square";
  EXPECT_EQ(levelIndicator([&](int x, int y) {
              return img.darkAt(origin + x * kModule + kModule / 2,
                                origin + y * kModule + kModule / 2);
            }),
            3);

  // The finder's top-left module is rounded at its outer corner; its edge with the next dark
  // module is a straight join with no light seam.
  EXPECT_FALSE(img.darkAt(origin, origin));
  for (int x = origin + kModule - 1; x <= origin + kModule; ++x)
    EXPECT_EQ(img.at(x, origin + kModule / 2), 0xFF1A1A1Au) << "seam at x=" << x;
}

TEST(QrCodeTest, BorderOnlyWithAnAccentColourAtFortyFivePercent) {
  auto m = encodeQr("x");
  ASSERT_TRUE(m);
  QrImage plain(100), framed(100);
  plain.paint(&*m, QrStyle{100, 8, 12, std::nullopt});
  framed.paint(&*m, QrStyle{100, 8, 12, Color(0xFFECC855)});
  EXPECT_EQ(plain.at(50, 0), 0xFFFFFFFFu);
  // 45 % of the gold over white: channel = 255 - 0.45 * (255 - c).
  std::uint32_t px = framed.at(50, 0);
  EXPECT_NEAR(int((px >> 16) & 0xFF), 255 - 0.45 * (255 - 0xEC), 2);
  EXPECT_NEAR(int((px >> 8) & 0xFF), 255 - 0.45 * (255 - 0xC8), 2);
  EXPECT_NEAR(int(px & 0xFF), 255 - 0.45 * (255 - 0x55), 2);
  EXPECT_EQ(framed.at(50, 2), 0xFFFFFFFFu) << "one pixel wide";

  if (const char* out = std::getenv("PEXARO_QR_PNG")) {
    auto big = encodeQr("https://pexaro.com.br/simulations/join/AB12CD");
    QrImage shot(260);
    shot.paint(&*big, QrStyle{260, 12, 16, Color(0xFFECC855)});
    cairo_surface_write_to_png(shot.s, out);
  }
}

}  // namespace
}  // namespace pexaro
