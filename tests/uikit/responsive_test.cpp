/*
 * Checks how window width selects a size class and the spacing, text, icon, padding and width
 * limits that go with it. Widths sit on and just below each bound, because a bound belongs to the
 * class above it. Responsive reads its WindowMetrics anew on each call, while the section cap is a
 * separate rule that takes a width directly.
 */
#include <gtest/gtest.h>

#include "core/utils/responsive.h"

namespace pexaro {
namespace {

TEST(ResponsiveTest, ClassBoundsAreExact) {
  struct Case {
    double w;
    bool small, phone, tablet, desktop;
  };
  // Below 375 a window counts as both small phone and phone; the other classes exclude each other.
  const Case cases[] = {
      {0, true, true, false, false},     {374.9, true, true, false, false},
      {375, false, true, false, false},  {599.9, false, true, false, false},
      {600, false, false, true, false},  {1023.9, false, false, true, false},
      {1024, false, false, false, true}, {2560, false, false, false, true},
  };
  for (const auto& c : cases) {
    WindowMetrics m{c.w, 800};
    Responsive r(m);
    EXPECT_EQ(r.isSmallPhone(), c.small) << c.w;
    EXPECT_EQ(r.isPhone(), c.phone) << c.w;
    EXPECT_EQ(r.isTablet(), c.tablet) << c.w;
    EXPECT_EQ(r.isDesktop(), c.desktop) << c.w;
  }
}

TEST(ResponsiveTest, PerClassValues) {
  struct Case {
    double w;
    double scale, text14, icon18, padding, maxWidth, maxFormWidth;
  };
  // Spacing, text and icons grow by different factors: at 1024, space(10) is 12, text(14) is 15.4
  // (1.1 times) and icon(18) is 20.7 (1.15 times). On phones both maximum widths are simply the
  // window width.
  const Case cases[] = {
      {1024, 1.2, 15.4, 20.7, 32, 1200, 500},  {1600, 1.2, 15.4, 20.7, 32, 1200, 500},
      {1023.9, 1.1, 14.7, 19.8, 24, 800, 600}, {600, 1.1, 14.7, 19.8, 24, 800, 600},
      {599, 1.0, 14, 18, 16, 599, 599},        {375, 1.0, 14, 18, 16, 375, 375},
      {374, 0.95, 13.3, 17.1, 12, 374, 374},
  };
  for (const auto& c : cases) {
    WindowMetrics m{c.w, 800};
    Responsive r(m);
    EXPECT_DOUBLE_EQ(r.space(10), 10 * c.scale) << c.w;
    EXPECT_NEAR(r.text(14), c.text14, 1e-9) << c.w;
    EXPECT_NEAR(r.icon(18), c.icon18, 1e-9) << c.w;
    EXPECT_EQ(r.padding(), EdgeInsets::all(c.padding)) << c.w;
    EXPECT_EQ(r.paddingH(), (EdgeInsets{c.padding, 0, c.padding, 0})) << c.w;
    EXPECT_NEAR(r.paddingAll().top, 24 * c.scale, 1e-9) << c.w;
    EXPECT_NEAR(r.horizontalSpaceMedium(), 16 * c.scale, 1e-9);
    EXPECT_NEAR(r.verticalSpaceSmall(), 8 * c.scale, 1e-9);
    EXPECT_EQ(r.maxWidth(), c.maxWidth) << c.w;
    EXPECT_EQ(r.maxFormWidth(), c.maxFormWidth) << c.w;
  }
  WindowMetrics desk{1024, 700};
  EXPECT_DOUBLE_EQ(Responsive(desk).space(10), 12);
  WindowMetrics small{374, 700};
  EXPECT_NEAR(Responsive(small).text(20), 19, 1e-9);
}

TEST(ResponsiveTest, ReadsTheWindowWidthOnEveryCall) {
  WindowMetrics m{400, 800};
  Responsive r(m);
  EXPECT_TRUE(r.isPhone());
  // The change shows through the existing object, so the metrics must outlive it.
  m.width = 1300;
  EXPECT_TRUE(r.isDesktop());
  EXPECT_EQ(r.padding().left, 32);
}

TEST(ResponsiveSectionTest, CapsOnlyStrictlyAbove900) {
  // At exactly 900 there is still no cap.
  EXPECT_EQ(ResponsiveSectionRule::cap(900, 1560), std::nullopt);
  EXPECT_EQ(ResponsiveSectionRule::cap(900.5, 1560), 1560);
  EXPECT_EQ(ResponsiveSectionRule::cap(400, 1560), std::nullopt);
}

}  // namespace
}  // namespace pexaro
