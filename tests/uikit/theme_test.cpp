/*
 * Pins the colours, shadows, text styles and CSS text that AppTheme and Color produce, so that a
 * changed value fails an expectation. The name lookups are driven by tables: each row's optional
 * input goes through one static function, and its result is compared as an ARGB number. Other
 * tests compare a result with a palette constant or a second call, or search the generated sheet
 * for fragments. There is no fixture and no shared state, so the tests can run alone or in any
 * order.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/theme/app_theme.h"

namespace pexaro {
namespace {

using std::nullopt;
using std::optional;
using std::string;

struct NamedColour {
  // Absent and empty are separate inputs: nullopt and "" get rows of their own where both matter.
  optional<string> input;
  // Packed as 0xAARRGGBB, so the leading FF in the tables means opaque.
  std::uint32_t expected;
};

TEST(AppThemeTest, RoomColourMatchesNamesExactly) {
  // Violet has the same colour as the fallback, so the "Violet" row alone cannot show that case
  // matters; "GOLD" and " gold" do, since a match would give 0xFFECC855.
  const NamedColour cases[] = {
      {"violet", 0xFF8B45A3}, {"gold", 0xFFECC855},   {"cyan", 0xFF4FC3E0},  {"blue", 0xFF29B6F6},
      {"green", 0xFF4CAF50},  {"orange", 0xFFFF6B35}, {"red", 0xFFEF5350},   {"pink", 0xFFE0708F},
      {"Violet", 0xFF8B45A3}, {"GOLD", 0xFF8B45A3},   {" gold", 0xFF8B45A3}, {"", 0xFF8B45A3},
      {nullopt, 0xFF8B45A3},  {"purple", 0xFF8B45A3},
  };
  // EXPECT lets the remaining rows run after a mismatch, and the streamed input tells which row
  // failed.
  for (const auto& c : cases)
    EXPECT_EQ(AppTheme::roomColor(c.input).argb(), c.expected) << c.input.value_or("<null>");
  // "Gold" capitalised must fall back, not resolve to gold.
  EXPECT_EQ(AppTheme::roomColor("Gold"), palette::kBrandPurple);
}

TEST(AppThemeTest, EnemDisciplineColour) {
  const NamedColour cases[] = {
      {"ciencias-humanas", 0xFFE9A14C},
      {"ciencias-natureza", 0xFF4CAF50},
      {"linguagens", 0xFF29B6F6},
      {"matematica", 0xFFAB68C4},
      {"Matematica", 0xFF8B45A3},
      {"matemática", 0xFF8B45A3},
      {nullopt, 0xFF8B45A3},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AppTheme::enemDisciplineColor(c.input).argb(), c.expected)
        << c.input.value_or("<null>");
}

TEST(AppThemeTest, OlympiadAccentNormalisesTheKey) {
  // Case, dots, spaces and hyphens do not affect the match: "O.B.M.E.P." and "o b m e p" both find
  // the OBMEP entry. Empty and absent names get the brand purple instead of a hashed colour.
  const NamedColour cases[] = {
      {"OBMEP", 0xFFB57BD6},     {"obmep", 0xFFB57BD6},       {"O.B.M.E.P.", 0xFFB57BD6},
      {"o b m e p", 0xFFB57BD6}, {"OBI", 0xFF4FC3E0},         {"oba", 0xFF7FA8F5},
      {"Mandacaru", 0xFFF49A6A}, {"jacob-palis", 0xFFECC855}, {"Elon Lages", 0xFFE0708F},
      {"", 0xFF8B45A3},          {nullopt, 0xFF8B45A3},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AppTheme::olympiadAccent(c.input).argb(), c.expected) << c.input.value_or("<null>");
  // Accented letters drop out of the key instead of being folded: "ÓBMEP" keys as "BMEP".
  EXPECT_EQ(AppTheme::olympiadKey("ÓBMEP"), "BMEP");
  // Digits stay in the key, so a name with a year misses the OBMEP entry and takes a hashed colour
  // in the next test.
  EXPECT_EQ(AppTheme::olympiadKey("OBMEP 2025"), "OBMEP2025");
}

TEST(AppThemeTest, OlympiadAccentOutsideTableIsStableFallback) {
  // Order matters as much as content: the hash picks an index, so moving an entry or changing the
  // count gives existing names other colours.
  const std::uint32_t fallback[] = {0xFFB57BD6, 0xFFECC855, 0xFF4FC3E0, 0xFFD66BFF,
                                    0xFF5FD39A, 0xFFF49A6A, 0xFF7FA8F5, 0xFFE0708F};
  for (const char* name : {"OBMEP 2025", "OBF", "obq", "Canguru", "!!!"}) {
    const string key = AppTheme::olympiadKey(name);
    const Color c = AppTheme::olympiadAccent(string(name));
    // The hash is taken over the normalised key, not the name as written, which is why "o.b.f."
    // and "OBF" agree below.
    EXPECT_EQ(c.argb(), fallback[AppTheme::stableHash(key) % 8]) << name;
    EXPECT_EQ(c, AppTheme::olympiadAccent(string(name)));
  }
  // The same key from differently written names lands on the same colour.
  EXPECT_EQ(AppTheme::olympiadAccent("o.b.f."), AppTheme::olympiadAccent("OBF"));
  // FNV-1a reference values pin the hash across platforms and releases.
  EXPECT_EQ(AppTheme::stableHash(""), 2166136261u);
  // One FNV-1a step: (2166136261 xor 0x61) times 16777619, wrapped to 32 bits.
  EXPECT_EQ(AppTheme::stableHash("a"), 0xE40C292Cu);
}

TEST(AppThemeTest, ResolveAccentAllowsOnlyTheTenAccents) {
  // Only letter case is forgiven. A stray space, a missing # or the eight-digit form falls back,
  // and so does well-formed hex outside the list, such as #123456.
  const NamedColour cases[] = {
      {"#8B45A3", 0xFF8B45A3},   {"#D66BFF", 0xFFD66BFF}, {"#F06292", 0xFFF06292},
      {"#EF5350", 0xFFEF5350},   {"#FF6B35", 0xFFFF6B35}, {"#ECC855", 0xFFECC855},
      {"#4DD0A1", 0xFF4DD0A1},   {"#26C6DA", 0xFF26C6DA}, {"#1E88E5", 0xFF1E88E5},
      {"#7C83FF", 0xFF7C83FF},   {"#ecc855", 0xFFECC855}, {"#ecc855 ", 0xFF8B45A3},
      {" #ECC855", 0xFF8B45A3},  {"ECC855", 0xFF8B45A3},  {"#123456", 0xFF8B45A3},
      {"#FFECC855", 0xFF8B45A3}, {"", 0xFF8B45A3},        {nullopt, 0xFF8B45A3},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AppTheme::resolveAccent(c.input).argb(), c.expected) << c.input.value_or("<null>");
}

TEST(AppThemeTest, ReadableOnDarkLiftsLightnessOnly) {
  const Color lifted = AppTheme::readableOnDark(palette::kBrandPurple);
  const HslColor before = HslColor::fromColor(palette::kBrandPurple);
  const HslColor after = HslColor::fromColor(lifted);
  // For 0x8B45A3 the largest channel is 163 and the smallest 69, so lightness is (163 + 69) / 510,
  // about 0.455.
  EXPECT_NEAR(before.lightness, 0.455, 0.005);
  EXPECT_NEAR(after.lightness, 0.7, 0.005);
  // Hue and saturation get a tolerance because the lifted colour is rounded to 8-bit channels
  // before being converted back.
  EXPECT_NEAR(after.hue, before.hue, 1.0);
  EXPECT_NEAR(after.saturation, before.saturation, 0.02);
  EXPECT_NE(lifted, palette::kBrandPurple);

  EXPECT_EQ(AppTheme::readableOnDark(palette::kWhite), palette::kWhite);
  // Already at 0.7 or above: unchanged, alpha included.
  const Color light = Color(0x80E0C0F0);
  // Guards the premise of the next check: (240 + 192) / 510 is about 0.85, so this colour needs no
  // lift.
  EXPECT_GE(HslColor::fromColor(light).lightness, 0.7);
  EXPECT_EQ(AppTheme::readableOnDark(light), light);
  // Alpha is kept when the colour is lifted.
  EXPECT_EQ(AppTheme::readableOnDark(palette::kBrandPurple.withAlpha(128)).alpha(), 128);
  // Black becomes the 0.7 grey.
  EXPECT_EQ(AppTheme::readableOnDark(palette::kBlack).argb(), 0xFFB3B3B3u);
}

TEST(AppThemeTest, ToolWashAndEdgeSetAlpha) {
  // Starts from a translucent colour to tell replacing alpha from multiplying it: 0.14 * 255
  // rounds to 36, while half of that would be 18.
  const Color half = palette::kGreen.withOpacity(0.5);
  EXPECT_EQ(AppTheme::toolWash(half).alpha(), 36);  // 0.14, not 0.07
  EXPECT_EQ(AppTheme::toolEdge(half).alpha(), 82);  // 0.32
  EXPECT_EQ(AppTheme::toolWash(half).argb() & 0xFFFFFF, palette::kGreen.argb() & 0xFFFFFF);
}

TEST(AppThemeTest, ShadowsAreFreshCopies) {
  auto s = AppTheme::shadowMedium();
  // ASSERT stops the test here on a wrong size, before s[0] is read.
  ASSERT_EQ(s.size(), 1u);
  // After the colour come blur, x offset, y offset and spread; alpha 0x99 is 153 / 255 = 0.6, the
  // same shadow the CSS test finds as "0px 6px 12px rgba(0,0,0,0.600)".
  EXPECT_EQ(s[0], (BoxShadow{Color(0x99000000), 12, 0, 6, 0}));
  s[0].blurRadius = 99;
  EXPECT_EQ(AppTheme::shadowMedium()[0].blurRadius, 12);

  auto g = AppTheme::glowPurple();
  ASSERT_EQ(g.size(), 1u);
  EXPECT_EQ(g[0], (BoxShadow{Color(0x4D8B45A3), 20, 0, 4, 0}));

  auto w = AppThemeWhite::shadowCard();
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0], (BoxShadow{Color(0x0F000000), 12, 0, 3, 0}));
  EXPECT_EQ(w[1], (BoxShadow{Color(0x08000000), 4, 0, 1, 0}));
}

TEST(AppThemeTest, ThemeValues) {
  const ThemeData t = AppTheme::theme();
  EXPECT_TRUE(t.useMaterial3);
  EXPECT_EQ(t.fontFamily, "Poppins");
  EXPECT_EQ(t.scaffoldBackground, palette::kPageBackground);
  const ColorScheme& cs = AppTheme::colorScheme();
  EXPECT_TRUE(cs.dark);
  EXPECT_EQ(cs.primary, palette::kBrandPurple);
  EXPECT_EQ(cs.onSecondary, palette::kDeepPurple);
  EXPECT_EQ(cs.background.argb(), 0xFF121212u);
  EXPECT_EQ(cs.surface.argb(), 0xFF242424u);
  // Compares addresses: repeated calls must return the same object, not an equal copy.
  EXPECT_EQ(&cs, &AppTheme::colorScheme());

  struct Row {
    // Refers into the local theme t, which must outlive the rows.
    const TextStyle& s;
    double size;
    int weight;
    double spacing;
    std::uint32_t colour;
  };
  const TextTheme& x = t.textTheme;
  const Row rows[] = {
      {x.displayLarge, 40, 700, -0.5, 0xFFFFFFFF}, {x.displayMedium, 32, 700, 0, 0xFFFFFFFF},
      {x.displaySmall, 28, 700, 0, 0xFFFFFFFF},    {x.headlineLarge, 24, 600, 0, 0xFFFFFFFF},
      {x.headlineMedium, 20, 600, 0, 0xFFFFFFFF},  {x.headlineSmall, 18, 600, 0, 0xFFFFFFFF},
      {x.titleLarge, 18, 500, 0, 0xFFFFFFFF},      {x.titleMedium, 16, 500, 0, 0xFFFFFFFF},
      {x.titleSmall, 14, 500, 0, 0xFFFFFFFF},      {x.bodyLarge, 16, 400, 0, 0xFFFFFFFF},
      {x.bodyMedium, 14, 400, 0, 0xFFFFFFFF},      {x.bodySmall, 12, 400, 0, 0xFFB0B0B0},
      {x.labelLarge, 14, 500, 0.5, 0xFFFFFFFF},    {x.labelMedium, 12, 500, 0.5, 0xFFFFFFFF},
      {x.labelSmall, 10, 500, 0.5, 0xFFB0B0B0},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(r.s.size, r.size);
    EXPECT_EQ(r.s.weight, r.weight) << r.size;
    // Exact comparison of doubles works here because 0, 0.5 and -0.5 have exact binary forms.
    EXPECT_EQ(r.s.letterSpacing, r.spacing) << r.size;
    EXPECT_EQ(r.s.color.argb(), r.colour) << r.size;
    EXPECT_EQ(r.s.family, "Poppins");
  }
}

TEST(AppThemeTest, CssSheetCarriesComponentColours) {
  const std::string css = AppTheme::cssSheet();
  for (const char* needle :
       {"font-family: \"Poppins\"",
        ".display-large { font-family: \"Poppins\"; font-size: 40px; "
        "font-weight: 700; color: #FFFFFF; letter-spacing: -0.5px;",
        "button.elevated { background-image: none; background-color: #8B45A3",
        "border: 1.5px solid #ECC855", "entry:focus { border: 2px solid #8B45A3; }",
        "switch:checked slider { background-color: #ECC855; }",
        "scale slider:hover { box-shadow: 0 0 0 6px rgba(233,196,106,0.161); }",
        ".shadow-medium { box-shadow: 0px 6px 12px rgba(0,0,0,0.600); }"}) {
    // A plain substring search, so spacing, property order and the number of decimals in the sheet
    // all count.
    EXPECT_NE(css.find(needle), std::string::npos) << needle;
  }
  // The C locale decimal point, whatever the process locale.
  EXPECT_EQ(css.find("0,6"), std::string::npos);
}

// Parsing needs the # and exactly six or eight hex digits; six imply alpha FF, eight put alpha
// first, and anything else gives nullopt. CSS output moves alpha to the end as a fraction: 0x80 is
// 128 / 255 = 0.502.
TEST(ColorTest, ParseAndFormat) {
  EXPECT_EQ(Color::parseHex("#8b45a3"), Color(0xFF8B45A3));
  EXPECT_EQ(Color::parseHex("#808B45A3"), Color(0x808B45A3));
  EXPECT_EQ(Color::parseHex("8B45A3"), nullopt);
  EXPECT_EQ(Color::parseHex("#8B45A"), nullopt);
  EXPECT_EQ(Color::parseHex("#8B45AZ"), nullopt);
  EXPECT_EQ(Color(0x80FF0000).css(), "rgba(255,0,0,0.502)");
  // Each channel moves 7 % of the way and is rounded: green goes from 36 towards 175, 36 + 0.07 *
  // 139 = 45.73, which gives 46 or 0x2E.
  EXPECT_EQ(Color::lerp(palette::kSurface, palette::kGreen, 0.07).argb(), 0xFF272E27u);
}

}  // namespace
}  // namespace pexaro
