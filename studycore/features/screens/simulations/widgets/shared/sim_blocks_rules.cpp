#include "features/screens/simulations/widgets/shared/sim_blocks_rules.h"

#include <fmt/format.h>
#include <glib.h>

#include "core/widgets/dashboard/dash_format.h"
#include "features/screens/simulations/models/simulation_room_config.h"

namespace pexaro {

namespace {

// The Julian day number of the local calendar day of `ms`, with its date parts.
int64_t simBlocksLocalDay(int64_t ms, int* year, int* month, int* day) {
  GDateTime* t = g_date_time_new_from_unix_local(ms / 1000);
  if (!t) return 0;
  const int y = g_date_time_get_year(t), m = g_date_time_get_month(t),
            d = g_date_time_get_day_of_month(t);
  g_date_time_unref(t);
  if (year) *year = y;
  if (month) *month = m;
  if (day) *day = d;
  GDate* date = g_date_new_dmy(static_cast<GDateDay>(d), static_cast<GDateMonth>(m),
                               static_cast<GDateYear>(y));
  const int64_t julian = g_date_get_julian(date);
  g_date_free(date);
  return julian;
}

}  // namespace

std::string_view simModeWord(SimulationMode mode) {
  switch (mode) {
    case SimulationMode::classic: return "Clássico";
    case SimulationMode::lightning: return "Relâmpago";
    case SimulationMode::duel: return "Duelo";
    case SimulationMode::official: return "Prova oficial";
    case SimulationMode::weekly: return "Desafio da semana";
    case SimulationMode::practice: return "Treino";
  }
  return "Clássico";
}

std::string simItemSource(std::string_view simulationType, const std::optional<std::string>& discipline,
                          const std::optional<std::string>& olympiadShortName) {
  if (simulationType == "enem") {
    if (!discipline || discipline->empty()) return "ENEM";
    const std::string& slug = *discipline;
    std::string_view shortName = slug;
    if (slug == "ciencias-humanas") shortName = "Humanas";
    else if (slug == "ciencias-natureza") shortName = "Natureza";
    else if (slug == "linguagens") shortName = "Linguagens";
    else if (slug == "matematica") shortName = "Matemática";
    return fmt::format("ENEM · {}", shortName);
  }
  if (olympiadShortName && !olympiadShortName->empty()) return *olympiadShortName;
  return "Olimpíada";
}

std::string simRelativeDate(std::optional<int64_t> atMs, int64_t nowMs) {
  if (!atMs) return {};
  int year = 0, month = 0, day = 0, nowYear = 0;
  const int64_t then = simBlocksLocalDay(*atMs, &year, &month, &day);
  const int64_t today = simBlocksLocalDay(nowMs, &nowYear, nullptr, nullptr);
  const int64_t days = today - then;
  if (days <= 0) return "hoje";
  if (days == 1) return "ontem";
  if (days < 7) return fmt::format("há {} dias", days);
  std::string out = fmt::format("{} {}", day, fmtMonthShort(month));
  if (year != nowYear) out += fmt::format(" {}", year);
  return out;
}

}  // namespace pexaro
