#pragma once
// The bank's own look: reading theme, font size, card style and layouts, kept in the
// preferences store and published with the colours derived from them.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/notify/change_notifier.h"
#include "core/theme/app_theme.h"
#include "core/theme/color.h"

namespace pexaro {

enum class QuestionsThemeMode { dark, light };
enum class QuestionsFontSize { small, medium, large };
enum class QuestionsViewMode { list, page };
enum class QuestionsCardStyle { pexaro, simple };

struct QuestionsDisplaySettings {
  QuestionsThemeMode themeMode = QuestionsThemeMode::dark;
  QuestionsFontSize fontSize = QuestionsFontSize::medium;
  QuestionsViewMode mobileViewMode = QuestionsViewMode::page;
  bool desktopSingleColumn = false;
  bool examSingleColumn = true;
  bool desktopFilterRailOpen = true;
  bool showOlympiads = true;
  bool showEnem = true;
  QuestionsCardStyle cardStyle = QuestionsCardStyle::pexaro;

  bool operator==(const QuestionsDisplaySettings&) const = default;
};

class QuestionsSettingsService {
 public:
  QuestionsDisplaySettings load() const;
  void save(const QuestionsDisplaySettings& settings) const;
};

// The eight colours of a bank dialog, in the desktop dialog's order.
struct QuestionsDialogColors {
  Color surface, border, subtleBorder, primaryText, secondaryText, tertiaryText, pageBackground,
      raisedSurface;
  bool operator==(const QuestionsDialogColors&) const = default;
};

class QuestionsDisplayNotifier : public ChangeNotifier {
 public:
  const QuestionsDisplaySettings& settings() const { return settings_; }
  void load();

  void setThemeMode(QuestionsThemeMode mode);
  void setFontSize(QuestionsFontSize size);
  void setMobileViewMode(QuestionsViewMode mode);
  void setDesktopSingleColumn(bool on);
  void setExamSingleColumn(bool on);
  void setDesktopFilterRailOpen(bool open);
  void setCardStyle(QuestionsCardStyle style);
  void toggleDesktopFilterRail() { setDesktopFilterRailOpen(!settings_.desktopFilterRailOpen); }
  void setTabVisibility(bool olympiads, bool enem);

  double scaledFont(double size) const;
  bool isDark() const { return settings_.themeMode == QuestionsThemeMode::dark; }
  bool isSimple() const { return settings_.cardStyle == QuestionsCardStyle::simple; }
  Color primaryAccent() const;
  Color accentWarm() const;
  Color scaffoldBackground() const;
  Color cardBackground() const;
  Color surfaceLight() const;
  Color surfaceMedium() const;
  Color borderDefault() const;
  Color borderSubtle() const;
  Color textPrimary() const;
  Color textSecondary() const;
  Color textTertiary() const;
  std::vector<BoxShadow> cardShadow() const;
  QuestionsDialogColors dialogPalette() const;

  // The notifier used where no scope hands one down: defaults, never loaded.
  static QuestionsDisplayNotifier& fallback();

 private:
  void apply(QuestionsDisplaySettings next);
  // Takes `next` as the settings, dropping every painted image when the look changes.
  void adopt(QuestionsDisplaySettings next);
  // One field changed, then applied and saved like any other change.
  template <typename T>
  void applyField(T QuestionsDisplaySettings::*field, T value) {
    QuestionsDisplaySettings next = settings_;
    next.*field = std::move(value);
    apply(std::move(next));
  }

  QuestionsDisplaySettings settings_;
  QuestionsSettingsService service_;
};

}  // namespace pexaro
