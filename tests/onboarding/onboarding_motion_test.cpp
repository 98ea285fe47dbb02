// The wizard's animations on a hand-driven ticker: typed text, and reduced motion.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "core/motion/curves.h"
#include "core/motion/ticker.h"
#include "features/user/onboarding/models/onboarding_motion.h"
#include "features/user/onboarding/models/typing_animation.h"

namespace pexaro {
namespace {

using namespace std::chrono_literals;

// Twelve characters at 34 ms each give 408 ms. The pumps add up to 40, 204 and 408 ms; the curve
// is symmetric, so exactly half the text, six characters with the space included, shows at 204.
TEST(TypingAnimationTest, TypesOutOnAnEaseInOutCurve) {
  ManualTickerProvider ticks;
  TypingAnimation typing(ticks, "Bora lá, Ana");  // 12 characters: 408 ms
  EXPECT_EQ(typing.visibleText(), "") << "nothing before it is first shown";
  typing.start();
  // A first frame with no time elapsed: the animation is running but still shows nothing. The
  // other tests also pump 0 ms before they measure, so that their times count from this frame.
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

// Seventeen pumps of 20 ms make 340 ms, which is ten characters at 34 ms. The text takes eleven
// bytes, so a duration based on bytes would be 374 ms and the last letter would still be missing
// here.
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
  // seen[7] is taken after eight pumps, at 160 ms, which is still short of the half-way point.
  EXPECT_LT(seen[7], 10u) << "not done before the end";
}

// With two bytes per character, the byte length of the prefix must be exactly twice the count on
// every frame. A cut in the middle of a character would break that and produce invalid UTF-8.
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
  // Set before the animation is built and started. No pump follows start(), so the full text has
  // to be there without a single frame.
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
  // The first run is over, so the new text appears whole and the second start() does nothing. Had
  // it restarted, 10 ms of a 374 ms run could not show all eleven characters.
  typing.setText("outro texto");
  typing.start();
  ticks.pump(10ms);
  EXPECT_EQ(typing.visibleText(), "outro texto");
  EXPECT_EQ(ticks.activeTickers(), 0);
}

// The constructor's level shows at once: bar 1 is lit before any frame. Later changes run on a
// separate duration per bar, 250 ms for the first and 50 ms more for each one after it.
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
  // At 300 ms bar 3 has used 300 of its 350 ms and bar 4 300 of its 400, so bar 4 must be dimmer.
  EXPECT_LT(bars.lit(4), bars.lit(3));
  ticks.pump(100ms);
  for (int i = 1; i <= 4; ++i) EXPECT_DOUBLE_EQ(bars.lit(i), 1) << i;
  // Back down to 2: bars 3 and 4 dim, 1 and 2 stay lit.
  bars.setLevel(2);
  ticks.pump(0ms);
  // 400 ms is the longest of the four durations, so every bar has settled by then.
  ticks.pump(400ms);
  const double expected[] = {1, 1, 0, 0};
  for (int i = 1; i <= 4; ++i) EXPECT_DOUBLE_EQ(bars.lit(i), expected[i - 1]) << i;
  EXPECT_EQ(IntensityBarsMotion::durationOf(1), 250ms);
  EXPECT_EQ(IntensityBarsMotion::durationOf(4), 400ms);
}

TEST(MarkPopTest, AJustSelectedMarkPopsItsCheckIn) {
  struct Case {
    bool selected, popIn, reduced;
    // The look before any frame and after 80 ms. A negative checkAt80ms stands for "on its way"
    // and selects the range checks below in place of an exact value.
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
    // This brings the total to 280 ms, past the 200 ms fill, so each case must have reached its
    // resting look, animated or not.
    ticks.pump(200ms);
    EXPECT_DOUBLE_EQ(mark.checkScale(), c.selected ? 1 : 0);
    EXPECT_DOUBLE_EQ(mark.fill(), c.selected ? 1 : 0);
  }
}

TEST(MarkPopTest, SelectingLaterPopsAndDeselectingFadesOut) {
  ManualTickerProvider ticks;
  MarkPop mark(ticks, false, false);
  mark.setSelected(true);
  // Selecting does not jump: the check is still at 0 until frames arrive, and it is full after 160
  // ms.
  EXPECT_DOUBLE_EQ(mark.checkScale(), 0);
  ticks.pump(0ms);
  ticks.pump(160ms);
  EXPECT_DOUBLE_EQ(mark.checkScale(), 1);
  mark.setSelected(false);
  ticks.pump(0ms);
  // Half of the 200 ms fade, so some fill must remain. The next 100 ms take both the fill and the
  // check to exactly 0.
  ticks.pump(100ms);
  EXPECT_GT(mark.fill(), 0);
  ticks.pump(100ms);
  EXPECT_DOUBLE_EQ(mark.fill(), 0);
  EXPECT_DOUBLE_EQ(mark.checkScale(), 0);
}

// bandX gives the centre of the band, so half the band's width is added or subtracted to reach an
// edge. At 0 the right edge lies left of the card, and at 1 the left edge lies beyond it.
TEST(CardShineTest, EachSweepEntersAndLeavesTheCard) {
  const double w = 380;
  const double band = CardShine::kBandFraction * w;
  // Off the card at both ends of the cycle (the band leans, so the far end needs more room).
  EXPECT_LT(CardShine::bandX(0, w) + band / 2, 0);
  EXPECT_GT(CardShine::bandX(1, w) - band / 2, w);
  EXPECT_LT(CardShine::bandX(0.3, w), CardShine::bandX(0.6, w));
  EXPECT_EQ(CardShine::kCycle, 1800ms);
}

// Every point the band lights lies in a strip the frame repaints, and the strips stay well short
// of the whole card.
TEST(CardShineTest, RepaintedStripsCoverTheBandAndLittleElse) {
  const double w = 380, h = 520;
  bool sawEmpty = false;
  for (double t = 0; t <= 1.0; t += 0.05) {
    const auto strips = CardShine::coveredStrips(t, w, h);
    long area = 0;
    for (const auto& r : strips) {
      // One pixel of slack on either side leaves room for strips rounded outwards to whole pixels.
      EXPECT_GE(r.x, -1);
      EXPECT_LE(r.x + r.width, w + 1);
      // Overlapping strips are counted twice, so the sum can only overstate the repainted area and
      // the limit below stays strict.
      area += static_cast<long>(r.width) * r.height;
    }
    sawEmpty |= strips.empty();
    EXPECT_LT(area, 0.6 * w * h) << "t = " << t;
    // Samples the card on a grid, every 7 pixels down and every 3 across, starting at pixel
    // centres. A lit point outside all strips would keep stale shine on screen, because the frame
    // does not repaint it.
    for (double y = 0.5; y < h; y += 7)
      for (double x = 0.5; x < w; x += 3) {
        if (CardShine::alphaAt(t, w, x, y) <= 0) continue;
        bool covered = false;
        for (const auto& r : strips) covered |= r.contains(x, y);
        // ASSERT ends the test at the first uncovered point, where EXPECT could report thousands
        // of them.
        ASSERT_TRUE(covered) << "t = " << t << " at " << x << "," << y;
      }
  }
  EXPECT_TRUE(sawEmpty) << "part of each cycle is off the card and repaints nothing";
}

// Linear easing makes the numbers easy to follow. After 150 ms the nodes are at 150/300 = 0.5 and
// the link at 150/350, about 0.43. Nodes finish at 300 ms and the link 50 ms later.
TEST(StepProgressMotionTest, MovingOnEasesNodesAndLinksOnTheirOwnDurations) {
  ManualTickerProvider ticks;
  StepProgressMotion m(ticks, 6, 1, 300ms, 350ms, curves::linear);
  EXPECT_EQ(m.done(0), 1);
  EXPECT_EQ(m.active(1), 1);
  EXPECT_EQ(m.reached(1), 1);
  EXPECT_EQ(m.reached(2), 0);
  int changes = 0;
  m.signalChanged().connect([&] { ++changes; });
  // Moving from 1 to 2 changes three things at once: node 1 turns done and stops being active,
  // node 2 becomes active, and the link leading to node 2 fills.
  m.setCurrent(2);
  ticks.pump(0ms);
  ticks.pump(150ms);
  EXPECT_NEAR(m.done(1), 0.5, 0.01);
  EXPECT_NEAR(m.active(1), 0.5, 0.01);
  EXPECT_NEAR(m.active(2), 0.5, 0.01);
  EXPECT_NEAR(m.reached(2), 150.0 / 350, 0.01);
  ticks.pump(150ms);
  EXPECT_EQ(m.done(1), 1);
  EXPECT_EQ(m.active(1), 0);
  EXPECT_EQ(m.active(2), 1);
  EXPECT_LT(m.reached(2), 1) << "links take longer than nodes";
  ticks.pump(50ms);
  EXPECT_EQ(m.reached(2), 1);
  EXPECT_GT(changes, 2);
  // Going back two steps undoes them together.
  m.setCurrent(0);
  ticks.pump(0ms);
  // 400 ms exceeds both durations, so nodes and links have settled even though the move skips a
  // node.
  ticks.pump(400ms);
  EXPECT_EQ(m.done(0), 0);
  EXPECT_EQ(m.done(1), 0);
  EXPECT_EQ(m.active(0), 1);
  EXPECT_EQ(m.reached(1), 0);
  EXPECT_EQ(m.reached(0), 1) << "nothing stands before the first node";
}

TEST(StepProgressMotionTest, ReducedMotionJumps) {
  ManualTickerProvider ticks;
  ticks.setMotionContext({true});
  // A current step of -1 means that no node has been reached, and a value equal to the node count
  // means that all are done and none is active. Both ends are accepted on purpose-built jumps like
  // this one.
  StepProgressMotion m(ticks, 4, -1, 300ms, 300ms, curves::easeOutCubic);
  m.setCurrent(4);  // all done
  ticks.pump(0ms);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(m.done(i), 1);
    EXPECT_EQ(m.active(i), 0);
  }
}

// Dots count from 0, and their durations grow from 250 ms for the first to 450 ms for the sixth.
// All start together, so the ripple comes only from the different lengths.
TEST(StrengthDotsMotionTest, FillingRipplesFromTheLeft) {
  ManualTickerProvider ticks;
  StrengthDotsMotion dots(ticks, 0);
  EXPECT_EQ(StrengthDotsMotion::durationOf(0), 250ms);
  EXPECT_EQ(StrengthDotsMotion::durationOf(5), 450ms);
  dots.setCount(6);
  ticks.pump(0ms);
  ticks.pump(200ms);
  // At 200 ms no dot has finished yet, which is why each one can be strictly dimmer than its left
  // neighbour.
  for (int k = 1; k < 6; ++k) EXPECT_LT(dots.lit(k), dots.lit(k - 1)) << k;
  ticks.pump(50ms);
  EXPECT_EQ(dots.lit(0), 1);
  EXPECT_LT(dots.lit(5), 1);
  ticks.pump(200ms);
  EXPECT_EQ(dots.lit(5), 1);
  dots.setCount(2);
  ticks.pump(0ms);
  ticks.pump(500ms);
  // A count of 2 lights indices 0 and 1, so index 2 is the first dark one.
  EXPECT_EQ(dots.lit(1), 1);
  EXPECT_EQ(dots.lit(2), 0);
}

TEST(AthleteCardMotionTest, HighlightMovesToTheNextLineIn250ms) {
  ManualTickerProvider ticks;
  AthleteCardMotion m(ticks, false, 2);
  EXPECT_EQ(m.highlight(2), 1) << "the first line shown is highlighted at once";
  EXPECT_EQ(m.highlight(3), 0);
  m.setStep(3);
  ticks.pump(0ms);
  ticks.pump(125ms);
  // 125 of 250 ms is progress 0.5. The old line loses exactly what the new one gains, so the two
  // highlights add up to 1 throughout the move.
  EXPECT_NEAR(m.highlight(2), 1 - curves::easeInOut(0.5), 0.02);
  EXPECT_NEAR(m.highlight(3), curves::easeInOut(0.5), 0.02);
  ticks.pump(125ms);
  EXPECT_EQ(m.highlight(2), 0);
  EXPECT_EQ(m.highlight(3), 1);
  // The saving screen's card drops its highlight.
  m.setStep(std::nullopt);
  ticks.pump(0ms);
  ticks.pump(250ms);
  for (int i = 0; i < AthleteCardMotion::kLines; ++i) EXPECT_EQ(m.highlight(i), 0) << i;
  // Indices outside the card's lines answer 0, so a caller may ask without checking the range
  // first.
  EXPECT_EQ(m.highlight(-1), 0);
  EXPECT_EQ(m.highlight(6), 0);
}

TEST(AthleteCardMotionTest, FrameTurnsGoldOver500msAndBack) {
  ManualTickerProvider ticks;
  AthleteCardMotion m(ticks, false, 0);
  int changes = 0;
  m.signalChanged().connect([&] { ++changes; });
  m.setReady(true);
  ticks.pump(0ms);
  ticks.pump(250ms);
  EXPECT_NEAR(m.gold(), curves::easeInOut(0.5), 0.02);
  ticks.pump(250ms);
  EXPECT_EQ(m.gold(), 1);
  EXPECT_GT(changes, 1);
  // Same readiness again (another answer on a ready card): nothing runs.
  m.setReady(true);
  // Checked before any pump: an unchanged value must not even start a ticker, or every answer on a
  // finished card would cause needless frames.
  EXPECT_EQ(ticks.activeTickers(), 0);
  // Clearing an answer takes the gold away again.
  m.setReady(false);
  ticks.pump(0ms);
  ticks.pump(100ms);
  // 100 of the 500 ms have gone, so the gold is fading and does not vanish at once.
  EXPECT_GT(m.gold(), 0);
  ticks.pump(400ms);
  EXPECT_EQ(m.gold(), 0);
}

TEST(AthleteCardMotionTest, ReducedMotionJumps) {
  ManualTickerProvider ticks;
  ticks.setMotionContext({true});
  AthleteCardMotion m(ticks, false, 1);
  m.setReady(true);
  m.setStep(4);
  // Both changes are made before this single frame of 0 ms, which must be enough to bring gold and
  // highlight to their final values.
  ticks.pump(0ms);
  EXPECT_EQ(m.gold(), 1);
  EXPECT_EQ(m.highlight(1), 0);
  EXPECT_EQ(m.highlight(4), 1);
}

TEST(CardScaleInTest, StartsSmallOvershootsAndEndsAtFullSize) {
  EXPECT_DOUBLE_EQ(CardScaleIn::scaleAt(0), 0.92);
  EXPECT_DOUBLE_EQ(CardScaleIn::scaleAt(1), 1.0);
  double peak = 0;
  // Samples the curve in steps of 0.01 to find its highest point. Both ends are fixed at 0.92 and
  // 1, so a peak above 1 proves that the card briefly grows past its final size.
  for (double t = 0; t <= 1; t += 0.01) peak = std::max(peak, CardScaleIn::scaleAt(t));
  EXPECT_GT(peak, 1.0) << "an overshooting ease-out";
  EXPECT_EQ(CardScaleIn::kDuration, 600ms);
}

}  // namespace
}  // namespace pexaro
