#pragma once
// Confetti, the one-shot celebration around a page, the full-screen overlay with its loading
// form, and the full-screen countdown the owner drives second by second.

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtkmm/drawingarea.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/overlay.h>

#include "core/theme/color.h"
#include "core/widgets/celebration_rules.h"

namespace Gtk {
class Box;
class Label;
}  // namespace Gtk

namespace pexaro {

class AnimationController;
class ImplicitValue;
class Ticker;
class WidgetTickerProvider;

// A burst of paper rectangles from one point; never takes pointer input.
class ConfettiLayer : public Gtk::DrawingArea {
 public:
  ConfettiLayer(ConfettiConfig config, double originX = 0.5, double originY = 0);
  ~ConfettiLayer() override;
  // Emits for the config's emission time; the particles then fall out of view.
  void fire();
  bool running() const;
  std::size_t particleCount() const { return particles_.size(); }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_realize() override;

 private:
  struct Particle {
    double x, y, vx, vy, w, h, angle, spin;
    Color colour;
  };
  void step(double dtFrames);
  ConfettiConfig config_;
  double ox_, oy_;
  std::vector<Particle> particles_;
  std::mt19937 random_{20250101};
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<Ticker> ticker_;
  double elapsedMs_ = 0, lastMs_ = 0, nextEmitMs_ = 0;
};

// Wraps a page; the first time `celebrate` holds it fires confetti (unless motion is reduced),
// plays the sound and calls onCelebrated. Fires at most once in its life.
class CelebrationOverlay : public Gtk::Overlay {
 public:
  CelebrationOverlay(Gtk::Widget& child, bool celebrate, std::string sound,
                     std::function<void()> onCelebrated);
  // The owner rebuilt it with a new `celebrate`.
  void update(bool celebrate);
  bool fired() const { return fired_; }
  ConfettiLayer& confetti() { return confetti_; }

 protected:
  void on_map() override;

 private:
  void maybeFire();
  ConfettiLayer confetti_;
  bool celebrate_;
  std::string sound_;
  std::function<void()> onCelebrated_;
  bool fired_ = false;
};

// Covers everything with a dark backdrop that swallows all input; content centred.
class FullscreenOverlay : public Gtk::EventBox {
 public:
  explicit FullscreenOverlay(Gtk::Widget& child, Color backdrop = Color(0xE6000000),
                             bool blocking = true);
  static FullscreenOverlay* loading(const std::string& message = "Carregando simulado...");

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  Color backdrop_;
};

// The countdown to an exam's start: a shrinking ring with the seconds. It runs no timer: the
// owner calls setSeconds whenever its clock ticks.
class FullscreenCountdownOverlay : public FullscreenOverlay {
 public:
  FullscreenCountdownOverlay(int seconds, int totalSeconds, std::function<void()> onComplete,
                             bool playSound, Color backdrop = Color(0xE6000000));
  ~FullscreenCountdownOverlay() override;
  void setSeconds(int seconds);
  int seconds() const { return state_.seconds(); }
  double pulse() const;

 private:
  void refresh();
  Gtk::Box* column_;
  Gtk::Label* heading_ = nullptr;
  Gtk::Label* number_ = nullptr;
  Gtk::Label* hint_ = nullptr;
  Gtk::DrawingArea* ring_ = nullptr;
  int total_;
  int side_ = 200;
  std::function<void()> onComplete_;
  CountdownState state_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> pulse_;
};

}  // namespace pexaro
