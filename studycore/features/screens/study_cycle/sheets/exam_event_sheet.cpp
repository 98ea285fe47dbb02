/*
 * Lets the student set the length, frequency and weekday of a group's mock exam, or take it away.
 * The choices are a draft in ExamState: a chip changes the draft and queues a redraw, and nothing
 * reaches the controller until save() or remove(). Both raise `saving`, draw the sheet locked,
 * wait for the controller, then close the sheet or unlock it with an error. The state is held by a
 * handler on the sheet's body and by a running write; taps and idle turns hold it weakly.
 */
#include "features/screens/study_cycle/sheets/exam_event_sheet.h"

#include <memory>

#include <gtkmm.h>

#include "core/async/task.h"
#include "core/theme/palette.h"
#include "core/utils/app_message.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/interaction.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/models/cycle_minute_labels.h"
#include "features/screens/study_cycle/models/study_cycle_color.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"
#include "features/screens/study_cycle/sheets/sheet_rules.h"

namespace pexaro {

namespace exam_event_detail {

using namespace cycle;

constexpr char32_t kSaveGlyph = 0xE06C;

// One per open sheet. The group is a copy made at opening, while the controller is not owned and
// must outlive both the sheet and a write in progress.
struct ExamState {
  StudyCycleController* controller = nullptr;
  StudyCycleGroup group;
  Color accent;
  ExamEventStart values;
  // While true, chips change nothing and a second save or removal returns at once, so the draft on
  // screen stays the one being sent.
  bool saving = false;
  Gtk::Box* body = nullptr;
  bool rebuildQueued = false;

  // Read anew on every redraw: the controller's state may have moved on.
  const StudyCommitment* event() const {
    // Null when no state is loaded or the group has no exam event. The pointer leads into the
    // controller's state, so it must not be kept across a wait.
    const auto& s = controller->state();
    return s ? s->examEventOf(group.id) : nullptr;
  }
};
using StatePtr = std::shared_ptr<ExamState>;

// Declared early because the calls form a ring: build() makes chips with change(), which calls
// queueBuild(), which calls build().
void build(const StatePtr& st);

// Redraws on the next idle turn, since build() deletes the chip whose tap asked for it. Calls made
// before that turn are merged into one.
void queueBuild(const StatePtr& st) {
  if (st->rebuildQueued) return;
  st->rebuildQueued = true;
  // A write that outlives the sheet keeps this state: nothing is built once it is gone.
  auto alive = widgetLifetime(*st->body);
  std::weak_ptr<ExamState> weak = st;
  Glib::signal_idle().connect_once([weak, alive] {
    if (auto p = weak.lock(); p && alive) {
      p->rebuildQueued = false;
      build(p);
    }
  });
}

// Wraps an edit of the draft as a tap handler. The edit gets the values by reference and the
// redraw follows by itself, so a chip needs to say only which field it sets.
template <typename F>
std::function<void()> change(const StatePtr& st, F&& f) {
  std::weak_ptr<ExamState> weak = st;
  return [weak, f = std::forward<F>(f)] {
    auto p = weak.lock();
    if (!p || p->saving) return;
    f(p->values);
    queueBuild(p);
  };
}

Gtk::Label* caption(const std::string& text) {
  auto* l = sheetLabel(text, 12, 700, kSheetGrey);
  l->set_xalign(0);
  l->set_margin_top(16);
  l->set_margin_bottom(8);
  return l;
}

// The state is taken by value, so the coroutine shares ownership and can still read it after the
// wait, even if the sheet has been destroyed.
Task<void> save(StatePtr st) {
  if (st->saving) co_return;
  auto alive = widgetLifetime(*st->body);
  Gtk::Widget* anchor = st->body;
  // Raised before the redraw, which reads it to disable the chips and show "Salvando...".
  st->saving = true;
  build(st);
  // The same copy feeds the request and the success message, so the message names what was sent.
  const auto v = st->values;
  const bool ok =
      co_await st->controller->setExamEvent(v.frequency, st->group.id, v.minutes, v.weekday);
  // Lifetime first, as the body may be freed. If the sheet was closed meanwhile, the result is
  // dropped in silence and `saving` stays raised, with nothing left to unlock.
  if (!alive || !anchor->get_mapped()) co_return;
  st->saving = false;
  if (ok) {
    // Looked up before closing, while the body still sits inside the overlay; the message is then
    // shown on the screen that remains.
    Gtk::Widget* screen = OverlayHost::of(*anchor);
    OverlayHost::closeModalOf(*anchor);
    if (screen)
      AppMessage::success(*screen, examEventSavedToast(v.minutes, v.weekday, v.frequency));
    co_return;
  }
  // The draft is untouched, so after a failure the student finds the same choices and can try
  // again.
  build(st);
  AppMessage::error(*anchor, st->controller->error().value_or("Não deu para salvar."));
}

// Follows the same steps as save(), but closes without a message on success. It does nothing when
// there is no event to delete.
Task<void> remove(StatePtr st) {
  const auto* event = st->event();
  if (st->saving || !event) co_return;
  // Copied because the event belongs to the controller's state, which the deletion may replace
  // during the wait.
  const std::string id = event->id;
  auto alive = widgetLifetime(*st->body);
  Gtk::Widget* anchor = st->body;
  st->saving = true;
  build(st);
  const bool ok = co_await st->controller->deleteCommitment(id);
  if (!alive || !anchor->get_mapped()) co_return;
  st->saving = false;
  if (ok) {
    OverlayHost::closeModalOf(*anchor);
    co_return;
  }
  build(st);
  AppMessage::error(*anchor, st->controller->error().value_or("Não deu para remover."));
}

// Draws everything from the draft and the controller's state. It deletes all current children, so
// it must not run directly inside a handler of one of them.
void build(const StatePtr& st) {
  auto* body = st->body;
  for (auto* c : body->get_children()) body->remove(*c), delete c;
  const bool enabled = !st->saving;
  const auto& v = st->values;
  auto* grab = sheetGrabber(palette::kGrey55);
  grab->set_halign(Gtk::ALIGN_CENTER);
  body->pack_start(*grab, false, false);
  auto* title =
      sheetLabel("Simulado · " + limitChars(st->group.label, 80), 18, 800, kSheetWhite, true);
  title->set_xalign(0);
  title->set_margin_top(14);
  body->pack_start(*title, false, false);
  auto* desc = sheetLabel(
      "A prova inteira, cronometrada, como no dia. O tempo vai para o grupo e sai da semana "
      "antes do resto ser dividido.",
      12.5, 400, kSheetGrey, true);
  desc->set_xalign(0);
  desc->set_margin_top(6);
  body->pack_start(*desc, false, false);

  body->pack_start(*caption("Quanto tempo dura a sua prova?"), false, false);
  std::vector<Gtk::Widget*> lengths;
  for (int64_t m : examDurationChoices(v.minutes))
    lengths.push_back(choiceChip("exam-min-" + std::to_string(m),
                                 examDurationLabel(static_cast<int>(m)), v.minutes == m, st->accent,
                                 enabled, change(st, [m](ExamEventStart& x) { x.minutes = m; })));
  body->pack_start(*chipWrap(lengths), false, false);
  body->pack_start(*caption("Com que frequência"), false, false);
  std::vector<Gtk::Widget*> freqs;
  // The frequencies on offer depend on whether the group has an exam date.
  for (auto f : examFrequencyChoices(examEventHasDate(st->group)))
    freqs.push_back(choiceChip("exam-freq-" + std::string(commitmentFrequencyWire(f)),
                               std::string(frequencyLabel(f)), v.frequency == f, st->accent,
                               enabled, change(st, [f](ExamEventStart& x) { x.frequency = f; })));
  body->pack_start(*chipWrap(freqs), false, false);
  if (v.frequency == CommitmentFrequency::auto_) {
    auto* note = sheetLabel(
        "Um por mês longe da prova, a cada 2 semanas quando ela se aproxima e toda semana nas "
        "últimas 6 semanas.",
        11, 400, kSheetMuted, true);
    note->set_xalign(0);
    note->set_margin_top(8);
    body->pack_start(*note, false, false);
  }
  body->pack_start(*caption("Dia"), false, false);
  std::vector<Gtk::Widget*> days;
  // Days are numbered 0 to 6; the same number picks the label, names the chip and goes to the
  // controller.
  for (int64_t d = 0; d < 7; ++d)
    days.push_back(choiceChip("exam-day-" + std::to_string(d), std::string(weekdayShortLabel(d)),
                              v.weekday == d, st->accent, enabled,
                              change(st, [d](ExamEventStart& x) { x.weekday = d; })));
  body->pack_start(*chipWrap(days), false, false);
  // Decides between "Salvar" and "Marcar simulado", and whether the removal button exists at all.
  const bool hasEvent = st->event() != nullptr;
  std::weak_ptr<ExamState> weak = st;
  auto* button = Gtk::make_managed<SheetButton>("exam-save",
                                                st->saving ? "Salvando..."
                                                : hasEvent ? "Salvar"
                                                           : "Marcar simulado",
                                                kSaveGlyph, st->accent, true, [weak] {
                                                  // Next turn: the build the save starts replaces
                                                  // this button.
                                                  Glib::signal_idle().connect_once([weak] {
                                                    if (auto p = weak.lock()) spawn(save(p));
                                                  });
                                                });
  button->setBusy(st->saving);
  button->set_margin_top(20);
  body->pack_start(*button, false, false);
  if (hasEvent) {
    auto* removeButton = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
    removeButton->set_name("exam-remove");
    removeButton->setPadding({12, 8, 12, 8});
    removeButton->set_halign(Gtk::ALIGN_CENTER);
    removeButton->set_margin_top(8);
    removeButton->box().pack_start(*sheetLabel("Tirar o simulado", 13, 600, kSheetGrey), false,
                                   false);
    removeButton->setHoverable(enabled);
    removeButton->setEnabled(enabled);
    // Put off to the next turn for the same reason as the save: remove() redraws before its first
    // wait, which would delete this button during its own tap.
    removeButton->setOnTap([weak] {
      Glib::signal_idle().connect_once([weak] {
        if (auto p = weak.lock()) spawn(remove(p));
      });
    });
    body->pack_start(*removeButton, false, false);
  }
  body->show_all();
}

}  // namespace exam_event_detail

// The order counts: controller and group have to be set before event() can be asked for the
// starting values, and the body has to exist before build().
PushResult ExamEventSheet::show(Gtk::Widget& context, StudyCycleController& controller,
                                const StudyCycleGroup& group) {
  using namespace exam_event_detail;
  auto st = std::make_shared<ExamState>();
  st->controller = &controller;
  st->group = group;
  st->accent = parseHexColor(group.colorHex);
  st->values = examEventStart(st->event(), group);
  st->body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  st->body->set_name("exam-event-sheet");
  // The handler does nothing when called; its capture is what keeps the state alive as long as the
  // body.
  st->body->signal_unmap().connect([st] {});
  build(st);
  return showScrolledPanel(context, *st->body, "exam-event-panel");
}

}  // namespace pexaro
