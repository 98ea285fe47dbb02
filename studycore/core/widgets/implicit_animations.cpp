#include "core/widgets/implicit_animations.h"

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

AnimatedOpacity::~AnimatedOpacity() = default;

void AnimatedOpacity::setOpacity(double opacity) {
  value_->setTarget(opacity);
}
double AnimatedOpacity::opacity() const {
  return value_->value();
}

FadeIn::FadeIn(std::chrono::milliseconds duration, Curve curve)
    : AnimatedOpacity(duration, 0.0, curve) {}

void FadeIn::on_map() {
  AnimatedOpacity::on_map();
  setOpacity(1);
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
  child.show();
  set_visible_child(child);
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

std::optional<double> LookMemory::shown(const std::string& key) const {
  auto it = state_->shown.find(key);
  if (it == state_->shown.end()) return std::nullopt;
  return it->second;
}

void LookMemory::noteMove(Move move) const {
  auto& moves = state_->moves;
  if (moves.size() >= 32) moves.erase(moves.begin());
  moves.push_back(std::move(move));
}

LookMotion::LookMotion(Gtk::Widget& widget, std::chrono::milliseconds duration, Curve curve,
                       double initial)
    : ticks_(std::make_unique<WidgetTickerProvider>(widget)),
      value_(std::make_unique<ImplicitValue>(*ticks_, duration, initial, curve)),
      duration_(duration),
      curve_(curve),
      start_(initial) {
  GtkWidget* w = widget.gobj();
  value_->signalValue().connect([this, w] {
    if (memory_) memory_->remember(key_, value_->value());
    gtk_widget_queue_draw(w);
  });
}

LookMotion::~LookMotion() = default;

LookMotion& LookMotion::attach(Gtk::Widget& widget, const std::string& slot,
                               std::chrono::milliseconds duration, Curve curve, double initial) {
  auto* look = new LookMotion(widget, duration, curve, initial);
  // The widget owns it: it goes when the widget is finalised (or the slot is given again).
  widget.set_data(Glib::Quark("pexaro-look:" + slot), look,
                  [](void* p) { delete static_cast<LookMotion*>(p); });
  return *look;
}

LookMotion& LookMotion::remembered(Gtk::Widget& widget, const std::string& slot,
                                   std::chrono::milliseconds duration, Curve curve,
                                   const LookMemory& memory, const std::string& key,
                                   double target) {
  LookMotion& look = attach(widget, slot, duration, curve, memory.shown(key).value_or(target));
  look.memory_ = memory;
  look.key_ = key;
  memory.remember(key, look.value());
  if (look.value() != target) memory.noteMove({key, look.value(), target, duration});
  look.setTarget(target);
  return look;
}

LookMotion& LookMotion::hover(CardSurface& card, std::chrono::milliseconds duration, Curve curve) {
  LookMotion& look = attach(card, "hover", duration, curve, card.hovered() ? 1 : 0);
  card.signalHover().connect([&look](bool on) { look.setTarget(on ? 1 : 0); });
  return look;
}

LookMotion* LookMotion::find(Gtk::Widget& widget, const std::string& slot) {
  return static_cast<LookMotion*>(widget.get_data(Glib::Quark("pexaro-look:" + slot)));
}

double LookMotion::value() const {
  return value_->value();
}
double LookMotion::target() const {
  return value_->target();
}
void LookMotion::setTarget(double target) {
  value_->setTarget(target);
}
void LookMotion::jumpTo(double value) {
  value_->jumpTo(value);
}
bool LookMotion::animating() const {
  return value_->isAnimating();
}
void LookMotion::onStep(std::function<void()> step) {
  value_->signalValue().connect(std::move(step));
}

}  // namespace pexaro
