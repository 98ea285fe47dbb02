// The focus history's exports: the selection's periods, the gathered data, the workbook (read
// back by an independent reader), the text report and the JSON document.

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <fmt/format.h>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/utils/study_day.h"
#include "features/screens/timer/history/models/export_custom_range.h"
#include "features/screens/timer/history/services/history_excel_export_service.h"
#include "features/screens/timer/history/services/history_export_service.h"
#include "features/screens/timer/history/services/history_text_export_service.h"
#include "pexaro_tree_paths.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using test::runTask;

// Builds one entry from the fields the tests care about and leaves the rest at the type's
// defaults. Tests that need a mode or a pomodoro number set them afterwards on the stored entry,
// and must do so before computing anything from it.
TimerSessionEntry session(std::string id, DateTime start, int64_t seconds,
                          std::string activity = "estudo", std::vector<std::string> tags = {},
                          std::optional<std::string> notes = std::nullopt) {
  TimerSessionEntry s;
  s.id = std::move(id);
  s.startedAt = start;
  s.durationSeconds = seconds;
  s.activityType = std::move(activity);
  s.tags = std::move(tags);
  s.notes = std::move(notes);
  return s;
}

// The label lookup handed to the export services, so the expected texts don't depend on any
// activity catalogue. Its fallback is relied upon: the key "misterio" is expected to read "Estudo"
// in the workbook while staying "misterio" in the JSON.
std::string fixedLabel(std::string_view key) {
  if (key == "estudo") return "Estudo";
  if (key == "leitura") return "Leitura";
  return "Estudo";  // unknown keys read as the built-in study activity
}

// ---------------------------------------------------------------- selection

TEST(FocusExportSelection, WeekMonthAndChartKindsByLength) {
  // 14 Dec 2026 is a Monday, 20 Dec a Sunday.
  const auto week = [](DateTime now) {
    // The selection takes the current moment as an argument, so each expectation holds whatever
    // day the tests run.
    return ExportSelection{ExportPeriod::thisWeek, std::nullopt}.effectiveRangeAt(now);
  };
  EXPECT_EQ(week(StudyDay::instant(2026, 12, 14, 9)).start, StudyDay::instant(2026, 12, 14));
  // Sunday at 23:00 still belongs to the week opened on the Monday before it. A week counted from
  // Sunday would start on the 20th here.
  EXPECT_EQ(week(StudyDay::instant(2026, 12, 20, 23)).start, StudyDay::instant(2026, 12, 14));
  // Ranges are half-open: the end is the midnight after the last day, so a week from the 14th to
  // the 20th ends at 00:00 on the 21st and that instant is outside it.
  EXPECT_EQ(week(StudyDay::instant(2026, 12, 20, 23)).end, StudyDay::instant(2026, 12, 21));
  EXPECT_EQ((ExportSelection{ExportPeriod::thisWeek, std::nullopt})
                .chartTitleAt(StudyDay::instant(2026, 12, 20)),
            "Últimos 7 Dias");
  // February of a leap year: the count has to come from the calendar, since a fixed 28 or 30 would
  // not give 29.
  EXPECT_EQ((ExportSelection{ExportPeriod::thisMonth, std::nullopt})
                .daysInRangeAt(StudyDay::instant(2028, 2, 10)),
            29);

  const DateTime now = StudyDay::instant(2026, 12, 13, 15);
  struct Case {
    int days;
    ExportChartType type;
    const char* title;
  };
  // The lengths sit on both sides of each switch: 1 day draws hours, 2 to 7 daily bars, 8 to 60 a
  // line, and from 61 on monthly bars. The title is chosen separately from the type: 2 and 7 days
  // share the daily bars, but only the 7 reads as the last seven days.
  for (const Case& c : {Case{1, ExportChartType::hourly, "Atividade por Hora"},
                        Case{2, ExportChartType::dailyBars, "Atividade por Dia"},
                        Case{7, ExportChartType::dailyBars, "Últimos 7 Dias"},
                        Case{8, ExportChartType::lineTrend, "Evolução do Período"},
                        Case{60, ExportChartType::lineTrend, "Evolução do Período"},
                        Case{61, ExportChartType::monthlyBars, "Minutos por Mês"}}) {
    const DateTime start = StudyDay::instant(2026, 9, 1);
    // The exclusive end is the start plus whole days of 86,400,000,000 µs, so 7 days from 1
    // September end at 00:00 on 8 September. This lands on midnight because no clock change falls
    // in the span.
    ExportSelection s{ExportPeriod::custom,
                      ExportDateRange{start, start.addUs(c.days * 86'400'000'000LL)}};
    EXPECT_EQ(s.chartTypeAt(now), c.type) << c.days;
    EXPECT_EQ(s.chartTitleAt(now), c.title) << c.days;
  }
}

TEST(FocusExportCustomRange, PresetsBoundsAndPicking) {
  const DateTime today = StudyDay::instant(2026, 12, 13, 15);
  // The second argument is the moment of the first recorded focus. With none, the earliest
  // selectable day falls back to the same date one year earlier, which is also where the "since
  // the beginning" preset starts.
  ExportCustomRange state(today, std::nullopt);
  EXPECT_EQ(state.firstDate(), StudyDay::instant(2025, 12, 13)) << "a year back without focus";
  struct Preset {
    size_t index;
    const char* label;
    int64_t days;
  };
  const auto presets = state.presets();
  // Every preset but "Ontem" counts today as well as the days it goes back: "7 dias" runs from 6
  // to 13 December, which is 8 days. The month presets go back 90 and 180 fixed days, giving 91
  // and 181, and the last spans 13/12/2025 to 13/12/2026, giving 366.
  for (const Preset& p :
       {Preset{0, "Ontem", 1}, Preset{1, "7 dias", 8}, Preset{2, "30 dias", 31},
        Preset{3, "3 meses", 91}, Preset{4, "6 meses", 181}, Preset{5, "Desde o início", 366}}) {
    EXPECT_EQ(presets[p.index].label, p.label);
    EXPECT_EQ(ExportCustomRange::dayCount(presets[p.index].range), p.days) << p.label;
    // The end is exclusive, so midnight of the 14th is the latest value that still stops at the
    // end of today, the 13th.
    EXPECT_LE(presets[p.index].range.end.epochUs(), StudyDay::instant(2026, 12, 14).epochUs())
        << "no preset reaches past today";
  }
  state.selectPreset(1);
  EXPECT_EQ(state.summaryCount(), "8 dias selecionados");
  EXPECT_EQ(state.boundary(), ExportDateBoundary::end);
  // Choosing a boundary by hand drops the preset mark and moves the calendar to that boundary's
  // date, but must leave the dates themselves alone. Otherwise merely switching between start and
  // end would lose the selection.
  state.selectManualBoundary(ExportDateBoundary::start);
  EXPECT_FALSE(state.preset());
  EXPECT_EQ(state.calendarDate(), StudyDay::instant(2026, 12, 6)) << "the range start";
  EXPECT_EQ(state.summaryCount(), "8 dias selecionados") << "the range stays";

  // The first focus is at 10:00 and the limit comes back as midnight of that day, so the whole
  // first day can be picked.
  ExportCustomRange pick(today, StudyDay::instant(2026, 11, 2, 10));
  EXPECT_EQ(pick.firstDate(), StudyDay::instant(2026, 11, 2));
  EXPECT_EQ(pick.summaryDates(), "Selecione um intervalo para gerar sua exportação personalizada.");
  // With nothing selected yet, one pick makes a one-day range and moves on to the end boundary,
  // which is why the next pick extends the range instead of restarting it. The 18:00 is dropped,
  // as only the day matters.
  pick.onCalendarChanged(StudyDay::instant(2026, 12, 5, 18));
  EXPECT_EQ(pick.summaryCount(), "1 dia selecionado");
  EXPECT_EQ(pick.boundary(), ExportDateBoundary::end);
  pick.onCalendarChanged(StudyDay::instant(2026, 12, 9));
  EXPECT_EQ(pick.summaryDates(), "05/12/26 até 09/12/26");
  // The start wins over an earlier end: picking the 1st against a start on the 5th gives the 5th
  // alone, neither a swapped 1 to 5 nor an inverted range.
  pick.onCalendarChanged(StudyDay::instant(2026, 12, 1));
  EXPECT_EQ(pick.summaryDates(), "05/12/26 até 05/12/26") << "an end before the start collapses";
  pick.selectManualBoundary(ExportDateBoundary::start);
  // The range is 5 to 5 at this point, so a start on the 8th lies past the end. The end is pulled
  // along to the 8th, which keeps the start from ever exceeding the end.
  pick.onCalendarChanged(StudyDay::instant(2026, 12, 8));
  EXPECT_EQ(pick.summaryDates(), "08/12/26 até 08/12/26") << "a start after the end collapses";
}

// ---------------------------------------------------------------- data

struct FakeBackend {
  std::vector<TimerSessionEntry> server;  // newest first
  std::vector<TimerSessionEntry> device;
  // Left empty, it stands for a dashboard that could not be had, and the service has to work the
  // figures out from the session rows.
  std::optional<FocusDashboard> dashboard;
  std::vector<SessionsPageQuery> pages;
  std::vector<FocusDashboardQuery> dashboards;
  ExportProfileNames names{std::string("Ana Lima"), std::string("ana")};

  HistoryExportService service() {
    HistoryExportService::Sources s;
    // The query is taken by value so that it lives in the coroutine's own frame. The captured
    // pointer does not: it stays in the lambda object, which therefore has to exist for as long as
    // a task started from it is running.
    s.fetchPage = [this](SessionsPageQuery q) -> Task<SessionsPage> {
      pages.push_back(q);
      SessionsPage page;
      for (int64_t i = q.offset; i < q.offset + q.pageSize && i < (int64_t)server.size(); ++i)
        page.items.push_back(server[static_cast<size_t>(i)]);
      // A full page claims there is more even when nothing follows, because the fake judges by
      // size alone. With exactly 100 sessions the first page is full, so a second, empty page is
      // requested before the service can stop.
      page.hasMore = (int64_t)page.items.size() >= q.pageSize;
      co_return page;
    };
    s.cachedSessions = [this] { return device; };
    s.dashboard = [this](FocusDashboardQuery q) -> Task<std::optional<FocusDashboard>> {
      dashboards.push_back(q);
      co_return dashboard;
    };
    s.profile = [this]() -> Task<ExportProfileNames> { co_return names; };
    return HistoryExportService(std::move(s));
  }
};

TEST(FocusExportData, PagesStopAtTheLastPageAndAtTwoThousand) {
  const DateTime now = StudyDay::instant(2026, 12, 16, 20);
  const ExportSelection year{ExportPeriod::thisYear, std::nullopt};
  struct Case {
    int onServer;
    size_t pages;
    size_t kept;
  };
  // 99 rows leave the first page short, so one request is enough; 100 fill it and cost a second;
  // 2500 are cut off after 20 pages of 100, which makes 2000 rows.
  for (const Case& c : {Case{99, 1, 99}, Case{100, 2, 100}, Case{2500, 20, 2000}}) {
    FakeBackend fake;
    for (int i = 0; i < c.onServer; ++i)
      fake.server.push_back(session("s" + std::to_string(i),
                                    StudyDay::instant(2026, 12, 16, 8).addUs(-i * 3'600'000'000LL),
                                    1500));
    HistoryExportService service = fake.service();
    ExportData data = runTask(service.buildExportDataAt(year, ExportFormat::excel, now));
    EXPECT_EQ(fake.pages.size(), c.pages) << c.onServer;
    EXPECT_EQ(data.sessions.size(), c.kept) << c.onServer;
    EXPECT_EQ(data.sessions.front().id, "s0") << "the newest are kept";
    // The offset of the last request shows both the step and the stop: for 2500 sessions it is
    // 1900, so pages advance by 100 and nothing is asked beyond the cap.
    EXPECT_EQ(fake.pages.back().offset, static_cast<int64_t>(100 * (c.pages - 1)));
    EXPECT_EQ(fake.pages.front().from, StudyDay::instant(2026, 1, 1));
    EXPECT_EQ(fake.pages.front().to, StudyDay::instant(2027, 1, 1));
  }
}

TEST(FocusExportData, OfflineFallsBackToTheDeviceCopyOfTheRange) {
  FakeBackend fake;
  const DateTime now = StudyDay::instant(2026, 12, 16, 20);
  // The server list and the dashboard are both left empty, so rows and figures can only come from
  // these. The week runs from the 14th to the 21st, exclusive: "early" sits exactly on its first
  // instant and is kept, while "outside", on the 13th, is dropped.
  fake.device = {session("late", StudyDay::instant(2026, 12, 16, 9), 600),
                 session("mid", StudyDay::instant(2026, 12, 15, 23, 59), 1200),
                 session("outside", StudyDay::instant(2026, 12, 13, 10), 600),
                 session("early", StudyDay::instant(2026, 12, 14, 0, 0), 59)};
  HistoryExportService service = fake.service();
  ExportData data = runTask(service.buildExportDataAt(
      ExportSelection{ExportPeriod::thisWeek, std::nullopt}, ExportFormat::text, now));
  ASSERT_EQ(data.sessions.size(), 3u);
  EXPECT_EQ(data.sessions[0].id, "late");
  EXPECT_EQ(data.sessions[2].id, "early");
  // No dashboard: the figures come from the rows; 59 s counts as a session and a day, 0 minutes.
  EXPECT_EQ(data.stats.totalSessions, 3);
  // 600 + 1200 + 59 seconds are 1859, or 30 whole minutes; the remaining 59 seconds are cut off
  // and not rounded up to a 31st minute.
  EXPECT_EQ(data.stats.totalMinutes, 30);
  EXPECT_EQ(data.stats.uniqueDays, 3);
  // Days without focus are present with zero, so a chart gets one point for each of the week's
  // seven days. The same goes for the 24 hours below.
  EXPECT_EQ(data.dailyMinutes.size(), 7u);
  EXPECT_EQ(data.dailyMinutes.at(StudyDay::instant(2026, 12, 14)), 0);
  EXPECT_EQ(data.hourlyMinutes.size(), 24u);
  // The device's 23:59 counts at its hour on the study clock (23 in Brasília, 2 on UTC).
  EXPECT_EQ(data.hourlyMinutes.at(StudyDay::at(data.sessions[1].startedAt).hour), 20);
  EXPECT_EQ(data.name, "Ana Lima");
}

TEST(FocusExportData, ImageReadsOnlyTheDashboard) {
  FakeBackend fake;
  // A row the server could deliver, so the empty page list below proves that it was never asked
  // for and not merely that there was nothing to fetch.
  fake.server = {session("a", StudyDay::instant(2026, 12, 16, 9), 600)};
  FocusDashboard d;
  d.from = focusDayOf(2026, 12, 16);
  // Dashboard days are inclusive at both ends, unlike the export's instants: a single day has the
  // same first and last day.
  d.to = d.from;
  d.kpi.focusSeconds = 7200;
  // Two hours of focus with no sessions at all: the average divides by this count, so zero has to
  // be handled before the division.
  d.kpi.sessions = 0;
  d.kpi.activeDays = 1;
  d.series = {FocusBucket{d.from, 7200, 3, 1}};
  d.hours[9] = 3600;
  // Seven tags, two more than the five an export keeps, so the cut also applies to figures taken
  // from the dashboard.
  for (int i = 0; i < 7; ++i) d.tags.push_back(FocusTagStat{"t" + std::to_string(i), 600, 1});
  // "leitura" comes first although it sorts after "estudo" and has less time. Neither a map
  // ordered by key nor a ranking by minutes would reproduce this order.
  d.activities = {FocusActivityStat{"leitura", 1800}, FocusActivityStat{"estudo", 5400}};
  fake.dashboard = d;
  HistoryExportService service = fake.service();
  ExportData data =
      runTask(service.buildExportDataAt(ExportSelection{ExportPeriod::today, std::nullopt},
                                        ExportFormat::image, StudyDay::instant(2026, 12, 16, 20)));
  EXPECT_TRUE(fake.pages.empty()) << "the image never reads session rows";
  EXPECT_TRUE(data.sessions.empty());
  EXPECT_EQ(data.stats.totalMinutes, 120);
  EXPECT_EQ(data.stats.averageMinutes, 0) << "no sessions: no average";
  EXPECT_EQ(data.stats.topTags.size(), 5u);
  // In the dashboard's order, not the keys'.
  EXPECT_EQ(data.stats.byActivity,
            (std::vector<std::pair<std::string, int64_t>>{{"leitura", 30}, {"estudo", 90}}));
  EXPECT_EQ(data.dailyMinutes.size(), 1u);
  EXPECT_EQ(data.hourlyMinutes.at(9), 60);
  ASSERT_EQ(fake.dashboards.size(), 1u);
  // For today the dashboard is asked for the 16th to the 16th. Passing on the range's exclusive
  // end unchanged would ask for the 17th as well.
  EXPECT_EQ(fake.dashboards[0].from, focusDayOf(2026, 12, 16));
  EXPECT_EQ(fake.dashboards[0].to, focusDayOf(2026, 12, 16));

  // A key the dashboard repeats keeps its first place and takes the later value, not a sum.
  d.activities = {FocusActivityStat{"leitura", 1800}, FocusActivityStat{"estudo", 5400},
                  FocusActivityStat{"leitura", 600}};
  EXPECT_EQ(HistoryExportService::statsFrom(d).byActivity,
            (std::vector<std::pair<std::string, int64_t>>{{"leitura", 10}, {"estudo", 90}}));
}

TEST(FocusExportData, ComputedTagsRankBeforeTheCutAndMonthsFoldOverTheYearEnd) {
  std::vector<TimerSessionEntry> sessions;
  // Times rise with the index, from 10 minutes for t0 to 70 for t6. Ranking before the cut keeps
  // t6 down to t2; taking the first five tags and ranking afterwards would lose t5 and t6 and put
  // t4 on top.
  for (int i = 0; i < 7; ++i)
    sessions.push_back(session("s" + std::to_string(i), StudyDay::instant(2026, 12, 1 + i, 10),
                               (i + 1) * 600, "estudo", {"t" + std::to_string(i)}));
  const HistoryStats st = HistoryExportService::computeStats(sessions);
  ASSERT_EQ(st.topTags.size(), 5u);
  EXPECT_EQ(st.topTags.front(), (std::pair<std::string, int64_t>{"t6", 70}));
  EXPECT_EQ(st.topTags.back(), (std::pair<std::string, int64_t>{"t2", 30}));

  std::map<DateTime, int64_t, ExportDayOrder> daily{{StudyDay::instant(2026, 12, 30), 10},
                                                    {StudyDay::instant(2026, 12, 31), 20},
                                                    {StudyDay::instant(2027, 1, 1), 5}};
  // Each month is keyed by its first day, year included, so 10 + 20 fall under 1 December 2026 and
  // the 5 under 1 January 2027.
  const auto months = HistoryExportService::monthlyFromDaily(daily);
  ASSERT_EQ(months.size(), 2u);
  EXPECT_EQ(months.at(StudyDay::instant(2026, 12, 1)), 30);
  EXPECT_EQ(months.at(StudyDay::instant(2027, 1, 1)), 5);
}

// ---------------------------------------------------------------- workbook

ExportData weekData() {
  // The week shared by the workbook tests: 50 minutes at 07h and 50 at 09h on the 14th, then 40 at
  // 19h on the 16th, 140 in all. The ties are deliberate, and so are the tag and note that begin
  // like formulas. Start times are converted to the machine's zone, which must not change any
  // expected hour or day.
  ExportData d;
  d.selection = {ExportPeriod::thisWeek, std::nullopt};
  d.name = "João Silva";
  d.sessions = {
      session("a", StudyDay::instant(2026, 12, 14, 7, 5).toLocal(), 3000, "estudo",
              {"=SUM(A1)", "enem"}, std::string("@cmd|' /C calc'!A0")),
      session("b", StudyDay::instant(2026, 12, 14, 9, 0).toLocal(), 3000, "leitura", {"enem"}),
      session("c", StudyDay::instant(2026, 12, 16, 19, 30).toLocal(), 2400, "misterio"),
  };
  d.sessions[1].mode = TimerMode::pomodoro;
  d.sessions[1].pomodoroSessionNumber = 2;
  d.stats = HistoryExportService::computeStats(d.sessions);
  // The figures come from the same functions the export uses, in order of need: the sessions must
  // be complete first, and the monthly totals are folded from the daily ones, so they come last.
  d.dailyMinutes = HistoryExportService::computeDailyMinutes(
      d.sessions, d.selection.effectiveRangeAt(StudyDay::instant(2026, 12, 16, 20)));
  d.hourlyMinutes = HistoryExportService::computeMinutesByHour(d.sessions);
  d.monthlyMinutes = HistoryExportService::monthlyFromDaily(d.dailyMinutes);
  return d;
}

TEST(FocusWorkbook, NamesAndFormatters) {
  // Columns count from zero and the letters have no zero digit: 25 is Z, 26 is AA and not BA, and
  // 701, the last two-letter name, is followed by AAA.
  for (auto [col, name] : std::vector<std::pair<uint32_t, std::string>>{
           {0, "A"}, {25, "Z"}, {26, "AA"}, {27, "AB"}, {701, "ZZ"}, {702, "AAA"}})
    EXPECT_EQ(HistoryExcelExportService::columnName(col), name) << col;
  // The column is a zero-based index, so 2 is C, while the second number is the last row as the
  // sheet numbers it. Data always begins at row 3, below the headings, so no first row is passed.
  EXPECT_EQ(HistoryExcelExportService::range(2, 10), "Analises!$C$3:$C$10");
  for (auto [m, text] : std::vector<std::pair<int64_t, std::string>>{
           {0, "0min"}, {59, "59min"}, {60, "1h"}, {61, "1h 1min"}, {90, "1h 30min"}})
    EXPECT_EQ(exportFormatMinutes(m), text) << m;
  EXPECT_EQ(HistoryExcelExportService::formatHours(61), "1.0h");
  EXPECT_EQ(HistoryExcelExportService::formatHours(90), "1.5h");
  // 57 / 60 is 0.95, which a double stores slightly below that value. Plain one-decimal formatting
  // would print 0.9, so the rounding has to be done explicitly.
  EXPECT_EQ(HistoryExcelExportService::formatHours(57), "1.0h") << "0.95 rounds away from zero";

  struct Names {
    std::optional<std::string> name, username;
    const char* file;
    const char* display;
  };
  // The file name prefers the username, turns each run of characters other than plain letters and
  // digits into one dash and trims dashes at the ends: "@@ana.lima--x" gives "ana-lima-x", and
  // "ção" leaves only "o". Blank names count as absent and fall back to "usuario". The display
  // text keeps accents and signs and puts an "@" before the username.
  for (const Names& n :
       {Names{"João Silva", std::nullopt, "Jo-o-Silva", "João Silva"},
        Names{"  ", " ", "usuario", ""}, Names{std::nullopt, std::nullopt, "usuario", ""},
        Names{"Ana", "@@ana.lima--x", "ana-lima-x", "Ana - @@@ana.lima--x"},
        Names{std::nullopt, "ção", "o", "@ção"}}) {
    ExportData d;
    d.name = n.name;
    d.username = n.username;
    EXPECT_EQ(HistoryExcelExportService::fileUserName(d), n.file) << n.file;
    EXPECT_EQ(HistoryExcelExportService::displayUser(d), n.display) << n.file;
  }
  ExportData d;
  EXPECT_EQ(HistoryExcelExportService::fileName(d, StudyDay::instant(2026, 12, 16, 9, 5)),
            "usuario-20261216-0905-Focus-Pexaro.xlsx");
}

// Sheet, row and column are all zero-based here, so (0, 10, 1) is B11 on "Resumo". The result is
// null when the cell is absent or holds something other than text. It points into the workbook's
// own cell, so the workbook must still exist when it is read.
const std::string* textAt(const XlsxWorkbook& b, size_t sheet, uint32_t row, uint32_t col) {
  const auto* c = b.cell(sheet, row, col);
  return c ? std::get_if<std::string>(&c->value) : nullptr;
}

TEST(FocusWorkbook, SummaryInsightsAndChartConditions) {
  const DateTime now = StudyDay::instant(2026, 12, 16, 20);
  HistoryExcelExportService service(std::nullopt, fixedLabel);
  ExportData d = weekData();
  ExportAnalysisRanges r;
  // Building happens in memory and needs no output folder, hence the empty first argument of the
  // service. The last argument receives where each table on the analysis sheet ends.
  XlsxWorkbook b = service.buildWorkbook(d, now, &r);
  // Estudo and Leitura tie at 50 min: the first entry wins.
  EXPECT_EQ(*textAt(b, 0, 10, 1), "Estudo (50min)");
  EXPECT_EQ(*textAt(b, 0, 11, 1), "14/12/2026 com 1h 40min");
  // 07h and 09h both hold 50 min: the earlier hour wins.
  EXPECT_EQ(*textAt(b, 0, 12, 1), "07h com 50min");
  // 2 active days of 7.
  EXPECT_EQ(*textAt(b, 0, 13, 1), "29% dos dias do periodo tiveram foco");
  // These are last rows, with data starting at row 3: seven days end at 9, three activity keys at
  // 5, 24 hours at 26, a single month at 3, seven weekdays at 9 and two tags at 4. The chart
  // ranges are built from such rows, so an error of one here would drop or add a point.
  EXPECT_EQ(r, (ExportAnalysisRanges{9, 5, 26, 3, 9, 4}));
  // The week has a daily, an hourly, an activity, a weekday and a tag chart. It touches only one
  // month, so no monthly chart is added.
  ASSERT_EQ(b.charts(1).size(), 5u);
  EXPECT_EQ(b.charts(1)[3].title, "Minutos por dia da semana");
  EXPECT_EQ(b.charts(1)[3].categories, "Analises!$U$3:$U$9");
  EXPECT_EQ(b.charts(1)[4].title, "Top tags");
  EXPECT_EQ(b.charts(1)[4].lastRow - b.charts(1)[4].firstRow, 15u);

  // Three of eight days, and an empty export: placeholders and only two charts.
  ExportData empty;
  empty.selection = {ExportPeriod::custom, ExportDateRange{StudyDay::instant(2026, 12, 1),
                                                           StudyDay::instant(2026, 12, 9)}};
  // An empty list still yields all 24 hours at zero, which is what lets the hourly chart exist
  // without any activity.
  empty.hourlyMinutes = HistoryExportService::computeMinutesByHour({});
  // One active day out of the eight from 1 to 8 December is 12.5 %, and the exact half goes up to
  // 13. The count comes from the given figures, which is why it can be 1 with no sessions listed.
  empty.stats.uniqueDays = 1;
  XlsxWorkbook e = service.buildWorkbook(empty, now, &r);
  EXPECT_EQ(*textAt(e, 0, 10, 1), "Sem atividade no periodo");
  EXPECT_EQ(*textAt(e, 0, 11, 1), "Sem sessoes no periodo");
  EXPECT_EQ(*textAt(e, 0, 13, 1), "13% dos dias do periodo tiveram foco");
  EXPECT_EQ(*textAt(e, 3, 4, 0), "Sem sessoes no periodo exportado.");
  EXPECT_EQ(*textAt(e, 2, 2, 5), "Sem atividades no periodo.");
  ASSERT_EQ(e.charts(1).size(), 2u) << "hourly and weekday charts always exist";
  EXPECT_EQ(e.charts(1)[0].title, "Distribuicao por hora");

  // A year draws its months.
  ExportData year;
  // No daily or monthly minutes are filled in, yet twelve month rows are expected, from 3 to 14.
  // The months therefore come from the selected period and not from the recorded data.
  year.selection = {ExportPeriod::thisYear, std::nullopt};
  year.hourlyMinutes = empty.hourlyMinutes;
  XlsxWorkbook y = service.buildWorkbook(year, now, &r);
  EXPECT_EQ(r.monthly, 14u);
  EXPECT_EQ(y.charts(1).back().title, "Minutos por mes");
  EXPECT_EQ(y.charts(1).back().values, "Analises!$Q$3:$Q$14");
}

// The per-hour figures are on the study clock, as the dashboard's hours are: an offline
// export names the same hours as an online one, and a row's minutes and sessions agree.
TEST(FocusWorkbook, HoursOnTheStudyClockAcrossBothMidnights) {
  ExportData d;
  d.selection = {ExportPeriod::thisWeek, std::nullopt};
  d.sessions = {
      session("late", StudyDay::instant(2026, 12, 28, 23, 50).toLocal(), 1200),  // 02:50 UTC
      session("night", StudyDay::instant(2026, 12, 29, 2, 10).toLocal(), 1500),  // 05:10 UTC
      session("morning", StudyDay::instant(2026, 12, 29, 9, 0).toLocal(), 600),
  };
  d.stats = HistoryExportService::computeStats(d.sessions);
  d.hourlyMinutes = HistoryExportService::computeMinutesByHour(d.sessions);
  // The whole map is compared, not only the busy hours, so a minute counted at a wrong hour fails
  // even where the right hour also looks correct.
  std::map<int, int64_t> expected;
  for (int h = 0; h < 24; ++h) expected[h] = 0;
  expected[23] = 20;
  expected[2] = 25;
  expected[9] = 10;
  EXPECT_EQ(d.hourlyMinutes, expected);

  HistoryExcelExportService service(std::nullopt, fixedLabel);
  XlsxWorkbook b = service.buildWorkbook(d, StudyDay::instant(2026, 12, 29, 10).toLocal());
  EXPECT_EQ(*textAt(b, 0, 12, 1), "02h com 25min");
  // Returns -1 when the cell is absent or not an integer, a value no count can take, so an empty
  // cell cannot pass for zero minutes.
  auto number = [&](uint32_t row, uint32_t col) {
    const auto* c = b.cell(2, row, col);
    return c && std::holds_alternative<int64_t>(c->value) ? std::get<int64_t>(c->value) : -1;
  };
  // Hour 5 is the telling one: read in UTC, the 02:10 session would land there and hour 23 would
  // be empty. On the study clock 23h holds 20 minutes, 2h holds 25 and 5h none. Minutes and
  // session counts are checked side by side because both must put a session at the same hour.
  for (int h : {2, 5, 9, 23}) {
    SCOPED_TRACE(h);
    const int64_t minutes = expected[h];
    EXPECT_EQ(*textAt(b, 2, 2 + h, 11), fmt::format("{:02}h", h));
    EXPECT_EQ(number(2 + h, 12), minutes);
    EXPECT_EQ(number(2 + h, 13), minutes > 0 ? 1 : 0) << "sessions counted at the same hour";
  }
}

// The workbook as an independent reader sees it.
TEST(FocusWorkbook, ReadBackByOpenpyxl) {
  if (!g_file_test("/usr/lib/python3/dist-packages/openpyxl", G_FILE_TEST_IS_DIR))
    GTEST_SKIP() << "python3-openpyxl is not installed";
  test::TempDir dir;
  const DateTime now = StudyDay::instant(2026, 12, 16, 20, 7);
  HistoryExcelExportService service(dir.path().string(), fixedLabel);
  ExportData month = weekData();
  month.selection = {ExportPeriod::thisMonth, std::nullopt};
  // The sample was computed for its week. After the period is widened to the month the daily table
  // has to be redone, or it would still have 7 rows and not the 31 expected below.
  month.dailyMinutes = HistoryExportService::computeDailyMinutes(
      month.sessions, month.selection.effectiveRangeAt(now));
  const std::string path = service.saveAt(month, now);
  EXPECT_EQ(std::filesystem::path(path).filename(), "Jo-o-Silva-20261216-2007-Focus-Pexaro.xlsx");

  const std::string script = std::string(PEXARO_SOURCE_DIR) + "/tests/timer/read_focus_workbook.py";
  // The list holds bare pointers into script and path, so both strings must outlive the call, and
  // the closing null is how the callee finds the end. The cast is needed because GLib's parameter
  // isn't const; the strings are only read.
  const char* argv[] = {"/usr/bin/python3", script.c_str(), path.c_str(), nullptr};
  gchar* out = nullptr;
  gchar* err = nullptr;
  gint status = 0;
  ASSERT_TRUE(g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_DEFAULT, nullptr,
                           nullptr, &out, &err, &status, nullptr));
  // Copied before the buffers are released, since GLib allocates them and the caller has to free
  // them. A null buffer becomes an empty string, as building one from null is undefined.
  const std::string stdoutText = out ? out : "", stderrText = err ? err : "";
  g_free(out);
  g_free(err);
  // A successful spawn only means the process ran. This also fails on a non-zero exit or a signal,
  // and it comes before the parsing so that the reader's own error text is shown and not a JSON
  // one.
  ASSERT_TRUE(g_spawn_check_wait_status(status, nullptr)) << stderrText;
  const nlohmann::json j = nlohmann::json::parse(stdoutText);

  EXPECT_EQ(j["sheets"], nlohmann::json({"Resumo", "Graficos", "Analises", "Sessoes"}));
  EXPECT_EQ(j["active"], "Resumo");
  const auto& merges = j["merges"]["Resumo"];
  for (const char* m : {"A1:H1", "A2:H2", "A4:B4", "G6:H6", "A9:H9", "B11:H11", "A18:C18",
                        "E18:G18", "A29:H29", "A30:H30"})
    EXPECT_NE(std::find(merges.begin(), merges.end(), m), merges.end()) << m;
  EXPECT_EQ(j["cells"]["Resumo"]["A1"], "Focus Pexaro");
  EXPECT_EQ(j["fill"]["Resumo.A1"], "FF1F4E79");
  EXPECT_EQ(j["fill"]["Resumo.A1.bold"], true);
  EXPECT_EQ(j["height"]["Resumo.1"], 32);
  EXPECT_NEAR(j["width"]["Resumo.A"].get<double>(), 16, 1);
  EXPECT_EQ(j["cells"]["Resumo"]["C5"], 3) << "the session count is a number";
  EXPECT_EQ(j["formats"]["Resumo"]["C20"], "0%");

  // Sessoes: newest first, real dates, formulas kept as plain text.
  const auto& s = j["cells"]["Sessoes"];
  // Cell names now count from 1 and the first session is in row 5. The sample is stored oldest
  // first and listed newest first, so row 5 is the session of the 16th, row 6 the pomodoro one and
  // row 7 the one with formula-like text.
  EXPECT_EQ(s["A2"], "Este Mês | 3 sessoes");
  // A session's own time is on the study clock, as the periods that list it.
  const CivilDateTime c = StudyDay::at(month.sessions[2].startedAt);
  EXPECT_EQ(s["A5"], fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:00", c.year, c.month, c.day, c.hour,
                                 c.minute));
  EXPECT_EQ(j["formats"]["Sessoes"]["A5"], "dd/mm/yyyy hh:mm");
  EXPECT_EQ(j["formats"]["Sessoes"]["C5"], "dd/mm/yyyy");
  EXPECT_EQ(s["I5"], "Estudo");
  EXPECT_EQ(s["J7"], "=SUM(A1), enem");
  EXPECT_EQ(j["kinds"]["Sessoes"]["J7"], "s") << "a tag that looks like a formula stays text";
  EXPECT_EQ(s["K7"], "@cmd|' /C calc'!A0");
  EXPECT_EQ(s["H6"], "Pomodoro");
  EXPECT_EQ(s["L6"], 2);
  EXPECT_EQ(j["formats"]["Sessoes"]["G5"], "0.0");

  const auto& a = j["cells"]["Analises"];
  // December's 31 days fill rows 3 to 33, so this is the last day of the month. The range is
  // filled to its end although the current moment is the 16th.
  EXPECT_EQ(a["A33"], "2026-12-31T00:00:00");
  EXPECT_EQ(a["L3"], "00h");
  EXPECT_EQ(a["P3"], "dez/2026");
  // Weekday rows run from Monday in row 3 to Sunday in row 9.
  EXPECT_EQ(a["U9"], "Domingo");

  ASSERT_EQ(j["charts"].size(), 5u);
  const auto& daily = j["charts"][0];
  EXPECT_EQ(daily["type"], "lineChart");
  EXPECT_EQ(daily["title"], "Evolucao diaria");
  EXPECT_EQ(daily["categories"], "Analises!$A$3:$A$33");
  EXPECT_EQ(daily["values"], "Analises!$B$3:$B$33");
  // Anchors are zero-based column and row. The first chart covers columns 0 to 10 and the second
  // begins at column 11, so the two stand side by side without overlapping.
  EXPECT_EQ(daily["from"], nlohmann::json({0, 3}));
  EXPECT_EQ(daily["to"], nlohmann::json({10, 19}));
  EXPECT_EQ(j["charts"][1]["categories"], "Analises!$L$3:$L$26");
  EXPECT_EQ(j["charts"][1]["from"], nlohmann::json({11, 3}));
  EXPECT_EQ(j["charts"][2]["type"], "barChart");
  EXPECT_EQ(j["charts"][2]["grouping"], "clustered");
  // Three rows, because activities are grouped by key and not by label: the unknown key keeps its
  // own row even though it is shown under the same name as the first.
  EXPECT_EQ(j["charts"][2]["values"], "Analises!$G$3:$G$5");
  EXPECT_EQ(a["F5"], "Estudo") << "an unknown activity key reads as the study activity";
  EXPECT_EQ(j["charts"][3]["title"], "Minutos por dia da semana");
  EXPECT_EQ(j["charts"][4]["from"], nlohmann::json({0, 41}));
  EXPECT_EQ(j["charts"][4]["to"], nlohmann::json({10, 56}));
}

TEST(FocusWorkbook, NothingHalfWrittenWhenTheFolderIsMissingOrRefused) {
  test::TempDir dir;
  const DateTime now = StudyDay::instant(2026, 12, 16, 20, 7);
  HistoryExcelExportService missing((dir.path() / "nao-existe").string(), fixedLabel);
  EXPECT_THROW(missing.saveAt(weekData(), now), std::runtime_error);
  // A folder where the file should go: the rename fails and nothing else is left behind.
  HistoryExcelExportService blocked(dir.path().string(), fixedLabel);
  // The name is a function of the data and the moment, so asking for it with the same arguments
  // gives exactly the path the save will use.
  std::filesystem::create_directory(dir.path() /
                                    HistoryExcelExportService::fileName(weekData(), now));
  EXPECT_THROW(blocked.saveAt(weekData(), now), std::runtime_error);
  // Counted before the next folder is created: the only entry may be the blocking folder, so a
  // temporary file left after the failed save would make it 2.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
  const auto locked = dir.path() / "travada";
  std::filesystem::create_directory(locked);
  // Read and execute stay so that the folder can still be entered and listed for the emptiness
  // check; only creating files in it is refused.
  std::filesystem::permissions(
      locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  HistoryExcelExportService refused(locked.string(), fixedLabel);
  // Only where folder permissions hold (not as root).
  if (access(locked.c_str(), W_OK) != 0) {
    EXPECT_THROW(refused.saveAt(weekData(), now), std::runtime_error);
    EXPECT_TRUE(std::filesystem::is_empty(locked));
  }
  // Write permission is given back whatever happened above, so that the folder and anything left
  // in it can be deleted. The checks before it are non-fatal, so a failed one does not skip this
  // line.
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

// The machine's zone for one case; the study clock is Brasília's whatever it says.
class ScopedTz {
 public:
  // The old value is copied before it is replaced, as the pointer from getenv may stop being valid
  // once setenv runs. tzset makes the C library take up the new zone at once. The environment
  // belongs to the whole process, so nothing else should be reading the time zone meanwhile.
  explicit ScopedTz(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  // Puts back the previous zone, and removes the variable if there was none: an empty TZ is not
  // the same as an unset one.
  ~ScopedTz() {
    if (old_)
      ::setenv("TZ", old_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

 private:
  // Empty means TZ was not set at construction.
  std::optional<std::string> old_;
};

// "Hoje" at 22:15 in Brasília on 30 December is that day on a machine in Brasília and on one in
// UTC (01:15 on the 31st): the range, the dashboard's days and the sessions fetched all name it,
// and every file's summary counts the sessions it lists. The fakes answer as the server does:
// sessions by instant, the dashboard by study day.
TEST(FocusExportStudyDay, TodayFollowsTheStudyClockInEitherZone) {
  for (const char* tz : {"UTC", "America/Sao_Paulo"}) {
    SCOPED_TRACE(tz);
    ScopedTz zone(tz);
    const DateTime now = StudyDay::instant(2026, 12, 30, 22, 15);
    // The times straddle midnight in UTC: "night" is 00:10 on the 31st there and "yesterday" 02:30
    // on the 30th. Days cut in UTC would lose the first and take in the second. "rest" falls
    // within the day but is a break, so it must not count as focus.
    const std::vector<TimerSessionEntry> all = {
        session("night", StudyDay::instant(2026, 12, 30, 21, 10), 2400),
        session("rest", StudyDay::instant(2026, 12, 30, 20, 50), 600, "descanso"),
        session("morning", StudyDay::instant(2026, 12, 30, 8, 0), 3000),
        session("yesterday", StudyDay::instant(2026, 12, 29, 23, 30), 1200),
    };
    std::vector<SessionsPageQuery> pages;
    std::vector<FocusDashboardQuery> asked;
    HistoryExportService::Sources src;
    // Answers with all matching rows in one page and ignores offset and size, which is enough for
    // a handful of sessions. The start is inclusive and the end exclusive. It refers to the local
    // lists, so they are declared before the service and outlive it.
    src.fetchPage = [&](SessionsPageQuery q) -> Task<SessionsPage> {
      pages.push_back(q);
      SessionsPage page;
      for (const auto& s : all)
        if (s.startedAt.epochUs() >= q.from->epochUs() && s.startedAt.epochUs() < q.to->epochUs())
          page.items.push_back(s);
      co_return page;
    };
    src.cachedSessions = [] { return std::vector<TimerSessionEntry>{}; };
    src.dashboard = [&](FocusDashboardQuery q) -> Task<std::optional<FocusDashboard>> {
      asked.push_back(q);
      FocusDashboard d;
      d.from = *q.from;
      d.to = q.to;
      for (const auto& s : all) {
        const CivilDateTime f = StudyDay::at(s.startedAt);
        const FocusDay day = focusDayOf(f.year, f.month, f.day);
        // Both ends count as included here, and breaks are skipped. For the 30th that leaves 2400
        // + 3000 seconds: two sessions and 90 minutes.
        if (day < *q.from || day > q.to || s.activityType == "descanso") continue;
        d.kpi.focusSeconds += s.durationSeconds;
        ++d.kpi.sessions;
        d.kpi.activeDays = 1;
      }
      co_return d;
    };
    src.profile = []() -> Task<ExportProfileNames> { co_return ExportProfileNames{}; };
    HistoryExportService service(std::move(src));
    const ExportSelection today{ExportPeriod::today, std::nullopt};
    const ExportDateRange range = today.effectiveRangeAt(now);
    EXPECT_EQ(range.start, StudyDay::instant(2026, 12, 30));
    EXPECT_EQ(range.end, StudyDay::instant(2026, 12, 31));

    for (ExportFormat format : {ExportFormat::text, ExportFormat::excel, ExportFormat::json}) {
      // Cleared for each format, so the queries checked below belong to this export and not to the
      // one before it.
      pages.clear();
      asked.clear();
      ExportData data = runTask(service.buildExportDataAt(today, format, now));
      ASSERT_FALSE(asked.empty());
      EXPECT_EQ(*asked.back().from, focusDayOf(2026, 12, 30));
      EXPECT_EQ(asked.back().to, focusDayOf(2026, 12, 30));
      ASSERT_FALSE(pages.empty());
      EXPECT_EQ(*pages.front().from, StudyDay::instant(2026, 12, 30));
      // Recounted from the listed rows, breaks aside, and compared with the summary, which comes
      // from the dashboard. The two sources select by different means, instants and study days, so
      // they agree only if both name the same day.
      int64_t focusListed = 0, seconds = 0;
      for (const auto& s : data.sessions)
        if (s.activityType != "descanso") ++focusListed, seconds += s.durationSeconds;
      EXPECT_EQ(focusListed, 2);
      EXPECT_EQ(data.stats.totalSessions, focusListed);
      EXPECT_EQ(data.stats.totalMinutes, seconds / 60);
    }
    ExportData data = runTask(service.buildExportDataAt(today, ExportFormat::text, now));
    const std::string text = HistoryTextExportService(fixedLabel).buildTextAt(data, now);
    // The report prints the last day included, so an exclusive end at midnight of the 31st has to
    // appear as the 30th.
    EXPECT_NE(text.find("  Intervalo: 30/12/2026 → 30/12/2026\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  Gerado em: 30/12/2026 22:15\n"), std::string::npos);
    EXPECT_NE(text.find("  Sessões              2\n"), std::string::npos);
    EXPECT_NE(text.find("[30/12/2026 21:10]"), std::string::npos);
    EXPECT_EQ(text.find("29/12/2026 23:30"), std::string::npos);
  }
}

// ---------------------------------------------------------------- reports

TEST(FocusReports, TextGolden) {
  ExportData d;
  d.selection = {ExportPeriod::thisWeek, std::nullopt};
  d.name = "Ana Lima";
  d.username = "ana";
  // The figures are set by hand and deliberately don't follow from the sessions, both of which are
  // "estudo". The 90 % and 10 % expected below show that the report prints the figures it is given
  // and doesn't recount the rows.
  d.stats.totalMinutes = 10;
  d.stats.totalSessions = 2;
  d.stats.averageMinutes = 5;
  d.stats.uniqueDays = 2;
  d.stats.longestSessionMinutes = 9;
  d.stats.byActivity = {{"estudo", 9}, {"uma-atividade-de-nome-longo", 1}};
  d.stats.topTags = {{"enem", 9}};
  // Given newest first, while the expected text lists the 14th before the 15th: the report does
  // its own ordering.
  d.sessions = {session("b", StudyDay::instant(2026, 12, 15, 8, 0), 60),
                session("a", StudyDay::instant(2026, 12, 14, 7, 5), 540, "estudo", {"enem", "mat"},
                        std::string("Revisar funções"))};
  // The second label is longer than the label column, so the expected line has no padding and just
  // one space before the minutes. It is neither cut nor run into the number.
  HistoryTextExportService service([](std::string_view key) {
    return key == "estudo" ? std::string("Estudo") : std::string("Atividade com 25 letras!!");
  });
  const std::string text = service.buildTextAt(d, StudyDay::instant(2026, 12, 16, 20, 7));
  const std::string expected =
      "═══════════════════════════════════════════\n"
      "  Pexaro — Histórico de Estudos\n"
      "═══════════════════════════════════════════\n"
      "\n"
      "  Usuário:   Ana Lima\n"
      "  Username:  @ana\n"
      "\n"
      "  Período:   Esta Semana\n"
      "  Intervalo: 14/12/2026 → 20/12/2026\n"
      "  Gerado em: 16/12/2026 20:07\n"
      "\n"
      "── Resumo ──────────────────────────────────\n"
      "  Total de tempo       10min\n"
      "  Sessões              2\n"
      "  Média por sessão     5min\n"
      "  Dias ativos          2\n"
      "  Maior sessão         9min\n"
      "\n"
      "── Por Atividade ───────────────────────────\n"
      "  Estudo               9min  (90%)\n"
      "  Atividade com 25 letras!! 1min  (10%)\n"
      "\n"
      "── Top Tags ────────────────────────────────\n"
      "   1. enem               9min\n"
      "\n"
      "── Sessões ─────────────────────────────────\n"
      "  [14/12/2026 07:05]  Estudo · 9min  #enem #mat\n"
      "    Nota: Revisar funções\n"
      "  [15/12/2026 08:00]  Estudo · 1min\n"
      "\n"
      "═══════════════════════════════════════════\n"
      "  Feito com Pexaro (https://pexaro.com.br)\n"
      "═══════════════════════════════════════════\n";
  EXPECT_EQ(text, expected);

  // No profile and nothing recorded: no user lines, the summary at zero.
  ExportData empty;
  // Sections without content disappear along with their headings, but the summary is always
  // printed, with zeros.
  empty.selection = d.selection;
  const std::string bare = service.buildTextAt(empty, StudyDay::instant(2026, 12, 16, 20, 7));
  EXPECT_EQ(bare.find("Usuário"), std::string::npos);
  EXPECT_NE(bare.find("  Total de tempo       0min\n"), std::string::npos);
  EXPECT_EQ(bare.find("Por Atividade"), std::string::npos);
}

// The activities keep the order they were first met in every report: "zumba" before "estudo"
// though its key sorts after, and ahead on their tie in the text report.
TEST(FocusReports, ActivitiesKeepTheOrderTheyWereFirstMet) {
  ExportData d;
  d.selection = {ExportPeriod::thisWeek, std::nullopt};
  // The totals are 10, 20 and 5 + 5 = 10 minutes. Ordering by key would put "estudo" first and
  // ordering by time would put "leitura" first, so the expected order can only be that of first
  // appearance.
  d.sessions = {session("a", StudyDay::instant(2026, 12, 14, 7, 0), 600, "zumba"),
                session("b", StudyDay::instant(2026, 12, 14, 8, 0), 1200, "leitura"),
                session("c", StudyDay::instant(2026, 12, 14, 9, 0), 300, "estudo"),
                session("d", StudyDay::instant(2026, 12, 15, 9, 0), 300, "estudo")};
  d.stats = HistoryExportService::computeStats(d.sessions);
  EXPECT_EQ(d.stats.byActivity, (std::vector<std::pair<std::string, int64_t>>{
                                    {"zumba", 10}, {"leitura", 20}, {"estudo", 10}}));
  HistoryTextExportService service([](std::string_view key) { return std::string(key); });
  const DateTime now = StudyDay::instant(2026, 12, 16, 20, 7);
  // The ordered variant is essential: the default JSON type sorts object keys when parsing, which
  // would hide the order under test.
  const auto j = nlohmann::ordered_json::parse(service.buildJsonAt(d, now));
  EXPECT_EQ(j["byActivity"].dump(), R"({"zumba":10,"leitura":20,"estudo":10})");
  const std::string text = service.buildTextAt(d, now);
  // The same pattern also occurs in the session lines further down. The search stops at the first
  // hit, which is in the activity section because that section is printed earlier.
  const auto zumba = text.find("  zumba "), leitura = text.find("  leitura "),
             estudo = text.find("  estudo ");
  ASSERT_NE(zumba, std::string::npos);
  EXPECT_LT(zumba, leitura);
  EXPECT_LT(leitura, estudo);
}

TEST(FocusReports, JsonOrderedWithMeta) {
  ExportData d;
  d.selection = {ExportPeriod::thisWeek, std::nullopt};
  d.username = "ana";
  d.stats.totalMinutes = 9;
  d.stats.byActivity = {{"misterio", 9}};
  d.sessions = {session("b", StudyDay::instant(2026, 12, 15, 8, 0), 60),
                session("a", StudyDay::instant(2026, 12, 14, 7, 5), 540, "misterio", {"enem"},
                        std::string("Nota"))};
  // This is the newer session, so it ends up second in the document, where the pomodoro number is
  // looked for.
  d.sessions[0].mode = TimerMode::pomodoro;
  d.sessions[0].pomodoroSessionNumber = 3;
  HistoryTextExportService service(fixedLabel);
  const DateTime now = StudyDay::instant(2026, 12, 16, 20, 7);
  const std::string text = service.buildJsonAt(d, now);
  const auto j = nlohmann::ordered_json::parse(text);
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"$meta", "period", "user", "summary", "byActivity",
                                            "topTags", "sessions"}));
  EXPECT_EQ(j["$meta"]["app"], "Pexaro");
  EXPECT_EQ(j["$meta"]["version"], "1.0");
  EXPECT_EQ(j["$meta"]["exportedAt"].get<std::string>().back(), 'Z');
  // The end is again the last day included, the 20th, although the range itself stops at midnight
  // of the 21st.
  EXPECT_EQ(j["period"], nlohmann::ordered_json::parse(
                             R"({"label":"Esta Semana","start":"2026-12-14","end":"2026-12-20"})"));
  EXPECT_EQ(j["user"].dump(), R"({"username":"ana"})");
  EXPECT_EQ(j["byActivity"].dump(), R"({"misterio":9})") << "keys, not labels";
  EXPECT_EQ(j["sessions"][0]["id"], "a") << "oldest first";
  // Comparing the dumped text checks the order of the fields as well as their values, and that no
  // pomodoro number appears on a stopwatch session. The start time is written in UTC, and 540
  // seconds give 9 minutes.
  EXPECT_EQ(
      j["sessions"][0].dump(),
      nlohmann::ordered_json({{"id", "a"},
                              {"startedAt", StudyDay::instant(2026, 12, 14, 7, 5).toUtc().toIso()},
                              {"durationMinutes", 9},
                              {"durationSeconds", 540},
                              {"mode", "stopwatch"},
                              {"activity", "misterio"},
                              {"tags", {"enem"}},
                              {"notes", "Nota"}})
          .dump());
  // A session without tags has no such field at all, instead of an empty list.
  EXPECT_FALSE(j["sessions"][1].contains("tags"));
  EXPECT_EQ(j["sessions"][1]["pomodoroSessionNumber"], 3);
  EXPECT_NE(text.find("\n  \"$meta\": {\n    \"app\": \"Pexaro\","), std::string::npos)
      << "two-space indent";
  // Absence is shown in two ways: the user block is left out when there is no name, while the
  // session list is always there, empty if need be, so a consumer can loop over it without
  // checking.
  ExportData none;
  const auto e = nlohmann::ordered_json::parse(service.buildJsonAt(none, now));
  EXPECT_FALSE(e.contains("user"));
  EXPECT_EQ(e["sessions"].dump(), "[]");
}

}  // namespace
}  // namespace pexaro
