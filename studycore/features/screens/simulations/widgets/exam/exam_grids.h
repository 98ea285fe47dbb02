#pragma once
// The exam details sheet's pieces: the statistic cards, the grid of question numbers that marks
// the current question, and its legend. They hold no exam state and read the controller.

#include <cstdint>
#include <functional>
#include <vector>

#include <gtkmm/box.h>

#include "core/notify/change_notifier.h"

namespace Gtk {
class FlowBox;
}

namespace pexaro {

class SimulationExamController;

namespace examsheet {
class SheetQuestionCell;
}

// The cards "Tempo Restante", "Respondidas", "Em branco", and "Para revisar" and "Código da Sala"
// when they apply, two per row. Follows the remaining seconds; refresh() rereads everything.
class ExamStatsGrid : public Gtk::Box {
 public:
  explicit ExamStatsGrid(SimulationExamController& controller);
  ~ExamStatsGrid() override;
  void refresh();

 private:
  SimulationExamController& controller_;
  Gtk::Box* rows_ = nullptr;
  Subscription ticking_;
};

// One numbered cell per question, wrapped into rows; a tap reports the question's index. It
// subscribes to nothing: its owner calls refresh() when the controller notifies.
class ExamQuestionGrid : public Gtk::Box {
 public:
  ExamQuestionGrid(SimulationExamController& controller, std::function<void(int64_t)> onSelect);
  ~ExamQuestionGrid() override;
  void refresh();

 private:
  SimulationExamController& controller_;
  std::function<void(int64_t)> onSelect_;
  Gtk::FlowBox* flow_ = nullptr;
  std::vector<examsheet::SheetQuestionCell*> cells_;
};

// "Atual", "Respondida", "Em branco" and "Revisar".
class ExamGridLegend : public Gtk::Box {
 public:
  ExamGridLegend();
};

}  // namespace pexaro
