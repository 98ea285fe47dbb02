/*
 * Checks how fraction, root, negation, delimiter, operator and stacking commands become a parse
 * tree, and which diagnostic codes they raise. A table pins most of this by pairing a LaTeX input
 * with its dumped tree and codes. The tests after it cover what the table leaves out: a node field
 * reached by walking the tree, and input parsed with complete(), where stopping too early is
 * reported.
 */
#include <gtest/gtest.h>

#include "parse_helpers.h"

namespace zeph::latex::testing {
namespace {

// Many neighbouring rows differ in one detail, which decides the result. In \genfrac a thickness
// of 0pt gives nobar, an empty one keeps the bar, and x keeps the bar but adds invalidSize. \root
// 3 \of x splits index from body; without \of the index takes both 3 and x, and the body stays
// incomplete. \mathop{x} is marked symbol because its group has one item, while \mathop{xy} is
// not.
TEST(Fractions, TreeTable) {
  const Case cases[] = {
      {R"~(\frac)~", R"~((frac num:(incomplete) den:(incomplete)))~", ""},
      {R"~(\genfrac{}{}{}{}{a}{b})~",
       R"~((frac num:(row braced (sym text="a" atom="ord")) den:(row braced (sym text="b" atom="ord"))))~",
       ""},
      {R"~(\genfrac{}{}{0pt}{}{a}{b})~",
       R"~((frac nobar bar=0pt num:(row braced (sym text="a" atom="ord")) den:(row braced (sym text="b" atom="ord"))))~",
       ""},
      {R"~(\genfrac{}{}{x}{}{a}{b})~",
       R"~((frac num:(row braced (sym text="a" atom="ord")) den:(row braced (sym text="b" atom="ord"))))~",
       "invalidSize"},
      {R"~(\genfrac{.}{]}{}{}{a}{b})~",
       R"~((frac right="]" num:(row braced (sym text="a" atom="ord")) den:(row braced (sym text="b" atom="ord"))))~",
       ""},
      {R"~(\cfrac[c]{a}{b})~",
       R"~((frac style="display" continued num:(row braced (sym text="a" atom="ord")) den:(row braced (sym text="b" atom="ord"))))~",
       ""},
      {R"~(\cfrac[x]{a}{b})~",
       R"~((frac style="display" continued num:(row braced (sym text="a" atom="ord")) den:(row braced (sym text="b" atom="ord"))))~",
       "invalidAlign"},
      {R"~(\root 3 \of x)~",
       R"~((sqrt index:(row braced (sym text="3" atom="ord")) body:(sym text="x" atom="ord")))~",
       ""},
      {R"~(\root 3 x)~",
       R"~((sqrt index:(row braced (sym text="3" atom="ord") (sym text="x" atom="ord")) body:(incomplete)))~",
       ""},
      {R"~(\not=)~", R"~((sym text="≠" atom="rel" cmd="\\not="))~", ""},
      {R"~(\not\in)~", R"~((sym text="∉" atom="rel" cmd="\\not\\in"))~", ""},
      {R"~(\not a)~", R"~((sym text="a̸" atom="ord" cmd="\\not a"))~", ""},
      {R"~({\not})~", R"~((row braced (sym text="̸" atom="rel" cmd="\\not")))~", ""},
      {R"~(\left( x \middle| y \right.)~",
       R"~((leftright left="(" right="." (row (sym text="x" atom="ord") (middle delim="∣") (sym text="y" atom="ord"))))~",
       ""},
      {R"~(\left( x)~",
       R"~((leftright left="(" right="." incomplete (row (sym text="x" atom="ord"))))~", ""},
      {R"~({\left( x})~",
       R"~((row braced (leftright left="(" right="." incomplete (row (sym text="x" atom="ord")))))~",
       "missingRight"},
      {R"~(\bigl()~", R"~((delimsize delim="(" size=1 atom="open"))~", ""},
      {R"~(\Biggm|)~", R"~((delimsize delim="∣" size=4 atom="rel"))~", ""},
      {R"~(\mathop{\sum})~",
       R"~((op symbol defaultLimits cmd="\\mathop" (sym text="∑" atom="op" cmd="\\sum")))~", ""},
      {R"~(\mathop{x})~",
       R"~((op symbol defaultLimits cmd="\\mathop" (row braced (sym text="x" atom="ord"))))~", ""},
      {R"~(\mathop{xy})~",
       R"~((op defaultLimits cmd="\\mathop" (row braced (sym text="x" atom="ord") (sym text="y" atom="ord"))))~",
       ""},
      {R"~(\operatorname*{argmax})~",
       R"~((op defaultLimits cmd="\\operatorname" (row braced (sym text="a" atom="ord") (sym text="r" atom="ord") (sym text="g" atom="ord") (sym text="m" atom="ord") (sym text="a" atom="ord") (sym text="x" atom="ord"))))~",
       ""},
      {R"~(\sideset{_a^b}{_c^d}\sum)~",
       R"~((scripts presub:(sym text="a" atom="ord") presup:(sym text="b" atom="ord") base:(op symbol defaultLimits limits="limits" cmd="\\sum" (sym text="∑" atom="op" cmd="\\sum")) sub:(sym text="c" atom="ord") sup:(sym text="d" atom="ord")))~",
       ""},
      {R"~(\sideset{}{_c}\sum)~",
       R"~((scripts base:(op symbol defaultLimits limits="limits" cmd="\\sum" (sym text="∑" atom="op" cmd="\\sum")) sub:(sym text="c" atom="ord")))~",
       ""},
      {R"~(\prescript{}{}{X})~", R"~((scripts base:(row braced (sym text="X" atom="ord"))))~", ""},
      {R"~(\stackrel{!}{=})~",
       R"~((overunder atom="rel" over:(row braced (sym text="!" atom="close")) base:(row braced (sym text="=" atom="rel"))))~",
       ""},
      {R"~(\overset{!}{=})~",
       R"~((overunder over:(row braced (sym text="!" atom="close")) base:(row braced (sym text="=" atom="rel"))))~",
       ""},
      {R"~(\substack{a\\b})~",
       R"~((array env="\\substack" kind="substack" style="script" (tr (row (sym text="a" atom="ord"))) (tr (row (sym text="b" atom="ord")))))~",
       ""},
      {R"~(\substack x)~",
       R"~((array env="\\substack" kind="substack" style="script" (tr (sym text="x" atom="ord"))))~",
       ""},
      {R"~(\substack})~",
       R"~((error code="missingArgument" raw="\\substack") (error code="extraBrace" raw="}"))~",
       "missingArgument extraBrace"},
      {R"~(\leftroot{-2}\uproot{20000})~",
       R"~((space width=-2mu cmd="\\leftroot") (space width=16383.99999mu cmd="\\uproot"))~",
       "dimensionTooLarge"},
      {R"~(\APLvert{x})~",
       R"~((enclose notation="overprint" cmd="\\APLvert" pad=0pt rule=0pt (row braced (sym text="x" atom="ord")) to:(sym text="|" atom="ord")))~",
       ""},
  };
  // These inputs run without complete(), so \left( x expects an incomplete node and no code. In
  // {\left( x} the closing brace cuts the group off instead, and that is missingRight either way
  // the input is read.
  expectCases(cases);
}

// The option letter must land on the operator itself, even when scripts wrap it, and the
// argument's braces must not survive as a braced row.
TEST(Fractions, SmashOperatorMarksTheOperatorInsideItsScripts) {
  auto r = parse(R"~(\smashoperator[r]{\sum_{i} x})~");
  // The size is asserted before indexing, since a failed ASSERT leaves the test and items[0] is
  // then not reached.
  ASSERT_EQ(r.root()->items.size(), 1u);
  auto* row = dynamic_cast<const RowNode*>(r.root()->items[0].get());
  ASSERT_TRUE(row && !row->braced);
  ASSERT_EQ(row->items.size(), 2u);
  // The subscript puts a ScriptsNode around the operator, so the OpNode is found in its base. Each
  // cast gives null for another node type, hence the assertion before the next dereference.
  auto* s = dynamic_cast<const ScriptsNode*>(row->items[0].get());
  ASSERT_TRUE(s);
  auto* op = dynamic_cast<const OpNode*>(s->base.get());
  ASSERT_TRUE(op);
  EXPECT_EQ(op->smashedLimits, u"r");
  // Without an option both sides are smashed, giving "lr". There are no scripts here, so the
  // OpNode sits directly in the row.
  auto plain = parse(R"~(\smashoperator{\sum})~");
  auto* row2 = dynamic_cast<const RowNode*>(plain.root()->items[0].get());
  ASSERT_TRUE(row2 && !row2->braced && row2->items.size() == 1);
  auto* op2 = dynamic_cast<const OpNode*>(row2->items[0].get());
  ASSERT_TRUE(op2);
  EXPECT_EQ(op2->smashedLimits, u"lr");
}

TEST(Fractions, EndOfInputReportsOnlyWhenComplete) {
  EXPECT_EQ(codes(parse(R"~(\left( x)~", complete())), "unexpectedEnd");
  // The code is expected twice, so repeated diagnostics are kept rather than merged.
  EXPECT_EQ(codes(parse(R"~(\root 3)~", complete())), "unexpectedEnd unexpectedEnd");
  EXPECT_EQ(codes(parse(R"~(\not)~", complete())), "unexpectedEnd");
}

}  // namespace
}  // namespace zeph::latex::testing
