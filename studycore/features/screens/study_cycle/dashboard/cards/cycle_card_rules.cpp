/*
 * Computes the figures, geometry, colours and Portuguese texts for the study-cycle cards, with no
 * widget and no stored state. Each section turns dashboard records into plain values: ratios and
 * arcs for the week's ring, averages and angles for the weekday clock, bar lengths for topics and
 * subjects, day maps for the heat map, and bars with label positions for the story card.
 * Denominators taken from the data are tested or raised to at least 1 before dividing.
 */
#include "features/screens/study_cycle/dashboard/cards/cycle_card_rules.h"

#include <algorithm>
#include <cmath>

#include "core/theme/palette.h"
#include "core/utils/study_day.h"

namespace pexaro {

namespace {

constexpr double kCcTau = 2 * M_PI;
constexpr Color kCcPurple{palette::kBrandPurple}, kCcBlue{palette::kInfo},
    kCcGold{palette::kAccentGold}, kCcGrey{palette::kTertiaryText}, kCcOrange{palette::kWarning};

std::string ccDays(std::int64_t n) {
  return std::to_string(n) + (n == 1 ? " dia" : " dias");
}

}  // namespace

// ---- the week's pulse

HeroPulseFigures heroPulseFigures(const DashWeek& week) {
  HeroPulseFigures f;
  f.hasTarget = week.target_seconds >= 1;
  if (f.hasTarget)
    f.targetRatio =
        static_cast<double>(week.invested_seconds) / static_cast<double>(week.target_seconds);
  if (week.blocks_planned >= 1)
    f.queueRatio = static_cast<double>(week.blocks_done) / static_cast<double>(week.blocks_planned);
  return f;
}

double heroRingSize(double scaleFactor, bool wide) {
  return wide ? std::clamp(scaleFactor * 190, 160.0, 230.0)
              : std::clamp(scaleFactor * 184, 165.0, 215.0);
}

// A fraction above 1 fills the ring and puts the excess in overflowSweep, capped at a second full
// turn: 1.25 gives one whole turn plus a quarter turn. With size 184 the outer radius is 84 and
// the inner one 69.
std::array<PulseArc, 2> pulseArcs(double size, double outerFraction, double innerFraction,
                                  bool hasTarget) {
  auto arc = [](double radius, double stroke, double fraction) {
    PulseArc a{radius, stroke, 0, 0};
    if (fraction <= 0) return a;
    a.sweep = std::min(fraction, 1.0) * kCcTau;
    if (fraction > 1) a.overflowSweep = std::min(fraction - 1, 1.0) * kCcTau;
    return a;
  };
  const double outer = size / 2 - 8;
  return {arc(outer, 11, hasTarget ? outerFraction : 0), arc(outer - 15, 7, innerFraction)};
}

// t scales the figure, so at 0.5 a week at 80% of its target shows 40%.
HeroCentre heroCentre(const DashWeek& week, double t) {
  const HeroPulseFigures f = heroPulseFigures(week);
  if (f.hasTarget)
    return {std::to_string(std::llround(f.targetRatio * t * 100)) + "%", "da meta", 30};
  return {formatStudyDuration(std::llround(static_cast<double>(week.invested_seconds) * t)),
          "nesta semana", 24};
}

std::vector<HeroFact> heroFacts(const DashWeek& week, const DashStreak& streak) {
  std::vector<HeroFact> out;
  std::string time = formatStudyDuration(week.invested_seconds);
  if (week.target_seconds >= 1) time += " de " + formatStudyDuration(week.target_seconds);
  out.push_back({cycleicons::kClock, kCcPurple, time, "Tempo desta semana"});
  out.push_back({cycleicons::kQueue, kCcBlue,
                 week.blocks_planned < 1 ? std::string("sem blocos planejados")
                                         : std::to_string(week.blocks_done) + " de " +
                                               std::to_string(week.blocks_planned) + " blocos",
                 "Fila da semana"});
  std::string run = "sem sequência ativa";
  if (streak.current >= 1) {
    run = ccDays(streak.current);
    if (streak.current < streak.longest) run += " · recorde " + std::to_string(streak.longest);
  }
  out.push_back(
      {cycleicons::kFlame, streak.current < 1 ? kCcGrey : kCcGold, run, "Dias seguidos no ciclo"});
  return out;
}

// ---- the weekday clock

WeekdayStats weekdayStats(const std::vector<DashWeekday>& weekdays) {
  // A repeated weekday keeps its last row, and a weekday outside 0 to 6 is never read.
  std::map<std::int64_t, const DashWeekday*> byDay;
  for (const auto& w : weekdays) byDay[w.weekday] = &w;
  WeekdayStats s;
  for (int i = 0; i < 7; ++i) {
    auto it = byDay.find(i);
    if (it == byDay.end()) continue;
    s.activeDays[i] = it->second->active_days;
    // The average is over active days and drops the fraction of a second: 10000 seconds on 3 days
    // gives 3333.
    if (it->second->active_days >= 1)
      s.average[i] = it->second->invested_seconds / it->second->active_days;
  }
  // The strict comparison lets the earlier weekday win a tie.
  for (int i = 0; i < 7; ++i)
    if (s.average[i] > s.largest) {
      s.largest = s.average[i];
      s.best = i;
    }
  return s;
}

ClockGeometry ClockGeometry::of(double width, double height) {
  ClockGeometry g;
  const double side = std::min(width, height);
  g.cx = width / 2;
  g.cy = height / 2;
  g.labelRadius = side / 2 - 10;
  g.barRadius = g.labelRadius - 16;
  g.innerRadius = 0.22 * g.barRadius;
  return g;
}

double ClockGeometry::wedgeRadius(double fraction, double t) const {
  return fraction * (barRadius - innerRadius) * t + innerRadius;
}

// Weekday 0 points straight up, because y grows downwards and a quarter turn is subtracted; later
// days follow clockwise.
double ClockGeometry::sectorAngle(int weekday) {
  return weekday * kCcTau / 7 - M_PI / 2;
}

// Steps back half of the wedge's sweep, so the wedge is centred on its day and 16% of each sector
// stays empty.
double ClockGeometry::wedgeStart(int weekday) {
  return sectorAngle(weekday) - 0.42 * kCcTau / 7;
}

double ClockGeometry::wedgeSweep() {
  return 0.84 * kCcTau / 7;
}

double weekdayClockHeight(double scaleFactor) {
  return std::clamp(scaleFactor * 190, 160.0, 230.0);
}

ClockTap weekdayClockTap(double width, double height, double x, double y) {
  const double dx = x - width / 2, dy = y - height / 2;
  // Taps near the centre return the default ClockTap: closer than 32 units for a height of 200.
  if (std::hypot(dx, dy) < 0.16 * height) return {};
  double theta = std::atan2(dy, dx) + M_PI / 2;
  theta = std::fmod(theta, kCcTau);
  if (theta < 0) theta += kCcTau;
  // Adding half a sector gives each day the angles on both sides of its centre, and the modulo
  // brings the last half sector back to day 0. A tap straight to the right has theta π/2, which
  // gives 2.25 and so day 2.
  const int sector = static_cast<int>(std::floor((theta + M_PI / 7) / (kCcTau / 7))) % 7;
  return {sector};
}

std::string weekdayShortName(int weekday) {
  static const std::array<const char*, 7> kNames{"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sáb"};
  return kNames[static_cast<size_t>(std::clamp(weekday, 0, 6))];
}

std::string weekdayFullName(int weekday) {
  static const std::array<const char*, 7> kNames{"Domingo", "Segunda", "Terça", "Quarta",
                                                 "Quinta",  "Sexta",   "Sábado"};
  return kNames[static_cast<size_t>(std::clamp(weekday, 0, 6))];
}

std::string weekdayAverageText(std::int64_t averageSeconds) {
  return "  ·  " + formatStudyDuration(averageSeconds) + " em média";
}

std::string weekdayActiveText(std::int64_t activeDays) {
  if (activeDays <= 0) return "nenhum dia com estudo neste período";
  return ccDays(activeDays) + " com estudo";
}

// ---- topic lists

std::int64_t topTopicsScale(const std::vector<DashTopic>& topics) {
  // Reads the first topic as the longest, so the list has to come sorted by time, largest first.
  return topics.empty() ? 1 : std::max<std::int64_t>(topics.front().invested_seconds, 1);
}

double topTopicFraction(const DashTopic& topic, std::int64_t scale) {
  return std::clamp(static_cast<double>(topic.invested_seconds) /
                        static_cast<double>(std::max<std::int64_t>(scale, 1)),
                    0.0, 1.0);
}

Color topRankColour(int rank) {
  return rank <= 3 ? kCcGold : kCcGrey;
}

NeglectedStatus neglectedStatus(bool neverStudied, std::optional<std::int64_t> daysSince) {
  // Colour depends on the day count alone: 13 days is grey, 14 is orange, and a missing count is
  // grey.
  const Color colour = daysSince.value_or(0) >= 14 ? kCcOrange : kCcGrey;
  if (neverStudied) return {"ainda não começou", colour};
  if (!daysSince) return {"—", colour};
  if (*daysSince == 0) return {"hoje", colour};
  return {"há " + std::to_string(*daysSince) + "d", colour};
}

// ---- consistency heat map

ConsistencyDays consistencyDays(const std::vector<DashDay>& days) {
  ConsistencyDays out;
  // Two records on the same local day leave only the one later in the list.
  for (const auto& d : days) out.records.insert_or_assign(localDashDate(d.day), d);
  // Built from the merged records, so both maps agree. A day without time keeps its record but
  // gets no value.
  for (const auto& [key, d] : out.records)
    if (d.invested_seconds > 0) out.values[key] = d.invested_seconds;
  return out;
}

// ---- story card

std::vector<StoryWeekBar> storyWeekBars(const std::vector<DashWeek>& weeks) {
  // Keeps the last 14 weeks. From 20 weeks the first 6 are skipped, and labels fall on kept bars
  // 0, 3, 6, 9, 12 and the last, 13.
  const size_t first = weeks.size() > 14 ? weeks.size() - 14 : 0;
  std::vector<StoryWeekBar> out;
  for (size_t i = first; i < weeks.size(); ++i) {
    const size_t at = i - first;
    StoryWeekBar b;
    b.hours = static_cast<double>(weeks[i].invested_seconds) / 3600.0;
    b.current = weeks[i].is_current;
    if (at % 3 == 0 || i + 1 == weeks.size())
      b.label = fmtDayMonth(localDashDate(weeks[i].week_start));
    out.push_back(std::move(b));
  }
  return out;
}

std::vector<StoryLabelPlace> storyWeekLabelPlaces(
    const std::vector<StoryWeekBar>& bars, double width,
    const std::function<double(const std::string&)>& textWidth) {
  std::vector<StoryLabelPlace> out;
  if (bars.empty() || !(width > 0)) return out;
  const double slot = width / static_cast<double>(bars.size());
  // From the last bar back, so the latest week keeps its label.
  for (std::size_t i = bars.size(); i-- > 0;) {
    if (!bars[i].label) continue;
    const double w = std::max(0.0, textWidth(*bars[i].label));
    const double centre = slot * (static_cast<double>(i) + 0.5);
    // The inner max covers a label wider than the card: std::clamp needs an upper bound no lower
    // than the lower one.
    const double x = std::clamp(centre - w / 2, 0.0, std::max(0.0, width - w));
    // Places run right to left, so out.back() is the nearest label on the right. With 14 bars in a
    // width of 280 and labels 30 wide, bar 13 starts at 250, so bar 12, ending at 265, is dropped.
    if (!out.empty() && x + w + kStoryLabelGap > out.back().x) continue;
    out.push_back({i, x, w});
  }
  std::reverse(out.begin(), out.end());
  return out;
}

StoryScale storyWeeksScale(const std::vector<StoryWeekBar>& bars) {
  // The floor of half an hour keeps the scale above zero when no week has time. A longest week of
  // 10 hours gives 11.8 and 5.
  double m = 0.5;
  for (const auto& b : bars) m = std::max(m, b.hours);
  return {1.18 * m, m / 2};
}

std::vector<StorySubjectRow> storySubjectRows(const std::vector<DashSubject>& subjects) {
  std::vector<StorySubjectRow> out;
  if (subjects.empty()) return out;
  // The first subject sets the full bar, so the longest has to come first; a longer one after it
  // is cut to 1.
  const double scale =
      static_cast<double>(std::max<std::int64_t>(subjects.front().invested_seconds, 1));
  for (size_t i = 0; i < subjects.size() && i < 3; ++i)
    out.push_back(
        {subjects[i].name, formatStudyDuration(subjects[i].invested_seconds),
         std::clamp(static_cast<double>(subjects[i].invested_seconds) / scale, 0.0, 1.0)});
  return out;
}

std::string storyTitle(const std::optional<std::string>& name) {
  // A profile with a blank name reads as no name: an empty title would leave a hole.
  return name && !name->empty() ? *name : std::string("Meu Ciclo de Estudos");
}

std::string storyHeroCaption(std::optional<double> adherence) {
  if (!adherence) return "de estudo no ciclo";
  return "estudados · " + fmtPercent(adherence) + " da meta";
}

}  // namespace pexaro
