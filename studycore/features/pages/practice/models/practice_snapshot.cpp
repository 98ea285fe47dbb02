/*
 * Turns plain inputs into the values of the Practice page: tools, quick starts, event rows and the
 * statistic lines of the tools. The label functions are the first step, since buildTools only
 * copies finished texts from ToolInputs onto the tools they belong to. Events take two steps:
 * upcomingEvents filters, orders and cuts the calendar, then eventRows turns what is left into
 * display rows. No state is kept besides two constant tables built on first use, and the current
 * day is passed in by the caller.
 */
#include "features/pages/practice/models/practice_snapshot.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/maintenance/maintenance_models.h"
#include "features/screens/calendar/models/calendar_event.h"

namespace pexaro::practice {

namespace {

struct ToolRow {
  const char* id;
  const char* title;
  const char* description;
  char32_t icon;
  uint32_t color;
  const char* route;
  // A row without a feature never gets the maintenance seal, whatever featureDown would answer.
  std::optional<MaintenanceFeature> feature;
};

// Row order is card order. buildTools matches the ids as strings, so a changed id here silently
// loses its statistic or, for "ai", its permission check.
const std::vector<ToolRow>& practiceToolRows() {
  static const std::vector<ToolRow> kRows{
      {"questions", "Banco de questões", "Milhares de questões reais: OBMEP, OBA, OBI e mais.",
       0xE100, 0x6B9BF2, "/questions", MaintenanceFeature::questions},
      {"enem", "ENEM", "Provas anteriores por área, com resolução.", 0xE234, 0x4FC3D9, "/enem",
       MaintenanceFeature::questions},
      {"simulations", "Simulados", "Cronometrado, sozinho ou com a turma. Nota na hora.", 0xE086,
       0xE8A93A, "/simulations", MaintenanceFeature::simulations},
      {"study-cycle", "Ciclo de Estudos", "Matérias, pesos e tempo livre. Ele monta o seu plano.",
       0xE54A, 0x66BB6A, "/ciclo-de-estudos", MaintenanceFeature::studyCycle},
      {"timer", "Modo Foco", "Pomodoro com histórico. Sem distração, sem desculpa.", 0xE1E0,
       0xA585E6, "/timer", MaintenanceFeature::timer},
      {"ai", "Pexaro AI", "Tira dúvida, explica questão e monta simulado.", 0xE412, 0xB57FD4,
       "/ai-chat", std::nullopt},
  };
  return kRows;
}

// Only exactly 1 takes the singular form. The callers return before this for counts below 1, so "0
// resolvidas" is not produced.
std::string counted(int64_t n, const char* one, const char* many) {
  return fmt::format("{} {}", n, n == 1 ? one : many);
}

}  // namespace

std::optional<std::string> questionsStatLabel(std::optional<int64_t> answered) {
  if (!answered || *answered < 1) return std::nullopt;
  return counted(*answered, "resolvida", "resolvidas");
}

std::optional<std::string> simulationsStatLabel(const std::optional<WeeklyRooms>& rooms) {
  // Unknown rooms give no line at all, while a known zero gives a sentence. With 2 created and 1
  // joined the text is "3 simulados esta semana".
  if (!rooms) return std::nullopt;
  const int64_t n = rooms->created + rooms->joined;
  if (n < 1) return std::string("Nenhum simulado esta semana");
  return counted(n, "simulado", "simulados") + " esta semana";
}

// The checks follow the order of setting up a cycle, and the first step still open decides the
// text: groups, then weekly time, then content or blocks.
std::optional<std::string> studyCycleStatLabel(const std::optional<CycleStatInput>& cycle) {
  if (!cycle) return std::nullopt;
  if (!cycle->hasGroups) return std::string("Monte seu primeiro ciclo");
  if (cycle->poolMinutesWeek < 1) return std::string("Defina sua disponibilidade");
  if (cycle->blocksTotal && *cycle->blocksTotal < 1)
    return std::string(cycle->targetSecondsWeek < 1 ? "Adicione conteúdos ao ciclo"
                                                    : "Monte os blocos da semana");
  const int64_t total = cycle->blocksTotal.value_or(0);
  if (cycle->blocksDone >= total) return std::string("Semana fechada. Tudo feito.");
  return fmt::format("{}/{} blocos desta semana", cycle->blocksDone, total);
}

std::optional<std::string> focusStatLabel(std::optional<int64_t> minutes) {
  if (!minutes) return std::nullopt;
  const int64_t m = *minutes;
  if (m < 1) return std::string("Nenhum foco hoje ainda");
  if (m < 60) return fmt::format("{}min de foco hoje", m);
  // 135 minutes give h = 2 and r = 15, so "2h 15min hoje"; 120 leave r = 0 and take the form
  // without minutes.
  const int64_t h = m / 60, r = m % 60;
  if (r == 0) return fmt::format("{}h de foco hoje", h);
  return fmt::format("{}h {}min hoje", h, r);
}

std::vector<PracticeTool> buildTools(const ToolInputs& in) {
  std::vector<PracticeTool> out;
  for (const ToolRow& row : practiceToolRows()) {
    const std::string id = row.id;
    if (id == "ai" && !in.aiAllowed) continue;
    // An empty routeExists keeps every tool, just as an empty featureDown further down seals none.
    if (in.routeExists && !in.routeExists(row.route)) continue;
    PracticeTool tool;
    tool.id = id;
    tool.title = row.title;
    tool.description = row.description;
    tool.icon = row.icon;
    tool.color = row.color;
    tool.route = row.route;
    if (id == "questions") tool.stat = in.questionsStat;
    if (id == "simulations") tool.stat = in.simulationsStat;
    if (id == "study-cycle") tool.stat = in.studyCycleStat;
    if (id == "timer") tool.stat = in.focusStat;
    // The seal marks a tool but does not remove it. "questions" and "enem" share one feature, so
    // they are sealed together.
    if (row.feature && in.featureDown && in.featureDown(*row.feature))
      tool.seal = std::string("em manutenção");
    out.push_back(std::move(tool));
  }
  return out;
}

const std::vector<PracticeQuickStart>& allQuickStarts() {
  static const std::vector<PracticeQuickStart> kStarts{
      {"Relâmpago", "Simulado curto, contra o relógio", 0xE1B4, 0xE8A93A,
       "/simulations/config?solo=true&mode=lightning"},
      {"Prova oficial", "Uma prova inteira, do jeito que caiu", 0xE0CC, 0x6B9BF2,
       "/simulations/config?solo=true&mode=official"},
      {"Duelo", "Você contra um amigo", 0xE2B4, 0xE57399, "/simulations/config?mode=duel"},
      {"Simulado ENEM", "Por área, cronometrado", 0xE234, 0x4FC3D9,
       "/simulations/config?solo=true&type=enem"},
  };
  return kStarts;
}

std::vector<PracticeQuickStart> buildQuickStarts(
    const std::function<bool(const std::string&)>& routeExists) {
  std::vector<PracticeQuickStart> out;
  for (const auto& q : allQuickStarts())
    if (!routeExists || routeExists(q.route)) out.push_back(q);
  return out;
}

// The list is taken by value so that kept events can be moved out of it instead of copied.
std::vector<CalendarEvent> upcomingEvents(std::vector<CalendarEvent> all, const DateTime& today) {
  std::vector<CalendarEvent> kept;
  for (auto& e : all)
    if (calendarDaysBetween(today, e.endDate) >= 0 && !e.isForSchoolStaff())
      kept.push_back(std::move(e));
  // Events with the same deadline keep their incoming order, so the list does not reshuffle
  // between two reads of the same calendar.
  std::stable_sort(kept.begin(), kept.end(), [&](const CalendarEvent& a, const CalendarEvent& b) {
    return a.deadline(today).epochUs() < b.deadline(today).epochUs();
  });
  // The cut comes after the sort, otherwise a near deadline late in the input could be lost.
  if (kept.size() > PracticeSnapshot::kMaxEvents) kept.resize(PracticeSnapshot::kMaxEvents);
  return kept;
}

std::vector<TodayEvent> eventRows(const std::vector<CalendarEvent>& upcoming,
                                  const DateTime& today) {
  std::vector<TodayEvent> out;
  for (const auto& event : upcoming) {
    // The limit is checked again because the parameter may hold a longer list than upcomingEvents
    // returns.
    if (out.size() == PracticeSnapshot::kMaxEvents) break;
    TodayEvent e;
    e.title = event.title;
    if (event.olympiad) {
      e.olympiad = event.olympiad->shortName;
      if (!event.olympiad->slug.empty()) e.slug = event.olympiad->slug;
    }
    e.when = today::whenLabel(event.startDate, event.endDate, today);
    // A deadline 3 days away is soon, one 4 days away is not.
    e.soon = calendarDaysBetween(today, event.deadline(today)) < 4;
    out.push_back(std::move(e));
  }
  return out;
}

std::string searchPlaceholder(bool aiAllowed) {
  return aiAllowed ? "Buscar questão, ferramenta ou perguntar à AI"
                   : "Buscar questão ou ferramenta";
}

}  // namespace pexaro::practice
