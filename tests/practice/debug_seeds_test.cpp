// The debug tools without widgets: the fake study-cycle dashboards, the mock exports, the
// export selections they carry, the preferences viewer's masking and previews, the route tool,
// the action grid's width and the status line's clearing.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <string>

#include "core/prefs/preferences_store.h"
#include "core/user/user_profile.h"
#include "core/utils/study_day.h"
#include "features/pages/debug/debug_seeds.h"
#include "features/pages/debug/debug_tools.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using namespace std::chrono_literals;

// 2026-03-11 15:00 UTC, a Wednesday (12:00 in Brasília).
const DateTime kWednesday = DateTime::utc(2026, 3, 11, 15);

// Turns a day written as ISO text into a weekday number. The remainder by 7 maps a Sunday counted
// as 7 to 0 and leaves 1 to 6 as they are.
int weekdayOfIso(const std::string& iso) {
  const auto d = DateTime::parseIso(iso, true);
  const CivilDateTime f = d->fields();
  return f.weekday % 7;  // 0 Sunday .. 6 Saturday
}

// Takes the dashboard by value, so the stamp is erased from a copy and the caller's object keeps
// it.
Json withoutStamp(Json j) {
  j.erase("generated_at");
  return j;
}

// The fake figures must follow from the profile, the range and the day, not from the time of day
// or a fresh random seed; otherwise the dashboard would change at each rebuild.
TEST(FakeCycleDashboard, SameDayGivesTheSameDashboard) {
  for (CycleDebugProfile p : kCycleDebugProfiles) {
    const Json a = buildFakeCycleDashboardJson(p, DashboardRange::w12, kWednesday);
    // 60,000,000 microseconds are one minute, so the second build falls on the same day and only
    // its stamp may differ.
    const Json b =
        buildFakeCycleDashboardJson(p, DashboardRange::w12, kWednesday.addUs(60'000'000));
    EXPECT_EQ(withoutStamp(a), withoutStamp(b)) << cycleDebugProfileInfo(p).label;
  }
}

// Each profile has a study pattern that the debug page relies on to show a certain state; the
// checks below pin the trait that sets each one apart.
TEST(FakeCycleDashboard, ProfilesShapeTheDays) {
  const Json semanal =
      buildFakeCycleDashboardJson(CycleDebugProfile::semanal, DashboardRange::w26, kWednesday);
  // Without this the loop below would pass on an empty list and prove nothing.
  ASSERT_FALSE(semanal["days"].empty());
  for (const auto& d : semanal["days"]) {
    const int wd = weekdayOfIso(d["day"].get<std::string>());
    EXPECT_TRUE(wd == 0 || wd == 6) << d["day"];
  }
  const Json diario =
      buildFakeCycleDashboardJson(CycleDebugProfile::diario, DashboardRange::w4, kWednesday);
  // 2026-02-15 (a Sunday, three weeks before this week's) to 2026-03-11.
  EXPECT_EQ(diario["range_from"], "2026-02-15");
  // Weeks start on Sunday here: 2026-03-08 is the Sunday before the Wednesday used as now.
  EXPECT_EQ(diario["week_start"], "2026-03-08");
  // 14 days from 15 to 28 February plus 11 in March make 25. The current week stops at today, so
  // there are no rows for the days still to come.
  EXPECT_EQ(diario["days"].size(), 25u) << "a row for every day";
  EXPECT_EQ(diario["days"].front()["day"], "2026-02-15");
  EXPECT_EQ(diario["days"].back()["day"], "2026-03-11");

  // The profile that skips nothing, which is why its planned and done blocks must be equal in the
  // summary as well as in the daily rows.
  const Json alto =
      buildFakeCycleDashboardJson(CycleDebugProfile::alto, DashboardRange::w52, kWednesday);
  for (const auto& d : alto["days"]) EXPECT_EQ(d["blocks_skipped"], 0);
  EXPECT_EQ(alto["summary"]["blocks_planned"], alto["summary"]["blocks_done"]);
  for (const auto& p : alto["pace"]) EXPECT_DOUBLE_EQ(p["coverage_ratio"].get<double>(), 0.9);
  const Json muito =
      buildFakeCycleDashboardJson(CycleDebugProfile::muito, DashboardRange::w52, kWednesday);
  EXPECT_DOUBLE_EQ(muito["pace"][0]["coverage_ratio"].get<double>(), 0.45);
  EXPECT_EQ(muito["groups"].size(), 4u);
  EXPECT_EQ(muito["pace"].size(), 2u);
  EXPECT_EQ(muito["pace"][1]["days_until"], 105);
  // The top list is only capped at ten and may be shorter, while the neglected list must be filled
  // to exactly ten.
  EXPECT_LE(muito["topics"]["top"].size(), 10u);
  EXPECT_EQ(muito["topics"]["neglected"].size(), 10u);
}

// With a single group, that group's time must equal the summary's total. The three subjects then
// split the same total as 1/2, 1/3 and 1/6, which add up to one.
TEST(FakeCycleDashboard, PoucoHasOneGroupThatTakesItAll) {
  const Json j =
      buildFakeCycleDashboardJson(CycleDebugProfile::pouco, DashboardRange::w12, kWednesday);
  ASSERT_EQ(j["groups"].size(), 1u);
  const int64_t B = j["summary"]["invested_seconds"].get<int64_t>();
  EXPECT_EQ(j["groups"][0]["invested_seconds"].get<int64_t>(), B);
  EXPECT_EQ(j["groups"][0]["label"], "ENEM");
  ASSERT_EQ(j["subjects"].size(), 3u);
  // Each share is rounded on its own, halves away from zero, so the parts may miss the total by a
  // little: 100 gives 50, 33 and 17, but 3 gives 2, 1 and 1. Dividing by 2.0 instead of 2 keeps
  // the fraction for the rounding.
  EXPECT_EQ(j["subjects"][0]["invested_seconds"].get<int64_t>(), std::llround(B / 2.0));
  EXPECT_EQ(j["subjects"][1]["invested_seconds"].get<int64_t>(), std::llround(B / 3.0));
  EXPECT_EQ(j["subjects"][2]["invested_seconds"].get<int64_t>(), std::llround(B / 6.0));
  EXPECT_EQ(j["subjects"][0]["name"], "Matemática");
  EXPECT_EQ(j["pace"].size(), 1u);
}

TEST(FakeCycleDashboard, FourWeeksAndTheirPreviousPeriod) {
  const Json j =
      buildFakeCycleDashboardJson(CycleDebugProfile::diario, DashboardRange::w4, kWednesday);
  ASSERT_EQ(j["weeks"].size(), 4u);
  // Weeks run from oldest to newest, so only the last one, index 3, is the current week.
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(j["weeks"][i]["is_current"].get<bool>(), i == 3);
  EXPECT_EQ(j["weeks"][0]["week_start"], "2026-02-15");
  // diario studies every day: the 28 days before rangeFrom give 28 sessions rows.
  const int64_t prevSessions = j["summary"]["prev"]["sessions_count"].get<int64_t>();
  EXPECT_GE(prevSessions, 28);
  // At most three sessions a day over 28 days, so 84 is the ceiling. The exact number is left
  // open.
  EXPECT_LE(prevSessions, 28 * 3);
  // Ten hours a week for four weeks: 144,000 seconds. The target counts the unfinished current
  // week in full.
  EXPECT_EQ(j["summary"]["target_seconds"], 10 * 3600 * 4);
  EXPECT_EQ(j["summary"]["weeks_count"], 4);
  // Three whole weeks give 21 days, and Sunday to Wednesday of the current week adds 4.
  EXPECT_EQ(j["summary"]["active_days"], 25);
  // The streak equals the days in the range, although this profile also studied on the days before
  // it.
  EXPECT_EQ(j["streak"]["current"], 25);
  EXPECT_EQ(j["streak"]["last_day"], "2026-03-11");
  // Reads the fake JSON with the dashboard's own parser, so a field whose shape drifts from the
  // model shows up here and not first in the debug page.
  const StudyCycleDashboard parsed = StudyCycleDashboard::fromJson(j);
  EXPECT_EQ(parsed.weeks.size(), 4u);
  EXPECT_EQ(parsed.days.size(), 25u);
  EXPECT_EQ(parsed.groups.size(), 2u);
}

// On the first day of a week, the week and the day cover the same sessions. This is where an
// off-by-one in the week start would put today into the previous week.
TEST(FakeCycleDashboard, OnASundayTheWeekIsOneDayLong) {
  const DateTime sunday = DateTime::utc(2026, 3, 15, 15);
  const Json j = buildFakeCycleDashboardJson(CycleDebugProfile::diario, DashboardRange::w4, sunday);
  EXPECT_EQ(j["week_start"], "2026-03-15");
  EXPECT_EQ(j["today"], "2026-03-15");
  EXPECT_EQ(j["weeks"].back()["week_start"], "2026-03-15");
  EXPECT_EQ(j["days"].back()["day"], "2026-03-15");
  // The last week holds a single day, so both counts must agree.
  EXPECT_EQ(j["weeks"].back()["sessions_count"], j["days"].back()["sessions_count"]);
  // Sunday 01:00 UTC is still Saturday in Brasília.
  const Json early = buildFakeCycleDashboardJson(CycleDebugProfile::diario, DashboardRange::w4,
                                                 DateTime::utc(2026, 3, 15, 1));
  // Brasília is three hours behind UTC, so 01:00 on the 15th is 22:00 on the 14th there. The
  // dashboard's today follows that zone.
  EXPECT_EQ(early["today"], "2026-03-14");
}

// The clock is passed in, so the mock's figures can be compared exactly. The maps are keyed by
// local midnight, and at() throws for a missing day, so a shifted key fails the test instead of
// reading as 0.
TEST(MockExport, FixedPeriodsAndCustom) {
  // June 2026 has 30 days and starts on a Monday.
  const DateTime now = DateTime::local(2026, 6, 17, 10);
  const auto month = buildMockExportDataAt(ExportPeriod::thisMonth, now);
  ASSERT_TRUE(month);
  EXPECT_EQ(month->dailyMinutes.size(), 30u);
  EXPECT_EQ(month->dailyMinutes.at(DateTime::local(2026, 6, 1)), 240);
  EXPECT_EQ(month->dailyMinutes.at(DateTime::local(2026, 6, 2)), 182);
  // 6 June 2026 is a Saturday.
  EXPECT_EQ(month->dailyMinutes.at(DateTime::local(2026, 6, 6)), 103);
  int64_t m = 0;
  for (const auto& [d, v] : month->dailyMinutes) m += v;
  // The total is compared with a sum taken from the daily entries, so the headline number and the
  // chart cannot disagree.
  EXPECT_EQ(month->stats.totalMinutes, m);
  // Now is the 17th, yet all 30 days count: the mock fills the whole month, days ahead included.
  EXPECT_EQ(month->stats.uniqueDays, 30);
  const auto estudo = std::find_if(month->stats.byActivity.begin(), month->stats.byActivity.end(),
                                   [](const auto& e) { return e.first == "estudo"; });
  ASSERT_NE(estudo, month->stats.byActivity.end());
  // Integer arithmetic, with the multiplication first: 101 minutes would give 7070 / 100 = 70,
  // whereas 70 / 100 on its own would be 0.
  EXPECT_EQ(estudo->second, m * 70 / 100);

  // A custom period has no range to build from here, so the result is empty and callers must check
  // it before use.
  EXPECT_FALSE(buildMockExportDataAt(ExportPeriod::custom, now));

  const auto today = buildMockExportDataAt(ExportPeriod::today, now);
  ASSERT_TRUE(today);
  int64_t hours = 0;
  for (const auto& [h, v] : today->hourlyMinutes) hours += v;
  EXPECT_EQ(today->hourlyMinutes.size(), 24u);
  EXPECT_EQ(hours, 312);
  EXPECT_EQ(today->name, "Teo");
  EXPECT_EQ(today->username, "teo");
  EXPECT_EQ(today->stats.topTags.front(), (std::pair<std::string, int64_t>{"Matemática", 95}));

  const auto week = buildMockExportDataAt(ExportPeriod::thisWeek, now);
  ASSERT_TRUE(week);
  // The export's week starts on Monday, unlike the dashboard's, which starts on Sunday.
  EXPECT_EQ(week->dailyMinutes.begin()->first, DateTime::local(2026, 6, 15)) << "from Monday";
  EXPECT_EQ(week->stats.totalMinutes, 1410);
  // The week's mock carries the username with its @, while the one for today has none.
  EXPECT_EQ(week->username, "@teo");
  EXPECT_EQ(week->selection.chartTitleAt(now), "Últimos 7 Dias");

  const auto year = buildMockExportDataAt(ExportPeriod::thisYear, now);
  ASSERT_TRUE(year);
  EXPECT_EQ(year->dailyMinutes.size(), 365u);
  EXPECT_EQ(year->monthlyMinutes.at(DateTime::local(2026, 7, 1)), 0) << "months ahead are 0";
  // Six months add up to 11,480 minutes; the rest of the year contributes nothing.
  EXPECT_EQ(year->stats.totalMinutes, 1200 + 1450 + 1680 + 2100 + 2400 + 2650);
}

// Now is 13 December 2026 in every check that does not pass its own date. That makes the 12th
// yesterday and puts the end of the month in the next year.
TEST(ExportSelection, LabelsRangesAndCharts) {
  const DateTime now = StudyDay::instant(2026, 12, 13, 15);
  // A custom period without dates is still usable: it counts as one day and gets the hourly chart
  // title.
  ExportSelection custom{ExportPeriod::custom, std::nullopt};
  EXPECT_EQ(custom.labelAt(now), "Personalizado");
  EXPECT_EQ(custom.filenameSuffix(), "custom");
  EXPECT_EQ(custom.daysInRangeAt(now), 1);
  EXPECT_EQ(custom.chartTitleAt(now), "Atividade por Hora");
  // Takes the first and last day as a person would name them and stores the end as the start of
  // the following day, so range(12, 12) is one full day and not an empty range.
  auto range = [](int d1, int d2) {
    return ExportDateRange{StudyDay::instant(2026, 12, d1), StudyDay::instant(2026, 12, d2 + 1)};
  };
  EXPECT_EQ((ExportSelection{ExportPeriod::custom, range(12, 12)}).labelAt(now), "Ontem");
  // A custom range of today alone is written as dates, with no word of its own as yesterday has.
  EXPECT_EQ((ExportSelection{ExportPeriod::custom, range(13, 13)}).labelAt(now),
            "13/12/26 – 13/12/26");
  // The 3rd to the 12th and the 4th to the 13th are both ten days long. Only the one that ends
  // yesterday is called the last ten days; the one that includes today is shown as dates.
  EXPECT_EQ((ExportSelection{ExportPeriod::custom, range(3, 12)}).labelAt(now), "Últimos 10 dias");
  EXPECT_EQ((ExportSelection{ExportPeriod::custom, range(4, 13)}).labelAt(now),
            "04/12/26 – 13/12/26");
  // The file name uses the stored, exclusive end, hence 14, where the label shows the last day
  // included, 13.
  EXPECT_EQ((ExportSelection{ExportPeriod::custom, range(6, 13)}).filenameSuffix(),
            "custom_20261206_20261214");
  // December's end rolls over into January of the next year.
  EXPECT_EQ((ExportSelection{ExportPeriod::thisMonth, std::nullopt}).effectiveRangeAt(now).end,
            StudyDay::instant(2027, 1, 1));
  // 2028 is a leap year, so the length has to come from the calendar and not from a fixed 365.
  EXPECT_EQ((ExportSelection{ExportPeriod::thisYear, std::nullopt})
                .daysInRangeAt(StudyDay::instant(2028, 5, 1)),
            366);
  EXPECT_EQ((ExportSelection{ExportPeriod::custom, range(1, 8)}).chartTypeAt(now),
            ExportChartType::lineTrend);
  HistoryStats s;
  // Parts that are zero are left out, except when the whole is zero: 60 is "1h" and not "1h 0min",
  // but 0 is still "0min". 135 splits into 2 × 60 + 15.
  for (auto [m, text] : std::vector<std::pair<int64_t, std::string>>{
           {0, "0min"}, {45, "45min"}, {60, "1h"}, {61, "1h 1min"}, {135, "2h 15min"}}) {
    s.totalMinutes = m;
    EXPECT_EQ(s.totalTimeFormatted(), text);
  }
}

// Follows values through two stages. The rows mask anything secret but keep other values whole;
// the cut to a preview happens later, for display only. The clipboard text is built from the rows,
// so it is masked but not cut.
TEST(DebugTools, PreferencesViewerMasksTheSessionAndCutsLongValues) {
  test::TempDir dir{"debug-prefs"};
  PreferencesStore store(dir.path() / "prefs.json");
  const std::string sessionKey = "sb-127-auth-token";
  store.setString(sessionKey, R"({"access_token":"eyJ.secret","refresh_token":"r1"})");
  store.setString("other_copy", R"({"refresh_token":"r2"})");
  store.setBool("presentation_seen", true);
  store.setInt("count", 3);
  store.setString("long", std::string(81, 'a'));
  store.setString("exact", std::string(80, 'b'));
  store.setStringList("list", {"x", "y"});
  // The session is masked because its key is passed in; other_copy has an ordinary key and is
  // caught by its content.
  const auto rows = debugPreferenceRows(store, sessionKey);
  ASSERT_EQ(rows.size(), 7u);
  std::vector<std::string> keys;
  for (const auto& r : rows) keys.push_back(r.key);
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  // A missing key gives "?" so that the comparison fails with a readable message.
  auto valueOf = [&](const std::string& key) {
    for (const auto& r : rows)
      if (r.key == key) return r.value;
    return std::string("?");
  };
  EXPECT_EQ(valueOf(sessionKey), kDebugSessionMask);
  EXPECT_EQ(valueOf("other_copy"), kDebugSessionMask) << "any value holding a token";
  EXPECT_EQ(valueOf("presentation_seen"), "true");
  EXPECT_EQ(valueOf("count"), "3");
  EXPECT_EQ(valueOf("list"), "[x, y]");
  EXPECT_EQ(debugPreview(valueOf("long")), std::string(80, 'a') + "...");
  // Exactly 80 characters stay whole; the dots appear only from the 81st.
  EXPECT_EQ(debugPreview(valueOf("exact")), std::string(80, 'b'));
  // Characters, not bytes: 81 two-byte letters are cut after 80 of them.
  std::string accents;
  // Each é takes two bytes in UTF-8, so the text is 162 bytes long and its first 80 letters end at
  // byte 160. A cut at 80 bytes would keep only 40 letters.
  for (int i = 0; i < 81; ++i) accents += "é";
  EXPECT_EQ(debugPreview(accents), accents.substr(0, 160) + "...");
  const std::string clip = debugClipboardText(rows);
  EXPECT_EQ(clip.find("secret"), std::string::npos);
  EXPECT_EQ(clip.find("r2"), std::string::npos);
  EXPECT_NE(clip.find("long = " + std::string(81, 'a')), std::string::npos) << "copied whole";
  EXPECT_NE(clip.find(sessionKey + " = " + kDebugSessionMask), std::string::npos);
}

// Rows are built even with no user, email or profile. Missing values show a dash, but the
// onboarding row reads "false", as a missing profile counts as not onboarded.
TEST(DebugTools, SessionRowsWithoutASession) {
  const auto rows = debugSessionRows(std::nullopt, std::nullopt, std::nullopt, true, false);
  ASSERT_EQ(rows.size(), 9u);
  for (const auto& [label, value] : rows) {
    if (label == "Onboarding" || label == "Recovery Pending")
      EXPECT_EQ(value, "false") << label;
    else if (label == "Auth Initialized")
      EXPECT_EQ(value, "true");
    else
      EXPECT_EQ(value, "—") << label;
  }
  UserProfile p;
  p.name = "Ana";
  p.username = "ana";
  p.level = 4;
  p.xp = 310;
  p.onboardingCompleted = true;
  const auto with = debugSessionRows(std::string("u1"), std::string("a@b.c"), p, true, false);
  // Read by position, so the order of the rows is fixed by this test; inserting a row means
  // renumbering these.
  EXPECT_EQ(with[2].second, "Ana");
  EXPECT_EQ(with[4].second, "true");
  EXPECT_EQ(with[5].second, "4");
  EXPECT_EQ(with[6].second, "310");
}

// The tool trims the input, asks check, and calls go only when check returns an empty text. The
// list of visited routes shows which inputs got that far.
TEST(DebugTools, RouteToolAndActionWidths) {
  std::vector<std::string> went;
  // An empty text means the route exists; anything else is the reason shown to the user.
  auto check = [](const std::string& r) { return r == "/nada" ? std::string("sem rota") : ""; };
  auto go = [&](const std::string& r) { went.push_back(r); };
  EXPECT_EQ(debugRouteTool("   ", check, go).status, "Digite uma rota válida.");
  EXPECT_EQ(debugRouteTool(" /hoje ", check, go).status, "Navegando para: /hoje");
  EXPECT_EQ(debugRouteTool("/nada", check, go).status, "Erro ao navegar: sem rota");
  // The first byte is not valid UTF-8, and go throws as well. The tool has to turn the exception
  // into a result that says nothing was navigated, as one that escaped would end the test.
  EXPECT_FALSE(debugRouteTool(std::string("\xff/x", 3), check, [](const std::string&) {
                 throw std::runtime_error("quebrou");
               }).navigated);
  EXPECT_EQ(went, (std::vector<std::string>{"/hoje"}));
  // Below 520 an action takes the full width. At 520 two fit side by side: 2 × 256 = 512, with 8
  // left between them.
  EXPECT_DOUBLE_EQ(debugActionWidth(519), 519);
  EXPECT_DOUBLE_EQ(debugActionWidth(520), 256);
}

TEST(DebugTools, EachStatusClearsThreeSecondsAfterItWasShown) {
  test::FakeClock clock;
  // Every show starts its own three seconds, and when they end whatever text stands is cleared; a
  // later message does not cancel an earlier timer. Here "um" is shown at 0 s and "dois" at 2 s,
  // so "dois" goes at 3 s. "três", shown at 3 s, goes at 5 s on the timer "dois" started.
  DebugStatus status;
  status.show("um");
  clock.advance(2000ms);
  status.show("dois");
  EXPECT_EQ(status.text(), "dois");
  clock.advance(1000ms);
  EXPECT_EQ(status.text(), "") << "the first message's three seconds end";
  status.show("três");
  clock.advance(1999ms);
  EXPECT_EQ(status.text(), "três");
  clock.advance(1ms);
  EXPECT_EQ(status.text(), "") << "cleared when the second message's three seconds end";
}

}  // namespace
}  // namespace pexaro
