#include <gtest/gtest.h>

#include "markdown/markdown_theme.h"

namespace {

TEST(StyleRecords, ResolvedDefaultsCompareByValue) {
  markdown::ColorScheme dark;
  auto a = markdown::CodeBlockStyle{}.resolve(dark);
  auto b = markdown::CodeBlockStyle{}.resolve(dark);
  EXPECT_EQ(a, b);
  EXPECT_EQ(markdown::hashOf(a), markdown::hashOf(b));
  EXPECT_EQ(a.copyLabel, std::string("Copy code"));
  b.copyLabel = "Copiar";
  EXPECT_FALSE(a == b);
  EXPECT_NE(markdown::hashOf(a), markdown::hashOf(b));
  EXPECT_EQ(markdown::MarkdownViewStyleSheet{}, markdown::MarkdownViewStyleSheet{});
}

TEST(StyleRecords, ChatThemeData) {
  auto d = markdown::MarkdownViewThemeData::chat(markdown::withOpacity(0xFF3D3D3D, 0.5));
  EXPECT_EQ(d.ruleColor, 0x803D3D3Du);
  EXPECT_EQ(d.heading1Style.fontSize, 20);
  EXPECT_EQ(d.heading4Style.fontWeight, 600);
  EXPECT_EQ(d.heading5Style.color, 0xFFB0B0B0u);
  EXPECT_FALSE(d.heading1Rule);
  EXPECT_EQ(d.inlineCodeStyle.backgroundColor, 0xFF8B45A3u);
  EXPECT_EQ(d.inlineCodeStyle.fontScale, 0.94);
  EXPECT_EQ(d.inlineCodeStyle.fontFamily, std::string("JetBrainsMono"));
  markdown::HighlightStyle h;
  h.backgroundColor = 0xFF000000;
  EXPECT_FALSE(h.resolve(markdown::ColorScheme{}).textColor);
  EXPECT_TRUE(markdown::HighlightStyle{}.resolve(markdown::ColorScheme{}).textColor);
}

}  // namespace
