#pragma once
// The texts the achievement cards, the emblem detail and the summaries show, and the order of
// the achievements screen. No GTK.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "features/user/achievements/models/achievement.h"

namespace pexaro {

// "1h30m / 10h" for trigger types counting seconds, "3 / 10" otherwise; `separator` stands
// between the two.
std::string achievementProgressText(int64_t progress, int64_t requirement,
                                    std::string_view triggerType,
                                    std::string_view separator = " / ");
// The integer part of 100 x progressPercent and "%".
std::string achievementPercentText(double progressPercent);
// The card's unlock date, "dd/mm/yyyy", on the device's calendar (a UTC text gives the local
// day, as the detail does).
std::string achievementCardDate(const DateTime& unlockedAt);
// "Conquistado em 28 de fev de 2025", on the device's calendar; none without a date.
std::optional<std::string> achievementUnlockedWhen(const std::optional<DateTime>& unlockedAt);
// The detail's description: the secret sentence when the text is blank.
std::string achievementDescriptionText(const Achievement& a);
// "3 conquistas desbloqueadas" / "1 conquista desbloqueada".
std::string achievementCountPhrase(int64_t n);

// The achievements of one category (`all`: every one), in list order.
std::vector<Achievement> achievementsOfCategory(const std::vector<Achievement>& list,
                                                AchievementCategory filter);
// Unlocked first, latest unlock first (no date counts as 1 January 2000); then locked, the
// nearest first, at equal progress the lower sort order first.
void sortAchievementsForScreen(std::vector<Achievement>& list);

}  // namespace pexaro
