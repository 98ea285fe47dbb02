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

}  // namespace pexaro
