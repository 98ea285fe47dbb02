#pragma once
// The student's supervision status as `me_guardian_status` answers it.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/utils/date_time.h"

namespace pexaro {

// The controls as the student's app applies them; each flag is true only for a JSON true.
struct MinorControls {
  bool supervised = false;
  bool rankings = false;
  bool profileDetails = false;
  bool ai = false;
  bool reminders = false;
  std::optional<int> dailyLimitMinutes;

  static MinorControls fromJson(const nlohmann::json& j);
  nlohmann::json toJson() const;
  // Every protection on, no limit: what holds while nothing is known.
  static MinorControls allOff() { return {}; }
  bool operator==(const MinorControls&) const = default;
};

struct GuardianLinkInfo {
  std::string guardianName;
  std::optional<std::string> guardianEmailMasked;
  DateTime since;
  std::optional<DateTime> controlsUpdatedAt;
};

struct GuardianInviteInfo {
  std::optional<std::string> emailMasked;
  DateTime expiresAt;
  int sendsLeft = 0;
  bool emailFailed = false;
  std::optional<DateTime> resendAvailableAt;
};

struct TeenGuardianStatus {
  bool required = false;
  std::optional<MinorControls> controls;
  std::optional<GuardianLinkInfo> link;
  std::optional<GuardianInviteInfo> invite;
  std::optional<std::string> lastEndedReason;
  bool lastEnded = false;  // the reply named a last ended link
  int64_t usageTodaySeconds = 0;

  // Throws std::invalid_argument when a required timestamp is missing or malformed.
  static TeenGuardianStatus fromJson(const nlohmann::json& j);
};

}  // namespace pexaro
