// The timer's side views under Xvfb: the running pill read from the beacon, the narrow strip's
// taps, the rails drawn (test-output/timer/focus-rails.png) and the narrow layout's mode fade.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "core/motion/frame_ticker.h"
#include "core/theme/app_fonts.h"
#include "core/time/clock.h"
#include "core/widgets/card_surface.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/snapshot_fade.h"
#include "features/screens/timer/controllers/timer_controller.h"
#include "features/screens/timer/services/timer_storage_service.h"
#include "features/screens/timer/widgets/focus_rail.h"
#include "features/screens/timer/widgets/timer_controls.h"
#include "features/screens/timer/widgets/timer_face.h"
#include "features/screens/timer/widgets/timer_ring_paint.h"
#include "features/screens/timer/widgets/timer_running_pill.h"
#include "pexaro_tree_paths.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"
#include "timer_test_support.h"

namespace pexaro {
namespace {

class TimerWidgets : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
    TimerBeacon::instance().resetForTesting();
  }
  void TearDown() override { TimerBeacon::instance().resetForTesting(); }
};

std::string pillText(Gtk::Widget& pill) {
  auto* t = test::findWidgetByName(pill, "timer-pill-text");
  return t ? test::widgetText(*t) : std::string();
}

TEST_F(TimerWidgets, RunningPillFollowsTheBeaconAndFreezesWhilePaused) {
  Gtk::OffscreenWindow window;
  int taps = 0;
  auto* pill = Gtk::make_managed<TimerRunningPill>([&taps] { ++taps; });
  window.add(*pill);
  window.show_all();
  test::processGtkEvents();
  EXPECT_EQ(pill->get_child(), nullptr) << "no run: no capsule";
  EXPECT_FALSE(pill->get_visible()) << "no run: it takes no space";

  const int64_t now = Clock::instance().nowMs();
  TimerRunningInfo info;
  info.label = "Estudo";
  info.startedAt = DateTime::fromEpochMs(now - 65'000);
  TimerBeacon::instance().publish(info);
  test::processGtkEvents();
  EXPECT_EQ(pillText(*pill).rfind("Estudo · 01:0", 0), 0u) << pillText(*pill);

  info.label = "Foco";
  info.isPaused = true;
  info.startedAt = DateTime::fromEpochMs(now - 3'600'000);
  info.pausedElapsedMs = 754'000;
  TimerBeacon::instance().publish(info);
  test::processGtkEvents();
  EXPECT_EQ(pillText(*pill), "Foco · 12:34");
  pill->refresh();
  EXPECT_EQ(pillText(*pill), "Foco · 12:34") << "a paused run does not advance";

  auto* capsule = test::findWidgetByName(*pill, "timer-pill-capsule");
  ASSERT_NE(capsule, nullptr);
  // The window grows to the pill once it has a run to show.
  ASSERT_TRUE(test::runUntil([&] { return test::pointerClickCentre(*capsule); }));
  test::processGtkEvents();
  EXPECT_EQ(taps, 1);

  TimerBeacon::instance().clear();
  test::processGtkEvents();
  EXPECT_EQ(pill->get_child(), nullptr);
  EXPECT_FALSE(pill->get_visible());
  window.remove();
}

FocusCockpit demoCockpit() {
  FocusCockpit c;
  c.today.sessions = 3;
  c.today.focusSeconds = 2 * 3600 + 600;
  c.today.xpCreditedSeconds = c.today.focusSeconds;
  c.today.breakSeconds = 900;
  auto at = [](int h, int m) {
    auto f = DateTime::now().toLocal().fields();
    return DateTime::local(f.year, f.month, f.day, h, m);
  };
  c.today.items = {{"a", at(8, 0), 3000, "estudo"},
                   {"b", at(9, 0), 300, "pausa"},
                   {"c", at(14, 30), 3000, "treino"},
                   {"d", at(19, 40), 2400, "estudo"}};
  c.week.goalMinutes = 600;
  c.week.focusSeconds = 5 * 3600;
  c.race.participants = 12;
  c.race.position = 4;
  c.race.seconds = 5 * 3600;
  FocusRival ahead;
  ahead.position = 3;
  ahead.username = "caio";
  ahead.seconds = 5 * 3600 + 900;
  c.race.ahead = ahead;
  for (int i = 1; i <= 3; ++i) {
    FocusRival r;
    r.position = i;
    r.name = i == 1 ? "Beatriz Lima" : i == 2 ? "Rafael Souza" : "Caio Mendes";
    r.seconds = (9 - i) * 3600;
    c.race.podium.push_back(r);
  }
  FocusLastWeek last;
  last.seconds = 6 * 3600;
  last.position = 5;
  last.participants = 11;
  c.lastWeek = last;
  return c;
}

TEST_F(TimerWidgets, RailsAndStripShowTheCockpit) {
  const FocusCockpit c = demoCockpit();
  Gtk::OffscreenWindow window;
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 18);
  column.set_border_width(16);
  column.override_background_color(Gdk::RGBA("#242424"));
  auto* today = Gtk::make_managed<FocusTodayRail>(c.today, 1200);
  auto* race = Gtk::make_managed<FocusRaceRail>(c.race, c.lastWeek, 1200);
  int goalTaps = 0;
  auto* strip = Gtk::make_managed<FocusMobileStrip>(
      c, 1200, [&goalTaps] { ++goalTaps; }, nullptr);
  column.pack_start(*today, false, false);
  column.pack_start(*race, false, false);
  column.pack_start(*strip, false, false);
  window.add(column);
  window.set_size_request(360, -1);
  window.show_all();
  test::processGtkEvents();

  EXPECT_NE(test::findWidgetByText(*today, "4 sessões"), nullptr);
  EXPECT_NE(test::findWidgetByText(*today, "focando"), nullptr);
  EXPECT_NE(test::findWidgetContainingText(*race, "Ao salvar esta sessão, você passa @caio."),
            nullptr)
      << "1 200 running seconds pass the rival 900 s ahead";
  EXPECT_EQ(test::findWidgetByText(*race, "Você"), nullptr) << "not on the podium: no Você row";
  EXPECT_NE(test::findWidgetContainingText(*race, "Semana passada: 5º de 11"), nullptr);
  EXPECT_NE(test::findWidgetByText(*strip, "4º na semana"), nullptr);
  EXPECT_NE(test::findWidgetByText(*strip, "passa ao salvar"), nullptr);

  auto* goalHalf = dynamic_cast<CardSurface*>(test::findWidgetByName(*strip, "focus-strip-goal"));
  auto* raceHalf = dynamic_cast<CardSurface*>(test::findWidgetByName(*strip, "focus-strip-race"));
  ASSERT_TRUE(goalHalf && raceHalf);
  ASSERT_TRUE(test::pointerClickCentre(*goalHalf));
  test::processGtkEvents();
  EXPECT_EQ(goalTaps, 1);
  EXPECT_FALSE(raceHalf->tappable()) << "the ranking sheet is not offered yet";

  const auto out = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "timer";
  std::filesystem::create_directories(out);
  window.remove();
  EXPECT_TRUE(test::renderToPng(column, out / "focus-rails.png", 360, 620));
}

// A running second changes the figures in place: the same labels take the new texts. A row that
// comes or goes (the run ends: no "focando", no running note) builds the rail again.
TEST_F(TimerWidgets, RailsTakeNewSecondsInPlaceAndRebuildWhenARowComesOrGoes) {
  const FocusCockpit c = demoCockpit();
  Gtk::OffscreenWindow window;
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 18);
  auto* today = Gtk::make_managed<FocusTodayRail>(c.today, 1200);
  auto* race = Gtk::make_managed<FocusRaceRail>(c.race, c.lastWeek, 1200);
  auto* strip = Gtk::make_managed<FocusMobileStrip>(c, 1200, nullptr, nullptr);
  column.pack_start(*today, false, false);
  column.pack_start(*race, false, false);
  column.pack_start(*strip, false, false);
  window.add(column);
  window.set_size_request(360, -1);
  window.show_all();
  test::processGtkEvents();
  Gtk::Widget* total = test::findWidgetByName(*today, "focus-today-total");
  Gtk::Widget* headline = test::findWidgetByName(*race, "focus-race-headline");
  Gtk::Widget* goalHalf = test::findWidgetByName(*strip, "focus-strip-goal");
  ASSERT_TRUE(total && headline && goalHalf);
  const std::string before = test::widgetText(*total);

  // Five minutes more, still short of the three hours that bring the half-XP notice.
  today->update(c.today, 1200 + 300);
  race->update(c.race, c.lastWeek, 1200 + 300);
  strip->update(c, 1200 + 300);
  test::processGtkEvents();
  ASSERT_EQ(test::findWidgetByName(*today, "focus-today-total"), total);
  EXPECT_NE(test::widgetText(*total), before) << "five minutes more show";
  EXPECT_EQ(test::findWidgetByName(*race, "focus-race-headline"), headline);
  EXPECT_EQ(test::findWidgetByName(*strip, "focus-strip-goal"), goalHalf);
  EXPECT_NE(test::findWidgetByText(*today, "focando"), nullptr);

  today->update(c.today, 0);
  race->update(c.race, c.lastWeek, 0);
  // The rebuilt row is mapped and placed at the window's next layout.
  ASSERT_TRUE(test::runUntilSettled(window));
  EXPECT_EQ(test::findWidgetByText(*today, "focando"), nullptr);
  EXPECT_EQ(test::findWidgetContainingText(*race, "A sessão em andamento entra no ranking"),
            nullptr);
  Gtk::Widget* again = test::findWidgetByName(*today, "focus-today-total");
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->get_mapped());
  window.remove();
}

class TimerFaceTest : public timer_test::TimerTest {
 protected:
  void SetUp() override {
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
    TimerTest::SetUp();
  }
  void TearDown() override {
    MotionPreferences::setAppReduced(false);
    if (test::gtkAvailable()) {
      TimerStyleService::instance().update(TimerStyleConfig{});
      TimerTest::TearDown();
    }
  }
  static void useStyle(TimerFaceStyle face) {
    TimerStyleConfig style;
    style.faceStyle = face;
    TimerStyleService::instance().update(style);
  }
};

// The time, its label and the dots stay inside the dial's margin (0.12 of the side within the
// ring, 0.04 on the minimal face) at every dial size the layouts choose and for the longest
// times: a long time on a small dial is scaled down as a whole, a short one on a large dial keeps
// the dial's proportions.
TEST_F(TimerFaceTest, TheCentreIsScaledDownToStayInsideTheMargin) {
  struct Style {
    TimerFaceStyle face;
    TimerMode mode;
    double margin;
  };
  const Style styles[] = {{TimerFaceStyle::ring, TimerMode::stopwatch, 0.12},
                          {TimerFaceStyle::ring, TimerMode::pomodoro, 0.12},
                          {TimerFaceStyle::minimal, TimerMode::stopwatch, 0.04}};
  // Elapsed time of the stopwatch (or the Pomodoro's count) and the text it shows.
  struct Time {
    int64_t elapsedMs;
    const char* shown;
  };
  const Time stopwatch[] = {{0, "00:00"},
                            {25 * 60'000, "25:00"},
                            {102 * 60'000 + 22'000, "102:22"},
                            {119 * 60'000 + 59'000, "119:59"}};
  for (const Style& style : styles) {
    for (double size : {180.0, 240.0, 300.0, 460.0}) {
      SCOPED_TRACE(std::string(style.face == TimerFaceStyle::ring ? "ring " : "minimal ") +
                   (style.mode == TimerMode::pomodoro ? "pomodoro " : "") + std::to_string(size));
      useStyle(style.face);
      TimerController controller;
      test::runTask(controller.ready());
      controller.setMode(style.mode);
      Gtk::OffscreenWindow window;
      auto* face = Gtk::make_managed<TimerFace>(controller, size, true, [] {});
      window.add(*face);
      window.show_all();
      std::vector<Time> times(std::begin(stopwatch), std::end(stopwatch));
      if (style.mode == TimerMode::pomodoro) times.resize(1);
      for (const Time& t : times) {
        SCOPED_TRACE(t.shown);
        if (style.mode == TimerMode::stopwatch && t.elapsedMs > 0) {
          if (controller.state() == TimerState::idle) controller.start();
          jump(t.elapsedMs - controller.milliseconds());
          controller.onTick();
          ASSERT_EQ(controller.formattedTime(), t.shown);
        }
        face->refresh();
        ASSERT_TRUE(test::runUntilSettled(window));
        // The dial's square sits centred in the dial, with room for the glows around it.
        Gtk::Widget& dial = face->dial();
        const double ox = (dial.get_allocated_width() - size) / 2,
                     oy = (dial.get_allocated_height() - size) / 2;
        const double m = style.margin * size;
        int x = 0, y = 0;
        Gtk::Label& time = face->timeLabel();
        ASSERT_TRUE(time.translate_coordinates(dial, 0, 0, x, y));
        int textW = 0, textH = 0;
        time.get_layout()->get_pixel_size(textW, textH);
        const double left = x + (time.get_allocated_width() - textW) / 2.0;
        EXPECT_GE(left, ox + m - 1) << "the time reaches into the left margin";
        EXPECT_LE(left + textW, ox + size - m + 1) << "the time reaches into the right margin";
        EXPECT_GE(y, oy + m - 1) << "the time reaches into the top margin";
        // The column's foot: the last of time, label and dots shown.
        Gtk::Widget* foot = time.get_parent();
        int fx = 0, fy = 0;
        ASSERT_TRUE(foot->translate_coordinates(dial, 0, 0, fx, fy));
        int bottom = y + time.get_allocated_height();
        for (Gtk::Widget* child : dynamic_cast<Gtk::Container*>(foot)->get_children())
          if (child->get_visible()) {
            int cx = 0, cy = 0;
            child->translate_coordinates(dial, 0, 0, cx, cy);
            bottom = std::max(bottom, cy + child->get_allocated_height());
          }
        EXPECT_LE(bottom, oy + size - m + 1) << "the column reaches into the bottom margin";
        if (face->centreScale() == 1) {
          // Unscaled, the time is at the dial's own proportion.
          const double nominal =
              size * (style.face == TimerFaceStyle::minimal ? 0.30 : 0.21) * PANGO_SCALE;
          PangoAttrIterator* it =
              pango_attr_list_get_iterator(gtk_label_get_attributes(time.gobj()));
          auto* font = reinterpret_cast<PangoAttrFontDesc*>(
              pango_attr_iterator_get(it, PANGO_ATTR_FONT_DESC));
          ASSERT_TRUE(font);
          EXPECT_NEAR(pango_font_description_get_size(font->desc), nominal, PANGO_SCALE);
          pango_attr_iterator_destroy(it);
        }
        // Within the ring the time keeps its 0.21 of the side; the minimal face's 0.30 would
        // run past the dial's sides with a long time.
        if (style.face == TimerFaceStyle::ring)
          EXPECT_EQ(face->centreScale(), 1);
        else if (std::string(t.shown) == "102:22")
          EXPECT_LT(face->centreScale(), 1);
      }
      controller.discard();  // the next controller would take this run back
    }
  }
}

// The minimal face dims to 0.55 over 200 ms when paused and comes back to full over as long on
// resuming, evenly; the ring style never dims; with reduced motion it changes at once.
TEST_F(TimerFaceTest, TheMinimalFaceDimsWhilePausedOver200ms) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced" : "animated");
    MotionPreferences::setAppReduced(reduced);
    useStyle(TimerFaceStyle::minimal);
    TimerController controller;
    test::runTask(controller.ready());
    controller.setMode(TimerMode::stopwatch);
    Gtk::OffscreenWindow window;
    auto* face = Gtk::make_managed<TimerFace>(controller, 240, true, [] {});
    window.add(*face);
    window.show_all();
    ASSERT_TRUE(test::runUntilLaidOut(window));
    controller.start();
    face->refresh();
    EXPECT_EQ(face->minimalOpacity(), 1);
    EXPECT_FALSE(face->ring()->get_visible());

    controller.pause();
    face->refresh();
    if (reduced) {
      EXPECT_DOUBLE_EQ(face->minimalOpacity(), 0.55);
    } else {
      EXPECT_GT(face->minimalOpacity(), 0.9) << "it starts from full, it does not jump";
      ASSERT_TRUE(test::runUntil([&] { return face->minimalOpacity() < 0.99; }));
      EXPECT_GT(face->minimalOpacity(), 0.55) << "on its way";
    }
    ASSERT_TRUE(test::runUntil([&] { return face->minimalOpacity() == 0.55; }));
    EXPECT_NEAR(face->dial().get_opacity(), 0.55, 0.01);

    controller.resume();
    face->refresh();
    if (!reduced) EXPECT_LT(face->minimalOpacity(), 0.6) << "it brightens from the dim look";
    ASSERT_TRUE(test::runUntil([&] { return face->minimalOpacity() == 1; }));
    EXPECT_NEAR(face->dial().get_opacity(), 1, 0.01);

    // The ring style shows the pause on the ring, not by dimming the dial.
    controller.pause();
    useStyle(TimerFaceStyle::ring);
    EXPECT_EQ(face->minimalOpacity(), 1);
    EXPECT_NEAR(face->dial().get_opacity(), 1, 0.01);
    controller.discard();  // the next controller would take this run back
  }
}

// The context chip is keyed by its text: a new text cross-fades from the old row over 250 ms, a
// refresh with the same text (a new second, a new colour) fades nothing; the gap above it is 14
// times the window's responsive scale (0.95 under 375, 1.1 from 600, 1.2 from 1024).
TEST_F(TimerFaceTest, TheContextChipCrossFadesANewTextAndSitsBelowAScaledGap) {
  TimerController controller;
  test::runTask(controller.ready());
  controller.setMode(TimerMode::stopwatch);
  Gtk::OffscreenWindow window;
  window.set_default_size(600, 500);
  auto* face = Gtk::make_managed<TimerFace>(controller, 240, true, [] {});
  window.add(*face);
  window.show_all();
  ASSERT_TRUE(test::runUntilLaidOut(window));
  EXPECT_EQ(face->contextText(), "Tempo livre");
  EXPECT_FALSE(face->chipSwitch().fading()) << "the first text shows at once";
  EXPECT_EQ(face->chipSwitch().duration(), std::chrono::milliseconds(250));

  controller.start(25);
  face->refresh();
  EXPECT_EQ(face->contextText(), "Meta de 25 minutos");
  EXPECT_TRUE(face->chipSwitch().fading()) << "a new text fades in over the old";
  ASSERT_TRUE(test::runUntil([&] { return !face->chipSwitch().fading(); }));
  auto* named = test::findWidgetByName(*face, "timer-context");
  ASSERT_TRUE(named);
  EXPECT_EQ(test::widgetText(*named), "Meta de 25 minutos");
  EXPECT_TRUE(named->get_mapped());

  jump(1000);
  controller.onTick();
  face->refresh();
  EXPECT_FALSE(face->chipSwitch().fading()) << "the same text: nothing to fade";

  controller.pause();
  face->refresh();
  EXPECT_EQ(face->contextText(), "Toque em retomar para continuar");
  EXPECT_TRUE(face->chipSwitch().fading());
  ASSERT_TRUE(test::runUntil([&] { return !face->chipSwitch().fading(); }));

  controller.discard();

  struct Gap {
    int windowWidth, gap;
  };
  for (const Gap& g : {Gap{360, 13}, Gap{500, 14}, Gap{600, 15}, Gap{1280, 17}}) {
    SCOPED_TRACE(g.windowWidth);
    Gtk::OffscreenWindow sized;
    sized.set_default_size(g.windowWidth, 500);
    auto* other = Gtk::make_managed<TimerFace>(controller, 240, true, [] {});
    sized.add(*other);
    sized.show_all();
    ASSERT_TRUE(test::runUntil([&] { return sized.get_allocated_width() == g.windowWidth; }));
    other->refresh();
    EXPECT_EQ(other->chipSwitch().get_margin_top(), g.gap);
  }
}

// A running ring repaints only the box around its moving end; painted over the last frame, that
// box must give the pixels of a whole repaint at the new value.
class TimerModeFade : public timer_test::TimerTest {
 protected:
  void SetUp() override {
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
    TimerTest::SetUp();
  }
  void TearDown() override {
    MotionPreferences::setAppReduced(false);
    if (test::gtkAvailable()) TimerTest::TearDown();
  }
};

// The narrow layout's content is updated in place on a new mode and cross-fades from a picture
// of the old one over 300 ms: the tab that was pressed keeps the keyboard focus and the face
// below is the same widget, showing the new mode at once under the fading picture. Tapping the
// mode already shown does nothing; with reduced motion the new mode shows at once.
TEST_F(TimerModeFade, ANewModeFadesTheOldContentOutAndKeepsTheFocus) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced" : "animated");
    MotionPreferences::setAppReduced(reduced);
    TimerController controller;
    test::runTask(controller.ready());
    controller.setMode(TimerMode::stopwatch);  // the last mode used comes back otherwise
    ASSERT_EQ(controller.mode(), TimerMode::stopwatch);
    Gtk::OffscreenWindow window;
    Gtk::Box page(Gtk::ORIENTATION_VERTICAL);
    auto* selector = Gtk::make_managed<TimerModeSelector>(controller);
    auto* fade = Gtk::make_managed<SnapshotFade>(std::chrono::milliseconds(300), Color(0xFF1A1A1A));
    auto* face = Gtk::make_managed<TimerFace>(controller, 240, true, [] {});
    selector->onBeforeChange([fade](TimerMode) { fade->fadeFromNow(); });
    fade->add(*face);
    page.pack_start(*selector, false, false);
    page.pack_start(*fade, true, true);
    window.add(page);
    window.set_default_size(600, 480);
    window.show_all();
    ASSERT_TRUE(test::runUntilSettled(window));
    auto* tab = dynamic_cast<Surface*>(test::findWidgetByName(*selector, "mode-pomodoro"));
    ASSERT_TRUE(tab);
    tab->grab_focus();
    ASSERT_TRUE(tab->is_focus());

    tab->tap();
    EXPECT_EQ(controller.mode(), TimerMode::pomodoro);
    EXPECT_EQ(fade->get_child(), face) << "the content is kept, not built again";
    EXPECT_TRUE(tab->is_focus());
    EXPECT_EQ(fade->duration(), std::chrono::milliseconds(300));
    if (reduced) {
      EXPECT_FALSE(fade->fading());
      EXPECT_EQ(fade->coverNow(), 0);
    } else {
      EXPECT_TRUE(fade->fading()) << "the mode must not switch at once";
      EXPECT_GT(fade->coverNow(), 0.8) << "the fade starts at the old picture";
    }
    EXPECT_TRUE(test::runUntil([&] { return !fade->fading(); }));
    EXPECT_EQ(fade->coverNow(), 0);
    EXPECT_TRUE(tab->is_focus());

    tab->tap();
    EXPECT_FALSE(fade->fading()) << "the mode shown already is no change";
    window.remove();
  }
}

// The frame that takes the picture draws only the picture while it hides the child whole (an
// opaque backdrop): the child's own draw waits for the fade's next frame.
TEST_F(TimerModeFade, TheFrameThatTakesThePictureDrawsTheChildOnce) {
  struct Case {
    const char* name;
    std::optional<Color> backdrop;
    int childDrawsInTheFirstFrame;
  };
  for (const Case& c :
       {Case{"opaque backdrop", Color(0xFF1A1A1A), 0}, Case{"no backdrop", std::nullopt, 1}}) {
    SCOPED_TRACE(c.name);
    Gtk::OffscreenWindow window;
    auto* fade = Gtk::make_managed<SnapshotFade>(std::chrono::milliseconds(300), c.backdrop);
    auto* child = Gtk::make_managed<Gtk::DrawingArea>();
    int draws = 0;
    child->signal_draw().connect([&](const Cairo::RefPtr<Cairo::Context>& cr) {
      ++draws;
      cr->set_source_rgb(0.2, 0.6, 0.3);
      cr->paint();
      return true;
    });
    fade->add(*child);
    window.add(*fade);
    window.set_default_size(200, 120);
    window.show_all();
    ASSERT_TRUE(test::runUntilSettled(window));
    // A frame as the frame clock makes it: the layout the fade queued (its cover shown), then
    // the paint.
    auto frame = [&] {
      gtk_container_check_resize(GTK_CONTAINER(window.gobj()));
      auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 200, 120);
      auto cr = Cairo::Context::create(surface);
      gtk_widget_draw(GTK_WIDGET(fade->gobj()), cr->cobj());
    };
    draws = 0;
    fade->fadeFromNow();
    ASSERT_TRUE(fade->fading());
    EXPECT_EQ(draws, 1) << "the picture";
    draws = 0;
    frame();
    EXPECT_EQ(draws, c.childDrawsInTheFirstFrame);
    ASSERT_TRUE(test::runUntil([&] { return fade->coverNow() < 1; }));
    draws = 0;
    frame();
    EXPECT_EQ(draws, 1) << "once the picture thins, the child shows through it";
    ASSERT_TRUE(test::runUntil([&] { return !fade->fading(); }));
    window.remove();
  }
}

TEST(TimerRingPaint, TheMovingEndsBoxRepaintedOverTheLastFrameEqualsAWholeRepaint) {
  constexpr int kPx = 600;
  constexpr double kSize = 520, kAt = 40;
  auto render = [&](cairo_surface_t* target, RingCache& cache, const RingPaint& p,
                    const std::optional<timer_ui::RingBox>& clip) {
    cairo_t* cr = cairo_create(target);
    if (clip) {
      cairo_rectangle(cr, kAt + clip->x, kAt + clip->y, clip->width + 2, clip->height + 2);
      cairo_clip(cr);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_translate(cr, kAt, kAt);
    paintRing(cr, p, cache);
    cairo_destroy(cr);
    cairo_surface_flush(target);
  };
  struct Step {
    double from, to, urgency;
    bool glow;
  };
  // Leaving 12 o'clock (the head dot appears), mid-run, the last step to a full turn, one frame
  // late (several steps at once), and an urgent run with the track glow off.
  const Step steps[] = {{0.0, 0.004, 0, true}, {0.004, 0.0062, 0, true}, {0.41, 0.4102, 0, true},
                        {0.41, 0.43, 0, true}, {0.998, 1.0, 0, true},    {0.7, 0.7015, 0.8, false}};
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.from) + " to " + std::to_string(s.to));
    const auto box = timer_ui::ringMoveDamage(kSize, s.from, s.to);
    ASSERT_TRUE(box.has_value());
    EXPECT_LT(box->width * box->height, kSize * kSize / 20) << "a small part of the dial";
    RingPaint p;
    p.size = kSize;
    p.trackGlow = s.glow;
    p.urgency = s.urgency;
    p.colour = Color(0xFF8B45A3);
    RingCache cache;
    cairo_surface_t* partial = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kPx, kPx);
    cairo_surface_t* whole = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kPx, kPx);
    p.value = s.from;
    render(partial, cache, p, std::nullopt);
    p.value = s.to;
    render(partial, cache, p, box);
    render(whole, cache, p, std::nullopt);
    const int stride = cairo_image_surface_get_stride(whole);
    const unsigned char* a = cairo_image_surface_get_data(partial);
    const unsigned char* b = cairo_image_surface_get_data(whole);
    // Cairo's rasteriser settles a scanline's antialiasing from all edges on it, so a clipped
    // paint may round a few pixels of those rows one or two levels apart; nothing more.
    int differing = 0, worst = 0;
    for (int i = 0; i < kPx * stride; ++i) {
      const int d = std::abs(int(a[i]) - int(b[i]));
      worst = std::max(worst, d);
      if (d) ++differing;
    }
    EXPECT_LE(worst, 2);
    EXPECT_LE(differing, 24);
    cairo_surface_destroy(partial);
    cairo_surface_destroy(whole);
  }
  // A step back or a long jump paints the whole ring.
  EXPECT_FALSE(timer_ui::ringMoveDamage(kSize, 0.5, 0.49).has_value());
  EXPECT_FALSE(timer_ui::ringMoveDamage(kSize, 0.1, 0.2).has_value());
}

}  // namespace
}  // namespace pexaro
