// The onboarding wizard on screen: every step at narrow and wide widths, the athlete card, and
// a new account walking all six steps against pexaro-devbackend.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include "core/async/completer.h"
#include "core/motion/frame_ticker.h"
#include "core/prefs/preferences_store.h"
#include "core/router/navigator.h"
#include "core/router/router.h"
#include "core/supabase/supabase_client.h"
#include "core/theme/app_fonts.h"
#include "core/theme/palette.h"
#include "core/utils/app_message.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/kit_dropdown.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/svg_image.h"
#include "features/user/onboarding/controllers/onboarding_controller.h"
#include "features/user/onboarding/models/choice_rules.h"
#include "features/user/onboarding/models/onboarding_motion.h"
#include "features/user/onboarding/steps/choice_steps.h"
#include "features/user/onboarding/steps/identity_step.h"
#include "features/user/onboarding/widgets/athlete_card.h"
#include "features/user/onboarding/widgets/onboarding_kit.h"
#include "features/user/onboarding/widgets/onboarding_screen.h"
#include "features/user/onboarding/widgets/onboarding_shell.h"
#include "features/user/onboarding/widgets/preparing_profile_screen.h"
#include "features/user/settings/screens/profile_update_screen.h"
#include "pexaro_tree_paths.h"
#include "support/fake_clock.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"
#include "user/profile_backend_support.h"

namespace pexaro {
namespace {

using test::findWidget;
using test::findWidgetContainingText;
using test::processGtkEvents;
using test::runFor;
using test::runUntil;

// Building a label needs a display, so tests check gtkAvailable() before they get here. The work
// sits in a static's initialiser, which runs once per process however many tests call this. A
// system font is loaded through Pango before the app's own fonts are registered.
void prepareLook() {
  static bool done = [] {
    Gtk::Label probe("x");
    (void)probe.get_pango_context()->load_font(Pango::FontDescription("Sans 10"));
    registerAppFonts(defaultFontsDir());
    return true;
  }();
  (void)done;
}

// Callers can write straight into the result: create_directories makes the missing levels, does
// nothing when they exist, and throws if it can't make them.
std::filesystem::path shotDir() {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "screenshots" / "onboarding";
  std::filesystem::create_directories(dir);
  return dir;
}

// Draws `widget` as it stands, without running the loop first (which would finish every
// animation): the shot of a change under way, `after` of real time into it.
void shotMidway(Gtk::Widget& widget, const std::filesystem::path& file,
                std::chrono::milliseconds after) {
  // Real time passes here; clock_ is not advanced, so a debounce that runs on the test clock stays
  // open during a midway shot.
  runFor(after);
  GtkAllocation a;
  gtk_widget_get_allocation(widget.gobj(), &a);
  // A layout still queued makes gtk_widget_draw refuse to paint: lay it out where it stands.
  gtk_widget_size_allocate(widget.gobj(), &a);
  // A PNG can't have a zero side, so a widget without an allocation still gives one pixel each
  // way.
  const int w = std::max(1, a.width), h = std::max(1, a.height);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* c = cairo_create(surface);
  gtk_widget_draw(widget.gobj(), c);
  cairo_destroy(c);
  // An EXPECT rather than an ASSERT, so that the surface is still freed when the write fails.
  EXPECT_EQ(cairo_surface_write_to_png(surface, file.c_str()), CAIRO_STATUS_SUCCESS) << file;
  cairo_surface_destroy(surface);
}

// The tappable tile (or button) that holds `tooltip` or a label with `text`.
Surface* tappable(Gtk::Widget& root, const std::string& text) {
  // Tooltips are tried first, by whole text, because a tile may hold several labels while its
  // tooltip names it as one. Both searches skip unmapped widgets, so a page that is built but
  // hidden gives no match.
  auto* w = findWidget(root, [&](Gtk::Widget& c) {
    auto* s = dynamic_cast<Surface*>(&c);
    return s && s->tappable() && s->get_mapped() && s->get_tooltip_text() == text;
  });
  if (!w) {
    auto* label = findWidget(root, [&](Gtk::Widget& c) {
      auto* l = dynamic_cast<Gtk::Label*>(&c);
      return l && l->get_mapped() && l->get_text() == text;
    });
    // Climbs from the label to the nearest surface that takes taps. Starting at the label itself
    // means a missing label simply runs no turn. Only the first label found is tried; if nothing
    // above it is tappable the result is null.
    for (Gtk::Widget* p = label; p && !w; p = p->get_parent())
      if (auto* s = dynamic_cast<Surface*>(p); s && s->tappable()) w = s;
  }
  // Casting a null pointer gives null, so this also covers the case where neither search found
  // anything.
  return dynamic_cast<Surface*>(w);
}

// Calls the surface's tap() directly instead of sending pointer events, then drains the loop so
// that the work it queued has run. The surface may be gone after that, so it isn't touched again.
// False means that nothing tappable carries the text.
bool tap(Gtk::Widget& root, const std::string& text) {
  auto* s = tappable(root, text);
  if (!s) return false;
  s->tap();
  processGtkEvents();
  return true;
}

// Finds a part of a label's text, unlike tappable(), which wants the whole of it: "Ana" is found
// in a longer line. The comparison is on UTF-8 bytes, so accents must be written the same way.
// Labels that aren't mapped don't count.
bool showsText(Gtk::Widget& root, const std::string& text) {
  return findWidget(root, [&](Gtk::Widget& c) {
           auto* l = dynamic_cast<Gtk::Label*>(&c);
           return l && l->get_mapped() && l->get_text().raw().find(text) != std::string::npos;
         }) != nullptr;
}

// A window root in small: the overlay host around the screen, at a given width.
struct Stage {
  // Members are destroyed in reverse order, so the window and the host outlive the frame and the
  // screen they show.
  Gtk::OffscreenWindow window;
  OverlayHost host;
  Gtk::ScrolledWindow frame;
  std::unique_ptr<OnboardingScreen> screen;
  int width, height;
  // A count and not a flag, so a test can tell that home was reached once and not twice.
  int wentHome = 0;

  // The goHome hook of the caller is replaced by the counter; the other hooks pass through. The
  // hook keeps `this`, so a Stage must stay at its address for as long as its screen lives. The
  // look is prepared before the screen is built, so its text is measured with the app's fonts.
  Stage(int w, int h, OnboardingScreenHooks hooks = {}) : width(w), height(h) {
    prepareLook();
    hooks.goHome = [this](Gtk::Widget&) { ++wentHome; };
    screen = std::make_unique<OnboardingScreen>(std::move(hooks));
    // Like a window of that size: the content gets the width, not its natural width.
    frame.set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_NEVER);
    frame.set_size_request(w, h);
    frame.add(*screen);
    host.setContent(frame);
    window.add(host);
    // The settle that follows gives the widgets their first layout, so tests can read places and
    // mapped states as soon as the constructor returns.
    window.show_all();
    settle();
  }
  // The order matters: the notice is dismissed and painted away while the host still stands, the
  // screen is taken out of the frame, and only then is it deleted. The last drain runs idle work
  // that the deletion left queued.
  ~Stage() {
    // The toast queue is the app's; a closed window must not keep its notice showing.
    AppMessage::dismissAll();
    settle();
    // ScrolledWindow puts a child that can't scroll by itself into a viewport, so the screen's
    // parent may be that viewport and a plain remove() would not be enough.
    frame.remove_with_viewport();
    screen.reset();
    processGtkEvents();
  }
  // Until what a change made shows as painted: the work it queued (rebuilds at idle included),
  // then a frame laid out and drawn, twice for a rebuild that a layout itself queues.
  void settle() {
    for (int i = 0; i < 2; ++i) {
      processGtkEvents();
      EXPECT_TRUE(test::runUntilPainted(window, [] { return true; }));
    }
  }
  // The named page must be in the tree, since the result is dereferenced unchecked. The steps are
  // built again when the lists arrive, so take the reference after that wait, not before it.
  Gtk::Widget& page(const char* name) {
    return *findWidget(*screen, [&](Gtk::Widget& c) { return c.get_name() == name; });
  }
  // The ASSERT leaves this method alone: the calling test is marked as failed but goes on with its
  // next line.
  void shot(const std::string& name) {
    settle();
    // The preparing screen lies over the wizard in a window of its own: draw it directly.
    Gtk::Widget& what = screen->preparing() ? static_cast<Gtk::Widget&>(*screen->preparing())
                                            : static_cast<Gtk::Widget&>(window);
    // The width becomes part of the name, so one walk at two widths keeps both sets: "step1" gives
    // step1-1280.png and step1-600.png.
    ASSERT_TRUE(test::renderToPng(what, shotDir() / (name + "-" + std::to_string(width) + ".png"),
                                  width, height));
  }
};

// Runs the wizard on accounts of the development backend. The base class supplies clock_, the test
// clock, and http_, which counts requests and can be told to fail those named by method and path.
class OnboardingFlowTest : public test::ProfileBackendTest {
 protected:
  std::string signUpFresh() {
    // The time is in microseconds, which keeps the address new from one run to the next, so each
    // test starts on an account with no profile answers and no draft.
    std::string email = "onb" + std::to_string(g_get_real_time()) + "@pexaro.dev";
    auto res = test::runTask(SupabaseClient::instance().auth().signUp(email, "segredo123"));
    EXPECT_TRUE(res.session);
    return userId();
  }
  void walk(int width);
  // Waits on the main loop while moving the test clock, so debounces and the preparing
  // screen's steps run. The limit is real time: each turn of the loop also paints the animated
  // card, which a loaded machine does slowly.
  bool waitFor(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    // Every poll moves the test clock 50 ms before it looks, so a 400 ms debounce is over after
    // eight polls. Use the plain runUntil where the test clock must stand still.
    return runUntil(
        [&] {
          clock_->advance(std::chrono::milliseconds(50));
          return done();
        },
        limit);
  }
};

// Two stages share one account: the first answers three steps and is destroyed, the second picks
// up the draft and finishes. The ASSERT and skip macros return from this function only, so the
// tests that call it do nothing afterwards.
void OnboardingFlowTest::walk(int width) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  std::string uid = signUpFresh();
  // The remainder has at most six digits, so the handle has at most ten characters. That stays
  // within the 3 to 20 that the field accepts, and it begins with a letter as the field demands.
  const std::string handle = "ana_" + std::to_string(g_get_real_time() % 1000000);
  {
    Stage s(width, 860);
    auto& c = s.screen->controller();
    // The lists come from the backend after the screen is shown. The state and olympiad steps have
    // no tiles to tap until then, hence an ASSERT.
    ASSERT_TRUE(runUntil([&] { return !c.states().empty() && !c.olympics().empty(); }));
    // 820 is the width where the layout changes: 1280 gets the desktop frame, 600 the narrow one,
    // and the step counter is worded differently in each.
    EXPECT_EQ(s.screen->desktop(), width >= 820);
    auto& identity = s.page("step-identity");
    for (const char* t : {"Monte seu cartão de atleta", "Nome no cartão", "Seu @",
                          "Quando você nasceu", "Só mês e ano, para proteger sua privacidade."})
      EXPECT_TRUE(showsText(identity, t)) << t;
    EXPECT_TRUE(showsText(*s.screen, width >= 820 ? "Passo 1 de 6" : "Você · 1 de 6"));
    s.shot("step0-empty");

    // Blocked forward tells what is missing.
    s.screen->forwardAttempt();
    s.settle();
    EXPECT_TRUE(waitFor([&] {
      return findWidgetContainingText(s.host, "Falta o mês e o ano em que você nasceu.");
    }));

    // The narrow footer's strip waits, folded, for the first answer.
    auto findStrip = [&] {
      // Searches afresh at every call, so a later call shows whether the revealer was kept or
      // replaced. At desktop width there may be none, and the result is null.
      return dynamic_cast<Gtk::Revealer*>(findWidget(
          *s.screen, [](Gtk::Widget& w) { return w.get_name() == "athlete-strip-reveal"; }));
    };
    // Taken before the first answer and compared with a new search further down.
    auto* strip = findStrip();
    if (width < 820) {
      ASSERT_TRUE(strip);
      EXPECT_FALSE(strip->get_reveal_child());
    }
    auto* step = dynamic_cast<IdentityStep*>(&identity);
    ASSERT_TRUE(step);
    // Setting the text of the entry goes through the same change handling as typing, so the @
    // check starts from here.
    step->nameEntry().set_text("Ana Maria");
    step->userEntry().set_text(handle);
    // The strip growing in, or the card's identity line changing.
    shotMidway(s.window, shotDir() / ("step0-changing-" + std::to_string(width) + ".png"),
               std::chrono::milliseconds(100));
    // The debounce waits on clock_, which hasn't been advanced since the handle was typed, so the
    // caption must still say that the check is running.
    EXPECT_TRUE(showsText(identity, "Conferindo se está livre..."));
    // Months are chosen by their number from 1, years by the year itself.
    step->monthBox().choose(4);
    step->yearBox().choose(2008);
    // Forward opens when the name, the birth date and a free @ are all there. The wait covers both
    // the debounce and the backend's answer.
    ASSERT_TRUE(waitFor([&] { return c.canGoForward(); }));
    EXPECT_TRUE(showsText(identity, "Livre. Esse @ é seu."));
    if (width < 820) {
      EXPECT_EQ(findStrip(), strip) << "the same strip grows in";
      // get_reveal_child() gives the target, which is set at once, while get_child_revealed()
      // turns true when the transition has ended. The first is checked directly, the second is
      // waited for.
      EXPECT_TRUE(strip->get_reveal_child());
      // It grows on the frame clock: wait for the growing to end instead of assuming it has.
      EXPECT_TRUE(waitFor([&] { return strip->get_child_revealed(); }));
      EXPECT_TRUE(showsText(*strip, "Ana"));
    }
    s.shot("step0-filled");
    // The journey is moved on, not made again, so its nodes and segments can ease.
    auto* journey = findWidget(*s.screen, [](Gtk::Widget& w) {
      // One of the two journey widgets is mapped, depending on the layout, so the same search
      // serves both widths.
      return w.get_mapped() && (dynamic_cast<JourneyTrack*>(&w) || dynamic_cast<JourneyBar*>(&w));
    });
    ASSERT_TRUE(journey);
    s.screen->forward();
    s.settle();
    EXPECT_EQ(findWidget(*s.screen,
                         [](Gtk::Widget& w) {
                           // The same search after the move must give the same pointer. A journey
                           // built anew would start at its final look and have nothing to ease
                           // from.
                           return w.get_mapped() && (dynamic_cast<JourneyTrack*>(&w) ||
                                                     dynamic_cast<JourneyBar*>(&w));
                         }),
              journey);

    auto& state = s.page("step-state");
    EXPECT_TRUE(showsText(state, "Por qual estado você compete?"));
    EXPECT_TRUE(showsText(state, "NORDESTE"));
    ASSERT_TRUE(tappable(state, "Bahia"));
    // Tapped directly and not with tap(), which drains the loop before it returns: the midway shot
    // has to start while the change is still fresh.
    tappable(state, "Bahia")->tap();
    shotMidway(s.window, shotDir() / ("step1-changing-" + std::to_string(width) + ".png"),
               std::chrono::milliseconds(100));
    s.settle();
    EXPECT_TRUE(showsText(state, "Competindo por Bahia (BA)"));
    EXPECT_TRUE(showsText(*s.screen, width >= 820 ? "Passo 2 de 6" : "Estado · 2 de 6"));
    s.shot("step1");
    s.screen->forward();
    s.settle();

    auto& olympics = s.page("step-olympics");
    EXPECT_TRUE(showsText(olympics, "Em quais você vai brilhar?"));
    EXPECT_TRUE(showsText(olympics, "0 marcadas"));
    // The full name matches the tile's tooltip or a label as a whole, so these two olympiads can't
    // be confused by their common beginning.
    ASSERT_TRUE(tap(olympics, "Olimpíada Brasileira de Física"));
    ASSERT_TRUE(tap(olympics, "Olimpíada Brasileira de Informática"));
    s.settle();
    EXPECT_TRUE(showsText(olympics, "2 marcadas"));
    s.shot("step2");
    s.screen->forward();
    s.settle();
    // Steps count from 0 here and from 1 on screen, so index 3 is the "passo 4" that the notice
    // names in the next stage.
    EXPECT_EQ(c.currentStep(), 3);
  }
  // The student closes the app at step 4 and comes back.
  {
    // A new screen with a new controller: whatever it knows of the earlier answers comes from what
    // was stored, not from memory shared with the first stage.
    Stage s(width, 860);
    auto& c = s.screen->controller();
    // The draft is restored after the screen is up, so the step is waited for. The pages read
    // below depend on it.
    ASSERT_TRUE(runUntil([&] { return c.currentStep() == 3; }));
    s.settle();
    if (width >= 820) {  // the narrow host's toast is checked in stage one only
      EXPECT_TRUE(waitFor([&] {
        return findWidgetContainingText(s.host, "Você parou no passo 4. Seguimos de lá.");
      }));
    }
    EXPECT_EQ(c.data().name, "Ana Maria");
    // The two tiles tapped before the app was closed.
    EXPECT_EQ(c.data().selectedOlympics.size(), 2u);

    auto& exp = s.page("step-experience");
    EXPECT_TRUE(showsText(exp, "Em que degrau você está?"));
    if (width >= 820) {
      EXPECT_TRUE(showsText(exp, "3º degrau"));
    }
    ASSERT_TRUE(tap(exp, "Já medalhei. Já subi no pódio"));
    s.settle();
    EXPECT_TRUE(showsText(exp, "Medalhista! Então pode esperar questão pesada."));
    s.shot("step3");
    s.screen->forward();
    s.settle();

    auto& goals = s.page("step-goals");
    // No goal is marked yet, so the attempt must be refused with a notice. The taps below find the
    // goals page still in place.
    s.screen->forwardAttempt();
    s.settle();
    if (width >= 820) {
      EXPECT_TRUE(waitFor(
          [&] { return findWidgetContainingText(s.host, "Marque pelo menos um objetivo."); }));
    }
    ASSERT_TRUE(tap(goals, "Turbinar o vestibular"));
    ASSERT_TRUE(tap(goals, "Subir no pódio"));
    s.settle();
    EXPECT_TRUE(showsText(goals, "2 de 5"));
    s.shot("step4");
    s.screen->forward();
    s.settle();

    auto& daily = s.page("step-daily-time");
    EXPECT_TRUE(showsText(daily, "Mais escolhido"));
    ASSERT_TRUE(tappable(daily, "Intensivo, 1 a 2 horas por dia"));
    // Direct again and not through tap(), so that the shot catches the frame between its old
    // colour and gold.
    tappable(daily, "Intensivo, 1 a 2 horas por dia")->tap();
    // The frame on its way to gold.
    shotMidway(s.window, shotDir() / ("step5-changing-" + std::to_string(width) + ".png"),
               std::chrono::milliseconds(200));
    s.settle();
    EXPECT_TRUE(showsText(daily, "Tudo pronto, Ana. É só concluir."));
    // The live card has its own panel from 1080 up. The walk at 1280 sees it, and the username
    // test at 1024 checks that it is missing just below.
    if (width >= 1080) {
      EXPECT_TRUE(showsText(*s.screen, "Seu cartão, ao vivo"));
    }
    s.shot("step5");

    s.screen->forward();
    // Both are checked without a turn of the loop in between: the last forward must lock the
    // wizard and open the preparing screen before it returns, or a second tap could start a second
    // save.
    ASSERT_TRUE(s.screen->busy());
    ASSERT_TRUE(s.screen->preparing());
    s.settle();
    EXPECT_TRUE(showsText(*s.screen->preparing(), "Quase lá, Ana!"));
    // With reduced motion the band must stand still, so the expected value follows the app's
    // setting.
    EXPECT_EQ(s.screen->preparing()->shining(), !MotionPreferences::appReduced())
        << "the light band sweeps the card while working";
    s.shot("preparing");
    // The card's steps run on the test clock, but each turn of the loop repaints the light band:
    // a loaded machine needs more real time for the same steps.
    ASSERT_TRUE(waitFor([&] { return s.screen->preparing()->isDone(); }, std::chrono::seconds(40)))
        << "at row " << s.screen->preparing()->activeRow() << ", error "
        << s.screen->preparing()->errorTitle().value_or("none");
    s.settle();
    EXPECT_TRUE(showsText(*s.screen->preparing(), "Cartão pronto, Ana!"));
    EXPECT_FALSE(s.screen->preparing()->shining()) << "still once the card is ready";
    s.shot("preparing-done");
    // Nobody taps here: once done, the screen goes home by itself after a while on the test clock,
    // so waitFor is needed to move it there. The count must be exactly one.
    ASSERT_TRUE(waitFor([&] { return s.wentHome == 1; }));
  }
  // Read back after the stage is gone, so the values come from the backend and not from the
  // controller. The filter on this test's account keeps the result to a single row.
  auto q = SupabaseClient::instance().from("user_profiles");
  q.select("onboarding_completed,username,daily_time").eq("user_id", uid);
  auto rows = test::runTask(q.execute()).data;
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["onboarding_completed"], true);
  EXPECT_EQ(rows[0]["username"], handle);
  // The stored key of the plan tapped above, "Intensivo, 1 a 2 horas por dia".
  EXPECT_EQ(rows[0]["daily_time"], "60+");
  EXPECT_FALSE(OnboardingDraftService().load()) << "completion clears the draft";
}

// 1280 lies above both 820 and 1080, so this walk sees the desktop frame together with the card
// panel.
TEST_F(OnboardingFlowTest, NewAccountWalksAllStepsWide) {
  walk(1280);
}
// 600 lies below 820, so this walk covers the folding strip and the short step counter.
TEST_F(OnboardingFlowTest, NewAccountWalksAllStepsNarrow) {
  walk(600);
}

// Answers change what the frame shows, never where its columns and rows stand: a long name
// does not move the split or the card panel, the Enter hint does not move "Voltar", and the
// chosen-state pill takes the skip button's place at its height.
TEST_F(OnboardingFlowTest, ColumnsAndRowsKeepTheirPlace) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  signUpFresh();
  OnboardingScreenHooks hooks;
  // The @ is called free at once, so the places measured here don't depend on the backend's
  // answer.
  hooks.checkUsername = [](std::string) -> Task<UsernameCheck> {
    co_return UsernameCheck{true, {}};
  };
  Stage s(1280, 720, hooks);
  auto& c = s.screen->controller();
  ASSERT_TRUE(runUntil([&] { return !c.states().empty() && !c.olympics().empty(); }));
  // The lists' arrival builds the steps again: places are read once that is laid out.
  s.settle();
  // Gives the left edge, the top edge and the width in window coordinates, so a column that shifts
  // or stretches makes two results differ; height is left out. A missing widget fails the test and
  // gives -1 for all three instead of a crash.
  auto place = [&](const char* name) {
    auto* w = findWidget(*s.screen,
                         [&](Gtk::Widget& x) { return x.get_mapped() && x.get_name() == name; });
    EXPECT_TRUE(w) << name;
    int x = -1, y = -1;
    if (w) w->translate_coordinates(s.window, 0, 0, x, y);
    return std::array<int, 3>{x, y, w ? w->get_allocated_width() : -1};
  };
  auto* step = dynamic_cast<IdentityStep*>(&s.page("step-identity"));
  ASSERT_TRUE(step);
  // Measured with the fields still empty; every later place is held against these.
  const auto panel = place("card-panel"), name = place("identity-name"),
             user = place("identity-username");
  // One very short name and one of 40 characters: the second is long enough to push the split or
  // the card panel if the columns took their width from the text.
  for (const char* typed : {"Al", "Maria Eduarda Albuquerque de Vasconcelos"}) {
    step->nameEntry().set_text(typed);
    s.settle();
    EXPECT_EQ(place("card-panel"), panel) << typed;
    EXPECT_EQ(place("identity-name"), name) << typed;
    EXPECT_EQ(place("identity-username"), user) << typed;
  }

  // These answers go straight to the controller, so neither the field nor its debounce takes part.
  c.setNameUsernameAndBio("Bia", "bia_x", std::nullopt, true);
  c.setBirthDate(1, 2007);
  c.goToStep(1);
  s.settle();
  // Measured while no state is chosen, when the row above the list still holds the skip button.
  const auto search = place("state-search");
  tappable(s.page("step-state"), "Bahia")->tap();
  s.settle();
  // The pill must really have appeared, otherwise the comparison of places would pass without
  // testing anything.
  ASSERT_TRUE(showsText(s.page("step-state"), "Competindo por Bahia (BA)"));
  EXPECT_EQ(place("state-search"), search) << "the list stays where it was";

  c.goToStep(2);
  s.settle();
  // Without an olympiad the step is blocked and the Enter hint is absent, so this place of the
  // back button is the one before the hint.
  ASSERT_FALSE(c.canGoForward());
  const auto back = place("onboarding-back");
  c.toggleOlympic(c.olympics().front().id);
  s.settle();
  // An ASSERT for the same reason as with the pill: the comparison means something only once the
  // hint is on screen.
  ASSERT_TRUE(showsText(*s.screen, "ou aperte"));
  EXPECT_EQ(place("onboarding-back"), back) << "the Enter hint leaves Voltar alone";
}

// A host that lets the student leave (the profile editor) gets its title and a close button
// "Fechar sem salvar" in both layouts; the wizard shows the app's icon and its step counter.
TEST_F(OnboardingFlowTest, CloseVariantHasItsTitleAndCloseButton) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  signUpFresh();
  // Null stands for a widget that is missing or built but not shown, so one call can check both
  // presence and absence.
  auto mapped = [](Gtk::Widget& root, const char* name) {
    return findWidget(root, [&](Gtk::Widget& w) { return w.get_mapped() && w.get_name() == name; });
  };
  // Shared by both turns of the loop, which is why the expected count is 1 after the wide one and
  // 2 after the narrow one.
  int closed = 0;
  for (int width : {1280, 600}) {
    SCOPED_TRACE(width);
    OnboardingScreenHooks hooks;
    hooks.title = "Perfil acadêmico";
    hooks.onClose = [&closed] { ++closed; };
    Stage s(width, 760, hooks);
    if (width >= 820) {
      EXPECT_TRUE(showsText(*s.screen, "Perfil acadêmico"));
      EXPECT_FALSE(showsText(*s.screen, "Passo 1 de 6"));
    }
    EXPECT_FALSE(mapped(*s.screen, "onboarding-logo"));
    auto* close = dynamic_cast<Surface*>(mapped(*s.screen, "onboarding-close"));
    ASSERT_TRUE(close);
    EXPECT_EQ(close->get_tooltip_text(), "Fechar sem salvar");
    s.shot(width >= 820 ? "close-variant" : "close-variant-narrow");
    // The hook only counts, so the screen stays in its stage and is taken down by the usual path.
    close->tap();
    EXPECT_EQ(closed, width >= 820 ? 1 : 2);
  }
  // The same screen without a title and a close hook is the contrast: icon and counter are back
  // and there is no close button.
  Stage s(1280, 760);
  auto* logo = dynamic_cast<SvgImage*>(mapped(*s.screen, "onboarding-logo"));
  ASSERT_TRUE(logo) << "the app icon";
  EXPECT_TRUE(logo->valid());
  EXPECT_TRUE(showsText(*s.screen, "Passo 1 de 6"));
  EXPECT_FALSE(mapped(*s.screen, "onboarding-close"));
}

// The settings' update of one part sends the whole profile: a read that lost the olympiads is
// never saved, a whole one is.
TEST_F(OnboardingFlowTest, ProfileUpdateSavesNothingAfterAPartialRead) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  signIn("aluna@pexaro.dev");
  // The key under which http_ counts this request, method and path together.
  constexpr const char* kComplete = "POST /rest/v1/rpc/complete_onboarding";
  // The failing read goes first and the whole one last, so the value read from the backend at the
  // end comes from the save that was let through.
  for (bool lost : {true, false}) {
    SCOPED_TRACE(lost);
    http_->failing.clear();
    // Only the read of the chosen olympiads fails. The other reads succeed, so the profile looks
    // loaded but lacks one part.
    if (lost) http_->failing.push_back("GET /rest/v1/user_olympiad_preferences");
    // The counts of http_ run on over both turns, so each turn compares with its own starting
    // value.
    const auto before = http_->count(kComplete);
    Gtk::OffscreenWindow window;
    OverlayHost host;
    auto screen =
        std::make_unique<ProfileUpdateScreen>(nullptr, ProfileUpdateSection::availability);
    host.setContent(*screen);
    window.add(host);
    window.show_all();
    ASSERT_TRUE(waitFor([&] { return !screen->loading(); }));
    // Changes the one part that this screen edits; the rest of what it sends must come from the
    // read.
    screen->controller().setDailyTime("2+");
    // The update screen holds a wizard of its own, and its forward is what asks for the save.
    auto* wizard = dynamic_cast<OnboardingScreen*>(
        findWidget(*screen, [](Gtk::Widget& w) { return dynamic_cast<OnboardingScreen*>(&w); }));
    ASSERT_TRUE(wizard);
    wizard->forward();
    if (lost) {
      // The message is waited for first. Once it shows, the refusal has happened, and an unchanged
      // count proves that no save was sent.
      EXPECT_TRUE(waitFor(
          [&] { return findWidgetContainingText(host, "Não deu para carregar seu perfil."); }));
      EXPECT_FALSE(screen->saving());
      EXPECT_EQ(http_->count(kComplete), before);
    } else {
      EXPECT_TRUE(waitFor([&] { return http_->count(kComplete) == before + 1; }));
    }
    AppMessage::dismissAll();
    processGtkEvents();
    // The screen belongs to the unique_ptr, so it is taken out of its parent before it is deleted.
    // The host and the window still stand at that point and go at the end of the turn.
    screen->get_parent()->remove(*screen);
    screen.reset();
    processGtkEvents();
  }
  http_->failing.clear();
  auto rows = SupabaseClient::instance().from("user_profiles");
  rows.select("daily_time").eq("user_id", userId());
  EXPECT_EQ(test::runTask(rows.execute()).data[0]["daily_time"], "2+");
}

TEST_F(OnboardingFlowTest, TakenUsernameGoesBackToTheFirstStep) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  signUpFresh();
  // The check says free, the save finds it taken (someone was faster).
  OnboardingScreenHooks hooks;
  // Answers that the name is free without asking the backend, which is how the clash survives
  // until the save.
  hooks.checkUsername = [](std::string) -> Task<UsernameCheck> {
    co_return UsernameCheck{true, {}};
  };
  // 1024 gives the desktop frame but lies under 1080, where the card panel begins.
  Stage s(1024, 760, hooks);
  auto& c = s.screen->controller();
  ASSERT_TRUE(runUntil([&] { return !c.olympics().empty(); }));
  auto* step = dynamic_cast<IdentityStep*>(&s.page("step-identity"));
  step->nameEntry().set_text("Bia");
  step->userEntry().set_text("aluna");
  step->monthBox().choose(1);
  step->yearBox().choose(2007);
  ASSERT_TRUE(waitFor([&] { return c.canGoForward(); }));
  // The remaining answers are set on the controller. No state is chosen, as that step can be
  // skipped and doesn't hold up completion.
  c.toggleOlympic(c.olympics().front().id);
  c.setExperience("zero");
  c.toggleMainGoal("learn");
  c.setDailyTime("15-30");
  c.goToStep(5);
  s.settle();
  EXPECT_FALSE(s.screen->desktop() && showsText(*s.screen, "Seu cartão, ao vivo"))
      << "no card panel under 1080";
  s.screen->forward();
  // preparing() is dereferenced on each poll, which works because forward() opens that screen
  // before it returns.
  ASSERT_TRUE(waitFor([&] { return s.screen->preparing()->errorTitle().has_value(); }));
  s.settle();
  auto* prep = s.screen->preparing();
  EXPECT_TRUE(showsText(*prep, "Falta ajustar uma coisa"));
  EXPECT_TRUE(showsText(*prep, "Esse username já está em uso. Escolha outro."));
  EXPECT_TRUE(showsText(*prep, "Tentar de novo assim mesmo"));
  s.shot("error-username-taken");
  // This tap closes the preparing screen, so `prep` must not be used after it; the checks below
  // ask the wizard again. The wizard has to be unlocked and back on the first step, where the @ is
  // changed.
  ASSERT_TRUE(tap(*prep, "Voltar e corrigir"));
  s.settle();
  s.shot("back-to-step0");
  EXPECT_FALSE(s.screen->preparing());
  EXPECT_FALSE(s.screen->busy());
  EXPECT_EQ(c.currentStep(), 0);
}

TEST_F(OnboardingFlowTest, LostConnectionOffersRetry) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  signUpFresh();
  Stage s(600, 760);
  auto& c = s.screen->controller();
  // The remainder has at most five digits, so the handle has at most ten characters, and a
  // repeated run gets a different one.
  c.setNameUsernameAndBio("Caio", "caio_" + std::to_string(g_get_real_time() % 100000),
                          std::nullopt, true);
  c.setBirthDate(2, 2006);
  // The id is given outright, so this test doesn't have to wait for the olympiad list.
  c.setSelectedOlympics({"c350101f-ba03-5950-be63-4b2adab31add"});
  c.setExperience("self");
  c.toggleMainGoal("practice");
  c.setDailyTime("2+");
  c.goToStep(5);
  // Added as the last thing before forward(), so signing up and loading the screen still reach the
  // backend and just the save fails.
  http_->failing.push_back("POST /rest/v1/rpc/complete_onboarding");
  s.screen->forward();
  ASSERT_TRUE(waitFor([&] { return s.screen->preparing()->errorTitle().has_value(); }));
  s.settle();
  EXPECT_TRUE(showsText(*s.screen->preparing(), "Sem conexão"));
  EXPECT_TRUE(showsText(*s.screen->preparing(),
                        "Não deu para salvar seu perfil. Confira a internet e tente de novo."));
  s.shot("error-offline");
  // Emptied before the retry, otherwise the second attempt would fail like the first.
  http_->failing.clear();
  ASSERT_TRUE(tap(*s.screen->preparing(), "Tentar de novo"));
  // -1 means that no row is active. The first row waits for the test clock, which tap() doesn't
  // move, so the reset can be seen here before the steps run again.
  EXPECT_EQ(s.screen->preparing()->activeRow(), -1) << "the rows start over";
  ASSERT_TRUE(waitFor([&] { return s.wentHome == 1; }));
}

TEST_F(OnboardingFlowTest, SystemBackWalksTheStepsAndNeverLeaves) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  prepareLook();
  signUpFresh();
  // Filled in by the route's builder, which holds this variable by reference. It is therefore
  // declared before the router and lives longer.
  OnboardingScreen* screen = nullptr;
  RouterConfig config;
  RouteDef home, wizard;
  home.path = "/";
  home.builder = [](const RouteState&) {
    return std::make_shared<WidgetPage>(new Gtk::Label("início"));
  };
  wizard.path = "/onboarding";
  wizard.builder = [&](const RouteState&) {
    OnboardingScreenHooks hooks;
    // Does nothing, so a change of location in this test could come only from the router itself.
    hooks.goHome = [](Gtk::Widget&) {};
    screen = new OnboardingScreen(std::move(hooks));
    return std::make_shared<WidgetPage>(screen);
  };
  config.routes = {home, wizard};
  Router router(config);
  Gtk::OffscreenWindow window;
  window.set_size_request(600, 760);
  auto* nav = Gtk::make_managed<Navigator>(router);
  window.add(*nav);
  window.show_all();
  // Even with a page under it, the wizard is not left by back.
  router.push("/onboarding");
  processGtkEvents();
  ASSERT_TRUE(screen);
  auto& c = screen->controller();
  c.setNameUsernameAndBio("Caio", "caio_" + std::to_string(g_get_real_time() % 100000),
                          std::nullopt, true);
  c.setBirthDate(2, 2006);
  c.goToStep(2);
  // From step 2 the first back leads to 1 and the second to 0; the third finds nothing before step
  // 0 and stays. The router gets true each time and keeps its location.
  for (int expected : {1, 0, 0}) {
    EXPECT_TRUE(router.back()) << "the request is taken, never passed on";
    EXPECT_EQ(c.currentStep(), expected);
    EXPECT_EQ(router.location(), "/onboarding");
  }

  // While completion runs back does not move the steps; it closes the preparing screen.
  c.setSelectedOlympics({"c350101f-ba03-5950-be63-4b2adab31add"});
  c.setExperience("self");
  c.toggleMainGoal("practice");
  c.setDailyTime("2+");
  c.goToStep(5);
  http_->failing.push_back("POST /rest/v1/rpc/complete_onboarding");
  screen->forward();
  ASSERT_TRUE(screen->busy());
  ASSERT_TRUE(waitFor([&] { return screen->preparing()->errorTitle().has_value(); }));
  // This back is spent on the preparing screen: the step stays 5. The closing is waited for, and
  // the next back moves the wizard again, from 5 to 4.
  EXPECT_TRUE(router.back());
  ASSERT_TRUE(waitFor([&] { return !screen->preparing(); }));
  EXPECT_FALSE(screen->busy());
  EXPECT_EQ(c.currentStep(), 5);
  EXPECT_EQ(router.location(), "/onboarding");
  EXPECT_TRUE(router.back());
  EXPECT_EQ(c.currentStep(), 4);
  http_->failing.clear();
  // Takes the navigator out while the router it was built on is still alive.
  window.remove();
  processGtkEvents();
}

TEST(AthleteCardView, RendersItsLinesAtItsSizes) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  prepareLook();
  OnboardingData d;
  auto check = [](Gtk::Widget& w, std::initializer_list<const char*> texts) {
    for (const char* t : texts) EXPECT_TRUE(findWidgetContainingText(w, t)) << t;
  };
  struct Case {
    const char* name;
    int width;
    std::optional<int> step;
  };
  // Ids equal to the short names let the chosen list below be read directly. Seven of them are
  // more than either the card or the strip has room for.
  std::vector<Olympiad> list;
  for (const char* s : {"OBF", "OBMEP", "OBI", "OBA", "OBQ", "OBB", "ONHB"}) {
    Olympiad o;
    o.id = s;
    o.shortName = s;
    list.push_back(o);
  }
  {
    Gtk::OffscreenWindow win;
    // The empty data must bring out the pending text of each line, with the first line as the
    // current one.
    AthleteCard card(AthleteCardData::from(d, {}), 0);
    win.add(card);
    win.show_all();
    processGtkEvents();
    check(card, {"CARTÃO DE ATLETA", "Seu nome aqui", "@seu_usuario", "Brasil todo",
                 "Escolha pelo menos uma", "A definir"});
    EXPECT_TRUE(test::renderToPng(win, shotDir() / "card-empty-380.png", 380, 430));
    // The card was declared after the window and would be destroyed first. Taking it out while
    // both exist keeps the window from holding a child that is being torn down.
    win.remove();
  }
  d.name = "Ana Maria Souza";
  d.username = "ana_m";
  d.state = "Bahia";
  d.stateCode = "BA";
  d.selectedOlympics = {"OBF", "OBMEP", "OBI", "OBA", "OBQ", "OBB", "ONHB"};
  d.experience = "advanced";
  // Given in the opposite order to what the card shows, "Pódio · Vestibular": the card follows an
  // order of its own, not the order of choosing.
  d.mainGoals = {"university", "medal"};
  d.dailyTime = "60+";
  for (int width : {340, 380}) {
    Gtk::OffscreenWindow win;
    AthleteCard card(AthleteCardData::from(d, list), 3);
    win.add(card);
    win.show_all();
    processGtkEvents();
    // With seven olympiads chosen, five chips fit and the rest become "+2".
    check(card, {"Ana Maria Souza", "@ana_m", "Bahia", "OBF", "+2", "Medalhista",
                 "Pódio · Vestibular", "1 a 2 h"});
    EXPECT_TRUE(test::renderToPng(win, shotDir() / ("card-full-" + std::to_string(width) + ".png"),
                                  width, 470));
    win.remove();
  }
  Gtk::OffscreenWindow win;
  AthleteCardStrip strip(AthleteCardData::from(d, list));
  win.add(strip);
  win.show_all();
  processGtkEvents();
  // The strip has less room: two short names and then "+5" for the other five. It also shortens
  // the name to its first word and the state to its code.
  check(strip, {"Ana", "BA · OBF · OBMEP · +5 · Medalhista"});
  EXPECT_TRUE(test::renderToPng(win, shotDir() / "card-strip-360.png", 360, 64));
  win.remove();
}

// An answer updates the card's lines where they stand: the same row widgets ease their
// highlight, swap pending text for the value through a cross-fade, and the frame turns gold.
TEST(AthleteCardView, KeepsItsLinesAcrossAChangeAndSettlesOnTheNewAnswers) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  prepareLook();
  Olympiad obf;
  obf.id = "obf";
  obf.shortName = "OBF";
  OnboardingData d;
  Gtk::OffscreenWindow win;
  AthleteCard card(AthleteCardData::from(d, {obf}), 0);
  win.add(card);
  win.show_all();
  processGtkEvents();
  // The addresses of the six lines, to be compared after the update. The checks below show what
  // some indexes hold: 1 the state, 2 the olympiads, 3 the level.
  std::vector<Gtk::Widget*> lines;
  for (int i = 0; i < 6; ++i) lines.push_back(&card.line(i));
  // The child that the line's stack shows now, or null for a line without a stack. The stack names
  // the new child as visible as soon as a change starts, even while the old one still fades.
  auto shownStack = [&](int i) {
    auto* fade = dynamic_cast<Gtk::Stack*>(
        findWidget(card.line(i), [](Gtk::Widget& w) { return dynamic_cast<Gtk::Stack*>(&w); }));
    return fade ? fade->get_visible_child() : nullptr;
  };
  Gtk::Widget* pendingLevel = shownStack(3);
  ASSERT_TRUE(pendingLevel);
  // The highlight is full without any wait: a new card starts in its final look and eases only on
  // later changes.
  EXPECT_EQ(card.motion().highlight(0), 1);
  EXPECT_TRUE(showsText(card, "Seu nome aqui"));

  d.name = "Ana Maria";
  d.username = "ana_m";
  d.selectedOlympics = {"obf"};
  d.experience = "advanced";
  d.mainGoals = {"medal"};
  d.dailyTime = "60+";
  // Several answers and the current step change in one call, so text, highlight and frame all have
  // to move together.
  card.update(AthleteCardData::from(d, {obf}), 3);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(&card.line(i), lines[static_cast<size_t>(i)]) << i;
  EXPECT_NE(shownStack(3), pendingLevel) << "the value takes the pending text's place";
  shotMidway(card, shotDir() / "card-changing.png", std::chrono::milliseconds(110));
  ASSERT_TRUE(runUntil([&] {
    return card.motion().gold() == 1 && card.motion().highlight(3) == 1 &&
           card.motion().highlight(0) == 0;
  }));
  processGtkEvents();
  EXPECT_TRUE(showsText(card, "Ana Maria"));
  // Checked after the fade is over: while it runs, the pending text may still be mapped.
  EXPECT_FALSE(showsText(card, "Seu nome aqui"));
  EXPECT_TRUE(showsText(card, "Medalhista"));
  EXPECT_FALSE(showsText(card.line(3), "A definir"));
  EXPECT_TRUE(showsText(card.line(2), "OBF"));
  EXPECT_TRUE(test::renderToPng(win, shotDir() / "card-settled-380.png", 380, 470));

  // Taking the level back shows its pending text again and the gold goes.
  d.experience.reset();
  // One answer fewer is enough to lose the gold.
  card.update(AthleteCardData::from(d, {obf}), 3);
  ASSERT_TRUE(runUntil([&] { return card.motion().gold() == 0; }));
  processGtkEvents();
  // The same widget as at the start, so the line keeps its pending text around and swaps back to
  // it.
  EXPECT_EQ(shownStack(3), pendingLevel);
  EXPECT_TRUE(showsText(card.line(3), "A definir"));
  EXPECT_EQ(&card.line(3), lines[3]);
  win.remove();
}

TEST(AthleteCardView, ReducedMotionSettlesAtOnce) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  prepareLook();
  // A setting for the whole process, so it is put back at the end; otherwise the tests that follow
  // would run without motion.
  MotionPreferences::setAppReduced(true);
  OnboardingData d;
  Gtk::OffscreenWindow win;
  AthleteCard card(AthleteCardData::from(d, {}), 1);
  win.add(card);
  win.show_all();
  processGtkEvents();
  d.state = "Bahia";
  d.stateCode = "BA";
  card.update(AthleteCardData::from(d, {}), 2);
  // One drain must do. With motion on, the same check would have to wait for frames, so reading
  // the end values right here is what proves that nothing eases.
  processGtkEvents();
  EXPECT_EQ(card.motion().highlight(1), 0);
  EXPECT_EQ(card.motion().highlight(2), 1);
  EXPECT_TRUE(showsText(card.line(1), "Bahia"));
  MotionPreferences::setAppReduced(false);
  win.remove();
}

}  // namespace
}  // namespace pexaro

namespace pexaro {
namespace {

// The @ check on a fake clock: debounce, stale answers and the reason messages.
Task<void> countSave(int* saves) {
  // The counter comes as a pointer parameter, which the coroutine's frame copies, so the task
  // doesn't depend on the lambda that started it. The int behind it must outlive the task.
  ++*saves;
  co_return;
}

// The first match in the order in which findWidget walks the tree, or null when there is none.
template <typename W>
W* firstOf(Gtk::Widget& root) {
  return dynamic_cast<W*>(findWidget(root, [](Gtk::Widget& w) { return dynamic_cast<W*>(&w); }));
}

// What assistive technology reads of a tile's state when it asks (it keeps no announcements).
struct TileStates {
  bool checkable, checked, selected;
};
// Takes a snapshot: the values don't follow later changes, so the tests call this anew after each
// step.
TileStates tileStates(AtkObject* atk) {
  // ATK hands over a reference of its own, released below once the three states have been read.
  AtkStateSet* set = atk_object_ref_state_set(atk);
  // Comparing with 0 gives a real bool; the gboolean is an int and would be a narrowing conversion
  // inside the braces.
  TileStates s{atk_state_set_contains_state(set, ATK_STATE_CHECKABLE) != 0,
               atk_state_set_contains_state(set, ATK_STATE_CHECKED) != 0,
               atk_state_set_contains_state(set, ATK_STATE_SELECTED) != 0};
  g_object_unref(set);
  return s;
}

// An option tile is a toggle button for assistive technology: named by its texts (or the label
// it is given), its state set checked and selected while it is chosen, each change announced.
TEST(ChoiceSurfaceAccess, ReadsAsAButtonWithItsLabelAndSelectedState) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  Gtk::OffscreenWindow win;
  auto* tile = Gtk::make_managed<onboarding_kit::ChoiceSurface>(onboarding_kit::kGold, 12, [] {});
  tile->box().pack_start(*Gtk::make_managed<Gtk::Label>("OBMEP"), Gtk::PACK_SHRINK);
  tile->box().pack_start(*Gtk::make_managed<Gtk::Label>("Matemática"), Gtk::PACK_SHRINK);
  win.add(*tile);
  win.show_all();
  // Waits until the tile is on screen before its accessible is fetched.
  ASSERT_TRUE(test::runUntil([&] { return tile->get_mapped(); }));
  AtkObject* atk = gtk_widget_get_accessible(GTK_WIDGET(tile->gobj()));
  ASSERT_TRUE(atk);
  EXPECT_EQ(atk_object_get_role(atk), ATK_ROLE_TOGGLE_BUTTON);
  // Made from the two labels in the order they were packed, joined by a comma.
  EXPECT_STREQ(atk_object_get_name(atk), "OBMEP, Matemática");
  using Changes = std::vector<std::pair<std::string, bool>>;
  Changes changes;
  // The plus turns the lambda into a plain function pointer, which G_CALLBACK needs. It can't
  // capture anything, so the list comes in through the user data pointer.
  auto onChange = +[](AtkObject*, const char* name, gboolean on, gpointer out) {
    static_cast<Changes*>(out)->emplace_back(name, on != 0);
  };
  const gulong id = g_signal_connect(atk, "state-change", G_CALLBACK(onChange), &changes);
  EXPECT_TRUE(tileStates(atk).checkable);
  EXPECT_FALSE(tileStates(atk).checked);
  EXPECT_FALSE(tileStates(atk).selected);
  tile->setSelected(true);
  const std::pair<std::string, bool> selectedOn{"selected", true};
  // Searched for and not compared as a whole list, since the same change may announce other states
  // besides this one.
  EXPECT_NE(std::find(changes.begin(), changes.end(), selectedOn), changes.end());
  EXPECT_TRUE(tileStates(atk).checked);
  EXPECT_TRUE(tileStates(atk).selected);
  // A tile made anew for a new answer reads as what it shows, whatever it showed before.
  tile->showSelected(false, true);
  EXPECT_FALSE(tileStates(atk).checked);
  EXPECT_FALSE(tileStates(atk).selected);
  // The first argument is what the tile reads as afterwards: the call with (false, true) left it
  // unchecked, this one with (true, false) checks it again.
  tile->showSelected(true, false);
  EXPECT_TRUE(tileStates(atk).checked);
  tile->setSelected(false);
  EXPECT_FALSE(tileStates(atk).checked);
  EXPECT_FALSE(tileStates(atk).selected);
  // Other cards keep their own accessible: only the tiles read as checkable.
  Gtk::OffscreenWindow other;
  auto* card = Gtk::make_managed<Surface>();
  other.add(*card);
  other.show_all();
  EXPECT_FALSE(tileStates(gtk_widget_get_accessible(GTK_WIDGET(card->gobj()))).checkable);
  other.remove();
  // A label that is set replaces the name put together from the texts.
  tile->setSemanticLabel("Olimpíada Brasileira de Matemática");
  EXPECT_STREQ(atk_object_get_name(atk), "Olimpíada Brasileira de Matemática");
  // Disconnected while `changes` still exists, since the handler writes into it.
  g_signal_handler_disconnect(atk, id);
  win.remove();
}

// Two states known in advance instead of the backend's list, so the steps can be built without a
// connection. Just the state list is overridden.
struct TwoStates : OnboardingDataService {
  Task<std::vector<BrazilianState>> getStates() override {
    co_return std::vector<BrazilianState>{{"35", "São Paulo", "SP", "Sudeste"},
                                          {"31", "Minas Gerais", "MG", "Sudeste"}};
  }
};

// Every option tile of the steps reads to assistive technology as a toggle button named in
// Portuguese by what it offers (the state's name, the olympiad's full name, the level with its
// description, the goal, the plan with its time a day, the area), selected as it is chosen.
TEST(ChoiceSurfaceAccess, EveryStepsTilesAreNamedForAssistiveTechnology) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  prepareLook();
  OnboardingController ctrl;
  ctrl.setDraftService(OnboardingDraftService([] { return std::optional<std::string>(); }));
  ctrl.setDataService(std::make_shared<TwoStates>());
  // Two olympiads in two areas, enough for the step to offer an area chip next to the one for all
  // areas.
  ctrl.setOlympiadLoader([]() -> Task<std::vector<Olympiad>> {
    Olympiad obmep;
    obmep.id = "obmep";
    obmep.name = "Olimpíada Brasileira de Matemática das Escolas Públicas";
    obmep.shortName = "OBMEP";
    obmep.area = "Matemática";
    Olympiad obf;
    obf.id = "obf";
    obf.name = "Olimpíada Brasileira de Física";
    obf.shortName = "OBF";
    obf.area = "Física";
    co_return std::vector<Olympiad>{obmep, obf};
  });
  spawn(ctrl.loadStates());
  spawn(ctrl.loadOlympics());
  // Both loads run as spawned tasks. The steps are built after this, so they find their lists
  // already there.
  ASSERT_TRUE(runUntil([&] { return ctrl.states().size() == 2 && ctrl.olympics().size() == 2; }));
  // Set before the steps exist, so those two tiles must read as selected from their first showing
  // and not because of a change.
  ctrl.setExperience("advanced");
  ctrl.setDailyTime("30-60");
  // Holds a function and not a widget, because every turn needs a new step for its own window.
  struct Case {
    std::function<Gtk::Widget*()> make;
    std::string tile, name;
    bool selected;
  };
  // Covers selected and unselected tiles. "Todas" is expected to be selected without any tap,
  // since no area has been picked.
  const std::vector<Case> cases{
      {[&] { return Gtk::make_managed<StateStep>(ctrl, true); }, "state-tile-MG", "Minas Gerais",
       false},
      {[&] { return Gtk::make_managed<OlympicsStep>(ctrl); }, "olympics-card-obmep",
       "Olimpíada Brasileira de Matemática das Escolas Públicas", false},
      {[&] { return Gtk::make_managed<OlympicsStep>(ctrl); }, "olympics-chip-Física", "Física",
       false},
      {[&] { return Gtk::make_managed<OlympicsStep>(ctrl); }, "olympics-chip-Todas", "Todas", true},
      {[&] { return Gtk::make_managed<ExperienceStep>(ctrl); }, "level-tile-advanced",
       "Já medalhei. Já subi no pódio", true},
      {[&] { return Gtk::make_managed<ExperienceStep>(ctrl); }, "level-tile-zero",
       "Largada. Nunca estudei para olimpíada", false},
      {[&] { return Gtk::make_managed<GoalsStep>(ctrl); }, "goal-tile-university",
       "Turbinar o vestibular", false},
      {[&] { return Gtk::make_managed<DailyTimeStep>(ctrl, true); }, "plan-tile-30-60",
       "Treino, 30 a 60 min por dia", true},
  };
  for (int width : {600, 1280}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.tile + " at " + std::to_string(width));
      Gtk::OffscreenWindow win;
      // A managed widget: the window takes it over on add(), and removing it at the end of the
      // turn lets it go.
      Gtk::Widget* step = c.make();
      step->set_size_request(width, 900);
      win.add(*step);
      win.show_all();
      // Declared outside the lambda so that the poll can leave the tile here for the checks below.
      onboarding_kit::ChoiceSurface* tile = nullptr;
      ASSERT_TRUE(runUntil([&] {
        tile = dynamic_cast<onboarding_kit::ChoiceSurface*>(test::findWidgetByName(*step, c.tile));
        return tile && tile->get_mapped();
      }));
      AtkObject* atk = gtk_widget_get_accessible(GTK_WIDGET(tile->gobj()));
      ASSERT_TRUE(atk);
      EXPECT_EQ(atk_object_get_role(atk), ATK_ROLE_TOGGLE_BUTTON);
      EXPECT_STREQ(atk_object_get_name(atk), c.name.c_str());
      // The tile's own flag and both accessible states must agree; if one lags behind, the tile
      // looks different from how it is read out.
      EXPECT_EQ(tile->selected(), c.selected);
      EXPECT_EQ(tileStates(atk).checked, c.selected);
      EXPECT_EQ(tileStates(atk).selected, c.selected);
      win.remove();
    }
  }
}

// The saving screen updates its card, headline and rows in place while it works, which is what
// lets them animate; only the width or an error makes its view again.
TEST(PreparingScreenView, KeepsItsCardHeadlineAndRowsWhileWorking) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  prepareLook();
  // Declared before the screen, which runs its waits on this clock and so must not outlive it.
  test::FakeClock clock;
  OnboardingData d;
  d.name = "Ana Maria";
  int saves = 0;
  Gtk::OffscreenWindow win;
  PreparingProfileScreen screen(
      AthleteCardData::from(d, {}), Json::object(), [&saves](Json) { return countSave(&saves); },
      [] {}, [](int) {});
  screen.set_size_request(1280, 820);
  win.add(screen);
  win.show_all();
  processGtkEvents();
  screen.start();
  processGtkEvents();
  // Drawn while the card still scales in.
  EXPECT_TRUE(test::renderToPng(screen, shotDir() / "preparing-scale-in-1280.png", 1280, 820));
  // Both pointers are kept for the whole run. If the screen built its view again, these
  // comparisons would break and the animations would have nothing to continue from.
  auto* card = firstOf<AthleteCard>(screen);
  Gtk::Widget* headline =
      findWidget(screen, [](Gtk::Widget& w) { return w.get_name() == "preparing-headline"; });
  ASSERT_TRUE(card && headline);
  EXPECT_TRUE(showsText(screen, "Quase lá, Ana!"));
  auto spinning = [&] {
    int n = 0;
    // The predicate counts and then answers false, so the search doesn't stop at the first spinner
    // and walks the whole tree.
    findWidget(screen, [&](Gtk::Widget& w) {
      n += dynamic_cast<ArcSpinner*>(&w) && w.get_mapped() ? 1 : 0;
      return false;
    });
    return n;
  };
  EXPECT_EQ(spinning(), 0) << "no row is active before the first wait";
  // Each row begins 750 ms after the one before, so they start at 750, 1500, 2250 and 3000 ms;
  // with the 500 ms added after the loop the screen is done at 3500.
  for (int row = 0; row < 4; ++row) {
    clock.advance(std::chrono::milliseconds(750));
    processGtkEvents();
    ASSERT_EQ(screen.activeRow(), row);
    EXPECT_EQ(spinning(), 1) << "one spinner, on the active row";
    EXPECT_EQ(firstOf<AthleteCard>(screen), card) << "row " << row;
    if (row == 1) {
      EXPECT_TRUE(test::renderToPng(screen, shotDir() / "preparing-row1-1280.png", 1280, 820));
    }
  }
  clock.advance(std::chrono::milliseconds(500));
  processGtkEvents();
  ASSERT_TRUE(screen.isDone());
  // One save for the whole run, however many rows were shown.
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(spinning(), 0);
  EXPECT_EQ(firstOf<AthleteCard>(screen), card);
  EXPECT_EQ(findWidget(screen, [](Gtk::Widget& w) { return w.get_name() == "preparing-headline"; }),
            headline)
      << "the headline cross-fades where it stands";
  EXPECT_TRUE(showsText(screen, "Cartão pronto, Ana!"));
  EXPECT_FALSE(screen.shining());
  screen.leave();
  win.remove();
}

// Moving the track on changes which nodes lead back, and a busy wizard offers none.
TEST(JourneyTrackView, OnlyDoneNodesLeadBackAfterAMove) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  prepareLook();
  const auto& steps = OnboardingController::stepMetas();
  std::vector<int> tapped;
  auto onTap = [&tapped](int i) { tapped.push_back(i); };
  // The track is in no window, so nothing in it is mapped. That is why the nodes are looked up by
  // name and not with tappable(), which wants mapped widgets.
  JourneyTrack track(steps, 0, onTap);
  // Looked up again on each call, so no pointer from before a move is relied on.
  auto node = [&](int i) {
    return dynamic_cast<Surface*>(findWidget(track, [&](Gtk::Widget& w) {
      return w.get_name() == "journey-node-" + std::to_string(i);
    }));
  };
  // At step 0 there is nothing behind, and the current node doesn't take taps either.
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(node(i)->tappable()) << i;
  track.setCurrent(3, onTap);
  EXPECT_EQ(track.current(), 3);
  struct Case {
    int node;
    bool leadsBack;
  };
  // With step 3 current, nodes 0 and 2 lie behind and lead back, while 3 itself and 5 ahead don't.
  for (Case c : {Case{0, true}, Case{2, true}, Case{3, false}, Case{5, false}}) {
    EXPECT_EQ(node(c.node)->tappable(), c.leadsBack) << c.node;
    // A node that leads nowhere also loses its tooltip, so it doesn't promise a way back.
    EXPECT_EQ(node(c.node)->get_tooltip_text(),
              c.leadsBack ? "Voltar para " + steps[static_cast<size_t>(c.node)].label : "")
        << c.node;
  }
  node(1)->tap();
  // One tap, one entry: the second setup must not leave an earlier handler connected beside the
  // new one.
  EXPECT_EQ(tapped, std::vector<int>{1});
  // Back to step 1: step 2 is ahead again and its old handler is gone.
  track.setCurrent(1, onTap);
  EXPECT_FALSE(node(2)->tappable());
  EXPECT_TRUE(node(0)->tappable());
  // Without a handler even the finished nodes 0 to 3 stop taking taps.
  track.setCurrent(4, nullptr);
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(node(i)->tappable()) << "busy: " << i;
}

TEST(IdentityStepCheck, DebouncesAndDropsStaleAnswers) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  prepareLook();
  // The fake clock starts at the present time in milliseconds; g_get_real_time() counts in
  // microseconds.
  test::FakeClock clock(g_get_real_time() / 1000);
  std::vector<std::string> asked;
  // One open question per handle, so the test can answer them in the order it likes, including too
  // late.
  std::map<std::string, std::shared_ptr<Completer<UsernameCheck>>> pending;
  OnboardingController ctrl;
  ctrl.setDraftService(OnboardingDraftService([] { return std::optional<std::string>(); }));
  Gtk::OffscreenWindow win;
  IdentityStep step(
      ctrl,
      [&](std::string u) -> Task<UsernameCheck> {
        asked.push_back(u);
        // Shared by the map and the coroutine's frame, so the completer lives until both are
        // through with it.
        auto gate = std::make_shared<Completer<UsernameCheck>>();
        pending[u] = gate;
        co_return co_await gate->future();
      },
      [] { return std::string(); });
  win.add(step);
  win.show_all();
  processGtkEvents();
  auto advance = [&](int ms) {
    clock.advance(std::chrono::milliseconds(ms));
    processGtkEvents();
  };
  step.userEntry().set_text("maria");
  EXPECT_TRUE(step.checking()) << "checking from the first matching keystroke";
  advance(100);
  step.userEntry().set_text("maria_");  // ends with "_": not a shape to ask about
  advance(200);
  // Each edit starts the 400 ms again. This text comes 300 ms after "maria", so at the next check
  // 699 ms have passed since the first keystroke and still nothing was asked; one more millisecond
  // sends the single question.
  step.userEntry().set_text("maria_s");
  advance(399);
  EXPECT_TRUE(asked.empty());
  advance(1);
  EXPECT_EQ(asked, std::vector<std::string>{"maria_s"});
  EXPECT_TRUE(showsText(step, "Conferindo se está livre..."));

  // An answer for a text no longer in the field changes nothing.
  step.userEntry().set_text("maria_so");
  advance(400);
  // The older question is answered as free while the newer one is open. If that answer counted,
  // the field would call a handle free that nobody had confirmed.
  pending["maria_s"]->complete(UsernameCheck{true, {}});
  processGtkEvents();
  EXPECT_TRUE(step.checking());
  pending["maria_so"]->complete(UsernameCheck{false, "taken"});
  processGtkEvents();
  EXPECT_FALSE(step.checking());
  EXPECT_TRUE(showsText(step, "Username já em uso"));
  EXPECT_FALSE(ctrl.identityValid());

  // Shapes are refused at once, without asking.
  const std::pair<const char*, const char*> shapes[] = {
      {"ma", "Mínimo de 3 caracteres"},
      {"1maria", "Comece com letra. Use letras, números, . e _ sem repetir"},
      {"aaaaaaaaaaaaaaaaaaaaa", "Máximo de 20 caracteres"}};
  for (auto [text, message] : shapes) {
    step.userEntry().set_text(text);
    // Longer than the 400 ms debounce, so a question would have gone out by now if the shape
    // allowed one.
    advance(500);
    EXPECT_TRUE(showsText(step, message)) << text;
  }
  // The two questions from before: none of the refused shapes added another.
  EXPECT_EQ(asked.size(), 2u);
  win.remove();
}

// The caption under the @ and the label above it are drawn in their state's colour: light
// purple while checking, gold once free, red (caption and label) on an error, grey at rest.
TEST(IdentityStepCheck, CaptionAndLabelAreDrawnInTheStatesColour) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  prepareLook();
  // The colours that a drawn text is matched against; the names are what a failing check prints.
  const std::pair<Color, const char*> known[] = {{onboarding_kit::kRed, "red"},
                                                 {onboarding_kit::kGold, "gold"},
                                                 {onboarding_kit::kLightPurple, "light purple"},
                                                 {onboarding_kit::kGrey, "grey"},
                                                 {palette::kPaleMauve, "pale mauve"}};
  for (int width : {600, 1280}) {
    SCOPED_TRACE(width);
    test::FakeClock clock(1798200000000);  // a fixed instant: the check is about colours, not days
    // Holds the latest question alone, and stays null until the first one is asked.
    std::shared_ptr<Completer<UsernameCheck>> gate;
    OnboardingController ctrl;
    ctrl.setDraftService(OnboardingDraftService([] { return std::optional<std::string>(); }));
    Gtk::OffscreenWindow win;
    IdentityStep step(
        ctrl,
        [&](std::string) -> Task<UsernameCheck> {
          gate = std::make_shared<Completer<UsernameCheck>>();
          // A copy in the coroutine's frame keeps this completer alive even if a later question
          // replaces `gate`.
          auto waitFor = gate;
          co_return co_await waitFor->future();
        },
        [] { return std::string(); });
    win.set_default_size(width, 900);
    step.set_size_request(width, 900);
    win.add(step);
    win.show_all();
    processGtkEvents();
    // The named colour nearest to what the text is drawn in.
    auto inkOf = [&](const std::string& text) -> std::string {
      processGtkEvents();
      auto* w = test::findWidgetByText(step, text);
      // Returned as the answer, so a missing text fails the comparison with a readable reason
      // instead of a crash.
      if (!w) return "no \"" + text + "\" on the page";
      const auto ink =
          test::renderWidget(*w, w->get_allocated_width(), w->get_allocated_height()).inkColour();
      const char* best = "nothing drawn";
      // The limit is 4800, from 40 squared for each of three channels. A colour that isn't nearer
      // than this to a known one leaves "nothing drawn", so a stray colour isn't forced into the
      // closest name.
      int bestDistance = 3 * 40 * 40;
      for (auto [colour, name] : known) {
        const int d = test::colourDistance(ink, colour.argb());
        if (d < bestDistance) bestDistance = d, best = name;
      }
      return best;
    };
    auto advance = [&](int ms) {
      clock.advance(std::chrono::milliseconds(ms));
      processGtkEvents();
    };
    auto shot = [&](const std::string& name) {
      EXPECT_TRUE(test::renderToPng(step, shotDir() / (name + "-" + std::to_string(width) + ".png"),
                                    width, 900));
    };
    EXPECT_EQ(inkOf("3 a 20 caracteres, começando com letra."), "grey");
    EXPECT_EQ(inkOf("Seu @"), "pale mauve");
    step.userEntry().set_text("maria_s");
    advance(400);
    // The debounce has just run out, so the question must have been asked; the answer below goes
    // through this pointer.
    ASSERT_TRUE(gate);
    EXPECT_EQ(inkOf("Conferindo se está livre..."), "light purple");
    gate->complete(UsernameCheck{true, {}});
    processGtkEvents();
    EXPECT_EQ(inkOf("Livre. Esse @ é seu."), "gold");
    EXPECT_EQ(inkOf("Seu @"), "pale mauve");
    shot("identity-username-free");
    step.userEntry().set_text("ma");
    // Too short to ask about, so the red caption comes from the shape rule without a new question.
    advance(400);
    EXPECT_EQ(inkOf("Mínimo de 3 caracteres"), "red");
    EXPECT_EQ(inkOf("Seu @"), "red");
    shot("identity-username-error");
    step.userEntry().set_text("");
    // An empty field is unanswered, not wrong, so the error has to go with the text.
    advance(400);
    EXPECT_EQ(inkOf("Seu @"), "pale mauve") << "the label leaves red with the error";
    win.remove();
  }
}

// Without a connection the @ check says the connection is at fault and asks again by itself
// (sooner when the student comes back to the field), never waiting for another edit.
TEST(IdentityStepCheck, NoConnectionSaysSoAndAsksAgainByItself) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  prepareLook();
  test::FakeClock clock(g_get_real_time() / 1000);
  std::vector<std::string> asked;
  bool online = false;
  OnboardingController ctrl;
  ctrl.setDraftService(OnboardingDraftService([] { return std::optional<std::string>(); }));
  Gtk::OffscreenWindow win;
  IdentityStep step(
      ctrl,
      [&](std::string u) -> Task<UsernameCheck> {
        asked.push_back(u);
        // `online` is read at the moment of asking, so the test can change the connection between
        // two attempts.
        co_return online ? UsernameCheck{true, {}} : UsernameCheck{false, "network"};
      },
      [] { return std::string(); });
  win.add(step);
  win.show_all();
  processGtkEvents();
  auto advance = [&](int ms) {
    clock.advance(std::chrono::milliseconds(ms));
    processGtkEvents();
  };
  const std::string offline = "Sem conexão para conferir o @. Tentamos de novo sozinhos.";
  step.userEntry().set_text("caio_nunes");
  advance(400);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(showsText(step, offline));
  EXPECT_FALSE(showsText(step, "Erro ao verificar disponibilidade"));
  EXPECT_TRUE(step.retryPending());
  // The first retry comes after 2000 ms and the next after 4000: 3999 ms bring nothing, and the
  // one that follows sends the third question.
  advance(2000);
  EXPECT_EQ(asked.size(), 2u) << "asked again after 2 s";
  advance(3999);
  EXPECT_EQ(asked.size(), 2u) << "then waits longer";
  // Nothing is typed from here on; the success below comes from the scheduled retry alone.
  online = true;
  advance(1);
  EXPECT_EQ(asked.size(), 3u);
  EXPECT_TRUE(showsText(step, "Livre. Esse @ é seu."));
  EXPECT_FALSE(step.retryPending());
  EXPECT_EQ(ctrl.data().username, "caio_nunes");

  // Coming back to the field asks at once.
  online = false;
  step.userEntry().set_text("bia_nunes");
  advance(400);
  ASSERT_EQ(asked.size(), 4u);
  online = true;
  // The event is built by hand because an offscreen window gets no keyboard focus from the
  // desktop.
  GdkEvent* focus = gdk_event_new(GDK_FOCUS_CHANGE);
  focus->focus_change.in = TRUE;
  // Freeing the event also drops a reference to its window, so one is added here to keep the count
  // even.
  focus->focus_change.window = GDK_WINDOW(g_object_ref(win.get_window()->gobj()));
  gtk_widget_send_focus_change(GTK_WIDGET(step.userEntry().gobj()), focus);
  gdk_event_free(focus);
  processGtkEvents();
  // The clock hasn't moved since the fourth question, so this one comes from the focus and not
  // from the 2 s retry.
  EXPECT_EQ(asked.size(), 5u);
  EXPECT_TRUE(showsText(step, "Livre. Esse @ é seu."));
  win.remove();
}

// Month and year open the app's own menu: at most 320 high, the chosen item marked and in
// sight; picking an item answers the question. The bio shows its hint while empty.
TEST(IdentityStepCheck, BirthMenusAndBioHint) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  prepareLook();
  OnboardingController ctrl;
  ctrl.setDraftService(OnboardingDraftService([] { return std::optional<std::string>(); }));
  Gtk::OffscreenWindow win;
  win.set_default_size(900, 900);
  IdentityStep step(
      ctrl, [](std::string) -> Task<UsernameCheck> { co_return {}; }, [] { return std::string(); });
  win.add(step);
  win.show_all();
  ASSERT_TRUE(test::runUntilSettled(win));
  EXPECT_EQ(step.monthBox().shownText(), "Mês");
  EXPECT_EQ(step.yearBox().shownText(), "Ano");
  auto* hint = findWidget(step, [](Gtk::Widget& w) { return w.get_name() == "identity-bio-hint"; });
  ASSERT_TRUE(hint);
  EXPECT_TRUE(hint->get_mapped());
  EXPECT_EQ(test::widgetText(*hint), "Uma frase sobre você");
  step.bioView().get_buffer()->set_text("Treino todo dia.");
  processGtkEvents();
  // The hint hides as soon as the bio holds text, or the two would be drawn over each other.
  EXPECT_FALSE(hint->get_visible());

  step.yearBox().choose(2008);
  processGtkEvents();
  EXPECT_EQ(ctrl.data().birthYear, 2008);
  step.yearBox().openMenu();
  for (int i = 0; i < 5; ++i) processGtkEvents();
  Gtk::Widget* menu = step.yearBox().menu();
  ASSERT_TRUE(menu);
  EXPECT_TRUE(menu->get_style_context()->has_class("popup-menu")) << "the app's menu look";
  auto rowText = [](Gtk::Widget& row) {
    auto* l =
        findWidget(row, [](Gtk::Widget& w) { return dynamic_cast<Gtk::Label*>(&w) != nullptr; });
    return l ? test::widgetText(*l) : std::string();
  };
  auto rows = test::findAllWidgets(
      *menu, [](Gtk::Widget& w) { return w.get_style_context()->has_class("menu-row"); });
  EXPECT_EQ(rows.size(), 77u);
  auto selected = test::findAllWidgets(
      *menu, [](Gtk::Widget& w) { return w.get_style_context()->has_class("selected"); });
  // Exactly one marked row, asserted because its text is read by index right below.
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(rowText(*selected[0]), "2008");
  // 320 for the limit given above plus 12 on both sides, 344 in all. A menu tall enough for its 77
  // rows would be far over that.
  EXPECT_LE(menu->get_allocated_height(), 320 + 2 * 12) << "a short menu that scrolls";
  auto* row2006 = test::findWidget(*menu, [&](Gtk::Widget& w) {
    return w.get_style_context()->has_class("menu-row") && rowText(w) == "2006";
  });
  ASSERT_TRUE(row2006);
  // The rows must be buttons, as the cast isn't checked. clicked() goes the way of a real pick,
  // unlike choose(), which skips the menu.
  static_cast<Gtk::Button*>(row2006)->clicked();
  for (int i = 0; i < 5; ++i) processGtkEvents();
  EXPECT_EQ(ctrl.data().birthYear, 2006);
  EXPECT_EQ(step.yearBox().shownText(), "2006");
  step.monthBox().choose(3);
  // 3 gives "Março", so months count from 1 in the stored data too.
  EXPECT_EQ(ctrl.data().birthMonth, 3);
  EXPECT_EQ(step.monthBox().shownText(), "Março");
  win.remove();
}

// Tab walks the identity step in reading order: name, @, month, year, bio.
TEST(IdentityStepCheck, TabFollowsTheReadingOrder) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  prepareLook();
  OnboardingController ctrl;
  ctrl.setDraftService(OnboardingDraftService([] { return std::optional<std::string>(); }));
  Gtk::OffscreenWindow win;
  win.set_default_size(900, 900);
  IdentityStep step(
      ctrl, [](std::string) -> Task<UsernameCheck> { co_return {}; }, [] { return std::string(); });
  win.add(step);
  win.show_all();
  processGtkEvents();
  // The walk starts on the name, so the expected list begins with the field after it.
  step.nameEntry().grab_focus();
  std::vector<Gtk::Widget*> expected = {&step.userEntry(), &step.monthBox(), &step.yearBox(),
                                        &step.bioView()};
  for (Gtk::Widget* next : expected) {
    // Real key presses let GTK find the next widget itself, which is the order being tested.
    test::pressKey(win, GDK_KEY_Tab);
    Gtk::Widget* focus = win.get_focus();
    EXPECT_EQ(focus, next) << (focus ? focus->get_name().raw() : std::string("nothing"));
  }
  win.remove();
}

// The experience page restyles its tiles on each change: its bands ease from how they showed
// them, its note cross-fades from the old one, and the keys stay on the tile they chose with.
TEST(ChoiceStepsView, BandsAndNoteEaseFromWhatTheLastFillShowed) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  prepareLook();
  // The same changes run with and without motion: the end states must agree, and just the way
  // there differs.
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "motion");
    MotionPreferences::setAppReduced(reduced);
    OnboardingController ctrl;
    ctrl.setDraftService(OnboardingDraftService([] { return std::optional<std::string>(); }));
    Gtk::OffscreenWindow win;
    ExperienceStep step(ctrl);
    step.set_size_request(1280, 900);
    win.add(step);
    win.show_all();
    auto settle = [&] {
      processGtkEvents();
      EXPECT_TRUE(test::runUntilPainted(win, [] { return true; }));
    };
    auto named = [&](const std::string& name) {
      return findWidget(step, [&](Gtk::Widget& w) { return w.get_name() == name; });
    };
    // The animation that the band carries under the key "lit", or null if the band or the
    // animation is missing. Its target is where it is heading and its value is what is drawn now.
    auto band = [&](const std::string& level) {
      Gtk::Widget* w = named("level-band-" + level);
      return w ? LookMotion::find(*w, "lit") : nullptr;
    };
    auto bandInk = [&](const std::string& level) {
      auto* label =
          dynamic_cast<Gtk::Label*>(findWidget(*named("level-band-" + level), [](auto& w) {
            return dynamic_cast<Gtk::Label*>(&w) != nullptr;
          }));
      return test::renderWidget(*label, label->get_allocated_width(), label->get_allocated_height())
          .inkColour();
    };
    auto* slot = firstOf<FadeSwap>(step);
    ASSERT_TRUE(slot);
    settle();
    ASSERT_TRUE(band("advanced"));
    EXPECT_FALSE(slot->get_visible()) << "no note before a level is chosen";

    // The focus is put on the tile before the change, as it would be for someone choosing with the
    // keys.
    named("level-tile-advanced")->grab_focus();
    ctrl.setExperience("advanced");
    processGtkEvents();
    ASSERT_TRUE(band("advanced"));
    EXPECT_EQ(band("advanced")->target(), 1);
    // Holds with reduced motion as well: the start is recorded as unlit, and the value simply
    // arrives at once.
    EXPECT_EQ(band("advanced")->startValue(), 0) << "from the unlit band shown";
    if (reduced) EXPECT_EQ(band("advanced")->value(), 1) << "at once";
    ASSERT_TRUE(runUntil([&] { return band("advanced")->value() == 1; }));
    settle();
    // The limit is 2700, from 30 squared for each of three channels, so smoothed letter edges
    // don't fail the check.
    EXPECT_LT(test::colourDistance(bandInk("advanced"), Color(0xFF161216).argb()), 3 * 30 * 30);
    EXPECT_TRUE(slot->get_visible());
    EXPECT_TRUE(showsText(step, "Medalhista! Então pode esperar questão pesada."));

    // The old note and the lit band are remembered, to see below that the change eases these very
    // objects and doesn't make new ones.
    Gtk::Widget* gold = slot->shownChild();
    LookMotion* litBand = band("advanced");
    named("level-tile-zero")->grab_focus();
    ctrl.setExperience("zero");
    // Read in the turn the page is filled again: the fade is under way from then on, and a loaded
    // machine may run all of its frames in the time a drain of the main loop takes.
    ASSERT_TRUE(runUntil([&] { return slot->shownChild() != gold; }));
    ASSERT_TRUE(band("advanced") && band("zero"));
    EXPECT_EQ(band("advanced"), litBand) << "the lit band is kept and dims from lit";
    EXPECT_EQ(band("advanced")->target(), 0);
    EXPECT_EQ(band("zero")->target(), 1);
    if (reduced) EXPECT_EQ(band("advanced")->value(), 0) << "at once";
    EXPECT_EQ(slot->fading(), !reduced) << "the notes cross-fade";
    // With motion the old note has to stay visible to fade out; with reduced motion it must be
    // hidden already.
    EXPECT_EQ(gold->get_visible(), !reduced) << "the old note stays while it fades out";
    ASSERT_TRUE(runUntil([&] {
      return !slot->fading() && band("advanced")->value() == 0 && band("zero")->value() == 1;
    }));
    settle();
    EXPECT_FALSE(showsText(step, "Medalhista!"));
    EXPECT_TRUE(showsText(step, "Todo mundo começa da largada. O app vai do básico com você."));
    // Once dimmed, the band's text is back in the colour of its own tier.
    EXPECT_LT(test::colourDistance(bandInk("advanced"), choices::tierColour("advanced").argb()),
              3 * 30 * 30);
    // The page restyles its tiles in place. If it made them anew, the focused one would vanish and
    // the keys would lose their position.
    auto* focus = win.get_focus();
    EXPECT_TRUE(focus && focus->get_name() == "level-tile-zero") << "the keys stay on the tile";
    MotionPreferences::setAppReduced(false);
    win.remove();
  }
}

}  // namespace
}  // namespace pexaro
