#pragma once
// The waiting room: every member of a room waits here until the host starts the exam. Draws the
// lobby from its room controller, asks for confirmations, reports every action as a toast, lays
// the start countdown over everything and leaves when the room starts, closes, expires or the
// user is removed.

#include <functional>
#include <memory>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/overlay.h>

#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/screens/simulations/controllers/simulation_room_controller.h"
#include "features/screens/simulations/widgets/lobby/invite_friends_sheet.h"

namespace pexaro {

class FullscreenCountdownOverlay;

struct SimulationWaitScreenDeps {
  // Empty here; production() fills every call (tests bring their own, with no backend).
  SimulationRoomCalls calls;
  std::function<Task<SimulationResult<int64_t>>(std::string)> extendRoom;
  std::function<Task<SimulationResult<RoomAck>>(std::string, Json)> updateRoomConfig;
  InviteFriendsCalls invite;
  std::function<void(const std::string&)> go;
  std::function<void(const std::string&)> copyText;
  static SimulationWaitScreenDeps production();
};

class SimulationWaitScreen : public Gtk::Overlay {
 public:
  explicit SimulationWaitScreen(
      std::string roomId, SimulationWaitScreenDeps deps = SimulationWaitScreenDeps::production());
  ~SimulationWaitScreen() override;

  SimulationRoomController& controller() { return *ctrl_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void onControllerUpdate();
  void rebuild();
  Gtk::Widget* buildAppBar();
  Gtk::Widget* buildBody();
  Gtk::Widget* buildError();
  Gtk::Widget* buildLobby();
  Gtk::Widget* buildMobileLayout();
  Gtk::Widget* buildDesktopLayout();
  void syncCountdownOverlay();
  void afterFrame(std::function<void()> step);
  void leaveWith(std::function<void()> toast);

  Task<void> handleStart();
  void onCountdownEnd();
  Task<void> handleKick(std::string userId);
  Task<void> handleRegenerateCode();
  void handleCopyLink();
  void handleShare();
  void showQr();
  void handleEdit();
  void handleInviteFriends();
  Task<void> handleExtend();
  void showRoomOptions();
  Task<void> showCloseRoomDialog();
  Task<void> showLeaveRoomDialog();
  std::string expiryHint() const;
  // Everything the page is drawn from: a notification that leaves it unchanged rebuilds nothing.
  std::string viewKey() const;

  std::string roomId_;
  SimulationWaitScreenDeps deps_;
  std::unique_ptr<SimulationRoomController> ctrl_;
  Subscription ctrlSub_, countdownSub_;
  Gtk::Box page_{Gtk::ORIENTATION_VERTICAL};
  FullscreenCountdownOverlay* overlay_ = nullptr;
  int widthClass_ = -1;
  std::string builtKey_;
  bool leaving_ = false;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
