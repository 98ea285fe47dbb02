// The profile's looks ease over their own times instead of switching: a tappable card's and the
// next step's hover, the next step's press, and a mission tile rebuilt after its claim, which
// takes over what the tile showed before. With reduced motion each look is at its end at once.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <chrono>
#include <functional>
#include <string>

#include "core/motion/frame_ticker.h"
#include "core/motion/ticker.h"
#include "core/utils/study_day.h"
#include "core/widgets/charts/chart_view.h"
#include "features/user/profile/models/profile_next_step.h"
#include "features/user/profile/models/weekly_missions.h"
#include "features/user/profile/models/xp_comparison.h"
#include "features/user/profile/widgets/profile_boards.h"
#include "features/user/profile/widgets/shared/profile_kit.h"
#include "support/fake_clock.h"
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

// The own XP chart grows in: its bars over 700 ms, the seven-day average over 900, each on its
// own curve, read from the chart's clock at fixed times.
TEST(ProfileMotion, TheXpChartsAverageLineGrowsOver900msAndItsBarsOver700) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  test::FakeClock clock{test::FakeClock::kDefaultEpochMs};
  std::vector<XpDayPoint> points;
  for (int back = 0; back < 15; ++back) {
    auto f = StudyDay::today().addUs(-static_cast<int64_t>(back) * 86'400'000'000LL).fields();
    points.push_back({DateTime::local(f.year, f.month, f.day), 20 + 5 * (back % 4)});
  }
  const auto data = XpComparisonData::solo(points);
  ASSERT_TRUE(data.showChart());

  auto build = [&] {
    Gtk::Widget* chart = profileXpChart(data, "", true, Color(0xFF8B45A3));
    auto* view = dynamic_cast<charts::BarChartView*>(test::findWidget(
        *chart, [](Gtk::Widget& w) { return dynamic_cast<charts::BarChartView*>(&w); }));
    return std::pair{chart, view};
  };
  auto [chart, view] = build();
  charts::BarChartView* bars = view;
  ASSERT_TRUE(view);
  ManualTickerProvider ticks;
  view->useTicker(ticks);
  EXPECT_FALSE(view->animating()) << "built but not seen yet: the entrance waits";
  auto stage = std::make_unique<Stage>(*chart);
  ASSERT_TRUE(test::runUntil([bars] { return bars->animating(); }))
      << "the chart grows in when first seen instead of showing at once";
  // Heights as a share of their final ones, summed over the bars and over the line's points.
  const double W = 400, H = 165;
  auto barHeight = [&] {
    double sum = 0;
    for (const auto& r : bars->rodsAt(W, H)) sum += r.bar.h;
    return sum;
  };
  auto lineRise = [&] {
    const auto lines = bars->linesAt(W, H);
    double sum = 0;
    for (const auto& p : lines.at(0)) sum += H - p.y;
    return sum;
  };
  EXPECT_NEAR(barHeight(), 0, 1e-6) << "the bars start from nothing";
  const double lineStart = lineRise();
  ticks.pump(milliseconds(350));
  const double barsMid = barHeight(), lineMid = lineRise();
  ticks.pump(milliseconds(350));  // 700 ms
  const double barsAt700 = barHeight(), lineAt700 = lineRise();
  EXPECT_TRUE(view->animating()) << "the line still grows after the bars";
  ticks.pump(milliseconds(200));  // 900 ms
  const double barsEnd = barHeight(), lineEnd = lineRise();
  EXPECT_FALSE(view->animating());
  EXPECT_GT(barsEnd, 0);
  EXPECT_GT(barsMid, 0);
  EXPECT_LT(barsMid, barsEnd);
  EXPECT_DOUBLE_EQ(barsAt700, barsEnd) << "the bars are at their heights at 700 ms";
  EXPECT_GT(lineMid, lineStart);
  EXPECT_LT(lineAt700, lineEnd - 1) << "the line is not there yet at 700 ms";
  EXPECT_GT(lineAt700 - lineStart, lineMid - lineStart) << "but still rising";
  // Halfway through its own time the line has risen less than the bars have through theirs.
  EXPECT_LT((lineMid - lineStart) / (lineEnd - lineStart), barsMid / barsEnd);
  stage.reset();  // the window takes the chart with it

  // Reduced motion: everything at its end at once, when seen.
  ReducedMotion reduced(true);
  auto [still, stillView] = build();
  charts::BarChartView* calmBars = stillView;
  ManualTickerProvider calm;
  calm.setMotionContext(MotionContext{true});
  stillView->useTicker(calm);
  Stage calmStage(*still);
  auto calmHeight = [&] {
    double sum = 0;
    for (const auto& r : calmBars->rodsAt(W, H)) sum += r.bar.h;
    return sum;
  };
  ASSERT_TRUE(test::runUntil([&] { return calmHeight() > 0; }));
  EXPECT_FALSE(stillView->animating());
  EXPECT_DOUBLE_EQ(calmHeight(), barsEnd);
}

// A profile's XP chart below the fold does not grow in while the page is built: its bars and
// average (or, on another student's profile, its two areas) wait where they start, whatever
// frames the page paints, and rise once the student scrolls the chart into view.
TEST(ProfileMotion, TheXpChartGrowsInWhenScrolledIntoViewNotWhileBuiltBelowTheFold) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  test::FakeClock clock{test::FakeClock::kDefaultEpochMs};
  std::vector<XpDayPoint> mine;
  Json reply = Json::object();
  reply["mine"] = Json::array();
  reply["theirs"] = Json::array();
  for (int back = 0; back < 15; ++back) {
    auto f = StudyDay::today().addUs(-static_cast<int64_t>(back) * 86'400'000'000LL).fields();
    mine.push_back({DateTime::local(f.year, f.month, f.day), 20 + 5 * (back % 4)});
    const std::string day = fmt::format("{:04}-{:02}-{:02}", f.year, f.month, f.day);
    reply["mine"].push_back({{"day", day}, {"xp", 20 + 5 * (back % 4)}});
    reply["theirs"].push_back({{"day", day}, {"xp", 35 - 5 * (back % 3)}});
  }
  const double W = 400, H = 165;
  // How high what the chart draws stands now: rods, the average's points and the areas' points.
  auto riseOf = [&](Gtk::Widget& root) {
    double sum = 0;
    test::findWidget(root, [&](Gtk::Widget& w) {
      if (auto* bars = dynamic_cast<charts::BarChartView*>(&w)) {
        for (const auto& r : bars->rodsAt(W, H)) sum += r.bar.h;
        for (const auto& line : bars->linesAt(W, H))
          for (const auto& p : line) sum += H - p.y;
      }
      if (auto* line = dynamic_cast<charts::LineChartView*>(&w))
        for (const auto& p : line->pointsAt(W, H)) sum += H - p.y;
      return false;
    });
    return sum;
  };
  auto animating = [](Gtk::Widget& root) {
    return test::findWidget(root, [](Gtk::Widget& w) {
             auto* c = dynamic_cast<charts::ChartCanvas*>(&w);
             return c && c->animating();
           }) != nullptr;
  };
  struct Case {
    const char* form;
    XpComparisonData data;
    std::string other;
  };
  const std::vector<Case> cases{{"own profile", XpComparisonData::solo(mine), ""},
                                {"another's profile", XpComparisonData::fromJson(reply), "bruno"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    ASSERT_TRUE(c.data.showChart());
    Gtk::OffscreenWindow window;
    window.set_default_size(700, 400);
    Gtk::ScrolledWindow scroller;
    scroller.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller.set_overlay_scrolling(false);
    auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    auto* above = Gtk::make_managed<Gtk::Label>("Atividade");
    above->set_size_request(-1, 1200);
    page->pack_start(*above, Gtk::PACK_SHRINK);
    scroller.add(*page);
    window.add(scroller);
    window.show_all();
    ASSERT_TRUE(test::runUntilLaidOut(window));
    // The section arrives after the page is on screen, as the profile's data does.
    Gtk::Widget* chart = profileXpChart(c.data, c.other, true, Color(0xFF8B45A3));
    page->pack_start(*chart, Gtk::PACK_SHRINK);
    chart->show_all();
    ASSERT_TRUE(test::runUntilSettled(window));
    const double waiting = riseOf(*chart);
    test::runUntilSettled(window);
    EXPECT_FALSE(animating(*chart)) << "below the fold it does not grow";
    EXPECT_DOUBLE_EQ(riseOf(*chart), waiting) << "it waits where it starts";

    auto adjustment = scroller.get_vadjustment();
    adjustment->set_value(adjustment->get_upper() - adjustment->get_page_size());
    ASSERT_TRUE(test::runUntil([&] { return animating(*chart); }))
        << "scrolled into view, it grows in";
    ASSERT_TRUE(test::runUntil([&] { return !animating(*chart); }));
    EXPECT_GT(riseOf(*chart), waiting + 10) << "it rose from where it waited";
    window.remove();
  }
}

}  // namespace
}  // namespace pexaro
