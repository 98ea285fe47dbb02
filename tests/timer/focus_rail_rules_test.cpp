// The focus rails' texts and timeline geometry, the narrow strip and the goal editor's values.

#include <gtest/gtest.h>

#include <set>

#include "core/utils/study_day.h"
#include "features/screens/timer/widgets/focus_rail_rules.h"
#include "features/screens/timer/widgets/pomodoro_config_panel.h"
#include "features/screens/timer/widgets/timer_screen_rules.h"

namespace pexaro {
namespace {

using namespace timer_ui;

// Builds one rival for the race and podium cases; fields not passed here keep their defaults. The
// me flag changes the result in podiumRow: such a row is named "Você" instead of the handle, and
// the running seconds are added to its time.
FocusRival rival(int64_t pos, const std::string& user, int64_t seconds, bool me = false) {
  FocusRival r;
  r.position = pos;
  r.username = user;
  r.seconds = seconds;
  r.isMe = me;
  return r;
}

// A position of nullopt means the user is not ranked yet, which raceRail and stripRaceHalf treat
// as a case of its own. The me argument is the user's saved time; running seconds are passed
// separately to the function under test. Only the leader's line needs a rival behind, so that
// argument defaults to none.
FocusRace race(int64_t participants, std::optional<int64_t> pos, int64_t me,
               std::optional<FocusRival> ahead, std::optional<FocusRival> behind = {}) {
  FocusRace r;
  r.participants = participants;
  r.position = pos;
  r.seconds = me;
  r.ahead = ahead;
  r.behind = behind;
  return r;
}

// todayRail joins the saved day with the seconds of the running session, so the captions are
// checked with nothing at all, with both, and with only one of the two.
TEST(FocusRails, TodayCaptions) {
  FocusToday empty;
  auto t = todayRail(empty, 0);
  EXPECT_EQ(t.total, "0min");
  EXPECT_TRUE(t.totalDim);
  EXPECT_EQ(t.sessions, "0 sessões");
  EXPECT_EQ(t.xp, "+0 XP");
  EXPECT_FALSE(t.breaks);
  EXPECT_FALSE(t.live);
  EXPECT_FALSE(t.halfXpNotice);

  FocusToday two;
  two.sessions = 2;
  two.focusSeconds = 3000;
  two.xpCreditedSeconds = 3000;
  two.breakSeconds = 300;
  // The running session counts as the third one and its 90 s join the total: 3000 + 90 = 3090 s.
  // The 90 s hold one whole minute, so 50 XP becomes 51.
  t = todayRail(two, 90);
  EXPECT_EQ(t.sessions, "3 sessões");
  EXPECT_TRUE(t.live);
  EXPECT_FALSE(t.totalDim);
  EXPECT_EQ(t.total, formatStudyDuration(3090));
  EXPECT_EQ(t.xp, "+51 XP");  // 50 credited minutes, one more running
  // Two sessions of 5 min 30 s are paid 5 XP each: the ledger's 10, not the 11 of 660 s added up.
  FocusToday split;
  split.xpCreditedSeconds = 660;
  split.xpCredited = 10;
  EXPECT_EQ(todayRail(split, 0).xp, "+10 XP");
  // The running minute is added to the ledger's 10 XP. Working from the credited seconds instead
  // would give (660 + 60) / 60 = 12.
  EXPECT_EQ(todayRail(split, 60).xp, "+11 XP");
  // Here t still holds the rail built from two, not from split, so the expected break is its 300
  // s.
  EXPECT_EQ(t.breaks, formatStudyDuration(300));

  FocusToday one;
  one.sessions = 1;
  EXPECT_EQ(todayRail(one, 0).sessions, "1 sessão");
  // With nothing saved, a session running for 5 s already counts as one, and takes the singular.
  EXPECT_EQ(todayRail(FocusToday{}, 5).sessions, "1 sessão");

  // The half-XP notice from L + C = 3 h.
  FocusToday c;
  // The limit is 10'800 s and is inclusive: 10'000 + 799 stays one second below it, 10'000 + 800
  // reaches it.
  c.xpCreditedSeconds = 10'000;
  EXPECT_FALSE(todayRail(c, 799).halfXpNotice);
  EXPECT_TRUE(todayRail(c, 800).halfXpNotice);
  c.xpCreditedSeconds = 10'800;
  // Credited time alone can reach the limit; no session has to be running.
  EXPECT_TRUE(todayRail(c, 0).halfXpNotice);
}

TEST(FocusRails, TimelineGeometry) {
  // Instants on the study clock: the strip is the server's study day whatever the device's zone.
  const double w = 864;  // 100 s a pixel
  // 15:00 is 54'000 s into the day, so the now marker is expected at 54'000 / 100 = 540 px.
  const DateTime now = StudyDay::instant(2026, 3, 10, 15, 0, 0);
  // Any key but "estudo" gets the pause label and a blue. The break block below is expected in
  // kRailGrey instead, so a break's colour does not come from this lookup.
  auto resolve = [](const std::string& key) {
    ActivityItem a;
    a.key = key;
    a.label = key == "estudo" ? "Estudo" : "Pausa";
    a.color = Color(key == "estudo" ? 0xFF8B45A3 : 0xFF29B6F6);
    return a;
  };
  // Blocks come back in the order of the items, which the index checks below rely on. Items with
  // no activity set resolve as "estudo", as the first tooltip shows.
  std::vector<FocusTodayItem> items(5);
  items[0].startedAt = StudyDay::instant(2026, 3, 10, 14, 5);
  items[0].seconds = 1500;
  // The block is cut at midnight: of its 1200 s only the last 600 belong to this day, so it starts
  // at 0 and is 6 px wide.
  items[1].startedAt = StudyDay::instant(2026, 3, 9, 23, 50);  // from yesterday
  items[1].seconds = 1200;
  // Starts at 85'800 s, or 858 px. Its full 12 px would end at 870, so it is cut to stop at the
  // strip's right edge.
  items[2].startedAt = StudyDay::instant(2026, 3, 10, 23, 50);  // past midnight
  items[2].seconds = 1200;
  items[3].startedAt = StudyDay::instant(2026, 3, 10, 8, 0);
  items[3].seconds = 30;
  items[4].startedAt = StudyDay::instant(2026, 3, 10, 12, 0);
  items[4].seconds = 600;
  items[4].activity = "pausa";

  auto tl = dayTimeline(items, 0, w, now, resolve);
  // A hard assertion, because the lines below index the blocks and would read past the end of a
  // shorter list.
  ASSERT_EQ(tl.blocks.size(), 5u);
  // 14:05 is 50'700 s into the day, so x is 507; the 1500 s of focus make 15 px.
  EXPECT_DOUBLE_EQ(tl.blocks[0].x, (14 * 3600 + 300) / 100.0);
  EXPECT_DOUBLE_EQ(tl.blocks[0].width, 15);
  EXPECT_EQ(tl.blocks[0].height, 16);
  EXPECT_EQ(tl.blocks[0].colour, 0xFF8B45A3u);
  EXPECT_EQ(tl.blocks[0].tooltip, "14:05 às 14:30 · Estudo · 25min");
  EXPECT_DOUBLE_EQ(tl.blocks[1].x, 0);
  EXPECT_DOUBLE_EQ(tl.blocks[1].width, 6);  // to 00:10
  EXPECT_DOUBLE_EQ(tl.blocks[2].x + tl.blocks[2].width, w);
  // By scale 30 s would be 0.3 px; the minimum width of 2 px keeps it visible.
  EXPECT_DOUBLE_EQ(tl.blocks[3].width, 2);  // 30 s still shows
  // A break is told from focus by its height too: 8 px against 16.
  EXPECT_TRUE(tl.blocks[4].isBreak);
  EXPECT_EQ(tl.blocks[4].height, 8);
  EXPECT_EQ(tl.blocks[4].colour, kRailGrey);
  EXPECT_FALSE(tl.running);
  EXPECT_DOUBLE_EQ(tl.nowX, 540);

  // The running block grows with L and ends at the now marker.
  auto short_ = dayTimeline({}, 100, w, now, resolve);
  auto long_ = dayTimeline({}, 1800, w, now, resolve);
  // Both running blocks are dereferenced below, so the test must stop here if either is empty.
  ASSERT_TRUE(short_.running && long_.running);
  EXPECT_DOUBLE_EQ(short_.running->width, 2);  // 1 px, raised to 2
  EXPECT_DOUBLE_EQ(long_.running->width, 18);
  // The right edge is fixed at now and the block grows to the left: 1800 s put its start at 540 -
  // 18 = 522.
  EXPECT_DOUBLE_EQ(long_.running->x + long_.running->width, 540);
  EXPECT_EQ(long_.running->height, 20);
}

// Late in the evening the study day and a device on UTC are on different dates: today's
// sessions still stand at their study-clock hours, inside the strip.
TEST(FocusRails, TimelineKeepsTheStudyDayAcrossTheDevicesMidnight) {
  const double w = 864;
  // The key is ignored and no colour is set, since only the label reaches what this test checks.
  auto resolve = [](const std::string&) {
    ActivityItem a;
    a.label = "Estudo";
    return a;
  };
  // Instants are written on the study clock, x in pixels at 100 s each, and the tooltip in the
  // study-clock hours that must show whatever zone the device has.
  struct Case {
    const char* name;
    DateTime now, start;
    double x;
    std::string tooltip;
  };
  // 20:00 is 72'000 s, so 720 px; 02:00 is 7'200 s, so 72 px. Each session lasts 1500 s, which
  // gives the 25min and the common width of 15 px.
  const std::vector<Case> cases = {
      {"22:30, after midnight in UTC", StudyDay::instant(2026, 12, 28, 22, 30),
       StudyDay::instant(2026, 12, 28, 20, 0), 720, "20:00 às 20:25 · Estudo · 25min"},
      {"00:30, both past midnight", StudyDay::instant(2026, 12, 29, 0, 30),
       StudyDay::instant(2026, 12, 29, 0, 0), 0, "00:00 às 00:25 · Estudo · 25min"},
      {"02:30, UTC already at 05:30", StudyDay::instant(2026, 12, 29, 2, 30),
       StudyDay::instant(2026, 12, 29, 2, 0), 72, "02:00 às 02:25 · Estudo · 25min"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FocusTodayItem item;
    // Start and now are both handed over in the device's zone. Hours read straight from them would
    // be wrong on any device that is not on the study clock, so dayTimeline has to convert them
    // itself.
    item.startedAt = c.start.toLocal();
    item.seconds = 1500;
    const auto tl = dayTimeline({item}, 0, w, c.now.toLocal(), resolve);
    ASSERT_EQ(tl.blocks.size(), 1u);
    EXPECT_DOUBLE_EQ(tl.blocks[0].x, c.x);
    EXPECT_DOUBLE_EQ(tl.blocks[0].width, 15);
    EXPECT_EQ(tl.blocks[0].tooltip, c.tooltip);
    // The marker's expected place is worked out from the study clock: 22:30 is 81'000 s, so 810
    // px. Seconds can be left out because the cases all use whole minutes.
    const CivilDateTime n = StudyDay::at(c.now);
    EXPECT_DOUBLE_EQ(tl.nowX, (n.hour * 3600 + n.minute * 60) / 100.0);
  }
}

// The gap to the rival ahead is his time less the user's saved and running time, plus one second,
// since a tie does not pass him: 6000 - 3000 + 1 = 3001.
TEST(FocusRails, RaceTable) {
  // No value in line means that no second text is shown, and none in progress that there is no
  // bar, which differs from a bar at 0.0.
  struct Case {
    const char* name;
    FocusRace race;
    int64_t live;
    std::string headline;
    std::optional<std::string> line;
    std::optional<double> progress;
    bool highlighted;
  };
  // The rival stands fifth, yet the text for an unranked user says 12º: that number comes from the
  // count of participants, not from his position.
  const auto ahead600 = rival(5, "ana", 600);
  // Order of the checks matters: with no participants the empty text wins even though a position
  // and a rival are given. The leader's lead includes running time, 3600 + 120 - 3000 = 720 s or
  // 12min. Progress is own time over the rival's, 3000 / 6000 = 0.5, and is capped at 1.0 once he
  // is passed.
  const std::vector<Case> cases = {
      {"empty", race(0, 1, 0, ahead600), 0, "Ninguém focou ainda nesta semana",
       "Uma sessão salva te coloca em 1º lugar.", std::nullopt, false},
      {"unranked, gap", race(12, std::nullopt, 0, ahead600), 0, "Você ainda não entrou no ranking",
       "Mais 10min de foco e você passa @ana (12º).", 0.0, false},
      {"unranked, passed while running", race(12, std::nullopt, 0, ahead600), 700,
       "Você ainda não entrou no ranking", "Salve uma sessão para entrar.", std::nullopt, true},
      {"unranked, nobody ahead", race(12, std::nullopt, 0, std::nullopt), 0,
       "Você ainda não entrou no ranking", "Salve uma sessão para entrar.", std::nullopt, false},
      {"leader", race(12, 1, 3600, std::nullopt, rival(2, "bia", 3000)), 120,
       "Você lidera a semana", "@bia está 12min atrás.", std::nullopt, false},
      {"leader alone", race(1, 1, 3600, std::nullopt), 0, "Você lidera a semana",
       "Ninguém atrás de você ainda.", std::nullopt, false},
      {"fourth, gap", race(12, 4, 3000, rival(3, "caio", 6000)), 0, "4º de 12 na semana",
       "Faltam " + formatStudyDuration(3001) + " para passar @caio.", 0.5, false},
      {"second, passing", race(12, 2, 3000, rival(1, "duda", 3000)), 60, "2º de 12 na semana",
       "Ao salvar esta sessão, você passa @duda.", 1.0, true},
      {"last, nobody ahead", race(12, 12, 10, std::nullopt), 0, "12º de 12 na semana", std::nullopt,
       std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = raceRail(c.race, c.live);
    EXPECT_EQ(r.headline, c.headline);
    EXPECT_EQ(r.line, c.line);
    // Must stop the case here, because the next line dereferences the result's progress whenever a
    // value is expected.
    ASSERT_EQ(r.progress.has_value(), c.progress.has_value());
    if (c.progress) EXPECT_NEAR(*r.progress, *c.progress, 1e-9);
    EXPECT_EQ(r.highlighted, c.highlighted);
  }
  EXPECT_EQ(raceRail(race(12, 4, 0, std::nullopt), 0).badge, "4º");
  EXPECT_EQ(raceRail(race(12, 1, 0, std::nullopt), 0).badgeColour, kRankGold);
  // Without a position there is no badge text at all.
  EXPECT_EQ(raceRail(race(12, std::nullopt, 0, std::nullopt), 0).badge, "");
  // A rival ahead with no time gives an empty bar, not a division by zero.
  auto zero = raceRail(race(12, std::nullopt, 0, rival(1, "eva", 0)), 0);
  // An empty optional does not equal 0.0, so this also checks that the bar is still there.
  EXPECT_EQ(zero.progress, 0.0);
}

TEST(FocusRails, PodiumAndLastWeek) {
  // Running seconds join the user's own row: 1200 + 300 = 1500 s, shown as 25min.
  auto me = podiumRow(rival(2, "eu", 1200, true), 300);
  EXPECT_EQ(me.name, "Você");
  EXPECT_TRUE(me.isMe);
  EXPECT_EQ(me.position, "2º");
  EXPECT_EQ(me.positionColour, kRankSilver);
  EXPECT_EQ(me.duration, "25min");
  auto other = podiumRow(rival(3, "gabi", 1200), 0);
  EXPECT_EQ(other.name, "@gabi");
  EXPECT_EQ(other.positionColour, kRankBronze);
  // Only the first three places have medal colours; the fourth falls back to a fixed one.
  EXPECT_EQ(podiumRow(rival(4, "x", 0), 0).positionColour, 0xFF8B45A3u);

  FocusLastWeek last;
  last.seconds = 7200;
  // With no position last week, the line leaves the place out and keeps only the time.
  EXPECT_EQ(lastWeekLine(last), "Semana passada: " + formatStudyDuration(7200));
  last.position = 3;
  last.participants = 40;
  EXPECT_EQ(lastWeekLine(last), "Semana passada: 3º de 40 · " + formatStudyDuration(7200));
}

TEST(FocusRails, NarrowStripHalves) {
  FocusWeek week;
  auto g = stripGoalHalf(week, 0);
  EXPECT_EQ(g.title, "Sem meta semanal");
  EXPECT_EQ(g.detail, "toque para definir");
  // A goal of 0 minutes means none is set, and the ring stays at 0 instead of dividing by it.
  EXPECT_EQ(g.ring, 0);
  // 120 minutes are 7200 s, so 5400 s make 75 %. The 1800 running seconds below bring the sum to
  // exactly 7200, which already counts as reached.
  week.goalMinutes = 120;
  week.focusSeconds = 5400;
  g = stripGoalHalf(week, 0);
  EXPECT_EQ(g.detail, "75% da meta");
  EXPECT_EQ(g.title, formatStudyDuration(5400) + " de " + formatStudyDuration(7200));
  EXPECT_EQ(g.detailColour, kRailGrey);
  g = stripGoalHalf(week, 1800);
  EXPECT_EQ(g.detail, "meta batida");
  EXPECT_EQ(g.detailColour, kRailGreen);
  EXPECT_EQ(g.accent, kRailGreen);
  EXPECT_EQ(g.ring, 1.0);

  struct Case {
    FocusRace race;
    int64_t live;
    std::string title, detail;
  };
  // The last gap is 1199 + 1 = 1200 s, exactly the 20min shown. An unranked user sees the gap
  // without the rival's name; a ranked one sees both.
  const std::vector<Case> cases = {
      {race(0, std::nullopt, 0, std::nullopt), 0, "Ranking", "ninguém focou ainda"},
      {race(12, std::nullopt, 0, std::nullopt), 0, "Fora do ranking", "salve para entrar"},
      {race(12, std::nullopt, 0, rival(9, "ana", 600)), 0, "Fora do ranking", "faltam 10min"},
      {race(12, 1, 100, std::nullopt), 0, "1º na semana", "você lidera"},
      {race(12, 4, 100, rival(3, "caio", 100)), 60, "4º na semana", "passa ao salvar"},
      {race(12, 4, 0, rival(3, "caio", 1199)), 0, "4º na semana", "faltam 20min p/ @caio"},
  };
  for (const auto& c : cases) {
    auto h = stripRaceHalf(c.race, c.live);
    EXPECT_EQ(h.title, c.title);
    EXPECT_EQ(h.detail, c.detail);
  }
}

// Zen mode's line: each part only when the cockpit has it, the running seconds counted in
// today's time and in the week's share.
TEST(FocusRails, ZenContextLine) {
  const std::string sep = "   ·   ";
  // This one cockpit is changed step by step, so each expectation below builds on the values left
  // by the lines before it.
  FocusCockpit c;
  c.today.focusSeconds = 3900;
  c.week.goalMinutes = 100;
  c.week.focusSeconds = 2520;  // 42 % of 6000 s
  c.race.position = 3;
  EXPECT_EQ(zenContextLine(c, 0), "Hoje 1h05" + sep + "Meta 42%" + sep + "3º na semana");
  // 29 s more is still 42 % (whole part), 60 s more makes 43 % and today's time a minute more.
  EXPECT_EQ(zenContextLine(c, 29), "Hoje 1h05" + sep + "Meta 42%" + sep + "3º na semana");
  EXPECT_EQ(zenContextLine(c, 60), "Hoje 1h06" + sep + "Meta 43%" + sep + "3º na semana");
  // Past the goal the share stays at 100 %.
  EXPECT_EQ(zenContextLine(c, 99'999),
            "Hoje " + formatStudyDuration(103'899) + sep + "Meta 100%" + sep + "3º na semana");
  // Clearing the goal drops its part together with its separator, and clearing the position does
  // the same further down.
  c.week.goalMinutes = 0;
  EXPECT_EQ(zenContextLine(c, 0), "Hoje 1h05" + sep + "3º na semana");
  c.race.position.reset();
  EXPECT_EQ(zenContextLine(c, 0), "Hoje 1h05");
  c.today.focusSeconds = 0;
  // Today's part is the one that always stays, even with no time at all.
  EXPECT_EQ(zenContextLine(c, 0), "Hoje " + formatStudyDuration(0));
}

TEST(FocusRails, GoalEditorValues) {
  // Minutes are rounded before they are split, so 629.5 becomes 630 and reads 10h30. Below an hour
  // the label keeps its zero hour, 0h45.
  const std::vector<std::pair<double, std::string>> labels = {
      {600, "10h"}, {630, "10h30"}, {90, "1h30"}, {45, "0h45"}, {3000, "50h"}, {629.5, "10h30"}};
  for (const auto& [m, text] : labels) EXPECT_EQ(goalLabel(m), text) << m;
  // A seventh of the goal, rounded to whole minutes: 600 / 7 = 85.7, so 86 or 1h26. Unlike
  // goalLabel, it shows plain minutes below an hour.
  const std::vector<std::pair<double, std::string>> perDay = {
      {600, "1h26"}, {300, "43min"}, {420, "1h"}, {2400, "5h43"}};
  for (const auto& [m, text] : perDay) EXPECT_EQ(goalPerDay(m), text) << m;
  // Zero or less means no goal yet, and the editor opens at 600 minutes. A small goal such as 45
  // is kept, though the slider cannot show it.
  EXPECT_EQ(goalEditorStart(0), 600);
  EXPECT_EQ(goalEditorStart(-5), 600);
  EXPECT_EQ(goalEditorStart(45), 45);
  // The slider covers 60 to 2400 minutes; goals outside are only drawn at its nearest end.
  EXPECT_EQ(goalSliderValue(45), 60);
  EXPECT_EQ(goalSliderValue(3000), 2400);
  // Snapping goes to the nearest 30 minutes: 74 / 30 = 2.47 falls to 60, 76 / 30 = 2.53 rises to
  // 90. Values past the end are held at 2400.
  EXPECT_EQ(goalSliderSnap(74), 60);
  EXPECT_EQ(goalSliderSnap(76), 90);
  EXPECT_EQ(goalSliderSnap(5000), 2400);
  // Presets are given in hours: 5 h are 300 minutes, and 300 / 7 = 42.9 reads 43.
  EXPECT_EQ(goalPresetSubtitle(5), "43 min/dia");
  EXPECT_EQ(goalPresetSubtitle(10), "86 min/dia");
  EXPECT_EQ(goalPresetSubtitle(15), "129 min/dia");
  EXPECT_EQ(goalPresetSubtitle(20), "171 min/dia");
}

TEST(FocusRails, RunningPillClock) {
  // Hours appear only from 3600 s on and are not padded. The clock holds at 99:59:59, which is
  // 359'999 s, and a negative time reads as zero.
  const std::vector<std::pair<int64_t, std::string>> clocks = {
      {0, "00:00"},        {65, "01:05"},         {3599, "59:59"},       {3600, "1:00:00"},
      {10'925, "3:02:05"}, {359'999, "99:59:59"}, {400'000, "99:59:59"}, {-5, "00:00"}};
  for (const auto& [s, text] : clocks) EXPECT_EQ(pillClock(s), text) << s;
  // pillSeconds takes milliseconds and returns whole seconds: the start, an optional target
  // length, whether it is paused, the elapsed time frozen at the pause, and now. The start value
  // itself is arbitrary; only differences count.
  const int64_t start = 1'000'000;
  // A stopwatch counts up, a target counts down to 0, never below.
  EXPECT_EQ(pillSeconds(start, std::nullopt, false, std::nullopt, start + 65'900), 65);
  // 25 minutes less 10 s leave 1490 s, which the clock shows as 24:50.
  EXPECT_EQ(pillSeconds(start, 25 * 60'000, false, std::nullopt, start + 10'000), 1490);
  EXPECT_EQ(pillClock(pillSeconds(start, 25 * 60'000, false, std::nullopt, start + 10'000)),
            "24:50");
  EXPECT_EQ(pillSeconds(start, 60'000, false, std::nullopt, start + 3'600'000), 0);
  // 500'000 s have passed, but the result is held at the highest time the clock can show.
  EXPECT_EQ(pillSeconds(start, std::nullopt, false, std::nullopt, start + 500'000'000), 359'999);
  // Paused: the frozen time, however long the pause lasts.
  EXPECT_EQ(pillSeconds(start, std::nullopt, true, 42'000, start + 42'000), 42);
  EXPECT_EQ(pillSeconds(start, std::nullopt, true, 42'000, start + 900'000), 42);
  // A paused countdown works from the frozen time as well: 60 - 42 = 18 s, whatever now says.
  EXPECT_EQ(pillSeconds(start, 60'000, true, 42'000, start + 900'000), 18);
}

TEST(FocusRails, PomodoroSlidersSnapAndPresets) {
  using pomodoro_panel::kSliders;
  using pomodoro_panel::snap;
  struct Case {
    size_t slider;
    double value;
    int expected;
  };
  // Each value goes to the nearest step and is then held within the slider's range: 27.4 falls to
  // 25 and 27.6 rises to 30, while 1 and 200 end at the limits 5 and 120. A half goes up, 7.5 to
  // 8.
  const Case cases[] = {{0, 27.4, 25}, {0, 27.6, 30}, {0, 1, 5},   {0, 200, 120}, {1, 0, 1},
                        {1, 7.5, 8},   {1, 31, 30},   {2, 12, 10}, {2, 13, 15},   {2, 40, 30},
                        {3, 1, 2},     {3, 5.4, 5},   {3, 9, 8}};
  for (const auto& c : cases)
    EXPECT_EQ(snap(kSliders[c.slider], c.value), c.expected) << kSliders[c.slider].label << c.value;
  // Every value a slider offers is on its steps: Foco 5..120 by 5 is 24 values.
  std::set<int> foco;
  // The sweep passes both ends of the range, and the set drops repeats, so only distinct results
  // count: (120 - 5) / 5 + 1 = 24. A value off the steps would add to them.
  for (double v = 0; v <= 130; v += 0.5) foco.insert(snap(kSliders[0], v));
  EXPECT_EQ(foco.size(), 24u);
  // A default config has to match the first preset, so changing either one's defaults alone breaks
  // this check.
  PomodoroConfig c;
  EXPECT_TRUE(pomodoro_panel::presetSelected(pomodoro_panel::kPresets[0], c));
  c.longBreakMinutes = 30;  // plays no part
  EXPECT_TRUE(pomodoro_panel::presetSelected(pomodoro_panel::kPresets[0], c));
  // The long break is still 30 here, but the step above showed it has no effect, so the break
  // length alone ends the match.
  c.breakMinutes = 6;
  EXPECT_FALSE(pomodoro_panel::presetSelected(pomodoro_panel::kPresets[0], c));
}

// celebrationNotices keeps the order of the list and fills just the fields that belong to each
// kind, so the checks can go by index.
TEST(FocusRails, CockpitCelebrationsBecomeNotices) {
  std::vector<FocusCelebration> list = {
      FocusGoalCelebration{600, 150}, FocusRecordCelebration{FocusRecordKind::week, 9000},
      FocusRankCelebration{5, 4, std::string("@caio")}, FocusMilestoneCelebration{50}};
  auto n = celebrationNotices(list);
  ASSERT_EQ(n.size(), 4u);
  EXPECT_EQ(n[0].kind, CelebrationKind::goal);
  EXPECT_EQ(n[0].goalMinutes, 600);
  EXPECT_EQ(n[0].bonusXp, 150);
  EXPECT_EQ(n[1].recordKind, RecordKind::week);
  EXPECT_EQ(n[1].recordSeconds, 9000);
  // The handle passes through as it is, already carrying its @.
  EXPECT_EQ(n[2].rival, "@caio");
  EXPECT_EQ(n[2].previousPosition, 5);
  EXPECT_EQ(n[3].hours, 50);
  EXPECT_EQ(celebrationLine(n[0]), "Meta da semana batida, +150 XP!");
}

}  // namespace
}  // namespace pexaro
