/*
 * Holds the profile's layout and formatting decisions as functions of their arguments, with no
 * widgets and no mutable shared state. Dates are handled as day numbers counted from 1970-01-01,
 * which turns weeks into steps of 7. For the heatmap, the first Monday feeds the geometry, and the
 * totals feed the header and the cell colours. For the sections, SectionPresence::has is the
 * single gate that both the mobile list and the desktop rows ask.
 */
#include "features/user/profile/widgets/shared/profile_view_rules.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/format.h>

#include "core/theme/palette.h"
#include "features/user/profile/models/profile_showcase.h"

namespace pexaro::profile_view {

namespace {

// Indexed by the civil month minus one.
constexpr const char* kPvMonths[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                     "jul", "ago", "set", "out", "nov", "dez"};
// Monday first.
constexpr const char* kPvWeekdays[] = {"seg", "ter", "qua", "qui", "sex", "sáb", "dom"};

// One decimal, halves away from zero, "." as the mark whatever the locale.
std::string pvOneDecimal(double value) {
  // Rounding first settles the halves: 1.25 becomes 1.3, while formatting it directly could give
  // 1.2.
  const double r = std::round(value * 10) / 10;
  return fmt::format("{:.1f}", r);
}

}  // namespace

// 6% of the size, held between 5 and 10: a ring of 120 gets 7.2.
double levelRingStroke(double size) {
  return std::clamp(0.06 * size, 5.0, 10.0);
}

// Takes off the stroke on both sides and a gap of 5 on each. A ring of 120 leaves 120 - 14.4 - 10
// = 95.6.
double levelRingAvatar(double size) {
  return size - 2 * levelRingStroke(size) - 10;
}

// Works on the magnitude and puts the sign back in front, so -1250 gives "-1.3K".
std::string compactNumber(int64_t value) {
  const int64_t a = value < 0 ? -value : value;
  const std::string sign = value < 0 ? "-" : "";
  if (a < 1000) return fmt::format("{}", value);
  const double k = std::round(a / 100.0) / 10;  // thousands, rounded to one decimal
  // The test on k catches values that round up to a thousand thousands: 999950 would read
  // "1000.0K" and goes on to "1.0M" instead.
  if (a < 1000000 && k < 1000) return sign + pvOneDecimal(k) + "K";
  return sign + pvOneDecimal(a / 1e6) + "M";
}

// Undoes the sRGB gamma for each channel before weighting them, which gives 0 for black and 1 for
// white.
double relativeLuminance(Color c) {
  auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

// Dark text needs a luminance strictly above 0.45; at or below it the text is white.
Color labelOn(Color fill) {
  return relativeLuminance(fill) > 0.45 ? palette::kPageBackground : palette::kWhite;
}

int64_t dayNumber(const CivilDateTime& d) {
  return daysFromCivil(d.year, d.month, d.day);
}

// Adding 7 before the second remainder keeps days before 1970 in range. Day 0 has weekday 3 and
// gives -3, the Monday before it.
int64_t mondayOf(int64_t day) {
  // 1970-01-01 was a Thursday (index 3 with Monday 0).
  const int64_t wd = ((day % 7) + 7 + 3) % 7;
  return day - wd;
}

int64_t heatmapFirstMonday(const HeatmapInput& in) {
  // 357 days are 51 weeks, which together with the current week make the 52 columns of the longest
  // view.
  const int64_t start = in.thisMonday - 357;
  if (in.points.empty()) return start;
  int64_t earliest = dayNumber(in.points.front().day.fields());
  for (const auto& p : in.points) earliest = std::min(earliest, dayNumber(p.day.fields()));
  const int64_t m = mondayOf(earliest);
  // Newer accounts start at the week of their earliest point; older data is cut off at the 52-week
  // limit. The points need no order.
  return m > start ? m : start;
}

HeatmapGeometry heatmapGeometry(const HeatmapInput& in, double w) {
  HeatmapGeometry g;
  g.firstMonday = heatmapFirstMonday(in);
  g.weeksSinceFirst = (in.thisMonday - g.firstMonday) / 7;
  const double lead = kHeatLabelColumn + kHeatGap;
  if (w <= 0) {
    g.cell = 14;
  } else {
    // Shares the width among the weeks there are, then limits the cell to between 14 and 20. A
    // width of zero or less means it is not known yet and uses fixed values.
    g.cell = std::clamp((w - lead) / double(g.weeksSinceFirst + 1) - kHeatGap, 14.0, 20.0);
  }
  g.step = g.cell + kHeatGap;
  if (w <= 0) {
    g.columns = 52;
  } else {
    int k = std::clamp(static_cast<int>(std::floor((w - lead) / g.step)), 4, 52);
    // If fewer than 14 columns fit, the full 52 are used, so the grid can be wider than w.
    if (k < 14) k = 52;
    g.columns = k;
  }
  // Counts back from this week but never before the first Monday, so mondays may hold fewer
  // entries than columns.
  const int64_t begin = std::max(in.thisMonday - 7 * int64_t(g.columns - 1), g.firstMonday);
  for (int64_t m = begin; m <= in.thisMonday; m += 7) g.mondays.push_back(m);
  return g;
}

HeatmapTotals heatmapTotals(const std::vector<XpDayPoint>& points) {
  HeatmapTotals t;
  std::map<int64_t, int64_t> byDay;
  for (const auto& p : points) {
    t.totalXp += p.xp;
    if (p.xp > 0) ++t.activeDays;
    byDay[dayNumber(p.day.fields())] = p.xp;
  }
  for (const auto& [day, xp] : byDay) t.highestDay = std::max(t.highestDay, xp);
  return t;
}

std::string heatmapHeader(const HeatmapTotals& t) {
  const std::string xp = compactNumber(t.totalXp) + " XP";
  if (t.activeDays == 1) return "Um dia ativo · " + xp;
  return fmt::format("{} dias ativos · {}", t.activeDays, xp);
}

// Measured up to today: over 349 days is "Último ano", under 60 gives day and month, and the span
// between gives month and year.
std::string heatmapPeriodLabel(int64_t firstMonday, int64_t today) {
  const int64_t d = today - firstMonday;
  if (d > 349) return "Último ano";
  const CivilDateTime c = civilFromDays(firstMonday);
  if (d < 60) return fmt::format("Desde {} {}", c.day, kPvMonths[c.month - 1]);
  return fmt::format("Desde {} {}", kPvMonths[c.month - 1], c.year);
}

// Four strengths relative to the best day, each lower bound included: 45 of 100 is 0.45 and takes
// the 0.75 opacity. Any positive XP is visible, even with no best day.
Color heatmapCellColour(int64_t xp, int64_t highestDay) {
  if (xp <= 0) return palette::kHeatmapEmpty;
  const Color purple(palette::kBrandPurple);
  if (highestDay <= 0) return purple.withOpacity(0.30);
  const double r = double(xp) / double(highestDay);
  if (r < 0.2) return purple.withOpacity(0.30);
  if (r < 0.45) return purple.withOpacity(0.55);
  if (r < 0.7) return purple.withOpacity(0.75);
  return purple;
}

std::string heatmapTooltip(int64_t day, int64_t xp, int64_t today) {
  const CivilDateTime c = civilFromDays(day);
  const int64_t wd = day - mondayOf(day);
  std::string line =
      fmt::format("{}, {} de {} de {}", kPvWeekdays[wd], c.day, kPvMonths[c.month - 1], c.year);
  // A day still to come gets its date alone, since "Sem atividade" would be wrong for it.
  if (day > today) return line;
  return line + "\n" + (xp > 0 ? fmt::format("{} XP", xp) : std::string("Sem atividade"));
}

// Labels the week that contains the first of a month, even on its Sunday. The week of Monday
// 1970-01-26 ends on 1 February and gives "fev"; other weeks give an empty string.
std::string heatmapMonthLabel(int64_t monday) {
  for (int i = 0; i < 7; ++i) {
    const CivilDateTime c = civilFromDays(monday + i);
    if (c.day == 1) return kPvMonths[c.month - 1];
  }
  return {};
}

// Coordinates count from the first cell's corner. Negative ones are rejected first because the
// cast would round a small one up to cell 0. The gap after a cell belongs to that cell.
std::optional<HeatCell> heatmapCellAt(double x, double y, double step, int columns) {
  if (x < 0 || y < 0 || step <= 0) return std::nullopt;
  const int col = static_cast<int>(x / step), row = static_cast<int>(y / step);
  if (col >= columns || row >= 7) return std::nullopt;
  return HeatCell{col, row};
}

// The owner's blocks stay hidden from visitors whatever their flags say. First steps and next step
// exclude each other through fresh.
bool SectionPresence::has(Section s) const {
  switch (s) {
    case Section::firstSteps:
      return owner && fresh;
    case Section::nextStep:
      return owner && !fresh;
    case Section::playerCard:
      return owner && playerCard;
    case Section::shelf:
      return shelf;
    case Section::weekPulse:
      return owner && !fresh && weekPulse;
    case Section::missions:
      return owner && missions;
    case Section::glory:
      return glory;
    case Section::olympics:
      return olympics;
    case Section::records:
      return records;
    case Section::achievements:
      return achievements;
    case Section::performance:
      return performance;
    case Section::activity:
      return activity;
    case Section::memberSince:
      return memberSince;
  }
  return false;
}

std::vector<Section> mobileSections(const SectionPresence& p) {
  static const Section kOrder[] = {Section::firstSteps,   Section::nextStep,    Section::playerCard,
                                   Section::shelf,        Section::weekPulse,   Section::missions,
                                   Section::glory,        Section::olympics,    Section::records,
                                   Section::achievements, Section::performance, Section::activity,
                                   Section::memberSince};
  std::vector<Section> out;
  for (Section s : kOrder)
    if (p.has(s)) out.push_back(s);
  return out;
}

// Lays out the same sections in rows, some side by side. A section that is absent leaves no empty
// row or gap behind.
std::vector<DesktopRow> desktopRows(const SectionPresence& p) {
  std::vector<DesktopRow> rows;
  auto single = [&](Section s) {
    if (p.has(s)) rows.push_back(DesktopRow{{s}, std::nullopt});
  };
  // A pair; one side missing leaves the other alone at full width.
  auto pair = [&](Section a, Section b, int fa, int fb) {
    const bool ha = p.has(a), hb = p.has(b);
    if (ha && hb)
      rows.push_back(DesktopRow{{a}, b, fa, fb});
    else if (ha)
      rows.push_back(DesktopRow{{a}, std::nullopt});
    else if (hb)
      rows.push_back(DesktopRow{{b}, std::nullopt});
  };
  single(Section::firstSteps);
  pair(Section::nextStep, Section::playerCard, 3, 2);
  single(Section::shelf);
  // The owner's week and missions share one stacked column, with glory beside it when present. If
  // both are absent, glory gets a row of its own.
  if (p.owner) {
    std::vector<Section> stack;
    for (Section s : {Section::weekPulse, Section::missions})
      if (p.has(s)) stack.push_back(s);
    if (!stack.empty() && p.has(Section::glory))
      rows.push_back(DesktopRow{stack, Section::glory, 3, 2});
    else if (!stack.empty())
      rows.push_back(DesktopRow{stack, std::nullopt});
    else
      single(Section::glory);
  } else {
    single(Section::glory);
  }
  pair(Section::records, Section::olympics, 3, 2);
  pair(Section::performance, Section::achievements, 5, 3);
  single(Section::activity);
  single(Section::memberSince);
  return rows;
}

// For example, 3 of 5 with one day left gives "3/5 · Falta 1 dia"; zero days has its own wording.
std::string missionsSummary(int completed, int total, int64_t days) {
  std::string tail = days == 0   ? std::string("Último dia")
                     : days == 1 ? std::string("Falta 1 dia")
                                 : fmt::format("Faltam {} dias", days);
  return fmt::format("{}/{} · {}", completed, total, tail);
}

Color accuracyColour(int64_t attempts, double pct) {
  // Under five attempts the percentage is ignored and the colour stays neutral, because so few say
  // little.
  if (attempts < 5) return palette::kTertiaryText;
  if (pct >= 80) return palette::kSuccess;
  if (pct >= 60) return palette::kAccentGold;
  if (pct >= 40) return palette::kWarning;
  return palette::kErrorRed;
}

// Halves go away from zero, so 62.5 becomes 63.
int64_t roundPct(double v) {
  return static_cast<int64_t>(std::round(v));
}

}  // namespace pexaro::profile_view
