/*
 * Turns exam data into the short Portuguese texts shown in lists, without touching any widget.
 * Dates are compared as whole study days rather than elapsed hours, through a helper that converts
 * an instant to a day number. The current time is passed in, so the result depends only on the
 * arguments.
 */
#include "features/screens/simulations/widgets/shared/sim_blocks_rules.h"

#include <fmt/format.h>
#include <glib.h>

#include "core/utils/study_day.h"
#include "core/widgets/dashboard/dash_format.h"
#include "features/screens/simulations/models/simulation_room_config.h"

namespace pexaro {

namespace {

// The Julian day number of the local calendar day of `ms`, with its date parts.
// The study day (Brasília) of an instant: the day Today and every list name.
int64_t simBlocksLocalDay(int64_t ms, int* year, int* month, int* day) {
  const CivilDateTime f = StudyDay::at(DateTime::fromEpochMs(ms));
  const int y = f.year, m = f.month, d = f.day;
  // Null pointers are allowed for date parts the caller does not need.
  if (year) *year = y;
  if (month) *month = m;
  if (day) *day = d;
  GDate* date = g_date_new_dmy(static_cast<GDateDay>(d), static_cast<GDateMonth>(m),
                               static_cast<GDateYear>(y));
  // A running day number makes dates subtractable across months and years: 1 March minus 28
  // February is 1 in a common year.
  const int64_t julian = g_date_get_julian(date);
  g_date_free(date);
  return julian;
}

}  // namespace

std::string_view simModeWord(SimulationMode mode) {
  return label(mode);
}

std::string simItemSource(std::string_view simulationType,
                          const std::optional<std::string>& discipline,
                          const std::optional<std::string>& olympiadShortName) {
  // The discipline counts only for "enem"; for other types it is ignored and the olympiad's name
  // decides.
  if (simulationType == "enem") {
    if (!discipline || discipline->empty()) return "ENEM";
    const std::string& slug = *discipline;
    // A view into the caller's string or a literal; both outlive the format call below.
    std::string_view shortName = slug;
    if (slug == "ciencias-humanas")
      shortName = "Humanas";
    else if (slug == "ciencias-natureza")
      shortName = "Natureza";
    else if (slug == "linguagens")
      shortName = "Linguagens";
    else if (slug == "matematica")
      shortName = "Matemática";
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
  // Midnight decides, not 24 hours: an exam finished at 23:59 and viewed at 00:01 is already one
  // day old and reads "ontem".
  const int64_t days = today - then;
  if (days <= 0) return "hoje";
  if (days == 1) return "ontem";
  if (days < 7) return fmt::format("há {} dias", days);
  std::string out = fmt::format("{} {}", day, fmtMonthShort(month));
  // The year appears only after the seven-day cut: 30 December seen on 3 January is still "há 4
  // dias", while on 10 January it is a date with its year.
  if (year != nowYear) out += fmt::format(" {}", year);
  return out;
}

}  // namespace pexaro
