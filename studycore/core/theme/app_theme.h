#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/theme/color.h"
#include "core/theme/palette.h"

namespace pexaro {

struct ColorScheme {
  bool dark = true;
  Color primary, onPrimary, secondary, onSecondary, tertiary, error, onError;
  Color surface, onSurface, background, onBackground;
};

struct BoxShadow {
  Color color;
  double blurRadius = 0;
  double dx = 0;
  double dy = 0;
  double spreadRadius = 0;
  friend bool operator==(const BoxShadow&, const BoxShadow&) = default;
};

struct TextStyle {
  double size = 14;
  int weight = 400;
  double letterSpacing = 0;
  Color color = palette::kWhite;
  std::string family = "Poppins";
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct TextTheme {
  TextStyle displayLarge, displayMedium, displaySmall;
  TextStyle headlineLarge, headlineMedium, headlineSmall;
  TextStyle titleLarge, titleMedium, titleSmall;
  TextStyle bodyLarge, bodyMedium, bodySmall;
  TextStyle labelLarge, labelMedium, labelSmall;
};

struct ThemeData {
  bool useMaterial3 = true;
  ColorScheme colorScheme;
  Color scaffoldBackground;
  std::string fontFamily;
  TextTheme textTheme;
  int tooltipWaitMs = 400;
  // Bar titles sit at the start; GTK CSS cannot place widgets, so the bar reads this.
  bool appBarCenterTitle = false;
};

class AppTheme {
 public:
  static const ColorScheme& colorScheme();
  // A fresh value at each call.
  static ThemeData theme();
  static TextTheme textTheme();

  static Color roomColor(const std::optional<std::string>& name);
  static Color enemDisciplineColor(const std::optional<std::string>& key);
  static Color olympiadAccent(const std::optional<std::string>& name);
  static Color resolveAccent(const std::optional<std::string>& text);
  static Color readableOnDark(Color colour);
  static Color toolWash(Color colour) { return colour.withOpacity(0.14); }
  static Color toolEdge(Color colour) { return colour.withOpacity(0.32); }

  static std::vector<BoxShadow> shadowMedium();
  static std::vector<BoxShadow> glowPurple();

  // Upper-cases and keeps only A-Z and 0-9.
  static std::string olympiadKey(std::string_view name);
  // Stable across runs and platforms (FNV-1a over the key's bytes).
  static std::uint32_t stableHash(std::string_view key);

  // The text and component themes as one GTK 3 style sheet.
  static std::string cssSheet();
};

class AppThemeWhite {
 public:
  static std::vector<BoxShadow> shadowCard();
};

}  // namespace pexaro
