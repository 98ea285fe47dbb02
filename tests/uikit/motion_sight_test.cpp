// An endless motion runs only while it can be seen: scrolled out of view, on a page not in
// front, in a minimised, unmapped or covered window it asks for no frames and keeps no timer;
// back in sight it runs on. Real windows on a display of the suite's own (nothing else covers
// them or takes their keys).
#include <gtest/gtest.h>

#include <gtkmm.h>

#include <chrono>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/widgets/lazy_list.h"
#include "support/gtk_helpers.h"
#include "support/idle_loop.h"
#include "support/main_loop.h"
#include "x_window_ops.h"

namespace pexaro {
namespace {

using std::chrono::milliseconds;

// Counts the main loop's wakeups (each poll that returns): a timer left running shows here even
// when it delivers nothing.
class Wakeups {
 public:
  Wakeups() {
    previous_ = g_main_context_get_poll_func(nullptr);
    g_main_context_set_poll_func(nullptr, &Wakeups::poll);
  }
  ~Wakeups() { g_main_context_set_poll_func(nullptr, previous_); }
  static int count() { return polls_; }

 private:
  static gint poll(GPollFD* fds, guint n, gint timeout) {
    ++polls_;
    return previous_(fds, n, timeout);
  }
  static inline GPollFunc previous_ = nullptr;
  static inline int polls_ = 0;
};

// A loop of its own on a widget, counting its steps and the window's frames.
struct Loop {
  WidgetTickerProvider ticks;
  AnimationController controller;
  int steps = 0;
  explicit Loop(Gtk::Widget& widget) : ticks(widget), controller(ticks, milliseconds(600)) {
    controller.signalValue().connect([this] { ++steps; });
  }
  bool runsOn() {
    const int from = steps;
    return test::runUntil([&] { return steps >= from + 3; });
  }
};

class MotionSightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::gtkAvailable())
      GTEST_SKIP() << "no X display: run under tests/support/own_display.sh";
    MotionPreferences::setAppReduced(false);
  }
  // A quiet spell first (a frame asked for before the rest may still come), then none at all:
  // no step, and the loop barely wakes (a 16 ms timer would wake it thirty times).
  void expectAtRest(Loop& loop, const char* why) {
    bool quiet = false;
    for (int i = 0; i < 50 && !quiet; ++i) {
      const int s = loop.steps;
      test::runFor(milliseconds(100));
      quiet = loop.steps == s;
    }
    EXPECT_TRUE(quiet) << why << ": it still steps";
    const int steps = loop.steps, woke = Wakeups::count();
    test::idleFor(milliseconds(500));
    EXPECT_EQ(loop.steps, steps) << why;
    EXPECT_LE(Wakeups::count() - woke, 4) << why << ": something still wakes the loop";
    EXPECT_TRUE(loop.controller.isAnimating()) << why << ": it waits, it is not stopped";
  }
  Wakeups wakeups_;
};

// A window on the screen at a known place, shown and drawn.
struct ShownWindow {
  Gtk::Window window;
  explicit ShownWindow(Gtk::Widget& content, int width = 320, int height = 240) {
    window.set_default_size(width, height);
    window.move(0, 0);
    window.add(content);
    window.show_all();
    EXPECT_TRUE(test::runUntilPainted(window, [] { return true; }));
  }
  ~ShownWindow() { window.remove(); }
  GdkWindow* gdk() { return gtk_widget_get_window(GTK_WIDGET(window.gobj())); }
};

TEST_F(MotionSightTest, ALoopScrolledOutOfViewRestsAndRunsWhenScrolledBack) {
  Gtk::ScrolledWindow scroller;
  scroller.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // GTK's own fading scroll indicators wake the loop after each scroll: not what is measured.
  scroller.set_overlay_scrolling(false);
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL);
  Gtk::Label top("no topo"), dot("•");
  top.set_size_request(-1, 900);
  column.pack_start(top, Gtk::PACK_SHRINK);
  column.pack_start(dot, Gtk::PACK_SHRINK);
  scroller.add(column);
  ShownWindow shown(scroller);
  Loop loop(dot);
  loop.controller.repeat();
  expectAtRest(loop, "below the fold");

  auto adjustment = scroller.get_vadjustment();
  adjustment->set_value(adjustment->get_upper() - adjustment->get_page_size());
  EXPECT_TRUE(loop.runsOn()) << "scrolled into view, it runs";
  adjustment->set_value(0);
  expectAtRest(loop, "scrolled out again");
  loop.controller.stop();
}

TEST_F(MotionSightTest, ALoopOnAPageNotInFrontRests) {
  Gtk::Stack pages;
  Gtk::Label first("Hoje"), second("•");
  pages.add(first, "hoje");
  pages.add(second, "liga");
  ShownWindow shown(pages);
  pages.set_visible_child("liga");
  Loop loop(second);
  loop.controller.repeat();
  EXPECT_TRUE(loop.runsOn());
  pages.set_visible_child("hoje");
  expectAtRest(loop, "its page behind another");
  pages.set_visible_child("liga");
  EXPECT_TRUE(loop.runsOn()) << "its page in front again";
  loop.controller.stop();
}

// Minimised, the frame clock is frozen: a loop started then must not keep a fallback timer.
TEST_F(MotionSightTest, ALoopInAMinimisedWindowKeepsNoTimerAndRunsWhenRestored) {
  Gtk::Label dot("•");
  ShownWindow shown(dot);
  for (bool startedHidden : {false, true}) {
    SCOPED_TRACE(startedHidden ? "started while minimised" : "minimised while running");
    Loop loop(dot);
    if (!startedHidden) {
      loop.controller.repeat();
      EXPECT_TRUE(loop.runsOn());
    }
    test::minimiseAsAWindowManager(shown.gdk());
    ASSERT_TRUE(test::runUntil([&] { return !motionSeen(dot); })) << "GTK hears of it";
    if (startedHidden) loop.controller.repeat();
    expectAtRest(loop, "minimised");
    test::restoreAsAWindowManager(shown.gdk());
    EXPECT_TRUE(loop.runsOn()) << "restored, it runs";
    loop.controller.stop();
  }
}

// A run with an end still ends where no frame comes (a toast leaving a minimised window), at
// a step a second.
TEST_F(MotionSightTest, ARunWithAnEndStillEndsInAMinimisedWindow) {
  Gtk::Label label("aviso");
  ShownWindow shown(label);
  test::minimiseAsAWindowManager(shown.gdk());
  ASSERT_TRUE(test::runUntil([&] { return !motionSeen(label); }));
  WidgetTickerProvider ticks(label);
  AnimationController fade(ticks, milliseconds(2500));
  bool done = false;
  fade.forward([&] { done = true; });
  // Nobody sees its steps: it takes one a second, not sixty.
  const int woke = Wakeups::count();
  test::idleFor(milliseconds(1500));
  EXPECT_LE(Wakeups::count() - woke, 6) << "a hidden run steps at the display's rate";
  EXPECT_TRUE(test::runUntil([&] { return done; }));
  test::restoreAsAWindowManager(shown.gdk());
}

TEST_F(MotionSightTest, ALoopInACoveredWindowRestsUntilUncovered) {
  Gtk::Label dot("•");
  ShownWindow shown(dot);
  Loop loop(dot);
  loop.controller.repeat();
  EXPECT_TRUE(loop.runsOn());
  Gtk::Window cover(Gtk::WINDOW_POPUP);
  cover.set_default_size(400, 300);
  cover.move(0, 0);
  cover.show_all();
  ASSERT_TRUE(test::runUntil([&] { return !motionSeen(dot); })) << "the window hears it is covered";
  expectAtRest(loop, "covered by another window");
  cover.hide();
  EXPECT_TRUE(loop.runsOn()) << "uncovered, it runs";
  loop.controller.stop();
}

// A loop that needs a frame only now and then wakes at its pace, and at its slower pace while
// its window does not have the keys.
TEST_F(MotionSightTest, APacedLoopWakesOnlyAtItsPace) {
  Gtk::Label dot("•");
  ShownWindow shown(dot);
  WidgetTickerProvider ticks(dot);
  auto ticker = ticks.createTicker();
  ticker->setEndless(true);
  ticker->setPace(milliseconds(250), milliseconds(1000));
  int frames = 0;
  ticker->start([&](milliseconds) { ++frames; });
  ASSERT_TRUE(test::runUntil([&] { return frames >= 2; }));
  auto countOver = [&](milliseconds span) {
    const int from = frames, woke = Wakeups::count();
    test::idleFor(span);
    return std::pair{frames - from, Wakeups::count() - woke};
  };
  const bool focused = gtk_window_is_active(shown.window.gobj());
  auto [seenFrames, seenWakeups] = countOver(milliseconds(1500));
  const int most = focused ? 7 : 2;
  EXPECT_LE(seenFrames, most) << "every frame delivered";
  EXPECT_GE(seenFrames, 1);
  EXPECT_LE(seenWakeups, 4 * most) << "it wakes between its frames";
  ticker->stop();
}

// A loop waiting below the fold holds nothing it waits on: a list left with such a pulse in a
// row (a page closed while its pulse was out of view) goes whole. A list's rows sit in a canvas
// of its own, which only the list's destructor frees: a scroller held by the wait never went,
// and its rows, the pulse and the wait with it.
TEST_F(MotionSightTest, AListLeftWithAPulseBelowTheFoldIsFreed) {
  struct Pulse : Gtk::Label {
    Loop loop{*this};
    Pulse() : Gtk::Label("•") { loop.controller.repeat(); }
  };
  Pulse* pulse = nullptr;
  auto* list = Gtk::make_managed<LazyList>(
      LazyListModel{[] { return 2; }, nullptr, [](Gtk::Widget&, int) {}}, 40);
  list->setMarginViewports(4);
  list->setKinds([](int index) { return index; },
                 [&](int kind) -> Gtk::Widget* {
                   if (kind == 1) return pulse = Gtk::make_managed<Pulse>();
                   // The list sizes its rows' widths: the height is the content's.
                   auto* row = Gtk::make_managed<Gtk::Box>();
                   auto* top = Gtk::make_managed<Gtk::Label>("no topo");
                   top->set_size_request(-1, 600);
                   row->pack_start(*top);
                   return row;
                 });
  Gtk::Box holder;
  holder.pack_start(*list, Gtk::PACK_EXPAND_WIDGET);
  ShownWindow shown(holder);
  ASSERT_TRUE(test::runUntil([&] { return pulse != nullptr; })) << "the pulse's row is built";
  ASSERT_TRUE(test::runUntil([&] { return !motionSeen(*pulse); })) << "laid out below the fold";
  // Out of sight, the loop stops stepping and waits to be seen.
  bool quiet = false;
  for (int i = 0; i < 50 && !quiet; ++i) {
    const int s = pulse->loop.steps;
    test::runFor(milliseconds(100));
    quiet = pulse->loop.steps == s;
  }
  ASSERT_TRUE(quiet) << "below the fold it still steps";

  // Freed, not only destroyed: what goes at the last release.
  bool listFreed = false, pulseFreed = false;
  auto onFree = [](GtkWidget* w, bool& flag) {
    g_object_set_data_full(
        G_OBJECT(w), "test-freed", &flag, +[](gpointer f) { *static_cast<bool*>(f) = true; });
  };
  onFree(GTK_WIDGET(list->gobj()), listFreed);
  onFree(GTK_WIDGET(pulse->gobj()), pulseFreed);
  gtk_widget_destroy(GTK_WIDGET(list->gobj()));
  EXPECT_TRUE(test::runUntil([&] { return listFreed && pulseFreed; }))
      << "the list " << (listFreed ? "went" : "stayed") << ", the pulse "
      << (pulseFreed ? "went" : "stayed");
}

}  // namespace
}  // namespace pexaro
