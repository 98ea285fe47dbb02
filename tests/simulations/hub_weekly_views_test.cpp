// The hub's hero, weekly challenge cards and weekly ranking as widgets under Xvfb: the ranking
// against a real pexaro-devbackend (its rows, the student's own row, a failed fetch with its
// retry through the backend's outage switch), the cards' buttons in their states, the hero's
// actions, and the gallery pages at 600 and 1280 px (PNGs in test-output/simulations).

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>
#include <memory>

#include "core/async/completer.h"
#include "core/db/box_store.h"
#include "core/db/hive_db.h"
#include "core/net/soup_http_client.h"
#include "core/prefs/preferences_store.h"
#include "core/services/cache_service.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "devbackend_process.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/widgets/hub/hub_hero.h"
#include "features/screens/simulations/widgets/hub/weekly_ranking_sheet.h"
#include "features/screens/simulations/widgets/hub/weekly_section.h"
#include "pexaro_tree_paths.h"
#include "sim_hub_blocks.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using nlohmann::json;
using test::findWidgetByName;
using test::findWidgetByText;
using test::findWidgetContainingText;

// Every shot asks for the folder again. create_directories does nothing when it already exists and
// throws when it can't be made, so a returned path is usable.
std::filesystem::path hubOut() {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "simulations";
  std::filesystem::create_directories(dir);
  return dir;
}

// Turns both loops a fixed number of times with 3 ms between rounds, so the default 8 rounds give
// animations and timers at least 24 ms to move. It waits for no condition: a backend reply needs
// hubWaitFor first, then this for the layout that follows.
void hubSettle(int rounds = 8) {
  for (int i = 0; i < rounds; ++i) {
    test::processGtkEvents();
    test::drainMainContext();
    g_usleep(3000);
  }
}

// Waits for a state instead of a time, up to 8 s. GTK events are handled before each look at
// `done`, so the condition sees widgets already updated by the last event. The result has to be
// asserted by the caller, or a timeout would go unnoticed.
bool hubWaitFor(const std::function<bool()>& done) {
  return test::runUntil(
      [&] {
        test::processGtkEvents();
        return done();
      },
      std::chrono::milliseconds(8000));
}

// Every widget named `name` under `root`.
void hubCollect(Gtk::Widget& root, const std::string& name, std::vector<Gtk::Widget*>& out) {
  // The root itself counts and parents come before their children, so the result follows the order
  // in the tree. A widget has one name only: a row renamed to "weekly-rank-me" is no longer found
  // as "weekly-rank-row".
  if (root.get_name() == name) out.push_back(&root);
  if (auto* c = dynamic_cast<Gtk::Container*>(&root))
    for (Gtk::Widget* child : c->get_children()) hubCollect(*child, name, out);
}
// Gives an empty vector when nothing matches, so tests can check both exact counts and absence.
std::vector<Gtk::Widget*> hubAll(Gtk::Widget& root, const std::string& name) {
  std::vector<Gtk::Widget*> out;
  hubCollect(root, name, out);
  return out;
}

// The pointer entering or leaving `w`, as GDK reports it.
void hubCross(Gtk::Widget& w, bool enter) {
  GdkEvent* e = gdk_event_new(enter ? GDK_ENTER_NOTIFY : GDK_LEAVE_NOTIFY);
  // The event owns a reference to its window, which gdk_event_free drops again; without the extra
  // ref here the widget's own window would lose one. The widget must be realized, since
  // get_window() is null before that.
  e->crossing.window = static_cast<GdkWindow*>(g_object_ref(w.get_window()->gobj()));
  e->crossing.detail = GDK_NOTIFY_NONLINEAR;
  e->crossing.mode = GDK_CROSSING_NORMAL;
  // Delivered straight to this widget and handled before the call returns, without moving any real
  // pointer.
  gtk_widget_event(w.gobj(), e);
  gdk_event_free(e);
}

// A window of one width holding an overlay layer around `content`. `offscreen`: a window off
// the display every suite shares, for tests about hover: there the real pointer, and the windows
// other suites map under it, would send this window crossings of their own.
struct HubStage {
  // Members are built in the order they are declared, not in the order of this list: `own` has to
  // stay ahead of `window`, which refers to what it points at. They go in reverse, so the overlay
  // host is destroyed before the window that holds it.
  HubStage(int width, int height, Gtk::Widget& content, bool offscreen = false)
      : own(offscreen ? std::make_unique<Gtk::OffscreenWindow>() : std::make_unique<Gtk::Window>()),
        window(*own),
        width(width),
        height(height) {
    window.set_default_size(width, height);
    window.resize(width, height);
    auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
    // Without horizontal scrolling the content has to be laid out within the window's width, which
    // is what the width tests rely on; only the height may overflow.
    scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroll->add(content);
    host.setContent(*scroll);
    window.add(host);
    window.show_all();
    // The constructor returns with the widgets mapped and laid out. A sheet's fetch may already
    // have started, or even finished, by then.
    hubSettle();
  }
  // Open modals are closed and their animations run to the end while host and window still exist;
  // the two rounds then let work queued by the closing finish before the members are destroyed.
  ~HubStage() {
    while (host.modalCount() > 0) host.closeTopModal();
    host.settleAnimations();
    hubSettle(2);
  }
  std::unique_ptr<Gtk::Window> own;
  Gtk::Window& window;
  OverlayHost host;
  int width, height;
};

// A gallery block in a window of one width, its PNG written after the layout settles.
void hubShot(const std::string& block, int width, int height, const std::string& file) {
  // The block stays owned here; the window only borrows it, which is why it is taken out again at
  // the end.
  auto root = gallery::buildBlock(block);
  // A failed ASSERT in a helper leaves only this helper, so the gallery test still goes on to its
  // other shots.
  ASSERT_TRUE(root) << block;
  Gtk::Window window;
  window.set_default_size(width, height);
  window.resize(width, height);
  window.add(*root);
  window.show_all();
  hubSettle(20);
  // Not every block need have an overlay host at its root, hence the cast. The first settle lets
  // opening animations begin, this call brings them to their end, and the second settle lays out
  // the final state for the picture.
  if (auto* host = dynamic_cast<OverlayHost*>(root.get())) host->settleAnimations();
  hubSettle(20);
  ASSERT_TRUE(test::renderToPng(*root, hubOut() / (file + ".png"), width, height)) << file;
  if (auto* host = dynamic_cast<OverlayHost*>(root.get()))
    while (host->modalCount() > 0) host->closeTopModal();
  hubSettle(2);
  window.remove();
}

// Only the participant count varies. It stands for what the hub knew before the sheet asked, so
// tests choose it to differ from the reply's count and can tell which of the two is shown.
WeeklyChallenge hubEnemChallenge(int64_t participants) {
  WeeklyChallenge c;
  c.track = "enem";
  c.title = "Desafio ENEM da semana";
  c.questionCount = 10;
  c.durationSeconds = 1800;
  c.participants = participants;
  return c;
}

// One backend process, one signed-in client and one service serve the whole suite, so what a test
// changes on the backend is still there for the next. The first test counts on the student having
// no ENEM attempt yet.
class HubWeeklyViews : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Without a display nothing is built and the pointers below stay null. SetUp then skips each
    // test before its body could follow one, and TearDownTestSuite only resets pointers that are
    // already empty.
    if (!test::initGtkForTests()) return;
    dir() = std::make_unique<test::TempDir>();
    // Preferences and the box store are pointed into the temp folder before the client is made, so
    // the suite leaves the user's own data alone.
    PreferencesStore::useFileForTesting(dir()->path() / "prefs.json");
    CacheService::resetForTesting();
    HiveDB::instance().resetForTesting();
    BoxStore::instance().resetForTesting();
    BoxStore::instance().init(dir()->path() / "pexaro_db");
    // A static local is initialised once per process, so the fonts are not registered again when
    // the suite is set up a second time, as with --gtest_repeat.
    static const int fonts = registerAppFonts(defaultFontsDir());
    (void)fonts;
    // The first call of server() creates the backend process object, so it must come after the
    // display check. The session is kept in memory only and no login outlives the run.
    client() = std::make_unique<SupabaseClient>(SupabaseOptions{
        server().url(), test::DevBackendProcess::kKey, std::make_shared<SoupHttpClient>(),
        std::make_shared<MemorySessionStorage>(), nullptr});
    test::runTask(client()->start());
    // The demo student without exams: his ENEM challenge is taken here, so he ranks fifth.
    test::runTask(client()->auth().signInWithPassword("aluno@pexaro.dev", "pexaro123"));
    service() = std::make_unique<SimulationService>(*client());
  }
  // The service was built from the client, so it goes first, and the stores are reset once neither
  // is left. The temp folder and the backend are static locals that stay until the process ends.
  static void TearDownTestSuite() {
    service().reset();
    client().reset();
    CacheService::resetForTesting();
    HiveDB::instance().resetForTesting();
    BoxStore::instance().resetForTesting();
  }
  void SetUp() override {
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  }

  // Looks the service up when the sheet calls it, not when the lambda is made, and hands back the
  // service's own task. The service has to exist for each fetch, the retries included.
  static WeeklyRankingSheet::Fetch backendFetch() {
    return [](std::string track) { return service()->getWeeklyRanking(std::move(track)); };
  }
  // Returns only when the call has finished, so a backend switch set on one line is in force on
  // the next.
  static json rpc(const std::string& name, json params = json::object()) {
    return test::runTask(client()->rpc(name, std::move(params)));
  }
  // These accessors hold the shared objects as static locals, built at first use instead of at
  // program start. The pointers begin null and are filled by SetUpTestSuite.
  static std::unique_ptr<test::TempDir>& dir() {
    static std::unique_ptr<test::TempDir> d;
    return d;
  }
  static test::DevBackendProcess& server() {
    static test::DevBackendProcess s;
    return s;
  }
  static std::unique_ptr<SupabaseClient>& client() {
    static std::unique_ptr<SupabaseClient> c;
    return c;
  }
  static std::unique_ptr<SimulationService>& service() {
    static std::unique_ptr<SimulationService> s;
    return s;
  }
};

TEST_F(HubWeeklyViews, RankingSheetListsTheWeekAndMarksTheStudent) {
  // Before the student's own attempt: the seeded four, none of them him.
  {
    auto* sheet = Gtk::make_managed<WeeklyRankingSheet>(hubEnemChallenge(4), false, backendFetch());
    // Loading from construction on: no loop has turned yet, so the spinner is there before the
    // first frame.
    EXPECT_TRUE(sheet->loading());
    EXPECT_TRUE(findWidgetByName(*sheet, "weekly-ranking-spinner"));
    HubStage stage(600, 900, *sheet);
    ASSERT_TRUE(hubWaitFor([&] { return !sheet->loading(); }));
    hubSettle();
    EXPECT_EQ(hubAll(*sheet, "weekly-rank-row").size(), 4u);
    EXPECT_TRUE(hubAll(*sheet, "weekly-rank-me").empty());
    EXPECT_TRUE(findWidgetByText(*sheet, "Ana Clara Souza"));
    EXPECT_FALSE(findWidgetByName(*sheet, "weekly-ranking-spinner"));
  }

  // The first sheet and its stage are gone by here, so the attempt can't reach a list already on
  // screen.
  auto started = test::runTask(service()->startWeeklyChallenge("enem"));
  ASSERT_TRUE(started.ok()) << *started.error;
  rpc("dev_sim_start_now", json{{"p_room_id", started.data->roomId}});
  // Finished at once with no answers at all, which places the student behind the seeded four:
  // fifth of five.
  rpc("finish_simulation", json{{"p_room_id", started.data->roomId},
                                {"p_changes", json::array()},
                                {"p_timed_out", false}});

  // The dialog form: the header's count moves from the hub's 4 to the reply's 5.
  auto* sheet = Gtk::make_managed<WeeklyRankingSheet>(hubEnemChallenge(4), true, backendFetch());
  // Checked before any loop turn, while only the hub's count can be known. The leading space in
  // the text keeps 14 or 74 from matching as 4.
  EXPECT_TRUE(findWidgetContainingText(*sheet, " 4 participantes."));
  HubStage stage(1280, 900, *sheet);
  ASSERT_TRUE(hubWaitFor([&] { return !sheet->loading(); }));
  hubSettle();
  EXPECT_TRUE(findWidgetContainingText(*sheet, " 5 participantes."));
  EXPECT_FALSE(findWidgetContainingText(*sheet, " 4 participantes."));
  auto mine = hubAll(*sheet, "weekly-rank-me");
  ASSERT_EQ(mine.size(), 1u) << "the student's row is marked in the list, not appended";
  EXPECT_TRUE(findWidgetContainingText(*mine[0], " (você)"));
  EXPECT_TRUE(findWidgetByText(*mine[0], "5º"));
  // The divider belongs to an own row outside the list. Rank 5 is within the five listed, so it
  // must not appear.
  EXPECT_FALSE(findWidgetByName(*sheet, "weekly-ranking-divider"));
  EXPECT_TRUE(findWidgetByText(*sheet, "Fechar"));
}

TEST_F(HubWeeklyViews, AFailedFetchShowsAnErrorWithARetry) {
  // The outage has to be on before the sheet exists, since the sheet fetches without being asked.
  rpc("dev_sim_weekly_stall", json{{"p_on", true}});
  auto* sheet = Gtk::make_managed<WeeklyRankingSheet>(hubEnemChallenge(3), false, backendFetch());
  HubStage stage(600, 900, *sheet);
  ASSERT_TRUE(hubWaitFor([&] { return !sheet->loading(); }));
  hubSettle();
  EXPECT_TRUE(sheet->failed());
  EXPECT_TRUE(findWidgetByName(*sheet, "weekly-ranking-error"));
  EXPECT_FALSE(findWidgetByName(*sheet, "weekly-ranking-empty"))
      << "a failure must not read as an empty ranking";
  EXPECT_TRUE(findWidgetContainingText(*sheet, " 3 participantes.")) << "the hub's count stays";
  ASSERT_TRUE(sheet->retryButton());

  // Still down: the retry fails again and offers another.
  sheet->retryButton()->tap();
  // The tap puts the sheet back into loading before it returns. This also makes the next wait
  // meaningful: if the state were still "failed", hubWaitFor would return at once.
  EXPECT_TRUE(sheet->loading());
  EXPECT_TRUE(findWidgetByName(*sheet, "weekly-ranking-spinner"));
  ASSERT_TRUE(hubWaitFor([&] { return !sheet->loading(); }));
  hubSettle();
  EXPECT_TRUE(sheet->failed());
  // The button is asked for again after each failure and not kept from the first one, as the
  // sheet's content has changed in between.
  ASSERT_TRUE(sheet->retryButton());

  // Switched back before the tap so that this retry succeeds, and so that the outage doesn't carry
  // over to later tests on the same backend.
  rpc("dev_sim_weekly_stall", json{{"p_on", false}});
  sheet->retryButton()->tap();
  ASSERT_TRUE(hubWaitFor([&] { return !sheet->loading(); }));
  hubSettle();
  EXPECT_FALSE(sheet->failed());
  EXPECT_FALSE(findWidgetByName(*sheet, "weekly-ranking-error"));
  // No exact count: the backend lists four students when this test runs alone and five once the
  // first test has added the student's attempt.
  EXPECT_FALSE(hubAll(*sheet, "weekly-rank-row").empty());
}

TEST_F(HubWeeklyViews, OwnRowOutsideTheListIsAppendedAndTimesRead) {
  // A fixed reply in place of the backend. The lambda captures nothing, so its coroutine doesn't
  // depend on how long the closure lives.
  auto fetch = [](std::string) -> Task<std::optional<WeeklyRanking>> {
    co_return gallery::hubSampleRanking();
  };
  auto* sheet = Gtk::make_managed<WeeklyRankingSheet>(hubEnemChallenge(3), false, fetch);
  HubStage stage(600, 900, *sheet);
  ASSERT_TRUE(hubWaitFor([&] { return !sheet->loading(); }));
  hubSettle();
  // The student's row has a name of its own and is not among these six; with it the sheet shows
  // seven.
  EXPECT_EQ(hubAll(*sheet, "weekly-rank-row").size(), 6u);
  ASSERT_TRUE(findWidgetByName(*sheet, "weekly-ranking-divider"));
  auto* me = findWidgetByName(*sheet, "weekly-rank-me");
  ASSERT_TRUE(me);
  EXPECT_TRUE(findWidgetByText(*me, "73º"));
  EXPECT_TRUE(findWidgetByText(*me, "Você")) << "no suffix on the appended row";
  EXPECT_FALSE(findWidgetByName(*me, "weekly-rank-avatar"));
  // Minutes are bare and seconds have two digits: 61 s reads "1min 01s", 754 s reads "12min 34s".
  EXPECT_TRUE(findWidgetByText(*me, "1min 01s"));
  EXPECT_TRUE(findWidgetByText(*sheet, "12min 34s"));
  // 999999 s means no time: five of the six rows and the own row carry one.
  EXPECT_EQ(hubAll(*sheet, "weekly-rank-time").size(), 6u);
  EXPECT_TRUE(findWidgetContainingText(*sheet, " 74 participantes."));
}

TEST_F(HubWeeklyViews, ASheetClosedWhileLoadingDropsTheReply) {
  // Both are shared pointers captured by value: the test has to complete the reply and read the
  // count after the sheet, and its copy of the fetch, are gone.
  auto pending = std::make_shared<Completer<std::optional<WeeklyRanking>>>();
  auto calls = std::make_shared<int>(0);
  auto fetch = [pending, calls](std::string track) -> Task<std::optional<WeeklyRanking>> {
    ++*calls;
    EXPECT_EQ(track, "enem");
    // Captures live in the closure, not in the coroutine's frame. Nothing captured is read after
    // this await, so the resumed fetch doesn't need the closure the sheet was given.
    co_return co_await pending->future();
  };
  {
    auto* sheet = Gtk::make_managed<WeeklyRankingSheet>(hubEnemChallenge(3), false, fetch);
    HubStage stage(600, 900, *sheet);
    EXPECT_TRUE(sheet->loading());
  }
  // One fetch for one sheet: neither showing it nor closing it asks again.
  EXPECT_EQ(*calls, 1);
  // The reply lands after the sheet is gone: nothing may touch it (ASan would say so).
  pending->complete(gallery::hubSampleRanking());
  // The completed reply travels through the main loop, so the loop has to turn for a wrong access
  // to happen within this test.
  hubSettle();
}

TEST_F(HubWeeklyViews, WeeklyCardsStartContinueAndRank) {
  std::vector<std::string> started;
  // The second argument names the track whose start is under way; that card shows as busy. The
  // callback writes to `started`, which is declared first and so outlives the section.
  auto* section = Gtk::make_managed<SimWeeklySection>(
      gallery::hubSampleChallenges(), std::string("enem"),
      [&](const WeeklyChallenge& c) { started.push_back(c.track); });
  HubStage stage(1280, 900, *section);
  ASSERT_EQ(section->cards().size(), 2u);
  EXPECT_EQ(section->endsLabel(), "acaba em 3 dias");
  EXPECT_TRUE(findWidgetByText(*section, "acaba em 3 dias"));

  // These references hold only until an update replaces a card. After the changed reply below,
  // cards are read from the section again.
  SimWeeklyCard& olympiad = *section->cards()[0];
  SimWeeklyCard& enem = *section->cards()[1];
  // The completed olympiad card: own result, "Ver ranking", and its body opens the ranking.
  EXPECT_EQ(olympiad.buttonLabel(), "Ver ranking");
  EXPECT_TRUE(findWidgetByText(olympiad, "70%"));
  EXPECT_TRUE(findWidgetByText(olympiad, "5º de 12"));
  EXPECT_FALSE(findWidgetByName(olympiad, "weekly-crowd"));
  EXPECT_TRUE(olympiad.body().tappable());
  // The ENEM card under way: a spinner, no action, a body without a tap.
  EXPECT_TRUE(enem.busy());
  EXPECT_TRUE(findWidgetByName(enem, "weekly-cta-spinner"));
  EXPECT_FALSE(enem.button().tappable());
  EXPECT_FALSE(enem.body().tappable());
  EXPECT_EQ(hubAll(enem, "weekly-face").size(), 2u);
  EXPECT_TRUE(findWidgetByText(enem, "3 pessoas fizeram"));

  olympiad.button().tap();
  hubSettle();
  EXPECT_EQ(stage.host.modalCount(), 1) << "the ranking opens as a dialog from 700 wide";
  // On a completed card the button leads to the ranking and must not reach the start callback.
  EXPECT_TRUE(started.empty());
  stage.host.closeTopModal();
  stage.host.settleAnimations();
  hubSettle();

  // The hub hands the same reply again on every change of its own: the cards stay.
  const std::vector<SimWeeklyCard*> before = section->cards();
  section->update(gallery::hubSampleChallenges(), std::string("enem"));
  EXPECT_EQ(section->cards(), before);
  auto changed = gallery::hubSampleChallenges();
  changed.challenges[1].participants = 4;
  section->update(changed, std::string("enem"));
  hubSettle();
  EXPECT_NE(section->cards()[1], before[1]);
  EXPECT_TRUE(findWidgetByText(*section->cards()[1], "4 pessoas fizeram"));

  // The start clears: the ENEM card's button starts the challenge with that card's record.
  section->update(gallery::hubSampleChallenges(), std::nullopt);
  hubSettle();
  ASSERT_EQ(section->cards().size(), 2u);
  EXPECT_FALSE(section->cards()[1]->busy());
  EXPECT_EQ(section->cards()[1]->buttonLabel(), "Fazer o desafio");
  section->cards()[1]->button().tap();
  // Exactly one entry also shows that none of the earlier taps and updates started anything.
  EXPECT_EQ(started, (std::vector<std::string>{"enem"}));
  section->cards()[1]->rankingIcon().tap();
  hubSettle();
  EXPECT_EQ(stage.host.modalCount(), 1) << "the ranking icon always opens it";
  stage.host.closeTopModal();
  stage.host.settleAnimations();
  hubSettle();
}

TEST_F(HubWeeklyViews, AHostThatRebuildsFromTheStartTapKeepsTheCardsSound) {
  // The hub marks the track under way as soon as the start is asked for, from inside the tap.
  SimWeeklySection* section = nullptr;
  int starts = 0;
  // `section` is declared first and captured by reference because the callback needs the pointer
  // this very call returns. It is set long before a tap can happen.
  section = Gtk::make_managed<SimWeeklySection>(
      gallery::hubSampleChallenges(), std::nullopt, [&](const WeeklyChallenge& c) {
        ++starts;
        // Marking the track busy changes the card whose button is still handling its tap. That is
        // the point of the test: the handler must survive an update from within.
        section->update(gallery::hubSampleChallenges(), c.track);
      });
  HubStage stage(1280, 900, *section);
  // Used for the click only. The update may replace the card, so the checks afterwards go through
  // cards() again.
  SimWeeklyCard* enem = section->cards()[1];
  ASSERT_TRUE(test::pointerClickCentre(enem->button()));
  hubSettle();
  EXPECT_EQ(starts, 1);
  ASSERT_EQ(section->cards().size(), 2u);
  EXPECT_TRUE(section->cards()[1]->busy());
  EXPECT_TRUE(findWidgetByName(*section->cards()[1], "weekly-cta-spinner"));
  EXPECT_FALSE(section->cards()[0]->busy());
  // A second tap on the busy card starts nothing.
  section->cards()[1]->button().tap();
  EXPECT_EQ(starts, 1);
}

TEST_F(HubWeeklyViews, HoverLooksOnlyWhereATapLeadsSomewhere) {
  auto* section = Gtk::make_managed<SimWeeklySection>(gallery::hubSampleChallenges(), std::nullopt,
                                                      [](const WeeklyChallenge&) {});
  HubStage stage(1280, 900, *section, /*offscreen=*/true);
  auto* done = dynamic_cast<HubHoverSurface*>(&section->cards()[0]->body());
  auto* open = dynamic_cast<HubHoverSurface*>(&section->cards()[1]->body());
  auto* cta = dynamic_cast<HubHoverSurface*>(&section->cards()[1]->button());
  // Stops here if a cast fails, since the loop below follows all three pointers.
  ASSERT_TRUE(done && open && cta);
  for (HubHoverSurface* s : {done, open, cta}) hubCross(*s, true);
  // The look fades in over time, so the test waits for nearly 1. `open` received its enter event
  // at the same moment and has had just as long to move when it is checked for exactly 0.
  ASSERT_TRUE(hubWaitFor([&] { return cta->hoverT() > 0.99 && done->hoverT() > 0.99; }));
  EXPECT_DOUBLE_EQ(open->hoverT(), 0) << "a card that does not open the ranking has no hover look";
  for (HubHoverSurface* s : {done, cta}) hubCross(*s, false);
  ASSERT_TRUE(hubWaitFor([&] { return cta->hoverT() < 0.01 && done->hoverT() < 0.01; }));
}

TEST_F(HubWeeklyViews, CardsWithoutFacesAndGivenUpOnes) {
  auto states = gallery::hubStateChallenges();
  auto* section =
      Gtk::make_managed<SimWeeklySection>(states, std::nullopt, [](const WeeklyChallenge&) {});
  // 600 is below the 700 at which the ranking becomes a dialog, so the tap further down covers the
  // other form.
  HubStage stage(600, 1200, *section);
  ASSERT_EQ(section->cards().size(), 4u);
  EXPECT_EQ(section->endsLabel(), "acaba hoje");
  EXPECT_EQ(section->cards()[0]->buttonLabel(), "Continuar");
  EXPECT_FALSE(section->cards()[0]->body().tappable());
  SimWeeklyCard& abandoned = *section->cards()[1];
  EXPECT_EQ(abandoned.buttonLabel(), "Ver ranking");
  EXPECT_TRUE(findWidgetByName(abandoned, "weekly-crowd")) << "given up: the crowd, no result";
  EXPECT_TRUE(abandoned.body().tappable());
  abandoned.body().tap();
  hubSettle();
  EXPECT_EQ(stage.host.modalCount(), 1) << "a sheet below 700 wide";
  stage.host.closeTopModal();
  stage.host.settleAnimations();
  hubSettle();
  // No update has run since the section was built, so the cards are still the same ones after the
  // sheet has closed.
  SimWeeklyCard& nobody = *section->cards()[3];
  EXPECT_TRUE(findWidgetByName(nobody, "weekly-crowd-icon"));
  EXPECT_TRUE(findWidgetByText(nobody, "Seja a primeira pessoa a fazer"));
  EXPECT_TRUE(findWidgetByText(nobody, "Olimpíada"));
}

TEST_F(HubWeeklyViews, HeroActionsSkeletonsAndFigures) {
  int newExam = 0, join = 0, ai = 0;
  // Copies of these actions share the counters, because the lambdas refer to them. Taps on the
  // desktop and narrow heroes therefore add up.
  SimHubHeroActions actions;
  actions.onNewSimulation = [&] { ++newExam; };
  actions.onJoin = [&] { ++join; };
  actions.onCreateWithAi = [&] { ++ai; };
  actions.aiAllowed = true;

  auto* desk = Gtk::make_managed<SimHubHeroDesktop>(std::nullopt, actions);
  // The lambda is called on the spot and changes a copy. The AI callback stays set there, so only
  // the flag can account for the missing button.
  auto* narrowNoAi = Gtk::make_managed<SimHubHeroMobile>(gallery::hubSampleStats(), [&] {
    auto a = actions;
    a.aiAllowed = false;
    return a;
  }());
  auto* narrowAi = Gtk::make_managed<SimHubHeroMobile>(gallery::hubSampleStats(), actions);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  column->pack_start(*desk, Gtk::PACK_SHRINK);
  column->pack_start(*narrowNoAi, Gtk::PACK_SHRINK);
  column->pack_start(*narrowAi, Gtk::PACK_SHRINK);
  // The widths compared below exist only once the heroes are shown and laid out.
  HubStage stage(1280, 1000, *column);

  EXPECT_EQ(
      desk->heroLineText(),
      "Prova cronometrada, sozinho ou contra a galera. O primeiro já mostra onde você trava.");
  EXPECT_EQ(hubAll(*desk, "hero-stat-value").size(), 0u) << "skeletons while loading";
  ASSERT_TRUE(desk->showsAiAction());
  desk->primaryAction()->tap();
  desk->joinAction()->tap();
  desk->aiAction()->tap();
  EXPECT_EQ(newExam + join + ai, 3);

  // The same widget goes from skeletons to figures, and its line changes with them, without a new
  // hero being built.
  desk->setStats(gallery::hubSampleStats());
  hubSettle();
  EXPECT_EQ(desk->heroLineText(), "4 semanas seguidas fazendo simulado. Bora manter.");
  EXPECT_TRUE(findWidgetByText(*desk, "72%"));
  EXPECT_TRUE(findWidgetByText(*desk, "semanas seguidas"));
  EXPECT_TRUE(findWidgetByText(*desk, "Medalhas"));

  // With AI access the narrow "Código" and "Com IA" buttons share one row, half each.
  ASSERT_TRUE(narrowAi->showsAiAction());
  EXPECT_TRUE(findWidgetByText(*narrowAi, "Com IA"));
  EXPECT_EQ(narrowAi->aiAction()->get_parent(), narrowAi->joinAction()->get_parent());
  // One pixel of tolerance, since an odd width can't be halved evenly.
  EXPECT_NEAR(narrowAi->aiAction()->get_allocated_width(),
              narrowAi->joinAction()->get_allocated_width(), 1);
  narrowAi->aiAction()->tap();
  // One tap on the desktop hero earlier plus this one.
  EXPECT_EQ(ai, 2);

  // Without AI access the narrow "Código" button spans its row alone.
  EXPECT_FALSE(narrowNoAi->showsAiAction());
  EXPECT_FALSE(findWidgetByText(*narrowNoAi, "Com IA"));
  ASSERT_TRUE(narrowNoAi->joinAction());
  auto* row = dynamic_cast<Gtk::Box*>(narrowNoAi->joinAction()->get_parent());
  ASSERT_TRUE(row);
  EXPECT_EQ(row->get_children().size(), 1u);
  EXPECT_TRUE(findWidgetByText(*narrowNoAi, "Código"));
  EXPECT_TRUE(findWidgetByText(*narrowNoAi, "semanas"));
  // The bronze count is 0: its medal is dimmed.
  auto* bronze = findWidgetByName(*narrowNoAi, "hero-medal-bronze");
  ASSERT_TRUE(bronze);
  auto* bronzeBox = dynamic_cast<Gtk::Box*>(bronze);
  ASSERT_TRUE(bronzeBox);
  // GTK 3 stores opacity as an 8-bit alpha, in steps of about 0.004, so 0.3 does not read back
  // exactly.
  EXPECT_NEAR(bronzeBox->get_children().front()->get_opacity(), 0.3, 0.01);
}

TEST_F(HubWeeklyViews, GalleryPagesAtBothWidths) {
  // 600 and 1280 lie on either side of the 700 limit. The width goes into the file name, as in
  // hub_hero_600.png, so the shots don't overwrite each other.
  for (int width : {600, 1280}) {
    const std::string w = std::to_string(width);
    hubShot("sim-hub-hero", width, 1100, "hub_hero_" + w);
    hubShot("sim-hub-weekly", width, 1500, "hub_weekly_" + w);
    hubShot("sim-hub-ranking", width, 900, "hub_ranking_" + w);
  }
  // The narrowest desktop body: the three actions still share one line beside the figures.
  hubShot("sim-hub-hero", 1000, 1100, "hub_hero_1000");
  // The narrowest window: the statistics line and the button pair still fit.
  hubShot("sim-hub-hero", 360, 1100, "hub_hero_360");
  // The part after the colon picks a state of the same block.
  hubShot("sim-hub-ranking:failed", 600, 700, "hub_ranking_failed_600");
  hubShot("sim-hub-ranking:empty", 1280, 700, "hub_ranking_empty_1280");
}

}  // namespace
}  // namespace pexaro
