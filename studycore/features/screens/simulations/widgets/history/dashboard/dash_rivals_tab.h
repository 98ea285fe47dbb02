#pragma once
// The dashboard's rivals tab: the people met in exam rooms, the summary of the head-to-head
// record and one card per rival with the challenge to a duel.

#include "features/screens/simulations/controllers/simulation_analytics_controller.h"
#include "features/screens/simulations/widgets/history/dashboard/history_tab_host.h"

namespace pexaro {

class DashRivalsTab : public HistoryTabHost {
 public:
  // `openProfile` takes a username.
  DashRivalsTab(SimulationAnalyticsController& controller, HistoryOpen open,
                HistoryOpen openProfile = {});

 protected:
  Gtk::Widget* buildView(const Responsive& r) override;
  void firstLoad() override;

 private:
  SimulationAnalyticsController& ctrl_;
  HistoryOpen open_, openProfile_;
};

Gtk::Widget* dashRivalCard(const Responsive& r, const SimRival& rival, const HistoryOpen& open,
                           const HistoryOpen& openProfile);

}  // namespace pexaro
