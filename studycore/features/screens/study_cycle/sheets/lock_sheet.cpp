/*
 * Lets the user pick a weekly lock in minutes on a stepped slider and answers with the value on
 * confirm. One shared state carries the minutes from the slider's handler to the amount label, the
 * bubble and the confirm button. The amount label has to exist before the slider can move, because
 * the slider's handler writes to it. Both layouts use the same slider and note; the dialog hands
 * its title, explanation and buttons to a config, while the sheet lays them out itself.
 */
#include "features/screens/study_cycle/sheets/lock_sheet.h"

#include <cmath>
#include <memory>

#include <gtkmm.h>

#include "core/widgets/desktop_dialog.h"
#include "core/widgets/focus_ring.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/study_cycle/models/cycle_minute_labels.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"
#include "features/screens/study_cycle/sheets/sheet_rules.h"

namespace pexaro {

namespace lock_sheet_detail {

using namespace cycle;

constexpr char32_t kLockGlyph = 0xE10B;
constexpr const char* kLockExplain =
    "As outras matérias dividem o tempo que sobrar. É um pedido, não uma garantia: se a soma das "
    "travas passar do seu tempo semanal, todas são reduzidas proporcionalmente.";

// Held by shared pointer in the slider's handlers and the confirm closure, so it outlives show()
// for as long as those do. The label belongs to the widget tree and is merely borrowed here.
struct LockState {
  LockSlider slider;
  // Kept as a double because a step is a quotient and need not be a whole minute; rounding happens
  // for display and in lockAnswer's result.
  double minutes = 0;
  Gtk::Label* amount = nullptr;
};

// Rounds for the text alone: 89.6 is shown as 90 minutes while the state keeps 89.6.
std::string shownAmount(double minutes) {
  return hm(static_cast<int>(std::llround(minutes)));
}

// The slider of both forms: `divisions` equal steps from the minimum to the upper end.
Gtk::Scale* lockScale(std::shared_ptr<LockState> st, bool bubble) {
  const auto& s = st->slider;
  auto* scale = Gtk::make_managed<Gtk::Scale>(Gtk::ORIENTATION_HORIZONTAL);
  showFocusRing(*scale, 10);
  scale->set_name("lock-slider");
  scale->set_range(static_cast<double>(s.minLock), static_cast<double>(s.upper));
  // A range of 30 to 150 in 8 divisions gives steps of 15. The handler below divides by this, so
  // the range must not be empty.
  const double step = static_cast<double>(s.upper - s.minLock) / static_cast<double>(s.divisions);
  scale->set_increments(step, step);
  scale->set_draw_value(bubble);
  if (bubble) {
    scale->set_value_pos(Gtk::POS_TOP);
    // The bubble prints the state's minutes instead of the value GTK passes in, so it agrees with
    // the amount label even between two steps.
    scale->signal_format_value().connect([st](double) { return shownAmount(st->minutes); }, false);
  }
  // Set before the handler is connected: opening the sheet neither snaps the starting value nor
  // rewrites the state's minutes.
  scale->set_value(std::clamp(st->minutes, double(s.minLock), double(s.upper)));
  scale->signal_value_changed().connect([st, scale, step] {
    const auto& sl = st->slider;
    const double raw = scale->get_value();
    // Steps are counted from the minimum, not from zero. With a minimum of 30 and steps of 15, a
    // raw 52 is 1.47 steps and lands on 45, while 53 is 1.53 steps and lands on 60.
    const double snapped = std::clamp(sl.minLock + std::round((raw - sl.minLock) / step) * step,
                                      double(sl.minLock), double(sl.upper));
    // The tolerance ends the recursion: set_value emits the signal again, and a tiny
    // floating-point difference must not count as another move.
    if (std::abs(snapped - raw) > 1e-9) {
      scale->set_value(snapped);  // comes back here with the snapped value
      return;
    }
    st->minutes = snapped;
    st->amount->set_text(shownAmount(snapped));
  });
  return scale;
}

Gtk::Label* lockNote(const LockState& st) {
  auto* note = sheetLabel(lockMinimumNote(st.slider.minLock), 12, 400, kSheetMuted, true);
  note->set_name("lock-note");
  note->set_xalign(0);
  return note;
}

}  // namespace lock_sheet_detail

PushResult LockSheet::show(Gtk::Widget& context, int64_t blockMinutes, int64_t poolMinutes,
                           const StudyCycleSubject& subject) {
  using namespace lock_sheet_detail;
  auto st = std::make_shared<LockState>();
  st->slider = lockSlider(blockMinutes, poolMinutes);
  // Needs the slider's minimum, so the range is worked out first.
  st->minutes = lockStartMinutes(subject.targetSecondsWeek, st->slider.minLock);
  const bool dialog = DesktopDialog::applies(context);
  const std::string title = "Travar " + subject.name;

  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  body->set_name(dialog ? "lock-dialog" : "lock-sheet");
  st->amount = sheetLabel(shownAmount(st->minutes), dialog ? 30 : 32, 800, kCycleGold);
  st->amount->set_name("lock-amount");
  // Reads the state when it is called, so confirming gives the slider's last position and not the
  // one at opening.
  auto answer = [st] { return lockAnswer(st->minutes, st->slider.minLock); };

  if (dialog) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    row->pack_start(*st->amount, false, false);
    auto* week = sheetLabel("por semana", 14, 500, kSheetGrey);
    week->set_valign(Gtk::ALIGN_END);
    week->set_margin_bottom(6);
    row->pack_start(*week, false, false);
    body->pack_start(*row, false, false);
    auto* scale = lockScale(st, true);
    scale->set_margin_top(8);
    body->pack_start(*scale, false, false);
    body->pack_start(*lockNote(*st), false, false);

    DesktopDialogConfig config;
    config.icon = kLockGlyph;
    config.accent = kCycleGold;
    config.title = title;
    config.subtitle = kLockExplain;
    config.child = body;
    config.maxWidth = 520;
    // Closes without passing a value, which leaves the result empty; the confirm button passes the
    // answer.
    auto* cancel = Gtk::make_managed<SheetButton>("lock-cancel", "Cancelar", 0, kSheetGrey, false,
                                                  [body] { OverlayHost::closeModalOf(*body); });
    auto* lock = Gtk::make_managed<SheetButton>(
        "lock-confirm", "Travar", kLockGlyph, kCycleGold, true,
        [body, answer] { OverlayHost::closeModalOf(*body, answer()); });
    config.actions = {cancel, lock};
    body->show_all();
    auto* dlg = Gtk::make_managed<DesktopDialog>(config);
    return DesktopDialog::show(context, *dlg, true);
  }

  auto* head = sheetLabel(title, 17, 700, kSheetWhite, true);
  head->set_xalign(0);
  body->pack_start(*head, false, false);
  auto* explain = sheetLabel(kLockExplain, 12, 400, kSheetGrey, true);
  explain->set_xalign(0);
  explain->set_margin_top(6);
  body->pack_start(*explain, false, false);
  st->amount->set_halign(Gtk::ALIGN_CENTER);
  st->amount->set_margin_top(20);
  body->pack_start(*st->amount, false, false);
  body->pack_start(*lockScale(st, false), false, false);
  body->pack_start(*lockNote(*st), false, false);
  auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  buttons->set_homogeneous(true);
  buttons->set_margin_top(12);
  buttons->pack_start(
      *Gtk::make_managed<SheetButton>("lock-cancel", "Cancelar", 0, kSheetGrey, false,
                                      [body] { OverlayHost::closeModalOf(*body); }),
      true, true);
  buttons->pack_start(*Gtk::make_managed<SheetButton>(
                          "lock-confirm", "Travar", kLockGlyph, kCycleGold, true,
                          [body, answer] { OverlayHost::closeModalOf(*body, answer()); }),
                      true, true);
  body->pack_start(*buttons, false, false);
  auto* panel = sheetPanel("lock-panel", *body);
  panel->show_all();
  SheetOptions options;
  options.maxWidth = 460;
  return OverlayHost::of(context)->showSheet(*panel, options);
}

}  // namespace pexaro
