// The waiting-for-results controller on a fake clock: its four ways of learning that the room
// released its results lead to one navigation, its guards and its room clock.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/async/completer.h"
#include "features/screens/simulations/controllers/simulation_waiting_results_controller.h"
#include "features/screens/simulations/services/simulation_clock.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using test::FakeClock;

constexpr const char* kWaitRoom = "5b0c1a4e-8f2d-4c7a-9e61-2f4b8d3c7a10";

RoomProgress waitProgress(int64_t finished, int64_t total, bool waiting,
                          std::vector<std::string> pendingNames = {}) {
  RoomProgress p;
  p.roomStatus = "started";
  p.membersFinished = finished;
  p.membersTotal = total;
  p.waitingResults = waiting;
  p.iSubmitted = true;
  for (const auto& n : pendingNames) {
    PendingMember m;
    m.userId = "u-" + n;
    m.name = n;
    p.pendingMembers.push_back(m);
  }
  return p;
}

SimulationRoom waitRoom(const std::string& status, std::optional<int64_t> startedAtMs = {},
                        int64_t durationSecs = 1800) {
  Json row{{"id", kWaitRoom},
           {"host_id", "host-1"},
           {"code", "ABC234"},
           {"title", "Revisão OBMEP"},
           {"status", status},
           {"max_members", 4},
           {"simulation_config", {{"duration_seconds", durationSecs}, {"question_count", 10}}}};
  auto room = SimulationRoom::fromJson(row);
  room.startedAtMs = startedAtMs;
  return room;
}

// The backend as the controller sees it: queued replies (the last one repeats), counters, and
// replies that can be held back until the test lets them go.
struct WaitScript {
  std::deque<std::optional<RoomProgress>> progress;
  std::optional<RoomProgress> lastProgress;
  std::deque<std::optional<SimulationRoom>> rooms;
  std::optional<SimulationRoom> lastRoom;
  int progressReads = 0, roomReads = 0, subscribes = 0;
  bool holdProgress = false;
  std::vector<std::shared_ptr<Completer<std::optional<RoomProgress>>>> held;
  SimulationService::RoomListener onRoom;
  SimulationService::StatusListener onStatus;

  WaitingResultsCalls calls() {
    WaitingResultsCalls c;
    c.getRoomProgress = [this](std::string) -> Task<std::optional<RoomProgress>> {
      ++progressReads;
      if (!progress.empty()) {
        lastProgress = progress.front();
        progress.pop_front();
      }
      if (holdProgress) {
        auto gate = std::make_shared<Completer<std::optional<RoomProgress>>>();
        held.push_back(gate);
        co_return co_await gate->future();
      }
      auto p = lastProgress;
      co_return p;
    };
    c.getRoom = [this](std::string) -> Task<std::optional<SimulationRoom>> {
      ++roomReads;
      if (!rooms.empty()) {
        lastRoom = rooms.front();
        rooms.pop_front();
      }
      auto r = lastRoom;
      co_return r;
    };
    c.subscribe = [this](std::string, SimulationService::RoomListener room,
                         SimulationService::StatusListener status) {
      ++subscribes;
      onRoom = std::move(room);
      onStatus = std::move(status);
      return std::shared_ptr<RealtimeChannel>();
    };
    c.unsubscribe = [](std::shared_ptr<RealtimeChannel>) -> Task<void> { co_return; };
    return c;
  }
};

class WaitingResultsTest : public ::testing::Test {
 protected:
  void SetUp() override { SimulationClock::setSkewMs(0); }
  void TearDown() override { SimulationClock::setSkewMs(0); }

  std::unique_ptr<SimulationWaitingResultsController> make() {
    auto c = std::make_unique<SimulationWaitingResultsController>(
        kWaitRoom, [this](const std::string& l) { locations_.push_back(l); }, script_.calls());
    c->start();
    settle();
    return c;
  }
  void settle() {
    test::drainMainContext();
    clock_.advance(std::chrono::milliseconds(0));
    test::drainMainContext();
  }
  void advance(int64_t ms) {
    clock_.advance(std::chrono::milliseconds(ms));
    test::drainMainContext();
  }
  std::string results() const { return std::string("/simulations/results/") + kWaitRoom; }

  FakeClock clock_;
  WaitScript script_;
  std::vector<std::string> locations_;
};

TEST(WaitingResultsLabel, RoomTimerLabel) {
  struct Case {
    int64_t seconds;
    const char* label;
  } cases[] = {{3725, "01:02:05"}, {65, "01:05"},      {3545, "59:05"},
               {0, "00:00"},       {3600, "01:00:00"}, {-4, "00:00"}};
  for (const auto& c : cases)
    EXPECT_EQ(SimulationWaitingResultsController::roomTimerLabel(c.seconds), c.label) << c.seconds;
}

TEST_F(WaitingResultsTest, BeforeAndAfterTheFirstReply) {
  script_.holdProgress = true;
  script_.progress = {waitProgress(1, 3, true, {"Bia", "Caio"})};
  script_.rooms = {waitRoom("started")};
  auto c = make();
  // Until progress answers: not alone, 0 of 1.
  EXPECT_FALSE(c->alone());
  EXPECT_EQ(c->membersFinished(), 0);
  EXPECT_EQ(c->membersTotal(), 1);
  EXPECT_EQ(script_.subscribes, 1);
  EXPECT_TRUE(c->polling());
  script_.held.front()->complete(script_.lastProgress);
  settle();
  EXPECT_EQ(c->membersFinished(), 1);
  EXPECT_EQ(c->membersTotal(), 3);
  ASSERT_EQ(c->pendingMembers().size(), 2u);
  EXPECT_EQ(c->pendingMembers()[1].name, "Caio");
  EXPECT_DOUBLE_EQ(c->progressFraction(), 1.0 / 3.0);
  EXPECT_TRUE(locations_.empty());
}

TEST_F(WaitingResultsTest, TotalsOfOneOrZeroAreAloneAndZeroIsNeverAllFinished) {
  script_.progress = {waitProgress(0, 0, true)};
  script_.rooms = {waitRoom("started")};
  auto c = make();
  EXPECT_TRUE(c->alone());
  EXPECT_FALSE(c->allDoneTimerStarted());
  EXPECT_DOUBLE_EQ(c->progressFraction(), 0);

  script_.progress = {waitProgress(1, 1, true)};
  advance(30'000);
  EXPECT_TRUE(c->alone());
  // One of one is everyone: the room is read and the hand-off armed.
  EXPECT_TRUE(c->allDoneTimerStarted());
}

// The poll: every 30 s; a reply that no longer withholds the results leaves at once, and the
// other paths firing afterwards do not navigate again.
TEST_F(WaitingResultsTest, PollReleasesOnceAndTheOtherPathsStayQuiet) {
  script_.progress = {waitProgress(1, 2, true, {"Bia"})};
  script_.rooms = {waitRoom("started")};
  auto c = make();
  EXPECT_EQ(script_.progressReads, 1);
  advance(29'999);
  EXPECT_EQ(script_.progressReads, 1);
  advance(1);
  EXPECT_EQ(script_.progressReads, 2);
  EXPECT_TRUE(locations_.empty());

  script_.progress = {waitProgress(2, 2, false)};
  advance(30'000);
  EXPECT_EQ(locations_, std::vector<std::string>{results()});
  EXPECT_TRUE(c->navigated());
  EXPECT_FALSE(c->polling());

  script_.onRoom(waitRoom("finished"));
  auto check = test::launch(c->runImmediateCheck());
  settle();
  EXPECT_TRUE(check.done());
  advance(120'000);
  EXPECT_EQ(locations_.size(), 1u);
  EXPECT_EQ(script_.progressReads, 3);
}

TEST_F(WaitingResultsTest, RealtimeLeavesOnAClosedStatusOnly) {
  script_.progress = {waitProgress(1, 3, true)};
  script_.rooms = {waitRoom("started")};
  auto c = make();
  script_.onRoom(waitRoom("started"));
  EXPECT_TRUE(locations_.empty());
  script_.onRoom(waitRoom("expired"));
  EXPECT_EQ(locations_, std::vector<std::string>{results()});
  script_.onRoom(waitRoom("finished"));
  script_.progress = {waitProgress(3, 3, false)};
  advance(60'000);
  EXPECT_EQ(locations_.size(), 1u);
}

// A failed progress read falls back to reading the room itself.
TEST_F(WaitingResultsTest, DirectReadAfterAFailedProgressRead) {
  script_.progress = {std::nullopt};
  script_.rooms = {waitRoom("started"), waitRoom("started"), waitRoom("abandoned")};
  auto c = make();
  // One read for the clock, one after the failed progress read.
  EXPECT_EQ(script_.roomReads, 2);
  EXPECT_TRUE(locations_.empty());
  advance(30'000);
  EXPECT_EQ(locations_, std::vector<std::string>{results()});
}

// Everyone finished but the results are still withheld: the room is read at once, and whatever
// it and the poll say meanwhile, the screen leaves 45 s after that first reply.
TEST_F(WaitingResultsTest, AllDoneHandOffAfter45SecondsExactlyOnce) {
  script_.progress = {waitProgress(3, 3, true)};
  script_.rooms = {waitRoom("started")};
  auto c = make();
  EXPECT_EQ(script_.roomReads, 2);
  EXPECT_TRUE(c->allDoneTimerStarted());
  // The poll at 30 s sees the same and must not restart the hand-off.
  advance(44'999);
  EXPECT_TRUE(locations_.empty());
  EXPECT_GE(script_.progressReads, 2);
  advance(1);
  EXPECT_EQ(locations_, std::vector<std::string>{results()});
  advance(100'000);
  EXPECT_EQ(locations_.size(), 1u);
}

// A read that never answers blocks unforced reads for 15 s; "Verificar agora" is never blocked,
// and two quick presses run one check.
TEST_F(WaitingResultsTest, InFlightGuardAndTheManualCheck) {
  script_.holdProgress = true;
  script_.progress = {waitProgress(1, 2, true)};
  script_.rooms = {waitRoom("started")};
  auto c = make();
  EXPECT_EQ(script_.progressReads, 1);
  advance(14'000);
  c->onResumed();  // unforced, 14 s after the hung read
  settle();
  EXPECT_EQ(script_.progressReads, 1);
  advance(2'000);
  c->onResumed();  // the hung read no longer counts
  settle();
  EXPECT_EQ(script_.progressReads, 2);

  auto first = test::launch(c->runImmediateCheck());
  auto second = test::launch(c->runImmediateCheck());
  settle();
  EXPECT_TRUE(c->manualCheck());
  EXPECT_TRUE(second.done());
  EXPECT_EQ(script_.progressReads, 3);
  script_.held[2]->complete(waitProgress(1, 2, true));
  settle();
  EXPECT_TRUE(first.done());
  EXPECT_FALSE(c->manualCheck());
  EXPECT_TRUE(locations_.empty());
}

TEST_F(WaitingResultsTest, ManualCheckReadsTheRoomAndLeavesWhenItIsFinished) {
  script_.progress = {waitProgress(1, 2, true)};
  script_.rooms = {waitRoom("started"), waitRoom("finished")};
  auto c = make();
  auto check = test::launch(c->runImmediateCheck());
  settle();
  EXPECT_TRUE(check.done());
  EXPECT_EQ(locations_, std::vector<std::string>{results()});
}

TEST_F(WaitingResultsTest, TwoFailedStatusReportsReopenTheChannelASecondLater) {
  script_.progress = {waitProgress(1, 2, true)};
  script_.rooms = {waitRoom("started")};
  auto c = make();
  script_.onStatus(false);
  script_.onStatus(true);  // a success resets the count
  script_.onStatus(false);
  advance(5'000);
  EXPECT_EQ(script_.subscribes, 1);
  script_.onStatus(false);
  EXPECT_FALSE(c->channelOpen());
  advance(999);
  EXPECT_EQ(script_.subscribes, 1);
  advance(1);
  EXPECT_EQ(script_.subscribes, 2);
  EXPECT_TRUE(c->channelOpen());

  // The foreground reads progress and reopens the channel too.
  const int reads = script_.progressReads;
  c->onResumed();
  advance(1'000);
  EXPECT_EQ(script_.subscribes, 3);
  EXPECT_EQ(script_.progressReads, reads + 1);
}

// The room clock runs on the server-corrected clock: a device clock that is an hour fast
// neither ends the room's time nor raises the banner.
TEST_F(WaitingResultsTest, RoomClockUsesTheServerCorrectedClock) {
  const int64_t serverNow = clock_.nowMs();
  clock_.setNowMs(serverNow + 3'600'000);
  SimulationClock::setSkewMs(-3'600'000);
  script_.progress = {waitProgress(1, 2, true)};
  // Started 10 minutes ago (server time), 30 minutes long.
  script_.rooms = {waitRoom("started", serverNow - 600'000, 1800)};
  auto c = make();
  EXPECT_TRUE(c->clockRunning());
  EXPECT_EQ(c->remainingSeconds(), 1200);
  EXPECT_EQ(c->roomTimerLabel(), "20:00");
  EXPECT_FALSE(c->timeUp());
  ASSERT_TRUE(c->deadlineMs());
  EXPECT_EQ(*c->deadlineMs(), serverNow + 1'200'000);
  advance(65'000);
  EXPECT_EQ(c->remainingSeconds(), 1135);
}

// At the deadline the clock asks for progress once; a reply that still withholds the results
// raises the banner and arms the hand-off.
TEST_F(WaitingResultsTest, DeadlineAsksOnceRaisesTheBannerAndHandsOff) {
  const int64_t now = clock_.nowMs();
  script_.progress = {waitProgress(1, 2, true)};
  script_.rooms = {waitRoom("started", now - 1'795'000, 1800)};
  auto c = make();
  EXPECT_EQ(c->remainingSeconds(), 5);
  const int reads = script_.progressReads;
  advance(5'000);
  EXPECT_EQ(c->remainingSeconds(), 0);
  EXPECT_EQ(script_.progressReads, reads + 1);
  EXPECT_TRUE(c->timeUp());
  EXPECT_TRUE(c->allDoneTimerStarted());
  advance(10'000);
  EXPECT_EQ(script_.progressReads, reads + 1);  // once per screen
  advance(35'000);
  EXPECT_EQ(locations_, std::vector<std::string>{results()});
}

TEST_F(WaitingResultsTest, NoRoomReadMeansNoClock) {
  script_.progress = {waitProgress(1, 2, true)};
  script_.rooms = {std::nullopt};
  auto c = make();
  EXPECT_FALSE(c->clockRunning());
  EXPECT_FALSE(c->deadlineMs());
  EXPECT_EQ(c->remainingSeconds(), 0);
}

TEST_F(WaitingResultsTest, RepliesAfterDisposeChangeNothing) {
  script_.holdProgress = true;
  script_.progress = {waitProgress(2, 2, false)};
  script_.rooms = {waitRoom("started")};
  auto c = make();
  auto onRoom = script_.onRoom;
  c->dispose();
  script_.held.front()->complete(waitProgress(2, 2, false));
  settle();
  onRoom(waitRoom("finished"));
  advance(120'000);
  EXPECT_TRUE(locations_.empty());
  EXPECT_FALSE(c->polling());
  EXPECT_EQ(script_.progressReads, 1);
}

}  // namespace
}  // namespace pexaro
