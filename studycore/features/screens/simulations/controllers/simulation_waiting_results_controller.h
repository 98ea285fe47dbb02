#pragma once
// The state behind the waiting-for-results screen: how many members have handed in, who is still
// taking the exam and the room's remaining time, and the four ways of learning that the room has
// released its results (a 30 s progress poll, the room's realtime row, a direct read of the room
// and a 45 s hand-off once everyone finished or the time ran out). Whichever comes first leads
// to the result screen, exactly once.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/async/timer.h"
#include "core/notify/change_notifier.h"
#include "features/screens/simulations/models/simulation_room.h"
#include "features/screens/simulations/services/simulation_service.h"

namespace pexaro {

// What the controller asks of the backend; production() binds SimulationService::instance().
struct WaitingResultsCalls {
  std::function<Task<std::optional<RoomProgress>>(std::string)> getRoomProgress;
  std::function<Task<std::optional<SimulationRoom>>(std::string)> getRoom;
  std::function<std::shared_ptr<RealtimeChannel>(std::string, SimulationService::RoomListener,
                                                 SimulationService::StatusListener)>
      subscribe;
  std::function<Task<void>(std::shared_ptr<RealtimeChannel>)> unsubscribe;

  static WaitingResultsCalls production();
};

class SimulationWaitingResultsController : public ChangeNotifier {
 public:
  static constexpr std::chrono::milliseconds kPollPeriod{30000};
  // An unforced progress read waits while another began less than this long ago.
  static constexpr std::chrono::milliseconds kInFlightGuard{15000};
  static constexpr std::chrono::milliseconds kAllDoneDelay{45000};
  static constexpr std::chrono::milliseconds kClockTick{1000};
  static constexpr std::chrono::milliseconds kReconnectDelay{1000};
  // Consecutive failed status reports of the channel before it is opened again.
  static constexpr int kChannelFailuresBeforeReconnect = 2;

  // `navigate` replaces the current location; it is called at most once.
  SimulationWaitingResultsController(std::string roomId,
                                     std::function<void(const std::string&)> navigate,
                                     WaitingResultsCalls calls = WaitingResultsCalls::production());
  ~SimulationWaitingResultsController() override;

  // Opens the channel, starts the poll, reads progress and the room's clock.
  void start();
  // The app came back to the foreground.
  void onResumed();
  // "Verificar agora": a forced progress read, then a direct read of the room.
  Task<void> runImmediateCheck();
  // Stops timers and the channel; late replies change nothing afterwards.
  void dispose();

  const std::string& roomId() const { return roomId_; }
  std::string resultsLocation() const { return "/simulations/results/" + roomId_; }
  int64_t membersFinished() const { return membersFinished_; }
  int64_t membersTotal() const { return membersTotal_; }
  const std::vector<PendingMember>& pendingMembers() const { return pending_; }
  bool alone() const { return alone_; }
  int64_t remainingSeconds() const { return remainingSeconds_; }
  bool timeUp() const { return timeUp_; }
  bool manualCheck() const { return manualCheck_; }
  bool navigated() const { return navigated_; }
  // Finished over total, 0..1 (0 while the total is below 1).
  double progressFraction() const;
  std::string roomTimerLabel() const { return roomTimerLabel(remainingSeconds_); }
  // "59:05" below an hour, "01:02:05" from one.
  static std::string roomTimerLabel(int64_t seconds);

  // Test hooks.
  bool polling() const { return pollTimer_.isActive(); }
  bool clockRunning() const { return clockTimer_.isActive(); }
  bool allDoneTimerStarted() const { return allDoneStarted_; }
  bool channelOpen() const { return static_cast<bool>(channel_) || channelOpen_; }
  std::optional<int64_t> deadlineMs() const { return deadlineMs_; }

  // Entry points of the channel (public for the tests' fake channel).
  void onRoomUpdate(const SimulationRoom& room);
  void onChannelStatus(bool subscribed);
  Task<void> fetchProgress(bool force = false);
  Task<void> fallbackCheckRoom();

 private:
  bool inFlight();
  void startAllDoneTimer();
  void navigateToResults();
  void startPolling();
  Task<void> fetchRoomTimer();
  void tick();
  void startRealtimeWatch();
  void reconnectRealtime();
  void dropChannel();
  bool active() const { return !disposed_ && !navigated_; }

  std::string roomId_;
  std::function<void(const std::string&)> navigate_;
  WaitingResultsCalls calls_;

  std::shared_ptr<RealtimeChannel> channel_;
  bool channelOpen_ = false;  // a channel was opened (the fake's may be empty)
  Timer pollTimer_, clockTimer_, allDoneTimer_, reconnectTimer_;
  bool allDoneStarted_ = false;
  bool navigated_ = false, disposed_ = false, started_ = false;
  bool manualCheck_ = false;
  std::optional<int64_t> inFlightSinceMs_;  // steady clock
  int64_t membersFinished_ = 0, membersTotal_ = 1;
  std::vector<PendingMember> pending_;
  bool alone_ = false;
  int64_t remainingSeconds_ = 0;
  std::optional<int64_t> startedAtMs_;
  int64_t durationSecs_ = 0;
  std::optional<int64_t> deadlineMs_;  // on the server-corrected clock
  bool deadlineReached_ = false, timeUp_ = false;
  int channelFailures_ = 0;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
