#pragma once
// What a study-cycle screen reads the whole cycle through and edits it with. It mirrors the
// service's state and windows, and runs its writes one at a time: a write never throws, it
// answers false or none and leaves a Portuguese message in error().

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/async/coalesced_load.h"
#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"

namespace pexaro {

// The generic failure text of a write that failed without a backend code.
inline constexpr const char* kStudyCycleGenericError =
    "Algo deu errado. Verifique sua conexão e tente de novo.";

// Named arguments of updateGroup; those left empty stay as they are.
struct StudyGroupUpdate {
  std::optional<std::string> label;
  std::optional<std::string> iconName;
  std::optional<std::string> colorHex;
  std::optional<int64_t> weight;
  std::optional<StudyGroupMode> mode;
  std::optional<DateTime> targetDate;
  bool clearTargetDate = false;
};

// Named arguments of saveSubject besides the required ones.
struct StudySubjectSave {
  std::optional<std::string> id;  // none creates a subject
  std::optional<int64_t> blockMinutes;
  bool clearBlockMinutes = false;
  // None keeps the subject's current value (2 for a new subject).
  std::optional<int64_t> sessionsPerRound;
};

// Named arguments of saveTopic besides the required ones.
struct StudyTopicSave {
  std::optional<std::string> note;
  bool clearNote = false;
  std::optional<std::string> linkUrl;
  bool clearLink = false;
};

class StudyCycleController : public ChangeNotifier {
 public:
  StudyCycleController();
  ~StudyCycleController() override;

  const std::shared_ptr<const StudyCycleState>& state() const { return state_; }
  const std::shared_ptr<const std::vector<StudyWindow>>& windows() const { return windows_; }
  bool loading() const { return loads_.loading(); }
  bool busy() const { return busy_; }
  const std::optional<std::string>& error() const { return error_; }

  std::vector<StudyCycleGroup> groups() const;
  std::vector<StudyCycleGroup> archivedGroups() const;
  bool hasAvailability() const;

  // State and windows together. A plain load asked while one runs returns at once; a forced one
  // runs once more after it, so its caller sees what the backend holds now.
  Task<void> load(bool force = false);
  Task<void> refresh() { return load(true); }
  Task<std::vector<StudyWindow>> loadWindows();
  std::optional<StudyBlockFit> consumeBlockFit();
  // Stops every notification; writes in flight finish quietly.
  void dispose();

  Task<std::optional<std::string>> createGroup(std::string label, std::string iconName,
                                               std::string colorHex, int64_t weight,
                                               std::string focusKind,
                                               std::optional<std::string> focusOlympiadId,
                                               std::optional<DateTime> targetDate,
                                               StudyGroupMode mode = StudyGroupMode::planejado);
  Task<bool> updateGroup(std::string groupId, StudyGroupUpdate update);
  Task<bool> setGroupActive(std::string groupId, bool active);
  Task<bool> setGroupStage(std::string groupId, int64_t stage);
  Task<bool> setGroupPhaseMode(std::string groupId, bool phasesOn);
  Task<bool> deleteGroup(std::string groupId);
  Task<bool> setExamEvent(CommitmentFrequency frequency, std::string groupId, int64_t minutes,
                          int64_t weekday);
  Task<std::optional<std::string>> saveSubject(int64_t difficulty, std::string groupId,
                                               std::string name, int64_t weight,
                                               StudySubjectSave more = {});
  Task<bool> deleteSubject(std::string subjectId);
  Task<bool> reorderSubjects(std::vector<std::string> ids);
  Task<bool> setSubjectSecondPhase(std::string subjectId, bool secondPhase);
  Task<bool> setSubjectLock(std::optional<int64_t> minutesPerWeek, std::string subjectId);
  Task<bool> dismissDifficultyHint(std::string subjectId);
  Task<std::optional<std::string>> saveTopic(std::optional<std::string> topicId, std::string name,
                                             std::optional<TopicPriority> priority,
                                             std::optional<TopicSize> size, std::string subjectId,
                                             StudyTopicSave more = {});
  Task<std::optional<Json>> bulkAddTopics(std::vector<std::string> names, TopicPriority priority,
                                          TopicSize size, std::string subjectId);
  Task<bool> deleteTopic(std::string topicId);
  Task<bool> reorderTopics(std::vector<std::string> ids);
  Task<bool> setTopicState(std::string topicId, std::string action);
  Task<std::optional<StudyCreditResult>> markStudied(int64_t minutes, DateTime studiedAt,
                                                     std::string topicId);
  Task<bool> setCommitment(CommitmentFrequency frequency, BlockIntent intent, int64_t minutes,
                           std::string subjectId, int64_t weekday);
  Task<bool> deleteCommitment(std::string commitmentId);
  Task<bool> savePreferences(StudyCyclePreferencesPatch patch);
  Task<bool> saveWindows(bool syncTimerGoal, std::vector<StudyWindow> windows);
  Task<bool> saveAvailability(std::vector<StudyAvailabilityDay> days, bool syncTimerGoal);
  // "shrink" or "new".
  Task<bool> resetRound(std::string mode);
  Task<std::optional<Json>> importGroup(bool applyRoutine, Json file);
  Task<std::optional<std::string>> installLibraryItem(std::string itemId,
                                                      LibraryInstallChoices choices);

 private:
  template <typename T>
  Task<std::optional<T>> guard(Task<T> action);
  Task<bool> guardBool(Task<void> action);
  Task<void> fetch(bool force);
  void safeNotify();

  StudyCycleService& service_;
  std::shared_ptr<const StudyCycleState> state_;
  std::shared_ptr<const std::vector<StudyWindow>> windows_;
  bool busy_ = false;
  std::optional<std::string> error_;
  bool disposed_ = false;
  Subscription stateSub_, windowsSub_;
  CoalescedLoad loads_{[this](bool force) { return fetch(force); }, [this] { safeNotify(); }};
  LifetimeToken lifetime_;
};

}  // namespace pexaro
