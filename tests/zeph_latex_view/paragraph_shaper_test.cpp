// The Pango shaper: per-em metrics from the font itself, a bounded cache, one direction rule.
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include "zeph_latex_view/math_painter.h"

using namespace zeph::latex;

namespace paragraph_shaper_test {

TEST(PangoShaper, MeasuresPerEmWithTheFontsOwnHeight) {
  PangoTextShaper shaper{MathTextFonts{}};
  const ShapedText one = shaper.shape(u"x", TextFont{});
  const ShapedText two = shaper.shape(u"xx", TextFont{});
  EXPECT_GT(one.width, 0.2);
  EXPECT_LT(one.width, 1.0);
  EXPECT_NEAR(two.width, 2 * one.width, 0.02);
  // Height: one em in the proportion of the font's ascent and descent, the same for every run.
  const ShapedText tall = shaper.shape(u"Ág", TextFont{});
  EXPECT_DOUBLE_EQ(tall.ascent, one.ascent);
  EXPECT_DOUBLE_EQ(tall.descent, one.descent);
  EXPECT_GT(one.ascent, 0.6);
  EXPECT_GT(one.descent, 0.1);
  EXPECT_NEAR(one.ascent + one.descent, 1.0, 1e-9);
  // Bold is another entry, with another width.
  const std::size_t before = shaper.cacheSize();
  shaper.shape(u"xx", TextFont{TextFamily::roman, true});
  EXPECT_EQ(shaper.cacheSize(), before + 1);
  shaper.shape(u"xx", TextFont{});
  EXPECT_EQ(shaper.cacheSize(), before + 1);
}

TEST(PangoShaper, CacheIsBoundedLeastRecentlyUsed) {
  PangoTextShaper shaper{MathTextFonts{}};
  const ShapedText keep = shaper.shape(u"kept", TextFont{});
  for (std::size_t i = 0; i < PangoTextShaper::kCacheLimit + 50; ++i) {
    std::u16string t = u"w";
    for (char c : std::to_string(i)) t += static_cast<char16_t>(c);
    shaper.shape(t, TextFont{});
    if (i % 1000 == 0) shaper.shape(u"kept", TextFont{});  // recently used: stays
  }
  EXPECT_EQ(shaper.cacheSize(), PangoTextShaper::kCacheLimit);
  EXPECT_DOUBLE_EQ(shaper.shape(u"kept", TextFont{}).width, keep.width);
}

TEST(PangoShaper, DirectionIsTheFirstStrongCharacters) {
  PangoTextShaper shaper{MathTextFonts{}};
  for (const auto& [text, rtl] : std::vector<std::pair<std::u16string, bool>>{
           {u"12 שלום", true}, {u"ab שלום", false}, {u"\uFEFFab", true}}) {
    PangoLayout* l = shaper.buildParagraph(text, TextFont{}, 20, std::nullopt);
    EXPECT_EQ(pango_context_get_base_dir(pango_layout_get_context(l)),
              rtl ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR);
    g_object_unref(l);
  }
  PangoLayout* forced = shaper.buildParagraph(u"abc", TextFont{}, 20, true);
  EXPECT_EQ(pango_context_get_base_dir(pango_layout_get_context(forced)), PANGO_DIRECTION_RTL);
  g_object_unref(forced);
}

}  // namespace paragraph_shaper_test
