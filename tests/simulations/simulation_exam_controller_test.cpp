// The exam controller on the fake clock against a real pexaro-devbackend: autosave timing,
// offline retries, restoring after a restart, the time-up, the hand-in and the closing codes.

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/net/soup_http_client.h"
#include "core/prefs/preferences_store.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "devbackend_process.h"
#include "features/screens/simulations/controllers/simulation_exam_controller.h"
#include "features/screens/simulations/services/simulation_answer_queue.h"
#include "features/screens/simulations/services/simulation_clock.h"
#include "features/screens/simulations/services/simulation_list_cache.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "support/fake_clock.h"
#include "support/local_stores.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using nlohmann::json;
using test::runTask;
using test::runUntil;
using namespace std::chrono_literals;

// Runs the exam controller against a live development backend while a fake clock drives its
// timers. A test creates and starts a room, opens it, changes answers and moves the clock; the
// controller's saves and hand-ins pass through recording wrappers on their way to the real
// service. The checks then read three sides: the recorded batches, the controller's state, and
// what the server or the local preferences hold. Replies arrive on the main loop, so after moving
// the clock a test has to wait until nothing is in flight before it checks a result. The client,
// the answer queue and the clock skew are process-wide and are reset around each test.
constexpr const char* kObmepId = "5bffd467-4c2d-5407-bc86-e1db227f4023";

// GoogleTest builds a new fixture for each test, so each one gets its own server process,
// temporary directory and clock. What lives in singletons is not renewed that way and needs the
// resets in the set-up and the teardown.
class SimExamControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The stores move to the temporary directory first, so whatever reads or writes preferences
    // afterwards works on this test's own files.
    test::useFreshLocalStores(dir_.path());
    SimulationAnswerQueue::instance().resetMemoryForTesting();
    SimulationClock::setSkewMs(0);
    SupabaseClient::resetInstance();
    runTask(SupabaseClient::initialize(SupabaseOptions{
        server_.url(), test::DevBackendProcess::kKey, std::make_shared<SoupHttpClient>(),
        std::make_shared<MemorySessionStorage>(), nullptr}));
    auto res = runTask(
        SupabaseClient::instance().auth().signInWithPassword("aluno@pexaro.dev", "pexaro123"));
    // A fatal failure here makes GoogleTest skip the test body, which would be of no use without a
    // signed-in user.
    ASSERT_TRUE(res.user);
    service_ = std::make_unique<SimulationService>(SupabaseClient::instance());
  }
  void TearDown() override {
    // The order matters. Destroying the controller can start a last save, and that coroutine still
    // uses this fixture and the service, so it has to finish before the service and the client go
    // away.
    controller_.reset();
    waitIdle();
    test::drainMainContext();
    service_.reset();
    SimulationAnswerQueue::instance().resetMemoryForTesting();
    SimulationClock::setSkewMs(0);
    SupabaseClient::resetInstance();
    test::closeLocalStores();
  }

  // Talks to the backend without going through the controller, which lets a test switch on an
  // outage or act on the room behind the controller's back.
  json rpc(const std::string& name, json params) {
    return runTask(SupabaseClient::instance().rpc(name, std::move(params)));
  }

  // A solo OBMEP exam, started at once.
  std::string createRoom(int questions, int durationSeconds) {
    // One member at most makes this a solo exam, which is also how the controller is told so when
    // the room is opened.
    json config = {{"simulation_type", "olympiad"},
                   {"title", "Treino de teste"},
                   {"question_count", questions},
                   {"duration_seconds", durationSeconds},
                   {"max_members", 1},
                   {"mode", "classic"},
                   {"order", "random"},
                   {"olympiad_id", kObmepId},
                   {"level", 0},
                   {"stage", 0}};
    json reply = rpc("create_room", json{{"p_config", config}});
    // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns the room id.
    EXPECT_EQ(reply.value("success", false), true) << reply.dump();
    const std::string room = reply.value("room_id", "");
    EXPECT_EQ(rpc("dev_sim_start_now", json{{"p_room_id", room}}).value("success", false), true);
    return room;
  }

  // Sits between the controller and the real service to record when each batch left, what it held
  // and how it ended. The highest number in flight is tracked here to prove that two saves never
  // overlap.
  Task<SimulationResult<SaveAnswersData>> countedSave(ExamChangeBatch batch, std::string roomId) {
    ++inFlight_;
    maxInFlight_ = std::max(maxInFlight_, inFlight_);
    // The time is taken before any hold, so it is the moment the controller sent. The batch is
    // copied here because it is moved into the service call below.
    sends_.push_back({clock_.nowMs(), batch});
    // A held send waits on the fake clock before it reaches the server, so it is surely still
    // out while the test acts (a quick loopback reply could otherwise come back at once).
    if (const auto hold = std::exchange(holdNextSend_, 0ms); hold > 0ms) co_await delay(hold);
    auto result = co_await service_->saveSimulationAnswers(std::move(batch), std::move(roomId));
    --inFlight_;
    // Successes are recorded too, as an empty value, so the last entry always describes the latest
    // reply.
    saveErrors_.push_back(result.error);
    co_return result;
  }
  // Does the same for the hand-in and keeps the timed-out flag next to its batch. It shares the
  // in-flight counter with the saves, so waiting for idle covers both.
  Task<SimulationResult<SubmitResultData>> countedFinish(ExamChangeBatch batch, std::string roomId,
                                                         bool timedOut) {
    ++inFlight_;
    finishes_.push_back({batch, timedOut});
    auto result =
        co_await service_->finishSimulation(std::move(batch), std::move(roomId), timedOut);
    --inFlight_;
    co_return result;
  }
  // The lambdas are not coroutines themselves. They call member coroutines that take their
  // arguments by value, so a suspended call depends on the fixture and its own copies, not on a
  // lambda's captures.
  SimulationExamCalls calls() {
    SimulationExamCalls c;
    c.save = [this](ExamChangeBatch b, std::string id) {
      return countedSave(std::move(b), std::move(id));
    };
    c.finish = [this](ExamChangeBatch b, std::string id, bool timedOut) {
      return countedFinish(std::move(b), std::move(id), timedOut);
    };
    return c;
  }

  // Opens the exam as the screen does: questions from the backend, the book from the queue.
  void open(const std::string& roomId) {
    roomId_ = roomId;
    auto data = runTask(service_->getRoomQuestions(roomId));
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(data.ok()) << *data.error;
    data_ = *data.data;
    // The queue gives back the saved book of a room opened before, and a null one means that the
    // exam starts with an empty book.
    auto book = SimulationAnswerQueue::instance().load(roomId);
    if (!book) book = std::make_shared<ExamAnswerBook>();
    // The assignment destroys an earlier controller only after the new one has been built, so a
    // test that opens a second room resets the first controller beforehand.
    controller_ = std::make_unique<SimulationExamController>(
        book, data_.durationSeconds, data_.maxMembers < 2, data_.questions, data_.code, roomId,
        data_.title.value_or("Simulado"), data_.showProgress, data_.startedAtMs, calls());
    controller_->mergeServer(data_.myAnswers);
  }

  // Runs the main loop until no save or hand-in is out, then drains what the replies left queued.
  // It does not move the fake clock, so a held send would never finish in here.
  void waitIdle() {
    ASSERT_TRUE(runUntil([&] { return inFlight_ == 0; }));
    test::drainMainContext();
  }
  // Moves the fake clock and lets every send it started come back.
  void advance(std::chrono::milliseconds by) {
    clock_.advance(by);
    waitIdle();
  }
  // Moves both clocks, the server's first: a reply read long after its request would otherwise
  // look like a slow request and move the corrected clock.
  void advanceBoth(std::chrono::milliseconds by) {
    server_.post("/_dev/clock", "{\"advance_ms\": " + std::to_string(by.count()) + "}");
    advance(by);
  }
  const SimulationQuestion& q(std::size_t i) const { return *data_.questions.at(i); }
  void pickFirst(std::size_t i) { controller_->pick(q(i).id, q(i).alternatives.at(0).id); }
  // Reads back what the server stored, keyed by question order. Questions without a choice are
  // skipped, so one that was merely flagged does not count. A failed read gives an empty object.
  json serverAnswers() {
    auto data = runTask(service_->getRoomQuestions(roomId_));
    json out = json::object();
    if (!data.ok()) return out;
    for (const auto& [order, s] : data.data->myAnswers)
      if (s.choice) out[std::to_string(order)] = *s.choice;
    return out;
  }

  struct Send {
    int64_t atMs;
    ExamChangeBatch batch;
  };

  test::DevBackendProcess server_;
  // Starts at the real time, turned from microseconds into milliseconds, so that it agrees with
  // the backend's clock at the beginning.
  test::FakeClock clock_{g_get_real_time() / 1000};
  test::TempDir dir_{"pexaro-sim-exam"};
  std::unique_ptr<SimulationService> service_;
  std::unique_ptr<SimulationExamController> controller_;
  std::string roomId_;
  RoomQuestionsData data_;
  // Works for one send: the next save takes the value and sets it back to zero.
  std::chrono::milliseconds holdNextSend_{0};
  int inFlight_ = 0;
  int maxInFlight_ = 0;
  std::vector<Send> sends_;
  std::vector<std::optional<std::string>> saveErrors_;
  std::vector<std::pair<ExamChangeBatch, bool>> finishes_;
};

TEST_F(SimExamControllerTest, AutosaveDebouncesBurstsAndNeverSendsTwiceAtOnce) {
  open(createRoom(6, 900));
  ASSERT_EQ(data_.questions.size(), 6u);
  EXPECT_EQ(controller_->phase(), SimulationExamPhase::inProgress);
  // Allows for a second passing between the start of the room and its opening.
  EXPECT_GE(controller_->remainingSeconds(), 899);

  // Three picks a second apart: one batch 1.5 s after the last.
  const int64_t start = clock_.nowMs();
  pickFirst(0);
  advance(1s);
  pickFirst(1);
  advance(1s);
  pickFirst(2);
  // Each pick starts the wait of 1.5 s again. The last one came at 2 s, so at 3.499 s nothing may
  // have left, and one millisecond later the single batch goes out at 3500.
  advance(1499ms);
  EXPECT_TRUE(sends_.empty());
  advance(1ms);
  ASSERT_EQ(sends_.size(), 1u);
  EXPECT_EQ(sends_[0].atMs - start, 3500);
  EXPECT_EQ(sends_[0].batch.size(), 3u);
  EXPECT_EQ(controller_->sync().value(), ExamSyncState::saved);
  EXPECT_EQ(serverAnswers().size(), 3u);

  // A change every second: the batch leaves 4 s after the first change of the burst.
  const int64_t burst = clock_.nowMs();
  // Changes at 0, 1, 2, 3 and 4 s never leave a quiet gap of 1.5 s, so the limit of 4 s sends the
  // batch. The fifth change begins a new burst and is still waiting when the loop ends.
  for (int i = 0; i < 5; ++i) {
    controller_->toggleFlag(q(3).id);
    advance(1s);
  }
  ASSERT_EQ(sends_.size(), 2u);
  EXPECT_EQ(sends_[1].atMs - burst, 4000);

  // A change made while a send is in flight goes out right after it, never beside it.
  holdNextSend_ = 1000ms;
  pickFirst(4);
  clock_.advance(1500ms);  // the send leaves and is held: no reply yet
  EXPECT_EQ(inFlight_, 1);
  EXPECT_EQ(controller_->sync().value(), ExamSyncState::saving);
  // This change comes while the held send is still out, so it must wait for that reply even if its
  // own delay runs out.
  pickFirst(5);
  clock_.advance(1500ms);
  waitIdle();
  EXPECT_EQ(maxInFlight_, 1);
  // The exact number of sends is left open; what counts is that the last batch ends with the late
  // change.
  ASSERT_GE(sends_.size(), 4u);
  EXPECT_EQ(sends_.back().batch.back().order, q(5).order);
  EXPECT_EQ(controller_->sync().value(), ExamSyncState::saved);
  // Questions 0, 1, 2, 4 and 5 were answered. Question 3 was only flagged, so it is missing here.
  EXPECT_EQ(serverAnswers().size(), 5u);
  EXPECT_TRUE(std::all_of(saveErrors_.begin(), saveErrors_.end(),
                          [](const auto& e) { return !e.has_value(); }));
}

TEST_F(SimExamControllerTest, OfflineRetriesBackOffAndRecover) {
  open(createRoom(3, 900));
  // While this is on, exam saves end in "network_error", yet the call that switches it off still
  // gets through.
  rpc("dev_sim_stall", json{{"p_on", true}});
  pickFirst(0);
  advance(1500ms);
  ASSERT_EQ(sends_.size(), 1u);
  EXPECT_EQ(saveErrors_.back(), "network_error");
  EXPECT_EQ(controller_->sync().value(), ExamSyncState::offline);

  // The wait doubles from 5 s and stops at 30 s. Each round checks one millisecond before the
  // retry is due and then the moment itself, so a retry that is early or late fails.
  for (int delay : {5, 10, 20, 30, 30}) {
    const std::size_t before = sends_.size();
    advance(std::chrono::seconds(delay) - 1ms);
    EXPECT_EQ(sends_.size(), before) << delay;
    advance(1ms);
    EXPECT_EQ(sends_.size(), before + 1) << delay;
    EXPECT_EQ(controller_->sync().value(), ExamSyncState::offline);
  }
  // Every retry carries the change again; nothing was lost.
  EXPECT_EQ(sends_.back().batch.at(0).order, q(0).order);

  rpc("dev_sim_stall", json{{"p_on", false}});
  // The last failed retry left a wait of 30 s, so this step reaches the next attempt, the first
  // one after the outage.
  advance(30s);
  EXPECT_EQ(saveErrors_.back(), std::nullopt);
  EXPECT_EQ(controller_->sync().value(), ExamSyncState::saved);
  EXPECT_EQ(serverAnswers().size(), 1u);

  // A success starts the back-off again from 5 s.
  rpc("dev_sim_stall", json{{"p_on", true}});
  pickFirst(1);
  advance(1500ms);
  const std::size_t before = sends_.size();
  advance(5s);
  EXPECT_EQ(sends_.size(), before + 1);
  // The last retry failed, so this answer is still pending. Ending the outage lets the
  // controller's final save in the teardown get through.
  rpc("dev_sim_stall", json{{"p_on", false}});
}

TEST_F(SimExamControllerTest, RestartRestoresTheBookAndSendsPendingChangesAtOnce) {
  const std::string room = createRoom(4, 900);
  open(room);
  rpc("dev_sim_stall", json{{"p_on", true}});
  pickFirst(0);
  controller_->toggleFlag(q(1).id);
  // 300 ms is enough for the local write but well short of the 1.5 s autosave, so the only send
  // comes from the disposal below.
  advance(300ms);       // the local copy is written
  controller_.reset();  // the disposal's last send fails under the outage
  waitIdle();
  EXPECT_EQ(saveErrors_.back(), "network_error");
  rpc("dev_sim_stall", json{{"p_on", false}});

  // The app starts again: nothing in memory, the book comes from the preferences file.
  SimulationAnswerQueue::instance().resetMemoryForTesting();
  // Forgets the sends from before the restart, so the count below covers the reopened exam alone.
  sends_.clear();
  open(room);
  // The server never received this answer, so it can only have come from the local file.
  EXPECT_EQ(controller_->draft(q(0).id), q(0).alternatives.at(0).id);
  EXPECT_TRUE(controller_->isFlagged(q(1).id));
  ASSERT_EQ(sends_.size(), 1u);  // at once, without waiting for a change
  waitIdle();
  EXPECT_EQ(saveErrors_.back(), std::nullopt);
  EXPECT_EQ(controller_->sync().value(), ExamSyncState::saved);
  EXPECT_EQ(serverAnswers()[std::to_string(q(0).order)], q(0).alternatives.at(0).id);
}

TEST_F(SimExamControllerTest, TimeUpKeepsAnswersOpenAndHandsInAsTimedOut) {
  open(createRoom(3, 180));
  pickFirst(0);
  advanceBoth(1500ms);  // the answer is saved
  ASSERT_EQ(sends_.size(), 1u);
  // Stops one second before the end to show that the exam is still running there, already in its
  // critical stretch.
  advanceBoth(std::chrono::seconds(controller_->remainingSeconds() - 1));
  EXPECT_EQ(controller_->remainingSeconds(), 1);
  EXPECT_EQ(controller_->phase(), SimulationExamPhase::inProgress);
  EXPECT_TRUE(controller_->isCritical());
  advanceBoth(1s);
  EXPECT_EQ(controller_->phase(), SimulationExamPhase::timeUp);
  EXPECT_TRUE(controller_->timedOut());
  EXPECT_EQ(controller_->timerLabel(), "00:00");
  pickFirst(1);  // still accepted until the hand-in
  EXPECT_TRUE(controller_->hasDraft(q(1).id));

  auto result = runTask(controller_->submit());
  ASSERT_TRUE(result);
  ASSERT_EQ(finishes_.size(), 1u);
  // The flag reaches the server with the hand-in, and the results read below must show it too.
  EXPECT_TRUE(finishes_[0].second);
  EXPECT_EQ(controller_->phase(), SimulationExamPhase::completed);
  auto results = runTask(service_->getSimulationResults(roomId_));
  ASSERT_TRUE(results.ok()) << *results.error;
  EXPECT_TRUE(results.data->timedOut);
  // Both answers count, including the one picked after the time ran out.
  EXPECT_EQ(results.data->answers.size(), 2u);
}

TEST_F(SimExamControllerTest, HandInScoresTheExamAndDropsTheLocalCopies) {
  open(createRoom(4, 900));
  // Puts a list page in the cache, and a statistics entry in the preferences below, so that the
  // test can show the hand-in removing them.
  auto page = std::make_shared<const SimulationListResult>();
  SimulationListCache::instance().put("ongoing", page);
  PreferencesStore::instance().setString("sim_stats_individual_30", "{}");
  pickFirst(0);
  pickFirst(1);
  controller_->toggleEliminated(q(2).id, q(2).alternatives.at(1).id);
  advance(40s);
  auto second = runTask(controller_->submit());  // starts the hand-in
  ASSERT_TRUE(second);
  // The student is the only member, so the room is complete as soon as this hand-in arrives.
  EXPECT_TRUE(second->allDone);
  EXPECT_TRUE(second->resultsReady());
  EXPECT_EQ(controller_->phase(), SimulationExamPhase::completed);
  EXPECT_FALSE(runTask(controller_->submit()));  // a second hand-in does nothing
  EXPECT_EQ(finishes_.size(), 1u);
  // Every second spent went with the hand-in.
  int64_t secs = 0;
  for (const auto& e : finishes_[0].first) secs += e.secs;
  // 40 s passed on the fake clock; the limit of 39 leaves one second of slack.
  EXPECT_GE(secs, 39);
  EXPECT_FALSE(PreferencesStore::instance().containsKey("sim_book_" + roomId_));
  EXPECT_EQ(SimulationListCache::instance().get("ongoing"), nullptr);
  EXPECT_FALSE(PreferencesStore::instance().containsKey("sim_stats_individual_30"));

  auto key = runTask(service_->getSimulationAnswerKey(roomId_));
  ASSERT_TRUE(key.ok()) << *key.error;
  ASSERT_EQ(key.data->questions.size(), 4u);
  EXPECT_EQ(key.data->questions[0].selectedAnswer, q(0).alternatives.at(0).id);
  // The crossed-out alternative must reach the server although no answer was picked for that
  // question.
  EXPECT_EQ(key.data->questions[2].eliminated, std::set<std::string>{q(2).alternatives.at(1).id});
  EXPECT_FALSE(key.data->questions[3].selectedAnswer.has_value());
}

TEST_F(SimExamControllerTest, ClosingCodesEndTheExamAsClosedByTheServer) {
  struct Case {
    const char* code;
    std::function<void()> close;
  };
  // The functions read the room id when they run, so they act on the room opened for their own
  // round. The last one moves only the server's clock by 960 s, one minute past the 900 s exam,
  // while the controller still believes there is time left.
  const std::vector<Case> cases = {
      {"simulation_already_submitted",
       [this] {
         rpc("finish_simulation",
             json{{"p_room_id", roomId_}, {"p_changes", json::array()}, {"p_timed_out", false}});
       }},
      {"room_closed",
       [this] {
         rpc("dev_sim_close_room", json{{"p_room_id", roomId_}});
       }},
      {"deadline_passed", [this] { server_.post("/_dev/clock", R"({"advance_ms": 960000})"); }},
  };
  for (const auto& c : cases) {
    open(createRoom(3, 900));
    pickFirst(0);
    // Long enough to write the local copy but not to send it. The room is then closed, and the
    // further 1200 ms complete the 1.5 s, so the autosave is what discovers the closing.
    advance(300ms);
    ASSERT_TRUE(PreferencesStore::instance().containsKey("sim_book_" + roomId_)) << c.code;
    c.close();
    advance(1200ms);
    EXPECT_EQ(saveErrors_.back(), c.code);
    EXPECT_EQ(controller_->phase(), SimulationExamPhase::waitingRoom) << c.code;
    EXPECT_TRUE(controller_->closedByServer()) << c.code;
    // The server takes no more answers for this room, so keeping the local copy would only bring
    // back changes that cannot be sent.
    EXPECT_FALSE(PreferencesStore::instance().containsKey("sim_book_" + roomId_)) << c.code;
    pickFirst(1);  // answers are closed
    EXPECT_FALSE(controller_->hasDraft(q(1).id)) << c.code;
    // The old controller must be gone, and its calls finished, before the next round replaces the
    // room data it works with.
    controller_.reset();
    waitIdle();
  }
}

TEST_F(SimExamControllerTest, HandInOfAClosedRoomAndFailedHandIns) {
  open(createRoom(3, 900));
  rpc("dev_sim_stall", json{{"p_on", true}});
  pickFirst(0);
  // A failed hand-in gives no result and moves to the error phase, but the book stays on disk, so
  // the answers survive for another attempt.
  EXPECT_FALSE(runTask(controller_->submit()));
  EXPECT_EQ(controller_->phase(), SimulationExamPhase::error);
  EXPECT_EQ(controller_->errorCode(), "network_error");
  EXPECT_EQ(controller_->sync().value(), ExamSyncState::offline);
  EXPECT_TRUE(PreferencesStore::instance().containsKey("sim_book_" + roomId_));
  rpc("dev_sim_stall", json{{"p_on", false}});

  rpc("dev_sim_close_room", json{{"p_room_id", roomId_}});
  auto result = runTask(controller_->submit());  // another attempt is allowed
  // The room closed before this attempt, and the student still gets a result instead of an error:
  // the exam goes to the waiting room, marked as closed by the server.
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->allDone);
  EXPECT_EQ(result->roomStatus, "finished");
  EXPECT_EQ(controller_->phase(), SimulationExamPhase::waitingRoom);
  EXPECT_TRUE(controller_->closedByServer());
}

TEST_F(SimExamControllerTest, RepeatedHandInWhoseFirstReplyWasLostCountsAsHandedIn) {
  open(createRoom(3, 900));
  pickFirst(0);
  // The first hand-in reached the server; its reply never came back.
  rpc("finish_simulation",
      json{{"p_room_id", roomId_}, {"p_changes", json::array()}, {"p_timed_out", false}});
  // The server already holds a hand-in for this room, and the controller takes that refusal as
  // success: no error code is left, the state is saved and the local copy is removed.
  auto result = runTask(controller_->submit());
  ASSERT_TRUE(result);
  EXPECT_EQ(controller_->phase(), SimulationExamPhase::waitingRoom);
  EXPECT_FALSE(controller_->errorCode());
  EXPECT_EQ(controller_->sync().value(), ExamSyncState::saved);
  EXPECT_FALSE(PreferencesStore::instance().containsKey("sim_book_" + roomId_));
}

}  // namespace
}  // namespace pexaro
