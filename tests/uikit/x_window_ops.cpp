// What a window manager does to a window behind GTK's back: Xlib stays out of the GTK sources.
#include "x_window_ops.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace pexaro::test {

namespace {
Display* displayOf(GdkWindow* window) {
  return gdk_x11_display_get_xdisplay(gdk_window_get_display(window));
}
}  // namespace

void minimiseAsAWindowManager(GdkWindow* window) {
  XUnmapWindow(displayOf(window), gdk_x11_window_get_xid(window));
  XFlush(displayOf(window));
}

void restoreAsAWindowManager(GdkWindow* window) {
  XMapWindow(displayOf(window), gdk_x11_window_get_xid(window));
  XFlush(displayOf(window));
}

}  // namespace pexaro::test
