#pragma once
// A window of an exact size holding an overlay host over an empty page, shown and laid out at
// that size: the stage on which dialog and sheet tests open their modals.

#include <gtkmm.h>

#include "core/widgets/overlay_host.h"
#include "support/main_loop.h"

namespace pexaro::test {

struct OverlayStage {
  Gtk::Window window;
  OverlayHost* host = nullptr;
  Gtk::Box* page = nullptr;
  // Whether the host reached the height asked for (the window may still be on its way).
  bool laidOut = false;

  OverlayStage(int width, int height) {
    window.set_default_size(width, height);
    host = Gtk::make_managed<OverlayHost>();
    page = Gtk::make_managed<Gtk::Box>();
    host->setContent(*page);
    host->set_size_request(width, height);
    window.add(*host);
    window.show_all();
    laidOut = runUntil([&] { return host->get_allocated_height() == height; });
  }
  ~OverlayStage() { window.remove(); }
  OverlayStage(const OverlayStage&) = delete;
  OverlayStage& operator=(const OverlayStage&) = delete;
};

}  // namespace pexaro::test
