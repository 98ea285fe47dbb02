#pragma once
// The state behind the waiting room: the room and its members kept current from the first
// reads, the room channel and a fallback poll while the channel is down; the start countdown on
// the server-corrected clock; the question preload once the room starts; the olympiad's short
// name; and the host's and members' actions.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/async/timer.h"
#include "core/notify/change_notifier.h"
#include "core/notify/value_notifier.h"
#include "features/screens/simulations/models/simulation_room.h"
#include "features/screens/simulations/services/simulation_result.h"
#include "features/screens/simulations/services/simulation_service.h"

namespace pexaro {

enum class RoomLoadState { loading, ready, error };
enum class PreloadState { idle, loading, done, error };

// What the controller asks of the backend; production() binds SimulationService::instance().
struct SimulationRoomCalls {
  std::function<Task<std::optional<SimulationRoom>>(std::string)> getRoom;
  // None when the read failed (an empty list is a room without listed members).
  std::function<Task<std::optional<std::vector<RoomMember>>>(std::string)> getMembers;
  std::function<Task<std::map<std::string, Json>>(std::string)> fetchProfiles;
  std::function<Task<SimulationResult<RoomAck>>(std::string, std::string)> kickMember;
  std::function<Task<SimulationResult<StartRoomData>>(std::string)> startRoom;
  std::function<Task<SimulationResult<std::string>>(std::string)> regenerateCode;
  std::function<Task<SimulationResult<RoomAck>>(std::string)> closeRoom;
  std::function<Task<SimulationResult<RoomAck>>(std::string)> leaveRoom;
  std::function<std::shared_ptr<RealtimeChannel>(std::string, SimulationService::RoomListener,
                                                 SimulationService::StatusListener,
                                                 SimulationService::MemberListener)>
      subscribe;
  std::function<Task<void>(std::shared_ptr<RealtimeChannel>)> unsubscribe;
  // Fetches and caches the room's questions (and queues their figures); the error code or none.
  std::function<Task<std::optional<std::string>>(std::string, std::optional<int64_t>)> preload;
  // The short name of an olympiad id; none when unknown.
  std::function<Task<std::optional<std::string>>(std::string)> olympiadName;
  std::function<std::string()> currentUserId;

  static SimulationRoomCalls production();
};

class SimulationRoomController : public ChangeNotifier {
 public:
  static constexpr std::chrono::milliseconds kCountdownTick{250};
  static constexpr std::chrono::milliseconds kPollPeriod{15000};

  SimulationRoomController(std::string roomId, std::function<void()> onCountdownEnd,
                           SimulationRoomCalls calls = SimulationRoomCalls::production());
  ~SimulationRoomController() override;

  const std::string& roomId() const { return roomId_; }
  RoomLoadState loadState() const { return loadState_; }
  const std::optional<SimulationRoom>& room() const { return room_; }
  const std::vector<RoomMember>& members() const { return members_; }
  bool starting() const { return starting_; }
  bool kicking() const { return kicking_; }
  bool regenerating() const { return regenerating_; }
  bool closing() const { return closing_; }
  bool leaving() const { return leaving_; }
  const std::optional<std::string>& actionError() const { return actionError_; }
  const std::optional<std::string>& olympiadName() const { return olympiadName_; }
  PreloadState preloadState() const { return preloadState_; }
  bool removedFromRoom() const { return removedFromRoom_; }
  ValueNotifier<int64_t>& countdown() { return countdown_; }

  const std::string& currentUserId() const { return currentUserId_; }
  bool isHost() const;
  bool canStart() const;
  int64_t secondsUntilStart() const;
  // Test hooks.
  bool polling() const { return pollTimer_.isActive(); }
  bool countdownRunning() const { return countdownTimer_.isActive(); }
  bool realtimeConnected() const { return realtimeConnected_; }

  Task<void> kickMember(std::string userId);
  Task<void> startRoom();
  Task<bool> regenerateCode();
  Task<bool> closeRoom();
  Task<bool> leaveRoom();
  void clearActionError();
  // Stops timers and the channel; late replies change nothing afterwards.
  void dispose();

  // Entry points of the channel (public for the tests' fake channel).
  void onRoomUpdate(std::optional<SimulationRoom> room);
  void onRealtimeStatus(bool connected);
  void onMemberChange(const RoomMemberChange& change);
  // Reads the room and members again (also the poll's tick).
  Task<void> refreshAll();

 private:
  Task<void> init();
  Task<void> loadRoom();
  Task<void> loadMembers();
  Task<void> onMembersUpdate();
  Task<void> triggerQuestionPreload();
  Task<void> resolveOlympiadName();
  void syncFallbackPoll();
  void ensureCountdownTimer();
  void stopCountdownTimer();
  void signalCountdownEnd();

  std::string roomId_;
  std::function<void()> onCountdownEnd_;
  SimulationRoomCalls calls_;
  std::string currentUserId_;

  RoomLoadState loadState_ = RoomLoadState::loading;
  std::optional<SimulationRoom> room_;
  std::vector<RoomMember> members_;
  bool starting_ = false, kicking_ = false, regenerating_ = false, closing_ = false,
       leaving_ = false;
  std::optional<std::string> actionError_;
  std::optional<std::string> olympiadName_;
  PreloadState preloadState_ = PreloadState::idle;
  bool removedFromRoom_ = false;
  ValueNotifier<int64_t> countdown_{0};

  bool preloadTriggered_ = false, selfSeen_ = false, disposed_ = false, endSignalled_ = false;
  bool realtimeConnected_ = false, leftByChoice_ = false;
  Timer countdownTimer_, pollTimer_, frameTimer_;
  std::shared_ptr<RealtimeChannel> channel_;
  // Membership row id to member, in insertion order.
  std::vector<std::pair<std::string, RoomMember>> memberMap_;
  std::map<std::string, Json> profiles_;
  // Bumped by every applied room or member result: a read answered after a newer result was
  // applied is dropped, so an older reply never wins.
  uint64_t roomEpoch_ = 0, memberEpoch_ = 0;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
