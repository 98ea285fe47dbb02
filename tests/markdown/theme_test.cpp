/*
 * Checks the style records: which defaults resolve fills in for a colour scheme, and that equality
 * and hashes follow field values. It also covers the chat theme's preset values, when a theme
 * tells its dependents about a change, and the text forms of the enums.
 */
#include <gtest/gtest.h>

#include "markdown/markdown_theme.h"
#include "markdown/md_node.h"

namespace {

TEST(StyleRecords, ResolvedDefaultsCompareByValue) {
  markdown::ColorScheme dark;
  auto a = markdown::CodeBlockStyle{}.resolve(dark);
  auto b = markdown::CodeBlockStyle{}.resolve(dark);
  EXPECT_EQ(a, b);
  EXPECT_EQ(markdown::hashOf(a), markdown::hashOf(b));
  EXPECT_EQ(a.copyLabel, std::string("Copy code"));
  // One changed field must show in both the comparison and the hash, or a lookup by hash could
  // take two styles for the same one.
  b.copyLabel = "Copiar";
  EXPECT_FALSE(a == b);
  EXPECT_NE(markdown::hashOf(a), markdown::hashOf(b));
  EXPECT_EQ(markdown::MarkdownViewStyleSheet{}, markdown::MarkdownViewStyleSheet{});
}

TEST(StyleRecords, ChatThemeData) {
  auto d = markdown::MarkdownViewThemeData::chat(markdown::withOpacity(0xFF3D3D3D, 0.5));
  // Opacity replaces only the alpha byte: 255 * 0.5 = 127.5 rounds to 128, which is 0x80, and
  // 3D3D3D stays.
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
  // Setting just the background leaves the text colour unset after resolve; the default text
  // colour comes only when the background is left to its default too.
  EXPECT_FALSE(h.resolve(markdown::ColorScheme{}).textColor);
  EXPECT_TRUE(markdown::HighlightStyle{}.resolve(markdown::ColorScheme{}).textColor);
}

}  // namespace

namespace {

TEST(StyleRecords, AlertDefaultsByTypeAndBrightness) {
  // A scheme is dark unless told otherwise, so only the light one needs its flag set.
  markdown::ColorScheme dark, light;
  light.dark = false;
  auto w = markdown::AlertStyle{}.resolve(markdown::MarkdownAlertType::warning, dark);
  EXPECT_EQ(w.accentColor, 0xFFD29922u);
  // The background is the accent colour made translucent, at 0.12 in a dark scheme and 0.08 in a
  // light one, so a changed accent default changes both.
  EXPECT_EQ(w.backgroundColor, markdown::withOpacity(0xFFD29922, 0.12));
  EXPECT_EQ(w.title, std::string("Warning"));
  auto l = markdown::AlertStyle{}.resolve(markdown::MarkdownAlertType::warning, light);
  EXPECT_EQ(l.accentColor, 0xFF9A6700u);
  EXPECT_EQ(l.backgroundColor, markdown::withOpacity(0xFF9A6700, 0.08));
  auto n = markdown::AlertStyle{}.resolve(markdown::MarkdownAlertType::note, dark);
  EXPECT_EQ(n.title, std::string("Note"));
  EXPECT_NE(markdown::hashOf(n), markdown::hashOf(w));
  EXPECT_EQ(markdown::hashOf(w), markdown::hashOf(markdown::AlertStyle{}.resolve(
                                     markdown::MarkdownAlertType::warning, dark)));
}

// Each pair differs in a single field, so a field left out of the hash would make the two hashes
// equal and fail here.
TEST(StyleRecords, EveryRecordHashesItsFields) {
  markdown::ListStyle a, b;
  EXPECT_EQ(markdown::hashOf(a), markdown::hashOf(b));
  b.bulletShape = markdown::BoxShape::rectangle;
  EXPECT_NE(markdown::hashOf(a), markdown::hashOf(b));
  // Resolving a leaves a circle where no shape was set, though the hashes above were taken from
  // the unresolved records.
  EXPECT_EQ(a.resolve().bulletShape, markdown::BoxShape::circle);
  markdown::LinkStyle la, lb;
  lb.hoverColor = 1;
  EXPECT_NE(markdown::hashOf(la), markdown::hashOf(lb));
  markdown::LatexStyle xa, xb;
  xb.flag = true;
  EXPECT_FALSE(xa == xb);
  EXPECT_NE(markdown::hashOf(xa), markdown::hashOf(xb));
  EXPECT_EQ(markdown::hashOf(markdown::HrStyle{}), markdown::hashOf(markdown::HrStyle{}));
}

// What counts is the identity of the data object, not its content: a second object built from the
// same defaults still notifies, while two themes sharing one pointer do not.
TEST(StyleRecords, ThemeNotifiesOnAnotherDataObject) {
  auto data = std::make_shared<const markdown::MarkdownViewThemeData>();
  markdown::MarkdownViewTheme a(data), same(data);
  markdown::MarkdownViewTheme equal(std::make_shared<const markdown::MarkdownViewThemeData>());
  EXPECT_FALSE(same.updateShouldNotify(a));
  EXPECT_TRUE(equal.updateShouldNotify(a));
}

TEST(StyleRecords, EnumTextForms) {
  EXPECT_EQ(markdown::toString(markdown::MarkdownScope::linkLabel), "MarkdownScope.linkLabel");
  EXPECT_EQ(markdown::toString(markdown::TableOverflow::wrap), "TableOverflow.wrap");
  EXPECT_EQ(markdown::toString(markdown::MarkdownAlertType::caution), "MarkdownAlertType.caution");
  EXPECT_EQ(markdown::toString(markdown::MarkdownViewAnimation::none),
            "MarkdownViewAnimation.none");
}

}  // namespace
