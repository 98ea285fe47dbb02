// What the focus dashboard's panels show: week hero lines and bars, key figures, the time
// chart's axis and colours, the rhythm charts' peaks, splits, records, analytics, the ranking
// summary and the session texts.

#include <gtest/gtest.h>

#include "features/screens/timer/history/widgets/focus_panel_rules.h"
#include "features/screens/timer/ranking/weekly_ranking_summary.h"

namespace pexaro {
namespace {

namespace fp = focus_panels;

// Adding n to a FocusDay moves n days on, so kSun + 3 is the Wednesday of this week and kSun + 7
// the next Sunday.
const FocusDay kSun = focusDayOf(2025, 3, 2);  // a Sunday

// The goal is in minutes but the focus in seconds, so a goal of 600 is met at 36000. The bonus
// needs a goal of at least 300 minutes, which the texts show as 5h.
FocusWeek week(int64_t goalMinutes, int64_t focus, std::vector<int64_t> days = {}) {
  FocusWeek w;
  w.weekStart = kSun;
  w.goalMinutes = goalMinutes;
  w.focusSeconds = focus;
  // With no days given, the record keeps its own default instead of being overwritten with an
  // empty list.
  if (!days.empty()) w.days = days;
  w.bonusXp = 100;
  w.bonusMinGoalMinutes = 300;
  return w;
}

TEST(FocusWeekHeroRules, StatusLineSplitsWhatIsLeftOverTheDaysLeft) {
  struct Case {
    int64_t goal, total;
    FocusDay today;
    std::string text;
  } cases[] = {
      {0, 3600, kSun, "Sem meta definida. Uma meta semanal dá direção e vale bônus."},
      {600, 36000, kSun + 3, "Meta batida nesta semana"},
      // Six whole days in: the rest "hoje".
      {600, 30000, kSun + 6, "Faltam 1h40 hoje para bater a meta"},
      // Five days in: over 2 days, rounded up to the second (6001 s / 2 = 3000.5 → 3001 s).
      {600, 29999, kSun + 5, "Faltam 1h40, cerca de 50min por dia"},
      // A week already over still asks for the rest today.
      {600, 0, kSun + 9, "Faltam 10h hoje para bater a meta"},
  };
  for (const auto& c : cases) {
    const auto w = week(c.goal, c.total);
    // The rule takes reached from its caller, so it is worked out here. Without hasGoal, a goal of
    // 0 would count as reached by any total.
    const bool reached = w.hasGoal() && c.total >= c.goal * 60;
    // The total is a separate argument from the week's own focusSeconds. With 30000 of 36000 s
    // done, 6000 s remain, which is 100 minutes or 1h40.
    EXPECT_EQ(fp::weekStatusLine(w, c.total, reached, c.today), c.text);
  }
}

TEST(FocusWeekHeroRules, BonusLineFollowsGoalPaymentAndReach) {
  // No goal means no line at all, not an empty text.
  EXPECT_FALSE(fp::weekBonusLine(week(0, 0), false));
  auto below = week(120, 9000);  // goal below the bonus's smallest goal, even when reached
  auto b = fp::weekBonusLine(below, true);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->text, "Meta a partir de 5h vale +100 XP");
  EXPECT_EQ(b->colour, fp::kGrey);
  // Payment is looked at before reach: the line says the bonus is secured even though reached is
  // false.
  auto paid = week(600, 0);
  paid.bonusPaid = true;
  EXPECT_EQ(fp::weekBonusLine(paid, false)->text, "+100 XP de bônus garantidos");
  // Reached but not yet paid is already green; the same goal still open is gold.
  EXPECT_EQ(fp::weekBonusLine(week(600, 36000), true)->colour, fp::kGreen);
  const auto open = fp::weekBonusLine(week(600, 10), false);
  EXPECT_EQ(open->text, "Bater a meta vale +100 XP");
  EXPECT_EQ(open->colour, fp::kGold);
}

TEST(FocusWeekHeroRules, DayBarsColourFutureTodayAndTarget) {
  // Goal 420 min: a daily target of 3600 s.
  auto w = week(420, 0, {3600, 1800, 0, 500, 0, 0, 0});
  // The 100 running seconds count towards today only. Today is index 3, so its bar stands for 500
  // + 100 = 600 s, while the stored list stays as it was.
  const auto bars = fp::weekDayBars(w, 100, kSun + 3, 52);
  ASSERT_EQ(bars.size(), 7u);
  EXPECT_EQ(bars[0].colour, fp::kPurple);
  EXPECT_DOUBLE_EQ(bars[0].opacity, 1.0) << "at the target: full purple";
  EXPECT_DOUBLE_EQ(bars[1].opacity, 0.55) << "below the target";
  EXPECT_EQ(bars[2].colour, fp::kDark) << "no focus";
  // Today is gold whatever its total: 600 s is far below the 3600 s target, yet it gets no faded
  // purple.
  EXPECT_EQ(bars[3].colour, fp::kGold) << "today, with the running seconds";
  EXPECT_EQ(bars[3].value, 600);
  EXPECT_EQ(bars[4].colour, fp::kDark);
  EXPECT_EQ(bars[4].tooltip, "qui: ainda não chegou");
  EXPECT_EQ(bars[2].tooltip, "ter: sem foco");
  // top = max(1.25 × 3600, 3600) = 4500.
  EXPECT_DOUBLE_EQ(bars[0].height, 3600 * 52 / 4500.0);
  // A day without focus keeps a height of 3 instead of 0, so its bar can still be seen.
  EXPECT_DOUBLE_EQ(bars[2].height, 3);
  // A week that has not begun: every bar is a future day.
  for (const auto& b : fp::weekDayBars(w, 0, kSun - 1, 52)) EXPECT_EQ(b.colour, fp::kDark);
  // Nothing at all and no goal: every bar 3 high.
  for (const auto& b : fp::weekDayBars(week(0, 0), 0, kSun, 52)) EXPECT_DOUBLE_EQ(b.height, 3);
}

TEST(FocusWeekHeroRules, RingCentreStopsAtAHundred) {
  // Twice the goal would be 200%, but the text is capped at 100%.
  EXPECT_EQ(fp::ringCentre(week(600, 0), 36000 * 2),
            std::make_pair(std::string("100%"), std::string("da meta")));
  // 23940 of 36000 s is 66.5%, which shows as 66%: the percentage is not rounded up, so a goal
  // just short of done does not read as complete.
  EXPECT_EQ(fp::ringCentre(week(600, 0), 23940).first, "66%");
  // Without a goal there is nothing to take a percentage of, so the centre shows the time itself:
  // 3900 s is 1h05.
  EXPECT_EQ(fp::ringCentre(week(0, 0), 3900),
            std::make_pair(std::string("1h05"), std::string("na semana")));
}

// Both ends belong to the range, hence the + 1. The previous period has the same length and ends
// the day before from: for 2 to 8 March, days is 7 and prevFrom is 23 February. A to one day
// before from gives 0 days, an empty range.
FocusDashboard dashboard(FocusGrain grain, FocusDay from, FocusDay to) {
  FocusDashboard d;
  d.grain = grain;
  d.from = from;
  d.to = to;
  d.today = to;
  d.days = to - from + 1;
  d.firstDay = from - 100;
  d.prevFrom = from - d.days;
  return d;
}

TEST(FocusKpiRules, SixTilesWithDeltasHintsAndSparklines) {
  auto d = dashboard(FocusGrain::day, kSun, kSun + 6);
  // The values are positional. As the tiles below show, they are focus seconds, sessions, break
  // seconds, breaks, active days, Pomodoro sessions and the longest session in seconds.
  d.kpi = {7200, 4, 600, 1, 2, 1, 3000};
  d.prevKpi = {3600, 4, 0, 0, 4, 0, 0};
  // Only two of the seven days have an entry; the gaps are filled before the sparkline is built,
  // which is why it has 7 values.
  d.series = {{kSun, 3600, 2, 1}, {kSun + 2, 3600, 2, 1}};
  const auto k = fp::buildFocusKpis(d, "vs. 7 dias antes");
  ASSERT_EQ(k.size(), 6u);
  EXPECT_EQ(k[0].label, "Tempo de foco");
  // A delta is the change relative to the previous period: (7200 - 3600) / 3600 = 1.0 here, and (2
  // - 4) / 4 = -0.5 for the active days.
  EXPECT_DOUBLE_EQ(*k[0].delta, 1.0);
  ASSERT_TRUE(k[0].spark);
  EXPECT_EQ(k[0].spark->size(), 7u) << "one value per dense bucket";
  EXPECT_DOUBLE_EQ((*k[0].spark)[0], 1.0);
  EXPECT_EQ(k[1].formatted(2), "2 de 7");
  EXPECT_DOUBLE_EQ(*k[1].delta, -0.5);
  // 7200 s over 2 active days, not over the 7 days of the period.
  EXPECT_EQ(k[2].value, 3600) << "per active day";
  EXPECT_EQ(k[3].hint, "1 no Pomodoro");
  EXPECT_FALSE(k[4].spark);
  EXPECT_EQ(k[4].hint, "maior: 50min");
  // The average session is 7200 s / 4 sessions = 1800 s; the hint's 50min is the longest one, 3000
  // s.
  EXPECT_EQ(k[4].formatted(k[4].value), "30min");
  EXPECT_FALSE(k[5].delta);
  // 600 s of breaks against 7200 s of focus is 8.3%, shown as 8%.
  EXPECT_EQ(k[5].hint, "1 pausa · 8% do foco");

  // One day: bare day count, no sparkline; no previous focus: no delta.
  auto one = dashboard(FocusGrain::day, kSun, kSun);
  one.kpi = {100, 1, 0, 0, 1, 0, 0};
  const auto k1 = fp::buildFocusKpis(one, "");
  EXPECT_EQ(k1[1].formatted(1), "1");
  EXPECT_FALSE(k1[0].spark);
  EXPECT_FALSE(k1[0].delta);
  EXPECT_FALSE(k1[0].hint) << "an empty comparison label is no hint";
  EXPECT_EQ(k1[5].hint, "nenhuma pausa registrada");
  // Break time is given as a share of focus, so with zero focus the share is dropped and only the
  // count remains.
  FocusKpi breaksOnly{0, 0, 600, 2, 0, 0, 0};
  EXPECT_EQ(fp::pauseText(breaksOnly), "2 pausas") << "no focus: no percentage";
}

TEST(FocusTimeChartRules, NiceStepAndColumnWidths) {
  struct {
    // The step is the smallest one that covers the maximum in 4.2 steps: 4.2 × 600 = 2520 still
    // takes 600, and one second more moves on to 900. Likewise 4.2 × 43200 = 181440. A maximum of
    // 0 still gets a usable step.
    int64_t max, step;
  } steps[] = {{0, 600}, {2520, 600}, {2521, 900}, {15120, 3600}, {181440, 43200}, {181441, 86400}};
  for (const auto& s : steps) EXPECT_EQ(fp::niceStep(s.max), s.step) << s.max;
  // With no columns there is no slot width to divide by, so a fixed fraction comes back.
  EXPECT_DOUBLE_EQ(fp::columnWidthFraction(600, 0), 0.6);
  EXPECT_DOUBLE_EQ(fp::columnWidthFraction(700, 10), 0.4);   // slot 70: 28/70
  EXPECT_DOUBLE_EQ(fp::columnWidthFraction(300, 10), 0.72);  // slot 30: capped
  // A column aims at 28 units of its slot, and 28 / 150 = 0.187 is raised to 0.2; at the other
  // end, 28 / 30 = 0.93 is cut to 0.72.
  EXPECT_DOUBLE_EQ(fp::columnWidthFraction(1500, 10), 0.2);  // slot 150: floor
}

// The date labels under the columns: 30 days label every fourth and the last, leaving out the
// 28th, which would sit against the 29th's.
TEST(FocusTimeChartRules, DateLabelsNeverCrowdTheLast) {
  // Turns the list of optional labels into the indices that carry one, so that spacing can be
  // compared directly.
  auto indices = [](size_t count) {
    std::vector<size_t> out;
    const auto l = fp::timeChartLabels(count);
    for (size_t i = 0; i < l.size(); ++i)
      if (l[i]) out.push_back(i);
    return out;
  };
  using V = std::vector<size_t>;
  // The step is 30 / 8 rounded up, 4. Multiples of 4 give 0 to 28, then the last column, 29, is
  // added and pushes out 28, only 1 away.
  EXPECT_EQ(indices(30), (V{0, 4, 8, 12, 16, 20, 24, 29}));
  EXPECT_EQ(indices(7), (V{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(indices(8), (V{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(indices(9), (V{0, 2, 4, 6, 8}));
  // With 31 columns the last is 30, and 28 still goes because a gap of 2 is below the step of 4.
  EXPECT_EQ(indices(31), (V{0, 4, 8, 12, 16, 20, 24, 30}));
  EXPECT_EQ(indices(13), (V{0, 2, 4, 6, 8, 10, 12}));
  EXPECT_EQ(indices(1), (V{0}));
  // With no columns there is no last one to label; count - 1 on a size_t would wrap to a huge
  // index.
  EXPECT_TRUE(indices(0).empty());
  // However many columns, labels stand at least a full spacing apart.
  for (size_t n = 2; n <= 120; ++n) {
    const auto v = indices(n);
    // Rounding n / 8 up leaves at most eight multiples of the step below n; adding the last column
    // gives the limit of nine checked below.
    const size_t step = n <= 8 ? 1 : (n + 7) / 8;
    for (size_t i = 1; i < v.size(); ++i) EXPECT_GE(v[i] - v[i - 1], step) << n;
    EXPECT_LE(v.size(), 9u) << n;
  }
}

TEST(FocusTimeChartRules, GoalLineAverageAndColumnColours) {
  auto d = dashboard(FocusGrain::day, kSun, kSun + 2);
  d.week.goalMinutes = 420;  // 3600 s a day
  d.series = {{kSun, 3600, 2, 1}, {kSun + 1, 1200, 1, 1}, {kSun + 2, 7200, 3, 1}};
  const auto m = fp::timeChartModel(d, kSun + 2);
  EXPECT_DOUBLE_EQ(m.goalLine, 3600);
  EXPECT_EQ(m.goalLabel, "ritmo da meta");
  // The average is (3600 + 1200 + 7200) / 3 = 4000 s, or 66.7 minutes. The label rounds to the
  // nearest minute, 1h07, where cutting off would give 1h06.
  EXPECT_DOUBLE_EQ(m.average, 4000);
  EXPECT_EQ(m.averageLabel, "média 1h07");
  EXPECT_EQ(m.columns[0].colour, fp::kPurple);
  EXPECT_DOUBLE_EQ(m.columns[0].opacity, 1.0) << "exactly at the goal line";
  EXPECT_DOUBLE_EQ(m.columns[1].opacity, 0.6);
  // Being current outranks the goal: 7200 s is above the line, yet the column is not purple.
  EXPECT_EQ(m.columns[2].colour, fp::kGold) << "the current column stays gold";
  EXPECT_EQ(m.columns[0].tooltipTitle, "dom, 02/03");
  EXPECT_EQ(m.columns[0].tooltipSessions, "2 sessões") << "no days suffix by day";
  // The axis writes the day without a leading zero, while the tooltip title pads it.
  EXPECT_EQ(m.columns[0].axisLabel, "2/03");

  auto month = dashboard(FocusGrain::month, focusDayOf(2025, 1, 1), focusDayOf(2025, 3, 2));
  month.week.goalMinutes = 600;
  // One entry covers a range that touches three months; the other two columns are filled in, as
  // with days.
  month.series = {{focusDayOf(2025, 1, 1), 0, 0, 0}};
  const auto mm = fp::timeChartModel(month, focusDayOf(2025, 3, 2));
  EXPECT_FALSE(mm.goalLabel) << "no goal line by month";
  EXPECT_FALSE(mm.averageLabel) << "all zero: no average";
  EXPECT_EQ(mm.columns.size(), 3u);
  EXPECT_EQ(mm.columns[0].tooltipValue, "sem foco");
  EXPECT_EQ(mm.columns[0].tooltipTitle, "jan/25");
  EXPECT_FALSE(mm.columns[0].tooltipSessions);

  auto weekly = dashboard(FocusGrain::week, kSun, kSun + 6);
  weekly.series = {{kSun, 5400, 3, 2}, {kSun + 7, 0, 1, 0}};
  // Today lies well past both weeks, so neither column is the current one.
  const auto mw = fp::timeChartModel(weekly, kSun + 30);
  EXPECT_EQ(mw.columns[0].tooltipTitle, "semana de 02/03");
  EXPECT_EQ(mw.columns[0].tooltipSessions, "3 sessões · 2 dias");
  // The range ends the day before it starts, so it holds no days and must give no columns instead
  // of failing.
  EXPECT_TRUE(fp::timeChartModel(dashboard(FocusGrain::day, kSun, kSun - 1), kSun).columns.empty());
}

TEST(FocusRhythmRules, PeakWindowWrapsAndTiesGoToTheEarlierHour) {
  std::vector<int64_t> h(24, 0);
  // All 24 hours are zero, and a tie at zero must not name a peak, so there is no window and no
  // insight.
  EXPECT_FALSE(fp::peakWindow(h));
  EXPECT_FALSE(fp::hoursChart(h).insight);
  h[9] = 4800;
  // A window is two hours long. Both 8 + 9 and 9 + 10 add up to 4800 s, and the smaller start hour
  // wins.
  EXPECT_EQ(fp::peakWindow(h)->start, 8) << "windows 8 and 9 tie";
  const auto c = fp::hoursChart(h);
  EXPECT_EQ(c.insight->value, "8h às 10h");
  EXPECT_EQ(c.insight->detail, "1h20 no período");
  EXPECT_TRUE(c.bars[8].highlighted && c.bars[9].highlighted && !c.bars[10].highlighted);
  EXPECT_EQ(c.bars[9].tooltip, "9h: 1h20");
  EXPECT_EQ(c.bars[10].tooltip, "10h: sem foco");
  EXPECT_EQ(c.bars[6].axis, "6h");
  EXPECT_EQ(c.bars[7].axis, "");
  std::vector<int64_t> night(24, 0);
  night[23] = 600;
  night[0] = 600;
  // The window starting at 23 goes on into hour 0, so it collects 600 + 600 s, and its end is
  // written 1h, not 25h.
  EXPECT_EQ(fp::hoursChart(night).insight->value, "23h às 1h");
  std::vector<int64_t> midnight(24, 0);
  midnight[0] = 600;
  // Windows 23 and 0 both hold the same 600 s. The earlier hour is the smaller number, 0, not the
  // one before midnight.
  EXPECT_EQ(fp::hoursChart(midnight).insight->value, "0h às 2h");
}

TEST(FocusRhythmRules, StrongestWeekdayAveragesOverTheDaysOfThePeriod) {
  // Wednesday: 5000 s over 3 days (1666 s a day) against Monday just below it.
  std::vector<FocusWeekdayStat> stats = {{3, 5000, 2, 3}, {1, 4995, 1, 3}, {9, 99999, 1, 1}};
  auto c = fp::weekdayChart(stats);
  EXPECT_EQ(c.insight->value, "quarta");
  // 1666 s is 27.8 minutes, rounded to 28.
  EXPECT_EQ(c.insight->detail, "média de 28min");
  EXPECT_EQ(c.bars[3].tooltip, "quarta: média de 28min, foco em 2 de 3");
  // A weekday without an entry still has its bar, empty and with its own text.
  EXPECT_EQ(c.bars[0].tooltip, "domingo: fora do período");
  EXPECT_EQ(c.bars[0].fraction, 0);
  stats.push_back({1, 5000, 2, 3});  // a later entry for Monday replaces the earlier one
  c = fp::weekdayChart(stats);
  EXPECT_EQ(c.insight->value, "segunda") << "a tie goes to the day nearer to Sunday";
  EXPECT_FALSE(fp::weekdayChart({}).insight);
}

TEST(FocusBreakdownRules, SplitSharesRoundOneByOneAndBreaksStayOutOfTheFocus) {
  const std::vector<FocusActivityStat> acts = {
      {"estudo", 2000}, {"treino", 1000}, {"pausa", 3000}, {"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}};
  const auto rows = fp::activitySplitRows(acts, 6);
  ASSERT_EQ(rows.size(), 6u);
  // Shares are taken of the focus alone, 2000 + 1000 + 4 = 3004 s, which gives 66.6% and 33.3%.
  // Counting the 3000 s of breaks would nearly halve them. The limit of 6 drops the seventh
  // activity.
  EXPECT_EQ(rows[0].detail, "67% do foco");
  EXPECT_EQ(rows[1].detail, "33% do foco");
  EXPECT_EQ(rows[2].detail, "fora do foco");
  EXPECT_EQ(rows[2].colour, fp::kGrey);
  EXPECT_DOUBLE_EQ(rows[2].fraction, 1.0) << "bars against the largest, breaks included";
  // "descanso" counts as a break just like "pausa". With breaks alone the focus total is zero, and
  // no percentage is worked out.
  const auto breaks = fp::activitySplitRows({{"pausa", 100}, {"descanso", 50}}, 6);
  EXPECT_EQ(breaks[1].detail, "fora do foco");
  EXPECT_DOUBLE_EQ(breaks[1].fraction, 0.5);

  // The percentage and the bar measure different things: the share is of the 3 sessions passed in,
  // so 1 and 2 give 33% and 67%, while the bar compares seconds, 900 / 1800 = 0.5.
  const auto tags = fp::tagRows({{"física", 1800, 1}, {"enem", 900, 2}}, 3);
  EXPECT_EQ(tags[0].label, "#física");
  EXPECT_EQ(tags[0].detail, "1 sessão · 33%");
  EXPECT_EQ(tags[1].detail, "2 sessões · 67%");
  EXPECT_DOUBLE_EQ(tags[1].fraction, 0.5);
  // A session total of 0 leaves the percentage out instead of dividing by it.
  EXPECT_EQ(fp::tagRows({{"x", 10, 1}}, 0)[0].detail, "1 sessão");
}

TEST(FocusRecordRules, ChaseLines) {
  const FocusRecord best{3600, kSun};
  EXPECT_FALSE(fp::chase(0, best, "hoje"));
  EXPECT_FALSE(fp::chase(100, std::nullopt, "hoje"));
  auto tie = fp::chase(3600, best, "hoje");
  // Equalling a record does not beat it, so a tie still lacks something: the minutes left are the
  // gap in whole minutes plus one, 0 + 1 here and 1800 / 60 + 1 = 31 below.
  EXPECT_EQ(tie->text, "faltam 1min hoje");
  EXPECT_DOUBLE_EQ(tie->progress, 1.0);
  EXPECT_FALSE(tie->beaten);
  auto beaten = fp::chase(3601, best, "hoje");
  EXPECT_EQ(beaten->text, "Recorde batido hoje!");
  EXPECT_TRUE(beaten->beaten);
  auto half = fp::chase(1800, best, "na semana");
  EXPECT_EQ(half->text, "faltam 31min na semana");
  EXPECT_DOUBLE_EQ(half->progress, 0.5);
}

TEST(FocusRecordRules, RowsWithoutRecordsAndStreakWording) {
  // Without records the rows stay in place and lack only their value, so the indices used below
  // hold in both cases.
  const auto none = fp::recordRows({}, false, 0, 0, 0, 2025);
  ASSERT_EQ(none.size(), 6u);
  for (const auto& r : none) EXPECT_FALSE(r.value) << r.label;
  EXPECT_EQ(none[3].detail, "sequência atual zerada");
  EXPECT_EQ(none[5].detail, "aparece quando uma semana fechar");
  FocusRecords r;
  r.bestStreakDays = 1;
  r.currentStreak = 1;
  r.bestPosition = 3;
  r.podiums = 1;
  r.weeksRanked = 4;
  r.bestMonth = FocusRecord{7200, focusDayOf(2024, 3, 1)};
  r.bestWeek = FocusRecord{7200, kSun};
  const auto rows = fp::recordRows(r, false, 0, 0, 0, 2025);
  EXPECT_EQ(rows[3].value, "1 dias");
  EXPECT_EQ(rows[3].detail, "agora: 1 dia");
  // The current streak equals the best one, both 1, and the row is highlighted.
  EXPECT_TRUE(rows[3].highlight);
  EXPECT_EQ(rows[4].detail, "março de 2024");
  EXPECT_EQ(rows[5].value, "3º");
  EXPECT_EQ(rows[5].detail, "1 semana no pódio · 4 no ranking");
  EXPECT_EQ(rows[1].detail, "semana de 02/03");
  // The second argument is the live flag; it cuts the list from six rows to four.
  EXPECT_EQ(fp::recordRows(r, true, 0, 0, 0, 2025).size(), 4u) << "live shows four";
}

TEST(FocusRecordRules, RankingWeekBars) {
  const auto bars = fp::rankingWeekBars(
      {{kSun, 3600, 3, 40}, {kSun + 7, 1800, 4, 40}, {kSun + 14, 0, std::nullopt, std::nullopt}},
      2025);
  EXPECT_EQ(bars[0].colour, fp::kGold);
  // Third place is still on the podium and gold; fourth turns purple.
  EXPECT_EQ(bars[0].label, "3º");
  EXPECT_EQ(bars[0].tooltip, "semana de 02/03: 1h, 3º de 40");
  EXPECT_EQ(bars[1].colour, fp::kPurple);
  EXPECT_DOUBLE_EQ(bars[1].opacity, 0.75);
  // Bars are scaled to the largest week: 1800 / 3600 = 0.5.
  EXPECT_DOUBLE_EQ(bars[1].fraction, 0.5);
  EXPECT_EQ(bars[2].colour, fp::kDark);
  EXPECT_EQ(bars[2].label, "");
  EXPECT_EQ(bars[2].tooltip, "semana de 16/03: 0min, fora do ranking");
  // When every week has zero seconds, the largest is zero as well; the fraction must then be 0,
  // not the result of 0 / 0.
  for (const auto& b : fp::rankingWeekBars({{kSun, 0, 1, 2}, {kSun + 7, 0, 2, 2}}, 2025))
    EXPECT_DOUBLE_EQ(b.fraction, 0);
}

TEST(FocusAnalyticsRules, CardsAndSummary) {
  AdvancedTimerAnalytics a;
  a.focusScore = 72;
  a.activeDays = 18;
  a.periodDays = 30;
  a.consistencyScore = 60;
  a.peakWindow = {19, 21, 390};
  // Weekdays run up to 7 for Sunday here, unlike the weekday chart, where Sunday is 0. So 8 is out
  // of range and reads as no pattern.
  a.bestWeekday = 8;
  a.deepFocusDays = 5;
  const auto cards = fp::analyticsCards(a);
  EXPECT_EQ(cards[0].value, "72/100");
  EXPECT_EQ(cards[0].detail, "18/30 dias ativos · consistência 60%");
  EXPECT_EQ(cards[1].value, "19:00-21:00");
  // The window's third value is in minutes: 390 is 6 × 60 + 30.
  EXPECT_EQ(cards[1].detail, "6h 30min acumulados");
  EXPECT_EQ(cards[3].value, "Sem tag");
  EXPECT_EQ(cards[3].detail, "Adicione tags para liberar esse insight");
  EXPECT_EQ(fp::analyticsSummary(a),
            "Seu melhor dia é sem padrão, e a janela com mais volume ficou entre 19:00 e 21:00. "
            "Você acumulou 5 dias com pelo menos 25 minutos líquidos de foco. Use tags nas sessões "
            "para destravar o insight temático.");
  a.bestWeekday = 7;
  // Of the two numbers, the sentence uses the 6, as sessions. Once a tag is set, this sentence
  // replaces the advice to use tags.
  a.bestTag = BestTagInsight{"física", 40, 6};
  EXPECT_NE(fp::analyticsSummary(a).find("Seu melhor dia é Domingo"), std::string::npos);
  EXPECT_NE(
      fp::analyticsSummary(a).find("Sua tag mais forte é #física, com 6 sessões registradas."),
      std::string::npos);
  struct {
    int64_t m;
    const char* text;
  } minutes[] = {{59, "59 min"}, {90, "1h 30min"}, {120, "2h"}};
  for (const auto& m : minutes) EXPECT_EQ(fp::analyticsMinutes(m.m), m.text);
  EXPECT_EQ(fp::analyticsHour(7), "07:00");
}

// The username stays unset, which the profile test relies on for its first case.
TimerWeeklyRankingEntry entry(int64_t position, int64_t seconds, std::string name,
                              bool me = false) {
  TimerWeeklyRankingEntry e;
  e.position = position;
  e.totalSeconds = seconds;
  e.name = std::move(name);
  e.isCurrentUser = me;
  return e;
}

TEST(WeeklyRankingSummaryRules, LineFromTheBoard) {
  TimerWeeklyRankingData board;
  board.entries = {entry(1, 9000, "Ana"), entry(3, 5000, "Bia")};
  struct {
    // The gap to the entry one position above is rounded up to minutes and is at least 1: 61 s
    // gives 2, 0 s gives 1, and 4999 s, or 83.3 minutes, gives 84.
    int64_t gap;
    const char* body;
  } gaps[] = {{30, "Faltam 1min de foco para passar Bia."},
              {61, "Faltam 2min de foco para passar Bia."},
              {0, "Faltam 1min de foco para passar Bia."},
              {5000 - 1, "Faltam 84min de foco para passar Bia."}};
  for (const auto& g : gaps) {
    board.currentUser = entry(4, 5000 - g.gap, "Eu", true);
    const auto line = WeeklyRankingLine::fromData(board, "no SP");
    EXPECT_EQ(line.title, "4º no SP nesta semana");
    EXPECT_EQ(line.body, g.body);
    EXPECT_EQ(line.badge, 4);
  }
  // The board is kept from the loop, so Cau joins it at position 4. The gap of 699999 s would be
  // 11667 minutes and is capped at 9999.
  board.entries.push_back(entry(4, 700'000, "Cau"));
  board.currentUser = entry(5, 1, "Eu", true);
  EXPECT_EQ(WeeklyRankingLine::fromData(board, "no Brasil").body,
            "Faltam 9999min de foco para passar Cau.");
  // The board has no entry at position 6, so there is nobody to name, and the line falls back to
  // the user's own time.
  board.currentUser = entry(7, 120, "Eu", true);
  EXPECT_EQ(WeeklyRankingLine::fromData(board, "no Brasil").body, "2min de foco até agora.");
  board.currentUser = entry(1, 60, "Eu", true);
  EXPECT_EQ(WeeklyRankingLine::fromData(board, "no Brasil").title,
            "Você lidera a semana no Brasil");
  // Zero seconds count as not ranked, whatever the position says, so there is no badge either.
  board.currentUser = entry(2, 0, "Eu", true);
  const auto notYet = WeeklyRankingLine::fromData(board, "no Brasil");
  EXPECT_EQ(notYet.title, "Você ainda não entrou no ranking da semana");
  EXPECT_EQ(notYet.body, "Ana lidera com 2h 30min. Uma sessão de foco já te coloca na lista.");
  EXPECT_FALSE(notYet.badge);
  // An empty board has no leader to quote, which leaves the second sentence alone.
  EXPECT_EQ(WeeklyRankingLine::fromData({}, "no Brasil").body,
            "Uma sessão de foco já te coloca na lista.");
}

TEST(WeeklyRankingSummaryRules, WeekLabelAndPlace) {
  EXPECT_EQ(weeklyRankingWeekLabel(DateTime::local(2025, 12, 7)), "7 dez – 13 dez");
  // The label spans the start day and six more, so it has to carry over into the next month and
  // year.
  EXPECT_EQ(weeklyRankingWeekLabel(DateTime::local(2025, 12, 28)), "28 dez – 3 jan");
  // Thursday 11 December: the Sunday before; a Sunday is its own start.
  EXPECT_EQ(weeklyRankingFallbackWeekStart(DateTime::local(2025, 12, 11, 15)).fields().day, 7);
  EXPECT_EQ(weeklyRankingFallbackWeekStart(DateTime::local(2025, 12, 7, 1)).fields().day, 7);
  TimerWeeklyRankingData national;
  EXPECT_EQ(weeklyRankingWeekLabelFor(national, std::nullopt, DateTime::local(2025, 12, 11)),
            "7 dez – 13 dez")
      << "a board without a week start falls back to this week";
  TimerWeeklyRankingData sp;
  sp.stateCode = "SP";
  EXPECT_EQ(weeklyRankingPlace(false, sp), "no SP");
  EXPECT_EQ(weeklyRankingPlace(false, TimerWeeklyRankingData{}), "no seu estado");
  // The national flag outranks the state code that this board still carries.
  EXPECT_EQ(weeklyRankingPlace(true, sp), "no Brasil");
}

TEST(WeeklyRankingSummaryRules, ARowOpensItsProfileByAnEncodedSegment) {
  auto e = entry(3, 60, "Bia");
  EXPECT_FALSE(weeklyRankingProfileLocation(e)) << "no username: no tap";
  e.username = "bia.souza";
  EXPECT_EQ(weeklyRankingProfileLocation(e), "/profile/bia.souza");
  e.username = "../config?x=1#y z";
  // The slash, question mark, equals sign, hash and space are escaped, so the name stays a single
  // path segment and cannot add a level, a query or a fragment.
  EXPECT_EQ(weeklyRankingProfileLocation(e), "/profile/..%2Fconfig%3Fx%3D1%23y%20z");
  e.isCurrentUser = true;
  // The user's own row goes to a fixed page, although the odd username is still set.
  EXPECT_EQ(weeklyRankingProfileLocation(e), "/eu");
}

TEST(FocusSessionTextRules, DurationsTimesDaysAndGroups) {
  struct {
    int64_t seconds;
    const char *row, *details;
  } durations[] = {{59, "0min", "0min"},
                   {3600, "1h", "1h"},
                   {3659, "1h", "1h"},
                   {3900, "1h5m", "1h 5min"},
                   {2700, "45min", "45min"}};
  for (const auto& d : durations) {
    // Both formatters take minutes, and the integer division drops the rest: 59 s becomes 0 and
    // 3659 s becomes 60.
    EXPECT_EQ(fp::sessionRowDuration(d.seconds / 60), d.row);
    EXPECT_EQ(fp::sessionDetailsDuration(d.seconds / 60), d.details);
  }
  TimerSessionEntry late;
  late.startedAt = DateTime::local(2025, 3, 5, 23, 40);
  late.durationSeconds = 1800;
  // The end is the start plus the duration and runs past midnight: 23:40 plus 1800 s is 00:10.
  EXPECT_EQ(fp::sessionTimes(late), "23:40 → 00:10");
  EXPECT_EQ(fp::sessionFullDateTime(DateTime::local(2025, 3, 5, 14, 30)), "05/03/2025 às 14:30");
  const FocusDay today = focusDayOf(2025, 3, 5);
  EXPECT_EQ(fp::sessionDayLabel(today, today), "Hoje");
  EXPECT_EQ(fp::sessionDayLabel(today - 1, today), "Ontem");
  EXPECT_EQ(fp::sessionDayLabel(today - 2, today), "seg, 03/03");

  TimerSessionEntry a = late, b, c, d;
  a.activityType = "estudo";
  b.startedAt = DateTime::local(2025, 3, 5, 10);
  b.durationSeconds = 600;
  b.activityType = "pausa";
  c.startedAt = DateTime::local(2025, 3, 4, 9);
  c.durationSeconds = 600;
  c.activityType = "pausa";
  d.startedAt = DateTime::local(2024, 3, 4, 9);  // the same day and month a year before
  // Days are told apart by the full date, so c and d, both on 4 March, land in separate groups.
  // The heading adds the year only where it differs from the 2025 passed in.
  const auto groups = fp::sessionGroups({a, b, c, d}, today, 2025);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].header.title, "Hoje");
  // The break counts as a record but not as focus: 1800 s gives 30min, without the 600 s of b.
  EXPECT_EQ(groups[0].header.summary, "30min de foco · 2 registros");
  EXPECT_EQ(groups[1].header.title, "Ontem");
  EXPECT_EQ(groups[1].header.summary, "0min de foco · 1 registro") << "breaks only";
  EXPECT_EQ(groups[2].header.title, "seg, 04/03/24");

  EXPECT_EQ(fp::sessionSource(std::string("ext")).label, "Extensão");
  EXPECT_EQ(fp::sessionSource(std::string("web")).label, "Web");
  // No stored source reads as the app itself.
  EXPECT_EQ(fp::sessionSource(std::nullopt).label, "App");
  EXPECT_EQ(fp::joinedTags({"a", "b"}), "#a  #b");
}

TEST(FocusLayoutTextRules, SubtitlesAndComparisonLabels) {
  auto d = dashboard(FocusGrain::week, focusDayOf(2025, 9, 2), focusDayOf(2025, 11, 30));
  EXPECT_EQ(fp::chartSubtitle(d, 2025), "por semana · 02/09 a 30/11");
  // Each heatmap entry counts as one day with focus, whatever its amount.
  d.heatmap = {{kSun, 10}, {kSun + 1, 20}};
  EXPECT_EQ(fp::consistencySubtitle(d, true), "2 dias com foco nos últimos 12 meses");
  d.records.currentStreak = 3;
  EXPECT_EQ(fp::consistencySubtitle(d, true),
            "2 dias com foco nos últimos 12 meses · 3 seguidos agora");
  // The short form also leaves out the streak, which is still 3 here.
  EXPECT_EQ(fp::consistencySubtitle(d, false), "2 dias com foco em 12 meses");
}

}  // namespace
}  // namespace pexaro
