/*
 * Routes plugin calls and event subscriptions through two process-wide slots, which hold
 * replaceable functions. messengerInvoker() and messengerListener() build such functions on top of
 * a messenger, and invokePlugin() turns the callback reply into a task that can be awaited.
 */
#include "core/utils/plugin_channel.h"

#include <cstdint>

#include "core/async/completer.h"
#include "engine/messenger.h"

namespace pexaro {

namespace {
PluginInvoker& slot() {
  static PluginInvoker invoker;
  return invoker;
}
PluginListener& listenerSlot() {
  static PluginListener listener;
  return listener;
}
}  // namespace

void setPluginListener(PluginListener listener) {
  listenerSlot() = std::move(listener);
}

PluginListener messengerListener(std::shared_ptr<engine::Messenger> messenger) {
  // Held weakly, because the returned function may sit in a static slot and would otherwise keep
  // the messenger alive until the program ends.
  std::weak_ptr<engine::Messenger> weak = messenger;
  return [weak](const std::string& channel, PluginEventHandler handler) -> std::function<void()> {
    auto m = weak.lock();
    if (!m) return {};
    std::uint64_t id = m->listen(channel, [handler](const engine::Json& e) { handler(e); });
    // An empty function means there is no subscription, so callers must test the result before
    // calling it.
    if (id == 0) return {};
    return [weak, id] {
      if (auto live = weak.lock()) live->cancelListen(id);
    };
  };
}

std::function<void()> listenPlugin(const std::string& channel, PluginEventHandler handler) {
  if (!listenerSlot()) return {};
  return listenerSlot()(channel, std::move(handler));
}

void setPluginInvoker(PluginInvoker invoker) {
  slot() = std::move(invoker);
}

bool hasPluginInvoker() {
  return static_cast<bool>(slot());
}

PluginInvoker messengerInvoker(std::shared_ptr<engine::Messenger> messenger) {
  std::weak_ptr<engine::Messenger> weak = messenger;
  return [weak](const std::string& channel, const std::string& method, nlohmann::json args,
                PluginReply reply) {
    auto m = weak.lock();
    if (!m) return reply(std::nullopt, std::string("no_engine"));
    m->invokeMethod(
        channel, method, std::move(args),
        [reply](std::optional<engine::Json> result, std::optional<engine::MethodError> error) {
          // Both parts of the error are joined into one text; a reply with neither error nor
          // result becomes JSON null.
          if (error) return reply(std::nullopt, error->code + ": " + error->message);
          reply(result ? std::move(result) : nlohmann::json(), std::nullopt);
        });
  };
}

Task<nlohmann::json> invokePlugin(std::string channel, std::string method, nlohmann::json args) {
  if (!slot()) throw PluginCallError("no_engine", channel);
  // Shared between this coroutine and the callback, as the reply may come later or even before the
  // await below, as with "no_engine".
  auto done = std::make_shared<Completer<nlohmann::json>>();
  slot()(channel, method, std::move(args),
         [done](std::optional<nlohmann::json> result, std::optional<std::string> error) {
           // Only the first reply counts; a repeated one is ignored.
           if (done->isCompleted()) return;
           if (error)
             done->failWith(PluginCallError(*error, ""));
           else
             done->complete(result ? std::move(*result) : nlohmann::json());
         });
  co_return co_await done->future();
}

}  // namespace pexaro
