/*
 * Checks the gradual showing of text from two sides. The RevealEngine tests advance time in ticks
 * of 1/60 second, passing the text length with each tick, and read the position reached. The
 * RevealCut tests turn Markdown into spans through spansOf and check what applyReveal keeps for a
 * given count.
 */
#include <gtest/gtest.h>

#include "markdown/block_parser.h"
#include "markdown/document_renderer.h"
#include "markdown/reveal_engine.h"

namespace {

using namespace markdown;

TEST(RevealEngine, SnappedEngineStopsAtOnce) {
  RevealEngine e;
  e.snapToEnd(500);
  EXPECT_FALSE(e.tick(500, 1.0 / 60));
  EXPECT_EQ(e.wholePosition(), 500);
}

TEST(RevealEngine, LargeBacklogDrainsFasterThanTheBaseRate) {
  RevealEngine e;
  e.tick(1000, 1.0 / 60);
  EXPECT_NEAR(e.position(), 1000 / 0.4 / 60, 1e-9);  // 41.7 units
  EXPECT_EQ(e.capacity(), 1024 > 256 ? 256 : 1024);
  double t = 1.0 / 60;
  while (e.position() < 1000 && t < 5) {
    e.tick(1000, 1.0 / 60);
    t += 1.0 / 60;
  }
  // At backlog / 0.4 units per second the backlog shrinks exponentially to 120, where the base
  // rate of 300 is as fast: 0.4 * ln(1000 / 120) is about 0.85 s, and the last 120 units take 0.4
  // s, so about 1.25 s in all.
  EXPECT_NEAR(t, 1.2, 0.15);
}

TEST(RevealEngine, SmallBacklogRevealsAtBaseRateThenFades) {
  RevealEngine e;
  int frames = 0;
  while (e.position() < 50) {
    ASSERT_TRUE(e.tick(50, 1.0 / 60));
    ++frames;
  }
  // A backlog of 50 would give only 50 / 0.4 = 125 units per second, so the base rate of 300
  // applies: about 10 frames.
  EXPECT_NEAR(frames / 60.0, 50.0 / 300, 1.5 / 60);
  // Still fading for a quarter of a second after the last unit, then done.
  double fading = 0;
  while (e.tick(50, 1.0 / 60)) fading += 1.0 / 60;
  EXPECT_NEAR(fading, 0.25, 2.0 / 60);
  EXPECT_EQ(e.capacity(), 128);
}

TEST(RevealEngine, ShorterTextKeepsPositionAndSettles) {
  RevealEngine e;
  e.snapToEnd(100);
  EXPECT_FALSE(e.tick(40, 1.0 / 60));
  EXPECT_EQ(e.wholePosition(), 100);
  EXPECT_GE(e.settled(), 40);
}

SpanList spansOf(const char* text) {
  return renderDocument(parseWholeDocument(toU16(text)), {});
}

TEST(RevealCut, CountsAndCuts) {
  auto spans = spansOf("ab \\(x\\) cd");
  EXPECT_EQ(countRevealCharacters(spans), 7);  // "ab ", formula, " cd"
  EXPECT_TRUE(applyReveal(spans, 0).empty());
  EXPECT_EQ(applyReveal(spans, -3).size(), 0u);
  auto all = applyReveal(spans, 7);
  ASSERT_EQ(all.size(), spans.size());
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i], spans[i]);  // reused, not copied
  EXPECT_EQ(toUtf8(plainTextOf(applyReveal(spans, 3))), "ab ");
  // The formula counts as one unit, whatever its length, and reads as U+FFFC in plain text.
  EXPECT_EQ(toUtf8(plainTextOf(applyReveal(spans, 4))), "ab \uFFFC");
  EXPECT_EQ(toUtf8(plainTextOf(applyReveal(spans, 5))), "ab \uFFFC ");
}

TEST(RevealCut, NeverSplitsASurrogatePair) {
  auto spans = spansOf("a😀b");
  ASSERT_EQ(countRevealCharacters(spans), 4);
  // The second unit is the first half of the pair, so the cut falls back to 1.
  EXPECT_EQ(plainTextOf(applyReveal(spans, 2)), u"a");
  EXPECT_EQ(plainTextOf(applyReveal(spans, 3)), u"a😀");
}

TEST(RevealCut, RevealableBlocksCutTheirContent) {
  auto spans = spansOf("# Título longo\n\nfim");
  auto cut = applyReveal(spans, 3);
  ASSERT_EQ(cut.size(), 1u);
  ASSERT_EQ(cut[0]->kind, SpanKind::revealable);
  EXPECT_EQ(plainTextOf(cut[0]->block->content), u"Tít");
  EXPECT_EQ(cut[0]->block->level, 1);
  // The original block keeps its full content.
  EXPECT_EQ(plainTextOf(spans[0]->block->content), u"Título longo");
}

TEST(RevealCut, CodeAndLinksKeepTheirKind) {
  auto spans = spansOf("[ligação](https://a.org) e `código`");
  auto cut = applyReveal(spans, 4);
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0]->kind, SpanKind::link);
  EXPECT_EQ(cut[0]->href, u"https://a.org");
  EXPECT_EQ(plainTextOf(cut), u"liga");
  // The label takes 7 units and " e " takes 3, which leaves 4 for the code; the address costs
  // nothing.
  auto code = applyReveal(spans, 14);
  EXPECT_EQ(code.back()->kind, SpanKind::code);
  EXPECT_EQ(code.back()->text, u"códi");
}

}  // namespace
