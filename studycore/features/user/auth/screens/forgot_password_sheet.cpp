/*
 * Asks for an e-mail address and requests the password recovery message, either as the body of a
 * desktop dialog or as a bottom sheet with its own panel. show() picks the form and returns the
 * result of opening it. The widget's controls mirror the controller's loading state through
 * refresh(). Sending runs in a coroutine that closes the modal on success, and on failure leaves
 * it open and shows a toast.
 */
#include "features/user/auth/screens/forgot_password_sheet.h"

#include <gtkmm.h>

#include "core/async/task.h"
#include "core/auth/auth_service.h"
#include "core/theme/app_theme.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/user/auth/controllers/forgot_password_controller.h"
#include "features/user/auth/widgets/auth_form_parts.h"
#include "features/user/auth/widgets/auth_text_field.h"

namespace pexaro {

namespace {

constexpr char32_t kSheetMailIcon = 0xE10F;
constexpr const char* kSheetSubtitle =
    "Digite seu e-mail e enviaremos instruções para redefinir sua senha";

Gtk::Widget* iconBadge(char32_t icon) {
  auto* s = Gtk::make_managed<Surface>();
  s->setPadding(EdgeInsets::all(16));
  s->box().pack_start(*Gtk::make_managed<GlyphIcon>(icon, 28, palette::kBrandPurple),
                      Gtk::PACK_SHRINK);
  s->setPainter([](cairo_t* cr, double w, double h) {
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * M_PI);
    canvas::setColour(cr, palette::kBrandPurple.withOpacity(0.16));
    cairo_fill(cr);
  });
  s->set_halign(Gtk::ALIGN_CENTER);
  return s;
}

Task<void> runSend(ForgotPasswordBottomSheet* sheet, LifetimeObserver alive, std::string email,
                   OverlayHost* host, LifetimeObserver hostAlive);

}  // namespace

ForgotPasswordBottomSheet::ForgotPasswordBottomSheet(bool asDialog,
                                                     std::unique_ptr<AuthService> service)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      asDialog_(asDialog),
      controller_(std::make_unique<ForgotPasswordController>(std::move(service))) {
  set_name("forgot-password-sheet");
  AuthTextFieldConfig cfg;
  cfg.label = "E-mail";
  cfg.hint = "seuemail@exemplo.com";
  cfg.prefixIcon = kSheetMailIcon;
  cfg.emailKeyboard = true;
  cfg.name = "recovery_email_field";
  cfg.onSubmitted = [this] {
    // Submitting from the field bypasses the disabled button, so the loading state is checked here
    // to keep a second send from starting.
    if (!controller_->isLoading()) handleSend();
  };
  email_ = Gtk::make_managed<AuthTextField>(cfg);
  send_ = Gtk::make_managed<AuthButton>(AuthButton::Kind::primary, "Enviar E-mail",
                                        [this] { handleSend(); });
  send_->set_name("recovery-send");
  cancel_ = Gtk::make_managed<AuthButton>(AuthButton::Kind::text, "Cancelar",
                                          [this] { OverlayHost::closeModalOf(*this); });
  cancel_->set_name("recovery-cancel");

  if (asDialog_) {
    // In this form only the field is packed. The two buttons are left without a parent for show()
    // to hand to the dialog as its actions.
    pack_start(*email_, Gtk::PACK_SHRINK);
    send_->set_size_request(170, 48);
  } else {
    set_spacing(0);
    auto* panel = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL);
    panel->setPadding(EdgeInsets{24, 12, 24, 20});
    panel->setPainter([](cairo_t* cr, double w, double h) {
      // The shape runs 24 past the panel's height, so its bottom border lies below the edge and
      // the panel looks joined to the window's bottom. The 0.5 offsets put the 1 wide border on
      // whole pixels.
      canvas::roundedRect(cr, 0.5, 0.5, w - 1, h + 24, canvas::Radii{24, 24, 0, 0});
      canvas::setColour(cr, palette::kSurface);
      // Keeps the path, which the border's stroke below still needs.
      cairo_fill_preserve(cr);
      canvas::setColour(cr, palette::kAccentGold.withOpacity(0.25));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    });
    // A tap on the sheet outside the field takes the focus away.
    panel->setOnTap([this] {
      if (auto* w = dynamic_cast<Gtk::Window*>(get_toplevel())) w->unset_focus();
    });
    Gtk::Box& col = panel->box();
    auto* handle = sheetGrabber(palette::kHandle);
    col.pack_start(*handle, Gtk::PACK_SHRINK);
    auto* badge = iconBadge(kSheetMailIcon);
    badge->set_margin_top(20);
    col.pack_start(*badge, Gtk::PACK_SHRINK);
    auto* title =
        styledLabel("Recuperar Senha", {24, 700, palette::kWhite, 0, 0, true, false, 0.5f});
    title->set_margin_top(14);
    title->set_justify(Gtk::JUSTIFY_CENTER);
    col.pack_start(*title, Gtk::PACK_SHRINK);
    auto* sub =
        styledLabel(kSheetSubtitle, {14, 400, palette::kSecondaryText, 0, 0, true, false, 0.5f});
    sub->set_justify(Gtk::JUSTIFY_CENTER);
    sub->set_margin_top(8);
    col.pack_start(*sub, Gtk::PACK_SHRINK);
    email_->set_margin_top(24);
    col.pack_start(*email_, Gtk::PACK_SHRINK);
    send_->set_margin_top(20);
    col.pack_start(*send_, Gtk::PACK_SHRINK);
    cancel_->set_margin_top(12);
    cancel_->set_halign(Gtk::ALIGN_CENTER);
    col.pack_start(*cancel_, Gtk::PACK_SHRINK);
    // Fades and rises in as the sheet opens.
    EntranceTiming timing;
    timing.fade = std::chrono::milliseconds(380);
    timing.move = std::chrono::milliseconds(380);
    timing.slideFrom = 0.1;
    timing.curve = curves::easeOutCubic;
    pack_start(*Gtk::make_managed<StagedEntrance>(*panel, timing), Gtk::PACK_SHRINK);
  }
  sub_ = controller_->addListener([this] { refresh(); });
  // Sets the controls once by hand, since the listener runs only on later changes.
  refresh();
  show_all();
}

ForgotPasswordBottomSheet::~ForgotPasswordBottomSheet() {
  // A send still in flight then finds its observer dead and leaves the sheet alone.
  lifetime_.invalidate();
}

void ForgotPasswordBottomSheet::refresh() {
  const bool loading = controller_->isLoading();
  email_->setEnabled(!loading);
  send_->setBusy(loading);
  send_->setButtonEnabled(!loading);
  cancel_->setButtonEnabled(!loading);
}

void ForgotPasswordBottomSheet::handleSend() {
  if (auto* w = dynamic_cast<Gtk::Window*>(get_toplevel())) w->unset_focus();
  // Looked up now, while the sheet is still in the widget tree, because the success toast appears
  // after the sheet has closed. The host gets an observer of its own, as it may go away during the
  // await too.
  OverlayHost* host = OverlayHost::of(*this);
  spawn(runSend(this, lifetime_.observer(), email_->text(), host,
                host ? widgetLifetime(*host) : LifetimeObserver()));
}

PushResult ForgotPasswordBottomSheet::show(Gtk::Widget& context,
                                           std::unique_ptr<AuthService> service) {
  OverlayHost* host = OverlayHost::of(context);
  // Without a host there is nowhere to open the sheet, so the caller gets a default PushResult and
  // no widget is created.
  if (!host) return PushResult();
  if (DesktopDialog::applies(context)) {
    auto* body = Gtk::make_managed<ForgotPasswordBottomSheet>(true, std::move(service));
    DesktopDialogConfig cfg;
    cfg.icon = kSheetMailIcon;
    cfg.accent = palette::kAccentGold;
    cfg.title = "Recuperar senha";
    cfg.subtitle = std::string(kSheetSubtitle) + ".";
    cfg.child = body;
    cfg.actions = {&body->cancelButton(), &body->sendButton()};
    cfg.maxWidth = 480;
    auto* dialog = Gtk::make_managed<DesktopDialog>(cfg);
    PushResult r = DesktopDialog::show(context, *dialog);
    // The dialog may be closed before the next frame comes, which would leave body dangling; the
    // callback therefore asks this observer first.
    LifetimeObserver alive = widgetLifetime(*body);
    // The field takes the focus once the dialog is on screen.
    beforeNextFrame([body, alive] {
      if (alive) body->emailField().entry().grab_focus();
    });
    return r;
  }
  auto* sheet = Gtk::make_managed<ForgotPasswordBottomSheet>(false, std::move(service));
  SheetOptions o;
  o.barrier = palette::kBlackA59;
  PushResult r = host->showSheet(*sheet, o);
  // The host moves the focus into the sheet; here the field waits for the user's tap.
  LifetimeObserver alive = widgetLifetime(*sheet);
  // Undoing the host's focus only works after the host has set it, so this waits until just before
  // the next frame. A sheet closed by then is left alone.
  beforeNextFrame([sheet, alive] {
    if (!alive) return;
    if (auto* w = dynamic_cast<Gtk::Window*>(sheet->get_toplevel())) w->unset_focus();
  });
  return r;
}

namespace {

Task<void> runSend(ForgotPasswordBottomSheet* sheet, LifetimeObserver alive, std::string email,
                   OverlayHost* host, LifetimeObserver hostAlive) {
  ForgotPasswordResult r = co_await sheet->controller().sendRecoveryEmail(std::move(email));
  // If the sheet was destroyed during the await, the outcome is dropped without a toast.
  if (!alive) co_return;
  if (r.isSuccess) {
    // The modal closes first and the toast is attached to the host, since the sheet can no longer
    // carry it. The message is still valid, because the result belongs to this coroutine and not
    // to the sheet.
    OverlayHost::closeModalOf(*sheet);
    if (host && hostAlive)
      AppMessage::success(*host, r.message, toastLasting(std::chrono::milliseconds(5000)));
    co_return;
  }
  // The kind of toast is read from the message's wording: "E-mail inválido" would give a warning,
  // a text with neither phrase an error. The search is case-sensitive, so rewording the
  // controller's messages can change the kind shown.
  if (r.message.find("Por favor") != std::string::npos ||
      r.message.find("inválido") != std::string::npos)
    AppMessage::warning(*sheet, r.message);
  else
    AppMessage::error(*sheet, r.message);
}

}  // namespace

}  // namespace pexaro
