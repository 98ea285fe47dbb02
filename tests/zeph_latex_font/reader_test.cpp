// sfnt container, character map, metrics and variation tables on hand-built fonts.
#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <cmath>

#include "font_builder.h"
#include "zeph_latex/font/opentype_font.h"
#include "zeph_latex/font/variations.h"

using namespace zeph::latex;
using namespace fonttest;

namespace {

std::shared_ptr<OpenTypeFont> parse(const std::vector<std::uint8_t>& bytes) {
  return OpenTypeFont::parse(FontBytes::copyOf(bytes.data(), bytes.size()));
}

// Returns the message of a FontFormatException, or a marker text that matches no expected message.
// Other exception types pass through and fail the test.
std::string errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const FontFormatException& e) {
    return e.message();
  }
  return "<no error>";
}

Bytes nameTable(const std::vector<std::tuple<int, int, std::vector<std::uint8_t>>>& records) {
  // records: platformID, nameID, raw string bytes
  Bytes n;
  // Strings start after the 6-byte header and the 12-byte records; each record stores its offset
  // from that point. With "Mac" and a UTF-16 "Win", storage begins at 30 and the strings sit at 0
  // and 3.
  n.u16(0).u16(static_cast<std::uint32_t>(records.size())).u16(6 + 12 * records.size());
  std::size_t off = 0;
  for (const auto& [platform, id, bytes] : records) {
    // Platform 3 gets encoding 1 (Unicode BMP), other platforms 0.
    n.u16(platform).u16(platform == 3 ? 1 : 0).u16(0).u16(id).u16(bytes.size()).u16(off);
    off += bytes.size();
  }
  for (const auto& [platform, id, bytes] : records)
    for (auto c : bytes) n.u8(c);
  return n;
}

// Writes a zero high byte before each character, which is valid for ASCII input only.
std::vector<std::uint8_t> utf16be(const std::string& ascii) {
  std::vector<std::uint8_t> out;
  for (char c : ascii) {
    out.push_back(0);
    out.push_back(static_cast<std::uint8_t>(c));
  }
  return out;
}

}  // namespace

TEST(FontContainer, RejectsMalformedHeaders) {
  // An empty file fails on the very first read, the 4-byte version tag.
  EXPECT_EQ(errorOf([] { parse({}); }), "Read of 4 bytes at 0 is outside the font (0 bytes)");
  Bytes ttc;
  ttc.tag("ttcf").u32(0x00010000).u32(0);
  EXPECT_EQ(errorOf([&] { parse(ttc.b); }), "The collection has 0 fonts; there is no font 0");
  EXPECT_EQ(errorOf([] { parse(buildFont({}, 0x00020000)); }), "Not an OpenType font (0x20000)");
}

TEST(FontContainer, CollectionYieldsItsFirstFont) {
  auto inner = buildFont({{"maxp", maxp(7)}});
  // The collection header is 12 + 3 * 4 bytes; the first font follows it. Table offsets count
  // from the file start, so shift the inner directory's offsets.
  Bytes ttc;
  ttc.tag("ttcf").u32(0x00010000).u32(3).u32(24).u32(24).u32(24);
  std::vector<std::uint8_t> shifted = inner;
  // In the single directory record the offset follows the 4-byte tag and the 4-byte checksum,
  // hence 12 + 8. The inner font has its table at 12 + 16 = 28, which becomes 52 in the
  // collection.
  std::uint32_t off = (shifted[12 + 8] << 24) | (shifted[12 + 9] << 16) | (shifted[12 + 10] << 8) |
                      shifted[12 + 11];
  off += 24;
  // Writes the offset back in big-endian order, the top byte first.
  for (int k = 0; k < 4; ++k) shifted[12 + 8 + k] = static_cast<std::uint8_t>(off >> (24 - 8 * k));
  ttc.b.insert(ttc.b.end(), shifted.begin(), shifted.end());
  EXPECT_EQ(parse(ttc.b)->glyphCount(), 7);
}

// A repeated tag is listed once, at its first position, but the later record supplies the data, so
// the glyph count is 9 and not 3.
TEST(FontContainer, DirectoryKeepsFirstPositionAndLaterValues) {
  auto bytes = buildFont({{"maxp", maxp(3)}, {"head", head()}, {"maxp", maxp(9)}});
  auto font = parse(bytes);
  EXPECT_EQ(font->tableTags(), (std::vector<std::string>{"maxp", "head"}));
  EXPECT_EQ(font->glyphCount(), 9);
  EXPECT_FALSE(font->tableOffset("GSUB").has_value());
  EXPECT_FALSE(font->tableLength("GSUB").has_value());
  // The fonts from withCmap also lack maxp and still parse; the table is missed when the glyph
  // count is asked for.
  EXPECT_EQ(errorOf([] {
              parse(buildFont({{"head", head()}}))->glyphCount();
            }),
            "Missing 'maxp' table");
}

TEST(FontContainer, NameRecordsByPlatform) {
  EXPECT_FALSE(parse(buildFont({{"maxp", maxp(1)}}))->familyName().has_value());
  auto mac = parse(buildFont({{"name", nameTable({{1, 1, {'L', 0xE9, 'a'}}})}}));
  // The literal is split because a hex escape takes as many hex digits as follow, and the "a"
  // would otherwise join \xA9.
  EXPECT_EQ(mac->familyName(), std::string("L\xC3\xA9"
                                           "a"));  // Latin-1 é as UTF-8
  // The Windows record wins although the Macintosh one comes first.
  auto both =
      parse(buildFont({{"name", nameTable({{1, 1, {'M', 'a', 'c'}}, {3, 1, utf16be("Win")}})}}));
  EXPECT_EQ(both->familyName(), std::string("Win"));
}

TEST(FontReaderOps, OffsetSizes) {
  std::vector<std::uint8_t> data = {1, 2, 3, 4, 5};
  FontReader r(FontBytes::view(data.data(), data.size()));
  EXPECT_EQ(r.uN(0, 3), 0x010203u);
  EXPECT_EQ(r.u24(1), 0x020304u);
  for (int size : {0, 5}) {
    EXPECT_EQ(errorOf([&] { r.uN(0, size); }), "Invalid offset size " + std::to_string(size));
  }
  // Bytes 2 to 5 would be needed, but the last one is at 4.
  EXPECT_EQ(errorOf([&] { r.u32(2); }), "Read of 4 bytes at 2 is outside the font (5 bytes)");
}

// ---- cmap ----

namespace {

Bytes cmap4(const std::vector<std::tuple<int, int, int, int>>& segs,
            const std::vector<int>& glyphArray = {}) {
  // segs: start, end, idDelta, idRangeOffset
  Bytes s;
  int segX2 = static_cast<int>(segs.size()) * 2;
  // Length, language and the three search fields stay zero; only the doubled segment count is
  // filled in.
  s.u16(4).u16(0).u16(0).u16(segX2).u16(0).u16(0).u16(0);
  for (auto& [st, en, d, ro] : segs) s.u16(en);
  s.u16(0);
  for (auto& [st, en, d, ro] : segs) s.u16(st);
  for (auto& [st, en, d, ro] : segs) s.u16(static_cast<std::uint16_t>(d));
  // The glyph array has to follow directly, because a non-zero range offset counts bytes from its
  // own position in this list.
  for (auto& [st, en, d, ro] : segs) s.u16(ro);
  for (int g : glyphArray) s.u16(g);
  return s;
}

Bytes cmap12(const std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>>& groups) {
  Bytes s;
  // The header is 16 bytes and each group 12: first code point, last code point, and the glyph of
  // the first.
  s.u16(12)
      .u16(0)
      .u32(16 + 12 * groups.size())
      .u32(0)
      .u32(static_cast<std::uint32_t>(groups.size()));
  for (auto& [a, b, g] : groups) s.u32(a).u32(b).u32(g);
  return s;
}

Bytes cmapTable(const std::vector<std::tuple<int, int, Bytes>>& subtables) {
  Bytes c;
  c.u16(0).u16(static_cast<std::uint32_t>(subtables.size()));
  // Subtable offsets count from the start of the table, past the 4-byte header and the 8-byte
  // records.
  std::uint32_t off = 4 + 8 * subtables.size();
  for (auto& [p, e, sub] : subtables) {
    c.u16(p).u16(e).u32(off);
    off += sub.size();
  }
  for (auto& [p, e, sub] : subtables) c.append(sub);
  return c;
}

std::shared_ptr<OpenTypeFont> withCmap(const Bytes& cmap) {
  return parse(buildFont({{"cmap", cmap}}));
}

}  // namespace

// Format 4 would map 0x41 to 0x42 and format 12 maps it to 9, so the glyph shows which subtable
// was chosen, whatever their order. For two subtables of equal rank the first one stays: 0x42,
// where the second would give 0x43.
TEST(CharacterMap, PrefersFormat12AndFirstOfEqualScore) {
  Bytes f4 = cmap4({{0x41, 0x41, 1, 0}, {0xFFFF, 0xFFFF, 1, 0}});
  Bytes f12 = cmap12({{0x41, 0x41, 9}});
  for (bool f4First : {true, false}) {
    auto font = withCmap(f4First ? cmapTable({{3, 1, f4}, {3, 10, f12}})
                                 : cmapTable({{3, 10, f12}, {3, 1, f4}}));
    EXPECT_EQ(font->glyphForCodePoint(0x41), 9);
  }
  auto first = withCmap(cmapTable({{0, 3, cmap4({{0x41, 0x41, 1, 0}, {0xFFFF, 0xFFFF, 1, 0}})},
                                   {0, 4, cmap4({{0x41, 0x41, 2, 0}, {0xFFFF, 0xFFFF, 1, 0}})}}));
  EXPECT_EQ(first->glyphForCodePoint(0x41), 0x42);
}

TEST(CharacterMap, UnscoredSubtablesGiveAnEmptyMap) {
  Bytes f0;
  // A format 0 table is 6 + 256 bytes long. It maps 0x41 to itself, so a result of 0 shows that
  // the subtable was not used.
  f0.u16(0).u16(262).u16(0);
  for (int i = 0; i < 256; ++i) f0.u8(i);
  auto font = withCmap(cmapTable({{1, 0, f0}}));
  EXPECT_EQ(font->glyphForCodePoint(0x41), 0);
  EXPECT_TRUE(font->codePoints().empty());
}

TEST(CharacterMap, Format4Details) {
  // 0xFFFF never maps; idDelta -1 maps 0x41 to 0x40; a glyph array entry of 0 leaves a gap.
  auto font = withCmap(cmapTable(
      {{3, 1,
        cmap4({{0x41, 0x41, 0xFFFF, 0}, {0x61, 0x62, 0, 4}, {0xFFFF, 0xFFFF, 1, 0}}, {7, 0})}}));
  EXPECT_EQ(font->glyphForCodePoint(0x41), 0x40);
  EXPECT_EQ(font->glyphForCodePoint(0x61), 7);
  EXPECT_EQ(font->glyphForCodePoint(0x62), 0);
  EXPECT_EQ(font->glyphForCodePoint(0xFFFF), 0);
  EXPECT_EQ(font->codePoints(), (std::vector<std::uint32_t>{0x41, 0x61}));
}

// Unlike format 4, a code point mapped to glyph 0 is still listed, here 0x30. The group from 0x50
// to 0x4F is reversed and adds nothing.
TEST(CharacterMap, Format12EntersGlyphZero) {
  auto font = withCmap(cmapTable({{3, 10, cmap12({{0x30, 0x31, 0}, {0x50, 0x4F, 3}})}}));
  EXPECT_EQ(font->codePoints(), (std::vector<std::uint32_t>{0x30, 0x31}));
  EXPECT_EQ(font->glyphForCodePoint(0x31), 1);
}

// ---- metrics ----

TEST(HorizontalMetrics, ShortMetricsRepeatTheLastAdvance) {
  auto font =
      parse(buildFont({{"maxp", maxp(8)},
                       {"hhea", hhea(3)},
                       {"hmtx", hmtx({{100, 1}, {200, 2}, {300, 3}}, {10, 11, 12, 13, 14})}}));
  EXPECT_EQ(font->advance(7), 300);
  EXPECT_EQ(font->leftSideBearing(7), 14);
  EXPECT_EQ(font->leftSideBearing(1), 2);
  EXPECT_EQ(font->advance(-1), 0);
  EXPECT_EQ(font->advance(8), 0);
}

TEST(HorizontalMetrics, XHeightSources) {
  auto os2 = [](int version, int sx) {
    Bytes o;
    // sxHeight lies at offset 86, after zero padding.
    o.u16(version);
    while (o.size() < 86) o.u8(0);
    o.i16(sx).u16(0);
    return o;
  };
  EXPECT_EQ(parse(buildFont({{"OS/2", os2(4, 430)}}))->xHeight(), 430);
  // Without a usable sxHeight the ink of "x" decides; a font without "x" has none.
  auto noX = [&](const Bytes& o) {
    // The cmap has no subtables, so "x" cannot be found and the fallback ends at 0.
    return parse(buildFont({{"OS/2", o}, {"cmap", cmapTable({})}}))->xHeight();
  };
  // Version 1 has no sxHeight, so the 430 stored there is ignored; in version 4 a value of 0
  // counts as unset.
  EXPECT_EQ(noX(os2(1, 430)), 0);
  EXPECT_EQ(noX(os2(4, 0)), 0);
}

// ---- variations ----

namespace {

Bytes fvar(const std::vector<std::tuple<std::string, double, double, double>>& axes) {
  Bytes f;
  // The header is 16 bytes, so the axes start there, at 20 bytes each. No instances are declared.
  // Axis values are written as 16.16 fixed point, hence the factor 65536.
  f.u16(1).u16(0).u16(16).u16(2).u16(static_cast<std::uint32_t>(axes.size())).u16(20).u16(0).u16(8);
  for (auto& [tag, mn, df, mx] : axes)
    f.tag(tag)
        .u32(static_cast<std::uint32_t>(std::lround(mn * 65536)))
        .u32(static_cast<std::uint32_t>(std::lround(df * 65536)))
        .u32(static_cast<std::uint32_t>(std::lround(mx * 65536)))
        .u16(0)
        .u16(256);
  return f;
}

}  // namespace

TEST(FontVariations, NormalisesUserValues) {
  auto font = parse(buildFont({{"fvar", fvar({{"wght", 100, 400, 900}, {"wdth", 50, 50, 100}})}}));
  const FontVariationAxes* axes = font->variationAxes();
  ASSERT_NE(axes, nullptr);
  struct Row {
    double user;
    double expected;
  };
  // Each side of the default is scaled on its own: (650 - 400) / 500 = 0.5 and (250 - 400) / 300 =
  // -0.5. The value 50 is clamped to the minimum 100 first, giving -1.
  for (Row row : {Row{900, 1.0}, {650, 0.5}, {250, -0.5}, {50, -1.0}}) {
    EXPECT_DOUBLE_EQ(axes->normalize({{"wght", row.user}})[0], row.expected) << row.user;
  }
  // An axis the caller does not name stays at its default, which is 0 after normalising.
  EXPECT_DOUBLE_EQ(axes->normalize({})[0], 0.0);
  // The lower side has zero width here, so the result must be 0 and not a division by zero.
  EXPECT_DOUBLE_EQ(axes->normalize({{"wdth", 10}})[1], 0.0);  // min equals default
  EXPECT_EQ(axes->axes()[0].toString(), "FontAxis(wght, 100\u2026400\u2026900)");
}

TEST(FontVariations, AvarSegmentMapsAndAxisCountMismatch) {
  Bytes avar;
  // One axis with a map of four points. It bends the scale at 0.5, which becomes 0.25.
  avar.u16(1).u16(0).u16(0).u16(1).u16(4);
  for (auto [from, to] :
       std::vector<std::pair<int, int>>{{-16384, -16384}, {0, 0}, {8192, 4096}, {16384, 16384}})
    avar.i16(from).i16(to);
  auto font = parse(buildFont({{"fvar", fvar({{"wght", 0, 0, 1}})}, {"avar", avar}}));
  // The axis runs from 0 to 1 with default 0, so user values are already normalised. 0.25 is 4096,
  // halfway to 8192, and maps to 2048; 0.75 is 12288, halfway through the next segment, and maps
  // to (4096 + 16384) / 2 = 10240.
  EXPECT_DOUBLE_EQ(font->variationAxes()->normalize({{"wght", 0.25}})[0], 2048 / 16384.0);
  EXPECT_DOUBLE_EQ(font->variationAxes()->normalize({{"wght", 0.75}})[0], 10240 / 16384.0);
  Bytes bad = avar;
  // Byte 6 holds the axis count. Two axes disagree with the one in fvar, so the whole avar table
  // is ignored and 0.25 comes back unchanged.
  bad.set16(6, 2);
  auto ignored = parse(buildFont({{"fvar", fvar({{"wght", 0, 0, 1}})}, {"avar", bad}}));
  EXPECT_DOUBLE_EQ(ignored->variationAxes()->normalize({{"wght", 0.25}})[0], 0.25);
}

TEST(FontVariations, CountsAndSizesMustFitTheTable) {
  // Header: version, axes at 16, axis count and size, instance count and size.
  auto table = [](int axisCount, int axisSize, int instanceCount, int instanceSize, int axisRecords,
                  int instanceRecords) {
    Bytes f;
    f.u16(1)
        .u16(0)
        .u16(16)
        .u16(2)
        .u16(axisCount)
        .u16(axisSize)
        .u16(instanceCount)
        .u16(instanceSize);
    for (int i = 0; i < axisRecords; ++i)
      f.tag(i == 0 ? "wght" : "wdth").u32(100 << 16).u32(400 << 16).u32(900 << 16).u16(0).u16(256);
    for (int j = 0; j < instanceRecords; ++j) f.u16(257).u16(0).u32((300 + 100 * j) << 16);
    return f;
  };
  struct Case {
    const char* what;
    Bytes fvar;
    std::size_t axes, instances;
  };
  // An instance needs 4 bytes plus 4 per axis: 8 for one axis, 12 for two. A list that is too
  // small per record or does not fit the table is dropped whole, even if some records are present;
  // 400 axes of 20 bytes likewise leave none, not one. The axes object itself exists in each case.
  const std::vector<Case> cases = {
      {"well formed", table(1, 20, 2, 8, 1, 2), 1, 2},
      {"instance size 0", table(1, 20, 65535, 0, 1, 2), 1, 0},
      {"instance smaller than its coordinates", table(2, 20, 2, 4, 2, 2), 2, 0},
      {"more instances than fit", table(1, 20, 65535, 8, 1, 2), 1, 0},
      {"axis size 0", table(65535, 0, 65535, 0, 1, 0), 0, 0},
      {"400 axes in a table of one", table(400, 20, 65535, 1604, 1, 0), 0, 0},
  };
  // The thread's own CPU time: the bound is on the parse's work, which a busy machine that
  // leaves the thread waiting for a core does not stretch.
  auto cpuNow = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
  };
  for (const auto& c : cases) {
    const auto start = cpuNow();
    auto font = parse(buildFont({{"fvar", c.fvar}}));
    const FontVariationAxes* axes = font->variationAxes();
    ASSERT_NE(axes, nullptr) << c.what;
    EXPECT_EQ(axes->axes().size(), c.axes) << c.what;
    EXPECT_EQ(axes->instances().size(), c.instances) << c.what;
    // The limit catches a parser that loops over the declared counts, such as 65535 records of
    // size 0.
    EXPECT_LT(cpuNow() - start, std::chrono::milliseconds(500)) << c.what;
  }
  auto font = parse(buildFont({{"fvar", table(1, 20, 2, 8, 1, 2)}}));
  const auto& instances = font->variationAxes()->instances();
  // Instance 1 was written with coordinate 300 + 100 * 1.
  EXPECT_EQ(instances[1].coordinates,
            (std::vector<std::pair<std::string, double>>{{"wght", 400.0}}));
}

TEST(FontVariations, InstancesAreCachedOnTheRoot) {
  auto font = parse(buildFont({{"fvar", fvar({{"wght", 100, 400, 900}})}}));
  // No settings, or settings equal to the defaults, return the font itself and create no instance.
  EXPECT_EQ(font->instance({}).get(), font.get());
  EXPECT_EQ(font->instance({{"wght", 400}}).get(), font.get());
  auto a = font->instance({{"wght", 650}});
  EXPECT_NE(a.get(), font.get());
  EXPECT_EQ(font->instance({{"wght", 650}}).get(), a.get());
  // An instance made from another instance belongs to the original font, not to the one it was
  // requested from. Its axis values are absolute, so 900 does not build on 650.
  auto sibling = a->instance({{"wght", 900}});
  EXPECT_EQ(&sibling->root(), font.get());
  EXPECT_EQ(font->variations(), (std::vector<std::pair<std::string, double>>{{"wght", 400}}));
  EXPECT_EQ(a->variations(), (std::vector<std::pair<std::string, double>>{{"wght", 650}}));
}

TEST(ItemVariations, RegionScalarsAndDeltaSetIndexes) {
  // One axis, one region (start -0.5, peak 0.5, end 1.0: invalid, so it does not restrict), one
  // data set of one row with delta 100.
  Bytes store;
  // The store header is 12 bytes and the region list 10, which puts the data at 22.
  store.u16(1).u32(12).u16(1).u32(22);
  store.u16(1).u16(1).f2dot14(-0.5).f2dot14(0.5).f2dot14(1.0);  // region list at 12
  store.u16(1).u16(0).u16(1).u16(0).u8(100);                    // data at 22
  std::vector<std::uint8_t> data = store.b;
  FontReader r(FontBytes::view(data.data(), data.size()));
  // Interpolating from -0.5 to 0.5 would give 75; the full 100 shows that the region is not
  // applied as a restriction.
  EXPECT_DOUBLE_EQ(ItemVariationStore(r, 0, {0.25}).delta(0), 100);
  // At the default position, with coordinates of zero or none at all, the delta is 0 even for this
  // region.
  EXPECT_DOUBLE_EQ(ItemVariationStore(r, 0, {0.0}).delta(0), 0);
  EXPECT_DOUBLE_EQ(ItemVariationStore(r, 0, {}).delta(0), 0);
  // Both halves of the index are 0xFFFF, the value reserved for "no variation data".
  EXPECT_DOUBLE_EQ(ItemVariationStore(r, 0, {0.25}).delta(0xFFFFFFFF), 0);

  Bytes map;
  // Entry format 0x11 means two-byte entries with 2 bits for the inner index. The entry 7 is
  // binary 111, so the inner index is 3 and the outer one 1.
  map.u8(0).u8(0x11).u16(1).u16(0x0007);
  std::vector<std::uint8_t> m = map.b;
  FontReader mr(FontBytes::view(m.data(), m.size()));
  EXPECT_EQ(deltaSetIndex(mr, 0, 0), (1u << 16) | 3u);
  EXPECT_EQ(deltaSetIndex(mr, 0, 5), (1u << 16) | 3u);  // past the end uses the last entry
}
