/*
 * Builds the modal prompts of the study cycle: choosing from a list, adding a block, setting
 * today's minutes and answering a mastery check-in. Each entry point is a coroutine that puts its
 * content in a dialog or a bottom sheet, as DesktopDialog::applies decides, and waits for the
 * outcome. Tap handlers pass their answer to OverlayHost::closeModalOf as a std::any, and csAnyAs
 * reads it back, so the type closed with must match the type read. The two bodies that write
 * through StudyBlockController stay open during the write, redraw from a busy state and check that
 * they still exist before touching their members again.
 */
#include "features/screens/study_cycle/home/cycle_block_sheets.h"

#include <gtkmm.h>

#include <memory>

#include "core/theme/app_theme.h"
#include "core/utils/app_message.h"
#include "core/utils/audio_helper.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/rebuild_region.h"
#include "features/screens/study_cycle/home/cycle_home_texts.h"

namespace pexaro {

namespace {

constexpr Color kSheetAccent{palette::kBrandPurple};
constexpr Color kSheetLilac{palette::kLightPurple};
constexpr Color kSheetFace{palette::kPanel};
constexpr Color kSheetTile{palette::kTile};
constexpr Color kSheetBorder{palette::kOutline};
constexpr Color kSheetGrey{palette::kSecondaryText};
constexpr Color kSheetMuted{palette::kTertiaryText};
constexpr Color kSheetHandle{palette::kHandle};
// The icon values from here down lie in Unicode's private use area, so the picture each one gives
// depends on the font GlyphIcon draws with.
constexpr char32_t kCsIconScissors = 0xE15E;   // shuffle: the block becomes two
constexpr char32_t kCsIconQuestions = 0xE1D0;  // list-checks
constexpr char32_t kCsIconKnown = 0xE381;      // book-open-check
constexpr char32_t kCsIconDrop = 0xE084;       // circle-x
constexpr char32_t kCsIconSkip = 0xE049;       // arrow-right
constexpr char32_t kCsIconTime = 0xE296;       // hourglass
constexpr char32_t kCsIconClock = 0xE087;      // clock
constexpr char32_t kCsIconInfo = 0xE0F9;
constexpr char32_t kCsIconPlus = 0xE13D;
constexpr char32_t kCsIconChevron = 0xE06F;
constexpr char32_t kCsIconTarget = 0xE180;
constexpr char32_t kCsIconSlow = 0xE296;
constexpr char32_t kCsIconFast = 0xE1B4;
constexpr char32_t kCsIconReview = 0xE145;
constexpr char32_t kCsIconEnd = 0xE226;

// Common label maker for the sheets. Without `wrap` the text stays on one line, which suits short
// captions on chips and buttons; longer texts pass true.
Gtk::Label* csSheetLabel(const std::string& text, double size, int weight, Color colour,
                         bool wrap = false) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = colour;
  st.wrap = wrap;
  Gtk::Label* l = styledLabel(text, st);
  // Breaks between words where it can and inside a word where it must, so one very long word can't
  // force the sheet wider.
  if (wrap) l->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  return l;
}

// The dark bottom-sheet panel: top corners rounded, a grab handle when asked.
Surface* csSheetPanel(bool handle) {
  auto* panel = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  panel->setPainter([handle](cairo_t* c, double w, double h) {
    // The shape is 24 taller than the widget, so its lower edge falls below the visible area and
    // the fill runs right down to the bottom.
    canvas::roundedRect(c, 0, 0, w, h + 24, canvas::Radii{24, 24, 0, 0});
    canvas::setColour(c, kSheetFace);
    cairo_fill(c);
    if (handle) {
      // Centred grip, 40 wide and 4 high: in a panel 400 wide it spans x 180 to 220 and y 8 to 12.
      canvas::roundedRect(c, w / 2 - 20, 8, 40, 4, 2);
      canvas::setColour(c, kSheetHandle);
      cairo_fill(c);
    }
  });
  // With a handle the top padding grows to 26, which leaves 14 between the grip's end at y 12 and
  // the content.
  panel->setPadding({20, handle ? 26.0 : 20.0, 20, 20});
  return panel;
}

// A plain choice row of the narrow form.
Surface* csOptionRow(const CycleChoiceOption& o, std::function<void()> onTap) {
  auto* row = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->set_name(o.name);
  row->setPadding({12, 12, 12, 12});
  row->setHoverable(true);
  // The row is captured by plain pointer, which holds because the painter belongs to that same
  // row. Hover is read at each paint, so the row needs no rebuilding to change its look.
  row->setPainter([row](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0, 0, w, h, 12);
    canvas::setColour(c, row->hovered() ? kSheetTile : palette::kTransparent);
    cairo_fill(c);
  });
  auto* icon = Gtk::make_managed<GlyphIcon>(o.icon, 20, kSheetAccent);
  icon->set_valign(Gtk::ALIGN_CENTER);
  row->box().pack_start(*icon, Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  texts->pack_start(*csSheetLabel(o.title, 15, 700, palette::kWhite, true), Gtk::PACK_SHRINK);
  // An empty subtitle gets no label at all; an empty one would still take up a line's height and
  // the box's spacing.
  if (!o.subtitle.empty())
    texts->pack_start(*csSheetLabel(o.subtitle, 12.5, 400, kSheetGrey, true), Gtk::PACK_SHRINK);
  row->box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  row->setOnTap(std::move(onTap));
  return row;
}

// Shows `body` as a dialog (wide) or a sheet (narrow) and answers what it closed with.
Task<std::any> csCycleModal(Gtk::Widget& context, Gtk::Widget* sheetBody, DesktopDialog* dialog,
                            SheetOptions sheet = {}) {
  // Callers pass one of the two widgets and null for the other. The dialog is tested first;
  // without it `sheetBody` is dereferenced and so must not be null.
  if (dialog) co_return co_await DesktopDialog::show(context, *dialog);
  OverlayHost* host = OverlayHost::of(context);
  if (!host) {
    delete sheetBody;  // never parented
    // An empty any makes csAnyAs answer nullopt, so a missing host looks to the caller just like a
    // dismissed modal.
    co_return std::any();
  }
  // GTK 3 widgets start hidden, so the whole tree is shown before the host gets it.
  sheetBody->show_all();
  co_return co_await host->showSheet(*sheetBody, sheet);
}

// Reads a close value without throwing: the pointer form of any_cast gives null for an empty any
// or another type. The type must match exactly, with no numeric conversion: an any holding int 30
// read as int64_t answers nullopt, as if the modal had been dismissed.
template <typename T>
std::optional<T> csAnyAs(const std::any& v) {
  if (const T* p = std::any_cast<T>(&v)) return *p;
  return std::nullopt;
}

// A pill chip: selected ones take the accent.
Surface* csMinuteChip(const std::string& label, bool selected, Color accent,
                      std::function<void()> onTap) {
  // `selected` and `accent` are fixed when the chip is made, so a changed selection needs a new
  // chip; only hover is looked up while painting. The corner radius of half the height gives the
  // pill shape at any text size.
  auto* chip = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  chip->setPadding({14, 8, 14, 8});
  chip->setHoverable(true);
  chip->setCursorName("pointer");
  chip->setPainter([selected, accent, chip](cairo_t* c, double w, double h) {
    canvas::borderedRect(
        c, w, h, h / 2,
        selected ? accent.withOpacity(0.2) : (chip->hovered() ? palette::kTileBorder : kSheetTile),
        selected ? accent.withOpacity(0.5) : kSheetBorder);
  });
  chip->box().pack_start(*csSheetLabel(label, 13.5, selected ? 700 : 500,
                                       selected ? AppTheme::readableOnDark(accent) : kSheetGrey),
                         Gtk::PACK_SHRINK);
  chip->setOnTap(std::move(onTap));
  return chip;
}

// A filled button with an icon that turns into a spinner while `busy`.
Surface* csPrimaryButton(const std::string& label, char32_t icon, Color fill, bool busy,
                         std::function<void()> onTap) {
  // `busy` is read once, here, and sets both the spinner and the disabled state. To show a change
  // the owner builds the button again, as CycleNeedMoreTimeBody does on each rebuild.
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  b->setPadding({18, 12, 18, 12});
  b->setHoverable(true);
  b->setPainter([b, fill](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0, 0, w, h, 12);
    canvas::setColour(c, fill.withOpacity(b->hovered() ? 0.88 : 1.0));
    cairo_fill(c);
  });
  // The icon and label sit in an inner box centred as a pair, so they stay together in the middle
  // when the button is stretched over several grid columns.
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  inner->set_halign(Gtk::ALIGN_CENTER);
  if (busy)
    inner->pack_start(*Gtk::make_managed<ArcSpinner>(16, 2, palette::kWhite), Gtk::PACK_SHRINK);
  else
    inner->pack_start(*Gtk::make_managed<GlyphIcon>(icon, 18, palette::kWhite), Gtk::PACK_SHRINK);
  inner->pack_start(*csSheetLabel(label, 15, 700, palette::kWhite), Gtk::PACK_SHRINK);
  b->box().pack_start(*inner, Gtk::PACK_EXPAND_WIDGET);
  b->setOnTap(std::move(onTap));
  b->setEnabled(!busy);
  return b;
}

// The secondary button, transparent until hovered. `enabled` sets the text colour as well as the
// tap state and, like `busy` above, is fixed for the life of the widget.
Surface* csOutlinedButton(const std::string& label, bool enabled, std::function<void()> onTap) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  b->setPadding({18, 12, 18, 12});
  b->setHoverable(true);
  b->setPainter([b](cairo_t* c, double w, double h) {
    canvas::borderedRect(c, w, h, 12, b->hovered() ? kSheetTile : palette::kTransparent,
                         kSheetBorder);
  });
  auto* l = csSheetLabel(label, 15, 600, enabled ? palette::kWhite : kSheetMuted);
  l->set_halign(Gtk::ALIGN_CENTER);
  b->box().pack_start(*l, Gtk::PACK_EXPAND_WIDGET);
  b->setOnTap(std::move(onTap));
  b->setEnabled(enabled);
  return b;
}

// An icon on a faint square of its own colour. Aligning it to the start keeps it from stretching
// when the text beside it takes several lines.
Gtk::Widget* csIconTile(char32_t icon, Color colour) {
  auto* tile = Gtk::make_managed<Surface>();
  tile->setPadding({10, 10, 10, 10});
  tile->setPainter([colour](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0, 0, w, h, 12);
    canvas::setColour(c, colour.withOpacity(0.14));
    cairo_fill(c);
  });
  tile->box().pack_start(*Gtk::make_managed<GlyphIcon>(icon, 20, colour), Gtk::PACK_SHRINK);
  tile->set_valign(Gtk::ALIGN_START);
  return tile;
}

}  // namespace

// ---- choice shell

Task<std::optional<int>> showCycleChoice(Gtk::Widget& context, char32_t icon, std::string title,
                                         std::string subtitle,
                                         std::vector<CycleChoiceOption> options) {
  // Every option's handler closes the modal through this column, so it has to end up inside
  // whichever form is shown: as the dialog's child, or inside the scroller of the sheet.
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->set_name("cycle-choice");
  // The parameter is int, so the any holds an int whichever form is used, and both csAnyAs<int>
  // calls below can read it.
  auto close = [column](int v) { OverlayHost::closeModalOf(*column, v); };
  if (DesktopDialog::applies(context)) {
    // Wide form: one dialog row for each option. The value is copied into the handler because `o`
    // only refers to the loop's current element.
    for (const CycleChoiceOption& o : options) {
      auto* row =
          Gtk::make_managed<DesktopDialogOption>(o.icon, kSheetAccent, o.title, o.subtitle, false,
                                                 true, [close, v = o.value] { close(v); });
      row->set_name(o.name);
      row->set_margin_bottom(8);
      column->pack_start(*row, Gtk::PACK_SHRINK);
    }
    DesktopDialogConfig c;
    c.icon = icon;
    c.accent = kSheetAccent;
    c.title = title;
    c.subtitle = subtitle;
    c.child = column;
    c.maxWidth = 540;
    c.palette = DesktopDialogPalette::dark();
    auto v = co_await csCycleModal(context, nullptr, Gtk::make_managed<DesktopDialog>(c));
    co_return csAnyAs<int>(v);
  }
  // Narrow form: the title and subtitle are packed in the panel itself, outside the scroller, so
  // they stay in view while the options scroll.
  Surface* panel = csSheetPanel(false);
  panel->set_margin_start(12);
  panel->set_margin_end(12);
  panel->set_margin_bottom(12);
  panel->box().pack_start(*csSheetLabel(title, 19, 800, palette::kWhite, true), Gtk::PACK_SHRINK);
  auto* sub = csSheetLabel(subtitle, 13, 400, kSheetGrey, true);
  sub->set_margin_top(6);
  sub->set_margin_bottom(10);
  panel->box().pack_start(*sub, Gtk::PACK_SHRINK);
  for (const CycleChoiceOption& o : options)
    column->pack_start(*csOptionRow(o, [close, v = o.value] { close(v); }), Gtk::PACK_SHRINK);
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // Asks for the full height of the options, so a short list shows whole; scrolling starts only
  // when the sheet can't give that much room.
  scroll->set_propagate_natural_height(true);
  scroll->add(*column);
  panel->box().pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);
  SheetOptions so;
  // The panel has side margins of 12 each, so the limit is 24 above the 520 meant for the panel
  // itself.
  so.maxWidth = 520 + 24;
  auto v = co_await csCycleModal(context, panel, nullptr, so);
  co_return csAnyAs<int>(v);
}

// ---- skip reasons

std::vector<CycleChoiceOption> SkipReasonSheet::options(const StudyBlock& b) {
  // Offers only the reasons that fit this block, in the order they are shown. A questions block of
  // 20 minutes with an implicit topic gets just the last two; a reading block of 45 minutes with
  // an explicit topic gets all five. Each SkipChoice travels as an int, the type showCycleChoice
  // works with.
  std::vector<CycleChoiceOption> out;
  // 1800 seconds is 30 minutes, and the limit is inclusive: a block of exactly 30 minutes can be
  // split, one of 1799 seconds can't.
  if (b.plannedSeconds >= 1800)
    out.push_back({kCsIconScissors, "Muito grande, divide em dois",
                   "Dois blocos menores do mesmo assunto", int(SkipChoice::split), "skip-split"});
  if (b.intent != BlockIntent::questoes)
    out.push_back({kCsIconQuestions, "Trocar pra questões",
                   "Às vezes resolver destrava mais que ler", int(SkipChoice::questions),
                   "skip-questions"});
  if (!b.topicImplicit)
    out.push_back({kCsIconKnown, "Já sei esse", "Vai para revisão, sem precisar estudar agora",
                   int(SkipChoice::known), "skip-known"});
  // This choice and the next have no condition, so the list is never empty.
  out.push_back({kCsIconDrop, "Tirar desta rodada", "Ele volta numa próxima rodada",
                 int(SkipChoice::drop), "skip-drop"});
  out.push_back({kCsIconSkip, "Só adiar de novo", "No próximo adiamento ele sai desta rodada",
                 int(SkipChoice::skip), "skip-again"});
  return out;
}

// The cast back to SkipChoice relies on options() being the only source of the values shown here.
// Closing without a choice passes through as nullopt, distinct from every enumerator.
Task<std::optional<SkipChoice>> SkipReasonSheet::show(Gtk::Widget& context, StudyBlock block) {
  auto v = co_await showCycleChoice(context, kCsIconSkip, skipReasonTitle(),
                                    "O que tá pegando em " + cycleBlockName(block) + "?",
                                    options(block));
  if (!v) co_return std::nullopt;
  co_return static_cast<SkipChoice>(*v);
}

// ---- one more block

namespace {

// The dialog's body; it redraws itself from its minutes and busy flag.
class CycleNeedMoreTimeBody : public Gtk::Box {
 public:
  // The answer of the prompt, shared by the body and the coroutine that opened it, so it outlives
  // the widget when the modal closes during a write. `writing` tells the close handler that
  // confirm() will give the answer instead.
  struct Outcome {
    bool writing = false;
    Completer<bool> completer;
    void finish(bool added) {
      // Both the close handler and confirm() may get here; the first answer stands and later ones
      // are ignored. After a successful add, confirm() finishes with true and the close that
      // follows changes nothing.
      if (!completer.isCompleted()) completer.complete(added);
    }
  };

  CycleNeedMoreTimeBody(Color accent, StudyBlock block, StudyBlockController& controller,
                        std::shared_ptr<Outcome> outcome)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 14),
        accent_(accent),
        block_(std::move(block)),
        controller_(controller),
        outcome_(std::move(outcome)) {
    set_name("need-more-time");
    pack_start(region_, Gtk::PACK_SHRINK);
    region_.show();
  }

 private:
  // Made anew from the minutes and the busy flag; a chip chosen keeps the keys.
  void build(RebuildRegion::Builder& b) {
    auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    header->pack_start(*csIconTile(kCsIconTime, accent_), Gtk::PACK_SHRINK);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    texts->pack_start(*csSheetLabel("Preciso de mais tempo", 16, 700, palette::kWhite),
                      Gtk::PACK_SHRINK);
    auto* path = csSheetLabel(block_.path(), 13, 400, kSheetGrey, true);
    // With wrapping on, a long path fills up to two lines and then ends in an ellipsis, so it
    // can't push the amount and the buttons far down.
    path->set_lines(2);
    path->set_ellipsize(Pango::ELLIPSIZE_END);
    texts->pack_start(*path, Gtk::PACK_SHRINK);
    header->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    b.add(header);

    // Reads "+25 min" at first and follows the chosen chip, since this label is made again on each
    // rebuild.
    auto* amount = csSheetLabel("+" + std::to_string(minutes_) + " min", 30, 800,
                                AppTheme::readableOnDark(accent_));
    amount->set_name("need-more-time-amount");
    amount->set_halign(Gtk::ALIGN_CENTER);
    b.add(amount);

    auto* chips = Gtk::make_managed<Gtk::FlowBox>();
    chips->set_selection_mode(Gtk::SELECTION_NONE);
    chips->set_halign(Gtk::ALIGN_CENTER);
    chips->set_column_spacing(8);
    chips->set_row_spacing(8);
    // Equal minimum and maximum keep the five chips on one row, as many as there are values in the
    // list below.
    chips->set_min_children_per_line(5);
    chips->set_max_children_per_line(5);
    for (int m : {15, 25, 30, 45, 60}) {
      Surface* chip = csMinuteChip(std::to_string(m) + "min", m == minutes_, accent_, [this, m] {
        // confirm() sets the flag at once, but the chips are disabled only by the rebuild that
        // follows. This check covers a tap in between, which would otherwise change the amount on
        // screen after the write had begun with another.
        if (busy_) return;
        minutes_ = m;
        scheduleRebuild();
      });
      chip->set_name("need-more-time-" + std::to_string(m));
      chip->setEnabled(!busy_);
      chips->add(*chip);
    }
    tabThroughFlow(*chips);
    b.add(chips);

    auto* note = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    note->pack_start(*Gtk::make_managed<GlyphIcon>(kCsIconInfo, 14, kSheetMuted), Gtk::PACK_SHRINK);
    note->pack_start(
        *csSheetLabel("Um bloco novo desse conteúdo entra no fim da fila de hoje e não "
                      "substitui o que você já fez.",
                      12.5, 400, kSheetMuted, true),
        Gtk::PACK_EXPAND_WIDGET);
    b.add(note);

    auto* buttons = Gtk::make_managed<Gtk::Grid>();
    buttons->set_column_spacing(10);
    // Three equal columns: Cancel takes one and the add button spans two, which makes it about
    // twice as wide.
    buttons->set_column_homogeneous(true);
    Surface* cancel =
        csOutlinedButton("Cancelar", !busy_, [this] { OverlayHost::closeModalOf(*this, false); });
    cancel->set_name("need-more-time-cancel");
    // The tap handler can't await, so spawn starts the coroutine and the handler returns at once.
    Surface* add = csPrimaryButton(busy_ ? "Adicionando..." : "Adicionar", kCsIconPlus, accent_,
                                   busy_, [this] { spawn(confirm()); });
    add->set_name("need-more-time-add");
    buttons->attach(*cancel, 0, 0, 1, 1);
    buttons->attach(*add, 1, 0, 2, 1);
    b.add(buttons);
    for (Gtk::Widget* w : std::initializer_list<Gtk::Widget*>{header, amount, chips, note, buttons})
      w->show_all();
  }

  // Off the tap's handler: the rebuild replaces the button that was tapped.
  void scheduleRebuild() { region_.markNeedsBuild(); }

  // Adds the block with the chosen minutes. On success it answers true and closes the modal; on
  // failure with the body still there it shows the error and leaves the outcome open, so the
  // student can try again or cancel.
  Task<void> confirm() {
    if (busy_) co_return;
    // Set before the first suspension, so a second tap returns at the check above and can't add a
    // second block.
    busy_ = true;
    scheduleRebuild();
    // The lifetime token and a copy of the shared outcome are taken before the wait. The body may
    // be destroyed during it, and after that `outcome_` and every other member are out of reach.
    auto alive = widgetLifetime(*this);
    auto outcome = outcome_;
    outcome->writing = true;
    const bool ok = co_await controller_.addExtra(block_.intent, minutes_, block_.topicId);
    // Cleared before anything below can close the modal, so the close handler no longer leaves the
    // answer to this coroutine. After a failed write, a later dismissal then answers false.
    outcome->writing = false;
    // The caller hears of the block even when the dialog has gone meanwhile.
    if (ok || !alive) outcome->finish(ok);
    // Everything past this point uses members or the widget itself, so it may run only while the
    // body exists.
    if (!alive) co_return;
    if (ok) {
      OverlayHost::closeModalOf(*this, true);
      co_return;
    }
    // Must come before the rebuild runs, as the new buttons and chips take their enabled state
    // from it.
    busy_ = false;
    AppMessage::error(*this, controller_.error().value_or("Não foi possível adicionar o bloco."));
    scheduleRebuild();
  }

  Color accent_;
  StudyBlock block_;
  // Held by reference and used again after the write, so the controller must outlive the body.
  StudyBlockController& controller_;
  std::shared_ptr<Outcome> outcome_;
  // The starting amount is also one of the chip values, so one chip is marked from the first
  // build.
  int minutes_ = 25;
  bool busy_ = false;
  // Last: its first build reads the members above.
  RebuildRegion region_{[this](RebuildRegion::Builder& b) { build(b); }, Gtk::ORIENTATION_VERTICAL,
                        14};
};

}  // namespace

// Answers true once the block has been added, and false on cancel, on dismissal with no write
// running, or when there is no host. The result comes from the shared outcome and not from the
// modal's close value, because the modal can be dismissed while addExtra is still running and the
// caller should still learn whether the block was added.
Task<bool> NeedMoreTimeDialog::show(Gtk::Widget& context, Color accent, StudyBlock block,
                                    StudyBlockController& controller) {
  auto outcome = std::make_shared<CycleNeedMoreTimeBody::Outcome>();
  const bool wide = DesktopDialog::applies(context);
  auto* body =
      Gtk::make_managed<CycleNeedMoreTimeBody>(accent, std::move(block), controller, outcome);
  // Its region shows what it builds; the body itself is shown here, for the dialog and the sheet.
  body->show();
  PushResult closed;
  if (wide) {
    Surface* panel = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
    panel->setPadding({22, 22, 22, 22});
    panel->setPainter([](cairo_t* c, double w, double h) {
      canvas::borderedRect(c, w, h, 16, kSheetFace, kSheetBorder);
    });
    panel->box().pack_start(*body, Gtk::PACK_SHRINK);
    OverlayHost* host = OverlayHost::of(context);
    if (!host) {
      // The panel has no parent yet, so nothing else would free it. The body is managed and
      // already packed inside, so it goes with the panel.
      delete panel;
      co_return false;
    }
    DialogOptions o;
    o.maxWidth = 420;
    o.insetH = o.insetV = 24;
    closed = host->showDialog(*panel, o);
  } else {
    Surface* panel = csSheetPanel(true);
    panel->box().pack_start(*body, Gtk::PACK_SHRINK);
    OverlayHost* host = OverlayHost::of(context);
    if (!host) {
      delete panel;
      co_return false;
    }
    SheetOptions o;
    o.maxHeightFraction = 1.0;
    panel->show_all();
    closed = host->showSheet(*panel, o);
  }
  // The `!` asks whether a bool came back, not whether it is true: Cancel's false goes on to
  // finish(false), while a dismissal carries no bool. The handler captures only the shared
  // outcome, so it doesn't depend on the body still being there when it runs.
  closed.then([outcome](const std::any& v) {
    // Dismissed while the block is being added: the write's end answers.
    if (!csAnyAs<bool>(v) && outcome->writing) return;
    outcome->finish(csAnyAs<bool>(v).value_or(false));
  });
  co_return co_await outcome->completer.future();
}

}  // namespace pexaro

namespace pexaro {

// ---- today's minutes

namespace {

constexpr const char* kCsTodaySubtitle =
    "Muda só a agenda de hoje. Amanhã volta ao seu horário normal.";

// A tile of the wide form.
Surface* csMinutesCard(const std::string& label, bool selected, std::function<void()> onTap) {
  auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  card->setPadding({8, 16, 8, 16});
  card->setHoverable(true);
  card->setCursorName("pointer");
  // The hover look eases over 140 ms.
  LookMotion& hover = LookMotion::hover(*card, std::chrono::milliseconds(140));
  card->setPainter([&hover, selected](cairo_t* c, double w, double h) {
    if (selected) {
      // The path is inset by half the 1.5 line width, so the stroke isn't clipped at the edges:
      // with w at 100 it runs from 0.75 to 99.25 and the line covers 0 to 100.
      canvas::roundedRect(c, 0.75, 0.75, w - 1.5, h - 1.5, 14);
      canvas::setColour(c, kSheetAccent.withOpacity(0.16));
      // Keeps the path after filling, so the stroke below follows the same outline; a plain
      // cairo_fill would clear it and leave no border.
      cairo_fill_preserve(c);
      canvas::setColour(c, kSheetAccent);
      cairo_set_line_width(c, 1.5);
      cairo_stroke(c);
    } else {
      // As the value goes from 0 to 1, the fill and border blend from the resting colours to the
      // hovered ones. Selected cards take the other branch and don't react to hover.
      const double t = hover.value();
      canvas::borderedRect(c, w, h, 14, Color::lerp(palette::kGrey18, palette::kRaisedSurface, t),
                           Color::lerp(kSheetBorder, kSheetAccent.withOpacity(0.5), t));
    }
  });
  auto* l = csSheetLabel(label, 19, 800, selected ? kSheetLilac : palette::kWhite);
  l->set_halign(Gtk::ALIGN_CENTER);
  l->set_valign(Gtk::ALIGN_CENTER);
  card->box().pack_start(*l, Gtk::PACK_EXPAND_WIDGET);
  card->setOnTap(std::move(onTap));
  return card;
}

}  // namespace

// Answers the minutes chosen, 0 for "Hoje não dá", -1 for going back to the normal schedule, or
// nullopt when closed without a choice. Callers must tell these apart, since 0 is a real answer
// and -1 is not a length of time.
Task<std::optional<int64_t>> TodayMinutesPrompt::show(Gtk::Widget& context,
                                                      std::vector<int64_t> choices,
                                                      std::optional<int64_t> current) {
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  body->set_name("today-minutes");
  // The int64_t parameter matters: close(0) and close(-1) pass int literals, and without the
  // conversion here the any would hold an int that csAnyAs<int64_t> can't read.
  auto close = [body](int64_t v) { OverlayHost::closeModalOf(*body, v); };
  if (DesktopDialog::applies(context)) {
    auto* grid = Gtk::make_managed<Gtk::Grid>();
    grid->set_column_spacing(10);
    grid->set_row_spacing(10);
    grid->set_column_homogeneous(true);
    for (size_t i = 0; i < choices.size(); ++i) {
      const int64_t m = choices[i];
      // Comparing an empty optional with a number gives false, so no card is marked when today has
      // no minutes of its own.
      Surface* card = csMinutesCard(todayMinutesLabel(m), current == m, [close, m] { close(m); });
      card->set_name("today-minutes-" + std::to_string(m));
      // Fills four columns row by row: the choice at index 5 lands in column 1 of row 1, both
      // counted from 0.
      grid->attach(*card, static_cast<int>(i % 4), static_cast<int>(i / 4), 1, 1);
    }
    body->pack_start(*grid, Gtk::PACK_SHRINK);
    auto* none =
        Gtk::make_managed<DesktopDialogOption>(kCsIconDrop, kSheetGrey, "Hoje não dá", std::nullopt,
                                               current == 0, true, [close] { close(0); });
    none->set_name("today-minutes-0");
    none->set_margin_top(14);
    body->pack_start(*none, Gtk::PACK_SHRINK);
    DesktopDialogConfig c;
    c.icon = kCsIconClock;
    c.accent = kSheetAccent;
    c.title = "Quanto tempo você tem hoje?";
    c.subtitle = kCsTodaySubtitle;
    c.child = body;
    c.maxWidth = 580;
    c.palette = DesktopDialogPalette::dark();
    // Going back to the normal schedule is offered only when `current` holds a value, and a value
    // of 0 counts, because the test is for presence.
    if (current) {
      Surface* back =
          kitButton("Voltar ao meu horário normal", KitButtonKind::text, [close] { close(-1); });
      back->set_name("today-minutes-normal");
      c.footerLeading = back;
    }
    auto v = co_await csCycleModal(context, nullptr, Gtk::make_managed<DesktopDialog>(c));
    co_return csAnyAs<int64_t>(v);
  }
  Surface* panel = csSheetPanel(false);
  panel->set_margin_start(12);
  panel->set_margin_end(12);
  panel->set_margin_bottom(12);
  panel->box().pack_start(
      *csSheetLabel("Quanto tempo você tem hoje?", 19, 800, palette::kWhite, true),
      Gtk::PACK_SHRINK);
  auto* sub = csSheetLabel(kCsTodaySubtitle, 13, 400, kSheetGrey, true);
  sub->set_margin_top(6);
  sub->set_margin_bottom(14);
  panel->box().pack_start(*sub, Gtk::PACK_SHRINK);
  // Narrow form: the same answers as chips that flow onto new lines as the width requires, instead
  // of a fixed grid.
  auto* chips = Gtk::make_managed<Gtk::FlowBox>();
  chips->set_selection_mode(Gtk::SELECTION_NONE);
  chips->set_column_spacing(8);
  chips->set_row_spacing(8);
  chips->set_homogeneous(false);
  std::vector<std::pair<int64_t, std::string>> all;
  for (int64_t m : choices) all.emplace_back(m, todayMinutesLabel(m));
  // Here 0 is one more chip after the choices, so it shares their loop, their marking and their
  // naming.
  all.emplace_back(0, "Hoje não dá");
  for (const auto& [m, label] : all) {
    Surface* chip = csMinuteChip(label, current == m, kSheetAccent, [close, m = m] { close(m); });
    chip->set_name("today-minutes-" + std::to_string(m));
    chips->add(*chip);
  }
  body->pack_start(*chips, Gtk::PACK_SHRINK);
  if (current) {
    Surface* back =
        kitButton("Voltar ao meu horário normal", KitButtonKind::text, [close] { close(-1); });
    back->set_name("today-minutes-normal");
    back->set_margin_top(12);
    back->set_halign(Gtk::ALIGN_CENTER);
    body->pack_start(*back, Gtk::PACK_SHRINK);
  }
  panel->box().pack_start(*body, Gtk::PACK_SHRINK);
  auto v = co_await csCycleModal(context, panel, nullptr);
  co_return csAnyAs<int64_t>(v);
}

// ---- mastery check-in

namespace {

// The check-in question with its three answers. The whole content is derived from `block_` and
// `sending_`, so each change of state sets `sending_` and schedules a rebuild rather than altering
// single rows.
class CycleCheckinBody : public Gtk::Box {
 public:
  CycleCheckinBody(StudyBlock block, StudyBlockController& controller)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), block_(std::move(block)), controller_(controller) {
    set_name("mastery-checkin");
    rebuild();
  }

 private:
  // Picks the header icon from why the check-in was raised; a block without a reason gets the
  // target. The return after the switch covers a value outside the listed cases.
  char32_t reasonIcon() const {
    if (!block_.checkinReason) return kCsIconTarget;
    switch (*block_.checkinReason) {
      case CheckinReason::topicEnd:
        return kCsIconEnd;
      case CheckinReason::slow:
        return kCsIconSlow;
      case CheckinReason::fast:
        return kCsIconFast;
      case CheckinReason::review:
        return kCsIconReview;
    }
    return kCsIconTarget;
  }

  void rebuild() {
    // get_children() returns a list of its own, so removing children inside the loop doesn't
    // disturb the iteration.
    for (Gtk::Widget* c : get_children()) {
      remove(*c);
      delete c;
    }
    const Color group = block_.color();
    auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    head->pack_start(*csIconTile(reasonIcon(), AppTheme::readableOnDark(group)), Gtk::PACK_SHRINK);
    auto* context = csSheetLabel(checkinContextLine(block_), 13, 600, kSheetGrey, true);
    context->set_valign(Gtk::ALIGN_CENTER);
    head->pack_start(*context, Gtk::PACK_EXPAND_WIDGET);
    pack_start(*head, Gtk::PACK_SHRINK);
    auto* title = csSheetLabel("Como você saiu desse conteúdo?", 18, 700, palette::kWhite, true);
    title->set_margin_top(14);
    title->set_margin_bottom(14);
    pack_start(*title, Gtk::PACK_SHRINK);
    struct Answer {
      const char* emoji;
      const char* label;
      const char* wire;
    };
    // The third field is what submitCheckin receives. It also names the row, marks the answer
    // being sent and decides the sound in answer(), so changing one of these strings affects all
    // four.
    for (const Answer& a :
         {Answer{"😕", "Ainda não entendi", "no"}, Answer{"😐", "Preciso revisar", "partial"},
          Answer{"😊", "Dominei", "yes"}}) {
      // Compares text, not pointers, and is false while nothing is being sent. With "partial" on
      // its way, the middle row shows the spinner and the other two fade to 0.4 opacity.
      const bool mine = sending_ == a.wire;
      const bool dimmed = sending_ && !mine;
      auto* row = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
      row->set_name(std::string("checkin-") + a.wire);
      row->setPadding({14, 12, 14, 12});
      row->setHoverable(!sending_);
      row->setCursorName(sending_ ? "default" : "pointer");
      row->setPainter([row](cairo_t* c, double w, double h) {
        canvas::borderedRect(c, w, h, 14, row->hovered() ? palette::kGrey30 : kSheetTile,
                             kSheetBorder);
      });
      row->box().pack_start(*csSheetLabel(a.emoji, 20, 400, palette::kWhite), Gtk::PACK_SHRINK);
      row->box().pack_start(*csSheetLabel(a.label, 15, 600, palette::kWhite),
                            Gtk::PACK_EXPAND_WIDGET);
      if (mine)
        row->box().pack_end(*Gtk::make_managed<ArcSpinner>(16, 2, kSheetAccent), Gtk::PACK_SHRINK);
      else
        row->box().pack_end(*Gtk::make_managed<GlyphIcon>(kCsIconChevron, 16, kSheetMuted),
                            Gtk::PACK_SHRINK);
      row->set_opacity(dimmed ? 0.4 : 1.0);
      row->set_margin_bottom(8);
      // During a write the rows get no handler at all. The text is copied into a string because
      // answer() keeps it across a suspension.
      if (!sending_) row->setOnTap([this, wire = std::string(a.wire)] { spawn(answer(wire)); });
      pack_start(*row, Gtk::PACK_SHRINK);
    }
    // Closes with no value, which show() reports as nullopt, the same as a dismissal.
    Surface* later =
        kitButton("Agora não", KitButtonKind::text, [this] { OverlayHost::closeModalOf(*this); });
    later->set_name("checkin-later");
    later->set_halign(Gtk::ALIGN_CENTER);
    later->setEnabled(!sending_);
    pack_start(*later, Gtk::PACK_SHRINK);
    show_all();
  }

  // rebuild() deletes the rows, including the one whose tap handler is still running, so it waits
  // until just before the next frame. The body may be gone by then, hence the token checked ahead
  // of any use of `this`.
  void scheduleRebuild() {
    beforeNextFrame([alive = widgetLifetime(*this), this] {
      if (alive) rebuild();
    });
  }

  Task<void> answer(std::string wire) {
    // The old rows keep their handlers until the rebuild, so a quick second tap can still arrive;
    // it ends here and only one answer is sent.
    if (sending_) co_return;
    sending_ = wire;
    scheduleRebuild();
    auto alive = widgetLifetime(*this);
    const bool ok = co_await controller_.submitCheckin(block_.id, wire);
    // With the body gone there is nothing left to close or redraw, and its members can't be
    // touched.
    if (!alive) co_return;
    if (ok) {
      // Spawned rather than awaited, so the sheet closes without waiting for the sound to end.
      if (wire == "yes") spawn(AudioHelper::play("success"));
      // The value must be a StudyCheckinResult for show() to recognise it. If the controller kept
      // none, a default one is passed, so a successful answer still differs from a dismissal.
      OverlayHost::closeModalOf(*this, controller_.lastCheckin().value_or(StudyCheckinResult{}));
      co_return;
    }
    // Clearing this ahead of the rebuild gives the new rows their handlers back and enables "Agora
    // não" again.
    sending_.reset();
    // The answer did not go through: say why, and let the student try again.
    AppMessage::error(*this, controller_.error().value_or("Não deu certo."));
    scheduleRebuild();
  }

  StudyBlock block_;
  StudyBlockController& controller_;
  // The answer being sent, or empty when idle. It serves both as the busy flag and as the mark of
  // the row that shows the spinner.
  std::optional<std::string> sending_;
};

}  // namespace

// Answers with the value the modal closed with: a result after a successful submission, nullopt
// after "Agora não", a dismissal or a missing host. The host is looked up before any widget is
// made, so the early return has nothing to free.
Task<std::optional<StudyCheckinResult>> MasteryCheckinSheet::show(
    Gtk::Widget& context, StudyBlock block, StudyBlockController& controller) {
  OverlayHost* host = OverlayHost::of(context);
  if (!host) co_return std::nullopt;
  const bool wide = DesktopDialog::applies(context);
  auto* body = Gtk::make_managed<CycleCheckinBody>(std::move(block), controller);
  PushResult closed;
  if (wide) {
    Surface* panel = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
    panel->setPadding({22, 22, 22, 18});
    panel->setPainter([](cairo_t* c, double w, double h) {
      canvas::borderedRect(c, w, h, 16, kSheetFace, kSheetBorder);
    });
    panel->box().pack_start(*body, Gtk::PACK_SHRINK);
    DialogOptions o;
    o.maxWidth = 440;
    o.insetH = o.insetV = 24;
    closed = host->showDialog(*panel, o);
  } else {
    Surface* panel = csSheetPanel(true);
    panel->box().pack_start(*body, Gtk::PACK_SHRINK);
    SheetOptions o;
    o.maxHeightFraction = 1.0;
    panel->show_all();
    closed = host->showSheet(*panel, o);
  }
  auto v = co_await closed;
  co_return csAnyAs<StudyCheckinResult>(v);
}

}  // namespace pexaro
