#pragma once
// A screen's first frame as a student sees it: made and shown in an offscreen window, the main
// loop run until `ready` holds, then laid out and drawn whole, once, into an image surface. The
// window's own painting is held meanwhile (as in scroll_stage.h): it would draw the frame a
// second time, on the X server.

#include <gtkmm.h>

#include <chrono>
#include <functional>

#include "scroll_stage.h"

namespace pexaro::bench {

// The time from making the screen to its first frame drawn; false when `ready` never held
// within `limit` (generous: the test tree runs benchmarks once, sanitized, on a busy machine).
inline bool firstFrame(int width, int height, const std::function<Gtk::Widget*()>& make,
                       const std::function<bool()>& ready, double& ms,
                       std::chrono::seconds limit = std::chrono::seconds(30)) {
  const auto start = std::chrono::steady_clock::now();
  Gtk::OffscreenWindow window;
  window.set_size_request(width, height);
  Gtk::Widget* screen = make();
  window.add(*screen);
  window.show_all();
  GdkWindow* gdkWindow = window.get_window()->gobj();
  gdk_window_freeze_updates(gdkWindow);
  bool ok = true;
  while (!ready()) {
    if (std::chrono::steady_clock::now() - start > limit) {
      ok = false;
      break;
    }
    if (gtk_events_pending())
      gtk_main_iteration_do(FALSE);
    else
      g_usleep(100);
  }
  GtkAllocation all{0, 0, width, height};
  gtk_widget_size_allocate(GTK_WIDGET(screen->gobj()), &all);
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, width, height);
  auto cr = Cairo::Context::create(surface);
  gtk_widget_draw(GTK_WIDGET(screen->gobj()), cr->cobj());
  surface->flush();
  ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  gdk_window_thaw_updates(gdkWindow);
  window.remove();
  runPending();
  return ok;
}

}  // namespace pexaro::bench
