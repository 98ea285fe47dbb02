#pragma once
// The loaded olympiad questions one at a time: a progress line, the current card in a
// scrollable page, and a bottom bar with the confirm button or result banner, the position
// counter and "Anterior" / "Próxima". Times each page itself and loads more near the end.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtkmm/box.h>

#include "core/async/task.h"
#include "core/models/json_kinds.h"
#include "core/notify/change_notifier.h"
#include "features/screens/questions/models/question_model.h"

namespace pexaro {

class FigureSource;
class QuestionsController;
class QuestionsDisplayNotifier;

struct QuestionPageViewOptions {
  int initialPage = 0;
  std::function<void(int index)> onPageChanged;  // optional
  std::function<Task<void>()> onRefresh;         // optional: pull to refresh
  // Optional: the after-answer step of an accepted answer (streak, achievements), given the
  // reply's streak object.
  std::function<Task<void>(std::optional<Json> streak)> onAnswerCompleted;
  // Optional: wraps the card (attach mode's selectable frame); returns the widget to show.
  std::function<Gtk::Widget&(Gtk::Widget& card, const QuestionPtr& question)> wrapCard;
  std::shared_ptr<FigureSource> figures;
};

class QuestionPageViewMode : public Gtk::Box {
 public:
  // The controller and notifier must outlive the view.
  QuestionPageViewMode(QuestionsController& controller, QuestionsDisplayNotifier& display,
                       QuestionPageViewOptions options = {});
  ~QuestionPageViewMode() override;

  int currentPage() const { return currentPage_; }
  // The page shown: currentPage clamped to the loaded list.
  int safePage() const;
  void goTo(int index);
  Task<void> confirmAnswer();
  int pageSeconds() const;

 private:
  class Impl;
  void refreshView();
  void rebuildBottomBar();
  QuestionsController& controller_;
  QuestionsDisplayNotifier& display_;
  QuestionPageViewOptions options_;
  int currentPage_ = 0;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pexaro
