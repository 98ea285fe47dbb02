#pragma once
// The group detail's writes on subjects and topics, through the cycle and block controllers:
// each answers what the screen shows after it (a success text, or the error text with the
// operation's fallback), so the screen only turns the outcome into a toast.

#include <optional>
#include <string>

#include "core/async/task.h"
#include "features/screens/study_cycle/group/group_detail_rules.h"

namespace pexaro {

class StudyCycleController;
class StudyBlockController;

struct GroupOpOutcome {
  bool ok = false;
  // The success toast, none when success shows nothing; on failure the error text.
  std::optional<std::string> message;
};

// A state change of the topic menu (`topicActionWire` gives one); reloads the round's blocks
// after a success.
Task<GroupOpOutcome> runTopicState(StudyCycleController& cycle, StudyBlockController& blocks,
                                   StudyCycleTopic topic, TopicAction action);
Task<GroupOpOutcome> runMoveTopicToTop(StudyCycleController& cycle, StudyBlockController& blocks,
                                       StudyCycleSubject subject, StudyCycleTopic topic);
Task<GroupOpOutcome> runToggleListItem(StudyCycleController& cycle, StudyCycleTopic topic,
                                       bool ticked);
Task<GroupOpOutcome> runRaiseDifficulty(StudyCycleController& cycle, std::string groupId,
                                        StudyCycleSubject subject);
Task<GroupOpOutcome> runQuickExam(StudyCycleController& cycle, StudyBlockController& blocks,
                                  StudyCycleGroup group);

}  // namespace pexaro
