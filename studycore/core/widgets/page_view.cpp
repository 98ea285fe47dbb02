/*
 * Turns drags and page requests into one fractional page number and scrolls the row of pages to
 * match it. `position_` holds that number: a drag sets it directly, setPage() moves it to a whole
 * page, and its value signal leads to applyPosition(), which sets the scroll offset. When a drag
 * ends, the settle rule picks a page from position and speed and hands it to setPage().
 */
#include "core/widgets/page_view.h"

#include <gtkmm.h>

#include <algorithm>
#include <cmath>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"

namespace pexaro {

int PageViewRule::settle(double position, double velocity, int pageCount) {
  // Positive velocity heads for higher pages: from 1.2 a fast forward fling goes to 2, while a
  // slow release rounds to 1.
  if (pageCount <= 0) return 0;
  int target;
  if (velocity > kFlingVelocity)
    target = static_cast<int>(std::ceil(position));
  else if (velocity < -kFlingVelocity)
    target = static_cast<int>(std::floor(position));
  else
    target = static_cast<int>(std::lround(position));
  return std::clamp(target, 0, pageCount - 1);
}

PageView::PageView()
    : ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      position_(std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(300), 0.0,
                                                curves::easeOutCubic)) {
  set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_NEVER);
  set_kinetic_scrolling(false);
  row_.set_homogeneous(true);
  add(row_);
  row_.show();
  position_->signalValue().connect([this] { applyPosition(position_->value()); });
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK);
  drag_ = Gtk::GestureDrag::create(*this);
  drag_->set_propagation_phase(Gtk::PHASE_CAPTURE);
  drag_->signal_drag_begin().connect([this](double, double) {
    dragStart_ = position_->value();
    lastDx_ = velocity_ = 0;
    lastTime_ = g_get_monotonic_time();
  });
  drag_->signal_drag_update().connect([this](double dx, double) {
    if (pageWidth_ <= 0) return;
    const gint64 now = g_get_monotonic_time();
    // In pages per second, negated because dragging left shows higher pages: 40 pixels left in 16
    // ms at width 400 gives 6.25. Events with equal times keep the last speed, which avoids
    // dividing by zero.
    if (now > lastTime_) velocity_ = -(dx - lastDx_) / pageWidth_ * 1e6 / double(now - lastTime_);
    lastDx_ = dx;
    lastTime_ = now;
    dragTo(dragStart_ - dx / pageWidth_);
  });
  drag_->signal_drag_end().connect([this](double, double) {
    setPage(PageViewRule::settle(position_->value(), velocity_, pageCount()));
  });
}

PageView::~PageView() = default;

void PageView::addPage(Gtk::Widget& page) {
  pages_.push_back(&page);
  row_.pack_start(page, Gtk::PACK_EXPAND_WIDGET);
  page.show();
  if (pageWidth_ > 0) page.set_size_request(pageWidth_, -1);
}

void PageView::setPage(int index, bool animate) {
  // With no pages both bounds are 0, as std::clamp needs an upper bound not below the lower.
  index = std::clamp(index, 0, std::max(0, pageCount() - 1));
  if (animate)
    position_->setTarget(index);
  else
    position_->jumpTo(index);
  if (passing_) return;  // the move reports the pages it passes
  if (index != page_) {
    page_ = index;
    pageChanged_.emit(index);
  }
}

void PageView::setAnimationDuration(std::chrono::milliseconds duration) {
  position_->setDuration(duration);
}

double PageView::position() const {
  return position_->value();
}

void PageView::dragTo(double pages) {
  position_->jumpTo(std::clamp(pages, 0.0, double(std::max(0, pageCount() - 1))));
}

void PageView::applyPosition(double pages) {
  auto adj = get_hadjustment();
  if (adj) adj->set_value(pages * pageWidth_);
  positionChanged_.emit(pages);
  if (!passing_ || pageCount() == 0) return;
  const int nearest = std::clamp(static_cast<int>(std::lround(pages)), 0, pageCount() - 1);
  if (nearest != page_) {
    page_ = nearest;
    pageChanged_.emit(nearest);
  }
}

void PageView::on_size_allocate(Gtk::Allocation& allocation) {
  const int width = allocation.get_width();
  if (width != pageWidth_) {
    // Pages are exactly as wide as the view; only on a width change, to avoid resize loops.
    pageWidth_ = width;
    for (auto* p : pages_) p->set_size_request(width, -1);
  }
  Gtk::ScrolledWindow::on_size_allocate(allocation);
  // Runs after the base class has updated the scroll range, which could otherwise clamp the new
  // offset: page 2 moves from 800 at width 400 to 1000 at width 500.
  applyPosition(position_->value());
}

}  // namespace pexaro
