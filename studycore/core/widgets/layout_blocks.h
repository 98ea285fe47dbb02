#pragma once
// Shared layout blocks: the glow card, the pulsing skeleton box, the dashboard body shell, the
// empty-state block, the animated progress bar, and the centred and fixed-width columns.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/bin.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/scrolledwindow.h>

#include "core/motion/curves.h"
#include "core/theme/color.h"
#include "core/utils/responsive.h"
#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"

namespace pexaro {

class AnimationController;
class ImplicitValue;
class WidgetTickerProvider;

struct LinearGradient {
  std::vector<canvas::GradientStop> stops;  // along the diagonal from top left to bottom right
};

// Centres its child at most `maxWidth` wide inside `padding`; the child keeps its own height at
// the top, so a taller page leaves room below it.
class CentredColumn : public Gtk::Bin {
 public:
  CentredColumn(Gtk::Widget& child, double maxWidth, EdgeInsets padding);

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& a) override;

 private:
  int inner(int width) const;
  double maxWidth_;
  EdgeInsets padding_;
};

// Exactly `width` wide whatever its child asks for (a side column).
class FixedWidthColumn : public Gtk::Bin {
 public:
  FixedWidthColumn(Gtk::Widget& child, int width);

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& a) override;

 private:
  int width_;
};

class GlowCard : public Surface {
 public:
  GlowCard(Gtk::Widget& child, LinearGradient gradient, char32_t icon, std::function<void()> onTap,
           EdgeInsets padding = EdgeInsets::all(16));
  ~GlowCard() override;
  double pressValue() const;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  LinearGradient gradient_;
  char32_t icon_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> hover_;
  std::unique_ptr<AnimationController> press_;
  static constexpr int kRoom = 0;
  static constexpr int kShadowClip = 32;  // the glow draws this far outside the card
};

// A skeleton that pulses its opacity from `high` to `low` and back (`period` each way) instead
// of shimmering its colour, starting `after` it is shown (behind an entrance of its own).
struct SkeletonPulse {
  double low = 0.45;
  double high = 1.0;
  std::chrono::milliseconds period{900};
  std::chrono::milliseconds after{0};
};

class SkeletonBox : public Gtk::DrawingArea {
 public:
  SkeletonBox(std::optional<double> width, double height, double radius,
              std::optional<SkeletonPulse> pulse = std::nullopt);
  ~SkeletonBox() override;
  bool pulsing() const;
  // The opacity an opacity pulse paints now (1 for the colour shimmer).
  double opacityNow() const;
  const std::optional<SkeletonPulse>& pulse() const { return pulse_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_map() override;

 private:
  double radius_;
  std::optional<SkeletonPulse> pulse_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> controller_;
  Timer delay_;
};

// A vertical scroller as tall as its content asks at the width it is given, up to its max
// content height, and scrolling beyond. GTK 3's scrolled window asks its content's height at no
// width at all: a wrapping text answers at its natural width (too few lines) and a flow of chips
// at its narrowest (one chip a line), so a form came out short and scrolled, or tall with a band
// of nothing under it.
class FittingScroller : public Gtk::ScrolledWindow {
 public:
  FittingScroller();

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
};

// The scrolling, centred, width-limited body of a desktop dashboard.
class ContentShell : public Gtk::ScrolledWindow {
 public:
  explicit ContentShell(Gtk::Widget& child);
  EdgeInsets padding() const { return padding_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  class Frame;
  Frame* frame_ = nullptr;
  EdgeInsets padding_;
};

class AppEmptyState : public Gtk::Box {
 public:
  AppEmptyState(const std::string& title, std::optional<std::string> message, char32_t icon,
                Color accent, Gtk::Widget* action = nullptr,
                EdgeInsets padding = EdgeInsets::all(24));
};

class AppProgressBar : public Gtk::DrawingArea {
 public:
  AppProgressBar(double value, Color color, double height, std::optional<Color> trackColor = {});
  ~AppProgressBar() override;
  // Animates from the value shown now to the new one.
  void setValue(double value);
  // A bar bound again to another value (a recycled row): shown at `value` at once, or animated
  // from `from` (0: the first showing) once it is on screen.
  void showValue(double value, std::optional<double> from);
  void setColour(Color colour);
  // Later moves take `duration` along `curve` (900 ms, ease-out quart unless told).
  void setMotion(std::chrono::milliseconds duration, Curve curve);
  double fill() const;
  double target() const { return to_; }
  bool animating() const;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  Color color_, track_;
  double height_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> controller_;
  double from_ = 0, to_ = 0;
  Curve curve_ = curves::easeOutQuart;
};

}  // namespace pexaro
