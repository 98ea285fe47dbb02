/*
 * Decides whether two dialog buttons fit in one row, by turning each label's measured width into a
 * button width and comparing the sum with the space available.
 */
#include "core/utils/custom_dialog_rules.h"

namespace pexaro {

double dialogButtonWidth(double labelWidth, bool hasIcon, const DialogButtonMetrics& m) {
  // The 8 counts without an icon too: a 60 px label at scale 1 needs 60 + 8 + 40 = 108.
  return labelWidth + (hasIcon ? m.iconSize : 0) + 8 + 2 * 20 * m.scale;
}

bool dialogButtonsStack(double primaryWidth, double secondaryWidth, double available,
                        const DialogButtonMetrics& m) {
  // An exact fit stays side by side: 150 + 138 + 12 fits in 300.
  return primaryWidth + secondaryWidth + 12 * m.scale > available;
}

bool dialogButtonsStack(const std::string& primaryLabel, bool primaryIcon,
                        const std::string& secondaryLabel, bool secondaryIcon, double available,
                        const DialogButtonMetrics& m, const TextMeasure& measure) {
  return dialogButtonsStack(dialogButtonWidth(measure(primaryLabel), primaryIcon, m),
                            dialogButtonWidth(measure(secondaryLabel), secondaryIcon, m), available,
                            m);
}

}  // namespace pexaro
