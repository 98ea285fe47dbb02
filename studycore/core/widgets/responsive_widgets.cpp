#include "core/widgets/responsive_widgets.h"

#include <gtkmm.h>

#include <algorithm>
#include <cmath>

#include "core/notify/change_notifier.h"
#include "core/widgets/interaction.h"

namespace pexaro {

namespace {

constexpr const char* kMetricsKey = "pexaro-window-metrics";
WindowMetrics gDetached;  // widgets not in a window yet

// Kept on the window: its logical size and who wants to hear of width changes.
struct WindowState {
  WindowMetrics metrics;
  double notifiedWidth = 0;
  ChangeNotifier widthChanged;
  sigc::connection pending;
  ~WindowState() { pending.disconnect(); }
};

WindowState* windowStateOf(Gtk::Window& window) {
  auto* state = static_cast<WindowState*>(window.get_data(kMetricsKey));
  if (!state) {
    state = new WindowState;
    state->notifiedWidth = window.get_allocated_width();
    window.set_data(kMetricsKey, state, [](gpointer p) { delete static_cast<WindowState*>(p); });
    // Listeners hear of the new width once the window's layout pass is over, ahead of the next
    // frame. Heard inside size-allocate, a view rebuilt for the width (a bar's desktop form)
    // was never laid out: GTK drops the window's pending-allocation marks when size-allocate
    // returns, so the new widgets stayed at 1x1 and later resizes below them stopped short of
    // the window.
    window.signal_size_allocate().connect([state](Gtk::Allocation& a) {
      state->metrics = {static_cast<double>(a.get_width()), static_cast<double>(a.get_height())};
      if (state->notifiedWidth == a.get_width() || state->pending.connected()) return;
      state->pending = beforeNextFrame([state] {
        if (state->notifiedWidth == state->metrics.width) return;
        state->notifiedWidth = state->metrics.width;
        state->widthChanged.notifyListeners();
      });
    });
  }
  // Read afresh: the window sets its own allocation before it lays out its children, so they
  // see the new width within the same pass.
  state->metrics = {static_cast<double>(window.get_allocated_width()),
                    static_cast<double>(window.get_allocated_height())};
  return state;
}

}  // namespace

const WindowMetrics& windowMetricsOf(Gtk::Widget& widget) {
  auto* window = dynamic_cast<Gtk::Window*>(widget.get_toplevel());
  if (!window) return gDetached;
  return windowStateOf(*window)->metrics;
}

struct WindowWidthWatch::State {
  Gtk::Widget* widget = nullptr;
  std::function<void()> onChange;
  Gtk::Window* window = nullptr;
  double lastWidth = -1;
  Subscription subscription;
  sigc::connection hierarchy;

  void attach() {
    auto* now = dynamic_cast<Gtk::Window*>(widget->get_toplevel());
    // Made outside a window, the widget laid itself out by the detached metrics: its first
    // window must count as a change.
    if (!now && lastWidth < 0) lastWidth = gDetached.width;
    if (now == window) return;
    window = now;
    subscription.reset();
    if (!window) return;
    WindowState* ws = windowStateOf(*window);
    Gtk::Window* w = window;
    subscription = ws->widthChanged.addListener(
        [this, w] { changed(static_cast<double>(w->get_allocated_width())); });
    if (lastWidth >= 0) changed(ws->metrics.width);
    lastWidth = ws->metrics.width;
  }
  void changed(double width) {
    if (width == lastWidth) return;
    lastWidth = width;
    if (onChange) onChange();
  }
};

WindowWidthWatch::WindowWidthWatch(Gtk::Widget& widget, std::function<void()> onChange)
    : state_(std::make_unique<State>()) {
  state_->widget = &widget;
  state_->onChange = std::move(onChange);
  State* s = state_.get();
  state_->hierarchy = widget.signal_hierarchy_changed().connect([s](Gtk::Widget*) { s->attach(); });
  s->attach();
}

WindowWidthWatch::~WindowWidthWatch() {
  state_->hierarchy.disconnect();
}

Gtk::Widget& Responsive::center(Gtk::Widget& child) const {
  return *Gtk::make_managed<ResponsiveCenter>(child);
}

ResponsiveCenter::ResponsiveCenter(Gtk::Widget& child) {
  add(child);
  // A new window width changes maxWidth: lay out again.
  watch_ = std::make_unique<WindowWidthWatch>(*this, [this] { queue_resize(); });
}

Gtk::SizeRequestMode ResponsiveCenter::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

void ResponsiveCenter::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = natural = 0;
  auto* c = get_child();
  if (!c || !c->get_visible()) return;
  c->get_preferred_width(minimum, natural);
  const double cap = responsiveFor(const_cast<ResponsiveCenter&>(*this)).maxWidth();
  if (cap > 0) natural = std::min(natural, std::max(minimum, static_cast<int>(cap)));
}

void ResponsiveCenter::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                            int& natural) const {
  minimum = natural = 0;
  auto* c = get_child();
  if (!c || !c->get_visible()) return;
  int cm = 0, cn = 0;
  c->get_preferred_width(cm, cn);
  const double cap = responsiveFor(const_cast<ResponsiveCenter&>(*this)).maxWidth();
  int w = std::min(width, cn);
  if (cap > 0) w = std::min(w, static_cast<int>(cap));
  c->get_preferred_height_for_width(std::max(w, std::min(cm, width)), minimum, natural);
}

void ResponsiveCenter::on_size_allocate(Gtk::Allocation& a) {
  set_allocation(a);
  auto* c = get_child();
  if (!c || !c->get_visible()) return;
  const double cap = responsiveFor(*this).maxWidth();
  int cm = 0, cn = 0;
  c->get_preferred_width(cm, cn);
  int width = std::min(a.get_width(), cn);
  if (cap > 0) width = std::min(width, static_cast<int>(cap));
  width = std::max(width, std::min(cm, a.get_width()));
  int hm = 0, hn = 0;
  c->get_preferred_height_for_width(width, hm, hn);
  const int height = std::min(a.get_height(), std::max(hm, hn));
  Gtk::Allocation inner(a.get_x() + (a.get_width() - width) / 2,
                        a.get_y() + (a.get_height() - height) / 2, std::max(1, width),
                        std::max(1, height));
  c->size_allocate(inner);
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
