/*
 * Maps route patterns to functions that make a fresh page for a RouteState. The patterns must
 * match the rows of the route table letter for letter, because buildAppRoutes looks the builders
 * up by that text. A builder reads parameters, query and extra from the state, creates the widget
 * with the router or hooks it needs, and wraps it in a WidgetPage. Screens that have a say in
 * going back also register a back handler. Nothing is built while the map is filled; that waits
 * until the router asks for a page.
 */
#include "core/app/app_screens.h"

#include <memory>

#include "core/app/my_app.h"
#include "core/auth/auth_service.h"
#include "core/router/auth_guard_provider.h"
#include "core/router/navigator.h"
#include "core/user/guardian/guardian_status_service.h"
#include "core/user/guardian/usage_tracker.h"
#include "core/user/profile_backend.h"
#include "core/widgets/interaction.h"
#include "features/guardian/screens/guardian_screens.h"
#include "features/pages/home/home_screens.h"
#include "features/screens/account_suspended/account_suspended_screen.h"
#include "features/screens/ai/screens/ai_chat_screen.h"
#include "features/screens/announcements/announcements_screen.h"
#include "features/screens/calendar/widgets/calendar_screen.h"
#include "features/screens/maintenance/maintenance_screen.h"
#include "features/screens/maintenance/status_page_kit.h"
#include "features/screens/olympiads/olympiad_detail_screen.h"
#include "features/screens/olympiads/olympiads_screen.h"
#include "features/screens/questions/screens/bank_screens.h"
#include "features/screens/simulations/screens/join_room_screen.h"
#include "features/screens/simulations/screens/simulation_answer_key_screen.h"
#include "features/screens/simulations/screens/simulation_config_screen.h"
#include "features/screens/simulations/screens/simulation_exam_screen.h"
#include "features/screens/simulations/screens/simulation_history_screen.h"
#include "features/screens/simulations/screens/simulation_results_screen.h"
#include "features/screens/simulations/screens/simulation_wait_screen.h"
#include "features/screens/simulations/screens/simulation_waiting_results_screen.h"
#include "features/screens/simulations/screens/simulations_screen.h"
#include "features/screens/study_cycle/dashboard/screens/study_cycle_dashboard_screen.h"
#include "features/screens/study_cycle/screens/study_cycle_screen.h"
#include "features/screens/study_cycle/screens/study_group_detail_screen.h"
#include "features/screens/time_up/time_up_screen.h"
#include "features/screens/timer/history/screens/history_screen.h"
#include "features/screens/timer/services/focus_cockpit_service.h"
#include "features/screens/timer/widgets/timer_screen.h"
#include "features/user/achievements/screens/achievements_screen.h"
#include "features/user/auth/screens/auth_screens.h"
#include "features/user/avatar/avatar_editor_screen.h"
#include "features/user/onboarding/widgets/onboarding_screen.h"
#include "features/user/presentation/presentation_screen.h"
#include "features/user/profile/screens/profile_screens.h"
#include "features/user/settings/screens/config_screen.h"
#include "features/user/settings/screens/profile_update_screen.h"
#include "features/user/settings/screens/teen_guardian_screen.h"

namespace pexaro {

namespace {

// The actions reach the router and the guard when they are called, so they hold no pointer to
// either.
AuthScreenActions authScreenActions() {
  AuthScreenActions actions;
  actions.go = [](const std::string& location) { appRouter().go(location); };
  actions.clearPasswordRecovery = [] { AuthGuardProvider::instance().clearPasswordRecovery(); };
  return actions;
}

// Login and sign-up share this builder; the mode is fixed when the map is filled, the page is made
// anew on each call.
PageBuilder authPageBuilder(AuthMode mode) {
  return [mode](const RouteState&) -> std::shared_ptr<RoutePage> {
    return std::make_shared<WidgetPage>(createAuthPage(mode, authScreenActions()));
  };
}

PageNavigation pageNavigation() {
  PageNavigation nav;
  nav.go = [](const std::string& location) { appRouter().go(location); };
  nav.canPop = [] { return appRouter().canPop(); };
  nav.pop = [] { appRouter().pop(); };
  return nav;
}

// The service is local to the coroutine, so it lives in the coroutine's frame until the sign-out
// has finished.
Task<void> signOutOfApp() {
  AuthService auth;
  co_await auth.signOut();
}

// For screens that need no back handler. The function is moved into the builder, which may call it
// many times.
PageBuilder widgetPage(std::function<Gtk::Widget*(const RouteState&)> make) {
  return [make = std::move(make)](const RouteState& state) -> std::shared_ptr<RoutePage> {
    return std::make_shared<WidgetPage>(make(state));
  };
}

// The pages that close the app answer the system back themselves: whole-app maintenance, the
// suspension and the time-up pages refuse it; a feature's maintenance page leaves as its own
// back button does.
template <typename Screen>
PageBuilder closedPage(std::function<Gtk::Widget*(const RouteState&)> make) {
  // Screen must have a handleBack method. The handler returns true whatever that method does, so
  // the request counts as answered even when the screen refuses to leave.
  return [make = std::move(make)](const RouteState& state) -> std::shared_ptr<RoutePage> {
    Gtk::Widget* widget = make(state);
    auto page = std::make_shared<WidgetPage>(widget);
    // The factory returns a plain Gtk::Widget, so the real type is checked at run time; a widget
    // of another type gets a page without a handler.
    if (auto* screen = dynamic_cast<Screen*>(widget))
      page->addBackHandler(screen, [screen] {
        screen->handleBack();
        return true;
      });
    return page;
  };
}

}  // namespace

// startApplication evaluates this before MyApp's constructor runs, so each use of appRouter()
// below sits inside a lambda and not in the body itself.
ScreenBuilders appScreens() {
  ScreenBuilders screens;
  screens["/auth"] = authPageBuilder(AuthMode::login);
  screens["/auth/signup"] = authPageBuilder(AuthMode::signup);
  screens["/reset-password"] = [](const RouteState&) -> std::shared_ptr<RoutePage> {
    return std::make_shared<WidgetPage>(createResetPasswordScreen(authScreenActions()));
  };
  // One builder serves both maintenance patterns; the "feature" parameter tells the screen which
  // of the two was opened.
  auto maintenance = closedPage<MaintenanceScreen>([](const RouteState& state) {
    return makeMaintenanceScreen(state.param("feature"), pageNavigation());
  });
  screens["/manutencao"] = maintenance;
  screens["/manutencao/:feature"] = maintenance;
  screens["/conta-suspensa"] = closedPage<AccountSuspendedScreen>(
      [](const RouteState&) { return makeAccountSuspendedScreen(pageNavigation(), signOutOfApp); });
  screens["/tempo-esgotado"] = closedPage<TimeUpScreen>([](const RouteState&) {
    return makeTimeUpScreen(
        [] {
          const GuardianStatusService& g = GuardianStatusService::instance();
          // Both fields stay at their defaults when unknown: the limit without loaded controls,
          // the name without a status or without a link in it.
          TimeUpInfo info;
          if (auto c = g.controls()) info.dailyLimitMinutes = c->dailyLimitMinutes;
          if (g.status() && g.status()->link) info.guardianName = g.status()->link->guardianName;
          return info;
        },
        []() -> Task<void> {
          // The refresh is awaited first, so the tracker synchronises after new controls have had
          // their chance to arrive.
          co_await GuardianStatusService::instance().refresh(true);
          UsageTracker::instance().sync();
        },
        signOutOfApp);
  });
  screens["/responsavel"] = widgetPage([](const RouteState& state) -> Gtk::Widget* {
    // The pointer is null when the navigation brought no string along. The text is copied, so the
    // screen does not depend on the route state.
    const std::string* notice = state.extraAs<std::string>();
    return createGuardianHomeScreen(notice ? std::optional<std::string>(*notice) : std::nullopt);
  });
  // The link's token is read once; the location then drops it, so no later navigation, redirect
  // or log line carries it (the page keeps its state across that replace).
  auto tokenPage = [](const char* path, const char* param,
                      Gtk::Widget* (*make)(std::optional<std::string>)) -> PageBuilder {
    // The path and parameter name are kept as plain pointers, so callers must pass text that lives
    // as long as the program, such as literals.
    return [path, param, make](const RouteState& state) -> std::shared_ptr<RoutePage> {
      auto token = state.query(param);
      auto page = std::make_shared<WidgetPage>(make(token));
      if (token) {
        // Copied to a string because the deferred function below outlives this call.
        const std::string bare = path;
        // The replacement waits, as the router is still in the middle of opening this page. By
        // then the user may be elsewhere, so the location is checked again:
        // "/responsavel/entrar?th=..." becomes "/responsavel/entrar", while any other location is
        // left alone.
        beforeNextFrame([bare] {
          if (appRouter().location().rfind(bare + "?", 0) == 0) appRouter().replace(bare);
        });
      }
      return page;
    };
  };
  screens["/responsavel/entrar"] =
      tokenPage("/responsavel/entrar", "th", &createGuardianVerifyScreen);
  screens["/responsavel/convite"] =
      tokenPage("/responsavel/convite", "t", &createGuardianInviteScreen);
  screens["/presentation"] = widgetPage([](const RouteState&) { return makePresentationScreen(); });
  screens["/onboarding"] = widgetPage([](const RouteState&) {
    OnboardingScreenHooks hooks;
    // The hooks return the guard's tasks, so the screen can wait for them before it moves on.
    hooks.refreshSession = [] { return AuthGuardProvider::instance().refresh(); };
    hooks.markOnboardingComplete = [] {
      return AuthGuardProvider::instance().markOnboardingComplete();
    };
    return makeOnboardingScreen(std::move(hooks));
  });
  screens["/noticias-e-avisos"] =
      widgetPage([](const RouteState&) { return makeAnnouncementsScreen(&appRouter()); });
  screens["/olimpiadas"] = widgetPage([](const RouteState&) -> Gtk::Widget* {
    OlympiadsScreen::Deps deps;
    deps.router = &appRouter();
    return Gtk::make_managed<OlympiadsScreen>(deps);
  });
  screens["/olimpiadas/:slug"] = widgetPage([](const RouteState& state) -> Gtk::Widget* {
    OlympiadDetailScreen::Deps deps;
    deps.router = &appRouter();
    return Gtk::make_managed<OlympiadDetailScreen>(state.param("slug"), deps);
  });
  screens["/calendario-olimpico"] =
      widgetPage([](const RouteState&) { return makeCalendarScreen(&appRouter()); });
  screens["/eu/avatar"] = [](const RouteState&) -> std::shared_ptr<RoutePage> {
    // Without a signed-in user the editor gets an empty id rather than no page at all.
    auto* screen = Gtk::make_managed<AvatarEditorScreen>(
        profile_backend::currentUserId().value_or(""), false, &appRouter());
    auto page = std::make_shared<WidgetPage>(screen);
    // The screen's own answer is passed on, so it can leave a back request to the router, unlike
    // handlers that always return true.
    page->addBackHandler(screen, [screen] { return screen->handleBack(); });
    return page;
  };
  // Takes a function instead of a pointer, so the router is looked up only when it is needed.
  screens["/simulations/config"] = simulationConfigPage([] { return &appRouter(); });
  screens["/simulations/room/:roomId"] = widgetPage([](const RouteState& state) -> Gtk::Widget* {
    return Gtk::make_managed<SimulationWaitScreen>(state.param("roomId"));
  });
  screens["/simulations/join/:code"] = widgetPage([](const RouteState& state) -> Gtk::Widget* {
    return Gtk::make_managed<JoinRoomScreen>(state.param("code"));
  });
  // These helpers write into the same map. An assignment further down with the same pattern would
  // replace what they put there.
  addHomeScreens(screens);
  addBankScreens(screens);
  screens["/simulations/results/:roomId/gabarito"] =
      [](const RouteState& state) -> std::shared_ptr<RoutePage> {
    auto* screen =
        Gtk::make_managed<SimulationAnswerKeyScreen>(state.param("roomId"), &appRouter());
    auto page = std::make_shared<WidgetPage>(screen);
    // Back goes where the screen's goBack leads, not simply to the page beneath, and always counts
    // as answered.
    page->addBackHandler(screen, [screen] {
      screen->goBack();
      return true;
    });
    return page;
  };
  addSimulationHistoryScreens(screens);
  addAchievementScreens(screens);
  addProfileScreens(screens);
  screens["/simulations/exam/:roomId"] = [](const RouteState& state) -> std::shared_ptr<RoutePage> {
    // The dependencies are made per page, so two exam pages never share them.
    SimulationExamScreen::Deps deps;
    deps.router = &appRouter();
    auto* screen = Gtk::make_managed<SimulationExamScreen>(state.param("roomId"), deps);
    auto page = std::make_shared<WidgetPage>(screen);
    // Leaving goes through the screen's own dialog; the page is never popped directly.
    page->addBackHandler(screen, [screen] {
      screen->handleBack();
      return true;
    });
    return page;
  };
  screens["/simulations/waiting-results/:roomId"] =
      [](const RouteState& state) -> std::shared_ptr<RoutePage> {
    auto* screen = Gtk::make_managed<SimulationWaitingResultsScreen>(state.param("roomId"));
    auto page = std::make_shared<WidgetPage>(screen);
    // Here the screen may decline the request, since its result is returned as it is.
    page->addBackHandler(screen, [screen] { return screen->handleBack(); });
    return page;
  };
  screens["/simulations/results/:roomId"] = [](const RouteState& state) {
    return simulationResultsPage(state, &appRouter());
  };
  addSimulationsScreen(screens);
  screens["/ai-chat"] = [](const RouteState& state) -> std::shared_ptr<RoutePage> {
    // The extra may be absent or of another type; the pointer is then null and fromExtra has to
    // cope with that.
    auto* screen = Gtk::make_managed<AiChatScreen>(
        AiChatScreenInputs::fromExtra(state.extraAs<Json>()), &appRouter());
    auto page = std::make_shared<WidgetPage>(screen);
    // An open history panel takes the back request first and closes.
    page->addBackHandler(screen, [screen] { return screen->handleBack(); });
    return page;
  };
  screens["/timer"] = widgetPage([](const RouteState& state) -> Gtk::Widget* {
    // Any extra but a map gives a timer without inputs; a damaged map part is left out.
    const Json* extra = state.extraAs<Json>();
    TimerScreen::Deps deps;
    // The screen gets the router and two functions instead of the cockpit service, so it reads the
    // credited time and the celebrations only through them.
    deps.router = &appRouter();
    // The upload that saved the session already invalidated the cockpit; this refresh joins it.
    deps.refreshCelebrations = []() -> Task<std::vector<timer_ui::CelebrationNotice>> {
      auto& cockpit = FocusCockpitService::instance();
      // Must finish before takeCelebrations, or the notices would come from the state before this
      // session.
      co_await cockpit.refresh(true);
      co_return timer_ui::celebrationNotices(cockpit.takeCelebrations());
    };
    deps.creditedToday = [] {
      // No cockpit value yet counts as zero seconds. The explicit int64_t gives both branches the
      // same type.
      auto c = FocusCockpitService::instance().value();
      return c ? c->today.xpCreditedSeconds : int64_t{0};
    };
    // The inputs are converted here, while the extra still belongs to the state, so the screen
    // keeps no pointer into it.
    return Gtk::make_managed<TimerScreen>(
        extra ? timer_ui::timerInputsFromExtra(*extra) : timer_ui::TimerScreenInputs{}, deps);
  });
  screens["/config"] = widgetPage([](const RouteState&) -> Gtk::Widget* {
    return Gtk::make_managed<ConfigScreen>(&appRouter());
  });
  screens["/ciclo-de-estudos"] = widgetPage([](const RouteState&) -> Gtk::Widget* {
    return Gtk::make_managed<StudyCycleScreen>(&appRouter());
  });
  screens["/config/responsavel"] = widgetPage([](const RouteState&) -> Gtk::Widget* {
    return Gtk::make_managed<TeenGuardianScreen>(&appRouter());
  });
  screens["/ciclo-de-estudos/dashboard"] = widgetPage([](const RouteState& state) -> Gtk::Widget* {
    // An unreadable or missing range falls back to the default one. "?group=" with nothing after
    // it is treated like no group, so the dashboard is not narrowed to an empty id.
    const auto group = state.query("group");
    return Gtk::make_managed<StudyCycleDashboardScreen>(
        &appRouter(), parseDashboardRange(state.query("range")).value_or(kDefaultDashboardRange),
        group && !group->empty() ? group : std::nullopt);
  });
  // Patterns with a parameter sit beside fixed ones such as "dashboard"; the route table's order,
  // not the order of this map, puts the fixed one first.
  screens["/ciclo-de-estudos/:groupId"] = widgetPage([](const RouteState& state) -> Gtk::Widget* {
    return Gtk::make_managed<StudyGroupDetailScreen>(&appRouter(), state.param("groupId"));
  });
  screens["/config/update-profile"] = widgetPage([](const RouteState& state) -> Gtk::Widget* {
    // Only an extra of exactly this type selects a section; a location opened without one shows
    // the full form.
    const auto* section = state.extraAs<ProfileUpdateSection>();
    return Gtk::make_managed<ProfileUpdateScreen>(&appRouter(),
                                                  section ? *section : ProfileUpdateSection::full);
  });
  screens["/timer/history"] = widgetPage([](const RouteState&) -> Gtk::Widget* {
    return Gtk::make_managed<HistoryScreen>(&appRouter());
  });
  // Patterns still without a builder are no error: buildAppRoutes leaves them out or keeps them as
  // bare paths.
  return screens;
}

}  // namespace pexaro
