#pragma once
// What the choice steps compute from the lists: state regions and search, olympiad areas,
// icons and search, the olympiad counter, and the level and plan notes.

#include <optional>
#include <string>
#include <vector>

#include "core/models/olympiad.h"
#include "core/theme/color.h"
#include "features/user/onboarding/models/onboarding_data.h"

namespace pexaro::choices {

// Lower-cased (UTF-8 aware) and trimmed.
std::string searchQuery(const std::string& text);
std::string lower(const std::string& text);

std::string regionOf(const BrazilianState& state);
bool statePasses(const BrazilianState& state, const std::string& query);
struct RegionGroup {
  std::string region;
  std::vector<BrazilianState> states;
};
// Filtered, grouped by region, regions in their fixed order, others after them.
std::vector<RegionGroup> groupStates(const std::vector<BrazilianState>& states,
                                     const std::string& query);

std::string areaKey(const Olympiad& o);
std::string areaLabel(const Olympiad& o);
Color areaColor(const Olympiad& o);
char32_t olympiadIcon(const Olympiad& o);
// Distinct labels sorted by plain comparison.
std::vector<std::string> areaLabels(const std::vector<Olympiad>& olympics);
std::vector<Olympiad> filterOlympics(const std::vector<Olympiad>& olympics,
                                     const std::optional<std::string>& area,
                                     const std::string& query);
std::string counterText(size_t count, size_t limit = 20);

Color tierColour(const std::optional<std::string>& level);
std::string levelNote(const std::string& value);
std::string planNote(const std::string& value);
// The daily-time note; inside the wizard it invites the user to finish.
std::string dailyTimeNote(const std::string& plan, bool inOnboarding,
                          const std::optional<std::string>& name);

}  // namespace pexaro::choices
