#pragma once
// Which form the top bar of a pushed screen takes, and its sizes.

namespace pexaro {

struct AppBarLayout {
  bool featureBar = false;  // the desktop feature bar (else the compact toolbar)
  double toolbarHeight = 56;
  double leadingWidth = 0;
  double titleSize = 17;  // before Responsive::text
  double titleSpacing = 12;
  double actionsMargin = 6;
  double horizontalPadding = 28;  // feature bar only
};

inline constexpr double kPhoneToolbarHeight = 56;

// `hasLeading`: a leading view or a back button is shown in the compact bar.
AppBarLayout appBarLayout(bool hasFeatureIcon, double windowWidth, bool hasLeading,
                          double barWidth = 0);
// Height the bar reports to the page: 72 with a feature icon, else 52, plus the bottom strip.
double appBarPreferredHeight(bool hasFeatureIcon, double bottomHeight = 0);

}  // namespace pexaro
