#pragma once
// The display-free rules of the "Novo simulado" screen: duration labels, the custom-time steps,
// the count chooser's bounds and chips, the year picker's view and which cards the form shows.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pexaro {

class SimulationConfigController;

// Whole hours and minutes: "10min", "1h", "1h05", "5h30"; seconds below a minute are dropped.
std::string simDurationLabel(int64_t seconds);

// The custom-time dialog works in whole minutes: the lower bound rounded up, the upper down.
int64_t customDurationMinMinutes(int64_t lowerSeconds);
int64_t customDurationMaxMinutes(int64_t upperSeconds);
// One step of the dialog: 1 minute below an hour, 5 from an hour up (the base of a step down
// is one minute less), clamped to the bounds.
int64_t customDurationStep(int64_t minutes, int direction, int64_t minMinutes, int64_t maxMinutes);

// The count chooser offers up to the smaller of the available count (when known) and the mode's
// maximum, never below the mode's minimum.
int64_t countChooserUpperBound(int64_t available, int64_t minCount, int64_t maxCount);
// The preset chips within the bounds; the lower bound alone when none is.
std::vector<int64_t> countChipValues(int64_t lower, int64_t upper);

// The exam picker's text when the source has no complete official exam.
std::string officialExamsEmptyText(bool isEnem);

struct YearPickerView {
  std::vector<int64_t> shown;
  bool forcedOpen = false;
  // "Mais 3 anos", "Mostrar menos", or none.
  std::optional<std::string> extraChip;
};
inline constexpr std::size_t kYearPickerCollapsed = 8;
YearPickerView yearPickerView(std::optional<int64_t> selected, const std::vector<int64_t>& years,
                              bool expanded);

enum class ConfigCard {
  modeSwitch,
  inviteBanner,
  mode,
  olympiad,
  enemAreas,
  loadingConfig,
  title,
  officialExam,
  officialLanguage,
  filters,
  questionCount,
  duration,
  questionOrder,
  roomSeats,
  roomRules,
  roomStyle,
  summary,
};

// The cards of the form, in order, for the controller's current state.
std::vector<ConfigCard> visibleConfigCards(const SimulationConfigController& ctrl,
                                           bool hasRivalName);

}  // namespace pexaro
