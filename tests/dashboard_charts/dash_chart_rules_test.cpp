// What the cycle dashboard's charts show, from hand-built records: the adherence chart's series,
// gaps, markers, colours, tooltip and taps; the group rings' band rule and values; the intent
// shares; the deadline pace and its verdict; the subject bars.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/screens/study_cycle/dashboard/charts/dash_chart_rules.h"

namespace pexaro::dashcharts {
namespace {

// Checks the chart rules as plain functions: records go in, and the returned models, numbers and
// Portuguese texts are compared with values worked out by hand. The week helpers feed the
// adherence tests, while the ring, intent, pace and subject tests build their records locally. Two
// adherence tests go a step further and pass the model to a CartesianChart, because broken lines
// and tap targets exist only once a layout has been computed. No widget is created, so pixel sizes
// are plain arguments. The tests share no mutable state and can run in any order.
DashWeek week(int day, std::int64_t invested, std::int64_t manual, std::int64_t target,
              bool current = false) {
  DashWeek w;
  w.week_start = DateTime::local(2026, 3, day);
  w.invested_seconds = invested;
  w.manual_seconds = manual;
  w.target_seconds = target;
  w.is_current = current;
  return w;
}

// Builds n weeks in a row from Monday 5 January 2026. Invested time starts at 30000 s and grows by
// 600 s a week, the default target is 10 h, and the last week is the current one.
std::vector<DashWeek> weeks(std::size_t n, std::int64_t manual = 0, std::int64_t target = 36000) {
  std::vector<DashWeek> out;
  for (std::size_t i = 0; i < n; ++i) {
    auto w = week(1, 30000 + static_cast<std::int64_t>(i) * 600, manual, target, i + 1 == n);
    // Replaces the day passed to week(), which can only name days of March. The index is widened
    // to 64 bits first, since one week is already 604,800,000,000 µs.
    w.week_start =
        DateTime::local(2026, 1, 5).addUs(static_cast<std::int64_t>(i) * 7 * 86400 * 1000000LL);
    out.push_back(w);
  }
  return out;
}

// The pointer refers into the model's own series, so it is valid only while that model lives. A
// missing series gives nullptr, which callers must rule out before reading through it.
const charts::CartesianSeries* seriesNamed(const charts::CartesianModel& m, const std::string& n) {
  for (const auto& s : m.series)
    if (s.name == n) return &s;
  return nullptr;
}

std::vector<std::string> tooltipLines(const DashWeek& w) {
  std::vector<std::string> out;
  for (const auto& line : adherenceTooltip(w).lines) out.push_back(line.text);
  return out;
}

TEST(AdherenceRulesTest, ColumnsTakeAbout46PixelsOfTheirSlotWithinTheClamp) {
  struct Case {
    double width;
    std::size_t weeks;
    double fraction;
  };
  // The fraction is 46 px over the slot (width / weeks), held between 0.12 and 0.62. 1200 / 12
  // gives a 100 px slot and 0.46; 2400 / 4 gives 600 px, where 0.077 rises to 0.12; 920 / 20 gives
  // 46 px, where 1.0 drops to 0.62. A zero or negative width, as before a size is known, takes the
  // upper bound.
  for (const Case c : {Case{360, 52, 0.62}, Case{2400, 4, 0.12}, Case{1200, 12, 0.46},
                       Case{920, 20, 0.62}, Case{0, 12, 0.62}, Case{-1, 52, 0.62}}) {
    SCOPED_TRACE(std::to_string(c.width) + " / " + std::to_string(c.weeks));
    EXPECT_NEAR(adherenceColumnFraction(c.width, c.weeks), c.fraction, 1e-9);
  }
  EXPECT_NEAR(adherenceModel(weeks(52), 360, false).columnFraction, 0.62, 1e-9);
  // The height is 230 times the scale, kept within 200 and 300: 0.8 would give 184 and 1.4 would
  // give 322.
  EXPECT_DOUBLE_EQ(adherenceChartHeight(1.0), 230);
  EXPECT_DOUBLE_EQ(adherenceChartHeight(0.8), 200);
  EXPECT_DOUBLE_EQ(adherenceChartHeight(1.2), 276);
  EXPECT_DOUBLE_EQ(adherenceChartHeight(1.4), 300);
}

TEST(AdherenceRulesTest, SeriesExistOnlyForWhatTheWeeksHold) {
  // Targets and hand-logged time: all three, in order, the line last.
  auto full = adherenceModel(weeks(12, 1800), 800, true);
  // Fatal on purpose: the lines below index the series, and a shorter list would be read out of
  // bounds.
  ASSERT_EQ(full.series.size(), 3u);
  EXPECT_EQ(full.series[0].name, "Cronômetro");
  EXPECT_EQ(full.series[1].name, "Registrado à mão");
  EXPECT_EQ(full.series[2].name, "Meta");
  EXPECT_EQ(full.series[2].kind, charts::SeriesKind::stepLine);
  EXPECT_TRUE(full.series[0].tappable);
  EXPECT_FALSE(full.series[1].tappable);
  EXPECT_TRUE(full.zoomable);
  ASSERT_TRUE(full.series[2].dash);
  EXPECT_EQ(full.series[2].dash->on, 5);
  EXPECT_EQ(full.series[2].dash->off, 4);
  // No hand-logged time: no such series (and no such legend item); no target: no line.
  const auto plain = adherenceModel(weeks(12, 0, 0), 800, false);
  ASSERT_EQ(plain.series.size(), 1u);
  EXPECT_EQ(plain.series[0].name, "Cronômetro");
  EXPECT_FALSE(plain.zoomable);
  for (const auto& w : weeks(12, 0, 0))
    for (const auto& line : tooltipLines(w)) {
      // rfind with position 0 can match only at the start of the line, so npos means the line does
      // not begin with that label.
      EXPECT_EQ(line.rfind("Meta", 0), std::string::npos) << line;
      EXPECT_EQ(line.rfind("À mão", 0), std::string::npos) << line;
    }
}

TEST(AdherenceRulesTest, AWeekWithoutTargetIsAGapAndMarkersStopAfterSixteenWeeks) {
  auto list = weeks(6);
  list[3].target_seconds = 0;
  const auto m = adherenceModel(list, 800, false);
  const auto* goal = seriesNamed(m, "Meta");
  ASSERT_NE(goal, nullptr);
  ASSERT_EQ(goal->values.size(), 6u);
  // The value has to be absent rather than 0, as a zero would draw the target line down to the
  // axis instead of breaking it.
  EXPECT_FALSE(goal->values[3].has_value());
  // Targets are plotted in hours: 36000 s is 10.0.
  EXPECT_DOUBLE_EQ(*goal->values[2], 10.0);
  charts::CartesianChart chart;
  chart.setModel(m);
  const auto l = chart.layout(800, 260);
  ASSERT_EQ(l.lines.size(), 1u);
  // The two runs are weeks 0 to 2 and weeks 4 to 5, on either side of the gap at index 3.
  EXPECT_EQ(l.lines[0].second.size(), 2u) << "the step line breaks at the fourth week";
  // The model is a temporary that lasts until the end of this expression, so the flag must be read
  // here and the pointer not kept.
  EXPECT_TRUE(seriesNamed(adherenceModel(weeks(16), 800, false), "Meta")->markers);
  EXPECT_FALSE(seriesNamed(adherenceModel(weeks(17), 800, false), "Meta")->markers);
}

TEST(AdherenceRulesTest, TimerHoursExcludeHandLoggedTimeAndTheCurrentWeekIsFainter) {
  std::vector<DashWeek> list = {week(2, 7200, 1800, 3600), week(9, 1200, 3000, 3600),
                                week(16, 5400, 0, 3600, true)};
  const auto m = adherenceModel(list, 800, false);
  ASSERT_EQ(m.categories, (std::vector<std::string>{"02/03", "09/03", "16/03"}));
  const auto& timer = m.series[kAdherenceTimer];
  // Timer time is invested minus hand-logged, floored at zero: 7200 - 1800 = 5400 s, or 1.5 h. In
  // the second week 1200 - 3000 is negative and becomes 0, while the hand-logged part still plots
  // its full 3000 s.
  EXPECT_DOUBLE_EQ(*timer.values[0], 1.5);
  EXPECT_DOUBLE_EQ(*timer.values[1], 0.0) << "more by hand than invested plots no timer time";
  EXPECT_DOUBLE_EQ(*seriesNamed(m, "Registrado à mão")->values[1], 3000.0 / 3600);
  // A point colour is set just for the current week; an empty one leaves the column in the series
  // colour, which itself stays opaque.
  EXPECT_FALSE(timer.pointColours[0]);
  EXPECT_FALSE(timer.pointColours[1]);
  ASSERT_TRUE(timer.pointColours[2]);
  EXPECT_EQ(timer.pointColours[2]->alpha(), 140);  // 55 %
  EXPECT_EQ(timer.colour.alpha(), 255);
  // Axis labels switch unit by size: a bare 0, minutes below one hour (0.75 h is 45m), then hours
  // with a decimal comma that is dropped for whole values.
  EXPECT_EQ(m.valueLabel(0), "0");
  EXPECT_EQ(m.valueLabel(0.75), "45m");
  EXPECT_EQ(m.valueLabel(2.5), "2,5h");
  EXPECT_EQ(m.valueLabel(12), "12h");
  // The tooltip of each week.
  EXPECT_EQ(adherenceTooltip(list[0]).title, "Semana de 02/03");
  EXPECT_EQ(tooltipLines(list[0]),
            (std::vector<std::string>{"Cronômetro 1h30", "À mão 30min", "Meta 1h"}));
  EXPECT_EQ(tooltipLines(list[1]).front(), "Cronômetro 0min");
  EXPECT_EQ(tooltipLines(list[2]), (std::vector<std::string>{"Cronômetro 1h30", "Meta 1h"}));
  EXPECT_EQ(m.tooltip(1).title, "Semana de 09/03");
  // Index 3 is one past the last of the three weeks and yields an empty tooltip rather than a read
  // beyond the list.
  EXPECT_TRUE(m.tooltip(3).empty());
  // A UTC midnight keeps its own day, whatever the device's zone.
  DashWeek utc = list[0];
  // Converting to local time first would show 08/03 in any zone behind UTC.
  utc.week_start = DateTime::utc(2026, 3, 9);
  EXPECT_EQ(adherenceTooltip(utc).title, "Semana de 09/03");
}

TEST(AdherenceRulesTest, OnlyATapOnATimerColumnPicksItsWeek) {
  // An hour by hand in each week gives every column both segments, so the same category can be
  // tapped in either.
  auto list = weeks(4, 3600);
  charts::CartesianChart chart;
  chart.setModel(adherenceModel(list, 600, false));
  const auto l = chart.layout(600, 260);
  std::optional<charts::ColumnBox> timer, hand;
  for (const auto& c : l.columns) {
    if (c.category != 1) continue;
    (c.series == kAdherenceTimer ? timer : hand) = c;
  }
  ASSERT_TRUE(timer && hand);
  auto r = chart.tap(l, {timer->box.x + timer->box.w / 2, timer->box.y + timer->box.h / 2});
  ASSERT_TRUE(r.column);
  EXPECT_EQ(r.column->series, kAdherenceTimer);
  EXPECT_EQ(r.column->category, 1u);
  r = chart.tap(l, {hand->box.x + hand->box.w / 2, hand->box.y + hand->box.h / 2});
  EXPECT_FALSE(r.column) << "the hand-logged segment opens nothing";
  EXPECT_EQ(chart.tracked(), 1u) << "but the tooltip follows the tap";
}

TEST(AdherenceRulesTest, TheTrackedWeekIsThePointOrTheFirstGroupedOne) {
  struct Case {
    std::optional<std::size_t> point;
    std::vector<std::size_t> grouped;
    std::optional<std::size_t> week;
  };
  // The third argument of adherenceWeekOf is the number of weeks, so 12 is out of range and gives
  // nothing. A point wins over the group, as in {11, {3}}, and a group counts by its first entry,
  // not its lowest: {5, 1} gives 5.
  for (const Case& c :
       {Case{2, {}, 2}, Case{std::nullopt, {5, 1}, 5}, Case{std::nullopt, {}, std::nullopt},
        Case{12, {}, std::nullopt}, Case{std::nullopt, {12}, std::nullopt}, Case{11, {3}, 11}}) {
    EXPECT_EQ(adherenceWeekOf(c.point, c.grouped, 12), c.week);
  }
}

TEST(GroupRingRulesTest, TheBandGrowsWithTheGroupsBetweenItsBounds) {
  struct Case {
    std::size_t groups;
    double band;
    int inner;
  };
  // The band is 13 per group, held between 24 and 58, and the inner radius is what remains of 96.
  // Three groups give 39 and 57; five would give 65, so they stop at 58 and 38.
  for (const Case c : {Case{0, 24, 72}, Case{1, 24, 72}, Case{2, 26, 70}, Case{3, 39, 57},
                       Case{4, 52, 44}, Case{5, 58, 38}, Case{6, 58, 38}}) {
    SCOPED_TRACE(c.groups);
    EXPECT_DOUBLE_EQ(ringBand(c.groups), c.band);
    EXPECT_EQ(ringInnerPercent(c.groups), c.inner);
  }
  std::vector<DashGroup> three(3);
  const auto m = radialModel(three);
  // The model takes the same figures as fractions: 57 % for three groups, with the outer edge at
  // 96 %.
  EXPECT_DOUBLE_EQ(m.innerRadius, 0.57);
  EXPECT_DOUBLE_EQ(m.outerRadius, 0.96);
  EXPECT_DOUBLE_EQ(m.gap, 0.18);
  EXPECT_EQ(m.rings.size(), 3u);
  // 190 times the scale, kept within 170 and 240: 0.8 would give 152 and 1.3 would give 247.
  EXPECT_DOUBLE_EQ(radialBoxHeight(1.0), 190);
  EXPECT_DOUBLE_EQ(radialBoxHeight(0.8), 170);
  EXPECT_DOUBLE_EQ(radialBoxHeight(1.3), 240);
}

TEST(GroupRingRulesTest, ShownGroupsTheirRingValuesAndPills) {
  auto group = [](std::string label, std::int64_t invested, std::int64_t target) {
    DashGroup g;
    // The id must be built before the label is moved from on the next line.
    g.group_id = "g-" + label;
    g.label = std::move(label);
    g.invested_seconds = invested;
    g.target_seconds = target;
    return g;
  };
  std::vector<DashGroup> seven;
  // The empty group comes first, ahead of seven filled ones. Were the list cut to six before empty
  // groups are dropped, only G0 to G4 would remain.
  seven.push_back(group("vazio", 0, 0));
  for (int i = 0; i < 7; ++i) seven.push_back(group("G" + std::to_string(i), 3600, 7200));
  const auto shown = radialGroups(seven);
  ASSERT_EQ(shown.size(), 6u) << "at most six, the empty one left out";
  EXPECT_EQ(shown.front().label, "G0");
  EXPECT_EQ(shown.back().label, "G5");
  EXPECT_TRUE(radialRingsShown(shown));
  // Time but no targets: rows only, without pills.
  const std::vector<DashGroup> untargeted = {group("ENEM", 3600, 0), group("OBMEP", 60, 0)};
  EXPECT_FALSE(radialRingsShown(radialGroups(untargeted)));
  EXPECT_FALSE(groupPill(untargeted[0]));
  // Over the target: a full ring, the pill unclamped.
  const auto over = group("ENEM", 14 * 3600, 10 * 3600);
  // 14 h of 10 h is 140 %: the ring stops at 100 while the pill keeps the real figure. A group
  // without a target gets 0, with no division by it.
  EXPECT_DOUBLE_EQ(ringValue(over), 100);
  EXPECT_EQ(groupPill(over), "140%");
  EXPECT_DOUBLE_EQ(ringValue(group("OBMEP", 1800, 7200)), 25);
  EXPECT_DOUBLE_EQ(ringValue(untargeted[0]), 0);
}

TEST(IntentRulesTest, SharesKeepASliverForTinyIntentsAndUnknownOnesReadAsTheory) {
  auto intent = [](std::string name, std::int64_t s) {
    DashIntent i;
    i.intent = std::move(name);
    i.seconds = s;
    return i;
  };
  EXPECT_TRUE(intentSegments({intent("teoria", 0), intent("questoes", 0)}).empty());
  // Names must match exactly: "Revisar" is not "revisao" and falls back to theory. The intent with
  // 0 s gets no segment.
  const auto segs = intentSegments({intent("questoes", 36000), intent("revisao", 1),
                                    intent("simulado", 0), intent("Revisar", 3600)});
  ASSERT_EQ(segs.size(), 3u);
  EXPECT_EQ(segs[0].intent, BlockIntent::questoes);
  // Flex is the share in thousandths: 36000 of 39601 s is 909. One second would come to 0.025, so
  // it is raised to 1.
  EXPECT_EQ(segs[0].flex, 909);
  EXPECT_EQ(segs[1].flex, 1) << "1 s among hours keeps a visible segment";
  EXPECT_EQ(segs[2].intent, BlockIntent::teoria);
  EXPECT_EQ(intentLook(segs[2].intent).label, "Teoria");
  EXPECT_EQ(intentLook(segs[2].intent).colour, Color(0xFF29B6F6));
  EXPECT_EQ(intentLook(BlockIntent::correcao).label, "Correção");
  EXPECT_EQ(intentLook(BlockIntent::simulado).colour, kGreen);
}

TEST(PaceRulesTest, TheVerdictJudgesTheNewTopicsPerWeek) {
  struct Case {
    std::int64_t days, weeks, total, never;
    double ratio;
    Color colour;
    std::string text;     // the verdict's start
    std::string perWeek;  // the third count
  };
  // The checks run in order: date passed, no topics at all, none left to open, then the weekly
  // load. The load is never-opened topics over weeks left, counting at least one week, so 2 topics
  // in 0 weeks is 2,0. Up to 3 is green, 3,3 and 5 are orange, 7,5 is red. Coverage does not
  // decide: 0.5 appears with both orange and red. Day 0 is not yet past.
  const std::vector<Case> cases = {
      {-1, 3, 40, 30, 0.2, kGrey, "A data desse grupo já passou.", "10,0"},
      {20, 3, 0, 0, 0, kGrey, "Esse grupo ainda não tem conteúdos", "—"},
      {30, 4, 10, 0, 1, kGreen, "Você já passou por todos os conteúdos", "—"},
      {28, 4, 40, 20, 0.5, kOrange, "Para cobrir tudo você precisa estrear ~5 conteúdos", "5,0"},
      {28, 4, 60, 30, 0.5, kRed, "No prazo atual seriam ~8 conteúdos novos", "7,5"},
      {14, 2, 30, 6, 0.8, kGreen, "Faltam 6 conteúdos inéditos em 2 semanas.", "3,0"},
      {0, 0, 10, 2, 0.8, kGreen, "Faltam 2 conteúdos inéditos em 0 semanas.", "2,0"},
      {56, 8, 100, 60, 0.4, kRed, "No prazo atual seriam ~8", "7,5"},
      {21, 3, 50, 10, 0.8, kOrange, "Para cobrir tudo você precisa estrear ~3", "3,3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DashPace p;
    p.days_until = c.days;
    p.weeks_left = c.weeks;
    p.topics_total = c.total;
    p.topics_never = c.never;
    p.coverage_ratio = c.ratio;
    const auto v = paceVerdict(p);
    EXPECT_EQ(v.colour, c.colour);
    // Compares just the start of the text; the count in it is rounded, so 7.5 reads ~8 while the
    // third figure keeps 7,5.
    EXPECT_EQ(v.text.rfind(c.text, 0), 0u) << v.text;
    const auto stats = paceStats(p);
    ASSERT_EQ(stats.size(), 3u);
    EXPECT_EQ(stats[2].label, "Conteúdos novos/semana");
    EXPECT_EQ(stats[2].value, c.perWeek);
    EXPECT_EQ(stats[2].colour, c.colour);
  }
}

TEST(PaceRulesTest, CountsHeaderAndCoverageTexts) {
  DashPace p;
  p.label = "ENEM";
  p.target_date = DateTime::local(2026, 11, 8);
  p.days_until = 1;
  p.weeks_left = 1;
  p.topics_total = 10;
  p.topics_never = 0;
  p.coverage_ratio = 1.2;
  auto stats = paceStats(p);
  // Seen topics are the total minus those never opened, floored at zero: 10 - 0 here, and 12 - 14
  // gives 0 further down.
  EXPECT_EQ(stats[0].value, "10/10");
  EXPECT_EQ(stats[0].colour, kGreen);
  EXPECT_EQ(stats[1].value, "0");
  EXPECT_EQ(stats[1].colour, kGreen);
  EXPECT_EQ(paceDaysText(p), "1 dia");
  EXPECT_EQ(paceSubtitle(p), "ENEM · 8 de novembro");
  EXPECT_EQ(paceWeeksText(p), "1 semana restantes");
  // The text keeps the raw ratio, 120%, while the fill is clamped to between 0 and 1.
  EXPECT_EQ(paceCoverageText(p), "120% da trilha visitada");
  EXPECT_DOUBLE_EQ(paceFill(p), 1.0) << "the bar and ring stop full";
  p.days_until = 45;
  p.weeks_left = 6;
  p.topics_never = 14;  // more never opened than exist: "seen" stays at 0
  p.topics_total = 12;
  p.coverage_ratio = -0.1;
  // The earlier result does not follow changes to the record, so the counts have to be computed
  // again.
  stats = paceStats(p);
  EXPECT_EQ(stats[0].value, "0/12");
  EXPECT_EQ(stats[1].colour, kOrange);
  EXPECT_EQ(paceDaysText(p), "45 dias");
  EXPECT_EQ(paceWeeksText(p), "6 semanas restantes");
  EXPECT_DOUBLE_EQ(paceFill(p), 0.0);
  p.days_until = -3;
  EXPECT_EQ(paceDaysText(p), "A data já passou");
}

TEST(SubjectRulesTest, ColourMarkTickAndFillOfEachBar) {
  auto subject = [](std::string name, std::int64_t invested, std::int64_t target) {
    DashSubject s;
    s.name = std::move(name);
    s.invested_seconds = invested;
    s.target_seconds = target;
    return s;
  };
  const std::vector<DashSubject> all = {
      subject("Matemática", 36000, 36000), subject("Física", 12000, 20000),
      subject("Química", 4000, 10000),     subject("Redação", 5400, 0),
      subject("Biologia", 0, 0),           subject("História", 0, 7200),
  };
  const auto shown = rankedSubjects(all, 8);
  // The remaining subjects keep their input order, so index 3 is Redação and index 4 is História
  // in the cases below.
  ASSERT_EQ(shown.size(), 5u) << "Biologia has neither time nor target";
  EXPECT_EQ(rankedSubjects(all, 2).size(), 2u);
  EXPECT_EQ(subjectScaleMax(shown), 36000);
  // With no subjects the scale is 1, so it can still be used as a divisor.
  EXPECT_EQ(subjectScaleMax({}), 1);
  struct Case {
    std::size_t index;
    Color colour;
    bool reached;
    std::optional<double> tick;  // in a 200 px bar
    double fill;
  };
  // Green means the target is reached. Below it, Física at 60 % is purple and Química at 40 % is
  // orange; Redação has no target, so it is purple and has no tick. The tick sits at 200 × target
  // / 36000 - 1, so 7200 gives 39. At the full target that is 199, which is pulled back to 198.
  for (const Case c : {Case{0, kGreen, true, 198, 1.0},
                       Case{1, kPurple, false, 200.0 * 20000 / 36000 - 1, 12000.0 / 36000},
                       Case{2, kOrange, false, 200.0 * 10000 / 36000 - 1, 4000.0 / 36000},
                       Case{3, kPurple, false, std::nullopt, 0.15},
                       Case{4, kOrange, false, 200.0 * 7200 / 36000 - 1, 0}}) {
    SCOPED_TRACE(shown[c.index].name);
    EXPECT_EQ(subjectColour(shown[c.index]), c.colour);
    EXPECT_EQ(subjectReached(shown[c.index]), c.reached);
    const auto tick = subjectTickLeft(shown[c.index], 36000, 200);
    // Both must agree on whether a tick exists before either is dereferenced.
    ASSERT_EQ(tick.has_value(), c.tick.has_value());
    if (tick) EXPECT_NEAR(*tick, *c.tick, 1e-9);
    EXPECT_NEAR(subjectFill(shown[c.index], 36000), c.fill, 1e-9);
  }
  EXPECT_EQ(subjectTickLeft(subject("x", 0, 1), 1, 200), 198) << "kept inside the bar";
  // 200 / 1000000 - 1 falls below zero and is held at the left edge.
  EXPECT_EQ(subjectTickLeft(subject("x", 0, 1), 1000000, 200), 0);
}

TEST(SubjectRulesTest, LaterRowsStartTheirFillLaterUpToFortyPercent) {
  // Each row starts 0.05 after the one above, capped at 0.4: row 7 at 0.35, row 30 at 0.4 instead
  // of 1.5. Without the cap, rows from the twentieth on would not begin before the animation ends.
  EXPECT_DOUBLE_EQ(subjectFillStart(0), 0);
  EXPECT_DOUBLE_EQ(subjectFillStart(7), 0.35);
  EXPECT_DOUBLE_EQ(subjectFillStart(8), 0.4);
  EXPECT_DOUBLE_EQ(subjectFillStart(30), 0.4);
  EXPECT_EQ(subjectFillProgress(7, 0.35), 0);
  EXPECT_GT(subjectFillProgress(7, 0.4), 0);
  EXPECT_LT(subjectFillProgress(7, 0.6), subjectFillProgress(0, 0.6)) << "a later row lags";
  // A row at the capped start still ends completely filled.
  EXPECT_EQ(subjectFillProgress(12, 1.0), 1);
}

}  // namespace
}  // namespace pexaro::dashcharts
