#pragma once
// Calls into the native plugins (media playback, URL launcher, vector animation) from the
// library. The entry function installs an invoker over the engine's messenger; tests install a
// headless messenger or a fake.

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "core/async/task.h"

namespace engine {
class Messenger;
}

namespace pexaro {

struct PluginCallError : std::runtime_error {
  PluginCallError(std::string code, const std::string& message)
      : std::runtime_error(code + (message.empty() ? "" : ": " + message)), code(std::move(code)) {}
  std::string code;
};

// reply(result, nullopt) on success, reply(nullopt, "code: message") on failure; always later.
using PluginReply = std::function<void(std::optional<nlohmann::json>, std::optional<std::string>)>;
using PluginInvoker = std::function<void(const std::string& channel, const std::string& method,
                                         nlohmann::json args, PluginReply reply)>;

void setPluginInvoker(PluginInvoker invoker);
bool hasPluginInvoker();
PluginInvoker messengerInvoker(std::shared_ptr<engine::Messenger> messenger);

// Fails with PluginCallError ("no_engine" when nothing is installed).
Task<nlohmann::json> invokePlugin(std::string channel, std::string method, nlohmann::json args);

// Event streams of the plugins (deep links). A listener gets each event on the main loop; the
// returned function stops listening. Nothing installed, or no plugin serving the stream, gives
// an empty function.
using PluginEventHandler = std::function<void(const nlohmann::json& event)>;
using PluginListener =
    std::function<std::function<void()>(const std::string& channel, PluginEventHandler handler)>;
void setPluginListener(PluginListener listener);
PluginListener messengerListener(std::shared_ptr<engine::Messenger> messenger);
std::function<void()> listenPlugin(const std::string& channel, PluginEventHandler handler);

}  // namespace pexaro
