/*
 * Lays out a display formula as a container of pieces that wrap into centred rows. The constructor
 * splits the source and makes one child per piece. Measuring and allocation both take their rows
 * from rowsFor, so the height asked for matches the rows later placed. debugUnlockTap is separate:
 * it wraps a widget to count taps.
 */
#include "core/widgets/block_math.h"

#include <gtkmm.h>

#include <algorithm>
#include <cmath>

#include "core/utils/debug_unlock.h"
#include "core/utils/math_line_breaker.h"
#include "zeph_latex/parser/parse_latex.h"
#include "zeph_latex_view/math_view.h"

namespace pexaro {

namespace {
// One hook shared by all blocks, empty until set; a change reaches only blocks built afterwards.
BlockMath::FormulaView& formulaView() {
  static BlockMath::FormulaView view;
  return view;
}
}  // namespace

void BlockMath::setFormulaView(FormulaView view) {
  formulaView() = std::move(view);
}

Gtk::Widget* typesetFormula(const std::string& tex, double fontSize, Color color) {
  zeph::latex::MathView::Style style;
  style.displayMode = true;
  style.fontSize = fontSize;
  style.color = color.argb();
  auto* view = Gtk::make_managed<zeph::latex::MathView>(tex, style);
  // The view has no parent yet, so it is deleted here; the null result lets the caller fall back.
  if (view->result()->hasErrors()) {
    delete view;
    return nullptr;
  }
  return view;
}

BlockMath::BlockMath(const std::string& tex, double fontSize, Color color,
                     Fallback onErrorFallback) {
  // The default realize handler serves only widgets without a window of their own.
  set_has_window(false);
  set_redraw_on_allocate(false);
  set_name("block-math");
  set_halign(Gtk::ALIGN_FILL);
  spacing_ = static_cast<int>(std::lround(0.45 * fontSize));
  auto pieces = splitDisplayMath(tex);
  // Keeps at least one child, even when the split yields nothing.
  if (pieces.empty()) pieces.push_back(tex);
  for (const auto& piece : pieces) {
    // Tries the installed hook, then the caller's fallback, then a label with the raw source.
    Gtk::Widget* view = formulaView() ? formulaView()(piece, fontSize, color) : nullptr;
    if (!view && onErrorFallback) view = onErrorFallback(piece);
    if (!view) view = Gtk::make_managed<Gtk::Label>(piece);
    add(*view);
    ++lines_;
  }
}

Gtk::SizeRequestMode BlockMath::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

// The minimum is the widest single child, since each can take its own row; the natural width puts
// all in one row.
void BlockMath::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = natural = 0;
  int shown = 0;
  for (auto* c : children_) {
    if (!c->get_visible()) continue;
    int m = 0, n = 0;
    c->get_preferred_width(m, n);
    minimum = std::max(minimum, m);
    natural += n + (shown++ ? spacing_ : 0);
  }
}

void BlockMath::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

// Fills rows greedily, as half-open index ranges. With widths 100, 60 and 80, spacing 9 and width
// 180, the first two need 169 and the third would make 258, giving [0,2) and [2,3).
std::vector<std::pair<size_t, size_t>> BlockMath::rowsFor(int width) const {
  std::vector<std::pair<size_t, size_t>> rows;
  size_t begin = 0;
  int used = 0;
  for (size_t i = 0; i < children_.size(); ++i) {
    int m = 0, n = 0;
    children_[i]->get_preferred_width(m, n);
    if (!children_[i]->get_visible()) n = 0;
    const int need = (i == begin ? 0 : spacing_) + n;
    // The i > begin test gives an overwide child its own row instead of an empty one before it.
    if (i > begin && used + need > width) {
      rows.emplace_back(begin, i);
      begin = i;
      used = n;
    } else {
      used += need;
    }
  }
  if (begin < children_.size()) rows.emplace_back(begin, children_.size());
  return rows;
}

int BlockMath::rowCountFor(int width) const {
  return static_cast<int>(rowsFor(width).size());
}

void BlockMath::get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const {
  int h = 0;
  const auto rows = rowsFor(width);
  for (size_t r = 0; r < rows.size(); ++r) {
    int rowH = 0;
    for (size_t i = rows[r].first; i < rows[r].second; ++i) {
      if (!children_[i]->get_visible()) continue;
      int wm = 0, wn = 0, m = 0, n = 0;
      children_[i]->get_preferred_width(wm, wn);
      // Measured at the width on_size_allocate will grant, so an overwide child is asked for its
      // height at the row's width.
      children_[i]->get_preferred_height_for_width(std::min(wn, std::max(width, 1)), m, n);
      rowH = std::max(rowH, n);
    }
    h += rowH + (r ? spacing_ : 0);
  }
  minimum = natural = h;
}

void BlockMath::get_preferred_height_vfunc(int& minimum, int& natural) const {
  int m = 0, n = 0;
  get_preferred_width_vfunc(m, n);
  get_preferred_height_for_width_vfunc(std::max(n, 1), minimum, natural);
}

void BlockMath::on_size_allocate(Gtk::Allocation& a) {
  set_allocation(a);
  const int width = a.get_width();
  // Without an own window, children are placed in the parent window's coordinates, so positions
  // start from the allocation's origin.
  int y = a.get_y();
  for (const auto& [begin, end] : rowsFor(width)) {
    // Sizes are collected first because centring needs the row's total width and height.
    std::vector<int> widths, heights;
    int total = 0, rowH = 0;
    for (size_t i = begin; i < end; ++i) {
      int wm = 0, wn = 0, m = 0, n = 0;
      children_[i]->get_preferred_width(wm, wn);
      const int w = children_[i]->get_visible() ? std::min(wn, width) : 0;
      children_[i]->get_preferred_height_for_width(std::max(w, 1), m, n);
      widths.push_back(w);
      heights.push_back(n);
      total += w + (i == begin ? 0 : spacing_);
      rowH = std::max(rowH, n);
    }
    // A 169 wide row in 180 starts 5 in; an overlong row starts at the left edge.
    int x = a.get_x() + std::max(0, (width - total) / 2);
    for (size_t i = begin; i < end; ++i) {
      const size_t k = i - begin;
      Gtk::Allocation c(x, y + (rowH - heights[k]) / 2, widths[k], heights[k]);
      children_[i]->size_allocate(c);
      x += widths[k] + spacing_;
    }
    y += rowH + spacing_;
  }
}

Gtk::Widget* debugUnlockTap(Gtk::Widget& child) {
  auto* box = Gtk::make_managed<Gtk::EventBox>();
  box->set_name("debug-unlock-tap");
  box->set_visible_window(false);
  box->add_events(Gdk::BUTTON_PRESS_MASK);
  // Presses the child leaves alone (its empty parts, plain labels) come up to the box.
  box->signal_button_press_event().connect([](GdkEventButton* e) {
    // GTK sends extra event types for double and triple clicks; the type test counts each press
    // once.
    if (e->button == 1 && e->type == GDK_BUTTON_PRESS) DebugUnlock::registerTap();
    return false;
  });
  box->add(child);
  return box;
}

}  // namespace pexaro
