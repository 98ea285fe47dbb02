#include "features/screens/simulations/widgets/history/dashboard/history_exam_tabs.h"

#include "features/screens/simulations/models/my_sim_view.h"
#include "features/screens/simulations/widgets/history/dashboard/dash_rules.h"
#include "features/screens/simulations/widgets/history/my_sim/my_sim_blocks.h"
#include "features/screens/simulations/widgets/history/room/room_blocks.h"
#include "features/screens/simulations/widgets/history/ui/history_states.h"

namespace pexaro {

namespace {

Gtk::Widget* examStandBy(const Responsive& r, SimulationHistoryController& ctrl,
                         const std::string& roomId, HistoryTabView view) {
  if (view == HistoryTabView::error) {
    SimulationHistoryController* c = &ctrl;
    return Gtk::make_managed<HistoryErrorView>(r, historyErrorText(ctrl.roomError()),
                                               [c, roomId] { spawn(c->retryRoom(roomId)); });
  }
  return Gtk::make_managed<HistoryLoadingView>(r);
}

}  // namespace

HistoryMySimTab::HistoryMySimTab(SimulationHistoryController& controller, std::string roomId,
                                 bool solo)
    : HistoryTabHost(controller), ctrl_(controller), roomId_(std::move(roomId)), solo_(solo) {
  set_name("history-my-sim-tab");
  rebuild();
}

void HistoryMySimTab::firstLoad() {
  spawn(ctrl_.loadRoom(roomId_));
}

Gtk::Widget* HistoryMySimTab::buildView(const Responsive& r) {
  // Statistics of another room (a load not yet begun here) count as still loading.
  const bool mine = ctrl_.roomId() == roomId_;
  const auto state = mine ? ctrl_.roomState() : HistoryLoadState::idle;
  const bool empty = !ctrl_.roomStats() || !ctrl_.roomStats()->myResult;
  const HistoryTabView view = historyTabView(state, empty);
  if (view == HistoryTabView::loading || view == HistoryTabView::error)
    return examStandBy(r, ctrl_, roomId_, view);
  if (view == HistoryTabView::empty)
    return Gtk::make_managed<HistoryEmptyView>(r, "Sem resultado",
                                               "Você não participou deste simulado.");
  const RoomStats& stats = *ctrl_.roomStats();
  const MySimView model(ctrl_.insights(), stats);
  std::vector<Gtk::Widget*> extra;
  if (solo_)
    for (auto block : soloRoomBlocks(stats)) extra.push_back(roomBlockWidget(r, stats, block));
  auto* layout = Gtk::make_managed<MySimViewLayout>(r, model, extra);
  SimulationHistoryController* ctrl = &ctrl_;
  std::string id = roomId_;
  return withRefresh(*layout, [ctrl, id] { return ctrl->loadRoom(id, true); });
}

HistoryRoomTab::HistoryRoomTab(SimulationHistoryController& controller, std::string roomId,
                               std::function<void(const std::string&)> openProfile)
    : HistoryTabHost(controller),
      ctrl_(controller),
      roomId_(std::move(roomId)),
      openProfile_(std::move(openProfile)) {
  set_name("history-room-tab");
  rebuild();
}

void HistoryRoomTab::firstLoad() {
  spawn(ctrl_.loadRoom(roomId_));
}

Gtk::Widget* HistoryRoomTab::buildView(const Responsive& r) {
  const bool mine = ctrl_.roomId() == roomId_;
  const auto state = mine ? ctrl_.roomState() : HistoryLoadState::idle;
  const HistoryTabView view = historyTabView(state, !ctrl_.roomStats());
  if (view != HistoryTabView::content) return examStandBy(r, ctrl_, roomId_, view);
  auto* layout = Gtk::make_managed<RoomView>(r, *ctrl_.roomStats(), openProfile_);
  SimulationHistoryController* ctrl = &ctrl_;
  std::string id = roomId_;
  return withRefresh(*layout, [ctrl, id] { return ctrl->loadRoom(id, true); });
}

}  // namespace pexaro
