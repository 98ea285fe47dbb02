/*
 * Keeps the friend picker's state: loaded() stores a list or an error, body() picks the view from
 * them, and toggle() records ticks by user id in selected_.
 */
#include "features/screens/simulations/widgets/lobby/invite_friends_rules.h"

#include <algorithm>

namespace pexaro {

void InviteFriendsPicker::loaded(std::optional<std::vector<InvitableFriend>> friends,
                                 std::optional<std::string> error) {
  error_ = std::move(error);
  // An error wins over a list that comes with it.
  friends_ = error_ ? std::nullopt : std::move(friends);
  // With neither given, an error is set, since body() would otherwise keep reporting loading.
  if (!error_ && !friends_) error_ = "network_error";
}

InvitePickerBody InviteFriendsPicker::body() const {
  if (error_) return InvitePickerBody::error;
  if (!friends_) return InvitePickerBody::loading;
  return friends_->empty() ? InvitePickerBody::empty : InvitePickerBody::list;
}

std::string InviteFriendsPicker::rowSubtitle(const InvitableFriend& f) {
  if (f.inRoom) return "Já está na sala";
  if (f.invited) return "Já convidado";
  return "@" + f.username;
}

bool InviteFriendsPicker::ticked(const InvitableFriend& f) const {
  // Locked friends show as ticked without being in selected_.
  return locked(f) || selected_.count(f.userId) > 0;
}

void InviteFriendsPicker::toggle(const std::string& userId) {
  const auto& list = friends();
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const InvitableFriend& f) { return f.userId == userId; });
  if (it == list.end() || locked(*it)) return;
  // erase() returns how many ids it removed; zero means the friend was not ticked, so the id is
  // added.
  if (!selected_.erase(userId)) selected_.insert(userId);
}

std::vector<std::string> InviteFriendsPicker::selectedIds() const {
  std::vector<std::string> ids;
  // Walks the list rather than selected_, so the ids come out in list order.
  for (const auto& f : friends())
    if (selected_.count(f.userId) && !locked(f)) ids.push_back(f.userId);
  return ids;
}

std::string InviteFriendsPicker::sendLabel() const {
  if (selected_.empty()) return "Convidar";
  return "Convidar (" + std::to_string(selected_.size()) + ")";
}

std::string inviteSentText(int64_t invited) {
  if (invited == 1) return "Convite enviado. Vai aparecer no topo dos Simulados.";
  return std::to_string(invited) + " convites enviados. Vão aparecer no topo dos Simulados.";
}

}  // namespace pexaro
