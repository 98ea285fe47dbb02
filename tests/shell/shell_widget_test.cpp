#include <gtest/gtest.h>

#include <gtkmm/offscreenwindow.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/app/my_app.h"
#include "core/app/shell_readings.h"
#include "core/async/completer.h"
#include "core/maintenance/maintenance_service.h"
#include "core/motion/frame_ticker.h"
#include "core/prefs/preferences_store.h"
#include "core/router/auth_guard_provider.h"
#include "core/router/navigator.h"
#include "core/theme/app_fonts.h"
#include "core/time/clock.h"
#include "core/user/age_unlock_overlay.h"
#include "core/utils/date_time.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/streak_level_up.h"
#include "features/screens/maintenance/maintenance_countdown_banner.h"
#include "features/screens/splash/splash_screen.h"
#include "features/screens/splash/splash_service.h"
#include "pexaro_tree_paths.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using test::processGtkEvents;

std::filesystem::path shellShotDir() {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "shell";
  std::filesystem::create_directories(dir);
  return dir;
}

// Fonts and the theme sheet, as the entry function prepares them.
struct ShellUiKit : ::testing::Environment {
  void SetUp() override {
    if (test::gtkAvailable()) prepareUiKit();
  }
};
const auto* const kShellUiKit = ::testing::AddGlobalTestEnvironment(new ShellUiKit);

void pumpFor(int ms) {
  const gint64 until = g_get_monotonic_time() + ms * 1000;
  while (g_get_monotonic_time() < until) {
    processGtkEvents();
    g_usleep(4000);
  }
}

struct PlainPage : RoutePage {};

// A window holding a navigator over a router with the splash at "/" and pages at "/hoje" and
// "/auth"; the guard is signed out, so the splash leads to "/auth".
struct SplashStage {
  Gtk::OffscreenWindow window;
  std::unique_ptr<Router> router;
  std::unique_ptr<AuthGuardProvider> guard;
  // Owned and declared last, so it goes (with its running transition) before the router.
  std::unique_ptr<Navigator> ownedNavigator;
  Navigator* navigator = nullptr;

  SplashStage(int width, SplashDeps deps, bool pendingLink = false) {
    AuthGuardDeps g;
    g.readPresentationSeen = [] { return std::optional<bool>(true); };
    guard = std::make_unique<AuthGuardProvider>(std::move(g));
    if (pendingLink) guard->savePendingDeepLink("/hoje");
    deps.guard = guard.get();
    RouterConfig config;
    RouteDef splash;
    splash.path = "/";
    splash.builder = splashPageBuilder(deps);
    RouteDef home;
    home.path = "/hoje";
    home.builder = [](const RouteState&) {
      return std::make_shared<WidgetPage>(Gtk::manage(new Gtk::Label("Hoje")));
    };
    RouteDef auth = home;
    auth.path = "/auth";
    config.routes = {splash, home, auth};
    router = std::make_unique<Router>(std::move(config));
    ownedNavigator = std::make_unique<Navigator>(*router);
    navigator = ownedNavigator.get();
    navigator->set_size_request(width, 720);
    window.add(*navigator);
    window.show_all();
    processGtkEvents();
  }
  ~SplashStage() { window.remove(); }
};

SplashDeps slowChecks(std::shared_ptr<Completer<void>> gate) {
  SplashDeps d;
  d.initializeStreak = [gate]() -> Task<void> { co_await gate->future(); };
  d.guardWait = std::chrono::milliseconds(10);
  return d;
}

// A start-up load that ends only when the test says so. The signed-out guard skips the streak
// step, so this is what keeps the splash on screen however late a busy machine draws it.
struct HeldMaintenance : MaintenanceReadings {
  std::shared_ptr<Completer<void>> gate;
  Task<void> initializeOnSplash() override {
    auto held = gate;
    co_await held->future();
  }
};

TEST(SplashScreenView, DrawsTheWordmarkAndLoaderAtNarrowAndWideWidths) {
  HeldMaintenance held;
  for (int width : {360, 1280}) {
    for (bool preferDark : {false, true}) {
      g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", preferDark,
                   nullptr);
      auto gate = std::make_shared<Completer<void>>();
      held.gate = gate;
      SplashDeps deps = slowChecks(gate);
      deps.maintenance = &held;
      SplashStage stage(width, std::move(deps));
      // Gold pixels (red high, blue low) in the centre, where the wordmark sits.
      auto goldIn = [width](const test::RenderedImage& image) {
        int gold = 0;
        for (int y = 360 - 120; y < 360 + 60; ++y)
          for (int x = width / 2 - 110; x < width / 2 + 110; ++x) {
            uint32_t p = image.pixel(x, y);
            if (((p >> 16) & 0xFF) > 0xB0 && (p & 0xFF) < 0x90) ++gold;
          }
        return gold;
      };
      // The wordmark and the loader enter over about 1.2 s; a loaded machine draws its first
      // frames late, so wait for them rather than for a fixed time.
      test::RenderedImage image;
      ASSERT_TRUE(test::runUntil([&] {
        image = test::renderWidget(*stage.navigator, width, 720);
        return !image.empty() && goldIn(image) > 500;
      }));
      const auto file = shellShotDir() / ("splash-" + std::to_string(width) + "-" +
                                          (preferDark ? "dark" : "light") + ".png");
      ASSERT_TRUE(test::renderToPng(*stage.navigator, file, width, 720));
      EXPECT_EQ(image.pixel(2, 2), 0xFF1A1A1Au);  // the page colour, whatever GTK prefers
      EXPECT_GT(goldIn(image), 500) << width;
      // The version label at the bottom right is drawn in grey.
      EXPECT_GT(image.countDifferent(0xFF1A1A1Au), 0u);
      gate->complete();
    }
  }
}

TEST(SplashScreenView, DeepLinkShowsAnEmptyPageAndGoesStraightOn) {
  SplashDeps d;
  d.guardWait = std::chrono::milliseconds(10);
  SplashStage stage(800, d, /*pendingLink=*/true);
  auto image = test::renderWidget(*stage.navigator, 800, 720);
  EXPECT_TRUE(image.isUniform());
  ASSERT_TRUE(test::runUntil([&] {
    processGtkEvents();
    return stage.router->location() == "/auth";
  }));
}

// A page that goes on while the splash is still leaving (a walk, a link) keeps the window: the
// splash's start-up ends afterwards and sends nobody back.
TEST(SplashScreenView, ALaterPageIsNotReplacedWhenTheStartUpEnds) {
  HeldMaintenance held;
  auto gate = std::make_shared<Completer<void>>();
  held.gate = gate;
  SplashDeps d;
  d.guardWait = std::chrono::milliseconds(10);
  d.maintenance = &held;
  SplashStage stage(800, d, /*pendingLink=*/true);
  stage.router->go("/hoje");
  gate->complete();
  for (int i = 0; i < 20; ++i) pumpFor(50);
  EXPECT_EQ(stage.router->location(), "/hoje");
}

TEST(SplashScreenView, LeavesAfterTheMinimumAndTheExit) {
  MotionPreferences::setAppReduced(true);
  SplashDeps d;
  d.guardWait = std::chrono::milliseconds(10);
  // The minimum runs from the splash's start, which is inside the stage's construction.
  const gint64 started = g_get_monotonic_time();
  SplashStage stage(800, d);
  ASSERT_TRUE(test::runUntil([&] {
    processGtkEvents();
    return stage.router->location() != "/";
  }));
  EXPECT_GE(g_get_monotonic_time() - started, 2'400'000);
  EXPECT_EQ(stage.router->location(), "/auth");
  MotionPreferences::setAppReduced(false);
}

TEST(AppRoot, FailedStartShowsAnErrorPageWhoseRetryStartsTheApp) {
  test::TempDir dir;
  PreferencesStore::useFileForTesting(dir.file("prefs.json"));
  int attempts = 0;
  std::vector<StartupStep> steps{{"servidor", [&]() -> Task<void> {
                                    if (++attempts == 1) throw std::runtime_error("sem rede");
                                    co_return;
                                  }}};
  Gtk::OffscreenWindow window;
  auto* app = Gtk::manage(new MyApp(std::move(steps), {}));
  app->set_size_request(900, 640);
  window.add(*app);
  window.show_all();
  ASSERT_TRUE(test::runUntil([&] {
    processGtkEvents();
    return app->failed();
  }));
  ASSERT_TRUE(test::runUntilSettled(window));  // the page's entrance has run
  ASSERT_TRUE(test::renderToPng(*app, shellShotDir() / "startup-error-900.png", 900, 640));
  EXPECT_TRUE(test::findWidgetByText(*app, "Não foi possível iniciar o Pexaro"));
  Gtk::Widget* label = test::findWidgetByText(*app, "Tentar novamente");
  ASSERT_TRUE(label);
  Surface* button = nullptr;
  for (Gtk::Widget* w = label; w && !button; w = w->get_parent())
    button = dynamic_cast<Surface*>(w);
  ASSERT_TRUE(button);
  button->tap();
  ASSERT_TRUE(test::runUntil([&] {
    processGtkEvents();
    return app->router() != nullptr;
  }));
  EXPECT_EQ(attempts, 2);
  EXPECT_FALSE(app->failed());
  EXPECT_EQ(app->router()->location(), "/");
  EXPECT_TRUE(test::findWidgetByName(*app, "splash-screen"));
  window.remove();
}

// A cause the student can mend replaces the general advice on the error page.
TEST(AppRoot, AFailureWithAKnownCauseShowsItOnTheErrorPage) {
  test::TempDir dir;
  PreferencesStore::useFileForTesting(dir.file("prefs.json"));
  const std::string text =
      "Não foi possível criar a pasta /home/ana/Documents/pexaro_db: sistema de arquivos somente "
      "leitura. Permita a gravação nesse local e tente de novo.";
  std::vector<StartupStep> steps{{"armazenamento local", [text]() -> Task<void> {
                                    throw StartupProblem(text);
                                    co_return;
                                  }}};
  Gtk::OffscreenWindow window;
  auto* app = Gtk::manage(new MyApp(std::move(steps), {}));
  app->set_size_request(600, 640);
  window.add(*app);
  window.show_all();
  ASSERT_TRUE(test::runUntil([&] {
    processGtkEvents();
    return app->failed();
  }));
  ASSERT_TRUE(test::runUntilSettled(window));
  ASSERT_TRUE(test::renderToPng(*app, shellShotDir() / "startup-error-folder-600.png", 600, 640));
  EXPECT_TRUE(test::findWidgetByText(*app, "Não foi possível iniciar o Pexaro"));
  EXPECT_TRUE(test::findWidgetByText(*app, text));
  EXPECT_FALSE(test::findWidgetByText(*app,
                                      "Verifique sua conexão com a internet e o espaço livre "
                                      "no computador e tente de novo."));
  window.remove();
}

template <typename W>
W* findOf(Gtk::Widget& root) {
  return dynamic_cast<W*>(
      test::findWidget(root, [](Gtk::Widget& w) { return dynamic_cast<W*>(&w) != nullptr; }));
}

// The maintenance strip sits outside every page (the splash too), above the age and level-up
// overlays, which wrap the navigator in that order.
TEST(AppRoot, MaintenanceStripAndCelebrationOverlaysWrapEveryPage) {
  test::TempDir dir;
  PreferencesStore::useFileForTesting(dir.file("prefs.json"));
  auto iso = [](int64_t ms) { return DateTime::fromEpochMs(ms, true).toIso(); };
  const int64_t now = Clock::instance().nowMs();
  nlohmann::ordered_json doc{{"v", 1},
                             {"now", iso(now)},
                             {"full",
                              {{"id", "w1"},
                               {"starts_at", iso(now + 4 * 60'000 + 30'000)},
                               {"ends_at", iso(now + 3'600'000)}}},
                             {"features", nlohmann::ordered_json::object()}};
  MaintenanceService::Deps d;
  d.fetchStatus = [doc](HttpHeaders) -> Task<nlohmann::ordered_json> { co_return doc; };
  d.readCache = [] { return std::optional<nlohmann::ordered_json>(); };
  d.writeCache = [](const nlohmann::ordered_json&) {};
  d.askAdmin = []() -> Task<nlohmann::json> { co_return nlohmann::json(false); };
  MaintenanceService service(d);
  MaintenanceService::setInstanceForTesting(&service);
  test::runTask(service.refresh(true));

  for (int width : {600, 1280}) {
    SCOPED_TRACE(width);
    Gtk::OffscreenWindow window;
    std::vector<StartupStep> steps{{"nada", []() -> Task<void> { co_return; }}};
    auto* app = Gtk::manage(new MyApp(std::move(steps), {}));
    app->set_size_request(width, 640);
    window.add(*app);
    window.show_all();
    ASSERT_TRUE(test::runUntil([&] {
      processGtkEvents();
      return app->router() != nullptr;
    }));
    MaintenanceCountdownBanner* banner = nullptr;
    ASSERT_TRUE(test::runUntil([&] {
      banner = findOf<MaintenanceCountdownBanner>(*app);
      return banner && banner->showingStrip();
    }));
    EXPECT_EQ(banner->stripText(), "Manutenção daqui a 4 minutos. Termine o que está fazendo.");
    auto* age = findOf<AgeUnlockOverlay>(*banner);
    ASSERT_TRUE(age);
    auto* levelUp = findOf<LevelUpOverlay>(*age);
    ASSERT_TRUE(levelUp);
    EXPECT_TRUE(findOf<Navigator>(*levelUp));
    EXPECT_TRUE(test::findWidgetByName(*levelUp, "splash-screen"));
    ASSERT_TRUE(test::renderToPng(
        *app, shellShotDir() / ("root-maintenance-strip-" + std::to_string(width) + ".png"), width,
        640));
    window.remove();
  }
  MaintenanceService::setInstanceForTesting(nullptr);
  test::drainMainContext();
}

}  // namespace
}  // namespace pexaro
