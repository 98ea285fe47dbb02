/*
 * Shows the friend picker as GTK widgets and keeps them in step with picker_, which holds the
 * list, the ticks and the sending flag. The constructor puts body_ and the send button in a
 * desktop dialog or a bottom-sheet panel, then starts load(). Loading, ticking and sending change
 * picker_ first and then redraw the body or the button from it. The two service calls run as
 * spawned coroutines that test a lifetime observer after their await, before they touch the sheet.
 * inviteFriends creates the sheet, gives it the opener for its toasts and shows it on the window's
 * overlay host.
 */
#include "features/screens/simulations/widgets/lobby/invite_friends_sheet.h"

#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include "core/theme/app_theme.h"
#include "core/user/user_avatar_widget.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/simulations/services/simulation_error_messages.h"
#include "features/screens/simulations/services/simulation_service.h"

namespace pexaro {

namespace {

constexpr Color kInviteViolet{palette::kBrandPurple};
constexpr Color kInviteGrey{palette::kTertiaryText};
constexpr Color kInvitePanel{palette::kSurface};
constexpr char32_t kInviteUsers = 0xE1A4, kInviteSend = 0xE152, kInviteCheck = 0xE06C;

// The row's check box: violet and ticked, dimmed when the row cannot change.
class InviteCheckBox : public Gtk::DrawingArea {
 public:
  InviteCheckBox(bool ticked, bool locked) : ticked_(ticked), locked_(locked) {
    set_size_request(22, 22);
    set_valign(Gtk::ALIGN_CENTER);
  }
  bool ticked() const { return ticked_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    cairo_t* c = cr->cobj();
    const double w = get_allocated_width(), h = get_allocated_height();
    // The square is inset by 1 on each side because a stroke 2 wide is centred on its path and
    // would otherwise be cut at the widget's edge. In a 22 by 22 allocation s is 20 and x and y
    // are 1.
    const double s = std::min(w, h) - 2, x = (w - s) / 2, y = (h - s) / 2;
    const double alpha = locked_ ? 0.45 : 1.0;
    canvas::roundedRect(c, x, y, s, s, 5);
    if (ticked_) {
      canvas::setColour(c, kInviteViolet.withOpacity(alpha));
      // Filling also clears the path, so the tick below starts a new one and its stroke does not
      // outline the box.
      cairo_fill(c);
      cairo_set_line_width(c, 2.2);
      cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
      // The points are fractions of the side, so the tick scales with the box: with s at 20 it
      // runs from (6, 11.4) through (9.6, 15) to (16.2, 7.4).
      cairo_move_to(c, x + s * 0.25, y + s * 0.52);
      cairo_line_to(c, x + s * 0.43, y + s * 0.7);
      cairo_line_to(c, x + s * 0.76, y + s * 0.32);
      canvas::setColour(c, palette::kWhite.withOpacity(alpha));
      cairo_stroke(c);
    } else {
      canvas::setColour(c, kInviteGrey);
      cairo_set_line_width(c, 2);
      cairo_stroke(c);
    }
    return true;
  }

 private:
  bool ticked_, locked_;
};

}  // namespace

// Binds both calls to the shared service. The sheet reaches the service through these two
// functions only, so a caller can pass others and run it without the backend.
InviteFriendsCalls InviteFriendsCalls::production() {
  InviteFriendsCalls c;
  c.friends = [](std::string roomId) {
    return SimulationService::instance().getInvitableFriends(std::move(roomId));
  };
  c.invite = [](std::string roomId, std::vector<std::string> ids) {
    return SimulationService::instance().inviteToRoom(std::move(roomId), std::move(ids));
  };
  return c;
}

InviteFriendsSheet::InviteFriendsSheet(std::string roomId, bool desktop, InviteFriendsCalls calls)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      roomId_(std::move(roomId)),
      desktop_(desktop),
      calls_(std::move(calls)) {
  set_name("invite-friends-sheet");
  body_.set_name("invite-friends-body");
  if (desktop_) {
    DesktopDialogConfig config;
    config.icon = kInviteUsers;
    config.accent = kInviteViolet;
    config.title = "Convidar quem você segue";
    config.subtitle = "Só aparece quem te segue de volta.";
    // body_ is a member of the sheet, and both layouts only borrow it. refreshBody can therefore
    // swap its contents without knowing which layout surrounds it.
    config.child = &body_;
    config.maxWidth = 480;
    auto* cancel = kitButton("Cancelar", KitButtonKind::text, [this] { close(); });
    cancel->set_name("invite-friends-cancel");
    config.actions = {cancel, buildSendButton(false)};
    pack_start(*Gtk::make_managed<DesktopDialog>(config), Gtk::PACK_EXPAND_WIDGET);
  } else {
    auto* panel = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
    panel->setPadding({20, 10, 20, 20});
    panel->setPainter([](cairo_t* c, double w, double h) {
      // The shape runs 20 past the bottom edge, so the fill reaches that edge across the full
      // width.
      canvas::roundedRect(c, 0, 0, w, h + 20, canvas::Radii{20, 20, 0, 0});
      canvas::setColour(c, kInvitePanel);
      cairo_fill(c);
      // Half of the handle's 36 is taken off the middle to centre it: on a panel 400 wide it spans
      // 182 to 218.
      canvas::roundedRect(c, w / 2 - 18, 10, 36, 4, 2);
      canvas::setColour(c, palette::kHandle);
      cairo_fill(c);
    });
    auto* title = styledLabel("Convidar quem você segue", {16, 700, palette::kWhite});
    title->set_margin_top(14);
    panel->box().pack_start(*title, Gtk::PACK_SHRINK);
    auto* sub = styledLabel("Só aparece quem te segue de volta.", {12, 400, kInviteGrey});
    sub->set_margin_top(2);
    sub->set_margin_bottom(12);
    panel->box().pack_start(*sub, Gtk::PACK_SHRINK);
    panel->box().pack_start(body_, Gtk::PACK_SHRINK);
    auto* button = buildSendButton(true);
    button->set_margin_top(16);
    panel->box().pack_start(*button, Gtk::PACK_SHRINK);
    pack_start(*Gtk::make_managed<MaxWidthBox>(*panel, 640), Gtk::PACK_EXPAND_WIDGET);
  }
  // The body is first drawn from a picker with nothing loaded. load() comes last because its
  // coroutine refreshes the body and the button, which must both exist by then.
  refreshBody();
  show_all();
  load();
}

InviteFriendsSheet::~InviteFriendsSheet() = default;

void InviteFriendsSheet::load() {
  // The lambda captures nothing and takes all it needs as parameters. A coroutine keeps its
  // parameters in its own frame, while captures would die with the temporary closure, before the
  // await resumes.
  spawn([](InviteFriendsSheet* self, LifetimeObserver alive, InviteFriendsCalls calls,
           std::string roomId) -> Task<void> {
    // Starting from a failure means that a call that throws leaves "network_error" here, and the
    // picker gets an error instead of waiting on a list that will not come.
    SimulationResult<std::vector<InvitableFriend>> result =
        SimulationResult<std::vector<InvitableFriend>>::failure("network_error");
    try {
      result = co_await calls.friends(std::move(roomId));
    } catch (const std::exception&) {
    }
    // The sheet may have been closed or destroyed during the await, so self must not be read
    // before this test.
    if (!alive) co_return;
    self->picker_.loaded(std::move(result.data), std::move(result.error));
    self->refreshBody();
    self->refreshSendButton();
  }(this, lifetime_.observer(), calls_, roomId_));
}

void InviteFriendsSheet::refreshBody() {
  // get_children returns a vector of its own, so removing children inside the loop does not
  // disturb the iteration. Each old child is detached and deleted, since the switch below builds
  // its replacement.
  for (auto* child : body_.get_children()) {
    body_.remove(*child);
    delete child;
  }
  switch (picker_.body()) {
    case InvitePickerBody::error: {
      auto* text = styledLabel(toSimulationErrorMessage(picker_.error()),
                               {13, 400, kInviteGrey, 0, 1.4, true});
      text->set_name("invite-friends-error");
      text->set_margin_top(8);
      text->set_margin_bottom(8);
      body_.pack_start(*text, Gtk::PACK_SHRINK);
      break;
    }
    case InvitePickerBody::loading: {
      auto* spinner = Gtk::make_managed<ArcSpinner>(28, 3, kInviteViolet);
      spinner->set_name("invite-friends-loading");
      spinner->set_halign(Gtk::ALIGN_CENTER);
      spinner->set_margin_top(24);
      spinner->set_margin_bottom(24);
      body_.pack_start(*spinner, Gtk::PACK_SHRINK);
      break;
    }
    case InvitePickerBody::empty: {
      auto* text = styledLabel(kInviteEmptyText, {13, 400, palette::kGreyC8, 0, 1.5, true});
      text->set_name("invite-friends-empty");
      text->set_margin_top(8);
      text->set_margin_bottom(8);
      body_.pack_start(*text, Gtk::PACK_SHRINK);
      break;
    }
    case InvitePickerBody::list: {
      auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
      // No sideways scrolling, so long names are shortened instead. The list takes its natural
      // height up to 380 and scrolls beyond that, which keeps a short list from leaving blank
      // space.
      scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
      scroll->set_propagate_natural_height(true);
      scroll->set_max_content_height(380);
      auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
      list->set_name("invite-friends-list");
      for (const auto& f : picker_.friends()) list->pack_start(*buildRow(f), Gtk::PACK_SHRINK);
      scroll->add(*list);
      body_.pack_start(*scroll, Gtk::PACK_SHRINK);
      break;
    }
  }
  body_.show_all();
}

// Builds one row from the picker's present state. A row is not updated afterwards: a change of
// tick shows when refreshBody builds the rows again.
Gtk::Widget* InviteFriendsSheet::buildRow(const InvitableFriend& f) {
  const bool locked = InviteFriendsPicker::locked(f);
  auto* row = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->set_name(locked ? "invite-friend-locked" : "invite-friend");
  row->setPadding(EdgeInsets::symmetric(10, 8));
  row->setHoverable(!locked);
  row->setPainter([row](cairo_t* c, double w, double h) {
    if (!row->hovered()) return;
    canvas::roundedRect(c, 0, 0, w, h, 12);
    canvas::setColour(c, kInviteViolet.withOpacity(0.1));
    cairo_fill(c);
  });
  UserAvatarOptions ao;
  ao.avatarConfig = f.avatarConfig;
  auto* avatar = Gtk::make_managed<UserAvatarWidget>(f.userId, f.name, 36, ao);
  avatar->set_valign(Gtk::ALIGN_CENTER);
  row->box().pack_start(*avatar, Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 1);
  texts->set_valign(Gtk::ALIGN_CENTER);
  LabelStyle nameStyle{14, 600, palette::kWhite};
  nameStyle.ellipsize = true;
  // Plain text: a name never becomes markup.
  auto* name = styledLabel(f.name, nameStyle);
  name->set_name("invite-friend-name");
  texts->pack_start(*name, Gtk::PACK_SHRINK);
  LabelStyle subStyle{12, 400, kInviteGrey};
  subStyle.ellipsize = true;
  texts->pack_start(*styledLabel(InviteFriendsPicker::rowSubtitle(f), subStyle), Gtk::PACK_SHRINK);
  row->box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  row->box().pack_start(*Gtk::make_managed<InviteCheckBox>(picker_.ticked(f), locked),
                        Gtk::PACK_SHRINK);
  // A locked row gets neither the pointer cursor nor a tap handler, so a tap on it does not reach
  // toggle().
  if (!locked) {
    setPointerCursor(*row);
    auto alive = lifetime_.observer();
    // The id is copied because f refers to an element of the picker's list, and the tap comes long
    // after this call has returned.
    const std::string id = f.userId;
    row->setOnTap([this, alive, id] {
      if (alive) toggle(id);
    });
  }
  return row;
}

void InviteFriendsSheet::toggle(const std::string& userId) {
  picker_.toggle(userId);
  // The row that was tapped is replaced on the next turn, not inside its own tap.
  auto alive = lifetime_.observer();
  beforeNextFrame([this, alive] {
    if (!alive) return;
    refreshBody();
  });
  // The button is outside body_, so refreshing it does not delete the tapped row and need not
  // wait. Two taps before the next frame queue two rebuilds, which is harmless because each draws
  // from picker_ as it then stands.
  refreshSendButton();
}

Surface* InviteFriendsSheet::buildSendButton(bool fullWidth) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  b->set_name("invite-friends-send");
  // The full-width button gets its height from the fixed 48 below, so it needs no vertical
  // padding; the dialog's button is sized by its content plus 11 above and below.
  b->setPadding(EdgeInsets::symmetric(22, fullWidth ? 0 : 11));
  if (fullWidth) b->set_size_request(-1, 48);
  b->setHoverable(true);
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  inner->set_halign(Gtk::ALIGN_CENTER);
  inner->set_valign(Gtk::ALIGN_CENTER);
  // This box is only a holder: refreshSendButton empties it and puts in either the send glyph or a
  // spinner.
  sendIcon_ = Gtk::make_managed<Gtk::Box>();
  inner->pack_start(*sendIcon_, Gtk::PACK_SHRINK);
  sendText_ = styledLabel("Convidar", {15, 600, palette::kWhite});
  sendText_->set_name("invite-friends-send-label");
  inner->pack_start(*sendText_, Gtk::PACK_SHRINK);
  b->box().pack_start(*inner, Gtk::PACK_EXPAND_WIDGET);
  // The fill is worked out from picker_ at each draw, so a change of state needs only a queue_draw
  // to show.
  b->setPainter([this, b](cairo_t* c, double w, double h) {
    Color fill = palette::kDivider;
    if (picker_.canSend()) fill = b->hovered() ? palette::kPurpleHover : kInviteViolet;
    canvas::roundedRect(c, 0, 0, w, h, 12);
    canvas::setColour(c, fill);
    cairo_fill(c);
  });
  b->setOnTap([this] { send(); });
  // Must be set before the refresh below, which returns at once while send_ is null.
  send_ = b;
  refreshSendButton();
  return b;
}

// Brings icon, label, colours and cursor in line with picker_. send_ is assigned after the icon
// holder and the label exist, so testing it alone covers all three pointers.
void InviteFriendsSheet::refreshSendButton() {
  if (!send_) return;
  const bool enabled = picker_.canSend();
  // canSend() is false while sending too, so sending is tested apart: the button then keeps white
  // text beside its spinner, and grey is left for the case where nobody is ticked.
  const Color fg = enabled || picker_.sending() ? palette::kWhite : palette::kGrey8A;
  for (auto* child : sendIcon_->get_children()) {
    sendIcon_->remove(*child);
    delete child;
  }
  if (picker_.sending())
    sendIcon_->pack_start(*Gtk::make_managed<ArcSpinner>(16, 2, fg), Gtk::PACK_SHRINK);
  else
    sendIcon_->pack_start(*Gtk::make_managed<GlyphIcon>(kInviteSend, 16, fg), Gtk::PACK_SHRINK);
  sendIcon_->show_all();
  sendText_->set_text(picker_.sendLabel());
  applyLabelStyle(*sendText_, {15, 600, fg});
  send_->setEnabled(enabled);
  setPointerCursor(*send_, enabled ? "pointer" : "not-allowed");
  send_->queue_draw();
}

// Keeps a lifetime observer next to the raw pointer, because the opening page can be destroyed
// while the sheet is still up; toastContext() tests both before using it.
void InviteFriendsSheet::toastsTo(Gtk::Widget& opener) {
  opener_ = &opener;
  openerAlive_ = widgetLifetime(opener);
}

// Tries the opener, then the overlay host, then the sheet itself. The sheet comes last because a
// successful send closes it right after asking for the toast.
Gtk::Widget& InviteFriendsSheet::toastContext() {
  if (opener_ && openerAlive_) return *opener_;
  if (auto* host = OverlayHost::of(*this)) return *host;
  return *this;
}

void InviteFriendsSheet::close() {
  // Invalidated before the modal closes, so a load, an invitation or a queued rebuild still
  // pending finds its observer dead and stops. The service call itself is not cancelled: an
  // invitation already on its way may still go through, with no toast.
  lifetime_.invalidate();
  OverlayHost::closeModalOf(*this);
}

// The guard also stops a second tap while a call is running, since canSend() is false from
// setSending(true) until the result arrives.
void InviteFriendsSheet::send() {
  if (!picker_.canSend()) return;
  picker_.setSending(true);
  refreshSendButton();
  spawn([](InviteFriendsSheet* self, LifetimeObserver alive, InviteFriendsCalls calls,
           std::string roomId, std::vector<std::string> ids) -> Task<void> {
    SimulationResult<int64_t> result = SimulationResult<int64_t>::failure("network_error");
    try {
      result = co_await calls.invite(std::move(roomId), std::move(ids));
    } catch (const std::exception&) {
    }
    if (!alive) co_return;
    // The flag drops before the outcome is examined, so after a failure the sheet stays open with
    // its ticks and the button can send again.
    self->picker_.setSending(false);
    self->refreshSendButton();
    if (result.ok()) {
      // The toast comes before close(), because finding its context may need the sheet still
      // attached to its overlay host. A success that carries no number is worded as 0.
      AppMessage::success(self->toastContext(), inviteSentText(result.data.value_or(0)));
      self->close();
      co_return;
    }
    AppMessage::error(self->toastContext(), toSimulationErrorMessage(result.error));
  }(this, lifetime_.observer(), calls_, roomId_, picker_.selectedIds()));
}

namespace LobbyInviteActions {

PushResult inviteFriends(Gtk::Widget& context, const std::string& roomId,
                         InviteFriendsCalls calls) {
  auto* host = OverlayHost::of(context);
  // Tested before the sheet is created, so without an overlay host nothing is built and the caller
  // gets an empty result.
  if (!host) return PushResult();
  const bool desktop = DesktopDialog::applies(context);
  auto* content = Gtk::make_managed<InviteFriendsSheet>(roomId, desktop, std::move(calls));
  content->toastsTo(context);
  if (desktop) {
    DialogOptions o;
    // The shadow's room is added on both sides of the size and taken off the insets, so the panel
    // keeps its 480 of width and its margins of 32 and 24. With a room of 10, say, the width would
    // be 500 and the side inset 22.
    o.maxWidth = 480 + 2 * DesktopDialog::kShadowRoom;
    o.maxHeight =
        static_cast<int>(DesktopDialog::heightCap(std::nullopt, host->get_allocated_height())) +
        2 * DesktopDialog::kShadowRoom;
    o.maxHeightFraction = 1.0;
    o.insetH = 32 - DesktopDialog::kShadowRoom;
    o.insetV = 24 - DesktopDialog::kShadowRoom;
    return host->showDialog(*content, o);
  }
  SheetOptions o;
  o.barrier = palette::kBlackA8C;
  return host->showSheet(*content, o);
}

}  // namespace LobbyInviteActions

}  // namespace pexaro
