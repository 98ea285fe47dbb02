// Entry point the engine calls after loading the library: prepares the UI kit and the
// process-wide services, then roots the application view.
#include <gtk/gtk.h>
#include <gtkmm/main.h>

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/app/app_screens.h"
#include "core/app/app_startup.h"
#include "core/app/licenses.h"
#include "core/app/my_app.h"
#include "core/app/service_readings.h"
#include "core/log/log.h"
#include "core/markdown_view/markdown_view.h"
#include "core/router/router.h"
#include "core/supabase/backend_config.h"
#include "core/theme/app_fonts.h"
#include "core/utils/plugin_channel.h"
#include "core/widgets/block_math.h"
#include "engine/engine_host.h"

namespace {

struct HostReply {
  pexaro::PluginReply reply;
};

void onHostReply(const char* result, const char* code, const char* message, void* data) {
  std::unique_ptr<HostReply> r(static_cast<HostReply*>(data));
  if (code) {
    r->reply(std::nullopt, std::string(code) + ": " + (message ? message : ""));
    return;
  }
  auto json = nlohmann::json::parse(result ? result : "null", nullptr, false);
  r->reply(json.is_discarded() ? nlohmann::json() : json, std::nullopt);
}

struct HostListen {
  pexaro::PluginEventHandler handler;
};

void onHostEvent(const char* eventJson, void* data) {
  auto json = nlohmann::json::parse(eventJson ? eventJson : "null", nullptr, false);
  if (!json.is_discarded()) static_cast<HostListen*>(data)->handler(json);
}

pexaro::PluginListener hostListener(PexaroEngineHost* host) {
  return [host](const std::string& channel,
                pexaro::PluginEventHandler handler) -> std::function<void()> {
    // Held for the life of the process: the engine may still deliver until cancel returns.
    auto* listen = new HostListen{std::move(handler)};
    std::uint64_t id = host->listen(host, channel.c_str(), onHostEvent, listen);
    if (id == 0) {
      delete listen;
      return {};
    }
    return [host, id] { host->cancel_listen(host, id); };
  };
}

pexaro::PluginInvoker hostInvoker(PexaroEngineHost* host) {
  return [host](const std::string& channel, const std::string& method, nlohmann::json args,
                pexaro::PluginReply reply) {
    const std::string text = args.dump();
    host->invoke_method(host, channel.c_str(), method.c_str(), text.c_str(), onHostReply,
                        new HostReply{std::move(reply)});
  };
}

// The desktop has no system bars: the dark palette is asked of GTK instead.
void applyDarkSystemUi() {
  if (GtkSettings* settings = gtk_settings_get_default())
    g_object_set(settings, "gtk-application-prefer-dark-theme", TRUE, nullptr);
}

// A step that fails with the reason, so the error page and its retry show it.
pexaro::StartupStep failedConfigStep(std::string why) {
  return {"configuração do servidor", [why]() -> pexaro::Task<void> {
            throw std::runtime_error(why);
            co_return;
          }};
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int pexaro_studycore_main(
    PexaroEngineHost* host) {
  if (!host || host->abi_version != PEXARO_ENGINE_HOST_ABI_VERSION || !host->set_root) return 1;
  // The engine made GTK from C: the C++ binding must be set up before any widget is wrapped.
  Gtk::Main::init_gtkmm_internals();
  pexaro::prepareUiKit();
  pexaro::BlockMath::setFormulaView(pexaro::typesetFormula);
  pexaro::setMarkdownAppRouteHandler(
      [](const std::string& location) { pexaro::appRouter().go(location); });
  pexaro::registerThirdPartyLicenses();
  applyDarkSystemUi();

  std::vector<pexaro::StartupStep> steps;
  try {
    steps = pexaro::defaultStartupSteps(pexaro::BackendConfig::fromBuild());
  } catch (const std::exception& e) {
    // A broken build value shows the start-up error page rather than an empty window.
    pexaro::debugLog("⚠️ Início: configuração do servidor: {}", e.what());
    steps.push_back(failedConfigStep(e.what()));
  }
  if (host->invoke_method) pexaro::setPluginInvoker(hostInvoker(host));
  if (host->listen && host->cancel_listen) pexaro::setPluginListener(hostListener(host));

  pexaro::installServiceReadings();
  auto* app = Gtk::manage(new pexaro::MyApp(std::move(steps), pexaro::appScreens()));
  host->set_root(host, GTK_WIDGET(app->gobj()));
  return 0;
}
