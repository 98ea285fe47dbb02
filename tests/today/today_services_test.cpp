// The next action, home insights and question-of-the-day services on a fake clock, over a
// stand-in for the backend.

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "core/async/completer.h"
#include "core/db/box_store.h"
#include "core/db/hive_db.h"
#include "core/net/http_client.h"
#include "core/prefs/preferences_store.h"
#include "core/services/cache_service.h"
#include "core/supabase/backend_exception.h"
#include "core/utils/study_day.h"
#include "features/pages/today/services/home_insights_service.h"
#include "features/pages/today/services/next_action_service.h"
#include "features/pages/today/services/question_of_day_service.h"
#include "support/fake_clock.h"
#include "support/local_stores.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using nlohmann::json;
using test::runTask;

// The value is a by-value parameter, so the coroutine frame owns its copy and the caller's
// temporary may be gone before the task is awaited.
Task<json> wireReply(json value) {
  co_return value;
}
// The co_return is unreachable but makes this function a coroutine. Without it the throw would
// leave the plain call itself, before there was any Task to carry the failure.
Task<json> wireOffline() {
  throw HttpError(HttpError::Kind::connection, "offline (test)");
  co_return json();
}
// The frame holds its own reference to the gate, so the completer stays alive while the task
// waits, even if the test has since replaced the handler that created it.
Task<json> wireGated(std::shared_ptr<Completer<json>> gate) {
  co_return co_await gate->future();
}
Task<std::vector<QuestionPtr>> wireFeed(std::vector<QuestionPtr> page, bool fail) {
  if (fail) throw HttpError(HttpError::Kind::connection, "offline (test)");
  co_return page;
}

// The backend as the services see it: procedures answer what the test says and are counted.
class ServiceWire {
 public:
  // Read again by currentUserId on each call, so a test switches accounts or signs out by
  // assigning here, without building a new service.
  std::optional<std::string> user = "user-a";
  std::map<std::string, std::function<Task<json>(json)>> procs;
  std::map<std::string, int> calls;
  // One entry per rpc call, including calls that fail, so back() is what the latest call sent.
  std::vector<json> params;
  std::vector<json> answerQueries;
  // An empty array stands for a table without a matching answer row; tests also put a map here to
  // imitate a malformed reply.
  json answerRows = json::array();
  std::vector<QuestionPtr> feed;
  bool feedFails = false;
  int feedCalls = 0;

  // The handler keeps its own copy of the value and copies it again for each call, so one reply()
  // serves any number of requests until it is replaced.
  void reply(const std::string& name, json value) {
    procs[name] = [value](json) { return wireReply(value); };
  }
  void offline(const std::string& name) {
    procs[name] = [](json) { return wireOffline(); };
  }

  // The callbacks capture this, so the wire must outlive every service built from it. The fixtures
  // ensure that by holding wire_ in the base class and service_ in the derived one, which is
  // destroyed first.
  TodayBackend backend() {
    TodayBackend b;
    b.currentUserId = [this] { return user; };
    b.rpc = [this](std::string name, json p) -> Task<json> {
      // Counting and recording come before the lookup, so offline and unknown procedures show up
      // in calls and params too.
      ++calls[name];
      params.push_back(p);
      auto it = procs.find(name);
      // A procedure the test never configured behaves as a lost connection, not as an empty
      // answer, so a forgotten reply() takes the service's failure path.
      if (it == procs.end()) return wireOffline();
      return it->second(std::move(p));
    };
    b.latestAnswer = [this](std::string u, std::string q, std::string since) {
      answerQueries.push_back(json{{"user", u}, {"question", q}, {"since", since}});
      return wireReply(answerRows);
    };
    b.firstFeedPage = [this] {
      ++feedCalls;
      return wireFeed(feed, feedFails);
    };
    return b;
  }
};

// Base fixture for services that use the local stores and the installed sources. The clock stands
// still unless a test moves it, which lets the tests check expiry limits to the millisecond.
class ServiceTest : public ::testing::Test {
 protected:
  // 2025-01-08T12:00:00Z: a Wednesday, 09:00 in Brasília.
  static constexpr int64_t kStart = 1736337600000;

  void SetUp() override {
    test::useFreshLocalStores(dir_.path());
    TodaySources::resetForTesting();
  }
  // The order matters: queued continuations run first, while the sources and stores they may use
  // are still in place, and the stores are closed before dir_ is destroyed with the fixture.
  void TearDown() override {
    test::drainMainContext();
    TodaySources::resetForTesting();
    test::closeLocalStores();
  }
  void advance(int64_t ms) { clock_.setNowMs(clock_.nowMs() + ms); }

  test::FakeClock clock_{kStart};
  test::TempDir dir_{"pexaro-today"};
  ServiceWire wire_;
};

// ---- next action

class CountingSimulations : public SimulationSource {
 public:
  // The counter belongs to the fixture because the source itself is handed over to TodaySources;
  // the pointer must stay valid for as long as the source is installed.
  explicit CountingSimulations(int* calls) : calls_(calls) {}
  std::vector<OngoingSimulation> items;
  bool fail = false;
  Task<std::vector<OngoingSimulation>> getUserSimulations(std::string group, int limit,
                                                          int offset) override {
    ++*calls_;
    // These checks pin the request as well as the count: a pass must ask for the first three
    // ongoing simulations and nothing else.
    EXPECT_EQ(group, "ongoing");
    EXPECT_EQ(limit, 3);
    EXPECT_EQ(offset, 0);
    if (fail) throw HttpError(HttpError::Kind::connection, "offline (test)");
    co_return items;
  }

 private:
  int* calls_;
};

class FixedCycle : public StudyCycleSource {
 public:
  std::optional<StudyPriorityView> priority;
  bool fail = false;
  int calls = 0;
  Task<std::optional<StudyPriorityView>> getTopPriority() override {
    ++calls;
    if (fail) throw HttpError(HttpError::Kind::timeout, "slow (test)");
    co_return priority;
  }
};

// Offers the two places a timer can be found: a running one in value, and a persisted one in
// saved, which cleared can rule out. All start empty, so by default there is no timer.
class FixedTimer : public TimerSource {
 public:
  std::optional<TimerRunningView> value;
  std::optional<int64_t> cleared;
  std::optional<SavedTimerView> saved;
  std::optional<TimerRunningView> running() const override { return value; }
  std::optional<int64_t> clearTimeMs() const override { return cleared; }
  std::optional<SavedTimerView> loadState() const override { return saved; }
  std::string activityLabel(const std::string& key) const override {
    return key == "estudo" ? "Estudo" : key;
  }
};

QuestionPtr serviceReviewQuestion(std::string subject) {
  auto q = std::make_shared<QuestionModel>();
  q->id = "rq-" + subject;
  q->subject_name = subject;
  q->is_review = true;
  return q;
}

// Only the remaining minutes vary, because the tests use them to reach both sides of the limits on
// the timer target.
StudyPriorityView servicePriority(int64_t remaining) {
  StudyPriorityView p;
  p.path = "Química › Estequiometria";
  p.remainingMinutes = remaining;
  p.groupLabel = "Exatas";
  p.topicRef = Json{{"topicId", "t1"}};
  return p;
}

// The fixture keeps raw pointers to its fakes after TodaySources has taken ownership, so a test
// can change their answers between passes. They are valid only while those sources stay installed.
class NextActionTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    auto sims = std::make_unique<CountingSimulations>(&simCalls_);
    sims_ = sims.get();
    TodaySources::install(std::move(sims));
    auto cycle = std::make_unique<FixedCycle>();
    cycle_ = cycle.get();
    TodaySources::install(std::move(cycle));
    auto timer = std::make_unique<FixedTimer>();
    timer_ = timer.get();
    TodaySources::install(std::move(timer));
  }
  // Runs one pass to its end. With force the stored remote answer is bypassed, which a test needs
  // after changing a fake while the clock stands still.
  std::optional<NextAction> resolve(bool force = false) { return runTask(service_.resolve(force)); }

  int simCalls_ = 0;
  CountingSimulations* sims_ = nullptr;
  FixedCycle* cycle_ = nullptr;
  FixedTimer* timer_ = nullptr;
  // Built before SetUp installs the fakes, so the service has to look its sources up while
  // resolving, not in its constructor.
  NextActionService service_{wire_.backend()};
};

// The sources are filled from the lowest rank to the highest and the lower ones stay filled, so
// each new type proves that it outranks everything set before it.
TEST_F(NextActionTest, PrecedenceExamThenTimerThenCycleThenReview) {
  EXPECT_FALSE(resolve());  // nothing anywhere: no step, no failure

  // The title takes the subject of the first question, while the body counts both.
  wire_.feed = {serviceReviewQuestion("Física"), serviceReviewQuestion("Química")};
  auto review = resolve(true);
  ASSERT_TRUE(review);
  EXPECT_EQ(review->type, NextActionType::review);
  EXPECT_EQ(review->eyebrow, "Hora de revisar");
  EXPECT_EQ(review->title, "Revisão de Física");
  EXPECT_EQ(review->body, "2 questões esperando sua segunda chance.");
  EXPECT_EQ(review->cta, "Revisar");
  EXPECT_EQ(review->route, "/questions");

  cycle_->priority = servicePriority(30);
  EXPECT_EQ(resolve(true)->type, NextActionType::studyCycle);

  // No force here: the stored remote answer is still the study cycle, and the timer has to win
  // over it without a new remote pass.
  timer_->value = TimerRunningView{clock_.nowMs() - 10 * 60'000, "Estudo", false};
  EXPECT_EQ(resolve()->type, NextActionType::timer);  // the timer is never cached

  // The first simulation has no room id, so it is passed over although it comes first; the
  // expected texts all belong to the second.
  sims_->items = {OngoingSimulation{true, std::nullopt, false, "Sem sala", "x", "/x"},
                  OngoingSimulation{true, "sala-1", true, "Simulado OBF", "Aguardando resultado",
                                    "/simulations/room/sala-1"}};
  auto exam = resolve(true);
  ASSERT_TRUE(exam);
  EXPECT_EQ(exam->type, NextActionType::simulation);
  EXPECT_EQ(exam->eyebrow, "Simulado aguardando");
  EXPECT_EQ(exam->cta, "Ver sala");
  EXPECT_EQ(exam->title, "Simulado OBF");
  EXPECT_EQ(exam->body, "Aguardando resultado");
  EXPECT_EQ(exam->route, "/simulations/room/sala-1");
  sims_->items[1].isWaitingResults = false;
  auto open = resolve(true);
  EXPECT_EQ(open->eyebrow, "Simulado em aberto");
  EXPECT_EQ(open->cta, "Retomar");

  // An empty subject must give the general title instead of a dangling "Revisão de", and a count
  // of one the singular body. The higher-ranked sources are emptied so that the review can surface
  // again.
  wire_.feed = {serviceReviewQuestion("")};
  sims_->items.clear();
  cycle_->priority.reset();
  timer_->value.reset();
  auto one = resolve(true);
  EXPECT_EQ(one->title, "Questões para revisar");
  EXPECT_EQ(one->body, "1 questão esperando sua segunda chance.");
}

// The limit is exclusive: at 119,999 ms the stored answer still serves, at 120,000 ms a new pass
// runs. The invalidate then forces a third pass with no time elapsed.
TEST_F(NextActionTest, RemoteAnswerIsKeptFor120Seconds) {
  wire_.feed = {serviceReviewQuestion("Física")};
  resolve();
  advance(119'999);
  resolve();
  EXPECT_EQ(wire_.feedCalls, 1);
  EXPECT_EQ(simCalls_, 1);
  advance(1);
  resolve();
  EXPECT_EQ(wire_.feedCalls, 2);
  service_.invalidate();
  resolve();
  EXPECT_EQ(wire_.feedCalls, 3);
  // Matches the three feed calls, so each pass asked the cycle exactly once.
  EXPECT_EQ(cycle_->calls, 3);
  service_.clear();
  // With the feed empty, a review returned now could only be a leftover from before clear().
  wire_.feed.clear();
  EXPECT_FALSE(resolve());
}

// Neither time nor an invalidate intervenes, so only the changed user id can make the stored
// answer unusable. The second feed call shows that a full pass ran for user-b.
TEST_F(NextActionTest, AnotherAccountNeverGetsTheCachedAnswer) {
  wire_.feed = {serviceReviewQuestion("Física")};
  ASSERT_TRUE(resolve());
  wire_.user = "user-b";
  wire_.feed.clear();
  EXPECT_FALSE(resolve());
  EXPECT_EQ(wire_.feedCalls, 2);
}

// An empty result from a pass in which a source failed does not prove there is nothing to do, so
// the older answer is returned instead of being overwritten.
TEST_F(NextActionTest, PartialFailureKeepsTheOldAnswerAndRetries) {
  wire_.feed = {serviceReviewQuestion("Física")};
  ASSERT_EQ(resolve()->type, NextActionType::review);
  advance(121'000);
  cycle_->fail = true;  // the cycle fails and the review list is empty this time
  wire_.feed.clear();
  auto kept = resolve();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->type, NextActionType::review);
  // Calls to the cycle so far: one at the start, one after 121 seconds, and this one at the same
  // instant. Had the failed pass renewed the stored time, the count would stop at two.
  resolve();
  EXPECT_EQ(cycle_->calls, 3);  // the time was not renewed: every call retries

  // Without a valid older answer the pass's survivors are stored as usual.
  service_.invalidate();
  // Now the highest-ranked source fails and a lower one answers. The failure must not hide that
  // answer, since there is no older one left to prefer.
  sims_->fail = true;
  cycle_->fail = false;
  cycle_->priority = servicePriority(3);
  auto survivor = resolve();
  ASSERT_TRUE(survivor);
  EXPECT_EQ(survivor->type, NextActionType::studyCycle);
}

TEST_F(NextActionTest, OverlappingPassesKeepTheNewestAnswer) {
  auto gate = std::make_shared<Completer<std::vector<QuestionPtr>>>();
  // Only the feed is replaced in this copy; the other callbacks still reach wire_.
  TodayBackend slow = wire_.backend();
  // The gate is passed to the inner lambda as an argument so that the coroutine frame owns it. A
  // captured gate would live in the closure, which the backend swap below may destroy while the
  // coroutine is suspended.
  slow.firstFeedPage = [gate]() -> Task<std::vector<QuestionPtr>> {
    return [](std::shared_ptr<Completer<std::vector<QuestionPtr>>> g)
               -> Task<std::vector<QuestionPtr>> { co_return co_await g->future(); }(gate);
  };
  service_.setBackendForTesting(slow);
  auto first = test::launch(service_.resolve(true));
  // Lets the first pass reach the gate before the backend is swapped; otherwise it might never use
  // the slow feed and the passes would not overlap.
  test::drainMainContext();
  service_.setBackendForTesting(wire_.backend());  // the second pass finds nothing
  EXPECT_FALSE(resolve(true));
  // The pass that started first now finishes last, the order in which a plain "last write wins"
  // would store the outdated review.
  gate->complete(std::vector<QuestionPtr>{serviceReviewQuestion("Física")});
  ASSERT_TRUE(test::runUntil([&] { return first.done(); }));
  EXPECT_EQ(first.result()->type, NextActionType::review);  // its caller still gets its answer
  // An unchanged feed count shows that the empty result came from the cache: "no next action" is
  // itself an answer worth keeping, not a missing entry.
  const int before = wire_.feedCalls;
  EXPECT_FALSE(resolve());  // the cache holds the newer pass's answer
  EXPECT_EQ(wire_.feedCalls, before);
}

TEST(NextActionTexts, TimerClockTexts) {
  struct Case {
    int64_t minutes;
    bool paused;
    const char* body;
  };
  for (const Case& c :
       {Case{0, false, "acabou de começar. Volte para não perder o tempo desta sessão."},
        Case{59, false, "59min no relógio. Volte para não perder o tempo desta sessão."},
        Case{75, false, "1h15 no relógio. Volte para não perder o tempo desta sessão."},
        Case{65, true, "1h05 no relógio, esperando você voltar."},
        Case{1, true, "1min no relógio, esperando você voltar."}}) {
    // The extra 30 seconds show that elapsed time is cut to whole minutes: 59 min 30 s reads
    // "59min", and 30 s alone still counts as just started. From one hour on the minutes have two
    // digits, so 65 reads "1h05".
    NextAction a = NextActionService::timerAction(c.minutes * 60'000 + 30'000, c.paused, "Estudo");
    EXPECT_EQ(a.body, c.body);
    EXPECT_EQ(a.eyebrow, c.paused ? "Sessão pausada" : "Cronômetro rodando");
    EXPECT_EQ(a.cta, c.paused ? "Retomar" : "Voltar");
    EXPECT_EQ(a.route, "/timer");
    EXPECT_EQ(a.type, NextActionType::timer);
    EXPECT_FALSE(a.extra);
  }
  // A start time slightly in the future gives negative elapsed time, which must read as just
  // started and not as a negative count. The rfind at position 0 tests for a prefix.
  EXPECT_EQ(NextActionService::timerAction(-5000, false, "x").body.rfind("acabou de começar", 0),
            0u);
}

// The target is held between 5 and 120 minutes: -3 and 3 become 5, 47 is unchanged, and 180
// becomes 120.
TEST(NextActionTexts, CycleStepsAndTimerTargets) {
  for (auto [in, out] : std::vector<std::pair<int64_t, int64_t>>{
           {-3, 5}, {3, 5}, {5, 5}, {47, 47}, {120, 120}, {180, 120}})
    EXPECT_EQ(NextActionService::targetMinutes(in), out);

  // Three minutes remain, and the body says so, but the timer target is raised to the minimum of
  // 5. The text and the target deliberately differ here.
  NextAction topic = NextActionService::studyCycleAction(servicePriority(3));
  EXPECT_EQ(topic.eyebrow, "Prioridade do ciclo");
  EXPECT_EQ(topic.title, "Química › Estequiometria");
  EXPECT_EQ(topic.body, "Exatas · faltam 3min para fechar a meta da semana");
  EXPECT_EQ(topic.cta, "Estudar agora");
  EXPECT_EQ(topic.route, "/timer");
  ASSERT_TRUE(topic.extra);
  EXPECT_EQ(
      *topic.extra,
      (Json{{"studyTopic", {{"topicId", "t1"}}}, {"activityKey", "estudo"}, {"targetMinutes", 5}}));

  StudyPriorityView withBlock = servicePriority(90);
  // The block index starts at zero, so 2 is shown as "Bloco 3". The body gives the full 180
  // planned minutes while the target stops at 120, and the block's own title and topic replace
  // those of the priority.
  withBlock.nextBlock = StudyBlockView{2, 180 * 60, BlockIntent::questoes, "Física › Óptica",
                                       Json{{"topicId", "t2"}, {"blockId", "b3"}}};
  withBlock.totalBlocks = 6;
  withBlock.doneBlocks = 2;
  NextAction block = NextActionService::studyCycleAction(withBlock);
  EXPECT_EQ(block.eyebrow, "Bloco 3 do seu ciclo");
  EXPECT_EQ(block.title, "Física › Óptica");
  EXPECT_EQ(block.body, "Resolver questões · 180min · 2/6 blocos");
  EXPECT_EQ((*block.extra)["targetMinutes"], 120);
  EXPECT_EQ((*block.extra)["studyTopic"]["blockId"], "b3");

  // With no total there is no meaningful progress, so the "2/6 blocos" part has to disappear
  // together with its separator.
  withBlock.totalBlocks = 0;
  // 2730 / 60 = 45.5, which is rounded to 46 in the body and in the target alike; cutting it off
  // would give 45.
  withBlock.nextBlock->plannedSeconds = 2730;  // 45.5 min
  withBlock.nextBlock->intent = BlockIntent::correcao;
  NextAction half = NextActionService::studyCycleAction(withBlock);
  EXPECT_EQ(half.body, "Corrigir erros · 46min");
  EXPECT_EQ((*half.extra)["targetMinutes"], 46);
}

TEST_F(NextActionTest, SavedTimerStateFromAFinishedSessionIsIgnored) {
  const int64_t now = clock_.nowMs();
  // No running timer is set, so the service falls back on the saved state. Unpaused, its elapsed
  // time is now minus the start, 20 minutes, and the title is the label looked up for the key
  // "estudo".
  timer_->saved = SavedTimerView{now - 20 * 60'000, "estudo", false, std::nullopt};
  auto running = resolve();
  ASSERT_TRUE(running);
  EXPECT_EQ(running->title, "Estudo");
  EXPECT_EQ(running->body, "20min no relógio. Volte para não perder o tempo desta sessão.");
  // For a paused state the stored 7 minutes count, not the 90 since the start.
  timer_->saved = SavedTimerView{now - 90 * 60'000, "leitura", true, 7 * 60'000};
  EXPECT_EQ(resolve()->body, "7min no relógio, esperando você voltar.");
  // The clear time is one minute ago and the saved start 90 minutes ago, so the state belongs to a
  // session that is already over.
  timer_->cleared = now - 60'000;  // a session of this run ended after that state was saved
  EXPECT_FALSE(resolve());
}

// ---- home insights

json insightsSubjects() {
  // One accuracy is fractional and the other a whole number, because JSON may deliver either and
  // both have to be read as a percentage.
  return json::array({{{"subject_id", "s1"},
                       {"subject_name", "Física"},
                       {"total_attempts", 8},
                       {"correct_count", 7},
                       {"accuracy_pct", 87.5}},
                      {{"subject_id", "s2"},
                       {"subject_name", "Química"},
                       {"total_attempts", 6},
                       {"correct_count", 3},
                       {"accuracy_pct", 50}}});
}

class InsightsTest : public ServiceTest {
 protected:
  // Writes straight to the preferences in the format the service reads, always under user-a, so a
  // test can choose the age and the study day of a copy independently. It replaces an earlier copy
  // under the same base.
  void storeCopy(const std::string& base, int64_t agoMs, const std::string& day, json items) {
    json doc{{"at", DateTime::fromEpochMs(clock_.nowMs() - agoMs).toIso()},
             {"day", day},
             {"items", std::move(items)}};
    PreferencesStore::instance().setString(base + "_user-a", doc.dump());
  }
  HomeInsightsService service_{wire_.backend()};
};

// Memory serves while it is younger than 300,000 ms. At exactly that age the backend is asked
// again, although the disk copy is also only five minutes old: disk is not a second cache behind
// an expired memory copy.
TEST_F(InsightsTest, MemoryCopyServesFiveMinutes) {
  wire_.reply("get_my_subject_performance", insightsSubjects());
  auto first = runTask(service_.getSubjectPerformance());
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[1].subjectName, "Química");
  EXPECT_DOUBLE_EQ(first[1].accuracyPct, 50);
  advance(299'999);
  EXPECT_EQ(runTask(service_.getSubjectPerformance()), first);
  EXPECT_EQ(wire_.calls["get_my_subject_performance"], 1);
  advance(1);
  runTask(service_.getSubjectPerformance());
  EXPECT_EQ(wire_.calls["get_my_subject_performance"], 2);
  // The disk copy was written for the user.
  auto stored = PreferencesStore::instance().getString("home_subject_perf_v2_user-a");
  ASSERT_TRUE(stored);
  EXPECT_EQ(json::parse(*stored)["items"].size(), 2u);
}

TEST_F(InsightsTest, DiskCopyAtStartUpByAgeAndAsFallback) {
  wire_.reply("get_my_subject_performance", json::array());
  // At 29 minutes the disk copy is used without a request; the backend would have answered with an
  // empty list, so the two rows identify the source.
  storeCopy("home_subject_perf_v2", 29 * 60'000, StudyDay::todayIso(), insightsSubjects());
  EXPECT_EQ(runTask(service_.getSubjectPerformance()).size(), 2u);
  EXPECT_EQ(wire_.calls["get_my_subject_performance"], 0);

  // Each case needs a new service, since the previous one would answer from memory and never look
  // at the disk.
  HomeInsightsService fresh{wire_.backend()};
  storeCopy("home_subject_perf_v2", 31 * 60'000, StudyDay::todayIso(), insightsSubjects());
  EXPECT_TRUE(runTask(fresh.getSubjectPerformance()).empty());  // too old: the backend answers
  EXPECT_EQ(wire_.calls["get_my_subject_performance"], 1);

  HomeInsightsService offline{wire_.backend()};
  PreferencesStore::instance().remove("home_subject_perf_v2_user-a");
  // Three hours old and from another day, this copy fails both tests for normal use and is
  // accepted only because the request fails.
  storeCopy("home_subject_perf_v2", 3 * 3600'000, "2020-01-01", insightsSubjects());
  wire_.offline("get_my_subject_performance");
  EXPECT_EQ(runTask(offline.getSubjectPerformance()).size(), 2u);  // any copy beats nothing
}

TEST_F(InsightsTest, DailyXpCopyOfAnotherStudyDayIsNotUsed) {
  // 00:10 on the study clock, with a copy written at 23:55 the day before.
  clock_.setNowMs(1736392200000);  // 2025-01-09T03:10:00Z
  // At 15 minutes the copy is within the age that subjects are allowed, so what rules it out is
  // the study day alone: the 8th is over on a clock showing the 9th.
  storeCopy("home_daily_xp_v2", 15 * 60'000, "2025-01-08",
            json::array({{{"day", "2025-01-08"}, {"xp", 40}}}));
  wire_.reply("get_my_daily_xp", json::array({{{"day", "2025-01-09"}, {"xp", 15}}}));
  auto points = runTask(service_.getDailyXp());
  EXPECT_EQ(wire_.calls["get_my_daily_xp"], 1);
  EXPECT_EQ(wire_.params.back(), (json{{"p_days", 14}}));
  EXPECT_EQ(DailyXpSeries::todayXp(points), 15);

  // The same copy on its own day is used.
  HomeInsightsService sameDay{wire_.backend()};
  storeCopy("home_daily_xp_v2", 60'000, "2025-01-09",
            json::array({{{"day", "2025-01-09"}, {"xp", 70}}}));
  // The 70 comes from the stored copy, as the backend would still answer 15, and the request count
  // stays at one.
  EXPECT_EQ(DailyXpSeries::todayXp(runTask(sameDay.getDailyXp())), 70);
  EXPECT_EQ(wire_.calls["get_my_daily_xp"], 1);
}

TEST_F(InsightsTest, InvalidateMakesOlderCopiesUnusableButKeepsTheFallback) {
  wire_.offline("get_my_subject_performance");
  // With neither a reply nor a copy the caller gets an empty list, not an exception.
  EXPECT_TRUE(runTask(service_.getSubjectPerformance()).empty());
  storeCopy("home_subject_perf_v2", 60'000, StudyDay::todayIso(), insightsSubjects());
  service_.invalidate();
  wire_.reply("get_my_subject_performance", json::array());
  EXPECT_TRUE(runTask(service_.getSubjectPerformance()).empty());  // a 1-minute-old copy ignored
  EXPECT_EQ(wire_.calls["get_my_subject_performance"], 2);

  wire_.reply("get_my_subject_performance", insightsSubjects());
  service_.invalidate();
  EXPECT_EQ(runTask(service_.getSubjectPerformance()).size(), 2u);
  service_.invalidate();
  wire_.offline("get_my_subject_performance");
  EXPECT_EQ(runTask(service_.getSubjectPerformance()).size(), 2u);  // memory as the fallback
  // One request for each of the four loads: offline, empty, full, offline. The last result
  // therefore came from the fallback after a real attempt, not from a copy still taken as valid.
  EXPECT_EQ(wire_.calls["get_my_subject_performance"], 4);
}

TEST_F(InsightsTest, AnotherUserNeverSeesTheFirstUsersSeries) {
  wire_.reply("get_my_subject_performance", insightsSubjects());
  runTask(service_.getSubjectPerformance());
  wire_.user = "user-b";
  wire_.offline("get_my_subject_performance");
  EXPECT_TRUE(runTask(service_.getSubjectPerformance()).empty());
  // A failed load must not leave an entry for the new user, or a later start would take that
  // emptiness for data.
  EXPECT_FALSE(PreferencesStore::instance().containsKey("home_subject_perf_v2_user-b"));
  wire_.user.reset();
  EXPECT_TRUE(runTask(service_.getSubjectPerformance()).empty());
}

TEST_F(InsightsTest, RepliesOfTheWrongShape) {
  wire_.reply("get_my_subject_performance", json{{"subject_id", "s1"}});  // a map for a list
  EXPECT_TRUE(runTask(service_.getSubjectPerformance()).empty());
  // Each field is read on its own and a bad one does not discard the row: the numeric id becomes
  // empty, the null name "Matéria", the quoted numbers 0, and 3.9 is cut to 3.
  wire_.reply("get_my_subject_performance", json::array({{{"subject_id", 7},
                                                          {"subject_name", nullptr},
                                                          {"total_attempts", "6"},
                                                          {"correct_count", 3.9},
                                                          {"accuracy_pct", "50"}}}));
  service_.invalidate();
  auto odd = runTask(service_.getSubjectPerformance());
  ASSERT_EQ(odd.size(), 1u);
  EXPECT_EQ(odd[0], (SubjectPerformance{"", "Matéria", 0, 3, 0}));

  // A point without a readable day cannot be placed in the series, so the first and third are
  // dropped; the 12.7 of the second is cut to 12.
  wire_.reply("get_my_daily_xp", json::array({{{"day", "ontem"}, {"xp", 10}},
                                              {{"day", "2025-01-08"}, {"xp", 12.7}},
                                              {{"xp", 5}}}));
  auto points = runTask(service_.getDailyXp());
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].xp, 12);
  // Entries that are not objects fail the whole load, unlike the unreadable days above, which cost
  // just their own point.
  wire_.reply("get_my_daily_xp", json::array({1, 2}));
  service_.invalidate();
  EXPECT_EQ(runTask(service_.getDailyXp()), points);  // a failed pass keeps what it had
}

TEST_F(InsightsTest, OverlappingLoadsKeepTheNewestReply) {
  auto gate = std::make_shared<Completer<json>>();
  wire_.procs["get_my_subject_performance"] = [gate](json) { return wireGated(gate); };
  auto older = test::launch(service_.getSubjectPerformance());
  // The older load has to be waiting at the gate before the handler is replaced, or it would
  // receive the newer reply.
  test::drainMainContext();
  wire_.reply("get_my_subject_performance", json::array());
  service_.invalidate();
  EXPECT_TRUE(runTask(service_.getSubjectPerformance()).empty());
  gate->complete(insightsSubjects());
  ASSERT_TRUE(test::runUntil([&] { return older.done(); }));
  EXPECT_EQ(older.result().size(), 2u);
  // If the late reply had been stored, two rows would come back here; with the backend offline
  // nothing else could explain them.
  wire_.offline("get_my_subject_performance");
  EXPECT_TRUE(runTask(service_.getSubjectPerformance()).empty());  // memory is the newer reply
}

TEST(InsightsRules, WeakestSubject) {
  // The correct count is fixed at 0 because the choice rests on attempts and percentage.
  auto subject = [](const char* id, int64_t attempts, double pct) {
    return SubjectPerformance{id, id, attempts, 0, pct};
  };
  struct Case {
    std::vector<SubjectPerformance> list;
    std::optional<std::string> weakest;
  };
  // A subject needs at least 5 attempts and an accuracy below 75. In the fourth case "a" is lowest
  // at 10 but has 4 attempts, so "c" at 40 beats "b" at 60; on a tie the first in the list wins.
  for (const Case& c :
       std::vector<Case>{{{subject("a", 4, 10)}, std::nullopt},
                         {{subject("a", 5, 74.9)}, "a"},
                         {{subject("a", 5, 75.0)}, std::nullopt},
                         {{subject("a", 4, 10), subject("b", 9, 60), subject("c", 7, 40)}, "c"},
                         {{subject("a", 6, 50), subject("b", 6, 50)}, "a"},
                         {{}, std::nullopt}}) {
    auto w = HomeInsightsService::weakestSubject(c.list);
    EXPECT_EQ(w ? std::optional<std::string>(w->subjectId) : std::nullopt, c.weakest);
  }
}

TEST_F(ServiceTest, DailyXpWeekAndToday) {
  // Wednesday 2025-01-08 on the study clock; the week runs from Monday the 6th.
  std::vector<DailyXpPoint> points{{DateTime::local(2025, 1, 5), 99},
                                   {DateTime::local(2025, 1, 6), 30},
                                   {DateTime::local(2025, 1, 7), 10},
                                   {DateTime::local(2025, 1, 7), 25},
                                   {DateTime::local(2025, 1, 8), 45}};
  std::vector<int64_t> week;
  for (const auto& p : DailyXpSeries::currentWeek(points)) week.push_back(p.xp);
  // Sunday's 99 belongs to the week before. The 7th occurs twice and the later 25 replaces the 10
  // instead of adding up to 35, and the days still to come are filled with 0.
  EXPECT_EQ(week, (std::vector<int64_t>{30, 25, 45, 0, 0, 0, 0}));
  EXPECT_EQ(DailyXpSeries::todayXp(points), 45);
  // Without a point for the 8th today counts 0; the latest earlier day must not stand in for it.
  points.pop_back();
  EXPECT_EQ(DailyXpSeries::todayXp(points), 0);
  EXPECT_EQ(DailyXpPoint{DateTime::local(2025, 1, 6)}.toJson(),
            (Json{{"day", "2025-01-06"}, {"xp", 0}}));
}

// ---- question of the day

json qodRow(const std::string& id) {
  // The olympiad arrives as a nested object, from which the model takes its short name; the first
  // fetch test checks that this "OBQ" arrives.
  return json{{"id", id},
              {"olympiad_id", "o1"},
              {"year", 2023},
              {"question_type", "objective"},
              {"statement", "Qual é a massa molar da água?"},
              {"difficulty", 4},
              {"created_at", "2024-01-01T12:00:00Z"},
              {"olympiads", {{"name", "Olimpíada Brasileira de Química"}, {"short_name", "OBQ"}}},
              {"alternatives", json::array({{{"id", "a1"}, {"text", "18 g/mol"}}})}};
}

class QodTest : public ServiceTest {
 protected:
  QuestionOfDayService service_{wire_.backend()};
};

TEST_F(QodTest, KeysChangeAtBrasiliaMidnight) {
  clock_.setNowMs(1736391599000);  // 2025-01-09T02:59:59Z, 23:59:59 of the 8th in Brasília
  EXPECT_EQ(QuestionOfDayService::questionKey("u"), "qod_q_2025-01-08_u");
  EXPECT_EQ(QuestionOfDayService::answerKey("u"), "qod_a_2025-01-08_u");
  // One second moves both keys to the next day. The UTC date is the 9th before and after, so keys
  // built from UTC would not change here.
  advance(1000);
  EXPECT_EQ(QuestionOfDayService::questionKey("u"), "qod_q_2025-01-09_u");
  EXPECT_EQ(QuestionOfDayService::answerKey("u"), "qod_a_2025-01-09_u");
}

TEST_F(QodTest, QuestionIsFetchedOncePerStudyDay) {
  wire_.reply("get_question_of_day", qodRow("q-8"));
  auto first = runTask(service_.getQuestion());
  ASSERT_TRUE(first);
  EXPECT_EQ(first->id, "q-8");
  EXPECT_EQ(first->olympiad_short_name, "OBQ");
  // A second service has nothing in its own memory, so q-8 must come from the stored entry; the
  // count of one confirms it.
  QuestionOfDayService restarted{wire_.backend()};
  EXPECT_EQ(runTask(restarted.getQuestion())->id, "q-8");
  EXPECT_EQ(wire_.calls["get_question_of_day"], 1);

  clock_.setNowMs(1736391600000);  // Brasília midnight: a new day, a new question
  wire_.reply("get_question_of_day", qodRow("q-9"));
  EXPECT_EQ(runTask(service_.getQuestion())->id, "q-9");
  EXPECT_EQ(wire_.calls["get_question_of_day"], 2);

  wire_.reply("get_question_of_day", nullptr);
  // The key contains the user, so a new user per case guarantees that no stored question hides the
  // reply being tested.
  wire_.user = "user-b";
  EXPECT_FALSE(runTask(service_.getQuestion()));  // no question today
  wire_.reply("get_question_of_day", json::array({"texto"}));
  wire_.user = "user-c";
  EXPECT_FALSE(runTask(service_.getQuestion()));  // wrong shape: none, no crash
  wire_.offline("get_question_of_day");
  wire_.user = "user-d";
  EXPECT_FALSE(runTask(service_.getQuestion()));
}

TEST_F(QodTest, AnswerStateFromTheTableAndItsCache) {
  wire_.user.reset();
  EXPECT_FALSE(runTask(service_.getAnswerState("q-8")));
  EXPECT_TRUE(wire_.answerQueries.empty());

  wire_.user = "user-a";
  EXPECT_FALSE(runTask(service_.getAnswerState("q-8")));  // not answered yet: nothing stored
  ASSERT_EQ(wire_.answerQueries.size(), 1u);
  // The lower bound is the start of the study day with its -03:00 offset, so an answer given late
  // the evening before, already the 8th in UTC, does not count as today's.
  EXPECT_EQ(
      wire_.answerQueries[0],
      (json{{"user", "user-a"}, {"question", "q-8"}, {"since", "2025-01-08T00:00:00-03:00"}}));

  // The second query happens because the earlier "not answered" was not stored. A null alternative
  // becomes an empty string, and the study day is added by the service.
  wire_.answerRows =
      json::array({{{"alternative_id", nullptr}, {"is_correct", true}, {"xp_earned", 14}}});
  auto state = runTask(service_.getAnswerState("q-8"));
  ASSERT_TRUE(state);
  EXPECT_EQ(*state, (QodAnswerState{"q-8", "", true, 14, "2025-01-08"}));
  EXPECT_EQ(runTask(service_.getAnswerState("q-8")), state);
  EXPECT_EQ(wire_.answerQueries.size(), 2u);  // served from today's entry

  // The backend changed the question: today's entry for another question does not count.
  wire_.answerRows = json::array();
  EXPECT_FALSE(runTask(service_.getAnswerState("q-other")));
  EXPECT_EQ(wire_.answerQueries.size(), 3u);

  wire_.answerRows = json{{"is_correct", true}};  // a map for a list
  // Today's entry for q-8 would answer before the table is asked, so it is removed to let the
  // malformed reply through.
  CacheService().clear(QuestionOfDayService::answerKey("user-a"));
  EXPECT_FALSE(runTask(service_.getAnswerState("q-8")));
}

TEST_F(QodTest, AFailedBonusIsNotAwardedAndIsRetriedTheSameDay) {
  wire_.reply("award_qod_bonus_xp", json{{"already_awarded", false}, {"xp_gained", 20}});
  auto ok = runTask(service_.awardQodBonusXp(true, "q-8"));
  EXPECT_EQ(ok, (QodBonusXpResult{false, 20, false}));
  EXPECT_EQ(wire_.params.back(), (json{{"p_question_id", "q-8"}, {"p_is_correct", true}}));
  // A successful award leaves nothing pending, so this makes no request; the total of three
  // further down depends on that.
  EXPECT_FALSE(runTask(service_.retryPendingBonus()));

  wire_.offline("award_qod_bonus_xp");
  auto failed = runTask(service_.awardQodBonusXp(false, "q-8"));
  // A failure is reported apart from alreadyAwarded, so a caller can tell a bonus that may still
  // come from one already given.
  EXPECT_TRUE(failed.failed);
  EXPECT_FALSE(failed.alreadyAwarded);
  EXPECT_EQ(failed.xpGained, 0);

  wire_.reply("award_qod_bonus_xp", json{{"already_awarded", false}, {"xp_gained", 10}});
  auto retried = runTask(service_.retryPendingBonus());
  ASSERT_TRUE(retried);
  EXPECT_EQ(retried->xpGained, 10);
  // The pending record keeps the question and the original false, so the retry repeats the same
  // claim instead of a default one.
  EXPECT_EQ(wire_.params.back(), (json{{"p_question_id", "q-8"}, {"p_is_correct", false}}));
  EXPECT_FALSE(runTask(service_.retryPendingBonus()));  // done: nothing left
  EXPECT_EQ(wire_.calls["award_qod_bonus_xp"], 3);

  // A failure left for the next study day is not retried then.
  wire_.offline("award_qod_bonus_xp");
  runTask(service_.awardQodBonusXp(true, "q-8"));
  clock_.setNowMs(1736391600000);
  EXPECT_FALSE(runTask(service_.retryPendingBonus()));
  // The fourth request is the failed award itself; the retry after midnight finds nothing valid
  // and sends none.
  EXPECT_EQ(wire_.calls["award_qod_bonus_xp"], 4);
}

TEST_F(QodTest, TheServersRefusalIsFinal) {
  wire_.procs["award_qod_bonus_xp"] = [](json) -> Task<json> {
    return []() -> Task<json> {
      throw PostgrestException("not_question_of_day", "P0001", "", "", 400);
      co_return json();
    }();
  };
  auto refused = runTask(service_.awardQodBonusXp(true, "q-old"));
  EXPECT_EQ(refused, (QodBonusXpResult{false, 0, false}));
  // The server answered and said no, so unlike a lost connection this must not be queued:
  // repeating it would get the same refusal.
  EXPECT_FALSE(runTask(service_.retryPendingBonus()));
  // An empty reply counts as already awarded with 0 XP, so a missing field can never announce a
  // gain.
  EXPECT_EQ(QodBonusXpResult::fromJson(Json::object()), (QodBonusXpResult{true, 0, false}));
}

}  // namespace
}  // namespace pexaro
