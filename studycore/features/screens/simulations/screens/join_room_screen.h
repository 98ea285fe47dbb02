#pragma once
// The invitation link's page: a preview of the room read without joining, one button to join
// (or to sign in first, the link kept for after), and the error view of a room that cannot be
// joined.

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>

#include "core/async/task.h"
#include "features/screens/simulations/models/simulation_room.h"
#include "features/screens/simulations/services/simulation_result.h"

namespace pexaro {

struct JoinRoomScreenDeps {
  std::function<Task<SimulationResult<RoomPreviewData>>(std::string)> preview;
  std::function<Task<SimulationResult<JoinRoomData>>(std::string)> join;
  std::function<bool()> signedIn;
  std::function<void(const std::string&)> savePendingDeepLink;
  std::function<void(const std::string&)> go;
  // Bound to the app's services and router.
  static JoinRoomScreenDeps production();
};

class JoinRoomScreen : public Gtk::ScrolledWindow {
 public:
  explicit JoinRoomScreen(std::string code,
                          JoinRoomScreenDeps deps = JoinRoomScreenDeps::production());
  ~JoinRoomScreen() override;

  bool loading() const { return loading_; }
  bool joining() const { return joining_; }
  const std::optional<std::string>& errorCode() const { return error_; }

 private:
  Task<void> loadPreview();
  Task<void> handleJoin();
  void handleGoToAuth();
  void rebuild();
  Gtk::Widget* buildPreview();
  Gtk::Widget* buildError();

  std::string code_;
  JoinRoomScreenDeps deps_;
  std::optional<RoomPreviewData> preview_;
  bool loading_ = true;
  std::optional<std::string> error_;
  bool joining_ = false;
  Gtk::Box page_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL};
};

}  // namespace pexaro
