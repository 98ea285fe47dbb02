// The character names speech falls back to: generated from the Unicode data, looked up by text.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "output/speech_names.h"
#include "test_text.h"

namespace zeph::latex {
namespace {

// Counts a surrogate pair as one: a high surrogate makes the loop skip the unit after it. U+1D465
// is two UTF-16 units and gives 1, while U+2266 followed by U+0338 gives 2.
int codePoints(std::u16string_view t) {
  int n = 0;
  for (std::size_t i = 0; i < t.size(); ++i, ++n) {
    if (t[i] >= 0xD800 && t[i] < 0xDC00) ++i;
  }
  return n;
}

TEST(CharacterNames, TableHasTheStatedShape) {
  const auto names = characterNames();
  ASSERT_EQ(names.size(), 2558u);
  int singles = 0, privateUse = 0, pairs = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto& e = names[i];
    // The comparison is strict, so it rejects a repeated text as well as a wrong order.
    if (i > 0) {
      EXPECT_LT(names[i - 1].text, e.text) << "unsorted or repeated at " << i;
    }
    const int n = codePoints(e.text);
    ASSERT_TRUE(n == 1 || n == 2) << utf8(e.text);
    if (n == 2) {
      ++pairs;
    } else if (e.text.size() == 2 && e.text[0] >= 0xDB80) {  // plane 15
      // U+F0001 is stored as DB80 DC01, so its first unit tells it from the mathematical letters,
      // which start at D835. The check has no upper bound and would count plane 16 here too.
      ++privateUse;
    } else {
      ++singles;
    }
    ASSERT_FALSE(e.name.empty());
    for (char16_t c : e.name) {
      EXPECT_TRUE((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u' ' || c == u'-')
          << utf8(e.name);
    }
  }
  // The three totals add up to the size asserted at the top (2493 + 44 + 21 = 2558), so a new
  // entry changes two numbers in this test.
  EXPECT_EQ(singles, 2493);
  EXPECT_EQ(privateUse, 44);
  EXPECT_EQ(pairs, 21);
}

TEST(CharacterNames, LooksUpNamesByText) {
  struct Case {
    std::u16string text;
    const char* name;  // nullptr: no entry
  };
  // The whole text has to match an entry: "!" has a name, but "!!" has none, and a base with
  // U+0338 is found only if that pair is listed itself.
  const Case cases[] = {
      {u"!", "exclamation mark"},
      {u"(", "left parenthesis"},
      {u".", "full stop"},
      {u"\u2A7D", "less-than or slanted equal to"},
      {u"\U0001D465", "mathematical italic small x"},
      {u"\U0001D7FF", "mathematical monospace digit nine"},
      {u"\U0001F12F", "copyleft symbol"},
      {u"\u05D5", "hebrew letter vav"},
      {u"\U000F0001", "left double ceiling"},
      {u"\U000F0026", "five pointed asterisk"},
      {u"\U000F002E", "right hook"},
      {u"\u2266\u0338", "not less-than over equal to"},
      {u"\u2ADD\u0338", "not nonforking"},
      {u"=\u2237", "equals sign proportion"},
      {u"\u2248\u2236", "almost equal to ratio"},
      {u"\U0001D157\U0001D165", "musical symbol void notehead musical symbol combining stem"},
      // Letters, digits and characters outside the list have none.
      {u"a", nullptr},
      {u"Z", nullptr},
      {u"7", nullptr},
      {u"'", nullptr},
      {u"\u22A7", nullptr},
      {u"\U0001D455", nullptr},  // unassigned hole of the italic alphabet
      {u"\U000F0027", nullptr},
      {u"\u2264\u0338", nullptr},  // only the seven listed pairs take "not"
      {u"", nullptr},
      {u"!!", nullptr},
  };
  for (const auto& c : cases) {
    const auto got = characterName(c.text);
    if (!c.name) {
      EXPECT_FALSE(got.has_value()) << utf8(c.text);
    } else {
      // Stops the test here, because the next line dereferences the result.
      ASSERT_TRUE(got.has_value()) << utf8(c.text);
      EXPECT_EQ(utf8(*got), c.name) << utf8(c.text);
    }
  }
}

}  // namespace
}  // namespace zeph::latex
