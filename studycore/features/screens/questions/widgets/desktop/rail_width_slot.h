#pragma once
// The workspace rail's slot: as wide as the rail it holds, easing between the open rail's and the
// strip's widths (220 ms, ease-out cubic) when the rail is opened or collapsed. The rail keeps at
// least its own width inside and is clipped to the slot while the width moves.

#include <chrono>
#include <memory>

#include <gtkmm/bin.h>

namespace pexaro {

class AnimationController;
class TickerProvider;
class WidgetTickerProvider;

class RailWidthSlot : public Gtk::Bin {
 public:
  static constexpr std::chrono::milliseconds kDuration{220};

  RailWidthSlot();
  ~RailWidthSlot() override;

  // The width to reach: at once the first time (or with `animate` off), eased afterwards.
  void setTargetWidth(int width, bool animate = true);
  // The width shown now.
  double shownWidth() const;
  bool animating() const;
  // Drives the ease from the given clock instead of the frame clock (tests and benchmarks).
  void useTicker(TickerProvider& ticks);

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void makeController();

  std::unique_ptr<WidgetTickerProvider> ownTicks_;
  TickerProvider* ticks_ = nullptr;
  std::unique_ptr<AnimationController> controller_;
  double from_ = 0, to_ = 0;
  bool placed_ = false;
};

}  // namespace pexaro
