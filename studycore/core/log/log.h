#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace pexaro {

// Debug log. Callers start each line with their emoji tag, e.g.
//   debugLog("🔄 ProfileService.refresh: {} rows", n);
// Lines are written as given (bearer tokens and JWT-shaped strings are masked on the way out).
// On by default in debug builds; release builds log only when PEXARO_DEBUG=1 (PEXARO_DEBUG=0
// silences a debug build).
void debugLog(std::string_view line);
bool isDebugLogEnabled();

template <typename... Args>
requires(sizeof...(Args) > 0) void debugLog(fmt::format_string<Args...> format, Args&&... args) {
  if (!isDebugLogEnabled()) return;
  debugLog(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
}

// Overrides the environment (tests, debug menu).
void setDebugLogEnabled(bool enabled);

// Replaces where lines go (stderr by default); returns the previous sink. An empty function
// restores stderr.
using DebugLogSink = std::function<void(std::string_view line)>;
DebugLogSink setDebugLogSink(DebugLogSink sink);

// Stands in for a secret in log text: tells whether it was present, never its content.
std::string redact(std::string_view secret);

// Masks "Bearer <token>" and JWT-shaped strings in free text.
std::string scrubSecrets(std::string_view text);

}  // namespace pexaro
