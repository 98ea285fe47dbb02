/*
 * Pins down how the parser turns LaTeX environments and alignment commands into syntax trees. Most
 * tests are tables of source text, expected tree dump and expected diagnostic codes, run through
 * one shared loop that parses the text as finished input. Where the dump does not show a value,
 * such as a rule's weight or an arrow's tips, small helpers fetch the single top-level node and
 * the test reads its fields. Parsing without the finished-input option imitates a formula still
 * being typed, where a cut-off tail marks the node incomplete. Further tests bound the work that
 * repeated column specifications can cause, and check label formatting and the table of
 * environment names.
 */
#include <gtest/gtest.h>

#include "parse_helpers.h"
#include "parser/environments.h"
#include "zeph_latex/front/math_node.h"

namespace zeph::latex::testing {
namespace {

// Runs a half-open range of cases, so an empty range checks nothing. It passes complete(), which
// makes a missing end an error: here an unclosed align reports unexpectedEnd. Cases about
// unfinished typing need a plain parse(source) and therefore their own loop, as in CutOffInput.
void checkCases(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    auto r = parse(c->source, complete());
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run shows every
    // failing case. The source is streamed into the message because the table index would not be
    // visible otherwise.
    EXPECT_EQ(dumpRoot(r), c->tree) << c->source;
    // The codes are compared as one string, separated by spaces, so their number and order count
    // as well. An empty string demands that the parse reported nothing.
    EXPECT_EQ(codes(r), c->codes) << c->source;
  }
}

// Gives access to the array node when it is the formula's one top-level item. The reference points
// into the result, so the ParseResult must be a named variable that outlives it; a temporary would
// leave it dangling.
const ArrayNode& onlyArray(const ParseResult& r) {
  // Fallback for a result with another shape. It is static because the function returns a
  // reference, and it lets a test fail in its own expectations instead of dereferencing null.
  static const ArrayNode none{SourceSpan(0, 0)};
  if (r.root()->items.size() != 1) return none;
  // The cast yields null when the one item is some other node, for example an enclose or a row
  // around the array.
  auto* a = dynamic_cast<const ArrayNode*>(r.root()->items[0].get());
  return a ? *a : none;
}

// Names, dispatch, unknown names and the wrapper environments.
TEST(Environments, BeginTable) {
  // Spaces around a name are trimmed, but case matters: Pmatrix is unknown although pmatrix
  // exists. An unknown environment still keeps its rows and cells, as an unnumbered gathered
  // array. The subequations pair shows two outcomes: a lone align inside absorbs the wrapper as
  // its container attribute, while an extra x beside it forces a separate gathered array around
  // both. The numcases prefix f(x)= becomes items before the array, not a column. tabularx reports
  // itself as tabular, with its single X column given the whole 5cm. In spreadlines the empty row
  // between a and b vanishes.
  const Case cases[] = {
      {R"~(\begin{ pmatrix } a \end{pmatrix})~",
       R"~((array env="pmatrix" kind="matrix" left="(" right=")" (tr (row (sym text="a" atom="ord")))))~",
       ""},
      {R"~(\begin{Pmatrix} a \end{Pmatrix})~",
       R"~((array env="Pmatrix" kind="gathered" (tr (row (sym text="a" atom="ord")))))~",
       "unknownEnvironment"},
      {R"~(\begin{foo} a & b \end{foo})~",
       R"~((array env="foo" kind="gathered" (tr (row (sym text="a" atom="ord")) (row (sym text="b" atom="ord")))))~",
       "unknownEnvironment"},
      {R"~(\begin{subequations}\begin{align} a \\ b\end{align}\end{subequations})~",
       R"~((array env="align" kind="aligned" container="subequations" (tr numbered (row (sym text="a" atom="ord"))) (tr numbered (row (sym text="b" atom="ord")))))~",
       ""},
      {R"~(\begin{subequations}\begin{align} a \end{align} x\end{subequations})~",
       R"~((array env="subequations" kind="gathered" cols="c" (tr (row (array env="align" kind="aligned" (tr numbered (row (sym text="a" atom="ord")))) (sym text="x" atom="ord")))))~",
       ""},
      {R"~(\begin{numcases}{f(x)=} 1 & x>0 \end{numcases})~",
       R"~((row (sym text="f" atom="ord") (sym text="(" atom="open") (sym text="x" atom="ord") (sym text=")" atom="close") (sym text="=" atom="rel") (array env="numcases" kind="cases" cols="ll" left="{" (tr numbered (row (sym text="1" atom="ord")) (row (textgroup (row (text text="x>0"))))))))~",
       ""},
      {R"~(\begin{tabularx}{5cm}{X} a \end{tabularx})~",
       R"~((array env="tabular" kind="array" cols="p{5cm}" (tr (row (textgroup (row (text text="a")))))))~",
       ""},
      {R"~(\begin{Bmatrix} a \end{Bmatrix}\begin{vmatrix} a \end{vmatrix}\begin{Vsmallmatrix*}[l] a \end{Vsmallmatrix*})~",
       R"~((array env="Bmatrix" kind="matrix" left="{" right="}" (tr (row (sym text="a" atom="ord")))) (array env="vmatrix" kind="matrix" left="∣" right="∣" (tr (row (sym text="a" atom="ord")))) (array env="Vsmallmatrix*" kind="matrix" cols="l" left="∥" right="∥" style="script" (tr (row (sym text="a" atom="ord")))))~",
       ""},
      {R"~(\begin{drcases} a & b \end{drcases})~",
       R"~((array env="drcases" kind="cases" cols="ll" right="}" style="display" (tr (row (sym text="a" atom="ord")) (row (sym text="b" atom="ord")))))~",
       ""},
      {R"~(\begin{center} a \\ b \end{center})~",
       R"~((array env="center" kind="gathered" cols="c" (tr (row (textgroup (row (text text="a"))))) (tr (row (textgroup (row (text text="b")))))))~",
       ""},
      {R"~(\begin{equation} a \end{equation}\begin{displaymath} a \end{displaymath})~",
       R"~((array env="equation" kind="equation" cols="c" (tr numbered (row (sym text="a" atom="ord")))) (array env="displaymath" kind="equation" cols="c" (tr (row (sym text="a" atom="ord")))))~",
       ""},
      {R"~(\begin{eqnarray} a & = & b \end{eqnarray})~",
       R"~((array env="eqnarray" kind="aligned" cols="rcl" (tr numbered (row (sym text="a" atom="ord")) (row (sym text="=" atom="rel")) (row (sym text="b" atom="ord")))))~",
       ""},
      {R"~(\begin{lgathered}[t] a \end{lgathered})~",
       R"~((array env="lgathered" kind="gathered" cols="l" (tr (row (sym text="a" atom="ord")))))~",
       ""},
      {R"~(\begin{spreadlines}{1em} a \\ \\ b \end{spreadlines})~",
       R"~((array env="gathered" kind="gathered" cols="c" (tr (row (sym text="a" atom="ord"))) (tr (row (sym text="b" atom="ord")))))~",
       ""},
  };
  checkCases(std::begin(cases), std::end(cases));
}

// With the default options a \begin whose name is cut off is not an error, because the rest may
// still arrive. The text read so far is kept in the node's partial attribute.
TEST(Environments, CutOffNameIsIncompleteWithoutDiagnostic) {
  auto r = parse(R"(\begin{ali)");
  EXPECT_EQ(dumpRoot(r), R"~((incomplete partial="\\begin{ali"))~");
  EXPECT_EQ(codes(r), "");
  // The span must cover the whole fragment: \begin{ali has ten characters, counted from offset 0.
  EXPECT_EQ(r.root()->items[0]->span, SourceSpan(0, 10));
}

// Covers the argument that describes the columns: rules, repeats, inserted code, widths,
// user-defined column types and the optional position before it. The cols attribute in each dump
// is the specification after expansion, so *{3}{c|} must appear as c|c|c|. A bad specification
// costs a diagnostic but never the cell contents.
TEST(Environments, ColumnSpecifications) {
  // Repeat counts are clamped silently: 1000 and a number too large for an int both end at the
  // same cap, and -2 gives no columns. Code in <{...} with no column before it is dropped. X
  // columns share the width equally among all columns, so {12cm}{lXX} gives 12 / 3 = 4cm each; a
  // plain array has no width to share and uses 10em. Only a known position letter counts as the
  // optional argument: with [x] the bracket itself is taken as the column specification, is
  // rejected, and x]{c} a lands in the first cell.
  const Case cases[] = {
      {R"~(\begin{array}{r|c:l} a \end{array})~",
       R"~((array env="array" kind="array" cols="r|c:l" (tr (row (sym text="a" atom="ord")))))~",
       ""},
      {R"~(\begin{array}{>{\bfseries}c<{\,x}} a \end{array})~",
       R"~((array env="array" kind="array" cols=">{\\bfseries}c<{\\,x}" (tr (row (font font="textbf" (row (sym text="a" atom="ord") (space width=3mu cmd="\\,") (sym text="x" atom="ord")))))))~",
       ""},
      {R"~(\begin{array}{<{x}c} a \end{array})~",
       R"~((array env="array" kind="array" cols="c" (tr (row (sym text="a" atom="ord")))))~", ""},
      {R"~(\begin{array}{*{3}{c|}} a \end{array})~",
       R"~((array env="array" kind="array" cols="c|c|c|" (tr (row (sym text="a" atom="ord")))))~",
       ""},
      {R"~(\begin{array}{*{1000}{c}} a \end{array})~",
       R"~((array env="array" kind="array" cols="cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc" (tr (row (sym text="a" atom="ord")))))~",
       ""},
      {R"~(\begin{array}{*{-2}{c}} a \end{array})~",
       R"~((array env="array" kind="array" (tr (row (sym text="a" atom="ord")))))~", ""},
      {R"~(\begin{array}{*{99999999999999999999}{c}} a \end{array})~",
       R"~((array env="array" kind="array" cols="cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc" (tr (row (sym text="a" atom="ord")))))~",
       ""},
      {R"~(\begin{array}{p{2cm}} x \end{array})~",
       R"~((array env="array" kind="array" cols="p{2cm}" (tr (row (textgroup (row (text text="x ")))))))~",
       ""},
      {R"~(\begin{array}{p{x}} a \end{array})~",
       R"~((array env="array" kind="array" cols="l" (tr (row (sym text="a" atom="ord")))))~",
       "invalidColumnSpec"},
      {R"~(\begin{array}{@{}l@{}} a \end{array})~",
       R"~((array env="array" kind="array" cols="@{(row braced)}l@{(row braced)}" (tr (row (sym text="a" atom="ord")))))~",
       ""},
      {R"~(\newcolumntype{C}{>{\centering}p{2cm}}\begin{array}{C} a \end{array})~",
       R"~((array env="array" kind="array" cols=">{\\centering}p{2cm}" (tr (row (textgroup (row (text text="a ")))))))~",
       ""},
      {R"~(\begin{array}[t]{c} a \end{array})~",
       R"~((array env="array" kind="array" cols="c" pos="t" (tr (row (sym text="a" atom="ord")))))~",
       ""},
      {R"~(\begin{array}[ b ]{c} a \end{array})~",
       R"~((array env="array" kind="array" cols="c" pos="b" (tr (row (sym text="a" atom="ord")))))~",
       ""},
      {R"~(\begin{array}[c]{c} a \end{array})~",
       R"~((array env="array" kind="array" cols="c" (tr (row (sym text="a" atom="ord")))))~", ""},
      {R"~(\begin{array}[x]{c} a \end{array})~",
       R"~((array env="array" kind="array" (tr (row (sym text="x" atom="ord") (sym text="]" atom="close") (row braced (sym text="c" atom="ord")) (sym text="a" atom="ord")))))~",
       "invalidColumnSpec"},
      {R"~(\begin{array}[]{c} a \end{array})~",
       R"~((array env="array" kind="array" (tr (row (sym text="]" atom="close") (row braced (sym text="c" atom="ord")) (sym text="a" atom="ord")))))~",
       "invalidColumnSpec"},
      {R"~(\begin{tabularx}{12cm}{lXX} a \end{tabularx})~",
       R"~((array env="tabular" kind="array" cols="lp{4cm}p{4cm}" (tr (row (textgroup (row (text text="a")))))))~",
       ""},
      {R"~(\begin{array}{lXX} a \end{array})~",
       R"~((array env="array" kind="array" cols="lp{10em}p{10em}" (tr (row (sym text="a" atom="ord")))))~",
       ""},
      {R"~(\begin{array}{c}\multicolumn{0}{c}{x}\end{array})~",
       R"~((array env="array" kind="array" cols="c" (tr (row (multicolumn count=1 cols="c" (row braced (sym text="x" atom="ord")))))))~",
       "invalidMulticolumn"},
      {R"~(\begin{array}{q} a \end{array})~",
       R"~((array env="array" kind="array" (tr (row (sym text="a" atom="ord")))))~",
       "invalidColumnSpec"},
      {R"~(\begin{array}c a \end{array})~",
       R"~((array env="array" kind="array" cols="c" (tr (row (sym text="a" atom="ord")))))~", ""},
      {R"~(\begin{array}x a \end{array})~",
       R"~((array env="array" kind="array" (tr (row (sym text="a" atom="ord")))))~",
       "invalidColumnSpec"},
      {R"~(\begin{array}{c)~",
       R"~((array env="array" kind="array" cols="c" incomplete (tr (row))))~",
       "unexpectedEnd unexpectedEnd"},
      {R"~(\begin{array}{cc}\multicolumn{2}{|c|}{x}\end{array})~",
       R"~((array env="array" kind="array" cols="cc" (tr (row (multicolumn count=2 cols="|c|" (row braced (sym text="x" atom="ord")))))))~",
       ""},
  };
  checkCases(std::begin(cases), std::end(cases));
}

// Nested repeats and self-referring column types stay bounded.
TEST(Environments, ColumnSpecificationBudgets) {
  // Three nested repeats ask for 100 * 100 * 100 = 1,000,000 columns. Each count alone is
  // acceptable, so a cap per repeat is not enough; the total has to stop at 1000.
  auto nested = parse(R"(\begin{array}{*{100}{*{100}{*{100}{c}}}} a \end{array})");
  EXPECT_EQ(onlyArray(nested).cols.size(), 1000u);
  // One diagnostic for the whole specification, not one for each column past the limit.
  EXPECT_EQ(codes(nested), "invalidColumnSpec");
  // The limit is part of the message text, so changing it means updating this string together with
  // the size expected above.
  EXPECT_EQ(utf8(nested.diagnostics()[0].message), "Too many columns (the limit is 1000)");

  // Y expands to YY, so each round of expansion doubles the number of Ys and never reaches a real
  // column. The parser has to give up on its own, and then treats what is left as an unknown type.
  auto self = parse(R"(\newcolumntype{Y}{YY}\begin{array}{Y} a \end{array})");
  EXPECT_TRUE(onlyArray(self).cols.empty());
  // ASSERT here, because an empty list would let the loop below pass without checking a single
  // message.
  ASSERT_FALSE(self.diagnostics().empty());
  // An upper bound instead of an exact count: the test fixes that the expansion stays small, not
  // at which step it stops.
  EXPECT_LE(self.diagnostics().size(), 102u);
  for (const auto& d : self.diagnostics()) EXPECT_EQ(utf8(d.message), "Unknown column type 'Y'");

  // 100 * 100 = 10,000 copies of a pattern that holds a rule, inserted material and code on both
  // sides of a column. The cap must also hold when a repeated unit is more than a bare letter,
  // hence the check on the upper bound only.
  auto wide = parse(R"(\begin{array}{*{100}{*{100}{|@{x}>{a}c<{b}}}} a \end{array})");
  EXPECT_LE(onlyArray(wide).cols.size(), 1000u);
}

// Neither a repeated bad item nor many repeating arrays in one formula may turn a few bytes into
// a hundred thousand diagnostics or tokens.
TEST(Environments, ColumnSpecificationWorkIsBoundedPerFormula) {
  // 50 * 100 = 5000 unknown letters. None of them yields a column, so a limit on columns alone
  // would never trigger, and the number of diagnostics needs its own bound of 20.
  auto unknown = parse(R"(\begin{array}{*{50}{*{100}{Q}}} a \end{array})");
  // Guards the access to the first diagnostic below.
  ASSERT_FALSE(unknown.diagnostics().empty());
  EXPECT_LE(unknown.diagnostics().size(), 20u);
  EXPECT_EQ(utf8(unknown.diagnostics()[0].message), "Unknown column type 'Q'");
  // Here each of the 5000 repeats does yield a column, and the code in front of it is bad because
  // & would end the cell. The bound is one higher than for the unknown letters since the column
  // limit can be reported too.
  auto badCode = parse(R"(\begin{array}{*{50}{*{100}{>{&}c}}} a \end{array})");
  EXPECT_LE(badCode.diagnostics().size(), 21u);  // with "Too many columns"

  // Each array's column preamble alone is under the token budget; together they are not.
  const std::string one = R"(\begin{array}{*{50}{*{100}{QQQQQ}}} a \end{array})";
  // One copy expands to 50 * 100 * 5 = 25,000 letters, five copies to 125,000. The budget belongs
  // to the formula, so the arrays have to stand in a single parse call; five separate calls would
  // never exceed it.
  auto many = parse(one + one + one + one + one);
  int overBudget = 0;
  // Matches only the start of the message, so wording after it may change without breaking the
  // count.
  for (const auto& d : many.diagnostics())
    if (utf8(d.message).starts_with("Column specification expands too often")) ++overBudget;
  // At least one array must hit the shared budget. Which one does depends on the budget's size,
  // which this test leaves open.
  EXPECT_GE(overBudget, 1);
  // Room for 20 diagnostics about bad items and one about the budget in each of the five arrays.
  EXPECT_LE(many.diagnostics().size(), 5 * 21u);
}

// Column code that would end the cell is left out: every new cell would end at once again.
TEST(Environments, ColumnCodeThatEndsCells) {
  const Case cases[] = {
      {R"~(\begin{array}{c<{\\}} a \\ b \end{array})~",
       R"~((array env="array" kind="array" cols="c" (tr (row (sym text="a" atom="ord"))) (tr (row (sym text="b" atom="ord")))))~",
       "invalidColumnSpec"},
      {R"~(\begin{array}{>{\\}c} a \\ b \end{array})~",
       R"~((array env="array" kind="array" cols="c" (tr (row (sym text="a" atom="ord"))) (tr (row (sym text="b" atom="ord")))))~",
       "invalidColumnSpec"},
      {R"~(\begin{array}{c<{&}} a & b \\ c \end{array})~",
       R"~((array env="array" kind="array" cols="c" (tr (row (sym text="a" atom="ord")) (row (sym text="b" atom="ord"))) (tr (row (sym text="c" atom="ord")))))~",
       "invalidColumnSpec"},

  };
  checkCases(std::begin(cases), std::end(cases));
}

// Covers how a body is split into rows and cells and how rows get equation numbers. A dump marks a
// row numbered when it takes an automatic number with the default format; once the counter or its
// format has been changed, the row carries an explicit tag with the finished text instead.
TEST(Environments, RowsCellsAndNumbers) {
  const Case cases[] = {
      {R"~(\begin{array}{cc} a & b \\ c & d \\ \hline \end{array})~",
       R"~((array env="array" kind="array" cols="cc" (tr (row (sym text="a" atom="ord")) (row (sym text="b" atom="ord"))) (tr (row (sym text="c" atom="ord")) (row (sym text="d" atom="ord"))) hline))~",
       ""},
      {R"~(\begin{array}{c} \hline \end{array})~",
       R"~((array env="array" kind="array" cols="c" (tr hline (row))))~", ""},
      {R"~(\begin{pmatrix} a \\ \end{pmatrix})~",
       R"~((array env="pmatrix" kind="matrix" left="(" right=")" (tr (row (sym text="a" atom="ord")))))~",
       ""},
      {R"~(\begin{matrix}\end{matrix})~", R"~((array env="matrix" kind="matrix" (tr (row))))~", ""},
      {R"~(\begin{pmatrix} a & b \\ c \end{pmatrix})~",
       R"~((array env="pmatrix" kind="matrix" left="(" right=")" (tr (row (sym text="a" atom="ord")) (row (sym text="b" atom="ord"))) (tr (row (sym text="c" atom="ord")))))~",
       ""},
      {R"~(\begin{array}{c} a \\[2pt] b \end{array})~",
       R"~((array env="array" kind="array" cols="c" (tr gap=2pt (row (sym text="a" atom="ord"))) (tr (row (sym text="b" atom="ord")))))~",
       ""},
      {R"~(\begin{align} a \\ b \tag{x} \\ c \notag \end{align})~",
       R"~((array env="align" kind="aligned" (tr numbered (row (sym text="a" atom="ord"))) (tr (row (sym text="b" atom="ord")) tag:(tag (row braced (text text="x")))) (tr (row (sym text="c" atom="ord")))))~",
       ""},
      {R"~(\begin{align} b \label{q} \end{align} c)~",
       R"~((array env="align" kind="aligned" (tr numbered label="q" (row (sym text="b" atom="ord")))) (sym text="c" atom="ord"))~",
       ""},
      {R"~(\renewcommand{\theequation}{A\arabic{equation}}\begin{align} a \\ b \end{align})~",
       R"~((array env="align" kind="aligned" (tr (row (sym text="a" atom="ord")) tag:(tag (row (text text="A1")))) (tr (row (sym text="b" atom="ord")) tag:(tag (row (text text="A2"))))))~",
       ""},
      {R"~(\setcounter{equation}{4}\begin{align} a \end{align}\begin{gather} b \end{gather})~",
       R"~((array env="align" kind="aligned" (tr (row (sym text="a" atom="ord")) tag:(tag (row (text text="5"))))) (array env="gather" kind="gathered" cols="c" (tr (row (sym text="b" atom="ord")) tag:(tag (row (text text="6"))))))~",
       ""},
      {R"~({\renewcommand{\theequation}{A}}\begin{align} a \end{align})~",
       R"~((row braced) (array env="align" kind="aligned" (tr numbered (row (sym text="a" atom="ord")))))~",
       ""},
      {R"~(a \tag{1} \begin{align} b \end{align})~",
       R"~((sym text="a" atom="ord") (array env="align" kind="aligned" (tr numbered (row (sym text="b" atom="ord")))))~",
       ""},
      {R"~(\begin{align} a \\ \begin{array}{c} b \tag{y} \end{array} \end{align})~",
       R"~((array env="align" kind="aligned" (tr numbered (row (sym text="a" atom="ord"))) (tr numbered (row (array env="array" kind="array" cols="c" (tr (row (sym text="b" atom="ord")) tag:(tag (row braced (text text="y")))))))))~",
       ""},
      {R"~(\begin{multline} a \\ b \\ c \end{multline})~",
       R"~((array env="multline" kind="multline" (tr (row (sym text="a" atom="ord"))) (tr (row (sym text="b" atom="ord"))) (tr numbered (row (sym text="c" atom="ord")))))~",
       ""},
      {R"~(\begin{multline} a \\ b \tag{t} \end{multline})~",
       R"~((array env="multline" kind="multline" (tr (row (sym text="a" atom="ord"))) (tr (row (sym text="b" atom="ord")) tag:(tag (row braced (text text="t"))))))~",
       ""},
      {R"~(\begin{tabular}{l} x \end{tabular})~",
       R"~((array env="tabular" kind="array" cols="l" (tr (row (textgroup (row (text text="x")))))))~",
       ""},
      {R"~(\begin{tabular}{>{$}c<{$}} x^2 \end{tabular})~",
       R"~((array env="tabular" kind="array" cols=">{$}c<{$}" (tr (row (scripts base:(sym text="x" atom="ord") sup:(sym text="2" atom="ord"))))))~",
       ""},
      {R"~(\begin{cases*} 1 & if x \end{cases*})~",
       R"~((array env="cases*" kind="cases" cols="ll" left="{" (tr (row (sym text="1" atom="ord")) (row (textgroup (row (text text="if x")))))))~",
       ""},
      {R"~(\begin{tabular}{c}\multicolumn{1}{c}{ x } \end{tabular})~",
       R"~((array env="tabular" kind="array" cols="c" (tr (row (multicolumn count=1 cols="c" (row (textgroup (row braced (text text="x")))))))))~",
       ""},
      {R"~(\begin{array}{cc}\multicolumn{5}{c}{x}\end{array})~",
       R"~((array env="array" kind="array" cols="cc" (tr (row (multicolumn count=2 cols="c" (row braced (sym text="x" atom="ord")))))))~",
       "multicolumnTooWide"},
      {R"~(\begin{array}{c}\multicolumn{2}{c}{x} & y \end{array})~",
       R"~((array env="array" kind="array" cols="c" (tr (row (multicolumn count=2 cols="c" (row braced (sym text="x" atom="ord")))) (row (sym text="y" atom="ord")))))~",
       ""},
      {R"~(\begin{align} a \end{aligned})~",
       R"~((array env="align" kind="aligned" (tr numbered (row (sym text="a" atom="ord")))))~",
       "mismatchedEnvironment"},
      {R"~(\begin{align} a)~",
       R"~((array env="align" kind="aligned" incomplete (tr numbered (row (sym text="a" atom="ord")))))~",
       "unexpectedEnd"},
      {R"~(\begin{array}{c} a \\ b)~",
       R"~((array env="array" kind="array" cols="c" incomplete (tr (row (sym text="a" atom="ord"))) (tr (row (sym text="b" atom="ord")))))~",
       "unexpectedEnd"},
      {R"~(\begin{align} a \\ \intertext{so} b \end{align})~",
       R"~((array env="align" kind="aligned" (tr numbered (row (sym text="a" atom="ord"))) (tr (textgroup cmd="\\intertext" (row braced (text text="so")))) (tr numbered (row (sym text="b" atom="ord")))))~",
       ""},
      {R"~(\begin{matrix*}[r] a \end{matrix*})~",
       R"~((array env="matrix*" kind="matrix" cols="r" (tr (row (sym text="a" atom="ord")))))~",
       ""},
      {R"~(\begin{matrix*}[x] a \end{matrix*})~",
       R"~((array env="matrix*" kind="matrix" (tr (row (sym text="a" atom="ord")))))~",
       "invalidAlign"},
      {R"~(\begin{alignat}{x} a &= b \end{alignat})~",
       R"~((array env="alignat" kind="aligned" (tr numbered (row (sym text="a" atom="ord")) (row (sym text="=" atom="rel") (sym text="b" atom="ord")))))~",
       "invalidArgument"},
      {R"~(\begin{tabular*}{zz}{c} a \end{tabular*})~",
       R"~((array env="tabular" kind="array" cols="c" (tr (row (textgroup (row (text text="a")))))))~",
       "invalidArgument"},
      {R"~(\begin{table} \\ a \\ \end{table})~",
       R"~((array env="table" kind="gathered" cols="c" (tr (row (sym text="a" atom="ord")))))~",
       ""},
      {R"~(\begin{CD} A @>f>> B \\ @VgVV @| \\ C @= D \end{CD})~",
       R"~((array env="CD" kind="cd" (tr (row (sym text="A" atom="ord")) (cdarrow dir="right" a:(row (sym text="f" atom="ord"))) (row (sym text="B" atom="ord"))) (tr (row) (cdarrow dir="down" a:(row (sym text="g" atom="ord"))) (row) (cdarrow dir="vequals") (row)) (tr (row (sym text="C" atom="ord")) (cdarrow dir="equals") (row (sym text="D" atom="ord")))))~",
       ""},
      {R"~(\begin{CD} A @<<g< B @AAA C @. D \end{CD})~",
       R"~((array env="CD" kind="cd" (tr (row (sym text="A" atom="ord")) (cdarrow dir="left" b:(row (sym text="g" atom="ord"))) (row (sym text="B" atom="ord")) (cdarrow dir="up") (row (sym text="C" atom="ord")) (cdarrow dir="none") (row (sym text="D" atom="ord")))))~",
       ""},
      {R"~(\begin{CD} A @x B \end{CD})~",
       R"~((array env="CD" kind="cd" (tr (row (sym text="A" atom="ord")) (cdarrow dir="none") (row (sym text="B" atom="ord")))))~",
       "invalidCdArrow"},
      {R"~(\def\arraystretch{2000}\begin{array}{c} a \end{array})~",
       R"~((array env="array" kind="array" cols="c" stretch=1365.3333325 (tr (row (sym text="a" atom="ord")))))~",
       "dimensionTooLarge"},
      {R"~(\def\arraystretch{-5000}\begin{array}{c} a \end{array})~",
       R"~((array env="array" kind="array" cols="c" stretch=-1365.3333325 (tr (row (sym text="a" atom="ord")))))~",
       "dimensionTooLarge"},
      {R"~(\def\arraystretch{1.5}\begin{array}{c} a \end{array})~",
       R"~((array env="array" kind="array" cols="c" stretch=1.5 (tr (row (sym text="a" atom="ord")))))~",
       ""},
      {R"~(\setlength{\arraycolsep}{2pt}\setlength{\jot}{1pt}\begin{array}{c} a \end{array})~",
       R"~((array env="array" kind="array" cols="c" colsep=2pt jot=1pt (tr (row (sym text="a" atom="ord")))))~",
       ""},
      {R"~(\setlength{\tabcolsep}{3pt}\begin{tabular}{c} a \end{tabular})~",
       R"~((array env="tabular" kind="array" cols="c" colsep=3pt (tr (row (textgroup (row (text text="a")))))))~",
       ""},
  };
  // The last group of cases sets parameters before \begin. A stretch of 2000 or -5000 is clamped
  // to the same magnitude with its sign kept. The column gap comes from \arraycolsep for array but
  // from \tabcolsep for tabular, so swapping the two lengths would go unnoticed without both
  // cases.
  checkCases(std::begin(cases), std::end(cases));
}

TEST(Environments, RulesBetweenRows) {
  // Spaces inside a range are accepted, so 2 - 3 equals 2-3. A single number, letters or a number
  // too large to hold make the range invalid, and that rule is dropped while the row stays. A rule
  // command in the middle of a cell becomes an error node in place, and the cell goes on with b
  // after it. \noalign with text turns into a row of its own without a number, exactly like
  // \intertext.
  const Case cases[] = {
      {R"~(\begin{array}{cc} a & b \\ \hline c & d \\ \hline\hline \end{array})~",
       R"~((array env="array" kind="array" cols="cc" (tr (row (sym text="a" atom="ord")) (row (sym text="b" atom="ord"))) (tr hline (row (sym text="c" atom="ord")) (row (sym text="d" atom="ord"))) hline hline))~",
       ""},
      {R"~(\begin{array}{ccc} \hline \cline{2-3} a \\ \cline{2 - 3} b \\ \cline{2} \cline{a-b} c\end{array})~",
       R"~((array env="array" kind="array" cols="ccc" (tr hline cline2-3 (row (sym text="a" atom="ord"))) (tr cline2-3 (row (sym text="b" atom="ord"))) (tr (row (sym text="c" atom="ord")))))~",
       "invalidCline invalidCline"},
      {R"~(\begin{array}{ccc}\cline{1-99999999999} a\end{array})~",
       R"~((array env="array" kind="array" cols="ccc" (tr (row (sym text="a" atom="ord")))))~",
       "invalidCline"},
      {R"~(\begin{array}{c} \toprule[2pt] a \\ \midrule b \\ \bottomrule \end{array})~",
       R"~((array env="array" kind="array" cols="c" (tr toprule (row (sym text="a" atom="ord"))) (tr midrule (row (sym text="b" atom="ord"))) bottomrule))~",
       ""},
      {R"~(\begin{array}{ccc} \cmidrule(lr){2-3} a \\ \cmidrule[1pt](lr){2-3} b \end{array})~",
       R"~((array env="array" kind="array" cols="ccc" (tr cmidrule2-3 (row (sym text="a" atom="ord"))) (tr (row (sym text="l" atom="ord") (sym text="r" atom="ord") (sym text=")" atom="close") (row braced (sym text="2" atom="ord") (sym text="−" atom="bin") (sym text="3" atom="ord")) (sym text="b" atom="ord")))))~",
       "invalidCline"},
      {R"~(\begin{align} a \\ \noalign{\textbf{Note}} b \end{align})~",
       R"~((array env="align" kind="aligned" (tr numbered (row (sym text="a" atom="ord"))) (tr (textgroup cmd="\\intertext" (row braced (font font="textbf" (row braced (text text="Note")))))) (tr numbered (row (sym text="b" atom="ord")))))~",
       ""},
      {R"~(\begin{array}{c} a \hline b \end{array})~",
       R"~((array env="array" kind="array" cols="c" (tr (row (sym text="a" atom="ord") (error code="misplacedRule" raw="\\hline") (sym text="b" atom="ord")))))~",
       "misplacedRule"},
      {R"~(\begin{array}{c} \hdashline a \end{array})~",
       R"~((array env="array" kind="array" cols="c" (tr hdashline (row (sym text="a" atom="ord")))))~",
       ""},
      {R"~(\begin{array}{c} \cline{1-)~",
       R"~((array env="array" kind="array" cols="c" incomplete (tr (row))))~",
       "unexpectedEnd unexpectedEnd"},
  };
  checkCases(std::begin(cases), std::end(cases));
}

// The dump names a rule but leaves out its thickness and spacing, so those are read from the node.
// Vertical space between rows is stored in the same list as the rules, as an entry of weight 0,
// which keeps the order of rules and gaps from the source.
TEST(Environments, RuleMeasures) {
  auto r = parse(R"(\begin{array}{c} \noalign{\vskip 5pt} a \\ \noalign{\hrule\smallskip} b \\)"
                 R"( \toprule[2pt] \cmidrule(lr){2-3} \addlinespace c \end{array})");
  const ArrayNode& a = onlyArray(r);
  // ASSERT on each size before indexing: onlyArray returns an empty fallback for an unexpected
  // shape, and reading rows[0] of that would be out of bounds.
  ASSERT_EQ(a.rows.size(), 3u);
  ASSERT_EQ(a.rows[0].hlines.size(), 1u);
  EXPECT_EQ(a.rows[0].hlines[0].weight, 0);
  // 5pt is stored as 0.5, so spacing is not kept in points: ten points make one unit here.
  EXPECT_DOUBLE_EQ(a.rows[0].hlines[0].above, 0.5);
  // One \noalign may hold several items. \hrule gives the first entry, with weight 1, and
  // \smallskip the second, which is only space.
  ASSERT_EQ(a.rows[1].hlines.size(), 2u);
  EXPECT_EQ(a.rows[1].hlines[0].weight, 1);
  EXPECT_EQ(a.rows[1].hlines[1].weight, 0);
  // \smallskip is 3pt, so the same factor as above gives 0.3.
  EXPECT_DOUBLE_EQ(a.rows[1].hlines[1].above, 0.3);
  const auto& third = a.rows[2].hlines;
  ASSERT_EQ(third.size(), 3u);
  // Weight, unlike spacing, is in points: the optional [2pt] arrives as 2.
  EXPECT_EQ(third[0].weight, 2);
  EXPECT_DOUBLE_EQ(third[0].below, 0.15);
  // No thickness is given for \cmidrule, so this is its default, thinner than the weight 1 of
  // \hrule.
  EXPECT_DOUBLE_EQ(third[1].weight, 0.75);
  // The range keeps its numbering from 1. It also reaches past the single column declared by {c},
  // and the check for empty codes at the end shows that this is not reported.
  EXPECT_EQ(third[1].from, 2);
  EXPECT_EQ(third[1].to, 3);
  EXPECT_EQ(third[2].weight, 0);
  // \addlinespace without an argument falls back to a default gap and draws nothing, as its weight
  // of 0 shows.
  EXPECT_DOUBLE_EQ(third[2].above, 0.25);
  EXPECT_EQ(codes(r), "");
}

// The older commands take their rows in braces and separate them with \cr. They share the array
// node with the environments, and the env attribute keeps the backslash, so \pmatrix and pmatrix
// stay distinguishable.
TEST(Environments, PlainTexAlignments) {
  // In \eqalignno the third cell is not a column but becomes the row's tag, starred because the
  // author writes the parentheses; \leqalignno adds only the left side. A missing argument keeps
  // the x that follows. An \end{matrix} inside \matrix{...} closes the array early, which leaves
  // the closing brace without a partner and explains the second code. \ooalign nests from the
  // left: a and b are overprinted first, then that result with c, so three layers need two nodes
  // and a single layer needs none.
  const Case cases[] = {
      {R"~(\pmatrix{1&2\cr3&4})~",
       R"~((array env="\\pmatrix" kind="matrix" left="(" right=")" (tr (row (sym text="1" atom="ord")) (row (sym text="2" atom="ord"))) (tr (row (sym text="3" atom="ord")) (row (sym text="4" atom="ord")))))~",
       ""},
      {R"~(\bordermatrix{1&2\cr3&4})~",
       R"~((array env="\\bordermatrix" kind="matrix" (tr (row (sym text="1" atom="ord")) (row (sym text="2" atom="ord"))) (tr (row (sym text="3" atom="ord")) (row (sym text="4" atom="ord")))))~",
       ""},
      {R"~(\cases{1 & if x>0 \cr 0 & otherwise})~",
       R"~((array env="\\cases" kind="cases" cols="ll" left="{" (tr (row (sym text="1" atom="ord")) (row (textgroup (row (text text="if x>0"))))) (tr (row (sym text="0" atom="ord")) (row (textgroup (row (text text="otherwise")))))))~",
       ""},
      {R"~(\eqalignno{a &= b & (1) \cr c &= d})~",
       R"~((array env="\\eqalignno" kind="aligned" (tr (row (sym text="a" atom="ord")) (row (sym text="=" atom="rel") (sym text="b" atom="ord")) tag:(tag starred (row braced (row (row (sym text="(" atom="open") (sym text="1" atom="ord") (sym text=")" atom="close")))))) (tr (row (sym text="c" atom="ord")) (row (sym text="=" atom="rel") (sym text="d" atom="ord")))))~",
       ""},
      {R"~(\leqalignno{a &= b & (1) \cr c &= d})~",
       R"~((array env="\\leqalignno" kind="aligned" (tr (row (sym text="a" atom="ord")) (row (sym text="=" atom="rel") (sym text="b" atom="ord")) tag:(tag starred left (row braced (row (row (sym text="(" atom="open") (sym text="1" atom="ord") (sym text=")" atom="close")))))) (tr (row (sym text="c" atom="ord")) (row (sym text="=" atom="rel") (sym text="d" atom="ord")))))~",
       ""},
      {R"~(\matrix)~", R"~((incomplete))~", "unexpectedEnd"},
      {R"~(\matrix x)~",
       R"~((error code="missingArgument" raw="\\matrix") (sym text="x" atom="ord"))~",
       "missingArgument"},
      {R"~(\matrix{a \cr b)~",
       R"~((array env="\\matrix" kind="matrix" incomplete (tr (row (sym text="a" atom="ord"))) (tr (row (sym text="b" atom="ord")))))~",
       "unexpectedEnd"},
      {R"~(\matrix{a \end{matrix}})~",
       R"~((array env="\\matrix" kind="matrix" (tr (row (sym text="a" atom="ord")))) (error code="extraBrace" raw="}"))~",
       "mismatchedEnvironment extraBrace"},
      {R"~(\ooalign{a\cr b\cr c})~",
       R"~((enclose notation="overprint" cmd="\\ooalign" pad=0pt rule=0pt (enclose notation="overprint" cmd="\\ooalign" pad=0pt rule=0pt (row (textgroup (row (text text="a")))) to:(row (textgroup (row (text text="b"))))) to:(row (textgroup (row (text text="c"))))))~",
       ""},
      {R"~(\ooalign{a})~", R"~((row (textgroup (row (text text="a")))))~", ""},
      {R"~(\displaylines{a \cr b})~",
       R"~((array env="\\displaylines" kind="gathered" cols="c" (tr (row (sym text="a" atom="ord"))) (tr (row (sym text="b" atom="ord")))))~",
       ""},
  };
  checkCases(std::begin(cases), std::end(cases));
}

// These environments are rewritten into other nodes: empheq into the environment it wraps,
// minipage into a one-column array, math into a plain row, and proof into text with a generated
// heading.
TEST(Environments, EmpheqMinipageMathAndProof) {
  // A lone \empheqlbrace is stored as the array's own left delimiter. With more material, as in
  // L\empheqlbrace, or with an inner box, the array is wrapped in a leftright node whose other
  // side is the empty delimiter. itemize cannot be wrapped and counts as unknown. A minipage with
  // an unreadable width falls back to 10em. A stray \item ends the math environment, so y lands
  // outside its row. The closing □ of a proof appears once an \end was read, even a mismatched
  // one, but not when the input just stops.
  const Case cases[] = {
      {R"~(\begin{empheq}[left=\empheqlbrace]{align} a \\ b \end{empheq})~",
       R"~((array env="align" kind="aligned" left="{" (tr numbered (row (sym text="a" atom="ord"))) (tr numbered (row (sym text="b" atom="ord")))))~",
       ""},
      {R"~(\begin{empheq}[box=\fbox]{align} a \end{empheq})~",
       R"~((enclose notation="box" pad=0pt rule=0pt (array env="align" kind="aligned" (tr numbered (row (sym text="a" atom="ord"))))))~",
       ""},
      {R"~(\begin{empheq}[box=\colorbox{yellow}]{align} a \end{empheq})~",
       R"~((enclose notation="" bg=#ffff00 pad=0pt rule=0pt (array env="align" kind="aligned" (tr numbered (row (sym text="a" atom="ord"))))))~",
       ""},
      {R"~(\begin{empheq}[box=\fcolorbox{red}{yellow}]{align} a \end{empheq})~",
       R"~((enclose notation="box" bg=#ffff00 border=#ff0000 pad=0pt rule=0pt (array env="align" kind="aligned" (tr numbered (row (sym text="a" atom="ord"))))))~",
       ""},
      {R"~(\begin{empheq}[box=\ovalbox]{align} a \end{empheq})~",
       R"~((enclose notation="roundedbox" pad=0pt rule=0pt (array env="align" kind="aligned" (tr numbered (row (sym text="a" atom="ord"))))))~",
       ""},
      {R"~(\begin{empheq}[innerbox=\fbox, left=L\empheqlbrace]{align} a \end{empheq})~",
       R"~((row (row (sym text="L" atom="ord")) (leftright left="{" right="." (row (enclose notation="box" pad=0pt rule=0pt (array env="align" kind="aligned" (tr numbered (row (sym text="a" atom="ord")))))))))~",
       ""},
      {R"~(\begin{empheq}[right=\empheqrangle R]{cases} a & b \end{empheq})~",
       R"~((row (array env="cases" kind="cases" cols="ll" left="{" right="⟩" (tr (row (sym text="a" atom="ord")) (row (sym text="b" atom="ord")))) (row (sym text="R" atom="ord"))))~",
       ""},
      {R"~(\begin{empheq}{alignat=2} a &= b \end{empheq})~",
       R"~((array env="alignat" kind="aligned" (tr numbered (row (sym text="a" atom="ord")) (row (sym text="=" atom="rel") (sym text="b" atom="ord")))))~",
       ""},
      {R"~(\begin{empheq}{itemize} a \end{empheq})~",
       R"~((array env="empheq" kind="gathered" (tr (row (sym text="a" atom="ord")))))~",
       "unknownEnvironment"},
      {R"~(\begin{minipage}{5cm} a \\ b \end{minipage})~",
       R"~((array env="minipage" kind="array" cols="@{(row)}p{5cm}@{(row)}" (tr (row (textgroup (row (text text="a"))))) (tr (row (textgroup (row (text text="b")))))))~",
       ""},
      {R"~(\begin{minipage}[t]{5cm} a \end{minipage})~",
       R"~((array env="minipage" kind="array" cols="@{(row)}p{5cm}@{(row)}" pos="t" (tr (row (textgroup (row (text text="a")))))))~",
       ""},
      {R"~(\begin{minipage}{x} a \end{minipage})~",
       R"~((array env="minipage" kind="array" cols="@{(row)}p{10em}@{(row)}" (tr (row (textgroup (row (text text="a")))))))~",
       "invalidSize"},
      {R"~(\begin{math} x \end{math})~", R"~((row (sym text="x" atom="ord")))~", ""},
      {R"~(\begin{math} x \end{array})~", R"~((row (sym text="x" atom="ord")))~",
       "mismatchedEnvironment"},
      {R"~(\begin{math} x \item y)~",
       R"~((row (sym text="x" atom="ord")) (sym text="y" atom="ord"))~", "misplacedItem"},
      {R"~(\begin{math} x)~", R"~((row (sym text="x" atom="ord")))~", "unexpectedEnd"},
      {R"~(\begin{proof} Trivial. \end{proof})~",
       R"~((array env="proof" kind="gathered" cols="l" (tr (row (textgroup (row (font font="textit" (row (textgroup (row (text text="Proof"))))) (text text=". ") (text text="Trivial.") (text text=" □")))))))~",
       ""},
      {R"~(\begin{proof}[Sketch] Trivial. \end{proof})~",
       R"~((array env="proof" kind="gathered" cols="l" (tr (row (textgroup (row (font font="textit" (row (textgroup (row (text text="Sketch"))))) (text text=". ") (text text="Trivial.") (text text=" □")))))))~",
       ""},
      {R"~(\begin{proof} Trivial.)~",
       R"~((array env="proof" kind="gathered" cols="l" incomplete (tr (row (textgroup (row (font font="textit" (row (textgroup (row (text text="Proof"))))) (text text=". ") (text text="Trivial.")))))))~",
       "unexpectedEnd"},
      {R"~(\begin{proof} a \end{array})~",
       R"~((array env="proof" kind="gathered" cols="l" (tr (row (textgroup (row (font font="textit" (row (textgroup (row (text text="Proof"))))) (text text=". ") (text text="a") (text text=" □")))))))~",
       "mismatchedEnvironment"},

  };
  checkCases(std::begin(cases), std::end(cases));
}

// A list is an array of two columns, label and body, with one row for each item. Labels are
// generated while parsing, so the dumps contain the finished text.
TEST(Environments, Lists) {
  // A nested list after some text gets a row of its own with an empty label cell, and so does text
  // after the nested list; a list that directly follows \item shares the row with the label.
  // Bullets repeat after four levels, so level five shows the first one again. An explicit label
  // such as [x] still advances the counter, which is why the item after it is 4. and not 3. Text
  // before the first \item is dropped silently, and a list without items has no rows at all.
  const Case cases[] = {
      {R"~(\begin{itemize} \item a \item b \end{itemize})~",
       R"~((array env="itemize" kind="array" cols="rl" (tr (row (textgroup (row (text text="•")))) (row (textgroup (row (text text="a"))))) (tr (row (textgroup (row (text text="•")))) (row (textgroup (row (text text="b")))))))~",
       ""},
      {R"~(\begin{itemize} \item a \begin{itemize} \item b \begin{itemize} \item c \begin{itemize} \item d \begin{itemize} \item e \end{itemize} \end{itemize} \end{itemize} \end{itemize} \end{itemize})~",
       R"~((array env="itemize" kind="array" cols="rl" (tr (row (textgroup (row (text text="•")))) (row (textgroup (row (text text="a"))))) (tr (row) (row (textgroup (row (array env="itemize" kind="array" cols="rl" (tr (row (textgroup (row (text text="–")))) (row (textgroup (row (text text="b"))))) (tr (row) (row (textgroup (row (array env="itemize" kind="array" cols="rl" (tr (row (textgroup (row (text text="∗")))) (row (textgroup (row (text text="c"))))) (tr (row) (row (textgroup (row (array env="itemize" kind="array" cols="rl" (tr (row (textgroup (row (text text="·")))) (row (textgroup (row (text text="d"))))) (tr (row) (row (textgroup (row (array env="itemize" kind="array" cols="rl" (tr (row (textgroup (row (text text="•")))) (row (textgroup (row (text text="e")))))))))))))))))))))))))))~",
       ""},
      {R"~(\begin{enumerate} \item a \item b \item[x] c \item d \end{enumerate})~",
       R"~((array env="enumerate" kind="array" cols="rl" (tr (row (textgroup (row (text text="1.")))) (row (textgroup (row (text text="a"))))) (tr (row (textgroup (row (text text="2.")))) (row (textgroup (row (text text="b"))))) (tr (row (textgroup (row (text text="x")))) (row (textgroup (row (text text="c"))))) (tr (row (textgroup (row (text text="4.")))) (row (textgroup (row (text text="d")))))))~",
       ""},
      {R"~(\begin{enumerate} \item a \begin{enumerate} \item b \begin{enumerate} \item c \item d \item e \item f \begin{enumerate} \item g \item h \end{enumerate} \end{enumerate} \end{enumerate} \end{enumerate})~",
       R"~((array env="enumerate" kind="array" cols="rl" (tr (row (textgroup (row (text text="1.")))) (row (textgroup (row (text text="a"))))) (tr (row) (row (textgroup (row (array env="enumerate" kind="array" cols="rl" (tr (row (textgroup (row (text text="(a)")))) (row (textgroup (row (text text="b"))))) (tr (row) (row (textgroup (row (array env="enumerate" kind="array" cols="rl" (tr (row (textgroup (row (text text="i.")))) (row (textgroup (row (text text="c"))))) (tr (row (textgroup (row (text text="ii.")))) (row (textgroup (row (text text="d"))))) (tr (row (textgroup (row (text text="iii.")))) (row (textgroup (row (text text="e"))))) (tr (row (textgroup (row (text text="iv.")))) (row (textgroup (row (text text="f"))))) (tr (row) (row (textgroup (row (array env="enumerate" kind="array" cols="rl" (tr (row (textgroup (row (text text="A.")))) (row (textgroup (row (text text="g"))))) (tr (row (textgroup (row (text text="B.")))) (row (textgroup (row (text text="h"))))))))))))))))))))))~",
       ""},
      {R"~(\begin{description} \item[Term] text \item plain \end{description})~",
       R"~((array env="description" kind="array" cols="ll" (tr (row (font font="textbf" (row (textgroup (row (text text="Term")))))) (row (textgroup (row (text text="text"))))) (tr (row (font font="textbf" (row (textgroup (row (text text="")))))) (row (textgroup (row (text text="plain")))))))~",
       ""},
      {R"~(\begin{itemize} dropped \item a \end{itemize})~",
       R"~((array env="itemize" kind="array" cols="rl" (tr (row (textgroup (row (text text="•")))) (row (textgroup (row (text text="a")))))))~",
       ""},
      {R"~(\begin{itemize} \item a \begin{itemize} \item b \end{itemize} c \end{itemize})~",
       R"~((array env="itemize" kind="array" cols="rl" (tr (row (textgroup (row (text text="•")))) (row (textgroup (row (text text="a"))))) (tr (row) (row (textgroup (row (array env="itemize" kind="array" cols="rl" (tr (row (textgroup (row (text text="–")))) (row (textgroup (row (text text="b")))))))))) (tr (row) (row (textgroup (row (text text="c")))))))~",
       ""},
      {R"~(\begin{itemize} \item \begin{itemize} \item b \end{itemize} \end{itemize})~",
       R"~((array env="itemize" kind="array" cols="rl" (tr (row (textgroup (row (text text="•")))) (row (textgroup (row (array env="itemize" kind="array" cols="rl" (tr (row (textgroup (row (text text="–")))) (row (textgroup (row (text text="b"))))))))))))~",
       ""},
      {R"~(\begin{itemize} \item a \item b)~",
       R"~((array env="itemize" kind="array" cols="rl" incomplete (tr (row (textgroup (row (text text="•")))) (row (textgroup (row (text text="a"))))) (tr (row (textgroup (row (text text="•")))) (row (textgroup (row (text text="b")))))))~",
       "unexpectedEnd"},
      {R"~(\begin{itemize} \item a \end{enumerate})~",
       R"~((array env="itemize" kind="array" cols="rl" (tr (row (textgroup (row (text text="•")))) (row (textgroup (row (text text="a")))))))~",
       "mismatchedEnvironment"},
      {R"~(\begin{itemize}\end{itemize})~", R"~((array env="itemize" kind="array" cols="rl"))~",
       ""},

  };
  checkCases(std::begin(cases), std::end(cases));
}

// Checks the number formatting directly, for values that would need very long lists to reach
// through the parser.
TEST(Environments, ListLabels) {
  // Letters count without a zero digit: 26 is z and 27 starts again with two letters. 52 = 1 * 26
  // + 26 gives az, 702 = 26 * 26 + 26 gives zz, and 703 is the first with three letters. An
  // ordinary base 26 conversion would go wrong exactly at the multiples of 26. Zero yields an
  // empty string.
  const std::pair<int, const char*> alpha[] = {{0, ""},    {1, "a"},    {26, "z"},
                                               {27, "aa"}, {28, "ab"},  {52, "az"},
                                               {53, "ba"}, {702, "zz"}, {703, "aaa"}};
  for (const auto& [n, text] : alpha) EXPECT_EQ(utf8(alphaLower(n)), text) << n;
  // The samples favour the subtractive forms. 1994 splits into 1000 + 900 + 90 + 4, that is m, cm,
  // xc and iv.
  const std::pair<int, const char*> roman[] = {{0, ""},     {4, "iv"},        {9, "ix"},
                                               {14, "xiv"}, {40, "xl"},       {90, "xc"},
                                               {400, "cd"}, {1994, "mcmxciv"}};
  for (const auto& [n, text] : roman) EXPECT_EQ(utf8(romanLower(n)), text) << n;
  // The second argument is the item's number and the third its depth, counted from 0. The four
  // numbering styles repeat, so depth 7 uses the style of 7 - 4 = 3, capital letters with a full
  // stop, and item 3 becomes C.
  EXPECT_EQ(utf8(listLabel(ListKind::number, 3, 7)), "C.");
  // Depth 4 is the fifth level and wraps round to the first bullet, in agreement with the deeply
  // nested case in Lists.
  EXPECT_EQ(utf8(listLabel(ListKind::bullet, 1, 4)), "\u2022");
}

// Proof commands work on a stack: an axiom pushes a tree, and an inference takes its premises off
// and pushes the combined tree. What is on the stack at \end becomes the children of the prooftree
// node, so two unused axioms both appear.
TEST(Environments, ProofTrees) {
  // An inference with too few premises uses those it finds and reports an underflow; the ~ belongs
  // to the expected code string. Labels and line styles wait for the next inference and not the
  // next command: \RightLabel before the second axiom still ends up on \BinaryInfC. \dashedLine
  // affects one inference, \alwaysDashedLine all that follow, and \doubleLine combines with it, so
  // the last inference there is both double and dashed. \fCenter moves what precedes it into a
  // separate part. Loose material such as x is reported and left out.
  const Case cases[] = {
      {R"~(\begin{prooftree} \AxiomC{A} \AxiomC{B} \BinaryInfC{C} \end{prooftree})~",
       R"~((prooftree (infer cmd="\\BinaryInfC" (infer cmd="\\AxiomC" (textgroup (row braced (text text="A")))) (infer cmd="\\AxiomC" (textgroup (row braced (text text="B")))) (textgroup (row braced (text text="C"))))))~",
       ""},
      {R"~(\begin{prooftree} \UnaryInfC{A} \end{prooftree})~",
       R"~((prooftree (infer cmd="\\UnaryInfC" (textgroup (row braced (text text="A"))))))~",
       "~proofStackUnderflow"},
      {R"~(\begin{prooftree} \AxiomC{A} \UnaryInfC{B} \BinaryInfC{C} \end{prooftree})~",
       R"~((prooftree (infer cmd="\\BinaryInfC" (infer cmd="\\UnaryInfC" (infer cmd="\\AxiomC" (textgroup (row braced (text text="A")))) (textgroup (row braced (text text="B")))) (textgroup (row braced (text text="C"))))))~",
       "~proofStackUnderflow"},
      {R"~(\begin{prooftree} \AxiomC{A} \RightLabel{r} \AxiomC{B} \BinaryInfC{C} \end{prooftree})~",
       R"~((prooftree (infer cmd="\\BinaryInfC" (infer cmd="\\AxiomC" (textgroup (row braced (text text="A")))) (infer cmd="\\AxiomC" (textgroup (row braced (text text="B")))) (textgroup (row braced (text text="C"))) right:(textgroup (row braced (text text="r"))))))~",
       ""},
      {R"~(\begin{prooftree} \AxiomC{A} \dashedLine \UnaryInfC{B} \UnaryInfC{C} \end{prooftree})~",
       R"~((prooftree (infer cmd="\\UnaryInfC" (infer cmd="\\UnaryInfC" style=dashed (infer cmd="\\AxiomC" (textgroup (row braced (text text="A")))) (textgroup (row braced (text text="B")))) (textgroup (row braced (text text="C"))))))~",
       ""},
      {R"~(\begin{prooftree} \alwaysDashedLine \AxiomC{A} \UnaryInfC{B} \doubleLine \UnaryInfC{C} \end{prooftree})~",
       R"~((prooftree (infer cmd="\\UnaryInfC" rule=double style=dashed (infer cmd="\\UnaryInfC" style=dashed (infer cmd="\\AxiomC" (textgroup (row braced (text text="A")))) (textgroup (row braced (text text="B")))) (textgroup (row braced (text text="C"))))))~",
       ""},
      {R"~(\begin{prooftree} \Axiom$a \fCenter b$ \UnaryInf$c$ \end{prooftree})~",
       R"~((prooftree (infer cmd="\\UnaryInf" (infer cmd="\\Axiom" before:(row (sym text="a" atom="ord")) (row (sym text="b" atom="ord"))) (row (sym text="c" atom="ord")))))~",
       ""},
      {R"~(\begin{prooftree} \AxiomC{A} \UnaryIn)~",
       R"~((prooftree incomplete (infer cmd="\\AxiomC" (textgroup (row braced (text text="A"))))))~",
       "undefinedControlSequence unexpectedEnd"},
      {R"~(\begin{prooftree} \AxiomC{A} \AxiomC{B} \end{prooftree})~",
       R"~((prooftree (infer cmd="\\AxiomC" (textgroup (row braced (text text="A")))) (infer cmd="\\AxiomC" (textgroup (row braced (text text="B"))))))~",
       ""},
      {R"~(\begin{prooftree} \rootAtTop \AXC{A} \LL{l} \UIC{B} \DisplayProof \end{prooftree})~",
       R"~((prooftree rootAtTop (infer cmd="\\UIC" (infer cmd="\\AXC" (textgroup (row braced (text text="A")))) left:(textgroup (row braced (text text="l"))) (textgroup (row braced (text text="B"))))))~",
       ""},
      {R"~(\begin{prooftree} x \AxiomC{A} \end{prooftree})~",
       R"~((prooftree (infer cmd="\\AxiomC" (textgroup (row braced (text text="A"))))))~",
       "~unexpectedInProof"},
      {R"~(\begin{prooftree} \AxiomC{A} \end{array})~",
       R"~((prooftree (infer cmd="\\AxiomC" (textgroup (row braced (text text="A"))))))~",
       "mismatchedEnvironment"},
      {R"~(\begin{prooftree} \AxiomC{A})~",
       R"~((prooftree incomplete (infer cmd="\\AxiomC" (textgroup (row braced (text text="A"))))))~",
       "unexpectedEnd"},

  };
  checkCases(std::begin(cases), std::end(cases));
}

// The same source as a case in ProofTrees, but without complete(). There \UnaryIn counts as an
// undefined command; here it may still grow into \UnaryInfC, so the tree must be identical and the
// codes empty.
TEST(Environments, ProofTreeTypedCommandAtEndIsIncompleteWithoutWarning) {
  auto r = parse(R"(\begin{prooftree} \AxiomC{A} \UnaryIn)");
  EXPECT_EQ(
      dumpRoot(r),
      R"~((prooftree incomplete (infer cmd="\\AxiomC" (textgroup (row braced (text text="A"))))))~");
  EXPECT_EQ(codes(r), "");
}

// Arrows are kept in a list beside the grid and not inside the cells they are written in. Their
// ends are row and column indexes counted from 0, so an arrow r in the first cell goes from 0,0 to
// 0,1.
TEST(Environments, CommutativeDiagrams) {
  // Each step in a direction moves one cell: rr from 0,0 reaches 0,2 and dr reaches 1,1. The form
  // to=2-3 counts from 1 and becomes 1,2; it is accepted although this grid has neither that row
  // nor that column. The directions and labels are taken out of opts, which keeps the other
  // options as written. Environment options are not copied to the arrows in the dump. With
  // ampersand replacement=\& the command \& separates cells. An arrow whose bracket never closes
  // is still kept with the target read so far.
  const Case cases[] = {
      {R"~(\begin{tikzcd} A \arrow[r] & B \end{tikzcd})~",
       R"~((tikzcd (tr (row (sym text="A" atom="ord")) (row (sym text="B" atom="ord"))) (arrow from=0,0 to=0,1)))~",
       ""},
      {R"~(\begin{tikzcd} A \arrow[r, "f"] & B \end{tikzcd})~",
       R"~((tikzcd (tr (row (sym text="A" atom="ord")) (row (sym text="B" atom="ord"))) (arrow from=0,0 to=0,1 label:(row (sym text="f" atom="ord")))))~",
       ""},
      {R"~(\begin{tikzcd} A \arrow[rr, "g"'] & B & C \end{tikzcd})~",
       R"~((tikzcd (tr (row (sym text="A" atom="ord")) (row (sym text="B" atom="ord")) (row (sym text="C" atom="ord"))) (arrow from=0,0 to=0,2 label[']:(row (sym text="g" atom="ord")))))~",
       ""},
      {R"~(\begin{tikzcd} A \arrow[r, hook, two heads] & B \end{tikzcd})~",
       R"~((tikzcd (tr (row (sym text="A" atom="ord")) (row (sym text="B" atom="ord"))) (arrow from=0,0 to=0,1 opts="hook, two heads")))~",
       ""},
      {R"~(\begin{tikzcd} A \arrow[r, Rightarrow] & B \end{tikzcd})~",
       R"~((tikzcd (tr (row (sym text="A" atom="ord")) (row (sym text="B" atom="ord"))) (arrow from=0,0 to=0,1 opts="Rightarrow")))~",
       ""},
      {R"~(\begin{tikzcd} A \arrow[r, bend left] \arrow[r, bend right=45] & B \end{tikzcd})~",
       R"~((tikzcd (tr (row (sym text="A" atom="ord")) (row (sym text="B" atom="ord"))) (arrow from=0,0 to=0,1 opts="bend left") (arrow from=0,0 to=0,1 opts="bend right=45")))~",
       ""},
      {R"~(\begin{tikzcd} A \arrow[r, shift left=2] \arrow[r, shift right=3pt] & B \end{tikzcd})~",
       R"~((tikzcd (tr (row (sym text="A" atom="ord")) (row (sym text="B" atom="ord"))) (arrow from=0,0 to=0,1 opts="shift left=2") (arrow from=0,0 to=0,1 opts="shift right=3pt")))~",
       ""},
      {R"~(\begin{tikzcd} A \arrow[r, phantom, "x"] \arrow[r, draw=none] & B \end{tikzcd})~",
       R"~((tikzcd (tr (row (sym text="A" atom="ord")) (row (sym text="B" atom="ord"))) (arrow from=0,0 to=0,1 opts="phantom" label:(row (sym text="x" atom="ord"))) (arrow from=0,0 to=0,1 opts="draw=none")))~",
       ""},
      {R"~(\begin{tikzcd} A \arrow[to=2-3] & B \end{tikzcd})~",
       R"~((tikzcd (tr (row (sym text="A" atom="ord")) (row (sym text="B" atom="ord"))) (arrow from=0,0 to=1,2 opts="to=2-3")))~",
       ""},
      {R"~(\begin{tikzcd} A \rar{f} & B \end{tikzcd})~",
       R"~((tikzcd (tr (row (sym text="A" atom="ord")) (row (sym text="B" atom="ord"))) (arrow from=0,0 to=0,1 label:(row (sym text="f" atom="ord")))))~",
       ""},
      {R"~(\begin{tikzcd} A & B \\ \end{tikzcd})~",
       R"~((tikzcd (tr (row (sym text="A" atom="ord")) (row (sym text="B" atom="ord")))))~", ""},
      {R"~(\begin{tikzcd}[row sep=large, column sep=2em] A \end{tikzcd})~",
       R"~((tikzcd options="row sep=large, column sep=2em" (tr (row (sym text="A" atom="ord")))))~",
       ""},
      {R"~(\begin{tikzcd}[sep=small] A \end{tikzcd})~",
       R"~((tikzcd options="sep=small" (tr (row (sym text="A" atom="ord")))))~", ""},
      {R"~(\begin{tikzcd} A \arrow[dr, crossing over, red, "u" near start, dashed] & B \\ C & D \end{tikzcd})~",
       R"~((tikzcd (tr (row (sym text="A" atom="ord")) (row (sym text="B" atom="ord"))) (tr (row (sym text="C" atom="ord")) (row (sym text="D" atom="ord"))) (arrow from=0,0 to=1,1 opts="crossing over, red, dashed" label[near start]:(row (sym text="u" atom="ord")))))~",
       ""},
      {R"~(\begin{tikzcd}[ampersand replacement=\&] A \arrow[r] \& B \end{tikzcd})~",
       R"~((tikzcd options="ampersand replacement=\\&" (tr (row (sym text="A" atom="ord")) (row (sym text="B" atom="ord"))) (arrow from=0,0 to=0,1)))~",
       ""},
      {R"~(\begin{tikzcd} A \arrow[r)~",
       R"~((tikzcd incomplete (tr (row (sym text="A" atom="ord"))) (arrow from=0,0 to=0,1)))~",
       "unexpectedEnd"},
      {R"~(\begin{tikzcd} A & B)~",
       R"~((tikzcd incomplete (tr (row (sym text="A" atom="ord")) (row (sym text="B" atom="ord")))))~",
       "unexpectedEnd"},
      {R"~(\begin{tikzcd} A \end{CD})~", R"~((tikzcd (tr (row (sym text="A" atom="ord")))))~",
       "mismatchedEnvironment"},
      {R"~(\begin{tikzcd}[arrows=dashed, labels=description] A \arrow[r, "f"] & B \end{tikzcd})~",
       R"~((tikzcd options="arrows=dashed, labels=description" (tr (row (sym text="A" atom="ord")) (row (sym text="B" atom="ord"))) (arrow from=0,0 to=0,1 label:(row (sym text="f" atom="ord")))))~",
       ""},
      {R"~(\begin{tikzcd} A \arrow[r, "f" {swap, pos=0.3}] & B \end{tikzcd})~",
       R"~((tikzcd (tr (row (sym text="A" atom="ord")) (row (sym text="B" atom="ord"))) (arrow from=0,0 to=0,1 label[swap, pos=0.3]:(row (sym text="f" atom="ord")))))~",
       ""},

  };
  checkCases(std::begin(cases), std::end(cases));
}

// Counterpart of onlyArray for diagrams, with the same rules: the reference lives as long as the
// result passed in, and any other shape gives the empty static node.
const DiagramNode& onlyDiagram(const ParseResult& r) {
  static const DiagramNode none{SourceSpan(0, 0)};
  if (r.root()->items.size() != 1) return none;
  auto* d = dynamic_cast<const DiagramNode*>(r.root()->items[0].get());
  return d ? *d : none;
}

// Parses one arrow with the given options from the top left cell of a two by two grid, so that r,
// d and dr all have a cell to point at. The arrow is returned by value because the parse result
// holding it dies when the function returns.
DiagramArrow firstArrow(std::string_view options) {
  auto r =
      parse("\\begin{tikzcd} A \\arrow[" + std::string(options) + "] & B \\\\ C & D \\end{tikzcd}");
  const auto& d = onlyDiagram(r);
  // Without an arrow the default value is returned, so a failed parse shows up in the caller's
  // comparisons.
  return d.arrows.empty() ? DiagramArrow{} : d.arrows[0];
}

// Checks the meaning the parser gives to arrow options; the dumps in CommutativeDiagrams only
// repeat the option text, so a wrong interpretation would not show there.
TEST(Environments, DiagramArrowOptions) {
  struct Tips {
    const char* options;
    DiagramTip tail, head;
    bool dbl;
    DiagramLine line;
  };
  using T = DiagramTip;
  // The first row is the baseline of a plain arrow, and the others differ from it only where their
  // option says so. Rightarrow and equal both double the line, but equal also removes the head. An
  // apostrophe after harpoon selects the opposite half, and densely dotted counts as plain dotted.
  const Tips tips[] = {{"r", T::none, T::arrow, false, DiagramLine::solid},
                       {"r, hook, two heads", T::hook, T::twoHeads, false, DiagramLine::solid},
                       {"r, Rightarrow", T::none, T::arrow, true, DiagramLine::solid},
                       {"r, <->", T::arrow, T::arrow, false, DiagramLine::solid},
                       {"r, mapsto", T::bar, T::arrow, false, DiagramLine::solid},
                       {"r, equal", T::none, T::none, true, DiagramLine::solid},
                       {"r, dashrightarrow", T::none, T::arrow, false, DiagramLine::dashed},
                       {"r, harpoon'", T::none, T::harpoonOpposite, false, DiagramLine::solid},
                       {"r, densely dotted", T::none, T::arrow, false, DiagramLine::dotted}};
  for (const auto& c : tips) {
    DiagramArrow a = firstArrow(c.options);
    EXPECT_EQ(a.tail, c.tail) << c.options;
    EXPECT_EQ(a.head, c.head) << c.options;
    EXPECT_EQ(a.double_, c.dbl) << c.options;
    EXPECT_EQ(a.line, c.line) << c.options;
  }
  // Bends are signed angles: left is positive, right negative. Without a value the angle is 30.
  EXPECT_EQ(firstArrow("r, bend left").bend, 30);
  EXPECT_EQ(firstArrow("r, bend right=45").bend, -45);
  // A value that is not a number gives a straight arrow, not the default of 30.
  EXPECT_EQ(firstArrow("r, bend left=x").bend, 0);
  // A bare number is a multiple of a fixed step of 0.56ex, so 2 becomes 1.12ex. A value with a
  // unit is taken as it is.
  auto shift = firstArrow("r, shift left=2").shift;
  ASSERT_TRUE(shift);
  EXPECT_DOUBLE_EQ(shift->value, 1.12);
  EXPECT_EQ(shift->unit, LengthUnit::ex);
  shift = firstArrow("r, shift right=3pt").shift;
  // The shift is optional; the ASSERT stops the test before an empty one is dereferenced.
  ASSERT_TRUE(shift);
  // Right is the negative direction, as with bends, and the unit pt is kept and not converted.
  EXPECT_EQ(*shift, Dimension(-3, LengthUnit::pt));
  // phantom and draw=none both suppress the line, but they treat labels differently: phantom puts
  // them in the middle of the invisible arrow, while draw=none leaves the placement automatic.
  DiagramArrow phantom = firstArrow("r, phantom, \"x\"");
  EXPECT_FALSE(phantom.draw);
  ASSERT_EQ(phantom.labels.size(), 1u);
  EXPECT_EQ(phantom.labels[0].placement, DiagramLabelPlacement::center);
  DiagramArrow none = firstArrow("r, draw=none, \"x\"");
  EXPECT_FALSE(none.draw);
  EXPECT_EQ(none.labels[0].placement, DiagramLabelPlacement::auto_);
  // Row 2, column 3 in the source is 1, 2 in the node. The column lies outside the two by two grid
  // and is neither clamped nor rejected.
  DiagramArrow to = firstArrow("to=2-3");
  EXPECT_EQ(std::make_pair(to.toRow, to.toColumn), std::make_pair(1, 2));
  // swap is written after both labels and still affects them, so it can only be applied once the
  // whole option list has been read.
  DiagramArrow dr = firstArrow("dr, crossing over, red, \"u\" near start, \"v\"', swap");
  EXPECT_EQ(std::make_pair(dr.toRow, dr.toColumn), std::make_pair(1, 1));
  EXPECT_TRUE(dr.crossingOver);
  ASSERT_TRUE(dr.color);
  // The value is alpha, red, green, blue, one byte each, with alpha fully opaque for a named
  // colour.
  EXPECT_EQ(dr.color->argb, 0xFFFF0000u);
  ASSERT_EQ(dr.labels.size(), 2u);
  // near start means a quarter of the way along the arrow, with 0 at the tail and 1 at the head.
  EXPECT_DOUBLE_EQ(dr.labels[0].position, 0.25);
  EXPECT_TRUE(dr.labels[0].swap);   // the arrow's swap
  EXPECT_FALSE(dr.labels[1].swap);  // its own ' and the arrow's swap cancel
  // Options in braces after a label apply to that label alone. The position is limited to the
  // length of the arrow, so 7 becomes 1, and blue colours the label.
  DiagramArrow pos = firstArrow("r, \"f\" {pos=7, blue}");
  EXPECT_DOUBLE_EQ(pos.labels[0].position, 1);
  // The label's colour is optional as well, so it is checked before it is read.
  ASSERT_TRUE(pos.labels[0].color);
  EXPECT_EQ(pos.labels[0].color->argb, 0xFF0000FFu);
}

// Environment options either set the spacing of the grid or serve as defaults for the arrows and
// labels inside.
TEST(Environments, DiagramSeparationsAndEnvironmentOptions) {
  auto r = parse(R"(\begin{tikzcd}[row sep=large, column sep=2em] A \end{tikzcd})");
  // Named sizes stand for fixed lengths, while an explicit length such as 2em is stored unchanged.
  EXPECT_EQ(onlyDiagram(r).rowSep, Dimension(2.7, LengthUnit::em));
  EXPECT_EQ(onlyDiagram(r).columnSep, Dimension(2, LengthUnit::em));
  // The braces keep the comma inside the value; without them between origins would be read as a
  // separate option. The same word gives different lengths for rows and columns, 0.9em and 1.2em,
  // although sep sets both at once.
  r = parse(R"(\begin{tikzcd}[sep={small, between origins}] A \end{tikzcd})");
  EXPECT_EQ(onlyDiagram(r).rowSep, Dimension(0.9, LengthUnit::em));
  EXPECT_EQ(onlyDiagram(r).columnSep, Dimension(1.2, LengthUnit::em));
  EXPECT_TRUE(onlyDiagram(r).rowSepBetweenOrigins);
  r = parse(
      R"(\begin{tikzcd}[arrows=dashed, labels=description] A \arrow[r, "f"] & B \end{tikzcd})");
  // Must come before the reference below, which would be invalid for an empty list. That reference
  // points into r, so r may not be reassigned while it is in use.
  ASSERT_EQ(onlyDiagram(r).arrows.size(), 1u);
  const DiagramArrow& a = onlyDiagram(r).arrows[0];
  // The arrow itself only says r and "f"; the dashed line and the label placement come from the
  // environment's defaults.
  EXPECT_EQ(a.line, DiagramLine::dashed);
  EXPECT_EQ(a.labels[0].placement, DiagramLabelPlacement::description);
}

// Formulas still arriving: what was read stays, marked incomplete, without diagnostics.
TEST(Environments, CutOffInput) {
  const Case cases[] = {
      {R"~(\begin{array}{c} a \end{arr)~",
       R"~((array env="array" kind="array" cols="c" incomplete (tr (row (sym text="a" atom="ord")))))~",
       ""},
      {R"~(\begin{pmatrix} a & b \\)~",
       R"~((array env="pmatrix" kind="matrix" left="(" right=")" incomplete (tr (row (sym text="a" atom="ord")) (row (sym text="b" atom="ord")))))~",
       ""},
      {R"~(\begin{tabular}{p{2c)~",
       R"~((array env="tabular" kind="array" cols="l" incomplete (tr (row (textgroup (row))))))~",
       ""},
      {R"~(\begin{itemize} \item a \end{item)~",
       R"~((array env="itemize" kind="array" cols="rl" incomplete (tr (row (textgroup (row (text text="•")))) (row (textgroup (row (text text="a")))))))~",
       ""},
      {R"~(\begin{tikzcd} A \arrow[r] \end{tikz)~",
       R"~((tikzcd incomplete (tr (row (sym text="A" atom="ord"))) (arrow from=0,0 to=0,1)))~", ""},
      {R"~(\begin{prooftree} \AxiomC{A} \end{proof)~",
       R"~((prooftree incomplete (infer cmd="\\AxiomC" (textgroup (row braced (text text="A"))))))~",
       ""},
      {R"~(\begin{array}{cc} a & \multicolumn{2})~",
       R"~((array env="array" kind="array" cols="cc" incomplete (tr (row (sym text="a" atom="ord")) (row (multicolumn count=1 cols="" (incomplete))))))~",
       "multicolumnTooWide"},
      {R"~(\begin{proof} x \end{pro)~",
       R"~((array env="proof" kind="gathered" cols="l" incomplete (tr (row (textgroup (row (font font="textit" (row (textgroup (row (text text="Proof"))))) (text text=". ") (text text="x")))))))~",
       ""},
      {R"~(\begin{CD} A @>f)~",
       R"~((array env="CD" kind="cd" incomplete (tr (row (sym text="A" atom="ord")) (cdarrow dir="right" a:(row (sym text="f" atom="ord"))) (row))))~",
       ""},

  };
  // Repeats the loop of checkCases because that helper passes complete(), under which a missing
  // end is reported as an error.
  for (const Case& c : cases) {
    auto r = parse(c.source);
    EXPECT_EQ(dumpRoot(r), c.tree) << c.source;
    EXPECT_EQ(codes(r), c.codes) << c.source;
  }
}

// Walks the real table, so a newly added environment is tested here without further work, except
// for the count.
TEST(Environments, TableHoldsEveryName) {
  // An exact count makes adding or losing an entry a deliberate change: whoever edits the table
  // has to update this number.
  EXPECT_EQ(environments().size(), 88u);
  for (const auto& [name, spec] : environments()) {
    // Compares addresses, not contents: the lookup has to return the entry of this very table. Two
    // names with equal settings could otherwise be mixed up unnoticed.
    EXPECT_EQ(findEnvironment(name), &spec) << utf8(name);
    // empheq names the environment it wraps.
    const std::string inner = name == u"empheq" ? "{align}" : "";
    // Only the name has to be recognised. Required arguments are left out for the other
    // environments, so different diagnostics are tolerated and the loop looks for a single code.
    auto r = parse("\\begin{" + utf8(name) + "}" + inner + "\\end{" + utf8(name) + "}");
    for (const auto& d : r.diagnostics()) EXPECT_NE(d.code, "unknownEnvironment") << utf8(name);
  }
  // The lookup is case-sensitive and signals an unknown name with null, so callers have to test
  // the pointer before using it.
  EXPECT_EQ(findEnvironment(u"Align"), nullptr);
}

}  // namespace
}  // namespace zeph::latex::testing
