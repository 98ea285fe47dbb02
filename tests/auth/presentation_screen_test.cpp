// The tour's screen and stages under Xvfb with stand-in exits: what each exit writes and where
// it goes, a failed write, the layouts across the breakpoints, and the stages' answers and
// animations (none under reduced motion).

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/motion/frame_ticker.h"
#include "core/utils/app_message.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/page_view.h"
#include "features/user/presentation/presentation_screen.h"
#include "features/user/presentation/presentation_stages.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro::test {
namespace {

using std::chrono::milliseconds;

// Shared between the hooks and the test. It is held by shared_ptr so that a write still pending
// after the screen has gone can record its result.
struct Exits {
  // Read when the write ends, not when it starts. A test can flip it between two attempts to turn
  // a failing store into a working one.
  bool writeOk = true;
  int writes = 0;
  std::vector<std::string> log;  // "write", "seen", "go <location>" in order
};

// Builds the three hooks around one log, so the order of write, guard and navigation can be
// compared as a single list.
PresentationHooks hooksFor(std::shared_ptr<Exits> exits) {
  PresentationHooks h;
  h.markSeen = [exits]() -> Task<bool> {
    // Longer than any wait of the steps before it looks.
    co_await delay(milliseconds(400));
    // Counted for failed writes as well, since the result is only returned afterwards. A test can
    // thus wait for an attempt whatever its outcome.
    ++exits->writes;
    exits->log.push_back("write");
    co_return exits->writeOk;
  };
  h.seen = [exits] { exits->log.push_back("seen"); };
  h.go = [exits](const std::string& at) { exits->log.push_back("go " + at); };
  return h;
}

// Puts the screen in an overlay host inside a real window, as the toasts need the host. The
// constructor returns only once the screen is usable, so tests can send keys and clicks straight
// away.
struct Stage {
  Gtk::Window window;
  OverlayHost* host = Gtk::make_managed<OverlayHost>();
  PresentationScreen* screen;
  explicit Stage(PresentationHooks hooks, int w = 1280, int h = 820)
      : screen(Gtk::make_managed<PresentationScreen>(std::move(hooks))) {
    host->setContent(*screen);
    window.add(*host);
    window.set_default_size(w, h);
    window.show_all();
    // The page view does not have to exist right after construction, so the main loop runs until
    // it does and the screen is mapped.
    EXPECT_TRUE(runUntil([&] { return screen->pageView() && screen->get_mapped(); }));
  }
  // Messages are dismissed and the loop runs briefly before the window is emptied, so that their
  // removal is handled while the host is still in place.
  ~Stage() {
    AppMessage::dismissAll();
    runFor(milliseconds(20));
    window.remove();
  }
  // GTK applies a resize later, from the main loop. Waiting for the allocated width and then for
  // the layout to settle keeps the following checks from seeing the old layout.
  void resize(int w, int h) {
    window.resize(w, h);
    EXPECT_TRUE(runUntil([&] { return window.get_allocated_width() == w; }));
    EXPECT_TRUE(runUntilSettled(window));
  }
  // The index alone may change while the pages are still sliding, so the position must also have
  // come to rest on i. The page view is fetched anew on each pass because a layout change can
  // replace it.
  bool onSlide(int i) {
    return runUntil([&] {
      return screen->controller().index() == i && screen->pageView() &&
             std::abs(screen->pageView()->position() - i) < 1e-6;
    });
  }
  void goTo(int i) {
    screen->controller().goToPage(i);
    EXPECT_TRUE(onSlide(i)) << i;
  }
};

TEST(PresentationScreenTest, EveryExitWritesTheFlagThenTellsTheGuardThenGoes) {
  struct Case {
    const char* how;
    int slide;
    std::string to;
  };
  // `how` is either the word "escape" or the visible text of the link or button to click. Only the
  // sign-up button leads to "/auth/signup"; the other exits lead to "/auth".
  for (const Case& c : std::vector<Case>{{"escape", 3, "/auth"},
                                         {"escape", 8, "/auth"},
                                         {"Pular apresentação", 0, "/auth"},
                                         {"Criar conta grátis", 8, "/auth/signup"},
                                         {"Já tenho conta", 8, "/auth"}}) {
    SCOPED_TRACE(std::string(c.how) + " on " + std::to_string(c.slide + 1));
    auto exits = std::make_shared<Exits>();
    Stage stage(hooksFor(exits));
    // The tour opens on slide 0, so that case needs no move.
    if (c.slide) stage.goTo(c.slide);
    if (std::string(c.how) == "escape") {
      EXPECT_TRUE(stage.screen->handleKey(GDK_KEY_Escape, true));
    } else {
      Gtk::Widget* label = findWidgetByText(*stage.host, c.how);
      ASSERT_TRUE(label);
      ASSERT_TRUE(pointerClickCentre(*label));
    }
    // The write alone takes 400 ms, so the whole sequence is awaited before the order is compared.
    ASSERT_TRUE(runUntil([&] { return exits->log.size() == 3; }));
    EXPECT_EQ(exits->log, (std::vector<std::string>{"write", "seen", "go " + c.to}));
  }
}

TEST(PresentationScreenTest, AFailedWriteStaysOnTheSlideAndAnotherExitTriesAgain) {
  auto exits = std::make_shared<Exits>();
  exits->writeOk = false;
  Stage stage(hooksFor(exits));
  stage.goTo(5);
  stage.screen->handleKey(GDK_KEY_Escape, true);
  // The release matters: without it Escape would still count as held, and a later press would be
  // ignored as a repeat.
  stage.screen->handleKey(GDK_KEY_Escape, false);
  // `writes` rises inside the hook, before the screen has received the result. Waiting for
  // finishing() to clear as well makes sure the failure has been handled.
  ASSERT_TRUE(runUntil([&] { return exits->writes == 1 && !stage.screen->finishing(); }));
  // Gives a wrongly started navigation time to reach the log before it is checked.
  runFor(milliseconds(60));
  EXPECT_EQ(exits->log, std::vector<std::string>{"write"}) << "no guard, no navigation";
  EXPECT_EQ(stage.screen->controller().index(), 5);
  EXPECT_EQ(stage.host->toastCount(), 1) << "the student hears it did not work";
  exits->writeOk = true;
  Gtk::Widget* skip = findWidgetByText(*stage.host, "Pular apresentação");
  ASSERT_TRUE(skip);
  // The toast lies over the top bar while it shows: the link is tapped once it has gone.
  ASSERT_TRUE(runUntil([&] { return stage.host->toastCount() == 0; }));
  ASSERT_TRUE(pointerClickCentre(*skip));
  // Four entries are the failed "write" plus the full "write", "seen" and "go" of the second
  // attempt.
  ASSERT_TRUE(runUntil([&] { return exits->log.size() == 4; }));
  EXPECT_EQ(exits->log.back(), "go /auth");
}

TEST(PresentationScreenTest, AScreenGoneDuringTheWriteDoesNotNavigate) {
  auto exits = std::make_shared<Exits>();
  {
    // Uses a bare window rather than Stage, because the test itself must own the screen to destroy
    // it in the middle of a write.
    Gtk::Window window;
    auto screen = std::make_unique<PresentationScreen>(hooksFor(exits));
    window.add(*screen);
    window.set_default_size(1280, 820);
    window.show_all();
    ASSERT_TRUE(runUntil([&] { return screen->pageView() != nullptr; }));
    screen->handleKey(GDK_KEY_Escape, true);
    // The window lets go of its child first, and only then is the screen deleted, while the write
    // started by Escape is still waiting.
    window.remove();
    screen.reset();
    EXPECT_TRUE(exits->log.empty()) << "the write is still on its way";
  }
  // The write goes on without the screen. The hook's copy of the shared pointer keeps `exits`
  // valid until it has finished.
  ASSERT_TRUE(runUntil([&] { return exits->writes == 1; }));
  runFor(milliseconds(60));
  EXPECT_EQ(exits->log, (std::vector<std::string>{"write", "seen"}))
      << "the flag is kept and the guard told, but nothing navigates";
}

TEST(PresentationScreenTest, LayoutsKeepTheSlideAcrossTheBreakpointsAndKeysMoveOneAPress) {
  auto exits = std::make_shared<Exits>();
  Stage stage(hooksFor(exits), 1280, 820);
  ASSERT_TRUE(runUntil([&] { return stage.screen->desktop() && stage.screen->wide(); }));
  // Held: the repeats move nothing.
  stage.screen->handleKey(GDK_KEY_Right, true);
  // If repeats counted, these three presses would end on slide 3 instead of slide 1.
  stage.screen->handleKey(GDK_KEY_Right, true);
  stage.screen->handleKey(GDK_KEY_Right, true);
  EXPECT_TRUE(stage.onSlide(1));
  stage.screen->handleKey(GDK_KEY_Right, false);
  // Returning false tells the caller that the key was not used and may go on to other widgets.
  EXPECT_FALSE(stage.screen->handleKey('a', true)) << "other keys pass";
  stage.goTo(4);
  struct Case {
    int width;
    bool desktop, wide;
  };
  // Each breakpoint is tried on both sides: the wide layout starts at 1080 and the desktop one at
  // 900. The last row grows from 600 back to 1280, so switching is covered in both directions.
  for (const Case& c : std::vector<Case>{{1080, true, true},
                                         {1079, true, false},
                                         {900, true, false},
                                         {899, false, false},
                                         {600, false, false},
                                         {1280, true, true}}) {
    SCOPED_TRACE(c.width);
    stage.resize(c.width, 820);
    ASSERT_TRUE(runUntil(
        [&] { return stage.screen->desktop() == c.desktop && stage.screen->wide() == c.wide; }));
    EXPECT_TRUE(stage.onSlide(4));
    EXPECT_TRUE(findWidgetContainingText(*stage.host, "Simulado em sala"));
    // The counter is checked only in the layout between the two breakpoints. It counts from one,
    // so index 4 reads "5 / 9".
    if (c.desktop && !c.wide) {
      Gtk::Widget* counter = findWidgetByName(*stage.host, "tour-counter");
      ASSERT_TRUE(counter);
      EXPECT_TRUE(counter->get_visible());
      EXPECT_EQ(widgetText(*counter), "5 / 9");
    }
  }
  // The new layout drives the pages: the keys still work.
  stage.resize(899, 820);
  ASSERT_TRUE(runUntil([&] { return !stage.screen->desktop(); }));
  // Left from slide 4 must arrive at 3, which works only if the controller now holds the pager of
  // the narrow layout.
  stage.screen->handleKey(GDK_KEY_Left, true);
  EXPECT_TRUE(stage.onSlide(3));
}

TEST(PresentationStagesTest, QuestionAnswersOnceThroughThePointer) {
  // Runs once with the right alternative first (index 4, E) and once with a wrong one (index 1,
  // B), as the answer must lock in both cases.
  for (int first : {4, 1}) {
    Gtk::Window window;
    auto* q = Gtk::make_managed<QuestionStage>();
    window.add(*q);
    window.set_default_size(420, 640);
    window.show_all();
    ASSERT_TRUE(runUntil([&] { return q->get_mapped() && q->get_allocated_width() > 100; }));
    auto click = [&](int i) {
      // The centre is given in the stage's own drawing coordinates. widgetPoint turns it into
      // widget coordinates, since the drawing may be scaled and offset.
      const auto c = q->alternativeCentre(i);
      const auto [x, y] = q->widgetPoint(c.first, c.second);
      ASSERT_TRUE(pointerClickAt(*q, x, y));
      processGtkEvents();
    };
    click(first);
    const std::string letter = first == 4 ? "E" : "B";
    EXPECT_EQ(q->chosen(), std::optional<std::string>(letter));
    // The second click always lands on a different alternative: A after E, and E after B. Even the
    // right answer cannot replace a wrong one.
    click(first == 4 ? 0 : 4);
    EXPECT_EQ(q->chosen(), std::optional<std::string>(letter)) << "the answer stays";
    window.remove();
  }
}

TEST(PresentationStagesTest, FitScalesDownNeverUp) {
  Gtk::Window window;
  auto* q = Gtk::make_managed<QuestionStage>();
  window.add(*q);
  // The shadow takes 22 on each side, so a window of 344 leaves 300 for the content. The height of
  // 2000 is ample, which leaves the width to decide the scale.
  const int room = 2 * 22;  // the panel's shadow
  window.set_default_size(300 + room, 2000);
  window.show_all();
  ASSERT_TRUE(runUntil([&] { return q->get_allocated_width() == 300 + room; }));
  EXPECT_NEAR(q->fitScale(), 300.0 / 372, 1e-9);
  window.resize(500 + room, 2000);
  ASSERT_TRUE(runUntil([&] { return q->get_allocated_width() == 500 + room; }));
  EXPECT_DOUBLE_EQ(q->fitScale(), 1.0);
  window.remove();
}

TEST(PresentationStagesTest, ActiveStagesAnimateAndJumpUnderReducedMotion) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "motion");
    // This setting is global and is made before the stages are built, so it holds for the whole
    // pass. The last line of the test turns it off again for later tests.
    MotionPreferences::setAppReduced(reduced);
    Gtk::Window window;
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    auto* chat = Gtk::make_managed<AiChatStage>();
    auto* room = Gtk::make_managed<RoomStage>();
    auto* focus = Gtk::make_managed<FocusStage>();
    auto* calendar = Gtk::make_managed<CalendarStage>();
    for (Gtk::Widget* w : std::vector<Gtk::Widget*>{chat, room, focus, calendar})
      box->pack_start(*w);
    window.add(*box);
    window.set_default_size(420, 1800);
    window.show_all();
    ASSERT_TRUE(runUntil([&] { return chat->get_mapped(); }));
    // Mapped but inactive stages must rest in their starting state: no pulse, an empty ring and
    // the event at 0.3 opacity.
    EXPECT_FALSE(room->pulsing()) << "off its slide";
    EXPECT_DOUBLE_EQ(calendar->eventOpacity(), 0.3);
    EXPECT_DOUBLE_EQ(focus->ring(), 0);
    for (StageCanvas* s : std::vector<StageCanvas*>{chat, room, focus, calendar})
      s->setActive(true);
    EXPECT_EQ(room->pulsing(), !reduced) << "the live dot stands still under reduced motion";
    if (reduced) {
      // Everything at its end at once.
      EXPECT_DOUBLE_EQ(chat->progress(), 1);
      EXPECT_DOUBLE_EQ(room->row(0), 0.92);
      EXPECT_DOUBLE_EQ(room->row(2), 0.58);
      EXPECT_DOUBLE_EQ(focus->ring(), 0.73);
      EXPECT_DOUBLE_EQ(focus->bar(5), 1.0);
      EXPECT_DOUBLE_EQ(calendar->eventOpacity(), 1);
    } else {
      EXPECT_TRUE(chat->running());
      EXPECT_LT(chat->progress(), 1);
      // The room's rows fill one after the other: the first is ahead while they rise.
      ASSERT_TRUE(runUntil([&] { return room->row(2) > 0.05; }));
      // The rows end at different values, 0.92 and 0.58, so each is divided by its own end to
      // compare how far along it is.
      EXPECT_GT(room->row(0) / 0.92, room->row(2) / 0.58);
      // The comparison is exact, so an animation must land on its target value and not merely come
      // near it.
      ASSERT_TRUE(runUntil([&] { return room->row(2) == 0.58 && focus->ring() == 0.73; }));
      // Typing the whole chat takes much longer than the other animations, hence the limit of 20
      // seconds.
      ASSERT_TRUE(runUntil([&] { return chat->progress() >= 1; }, milliseconds(20000)));
    }
    // Leaving empties the chat at once; coming back types it again from the start.
    for (StageCanvas* s : std::vector<StageCanvas*>{chat, room, focus, calendar})
      s->setActive(false);
    EXPECT_DOUBLE_EQ(chat->progress(), 0);
    EXPECT_FALSE(room->pulsing());
    chat->setActive(true);
    EXPECT_EQ(chat->running(), !reduced);
    // Unlike the chat, which is checked at once, the row and the ring are given time to run back
    // to zero.
    ASSERT_TRUE(runUntil([&] { return room->row(0) == 0 && focus->ring() == 0; }));
    window.remove();
  }
  MotionPreferences::setAppReduced(false);
}

}  // namespace
}  // namespace pexaro::test
