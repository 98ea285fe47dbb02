#pragma once
// The debug screen's rules without widgets: the session card's rows, the preferences viewer's
// rows with the session masked, the route tool, the action grid's width and the status line
// that clears itself.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/async/timer.h"
#include "core/notify/change_notifier.h"

namespace pexaro {

class PreferencesStore;
struct UserProfile;

inline constexpr const char* kDebugSessionMask = "•••••• (sessão oculta)";
inline constexpr size_t kDebugPreviewUnits = 80;

// (label, value) pairs of the "Sessão" card; absent values read "—".
std::vector<std::pair<std::string, std::string>> debugSessionRows(
    const std::optional<std::string>& userId, const std::optional<std::string>& email,
    const std::optional<UserProfile>& profile, bool authInitialized, bool recoveryPending);

struct DebugPrefRow {
  std::string key;
  std::string value;  // the full text, or the mask
  bool operator==(const DebugPrefRow&) const = default;
};
// True for the stored session's entry and any value that carries a token.
bool debugIsSecret(const std::string& key, const std::string& value, const std::string& sessionKey);
// All keys sorted, each with its value's text form (masked where secret).
std::vector<DebugPrefRow> debugPreferenceRows(const PreferencesStore& store,
                                              const std::string& sessionKey);
// The first 80 characters and "..." when longer.
std::string debugPreview(const std::string& value);
// "key = value" lines joined by line breaks.
std::string debugClipboardText(const std::vector<DebugPrefRow>& rows);

// One column under 520 of inner width, two from there.
double debugActionWidth(double innerWidth);

struct DebugRouteOutcome {
  bool navigated = false;
  std::string status;
};
// `check` gives the error a location would meet (empty when it resolves); `go` navigates.
DebugRouteOutcome debugRouteTool(const std::string& text,
                                 const std::function<std::string(const std::string&)>& check,
                                 const std::function<void(const std::string&)>& go);

// The status banner's text: each message clears the banner 3 s after it was shown, whatever
// was shown in between.
class DebugStatus : public ChangeNotifier {
 public:
  static constexpr int kClearMs = 3000;
  void show(std::string text);
  const std::string& text() const { return text_; }
  void cancelAll() { timers_.clear(); }

 private:
  std::string text_;
  std::vector<Timer> timers_;
};

}  // namespace pexaro
