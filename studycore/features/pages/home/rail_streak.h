#pragma once
// How the navigation rail shows the daily streak, by its status.

#include <optional>
#include <string>

#include "core/theme/color.h"
#include "core/user/streak_service.h"

namespace pexaro {

struct RailStreakLook {
  StreakStatus status = StreakStatus::desativado;
  int64_t count = 0;
  Color colour;
  const char* asset = "";
  std::string subtitle;
  // The compact rail's tooltip.
  std::string tooltip() const { return "Ofensiva: " + subtitle; }
};

// No data counts as a lost streak with no count.
RailStreakLook railStreakLook(const std::optional<StreakData>& data);
RailStreakLook railStreakLook(StreakStatus status, int64_t currentStreak);

}  // namespace pexaro
