#include "core/theme/app_theme.h"

#include "core/text/number_format.h"

#include <array>
#include <utility>

namespace pexaro {

using namespace palette;

namespace {

TextStyle style(double size, int weight, double spacing = 0, Color colour = kWhite) {
  TextStyle s;
  s.size = size;
  s.weight = weight;
  s.letterSpacing = spacing;
  s.color = colour;
  return s;
}

// Style sheets are read by GTK's parser, which wants a '.' whatever the C locale says.
std::string number(double v) {
  return formatShortest(v);
}

void appendTextRule(std::string& css, const char* cls, const TextStyle& s) {
  css += '.';
  css += cls;
  css += " { font-family: \"" + s.family + "\"; font-size: " + number(s.size) +
         "px; font-weight: " + std::to_string(s.weight) + "; color: " + s.color.css() + ";";
  if (s.letterSpacing != 0) css += " letter-spacing: " + number(s.letterSpacing) + "px;";
  css += " }\n";
}

std::string shadowCss(const std::vector<BoxShadow>& shadows) {
  std::string out;
  for (const auto& s : shadows) {
    if (!out.empty()) out += ", ";
    // GTK's blur value is a Gaussian radius, the same measure as our blurRadius.
    out += number(s.dx) + "px " + number(s.dy) + "px " + number(s.blurRadius) + "px ";
    if (s.spreadRadius != 0) out += number(s.spreadRadius) + "px ";
    out += s.color.css();
  }
  return out;
}

}  // namespace

const ColorScheme& AppTheme::colorScheme() {
  static const ColorScheme scheme = [] {
    ColorScheme s;
    s.dark = true;
    s.primary = kBrandPurple;
    s.onPrimary = kWhite;
    s.secondary = kAccentGold;
    s.onSecondary = kDeepPurple;
    s.tertiary = kLightPurple;
    s.error = kErrorRed;
    s.onError = kWhite;
    s.surface = kSurface;
    s.onSurface = kWhite;
    s.background = kBackground;
    s.onBackground = kWhite;
    return s;
  }();
  return scheme;
}

TextTheme AppTheme::textTheme() {
  TextTheme t;
  t.displayLarge = style(40, 700, -0.5);
  t.displayMedium = style(32, 700);
  t.displaySmall = style(28, 700);
  t.headlineLarge = style(24, 600);
  t.headlineMedium = style(20, 600);
  t.headlineSmall = style(18, 600);
  t.titleLarge = style(18, 500);
  t.titleMedium = style(16, 500);
  t.titleSmall = style(14, 500);
  t.bodyLarge = style(16, 400);
  t.bodyMedium = style(14, 400);
  t.bodySmall = style(12, 400, 0, kSecondaryText);
  t.labelLarge = style(14, 500, 0.5);
  t.labelMedium = style(12, 500, 0.5);
  t.labelSmall = style(10, 500, 0.5, kSecondaryText);
  return t;
}

ThemeData AppTheme::theme() {
  ThemeData d;
  d.useMaterial3 = true;
  d.colorScheme = colorScheme();
  d.scaffoldBackground = kPageBackground;
  d.fontFamily = "Poppins";
  d.textTheme = textTheme();
  d.tooltipWaitMs = 400;
  d.appBarCenterTitle = false;
  return d;
}

Color AppTheme::roomColor(const std::optional<std::string>& name) {
  static constexpr std::array<std::pair<std::string_view, Color>, 8> table{{
      {"violet", Color(0xFF8B45A3)},
      {"gold", Color(0xFFECC855)},
      {"cyan", Color(0xFF4FC3E0)},
      {"blue", Color(0xFF29B6F6)},
      {"green", Color(0xFF4CAF50)},
      {"orange", Color(0xFFFF6B35)},
      {"red", Color(0xFFEF5350)},
      {"pink", Color(0xFFE0708F)},
  }};
  if (name) {
    for (const auto& [key, colour] : table)
      if (key == *name) return colour;
  }
  return kBrandPurple;
}

Color AppTheme::enemDisciplineColor(const std::optional<std::string>& key) {
  static constexpr std::array<std::pair<std::string_view, Color>, 4> table{{
      {"ciencias-humanas", Color(0xFFE9A14C)},
      {"ciencias-natureza", Color(0xFF4CAF50)},
      {"linguagens", Color(0xFF29B6F6)},
      {"matematica", Color(0xFFAB68C4)},
  }};
  if (key) {
    for (const auto& [k, colour] : table)
      if (k == *key) return colour;
  }
  return kBrandPurple;
}

std::string AppTheme::olympiadKey(std::string_view name) {
  std::string key;
  key.reserve(name.size());
  for (char c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // Bytes of multi-byte UTF-8 sequences are >= 0x80 and drop out here.
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) key += c;
  }
  return key;
}

std::uint32_t AppTheme::stableHash(std::string_view key) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : key) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

Color AppTheme::olympiadAccent(const std::optional<std::string>& name) {
  if (!name || name->empty()) return kBrandPurple;
  static constexpr std::array<std::pair<std::string_view, Color>, 6> fixed{{
      {"OBMEP", Color(0xFFB57BD6)},
      {"OBI", Color(0xFF4FC3E0)},
      {"OBA", Color(0xFF7FA8F5)},
      {"MANDACARU", Color(0xFFF49A6A)},
      {"JACOBPALIS", Color(0xFFECC855)},
      {"ELONLAGES", Color(0xFFE0708F)},
  }};
  static constexpr std::array<Color, 8> fallback{
      Color(0xFFB57BD6), Color(0xFFECC855), Color(0xFF4FC3E0), Color(0xFFD66BFF),
      Color(0xFF5FD39A), Color(0xFFF49A6A), Color(0xFF7FA8F5), Color(0xFFE0708F),
  };
  const std::string key = olympiadKey(*name);
  for (const auto& [k, colour] : fixed)
    if (k == key) return colour;
  return fallback[stableHash(key) % fallback.size()];
}

Color AppTheme::resolveAccent(const std::optional<std::string>& text) {
  static constexpr std::array<std::string_view, 10> allowed{
      "#8B45A3", "#D66BFF", "#F06292", "#EF5350", "#FF6B35",
      "#ECC855", "#4DD0A1", "#26C6DA", "#1E88E5", "#7C83FF",
  };
  if (!text) return kBrandPurple;
  std::string upper = *text;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (auto a : allowed)
    if (a == upper) return *Color::parseHex(a);
  return kBrandPurple;
}

Color AppTheme::readableOnDark(Color colour) {
  HslColor hsl = HslColor::fromColor(colour);
  if (hsl.lightness >= 0.7) return colour;
  hsl.lightness = 0.7;
  return hsl.toColor();
}

std::vector<BoxShadow> AppTheme::shadowMedium() {
  return {BoxShadow{kBlack.withOpacity(0.6), 12, 0, 6, 0}};
}

std::vector<BoxShadow> AppTheme::glowPurple() {
  return {BoxShadow{kBrandPurple.withOpacity(0.3), 20, 0, 4, 0}};
}

std::vector<BoxShadow> AppThemeWhite::shadowCard() {
  return {BoxShadow{kBlack.withOpacity(0.06), 12, 0, 3, 0},
          BoxShadow{kBlack.withOpacity(0.03), 4, 0, 1, 0}};
}

std::string AppTheme::cssSheet() {
  const TextTheme t = textTheme();
  std::string css;
  css.reserve(8192);
  css += "* { font-family: \"Poppins\"; }\n";
  css += "window, .page { background-color: " + kPageBackground.css() + "; color: #FFFFFF; }\n";
  appendTextRule(css, "display-large", t.displayLarge);
  appendTextRule(css, "display-medium", t.displayMedium);
  appendTextRule(css, "display-small", t.displaySmall);
  appendTextRule(css, "headline-large", t.headlineLarge);
  appendTextRule(css, "headline-medium", t.headlineMedium);
  appendTextRule(css, "headline-small", t.headlineSmall);
  appendTextRule(css, "title-large", t.titleLarge);
  appendTextRule(css, "title-medium", t.titleMedium);
  appendTextRule(css, "title-small", t.titleSmall);
  appendTextRule(css, "body-large", t.bodyLarge);
  appendTextRule(css, "body-medium", t.bodyMedium);
  appendTextRule(css, "body-small", t.bodySmall);
  appendTextRule(css, "label-large", t.labelLarge);
  appendTextRule(css, "label-medium", t.labelMedium);
  appendTextRule(css, "label-small", t.labelSmall);

  const std::string purple = kBrandPurple.css(), gold = kAccentGold.css(), surface = kSurface.css(),
                    raised = kRaisedSurface.css(), outline = kOutline.css(),
                    secondary = kSecondaryText.css(), tertiary = kTertiaryText.css(),
                    error = kErrorRed.css();
  css += ".app-bar { background-color: " + surface + "; color: #FFFFFF; box-shadow: none; }\n";
  css += ".app-bar .title { color: #FFFFFF; font-size: 20px; font-weight: 600; }\n";
  // Icons of the bar are white (IconGlyph's default size is the bar's 24).
  css += ".app-bar image, .app-bar button { color: #FFFFFF; }\n";
  css += ".card { background-color: " + surface + "; border: 1px solid " + raised +
         "; border-radius: 12px; margin: 8px; box-shadow: 0 1px 3px rgba(0,0,0,0.300); }\n";
  css += "button { border-radius: 12px; font-size: 14px; font-weight: 500; }\n";
  css += "button.elevated { background-image: none; background-color: " + purple +
         "; color: #FFFFFF; border: none; padding: 16px 24px; letter-spacing: 0.5px; "
         "box-shadow: 0 2px 4px rgba(0,0,0,0.400); }\n";
  css += "button.outlined { background-image: none; background-color: transparent; color: " + gold +
         "; border: 1.5px solid " + gold + "; padding: 16px 24px; letter-spacing: 0.5px; }\n";
  css +=
      "button.text-button { background-image: none; background-color: transparent; color: " + gold +
      "; border: none; padding: 12px 16px; }\n";
  css += "button.icon-button { background-image: none; background-color: transparent; color: " +
         secondary + "; border: none; }\n";
  css += "entry { background-color: " + raised +
         "; background-image: none; color: #FFFFFF; "
         "border: 1px solid " +
         raised + "; border-radius: 12px; padding: 16px; }\n";
  css += "entry:focus { border: 2px solid " + purple + "; }\n";
  // A link inside a label takes Tab, and GTK draws its focus around the link's words with the
  // label's outline: the app's gold ring, not the base theme's faint dashed line inside them.
  css +=
      "label:focus { outline-style: solid; outline-width: 2px; outline-offset: 1px; "
      "-gtk-outline-radius: 6px; outline-color: " +
      gold + "; }\n";
  // A tick box's ring around it and its text, drawn inside its own box, which clips it.
  css +=
      "checkbutton:focus, radiobutton:focus { outline-style: solid; outline-width: 2px; "
      "outline-offset: -1px; -gtk-outline-radius: 8px; outline-color: " +
      gold + "; }\n";
  // A calendar draws its focus only around the day the arrows move, with its own outline: the
  // gold ring there, or the student chooses a day never seen.
  css +=
      "calendar:focus { outline-style: solid; outline-width: 2px; outline-offset: -1px; "
      "-gtk-outline-radius: 6px; outline-color: " +
      gold + "; }\n";
  // The plain border, where no state-specific one applies (a disabled field).
  css += "entry:disabled { border: 1px solid " + outline + "; }\n";
  css += "entry.error { border: 1.5px solid " + error + "; }\n";
  css += "entry.error:focus { border: 2px solid " + error + "; }\n";
  css += "entry image { color: " + tertiary + "; }\n";
  css += ".input-label { color: " + secondary + "; font-size: 14px; }\n";
  css += ".input-hint { color: " + tertiary + "; font-size: 14px; }\n";
  css += ".input-error { color: " + error + "; font-size: 12px; }\n";
  css += "separator { background-color: " + raised + "; min-height: 1px; min-width: 1px; }\n";
  // 16 px of space in all, the 1 px line in its middle.
  css += "separator.horizontal { margin-top: 7px; margin-bottom: 8px; }\n";
  css += "separator.vertical { margin-left: 7px; margin-right: 8px; }\n";
  // Elevation 8: the bar casts its shadow upwards over the page.
  css += ".bottom-navigation { background-color: " + surface +
         "; box-shadow: 0 -2px 8px rgba(0,0,0,0.450); }\n";
  css += ".bottom-navigation .item { color: " + tertiary + "; }\n";
  css += ".bottom-navigation .item.selected { color: " + gold + "; }\n";
  // One look for every tooltip, GTK's own and the host's (a label of class app-tooltip).
  css += "tooltip, tooltip.background, .app-tooltip { background-color: " + raised +
         "; border: 1px solid " + raised + "; border-radius: 8px; padding: 6px 10px; }\n";
  css += "tooltip label, .app-tooltip, .app-tooltip label { color: #FFFFFF; font-size: 12px; }\n";
  css += ".dialog { background-color: " + surface + "; border: 1px solid " + raised +
         "; border-radius: 16px; box-shadow: 0 8px 24px rgba(0,0,0,0.600); }\n";
  css += ".snack-bar { background-color: " + raised + "; border: 1px solid " + raised +
         "; border-radius: 8px; }\n";
  css += "button.fab { background-image: none; background-color: " + purple +
         "; color: #FFFFFF; border: none; border-radius: 16px; "
         "box-shadow: 0 4px 8px rgba(0,0,0,0.450); }\n";
  css += ".chip { background-color: " + raised + "; border: 1px solid " + raised +
         "; border-radius: 999px; padding: 4px 12px; }\n";
  css += ".chip.selected { background-color: " + purple + "; }\n";
  css += "switch { background-image: none; background-color: " + raised + "; border: none; }\n";
  css += "switch slider { background-image: none; background-color: " + tertiary +
         "; border: none; }\n";
  css += "switch:checked { background-color: " + purple + "; }\n";
  css += "switch:checked slider { background-color: " + gold + "; }\n";
  css +=
      "checkbutton check { background-image: none; background-color: transparent; border: 2px "
      "solid " +
      outline + "; border-radius: 4px; color: " + gold + "; }\n";
  css += "checkbutton check:checked { background-color: " + purple + "; }\n";
  css += "radiobutton radio { background-image: none; border-color: " + secondary +
         "; color: " + secondary + "; }\n";
  css += "radiobutton radio:checked { border-color: " + purple + "; color: " + purple + "; }\n";
  css += "scale trough { background-color: " + raised + "; }\n";
  css += "scale highlight { background-color: " + purple + "; }\n";
  css += "scale slider { background-image: none; background-color: " + gold + "; }\n";
  css += "scale slider:hover { box-shadow: 0 0 0 6px " + Color(0xFFE9C46A).withAlpha(41).css() +
         "; }\n";
  css += "progressbar trough { background-color: " + raised + "; }\n";
  css += "progressbar progress { background-color: " + purple + "; }\n";
  css += "spinner { color: " + purple + "; }\n";
  css += ".time-picker { background-color: " + surface + "; border: 1px solid " + raised +
         "; border-radius: 16px; }\n";
  css +=
      ".time-picker .dial, .time-picker .day-period, .time-picker .hour-minute "
      "{ background-color: " +
      raised + "; color: #FFFFFF; }\n";
  css += ".time-picker .dial-hand { background-color: " + purple + "; color: " + purple + "; }\n";
  css += ".time-picker .entry-mode { color: " + secondary + "; }\n";
  css += ".time-picker .help { color: " + secondary + "; font-size: 12px; font-weight: 600; }\n";
  css += ".shadow-medium { box-shadow: " + shadowCss(shadowMedium()) + "; }\n";
  css += ".glow-purple { box-shadow: " + shadowCss(glowPurple()) + "; }\n";
  css += ".shadow-card-white { box-shadow: " + shadowCss(AppThemeWhite::shadowCard()) + "; }\n";
  return css;
}

}  // namespace pexaro
