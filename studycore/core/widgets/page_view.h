#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/gesturedrag.h>
#include <gtkmm/scrolledwindow.h>

#include <sigc++/signal.h>

#include "core/motion/curves.h"
#include "core/widgets/gesture_rules.h"

namespace pexaro {

class ImplicitValue;
class WidgetTickerProvider;

// Full-width pages side by side: drag to move between them, snapping to a page; setPage()
// animates (through the motion rule).
class PageView : public Gtk::ScrolledWindow {
 public:
  PageView();
  ~PageView() override;
  void addPage(Gtk::Widget& page);
  int pageCount() const { return static_cast<int>(pages_.size()); }
  int page() const { return page_; }
  void setPage(int index, bool animate = true);
  // The length of setPage's move (300 ms unless set).
  void setAnimationDuration(std::chrono::milliseconds duration);
  // When on, page() is the page nearest to the view's middle and changes (with its signal) as
  // the pages move, during drags and moves alike, so a jump passes through the pages between;
  // off, it changes once, to the page a move or a drag ends on.
  void setReportsPassingPages(bool on) { passing_ = on; }
  // Moves the view to a fractional page at once, as a drag's step does.
  void dragTo(double pages);
  // The fractional page the view shows and its signal, on every move.
  double position() const;
  sigc::signal<void(int)>& signalPageChanged() { return pageChanged_; }
  sigc::signal<void(double)>& signalPosition() { return positionChanged_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void applyPosition(double pages);
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 0};
  std::vector<Gtk::Widget*> pages_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> position_;
  Glib::RefPtr<Gtk::GestureDrag> drag_;
  double dragStart_ = 0, lastDx_ = 0, velocity_ = 0;
  gint64 lastTime_ = 0;
  int page_ = 0;
  int pageWidth_ = 0;
  bool passing_ = false;
  sigc::signal<void(int)> pageChanged_;
  sigc::signal<void(double)> positionChanged_;
};

}  // namespace pexaro
