// The Today page against a real pexaro-devbackend: the demo student's day, the question of the
// day's bonus, the owner-only answer log and the calendar of the data API.

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/db/box_store.h"
#include "core/db/hive_db.h"
#include "core/net/soup_http_client.h"
#include "core/prefs/preferences_store.h"
#include "core/services/cache_service.h"
#include "core/services/cloudflare_service.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "core/user/streak_service.h"
#include "core/user/user_profile_service.h"
#include "core/utils/study_day.h"
#include "devbackend_process.h"
#include "features/pages/today/controllers/dashboard_controller.h"
#include "features/pages/today/controllers/home_controller.h"
#include "features/pages/today/controllers/today_controller.h"
#include "features/pages/today/services/home_insights_service.h"
#include "features/pages/today/services/next_action_service.h"
#include "features/screens/calendar/services/calendar_service.h"
#include "features/screens/questions/repository/questions_repository.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/services/simulation_today_source.h"
#include "features/user/profile/services/profile_showcase_service.h"
#include "features/user/profile/widgets/shared/profile_view_rules.h"
#include "support/fake_clock.h"
#include "support/local_stores.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

namespace pv = profile_view;
using nlohmann::json;
using test::runTask;
using test::runUntil;

// Tuesday 29 December 2026, 11:00 in Brasília: the day's question is one whose first
// alternative is right, so a first answer earns its own XP beside the bonus. Both sides start
// there, whatever the machine's clock says.
constexpr int64_t kTodayNowMs = 1798552800000;
// Tuesday 29 December 2026, 02:00 in Brasília, 05:00 UTC: the study day and a device on UTC
// agree on the date but not on the hour, and that week holds 1 January.
constexpr int64_t kBeforeDawnMs = 1798520400000;

// Both sides start at kNowMs, whatever the machine's clock says.
template <int64_t kNowMs>
class BackendAt : public ::testing::Test {
 protected:
  void SetUp() override {
    test::useFreshLocalStores(dir_.path());
    TodaySources::resetForTesting();
    SupabaseClient::resetInstance();
    runTask(SupabaseClient::initialize(SupabaseOptions{
        server_.url(), test::DevBackendProcess::kKey, std::make_shared<SoupHttpClient>(),
        std::make_shared<MemorySessionStorage>(), nullptr}));
    UserProfileService::instance().resetForTesting();
    StreakService::instance().resetForTesting();
    HomeInsightsService::instance().clear();
    NextActionService::instance().clear();
  }
  void TearDown() override {
    test::drainMainContext();
    UserProfileService::instance().resetForTesting();
    StreakService::instance().resetForTesting();
    HomeInsightsService::instance().clear();
    NextActionService::instance().clear();
    SupabaseClient::resetInstance();
    test::closeLocalStores();
  }

  std::string signIn(const std::string& email) {
    auto res = runTask(SupabaseClient::instance().auth().signInWithPassword(email, "pexaro123"));
    return res.user ? res.user->id : std::string();
  }
  json rpc(const std::string& name, json params = json::object()) {
    return runTask(SupabaseClient::instance().rpc(name, std::move(params)));
  }
  std::unique_ptr<TodayController> today() {
    auto deps = DashboardController::Deps::production();
    deps.calendar = &calendar_;
    return std::make_unique<TodayController>(std::make_unique<DashboardController>(deps),
                                             std::make_unique<HomeController>());
  }
  // Answers every question the first feed page offers for review, right in the end.
  int clearReviews() {
    QuestionsRepository repo(SupabaseClient::instance());
    int answered = 0;
    for (int round = 0; round < 8; ++round) {
      auto page = runTask(repo.getQuestions(QuestionFilterState::empty(), {}));
      bool any = false;
      for (const auto& q : page) {
        if (!q->is_review || q->alternatives.empty()) continue;
        any = true;
        auto first = runTask(repo.submitAnswer(q->alternatives.front().id, q->id, 30));
        EXPECT_TRUE(first.success) << first.toString();
        if (!first.is_correct && first.correct_alternative_id)
          runTask(repo.submitAnswer(*first.correct_alternative_id, q->id, 20));
        ++answered;
      }
      if (!any) break;
    }
    return answered;
  }

  test::DevBackendProcess server_{test::DevBackendProcess::at(kNowMs)};
  test::FakeClock clock_{kNowMs};
  test::TempDir dir_{"pexaro-today-backend"};
  std::shared_ptr<SoupHttpClient> dataHttp_ = std::make_shared<SoupHttpClient>();
  CloudflareService api_{dataHttp_,
                         CloudflareService::Config{server_.url() + "/data", "http://app.test"}};
  CalendarService calendar_{&api_};
};

using TodayBackendTest = BackendAt<kTodayNowMs>;
using StudyDayBackendTest = BackendAt<kBeforeDawnMs>;

TEST_F(TodayBackendTest, TheDemoStudentsDay) {
  ASSERT_FALSE(signIn("aluna@pexaro.dev").empty());
  runTask(UserProfileService::instance().getProfile());
  auto controller = today();
  auto ready = [&] {
    TodaySnapshot s = controller->snapshot();
    return !s.loading && s.events.size() == 3 && !s.steps.empty() &&
           !controller->home().subjects().empty() && !controller->home().loadingNextAction();
  };
  ASSERT_TRUE(runUntil(ready));
  test::drainMainContext();
  TodaySnapshot s = controller->snapshot();
  EXPECT_EQ(s.firstName, "Aluna");
  EXPECT_FALSE(s.userId.empty());

  // Mistakes of earlier days wait for review, so the review comes first and covers the weak
  // subject.
  ASSERT_GE(s.steps.size(), 2u);
  EXPECT_EQ(s.steps[0].kind, TodayStepKind::review);
  auto qod = std::find_if(s.steps.begin(), s.steps.end(),
                          [](const TodayStep& st) { return st.kind == TodayStepKind::qod; });
  ASSERT_NE(qod, s.steps.end());
  EXPECT_FALSE(qod->done);
  ASSERT_TRUE(qod->qod);
  EXPECT_FALSE(qod->qod->statement.empty());
  EXPECT_EQ(qod->qod->tags.size(), 3u);
  ASSERT_TRUE(controller->home().weakestSubject());
  EXPECT_EQ(controller->home().weakestSubject()->subjectName, "Química");
  EXPECT_DOUBLE_EQ(controller->home().weakestSubject()->accuracyPct, 50.0);
  EXPECT_EQ(controller->home().weakestSubject()->totalAttempts, 6);

  int64_t week = 0;
  for (int64_t xp : s.weekXp) week += xp;
  EXPECT_GT(week, 0);
  EXPECT_GT(s.todayXp, 0);
  EXPECT_GT(s.level, 1);
  for (const auto& e : s.events) {
    EXPECT_FALSE(e.title.empty());
    EXPECT_FALSE(e.olympiad.empty());
    EXPECT_EQ(e.title.find("escolas"), std::string::npos);
  }

  // With the reviews done, the weak subject is the suggestion.
  EXPECT_GE(clearReviews(), 3);
  NextActionService::instance().invalidate();
  runTask(controller->revalidate());
  s = controller->snapshot();
  auto weak = std::find_if(s.steps.begin(), s.steps.end(), [](const TodayStep& st) {
    return st.kind == TodayStepKind::weakSubject;
  });
  ASSERT_NE(weak, s.steps.end());
  EXPECT_EQ(weak->title, "5 questões de Química");
  EXPECT_TRUE(weak->optional);
  EXPECT_NE(s.steps[0].kind, TodayStepKind::review);
  controller->dispose();
}

// A waiting room the student left is no longer hers: the next action stops offering to resume
// it at once, without waiting for the cached answer to age.
TEST_F(TodayBackendTest, ALeftWaitingRoomIsNotOfferedAgain) {
  ASSERT_FALSE(signIn("aluna@pexaro.dev").empty());
  installSimulationTodaySource();  // as start-up does: Today reads the app's mock-exam service
  auto& rooms = SimulationService::instance();
  ASSERT_TRUE(runTask(rooms.joinRoom("TURMA9")).ok());  // a member already answers the same
  auto offered = runTask(NextActionService::instance().resolve());
  ASSERT_TRUE(offered);
  ASSERT_EQ(offered->type, NextActionType::simulation);
  EXPECT_EQ(offered->cta, "Retomar");
  // The waiting room offered first: "/simulations/room/<id>".
  const std::string route = offered->route, prefix = "/simulations/room/";
  ASSERT_EQ(route.rfind(prefix, 0), 0u) << route;
  const std::string roomId = route.substr(prefix.size());

  ASSERT_TRUE(runTask(rooms.leaveRoom(roomId)).ok());
  auto after = runTask(NextActionService::instance().resolve());
  EXPECT_FALSE(after && after->route == route) << after->cta << " " << route;
}

TEST_F(TodayBackendTest, AnsweringTheQuestionOfTheDayCreditsTheBonusOnce) {
  ASSERT_FALSE(signIn("aluna@pexaro.dev").empty());
  auto before = runTask(UserProfileService::instance().getProfile(true));
  ASSERT_TRUE(before);
  auto controller = today();
  DashboardController& dash = controller->dashboard();
  ASSERT_TRUE(runUntil([&] { return !dash.loading(); }));
  ASSERT_TRUE(dash.question());
  EXPECT_FALSE(dash.answer());

  // Not answered yet: the server refuses the bonus, for good.
  EXPECT_EQ(runTask(QuestionOfDayService::instance().awardQodBonusXp(true, dash.question()->id)),
            (QodBonusXpResult{false, 0, false}));

  QuestionsRepository repo(SupabaseClient::instance());
  const QuestionModel question = *dash.question();
  ASSERT_FALSE(question.alternatives.empty());
  auto result = runTask(repo.submitAnswer(question.alternatives.front().id, question.id, 45));
  ASSERT_TRUE(result.success) << result.toString();
  const int64_t bonus = result.is_correct ? 20 : 10;

  runTask(dash.recheckQodAnswer());
  ASSERT_TRUE(dash.answer());
  EXPECT_EQ(dash.answer()->isCorrect, result.is_correct);
  EXPECT_EQ(dash.qodCelebration(), result.is_correct);
  // The study day was recorded too, by the answer or after it; its own XP is the streak's.
  const int64_t streakXp =
      (result.streak && result.streak->is_object() ? result.streak->value("xp_gained", 0LL) : 0) +
      (dash.pendingStreakCelebration() ? dash.pendingStreakCelebration()->xpGained : 0);
  auto after = runTask(UserProfileService::instance().getProfile(true));
  ASSERT_TRUE(after);
  // The answer's own XP (none for a wrong or repeated one) counts too.
  EXPECT_EQ(after->xp, before->xp + result.xp_earned + bonus + streakXp);

  // Once per study day, whatever the client claims.
  json again = rpc("award_qod_bonus_xp", {{"p_question_id", question.id}, {"p_is_correct", true}});
  EXPECT_EQ(again, (json{{"already_awarded", true}, {"xp_gained", 0}}));
  runTask(dash.recheckQodAnswer());
  EXPECT_EQ(runTask(UserProfileService::instance().getProfile(true))->xp, after->xp);

  // The daily XP counts the bonus; the plan shows the question as done.
  HomeInsightsService::instance().invalidate();
  auto points = runTask(HomeInsightsService::instance().getDailyXp());
  EXPECT_GE(DailyXpSeries::todayXp(points), bonus);
  TodaySnapshot s = controller->snapshot();
  for (const auto& st : s.steps)
    if (st.kind == TodayStepKind::qod) EXPECT_TRUE(st.done);

  // Another question is not the question of the day.
  EXPECT_THROW(rpc("award_qod_bonus_xp", {{"p_question_id", "nao-existe"}, {"p_is_correct", true}}),
               PostgrestException);
  controller->dispose();
}

TEST_F(TodayBackendTest, AnswerLogIsReadableByItsOwnerOnly) {
  const std::string aluna = signIn("aluna@pexaro.dev");
  ASSERT_FALSE(aluna.empty());
  auto own = SupabaseClient::instance().from("user_answers");
  own.select("question_id, answered_at").eq("user_id", aluna);
  auto rows = runTask(own.execute()).data;
  ASSERT_TRUE(rows.is_array());
  EXPECT_GE(rows.size(), 20u);
  for (const auto& r : rows) EXPECT_EQ(r["answered_at"].get<std::string>().substr(23), "-03:00");

  runTask(SupabaseClient::instance().auth().signOut());
  ASSERT_FALSE(signIn("aluno@pexaro.dev").empty());
  auto theirs = SupabaseClient::instance().from("user_answers");
  theirs.select("question_id").eq("user_id", aluna);
  EXPECT_TRUE(runTask(theirs.execute()).data.empty());
  auto all = SupabaseClient::instance().from("user_answers");
  all.select("question_id");
  EXPECT_TRUE(runTask(all.execute()).data.empty());  // the new student has none
  EXPECT_TRUE(rpc("get_my_subject_performance").empty());
  EXPECT_TRUE(rpc("get_my_daily_xp", {{"p_days", 14}}).empty());
  EXPECT_THROW(rpc("get_my_daily_xp", {{"p_days", "14"}}), PostgrestException);
  EXPECT_FALSE(rpc("get_question_of_day").is_null());
}

TEST_F(TodayBackendTest, CalendarOfThisYearAndTheNext) {
  const int year = StudyDay::now().year;
  auto events = runTask(calendar_.loadEvents(year, year + 1));
  ASSERT_GE(events.size(), 10u);
  bool staff = false, timed = false, multi = false, expired = false, nextYear = false;
  std::set<CalendarEventType> types;
  for (size_t i = 0; i < events.size(); ++i) {
    const auto& e = events[i];
    if (i > 0) EXPECT_LE(events[i - 1].startDate.epochUs(), e.startDate.epochUs());
    ASSERT_TRUE(e.olympiad) << e.title;
    EXPECT_FALSE(e.olympiad->slug.empty());
    staff |= e.isForSchoolStaff();
    timed |= !e.allDay;
    multi |= e.isMultiDay();
    expired |= e.isExpired();
    nextYear |= e.year == year + 1;
    types.insert(e.type);
  }
  EXPECT_TRUE(staff && timed && multi && expired && nextYear);
  EXPECT_EQ(types.size(), 6u);
  EXPECT_THROW(runTask(api_.getList("/calendar", {{"year", "dois mil"}})), CloudflareException);
}

TEST_F(StudyDayBackendTest, AnAnswerBeforeDawnIsTuesdayOnTodayAndOnTheHeatMap) {
  ProfileShowcaseService::instance().resetForTesting();
  ASSERT_FALSE(signIn("aluna@pexaro.dev").empty());
  auto profile = runTask(UserProfileService::instance().getProfile(true));
  ASSERT_TRUE(profile);
  const int64_t today = pv::dayNumber(StudyDay::today().fields());
  ASSERT_EQ(today, daysFromCivil(2026, 12, 29));
  auto heatOfToday = [&] {
    auto doc = runTask(ProfileShowcaseService::instance().load(profile->username, true));
    EXPECT_TRUE(doc && doc->heatmap);
    int64_t xp = 0;
    if (doc && doc->heatmap)
      for (const auto& p : *doc->heatmap)
        if (pv::dayNumber(p.day.fields()) == today) xp += p.xp;
    return xp;
  };
  const int64_t before = heatOfToday();

  // Answer until one answer earns XP.
  QuestionsRepository repo(SupabaseClient::instance());
  int64_t earned = 0;
  auto page = runTask(repo.getQuestions(QuestionFilterState::empty(), {}));
  for (const auto& q : page) {
    if (q->alternatives.empty()) continue;
    auto r = runTask(repo.submitAnswer(q->alternatives.front().id, q->id, 40));
    ASSERT_TRUE(r.success) << r.toString();
    earned += r.xp_earned;
    if (earned > 0) break;
  }
  ASSERT_GT(earned, 0);

  // The day's first answer also keeps the daily streak, whose 10 XP the day counts too.
  const int64_t after = heatOfToday();
  EXPECT_EQ(after, before + earned + 10);
  HomeInsightsService::instance().invalidate();
  EXPECT_EQ(DailyXpSeries::todayXp(runTask(HomeInsightsService::instance().getDailyXp())), after)
      << "Today and the heat map count one day";

  // The cell: Tuesday's row of the current column, whose month label is January's.
  const int64_t monday = pv::dayNumber(StudyDay::weekStart().fields());
  EXPECT_EQ(today - monday, 1);
  EXPECT_EQ(pv::heatmapTooltip(today, after, today),
            "ter, 29 de dez de 2026\n" + std::to_string(after) + " XP");
  EXPECT_EQ(pv::heatmapMonthLabel(monday), "jan");
  ProfileShowcaseService::instance().resetForTesting();
}

}  // namespace
}  // namespace pexaro
