#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/text/number_format.h"
#include "core/text/utf16.h"

namespace pexaro {
namespace {

// "a", U+1F600 (a surrogate pair, 4 bytes), "b", "ç" (2 bytes)
const std::string kMixed =
    "a\xF0\x9F\x98\x80"
    "b\xC3\xA7";

struct LengthCase {
  const char* name;
  std::string text;
  size_t units;
};

TEST(Utf16Test, LengthCountsUtf16Units) {
  const LengthCase cases[] = {
      {"empty", "", 0},
      {"ascii", "abc", 3},
      {"two-byte", "\xC3\xA7\xC3\xA3o", 3},
      {"three-byte", "\xE2\x82\xAC", 1},
      {"pair", "\xF0\x9F\x98\x80", 2},
      {"mixed", kMixed, 5},
      // Invalid input: each maximal invalid subpart is one U+FFFD.
      {"lone lead", "\xC3", 1},
      {"cut four-byte", "\xF0\x9F\x98", 1},
      {"cut then ascii",
       "\xF0\x9F"
       "a",
       2},
      {"encoded surrogate", "\xED\xA0\x80", 3},
      {"overlong", "\xC0\xAF", 2},
      {"above U+10FFFF", "\xF4\x90\x80\x80", 4},
      {"stray continuation", "\x80\x80", 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf16Length(c.text), c.units) << c.name;
    EXPECT_EQ(toUtf16(c.text).size(), c.units) << c.name;
  }
}

TEST(Utf16Test, ConversionRoundTripsAndReplacesInvalidInput) {
  EXPECT_EQ(toUtf16(kMixed), (std::u16string{u'a', 0xD83D, 0xDE00, u'b', 0x00E7}));
  EXPECT_EQ(toUtf8(toUtf16(kMixed)), kMixed);
  EXPECT_EQ(toUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
  EXPECT_EQ(toUtf8(std::u16string{0xDE00, 0xD83D}), "\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(toUtf16("\xFF"), u"\xFFFD");
  EXPECT_EQ(sanitizeUtf8("a\xFF"
                         "b\xC3"),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
  EXPECT_TRUE(isValidUtf8(kMixed));
  EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));
}

TEST(Utf16Test, TruncationNeverSplitsACharacter) {
  struct Case {
    size_t units;
    std::string expected;
  } cases[] = {
      {0, ""},
      {1, "a"},
      {2, "a"},  // the pair would straddle the limit
      {3, "a\xF0\x9F\x98\x80"},
      {4,
       "a\xF0\x9F\x98\x80"
       "b"},
      {5, kMixed},
      {100, kMixed},
  };
  for (const auto& c : cases) EXPECT_EQ(truncateUtf16(kMixed, c.units), c.expected) << c.units;

  // Invalid bytes count as one unit each and are never cut into.
  EXPECT_EQ(truncateUtf16("\xF0\x9F"
                          "ab",
                          1),
            "\xF0\x9F");
  EXPECT_EQ(truncateUtf16("\xC3\xA7\xC3\xA7", 1), "\xC3\xA7");

  const std::u16string wide = toUtf16(kMixed);
  EXPECT_EQ(truncateUtf16(std::u16string_view(wide), 2), u"a");
  EXPECT_EQ(truncateUtf16(std::u16string_view(wide), 3).size(), 3u);
  EXPECT_EQ(truncateUtf16(std::u16string_view(wide), 9), wide);
}

TEST(Utf16Test, OffsetsSnapToCharacterStarts) {
  // Bytes: a=0, pair=1..4, b=5, ç=6..7; units: a=0, pair=1..2, b=3, ç=4.
  EXPECT_EQ(utf8OffsetFromUtf16(kMixed, 0), 0u);
  EXPECT_EQ(utf8OffsetFromUtf16(kMixed, 1), 1u);
  EXPECT_EQ(utf8OffsetFromUtf16(kMixed, 2), 1u);
  EXPECT_EQ(utf8OffsetFromUtf16(kMixed, 3), 5u);
  EXPECT_EQ(utf8OffsetFromUtf16(kMixed, 5), 8u);
  EXPECT_EQ(utf8OffsetFromUtf16(kMixed, 50), 8u);
  EXPECT_EQ(utf16OffsetFromUtf8(kMixed, 3), 1u);
  EXPECT_EQ(utf16OffsetFromUtf8(kMixed, 5), 3u);
  EXPECT_EQ(utf16OffsetFromUtf8(kMixed, 7), 4u);
  EXPECT_EQ(utf16OffsetFromUtf8(kMixed, 99), 5u);

  EXPECT_EQ(substrUtf16(kMixed, 1, 2), "\xF0\x9F\x98\x80");
  EXPECT_EQ(substrUtf16(kMixed, 3), "b\xC3\xA7");
  EXPECT_EQ(substrUtf16(kMixed, 3, 1), "b");
  EXPECT_EQ(substrUtf16(kMixed, 9, 3), "");
}

TEST(NumberFormatTest, FixedDecimalsRoundHalvesAwayFromZero) {
  struct Case {
    double value;
    int decimals;
    const char* expected;
  } cases[] = {
      {2.25, 1, "2.3"},      {-0.05, 1, "-0.1"},  // 0.05 is stored slightly above the half
      {0.125, 2, "0.13"},                         // exact tie
      {-0.125, 2, "-0.13"},  {2.5, 0, "3"},        {-2.5, 0, "-3"},
      {0.5, 0, "1"},         {1.005, 2, "1.00"},  // stored slightly below the half
      {9.995, 2, "9.99"},    {9.9999, 2, "10.00"}, {99.96, 1, "100.0"},
      {0.1 + 0.2, 1, "0.3"}, {0.0, 2, "0.00"},     {-0.0, 1, "-0.0"},
      {-0.04, 1, "-0.0"},    {7.0, 3, "7.000"},    {1234567.891, 1, "1234567.9"},
      {123.456, 0, "123"},   {5e-324, 3, "0.000"}, {1e21, 2, "1e+21"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatFixed(c.value, c.decimals), c.expected) << c.value << " @" << c.decimals;
  }
  EXPECT_EQ(formatFixed(std::nan(""), 1), "NaN");
  EXPECT_EQ(formatFixed(-std::numeric_limits<double>::infinity(), 1), "-Infinity");
  EXPECT_EQ(formatFixed(1.0 / 3.0, 20), "0.33333333333333331483");
}

}  // namespace
}  // namespace pexaro
