/*
 * Eases a slot's width between two values while the child inside keeps its full width and is
 * clipped. A new target sets the start and end widths and runs the controller from 0 to 1; each of
 * its values queues a resize, and the size request then reads the width for that moment. Parent
 * layouts therefore follow the motion without knowing of it.
 */
#include "features/screens/questions/widgets/desktop/rail_width_slot.h"

#include <algorithm>
#include <cmath>

#include "core/motion/animation_controller.h"
#include "core/motion/curves.h"
#include "core/motion/frame_ticker.h"

namespace pexaro {

RailWidthSlot::RailWidthSlot() {
  set_has_window(false);
  set_hexpand(false);
  set_vexpand(true);
  ownTicks_ = std::make_unique<WidgetTickerProvider>(*this);
  ticks_ = ownTicks_.get();
  makeController();
}

RailWidthSlot::~RailWidthSlot() = default;

// The value is set to 1 before the signal is connected, so a new controller rests at the target
// and queues no resize.
void RailWidthSlot::makeController() {
  controller_ = std::make_unique<AnimationController>(*ticks_, kDuration);
  controller_->setValue(1);
  controller_->signalValue().connect([this] { queue_resize(); });
}

void RailWidthSlot::useTicker(TickerProvider& ticks) {
  // Has to be read before makeController replaces the controller that knows it.
  const bool running = controller_->isAnimating();
  ticks_ = &ticks;
  makeController();
  // A run under way starts again on the new clock from where it began.
  if (running) controller_->forward(0.0);
}

void RailWidthSlot::setTargetWidth(int width, bool animate) {
  const double target = width;
  if (!placed_ || !animate) {
    placed_ = true;
    from_ = to_ = target;
    controller_->setValue(1);
    queue_resize();
    return;
  }
  // Repeating the current target leaves a run under way alone instead of restarting it.
  if (target == to_) return;
  // Taken before the target changes: a rail turned back at 200 on its way from 52 to 276 starts
  // from 200 and does not jump.
  from_ = shownWidth();
  to_ = target;
  controller_->forward(0.0);
  queue_resize();
}

double RailWidthSlot::shownWidth() const {
  const double v = controller_->value();
  if (v >= 1) return to_;
  // With an eased value of 0.5, 52 to 276 gives 164.
  return from_ + (to_ - from_) * curves::easeOutCubic(v);
}

bool RailWidthSlot::animating() const {
  return controller_->isAnimating();
}

Gtk::SizeRequestMode RailWidthSlot::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

void RailWidthSlot::get_preferred_width_vfunc(int& minimum, int& natural) const {
  const Gtk::Widget* child = get_child();
  if (!child || !child->get_visible()) {
    minimum = natural = 0;
    return;
  }
  // Minimum equals natural, so a parent cannot squeeze the slot below the eased width.
  minimum = natural = static_cast<int>(std::lround(shownWidth()));
}

// A row lays its children out by width for their height: the eased width there too.
void RailWidthSlot::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

void RailWidthSlot::get_preferred_height_vfunc(int& minimum, int& natural) const {
  minimum = natural = 0;
  if (const Gtk::Widget* child = get_child(); child && child->get_visible())
    child->get_preferred_height(minimum, natural);
}

void RailWidthSlot::get_preferred_height_for_width_vfunc(int, int& minimum, int& natural) const {
  get_preferred_height_vfunc(minimum, natural);
}

void RailWidthSlot::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  Gtk::Widget* child = get_child();
  if (!child || !child->get_visible()) return;
  // The rail keeps its own width while the slot is narrower; the rest is clipped.
  int cmin = 0, cnat = 0;
  child->get_preferred_width(cmin, cnat);
  Gtk::Allocation a(allocation.get_x(), allocation.get_y(), std::max(allocation.get_width(), cmin),
                    allocation.get_height());
  child->size_allocate(a);
  set_clip(allocation);
}

bool RailWidthSlot::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  cr->save();
  // The slot has no window of its own to cut the wider child off, so drawing is clipped here.
  cr->rectangle(0, 0, get_allocated_width(), get_allocated_height());
  cr->clip();
  Gtk::Bin::on_draw(cr);
  cr->restore();
  return false;
}

}  // namespace pexaro
