#pragma once
// Display-free rules of the bank's display settings panel: which sections it shows (dialog or
// sheet, bank or exam), what each control writes through the notifier, when a control reads as
// chosen, and the lock that keeps one bank tab visible.

#include <string_view>
#include <vector>

#include "features/screens/questions/models/questions_display_settings.h"

namespace pexaro {

// A centred dialog from this window width, a bottom sheet below.
inline bool settingsUsesDialog(int windowWidth) {
  return windowWidth >= 700;
}

enum class SettingsSection {
  cardStyle,
  theme,
  fontSize,
  desktopLayout,
  examLayout,
  mobileView,
  visibleTabs,
  info
};
std::vector<SettingsSection> settingsSections(bool dialog, bool forExam);

enum class SettingsControl {
  cardPexaro,
  cardSimple,
  themeDark,
  themeLight,
  fontSmall,
  fontMedium,
  fontLarge,
  layoutGrid,  // the desktop layout, or the exam layout with forExam
  layoutList,
  mobilePage,
  mobileList,
  tabOlympiads,  // flips the tab's visibility
  tabEnem,
};
// Writes the control's choice through the notifier's setter (which notifies and saves).
void applySettingsControl(QuestionsDisplayNotifier& notifier, SettingsControl control,
                          bool forExam);
bool settingsControlSelected(const QuestionsDisplaySettings& s, SettingsControl control,
                             bool forExam);
// Widget name of the control, for tests and the walk ("settings-theme-light").
std::string_view settingsControlName(SettingsControl control);

// A shown tab whose sibling is hidden cannot be hidden from here.
inline bool settingsTabLocked(bool thisTab, bool otherTab) {
  return thisTab && !otherTab;
}
inline constexpr std::string_view kSettingsTabLockTooltip = "Pelo menos uma aba deve estar visível";

}  // namespace pexaro
