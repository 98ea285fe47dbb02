#pragma once

#include <gtkmm/bin.h>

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
