// The Today page's loaders over stand-in services: the reward sequence after the question of the
// day, the lists they keep, and what makes them reload.

#include <gtest/gtest.h>

#include <set>

#include "core/async/completer.h"
#include "core/db/box_store.h"
#include "core/db/hive_db.h"
#include "core/net/http_client.h"
#include "core/prefs/preferences_store.h"
#include "core/services/cache_service.h"
#include "core/services/cloudflare_service.h"
#include "core/user/age_service.h"
#include "core/user/ledger_feed.h"
#include "fake_http_client.h"
#include "features/pages/today/controllers/dashboard_controller.h"
#include "features/pages/today/controllers/home_controller.h"
#include "features/pages/today/controllers/today_controller.h"
#include "features/pages/today/services/next_action_service.h"
#include "features/screens/calendar/services/calendar_service.h"
#include "support/fake_clock.h"
#include "support/local_stores.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using nlohmann::json;
using test::runTask;
using test::runUntil;

// The list is taken by value, so the coroutine frame owns its copy and news_ may change while the
// task is still pending.
Task<std::vector<AnnouncementModel>> ctlNews(std::vector<AnnouncementModel> list) {
  co_return list;
}
Task<StreakResult> ctlStreak(StreakResult r) {
  co_return r;
}
// The completer is a shared_ptr taken by value, so the frame keeps it alive even after the fixture
// drops hold_. With a null pointer the empty page comes back without waiting.
Task<std::vector<QuestionPtr>> ctlFeed(std::shared_ptr<Completer<void>> hold) {
  if (hold) co_await hold->future();
  co_return std::vector<QuestionPtr>{};
}
// The value and the offline flag are fixed when the call is made: a test that edits procs_ or
// offline_ afterwards changes the next call, not one already waiting.
Task<json> ctlHeld(std::shared_ptr<Completer<void>> hold, json value, bool offline) {
  if (hold) co_await hold->future();
  // Thrown after the wait, so a held call fails only once it is released, and the caller meets the
  // error when it awaits the task.
  if (offline) throw HttpError(HttpError::Kind::connection, "offline (test)");
  co_return value;
}

// Keeps the arguments in call order, so one comparison checks both the value passed and how often
// a check was triggered.
class CountingTriggers : public AchievementTriggers {
 public:
  std::vector<int64_t> days;
  void triggerStreakCheck(int64_t d) override { days.push_back(d); }
};

// The scope "estadual" picks the state board and any other scope the national one; the second
// argument is ignored. An empty optional stands for having no board, which is not an error.
class FixedBoards : public RankingSource {
 public:
  std::optional<LeagueBoard> state, national;
  Task<std::optional<LeagueBoard>> getRanking(std::string scope, bool) override {
    co_return scope == "estadual" ? state : national;
  }
};

json ctlQuestion(const std::string& id) {
  return json{{"id", id},        {"olympiad_id", "o1"},
              {"year", 2024},    {"statement", "Uma bola cai de 5 m."},
              {"difficulty", 6}, {"created_at", "2024-01-01T12:00:00Z"}};
}

// The age is counted in days of 86,400,000 ms, so 6 days ago is nowMs - 518,400,000. The title
// doubles as the id, so titles within one list need to differ.
AnnouncementModel ctlAnnouncement(const std::string& title, int64_t daysAgo, int64_t nowMs) {
  AnnouncementModel a;
  a.id = title;
  a.title = title;
  a.createdAt = DateTime::fromEpochMs(nowMs - daysAgo * 86'400'000);
  return a;
}

// Start and end are plain days without a time. The year field stays 2025 even for an event that
// starts in December 2024.
Json ctlEvent(const std::string& id, const std::string& title, const std::string& start,
              const std::string& end) {
  return Json{{"id", id},       {"olympiad_id", "o1"}, {"year", 2025},    {"type", "prova"},
              {"title", title}, {"start_date", start}, {"end_date", end}, {"all_day", true}};
}

// Replies are plain fields that the wired lambdas read when they are called, so a test can change
// an answer after the services and the controller exist. Those lambdas capture the fixture, so a
// controller must not outlive it; the tests keep theirs as locals of the test body.
class ControllerTest : public ::testing::Test {
 protected:
  static constexpr int64_t kNow = 1736337600000;  // Wednesday 2025-01-08, 09:00 in Brasília

  // Runs after the fixture's members are constructed, so the services already exist when the local
  // stores are opened, but nothing has been loaded through them yet.
  void SetUp() override {
    test::useFreshLocalStores(dir_.path());
    TodaySources::resetForTesting();
    procs_["get_question_of_day"] = ctlQuestion("q-1");
    // events_ is serialized at request time, so a test must fill it before its controller loads. A
    // request for 2026 gets an empty list, which keeps a loader that asks for both years from
    // receiving the same events twice.
    http_->on("GET", "/calendar", [this](const HttpRequest& r) {
      const bool next = r.url.find("year=2026") != std::string::npos;
      return test::FakeHttpClient::json(200, next ? "[]" : events_.dump());
    });
  }
  // The order matters: queued callbacks run first, while the sources and stores they may touch
  // still exist; only then are the sources reset and the stores closed.
  void TearDown() override {
    test::drainMainContext();
    TodaySources::resetForTesting();
    test::closeLocalStores();
  }

  // Each service gets its own backend, but all of them share this fixture's replies and counters.
  // A count in calls_ is therefore the sum over the services that call that procedure.
  TodayBackend wire() {
    TodayBackend b;
    b.currentUserId = [] { return std::optional<std::string>("user-a"); };
    b.rpc = [this](std::string name, json) -> Task<json> {
      // Counted before the task is made, so calls that are held or that fail count as well. A
      // procedure with no entry in procs_ answers with JSON null, because operator[] creates it.
      ++calls_[name];
      return ctlHeld(hold_, procs_[name], offline_.count(name) > 0);
    };
    b.latestAnswer = [this](std::string, std::string, std::string) {
      // The answer lookup passes no completer and no failure, so it completes even while hold_ is
      // set. It reads answerRows_ on each call, which lets an answer appear between two checks.
      return ctlHeld(nullptr, answerRows_, false);
    };
    b.firstFeedPage = [this] { return ctlFeed(hold_); };
    return b;
  }

  // The services go in as pointers and the boards and triggers as references, all to fixture
  // members. No ledger is set here; a test that needs one adds it to the returned copy.
  DashboardController::Deps deps() {
    DashboardController::Deps d;
    d.qod = &qod_;
    d.calendar = &calendar_;
    d.fetchAnnouncements = [this](bool) { return ctlNews(news_); };
    d.rankings = [this]() -> RankingSource& { return boards_; };
    d.activateStreak = [this] {
      ++streakCalls_;
      return ctlStreak(streak_);
    };
    d.refreshProfile = [this] { ++profileRefreshes_; };
    d.achievements = [this]() -> AchievementTriggers& { return triggers_; };
    return d;
  }

  // The first load starts with construction, so a test that needs particular events, news or
  // boards in it sets them before calling this. The drain lets leftover notifications run before a
  // test adds its own listener.
  std::unique_ptr<DashboardController> started() {
    auto c = std::make_unique<DashboardController>(deps());
    // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function that
    // returns void.
    EXPECT_TRUE(runUntil([&] { return !c->loading(); }));
    test::drainMainContext();
    return c;
  }

  // Members are built in declaration order and destroyed in reverse, so the clock and the
  // directory are there before the services and outlast them.
  test::FakeClock clock_{kNow};
  test::TempDir dir_{"pexaro-today-ctl"};
  // While set, every backend call waits for it.
  std::shared_ptr<Completer<void>> hold_;
  std::map<std::string, json> procs_;
  std::set<std::string> offline_;
  std::map<std::string, int> calls_;
  json answerRows_ = json::array();
  // wire() runs during construction, when later members such as news_ do not exist yet. That works
  // because its lambdas only capture the fixture and read fields when called.
  QuestionOfDayService qod_{wire()};
  std::shared_ptr<test::FakeHttpClient> http_ = std::make_shared<test::FakeHttpClient>();
  // Needs http_ above it, and calendar_ below takes its address, so these three keep this order.
  CloudflareService api_{http_, CloudflareService::Config{"http://data.test", "http://app.test"}};
  CalendarService calendar_{&api_};
  Json events_ = Json::array();
  std::vector<AnnouncementModel> news_;
  FixedBoards boards_;
  // The default is a streak that has just moved to 13; that number comes back as newStreak and as
  // the argument of the streak check.
  StreakResult streak_{StreakUpdateStatus::updated, 13, 10, false, 0, false};
  int streakCalls_ = 0;
  int profileRefreshes_ = 0;
  CountingTriggers triggers_;
};

TEST_F(ControllerTest, ComingBackWithoutAnAnswerChangesNothing) {
  auto c = started();
  ASSERT_TRUE(c->question());
  EXPECT_EQ(*c->questionDay(), "2025-01-08");
  EXPECT_FALSE(c->answer());
  // answerRows_ is still empty, so the recheck finds no answer and must stop before the streak and
  // the bonus.
  runTask(c->recheckQodAnswer());
  EXPECT_FALSE(c->answer());
  EXPECT_EQ(streakCalls_, 0);
  EXPECT_EQ(calls_["award_qod_bonus_xp"], 0);
}

TEST_F(ControllerTest, AWrongAnswerIsRewardedWithoutTheCelebration) {
  auto c = started();
  // Set after the first load, which saw no answer, so the recheck is what discovers it. This is
  // how an answer given on another page reaches the dashboard.
  answerRows_ = json::array({{{"alternative_id", "a2"}, {"is_correct", false}, {"xp_earned", 0}}});
  procs_["award_qod_bonus_xp"] = {{"already_awarded", false}, {"xp_gained", 10}};
  int notes = 0;
  auto sub = c->addListener([&] { ++notes; });
  runTask(c->recheckQodAnswer());
  ASSERT_TRUE(c->answer());
  EXPECT_FALSE(c->answer()->isCorrect);
  EXPECT_EQ(streakCalls_, 1);
  EXPECT_EQ(calls_["award_qod_bonus_xp"], 1);
  // The two celebrations are independent: a wrong answer brings none for the question, yet the
  // streak went up and has its own waiting.
  EXPECT_FALSE(c->qodCelebration());
  ASSERT_TRUE(c->pendingStreakCelebration());
  // Taking the celebration also clears it, so it can be shown only once; the next line relies on
  // that.
  EXPECT_EQ(c->takePendingStreakCelebration()->newStreak, 13);
  EXPECT_FALSE(c->pendingStreakCelebration());
  EXPECT_EQ(triggers_.days, (std::vector<int64_t>{13}));
  EXPECT_EQ(profileRefreshes_, 1);
  EXPECT_GE(notes, 1);
  runTask(c->recheckQodAnswer());  // answered: nothing more
  EXPECT_EQ(calls_["award_qod_bonus_xp"], 1);
}

TEST_F(ControllerTest, ARightAnswerIsCelebratedOnce) {
  auto c = started();
  answerRows_ = json::array({{{"alternative_id", "a1"}, {"is_correct", true}, {"xp_earned", 16}}});
  procs_["award_qod_bonus_xp"] = {{"already_awarded", false}, {"xp_gained", 20}};
  // With the streak already counted for the day, no streak celebration is left pending, although
  // the result still carries 13.
  streak_.status = StreakUpdateStatus::alreadyUpdated;
  runTask(c->recheckQodAnswer());
  EXPECT_TRUE(c->qodCelebration());
  EXPECT_FALSE(c->pendingStreakCelebration());
  c->consumeQodCelebration();
  EXPECT_FALSE(c->qodCelebration());
}

TEST_F(ControllerTest, AFailedBonusIsRetriedOnTheNextRevalidation) {
  auto c = started();
  answerRows_ = json::array({{{"alternative_id", "a1"}, {"is_correct", true}, {"xp_earned", 16}}});
  // Only the bonus fails; the answer lookup and the streak still succeed. The profile is refreshed
  // all the same, hence the count of 1.
  offline_.insert("award_qod_bonus_xp");
  runTask(c->recheckQodAnswer());
  EXPECT_EQ(profileRefreshes_, 1);
  offline_.clear();
  procs_["award_qod_bonus_xp"] = {{"already_awarded", false}, {"xp_gained", 20}};
  runTask(c->revalidate());
  // The failed try was the first call and the retry the second. The revalidation after that must
  // leave the count at 2, because the bonus has now been confirmed.
  EXPECT_EQ(calls_["award_qod_bonus_xp"], 2);
  EXPECT_EQ(profileRefreshes_, 2);  // the award reaches the profile
  runTask(c->revalidate());
  EXPECT_EQ(calls_["award_qod_bonus_xp"], 2);
}

TEST_F(ControllerTest, ANewStudyDayReloadsTheQuestion) {
  auto c = started();
  runTask(c->revalidate());
  EXPECT_EQ(calls_["get_question_of_day"], 1);
  // Exactly 24 hours on, so 09:00 on the 9th. The revalidation before it fell on the same day and
  // left the question alone.
  clock_.setNowMs(kNow + 86'400'000);
  procs_["get_question_of_day"] = ctlQuestion("q-2");
  runTask(c->revalidate());
  EXPECT_EQ(calls_["get_question_of_day"], 2);
  EXPECT_EQ(c->question()->id, "q-2");
  EXPECT_EQ(*c->questionDay(), "2025-01-09");
}

TEST_F(ControllerTest, EventsAnnouncementsAndBoards) {
  // Today is January 8. "old" ended on the 7th and "staff" is dropped for its title. The rest sort
  // by end date: 9th, 10th, 15th, February 2, and "late" on February 20 is the fifth, one too
  // many.
  events_ = Json::array({ctlEvent("old", "Prova encerrada", "2025-01-02", "2025-01-07"),
                         ctlEvent("staff", "Cadastro de escolas", "2025-01-09", "2025-01-20"),
                         ctlEvent("late", "Resultado", "2025-02-20", "2025-02-20"),
                         ctlEvent("open", "Inscrições", "2024-12-20", "2025-01-10"),
                         ctlEvent("soon", "Prova", "2025-01-09", "2025-01-09"),
                         ctlEvent("mid", "Gabarito", "2025-01-15", "2025-01-15"),
                         ctlEvent("far", "Recurso", "2025-01-30", "2025-02-02")});
  // Given out of order on purpose of the check: "quinze" comes before "dez" but is older. The
  // three newest remain, aged 1, 6 and 10 days.
  news_ = {ctlAnnouncement("novo", 1, kNow), ctlAnnouncement("semana", 6, kNow),
           ctlAnnouncement("quinze", 15, kNow), ctlAnnouncement("dez", 10, kNow),
           ctlAnnouncement("treze", 13, kNow)};
  LeagueBoard national;
  national.currentUser = LeagueBoardRow{9, "Ana", "ana", "1.2K XP", true};
  boards_.national = national;
  auto c = started();
  std::vector<std::string> ids;
  for (const auto& e : c->events()) ids.push_back(e.id);
  // Ends from today on, no staff-only titles, by deadline, at most four.
  EXPECT_EQ(ids, (std::vector<std::string>{"soon", "open", "mid", "far"}));
  std::vector<std::string> titles;
  for (const auto& a : c->announcements()) titles.push_back(a.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"novo", "semana", "dez"}));
  EXPECT_FALSE(c->stateBoard());
  ASSERT_TRUE(c->nationalBoard());

  // A revalidation that finds no board keeps the one held.
  boards_.national.reset();
  runTask(c->revalidate());
  EXPECT_TRUE(c->nationalBoard());
}

TEST_F(ControllerTest, NothingIsNotifiedAfterDispose) {
  // Built without started(), so that dispose comes while the first load may still be under way.
  // Neither its end nor a later revalidation may reach the listener.
  auto c = std::make_unique<DashboardController>(deps());
  int notes = 0;
  auto sub = c->addListener([&] { ++notes; });
  c->dispose();
  test::drainMainContext();
  runTask(c->revalidate());
  EXPECT_EQ(notes, 0);
}

// ---- home loader

class SwitchTimer : public TimerSource {
 public:
  std::optional<TimerRunningView> value;
  std::optional<TimerRunningView> running() const override { return value; }
  void set(std::optional<TimerRunningView> v) {
    // The value changes before listeners are told, so one that calls running() from its callback
    // reads the new state.
    value = std::move(v);
    notifyListeners();
  }
};

class HomeTest : public ControllerTest {
 protected:
  // The base SetUp resets TodaySources, so the timer has to be installed after it or it would be
  // thrown away.
  void SetUp() override {
    ControllerTest::SetUp();
    auto timer = std::make_unique<SwitchTimer>();
    // The raw pointer is taken before the move, after which TodaySources owns the timer. It is
    // valid until the base TearDown resets the sources.
    timer_ = timer.get();
    TodaySources::install(std::move(timer));
  }
  HomeController::Deps homeDeps() {
    HomeController::Deps d;
    d.insights = &insights_;
    d.nextActions = &actions_;
    // Read on each call, so a test changes xp_ first and then notifies through profile_.
    d.profileXp = [this] { return xp_; };
    d.profileChanges = &profile_;
    d.timer = []() -> TimerSource& { return TodaySources::timer(); };
    return d;
  }
  std::optional<int64_t> xp_ = 100;
  ChangeNotifier profile_;
  SwitchTimer* timer_ = nullptr;
  HomeInsightsService insights_{wire()};
  NextActionService actions_{wire()};
};

TEST_F(HomeTest, ProfileXpChangesReloadTheDailyXp) {
  procs_["get_my_daily_xp"] = json::array({{{"day", "2025-01-08"}, {"xp", 30}}});
  procs_["get_my_subject_performance"] = json::array({{{"subject_id", "s1"},
                                                       {"subject_name", "Química"},
                                                       {"total_attempts", 6},
                                                       {"accuracy_pct", 50}}});
  HomeController home(homeDeps());
  ASSERT_TRUE(runUntil([&] { return !home.loadingXp() && !home.loadingNextAction(); }));
  test::drainMainContext();
  EXPECT_EQ(DailyXpSeries::todayXp(home.dailyXp()), 30);
  ASSERT_TRUE(home.weakestSubject());
  EXPECT_EQ(home.weakestSubject()->subjectName, "Química");
  EXPECT_EQ(calls_["get_my_daily_xp"], 1);

  // A profile notification alone is not enough: the loader compares the XP with the last one it
  // saw, and 100 is still 100.
  profile_.notifyListeners();  // the same XP: nothing to do
  test::drainMainContext();
  EXPECT_EQ(calls_["get_my_daily_xp"], 1);
  xp_ = 120;
  procs_["get_my_daily_xp"] = json::array({{{"day", "2025-01-08"}, {"xp", 50}}});
  profile_.notifyListeners();
  ASSERT_TRUE(runUntil([&] { return DailyXpSeries::todayXp(home.dailyXp()) == 50; }));
  EXPECT_EQ(calls_["get_my_daily_xp"], 2);
  home.dispose();
}

// A credit is heard before the total catches up (or when it does not move, as an undo and a
// credit in one turn): the days load again at once, and a disk copy made before the ledger last
// moved is not served, in this run or after a restart.
TEST_F(HomeTest, ALedgerMoveReloadsTheDaysAndRetiresOlderDiskCopies) {
  procs_["get_my_daily_xp"] = json::array({{{"day", "2025-01-08"}, {"xp", 30}}});
  HomeController::Deps d = homeDeps();
  // Declared outside the block below so that it outlives the controller listening to it.
  ChangeNotifier ledger;
  d.ledger = &ledger;
  {
    HomeController home(d);
    ASSERT_TRUE(runUntil([&] { return !home.loadingXp(); }));
    EXPECT_EQ(DailyXpSeries::todayXp(home.dailyXp()), 30);
    // xp_ stays at 100 here, so the second fetch can only come from the ledger notification.
    procs_["get_my_daily_xp"] = json::array({{{"day", "2025-01-08"}, {"xp", 90}}});
    ledger.notifyListeners();
    ASSERT_TRUE(runUntil([&] { return DailyXpSeries::todayXp(home.dailyXp()) == 90; }));
    EXPECT_EQ(calls_["get_my_daily_xp"], 2);
    home.dispose();
  }
  struct Case {
    const char* name;
    int64_t movedAgoMs;  // before now; negative: no move on record
    int fetches;         // of a fresh start, 0 when the disk copy is served
  };
  for (const Case& c :
       {Case{"moved after the copy", 0, 1}, Case{"moved before the copy", 10 * 60'000, 0},
        Case{"never moved", -1, 0}}) {
    SCOPED_TRACE(c.name);
    // The copy on disk is five minutes old: within its lifetime.
    HomeInsightsService writer{wire()};
    clock_.setNowMs(kNow - 5 * 60'000);
    procs_["get_my_daily_xp"] = json::array({{{"day", "2025-01-08"}, {"xp", 40}}});
    runTask(writer.getDailyXp());
    clock_.setNowMs(kNow);
    // The stored moment is text in microseconds, hence the factor of 1000 on milliseconds. A move
    // at kNow is newer than the five-minute-old copy and forces a fetch; one ten minutes back is
    // older, and the copy stands.
    const std::string key = std::string(LedgerFeed::kMovedAtPrefix) + "user-a";
    // The cases share one store, so the entry left by the previous case has to be removed to get
    // "never moved".
    if (c.movedAgoMs < 0)
      PreferencesStore::instance().remove(key);
    else
      PreferencesStore::instance().setString(key, std::to_string((kNow - c.movedAgoMs) * 1000));
    // The answer changes after the copy was written, so the value shows its origin: 40 from disk,
    // 70 from the backend.
    procs_["get_my_daily_xp"] = json::array({{{"day", "2025-01-08"}, {"xp", 70}}});
    // Drops whatever the writer fetched, leaving only the calls of the restarted service to count.
    calls_.clear();
    // A new service holds nothing in memory, as after a restart, so only the disk copy can spare
    // it the fetch.
    HomeInsightsService restarted{wire()};
    auto days = runTask(restarted.getDailyXp());
    EXPECT_EQ(calls_["get_my_daily_xp"], c.fetches);
    EXPECT_EQ(DailyXpSeries::todayXp(days), c.fetches ? 70 : 40);
  }
}

TEST_F(ControllerTest, ALedgerMoveReloadsHerLineOnTheBoards) {
  DashboardController::Deps d = deps();
  // Must be declared before the controller, since locals are destroyed in reverse order.
  ChangeNotifier ledger;
  d.ledger = &ledger;
  LeagueBoard before;
  before.xpNextPosition = 120;
  boards_.national = before;
  DashboardController c(d);
  // Waits for the board as well as for loading to end, because the next lines dereference it.
  ASSERT_TRUE(runUntil([&] { return !c.loading() && c.nationalBoard(); }));
  test::drainMainContext();
  EXPECT_EQ(c.nationalBoard()->xpNextPosition, 120);
  LeagueBoard after = before;
  after.xpNextPosition = 60;
  boards_.national = after;
  ledger.notifyListeners();
  EXPECT_TRUE(runUntil([&] { return c.nationalBoard()->xpNextPosition == 60; }));
  c.dispose();
}

TEST_F(HomeTest, PausingTheTimerReloadsTheNextAction) {
  HomeController home(homeDeps());
  ASSERT_TRUE(runUntil([&] { return !home.loadingNextAction(); }));
  EXPECT_FALSE(home.nextAction());
  int notes = 0;
  auto sub = home.addListener([&] { ++notes; });
  // Started five minutes ago and not paused. Going from no timer to a running one is a change that
  // reloads the action.
  timer_->set(TimerRunningView{kNow - 5 * 60'000, "Estudo", false});
  ASSERT_TRUE(runUntil([&] { return home.nextAction().has_value(); }));
  EXPECT_EQ(home.nextAction()->eyebrow, "Cronômetro rodando");
  timer_->set(TimerRunningView{kNow - 5 * 60'000, "Estudo", true});
  ASSERT_TRUE(runUntil([&] { return home.nextAction()->eyebrow == "Sessão pausada"; }));
  // Taken after the paused state arrived, so only notifications caused by the next change would
  // raise the count.
  const int before = notes;
  timer_->set(TimerRunningView{kNow - 6 * 60'000, "Estudo", true});  // still paused: no reload
  test::drainMainContext();
  EXPECT_EQ(notes, before);
  // The start moved back to six minutes ago, yet the text still says 5: it dates from the reload
  // at the pause.
  EXPECT_EQ(home.nextAction()->body, "5min no relógio, esperando você voltar.");
}

TEST_F(HomeTest, SnapshotWhileLoadingAndAfter) {
  // Set before the controllers are built, because they start loading at once and the held calls
  // are what keep the snapshot in its loading state.
  hold_ = std::make_shared<Completer<void>>();
  auto dashboard = std::make_unique<DashboardController>(deps());
  auto home = std::make_unique<HomeController>(homeDeps());
  TodayController today(std::move(dashboard), std::move(home));
  test::drainMainContext();
  EXPECT_TRUE(today.snapshot().loading);
  // Completing releases the calls that already wait, each with its own pointer to the completer.
  // Dropping hold_ then lets later calls, such as those of refresh(), go straight through.
  hold_->complete();
  hold_.reset();
  ASSERT_TRUE(runUntil([&] { return !today.snapshot().loading; }));
  test::drainMainContext();
  TodaySnapshot s = today.snapshot();
  EXPECT_EQ(s.dailyGoalXp, 50);
  // The week has seven entries even though the backend sent no days of XP.
  EXPECT_EQ(s.weekXp.size(), 7u);
  EXPECT_EQ(s.now.hour, 9);
  ASSERT_EQ(s.steps.size(), 1u);
  EXPECT_EQ(s.steps[0].kind, TodayStepKind::qod);
  EXPECT_EQ(s.headline(), "1 passo no plano de hoje.");
  EXPECT_FALSE(s.league);
  int notes = 0;
  auto sub = today.addListener([&] { ++notes; });
  runTask(today.refresh());
  EXPECT_GT(notes, 0);
  today.dispose();
  const int after = notes;
  // A change of age bracket must no longer reach the listener once the controller is disposed. The
  // notifier is shared by the whole process, so it is reset for the tests that follow.
  AgeNotifier::instance().update(AgeBracket::adult);
  AgeNotifier::instance().reset();
  EXPECT_EQ(notes, after);
}

}  // namespace
}  // namespace pexaro
