#include <gtest/gtest.h>

#include "markdown/stream_hold.h"

using markdown::U16;

namespace {

size_t safe(const char16_t* t, bool dollar = true) {
  return markdown::inlineSafeLength(t, dollar, markdown::MarkdownHtml::defaults());
}

struct HoldCase {
  const char* name;
  const char16_t* text;
  size_t expected;
};

class InlineHold : public ::testing::TestWithParam<HoldCase> {};

TEST_P(InlineHold, SafeLength) {
  EXPECT_EQ(safe(GetParam().text), GetParam().expected) << GetParam().name;
}

const HoldCase kHolds[] = {
    {"open bold", u"see **bol", 4},
    {"closed bold", u"see **bold**", 12},
    {"unclosed code span", u"run `cod", 4},
    {"closed code span hides stars", u"`**` ok", 7},
    {"bullet star", u"* item", 6},
    {"star rule", u"***", 3},
    {"single star", u"a *b", 2},
    {"word underscore", u"snake_case", 10},
    {"open underscore", u"a _word", 2},
    {"open link url", u"see [a](http://x", 4},
    {"open link label", u"see [abc", 4},
    {"complete link", u"see [a](b)", 10},
    {"header row waits", u"| a | b |\n", 0},
    {"partial separator", u"| a | b |\n|--", 0},
    {"body row", u"| a |\n|---|\n| 1", 12},
    {"number marker", u"text\n12.", 5},
    {"star marker", u"text\n*", 5},
    {"bold tag", u"x <b>bold", 2},
    {"line break tag", u"x<br>y", 6},
    {"partial tag name", u"x <st", 2},
    {"unknown partial tag", u"x <zz", 5},
    {"open inline math", u"a \\(x", 2},
    {"open dollar", u"a $x", 2},
    {"price dollar", u"custa $5", 8},
    {"open comment", u"a <!-- x", 2},
    {"setext underline", u"Title\n--", 6},
    {"definition start", u"[a]:", 0},
    {"trailing backslash", u"a \\", 2},
    {"bare marker before hold", u"- [ ] **x", 0},
};

INSTANTIATE_TEST_SUITE_P(Hold, InlineHold, ::testing::ValuesIn(kHolds));

TEST(InlineHold, LongOpenConstructsAreShown) {
  U16 t = u"a **" + U16(60, u'b');
  EXPECT_EQ(safe(t.c_str()), t.size());
  U16 code = u"`" + U16(60, u'c');
  EXPECT_EQ(safe(code.c_str()), code.size());
}

struct MathCase {
  const char16_t* text;
  const char16_t* completion;  // nullptr: none
  size_t start;
};

TEST(OpenMath, Completion) {
  const MathCase cases[] = {
      {u"a \\(x^2", u"\\(x^2 \\)", 2}, {u"\\[\\frac{a}{b} + \\fr", u"\\[\\frac{a}{b} +  \\]", 0},
      {u"\\[\\begin{al", nullptr, 0},  {u"\\[x \\begin{al", u"\\[x  \\]", 0},
      {u"$$a+b$", u"\\[a+b \\]", 0},   {u"y $x+1", u"\\(x+1 \\)", 2},
      {u"custa $5", nullptr, 0},       {u"y $ x", nullptr, 0},
      {u"`\\(x` done", nullptr, 0},    {u"`open \\(x", nullptr, 0},
      {u"\\(x\\) closed", nullptr, 0}, {u"a \\(  ", nullptr, 0},
  };
  for (auto& c : cases) {
    auto r = markdown::completeOpenMath(c.text, true);
    if (!c.completion) {
      EXPECT_FALSE(r) << markdown::toUtf8(c.text);
      continue;
    }
    ASSERT_TRUE(r) << markdown::toUtf8(c.text);
    EXPECT_EQ(r->text, c.completion) << markdown::toUtf8(c.text);
    EXPECT_EQ(r->start, c.start);
  }
  EXPECT_FALSE(markdown::completeOpenMath(u"y $x+1", false));
}

}  // namespace
