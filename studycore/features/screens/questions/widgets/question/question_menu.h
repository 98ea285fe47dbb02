#pragma once
// The olympiad card's menu: inline icons and a pop-up from 700 px, one overflow button opening
// an action sheet below; and the actions behind its entries (copy, link, details, community
// statistics, asking the AI tutor, report).

#include <memory>
#include <optional>
#include <string>

#include <gtkmm/box.h>

#include "core/notify/change_notifier.h"
#include "features/screens/questions/models/answer_result.h"
#include "features/screens/questions/models/question_model.h"

namespace pexaro {

class QuestionsDisplayNotifier;
class WindowWidthWatch;

// Rebuilds its form when the window width crosses 700 and when setAnswer changes what it
// offers. `display` (the bank page's notifier) must outlive it.
class QuestionMenuButton : public Gtk::Box {
 public:
  QuestionMenuButton(QuestionPtr question, QuestionsDisplayNotifier& display);
  ~QuestionMenuButton() override;

  // The card's own selection, confirmation and result, passed on unchanged.
  void setAnswer(std::optional<std::string> selectedAlternativeId, bool isConfirmed,
                 std::optional<AnswerResult> result);

  QuestionPtr question() const { return question_; }

 private:
  void rebuild();
  void openMore(Gtk::Widget& anchor);

  QuestionPtr question_;
  QuestionsDisplayNotifier& display_;
  std::optional<std::string> selectedAlternativeId_;
  bool isConfirmed_ = false;
  std::optional<AnswerResult> result_;
  std::unique_ptr<WindowWidthWatch> widthWatch_;
  Subscription displayChanged_;
  std::optional<bool> builtWide_;
};

// The menu's actions, also called by the card itself. `context` is any widget of the page.
struct QuestionMenuActions {
  static void copyStatement(Gtk::Widget& context, const QuestionModel& question);
  static void copyLink(Gtk::Widget& context, const QuestionModel& question);
  static void showReport(Gtk::Widget& context, const QuestionModel& question,
                         QuestionsDisplayNotifier& display);
  // The AI tutor's chat over the page, with the question attached.
  static void askAi(Gtk::Widget& context, const QuestionModel& question);
  // "Sobre a questão": a dialog from 700 px, a sheet below.
  static void showStats(Gtk::Widget& context, QuestionPtr question,
                        QuestionsDisplayNotifier& display);
  // Only when `result` carries statistics with at least one attempt.
  static void showCommunityStats(Gtk::Widget& context, QuestionPtr question,
                                 const AnswerResult& result,
                                 std::optional<std::string> selectedAlternativeId,
                                 QuestionsDisplayNotifier& display);
  // The action sheet of narrow windows.
  static void showActionsSheet(Gtk::Widget& context, QuestionPtr question,
                               std::optional<AnswerResult> result, bool isConfirmed,
                               std::optional<std::string> selectedAlternativeId,
                               QuestionsDisplayNotifier& display);
};

// The details view itself, for hosts that frame it (gallery, tests): the dialog or the sheet.
Gtk::Widget* buildQuestionDetailsDialog(QuestionPtr question, QuestionsDisplayNotifier& display);
Gtk::Widget* buildQuestionDetailsSheet(QuestionPtr question, QuestionsDisplayNotifier& display);

}  // namespace pexaro
