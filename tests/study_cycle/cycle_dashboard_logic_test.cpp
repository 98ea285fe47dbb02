// The cycle dashboard's pure parts: the range, when a stored copy is fresh, the six key
// figures, the detail rows and the text and JSON reports on a frozen clock.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "features/screens/study_cycle/dashboard/models/dash_detail.h"
#include "features/screens/study_cycle/dashboard/models/dashboard_range.h"
#include "features/screens/study_cycle/dashboard/services/cycle_export_flow.h"
#include "features/screens/study_cycle/dashboard/services/cycle_text_export_service.h"
#include "features/screens/study_cycle/dashboard/services/study_cycle_dashboard_service.h"
#include "features/screens/study_cycle/dashboard/shared/dash_kpis.h"
#include "features/screens/study_cycle/dashboard/views/dash_sections.h"
#include "support/fake_clock.h"

namespace pexaro {
namespace {

// Swaps the process-wide TZ variable for the length of a scope and puts the earlier state back on
// exit, so one test's zone can't leak into the next. The change reaches the whole process, so two
// of these must nest and not run side by side on different threads.
class ScopedZone {
 public:
  // Saves the old state before setenv overwrites it. tzset then makes the C library reread TZ, so
  // local-time calls after this line use the new zone.
  explicit ScopedZone(const char* tz) {
    // The value is copied into a string because the pointer getenv returns may stop being valid
    // once setenv changes the variable.
    if (const char* old = std::getenv("TZ")) old_ = old;
    had_ = std::getenv("TZ") != nullptr;
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  // Undoes the constructor in the same two steps: variable first, then tzset, so the library's
  // zone state matches the restored variable.
  ~ScopedZone() {
    // A variable that was not set before is removed again, since an unset TZ and an empty one can
    // select different zones.
    if (had_)
      ::setenv("TZ", old_.c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::string old_;
  // Kept apart from old_, which is empty both when TZ was unset and when it was set to nothing.
  bool had_ = false;
};

// The match is on the whole text: a valid number with a suffix, such as "12sem", gives no range,
// and neither does a week count outside the four, such as 13, nor a missing parameter.
TEST(CycleDashboardRange, ParsesOnlyTheFourWeekCounts) {
  struct Case {
    std::optional<std::string_view> text;
    std::optional<DashboardRange> range;
  };
  for (const Case& c :
       {Case{"4", DashboardRange::w4}, Case{"12", DashboardRange::w12},
        Case{"26", DashboardRange::w26}, Case{"52", DashboardRange::w52}, Case{"13", std::nullopt},
        Case{"8", std::nullopt}, Case{"7", std::nullopt}, Case{"doze", std::nullopt},
        Case{"12sem", std::nullopt}, Case{"", std::nullopt}, Case{std::nullopt, std::nullopt}})
    EXPECT_EQ(parseDashboardRange(c.text), c.range) << c.text.value_or("(none)");
  // The chips' texts, also the story card's badge.
  EXPECT_EQ(dashboardRangeShortLabel(DashboardRange::w4), "4 sem");
  EXPECT_EQ(dashboardRangeShortLabel(DashboardRange::w12), "12 sem");
  // The two longer ranges are worded in months and years, so a label can't be built from the week
  // count alone.
  EXPECT_EQ(dashboardRangeShortLabel(DashboardRange::w26), "6 meses");
  EXPECT_EQ(dashboardRangeShortLabel(DashboardRange::w52), "1 ano");
  EXPECT_EQ(dashboardRangeLabel(DashboardRange::w12), "12 semanas");
  // The file name carries the week count without spaces, unlike the chip's "12 sem".
  EXPECT_EQ(cycleExportFileBase(DashboardRange::w12), "ciclo_12sem");
}

// A group that fails the check is dropped and the rest of the location stays intact. "a&range=52"
// shows why: pasted in as it is, it would add a second range parameter to the query.
TEST(CycleDashboardRange, AGroupIdEntersTheLocationOnlyWhenItLooksLikeOne) {
  struct Case {
    std::optional<std::string> group;
    const char* location;
  };
  // The function takes only the group, so the range in the expected location is 12 in each case,
  // whether or not a group follows.
  const std::string base = "/ciclo-de-estudos/dashboard?range=12";
  for (const Case& c :
       {Case{std::nullopt, ""}, Case{"", ""},
        Case{"0f8c2a1e-5b7d-4c3a-9e21-6d4b8f0a7c55", "&group=0f8c2a1e-5b7d-4c3a-9e21-6d4b8f0a7c55"},
        Case{"grupo_1", "&group=grupo_1"}, Case{"a&range=52", ""}, Case{"../../config", ""},
        Case{"x y", ""}, Case{std::string(65, 'a'), ""}})
    EXPECT_EQ(cycleDashboardLocation(c.group), base + c.location) << c.group.value_or("(none)");
}

// Staleness has two independent triggers, age and the change of day in Brasília. The cases move
// one while holding the other still, so a failure points to the rule that broke.
TEST(CycleDashboardFreshness, TenMinutesOrANewBrasiliaDayMakeACopyStale) {
  // Manaus is an hour behind Brasília, so around the turn its local date still reads 10 March when
  // the study day is already the 11th. Code that used the device's date would pass or fail by
  // zone.
  for (const char* zone : {"UTC", "America/Manaus"}) {
    ScopedZone tz(zone);
    SCOPED_TRACE(zone);
    // 10 March, 20:00 UTC: 17:00 in Brasília.
    test::FakeClock clock(DateTime::utc(2025, 3, 10, 20, 0).epochMs());
    StudyCycleDashboard d;
    // Built after the zone is set, so this is midnight of 10 March in the zone under test. Only
    // the calendar date is meant to count.
    d.today = DateTime::local(2025, 3, 10);
    // The lambda reads the clock at each call, so an age is always measured back from the current
    // fake time, including after the clock is moved below.
    auto fetched = [&](int64_t msAgo) {
      StudyCycleDashboardSnapshot s{1, DateTime::fromEpochMs(clock.nowMs() - msAgo), d};
      return s;
    };
    struct Age {
      int64_t ms;
      bool stale;
    };
    // The limit is inclusive: at 599,999 ms the copy is fresh and at 600,000 ms it is stale. Even
    // the oldest case, one hour, was fetched on the same Brasília day, so age alone decides here.
    for (const Age& a : {Age{0, false}, Age{9 * 60'000, false}, Age{10 * 60'000 - 1, false},
                         Age{10 * 60'000, true}, Age{3'600'000, true}})
      EXPECT_EQ(StudyCycleDashboardService::isStaleSnapshot(fetched(a.ms)), a.stale) << a.ms;

    // The study day turns at 03:00 UTC on 11 March, whatever the device's zone.
    clock.setNowMs(DateTime::utc(2025, 3, 11, 2, 59, 59).epochMs());
    // 02:59:59 UTC is 23:59:59 on 10 March in Brasília, which still matches d.today.
    EXPECT_FALSE(StudyCycleDashboardService::isStaleSnapshot(fetched(60'000)));
    clock.setNowMs(DateTime::utc(2025, 3, 11, 3, 0, 0).epochMs());
    // The copy is again just one minute old, far below the age limit, so only the new day can make
    // it stale.
    EXPECT_TRUE(StudyCycleDashboardService::isStaleSnapshot(fetched(60'000)));
    const CivilDateTime brt = StudyCycleDashboardService::todayBrt().fields();
    // In the Manaus pass the local clock shows 23:00 on 10 March at this instant, yet the day must
    // be 11. The hour is 0 because the result is a date at midnight, not the current time.
    EXPECT_EQ(brt.day, 11);
    EXPECT_EQ(brt.hour, 0);

    // A snapshot without a dashboard goes stale by age only.
    StudyCycleDashboardSnapshot bare{1, DateTime::fromEpochMs(clock.nowMs() - 60'000), {}};
    // This copy was fetched at 02:59 UTC, on the other side of the day's turn, and still counts as
    // fresh: with no dashboard there is no day to compare.
    EXPECT_FALSE(StudyCycleDashboardService::isStaleSnapshot(bare));
    bare.fetchedAt = DateTime::fromEpochMs(clock.nowMs() - 600'000);
    EXPECT_TRUE(StudyCycleDashboardService::isStaleSnapshot(bare));
  }
}

// Builds a dashboard the way a backend reply would. Malformed text throws in parse and fails the
// test, while fields left out take their defaults, which lets the fixtures name only what a case
// needs.
StudyCycleDashboard fromJson(const char* text) {
  return StudyCycleDashboard::fromJson(Json(nlohmann::json::parse(text)));
}

// The order of the six figures is part of the contract, as the checks below address them by index.
TEST(CycleDashboardKpis, SixFiguresWithTheirDeltasHintsAndSparks) {
  // The second week leaves out blocks_skipped and topics_completed on purpose: each must still
  // give a point in its spark, counted as zero.
  StudyCycleDashboard d = fromJson(R"({
    "summary": {"invested_seconds": 7200, "blocks_done": 6, "blocks_planned": 8,
                "blocks_skipped": 2, "topics_completed": 3, "active_days": 3,
                "adherence": 0.5,
                "prev": {"invested_seconds": 3600, "blocks_done": 6, "topics_completed": 0}},
    "weeks": [{"invested_seconds": 3600, "target_seconds": 1440, "blocks_done": 2,
               "blocks_skipped": 1, "sessions_count": 3, "topics_completed": 1},
              {"invested_seconds": 3600, "target_seconds": 0, "blocks_done": 4,
               "sessions_count": 2}]})");
  auto k = buildDashKpis(d);
  // An ASSERT, not an EXPECT, since the indexing below would read past the end of a shorter list.
  ASSERT_EQ(k.size(), 6u);
  const char* labels[] = {"Tempo no ciclo",  "Aderência à meta", "Blocos concluídos",
                          "Dias com estudo", "Metas batidas",    "Blocos descartados"};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(k[i].label, labels[i]);
    // Stops the test before the spark is dereferenced on the next line and further down.
    ASSERT_TRUE(k[i].spark);
    EXPECT_EQ(k[i].spark->size(), 2u);
  }
  EXPECT_EQ(k[0].format(k[0].value), "2h");
  // A delta is a fraction of the earlier value: (7200 - 3600) / 3600 = 1.0, or 100 % more. The
  // fallback of -1 makes a missing delta fail instead of passing for a real one.
  EXPECT_EQ(k[0].delta.value_or(-1), 1.0);
  EXPECT_EQ(k[0].caption.value_or(""), "vs. período anterior");
  // Plotted in hours, so 3600 seconds become 1.0.
  EXPECT_EQ((*k[0].spark)[0], 1.0);
  EXPECT_EQ(k[1].format(k[1].value), "50%");
  // The previous period in the reply carries no adherence, so there is nothing to compare with.
  EXPECT_FALSE(k[1].delta);
  EXPECT_EQ(k[1].caption.value_or(""), "tempo sobre a meta");
  // 250 % plots 200; a week without a target plots 0.
  EXPECT_EQ(*k[1].spark, (std::vector<double>{200, 0}));
  // Six blocks against six give a delta of 0.0, which is not the same as having no delta.
  EXPECT_EQ(k[2].delta.value_or(-1), 0.0);
  EXPECT_EQ(k[2].caption.value_or(""), "de 8 planejados");
  // 7200 seconds over 3 active days are 2400 seconds, or 40 minutes.
  EXPECT_EQ(k[3].caption.value_or(""), "40min por dia ativo");
  // The weeks hold no count of active days, so this spark plots their sessions instead: 3 and 2.
  EXPECT_EQ(*k[3].spark, (std::vector<double>{3, 2}));
  // Going from 0 to 3 has no ratio, as it would divide by zero, so the delta is left out.
  EXPECT_FALSE(k[4].delta);  // nothing completed before
  EXPECT_FALSE(k[5].delta);
  // Marks the one figure here where a rise is bad news, so that it isn't presented as progress.
  EXPECT_FALSE(k[5].higherIsBetter);
  EXPECT_EQ(*k[5].spark, (std::vector<double>{1, 0}));
  EXPECT_FALSE(k[5].caption);

  // Nothing to compare, no target, no study day, one week.
  auto e = buildDashKpis(fromJson(R"({"summary": {"invested_seconds": 900},
                                      "weeks": [{"invested_seconds": 900}]})"));
  EXPECT_FALSE(e[0].delta);
  EXPECT_FALSE(e[0].caption);
  // Without a target the formatter gives a dash whatever number it gets; a plain 0 must not come
  // out as "0%".
  EXPECT_EQ(e[1].format(0), "—");
  EXPECT_EQ(e[1].format(e[1].value), "—");
  EXPECT_EQ(e[1].caption.value_or(""), "sem meta definida");
  EXPECT_FALSE(e[2].caption);
  // With no active day there is no daily average to state, and no division by zero.
  EXPECT_FALSE(e[3].caption);
  EXPECT_EQ(e[0].spark->size(), 1u);
}

// Flattens each row to "label=value", with a trailing * when highlighted, so one comparison covers
// the rows' order, wording and highlight together.
std::vector<std::string> rowTexts(const DashDetail& d) {
  std::vector<std::string> out;
  for (const auto& r : d.rows) out.push_back(r.label + "=" + r.value + (r.highlight ? "*" : ""));
  return out;
}

TEST(CycleDashboardDetail, RowsOfASubjectAWeekAndADay) {
  using V = std::vector<std::string>;
  // Filled by position: 5400 seconds invested, target 0, 4 topics, 1 completed. Reordering the
  // struct's number fields would still compile here but change what the rows say.
  DashSubject plain{"s", "Física", "ENEM", 5400, 0, 4, 1};
  DashDetail s = DashDetail::subject(plain);
  EXPECT_EQ(s.title, "Física");
  EXPECT_EQ(s.subtitle, "ENEM");
  // A zero target removes both the target row and the adherence row, rather than showing 0 or a
  // dash.
  EXPECT_EQ(rowTexts(s), (V{"Tempo no período=1h30", "Conteúdos com meta batida=1 de 4"}));
  EXPECT_FALSE(s.note);
  DashSubject atTarget{"s", "Física", "ENEM", 3600, 3600, 4, 4};
  // Reaching the target exactly is enough for the highlight: 3600 of 3600 is 100 %.
  EXPECT_EQ(rowTexts(DashDetail::subject(atTarget)),
            (V{"Tempo no período=1h", "Meta somada=1h", "Aderência=100%*",
               "Conteúdos com meta batida=4 de 4"}));

  DashWeek closed;
  closed.week_start = DateTime::local(2025, 3, 3);
  closed.invested_seconds = 4500;
  closed.blocks_done = 2;
  closed.blocks_planned = 3;
  closed.sessions_count = 2;
  closed.topics_total = 5;
  DashDetail w = DashDetail::week(closed);
  EXPECT_EQ(w.title, "Semana de 03/03");
  EXPECT_EQ(w.subtitle, "semana fechada");
  // With no manual time the timer row repeats the total, and the rows for manual time, target,
  // adherence and discarded blocks are absent.
  EXPECT_EQ(rowTexts(w), (V{"Tempo total=1h15", "No cronômetro=1h15", "Blocos=2 de 3", "Sessões=2",
                            "Metas de conteúdo=0 de 5"}));
  EXPECT_FALSE(w.note);
  closed.target_seconds = 3600;
  closed.manual_seconds = 900;
  closed.blocks_skipped = 1;
  // The detail is a finished set of rows, so it has to be built again after the week changes.
  // Timer time is total minus manual, 4500 - 900 = 3600 seconds or 1h, and adherence is 4500 /
  // 3600 = 125 %.
  w = DashDetail::week(closed);
  EXPECT_EQ(rowTexts(w), (V{"Tempo total=1h15", "No cronômetro=1h", "Registrado à mão=15min",
                            "Meta da semana=1h", "Aderência=125%*", "Blocos=2 de 3",
                            "Descartados=1", "Sessões=2", "Metas de conteúdo=0 de 5"}));
  EXPECT_EQ(w.note.value_or(""), "Semana batida: o tempo investido alcançou a meta.");
  closed.is_current = true;
  w = DashDetail::week(closed);
  EXPECT_EQ(w.subtitle, "em andamento");
  // The week is still at 125 %, but the note about an open week takes precedence over the one
  // about a beaten target.
  EXPECT_EQ(w.note.value_or(""),
            "Esta semana ainda não fechou, os números continuam subindo até o domingo.");

  // 9 March 2025 is a Sunday and 15 March a Saturday, so the two ends of the week are checked for
  // their weekday names.
  DashDay sunday;
  sunday.day = DateTime::local(2025, 3, 9);
  sunday.invested_seconds = 2700;
  sunday.sessions_count = 1;
  sunday.blocks_done = 1;
  DashDetail day = DashDetail::day(sunday);
  EXPECT_EQ(day.title, "9 de março");
  EXPECT_EQ(day.subtitle, "Dom");
  EXPECT_EQ(rowTexts(day), (V{"Tempo no ciclo=45min", "Sessões=1", "Blocos concluídos=1"}));
  sunday.day = DateTime::local(2025, 3, 15);
  sunday.manual_seconds = 600;
  sunday.blocks_skipped = 2;
  day = DashDetail::day(sunday);
  EXPECT_EQ(day.subtitle, "Sáb");
  // Manual time is part of the day's total: the 10 minutes get their own row and the 45 minutes
  // stay as they were.
  EXPECT_EQ(rowTexts(day), (V{"Tempo no ciclo=45min", "Registrado à mão=10min", "Sessões=1",
                              "Blocos concluídos=1", "Blocos descartados=2"}));
}

// Compares the whole list, so both the choice of cards and their order down the column are fixed.
TEST(CycleDashboardSections, TheNarrowColumnShowsWhatTheSnapshotHolds) {
  using S = DashSection;
  using V = std::vector<S>;
  // Nothing but the always-present cards.
  EXPECT_EQ(dashMobileSections(fromJson("{}")),
            (V{S::kpis, S::consistency, S::adherence, S::rhythm, S::neglected}));
  // Weeks without a current one still give the pulse (the last week); one pace of several.
  const StudyCycleDashboard full = fromJson(R"({
    "weeks": [{"week_start": "2025-03-03"}, {"week_start": "2025-03-10"}],
    "pace": [{"label": "ENEM"}, {"label": "OBMEP"}], "groups": [{"group_id": "g"}],
    "subjects": [{"name": "Física"}], "intents": [{"intent": "teoria", "seconds": 60}],
    "topics": {"top": [{"name": "Óptica"}], "neglected": []}})");
  // The neglected card stays although its list is empty, while cards such as groups and intents
  // appear only because the fixture fills them.
  EXPECT_EQ(dashMobileSections(full),
            (V{S::pulse, S::kpis, S::consistency, S::adherence, S::pace, S::groups, S::rhythm,
               S::subjects, S::intents, S::neglected, S::top}));
  EXPECT_EQ(dashCardLook(S::pulse, full, false).subtitle, "semana de 10/03");
  // With two paces in the reply, the subtitle names the first.
  EXPECT_EQ(dashCardLook(S::pace, full, true).subtitle, "ENEM");
  // The last argument changes the wording: true replaces "no período" with the hint that a day can
  // be clicked.
  EXPECT_EQ(dashCardLook(S::consistency, full, false).subtitle, "0 dias com estudo no período");
  EXPECT_EQ(dashCardLook(S::consistency, full, true).subtitle,
            "0 dias com estudo · clique num dia");
}

// Feeds both the text and the JSON golden, so a change here needs matching edits in kFullText and
// kFullJson. It mixes complete entries with sparse ones: a week and a group without a target, a
// weekday without study, a topic with no last date, and a pace with no weeks left.
constexpr const char* kFullReply = R"({
  "weeks_requested": 4, "week_start": "2025-03-10", "range_from": "2025-02-17",
  "today": "2025-03-12", "group_id": null, "generated_at": "2025-03-12T12:00:00Z",
  "summary": {"invested_seconds": 5400, "target_seconds": 14400, "manual_seconds": 1800,
              "sessions_count": 5, "blocks_planned": 6, "blocks_done": 4, "blocks_skipped": 1,
              "topics_completed": 2, "weeks_count": 4, "active_days": 4, "xp": 90,
              "adherence": 0.375,
              "prev": {"invested_seconds": 3600, "blocks_done": 2, "topics_completed": 1}},
  "weeks": [{"week_start": "2025-03-03", "is_current": false, "target_seconds": 7200,
             "invested_seconds": 3600, "manual_seconds": 1800, "sessions_count": 3,
             "blocks_planned": 3, "blocks_done": 2, "blocks_skipped": 1, "topics_total": 5,
             "topics_completed": 1},
            {"week_start": "2025-03-10", "is_current": true, "target_seconds": 0,
             "invested_seconds": 1800, "sessions_count": 2, "blocks_planned": 3,
             "blocks_done": 2, "topics_total": 5, "topics_completed": 1}],
  "days": [{"day": "2025-03-11", "invested_seconds": 1800, "sessions_count": 2,
            "blocks_done": 2}],
  "weekday": [{"weekday": 2, "invested_seconds": 1800, "active_days": 1},
              {"weekday": 3, "invested_seconds": 0, "active_days": 0}],
  "groups": [{"group_id": "g1", "label": "ENEM", "color_hex": "#8B45A3", "is_active": true,
              "invested_seconds": 5400, "target_seconds": 14400, "blocks_done": 4,
              "blocks_planned": 6},
             {"group_id": "g2", "label": "Inglês", "invested_seconds": 0, "target_seconds": 0}],
  "subjects": [{"subject_id": "s1", "name": "Matemática", "group_label": "ENEM",
                "invested_seconds": 5400, "target_seconds": 7200, "topics_total": 3,
                "topics_completed": 2}],
  "intents": [{"intent": "questoes", "seconds": 3600}, {"intent": "Revisar", "seconds": 1800}],
  "topics": {"top": [{"topic_id": "t1", "name": "Funções", "subject_name": "Matemática",
                      "group_label": "ENEM", "invested_seconds": 5400, "sessions_count": 5,
                      "last_studied_at": "2025-03-11T22:00:00Z"}],
             "neglected": [{"topic_id": "t2", "name": "Ecologia", "subject_name": "Biologia",
                            "group_label": "ENEM", "target_seconds": 1800,
                            "never_studied": true},
                           {"topic_id": "t3", "name": "Óptica", "subject_name": "Física",
                            "group_label": "ENEM", "target_seconds": 1800,
                            "invested_seconds": 600,
                            "last_studied_at": "2025-03-02T12:00:00Z"},
                           {"topic_id": "t4", "name": "Genética", "subject_name": "Biologia",
                            "group_label": "ENEM", "invested_seconds": 300}]},
  "pace": [{"group_id": "g1", "label": "ENEM", "target_date": "2025-11-09", "days_until": 242,
            "weeks_left": 0, "topics_total": 10, "topics_never": 3, "coverage_ratio": 0.7,
            "current_week_seconds": 1800}],
  "streak": {"current": 2, "longest": 5, "last_day": "2025-03-11"}
})";

// Several figures are derived. Timer time is 5400 - 1800 = 3600 seconds; 0.375 rounds to 38%; 5400
// over 4 active days is 22.5 minutes, printed as 23. Topics seen are 10 - 3 = 7. Zero weeks left
// counts as one, so 3 unopened topics need 3.0 a week. From 2 to 12 March are 10 days, and a topic
// with no date shows "?".
constexpr const char* kFullText =
    "═══════════════════════════════════════\n"
    "  CICLO DE ESTUDOS — Pexaro\n"
    "═══════════════════════════════════════\n"
    "Aluno: Ana Lima\n"
    "Período: 4 semanas (desde 2025-02-17)\n"
    "Gerado em: 2025-03-12\n"
    "\n"
    "── RESUMO ─────────────────────────────\n"
    "Tempo total.........: 1h30\n"
    "  no cronômetro.....: 1h\n"
    "  registrado à mão..: 30min\n"
    "Meta somada.........: 4h\n"
    "Aderência...........: 38%\n"
    "Blocos..............: 4 de 6\n"
    "Blocos descartados..: 1\n"
    "Metas de conteúdo...: 2\n"
    "Sessões.............: 5\n"
    "Dias com estudo.....: 4\n"
    "Média por dia ativo.: 23min\n"
    "Sequência atual.....: 2 dias (recorde 5)\n"
    "XP do ciclo.........: 90\n"
    "\n"
    "── SEMANA A SEMANA ────────────────────\n"
    "2025-03-03      1h  meta 2h · 50%  · 2/3 blocos\n"
    "2025-03-10 (em curso)   30min  sem meta  · 2/3 blocos\n"
    "\n"
    "── POR GRUPO ──────────────────────────\n"
    "ENEM: 1h30 · 38% da meta\n"
    "Inglês: 0min\n"
    "\n"
    "── POR MATÉRIA ────────────────────────\n"
    "Matemática: 1h30 · 75% · 2/3 conteúdos\n"
    "\n"
    "── POR INTENÇÃO ───────────────────────\n"
    "Resolver questões: 1h\n"
    "Estudar teoria: 30min\n"
    "\n"
    "── PRECISA DE ATENÇÃO ─────────────────\n"
    "Ecologia (Biologia) — nunca aberto\n"
    "Óptica (Física) — há 10 dias\n"
    "Genética (Biologia) — há ? dias\n"
    "\n"
    "── PRAZO: ENEM ──\n"
    "Data..............: 2025-11-09 (242 dias)\n"
    "Conteúdos vistos..: 7/10 (70%)\n"
    "Nunca abertos.....: 3\n"
    "Estreias/semana...: 3.0\n"
    "\n"
    "───────────────────────────────────────\n"
    "Gerado pelo Pexaro · pexaro.com.br\n";

// Sections without data vanish, header included. In the summary the core counts stay at zero,
// while the lines for timer, manual time, target, adherence, discarded blocks, daily average and
// XP are left out.
constexpr const char* kEmptyText =
    "═══════════════════════════════════════\n"
    "  CICLO DE ESTUDOS — Pexaro\n"
    "═══════════════════════════════════════\n"
    "Período: 12 semanas (desde 2025-03-12)\n"
    "Gerado em: 2025-03-12\n"
    "\n"
    "── RESUMO ─────────────────────────────\n"
    "Tempo total.........: 0min\n"
    "Blocos..............: 0 de 0\n"
    "Metas de conteúdo...: 0\n"
    "Sessões.............: 0\n"
    "Dias com estudo.....: 0\n"
    "Sequência atual.....: 0 dias (recorde 0)\n"
    "\n"
    "───────────────────────────────────────\n"
    "Gerado pelo Pexaro · pexaro.com.br\n";

// Counts UTF-8 code points by skipping continuation bytes, those of the form 10xxxxxx. size()
// would not do for widths: "═" takes three bytes but one column.
size_t glyphCount(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

TEST(CycleDashboardReport, GoldenTextForAFullAndAnEmptyDashboard) {
  // The zone and the clock together fix what "today" is for the report; 15:00 UTC is noon on 12
  // March in São Paulo.
  ScopedZone tz("America/Sao_Paulo");
  test::FakeClock clock(DateTime::utc(2025, 3, 12, 15, 0).epochMs());
  const std::string full =
      CycleTextExportService::buildText(fromJson(kFullReply), DashboardRange::w4, "Ana Lima");
  EXPECT_EQ(full, kFullText);
  // Every rule and section header is 39 characters wide.
  size_t from = 0, rules = 0;
  // Walks the report line by line. This relies on the text ending in a newline, as kFullText does:
  // find then succeeds for each line and from lands exactly on size().
  while (from < full.size()) {
    const size_t end = full.find('\n', from);
    const std::string l = full.substr(from, end - from);
    if (l.rfind("═", 0) == 0 || (l.rfind("── ", 0) == 0 && l.find("PRAZO") == std::string::npos) ||
        l.rfind("───", 0) == 0) {
      // The PRAZO header is kept out of this check because it contains the group's label, so its
      // width varies.
      EXPECT_EQ(glyphCount(l), 39u) << l;
      ++rules;
    }
    from = end + 1;
  }
  // Two double rules, six section headers and the closing rule. The count makes sure the width
  // check really ran on all of them.
  EXPECT_EQ(rules, 9u);

  const std::string empty = CycleTextExportService::buildText(fromJson(R"({"today": "2025-03-12",
        "range_from": "2025-03-12"})"),
                                                              DashboardRange::w12, std::string());
  EXPECT_EQ(empty, kEmptyText);
  // With a target but no adherence from the backend, the line ends in a dash.
  const std::string noAdherence = CycleTextExportService::buildText(
      fromJson(R"({"summary": {"target_seconds": 3600}})"), DashboardRange::w4, std::nullopt);
  // The newline is part of the search, which proves that nothing follows the dash. Only this line
  // is checked, as the fixture gives no dates to pin down.
  EXPECT_NE(noAdherence.find("Aderência...........: —\n"), std::string::npos);
}

// Adherence per week, group and subject is worked out from the seconds, as 3600 / 7200 = 0.5, and
// is null when the target is 0. Averages with no active day are 0 instead. Intents keep the
// backend's raw spelling, such as "Revisar", where the text report prints a readable label.
constexpr const char* kFullJson = R"({
  "schema": "pexaro.study_cycle.dashboard/1",
  "generated_at": "2025-03-12T12:00:00.000",
  "user": "Ana Lima",
  "range": {
    "weeks": 4,
    "label": "4 semanas",
    "from": "2025-02-17",
    "to": "2025-03-12",
    "group_id": null
  },
  "summary": {
    "invested_seconds": 5400,
    "manual_seconds": 1800,
    "target_seconds": 14400,
    "adherence": 0.375,
    "blocks_done": 4,
    "blocks_planned": 6,
    "blocks_skipped": 1,
    "topics_completed": 2,
    "sessions_count": 5,
    "active_days": 4,
    "avg_seconds_per_active_day": 1350,
    "xp": 90,
    "previous_period": {
      "invested_seconds": 3600,
      "blocks_done": 2,
      "topics_completed": 1
    }
  },
  "streak": {
    "current": 2,
    "longest": 5,
    "last_day": "2025-03-11"
  },
  "weeks": [
    {
      "week_start": "2025-03-03",
      "is_current": false,
      "invested_seconds": 3600,
      "manual_seconds": 1800,
      "target_seconds": 7200,
      "adherence": 0.5,
      "blocks_planned": 3,
      "blocks_done": 2,
      "blocks_skipped": 1,
      "sessions_count": 3,
      "topics_total": 5,
      "topics_completed": 1
    },
    {
      "week_start": "2025-03-10",
      "is_current": true,
      "invested_seconds": 1800,
      "manual_seconds": 0,
      "target_seconds": 0,
      "adherence": null,
      "blocks_planned": 3,
      "blocks_done": 2,
      "blocks_skipped": 0,
      "sessions_count": 2,
      "topics_total": 5,
      "topics_completed": 1
    }
  ],
  "days": [
    {
      "day": "2025-03-11",
      "invested_seconds": 1800,
      "manual_seconds": 0,
      "sessions_count": 2,
      "blocks_done": 2,
      "blocks_skipped": 0
    }
  ],
  "weekday": [
    {
      "weekday": 2,
      "invested_seconds": 1800,
      "active_days": 1,
      "avg_seconds": 1800
    },
    {
      "weekday": 3,
      "invested_seconds": 0,
      "active_days": 0,
      "avg_seconds": 0
    }
  ],
  "groups": [
    {
      "group_id": "g1",
      "label": "ENEM",
      "invested_seconds": 5400,
      "target_seconds": 14400,
      "adherence": 0.375,
      "blocks_done": 4,
      "blocks_planned": 6,
      "is_active": true
    },
    {
      "group_id": "g2",
      "label": "Inglês",
      "invested_seconds": 0,
      "target_seconds": 0,
      "adherence": null,
      "blocks_done": 0,
      "blocks_planned": 0,
      "is_active": false
    }
  ],
  "subjects": [
    {
      "subject_id": "s1",
      "name": "Matemática",
      "group_label": "ENEM",
      "invested_seconds": 5400,
      "target_seconds": 7200,
      "adherence": 0.75,
      "topics_total": 3,
      "topics_completed": 2
    }
  ],
  "intents": [
    {
      "intent": "questoes",
      "seconds": 3600
    },
    {
      "intent": "Revisar",
      "seconds": 1800
    }
  ],
  "topics": {
    "top": [
      {
        "topic_id": "t1",
        "name": "Funções",
        "subject_name": "Matemática",
        "group_label": "ENEM",
        "invested_seconds": 5400,
        "sessions_count": 5,
        "last_studied_at": "2025-03-11T22:00:00.000Z"
      }
    ],
    "neglected": [
      {
        "topic_id": "t2",
        "name": "Ecologia",
        "subject_name": "Biologia",
        "group_label": "ENEM",
        "target_seconds": 1800,
        "invested_seconds": 0,
        "never_studied": true,
        "last_studied_at": null
      },
      {
        "topic_id": "t3",
        "name": "Óptica",
        "subject_name": "Física",
        "group_label": "ENEM",
        "target_seconds": 1800,
        "invested_seconds": 600,
        "never_studied": false,
        "last_studied_at": "2025-03-02T12:00:00.000Z"
      },
      {
        "topic_id": "t4",
        "name": "Genética",
        "subject_name": "Biologia",
        "group_label": "ENEM",
        "target_seconds": 0,
        "invested_seconds": 300,
        "never_studied": false,
        "last_studied_at": null
      }
    ]
  },
  "pace": [
    {
      "group_id": "g1",
      "label": "ENEM",
      "target_date": "2025-11-09",
      "days_until": 242,
      "weeks_left": 0,
      "topics_total": 10,
      "topics_never": 3,
      "coverage_ratio": 0.7,
      "topics_per_week_needed": 3.0
    }
  ]
})";

// Unlike the text report, the JSON keeps its full shape when there is no data: lists are empty,
// counts are 0, and unknown values are null, so a reader can rely on each key being there.
constexpr const char* kEmptyJson = R"({
  "schema": "pexaro.study_cycle.dashboard/1",
  "generated_at": "2025-03-12T12:00:00.000",
  "user": null,
  "range": {
    "weeks": 12,
    "label": "12 semanas",
    "from": "2025-03-12",
    "to": "2025-03-12",
    "group_id": null
  },
  "summary": {
    "invested_seconds": 0,
    "manual_seconds": 0,
    "target_seconds": 0,
    "adherence": null,
    "blocks_done": 0,
    "blocks_planned": 0,
    "blocks_skipped": 0,
    "topics_completed": 0,
    "sessions_count": 0,
    "active_days": 0,
    "avg_seconds_per_active_day": 0,
    "xp": 0,
    "previous_period": {
      "invested_seconds": 0,
      "blocks_done": 0,
      "topics_completed": 0
    }
  },
  "streak": {
    "current": 0,
    "longest": 0,
    "last_day": null
  },
  "weeks": [],
  "days": [],
  "weekday": [],
  "groups": [],
  "subjects": [],
  "intents": [],
  "topics": {
    "top": [],
    "neglected": []
  },
  "pace": []
})";

TEST(CycleDashboardReport, GoldenJsonForAFullAndAnEmptyDashboard) {
  // generated_at is local time without a zone suffix, so the zone must be fixed: 15:00 UTC becomes
  // 12:00. It comes from the clock, not the reply, as the empty dashboard below carries no such
  // field and gets the same value.
  ScopedZone tz("America/Sao_Paulo");
  test::FakeClock clock(DateTime::utc(2025, 3, 12, 15, 0).epochMs());
  // The comparison is on text, not parsed JSON, so key order, two-space indentation, "3.0" keeping
  // its decimal and the lack of a final newline all count.
  EXPECT_EQ(CycleTextExportService::buildJson(fromJson(kFullReply), DashboardRange::w4, "Ana Lima"),
            kFullJson);
  EXPECT_EQ(CycleTextExportService::buildJson(fromJson(R"({"today": "2025-03-12",
        "range_from": "2025-03-12"})"),
                                              DashboardRange::w12, std::nullopt),
            kEmptyJson);
}

}  // namespace
}  // namespace pexaro
