#pragma once
// The invite-friends picker without a display: what its body shows, which rows are ticked or
// locked, the send button's label and whether it can send, and the toast after a send.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "features/screens/simulations/models/simulation_invites.h"

namespace pexaro {

enum class InvitePickerBody { error, loading, empty, list };

class InviteFriendsPicker {
 public:
  // The list load's outcome: the friends, or the error code of a failed read.
  void loaded(std::optional<std::vector<InvitableFriend>> friends,
              std::optional<std::string> error);

  InvitePickerBody body() const;
  const std::vector<InvitableFriend>& friends() const { return friends_ ? *friends_ : none_; }
  const std::optional<std::string>& error() const { return error_; }

  // Someone already in the room or already invited is shown ticked and cannot be changed.
  static bool locked(const InvitableFriend& f) { return f.inRoom || f.invited; }
  static std::string rowSubtitle(const InvitableFriend& f);
  bool ticked(const InvitableFriend& f) const;
  // Ticks or unticks a free row; a locked row or an unknown id changes nothing.
  void toggle(const std::string& userId);

  const std::set<std::string>& selected() const { return selected_; }
  // In the order of the list, as the backend receives them.
  std::vector<std::string> selectedIds() const;
  bool sending() const { return sending_; }
  void setSending(bool on) { sending_ = on; }
  bool canSend() const { return !selected_.empty() && !sending_; }
  std::string sendLabel() const;

 private:
  std::optional<std::vector<InvitableFriend>> friends_;
  std::optional<std::string> error_;
  std::set<std::string> selected_;
  bool sending_ = false;
  static inline const std::vector<InvitableFriend> none_{};
};

// The success toast for n invitations sent.
std::string inviteSentText(int64_t invited);

inline constexpr const char* kInviteEmptyText =
    "Ninguém por aqui ainda. O convite direto vale para quem você segue e te segue de volta. "
    "Para o resto, manda o código.";

}  // namespace pexaro
