/*
 * Builds the panel in which a proposed study plan is reviewed item by item, as a two-column dialog
 * or a bottom sheet, and applies what was accepted. All widgets work on one shared PlanState: a
 * tap on a card toggles its key in the review and queues build, which throws away the cards and
 * lays them out again from the state. The apply button starts a coroutine that locks the panel,
 * awaits the applier, then closes the modal with a result or unlocks it with an error. The state
 * is kept alive by the root box, so callbacks hold weak references and check that the widget still
 * exists.
 */
#include "features/screens/study_cycle/sheets/study_cycle_plan_sheet.h"

#include <memory>

#include <gtkmm.h>

#include "core/async/task.h"
#include "core/theme/palette.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/interaction.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/services/study_cycle_plan_applier.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"
#include "features/screens/study_cycle/sheets/sheet_rules.h"

namespace pexaro {

namespace plan_sheet_detail {

using namespace cycle;

constexpr char32_t kSparklesGlyph = 0xE412, kInfoGlyph = 0xE0F9, kCheckedGlyph = 0xE226,
                   kEmptyGlyph = 0xE07B, kArrowGlyph = 0xE049;
const Color kGreen{palette::kSuccess};
const Color kLightGrey{palette::kGreyB8};
constexpr const char* kSubtitle = "Sugestão da Pexaro AI, nada é aplicado sem você aceitar";

// Shared by the callbacks of one open panel. The widget pointers are plain borrowed ones, so any
// code that resumes later must check the lifetime of the anchor before following them.
struct PlanState {
  StudyCycleController* controller = nullptr;
  // Not changed after show fills it: the item keys are positions in this plan and in changes, so
  // reordering either would move a choice to another item.
  StudyCyclePlan plan;
  std::vector<StudyCyclePlanChange> changes;  // the applicable ones, keyed by position
  PlanReview review;
  // True from the start of a write until it fails. Cards, the apply button and the dialog's cancel
  // button are disabled meanwhile.
  bool applying = false;
  bool dialog = false;
  Gtk::Box *left = nullptr, *right = nullptr;  // the dialog's columns; the sheet uses left
  Gtk::Label* counter = nullptr;
  SheetButton* apply = nullptr;
  Gtk::Widget* cancel = nullptr;
  // The same box as left. Rebuilds replace its children but never the box itself, which makes it a
  // stable widget for lifetime checks and for finding the overlay host.
  Gtk::Widget* anchor = nullptr;
  // Merges several requests into one rebuild: two toggles before the loop goes idle lead to a
  // single build that shows both.
  bool rebuildQueued = false;
  LookMemory looks;  // what each rebuilt card showed, so a toggle eases
};
using StatePtr = std::shared_ptr<PlanState>;

void build(const StatePtr& st);

// An empty label falls back to the default text, and a longer one is cut to 40 characters so that
// the button keeps a sane width.
std::string applyLabel(const StudyCyclePlan& plan) {
  return limitChars(plan.buttonLabel.empty() ? "Aplicar" : plan.buttonLabel, 40);
}

// Defers the rebuild to the idle loop because it is asked for from inside a card's tap handler.
// Building at once would delete the very card whose handler is still running.
void queueBuild(const StatePtr& st) {
  if (st->rebuildQueued) return;
  st->rebuildQueued = true;
  // A write that outlives the sheet keeps this state: nothing is built once it is gone.
  auto alive = widgetLifetime(*st->anchor);
  std::weak_ptr<PlanState> weak = st;
  Glib::signal_idle().connect_once([weak, alive] {
    if (auto p = weak.lock(); p && alive) {
      // Cleared before build, so a request made while building queues a new pass instead of being
      // dropped.
      p->rebuildQueued = false;
      build(p);
    }
  });
}

Gtk::Widget* chip(const std::string& text, bool dim) {
  auto* c = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  c->setPadding({8, 3, 8, 3});
  const Color colour = dim ? kLightGrey : kCycleAccent;
  c->box().pack_start(*sheetLabel(text, 10, 600, dim ? kLightGrey : palette::kSheetLilac), false,
                      false);
  // The painter runs long after this function has returned, so it captures the colour by value.
  c->setPainter([colour](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, 6);
    canvas::setColour(cr, colour.withOpacity(0.12));
    cairo_fill(cr);
  });
  return c;
}

Gtk::Widget* sectionTitle(const std::string& text) {
  auto* l = sheetLabel(text, 13, 600, kLightGrey);
  l->set_xalign(0);
  l->set_margin_top(20);
  l->set_margin_bottom(0);
  return l;
}

// Wraps the content of a subject or a change in a card that can be toggled. The key links the card
// to its entry in the review and to its remembered look, so it must be the same for the same item
// in each rebuild.
Gtk::Widget* card(const StatePtr& st, const std::string& key, Gtk::Widget* content) {
  const bool accepted = st->review.isAccepted(key);
  auto* c = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
  c->set_name("plan-item-" + key);
  c->setPadding({12, 12, 14, 12});
  c->set_margin_top(10);
  // The list is built again on each toggle: the card eases from what it showed (150 ms).
  LookMotion& on = LookMotion::remembered(*c, "accepted", std::chrono::milliseconds(150),
                                          curves::easeOut, st->looks, key, accepted ? 1 : 0);
  // The painter and the fade below hold the motion by reference, so the motion has to live as long
  // as the card does.
  c->setPainter([&on](cairo_t* cr, double w, double h) {
    canvas::borderedRect(
        cr, w, h, 12, palette::kPageBackground,
        Color::lerp(kLightGrey.withOpacity(0.15), kCycleAccent.withOpacity(0.4), on.value()));
  });
  auto* mark = Gtk::make_managed<GlyphIcon>(accepted ? kCheckedGlyph : kEmptyGlyph, 18,
                                            accepted ? kCycleAccent : kLightGrey);
  mark->set_valign(Gtk::ALIGN_START);
  c->box().pack_start(*mark, false, false);
  c->box().pack_start(*content, true, true);
  // Opacity follows the motion from 0.45 for a refused item to 1.0 for an accepted one; halfway
  // through, at 0.5, it is 0.45 + 0.275 = 0.725.
  auto fade = [c, &on] { c->set_opacity(0.45 + 0.55 * on.value()); };
  on.onStep(fade);
  // Run once by hand so that the card has the right opacity before the first step of the motion,
  // or when there is nothing to ease.
  fade();
  c->setHoverable(!st->applying);
  c->setEnabled(!st->applying);
  // Weak, because a strong reference here would let a card keep the state alive, while the state's
  // lifetime is meant to follow the root box.
  std::weak_ptr<PlanState> weak = st;
  c->setOnTap([weak, key] {
    auto p = weak.lock();
    // Checked again at tap time: a tap that arrives after a write has started must not alter the
    // selection being sent.
    if (!p || p->applying) return;
    p->review.toggle(key);
    queueBuild(p);
  });
  return c;
}

Gtk::Widget* subjectCard(const StatePtr& st, const StudyCyclePlanSubject& s, std::size_t i) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* name = sheetLabel(s.name, 13, 600, kSheetWhite, true);
  name->set_xalign(0);
  row->pack_start(*name, true, true);
  auto* weight = chip("peso " + std::to_string(s.weight), false);
  weight->set_valign(Gtk::ALIGN_START);
  row->pack_end(*weight, false, false);
  col->pack_start(*row, false, false);
  // A subject without topics gets no chip row, which would otherwise leave the column's 8 pixel
  // gap under the name.
  if (!s.topics.empty()) {
    std::vector<Gtk::Widget*> chips;
    for (const auto& t : s.topics) chips.push_back(chip(t.name, true));
    auto* wrap = chipWrap(chips);
    // chipWrap returns a plain widget, so the tighter spacing is set only if it turns out to be a
    // flow box; otherwise its own spacing stays.
    if (auto* flow = dynamic_cast<Gtk::FlowBox*>(wrap)) {
      flow->set_row_spacing(6);
      flow->set_column_spacing(6);
    }
    col->pack_start(*wrap, false, false);
  }
  // The key comes from the position in the plan's group, not from the name, so two subjects with
  // the same name are still toggled separately.
  return card(st, planSubjectKey(i), col);
}

// Shows a change as path, field, old value, arrow and new value. The index must be the position in
// st->changes, since the key is made from it.
Gtk::Widget* changeCard(const StatePtr& st, const StudyCyclePlanChange& c, std::size_t i) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  auto* path = sheetLabel(c.path(), 13, 600, kSheetWhite, true);
  path->set_xalign(0);
  col->pack_start(*path, false, false);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->pack_start(*sheetLabel(c.fieldLabel(), 11, 400, kLightGrey), false, false);
  // A change without an old value shows just the field and the new value, with no struck text and
  // no arrow.
  if (c.from) {
    auto* from = sheetLabel(*c.from, 11, 400, kLightGrey);
    auto attrs = Pango::AttrList();
    auto strike = Pango::Attribute::create_attr_strikethrough(true);
    attrs.insert(strike);
    from->set_attributes(attrs);
    row->pack_start(*from, false, false);
    auto* arrow = Gtk::make_managed<GlyphIcon>(kArrowGlyph, 12, kLightGrey);
    arrow->set_valign(Gtk::ALIGN_CENTER);
    row->pack_start(*arrow, false, false);
  }
  row->pack_start(*sheetLabel(c.to, 11, 600, palette::kSheetLilac), false, false);
  col->pack_start(*row, false, false);
  if (c.why) {
    auto* why = sheetLabel(*c.why, 11, 400, kLightGrey, true);
    why->set_xalign(0);
    col->pack_start(*why, false, false);
  }
  return card(st, planChangeKey(i), col);
}

// Puts the content on a dark rounded background. The returned box is managed and owned by the
// container it is packed into.
Gtk::Widget* darkBox(Gtk::Widget* content) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 8);
  b->setPadding({14, 12, 14, 12});
  b->setPainter([](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, 12);
    canvas::setColour(cr, palette::kGrey16);
    cairo_fill(cr);
  });
  b->box().pack_start(*content, true, true);
  return b;
}

void addRationale(const StatePtr& st, Gtk::Box* to) {
  auto* text = sheetLabel(limitChars(st->plan.rationale, 600, true), 13, 400, kSheetWhite, true);
  text->set_name("plan-rationale");
  text->set_xalign(0);
  to->pack_start(*darkBox(text), false, false);
  // The note about typical exam incidence belongs to heuristic plans alone; for others the
  // rationale stands by itself.
  if (!st->plan.heuristic) return;
  auto* note = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  note->set_margin_top(10);
  auto* icon = Gtk::make_managed<GlyphIcon>(kInfoGlyph, 14, kCycleGold);
  icon->set_valign(Gtk::ALIGN_START);
  note->pack_start(*icon, false, false);
  auto* t = sheetLabel(
      "Baseado na incidência típica da prova, não no seu desempenho: o app não mede acerto por "
      "conteúdo do ciclo.",
      11, 400, kLightGrey, true);
  t->set_xalign(0);
  note->pack_start(*t, true, true);
  to->pack_start(*note, false, false);
}

void addPreview(const StatePtr& st, Gtk::Box* to) {
  if (st->plan.preview.empty()) return;
  to->pack_start(*sectionTitle("O que muda na sua semana"), false, false);
  auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  // Stops at whichever is smaller, the number of preview entries or kPlanPreviewMax; further
  // entries are left out without a hint.
  for (std::size_t i = 0; i < st->plan.preview.size() && i < kPlanPreviewMax; ++i) {
    const auto line = planPreviewLine(st->plan.preview[i]);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    auto* name = sheetLabel(line.name, 12, 400, kSheetWhite);
    name->set_ellipsize(Pango::ELLIPSIZE_END);
    name->set_xalign(0);
    row->pack_start(*name, true, true);
    // Green marks a line whose time grows; one that shrinks or stays level is grey.
    row->pack_end(*sheetLabel(line.minutes, 12, 600, line.grows ? kGreen : kLightGrey), false,
                  false);
    lines->pack_start(*row, false, false);
  }
  auto* box = darkBox(lines);
  box->set_margin_top(10);
  box->set_name("plan-preview");
  to->pack_start(*box, false, false);
}

// Adds the proposed subjects first, then the adjustments. Each section brings its title only when
// it has items, so a plan with neither leaves the container empty.
void addItems(const StatePtr& st, Gtk::Box* to) {
  const auto& g = st->plan.group;
  if (g && !g->subjects.empty()) {
    to->pack_start(*sectionTitle("Estrutura proposta"), false, false);
    for (std::size_t i = 0; i < g->subjects.size(); ++i)
      to->pack_start(*subjectCard(st, g->subjects[i], i), false, false);
  }
  if (!st->changes.empty()) {
    to->pack_start(*sectionTitle("Ajustes"), false, false);
    for (std::size_t i = 0; i < st->changes.size(); ++i)
      to->pack_start(*changeCard(st, st->changes[i], i), false, false);
  }
}

void clear(Gtk::Box* box) {
  // get_children returns its own vector, so removing children does not disturb the loop. Each
  // child is detached and then deleted, which means no pointer to a card may be kept across a
  // rebuild.
  for (auto* c : box->get_children()) box->remove(*c), delete c;
}

// Redraws the whole panel from the state. The left box, counter and apply button must already
// exist, and so must the right box in a dialog. The sheet has a single column, so the items come
// before the preview there; the dialog puts the preview under the rationale and the items on the
// right.
void build(const StatePtr& st) {
  clear(st->left);
  if (st->right) clear(st->right);
  addRationale(st, st->left);
  if (st->dialog) {
    addPreview(st, st->left);
    addItems(st, st->right);
    // The right column's first title sits at the top.
    auto kids = st->right->get_children();
    // Drops the 20 pixel margin that sectionTitle gives each title, which separates sections but
    // would leave a gap above the first one.
    if (!kids.empty()) kids.front()->set_margin_top(0);
    st->right->show_all();
  } else {
    addItems(st, st->left);
    addPreview(st, st->left);
  }
  st->left->show_all();
  const auto count = st->review.acceptedCount(st->plan);
  st->counter->set_text(planCounterText(count));
  st->apply->setBusy(st->applying);
  st->apply->setText(st->applying ? "Aplicando…" : applyLabel(st->plan));
  // With nothing accepted the button is disabled; apply makes the same check again, so an early
  // tap cannot send an empty plan.
  st->apply->setEnabled(!st->applying && count > 0);
  // The sheet has no cancel button: its pointer is null there, the cast yields null and the step
  // is skipped.
  if (auto* c = dynamic_cast<CardSurface*>(st->cancel)) c->setEnabled(!st->applying);
}

// Takes the state by value, so the coroutine frame owns a reference that survives the suspension
// even if the panel is destroyed while the write runs.
Task<void> apply(StatePtr st) {
  if (st->applying || st->review.acceptedCount(st->plan) == 0) co_return;
  Gtk::Widget* anchor = st->anchor;
  auto alive = widgetLifetime(*anchor);
  st->applying = true;
  // Shows the busy state before the first suspension. This is possible inside the button's own
  // callback because the button sits outside the boxes that build clears.
  build(st);
  StudyCyclePlanApplier applier(*st->controller);
  const auto result = co_await applier.apply(st->review.accepted(st->plan));
  // The lifetime is tested first, since calling get_mapped on a destroyed anchor would be invalid.
  // If the panel was dismissed during the write, its result is dropped with no message.
  if (!alive || !anchor->get_mapped()) co_return;
  const auto outcome = planApplyOutcome(result);
  if (outcome.closes) {
    // Looked up before closing, because the anchor may no longer lead to its host once the modal
    // is gone, and the message has to appear on the screen that remains.
    Gtk::Widget* screen = OverlayHost::of(*anchor);
    // closeWith is read without a check, so planApplyOutcome has to set it whenever it sets
    // closes.
    OverlayHost::closeModalOf(*anchor, *outcome.closeWith);
    if (!screen) co_return;
    if (outcome.toast == PlanApplyOutcome::Toast::info)
      AppMessage::info(*screen, outcome.text);
    else
      AppMessage::success(*screen, outcome.text);
    co_return;
  }
  // The review is untouched by a failure, so the rebuilt cards keep their choices and the student
  // can try again.
  st->applying = false;
  build(st);
  AppMessage::error(*anchor, outcome.text);
}

Gtk::Widget* headerTile() {
  auto* tile = Gtk::make_managed<Surface>();
  tile->set_size_request(36, 36);
  tile->setPainter([](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, 10);
    canvas::setColour(cr, kCycleAccent.withOpacity(0.15));
    cairo_fill(cr);
  });
  auto* icon = Gtk::make_managed<GlyphIcon>(kSparklesGlyph, 18, kCycleAccent);
  icon->set_halign(Gtk::ALIGN_CENTER);
  icon->set_valign(Gtk::ALIGN_CENTER);
  tile->box().pack_start(*icon, true, true);
  return tile;
}

// Scrolls vertically only: the content has to fit the width given, which is why the long texts
// inside wrap or end in an ellipsis.
Gtk::ScrolledWindow* scroller(Gtk::Widget& content) {
  auto* s = Gtk::make_managed<Gtk::ScrolledWindow>();
  s->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  s->add(content);
  return s;
}

}  // namespace plan_sheet_detail

// The controller is kept as a plain pointer and used when the plan is applied, so it must outlive
// the panel and any write still running.
PushResult StudyCyclePlanSheet::show(Gtk::Widget& context, StudyCycleController& controller,
                                     StudyCyclePlan plan) {
  using namespace plan_sheet_detail;
  auto st = std::make_shared<PlanState>();
  st->controller = &controller;
  st->plan = std::move(plan);
  st->changes = st->plan.applicableChanges();
  st->dialog = DesktopDialog::applies(context);
  // Read from the state because the plan parameter has been moved from by now.
  const std::string title(studyCyclePlanTitle(st->plan.kind));
  std::weak_ptr<PlanState> weak = st;
  st->left = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  st->left->set_name(st->dialog ? "plan-dialog" : "plan-sheet");
  st->anchor = st->left;
  // The handler does nothing; its capture is what keeps the state alive for as long as the root
  // box. Without it the state would die when show returns, and each weak reference in the buttons
  // and cards would come up empty.
  st->left->signal_unmap().connect([st] {});
  st->counter = sheetLabel("", st->dialog ? 12 : 11, 400, kLightGrey);
  st->counter->set_name("plan-counter");
  st->counter->set_xalign(0);
  // The button is handed a weak reference, and a tap turns it into a strong one for the coroutine.
  st->apply = Gtk::make_managed<SheetButton>("plan-apply", applyLabel(st->plan), 0, kCycleAccent,
                                             true, [weak] {
                                               if (auto p = weak.lock()) spawn(apply(p));
                                             });

  if (st->dialog) {
    st->right = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    auto* cols = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    cols->set_size_request(-1, 520);
    auto* leftPad = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    leftPad->set_margin_start(24);
    leftPad->set_margin_top(20);
    leftPad->set_margin_end(20);
    leftPad->set_margin_bottom(20);
    leftPad->pack_start(*st->left, false, false);
    auto* leftScroll = scroller(*leftPad);
    leftScroll->set_size_request(380, -1);
    cols->pack_start(*leftScroll, false, false);
    cols->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_VERTICAL), false, false);
    auto* rightPad = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    rightPad->set_margin_start(20);
    rightPad->set_margin_end(24);
    rightPad->set_margin_bottom(20);
    rightPad->pack_start(*st->right, false, false);
    cols->pack_start(*scroller(*rightPad), true, true);
    DesktopDialogConfig config;
    config.icon = kSparklesGlyph;
    config.accent = kCycleAccent;
    config.title = title;
    config.subtitle = kSubtitle;
    config.child = cols;
    config.maxWidth = 1000;
    // The two columns scroll separately inside the fixed body height, so the dialog must not add a
    // scroller of its own around them.
    config.scrollable = false;
    config.bodyPadding = {0, 0, 0, 0};
    // Closes the modal without a value, which the caller sees as a dismissal.
    auto* cancel =
        Gtk::make_managed<SheetButton>("plan-cancel", "Cancelar", 0, kSheetGrey, false,
                                       [a = st->left] { OverlayHost::closeModalOf(*a); });
    st->cancel = cancel;
    config.footerLeading = st->counter;
    config.actions = {cancel, st->apply};
    // Comes after the counter, both buttons and both columns have been made, since build writes to
    // all of them.
    build(st);
    cols->show_all();
    auto* dlg = Gtk::make_managed<DesktopDialog>(config);
    return DesktopDialog::show(context, *dlg, true);
  }

  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto* handle = sheetGrabber(kLightGrey.withOpacity(0.3));
  handle->set_halign(Gtk::ALIGN_CENTER);
  handle->set_margin_top(12);
  handle->set_margin_bottom(8);
  content->pack_start(*handle, false, false);
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  head->set_margin_start(20);
  head->set_margin_end(20);
  head->set_margin_bottom(12);
  head->pack_start(*headerTile(), false, false);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  texts->set_valign(Gtk::ALIGN_CENTER);
  auto* t = sheetLabel(title, 16, 600, kSheetWhite);
  t->set_xalign(0);
  texts->pack_start(*t, false, false);
  auto* s = sheetLabel(kSubtitle, 11, 400, kLightGrey, true);
  s->set_xalign(0);
  texts->pack_start(*s, false, false);
  head->pack_start(*texts, true, true);
  content->pack_start(*head, false, false);
  auto* pad = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  pad->set_margin_start(20);
  pad->set_margin_end(20);
  pad->set_margin_bottom(16);
  pad->pack_start(*st->left, false, false);
  content->pack_start(*scroller(*pad), true, true);
  content->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false,
                      false);
  auto* footer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  footer->set_margin_start(20);
  footer->set_margin_end(20);
  footer->set_margin_top(12);
  footer->set_margin_bottom(20);
  st->counter->set_valign(Gtk::ALIGN_CENTER);
  footer->pack_start(*st->counter, true, true);
  footer->pack_end(*st->apply, false, false);
  content->pack_start(*footer, false, false);
  // The right column and the cancel button are still null here, and build skips both.
  build(st);
  auto* panel = sheetPanel("plan-panel", *content, 24, 0);
  panel->show_all();
  SheetOptions options;
  options.snapPoints = {0.5, 0.75, 0.95};
  options.initialSnap = 1;
  options.maxHeightFraction = 1.0;
  return OverlayHost::of(context)->showSheet(*panel, options);
}

}  // namespace pexaro
