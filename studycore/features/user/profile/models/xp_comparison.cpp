/*
 * Prepares the XP chart, either for one user alone or for two users side by side, and words the
 * verdict on the user's recent pace. Raw points arrive through fromJson or solo and may have gaps;
 * windowDays decides from their number how many days can be shown, and filledFor turns them into
 * one point per day ending today. The headline, support text, average and best day all work on
 * that filled series of the own points, so they agree with the chart.
 */
#include "features/user/profile/models/xp_comparison.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/utils/study_day.h"

namespace pexaro {

namespace {
constexpr int64_t kChartDayUs = 86'400LL * 1'000'000;

// Numbers calendar days consecutively, so times on the same date compare equal and gaps between
// dates are plain subtractions.
int64_t chartDayIndex(const DateTime& t) {
  auto f = t.fields();
  return daysFromCivil(f.year, f.month, f.day);
}

// One decimal, halves away from zero.
std::string chartOneDecimal(double v) {
  // The 1e-9 lifts products that binary rounding left just below a half. For 1.25 the result is 13
  // tenths, printed as "1.3".
  int64_t tenths = static_cast<int64_t>(std::floor(v * 10 + 0.5 + 1e-9));
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// Strict by design of its checks: a missing or null list is empty, but one malformed day rejects
// the whole series. A missing or null "xp" counts as 0.
std::vector<XpDayPoint> chartSeries(const Json& map, const char* key) {
  std::vector<XpDayPoint> out;
  auto it = map.find(key);
  if (it == map.end() || it->is_null()) return out;
  if (!it->is_array()) throw RecordFormatError(std::string("\"") + key + "\" não é lista");
  for (const auto& e : *it) {
    if (!e.is_object()) throw RecordFormatError("dia de XP não é objeto");
    auto day = e.find("day");
    if (day == e.end() || !day->is_string()) throw RecordFormatError("dia de XP sem data");
    const std::string& text = day->get_ref<const std::string&>();
    int y = 0, m = 0, d = 0;
    // The length check goes with sscanf, which by itself would accept shorter numbers and ignore
    // trailing text.
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3 || m < 1 ||
        m > 12 || d < 1 || d > 31)
      throw RecordFormatError("data de XP inválida");
    int64_t xp = 0;
    if (auto v = e.find("xp"); v != e.end() && !v->is_null()) {
      if (!v->is_number_integer()) throw RecordFormatError("XP não é inteiro");
      xp = v->get<int64_t>();
    }
    out.push_back(XpDayPoint{DateTime::local(y, m, d), xp});
  }
  return out;
}

// Counts points from today back to 14 days ago, both included, which makes 15 days: with today at
// index 100 the range starts at 86. Points with 0 XP count as well.
int chartRecentCount(const std::vector<XpDayPoint>& points) {
  int64_t cutoff = chartDayIndex(StudyDay::today()) - 14;
  int n = 0;
  for (const auto& p : points) n += chartDayIndex(p.day) >= cutoff;
  return n;
}
}  // namespace

// Shortens large amounts: 999 stays "999", 1,250 gives "1.3K", 12,500 gives "13K" and 2,340,000
// gives "2.3M". The decimal is dropped from 10K up.
std::string compactXp(int64_t x) {
  if (x >= 1'000'000) return chartOneDecimal(static_cast<double>(x) / 1e6) + "M";
  if (x < 1000) return std::to_string(x);
  double y = static_cast<double>(x) / 1000.0;
  if (y >= 10) return std::to_string(static_cast<int64_t>(std::floor(y + 0.5))) + "K";
  return chartOneDecimal(y) + "K";
}

XpComparisonData XpComparisonData::fromJson(const Json& map) {
  if (!map.is_object()) throw RecordFormatError("comparação não é objeto");
  XpComparisonData d;
  d.mine_ = chartSeries(map, "mine");
  d.theirs_ = chartSeries(map, "theirs");
  return d;
}

// The flag matters beyond the empty second series: without it windowDays would demand points from
// both sides and never find a window.
XpComparisonData XpComparisonData::solo(std::vector<XpDayPoint> points) {
  XpComparisonData d;
  d.mine_ = std::move(points);
  d.solo_ = true;
  return d;
}

// Picks the longest window the data can fill sensibly, or none when there is too little. A
// comparison needs 15 points on each side for 30 days, or 5 recent ones on each side for 15; a
// solo chart is content with 10 or 2.
std::optional<int> XpComparisonData::windowDays() const {
  if (solo_) {
    if (mine_.size() >= 10) return 30;
    if (chartRecentCount(mine_) >= 2) return 15;
    return std::nullopt;
  }
  if (mine_.size() >= 15 && theirs_.size() >= 15) return 30;
  if (chartRecentCount(mine_) >= 5 && chartRecentCount(theirs_) >= 5) return 15;
  return std::nullopt;
}

// Days are matched by calendar date and "today" is the study day, the same day the own series
// was cut at, so the chart's last point and the kept points agree.
std::vector<XpDayPoint> XpComparisonData::filledFor(const std::vector<XpDayPoint>& points,
                                                    int days) {
  std::map<int64_t, int64_t> byDay;
  // A later point for the same date overwrites the earlier one; they are not added up.
  for (const auto& p : points) byDay[chartDayIndex(p.day)] = p.xp;
  int64_t today = chartDayIndex(StudyDay::today());
  std::vector<XpDayPoint> out;
  out.reserve(static_cast<std::size_t>(std::max(days, 0)));
  for (int i = 0; i < days; ++i) {
    // Runs from the oldest day to today: for 30 days, i = 0 is 29 days ago and i = 29 is today.
    // Dates without a point get 0 XP.
    int64_t idx = today - (days - 1 - i);
    auto c = civilFromDays(idx);
    auto it = byDay.find(idx);
    out.push_back(
        XpDayPoint{DateTime::local(c.year, c.month, c.day), it == byDay.end() ? 0 : it->second});
  }
  return out;
}

// Averages each day with up to six days before it, using a running sum. The first six results
// divide by the days available so far: 7 then 14 gives 7, then 21 / 2 = 10.5, rounded to 11.
std::vector<int64_t> XpComparisonData::movingAverage7(const std::vector<XpDayPoint>& series) {
  std::vector<int64_t> out;
  out.reserve(series.size());
  int64_t sum = 0;
  for (std::size_t i = 0; i < series.size(); ++i) {
    sum += series[i].xp;
    if (i >= 7) sum -= series[i - 7].xp;
    const auto n = static_cast<double>(std::min<std::size_t>(i + 1, 7));
    out.push_back(static_cast<int64_t>(std::llround(static_cast<double>(sum) / n)));
  }
  return out;
}

// Uses 30 days when there is no suitable window, so the texts still have a series to work on.
std::vector<XpDayPoint> XpComparisonData::mineFilled() const {
  return filledFor(mine_, windowDays().value_or(30));
}

// Sums seven days, ending the given number of days before today. In a 15-day window, offset 0
// covers indexes 8 to 14 and offset 7 covers 1 to 7, so both weeks fit even the shorter window.
int64_t XpComparisonData::sumLast(int offset) const {
  auto filled = mineFilled();
  int64_t end = static_cast<int64_t>(filled.size()) - offset;
  if (end <= 0) return 0;
  int64_t start = std::max<int64_t>(end - 7, 0), sum = 0;
  for (int64_t i = start; i < end; ++i) sum += filled[static_cast<std::size_t>(i)].xp;
  return sum;
}

// The zero cases go first, since a ratio to an empty week says nothing. After a week of 1,000 XP,
// 1,200 counts as faster, 900 as steady and 800 as a drop.
std::string XpComparisonData::headline() const {
  int64_t a = sumLast(0), b = sumLast(7);
  double da = static_cast<double>(a), db = static_cast<double>(b);
  if (a == 0 && b == 0) return "14 dias sem pontuar";
  if (a == 0) return "Você parou nos últimos 7 dias";
  if (b == 0) return "Você voltou a pontuar";
  if (da >= 1.15 * db) return "Você acelerou nos últimos 7 dias";
  if (da > 0.85 * db) return "Seu ritmo está firme";
  return "Seu ritmo caiu nos últimos 7 dias";
}

std::string XpComparisonData::support() const {
  int64_t a = sumLast(0), b = sumLast(7);
  if (a == 0 && b == 0) return "Uma questão respondida já reacende o gráfico.";
  if (b == 0) return compactXp(a) + " XP nos últimos 7 dias.";
  if (a == 0) return "Os 7 dias anteriores tiveram " + compactXp(b) + " XP. Dá pra retomar hoje.";
  // Uses the same 15% band as the headline, so both texts tell the same story: 1,100 after 1,000
  // differs by 100, less than 150, and reads as nearly equal.
  if (std::abs(static_cast<double>(a - b)) < 0.15 * static_cast<double>(b))
    return compactXp(a) + " XP em 7 dias, quase o mesmo dos 7 anteriores.";
  if (a < b)
    return compactXp(a) + " XP em 7 dias, " + compactXp(b - a) + " a menos que nos 7 anteriores.";
  return compactXp(a) + " XP em 7 dias, " + compactXp(a - b) + " a mais que nos 7 anteriores.";
}

// Days without XP are left out of the divisor: 100, 0 and 51 average 75.5 over two days, rounded
// up to 76.
int64_t XpComparisonData::averageOnActiveDays() const {
  int64_t sum = 0, n = 0;
  for (const auto& p : mineFilled())
    if (p.xp > 0) sum += p.xp, ++n;
  if (n == 0) return 0;
  return static_cast<int64_t>(std::floor(static_cast<double>(sum) / static_cast<double>(n) + 0.5));
}

// The strict comparison keeps the earliest day on a tie, as the series runs from oldest to newest.
// A window without XP gives none.
std::optional<XpDayPoint> XpComparisonData::bestDay() const {
  std::optional<XpDayPoint> best;
  for (const auto& p : mineFilled())
    if (p.xp > 0 && (!best || p.xp > best->xp)) best = p;
  return best;
}

}  // namespace pexaro
