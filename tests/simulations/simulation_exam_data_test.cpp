// The exam's data: question records in both JSON forms, the exam-run calls, the server clock,
// the answer book and its local queue, the question cache, the time tracker and the list and
// statistics caches.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/prefs/preferences_store.h"
#include "core/services/cache_service.h"
#include "features/screens/simulations/adapters/simulation_question_adapter.h"
#include "features/screens/simulations/controllers/simulation_exam_controller.h"
#include "features/screens/simulations/models/exam_answer_book.h"
#include "features/screens/simulations/models/simulation_question.h"
#include "features/screens/simulations/services/question_time_tracker.h"
#include "features/screens/simulations/services/simulation_answer_queue.h"
#include "features/screens/simulations/services/simulation_clock.h"
#include "features/screens/simulations/services/simulation_list_cache.h"
#include "features/screens/simulations/services/simulation_question_cache.h"
#include "features/screens/simulations/services/simulation_room_id.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"
#include "sim_fake_backend.h"
#include "support/fake_clock.h"
#include "support/local_stores.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using nlohmann::json;
using test::FakeHttpClient;
using test::runTask;

constexpr const char* kRoom = "3b1f0c2e-7a4d-4e8b-9c6f-1a2b3c4d5e6f";

ExamAnswerState answerState(std::optional<std::string> choice, int64_t seq = 0, int64_t seconds = 0,
                            bool flagged = false, std::set<std::string> eliminated = {}) {
  ExamAnswerState s;
  s.choice = std::move(choice);
  s.seq = seq;
  s.seconds = seconds;
  s.flagged = flagged;
  s.eliminated = std::move(eliminated);
  return s;
}

// ---- question records

TEST(SimulationQuestionRecords, BackendFormDefaultsAndSources) {
  auto q = SimulationQuestion::fromJson(Json{{"id", 42}, {"difficulty", 7.9}});
  EXPECT_EQ(q.id, "42");
  EXPECT_EQ(q.difficulty, 7);
  EXPECT_EQ(q.questionType, "objetiva");
  EXPECT_EQ(q.source, "olympiad");
  EXPECT_EQ(SimulationQuestion::fromJson(Json::object()).difficulty, 5);
  EXPECT_EQ(SimulationQuestion::fromJson(
                Json{{"simulation_type", "enem"}, {"question_source", "olympiad"}})
                .source,
            "enem");
  EXPECT_EQ(SimulationQuestion::fromJson(Json{{"question_source", "enem"}}).source, "enem");
  EXPECT_TRUE(SimulationQuestion::fromJson(Json{{"simulation_type", "enem"}}).isEnem());
  // A wrong kind fails the whole question.
  EXPECT_THROW(SimulationQuestion::fromJson(Json{{"year", "2020"}}), RecordFormatError);
  EXPECT_THROW(SimulationQuestion::fromJson(Json{{"alternatives", Json::array({1})}}),
               RecordFormatError);
}

TEST(SimulationQuestionRecords, LocalFormRoundTripsFieldByField) {
  Json backend = {
      {"id", "q-1"},
      {"order", 3},
      {"statement", "Quanto vale $x$?"},
      {"year", 2023},
      {"level", 2},
      {"stage", 1},
      {"question_type", "dissertativa"},
      {"difficulty", 6},
      {"olympiad_id", "o-1"},
      {"alternatives",
       Json::array({Json{{"id", "A"}, {"text", "1"}, {"order_index", 0}},
                    Json{{"id", "b-2"}, {"image_url", "http://x/b.png"}, {"order_index", 1}}})},
      {"assets", Json::array({Json{{"url", "http://x/f.svg"}, {"order_index", 0}}})},
      {"simulation_type", "enem"},
      {"discipline", "matematica"},
      {"files", Json::array({"http://x/g.png"})}};
  auto q = SimulationQuestion::fromJson(backend);
  Json local = q.toJson();
  std::vector<std::string> keys;
  for (const auto& [k, v] : local.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "order", "statement", "year", "level", "stage",
                                            "question_type", "difficulty", "olympiad_id",
                                            "question_source", "discipline", "language", "files",
                                            "alternatives", "assets"}));
  EXPECT_TRUE(local["language"].is_null());
  EXPECT_TRUE(SimulationQuestion::fromJson(local).sameFields(q));
  EXPECT_EQ(q.assets[0].type, "image");
}

TEST(SimulationQuestionRecords, AlternativeLetters) {
  struct Case {
    const char* id;
    int64_t order;
    const char* letter;
  };
  for (const auto& c : std::vector<Case>{{"C", 0, "C"},
                                         {"xy", 2, "C"},
                                         {"xy", 7, "8"},
                                         {"F", 0, "A"},
                                         {"c", 4, "E"},
                                         {"xy", -1, "0"}}) {
    SimulationAlternative a;
    a.id = c.id;
    a.orderIndex = c.order;
    EXPECT_EQ(a.letter(), c.letter) << c.id << " " << c.order;
  }
}

TEST(SimulationQuestionRecords, ImageUrlsInReadingOrderWithoutRepeats) {
  auto q = SimulationQuestion::fromJson(Json{
      {"statement", "Veja ![a]( <https://cdn/a.png> ) e ![b](figs/b.png)."},
      {"files", Json::array({"", "https://cdn/f.png"})},
      {"assets", Json::array({Json{{"url", "https://cdn/s.svg"}},
                              Json{{"url", "https://cdn/v.mp4"}, {"type", "video"}}})},
      {"alternatives", Json::array({Json{{"id", "A"}, {"image_url", "https://cdn/f.png"}},
                                    Json{{"id", "B"}, {"text", "![c](https://cdn/c.png)"}}})}});
  EXPECT_EQ(q.imageUrls(), (std::vector<std::string>{"https://cdn/a.png", "https://cdn/f.png",
                                                     "https://cdn/s.svg", "https://cdn/c.png"}));
}

TEST(SimulationQuestionRecords, AdapterBuildsTheBankRecord) {
  auto q = SimulationQuestion::fromJson(
      Json{{"id", "q9"},
           {"order", 4},
           {"level", 3},
           {"question_type", "  DissertaTIVA "},
           {"simulation_type", "enem"},
           {"discipline", "ciencias-natureza"},
           {"alternatives", Json::array({Json{{"id", "A"}, {"text", "x"}, {"order_index", 0}}})},
           {"assets", Json::array({Json{{"url", "https://a/1.png"}, {"order_index", 5}}})},
           {"files", Json::array({"https://a/2.png"})}});
  QuestionModel m = toQuestionModel(q);
  EXPECT_EQ(m.question_type, "discursive");
  EXPECT_EQ(m.level, "3");
  EXPECT_EQ(m.question_number, 4);
  EXPECT_EQ(m.olympiad_short_name, "ENEM");
  EXPECT_EQ(m.olympiad_name, "Ciências da Natureza");
  EXPECT_TRUE(m.markdown_content);
  ASSERT_EQ(m.question_assets.size(), 2u);
  EXPECT_EQ(m.question_assets[0].id, "q9_5");
  EXPECT_EQ(m.question_assets[1].id, "q9_file_0");
  EXPECT_EQ(m.question_assets[1].order_index, 1);
  EXPECT_FALSE(m.alternatives[0].question_id.has_value());

  auto plain = toQuestionModel(SimulationQuestion::fromJson(Json{{"question_type", "ensaio"}}));
  EXPECT_EQ(plain.question_type, "objective");
  EXPECT_FALSE(plain.question_number.has_value());
  EXPECT_FALSE(plain.olympiad_short_name.has_value());
  EXPECT_FALSE(plain.markdown_content);
}

// ---- exam-run calls

class SimExamCallsTest : public ::testing::Test {
 protected:
  void SetUp() override { SimulationClock::setSkewMs(0); }
  void TearDown() override { SimulationClock::setSkewMs(0); }
  test::FakeClock clock_;
  test::SimFakeBackend backend;
  SimulationService service{backend.client};
};

TEST_F(SimExamCallsTest, RoomQuestionsReplyDefaultsAndAnswers) {
  backend.answer(
      "get_room_questions",
      {{"success", true},
       {"questions", json::array({json{{"id", "q1"}, {"order", 1}}})},
       {"show_progress", nullptr},
       {"server_now", "2025-01-01T12:00:05Z"},
       {"my_answers", json::array({json{{"order", "2"}, {"choice", "A"}},
                                   json{{"order", 2}, {"choice", "B"}, {"seq", 3}},
                                   json{{"order", 2.0}, {"choice", "C"}, {"seq", 4.7}}, 7})}});
  auto r = runTask(service.getRoomQuestions(kRoom));
  ASSERT_TRUE(r.ok()) << *r.error;
  EXPECT_TRUE(r.data->showProgress);
  EXPECT_EQ(r.data->maxMembers, 1);
  EXPECT_EQ(r.data->durationSeconds, 3600);
  ASSERT_EQ(r.data->myAnswers.size(), 1u);
  EXPECT_EQ(r.data->myAnswers.at(2).choice, "C");
  EXPECT_EQ(r.data->myAnswers.at(2).seq, 4);
  // The server stamped its time 5 s ahead of the device.
  EXPECT_EQ(SimulationClock::skewMs(), 5000);
  EXPECT_EQ(r.data->clockSkewMs(), 5000);
  clock_.advance(std::chrono::minutes(1));
  EXPECT_EQ(r.data->clockSkewMs(), 5000 - 60'000);

  backend.answerOnce("get_room_questions",
                     {{"success", true}, {"questions", json::array({json{{"year", "x"}}})}});
  EXPECT_EQ(runTask(service.getRoomQuestions(kRoom)).error, "network_error");
  backend.answerOnce("get_room_questions", {{"success", true}, {"show_progress", false}});
  EXPECT_FALSE(runTask(service.getRoomQuestions(kRoom)).data->showProgress);
}

TEST_F(SimExamCallsTest, SendsCarryTheBatchAndJudgeTheirReplies) {
  backend.http->on("POST", "/rest/v1/rpc/save_simulation_answers", [](const HttpRequest& req) {
    // The 15 s limit reaches the client; its lapse arrives as a time-out failure.
    if (req.timeout == std::chrono::milliseconds(15000))
      throw HttpError(HttpError::Kind::timeout, "timed out");
    return FakeHttpClient::json(200, R"({"success":true})");
  });
  ExamChangeBatch batch{{2, "A", {"B"}, true, 7, 12}};
  EXPECT_EQ(runTask(service.saveSimulationAnswers(batch, kRoom)).error, "network_error");
  EXPECT_EQ(backend.sentParams(0), (json{{"p_room_id", kRoom},
                                         {"p_changes", json::array({json{{"order", 2},
                                                                         {"choice", "A"},
                                                                         {"elim", {"B"}},
                                                                         {"flag", true},
                                                                         {"seq", 7},
                                                                         {"secs", 12}}})}}));

  struct Case {
    const char* name;
    json reply;
    std::optional<std::string> code;
    bool allDone;
    std::string status;
  };
  const std::vector<Case> cases = {
      {"alone", {{"success", true}}, std::nullopt, false, "started"},
      {"finished",
       {{"success", true}, {"room_status", "finished"}},
       std::nullopt,
       true,
       "finished"},
      {"explicit",
       {{"success", true}, {"all_done", false}, {"room_status", "finished"}},
       std::nullopt,
       false,
       "finished"},
      {"closed", {{"success", false}, {"error", "room_closed"}}, "room_closed", false, ""},
      {"not a map", json::array(), "unknown", false, ""},
      {"bad kind", {{"success", true}, {"room_status", 3}}, "network_error", false, ""},
  };
  for (const auto& c : cases) {
    test::SimFakeBackend b;
    SimulationService s(b.client);
    b.answer("finish_simulation", c.reply);
    auto r = runTask(s.finishSimulation({}, kRoom, true));
    EXPECT_EQ(r.error, c.code) << c.name;
    EXPECT_EQ(b.sentParams(0)["p_timed_out"], true) << c.name;
    if (!c.code) {
      EXPECT_EQ(r.data->allDone, c.allDone) << c.name;
      EXPECT_EQ(r.data->roomStatus, c.status) << c.name;
      EXPECT_EQ(r.data->resultsReady(), c.status == "finished") << c.name;
    }
  }
}

TEST_F(SimExamCallsTest, SaveReplyKindsAndLiveProgress) {
  backend.answerOnce("save_simulation_answers", {{"success", true}, {"saved", "2"}});
  EXPECT_EQ(runTask(service.saveSimulationAnswers({}, kRoom)).error, "network_error");
  backend.answerOnce("save_simulation_answers", {{"success", true}, {"saved", 2}, {"answered", 1}});
  EXPECT_TRUE(runTask(service.saveSimulationAnswers({}, kRoom)).ok());
  backend.answerOnce("save_simulation_answers", {{"success", false}, {"error", "deadline_passed"}});
  EXPECT_EQ(runTask(service.saveSimulationAnswers({}, kRoom)).error, "deadline_passed");

  backend.answerOnce("get_room_live_progress", {{"success", true}, {"hidden", true}});
  EXPECT_FALSE(runTask(service.getRoomLiveProgress(kRoom)).has_value());
  backend.answerOnce(
      "get_room_live_progress",
      {{"success", true},
       {"members", json::array({json{{"user_id", "u1"}, {"answered", 3}, {"is_me", true}}})}});
  auto members = runTask(service.getRoomLiveProgress(kRoom));
  ASSERT_TRUE(members && members->size() == 1);
  EXPECT_EQ((*members)[0].name, "Usuário");
  EXPECT_TRUE((*members)[0].isMe);
  backend.answerOnce("get_room_live_progress",
                     {{"success", true}, {"members", json::array({json{{"avatar_url", 1}}})}});
  EXPECT_FALSE(runTask(service.getRoomLiveProgress(kRoom)).has_value());
}

TEST_F(SimExamCallsTest, RoomIdsThatAreNotUuidsNeverReachTheBackend) {
  for (const char* id : {"", "room-1", "../sim_book_x", "3b1f0c2e-7a4d-4e8b-9c6f-1a2b3c4d5e6g",
                         "3b1f0c2e7a4d4e8b9c6f1a2b3c4d5e6f0000"}) {
    EXPECT_FALSE(isSimulationRoomId(id)) << id;
    EXPECT_EQ(runTask(service.getRoomQuestions(id)).error, "room_not_found");
    EXPECT_EQ(runTask(service.saveSimulationAnswers({}, id)).error, "room_not_found");
    EXPECT_EQ(runTask(service.finishSimulation({}, id, false)).error, "room_not_found");
    EXPECT_EQ(runTask(service.getSimulationResults(id)).error, "room_not_found");
    EXPECT_EQ(runTask(service.getSimulationAnswerKey(id)).error, "room_not_found");
    EXPECT_EQ(runTask(service.rematchRoom(id)).error, "room_not_found");
    EXPECT_FALSE(runTask(service.getRoomLiveProgress(id)).has_value());
  }
  EXPECT_TRUE(backend.http->requests.empty());
  EXPECT_TRUE(isSimulationRoomId("3B1F0C2E-7A4D-4E8B-9C6F-1A2B3C4D5E6F"));
}

TEST(SimulationClockTest, SkewIsMeasuredAgainstTheMiddleOfTheRequest) {
  test::FakeClock clock;
  const int64_t sent = clock.nowMs();
  clock.advance(std::chrono::seconds(15));
  // The server answered 7.5 s after the request left: it is on time with the device.
  SimulationClock::observe(sent + 7500, sent);
  EXPECT_EQ(SimulationClock::skewMs(), 0);
  SimulationClock::observe(clock.nowMs() + 2000);
  EXPECT_EQ(SimulationClock::skewMs(), 2000);
  EXPECT_EQ(SimulationClock::nowMs(), clock.nowMs() + 2000);
  SimulationClock::observe(std::nullopt, sent);
  EXPECT_EQ(SimulationClock::skewMs(), 2000);
  SimulationClock::setSkewMs(0);
}

// ---- answer book

TEST(ExamAnswerBookTest, NumbersEveryRealChangeOnce) {
  ExamAnswerBook book;
  EXPECT_EQ(book.apply(1, answerState("A")).seq, 1);
  EXPECT_EQ(book.apply(1, answerState("A", 99)).seq, 1);  // same content: no number
  EXPECT_EQ(book.apply(2, answerState("B")).seq, 2);
  book.mergeServer({{5, answerState("C", 40)}});
  EXPECT_EQ(book.apply(3, answerState("D")).seq, 41);
  EXPECT_EQ(book.pending(), (std::set<int64_t>{1, 2, 3}));
  EXPECT_EQ(book.answeredCount(), 4);
}

TEST(ExamAnswerBookTest, SecondsOnlyGrowAndNeverMakeAQuestionPending) {
  ExamAnswerBook book;
  book.setSeconds(1, 0);
  EXPECT_FALSE(book.hasState(1));
  book.setSeconds(1, 12);
  book.setSeconds(1, 9);
  EXPECT_EQ(book.stateOf(1).seconds, 12);
  EXPECT_EQ(book.stateOf(1).seq, 0);
  EXPECT_TRUE(book.pending().empty());
}

TEST(ExamAnswerBookTest, BatchThresholdsAndRenumbering) {
  ExamAnswerBook book({{4, answerState("A", 3, 24)}}, {{4, 3}});
  std::map<int64_t, int64_t> sent{{4, 20}};
  EXPECT_TRUE(book.buildBatch(sent).empty());
  auto all = book.buildBatch(sent, true);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].seq, 4);  // renumbered
  EXPECT_EQ(all[0].secs, 24);
  book.acknowledge(all);

  ExamAnswerBook later({{4, answerState("A", 3, 24)}}, {{4, 3}});
  later.setSeconds(4, 25);
  auto normal = later.buildBatch(sent);
  ASSERT_EQ(normal.size(), 1u);
  EXPECT_EQ(normal[0].seq, 4);
  EXPECT_EQ(later.pending(), std::set<int64_t>{4});

  // Sorted by order whatever the answering order.
  ExamAnswerBook mixed;
  mixed.apply(9, answerState("A"));
  mixed.apply(2, answerState("B"));
  mixed.apply(5, answerState(std::nullopt, 0, 0, true));
  auto batch = mixed.buildBatch({});
  ASSERT_EQ(batch.size(), 3u);
  EXPECT_EQ(batch[0].order, 2);
  EXPECT_EQ(batch[1].order, 5);
  EXPECT_EQ(batch[2].order, 9);
  EXPECT_TRUE(batch[1].flag);
  EXPECT_FALSE(batch[1].choice.has_value());
}

TEST(ExamAnswerBookTest, AcknowledgementsNeverGoDown) {
  ExamAnswerBook book;
  book.apply(1, answerState("A"));
  auto older = book.buildBatch({});
  book.apply(1, answerState("B"));
  auto newer = book.buildBatch({});
  book.acknowledge(newer);
  book.acknowledge(older);
  EXPECT_EQ(book.ackedSeq(1), 2);
  EXPECT_TRUE(book.pending().empty());
  // A change after the batch was built stays pending.
  auto sent = book.buildBatch({}, true);
  book.apply(1, answerState("C"));
  book.acknowledge(sent);
  EXPECT_EQ(book.pending(), std::set<int64_t>{1});
}

TEST(ExamAnswerBookTest, MergeServerBranches) {
  struct Case {
    const char* name;
    std::optional<ExamAnswerState> local;
    ExamAnswerState server;
    std::optional<std::string> choice;
    int64_t seconds;
    bool pending;
  };
  const std::vector<Case> cases = {
      {"equal seq keeps local, clears pending", answerState("A", 5, 10), answerState("B", 5, 3),
       "A", 10, false},
      {"larger server seconds kept", answerState("A", 5, 10), answerState("B", 4, 30), "A", 30,
       true},
      {"newer server replaces", answerState("A", 2, 50), answerState("B", 6, 20), "B", 50, false},
      {"only the server knows", std::nullopt, answerState("C", 3, 8), "C", 8, false},
  };
  for (const auto& c : cases) {
    std::map<int64_t, ExamAnswerState> local;
    if (c.local) local[1] = *c.local;
    ExamAnswerBook book(local, {});
    book.mergeServer({{1, c.server}});
    EXPECT_EQ(book.stateOf(1).choice, c.choice) << c.name;
    EXPECT_EQ(book.stateOf(1).seconds, c.seconds) << c.name;
    EXPECT_EQ(book.pending().count(1) == 1, c.pending) << c.name;
    EXPECT_GT(book.nextSeq(), std::max(c.server.seq, c.local ? c.local->seq : 0)) << c.name;
  }
}

TEST(ExamAnswerBookTest, LocalFormRoundTripAndTolerantReading) {
  ExamAnswerBook book;
  book.apply(3, answerState("A", 0, 0, true, {"B", "C"}));
  book.setSeconds(3, 17);
  auto restored = ExamAnswerBook::fromJson(book.toJson());
  EXPECT_EQ(restored.stateOf(3), book.stateOf(3));
  EXPECT_EQ(restored.nextSeq(), book.nextSeq());

  Json stored = {
      {"states", {{"3", {{"c", "A"}, {"s", 7}}}, {"x", {{"c", "B"}}}, {"4", {{"s", 2}}}}},
      {"acked", {{"4", 9.0}}}};
  auto read = ExamAnswerBook::fromJson(stored);
  EXPECT_EQ(read.orders(), (std::vector<int64_t>{3, 4}));
  EXPECT_EQ(read.nextSeq(), 10);
  EXPECT_THROW(ExamAnswerBook::fromJson(Json{{"states", {{"1", 5}}}}), RecordFormatError);
  EXPECT_THROW(ExamAnswerBook::fromJson(Json{{"acked", {{"1", "5"}}}}), RecordFormatError);
}

// ---- stores

class SimStoresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::useFreshLocalStores(dir_.path());
    SimulationAnswerQueue::instance().resetMemoryForTesting();
    SimulationQuestionCache::instance().resetMemoryForTesting();
  }
  void TearDown() override {
    SimulationAnswerQueue::instance().resetMemoryForTesting();
    SimulationQuestionCache::instance().resetMemoryForTesting();
    test::closeLocalStores();
  }
  PreferencesStore& prefs() { return PreferencesStore::instance(); }
  test::FakeClock clock_;
  test::TempDir dir_{"pexaro-sim-stores"};
};

TEST_F(SimStoresTest, AnswerQueueSharesTheBookAndExpiresStoredCopies) {
  auto book = std::make_shared<ExamAnswerBook>();
  book->apply(1, answerState("A"));
  SimulationAnswerQueue::instance().save(kRoom, book, std::chrono::minutes(10));
  book->apply(2, answerState("B"));
  EXPECT_EQ(SimulationAnswerQueue::instance().load(kRoom), book);
  const std::string key = std::string("sim_book_") + kRoom;
  ASSERT_TRUE(prefs().getString(key));

  // After a restart the stored copy is read back until it expires.
  SimulationAnswerQueue::instance().resetMemoryForTesting();
  auto restored = SimulationAnswerQueue::instance().load(kRoom);
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored->stateOf(1).choice, "A");
  SimulationAnswerQueue::instance().resetMemoryForTesting();
  clock_.advance(std::chrono::minutes(10) + std::chrono::milliseconds(1));
  EXPECT_FALSE(SimulationAnswerQueue::instance().load(kRoom));
  EXPECT_FALSE(prefs().containsKey(key));

  prefs().setString(key, R"({"book":{"states":{}}})");  // no expiry
  EXPECT_FALSE(SimulationAnswerQueue::instance().load(kRoom));
  EXPECT_FALSE(prefs().containsKey(key));
}

TEST_F(SimStoresTest, AnswerQueueDropsACorruptEntryAndClearsDrafts) {
  const std::string key = std::string("sim_book_") + kRoom;
  const int64_t later = clock_.nowMs() + 60'000;
  for (std::string bad : {std::string("{not json"), R"({"expires_at":)" + std::to_string(later) +
                                                        R"(,"book":{"states":{"1":3}}})"}) {
    prefs().setString(key, bad);
    EXPECT_FALSE(SimulationAnswerQueue::instance().load(kRoom)) << bad;
    EXPECT_FALSE(prefs().containsKey(key)) << bad;
  }
  prefs().setString(std::string("sim_draft_") + kRoom, "x");
  SimulationAnswerQueue::instance().save(kRoom, std::make_shared<ExamAnswerBook>(),
                                         std::chrono::minutes(1));
  SimulationAnswerQueue::instance().clear(kRoom);
  EXPECT_FALSE(prefs().containsKey(key));
  EXPECT_FALSE(prefs().containsKey(std::string("sim_draft_") + kRoom));
  EXPECT_FALSE(SimulationAnswerQueue::instance().load(kRoom));

  // An id that is not a UUID never names a preference.
  const auto before = prefs().keys().size();
  SimulationAnswerQueue::instance().save("x\"}", std::make_shared<ExamAnswerBook>(),
                                         std::chrono::minutes(1));
  EXPECT_EQ(prefs().keys().size(), before);
}

TEST_F(SimStoresTest, QuestionCacheExpiresTenMinutesAfterTheExam) {
  SimulationQuestionList questions{
      std::make_shared<const SimulationQuestion>(SimulationQuestion::fromJson(Json{{"id", "q1"}}))};
  SimulationQuestionCacheFacts facts;
  facts.durationSeconds = 1800;
  facts.title = "OBMEP";
  facts.code = "ABC123";
  facts.clockSkewMs = 1500;
  SimulationQuestionCache::instance().set(kRoom, questions, facts);
  // A second write without title and code keeps them.
  SimulationQuestionCacheFacts again;
  again.durationSeconds = 1800;
  SimulationQuestionCache::instance().set(kRoom, questions, again);
  auto meta = SimulationQuestionCache::instance().getMeta(kRoom);
  ASSERT_TRUE(meta);
  EXPECT_EQ(meta->title, "OBMEP");
  EXPECT_EQ(meta->code, "ABC123");
  EXPECT_FALSE(meta->maxMembers.has_value());

  // After a restart the list comes back from the store, and the meta with it.
  SimulationQuestionCache::instance().resetMemoryForTesting();
  clock_.advance(std::chrono::seconds(2399));
  auto list = SimulationQuestionCache::instance().get(kRoom);
  ASSERT_TRUE(list);
  EXPECT_EQ((*list)[0]->id, "q1");
  EXPECT_TRUE(SimulationQuestionCache::instance().getMeta(kRoom));
  clock_.advance(std::chrono::seconds(1));  // 1800 s + 600 s
  EXPECT_FALSE(SimulationQuestionCache::instance().get(kRoom));
  EXPECT_FALSE(SimulationQuestionCache::instance().getMeta(kRoom));
  // The list lives in the cache store: the preferences file stays small.
  EXPECT_TRUE(CacheService().getJson(std::string("sim_q_cache_") + kRoom, std::chrono::hours(1)));
  for (const auto& key : prefs().keys()) EXPECT_NE(key.rfind("sim_q_", 0), 0u) << key;

  SimulationQuestionCache::instance().evict(kRoom);
  SimulationQuestionCache::instance().evict("4c2e1d3f-8b5e-4f9c-ad70-2b3c4d5e6f70");
  EXPECT_FALSE(CacheService().getJson(std::string("sim_q_cache_") + kRoom, std::chrono::hours(1)));
  EXPECT_FALSE(CacheService().getJson(std::string("sim_q_meta_") + kRoom, std::chrono::hours(1)));
}

TEST_F(SimStoresTest, QuestionListsLeftInThePreferencesByOlderVersionsAreDropped) {
  const std::string big(200'000, 'x');
  prefs().setString(std::string("sim_q_cache_") + kRoom, R"([{"id":"q1"}])");
  prefs().setInt(std::string("sim_q_expiry_") + kRoom, clock_.nowMs() + 60'000);
  prefs().setString(std::string("sim_q_meta_") + kRoom, big);
  prefs().setString("sim_book_kept", "{}");
  SimulationQuestionCache::instance().forgetPreferencesCopies();
  EXPECT_EQ(prefs().keys(), (std::vector<std::string>{"sim_book_kept"}));
  EXPECT_FALSE(SimulationQuestionCache::instance().get(kRoom)) << "fetched again, not read back";
}

TEST_F(SimStoresTest, AListWhoseShowingNeverFinishedIsNotServedAgain) {
  SimulationQuestionList questions{
      std::make_shared<const SimulationQuestion>(SimulationQuestion::fromJson(Json{{"id", "q1"}}))};
  SimulationQuestionCacheFacts facts;
  facts.durationSeconds = 1800;
  auto& cache = SimulationQuestionCache::instance();
  // Shown once to the end: served after a restart.
  cache.set(kRoom, questions, facts);
  cache.markShowing(kRoom);
  cache.markShown(kRoom);
  cache.resetMemoryForTesting();
  ASSERT_TRUE(cache.get(kRoom));
  // The app ended while showing it: the next start fetches again, and the copy is gone.
  cache.markShowing(kRoom);
  cache.resetMemoryForTesting();
  EXPECT_FALSE(cache.get(kRoom));
  EXPECT_FALSE(cache.getMeta(kRoom));
  EXPECT_FALSE(CacheService().getJson(std::string("sim_q_cache_") + kRoom, std::chrono::hours(1)));
  // A fresh copy from the server is served again.
  cache.set(kRoom, questions, facts);
  cache.resetMemoryForTesting();
  EXPECT_TRUE(cache.get(kRoom));
}

TEST_F(SimStoresTest, QuestionCacheMetaDecoding) {
  auto meta = SimulationQuestionCache::decodeMeta(
      R"({"clock_skew_ms":1500,"started_at":"2025-01-01T12:00:00Z","show_progress":false})");
  ASSERT_TRUE(meta);
  EXPECT_EQ(meta->clockSkewMs, 1500);
  EXPECT_EQ(meta->durationSeconds, 3600);
  EXPECT_EQ(meta->startedAtMs, test::FakeClock::kDefaultEpochMs);
  EXPECT_EQ(meta->showProgress, false);
  EXPECT_EQ(SimulationQuestionCacheMeta::fromJson(meta->toJson()), *meta);
  EXPECT_FALSE(SimulationQuestionCache::decodeMeta("[1]"));
  EXPECT_FALSE(SimulationQuestionCache::decodeMeta(R"({"title":3})"));
  EXPECT_FALSE(SimulationQuestionCache::decodeMeta(std::nullopt));

  // A corrupt list is no list; the caller fetches again.
  CacheService().set(Json{{"expiry", clock_.nowMs() + 60'000}, {"questions", Json::array({1, 2})}},
                     std::string("sim_q_cache_") + kRoom);
  EXPECT_FALSE(SimulationQuestionCache::instance().get(kRoom));
  CacheService().set(Json{{"expiry", "amanhã"}, {"questions", Json::array()}},
                     std::string("sim_q_cache_") + kRoom);
  EXPECT_FALSE(SimulationQuestionCache::instance().get(kRoom));
}

TEST_F(SimStoresTest, ListCacheLifetimesAndClearing) {
  auto& cache = SimulationListCache::instance();
  cache.clear();
  auto page = std::make_shared<const SimulationListResult>();
  cache.put("ongoing", page);
  cache.put("finished", page);
  cache.put("weekly", page);
  clock_.advance(std::chrono::seconds(30));
  EXPECT_EQ(cache.get("ongoing"), page);
  clock_.advance(std::chrono::seconds(1));
  EXPECT_EQ(cache.get("ongoing"), nullptr);
  cache.put("ongoing", page);
  clock_.advance(std::chrono::seconds(269));
  EXPECT_EQ(cache.get("finished"), page);
  cache.onSimulationFinished();
  EXPECT_EQ(cache.get("finished"), nullptr);
  EXPECT_EQ(cache.get("ongoing"), nullptr);
  EXPECT_EQ(cache.get("weekly"), page);
  cache.clear();
  EXPECT_EQ(cache.get("weekly"), nullptr);
}

TEST_F(SimStoresTest, StatsInvalidationKeepsRoomAndInsightEntries) {
  auto& stats = SimulationStatsCache::instance();
  const std::string room = "4f1c2a9e-1111-4c3b-9d2e-000000000001";
  stats.putIndividual(Json{{"k", 1}});
  stats.putAnalytics(90, std::nullopt, Json{{"k", 2}});
  stats.putRivals(std::nullopt, Json{{"k", 3}});
  stats.putRoom(room, Json{{"k", 4}});
  stats.putInsights(room, Json{{"k", 5}});
  stats.invalidateIndividual();
  EXPECT_FALSE(stats.getIndividual());
  EXPECT_FALSE(prefs().containsKey("sim_stats_analytics_90_all"));
  EXPECT_FALSE(prefs().containsKey("sim_stats_rivals_10_all"));
  EXPECT_TRUE(stats.getRoom(room));
  EXPECT_TRUE(prefs().containsKey("sim_stats_insights_" + room));
  stats.clear();
}

// ---- exam controller rules (calls answered at once)

Task<SimulationResult<SaveAnswersData>> stubSave(ExamChangeBatch, std::string) {
  co_return SimulationResult<SaveAnswersData>::success({});
}
Task<SimulationResult<SubmitResultData>> stubFinish(std::vector<bool>* timedOutSeen,
                                                    ExamChangeBatch, std::string, bool timedOut) {
  timedOutSeen->push_back(timedOut);
  SubmitResultData data;
  data.roomStatus = "finished";
  data.allDone = true;
  co_return SimulationResult<SubmitResultData>::success(data);
}

class SimExamRulesTest : public SimStoresTest {
 protected:
  std::unique_ptr<SimulationExamController> make(int64_t duration,
                                                 std::optional<int64_t> startedAt) {
    SimulationQuestionList questions;
    for (int i = 1; i <= 3; ++i)
      questions.push_back(std::make_shared<const SimulationQuestion>(SimulationQuestion::fromJson(
          Json{{"id", "q" + std::to_string(i)},
               {"order", i},
               {"alternatives", Json::array({Json{{"id", "A"}}, Json{{"id", "B"}}})}})));
    SimulationExamCalls calls;
    calls.save = stubSave;
    calls.finish = [this](ExamChangeBatch b, std::string id, bool t) {
      return stubFinish(&timedOutSeen_, std::move(b), std::move(id), t);
    };
    return std::make_unique<SimulationExamController>(std::make_shared<ExamAnswerBook>(), duration,
                                                      true, questions, std::nullopt, kRoom,
                                                      "Treino", true, startedAt, calls);
  }
  std::vector<bool> timedOutSeen_;
};

TEST_F(SimExamRulesTest, StrikingAndPickingUndoEachOther) {
  auto c = make(600, std::nullopt);
  c->toggleEliminated("q1", "A");
  c->pick("q1", "A");  // picking the struck-out alternative un-strikes it
  EXPECT_EQ(c->draft("q1"), "A");
  EXPECT_TRUE(c->eliminated("q1").empty());
  c->toggleEliminated("q1", "A");  // striking the choice removes it
  EXPECT_FALSE(c->hasDraft("q1"));
  EXPECT_EQ(c->eliminated("q1"), std::set<std::string>{"A"});
  c->tapAlternative("q2", "B");
  c->tapAlternative("q2", "B");
  EXPECT_FALSE(c->hasDraft("q2"));
  c->pick("unknown", "A");
  EXPECT_EQ(c->book().orders(), (std::vector<int64_t>{1, 2}));
  c->toggleFlag("q3");
  EXPECT_TRUE(c->isIndexFlagged(2));
  EXPECT_FALSE(c->isIndexFlagged(3));
  EXPECT_EQ(c->flaggedCount(), 1);
  EXPECT_EQ(c->pending(), 3);

  int notified = 0;
  auto sub = c->addListener([&] { ++notified; });
  c->goTo(0);  // the current question: nothing happens
  EXPECT_EQ(notified, 0);
  c->next();
  c->next();
  EXPECT_FALSE(c->canGoNext());
  c->next();
  EXPECT_EQ(c->index(), 2);
  EXPECT_EQ(c->current()->id, "q3");
  EXPECT_EQ(notified, 2);
  EXPECT_EQ(c->activeQuestionId(), "q3");
}

TEST_F(SimExamRulesTest, CountdownOnTheCorrectedClockAndItsLabel) {
  struct Case {
    int64_t remaining;
    const char* label;
  };
  for (const auto& c : std::vector<Case>{{307, "05:07"}, {3599, "59:59"}, {3600, "01:00:00"}}) {
    auto exam = make(c.remaining, std::nullopt);
    EXPECT_EQ(exam->timerLabel(), c.label);
  }
  SimulationClock::setSkewMs(-60'000);  // the server is a minute behind the device
  auto half = make(3600, clock_.nowMs() - 31 * 60'000);
  EXPECT_EQ(half->remainingSeconds(), 1800);
  clock_.advance(std::chrono::seconds(1));
  EXPECT_EQ(half->remainingSeconds(), 1799);
  SimulationClock::setSkewMs(0);
  auto future = make(600, clock_.nowMs() + 60'000);
  EXPECT_EQ(future->remainingSeconds(), 600);

  // Opened after its end: time is up at once, and the hand-in says so.
  auto late = make(600, clock_.nowMs() - 601'000);
  EXPECT_EQ(late->phase(), SimulationExamPhase::timeUp);
  late->pick("q1", "A");
  EXPECT_TRUE(late->hasDraft("q1"));
  auto result = runTask(late->submit());
  ASSERT_TRUE(result);
  EXPECT_EQ(timedOutSeen_, std::vector<bool>{true});
  EXPECT_EQ(late->phase(), SimulationExamPhase::completed);
  late->pick("q2", "A");
  EXPECT_FALSE(late->hasDraft("q2"));
}

TEST_F(SimExamRulesTest, DisposingSavesLocallyAndSendsOnceMoreSilently) {
  auto c = make(600, std::nullopt);
  c->pick("q1", "B");
  int notified = 0;
  auto sub = c->addListener([&] { ++notified; });
  auto book = SimulationAnswerQueue::instance().load(kRoom);
  c->dispose();
  test::drainMainContext();
  EXPECT_EQ(notified, 0);
  book = SimulationAnswerQueue::instance().load(kRoom);
  ASSERT_TRUE(book);
  EXPECT_TRUE(book->pending().empty());  // the last send was acknowledged
  EXPECT_TRUE(prefs().containsKey(std::string("sim_book_") + kRoom));
}

// ---- time tracker

TEST(QuestionTimeTrackerTest, RoundingOfReportedSeconds) {
  struct Case {
    int64_t ms;
    std::optional<int64_t> seconds;
  };
  for (const auto& c : std::vector<Case>{{499, std::nullopt}, {500, 1}, {1499, 1}, {1500, 2}}) {
    test::FakeClock clock;
    QuestionTimeTracker tracker;
    tracker.focusQuestion("q");
    clock.advance(std::chrono::milliseconds(c.ms));
    auto report = tracker.snapshotSeconds();
    EXPECT_EQ(report.count("q") ? std::optional<int64_t>(report.at("q")) : std::nullopt, c.seconds)
        << c.ms;
  }
}

TEST(QuestionTimeTrackerTest, IdleAfterFiveMinutesWithoutInputAndInTheBackground) {
  test::FakeClock clock;
  QuestionTimeTracker tracker({{"q", 40}, {"z", 0}});
  EXPECT_EQ(tracker.snapshotSeconds(), (std::map<std::string, int64_t>{{"q", 40}}));
  tracker.focusQuestion("q");  // input at 0
  clock.advance(std::chrono::milliseconds(300'000));
  EXPECT_EQ(tracker.snapshotSeconds().at("q"), 340);  // the limit itself still counts
  clock.advance(std::chrono::seconds(5));
  EXPECT_EQ(tracker.snapshotSeconds().at("q"), 340);
  EXPECT_GE(tracker.idleMs(), 4000);
  tracker.registerInput();
  clock.advance(std::chrono::seconds(3));
  EXPECT_EQ(tracker.snapshotSeconds().at("q"), 343);

  const int64_t idleBefore = tracker.idleMs();
  tracker.onAppPaused();
  clock.advance(std::chrono::minutes(10));
  tracker.onAppResumed();
  EXPECT_GE(tracker.idleMs() - idleBefore, 600'000 - 1000);
  EXPECT_EQ(tracker.snapshotSeconds().at("q"), 343);
}

TEST(QuestionTimeTrackerTest, ProbeDecidesWithTheHintOnCloseCalls) {
  struct Case {
    const char* name;
    std::map<std::string, double> scores;
    std::optional<std::string> hint;
    std::optional<std::string> active;
  };
  const std::vector<Case> cases = {
      {"close call, hint in view", {{"a", 0.62}, {"b", 0.58}}, "b", "b"},
      {"close call, hint elsewhere", {{"a", 0.62}, {"b", 0.58}}, "c", std::nullopt},
      {"clear winner", {{"a", 0.9}, {"b", 0.2}}, "b", "a"},
      {"nothing in view", {{"a", 0.0}}, "a", std::nullopt},
      {"empty", {}, std::nullopt, std::nullopt},
      {"close call, hint too small", {{"a", 0.62}, {"b", 0.58}, {"c", 0.5}}, "c", std::nullopt},
  };
  for (const auto& c : cases) {
    test::FakeClock clock;
    QuestionTimeTracker tracker;
    tracker.focusQuestion("x");
    tracker.setProbe([scores = c.scores] { return scores; });
    if (c.hint) tracker.hint(*c.hint);
    clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(tracker.activeId(), c.active) << c.name;
    EXPECT_EQ(tracker.activeQuestion().value(), c.active) << c.name;
    clock.advance(std::chrono::seconds(2));
    auto report = tracker.snapshotSeconds();
    if (c.active)
      EXPECT_EQ(report.at(*c.active), 2) << c.name;
    else
      EXPECT_EQ(tracker.ambiguousMs(), 2000) << c.name;
  }
}

TEST(QuestionTimeTrackerTest, CoverageAndFinalReport) {
  test::FakeClock clock;
  QuestionTimeTracker tracker;
  EXPECT_DOUBLE_EQ(tracker.coverage(), 1.0);
  clock.advance(std::chrono::seconds(1));  // nobody active
  tracker.registerInteraction("q");
  clock.advance(std::chrono::seconds(3));
  auto final = tracker.finalizeAndGet();
  EXPECT_EQ(final.at("q"), 3);
  EXPECT_DOUBLE_EQ(tracker.coverage(), 0.75);
  tracker.dispose();
}

}  // namespace
}  // namespace pexaro
