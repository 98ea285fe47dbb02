#pragma once

#include <gtkmm/bin.h>

#include <functional>
#include <memory>

#include "core/utils/responsive.h"

namespace pexaro {

// The metrics of the window a widget is in, kept current by the window's size changes.
const WindowMetrics& windowMetricsOf(Gtk::Widget& widget);
inline Responsive responsiveFor(Gtk::Widget& widget) {
  return Responsive(windowMetricsOf(widget));
}
// True on windows at least 700 wide: show a centred dialog rather than a bottom sheet.
inline bool dialogApplies(Gtk::Widget& widget) {
  return windowMetricsOf(widget).width >= 700;
}

// Calls `onChange` whenever the width of the window `widget` is in changes, following the widget
// into whichever window it is put (moving it into a window of another width counts as a change).
// Ends when the returned handle is dropped.
class WindowWidthWatch {
 public:
  WindowWidthWatch(Gtk::Widget& widget, std::function<void()> onChange);
  ~WindowWidthWatch();
  WindowWidthWatch(const WindowWidthWatch&) = delete;
  WindowWidthWatch& operator=(const WindowWidthWatch&) = delete;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Centres its child both ways; the child is at most Responsive::maxWidth() of the window wide,
// its height is its own (capped by the space offered). Responsive::center builds one.
class ResponsiveCenter : public Gtk::Bin {
 public:
  explicit ResponsiveCenter(Gtk::Widget& child);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;

 private:
  std::unique_ptr<WindowWidthWatch> watch_;
};

// Caps a section's width on very wide parents and centres it; see ResponsiveSectionRule.
class ResponsiveSection : public Gtk::Bin {
 public:
  explicit ResponsiveSection(Gtk::Widget& child, double maxWidth = 1560, EdgeInsets padding = {});

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;

 private:
  double maxWidth_;
  EdgeInsets padding_;
};

}  // namespace pexaro
