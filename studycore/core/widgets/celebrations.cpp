#include "core/widgets/celebrations.h"

#include <gtkmm.h>

#include <cmath>

#include "core/async/task.h"
#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/app_theme.h"
#include "core/utils/audio_helper.h"
#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/responsive_widgets.h"

namespace pexaro {

using namespace palette;

// ---- Confetti ------------------------------------------------------------------------------

ConfettiLayer::ConfettiLayer(ConfettiConfig config, double originX, double originY)
    : config_(std::move(config)),
      ox_(originX),
      oy_(originY),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)) {
  set_name("confetti");
  set_can_focus(false);
}

ConfettiLayer::~ConfettiLayer() = default;

void ConfettiLayer::on_realize() {
  Gtk::DrawingArea::on_realize();
  // Its own window would otherwise catch the pointer over whatever lies below: an empty input
  // shape and pass-through let presses, scrolls and hovers reach the page.
  if (GdkWindow* w = gtk_widget_get_window(GTK_WIDGET(gobj()))) {
    cairo_region_t* none = cairo_region_create();
    gdk_window_input_shape_combine_region(w, none, 0, 0);
    cairo_region_destroy(none);
    gdk_window_set_pass_through(w, TRUE);
  }
}

bool ConfettiLayer::running() const {
  return ticker_ && ticker_->isActive();
}

void ConfettiLayer::fire() {
  elapsedMs_ = lastMs_ = nextEmitMs_ = 0;
  ticker_ = ticks_->createTicker();
  ticker_->start([this](std::chrono::milliseconds e) {
    const double now = static_cast<double>(e.count());
    const double dt = std::min(now - lastMs_, 50.0);
    lastMs_ = now;
    elapsedMs_ = now;
    const double w = get_allocated_width(), h = get_allocated_height();
    std::uniform_real_distribution<double> unit(0, 1);
    // One burst at once, then at each frame an emission with the given probability.
    const int frames = static_cast<int>(std::max(1.0, std::round(dt / (1000.0 / 60))));
    int emissions = nextEmitMs_ == 0 ? 1 : 0;
    nextEmitMs_ = 1;
    if (elapsedMs_ < config_.emissionMs && emissions == 0)
      for (int f = 0; f < frames; ++f) emissions += unit(random_) < config_.frequency ? 1 : 0;
    for (int e = 0; e < emissions; ++e) {
      for (int i = 0; i < config_.particles; ++i) {
        const double a = config_.direction ? *config_.direction : unit(random_) * 2 * M_PI;
        const double f = config_.minForce + unit(random_) * (config_.maxForce - config_.minForce);
        const double pw = 20 + unit(random_) * 10;
        particles_.push_back(
            {ox_ * w, oy_ * h, std::cos(a) * f, std::sin(a) * f, pw, pw / 2, unit(random_) * M_PI,
             (unit(random_) - 0.5) * 0.4,
             config_.colours[static_cast<std::size_t>(unit(random_) * config_.colours.size()) %
                             config_.colours.size()]});
      }
    }
    step(dt / (1000.0 / 60));
    std::erase_if(particles_, [h](const Particle& p) { return p.y > h + 40; });
    if (elapsedMs_ >= config_.emissionMs && particles_.empty()) ticker_->stop();
    queue_draw();
  });
}

void ConfettiLayer::step(double frames) {
  for (auto& p : particles_) {
    p.vx *= std::pow(1 - config_.drag, frames);
    p.vy = p.vy * std::pow(1 - config_.drag, frames) + config_.gravity * frames;
    p.x += p.vx * frames;
    p.y += p.vy * frames;
    p.angle += p.spin * frames;
  }
}

bool ConfettiLayer::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  cairo_t* c = cr->cobj();
  for (const auto& p : particles_) {
    cairo_save(c);
    cairo_translate(c, p.x, p.y);
    cairo_rotate(c, p.angle);
    // Paper turning over: the visible height follows the spin.
    cairo_scale(c, 1, std::max(0.15, std::fabs(std::cos(p.angle * 1.7))));
    cairo_rectangle(c, -p.w / 2, -p.h / 2, p.w, p.h);
    canvas::setColour(c, p.colour);
    cairo_fill(c);
    cairo_restore(c);
  }
  return true;
}

// ---- Celebration overlay -------------------------------------------------------------------

CelebrationOverlay::CelebrationOverlay(Gtk::Widget& child, bool celebrate, std::string sound,
                                       std::function<void()> onCelebrated)
    : confetti_(celebrationConfetti(), 0.5, 0),
      celebrate_(celebrate),
      sound_(std::move(sound)),
      onCelebrated_(std::move(onCelebrated)) {
  set_name("celebration-overlay");
  add(child);
  add_overlay(confetti_);
  set_overlay_pass_through(confetti_, true);
}

void CelebrationOverlay::on_map() {
  Gtk::Overlay::on_map();
  maybeFire();
}

void CelebrationOverlay::update(bool celebrate) {
  celebrate_ = celebrate;
  maybeFire();
}

void CelebrationOverlay::maybeFire() {
  if (fired_ || !celebrate_ || !get_mapped()) return;
  fired_ = true;
  if (!AppMotion::isReduced(MotionPreferences::contextFor(this))) confetti_.fire();
  spawn(AudioHelper::play(sound_));
  // Desktops have no haptic motor: the impulse is left out.
  if (onCelebrated_) onCelebrated_();
}

// ---- Full-screen overlay -------------------------------------------------------------------

FullscreenOverlay::FullscreenOverlay(Gtk::Widget& child, Color backdrop, bool blocking)
    : backdrop_(backdrop) {
  set_name("fullscreen-overlay");
  set_visible_window(false);
  set_above_child(blocking);  // the overlay itself takes every pointer event
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::SCROLL_MASK |
             Gdk::POINTER_MOTION_MASK);
  if (blocking) {
    signal_button_press_event().connect([](GdkEventButton*) { return true; });
    signal_button_release_event().connect([](GdkEventButton*) { return true; });
    signal_scroll_event().connect([](GdkEventScroll*) { return true; });
  }
  child.set_halign(Gtk::ALIGN_CENTER);
  child.set_valign(Gtk::ALIGN_CENTER);
  add(child);
}

bool FullscreenOverlay::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  canvas::setColour(cr->cobj(), backdrop_);
  cr->paint();
  return Gtk::EventBox::on_draw(cr);
}

FullscreenOverlay* FullscreenOverlay::loading(const std::string& message) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->set_name("loading-content");
  auto* spinner = Gtk::make_managed<ArcSpinner>(40, 3, kBrandPurple);
  spinner->set_halign(Gtk::ALIGN_CENTER);
  column->pack_start(*spinner, Gtk::PACK_SHRINK);
  auto* label = styledLabel(message, {16, 600, kWhite, 0, 0, false, false, 0.5});
  label->set_margin_top(20);
  column->pack_start(*label, Gtk::PACK_SHRINK);
  auto* overlay = Gtk::make_managed<FullscreenOverlay>(*column);
  // Responsive sizes once the overlay knows its window.
  overlay->signal_map().connect([overlay, label, column] {
    const Responsive r(windowMetricsOf(*overlay));
    applyLabelStyle(*label, {r.text(16), 600, kWhite, 0, 0, false, false, 0.5});
    label->set_margin_top(static_cast<int>(std::lround(20 * r.scaleFactor())));
    (void)column;
  });
  return overlay;
}

// ---- Countdown overlay ---------------------------------------------------------------------

FullscreenCountdownOverlay::FullscreenCountdownOverlay(int seconds, int totalSeconds,
                                                       std::function<void()> onComplete,
                                                       bool playSound, Color backdrop)
    : FullscreenOverlay(*Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0), backdrop),
      total_(totalSeconds),
      onComplete_(std::move(onComplete)),
      state_(seconds, playSound),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      pulse_(std::make_unique<AnimationController>(*ticks_, std::chrono::milliseconds(400))) {
  set_name("countdown-overlay");
  column_ = static_cast<Gtk::Box*>(get_child());
  heading_ = Gtk::make_managed<Gtk::Label>();
  heading_->set_name("countdown-heading");
  column_->pack_start(*heading_, Gtk::PACK_SHRINK);
  ring_ = Gtk::make_managed<Gtk::DrawingArea>();
  ring_->set_name("countdown-ring");
  ring_->set_halign(Gtk::ALIGN_CENTER);
  ring_->set_size_request(232, 232);
  auto* ringOverlay = Gtk::make_managed<Gtk::Overlay>();
  ringOverlay->add(*ring_);
  auto* centre = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  centre->set_halign(Gtk::ALIGN_CENTER);
  centre->set_valign(Gtk::ALIGN_CENTER);
  number_ = Gtk::make_managed<Gtk::Label>();
  number_->set_name("countdown-number");
  centre->pack_start(*number_, Gtk::PACK_SHRINK);
  auto* seg = Gtk::make_managed<Gtk::Label>("seg");
  seg->set_name("countdown-unit");
  centre->pack_start(*seg, Gtk::PACK_SHRINK);
  ringOverlay->add_overlay(*centre);
  ringOverlay->set_halign(Gtk::ALIGN_CENTER);
  column_->pack_start(*ringOverlay, Gtk::PACK_SHRINK);
  hint_ = Gtk::make_managed<Gtk::Label>("Prepare-se!");
  hint_->set_name("countdown-hint");
  column_->pack_start(*hint_, Gtk::PACK_SHRINK);
  pulse_->signalValue().connect([this] { ring_->queue_draw(); });
  ring_->signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
    cairo_t* c = cr->cobj();
    const double w = ring_->get_allocated_width(), h = ring_->get_allocated_height();
    const double scale = pulse();
    cairo_translate(c, w / 2, h / 2);
    cairo_scale(c, scale, scale);
    const double radius = (side_ - 10) / 2.0;  // the area leaves room for the pulse
    cairo_set_line_width(c, 10);
    cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
    cairo_arc(c, 0, 0, radius, 0, 2 * M_PI);
    canvas::setColour(c, Color(0xFF333333));
    cairo_stroke(c);
    const double progress = countdownProgress(state_.seconds(), total_);
    canvas::setColour(c, countdownColour(state_.seconds()));
    if (progress >= 1) {
      cairo_arc(c, 0, 0, radius, 0, 2 * M_PI);
      cairo_stroke(c);
    } else if (progress > 0) {
      cairo_arc(c, 0, 0, radius, -M_PI / 2, -M_PI / 2 + progress * 2 * M_PI);
      cairo_stroke(c);
    }
    return true;
  });
  signal_size_allocate().connect([this](Gtk::Allocation&) {
    const bool wide = windowMetricsOf(*this).width >= 600;
    const int side = wide ? 200 : 160;
    if (side != side_ || ring_->get_width() <= 0) {
      side_ = side;
      ring_->set_size_request(static_cast<int>(side * 1.16), static_cast<int>(side * 1.16));
    }
  });
  refresh();
}

FullscreenCountdownOverlay::~FullscreenCountdownOverlay() = default;

double FullscreenCountdownOverlay::pulse() const {
  return 1.0 + 0.15 * curves::easeOut(pulse_->value());
}

void FullscreenCountdownOverlay::setSeconds(int seconds) {
  const auto e = state_.update(seconds);
  if (!e.pulse) return;
  refresh();
  auto* self = this;
  pulse_->forward(0.0, [self] {
    if (self->get_mapped()) self->pulse_->reverse();
  });
  if (e.sound) spawn(AudioHelper::play("countdown"));
  if (e.complete && onComplete_) onComplete_();
}

void FullscreenCountdownOverlay::refresh() {
  const Responsive r(windowMetricsOf(*this));
  const int s = state_.seconds();
  heading_->set_text(s >= 1 ? "A prova começa em" : "Iniciando...");
  applyLabelStyle(*heading_, {r.text(16), 500, kSecondaryText, 0, 0, false, false, 0.5});
  heading_->set_margin_bottom(static_cast<int>(std::lround(20 * r.scaleFactor())));
  number_->set_text(std::to_string(std::max(0, s)));
  applyLabelStyle(*number_,
                  {r.text(s < 10 ? 72 : 56), 800, countdownColour(s), 0, 1.0, false, false, 0.5});
  applyLabelStyle(*static_cast<Gtk::Label*>(
                      static_cast<Gtk::Box*>(number_->get_parent())->get_children().back()),
                  {r.text(13), 400, kSecondaryText, 0, 0, false, false, 0.5});
  applyLabelStyle(*hint_, {r.text(13), 400, kTertiaryText, 0, 0, false, false, 0.5});
  hint_->set_margin_top(static_cast<int>(std::lround(20 * r.scaleFactor())));
  hint_->set_visible(s > 0);
  hint_->set_no_show_all(s <= 0);
  ring_->queue_draw();
}

}  // namespace pexaro
