// The Practice page, the state picker, the welcome flow and the Debug page as widgets, under
// Xvfb. The routes of tools are stand-ins registered in this test's own router only.

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <any>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/prefs/preferences_store.h"
#include "core/router/navigator.h"
#include "core/router/router.h"
#include "core/theme/app_fonts.h"
#include "core/utils/responsive.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/pages/debug/debug_screen.h"
#include "features/pages/home/beta_welcome_flow.h"
#include "features/pages/practice/controllers/practice_controller.h"
#include "features/pages/practice/controllers/study_stats_controller.h"
#include "features/pages/practice/widgets/practice_screen.h"
#include "features/pages/study/br_state_picker.h"
#include "features/pages/today/widgets/today_kit.h"
#include "features/screens/calendar/models/calendar_event.h"
#include "features/screens/simulations/services/simulation_list_cache.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"
#include "pexaro_tree_paths.h"
#include "support/gtk_helpers.h"
#include "support/local_stores.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using test::processGtkEvents;

// Google Test runs SetUp once before the first test. Without a display the preparation is skipped,
// and the widget tests then skip themselves.
struct PracticeUiKit : ::testing::Environment {
  void SetUp() override {
    if (test::gtkAvailable()) prepareUiKit();
  }
};
// The variable exists for its initialiser, which registers the environment before RUN_ALL_TESTS
// starts. Google Test takes ownership of the object, so nothing here deletes it.
const auto* const kPracticeUiKit = ::testing::AddGlobalTestEnvironment(new PracticeUiKit);

// Keeps the main loop turning for a fixed time. It suits checks that something does not happen,
// where there is no condition to wait for.
void practicePump(int ms) {
  // The monotonic clock counts microseconds, so 50 ms becomes 50,000. The 3 ms sleep between
  // rounds keeps the loop from spinning.
  const gint64 until = g_get_monotonic_time() + ms * 1000;
  while (g_get_monotonic_time() < until) {
    processGtkEvents();
    g_usleep(3000);
  }
}

// Shared between the stage and the sources it hands out. The first two fields count forced
// requests, while events is an input: the number of dates the fake loader returns.
struct StageCounters {
  int nextForced = 0;
  int focusForced = 0;
  int events = 6;
};

// A window with the overlay host over a navigator; "/praticar" shows the Practice page with
// fake sources, and the stand-in tool routes show a plain label.
struct PracticeStage {
  // Members are destroyed in reverse order, so the host with the navigator inside it goes before
  // the router the navigator refers to, and the window goes last.
  Gtk::OffscreenWindow window;
  std::unique_ptr<Router> router;
  std::unique_ptr<OverlayHost> host;
  Navigator* navigator = nullptr;
  std::shared_ptr<StageCounters> counters = std::make_shared<StageCounters>();
  // The sources read this through a pointer, so a test can change it after the page is built. The
  // page does not learn of it until its controller notifies.
  bool ai = false;

  explicit PracticeStage(int width, std::vector<std::string> toolRoutes = {"/questions", "/enem"},
                         int events = 6) {
    counters->events = events;
    RouterConfig config;
    RouteDef practice;
    practice.path = "/praticar";
    // The builder captures the stage and reads router when it runs, not when it is defined. At
    // this point router is still null, which is why the stage starts on "/start" and moves to the
    // Practice page once the pointer is set.
    practice.builder = [this](const RouteState&) -> std::shared_ptr<RoutePage> {
      PracticeScreen::Deps deps;
      deps.router = router.get();
      deps.makeController = controllerMaker();
      return std::make_shared<WidgetPage>(new PracticeScreen(std::move(deps)));
    };
    config.routes.push_back(practice);
    for (const std::string& path : toolRoutes) {
      RouteDef tool;
      tool.path = path;
      // The path is captured by value because the builder runs long after the loop, and possibly
      // after toolRoutes, is gone.
      tool.builder = [path](const RouteState&) {
        return std::make_shared<WidgetPage>(Gtk::manage(new Gtk::Label("tool " + path)));
      };
      config.routes.push_back(tool);
    }
    RouteDef start;
    start.path = "/start";
    start.builder = [](const RouteState&) {
      return std::make_shared<WidgetPage>(Gtk::manage(new Gtk::Label("start")));
    };
    config.routes.push_back(start);
    // The router exists before the Practice page is built.
    config.initialLocation = "/start";
    router = std::make_unique<Router>(std::move(config));
    host = std::make_unique<OverlayHost>();
    navigator = Gtk::manage(new Navigator(*router));
    host->setContent(*navigator);
    host->set_size_request(width, 800);
    window.set_default_size(width, 800);
    window.add(*host);
    window.show_all();
    router->go("/praticar");
    EXPECT_TRUE(test::runUntil([this] { return router->location() == "/praticar"; }));
    navigator->settle();
    EXPECT_TRUE(test::runUntilSettled(window));
  }
  // Running animations are finished first. Taking the host out of the window then lets the
  // unique_ptr destroy it while the window still exists.
  ~PracticeStage() {
    host->settleAnimations();
    window.remove();
  }
  // Builds the function that a PracticeScreen uses to make its controller. The counters are shared
  // and may outlive the stage, but the router and the AI flag are raw pointers into it, so the
  // function must not run after the stage is gone.
  std::function<std::unique_ptr<PracticeController>()> controllerMaker() {
    auto counters = this->counters;
    Router* r = router.get();
    bool* aiFlag = &ai;
    return [counters, r, aiFlag] {
      PracticeSources s;
      s.makeStats = [counters] {
        // The profile notifier and the weekly rooms are left unset; a controller here works from
        // the question count, the focus minutes and the next action.
        StudyStatsSources st;
        st.questionsAnswered = [] { return std::optional<int64_t>(12); };
        st.resolveNextAction = [counters](bool force) -> Task<void> {
          if (force) ++counters->nextForced;
          co_return;
        };
        st.fetchTodayMinutes = [counters](bool force) -> Task<std::optional<int64_t>> {
          if (force) ++counters->focusForced;
          // 95 minutes is 60 + 35, which the page shows as "1h 35min hoje".
          co_return std::optional<int64_t>(95);
        };
        // Time stands still at zero, so held focus minutes never grow old. A second fetch on this
        // stage has to come from a forced request.
        st.nowMs = [] { return int64_t(0); };
        return std::make_unique<StudyStatsController>(st);
      };
      s.loadEvents = [counters](int, int) -> Task<std::vector<CalendarEvent>> {
        std::vector<CalendarEvent> out;
        for (int i = 0; i < counters->events; ++i) {
          CalendarEvent e;
          e.id = std::to_string(i);
          e.title = "Inscrições da fase " + std::to_string(i + 1);
          // With today fixed at March 10, the first event runs from the 12th to the 20th and the
          // sixth from the 17th to the 25th. None has ended, so all of them qualify for the page.
          e.startDate = DateTime::local(2025, 3, 12 + i);
          e.endDate = DateTime::local(2025, 3, 20 + i);
          e.olympiad = OlympiadInfo{"o", "Olimpíada Brasileira", "OBMEP", "obmep", std::nullopt};
          out.push_back(e);
        }
        co_return out;
      };
      s.aiAllowed = [aiFlag] { return *aiFlag; };
      // A tool counts as existing when the router resolves its location without an error, so the
      // routes passed to the stage decide which tools appear.
      s.routeExists = [r](const std::string& l) { return r->resolve(l, {}).error.empty(); };
      s.today = [] { return DateTime::local(2025, 3, 10); };
      return std::make_unique<PracticeController>(std::move(s));
    };
  }

  // Searches the widget tree on every call, and gives null when no Practice page is in it.
  PracticeScreen* screen() {
    return dynamic_cast<PracticeScreen*>(test::findWidget(
        window, [](Gtk::Widget& w) { return dynamic_cast<PracticeScreen*>(&w) != nullptr; }));
  }
  // Waits until the layout, its tool grid and the events are there, then returns the layout.
  // Events arrive after the first build and show either as the card or as chips, so either form
  // ends the wait. A stage with zero events has nothing to wait for. The Practice page must be on
  // screen when this is called.
  PracticeLayout& settled() {
    PracticeScreen* s = screen();
    EXPECT_TRUE(test::runUntil([&] {
      processGtkEvents();
      return s->layout() && s->layout()->toolGrid() &&
             (counters->events == 0 || s->layout()->showsEventsCard() ||
              s->layout()->eventChipCount() > 0);
    }));
    return *s->layout();
  }
};

int gridRows(Gtk::Grid& grid) {
  int rows = 0;
  for (Gtk::Widget* c : grid.get_children()) {
    int top = 0;
    // GTK keeps the row as a child property of the grid, counted from zero. Five tools in three
    // columns have top values 0, 0, 0, 1, 1, so the highest plus one gives 2 rows; an empty grid
    // gives 0.
    gtk_container_child_get(GTK_CONTAINER(grid.gobj()), c->gobj(), "top-attach", &top, nullptr);
    rows = std::max(rows, top + 1);
  }
  return rows;
}

TEST(PracticeWidget, WideFrom980AndOnlyToolsWithAScreen) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  {
    // Each stage has a block of its own, so it is torn down before the next one is built. The
    // first two widths sit on either side of the limit: 980 is the first wide width and 979 the
    // last narrow one.
    PracticeStage stage(980,
                        {"/questions", "/enem", "/simulations", "/timer", "/ciclo-de-estudos"});
    PracticeLayout& wide = stage.settled();
    EXPECT_TRUE(wide.wide());
    EXPECT_EQ(gridRows(*wide.toolGrid()), 2) << "five tools in rows of three";
    EXPECT_TRUE(wide.showsEventsCard());
    EXPECT_FALSE(wide.showsQuickStarts()) << "no configuration screen: no quick starts";
    EXPECT_TRUE(test::findWidgetContainingText(stage.window, "12 resolvidas"));
    EXPECT_TRUE(test::findWidgetContainingText(stage.window, "1h 35min hoje"));
    EXPECT_TRUE(test::findWidgetContainingText(stage.window, "Buscar questão ou ferramenta"));
  }
  {
    PracticeStage stage(979,
                        {"/questions", "/enem", "/simulations", "/timer", "/ciclo-de-estudos"});
    PracticeLayout& narrow = stage.settled();
    EXPECT_FALSE(narrow.wide());
    EXPECT_EQ(gridRows(*narrow.toolGrid()), 3) << "five tools in rows of two";
    EXPECT_EQ(narrow.eventChipCount(), 6) << "the strip holds every event";
    // The tool is absent for two reasons here: the stage's AI flag is false and no "/ai-chat"
    // route is registered.
    EXPECT_FALSE(test::findWidgetByName(stage.window, "practice-tool-ai"));
  }
  {
    PracticeStage stage(1280);
    PracticeLayout& only = stage.settled();
    EXPECT_TRUE(test::findWidgetByName(stage.window, "practice-tool-questions"));
    EXPECT_TRUE(test::findWidgetByName(stage.window, "practice-tool-enem"));
    EXPECT_FALSE(test::findWidgetByName(stage.window, "practice-tool-timer"));
    // Two tools fit in the first row of three, so tools without a screen leave no gaps behind.
    EXPECT_EQ(gridRows(*only.toolGrid()), 1);
  }
}

// Pictures of the page with every tool and quick start (stand-in routes), to look at.
TEST(PracticeWidget, EveryToolAtWideAndNarrowWidths) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  const std::vector<std::string> all{"/questions",         "/enem",  "/simulations",
                                     "/ciclo-de-estudos",  "/timer", "/ai-chat",
                                     "/simulations/config"};
  const auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "practice";
  std::filesystem::create_directories(dir);
  for (int width : {1280, 600}) {
    PracticeStage stage(width, all);
    stage.ai = true;
    // The page was built while the flag was false, and the flag has no notifier of its own.
    // Notifying by hand makes the page read it again.
    stage.screen()->controller().notifyListeners();
    PracticeLayout& layout = stage.settled();
    // The quick starts need "/simulations/config", which this test registers. Waiting for them
    // before the picture keeps a half-built page out of the file.
    ASSERT_TRUE(test::runUntil([&] { return layout.showsQuickStarts(); }));
    ASSERT_TRUE(test::runUntilSettled(stage.window));
    EXPECT_TRUE(layout.showsQuickStarts());
    // Six tools fill two rows of three at 1280 and three rows of two at 600.
    EXPECT_EQ(gridRows(*layout.toolGrid()), width == 1280 ? 2 : 3);
    EXPECT_TRUE(test::findWidgetContainingText(stage.window, "Relâmpago"));
    EXPECT_TRUE(test::findWidgetContainingText(stage.window, "Pexaro AI"));
    // The check covers that the picture could be written, one file per width. Its contents are
    // compared with nothing.
    EXPECT_TRUE(test::renderToPng(
        *stage.host, dir / ("practice-all-" + std::to_string(width) + ".png"), width, 800));
  }
}

TEST(PracticeWidget, AToolOpensAndItsStatisticsRefreshOnReturn) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  PracticeStage stage(1280, {"/questions", "/timer"});
  stage.settled();
  PracticeScreen* screen = stage.screen();
  auto* card = dynamic_cast<Surface*>(test::findWidgetByName(stage.window, "practice-tool-timer"));
  ASSERT_TRUE(card);
  card->tap();
  EXPECT_TRUE(test::runUntil([&] { return stage.router->location() == "/timer"; }));
  // Taken while the tool is open, so loads from building the page are excluded and exactly one
  // more forced fetch must follow the return.
  const int forcedBefore = stage.counters->focusForced;
  stage.router->pop();
  ASSERT_TRUE(test::runUntil([&] {
    processGtkEvents();
    return screen->returns() == 1;
  }));
  // The refresh runs as a task after the return is noticed, so its counter gets a wait of its own.
  ASSERT_TRUE(test::runUntil([&] { return stage.counters->focusForced == forcedBefore + 1; }));
  EXPECT_GE(stage.counters->nextForced, 1);
}

TEST(PracticeWidget, ClosingAToolAfterTheScreenWentCallsNothing) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  PracticeStage stage(1280, {"/questions"});
  stage.settled();
  // A second Practice page opens a tool and is disposed while the tool is open.
  PracticeScreen::Deps deps;
  deps.router = stage.router.get();
  deps.makeController = stage.controllerMaker();
  // This page is never put in a window, so the test owns it and can delete it at a moment of its
  // choosing.
  auto* gone = new PracticeScreen(std::move(deps));
  processGtkEvents();
  // With no card on screen to tap, the action is called directly. It pushes the tool and leaves
  // the page waiting for its return.
  gone->actions().onOpen("/questions");
  EXPECT_TRUE(test::runUntil([&] { return stage.router->location() == "/questions"; }));
  const int before = stage.counters->nextForced;
  // The page goes while that return is still pending. Popping the route afterwards completes it,
  // and whatever was waiting must not touch the deleted page.
  delete gone;
  stage.router->pop();
  EXPECT_TRUE(test::runUntil([&] { return stage.router->location() == "/praticar"; }));
  // Both pages share these counters, so a refresh started by either one would show up here.
  EXPECT_EQ(stage.counters->nextForced, before) << "closing the tool calls nothing";
}

TEST(PracticeWidget, WithoutEventsThereIsNoCardAndNoOlympiadsSection) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  // With zero events settled() returns as soon as the tool grid exists, so the checks see a
  // finished page and not one still loading.
  PracticeStage wide(1280, {"/questions"}, 0);
  EXPECT_FALSE(wide.settled().showsEventsCard());
  PracticeStage narrow(600, {"/questions"}, 0);
  EXPECT_EQ(narrow.settled().eventChipCount(), 0);
  EXPECT_FALSE(test::findWidgetContainingText(narrow.window, "O que abre e fecha"));
}

// ---- state picker ----

struct ModalStage {
  Gtk::OffscreenWindow window;
  OverlayHost host;
  Gtk::Label page{"página"};
  explicit ModalStage(int width = 1280) {
    host.setContent(page);
    host.set_size_request(width, 800);
    window.add(host);
    window.show_all();
    processGtkEvents();
  }
  ~ModalStage() {
    host.settleAnimations();
    window.remove();
  }
};

TEST(BrStatePicker, EnterPicksTheFirstMatchAndTheOwnButtonItsState) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  ModalStage stage;
  PushResult r = showBrStatePickerDialog(stage.page, std::string("RJ"), std::string("BA"));
  ASSERT_TRUE(test::runUntil([&] { return test::findWidgetByName(stage.window, "state-picker"); }));
  auto* body =
      dynamic_cast<BrStatePickerBody*>(test::findWidgetByName(stage.window, "state-picker"));
  ASSERT_TRUE(body);
  // The current state, RJ, does not narrow the list; all 27 entries are there until something is
  // typed.
  EXPECT_EQ(body->shownCodes().size(), 27u);
  EXPECT_TRUE(test::findWidgetContainingText(stage.window, "Selecionar estado"));
  EXPECT_TRUE(test::findWidgetByName(stage.window, "state-picker-mine"));
  body->search().set_text("zzz");
  EXPECT_TRUE(body->showsEmpty());
  EXPECT_TRUE(test::findWidgetContainingText(stage.window, "Nenhum estado com esse nome."));
  body->search().activate();
  // A dialog that stays open produces no event to wait for, so the test gives a wrong close 50 ms
  // to show itself.
  practicePump(50);
  EXPECT_FALSE(r.done()) << "Enter without a match leaves it open";
  body->search().set_text("pa");
  EXPECT_EQ(body->shownCodes(), (std::vector<std::string>{"AP", "PA", "PB", "PR", "SP"}));
  body->search().activate();
  ASSERT_TRUE(test::runUntil([&] {
    processGtkEvents();
    return r.done();
  }));
  // Enter takes the first match in table order, not the best one: "pa" is the code of PA, but AP
  // comes first because "amapa" contains it.
  EXPECT_EQ(std::any_cast<std::string>(r.value()), "AP");

  PushResult mine = showBrStatePickerDialog(stage.page, std::nullopt, std::string("BA"));
  ASSERT_TRUE(
      test::runUntil([&] { return test::findWidgetByName(stage.window, "state-picker-mine"); }));
  auto* button =
      dynamic_cast<Gtk::Button*>(test::findWidgetByName(stage.window, "state-picker-mine"));
  ASSERT_TRUE(button);
  // The search narrows the list to Acre, so BA has no entry left in it. The button must answer
  // with its own state regardless of the filter.
  dynamic_cast<BrStatePickerBody*>(test::findWidgetByName(stage.window, "state-picker"))
      ->search()
      .set_text("acre");
  button->clicked();
  ASSERT_TRUE(test::runUntil([&] {
    processGtkEvents();
    return mine.done();
  }));
  EXPECT_EQ(std::any_cast<std::string>(mine.value()), "BA") << "even while the search hides it";

  // A current code that matches no state must still open the picker, and without a state of the
  // student's own the button and its text are left out.
  PushResult none = showBrStatePickerDialog(stage.page, std::string("XX"), std::nullopt);
  ASSERT_TRUE(test::runUntil([&] {
    // Two dialogs were closed on this stage before, so the wait asks for exactly one open modal
    // besides the picker itself.
    return stage.host.modalCount() == 1 && test::findWidgetByName(stage.window, "state-picker");
  }));
  EXPECT_FALSE(test::findWidgetByName(stage.window, "state-picker-mine"));
  EXPECT_FALSE(test::findWidgetContainingText(stage.window, "Meu estado"));
  stage.host.closeTopModal();
  ASSERT_TRUE(test::runUntil([&] {
    processGtkEvents();
    return none.done();
  }));
  // Dismissing completes the result with an empty value, so callers must check has_value() before
  // casting; std::any_cast to a string would throw here.
  EXPECT_FALSE(none.value().has_value()) << "dismissed: nothing";
}

// ---- welcome flow ----

TEST(BetaWelcome, SheetAndDialogFormsAndTheirSteps) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  ModalStage stage;
  int sent = 0;
  // The sender always reports failure, which takes the flow into its failed state without a
  // server.
  auto* view = Gtk::make_managed<BetaWelcomeView>(
      false, [&](std::optional<AcquisitionSource>) -> Task<bool> {
        ++sent;
        co_return false;
      });
  PushResult r = stage.host.showDialog(*view, DialogOptions{});
  EXPECT_TRUE(test::runUntil(
      [&] { return test::findWidgetContainingText(stage.window, "Bem-vindo ao Pexaro"); }));
  EXPECT_TRUE(test::findWidgetContainingText(stage.window, "VERSÃO BETA"));
  EXPECT_FALSE(test::findWidgetByName(stage.window, "beta-skip"));
  // The first press moves on to the question and sends nothing. The second press, after a source
  // is picked, is the one that counts in sent.
  view->pressPrimary();
  EXPECT_TRUE(test::runUntil([&] {
    return test::findWidgetContainingText(stage.window, "Por onde você conheceu o Pexaro?");
  }));
  auto* primary =
      dynamic_cast<TodayPressable*>(test::findWidgetByName(stage.window, "beta-primary"));
  ASSERT_TRUE(primary);
  EXPECT_FALSE(primary->enabled()) << "Enviar waits for a source";
  // Each source tile reads to assistive technology as a toggle button named by its label.
  Gtk::Widget* whatsapp = test::findWidgetByName(stage.window, "beta-source-whatsapp");
  ASSERT_TRUE(whatsapp);
  // The accessible object belongs to the widget, so the test does not release it.
  AtkObject* atk = gtk_widget_get_accessible(whatsapp->gobj());
  EXPECT_EQ(atk_object_get_role(atk), ATK_ROLE_TOGGLE_BUTTON);
  EXPECT_STREQ(atk_object_get_name(atk), "Grupos de WhatsApp");
  view->pickSource(AcquisitionSource::whatsapp);
  EXPECT_TRUE(test::runUntil([&] {
    // The button is looked up again on every round, so the check does not rely on the earlier
    // pointer surviving a rebuild after the choice.
    primary = dynamic_cast<TodayPressable*>(test::findWidgetByName(stage.window, "beta-primary"));
    return primary && primary->enabled();
  }));
  view->pressPrimary();
  ASSERT_TRUE(test::runUntil([&] {
    processGtkEvents();
    return view->state().failed();
  }));
  EXPECT_EQ(sent, 1);
  EXPECT_TRUE(test::findWidgetContainingText(stage.window, "Não deu para enviar agora."));
  EXPECT_FALSE(r.done()) << "a failed send keeps the flow open";
  // A failed send leaves the dialog open, so the test closes it and lets the loop run before the
  // stage is taken down.
  stage.host.closeTopModal();
  practicePump(50);
}

// ---- debug screen ----

struct DebugStage {
  test::TempDir dir{"debug-screen"};
  PreferencesStore prefs{dir.path() / "prefs.json"};
  ModalStage stage;
  DebugScreen* screen = nullptr;
  std::string clipboard;
  int signOuts = 0;
  explicit DebugStage(int width = 1280) : stage(width) {
    DebugScreen::Deps d;
    d.prefs = &prefs;
    d.userId = [] { return std::optional<std::string>("u-1"); };
    d.userEmail = [] { return std::optional<std::string>("aluno@pexaro.dev"); };
    // Names the preference that holds the session. The viewer and the copy both hide the value
    // stored under this key.
    d.sessionKey = [] { return std::string("sb-127-auth-token"); };
    d.copyToClipboard = [this](const std::string& t) { clipboard = t; };
    d.signOut = [this]() -> Task<void> {
      ++signOuts;
      co_return;
    };
    // A managed widget is owned by the container it is added to, so the stage keeps a plain
    // pointer and never deletes it.
    screen = Gtk::make_managed<DebugScreen>(d);
    stage.host.setContent(*screen);
    stage.window.show_all();
    EXPECT_TRUE(test::runUntilSettled(stage.window));
  }
};

TEST(DebugWidget, GroupsSessionViewerAndTools) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  DebugStage s;
  DebugGroup* session = s.screen->group("Sessão");
  ASSERT_TRUE(session);
  EXPECT_FALSE(session->open()) << "groups start closed";
  EXPECT_FALSE(test::findWidgetByName(*session, "debug-group-count")) << "an info card only";
  DebugGroup* local = s.screen->group("Dados locais");
  ASSERT_TRUE(local);
  EXPECT_TRUE(test::findWidgetByName(*local, "debug-group-count"));
  // The width is passed in directly, so the limit can be tested to the pixel without resizing a
  // window: 519 gives one column, 520 gives two.
  local->layoutFor(519);
  EXPECT_EQ(local->actionColumns(), 1);
  local->layoutFor(520);
  EXPECT_EQ(local->actionColumns(), 2);
  // The group is still closed, yet its text is found, so a group's contents are in the widget tree
  // before it is opened.
  EXPECT_TRUE(test::findWidgetContainingText(*session, "aluno@pexaro.dev"));

  // A route made of spaces counts as empty and is refused with a message.
  s.screen->routeField().set_text("   ");
  s.screen->submitRoute();
  EXPECT_EQ(s.screen->status().text(), "Digite uma rota válida.");

  s.prefs.setString("sb-127-auth-token", R"({"access_token":"segredo"})");
  // Together with the session entry this makes two keys, the number the viewer's title shows.
  s.prefs.setBool("presentation_seen", true);
  s.screen->openPreferences();
  EXPECT_TRUE(test::runUntil(
      [&] { return test::findWidgetContainingText(s.stage.window, "SharedPreferences (2)"); }));
  EXPECT_FALSE(test::findWidgetContainingText(s.stage.window, "segredo"));
  EXPECT_TRUE(test::findWidgetContainingText(s.stage.window, kDebugSessionMask));
  s.screen->copyPreferences();
  // An empty clipboard would pass this check too; the status on the next line confirms that a copy
  // took place.
  EXPECT_EQ(s.clipboard.find("segredo"), std::string::npos);
  EXPECT_EQ(s.screen->status().text(), "Copiado para clipboard.");

  ASSERT_TRUE(s.screen->runAction("Resetar tour"));
  EXPECT_FALSE(s.prefs.containsKey("presentation_seen")) << "the flag the guard reads";
  ASSERT_TRUE(s.screen->runAction("Limpar SharedPreferences"));
  ASSERT_TRUE(test::runUntil([&] { return s.signOuts == 1; }));
  // Resetting the tour removed one of the two keys, which leaves the session entry as the one
  // removed here. The second run finds an empty store and reports 0.
  EXPECT_EQ(s.screen->status().text(), "SharedPreferences limpo (1 chaves removidas).");
  EXPECT_TRUE(s.prefs.keys().empty());
  ASSERT_TRUE(s.screen->runAction("Limpar SharedPreferences"));
  EXPECT_EQ(s.screen->status().text(), "SharedPreferences limpo (0 chaves removidas).");
  s.stage.host.settleAnimations();
}

// The status banner spans the screen less 16 each side (at the window's scale), at most 760,
// centred.
TEST(DebugWidget, TheStatusBannerSpansTheScreenUpTo760) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  // One width on each side of the cap. With an inset of 16, 600 leaves 568 and the banner fills
  // it, while 1280 leaves 1248 and the banner stops at 760.
  for (int w : {600, 1280}) {
    SCOPED_TRACE(w);
    DebugStage s(w);
    // Submitting a blank route is a short way to make the banner appear.
    s.screen->routeField().set_text("   ");
    s.screen->submitRoute();
    Gtk::Widget* banner = test::findWidgetByName(*s.screen, "debug-status");
    ASSERT_TRUE(banner);
    ASSERT_TRUE(test::runUntil([&] {
      // GTK 3 reports a width of 1 for a widget that has not been laid out, so being mapped is not
      // enough before measuring.
      processGtkEvents();
      return banner->get_mapped() && banner->get_allocated_width() > 1;
    }));
    ASSERT_TRUE(test::runUntilSettled(*s.screen));
    Gtk::Widget* lane = test::findWidgetByName(*s.screen, "debug-status-lane");
    ASSERT_TRUE(lane);
    const int inset = lane->get_margin_start();
    // 16 at the scale of the window the screen is in (it had none when it was built).
    const WindowMetrics metrics{static_cast<double>(w), 800};
    const Responsive r(metrics);
    EXPECT_EQ(inset, static_cast<int>(r.space(16)));
    EXPECT_EQ(lane->get_margin_end(), inset);
    EXPECT_EQ(lane->get_margin_bottom(), inset);
    EXPECT_EQ(banner->get_allocated_width(), std::min(760, w - 2 * inset));
    int x = 0, y = 0;
    // Turns the banner's own origin into a position on the screen widget. The margin of 1 in the
    // check below covers the half pixel lost when the space left over is odd.
    banner->translate_coordinates(*s.screen, 0, 0, x, y);
    EXPECT_NEAR(x, (w - banner->get_allocated_width()) / 2, 1) << "centred";
    EXPECT_TRUE(test::renderToPng(s.stage.host,
                                  std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" /
                                      ("debug-status-" + std::to_string(w) + ".png"),
                                  w, 800));
    s.stage.host.settleAnimations();
  }
}

TEST(DebugWidget, NotificationTriggersReportWhatTheyDid) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  DebugStage s;
  DebugGroup* group = s.screen->group("Notificações");
  ASSERT_TRUE(group);
  // Each title is both the text shown in the group and the key runAction() takes. The reports all
  // differ, so a message left by the previous action cannot end the wait for the next one.
  const std::vector<std::pair<const char*, const char*>> actions{
      {"Ofensiva", "Notificação de ofensiva disparada."},
      {"Meta de estudo", "Notificação de meta de estudo disparada."},
      {"Motivação diária", "Notificação de motivação disparada."},
      {"Recap semanal", "Notificação de recap semanal disparada."},
      {"Cancelar todas", "Todas as smart notifications canceladas."},
  };
  for (const auto& action : actions) {
    const std::string title = action.first, report = action.second;
    SCOPED_TRACE(title);
    EXPECT_TRUE(test::findWidgetContainingText(*group, title));
    ASSERT_TRUE(s.screen->runAction(title));
    ASSERT_TRUE(test::runUntil([&] { return s.screen->status().text() == report; }));
  }
  EXPECT_TRUE(test::findWidgetContainingText(*group, "Dispara agora (ID 1220)"));
  s.stage.host.settleAnimations();
}

TEST(DebugWidget, TheCycleGroupInflatesOnlyWithASession) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  DebugStage s;
  DebugGroup* group = s.screen->group("Ciclo de Estudos");
  ASSERT_TRUE(group);
  for (CycleDebugProfile p : kCycleDebugProfiles) {
    // The title is put together from the profile's label, and running the action further down has
    // to build the same string to find it.
    const std::string title = std::string("Inflar: ") + cycleDebugProfileInfo(p).label;
    SCOPED_TRACE(title);
    EXPECT_TRUE(test::findWidgetContainingText(*group, title));
    EXPECT_TRUE(test::findWidgetContainingText(*group, cycleDebugProfileInfo(p).description));
  }
  EXPECT_TRUE(test::findWidgetContainingText(*group, "Volta a ler do servidor"));
  // No session in this stage: nothing is stored and the tool says why.
  ASSERT_TRUE(s.screen->runAction(std::string("Inflar: ") +
                                  cycleDebugProfileInfo(CycleDebugProfile::alto).label));
  // The refusal may arrive after runAction() has returned, so the status is waited for.
  ASSERT_TRUE(test::runUntil([&] {
    return s.screen->status().text() == "Sem sessão ativa — entre numa conta primeiro.";
  }));
  s.stage.host.settleAnimations();
}

// This test builds no widgets, so unlike the others it runs without a display.
TEST(DebugWidget, ClearingEveryCacheTakesTheMockExamCachesAlong) {
  test::TempDir dir{"debug-caches"};
  test::useFreshLocalStores(dir.path());
  SimulationStatsCache& stats = SimulationStatsCache::instance();
  // The cache is one instance for the whole process. A fixed owner is set for this test, and an
  // empty function is put back at the end so later tests do not inherit it.
  stats.setOwnerSourceForTesting([] { return std::string("me"); });
  SimulationListCache::instance().put("ongoing", std::make_shared<const SimulationListResult>());
  stats.putIndividual(Json{{"completed_simulations", 3}});
  // Both caches must hold something first, or the checks after clearing would pass without proving
  // anything.
  ASSERT_TRUE(SimulationListCache::instance().get("ongoing"));
  ASSERT_TRUE(stats.getIndividual());
  auto deps = DebugScreen::Deps::production(nullptr);
  test::runTask(deps.clearCaches());
  EXPECT_FALSE(SimulationListCache::instance().get("ongoing"));
  EXPECT_FALSE(stats.getIndividual());
  // Emptying memory forces the next read to go to the store, where a copy that survived the
  // clearing would come back.
  stats.clearMemory();
  EXPECT_FALSE(stats.getIndividual()) << "the stored copy went too";
  stats.setOwnerSourceForTesting({});
  // The stores keep their files in the temporary directory, so they are closed before that
  // directory is destroyed at the end of the scope.
  test::closeLocalStores();
}

}  // namespace
}  // namespace pexaro
