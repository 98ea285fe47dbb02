#pragma once
// What the bank's pages hand the list controllers and the after-answer step: the sound
// effects and profile refresh after an answer, and the streak services with the streak sheet
// shown over the page the answer was given on.

#include <memory>

#include "features/screens/questions/controllers/answer_stopwatch.h"
#include "features/screens/questions/services/question_completion_service.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

AnswerFeedbackHooks bankFeedbackHooks();
// The sheet shows over `page` while it is still shown.
std::shared_ptr<AnswerCompletionHooks> bankCompletionHooks(Gtk::Widget& page);

}  // namespace pexaro
