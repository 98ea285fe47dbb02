/*
 * Builds the two modal forms for changing a study block and for recording study by hand, plus the
 * day picker the second one opens. Each form keeps its choices in fields and rebuilds its chips
 * and buttons from them on the frame after a tap, because a rebuild deletes the widget that was
 * tapped. Saving is a coroutine that raises a busy flag, waits for the controller, and touches the
 * form again only if it still exists. The block form simply closes on success. The manual form
 * also reports through a shared outcome, so its caller gets one answer whether the dialog or the
 * write ends first.
 */
#include "features/screens/study_cycle/home/cycle_edit_sheets.h"

#include <gtkmm.h>

#include <any>
#include <cmath>
#include <memory>

#include "core/async/completer.h"
#include "core/theme/app_theme.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/focus_ring.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/home/cycle_block_flows.h"
#include "features/screens/study_cycle/home/cycle_card_texts.h"
#include "features/screens/study_cycle/home/cycle_home_texts.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"

namespace pexaro {

namespace {

constexpr Color kEsAccent{palette::kBrandPurple};
constexpr Color kEsFace{palette::kPanel};
constexpr Color kEsTile{palette::kTile};
constexpr Color kEsBorder{palette::kOutline};
constexpr Color kEsGrey{palette::kSecondaryText};
constexpr Color kEsMuted{palette::kTertiaryText};
constexpr char32_t kEsIconSave = 0xE06C;
constexpr char32_t kEsIconLog = 0xE1F9;  // pencil
constexpr char32_t kEsIconCalendar = 0xE063;
constexpr char32_t kEsIconChevron = 0xE06F;
constexpr char32_t kEsIconInfo = 0xE0F9;
constexpr const char* kEsNoteHint = "Ex: refazer os exercícios que errei na lista 3";

// A small grey caption above a field.
Gtk::Label* esCaption(const std::string& text) {
  Gtk::Label* l = cycle::viewLabel(text, 12.5, 600, kEsGrey);
  l->set_margin_top(6);
  return l;
}

// Deletes the children as well as removing them, so no pointer to a chip or button may be kept
// across a refresh, and no handler of such a child may call this directly. get_children returns
// its own list, which is why removing inside the loop does not disturb it.
void esClear(Gtk::Container& box) {
  for (Gtk::Widget* c : box.get_children()) {
    box.remove(*c);
    delete c;
  }
}

Gtk::FlowBox* esFlow() {
  auto* f = Gtk::make_managed<Gtk::FlowBox>();
  f->set_selection_mode(Gtk::SELECTION_NONE);
  f->set_column_spacing(8);
  f->set_row_spacing(8);
  f->set_homogeneous(false);
  f->set_max_children_per_line(8);
  // Tab goes chip by chip, not through the flow box's own cursor.
  tabThroughFlow(*f);
  return f;
}

// A pill chip: accent-tinted with an accent rim when selected. Given a memory, a chip built again
// with another selection eases from the look it showed (150 ms) instead of switching.
Surface* esChoice(const std::string& label, std::optional<char32_t> icon, Color accent,
                  bool selected, bool enabled, std::function<void()> onTap,
                  const LookMemory* looks = nullptr, const std::string& key = {}) {
  auto* chip = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  chip->setPadding({12, 8, 14, 8});
  chip->setHoverable(enabled);
  chip->setCursorName("pointer");
  // With a memory, the motion starts from what the same key last showed and runs to 1 or 0.
  // Without one it lasts 0 ms, so the chip has its final look at once.
  LookMotion& pick = looks ? LookMotion::remembered(*chip, "pick", std::chrono::milliseconds(150),
                                                    curves::easeOut, *looks, key, selected ? 1 : 0)
                           : LookMotion::attach(*chip, "pick", std::chrono::milliseconds(0),
                                                curves::linear, selected ? 1 : 0);
  chip->setPainter([chip, accent, &pick](cairo_t* c, double w, double h) {
    const double t = pick.value();
    // At rest only one of the two faces is drawn. In between, the accent lies over the plain face:
    // at t = 0.4 the plain chip is drawn in full and the accent over it at 40%.
    if (t < 1) {
      canvas::borderedRect(c, w, h, h / 2, chip->hovered() ? palette::kTileBorder : kEsTile,
                           kEsBorder);
    }
    if (t > 0) {
      // The fill and the rim are faded as one picture. The rim's inner half overlaps the
      // translucent fill, so fading each alone would let the overlap show through. The 0.75 inset
      // is half the 1.5 line width, which puts the rim's outer edge exactly on the chip's edge.
      cairo_push_group(c);
      canvas::roundedRect(c, 0.75, 0.75, w - 1.5, h - 1.5, (h - 1.5) / 2);
      canvas::setColour(c, accent.withOpacity(0.18));
      cairo_fill_preserve(c);
      canvas::setColour(c, accent);
      cairo_set_line_width(c, 1.5);
      cairo_stroke(c);
      cairo_pop_group_to_source(c);
      cairo_paint_with_alpha(c, t);
    }
  });
  const Color on = AppTheme::readableOnDark(accent);
  // The first colour comes from the motion's current value, not from the selection, so a rebuilt
  // chip does not flash its final colour before easing. The font weight has no such easing and
  // changes at once.
  const Color fg = Color::lerp(kEsGrey, on, pick.value());
  GlyphIcon* glyph = icon ? Gtk::make_managed<GlyphIcon>(*icon, 15, fg) : nullptr;
  if (glyph) chip->box().pack_start(*glyph, Gtk::PACK_SHRINK);
  Gtk::Label* text = cycle::viewLabel(label, 13.5, selected ? 700 : 500, fg);
  chip->box().pack_start(*text, Gtk::PACK_SHRINK);
  // The painter reads the motion itself, but the glyph and label hold a colour of their own and
  // must be given a new one at each step.
  pick.onStep([glyph, text, on, &pick] {
    const Color now = Color::lerp(kEsGrey, on, pick.value());
    if (glyph) glyph->setColour(now);
    setLabelColour(*text, now);
  });
  if (enabled) chip->setOnTap(std::move(onTap));
  chip->setEnabled(enabled);
  if (!enabled) chip->set_opacity(0.6);
  return chip;
}

// A filled button whose icon becomes a spinner while busy.
Surface* esFilled(const std::string& label, char32_t icon, Color fill, bool busy,
                  std::function<void()> onTap) {
  // Busy is fixed when the button is built, so the owner has to rebuild it to switch between icon
  // and spinner. While busy it gets no tap handler, which keeps a second press from starting
  // another save.
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  b->setPadding({18, 12, 18, 12});
  b->setHoverable(!busy);
  b->setPainter([b, fill, busy](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0, 0, w, h, 12);
    canvas::setColour(c, fill.withOpacity(busy ? 0.7 : b->hovered() ? 0.88 : 1.0));
    cairo_fill(c);
  });
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  inner->set_halign(Gtk::ALIGN_CENTER);
  if (busy)
    inner->pack_start(*Gtk::make_managed<ArcSpinner>(16, 2, palette::kWhite), Gtk::PACK_SHRINK);
  else
    inner->pack_start(*Gtk::make_managed<GlyphIcon>(icon, 18, palette::kWhite), Gtk::PACK_SHRINK);
  inner->pack_start(*cycle::viewLabel(label, 15, 700, palette::kWhite), Gtk::PACK_SHRINK);
  b->box().pack_start(*inner, Gtk::PACK_EXPAND_WIDGET);
  if (!busy) b->setOnTap(std::move(onTap));
  b->setEnabled(!busy);
  return b;
}

// The counterpart to the filled button: disabled, it loses its handler and its hover face, and its
// text turns muted.
Surface* esOutlined(const std::string& label, bool enabled, std::function<void()> onTap) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  b->setPadding({18, 12, 18, 12});
  b->setHoverable(enabled);
  b->setPainter([b](cairo_t* c, double w, double h) {
    canvas::borderedRect(c, w, h, 12, b->hovered() ? kEsTile : palette::kTransparent, kEsBorder);
  });
  auto* l = cycle::viewLabel(label, 15, 600, enabled ? palette::kWhite : kEsMuted);
  l->set_halign(Gtk::ALIGN_CENTER);
  b->box().pack_start(*l, Gtk::PACK_EXPAND_WIDGET);
  if (enabled) b->setOnTap(std::move(onTap));
  b->setEnabled(enabled);
  return b;
}

Gtk::Widget* esIconTile(char32_t icon, Color colour) {
  auto* tile = Gtk::make_managed<Surface>();
  tile->setPadding({10, 10, 10, 10});
  tile->setPainter([colour](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0, 0, w, h, 12);
    canvas::setColour(c, colour.withOpacity(0.14));
    cairo_fill(c);
  });
  tile->box().pack_start(*Gtk::make_managed<GlyphIcon>(icon, 20, AppTheme::readableOnDark(colour)),
                         Gtk::PACK_SHRINK);
  tile->set_valign(Gtk::ALIGN_START);
  return tile;
}

// The face behind a form: a bottom sheet with a drag handle, or a bordered dialog box.
Surface* esPanel(bool sheet) {
  auto* panel = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  panel->setPainter([sheet](cairo_t* c, double w, double h) {
    if (sheet) {
      // Only the top corners are rounded, and the face is drawn 24 taller than the widget so that
      // it runs past the lower edge.
      canvas::roundedRect(c, 0, 0, w, h + 24, canvas::Radii{24, 24, 0, 0});
      canvas::setColour(c, kEsFace);
      cairo_fill(c);
      // The handle is 40 by 4 and centred: in a sheet 400 wide it spans x 180 to 220 and y 8 to
      // 12. The sheet's top padding of 28 keeps the content below it.
      canvas::roundedRect(c, w / 2 - 20, 8, 40, 4, 2);
      canvas::setColour(c, palette::kHandle);
      cairo_fill(c);
    } else {
      canvas::borderedRect(c, w, h, 16, kEsFace, kEsBorder);
    }
  });
  panel->setPadding({22, sheet ? 28.0 : 22.0, 22, 22});
  return panel;
}

// Reads a modal's closing value. The pointer form of any_cast gives null instead of throwing, so
// an empty value, as when nothing was chosen, and a value of another type both become nullopt. The
// type must match exactly: a size_t is not found when int is asked for.
template <typename T>
std::optional<T> esAnyAs(const std::any& v) {
  if (const T* p = std::any_cast<T>(&v)) return *p;
  return std::nullopt;
}

struct EsIntent {
  BlockIntent intent;
  const char* label;
  Color accent;
  char32_t icon;
};
// The order here is the order of the chips in the block form.
const EsIntent kEsIntents[] = {
    {BlockIntent::teoria, "Teoria", palette::kInfo, 0xE05F},
    {BlockIntent::questoes, "Questões", palette::kBrandPurple, 0xE1D0},
    {BlockIntent::revisao, "Revisão", palette::kAccentGold, 0xE145},
    {BlockIntent::correcao, "Correção", palette::kWarning, 0xE28F},
    {BlockIntent::resumo, "Resumo", palette::kLightPurple, 0xE0CC},
    {BlockIntent::simulado, "Simulado", palette::kSuccess, 0xE2B7},
};

// ---- block edit

class BlockEditBody : public Gtk::Box {
 public:
  // Builds the fixed parts once; the intents, durations and save button are empty boxes that
  // refresh fills. The controller is held by reference and has to outlive the form and any save
  // still running.
  BlockEditBody(StudyBlock block, StudyBlockController& controller)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8),
        block_(std::move(block)),
        controller_(controller),
        intent_(block_.intent),
        minutes_(blockEditMinutes(block_)) {
    set_name("block-edit");
    // The stored order counts from zero, so order 0 is shown as "Bloco 1".
    auto* order = cycle::viewLabel("Bloco " + std::to_string(block_.displayOrder + 1), 12.5, 700,
                                   AppTheme::readableOnDark(block_.color()));
    pack_start(*order, Gtk::PACK_SHRINK);
    pack_start(*cycle::viewLabel(block_.path(), 16, 700, palette::kWhite, cycle::kWrapped),
               Gtk::PACK_SHRINK);
    pack_start(*esCaption("O que você vai fazer"), Gtk::PACK_SHRINK);
    pack_start(intents_, Gtk::PACK_SHRINK);
    pack_start(*esCaption("Observação (opcional)"), Gtk::PACK_SHRINK);
    note_.set_name("block-edit-note");
    note_.set_max_length(140);
    note_.set_placeholder_text(kEsNoteHint);
    note_.set_text(block_.note.value_or(""));
    note_.set_has_frame(false);
    note_.get_style_context()->add_class("cycle-note-field");
    // Connected only after the stored note is set, because showCount writes through count_, which
    // is still null here. The call at the end of the constructor shows the first count.
    note_.signal_changed().connect([this] { showCount(); });
    pack_start(note_, Gtk::PACK_SHRINK);
    count_ = cycle::viewLabel("", 11, 400, kEsMuted);
    count_->set_xalign(1);
    pack_start(*count_, Gtk::PACK_SHRINK);
    pack_start(*esCaption("Duração"), Gtk::PACK_SHRINK);
    pack_start(durations_, Gtk::PACK_SHRINK);
    save_.set_margin_top(10);
    pack_start(save_, Gtk::PACK_SHRINK);
    showCount();
    refresh();
  }

  Gtk::Entry& note() { return note_; }

 private:
  void showCount() {
    // Counts characters, not bytes, to agree with the entry's own limit: "ação" is 4 characters
    // but 6 bytes in UTF-8.
    count_->set_text(std::to_string(g_utf8_strlen(note_.get_text().c_str(), -1)) + "/140");
  }

  void refresh() {
    // The chips are made anew: the keys go back to the one of the same name.
    const std::vector<std::string> focus = focusPathIn(*this);
    // The focus path has to be read before this point, since clearing deletes the focused chip.
    // The note entry is not rebuilt, so its text and cursor survive every refresh.
    esClear(intents_);
    esClear(durations_);
    esClear(save_);
    auto* iflow = esFlow();
    iflow->set_min_children_per_line(3);
    // The looks are keyed by name because the chips themselves do not survive a refresh. The
    // "intent:" and "min:" prefixes keep the two groups apart in the one memory.
    for (const EsIntent& i : kEsIntents) {
      Surface* chip = esChoice(
          i.label, i.icon, i.accent, i.intent == intent_, true,
          [this, v = i.intent] {
            intent_ = v;
            later();
          },
          &looks_, std::string("intent:") + std::string(blockIntentWire(i.intent)));
      chip->set_name(std::string("block-edit-intent-") + std::string(blockIntentWire(i.intent)));
      iflow->add(*chip);
    }
    intents_.pack_start(*iflow, Gtk::PACK_SHRINK);
    auto* dflow = esFlow();
    dflow->set_min_children_per_line(4);
    dflow->set_max_children_per_line(4);  // the eight lengths as two even rows
    // A block keeps its own length, or takes one of these.
    for (int m : {15, 25, 30, 45, 50, 60, 90, 120}) {
      // If the starting length is not in the list, say 40, no chip is selected, and saving sends
      // 40 unless a chip is tapped.
      Surface* chip = esChoice(
          std::to_string(m) + "min", std::nullopt, kEsAccent, m == minutes_, true,
          [this, m] {
            minutes_ = m;
            later();
          },
          &looks_, "min:" + std::to_string(m));
      chip->set_name("block-edit-min-" + std::to_string(m));
      dflow->add(*chip);
    }
    durations_.pack_start(*dflow, Gtk::PACK_SHRINK);
    Surface* save = esFilled("Salvar", kEsIconSave, kEsAccent, saving_, [this] { spawn(run()); });
    save->set_name("block-edit-save");
    save_.pack_start(*save, Gtk::PACK_EXPAND_WIDGET);
    // New widgets start hidden in GTK, and a hidden one cannot take the focus, so this comes
    // before the focus is restored.
    show_all();
    restoreFocus(*this, focus);
  }

  // Off the tap's handler: the refresh replaces what was tapped.
  void later() {
    // The form may be closed before the next frame comes, so the callback checks that it still
    // exists before using it.
    beforeNextFrame([alive = widgetLifetime(*this), this] {
      if (alive) refresh();
    });
  }

  // Saves the form. It closes on success; on failure it stays open with the choices as they were,
  // shows the error and makes the button usable again.
  Task<void> run() {
    if (saving_) co_return;
    // Set before the first wait, so a second start of this coroutine returns at the check above.
    saving_ = true;
    later();
    const BlockEditNote n = blockEditNote(note_.get_text(), block_.note);
    // Taken before the wait, as the form can be destroyed during it. When it is gone, no field may
    // be touched afterwards, not even the busy flag.
    auto alive = widgetLifetime(*this);
    const bool ok = co_await controller_.edit(block_.id, intent_, n.note, n.clearNote, minutes_);
    if (!alive) co_return;
    saving_ = false;
    if (ok) {
      OverlayHost::closeModalOf(*this);
      co_return;
    }
    AppMessage::error(*this, controller_.error().value_or("Não deu para salvar."));
    later();
  }

  // Members are initialised in declaration order, and the intent and minutes are read from the
  // block, so it must stay declared ahead of them.
  StudyBlock block_;
  StudyBlockController& controller_;
  BlockIntent intent_;
  int64_t minutes_;
  LookMemory looks_;  // what each chip showed, so a new selection eases
  bool saving_ = false;
  Gtk::Box intents_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box durations_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box save_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Entry note_;
  Gtk::Label* count_ = nullptr;
};

// ---- manual study

struct ManualOutcome {
  // True from just before the write until its answer is in. The dialog's closing handler reads it
  // to decide whether it or the write gives the caller the answer.
  bool writing = false;
  Completer<std::optional<StudyCreditResult>> completer;
  // The first answer wins. After a successful save both the write and the closing dialog call
  // this, and completing twice is prevented here.
  void finish(std::optional<StudyCreditResult> r) {
    if (!completer.isCompleted()) completer.complete(std::move(r));
  }
};

// Today and the six days before, as tiles; answers the index picked.
Task<std::optional<int>> esPickDay(Gtk::Widget& context, const std::vector<DateTime>& days,
                                   const DateTime& chosen, const DateTime& now) {
  OverlayHost* host = OverlayHost::of(context);
  if (!host) co_return std::nullopt;
  Surface* panel = esPanel(false);
  panel->set_name("manual-date-picker");
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  col->pack_start(*cycle::viewLabel("Quando você estudou?", 17, 700, palette::kWhite),
                  Gtk::PACK_SHRINK);
  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_column_spacing(8);
  grid->set_row_spacing(8);
  grid->set_column_homogeneous(true);
  static const char* kDays[] = {"seg", "ter", "qua", "qui", "sex", "sáb", "dom"};
  // The chosen moment is turned to local time, while the days are compared by their fields as they
  // come, so the list has to hold local days already.
  const CivilDateTime c = chosen.toLocal().fields();
  for (size_t i = 0; i < days.size(); ++i) {
    const CivilDateTime f = days[i].fields();
    // Only the date is compared, because the chosen moment also carries a time of day.
    const bool selected = f.year == c.year && f.month == c.month && f.day == c.day;
    auto* tile = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 2);
    tile->set_name("manual-day-" + std::to_string(i));
    tile->setPadding({6, 10, 6, 10});
    tile->setHoverable(true);
    tile->setPainter([tile, selected](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 12,
                           selected          ? kEsAccent.withOpacity(0.2)
                           : tile->hovered() ? palette::kTileBorder
                                             : kEsTile,
                           selected ? kEsAccent : kEsBorder);
    });
    auto* top = cycle::viewLabel(manualStudyDateLabel(days[i], now), 13.5, 700, palette::kWhite);
    // Weekdays count from 1 for Monday, so 3 gives "qua". The clamp keeps the index inside the
    // seven names whatever the number.
    auto* sub = cycle::viewLabel(
        std::string(kDays[std::clamp(f.weekday, 1, 7) - 1]) + " " + std::to_string(f.day), 11.5,
        400, kEsGrey);
    for (Gtk::Label* l : {top, sub}) {
      l->set_halign(Gtk::ALIGN_CENTER);
      tile->box().pack_start(*l, Gtk::PACK_SHRINK);
    }
    // Closes with the index as an int, the very type read back at the end of this function.
    tile->setOnTap([tile, i] { OverlayHost::closeModalOf(*tile, static_cast<int>(i)); });
    // Four tiles to a row: index 5 lands in column 1 of row 1.
    grid->attach(*tile, static_cast<int>(i % 4), static_cast<int>(i / 4), 1, 1);
  }
  col->pack_start(*grid, Gtk::PACK_SHRINK);
  panel->box().pack_start(*col, Gtk::PACK_SHRINK);
  DialogOptions o;
  o.maxWidth = 420;
  o.insetH = o.insetV = 24;
  auto v = co_await host->showDialog(*panel, o);
  co_return esAnyAs<int>(v);
}

// The form for recording study by hand. The length can be set by slider or chip; minutes_ is the
// value that counts, and refresh brings the other controls into line with it.
class ManualSessionBody : public Gtk::Box {
 public:
  ManualSessionBody(StudyCycleController& controller, ManualStudyTopic topic,
                    std::shared_ptr<ManualOutcome> outcome)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 14),
        controller_(controller),
        topic_(std::move(topic)),
        outcome_(std::move(outcome)),
        minutes_(manualStudyStartMinutes(topic_.suggestedMinutes)),
        openedAt_(DateTime::now()),
        studiedAt_(openedAt_) {
    set_name("manual-session");
    auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    header->pack_start(*esIconTile(kEsIconLog, topic_.accent), Gtk::PACK_SHRINK);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    texts->pack_start(*cycle::viewLabel("Registrar estudo", 16, 700, palette::kWhite),
                      Gtk::PACK_SHRINK);
    auto* path = cycle::viewLabel(topic_.subjectName + " › " + topic_.topicName, 13, 400, kEsGrey,
                                  cycle::kWrapped);
    path->set_lines(2);
    path->set_ellipsize(Pango::ELLIPSIZE_END);
    texts->pack_start(*path, Gtk::PACK_SHRINK);
    header->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    pack_start(*header, Gtk::PACK_SHRINK);

    amount_ = cycle::viewLabel("", 30, 800, AppTheme::readableOnDark(topic_.accent));
    amount_->set_name("manual-amount");
    amount_->set_halign(Gtk::ALIGN_CENTER);
    pack_start(*amount_, Gtk::PACK_SHRINK);

    showFocusRing(scale_, 10);

    scale_.set_name("manual-slider");
    scale_.set_range(5, 240);
    scale_.set_increments(5, 5);
    scale_.set_draw_value(false);
    scale_.set_round_digits(0);
    // Set before the handler is connected, so placing the slider at the start does not count as
    // the user moving it.
    scale_.set_value(static_cast<double>(minutes_));
    scale_.signal_value_changed().connect([this] {
      if (syncing_) return;
      // 47 steps of 5 minutes.
      const int64_t v = 5 * std::llround(scale_.get_value() / 5.0);
      // Values snap to the nearest step: 63 / 5 is 12.6, rounded to 13, so 65. Moves within the
      // same step end here, which avoids rebuilding the form throughout a drag.
      if (v == minutes_) return;
      minutes_ = v;
      // This can run at once, not on the next frame, because the slider is not among the widgets
      // being rebuilt. It is passed false so that the slider is not moved under the user's hand.
      refresh(false);
    });
    pack_start(scale_, Gtk::PACK_SHRINK);
    chips_.set_halign(Gtk::ALIGN_CENTER);
    pack_start(chips_, Gtk::PACK_SHRINK);
    pack_start(date_, Gtk::PACK_SHRINK);

    auto* note = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    note->pack_start(*Gtk::make_managed<GlyphIcon>(kEsIconInfo, 14, kEsMuted), Gtk::PACK_SHRINK);
    note->pack_start(
        *cycle::viewLabel("Registro manual conta para o ciclo e para sua ofensiva, mas o XP "
                          "por tempo vem só de sessões do cronômetro.",
                          12.5, 400, kEsMuted, cycle::kWrapped),
        Gtk::PACK_EXPAND_WIDGET);
    pack_start(*note, Gtk::PACK_SHRINK);
    pack_start(buttons_, Gtk::PACK_SHRINK);
    refresh(true);
  }

  int64_t minutes() const { return minutes_; }
  const DateTime& studiedAt() const { return studiedAt_; }

 private:
  // Rebuilds everything below the slider apart from the fixed notice. moveSlider is true when the
  // length was set from elsewhere, such as a chip.
  void refresh(bool moveSlider) {
    const std::vector<std::string> focus = focusPathIn(*this);
    amount_->set_text(std::to_string(minutes_) + " min");
    if (moveSlider) {
      // set_value emits the change signal before it returns. Without this flag the handler would
      // take the slider's value as input: a length of 37 could come back as 35, and 300, clamped
      // to 240, as 240, each with a refresh nested in this one.
      syncing_ = true;
      scale_.set_value(static_cast<double>(std::clamp<int64_t>(minutes_, 5, 240)));
      syncing_ = false;
    }
    scale_.set_sensitive(!saving_);
    esClear(chips_);
    esClear(date_);
    esClear(buttons_);
    auto* flow = esFlow();
    flow->set_halign(Gtk::ALIGN_CENTER);
    flow->set_min_children_per_line(5);
    for (int m : {15, 30, 45, 60, 90}) {
      Surface* chip = esChoice(std::to_string(m) + "min", std::nullopt, topic_.accent,
                               m == minutes_, !saving_, [this, m] {
                                 minutes_ = m;
                                 later(true);
                               });
      chip->set_name("manual-min-" + std::to_string(m));
      flow->add(*chip);
    }
    chips_.pack_start(*flow, Gtk::PACK_SHRINK);

    auto* row = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
    row->set_name("manual-date");
    row->setPadding({14, 12, 14, 12});
    row->setHoverable(!saving_);
    row->setPainter([row](cairo_t* c, double w, double h) {
      canvas::roundedRect(c, 0, 0, w, h, 12);
      canvas::setColour(c, row->hovered() ? palette::kGrey30 : kEsTile);
      cairo_fill(c);
    });
    row->box().pack_start(*Gtk::make_managed<GlyphIcon>(kEsIconCalendar, 16, kEsGrey),
                          Gtk::PACK_SHRINK);
    // The label is worked out against the current time at each refresh.
    auto* when = cycle::viewLabel("Quando: " + manualStudyDateLabel(studiedAt_, DateTime::now()),
                                  14, 600, palette::kWhite);
    when->set_name("manual-date-label");
    row->box().pack_start(*when, Gtk::PACK_EXPAND_WIDGET);
    row->box().pack_start(*Gtk::make_managed<GlyphIcon>(kEsIconChevron, 16, kEsMuted),
                          Gtk::PACK_SHRINK);
    if (!saving_) row->setOnTap([this] { spawn(pickDate()); });
    row->setEnabled(!saving_);
    date_.pack_start(*row, Gtk::PACK_EXPAND_WIDGET);

    auto* grid = Gtk::make_managed<Gtk::Grid>();
    grid->set_column_spacing(10);
    grid->set_column_homogeneous(true);
    // Closes without a value, which the dialog's closing handler turns into an empty answer.
    Surface* cancel =
        esOutlined("Cancelar", !saving_, [this] { OverlayHost::closeModalOf(*this); });
    cancel->set_name("manual-cancel");
    Surface* save = esFilled(saving_ ? "Salvando..." : "Registrar", kEsIconSave, topic_.accent,
                             saving_, [this] { spawn(run()); });
    save->set_name("manual-save");
    grid->attach(*cancel, 0, 0, 1, 1);
    // Spans two of three equal columns, so saving gets about twice the width of cancelling.
    grid->attach(*save, 1, 0, 2, 1);
    buttons_.pack_start(*grid, Gtk::PACK_EXPAND_WIDGET);
    show_all();
    restoreFocus(*this, focus);
  }

  void later(bool moveSlider) {
    beforeNextFrame([alive = widgetLifetime(*this), this, moveSlider] {
      if (alive) refresh(moveSlider);
    });
  }

  // Opens the day picker and takes over the day chosen; dismissing it leaves the date as it was.
  Task<void> pickDate() {
    auto alive = widgetLifetime(*this);
    // One instant serves for the list, its labels and the final moment. Reading the clock again
    // after the wait could shift the days if midnight passed while the picker was open.
    const DateTime opened = DateTime::now();
    const std::vector<DateTime> days = manualStudyDays(opened);
    auto picked = co_await esPickDay(*this, days, studiedAt_, opened);
    // A save may have started while the picker was open, and the date must not change under it.
    if (!alive || !picked || saving_) co_return;
    studiedAt_ = manualStudyMoment(days[static_cast<size_t>(*picked)], opened);
    later(false);
  }

  // Records the study. Unlike the block form, it owes the caller an answer even if the form is
  // destroyed during the write.
  Task<void> run() {
    if (saving_) co_return;
    saving_ = true;
    later(false);
    auto alive = widgetLifetime(*this);
    // Copied into the coroutine, because after the wait the form and its own pointer may be gone.
    auto outcome = outcome_;
    outcome->writing = true;
    auto credit = co_await controller_.markStudied(minutes_, studiedAt_, topic_.topicId);
    // With a credit the caller is answered at once. With none and the form gone, it is answered
    // with nothing, or it would wait forever. With none and the form still open, the answer is
    // held back so that the user can try again.
    outcome->writing = false;
    // The caller hears of the credit even when the dialog has gone meanwhile.
    if (credit || !alive) outcome->finish(credit);
    if (!alive) co_return;
    if (credit) {
      // The caller already has its answer here, so the closing handler's own call to finish has no
      // effect.
      OverlayHost::closeModalOf(*this, *credit);
      co_return;
    }
    saving_ = false;
    AppMessage::error(*this, controller_.error().value_or("Não foi possível registrar."));
    later(false);
  }

  StudyCycleController& controller_;
  ManualStudyTopic topic_;
  std::shared_ptr<ManualOutcome> outcome_;
  int64_t minutes_;
  // The second is initialised from the first, so their order matters; until a day is picked, the
  // study counts as done when the form was opened.
  DateTime openedAt_, studiedAt_;
  bool saving_ = false, syncing_ = false;
  Gtk::Label* amount_ = nullptr;
  Gtk::Scale scale_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Box chips_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box date_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box buttons_{Gtk::ORIENTATION_VERTICAL, 0};
};

}  // namespace

// Shows the block form as a dialog where there is room and as a bottom sheet otherwise, and
// returns once it is closed. With no overlay host it returns at once and shows nothing.
Task<void> BlockEditSheet::show(Gtk::Widget& context, StudyBlock block,
                                StudyBlockController& controller) {
  OverlayHost* host = OverlayHost::of(context);
  if (!host) co_return;
  const bool wide = DesktopDialog::applies(context);
  Surface* panel = esPanel(!wide);
  auto* body = Gtk::make_managed<BlockEditBody>(std::move(block), controller);
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // The scroller asks for the form's full height, so scrolling begins only when the modal cannot
  // grant it.
  scroll->set_propagate_natural_height(true);
  scroll->add(*body);
  panel->box().pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);
  panel->show_all();
  // The dialog as wide as it may be: the chips then sit several to a row.
  if (wide) panel->set_size_request(480, -1);
  if (wide) {
    DialogOptions o;
    o.maxWidth = 480;
    o.insetH = o.insetV = 24;
    co_await host->showDialog(*panel, o);
  } else {
    SheetOptions o;
    o.maxHeightFraction = 1.0;
    co_await host->showSheet(*panel, o);
  }
}

// Answers with the credit, or with nothing when the dialog is dismissed or no host is found. It
// waits on the outcome and not on the dialog, since the dialog can close before the write ends.
Task<std::optional<StudyCreditResult>> ManualSessionDialog::show(Gtk::Widget& context,
                                                                 StudyCycleController& controller,
                                                                 ManualStudyTopic topic) {
  OverlayHost* host = OverlayHost::of(context);
  if (!host) co_return std::nullopt;
  auto outcome = std::make_shared<ManualOutcome>();
  Surface* panel = esPanel(false);
  panel->box().pack_start(
      *Gtk::make_managed<ManualSessionBody>(controller, std::move(topic), outcome),
      Gtk::PACK_SHRINK);
  panel->show_all();
  DialogOptions o;
  // 420 for the content plus the panel's padding of 22 on each side.
  o.maxWidth = 420 + 44;
  o.insetH = o.insetV = 24;
  PushResult closed = host->showDialog(*panel, o);
  closed.then([outcome](const std::any& v) {
    // Dismissed while the study is being recorded: the write's end answers.
    auto credit = esAnyAs<StudyCreditResult>(v);
    // The handler leaves the outcome open here; the running write then completes it with its
    // credit or with nothing.
    if (!credit && outcome->writing) return;
    outcome->finish(credit);
  });
  co_return co_await outcome->completer.future();
}

// The whole manual path: the dialog, then a success message, then the streak celebration if one is
// due. Nothing is shown when no credit came back.
Task<void> manualStudyFlow(Gtk::Widget& context, StudyCycleController& controller,
                           ManualStudyTopic topic) {
  auto alive = widgetLifetime(context);
  Gtk::Widget* ctx = &context;
  auto credit = co_await ManualSessionDialog::show(context, controller, std::move(topic));
  // The write may outlast the widget that opened the dialog, so that widget is checked before a
  // message is shown on it.
  if (!alive || !credit) co_return;
  AppMessage::success(*ctx, creditMessage(credit, credit->minutes));
  co_await maybeCelebrateStreak(*ctx);
}

}  // namespace pexaro
