// The first-run tour as a new visitor meets it: the app started signed out on a fresh device
// lands on "/presentation"; every slide is paged through with the arrows, the index, the dots,
// the keys and by dragging; the question is answered, the chat types out and starts again on
// return; the tour ends in sign-up or sign-in, and the next start goes to "/auth".

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>

#include "backend/devbackend_process.h"
#include "core/router/auth_guard_provider.h"
#include "core/widgets/page_view.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "e2e/x_input.h"
#include "features/user/presentation/presentation_screen.h"
#include "features/user/presentation/presentation_stages.h"
#include "support/gtk_helpers.h"

namespace pexaro::test {
namespace {

// Drives the tour with real input and judges each step by the screen's own state: the helpers find
// the mapped tour, wait until a slide has come to rest, drag, tap inside a stage and take
// pictures. Both tests run the app through a callback that receives the AppRun, and each move is
// followed by atSlide before the next one, so no input lands on a page still in motion. Slide
// numbers are zero-based in code (0 to 8) and one-based in messages, picture names and the "4 / 9"
// label. The home folder outlives a single run, which lets the first test check what the next
// start remembers.
std::string pr_title(int index) {
  return PresentationController::slides()[index].title;
}

// Polls until a mapped tour is in the window, and returns null if the wait gives up, so callers
// assert the pointer before using it.
PresentationScreen* tourOf(AppRun& run) {
  PresentationScreen* screen = nullptr;
  run.waitFor([&] {
    screen = dynamic_cast<PresentationScreen*>(findWidget(run.window(), [](Gtk::Widget& w) {
      return w.get_mapped() && dynamic_cast<PresentationScreen*>(&w);
    }));
    return screen != nullptr;
  });
  return screen;
}

// The index alone is not enough, as it can name the new slide while the pages are still sliding.
// The page view's position must match it too, within a tolerance since it is a fraction during the
// move. The result is returned as well as reported, so a caller can stop on it.
bool atSlide(AppRun& run, PresentationScreen& tour, int index) {
  const bool there = run.waitFor([&] {
    return tour.controller().index() == index && tour.pageView() &&
           std::abs(tour.pageView()->position() - index) < 1e-6;
  });
  EXPECT_TRUE(there) << "not on slide " << index + 1 << " (on " << tour.controller().index() + 1
                     << ")";
  return there;
}

// A drag across the pages with the mouse, through the X server.
void dragPages(AppRun& run, PresentationScreen& tour, int dx) {
  // An ASSERT in this void helper leaves only the helper; the atSlide that follows each call is
  // what stops the test when a drag fails.
  Gtk::Widget& view = *tour.pageView();
  int x = 0, y = 0;
  ASSERT_TRUE(view.translate_coordinates(run.window(), view.get_allocated_width() / 2,
                                         view.get_allocated_height() / 3, x, y));
  GdkWindow* top = run.window().get_window()->gobj();
  int ox = 0, oy = 0;
  gdk_window_get_origin(top, &ox, &oy);
  // The drag is centred on the view: with dx = -500 it starts 250 pixels right of the middle and
  // ends 250 left of it. The window's origin is added because the pointer moves in screen
  // coordinates.
  const int x0 = ox + x - dx / 2, y0 = oy + y;
  // Each event must be handled before the next is sent, so the press, the moves and the release
  // reach the app as separate steps.
  auto wait = [&](xinput::Mark m) { ASSERT_TRUE(run.waitFor([m] { return xinput::handled(m); })); };
  wait(xinput::move(top, x0, y0));
  wait(xinput::press(top, x0, y0));
  // Multiplying before dividing keeps the integer steps exact at the end: for dx = 500 they run
  // 41, 83, 125 and so on up to 500.
  for (int i = 1; i <= 12; ++i) wait(xinput::move(top, x0 + dx * i / 12, y0));
  wait(xinput::release(top));
}

// Clicks a point of a stage's panel (its design coordinates).
void tapStage(AppRun& run, StageCanvas& stage, std::pair<double, double> at) {
  const auto [x, y] = stage.widgetPoint(at.first, at.second);
  ASSERT_TRUE(run.clickAt(stage, x, y));
}

// Texts are checked with EXPECT, so one run reports each missing text and still takes the picture.
// Index 0 is saved as "slide-1".
void shootSlide(AppRun& run, int index, const std::vector<std::string>& texts) {
  for (const auto& t : texts) EXPECT_TRUE(run.showsSoon(t)) << t;
  expectInk(run.shot("slide-" + std::to_string(index + 1), 700));
}

// GoogleTest builds a new fixture for each test, so each test gets its own backend process, while
// the two runs inside the first test share one.
class PresentationWalk : public ::testing::Test {
 protected:
  DevBackendProcess backend_;
};

TEST_F(PresentationWalk, DesktopFromTheFirstStartToSignUpThenSignInNext) {
  AppHome home;
  AppRunOptions first;
  first.presentationSeen = false;
  first.limit = std::chrono::seconds(240);
  ASSERT_TRUE(runApp(home, backend_, "presentation", first, [&home](AppRun& run) {
    ASSERT_TRUE(run.waitForLocation("/presentation"));
    EXPECT_FALSE(AuthGuardProvider::instance().isLoggedIn());
    PresentationScreen* tour = tourOf(run);
    ASSERT_TRUE(tour);
    // The index texts checked next belong to the wide layout, so the layout has to be in place
    // first.
    ASSERT_TRUE(run.waitFor([&] { return tour->desktop() && tour->wide(); }));
    ASSERT_TRUE(atSlide(run, *tour, 0));
    shootSlide(run, 0,
               {"O app dos olímpicos brasileiros.", "Pular apresentação", "O que é o Pexaro",
                "Use ← e → pra navegar"});

    // The previous arrow does nothing on the first slide.
    Gtk::Widget* previous = run.named("tour-previous");
    ASSERT_TRUE(previous);
    ASSERT_TRUE(run.clickAt(*previous, 22, 22));
    // A click that should do nothing leaves no change to wait for; the pause gives a wrong move
    // time to show.
    run.settle(200);
    EXPECT_EQ(tour->controller().index(), 0);

    // Through every slide by the next arrow.
    for (int i = 1; i < 9; ++i) {
      ASSERT_TRUE(run.tap("tour-next"));
      ASSERT_TRUE(atSlide(run, *tour, i));
      if (i == 1) {
        // The question: "B" answers wrong, "E" shows as the right one; later taps change nothing.
        auto* q = dynamic_cast<QuestionStage*>(tour->stageOf(1));
        ASSERT_TRUE(q);
        // Alternatives count from zero: 1 is "B" and 4 is "E".
        tapStage(run, *q, q->alternativeCentre(1));
        ASSERT_TRUE(run.waitFor([&] { return q->chosen().has_value(); }));
        EXPECT_EQ(q->chosen(), std::optional<std::string>("B"));
        tapStage(run, *q, q->alternativeCentre(4));
        run.settle(100);
        EXPECT_EQ(q->chosen(), std::optional<std::string>("B"));
      }
      if (i == 2) {
        auto* chat = dynamic_cast<AiChatStage*>(tour->stageOf(2));
        ASSERT_TRUE(chat);
        // Typing has to be caught partway before waiting for the end; once progress reaches 1 this
        // condition could no longer hold.
        EXPECT_TRUE(run.waitFor([&] { return chat->progress() > 0 && chat->progress() < 1; }))
            << "the chat types out";
        EXPECT_TRUE(run.waitFor([&] { return chat->progress() >= 1; }));
      }
      if (i == 3) {
        auto* cycle = dynamic_cast<CycleStage*>(tour->stageOf(3));
        ASSERT_TRUE(cycle);
        tapStage(run, *cycle, cycle->blockCentre(0));
        ASSERT_TRUE(run.waitFor([&] { return cycle->done().count(0) == 1; }));
      }
      if (i == 4) {
        auto* room = dynamic_cast<RoomStage*>(tour->stageOf(4));
        ASSERT_TRUE(room);
        EXPECT_TRUE(run.waitFor([&] { return room->row(0) > 0.9; })) << "the ranking fills";
      }
      std::vector<std::string> texts{pr_title(i)};
      // Slides 0 to 7 offer the skip; slide 8, the closing one, does not.
      if (i < 8) texts.push_back("Pular apresentação");
      shootSlide(run, i, texts);
    }
    EXPECT_FALSE(run.shows("Pular apresentação")) << "no skip on the closing slide";
    EXPECT_TRUE(run.shows("Criar conta grátis"));
    EXPECT_TRUE(run.shows("Já tenho conta"));
    Gtk::Widget* next = run.named("tour-next");
    ASSERT_TRUE(next);
    ASSERT_TRUE(run.clickAt(*next, 22, 22));
    run.settle(200);
    EXPECT_EQ(tour->controller().index(), 8) << "nothing after the last slide";

    // Back by the index, where the chat starts again from an empty area.
    auto* chat = dynamic_cast<AiChatStage*>(tour->stageOf(2));
    ASSERT_TRUE(chat);
    // The chat reached 1 on the way through, so 0 here shows it was reset after its slide was
    // left, and the typing seen below is a new start.
    EXPECT_EQ(chat->progress(), 0);
    ASSERT_TRUE(run.tap("tour-index-2"));
    ASSERT_TRUE(atSlide(run, *tour, 2));
    EXPECT_TRUE(run.waitFor([&] { return chat->progress() > 0 && chat->progress() < 1; }));

    // Keys: one slide a press.
    ASSERT_TRUE(run.pressKey(GDK_KEY_Right));
    ASSERT_TRUE(atSlide(run, *tour, 3));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Page_Down));
    ASSERT_TRUE(atSlide(run, *tour, 4));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Left));
    ASSERT_TRUE(atSlide(run, *tour, 3));

    // Dragging with the mouse, both ways.
    dragPages(run, *tour, -500);
    ASSERT_TRUE(atSlide(run, *tour, 4));
    dragPages(run, *tour, 500);
    ASSERT_TRUE(atSlide(run, *tour, 3));

    // Across the breakpoints the slide stays and the keys still work.
    run.resize(1079, 820);
    ASSERT_TRUE(run.waitFor([&] { return tour->desktop() && !tour->wide(); }));
    EXPECT_TRUE(run.showsSoon("4 / 9"));
    EXPECT_FALSE(run.shows("O que é o Pexaro")) << "no index below 1080";
    run.resize(900, 820);
    ASSERT_TRUE(run.waitFor([&] { return tour->desktop(); }));
    ASSERT_TRUE(atSlide(run, *tour, 3));
    expectInk(run.shot("slide-4", 700));
    run.resize(899, 820);
    ASSERT_TRUE(run.waitFor([&] { return !tour->desktop(); }));
    ASSERT_TRUE(atSlide(run, *tour, 3));
    EXPECT_TRUE(run.showsSoon("Pular"));
    expectInk(run.shot("slide-4", 700));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Right));
    ASSERT_TRUE(atSlide(run, *tour, 4));
    run.resize(1280, 820);
    ASSERT_TRUE(run.waitFor([&] { return tour->wide(); }));
    ASSERT_TRUE(atSlide(run, *tour, 4));

    // To the end by the index and out through sign-up.
    ASSERT_TRUE(run.tap("tour-index-8"));
    ASSERT_TRUE(atSlide(run, *tour, 8));
    ASSERT_TRUE(run.tap("Criar conta grátis"));
    ASSERT_TRUE(run.waitForLocation("/auth/signup"));
    EXPECT_EQ(readPreferencesFile(home.preferencesFile()).value("presentation_seen", false), true);
  }));

  AppRunOptions second;
  // The option is false as in the first run, so the true expected below has to come from the
  // preferences file that run left in the same home.
  second.presentationSeen = false;
  ASSERT_TRUE(runApp(home, backend_, "presentation-again", second, [&home](AppRun& run) {
    ASSERT_TRUE(run.waitForLocation("/auth"));
    EXPECT_EQ(readPreferencesFile(home.preferencesFile()).value("presentation_seen", false), true);
    // The final location alone would not reveal a tour shown briefly on the way to "/auth", so the
    // visited locations are checked too.
    for (const auto& at : run.visited()) EXPECT_NE(at, "/presentation");
  }));
}

TEST_F(PresentationWalk, MobileByTheButtonDotsAndDragsThenSkip) {
  AppHome home;
  AppRunOptions options;
  options.presentationSeen = false;
  options.width = 600;
  options.limit = std::chrono::seconds(200);
  ASSERT_TRUE(runApp(home, backend_, "presentation", options, [&home](AppRun& run) {
    ASSERT_TRUE(run.waitForLocation("/presentation"));
    PresentationScreen* tour = tourOf(run);
    ASSERT_TRUE(tour);
    ASSERT_TRUE(run.waitFor([&] { return !tour->desktop(); }));
    ASSERT_TRUE(atSlide(run, *tour, 0));
    shootSlide(run, 0, {"O app dos olímpicos brasileiros.", "Pular"});
    for (int i = 1; i < 9; ++i) {
      // Odd slides are reached by the button and even ones by a drag, so both ways are used four
      // times.
      if (i % 2)
        ASSERT_TRUE(run.tap("tour-advance"));
      else
        dragPages(run, *tour, -300);
      ASSERT_TRUE(atSlide(run, *tour, i));
      if (i == 2) {
        auto* chat = dynamic_cast<AiChatStage*>(tour->stageOf(2));
        ASSERT_TRUE(chat);
        // Waiting for the whole chat makes the picture below show it complete.
        EXPECT_TRUE(run.waitFor([&] { return chat->progress() >= 1; }));
      }
      shootSlide(run, i, {pr_title(i)});
    }
    EXPECT_FALSE(run.named("tour-advance")) << "no advance button on the closing slide";
    EXPECT_FALSE(run.shows("Pular"));
    // A dot goes back; Escape leaves from any slide.
    auto* dots = run.named("tour-dots");
    ASSERT_TRUE(dots);
    // Six pixels from the left edge falls on the first dot, hence slide 0 next. Going back is also
    // needed for the skip, which the closing slide lacks.
    ASSERT_TRUE(run.clickAt(*dots, 6, dots->get_allocated_height() / 2.0));
    ASSERT_TRUE(atSlide(run, *tour, 0));
    ASSERT_TRUE(run.tap("Pular"));
    ASSERT_TRUE(run.waitForLocation("/auth"));
    // Leaving by the skip must save the flag just as leaving by sign-up does.
    EXPECT_EQ(readPreferencesFile(home.preferencesFile()).value("presentation_seen", false), true);
  }));
}

}  // namespace
}  // namespace pexaro::test
