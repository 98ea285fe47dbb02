// The profile's looks ease over their own times instead of switching: a tappable card's and the
// next step's hover, the next step's press, and a mission tile rebuilt after its claim, which
// takes over what the tile showed before. With reduced motion each look is at its end at once.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <chrono>
#include <functional>
#include <string>

#include "core/motion/frame_ticker.h"
#include "features/user/profile/models/profile_next_step.h"
#include "features/user/profile/models/weekly_missions.h"
#include "features/user/profile/widgets/profile_boards.h"
#include "features/user/profile/widgets/shared/profile_kit.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using std::chrono::milliseconds;

struct ReducedMotion {
  explicit ReducedMotion(bool on) { MotionPreferences::setAppReduced(on); }
  ~ReducedMotion() { MotionPreferences::setAppReduced(false); }
};

// The pointer crossing into `w` or pressing on it, as GDK hands those events to the card.
void sendCrossing(Gtk::Widget& w, GdkEventType type) {
  GdkEvent* e = gdk_event_new(type);
  e->crossing.window = static_cast<GdkWindow*>(g_object_ref(w.get_window()->gobj()));
  e->crossing.detail = GDK_NOTIFY_NONLINEAR;
  e->crossing.mode = GDK_CROSSING_NORMAL;
  gtk_widget_event(w.gobj(), e);
  gdk_event_free(e);
}
void sendPress(Gtk::Widget& w) {
  GdkEvent* e = gdk_event_new(GDK_BUTTON_PRESS);
  e->button.window = static_cast<GdkWindow*>(g_object_ref(w.get_window()->gobj()));
  e->button.button = 1;
  e->button.x = w.get_allocated_width() / 2.0;
  e->button.y = w.get_allocated_height() / 2.0;
  e->button.device = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
  gtk_widget_event(w.gobj(), e);
  gdk_event_free(e);
}

// Off the shared display, so that no real pointer sends crossings of its own.
struct Stage {
  Gtk::OffscreenWindow window;
  explicit Stage(Gtk::Widget& content) {
    window.set_default_size(700, 300);
    window.add(content);
    window.show_all();
    test::runUntil([&] { return content.get_allocated_width() > 1; });
  }
};

ProfileNextStep aStep() {
  ProfileNextStep s;
  s.eyebrow = "MISSÃO QUASE LÁ";
  s.title = "Falta pouco para fechar a missão";
  s.body = "Mais 2 questões e a recompensa é sua.";
  s.actionLabel = "Resgatar";
  s.icon = 0xE180;
  s.color = Color(0xFFECC855);
  return s;
}

TEST(ProfileMotion, HoverAndPressEaseOverTheirTimesAndAreAtOnceWithReducedMotion) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  struct Case {
    const char* what;
    std::function<Gtk::Widget*()> build;
    const char* slot;
    milliseconds duration;
    GdkEventType event;
  };
  const Case cases[] = {
      {"tappable card",
       [] {
         return profileTappableCard(
             *Gtk::make_managed<Gtk::Label>("Física"), [] {}, Color(0xFF26C6DA));
       },
       "hover", milliseconds(160), GDK_ENTER_NOTIFY},
      {"next step, hover",
       [] {
         return nextStepCard(
             aStep(), true, [] {}, false, true);
       },
       "hover", milliseconds(180), GDK_ENTER_NOTIFY},
      {"next step, press",
       [] {
         return nextStepCard(
             aStep(), true, [] {}, false, true);
       },
       "press", milliseconds(110), GDK_BUTTON_PRESS},
  };
  for (const Case& c : cases) {
    for (bool reduced : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (reduced ? ", reduced" : ""));
      ReducedMotion motion(reduced);
      Gtk::Widget* card = c.build();
      Stage stage(*card);
      LookMotion* look = LookMotion::find(*card, c.slot);
      ASSERT_TRUE(look);
      EXPECT_EQ(look->duration(), c.duration);
      ASSERT_EQ(look->value(), 0);
      if (c.event == GDK_BUTTON_PRESS)
        sendPress(*card);
      else
        sendCrossing(*card, c.event);
      EXPECT_EQ(look->target(), 1);
      if (reduced) {
        EXPECT_EQ(look->value(), 1) << "no frame should be needed";
        continue;
      }
      EXPECT_LT(look->value(), 1) << "the look must not switch at once";
      EXPECT_TRUE(look->animating());
      EXPECT_TRUE(test::runUntil([&] { return look->value() == 1 && !look->animating(); }));
      if (c.event == GDK_ENTER_NOTIFY) {
        // Leaving eases back the same way.
        sendCrossing(*card, GDK_LEAVE_NOTIFY);
        EXPECT_GT(look->value(), 0);
        EXPECT_TRUE(test::runUntil([&] { return look->value() == 0; }));
      }
    }
  }
}

WeeklyMissionsData oneMission(bool completed, bool claimed) {
  WeeklyMissionsData d;
  WeeklyMission m;
  m.code = "focus_5h";
  m.title = "Cinco horas de foco";
  m.description = "Some 5 horas no cronômetro esta semana.";
  m.triggerType = "focus_minutes";
  m.targetValue = 300;
  m.progress = completed ? 300 : 120;
  m.xpReward = 150;
  m.isCompleted = completed;
  m.isClaimed = claimed;
  d.missions.push_back(m);
  return d;
}

// The board is built again on every change of the page: the tile of a mission that was just
// claimed dims from the gold look it had, and a tile built again unchanged does not move.
TEST(ProfileMotion, AClaimedMissionTileEasesFromTheLookItHadBefore) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  LookMemory memory;
  auto tileOf = [](Gtk::Widget& board) {
    return test::findWidget(board,
                            [](Gtk::Widget& w) { return w.get_name().find("mission-tile") == 0; });
  };
  auto build = [&](bool completed, bool claimed) {
    return weeklyMissionsBoard(
        oneMission(completed, claimed), std::nullopt, Color(0xFF8B45A3), false, [](std::string) {},
        &memory);
  };

  Gtk::Widget* claimable = build(true, false);
  Gtk::Widget* tile = tileOf(*claimable);
  ASSERT_TRUE(tile);
  LookMotion* gold = LookMotion::find(*tile, "claimable");
  ASSERT_TRUE(gold);
  EXPECT_EQ(gold->duration(), milliseconds(220));
  EXPECT_EQ(gold->value(), 1) << "first shown: at its look at once";
  delete claimable;

  Gtk::Widget* claimed = build(true, true);
  Stage stage(*claimed);
  tile = tileOf(*claimed);
  ASSERT_TRUE(tile);
  LookMotion* dim = LookMotion::find(*tile, "claimed");
  gold = LookMotion::find(*tile, "claimable");
  ASSERT_TRUE(dim && gold);
  EXPECT_EQ(dim->startValue(), 0);
  EXPECT_EQ(gold->startValue(), 1);
  EXPECT_EQ(dim->target(), 1);
  EXPECT_EQ(gold->target(), 0);
  EXPECT_TRUE(test::runUntil([&] { return dim->value() == 1 && gold->value() == 0; }));

  // Built again in the same state: nothing to ease.
  Gtk::Widget* again = build(true, true);
  LookMotion* still = LookMotion::find(*tileOf(*again), "claimed");
  ASSERT_TRUE(still);
  EXPECT_EQ(still->startValue(), 1);
  EXPECT_FALSE(still->animating());
  delete again;
}

}  // namespace
}  // namespace pexaro
