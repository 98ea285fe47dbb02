// Test helpers: call a channel and spin the default main context until the reply arrives.
#pragma once

#include <glib.h>

#include <chrono>
#include <functional>
#include <string>

#include "engine/engine_host.h"
#include "engine/messenger.h"

namespace engine_test {

// How long a wait for a reply or a state may take before the test fails: a safety net, never
// reached when things work (a loaded machine delivers replies and frames seconds late).
inline constexpr int kReplyLimitMs = 60000;

struct Reply {
  bool arrived = false;
  bool ok = false;
  engine::Json result;
  std::string code;
  std::string message;
};

// Iterates the default main context until done() or the time-out; returns done().
inline bool spinUntil(const std::function<bool()>& done, int timeoutMs = kReplyLimitMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    g_main_context_iteration(nullptr, FALSE);
    if (!g_main_context_pending(nullptr)) g_usleep(1000);
  }
  return true;
}

inline void spinFor(int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  spinUntil([&] { return std::chrono::steady_clock::now() > end; }, ms + 1000);
}

inline Reply call(engine::Messenger& messenger, const std::string& channel,
                  const std::string& method, engine::Json args = nullptr,
                  int timeoutMs = kReplyLimitMs) {
  Reply reply;
  messenger.invokeMethod(
      channel, method, std::move(args),
      [&reply](std::optional<engine::Json> result, std::optional<engine::MethodError> error) {
        reply.arrived = true;
        reply.ok = result.has_value();
        if (result) reply.result = *result;
        if (error) {
          reply.code = error->code;
          reply.message = error->message;
        }
      });
  spinUntil([&] { return reply.arrived; }, timeoutMs);
  return reply;
}

// The same through the host's C interface, arguments as JSON text.
inline Reply callHost(PexaroEngineHost* host, const char* channel, const char* method,
                      const char* argsJson, int timeoutMs = kReplyLimitMs) {
  Reply reply;
  host->invoke_method(
      host, channel, method, argsJson,
      [](const char* result, const char* code, const char* message, void* data) {
        auto* r = static_cast<Reply*>(data);
        r->arrived = true;
        r->ok = result != nullptr;
        if (result) r->result = engine::Json::parse(result);
        if (code) r->code = code;
        if (message) r->message = message;
      },
      &reply);
  spinUntil([&] { return reply.arrived; }, timeoutMs);
  return reply;
}

}  // namespace engine_test
