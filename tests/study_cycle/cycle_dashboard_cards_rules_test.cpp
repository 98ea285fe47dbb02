// The cycle dashboard cards' rules without a display: the weekday clock's averages, geometry and
// taps (every label a tap lands on selects its own weekday), the week's pulse figures and rings,
// the topic lists' bars and statuses, the heat map's days and scale, and the story card's bars,
// labels, scale and subjects.

#include <gtest/gtest.h>

#include <cmath>

#include "features/screens/study_cycle/dashboard/cards/cycle_card_rules.h"

namespace pexaro {
namespace {

// The argument order is weekday, seconds, active days. Weekday 0 is Sunday, and the seconds are
// the total over all the active days, not an average.
DashWeekday wd(std::int64_t weekday, std::int64_t seconds, std::int64_t days) {
  DashWeekday w;
  w.weekday = weekday;
  w.invested_seconds = seconds;
  w.active_days = days;
  return w;
}

TEST(WeekdayClockRules, AveragesDropTheFractionAndTheBestIsTheFirstLargest) {
  // `average` is indexed by weekday, `largest` is the highest of the seven averages and `best` is
  // its index.
  struct Case {
    const char* name;
    std::vector<DashWeekday> records;
    std::array<std::int64_t, 7> average;
    std::int64_t largest;
    int best;
  };
  // Averages are seconds per active day: 3700 / 2 = 1850 beats 5400 / 3 = 1800, although Wednesday
  // has the larger total. For a repeated weekday the records are not added up: 1200 / 2 = 600
  // replaces the earlier 7200. In the tie, 7200 / 2 and 3600 / 1 are equal and Sunday wins by
  // index, even though Saturday's record comes first.
  const std::vector<Case> cases = {
      {"fraction dropped", {wd(1, 3700, 2), wd(3, 5400, 3)}, {0, 1850, 0, 1800, 0, 0, 0}, 1850, 1},
      {"no active days gives 0", {wd(2, 9000, 0), wd(4, 600, 1)}, {0, 0, 0, 0, 600, 0, 0}, 600, 4},
      {"the later record of a weekday wins",
       {wd(5, 7200, 1), wd(5, 1200, 2)},
       {0, 0, 0, 0, 0, 600, 0},
       600,
       5},
      {"weekdays outside 0..6 are never read",
       {wd(7, 99999, 1), wd(-1, 99999, 1), wd(6, 1800, 1)},
       {0, 0, 0, 0, 0, 0, 1800},
       1800,
       6},
      {"a tie goes to the lower index",
       {wd(6, 3600, 1), wd(0, 7200, 2)},
       {3600, 0, 0, 0, 0, 0, 3600},
       3600,
       0},
      {"nothing studied", {}, {0, 0, 0, 0, 0, 0, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WeekdayStats s = weekdayStats(c.records);
    EXPECT_EQ(s.average, c.average);
    EXPECT_EQ(s.largest, c.largest);
    EXPECT_EQ(s.best, c.best);
  }
  // Zero active days must not be divided by; the average stays 0 and the count is kept as it came.
  EXPECT_EQ(weekdayStats({wd(2, 9000, 0)}).activeDays[2], 0);
  EXPECT_EQ(weekdayStats({wd(3, 5400, 3)}).activeDays[3], 3);
}

TEST(WeekdayClockRules, GeometryFollowsTheShorterSide) {
  // The height of 190 is the shorter side, so the radii come from its half: 95 - 10 = 85 for the
  // labels and 85 - 16 = 69 for the bars. The width of 600 moves just the centre.
  const ClockGeometry g = ClockGeometry::of(600, 190);
  EXPECT_DOUBLE_EQ(g.cx, 300);
  EXPECT_DOUBLE_EQ(g.cy, 95);
  EXPECT_DOUBLE_EQ(g.labelRadius, 85);
  EXPECT_DOUBLE_EQ(g.barRadius, 69);
  EXPECT_DOUBLE_EQ(g.innerRadius, 0.22 * 69);
  // Every wedge keeps its base at the start of the intro and reaches the outer guide at the end.
  EXPECT_DOUBLE_EQ(g.wedgeRadius(1, 0), g.innerRadius);
  // The first argument is the share of the largest average and the second the progress of the
  // intro. Growth starts from the inner radius, not from 0.
  EXPECT_DOUBLE_EQ(g.wedgeRadius(1, 1), g.barRadius);
  // With a share of 0.5 the radius is 15.18 + 0.5 * 53.82 = 42.09, halfway between the two guides
  // and not half of the outer one.
  EXPECT_DOUBLE_EQ(g.wedgeRadius(0.5, 1), g.innerRadius + 0.5 * (g.barRadius - g.innerRadius));
  // Sunday's wedge is centred on the top, 8 % of its sector left empty on each side.
  EXPECT_NEAR(ClockGeometry::wedgeStart(0) + ClockGeometry::wedgeSweep() / 2, -M_PI / 2, 1e-12);
  // A sector is a seventh of a turn, about 0.898 rad, and the wedge fills 84 % of it, about 0.754
  // rad.
  EXPECT_NEAR(ClockGeometry::wedgeSweep(), 0.84 * 2 * M_PI / 7, 1e-12);
  // The height is 190 times the scale, held to 160..230: 0.95 gives 180.5, 0.5 would give 95 and
  // is raised, 1.3 would give 247 and is cut.
  EXPECT_NEAR(weekdayClockHeight(0.95), 180.5, 1e-9);
  EXPECT_DOUBLE_EQ(weekdayClockHeight(0.5), 160);
  EXPECT_DOUBLE_EQ(weekdayClockHeight(1.3), 230);
}

TEST(WeekdayClockRules, TapsSelectTheSectorOrClearInTheMiddle) {
  // These match the size passed to weekdayClockTap, with the centre at half of each side. Changing
  // W or H without cx and cy would move every test point off its sector.
  const double W = 400, H = 200, cx = 200, cy = 100;
  // A point at radius r, `angle` radians clockwise from the top.
  auto at = [&](double r, double angle) {
    // Screen y grows downwards, so the cosine is subtracted to make angle 0 point up and positive
    // angles run clockwise.
    return std::pair{cx + r * std::sin(angle), cy - r * std::cos(angle)};
  };
  const double sector = 2 * M_PI / 7;
  struct Case {
    const char* name;
    double r, angle;
    std::optional<int> weekday;
  };
  // The clearing circle has a radius of 0.16 * 200 = 32, so the rows try 31.5 and 32.5. Sectors
  // are centred on their weekday and change half a sector away, at about 0.449 rad. The point at
  // 2π - 0.1 is nearest to a full turn and has to wrap to 0, not become an eighth sector.
  const std::vector<Case> cases = {
      {"the middle clears", 0, 0, std::nullopt},
      {"just inside 0.16 H clears", 0.16 * H - 0.5, 1.0, std::nullopt},
      {"just outside 0.16 H selects", 0.16 * H + 0.5, 0, 0},
      {"straight up is Sunday", 60, 0, 0},
      {"slightly anticlockwise of Monday is Monday", 80, sector - 0.2, 1},
      {"slightly anticlockwise of Sunday wraps to Sunday", 80, 2 * M_PI - 0.1, 0},
      {"just past half a sector is Monday", 80, sector / 2 + 0.01, 1},
      {"just before half a sector is Sunday", 80, sector / 2 - 0.01, 0},
      {"Friday", 70, 5 * sector, 5},
      {"Saturday", 70, 6 * sector + 0.3, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [x, y] = at(c.r, c.angle);
    EXPECT_EQ(weekdayClockTap(W, H, x, y).weekday, c.weekday);
  }
  // What is drawn and what is hit agree: every label's point selects its own weekday.
  for (double w : {300.0, 600.0}) {
    // Two widths with one height move the centre sideways but leave the radii alone, so a hit test
    // that ignored the centre would fail on one of them.
    const ClockGeometry g = ClockGeometry::of(w, 190);
    for (int i = 0; i < 7; ++i) {
      // sectorAngle is measured from the x axis, as the drawing does, and not from the top as in
      // `at` above. That is why x takes the cosine and y the sine here.
      const double a = ClockGeometry::sectorAngle(i);
      EXPECT_EQ(weekdayClockTap(w, 190, g.cx + g.labelRadius * std::cos(a),
                                g.cy + g.labelRadius * std::sin(a))
                    .weekday,
                i)
          << w << " " << i;
    }
  }
}

TEST(WeekdayClockRules, CaptionTexts) {
  EXPECT_EQ(weekdayFullName(3), "Quarta");
  // An index past Saturday is held to the last name instead of reading beyond the table.
  EXPECT_EQ(weekdayFullName(9), "Sábado");
  EXPECT_EQ(weekdayShortName(0), "Dom");
  // The text opens with its own separator because it is meant to follow the weekday's name. 2700 s
  // are 45 minutes.
  EXPECT_EQ(weekdayAverageText(2700), "  ·  45min em média");
  EXPECT_EQ(weekdayAverageText(0), "  ·  0min em média");
  EXPECT_EQ(weekdayActiveText(1), "1 dia com estudo");
  EXPECT_EQ(weekdayActiveText(4), "4 dias com estudo");
  // Zero days has a sentence of its own, apart from the singular and plural forms.
  EXPECT_EQ(weekdayActiveText(0), "nenhum dia com estudo neste período");
}

// The arguments run time done, time wanted, blocks done, blocks planned. Every week built here is
// marked as the current one.
DashWeek week(std::int64_t invested, std::int64_t target, std::int64_t done, std::int64_t planned) {
  DashWeek w;
  w.invested_seconds = invested;
  w.target_seconds = target;
  w.blocks_done = done;
  w.blocks_planned = planned;
  w.is_current = true;
  return w;
}

TEST(HeroPulseRules, CentreRingsAndFacts) {
  constexpr double kTau = 2 * M_PI;
  struct Case {
    const char* name;
    DashWeek week;
    std::string centre, caption, half, timeFact, queueFact;
    double outerSweep, overflow, innerSweep;
  };
  // Without a target the centre shows the time itself and the outer ring stays empty. 10800 of
  // 7200 s is 1.5: one full turn and half a turn of overflow. At 2.5 the overflow stops at one
  // turn, while the figure still says 250%. With no blocks planned the inner ring is 0 instead of
  // 0 / 0.
  const std::vector<Case> cases = {
      {"no target", week(5400, 0, 2, 4), "1h30", "nesta semana", "45min", "1h30", "2 de 4 blocos",
       0, 0, kTau / 2},
      {"150 %", week(10800, 7200, 6, 6), "150%", "da meta", "75%", "3h de 2h", "6 de 6 blocos",
       kTau, kTau / 2, kTau},
      {"250 %", week(18000, 7200, 1, 4), "250%", "da meta", "125%", "5h de 2h", "1 de 4 blocos",
       kTau, kTau, kTau / 4},
      {"nothing planned", week(1800, 3600, 0, 0), "50%", "da meta", "25%", "30min de 1h",
       "sem blocos planejados", kTau / 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(heroCentre(c.week, 1).figure, c.centre);
    EXPECT_EQ(heroCentre(c.week, 1).caption, c.caption);
    // The second argument scales the figure before it is written, so at 0.5 a centre of 150% reads
    // 75% and 1h30 reads 45min.
    EXPECT_EQ(heroCentre(c.week, 0.5).figure, c.half);
    const HeroPulseFigures f = heroPulseFigures(c.week);
    // The ratios go straight from heroPulseFigures into pulseArcs, so this loop checks that the
    // two fit together as well as the sweeps themselves.
    const auto arcs = pulseArcs(190, f.targetRatio, f.queueRatio, f.hasTarget);
    EXPECT_NEAR(arcs[0].sweep, c.outerSweep, 1e-9);
    EXPECT_NEAR(arcs[0].overflowSweep, c.overflow, 1e-9);
    EXPECT_NEAR(arcs[1].sweep, c.innerSweep, 1e-9);
    // Just the outer ring may run past a full turn; the inner one counts blocks and has no
    // overflow in these rows.
    EXPECT_DOUBLE_EQ(arcs[1].overflowSweep, 0);
    const auto facts = heroFacts(c.week, DashStreak{});
    // An ASSERT, because the facts are read by position: time, then blocks, then the streak.
    ASSERT_EQ(facts.size(), 3u);
    EXPECT_EQ(facts[0].value, c.timeFact);
    EXPECT_EQ(facts[1].value, c.queueFact);
  }
  // The rings' radii and strokes.
  const auto arcs = pulseArcs(190, 0.5, 0.5, true);
  // For a side of 190 the outer radius is 8 less than half the side. The inner ring lies 15
  // further in and has a thinner stroke, which keeps the two apart.
  EXPECT_DOUBLE_EQ(arcs[0].radius, 87);
  EXPECT_DOUBLE_EQ(arcs[0].stroke, 11);
  EXPECT_DOUBLE_EQ(arcs[1].radius, 72);
  EXPECT_DOUBLE_EQ(arcs[1].stroke, 7);
  // With the flag set the base is 190: 1.2 gives 228, and 0.8 would give 152 but is raised to 160.
  // Without it the base is 184: 0.95 gives 174.8, and 1.2 would give 220.8 but is cut to 215.
  EXPECT_DOUBLE_EQ(heroRingSize(1.2, true), 228);
  EXPECT_DOUBLE_EQ(heroRingSize(0.8, true), 160);
  EXPECT_DOUBLE_EQ(heroRingSize(1.2, false), 215);
  EXPECT_NEAR(heroRingSize(0.95, false), 174.8, 1e-9);
}

TEST(HeroPulseRules, StreakFact) {
  struct Case {
    std::int64_t current, longest;
    std::string text;
    Color accent;
  };
  // The record is added when it is longer than the current streak, so 3 against 7 shows it and 7
  // against 7 does not. A current streak of 0 drops even a record of 12 and turns grey.
  for (const Case& c :
       {Case{1, 1, "1 dia", Color(0xFFECC855)}, Case{3, 7, "3 dias · recorde 7", Color(0xFFECC855)},
        Case{7, 7, "7 dias", Color(0xFFECC855)},
        Case{0, 12, "sem sequência ativa", Color(0xFF808080)}}) {
    DashStreak s;
    s.current = c.current;
    s.longest = c.longest;
    // The week is all zeros because just the third fact is read, and that one depends on the
    // streak.
    const auto facts = heroFacts(week(0, 0, 0, 0), s);
    EXPECT_EQ(facts[2].value, c.text);
    EXPECT_EQ(facts[2].accent, c.accent) << c.text;
    EXPECT_EQ(facts[2].label, "Dias seguidos no ciclo");
  }
}

// neglectedStatus takes no clock, so the date has to be set relative to the real present. Callers
// pass fractions such as 13.5, which leave hours of margin before the whole number of days could
// change while the test runs.
DashTopic topic(std::int64_t seconds, bool never = false,
                std::optional<double> daysAgo = std::nullopt) {
  DashTopic t;
  t.name = "Cinemática";
  t.invested_seconds = seconds;
  t.never_studied = never;
  if (daysAgo)
    t.last_studied_at = DateTime::now().addUs(-static_cast<std::int64_t>(*daysAgo * 86400.0 * 1e6));
  return t;
}

TEST(TopicListRules, BarsAreRelativeToTheFirstTopic) {
  const std::vector<DashTopic> ranked{topic(7200), topic(3600), topic(0)};
  // The scale is the first topic's time, not the maximum of the list, so the caller must pass
  // topics already ranked. 3600 / 7200 gives the half bar.
  const auto scale = topTopicsScale(ranked);
  EXPECT_EQ(scale, 7200);
  EXPECT_DOUBLE_EQ(topTopicFraction(ranked[1], scale), 0.5);
  EXPECT_DOUBLE_EQ(topTopicFraction(ranked[2], scale), 0);
  // A first topic without time: the scale is 1, so any topic with time has a full bar.
  const std::vector<DashTopic> flat{topic(0), topic(40)};
  EXPECT_EQ(topTopicsScale(flat), 1);
  EXPECT_DOUBLE_EQ(topTopicFraction(flat[0], 1), 0);
  // 40 s over a scale of 1 would be 40, so the fraction is held at 1.
  EXPECT_DOUBLE_EQ(topTopicFraction(flat[1], 1), 1);
  // An empty list also gives 1, which keeps the scale usable as a divisor.
  EXPECT_EQ(topTopicsScale({}), 1);
  // Ranks up to 3 share the highlight and grey begins at 4.
  EXPECT_EQ(topRankColour(3), Color(0xFFECC855));
  EXPECT_EQ(topRankColour(4), Color(0xFF808080));
}

TEST(TopicListRules, NeglectedStatusAndColour) {
  const Color grey{0xFF808080}, orange{0xFFFFA726};
  struct Case {
    const char* name;
    DashTopic topic;
    std::string text;
    Color colour;
  };
  // Text and colour follow separate rules. A topic never studied keeps its own text whatever its
  // date, but a date 20.2 days old still turns it orange. Days are whole periods of 24 hours: 23
  // hours is "hoje", 13.5 days reads 13 and stays grey, and orange starts at 14.
  const std::vector<Case> cases = {
      {"never studied, no date", topic(0, true), "ainda não começou", grey},
      {"never studied, an old date", topic(0, true, 20.2), "ainda não começou", orange},
      {"no date", topic(600), "—", grey},
      {"studied 23 hours ago", topic(600, false, 23.0 / 24), "hoje", grey},
      {"13 days", topic(600, false, 13.5), "há 13d", grey},
      {"14 days", topic(600, false, 14.2), "há 14d", orange},
      {"40 days", topic(600, false, 40.1), "há 40d", orange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NeglectedStatus s = neglectedStatus(c.topic);
    EXPECT_EQ(s.text, c.text);
    EXPECT_EQ(s.colour, c.colour);
  }
}

// Each helper day falls in December 2026, so `d` alone tells the records apart, and equal values
// of `d` stand for a repeated day.
DashDay day(int d, std::int64_t seconds) {
  DashDay x;
  x.day = DateTime::local(2026, 12, d);
  x.invested_seconds = seconds;
  return x;
}

TEST(ConsistencyHeatmapRules, TheLaterRecordOfADayWinsAndSetsTheTop) {
  struct Case {
    const char* name;
    std::vector<DashDay> days;
    std::int64_t top;
  };
  // Among ten days the 90th percentile is the ninth value, 5400, so one exceptional day of 6000
  // does not set the scale. A best day of 300 s is raised to 600. In the repeated case 1500
  // replaces 20000, which leaves 3000 as the top.
  const std::vector<Case> cases = {
      {"no time at all: one hour", {day(1, 0), day(2, 0)}, 3600},
      {"a short best day still gives ten minutes", {day(1, 120), day(2, 300)}, 600},
      {"the 90th-percentile day of ten",
       {day(1, 600), day(2, 1200), day(3, 1800), day(4, 2400), day(5, 3000), day(6, 3600),
        day(7, 4200), day(8, 4800), day(9, 5400), day(10, 6000)},
       5400},
      // The first record of 1 December would be the top; the later one replaces it.
      {"a day repeated", {day(1, 20000), day(2, 3000), day(1, 1500)}, 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(heatmapScaleTop(consistencyDays(c.days).values), c.top);
  }
  const ConsistencyDays d = consistencyDays({day(1, 20000), day(2, 0), day(1, 1500)});
  // Three records over two dates leave two entries, because the map is keyed by date.
  ASSERT_EQ(d.records.size(), 2u);
  EXPECT_EQ(d.records.at(DashDate{2026, 12, 1}).invested_seconds, 1500);
  // A record of 0 s keeps its day tappable but draws an empty cell.
  EXPECT_TRUE(d.records.count(DashDate{2026, 12, 2}));
  // `records` and `values` differ on purpose: a day of 0 s is in the first and not in the second,
  // so the scale is worked out without the empty days.
  EXPECT_FALSE(d.values.count(DashDate{2026, 12, 2}));
}

// Week i gets i + 1 times the given seconds, so a bar's hours reveal which week it came from. The
// default current of -1 matches no index and leaves every week unmarked.
std::vector<DashWeek> weeks(int n, std::int64_t seconds, int current = -1) {
  std::vector<DashWeek> out;
  for (int i = 0; i < n; ++i) {
    DashWeek w;
    // Casting i first makes the whole product 64-bit; a single week is already 604,800,000,000
    // microseconds, far beyond 32 bits.
    w.week_start =
        DateTime::local(2026, 1, 4).addUs(static_cast<std::int64_t>(i) * 7 * 86400 * 1'000'000);
    w.invested_seconds = seconds * (i + 1);
    w.is_current = i == current;
    out.push_back(w);
  }
  return out;
}

TEST(CycleStoryRules, WeekBarsLabelsAndScale) {
  struct Case {
    int weeks;
    std::vector<size_t> labelled;
  };
  // Every third bar has a label, and so does the last. With 14 bars that adds 13 next to 12; with
  // 13 bars the last one, 12, is already in the series and is not listed twice.
  for (const Case& c : {Case{20, {0, 3, 6, 9, 12, 13}}, Case{13, {0, 3, 6, 9, 12}}, Case{4, {0, 3}},
                        Case{1, {0}}}) {
    SCOPED_TRACE(c.weeks);
    const auto bars = storyWeekBars(weeks(c.weeks, 3600, c.weeks - 1));
    // At most 14 weeks are kept, and they are the latest: the current week is the last one passed
    // in and must still be the last bar.
    ASSERT_EQ(bars.size(), std::min<size_t>(c.weeks, 14));
    std::vector<size_t> labelled;
    for (size_t i = 0; i < bars.size(); ++i)
      if (bars[i].label) labelled.push_back(i);
    EXPECT_EQ(labelled, c.labelled);
    EXPECT_TRUE(bars.back().current);
  }
  // Twenty weeks: the first bar shown is the seventh week (4 January + 6 weeks = 15 February).
  const auto last14 = storyWeekBars(weeks(20, 3600));
  EXPECT_EQ(*last14.front().label, "15/02");
  // The seventh week holds 7 * 3600 s, so 7 hours confirms that the first six weeks were dropped,
  // not the last six.
  EXPECT_DOUBLE_EQ(last14.front().hours, 7);
  // No time at all: the axis runs to 0.59 h with grid lines every 0.25 h.
  const StoryScale flat = storyWeeksScale(storyWeekBars(weeks(6, 0)));
  // The axis leaves 18 % above the highest bar. With no time the highest is taken as 0.5 h: 0.5 *
  // 1.18 = 0.59. Three weeks reach 3 h, so the axis ends at 3.54, and in both cases the grid step
  // is half of that highest value.
  EXPECT_NEAR(flat.maxY, 0.59, 1e-12);
  EXPECT_DOUBLE_EQ(flat.gridStep, 0.25);
  const StoryScale full = storyWeeksScale(storyWeekBars(weeks(3, 3600)));
  EXPECT_NEAR(full.maxY, 1.18 * 3, 1e-12);
  EXPECT_DOUBLE_EQ(full.gridStep, 1.5);
  EXPECT_TRUE(storyWeekBars({}).empty());
}

TEST(CycleStoryRules, WeekLabelsNeverMeet) {
  // The card's chart: 400 less 24 a side less the box's 14 a side; a date at 9 px is ~26 wide.
  const double plot = 400 - 48 - 28;
  // A fixed width stands in for measuring text, so the result does not depend on any font.
  auto dateWidth = [](const std::string&) { return 26.0; };
  struct Case {
    int weeks;
    double width;
    std::vector<size_t> shown;
  };
  // With 11 weeks a slot is 324 / 11 = 29.5 wide, so the dates of bars 9 and 10 would be about 3.5
  // apart, too close, and the last week has priority. With 14 bars the last date would end at
  // 325.4, past the edge at 324, so it has to move left and comes to lie over 12.
  for (const Case& c : {
           Case{4, plot, {0, 3}},
           Case{11, plot, {0, 3, 6, 10}},  // 9 and 10 share 29 px: 9 gives way
           Case{12, plot, {0, 3, 6, 9, 11}}, Case{13, plot, {0, 3, 6, 9, 12}},
           Case{26, plot, {0, 3, 6, 9, 13}},  // the last 14: 12 and 13 would overlap
           Case{52, plot, {0, 3, 6, 9, 13}}, Case{52, 1000, {0, 3, 6, 9, 12, 13}},  // room for both
           Case{1, 20, {0}},  // wider than its chart: still shown, at 0
       }) {
    SCOPED_TRACE(testing::Message() << c.weeks << " weeks in " << c.width);
    const auto bars = storyWeekBars(weeks(c.weeks, 3600, c.weeks - 1));
    const auto places = storyWeekLabelPlaces(bars, c.width, dateWidth);
    std::vector<size_t> shown;
    // Places are collected in the order returned, so the comparison below also checks that they
    // run from left to right.
    for (const auto& p : places) shown.push_back(p.bar);
    EXPECT_EQ(shown, c.shown);
  }
  // Every count up to 20: inside the chart, apart, under their own slot, the last week shown.
  for (int n = 1; n <= 20; ++n) {
    SCOPED_TRACE(n);
    const auto bars = storyWeekBars(weeks(n, 3600));
    const auto places = storyWeekLabelPlaces(bars, plot, dateWidth);
    // An ASSERT, because calling back() on an empty vector is undefined.
    ASSERT_FALSE(places.empty());
    EXPECT_EQ(places.back().bar, bars.size() - 1);
    const double slot = plot / static_cast<double>(bars.size());
    for (size_t i = 0; i < places.size(); ++i) {
      EXPECT_GE(places[i].x, 0);
      EXPECT_LE(places[i].x + places[i].width, plot + 1e-9);
      EXPECT_TRUE(bars[places[i].bar].label);
      const double centre = slot * (static_cast<double>(places[i].bar) + 0.5);
      // 13 is half the width of a date. Within it the centre of the bar's slot still lies under
      // its own label, even when the label was pushed in from an edge.
      EXPECT_LE(std::abs(places[i].x + places[i].width / 2 - centre), 13.0);
      // The gap is measured from the right edge of the previous label to the left edge of this
      // one, so it also rules out any overlap.
      if (i > 0) EXPECT_GE(places[i].x - (places[i - 1].x + places[i - 1].width), kStoryLabelGap);
    }
  }
  EXPECT_TRUE(storyWeekLabelPlaces({}, plot, dateWidth).empty());
}

TEST(CycleStoryRules, SubjectsTitleAndCaption) {
  auto subject = [](std::string name, std::int64_t seconds) {
    DashSubject s;
    s.name = std::move(name);
    s.invested_seconds = seconds;
    return s;
  };
  // The subjects arrive sorted by time and the first three are kept. 18000 / 36000 gives the half
  // bar, and 3900 s are 65 minutes, written 1h05 with two digits for the minutes.
  const auto rows = storySubjectRows({subject("Matemática", 36000), subject("Física", 18000),
                                      subject("Química", 3900), subject("Biologia", 3000),
                                      subject("Redação", 1200)});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].duration, "10h");
  EXPECT_DOUBLE_EQ(rows[0].fraction, 1);
  EXPECT_DOUBLE_EQ(rows[1].fraction, 0.5);
  EXPECT_EQ(rows[2].name, "Química");
  EXPECT_EQ(rows[2].duration, "1h05");
  const auto one = storySubjectRows({subject("Física", 1200)});
  ASSERT_EQ(one.size(), 1u);
  EXPECT_DOUBLE_EQ(one[0].fraction, 1);
  // A lone subject without time would divide 0 by 0; its bar must be empty and not NaN.
  EXPECT_DOUBLE_EQ(storySubjectRows({subject("Física", 0)})[0].fraction, 0);

  // A missing name and an empty one lead to the same default title, so the card never has a blank
  // heading.
  EXPECT_EQ(storyTitle(std::nullopt), "Meu Ciclo de Estudos");
  EXPECT_EQ(storyTitle(std::string()), "Meu Ciclo de Estudos");
  EXPECT_EQ(storyTitle(std::string("Ana Beatriz")), "Ana Beatriz");
  EXPECT_EQ(storyHeroCaption(std::nullopt), "de estudo no ciclo");
  EXPECT_EQ(storyHeroCaption(0.85), "estudados · 85% da meta");
  // 1.125 is 112.5 %, which is rounded up to 113, and a share above the target is shown as it is,
  // not cut at 100.
  EXPECT_EQ(storyHeroCaption(1.125), "estudados · 113% da meta");
}

}  // namespace
}  // namespace pexaro
