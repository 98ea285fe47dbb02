#pragma once
// Gallery pages of the question cards: olympiad and ENEM cards in given answer states, and the
// one-per-page views over live list controllers. The questions come from the caller (the widget
// tests load them from pexaro-devbackend), so each page is what the bank would show for them.

#include <memory>
#include <vector>

#include "features/screens/questions/models/enem_models.h"
#include "features/screens/questions/models/question_model.h"
#include "features/screens/questions/services/answer_state_store.h"

namespace Gtk {
class Widget;
}

namespace pexaro {
class EnemController;
class FigureSource;
class QuestionsController;
class QuestionsDisplayNotifier;
}  // namespace pexaro

namespace pexaro::gallery {

struct OlympiadCardSample {
  QuestionPtr question;
  QuestionAnswerState state;
};
struct EnemCardSample {
  EnemQuestionPtr question;
  EnemAnswerState state;
};

// A page in the bank's reading theme holding the cards one below the other; the page scrolls.
// The notifier must outlive the page.
std::unique_ptr<Gtk::Widget> olympiadCardsBlock(const std::vector<OlympiadCardSample>& samples,
                                                QuestionsDisplayNotifier& display,
                                                std::shared_ptr<FigureSource> figures = {});
std::unique_ptr<Gtk::Widget> enemCardsBlock(const std::vector<EnemCardSample>& samples,
                                            QuestionsDisplayNotifier& display,
                                            std::shared_ptr<FigureSource> figures = {});

// The one-per-page views over the controllers (which must outlive the page).
std::unique_ptr<Gtk::Widget> olympiadPageViewBlock(QuestionsController& controller,
                                                   QuestionsDisplayNotifier& display,
                                                   std::shared_ptr<FigureSource> figures = {});
std::unique_ptr<Gtk::Widget> enemPageViewBlock(EnemController& controller,
                                               QuestionsDisplayNotifier& display,
                                               std::shared_ptr<FigureSource> figures = {});

}  // namespace pexaro::gallery
