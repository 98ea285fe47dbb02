#pragma once
// The dashboard's overview tab: the career hero, four headline numbers, the weekly habit with the
// workbook export, the evolution of scores, the average per olympiad and the latest exams.

#include "core/async/lifetime.h"
#include "features/screens/simulations/controllers/simulation_history_controller.h"
#include "features/screens/simulations/widgets/history/dashboard/history_tab_host.h"

namespace pexaro {

class DashOverviewTab : public HistoryTabHost {
 public:
  DashOverviewTab(SimulationHistoryController& controller, HistoryOpen open);
  bool exporting() const { return exporting_; }
  // "Exportar planilha": one export at a time; its outcome ends in at most one toast.
  Task<void> exportWorkbook();

 protected:
  Gtk::Widget* buildView(const Responsive& r) override;
  void firstLoad() override;

 private:
  Gtk::Widget* layout(const Responsive& r, const IndividualStats& stats);
  Gtk::Widget* habitPanel(const Responsive& r, const IndividualStats& stats);
  SimulationHistoryController& ctrl_;
  HistoryOpen open_;
  bool exporting_ = false;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
