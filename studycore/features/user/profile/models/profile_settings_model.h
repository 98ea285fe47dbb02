#pragma once
// One row of "profile_settings": the public profile's visibility flags, cosmetics and the
// display-name change data.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/json_kinds.h"
#include "core/user/name_style.h"
#include "core/utils/date_time.h"

namespace pexaro {

struct ProfileSettingsModel {
  std::string userId;
  bool showState = true, showGoals = true, showStats = true, showStreak = true, showBio = true,
       showHeatmap = true, showAchievements = true, showPerformance = true, showRecords = true,
       showMedals = true;
  std::optional<DateTime> lastNameChange;
  std::optional<std::string> previousName;
  std::optional<std::string> accentColor;
  NameStyleConfig nameStyle;
  std::string coverTheme = "malha";
  std::string avatarFrame = "nivel";
  std::vector<std::string> showcaseAchievements;
  std::optional<std::string> equippedTitle;
  std::vector<std::string> featuredOlympiads;

  // A present value of the wrong kind throws RecordFormatError.
  static ProfileSettingsModel fromJson(const Json& map);
  Json toJson() const;
  bool canChangeName() const;
  int64_t hoursUntilNameChange() const;
  bool operator==(const ProfileSettingsModel&) const = default;

 private:
  int64_t hoursSinceNameChange() const;
};

}  // namespace pexaro
