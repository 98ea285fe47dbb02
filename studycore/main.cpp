// Entry point the engine calls after loading the library: prepares the UI kit and the
// process-wide services, then roots the application view.
#include <gtk/gtk.h>
#include <gtkmm/main.h>

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/app/app_entry.h"
#include "core/app/my_app.h"
#include "core/log/callback_guard.h"
#include "core/utils/plugin_channel.h"
#include "engine/engine_host.h"

namespace {

struct HostReply {
  pexaro::PluginReply reply;
};

void onHostReply(const char* result, const char* code, const char* message, void* data) {
  std::unique_ptr<HostReply> r(static_cast<HostReply*>(data));
  pexaro::guardCallback("plugin reply", [&] {
    if (code) {
      r->reply(std::nullopt, std::string(code) + ": " + (message ? message : ""));
      return;
    }
    auto json = nlohmann::json::parse(result ? result : "null", nullptr, false);
    r->reply(json.is_discarded() ? nlohmann::json() : json, std::nullopt);
  });
}

struct HostListen {
  pexaro::PluginEventHandler handler;
};

void onHostEvent(const char* eventJson, void* data) {
  pexaro::guardCallback("plugin event", [&] {
    auto json = nlohmann::json::parse(eventJson ? eventJson : "null", nullptr, false);
    if (!json.is_discarded()) static_cast<HostListen*>(data)->handler(json);
  });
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

}  // namespace

extern "C" __attribute__((visibility("default"))) int pexaro_studycore_main(
    PexaroEngineHost* host) {
  if (!host || host->abi_version != PEXARO_ENGINE_HOST_ABI_VERSION || !host->set_root) return 1;
  // The engine made GTK from C: the C++ binding must be set up before any widget is wrapped.
  Gtk::Main::init_gtkmm_internals();
  // Plugins first: start-up steps may call them.
  if (host->invoke_method) pexaro::setPluginInvoker(hostInvoker(host));
  if (host->listen && host->cancel_listen) pexaro::setPluginListener(hostListener(host));
  return pexaro::guardCallback("start-up", 1, [host] {
    pexaro::MyApp* app = pexaro::startApplication();
    host->set_root(host, GTK_WIDGET(app->gobj()));
    return 0;
  });
}
