#include "core/motion/app_entrance.h"

#include <glibmm/main.h>

#include <cmath>

#include "core/motion/frame_ticker.h"

namespace pexaro {

AppEntrance::AppEntrance(Gtk::Widget& child, int index, double offset)
    : ticks_(std::make_unique<WidgetTickerProvider>(*this)) {
  auto schedule = [](std::chrono::milliseconds delay, std::function<void()> fn) {
    // The controller checks that it still exists before starting.
    Glib::signal_timeout().connect_once(std::move(fn), static_cast<unsigned>(delay.count()));
  };
  controller_ = std::make_unique<EntranceController>(*ticks_, index, schedule, offset);
  controller_->signalFrame().connect([this] {
    if (auto* c = get_child()) c->set_opacity(controller_->frame().opacity);
    queue_allocate();
  });
  add(child);
  child.set_opacity(0);
}

AppEntrance::~AppEntrance() = default;

void AppEntrance::on_map() {
  Gtk::Bin::on_map();
  // The first time the view knows its context (and so whether motion is reduced).
  controller_->didChangeDependencies();
  if (auto* c = get_child()) c->set_opacity(controller_->frame().opacity);
}

void AppEntrance::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  if (auto* c = get_child()) {
    Gtk::Allocation moved = allocation;
    moved.set_y(allocation.get_y() + static_cast<int>(std::lround(controller_->frame().dy)));
    c->size_allocate(moved);
  }
}

}  // namespace pexaro
