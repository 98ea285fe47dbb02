#pragma once

#include <memory>

#include <gtkmm/bin.h>

#include "core/motion/entrance_controller.h"

namespace pexaro {

class WidgetTickerProvider;

// The shared entrance: the child fades in while rising 16 px, after a stagger of 60 ms per
// position (at most 480 ms). With reduced motion the child shows in place at once.
class AppEntrance : public Gtk::Bin {
 public:
  explicit AppEntrance(Gtk::Widget& child, int index = 0, double offset = EntranceRule::kOffset);
  ~AppEntrance() override;
  EntranceRule::Frame frame() const { return controller_->frame(); }

 protected:
  void on_map() override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<EntranceController> controller_;
};

}  // namespace pexaro
