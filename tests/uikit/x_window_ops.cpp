// What a window manager does to a window behind GTK's back: Xlib stays out of the GTK sources.
#include "x_window_ops.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace pexaro::test {

namespace {
Display* displayOf(GdkWindow* window) {
  return gdk_x11_display_get_xdisplay(gdk_window_get_display(window));
}
}  // namespace

void minimiseAsAWindowManager(GdkWindow* window) {
  // Sent straight through Xlib, with no GDK show or hide call, so the change reaches GDK as an
  // event from the server.
  XUnmapWindow(displayOf(window), gdk_x11_window_get_xid(window));
  // Xlib buffers requests; without the flush this one could wait until something else used the
  // connection.
  XFlush(displayOf(window));
}

void announceWindowManager() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return;
  const Window root = DefaultRootWindow(d);
  const Window check = XCreateSimpleWindow(d, root, -1, -1, 1, 1, 0, 0, 0);
  const Atom supporting = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  const Atom supported = XInternAtom(d, "_NET_SUPPORTED", False);
  const Atom name = XInternAtom(d, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  auto window = reinterpret_cast<const unsigned char*>(&check);
  // EWMH clients follow the root's property to the check window and expect the same property there
  // to name that window, so both are written.
  XChangeProperty(d, check, supporting, XA_WINDOW, 32, PropModeReplace, window, 1);
  XChangeProperty(d, root, supporting, XA_WINDOW, 32, PropModeReplace, window, 1);
  XChangeProperty(d, check, name, utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>("pexaro-bench"), 12);
  XChangeProperty(d, root, supported, XA_ATOM, 32, PropModeReplace, nullptr, 0);
  // Must precede the close: by default the server destroys a client's windows when its connection
  // ends. XCloseDisplay sends the requests still buffered.
  XSetCloseDownMode(d, RetainPermanent);
  XCloseDisplay(d);
}

void restoreAsAWindowManager(GdkWindow* window) {
  XMapWindow(displayOf(window), gdk_x11_window_get_xid(window));
  XFlush(displayOf(window));
}

}  // namespace pexaro::test
