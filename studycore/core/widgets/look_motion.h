#pragma once
// A look of a widget that eases between two states (0 at rest, 1 fully on) instead of switching:
// hover and press looks, a chip's selection, a card's active border. Its painter reads value().

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/motion/curves.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

class CardSurface;
class ImplicitValue;
class WidgetTickerProvider;

// What views rebuilt from state last showed of each keyed look, so that a look changed between
// two builds (a picked swatch, a claimed mission) eases from where it was instead of switching.
// Copies share one record; the views that write it may outlive its owner.
class LookMemory {
 public:
  // A look that a rebuilt view eased from what was shown before.
  struct Move {
    std::string key;
    double from, to;
    std::chrono::milliseconds duration;
  };
  LookMemory() : state_(std::make_shared<State>()) {}
  std::optional<double> shown(const std::string& key) const;
  void remember(const std::string& key, double value) const { state_->shown[key] = value; }
  void noteMove(Move move) const;
  // The last moves (a few dozen at most), oldest first.
  const std::vector<Move>& moves() const { return state_->moves; }

 private:
  struct State {
    std::unordered_map<std::string, double> shown;
    std::vector<Move> moves;
  };
  std::shared_ptr<State> state_;
};

// A look of a widget between 0 (at rest) and 1 that eases to each new target over its duration
// (at once with reduced motion), redrawing the widget at every step. Owned by the widget.
class LookMotion {
 public:
  // Gives `widget` the look named `slot` (replacing one of that name), starting at `initial`.
  static LookMotion& attach(Gtk::Widget& widget, const std::string& slot,
                            std::chrono::milliseconds duration, Curve curve, double initial);
  // A look that starts from what `memory` last showed under `key` and heads to `target`.
  static LookMotion& remembered(Gtk::Widget& widget, const std::string& slot,
                                std::chrono::milliseconds duration, Curve curve,
                                const LookMemory& memory, const std::string& key, double target);
  static LookMotion* find(Gtk::Widget& widget, const std::string& slot);
  // The look "hover" of a card: heads to 1 while the card shows hover, back to 0 after.
  static LookMotion& hover(CardSurface& card, std::chrono::milliseconds duration,
                           Curve curve = curves::easeOut);
  ~LookMotion();

  double value() const;
  double target() const;
  void setTarget(double target);
  // Moves there without easing (a view not on screen yet).
  void jumpTo(double value);
  bool animating() const;
  // Runs at every step of the look, after the widget's redraw is queued.
  void onStep(std::function<void()> step);
  std::chrono::milliseconds duration() const { return duration_; }
  Curve curve() const { return curve_; }
  // Where the look began (what a rebuilt view took over from before it).
  double startValue() const { return start_; }

 private:
  LookMotion(Gtk::Widget& widget, std::chrono::milliseconds duration, Curve curve, double initial);
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> value_;
  std::chrono::milliseconds duration_;
  Curve curve_;
  double start_;
  std::optional<LookMemory> memory_;
  std::string key_;
};

}  // namespace pexaro
