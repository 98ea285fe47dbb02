/*
 * Turns the timer controller's state into a dial, a context chip and a warning pill.
 * TimerFace::refresh() runs on elapsed-second and style notices and on a new size; it lays out the
 * centre, then hands the ring a fresh Inputs or hides it for the minimal face. The ring keeps
 * those inputs and, between refreshes, lets its ticker move the arc from a live clock or turn the
 * ambient quarter arc. Both paths end in on_draw(), which paints from painted_ and the ambient
 * angle. The controller is held by reference and must outlive the face.
 */
#include "features/screens/timer/widgets/timer_face.h"

#include <algorithm>
#include <cmath>

#include <cairo.h>
#include <glib.h>
#include <pango/pango.h>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/timer/controllers/timer_controller.h"
#include "features/screens/timer/services/timer_style_service.h"
#include "features/screens/timer/services/user_activity_service.h"
#include "features/screens/timer/widgets/timer_screen_rules.h"

namespace pexaro {

namespace timer_face_detail {

constexpr char32_t kPauseGlyph = 0xE12E;
constexpr char32_t kFocusGlyph = 0xE29E;
constexpr char32_t kBreakGlyph = 0xE096;
constexpr char32_t kFreeGlyph = 0xE1E7;
constexpr char32_t kTargetGlyph = 0xE180;
constexpr char32_t kWarningGlyph = 0xE193;
// Free pixels on each side of the dial. The ring and TimerFace::refresh() both add it twice, so a
// dial of 240 asks for 288; the two must stay equal.
constexpr int kRingPad = 24;

// Replaces the label's whole attribute list, so each call has to bring every property again. The
// size is absolute, in device units rather than points.
void setTextStyle(Gtk::Label& label, double size, int weight, Color colour, double spacing,
                  bool tabular) {
  PangoAttrList* attrs = pango_attr_list_new();
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, "Poppins");
  pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
  pango_font_description_set_weight(font, static_cast<PangoWeight>(weight));
  pango_attr_list_insert(attrs, pango_attr_font_desc_new(font));
  pango_font_description_free(font);
  // Pango wants 16-bit channels: times 257 maps 0 to 0 and 255 to exactly 65535.
  pango_attr_list_insert(attrs, pango_attr_foreground_new(colour.red() * 257, colour.green() * 257,
                                                          colour.blue() * 257));
  pango_attr_list_insert(attrs,
                         pango_attr_letter_spacing_new(static_cast<int>(spacing * PANGO_SCALE)));
  // Digits of equal width keep the text from shifting sideways as the numbers change.
  if (tabular) pango_attr_list_insert(attrs, pango_attr_font_features_new("tnum"));
  gtk_label_set_attributes(label.gobj(), attrs);
  // The label holds its own reference to the list, so this one is given back.
  pango_attr_list_unref(attrs);
}

// Read from the style config on each call, so a changed preset shows at the next refresh. Only the
// automatic preset looks at the mode and the pomodoro phase.
Color accentFor(const TimerController& c) {
  auto preset = TimerStyleService::instance().config().value().accentPreset;
  switch (preset) {
    case TimerAccentPreset::automatic:
      return Color(timer_ui::automaticAccent(c.mode(), c.pomodoroSession().currentPhase));
    case TimerAccentPreset::purple:
      return palette::kBrandPurple;
    case TimerAccentPreset::gold:
      return palette::kAccentGold;
    case TimerAccentPreset::cyan:
      return palette::kCyan;
    case TimerAccentPreset::blue:
      return palette::kInfo;
    case TimerAccentPreset::green:
      return palette::kSuccess;
    case TimerAccentPreset::pink:
      return palette::kTierMaster;
  }
  // Reached only by a value outside the listed presets.
  return palette::kAccentGold;
}

}  // namespace timer_face_detail

using namespace timer_face_detail;

// ticker_ is made from ticks_, which is declared before it: the provider is built first and
// destroyed last.
TimerProgressRing::TimerProgressRing()
    : ticks_(std::make_unique<WidgetTickerProvider>(*this)), ticker_(ticks_->createTicker()) {
  set_name("timer-progress-ring");
  // The toolkit's rule for endless motion: frames only while the ring can be seen, twenty a
  // second (the arc moves well under a pixel between two), and one a second while another
  // window has the keys (the time itself is the controller's).
  ticker_->setEndless(true);
  ticker_->setPace(std::chrono::milliseconds(50), std::chrono::seconds(1));
}

bool TimerProgressRing::ticking() const {
  return ticker_->isActive();
}

TimerProgressRing::~TimerProgressRing() {
  stopTicks();
}

// The sizes are compared before the move overwrites the old inputs; an unchanged size asks for no
// new layout.
void TimerProgressRing::setInputs(Inputs inputs) {
  bool resize = inputs.size != inputs_.size;
  inputs_ = std::move(inputs);
  // Room around the dial for the glows to fade out.
  if (resize)
    set_size_request(static_cast<int>(inputs_.size) + 2 * kRingPad,
                     static_cast<int>(inputs_.size) + 2 * kRingPad);
  refresh();
}

// Elapsed share of the target from 0 to 1: 900000 ms of 3600000 give 0.25, and overtime stays at
// 1. A missing source or a total of zero or less gives 0, which also keeps the division valid.
double TimerProgressRing::liveProgress() const {
  if (!inputs_.liveElapsedMs || inputs_.liveTotalMs <= 0) return 0;
  return std::clamp(static_cast<double>(inputs_.liveElapsedMs()) / inputs_.liveTotalMs, 0.0, 1.0);
}

double TimerProgressRing::ambientAngle() const {
  if (!sweeping_) return frozenAngle_;
  double turned = (g_get_monotonic_time() - sweepStartUs_) / 60'000'000.0;
  return std::fmod(sweepFrom_ + turned, 1.0);
}

// live() is already false while paused, so neither kind of ring ticks then. A live ring that needs
// no frames still advances, because each setInputs() sets painted_ again through refresh().
bool TimerProgressRing::needsTicks() const {
  if (ambient()) return !inputs_.paused;
  return live() && timer_ui::ringNeedsFrames(inputs_.size, inputs_.liveTotalMs);
}

void TimerProgressRing::refresh() {
  painted_ = live() ? liveProgress() : inputs_.progress.value_or(0.0);
  // The ambient sweep: starts at the second of the minute, freezes while paused or measured.
  if (ambient() && !inputs_.paused) {
    // The start is taken once per sweep; taking it at each refresh would make the arc jump. At 75
    // elapsed seconds it begins at 15/60, a quarter turn. After a pause it starts from the elapsed
    // seconds again, not from frozenAngle_.
    if (!sweeping_) {
      sweepFrom_ = static_cast<double>(inputs_.elapsedSeconds % 60) / 60.0;
      sweepStartUs_ = g_get_monotonic_time();
      sweeping_ = true;
    }
  } else if (sweeping_) {
    // The angle must be read before sweeping_ is cleared, as ambientAngle() would then return the
    // previous frozen value.
    frozenAngle_ = ambientAngle();
    sweeping_ = false;
  }
  // An unmapped ring that needs ticks falls through both branches; on_map() starts it later.
  if (needsTicks() && get_mapped())
    startTicks();
  else if (!needsTicks())
    stopTicks();
  queue_draw();
}

void TimerProgressRing::startTicks() {
  // refresh() comes here again and again during a run, so an active ticker is left alone.
  if (ticker_->isActive()) return;
  ticker_->start([this](std::chrono::milliseconds) { onTick(); });
}

void TimerProgressRing::stopTicks() {
  if (ticker_) ticker_->stop();
}

// The ambient arc moves as a whole and is redrawn in full. A measured arc is redrawn only once its
// end has moved far enough from painted_. painted_ stays put until then, so small steps add up
// instead of being lost.
void TimerProgressRing::onTick() {
  auto* self = this;
  if (self->ambient()) {
    self->queue_draw();
    return;
  }
  if (!self->inputs_.liveElapsedMs) return;
  double v = self->liveProgress();
  if (timer_ui::ringShouldRepaint(v, self->painted_,
                                  timer_ui::ringCircumference(self->inputs_.size))) {
    // The old value is kept before painted_ changes, because the damaged area spans both ends.
    const double from = self->painted_;
    self->painted_ = v;
    // Only the arc's end moved: the rest of the ring is the same pixels as the last frame.
    const double size = self->inputs_.size;
    if (auto box = timer_ui::ringMoveDamage(size, from, v)) {
      // The box is relative to the ring's square, so it gets the same centring offset that
      // on_draw() applies: 24 for a ring of 240 in a widget of 288.
      const double ox = (self->get_allocated_width() - size) / 2,
                   oy = (self->get_allocated_height() - size) / 2;
      // Rounding down moves the left edge by up to a pixel, which the extra 2 makes up for. A box
      // from 10.6 to 18.8 becomes 10 with width 11, so it reaches 21.
      self->queue_draw_area(static_cast<int>(std::floor(box->x + ox)),
                            static_cast<int>(std::floor(box->y + oy)),
                            static_cast<int>(std::ceil(box->width)) + 2,
                            static_cast<int>(std::ceil(box->height)) + 2);
    } else {
      self->queue_draw();
    }
  }
}

void TimerProgressRing::on_map() {
  Gtk::DrawingArea::on_map();
  if (needsTicks()) startTicks();
}

void TimerProgressRing::on_unmap() {
  stopTicks();
  Gtk::DrawingArea::on_unmap();
}

// Takes painted_ rather than a new live reading: a redraw asked for by something else must show
// the value from which onTick() reckons its next damage box.
RingPaint TimerProgressRing::currentPaint() const {
  RingPaint p;
  p.size = inputs_.size;
  p.value = painted_;
  p.ambient = ambient();
  p.angle = ambientAngle();
  p.paused = inputs_.paused;
  // A measured ring at 0 without a live source, such as an idle one, gets the plain track.
  p.trackGlow =
      !inputs_.paused && !p.ambient && (inputs_.liveElapsedMs || inputs_.progress.value_or(0) > 0);
  p.urgency = inputs_.urgency;
  p.colour = inputs_.colour;
  return p;
}

bool TimerProgressRing::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  ++paintCount_;
  double w = get_allocated_width(), h = get_allocated_height();
  cairo_t* c = cr->cobj();
  cairo_save(c);
  cairo_translate(c, (w - inputs_.size) / 2, (h - inputs_.size) / 2);
  paintRing(c, currentPaint(), cache_);
  cairo_restore(c);
  return true;
}

TimerFace::TimerFace(TimerController& controller, double size, bool showContext,
                     std::function<void()> onTap)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      controller_(controller),
      size_(size),
      showContext_(showContext),
      onTap_(std::move(onTap)) {
  set_name("timer-face");
  set_halign(Gtk::ALIGN_CENTER);
  // dim_ runs on this provider, so the provider is created first; being declared first, it is also
  // destroyed after it.
  ticks_ = std::make_unique<WidgetTickerProvider>(dial_);
  // The minimal face dims while paused, evenly over 200 ms.
  dim_ =
      std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(200), 1.0, curves::linear);
  dim_->signalValue().connect([this] { dial_.set_opacity(dim_->value()); });
  ring_ = Gtk::make_managed<TimerProgressRing>();
  dial_.add(*ring_);
  centre_.set_halign(Gtk::ALIGN_CENTER);
  centre_.set_valign(Gtk::ALIGN_CENTER);
  time_.set_name("timer-time");
  centre_.pack_start(time_, false, false);
  centre_.pack_start(label_, false, false);
  dots_.set_halign(Gtk::ALIGN_CENTER);
  dots_.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
    const double d = dotSize_, m = dotMargin_;
    for (int i = 0; i < dotsTotal_; ++i) {
      // Each dot takes its width plus a margin on both sides. With d = 10 and m = 3 the centres
      // fall at 8, 24 and 40, which matches the width requested in styleCentre().
      double x = m + i * (d + 2 * m) + d / 2;
      canvas::setColour(cr->cobj(), i < dotsFilled_ ? colour_ : colour_.withOpacity(0.25));
      cairo_arc(cr->cobj(), x, d / 2, d / 2, 0, 2 * M_PI);
      cairo_fill(cr->cobj());
    }
    return true;
  });
  centre_.pack_start(dots_, false, false);
  // Lies over the ring and fills the dial, so the whole square reacts to a tap and not just the
  // text.
  tapArea_ = Gtk::make_managed<Surface>();
  tapArea_->box().pack_start(centre_, true, true);
  tapArea_->set_halign(Gtk::ALIGN_FILL);
  tapArea_->set_valign(Gtk::ALIGN_FILL);
  if (onTap_) {
    tapArea_->setOnTap(onTap_);
    tapArea_->setCursorName("pointer");
  }
  dial_.add_overlay(*tapArea_);
  dial_.set_halign(Gtk::ALIGN_CENTER);
  pack_start(dial_, false, false);

  // The chip's row is keyed by its text: a new text cross-fades from the old row to the other.
  chipSwap_ = Gtk::make_managed<FadeSwap>(std::chrono::milliseconds(250));
  for (ChipRow& row : chipRows_) {
    row.box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 7);
    row.icon = Gtk::make_managed<GlyphIcon>(kFreeGlyph, 15, palette::kAccentGold);
    row.box->pack_start(*row.icon, false, false);
    row.text = Gtk::make_managed<Gtk::Label>();
    setTextStyle(*row.text, 14, 500, palette::kSecondaryText, 0.3, false);
    row.box->pack_start(*row.text, false, false);
    row.box->set_halign(Gtk::ALIGN_CENTER);
    row.box->show_all();
    chipSwap_->addChild(*row.box);
  }
  chipRows_[0].text->set_name("timer-context");
  chipSwap_->set_halign(Gtk::ALIGN_CENTER);
  if (showContext_) {
    pack_start(*chipSwap_, false, false);
    widthWatch_ = std::make_unique<WindowWidthWatch>(*this, [this] { placeChip(); });
  }

  pill_ = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  pill_->setPadding({12, 6, 12, 6});
  pill_->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, h / 2, palette::kErrorRed.withOpacity(0.12),
                         palette::kErrorRed.withOpacity(0.4));
  });
  pill_->box().pack_start(*Gtk::make_managed<GlyphIcon>(kWarningGlyph, 14, palette::kErrorRed),
                          false, false);
  pillText_.set_name("timer-warning");
  setTextStyle(pillText_, 13, 600, palette::kErrorRed, 0, true);
  pill_->box().pack_start(pillText_, false, false);
  pill_->set_halign(Gtk::ALIGN_CENTER);
  pill_->set_margin_top(10);
  pack_start(*pill_, false, false);
  // Keeps show_all_children() below from revealing the pill before there is a warning.
  pill_->set_no_show_all(true);

  // The subscriptions are the last members declared, so they are destroyed first, before the
  // widgets that refresh() touches.
  elapsedSub_ = controller_.elapsedSecondsNotifier().addListener([this] { refresh(); });
  styleSub_ = TimerStyleService::instance().config().addListener([this] { refresh(); });
  show_all_children();
  // Must follow show_all_children(), which would show an empty label, unused dots or a hidden ring
  // again.
  refresh();
}

// Defined here because the unique_ptr members point to types that the header only
// forward-declares.
TimerFace::~TimerFace() = default;

void TimerFace::setSize(double size) {
  // Changes under half a pixel are skipped. The comparison is with the last accepted size, so a
  // slow drift still gets through in the end.
  if (std::abs(size - size_) < 0.5) return;
  size_ = size;
  refresh();
}

double TimerFace::minimalOpacity() const {
  return dim_->value();
}

std::string TimerFace::contextText() const {
  return chipRows_[chipShown_].text->get_text();
}

// Sizes follow k, the side of the centre, so a smaller k shrinks everything together: at 240 the
// ring face's time is 50.4 high, the minimal one's 72. The label's spacing is 2 at full size and
// shrinks by k / size_. dotsTotal_ and colour_ must be set beforehand.
void TimerFace::styleCentre(double k, bool minimal, bool paused) {
  setTextStyle(time_, k * (minimal ? 0.30 : 0.21), 700,
               paused ? palette::kSecondaryText : palette::kWhite, 0.008 * k, true);
  label_.set_margin_top(static_cast<int>(std::lround(0.035 * k)));
  setTextStyle(label_, k * (minimal ? 0.065 : 0.045), 700,
               paused ? palette::kTertiaryText : colour_, 2.0 * k / size_, false);
  dotSize_ = k * (minimal ? 0.036 : 0.028);
  dotMargin_ = k * 0.012;
  dots_.set_size_request(static_cast<int>(std::ceil(dotsTotal_ * (dotSize_ + 2 * dotMargin_))),
                         static_cast<int>(std::ceil(dotSize_)) + 1);
  dots_.set_margin_top(static_cast<int>(std::lround(0.03 * k)));
}

void TimerFace::placeChip() {
  chipSwap_->set_margin_top(
      static_cast<int>(std::lround(timer_ui::contextChipGap(responsiveFor(*this).scaleFactor()))));
}

void TimerFace::showChip(const std::string& text, char32_t glyph) {
  // The same text is no reason to fade; its icon and colour may still have changed, on pausing or
  // on a warning.
  if (chipSet_ && chipRows_[chipShown_].text->get_text() == text) {
    ChipRow& row = chipRows_[chipShown_];
    row.icon->setCodePoint(glyph);
    row.icon->setColour(colour_);
    return;
  }
  // A new text: the other row takes it and fades in over the old one.
  const int next = chipSet_ ? 1 - chipShown_ : chipShown_;
  ChipRow& row = chipRows_[next];
  row.text->set_text(text);
  row.icon->setCodePoint(glyph);
  row.icon->setColour(colour_);
  // The name is cleared before it is given out: on the first call both are the same row, and the
  // reverse order would leave it unnamed.
  chipRows_[chipShown_].text->set_name("");
  row.text->set_name("timer-context");
  chipShown_ = next;
  chipSet_ = true;
  chipSwap_->showChild(*row.box);
}

void TimerFace::refresh() {
  auto& c = controller_;
  const bool paused = c.state() == TimerState::paused;
  const bool warning = timer_ui::faceWarningActive(c.remainingSeconds());
  const bool minimal =
      TimerStyleService::instance().config().value().faceStyle == TimerFaceStyle::minimal;
  // Set first, since the label, dots, chip and ring below all take this colour.
  colour_ = warning ? palette::kErrorRed : accentFor(c);
  const int px = static_cast<int>(size_) + 2 * kRingPad;
  dial_.set_size_request(px, px);

  // Centre: laid out at the dial's proportions, then scaled down as a whole when it would
  // reach into the margin (long times, a narrow dial).
  time_.set_text(c.formattedTime());
  std::string label = timer_ui::ringLabel(c.mode(), paused, c.pomodoroSession());
  label_.set_visible(!label.empty());
  label_.set_text(label);
  const auto& session = c.pomodoroSession();
  int n = session.config.sessionsUntilLongBreak;
  // The check on n also guards the remainder below. With n = 4, five completed sessions fill one
  // dot and four fill none.
  bool dots = c.mode() == TimerMode::pomodoro && !paused && n > 0;
  dotsTotal_ = dots ? n : 0;
  dotsFilled_ = dots ? session.completedSessions % n : 0;
  dots_.set_visible(dots);
  // Measuring starts from full size on every refresh, so an earlier reduction never carries over
  // into the next one.
  styleCentre(size_, minimal, paused);
  auto extent = [](Gtk::Label& l, int& w, int& h) {
    PangoRectangle logical;
    pango_layout_get_pixel_extents(gtk_label_get_layout(l.gobj()), nullptr, &logical);
    w = logical.width;
    h = logical.height;
  };
  int tw = 0, th = 0, lw = 0, lh = 0;
  extent(time_, tw, th);
  double contentW = tw, contentH = th;
  if (!label.empty()) {
    extent(label_, lw, lh);
    contentW = std::max<double>(contentW, lw);
    // The margins added here and for the dots repeat the fractions in styleCentre() and must
    // change along with them.
    contentH += 0.035 * size_ + lh;
  }
  if (dots) {
    contentW = std::max(contentW, dotsTotal_ * (dotSize_ + 2 * dotMargin_));
    contentH += 0.03 * size_ + dotSize_ + 1;
  }
  centreScale_ = timer_ui::ringCentreScale(size_, minimal, contentW, contentH);
  // A scale of 0.8 on a dial of 240 lays the centre out as if for 192; the inset below still
  // follows the full size.
  if (centreScale_ < 1) styleCentre(size_ * centreScale_, minimal, paused);
  dots_.queue_draw();
  int inset = static_cast<int>(size_ * (minimal ? 0.04 : 0.12));
  centre_.set_margin_start(inset);
  centre_.set_margin_end(inset);

  // Dial.
  if (minimal) {
    // Hiding the ring unmaps it, which also stops its ticker.
    ring_->set_visible(false);
    // The fade runs only on a mapped face; otherwise the opacity is set at once, so the face
    // doesn't appear halfway through it.
    if (get_mapped())
      dim_->setTarget(paused ? 0.55 : 1.0);
    else
      dim_->jumpTo(paused ? 0.55 : 1.0);
  } else {
    // Undoes a dimming left by the minimal face; the ring shows a pause in its own paint.
    dim_->jumpTo(1.0);
    ring_->set_visible(true);
    TimerProgressRing::Inputs in;
    // An idle timer without a target passes 0 rather than nothing, because a ring without progress
    // or live source is ambient and would start turning before the run.
    in.progress = c.state() == TimerState::idle
                      ? std::optional<double>(c.targetProgress().value_or(0.0))
                      : c.targetProgress();
    if (c.state() == TimerState::running && c.targetTotalMs()) {
      // From the clock, not the 250 ms tick: measured from the start instant.
      in.liveElapsedMs = [&c]() -> int64_t {
        // Without a start instant the controller's own count serves. The lower bound of 0 covers a
        // system clock set back behind the start.
        if (!c.startedAt()) return c.milliseconds();
        return std::max<int64_t>(0, (DateTime::now().epochUs() - c.startedAt()->epochUs()) / 1000);
      };
      in.liveTotalMs = *c.targetTotalMs();
    }
    in.elapsedSeconds = c.elapsedSecondsNotifier().value();
    in.colour = colour_;
    in.size = size_;
    in.paused = paused;
    // Strengthens the glows in paintRing(): at 0.4 the track glow's opacity goes from 0.09 to
    // 0.138 and the ambient glow widens from 1.9 to 2.3 strokes.
    in.urgency = warning ? 0.4 : 0;
    ring_->setInputs(std::move(in));
  }

  // Context chip and warning.
  if (showContext_) {
    std::string text = timer_ui::contextChipText(
        c.mode(), paused, UserActivityService::instance().resolve(c.selectedActivity()).label,
        session, c.targetMinutes());
    // Being paused outranks the mode. In a pomodoro, every phase other than work gets the break
    // glyph; elsewhere a set target decides.
    char32_t glyph = paused ? kPauseGlyph
                     : c.mode() == TimerMode::pomodoro
                         ? (session.currentPhase == PomodoroPhase::work ? kFocusGlyph : kBreakGlyph)
                     : c.targetDurationMs() ? kTargetGlyph
                                            : kFreeGlyph;
    showChip(text, glyph);
    placeChip();
  }
  if (warning) {
    pillText_.set_text(timer_ui::warningPillText(c.remainingSeconds()));
    // The constructor's show_all_children() passed over the pill and its contents, so they are
    // shown here.
    pill_->box().show_all();
    pill_->show();
  } else {
    pill_->hide();
  }
}

}  // namespace pexaro
