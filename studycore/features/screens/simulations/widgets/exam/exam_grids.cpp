/*
 * Builds the exam sheet's contents by pulling values from the controller and passing them down to
 * small painted widgets. Both grids do this in refresh(), which reuses the widgets already on
 * screen and creates or deletes some only when the set of cards or the number of questions
 * changes. The statistics also refresh themselves when the remaining time notifies, while the
 * question cells wait for their owner. Taps travel the other way, from a cell through the grid's
 * callback with a zero-based index. Cards and cells compare new values with those they hold, so
 * repeated refreshes cost little.
 */
#include "features/screens/simulations/widgets/exam/exam_grids.h"

#include <gtkmm.h>

#include <algorithm>

#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"
#include "features/screens/simulations/controllers/simulation_exam_controller.h"
#include "features/screens/simulations/widgets/exam/exam_view_paint.h"
#include "features/screens/simulations/widgets/exam/exam_views_rules.h"

namespace pexaro {

namespace {

constexpr Color kSheetCardSurface{palette::kSurface};
constexpr Color kSheetCardBorder{palette::kTileBorder};
constexpr Color kSheetCellOpen{palette::kSurface};
constexpr Color kSheetCellBorder{palette::kOutline};
// A minimum, as it is used as a size request: the flow box may allocate a larger cell, so paint()
// works from the width and height it is given.
constexpr int kSheetCell = 40;

}  // namespace

namespace examsheet {

// One statistic: the icon and the label in capitals over the value in the item's colour.
class StatCard : public Surface {
 public:
  explicit StatCard(const ExamStatItem& item) {
    set_name("exam-stat-card");
    set_hexpand(true);
    box().set_spacing(6);
    setPadding(EdgeInsets::symmetric(14, 12));
    setPainter([](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 12, kSheetCardSurface, kSheetCardBorder);
    });
    auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    icon_ = Gtk::make_managed<GlyphIcon>(item.icon, 14, item.colour);
    head->pack_start(*icon_, Gtk::PACK_SHRINK);
    LabelStyle st;
    st.size = 10.5;
    st.weight = 700;
    st.colour = palette::kSecondaryText;
    st.letterSpacing = 0.8;
    st.ellipsize = true;
    label_ = styledLabel(upperCaseLabel(item.label), st);
    // Lets a long label be cut short instead of raising the card's minimum width, which in a
    // homogeneous row would widen its neighbour too.
    label_->set_ellipsize(Pango::ELLIPSIZE_END);
    label_->set_hexpand(true);
    head->pack_start(*label_, Gtk::PACK_EXPAND_WIDGET);
    box().pack_start(*head, Gtk::PACK_SHRINK);
    value_ = exampaint::label(item.value, 20, 700, item.colour, item.monospaced, true);
    value_->set_name("exam-stat-value");
    box().pack_start(*value_, Gtk::PACK_SHRINK);
    item_ = item;
  }

  void setItem(const ExamStatItem& item) {
    // Each change of the remaining seconds refreshes all the cards; those whose item is unchanged
    // stop here and skip the text and style work.
    if (item == item_) return;
    item_ = item;
    icon_->setCodePoint(item.icon);
    icon_->setColour(item.colour);
    label_->set_text(upperCaseLabel(item.label));
    value_->set_text(item.value);
    // Size 20 and weight 700 repeat the constructor's values, so that an updated card looks the
    // same as a newly built one.
    exampaint::restyle(*value_, 20, 700, item.colour, item.monospaced, true);
  }
  const ExamStatItem& item() const { return item_; }

 private:
  static std::string upperCaseLabel(const std::string& text) { return examUpperCase(text); }
  // The item now shown. ExamStatsGrid::refresh() reads its label to tell whether this card can be
  // kept.
  ExamStatItem item_;
  GlyphIcon* icon_ = nullptr;
  Gtk::Label* label_ = nullptr;
  Gtk::Label* value_ = nullptr;
};

// A question number of the sheet: gold when current, green when answered, a faint brand tint
// while an open cell is hovered, and the flag in the corner when marked for review.
class SheetQuestionCell : public Surface {
 public:
  // The index is zero-based but shown one-based: index 0 gives the text "1" and the name
  // "exam-sheet-cell-1".
  SheetQuestionCell(int64_t index, std::function<void()> onTap) : index_(index) {
    set_name("exam-sheet-cell-" + std::to_string(index + 1));
    set_size_request(kSheetCell, kSheetCell);
    setHoverable(true);
    number_ = exampaint::label(std::to_string(index + 1), 13, 500, examcolour::kMuted, false, true);
    number_->set_halign(Gtk::ALIGN_CENTER);
    number_->set_valign(Gtk::ALIGN_CENTER);
    set_vexpand(false);
    box().pack_start(*number_, Gtk::PACK_EXPAND_WIDGET);
    setPainter([this](cairo_t* cr, double w, double h) { paint(cr, w, h); });
    // Hover can change the number's colour as well as the background, so a plain redraw would not
    // be enough.
    signalHover().connect([this](bool) { restyle(); });
    setOnTap(std::move(onTap));
    // Needed here because a first setState() with three false values matches the defaults and
    // returns without styling anything.
    restyle();
  }

  void setState(bool answered, bool flagged, bool current) {
    if (answered == answered_ && flagged == flagged_ && current == current_) return;
    answered_ = answered;
    flagged_ = flagged;
    current_ = current;
    restyle();
  }
  // Both the number's colour and the painted background come from this one result, so they cannot
  // disagree. The review flag is left out because it can accompany any look.
  ExamSheetCellLook look() const { return examSheetCellLook(current_, answered_, hovered()); }
  bool flagged() const { return flagged_; }

 private:
  void restyle() {
    const ExamSheetCellLook l = look();
    Color c = examcolour::kMuted;
    if (l == ExamSheetCellLook::current) c = examcolour::kGold;
    if (l == ExamSheetCellLook::answered) c = examcolour::kGreen;
    if (l == ExamSheetCellLook::openHovered) c = palette::kGreyD0;
    exampaint::restyle(*number_, 13, current_ || answered_ ? 700 : 500, c, false, true);
    // The tooltip names every state, including those the colour cannot show together. Index 2,
    // current, unanswered and flagged reads "Questão 3, atual, em branco, para revisar".
    set_tooltip_text(std::string("Questão ") + std::to_string(index_ + 1) +
                     (current_ ? ", atual" : "") + (answered_ ? ", respondida" : ", em branco") +
                     (flagged_ ? ", para revisar" : ""));
    queue_draw();
  }

  void paint(cairo_t* cr, double w, double h) const {
    switch (look()) {
      case ExamSheetCellLook::current:
        // The path is inset by 1 because the 2 px stroke is centred on it: in a 40 px cell it runs
        // from 1 to 39 and the stroke covers 0 to 2 and 38 to 40.
        canvas::roundedRect(cr, 1, 1, w - 2, h - 2, 9);
        canvas::setColour(cr, examcolour::kGold.withOpacity(0.2));
        // Keeps the path after filling, so that the border below strokes the same outline.
        cairo_fill_preserve(cr);
        canvas::setColour(cr, examcolour::kGold);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        break;
      case ExamSheetCellLook::answered:
        canvas::borderedRect(cr, w, h, 9, examcolour::kGreen.withOpacity(0.2),
                             examcolour::kGreen.withOpacity(0.5));
        break;
      case ExamSheetCellLook::openHovered:
        canvas::borderedRect(cr, w, h, 9, examcolour::kBrand.withOpacity(0.14),
                             examcolour::kBrand.withOpacity(0.55));
        break;
      case ExamSheetCellLook::open:
        canvas::borderedRect(cr, w, h, 9, kSheetCellOpen, kSheetCellBorder);
        break;
    }
    // Drawn last so that it lies over whichever background was painted, and placed from the right
    // edge so that it stays in the corner of a wider cell.
    if (flagged_) exampaint::glyph(cr, examicon::kFlag, w - 9, 9, 10, examcolour::kAmber);
  }

  int64_t index_;
  bool answered_ = false, flagged_ = false, current_ = false;
  Gtk::Label* number_ = nullptr;
};

// A small tinted, bordered square and its label.
class LegendDot : public Gtk::Box {
 public:
  LegendDot(Color colour, const std::string& text) : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 6) {
    auto* dot = Gtk::make_managed<Gtk::DrawingArea>();
    dot->set_size_request(12, 12);
    dot->set_valign(Gtk::ALIGN_CENTER);
    // Capturing the raw pointer is fine because the handler belongs to the same widget; the colour
    // is copied since the parameter is gone by the time of drawing.
    dot->signal_draw().connect([dot, colour](const Cairo::RefPtr<Cairo::Context>& cr) {
      canvas::borderedRect(cr->cobj(), dot->get_allocated_width(), dot->get_allocated_height(), 3,
                           colour.withOpacity(0.25), colour);
      return true;
    });
    pack_start(*dot, Gtk::PACK_SHRINK);
    pack_start(*exampaint::label(text, 12, 500, palette::kSecondaryText), Gtk::PACK_SHRINK);
  }
};

}  // namespace examsheet

// ---- ExamStatsGrid ----

ExamStatsGrid::ExamStatsGrid(SimulationExamController& controller)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 10), controller_(controller) {
  set_name("exam-stats-grid");
  // The rows are packed straight into this box. Any other child added to it would be deleted when
  // refresh() lays the cards out again.
  rows_ = this;
  ticking_ = controller_.remaining().addListener([this] { refresh(); });
  refresh();
}

ExamStatsGrid::~ExamStatsGrid() = default;

void ExamStatsGrid::refresh() {
  ExamStatsInput in;
  in.remainingSeconds = controller_.remainingSeconds();
  in.timerLabel = controller_.timerLabel();
  in.answered = controller_.book().answeredCount();
  in.total = controller_.total();
  in.pending = controller_.pending();
  in.flagged = controller_.flaggedCount();
  in.code = controller_.code();
  const std::vector<ExamStatItem> items = examStatItems(in);

  // Same cards as before: update them in place; a card added or dropped: lay out again.
  std::vector<examsheet::StatCard*> cards;
  // Collects the cards row by row, left to right, which is the order of the items. The empty
  // filler box of an odd last row fails the cast and is skipped.
  for (Gtk::Widget* row : rows_->get_children())
    if (auto* box = dynamic_cast<Gtk::Box*>(row))
      for (Gtk::Widget* cell : box->get_children())
        if (auto* card = dynamic_cast<examsheet::StatCard*>(cell)) cards.push_back(card);
  // Labels are compared as well as the count, since one card replaced by another leaves the count
  // equal. When the counts differ the loop never starts, so it cannot index past the end of the
  // cards.
  bool same = cards.size() == items.size();
  for (std::size_t i = 0; same && i < items.size(); ++i)
    same = cards[i]->item().label == items[i].label;
  if (same) {
    for (std::size_t i = 0; i < items.size(); ++i) cards[i]->setItem(items[i]);
    return;
  }
  // Deleting a row also destroys the managed cards in it, so the pointers gathered above must not
  // be used from here on.
  for (Gtk::Widget* row : rows_->get_children()) delete row;
  // Two cards per row. Five items make rows starting at 0, 2 and 4, and the last gets an empty box
  // so that its card keeps half the width.
  for (std::size_t i = 0; i < items.size(); i += 2) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    row->set_homogeneous(true);
    row->pack_start(*Gtk::make_managed<examsheet::StatCard>(items[i]), Gtk::PACK_EXPAND_WIDGET);
    if (i + 1 < items.size())
      row->pack_start(*Gtk::make_managed<examsheet::StatCard>(items[i + 1]),
                      Gtk::PACK_EXPAND_WIDGET);
    else
      row->pack_start(*Gtk::make_managed<Gtk::Box>(), Gtk::PACK_EXPAND_WIDGET);
    rows_->pack_start(*row, Gtk::PACK_SHRINK);
  }
  // Widgets start hidden in GTK 3, so rows created after the sheet was shown would otherwise stay
  // invisible.
  show_all();
}

// ---- ExamQuestionGrid ----

ExamQuestionGrid::ExamQuestionGrid(SimulationExamController& controller,
                                   std::function<void(int64_t)> onSelect)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), controller_(controller), onSelect_(std::move(onSelect)) {
  set_name("exam-question-grid");
  flow_ = Gtk::make_managed<Gtk::FlowBox>();
  // The cells handle taps themselves, so the flow box must not add its own selection on top.
  flow_->set_selection_mode(Gtk::SELECTION_NONE);
  flow_->set_column_spacing(8);
  flow_->set_row_spacing(8);
  // Sets the narrowest grid: five 40 px cells and four 8 px gaps need at least 232 px.
  flow_->set_min_children_per_line(5);
  flow_->set_max_children_per_line(30);
  flow_->set_homogeneous(true);
  flow_->set_can_focus(false);
  pack_start(*flow_, Gtk::PACK_SHRINK);
  refresh();
}

ExamQuestionGrid::~ExamQuestionGrid() = default;

// Cells are added and removed only at the end, so each remaining cell keeps its index and its tap
// callback stays right. With no questions all cells go and the last loop does nothing.
void ExamQuestionGrid::refresh() {
  const int64_t n = controller_.total();
  while (static_cast<int64_t>(cells_.size()) < n) {
    const int64_t i = static_cast<int64_t>(cells_.size());
    auto* cell = Gtk::make_managed<examsheet::SheetQuestionCell>(i, [this, i] {
      if (onSelect_) onSelect_(i);
    });
    flow_->add(*cell);
    // The flow box wraps each added cell in a FlowBoxChild, which would otherwise take a keyboard
    // focus stop of its own.
    if (auto* child = dynamic_cast<Gtk::FlowBoxChild*>(cell->get_parent()))
      child->set_can_focus(false);
    cell->show_all();
    cells_.push_back(cell);
  }
  while (static_cast<int64_t>(cells_.size()) > n) {
    // The wrapper is what gets deleted, taking the cell with it; deleting the cell alone would
    // leave an empty slot. It has to be looked up before the pointer is dropped from the list.
    Gtk::Widget* child = cells_.back()->get_parent();
    cells_.pop_back();
    delete child;
  }
  // Every cell is told its state, but only changed ones restyle: moving from index 2 to 3 with no
  // other change touches just those two.
  const int64_t current = controller_.index();
  for (int64_t i = 0; i < n; ++i)
    cells_[static_cast<std::size_t>(i)]->setState(controller_.isIndexAnswered(i),
                                                  controller_.isIndexFlagged(i), i == current);
}

// ---- ExamGridLegend ----

ExamGridLegend::ExamGridLegend() : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 14) {
  set_name("exam-grid-legend");
  pack_start(*Gtk::make_managed<examsheet::LegendDot>(examcolour::kGold, "Atual"),
             Gtk::PACK_SHRINK);
  pack_start(*Gtk::make_managed<examsheet::LegendDot>(examcolour::kGreen, "Respondida"),
             Gtk::PACK_SHRINK);
  pack_start(*Gtk::make_managed<examsheet::LegendDot>(examcolour::kMuted, "Em branco"),
             Gtk::PACK_SHRINK);
  // An icon instead of a square, because the flag is a mark added to a cell in any of the three
  // states above.
  auto* flag = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  flag->pack_start(*Gtk::make_managed<GlyphIcon>(examicon::kFlag, 12, examcolour::kAmber),
                   Gtk::PACK_SHRINK);
  flag->pack_start(*exampaint::label("Revisar", 12, 500, palette::kSecondaryText),
                   Gtk::PACK_SHRINK);
  pack_start(*flag, Gtk::PACK_SHRINK);
}

}  // namespace pexaro
