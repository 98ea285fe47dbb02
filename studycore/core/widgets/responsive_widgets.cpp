#include "core/widgets/responsive_widgets.h"

#include <gtkmm.h>

#include <algorithm>
#include <cmath>

namespace pexaro {

namespace {
constexpr const char* kMetricsKey = "pexaro-window-metrics";
WindowMetrics gDetached;  // widgets not in a window yet
}  // namespace

const WindowMetrics& windowMetricsOf(Gtk::Widget& widget) {
  auto* window = dynamic_cast<Gtk::Window*>(widget.get_toplevel());
  if (!window) return gDetached;
  auto* metrics = static_cast<WindowMetrics*>(window->get_data(kMetricsKey));
  if (!metrics) {
    metrics = new WindowMetrics{static_cast<double>(window->get_allocated_width()),
                                static_cast<double>(window->get_allocated_height())};
    window->set_data(kMetricsKey, metrics,
                     [](gpointer p) { delete static_cast<WindowMetrics*>(p); });
    window->signal_size_allocate().connect([window, metrics](Gtk::Allocation& a) {
      metrics->width = a.get_width();
      metrics->height = a.get_height();
      (void)window;
    });
  }
  return *metrics;
}

ResponsiveSection::ResponsiveSection(Gtk::Widget& child, double maxWidth, EdgeInsets padding)
    : maxWidth_(maxWidth), padding_(padding) {
  add(child);
}

Gtk::SizeRequestMode ResponsiveSection::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

void ResponsiveSection::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = natural = static_cast<int>(padding_.left + padding_.right);
  if (auto* c = get_child()) {
    int m = 0, n = 0;
    c->get_preferred_width(m, n);
    minimum += m;
    natural += n;
  }
}

void ResponsiveSection::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                             int& natural) const {
  const int pad = static_cast<int>(padding_.top + padding_.bottom);
  minimum = natural = pad;
  if (auto* c = get_child()) {
    double inner = width;
    if (auto cap = ResponsiveSectionRule::cap(width, maxWidth_)) inner = std::min(inner, *cap);
    int m = 0, n = 0;
    c->get_preferred_height_for_width(
        std::max(1, static_cast<int>(inner - padding_.left - padding_.right)), m, n);
    minimum += m;
    natural += n;
  }
}

void ResponsiveSection::on_size_allocate(Gtk::Allocation& a) {
  set_allocation(a);
  auto* c = get_child();
  if (!c) return;
  double width = a.get_width();
  if (auto cap = ResponsiveSectionRule::cap(width, maxWidth_)) width = std::min(width, *cap);
  const int x = a.get_x() + static_cast<int>(std::lround((a.get_width() - width) / 2));
  Gtk::Allocation inner(
      x + static_cast<int>(padding_.left), a.get_y() + static_cast<int>(padding_.top),
      std::max(1, static_cast<int>(width - padding_.left - padding_.right)),
      std::max(1, static_cast<int>(a.get_height() - padding_.top - padding_.bottom)));
  c->size_allocate(inner);
}

}  // namespace pexaro
