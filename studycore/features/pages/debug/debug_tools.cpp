/*
 * Builds the plain text a debug screen shows from session state, stored preferences and a typed
 * route. Preferences flow from the store's sorted keys through a typed read into text, and the
 * secret check swaps in the mask before a row exists, so clipboard text made from those rows
 * carries the mask too. The free functions keep no state between calls. DebugStatus does: its text
 * and the timers that will clear it.
 */
#include "features/pages/debug/debug_tools.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <chrono>

#include "core/prefs/preferences_store.h"
#include "core/text/utf16.h"
#include "core/user/user_profile.h"
#include "core/utils/unicode_trim.h"

namespace pexaro {

namespace {

std::string debugOrDash(const std::optional<std::string>& v) {
  return v && !v->empty() ? *v : std::string("—");
}

// The getters are tried from bool down to string list and the first that answers decides the form,
// so a list of a and b reads [a, b]. A key that none of them answers for reads null.
std::string debugValueText(const PreferencesStore& store, const std::string& key) {
  if (auto b = store.getBool(key)) return *b ? "true" : "false";
  if (auto i = store.getInt(key)) return std::to_string(*i);
  if (auto d = store.getDouble(key)) return fmt::format("{}", *d);
  if (auto s = store.getString(key)) return *s;
  if (auto list = store.getStringList(key)) return fmt::format("[{}]", fmt::join(*list, ", "));
  return "null";
}

}  // namespace

std::vector<std::pair<std::string, std::string>> debugSessionRows(
    const std::optional<std::string>& userId, const std::optional<std::string>& email,
    const std::optional<UserProfile>& profile, bool authInitialized, bool recoveryPending) {
  // Without a profile the getter is not run, so Level and XP read as a dash and not as 0.
  auto fromProfile = [&](auto get) -> std::optional<std::string> {
    if (!profile) return std::nullopt;
    return get(*profile);
  };
  return {
      {"User ID", debugOrDash(userId)},
      {"Email", debugOrDash(email)},
      {"Nome", debugOrDash(fromProfile([](const UserProfile& p) { return p.name; }))},
      {"Username", debugOrDash(fromProfile([](const UserProfile& p) { return p.username; }))},
      {"Onboarding", profile && profile->onboardingCompleted ? "true" : "false"},
      {"Level",
       debugOrDash(fromProfile([](const UserProfile& p) { return std::to_string(p.level); }))},
      {"XP", debugOrDash(fromProfile([](const UserProfile& p) { return std::to_string(p.xp); }))},
      {"Auth Initialized", authInitialized ? "true" : "false"},
      {"Recovery Pending", recoveryPending ? "true" : "false"},
  };
}

bool debugIsSecret(const std::string& key, const std::string& value,
                   const std::string& sessionKey) {
  // An empty session key turns the match by name off, leaving just the search for token names
  // inside the value.
  if (!sessionKey.empty() && key == sessionKey) return true;
  return value.find("access_token") != std::string::npos ||
         value.find("refresh_token") != std::string::npos;
}

std::vector<DebugPrefRow> debugPreferenceRows(const PreferencesStore& store,
                                              const std::string& sessionKey) {
  std::vector<std::string> keys = store.keys();
  std::sort(keys.begin(), keys.end());
  std::vector<DebugPrefRow> rows;
  for (const auto& key : keys) {
    std::string value = debugValueText(store, key);
    if (debugIsSecret(key, value, sessionKey)) value = kDebugSessionMask;
    rows.push_back({key, std::move(value)});
  }
  return rows;
}

std::string debugPreview(const std::string& value) {
  // Length counts UTF-16 units, not bytes: 80 units come back whole, 81 are cut and gain the dots.
  if (utf16Length(value) <= kDebugPreviewUnits) return value;
  return truncateUtf16(value, kDebugPreviewUnits) + "...";
}

std::string debugClipboardText(const std::vector<DebugPrefRow>& rows) {
  std::string out;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i) out += '\n';
    out += rows[i].key + " = " + rows[i].value;
  }
  return out;
}

double debugActionWidth(double innerWidth) {
  if (innerWidth < 520) return std::max(0.0, innerWidth);
  // Two columns share what the gap of 8 leaves: at 520 each gets (520 - 8) / 2 = 256.
  return (innerWidth - 8) / 2;
}

DebugRouteOutcome debugRouteTool(const std::string& text,
                                 const std::function<std::string(const std::string&)>& check,
                                 const std::function<void(const std::string&)>& go) {
  const std::string route = trimUnicode(sanitizeUtf8(text));
  if (route.empty()) return {false, "Digite uma rota válida."};
  // A location the router cannot show is reported instead of landing on its error page.
  if (check) {
    const std::string error = check(route);
    if (!error.empty()) return {false, "Erro ao navegar: " + error};
  }
  // A failure thrown while navigating becomes a status text, as long as it derives from
  // std::exception.
  try {
    if (go) go(route);
  } catch (const std::exception& e) {
    return {false, std::string("Erro ao navegar: ") + e.what()};
  }
  return {true, "Navegando para: " + route};
}

void DebugStatus::show(std::string text) {
  text_ = std::move(text);
  notifyListeners();
  // Finished timers are dropped so the list stays short.
  timers_.erase(
      std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return !t.isActive(); }),
      timers_.end());
  // Earlier timers keep running: with messages at 0 s and 2 s, the first timer clears the second
  // message at 3 s. The handle stays in timers_ so that cancelAll can drop it.
  timers_.push_back(Timer::oneShot(std::chrono::milliseconds(kClearMs), [this] {
    text_.clear();
    notifyListeners();
  }));
}

}  // namespace pexaro
