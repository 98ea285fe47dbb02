/*
 * Checks how TeX-style lengths, glue and integers are printed, converted and added, and how a
 * scanner reads them from source text. The first tests build values by hand and compare the
 * result. The later ones wrap an input string in an Expansion, run a TexScanner over its expander,
 * and then look at the returned value, the collected diagnostics and, once, the text left unread.
 * The scanner works through the expander inside the Expansion, so the Expansion has to be created
 * first and stay alive as long as the scanner.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "harness.h"

namespace zeph::latex {
namespace {

using testing::Expansion;
using testing::u8;

TEST(TexValues, NumberAndGluePrinting) {
  // Fractions are cut to five decimals with rounding, so 2/3 ends in 7, while whole numbers keep
  // ".0". A tiny negative rounds to zero and must lose its sign too.
  const std::pair<double, const char*> numbers[] = {
      {345, "345.0"},     {0.4, "0.4"}, {1.0 / 3, "0.33333"}, {2.0 / 3, "0.66667"}, {12, "12.0"},
      {-0.000001, "0.0"}, {0, "0.0"}};
  for (auto& [x, s] : numbers) EXPECT_EQ(u8(texNumber(x)), s) << x;
  EXPECT_EQ(u8(TexGlue().toTex()), "0.0pt");
  TexGlue fill;
  fill.stretch = 1;
  // Order 2 prints as fill. The shrink is still zero, so no minus part appears.
  fill.stretchOrder = 2;
  EXPECT_EQ(u8(fill.toTex()), "0.0pt plus 1.0fill");
  TexGlue mu;
  mu.natural.mu = 4;
  mu.stretch = 2;
  mu.shrink = 4;
  EXPECT_EQ(u8(mu.toTex(true)), "4.0mu plus 2.0mu minus 4.0mu");
}

TEST(TexValues, LengthConversionsKeepWhatWasWritten) {
  TexLength cm = TexLength::of(LengthUnit::cm, 1);
  EXPECT_DOUBLE_EQ(cm.pt, 28.45275590551181);
  EXPECT_EQ(cm.toDimension(), Dimension(1, LengthUnit::cm));
  TexLength em = TexLength::of(LengthUnit::em, 1);
  // An em counts as 10pt here, so 5pt adds half an em and the sum is still reported in em.
  TexLength mixed = em + TexLength::of(LengthUnit::pt, 5);
  EXPECT_EQ(mixed.toDimension(), Dimension(1.5, LengthUnit::em));
  EXPECT_EQ((TexLength::of(LengthUnit::ex, 2) + TexLength()).toDimension(),
            Dimension(2, LengthUnit::ex));
  TexLength small;
  small.pt = 0.123456;
  EXPECT_EQ(small.toDimension(), Dimension(0.12346, LengthUnit::pt));
  // A weighted zero leaves the other operand untouched, source included.
  TexLength cancel = em + TexLength::of(LengthUnit::pt, -10);
  // cancel comes to 10pt - 10pt = 0pt, but adding it must not erase the unit em was written in.
  EXPECT_TRUE((em + cancel).source.has_value());
  TexLength box;
  box.width = 1;
  // A multiple of a box's width is not zero even with no points in it, yet it has nothing to
  // convert, so its integer is 0.
  EXPECT_FALSE(box.isZero());
  EXPECT_EQ(asInt(TexValue(box)), 0);
}

TEST(TexValues, IntegerConversionRoundsHalvesAwayAndSaturates) {
  // The integer form counts 65536 units to a point, so 0.5/65536 pt is exactly half a unit and
  // tests the rounding.
  EXPECT_EQ(asInt(TexValue(TexLength::points(1))), 65536);
  EXPECT_EQ(asInt(TexValue(TexLength::points(0.5 / 65536))), 1);
  EXPECT_EQ(asInt(TexValue(TexLength::points(-0.5 / 65536))), -1);
  EXPECT_EQ(asInt(TexValue(TexLength::points(INFINITY))), std::numeric_limits<long long>::max());
  EXPECT_EQ(asInt(TexValue(TexLength::points(NAN))), 0);
}

TEST(TexValues, GlueSumKeepsTheHigherOrder) {
  TexGlue a, b;
  a.stretch = 3;
  a.stretchOrder = 1;
  b.stretch = 5;
  b.stretchOrder = 2;
  TexGlue s = a + b;
  // The orders differ, so a's stretch of 3 is dropped, not added. With equal orders the sum is 3 +
  // 5 = 8.
  EXPECT_EQ(s.stretch, 5);
  EXPECT_EQ(s.stretchOrder, 2);
  a.stretchOrder = 2;
  EXPECT_EQ((a + b).stretch, 8);
}

// Scans the whole input with `scan` and prints the result with \the's forms.
template <typename F>
std::string scanned(const std::string& input, F scan, bool box = false) {
  Expansion r(input);
  TexScanner sc(r.expander, box);
  return scan(sc);
}

TEST(TexScanner, IntegerTable) {
  const std::pair<const char*, long long> cases[] = {{"-+-5", 5},
                                                     {"'777", 511},
                                                     {"\"FF", 255},
                                                     {"`a", 97},
                                                     {"`\\a", 97},
                                                     {"99999999999", 2147483647},
                                                     {"\\numexpr 7/2\\relax", 4},
                                                     {"\\numexpr -7/2", -4},
                                                     {"\\numexpr (1+2)*3", 9},
                                                     {"\\numexpr (1+2", 3},
                                                     {"\\@M", 10000},
                                                     {"\\numexpr --------3", 3}};
  for (auto& [in, v] : cases) {
    Expansion r(in);
    TexScanner sc(r.expander);
    // Comparing with an optional checks presence and value at once. Halves round away from zero
    // (7/2 is 4, -7/2 is -4), an even run of minus signs cancels, and too large a literal is
    // clamped to 2147483647 without a diagnostic.
    EXPECT_EQ(sc.scanInt(), std::optional<long long>(v)) << in;
    EXPECT_TRUE(r.diagnostics.empty()) << in << ": " << r.messages();
  }
}

TEST(TexScanner, MissingNumbersAndDivisionByZero) {
  const std::pair<const char*, const char*> cases[] = {
      {"\"ff x", "missingNumber"},
      {"'8 x", "missingNumber"},
      {"\\numexpr 1/0 x", "arithmeticOverflow"},
      {"\\numexpr 2147483647*2147483647*2147483647 x", "arithmeticOverflow"}};
  for (auto& [in, code] : cases) {
    Expansion r(in);
    TexScanner sc(r.expander);
    sc.scanInt();
    // Exactly one code is expected per input. Lower-case hex digits and an octal 8 do not count as
    // digits, and the triple product, near 9.9e27, is beyond 64 bits.
    EXPECT_EQ(r.codes(), std::vector<std::string>{code}) << in;
  }
  Expansion end("`");
  TexScanner sc(end.expander);
  // Input that stops right after the backquote gives no value, but it is not reported as an error
  // either.
  EXPECT_FALSE(sc.scanInt());
  EXPECT_TRUE(end.diagnostics.empty());
}

TEST(TexScanner, DeepParenthesesDoNotExhaustTheStack) {
  std::string s = "\\numexpr";
  s.append(200000, '(');
  s += "1";
  Expansion r(s);
  TexScanner sc(r.expander);
  // The 200000 parentheses are never closed; a value must still come back, which rules out one
  // stack frame per level.
  EXPECT_TRUE(sc.scanInt().has_value());
}

TEST(TexScanner, DimensionTable) {
  const std::pair<const char*, const char*> cases[] = {
      {"1,5pt x", "1.5pt"},
      {"3 PT x", "3.0pt"},
      {"1truept x", "1.0pt"},
      {"2\\textwidth x", "690.0pt"},
      {"-\\textwidth x", "-345.0pt"},
      {"\\dimexpr 1pt*3/2 x", "1.5pt"},
      {"1in x", "72.27pt"},
      {"0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "2pt x",
       "2.0pt"}};
  for (auto& [in, out] : cases) {
    Expansion r(in);
    TexScanner sc(r.expander);
    auto d = sc.scanDimen();
    // ASSERT ends the test here, so d is not dereferenced when the scan gave nothing.
    ASSERT_TRUE(d) << in;
    EXPECT_EQ(u8(d->toTex()), out) << in;
    EXPECT_TRUE(r.diagnostics.empty()) << in << ": " << r.messages();
  }
  Expansion mu("3mu x");
  TexScanner m(mu.expander);
  EXPECT_EQ(m.scanDimen()->mu, 3);
  Expansion box("0.5\\totalheight");
  TexScanner b(box.expander, true);
  auto h = b.scanDimen();
  // \totalheight is height plus depth, so the factor 0.5 lands on both. The scanner was built with
  // true to read box sizes.
  EXPECT_EQ(h->height, 0.5);
  EXPECT_EQ(h->depth, 0.5);
}

TEST(TexScanner, UnitErrorsAreHeldBackAtTheEnd) {
  Expansion second("2.5.3pt");
  TexScanner a(second.expander);
  EXPECT_EQ(u8(a.scanDimen()->toTex()), "2.5pt");
  EXPECT_EQ(second.codes(), std::vector<std::string>{"invalidSize"});
  // The number ends at the second dot. No unit follows, so pt is assumed, and the rest stays in
  // the input.
  EXPECT_EQ(second.text(), ".3pt");
  Expansion bare("3");
  TexScanner b(bare.expander);
  EXPECT_EQ(u8(b.scanDimen()->toTex()), "3.0pt");
  EXPECT_TRUE(b.incomplete);
  EXPECT_TRUE(bare.diagnostics.empty());
  Expansion partial("3p");
  TexScanner c(partial.expander);
  c.scanDimen();
  // "p" could still grow into "pt", so the scan is marked unfinished.
  EXPECT_TRUE(c.hitEnd);
  EXPECT_TRUE(c.incomplete);
}

TEST(TexScanner, GlueTable) {
  // A missing factor before fil counts as 1, the l's may be separated by spaces, and a fourth l is
  // absorbed, leaving filll.
  const std::pair<const char*, const char*> cases[] = {
      {"1pt plus 2fil minus 1fill x", "1.0pt plus 2.0fil minus 1.0fill"},
      {"0pt plus fil x", "0.0pt plus 1.0fil"},
      {"1pt plus 1 fil l x", "1.0pt plus 1.0fill"},
      {"1pt plus 1fillll x", "1.0pt plus 1.0filll"},
      {"\\medskipamount x", "6.0pt plus 2.0pt minus 2.0pt"}};
  for (auto& [in, out] : cases) {
    Expansion r(in);
    TexScanner sc(r.expander);
    auto g = sc.scanGlue();
    ASSERT_TRUE(g) << in;
    EXPECT_EQ(u8(g->toTex()), out) << in;
  }
}

}  // namespace
}  // namespace zeph::latex
