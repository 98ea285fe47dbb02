/*
 * Runs the dialogs for signing out and for deleting an account, as coroutines that keep no state
 * between calls. Sign-out does its work inside the dialog's primary action. Deletion goes through
 * a first dialog, then typedConfirmation, then the controller's call, and ends at the first step
 * that is not confirmed. The calling widget's lifetime is tested after the waits, since the screen
 * and its controller may be gone by then.
 */
#include "features/user/settings/widgets/account_danger_zone.h"

#include <gtkmm/entry.h>

#include <any>

#include "core/router/router.h"
#include "core/theme/palette.h"
#include "core/utils/app_message.h"
#include "core/utils/custom_dialog.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/user/settings/config_controller.h"
#include "features/user/settings/settings_rules.h"
#include "features/user/settings/widgets/config_rows.h"

namespace pexaro {

namespace {

bool isTrue(const std::any& v) {
  // The type is tested first because any_cast by value throws on a mismatch. An empty result or
  // one of another type therefore counts as a no.
  return v.type() == typeid(bool) && std::any_cast<bool>(v);
}

// A dialog button whose look follows whether it may be pressed.
Surface* dialogButton(const std::string& label, Color colour, std::function<bool()> enabled,
                      std::function<void()> onTap) {
  auto* b = Gtk::make_managed<Surface>();
  b->setPadding(EdgeInsets{18, 11, 18, 11});
  auto* text = styledLabel(label, {14, 600, palette::kWhite, 0, 0, false, false, 0.5f});
  b->box().pack_start(*text, true, true);
  // The state is read at each paint, so whoever changes what enabled returns must also queue a
  // redraw.
  b->setPainter([b, colour, enabled](cairo_t* cr, double w, double h) {
    const bool on = enabled();
    canvas::roundedRect(cr, 0, 0, w, h, 12);
    Color fill = on ? colour : palette::kDivider;
    if (on && b->hovered()) fill = fill.withOpacity(0.85);
    canvas::setColour(cr, fill);
    cairo_fill(cr);
  });
  b->setOnTap([enabled, onTap] {
    // Asked again at the tap, because the grey look alone does not stop a press.
    if (enabled()) onTap();
  });
  b->setHoverable(true);
  return b;
}

}  // namespace

Task<void> AccountDangerZone::confirmLogout(Gtk::Widget* context, ConfigController* controller,
                                            Router* router) {
  auto alive = widgetLifetime(*context);
  CustomDialogConfig config;
  config.icon = config_icons::kLogOut;
  config.iconColor = kConfigDanger;
  config.title = "Sair da conta";
  config.subtitle = "Tem certeza que deseja sair? Você precisará fazer login novamente.";
  config.primaryAction = DialogAction{"Sair", config_icons::kLogOut,
                                      [controller, router, alive]() -> Task<std::any> {
                                        // Tested before the call and again after it: the screen
                                        // can close while the sign-out is running, and then the
                                        // router is left alone.
                                        if (alive) co_await controller->logout();
                                        if (alive && router) router->go("/auth");
                                        co_return std::any(true);
                                      },
                                      true};
  config.secondaryAction = DialogAction::returning("Cancelar", std::any(false));
  // The answer is not needed here, as the primary action has already done the work.
  co_await CustomDialog::show(*context, std::move(config));
}

Task<bool> AccountDangerZone::typedConfirmation(Gtk::Widget* context) {
  OverlayHost* host = OverlayHost::of(*context);
  // Without a host there is nowhere to ask, and the answer is no, so a deletion goes no further.
  if (!host) co_return false;
  auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  card->set_name("delete-confirmation");
  card->setPadding(EdgeInsets::all(24));
  card->set_size_request(360, -1);
  card->set_halign(Gtk::ALIGN_CENTER);
  card->set_valign(Gtk::ALIGN_CENTER);
  card->setPainter([](cairo_t* cr, double w, double h) {
    // The half-unit inset keeps the 1-wide outline inside the card: at a width of 360 the path
    // runs from 0.5 to 359.5 and the stroke covers 0 to 360.
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 20);
    canvas::setColour(cr, palette::kSurface);
    // Keeps the path, which the outline below strokes.
    cairo_fill_preserve(cr);
    canvas::setColour(cr, palette::kOutline);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  auto& col = card->box();
  col.pack_start(*styledLabel("Confirmar exclusão", {18, 600, kConfigDanger}), Gtk::PACK_SHRINK);
  auto* line = styledLabel("Para confirmar, escreva a palavra:",
                           {14, 400, palette::kSecondaryText, 0, 0, true});
  line->set_margin_top(12);
  col.pack_start(*line, Gtk::PACK_SHRINK);
  auto* word = styledLabel("excluir", {16, 700, kConfigDanger});
  word->set_margin_top(4);
  col.pack_start(*word, Gtk::PACK_SHRINK);
  // The field needs a window of its own for typing.
  auto* entry = Gtk::make_managed<Gtk::Entry>();
  entry->set_name("delete-confirmation-field");
  entry->set_placeholder_text("excluir");
  entry->set_margin_top(12);
  entry->get_style_context()->add_class("danger-field");
  col.pack_start(*entry, Gtk::PACK_SHRINK);
  // One flag shared by the text field's handlers and the confirm button. It is held by shared
  // pointer because those callbacks belong to the widgets and not to this function's frame.
  auto matches = std::make_shared<bool>(false);
  auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  buttons->set_margin_top(20);
  buttons->set_halign(Gtk::ALIGN_END);
  auto* cancel = dialogButton(
      "Cancelar", palette::kDivider, [] { return true; },
      [card] { OverlayHost::closeModalOf(*card, std::any(false)); });
  cancel->set_name("delete-confirmation-cancel");
  auto* confirm = dialogButton(
      "Excluir conta", kConfigDanger, [matches] { return *matches; },
      [card] { OverlayHost::closeModalOf(*card, std::any(true)); });
  confirm->set_name("delete-confirmation-confirm");
  buttons->pack_start(*cancel, Gtk::PACK_SHRINK);
  buttons->pack_start(*confirm, Gtk::PACK_SHRINK);
  col.pack_start(*buttons, Gtk::PACK_SHRINK);
  entry->signal_changed().connect([entry, matches, confirm] {
    *matches = settings::deletionWordMatches(entry->get_text().raw());
    // The button's painter reads the flag only when it paints, so without this the colour would
    // lag behind the typed text.
    confirm->queue_draw();
  });
  // Enter confirms like the button does, and is ignored until the word matches.
  entry->signal_activate().connect([card, matches] {
    if (*matches) OverlayHost::closeModalOf(*card, std::any(true));
  });
  card->show_all();
  DialogOptions options;
  // A tap outside does nothing here (a stray click must not lose the typed word); Esc cancels,
  // as on every other dialog.
  options.barrierCloses = false;
  PushResult r = host->showDialog(*card, options);
  auto entryAlive = widgetLifetime(*entry);
  // Focus is given on the next frame, once the dialog has been put up; the field may have gone by
  // then, hence the observer.
  beforeNextFrame([entry, entryAlive] {
    if (entryAlive) entry->grab_focus();
  });
  // Resumes when the dialog closes, with the value the buttons or Enter passed to closeModalOf.
  // Anything but a true bool is a refusal.
  std::any v = co_await r;
  co_return isTrue(v);
}

Task<void> AccountDangerZone::confirmDeleteAccount(Gtk::Widget* context,
                                                   ConfigController* controller, Router* router) {
  auto alive = widgetLifetime(*context);
  CustomDialogConfig config;
  config.icon = config_icons::kTrash;
  config.iconColor = kConfigDanger;
  config.title = "Excluir conta?";
  config.subtitle =
      "Esta ação é irreversível. Todos os seus dados serão apagados para sempre: respostas, "
      "simulados, streak, conquistas e histórico.";
  config.primaryAction =
      DialogAction::returning("Sim, continuar", std::any(true), config_icons::kForward, true);
  config.secondaryAction = DialogAction::returning("Cancelar", std::any(false));
  std::any first = co_await CustomDialog::show(*context, std::move(config));
  // The observer is tested first, since context is used again for the second dialog.
  if (!alive || !isTrue(first)) co_return;
  const bool typed = co_await typedConfirmation(context);
  if (!alive || !typed) co_return;
  OverlayHost* host = OverlayHost::of(*context);
  bool deleted = false;
  try {
    co_await controller->deleteAccount();
    // Reached only if the call returns without throwing; a standard exception leaves the flag
    // false and leads to the error message below.
    deleted = true;
  } catch (const std::exception&) {
  }
  // Comes before both outcomes, because the message and the navigation each belong to a screen
  // that may have closed during the call.
  if (!alive) co_return;
  if (!deleted) {
    if (host) AppMessage::error(*host, "Não foi possível excluir sua conta. Tente novamente.");
    co_return;
  }
  if (router) router->go("/auth");
}

}  // namespace pexaro
