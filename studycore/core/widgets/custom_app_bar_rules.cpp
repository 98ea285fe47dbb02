/*
 * Pure size rules for the top bar, with the window width choosing the form and the bar's width
 * only the feature padding.
 */
#include "core/widgets/custom_app_bar_rules.h"

namespace pexaro {

AppBarLayout appBarLayout(bool hasFeatureIcon, double w, bool hasLeading, double barWidth) {
  AppBarLayout l;
  const bool desktop = w >= 1024, tablet = w >= 600 && w < 1024;
  l.featureBar = hasFeatureIcon && desktop;
  if (l.featureBar) {
    l.toolbarHeight = 72;
    l.horizontalPadding = (barWidth > 0 ? barWidth : w) > 1200 ? 48 : 28;
    l.titleSize = 17;
    return l;
  }
  // A feature icon keeps 72 in the compact form too: an 800 wide window gives 72, not 48.
  l.toolbarHeight = hasFeatureIcon ? 72 : desktop ? 52 : tablet ? 48 : kPhoneToolbarHeight;
  l.leadingWidth = hasLeading ? (desktop ? 56 : 48) : 0;
  l.titleSize = desktop ? 18 : 17;
  l.titleSpacing = desktop ? 16 : 12;
  l.actionsMargin = desktop ? 12 : 6;
  return l;
}

double appBarPreferredHeight(bool hasFeatureIcon, double bottomHeight) {
  return (hasFeatureIcon ? 72 : 52) + bottomHeight;
}

}  // namespace pexaro
