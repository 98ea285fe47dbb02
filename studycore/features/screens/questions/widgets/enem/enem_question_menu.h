#pragma once
// The ENEM card's menu: six inline icons from 700 px, one overflow button opening the action
// sheet below; and the actions behind its entries.

#include <memory>
#include <optional>

#include <gtkmm/box.h>

#include "core/notify/change_notifier.h"
#include "features/screens/questions/models/enem_models.h"

namespace pexaro {

class QuestionsDisplayNotifier;
class WindowWidthWatch;

// `display` (the bank page's notifier) must outlive it.
class EnemQuestionMenuButton : public Gtk::Box {
 public:
  EnemQuestionMenuButton(EnemQuestionPtr question, QuestionsDisplayNotifier& display);
  ~EnemQuestionMenuButton() override;

  void setState(EnemAnswerState state);

  EnemQuestionPtr question() const { return question_; }

 private:
  void rebuild();

  EnemQuestionPtr question_;
  QuestionsDisplayNotifier& display_;
  EnemAnswerState state_;
  std::unique_ptr<WindowWidthWatch> widthWatch_;
  Subscription displayChanged_;
  std::optional<bool> builtWide_;
};

struct EnemMenuActions {
  static void copyStatement(Gtk::Widget& context, const EnemQuestionModel& question);
  static void copyLink(Gtk::Widget& context, const EnemQuestionModel& question);
  static void showReport(Gtk::Widget& context, const EnemQuestionModel& question,
                         QuestionsDisplayNotifier& display);
  // The AI tutor's chat over the page, with the question attached.
  static void askAi(Gtk::Widget& context, const EnemQuestionModel& question);
  static void showStats(Gtk::Widget& context, EnemQuestionPtr question,
                        QuestionsDisplayNotifier& display);
  // Only when the state's result carries statistics with at least one attempt.
  static void showCommunityStats(Gtk::Widget& context, const EnemAnswerState& state,
                                 QuestionsDisplayNotifier& display);
  static void showActionsSheet(Gtk::Widget& context, EnemQuestionPtr question,
                               EnemAnswerState state, QuestionsDisplayNotifier& display);
};

Gtk::Widget* buildEnemDetailsDialog(EnemQuestionPtr question, QuestionsDisplayNotifier& display);
Gtk::Widget* buildEnemDetailsSheet(EnemQuestionPtr question, QuestionsDisplayNotifier& display);

}  // namespace pexaro
