/*
 * Parses short formulas and checks the dumped tree together with the diagnostics, so a change in
 * how a command is read shows up as a changed string. The two tables hand rows of source, expected
 * dump and expected codes to expectCases. The later tests call parse directly, because they look
 * at message wording, at options or at a single node. Each row stands alone: definitions it needs,
 * such as \def or \let, are written into its own source.
 */
#include <gtest/gtest.h>

#include "parse_helpers.h"

namespace zeph::latex::testing {
namespace {

TEST(Dispatch, TreeTable) {
  // The third field lists the diagnostic codes in the order they are reported, separated by
  // blanks, and an empty string means none are expected. A leading "~" marks a warning, a bare
  // code an error. Input that merely stops differs from input that is wrong: \frac at the end
  // gives two incomplete nodes and no code, while \frac} gives a missingArgument error for each
  // argument and then extraBrace for the brace left over. Assignments such as \count3=7 consume
  // their value and leave no node, so only the x after them appears.
  const Case cases[] = {
      {R"~(\sin x)~",
       R"~((op cmd="\\sin" (row (sym text="s" atom="ord") (sym text="i" atom="ord") (sym text="n" atom="ord"))) (sym text="x" atom="ord"))~",
       ""},
      {R"~(\lim)~",
       R"~((op defaultLimits cmd="\\lim" (row (sym text="l" atom="ord") (sym text="i" atom="ord") (sym text="m" atom="ord"))))~",
       ""},
      {R"~(\sum)~",
       R"~((op symbol defaultLimits cmd="\\sum" (sym text="∑" atom="op" cmd="\\sum")))~", ""},
      {R"~(\int)~", R"~((op symbol cmd="\\int" (sym text="∫" atom="op" cmd="\\int")))~", ""},
      {R"~(\textdegree)~", R"~((sym text="°" atom="ord" cmd="\\textdegree"))~",
       "~textSymbolInMath"},
      {R"~(\text{\alpha})~", R"~((textgroup cmd="\\text" (row braced (text text="α"))))~",
       "~mathSymbolInText"},
      {R"~(\frac)~", R"~((frac num:(incomplete) den:(incomplete)))~", ""},
      {R"~(\frac})~",
       R"~((frac num:(error code="missingArgument" raw="") den:(error code="missingArgument" raw="")) (error code="extraBrace" raw="}"))~",
       "missingArgument missingArgument extraBrace"},
      {R"~(\frac12)~", R"~((frac num:(sym text="1" atom="ord") den:(sym text="2" atom="ord")))~",
       ""},
      {R"~(\xrightarrow[a]{})~",
       R"~((xarrow cmd="\\xrightarrow" below:(row (sym text="a" atom="ord"))))~", ""},
      {R"~(\overbrace{x})~", R"~((brace brace="⏞" over (row braced (sym text="x" atom="ord"))))~",
       ""},
      {R"~(\underbracket[1pt][2pt]{x})~",
       R"~((brace brace="⎵" (row braced (sym text="x" atom="ord"))))~", ""},
      {R"~(\hat{x})~",
       R"~((accent accent="^" cmd="\\hat" (row braced (sym text="x" atom="ord"))))~", ""},
      {R"~(\text{\hat x})~",
       R"~((textgroup cmd="\\text" (row braced (accent accent="^" cmd="\\hat" (text text="x")))))~",
       "~mathAccentInText"},
      {R"~(\text{\'e})~", R"~((textgroup cmd="\\text" (row braced (text text="é"))))~", ""},
      {R"~(\rule{20000pt}{1pt})~", R"~((rule width=16383.99999pt height=1pt shift=0pt))~",
       "dimensionTooLarge"},
      {R"~(\rule{2cm plus 1fil}{1pt})~", R"~((rule width=2cm height=1pt shift=0pt))~", ""},
      {R"~(\rule{abc}{1pt})~", R"~((rule width=0pt height=1pt shift=0pt))~", "invalidSize"},
      {R"~(\color[rgb]{1,0,0} x)~", R"~((color color=#ff0000 (row (sym text="x" atom="ord"))))~",
       ""},
      {R"~(\color{)~", R"~((row))~", ""},
      {R"~(\chardef\x=65 \x)~", R"~((sym text="A" atom="ord"))~", ""},
      {R"~(\mathchardef\x="0141 \x)~", R"~((sym text="A" atom="ord"))~", ""},
      {R"~(\parindent=5pt x)~", R"~((sym text="x" atom="ord"))~", ""},
      {R"~(\count3=7 x)~", R"~((sym text="x" atom="ord"))~", ""},
  };
  expectCases(cases);
}

// What TeX itself does with macros met by \noexpand and as arguments, and the operators
// with a thin space inside.
TEST(Dispatch, MacrosAsTexMeansThem) {
  // In the \expandafter row the second \foo is neutralised by \noexpand before the first one
  // expands, so a single x remains instead of two. With \x defined as ab, \frac\x c puts both
  // letters in the numerator and c below, but x^\x raises only a and leaves b as a separate symbol
  // after the scripts.
  const Case cases[] = {
      // \noexpand before a macro makes it \relax; before a primitive or a \let it does nothing.
      {R"~(\def\foo{x}\noexpand\foo y)~", R"~((sym text="y" atom="ord"))~", ""},
      {R"~(\def\foo{x}\expandafter\foo\noexpand\foo)~", R"~((sym text="x" atom="ord"))~", ""},
      {R"~(\noexpand\def\foo{xy}\foo)~", R"~((sym text="x" atom="ord") (sym text="y" atom="ord"))~",
       ""},
      {R"~(\let\foo=x\noexpand\foo)~", R"~((sym text="x" atom="ord"))~", ""},
      {R"~(\let\foo\alpha\noexpand\foo)~", R"~((sym text="α" atom="ord" cmd="\\alpha"))~", ""},
      {R"~(\noexpand\nosuch)~", R"~((error code="undefinedControlSequence" raw="\\nosuch"))~",
       "undefinedControlSequence"},
      // A parameterless macro of the formula is a whole argument; scripts still take its first
      // token, as TeX's math fields do.
      {R"~(\def\bar{ }\frac\bar\bar)~", R"~((frac num:(row braced) den:(row braced)))~", ""},
      {R"~(\def\x{ab}\mathbf\x)~",
       R"~((font font="mathbf" (row braced (sym text="a" atom="ord") (sym text="b" atom="ord"))))~",
       ""},
      {R"~(\def\x{ab}\frac\x c)~",
       R"~((frac num:(row braced (sym text="a" atom="ord") (sym text="b" atom="ord")) den:(sym text="c" atom="ord")))~",
       ""},
      {R"~(\def\x{ab}x^\x)~",
       R"~((scripts base:(sym text="x" atom="ord") sup:(sym text="a" atom="ord")) (sym text="b" atom="ord"))~",
       ""},
      {R"~(\limsup_n)~",
       R"~((scripts base:(op defaultLimits cmd="\\limsup" (row (sym text="l" atom="ord") (sym text="i" atom="ord") (sym text="m" atom="ord") (space width=3mu cmd="\\,") (sym text="s" atom="ord") (sym text="u" atom="ord") (sym text="p" atom="ord"))) sub:(sym text="n" atom="ord")))~",
       ""},
      {R"~(\liminf)~",
       R"~((op defaultLimits cmd="\\liminf" (row (sym text="l" atom="ord") (sym text="i" atom="ord") (sym text="m" atom="ord") (space width=3mu cmd="\\,") (sym text="i" atom="ord") (sym text="n" atom="ord") (sym text="f" atom="ord"))))~",
       ""},
  };
  expectCases(cases);
}

TEST(Dispatch, MessagesNameTheCommand) {
  auto r = parse(R"~(\rule{abc}{1pt})~");
  EXPECT_EQ(utf8(r.diagnostics()[0].message), "Invalid size 'abc' for \\rule");
  // 20000pt is above TeX's own limit, which is reported as an error. The maxSize option below has
  // its own wording and is only a warning, though both share one code.
  auto big = parse(R"~(\rule{20000pt}{1pt})~");
  EXPECT_EQ(utf8(big.diagnostics()[0].message),
            "Dimension too large for \\rule (the largest is \\maxdimen, 16383.99999pt)");
  ParseOptions o;
  // The limit counts in em, as the message shows: a width of 3em is cut to 2em, while the height
  // of 1pt lies under it and stays as written.
  o.maxSize = 2;
  auto clamped = parse(R"~(\rule{3em}{1pt})~", o);
  EXPECT_EQ(codes(clamped), "~dimensionTooLarge");
  EXPECT_EQ(utf8(clamped.diagnostics()[0].message),
            "Size for \\rule larger than maxSize (2em); clamped");
  EXPECT_EQ(dumpRoot(clamped), R"~((rule width=2em height=1pt shift=0pt))~");
  // The message must name the inner command \frac, not the \text group around it.
  auto math = parse(R"~(\text{\frac12})~");
  EXPECT_EQ(utf8(math.diagnostics()[0].message), "\\frac is a math command used in text mode");
}

TEST(Dispatch, DefinednessCountsParserTablesForTheMacroEngine) {
  // \newcommand refuses a name the parser implements, \providecommand keeps it.
  auto r = parse(R"~(\providecommand{\frac}{X}\frac12)~");
  // Checking the first node's kind is enough: had \providecommand taken effect, \frac would expand
  // to X and the row would start with a symbol.
  EXPECT_EQ(r.root()->items[0]->kind(), "frac");
  // \ifdefined takes \sin as a bare token to test, so no operator node appears, and the dump holds
  // just the Y of the true branch.
  auto ifdef = parse(R"~(\ifdefined\sin Y\else N\fi)~");
  EXPECT_EQ(dumpRoot(ifdef), R"~((sym text="Y" atom="ord"))~");
}

}  // namespace
}  // namespace zeph::latex::testing
