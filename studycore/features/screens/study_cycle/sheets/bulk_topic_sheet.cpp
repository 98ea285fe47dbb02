/*
 * Lets the student type or paste topic names, one per line, and adds them to a subject in one
 * write. show builds the widgets around one shared BulkState; after that a change of the text goes
 * through refresh, a chip tap changes the state and queues the picker, and the add button spawns
 * save. save locks the controls, awaits the controller, then either unlocks them with an error or
 * closes the sheet and reports the outcome. The saving flag must be changed before refresh and
 * rebuildPicker run, since both show what it says.
 */
#include "features/screens/study_cycle/sheets/bulk_topic_sheet.h"

#include <memory>

#include <gtkmm.h>

#include "core/async/task.h"
#include "core/theme/palette.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/interaction.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/rebuild_region.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"
#include "features/screens/study_cycle/sheets/sheet_rules.h"
#include "features/screens/study_cycle/sheets/topic_size_priority_picker.h"

namespace pexaro {

namespace bulk_topic_detail {

using namespace cycle;

constexpr char32_t kPlusGlyph = 0xE13D;

// What the callbacks share. The widget pointers don't own: their containers do, and the widgets
// can go while a pending save still holds this struct, so after an await check that the sheet is
// alive before touching them. hint and picker may be null; text, count and add must be set before
// the first refresh.
struct BulkState {
  StudyCycleController* controller = nullptr;
  StudyGroupMode mode = StudyGroupMode::rodizio;
  std::string subjectId;
  TopicSize size = TopicSize::m;
  TopicPriority priority = TopicPriority::normal;
  bool saving = false;
  Gtk::TextView* text = nullptr;
  Gtk::Label* hint = nullptr;       // over the empty field, where the typing starts
  RebuildRegion* picker = nullptr;  // made anew on each choice, keeping the keys
  Gtk::Label* count = nullptr;
  SheetButton* add = nullptr;
};

std::string fieldText(const BulkState& st) {
  return st.text->get_buffer()->get_text();
}

void refresh(const std::shared_ptr<BulkState>& st);

void rebuildPicker(const std::shared_ptr<BulkState>& st);

// Rebuilt on the next turn: the tapped chip is still inside its own handler.
void queuePicker(const std::shared_ptr<BulkState>& st) {
  if (st->picker) st->picker->markNeedsBuild();
}

// Rebuilds at once, unlike queuePicker. save can do so because it is started by the add button,
// not from inside a chip's handler.
void rebuildPicker(const std::shared_ptr<BulkState>& st) {
  if (st->picker) st->picker->rebuild();
}

void buildPicker(RebuildRegion::Builder& b, const std::shared_ptr<BulkState>& st) {
  // The picker's callbacks hold the state weakly, so a chip that lingers doesn't keep it alive.
  std::weak_ptr<BulkState> weak = st;
  auto* picker = Gtk::make_managed<TopicSizePriorityPicker>(
      st->size, st->priority,
      [weak](TopicSize s) {
        // A choice made while saving is dropped. The comma keeps both the assignment and the
        // rebuild under the one condition.
        if (auto p = weak.lock(); p && !p->saving) p->size = s, queuePicker(p);
      },
      [weak](TopicPriority pr) {
        if (auto p = weak.lock(); p && !p->saving) p->priority = pr, queuePicker(p);
      },
      kCycleAccent, !st->saving, st->mode == StudyGroupMode::planejado);
  picker->show_all();
  b.add(picker);
}

void refresh(const std::shared_ptr<BulkState>& st) {
  if (st->hint) st->hint->set_visible(fieldText(*st).empty());
  // Counts with the same bulkTopicNames that save uses, so the number shown is the number of names
  // sent, not of lines typed.
  const auto n = bulkTopicNames(fieldText(*st)).size();
  st->count->set_text(bulkTopicCountLabel(n));
  LabelStyle ls;
  ls.size = 13;
  ls.weight = 600;
  ls.colour = n == 0 ? kSheetMuted : kCycleAccent;
  applyLabelStyle(*st->count, ls);
  st->add->setBusy(st->saving);
  st->add->setEnabled(n > 0 && !st->saving);
  st->text->set_sensitive(!st->saving);
}

// Takes the state by value: the coroutine's own reference keeps it valid across the await even if
// the sheet is closed meanwhile.
Task<void> save(std::shared_ptr<BulkState> st) {
  if (st->saving) co_return;
  auto names = bulkTopicNames(fieldText(*st));
  if (names.empty()) co_return;
  auto alive = widgetLifetime(*st->text);
  Gtk::Widget* anchor = st->text;
  st->saving = true;
  refresh(st);
  rebuildPicker(st);
  // A list group keeps no size or priority: the controller's defaults go with the write.
  const bool sized = st->mode != StudyGroupMode::lista;
  auto reply = co_await st->controller->bulkAddTopics(
      std::move(names), sized ? st->priority : TopicPriority::normal,
      sized ? st->size : TopicSize::m, st->subjectId);
  // alive is tested first because anchor may dangle once the widget is destroyed. A sheet closed
  // but not yet destroyed fails the mapped test, so nothing is toasted or closed a second time.
  // Leaving here doesn't undo the write.
  if (!alive || !anchor->get_mapped()) co_return;
  st->saving = false;
  if (!reply) {
    // The typed text is kept, so a failed add can be tried again as it is.
    refresh(st);
    rebuildPicker(st);
    std::string message = "Não deu para adicionar.";
    if (st->controller->error()) message = *st->controller->error();
    AppMessage::error(*anchor, message);
    co_return;
  }
  const auto outcome = bulkAddOutcome(*reply);
  // The toast goes on the opener's screen, which outlives the sheet.
  Gtk::Widget* screen = OverlayHost::of(*anchor);
  // Closes only after screen has been looked up, since that lookup starts from the anchor inside
  // this sheet.
  OverlayHost::closeModalOf(*anchor, true);
  // Nothing added (every name already there, or the subject full) is news, not a success.
  if (screen) {
    if (bulkAddSucceeded(outcome))
      AppMessage::success(*screen, bulkAddToast(outcome));
    else
      AppMessage::warning(*screen, bulkAddToast(outcome));
  }
}

}  // namespace bulk_topic_detail

PushResult BulkTopicSheet::show(Gtk::Widget& context, StudyCycleController& controller,
                                StudyGroupMode mode, std::string subjectId,
                                std::string subjectName) {
  using namespace bulk_topic_detail;
  auto st = std::make_shared<BulkState>();
  // Kept as a raw pointer: the controller has to outlive the sheet and a pending save.
  st->controller = &controller;
  st->mode = mode;
  st->subjectId = std::move(subjectId);
  const bool dialog = DesktopDialog::applies(context);

  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  body->set_name(dialog ? "bulk-topic-dialog" : "bulk-topic-sheet");
  auto* grab = sheetGrabber(palette::kGrey55);
  grab->set_halign(Gtk::ALIGN_CENTER);
  body->pack_start(*grab, false, false);
  auto* title =
      sheetLabel("Conteúdos de " + limitChars(subjectName, 80), 17, 800, kSheetWhite, true);
  title->set_name("bulk-topic-title");
  title->set_xalign(0);
  title->set_margin_top(16);
  body->pack_start(*title, false, false);
  auto* desc = sheetLabel(
      "Um por linha. Pode colar direto de uma lista. Marcadores e numeração são removidos "
      "automaticamente.",
      12.5, 400, kSheetGrey, true);
  desc->set_xalign(0);
  desc->set_margin_top(6);
  body->pack_start(*desc, false, false);

  auto* frame = Gtk::make_managed<Surface>();
  frame->setPadding({12, 10, 12, 10});
  frame->set_margin_top(14);
  frame->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 12, palette::kGrey16, palette::kTileBorder);
  });
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // Five to eight lines tall; longer text scrolls inside.
  scroll->set_min_content_height(5 * 22);
  scroll->set_max_content_height(8 * 22);
  scroll->set_propagate_natural_height(true);
  st->text = Gtk::make_managed<Gtk::TextView>();
  st->text->set_name("bulk-topic-text");
  st->text->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  // Tab moves the focus on instead of going into a name, so the keyboard can leave the field.
  st->text->set_accepts_tab(false);
  scroll->add(*st->text);
  // The hint: four lines in grey from the field's first line, gone with the first character;
  // clicks go through it to the field.
  auto* field = Gtk::make_managed<Gtk::Overlay>();
  field->add(*scroll);
  st->hint =
      sheetLabel("Geometria plana\nÁlgebra\nTrigonometria\nProbabilidade", 14, 400, kSheetMuted);
  st->hint->set_name("bulk-topic-hint");
  st->hint->set_single_line_mode(false);  // its four lines, one name each
  st->hint->set_halign(Gtk::ALIGN_START);
  st->hint->set_valign(Gtk::ALIGN_START);
  st->hint->set_xalign(0);
  // Keeps show_all from revealing the hint; refresh alone decides that from the text.
  st->hint->set_no_show_all(true);
  field->add_overlay(*st->hint);
  field->set_overlay_pass_through(*st->hint, true);
  frame->box().pack_start(*field, true, true);
  body->pack_start(*frame, false, false);

  // For a list group this block is skipped and st->picker stays null, which queuePicker and
  // rebuildPicker accept.
  if (mode != StudyGroupMode::lista) {
    auto* cap = sheetLabel("Valem para todos da lista", 12, 600, palette::kGreyCF);
    cap->set_xalign(0);
    cap->set_margin_top(16);
    body->pack_start(*cap, false, false);
    std::weak_ptr<BulkState> weak = st;
    st->picker = Gtk::make_managed<RebuildRegion>([weak](RebuildRegion::Builder& b) {
      if (auto p = weak.lock()) buildPicker(b, p);
    });
    st->picker->set_margin_top(8);
    body->pack_start(*st->picker, false, false);
    auto* note = sheetLabel("Dá para ajustar um por um depois, no menu de cada conteúdo.", 11, 400,
                            kSheetMuted, true);
    note->set_xalign(0);
    note->set_margin_top(6);
    body->pack_start(*note, false, false);
  }

  auto* footer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  footer->set_margin_top(18);
  st->count = sheetLabel("", 13, 600, kSheetMuted);
  st->count->set_name("bulk-topic-count");
  st->count->set_valign(Gtk::ALIGN_CENTER);
  footer->pack_start(*st->count, true, true);
  st->count->set_xalign(0);
  std::weak_ptr<BulkState> weak = st;
  st->add = Gtk::make_managed<SheetButton>("bulk-topic-add", "Adicionar", kPlusGlyph, kCycleAccent,
                                           true, [weak] {
                                             if (auto p = weak.lock()) spawn(save(p));
                                           });
  footer->pack_end(*st->add, false, false);
  body->pack_start(*footer, false, false);

  // The state lives with the sheet: the text view holds it, the callbacks only look.
  st->text->get_buffer()->signal_changed().connect([st] { refresh(st); });
  // Run once by hand, as an untouched buffer sends no change: it sets the hint, the count and the
  // disabled button for the empty field. count and add must exist by now, because refresh uses
  // them unchecked.
  refresh(st);
  auto* panel = dialog ? dialogPanel("bulk-topic-panel-dialog", *body)
                       : sheetPanel("bulk-topic-panel", *body);
  panel->show_all();
  // Focus waits for the map signal, when the view sits in a window that can give it.
  st->text->signal_map().connect([tv = st->text] { tv->grab_focus(); });
  if (dialog) {
    DialogOptions options;
    options.maxWidth = 520;
    options.insetH = 24;
    options.insetV = 24;
    return OverlayHost::of(context)->showDialog(*panel, options);
  }
  SheetOptions options;
  return OverlayHost::of(context)->showSheet(*panel, options);
}

}  // namespace pexaro
