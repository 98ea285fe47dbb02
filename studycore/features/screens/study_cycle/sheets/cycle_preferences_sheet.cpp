/*
 * Edits the cycle's reminder, timer and study format preferences in a draft and writes them in one
 * go when the save button is tapped. The form holds the draft and the saving flag; chips and
 * switches edit it and queue a redraw of the body, whose fields are laid out in two columns in a
 * dialog or stacked in a bottom sheet. Saving disables the controls, waits for the controller,
 * then closes the modal or gives the controls back with an error. The save and cancel buttons sit
 * outside the body and are updated in place.
 */
#include "features/screens/study_cycle/sheets/cycle_preferences_sheet.h"

#include <memory>

#include <gtkmm.h>

#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/interaction.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"
#include "features/screens/study_cycle/sheets/sheet_rules.h"

namespace pexaro {

namespace cycle_prefs_detail {

using namespace cycle;

constexpr char32_t kSettingsGlyph = 0xE154, kSaveGlyph = 0xE06C;

// Shared by the handlers, which hold it weakly, and by a running save, which holds it strongly.
// The widget pointers own nothing and are valid only while the modal exists.
struct PrefsState {
  StudyCycleController* controller = nullptr;
  std::unique_ptr<CyclePreferencesForm> form;
  bool dialog = false;
  Gtk::Box* body = nullptr;
  SheetButton* save = nullptr;  // the sheet's own, or the dialog's footer button
  // Set only for the dialog, and only after the first build; null in the bottom sheet.
  SheetButton* cancel = nullptr;
  Subscription sub;
  bool rebuildQueued = false;
};

// Declared ahead because the two refer to each other: the handlers that build creates queue the
// next build.
void build(const std::shared_ptr<PrefsState>& st);

// Rebuilt on the next turn: the tapped chip or switch is still inside its own handler.
void queueBuild(const std::shared_ptr<PrefsState>& st) {
  // One redraw serves all requests made before the idle turn; it reads the form then, so it shows
  // the latest edit.
  if (st->rebuildQueued) return;
  st->rebuildQueued = true;
  // A write that outlives the sheet keeps this state: nothing is built once it is gone.
  auto alive = widgetLifetime(*st->body);
  std::weak_ptr<PrefsState> weak = st;
  Glib::signal_idle().connect_once([weak, alive] {
    if (auto p = weak.lock(); p && alive) {
      p->rebuildQueued = false;
      build(p);
    }
  });
}

Gtk::Label* caption(const std::string& text, bool white = false) {
  auto* l = sheetLabel(text, 13, white ? 700 : 600, white ? kSheetWhite : kSheetGrey);
  l->set_xalign(0);
  l->set_margin_top(12);
  l->set_margin_bottom(8);
  return l;
}

Gtk::Label* subtitle(const std::string& text) {
  auto* l = sheetLabel(text, 12, 400, kSheetMuted, true);
  l->set_xalign(0);
  l->set_margin_top(4);
  l->set_margin_bottom(8);
  return l;
}

// Makes one chip per value, named prefix plus number. With prefix "prefs-block-", a value of 50
// gives "prefs-block-50" labelled "50min", and apply writes 50 into the draft on a tap. If current
// is not among the values, no chip is drawn selected.
template <typename Values, typename Label, typename Apply>
Gtk::Widget* chipRow(const std::shared_ptr<PrefsState>& st, const std::string& prefix,
                     const Values& values, int64_t current, Label label, Apply apply) {
  std::vector<Gtk::Widget*> chips;
  std::weak_ptr<PrefsState> weak = st;
  for (int64_t v : values) {
    chips.push_back(choiceChip(prefix + std::to_string(v), label(v), v == current, kCycleAccent,
                               !st->form->saving(), [weak, v, apply] {
                                 auto p = weak.lock();
                                 // Tested again at the tap, because a save may have started after
                                 // this chip was drawn enabled.
                                 if (!p || p->form->saving()) return;
                                 p->form->edit([&](CyclePreferencesValues& x) { apply(x, v); });
                                 queueBuild(p);
                               }));
  }
  return chipWrap(chips);
}

// Draws the reminder switch and, only while it is on, the choice of mode with the hours or the
// note that belongs to it.
Gtk::Box* reminderFields(const std::shared_ptr<PrefsState>& st) {
  const auto& v = st->form->values();
  const bool enabled = !st->form->saving();
  std::weak_ptr<PrefsState> weak = st;
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  box->pack_start(*switchRow("prefs-reminder", "Avisar nos dias com tempo reservado",
                             "Um lembrete por dia em que você tem tempo reservado. Se você já "
                             "estudou no dia, ele não toca.",
                             v.enabled, enabled,
                             [weak](bool on) {
                               auto p = weak.lock();
                               if (!p || p->form->saving()) return;
                               p->form->edit([on](CyclePreferencesValues& x) { x.enabled = on; });
                               queueBuild(p);
                             }),
                  false, false);
  // Switching off only hides the rest: the edit above touches nothing but enabled, so mode and
  // hour are as before when it is switched on again.
  if (!v.enabled) return box;
  box->pack_start(*caption("Quando avisar"), false, false);
  std::vector<Gtk::Widget*> modes;
  for (const auto& [mode, label] :
       {std::pair<const char*, const char*>{"before_window", "10 min antes do meu horário"},
        {"fixed", "Numa hora fixa"}}) {
    // The key that is stored in the draft and compared with it; the label is only shown.
    const std::string m = mode;
    modes.push_back(
        choiceChip("prefs-mode-" + m, label, v.reminderMode == m, kCycleAccent, enabled, [weak, m] {
          auto p = weak.lock();
          if (!p || p->form->saving()) return;
          p->form->edit([&](CyclePreferencesValues& x) { x.reminderMode = m; });
          queueBuild(p);
        }));
  }
  box->pack_start(*chipWrap(modes), false, false);
  // Any mode other than "fixed" takes the note branch, even one that matches neither chip.
  if (v.reminderMode == "fixed") {
    auto* hours = chipRow(st, "prefs-hour-", kReminderHourChoices, v.hour, reminderHourLabel,
                          [](CyclePreferencesValues& x, int64_t h) { x.hour = h; });
    hours->set_margin_top(8);
    box->pack_start(*hours, false, false);
  } else {
    // The hour counts in this mode too: with 19 chosen under "fixed", switching to "before_window"
    // builds the note from 19.
    auto* note = subtitle(reminderWindowNote(v.hour));
    note->set_name("prefs-window-note");
    box->pack_start(*note, false, false);
  }
  return box;
}

// Kept apart from the reminder fields because the dialog places it under a heading of its own and
// the sheet between two dividers.
Gtk::Widget* syncField(const std::shared_ptr<PrefsState>& st) {
  std::weak_ptr<PrefsState> weak = st;
  return switchRow("prefs-sync", "Sincronizar com a meta do Timer",
                   "Ao salvar a disponibilidade, a meta semanal do Modo Foco passa a valer o total "
                   "do pool.",
                   st->form->values().syncTimerGoal, !st->form->saving(), [weak](bool on) {
                     auto p = weak.lock();
                     if (!p || p->form->saving()) return;
                     p->form->edit([on](CyclePreferencesValues& x) { x.syncTimerGoal = on; });
                     queueBuild(p);
                   });
}

// The four format choices, each a caption with a chipRow that writes its own field of the draft.
// Both layouts use the same box.
Gtk::Box* formatFields(const std::shared_ptr<PrefsState>& st) {
  const auto& v = st->form->values();
  // Shared by the three rows counted in minutes; the run length is a count of blocks and shows the
  // bare number.
  auto minutes = [](int64_t m) { return std::to_string(m) + "min"; };
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto* t = caption("Formato de estudo", true);
  t->set_margin_top(0);
  box->pack_start(*t, false, false);
  box->pack_start(*subtitle("O clássico é 50min de estudo + 10min de pausa (Pomodoro). Ajuste pro "
                            "seu ritmo, sempre flexível, nunca obrigatório."),
                  false, false);
  box->pack_start(*caption("Duração do bloco"), false, false);
  box->pack_start(*chipRow(st, "prefs-block-", kPrefBlockChoices, v.blockMinutes, minutes,
                           [](CyclePreferencesValues& x, int64_t m) { x.blockMinutes = m; }),
                  false, false);
  box->pack_start(*caption("Pausa entre blocos"), false, false);
  box->pack_start(*chipRow(st, "prefs-break-", kPrefBreakChoices, v.breakMinutes, minutes,
                           [](CyclePreferencesValues& x, int64_t m) { x.breakMinutes = m; }),
                  false, false);
  box->pack_start(*caption("Blocos seguidos do mesmo conteúdo"), false, false);
  box->pack_start(
      *subtitle("Quantos blocos seguidos de um conteúdo antes de intercalar com outro. Conteúdos "
                "pequenos terminam de uma vez; os maiores ficam em rodadas desse tamanho, em vez "
                "de tudo espalhado ou tudo de uma vez."),
      false, false);
  box->pack_start(*chipRow(
                      st, "prefs-run-", kPrefRunChoices, v.sessionGroupBlocks,
                      [](int64_t n) { return std::to_string(n); },
                      [](CyclePreferencesValues& x, int64_t n) { x.sessionGroupBlocks = n; }),
                  false, false);
  box->pack_start(*caption("Duração da revisão"), false, false);
  box->pack_start(
      *subtitle("Conteúdo já dominado para de receber blocos cheios e passa a voltar de vez em "
                "quando num bloco curto assim, só pra não esquecer."),
      false, false);
  box->pack_start(*chipRow(st, "prefs-review-", kPrefReviewChoices, v.reviewMinutes, minutes,
                           [](CyclePreferencesValues& x, int64_t m) { x.reviewMinutes = m; }),
                  false, false);
  return box;
}

Gtk::Widget* divider() {
  auto* sep = Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL);
  sep->set_margin_top(14);
  sep->set_margin_bottom(14);
  return sep;
}

// Takes the state by value so that it outlives the wait. The saving flag goes up before the build,
// which draws everything disabled, and a second tap during the write returns at the first line.
Task<void> save(std::shared_ptr<PrefsState> st) {
  if (st->form->saving()) co_return;
  auto alive = widgetLifetime(*st->body);
  Gtk::Widget* anchor = st->body;
  st->form->setSaving(true);
  build(st);
  const bool ok = co_await st->controller->savePreferences(st->form->patch());
  // alive must be tested first, since anchor dangles once the body is destroyed. A sheet that was
  // closed during the write gets no message and no second close.
  if (!alive || !anchor->get_mapped()) co_return;
  if (ok) {
    // The saving flag stays set on success, so nothing can be edited or saved again while the
    // modal closes.
    OverlayHost::closeModalOf(*anchor, true);
    co_return;
  }
  // Lowered before the build, or the controls would be drawn disabled again. The draft is left as
  // it was, so the student can retry without choosing anew.
  st->form->setSaving(false);
  build(st);
  const auto& error = st->controller->error();
  AppMessage::error(*anchor, error ? *error : std::string("Não foi possível salvar."));
}

// Needs the body alive and the save button already made. Callers see to the first: the queued
// redraw and the save both test the lifetime after their wait.
void build(const std::shared_ptr<PrefsState>& st) {
  auto* body = st->body;
  // Removal alone does not free a managed child in gtkmm, so each is deleted as well; this is why
  // a chip's handler must not call build directly.
  for (auto* c : body->get_children()) body->remove(*c), delete c;
  const bool saving = st->form->saving();
  st->save->setText(saving ? "Salvando..." : "Salvar");
  st->save->setBusy(saving);
  // Disabled while saving, so the dialog can't be cancelled through this button in the middle of a
  // write.
  if (st->cancel) st->cancel->setEnabled(!saving);
  if (st->dialog) {
    auto* cols = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 20);
    // Gives both columns the same width whatever their content.
    cols->set_homogeneous(true);
    auto* left = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    left->pack_start(*Gtk::make_managed<DesktopDialogSection>("Lembretes"), false, false);
    left->pack_start(*reminderFields(st), false, false);
    auto* focus = Gtk::make_managed<DesktopDialogSection>("Modo Foco");
    focus->set_margin_top(18);
    left->pack_start(*focus, false, false);
    left->pack_start(*syncField(st), false, false);
    cols->pack_start(*left, true, true);
    // The separator goes inside the right column: as a third child of the homogeneous box it would
    // be given a third of the width.
    auto* right = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 20);
    right->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_VERTICAL), false, false);
    right->pack_start(*formatFields(st), true, true);
    cols->pack_start(*right, true, true);
    body->pack_start(*cols, false, false);
  } else {
    auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    auto* tile = Gtk::make_managed<Surface>();
    tile->set_size_request(40, 40);
    tile->setPainter([](cairo_t* cr, double w, double h) {
      canvas::roundedRect(cr, 0, 0, w, h, 10);
      canvas::setColour(cr, kCycleAccent.withOpacity(0.14));
      cairo_fill(cr);
    });
    auto* icon = Gtk::make_managed<GlyphIcon>(kSettingsGlyph, 20, kCycleAccent);
    icon->set_halign(Gtk::ALIGN_CENTER);
    icon->set_valign(Gtk::ALIGN_CENTER);
    tile->box().pack_start(*icon, true, true);
    head->pack_start(*tile, false, false);
    auto* title = sheetLabel("Preferências do Ciclo", 17, 700, kSheetWhite);
    title->set_valign(Gtk::ALIGN_CENTER);
    head->pack_start(*title, false, false);
    head->set_margin_bottom(14);
    body->pack_start(*head, false, false);
    body->pack_start(*reminderFields(st), false, false);
    body->pack_start(*divider(), false, false);
    body->pack_start(*syncField(st), false, false);
    body->pack_start(*divider(), false, false);
    body->pack_start(*formatFields(st), false, false);
  }
  body->show_all();
}

}  // namespace cycle_prefs_detail

// Sets up the state, the save button and the listener, builds the body once and then puts it in
// one of the two frames.
PushResult CyclePreferencesSheet::show(Gtk::Widget& context, StudyCycleController& controller) {
  using namespace cycle_prefs_detail;
  auto st = std::make_shared<PrefsState>();
  st->controller = &controller;
  st->form = std::make_unique<CyclePreferencesForm>(controller.state().get());
  // Decided once, at opening; build follows this flag, so a later change of the window's width
  // does not switch the layout.
  st->dialog = DesktopDialog::applies(context);
  st->body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  st->body->set_name(st->dialog ? "prefs-dialog" : "prefs-sheet");
  std::weak_ptr<PrefsState> weak = st;
  // Stands outside the body, so build never deletes it and its handler may start the save at once,
  // without waiting for an idle turn as the chips do.
  st->save = Gtk::make_managed<SheetButton>("prefs-save", "Salvar", kSaveGlyph, kCycleAccent, true,
                                            [weak] {
                                              if (auto p = weak.lock()) spawn(save(p));
                                            });
  // A state that arrives while nothing was touched is shown; once edited, the student's win.
  st->sub = controller.addListener([weak, alive = widgetLifetime(*st->body)] {
    // A strong capture would tie the state to its own subscription and keep both alive. The
    // lifetime is tested before the body is asked whether it is mapped.
    auto p = weak.lock();
    if (!p || !alive || !p->body->get_mapped()) return;
    // Redraws only when the form reports that it took something from the new state.
    if (p->form->onState(p->controller->state().get())) queueBuild(p);
  });
  // The body holds the state: the slot goes (and with it the listener) when the body does.
  st->body->signal_map().connect([st] {});
  // Comes after the save button is made, because build writes to it, and before cancel exists,
  // which build allows for.
  build(st);

  if (st->dialog) {
    DesktopDialogConfig config;
    config.icon = kSettingsGlyph;
    config.accent = kCycleAccent;
    config.title = "Preferências do Ciclo";
    config.child = st->body;
    config.maxWidth = 940;
    // Closes without the true that a successful save passes. The body serves only to find the
    // modal it stands in.
    st->cancel =
        Gtk::make_managed<SheetButton>("prefs-cancel", "Cancelar", 0, kSheetGrey, false,
                                       [body = st->body] { OverlayHost::closeModalOf(*body); });
    config.actions = {st->cancel, st->save};
    auto* dlg = Gtk::make_managed<DesktopDialog>(config);
    return DesktopDialog::show(context, *dlg, true);
  }
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // Makes the scrolled window ask for the body's natural height, so that it scrolls only when the
  // space is too small and does not open collapsed.
  scroll->set_propagate_natural_height(true);
  scroll->add(*st->body);
  content->pack_start(*scroll, true, true);
  st->save->set_margin_top(16);
  // Packed below the scrolled area and not in it, so the button stays in view however far the
  // fields are scrolled.
  content->pack_start(*st->save, false, false);
  auto* panel = sheetPanel("prefs-panel", *content);
  // build shows only the body and its children; the wrappers around it and the save button need
  // this call.
  panel->show_all();
  SheetOptions options;
  options.maxWidth = 480;
  return OverlayHost::of(context)->showSheet(*panel, options);
}

}  // namespace pexaro
