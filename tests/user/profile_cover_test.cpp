/*
 * Tests the profile covers from their colour roles up to finished pictures, by painting into
 * in-memory cairo surfaces and reading the pixels back. Tables of numbers pin the palette, easing,
 * star counts, geometry and catalogue. Most picture tests go through paintCover, which resolves a
 * key, builds a spec and hands back raw bytes to compare exactly or by the share of pixels that
 * differ. A spec takes raw progress, so tests that think in eased values convert with progressFor
 * first. The last tests write sheets for a person to look at and hold each cover against a stored
 * golden picture.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "features/user/profile/cover/cover_kit.h"
#include "features/user/profile/cover/cover_palette.h"
#include "features/user/profile/cover/profile_covers.h"
#include "pexaro_tree_paths.h"
#include "support/golden_picture.h"

namespace pexaro {
namespace {

// Owns a surface and the context that draws on it. Members are initialised in declaration order,
// so s must stay above cr, which is created from it. A new image surface starts fully transparent,
// and the blank() checks rely on that.
struct Image {
  cairo_surface_t* s;
  cairo_t* cr;
  Image(int w, int h)
      : s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr(cairo_create(s)) {}
  ~Image() {
    cairo_destroy(cr);
    cairo_surface_destroy(s);
  }
  // A copy would release the same context and surface a second time. Declaring this also removes
  // the implicit move, so an Image stays where it was made.
  Image(const Image&) = delete;
  std::vector<unsigned char> bytes() {
    // Cairo may still hold pending drawing; the pixel memory is valid to read directly only after
    // a flush.
    cairo_surface_flush(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    // Two pointers select the vector's range constructor, so the result is a copy that outlives
    // the surface. Its length is stride times height, which includes any padding at the row ends.
    return {d, d + cairo_image_surface_get_stride(s) * cairo_image_surface_get_height(s)};
  }
  // Gives one premultiplied pixel as a native 32-bit ARGB value, so a shift right by 24 yields the
  // alpha on either byte order. The stride counts bytes: the row is found before the cast, and x
  // then counts pixels. Both coordinates must lie inside the image, as nothing checks them.
  std::uint32_t at(int x, int y) {
    cairo_surface_flush(s);
    return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s) +
                                            y * cairo_image_surface_get_stride(s))[x];
  }
  bool blank() {
    for (unsigned char b : bytes())
      if (b) return false;
    return true;
  }
};

// Progress 1 is the cover at rest. The spec's own anchor is fixed at 0 here, so two calls that
// differ in avatarX differ in the painter's avatar argument alone.
std::vector<unsigned char> paintCover(const std::string& key, Color accent, int w, int h,
                                      double progress = 1,
                                      std::optional<double> avatarX = std::nullopt) {
  Image img(w, h);
  ProfileCoverPainter(ProfileCovers::resolve(key), ProfileCoverSpec(accent, progress, 0), avatarX)
      .paint(img.cr, w, h);
  return img.bytes();
}

double brightness(const std::vector<unsigned char>& bytes, int stride, int x, int y) {
  // The stride is in bytes and a pixel takes four: at 600 wide the stride is 2400, so pixel (120,
  // 210) starts at 210 * 2400 + 480 = 504480. The fourth byte, alpha on a little-endian machine,
  // is left out of the mean.
  const unsigned char* p = &bytes[y * stride + 4 * x];
  return (p[0] + p[1] + p[2]) / 3.0;
}

// The picture's share of pixels that differ by more than a trace between two paints.
double differingShare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  size_t differ = 0;
  for (size_t i = 0; i + 3 < a.size(); i += 4) {
    int d = 0;
    // The operands promote to int, so the difference can be negative before abs. A pixel is judged
    // by its worst channel: differences of 3, 13 and 0 count it, three differences of 12 do not.
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a[i + c] - b[i + c]));
    differ += d > 12;
  }
  // The bounds come from a alone, so b must be at least as long, and a must not be empty or this
  // divides zero by zero.
  return static_cast<double>(differ) / (a.size() / 4);
}

TEST(CoverPaletteTest, RolesFromTheAccent) {
  struct Expect {
    double hue, saturation, lightness;
  };
  struct Case {
    const char* name;
    Color accent;
    Expect deep, mid, main, light, complementary, pale;
  };
  // The purple has saturation 0.405, and its deep, mid and pale tones expect 0.8, 0.9 and 0.6 of
  // that: 0.324, 0.365 and 0.243. The greys start from the floor of 0.35, which gives 0.28, 0.315
  // and 0.21. The purple's own lightness is about 0.455, so its main tone is raised to 0.50.
  const std::vector<Case> cases = {
      {"brand purple",
       Color(0xFF8B45A3),
       {284.7, 0.324, 0.12},
       {284.7, 0.365, 0.30},
       {284.7, 0.405, 0.50},
       {284.7, 0.405, 0.74},
       {324.7, 0.405, 0.60},
       {284.7, 0.243, 0.93}},
      // A grey has no hue: it reads as red, lifted to 0.35.
      {"grey",
       Color(0xFF808080),
       {0, 0.28, 0.12},
       {0, 0.315, 0.30},
       {0, 0.35, 0.502},
       {0, 0.35, 0.74},
       {40, 0.35, 0.60},
       {0, 0.21, 0.93}},
      // Black and white still give coloured, readable tones.
      {"black",
       Color(0xFF000000),
       {0, 0.28, 0.12},
       {0, 0.315, 0.30},
       {0, 0.35, 0.5},
       {0, 0.35, 0.74},
       {40, 0.35, 0.60},
       {0, 0.21, 0.93}},
      {"white",
       Color(0xFFFFFFFF),
       {0, 0.28, 0.12},
       {0, 0.315, 0.30},
       {0, 0.35, 1.0},
       {0, 0.35, 0.74},
       {40, 0.35, 0.60},
       {0, 0.21, 0.93}},
  };
  auto check = [](const char* name, const char* role, Color got, Expect want) {
    const HslColor h = HslColor::fromColor(got);
    EXPECT_EQ(got.alpha(), 255) << name << " " << role;
    // Near black, white or grey an 8-bit colour no longer holds its hue and saturation. White's
    // main tone is the case here: it expects lightness 1.0, where the colour reads back with
    // saturation 0 rather than 0.35, so its lightness alone is compared.
    if (want.saturation > 0.05 && want.lightness > 0.02 && want.lightness < 0.98) {
      double dh = std::fabs(h.hue - want.hue);
      // Hue is a circle: 359 against 0 is 1 degree apart, not 359. The limit of 4 degrees leaves
      // room for rounding: the channels of the pale purple span only about 9 steps of 255, so half
      // a step can turn its hue by more than 3 degrees.
      dh = std::min(dh, 360 - dh);
      EXPECT_LT(dh, 4) << name << " " << role << " hue " << h.hue;
      EXPECT_NEAR(h.saturation, want.saturation, 0.025) << name << " " << role;
    }
    EXPECT_NEAR(h.lightness, want.lightness, 0.006) << name << " " << role;
  };
  for (const Case& c : cases) {
    const CoverPalette p = CoverPalette::of(c.accent);
    check(c.name, "deep", p.deep, c.deep);
    check(c.name, "mid", p.mid, c.mid);
    check(c.name, "main", p.main, c.main);
    check(c.name, "light", p.light, c.light);
    check(c.name, "complementary", p.complementary, c.complementary);
    check(c.name, "pale", p.pale, c.pale);
  }
}

TEST(CoverPaletteTest, ComplementaryTurnsBackOnlyForYellowsAndGreens) {
  struct Case {
    Color accent;  // chosen so that 8-bit channels hold the hue exactly
    double hue, complementary;
  };
  // The first two accents are the ends of the band that turns back by 38 degrees: 35 gives -3,
  // which is 357, and 150 gives 112. A quarter of a degree outside either end the turn is 40
  // forward, and 340 + 40 wraps to 20.
  for (const Case& c : std::vector<Case>{{Color(0xFFF08C00), 35, 357},
                                         {Color(0xFF00F078), 150, 112},
                                         {Color(0xFFF08B00), 34.75, 74.75},
                                         {Color(0xFF00F079), 150.25, 190.25},
                                         {Color(0xFFF00050), 340, 20}}) {
    // Confirms the input before the result: one step in a channel is what separates 35 from 34.75,
    // so an accent that missed its hue would test the wrong side of the edge.
    ASSERT_NEAR(HslColor::fromColor(c.accent).hue, c.hue, 1e-9);
    const double got = HslColor::fromColor(CoverPalette::of(c.accent).complementary).hue;
    double d = std::fabs(got - c.complementary);
    d = std::min(d, 360 - d);
    EXPECT_LT(d, 1.0) << "hue " << c.hue << " gave " << got;
  }
  // A dark accent still gets a bright main tone; a light one keeps its own.
  HslColor dark{210, 0.6, 0.2, 1}, light{210, 0.6, 0.8, 1};
  EXPECT_NEAR(HslColor::fromColor(CoverPalette::of(dark.toColor()).main).lightness, 0.5, 0.006);
  EXPECT_NEAR(HslColor::fromColor(CoverPalette::of(light.toColor()).main).lightness, 0.8, 0.006);
}

TEST(CoverSpecTest, SameAsComparesAccentProgressAndAnchor) {
  const ProfileCoverSpec base(Color(0xFF8B45A3), 0.5, 0.2);
  struct Case {
    ProfileCoverSpec other;
    bool same;
  };
  ProfileCoverSpec copy = base;
  copy.palette = CoverPalette::of(Color(0xFF8B45A3));  // a palette of its own, same accent
  for (const Case& c : std::vector<Case>{{copy, true},
                                         {ProfileCoverSpec(Color(0xFF8B45A4), 0.5, 0.2), false},
                                         {ProfileCoverSpec(Color(0xFF8B45A3), 0.51, 0.2), false},
                                         {ProfileCoverSpec(Color(0xFF8B45A3), 0.5, 0.5), false}})
    EXPECT_EQ(base.sameAs(c.other), c.same);
  // The newer painter is asked and the older one is passed in. The painter called moved differs
  // from base in progress alone, 0.6 against 0.5, and that is enough for a repaint.
  const auto a = OrbitasCoverPainter::build(base), b = OrbitasCoverPainter::build(copy),
             moved = OrbitasCoverPainter::build(ProfileCoverSpec(Color(0xFF8B45A3), 0.6, 0.2));
  EXPECT_FALSE(b->shouldRepaint(*a));
  EXPECT_TRUE(moved->shouldRepaint(*a));
}

TEST(CoverKitTest, EaseAndStage) {
  struct Case {
    double t, eased;
  };
  // Progress outside 0 to 1 is held to the ends: -0.5 eases to 0 and 1.7 to 1.
  for (const Case& c : std::vector<Case>{
           {-0.5, 0}, {0, 0}, {0.25, 0.60}, {0.5, 0.875}, {0.75, 0.976}, {1, 1}, {1.7, 1}})
    EXPECT_NEAR(CoverKit::ease(c.t), c.eased, 0.01) << c.t;
  // The last argument is the stage's length, not its end: (0.5 - 0.35) / 0.65 = 0.2308. Before the
  // start the result is 0.
  EXPECT_NEAR(CoverKit::stage(0.5, 0.35, 0.65), 0.2308, 1e-3);
  EXPECT_EQ(CoverKit::stage(0.2, 0.35, 0.65), 0);
  EXPECT_EQ(CoverKit::stage(1, 0.75, 0.25), 1);
}

TEST(CoverKitTest, StarCountsGlowsAndDrawOrder) {
  struct Case {
    int w, h;
    double density;
    int maxCount, count;
  };
  // The counts follow area times density over 10000, rounded to nearest and then capped. 600 x 220
  // at 1.4 gives 18.48, so 18; 1280 x 220 at 2.4 gives 67.58, so 68; 2000 x 1000 at 1.4 gives 280,
  // cut to 180 or 50; 10 x 10 rounds to none.
  for (const Case& c : std::vector<Case>{{600, 220, 1.4, 180, 18},
                                         {2000, 1000, 1.4, 180, 180},
                                         {2000, 1000, 1.4, 50, 50},
                                         {1280, 220, 2.4, 260, 68},
                                         {10, 10, 1.4, 180, 0}}) {
    Image img(c.w, c.h);
    EXPECT_EQ(CoverKit::stars(img.cr, c.w, c.h, Color(0xFFFFFFFF), 5, 1, c.density, c.maxCount),
              c.count)
        << c.w << "x" << c.h;
  }
  // The alpha never moves a star: every draw is taken whatever it is.
  Image dim(600, 220), bright(600, 220), none(600, 220);
  // These three calls differ only in the alpha, so any star that moved would come from it.
  CoverKit::stars(dim.cr, 600, 220, Color(0xFFFFFFFF), 11, 0.3);
  CoverKit::stars(bright.cr, 600, 220, Color(0xFFFFFFFF), 11, 1);
  CoverKit::stars(none.cr, 600, 220, Color(0xFFFFFFFF), 11, 0);
  const auto a = dim.bytes(), b = bright.bytes();
  for (size_t i = 3; i < a.size(); i += 4) {
    if (a[i]) ASSERT_NE(b[i], 0) << i;
    // The reverse check is limited to strong pixels, because a faint edge painted at 0.3 may round
    // down to nothing, while 129 * 0.3 is still about 39.
    if (b[i] > 128) ASSERT_NE(a[i], 0) << i;
  }
  EXPECT_TRUE(none.blank());
  Image glow(50, 50);
  // A zero radius and a zero alpha must both draw nothing. They share one canvas with the real
  // glow below, so the blank check has to come before it.
  CoverKit::glow(glow.cr, {25, 25}, Color(0xFFFFFFFF), 0, 1);
  CoverKit::glow(glow.cr, {25, 25}, Color(0xFFFFFFFF), 20, 0);
  EXPECT_TRUE(glow.blank());
  CoverKit::glow(glow.cr, {25, 25}, Color(0xFFFFFFFF), 20, 1);
  EXPECT_GT(glow.at(25, 25) >> 24, glow.at(40, 25) >> 24);
  // This pixel lies 21 px under the centre, just past the radius of 20, so the glow must have
  // ended.
  EXPECT_EQ(glow.at(25, 46) >> 24, 0u);
}

TEST(CoverKitTest, FinishShadesTheAvatarOnlyWhenGiven) {
  const int w = 600, h = 220, stride = w * 4;
  const auto without = paintCover("malha", Color(0xFF8B45A3), w, h);
  const auto zero = paintCover("malha", Color(0xFF8B45A3), w, h, 1, 0.0);
  const auto with = paintCover("malha", Color(0xFF8B45A3), w, h, 1, 0.2);
  // An avatar position of 0.0 paints exactly what no position does: zero counts as not given.
  EXPECT_EQ(without, zero);
  // 0.2 * 600 = 120 puts this sample under the avatar near the bottom edge, where the shadow must
  // darken it by more than 5 levels. The far top corner below may change by 1 at most.
  EXPECT_LT(brightness(with, stride, 120, 210), brightness(without, stride, 120, 210) - 5);
  EXPECT_NEAR(brightness(with, stride, 590, 5), brightness(without, stride, 590, 5), 1);
}

TEST(CoverGeometryTest, StatedLayouts) {
  const auto planet = cover_geometry::planet(600, 220);
  // At this size the radius is 0.6 of the height and the centre's y is 0.58 of it: 132 and 127.6
  // out of 220.
  EXPECT_NEAR(planet.r, 132, 1e-9);
  EXPECT_NEAR(planet.x, 461.4, 1e-9);
  EXPECT_NEAR(planet.y, 127.6, 1e-9);
  // Four fused rings share seven of their 24 vertices.
  EXPECT_EQ(cover_geometry::moleculeAtoms(600, 220).size(), 17u);
  EXPECT_EQ(cover_geometry::moleculeAtoms(1280, 220).size(), 17u);
  EXPECT_EQ(cover_geometry::sunflowerSeeds(600, 220), 260);  // 578 capped
  EXPECT_EQ(cover_geometry::sunflowerSeeds(1280, 54), 62);
  EXPECT_EQ(cover_geometry::sunflowerSeeds(10, 10), 0);
}

TEST(ProfileCoversTest, CatalogueAndResolve) {
  const std::vector<std::pair<const char*, const char*>> order = {
      {"malha", "Caderno"},       {"orbitas", "Planeta"},   {"constelacao", "Constelação"},
      {"lua", "Fases da Lua"},    {"meridianos", "Globo"},  {"hexagonos", "Molécula"},
      {"helice", "DNA"},          {"circuito", "Circuito"}, {"ondas", "Ondas"},
      {"fibonacci", "Fibonacci"}, {"gabarito", "Gabarito"}, {"tempo", "História"}};
  ASSERT_EQ(ProfileCovers::all().size(), order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    // Keys and titles are C strings, so the text is compared, not the addresses. The order matters
    // too: the sheets further down pick covers by index.
    EXPECT_STREQ(ProfileCovers::all()[i].key, order[i].first);
    EXPECT_STREQ(ProfileCovers::all()[i].title, order[i].second);
    EXPECT_GT(std::strlen(ProfileCovers::all()[i].description), 20u);
  }
  struct Case {
    const char* key;
    const char* title;
  };
  // The match is exact, with no trimming and no folding of case. An empty, unknown, capitalised or
  // space-ended key falls back to the first cover, "Caderno".
  for (const Case& c : std::vector<Case>{{"tempo", "História"},
                                         {"orbitas", "Planeta"},
                                         {"", "Caderno"},
                                         {"Malha", "Caderno"},
                                         {"ORBITAS", "Caderno"},
                                         {"aurora", "Caderno"},
                                         {"tempo ", "Caderno"}})
    EXPECT_STREQ(ProfileCovers::resolve(c.key).title, c.title) << c.key;
}

TEST(ProfileCoversTest, LayeringPainterRepaintsOnlyOnAChange) {
  const ProfileCover& malha = ProfileCovers::resolve("malha");
  const ProfileCover& ondas = ProfileCovers::resolve("ondas");
  const ProfileCoverSpec input(Color(0xFF8B45A3), 1, 0.3);
  const ProfileCoverPainter base(malha, input, 0.3);
  struct Case {
    ProfileCoverPainter next;
    bool repaint;
  };
  // Each row changes one thing against base: the cover, the avatar's presence, its position or the
  // progress. The first row builds an equal spec anew, so equality has to go by value and not by
  // object.
  for (const Case& c : std::vector<Case>{
           {ProfileCoverPainter(malha, ProfileCoverSpec(Color(0xFF8B45A3), 1, 0.3), 0.3), false},
           {ProfileCoverPainter(ondas, input, 0.3), true},
           {ProfileCoverPainter(malha, input, std::nullopt), true},
           {ProfileCoverPainter(malha, input, 0.31), true},
           {ProfileCoverPainter(malha, ProfileCoverSpec(Color(0xFF8B45A3), 0.9, 0.3), 0.3), true}})
    EXPECT_EQ(c.next.shouldRepaint(base), c.repaint);
  const ProfileCoverPainter bare(malha, input);
  EXPECT_FALSE(ProfileCoverPainter(malha, input).shouldRepaint(bare));
}

// The raw progress whose eased value is e.
double progressFor(double e) {
  double lo = 0, hi = 1;
  // Bisection, which needs ease to be non-decreasing. For e = 0.5, ease(0.5) is about 0.875, so hi
  // becomes 0.5; ease(0.25) is about 0.60, so hi becomes 0.25. Sixty halvings narrow the range to
  // the limit of a double.
  for (int i = 0; i < 60; ++i) (CoverKit::ease((lo + hi) / 2) < e ? lo : hi) = (lo + hi) / 2;
  return (lo + hi) / 2;
}

// Pieces of the intro appear when their stage says: the cover alone on a clear 600 x 220 canvas.
TEST(ProfileCoversTest, IntroStagesShowTheirPiecesInTime) {
  const auto atom = cover_geometry::moleculeAtoms(600, 220).front();
  struct Case {
    const char* key;
    double e;
    int x, y;
    bool drawn;
    const char* what;
  };
  const std::vector<Case> cases = {
      {"lua", 0.5, 576, 158, false, "the last new moon before its turn"},
      {"lua", 1, 576, 158, true, "the last new moon at the end"},
      {"lua", 0.2, 229, 123, true, "moon 1 fading in at e = 0.2"},
      {"lua", 0.05, 229, 123, false, "moon 1 before its turn"},
      {"hexagonos", 0.35, static_cast<int>(atom.x), static_cast<int>(atom.y), false,
       "an atom before the molecule's stage"},
      {"hexagonos", 1, static_cast<int>(atom.x), static_cast<int>(atom.y), true,
       "an atom at the end"},
  };
  for (const Case& c : cases) {
    Image img(600, 220);
    // Calls the cover's own painter rather than ProfileCoverPainter, so nothing else fills the
    // canvas and the alpha at a point tells whether the piece is there.
    ProfileCovers::resolve(c.key)
        .painter(ProfileCoverSpec(Color(0xFF8B45A3), progressFor(c.e), 0))
        ->paint(img.cr, 600, 220);
    const unsigned alpha = img.at(c.x, c.y) >> 24;
    // The limits leave a gap on purpose: an alpha from 12 to 20 would satisfy neither a drawn
    // piece nor an absent one.
    if (c.drawn)
      EXPECT_GT(alpha, 20u) << c.what;
    else
      EXPECT_LT(alpha, 12u) << c.what;
  }
}

std::filesystem::path shotDir() {
  // Existing directories are fine here; a failure to create them throws and fails the test that
  // asked.
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "profile";
  std::filesystem::create_directories(dir);
  return dir;
}

// Every cover, painted twice, is the same picture, and no two covers look alike; the intro's
// start, middle and end differ. Writes a contact sheet of the covers at the hero's and the
// strip's sizes in three accents.
TEST(ProfileCoversTest, EveryCoverIsDeterministicAndItsOwnPicture) {
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{600, 220}, Size{1280, 220}, Size{360, 54}}) {
    std::vector<std::vector<unsigned char>> pictures;
    for (const ProfileCover& cover : ProfileCovers::all()) {
      const auto a = paintCover(cover.key, Color(0xFF8B45A3), size.w, size.h);
      const auto b = paintCover(cover.key, Color(0xFF8B45A3), size.w, size.h);
      EXPECT_EQ(a, b) << cover.key << " at " << size.w << "x" << size.h;
      // Compares with the covers already painted at this size, so every pair is met once. Index j
      // in pictures matches the catalogue because both grow in the same order.
      for (size_t j = 0; j < pictures.size(); ++j)
        EXPECT_GT(differingShare(a, pictures[j]), 0.05)
            << cover.key << " looks like " << ProfileCovers::all()[j].key << " at " << size.w << "x"
            << size.h;
      // Must come before the continue, or the other sizes would have nothing to compare with.
      pictures.push_back(a);
      if (size.h != 220 || size.w != 600) continue;
      const auto start = paintCover(cover.key, Color(0xFF8B45A3), size.w, size.h, 0);
      const auto middle = paintCover(cover.key, Color(0xFF8B45A3), size.w, size.h, 0.3);
      EXPECT_GT(differingShare(start, a), 0.01) << cover.key;
      EXPECT_GT(differingShare(middle, a), 0.005) << cover.key;
      EXPECT_EQ(middle, paintCover(cover.key, Color(0xFF8B45A3), size.w, size.h, 0.3)) << cover.key;
    }
  }

  const std::vector<Color> accents = {Color(0xFF8B45A3), Color(0xFFECC855), Color(0xFF808080)};
  const int cw = 600, ch = 220, sw = 360, sh = 54, gap = 8;
  const int cols = 3, rows = 4;
  // A row takes 220 + 54 + 24 = 298 px and a column 608, so a sheet is 1832 x 1200.
  const int sheetW = cols * (cw + gap) + gap, sheetH = rows * (ch + sh + 3 * gap) + gap;
  // Three sheets of four covers: each readable at a glance.
  for (int part = 0; part < 3; ++part) {
    Image sheet(sheetW, sheetH);
    cairo_set_source_rgb(sheet.cr, 0.1, 0.1, 0.1);
    cairo_paint(sheet.cr);
    for (int r = 0; r < rows; ++r) {
      // Three parts of four rows reach index 11, so the catalogue must hold at least twelve
      // covers.
      const ProfileCover& cover = ProfileCovers::all()[part * rows + r];
      for (int c = 0; c < cols; ++c) {
        const double x = gap + c * (cw + gap), y = gap + r * (ch + sh + 3 * gap);
        cairo_save(sheet.cr);
        cairo_translate(sheet.cr, x, y);
        ProfileCoverPainter(cover, ProfileCoverSpec(accents[c], 1, 0.2), 0.2)
            .paint(sheet.cr, cw, ch);
        // Adds to the translation above: the strip lands 228 px below the cover's top. The restore
        // then drops both moves before the next tile.
        cairo_translate(sheet.cr, 0, ch + gap);
        ProfileCoverPainter::paintThumbnail(sheet.cr, sw, sh, cover.key, accents[c]);
        cairo_restore(sheet.cr);
      }
    }
    cairo_surface_flush(sheet.s);
    const auto file = shotDir() / ("covers-" + std::to_string(part + 1) + ".png");
    EXPECT_EQ(cairo_surface_write_to_png(sheet.s, file.c_str()), CAIRO_STATUS_SUCCESS);
  }
  for (const ProfileCover& cover : ProfileCovers::all()) {
    Image one(cw, ch);
    ProfileCoverPainter(cover, ProfileCoverSpec(accents[0], 1, 0.2), 0.2).paint(one.cr, cw, ch);
    cairo_surface_flush(one.s);
    const auto file = shotDir() / ("cover-" + std::string(cover.key) + ".png");
    EXPECT_EQ(cairo_surface_write_to_png(one.s, file.c_str()), CAIRO_STATUS_SUCCESS);
  }
  const int introRows = 12;
  // The intro of each cover at four moments, for a look.
  Image intro(4 * (cw / 2 + gap) + gap, introRows * (ch / 2 + gap) + gap);
  for (int r = 0; r < introRows; ++r)
    for (int k = 0; k < 4; ++k) {
      cairo_save(intro.cr);
      // Translating before scaling keeps the offsets in sheet pixels; the other way round they
      // would be halved as well.
      cairo_translate(intro.cr, gap + k * (cw / 2 + gap), gap + r * (ch / 2 + gap));
      cairo_scale(intro.cr, 0.5, 0.5);
      // Dividing by 3.0 keeps the fraction: the four moments are 0, 0.27, 0.53 and 0.8, where an
      // integer division would give 0 for the first three.
      ProfileCoverPainter(ProfileCovers::all()[r],
                          ProfileCoverSpec(Color(0xFF8B45A3), k / 3.0 * 0.8, 0.5), 0.5)
          .paint(intro.cr, cw, ch);
      cairo_restore(intro.cr);
    }
  cairo_surface_flush(intro.s);
  EXPECT_EQ(cairo_surface_write_to_png(intro.s, (shotDir() / "covers-intro.png").c_str()),
            CAIRO_STATUS_SUCCESS);
}

// Golden pictures: each cover at rest, with the avatar's shadow, over the same cover at 40 % of
// its intro, 200 x 72 each, stacked in tests/user/data/covers/<key>.png (support/golden_picture.h
// says how they compare and how to rewrite them).
constexpr int kGoldenW = 200, kGoldenH = 72;
constexpr double kGoldenAvatarX = 0.2, kGoldenIntro = 0.4;

std::filesystem::path goldenDir() {
  return std::filesystem::path(PEXARO_SOURCE_DIR) / "tests" / "user" / "data" / "covers";
}

// Paints the resting cover on top and the intro frame under it, so the target must be 200 x 144.
// The second translation builds on the first, and shiftX therefore moves both halves.
void paintGolden(cairo_t* cr, const ProfileCover& cover, double intro, double shiftX = 0,
                 Color accent = Color(0xFF8B45A3)) {
  cairo_save(cr);
  cairo_translate(cr, shiftX, 0);
  ProfileCoverPainter(cover, ProfileCoverSpec(accent, 1, kGoldenAvatarX), kGoldenAvatarX)
      .paint(cr, kGoldenW, kGoldenH);
  cairo_translate(cr, 0, kGoldenH);
  ProfileCoverPainter(cover, ProfileCoverSpec(accent, intro, kGoldenAvatarX), kGoldenAvatarX)
      .paint(cr, kGoldenW, kGoldenH);
  cairo_restore(cr);
}

TEST(ProfileCoversTest, EveryCoverMatchesItsGoldenPicture) {
  for (const ProfileCover& cover : ProfileCovers::all()) {
    SCOPED_TRACE(cover.key);
    Image now(kGoldenW, 2 * kGoldenH);
    paintGolden(now.cr, cover, kGoldenIntro);
    const test::GoldenPicture golden(goldenDir() / (std::string(cover.key) + ".png"));
    EXPECT_TRUE(golden.matches(now.s, shotDir() / ("golden-" + std::string(cover.key) + ".png")));
    // While the golden files are being rewritten, the sensitivity checks below are skipped.
    if (test::GoldenPicture::updating()) continue;

    // The tolerance still sees small changes of the picture: the cover one pixel to the right, the
    // intro a little further on, a neighbouring accent.
    struct Change {
      const char* what;
      double shiftX, intro;
      Color accent;
    };
    // The shift and the accent touch both halves, while the intro change reaches the lower half
    // alone. The accent moves only green, from 0x45 to 0x55, 16 steps of 255.
    for (const Change& c : {Change{"moved 1 px", 1, kGoldenIntro, Color(0xFF8B45A3)},
                            Change{"intro at 50 %", 0, 0.5, Color(0xFF8B45A3)},
                            Change{"accent #8B55A3", 0, kGoldenIntro, Color(0xFF8B55A3)}}) {
      Image changed(kGoldenW, 2 * kGoldenH);
      paintGolden(changed.cr, cover, c.intro, c.shiftX, c.accent);
      const test::PictureDistance dc = golden.distanceTo(changed.s);
      EXPECT_FALSE(test::withinRounding(dc))
          << c.what << ": " << dc.share * 100 << " %, " << dc.mean;
    }
  }
}

}  // namespace
}  // namespace pexaro
