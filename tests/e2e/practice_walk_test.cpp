// The Practice tab, the welcome flow, the state picker and the Debug tab through the whole app
// against the development backend. aluno has never answered the welcome question, so his first
// Today visit asks it (a sheet on narrow windows, a dialog on wide ones) and never again.

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>

#include <fmt/format.h>

#include "backend/devbackend_process.h"
#include "core/router/auth_guard_provider.h"
#include "core/router/router.h"
#include "core/services/acquisition/acquisition_service.h"
#include "core/supabase/supabase_client.h"
#include "core/utils/debug_unlock.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "features/pages/debug/debug_screen.h"
#include "features/pages/debug/debug_tools.h"
#include "features/pages/home/beta_welcome_flow.h"
#include "features/pages/home/main_navigation_screen.h"
#include "features/pages/practice/controllers/practice_controller.h"
#include "features/pages/practice/widgets/practice_screen.h"
#include "features/pages/study/br_state_picker.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro::test {
namespace {

// Taps the rail or bottom-bar item of a tab, as a user would.
bool walkTapTab(AppRun& run, const std::string& label) {
  Gtk::Widget* item = nullptr;
  run.waitFor(
      [&] {
        item = findWidget(run.window(), [&](Gtk::Widget& w) {
          const std::string name = w.get_name();
          if (!w.get_mapped() ||
              (name != "rail-tile" && name != "rail-circle-button" && name != "bottom-nav-item"))
            return false;
          // Navigation items are named for assistive technologies by their label.
          AtkObject* atk = gtk_widget_get_accessible(w.gobj());
          const char* spoken = atk ? atk_object_get_name(atk) : nullptr;
          return spoken && label == spoken;
        });
        return item != nullptr;
      },
      std::chrono::seconds(5));
  for (Gtk::Widget* p = item; p; p = p->get_parent())
    if (auto* s = dynamic_cast<Surface*>(p); s && s->tappable()) {
      if (!run.tapWidget(*item)) return false;
      run.settle(300);
      return true;
    }
  ADD_FAILURE() << "no navigation item " << label;
  return false;
}

bool walkAcquisitionRow(AppRun& run) {
  auto handle = launch([]() -> Task<bool> {
    auto reply =
        co_await SupabaseClient::instance().from("user_acquisition").select("source").execute();
    co_return reply.data.is_array() && reply.data.size() == 1 &&
        reply.data[0]["source"] == "school";
  }());
  run.waitFor([&] { return handle.done(); });
  return handle.done() && !handle.failed() && handle.result();
}

void walkLandOn(AppRun& run, const std::string& email) {
  signInAs(run, email);
  ASSERT_TRUE(run.waitForLocation("/hoje"));
}

void walkAnswerWelcome(AppRun& run, bool sheet, const std::string& name) {
  ASSERT_TRUE(run.showsSoon("Bem-vindo ao Pexaro", std::chrono::seconds(30)))
      << "the welcome flow opens on the first Today visit";
  ASSERT_TRUE(run.named(sheet ? "beta-welcome-sheet" : "beta-welcome-dialog"));
  EXPECT_FALSE(run.named(sheet ? "beta-welcome-dialog" : "beta-welcome-sheet"));
  EXPECT_TRUE(run.shows("VERSÃO BETA"));
  EXPECT_TRUE(run.shows("Já dá para estudar de verdade"));
  run.settle(400);
  expectInk(run.shot(name + "-welcome"));
  ASSERT_TRUE(run.tap("beta-primary"));
  ASSERT_TRUE(run.showsSoon("Por onde você conheceu o Pexaro?"));
  EXPECT_TRUE(run.shows("Grupos de WhatsApp"));
  EXPECT_TRUE(run.shows("Pular"));
  ASSERT_TRUE(run.tap("beta-source-school"));
  run.settle(400);
  expectInk(run.shot(name + "-source"));
  ASSERT_TRUE(run.tap("beta-primary"));
  ASSERT_TRUE(run.waitFor([&] { return !run.shows("Por onde você conheceu o Pexaro?"); },
                          std::chrono::seconds(30)))
      << "a sent answer closes the flow";
  EXPECT_TRUE(walkAcquisitionRow(run)) << "the source reached the backend";
}

TEST(PracticeWalk, NarrowWelcomeSheetThenPracticeAtEveryWidth) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.width = 600;
  options.limit = std::chrono::seconds(240);
  runApp(home, backend, "practice", options, [&](AppRun& run) {
    walkLandOn(run, "aluno@pexaro.dev");
    walkAnswerWelcome(run, true, "aluno");

    ASSERT_TRUE(walkTapTab(run, "Praticar"));
    ASSERT_TRUE(run.waitForLocation("/praticar"));
    PracticeScreen* practice = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      practice = mappedOf<PracticeScreen>(run);
      return practice && practice->layout();
    }));
    run.settle(800);
    // The mock-exam tool's line: this week's rooms as the backend counts them.
    const nlohmann::json usage = run.rpc("get_weekly_simulation_usage");
    ASSERT_TRUE(usage.contains("rooms_created") && usage.contains("rooms_joined")) << usage.dump();
    const auto weekly = practice::simulationsStatLabel(
        WeeklyRooms{usage["rooms_created"].get<int64_t>(), usage["rooms_joined"].get<int64_t>()});
    ASSERT_TRUE(weekly);
    EXPECT_TRUE(run.showsSoon(*weekly)) << *weekly;
    const PracticeSnapshot s = practice->controller().snapshot();
    EXPECT_FALSE(s.events.empty()) << "the calendar has coming dates";
    std::vector<std::string> texts{"Praticar", "Tudo pra treinar, num lugar só.",
                                   practice::searchPlaceholder(s.aiAllowed)};
    if (!s.events.empty()) texts.push_back(s.events.front().title);
    for (const auto& tool : s.tools) texts.push_back(tool.title);
    shootWidths(run, "practice", {600, 1280}, texts);
    // The narrow page's "Olimpíadas" section leads to the catalog.
    if (!s.events.empty()) {
      run.resize(600, 820);
      ASSERT_TRUE(run.waitFor([&] { return practice->layout() && !practice->wide(); }));
      run.settle(500);
      ASSERT_TRUE(run.tap("Ver todas"));
      ASSERT_TRUE(run.waitForLocation("/olimpiadas"));
      run.router().pop();
      ASSERT_TRUE(run.waitForLocation("/praticar"));
      run.settle(300);
    }
    // The page's own width decides: 980 of it beside the rail is wide, 979 narrow.
    for (int available : {979, 980}) {
      // Beside the compact rail. The rail takes the form of the width before the last resize,
      // so the window passes by a width of the same form first.
      run.resize(available + 93, 820);
      run.settle(300);
      run.resize(available + 92, 820);
      run.settle(300);
      for (int i = 0; i < 2 && practice->get_allocated_width() != available; ++i) {
        run.resize(run.width() + available - practice->get_allocated_width(), 820);
        run.settle(300);
      }
      ASSERT_EQ(practice->get_allocated_width(), available);
      ASSERT_TRUE(run.waitFor([&] {
        return practice->layout() && practice->wide() == (available >= 980);
      })) << available;
      run.settle(500);
      expectInk(run.shot(fmt::format("practice-page-{}", available)));
    }
    EXPECT_EQ(practice->layout()->showsEventsCard(), !s.events.empty());

    // The search entry opens the palette; a tool with a screen opens and its statistics
    // refresh when it closes.
    ASSERT_TRUE(run.tap("practice-search"));
    ASSERT_TRUE(run.showsSoon("Novidades e avisos"));
    run.pressKey(GDK_KEY_Escape);
    run.settle(300);
    if (!s.tools.empty()) {
      const PracticeTool tool = s.tools.front();
      ASSERT_TRUE(run.tap("practice-tool-" + tool.id));
      ASSERT_TRUE(run.waitForLocation(tool.route));
      run.router().pop();
      ASSERT_TRUE(run.waitForLocation("/praticar"));
      EXPECT_TRUE(run.waitFor([&] { return practice->returns() == 1; }));
    }

    // Back on Today: the flow is not offered again in this shell.
    ASSERT_TRUE(walkTapTab(run, "Hoje"));
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.settle(1500);
    EXPECT_FALSE(run.shows("Bem-vindo ao Pexaro"));
  });
}

TEST(PracticeWalk, WideWelcomeDialogOnceThenTheStatePickerAndDebug) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.limit = std::chrono::seconds(240);
  runApp(home, backend, "practice-wide", options, [&](AppRun& run) {
    walkLandOn(run, "aluno@pexaro.dev");
    walkAnswerWelcome(run, false, "aluno");

    // The state picker at 1280.
    auto* shell = mappedOf<MainNavigationScreen>(run);
    ASSERT_TRUE(shell);
    PushResult picked = showBrStatePickerDialog(*shell, std::string("SP"), std::string("BA"));
    ASSERT_TRUE(run.showsSoon("Selecionar estado"));
    EXPECT_TRUE(run.shows("Meu estado"));
    EXPECT_TRUE(run.shows("Distrito Federal"));
    run.settle(300);
    expectInk(run.shot("state-picker"));
    auto* body = mappedOf<BrStatePickerBody>(run);
    ASSERT_TRUE(body);
    ASSERT_TRUE(run.typeInto(body->search(), "rio"));
    run.settle(200);
    EXPECT_EQ(body->shownCodes(), (std::vector<std::string>{"RJ", "RN", "RS"}));
    expectInk(run.shot("state-picker-rio"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
    ASSERT_TRUE(run.waitFor([&] { return picked.done(); }));
    EXPECT_EQ(std::any_cast<std::string>(picked.value()), "RJ");

    // The Debug tab joins once unlocked.
    EXPECT_FALSE(shell->tabs().available(AppTabs::kDebug));
    DebugUnlock::unlocked().setValue(true);
    ASSERT_TRUE(walkTapTab(run, "Debug"));
    ASSERT_TRUE(run.waitForLocation("/debug"));
    DebugScreen* debug = nullptr;
    ASSERT_TRUE(run.waitFor([&] { return (debug = mappedOf<DebugScreen>(run)) != nullptr; }));
    debug->group("Sessão")->toggle();
    run.settle(300);
    const auto user = AuthGuardProvider::instance().userId();
    ASSERT_TRUE(user);
    EXPECT_TRUE(run.shows(*user)) << "the session card shows the user id";
    EXPECT_TRUE(run.shows("aluno@pexaro.dev"));
    EXPECT_TRUE(run.shows("Auth Initialized"));
    expectInk(run.shot("debug"));
    // The notification triggers report what they did.
    debug->group("Notificações")->toggle();
    run.settle(300);
    ASSERT_TRUE(run.tap("Recap semanal"));
    ASSERT_TRUE(run.showsSoon("Notificação de recap semanal disparada."));
    expectInk(run.shot("debug-notifications"));
    // Its clearing would also clear a report shown within its 3 s.
    ASSERT_TRUE(run.waitFor([&] { return debug->status().text().empty(); }));
    debug->group("Notificações")->toggle();
    debug->group("Dados locais")->toggle();
    run.settle(200);
    ASSERT_TRUE(run.tap("Ver SharedPreferences"));
    ASSERT_TRUE(run.showsSoon("SharedPreferences ("));
    const std::string key = SupabaseClient::instance().auth().storageKey();
    EXPECT_TRUE(run.shows(key)) << "the session's entry is listed by its key";
    EXPECT_TRUE(run.shows(kDebugSessionMask));
    const std::string token = SupabaseClient::instance().auth().currentSession()->accessToken;
    EXPECT_FALSE(run.shows(token.substr(0, 24))) << "no token in the clear";
    run.settle(300);
    expectInk(run.shot("debug-prefs"));
    ASSERT_TRUE(run.tap("debug-prefs-copy"));
    ASSERT_TRUE(run.showsSoon("Copiado para clipboard."));
    const std::string clip = Gtk::Clipboard::get()->wait_for_text();
    EXPECT_EQ(clip.find(token), std::string::npos);
    EXPECT_NE(clip.find(key + " = " + kDebugSessionMask), std::string::npos);
    ASSERT_TRUE(run.typeInto(debug->routeField(), "/praticar"));
    debug->submitRoute();
    ASSERT_TRUE(run.waitForLocation("/praticar"));
  });
  // A later start of the app over the same account asks nothing.
  runApp(home, backend, "practice-again", options, [&](AppRun& run) {
    run.router();
    ASSERT_TRUE(run.waitForLocation("/hoje", std::chrono::seconds(20)));
    run.settle(2500);
    EXPECT_FALSE(run.shows("Bem-vindo ao Pexaro")) << "the answer was recorded";
  });
}

}  // namespace
}  // namespace pexaro::test
