/*
 * Pure arithmetic for sizes, with no state kept between calls; the figure's frame takes its height
 * cap from zoomHeightLimit.
 */
#include "core/widgets/layout_rules.h"

#include <algorithm>
#include <cmath>

namespace pexaro {

std::vector<int> matchedHeightWidths(double width, const std::vector<int>& flex, double gap) {
  std::vector<int> out;
  if (flex.empty()) return out;
  const double space = width - (static_cast<double>(flex.size()) - 1) * gap;
  long total = 0;
  for (int f : flex) total += f;
  // All-zero flex would divide by zero below; with 1 the last child gets all the space.
  if (total <= 0) total = 1;
  int given = 0;
  for (std::size_t i = 0; i + 1 < flex.size(); ++i) {
    int w = static_cast<int>(std::floor(flex[i] * space / static_cast<double>(total)));
    w = std::max(w, 0);
    out.push_back(w);
    given += w;
  }
  // Rounding losses land here: width 100, flex 1, 1, 1 and gap 10 leave 80, shared as 26, 26 and
  // 28.
  out.push_back(std::max(0, static_cast<int>(std::floor(space)) - given));
  return out;
}

EdgeInsets contentShellPadding(double w) {
  if (w < 700) return EdgeInsets::all(16);
  if (w < 1100) return EdgeInsets::symmetric(24, 20);
  return EdgeInsets::symmetric(32, 24);
}

double progressBarTarget(double value) {
  // Tested before the clamp, which would let NaN through and turn plus infinity into 1.
  if (!std::isfinite(value)) return 0;
  return std::clamp(value, 0.0, 1.0);
}

bool progressBarShowsShine(double height, double fill) {
  return height >= 8 && fill > 0.02;
}

double zoomHeightLimit(std::optional<double> maxHeight, double screenWidth) {
  if (maxHeight) return *maxHeight;
  if (screenWidth >= 1024) return 320;
  if (screenWidth >= 600) return 360;
  return 280;
}

ZoomFrame zoomFrameSize(std::optional<double> offeredWidth, double screenWidth,
                        std::optional<double> maxHeight, std::optional<double> aspect,
                        double ratio) {
  const double limit = zoomHeightLimit(maxHeight, screenWidth);
  const double a = aspect && *aspect > 0 ? *aspect : 4.0 / 3.0;
  double w = offeredWidth && std::isfinite(*offeredWidth) ? *offeredWidth : screenWidth;
  // The inner max keeps the bounds ordered, as std::clamp requires.
  w = std::clamp(w, 1.0, std::max(1.0, screenWidth));
  const double h = std::clamp(w / a, 1.0, std::max(1.0, limit));
  // A capped height narrows the picture inside the frame: 800 wide at 4:3, capped to 320, shows
  // about 427 and decodes at 448 for ratio 1.
  const double shown = std::min(w, h * a);
  const int decode = static_cast<int>(std::ceil(shown * ratio / 64.0)) * 64;
  return {w, h, decode};
}

}  // namespace pexaro
