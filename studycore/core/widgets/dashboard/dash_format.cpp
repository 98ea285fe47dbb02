/*
 * Turns dashboard figures and dates into short Portuguese texts, and works out how many key-figure
 * tiles fit side by side. The results depend only on the arguments, except for the fmtDayMonthYear
 * overload that reads the clock. Percentages, hours and changes share one rounding helper, so
 * halves go the same way in all of them.
 */
#include "core/widgets/dashboard/dash_format.h"

#include <fmt/format.h>
#include <glib.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "core/theme/app_theme.h"

namespace pexaro {

namespace {
constexpr std::array<const char*, 12> kLong{"janeiro",  "fevereiro", "março",    "abril",
                                            "maio",     "junho",     "julho",    "agosto",
                                            "setembro", "outubro",   "novembro", "dezembro"};
constexpr std::array<const char*, 12> kShort{"jan", "fev", "mar", "abr", "mai", "jun",
                                             "jul", "ago", "set", "out", "nov", "dez"};

std::int64_t roundHalfAway(double v) {
  return static_cast<std::int64_t>(std::llround(v));  // llround sends halves away from zero
}
}  // namespace

std::string fmtDayMonth(const DashDate& d) {
  return fmt::format("{:02}/{:02}", d.day, d.month);
}

std::string fmtDayMonthYear(const DashDate& d, int currentYear) {
  if (d.year == currentYear) return fmtDayMonth(d);
  // The second modulo keeps the digits positive for a negative year: -5 % 100 is -5, and adding
  // 100 gives 95.
  return fmt::format("{}/{:02}", fmtDayMonth(d), ((d.year % 100) + 100) % 100);
}

std::string fmtDayMonthYear(const DashDate& d) {
  GDateTime* now = g_date_time_new_now_local();
  const int year = g_date_time_get_year(now);
  g_date_time_unref(now);
  return fmtDayMonthYear(d, year);
}

std::string fmtLongDate(const DashDate& d) {
  return fmt::format("{} de {}", d.day, fmtMonthLong(d.month));
}

std::string fmtMonthLong(int month) {
  // A month out of range is clamped, so 0 gives "janeiro" and 13 "dezembro" instead of reading
  // past the table.
  return kLong[static_cast<std::size_t>(std::clamp(month - 1, 0, 11))];
}

std::string fmtMonthShort(int month) {
  return kShort[static_cast<std::size_t>(std::clamp(month - 1, 0, 11))];
}

std::string fmtPercent(std::optional<double> fraction) {
  if (!fraction) return "—";
  return fmt::format("{}%", roundHalfAway(*fraction * 100));
}

std::string fmtHoursShort(std::int64_t s) {
  if (s <= 0) return "0";
  const double h = static_cast<double>(s) / 3600.0;
  if (h < 1) return fmt::format("{}m", roundHalfAway(static_cast<double>(s) / 60.0));
  if (h >= 10) return fmt::format("{}h", roundHalfAway(h));
  // One decimal with a comma; tenths rounded half away from zero on the exact ratio.
  const std::int64_t tenths = roundHalfAway(static_cast<double>(s) / 360.0);
  return fmt::format("{},{}h", tenths / 10, tenths % 10);
}

std::optional<DeltaStyle> DeltaStyle::of(std::optional<double> delta, bool higherIsBetter) {
  if (!delta) return std::nullopt;
  // Rounding comes before the sign test, so a change of 0.004 becomes 0 and reads as stable, not
  // as "+0%".
  const std::int64_t p = roundHalfAway(*delta * 100);
  if (p == 0) return DeltaStyle{"estável", palette::kTertiaryText, 0xE11C};
  const bool good = (p > 0 && higherIsBetter) || (p < 0 && !higherIsBetter);
  return DeltaStyle{p > 0 ? fmt::format("+{}%", p) : fmt::format("{}%", p),
                    good ? palette::kGreen : palette::kOrange,
                    p > 0 ? char32_t(0xE191) : char32_t(0xE190)};
}

int dashKpiColumns(double width, double gap, double minTileWidth, int maxColumns) {
  // n tiles have only n - 1 gaps, hence the gap added to the width: 600 wide with gap 12 and tiles
  // of 140 gives 612 / 152, so 4 columns.
  const double c = std::floor((width + gap) / (minTileWidth + gap));
  // A zero divisor gives infinity or NaN, which must not reach the integer cast.
  if (!std::isfinite(c)) return 1;
  return std::clamp(static_cast<int>(c), 1, std::max(1, maxColumns));
}

}  // namespace pexaro
