/*
 * Builds maintenance wording from small pieces: day labels compare Brasília day numbers, clock
 * forms read calendar fields, and duration forms divide whole microseconds. absolute and range
 * combine a day label with a clock form. Durations are cut down to whole units, except in
 * approximateLength, which rounds. The last functions word which features are affected.
 */
#include "core/maintenance/maintenance_text.h"

#include <fmt/format.h>

#include <cmath>

#include "core/utils/study_day.h"

namespace pexaro::maintenance_text {

namespace {

constexpr int64_t kBrasiliaOffsetUs = 3 * kHourUs;

// C++ division truncates towards zero, which would put instants just before the epoch on the wrong
// day: -1 / 10 gives 0, while this gives -1.
int64_t floorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// The day number changes at 03:00 UTC, so 02:59 UTC on the 2nd still belongs to the 1st.
int64_t brasiliaDay(int64_t instantUs) {
  return floorDiv(instantUs - kBrasiliaOffsetUs, kDayUs);
}

std::string plural(int64_t n, const char* one, const char* many) {
  return fmt::format("{} {}", n, n == 1 ? one : many);
}

// Halves away from zero, for non-negative minute counts.
int64_t roundHalfUp(int64_t numerator, int64_t denominator) {
  // Adds half the denominator before truncating: 22 over 15 is 59 / 30 = 1, 23 over 15 is 61 / 30
  // = 2.
  return (2 * numerator + denominator) / (2 * denominator);
}

}  // namespace

CivilDateTime toBrasilia(int64_t instantUs) {
  return StudyDay::at(DateTime::fromEpochUs(instantUs));
}

std::string clock(int64_t instantUs) {
  auto f = toBrasilia(instantUs);
  return fmt::format("{:02}:{:02}", f.hour, f.minute);
}

std::string spokenClock(int64_t instantUs) {
  auto f = toBrasilia(instantUs);
  if (f.minute == 0) return fmt::format("{}h", f.hour);
  return fmt::format("{}h{:02}", f.hour, f.minute);
}

std::string dayLabel(int64_t instantUs, int64_t referenceUs) {
  // Calendar days count, not 24-hour spans: from 23:50 to 00:10 is already "amanhã".
  int64_t diff = brasiliaDay(instantUs) - brasiliaDay(referenceUs);
  if (diff == 0) return "hoje";
  if (diff == 1) return "amanhã";
  if (diff == -1) return "ontem";
  auto f = toBrasilia(instantUs);
  return fmt::format("{:02}/{:02}", f.day, f.month);
}

std::string absolute(int64_t instantUs, int64_t referenceUs) {
  return dayLabel(instantUs, referenceUs) + " às " + spokenClock(instantUs);
}

// Only the start gets a day label; an end past midnight appears as a bare time.
std::string range(const MaintenanceWindow& window, int64_t referenceUs) {
  return dayLabel(window.startsAtUs, referenceUs) + ", " + clock(window.startsAtUs) + " → " +
         clock(window.endsAtUs);
}

std::string countdown(int64_t durationUs) {
  if (durationUs < 0) return "00:00";
  int64_t h = durationUs / kHourUs;
  int64_t m = (durationUs / kMinuteUs) % 60;
  int64_t s = (durationUs / kSecondUs) % 60;
  // Hours are not wrapped at 24: 59 min 59 s gives "59:59", 25 hours gives "25:00:00".
  if (h == 0) return fmt::format("{:02}:{:02}", m, s);
  return fmt::format("{:02}:{:02}:{:02}", h, m, s);
}

std::string relative(int64_t durationUs) {
  if (durationUs < 0) return "agora";
  // Each unit is cut, not rounded: 119 minutes reads "daqui a 1 hora" and 47 hours "daqui a 1
  // dia".
  int64_t minutes = durationUs / kMinuteUs;
  if (minutes < 1) return "em instantes";
  if (minutes <= 59) return "daqui a " + plural(minutes, "minuto", "minutos");
  int64_t hours = durationUs / kHourUs;
  if (hours <= 23) return "daqui a " + plural(hours, "hora", "horas");
  return "daqui a " + plural(durationUs / kDayUs, "dia", "dias");
}

std::string approximateLength(int64_t durationUs) {
  int64_t m = durationUs / kMinuteUs;
  if (m < 0) m = 0;
  if (m < 45) {
    // Nearest quarter hour, at least 15: 7 minutes gives 15, 38 gives 45.
    int64_t n = std::max<int64_t>(15, roundHalfUp(m, 15) * 15);
    return fmt::format("cerca de {} minutos", n);
  }
  // From 45 minutes on, whole hours up to 24: 89 minutes gives 1, 90 gives 2.
  int64_t n = std::clamp<int64_t>(roundHalfUp(m, 60), 1, 24);
  return "cerca de " + plural(n, "hora", "horas");
}

std::string featureList(const std::vector<MaintenanceFeature>& features) {
  if (features.empty() || features.size() >= maintenance_feature::all().size()) return "o Pexaro";
  std::string out;
  for (size_t i = 0; i < features.size(); ++i) {
    // Two labels are joined by " e "; with three the result is "x, y e z".
    if (i > 0) out += (i + 1 == features.size()) ? " e " : ", ";
    out += maintenance_feature::label(features[i]);
  }
  return out;
}

// Only the first feature is named, however many are passed.
std::string defaultTitle(const std::vector<MaintenanceFeature>& features) {
  if (features.empty()) return MaintenanceWindow::kDefaultTitle;
  MaintenanceFeature f = features.front();
  std::string label(maintenance_feature::label(f));
  // Labels start with an ASCII article ("o", "os", "a").
  label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
  return label + (f == MaintenanceFeature::simulations ? " estão" : " está") + " em manutenção";
}

std::string defaultSummary(bool wholeApp) {
  return wholeApp ? MaintenanceWindow::kDefaultSummary
                  : "Volta em breve. O resto do app continua funcionando.";
}

}  // namespace pexaro::maintenance_text
