#pragma once

#include <chrono>
// The round's compact forms and the cycle's small progress visuals: the strip with its one-line
// track, the ring and the bar. They only display; each is drawn on its parent's window.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>

#include "core/widgets/card_surface.h"
#include "features/screens/study_cycle/home/cycle_home_data.h"

namespace pexaro {

class AnimationController;
class WidgetTickerProvider;

// One segment per block, equal widths, gold-rimmed at the current block; a tooltip per segment.
class CycleRoundTrack : public Gtk::DrawingArea {
 public:
  CycleRoundTrack(std::vector<StudyBlock> blocks, CycleSubjectColors colors,
                  std::optional<std::string> currentBlockId, double height);
  // The segment under x, or none over a gap or with no blocks.
  std::optional<size_t> segmentAt(double x) const;
  // The app's own tooltip of a segment appears after this long over it.
  static constexpr std::chrono::milliseconds kTooltipDelay{300};
  ~CycleRoundTrack() override;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_realize() override;
  void on_unrealize() override;
  void on_map() override;
  void on_unmap() override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  bool on_motion_notify_event(GdkEventMotion* event) override;
  bool on_leave_notify_event(GdkEventCrossing* event) override;

 private:
  void hoverSegment(std::optional<size_t> segment);
  Glib::RefPtr<Gdk::Window> input_;
  std::optional<size_t> hovered_;
  sigc::connection tipTimer_;
  std::vector<StudyBlock> blocks_;
  CycleSubjectColors colors_;
  std::optional<std::string> currentId_;
  double height_;
};

// "RODADA 3", how many blocks are left, the minutes to close it, the XP pill and the track.
class CycleRoundStrip : public Gtk::Box {
 public:
  CycleRoundStrip(const CycleHomeData& data, bool wide);
};

// A ring filled clockwise from 12 o'clock, gold when full, with content in its middle; the fill
// grows over 620 ms when first shown and moves to each new value.
class CycleProgressRing : public CardSurface {
 public:
  CycleProgressRing(double value, double size, double strokeWidth, Color colour,
                    Gtk::Widget* child = nullptr);
  ~CycleProgressRing() override;
  void setValue(double value);
  double drawn() const;
  double target() const { return to_; }
  Color ringColour() const;

 private:
  double value_, size_, stroke_;
  Color colour_;
  double from_ = 0, to_ = 0;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> anim_;
};

// A thin rounded bar, gold when full; the fill grows over 520 ms and moves to each new value.
class CycleProgressBar : public Gtk::DrawingArea {
 public:
  CycleProgressBar(double value, Color colour, double height = 4);
  ~CycleProgressBar() override;
  void setValue(double value);
  double drawn() const;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  double value_;
  Color colour_;
  double height_;
  double from_ = 0, to_ = 0;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> anim_;
};

}  // namespace pexaro
