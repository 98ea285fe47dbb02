#pragma once
// "Editar sala": the host changes a waiting room's settings for everybody already in it. A
// desktop dialog from 700 of width, a bottom sheet below. Sends only what changed, in one call;
// the lobby learns of the new settings through its own room updates.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include <gtkmm/box.h>
#include <gtkmm/entry.h>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/models/json_kinds.h"
#include "core/router/router.h"
#include "features/screens/simulations/models/simulation_room.h"
#include "features/screens/simulations/services/simulation_result.h"
#include "features/screens/simulations/widgets/lobby/room_edit_rules.h"

namespace pexaro {

class ConfigRoomStyleSection;
class Surface;

class RoomEditSheet : public Gtk::Box {
 public:
  // Room id and patch; the reply carries an error code or none.
  using UpdateCall = std::function<Task<SimulationResult<std::monostate>>(std::string, Json)>;

  // `update` defaults to the backend's update_room_config.
  RoomEditSheet(const SimulationRoom& room, int64_t memberCount, bool desktop,
                UpdateCall update = {});
  ~RoomEditSheet() override;

  // The dialog form from 700 wide, the sheet form below; completes when it closes.
  static PushResult show(Gtk::Widget& context, const SimulationRoom& room, int64_t memberCount,
                         UpdateCall update = {});

  const RoomEditForm& form() const { return form_; }
  bool saving() const { return saving_; }
  Gtk::Entry& titleField() { return title_; }
  // The save button's action.
  void save();
  // Where its toasts show: the page that opened it (else the window's overlay layer).
  void toastsTo(Gtk::Widget& opener);

 private:
  void buildForm(Gtk::Box& into);
  void queueRebuild();
  void rebuildGroups();
  Gtk::Widget* stepper(const std::string& name, int64_t value, int64_t min, int64_t max,
                       const std::string& unit, std::function<void(int64_t)> offer);
  Gtk::Widget* switchRow(const std::string& name, const std::string& label, bool value,
                         std::function<void(bool)> onChange);
  Surface* buildSaveButton(bool fullWidth);
  void refreshSaveButton();
  void close();

  std::string roomId_;
  RoomEditForm form_;
  bool desktop_;
  UpdateCall update_;
  bool saving_ = false;
  bool rebuildQueued_ = false;
  Gtk::Entry title_;
  Gtk::Box groups_{Gtk::ORIENTATION_VERTICAL, 0};
  ConfigRoomStyleSection* style_ = nullptr;
  Surface* save_ = nullptr;
  Gtk::Box* saveIcon_ = nullptr;
  // Toasts go to the page that opened the sheet: they may wait their turn past its closing.
  Gtk::Widget* opener_ = nullptr;
  LifetimeObserver openerAlive_;
  Gtk::Widget& toastContext();
  LifetimeToken lifetime_;
};

}  // namespace pexaro
