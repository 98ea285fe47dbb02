/*
 * Builds the two question-filter editors, one for olympiads and one for ENEM, and the strip of
 * active-filter chips shown outside them. An editor works on its own copy of the filter: a tap
 * computes a new state, stores it and redraws before the next frame, so the chips hold no
 * selection of their own. The apply button closes the modal with the edited filter as its result.
 * Chips and rows are destroyed and made again on each redraw, so a look memory keyed by widget
 * name carries their last appearance across, which makes those names part of the animation. The
 * window's width, read once on opening, decides between dialog and sheet.
 */
#include "features/screens/questions/widgets/filter/filter_dialog.h"

#include <gtkmm.h>

#include <fmt/format.h>

#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/screens/questions_screen_rules.h"
#include "features/screens/questions/widgets/filter/filter_rules.h"
#include "features/screens/questions/widgets/shared/bank_list_states.h"
#include "features/screens/questions/widgets/shared/question_card_kit.h"

namespace pexaro {

namespace {

constexpr Color kFilterPurple = palette::kBrandPurple;
constexpr Color kFilterRed{palette::kErrorRed};

Gtk::Label* filterText(const std::string& text, double size, int weight, Color colour,
                       bool wrap = false) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = colour;
  st.wrap = wrap;
  return styledLabel(text, st);
}

// Wraps its children like a row of chips (8 between chips and rows).
Gtk::FlowBox* chipWrap() {
  // Selection is switched off because what is chosen lives in the filter state and is painted by
  // the chips themselves. A flow box breaks a line after 7 children by default, so the limit of 30
  // leaves the available width to decide where a row ends.
  auto* flow = Gtk::make_managed<Gtk::FlowBox>();
  flow->set_selection_mode(Gtk::SELECTION_NONE);
  flow->set_column_spacing(8);
  flow->set_row_spacing(8);
  flow->set_homogeneous(false);
  flow->set_max_children_per_line(30);
  flow->set_hexpand(true);
  flow->set_valign(Gtk::ALIGN_START);
  flow->set_can_focus(false);
  return flow;
}

// A flow box puts a FlowBoxChild of its own around what is added, so the chip's parent is known
// only after add(). That wrapper is made unfocusable to keep keyboard focus from stopping on an
// invisible box around the chip.
void addChip(Gtk::FlowBox& flow, Gtk::Widget& chip) {
  flow.add(chip);
  if (auto* child = dynamic_cast<Gtk::FlowBoxChild*>(chip.get_parent()))
    child->set_can_focus(false);
}

Gtk::Widget* sectionTitle(const std::string& text, const QuestionsDialogColors& p) {
  LabelStyle st;
  st.size = 14;
  st.weight = 600;
  st.colour = p.primaryText;
  st.letterSpacing = 0.3;
  auto* l = styledLabel(text, st);
  l->set_margin_bottom(10);
  return l;
}

// Chips and status rows change their look over 180 ms.
constexpr std::chrono::milliseconds kFilterLook{180};

// A pill that toggles: filled with its accent when selected, neutral otherwise.
Surface* selectChip(const qcard::LookMemory& looks, const std::string& text, bool selected,
                    Color accent, const QuestionsDialogColors& p, std::function<void()> onTap,
                    const std::string& name, char32_t badgeText = 0,
                    const std::string& badgeLabel = {}) {
  auto* chip = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  chip->set_name(name);
  // With a badge the left padding drops from 14 to 6, so the round badge sits close to the pill's
  // curved end. Without one the padding is 14 on both sides.
  chip->setPadding({badgeLabel.empty() ? 14.0 : 6.0, 7, 14, 7});
  chip->setShadowClip(8);
  // The unselected look keeps the accent as its shadow colour at opacity 0, so easing between the
  // two looks fades the shadow between 0 and 0.30 of one hue and does not pass through another
  // colour.
  const Color fill = p.raisedSurface, border = p.border;
  // Filled with the accent, a 1.5 border and a soft accent shadow when selected; 180 ms.
  const qcard::BoxLook look = selected
                                  ? qcard::BoxLook{accent, accent, 1.5, accent.withOpacity(0.30)}
                                  : qcard::BoxLook{fill, border, 1, accent.withOpacity(0)};
  // The name is the key under which the look is remembered. It must be the same on each redraw, or
  // the chip has no earlier look to ease from, and different from other names in the same memory,
  // or two chips would share one entry. The radius of 999 is far more than half the height, which
  // gives the pill shape.
  qcard::paintEasedBox(*chip, looks, name, look, 999, kFilterLook, curves::easeOut, 8, 2);
  (void)badgeText;
  if (!badgeLabel.empty()) {
    auto* badge = Gtk::make_managed<Surface>();
    badge->set_size_request(20, 20);
    badge->set_valign(Gtk::ALIGN_CENTER);
    // The painter runs long after this function has returned, so it captures its values by copy.
    // On a selected chip the pill is already filled with the accent, so the disc turns translucent
    // white to stay visible.
    badge->setPainter([selected, accent](cairo_t* cr, double w, double h) {
      cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * G_PI);
      canvas::setColour(cr, selected ? palette::kWhiteA40 : accent.withOpacity(0.15));
      cairo_fill(cr);
    });
    auto* b = filterText(badgeLabel, 10, 700, selected ? palette::kWhite : accent);
    b->set_halign(Gtk::ALIGN_CENTER);
    b->set_valign(Gtk::ALIGN_CENTER);
    badge->box().pack_start(*b, Gtk::PACK_EXPAND_WIDGET);
    chip->box().pack_start(*badge, Gtk::PACK_SHRINK);
  }
  auto* l =
      filterText(text, 12, selected ? 600 : 400, selected ? palette::kWhite : p.secondaryText);
  l->set_valign(Gtk::ALIGN_CENTER);
  // The label's ink eases under its own key, the chip's name plus ":ink", so it does not overwrite
  // the box look stored under the plain name. Only the fill of the BoxLook is used here, as a
  // carrier for the text colour.
  qcard::easeRememberedBox(*l, looks, name + ":ink", {selected ? palette::kWhite : p.secondaryText},
                           kFilterLook, curves::easeOut,
                           [l](const qcard::BoxLook& now) { setLabelColour(*l, now.fill); });
  chip->box().pack_start(*l, Gtk::PACK_SHRINK);
  chip->setOnTap(std::move(onTap));
  setPointerCursor(*chip);
  return chip;
}

// Gives each level its fixed accent. The return after the switch covers a value outside the listed
// enumerators, which falls back to the same purple as unico.
Color levelAccent(OlympiadLevel l) {
  switch (l) {
    case OlympiadLevel::unico:
      return palette::kBrandPurple;
    case OlympiadLevel::nivel1:
      return palette::kSuccess;
    case OlympiadLevel::nivel2:
      return palette::kWarning;
    case OlympiadLevel::nivel3:
      return palette::kErrorRed;
    case OlympiadLevel::nivel4:
      return palette::kTierMaster;
  }
  return palette::kBrandPurple;
}

// The badge text also ends the chip's widget name in levelSection, so it has to differ between
// levels for their remembered looks to stay apart.
std::string levelBadge(OlympiadLevel l) {
  return l == OlympiadLevel::unico ? "U" : std::to_string(dbInt(l));
}

// A full-width status row with its icon, label and a check badge when selected.
Surface* statusRow(const qcard::LookMemory& looks, const std::string& text, bool selected,
                   Color accent, char32_t icon, const QuestionsDialogColors& p,
                   std::function<void()> onTap, const std::string& name) {
  auto* row = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  row->set_name(name);
  row->setPadding({14, 11, 14, 11});
  const Color fill = p.raisedSurface, border = p.border;
  // Selection only tints the row: the accent at 0.10 for the fill and 0.50 for the border, while
  // the border stays 1 wide. The content therefore does not shift when the row is toggled, and the
  // text can keep its normal colour.
  qcard::paintEasedBox(
      *row, looks, name,
      {selected ? accent.withOpacity(0.10) : fill, selected ? accent.withOpacity(0.50) : border, 1},
      10, kFilterLook);
  auto* i = Gtk::make_managed<GlyphIcon>(icon, 18, selected ? accent : palette::kTertiaryText);
  i->set_valign(Gtk::ALIGN_CENTER);
  row->box().pack_start(*i, Gtk::PACK_SHRINK);
  auto* l = filterText(text, 13, selected ? 500 : 400, p.primaryText);
  l->set_valign(Gtk::ALIGN_CENTER);
  row->box().pack_start(*l, Gtk::PACK_EXPAND_WIDGET);
  auto* check = Gtk::make_managed<Surface>();
  check->set_size_request(20, 20);
  check->set_valign(Gtk::ALIGN_CENTER);
  // The check badge fades in over 160 ms when selected, and out when not.
  auto shown = std::make_shared<double>(selected ? 1 : 0);
  // Painter and easing callback share the opacity through a shared pointer, because both outlive
  // this function and one writes what the other reads. At 0.5 the disc is drawn half transparent;
  // at 0 nothing is drawn, but the 20 by 20 space stays reserved, so the row's layout does not
  // move.
  check->setPainter([shown, accent](cairo_t* cr, double w, double h) {
    if (*shown <= 0) return;
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * G_PI);
    canvas::setColour(cr, accent.withOpacity(*shown));
    cairo_fill(cr);
  });
  auto* c = Gtk::make_managed<GlyphIcon>(bank_icons::kCheck, 12, palette::kWhite);
  c->set_halign(Gtk::ALIGN_CENTER);
  c->set_valign(Gtk::ALIGN_CENTER);
  // The editors finish a redraw with show_all(), which would also reveal the tick of an unselected
  // row. Excluding it leaves its visibility to the easing callback below, which still shows the
  // tick while it fades out.
  c->set_no_show_all(!selected);
  check->box().pack_start(*c, Gtk::PACK_EXPAND_WIDGET);
  // The check is remembered under the row's name plus ":check", apart from the row's box look. A
  // row just deselected is a new widget that starts from the remembered 1 and eases to 0, so the
  // tick stays visible until the value reaches 0.
  qcard::easeRemembered(*check, looks, name + ":check", selected ? 1 : 0,
                        std::chrono::milliseconds(160), curves::easeOut,
                        [shown, check, c](double v) {
                          *shown = v;
                          c->set_visible(v > 0);
                          c->set_opacity(v);
                          check->queue_draw();
                        });
  row->box().pack_end(*check, Gtk::PACK_SHRINK);
  row->setOnTap(std::move(onTap));
  setPointerCursor(*row);
  return row;
}

// Asks for one pixel of thickness and leaves the other dimension at -1, so the parent stretches
// the line. A caller must therefore pack it across the box's direction: a vertical line in a
// horizontal box, and the reverse.
Gtk::Widget* divider(const QuestionsDialogColors& p, bool vertical = false) {
  auto* d = Gtk::make_managed<Gtk::DrawingArea>();
  if (vertical)
    d->set_size_request(1, -1);
  else
    d->set_size_request(-1, 1);
  const Color c = p.subtleBorder;
  d->signal_draw().connect([c](const Cairo::RefPtr<Cairo::Context>& cr) {
    canvas::setColour(cr->cobj(), c);
    cr->paint();
    // Returning true ends the draw signal here, so no further drawing runs for this widget.
    return true;
  });
  return d;
}

// The frame both editors share: header (icon, title, count badge, "Limpar", close), a
// scrolling middle and the apply button, on the bank's dialog colours.
class FilterShell : public Surface {
 public:
  // Builds the fixed frame only. Header, middle and footer stay empty until the subclass fills
  // them, so a subclass has to call update() before the editor is shown. `sheet` selects the
  // grabber, the top margin and the shape of the background.
  FilterShell(QuestionsDisplayNotifier& display, std::string title, bool sheet)
      : Surface(Gtk::ORIENTATION_VERTICAL, 0), display_(display), title_(std::move(title)) {
    set_name("bank-filter-editor");
    // The palette is read once. The painters and the child widgets take their colours from this
    // copy, so an open editor keeps the colours it was opened with.
    p_ = display.dialogPalette();
    const Color surface = p_.surface, border = p_.border;
    setPainter([surface, border, sheet](cairo_t* cr, double w, double h) {
      if (sheet) {
        // A sheet is rounded at the top only. The shape runs 24 past the widget's bottom edge, so
        // the surface reaches that edge with no gap and needs no border.
        canvas::roundedRect(cr, 0, 0, w, h + 24, canvas::Radii{20, 20, 0, 0});
        canvas::setColour(cr, surface);
        cairo_fill(cr);
        return;
      }
      canvas::borderedRect(cr, w, h, 16, surface, border);
    });
    if (sheet) {
      auto* handle = sheetGrabber(p_.tertiaryText.withOpacity(0.5));
      handle->set_margin_top(10);
      handle->set_margin_bottom(4);
      box().pack_start(*handle, Gtk::PACK_SHRINK);
    }
    header_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    header_->set_margin_start(20);
    // The end margin is smaller than the start one because the close button is 36 wide around an
    // 18 icon. The icon is inset by 9 on each side, so it ends 12 + 9 = 21 from the edge, close to
    // the 20 on the left.
    header_->set_margin_end(12);
    header_->set_margin_top(sheet ? 8 : 14);
    header_->set_margin_bottom(12);
    box().pack_start(*header_, Gtk::PACK_SHRINK);
    box().pack_start(*divider(p_), Gtk::PACK_SHRINK);
    scroll_ = Gtk::make_managed<Gtk::ScrolledWindow>();
    // The middle never scrolls sideways, so its content sets the minimum width. Passing the
    // natural height on lets a short editor stay short, and the vertical scrollbar appears only
    // when the height allowed is used up.
    scroll_->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroll_->set_propagate_natural_height(true);
    scroll_->set_vexpand(true);
    middle_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    scroll_->add(*middle_);
    box().pack_start(*scroll_, Gtk::PACK_EXPAND_WIDGET);
    box().pack_start(*divider(p_), Gtk::PACK_SHRINK);
    footer_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    footer_->set_margin_start(20);
    footer_->set_margin_end(20);
    footer_->set_margin_top(12);
    footer_->set_margin_bottom(16);
    box().pack_start(*footer_, Gtk::PACK_SHRINK);
  }

  const QuestionsDialogColors& colors() const { return p_; }
  Gtk::Box& middle() { return *middle_; }

  // Rebuilds header and footer for a new count, since both depend on it: the badge and "Limpar"
  // exist only above 0, and the apply label is derived from it. Both callbacks are moved into
  // buttons that the next call destroys, so callers pass fresh ones each time.
  void update(int activeCount, std::function<void()> onClear, std::function<void()> onApply) {
    // This can destroy the very button whose tap caused the update. It must therefore not run
    // inside a tap handler, which is why the subclasses put their redraws off until the next
    // frame.
    destroyChildren(*header_);
    auto* icon = Gtk::make_managed<GlyphIcon>(bank_icons::kFilter, 20, kFilterPurple);
    icon->set_valign(Gtk::ALIGN_CENTER);
    header_->pack_start(*icon, Gtk::PACK_SHRINK);
    auto* t = filterText(title_, 17, 700, p_.primaryText);
    t->set_valign(Gtk::ALIGN_CENTER);
    header_->pack_start(*t, Gtk::PACK_SHRINK);
    if (activeCount > 0) {
      auto* badge = Gtk::make_managed<Surface>();
      badge->set_name("bank-filter-count");
      badge->setPadding({8, 2, 8, 2});
      badge->set_valign(Gtk::ALIGN_CENTER);
      badge->setPainter([](cairo_t* cr, double w, double h) {
        canvas::roundedRect(cr, 0, 0, w, h, h / 2);
        canvas::setColour(cr, kFilterPurple);
        cairo_fill(cr);
      });
      badge->box().pack_start(*filterText(std::to_string(activeCount), 11, 700, palette::kWhite));
      header_->pack_start(*badge, Gtk::PACK_SHRINK);
    }
    // An empty box takes up the free width and pushes "Limpar" and the close button to the far
    // end.
    auto* spacer = Gtk::make_managed<Gtk::Box>();
    header_->pack_start(*spacer, Gtk::PACK_EXPAND_WIDGET);
    if (activeCount > 0) {
      auto* clear = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
      clear->set_name("bank-filter-clear");
      clear->setPadding({10, 6, 10, 6});
      clear->set_valign(Gtk::ALIGN_CENTER);
      auto* ci = Gtk::make_managed<GlyphIcon>(bank_icons::kEraser, 14, kFilterRed);
      ci->set_valign(Gtk::ALIGN_CENTER);
      clear->box().pack_start(*ci, Gtk::PACK_SHRINK);
      clear->box().pack_start(*filterText("Limpar", 13, 600, kFilterRed), Gtk::PACK_SHRINK);
      clear->setOnTap(std::move(onClear));
      setPointerCursor(*clear);
      header_->pack_start(*clear, Gtk::PACK_SHRINK);
    }
    auto* close = Gtk::make_managed<Surface>();
    close->set_name("bank-filter-close");
    close->set_size_request(36, 36);
    close->set_valign(Gtk::ALIGN_CENTER);
    auto* x = Gtk::make_managed<GlyphIcon>(bank_icons::kClose, 18, p_.secondaryText);
    x->set_halign(Gtk::ALIGN_CENTER);
    x->set_valign(Gtk::ALIGN_CENTER);
    close->box().pack_start(*x, Gtk::PACK_EXPAND_WIDGET);
    // The modal is found from the button itself, and no value is handed over, unlike on apply, so
    // the edits made so far do not reach the opener.
    close->setOnTap([close] { OverlayHost::closeModalOf(*close); });
    setPointerCursor(*close);
    OverlayHost::attachTooltip(*close, "Fechar");
    header_->pack_start(*close, Gtk::PACK_SHRINK);
    header_->show_all();

    destroyChildren(*footer_);
    auto* apply = Gtk::make_managed<Surface>();
    apply->set_name("bank-filter-apply");
    apply->setPadding({16, 13, 16, 13});
    apply->setShadowClip(20);
    apply->setPainter([](cairo_t* cr, double w, double h) {
      canvas::boxShadow(cr, 0, 0, w, h, canvas::Radii::all(12),
                        {palette::kBrandPurple.withOpacity(0.30), 20, 0, 4, 0});
      canvas::roundedRect(cr, 0, 0, w, h, 12);
      canvas::setColour(cr, kFilterPurple);
      cairo_fill(cr);
    });
    auto* al = filterText(filterApplyLabel(activeCount), 14, 600, palette::kWhite);
    al->set_halign(Gtk::ALIGN_CENTER);
    apply->box().pack_start(*al, Gtk::PACK_EXPAND_WIDGET);
    apply->setOnTap(std::move(onApply));
    setPointerCursor(*apply);
    footer_->pack_start(*apply, Gtk::PACK_EXPAND_WIDGET);
    footer_->show_all();
  }

 protected:
  // What the chips and rows, made again on each change, showed last.
  qcard::LookMemory looks_;

 private:
  QuestionsDisplayNotifier& display_;
  std::string title_;
  QuestionsDialogColors p_;
  Gtk::Box* header_ = nullptr;
  Gtk::Box* middle_ = nullptr;
  Gtk::Box* footer_ = nullptr;
  Gtk::ScrolledWindow* scroll_ = nullptr;
};

// Returns the inner box, already holding the title, for the caller to fill. The margins are on
// that box and the divider is packed beside it in `into`, so the line runs across the full width
// while the content is inset by 20.
Gtk::Box* section(Gtk::Box& into, const std::string& title, const QuestionsDialogColors& p,
                  bool withDivider) {
  auto* s = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  s->set_margin_start(20);
  s->set_margin_end(20);
  s->set_margin_top(16);
  s->set_margin_bottom(16);
  s->pack_start(*sectionTitle(title, p), Gtk::PACK_SHRINK);
  into.pack_start(*s, Gtk::PACK_SHRINK);
  if (withDivider) into.pack_start(*divider(p), Gtk::PACK_SHRINK);
  return s;
}

Gtk::Label* greyText(const std::string& t, const QuestionsDialogColors& p) {
  return filterText(t, 12, 400, p.tertiaryText);
}

// ---- olympiad editor ----

class FilterContent : public FilterShell {
 public:
  // The filter and both lists are taken by value, so editing never touches the opener's copies.
  // The shell expects "is a sheet", hence the negated `desktop`. Redrawing comes last because it
  // reads all the members set above it.
  FilterContent(QuestionsDisplayNotifier& display, QuestionFilterState initial,
                std::vector<OlympiadOption> olympiads, std::vector<SubjectOption> subjects,
                bool desktop)
      : FilterShell(display, "Filtros", !desktop),
        state_(std::move(initial)),
        olympiads_(std::move(olympiads)),
        subjects_(std::move(subjects)),
        desktop_(desktop) {
    redraw();
  }

 private:
  // Stores the state at once but redraws later, because the call comes from a tap on a chip that
  // redraw() destroys. A second tap in the same frame still builds on the first, as the handlers
  // read state_ when they run. The lifetime token covers an editor closed before the frame
  // arrives.
  void set(QuestionFilterState s) {
    state_ = std::move(s);
    beforeNextFrame([this, alive = widgetLifetime(*this)] {
      if (alive) redraw();
    });
  }

  void redraw() {
    // Both callbacks capture the editor and not the state. Apply thus sends state_ as it is at the
    // tap, including a change whose redraw is still pending. The opener receives a
    // QuestionFilterState inside the std::any.
    update(
        state_.activeCount(), [this] { set(QuestionFilterState{}); },
        [this] { OverlayHost::closeModalOf(*this, std::any(state_)); });
    Gtk::Box& m = middle();
    destroyChildren(m);
    const auto& p = colors();
    // On a sheet both pointers mean the middle box itself. On the desktop they are replaced by two
    // columns of at least 300 each, so with the 1 pixel line between them the content asks for
    // 601, within the dialog's 780.
    Gtk::Box* left = &m;
    Gtk::Box* right = &m;
    if (desktop_) {
      auto* cols = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
      cols->set_homogeneous(false);
      left = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
      right = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
      cols->pack_start(*left, Gtk::PACK_EXPAND_WIDGET);
      cols->pack_start(*divider(p, true), Gtk::PACK_SHRINK);
      cols->pack_start(*right, Gtk::PACK_EXPAND_WIDGET);
      left->set_size_request(300, -1);
      right->set_size_request(300, -1);
      m.pack_start(*cols, Gtk::PACK_SHRINK);
    }
    // Dividers separate the stacked sections of a sheet. In the two-column layout the vertical
    // line does that job, so horizontal ones are left out.
    const bool div = !desktop_;
    // These two sections come first in both layouts. The others are spread over the columns or
    // stacked in a different order, with status last each time, which is why statusSection has no
    // divider parameter.
    olympiadSection(*left, div);
    subjectSection(*left, div);
    if (desktop_) {
      yearSection(*left, false);
      statusSection(*left);
      levelSection(*right, false);
      difficultySection(*right, false);
      typeSection(*right, false);
      stageSection(*right, false);
    } else {
      levelSection(m, true);
      yearSection(m, true);
      difficultySection(m, true);
      typeSection(m, true);
      stageSection(m, true);
      statusSection(m);
    }
    // New GTK widgets start hidden, so each rebuild has to show its content. update() has already
    // done this for the header and footer.
    m.show_all();
  }

  void olympiadSection(Gtk::Box& into, bool div) {
    auto* s = section(into, "Olimpíada", colors(), div);
    // An empty list is treated as not yet loaded: the title stays, with a waiting text in place of
    // chips.
    if (olympiads_.empty()) {
      s->pack_start(*greyText("Carregando...", colors()), Gtk::PACK_SHRINK);
      return;
    }
    auto* flow = chipWrap();
    for (const auto& o : olympiads_) {
      // Unlike the other sections, a tap here goes through toggleOlympiad with both lists, since
      // the chosen olympiads decide which subjects, levels and years are on offer. The handler
      // copies the id because the loop variable is gone by the time it runs.
      auto* chip = selectChip(
          looks_, o.short_name, state_.selectedOlympiadIds.contains(o.id), kFilterPurple, colors(),
          [this, id = o.id] { set(toggleOlympiad(state_, id, olympiads_, subjects_)); },
          "filter-olympiad-" + o.short_name);
      OverlayHost::attachTooltip(*chip, o.name);
      addChip(*flow, *chip);
    }
    s->pack_start(*flow, Gtk::PACK_SHRINK);
  }

  void subjectSection(Gtk::Box& into, bool div) {
    auto* s = section(into, "Matéria", colors(), div);
    // Subjects are offered only if they fit the chosen olympiads. Going through subjects_ and
    // skipping the rest keeps the chips in the order of that list, whatever the order of the valid
    // ids.
    const auto valid = validSubjectIdsFor(state_.selectedOlympiadIds, olympiads_, subjects_);
    auto* flow = chipWrap();
    for (const auto& sub : subjects_) {
      if (!valid.contains(sub.id)) continue;
      addChip(*flow, *selectChip(
                         looks_, sub.name, state_.selectedSubjectIds.contains(sub.id),
                         kFilterPurple, colors(),
                         [this, id = sub.id] {
                           QuestionFilterState::Changes c;
                           c.selectedSubjectIds = toggled(state_.selectedSubjectIds, id);
                           set(state_.copyWith(std::move(c)));
                         },
                         "filter-subject-" + sub.name));
    }
    s->pack_start(*flow, Gtk::PACK_SHRINK);
  }

  void levelSection(Gtk::Box& into, bool div) {
    auto* s = section(into, "Nível", colors(), div);
    auto* flow = chipWrap();
    // The levels on offer depend on the chosen olympiads, so this section can gain or lose chips
    // when an olympiad is toggled. The level is shown twice, as the text and as the short badge.
    for (auto l : validLevelsFor(state_.selectedOlympiadIds, olympiads_)) {
      addChip(*flow, *selectChip(
                         looks_, std::string(label(l)), state_.selectedLevels.contains(l),
                         levelAccent(l), colors(),
                         [this, l] {
                           QuestionFilterState::Changes c;
                           c.selectedLevels = toggled(state_.selectedLevels, l);
                           set(state_.copyWith(std::move(c)));
                         },
                         "filter-level-" + levelBadge(l), 0, levelBadge(l)));
    }
    s->pack_start(*flow, Gtk::PACK_SHRINK);
  }

  void yearSection(Gtk::Box& into, bool div) {
    const auto years = validYearsFor(state_.selectedOlympiadIds, olympiads_);
    // Leaving before section() is called matters: with no valid year, neither the title nor the
    // divider is added.
    if (years.empty()) return;
    auto* s = section(into, "Ano", colors(), div);
    auto* flow = chipWrap();
    for (auto y : years)
      addChip(*flow, *selectChip(
                         looks_, std::to_string(y), state_.selectedYears.contains(y), kFilterPurple,
                         colors(),
                         [this, y] {
                           QuestionFilterState::Changes c;
                           c.selectedYears = toggled(state_.selectedYears, y);
                           set(state_.copyWith(std::move(c)));
                         },
                         "filter-year-" + std::to_string(y)));
    s->pack_start(*flow, Gtk::PACK_SHRINK);
  }

  void difficultySection(Gtk::Box& into, bool div) {
    auto* s = section(into, "Dificuldade", colors(), div);
    auto* flow = chipWrap();
    // The set of difficulties is fixed and does not depend on the chosen olympiads, as with
    // question types and stages below. The query value, not the visible label, goes into the
    // widget name.
    for (auto d : kAllOlympiadDifficulties)
      addChip(*flow, *selectChip(
                         looks_, std::string(label(d)), state_.selectedDifficulties.contains(d),
                         kFilterPurple, colors(),
                         [this, d] {
                           QuestionFilterState::Changes c;
                           c.selectedDifficulties = toggled(state_.selectedDifficulties, d);
                           set(state_.copyWith(std::move(c)));
                         },
                         "filter-difficulty-" + std::string(queryValue(d))));
    s->pack_start(*flow, Gtk::PACK_SHRINK);
  }

  void typeSection(Gtk::Box& into, bool div) {
    auto* s = section(into, "Tipo de Questão", colors(), div);
    auto* flow = chipWrap();
    for (auto t : kAllQuestionTypes)
      addChip(*flow, *selectChip(
                         looks_, std::string(label(t)), state_.selectedQuestionTypes.contains(t),
                         kFilterPurple, colors(),
                         [this, t] {
                           QuestionFilterState::Changes c;
                           c.selectedQuestionTypes = toggled(state_.selectedQuestionTypes, t);
                           set(state_.copyWith(std::move(c)));
                         },
                         "filter-type-" + std::string(queryValue(t))));
    s->pack_start(*flow, Gtk::PACK_SHRINK);
  }

  void stageSection(Gtk::Box& into, bool div) {
    auto* s = section(into, "Fase", colors(), div);
    auto* flow = chipWrap();
    for (auto st : kAllOlympiadStages)
      addChip(*flow, *selectChip(
                         looks_, std::string(label(st)), state_.selectedStages.contains(st),
                         kFilterPurple, colors(),
                         [this, st] {
                           QuestionFilterState::Changes c;
                           c.selectedStages = toggled(state_.selectedStages, st);
                           set(state_.copyWith(std::move(c)));
                         },
                         "filter-stage-" + std::to_string(dbInt(st))));
    s->pack_start(*flow, Gtk::PACK_SHRINK);
  }

  void statusSection(Gtk::Box& into) {
    auto* s = section(into, "Status", colors(), false);
    auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    for (auto st : kAllQuestionStatuses) {
      // Unanswered is the fallback for both the colour and the icon, so a further status would
      // look like it until given a case of its own.
      const Color accent = st == QuestionStatus::correct     ? palette::kSuccess
                           : st == QuestionStatus::incorrect ? palette::kErrorRed
                                                             : palette::kTertiaryText;
      const char32_t icon = st == QuestionStatus::correct     ? bank_icons::kCorrect
                            : st == QuestionStatus::incorrect ? bank_icons::kWrong
                                                              : bank_icons::kUnanswered;
      rows->pack_start(*statusRow(
                           looks_, std::string(label(st)), state_.selectedStatuses.contains(st),
                           accent, icon, colors(),
                           [this, st] {
                             QuestionFilterState::Changes c;
                             c.selectedStatuses = toggled(state_.selectedStatuses, st);
                             set(state_.copyWith(std::move(c)));
                           },
                           "filter-status-" + std::string(name(st))),
                       Gtk::PACK_SHRINK);
    }
    s->pack_start(*rows, Gtk::PACK_SHRINK);
  }

  QuestionFilterState state_;
  std::vector<OlympiadOption> olympiads_;
  std::vector<SubjectOption> subjects_;
  bool desktop_;
};

// ---- ENEM editor ----

class EnemTagSelector : public Gtk::Box {
 public:
  // Search field, chosen tags and options for the ENEM content filter. The field is built once and
  // kept, while the two boxes below it are refilled on each redraw, so typing is not interrupted
  // when results arrive. `onChange` receives the whole new set of tags, not the one that was
  // toggled.
  EnemTagSelector(const QuestionsDialogColors& p, EnemTagFetch fetch,
                  OrderedSet<EnemDiscipline> disciplines,
                  std::function<void(OrderedSet<std::string>)> onChange)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 10), p_(p), onChange_(std::move(onChange)) {
    set_name("enem-tag-selector");
    auto* field = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
    field->setPadding({12, 8, 8, 8});
    const Color fill = p.raisedSurface, border = p.border;
    field->setPainter([fill, border](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 10, fill, border);
    });
    auto* icon = Gtk::make_managed<GlyphIcon>(bank_icons::kSearch, 16, p.tertiaryText);
    icon->set_valign(Gtk::ALIGN_CENTER);
    field->box().pack_start(*icon, Gtk::PACK_SHRINK);
    entry_.set_name("enem-tag-search");
    entry_.set_placeholder_text("Buscar conteúdo (ex.: genética, funções)");
    entry_.set_has_frame(false);
    entry_.set_hexpand(true);
    field->box().pack_start(entry_, Gtk::PACK_EXPAND_WIDGET);
    clear_ = Gtk::make_managed<Surface>();
    clear_->set_name("enem-tag-clear");
    clear_->box().pack_start(
        *Gtk::make_managed<GlyphIcon>(bank_icons::kClose, 14, p.secondaryText));
    clear_->set_valign(Gtk::ALIGN_CENTER);
    // The enclosing editor calls show_all() on each redraw, which would show this button even over
    // an empty field. Its visibility follows the text alone.
    clear_->set_no_show_all(true);
    clear_->setOnTap([this] {
      // set_text() emits the changed signal before it returns, so the flag has to be raised around
      // it. Otherwise clearing would count as typing an empty search, on top of the clearSearch()
      // call that follows.
      quiet_ = true;
      entry_.set_text("");
      quiet_ = false;
      clear_->hide();
      model_->clearSearch();
    });
    field->box().pack_start(*clear_, Gtk::PACK_SHRINK);
    pack_start(*field, Gtk::PACK_SHRINK);
    selectedBox_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    optionsBox_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    pack_start(*selectedBox_, Gtk::PACK_SHRINK);
    pack_start(*optionsBox_, Gtk::PACK_SHRINK);
    entry_.signal_changed().connect([this] {
      clear_->set_visible(!entry_.get_text().empty());
      if (!quiet_) model_->onSearchChanged(entry_.get_text());
    });
    // The handlers above use model_ only when an event arrives, so creating it last is fine. Its
    // callback only schedules a redraw: redraw() reads model_, which is not assigned until this
    // statement has finished.
    model_ = std::make_unique<EnemTagSelectorModel>(std::move(fetch), std::move(disciplines),
                                                    [this] { scheduleRedraw(); });
  }

  // The way the editor's state comes back in. It does not call onChange_, so the editor can call
  // it from its own redraw without starting a loop.
  void setState(const OrderedSet<EnemDiscipline>& disciplines,
                const OrderedSet<std::string>& selected) {
    selected_ = selected;
    model_->setDisciplines(disciplines);
    scheduleRedraw();
  }

 private:
  void scheduleRedraw() {
    // Model and editor may both ask for a redraw in one frame. The flag folds the requests into
    // one, and it is cleared before redraw() so that a request made during the drawing is
    // scheduled again.
    if (pending_) return;
    pending_ = true;
    beforeNextFrame([this, alive = widgetLifetime(*this)] {
      if (!alive) return;
      pending_ = false;
      redraw();
    });
  }

  // selected_ is left unchanged here. The new set goes to the editor, which stores it and returns
  // it through setState() on its redraw, so the editor's filter remains the one source of truth.
  void toggle(const std::string& name) { onChange_(toggled(selected_, name)); }

  void redraw() {
    destroyChildren(*selectedBox_);
    destroyChildren(*optionsBox_);
    if (!selected_.empty()) {
      auto* flow = chipWrap();
      // Chosen tags are drawn from their names alone, so they stay visible and removable whatever
      // the search shows. The option built here has just its name filled in, to get the display
      // label.
      for (const auto& n : EnemTagSelectorModel::sortedSelected(selected_)) {
        EnemTagOption o;
        o.name = n;
        addChip(*flow, *selectChip(
                           looks_, o.label(), true, kFilterPurple, p_, [this, n] { toggle(n); },
                           "enem-tag-selected-" + n));
      }
      selectedBox_->pack_start(*flow, Gtk::PACK_SHRINK);
    }
    // The three cases exclude each other, and the order counts: a load in progress hides any empty
    // text, and options are drawn only when the model has no such text to give.
    if (model_->loading()) {
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      row->pack_start(*Gtk::make_managed<ArcSpinner>(14, 2, kFilterPurple), Gtk::PACK_SHRINK);
      row->pack_start(*greyText("Carregando conteúdos…", p_), Gtk::PACK_SHRINK);
      optionsBox_->pack_start(*row, Gtk::PACK_SHRINK);
    } else if (auto empty = model_->emptyText(selected_)) {
      optionsBox_->pack_start(*greyText(*empty, p_), Gtk::PACK_SHRINK);
    } else {
      auto* flow = chipWrap();
      for (const auto& o : model_->visibleOptions(selected_))
        addChip(*flow, *selectChip(
                           looks_, EnemTagSelectorModel::optionLabel(o), false, kFilterPurple, p_,
                           [this, n = o.name] { toggle(n); }, "enem-tag-" + o.name));
      optionsBox_->pack_start(*flow, Gtk::PACK_SHRINK);
      // The rest is offered only if something is held back: with 12 hidden options the text reads
      // "Ver mais 12", and with 0 there is no button.
      if (int hidden = model_->hiddenCount(selected_); hidden > 0) {
        auto* more = Gtk::make_managed<Surface>();
        more->set_name("enem-tag-more");
        more->set_halign(Gtk::ALIGN_START);
        more->box().pack_start(
            *filterText("Ver mais " + std::to_string(hidden), 12, 600, kFilterPurple));
        more->setOnTap([this] { model_->expand(); });
        setPointerCursor(*more);
        optionsBox_->pack_start(*more, Gtk::PACK_SHRINK);
      }
    }
    show_all();
  }

  QuestionsDialogColors p_;
  qcard::LookMemory looks_;
  std::function<void(OrderedSet<std::string>)> onChange_;
  Gtk::Entry entry_;
  Surface* clear_ = nullptr;
  Gtk::Box* selectedBox_ = nullptr;
  Gtk::Box* optionsBox_ = nullptr;
  OrderedSet<std::string> selected_;
  std::unique_ptr<EnemTagSelectorModel> model_;
  bool pending_ = false;
  bool quiet_ = false;
};

Color enemDisciplineAccent(EnemDiscipline d) {
  return AppTheme::enemDisciplineColor(std::string(slug(d)));
}

// Differs from the olympiad editor in keeping part of its middle alive: only the boxes before and
// after the tag section are emptied on a redraw. Rebuilding the tag section too would lose the
// typed search, the keyboard focus and the model's loaded options.
class EnemFilterContent : public FilterShell {
 public:
  EnemFilterContent(QuestionsDisplayNotifier& display, EnemFilterState initial,
                    std::vector<int64_t> years, bool sheet, EnemTagFetch fetch)
      : FilterShell(display, "Filtros ENEM", sheet),
        state_(std::move(initial)),
        years_(std::move(years)) {
    // Together with the 520 maximum given on opening, this fixes the dialog's width, so it does
    // not jump as sections come and go. A sheet takes its width from the window.
    if (!sheet) set_size_request(520, -1);
    dynamic_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    tagsSection_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    statusBox_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    middle().pack_start(*dynamic_, Gtk::PACK_SHRINK);
    middle().pack_start(*tagsSection_, Gtk::PACK_SHRINK);
    middle().pack_start(*statusBox_, Gtk::PACK_SHRINK);
    // The section is built here and not in redraw(), and the selector must exist before the first
    // redraw(), which calls setState() on it.
    auto* s = section(*tagsSection_, "Conteúdo", colors(), true);
    tags_ = Gtk::make_managed<EnemTagSelector>(
        colors(), std::move(fetch), state_.selectedDisciplines, [this](OrderedSet<std::string> t) {
          EnemFilterState::Changes c;
          c.selectedTags = std::move(t);
          set(state_.copyWith(std::move(c)));
        });
    s->pack_start(*tags_, Gtk::PACK_SHRINK);
    redraw();
  }

 private:
  // Deferred for the same reason as in the olympiad editor: the tapped chip has to survive its own
  // handler.
  void set(EnemFilterState s) {
    state_ = std::move(s);
    beforeNextFrame([this, alive = widgetLifetime(*this)] {
      if (alive) redraw();
    });
  }

  void redraw() {
    // The filter passes through enemFilterToApply() only on closing, so the state being edited,
    // and the count shown, stay as the user left them.
    update(
        state_.activeCount(), [this] { set(EnemFilterState{}); },
        [this] { OverlayHost::closeModalOf(*this, std::any(enemFilterToApply(state_))); });
    const auto& p = colors();
    destroyChildren(*dynamic_);
    destroyChildren(*statusBox_);
    {
      auto* s = section(*dynamic_, "Ano", p, true);
      if (years_.empty()) {
        s->pack_start(*greyText("Carregando...", p), Gtk::PACK_SHRINK);
      } else {
        auto* flow = chipWrap();
        for (auto y : years_)
          addChip(*flow, *selectChip(
                             looks_, std::to_string(y), state_.selectedYears.contains(y),
                             palette::kAccentGold, p,
                             [this, y] {
                               EnemFilterState::Changes c;
                               c.selectedYears = toggled(state_.selectedYears, y);
                               set(state_.copyWith(std::move(c)));
                             },
                             "enem-filter-year-" + std::to_string(y)));
        s->pack_start(*flow, Gtk::PACK_SHRINK);
      }
    }
    {
      auto* s = section(*dynamic_, "Área de Conhecimento", p, true);
      auto* flow = chipWrap();
      for (auto d : kAllEnemDisciplines)
        addChip(*flow, *selectChip(
                           looks_, std::string(enemDisciplineLabel(d)),
                           state_.selectedDisciplines.contains(d), enemDisciplineAccent(d), p,
                           [this, d] {
                             EnemFilterState::Changes c;
                             c.selectedDisciplines = toggled(state_.selectedDisciplines, d);
                             set(state_.copyWith(std::move(c)));
                           },
                           "enem-filter-area-" + std::string(slug(d))));
      s->pack_start(*flow, Gtk::PACK_SHRINK);
    }
    // The language choice depends on the chosen areas, so it is checked again on each redraw and
    // appears or vanishes as areas are toggled.
    if (enemLanguageApplies(state_.selectedDisciplines)) {
      auto* s = section(*dynamic_, "Língua Estrangeira", p, true);
      auto* flow = chipWrap();
      // The language is a single value and not a set, so the chip compares with == and the toggle
      // works on the whole state. At most one of the two is selected at a time.
      for (auto l : {EnemLanguage::ingles, EnemLanguage::espanhol})
        addChip(*flow, *selectChip(
                           looks_, std::string(label(l)), state_.language == l,
                           AppTheme::enemDisciplineColor("linguagens"), p,
                           [this, l] { set(toggleEnemLanguage(state_, l)); },
                           "enem-filter-language-" + std::string(dbValue(l))));
      s->pack_start(*flow, Gtk::PACK_SHRINK);
    }
    {
      auto* s = section(*dynamic_, "Dificuldade", p, true);
      auto* flow = chipWrap();
      // Colours are paired with difficulties by position, so the order here has to match
      // kAllOlympiadDifficulties, and that list may hold no more than these three entries. A new
      // difficulty needs its colour added here first.
      const Color accents[] = {palette::kMint, palette::kAccentGold, palette::kTierMaster};
      int i = 0;
      for (auto d : kAllOlympiadDifficulties)
        addChip(*flow, *selectChip(
                           looks_, std::string(label(d)), state_.selectedDifficulties.contains(d),
                           accents[i++], p,
                           [this, d] {
                             EnemFilterState::Changes c;
                             c.selectedDifficulties = toggled(state_.selectedDifficulties, d);
                             set(state_.copyWith(std::move(c)));
                           },
                           "enem-filter-difficulty-" + std::string(queryValue(d))));
      s->pack_start(*flow, Gtk::PACK_SHRINK);
    }
    // Passes on both the areas, which the tag model works with, and the chosen tags. The selector
    // schedules its own redraw, so nothing in the tag section is rebuilt at this point.
    tags_->setState(state_.selectedDisciplines, state_.selectedTags);
    {
      auto* s = section(*statusBox_, "Status", p, false);
      auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
      for (auto st : {EnemQuestionStatus::unanswered, EnemQuestionStatus::correct,
                      EnemQuestionStatus::incorrect}) {
        // The unanswered grey depends on the theme, recognised by white primary text: the usual
        // tertiary grey on dark colours, the light variant otherwise. Correct and incorrect keep
        // the same accent on both.
        const Color accent = st == EnemQuestionStatus::correct     ? palette::kSuccess
                             : st == EnemQuestionStatus::incorrect ? palette::kErrorRed
                             : colors().primaryText == palette::kWhite
                                 ? palette::kTertiaryText
                                 : palette::kLightTertiaryText;
        const char32_t icon = st == EnemQuestionStatus::correct     ? bank_icons::kCorrect
                              : st == EnemQuestionStatus::incorrect ? bank_icons::kWrong
                                                                    : bank_icons::kUnanswered;
        rows->pack_start(*statusRow(
                             looks_, std::string(label(st)), state_.selectedStatuses.contains(st),
                             accent, icon, p,
                             [this, st] {
                               EnemFilterState::Changes c;
                               c.selectedStatuses = toggled(state_.selectedStatuses, st);
                               set(state_.copyWith(std::move(c)));
                             },
                             "enem-filter-status-" + std::string(dbValue(st))),
                         Gtk::PACK_SHRINK);
      }
      s->pack_start(*rows, Gtk::PACK_SHRINK);
    }
    middle().show_all();
  }

  EnemFilterState state_;
  std::vector<int64_t> years_;
  Gtk::Box* dynamic_ = nullptr;
  Gtk::Box* tagsSection_ = nullptr;
  Gtk::Box* statusBox_ = nullptr;
  EnemTagSelector* tags_ = nullptr;
};

// Opens either editor. With no overlay host around `context` nothing is shown and an empty
// PushResult comes back. `wide` has to match the layout the content was built with, and maxWidth
// applies to the dialog only.
PushResult presentEditor(Gtk::Widget& context, Gtk::Widget& content, bool wide, int maxWidth) {
  OverlayHost* host = OverlayHost::of(context);
  if (!host) return PushResult();
  content.show_all();
  if (wide) {
    DialogOptions o;
    o.barrier = palette::kBlackA8A;
    o.maxWidth = maxWidth;
    o.maxHeight = 640;
    return host->showDialog(content, o);
  }
  SheetOptions o;
  // A sheet is limited by a share of the height and not by pixels: 0.92 of 800 gives 736. Longer
  // content scrolls in the shell's middle.
  o.maxHeightFraction = 0.92;
  return host->showSheet(content, o);
}

// Measures the whole window, since `context` may be a small button or a narrow column. Its own
// width is only the fallback for when there is no toplevel. The answer is used once on opening, so
// an open editor keeps its form when the window is resized.
bool wideWindow(Gtk::Widget& context) {
  Gtk::Widget* top = context.get_toplevel();
  return bankIsLarge(top ? top->get_allocated_width() : context.get_allocated_width());
}

// ---- active filter bars ----

Gtk::Widget* chipsBar(QuestionsDisplayNotifier& d, const std::vector<ActiveFilterChip>& chips,
                      std::function<void()> onClearAll,
                      std::function<void(const std::string&, const std::any&)> onRemove) {
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_name("bank-active-filters");
  // EXTERNAL lets the row be wider than the window and scroll without showing a scrollbar.
  // Vertically the bar never scrolls, so its height follows the chips.
  scroll->set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_NEVER);
  scroll->set_propagate_natural_height(true);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_margin_start(16);
  row->set_margin_end(16);
  row->set_margin_bottom(8);
  auto* clear = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 4);
  clear->set_name("bank-active-clear");
  clear->setPadding({10, 5, 10, 5});
  clear->setPainter([](cairo_t* cr, double w, double h) {
    // The half-pixel inset centres the 1 pixel stroke inside the widget: at a width of 100 the
    // path runs from 0.5 to 99.5 and the line covers 0 to 100, crisp and uncut. Filling with
    // preserve keeps the path for the stroke.
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, (h - 1) / 2);
    canvas::setColour(cr, kFilterRed.withOpacity(0.12));
    cairo_fill_preserve(cr);
    canvas::setColour(cr, kFilterRed.withOpacity(0.35));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  auto* ci = Gtk::make_managed<GlyphIcon>(bank_icons::kEraser, 12, kFilterRed);
  ci->set_valign(Gtk::ALIGN_CENTER);
  clear->box().pack_start(*ci, Gtk::PACK_SHRINK);
  clear->box().pack_start(*filterText("Limpar", 11, 600, kFilterRed), Gtk::PACK_SHRINK);
  clear->setOnTap(std::move(onClearAll));
  setPointerCursor(*clear);
  row->pack_start(*clear, Gtk::PACK_SHRINK);
  const Color text = d.textPrimary();
  // One shared copy of the callback serves all the chips, however many there are, and stays alive
  // as long as any of their handlers does.
  auto remove = std::make_shared<std::function<void(const std::string&, const std::any&)>>(
      std::move(onRemove));
  for (const auto& c : chips) {
    auto* chip = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
    chip->set_name("bank-active-chip-" + c.kind + "-" + c.valueText);
    chip->setPadding({10, 5, 6, 5});
    chip->setPainter([](cairo_t* cr, double w, double h) {
      canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, (h - 1) / 2);
      canvas::setColour(cr, kFilterPurple.withOpacity(0.15));
      cairo_fill_preserve(cr);
      canvas::setColour(cr, kFilterPurple.withOpacity(0.40));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    });
    auto* l = filterText(c.label, 11, 500, text);
    l->set_valign(Gtk::ALIGN_CENTER);
    chip->box().pack_start(*l, Gtk::PACK_SHRINK);
    auto* x = Gtk::make_managed<Surface>();
    x->set_name("bank-active-remove-" + c.kind + "-" + c.valueText);
    x->box().pack_start(*Gtk::make_managed<GlyphIcon>(bank_icons::kClose, 12, text));
    x->set_valign(Gtk::ALIGN_CENTER);
    // Kind and value are copied into the handler, because the list of chips may be gone by the
    // time of the tap. The receiver has to use the kind to know what type the std::any holds. An
    // empty callback is tolerated and makes the tap do nothing.
    x->setOnTap([remove, kind = c.kind, value = c.value] {
      if (*remove) (*remove)(kind, value);
    });
    setPointerCursor(*x);
    chip->box().pack_start(*x, Gtk::PACK_SHRINK);
    row->pack_start(*chip, Gtk::PACK_SHRINK);
  }
  scroll->add(*row);
  scroll->show_all();
  return scroll;
}

}  // namespace

PushResult showFilterDialog(Gtk::Widget& context, const QuestionFilterState& current,
                            QuestionsDisplayNotifier& display,
                            const std::vector<OlympiadOption>& olympiads,
                            const std::vector<SubjectOption>& subjects) {
  const bool wide = wideWindow(context);
  // One `wide` value feeds both the content's layout and the way it is opened, so a two-column
  // editor cannot end up in a sheet. The constructor copies the filter and the lists, so the
  // caller's need not outlive this call.
  auto* content = Gtk::manage(new FilterContent(display, current, olympiads, subjects, wide));
  return presentEditor(context, *content, wide, 780);
}

PushResult showEnemFilterSheet(Gtk::Widget& context, const std::vector<int64_t>& years,
                               const EnemFilterState& current, QuestionsDisplayNotifier& display,
                               EnemTagFetch fetchTags) {
  const bool wide = wideWindow(context);
  auto* content =
      Gtk::manage(new EnemFilterContent(display, current, years, !wide, std::move(fetchTags)));
  return presentEditor(context, *content, wide, 520);
}

Gtk::Widget* activeFiltersBar(QuestionsDisplayNotifier& display, const QuestionFilterState& filter,
                              const std::vector<OlympiadOption>& olympiads,
                              const std::vector<SubjectOption>& subjects,
                              std::function<void()> onClearAll,
                              std::function<void(const std::string&, const std::any&)> onRemove) {
  // With no active filter there is no bar at all. Callers must check for null before adding the
  // result to a container.
  if (filter.isEmpty()) return nullptr;
  return chipsBar(display, activeFilterChips(filter, olympiads, subjects), std::move(onClearAll),
                  std::move(onRemove));
}

Gtk::Widget* enemActiveFiltersBar(
    QuestionsDisplayNotifier& display, const EnemFilterState& filter,
    std::function<void()> onClearAll,
    std::function<void(const std::string&, const std::any&)> onRemove) {
  // Returns null for an empty filter, like the olympiad bar, and the same check is needed.
  if (filter.isEmpty()) return nullptr;
  return chipsBar(display, enemActiveFilterChips(filter), std::move(onClearAll),
                  std::move(onRemove));
}

}  // namespace pexaro
