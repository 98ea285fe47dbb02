#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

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
      {u"a \\(x^2", u"\\(x^2 \\)", 2},
      {u"\\[\\frac{a}{b} + \\fr", u"\\[\\frac{a}{b} +  \\]", 0},
      {u"\\[\\begin{al", nullptr, 0},
      {u"\\[x \\begin{al", u"\\[x  \\]", 0},
      {u"$$a+b$", u"\\[a+b \\]", 0},
      {u"y $x+1", u"\\(x+1 \\)", 2},
      {u"custa $5", nullptr, 0},
      {u"y $ x", nullptr, 0},
      {u"`\\(x` done", nullptr, 0},
      {u"`open \\(x", nullptr, 0},
      {u"\\(x\\) closed", nullptr, 0},
      {u"a \\(  ", nullptr, 0},
      // Only a run as long as the opener closes a code span; a closer is the first backslash
      // pair, and the scan goes on right after it.
      {u"`a``b` \\(x", u"\\(x \\)", 7},
      {u"``a`b`` \\(y", u"\\(y \\)", 8},
      {u"\\(a \\\\) b", nullptr, 0},
      {u"\\(a\\)\\(b", u"\\(b \\)", 5},
      {u"\\[a \\) b\\] c \\[d", u"\\[d \\]", 13},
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

// A scan resumed where the previous prefix left it finds what a scan of the whole prefix finds,
// for texts grown one unit and a few units at a time: closed formulas, prices, "$$" blocks, code
// spans and escapes before the end.
TEST(OpenMath, ResumedScanMatchesAWholeScanOnEveryPrefix) {
  const char* fixed[] = {"a $x$ b $y$ c $z",     "custa $5 e $6 ou $x$5 e $y$ 7",
                         "$x$$y$ e $$a$$ b $c",  "$a$1 e $b$, $c$\n",
                         "x $a\\$ b$ c $d",      "`$a` $b$ `c $d` $e",
                         "$$a$$$b$ c $$d",       "\\(x\\) $a$ \\(y",
                         "10$ e 20$ e $x$ e $y", "$ x $ e $y$ e $",
                         "$a$b $c$_d $e",        "R$ 5,00 e $x^2$ e $5.5$ e $z",
                         "$5 x$1bn e $y",        "$5 `x$1bn` $y",
                         "$5 `x$2,5k` $y"};
  const char* pieces[] = {"$", "$$", "x", " ", "5", "1,5", "`", "\\", "\\(", "\\)", "a", "\n", "b"};
  std::vector<std::string> texts(std::begin(fixed), std::end(fixed));
  std::mt19937 rng(2933);
  std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1);
  for (int k = 0; k < 300; ++k) {
    std::string t;
    for (int p = 0; p < 24; ++p) t += pieces[piece(rng)];
    texts.push_back(t);
  }
  for (const auto& s : texts) {
    U16 text = markdown::toU16(s);
    for (size_t stepSize : {1, 3, 7}) {
      size_t resume = 0;
      for (size_t n = 0; n <= text.size();
           n = n == text.size() ? n + 1 : std::min(text.size(), n + stepSize)) {
        markdown::U16View prefix = markdown::U16View(text).substr(0, n);
        auto whole = markdown::completeOpenMath(prefix, true);
        auto resumed = markdown::completeOpenMathFrom(prefix, true, resume);
        ASSERT_EQ(whole.has_value(), resumed.has_value()) << s << " at " << n;
        if (whole) {
          EXPECT_EQ(markdown::toUtf8(resumed->text), markdown::toUtf8(whole->text))
              << s << " at " << n;
          EXPECT_EQ(resumed->start, whole->start) << s << " at " << n;
        }
        ASSERT_LE(resume, n) << s;
      }
    }
  }
}

}  // namespace

namespace {

// A price whose dollar nothing closes before its line ends must not hold the resume point
// back for the rest of the segment: every later chunk would scan from there again.
TEST(OpenMathResume, MovesPastAPriceOnceItsLineEnds) {
  U16 text = u"Custa R$ 50 à vista\nou em parcelas de R$ 10 cada\ne mais texto";
  size_t resume = 0;
  EXPECT_FALSE(markdown::completeOpenMathFrom(text, true, resume).has_value());
  EXPECT_GT(resume, text.find(u"R$ 10"));
  // Without a line end the dollar may still pair: the resume point stays before it.
  U16 open = u"Custa R$ 50 à vista e";
  resume = 0;
  (void)markdown::completeOpenMathFrom(open, true, resume);
  EXPECT_LE(resume, open.find(u'$'));
}

}  // namespace
