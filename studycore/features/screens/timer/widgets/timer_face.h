#pragma once
// The timer's dial: the progress ring (track, arc with its glows and head dot, or the turning
// quarter arc of a free stopwatch) around the time, phase label and cycle dots; the context
// chip and the warning of the last ten seconds under it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include "core/notify/change_notifier.h"
#include "core/theme/color.h"
#include "core/theme/palette.h"
#include "features/screens/timer/widgets/timer_ring_paint.h"

namespace pexaro {

class TimerController;
class Ticker;
class WidgetTickerProvider;
class GlyphIcon;
class Surface;
class FadeSwap;
class ImplicitValue;
class WindowWidthWatch;

class TimerProgressRing : public Gtk::DrawingArea {
 public:
  struct Inputs {
    std::optional<double> progress;
    std::function<int64_t()> liveElapsedMs;  // with liveTotalMs: the live source
    int64_t liveTotalMs = 0;
    int64_t elapsedSeconds = 0;
    Color colour{palette::kAccentGold};
    double size = 240;
    bool paused = false;
    double urgency = 0;
  };

  TimerProgressRing();
  ~TimerProgressRing() override;
  void setInputs(Inputs inputs);

  bool ticking() const;
  bool ambient() const { return !inputs_.progress && !inputs_.liveElapsedMs; }
  double paintedValue() const { return painted_; }
  int64_t paintCount() const { return paintCount_; }
  RingPaint currentPaint() const;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_unmap() override;
  void on_map() override;

 private:
  void refresh();
  bool live() const { return inputs_.liveElapsedMs && !inputs_.paused; }
  bool needsTicks() const;
  void startTicks();
  void stopTicks();
  void onTick();
  double liveProgress() const;
  double ambientAngle() const;

  Inputs inputs_;
  double painted_ = 0;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<Ticker> ticker_;
  int64_t paintCount_ = 0;
  // Ambient turn: the angle it started at and when.
  bool sweeping_ = false;
  double sweepFrom_ = 0;
  int64_t sweepStartUs_ = 0;
  double frozenAngle_ = 0;
  RingCache cache_;
};

class TimerFace : public Gtk::Box {
 public:
  TimerFace(TimerController& controller, double size, bool showContext,
            std::function<void()> onTap);
  ~TimerFace() override;
  void setSize(double size);
  void refresh();

  TimerProgressRing* ring() { return ring_; }
  Gtk::Label& timeLabel() { return time_; }
  // The dial's square, which the ring or the minimal face fills.
  Gtk::Widget& dial() { return dial_; }
  // How far the centre is scaled down to fit its margin (1: not at all).
  double centreScale() const { return centreScale_; }
  // The minimal face's opacity now (dimmed while paused).
  double minimalOpacity() const;
  // The context chip's switcher and the text of the row it shows.
  FadeSwap& chipSwitch() { return *chipSwap_; }
  std::string contextText() const;

 private:
  struct ChipRow {
    Gtk::Box* box = nullptr;
    GlyphIcon* icon = nullptr;
    Gtk::Label* text = nullptr;
  };
  // Sizes the time, label and dots for a centre of side `k`.
  void styleCentre(double k, bool minimal, bool paused);
  void showChip(const std::string& text, char32_t glyph);
  void placeChip();

  TimerController& controller_;
  double size_;
  bool showContext_;
  std::function<void()> onTap_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> dim_;
  Gtk::Overlay dial_;
  TimerProgressRing* ring_ = nullptr;
  Gtk::Box centre_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Label time_, label_;
  Gtk::DrawingArea dots_;
  double dotSize_ = 0, dotMargin_ = 0;
  Surface* tapArea_ = nullptr;
  double centreScale_ = 1;
  FadeSwap* chipSwap_ = nullptr;
  ChipRow chipRows_[2];
  int chipShown_ = 0;
  bool chipSet_ = false;
  std::unique_ptr<WindowWidthWatch> widthWatch_;
  Surface* pill_ = nullptr;
  Gtk::Label pillText_;
  Color colour_{palette::kAccentGold};
  int dotsTotal_ = 0, dotsFilled_ = 0;
  Subscription elapsedSub_, styleSub_;
};

}  // namespace pexaro
