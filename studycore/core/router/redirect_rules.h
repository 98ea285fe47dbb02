#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace pexaro {

// The key of the maintenance-gated feature a location belongs to ("questions", "simulations",
// "timer", "study_cycle", "ai"), or none. Only the path before "?" counts.
std::optional<std::string> maintenanceFeatureKeyForLocation(std::string_view location);
// Whether `key` names a maintenance-gated feature exactly.
bool isMaintenanceFeatureKey(std::string_view key);

// Locations reachable without a session: olympiads, the calendar, room join links, guardian area.
bool isPublicLocation(std::string_view location);

// Everything the redirect reads, taken at the moment of the navigation. Keeping it plain makes
// the decision a pure function that tests drive directly.
struct RedirectSnapshot {
  bool fullyDown = false;
  std::set<std::string> featuresDown;  // maintenance feature keys whose window is active

  bool guardInitialized = false;
  bool loggedIn = false;
  bool guardianAccount = false;
  bool passwordRecovery = false;
  bool presentationSeen = true;
  std::optional<bool> onboardingCompleted;  // none: no profile (or no value)
  std::optional<std::string> pendingDeepLink;

  bool suspended = false;
  bool usageLimitReached = false;
  bool under14 = false;
  std::optional<bool> aiAllowed;  // anything but true keeps a teen out of the AI tutor
};

// The answer: where to go instead (none shows the location), plus the deep-link bookkeeping the
// caller performs on the session guard.
struct RedirectDecision {
  std::optional<std::string> location;
  bool savePendingDeepLink = false;     // remember the requested location
  bool consumePendingDeepLink = false;  // the pending link was used as `location`
  bool operator==(const RedirectDecision&) const = default;
};

RedirectDecision decideRedirect(std::string_view location, const RedirectSnapshot& s);

}  // namespace pexaro
