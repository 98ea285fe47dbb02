#include <gtest/gtest.h>

#include "parse_helpers.h"

namespace zeph::latex::testing {
namespace {

TEST(Dispatch, TreeTable) {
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

TEST(Dispatch, MessagesNameTheCommand) {
  auto r = parse(R"~(\rule{abc}{1pt})~");
  EXPECT_EQ(utf8(r.diagnostics()[0].message), "Invalid size 'abc' for \\rule");
  auto big = parse(R"~(\rule{20000pt}{1pt})~");
  EXPECT_EQ(utf8(big.diagnostics()[0].message),
            "Dimension too large for \\rule (the largest is \\maxdimen, 16383.99999pt)");
  ParseOptions o;
  o.maxSize = 2;
  auto clamped = parse(R"~(\rule{3em}{1pt})~", o);
  EXPECT_EQ(codes(clamped), "~dimensionTooLarge");
  EXPECT_EQ(utf8(clamped.diagnostics()[0].message),
            "Size for \\rule larger than maxSize (2em); clamped");
  EXPECT_EQ(dumpRoot(clamped), R"~((rule width=2em height=1pt shift=0pt))~");
  auto math = parse(R"~(\text{\frac12})~");
  EXPECT_EQ(utf8(math.diagnostics()[0].message), "\\frac is a math command used in text mode");
}

TEST(Dispatch, DefinednessCountsParserTablesForTheMacroEngine) {
  // \newcommand refuses a name the parser implements, \providecommand keeps it.
  auto r = parse(R"~(\providecommand{\frac}{X}\frac12)~");
  EXPECT_EQ(r.root()->items[0]->kind(), "frac");
  auto ifdef = parse(R"~(\ifdefined\sin Y\else N\fi)~");
  EXPECT_EQ(dumpRoot(ifdef), R"~((sym text="Y" atom="ord"))~");
}

}  // namespace
}  // namespace zeph::latex::testing
