// Behaviour of the full engine that the node corpus cannot show: budgets, limits, the match
// interface and UTF conversion.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "zeph_highlight/regexp.h"

namespace zeph::highlight {
namespace {

std::vector<std::string> gLog;
void collect(std::string_view m) {
  gLog.emplace_back(m);
}

class Budget : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = RegExp::limits();
    gLog.clear();
    setDebugLogSink(&collect);
  }
  void TearDown() override {
    RegExp::setLimits(saved_);
    setDebugLogSink(nullptr);
  }
  RegExpLimits saved_;
};

TEST_F(Budget, CatastrophicBacktrackingEndsAsNoMatchAndIsLogged) {
  RegExp re(u"^(a+)+$", true, false);
  std::u16string text(40, u'a');
  text += u'b';
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(re.search(text, 0));
  EXPECT_FALSE(re.matchAt(text, 0));
  auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
          .count();
  EXPECT_LT(ms, 20000);
  ASSERT_FALSE(gLog.empty());
  EXPECT_NE(gLog.front().find("budget"), std::string::npos);
}

TEST_F(Budget, DeepGroupRepetitionStopsAtTheStackLimitInsteadOfCrashing) {
  // c+ inside the group keeps it a general repeat, which recurses once per iteration.
  RegExp re(u"(?:ab|c+)*$", true, false);
  std::u16string text;
  for (int i = 0; i < 200000; ++i) text += u"ab";
  RegExp::setLimits(RegExpLimits{1'000'000'000, 0, 64 * 1024});
  EXPECT_FALSE(re.matchAt(text, 0));
  EXPECT_FALSE(gLog.empty());
  // Within the limit the same pattern matches.
  std::u16string shortText = u"abccab";
  auto m = re.matchAt(shortText, 0);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->end(), 6);
}

TEST_F(Budget, ChainBodiesRepeatWithoutRecursing) {
  // The usual string pattern over a very long literal, with the default limits.
  RegExp re(u"\"(?:[^\"\\\\]|\\\\.)*\"", true, false);
  std::u16string text = u"x = \"" + std::u16string(300000, u'y') + u"\\\"\" + 1";
  auto m = re.search(text, 0);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->start(), 4);
  EXPECT_EQ(m->end(), static_cast<int>(text.size()) - 4);
  // Backtracking over the count still works: the last iteration gives back its quote.
  RegExp back(u"(?:a|\"b)*\"", true, false);
  std::u16string t2 = u"aa\"b\"";
  EXPECT_EQ(back.matchAt(t2, 0)->end(), 5);
  std::u16string t3 = u"aa\"b";
  EXPECT_EQ(back.matchAt(t3, 0)->end(), 3);
  EXPECT_TRUE(gLog.empty());
}

TEST_F(Budget, LongLinesWithSimpleRepeatsStayWithinBudget) {
  // Single-character repeats loop instead of recursing, so a long line is no problem.
  RegExp re(u"\"(?:[^\"\\\\]|\\\\.)*\"|[a-z]+\\s*=\\s*.*$", true, false);
  std::u16string text = u"x = " + std::u16string(300000, u'y');
  auto m = re.search(text, 0);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->end(), static_cast<int>(text.size()));
  EXPECT_TRUE(gLog.empty());
}

TEST_F(Budget, LeadingLoopsOverLongRunsFindWhatEcmaScriptFinds) {
  // A trailing-space search over a long run of spaces that is not at the end of the line.
  RegExp trailing(u"\\s+$", true, false);
  std::u16string spaces = std::u16string(5000, u' ') + u"texto  ";
  auto m = trailing.search(spaces, 0);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->start(), 5005);
  EXPECT_EQ(m->end(), 5007);
  // A capturing group of one-character alternatives repeated 40 000 times keeps its last one.
  RegExp alternation(u"(a|b)*c", true, false);
  std::u16string ab;
  for (int i = 0; i < 20000; ++i) ab += u"ab";
  ab += u"c";
  auto n = alternation.matchAt(ab, 0);
  ASSERT_TRUE(n);
  EXPECT_EQ(n->end(), 40001);
  EXPECT_EQ(*n->group(1), u"b");
  // Backtracking into the count moves the group to the iteration that now ends the loop.
  RegExp back(u"(ab|c)*abx", true, false);
  std::u16string t = u"cababx";
  auto b = back.matchAt(t, 0);
  ASSERT_TRUE(b);
  EXPECT_EQ(*b->group(1), u"ab");
  EXPECT_EQ(b->groupStart(1), 1);
  const std::u16string abx = u"abx", aab = u"aab", xabc = u"xabc";
  EXPECT_FALSE(back.matchAt(abx, 0)->group(1));
  RegExp lazy(u"(a|b)*?b", true, false);
  EXPECT_EQ(*lazy.matchAt(aab, 0)->group(1), u"a");
  RegExp behind(u"(?<=(a|b)+)c", true, false);
  auto lb = behind.search(xabc, 0);
  ASSERT_TRUE(lb);
  EXPECT_EQ(*lb->group(1), u"a");
  // A failed start skips the positions its leading loop covered, with the same answers.
  RegExp word(u"[a-z]+\\d", true, false);
  std::u16string letters = std::u16string(20000, u'a') + u" b7";
  auto w = word.search(letters, 0);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->start(), 20001);
  EXPECT_TRUE(gLog.empty());
}

TEST(RegExpMatchTest, GroupsNamesAndRangeErrors) {
  RegExp re(u"(?<key>\\w+)=(\\d+)?(x)?", true, false);
  EXPECT_EQ(re.groupCount(), 3);
  ASSERT_EQ(re.groupNames().size(), 1u);
  EXPECT_EQ(re.groupNames()[0].first, u"key");
  EXPECT_EQ(re.groupNames()[0].second, 1);
  std::u16string text = u"  ab=12";
  auto m = re.search(text, 0);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->start(), 2);
  EXPECT_EQ(*m->group(0), u"ab=12");
  EXPECT_EQ(*m->group(1), u"ab");
  EXPECT_EQ(*m->group(2), u"12");
  EXPECT_FALSE(m->group(3));
  EXPECT_EQ(m->groupStart(3), -1);
  EXPECT_THROW(m->group(4), std::out_of_range);
  EXPECT_THROW(m->group(-1), std::out_of_range);
  // Positions outside the text give no match rather than reading out of bounds.
  EXPECT_FALSE(re.matchAt(text, 8));
  EXPECT_FALSE(re.search(text, -1));
}

TEST(RegExpSyntax, RejectsWhatEcmaScriptRejects) {
  for (const char16_t* p :
       {u"(", u")", u"[a", u"a**", u"*", u"a{2,1}", u"[z-a]", u"(?<a>x)(?<a>y)", u"(?<a>.)\\k<b>",
        u"(?<a>.)\\k", u"(?<=a)+", u"\\", u"(?i)", u"^*", u"\\b+", u"{1}", u"(?<1a>x)"}) {
    EXPECT_THROW(RegExp(p, true, false), RegExpSyntaxError) << toU8(p);
  }
  std::u16string deep(2000, u'(');
  deep += std::u16string(2000, u')');
  EXPECT_THROW(RegExp(deep, true, false), RegExpSyntaxError);
}

TEST(RegExpSyntax, GroupNamesAreEcmaScriptIdentifiers) {
  struct Case {
    const char16_t* pattern;
    const char16_t* name;  // null: a syntax error
  };
  const Case cases[] = {
      {u"(?<\\u{61}>x)", u"a"},
      {u"(?<\\u0061b>x)", u"ab"},
      {u"(?<$_\\u{1F600}>x)", nullptr},
      {u"(?<\u00e7\u00e3o>x)", u"\u00e7\u00e3o"},
      {u"(?<\\ud835\\udc9c>x)", u"\U0001D49C"},
      {u"(?<\u20ac>x)", nullptr},
      {u"(?<a\u00ab>x)", nullptr},
      {u"(?<\\u{110000}>x)", nullptr},
      {u"(?<\\u{}>x)", nullptr},
      {u"(?<a\\u{62>x)", nullptr},
      // Edges of ID_Start and ID_Continue: characters added to them by Other_ID_Start and
      // Other_ID_Continue, ones left out by Pattern_Syntax, continuation-only characters.
      {u"(?<\u2118>x)", u"\u2118"},
      {u"(?<\u309B\u309C>x)", u"\u309B\u309C"},
      {u"(?<\u00B7>x)", nullptr},
      {u"(?<a\u00B7\u0387>x)", u"a\u00B7\u0387"},
      {u"(?<\u0387>x)", nullptr},
      {u"(?<\u037E>x)", nullptr},
      {u"(?<\u2E2F>x)", nullptr},
      {u"(?<\uFF10>x)", nullptr},
      {u"(?<a\uFF10>x)", u"a\uFF10"},
      {u"(?<\u0300a>x)", nullptr},
      {u"(?<a\u200C\u200D>x)", u"a\u200C\u200D"},
      {u"(?<\u200C>x)", nullptr},
      // Surrogate pairs, written and escaped, are one code point; a lone half is no name.
      {u"(?<\U00010400>x)", u"\U00010400"},
      {u"(?<\U0001F600>x)", nullptr},
      {u"(?<\\u{20000}\\u{E0100}>x)", u"\U00020000\U000E0100"},
      {u"(?<\\u{E0100}>x)", nullptr},
      {u"(?<a\\u{1D7CE}>x)", u"a\U0001D7CE"},
      {u"(?<\\u{1D7CE}>x)", nullptr},
      {u"(?<\\ud801>x)", nullptr},
  };
  for (const auto& c : cases) {
    if (!c.name) {
      EXPECT_THROW(RegExp(c.pattern, true, false), RegExpSyntaxError) << toU8(c.pattern);
      continue;
    }
    RegExp re(c.pattern, true, false);
    ASSERT_EQ(re.groupNames().size(), 1u) << toU8(c.pattern);
    EXPECT_EQ(re.groupNames()[0].first, c.name) << toU8(c.pattern);
  }
}

TEST(Utf, RoundTripsAndReplacesMalformedInput) {
  std::string s = "ação 😀 x";
  std::u16string u = toU16(s);
  EXPECT_EQ(u.size(), 9u);  // the emoji is two code units
  EXPECT_EQ(toU8(u), s);
  EXPECT_EQ(toU16("a\xff"
                  "b"),
            u"a\uFFFDb");
  EXPECT_EQ(toU16("\xe2\x82"), u"\uFFFD");
  EXPECT_EQ(toU8(u"\xD800x"), "\xEF\xBF\xBDx");
}

}  // namespace
}  // namespace zeph::highlight
