#pragma once
// The loaded ENEM questions one at a time: a progress line, the current card in a scrollable
// page, and a bottom bar with the confirm button or result banner (with "Próxima"), the
// position counter and "Anterior" / "Próxima". Times each page itself and loads more two
// questions before the end.

#include <functional>
#include <memory>
#include <optional>

#include <gtkmm/box.h>

#include "core/async/task.h"
#include "core/models/json_kinds.h"
#include "features/screens/questions/models/enem_models.h"

namespace pexaro {

class EnemController;
class FigureSource;
class QuestionsDisplayNotifier;

struct EnemPageViewOptions {
  int initialPage = 0;
  std::function<Task<void>()> onRefresh;  // optional: pull to refresh
  // Optional: the after-answer step of an accepted answer, given the reply's streak object.
  std::function<Task<void>(std::optional<Json> streak)> onAnswerCompleted;
  // Optional: wraps the card (attach mode's selectable frame); returns the widget to show.
  std::function<Gtk::Widget&(Gtk::Widget& card, const EnemQuestionPtr& question)> wrapCard;
  std::shared_ptr<FigureSource> figures;
};

class EnemPageViewMode : public Gtk::Box {
 public:
  // The controller and notifier must outlive the view.
  EnemPageViewMode(EnemController& controller, QuestionsDisplayNotifier& display,
                   EnemPageViewOptions options = {});
  ~EnemPageViewMode() override;

  int currentPage() const { return currentPage_; }
  int safePage() const;
  void goTo(int index);
  Task<void> confirmAnswer();
  int pageSeconds() const;

 private:
  class Impl;
  void refreshView();
  void rebuildBottomBar();
  EnemController& controller_;
  QuestionsDisplayNotifier& display_;
  EnemPageViewOptions options_;
  int currentPage_ = 0;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pexaro
