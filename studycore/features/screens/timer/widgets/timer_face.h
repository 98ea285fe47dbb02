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
  void setSize(double size);
  void refresh();

  TimerProgressRing* ring() { return ring_; }
  Gtk::Label& timeLabel() { return time_; }

 private:
  void layoutCentre();

  TimerController& controller_;
  double size_;
  bool showContext_;
  std::function<void()> onTap_;
  Gtk::Overlay dial_;
  TimerProgressRing* ring_ = nullptr;
  Gtk::Box centre_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Label time_, label_;
  Gtk::DrawingArea dots_;
  Surface* tapArea_ = nullptr;
  Gtk::Box chip_{Gtk::ORIENTATION_HORIZONTAL, 7};
  GlyphIcon* chipIcon_ = nullptr;
  Gtk::Label chipText_;
  Surface* pill_ = nullptr;
  Gtk::Label pillText_;
  Color colour_{palette::kAccentGold};
  int dotsTotal_ = 0, dotsFilled_ = 0;
  Subscription elapsedSub_, styleSub_;
};

}  // namespace pexaro
