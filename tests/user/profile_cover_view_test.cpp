// The animated cover under Xvfb: when its intro plays and when it does not.

#include <gtest/gtest.h>
#include <gtkmm/offscreenwindow.h>

#include "core/motion/frame_ticker.h"
#include "features/user/profile/cover/profile_cover_view.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

class ProfileCoverViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  }
  void TearDown() override { MotionPreferences::setAppReduced(false); }
};

TEST_F(ProfileCoverViewTest, UnderReducedMotionTheCoverIsAtRestFromItsFirstFrame) {
  MotionPreferences::setAppReduced(true);
  Gtk::OffscreenWindow window;
  ProfileCoverView view("orbitas", Color(0xFF8B45A3), 156, 0.5);
  view.set_size_request(600, -1);
  window.add(view);
  window.show_all();
  test::processGtkEvents();
  EXPECT_EQ(view.progress(), 1);
  EXPECT_FALSE(view.introRunning());
  view.update("tempo", Color(0xFF8B45A3), 0.5);
  ASSERT_TRUE(test::runUntilSettled(window));
  EXPECT_EQ(view.coverKey(), "tempo");
  EXPECT_EQ(view.progress(), 1);
  EXPECT_FALSE(view.introRunning());
  EXPECT_EQ(view.get_allocated_height(), 156);
  window.remove();
}

TEST_F(ProfileCoverViewTest, TheIntroPlaysOnceAndAgainOnlyForANewCover) {
  MotionPreferences::setAppReduced(false);
  Gtk::OffscreenWindow window;
  ProfileCoverView view("constelacao", Color(0xFF8B45A3), 220, 0.1);
  view.set_size_request(1280, -1);
  window.add(view);
  window.show_all();
  // Shown: the intro starts from its first frame.
  EXPECT_TRUE(view.introRunning());
  EXPECT_LT(view.progress(), 1);
  ASSERT_TRUE(test::runUntil([&] { return view.progress() == 1; }));
  EXPECT_FALSE(view.introRunning());
  // A new accent or anchor repaints at rest; the same key given again changes nothing.
  view.update("constelacao", Color(0xFF1E88E5), 0.3);
  test::processGtkEvents();
  EXPECT_FALSE(view.introRunning());
  EXPECT_EQ(view.progress(), 1);
  view.update("circuito", Color(0xFF1E88E5), 0.3);
  EXPECT_TRUE(view.introRunning());
  EXPECT_LT(view.progress(), 1);
  // An accent change while it plays does not restart it.
  ASSERT_TRUE(test::runUntil([&] { return view.progress() > 0.3; }));
  const double reached = view.progress();
  view.update("circuito", Color(0xFF8B45A3), 0.3);
  test::processGtkEvents();
  EXPECT_GE(view.progress(), reached);
  ASSERT_TRUE(test::runUntil([&] { return view.progress() == 1; }));
  // Moved to another parent: given a new cover while detached, it plays once shown again;
  // shown again with the same cover, it stays at rest.
  window.remove();
  Gtk::OffscreenWindow other;
  view.update("lua", Color(0xFF8B45A3), 0.3);
  other.add(view);
  other.show_all();
  EXPECT_TRUE(view.introRunning());
  ASSERT_TRUE(test::runUntil([&] { return view.progress() == 1; }));
  other.remove();
  view.update("lua", Color(0xFF8B45A3), 0.3);
  window.add(view);
  window.show_all();
  EXPECT_FALSE(view.introRunning());
  EXPECT_EQ(view.progress(), 1);
  window.remove();
}

}  // namespace
}  // namespace pexaro
