/*
 * Checks the syntax trees the parser builds for boxes, rules, raised and smashed material, frames,
 * table cell commands and \parbox. The large table pairs a source with the printed tree and the
 * diagnostic codes it must give. Two things need tests of their own: whether a frame size was set
 * at all, which is read from the node itself, and whether a state switched inside \texttt is put
 * back afterwards.
 */
#include <gtest/gtest.h>

#include "parse_helpers.h"

namespace zeph::latex::testing {
namespace {

// Bad input still has to give a usable tree. An unreadable height in \rule becomes 0pt, an empty
// \parbox width becomes 10em, and an \hdotsfor count of 0 or one too long for an integer becomes
// 1, each with a code. An unknown colour keeps the body of \colorbox but turns \cellcolor into an
// error node. Input that just stops is treated more gently: a \parbox cut off in its width
// vanishes and one cut off in its body keeps what was read, both without a code.
TEST(Boxes, TreeTable) {
  // Each row holds the source, the expected tree and the expected codes. Some trees are built from
  // several nodes. \raisebox{1ex}[0pt][1pt]{x} smashes the raised box so that its own height and
  // depth no longer count, then adds zero-width rules that stand for the requested ones: the last
  // is 1pt high and shifted by -1pt, which makes a depth of 1pt. The notations of \enclose come
  // out without repeats and in sorted order, so "circle, box  box" prints as box,circle.
  const Case cases[] = {
      {R"~(\text{ab})~", R"~((textgroup cmd="\\text" (row braced (text text="ab"))))~", ""},
      {R"~(\textbf{ab})~",
       R"~((font font="textbf" (row (textgroup cmd="\\textbf" (row braced (text text="ab"))))))~",
       ""},
      {R"~(\text{\textbf{ab}})~",
       R"~((textgroup cmd="\\text" (row braced (font font="textbf" (row braced (text text="ab"))))))~",
       ""},
      {R"~(\texttt{--})~",
       R"~((font font="texttt" (row (textgroup cmd="\\texttt" (row braced (text text="--"))))))~",
       ""},
      {R"~(\text{--})~", R"~((textgroup cmd="\\text" (row braced (text text="–"))))~", ""},
      {R"~(\hbox to 2cm{x})~",
       R"~((array env="\\hbox" kind="multline" cols="l{2cm}" pos="t" (tr (row (textgroup cmd="\\hbox" (row braced (text text="x")))))))~",
       ""},
      {R"~(\hbox spread 1cm{x})~", R"~((textgroup cmd="\\hbox" (row braced (text text="x"))))~",
       ""},
      {R"~(\hbox{x})~", R"~((textgroup cmd="\\hbox" (row braced (text text="x"))))~", ""},
      {R"~(\rule[-2pt]{1em}{1pt})~", R"~((rule width=1em height=1pt shift=-2pt))~", ""},
      {R"~(\rule{1em}{1pt})~", R"~((rule width=1em height=1pt shift=0pt))~", ""},
      {R"~(\rule{1em}{x})~", R"~((rule width=1em height=0pt shift=0pt))~", "invalidSize"},
      {R"~(\lower 2pt{x})~", R"~((raise shift=-2pt (row braced (sym text="x" atom="ord"))))~", ""},
      {R"~(\raise 2pt{x})~", R"~((raise shift=2pt (row braced (sym text="x" atom="ord"))))~", ""},
      {R"~(\raisebox{-0.5\height}{x})~",
       R"~((raise shift=0pt height=-0.5 (textgroup (row braced (text text="x")))))~", ""},
      {R"~(\raisebox{1ex}[0pt]{x})~",
       R"~((row (smash height (raise shift=1ex (textgroup (row braced (text text="x"))))) (rule width=0pt height=0pt shift=0pt)))~",
       ""},
      {R"~(\raisebox{1ex}[0pt][1pt]{x})~",
       R"~((row (smash height depth (raise shift=1ex (textgroup (row braced (text text="x"))))) (rule width=0pt height=0pt shift=0pt) (rule width=0pt height=1pt shift=-1pt)))~",
       ""},
      {R"~(\mathclap{x})~", R"~((lap side="center" (row braced (sym text="x" atom="ord"))))~", ""},
      {R"~(\llap{x})~", R"~((lap side="left" (textgroup (row braced (text text="x")))))~", ""},
      {R"~(\smash[b]{x})~", R"~((smash depth (row braced (sym text="x" atom="ord"))))~", ""},
      {R"~(\smash{x})~", R"~((smash height depth (row braced (sym text="x" atom="ord"))))~", ""},
      {R"~(\smash[]{x})~", R"~((smash height depth (row braced (sym text="x" atom="ord"))))~", ""},
      {R"~(\vphantom{x})~", R"~((phantom height (row braced (sym text="x" atom="ord"))))~", ""},
      {R"~(\hphantom{x})~", R"~((phantom width (row braced (sym text="x" atom="ord"))))~", ""},
      {R"~(\enclose{circle, box  box}{x})~",
       R"~((enclose notation="box,circle" cmd="\\enclose" pad=0pt rule=0pt (row braced (sym text="x" atom="ord"))))~",
       ""},
      {R"~(\centerOver{=}{/})~",
       R"~((class atom="rel" (enclose notation="overprint" cmd="\\centerOver" pad=0pt rule=0pt (row braced (sym text="=" atom="rel")) to:(row braced (sym text="/" atom="ord")))))~",
       ""},
      {R"~(\centerOver{x}{/})~",
       R"~((enclose notation="overprint" cmd="\\centerOver" pad=0pt rule=0pt (row braced (sym text="x" atom="ord")) to:(row braced (sym text="/" atom="ord"))))~",
       ""},
      {R"~(\bbox[5px, border: 2px red, yellow]{x})~",
       R"~((enclose notation="box" bg=#ffff00 border=#ff0000 cmd="\\bbox" pad=0pt rule=0pt (row braced (sym text="x" atom="ord"))))~",
       ""},
      {R"~(\bbox[color:red]{x})~",
       R"~((enclose notation="" cmd="\\bbox" pad=0pt rule=0pt (row braced (sym text="x" atom="ord"))))~",
       ""},
      {R"~(\fbox{x})~",
       R"~((enclose notation="box" cmd="\\fbox" pad=0pt rule=0pt (textgroup (row braced (text text="x")))))~",
       ""},
      {R"~(\colorbox{nosuchcolour}{x})~",
       R"~((enclose notation="" cmd="\\colorbox" pad=0pt rule=0pt (textgroup (row braced (text text="x")))))~",
       "invalidColor"},
      {R"~(\cramped{x})~", R"~((style cramped (row braced (sym text="x" atom="ord"))))~", ""},
      {R"~(\cramped[\scriptstyle]{x})~",
       R"~((style style="script" cramped (row braced (sym text="x" atom="ord"))))~", ""},
      {R"~(\multirow{2}{*}{x})~",
       R"~((multirow count=2 (textgroup (row braced (text text="x")))))~", ""},
      {R"~(\multirow{x}{1cm}{y})~",
       R"~((multirow count=1 width="1cm" (textgroup (row braced (text text="y")))))~", ""},
      {R"~(\skew{3}{\hat}{A})~",
       R"~((accent accent="^" cmd="\\hat" skew=3.0 (row braced (sym text="A" atom="ord"))))~", ""},
      {R"~(\skew{3}{\foo}{A})~", R"~((row braced (sym text="A" atom="ord")))~", ""},
      {R"~(\hdotsfor{0})~",
       R"~((multicolumn count=1 cols="c" (space width=1em cmd="\\hdotsfor")))~",
       "invalidMulticolumn"},
      {R"~(\hdotsfor[2]{3})~",
       R"~((multicolumn count=3 cols="c" (space width=2em cmd="\\hdotsfor")))~", ""},
      {R"~(\hdotsfor{99999999999999999999})~",
       R"~((multicolumn count=1 cols="c" (space width=1em cmd="\\hdotsfor")))~",
       "invalidMulticolumn"},
      {R"~(\rowcolor{red})~", R"~((cellcolor color=#ff0000 row))~", ""},
      {R"~(\cellcolor{notacolour})~", R"~((error code="invalidColor" raw="\\cellcolor"))~",
       "invalidColor"},
      {R"~(\cancel{x}\bcancel{x}\xcancel{x})~",
       R"~((enclose notation="updiagonalstrike" cmd="\\cancel" pad=0pt rule=0pt (row braced (sym text="x" atom="ord"))) (enclose notation="downdiagonalstrike" cmd="\\bcancel" pad=0pt rule=0pt (row braced (sym text="x" atom="ord"))) (enclose notation="downdiagonalstrike,updiagonalstrike" cmd="\\xcancel" pad=0pt rule=0pt (row braced (sym text="x" atom="ord"))))~",
       ""},
      {R"~(\boxed{x})~",
       R"~((enclose notation="box" cmd="\\boxed" pad=0pt rule=0pt (style style="display" (row braced (sym text="x" atom="ord")))))~",
       ""},
      // \parbox becomes a minipage: its position kept, height and inner position dropped.
      {R"~(\parbox{5cm}{Um texto $x^2$})~",
       R"~((array env="minipage" kind="array" cols="@{(row)}p{5cm}@{(row)}" (tr (row (textgroup (row (text text="Um texto ") (row (scripts base:(sym text="x" atom="ord") sup:(sym text="2" atom="ord")))))))))~",
       ""},
      {R"~(\parbox[t][2cm][b]{3em}{a \\ b})~",
       R"~((array env="minipage" kind="array" cols="@{(row)}p{3em}@{(row)}" pos="t" (tr (row (textgroup (row (text text="a"))))) (tr (row (textgroup (row (text text="b")))))))~",
       ""},
      {R"~(\parbox{}{a})~",
       R"~((array env="minipage" kind="array" cols="@{(row)}p{10em}@{(row)}" (tr (row (textgroup (row (text text="a")))))))~",
       "invalidSize"},
      {R"~(x\parbox{3cm)~", R"~((sym text="x" atom="ord"))~", ""},
      {R"~(\parbox{3cm}{a)~",
       R"~((array env="minipage" kind="array" cols="@{(row)}p{3cm}@{(row)}" (tr (row (textgroup (row (text text="a")))))))~",
       ""},
  };
  expectCases(cases);
}

// A plain \fbox prints pad=0pt rule=0pt in the table above although nothing was set, so the sizes
// alone cannot tell a default frame from one with an explicit 0pt. The padSet and ruleSet flags
// carry that difference.
TEST(Boxes, FrameSizesComeFromTheRegistersOnlyWhenSet) {
  auto r = parse(R"~(\fboxsep=3pt \fboxrule=1pt \fbox{x})~");
  // The frame is the last item, whatever the assignments before it leave in the row. The pointer
  // is borrowed from r, so the parse result must stay in a named variable while e is used.
  auto* e = dynamic_cast<const EncloseNode*>(r.root()->items.back().get());
  // The cast gives null for any other node type, and ASSERT stops the test before the fields are
  // read.
  ASSERT_TRUE(e);
  EXPECT_EQ(e->pad, Dimension(3, LengthUnit::pt));
  EXPECT_EQ(e->rule, Dimension(1, LengthUnit::pt));
  EXPECT_TRUE(e->padSet && e->ruleSet);
  // An explicit 0pt is set too; no change leaves both unset.
  auto z = parse(R"~(\setlength{\fboxsep}{0pt}\fboxrule=0pt \fbox{x})~");
  auto* ez = dynamic_cast<const EncloseNode*>(z.root()->items.back().get());
  ASSERT_TRUE(ez);
  // One register is set through \setlength and the other by direct assignment, so both routes must
  // raise the flag.
  EXPECT_TRUE(ez->padSet && ez->ruleSet);
  EXPECT_EQ(ez->pad, Dimension(0, LengthUnit::pt));
  auto u = parse(R"~(\fbox{x})~");
  auto* eu = dynamic_cast<const EncloseNode*>(u.root()->items.back().get());
  ASSERT_TRUE(eu);
  // With || inside EXPECT_FALSE, a single raised flag is enough to fail.
  EXPECT_FALSE(eu->padSet || eu->ruleSet);
}

// Inside \texttt two hyphens stay as they are, while \text joins them into an en dash. Both
// commands stand in one source here, because a switch left on by the first would only show in the
// second.
TEST(Boxes, TexttLigatureSwitchIsRestoredAfterTheBody) {
  EXPECT_EQ(
      dumpRoot(parse(R"~(\texttt{--}\text{--})~")),
      R"~((font font="texttt" (row (textgroup cmd="\\texttt" (row braced (text text="--"))))) (textgroup cmd="\\text" (row braced (text text="–"))))~");
  // Cut off inside the body: the next formula part still gets ligatures.
  EXPECT_EQ(dumpRoot(parse(R"~(\texttt{)~")),
            R"~((font font="texttt" (row (textgroup cmd="\\texttt" (row braced incomplete)))))~");
}

}  // namespace
}  // namespace zeph::latex::testing
