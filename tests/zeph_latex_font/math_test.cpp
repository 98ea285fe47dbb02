// GSUB candidates, MATH table records and the math font over synthetic and built-in fonts.
#include <gtest/gtest.h>

#include "font_builder.h"
#include "zeph_latex/font/gsub_table.h"
#include "zeph_latex/font/math_font.h"
#include "zeph_latex/font/math_table.h"
#include "zeph_latex/font/opentype_font.h"

using namespace zeph::latex;
using namespace fonttest;

namespace {

FontReader readerOf(const Bytes& b) {
  return FontReader(FontBytes::copyOf(b.b.data(), b.b.size()));
}

// GSUB with one feature record per (tag, lookups) and the given lookups (type, subtable bytes).
Bytes gsub(const std::vector<std::pair<std::string, std::vector<int>>>& features,
           const std::vector<std::pair<int, Bytes>>& lookups) {
  Bytes featureList;
  featureList.u16(static_cast<std::uint32_t>(features.size()));
  // Feature offsets count from the start of the feature list, past the 2-byte count and the 6-byte
  // records. With two records the first feature table starts at 14, and if that holds one lookup
  // index (6 bytes) the second starts at 20.
  std::uint32_t off = 2 + 6 * features.size();
  std::vector<Bytes> tables;
  for (const auto& [tag, idx] : features) {
    featureList.tag(tag).u16(off);
    Bytes t;
    t.u16(0).u16(static_cast<std::uint32_t>(idx.size()));
    for (int i : idx) t.u16(i);
    off += t.size();
    tables.push_back(t);
  }
  for (const Bytes& t : tables) featureList.append(t);
  Bytes lookupList;
  lookupList.u16(static_cast<std::uint32_t>(lookups.size()));
  std::uint32_t loff = 2 + 2 * lookups.size();
  std::vector<Bytes> ls;
  for (const auto& [type, sub] : lookups) {
    lookupList.u16(loff);
    Bytes l;
    // The lookup header is four 16-bit fields, so its single subtable starts at offset 8, directly
    // behind it.
    l.u16(type).u16(0).u16(1).u16(8).append(sub);
    loff += l.size();
    ls.push_back(l);
  }
  for (const Bytes& l : ls) lookupList.append(l);
  Bytes g;
  // A script list offset of 0 means no script refers to the features; they can be found by tag
  // only. The feature list follows the 10-byte header and the lookup list comes last.
  g.u16(1).u16(0).u16(0).u16(10).u16(static_cast<std::uint32_t>(10 + featureList.size()));
  g.append(featureList).append(lookupList);
  return g;
}

Bytes coverage1(const std::vector<int>& glyphs) {
  Bytes c;
  c.u16(1).u16(static_cast<std::uint32_t>(glyphs.size()));
  for (int g : glyphs) c.u16(g);
  return c;
}

// Coverage sits at 6, after three 16-bit fields. The delta is added modulo 65536, so glyph 1 with
// delta -3 becomes 65534.
Bytes singleFormat1(const std::vector<int>& glyphs, int delta) {
  Bytes s;
  s.u16(1).u16(6).i16(delta).append(coverage1(glyphs));
  return s;
}

Bytes alternates(const std::vector<std::pair<int, std::vector<int>>>& sets) {
  Bytes s;
  std::vector<int> glyphs;
  for (auto& [g, alts] : sets) glyphs.push_back(g);
  Bytes cov = coverage1(glyphs);
  // Layout is the header with one offset per set, then the coverage, then the sets. For one set of
  // one glyph the coverage starts at 8 and the set at 14.
  std::uint32_t head = 6 + 2 * sets.size();
  s.u16(1).u16(head).u16(static_cast<std::uint32_t>(sets.size()));
  std::uint32_t off = head + cov.size();
  std::vector<Bytes> bodies;
  for (auto& [g, alts] : sets) {
    s.u16(off);
    Bytes a;
    a.u16(static_cast<std::uint32_t>(alts.size()));
    for (int x : alts) a.u16(x);
    off += a.size();
    bodies.push_back(a);
  }
  s.append(cov);
  for (const Bytes& a : bodies) s.append(a);
  return s;
}

}  // namespace

// Two records share the tag "ssty" and both name lookup 0; their lookups are merged. Glyph 5 is in
// both lookups and keeps the alternates 6 and 7 from lookup 0, not the 2 that the delta of lookup
// 1 would give.
TEST(GsubTableTest, FeatureCandidates) {
  Bytes g = gsub({{"ssty", {0}}, {"ssty", {0, 1}}},
                 {{3, alternates({{5, {6, 7}}})}, {1, singleFormat1({5, 1}, -3)}});
  FontReader r = readerOf(g);
  GsubTable table(r, 0, {});
  const GlyphMap& ssty = table.feature("ssty");
  EXPECT_EQ(ssty.at(5), (std::vector<int>{6, 7}));  // the first lookup decides
  EXPECT_EQ(ssty.at(1), (std::vector<int>{65534}));
  EXPECT_TRUE(table.feature("smcp").empty());
  EXPECT_TRUE(featureVariationSubstitutions(r, 0, {}, nullptr).empty());  // GSUB 1.0
}

TEST(GsubTableTest, MalformedDataGivesWhatWasRead) {
  Bytes g = gsub({{"ssty", {0, 1}}}, {{1, singleFormat1({3}, 1)}, {1, singleFormat1({4}, 1)}});
  // The lookup list ends the table, so these two bytes are glyph 4 in the last coverage, whose
  // count still says 1. Reading it runs off the end, yet the entry from the first lookup must
  // survive.
  g.b.erase(g.b.end() - 2, g.b.end());  // cut the second lookup's coverage
  FontReader r = readerOf(g);
  GsubTable table(r, 0, {});
  EXPECT_EQ(table.feature("ssty").at(3), (std::vector<int>{4}));
  EXPECT_FALSE(table.feature("ssty").count(4));
}

TEST(MathTableTest, CoverageAndKernSteps) {
  Bytes c;
  // Format 2 with two ranges: glyphs 10 to 12 starting at coverage index 3, and glyph 20 claiming
  // index 0.
  c.u16(2).u16(2).u16(10).u16(12).u16(3).u16(20).u16(20).u16(0);
  FontReader r = readerOf(c);
  // Indexes 0 to 2 have no glyph and are filled with -1. Glyph 20 lands at index 6, behind what
  // was already read, and not at its stated index 0.
  EXPECT_EQ(readCoverage(r, 0), (std::vector<int>{-1, -1, -1, 10, 11, 12, 20}));
  Bytes bad;
  bad.u16(3);
  FontReader br = readerOf(bad);
  EXPECT_THROW(readCoverage(br, 0), FontFormatException);
  // There is one more kern than heights. A height equal to a boundary belongs to the step above
  // it, so 100 gives 20 while 99 gives 10, and heights beyond the last boundary keep the last
  // kern.
  MathKern k{{100, 300}, {10, 20, 30}};
  struct Row {
    double h;
    int kern;
  };
  for (Row row : {Row{99, 10}, {100, 20}, {299, 20}, {300, 30}, {1e9, 30}})
    EXPECT_EQ(k.at(row.h), row.kern) << row.h;
}

TEST(MathFontTest, LatinModernAnswersInEm) {
  const MathFont& lm = MathFont::latinModern();
  // Repeated calls return the same object, so references to it can be compared by address.
  EXPECT_EQ(&lm, &MathFont::latinModern());
  EXPECT_EQ(lm.name(), "Latin Modern Math");
  // Percentages come back as fractions and lengths in em, hence 0.7 and 0.25.
  EXPECT_DOUBLE_EQ(lm.constant("scriptPercentScaleDown"), 0.7);
  EXPECT_DOUBLE_EQ(lm.constant("axisHeight"), 0.25);
  EXPECT_DOUBLE_EQ(lm.constant("radicalDegreeBottomRaisePercent"), 0.6);
  try {
    lm.constant("noSuchThing");
    FAIL();
  } catch (const InvalidArgumentError& e) {
    EXPECT_EQ(e.message(), "no such constant");
    EXPECT_EQ(e.value(), "noSuchThing");
  }
  int a = lm.glyph('a');
  ASSERT_NE(a, 0);
  for (MathKernCorner c : {MathKernCorner::topRight, MathKernCorner::bottomRight})
    EXPECT_EQ(lm.kernAt(a, c, 0.3), 0);
  EXPECT_NE(lm.scriptVariant(lm.glyph(0x2032), 1), lm.glyph(0x2032));  // prime has ssty variants
  EXPECT_EQ(lm.scriptVariant(a, 0), a);
  auto paren = lm.verticalStretch(lm.glyph('('));
  ASSERT_TRUE(paren.has_value());
  EXPECT_GT(paren->variants.size(), 1u);
  EXPECT_FALSE(paren->parts.empty());
  EXPECT_EQ(lm.metrics(a).advance, lm.font().advance(a) / 1000.0);
  // A glyph id outside the font yields default metrics and does not throw.
  EXPECT_EQ(lm.metrics(-5), GlyphMetrics{});
}

TEST(MathTableTest, KernInfoRecords) {
  // MATH header, zero constants, glyph info with only kern info: glyph 3 has a top-right kern.
  Bytes m;
  // The header takes 10 bytes, so the constants start at 10 and the glyph info at 224. The last
  // offset, 0, leaves out the variants, which is why verticalConstruction returns null below.
  m.u32(0x00010000).u16(10).u16(10 + 214).u16(0);
  for (int i = 0; i < 214; ++i) m.u8(0);
  std::size_t glyphInfo = m.size();
  m.u16(0).u16(0).u16(0).u16(8);
  std::size_t kernInfo = m.size();
  m.u16(12).u16(1).u16(18).u16(0).u16(0).u16(0);           // coverage at +12, one record
  m.append(coverage1({3}));                                // +12
  // Each height and kern is followed by a zero device offset. The first kern, 10, applies below
  // height 100 and the second, 20, from 100 on.
  m.u16(1).i16(100).u16(0).i16(10).u16(0).i16(20).u16(0);  // +18: one height, two kerns
  ASSERT_EQ(kernInfo - glyphInfo, 8u);
  FontReader r = readerOf(m);
  auto table = MathTable::parse(r, 0, nullptr);
  EXPECT_EQ(table->kernInfo(2), nullptr);
  const MathKernInfo* k = table->kernInfo(3);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(k->topRight.has_value());
  EXPECT_FALSE(k->bottomRight.has_value());
  EXPECT_EQ(k->topRight->at(99), 10);
  EXPECT_EQ(k->topRight->at(100), 20);
  EXPECT_EQ(table->kernInfo(3), k);  // cached
  EXPECT_FALSE(table->italicsCorrection(3).has_value());
  EXPECT_EQ(table->verticalConstruction(3), nullptr);
}

// The font has no name table either, so the message falls back to 'unknown'.
TEST(MathFontTest, RejectsFontsWithoutMath) {
  auto plain = buildFont({{"head", head()}, {"maxp", maxp(1)}});
  try {
    MathFont::fromBytes(FontBytes::copyOf(plain.data(), plain.size()));
    FAIL();
  } catch (const FontFormatException& e) {
    EXPECT_EQ(e.message(), "'unknown' has no MATH table; it cannot be used as a math font");
  }
}
