#pragma once
// Gallery pages of the question menus, community statistics, details sheets and the discursive
// answer panel. The widget tests feed them questions from the development backend; the gallery
// window uses a built-in sample of the same shape.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/screens/questions/models/answer_result.h"
#include "features/screens/questions/models/enem_models.h"
#include "features/screens/questions/models/question_model.h"
#include "gallery_blocks.h"

namespace Gtk {
class Widget;
}

namespace pexaro {
class QuestionsDisplayNotifier;
}

namespace pexaro::gallery {

struct QuestionSheetsSample {
  QuestionPtr objective;
  std::optional<std::string> selected;
  std::optional<AnswerResult> result;  // confirmed answer with community statistics
  QuestionPtr discursive;
  EnemQuestionPtr enem;
  EnemAnswerState enemState;
};

QuestionSheetsSample builtInQuestionSheetsSample();

// Cards of an answered olympiad question and an answered ENEM question with their menus, then a
// discursive question with its answer panel, on the bank's page colour.
Gtk::Widget* questionSheetsPage(const QuestionSheetsSample& sample,
                                QuestionsDisplayNotifier& display);

const std::vector<BlockInfo>& questionSheetBlocks();
// nullptr for a name that is not one of these blocks.
std::unique_ptr<Gtk::Widget> buildQuestionSheetBlock(const std::string& name);

}  // namespace pexaro::gallery
