/*
 * Edits the week's study time, either as fixed windows or as minutes a day, and saves it through
 * the controller. Taps change a shared state, and the scrolling part is then rebuilt from it; the
 * switch, the total and the save button sit outside that part and stay. Work that waits, such as
 * the time pickers and the save, runs as coroutines that check after waiting that the editor is
 * still open. Nothing reaches the controller before the save, whose success closes the modal with
 * true.
 */
#include "features/screens/study_cycle/sheets/window_editor_sheet.h"

#include <fmt/format.h>
#include <algorithm>
#include <memory>

#include <gtkmm.h>

#include "core/async/task.h"
#include "core/theme/palette.h"
#include "core/user/user_profile.h"
#include "core/user/user_profile_service.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/interaction.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/models/cycle_minute_labels.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"
#include "features/screens/study_cycle/sheets/sheet_rules.h"

namespace pexaro {

namespace window_editor_detail {

using namespace cycle;

constexpr char32_t kSaveGlyph = 0xE14D, kPlusGlyph = 0xE13D, kCloseGlyph = 0xE1B2;
// One glyph a preset: the declared time, morning, afternoon, night, both, weekend, clear.
constexpr char32_t kPresetGlyphs[] = {0xE19F, 0xE179, 0xE178, 0xE11E, 0xE2B2, 0xE2B9, 0xE28F};
// Indexed by weekday from 0, Sunday, to 6, the same index the windows and the flexible minutes
// use.
constexpr const char* kWeekdayNames[] = {"Domingo", "Segunda", "Terça", "Quarta",
                                         "Quinta",  "Sexta",   "Sábado"};

// One per opened editor. The handlers hold it weakly, a connection on the root strongly, and a
// running coroutine holds its own strong pointer.
struct EditorState {
  // Borrowed: it must outlive the editor and a save still in progress, which goes on using it
  // after the editor has closed.
  StudyCycleController* controller = nullptr;
  WindowEditorStart e;
  // Minutes derived from the profile's daily time; none when the profile has no usable one or has
  // not arrived yet.
  std::optional<int64_t> declared;
  // While set, chips are built disabled, and the handlers made by `change` and `later` drop their
  // taps.
  bool saving = false;
  bool dialog = false;
  Gtk::Box* root = nullptr;     // the whole editor; its lifetime is the sheet's
  Gtk::Box* content = nullptr;  // the scrolling part, rebuilt on each change
  // The total and the button live outside `content`, so build updates them in place and does not
  // create them anew.
  Gtk::Label* total = nullptr;
  SheetButton* save = nullptr;
  // The widget pointers are raw. Test this before using them wherever the editor may have been
  // destroyed meanwhile.
  LifetimeObserver alive;
  bool rebuildQueued = false;

  // The lifetime is tested first, because `root` cannot be read once the widget is gone. The
  // mapped test also rules out an editor that still exists but is no longer on screen.
  bool open() const { return alive && root->get_mapped(); }
};
using StatePtr = std::shared_ptr<EditorState>;

void build(const StatePtr& st);

// Rebuilt on the next turn: the tapped chip is still inside its own handler.
void queueBuild(const StatePtr& st) {
  // Several changes within one turn lead to a single rebuild.
  if (st->rebuildQueued) return;
  st->rebuildQueued = true;
  std::weak_ptr<EditorState> weak = st;
  Glib::signal_idle().connect_once([weak] {
    if (auto p = weak.lock(); p && p->alive) {
      p->rebuildQueued = false;
      build(p);
    }
  });
}

// Turns an edit of the state into a tap handler. The edit applies at once and the rebuild follows
// on the idle turn, so two quick taps both count even though the second still hits the old chips.
template <typename F>
std::function<void()> change(const StatePtr& st, F&& f) {
  std::weak_ptr<EditorState> weak = st;
  return [weak, f = std::forward<F>(f)] {
    auto p = weak.lock();
    if (!p || p->saving) return;
    f(*p);
    queueBuild(p);
  };
}

// Keeps a day in order of start, which is the order of its chips and of the windows sent on
// saving.
void sortDay(std::vector<StudyWindow>& day) {
  std::stable_sort(day.begin(), day.end(), [](const StudyWindow& a, const StudyWindow& b) {
    return a.startMinute < b.startMinute;
  });
}

// Counts the current mode only. The other mode's entries may still be there, but they add nothing.
int64_t totalMinutes(const EditorState& st) {
  if (!st.e.flexible) return weekWindowMinutes(st.e.byDay);
  int64_t sum = 0;
  for (int64_t m : st.e.flexibleMinutes) sum += m;
  return sum;
}

// ---- Time picker: hours and minutes typed or stepped, always 24 hours.

std::string twoDigits(int v) {
  return fmt::format("{:02d}", v);
}

// A field from 0 to `max` in steps of 1, or 5 by page. It wraps, so one step up from 59 gives 0
// and leaves the hour as it is.
Gtk::SpinButton* timeSpin(const std::string& name, int max, int value) {
  auto* spin =
      Gtk::make_managed<Gtk::SpinButton>(Gtk::Adjustment::create(value, 0, max, 1, 5), 1, 0);
  spin->set_name(name);
  spin->set_numeric(true);
  spin->set_wrap(true);
  spin->set_width_chars(3);
  spin->set_alignment(0.5);
  // Pads the shown number, 7 as "07". Returning true tells GTK that the text has been set, so it
  // does not write its own format over it.
  spin->signal_output().connect([spin] {
    spin->set_text(twoDigits(spin->get_value_as_int()));
    return true;
  });
  return spin;
}

// The picked time in minutes since midnight (int64_t), none when cancelled.
PushResult pickTime(Gtk::Widget& context, const std::string& title, int64_t initial) {
  // 1439 is 23:59. A value of 1440 would split into hour 24, beyond the hour field, and so opens
  // as 23:59.
  initial = std::clamp<int64_t>(initial, 0, 1439);
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  body->set_name("time-picker");
  auto* head = sheetLabel(title, 17, 700, kSheetWhite);
  head->set_xalign(0);
  body->pack_start(*head, false, false);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_halign(Gtk::ALIGN_CENTER);
  row->set_margin_top(18);
  // An initial 1170 opens as 19 and 30.
  auto* hour = timeSpin("time-hour", 23, static_cast<int>(initial / 60));
  auto* minute = timeSpin("time-minute", 59, static_cast<int>(initial % 60));
  row->pack_start(*hour, false, false);
  row->pack_start(*sheetLabel(":", 22, 700, kSheetWhite), false, false);
  row->pack_start(*minute, false, false);
  body->pack_start(*row, false, false);
  // update() takes over digits that were typed but not yet committed; without it a direct OK could
  // answer with the previous number.
  auto answer = [hour, minute] {
    hour->update();
    minute->update();
    // The cast matters: the answer travels in a std::any, and pickRange reads it back as int64_t.
    // A plain int would make that any_cast throw.
    return static_cast<int64_t>(hour->get_value_as_int() * 60 + minute->get_value_as_int());
  };
  // Enter in either field answers as OK does.
  hour->signal_activate().connect([body, answer] { OverlayHost::closeModalOf(*body, answer()); });
  minute->signal_activate().connect([body, answer] { OverlayHost::closeModalOf(*body, answer()); });
  auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  buttons->set_homogeneous(true);
  buttons->set_margin_top(20);
  // Cancelling closes without a value, which pickRange sees as an empty std::any.
  buttons->pack_start(
      *Gtk::make_managed<SheetButton>("time-cancel", "Cancelar", 0, kSheetGrey, false,
                                      [body] { OverlayHost::closeModalOf(*body); }),
      true, true);
  buttons->pack_start(*Gtk::make_managed<SheetButton>(
                          "time-ok", "OK", 0, kCycleAccent, true,
                          [body, answer] { OverlayHost::closeModalOf(*body, answer()); }),
                      true, true);
  body->pack_start(*buttons, false, false);
  const bool dialog = DesktopDialog::applies(context);
  auto* panel = dialog ? dialogPanel("time-panel", *body) : sheetPanel("time-panel", *body);
  panel->show_all();
  if (dialog) {
    DialogOptions options;
    options.maxWidth = 340;
    return OverlayHost::of(context)->showDialog(*panel, options);
  }
  SheetOptions options;
  options.maxWidth = 420;
  return OverlayHost::of(context)->showSheet(*panel, options);
}

// Minutes since midnight on a single day. A range that comes from pickRange ends after it starts.
struct Range {
  int64_t start = 0, end = 0;
};

// A start and then an end; an end not after the start is refused.
Task<std::optional<Range>> pickRange(StatePtr st, std::optional<int64_t> initialStart,
                                     std::optional<int64_t> initialEnd) {
  // The coroutine's `st` keeps the state but not this widget, so open() is checked after each
  // wait, before the anchor is used again.
  Gtk::Widget* anchor = st->root;
  // A new window is proposed from 19:00.
  PushResult first = pickTime(*anchor, "Começa às", initialStart.value_or(19 * 60));
  std::any a = co_await first;
  if (!st->open() || !a.has_value()) co_return std::nullopt;
  const int64_t start = std::any_cast<int64_t>(a);
  // Without an old end, the proposal is two hours after the start: 19:30 gives hour 21 and so
  // 21:30. From 22:00 on the hour wraps, 23:10 giving 01:10, and the user has to change it to get
  // past the check below. An edit proposes the old end even if the new start lies after it.
  const int64_t proposed = initialEnd.value_or(((start / 60 + 2) % 24) * 60 + start % 60);
  PushResult second = pickTime(*anchor, "Termina às", proposed);
  std::any b = co_await second;
  if (!st->open() || !b.has_value()) co_return std::nullopt;
  const int64_t end = std::any_cast<int64_t>(b);
  // Equal times are refused too, and so is a window across midnight: 22:00 to 01:00 gives the
  // warning.
  if (end > start) co_return Range{start, end};
  AppMessage::warning(*anchor, "O fim precisa vir depois do começo. Tente de novo.");
  co_return std::nullopt;
}

Task<void> addWindow(StatePtr st, int64_t weekday) {
  if (st->saving) co_return;
  // Checked before asking, so nobody picks two times for a day that is already full.
  if (st->e.byDay[weekday].size() >= kMaxWindowsPerDay) {
    AppMessage::warning(*st->root, "No máximo 3 janelas por dia.");
    co_return;
  }
  auto range = co_await pickRange(st, std::nullopt, std::nullopt);
  // A save may have begun while the pickers were open, so `saving` is tested again.
  if (!range || !st->open() || st->saving) co_return;
  // Looked up only after the wait, to check against the day as it is now and not as it was when
  // the pickers opened.
  auto& day = st->e.byDay[weekday];
  if (overlapsDay(day, range->start, range->end)) {
    AppMessage::warning(*st->root, "Esse horário se sobrepõe a outro do dia.");
    co_return;
  }
  if (day.size() >= kMaxWindowsPerDay) co_return;
  day.push_back(StudyWindow{weekday, range->start, range->end, std::nullopt});
  sortDay(day);
  // Built directly: `later` started this task after the chip's handler had returned, so no handler
  // is still using what build deletes.
  build(st);
}

// Takes the window by value, since the day's vector can change while the pickers are open.
Task<void> editWindow(StatePtr st, StudyWindow window) {
  if (st->saving) co_return;
  auto range = co_await pickRange(st, window.startMinute, window.endMinute);
  if (!range || !st->open() || st->saving) co_return;
  auto& day = st->e.byDay[window.weekday];
  // The old start is passed along so that the window does not collide with itself, as when 19:00
  // to 21:00 moves to 19:30 to 21:30.
  if (overlapsDay(day, range->start, range->end, window.startMinute)) {
    AppMessage::warning(*st->root, "Esse horário se sobrepõe a outro do dia.");
    co_return;
  }
  // Within a day the start identifies a window, here as in the chip names and the remove handler.
  // The old entry goes only now, so a cancelled or refused edit leaves it untouched.
  std::erase_if(day, [&](const StudyWindow& w) { return w.startMinute == window.startMinute; });
  day.push_back(StudyWindow{window.weekday, range->start, range->end, std::nullopt});
  sortDay(day);
  build(st);
}

// Saving off and the outcome shown, while the editor is still open.
void finishSave(const StatePtr& st, bool ok) {
  // An editor closed during the save gets neither a message nor a rebuild; the controller's calls
  // have run all the same.
  if (!st->open()) return;
  if (ok) {
    // `saving` stays set on this path, so taps during the close are still ignored.
    OverlayHost::closeModalOf(*st->root, true);
    return;
  }
  // Cleared before the build, which would otherwise draw the chips disabled again. The edits are
  // kept for another try.
  st->saving = false;
  build(st);
  AppMessage::error(*st->root, st->controller->error().value_or("Não deu para salvar."));
}

// Checks the input first, then sets `saving` and rebuilds to show the busy button, and then makes
// the controller's calls one after another. Each call runs only if the one before it succeeded.
Task<void> save(StatePtr st) {
  if (st->saving) co_return;
  auto* controller = st->controller;
  // Copied once because the switch stays usable during a save: every call of one save then sends
  // the same choice.
  const bool sync = st->e.syncTimerGoal;
  if (!st->e.flexible) {
    std::vector<StudyWindow> windows;
    for (const auto& day : st->e.byDay) windows.insert(windows.end(), day.begin(), day.end());
    if (windows.empty()) {
      AppMessage::warning(*st->root, "Marque ao menos um horário de estudo.");
      co_return;
    }
    // Read before the first call, while it still tells the mode from before this save. With no
    // state it counts as not flexible and the preference is left alone.
    const bool wasFlexible = controller->state() && controller->state()->flexibleSchedule;
    st->saving = true;
    build(st);
    bool ok = co_await controller->saveWindows(sync, std::move(windows));
    // The preference follows the windows, so a failure to save them leaves the old mode in force.
    if (ok && wasFlexible) {
      StudyCyclePreferencesPatch patch;
      patch.flexibleSchedule = false;
      ok = co_await controller->savePreferences(patch);
    }
    finishSave(st, ok);
    co_return;
  }
  // One day with time is enough; all seven at zero are refused.
  if (totalMinutes(*st) <= 0) {
    AppMessage::warning(*st->root, "Diga quanto tempo você tem em algum dia.");
    co_return;
  }
  std::vector<StudyAvailabilityDay> days;
  // Sends all seven days, those without time as 0.
  for (int64_t d = 0; d < 7; ++d) days.push_back({d, st->e.flexibleMinutes[d]});
  st->saving = true;
  build(st);
  // The minutes first: a failure after them still leaves the cycle a schedule to plan with.
  bool ok = co_await controller->saveAvailability(std::move(days), sync);
  // The flexible mode sends an empty list of windows, and the preference comes last, once both
  // other calls have succeeded.
  if (ok) ok = co_await controller->saveWindows(sync, {});
  if (ok) {
    StudyCyclePreferencesPatch patch;
    patch.flexibleSchedule = true;
    ok = co_await controller->savePreferences(patch);
  }
  finishSave(st, ok);
}

// ---- Pieces

Gtk::Label* caption(const std::string& text) {
  auto* l = sheetLabel(text, 11.5, 700, kSheetGrey);
  l->set_xalign(0);
  l->set_margin_top(18);
  l->set_margin_bottom(8);
  return l;
}

// With an empty label only the glyph is shown, as on the add chip of a day that has windows.
Surface* iconChip(const std::string& name, char32_t glyph, const std::string& label, bool enabled,
                  std::function<void()> onTap) {
  auto* c = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  c->set_name(name);
  c->setPadding({12, 8, 14, 8});
  auto* icon = Gtk::make_managed<GlyphIcon>(glyph, 15, kCycleAccent);
  icon->set_valign(Gtk::ALIGN_CENTER);
  c->box().pack_start(*icon, false, false);
  if (!label.empty()) c->box().pack_start(*sheetLabel(label, 13, 500, kSheetWhite), false, false);
  c->setPainter([](cairo_t* cr, double w, double h) {
    // A radius of half the height gives round ends at whatever height the chip gets.
    canvas::borderedRect(cr, w, h, h / 2, palette::kSurface, palette::kDivider);
  });
  c->setHoverable(enabled);
  c->setEnabled(enabled);
  c->setOnTap(std::move(onTap));
  return c;
}

// Runs `task` on the next turn: the tapped chip is replaced by the build it leads to.
template <typename Make>
std::function<void()> later(const StatePtr& st, Make make) {
  std::weak_ptr<EditorState> weak = st;
  // `make` is called on the idle turn and not at the tap, so the task starts only if the editor is
  // still open and no save is running. It receives a strong pointer, which keeps the state for the
  // whole task.
  return [weak, make] {
    Glib::signal_idle().connect_once([weak, make] {
      if (auto p = weak.lock(); p && p->open() && !p->saving) spawn(make(p));
    });
  };
}

// The chip edits its window and the small surface inside it removes it. Both handlers copy `w`,
// because the vector it comes from may be changed or replaced while the chip still exists.
Gtk::Widget* windowChip(const StatePtr& st, const StudyWindow& w) {
  // Weekday 1 with a start of 1140 gives "1-1140", unique as long as a day has no two windows with
  // the same start.
  const std::string key = std::to_string(w.weekday) + "-" + std::to_string(w.startMinute);
  auto* chip = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 4);
  chip->set_name("window-chip-" + key);
  chip->setPadding({12, 6, 6, 6});
  chip->setPainter([](cairo_t* cr, double width, double h) {
    canvas::borderedRect(cr, width, h, h / 2, kCycleAccent.withOpacity(0.16),
                         kCycleAccent.withOpacity(0.5));
  });
  auto* text = sheetLabel(w.startLabel() + " \u2013 " + w.endLabel(), 13, 600, kSheetWhite);
  text->set_valign(Gtk::ALIGN_CENTER);
  chip->box().pack_start(*text, false, false);
  const bool enabled = !st->saving;
  chip->setHoverable(enabled);
  chip->setEnabled(enabled);
  chip->setOnTap(later(st, [w](StatePtr p) { return editWindow(p, w); }));
  auto* del = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  del->set_name("window-remove-" + key);
  del->set_tooltip_text("Remover");
  del->setPadding({4, 2, 4, 2});
  del->box().pack_start(*Gtk::make_managed<GlyphIcon>(kCloseGlyph, 14, kSheetGrey), false, false);
  del->setHoverable(enabled);
  del->setEnabled(enabled);
  del->setOnTap(change(st, [w](EditorState& s) {
    std::erase_if(s.e.byDay[w.weekday],
                  [&](const StudyWindow& x) { return x.startMinute == w.startMinute; });
  }));
  chip->box().pack_start(*del, false, false);
  return chip;
}

Gtk::Widget* dayRow(const StatePtr& st, int64_t weekday) {
  const auto& day = st->e.byDay[weekday];
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  row->set_name("window-day-" + std::to_string(weekday));
  row->set_margin_bottom(8);
  const bool has = !day.empty();
  auto* badge = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  badge->set_size_request(48, 34);
  badge->set_valign(Gtk::ALIGN_START);
  badge->set_tooltip_text(kWeekdayNames[weekday]);
  auto* label = sheetLabel(std::string(weekdayShortLabel(weekday)), 12.5, 700,
                           has ? kCycleAccent : kSheetMuted);
  // Centred without hexpand, which would spread the badge over the row.
  label->set_xalign(0.5);
  badge->box().pack_start(*label, true, true);
  badge->setPainter([has](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 10, has ? kCycleAccent.withOpacity(0.16) : palette::kPanel,
                         has ? kCycleAccent.withOpacity(0.5) : palette::kRaisedSurface);
  });
  row->pack_start(*badge, false, false);
  std::vector<Gtk::Widget*> chips;
  for (const auto& w : day) chips.push_back(windowChip(st, w));
  // A full day has no add chip; addWindow still checks the limit for itself.
  if (day.size() < kMaxWindowsPerDay)
    chips.push_back(iconChip("window-add-" + std::to_string(weekday), kPlusGlyph,
                             has ? "" : "Adicionar", !st->saving,
                             later(st, [weekday](StatePtr p) { return addWindow(p, weekday); })));
  // Equal columns, three at most: the days' windows line up from row to row, and a narrow
  // sheet wraps them.
  auto* wrap = dynamic_cast<Gtk::FlowBox*>(chipWrap(chips));
  wrap->set_homogeneous(true);
  wrap->set_max_children_per_line(kMaxWindowsPerDay);
  wrap->set_hexpand(true);
  row->pack_start(*wrap, true, true);
  return row;
}

Gtk::Widget* fixedFields(const StatePtr& st) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  box->pack_start(*caption("COMEÇAR POR UM MODELO"), false, false);
  std::vector<Gtk::Widget*> chips;
  const auto presets = windowPresets(st->declared);
  // Without a declared time the first preset takes glyph 1 and the name "window-preset-1", so each
  // model keeps its number in both cases.
  const std::size_t skip = st->declared ? 0 : 1;  // the glyph table starts with the declared one
  for (std::size_t i = 0; i < presets.size(); ++i) {
    // A copy for the handler, as `presets` ends with this call. Choosing a model replaces the
    // whole week, windows added by hand included.
    const auto days = presets[i].days;
    chips.push_back(iconChip("window-preset-" + std::to_string(i + skip), kPresetGlyphs[i + skip],
                             presets[i].label, !st->saving,
                             change(st, [days](EditorState& s) { s.e.byDay = days; })));
  }
  box->pack_start(*chipWrap(chips), false, false);
  auto* days = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  days->set_margin_top(16);
  for (int64_t d = 0; d < 7; ++d) days->pack_start(*dayRow(st, d), false, false);
  box->pack_start(*days, false, false);
  return box;
}

Gtk::Widget* flexibleFields(const StatePtr& st) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  box->set_margin_top(16);
  for (int64_t d = 0; d < 7; ++d) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    auto* day = sheetLabel(std::string(weekdayShortLabel(d)), 13, 700, kSheetWhite);
    day->set_size_request(40, -1);
    day->set_xalign(0);
    day->set_valign(Gtk::ALIGN_START);
    day->set_margin_top(8);
    row->pack_start(*day, false, false);
    std::vector<Gtk::Widget*> chips;
    // The chip equal to the day's minutes is lit; a stored amount that is not among the choices
    // lights none.
    for (int64_t m : kFlexibleMinuteChoices)
      chips.push_back(
          choiceChip("flex-" + std::to_string(d) + "-" + std::to_string(m), flexibleChipLabel(m),
                     st->e.flexibleMinutes[d] == m, kCycleAccent, !st->saving,
                     change(st, [d, m](EditorState& s) { s.e.flexibleMinutes[d] = m; })));
    // Equal columns: the seven days' choices line up, in two lines on a narrow sheet.
    auto* wrap = dynamic_cast<Gtk::FlowBox*>(chipWrap(chips));
    wrap->set_homogeneous(true);
    wrap->set_max_children_per_line(std::size(kFlexibleMinuteChoices));
    wrap->set_hexpand(true);
    row->pack_start(*wrap, true, true);
    box->pack_start(*row, false, false);
  }
  return box;
}

// The editor's mode chip: tinted while its mode is the current one.
Gtk::Widget* modeChip(const StatePtr& st, const std::string& label, bool value) {
  // Only the flag changes. Windows and minutes both stay in the state, so switching back and forth
  // loses nothing.
  auto* chip = choiceChip(value ? "window-mode-flexible" : "window-mode-fixed", label,
                          st->e.flexible == value, kCycleAccent, !st->saving,
                          change(st, [value](EditorState& s) { s.e.flexible = value; }));
  chip->set_hexpand(true);
  return chip;
}

// Deletes the scrolling part and creates it again from the state, then refreshes the total and the
// button. Tap handlers reach it through queueBuild, while the coroutines, which run outside a
// chip's handler, call it directly.
void build(const StatePtr& st) {
  if (!st->alive) return;
  auto* content = st->content;
  for (auto* c : content->get_children()) content->remove(*c), delete c;
  if (!st->dialog) {
    auto* grab = sheetGrabber(palette::kGrey55);
    grab->set_halign(Gtk::ALIGN_CENTER);
    grab->set_margin_bottom(14);
    content->pack_start(*grab, false, false);
  }
  auto* title = sheetLabel("Quando você estuda?", 19, 800, kSheetWhite, true);
  title->set_xalign(0);
  content->pack_start(*title, false, false);
  auto* subtitle = sheetLabel(st->e.flexible ? "Só quanto tempo você tem em cada dia. O Hoje "
                                               "mostra a fila na ordem, sem horário marcado."
                                             : "É daqui que sai a agenda de cada dia, com "
                                               "horário de verdade.",
                              12.5, 400, kSheetGrey, true);
  subtitle->set_xalign(0);
  subtitle->set_margin_top(6);
  content->pack_start(*subtitle, false, false);
  auto* modes = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  modes->set_homogeneous(true);
  modes->set_margin_top(14);
  modes->pack_start(*modeChip(st, "Tenho horário certo", false), true, true);
  modes->pack_start(*modeChip(st, "Não tenho horário fixo", true), true, true);
  content->pack_start(*modes, false, false);
  // The note is shown only when there is a declared time and the editor opened without an earlier
  // schedule.
  if (st->declared && !st->e.hadSchedule) {
    auto* hint = sheetLabel(declaredNote(*st->declared), 12, 500, kCycleGold, true);
    hint->set_name("window-declared-note");
    hint->set_xalign(0);
    hint->set_margin_top(12);
    content->pack_start(*hint, false, false);
  }
  content->pack_start(*(st->e.flexible ? flexibleFields(st) : fixedFields(st)), false, false);
  content->show_all();

  const int64_t total = totalMinutes(*st);
  st->total->set_text(weekTotalText(total));
  applyLabelStyle(
      *st->total,
      LabelStyle{.size = 14, .weight = 700, .colour = total < 1 ? kSheetMuted : kCycleAccent});
  st->save->setText("Salvar");
  st->save->setBusy(st->saving);
}

}  // namespace window_editor_detail

// Returns as soon as the modal is open; the answer comes later through the result, true after a
// save and none when closed otherwise.
PushResult WindowEditorSheet::show(Gtk::Widget& context, StudyCycleController& controller) {
  using namespace window_editor_detail;
  auto st = std::make_shared<EditorState>();
  st->controller = &controller;
  st->dialog = DesktopDialog::applies(context);
  auto profile = UserProfileService::instance().currentProfile();
  st->declared = minutesFromDailyTime(profile ? profile->dailyTime : std::nullopt);
  // The state starts from what the controller holds at this moment; later changes there do not
  // reach an open editor.
  st->e = windowEditorStart(controller.state().get(), controller.windows().get(), st->declared);

  st->root = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  st->root->set_name(st->dialog ? "window-editor-dialog" : "window-editor-sheet");
  // Taken before the first build, which returns at once without it.
  st->alive = widgetLifetime(*st->root);
  st->content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // The area is as tall as its content up to the cap below and scrolls beyond it.
  scroll->set_propagate_natural_height(true);
  // The footer stays in view: the days scroll within 86% of the window less its height.
  const int windowHeight = windowMetricsOf(context).height;
  // A window 900 high gives 774 - 170 = 604, and one 400 high gives 174, raised to 200. With no
  // known height there is no cap.
  if (windowHeight > 0)
    scroll->set_max_content_height(std::max(200, windowHeight * 86 / 100 - 170));
  scroll->add(*st->content);
  st->root->pack_start(*scroll, true, true);

  std::weak_ptr<EditorState> weak = st;
  // Writes to the state without a rebuild, since nothing in the scrolling part depends on it.
  auto* sync = switchRow("window-sync", "Usar como meta semanal do Timer",
                         "O total da semana vira a sua meta no Modo Foco.", st->e.syncTimerGoal,
                         true, [weak](bool on) {
                           if (auto p = weak.lock()) p->e.syncTimerGoal = on;
                         });
  sync->set_margin_top(14);
  st->root->pack_start(*sync, false, false);
  auto* footer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  footer->set_margin_top(14);
  st->total = sheetLabel("", 14, 700, kCycleAccent);
  st->total->set_name("window-total");
  st->total->set_xalign(0);
  st->total->set_valign(Gtk::ALIGN_CENTER);
  footer->pack_start(*st->total, true, true);
  st->save = Gtk::make_managed<SheetButton>("window-save", "Salvar", kSaveGlyph, kCycleAccent, true,
                                            later(st, [](StatePtr p) { return save(p); }));
  footer->pack_end(*st->save, false, false);
  st->root->pack_start(*footer, false, false);
  // Kept alive by the sheet: the handlers hold it weakly.
  st->root->signal_unmap().connect([st] {});
  // Has to come after the total and the save button exist, as build writes to both.
  build(st);

  // The declared time may arrive after opening; taken while the editor is still open.
  if (!st->declared) {
    // The weak pointer is a parameter and not a capture: a coroutine copies its parameters into
    // its frame, while the lambda object is gone after this statement, and captures with it.
    spawn([](std::weak_ptr<EditorState> weak) -> Task<void> {
      auto fetched = co_await UserProfileService::instance().getProfile();
      auto p = weak.lock();
      if (!p || !p->alive || !fetched) co_return;
      auto minutes = minutesFromDailyTime(fetched->dailyTime);
      if (!minutes) co_return;
      // Set before the build, so the model chips and the note can use it.
      p->declared = minutes;
      seedFromDeclared(p->e, *minutes);
      build(p);
    }(st));
  }

  auto* panel = st->dialog ? dialogPanel("window-editor-panel", *st->root)
                           : sheetPanel("window-editor-panel", *st->root);
  panel->show_all();
  if (st->dialog) {
    panel->set_size_request(560, -1);
    DialogOptions options;
    options.maxWidth = 560;
    // The same 86% as in the scroller's cap above.
    options.maxHeightFraction = 0.86;
    options.insetH = 24;
    options.insetV = 24;
    return OverlayHost::of(context)->showDialog(*panel, options);
  }
  SheetOptions options;
  options.maxWidth = 560;
  return OverlayHost::of(context)->showSheet(*panel, options);
}

PushResult showStudyWindowsEditor(Gtk::Widget& context, StudyCycleController& controller) {
  return WindowEditorSheet::show(context, controller);
}

}  // namespace pexaro
