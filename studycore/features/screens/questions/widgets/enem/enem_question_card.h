#pragma once
// One ENEM question to read and answer: the discipline bar, the header chips, the numbered
// statement, the figures the statement does not show, alternatives A to E, and the confirm
// button or, once confirmed, the result banner. Drawn in the bank's card style.
//
// The card holds no answer state: the host sets it (setState, or follow() to track the
// controller's per-question notifier) and receives the student's actions.

#include <functional>
#include <memory>
#include <string>

#include <gtkmm/box.h>

#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/screens/questions/models/enem_models.h"
#include "features/screens/questions/services/answer_state_store.h"
#include "features/screens/questions/widgets/question/question_answer_panels.h"
#include "features/screens/questions/widgets/shared/question_card_looks.h"

namespace pexaro {

class FigureSource;
class QuestionsDisplayNotifier;

struct EnemQuestionCardActions {
  std::function<void(const std::string& letter)> onSelect;
  std::function<Task<void>()> onConfirm;
  std::function<void()> onNext;  // optional: the banner's "Próxima"
};

struct EnemQuestionCardOptions {
  bool hideAnswerControls = false;        // the host confirms elsewhere
  std::shared_ptr<FigureSource> figures;  // none: the shared figure cache
};

class EnemQuestionCard : public Gtk::Box {
 public:
  // The notifier must outlive the card.
  EnemQuestionCard(EnemQuestionPtr question, QuestionsDisplayNotifier& display,
                   EnemQuestionCardActions actions, EnemQuestionCardOptions options = {});
  ~EnemQuestionCard() override;

  void setQuestion(EnemQuestionPtr question);
  void setState(const EnemAnswerState& state);
  // Tracks a notifier of the answer state store (the card keeps it alive while it follows).
  void follow(std::shared_ptr<StateNotifier<EnemAnswerState>> state);
  void setOnNext(std::function<void()> onNext);

  const EnemQuestionPtr& question() const { return question_; }
  const EnemAnswerState& state() const { return state_; }

 private:
  class Body;
  void rebuild();
  void updateAnswerParts();
  Task<void> handleConfirm();
  EnemQuestionPtr question_;
  QuestionsDisplayNotifier& display_;
  EnemQuestionCardActions actions_;
  EnemQuestionCardOptions options_;
  EnemAnswerState state_;
  std::shared_ptr<StateNotifier<EnemAnswerState>> followed_;
  Subscription followConnection_, displayChanged_;
  Body* body_ = nullptr;
  ConfirmButtonMemory confirmShown_;
  // The tiles and the frame are made again on each change: these ease the new ones from the old.
  qcard::LookMemory tileLooks_, frameLook_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace pexaro
