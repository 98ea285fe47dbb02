/*
 * Builds the new-password form and drives its two ways out, saving a password or cancelling. The
 * constructor assembles the card, wraps it in the entrance, scroller and moving backdrop, then
 * subscribes to the controller, whose loading flag refresh() turns into enabled and busy states.
 * handleSubmit() and handleCancel() each start a coroutine that awaits the controller and then
 * ends recovery and navigates through the screen's actions. Those coroutines can outlast the
 * widget, so they carry a lifetime observer that the destructor turns false.
 */
#include "features/user/auth/screens/reset_password_screen.h"

#include <gtkmm.h>

#include "core/async/task.h"
#include "core/auth/auth_service.h"
#include "core/theme/app_theme.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/responsive_widgets.h"
#include "features/user/auth/controllers/reset_password_controller.h"
#include "features/user/auth/widgets/animated_gradient_background.h"
#include "features/user/auth/widgets/auth_form_parts.h"
#include "features/user/auth/widgets/auth_logo_section.h"
#include "features/user/auth/widgets/auth_text_field.h"

namespace pexaro {

namespace {

constexpr char32_t kResetLockIcon = 0xE10B;
constexpr char32_t kResetEyeIcon = 0xE0BA;
constexpr char32_t kResetEyeOffIcon = 0xE0BB;

// Parameters are taken by value because a coroutine keeps them in its own frame across a
// suspension; references to the fields' text or to the screen's actions_ could dangle there.
Task<void> runReset(ResetPasswordScreen* screen, LifetimeObserver alive, std::string password,
                    std::string confirm, AuthScreenActions actions);
Task<void> runCancel(ResetPasswordScreen* screen, LifetimeObserver alive,
                     AuthScreenActions actions);

}  // namespace

ResetPasswordScreen::ResetPasswordScreen(AuthScreenActions actions,
                                         std::unique_ptr<AuthService> service)
    : actions_(std::move(actions)),
      controller_(std::make_unique<ResetPasswordController>(std::move(service))) {
  set_name("reset-password-screen");
  auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL);
  card->set_name("reset-card");
  // The card's painter leaves kAuthCardShadow empty on each side for its shadow, so the padding
  // adds that to the 24 px seen inside the rim.
  card->setPadding(EdgeInsets::all(kAuthCardShadow + 24));
  // No state function is passed: the card's picture depends on its size and the device scale
  // alone.
  card->setPainter(cachedPainter([](cairo_t* cr, double w, double h) { paintAuthCard(cr, w, h); }));
  Gtk::Box& col = card->box();

  auto* badge = Gtk::make_managed<Surface>();
  badge->setPadding(EdgeInsets::all(16));
  badge->box().pack_start(*Gtk::make_managed<GlyphIcon>(kResetLockIcon, 28, palette::kBrandPurple),
                          Gtk::PACK_SHRINK);
  badge->setPainter([](cairo_t* cr, double w, double h) {
    // The smaller side sets the radius, so the disc stays round if the badge is not square. A 28
    // px square glyph with 16 px padding gives 60 by 60 and a radius of 30.
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * M_PI);
    canvas::setColour(cr, palette::kBrandPurple.withOpacity(0.16));
    cairo_fill(cr);
  });
  badge->set_halign(Gtk::ALIGN_CENTER);
  col.pack_start(*badge, Gtk::PACK_SHRINK);
  auto* title = styledLabel("Nova Senha", {26, 700, palette::kWhite, 0, 0, true, false, 0.5f});
  title->set_margin_top(16);
  col.pack_start(*title, Gtk::PACK_SHRINK);
  auto* text =
      styledLabel("Digite e confirme sua nova senha.\nEla deve ter pelo menos 6 caracteres.",
                  {14, 400, palette::kSecondaryText, 0, 1.4, true, false, 0.5f});
  text->set_justify(Gtk::JUSTIFY_CENTER);
  text->set_margin_top(8);
  col.pack_start(*text, Gtk::PACK_SHRINK);

  AuthTextFieldConfig n;
  n.label = "Nova Senha";
  n.hint = "••••••••";
  n.prefixIcon = kResetLockIcon;
  n.suffixIcon = kResetEyeIcon;
  n.obscureText = true;
  n.actionNext = true;
  n.name = "new_password_field";
  // The handlers read the member pointers when they run, not when they are made, so they may be
  // set up before the fields exist. The open eye goes with hidden text, the crossed one with text
  // shown.
  n.onSuffixPressed = [this] {
    obscureNew_ = !obscureNew_;
    newPassword_->setObscure(obscureNew_);
    newPassword_->setSuffixIcon(obscureNew_ ? kResetEyeIcon : kResetEyeOffIcon);
  };
  // Enter moves on to the confirmation field, and from there it submits. Both steps are ignored
  // while a request is running.
  n.onSubmitted = [this] {
    if (!controller_->isLoading()) confirm_->entry().grab_focus();
  };
  newPassword_ = Gtk::make_managed<AuthTextField>(n);
  newPassword_->set_margin_top(32);
  col.pack_start(*newPassword_, Gtk::PACK_SHRINK);

  // The copy carries over the hint, icons and hidden text. Both callbacks must be replaced, or the
  // second field's eye would toggle the first field and its Enter would only move the focus.
  AuthTextFieldConfig c = n;
  c.label = "Confirmar Senha";
  c.actionNext = false;
  c.name = "confirm_password_field";
  c.onSuffixPressed = [this] {
    obscureConfirm_ = !obscureConfirm_;
    confirm_->setObscure(obscureConfirm_);
    confirm_->setSuffixIcon(obscureConfirm_ ? kResetEyeIcon : kResetEyeOffIcon);
  };
  c.onSubmitted = [this] {
    if (!controller_->isLoading()) handleSubmit();
  };
  confirm_ = Gtk::make_managed<AuthTextField>(c);
  confirm_->set_margin_top(16);
  col.pack_start(*confirm_, Gtk::PACK_SHRINK);

  submit_ = Gtk::make_managed<AuthButton>(AuthButton::Kind::primary, "Salvar Nova Senha",
                                          [this] { handleSubmit(); });
  submit_->set_name("reset-submit");
  submit_->set_margin_top(24);
  col.pack_start(*submit_, Gtk::PACK_SHRINK);
  cancel_ = Gtk::make_managed<AuthButton>(AuthButton::Kind::text, "Cancelar e sair",
                                          [this] { handleCancel(); });
  cancel_->set_name("reset-cancel");
  cancel_->set_halign(Gtk::ALIGN_CENTER);
  cancel_->set_margin_top(10);
  col.pack_start(*cancel_, Gtk::PACK_SHRINK);

  // The cap counts the shadow room on both sides, which leaves the visible card at most 500 wide.
  // This value holds until realize sets the responsive one.
  auto* cap = Gtk::make_managed<MaxWidthBox>(*card, 500 + 2 * kAuthCardShadow);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  column->set_valign(Gtk::ALIGN_CENTER);
  column->set_vexpand(true);
  column->pack_start(*Gtk::make_managed<AuthLogoSection>(AuthLogoSection::Variant::compact),
                     Gtk::PACK_SHRINK);
  cap->set_margin_top(24 - kAuthCardShadow / 2);
  column->pack_start(*cap, Gtk::PACK_SHRINK);
  // Side and vertical room follow the responsive scale once the window is known.
  column->signal_realize().connect([this, column, cap] {
    const Responsive r = responsiveFor(*this);
    // The shadow room already keeps the card off the window's edge, so it is taken from the
    // margin; the clamp stops a small scale from giving a negative one.
    const int side = static_cast<int>(std::max(0.0, 16 * r.scaleFactor() - kAuthCardShadow));
    column->set_margin_start(side);
    column->set_margin_end(side);
    column->set_margin_top(static_cast<int>(20 * r.scaleFactor()));
    column->set_margin_bottom(static_cast<int>(20 * r.scaleFactor()));
    cap->setMaxWidth(r.maxFormWidth() + 2 * kAuthCardShadow);
  });

  // Entrance: fade over the first 70 %, rise from 8 %, grow from 0.94.
  EntranceTiming timing;
  // 560 ms is 0.7 of the 800 ms move; change the two together to keep that share.
  timing.delay = std::chrono::milliseconds(80);
  timing.fade = std::chrono::milliseconds(560);
  timing.move = std::chrono::milliseconds(800);
  timing.scaleFrom = 0.94;
  timing.slideFrom = 0.08;
  auto* entrance = Gtk::make_managed<StagedEntrance>(*column, timing);
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  // With the external policy there is no horizontal scrollbar, yet the content's minimum width is
  // not forced on the window, as the never policy would do.
  scroll->set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_AUTOMATIC);
  scroll->add(*entrance);
  // The backdrop goes outside the scroller, so it stays in place while the form scrolls.
  add(*Gtk::make_managed<AnimatedGradientBackground>(*scroll));
  unfocusOnTapOutside(*this);
  // Comes after the fields and buttons are made, since refresh() uses all four pointers unchecked.
  // The direct call sets the starting state, before the controller has notified anything.
  sub_ = controller_->addListener([this] { refresh(); });
  refresh();
  show_all();
}

ResetPasswordScreen::~ResetPasswordScreen() {
  lifetime_.invalidate();
}

void ResetPasswordScreen::unfocus() {
  // get_toplevel() returns the widget itself when it is in no window; the cast then gives null and
  // nothing happens.
  if (auto* w = dynamic_cast<Gtk::Window*>(get_toplevel())) w->unset_focus();
}

void ResetPasswordScreen::refresh() {
  const bool loading = controller_->isLoading();
  newPassword_->setEnabled(!loading);
  confirm_->setEnabled(!loading);
  newPassword_->setSuffixEnabled(!loading);
  confirm_->setSuffixEnabled(!loading);
  submit_->setBusy(loading);
  submit_->setButtonEnabled(!loading);
  cancel_->setButtonEnabled(!loading);
}

void ResetPasswordScreen::handleSubmit() {
  unfocus();
  spawn(runReset(this, lifetime_.observer(), newPassword_->text(), confirm_->text(), actions_));
}

void ResetPasswordScreen::handleCancel() {
  unfocus();
  spawn(runCancel(this, lifetime_.observer(), actions_));
}

namespace {

Task<void> runReset(ResetPasswordScreen* screen, LifetimeObserver alive, std::string password,
                    std::string confirm, AuthScreenActions actions) {
  // The passwords are moved on, so they are empty or unspecified here after this call.
  ResetPasswordResult r =
      co_await screen->controller().updatePassword(std::move(password), std::move(confirm));
  // From here on the screen pointer may be stale, so this test must come before it is used again.
  if (!alive) co_return;
  if (!r.isSuccess) {
    // A failed update leaves the user in recovery on this screen, free to try again.
    AppMessage::error(*screen, r.message);
    co_return;
  }
  // Out of recovery first, so the redirect lets the user go on.
  if (actions.clearPasswordRecovery) actions.clearPasswordRecovery();
  AppMessage::success(*screen, r.message, toastLasting(std::chrono::milliseconds(3000)));
  if (actions.go) actions.go("/");
}

Task<void> runCancel(ResetPasswordScreen* screen, LifetimeObserver alive,
                     AuthScreenActions actions) {
  co_await screen->controller().cancelAndSignOut();
  // Runs even when the screen has gone during the sign-out, so recovery does not stay set; the
  // copied actions make that possible. Navigation alone depends on the screen still being there.
  if (actions.clearPasswordRecovery) actions.clearPasswordRecovery();
  if (alive && actions.go) actions.go("/");
}

}  // namespace

Gtk::Widget* createResetPasswordScreen(AuthScreenActions actions) {
  // Managed: the container it is added to takes ownership.
  return Gtk::make_managed<ResetPasswordScreen>(std::move(actions));
}

}  // namespace pexaro
