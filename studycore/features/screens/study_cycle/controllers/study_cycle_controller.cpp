/*
 * Mirrors the study-cycle state and windows held by the service and offers the writes that change
 * them. Fresh data comes in through two notifiers, whose listeners replace state_ and windows_ and
 * pass the change on; no write fills them itself. Writes go through guard(), one at a time, which
 * keeps busy_ and error_ and hands the result back as an optional. guardBool() adapts calls
 * without a value, and cycleFlat() merges a missing value with a refused or failed write.
 */
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"

#include "core/log/log.h"
#include "core/services/notifications/notification_service.h"
#include "features/screens/study_cycle/services/study_cycle_exception.h"

namespace pexaro {

namespace {

// Lets calls that return a value pass as Task<void>; their exceptions still reach the awaiter.
template <typename T>
Task<void> cycleDiscarded(Task<T> task) {
  co_await std::move(task);
}

Task<std::optional<std::string>> cycleGroupIdOf(Task<Json> install) {
  Json reply = co_await std::move(install);
  // {"group_id": "g7"} gives "g7"; a reply that is no object, lacks the key or holds a number
  // there gives none, which is not treated as an error.
  if (reply.is_object())
    if (auto it = reply.find("group_id"); it != reply.end() && it->is_string())
      co_return it->get<std::string>();
  co_return std::nullopt;
}

}  // namespace

StudyCycleController::StudyCycleController() : service_(StudyCycleService::instance()) {
  stateSub_ = service_.stateNotifier.addListener([this] {
    state_ = service_.stateNotifier.value();
    // Each state change also syncs the notifications. The sync is spawned, not awaited, so
    // listeners are told without waiting for it to finish.
    spawn(StudyCycleNotificationService::instance().sync());
    safeNotify();
  });
  windowsSub_ = service_.windowsNotifier.addListener([this] {
    windows_ = service_.windowsNotifier.value();
    safeNotify();
  });
  state_ = service_.stateNotifier.value();
  windows_ = service_.windowsNotifier.value();
  spawn(load());
}

StudyCycleController::~StudyCycleController() {
  dispose();
  lifetime_.invalidate();
}

void StudyCycleController::dispose() {
  // An owner may call this early and the destructor calls it again; the flag makes the second call
  // do nothing.
  if (disposed_) return;
  disposed_ = true;
  stateSub_.reset();
  windowsSub_.reset();
}

void StudyCycleController::safeNotify() {
  if (!disposed_) notifyListeners();
}

std::vector<StudyCycleGroup> StudyCycleController::groups() const {
  // Empty while no state has arrived, so an empty list does not prove that there are no groups.
  return state_ ? state_->activeGroupList() : std::vector<StudyCycleGroup>{};
}

std::vector<StudyCycleGroup> StudyCycleController::archivedGroups() const {
  return state_ ? state_->archivedGroups() : std::vector<StudyCycleGroup>{};
}

bool StudyCycleController::hasAvailability() const {
  // Also false before the first state, not only for a week of 0 minutes.
  return state_ && state_->poolMinutesWeek > 0;
}

// ---- loading ------------------------------------------------------------------------------

Task<void> StudyCycleController::fetch(bool force) {
  co_await whenAll(cycleDiscarded(service_.getState(force)),
                   cycleDiscarded(service_.getWindows(force)));
}

Task<void> StudyCycleController::load(bool force) {
  return loads_.load(force);
}

Task<std::vector<StudyWindow>> StudyCycleController::loadWindows() {
  // Bypasses loads_ and guard(): busy_ and error_ stay untouched, and a failure reaches the
  // awaiting caller as an exception.
  return service_.getWindows(false);
}

std::optional<StudyBlockFit> StudyCycleController::consumeBlockFit() {
  return service_.consumeBlockFit();
}

// ---- the guard ----------------------------------------------------------------------------

template <typename T>
Task<std::optional<T>> StudyCycleController::guard(Task<T> action) {
  // A write refused while another runs returns none without changing error_; a failed one returns
  // none and sets it.
  if (busy_) co_return std::nullopt;
  auto life = lifetime_.observer();
  busy_ = true;
  error_.reset();
  safeNotify();
  std::optional<T> result;
  std::optional<std::string> failure;
  try {
    result.emplace(co_await std::move(action));
  } catch (const StudyCycleException& e) {
    failure = e.message();
  } catch (const std::exception& e) {
    debugLog("StudyCycleController: write failed: {}", e.what());
    failure = kStudyCycleGenericError;
  } catch (...) {
    failure = kStudyCycleGenericError;
  }
  // The controller is gone: the outcome still goes to the awaiting caller, but no member may be
  // touched.
  if (!life.alive()) co_return failure ? std::nullopt : std::move(result);
  error_ = failure;
  // Lowered before the notification, so a listener can start the next write at once.
  busy_ = false;
  safeNotify();
  if (failure) co_return std::nullopt;
  co_return result;
}

Task<bool> StudyCycleController::guardBool(Task<void> action) {
  // guard() keeps its result in an optional, which cannot hold void, so success is turned into
  // true. The task is a parameter, not a capture, and so lives in the coroutine's own frame.
  auto toTrue = [](Task<void> a) -> Task<bool> {
    co_await std::move(a);
    co_return true;
  };
  auto done = co_await guard<bool>(toTrue(std::move(action)));
  co_return done.value_or(false);
}

namespace {
// A guarded value that is itself optional: none when refused, failed or empty.
template <typename T>
std::optional<T> cycleFlat(std::optional<std::optional<T>> v) {
  // An empty outer value means refused or failed; an empty inner one means the write succeeded
  // without a value. Both come out as none, and error_ is set only for the failure.
  return v ? std::move(*v) : std::nullopt;
}
}  // namespace

// ---- writes -------------------------------------------------------------------------------

Task<std::optional<std::string>> StudyCycleController::createGroup(
    std::string label, std::string iconName, std::string colorHex, int64_t weight,
    std::string focusKind, std::optional<std::string> focusOlympiadId,
    std::optional<DateTime> targetDate, StudyGroupMode mode) {
  // The service takes these in another order than this method. Several neighbours are strings, so
  // the compiler would not catch a swap.
  co_return cycleFlat(co_await guard(service_.createGroup(
      colorHex, focusKind, focusOlympiadId, iconName, label, mode, targetDate, weight)));
}

Task<bool> StudyCycleController::updateGroup(std::string groupId, StudyGroupUpdate u) {
  // u is a by-value parameter and stays in this coroutine's frame until the service call ends, so
  // its fields remain valid across the await; the same holds for the strings the other writes
  // pass.
  co_return co_await guardBool(service_.updateGroup(
      groupId, u.label, u.iconName, u.colorHex, u.weight, u.targetDate, u.clearTargetDate, u.mode));
}

Task<bool> StudyCycleController::setGroupActive(std::string groupId, bool active) {
  co_return co_await guardBool(service_.setGroupActive(groupId, active));
}

Task<bool> StudyCycleController::setGroupStage(std::string groupId, int64_t stage) {
  co_return co_await guardBool(service_.setGroupStage(groupId, stage));
}

Task<bool> StudyCycleController::setGroupPhaseMode(std::string groupId, bool phasesOn) {
  co_return co_await guardBool(service_.setGroupPhaseMode(groupId, phasesOn));
}

Task<bool> StudyCycleController::deleteGroup(std::string groupId) {
  co_return co_await guardBool(service_.deleteGroup(groupId));
}

Task<bool> StudyCycleController::setExamEvent(CommitmentFrequency frequency, std::string groupId,
                                              int64_t minutes, int64_t weekday) {
  // minutes and weekday share a type and change places here: minutes 90 and weekday 6 are passed
  // on as 6, 90.
  co_return co_await guardBool(service_.setExamEvent(groupId, weekday, minutes, frequency));
}

Task<std::optional<std::string>> StudyCycleController::saveSubject(int64_t difficulty,
                                                                   std::string groupId,
                                                                   std::string name, int64_t weight,
                                                                   StudySubjectSave more) {
  // The procedure always writes sessions per round: an edit that does not name them keeps the
  // subject's own.
  int64_t sessions = 2;
  // A given count wins. An edit of a subject stored with 3 sends 3; a new subject, or an id not
  // found in state_, sends 2.
  if (more.sessionsPerRound) {
    sessions = *more.sessionsPerRound;
  } else if (more.id && state_) {
    for (const auto& g : state_->groups)
      for (const auto& s : g.allSubjects)
        if (s.id == *more.id && s.sessionsPerRound) sessions = *s.sessionsPerRound;
  }
  // weight goes before difficulty in the service call, the reverse of this method, and both are
  // plain integers.
  co_return cycleFlat(
      co_await guard(service_.upsertSubject(groupId, more.id, name, weight, difficulty, sessions,
                                            more.blockMinutes, more.clearBlockMinutes)));
}

Task<bool> StudyCycleController::deleteSubject(std::string subjectId) {
  co_return co_await guardBool(service_.deleteSubject(subjectId));
}

Task<bool> StudyCycleController::reorderSubjects(std::vector<std::string> ids) {
  // An empty list counts as done: no service call, no change of busy_, and true even while another
  // write runs.
  if (ids.empty()) co_return true;
  co_return co_await guardBool(service_.reorder(std::move(ids), StudyNodeKind::subject));
}

Task<bool> StudyCycleController::setSubjectSecondPhase(std::string subjectId, bool secondPhase) {
  co_return co_await guardBool(service_.setSubjectSecondPhase(subjectId, secondPhase));
}

Task<bool> StudyCycleController::setSubjectLock(std::optional<int64_t> minutesPerWeek,
                                                std::string subjectId) {
  co_return co_await guardBool(service_.setSubjectLock(subjectId, minutesPerWeek));
}

Task<bool> StudyCycleController::dismissDifficultyHint(std::string subjectId) {
  co_return co_await guardBool(service_.dismissDifficultyHint(subjectId));
}

Task<std::optional<std::string>> StudyCycleController::saveTopic(
    std::optional<std::string> topicId, std::string name, std::optional<TopicPriority> priority,
    std::optional<TopicSize> size, std::string subjectId, StudyTopicSave more) {
  co_return cycleFlat(
      co_await guard(service_.upsertTopic(subjectId, topicId, name, size, priority, more.note,
                                          more.linkUrl, more.clearNote, more.clearLink)));
}

Task<std::optional<Json>> StudyCycleController::bulkAddTopics(std::vector<std::string> names,
                                                              TopicPriority priority,
                                                              TopicSize size,
                                                              std::string subjectId) {
  // No cycleFlat() here: the reply is not itself optional, so guard() already gives the right
  // type.
  co_return co_await guard(service_.bulkAddTopics(subjectId, std::move(names), size, priority));
}

Task<bool> StudyCycleController::deleteTopic(std::string topicId) {
  co_return co_await guardBool(service_.deleteTopic(topicId));
}

Task<bool> StudyCycleController::reorderTopics(std::vector<std::string> ids) {
  if (ids.empty()) co_return true;
  co_return co_await guardBool(service_.reorder(std::move(ids), StudyNodeKind::topic));
}

Task<bool> StudyCycleController::setTopicState(std::string topicId, std::string action) {
  co_return co_await guardBool(service_.setTopicState(topicId, action));
}

Task<std::optional<StudyCreditResult>> StudyCycleController::markStudied(int64_t minutes,
                                                                         DateTime studiedAt,
                                                                         std::string topicId) {
  co_return co_await guard(service_.markTopicStudied(topicId, minutes, studiedAt));
}

Task<bool> StudyCycleController::setCommitment(CommitmentFrequency frequency, BlockIntent intent,
                                               int64_t minutes, std::string subjectId,
                                               int64_t weekday) {
  // As in setExamEvent(), the service wants weekday before minutes, and the compiler cannot tell
  // the two apart.
  co_return co_await guardBool(
      service_.setCommitment(subjectId, weekday, minutes, intent, frequency));
}

Task<bool> StudyCycleController::deleteCommitment(std::string commitmentId) {
  co_return co_await guardBool(service_.deleteCommitment(commitmentId));
}

Task<bool> StudyCycleController::savePreferences(StudyCyclePreferencesPatch patch) {
  co_return co_await guardBool(service_.setPreferences(std::move(patch)));
}

Task<bool> StudyCycleController::saveWindows(bool syncTimerGoal, std::vector<StudyWindow> windows) {
  // The returned value is dropped; windows_ is replaced by the windowsNotifier listener, not from
  // here.
  co_return co_await guardBool(
      cycleDiscarded(service_.setWindows(syncTimerGoal, std::move(windows))));
}

Task<bool> StudyCycleController::saveAvailability(std::vector<StudyAvailabilityDay> days,
                                                  bool syncTimerGoal) {
  // setAvailability() takes the flag last, while setWindows() takes it first.
  co_return co_await guardBool(
      cycleDiscarded(service_.setAvailability(std::move(days), syncTimerGoal)));
}

Task<bool> StudyCycleController::resetRound(std::string mode) {
  co_return co_await guardBool(service_.resetRound(mode));
}

Task<std::optional<Json>> StudyCycleController::importGroup(bool applyRoutine, Json file) {
  // An import that yields no value and one that fails both give none; error_ is set only for the
  // failed one.
  co_return cycleFlat(co_await guard(service_.importGroup(std::move(file), applyRoutine)));
}

Task<std::optional<std::string>> StudyCycleController::installLibraryItem(
    std::string itemId, LibraryInstallChoices choices) {
  // The id is read inside the guarded task, so busy_ stays set until it is known and a failed
  // install ends up in error_. An install whose reply carries no group id gives none with error_
  // empty.
  co_return cycleFlat(
      co_await guard(cycleGroupIdOf(service_.installLibraryItem(itemId, std::move(choices)))));
}

}  // namespace pexaro
