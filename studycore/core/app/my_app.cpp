#include "core/app/my_app.h"

#include "core/app/app_lifecycle.h"
#include "features/user/achievements/services/achievement_service.h"
#include "features/user/achievements/widgets/achievement_unlock_overlay.h"

#include <gtkmm/drawingarea.h>
#include <gtkmm/window.h>

#include <utility>

#include "core/app/app_router.h"
#include "core/app/deep_link_handler.h"
#include "core/app/profile_level_up.h"
#include "core/app/shell_readings.h"
#include "core/log/log.h"
#include "core/notify/change_notifier.h"
#include "core/router/auth_guard_provider.h"
#include "core/router/navigator.h"
#include "core/router/redirect_rules.h"
#include "core/router/router.h"
#include "core/services/notifications/notification_service.h"
#include "core/theme/app_theme.h"
#include "core/user/age_unlock_overlay.h"
#include "core/user/guardian/usage_tracker.h"
#include "core/utils/audio_helper.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/layout_blocks.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/streak_level_up.h"
#include "features/screens/ai/widgets/ai_unlock_dialog.h"
#include "features/screens/maintenance/maintenance_countdown_banner.h"
#include "features/screens/splash/splash_screen.h"
#include "features/screens/timer/services/timer_today_source.h"

namespace pexaro {

namespace {

MyApp*& myAppSlot() {
  static MyApp* app = nullptr;
  return app;
}

constexpr char32_t kIconCloudOff = 0xE08D;

// The level-up overlay's feed: the profile service's changes and its pending level-up.
sigc::signal<void()>& profileChangedSignal() {
  static sigc::signal<void()> signal;
  return signal;
}

// Paints the page colour while the start-up steps run, so the window is never blank white.
class StartupBackdrop : public Gtk::DrawingArea {
 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    cr->set_source_rgb(palette::kPageBackground.redF(), palette::kPageBackground.greenF(),
                       palette::kPageBackground.blueF());
    cr->paint();
    return true;
  }
};

}  // namespace

Router& appRouter(const ScreenBuilders& screens) {
  static std::unique_ptr<Router> router = [&screens] {
    ScreenBuilders all = screens;
    if (!all.count("/")) all["/"] = splashPageBuilder();
    return createAppRouter(all, AppRouterSources::shared());
  }();
  return *router;
}

MyApp* MyApp::instance() {
  return myAppSlot();
}

MyApp::MyApp(std::vector<StartupStep> steps, ScreenBuilders screens)
    : startup_(std::make_unique<AppStartup>(std::move(steps))), screens_(std::move(screens)) {
  set_name("pexaro-root");
  myAppSlot() = this;
  add(*Gtk::manage(new StartupBackdrop()));
  show_all();
  // A window returning to the foreground refreshes what may have changed meanwhile.
  signal_realize().connect([this] {
    if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) {
      activeConnection_ = window->property_is_active().signal_changed().connect(
          [this] { onWindowActiveChanged(); });
      // Minimised or withdrawn, the app is in the background; shown again, back in front.
      stateConnection_ = window->signal_window_state_event().connect(
          [this](GdkEventWindowState* e) {
            onWindowStateChanged(e->new_window_state);
            return false;
          },
          false);
      hideConnection_ = window->signal_hide().connect(
          [this] { onWindowStateChanged(GDK_WINDOW_STATE_WITHDRAWN); });
      // The X server says when another window covers this one whole, and when it no longer does.
      window->add_events(Gdk::VISIBILITY_NOTIFY_MASK);
      coverConnection_ = window->signal_visibility_notify_event().connect(
          [](GdkEventVisibility* e) {
            AppLifecycle::publishCovered(e->state == GDK_VISIBILITY_FULLY_OBSCURED);
            return false;
          },
          false);
    }
  });
  spawn(start(this, lifetime_.observer()));
}

MyApp::~MyApp() {
  // Quitting: whatever keeps running work keeps it for the next start.
  AppLifecycle::publish(AppLifecycleState::detached);
  lifetime_.invalidate();
  activeConnection_.disconnect();
  stateConnection_.disconnect();
  hideConnection_.disconnect();
  coverConnection_.disconnect();
  AppLifecycle::publishCovered(false);
  routeConnection_.disconnect();
  if (myAppSlot() == this) myAppSlot() = nullptr;
}

Task<void> MyApp::start(MyApp* self, LifetimeObserver alive) {
  const bool ok = co_await self->startup_->run();
  if (!alive) co_return;
  if (!ok) {
    self->showError();
    co_return;
  }
  try {
    co_await AudioHelper::init();
  } catch (const std::exception& e) {
    debugLog("⚠️ Início: áudio: {}", e.what());
  }
  if (!alive) co_return;
  // Pauses 3 s, then preloads; never awaited so it cannot hold the first frame.
  spawn(AudioHelper::warmUp());
  self->showRoot();
  spawn(retryPendingTimerUploads());
}

void MyApp::showError() {
  failed_ = true;
  if (get_child()) remove();
  auto* retry = kitButton("Tentar novamente", KitButtonKind::filled, [this] {
    failed_ = false;
    if (get_child()) remove();
    add(*Gtk::manage(new StartupBackdrop()));
    show_all();
    spawn(start(this, lifetime_.observer()));
  });
  retry->set_name("startup-retry");
  // A cause the student can mend is named; otherwise the general advice.
  const auto& problems = startup_->problems();
  auto* page = Gtk::manage(new AppEmptyState(
      "Não foi possível iniciar o Pexaro",
      problems.empty() ? std::string("Verifique sua conexão com a internet e o espaço livre no "
                                     "computador e tente de novo.")
                       : problems.front(),
      kIconCloudOff, palette::kErrorRed, retry));
  page->set_name("startup-error");
  page->set_valign(Gtk::ALIGN_CENTER);
  page->set_halign(Gtk::ALIGN_CENTER);
  auto* backdrop = Gtk::manage(new Gtk::Overlay());
  backdrop->add(*Gtk::manage(new StartupBackdrop()));
  backdrop->add_overlay(*page);
  add(*backdrop);
  show_all();
}

void MyApp::showRoot() {
  Router& router = appRouter(screens_);
  router_ = &router;
  if (get_child()) remove();

  auto* navigator = Gtk::manage(new Navigator(router));
  profileSubscription_ = profileNotifier().addListener([] { profileChangedSignal().emit(); });
  LevelUpFeed feed;
  feed.changed = &profileChangedSignal();
  feed.consume = consumeProfileLevelUp;
  feed.triggerLevelCheck = [](int level) {
    spawn(AchievementService::instance().triggerLevelCheck(level));
  };
  // Reaching level 5 opens the tutor: its celebration follows the level-up dialog.
  feed.shouldCelebrateAi = [] { return AiUnlockDialog::due(); };
  feed.showAiUnlock = [r = &router](Gtk::Widget& context) {
    return AiUnlockDialog::show(context, *r);
  };
  // Outermost first: the maintenance strip, the age unlocks, the level-up, the unlock toasts,
  // then the page.
  auto* unlocks = Gtk::manage(new AchievementUnlockOverlay(*navigator));
  auto* levelUp = Gtk::manage(new LevelUpOverlay(*unlocks, std::move(feed)));
  auto* age = Gtk::manage(new AgeUnlockOverlay(*levelUp, AuthGuardProvider::instance(), [] {
    Router& r = appRouter();
    // The privacy settings open only once their screen is registered.
    if (r.resolve("/config", {}).error.empty()) r.push("/config");
  }));
  auto* banner = Gtk::manage(new MaintenanceCountdownBanner(*age, bannerRouting(router)));
  auto* host = Gtk::manage(new OverlayHost());
  host->setContent(*banner);

  // Every press passes through; the notification layer hears of the activity first.
  add_events(Gdk::BUTTON_PRESS_MASK);
  signal_button_press_event().connect(
      [](GdkEventButton*) {
        NotificationService::instance().onUserActivity();
        return false;
      },
      false);
  add(*host);
  show_all();
  startDeepLinks();
}

// Links wait in the plugin until someone listens; the backend client is ready by now.
void MyApp::startDeepLinks() {
  if (deepLinks_) return;
  deepLinks_ = std::make_unique<DeepLinkHandler>(DeepLinkHandler::production());
  deepLinks_->listen();
}

BannerRouting MyApp::bannerRouting(Router& router) {
  routeConnection_.disconnect();
  routeConnection_ =
      router.signalChanged().connect([this](NavigationKind) { routeChanges_.notifyListeners(); });
  BannerRouting routing;
  routing.location = [&router] { return router.location(); };
  routing.changes = &routeChanges_;
  routing.featureForLocation = [](const std::string& location) {
    auto key = maintenanceFeatureKeyForLocation(location);
    return key ? maintenance_feature::fromKey(*key) : std::nullopt;
  };
  return routing;
}

void MyApp::onWindowActiveChanged() {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (!window) return;
  const bool active = window->property_is_active().get_value();
  // Usage counts only while the window is in front.
  if (!active && wasActive_)
    UsageTracker::instance().didChangeAppLifecycleState(AppLifecycleState::inactive);
  if (active && sawActive_ && !wasActive_) onResumed();
  if (active) sawActive_ = true;
  wasActive_ = active;
}

void MyApp::onWindowStateChanged(unsigned state) {
  const bool hidden = state & (GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_WITHDRAWN);
  if (hidden == hidden_) return;
  hidden_ = hidden;
  AppLifecycle::publish(hidden ? AppLifecycleState::paused : AppLifecycleState::resumed);
}

void MyApp::onResumed() {
  if (!router_) return;
  spawn(ShellReadings::maintenance().refresh());
  spawn(ShellReadings::accountStatus().refresh(false));
  spawn(profileOnAppResumed());
  spawn(retryPendingTimerUploads());
  NotificationService::instance().onAppResumed();
  UsageTracker::instance().didChangeAppLifecycleState(AppLifecycleState::resumed);
}

}  // namespace pexaro
