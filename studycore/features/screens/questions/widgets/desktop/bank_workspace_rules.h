#pragma once
// Display-free rules of the desktop bank workspace: when a tab uses it, whether its filter rail
// is open or a strip, how many columns the list gets and how wide it may grow, and the rails'
// sections with their one-tap chips for both tabs.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/theme/color.h"
#include "features/screens/questions/models/enem_models.h"
#include "features/screens/questions/models/question_filter_state.h"

namespace pexaro {

inline constexpr int kBankWorkspaceMinWidth = 1100;
inline constexpr int kRailOpenWidth = 276;
inline constexpr int kRailStripWidth = 52;
inline constexpr int kRailMinContent = 560;
inline constexpr int kWorkspaceTwoColumnContent = 1144;
inline constexpr int kRailYearsShown = 12;

inline bool bankUsesWorkspace(int tabWidth) {
  return tabWidth >= kBankWorkspaceMinWidth;
}

struct BankWorkspaceLayout {
  bool railOpen = false;
  // The setting asks for the rail, but the width leaves no room: a strip that cannot open.
  bool doesNotFit = false;
  int railWidth = kRailStripWidth;
  int columns = 1;
  int maxContentWidth = 820;
  bool operator==(const BankWorkspaceLayout&) const = default;
};
BankWorkspaceLayout bankWorkspaceLayout(int width, bool railSetting, bool singleColumn);

// "Abrir Filtrar", or why the strip cannot open.
std::string railStripTooltip(const std::string& title, bool doesNotFit);

struct FilterRailChipModel {
  std::string label;
  bool selected = false;
  std::optional<Color> accent;
  std::string name;  // widget name, for tests and the walk
  std::function<void()> onTap;
};

struct FilterRailSectionModel {
  std::string title;
  std::vector<FilterRailChipModel> chips;
  int overflow = 0;
  std::function<void()> onMore;
  // An overflow chip shows only with a count above 0 and a more action.
  bool showsOverflow() const { return overflow > 0 && static_cast<bool>(onMore); }
};

// The olympiad rail's levels: all five with no olympiad chosen, else those the chosen allow.
std::vector<OlympiadLevel> railValidLevels(const QuestionFilterState& filter,
                                           const std::vector<OlympiadOption>& options);
// Toggles an olympiad and keeps only the levels and years the chosen olympiads still offer.
QuestionFilterState railWithOlympiad(const QuestionFilterState& filter, const std::string& id,
                                     const std::vector<OlympiadOption>& options);

std::vector<FilterRailSectionModel> olympiadRailSections(
    const QuestionFilterState& filter, const std::vector<OlympiadOption>& options,
    const std::vector<int64_t>& availableYears, std::function<void(QuestionFilterState)> update,
    std::function<void()> openFull);

std::vector<FilterRailSectionModel> enemRailSections(const EnemFilterState& filter,
                                                     const std::vector<int64_t>& availableYears,
                                                     std::function<void(EnemFilterState)> update,
                                                     std::function<void()> openFull);

// "C. Humanas", "C. Natureza", "Linguagens", "Matemática".
std::string_view enemRailAreaLabel(EnemDiscipline d);

}  // namespace pexaro
