/*
 * Turns the settings panel's choices into plain data and setter calls, with no state of its own.
 * The panel lists the sections in the order given here, asks for each option's name and chosen
 * state while building it, and hands a tap to applySettingsControl(). Writing and reading a
 * control are separate switches that must agree on the field, above all where forExam picks
 * between two; otherwise a tap would change one setting while the panel showed another.
 */
#include "features/screens/questions/widgets/settings/questions_settings_rules.h"

namespace pexaro {

// The order of the list is the order on screen. A dialog for an exam gives card style, theme, font
// size, exam layout and info; a sheet for the bank gives mobile view and visible tabs after the
// first three.
std::vector<SettingsSection> settingsSections(bool dialog, bool forExam) {
  std::vector<SettingsSection> out{SettingsSection::cardStyle, SettingsSection::theme,
                                   SettingsSection::fontSize};
  if (dialog)
    out.push_back(forExam ? SettingsSection::examLayout : SettingsSection::desktopLayout);
  else
    out.push_back(SettingsSection::mobileView);
  if (!forExam) out.push_back(SettingsSection::visibleTabs);
  out.push_back(SettingsSection::info);
  return out;
}

void applySettingsControl(QuestionsDisplayNotifier& n, SettingsControl control, bool forExam) {
  // A reference to the live settings, not a copy. The tab cases read it while forming the setter's
  // arguments, so they flip the values from before the change.
  const QuestionsDisplaySettings& s = n.settings();
  switch (control) {
    case SettingsControl::cardPexaro:
      return n.setCardStyle(QuestionsCardStyle::pexaro);
    case SettingsControl::cardSimple:
      return n.setCardStyle(QuestionsCardStyle::simple);
    case SettingsControl::themeDark:
      return n.setThemeMode(QuestionsThemeMode::dark);
    case SettingsControl::themeLight:
      return n.setThemeMode(QuestionsThemeMode::light);
    case SettingsControl::fontSmall:
      return n.setFontSize(QuestionsFontSize::small);
    case SettingsControl::fontMedium:
      return n.setFontSize(QuestionsFontSize::medium);
    case SettingsControl::fontLarge:
      return n.setFontSize(QuestionsFontSize::large);
    case SettingsControl::layoutGrid:
      // The grid stands for "not single column", so it writes false and the list writes true.
      return forExam ? n.setExamSingleColumn(false) : n.setDesktopSingleColumn(false);
    case SettingsControl::layoutList:
      return forExam ? n.setExamSingleColumn(true) : n.setDesktopSingleColumn(true);
    case SettingsControl::mobilePage:
      return n.setMobileViewMode(QuestionsViewMode::page);
    case SettingsControl::mobileList:
      return n.setMobileViewMode(QuestionsViewMode::list);
    case SettingsControl::tabOlympiads:
      // With Olympiads shown and ENEM hidden the call returns and nothing is written. With
      // Olympiads hidden and ENEM shown it goes on and writes (true, true).
      if (settingsTabLocked(s.showOlympiads, s.showEnem)) return;
      return n.setTabVisibility(!s.showOlympiads, s.showEnem);
    case SettingsControl::tabEnem:
      // The lock takes this tab first and the other second, while the setter takes Olympiads first
      // in both cases.
      if (settingsTabLocked(s.showEnem, s.showOlympiads)) return;
      return n.setTabVisibility(s.showOlympiads, !s.showEnem);
  }
}

bool settingsControlSelected(const QuestionsDisplaySettings& s, SettingsControl control,
                             bool forExam) {
  const bool single = forExam ? s.examSingleColumn : s.desktopSingleColumn;
  switch (control) {
    case SettingsControl::cardPexaro:
      return s.cardStyle == QuestionsCardStyle::pexaro;
    case SettingsControl::cardSimple:
      return s.cardStyle == QuestionsCardStyle::simple;
    case SettingsControl::themeDark:
      return s.themeMode == QuestionsThemeMode::dark;
    case SettingsControl::themeLight:
      return s.themeMode == QuestionsThemeMode::light;
    case SettingsControl::fontSmall:
      return s.fontSize == QuestionsFontSize::small;
    case SettingsControl::fontMedium:
      return s.fontSize == QuestionsFontSize::medium;
    case SettingsControl::fontLarge:
      return s.fontSize == QuestionsFontSize::large;
    case SettingsControl::layoutGrid:
      return !single;
    case SettingsControl::layoutList:
      return single;
    case SettingsControl::mobilePage:
      return s.mobileViewMode == QuestionsViewMode::page;
    case SettingsControl::mobileList:
      return s.mobileViewMode == QuestionsViewMode::list;
    case SettingsControl::tabOlympiads:
      // For a tab, chosen means visible, so both tab controls can be chosen at once, unlike the
      // two card styles.
      return s.showOlympiads;
    case SettingsControl::tabEnem:
      return s.showEnem;
  }
  // The switch covers each enumerator, so this is reached just for a value outside the enum.
  // Having no default lets a compiler warn when a new control is left out.
  return false;
}

// The views point at string literals and stay valid for the whole run. The panel also builds its
// animation keys from these names, so two controls with the same name would share remembered
// looks.
std::string_view settingsControlName(SettingsControl control) {
  switch (control) {
    case SettingsControl::cardPexaro:
      return "settings-card-pexaro";
    case SettingsControl::cardSimple:
      return "settings-card-simple";
    case SettingsControl::themeDark:
      return "settings-theme-dark";
    case SettingsControl::themeLight:
      return "settings-theme-light";
    case SettingsControl::fontSmall:
      return "settings-font-small";
    case SettingsControl::fontMedium:
      return "settings-font-medium";
    case SettingsControl::fontLarge:
      return "settings-font-large";
    case SettingsControl::layoutGrid:
      return "settings-layout-grid";
    case SettingsControl::layoutList:
      return "settings-layout-list";
    case SettingsControl::mobilePage:
      return "settings-mobile-page";
    case SettingsControl::mobileList:
      return "settings-mobile-list";
    case SettingsControl::tabOlympiads:
      return "settings-tab-olimpiadas";
    case SettingsControl::tabEnem:
      return "settings-tab-enem";
  }
  return "";
}

}  // namespace pexaro
