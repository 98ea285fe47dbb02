#include "features/screens/simulations/controllers/simulation_config_rules.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "features/screens/simulations/controllers/simulation_config_controller.h"

namespace pexaro {

namespace {
constexpr std::array<int64_t, 9> kCfgRuleCountPresets{5, 10, 15, 20, 30, 40, 45, 50, 90};
}  // namespace

std::string simDurationLabel(int64_t seconds) {
  const int64_t hours = seconds / 3600;
  const int64_t rest = ((seconds % 3600) + 3600) % 3600;
  const int64_t minutes = rest / 60;
  if (hours == 0) return fmt::format("{}min", minutes);
  if (minutes == 0) return fmt::format("{}h", hours);
  return fmt::format("{}h{:02}", hours, minutes);
}

int64_t customDurationMinMinutes(int64_t lowerSeconds) {
  return lowerSeconds <= 0 ? 0 : (lowerSeconds + 59) / 60;
}

int64_t customDurationMaxMinutes(int64_t upperSeconds) {
  return upperSeconds <= 0 ? 0 : upperSeconds / 60;
}

int64_t customDurationStep(int64_t minutes, int direction, int64_t minMinutes,
                           int64_t maxMinutes) {
  const int64_t base = direction > 0 ? minutes : minutes - 1;
  const int64_t step = base < 60 ? 1 : 5;
  return std::clamp(minutes + direction * step, minMinutes, std::max(minMinutes, maxMinutes));
}

int64_t countChooserUpperBound(int64_t available, int64_t minCount, int64_t maxCount) {
  const int64_t upper = available > 0 ? std::min(available, maxCount) : maxCount;
  return std::max(upper, minCount);
}

std::vector<int64_t> countChipValues(int64_t lower, int64_t upper) {
  std::vector<int64_t> out;
  for (int64_t p : kCfgRuleCountPresets)
    if (p >= lower && p <= upper) out.push_back(p);
  if (out.empty()) out.push_back(std::max<int64_t>(1, lower));
  return out;
}

std::string officialExamsEmptyText(bool isEnem) {
  if (isEnem) return "O ENEM ainda não tem prova inteira no banco. Tenta o Clássico, filtrando pelo ano.";
  return "Essa olimpíada ainda não tem prova inteira no banco. Tenta o Clássico, filtrando pelo ano.";
}

YearPickerView yearPickerView(std::optional<int64_t> selected, const std::vector<int64_t>& years,
                              bool expanded) {
  YearPickerView view;
  if (selected) {
    auto it = std::find(years.begin(), years.end(), *selected);
    view.forcedOpen = it != years.end() &&
                      static_cast<std::size_t>(it - years.begin()) >= kYearPickerCollapsed;
  }
  const bool all = expanded || view.forcedOpen;
  const std::size_t shown = all ? years.size() : std::min(years.size(), kYearPickerCollapsed);
  view.shown.assign(years.begin(), years.begin() + static_cast<std::ptrdiff_t>(shown));
  if (shown < years.size()) {
    const std::size_t hidden = years.size() - shown;
    view.extraChip = fmt::format("Mais {} {}", hidden, hidden == 1 ? "ano" : "anos");
  } else if (expanded && !view.forcedOpen && years.size() > kYearPickerCollapsed) {
    view.extraChip = "Mostrar menos";
  }
  return view;
}

std::vector<ConfigCard> visibleConfigCards(const SimulationConfigController& ctrl,
                                           bool hasRivalName) {
  using C = ConfigCard;
  const auto& config = ctrl.config();
  const bool enem = ctrl.isEnem();
  const bool official = ctrl.mode() == SimulationMode::official;
  const bool solo = ctrl.isSolo();
  std::vector<C> cards{C::modeSwitch};
  if (hasRivalName) cards.push_back(C::inviteBanner);
  cards.push_back(C::mode);
  if (!enem) cards.push_back(C::olympiad);
  if (enem && !official) cards.push_back(C::enemAreas);
  if (!enem && ctrl.isLoadingQuestionConfig()) cards.push_back(C::loadingConfig);
  const bool common =
      enem ? official || (ctrl.enemQuestionConfig().has_value() && !ctrl.isLoadingEnemConfig())
           : config.olympiadId.has_value() && !ctrl.isLoadingQuestionConfig();
  if (!common) return cards;
  cards.push_back(C::title);
  if (official) cards.push_back(C::officialExam);
  if (official && enem && config.exam && config.exam->day == 1) cards.push_back(C::officialLanguage);
  bool filters = false;
  if (enem) {
    filters = (ctrl.enemQuestionConfig() && ctrl.enemQuestionConfig()->years.size() > 1) ||
              config.hasLanguagens();
  } else if (const auto& oc = ctrl.olympiadQuestionConfig()) {
    filters = oc->hasMultipleLevels() || oc->years.size() > 1 || oc->hasMultipleStages();
  }
  if (!official && filters) cards.push_back(C::filters);
  if (!official && ctrl.mode() != SimulationMode::duel) cards.push_back(C::questionCount);
  if (!official) cards.push_back(C::duration);
  if (solo && !official && ctrl.mode() != SimulationMode::lightning)
    cards.push_back(C::questionOrder);
  if (!solo && ctrl.mode() != SimulationMode::duel) cards.push_back(C::roomSeats);
  if (!solo) {
    cards.push_back(C::roomRules);
    cards.push_back(C::roomStyle);
  }
  cards.push_back(C::summary);
  return cards;
}

}  // namespace pexaro
