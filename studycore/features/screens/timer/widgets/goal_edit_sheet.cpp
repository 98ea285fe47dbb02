/*
 * Lets the user set or remove the weekly study goal, in a desktop dialog or a sheet, and stores
 * the choice through the cockpit service. The handlers share one GoalState: a preset or a save
 * changes it, and build then empties the body and fills it again from that state. Moving the
 * slider updates the texts in place instead. save locks the editor, sends the minutes, and closes
 * the modal on success or unlocks it with an error. The sheet keeps its buttons in the body, while
 * the dialog has them in a footer that is told of each rebuild.
 */
#include "features/screens/timer/widgets/goal_edit_sheet.h"

#include <cmath>
#include <memory>

#include <gtkmm.h>

#include "core/async/task.h"
#include "core/theme/palette.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/focus_ring.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/timer/services/focus_cockpit_service.h"
#include "features/screens/timer/widgets/focus_rail_rules.h"

namespace pexaro {

namespace goal_edit_detail {

constexpr char32_t kGoalIcon = 0xE180, kSaveIcon = 0xE06C, kRemoveIcon = 0xE18E;
const Color kGold{palette::kAccentGold}, kGrey{palette::kSecondaryText},
    kMuted{palette::kTertiaryText};
constexpr int kPresetHours[4] = {5, 10, 15, 20};

Gtk::Label* label(const std::string& s, double size, int weight, Color c) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = c;
  return styledLabel(s, st);
}

// Kept alive by the handlers that capture it, since show returns while the editor is still open.
// The three widget pointers lead into the current body and are set again by each build, so a copy
// of one must not be kept across a build.
struct GoalState {
  // The goal at opening, kept apart from `minutes` so that moving the slider has no say in whether
  // a goal can be removed.
  int64_t current = 0;
  bool dialog = false;
  double minutes = 600;
  bool saving = false;
  Gtk::Label* value = nullptr;
  Gtk::Label* perDay = nullptr;
  Gtk::Box* presets = nullptr;
  // The dialog's footer, which lives outside the body.
  std::function<void()> footerFollows;
};

void build(std::shared_ptr<GoalState> st, Gtk::Box* body);

// The arguments are taken by value because the coroutine outlives the tap that started it, and in
// the sheet build deletes the tapped button along with its handler. Zero minutes is what the
// remove button sends.
Task<void> save(std::shared_ptr<GoalState> st, Gtk::Box* body, int64_t minutes) {
  // One request at a time: a second tap during the wait ends here.
  if (st->saving) co_return;
  // Taken before the wait, during which the editor can be closed and `body` destroyed. Afterwards
  // it is tested first, so `body` is not read once it is gone.
  auto alive = widgetLifetime(*body);
  st->saving = true;
  build(st, body);
  bool ok = co_await FocusCockpitService::instance().setGoal(minutes);
  if (!alive || !body->get_mapped()) co_return;
  // On success `saving` stays set, so the closing editor starts no second save.
  if (ok) {
    OverlayHost::closeModalOf(*body, true);
    co_return;
  }
  // The chosen minutes are left as they were, so the rebuilt editor offers the same value for
  // another try.
  st->saving = false;
  build(st, body);
  AppMessage::error(*body, "Não foi possível salvar a meta. Tente novamente.");
}

// An icon of 0 leaves the glyph out, as for the cancel button. The painter asks the button for its
// hover state at each draw, so hovering needs no new painter.
Surface* button(const std::string& name, const std::string& text, char32_t icon, bool filled,
                bool enabled, std::function<void()> onTap) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  b->set_name(name);
  b->setPadding({18, 11, 18, 11});
  b->box().set_halign(Gtk::ALIGN_CENTER);
  const Color fg = filled ? palette::kPageBackground : kGrey;
  if (icon) b->box().pack_start(*Gtk::make_managed<GlyphIcon>(icon, 16, fg), false, false);
  b->box().pack_start(*label(text, 14, filled ? 700 : 600, fg), false, false);
  b->setHoverable(enabled);
  b->setEnabled(enabled);
  b->setPainter([b, filled, enabled](cairo_t* cr, double w, double h) {
    if (filled) {
      Color fill = enabled ? kGold : kGold.withOpacity(0.5);
      canvas::roundedRect(cr, 0, 0, w, h, 12);
      canvas::setColour(cr, b->hovered() ? Color::lerp(fill, palette::kWhite, 0.1) : fill);
      cairo_fill(cr);
    } else if (b->hovered()) {
      canvas::roundedRect(cr, 0, 0, w, h, 12);
      canvas::setColour(cr, palette::kTile);
      cairo_fill(cr);
    }
  });
  b->setOnTap(std::move(onTap));
  return b;
}

void fillPresets(std::shared_ptr<GoalState> st, Gtk::Box* body) {
  auto* row = st->presets;
  // get_children hands back a list of its own, so the loop can take children out of the row while
  // it walks. The delete then frees each one.
  for (auto* c : row->get_children()) row->remove(*c), delete c;
  const int64_t m = std::lround(st->minutes);
  for (int hours : kPresetHours) {
    // At 600 minutes the 10h chip is lit; at 630 no preset matches and none is.
    const bool selected = m == hours * 60;
    // build deletes the chip that was tapped, so it stays the last step here, and the state is
    // handed to it by value.
    auto pick = [st, body, hours] {
      if (st->saving) return;
      st->minutes = hours * 60;
      build(st, body);
    };
    const std::string title = std::to_string(hours) + "h";
    Gtk::Widget* chip;
    if (st->dialog) {
      chip = Gtk::make_managed<DesktopDialogOption>(kGoalIcon, kGold, title,
                                                    timer_ui::goalPresetSubtitle(hours), selected,
                                                    !st->saving, pick);
    } else {
      auto* s = Gtk::make_managed<Surface>();
      s->setPadding({16, 8, 16, 8});
      s->box().pack_start(*label(title, 13, 600, selected ? palette::kPageBackground : kGrey),
                          false, false);
      s->setPainter([selected](cairo_t* cr, double w, double h) {
        canvas::borderedRect(cr, w, h, h / 2, selected ? kGold : palette::kSurface,
                             selected ? kGold : palette::kDivider);
      });
      s->setEnabled(!st->saving);
      s->setOnTap(pick);
      chip = s;
    }
    chip->set_name("goal-preset-" + std::to_string(hours));
    // In the dialog the options expand to share the row's width; in the sheet the chips keep their
    // own size and the row is centred.
    row->pack_start(*chip, st->dialog, st->dialog);
  }
  row->show_all();
}

// st->dialog must be set before the first call, as it decides the header, the sizes and where the
// buttons go. `body` itself survives, so handlers can hold on to it while its children are
// replaced.
void build(std::shared_ptr<GoalState> st, Gtk::Box* body) {
  // A preset chosen by Space makes the body anew: the keys go back to that preset.
  const std::vector<std::string> focus = focusPathIn(*body);
  for (auto* c : body->get_children()) body->remove(*c), delete c;
  // Empty during the first build, because show makes the footer only after the body.
  if (st->footerFollows) st->footerFollows();
  if (!st->dialog) {
    auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    auto* tile = Gtk::make_managed<Surface>();
    tile->set_size_request(42, 42);
    tile->setPainter([](cairo_t* cr, double w, double h) {
      canvas::roundedRect(cr, 0, 0, w, h, 12);
      canvas::setColour(cr, kGold.withOpacity(0.16));
      cairo_fill(cr);
    });
    auto* icon = Gtk::make_managed<GlyphIcon>(kGoalIcon, 20, kGold);
    icon->set_halign(Gtk::ALIGN_CENTER);
    icon->set_valign(Gtk::ALIGN_CENTER);
    tile->box().pack_start(*icon, true, true);
    head->pack_start(*tile, false, false);
    auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    col->set_valign(Gtk::ALIGN_CENTER);
    col->pack_start(*label("Meta semanal de estudo", 17, 700, palette::kWhite), false, false);
    col->pack_start(*label("Pausa e descanso não contam", 12.5, 400, kMuted), false, false);
    head->pack_start(*col, true, true);
    body->pack_start(*head, false, false);
  }
  auto* valueRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  st->value = label(timer_ui::goalLabel(st->minutes), st->dialog ? 30 : 34, 800,
                    st->dialog ? kGold : palette::kWhite);
  st->value->set_name("goal-value");
  valueRow->pack_start(*st->value, false, false);
  auto* week = label(st->dialog ? "por semana" : " por semana", 14, 500, kGrey);
  week->set_valign(Gtk::ALIGN_END);
  week->set_margin_bottom(6);
  valueRow->pack_start(*week, false, false);
  // The old label was deleted with the old content. Null also tells the slider handler that the
  // sheet shows no daily share.
  st->perDay = nullptr;
  if (st->dialog) {
    st->perDay = label("≈ " + timer_ui::goalPerDay(st->minutes) + " por dia", 13, 500, kMuted);
    st->perDay->set_name("goal-per-day");
    st->perDay->set_valign(Gtk::ALIGN_END);
    st->perDay->set_margin_bottom(6);
    valueRow->pack_end(*st->perDay, false, false);
  } else {
    valueRow->set_halign(Gtk::ALIGN_CENTER);
  }
  body->pack_start(*valueRow, false, false);

  auto* slider = Gtk::make_managed<Gtk::Scale>(Gtk::ORIENTATION_HORIZONTAL);
  showFocusRing(*slider, 10);
  slider->set_name("goal-slider");
  slider->set_range(60, 2400);
  slider->set_increments(30, 30);
  slider->set_draw_value(false);
  // A goal beyond the range puts the thumb at the end, but st->minutes keeps it: 3'000 still reads
  // "50h" and is saved as 3'000 unless the slider or a preset changes it.
  slider->set_value(timer_ui::goalSliderValue(st->minutes));
  slider->set_sensitive(!st->saving);
  // Connected ahead of the range's own handler, and returning true stops that one from putting the
  // raw value over the snapped one. set_value does not emit this signal, so the handler does not
  // call itself.
  slider->signal_change_value().connect(
      [st, body, slider](Gtk::ScrollType, double v) {
        // 78 steps of 30 minutes.
        const double snapped = timer_ui::goalSliderSnap(v);
        slider->set_value(snapped);
        st->minutes = snapped;
        st->value->set_text(timer_ui::goalLabel(snapped));
        if (st->perDay) st->perDay->set_text("≈ " + timer_ui::goalPerDay(snapped) + " por dia");
        if (st->dialog) slider->set_tooltip_text(timer_ui::goalLabel(snapped));
        // Only the chips are made anew: a full build would delete this slider in the middle of a
        // drag.
        fillPresets(st, body);
        return true;
      },
      false);
  body->pack_start(*slider, false, false);
  st->presets = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, st->dialog ? 10 : 8);
  if (!st->dialog) st->presets->set_halign(Gtk::ALIGN_CENTER);
  body->pack_start(*st->presets, false, false);
  fillPresets(st, body);
  // These buttons are made anew with the body, so their text and enabled state come straight from
  // the saving flag.
  if (!st->dialog) {
    auto* saveB =
        button("goal-save", st->saving ? "Salvando..." : "Salvar meta", kSaveIcon, true,
               !st->saving, [st, body] { spawn(save(st, body, std::lround(st->minutes))); });
    saveB->set_margin_top(8);
    body->pack_start(*saveB, false, false);
    if (st->current > 0)
      body->pack_start(*button("goal-remove", "Remover meta", kRemoveIcon, false, !st->saving,
                               [st, body] { spawn(save(st, body, 0)); }),
                       false, false);
  }
  body->show_all();
  // Comes after show_all, so the keys go back to a widget that is already visible.
  restoreFocus(*body, focus);
}

}  // namespace goal_edit_detail

PushResult GoalEditSheet::show(Gtk::Widget& context, int64_t currentGoalMinutes) {
  namespace d = goal_edit_detail;
  auto st = std::make_shared<d::GoalState>();
  st->current = currentGoalMinutes;
  // Without a stored goal the editor opens at 600 minutes, which also lights the 10h preset.
  st->minutes = timer_ui::goalEditorStart(currentGoalMinutes);
  st->dialog = DesktopDialog::applies(context);
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
  body->set_name("goal-editor");
  d::build(st, body);
  if (st->dialog) {
    DesktopDialogConfig config;
    config.icon = d::kGoalIcon;
    config.accent = d::kGold;
    config.title = "Meta semanal de estudo";
    config.subtitle = "Pausa e descanso não contam";
    config.child = body;
    config.maxWidth = 640;
    // The footer follows the saving flag: rebuilt with the body.
    auto* cancel = d::button("goal-cancel", "Cancelar", 0, false, true,
                             [body] { OverlayHost::closeModalOf(*body); });
    auto* saveB = d::button("goal-save", "Salvar meta", d::kSaveIcon, true, true,
                            [st, body] { spawn(d::save(st, body, std::lround(st->minutes))); });
    config.actions = {cancel, saveB};
    Surface* remove = nullptr;
    if (currentGoalMinutes >= 1) {
      remove = d::button("goal-remove", "Remover meta", d::kRemoveIcon, false, true,
                         [st, body] { spawn(d::save(st, body, 0)); });
      config.footerLeading = remove;
    }
    Gtk::Label* saveText = nullptr;
    // button returns the surface without its label, so the label is looked up among the children.
    // It is needed to change the text later without making the button again.
    for (auto* c : saveB->box().get_children())
      if (auto* l = dynamic_cast<Gtk::Label*>(c)) saveText = l;
    // The state holds this function: a plain pointer back, or the two keep each other forever.
    st->footerFollows = [state = st.get(), saveB, saveText, remove] {
      saveB->setEnabled(!state->saving);
      if (saveText) saveText->set_text(state->saving ? "Salvando..." : "Salvar meta");
      if (remove) remove->setEnabled(!state->saving);
      saveB->queue_draw();
    };
    auto* dialog = Gtk::make_managed<DesktopDialog>(config);
    return DesktopDialog::show(context, *dialog, true);
  }
  // The sheet needs no footer: build has already put the save button, and the remove button when
  // there is a goal, into the body.
  auto* sheet = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  sheet->set_name("goal-sheet");
  sheet->setPadding({22, 18, 22, 24});
  sheet->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 24, palette::kSurface, palette::kRaisedSurface);
  });
  sheet->box().pack_start(*body, false, false);
  SheetOptions options;
  options.maxWidth = 480;
  return OverlayHost::of(context)->showSheet(*sheet, options);
}

}  // namespace pexaro
