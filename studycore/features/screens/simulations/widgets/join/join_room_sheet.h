#pragma once
// Joining a room by its six-character code: six boxes over one hidden field that joins as soon
// as the sixth character arrives (typed or pasted). A centred dialog on wide windows, a bottom
// sheet on narrow ones.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/entry.h>

#include "core/async/task.h"
#include "core/router/router.h"
#include "features/screens/simulations/models/simulation_room.h"
#include "features/screens/simulations/services/simulation_result.h"
#include "features/screens/simulations/widgets/join/join_code_entry.h"

namespace pexaro {

class JoinCodeBox;
class Surface;

class JoinRoomBottomSheet : public Gtk::Box {
 public:
  using JoinCall = std::function<Task<SimulationResult<JoinRoomData>>(std::string)>;
  using OnJoined = std::function<void(const std::string& roomId)>;

  // `join` defaults to the backend call; `onJoined` to opening the waiting room.
  JoinRoomBottomSheet(bool desktop, JoinCall join = {}, OnJoined onJoined = {});
  ~JoinRoomBottomSheet() override;

  // The dialog form from 700 wide, the sheet form below.
  static PushResult show(Gtk::Widget& context, JoinCall join = {}, OnJoined onJoined = {});

  Gtk::Entry& field() { return field_; }
  const JoinCodeEntry& entry() const { return entry_; }
  Surface& submitButton() { return *submit_; }
  std::string submitLabel() const;

 private:
  Gtk::Widget* buildCodeInput();
  Surface* buildSubmitButton();
  void onChanged();
  void submit(std::optional<std::string> code);
  void refresh();

  bool desktop_;
  JoinCall join_;
  OnJoined onJoined_;
  JoinCodeEntry entry_;
  Gtk::Entry field_;
  std::vector<JoinCodeBox*> boxes_;
  Surface* submit_ = nullptr;
  Gtk::Label* submitText_ = nullptr;
  Gtk::Box* submitIcon_ = nullptr;
  bool settingText_ = false;
};

}  // namespace pexaro
