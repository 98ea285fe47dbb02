#pragma once
// The details of the running exam: the statistic cards, the grid of question numbers with its
// legend and, while the exam may be handed in, the hand-in button. A bottom sheet on narrow
// windows, a desktop dialog from 700 wide; the body follows the controller while it is open.

#include <cstdint>
#include <functional>

#include <gtkmm/box.h>

#include "core/notify/change_notifier.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

class ExamQuestionGrid;
class ExamStatsGrid;
class SimulationExamController;

// In the sheet form the whole sheet; in the dialog form the dialog's body (show() adds the
// dialog's frame and actions).
class ExamInfoSheet : public Gtk::Box {
 public:
  // `onSubmit` none: no hand-in button. `windowHeight` caps the sheet form at 90 %.
  ExamInfoSheet(SimulationExamController& controller, std::function<void(int64_t)> onSelect,
                std::function<void()> onSubmit, bool dialogForm, double windowHeight = 0);
  ~ExamInfoSheet() override;

  bool dialogForm() const { return dialogForm_; }
  bool hasSubmit() const { return static_cast<bool>(onSubmit_); }

  // Opens the sheet (below 700 wide) or the dialog over `context`'s window; gives the content.
  static ExamInfoSheet* show(Gtk::Widget& context, SimulationExamController& controller,
                             std::function<void(int64_t)> onSelect, std::function<void()> onSubmit);

 private:
  Gtk::Widget* buildBody(bool dialog);
  void buildSheet(double windowHeight);
  void refresh();

  SimulationExamController& controller_;
  std::function<void(int64_t)> onSelect_;
  std::function<void()> onSubmit_;
  bool dialogForm_;
  ExamStatsGrid* stats_ = nullptr;
  ExamQuestionGrid* grid_ = nullptr;
  Subscription listening_;
};

}  // namespace pexaro
