// The list controllers, repositories and AI correction against a real pexaro-devbackend, with
// timers on a fake clock.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/db/box_store.h"
#include "core/db/hive_db.h"
#include "core/net/soup_http_client.h"
#include "core/prefs/preferences_store.h"
#include "core/services/cache_service.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "devbackend_process.h"
#include "features/screens/questions/controllers/enem_controller.h"
#include "features/screens/questions/controllers/questions_controller.h"
#include "features/screens/questions/repository/enem_repository.h"
#include "features/screens/questions/repository/questions_repository.h"
#include "features/screens/questions/services/discursive_answer_service.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using std::chrono::milliseconds;
using test::runTask;
using test::runUntil;

// Passes requests through to the dev backend, remembers the RPC ones and fails the next
// `failNext` calls of one procedure below HTTP, as a dropped connection would.
class BankWireHttp : public ForwardingHttpClient {
 public:
  using ForwardingHttpClient::ForwardingHttpClient;
  // Requests are recorded before the failure check, so calls also holds the attempts that were
  // made to fail. All reading comes before the last line, which moves the request away.
  Task<HttpResponse> send(HttpRequest request) override {
    auto at = request.url.find("/rpc/");
    std::string procedure;
    if (at != std::string::npos) {
      // The 5 skips "/rpc/". For "/rpc/get_enem_questions?a=1" the count ends at the question
      // mark; without one, find() gives npos and the huge count is cut by substr at the end of the
      // string.
      procedure = request.url.substr(at + 5, request.url.find('?', at) - at - 5);
      // With exceptions turned off, a body that is not JSON is stored as a discarded value instead
      // of ending the request here.
      calls.push_back({procedure, nlohmann::json::parse(request.body, nullptr, false)});
    }
    if (request.url.find("/ai/") != std::string::npos) aiLimits.push_back(limitsOf(request));
    // failNext falls only for the named procedure, so other calls in between do not use it up.
    // Once it is zero, the name left in failing has no effect.
    if (!procedure.empty() && procedure == failing && failNext > 0) {
      --failNext;
      throw HttpError(HttpError::Kind::connection, "conexão recusada");
    }
    co_return co_await inner()->send(std::move(request));
  }
  // The bodies come in the order they were sent, as copies, so a count or body taken earlier is
  // unaffected by later requests.
  std::vector<nlohmann::json> bodiesOf(const std::string& procedure) const {
    std::vector<nlohmann::json> out;
    for (const auto& [name, body] : calls)
      if (name == procedure) out.push_back(body);
    return out;
  }

  // An empty field means the request set no such limit of its own.
  struct Limits {
    std::optional<milliseconds> connect, receive, whole;
  };
  static Limits limitsOf(const HttpRequest& r) {
    return {r.connectTimeout, r.receiveTimeout, r.timeout};
  }

  std::vector<std::pair<std::string, nlohmann::json>> calls;
  std::vector<Limits> aiLimits;
  std::string failing;
  int failNext = 0;
};

// The backend process is shared by the tests while client, stores and clock are made anew for
// each. Answers and accounts therefore remain on the server from one test to the next, and tests
// must compare with a starting value or use an account of their own.
class BankTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These stores are singletons and outlive a test. They are emptied first and only then is the
    // box store opened in this test's directory, so no cached page of an earlier test can answer a
    // load.
    CacheService::resetForTesting();
    HiveDB::instance().resetForTesting();
    BoxStore::instance().resetForTesting();
    BoxStore::instance().init(dir_.path() / "pexaro_db");
    PreferencesStore::useFileForTesting(dir_.path() / "prefs.json");
    // The client gets wire_ and not the plain HTTP client, which is what lets a test count or
    // break its calls. The session is held in memory and ends with the test.
    client_ = std::make_unique<SupabaseClient>(
        SupabaseOptions{server().url(), test::DevBackendProcess::kKey, wire_,
                        std::make_shared<MemorySessionStorage>(), nullptr});
    runTask(client_->start());
  }
  void TearDown() override {
    // The client is still alive here, as members are destroyed after TearDown; the temporary
    // directory goes last of all.
    CacheService::resetForTesting();
    HiveDB::instance().resetForTesting();
    BoxStore::instance().resetForTesting();
  }
  void signIn(const std::string& email) {
    runTask(client_->auth().signInWithPassword(email, "pexaro123"));
  }
  static test::DevBackendProcess& server() {
    // Started by the first test that asks for it and kept until the process ends.
    static test::DevBackendProcess s;
    return s;
  }
  // Waits for the controller to settle while the fake clock stands still.
  template <typename C>
  void settle(C& c) {
    // Call it after the clock has passed a debounce: while the timer is pending nothing is loading
    // yet, and this would return at once with the old list. A failed assertion leaves only this
    // helper, not the calling test.
    ASSERT_TRUE(runUntil([&] { return !c.isLoading() && !c.isLoadingMore(); }));
  }

  test::TempDir dir_;
  test::FakeClock clock_;
  std::shared_ptr<SoupHttpClient> http_ = std::make_shared<SoupHttpClient>();
  // Built from http_, so it has to be declared after it.
  std::shared_ptr<BankWireHttp> wire_ = std::make_shared<BankWireHttp>(http_);
  std::unique_ptr<SupabaseClient> client_;
};

TEST_F(BankTest, FeedPagesExcludeLoadedIdsAndFirstPageIsCached) {
  signIn("aluno@pexaro.dev");
  QuestionsController c(QuestionsRouteParams{}, *client_);
  runTask(c.initialized());
  ASSERT_EQ(c.questions().size(), 10u);
  EXPECT_TRUE(c.hasMore());
  EXPECT_FALSE(c.olympiadOptions().empty());
  EXPECT_EQ(c.subjectOptions().size(), 6u);
  runTask(c.loadMore());
  ASSERT_EQ(c.questions().size(), 20u);
  // Pages count from zero, so the second page of ten is page 1.
  EXPECT_EQ(c.currentPage(), 1);
  // A set drops duplicates: 20 distinct ids from 20 rows show that the second page repeated
  // nothing from the first.
  std::set<std::string> ids;
  for (const auto& q : c.questions()) ids.insert(q->id);
  EXPECT_EQ(ids.size(), 20u);
  // A newly made cache service finds the page, so it is stored outside the controller, under the
  // user's id.
  EXPECT_TRUE(QuestionsCacheService().getFeedPage(*QuestionsRepository(*client_).currentUserId()));
}

TEST_F(BankTest, TheFeedAndTheFiltersServeOlympiadStatementsAsRichText) {
  signIn("aluno@pexaro.dev");
  QuestionsRepository repo(*client_);
  // The feed and the exam read olympiad rows as rich text: a Markdown statement would show its
  // fences and backticks there, so the bank's filtered list draws them the same way.
  auto readAll = [&](const QuestionFilterState& filters, bool paged) {
    // This list does two jobs: it is sent as the ids to leave out, and its length is the number of
    // questions read.
    std::vector<std::string> seen;
    // An empty page normally ends the loop; the bound of 30 stops it if the backend never runs
    // out.
    for (int page = 0; page < 30; ++page) {
      QuestionsRepository::PageRequest request;
      // The unfiltered feed advances only by the ids left out, the filtered list by its page
      // number as well.
      if (paged) request.page = page;
      request.alreadyLoadedIds = seen;
      auto questions = runTask(repo.getQuestions(filters, request));
      if (questions.empty()) break;
      for (const auto& q : questions) {
        seen.push_back(q->id);
        EXPECT_FALSE(q->markdown_content) << q->id;
        // A missing statement counts as empty text and passes; the id in the message tells which
        // row failed.
        EXPECT_EQ(q->statement.value_or("").find("```"), std::string::npos) << q->id;
        for (const auto& a : q->alternatives)
          EXPECT_EQ(a.text.value_or("").find('`'), std::string::npos) << q->id;
      }
    }
    return seen.size();
  };
  // The checks sit inside loops and would pass on an empty result, so the count proves that enough
  // rows were looked at.
  EXPECT_GT(readAll(QuestionFilterState{}, false), 50u);
  QuestionFilterState objective;
  objective.selectedQuestionTypes = {QuestionType::objetiva};
  EXPECT_GT(readAll(objective, true), 50u);
}

TEST_F(BankTest, SearchDebounceAndAccentInsensitiveSearch) {
  signIn("aluno@pexaro.dev");
  QuestionsController c(QuestionsRouteParams{}, *client_);
  runTask(c.initialized());
  // The load starts when the debounce fires; a fast reply may already have ended it when
  // advance() returns (it runs ready main-loop work), so its start is seen through a listener.
  bool loadStarted = false;
  // The flag latches: once a load was seen, the notification that ends it does not clear it again.
  auto sub = c.addListener([&] { loadStarted = loadStarted || c.isLoading(); });
  // All three changes fall on the same instant of the fake clock. Nothing may start at 499 ms, and
  // at 500 ms one load begins with the last text.
  c.onSearchChanged("p");
  c.onSearchChanged("pitá");
  c.onSearchChanged("  PITAGORAS ");
  clock_.advance(milliseconds(499));
  EXPECT_FALSE(loadStarted);
  clock_.advance(milliseconds(1));
  EXPECT_TRUE(loadStarted);
  settle(c);
  // Only the blanks are trimmed; the capitals are sent as typed. The backend matches them to the
  // accented tag.
  EXPECT_EQ(c.params().search, "PITAGORAS");
  ASSERT_FALSE(c.questions().empty());
  for (const auto& q : c.questions())
    EXPECT_NE(std::find(q->tags.begin(), q->tags.end(), "teorema de Pitágoras"), q->tags.end());
  // The matches fit on the first page, so there is nothing more to load.
  EXPECT_FALSE(c.hasMore());
  c.onSearchChanged("   ");
  clock_.advance(milliseconds(500));
  settle(c);
  // Blanks clear the search to no value rather than to an empty string, and the full first page
  // returns.
  EXPECT_FALSE(c.params().search);
  EXPECT_EQ(c.questions().size(), 10u);
}

TEST_F(BankTest, FailedNextPageKeepsListAndRetrySucceeds) {
  signIn("aluno@pexaro.dev");
  QuestionsController c(QuestionsRouteParams{}, *client_);
  runTask(c.initialized());
  ASSERT_EQ(c.questions().size(), 10u);
  // A copy, because the controller's own list grows later. It serves twice: to show the list
  // untouched after the failure and to show it as the start of the longer one.
  const auto firstPage = c.questions();

  // Without an earlier failure a retry sends nothing.
  const size_t before = wire_->bodiesOf("get_personalized_feed_v2").size();
  runTask(c.retryLoadMore());
  EXPECT_EQ(wire_->bodiesOf("get_personalized_feed_v2").size(), before);

  wire_->failing = "get_personalized_feed_v2";
  wire_->failNext = 1;
  runTask(c.loadMore());
  // The failure of a further page has its own field. error() stays empty, and the ten questions
  // already shown remain, with hasMore() still true so that the page can be asked for again.
  EXPECT_EQ(c.loadMoreError(), "Sem conexão. Verifique a internet e tente de novo.");
  EXPECT_FALSE(c.error());
  EXPECT_EQ(c.questions(), firstPage);
  EXPECT_TRUE(c.hasMore());
  EXPECT_FALSE(c.isLoadingMore());
  // The page number moves only when a page arrives, so the retry asks for the same page.
  EXPECT_EQ(c.currentPage(), 0);

  // The listener notes the error at every notification, which makes the order visible: the first
  // one must already show it cleared.
  std::vector<std::optional<std::string>> seen;
  auto sub = c.addListener([&] { seen.push_back(c.loadMoreError()); });
  runTask(c.retryLoadMore());
  ASSERT_FALSE(seen.empty());
  EXPECT_FALSE(seen.front());  // cleared before the new request
  EXPECT_FALSE(c.loadMoreError());
  EXPECT_EQ(c.currentPage(), 1);
  ASSERT_EQ(c.questions().size(), 20u);
  // This form of std::equal reads ten elements of the second list without knowing its end; the
  // size asserted above makes that valid.
  EXPECT_TRUE(std::equal(firstPage.begin(), firstPage.end(), c.questions().begin()));
  // The retried page excludes what the list already shows.
  auto retried = wire_->bodiesOf("get_personalized_feed_v2").back();
  // The failed attempt was recorded too, just before this one, so back() is the retry.
  EXPECT_EQ(retried["p_exclude_ids"].size(), 10u);
  // The failing name is still set but its count is used up, so loading goes on as usual to a third
  // page.
  runTask(c.loadMore());
  EXPECT_EQ(c.questions().size(), 30u);
}

TEST_F(BankTest, SlugAndNameResolutionBeforeFirstLoad) {
  signIn("aluno@pexaro.dev");
  // Three ways to name an olympiad: a slug, a full name with percent escapes, and one that does
  // not exist. The subject comes in capitals and without its accent.
  auto params = QuestionsRouteParams::fromUri(
      "/questions?olympiad=obf,Olimpíada%20Brasileira%20de%20Química,nada&subject=FISICA");
  QuestionsController c(params, *client_);
  runTask(c.initialized());
  const auto& f = c.params().filter;
  // The unknown entry is dropped without an error, so three entries become two ids.
  ASSERT_EQ(f.selectedOlympiadIds.size(), 2u);
  // By the end of initialization the slugs and names have been replaced with ids, and the first
  // load already filters by them.
  for (const auto& id : f.selectedOlympiadIds) EXPECT_TRUE(QuestionsController::isUuid(id));
  ASSERT_EQ(f.selectedSubjectIds.size(), 1u);
  ASSERT_FALSE(c.questions().empty());
  for (const auto& q : c.questions()) EXPECT_EQ(q->subject_name, "Física");
  // Case, accents, blanks and punctuation all go, so that differently written names compare equal.
  EXPECT_EQ(QuestionsController::normalize("  Olimpíada Ção! "), "olimpiadacao");
}

TEST_F(BankTest, FilterDebounceDropsStalePagesAndMetadataIsSingleFlight) {
  signIn("aluno@pexaro.dev");
  QuestionsController c(QuestionsRouteParams{}, *client_);
  runTask(c.initialized());
  int notified = 0;
  auto sub = c.addListener([&] { ++notified; });
  // A next page in flight when a filter load begins is dropped by the generation counter.
  auto more = test::launch(c.loadMore());
  QuestionFilterState f;
  f.selectedYears = {2022};
  c.updateFilter(f);
  QuestionFilterState g;
  // The second filter comes before the first one's 220 ms are over and takes its place, so the
  // list must end with 2021 alone.
  g.selectedYears = {2021};
  c.updateFilter(g);
  // The clock has not moved yet: listeners are told at once and do not wait for the debounce.
  EXPECT_GE(notified, 2);
  clock_.advance(milliseconds(220));
  // The dropped page's task still has to run to its end; only its result is thrown away.
  ASSERT_TRUE(runUntil([&] { return more.done(); }));
  settle(c);
  ASSERT_FALSE(c.questions().empty());
  for (const auto& q : c.questions()) EXPECT_EQ(q->year, 2021);
  // The late page was neither added to the new list nor counted.
  EXPECT_EQ(c.currentPage(), 0);
  EXPECT_FALSE(c.isLoadingMore());

  // Both calls are started before either is awaited, so they overlap, and both must complete
  // whichever of them does the loading.
  auto a = test::launch(c.ensureMetadata());
  auto b = test::launch(c.ensureMetadata());
  ASSERT_TRUE(runUntil([&] { return a.done() && b.done(); }));
  auto years = c.availableYears();
  EXPECT_FALSE(years.empty());
  // Ascending when read backwards means the newest year comes first.
  EXPECT_TRUE(std::is_sorted(years.rbegin(), years.rend()));
}

TEST_F(BankTest, SignedOutListIsEmptyAndUsable) {
  QuestionsController c(QuestionsRouteParams{}, *client_);
  // Without a session the start still completes, and the result is an empty list, not an error.
  runTask(c.initialized());
  EXPECT_TRUE(c.questions().empty());
  EXPECT_FALSE(c.error());
}

TEST_F(BankTest, ConfirmAnswerStopwatchLimitsAndCacheClearing) {
  // A fresh account starts with no answers in the current minute, so the count up to the limit is
  // exact and no other student's limit is used.
  runTask(client_->auth().signUp("limite@pexaro.dev", "pexaro123"));
  std::vector<std::string> sounds;
  int refreshes = 0;
  AnswerFeedbackHooks hooks;
  // The hooks hold references to these locals, which are declared before the controller and so
  // outlive it.
  hooks.playSound = [&](const std::string& s) { sounds.push_back(s); };
  hooks.refreshProfile = [&] { ++refreshes; };
  QuestionFilterState objective;
  objective.selectedQuestionTypes = {QuestionType::objetiva};
  QuestionsRouteParams params;
  params.filter = objective;
  QuestionsController c(params, *client_, hooks);
  runTask(c.initialized());
  ASSERT_EQ(c.questions().size(), 10u);
  auto userId = *QuestionsRepository(*client_).currentUserId();
  QuestionsCacheService cache;
  // The first page of the filtered list is stored under this key for this user. It is checked here
  // so that its absence after the answer means something.
  ASSERT_TRUE(cache.getFiltered(objective.cacheKey() + "|", 0, userId));

  auto q = c.questions()[0];
  c.selectAlternative(q->alternatives[0].id, q->id);
  clock_.advance(milliseconds(7300));
  // Whole seconds, rounded down: 7300 ms count as 7.
  EXPECT_EQ(c.elapsedSecondsFor(q->id), 7);
  runTask(c.confirmAnswer(q->id));
  auto state = c.getAnswerState(q->id);
  EXPECT_TRUE(state.isConfirmed);
  EXPECT_EQ(state.timeSpentSeconds, 7);
  ASSERT_TRUE(state.result);
  EXPECT_TRUE(state.result->success);
  EXPECT_TRUE(state.result->community_stats);
  // One sound per accepted answer, chosen by whether it was right. The profile is refreshed only
  // if the answer earned XP, so an answer worth nothing causes no reload.
  EXPECT_EQ(sounds.back(), state.result->is_correct ? "success" : "error");
  EXPECT_EQ(refreshes, state.result->xp_earned > 0 ? 1 : 0);
  // An accepted answer drops the stored page; otherwise a later load could bring back the list as
  // it was before the answer.
  EXPECT_FALSE(cache.getFiltered(objective.cacheKey() + "|", 0, userId));
  clock_.advance(milliseconds(5000));
  EXPECT_EQ(c.elapsedSecondsFor(q->id), 7);  // stopped

  // The backend refuses the 21st answer within a minute.
  for (size_t i = 1; i < 10; ++i) {
    auto other = c.questions()[i];
    // Nine more answers through the controller make ten so far. Right or wrong does not matter, as
    // each accepted one counts toward the limit.
    c.selectAlternative(other->alternatives[1].id, other->id);
    runTask(c.confirmAnswer(other->id, 1));
  }
  QuestionsRepository repo(*client_);
  // These go straight to the repository, since this question is already confirmed in the
  // controller. With them 20 answers are accepted, and the next is the 21st.
  for (int i = 0; i < 10; ++i) runTask(repo.submitAnswer(q->alternatives[0].id, q->id, 1));
  runTask(c.refresh());
  auto fresh = c.questions()[0];
  c.selectAlternative(fresh->alternatives[0].id, fresh->id);
  clock_.advance(milliseconds(2000));
  // The value is read rather than assumed to be 2, so the later check depends only on the second
  // that follows.
  const int before = c.elapsedSecondsFor(fresh->id);
  size_t soundsBefore = sounds.size();
  runTask(c.confirmAnswer(fresh->id));
  auto refused = c.getAnswerState(fresh->id);
  EXPECT_FALSE(refused.isConfirmed);
  EXPECT_FALSE(refused.isLoading);
  // A refusal keeps the choice, so the student can confirm again after the wait without choosing
  // anew.
  EXPECT_EQ(refused.selectedAlternativeId, fresh->alternatives[0].id);
  ASSERT_TRUE(refused.result && refused.result->limit_reached);
  EXPECT_EQ(refused.result->limitMessage(),
            "Calma, muitas respostas seguidas. Espere um minuto e tente de novo.");
  // A refused answer is neither right nor wrong, so no sound is played.
  EXPECT_EQ(sounds.size(), soundsBefore);
  clock_.advance(milliseconds(1000));
  EXPECT_EQ(c.elapsedSecondsFor(fresh->id), before + 1);  // running on
}

TEST_F(BankTest, AcceptedAnswersRaiseTheProfilesTotalsAndXpRefusedOnesDoNot) {
  signIn("aluno@pexaro.dev");
  QuestionsController c(QuestionsRouteParams{}, *client_);
  runTask(c.initialized());
  ASSERT_GE(c.questions().size(), 2u);
  EnemController e(*client_);
  runTask(e.ensureLoaded());
  ASSERT_FALSE(e.questions().empty());
  // Taken now: the lists may be loaded again while the answers below are awaited. The feed's
  // order varies, and a written-answer question has no alternatives to send.
  QuestionPtr q;
  // The first match wins, as later items are skipped once q is set.
  for (const auto& item : c.questions())
    if (!q && item->isObjective() && !item->alternatives.empty()) q = item;
  ASSERT_TRUE(q) << "the feed holds an objective question";
  const auto eq = e.questions()[0];
  QuestionsRepository repo(*client_);
  EnemRepository enem(*client_);
  const std::string me = *repo.currentUserId();
  // The row is read from the table at each call, past controllers and caches, so it shows what the
  // server has stored. The inner q is the query and hides the question of the same name.
  auto profile = [&] {
    auto q = client_->from("user_profiles");
    q.select("*").eq("user_id", me);
    nlohmann::json rows = nlohmann::json(runTask(q.execute()).data);
    // A missing row gives an empty object, which the assertion on the start values then reports
    // clearly.
    return rows.empty() ? nlohmann::json::object() : rows[0];
  };
  const nlohmann::json start = profile();
  ASSERT_TRUE(start.contains("total_questions_answered")) << start.dump();
  // The first two begin at the stored totals because earlier tests may have answered as this
  // student. xp begins at zero and gathers only the gain.
  long long answered = start.value("total_questions_answered", 0LL),
            right = start.value("correct_answers", 0LL), xp = 0;
  auto count = [&](bool correct, int64_t earned) {
    ++answered;
    right += correct ? 1 : 0;
    xp += earned;
  };
  // The day's first study advances the daily streak, whose XP is credited with it.
  auto streakXp = [&](const std::optional<Json>& streak) {
    // An answer without a streak object adds nothing here.
    if (streak && streak->is_object()) xp += streak->value("xp_gained", 0LL);
  };
  // Wrong or right, first try or not, olympiad or ENEM: each accepted answer counts once.
  AnswerResult first = runTask(repo.submitAnswer(q->alternatives[0].id, q->id, 3));
  ASSERT_TRUE(first.success);
  count(first.is_correct, first.xp_earned);
  streakXp(first.streak);
  // The reply to the first answer names the right alternative. Sending that one next makes sure
  // that at least one correct answer is counted.
  ASSERT_TRUE(first.correct_alternative_id);
  AnswerResult again = runTask(repo.submitAnswer(*first.correct_alternative_id, q->id, 3));
  ASSERT_TRUE(again.is_correct);
  count(true, again.xp_earned);
  streakXp(again.streak);
  // Whether "A" is right is not assumed; the totals follow what the reply says.
  EnemAnswerResult en = runTask(enem.submitAnswer(eq->id, "A", 4));
  ASSERT_TRUE(en.success);
  count(en.is_correct, en.xp_earned);
  streakXp(en.streak);
  nlohmann::json now = profile();
  EXPECT_EQ(now.value("total_questions_answered", 0LL), answered);
  EXPECT_EQ(now.value("correct_answers", 0LL), right);
  EXPECT_EQ(now.value("xp", 0LL) - start.value("xp", 0LL), xp);
  // Without this the comparison above could pass with no XP at all, zero against zero.
  EXPECT_GT(xp, 0);
  // The level follows the XP (level L begins at 25 (L - 1)^2).
  const long long total = now.value("xp", 0LL);
  // With 100 XP the loop passes 25 and 100 and stops at 225, leaving level 3, which begins at 25 *
  // 4 = 100.
  long long level = 1;
  while (25 * level * level <= total) ++level;
  EXPECT_EQ(now.value("level", 0LL), level);

  // Answers refused for the minute's limit count nowhere.
  bool refused = false;
  // The answers accepted above already count toward the minute, so the refusal comes well before
  // 30. Those still accepted on the way are added to the expected totals.
  for (int i = 0; i < 30 && !refused; ++i) {
    AnswerResult r = runTask(repo.submitAnswer(q->alternatives[1].id, q->id, 1));
    if (r.limit_reached)
      refused = true;
    else if (r.success)
      count(r.is_correct, r.xp_earned);
    if (r.success) streakXp(r.streak);
  }
  // The tests after this one answer as the same student: the minute's limit is over for them.
  server().post("/_dev/clock", R"({"advance_ms": 61000})");
  // Asserted only after the backend's clock was moved on, so a failure here does not leave the
  // limit in force for later tests.
  ASSERT_TRUE(refused);
  now = profile();
  EXPECT_EQ(now.value("total_questions_answered", 0LL), answered);
  EXPECT_EQ(now.value("correct_answers", 0LL), right);
  EXPECT_EQ(now.value("xp", 0LL) - start.value("xp", 0LL), xp);
}

TEST_F(BankTest, FailedSubmissionStaysAnswerableAndCountsNoAttempt) {
  signIn("aluno@pexaro.dev");
  std::vector<std::string> sounds;
  AnswerFeedbackHooks hooks;
  hooks.playSound = [&](const std::string& s) { sounds.push_back(s); };
  QuestionsController c(QuestionsRouteParams{}, *client_, hooks);
  runTask(c.initialized());
  // The feed mixes written questions in; this case needs one with alternatives.
  auto objective = std::find_if(c.questions().begin(), c.questions().end(),
                                [](const QuestionPtr& p) { return !p->alternatives.empty(); });
  ASSERT_NE(objective, c.questions().end());
  // The pointer is copied out of the list, so it stays valid if the controller replaces the list
  // and the iterator goes stale.
  auto q = *objective;
  // The procedure refuses an unknown alternative: not a wrong answer, the choice stays.
  c.selectAlternative("alternativa-inexistente", q->id);
  runTask(c.confirmAnswer(q->id));
  auto s = c.getAnswerState(q->id);
  EXPECT_FALSE(s.isConfirmed);
  EXPECT_FALSE(s.isLoading);
  EXPECT_EQ(s.selectedAlternativeId, "alternativa-inexistente");
  ASSERT_TRUE(s.result);
  EXPECT_FALSE(s.result->success);
  // Not even the error sound: that one is for answers that were judged wrong.
  EXPECT_TRUE(sounds.empty());
  // A dropped connection the same; the next attempt goes through.
  c.selectAlternative(q->alternatives[0].id, q->id);
  EXPECT_FALSE(c.getAnswerState(q->id).result);  // a new choice drops the note
  wire_->failing = "submit_question_answer";
  wire_->failNext = 1;
  runTask(c.confirmAnswer(q->id));
  EXPECT_FALSE(c.getAnswerState(q->id).isConfirmed);
  // No new choice is made in between: the failed attempt kept the old one, and the same call now
  // succeeds.
  runTask(c.confirmAnswer(q->id));
  s = c.getAnswerState(q->id);
  EXPECT_TRUE(s.isConfirmed);
  ASSERT_TRUE(s.result);
  EXPECT_TRUE(s.result->success);
  // Three confirmations, one sound: the two failures were silent.
  EXPECT_EQ(sounds.size(), 1u);

  EnemController e(*client_);
  runTask(e.ensureLoaded());
  auto eq = e.questions()[0];
  // The number is taken now, since the count in the list changes once an answer is accepted.
  const int64_t attempts = eq->user_attempt_count;
  e.selectLetter("B", eq->id);
  // This replaces the procedure named earlier, whose single failure is already spent.
  wire_->failing = "submit_enem_answer";
  wire_->failNext = 1;
  runTask(e.confirmAnswer(eq->id));
  auto es = e.getAnswerState(eq->id);
  EXPECT_FALSE(es.isConfirmed);
  EXPECT_EQ(es.selectedLetter, "B");
  ASSERT_TRUE(es.result);
  EXPECT_FALSE(es.result->success);
  EXPECT_EQ(e.questions()[0]->user_attempt_count, attempts);
  runTask(e.confirmAnswer(eq->id));
  EXPECT_TRUE(e.getAnswerState(eq->id).isConfirmed);
  // One more and not two: the failed attempt was not counted.
  EXPECT_EQ(e.questions()[0]->user_attempt_count, attempts + 1);
}

TEST_F(BankTest, EnemLazyLoadingYearsAnswersAndPaging) {
  signIn("aluno@pexaro.dev");
  EnemController c(*client_);
  // Making the controller loads nothing; the first ensureLoaded() does.
  EXPECT_TRUE(c.questions().empty());
  runTask(c.ensureLoaded());
  ASSERT_EQ(c.questions().size(), 10u);
  // A repeated call leaves the loaded list alone and does not go on to the next page.
  runTask(c.ensureLoaded());
  EXPECT_EQ(c.currentPage(), 0);
  ASSERT_FALSE(c.availableYears().empty());
  EXPECT_EQ(c.availableYears().front(), 2024);
  EXPECT_TRUE(std::is_sorted(c.availableYears().rbegin(), c.availableYears().rend()));
  for (const auto& q : c.questions()) EXPECT_EQ(q->alternatives.size(), 5u);

  EnemFilterState f;
  f.language = EnemLanguage::espanhol;
  c.updateFilter(f);
  clock_.advance(milliseconds(220));
  settle(c);
  // Three questions are fewer than a page of ten, so the list is complete.
  ASSERT_EQ(c.questions().size(), 3u);
  EXPECT_FALSE(c.hasMore());
  auto q = c.questions()[0];
  c.selectLetter("A", q->id);
  runTask(c.confirmAnswer(q->id));
  EXPECT_TRUE(c.getAnswerState(q->id).isConfirmed);
  // The answer is written back into the list itself, so the row shows its attempt and result
  // without a reload.
  EXPECT_EQ(c.questions()[0]->user_attempt_count, 1);
  EXPECT_EQ(c.questions()[0]->user_last_is_correct, c.getAnswerState(q->id).result->is_correct);

  // The clock is not moved here: clearing takes effect at once, while a changed filter waits 220
  // ms.
  c.clearFilter();
  settle(c);
  runTask(c.loadMore());
  EXPECT_EQ(c.questions().size(), 20u);
  EnemRepository repo(*client_);
  // The search text is trimmed and compared without regard to case, within the given discipline.
  auto tags = runTask(repo.getTags({EnemDiscipline::matematica}, " Juros "));
  ASSERT_FALSE(tags.empty());
  EXPECT_EQ(tags[0].name, "juros-compostos");
  // An unknown number gives an empty result, not an exception.
  EXPECT_FALSE(runTask(repo.getQuestionById(999999)));
}

TEST_F(BankTest, EnemSearchKeystrokesBecomeOneTrimmedRequest) {
  signIn("aluno@pexaro.dev");
  EnemController c(*client_);
  runTask(c.ensureLoaded());
  ASSERT_EQ(c.questions().size(), 10u);
  // The first load has already sent a request, so later counts are taken relative to this one.
  const size_t before = wire_->bodiesOf("get_enem_questions").size();
  // The keys come at 0, 300 and 600 ms and each restarts the 500 ms timer. A timer that was not
  // restarted would fire at 500; this one fires at 1100.
  c.onSearchChanged("j");
  clock_.advance(milliseconds(300));
  c.onSearchChanged("jur");
  clock_.advance(milliseconds(300));
  c.onSearchChanged("  Juros ");
  clock_.advance(milliseconds(499));
  EXPECT_EQ(c.search(), "");  // the old search stays until the timer fires
  EXPECT_FALSE(c.isLoading());
  EXPECT_EQ(wire_->bodiesOf("get_enem_questions").size(), before);
  clock_.advance(milliseconds(1));
  EXPECT_EQ(c.search(), "Juros");
  settle(c);
  auto sent = wire_->bodiesOf("get_enem_questions");
  // Three changes, one request, carrying the last text without its blanks and starting again at
  // offset 0.
  ASSERT_EQ(sent.size(), before + 1);
  EXPECT_EQ(sent.back()["p_search"], "Juros");
  EXPECT_EQ(sent.back()["p_offset"], 0);
  ASSERT_FALSE(c.questions().empty());
  // A short page, so hasMore() turns false.
  EXPECT_LT(c.questions().size(), 10u);
  EXPECT_FALSE(c.hasMore());

  // Blanks remove the search after the same wait and bring back the unfiltered first page.
  c.onSearchChanged("   ");
  clock_.advance(milliseconds(500));
  settle(c);
  EXPECT_EQ(c.search(), "");
  EXPECT_EQ(c.questions().size(), 10u);
  EXPECT_EQ(wire_->bodiesOf("get_enem_questions").size(), before + 1);  // the cached first page
}

TEST_F(BankTest, EnemFailedNextPageThenRetry) {
  signIn("aluno@pexaro.dev");
  EnemController c(*client_);
  runTask(c.ensureLoaded());
  ASSERT_EQ(c.questions().size(), 10u);
  wire_->failing = "get_enem_questions";
  wire_->failNext = 1;
  runTask(c.loadMore());
  // The same rules as in the olympiad list: the shown page survives the failure, and the page
  // number rises only when the retry brings the next one.
  EXPECT_TRUE(c.loadMoreError());
  EXPECT_EQ(c.questions().size(), 10u);
  EXPECT_TRUE(c.hasMore());
  runTask(c.retryLoadMore());
  EXPECT_FALSE(c.loadMoreError());
  EXPECT_EQ(c.questions().size(), 20u);
  EXPECT_EQ(c.currentPage(), 1);
}

TEST_F(BankTest, DiscursiveCorrectionFailureKindsAndSuccess) {
  signIn("aluno@pexaro.dev");
  // The service sends through wire_ as well, so the time limits of its requests are recorded.
  DiscursiveAnswerService service(*client_, wire_, server().url());
  QuestionFilterState discursive;
  discursive.selectedQuestionTypes = {QuestionType::dissertativa};
  QuestionsSupabaseService backend(*client_);
  auto written = runTask(backend.fetchFiltered(discursive, 0, std::nullopt));
  ASSERT_FALSE(written.empty());
  QuestionFilterState objective;
  objective.selectedQuestionTypes = {QuestionType::objetiva};
  auto plain = runTask(backend.fetchFiltered(objective, 0, std::nullopt));
  const std::string id = written[0]->id;
  // Runs a correction that is expected to fail and returns the kind of the failure.
  auto kind = [&](std::string questionId, std::optional<std::string> answer) {
    try {
      runTask(service.analyze(std::nullopt, questionId, answer));
    } catch (const DiscursiveAnswerException& e) {
      return e.kind();
    }
    // Reached only if nothing was thrown. The failure is recorded first, so the generic value
    // returned next cannot make the test pass.
    ADD_FAILURE() << "no failure";
    return DiscursiveFailureKind::generic;
  };
  // Blank text is not stopped before sending: the one recorded request below is this one.
  EXPECT_EQ(kind(id, "   "), DiscursiveFailureKind::missingInput);
  // A slow connection fails fast; a slow correction gets its own, longer wait.
  ASSERT_EQ(wire_->aiLimits.size(), 1u);
  const auto limits = wire_->aiLimits[0];
  EXPECT_EQ(limits.connect, milliseconds(30'000));
  EXPECT_EQ(limits.receive, milliseconds(120'000));
  ASSERT_TRUE(limits.whole);
  // The whole limit must cover both others, 30 + 120 = 150 seconds, or it would cut off a reply
  // that they still allow.
  EXPECT_GE(*limits.whole, *limits.connect + *limits.receive);
  // Fifteen with no guardian linked, he is kept from the tutor as the chat keeps him.
  EXPECT_EQ(kind(id, "n(n-1)(n+1)"), DiscursiveFailureKind::generic);
  signIn("rafa@pexaro.dev");  // sixteen, the tutor open to him, below the correction's level
  EXPECT_EQ(kind(id, "n(n-1)(n+1)"), DiscursiveFailureKind::levelRequired);
  runTask(client_->auth().signOut());
  // Signed out, the failure has no kind of its own either.
  EXPECT_EQ(kind(id, "texto"), DiscursiveFailureKind::generic);

  signIn("aluna@pexaro.dev");  // level 7 from earlier practice
  EXPECT_EQ(kind("00000000-0000-0000-0000-000000000000", "texto"),
            DiscursiveFailureKind::questionNotFound);
  // An objective question has no written solution to correct against.
  EXPECT_EQ(kind(plain[0]->id, "texto"), DiscursiveFailureKind::noSolution);
  std::string answer =
      "Fatorando, n^3 - n = (n-1) n (n+1): três inteiros consecutivos, logo há um par e um "
      "múltiplo de 3; como 2 e 3 são primos entre si, é divisível por 6.";
  // The answer is for the n³ − n problem; each correction spends one of the day's five credits.
  auto target = std::find_if(written.begin(), written.end(), [](const QuestionPtr& q) {
    // The statement is optional, so it is tested before it is read.
    return q->statement && q->statement->find("n^3") != std::string::npos;
  });
  ASSERT_NE(target, written.end());
  DiscursiveAnswerResult best = runTask(service.analyze(std::nullopt, (*target)->id, answer));
  // A lower bound and not an exact score, so the test does not hang on how the points are shared
  // out.
  EXPECT_GE(best.score, 40);
  EXPECT_TRUE(best.analysisMd && !best.analysisMd->empty());
  // A photo alone is enough input; no text goes with it. The explicit length makes the data
  // exactly four bytes.
  std::vector<DiscursiveImage> photo{{"image/png", std::string("\x89PNG", 4)}};
  DiscursiveFailureKind last = DiscursiveFailureKind::generic;
  // One of the five credits is already spent, so the refusal is due on the fifth round at the
  // latest, and six leave room to see it. Leaving at the first failure means that any other kind
  // would show up in the check below.
  for (int i = 0; i < 6; ++i) {
    try {
      runTask(service.analyze(photo, id, std::nullopt));
    } catch (const DiscursiveAnswerException& e) {
      last = e.kind();
      break;
    }
  }
  EXPECT_EQ(last, DiscursiveFailureKind::creditLimit);
}

// Keeps the transport failure a request ended with.
class FailureRecorder : public ForwardingHttpClient {
 public:
  using ForwardingHttpClient::ForwardingHttpClient;
  // The failure is noted and thrown on unchanged, so the service handles it as it would without
  // the recorder.
  Task<HttpResponse> send(HttpRequest request) override {
    try {
      // The reply is awaited inside the try block; a task handed back without waiting would fail
      // outside it and go unrecorded.
      co_return co_await inner()->send(std::move(request));
    } catch (const HttpError& e) {
      kind = e.kind();
      message = e.what();
      throw;
    }
  }
  // Empty as long as no request has failed below HTTP.
  std::optional<HttpError::Kind> kind;
  std::string message;
};

// The correction service stalls on a backend of its own: silent after the request, or sending a
// blank every few milliseconds without ever finishing the reply.
TEST_F(BankTest, StalledCorrectionEndsAtItsLimitsAsTheGenericKind) {
  // A second process, so that the stall cannot hold up requests of tests that use the shared one.
  static test::DevBackendProcess ai({"--test-hooks"});
  signIn("aluna@pexaro.dev");
  // atLeast and below frame the measured time so that only one limit can have ended the request.
  // everyMs is the pause between blanks, with 0 for complete silence.
  struct Case {
    const char* name;
    int everyMs;
    DiscursiveAnswerLimits limits;
    milliseconds atLeast, below;
  };
  // The silent case must end after the 300 ms receive limit and before 7.5 s, short of the 8 s
  // backstop. The trickle must last at least 2.9 s, well past its 1.5 s receive limit, which is 30
  // blanks long, and so ends by the 3 s backstop.
  const Case cases[] = {
      // Nothing after the request: the receive limit ends it, before the backstop would.
      {"silent",
       0,
       {milliseconds(2'000), milliseconds(300), milliseconds(8'000)},
       milliseconds(250),
       milliseconds(7'500)},
      // Every blank restarts the receive limit, so only the backstop ends the trickle. The
      // receive limit is many blanks long: a busy machine that holds up a blank or two cannot
      // end the reply by it.
      {"trickle",
       50,
       {milliseconds(10'000), milliseconds(1'500), milliseconds(3'000)},
       milliseconds(2'900),
       milliseconds(9'500)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case sets the stall anew for the same path, replacing the one before.
    auto stalled = nlohmann::json::parse(
        ai.post("/_dev/stall",
                nlohmann::json{{"path", "/ai/questions/analyze"}, {"every_ms", c.everyMs}}.dump()));
    ASSERT_EQ(stalled["stalled"], true);
    // A new recorder for each case, so a timeout noted in the first cannot count for the second.
    auto recorder = std::make_shared<FailureRecorder>(http_);
    DiscursiveAnswerService service(*client_, recorder, ai.url(), c.limits);
    // The limits run in real time, not on the fake clock, so the time is measured with a steady
    // clock that adjustments of the system time do not disturb.
    auto started = std::chrono::steady_clock::now();
    std::optional<DiscursiveFailureKind> kind;
    std::string message;
    try {
      runTask(service.analyze(std::nullopt, "q", std::string("uma resolução")));
    } catch (const DiscursiveAnswerException& e) {
      kind = e.kind();
      message = e.message();
    }
    auto took =
        std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - started);
    EXPECT_GE(took, c.atLeast);
    EXPECT_LT(took, c.below);
    // The transport must have ended by timeout and not, for example, by a refused connection; the
    // service then turns it into the generic kind with a message about the wait.
    ASSERT_EQ(recorder->kind, HttpError::Kind::timeout);
    EXPECT_EQ(kind, DiscursiveFailureKind::generic);
    EXPECT_EQ(message, "A correção demorou demais para responder. Tente novamente.");
  }
  // A null interval lifts the stall on this path.
  auto lifted = nlohmann::json::parse(
      ai.post("/_dev/stall",
              nlohmann::json{{"path", "/ai/questions/analyze"}, {"every_ms", nullptr}}.dump()));
  EXPECT_EQ(lifted["stalled"], false);
  // Lifted, the same backend answers again (an empty answer is refused at once).
  auto recorder = std::make_shared<FailureRecorder>(http_);
  DiscursiveAnswerService service(*client_, recorder, ai.url(),
                                  {milliseconds(2'000), milliseconds(300), milliseconds(1'500)});
  EXPECT_THROW(runTask(service.analyze(std::nullopt, "q", std::nullopt)),
               DiscursiveAnswerException);
  // The exception came without a transport failure, so the backend did reply and the refusal is
  // its answer, not another timeout.
  EXPECT_FALSE(recorder->kind);
}

}  // namespace
}  // namespace pexaro
