#pragma once
// Carries out the parts of an AI study-cycle plan that the student accepted, one guarded write
// after the other through a cycle controller, finding groups, subjects and topics by name. A
// step that cannot be done is skipped and named; nothing is rolled back; the cycle is reloaded
// at the end.

#include <memory>
#include <optional>
#include <string>

#include "core/async/task.h"
#include "features/screens/study_cycle/models/study_cycle_plan.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"

namespace pexaro {

class StudyCycleController;

// The writes the applier needs, as the cycle controller offers them (a test may script them).
class StudyCyclePlanWriter {
 public:
  virtual ~StudyCyclePlanWriter() = default;
  virtual std::shared_ptr<const StudyCycleState> state() const = 0;
  virtual std::optional<std::string> error() const = 0;
  virtual Task<std::optional<std::string>> createGroup(std::string label, std::string focusKind,
                                                       std::optional<std::string> focusOlympiadId,
                                                       std::optional<DateTime> targetDate,
                                                       int64_t weight) = 0;
  // A new subject without id; an existing one keeps what is not given.
  virtual Task<std::optional<std::string>> saveSubject(std::string groupId,
                                                       std::optional<std::string> id,
                                                       std::string name, int64_t weight,
                                                       int64_t difficulty,
                                                       std::optional<int64_t> sessionsPerRound,
                                                       std::optional<int64_t> blockMinutes) = 0;
  virtual Task<std::optional<std::string>> saveTopic(std::string topicId, std::string name,
                                                     std::optional<TopicPriority> priority,
                                                     std::optional<TopicSize> size,
                                                     std::string subjectId) = 0;
  virtual Task<std::optional<Json>> bulkAddTopics(std::string subjectId,
                                                  std::vector<std::string> names, TopicSize size,
                                                  TopicPriority priority) = 0;
  virtual Task<bool> setSubjectLock(std::string subjectId, std::optional<int64_t> minutes) = 0;
  virtual Task<bool> updateGroupWeight(std::string groupId, int64_t weight) = 0;
  virtual Task<bool> updateGroupTargetDate(std::string groupId, DateTime targetDate) = 0;
  // The forced reload of the state, the round blocks and today's agenda.
  virtual Task<void> invalidate() = 0;
};

class StudyCyclePlanApplier {
 public:
  // The controller is not owned and must outlive every apply.
  explicit StudyCyclePlanApplier(StudyCycleController& controller);
  explicit StudyCyclePlanApplier(std::shared_ptr<StudyCyclePlanWriter> writer);

  // Raises only what a step or the final reload raised.
  Task<StudyCyclePlanResult> apply(StudyCyclePlan plan);

 private:
  std::shared_ptr<StudyCyclePlanWriter> writer_;
};

// Trimmed and lower-cased alike (accents are kept: Física and Fisica differ).
bool studyCycleSameName(std::string_view a, std::string_view b);

}  // namespace pexaro
