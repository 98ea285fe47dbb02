/*
 * Pins the Portuguese wording for times, days, durations and feature lists, mostly through tables
 * of input and expected text. Instants are epoch microseconds and are shown on Brasília's clock,
 * three hours behind UTC in these examples. Day words compare calendar days there, so one test
 * changes the process time zone to prove that it has no effect and then restores it.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/maintenance/maintenance_text.h"
#include "core/utils/date_time.h"

namespace pexaro {
namespace {

namespace mt = maintenance_text;
using mt::kHourUs;
using mt::kMinuteUs;
using mt::kSecondUs;

int64_t at(const char* iso) {
  return DateTime::parseIso(iso)->epochUs();
}

TEST(MaintenanceText, ClockPhrasesOnBrasiliaTime) {
  // The clock form pads both parts to two digits. The spoken form drops the hour's leading zero
  // and leaves out zero minutes: 09:05 becomes 9h05, and 14:00 becomes 14h.
  struct Row {
    const char* instant;
    const char* clock;
    const char* spoken;
  } rows[] = {
      {"2025-03-08T02:30:00Z", "23:30", "23h30"},
      {"2025-03-08T12:05:00Z", "09:05", "9h05"},
      {"2025-03-08T17:00:00Z", "14:00", "14h"},
      {"2025-03-08T03:30:00Z", "00:30", "0h30"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(mt::clock(at(r.instant)), r.clock) << r.instant;
    EXPECT_EQ(mt::spokenClock(at(r.instant)), r.spoken) << r.instant;
  }
  // 02:30 UTC on the 8th is 23:30 on the 7th in Brasília, so the date must shift along with the
  // hour.
  EXPECT_EQ(mt::toBrasilia(at("2025-03-08T02:30:00Z")).day, 7);
}

TEST(MaintenanceText, DayLabelsIgnoreTheDeviceZone) {
  // A zone with daylight saving must not move Brasília's calendar.
  const char* old = std::getenv("TZ");
  // Copied at once because setenv may invalidate the pointer from getenv; afterwards old only
  // tells whether the variable was set.
  std::string saved = old ? old : "";
  setenv("TZ", "America/New_York", 1);
  // Makes the C library read the changed variable.
  tzset();
  int64_t ref = at("2025-03-09T02:50:00Z");  // 23:50 on the 8th in Brasília
  // Twenty minutes later is 00:10 on the 9th. The label counts calendar days, not spans of 24
  // hours.
  EXPECT_EQ(mt::dayLabel(ref + 20 * kMinuteUs, ref), "amanhã");
  EXPECT_EQ(mt::dayLabel(ref, ref), "hoje");
  EXPECT_EQ(mt::dayLabel(ref - 24 * kHourUs, ref), "ontem");
  // Two days ahead has no word of its own and falls back to day and month.
  EXPECT_EQ(mt::dayLabel(ref + 48 * kHourUs, ref), "10/03");
  EXPECT_EQ(mt::absolute(at("2025-03-09T17:00:00Z"), ref), "amanhã às 14h");
  MaintenanceWindow w;
  w.startsAtUs = at("2025-03-08T17:00:00Z");
  w.endsAtUs = at("2025-03-09T19:30:00Z");  // the end's date is never shown
  EXPECT_EQ(mt::range(w, at("2025-03-08T12:00:00Z")), "hoje, 14:00 → 16:30");
  // The checks above do not return on failure, so a failed one still reaches this restore and
  // later tests keep their zone.
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

// The countdown stops at zero and lets hours run past 24, as in 100:00:00. The relative phrase
// uses the largest whole unit and rounds down: 59:59 is 59 minutes, and 100 hours is 4 days.
TEST(MaintenanceText, DurationPhrases) {
  struct Row {
    int64_t us;
    const char* countdown;
    const char* relative;
  } rows[] = {
      {-kSecondUs, "00:00", "agora"},
      {30 * kSecondUs, "00:30", "em instantes"},
      {kMinuteUs, "01:00", "daqui a 1 minuto"},
      {4 * kMinuteUs + 7 * kSecondUs, "04:07", "daqui a 4 minutos"},
      {kHourUs - kSecondUs, "59:59", "daqui a 59 minutos"},
      {kHourUs, "01:00:00", "daqui a 1 hora"},
      {kHourUs + 2 * kMinuteUs + 3 * kSecondUs, "01:02:03", "daqui a 1 hora"},
      {24 * kHourUs - kMinuteUs, "23:59:00", "daqui a 23 horas"},
      {24 * kHourUs, "24:00:00", "daqui a 1 dia"},
      {100 * kHourUs, "100:00:00", "daqui a 4 dias"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(mt::countdown(r.us), r.countdown) << r.us;
    EXPECT_EQ(mt::relative(r.us), r.relative) << r.us;
  }
}

// Short lengths go to the nearest quarter hour, at least 15 minutes, so 22 gives 15 and 23 gives
// 30. From 45 minutes on they go to the nearest hour, so 89 gives 1 and 90 gives 2. The result is
// capped at 24 hours: 30 hours still reads as 24.
TEST(MaintenanceText, ApproximateLengthBands) {
  struct Row {
    int minutes;
    const char* text;
  } rows[] = {{0, "cerca de 15 minutos"},  {22, "cerca de 15 minutos"}, {23, "cerca de 30 minutos"},
              {37, "cerca de 30 minutos"}, {38, "cerca de 45 minutos"}, {44, "cerca de 45 minutos"},
              {45, "cerca de 1 hora"},     {89, "cerca de 1 hora"},     {90, "cerca de 2 horas"},
              {1410, "cerca de 24 horas"}, {1800, "cerca de 24 horas"}};
  for (const auto& r : rows) EXPECT_EQ(mt::approximateLength(r.minutes * kMinuteUs), r.text);
}

TEST(MaintenanceText, FeatureListsAndDefaults) {
  using F = MaintenanceFeature;
  // An empty list and a complete one both name the whole app.
  EXPECT_EQ(mt::featureList({}), "o Pexaro");
  EXPECT_EQ(mt::featureList(maintenance_feature::all()), "o Pexaro");
  EXPECT_EQ(mt::featureList({F::timer, F::studyCycle}), "o Modo Foco e o Ciclo de Estudos");
  EXPECT_EQ(mt::featureList({F::questions, F::simulations, F::ai}),
            "o Banco de Questões, os Simulados e a Pexaro AI");
  EXPECT_EQ(mt::defaultTitle({}), "Estamos arrumando uma coisa");
  // The article is capitalised at the start of the title, and the verb follows the name's number:
  // "está" or "estão".
  EXPECT_EQ(mt::defaultTitle({F::timer}), "O Modo Foco está em manutenção");
  EXPECT_EQ(mt::defaultTitle({F::simulations}), "Os Simulados estão em manutenção");
  EXPECT_EQ(mt::defaultSummary(true), "Voltamos em breve. Seu progresso está salvo.");
  EXPECT_EQ(mt::defaultSummary(false), "Volta em breve. O resto do app continua funcionando.");
}

}  // namespace
}  // namespace pexaro
