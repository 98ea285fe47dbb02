/*
 * Waits for a room to release its results, then hands its location to navigate_ once. start()
 * opens the channel and the poll and reads the progress and the room's clock; whichever source
 * reports the end first goes through navigateToResults(), which sets navigated_. From then on, or
 * after dispose(), active() is false and late callbacks stop there. Each coroutine takes a
 * lifetime observer before its first wait and tests it before touching members again, because the
 * controller may be gone when the reply arrives.
 */
#include "features/screens/simulations/controllers/simulation_waiting_results_controller.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "core/log/log.h"
#include "core/time/clock.h"
#include "features/screens/simulations/services/simulation_clock.h"

namespace pexaro {

namespace {

// Any status not listed here keeps the screen waiting. The realtime row and the direct read share
// this test, so both agree on when the room is over.
bool waitResultsClosedStatus(const std::string& status) {
  return status == "finished" || status == "expired" || status == "abandoned";
}

}  // namespace

// s names the service object itself, so the lambdas do not depend on this function's frame once it
// has returned.
WaitingResultsCalls WaitingResultsCalls::production() {
  WaitingResultsCalls c;
  auto& s = SimulationService::instance();
  c.getRoomProgress = [&s](std::string id) { return s.getRoomProgress(std::move(id)); };
  c.getRoom = [&s](std::string id) { return s.getRoom(std::move(id)); };
  c.subscribe = [&s](std::string id, SimulationService::RoomListener room,
                     SimulationService::StatusListener status) {
    return s.subscribeRoom(std::move(id), std::move(room), std::move(status));
  };
  c.unsubscribe = [&s](std::shared_ptr<RealtimeChannel> ch) {
    return s.unsubscribe(std::move(ch));
  };
  return c;
}

SimulationWaitingResultsController::SimulationWaitingResultsController(
    std::string roomId, std::function<void(const std::string&)> navigate, WaitingResultsCalls calls)
    : roomId_(std::move(roomId)), navigate_(std::move(navigate)), calls_(std::move(calls)) {}

SimulationWaitingResultsController::~SimulationWaitingResultsController() {
  dispose();
}

// Negative input counts as zero. The hours part appears only when needed: 3599 gives "59:59" and
// 3600 gives "01:00:00".
std::string SimulationWaitingResultsController::roomTimerLabel(int64_t seconds) {
  const int64_t s = std::max<int64_t>(0, seconds);
  const int64_t hours = s / 3600, minutes = (s % 3600) / 60, secs = s % 60;
  if (hours == 0) return fmt::format("{:02}:{:02}", minutes, secs);
  return fmt::format("{:02}:{:02}:{:02}", hours, minutes, secs);
}

double SimulationWaitingResultsController::progressFraction() const {
  if (membersTotal_ < 1) return 0;
  // The clamp keeps the fraction in range when the two counts disagree: 5 finished of 4 gives 1,
  // not 1.25.
  return std::clamp(static_cast<double>(membersFinished_) / static_cast<double>(membersTotal_), 0.0,
                    1.0);
}

// Works once per controller: started_ is never cleared, so a second call cannot double the poll or
// the channel.
void SimulationWaitingResultsController::start() {
  if (started_ || disposed_) return;
  started_ = true;
  startRealtimeWatch();
  startPolling();
  spawn(fetchProgress());
  spawn(fetchRoomTimer());
}

// The read is unforced, so it is skipped while another is in flight. The channel is replaced even
// if it still looks open.
void SimulationWaitingResultsController::onResumed() {
  if (!active()) return;
  spawn(fetchProgress());
  reconnectRealtime();
}

void SimulationWaitingResultsController::dispose() {
  if (disposed_) return;
  // Set before anything is torn down, so active() is already false for whatever the teardown sets
  // off. It also makes the destructor's second call harmless.
  disposed_ = true;
  dropChannel();
  pollTimer_.cancel();
  clockTimer_.cancel();
  allDoneTimer_.cancel();
  reconnectTimer_.cancel();
  lifetime_.invalidate();
}

bool SimulationWaitingResultsController::inFlight() {
  if (!inFlightSinceMs_) return false;
  // The limit is inclusive: a read begun 15000 ms ago still blocks, one begun 15001 ms ago does
  // not. The steady clock keeps wall-clock changes out of this.
  if (Clock::instance().steadyMs() - *inFlightSinceMs_ <= kInFlightGuard.count()) return true;
  // A request that never came back blocks later reads for a while only.
  inFlightSinceMs_.reset();
  return false;
}

// An empty reply or an exception falls back to reading the room directly. A forced call ignores
// the in-flight guard but still restarts its time.
Task<void> SimulationWaitingResultsController::fetchProgress(bool force) {
  if (!active()) co_return;
  if (!force && inFlight()) co_return;
  const auto alive = lifetime_.observer();
  inFlightSinceMs_ = Clock::instance().steadyMs();
  bool checkRoom = false, handOff = false;
  try {
    auto progress = co_await calls_.getRoomProgress(roomId_);
    if (!alive) co_return;
    if (!active()) {
      inFlightSinceMs_.reset();
      co_return;
    }
    if (!progress) {
      checkRoom = true;
    } else {
      debugLog("⏳ WaitingResults.progress: {} de {}, sala {}", progress->membersFinished,
               progress->membersTotal, progress->roomStatus);
      // The lower bound stops a reply of 0 of 0 from counting as everyone finished.
      const bool allFinished =
          progress->membersTotal >= 1 && progress->membersFinished >= progress->membersTotal;
      const bool deadlinePassed = deadlineMs_ && SimulationClock::nowMs() >= *deadlineMs_;
      pending_ = progress->pendingMembers;
      membersFinished_ = progress->membersFinished;
      membersTotal_ = progress->membersTotal;
      alone_ = progress->membersTotal <= 1;
      // Time counts as up only while the backend still holds the results back; otherwise the
      // screen is about to leave anyway.
      timeUp_ = deadlinePassed && progress->waitingResults;
      notifyListeners();
      if (!progress->waitingResults) {
        navigateToResults();
        inFlightSinceMs_.reset();
        co_return;
      }
      // The room is read first; the hand-off timer starts afterwards and only if that read did not
      // already navigate, since startAllDoneTimer() checks active().
      if (allFinished || deadlinePassed) checkRoom = handOff = true;
    }
  } catch (const std::exception& e) {
    debugLog("⚠️ WaitingResults.fetchProgress: {}", e.what());
    checkRoom = true;
  }
  if (!alive) co_return;
  if (checkRoom) {
    co_await fallbackCheckRoom();
    if (!alive) co_return;
  }
  if (handOff) startAllDoneTimer();
  inFlightSinceMs_.reset();
}

// A failed or empty read changes nothing, and the next poll can try again.
Task<void> SimulationWaitingResultsController::fallbackCheckRoom() {
  if (!active()) co_return;
  const auto alive = lifetime_.observer();
  try {
    auto room = co_await calls_.getRoom(roomId_);
    if (!alive || !active() || !room) co_return;
    if (waitResultsClosedStatus(room->status)) navigateToResults();
  } catch (const std::exception& e) {
    debugLog("⚠️ WaitingResults.fallbackCheckRoom: {}", e.what());
  }
}

void SimulationWaitingResultsController::startAllDoneTimer() {
  if (allDoneStarted_ || !active()) return;
  allDoneStarted_ = true;
  // Started once and never again: the screen leaves at most 45 s after it first saw everyone
  // done, whatever the backend reports meanwhile.
  allDoneTimer_.start(kAllDoneDelay, [this] {
    if (active()) navigateToResults();
  });
}

void SimulationWaitingResultsController::navigateToResults() {
  if (!active()) return;
  // Set before the listeners and navigate_ run, so a call that comes back in here returns at the
  // check above.
  navigated_ = true;
  allDoneTimer_.cancel();
  pollTimer_.cancel();
  clockTimer_.cancel();
  reconnectTimer_.cancel();
  notifyListeners();
  if (navigate_) navigate_(resultsLocation());
}

void SimulationWaitingResultsController::startPolling() {
  pollTimer_.startPeriodic(kPollPeriod, [this] { spawn(fetchProgress()); });
}

// Without a start time or a positive duration there is no countdown and deadlineMs_ stays empty;
// then only the member counts can begin the hand-off.
Task<void> SimulationWaitingResultsController::fetchRoomTimer() {
  const auto alive = lifetime_.observer();
  std::optional<SimulationRoom> room;
  try {
    room = co_await calls_.getRoom(roomId_);
  } catch (const std::exception& e) {
    debugLog("⚠️ WaitingResults.fetchRoomTimer: {}", e.what());
  }
  if (!alive || !active() || !room) co_return;
  const int64_t duration = room->durationSecs();
  if (!room->startedAtMs || duration <= 0) co_return;
  startedAtMs_ = room->startedAtMs;
  durationSecs_ = duration;
  // Milliseconds plus seconds times 1000: a start at 1000000 with 3600 s gives 4600000.
  deadlineMs_ = *room->startedAtMs + duration * 1000;
  // Ticks at once so the remaining time is right before the first period ends. Listeners run
  // inside it, hence the second active() check.
  tick();
  if (active()) clockTimer_.startPeriodic(kClockTick, [this] { tick(); });
}

void SimulationWaitingResultsController::tick() {
  if (!startedAtMs_ || disposed_) return;
  // The room's own time, on the server-corrected clock: a wrong device clock must not end (or
  // stretch) the room's time here.
  const int64_t now = SimulationClock::nowMs();
  const int64_t elapsed = (now - *startedAtMs_) / 1000;
  // With 3600 s, 1500 ms after the start leaves 3599. The upper bound covers a start that still
  // lies ahead, where elapsed is negative.
  remainingSeconds_ = std::clamp<int64_t>(durationSecs_ - elapsed, 0, durationSecs_);
  const bool deadlinePassed = deadlineMs_ && now >= *deadlineMs_;
  // Only withdraws the flag, for a corrected clock that moved back before the deadline;
  // fetchProgress() is what raises it.
  if (!deadlinePassed) timeUp_ = false;
  notifyListeners();
  // The latch asks for progress once when the deadline passes, not on every later tick.
  if (deadlinePassed && !deadlineReached_) {
    deadlineReached_ = true;
    spawn(fetchProgress());
  }
}

void SimulationWaitingResultsController::startRealtimeWatch() {
  if (disposed_) return;
  // Releases the earlier channel first, so the controller holds one at most.
  dropChannel();
  channelFailures_ = 0;
  const auto alive = lifetime_.observer();
  channel_ = calls_.subscribe(
      roomId_,
      [this, alive](const SimulationRoom& room) {
        if (alive) onRoomUpdate(room);
      },
      [this, alive](bool subscribed) {
        if (alive) onChannelStatus(subscribed);
      });
  channelOpen_ = true;
}

void SimulationWaitingResultsController::onRoomUpdate(const SimulationRoom& room) {
  debugLog("⏳ WaitingResults.realtime: sala {}", room.status);
  if (waitResultsClosedStatus(room.status)) navigateToResults();
}

void SimulationWaitingResultsController::onChannelStatus(bool subscribed) {
  if (disposed_) return;
  if (subscribed) {
    channelFailures_ = 0;
    return;
  }
  // Only failures in a row count: false, true, false leaves the count at 1 and the channel stays.
  if (++channelFailures_ >= kChannelFailuresBeforeReconnect) reconnectRealtime();
}

void SimulationWaitingResultsController::reconnectRealtime() {
  if (!active()) return;
  dropChannel();
  reconnectTimer_.start(kReconnectDelay, [this] {
    if (active()) startRealtimeWatch();
  });
}

void SimulationWaitingResultsController::dropChannel() {
  // Ownership leaves the member before unsubscribing, so a repeated call finds nothing to release.
  auto channel = std::move(channel_);
  channel_.reset();
  channelOpen_ = false;
  if (channel && calls_.unsubscribe) spawn(calls_.unsubscribe(std::move(channel)));
}

Task<void> SimulationWaitingResultsController::runImmediateCheck() {
  // Further presses are ignored until the running check ends.
  if (!active() || manualCheck_) co_return;
  manualCheck_ = true;
  notifyListeners();
  const auto alive = lifetime_.observer();
  try {
    co_await fetchProgress(true);
    if (alive && !navigated_) co_await fallbackCheckRoom();
  } catch (const std::exception& e) {
    debugLog("⚠️ WaitingResults.runImmediateCheck: {}", e.what());
  }
  if (!alive) co_return;
  manualCheck_ = false;
  notifyListeners();
}

}  // namespace pexaro
