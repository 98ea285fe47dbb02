/*
 * Keeps a waiting room's state current from three sources: reads, realtime pushes and a fallback
 * poll while realtime is down. Room data from any of them passes through onRoomUpdate(), which
 * drives the countdown, the question preload and the end signal; member data is merged into
 * memberMap_, from which onMembersUpdate() builds the list to show. Epoch counters let a newer
 * update win over a read still in flight. Host and member actions share one pattern of busy flag,
 * call, error and notification. Coroutines and channel listeners test the lifetime before using
 * the controller.
 */
#include "features/screens/simulations/controllers/simulation_room_controller.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "core/log/log.h"
#include "core/services/image/figure_bytes.h"
#include "core/supabase/supabase_client.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "features/screens/simulations/services/simulation_question_cache.h"

namespace pexaro {

namespace {

// Makes the questions available in the cache and starts fetching their figures. The result is an
// error text, or nullopt on success.
Task<std::optional<std::string>> roomCtlPreload(std::string roomId,
                                                std::optional<int64_t> knownStart) {
  auto& cache = SimulationQuestionCache::instance();
  SimulationQuestionList questions;
  // An empty cached list counts as absent and leads to a fresh read.
  if (auto cached = cache.get(roomId); cached && !cached->empty()) {
    questions = std::move(*cached);
  } else {
    auto result = co_await SimulationService::instance().getRoomQuestions(roomId);
    if (!result.ok()) co_return result.error;
    if (!result.data) co_return std::string("invalid_response");
    const RoomQuestionsData& data = *result.data;
    questions = data.questions;
    SimulationQuestionCacheFacts facts;
    facts.clockSkewMs = data.clockSkewMs();
    facts.code = data.code;
    facts.durationSeconds = data.durationSeconds;
    facts.maxMembers = data.maxMembers;
    facts.showProgress = data.showProgress;
    facts.title = data.title;
    // The start time in the reply wins; the one the caller knew fills in when the reply has none.
    facts.startedAtMs = data.startedAtMs ? data.startedAtMs : knownStart;
    cache.set(roomId, questions, facts);
  }
  // The first three questions' figures first, then the rest.
  std::vector<std::string> first, rest;
  for (std::size_t i = 0; i < questions.size(); ++i)
    for (auto& url : questions[i]->imageUrls()) (i < 3 ? first : rest).push_back(url);
  auto& figures = FigureBytes::instance();
  // Two calls keep the order: with five questions, the figures of indexes 0 to 2 are requested
  // before those of 3 and 4.
  if (!first.empty()) figures.prefetch(first);
  if (!rest.empty()) figures.prefetch(rest);
  co_return std::nullopt;
}

Task<std::optional<std::string>> roomCtlOlympiadName(std::string olympiadId) {
  auto list = co_await OlympiadsService::instance().getList();
  for (const auto& o : list)
    if (o.id == olympiadId) co_return o.shortName;
  co_return std::nullopt;
}

}  // namespace

SimulationRoomCalls SimulationRoomCalls::production() {
  SimulationRoomCalls c;
  // The lambdas below capture the service by reference; it is the process-wide instance, not a
  // local, so they may outlive this function.
  auto& s = SimulationService::instance();
  c.getRoom = [&s](std::string id) { return s.getRoom(std::move(id)); };
  c.getMembers = [&s](std::string id) { return s.readRoomMembers(std::move(id)); };
  c.fetchProfiles = [&s](std::string id) { return s.fetchMemberProfiles(std::move(id)); };
  c.kickMember = [&s](std::string id, std::string user) {
    return s.kickMember(std::move(id), std::move(user));
  };
  c.startRoom = [&s](std::string id) { return s.startRoom(std::move(id)); };
  c.regenerateCode = [&s](std::string id) { return s.regenerateCode(std::move(id)); };
  c.closeRoom = [&s](std::string id) { return s.closeRoom(std::move(id)); };
  c.leaveRoom = [&s](std::string id) { return s.leaveRoom(std::move(id)); };
  c.subscribe = [&s](std::string id, SimulationService::RoomListener room,
                     SimulationService::StatusListener status,
                     SimulationService::MemberListener member) {
    return s.subscribeRoom(std::move(id), std::move(room), std::move(status), std::move(member));
  };
  c.unsubscribe = [&s](std::shared_ptr<RealtimeChannel> ch) {
    return s.unsubscribe(std::move(ch));
  };
  c.preload = roomCtlPreload;
  c.olympiadName = roomCtlOlympiadName;
  // An empty id stands for nobody signed in; isHost() and the self check in onMembersUpdate() both
  // treat it as no match.
  c.currentUserId = [] {
    if (!SupabaseClient::hasInstance()) return std::string();
    auto user = SupabaseClient::instance().auth().currentUser();
    return user ? user->id : std::string();
  };
  return c;
}

SimulationRoomController::SimulationRoomController(std::string roomId,
                                                   std::function<void()> onCountdownEnd,
                                                   SimulationRoomCalls calls)
    : roomId_(std::move(roomId)),
      onCountdownEnd_(std::move(onCountdownEnd)),
      calls_(std::move(calls)) {
  // Set before init() is spawned, because the handlers it leads to compare hosts and members with
  // this id.
  currentUserId_ = calls_.currentUserId ? calls_.currentUserId() : std::string();
  spawn(init());
}

SimulationRoomController::~SimulationRoomController() {
  dispose();
}

bool SimulationRoomController::isHost() const {
  // Without the test for an empty user, a room with an empty host id would make a signed-out user
  // its host.
  return room_ && !currentUserId_.empty() && room_->hostId == currentUserId_;
}

bool SimulationRoomController::canStart() const {
  return isHost() && !members_.empty() && !starting_;
}

int64_t SimulationRoomController::secondsUntilStart() const {
  return room_ ? room_->secondsUntilStart() : 0;
}

Task<void> SimulationRoomController::init() {
  auto alive = lifetime_.observer();
  // Both reads finish before the channel is opened. What changes between them and the live channel
  // is caught up in onRealtimeStatus().
  co_await whenAll(loadRoom(), loadMembers());
  if (!alive || disposed_) co_return;
  // The channel may still deliver after the controller is gone, so each listener tests this
  // observer before it uses the captured this.
  auto weak = lifetime_.observer();
  channel_ = calls_.subscribe(
      roomId_,
      [this, weak](const SimulationRoom& room) {
        if (weak) onRoomUpdate(room);
      },
      [this, weak](bool connected) {
        if (weak) onRealtimeStatus(connected);
      },
      [this, weak](const RoomMemberChange& change) {
        if (weak) onMemberChange(change);
      });
  syncFallbackPoll();
}

Task<void> SimulationRoomController::loadRoom() {
  auto alive = lifetime_.observer();
  // Remembered before the read. If two reads start at epoch 4, the first reply raises it to 5
  // through onRoomUpdate() and the second is dropped.
  const uint64_t epoch = roomEpoch_;
  try {
    std::optional<SimulationRoom> room = co_await calls_.getRoom(roomId_);
    if (!alive || disposed_) co_return;
    // A newer result arrived meanwhile (a push or a later read): this one is older.
    if (epoch != roomEpoch_) co_return;
    // A read that finds no room does not erase one already known.
    if (!room && room_) co_return;
    onRoomUpdate(std::move(room));
    spawn(resolveOlympiadName());
  } catch (const std::exception& e) {
    debugLog("⚠️ _loadRoom: {}", e.what());
    // A failed read becomes visible only during the first load; with a room already shown, it is
    // logged and the room stays.
    if (alive && !disposed_ && !room_ && loadState_ == RoomLoadState::loading) {
      loadState_ = RoomLoadState::error;
      notifyListeners();
    }
  }
}

Task<void> SimulationRoomController::loadMembers() {
  auto alive = lifetime_.observer();
  const uint64_t epoch = memberEpoch_;
  try {
    auto list = co_await calls_.getMembers(roomId_);
    if (!alive || disposed_) co_return;
    // A failed read says nothing about who is in the room: the known list stays.
    if (!list || epoch != memberEpoch_) co_return;
    // Raised before the list is replaced, so another member read begun at the same epoch will not
    // overwrite it.
    ++memberEpoch_;
    memberMap_.clear();
    for (auto& m : *list) {
      // The key is copied first because m, which holds the id, is moved from in the next
      // statement.
      auto key = m.id;
      memberMap_.emplace_back(std::move(key), std::move(m));
    }
    co_await onMembersUpdate();
  } catch (const std::exception& e) {
    debugLog("⚠️ _loadMembers: {}", e.what());
  }
}

Task<void> SimulationRoomController::refreshAll() {
  if (disposed_) co_return;
  co_await whenAll(loadRoom(), loadMembers());
}

void SimulationRoomController::onRoomUpdate(std::optional<SimulationRoom> room) {
  if (disposed_) return;
  // Marks reads already in flight as outdated, whether this update came from a push or from
  // another read.
  ++roomEpoch_;
  room_ = std::move(room);
  if (loadState_ == RoomLoadState::loading)
    loadState_ = room_ ? RoomLoadState::ready : RoomLoadState::error;
  syncFallbackPoll();
  // The flag limits this to one preload per controller, although the same status may arrive with
  // every later update.
  if (room_ && room_->status == "started" && !preloadTriggered_) {
    preloadTriggered_ = true;
    spawn(triggerQuestionPreload());
  }
  if (!room_ || !room_->isStarting()) {
    stopCountdownTimer();
    countdown_.setValue(0);
    // endSignalled_ is shared with the countdown timer: whichever path notices the start first
    // signals it, and the other stays silent.
    if (room_ && room_->isStarted() && !endSignalled_) {
      endSignalled_ = true;
      // After the frame that shows this state.
      auto alive = lifetime_.observer();
      frameTimer_.start(std::chrono::milliseconds(0), [this, alive] {
        if (alive && !disposed_ && onCountdownEnd_) onCountdownEnd_();
      });
    }
  } else {
    ensureCountdownTimer();
  }
  notifyListeners();
}

void SimulationRoomController::ensureCountdownTimer() {
  // Set at once so that the display does not wait for the first tick. A timer already running is
  // kept, since each tick reads room_ again and so follows a changed start time.
  countdown_.setValue(secondsUntilStart());
  if (countdownTimer_.isActive()) return;
  countdownTimer_.startPeriodic(kCountdownTick, [this] {
    if (disposed_ || !room_) return;
    const int64_t left = room_->secondsUntilStart();
    countdown_.setValue(left);
    // A value of 1 keeps counting; 0 or less ends the countdown. The flag is set and the timer
    // cancelled before the callback, so a further tick cannot signal again.
    if (left >= 1 || endSignalled_) return;
    endSignalled_ = true;
    countdownTimer_.cancel();
    notifyListeners();
    if (onCountdownEnd_) onCountdownEnd_();
  });
}

void SimulationRoomController::stopCountdownTimer() {
  countdownTimer_.cancel();
}

// Brings the poll timer in line with the current state and can be called at any time: an active
// poll is not restarted. Polling is wanted while realtime is down and the room is unknown, waiting
// or starting; it stops when the channel connects or the room moves on.
void SimulationRoomController::syncFallbackPoll() {
  const bool wanted =
      !disposed_ && !realtimeConnected_ && (!room_ || room_->isWaiting() || room_->isStarting());
  if (wanted && !pollTimer_.isActive()) {
    auto alive = lifetime_.observer();
    pollTimer_.startPeriodic(kPollPeriod, [this, alive] {
      if (alive && !disposed_) spawn(refreshAll());
    });
  } else if (!wanted) {
    pollTimer_.cancel();
  }
}

void SimulationRoomController::onRealtimeStatus(bool connected) {
  if (disposed_) return;
  // Only the change from disconnected to connected triggers a refresh; a repeated connected report
  // does not read everything again.
  const bool before = realtimeConnected_;
  realtimeConnected_ = connected;
  syncFallbackPoll();
  // Catch up with what changed before the channel was live.
  if (connected && !before && loadState_ == RoomLoadState::ready) spawn(refreshAll());
}

void SimulationRoomController::onMemberChange(const RoomMemberChange& change) {
  if (disposed_) return;
  auto removeKey = [this](const std::string& key) {
    memberMap_.erase(std::remove_if(memberMap_.begin(), memberMap_.end(),
                                    [&](const auto& e) { return e.first == key; }),
                     memberMap_.end());
  };
  // A deletion is matched by the member id in the old row; an id that is not in the map removes
  // nothing.
  if (change.eventType == "DELETE") {
    const Json* id = json_kinds::present(change.oldRow, "id");
    if (id && id->is_string()) removeKey(id->get<std::string>());
  } else {
    // Returns before the epoch is raised, so an empty push does not discard a member read in
    // flight.
    if (!change.newRow.is_object() || change.newRow.empty()) return;
    try {
      RoomMember m = RoomMember::fromJson(change.newRow);
      // Pushed rows of another room are not ours to show.
      if (m.roomId != roomId_) return;
      // A kicked member's row still exists, so the change arrives as an ordinary row and is turned
      // into a removal here.
      if (m.isKicked()) {
        removeKey(m.id);
      } else {
        auto it = std::find_if(memberMap_.begin(), memberMap_.end(),
                               [&](const auto& e) { return e.first == m.id; });
        if (it != memberMap_.end())
          it->second = m;
        else
          memberMap_.emplace_back(m.id, m);
      }
    } catch (const std::exception& e) {
      debugLog("⚠️ membro realtime: {}", e.what());
      return;
    }
  }
  // From here on a member read begun earlier is outdated and will not undo this change.
  ++memberEpoch_;
  spawn(onMembersUpdate());
}

Task<void> SimulationRoomController::onMembersUpdate() {
  if (disposed_) co_return;
  auto alive = lifetime_.observer();
  std::vector<RoomMember> list;
  // Works on a copy, because the profile fetch below suspends and a push may change memberMap_
  // meanwhile.
  for (const auto& [key, m] : memberMap_) list.push_back(m);
  const bool selfPresent =
      !currentUserId_.empty() && std::any_of(list.begin(), list.end(), [&](const RoomMember& m) {
        return m.userId == currentUserId_;
      });
  // Absence means removal only after the user has been in the list once; a first list without them
  // does not count. leaving_ covers a leave still in progress and leftByChoice_ one that
  // succeeded, so neither is reported as a removal.
  if (selfPresent) selfSeen_ = true;
  if (selfSeen_ && !selfPresent && !removedFromRoom_ && !leftByChoice_ && !leaving_) {
    if (!room_ || room_->isWaiting()) {
      removedFromRoom_ = true;
      notifyListeners();
      co_return;
    }
  }
  const bool missing = std::any_of(list.begin(), list.end(), [&](const RoomMember& m) {
    return profiles_.find(m.userId) == profiles_.end();
  });
  if (missing) {
    // Fetches the profiles of the whole room and keeps them in profiles_, so later updates with
    // known members need no call. A user missing from the reply is asked for again at the next
    // update.
    auto fetched = co_await calls_.fetchProfiles(roomId_);
    if (!alive || disposed_) co_return;
    for (auto& [user, profile] : fetched) profiles_[user] = std::move(profile);
  }
  std::vector<RoomMember> shown;
  for (auto& m : list) {
    auto it = profiles_.find(m.userId);
    if (it == profiles_.end()) {
      shown.push_back(m);
      continue;
    }
    // A field that is absent or not a string is passed on as nullopt.
    auto text = [&](const char* key) -> std::optional<std::string> {
      const Json* v = json_kinds::present(it->second, key);
      return v && v->is_string() ? std::optional<std::string>(v->get<std::string>()) : std::nullopt;
    };
    shown.push_back(m.withProfile(text("name"), text("username"), text("avatar_url")));
  }
  const std::string host = room_ ? room_->hostId : std::string();
  // The host comes first, the rest by time of joining: a host who joined at 300 stands before
  // members from 100 and 200. The stable sort keeps equal times in map order.
  std::stable_sort(shown.begin(), shown.end(), [&](const RoomMember& a, const RoomMember& b) {
    const bool ah = a.userId == host, bh = b.userId == host;
    if (ah != bh) return ah;
    return a.joinedAtMs < b.joinedAtMs;
  });
  members_ = std::move(shown);
  notifyListeners();
}

Task<void> SimulationRoomController::triggerQuestionPreload() {
  // A finished preload is not repeated, whereas one that ended in error may run again.
  if (preloadState_ == PreloadState::done) co_return;
  auto alive = lifetime_.observer();
  preloadState_ = PreloadState::loading;
  notifyListeners();
  std::optional<std::string> failure;
  try {
    // A returned error text and a thrown exception end up in the same variable, so both lead to
    // the error state below.
    failure = co_await calls_.preload(roomId_, room_ ? room_->startedAtMs : std::nullopt);
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (!alive) co_return;
  if (failure) {
    preloadState_ = PreloadState::error;
    debugLog("❌ Falha no preload: {}", *failure);
  } else {
    preloadState_ = PreloadState::done;
    debugLog("✅ Questões pré-carregadas");
  }
  if (!disposed_) notifyListeners();
}

Task<void> SimulationRoomController::resolveOlympiadName() {
  if (!room_) co_return;
  const std::string id = room_->olympiadId();
  // Nothing to look up without an id, for an ENEM room, or once the name is known.
  if (id.empty() || room_->isEnem() || olympiadName_) co_return;
  auto alive = lifetime_.observer();
  // A failed lookup is passed over silently and leaves the name unset; the next room read that is
  // applied tries again.
  try {
    auto name = co_await calls_.olympiadName(id);
    if (!alive || disposed_ || !name) co_return;
    olympiadName_ = std::move(name);
    notifyListeners();
  } catch (const std::exception&) {
  }
}

Task<void> SimulationRoomController::kickMember(std::string userId) {
  if (kicking_ || !isHost()) co_return;
  auto alive = lifetime_.observer();
  // Blocks a second kick until the reply arrives. The member list is not touched here; it changes
  // through a push or a member read.
  kicking_ = true;
  actionError_.reset();
  notifyListeners();
  auto result = co_await calls_.kickMember(roomId_, std::move(userId));
  if (!alive || disposed_) co_return;
  if (!result.ok()) actionError_ = result.error;
  kicking_ = false;
  notifyListeners();
}

Task<void> SimulationRoomController::startRoom() {
  if (starting_ || !isHost()) co_return;
  auto alive = lifetime_.observer();
  starting_ = true;
  actionError_.reset();
  notifyListeners();
  auto result = co_await calls_.startRoom(roomId_);
  if (!alive || disposed_) co_return;
  if (!result.ok()) {
    actionError_ = result.error;
  } else {
    // Reads the room at once instead of waiting for a push. starting_ stays true until the read
    // ends, so canStart() does not allow a second start in between.
    co_await loadRoom();
    if (!alive || disposed_) co_return;
  }
  starting_ = false;
  notifyListeners();
}

Task<bool> SimulationRoomController::regenerateCode() {
  if (regenerating_ || !isHost()) co_return false;
  auto alive = lifetime_.observer();
  regenerating_ = true;
  actionError_.reset();
  notifyListeners();
  auto result = co_await calls_.regenerateCode(roomId_);
  // The caller still learns the server's answer after the screen has closed, but no member is
  // written any more.
  if (!alive || disposed_) co_return result.ok();
  if (!result.ok()) actionError_ = result.error;
  regenerating_ = false;
  notifyListeners();
  co_return result.ok();
}

Task<bool> SimulationRoomController::closeRoom() {
  if (closing_ || !isHost()) co_return false;
  auto alive = lifetime_.observer();
  // Set before the call so that a second close request returns false while this one is pending.
  closing_ = true;
  actionError_.reset();
  notifyListeners();
  auto result = co_await calls_.closeRoom(roomId_);
  if (!alive || disposed_) co_return result.ok();
  if (!result.ok()) actionError_ = result.error;
  closing_ = false;
  notifyListeners();
  co_return result.ok();
}

Task<bool> SimulationRoomController::leaveRoom() {
  // Only a known room tells who hosts it; the host closes instead of leaving.
  if (leaving_ || !room_ || isHost()) co_return false;
  auto alive = lifetime_.observer();
  // Set before the call: the push that removes the user's own row may come before the reply, and
  // onMembersUpdate() must not take it for a kick.
  leaving_ = true;
  actionError_.reset();
  notifyListeners();
  auto result = co_await calls_.leaveRoom(roomId_);
  if (!alive || disposed_) co_return result.ok();
  if (!result.ok())
    actionError_ = result.error;
  else
    leftByChoice_ = true;
  // Cleared after leftByChoice_ is set, so there is no moment in which a successful leave looks
  // like a removal.
  leaving_ = false;
  notifyListeners();
  co_return result.ok();
}

void SimulationRoomController::clearActionError() {
  // Without an error there is nothing to clear, and listeners are not woken.
  if (!actionError_) return;
  actionError_.reset();
  notifyListeners();
}

void SimulationRoomController::dispose() {
  if (disposed_) return;
  // Set first, so the destructor's second call does nothing and handlers reached during the
  // shutdown return early.
  disposed_ = true;
  stopCountdownTimer();
  pollTimer_.cancel();
  frameTimer_.cancel();
  // The unsubscribe call is spawned because dispose() cannot wait; ownership of the channel is
  // handed over to it. The reset below drops the channel when no unsubscribe function is set.
  if (channel_ && calls_.unsubscribe) spawn(calls_.unsubscribe(std::move(channel_)));
  channel_.reset();
  lifetime_.invalidate();
}

}  // namespace pexaro
