/*
 * Draws the week's split as a heading, warnings, a grid of subjects and an explainer, and sends
 * hour locks and shorter blocks to the controller. Widgets are not patched in place: build() drops
 * every child and draws again from state_, a snapshot set once in the constructor. In the sheet
 * opened by showDistributionPanel, a change in a controller queues an idle turn that replaces the
 * whole panel with one made from the new state. A write started by a tap can therefore outlive its
 * panel, so the coroutines carry an Anchor to the parent and check it after each wait.
 */
#include "features/screens/study_cycle/sheets/distribution_panel.h"

#include <algorithm>
#include <map>

#include <gtkmm.h>

#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "core/theme/app_theme.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/models/cycle_minute_labels.h"
#include "features/screens/study_cycle/sheets/lock_sheet.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"
#include "features/screens/study_cycle/sheets/sheet_rules.h"

namespace pexaro {

namespace distribution_detail {

using namespace cycle;

constexpr char32_t kChartGlyph = 0xE2A3, kWarnGlyph = 0xE193, kLockGlyph = 0xE10B,
                   kUnlockGlyph = 0xE10C, kDoneGlyph = 0xE226, kWaitGlyph = 0xE087,
                   kInfoGlyph = 0xE0F9;
const Color kAmber{palette::kWarning};
const Color kGreen{palette::kSuccess};
// Compared with the width allocated to the panel itself: 559 gives the stacked rows, 560 the
// table.
constexpr int kWideFrom = 560;
// Shared by the lock button and by the blank box that stands in for it in rotation rows, so what
// sits beside it stays aligned between the two kinds of row.
constexpr int kLockColumn = 36;
// Shown as the tooltip of each dash in the table, and written out in full in the stacked rows,
// which have no dashes.
constexpr const char* kRotationNote =
    "No Rodízio, peso e dificuldade não contam: cada matéria leva as sessões que você pediu.";

// Where the outcome of a write is told: the place that holds the panel, which outlives the
// rebuilds the write itself leads to.
struct Anchor {
  // Not owned, and may dangle once the widget is destroyed; after a wait, read it only when
  // shown() is true.
  Gtk::Widget* widget = nullptr;
  LifetimeObserver alive;
  // The order matters: the lifetime is tested first, since asking a destroyed widget whether it is
  // mapped would read freed memory. The second test covers a widget that still exists but is no
  // longer on screen, where a message has no place.
  bool shown() const { return alive && widget->get_mapped(); }
};

// Takes the parent because the reload after a write deletes the panel while the coroutine is still
// waiting. The panel stands in for itself only when it has no parent, and then the anchor ends
// with it.
Anchor anchorOf(Gtk::Widget& panel) {
  Gtk::Widget* w = panel.get_parent() ? panel.get_parent() : &panel;
  return Anchor{w, widgetLifetime(*w)};
}

// Unlocks at once if the subject is locked; otherwise asks for the minutes in LockSheet first and
// then locks. Subject and minutes come by value because they are used after waits, when the panel
// that supplied them may be gone. The controller is a plain pointer and has to outlive the whole
// task.
Task<void> toggleLock(Anchor anchor, StudyCycleController* controller, StudyCycleSubject subject,
                      int64_t blockMinutes, int64_t poolMinutes) {
  // A press during another write is dropped without a message.
  if (controller->busy()) co_return;
  // Tests whether a lock is present, not its size: a lock of 0 minutes still counts as locked and
  // is lifted here.
  if (subject.lockedMinutesWeek) {
    // An empty optional clears the lock; a value, as in the call further down, sets it.
    const bool ok = co_await controller->setSubjectLock(std::nullopt, subject.id);
    if (!anchor.shown()) co_return;
    if (ok)
      AppMessage::info(*anchor.widget, subject.name + " voltou a ser distribuída.");
    else  // the lock stays: say why rather than leave a press that did nothing
      AppMessage::error(*anchor.widget, controller->error().value_or("Não deu certo."));
    co_return;
  }
  PushResult sheet = LockSheet::show(*anchor.widget, blockMinutes, poolMinutes, subject);
  std::any answer = co_await sheet;
  // An empty answer means the sheet closed without a choice, so nothing is written. The anchor is
  // tested too, as the panel's own place may have closed in the meantime.
  if (!answer.has_value() || !anchor.shown()) co_return;
  // The cast needs exactly an int64_t inside the any; a sheet that answered with a plain int would
  // make it throw std::bad_any_cast.
  const int64_t minutes = std::any_cast<int64_t>(answer);
  const bool ok = co_await controller->setSubjectLock(minutes, subject.id);
  if (!anchor.shown()) co_return;
  if (ok)
    AppMessage::success(*anchor.widget, subject.name + " travada em " +
                                            hm(static_cast<int>(minutes)) + " por semana.");
  else
    AppMessage::error(*anchor.widget, controller->error().value_or("Não deu certo."));
}

// Run from the link in a warning box. The patch carries the block length alone, and the
// controller's own error text is preferred to the general one on failure.
Task<void> shorterBlocks(Anchor anchor, StudyCycleController* controller) {
  StudyCyclePreferencesPatch patch;
  // The same 25 is written out in the link's label and in the success message, so the three have
  // to change together.
  patch.blockMinutes = 25;
  const bool ok = co_await controller->savePreferences(patch);
  if (!anchor.shown()) co_return;
  if (ok)
    AppMessage::success(*anchor.widget, "Blocos de 25 min. A fila foi refeita.");
  else
    AppMessage::error(*anchor.widget, controller->error().value_or("Não deu certo."));
}

// With an empty action the box holds only the icon and the text; the link appears when there is
// something to run.
Gtk::Widget* warningBox(const DistributionWarning& w, std::function<void()> action) {
  auto* box = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  box->set_name("distribution-warning");
  box->setPadding({12, 10, 12, 10});
  box->setPainter([](cairo_t* cr, double width, double h) {
    canvas::borderedRect(cr, width, h, 12, kAmber.withOpacity(0.08), kAmber.withOpacity(0.35));
  });
  auto* icon = Gtk::make_managed<GlyphIcon>(kWarnGlyph, 16, kAmber);
  icon->set_valign(Gtk::ALIGN_START);
  box->box().pack_start(*icon, false, false);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  // One-off: the panel's text.
  auto* text = sheetLabel(w.text, 12.5, 500, Color(0xFFE8E8E8), true);
  text->set_xalign(0);
  col->pack_start(*text, false, false);
  if (action) {
    auto* link = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
    link->set_name("distribution-shorter-blocks");
    link->set_halign(Gtk::ALIGN_START);
    auto* l = sheetLabel("Usar blocos de 25 min", 12.5, 700, kAmber);
    link->box().pack_start(*l, false, false);
    link->setHoverable(true);
    link->setOnTap(std::move(action));
    col->pack_start(*link, false, false);
  }
  box->box().pack_start(*col, true, true);
  return box;
}

// A small box with the number, filled more strongly the higher it is.
Gtk::Widget* dots(int64_t value, Color colour) {
  auto* badge = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  badge->set_size_request(30, 22);
  badge->set_halign(Gtk::ALIGN_START);
  badge->set_valign(Gtk::ALIGN_CENTER);
  // Clamped for the fill alone; the label prints the value as it came. A 5 fills at 0.08 + 0.22 *
  // 5 / 10 = 0.19 opacity and a 10 at 0.30, while a 14 would read "14" with the fill of a 10.
  const int64_t level = std::clamp<int64_t>(value, 1, 10);
  badge->setPainter([colour, level](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 6, colour.withOpacity(0.08 + 0.22 * level / 10.0),
                         colour.withOpacity(0.35));
  });
  auto* l = sheetLabel(std::to_string(value), 12, 700, AppTheme::readableOnDark(colour));
  l->set_xalign(0.5);
  badge->box().pack_start(*l, true, true);
  return badge;
}

// Takes the place of weight and difficulty in rotation rows, where those numbers have no effect;
// the tooltip says why.
Gtk::Widget* dash() {
  auto* l = sheetLabel("\u2013", 13, 600, kSheetMuted);
  l->set_tooltip_text(kRotationNote);
  l->set_xalign(0);
  return l;
}

// The share of the top subject's time, in the group's colour.
Gtk::Widget* shareBar(double fraction, Color colour) {
  auto* bar = Gtk::make_managed<Gtk::DrawingArea>();
  bar->set_size_request(40, 6);
  bar->set_valign(Gtk::ALIGN_CENTER);
  bar->set_hexpand(true);
  // The bare pointer to the bar is enough, since the handler belongs to the bar's own signal and
  // goes with it. The final false connects it ahead of the default handler, and returning true
  // ends the emission there.
  bar->signal_draw().connect(
      [bar, fraction, colour](const Cairo::RefPtr<Cairo::Context>& cr) {
        const double w = bar->get_allocated_width(), h = bar->get_allocated_height();
        canvas::roundedRect(cr->cobj(), 0, 0, w, h, h / 2);
        canvas::setColour(cr->cobj(), palette::kTile);
        cairo_fill(cr->cobj());
        // A fraction of zero leaves just the empty track; without this test the minimum width
        // below would paint a dot for a subject with no time.
        if (fraction > 0) {
          // Never narrower than the bar is high, so the rounded ends fit: on a bar 100 wide and 6
          // high, a fraction of 0.02 would be 2 wide and is drawn 6 wide.
          canvas::roundedRect(cr->cobj(), 0, 0, std::max(h, w * fraction), h, h / 2);
          canvas::setColour(cr->cobj(), colour);
          cairo_fill(cr->cobj());
        }
        return true;
      },
      false);
  return bar;
}

}  // namespace distribution_detail

// The first build runs before any width is known, so it uses the stacked layout; the first
// allocation then settles wide_ and queues a second build.
DistributionPanel::DistributionPanel(StudyCycleController& controller,
                                     std::shared_ptr<const StudyCycleState> state,
                                     std::optional<std::string> groupId,
                                     std::vector<StudyBlock> roundBlocks)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      controller_(controller),
      state_(std::move(state)),
      groupId_(std::move(groupId)),
      blocks_(std::move(roundBlocks)) {
  set_name("distribution-panel");
  alive_ = widgetLifetime(*this);
  build();
}

void DistributionPanel::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  const bool wide = allocation.get_width() >= distribution_detail::kWideFrom;
  // An unset wide_ equals neither true nor false, so the first allocation passes this test even in
  // a narrow panel. After that, only crossing the threshold gets through, not each resize.
  if (wide_ == wide) return;
  // Set now rather than in the idle turn, so further allocations on the same side of the threshold
  // queue nothing more.
  wide_ = wide;
  // Not within the allocation: the new rows are laid out on the next turn.
  auto alive = alive_;
  // The panel may be deleted before the idle turn comes, for instance by a rebuild of the sheet;
  // the copied observer is what makes it possible to ask without touching `this`.
  Glib::signal_idle().connect_once([this, alive] {
    if (alive) build();
  });
}

// Can be run any number of times: it starts from an empty box and reads only state_, groupId_,
// blocks_, wide_ and the controller's busy flag.
void DistributionPanel::build() {
  using namespace distribution_detail;
  // Removing a managed widget from its container does not free it in gtkmm 3, so each one is
  // deleted as well.
  for (auto* c : get_children()) remove(*c), delete c;
  if (!state_) return;
  const auto& state = *state_;
  const auto rows = distributionRows(state, groupId_);
  // Leaves the panel without even a heading. rebuild() relies on this: it takes a panel with no
  // children as the sign to show the empty message.
  if (rows.empty()) return;
  const bool wide = wide_.value_or(false);
  int64_t total = 0;
  for (const auto& r : rows) total += r.subject->targetSecondsWeek;
  // The bars are measured against the first row, so they depend on distributionRows putting the
  // largest target first.
  const int64_t topSeconds = rows.front().subject->targetSecondsWeek;
  std::map<std::string, int64_t> blocksBySubject;
  for (const auto& b : blocks_) ++blocksBySubject[b.subjectId];
  // Counts active groups outside the lista mode. The group's name goes under each subject only
  // from two such groups on, and not when the panel is limited to one, since it would then be the
  // same in every row.
  int64_t planned = 0;
  for (const auto& g : state.groups)
    if (g.isActive && g.mode != StudyGroupMode::lista) ++planned;
  const bool showGroup = !groupId_ && planned >= 2;
  // A snapshot for drawing the lock buttons; the tap handler asks the controller again, because a
  // write may have started since this build.
  const bool busy = controller_.busy();
  auto* controller = &controller_;

  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  head->pack_start(*Gtk::make_managed<GlyphIcon>(kChartGlyph, 18, kCycleAccent), false, false);
  head->pack_start(*sheetLabel("Distribuição", 16, 800, kSheetWhite), false, false);
  auto* week =
      sheetLabel(hm(static_cast<int>(state.poolMinutesWeek)) + "/semana", 13, 600, kSheetGrey);
  week->set_name("distribution-week");
  head->pack_end(*week, false, false);
  pack_start(*head, false, false);

  const auto warnings = distributionWarnings(state, groupId_, total);
  for (const auto& w : warnings) {
    std::function<void()> action;
    // The anchor is taken at the tap, not here: during the constructor's build the panel has no
    // parent yet, and the anchor would fall back to the panel itself.
    if (w.offersShorterBlocks)
      action = [this, controller] { spawn(shorterBlocks(anchorOf(*this), controller)); };
    auto* box = warningBox(w, action);
    box->set_margin_top(10);
    pack_start(*box, false, false);
  }

  auto* table = Gtk::make_managed<Gtk::Grid>();
  table->set_name("distribution-table");
  table->set_margin_top(12);
  table->set_column_spacing(10);
  table->set_row_spacing(8);
  // The next free grid row, with separators taking rows of their own. In the table the heading is
  // row 0, a separator 1, the first subject 2, a separator 3, the second subject 4; stacked, the
  // first subject is row 0 and the second row 2.
  int line = 0;
  auto header = [&](const char* text, int col) {
    auto* l = sheetLabel(text, 10.5, 700, kSheetMuted);
    l->set_xalign(col == 5 ? 0.5 : 0);
    table->attach(*l, col, line, 1, 1);
  };
  if (wide) {
    header("MATÉRIA", 0);
    header("PESO", 1);
    header("DIFIC.", 2);
    header("CONT.", 3);
    header("HORAS", 4);
    header("BLOCOS", 5);
    ++line;
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& g = *rows[i].group;
    const auto& s = *rows[i].subject;
    const Color colour = g.color();
    const bool rotation = g.mode == StudyGroupMode::rodizio;
    // The table also needs a line between its heading and the first subject; stacked rows have no
    // heading, so their first subject goes without. The span of 7 takes in the lock column, which
    // has no title.
    if (wide || i > 0) {
      auto* div = Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL);
      table->attach(*div, 0, line++, wide ? 7 : 1, 1);
    }
    auto* name = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    name->set_hexpand(true);
    auto* n = sheetLabel(s.name, 13.5, 700, kSheetWhite);
    n->set_xalign(0);
    n->set_ellipsize(Pango::ELLIPSIZE_END);
    n->set_max_width_chars(wide ? 22 : 28);
    name->pack_start(*n, false, false);
    if (showGroup) {
      auto* gl = sheetLabel(g.label, 11, 500, kSheetMuted);
      gl->set_xalign(0);
      gl->set_ellipsize(Pango::ELLIPSIZE_END);
      name->pack_start(*gl, false, false);
    }
    // Relative to the top subject, not to the week: with 36000 seconds at the top, a subject with
    // 9000 gets 0.25. The test for less than 1 avoids a division by zero when no time was given
    // out.
    const double share =
        topSeconds < 1
            ? 0.0
            : std::clamp(static_cast<double>(s.targetSecondsWeek) / topSeconds, 0.0, 1.0);
    auto* hours = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    hours->pack_start(*shareBar(share, colour), true, true);
    // Explains a zero that could look like a mistake: either all the content is mastered, or the
    // subject did not fit this round. A subject without topics gets no icon.
    if (s.targetMinutes() == 0 && !s.topics.empty()) {
      const bool mastered = s.isFullyMastered();
      auto* status = Gtk::make_managed<GlyphIcon>(mastered ? kDoneGlyph : kWaitGlyph, 14,
                                                  mastered ? kGreen : kAmber);
      status->set_name("distribution-status-" + s.id);
      status->set_tooltip_text(mastered ? "Todo o conteúdo já foi dominado, só revisão agora."
                                        : "Não coube nesta rodada. Com pouco tempo, as matérias "
                                          "se revezam pelo peso e esta entra numa próxima.");
      status->set_valign(Gtk::ALIGN_CENTER);
      hours->pack_start(*status, false, false);
    }
    auto* h = sheetLabel(hm(static_cast<int>(s.targetMinutes())), 13, 700, kSheetWhite);
    h->set_name("distribution-hours-" + s.id);
    h->set_width_chars(5);
    h->set_xalign(1);
    auto attrs = Pango::AttrList();
    // Tabular figures give every digit the same width, so the right-aligned hours line up from row
    // to row.
    auto tnum = Pango::Attribute::create_attr_font_features("tnum");
    attrs.insert(tnum);
    h->set_attributes(attrs);
    hours->pack_start(*h, false, false);
    // The plan's own count is used only when no round was given at all. Once there is a round, a
    // subject missing from it shows 0, because the map's [] creates the missing entry at zero.
    const int64_t blockCount = blocks_.empty() ? s.planRoundBlocks : blocksBySubject[s.id];

    Gtk::Widget* lock = nullptr;
    // Subjects in rotation cannot be locked here, so an empty box keeps the column's width.
    if (rotation) {
      auto* space = Gtk::make_managed<Gtk::Box>();
      space->set_size_request(kLockColumn, -1);
      lock = space;
    } else {
      const bool locked = s.lockedMinutesWeek.has_value();
      auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
      b->set_name("distribution-lock-" + s.id);
      b->set_size_request(kLockColumn, 30);
      b->set_valign(Gtk::ALIGN_CENTER);
      auto* icon = Gtk::make_managed<GlyphIcon>(locked ? kLockGlyph : kUnlockGlyph, 16,
                                                locked ? kCycleGold : kSheetMuted);
      icon->set_halign(Gtk::ALIGN_CENTER);
      b->box().pack_start(*icon, true, true);
      b->set_tooltip_text(locked ? "Destravar (voltar a distribuir por peso)"
                                 : "Travar horas desta matéria");
      b->setHoverable(!busy);
      b->setEnabled(!busy);
      // Copied into the handler so that the lock task works on its own values, whatever replaces
      // this state while LockSheet is open.
      const StudyCycleSubject subject = s;
      const int64_t block = state.blockMinutes, pool = state.poolMinutesWeek;
      b->setOnTap([this, controller, subject, block, pool] {
        if (controller->busy()) return;
        spawn(toggleLock(anchorOf(*this), controller, subject, block, pool));
      });
      lock = b;
    }

    // Name, hours and lock are built above for both layouts and get their parent in just one of
    // them; the continue keeps the stacked code from packing them a second time.
    if (wide) {
      table->attach(*name, 0, line, 1, 1);
      table->attach(*(rotation ? dash() : dots(s.weight, colour)), 1, line, 1, 1);
      table->attach(*(rotation ? dash() : dots(s.difficulty, kAmber)), 2, line, 1, 1);
      auto* topics = sheetLabel(std::to_string(s.visibleTopics().size()), 13, 600, kSheetGrey);
      topics->set_xalign(0);
      table->attach(*topics, 3, line, 1, 1);
      hours->set_size_request(150, -1);
      table->attach(*hours, 4, line, 1, 1);
      auto* blocks = sheetLabel(std::to_string(blockCount), 13, 600, kSheetWhite);
      blocks->set_name("distribution-blocks-" + s.id);
      table->attach(*blocks, 5, line, 1, 1);
      table->attach(*lock, 6, line, 1, 1);
      ++line;
      continue;
    }
    // The stacked form puts everything in a single grid cell of three lines: name with blocks and
    // lock, then hours, then weight, difficulty and contents.
    auto* cell = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    cell->set_hexpand(true);
    auto* first = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    first->pack_start(*name, true, true);
    auto* blocks = sheetLabel(std::to_string(blockCount) + (blockCount == 1 ? " bloco" : " blocos"),
                              12, 600, kSheetGrey);
    blocks->set_name("distribution-blocks-" + s.id);
    blocks->set_valign(Gtk::ALIGN_CENTER);
    first->pack_start(*blocks, false, false);
    first->pack_start(*lock, false, false);
    cell->pack_start(*first, false, false);
    cell->pack_start(*hours, false, false);
    auto* third = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    if (rotation) {
      auto* note = sheetLabel(kRotationNote, 11.5, 400, kSheetMuted, true);
      note->set_xalign(0);
      third->pack_start(*note, true, true);
    } else {
      third->pack_start(*sheetLabel("Peso", 11.5, 500, kSheetMuted), false, false);
      third->pack_start(*dots(s.weight, colour), false, false);
      auto* dif = sheetLabel("Dific.", 11.5, 500, kSheetMuted);
      dif->set_margin_start(6);
      third->pack_start(*dif, false, false);
      third->pack_start(*dots(s.difficulty, kAmber), false, false);
    }
    auto* count =
        sheetLabel(std::to_string(s.visibleTopics().size()) + " conteúdos", 11.5, 500, kSheetMuted);
    count->set_margin_start(6);
    third->pack_start(*count, false, false);
    cell->pack_start(*third, false, false);
    table->attach(*cell, 0, line++, 1, 1);
  }
  pack_start(*table, false, false);

  // The explainer describes the first row against the total, so it is left out when no time was
  // given to any subject.
  if (total > 0) {
    auto* ex = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
    ex->set_name("distribution-explainer");
    ex->set_margin_top(14);
    ex->setPadding({12, 10, 12, 10});
    ex->setPainter([](cairo_t* cr, double w, double hgt) {
      canvas::borderedRect(cr, w, hgt, 12, kCycleAccent.withOpacity(0.10),
                           kCycleAccent.withOpacity(0.30));
    });
    auto* icon = Gtk::make_managed<GlyphIcon>(kInfoGlyph, 16, kCycleAccent);
    icon->set_valign(Gtk::ALIGN_START);
    ex->box().pack_start(*icon, false, false);
    auto* text =
        sheetLabel(distributionExplainer(rows.front(), total), 12.5, 500, palette::kGreyE0, true);
    text->set_xalign(0);
    ex->box().pack_start(*text, true, true);
    pack_start(*ex, false, false);
  }
  // New children start hidden in GTK 3, and build() also runs on a panel already on screen, so
  // they have to be shown here.
  show_all();
}

namespace distribution_detail {

// What the open sheet needs between rebuilds. The slot stays for the sheet's whole life while the
// panels inside it come and go, which also makes it the steady parent that anchorOf() finds. The
// controllers are not owned and must outlive the sheet.
struct PanelHost {
  StudyCycleController* controller = nullptr;
  StudyBlockController* blocks = nullptr;
  Gtk::Box* slot = nullptr;
  LifetimeObserver alive;
  Subscription cycleSub, blocksSub;
  // True from the moment a rebuild is queued until its idle turn starts.
  bool queued = false;
};

void rebuild(const std::shared_ptr<PanelHost>& host) {
  if (!host->alive) return;
  auto* slot = host->slot;
  for (auto* c : slot->get_children()) slot->remove(*c), delete c;
  // Stays empty without a block controller or a loaded round, and the panel then falls back to the
  // planned block counts.
  std::vector<StudyBlock> round;
  if (host->blocks && host->blocks->blocks()) round = host->blocks->blocks()->blocks;
  auto* panel = Gtk::make_managed<DistributionPanel>(*host->controller, host->controller->state(),
                                                     std::nullopt, std::move(round));
  slot->pack_start(*panel, true, true);
  // The panel is kept even when it draws nothing; the message is placed below it.
  if (!host->controller->state() || panel->get_children().empty()) {
    auto* empty = sheetLabel("Nenhuma matéria com conteúdo para distribuir ainda.", 13, 500,
                             kSheetGrey, true);
    empty->set_name("distribution-empty");
    slot->pack_start(*empty, false, false);
  }
  slot->show_all();
}

// Several notifications in one turn end in a single rebuild. Waiting for the idle turn also keeps
// a notification raised inside a tap from deleting the very button that is handling it.
void queueRebuild(const std::shared_ptr<PanelHost>& host) {
  if (host->queued) return;
  host->queued = true;
  std::weak_ptr<PanelHost> weak = host;
  Glib::signal_idle().connect_once([weak] {
    if (auto h = weak.lock()) {
      // Cleared before the rebuild, so a change announced while it runs queues another one instead
      // of being lost.
      h->queued = false;
      rebuild(h);
    }
  });
}

}  // namespace distribution_detail

PushResult showDistributionPanel(Gtk::Widget& context, StudyCycleController& controller,
                                 StudyBlockController* blocks) {
  using namespace distribution_detail;
  auto host = std::make_shared<PanelHost>();
  host->controller = &controller;
  host->blocks = blocks;
  host->slot = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  host->slot->set_name("distribution-sheet");
  host->alive = widgetLifetime(*host->slot);
  std::weak_ptr<PanelHost> weak = host;
  // Holds the host weakly: the host owns the subscriptions, and a listener owning the host in
  // return would keep both alive for good.
  auto onChange = [weak] {
    if (auto h = weak.lock(); h && h->alive) queueRebuild(h);
  };
  host->cycleSub = controller.addListener(onChange);
  if (blocks) host->blocksSub = blocks->addListener(onChange);
  // The sheet keeps the host; its subscriptions end with it.
  host->slot->signal_unmap().connect([host] {});
  // Filled before it is shown, so the sheet opens with its content rather than waiting for a first
  // notification.
  rebuild(host);
  return showScrolledPanel(context, *host->slot, "distribution-panel-frame", 640);
}

}  // namespace pexaro
