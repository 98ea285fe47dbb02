/*
 * Turns a streak status and day count into the icon, colour and text of the navigation rail;
 * missing data takes the same path as a lost streak.
 */
#include "features/pages/home/rail_streak.h"

#include <fmt/format.h>

#include "core/theme/app_theme.h"

namespace pexaro {

RailStreakLook railStreakLook(StreakStatus status, int64_t currentStreak) {
  RailStreakLook look;
  look.status = status;
  // A lost streak shows zero whatever count came with it: desativado with 12 gives 0.
  look.count = status == StreakStatus::desativado ? 0 : currentStreak;
  switch (status) {
    case StreakStatus::ativo:
      look.colour = palette::kAccentGold;
      look.asset = "assets/icons/streak_ativo.svg";
      // Only exactly 1 takes the singular: 1 gives "1 dia de ofensiva", 0 and 5 give "dias".
      look.subtitle =
          fmt::format("{} {} de ofensiva", look.count, look.count == 1 ? "dia" : "dias");
      break;
    case StreakStatus::inativo:
      look.colour = palette::kSecondaryText;
      look.asset = "assets/icons/streak_inativo.svg";
      look.subtitle = "Responda uma questão pra manter.";
      break;
    case StreakStatus::desativado:
      look.colour = palette::kTertiaryText;
      look.asset = "assets/icons/streak_desativado.svg";
      look.subtitle = "Comece hoje. Sua ofensiva tá zerada.";
      break;
  }
  return look;
}

RailStreakLook railStreakLook(const std::optional<StreakData>& data) {
  if (!data) return railStreakLook(StreakStatus::desativado, 0);
  return railStreakLook(data->status(), data->currentStreak);
}

}  // namespace pexaro
