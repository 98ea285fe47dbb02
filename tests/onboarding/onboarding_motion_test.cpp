// The wizard's animations on a hand-driven ticker: typed text, and reduced motion.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/motion/ticker.h"
#include "features/user/onboarding/models/onboarding_motion.h"
#include "features/user/onboarding/models/typing_animation.h"

namespace pexaro {
namespace {

using namespace std::chrono_literals;

TEST(TypingAnimationTest, TypesOutOnAnEaseInOutCurve) {
  ManualTickerProvider ticks;
  TypingAnimation typing(ticks, "Bora lá, Ana");  // 12 characters: 408 ms
  EXPECT_EQ(typing.visibleText(), "") << "nothing before it is first shown";
  typing.start();
  ticks.pump(0ms);
  EXPECT_EQ(typing.visibleCount(), 0u);
  ticks.pump(40ms);
  const size_t early = typing.visibleCount();
  ticks.pump(164ms);  // half-way
  EXPECT_EQ(typing.visibleCount(), 6u);
  EXPECT_EQ(typing.visibleText(), "Bora l");
  // Ease-in-out: slower at the ends than a steady 34 ms a character.
  EXPECT_LT(early, 40u / 34u + 1);
  ticks.pump(204ms);
  EXPECT_EQ(typing.visibleText(), "Bora lá, Ana");
  EXPECT_EQ(ticks.activeTickers(), 0) << "runs once and stops";
}

TEST(TypingAnimationTest, TenCharactersAreAllShownAfter340ms) {
  ManualTickerProvider ticks;
  TypingAnimation typing(ticks, "Olimpíadas");  // accented: counted as characters, not bytes
  typing.start();
  ticks.pump(0ms);
  std::vector<size_t> seen;
  for (int i = 0; i < 17; ++i) {
    ticks.pump(20ms);
    seen.push_back(typing.visibleCount());
  }
  EXPECT_EQ(typing.visibleText(), "Olimpíadas");
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]) << "never goes back";
  EXPECT_LT(seen[7], 10u) << "not done before the end";
}

TEST(TypingAnimationTest, PrefixesEndOnWholeCharacters) {
  ManualTickerProvider ticks;
  TypingAnimation typing(ticks, "ííííí");  // two bytes each
  typing.start();
  ticks.pump(0ms);
  for (int i = 0; i < 10; ++i) {
    ticks.pump(17ms);
    const std::string shown = typing.visibleText();
    EXPECT_EQ(shown.size(), typing.visibleCount() * 2) << shown;
  }
}

TEST(TypingAnimationTest, ReducedMotionShowsTheWholeTextAtOnce) {
  ManualTickerProvider ticks;
  ticks.setMotionContext({true});
  TypingAnimation typing(ticks, "Seu cartão");
  typing.start();
  EXPECT_EQ(typing.visibleText(), "Seu cartão");
}

TEST(TypingAnimationTest, RunsOnceAndATextChangeDoesNotRestart) {
  ManualTickerProvider ticks;
  TypingAnimation typing(ticks, "abcdefghij");
  typing.start();
  ticks.pump(0ms);
  ticks.pump(400ms);
  EXPECT_EQ(typing.visibleText(), "abcdefghij");
  typing.setText("outro texto");
  typing.start();
  ticks.pump(10ms);
  EXPECT_EQ(typing.visibleText(), "outro texto");
  EXPECT_EQ(ticks.activeTickers(), 0);
}

TEST(IntensityBarsMotionTest, BarsChangeOneAfterTheOther) {
  ManualTickerProvider ticks;
  IntensityBarsMotion bars(ticks, 1);
  EXPECT_EQ(bars.lit(1), 1);
  EXPECT_EQ(bars.lit(2), 0);
  bars.setLevel(4);
  ticks.pump(0ms);
  ticks.pump(300ms);
  // Bar 2 (300 ms) has arrived; bars 3 (350 ms) and 4 (400 ms) are still on their way, the
  // longest one furthest behind.
  EXPECT_DOUBLE_EQ(bars.lit(2), 1);
  EXPECT_GT(bars.lit(3), 0);
  EXPECT_LT(bars.lit(3), 1);
  EXPECT_LT(bars.lit(4), bars.lit(3));
  ticks.pump(100ms);
  for (int i = 1; i <= 4; ++i) EXPECT_DOUBLE_EQ(bars.lit(i), 1) << i;
  // Back down to 2: bars 3 and 4 dim, 1 and 2 stay lit.
  bars.setLevel(2);
  ticks.pump(0ms);
  ticks.pump(400ms);
  const double expected[] = {1, 1, 0, 0};
  for (int i = 1; i <= 4; ++i) EXPECT_DOUBLE_EQ(bars.lit(i), expected[i - 1]) << i;
  EXPECT_EQ(IntensityBarsMotion::durationOf(1), 250ms);
  EXPECT_EQ(IntensityBarsMotion::durationOf(4), 400ms);
}

TEST(MarkPopTest, AJustSelectedMarkPopsItsCheckIn) {
  struct Case {
    bool selected, popIn, reduced;
    double checkAtStart, checkAt80ms;
  };
  // Only a newly selected mark animates; reduced motion shows the final look at once.
  const Case cases[] = {
      {true, true, false, 0, -1},
      {true, false, false, 1, 1},
      {false, true, false, 0, 0},
      {true, true, true, 1, 1},
  };
  for (const auto& c : cases) {
    ManualTickerProvider ticks;
    ticks.setMotionContext({c.reduced});
    MarkPop mark(ticks, c.selected, c.popIn);
    EXPECT_DOUBLE_EQ(mark.checkScale(), c.checkAtStart) << c.selected << c.popIn << c.reduced;
    ticks.pump(0ms);
    ticks.pump(80ms);
    if (c.checkAt80ms < 0) {
      EXPECT_GT(mark.checkScale(), 0.3);
      EXPECT_LT(mark.fill(), 1) << "the fill takes 200 ms";
    } else {
      EXPECT_DOUBLE_EQ(mark.checkScale(), c.checkAt80ms);
    }
    ticks.pump(200ms);
    EXPECT_DOUBLE_EQ(mark.checkScale(), c.selected ? 1 : 0);
    EXPECT_DOUBLE_EQ(mark.fill(), c.selected ? 1 : 0);
  }
}

TEST(MarkPopTest, SelectingLaterPopsAndDeselectingFadesOut) {
  ManualTickerProvider ticks;
  MarkPop mark(ticks, false, false);
  mark.setSelected(true);
  EXPECT_DOUBLE_EQ(mark.checkScale(), 0);
  ticks.pump(0ms);
  ticks.pump(160ms);
  EXPECT_DOUBLE_EQ(mark.checkScale(), 1);
  mark.setSelected(false);
  ticks.pump(0ms);
  ticks.pump(100ms);
  EXPECT_GT(mark.fill(), 0);
  ticks.pump(100ms);
  EXPECT_DOUBLE_EQ(mark.fill(), 0);
  EXPECT_DOUBLE_EQ(mark.checkScale(), 0);
}

TEST(CardShineTest, EachSweepEntersAndLeavesTheCard) {
  const double w = 380;
  const double band = CardShine::kBandFraction * w;
  // Off the card at both ends of the cycle (the band leans, so the far end needs more room).
  EXPECT_LT(CardShine::bandX(0, w) + band / 2, 0);
  EXPECT_GT(CardShine::bandX(1, w) - band / 2, w);
  EXPECT_LT(CardShine::bandX(0.3, w), CardShine::bandX(0.6, w));
  EXPECT_EQ(CardShine::kCycle, 1800ms);
}

}  // namespace
}  // namespace pexaro
