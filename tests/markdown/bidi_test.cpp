/*
 * Checks how rendered Markdown behaves when formulas sit in right-to-left text. Source strings are
 * parsed and rendered into spans, from which runs, placeholder offsets and the need for a fix are
 * read. The direction splitter and the line reordering are tested apart from that path, on plain
 * strings and direction lists.
 */
#include <gtest/gtest.h>

#include "markdown/bidi_runs.h"
#include "markdown/block_parser.h"
#include "markdown/document_renderer.h"

namespace {

using namespace markdown;

SpanList bidiSpans(const char* text) {
  return renderDocument(parseWholeDocument(toU16(text)), {});
}

TEST(InlineRuns, CodeAndLinkOffsetsCountUtf16) {
  // Offsets refer to rendered text, without backticks, brackets or destination. The emoji takes
  // two UTF-16 units and the space one, so "ab" is 3 to 5, "cd" 6 to 8 and the formula's
  // placeholder 9.
  auto spans = bidiSpans("😀 `ab` [cd](https://x.org) \\(y\\) e");
  EXPECT_EQ(collectInlineCodeRuns(spans), (std::vector<InlineCodeRun>{{3, 5}}));
  EXPECT_EQ(collectInlineTapRuns(spans), (std::vector<InlineTapRun>{{6, 8, u"https://x.org"}}));
  EXPECT_EQ(placeholderOffsets(spans), (std::vector<int>{9}));
}

TEST(InlineRuns, BidiFixNeedsTwoViewsAndRtlText) {
  EXPECT_FALSE(needsBidiPlaceholderFix(bidiSpans("שלום \\(x\\)")));
  EXPECT_TRUE(needsBidiPlaceholderFix(bidiSpans("שלום \\(x\\) עולם \\(y\\)")));
  EXPECT_FALSE(needsBidiPlaceholderFix(bidiSpans("olá \\(x\\) mundo \\(y\\)")));
  EXPECT_TRUE(needsBidiPlaceholderFix(bidiSpans("مرحبا \\(x\\)\\(y\\)")));
}

TEST(DirectionRuns, SplitsAtStrongChanges) {
  EXPECT_EQ(splitDirectionRuns(u"abc"), (std::vector<DirectionRun>{{0, 3, TextDir::ltr}}));
  // Ends are exclusive, and a space stays with the run before it: the one after "ab" gives 0 to 3,
  // the one after the Hebrew word 3 to 8.
  EXPECT_EQ(splitDirectionRuns(u"ab שלום cd"),
            (std::vector<DirectionRun>{
                {0, 3, TextDir::ltr}, {3, 8, TextDir::rtl}, {8, 10, TextDir::ltr}}));
  // Digits and the space have no strong direction, so at the start they join the first strong run.
  EXPECT_EQ(splitDirectionRuns(u"123 שלום"), (std::vector<DirectionRun>{{0, 8, TextDir::rtl}}));
  EXPECT_TRUE(splitDirectionRuns(u"").empty());
}

TEST(VisualOrder, ReversesRtlRunsOnly) {
  using D = TextDir;
  // Two formulas inside Hebrew text: they swap.
  EXPECT_EQ(visualOrderForLine({{D::rtl, D::rtl}, {D::rtl}}), (std::vector<int>{1, 0}));
  // Adjacent, no text between: still swap.
  EXPECT_EQ(visualOrderForLine({{D::rtl, D::rtl}, {std::nullopt}}), (std::vector<int>{1, 0}));
  // Latin text between them keeps them apart.
  EXPECT_EQ(visualOrderForLine({{D::rtl, D::rtl}, {D::ltr}}), (std::vector<int>{0, 1}));
  EXPECT_EQ(visualOrderForLine({{D::ltr, D::ltr, D::ltr}, {D::ltr, D::ltr}}),
            (std::vector<int>{0, 1, 2}));
  // Only the first two formulas, with right-to-left text between them, swap; the third keeps its
  // place.
  EXPECT_EQ(visualOrderForLine({{D::rtl, D::rtl, D::ltr}, {D::rtl, D::ltr}}),
            (std::vector<int>{1, 0, 2}));
}

}  // namespace
