#pragma once
// The two tabs of one finished exam: the student's own performance and the room's standings and
// answer key. Both ask the history controller for the room after their first frame; the
// controller fetches it once.

#include <functional>
#include <string>

#include "features/screens/simulations/controllers/simulation_history_controller.h"
#include "features/screens/simulations/widgets/history/dashboard/history_tab_host.h"

namespace pexaro {

class HistoryMySimTab : public HistoryTabHost {
 public:
  HistoryMySimTab(SimulationHistoryController& controller, std::string roomId, bool solo);

 protected:
  Gtk::Widget* buildView(const Responsive& r) override;
  void firstLoad() override;

 private:
  SimulationHistoryController& ctrl_;
  std::string roomId_;
  bool solo_;
};

class HistoryRoomTab : public HistoryTabHost {
 public:
  HistoryRoomTab(SimulationHistoryController& controller, std::string roomId,
                 std::function<void(const std::string& username)> openProfile = {});

 protected:
  Gtk::Widget* buildView(const Responsive& r) override;
  void firstLoad() override;

 private:
  SimulationHistoryController& ctrl_;
  std::string roomId_;
  std::function<void(const std::string&)> openProfile_;
};

}  // namespace pexaro
