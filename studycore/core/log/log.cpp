/*
 * Writes debug lines to a replaceable sink or stderr after masking secrets in them. Each line
 * passes the on/off switch, then scrubSecrets, then the sink under a mutex. The switch is settled
 * from the environment on first use unless setDebugLogEnabled has set it before.
 */
#include "core/log/log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>

#include "core/log/callback_guard.h"

namespace pexaro {
namespace {

std::mutex& sinkMutex() {
  static std::mutex m;
  return m;
}

// Allocated once and never deleted, so a line logged while statics are being destroyed still finds
// a live function. Access it only with sinkMutex held.
DebugLogSink& sinkSlot() {
  static auto* sink = new DebugLogSink();
  return *sink;
}

bool enabledFromEnvironment() {
  const char* env = std::getenv("PEXARO_DEBUG");
  // An unset or empty variable falls through to the build default. The comparison is
  // case-sensitive, so "off" disables and "OFF" enables.
  if (env && *env) {
    return !(std::strcmp(env, "0") == 0 || std::strcmp(env, "false") == 0 ||
             std::strcmp(env, "off") == 0);
  }
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

std::atomic<int>& enabledState() {
  // -1: not decided yet, 0: off, 1: on.
  static std::atomic<int> state{-1};
  return state;
}

bool isTokenChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~' || c == '+' || c == '/' || c == '=';
}

bool isBase64UrlChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

// Only text is lowercased, so prefix must be given in lowercase.
bool startsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char a = text[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (a != prefix[i]) return false;
  }
  return true;
}

// Length of a JWT-shaped run (three base64url segments, the first beginning "eyJ") at `pos`.
std::optional<size_t> jwtLengthAt(std::string_view text, size_t pos) {
  if (text.substr(pos, 3) != "eyJ") return std::nullopt;
  size_t i = pos;
  int dots = 0;
  size_t segment = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (isBase64UrlChar(c)) {
      ++segment;
    } else if (c == '.' && segment > 0 && dots < 2) {
      ++dots;
      segment = 0;
    } else {
      break;
    }
    ++i;
  }
  // Needs exactly two dots and a non-empty third segment: eyJa.b.c gives 8, eyJa.b. gives nothing.
  if (dots == 2 && segment > 0) return i - pos;
  return std::nullopt;
}

}  // namespace

bool isDebugLogEnabled() {
  int state = enabledState().load(std::memory_order_relaxed);
  if (state < 0) {
    state = enabledFromEnvironment() ? 1 : 0;
    // Threads racing here on first use read the same environment, so relaxed order is enough.
    enabledState().store(state, std::memory_order_relaxed);
  }
  return state == 1;
}

void setDebugLogEnabled(bool enabled) {
  enabledState().store(enabled ? 1 : 0);
}

DebugLogSink setDebugLogSink(DebugLogSink sink) {
  std::lock_guard lock(sinkMutex());
  DebugLogSink previous = std::move(sinkSlot());
  sinkSlot() = std::move(sink);
  return previous;
}

void debugLog(std::string_view line) {
  if (!isDebugLogEnabled()) return;
  const std::string clean = scrubSecrets(line);
  // The lock is held while the sink runs, so a sink must not call debugLog or setDebugLogSink
  // itself.
  std::lock_guard lock(sinkMutex());
  if (sinkSlot()) {
    sinkSlot()(clean);
    return;
  }
  std::fwrite(clean.data(), 1, clean.size(), stderr);
  std::fputc('\n', stderr);
}

std::string redact(std::string_view secret) {
  return secret.empty() ? "<empty>" : "<redacted>";
}

std::string scrubSecrets(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (startsWithIgnoreCase(text.substr(i), "bearer ")) {
      size_t j = i + 7;
      while (j < text.size() && text[j] == ' ') ++j;
      size_t end = j;
      while (end < text.size() && isTokenChar(text[end])) ++end;
      // Short words after "bearer" are prose, not credentials.
      if (end - j >= 8) {
        // Keeps the original spelling of the prefix: "Bearer abcdefgh" becomes "Bearer
        // <redacted>", while "bearer of news" stays, as "of" has only 2 characters.
        out.append(text.substr(i, 7));
        out.append("<redacted>");
        i = end;
        continue;
      }
    }
    // The character before must not be base64url, so a match starts at the beginning of a run and
    // not in the middle of a longer word.
    if (auto length = jwtLengthAt(text, i); length && (i == 0 || !isBase64UrlChar(text[i - 1]))) {
      out.append("<redacted>");
      i += *length;
      continue;
    }
    out.push_back(text[i]);
    ++i;
  }
  return out;
}

}  // namespace pexaro

namespace pexaro {

// The bare throw needs an exception in flight; outside a catch block it would end the program.
void logDroppedException(std::string_view where) noexcept {
  try {
    try {
      throw;
    } catch (const std::exception& e) {
      debugLog("⚠️ {}: exception dropped: {}", where, e.what());
    } catch (...) {
      debugLog("⚠️ {}: non-standard exception dropped", where);
    }
  } catch (...) {
    // Logging itself failed (out of memory): nothing more to do.
  }
}

}  // namespace pexaro
