#pragma once
// Size rules of the shared layout blocks, free of GTK.

#include <optional>
#include <vector>

#include "core/utils/responsive.h"

namespace pexaro {

// Widths of a matched-height row's children: floor shares of the space, the rest to the last.
std::vector<int> matchedHeightWidths(double width, const std::vector<int>& flex, double gap);

// Padding of a desktop dashboard body for the area's width.
EdgeInsets contentShellPadding(double width);
inline constexpr double kContentShellMaxWidth = 1560;

// The progress bar's fill target: clamped to 0..1, anything not finite counts as 0.
double progressBarTarget(double value);
bool progressBarShowsShine(double height, double fill);

// The frame of an inline figure.
struct ZoomFrame {
  double width;
  double height;
  int decodeWidth;  // physical pixels, a multiple of 64
};
double zoomHeightLimit(std::optional<double> maxHeight, double screenWidth);
ZoomFrame zoomFrameSize(std::optional<double> offeredWidth, double screenWidth,
                        std::optional<double> maxHeight, std::optional<double> aspect,
                        double devicePixelRatio);
inline constexpr double kZoomMin = 0.5, kZoomMax = 4.0;

}  // namespace pexaro
