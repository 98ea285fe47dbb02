#pragma once
// How the confirmation dialog places its two buttons, with the text measure injected.

#include <functional>
#include <string>

namespace pexaro {

struct DialogButtonMetrics {
  double scale = 1;      // Responsive::scaleFactor()
  double iconSize = 18;  // Responsive::icon(18)
};

// Width of one button: the label's one-line width + the icon (when any) + 8 + 2 x 20 x scale.
double dialogButtonWidth(double labelWidth, bool hasIcon, const DialogButtonMetrics& m);

// True when the two buttons plus a gap of 12 x scale do not fit in `available`: stack them.
bool dialogButtonsStack(double primaryWidth, double secondaryWidth, double available,
                        const DialogButtonMetrics& m);

using TextMeasure = std::function<double(const std::string& label)>;
bool dialogButtonsStack(const std::string& primaryLabel, bool primaryIcon,
                        const std::string& secondaryLabel, bool secondaryIcon, double available,
                        const DialogButtonMetrics& m, const TextMeasure& measure);

}  // namespace pexaro
