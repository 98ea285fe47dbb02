#pragma once
// "Convidar quem você segue": the people the student follows and who follow back, each with a
// check box; the ticked ones get an invitation at the top of their mock-exam hub. A desktop
// dialog from 700 of width, a bottom sheet below. Loads its list once, when it opens.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/router/router.h"
#include "features/screens/simulations/models/simulation_invites.h"
#include "features/screens/simulations/services/simulation_result.h"
#include "features/screens/simulations/widgets/lobby/invite_friends_rules.h"

namespace Gtk {
class Label;
}  // namespace Gtk

namespace pexaro {

class Surface;

struct InviteFriendsCalls {
  std::function<Task<SimulationResult<std::vector<InvitableFriend>>>(std::string)> friends;
  // Room id and user ids; the number invited.
  std::function<Task<SimulationResult<int64_t>>(std::string, std::vector<std::string>)> invite;
  static InviteFriendsCalls production();
};

class InviteFriendsSheet : public Gtk::Box {
 public:
  InviteFriendsSheet(std::string roomId, bool desktop,
                     InviteFriendsCalls calls = InviteFriendsCalls::production());
  ~InviteFriendsSheet() override;

  const InviteFriendsPicker& picker() const { return picker_; }
  void toggle(const std::string& userId);
  // The send button's action.
  void send();
  // Where its toasts show: the page that opened it (else the window's overlay layer).
  void toastsTo(Gtk::Widget& opener);

 private:
  void load();
  void refreshBody();
  void refreshSendButton();
  Surface* buildSendButton(bool fullWidth);
  Gtk::Widget* buildRow(const InvitableFriend& f);
  void close();

  std::string roomId_;
  bool desktop_;
  InviteFriendsCalls calls_;
  InviteFriendsPicker picker_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 0};
  Surface* send_ = nullptr;
  Gtk::Box* sendIcon_ = nullptr;
  Gtk::Label* sendText_ = nullptr;
  // Toasts go to the page that opened the sheet: they may wait their turn past its closing.
  Gtk::Widget* opener_ = nullptr;
  LifetimeObserver openerAlive_;
  Gtk::Widget& toastContext();
  LifetimeToken lifetime_;
};

// The lobby's ways of bringing people in that open something of their own.
namespace LobbyInviteActions {
// The picker for the room: a desktop dialog from 700 of width, a bottom sheet below.
PushResult inviteFriends(Gtk::Widget& context, const std::string& roomId,
                         InviteFriendsCalls calls = InviteFriendsCalls::production());
}  // namespace LobbyInviteActions

}  // namespace pexaro
