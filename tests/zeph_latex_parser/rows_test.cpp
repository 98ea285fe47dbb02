/*
 * Checks how the parser builds rows: infix fractions, scripts, limits, font and size switches,
 * groups, dollars and stray closers. Most cases sit in one table that expectCases() runs under the
 * default options, comparing the whole dump and the exact list of codes. The tests after it change
 * an option or build sources too long for a table, to show that nesting and node counts are
 * bounded and that a parse which hits a bound still returns a tree.
 */
#include <gtest/gtest.h>

#include "parse_helpers.h"

namespace zeph::latex::testing {
namespace {

// An infix command takes the row so far as numerator and the rest as denominator. In a\over b\over
// c the second \over is reported and dropped, so b and c share the denominator. A bare \over gives
// two empty rows without a report. \above draws its bar by the thickness: 0pt gives nobar, 1pt a
// bar.
TEST(Rows, TreeTable) {
  // A second superscript makes the earlier scripts node, wrapped in a braced row, its base: x^2^3
  // becomes {x^2}^3 and reports doubleSuperscript. Order matters for primes: x'^2 puts both into
  // one superscript, while x^2' wraps the base and warns. Raised digits join a script before them,
  // as in x^2³, but x²^3 counts as a double one.
  const Case cases[] = {
      {R"~(a\over b\over c)~",
       R"~((frac num:(row (sym text="a" atom="ord")) den:(row (sym text="b" atom="ord") (sym text="c" atom="ord"))))~",
       "multipleInfix"},
      {R"~(\over)~", R"~((frac num:(row) den:(row)))~", ""},
      {R"~(a\choose b)~",
       R"~((frac nobar left="(" right=")" num:(row (sym text="a" atom="ord")) den:(row (sym text="b" atom="ord"))))~",
       ""},
      {R"~(a\above 0pt b)~",
       R"~((frac nobar bar=0pt num:(row (sym text="a" atom="ord")) den:(row (sym text="b" atom="ord"))))~",
       ""},
      {R"~(a\above 1pt b)~",
       R"~((frac bar=1pt num:(row (sym text="a" atom="ord")) den:(row (sym text="b" atom="ord"))))~",
       ""},
      {R"~(a\atopwithdelims[] b)~",
       R"~((frac nobar left="[" right="]" num:(row (sym text="a" atom="ord")) den:(row (sym text="b" atom="ord"))))~",
       ""},
      {"x^2^3",
       R"~((scripts base:(row braced (scripts base:(sym text="x" atom="ord") sup:(sym text="2" atom="ord"))) sup:(sym text="3" atom="ord")))~",
       "doubleSuperscript"},
      {"x_1_2",
       R"~((scripts base:(row braced (scripts base:(sym text="x" atom="ord") sub:(sym text="1" atom="ord"))) sub:(sym text="2" atom="ord")))~",
       "doubleSubscript"},
      {"x'^2",
       R"~((scripts base:(sym text="x" atom="ord") sup:(row (sym text="′" atom="ord" cmd="'") (sym text="2" atom="ord"))))~",
       ""},
      {"x^2'",
       R"~((scripts base:(row braced (scripts base:(sym text="x" atom="ord") sup:(sym text="2" atom="ord"))) sup:(row (sym text="′" atom="ord" cmd="'"))))~",
       "~primeAfterSuperscript"},
      {"x²³",
       R"~((scripts base:(sym text="x" atom="ord") sup:(row (sym text="2" atom="ord") (sym text="3" atom="ord"))))~",
       ""},
      {"x²^3",
       R"~((scripts base:(row braced (scripts base:(sym text="x" atom="ord") sup:(row (sym text="2" atom="ord")))) sup:(sym text="3" atom="ord")))~",
       "doubleSuperscript"},
      {"x^2³",
       R"~((scripts base:(sym text="x" atom="ord") sup:(row (sym text="2" atom="ord") (sym text="3" atom="ord"))))~",
       ""},
      {"x₁", R"~((scripts base:(sym text="x" atom="ord") sub:(row (sym text="1" atom="ord"))))~",
       ""},
      {"^2", R"~((scripts sup:(sym text="2" atom="ord")))~", ""},
      {"x^}",
       R"~((scripts base:(sym text="x" atom="ord") sup:(error code="missingScript" raw="^")) (error code="extraBrace" raw="}"))~",
       "missingScript extraBrace"},
      {R"~(\sum\limits_0)~",
       R"~((scripts base:(op symbol defaultLimits limits="limits" cmd="\\sum" (sym text="∑" atom="op" cmd="\\sum")) sub:(sym text="0" atom="ord")))~",
       ""},
      {R"~(\sum_0\limits^n)~",
       R"~((scripts base:(op symbol defaultLimits limits="limits" cmd="\\sum" (sym text="∑" atom="op" cmd="\\sum")) sub:(sym text="0" atom="ord") sup:(sym text="n" atom="ord")))~",
       ""},
      {R"~(\int\nolimits_0)~",
       R"~((scripts base:(op symbol limits="noLimits" cmd="\\int" (sym text="∫" atom="op" cmd="\\int")) sub:(sym text="0" atom="ord")))~",
       ""},
      {R"~(x\limits)~", R"~((sym text="x" atom="ord"))~", "limitsWithoutOperator"},
      {"{a & b}",
       R"~((row braced (sym text="a" atom="ord") (error code="misplacedAlignment" raw="&") (sym text="b" atom="ord")))~",
       "misplacedAlignment"},
      {"a}", R"~((sym text="a" atom="ord") (error code="extraBrace" raw="}"))~", "extraBrace"},
      {"{a", R"~((row braced incomplete (sym text="a" atom="ord")))~", ""},
      {R"~(\bf x y)~",
       R"~((font font="mathbf" (row (sym text="x" atom="ord") (sym text="y" atom="ord"))))~", ""},
      {R"~(\boldmath x)~", R"~((font font="boldsymbol" (row (sym text="x" atom="ord"))))~",
       "~boldmathInMath"},
      {R"~(\displaystyle x)~", R"~((style style="display" (row (sym text="x" atom="ord"))))~", ""},
      {R"~(\large x)~", R"~((size size=7 (row (sym text="x" atom="ord"))))~", ""},
      {R"~(a{\bf x} y)~",
       R"~((sym text="a" atom="ord") (row braced (font font="mathbf" (row (sym text="x" atom="ord")))) (sym text="y" atom="ord"))~",
       ""},
      {R"~(\color{red} x)~", R"~((color color=#ff0000 (row (sym text="x" atom="ord"))))~", ""},
      {R"~(\color{nosuch} x)~", R"~((row (sym text="x" atom="ord")))~", "invalidColor"},
      {"a\n\nb", R"~((sym text="a" atom="ord") (newline) (sym text="b" atom="ord"))~",
       "~paragraphInMath"},
      {"{a\n\nb}", R"~((row braced (sym text="a" atom="ord") (sym text="b" atom="ord")))~",
       "~paragraphInMath"},
      {"$x$", R"~((row (sym text="x" atom="ord")))~", "~mathShiftInMath"},
      {"$$x$$", R"~((style style="display" (row (sym text="x" atom="ord"))))~", "~mathShiftInMath"},
      {"$x", R"~((row (sym text="x" atom="ord")))~", "misplacedDollar"},
      {R"~(\left\[ x\right))~",
       R"~((leftright left="[" right=")" (row (sym text="x" atom="ord"))))~", "~escapedBracket"},
      {R"~(\left\alpha x\right))~",
       R"~((leftright left="." right=")" (row (sym text="α" atom="ord" cmd="\\alpha") (sym text="x" atom="ord"))))~",
       "invalidDelimiter"},
      {R"~(a \\[2pt] b)~",
       R"~((sym text="a" atom="ord") (newline gap=2pt) (sym text="b" atom="ord"))~", ""},
      {R"~(\end{foo})~", R"~((error code="unexpectedEnd" raw="\\end"))~", "unexpectedEnd"},
      {R"~(\right))~", R"~((error code="unmatchedRight" raw="\\right"))~", "unmatchedRight"},
      {R"~(\middle|)~", R"~((error code="unmatchedMiddle" raw="\\middle"))~", "unmatchedMiddle"},
      {R"~(\endgroup)~", R"~((error code="unmatchedEndgroup" raw="\\endgroup"))~",
       "unmatchedEndgroup"},
      {R"~(\))~", R"~((error code="unmatchedParen" raw="\\)"))~", "unmatchedParen"},
      {R"~(\])~", R"~((error code="unmatchedBracket" raw="\\]"))~", "unmatchedBracket"},
      {R"~(\cr x)~", R"~((error code="misplacedCr" raw="\\cr") (sym text="x" atom="ord"))~",
       "misplacedCr"},
  };
  // A switch such as \bf wraps the rest of its own row, so in a{\bf x} y the y stays outside. A
  // stray closer becomes an error node in its place and parsing goes on after it. A blank line
  // gives a newline node at the top level, but only the warning inside braces.
  expectCases(cases);
}

// In LaTeX the old \bf first returns to the normal font and then turns bold, hence the two nested
// font nodes; \rm needs the outer one alone.
TEST(Rows, BoldSwitchInTextModeWrapsTextnormalAroundTextbf) {
  auto r = parse(R"~(\text{\bf x})~");
  EXPECT_EQ(
      dumpRoot(r),
      R"~((textgroup cmd="\\text" (row braced (font font="textnormal" (row (font font="textbf" (row (text text="x"))))))))~");
  auto rm = parse(R"~(\text{\rm x})~");
  EXPECT_EQ(
      dumpRoot(rm),
      R"~((textgroup cmd="\\text" (row braced (font font="textnormal" (row (text text="x"))))))~");
}

TEST(Rows, PrimeAfterSuperscriptFollowsStrictPolicyButNotTheTree) {
  ParseOptions err;
  err.strict = Strict::error;
  // The default run w has its code checked in the table above; here it serves as the tree the
  // other two must match.
  auto w = parse("x^2'"), i = parse("x^2'", strictOff()), e = parse("x^2'", err);
  EXPECT_EQ(codes(i), "");
  EXPECT_EQ(codes(e), "primeAfterSuperscript");
  EXPECT_EQ(dumpRoot(w), dumpRoot(i));
  EXPECT_EQ(dumpRoot(w), dumpRoot(e));
}

// The table's "{a" ends without a report because partial input is allowed by default. With partial
// off the same break is an error, and the message names the closer that was awaited.
TEST(Rows, UnbracedGroupEndsWithUnexpectedEndWhenInputIsComplete) {
  auto r = parse("{x", complete());
  EXPECT_EQ(codes(r), "unexpectedEnd");
  EXPECT_EQ(utf8(r.diagnostics()[0].message), "Unexpected end of input: expected }");
}

TEST(Rows, NestingLimitReplacesTheDeepGroupAndKeepsWhatCameBefore) {
  // 129 groups is one more than the bound allows. The single code also shows that the closing
  // braces of the refused group are not reported as extra.
  std::string src = "a" + std::string(129, '{') + "x" + std::string(129, '}');
  auto r = parse(src);
  EXPECT_EQ(codes(r), "maxNesting");
  EXPECT_EQ(utf8(r.root()->items[0]->dump()), R"~((sym text="a" atom="ord"))~");
  // Walk down 128 braced rows to the error node in place of the 129th group.
  NodePtr n = r.root()->items[1];
  // items[1] is the first group, so 127 steps lead to the 128th. The ASSERT guards items[0] on the
  // way down. r still holds the tree, which keeps row valid while n moves on to its child.
  for (int i = 0; i < 127; ++i) {
    auto* row = dynamic_cast<const RowNode*>(n.get());
    ASSERT_TRUE(row && row->braced && !row->items.empty()) << i;
    n = row->items[0];
  }
  auto* inner = dynamic_cast<const RowNode*>(n.get());
  ASSERT_TRUE(inner);
  EXPECT_EQ(utf8(inner->items[0]->dump()), R"~((error code="maxNesting" raw=""))~");
  // Exactly 128 groups must pass, which pins the bound from the other side.
  auto ok = parse(std::string(128, '{') + "x" + std::string(128, '}'));
  EXPECT_EQ(codes(ok), "");
}

// Switches, colours and repeated scripts nest through the same bound as groups.
TEST(Rows, UnboundedRepetitionsEndWithTheNestingDiagnostic) {
  std::string bf;
  // The blank ends the command name; without it the last switch and the x would read as \bfx.
  for (int i = 0; i < 100000; ++i) bf += "\\bf ";
  auto r = parse(bf + "x");
  // Each switch nests the rest of the row one level deeper, so the bound is met long before the x.
  // The exact match demands one report, not one for each switch left over.
  EXPECT_EQ(codes(r), "maxNesting");
  EXPECT_LE(r.diagnostics().size(), 1u);

  std::string color;
  for (int i = 0; i < 20000; ++i) color += "\\color{red}";
  EXPECT_EQ(codes(parse(color)), "maxNesting");

  // After the first ^1, each further one takes all the scripts before it as its base, so the tree
  // deepens at the base.
  std::string scripts = "x";
  for (int i = 0; i < 20000; ++i) scripts += "^1";
  auto s = parse(scripts);
  // A search instead of an exact match, since repeated superscripts also report doubleSuperscript.
  EXPECT_NE(codes(s).find("maxNesting"), std::string::npos);
  // The tree stays shallow enough to print.
  EXPECT_FALSE(dumpRoot(s).empty());
}

TEST(Rows, NodeLimitStopsTheParse) {
  ParseOptions o;
  o.maxNodes = 10;
  auto r = parse("abcdefghijklmnop", o);
  EXPECT_EQ(codes(r), "maxNodes");
  // Ten letters use up the ten nodes and the error node comes on top, making 11; the letters from
  // k on are dropped.
  EXPECT_EQ(r.root()->items.size(), 11u);
  EXPECT_EQ(utf8(r.root()->items.back()->dump()), R"~((error code="maxNodes" raw=""))~");
}

}  // namespace
}  // namespace zeph::latex::testing
