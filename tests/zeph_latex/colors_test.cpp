/*
 * Checks how colour text becomes an ARGB value: names, hex digits and mixes through parseColor,
 * and a model with its numbers through parseModelColor. Both return an empty optional for input
 * they refuse, so valid and refused rows share one table and one comparison. Colours that a
 * document defines reach both functions through an optional callback.
 */
#include <gtest/gtest.h>

#include "test_text.h"
#include "zeph_latex/front/colors.h"

using namespace zeph::latex;

namespace {
using Color = std::optional<LatexColor>;
// Bits run 0xAARRGGBB, while eight hex digits in colour text put alpha last: ff000080 reads as
// 0x80FF0000.
Color argb(std::uint32_t v) {
  return LatexColor(v);
}
}  // namespace

TEST(Colors, ParsesNamesHexAndMixes) {
  // Case can pick the colour: Green is 0xFF00FF00, green and GREEN are 0xFF008000. Mixing rounds
  // halves up: in red!30!blue, red is 0.3 * 255 = 76.5, so 0x4D. Without a second colour the rest
  // is opaque white. A leading minus complements the finished mix: red!30 is FFB3B3, so - red!30
  // is 004C4C.
  const std::pair<std::u16string_view, Color> cases[] = {
      {u"red", argb(0xFFFF0000)},
      {u"Red", argb(0xFFFF0000)},
      {u"RED", argb(0xFFFF0000)},
      {u"  red ", argb(0xFFFF0000)},
      {u"#f00", argb(0xFFFF0000)},
      {u"F0A", argb(0xFFFF00AA)},
      {u"ff000080", argb(0x80FF0000)},
      {u"#12345", std::nullopt},
      {u"#", std::nullopt},
      {u"", std::nullopt},
      {u"green", argb(0xFF008000)},
      {u"Green", argb(0xFF00FF00)},
      {u"GREEN", argb(0xFF008000)},
      {u"Purple", argb(0xFF8C24FF)},
      {u"purple", argb(0xFF800080)},
      {u"Gray", argb(0xFF808080)},
      {u"Navy", argb(0xFF000080)},
      {u"RebeccaPurple", argb(0xFF663399)},
      {u"Dandelion", argb(0xFFFFB529)},
      {u"dandelion", std::nullopt},
      {u"nosuch", std::nullopt},
      {u"red!30!blue", argb(0xFF4D00B3)},
      {u"red!30", argb(0xFFFFB3B3)},
      {u"red ! 30 ! blue", argb(0xFF4D00B3)},
      {u"red!50!blue!20", argb(0xFFE6CCE6)},
      {u"-red", argb(0xFF00FFFF)},
      {u"--red", argb(0xFFFF0000)},
      {u"- red!30", argb(0xFF004C4C)},
      {u"red!0!blue", argb(0xFF0000FF)},
      {u"red!100!blue", argb(0xFFFF0000)},
      {u"red!12.5!blue", argb(0xFF2000DF)},
      {u"#ff000080!50", argb(0xC0FF8080)},
      {u"red!150!blue", std::nullopt},
      {u"red!-1", std::nullopt},
      {u"red!x", std::nullopt},
      {u"red!!blue", std::nullopt},
      {u"red!30!nosuch", std::nullopt},
      {u"nosuch!30", std::nullopt},
      {u"red!nan", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(parseColor(text), expected) << utf8(text);
}

TEST(Colors, DocumentColoursWinOverTheTables) {
  const DefinedColors defined = [](std::u16string_view name) -> std::optional<LatexColor> {
    if (name == u"red") return LatexColor(0xFF123456);
    if (name == u"brand") return LatexColor(0xFF00AA00);
    return std::nullopt;
  };
  EXPECT_EQ(parseColor(u"red", defined), argb(0xFF123456));
  // A defined colour also feeds a mix: green 170 at half strength over white gives 212.5, so 0xD5.
  EXPECT_EQ(parseColor(u"brand!50", defined), argb(0xFF80D580));
  EXPECT_EQ(parseModelColor(u"named", u"brand", defined), argb(0xFF00AA00));
  EXPECT_EQ(parseColor(u"brand"), std::nullopt);
}

TEST(Colors, ParsesModelColours) {
  struct Case {
    std::u16string_view model, spec;
    Color expected;
  };
  // cmyk adds black to each ink and stops at 1: 0.5 + 0.75 leaves no red, while 1 - 0.75 leaves
  // 63.75, so 0x40, in green and blue. Model names keep their case and spaces: RGB takes whole
  // numbers up to 255, rgb fractions up to 1.
  const Case cases[] = {
      {u"rgb", u"1, 0.5, 0", argb(0xFFFF8000)},
      {u"rgb", u"1,0", std::nullopt},
      {u"rgb", u"1.5,0,0", std::nullopt},
      {u"rgb", u"nan,0,0", std::nullopt},
      {u"rgb", u"inf,0,0", std::nullopt},
      {u"RGB", u"255,128,0", argb(0xFFFF8000)},
      {u"RGB", u"256,0,0", std::nullopt},
      {u"RGB", u"1.5,0,0", std::nullopt},
      {u"gray", u"0.5", argb(0xFF808080)},
      {u"gray", u"0.5,0.5", std::nullopt},
      {u"cmyk", u"0,1,1,0", argb(0xFFFF0000)},
      {u"cmyk", u"0.5,0,0,0.75", argb(0xFF004040)},
      {u"cmyk", u"0,0,0", std::nullopt},
      {u"HTML", u"FF8000", argb(0xFFFF8000)},
      {u"HTML", u" ff8000 ", argb(0xFFFF8000)},
      {u"HTML", u"#FF8000", std::nullopt},
      {u"HTML", u"F80", std::nullopt},
      {u"named", u"red", argb(0xFFFF0000)},
      {u"rgb/cmyk", u"0,0,1/1,1,0,0", argb(0xFF0000FF)},
      {u"cmyk/rgb", u"0,1,1,0", argb(0xFFFF0000)},
      {u"RGB ", u"1,2,3", std::nullopt},
      {u"hsb", u"0,1,1", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(parseModelColor(c.model, c.spec), c.expected) << utf8(c.model) << " " << utf8(c.spec);
}
