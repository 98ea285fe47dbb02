#pragma once
// The one client of the study-cycle backend: reads that answer from memory or the disk copy
// when the backend fails, single flight per read, the fingerprint that spares an unchanged
// state, and writes that refresh what they may have moved.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "core/models/json_kinds.h"
#include "core/notify/value_notifier.h"
#include "features/screens/study_cycle/models/block_intent.h"
#include "features/screens/study_cycle/models/library_access.h"
#include "features/screens/study_cycle/models/study_block.h"
#include "features/screens/study_cycle/models/study_credit_result.h"
#include "features/screens/study_cycle/models/study_cycle_library.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"

namespace pexaro {

// A block-length change the backend made to fit a new schedule: from its old default to the new.
struct StudyBlockFit {
  int64_t from = 0;
  int64_t to = 0;
  bool operator==(const StudyBlockFit&) const = default;
};

// Arguments of setPreferences; those left empty are sent as null (unchanged).
struct StudyCyclePreferencesPatch {
  std::optional<bool> reminderEnabled;
  std::optional<int64_t> reminderHour;
  std::optional<bool> syncTimerGoal;
  std::optional<int64_t> blockMinutes;
  std::optional<int64_t> breakMinutes;
  std::optional<int64_t> reviewMinutes;
  std::optional<int64_t> sessionGroupBlocks;
  std::optional<std::string> reminderMode;
  std::optional<bool> flexibleSchedule;
};

class StudyCycleService {
 public:
  static StudyCycleService& instance();

  ValueNotifier<std::shared_ptr<const StudyCycleState>> stateNotifier;
  ValueNotifier<std::shared_ptr<const StudyCycleRoundBlocks>> blocksNotifier;
  ValueNotifier<std::shared_ptr<const StudyCycleToday>> todayNotifier;
  ValueNotifier<std::shared_ptr<const std::vector<StudyWindow>>> windowsNotifier;

  Task<std::shared_ptr<const StudyCycleState>> getState(bool force = false);
  Task<std::shared_ptr<const StudyCycleToday>> getToday(bool force = false);
  Task<std::shared_ptr<const StudyCycleRoundBlocks>> getWeekBlocks(bool force = false);
  Task<std::vector<StudyWindow>> getWindows(bool force = false);
  Task<std::optional<StudyCyclePriority>> getTopPriority();
  // Both flags off without a user or on failure (not remembered then).
  Task<LibraryAccess> getLibraryAccess();

  // After work elsewhere changed the cycle (a focus session linked to it).
  Task<void> invalidate();
  // Sign-out: everything held in memory is dropped, and replies of calls started before are
  // neither published nor written to disk (the sign-out hooks run while the session is still
  // held, so a late reply would otherwise bring the account's cycle back after the wipe).
  void reset();
  // Maintenance: the freshness stamps, the dashboard's copies and this user's disk copy of the
  // state go; what is held stays shown, and the next read of each asks the backend.
  Task<void> clearLocalCaches();

  // The pending block-length change of the last windows or availability save, taken once.
  std::optional<StudyBlockFit> consumeBlockFit();

  // Writes. Each throws StudyCycleException for a refusal (or without a user) and the backend's
  // error for any other failure; after success it refreshes what the change may have moved.
  // Operations that create a row answer its id, or none when the backend's reply carried none
  // (the change itself went through).
  Task<std::optional<std::string>> createGroup(std::string colorHex, std::string focusKind,
                                               std::optional<std::string> focusOlympiadId,
                                               std::string iconName, std::string label,
                                               StudyGroupMode mode,
                                               std::optional<DateTime> targetDate, int64_t weight);
  Task<void> updateGroup(std::string groupId, std::optional<std::string> label,
                         std::optional<std::string> iconName, std::optional<std::string> colorHex,
                         std::optional<int64_t> weight, std::optional<DateTime> targetDate,
                         bool clearTargetDate, std::optional<StudyGroupMode> mode);
  Task<void> setGroupActive(std::string groupId, bool active);
  Task<void> setGroupStage(std::string groupId, int64_t stage);
  Task<void> setGroupPhaseMode(std::string groupId, bool automatic);
  Task<void> deleteGroup(std::string groupId);
  Task<void> setExamEvent(std::string groupId, int64_t weekday, int64_t minutes,
                          CommitmentFrequency frequency);
  // The reply object ("group_id", "subjects", "topics", "olympiad_missing"), or none.
  Task<std::optional<Json>> importGroup(Json file, bool applyRoutine);

  Task<std::optional<std::string>> upsertSubject(std::string groupId, std::optional<std::string> id,
                                                 std::string name, int64_t weight,
                                                 int64_t difficulty, int64_t sessionsPerRound,
                                                 std::optional<int64_t> blockMinutes = std::nullopt,
                                                 bool clearBlockMinutes = false);
  Task<void> deleteSubject(std::string id);
  // Weekly minutes locked for the subject; none removes the lock.
  Task<void> setSubjectLock(std::string subjectId, std::optional<int64_t> minutes);
  Task<void> setSubjectSecondPhase(std::string subjectId, bool secondPhase);
  Task<void> dismissDifficultyHint(std::string subjectId);
  Task<void> setCommitment(std::string subjectId, int64_t weekday, int64_t minutes,
                           BlockIntent intent, CommitmentFrequency frequency);
  Task<void> deleteCommitment(std::string id);

  Task<std::optional<std::string>> upsertTopic(std::string subjectId, std::optional<std::string> id,
                                               std::string name, std::optional<TopicSize> size,
                                               std::optional<TopicPriority> priority,
                                               std::optional<std::string> note,
                                               std::optional<std::string> linkUrl,
                                               bool clearNote = false, bool clearLink = false);
  // The reply object ("added", "truncated"); {"added": 0} without a call when no name is left.
  Task<Json> bulkAddTopics(std::string subjectId, std::vector<std::string> names,
                           std::optional<TopicSize> size = std::nullopt,
                           std::optional<TopicPriority> priority = std::nullopt);
  Task<void> deleteTopic(std::string id);
  // "done", "undone", "archive", "unarchive", "scope_off", "scope_on", "relearn", "known",
  // "reset_size".
  Task<void> setTopicState(std::string topicId, std::string action);
  Task<void> reorder(std::vector<std::string> ids, StudyNodeKind kind);
  Task<StudyCreditResult> markTopicStudied(std::string topicId, int64_t minutes,
                                           DateTime studiedAt);

  Task<void> setPreferences(StudyCyclePreferencesPatch patch);
  // Both answer the week's pool in minutes (0 when the reply has none).
  Task<int64_t> setAvailability(std::vector<StudyAvailabilityDay> days, bool syncTimerGoal);
  Task<int64_t> setWindows(bool syncTimerGoal, std::vector<StudyWindow> windows);

  Task<void> setTodayMinutes(std::optional<int64_t> minutes);
  // "shrink" or "new".
  Task<void> resetRound(std::string mode);
  Task<std::optional<std::string>> addBlock(std::string topicId, BlockIntent intent,
                                            int64_t minutes);
  Task<void> setBlock(std::string blockId, BlockIntent intent, std::optional<std::string> note,
                      std::optional<int64_t> plannedMinutes, bool clearNote = false);
  Task<void> splitBlock(std::string blockId);
  // The reply object ("skips_left", "status"), or an empty one.
  Task<Json> skipBlock(std::string blockId);
  Task<Json> unskipBlock(std::string blockId);
  Task<void> setBlockStatus(std::string blockId);
  Task<StudyCreditResult> completeBlock(std::string blockId);
  Task<void> undoComplete(std::string blockId);
  // "no", "partial" or "yes".
  Task<StudyCheckinResult> submitCheckin(std::string blockId, std::string mastery);
  Task<void> dismissCheckin();

  // The public library. The reply object of an install ("group_id") or a submission ("status":
  // "published" or awaiting review), or an empty one.
  Task<Json> installLibraryItem(std::string id, LibraryInstallChoices choices);
  Task<Json> submitLibraryItem(Json file, std::string title, std::string description,
                               std::string category, std::vector<std::string> tags,
                               bool includeRoutine, std::optional<std::string> sourceGroupId);
  // A page of the library's search: the query is trimmed (blank sends none); a reply that is not
  // an object is an empty page. Nothing is cached.
  Task<LibraryPage> searchLibrary(std::optional<std::string> query,
                                  std::optional<LibraryCategory> category,
                                  std::optional<std::string> tag, bool verifiedOnly = false,
                                  LibrarySort sort = LibrarySort::popular, int64_t offset = 0,
                                  int64_t limit = 20);
  // One item with its subjects; a reply that is not an object fails.
  Task<LibraryItemDetail> getLibraryItem(std::string id);
  // Takes an item out of the library (its manager only).
  Task<void> setLibraryItemStatus(std::string id);

  // The call frame: one retry after 150 ms on a deadlock or serialization failure.
  Task<Json> call(std::string name, Json params);
  // Writes: StudyCycleException for a refusal or without a user.
  Task<Json> rpc(std::string name, Json params);

  static std::string stateKey(const std::string& userId) { return "study_cycle_state_" + userId; }
  static std::string stateTimeKey(const std::string& userId) {
    return "study_cycle_state_ts_" + userId;
  }

  void resetForTesting();

 private:
  StudyCycleService() = default;

  std::optional<std::string> userId() const;
  Task<std::shared_ptr<const StudyCycleState>> fetch(bool force);
  Task<std::shared_ptr<const StudyCycleState>> fetchRemote(std::string userId);
  std::shared_ptr<const StudyCycleState> readDiskCache(const std::string& userId, bool allowStale);
  void writeDiskCache(const std::string& userId, const StudyCycleState& state);
  Task<std::shared_ptr<const StudyCycleToday>> fetchToday();
  Task<std::shared_ptr<const StudyCycleRoundBlocks>> fetchBlocks();
  Task<std::vector<StudyWindow>> fetchWindows();
  Task<void> refreshBlocks();
  Task<void> refreshAfterWrite();
  void startStateRefresh();
  void noteBlockFit(const Json& reply);
  static std::optional<std::string> idOf(const std::string& name, const Json& reply);
  Task<StudyCreditResult> creditResult(Json reply);

  std::optional<int64_t> stateFetchedAt_, blocksFetchedAt_, todayFetchedAt_, windowsFetchedAt_;
  std::optional<SharedTask<std::shared_ptr<const StudyCycleState>>> stateInFlight_;
  std::optional<SharedTask<std::shared_ptr<const StudyCycleToday>>> todayInFlight_;
  std::optional<SharedTask<std::shared_ptr<const StudyCycleRoundBlocks>>> blocksInFlight_;
  std::optional<SharedTask<std::vector<StudyWindow>>> windowsInFlight_;
  std::optional<LibraryAccess> libraryAccess_;
  std::optional<StudyBlockFit> blockFit_;
  // Bumped by reset: a reply whose request began under an older generation is dropped.
  uint64_t generation_ = 0;
};

}  // namespace pexaro
