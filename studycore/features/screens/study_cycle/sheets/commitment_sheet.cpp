/*
 * Shows a subject's fixed blocks and lets the student add, replace or remove one. A single shared
 * state carries the chosen values, the busy flag and the body widget, and the body is redrawn as a
 * whole from that state and the controller's current commitments. Chips change the state and queue
 * a redraw; the add and remove buttons start a coroutine that sets busy, redraws, waits for the
 * controller, then redraws again and reports. A slot on the body owns the state, while the
 * handlers hold it weakly.
 */
#include "features/screens/study_cycle/sheets/commitment_sheet.h"

#include <memory>

#include <gtkmm.h>

#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "core/theme/palette.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/interaction.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"
#include "features/screens/study_cycle/sheets/sheet_rules.h"

namespace pexaro {

namespace commitment_detail {

using namespace cycle;

constexpr char32_t kPinGlyph = 0xE2B7, kCloseGlyph = 0xE1B2, kPlusGlyph = 0xE13D;

// Lives as long as the body, or longer if a write is still waiting; in the second case the raw
// body pointer dangles, which is what bodyAlive tells.
struct CommitmentState {
  StudyCycleController* controller = nullptr;
  std::string subjectId, subjectName;
  Color accent;
  // The first selection: show() replaces the weekday with today's, the other three stay as given
  // here until a chip is tapped.
  int64_t weekday = 1;
  int64_t minutes = 60;
  BlockIntent intent = BlockIntent::questoes;
  CommitmentFrequency frequency = CommitmentFrequency::weekly;
  bool busy = false;
  Gtk::Box* body = nullptr;
  LifetimeObserver bodyAlive;  // a write may outlive the sheet, and hold this state
  Subscription sub;
  bool rebuildQueued = false;

  // Read from the controller on each build and not cached, so a redraw picks up what a write
  // changed. Without a state yet the list is empty and the sheet still opens.
  std::vector<StudyCommitment> existing() const {
    const auto& s = controller->state();
    return s ? s->commitmentsOf(subjectId) : std::vector<StudyCommitment>{};
  }
};
using StatePtr = std::shared_ptr<CommitmentState>;

void build(const StatePtr& st);

// Redraws on the next idle turn, because build deletes the chip whose handler may be running now.
// Several requests before that turn, say a tap and a controller notification, end in one build.
void queueBuild(const StatePtr& st) {
  if (st->rebuildQueued) return;
  st->rebuildQueued = true;
  std::weak_ptr<CommitmentState> weak = st;
  Glib::signal_idle().connect_once([weak] {
    if (auto p = weak.lock()) {
      // Cleared before building, so that a request made from then on queues a new redraw.
      p->rebuildQueued = false;
      build(p);
    }
  });
}

// Wraps an edit of the state as a tap handler: ignored while a write runs or once the state is
// gone, otherwise applied and followed by a queued redraw.
template <typename F>
std::function<void()> change(const StatePtr& st, F&& f) {
  std::weak_ptr<CommitmentState> weak = st;
  return [weak, f = std::forward<F>(f)] {
    auto p = weak.lock();
    if (!p || p->busy) return;
    f(*p);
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

// The state is taken by value, so the coroutine frame keeps it alive across the wait even if the
// sheet closes meanwhile. Busy is set before the first build, which therefore draws the controls
// disabled.
Task<void> add(StatePtr st) {
  if (st->busy) co_return;
  auto alive = widgetLifetime(*st->body);
  Gtk::Widget* anchor = st->body;
  st->busy = true;
  build(st);
  // Read before the wait, so the write and the toast name the same values.
  const auto weekday = st->weekday, minutes = st->minutes;
  const auto frequency = st->frequency;
  const bool ok = co_await st->controller->setCommitment(frequency, st->intent, minutes,
                                                         st->subjectId, weekday);
  // The order matters: anchor points at the body, so it may be touched only once alive shows that
  // the body still exists. A closed sheet gets neither a redraw nor a message.
  if (!alive || !anchor->get_mapped()) co_return;
  st->busy = false;
  build(st);
  if (ok)
    AppMessage::success(*anchor,
                        commitmentSavedToast(st->subjectName, weekday, minutes, frequency));
  else
    AppMessage::error(*anchor, st->controller->error().value_or("Não deu para salvar."));
}

// The id is a copy as well: the build below deletes the row it came from, and the controller call
// needs it after that.
Task<void> remove(StatePtr st, std::string id) {
  if (st->busy) co_return;
  auto alive = widgetLifetime(*st->body);
  Gtk::Widget* anchor = st->body;
  st->busy = true;
  build(st);
  const bool ok = co_await st->controller->deleteCommitment(id);
  if (!alive || !anchor->get_mapped()) co_return;
  st->busy = false;
  build(st);
  if (!ok) AppMessage::error(*anchor, st->controller->error().value_or("Não deu para remover."));
}

Gtk::Widget* commitmentRow(const StatePtr& st, const StudyCommitment& c) {
  auto* row = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  row->set_name("commitment-row-" + std::to_string(c.weekday));
  row->setPadding({12, 8, 8, 8});
  row->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 12, palette::kPageBackground, palette::kRaisedSurface);
  });
  auto* icon = Gtk::make_managed<GlyphIcon>(kPinGlyph, 16, st->accent);
  icon->set_valign(Gtk::ALIGN_CENTER);
  row->box().pack_start(*icon, false, false);
  auto* text = sheetLabel(commitmentRowText(c), 13, 600, kSheetWhite, true);
  text->set_xalign(0);
  row->box().pack_start(*text, true, true);
  auto* del = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  del->set_name("commitment-remove-" + std::to_string(c.weekday));
  del->set_tooltip_text("Remover");
  del->setPadding({8, 8, 8, 8});
  del->box().pack_start(*Gtk::make_managed<GlyphIcon>(kCloseGlyph, 16, kSheetGrey), false, false);
  del->setHoverable(!st->busy);
  del->setEnabled(!st->busy);
  std::weak_ptr<CommitmentState> weak = st;
  // Captures the id by value, since c refers to an element of a vector local to build, gone long
  // before a tap.
  del->setOnTap([weak, id = c.id] {
    // Next turn: the build the removal starts replaces this row.
    Glib::signal_idle().connect_once([weak, id] {
      if (auto p = weak.lock(); p && !p->busy) spawn(remove(p, id));
    });
  });
  row->box().pack_end(*del, false, false);
  return row;
}

void build(const StatePtr& st) {
  // A queued redraw can still lock the state after the sheet has closed, because a waiting write
  // holds it; this stops it from touching a destroyed body.
  if (!st->bodyAlive) return;
  auto* body = st->body;
  // In gtkmm a managed child survives its removal from a container, so it is deleted by hand. The
  // loop runs over a returned vector, which the removals don't disturb.
  for (auto* c : body->get_children()) body->remove(*c), delete c;
  const bool enabled = !st->busy;
  auto* grab = sheetGrabber(palette::kGrey55);
  grab->set_halign(Gtk::ALIGN_CENTER);
  body->pack_start(*grab, false, false);
  auto* title = sheetLabel("Compromisso fixo · " + st->subjectName, 18, 800, kSheetWhite, true);
  title->set_xalign(0);
  title->set_margin_top(14);
  body->pack_start(*title, false, false);
  auto* desc = sheetLabel(
      "Um bloco garantido sempre no mesmo dia, tipo Redação toda segunda ou simulado no sábado. "
      "Ele aparece primeiro no Hoje desse dia.",
      12.5, 400, kSheetGrey, true);
  desc->set_xalign(0);
  desc->set_margin_top(6);
  body->pack_start(*desc, false, false);
  const auto existing = st->existing();
  if (!existing.empty()) {
    auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    list->set_margin_top(14);
    for (const auto& c : existing) list->pack_start(*commitmentRow(st, c), false, false);
    body->pack_start(*list, false, false);
  }
  body->pack_start(*caption("Dia"), false, false);
  std::vector<Gtk::Widget*> days;
  // With weekday 1 selected, a tap on chip 3 stores 3 and queues a build, in which only d == 3
  // compares equal and is drawn selected. The rows of chips below work the same way.
  for (int64_t d = 0; d < 7; ++d)
    days.push_back(choiceChip("commitment-day-" + std::to_string(d),
                              std::string(weekdayShortLabel(d)), st->weekday == d, st->accent,
                              enabled, change(st, [d](CommitmentState& s) { s.weekday = d; })));
  body->pack_start(*chipWrap(days), false, false);
  body->pack_start(*caption("Duração"), false, false);
  std::vector<Gtk::Widget*> lengths;
  for (int64_t m : kCommitmentMinuteChoices)
    lengths.push_back(choiceChip("commitment-min-" + std::to_string(m), commitmentMinutesChip(m),
                                 st->minutes == m, st->accent, enabled,
                                 change(st, [m](CommitmentState& s) { s.minutes = m; })));
  body->pack_start(*chipWrap(lengths), false, false);
  body->pack_start(*caption("Frequência"), false, false);
  std::vector<Gtk::Widget*> freqs;
  for (auto f :
       {CommitmentFrequency::weekly, CommitmentFrequency::biweekly, CommitmentFrequency::monthly})
    freqs.push_back(choiceChip("commitment-freq-" + std::string(commitmentFrequencyWire(f)),
                               std::string(frequencyLabel(f)), st->frequency == f, st->accent,
                               enabled, change(st, [f](CommitmentState& s) { s.frequency = f; })));
  body->pack_start(*chipWrap(freqs), false, false);
  body->pack_start(*caption("O que fazer"), false, false);
  std::vector<Gtk::Widget*> intents;
  for (auto i : kCommitmentIntentChoices)
    intents.push_back(choiceChip("commitment-intent-" + std::string(blockIntentWire(i)),
                                 std::string(blockIntentShortLabel(i)), st->intent == i, st->accent,
                                 enabled, change(st, [i](CommitmentState& s) { s.intent = i; })));
  body->pack_start(*chipWrap(intents), false, false);
  std::weak_ptr<CommitmentState> weak = st;
  // The label depends on both the existing blocks and the chosen weekday, so it is worked out anew
  // in each build.
  auto* button =
      Gtk::make_managed<SheetButton>("commitment-add", commitmentButtonLabel(existing, st->weekday),
                                     kPlusGlyph, st->accent, true, [weak] {
                                       // Next turn: the build the write starts replaces this
                                       // button.
                                       Glib::signal_idle().connect_once([weak] {
                                         // No busy test is needed here, as add() makes it first
                                         // thing.
                                         if (auto p = weak.lock()) spawn(add(p));
                                       });
                                     });
  button->setBusy(st->busy);
  button->set_margin_top(20);
  body->pack_start(*button, false, false);
  body->show_all();
}

}  // namespace commitment_detail

PushResult CommitmentSheet::show(Gtk::Widget& context, Color colour,
                                 StudyCycleController& controller,
                                 const StudyCycleSubject& subject) {
  using namespace commitment_detail;
  auto st = std::make_shared<CommitmentState>();
  st->controller = &controller;
  st->subjectId = subject.id;
  st->subjectName = limitChars(subject.name, 80);
  st->accent = colour;
  // Must use the numbering of the day chips, 0 to 6, or no chip would start selected.
  st->weekday = sundayWeekday(DateTime::now().toLocal());
  st->body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  st->body->set_name("commitment-sheet");
  st->bodyAlive = widgetLifetime(*st->body);
  std::weak_ptr<CommitmentState> weak = st;
  // Rows follow the controller: an addition or removal shows as soon as its state arrives.
  st->sub = controller.addListener([weak] {
    auto p = weak.lock();
    if (p && p->bodyAlive && p->body->get_mapped()) queueBuild(p);
  });
  // This empty slot is the state's owner, not a reaction to unmapping. Without it the state would
  // die when show() returns and the weak handlers would do nothing; it goes when the body is
  // destroyed, and the subscription with it.
  st->body->signal_unmap().connect([st] {});
  build(st);
  return showScrolledPanel(context, *st->body, "commitment-panel");
}

}  // namespace pexaro
