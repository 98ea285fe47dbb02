/*
 * Resolves the server settings and builds the application root from them. Process-wide hooks are
 * set first, then useServers hands the addresses to the services and the same settings yield the
 * start-up steps. An exception in that middle part does not leave startApplication: it becomes a
 * single step that throws when run, so MyApp is still created and has something to show. The today
 * sources and sign-out hooks are installed in both cases, before the root exists.
 */
#include "core/app/app_entry.h"

#include <gtk/gtk.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/app/app_screens.h"
#include "core/app/app_startup.h"
#include "core/app/licenses.h"
#include "core/app/my_app.h"
#include "core/app/service_readings.h"
#include "core/log/log.h"
#include "core/markdown_view/markdown_view.h"
#include "core/router/router.h"
#include "core/services/cloudflare_service.h"
#include "core/theme/app_fonts.h"
#include "core/update/desktop_update_io.h"
#include "core/user/avatar_builder.h"
#include "core/user/guardian/guardian_status_service.h"
#include "core/widgets/block_math.h"
#include "features/pages/liga/services/liga_today_source.h"
#include "features/screens/ai/services/ai_chat_service.h"
#include "features/screens/questions/services/discursive_answer_service.h"
#include "features/screens/simulations/services/simulation_today_source.h"
#include "features/screens/study_cycle/services/study_cycle_today_source.h"
#include "features/screens/timer/services/timer_today_source.h"
#include "features/user/achievements/services/achievement_service.h"

namespace pexaro {

namespace {

// The desktop has no system bars: the dark palette is asked of GTK instead.
void applyDarkSystemUi() {
  // GTK has no default settings object without a default display; the preference is then left as
  // it is.
  if (GtkSettings* settings = gtk_settings_get_default())
    g_object_set(settings, "gtk-application-prefer-dark-theme", TRUE, nullptr);
}

// A step that fails with the reason, so the error page and its retry show it.
template <typename Failure>
StartupStep failedConfigStep(std::string why) {
  // The co_return is never reached, but it makes the lambda a coroutine; without it this would be
  // a plain function that throws at the call itself. The text is captured by value because the
  // caught exception is gone by the time the step runs.
  return {"configuração do servidor", [why]() -> Task<void> {
            throw Failure(why);
            co_return;
          }};
}

// Points the services that keep their own address at this run's servers.
void useServers(const AppServers& servers) {
  // An empty field leaves that service at the address it already has. The AI address feeds two
  // services, so both move together.
  if (!servers.dataApiUrl.empty()) CloudflareService::useBaseUrl(servers.dataApiUrl);
  if (!servers.avatarUrl.empty()) avatar::setServiceBase(servers.avatarUrl);
  if (!servers.aiUrl.empty()) {
    AiChatService::setServiceBase(servers.aiUrl);
    DiscursiveAnswerService::setServiceBase(servers.aiUrl);
  }
  if (!servers.guardianWebOrigin.empty())
    GuardianStatusService::setWebBase(servers.guardianWebOrigin);
  if (!servers.downloadHost.empty()) DesktopUpdateEnv::setSystemHost(servers.downloadHost);
  if (!servers.webOrigin.empty()) useWebOrigin(servers.webOrigin);
}

}  // namespace

MyApp* startApplication(const AppServers* servers) {
  prepareUiKit();
  BlockMath::setFormulaView(typesetFormula);
  setMarkdownAppRouteHandler([](const std::string& location) { appRouter().go(location); });
  registerThirdPartyLicenses();
  applyDarkSystemUi();

  std::vector<StartupStep> steps;
  try {
    // Given settings win outright: the environment is read only when the pointer is null.
    const AppServers run =
        servers ? *servers : appServersFromEnvironment(std::getenv(kBackendUrlVariable));
    useServers(run);
    steps = defaultStartupSteps(run.backend);
  } catch (const StartupProblem& e) {
    debugLog("⚠️ Início: configuração do servidor: {}", e.what());
    // Caught apart from the general case so that the step throws this same type again; other
    // exceptions come back as std::runtime_error with their text.
    steps.push_back(failedConfigStep<StartupProblem>(e.what()));
  } catch (const std::exception& e) {
    // A broken build value shows the start-up error page rather than an empty window.
    debugLog("⚠️ Início: configuração do servidor: {}", e.what());
    steps.push_back(failedConfigStep<std::runtime_error>(e.what()));
  }
  installServiceReadings();
  installSimulationTodaySource();
  installTimerTodaySource();
  installStudyCycleTodaySource();
  installAchievementTodayTriggers();
  installTimerSignOutHook();
  installLigaTodaySource();
  installLigaSignOutHook();
  return Gtk::manage(new MyApp(std::move(steps), appScreens()));
}

}  // namespace pexaro
