#pragma once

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
  sigc::signal<void(int)>& signalPageChanged() { return pageChanged_; }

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
  sigc::signal<void(int)> pageChanged_;
};

}  // namespace pexaro
