#pragma once
// What a student does to a block (complete, undo, skip, ask for more time, change today's
// minutes, answer a check-in) and the openers of the timer and of a block's tool. Each flow
// writes through the block controller, reports with a toast, and after every wait goes on only
// while the screen that started it still exists.

#include <optional>
#include <string>

#include "core/async/task.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "features/screens/study_cycle/models/study_topic_ref.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

class Router;

Task<void> completeBlockFlow(Gtk::Widget& context, StudyBlockController& controller,
                             StudyBlock block);
Task<void> undoBlockFlow(Gtk::Widget& context, StudyBlockController& controller, StudyBlock block);
Task<void> skipBlockFlow(Gtk::Widget& context, StudyBlockController& controller, StudyBlock block);
Task<void> needMoreTimeFlow(Gtk::Widget& context, StudyBlockController& controller,
                            StudyBlock block);
Task<void> pickTodayMinutesFlow(Gtk::Widget& context, StudyBlockController& controller);
Task<void> answerCheckinFlow(Gtk::Widget& context, StudyBlockController& controller,
                             StudyPendingCheckin checkin, std::string answer);

// The check-in sheet for a block the backend flagged, when the one slot is free; the reaction
// text of the answer, or none.
Task<std::optional<std::string>> maybeShowCheckin(Gtk::Widget& context, std::string blockId,
                                                  StudyBlockController& controller);
// The streak celebration kept by the streak service, taken and shown once.
Task<void> maybeCelebrateStreak(Gtk::Widget& context);

// "/timer" with the topic, "estudo" and the suggestion held to 5..120 minutes.
void openTimerForTopic(Router& router, const StudyTopicRef& topic,
                       std::optional<int64_t> suggestedMinutes = std::nullopt);
void openTimerForBlock(Router& router, const StudyBlock& block);
// The block's tool route (questions search or mock exams), when it has one.
void openBlockTool(Router& router, const StudyBlock& block);

}  // namespace pexaro
