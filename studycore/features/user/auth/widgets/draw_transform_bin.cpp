/*
 * Draws the child through an off-screen group when opacity, scale or drop differs from its resting
 * value, and directly otherwise. The setters queue a redraw only on a real change.
 */
#include "features/user/auth/widgets/draw_transform_bin.h"

#include <algorithm>

namespace pexaro {

DrawTransformBin::DrawTransformBin() {
  set_visible_window(false);
  set_above_child(false);
}

void DrawTransformBin::setOpacity(double opacity) {
  opacity = std::clamp(opacity, 0.0, 1.0);
  if (opacity == opacity_) return;
  opacity_ = opacity;
  queue_draw();
}

void DrawTransformBin::setScale(double scale) {
  if (scale == scale_) return;
  scale_ = scale;
  queue_draw();
}

void DrawTransformBin::setDrop(double fraction) {
  if (fraction == drop_) return;
  drop_ = fraction;
  queue_draw();
}

bool DrawTransformBin::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (opacity_ >= 1 && scale_ == 1 && drop_ == 0) return Gtk::EventBox::on_draw(cr);
  if (opacity_ <= 0) return true;
  const double w = get_allocated_width(), h = get_allocated_height();
  cairo_t* c = cr->cobj();
  cairo_push_group(c);
  // Read from the bottom up: the child's centre goes to the origin, is scaled there, then returns
  // with the drop added. At height 100 and drop 0.1 the centre lands at y = 60. Popping the group
  // restores the earlier matrix.
  cairo_translate(c, w / 2, h / 2 + drop_ * h);
  cairo_scale(c, scale_, scale_);
  cairo_translate(c, -w / 2, -h / 2);
  Gtk::EventBox::on_draw(cr);
  cairo_pop_group_to_source(c);
  cairo_paint_with_alpha(c, opacity_);
  return true;
}

}  // namespace pexaro
