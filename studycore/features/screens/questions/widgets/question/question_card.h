#pragma once
// One olympiad question to read and answer: header, statement, figures, alternatives, the
// confirm button, and after confirmation the result banner and the official solution; a
// discursive question gets the written-answer panel instead. Drawn in the bank's card style.
//
// The card holds no answer state: the host sets it (setAnswerState, or follow() to track the
// controller's per-question notifier) and receives the student's actions.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <gtkmm/box.h>

#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/screens/questions/models/question_model.h"
#include "features/screens/questions/services/answer_state_store.h"
#include "features/screens/questions/widgets/question/question_answer_panels.h"
#include "features/screens/questions/widgets/shared/question_card_looks.h"

namespace pexaro {

class DiscursiveAnswerPanel;
class FigureSource;
class QuestionsDisplayNotifier;

struct QuestionCardActions {
  std::function<void(const std::string& alternativeId)> onSelect;
  std::function<Task<void>()> onConfirm;  // optional
  std::function<void()> onNext;           // optional: the banner's "Próxima"
  // Optional: enables striking alternatives out (the host toggles the id in its struck set).
  std::function<void(const std::string& alternativeId)> onToggleStrike;
};

// What the student set on a card that a list would lose when it gives the card's place to
// another question: whether the solution is open, and the written answer of a discursive
// question (its whole panel: text, photos, a correction on its way). The cards of one list
// share one; a card without one keeps them only while it lives.
class QuestionCardMemory {
 public:
  QuestionCardMemory() = default;
  ~QuestionCardMemory();
  QuestionCardMemory(const QuestionCardMemory&) = delete;
  QuestionCardMemory& operator=(const QuestionCardMemory&) = delete;

  std::optional<bool> solutionOpen(const std::string& questionId) const;
  void setSolutionOpen(const std::string& questionId, bool open);
  // The panel kept for the question, handed over with its reference; none when there is none.
  DiscursiveAnswerPanel* takePanel(const std::string& questionId);
  // Takes the caller's reference to an unparented panel: kept once the student has started an
  // answer, dropped while it is untouched.
  void keepPanel(const std::string& questionId, DiscursiveAnswerPanel* panel);
  std::size_t keptPanels() const { return panels_.size(); }

 private:
  std::map<std::string, bool> solutionOpen_;
  std::map<std::string, DiscursiveAnswerPanel*> panels_;
};

struct QuestionCardOptions {
  bool hideAnswerControls = false;  // the host confirms elsewhere
  bool hideMenu = false;
  Gtk::Widget* headerTrailing = nullptr;       // managed; placed at the right end of the header
  std::shared_ptr<FigureSource> figures;       // none: the shared figure cache
  std::shared_ptr<QuestionCardMemory> memory;  // none: the card's own, for its lifetime
  // Followed from the start, as follow() would: the card is built once, in its state.
  std::shared_ptr<StateNotifier<QuestionAnswerState>> state;
};

class QuestionCard : public Gtk::Box {
 public:
  // The notifier must outlive the card.
  QuestionCard(QuestionPtr question, QuestionsDisplayNotifier& display, QuestionCardActions actions,
               QuestionCardOptions options = {});
  ~QuestionCard() override;

  void setQuestion(QuestionPtr question);
  void setAnswerState(const QuestionAnswerState& state);
  // Tracks a notifier of the answer state store (the card keeps it alive while it follows).
  void follow(std::shared_ptr<StateNotifier<QuestionAnswerState>> state);
  void setStruckIds(std::set<std::string> ids);
  void setOnNext(std::function<void()> onNext);

  const QuestionPtr& question() const { return question_; }
  const QuestionAnswerState& answerState() const { return state_; }

 private:
  class Body;
  void rebuild();
  void rememberSolution();
  void releaseDiscursive();
  void updateAnswerParts();
  Task<void> handleConfirm();
  QuestionPtr question_;
  QuestionsDisplayNotifier& display_;
  QuestionCardActions actions_;
  QuestionCardOptions options_;
  QuestionAnswerState state_;
  std::set<std::string> struckIds_;
  std::optional<bool> solutionExpanded_;  // kept across rebuilds of the same question
  std::shared_ptr<StateNotifier<QuestionAnswerState>> followed_;
  Subscription followConnection_, displayChanged_;
  Body* body_ = nullptr;
  ConfirmButtonMemory confirmShown_;
  // The frame is made again on a theme switch: the new one eases from the old one's look.
  qcard::LookMemory frameLook_;
  DiscursiveAnswerPanel* discursive_ = nullptr;  // held across rebuilds
  std::string discursiveFor_;
  unsigned long destroyHandler_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace pexaro
