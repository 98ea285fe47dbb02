#pragma once
// The display-free rules of the "Novo simulado" screen: duration labels, the custom-time steps,
// the count chooser's bounds and chips, the year picker's view and which cards the form shows.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/theme/color.h"
#include "features/screens/simulations/models/simulation_room_config.h"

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

// What the route's query opens the screen with: "solo" = "true"; "type" = "enem" (else
// olympiad); "mode" among classic, lightning, duel and official (else classic).
struct SimulationConfigArgs {
  bool solo = false;
  SimulationType type = SimulationType::olympiad;
  SimulationMode mode = SimulationMode::classic;
  std::optional<std::string> rivalId;
  std::optional<std::string> rivalName;
  bool operator==(const SimulationConfigArgs&) const = default;
};
SimulationConfigArgs simulationConfigArgsFromQuery(const std::optional<std::string>& solo,
                                                   const std::optional<std::string>& type,
                                                   const std::optional<std::string>& mode,
                                                   std::optional<std::string> rival,
                                                   std::optional<std::string> rivalName);

// Wide layout (centred form, centred button) from 1024.
inline bool configUsesWideLayout(double width) {
  return width >= 1024;
}
// Mode tiles: one row of four from 520 of available width, else two rows of two.
inline int configModeColumns(double width) {
  return width >= 520 ? 4 : 2;
}

struct ConfigModeLook {
  std::string title;
  std::string hint;
  Color accent;
  char32_t icon = 0;
};
ConfigModeLook configModeLook(SimulationMode mode);
// The tiles offered, in order.
inline constexpr std::array<SimulationMode, 4> kConfigModeTiles{
    SimulationMode::classic, SimulationMode::lightning, SimulationMode::duel,
    SimulationMode::official};
// The hint under the tiles; a duel asked for while solo says the room turns into a pair.
std::string configModeHint(SimulationMode mode, bool solo);

// 0 ("all") first, then each value once, zeros dropped.
std::vector<int64_t> configWithTodos(const std::vector<int64_t>& values);
std::string configLevelChipLabel(int64_t level);  // "Todos", "N2"
std::string configStageChipLabel(int64_t stage);  // "Todas", "2ª Fase"
// Digits grouped by "." from the right: 1500 → "1.500".
std::string configGroupedCount(int64_t count);
// "Matemática · 1.500 questões", "1 questão", or empty.
std::string configOlympiadChipSubtitle(const std::optional<std::string>& area,
                                       std::optional<int64_t> count);
// "3 áreas: Linguagens, Matemática, Humanas", in the order chosen.
std::string configEnemAreasSummary(const std::vector<std::string>& keys);
// "Dia 2", "N1 · 2ª fase", "Prova única".
std::string configExamChipLabel(const OfficialExam& exam);
// "Dia 2 · 90q".
std::string configExamChipText(const OfficialExam& exam);
// "45 questões em 2h30, o tempo da prova de verdade. Na ordem original, sem embaralhar."
std::string configExamSummary(const OfficialExam& exam);
// The exams by year, years in the order they first occur, exams in list order.
std::vector<std::pair<int64_t, std::vector<OfficialExam>>> configExamsByYear(
    const std::vector<OfficialExam>& exams);

// "Até 2 pessoas na sala, você incluído".
std::string configRoomSizeSentence(int64_t size);
// Stops of the room slider from 2 to `upper`: upper − 2, clamped to 1..48.
int configRoomSliderStops(int64_t upper);
inline constexpr int64_t kConfigMembersShown = 20;

// The custom duration chip: the current duration when it is no preset, else "Outro tempo".
struct ConfigCustomChip {
  std::string label;
  bool selected = false;
};
ConfigCustomChip configCustomDurationChip(int64_t current, const std::vector<int64_t>& presets);
// "Pelo menos 1 minuto por questão (10min para essa prova)."
std::string configDurationFloorLine(int64_t lowerSeconds);
// "Para essa quantidade, 1h costuma bastar. Tocar aqui usa esse tempo."
std::string configSuggestionLine(int64_t suggestedSeconds);

// The create button: "Criando..." while creating, else "Iniciar Simulado" solo, "Criar Sala".
std::string configCreateLabel(bool creating, bool solo);

}  // namespace pexaro
