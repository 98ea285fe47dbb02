/*
 * Lays children out side by side at one common height. GTK asks for a height at a given width;
 * rowHeight() splits that width with matchedHeightWidths() and takes the tallest child's natural
 * height. on_size_allocate() repeats the same split, so children get the widths they were measured
 * at. Changes to the children, flex or gap queue a new layout.
 */
#include "core/widgets/matched_height_row.h"

#include <algorithm>

#include "core/widgets/layout_rules.h"

namespace pexaro {

MatchedHeightRow::MatchedHeightRow(std::vector<int> flex, double gap)
    : flex_(std::move(flex)), gap_(gap) {
  set_has_window(false);
  set_redraw_on_allocate(false);
}

MatchedHeightRow::~MatchedHeightRow() {
  for (auto* c : std::vector<Gtk::Widget*>(children_)) c->unparent();
}

void MatchedHeightRow::append(Gtk::Widget& child) {
  add(child);
}

void MatchedHeightRow::setFlex(std::vector<int> flex) {
  if (flex == flex_) return;
  flex_ = std::move(flex);
  queue_resize();
}

void MatchedHeightRow::setGap(double gap) {
  if (gap == gap_) return;
  gap_ = gap;
  queue_resize();
}

void MatchedHeightRow::on_add(Gtk::Widget* child) {
  children_.push_back(child);
  child->set_parent(*this);
  queue_resize();
}

void MatchedHeightRow::on_remove(Gtk::Widget* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  // Read before unparent(), which may drop the last reference to the child.
  const bool visible = child->get_visible();
  child->unparent();
  children_.erase(it);
  if (visible) queue_resize();
}

GType MatchedHeightRow::child_type_vfunc() const {
  return Gtk::Widget::get_type();
}

void MatchedHeightRow::forall_vfunc(gboolean, GtkCallback callback, gpointer data) {
  // A copy is walked because the callback may remove children, which would invalidate iterators
  // into children_.
  for (auto* c : std::vector<Gtk::Widget*>(children_)) callback(c->gobj(), data);
}

Gtk::SizeRequestMode MatchedHeightRow::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

void MatchedHeightRow::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = natural = 0;
  for (auto* c : children_) {
    int m = 0, n = 0;
    c->get_preferred_width(m, n);
    natural += n;
  }
  // Gaps lie only between children: three with a gap of 16 give 48 - 16 = 32. Counting at least
  // one child makes an empty row 0 instead of -16.
  natural += static_cast<int>(gap_ * std::max<std::size_t>(children_.size(), 1) - gap_);
}

int MatchedHeightRow::rowHeight(int width) const {
  const auto widths = matchedHeightWidths(width, flex_, gap_);
  int h = 0;
  for (std::size_t i = 0; i < children_.size() && i < widths.size(); ++i) {
    int m = 0, n = 0;
    // A narrow row can leave a child no width, so it is measured at 1 or more.
    children_[i]->get_preferred_height_for_width(std::max(1, widths[i]), m, n);
    h = std::max(h, n);
  }
  return h;
}

void MatchedHeightRow::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                            int& natural) const {
  minimum = natural = rowHeight(width);
}

void MatchedHeightRow::get_preferred_height_vfunc(int& minimum, int& natural) const {
  int m = 0, n = 0;
  get_preferred_width_vfunc(m, n);
  // With no width given, the height is the one needed at the natural width.
  minimum = natural = rowHeight(n);
}

void MatchedHeightRow::on_size_allocate(Gtk::Allocation& a) {
  set_allocation(a);
  const auto widths = matchedHeightWidths(a.get_width(), flex_, gap_);
  // Every child takes the row's height, which the tallest child set.
  const int H = a.get_height();
  // Kept as a double so fractional gaps add up: from 0, widths of 100 and a gap of 10.5 place
  // children at 0, 110 and 221.
  double x = a.get_x();
  for (std::size_t i = 0; i < children_.size() && i < widths.size(); ++i) {
    Gtk::Allocation c(static_cast<int>(x), a.get_y(), widths[i], H);
    children_[i]->size_allocate(c);
    x += widths[i] + gap_;
  }
}

}  // namespace pexaro
