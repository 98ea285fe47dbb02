// Glyph paths and bounds, TrueType outlines and gvar deltas.
#include <gtest/gtest.h>

#include "font_builder.h"
#include "glyf.h"
#include "zeph_latex/font/glyph_path.h"
#include "zeph_latex/font/opentype_font.h"

using namespace zeph::latex;
using namespace fonttest;

namespace {

std::string dump(const GlyphPath& p) {
  std::string s;
  for (const auto& c : p.commands()) s += (s.empty() ? "" : " ") + c.toString();
  return s;
}

// Points are absolute and listed contour by contour; endPts holds the index of the last point of
// each contour.
struct SimpleGlyph {
  std::vector<int> endPts;
  std::vector<std::tuple<int, int, bool>> points;  // x, y, on curve
};

// A simple glyph with word-sized coordinates and no flag compression.
Bytes simpleGlyph(const SimpleGlyph& g) {
  Bytes b;
  // The contour count comes first, then a bounding box left at zero.
  b.i16(static_cast<int>(g.endPts.size())).i16(0).i16(0).i16(0).i16(0);
  for (int e : g.endPts) b.u16(e);
  b.u16(0);
  // Bit 0 marks an on-curve point. The short-vector and repeat bits stay clear, so there is one
  // flag per point and each coordinate is a 16-bit signed difference.
  for (auto& [x, y, on] : g.points) b.u8(on ? 1 : 0);
  int px = 0, py = 0;
  for (auto& [x, y, on] : g.points) {
    // Coordinates are stored relative to the previous point, starting from 0: x values 0, 100,
    // 100, 0 become 0, 100, 0, -100. All x values precede all y values.
    b.i16(x - px);
    px = x;
  }
  for (auto& [x, y, on] : g.points) {
    b.i16(y - py);
    py = y;
  }
  return b;
}

struct Component {
  int glyph;
  int flags;
  int a1, a2;
  std::vector<int> scale;  // F2DOT14 raw values
};

Bytes compositeGlyph(const std::vector<Component>& comps) {
  Bytes b;
  // A contour count of -1 marks the glyph as composite.
  b.i16(-1).i16(0).i16(0).i16(0).i16(0);
  for (std::size_t i = 0; i < comps.size(); ++i) {
    const Component& c = comps[i];
    // Adds the flag for 16-bit arguments, which the i16 writes below depend on, and the "more
    // components" flag on every component but the last, where the reader has to stop.
    int flags = c.flags | 0x0001 | (i + 1 < comps.size() ? 0x0020 : 0);
    b.u16(flags).u16(c.glyph).i16(c.a1).i16(c.a2);
    for (int s : c.scale) b.i16(s);
  }
  return b;
}

// Glyph ids are the positions in the vector. The loca table uses 32-bit offsets, matching
// head(1000, 1), and holds one entry more than there are glyphs so that the last one has an end. A
// 19-byte glyph is padded to 20, and the next offset includes that padding.
std::shared_ptr<OpenTypeFont> glyfFont(const std::vector<Bytes>& glyphs) {
  Bytes glyf, loca;
  for (const Bytes& g : glyphs) {
    loca.u32(static_cast<std::uint32_t>(glyf.size()));
    glyf.append(g);
    while (glyf.size() % 4) glyf.u8(0);
  }
  loca.u32(static_cast<std::uint32_t>(glyf.size()));
  std::vector<std::pair<int, int>> metrics(glyphs.size(), {500, 0});
  auto bytes = buildFont({{"head", head(1000, 1)},
                          {"maxp", maxp(static_cast<int>(glyphs.size()))},
                          {"hhea", hhea(static_cast<int>(glyphs.size()))},
                          {"hmtx", hmtx(metrics)},
                          {"loca", loca},
                          {"glyf", glyf}});
  return OpenTypeFont::parse(FontBytes::copyOf(bytes.data(), bytes.size()));
}

}  // namespace

TEST(GlyphBoundsTest, CurveExtremaNotControlPoints) {
  EXPECT_EQ(GlyphPath().bounds(), (GlyphBounds{0, 0, 0, 0}));
  // At t = 0.5 the curve reaches y = 0.5 * 100 = 50, half the height of its control point.
  GlyphPath quad({PathCommand::moveTo(0, 0), PathCommand::quadTo(50, 100, 100, 0)});
  EXPECT_EQ(quad.bounds(), (GlyphBounds{0, 0, 100, 50}));
  GlyphPath cubic({PathCommand::moveTo(0, 0), PathCommand::cubicTo(0, 100, 100, 100, 100, 0)});
  // At t = 0.5 the two middle control points contribute 37.5 each, which gives 75.
  EXPECT_DOUBLE_EQ(cubic.bounds().yMax, 75);
  // Evenly spaced control values move at constant speed, so the derivative has no root.
  EXPECT_TRUE(GlyphPath::cubicExtrema(0, 1, 2, 3).empty());
  EXPECT_EQ(quad.bounds().toString(), "GlyphBounds(0, 0, 100, 50)");
}

// The rows cover a closed square with its explicit line back to the start; a contour without
// on-curve points, which starts at the midpoint (50,0) of its first two; one whose first point is
// off the curve, so it starts at the first on-curve point and uses the skipped one as its last
// control; and a single point.
TEST(GlyfOutline, ContoursBecomePathCommands) {
  struct Row {
    SimpleGlyph glyph;
    std::string expected;
  };
  const Row rows[] = {
      {{{3}, {{0, 0, true}, {100, 0, true}, {100, 100, true}, {0, 100, true}}},
       "M0,0 L100,0 L100,100 L0,100 L0,0 Z"},
      {{{3}, {{0, 0, false}, {100, 0, false}, {100, 100, false}, {0, 100, false}}},
       "M50,0 Q100,0 100,50 Q100,100 50,100 Q0,100 0,50 Q0,0 50,0 Z"},
      {{{2}, {{0, 0, false}, {100, 0, true}, {100, 100, true}}}, "M100,0 L100,100 Q0,0 100,0 Z"},
      {{{0}, {{7, 9, true}}}, "M7,9 L7,9 Z"},
  };
  for (const Row& row : rows) {
    auto font = glyfFont({simpleGlyph(row.glyph)});
    EXPECT_EQ(dump(*font->outline(0)), row.expected);
  }
}

TEST(GlyfOutline, CompositesAreBoundedAndTransformed) {
  // Glyph 1 turns this point into (200 * 0.5 + 100, 200 * 0.5) = (200, 100).
  Bytes dot = simpleGlyph({{0}, {{200, 200, true}}});
  // Glyph 1: scale 0.5 with offset (100, 0); glyph 2: itself plus the dot; glyph 3: anchored by
  // point numbers, drawn at (0, 0).
  auto font = glyfFont({dot, compositeGlyph({{0, 0x0002 | 0x0008, 100, 0, {8192}}}),
                        compositeGlyph({{2, 0x0002, 0, 0, {}}, {0, 0x0002, 0, 0, {}}}),
                        compositeGlyph({{0, 0, 30, 40, {}}})});
  EXPECT_EQ(dump(*font->outline(1)), "M200,100 L200,100 Z");
  EXPECT_EQ(dump(*font->outline(2)), "M200,200 L200,200 Z");
  EXPECT_EQ(dump(*font->outline(3)), "M200,200 L200,200 Z");
  // There are four glyphs, so id 4 is out of range; the result is an empty path and not a null
  // pointer.
  EXPECT_TRUE(font->outline(4)->empty());
  EXPECT_EQ(font->outline(1).get(), font->outline(1).get());
}

TEST(GlyfOutline, NestingDeeperThanEightIsCut) {
  std::vector<Bytes> glyphs = {simpleGlyph({{0}, {{1, 1, true}}})};
  // Glyph i contains just glyph i - 1, so the point in glyph 0 is reached after i steps. Glyphs 8
  // and 9 lie on either side of the limit.
  for (int i = 1; i <= 9; ++i) glyphs.push_back(compositeGlyph({{i - 1, 0x0002, 0, 0, {}}}));
  auto font = glyfFont(glyphs);
  EXPECT_FALSE(font->outline(8)->empty());  // the simple glyph sits at depth 8
  EXPECT_TRUE(font->outline(9)->empty());   // at depth 9 it is dropped
}

// ---- gvar ----

TEST(GlyphVariationsTest, TupleScalars) {
  // gvar header for one axis; the tuples live after it.
  Bytes b;
  b.u16(1).u16(0).u16(1).u16(0).u32(0).u16(0).u16(0).u32(0);
  std::size_t peak = b.size();
  b.f2dot14(1.0);
  std::size_t iPeak = b.size();
  b.f2dot14(0.5);
  std::size_t iStart = b.size();
  b.f2dot14(0.25);
  std::size_t iEnd = b.size();
  b.f2dot14(1.0);
  FontReader r(FontBytes::view(b.b.data(), b.b.size()));
  GlyphVariations half(r, 0, {0.5}), negative(r, 0, {-0.5}), at375(r, 0, {0.375}),
      at25(r, 0, {0.25});
  // Without an intermediate region the scalar rises from 0 at the default to 1 at the peak, so 0.5
  // of the way to 1.0 gives 0.5. A coordinate on the other side of zero gives 0.
  EXPECT_DOUBLE_EQ(half.scalar(peak, std::nullopt, std::nullopt), 0.5);
  EXPECT_DOUBLE_EQ(negative.scalar(peak, std::nullopt, std::nullopt), 0);
  // With start 0.25 and peak 0.5, (0.375 - 0.25) / (0.5 - 0.25) = 0.5; at the start itself the
  // scalar is still 0.
  EXPECT_DOUBLE_EQ(at375.scalar(iPeak, iStart, iEnd), 0.5);
  EXPECT_DOUBLE_EQ(at25.scalar(iPeak, iStart, iEnd), 0);
}

TEST(GlyphVariationsTest, PackedPointsAndDeltas) {
  Bytes b;
  b.u16(1).u16(0).u16(1).u16(0).u32(0).u16(0).u16(0).u32(0);  // gvar header, one axis
  std::size_t pointsAt = b.size();
  // The high bit announces a two-byte count: 0x0102 is 258. Each run then starts with its length
  // minus one, and the values are steps from the previous point number, so 258 ones end at point
  // 258.
  b.raw({0x81, 0x02});  // 258 points in runs of 128, 128 and 2 byte values of 1
  for (int len : {128, 128, 2}) {
    b.u8(static_cast<std::uint32_t>(len - 1));
    for (int k = 0; k < len; ++k) b.u8(1);
  }
  std::size_t deltasAt = b.size();
  // 0x83 is a run of 3 + 1 zeros, 0x40 a run of one 16-bit value, and 0xFF38 is -200 as a signed
  // word.
  b.raw({0x83, 0x40, 0xFF, 0x38});  // four zeros without data, then one word -200
  FontReader r(FontBytes::view(b.b.data(), b.b.size()));
  GlyphVariations gv(r, 0, {1.0});
  auto [pts, after] = gv.points(pointsAt);
  ASSERT_TRUE(pts.has_value());
  EXPECT_EQ(pts->size(), 258u);
  EXPECT_EQ(pts->back(), 258);
  EXPECT_EQ(after, static_cast<std::int64_t>(deltasAt));
  auto [ds, end] = gv.deltas(deltasAt, 5);
  EXPECT_EQ(ds, (std::vector<int>{0, 0, 0, 0, -200}));
  EXPECT_EQ(end, static_cast<std::int64_t>(b.size()));
}

TEST(GlyphVariationsTest, InfersUntouchedPoints) {
  std::vector<double> deltas = {0, 10, 0, 0, 30, 0};
  std::vector<double> xs = {50, 100, 200, 250, 300, 350};
  std::vector<bool> touched = {false, true, false, false, true, false};
  // Points 1 and 4 anchor the only contour, which ends at point 5. Between x = 100 and 300 the
  // delta is interpolated: 200 is halfway, giving 20, and 250 is three quarters, giving 25. Points
  // 5 and 0 lie outside that span and take the delta of the nearer anchor, 30 and 10.
  GlyphVariations::infer(deltas, xs, touched, {5});
  EXPECT_DOUBLE_EQ(deltas[2], 20);
  EXPECT_DOUBLE_EQ(deltas[3], 25);
  EXPECT_DOUBLE_EQ(deltas[5], 30);
  EXPECT_DOUBLE_EQ(deltas[0], 10);
}
