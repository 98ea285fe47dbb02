/*
 * Checks how text arguments, single characters, verbatim spans and unfinished input turn into
 * parse trees. Both tests fill a table of source, expected tree dump and expected diagnostic
 * codes, and hand it to the shared expectCases helper. The first test then parses two unfinished
 * sources again with the options from complete(), because the missing end is reported there and
 * not in the table run.
 */
#include <gtest/gtest.h>

#include "parse_helpers.h"

namespace zeph::latex::testing {
namespace {

TEST(TextMode, TreeTable) {
  // The font decides whether dashes join: \text{a--b} gives one run with an en dash, while
  // \texttt{a--b} keeps both hyphens. Spaces that end a control word vanish, so "b\nobreakspace
  // c\relax d" yields b, U+00A0, c, d with nothing else between them.
  const Case cases[] = {
      {R"~(\text{a--b})~", R"~((textgroup cmd="\\text" (row braced (text text="a–b"))))~", ""},
      {R"~(\text{a---b})~", R"~((textgroup cmd="\\text" (row braced (text text="a—b"))))~", ""},
      {R"~(\texttt{a--b})~",
       R"~((font font="texttt" (row (textgroup cmd="\\texttt" (row braced (text text="a--b"))))))~",
       ""},
      {R"~(\text{``x''})~", R"~((textgroup cmd="\\text" (row braced (text text="“x”"))))~", ""},
      {R"~(\text{it's})~", R"~((textgroup cmd="\\text" (row braced (text text="it’s"))))~", ""},
      {R"~(\text{\textquotesingle})~", R"~((textgroup cmd="\\text" (row braced (text text="'"))))~",
       ""},
      {R"~(\text{?`!`})~", R"~((textgroup cmd="\\text" (row braced (text text="¿¡"))))~", ""},
      {R"~(\text{x^2})~", R"~((textgroup cmd="\\text" (row braced (text text="x^2"))))~",
       "~scriptInText"},
      {R"~(\text{a $b$ c})~",
       R"~((textgroup cmd="\\text" (row braced (text text="a ") (row (sym text="b" atom="ord")) (text text=" c"))))~",
       ""},
      {R"~(\text{a \(b\) c})~",
       R"~((textgroup cmd="\\text" (row braced (text text="a ") (row (sym text="b" atom="ord")) (text text=" c"))))~",
       ""},
      {R"~(\text{\'e})~", R"~((textgroup cmd="\\text" (row braced (text text="é"))))~", ""},
      {R"~(\text{\c c})~", R"~((textgroup cmd="\\text" (row braced (text text="ç"))))~", ""},
      {R"~(\text{\c{c}a})~", R"~((textgroup cmd="\\text" (row braced (text text="ça"))))~", ""},
      {R"~(\text{\'{}})~", R"~((textgroup cmd="\\text" (row braced (text text="´"))))~", ""},
      {R"~(\text{a\ b\nobreakspace c\relax d})~",
       "(textgroup cmd=\"\\\\text\" (row braced (text text=\"a b\u00A0cd\")))", ""},
      {"x\u0301", R"~((accent accent="´" cmd="" (sym text="x" atom="ord")))~", ""},
      {"ẋ", R"~((accent accent="˙" cmd="" (sym text="x" atom="ord")))~", ""},
      {"é", R"~((sym text="é" atom="ord"))~", ""},
      {"x-y*z",
       R"~((sym text="x" atom="ord") (sym text="−" atom="bin") (sym text="y" atom="ord") (sym text="∗" atom="bin") (sym text="z" atom="ord"))~",
       ""},
      {"∑_0",
       R"~((scripts base:(op symbol defaultLimits (sym text="∑" atom="op")) sub:(sym text="0" atom="ord")))~",
       ""},
      {"∫_0",
       R"~((scripts base:(op symbol (sym text="∫" atom="op")) sub:(sym text="0" atom="ord")))~",
       ""},
      {R"~(\verb|a b|)~", R"~((verb text="a b"))~", ""},
      {R"~(\verb*|a b|)~", R"~((verb text="a b" starred))~", ""},
      {R"~(\verb|ab)~", R"~((verb text="ab"))~", ""},
      {"#", R"~((error code="parameterOutsideMacro" raw="#"))~", "parameterOutsideMacro"},
      {R"~(\text{a $b)~",
       R"~((textgroup cmd="\\text" (row braced incomplete (text text="a ") (row incomplete (sym text="b" atom="ord")))))~",
       ""},
  };
  expectCases(cases);
  // The table accepts the same unclosed \verb with no code at all; only the complete() options
  // turn the missing bar into a diagnostic.
  EXPECT_EQ(codes(parse(R"~(\verb|ab)~", complete())), "unexpectedEnd");
  // One code for the open \text brace and one for the open $, matching the two rows marked
  // incomplete in the table.
  EXPECT_EQ(codes(parse(R"~(\text{a $b)~", complete())), "unexpectedEnd unexpectedEnd");
}

// Text made by commands merges with the text around it, and with itself when nothing plain
// lies between.
TEST(TextMode, TextFromCommandsMerges) {
  // An empty group counts as something between: \alpha\beta becomes one text node, but
  // \alpha{}\beta keeps two nodes with an empty row in the middle. Merging does not merge the
  // diagnostics, so two symbols still give two codes.
  const Case cases[] = {
      {R"~(\text{\alpha\beta})~", R"~((textgroup cmd="\\text" (row braced (text text="αβ"))))~",
       "~mathSymbolInText ~mathSymbolInText"},
      {R"~(\text{a\alpha b})~", R"~((textgroup cmd="\\text" (row braced (text text="aαb"))))~",
       "~mathSymbolInText"},
      {R"~(\text{\alpha{}\beta})~",
       R"~((textgroup cmd="\\text" (row braced (text text="α") (row braced) (text text="β"))))~",
       "~mathSymbolInText ~mathSymbolInText"},
  };
  expectCases(cases);
}

}  // namespace
}  // namespace zeph::latex::testing
