#pragma once
// What the guardian side reads from the backend: the guardian's summary, one supervised
// account's detail, the controls as the guardian edits them and an invitation as its page shows
// it. Readers follow the backend's loose typing (bools only for true, numbers cut to integers)
// and fail the whole reply on a missing id or a malformed required timestamp.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/user/age_service.h"
#include "core/utils/date_time.h"

namespace pexaro {

struct GuardianTeenSummary {
  std::string teenId, username, name;
  std::optional<nlohmann::json> avatarConfig;
  int64_t usageTodaySeconds = 0;
  bool suspended = false;
  std::string bracket;
  DateTime since;
  std::optional<int64_t> dailyLimitMinutes;

  static GuardianTeenSummary fromJson(const nlohmann::json& j);
  bool operator==(const GuardianTeenSummary&) const = default;
};

struct GuardianEndedLink {
  std::string username;
  DateTime endedAt;
  std::string reason;

  static GuardianEndedLink fromJson(const nlohmann::json& j);
  bool operator==(const GuardianEndedLink&) const = default;
};

struct GuardianMe {
  std::string name, email;
  std::vector<GuardianTeenSummary> teens;
  std::vector<GuardianEndedLink> recentlyEnded;

  static GuardianMe fromJson(const nlohmann::json& j);
  bool operator==(const GuardianMe&) const = default;
};

struct GuardianControls {
  bool allowRankings = false, allowProfileDetails = false, allowAi = false, allowReminders = false;
  std::optional<int64_t> dailyLimitMinutes;

  static GuardianControls fromJson(const nlohmann::json& j);
  bool operator==(const GuardianControls&) const = default;
};

struct GuardianLinkEvent {
  std::string kind;
  nlohmann::json details = nlohmann::json::object();
  DateTime at;
  std::string actor;

  static GuardianLinkEvent fromJson(const nlohmann::json& j);
  bool operator==(const GuardianLinkEvent&) const = default;
};

struct GuardianAdultContact {
  std::string username, name;
  std::optional<nlohmann::json> avatarConfig;
  std::set<std::string> kinds;
  std::optional<DateTime> lastAt;

  static GuardianAdultContact fromJson(const nlohmann::json& j);
  bool operator==(const GuardianAdultContact&) const = default;
};

struct GuardianUsageDay {
  int year = 1970, month = 1, day = 1;  // the backend's calendar day
  int64_t seconds = 0;
  // 1 = Monday ... 7 = Sunday.
  int weekday() const;

  static GuardianUsageDay fromJson(const nlohmann::json& j);
  bool operator==(const GuardianUsageDay&) const = default;
};

struct GuardianTeenDetail {
  std::string teenId, username, name;
  std::optional<nlohmann::json> avatarConfig;
  AgeBracket bracket = AgeBracket::under14;
  std::optional<int> birthMonth, birthYear;
  DateTime since;
  std::string termsVersion;
  GuardianControls controls;
  bool showInRankings = false, showState = false, showHeatmap = false;
  std::vector<GuardianUsageDay> usage;
  std::vector<GuardianAdultContact> adults;
  bool suspended = false;
  std::optional<DateTime> suspensionEndsAt;
  std::vector<GuardianLinkEvent> events;

  static GuardianTeenDetail fromJson(const nlohmann::json& j);
  GuardianTeenDetail copyWith(const GuardianControls& newControls) const;
  int64_t usageTodaySeconds() const { return usage.empty() ? 0 : usage.back().seconds; }
  bool operator==(const GuardianTeenDetail&) const = default;
};

struct GuardianInviteView {
  std::string status = "expired";
  std::string email, username;
  std::optional<nlohmann::json> avatarConfig;
  std::optional<DateTime> expiresAt;
  std::string account = "none";
  bool teenLinked = false;
  std::string consentText;
  std::optional<std::string> termsVersion;

  static GuardianInviteView fromJson(const nlohmann::json& j);
  bool isOpen() const { return status == "pending" && !teenLinked; }
  bool operator==(const GuardianInviteView&) const = default;
};

// An object value as a map; anything else as none.
std::optional<nlohmann::json> guardianMap(const nlohmann::json& value);

}  // namespace pexaro
