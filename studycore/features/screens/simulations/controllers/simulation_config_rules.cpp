/*
 * Turns configuration values into what the screen shows: which cards appear and in what order,
 * chip values, slider limits, labels, and the starting arguments read from a query. The functions
 * keep no state and return new values; visibleConfigCards reads the controller but does not change
 * it. Durations are in seconds, except in the custom duration functions, which convert the limits
 * to whole minutes and step in minutes. In levels, stages and their chips, 0 stands for no
 * particular one.
 */
#include "features/screens/simulations/controllers/simulation_config_rules.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "core/theme/palette.h"
#include "features/screens/simulations/controllers/simulation_config_controller.h"

namespace pexaro {

namespace {
// Ascending, so the chips that countChipValues picks come out in order.
constexpr std::array<int64_t, 9> kCfgRuleCountPresets{5, 10, 15, 20, 30, 40, 45, 50, 90};

std::string cfgRuleJoin(const std::vector<std::string>& parts, const char* sep) {
  std::string out;
  for (const auto& p : parts) {
    if (!out.empty()) out += sep;
    out += p;
  }
  return out;
}
}  // namespace

// Seconds beyond full minutes are dropped: 5400 gives "1h30", 3900 "1h05", 3600 "1h" and 600
// "10min".
std::string simDurationLabel(int64_t seconds) {
  const int64_t hours = seconds / 3600;
  // In C++ the remainder takes the sign of the dividend; adding 3600 keeps this within 0 to 3599.
  const int64_t rest = ((seconds % 3600) + 3600) % 3600;
  const int64_t minutes = rest / 60;
  if (hours == 0) return fmt::format("{}min", minutes);
  if (minutes == 0) return fmt::format("{}h", hours);
  return fmt::format("{}h{:02}", hours, minutes);
}

// Rounds up, and the maximum below rounds down, so a whole minute within both limits is also
// within the limits in seconds: a lower limit of 301 gives 6, an upper one of 359 gives 5.
int64_t customDurationMinMinutes(int64_t lowerSeconds) {
  return lowerSeconds <= 0 ? 0 : (lowerSeconds + 59) / 60;
}

int64_t customDurationMaxMinutes(int64_t upperSeconds) {
  return upperSeconds <= 0 ? 0 : upperSeconds / 60;
}

int64_t customDurationStep(int64_t minutes, int direction, int64_t minMinutes, int64_t maxMinutes) {
  // Going down, the minute below decides the step, so both directions meet the same values around
  // one hour: 60 goes up to 65, 65 goes back to 60, and 60 goes down to 59.
  const int64_t base = direction > 0 ? minutes : minutes - 1;
  const int64_t step = base < 60 ? 1 : 5;
  // std::clamp needs a lower bound that is not above the upper one; the inner max ensures it, and
  // a reversed range yields minMinutes.
  return std::clamp(minutes + direction * step, minMinutes, std::max(minMinutes, maxMinutes));
}

// With nothing available, or no count yet, the mode's maximum applies. 7 available with limits 1
// and 50 gives 7; 3 available with limits 5 and 10 gives 3, raised to 5 so the range is not
// reversed.
int64_t countChooserUpperBound(int64_t available, int64_t minCount, int64_t maxCount) {
  const int64_t upper = available > 0 ? std::min(available, maxCount) : maxCount;
  return std::max(upper, minCount);
}

std::vector<int64_t> countChipValues(int64_t lower, int64_t upper) {
  std::vector<int64_t> out;
  for (int64_t p : kCfgRuleCountPresets)
    if (p >= lower && p <= upper) out.push_back(p);
  // A narrow range can miss every preset: 6 to 8 gives the single chip 6, so the list is not
  // empty.
  if (out.empty()) out.push_back(std::max<int64_t>(1, lower));
  return out;
}

std::string officialExamsEmptyText(bool isEnem) {
  if (isEnem)
    return "O ENEM ainda não tem prova inteira no banco. Tenta o Clássico, filtrando pelo ano.";
  return "Essa olimpíada ainda não tem prova inteira no banco. Tenta o Clássico, filtrando pelo "
         "ano.";
}

YearPickerView yearPickerView(std::optional<int64_t> selected, const std::vector<int64_t>& years,
                              bool expanded) {
  YearPickerView view;
  if (selected) {
    auto it = std::find(years.begin(), years.end(), *selected);
    // A selected year beyond the collapsed part forces the list open, since the selection would
    // otherwise be hidden. A year that is not in the list forces nothing.
    view.forcedOpen =
        it != years.end() && static_cast<std::size_t>(it - years.begin()) >= kYearPickerCollapsed;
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
  // The remaining cards wait for their data. Official ENEM does not need the question
  // configuration, other ENEM modes need it loaded, and an olympiad must be chosen and no longer
  // loading.
  const bool common =
      enem ? official || (ctrl.enemQuestionConfig().has_value() && !ctrl.isLoadingEnemConfig())
           : config.olympiadId.has_value() && !ctrl.isLoadingQuestionConfig();
  if (!common) return cards;
  cards.push_back(C::title);
  if (official) cards.push_back(C::officialExam);
  if (official && enem && config.exam && config.exam->day == 1)
    cards.push_back(C::officialLanguage);
  // The filter card appears only if there is something to choose: several years or a language for
  // ENEM; several levels, years or stages for an olympiad.
  bool filters = false;
  if (enem) {
    filters = (ctrl.enemQuestionConfig() && ctrl.enemQuestionConfig()->years.size() > 1) ||
              config.hasLanguagens();
  } else if (const auto& oc = ctrl.olympiadQuestionConfig()) {
    filters = oc->hasMultipleLevels() || oc->years.size() > 1 || oc->hasMultipleStages();
  }
  if (!official && filters) cards.push_back(C::filters);
  // A duel has a fixed count and an official exam brings its own, so neither offers the choice;
  // the exam also brings its time.
  if (!official && ctrl.mode() != SimulationMode::duel) cards.push_back(C::questionCount);
  if (!official) cards.push_back(C::duration);
  if (solo && !official && ctrl.mode() != SimulationMode::lightning)
    cards.push_back(C::questionOrder);
  // The duel's two seats are fixed, but its room still gets the rules and style cards below.
  if (!solo && ctrl.mode() != SimulationMode::duel) cards.push_back(C::roomSeats);
  if (!solo) {
    cards.push_back(C::roomRules);
    cards.push_back(C::roomStyle);
  }
  cards.push_back(C::summary);
  return cards;
}

SimulationConfigArgs simulationConfigArgsFromQuery(const std::optional<std::string>& solo,
                                                   const std::optional<std::string>& type,
                                                   const std::optional<std::string>& mode,
                                                   std::optional<std::string> rival,
                                                   std::optional<std::string> rivalName) {
  SimulationConfigArgs args;
  // An absent optional is unequal to any text, so a missing `solo` means false and a missing or
  // unknown `type` means olympiad.
  args.solo = solo == "true";
  args.type = type == "enem" ? SimulationType::enem : SimulationType::olympiad;
  const SimulationMode parsed =
      parseSimulationMode(mode ? std::optional<std::string_view>(*mode) : std::nullopt);
  // A mode that parses but has no tile on the screen opens as classic, so the chooser can show
  // what is selected.
  const bool offered =
      std::find(kConfigModeTiles.begin(), kConfigModeTiles.end(), parsed) != kConfigModeTiles.end();
  args.mode = offered ? parsed : SimulationMode::classic;
  args.rivalId = std::move(rival);
  args.rivalName = std::move(rivalName);
  return args;
}

ConfigModeLook configModeLook(SimulationMode mode) {
  switch (mode) {
    case SimulationMode::classic:
      return {"Clássico", "Você escolhe tudo: quantidade, tempo e filtros.", palette::kBrandPurple,
              0xE086};  // clipboard-list
    case SimulationMode::lightning:
      return {"Relâmpago",
              "De 5 a 10 questões em 10 ou 15 minutos, da mais fácil para a mais difícil.",
              palette::kAccentGold, 0xE1B4};  // zap
    case SimulationMode::duel:
      return {"Duelo", "Você contra uma pessoa, 10 questões. A revanche sai num toque.",
              palette::kErrorRed, 0xE2B4};  // swords
    case SimulationMode::official:
      return {"Prova oficial",
              "A prova inteira de um ano, na ordem e no tempo da prova de verdade.", palette::kInfo,
              0xE0CC};  // file-text
    case SimulationMode::weekly:
      return {"Desafio da semana", "A mesma prova para todo mundo, uma tentativa por semana.",
              palette::kSuccess, 0xE063};  // calendar
    case SimulationMode::practice:
      return {"Treino", "Questões novas dos assuntos em que você mais erra.", palette::kWarning,
              0xE3C6};  // brain
  }
  // Reached only by a value that matches no case above. The recursion ends at once, because
  // classic has a case.
  return configModeLook(SimulationMode::classic);
}

std::string configModeHint(SimulationMode mode, bool solo) {
  if (mode == SimulationMode::duel && solo) return "Duelo é a dois: a sala vira \"Com amigos\".";
  return configModeLook(mode).hint;
}

// Puts 0, the "no filter" choice, first, then the values in their given order without repeats: 2,
// 0, 1, 2 becomes 0, 2, 1.
std::vector<int64_t> configWithTodos(const std::vector<int64_t>& values) {
  std::vector<int64_t> out{0};
  for (int64_t v : values)
    if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
  return out;
}

std::string configLevelChipLabel(int64_t level) {
  return level == 0 ? "Todos" : fmt::format("N{}", level);
}

std::string configStageChipLabel(int64_t stage) {
  return stage == 0 ? "Todas" : fmt::format("{}ª Fase", stage);
}

std::string configGroupedCount(int64_t count) {
  const bool negative = count < 0;
  std::string digits = std::to_string(negative ? -count : count);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A dot goes in wherever the digits still to come form full groups of three: 1234567 becomes
    // "1.234.567". The check on i keeps 123 from starting with a dot.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

// Each part may be missing and the separator appears only between two; with neither, the result is
// empty.
std::string configOlympiadChipSubtitle(const std::optional<std::string>& area,
                                       std::optional<int64_t> count) {
  std::vector<std::string> parts;
  if (area) parts.push_back(*area);
  if (count) parts.push_back(configGroupedCount(*count) + (*count == 1 ? " questão" : " questões"));
  return cfgRuleJoin(parts, " · ");
}

std::string configEnemAreasSummary(const std::vector<std::string>& keys) {
  std::vector<std::string> labels;
  for (const auto& k : keys) labels.push_back(EnemPalette::shortLabelFor(k));
  return fmt::format("{} {}: {}", keys.size(), keys.size() == 1 ? "área" : "áreas",
                     cfgRuleJoin(labels, ", "));
}

// A day, when present, replaces level and stage. Otherwise the parts above 0 are joined: level 2
// and stage 1 give "N2 · 1ª fase".
std::string configExamChipLabel(const OfficialExam& exam) {
  if (exam.day) return fmt::format("Dia {}", *exam.day);
  std::vector<std::string> parts;
  if (exam.level > 0) parts.push_back(fmt::format("N{}", exam.level));
  if (exam.stage > 0) parts.push_back(fmt::format("{}ª fase", exam.stage));
  if (parts.empty()) return "Prova única";
  return cfgRuleJoin(parts, " · ");
}

std::string configExamChipText(const OfficialExam& exam) {
  return fmt::format("{} · {}q", configExamChipLabel(exam), exam.questionCount);
}

// Both endings bring their own punctuation, which is why the format has none after the duration.
std::string configExamSummary(const OfficialExam& exam) {
  return fmt::format("{} questões em {}{} Na ordem original, sem embaralhar.", exam.questionCount,
                     simDurationLabel(exam.durationSeconds),
                     exam.officialTime
                         ? ", o tempo da prova de verdade."
                         : ". Tempo sugerido: não temos o tempo oficial dessa prova.");
}

// Years come in order of first appearance and are not sorted, so the input order decides. Exams of
// 2023, 2022 and 2023 give two groups, the first with two exams.
std::vector<std::pair<int64_t, std::vector<OfficialExam>>> configExamsByYear(
    const std::vector<OfficialExam>& exams) {
  std::vector<std::pair<int64_t, std::vector<OfficialExam>>> groups;
  for (const auto& e : exams) {
    auto it = std::find_if(groups.begin(), groups.end(),
                           [&](const auto& g) { return g.first == e.year; });
    if (it == groups.end()) {
      groups.emplace_back(e.year, std::vector<OfficialExam>{});
      // emplace_back can move the vector's storage, which makes the old iterator unusable, so it
      // is taken again.
      it = groups.end() - 1;
    }
    it->second.push_back(e);
  }
  return groups;
}

std::string configRoomSizeSentence(int64_t size) {
  return fmt::format("Até {} {} na sala, você incluído", size, size == 1 ? "pessoa" : "pessoas");
}

// The steps between 2 seats and the upper limit: 10 gives 8. At least one step remains for a limit
// of 2 or less, and there are at most 48.
int configRoomSliderStops(int64_t upper) {
  return static_cast<int>(std::clamp<int64_t>(upper - 2, 1, 48));
}

// A time outside the presets shows on the chip itself, with the flag set: 2400 gives "40min". A
// preset time leaves the chip with its neutral text.
ConfigCustomChip configCustomDurationChip(int64_t current, const std::vector<int64_t>& presets) {
  if (std::find(presets.begin(), presets.end(), current) != presets.end())
    return {"Outro tempo", false};
  return {simDurationLabel(current), true};
}

std::string configDurationFloorLine(int64_t lowerSeconds) {
  return "Pelo menos 1 minuto por questão (" + simDurationLabel(lowerSeconds) +
         " para essa prova).";
}

std::string configSuggestionLine(int64_t suggestedSeconds) {
  return "Para essa quantidade, " + simDurationLabel(suggestedSeconds) +
         " costuma bastar. Tocar aqui usa esse tempo.";
}

// Creation in progress takes precedence over the wording for solo or group.
std::string configCreateLabel(bool creating, bool solo) {
  if (creating) return "Criando...";
  return solo ? "Iniciar Simulado" : "Criar Sala";
}

}  // namespace pexaro
