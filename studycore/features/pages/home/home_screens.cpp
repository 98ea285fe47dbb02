/*
 * Builds the home shell's page and supplies everything the shell needs from the rest of the app.
 * addHomeScreens registers one page builder under several tab locations; when it runs, it reads
 * the starting tab from the path and creates a MainNavigationScreen from a fresh ShellConfig. That
 * config carries tab factories, which the shell calls when it first mounts a tab, and callbacks
 * for sign-out, the palette and the entry dialogs. The callbacks that navigate share the one
 * Router pointer taken from appRouter(), so the router has to outlive every shell.
 */
#include "features/pages/home/home_screens.h"

#include <memory>
#include <vector>

#include "core/app/my_app.h"
#include "core/auth/auth_service.h"
#include "core/router/auth_guard_provider.h"
#include "core/router/navigator.h"
#include "core/services/notifications/notification_service.h"
#include "core/user/user_profile_service.h"
#include "core/widgets/interaction.h"
#include "features/pages/debug/debug_screen.h"
#include "features/pages/home/beta_welcome_flow.h"
#include "features/pages/home/command_palette.h"
#include "features/pages/home/main_navigation_screen.h"
#include "features/pages/liga/widgets/liga_screen.h"
#include "features/pages/practice/widgets/practice_screen.h"
#include "features/pages/today/services/next_action_service.h"
#include "features/pages/today/widgets/today_screen.h"
#include "features/screens/account_suspended/account_notices.h"
#include "features/screens/ai/widgets/ai_unlock_dialog.h"
#include "features/screens/maintenance/maintenance_notice.h"
#include "features/screens/update/desktop_update_dialog.h"
#include "features/user/profile/screens/profile_screens.h"

namespace pexaro {

namespace {

// The service object lives in the coroutine's frame, so it stays valid until signOut has finished.
Task<void> homeSignOut() {
  AuthService auth;
  co_await auth.signOut();
}

// The tabs whose screens are built; the others join as their screens land.
std::vector<int> homeTabsWithScreens() {
  // Keep this list in step with config.tabs in homeShellConfig: the list decides which tabs get a
  // location, the map decides which tabs the shell can mount.
  return {AppTabs::kToday, AppTabs::kPractice, AppTabs::kLeague, AppTabs::kMe, AppTabs::kDebug};
}

// Gives the dialog the Task<void> shape that the entry step expects; whatever show yields is
// dropped.
Task<void> celebrateAiUnlock(Gtk::Widget* view, Router* router) {
  co_await AiUnlockDialog::show(*view, *router);
}

// After "Escolher username": the profile as the server has it now (the disk copy when offline),
// and the editor over the page when it has a username to change.
Task<void> chooseUsernameAfterReturn(Gtk::Widget* view, Router* router) {
  // Taken before the wait, because the shell can be destroyed while the profile is being fetched.
  // The check after the wait then stops the push for a page that is gone.
  auto alive = widgetLifetime(*view);
  auto profile = co_await UserProfileService::instance().getProfile(true);
  if (!alive || !profile || profile->username.empty()) co_return;
  router->push("/eu/edit");
}

// The steps run after this function has returned, so the lambdas hold the shell and router as
// pointers copied by value, not references to locals. currentTab and shellShown are not set here;
// the shell's constructor fills them in before it builds the chain.
EntryChainSteps homeEntrySteps(Gtk::Widget& shell, Router* router) {
  EntryChainSteps steps;
  Gtk::Widget* view = &shell;
  steps.maintenanceNotice = [view] { return MaintenanceNotice::maybeShow(*view); };
  steps.accountWarning = [view] { return AccountWarningNotice::maybeShow(*view); };
  steps.accountReturned = [view, router] {
    return AccountReturnedNotice::maybeShow(
        *view, [view, router] { return chooseUsernameAfterReturn(view, router); });
  };
  steps.betaWelcome = [view] { return BetaWelcomeFlow::maybeShow(*view); };
  steps.adminDialogs = [view, router] {
    // The notice gets three callbacks: whether the sign-in happened during this run, whether a
    // route can be opened, and how to open it. A route counts as openable when the router resolves
    // it without an error, so it can be tested without navigating.
    return AdminDialogNotice::maybeShow(
        *view, [] { return AuthGuardProvider::instance().signedInDuringRun(); },
        [router](const std::string& route) { return router->resolve(route, {}).error.empty(); },
        [router](const std::string& route) { router->push(route); });
  };
  steps.shouldCelebrateAi = [] { return AiUnlockDialog::due(); };
  steps.celebrateAi = [view, router] { return celebrateAiUnlock(view, router); };
  steps.desktopUpdate = [view] { return DesktopUpdateDialog::maybeShow(*view); };
  return steps;
}

ShellConfig homeShellConfig() {
  ShellConfig config;
  Router* router = &appRouter();
  config.router = router;
  config.signOut = homeSignOut;
  config.openPalette = [router](Gtk::Widget& context) { showCommandPalette(context, *router); };
  config.afterFirstFrame = [] { NotificationService::instance().onAppResumed(); };
  config.entrySteps = [router](Gtk::Widget& shell) { return homeEntrySteps(shell, router); };
  // Runs at most once per shell in the normal path, since the shell keeps a mounted tab. The
  // screen is created with a bare new because the shell takes it over through Gtk::manage;
  // setActive keeps a plain pointer to it and must not be called after the widget is destroyed.
  // The other tab factories follow the same pattern.
  config.tabs[AppTabs::kToday] = [router]() -> ShellTab {
    TodayScreen::Deps deps;
    deps.router = router;
    deps.openPalette = [router](Gtk::Widget& context) { showCommandPalette(context, *router); };
    deps.invalidateNextAction = [] { NextActionService::instance().invalidate(); };
    auto* screen = new TodayScreen(std::move(deps));
    return ShellTab{screen, [screen](bool active) { screen->setActive(active); }};
  };
  config.tabs[AppTabs::kPractice] = [router]() -> ShellTab {
    PracticeScreen::Deps deps;
    deps.router = router;
    deps.openPalette = [router](Gtk::Widget& context) { showCommandPalette(context, *router); };
    auto* screen = new PracticeScreen(std::move(deps));
    return ShellTab{screen, [screen](bool active) { screen->setActive(active); }};
  };
  config.tabs[AppTabs::kLeague] = [router]() -> ShellTab {
    LigaScreen::Deps deps;
    deps.router = router;
    auto* screen = new LigaScreen(std::move(deps));
    return ShellTab{screen, [screen](bool active) { screen->setActive(active); }};
  };
  config.tabs[AppTabs::kMe] = [router]() -> ShellTab {
    auto* screen = new ProfileScreen(router);
    return ShellTab{screen, [screen](bool active) { screen->setActive(active); }};
  };
  config.tabs[AppTabs::kDebug] = [router]() -> ShellTab {
    auto* screen = new DebugScreen(DebugScreen::Deps::production(router));
    return ShellTab{screen, [screen](bool active) { screen->setActive(active); }};
  };
  return config;
}

}  // namespace

void addHomeScreens(ScreenBuilders& screens) {
  // Built when the router first shows a tab location; later tab locations update this shell.
  PageBuilder shell = [](const RouteState& state) -> std::shared_ptr<RoutePage> {
    // A path that belongs to no tab falls back to Today.
    const int index = AppTabs::indexOf(state.uri.path).value_or(AppTabs::kToday);
    auto* screen = new MainNavigationScreen(index, homeShellConfig());
    auto page = std::make_shared<WidgetPage>(screen);
    // Moving between tab locations reaches the existing shell through this hook, so mounted tabs
    // keep their state. The plain screen pointer relies on the page and its widget going away
    // together.
    page->onUpdate = [screen](const RouteState& next) {
      screen->followLocation(AppTabs::indexOf(next.uri.path).value_or(AppTabs::kToday));
    };
    return page;
  };
  // Only the tabs whose screens exist get a location.
  for (int index : homeTabsWithScreens()) screens[AppTabs::at(index).location] = shell;
}

}  // namespace pexaro
