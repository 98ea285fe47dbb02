/*
 * Wrapper widgets that animate opacity, scale, position or size when their state changes. Those
 * that run their own frames pair a ticker provider bound to the widget with an animated value, and
 * a signal handler applies each new value by setting an opacity, redrawing or allocating again.
 * The others leave the frames to GTK's stack and revealer and pass them a duration that has gone
 * through the motion rule.
 */
#include "core/widgets/implicit_animations.h"

#include <algorithm>
#include <cmath>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/widgets/card_surface.h"

namespace pexaro {

namespace {
unsigned effectiveMs(Gtk::Widget& w, std::chrono::milliseconds d) {
  return static_cast<unsigned>(AppMotion::duration(MotionPreferences::contextFor(&w), d).count());
}
}  // namespace

AnimatedOpacity::AnimatedOpacity(std::chrono::milliseconds duration, double initial, Curve curve)
    : ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      value_(std::make_unique<ImplicitValue>(*ticks_, duration, initial, curve)) {
  set_opacity(initial);
  value_->signalValue().connect([this] { set_opacity(value_->value()); });
}

// Defined here, where the ticker and value types are complete: the header only declares them, and
// unique_ptr needs the full type to delete.
AnimatedOpacity::~AnimatedOpacity() = default;

void AnimatedOpacity::setOpacity(double opacity) {
  value_->setTarget(opacity);
}
double AnimatedOpacity::opacity() const {
  return value_->value();
}

FadeIn::FadeIn(std::chrono::milliseconds duration, Curve curve)
    : AnimatedOpacity(duration, 0.0, curve) {}

// The fade starts when the widget is mapped, not when it is built. Nothing here takes the target
// back to 0, so a later map asks for the 1 already set.
void FadeIn::on_map() {
  AnimatedOpacity::on_map();
  setOpacity(1);
}

PopIn::PopIn(std::chrono::milliseconds duration, double fromScale, Curve curve)
    : ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      pop_(std::make_unique<AnimationController>(*ticks_, duration)),
      fromScale_(fromScale),
      curve_(curve) {
  pop_->setValue(1);
  pop_->signalValue().connect([this] { queue_draw(); });
}

PopIn::~PopIn() = default;

void PopIn::replay() {
  pop_->forward(0);
  queue_draw();
}

bool PopIn::popping() const {
  return pop_->isAnimating();
}

double PopIn::eased() const {
  const double t = std::clamp(pop_->value(), 0.0, 1.0);
  return curve_ ? curve_(t) : t;
}

double PopIn::scale() const {
  // With fromScale_ 0.8 and an eased value of 0.5 this gives 0.8 + 0.2 * 0.5 = 0.9.
  return fromScale_ + (1 - fromScale_) * eased();
}

double PopIn::opacity() const {
  return eased();
}

bool PopIn::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (!popping()) return Gtk::Bin::on_draw(cr);
  const double w = get_allocated_width(), h = get_allocated_height(), s = scale();
  cr->save();
  // The origin moves to the centre and back around the scaling, so the centre stays put: at width
  // 100 and scale 0.8 the child spans 10 to 90.
  cr->translate(w / 2, h / 2);
  cr->scale(s, s);
  cr->translate(-w / 2, -h / 2);
  // The group makes the child one image, so overlapping parts fade together instead of showing
  // through each other.
  cr->push_group();
  Gtk::Bin::on_draw(cr);
  cr->pop_group_to_source();
  cr->paint_with_alpha(opacity());
  cr->restore();
  return false;
}

AnimatedSlide::AnimatedSlide(std::chrono::milliseconds duration, Curve curve)
    : ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      dx_(std::make_unique<ImplicitValue>(*ticks_, duration, 0.0, curve)),
      dy_(std::make_unique<ImplicitValue>(*ticks_, duration, 0.0, curve)) {
  dx_->signalValue().connect([this] { queue_allocate(); });
  dy_->signalValue().connect([this] { queue_allocate(); });
}

AnimatedSlide::~AnimatedSlide() = default;

void AnimatedSlide::setOffset(double dxFraction, double dyFraction) {
  dx_->setTarget(dxFraction);
  dy_->setTarget(dyFraction);
}

void AnimatedSlide::jumpTo(double dxFraction, double dyFraction) {
  dx_->jumpTo(dxFraction);
  dy_->jumpTo(dyFraction);
}

// The widget keeps the allocation it was given and only the child moves, its size unchanged: an
// offset of 0.5 in a width of 300 shifts it 150 pixels right.
void AnimatedSlide::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  if (auto* c = get_child()) {
    Gtk::Allocation a = allocation;
    a.set_x(a.get_x() + static_cast<int>(std::lround(dx_->value() * allocation.get_width())));
    a.set_y(a.get_y() + static_cast<int>(std::lround(dy_->value() * allocation.get_height())));
    c->size_allocate(a);
  }
}

CrossFade::CrossFade(std::chrono::milliseconds duration) {
  set_transition_type(Gtk::STACK_TRANSITION_TYPE_CROSSFADE);
  set_transition_duration(effectiveMs(*this, duration));
  set_homogeneous(false);
  set_interpolate_size(true);
}

void CrossFade::show(Gtk::Widget& child) {
  if (child.get_parent() != this) add(child);
  // GTK's stack ignores a request for a hidden child, so the child is shown before it is selected.
  child.show();
  set_visible_child(child);
}

FadeSwap::FadeSwap(std::chrono::milliseconds duration)
    : ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      fade_(std::make_unique<AnimationController>(*ticks_, duration)) {
  fade_->setValue(1);
  fade_->signalValue().connect([this] {
    const double t = fade_->value();
    if (current_) current_->set_opacity(t);
    if (leaving_) leaving_->set_opacity(1 - t);
  });
}

FadeSwap::~FadeSwap() = default;

void FadeSwap::addChild(Gtk::Widget& child) {
  attach(child, 0, 0);
  // Only the shown child is visible, whatever show_all() does around it later.
  child.show_all();
  child.set_no_show_all(true);
  if (!current_)
    current_ = &child;
  else
    child.hide();
}

bool FadeSwap::fading() const {
  return fade_->isAnimating();
}

std::chrono::milliseconds FadeSwap::duration() const {
  return fade_->duration();
}

void FadeSwap::showChild(Gtk::Widget& child) {
  if (&child == current_) return;
  if (child.get_parent() != this) {
    // The first child is simply shown: there is nothing to fade from.
    const bool first = !current_;
    addChild(child);
    if (first) return;
  }
  // A swap during a fade drops the child still leaving at once. This must come before
  // child.show(), since that child may be the very one asked for again.
  if (leaving_) {
    leaving_->hide();
    leaving_->set_opacity(1);
  }
  leaving_ = current_;
  current_ = &child;
  child.show();
  if (!get_mapped()) {
    fade_->setValue(1);
    child.set_opacity(1);
    if (leaving_) leaving_->hide();
    leaving_ = nullptr;
    return;
  }
  child.set_opacity(0);
  // The old child is hidden only when the fade ends, which then lets the grid shrink to the new
  // one.
  fade_->forward(0.0, [this] {
    if (!leaving_) return;
    leaving_->hide();
    leaving_->set_opacity(1);
    leaving_ = nullptr;
  });
}

AnimatedReveal::AnimatedReveal(std::chrono::milliseconds duration, Gtk::RevealerTransitionType type)
    : duration_(duration) {
  set_transition_type(type);
}

void AnimatedReveal::setShown(bool shown) {
  // Read the motion setting at each change: the user may switch it while the app runs.
  set_transition_duration(effectiveMs(*this, duration_));
  set_reveal_child(shown);
}

}  // namespace pexaro
