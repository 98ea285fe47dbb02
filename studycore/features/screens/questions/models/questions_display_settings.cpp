/*
 * Turns stored preference strings and flags into a settings value, and publishes changes to it
 * through a notifier. Loading takes one path: read, adopt, notify. The setters take another: copy
 * the current settings, change the copy, compare, adopt, notify, then save. Both paths replace the
 * settings through adopt(), so the check that drops painted images can't be bypassed by a new
 * setter that goes through apply(). The colour getters hold no state and work out their answer
 * from the current theme on each call.
 */
#include "features/screens/questions/models/questions_display_settings.h"

#include "core/prefs/preferences_store.h"
#include "core/theme/palette.h"
#include "core/widgets/paint_cache.h"

namespace pexaro {

namespace {

// Looks the stored text up in `names` and casts its index to the enum, so a table must list its
// names in enumerator order, starting at 0. With kThemeNames, "light" is found at index 1 and
// becomes QuestionsThemeMode::light. A missing key or a text that matches no entry gives
// `fallback`, so an unknown stored value never becomes an invalid enumerator.
template <typename E, size_t N>
E readEnum(const PreferencesStore& prefs, const char* key, const char* const (&names)[N],
           E fallback) {
  auto stored = prefs.getString(key);
  if (!stored) return fallback;
  for (size_t i = 0; i < N; ++i)
    if (*stored == names[i]) return static_cast<E>(i);
  return fallback;
}

// These strings are the stored form of the enums. Renaming one makes values already saved under
// the old name fall back to the default, and a new enumerator needs an entry at the same position
// because save() indexes by its number.
const char* const kThemeNames[] = {"dark", "light"};
const char* const kFontNames[] = {"small", "medium", "large"};
const char* const kViewNames[] = {"list", "page"};
const char* const kCardNames[] = {"pexaro", "simple"};

// Takes plain ARGB numbers rather than Color objects, so a literal can stand beside a palette
// entry, as in accentWarm().
Color pick(bool dark, uint32_t d, uint32_t l) {
  return Color(dark ? d : l);
}

}  // namespace

// `s` starts with the defaults of the struct, and each enum field is passed in as its own
// fallback, so those defaults are stated once, in the header.
QuestionsDisplaySettings QuestionsSettingsService::load() const {
  const auto& prefs = PreferencesStore::instance();
  QuestionsDisplaySettings s;
  s.themeMode = readEnum(prefs, "questions_theme_mode", kThemeNames, s.themeMode);
  s.fontSize = readEnum(prefs, "questions_font_size", kFontNames, s.fontSize);
  s.mobileViewMode = readEnum(prefs, "questions_view_mode", kViewNames, s.mobileViewMode);
  s.cardStyle = readEnum(prefs, "questions_card_style", kCardNames, s.cardStyle);
  // The flags spell out their defaults here; these must be kept equal to the initialisers in the
  // struct, or a first run would differ from the fallback notifier.
  s.desktopSingleColumn = prefs.getBool("questions_desktop_single_col").value_or(false);
  s.examSingleColumn = prefs.getBool("questions_exam_single_col").value_or(true);
  s.desktopFilterRailOpen = prefs.getBool("questions_desktop_filter_rail").value_or(true);
  s.showOlympiads = prefs.getBool("questions_show_olympiads").value_or(true);
  s.showEnem = prefs.getBool("questions_show_enem").value_or(true);
  // Both tabs stored as hidden would leave nothing to show, so both come back on.
  if (!s.showOlympiads && !s.showEnem) s.showOlympiads = s.showEnem = true;
  return s;
}

void QuestionsSettingsService::save(const QuestionsDisplaySettings& s) const {
  auto& prefs = PreferencesStore::instance();
  prefs.setString("questions_theme_mode", kThemeNames[static_cast<int>(s.themeMode)]);
  prefs.setString("questions_font_size", kFontNames[static_cast<int>(s.fontSize)]);
  prefs.setString("questions_view_mode", kViewNames[static_cast<int>(s.mobileViewMode)]);
  prefs.setBool("questions_desktop_single_col", s.desktopSingleColumn);
  prefs.setBool("questions_exam_single_col", s.examSingleColumn);
  prefs.setBool("questions_desktop_filter_rail", s.desktopFilterRailOpen);
  prefs.setBool("questions_show_olympiads", s.showOlympiads);
  prefs.setBool("questions_show_enem", s.showEnem);
  prefs.setString("questions_card_style", kCardNames[static_cast<int>(s.cardStyle)]);
}

// Notifies even when the loaded values equal the current ones, and writes nothing back.
void QuestionsDisplayNotifier::load() {
  adopt(service_.load());
  notifyListeners();
}

void QuestionsDisplayNotifier::adopt(QuestionsDisplaySettings next) {
  // Cards keep painted images and badges are shared images: none may outlive the old colours.
  if (next.themeMode != settings_.themeMode || next.cardStyle != settings_.cardStyle)
    paintcache::invalidateAll();
  // Replaced last, because the comparison above needs the old look.
  settings_ = std::move(next);
}

// An unchanged value stops here, with no notification and no write. After that `next` has been
// moved from, so the save reads settings_. Listeners run before the write.
void QuestionsDisplayNotifier::apply(QuestionsDisplaySettings next) {
  if (next == settings_) return;
  adopt(std::move(next));
  notifyListeners();
  service_.save(settings_);
}

void QuestionsDisplayNotifier::setThemeMode(QuestionsThemeMode v) {
  applyField(&QuestionsDisplaySettings::themeMode, v);
}
void QuestionsDisplayNotifier::setFontSize(QuestionsFontSize v) {
  applyField(&QuestionsDisplaySettings::fontSize, v);
}
void QuestionsDisplayNotifier::setMobileViewMode(QuestionsViewMode v) {
  applyField(&QuestionsDisplaySettings::mobileViewMode, v);
}
void QuestionsDisplayNotifier::setDesktopSingleColumn(bool v) {
  applyField(&QuestionsDisplaySettings::desktopSingleColumn, v);
}
void QuestionsDisplayNotifier::setExamSingleColumn(bool v) {
  applyField(&QuestionsDisplaySettings::examSingleColumn, v);
}
void QuestionsDisplayNotifier::setDesktopFilterRailOpen(bool v) {
  applyField(&QuestionsDisplaySettings::desktopFilterRailOpen, v);
}
void QuestionsDisplayNotifier::setCardStyle(QuestionsCardStyle v) {
  applyField(&QuestionsDisplaySettings::cardStyle, v);
}

// Keeps at least one tab visible. With only the olympiads shown, a request for (false, false)
// inverts the current flags and leaves only ENEM shown.
void QuestionsDisplayNotifier::setTabVisibility(bool olympiads, bool enem) {
  auto s = settings_;
  if (!olympiads && !enem) {
    // Switching off the last visible tab shows the one that was hidden.
    s.showOlympiads = !settings_.showOlympiads;
    s.showEnem = !settings_.showEnem;
    // With both tabs shown, the inversion gives two false flags. They are set back to true, the
    // result equals the current settings, and apply() then does nothing.
    if (!s.showOlympiads && !s.showEnem) s.showOlympiads = s.showEnem = true;
  } else {
    s.showOlympiads = olympiads;
    s.showEnem = enem;
  }
  apply(s);
}

// Scales a design size by the chosen step: 14 becomes 12.32 for small, stays 14 for medium and
// becomes 16.1 for large.
double QuestionsDisplayNotifier::scaledFont(double size) const {
  switch (settings_.fontSize) {
    case QuestionsFontSize::small:
      return size * 0.88;
    case QuestionsFontSize::medium:
      return size;
    case QuestionsFontSize::large:
      return size * 1.15;
  }
  return size;
}

Color QuestionsDisplayNotifier::primaryAccent() const {
  return pick(isDark(), palette::kAccentGold.argb(), palette::kBrandPurple.argb());
}
Color QuestionsDisplayNotifier::accentWarm() const {
  // One-off: dark gold for the light theme.
  return pick(isDark(), palette::kAccentGold.argb(), 0xFF8A6200);
}
Color QuestionsDisplayNotifier::scaffoldBackground() const {
  return pick(isDark(), palette::kPageBackground.argb(), palette::kLightPage.argb());
}
Color QuestionsDisplayNotifier::cardBackground() const {
  return pick(isDark(), palette::kSurface.argb(), palette::kWhite.argb());
}
// Shares its dark colour with surfaceMedium() and borderSubtle(); the three differ only in the
// light theme.
Color QuestionsDisplayNotifier::surfaceLight() const {
  return pick(isDark(), palette::kRaisedSurface.argb(), palette::kLightSurface.argb());
}
Color QuestionsDisplayNotifier::surfaceMedium() const {
  return pick(isDark(), palette::kRaisedSurface.argb(), palette::kLightRaised.argb());
}
Color QuestionsDisplayNotifier::borderDefault() const {
  return pick(isDark(), palette::kOutline.argb(), palette::kLightBorder.argb());
}
Color QuestionsDisplayNotifier::borderSubtle() const {
  return pick(isDark(), palette::kRaisedSurface.argb(), palette::kLightSubtleBorder.argb());
}
Color QuestionsDisplayNotifier::textPrimary() const {
  return pick(isDark(), palette::kWhite.argb(), palette::kInkNavy.argb());
}
Color QuestionsDisplayNotifier::textSecondary() const {
  return pick(isDark(), palette::kSecondaryText.argb(), palette::kLightSecondaryText.argb());
}
Color QuestionsDisplayNotifier::textTertiary() const {
  return pick(isDark(), palette::kTertiaryText.argb(), palette::kLightTertiaryText.argb());
}

std::vector<BoxShadow> QuestionsDisplayNotifier::cardShadow() const {
  return isDark() ? AppTheme::shadowMedium() : AppThemeWhite::shadowCard();
}

// Filled by position, and all eight members are Colors, so a swapped pair would still compile. The
// order must match the declaration of QuestionsDialogColors.
QuestionsDialogColors QuestionsDisplayNotifier::dialogPalette() const {
  return {cardBackground(), borderDefault(), borderSubtle(),       textPrimary(),
          textSecondary(),  textTertiary(),  scaffoldBackground(), surfaceMedium()};
}

// Built on first use and shared by every caller, so a change made through one reference is seen
// through the others.
QuestionsDisplayNotifier& QuestionsDisplayNotifier::fallback() {
  static QuestionsDisplayNotifier notifier;
  return notifier;
}

}  // namespace pexaro
