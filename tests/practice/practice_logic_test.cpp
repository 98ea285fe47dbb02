// The Practice tab without widgets: its statistic lines, the tool list with its seals, the
// coming dates, the statistics controller's reloads, and the state picker's search.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/maintenance/maintenance_models.h"
#include "core/notify/change_notifier.h"
#include "features/pages/practice/controllers/practice_controller.h"
#include "features/pages/practice/controllers/study_stats_controller.h"
#include "features/pages/practice/models/practice_snapshot.h"
#include "features/pages/study/br_state_search.h"
#include "features/screens/calendar/models/calendar_event.h"
#include "support/locale_guard.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using test::runTask;

// An absent count and a count of zero both hide the questions line. The focus line treats them
// differently: absent minutes give no line, while zero minutes give a sentence of their own.
TEST(PracticeStatLabels, QuestionsAndFocus) {
  EXPECT_EQ(practice::questionsStatLabel(1), "1 resolvida");
  EXPECT_EQ(practice::questionsStatLabel(42), "42 resolvidas");
  EXPECT_EQ(practice::questionsStatLabel(0), std::nullopt);
  EXPECT_EQ(practice::questionsStatLabel(std::nullopt), std::nullopt);
  // The rows sit on both sides of the hour: 59 stays in minutes, 60 becomes "1h" with no minutes
  // part, and 135 splits into 2 × 60 + 15. When both parts are present the wording shortens to
  // "hoje", without "de foco".
  const std::vector<std::pair<std::optional<int64_t>, std::optional<std::string>>> focus{
      {std::nullopt, std::nullopt}, {0, "Nenhum foco hoje ainda"}, {1, "1min de foco hoje"},
      {59, "59min de foco hoje"},   {60, "1h de foco hoje"},       {120, "2h de foco hoje"},
      {135, "2h 15min hoje"},
  };
  // The row without minutes prints as -1 on failure, which keeps it apart from the row for zero.
  for (const auto& [minutes, label] : focus)
    EXPECT_EQ(practice::focusStatLabel(minutes), label) << minutes.value_or(-1);
}

TEST(PracticeStatLabels, MockExamsAndCycle) {
  EXPECT_EQ(practice::simulationsStatLabel(std::nullopt), std::nullopt);
  // The two counts in WeeklyRooms are added before the label is chosen, so {2, 1} reads as 3 and
  // {1, 0} takes the singular. Zero rooms still give a sentence; a missing value gives no line.
  EXPECT_EQ(practice::simulationsStatLabel(WeeklyRooms{0, 0}), "Nenhum simulado esta semana");
  EXPECT_EQ(practice::simulationsStatLabel(WeeklyRooms{1, 0}), "1 simulado esta semana");
  EXPECT_EQ(practice::simulationsStatLabel(WeeklyRooms{2, 1}), "3 simulados esta semana");

  struct Case {
    std::optional<CycleStatInput> in;
    std::optional<std::string> label;
  };
  // Each message answers the first step of the setup still missing. With the first field false,
  // the 600, 5 and 3600 after it do not matter. When the third field is zero, the last field
  // decides: 0 asks for contents, 3600 asks for blocks. Otherwise the fourth field is compared
  // with the third, so 7 of 7 closes the week and 3 of 7 shows as "3/7".
  const std::vector<Case> cases{
      {std::nullopt, std::nullopt},
      {CycleStatInput{false, 600, 5, 0, 3600}, "Monte seu primeiro ciclo"},
      {CycleStatInput{true, 0, 5, 0, 3600}, "Defina sua disponibilidade"},
      {CycleStatInput{true, 600, 0, 0, 0}, "Adicione conteúdos ao ciclo"},
      {CycleStatInput{true, 600, 0, 0, 3600}, "Monte os blocos da semana"},
      {CycleStatInput{true, 600, 7, 7, 3600}, "Semana fechada. Tudo feito."},
      {CycleStatInput{true, 600, 7, 3, 3600}, "3/7 blocos desta semana"},
  };
  for (const auto& c : cases) EXPECT_EQ(practice::studyCycleStatLabel(c.in), c.label);
}

std::vector<std::string> idsOf(const std::vector<PracticeTool>& tools) {
  std::vector<std::string> ids;
  for (const auto& t : tools) ids.push_back(t.id);
  return ids;
}

TEST(PracticeTools, OrderAiAccessAndScreens) {
  // routeExists is left unset at first, and an empty function means no filtering, so the tools
  // appear without any router.
  practice::ToolInputs in;
  in.aiAllowed = false;
  EXPECT_EQ(idsOf(practice::buildTools(in)),
            (std::vector<std::string>{"questions", "enem", "simulations", "study-cycle", "timer"}));
  in.aiAllowed = true;
  EXPECT_EQ(practice::buildTools(in).size(), 6u);
  // The AI tool is added at the end, so the positions of the other five do not depend on access to
  // it.
  EXPECT_EQ(practice::buildTools(in).back().id, "ai");
  EXPECT_EQ(practice::buildTools(in).back().title, "Pexaro AI");
  // Only the tools whose screen exists.
  in.routeExists = [](const std::string& r) { return r == "/questions" || r == "/enem"; };
  EXPECT_EQ(idsOf(practice::buildTools(in)), (std::vector<std::string>{"questions", "enem"}));
  in.routeExists = [](const std::string&) { return false; };
  EXPECT_TRUE(practice::buildTools(in).empty());
  // Quick starts go through the same route check as the tools. The empty function on the next line
  // turns that check off and returns all four.
  EXPECT_TRUE(practice::buildQuickStarts(in.routeExists).empty());
  EXPECT_EQ(practice::buildQuickStarts({}).size(), 4u);
  // A quick start's route carries its mode in the query, so a route check has to cope with a
  // location that is more than a bare path.
  EXPECT_EQ(practice::allQuickStarts()[2].route, "/simulations/config?mode=duel");
  EXPECT_EQ(practice::searchPlaceholder(true), "Buscar questão, ferramenta ou perguntar à AI");
  EXPECT_EQ(practice::searchPlaceholder(false), "Buscar questão ou ferramenta");
}

TEST(PracticeTools, OneQuestionBankWindowSealsBothQuestionTools) {
  practice::ToolInputs in;
  in.aiAllowed = true;
  in.questionsStat = "3 resolvidas";
  // The window is declared for one feature, yet the loop below expects a seal on two tools,
  // because "questions" and "enem" both depend on it.
  in.featureDown = [](MaintenanceFeature f) { return f == MaintenanceFeature::questions; };
  const auto tools = practice::buildTools(in);
  for (const auto& t : tools) {
    const bool bank = t.id == "questions" || t.id == "enem";
    // Comparing has_value() with the flag checks both directions: the two bank tools must be
    // sealed and every other tool must not be.
    EXPECT_EQ(t.seal.has_value(), bank) << t.id;
    if (t.seal) EXPECT_EQ(*t.seal, "em manutenção");
  }
  // A sealed tool keeps its statistic and its route.
  EXPECT_EQ(tools[0].stat, "3 resolvidas");
  EXPECT_EQ(tools[0].route, "/questions");
  EXPECT_FALSE(tools.back().seal) << "the AI tutor has no window of its own";
}

// The title doubles as the id, so events built here are distinct as long as their titles are.
CalendarEvent practiceEvent(const std::string& title, DateTime start, DateTime end,
                            std::string slug = "obmep") {
  CalendarEvent e;
  e.id = title;
  e.olympiadId = "o";
  e.title = title;
  e.startDate = start;
  e.endDate = end;
  e.olympiad = OlympiadInfo{"o", "Olimpíada", "OBMEP", std::move(slug), std::nullopt};
  return e;
}

TEST(PracticeEvents, EndedAndStaffOnlyDatesLeaveTheSixNearest) {
  const DateTime today = DateTime::local(2025, 3, 10);
  auto day = [](int d) { return DateTime::local(2025, 3, d); };
  std::vector<CalendarEvent> all{
      practiceEvent("Terminou ontem", day(1), day(9)),
      practiceEvent("Cadastro de escolas", day(11), day(12)),
      practiceEvent("Inscrição para professores", day(11), day(12)),
  };
  // Starts run backwards from day 20 to day 13, so the input is in the opposite order to the
  // expected result and a missing sort would show. With "Rolando hoje" added last, nine dates are
  // eligible for the six places.
  for (int i = 0; i < 8; ++i)
    all.push_back(practiceEvent("Prova " + std::to_string(i), day(20 - i), day(25)));
  all.push_back(practiceEvent("Rolando hoje", day(5), day(10)));
  // The event ending today sorts by day 10, ahead of "Prova 7" on day 13. The remaining places go
  // to "Prova 6" down to "Prova 3", on days 14 to 17.
  const auto kept = practice::upcomingEvents(all, today);
  ASSERT_EQ(kept.size(), 6u);
  EXPECT_EQ(kept[0].title, "Rolando hoje") << "its deadline is its end, today";
  EXPECT_EQ(kept[1].title, "Prova 7");
  for (const auto& e : kept) {
    EXPECT_NE(e.title, "Terminou ontem");
    EXPECT_FALSE(e.isForSchoolStaff()) << e.title;
  }
  const auto rows = practice::eventRows(kept, today);
  ASSERT_EQ(rows.size(), 6u);
  // An event that has already begun is described by its end, one still to come by its start. From
  // day 10, day 13 is 3 days away and counts as soon; day 17 is 7 days away and does not.
  EXPECT_EQ(rows[0].when, "termina hoje");
  EXPECT_TRUE(rows[0].soon);
  EXPECT_EQ(rows[1].when, "começa em 3 dias");
  EXPECT_TRUE(rows[1].soon);
  EXPECT_EQ(rows[5].when, "começa em 7 dias");
  EXPECT_FALSE(rows[5].soon);
  EXPECT_EQ(rows[1].slug, std::optional<std::string>("obmep"));
  EXPECT_EQ(rows[1].olympiad, "OBMEP");
}

// ---- statistics controller ----

struct StatsFixture {
  ChangeNotifier profile;
  std::optional<int64_t> answered;
  int64_t now = 1'000'000;
  int focusCalls = 0, weeklyCalls = 0, nextCalls = 0, nextForced = 0;
  std::optional<int64_t> focusMinutes = 30;
  bool focusFails = false;

  StudyStatsSources sources() {
    StudyStatsSources s;
    s.questionsAnswered = [this] { return answered; };
    s.profile = &profile;
    // The call is counted before the throw, so a failed fetch still shows in focusCalls. A lambda
    // coroutine reads its captures through the lambda object, so the sources must live until the
    // task has finished.
    s.fetchTodayMinutes = [this](bool) -> Task<std::optional<int64_t>> {
      ++focusCalls;
      if (focusFails) throw std::runtime_error("offline");
      co_return focusMinutes;
    };
    s.weeklyRooms = [this](bool) -> Task<std::optional<WeeklyRooms>> {
      ++weeklyCalls;
      co_return WeeklyRooms{1, 1};
    };
    s.resolveNextAction = [this](bool force) -> Task<void> {
      ++nextCalls;
      if (force) ++nextForced;
      co_return;
    };
    s.nowMs = [this] { return now; };
    return s;
  }
};

TEST(StudyStats, ReturnsReloadByRoutePrefix) {
  StatsFixture f;
  StudyStatsController c(f.sources());
  runTask(c.initialLoad());
  EXPECT_EQ(f.focusCalls, 1);
  EXPECT_EQ(f.weeklyCalls, 1);
  EXPECT_EQ(f.nextCalls, 1);
  EXPECT_EQ(c.focusStatLabel(), "30min de foco hoje");
  EXPECT_EQ(c.simulationsStatLabel(), "2 simulados esta semana");

  struct Case {
    const char* route;
    int focus, weekly;
  };
  // "/timer/history" has to behave like "/timer", and the query after "/simulations/config" must
  // not prevent the match. The clock stands still through the loop, so both timer rows also show
  // that returning from the timer fetches again inside the sixty-second window.
  for (const Case& k :
       {Case{"/questions", 0, 0}, Case{"/timer/history", 1, 0}, Case{"/timer", 1, 0},
        Case{"/simulations/config?mode=duel", 0, 1}, Case{"/enem", 0, 0}, Case{"/ai-chat", 0, 0}}) {
    // The counters keep growing from initialLoad() onwards, so each case compares against values
    // taken just before its own return.
    const int focusBefore = f.focusCalls, weeklyBefore = f.weeklyCalls, forcedBefore = f.nextForced;
    runTask(c.onReturnedFrom(k.route));
    EXPECT_EQ(f.focusCalls - focusBefore, k.focus) << k.route;
    EXPECT_EQ(f.weeklyCalls - weeklyBefore, k.weekly) << k.route;
    EXPECT_EQ(f.nextForced - forcedBefore, 1) << "the next action is always asked, forced";
  }
}

TEST(StudyStats, FocusMinutesAreFetchedOnceWithinSixtySeconds) {
  StatsFixture f;
  StudyStatsController c(f.sources());
  runTask(c.initialLoad());
  EXPECT_EQ(f.focusCalls, 1);
  // The first fetch happened at 1,000,000 ms. At 1,059,000 its age is 59,000 ms and the value is
  // kept; one more second makes it exactly 60,000, which already counts as stale.
  f.now += 59'000;
  runTask(c.revalidate());
  EXPECT_EQ(f.focusCalls, 1) << "59 s later the held value is fresh";
  f.now += 1'000;
  runTask(c.revalidate());
  EXPECT_EQ(f.focusCalls, 2) << "at 60 s it is fetched again";
  // A failure keeps the held minutes.
  f.focusFails = true;
  // The minutes were fetched a moment ago on this clock, so revalidate() would not ask again.
  // Returning from the timer skips the age check and so reaches the failing source.
  runTask(c.onReturnedFrom("/timer"));
  EXPECT_EQ(c.focusStatLabel(), "30min de foco hoje");
}

TEST(StudyStats, FollowsTheProfileAndStaysSilentAfterDispose) {
  StatsFixture f;
  f.focusMinutes = std::nullopt;
  auto c = std::make_unique<StudyStatsController>(f.sources());
  runTask(c->initialLoad());
  EXPECT_EQ(c->questionsStatLabel(), std::nullopt);
  EXPECT_EQ(c->focusStatLabel(), std::nullopt) << "no summary: no line";
  // The listener is added after the initial load, so notifications from loading do not enter the
  // count.
  int notified = 0;
  Subscription sub = c->addListener([&] { ++notified; });
  f.answered = 1;
  f.profile.notifyListeners();
  EXPECT_EQ(c->questionsStatLabel(), "1 resolvida");
  EXPECT_EQ(notified, 1);
  f.profile.notifyListeners();
  EXPECT_EQ(notified, 1) << "the same count does not notify";
  // The object is disposed but not destroyed, so the test can still call it. Neither the profile's
  // notifier nor a late revalidate() may reach the listener now.
  c->dispose();
  f.answered = 5;
  f.profile.notifyListeners();
  runTask(c->revalidate());
  EXPECT_EQ(notified, 1);
}

TEST(PracticeController, SnapshotFollowsSourcesAndKeepsEventsOnFailure) {
  StatsFixture f;
  ChangeNotifier maintenance;
  bool down = false, ai = false, failEvents = false;
  // The sources below capture these locals by reference. They are declared before the controller
  // and therefore outlive it.
  int eventLoads = 0;
  PracticeSources s;
  s.makeStats = [&] { return std::make_unique<StudyStatsController>(f.sources()); };
  s.loadEvents = [&](int from, int to) -> Task<std::vector<CalendarEvent>> {
    ++eventLoads;
    // The controller asks for a range of two consecutive values, whatever value it starts from.
    EXPECT_EQ(to, from + 1);
    if (failEvents) throw std::runtime_error("offline");
    co_return std::vector<CalendarEvent>{
        practiceEvent("Prova", DateTime::local(2025, 3, 20), DateTime::local(2025, 3, 20))};
  };
  s.featureDown = [&](MaintenanceFeature) { return down; };
  s.aiAllowed = [&] { return ai; };
  s.watched = {&maintenance};
  s.today = [] { return DateTime::local(2025, 3, 10); };
  PracticeController c(std::move(s));
  // The first load is already under way once the controller exists. Waiting for it here keeps its
  // notification out of the count and makes the later revalidate() load number two.
  runTask(c.eventsLoaded());
  int notified = 0;
  Subscription sub = c.addListener([&] { ++notified; });
  EXPECT_EQ(c.snapshot().tools.size(), 5u);
  ASSERT_EQ(c.snapshot().events.size(), 1u);
  down = true;
  // Changing the flag tells nobody. The notifier listed in watched is what makes the controller
  // announce the change.
  maintenance.notifyListeners();
  EXPECT_EQ(notified, 1) << "a maintenance change reaches the screen at once";
  EXPECT_TRUE(c.snapshot().tools[0].seal);
  // No notifier fires for this change, so snapshot() itself has to see the new access when it is
  // called.
  ai = true;
  EXPECT_TRUE(c.snapshot().aiAllowed);
  EXPECT_EQ(c.snapshot().tools.size(), 6u);
  failEvents = true;
  runTask(c.revalidate());
  EXPECT_EQ(eventLoads, 2);
  EXPECT_EQ(c.snapshot().events.size(), 1u) << "a failed load keeps the dates";
}

// ---- state picker search ----

std::vector<std::string> codesFor(const std::string& query) {
  std::vector<std::string> out;
  for (const auto& s : brStateMatches(query)) out.emplace_back(s.code);
  return out;
}

TEST(BrStateSearch, FoldsAccentsAndCaseAndKeepsTableOrder) {
  test::ScopedStudentLocale locale;
  EXPECT_EQ(brStateFold("SÃO Paulo"), "sao paulo");
  // Acute, circumflex, tilde and cedilla fold to the plain letter for the vowels and the c of
  // state names. In the next check Ñ is lowered to ñ but keeps its tilde, and ü stays as it is.
  EXPECT_EQ(brStateFold("Ceará Maranhão Piauí Goiás Espírito Çà Ôê"),
            "ceara maranhao piaui goias espirito ca oe");
  EXPECT_EQ(brStateFold("Ñ ü"), "ñ ü") << "no other letter changes";
  struct Case {
    const char* query;
    std::vector<std::string> codes;
  };
  // A query matches inside the folded name or the code. "sp" finds ES through "espirito" as well
  // as SP by its code, and "pa" finds AP through "amapa". Spaces around "Bahia" are dropped.
  const std::vector<Case> cases{
      {"SÃO", {"SP"}},
      {"são", {"SP"}},
      {"sao", {"SP"}},
      {"sp", {"ES", "SP"}},
      {"pa", {"AP", "PA", "PB", "PR", "SP"}},
      {"df", {"DF"}},
      {"rio", {"RJ", "RN", "RS"}},
      {"  Bahia  ", {"BA"}},
      {"xyz", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(codesFor(c.query), c.codes) << c.query;
  // A blank query matches the 26 states and the Federal District. Spaces and tabs alone count as
  // blank, so they do not empty the list.
  EXPECT_EQ(brStateMatches("").size(), 27u);
  EXPECT_EQ(brStateMatches("   \t").size(), 27u);
  EXPECT_EQ(codesFor("   ").front(), "AC");
  // Broken text is handled, not trusted.
  EXPECT_TRUE(brStateMatches(std::string("\xff\xfe", 2)).empty());
}

}  // namespace
}  // namespace pexaro
