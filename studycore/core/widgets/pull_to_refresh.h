#pragma once
// Pull-to-refresh around a scrolled list: dragging (mouse or touch) or scrolling up past the top
// of the list pulls a round indicator down; let go far enough and the refresh runs, with the
// indicator spinning until it ends. One refresh per pull; reduced motion drops the spin and
// the springs, not the control.

#include <functional>
#include <memory>

#include <gtkmm/drawingarea.h>
#include <gtkmm/gesturedrag.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/async/timer.h"
#include "core/theme/color.h"
#include "core/widgets/gesture_rules.h"

namespace pexaro {

class AnimationController;
class ImplicitValue;
class WidgetTickerProvider;

class PullToRefresh : public Gtk::Overlay {
 public:
  using RefreshFn = std::function<Task<void>()>;
  // `content` becomes this control's child (the list scrolls inside it as before).
  PullToRefresh(Gtk::ScrolledWindow& content, RefreshFn onRefresh,
                Color indicator = Color(0xFFECC855));
  ~PullToRefresh() override;

  bool refreshing() const { return state_.refreshing(); }
  // For a view rebuilt while its refresh runs elsewhere: shows (or hides) the spinning
  // indicator without starting a refresh.
  void setRefreshing(bool on);
  // A layout that has no pull (a wide one) switches it off; a running refresh still ends.
  void setEnabled(bool on) { enabled_ = on; }
  // What the drag, touch and wheel handlers call; tests drive them directly.
  void pullBy(double dy);
  void release();
  // Where the indicator's bottom edge stands below the top of the list, in pixels.
  double indicatorOffset() const;
  int refreshCount() const { return refreshes_; }

 private:
  bool atTop() const;
  bool onScroll(GdkEventScroll* event);
  bool onChildPosition(Gtk::Widget* widget, Gdk::Rectangle& rect);
  bool paint(const Cairo::RefPtr<Cairo::Context>& cr);
  void showOffset(bool animate);
  void runRefresh();

  Gtk::ScrolledWindow& content_;
  RefreshFn onRefresh_;
  Color colour_;
  PullToRefreshState state_;
  Gtk::DrawingArea indicator_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> offset_;
  std::unique_ptr<AnimationController> spin_;
  Glib::RefPtr<Gtk::GestureDrag> drag_;
  double lastDragDy_ = 0;
  bool dragging_ = false, enabled_ = true;
  Timer wheelEnd_;
  int refreshes_ = 0;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
