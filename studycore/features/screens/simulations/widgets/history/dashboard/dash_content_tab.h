#pragma once
// The dashboard's content tab: the period and source chips over the answer analytics (summary,
// focus topics, every topic, ENEM areas, difficulty against the expected rate, time, exam years).

#include <optional>
#include <string>

#include "features/screens/simulations/controllers/simulation_analytics_controller.h"
#include "features/screens/simulations/widgets/history/dashboard/history_tab_host.h"

namespace pexaro {

class DashContentTab : public HistoryTabHost {
 public:
  explicit DashContentTab(SimulationAnalyticsController& controller);

 protected:
  Gtk::Widget* buildView(const Responsive& r) override;
  void firstLoad() override;

 private:
  Gtk::Widget* filterBar(const Responsive& r);
  Gtk::Widget* body(const Responsive& r);
  SimulationAnalyticsController& ctrl_;
};

// The content panels of one analytics reply, arranged for the window (two columns from 1024).
// `practiceSource`: the source the focus panel's "Treinar agora" practises (none: every source).
Gtk::Widget* dashContentLayout(const Responsive& r, const SimAnalytics& analytics,
                               std::optional<std::string> practiceSource = std::nullopt);

}  // namespace pexaro
