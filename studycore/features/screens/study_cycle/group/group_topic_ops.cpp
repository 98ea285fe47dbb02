/*
 * Runs one controller write per operation and turns its result into a GroupOpOutcome. On failure
 * the outcome carries the cycle controller's error or a Portuguese fallback, and the steps after
 * the write are skipped. State changes, reorders and exam switches reload the blocks before they
 * report success; list ticks and difficulty raises do not. Both controllers are held by reference
 * across the awaits, so they must outlive the task.
 */
#include "features/screens/study_cycle/group/group_topic_ops.h"

#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"

namespace pexaro {
namespace {

// Reads the error the controller holds at this moment, so call it straight after the failed write,
// before another call can change it.
GroupOpOutcome failed(const StudyCycleController& cycle, const char* fallback) {
  return {false, cycle.error().value_or(fallback)};
}

}  // namespace

Task<GroupOpOutcome> runTopicState(StudyCycleController& cycle, StudyBlockController& blocks,
                                   StudyCycleTopic topic, TopicAction action) {
  const auto wire = topicActionWire(action);
  if (!wire) co_return GroupOpOutcome{false, std::string("Não deu certo.")};
  const bool ok = co_await cycle.setTopicState(topic.id, std::string(*wire));
  if (!ok) co_return failed(cycle, "Não deu certo.");
  co_await blocks.load(true);
  co_return GroupOpOutcome{true, topicActionToast(action, topic)};
}

Task<GroupOpOutcome> runMoveTopicToTop(StudyCycleController& cycle, StudyBlockController& blocks,
                                       StudyCycleSubject subject, StudyCycleTopic topic) {
  const bool ok = co_await cycle.reorderTopics(moveTopicToTopOrder(subject, topic.id));
  if (!ok) co_return failed(cycle, "Não deu para mudar a ordem.");
  co_await blocks.load(true);
  co_return GroupOpOutcome{true, topicActionToast(TopicAction::moveTop, topic)};
}

Task<GroupOpOutcome> runToggleListItem(StudyCycleController& cycle, StudyCycleTopic topic,
                                       bool ticked) {
  const bool ok = co_await cycle.setTopicState(topic.id, std::string(listItemWire(ticked)));
  if (!ok) co_return failed(cycle, "Não deu certo.");
  // An outcome that is ok without a message: the tick gives no toast.
  co_return GroupOpOutcome{true, std::nullopt};
}

Task<GroupOpOutcome> runRaiseDifficulty(StudyCycleController& cycle, std::string groupId,
                                        StudyCycleSubject subject) {
  const int64_t difficulty = raisedDifficulty(subject.difficulty);
  StudySubjectSave more;
  // Names the subject the save is for; the other fields of `more` keep their defaults.
  more.id = subject.id;
  const auto id =
      co_await cycle.saveSubject(difficulty, groupId, subject.name, subject.weight, more);
  if (!id) co_return failed(cycle, "Não deu certo.");
  // The result is not looked at: once the subject is saved, the outcome is a success.
  co_await cycle.dismissDifficultyHint(subject.id);
  co_return GroupOpOutcome{true, difficultyRaisedToast(subject.name, difficulty)};
}

Task<GroupOpOutcome> runQuickExam(StudyCycleController& cycle, StudyBlockController& blocks,
                                  StudyCycleGroup group) {
  // One value feeds both the write and the toast, so the two agree.
  const QuickExam q = quickExamFor(group);
  const bool ok = co_await cycle.setExamEvent(q.frequency, group.id, q.minutes, q.weekday);
  if (!ok) co_return failed(cycle, "Não deu para ligar o simulado.");
  co_await blocks.load(true);
  co_return GroupOpOutcome{true, quickExamToast(q)};
}

}  // namespace pexaro
