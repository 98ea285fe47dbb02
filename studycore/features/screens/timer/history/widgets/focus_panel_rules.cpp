/*
 * Turns focus dashboard data into display-ready values: texts, colours, bar heights and fractions.
 * Days are plain day counts, so subtracting two gives a distance in days. Durations are mostly
 * seconds, while the weekly goal and the analytics texts work in minutes, hence the factors of 60.
 * Most functions depend only on their arguments, with `today` passed in; the exceptions are the
 * study-day clock and the activity catalogue. Chart fractions are scaled to the largest value in
 * their own list, with a guard for lists that hold no time.
 */
#include "features/screens/timer/history/widgets/focus_panel_rules.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "core/utils/study_day.h"
#include "core/widgets/dashboard/dash_format.h"
#include "features/screens/timer/services/user_activity_service.h"

namespace pexaro::focus_panels {

namespace {

DashDate dashDate(FocusDay day) {
  CivilDateTime c = civilFromDays(day);
  return {c.year, c.month, c.day};
}

// Only exactly 1 takes the singular, so 0 reads as a plural.
std::string plural(int64_t n, const char* one, const char* many) {
  return fmt::format("{} {}", n, n == 1 ? one : many);
}

// Relative change as a fraction: 100 to 125 gives 0.25. It is empty without a comparison period or
// when the previous value is 0, which would leave nothing to divide by.
std::optional<double> deltaOf(bool cmp, double current, double previous) {
  if (!cmp || previous <= 0) return std::nullopt;
  return (current - previous) / previous;
}

}  // namespace

// Goes through the study day's calendar fields to get a day count that can be compared with and
// subtracted from the dashboard's days.
FocusDay studyDayToday() {
  const CivilDateTime c = StudyDay::today().fields();
  return daysFromCivil(c.year, c.month, c.day);
}

// Sunday is 0, and day 0 (1970-01-01) is a Thursday, hence the 4. The second modulo keeps days
// before it in range: day -5 gives (-1 + 7) % 7 = 6, a Saturday.
int weekdayOf(FocusDay day) {
  return static_cast<int>(((day + 4) % 7 + 7) % 7);
}

// An index outside 0 to 6 takes the nearest end instead of reading past the array. The returned
// reference points to static storage and stays valid.
const std::string& weekdayShort(int dow) {
  static const std::string k[] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
  return k[std::clamp(dow, 0, 6)];
}

const std::string& weekdayFull(int dow) {
  static const std::string k[] = {"domingo", "segunda", "terça", "quarta",
                                  "quinta",  "sexta",   "sábado"};
  return k[std::clamp(dow, 0, 6)];
}

// ---- Week hero

int64_t daysIntoWeek(const FocusWeek& week, FocusDay today) {
  // 0 on the week's first day and 6 on its last. It isn't clamped, so a `today` outside the week
  // gives a negative number or 7 and more.
  return today - week.weekStart;
}

std::string weekStatusLine(const FocusWeek& week, int64_t total, bool reached, FocusDay today) {
  if (!week.hasGoal()) return "Sem meta definida. Uma meta semanal dá direção e vale bônus.";
  if (reached) return "Meta batida nesta semana";
  const int64_t remaining = week.goalMinutes * 60 - total;
  // Today counts as a day left: 7 on the first day, 1 on the last.
  const int64_t daysLeft = 7 - daysIntoWeek(week, today);
  // Also takes a `today` beyond the week's end, which keeps zero and negative divisors out of the
  // division below.
  if (daysLeft <= 1) return "Faltam " + formatStudyDuration(remaining) + " hoje para bater a meta";
  // Rounded up so that the daily share times the days left covers the whole remainder: 100 s over
  // 3 days gives 34, not 33.
  const int64_t perDay = (remaining + daysLeft - 1) / daysLeft;
  return "Faltam " + formatStudyDuration(remaining) + ", cerca de " + formatStudyDuration(perDay) +
         " por dia";
}

std::optional<BonusLine> weekBonusLine(const FocusWeek& week, bool reached) {
  if (!week.hasGoal()) return std::nullopt;
  // Comes before the paid and reached cases, so a goal below the bonus minimum shows the
  // requirement even when the week's goal has been met.
  if (week.goalMinutes < week.bonusMinGoalMinutes)
    return BonusLine{"Meta a partir de " + formatStudyDuration(week.bonusMinGoalMinutes * 60) +
                         " vale +" + std::to_string(week.bonusXp) + " XP",
                     kGrey, 0xE0F9};
  if (week.bonusPaid || reached)
    return BonusLine{"+" + std::to_string(week.bonusXp) + " XP de bônus garantidos", kGreen,
                     0xE226};
  return BonusLine{"Bater a meta vale +" + std::to_string(week.bonusXp) + " XP", kGold, 0xE412};
}

std::vector<DayBar> weekDayBars(const FocusWeek& week, int64_t extraSeconds, FocusDay today,
                                double area) {
  static const char* kLetters[] = {"D", "S", "T", "Q", "Q", "S", "S"};
  // -1 stands for a week that hasn't begun and 7 for one already over. Neither matches a bar, so
  // `extraSeconds` is then added nowhere, and the bars count as all future or all past.
  const int64_t todayIdx = std::clamp<int64_t>(today - week.weekStart, -1, 7);
  std::vector<DayBar> bars(7);
  int64_t largest = 0;
  for (int i = 0; i < 7; ++i) {
    // Days absent from a short `week.days` count as 0. The extra seconds go into today's bar
    // before `largest` is taken, so the scale allows for them.
    bars[i].value = (i < static_cast<int>(week.days.size()) ? week.days[i] : 0) +
                    (i == todayIdx ? extraSeconds : 0);
    largest = std::max(largest, bars[i].value);
  }
  const double target = week.hasGoal() ? week.goalMinutes * 60.0 / 7.0 : 0.0;
  // The factor 1.25 puts a day that just meets its share at 80% of the area at most. A goal of 420
  // minutes gives a target of 3600 s and a top of 4500, so 3600 s fills 80 of 100; a 9000 s day
  // raises the top and shrinks that bar to 40.
  const double top = std::max(1.25 * target, static_cast<double>(largest));
  for (int i = 0; i < 7; ++i) {
    DayBar& b = bars[i];
    b.today = i == todayIdx;
    b.letter = kLetters[i];
    // The minimum of 3 keeps an empty day visible, and the test on `top` avoids dividing by zero
    // in a week with neither goal nor focus.
    b.height = top <= 0 ? 3 : std::max(3.0, b.value * area / top);
    const bool future = i > todayIdx;
    // Checked before `today`, so today's bar stays dark until it has some time.
    if (future || b.value == 0) {
      b.colour = kDark;
    } else if (b.today) {
      b.colour = kGold;
    } else {
      b.colour = kPurple;
      b.opacity = target > 0 && b.value >= target ? 1.0 : 0.55;
    }
    if (future)
      b.tooltip = weekdayShort(i) + ": ainda não chegou";
    else
      b.tooltip = weekdayShort(i) + ": " +
                  (b.value < 1 ? std::string("sem foco") : formatStudyDuration(b.value));
  }
  return bars;
}

std::pair<std::string, std::string> ringCentre(const FocusWeek& week, int64_t total) {
  if (!week.hasGoal()) return {formatStudyDuration(total), "na semana"};
  // Capped at 1, so a week beyond its goal still shows 100%.
  const double p = std::clamp(static_cast<double>(total) / (week.goalMinutes * 60.0), 0.0, 1.0);
  // Rounds down so that 99.9% doesn't show as 100% before the goal is met. The tiny addition makes
  // up for floating-point error: 0.29 * 100 comes out just under 29 and would otherwise show as
  // 28.
  return {fmt::format("{}%", static_cast<int>(std::floor(p * 100 + 1e-9))), "da meta"};
}

// ---- Key figures

std::string KpiSpec::formatted(double v) const {
  // Rounds to the nearest whole unit before formatting. With the `daysOf` format, 12 out of 30
  // reads "12 de 30", while a total of 1 or less leaves just the number.
  const int64_t n = std::llround(v);
  switch (format) {
    case Format::duration:
      return formatStudyDuration(n);
    case Format::daysOf:
      return daysOf > 1 ? fmt::format("{} de {}", n, daysOf) : std::to_string(n);
    case Format::number:
      break;
  }
  return std::to_string(n);
}

std::string pauseText(const FocusKpi& kpi) {
  if (kpi.breakSessions == 0) return "nenhuma pausa registrada";
  std::string t = plural(kpi.breakSessions, "pausa", "pausas");
  // The share is measured against focus time, not against focus plus breaks: 900 s of pauses
  // beside 3600 s of focus is 25%, and it can exceed 100%. Without focus it is left out.
  if (kpi.focusSeconds > 0)
    t += fmt::format(" · {}% do foco",
                     std::lround(kpi.breakSeconds * 100.0 / static_cast<double>(kpi.focusSeconds)));
  return t;
}

// Builds six cards in a fixed order. The comparison label is the usual hint, but the session count
// and session average prefer a detail of their own when there is one, and the break card always
// shows the pause text.
std::vector<KpiSpec> buildFocusKpis(const FocusDashboard& d, const std::string& comparisonLabel) {
  const bool cmp = d.hasComparison();
  const auto& k = d.kpi;
  const auto& p = d.prevKpi;
  std::optional<std::string> hint;
  if (!comparisonLabel.empty()) hint = comparisonLabel;
  const auto dense = d.denseSeries();
  // One point per bucket of the dense series, in its order. Fewer than three buckets give no
  // sparkline.
  auto spark = [&](auto selector) -> std::optional<std::vector<double>> {
    if (dense.size() < 3) return std::nullopt;
    std::vector<double> out;
    out.reserve(dense.size());
    for (const auto& b : dense) out.push_back(selector(b));
    return out;
  };
  // Integer seconds, rounded down: 10000 s over 3 active days gives 3333. No active days gives 0,
  // which as the previous value also makes `deltaOf` return nothing.
  auto perDay = [](const FocusKpi& x) {
    return x.activeDays > 0 ? x.focusSeconds / x.activeDays : 0;
  };
  auto perSession = [](const FocusKpi& x) {
    return x.sessions > 0 ? x.focusSeconds / x.sessions : 0;
  };
  using F = KpiSpec::Format;
  std::vector<KpiSpec> out(6);
  out[0] = {0xE087,
            "Tempo de foco",
            k.focusSeconds,
            F::duration,
            0,
            kGold,
            deltaOf(cmp, k.focusSeconds, p.focusSeconds),
            spark([](const FocusBucket& b) { return b.seconds / 3600.0; }),
            hint};
  out[1] = {0xE2B7,
            "Dias com foco",
            k.activeDays,
            F::daysOf,
            d.days,
            kPurple,
            deltaOf(cmp, k.activeDays, p.activeDays),
            spark([](const FocusBucket& b) { return static_cast<double>(b.activeDays); }),
            hint};
  out[2] = {0xE068,
            "Por dia de foco",
            perDay(k),
            F::duration,
            0,
            kGold,
            deltaOf(cmp, perDay(k), perDay(p)),
            spark([](const FocusBucket& b) {
              // A bucket without active days plots as 0 instead of dividing by zero.
              return b.activeDays > 0 ? static_cast<double>(b.seconds) / b.activeDays : 0.0;
            }),
            hint};
  out[3] = {0xE529,
            "Sessões",
            k.sessions,
            F::number,
            0,
            kPurple,
            deltaOf(cmp, k.sessions, p.sessions),
            spark([](const FocusBucket& b) { return static_cast<double>(b.sessions); }),
            k.pomodoroSessions >= 1
                ? std::optional<std::string>(std::to_string(k.pomodoroSessions) + " no Pomodoro")
                : hint};
  out[4] = {
      0xE1E0,
      "Média por sessão",
      perSession(k),
      F::duration,
      0,
      kGold,
      deltaOf(cmp, perSession(k), perSession(p)),
      std::nullopt,
      k.longestSessionSeconds > 0
          ? std::optional<std::string>("maior: " + formatStudyDuration(k.longestSessionSeconds))
          : hint};
  out[5] = {0xE096, "Fora do foco", k.breakSeconds, F::duration, 0,
            kGrey,  std::nullopt,   std::nullopt,   pauseText(k)};
  return out;
}

// ---- Focus time chart

int64_t niceStep(int64_t maximum) {
  // Must stay in ascending order, since the first step that divides the maximum into at most 4.2
  // parts wins. For 10000 s, 1800 gives 5.6 parts and is skipped, while 3600 gives 2.8 and is
  // taken. A maximum of 0 takes 600.
  static const int64_t kSteps[] = {600, 900, 1800, 3600, 5400, 7200, 10800, 14400, 21600, 43200};
  for (int64_t c : kSteps)
    if (static_cast<double>(maximum) / static_cast<double>(c) <= 4.2) return c;
  return 86400;
}

std::vector<bool> timeChartLabels(size_t count) {
  std::vector<bool> out(count, false);
  if (count == 0) return out;
  // The step is count / 8 rounded up, so 20 columns get a step of 3.
  const size_t step = count <= 8 ? 1 : (count + 7) / 8;
  // Stops a full step short of the end so that no label crowds the last column's: with 20 columns
  // it marks 0, 3, 6, 9, 12 and 15, and the line below adds 19.
  for (size_t i = 0; i + step < count; i += step) out[i] = true;
  out[count - 1] = true;
  return out;
}

double columnWidthFraction(double width, int count) {
  // `width` is a double, so a count of 0 yields a non-finite slot, which the next test catches.
  const double slot = width / count;
  if (!std::isfinite(slot)) return 0.6;
  if (slot <= 0) return 0.72;
  // Aims at columns 28 units wide, kept between 20% and 72% of the slot. A width of 700 with 10
  // columns gives slots of 70 and a fraction of 0.4; with 20 columns 0.8 is cut to 0.72.
  return std::clamp(28.0 / slot, 0.2, 0.72);
}

FocusDay currentBucket(FocusGrain grain, FocusDay today) {
  return focusBucketOf(grain, today);
}

// Runs over the series twice, because the maximum, average and goal line have to be known before
// the columns can be coloured.
TimeChartModel timeChartModel(const FocusDashboard& d, FocusDay today) {
  TimeChartModel m;
  const auto dense = d.denseSeries();
  const FocusDay current = currentBucket(d.grain, today);
  double sum = 0;
  int counted = 0;
  for (const auto& b : dense) {
    m.maximum = std::max(m.maximum, b.seconds);
    // Empty buckets stay out of the average: 3600, 0 and 1800 s average 2700, not 1800.
    if (b.seconds > 0) {
      sum += b.seconds;
      ++counted;
    }
  }
  m.average = counted ? sum / counted : 0;
  // The goal is weekly, so daily columns are held against a seventh of it and weekly ones against
  // all of it. Monthly charts get no goal line from here.
  const double goalSeconds = d.week.goalMinutes * 60.0;
  if (d.grain == FocusGrain::day)
    m.goalLine = goalSeconds / 7;
  else if (d.grain == FocusGrain::week)
    m.goalLine = goalSeconds;
  m.step = niceStep(m.maximum);
  if (m.average > 0) m.averageLabel = "média " + formatStudyDuration(std::llround(m.average));
  if (m.goalLine > 0) m.goalLabel = d.grain == FocusGrain::day ? "ritmo da meta" : "meta";
  for (const auto& b : dense) {
    TimeChartColumn c;
    c.bucket = b;
    // Wins over the goal test, so the current bucket is gold whether or not it has reached the
    // line.
    if (b.day == current) {
      c.colour = kGold;
    } else if (m.goalLine > 0 && b.seconds >= m.goalLine) {
      c.colour = kPurple;
    } else {
      c.colour = kPurple;
      c.opacity = 0.6;
    }
    const CivilDateTime cd = civilFromDays(b.day);
    if (d.grain == FocusGrain::month) {
      c.axisLabel = fmtMonthShort(cd.month);
      c.tooltipTitle = fmt::format("{}/{:02}", fmtMonthShort(cd.month), cd.year % 100);
    } else {
      c.axisLabel = fmt::format("{}/{:02}", cd.day, cd.month);
      c.tooltipTitle = d.grain == FocusGrain::week
                           ? "semana de " + fmtDayMonth(dashDate(b.day))
                           : weekdayShort(weekdayOf(b.day)) + ", " + fmtDayMonth(dashDate(b.day));
    }
    c.tooltipValue = b.seconds < 1 ? "sem foco" : formatStudyDuration(b.seconds);
    if (b.sessions >= 1) {
      std::string s = plural(b.sessions, "sessão", "sessões");
      // Active days are added only when a bucket spans more than one day.
      if (d.grain != FocusGrain::day && b.activeDays >= 1)
        s += " · " + plural(b.activeDays, "dia", "dias");
      c.tooltipSessions = s;
    }
    m.columns.push_back(std::move(c));
  }
  return m;
}

// ---- Rhythm charts

std::optional<PeakWindowResult> peakWindow(const std::vector<int64_t>& hours) {
  // Hours beyond the end of a short vector count as 0.
  auto at = [&](int i) { return i < static_cast<int>(hours.size()) ? hours[i] : 0; };
  std::optional<PeakWindowResult> best;
  for (int i = 0; i < 24; ++i) {
    // The pair wraps around midnight: 1200 s at 23h and 900 s at 0h form a window of 2100 s
    // starting at 23.
    const int64_t sum = at(i) + at((i + 1) % 24);
    // The strict comparison keeps the earliest window on a tie, and without any focus the result
    // stays empty.
    if (sum > 0 && (!best || sum > best->seconds)) best = PeakWindowResult{i, sum};
  }
  return best;
}

RhythmChart hoursChart(const std::vector<int64_t>& hours) {
  auto at = [&](int i) { return i < static_cast<int>(hours.size()) ? hours[i] : 0; };
  RhythmChart c;
  int64_t maximum = 0;
  for (int i = 0; i < 24; ++i) maximum = std::max(maximum, at(i));
  const auto peak = peakWindow(hours);
  if (peak)
    c.insight = Insight{"Seu pico", fmt::format("{}h às {}h", peak->start, (peak->start + 2) % 24),
                        formatStudyDuration(peak->seconds) + " no período"};
  for (int j = 0; j < 24; ++j) {
    RhythmBar b;
    b.fraction = maximum > 0 ? static_cast<double>(at(j)) / maximum : 0;
    // Wraps as the window does: a start of 23 highlights bars 23 and 0, matching the text "23h às
    // 1h".
    b.highlighted = peak && (j == peak->start || j == (peak->start + 1) % 24);
    b.tooltip =
        fmt::format("{}h: {}", j, at(j) < 1 ? std::string("sem foco") : formatStudyDuration(at(j)));
    if (j % 6 == 0) b.axis = fmt::format("{}h", j);
    c.bars.push_back(std::move(b));
  }
  return c;
}

RhythmChart weekdayChart(const std::vector<FocusWeekdayStat>& weekdays) {
  FocusWeekdayStat stats[7];
  // Slots are indexed by weekday, so the input may come in any order and with gaps. An entry with
  // a `dow` outside 0 to 6 is dropped, and a repeated weekday overwrites the earlier one.
  for (int i = 0; i < 7; ++i) stats[i].dow = i;
  for (const auto& s : weekdays)
    if (s.dow >= 0 && s.dow <= 6) stats[s.dow] = s;
  int64_t avg[7];
  int64_t maximum = 0;
  for (int i = 0; i < 7; ++i) {
    // `sessions` is the divisor here and the total after "de" in the tooltip: 7200 s over 4 gives
    // an average of 1800 s.
    avg[i] = stats[i].sessions > 0 ? stats[i].seconds / stats[i].sessions : 0;
    maximum = std::max(maximum, avg[i]);
  }
  std::optional<int> strongest;
  for (int i = 0; i < 7; ++i) {
    if (stats[i].sessions <= 0 || avg[i] < 1) continue;
    // On a tie the earlier weekday, counting from Sunday, stays the strongest.
    if (!strongest || avg[i] > avg[*strongest]) strongest = i;
  }
  RhythmChart c;
  if (strongest)
    c.insight = Insight{"Dia mais forte", weekdayFull(*strongest),
                        "média de " + formatStudyDuration(avg[*strongest])};
  for (int i = 0; i < 7; ++i) {
    RhythmBar b;
    b.fraction = maximum > 0 ? static_cast<double>(avg[i]) / maximum : 0;
    b.highlighted = strongest == i;
    if (stats[i].sessions > 0)
      b.tooltip = fmt::format("{}: média de {}, foco em {} de {}", weekdayFull(i),
                              formatStudyDuration(avg[i]), stats[i].activeDays, stats[i].sessions);
    else
      b.tooltip = weekdayFull(i) + ": fora do período";
    b.axis = weekdayShort(i);
    c.bars.push_back(std::move(b));
  }
  return c;
}

// ---- Activity split and tags

std::vector<BreakdownRow> activitySplitRows(const std::vector<FocusActivityStat>& activities,
                                            int limit) {
  // Totals cover every activity, including those cut off by `limit`, so percentages don't change
  // with the number of rows shown. Breaks count towards the maximum but not the focus total: with
  // focus of 3000 and 1000 s and a break of 6000, the first row reads 75% and its bar fills half.
  int64_t totalFocus = 0, maximum = 0;
  for (const auto& a : activities) {
    if (TimerSessionLimits::isFocus(a.key)) totalFocus += a.seconds;
    maximum = std::max(maximum, a.seconds);
  }
  std::vector<BreakdownRow> out;
  auto& catalogue = UserActivityService::instance();
  for (const auto& a : activities) {
    // Keeps the first rows in the order given; nothing is sorted here.
    if (static_cast<int>(out.size()) >= limit) break;
    const ActivityItem item = catalogue.resolve(a.key);
    const bool isBreak = !TimerSessionLimits::isFocus(a.key);
    BreakdownRow r;
    r.key = a.key;
    r.label = item.label;
    r.iconName = item.iconName.empty() ? "star" : item.iconName;
    r.colour = isBreak ? kGrey : item.color.argb();
    r.value = formatStudyDuration(a.seconds);
    r.detail = isBreak || totalFocus < 1
                   ? std::string("fora do foco")
                   : fmt::format("{}% do foco", std::lround(a.seconds * 100.0 / totalFocus));
    r.fraction = maximum < 1 ? 0 : static_cast<double>(a.seconds) / maximum;
    out.push_back(std::move(r));
  }
  return out;
}

std::vector<BreakdownRow> tagRows(const std::vector<FocusTagStat>& tags, int64_t focusSessions) {
  int64_t maximum = 0;
  for (const auto& t : tags) maximum = std::max(maximum, t.seconds);
  std::vector<BreakdownRow> out;
  for (const auto& t : tags) {
    BreakdownRow r;
    r.key = t.tag;
    r.label = "#" + t.tag;
    r.colour = kLilac;
    r.value = formatStudyDuration(t.seconds);
    r.detail = plural(t.sessions, "sessão", "sessões");
    // The percentage is a share of sessions while the bar below follows seconds, so a tag with a
    // few long sessions can have a long bar and a small percentage.
    if (focusSessions >= 1)
      r.detail += fmt::format(" · {}%", std::lround(t.sessions * 100.0 / focusSessions));
    r.fraction = maximum < 1 ? 0 : static_cast<double>(t.seconds) / maximum;
    out.push_back(std::move(r));
  }
  return out;
}

// ---- Records

std::optional<Chase> chase(int64_t current, const std::optional<FocusRecord>& record,
                           const std::string& word) {
  if (!record || current < 1) return std::nullopt;
  // Strictly greater: equalling the record doesn't beat it yet.
  if (record->seconds < current) return Chase{"Recorde batido " + word + "!", 1.0, true};
  const double progress = record->seconds > 0
                              ? std::clamp(static_cast<double>(current) / record->seconds, 0.0, 1.0)
                              : 1.0;
  // The added 60 s keep the remainder from reaching zero on a tie, where the record still has to
  // be passed. With a record of 7200 s and 7000 s done, 260 s are left.
  return Chase{"faltam " + formatStudyDuration(record->seconds - current + 60) + " " + word,
               progress, false};
}

std::vector<RecordRow> recordRows(const FocusRecords& r, bool live, int64_t todaySeconds,
                                  int64_t extraSeconds, int64_t weekSeconds, int currentYear) {
  // Without a record both texts stay empty; a record without a date still shows its duration.
  auto dated = [&](const std::optional<FocusRecord>& rec, const std::string& prefix) {
    std::pair<std::optional<std::string>, std::optional<std::string>> out;
    if (!rec) return out;
    out.first = formatStudyDuration(rec->seconds);
    if (rec->date) out.second = prefix + fmtDayMonthYear(dashDate(*rec->date), currentYear);
    return out;
  };
  std::vector<RecordRow> rows;
  {
    RecordRow row;
    row.icon = 0xE178;
    row.label = "Melhor dia";
    std::tie(row.value, row.detail) = dated(r.bestDay, "");
    // `extraSeconds` is added on top of the stored total, here and for the week below, so neither
    // total may include it already.
    if (live) row.chase = chase(todaySeconds + extraSeconds, r.bestDay, "hoje");
    rows.push_back(row);
  }
  {
    RecordRow row;
    row.icon = 0xE2BD;
    row.label = "Melhor semana";
    std::tie(row.value, row.detail) = dated(r.bestWeek, "semana de ");
    if (live) row.chase = chase(weekSeconds + extraSeconds, r.bestWeek, "na semana");
    rows.push_back(row);
  }
  {
    RecordRow row;
    row.icon = 0xE1E0;
    row.label = "Maior sessão";
    std::tie(row.value, row.detail) = dated(r.longestSession, "");
    rows.push_back(row);
  }
  {
    RecordRow row;
    row.icon = 0xE0D2;
    row.label = "Dias seguidos";
    if (r.bestStreakDays >= 1) row.value = std::to_string(r.bestStreakDays) + " dias";
    row.detail = r.currentStreak < 1 ? std::string("sequência atual zerada")
                                     : "agora: " + plural(r.currentStreak, "dia", "dias");
    // Lights up while the current streak equals or passes the best one. The test for at least 1
    // stops 0 against 0 from counting.
    row.highlight = r.currentStreak >= 1 && r.currentStreak >= r.bestStreakDays;
    rows.push_back(row);
  }
  // The live form ends after these four rows; the other form has no chases and goes on with the
  // best month and position.
  if (live) return rows;
  {
    RecordRow row;
    row.icon = 0xE2B9;
    row.label = "Melhor mês";
    if (r.bestMonth) {
      row.value = formatStudyDuration(r.bestMonth->seconds);
      if (r.bestMonth->date) {
        const CivilDateTime c = civilFromDays(*r.bestMonth->date);
        row.detail = fmtMonthLong(c.month) + fmt::format(" de {:04}", c.year);
      }
    }
    rows.push_back(row);
  }
  {
    RecordRow row;
    row.icon = 0xE373;
    row.label = "Melhor posição";
    if (r.bestPosition) {
      row.value = std::to_string(*r.bestPosition) + "º";
      row.detail = plural(r.podiums, "semana", "semanas") + " no pódio · " +
                   std::to_string(r.weeksRanked) + " no ranking";
    } else {
      row.detail = "aparece quando uma semana fechar";
    }
    rows.push_back(row);
  }
  return rows;
}

std::vector<RankingWeekBar> rankingWeekBars(const std::vector<FocusWeekResult>& weeks,
                                            int currentYear) {
  int64_t top = 0;
  for (const auto& w : weeks) top = std::max(top, w.seconds);
  std::vector<RankingWeekBar> out;
  for (const auto& w : weeks) {
    RankingWeekBar b;
    b.fraction = top < 1 ? 0 : static_cast<double>(w.seconds) / top;
    std::string tail;
    // A week without a position keeps its bar height but has no place label and is never a podium.
    if (!w.position) {
      b.colour = kDark;
      tail = ", fora do ranking";
    } else {
      b.label = std::to_string(*w.position) + "º";
      b.podium = *w.position >= 1 && *w.position <= 3;
      b.colour = b.podium ? kGold : kPurple;
      b.opacity = b.podium ? 1.0 : 0.75;
      // The size of the field is optional: position 4 of 50 reads "4º de 50", and without it just
      // "4º no ranking".
      tail = w.participants ? fmt::format(", {}º de {}", *w.position, *w.participants)
                            : fmt::format(", {}º no ranking", *w.position);
    }
    b.tooltip = "semana de " + fmtDayMonthYear(dashDate(w.weekStart), currentYear) + ": " +
                formatStudyDuration(w.seconds) + tail;
    b.date = fmtDayMonth(dashDate(w.weekStart));
    out.push_back(std::move(b));
  }
  return out;
}

// ---- Analytics

std::string analyticsHour(int64_t h) {
  return fmt::format("{:02}:00", h);
}

// Takes minutes: 45 gives "45 min", 120 gives "2h" and 95 gives "1h 35min".
std::string analyticsMinutes(int64_t m) {
  if (m < 60) return fmt::format("{} min", m);
  if (m % 60 == 0) return fmt::format("{}h", m / 60);
  return fmt::format("{}h {}min", m / 60, m % 60);
}

std::vector<MetricCard> analyticsCards(const AdvancedTimerAnalytics& a) {
  std::vector<MetricCard> out;
  out.push_back({0xE2A3, "Focus Score", fmt::format("{}/100", a.focusScore),
                 fmt::format("{}/{} dias ativos · consistência {}%", a.activeDays, a.periodDays,
                             a.consistencyScore),
                 kGold});
  out.push_back({0xE087, "Janela Ideal",
                 analyticsHour(a.peakWindow.startHour) + "-" + analyticsHour(a.peakWindow.endHour),
                 analyticsMinutes(a.peakWindow.minutes) + " acumulados", kBlue});
  out.push_back({0xE1E0, "Pomodoro", fmt::format("{} ciclos", a.pomodoro.completedCycles),
                 fmt::format("{} foco · pausa {}%", a.pomodoro.workSessions, a.pomodoro.breakRatio),
                 kGreen});
  // The tag card is added either way, so the list has four cards with or without a best tag.
  if (a.bestTag)
    out.push_back({0xE0EF, "Tag Destaque", "#" + a.bestTag->tag,
                   fmt::format("{} min por sessão", a.bestTag->avgMinutes), kPurple});
  else
    out.push_back(
        {0xE0EF, "Tag Destaque", "Sem tag", "Adicione tags para liberar esse insight", kPurple});
  return out;
}

std::string analyticsSummary(const AdvancedTimerAnalytics& a) {
  // Starts on Monday and is indexed from 1, unlike `weekdayFull`, which starts on Sunday at 0. The
  // two numberings must not be mixed.
  static const char* kDays[] = {"Segunda", "Terça",  "Quarta", "Quinta",
                                "Sexta",   "Sábado", "Domingo"};
  std::string s = "Seu melhor dia é ";
  s += a.hasBestWeekday() ? kDays[a.bestWeekday - 1] : "sem padrão";
  s += ", e a janela com mais volume ficou entre " + analyticsHour(a.peakWindow.startHour) + " e " +
       analyticsHour(a.peakWindow.endHour);
  s += fmt::format(". Você acumulou {} dias com pelo menos 25 minutos líquidos de foco. ",
                   a.deepFocusDays);
  if (a.bestTag)
    s += fmt::format("Sua tag mais forte é #{}, com {} sessões registradas.", a.bestTag->tag,
                     a.bestTag->sessionCount);
  else
    s += "Use tags nas sessões para destravar o insight temático.";
  return s;
}

// ---- Layout texts

std::string chartSubtitle(const FocusDashboard& d, int currentYear) {
  const char* grain = d.grain == FocusGrain::day    ? "por dia"
                      : d.grain == FocusGrain::week ? "por semana"
                                                    : "por mês";
  return fmt::format("{} · {} a {}", grain, fmtDayMonthYear(dashDate(d.from), currentYear),
                     fmtDayMonthYear(dashDate(d.to), currentYear));
}

std::string sessionDayLabel(FocusDay day, FocusDay today) {
  if (day == today) return "Hoje";
  if (day == today - 1) return "Ontem";
  const CivilDateTime c = civilFromDays(day);
  return fmt::format("{}, {:02}/{:02}", weekdayShort(weekdayOf(day)), c.day, c.month);
}

std::string consistencySubtitle(const FocusDashboard& d, bool wide) {
  // Counts heatmap entries, so the text holds only if the heatmap has one entry per day with
  // focus.
  const size_t n = d.heatmap.size();
  if (!wide) return fmt::format("{} dias com foco em 12 meses", n);
  std::string s = fmt::format("{} dias com foco nos últimos 12 meses", n);
  if (d.records.currentStreak >= 1)
    s += fmt::format(" · {} seguidos agora", d.records.currentStreak);
  return s;
}

// ---- Sessions

std::string sessionRowDuration(int64_t m) {
  // Takes minutes and writes them without a space, 95 as "1h35m", where the details form below
  // gives "1h 35min".
  if (m < 60) return fmt::format("{}min", m);
  if (m % 60 == 0) return fmt::format("{}h", m / 60);
  return fmt::format("{}h{}m", m / 60, m % 60);
}

std::string sessionDetailsDuration(int64_t m) {
  if (m < 60) return fmt::format("{}min", m);
  if (m % 60 == 0) return fmt::format("{}h", m / 60);
  return fmt::format("{}h {}min", m / 60, m % 60);
}

std::string hm(const DateTime& t) {
  const CivilDateTime c = t.fields();
  return fmt::format("{:02}:{:02}", c.hour, c.minute);
}

std::string sessionTimes(const TimerSessionEntry& s) {
  // The end is derived from the start plus the duration in microseconds, and its clock time is
  // read afterwards, so midnight is handled: 23:50 plus 1800 s ends at 00:20.
  return hm(s.startedAt) + " → " + hm(s.startedAt.addUs(s.durationSeconds * 1'000'000));
}

std::string sessionFullDateTime(const DateTime& start) {
  const CivilDateTime c = start.fields();
  return fmt::format("{:02}/{:02}/{:04} às {:02}:{:02}", c.day, c.month, c.year, c.hour, c.minute);
}

FocusDay localDayOf(const DateTime& t) {
  const CivilDateTime c = t.fields();
  return daysFromCivil(c.year, c.month, c.day);
}

std::vector<SessionGroup> sessionGroups(const std::vector<TimerSessionEntry>& sessions,
                                        FocusDay studyToday, int currentYear) {
  std::vector<SessionGroup> groups;
  // Maps a day to its position in `groups`; a position stays valid when the vector grows, which a
  // pointer would not.
  std::map<FocusDay, size_t> byDay;
  for (size_t i = 0; i < sessions.size(); ++i) {
    const FocusDay day = localDayOf(sessions[i].startedAt);
    // An existing day keeps its group and `fresh` is false, so sessions of one day are joined even
    // when they aren't adjacent. Groups follow the order in which their days first appear.
    auto [it, fresh] = byDay.emplace(day, groups.size());
    if (fresh) groups.push_back(SessionGroup{day, {}, {}});
    // Indices point into `sessions`, so they hold only as long as that vector isn't reordered or
    // shortened.
    groups[it->second].indices.push_back(i);
  }
  for (auto& g : groups) {
    if (g.day == studyToday)
      g.header.title = "Hoje";
    else if (g.day == studyToday - 1)
      g.header.title = "Ontem";
    else
      g.header.title =
          weekdayShort(weekdayOf(g.day)) + ", " + fmtDayMonthYear(dashDate(g.day), currentYear);
    // Only focus activities add time, while the record count covers all of them: 1500 s of focus
    // and a 300 s break give 1500 s and "2 registros".
    int64_t focus = 0;
    for (size_t i : g.indices)
      if (TimerSessionLimits::isFocus(sessions[i].activityType))
        focus += sessions[i].durationSeconds;
    g.header.summary = formatStudyDuration(focus) + " de foco · " +
                       plural(static_cast<int64_t>(g.indices.size()), "registro", "registros");
  }
  return groups;
}

SourceLabel sessionSource(const std::optional<std::string>& source) {
  // An empty optional equals neither literal, so a missing source ends up as "App", as does an
  // unknown one.
  if (source == "web") return {"Web", 0xE0E8};
  if (source == "ext") return {"Extensão", 0xE29C};
  return {"App", 0xE163};
}

std::string joinedTags(const std::vector<std::string>& tags) {
  std::string out;
  for (const auto& t : tags) {
    // After the first tag `out` holds at least "#", so the separator goes between tags and not in
    // front: a and b give "#a  #b".
    if (!out.empty()) out += "  ";
    out += "#" + t;
  }
  return out;
}

}  // namespace pexaro::focus_panels
