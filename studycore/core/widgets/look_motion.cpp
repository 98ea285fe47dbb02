/*
 * Eases a number kept on a widget and redraws the widget when it changes. attach() stores the look
 * in the widget's data under a slot name, and find() reads it back by that name. An ImplicitValue
 * holds the number, and its signal drives the redraw. A look made by remembered() also writes each
 * value to a LookMemory, so the next build can start from there.
 */
#include "core/widgets/look_motion.h"

#include <gtkmm/widget.h>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/widgets/card_surface.h"

namespace pexaro {

std::optional<double> LookMemory::shown(const std::string& key) const {
  auto it = state_->shown.find(key);
  if (it == state_->shown.end()) return std::nullopt;
  return it->second;
}

void LookMemory::noteMove(Move move) const {
  auto& moves = state_->moves;
  // Dropping the oldest at 32 before adding keeps the list at 32 or fewer.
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

// Defined here because unique_ptr needs the complete types, which the header only
// forward-declares.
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
  // A key with no record starts at the target, so no move is noted. With 0.4 recorded and a target
  // of 1, the look starts at 0.4, notes a move from 0.4 to 1 and eases.
  LookMotion& look = attach(widget, slot, duration, curve, memory.shown(key).value_or(target));
  look.memory_ = memory;
  look.key_ = key;
  // Recorded at once, since the signal handler writes only when the value signals.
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
  // Connected after the constructor's handler, so a remembered value is already written when step
  // runs.
  value_->signalValue().connect(std::move(step));
}

}  // namespace pexaro
