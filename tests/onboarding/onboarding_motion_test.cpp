// The wizard's animations on a hand-driven ticker: typed text, and reduced motion.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/motion/ticker.h"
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

}  // namespace
}  // namespace pexaro
