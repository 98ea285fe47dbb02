// The backdrop's stopwatch and frame geometry.

#include <gtest/gtest.h>

#include <cmath>

#include "features/user/auth/widgets/backdrop_motion.h"
#include "support/fake_clock.h"

namespace pexaro::test {
namespace {

using std::chrono::milliseconds;

TEST(BackdropMotion, RepaintsEverySixtySixMsAndResumesWhereItStopped) {
  FakeClock clock;
  int frames = 0;
  BackdropMotion motion(milliseconds(14000), [&] { ++frames; });
  EXPECT_FALSE(motion.running());
  motion.start();
  motion.start();  // a second start keeps the one timer
  clock.advance(milliseconds(660));
  EXPECT_EQ(frames, 10);
  EXPECT_NEAR(motion.progress(), 660.0 / 14000, 1e-9);

  motion.stop();
  EXPECT_FALSE(motion.running());
  EXPECT_EQ(clock.pendingTimers(), 0u);
  clock.advance(milliseconds(5000));
  EXPECT_EQ(frames, 10);
  motion.start();
  clock.advance(milliseconds(66));
  EXPECT_NEAR(motion.progress(), 726.0 / 14000, 1e-9);  // no jump back, none forward

  clock.advance(milliseconds(14000 - 726 + 66 * 2 - 66));
  EXPECT_LT(motion.progress(), 0.02);  // wrapped past the cycle
}

TEST(BackdropMotion, FrameGeometryFollowsTheOrbTable) {
  const BackdropFrame f = backdropFrame(0, 1000, 500);
  EXPECT_NEAR(f.from.x, (-0.6 + 1) / 2 * 1000, 1e-9);
  EXPECT_NEAR(f.from.y, (-0.8 + 0.12 + 1) / 2 * 500, 1e-9);
  EXPECT_NEAR(f.orbs[0].centre.x, 1000 * (0.15 + 0.18), 1e-9);
  EXPECT_NEAR(f.orbs[0].centre.y, 500 * 0.2, 1e-9);
  EXPECT_NEAR(f.orbs[0].radius, 500 * 0.55, 1e-9);
  EXPECT_NEAR(f.orbs[2].radius, 500 * 0.35, 1e-9);
  const double a1 = 2 * M_PI / 3;
  EXPECT_NEAR(f.orbs[1].centre.x, 1000 * (0.8 + 0.18 * std::cos(a1)), 1e-9);
  EXPECT_NEAR(f.orbs[1].centre.y, 500 * (0.65 + 0.14 * std::sin(0.8 * a1)), 1e-9);
  // A quarter cycle on, orb 2 has turned 1.3 times as far as orb 0.
  const BackdropFrame q = backdropFrame(0.25, 1000, 500);
  const double t = 0.25 * 2 * M_PI;
  EXPECT_NEAR(q.orbs[2].centre.x, 1000 * (0.5 + 0.18 * std::cos(t * 1.3 + 2 * a1)), 1e-9);
}

}  // namespace
}  // namespace pexaro::test
