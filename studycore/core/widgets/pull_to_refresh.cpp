#include "core/widgets/pull_to_refresh.h"

#include <gtkmm/adjustment.h>

#include <algorithm>
#include <cmath>

#include "core/log/log.h"
#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/router/navigator.h"
#include "core/widgets/canvas.h"

namespace pexaro {

namespace {

constexpr int kIndicatorSize = 40;
// One wheel click or a touchpad's scroll unit, in pixels of pull.
constexpr double kScrollStep = 40;
constexpr auto kWheelEnd = std::chrono::milliseconds(260);

}  // namespace

void PullToRefreshState::move(double delta) {
  if (refreshing_) return;
  travel_ = std::max(0.0, travel_ + delta);
}

bool PullToRefreshState::release() {
  const bool start = !refreshing_ && PullToRefreshRule::triggers(travel_);
  travel_ = 0;
  if (start) refreshing_ = true;
  return start;
}

void PullToRefreshState::setRefreshing(bool on) {
  refreshing_ = on;
  if (on) travel_ = 0;
}

double PullToRefreshState::offset() const {
  if (refreshing_) return PullToRefreshRule::kRestPull;
  return std::min(PullToRefreshRule::pullFor(travel_), PullToRefreshRule::kMaxPull);
}

double PullToRefreshState::progress() const {
  if (refreshing_) return 1;
  return std::clamp(PullToRefreshRule::pullFor(travel_) / PullToRefreshRule::kTrigger, 0.0, 1.0);
}

PullToRefresh::PullToRefresh(Gtk::ScrolledWindow& content, RefreshFn onRefresh, Color indicator)
    : content_(content), onRefresh_(std::move(onRefresh)), colour_(indicator) {
  set_name("pull-to-refresh");
  ticks_ = tickerProviderFor(*this);
  offset_ = std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(220), 0,
                                            curves::easeOutCubic);
  offset_->signalValue().connect([this] {
    queue_resize();
    indicator_.queue_draw();
  });
  spin_ = std::make_unique<AnimationController>(*ticks_, std::chrono::milliseconds(900));
  spin_->signalValue().connect([this] { indicator_.queue_draw(); });

  add(content_);
  indicator_.set_name("pull-indicator");
  indicator_.set_size_request(kIndicatorSize, kIndicatorSize);
  indicator_.set_halign(Gtk::ALIGN_CENTER);
  indicator_.set_valign(Gtk::ALIGN_START);
  indicator_.signal_draw().connect(sigc::mem_fun(*this, &PullToRefresh::paint));
  add_overlay(indicator_);
  set_overlay_pass_through(indicator_, true);
  signal_get_child_position().connect(sigc::mem_fun(*this, &PullToRefresh::onChildPosition), false);

  // Wheel and touchpad: scrolling up while the list is at its top pulls.
  content_.add_events(Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK | Gdk::BUTTON_PRESS_MASK |
                      Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK | Gdk::TOUCH_MASK);
  content_.signal_scroll_event().connect(sigc::mem_fun(*this, &PullToRefresh::onScroll), false);

  // Mouse and touch: a drag that starts with the list at its top. The sequence is claimed only
  // once it is clearly a pull, so taps on the list still reach its items.
  drag_ = Gtk::GestureDrag::create(content_);
  drag_->set_propagation_phase(Gtk::PHASE_CAPTURE);
  drag_->signal_drag_begin().connect([this](double, double) {
    dragging_ = enabled_ && !state_.refreshing() && atTop();
    lastDragDy_ = 0;
  });
  drag_->signal_drag_update().connect([this](double, double dy) {
    if (!dragging_) return;
    pullBy(dy - lastDragDy_);
    lastDragDy_ = dy;
    if (state_.offset() > 8) drag_->set_state(Gtk::EVENT_SEQUENCE_CLAIMED);
  });
  drag_->signal_drag_end().connect([this](double, double) {
    if (dragging_) release();
    dragging_ = false;
  });
  indicator_.show();
}

PullToRefresh::~PullToRefresh() {
  lifetime_.invalidate();
  wheelEnd_.cancel();
}

bool PullToRefresh::atTop() const {
  auto adj = const_cast<Gtk::ScrolledWindow&>(content_).get_vadjustment();
  return !adj || adj->get_value() <= adj->get_lower() + 0.5;
}

void PullToRefresh::pullBy(double dy) {
  if (!enabled_ || state_.refreshing()) return;
  state_.move(dy);
  showOffset(false);
}

void PullToRefresh::release() {
  wheelEnd_.cancel();
  if (state_.release()) {
    ++refreshes_;
    runRefresh();
  }
  showOffset(true);
}

void PullToRefresh::setRefreshing(bool on) {
  if (on == state_.refreshing()) return;
  state_.setRefreshing(on);
  if (on)
    spin_->repeat();
  else
    spin_->stop();
  showOffset(true);
}

void PullToRefresh::runRefresh() {
  spin_->repeat();
  spawn([](PullToRefresh* self, LifetimeObserver alive, RefreshFn fn) -> Task<void> {
    try {
      if (fn) co_await fn();
    } catch (const std::exception& e) {
      // The list's owner reports its own failures; the control only stops spinning.
      debugLog("PullToRefresh: {}", e.what());
    }
    if (!alive) co_return;
    self->state_.finish();
    self->spin_->stop();
    self->showOffset(true);
  }(this, lifetime_.observer(), onRefresh_));
}

void PullToRefresh::showOffset(bool animate) {
  if (animate)
    offset_->setTarget(state_.offset());
  else
    offset_->jumpTo(state_.offset());
  queue_resize();
  indicator_.queue_draw();
}

double PullToRefresh::indicatorOffset() const {
  return offset_->value();
}

bool PullToRefresh::onScroll(GdkEventScroll* e) {
  double dy = 0;
  if (e->direction == GDK_SCROLL_UP)
    dy = kScrollStep;
  else if (e->direction == GDK_SCROLL_DOWN)
    dy = -kScrollStep;
  else if (e->direction == GDK_SCROLL_SMOOTH)
    dy = -e->delta_y * kScrollStep;
  const bool stop = gdk_event_is_scroll_stop_event(reinterpret_cast<GdkEvent*>(e));
  if (!enabled_ || state_.refreshing()) return false;
  // Only a pull from the top; scrolling back down first undoes the pull.
  if (!state_.pulling() && (dy <= 0 || !atTop())) return false;
  state_.move(dy);
  showOffset(false);
  if (stop || !state_.pulling()) {
    release();
  } else {
    // Wheels send no end of gesture: a short pause ends the pull.
    wheelEnd_.start(kWheelEnd, [this] { release(); });
  }
  return true;
}

bool PullToRefresh::onChildPosition(Gtk::Widget* widget, Gdk::Rectangle& rect) {
  if (widget != &indicator_) return false;
  const int w = get_allocated_width();
  rect.set_x((w - kIndicatorSize) / 2);
  // Hidden above the top edge at rest; its bottom edge follows the pull.
  rect.set_y(static_cast<int>(std::lround(offset_->value())) - kIndicatorSize);
  rect.set_width(kIndicatorSize);
  rect.set_height(kIndicatorSize);
  return true;
}

bool PullToRefresh::paint(const Cairo::RefPtr<Cairo::Context>& context) {
  const double shown = offset_->value();
  if (shown <= 0.5) return true;
  cairo_t* cr = context->cobj();
  const double s = kIndicatorSize, c = s / 2;
  const double progress = state_.refreshing() ? 1 : state_.progress();
  cairo_push_group(cr);
  // A raised disc with a faint shadow.
  canvas::setColour(cr, Color(0x55000000));
  cairo_arc(cr, c, c + 1.5, c - 3, 0, 2 * M_PI);
  cairo_fill(cr);
  canvas::setColour(cr, Color(0xFF2E2E2E));
  cairo_arc(cr, c, c, c - 4, 0, 2 * M_PI);
  cairo_fill(cr);
  // The arc grows with the pull; while refreshing it spins (a still arc with reduced motion).
  const double turn = state_.refreshing() ? spin_->value() * 2 * M_PI : progress * M_PI;
  const double sweep = state_.refreshing() ? 1.5 * M_PI : std::max(0.15, progress * 1.6 * M_PI);
  cairo_set_line_width(cr, 2.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  Color arc = progress >= 1 ? colour_ : colour_.withOpacity(0.55 + 0.45 * progress);
  canvas::setColour(cr, arc);
  const double start = -M_PI / 2 + turn;
  cairo_arc(cr, c, c, c - 11, start, start + sweep);
  cairo_stroke(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, std::clamp(shown / 32.0, 0.0, 1.0));
  return true;
}

}  // namespace pexaro
