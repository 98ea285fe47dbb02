/*
 * Fakes mouse and keyboard input through XTest and tells callers when the app has read it. A call
 * opens a ServerTurn, queues fake events on its display and ends with sendMark, whose number the
 * caller polls through handled. Those numbers become true as markFilter sees the matching property
 * changes in GDK's event loop, so that loop has to run between sending and polling. Keys are first
 * resolved to key codes by strokeFor, which may change the server's keyboard map. The marker, the
 * lent key codes and the person flag are shared by the whole process, without locking.
 */
#include "e2e/x_input.h"

#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <unistd.h>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <map>
#include <vector>

namespace pexaro::test::xinput {

namespace {

// Null when GDK runs on another backend, such as Wayland; callers then send nothing and return
// mark 0.
Display* xDisplayOf(GdkWindow* w) {
  GdkDisplay* display = gdk_window_get_display(w);
  if (!GDK_IS_X11_DISPLAY(display)) return nullptr;
  return GDK_DISPLAY_XDISPLAY(display);
}

bool& asPerson() {
  static bool on = false;
  return on;
}

// The whole exchange is one unit on the server: the window on top, holding the keyboard, then
// the input. Another process's window cannot come between. As a person's devices send it, the
// input goes alone, to whatever window the server gives it.
class ServerTurn {
 public:
  // With no X display the object stays inert, and display() tells the caller to stop.
  explicit ServerTurn(GdkWindow* toplevel) : display_(xDisplayOf(toplevel)) {
    if (!display_) return;
    if (asPerson()) {
      person_ = true;
      return;
    }
    // Raising or focusing can fail, for example with BadMatch when the window is not viewable.
    // Outside a trap GDK treats an X error as fatal.
    gdk_x11_display_error_trap_push(gdk_window_get_display(toplevel));
    gdkDisplay_ = gdk_window_get_display(toplevel);
    XGrabServer(display_);
    const Window xid = GDK_WINDOW_XID(toplevel);
    XRaiseWindow(display_, xid);
    XSetInputFocus(display_, xid, RevertToPointerRoot, CurrentTime);
  }
  ~ServerTurn() {
    if (!display_) return;
    if (person_) {
      // Xlib buffers requests, so without this flush the input could sit in the process.
      XFlush(display_);
      return;
    }
    // The ungrab is itself a buffered request, so the sync comes after it: it sends the ungrab and
    // waits for errors to come back while the trap is still in place.
    XUngrabServer(display_);
    XSync(display_, False);
    gdk_x11_display_error_trap_pop_ignored(gdkDisplay_);
  }
  Display* display() const { return display_; }

 private:
  Display* display_ = nullptr;
  GdkDisplay* gdkDisplay_ = nullptr;
  bool person_ = false;
};

// The marks: a property of a window of our own (never mapped) changed after the input. The
// server sends its PropertyNotify behind every event the earlier requests caused, and GDK reads
// the connection in order, handing out each event it made before it reads the next.
struct Marker {
  Window window = 0;
  Atom atom = 0;
  // Both count up from 0, one step per mark. Marks arrive in the order sent, so the third
  // notification means mark 3 has been read and a plain count is enough.
  Mark sent = 0, handled = 0;
};

Marker& marker() {
  static Marker m;
  return m;
}

// Counts our own property changes and swallows them; other events pass on to GDK untouched.
GdkFilterReturn markFilter(GdkXEvent* xevent, GdkEvent*, gpointer) {
  const auto* e = static_cast<XEvent*>(xevent);
  Marker& m = marker();
  if (e->type != PropertyNotify || !m.window || e->xproperty.window != m.window ||
      e->xproperty.atom != m.atom)
    return GDK_FILTER_CONTINUE;
  ++m.handled;
  return GDK_FILTER_REMOVE;
}

Mark sendMark(Display* d) {
  Marker& m = marker();
  if (!m.window) {
    m.window = XCreateSimpleWindow(d, DefaultRootWindow(d), -10, -10, 1, 1, 0, 0, 0);
    // PropertyNotify goes to clients that asked for it, so this must precede the first property
    // change.
    XSelectInput(d, m.window, PropertyChangeMask);
    m.atom = XInternAtom(d, "_PEXARO_INPUT_MARK", False);
    // A null window makes the filter see events for windows GDK does not know, as this one is. The
    // surrounding test installs it once; a second copy would be redundant.
    gdk_window_add_filter(nullptr, markFilter, nullptr);
  }
  // Xlib takes format 32 data as an array of long, even where long has 64 bits.
  const long value = static_cast<long>(++m.sent);
  XChangeProperty(d, m.window, m.atom, XA_INTEGER, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&value), 1);
  return m.sent;
}

struct KeyStroke {
  KeyCode code = 0;
  bool shift = false;
};

// Key codes given to characters the keyboard map lacks, for the rest of the run.
std::map<KeySym, KeyCode>& borrowedCodes() {
  static std::map<KeySym, KeyCode> codes;
  return codes;
}

// Finds a key code with no symbol at any level that is not lent already, or returns 0. With codes
// 8 to 255 there are 248; process 1000 starts at 1000 % 248 = 8, so at code 16, and wraps round
// after 255.
KeyCode spareCode(Display* d) {
  int minCode = 0, maxCode = 0;
  XDisplayKeycodes(d, &minCode, &maxCode);
  int perCode = 0;
  KeySym* map =
      XGetKeyboardMapping(d, static_cast<KeyCode>(minCode), maxCode - minCode + 1, &perCode);
  if (!map) return 0;
  const int count = maxCode - minCode + 1;
  // Walks on one display start their search at different places, so they seldom borrow the
  // same code.
  const int start = static_cast<int>(getpid() % static_cast<unsigned>(count));
  KeyCode found = 0;
  for (int i = 0; i < count && !found; ++i) {
    const int k = (start + i) % count;
    const auto code = static_cast<KeyCode>(minCode + k);
    bool empty = true;
    for (int j = 0; j < perCode; ++j) empty = empty && map[k * perCode + j] == NoSymbol;
    bool lent = false;
    for (const auto& [sym, c] : borrowedCodes()) lent = lent || c == code;
    if (empty && !lent) found = code;
  }
  XFree(map);
  return found;
}

KeyStroke strokeFor(Display* d, KeySym sym) {
  KeyStroke s;
  // Lent symbols are looked up here first, so a repeated character reuses its code instead of
  // using up another.
  if (auto it = borrowedCodes().find(sym); it != borrowedCodes().end()) {
    s.code = it->second;
    return s;
  }
  s.code = XKeysymToKeycode(d, sym);
  if (s.code) {
    // XKeysymToKeycode tells which key has the symbol but not at which level. For 'A' the key's
    // level 0 is 'a' and level 1 is 'A', so the stroke needs Shift.
    if (XkbKeycodeToKeysym(d, s.code, 0, 0) == sym) return s;
    if (XkbKeycodeToKeysym(d, s.code, 0, 1) == sym) {
      s.shift = true;
      return s;
    }
  }
  // Not on the keyboard (or only behind AltGr): lend it a spare key, both levels alike.
  s = {};
  s.code = spareCode(d);
  if (!s.code) return s;
  // With the same symbol at both levels, the stroke gives it with or without Shift, so shift stays
  // false.
  KeySym both[2] = {sym, sym};
  XChangeKeyboardMapping(d, s.code, 2, both, 1);
  XSync(d, False);
  borrowedCodes()[sym] = s.code;
  return s;
}

void modifierKey(Display* d, KeySym sym, bool down) {
  if (KeyCode c = XKeysymToKeycode(d, sym))
    XTestFakeKeyEvent(d, c, down ? True : False, CurrentTime);
}

void modifiers(Display* d, unsigned gdkModifiers, bool down) {
  if (gdkModifiers & GDK_SHIFT_MASK) modifierKey(d, XK_Shift_L, down);
  if (gdkModifiers & GDK_CONTROL_MASK) modifierKey(d, XK_Control_L, down);
  if (gdkModifiers & GDK_MOD1_MASK) modifierKey(d, XK_Alt_L, down);
}

void stroke(Display* d, const KeyStroke& s, unsigned gdkModifiers) {
  // Merged as a bit, so Shift goes down once even when the caller asked for it too.
  if (s.shift) gdkModifiers |= GDK_SHIFT_MASK;
  modifiers(d, gdkModifiers, true);
  XTestFakeKeyEvent(d, s.code, True, CurrentTime);
  XTestFakeKeyEvent(d, s.code, False, CurrentTime);
  modifiers(d, gdkModifiers, false);
}

}  // namespace

bool available(GdkWindow* toplevel) {
  Display* d = toplevel ? xDisplayOf(toplevel) : nullptr;
  if (!d) return false;
  int event = 0, error = 0, major = 0, minor = 0;
  return XTestQueryExtension(d, &event, &error, &major, &minor) == True;
}

bool handled(Mark mark) {
  // Mark 0, returned when nothing was sent, counts as handled at once; callers who care must check
  // for 0 themselves.
  return marker().handled >= mark;
}

Mark move(GdkWindow* toplevel, int rootX, int rootY) {
  // The turn ends after the return value is computed, so the mark is queued before the destructor
  // ungrabs and sends the buffer out.
  ServerTurn turn(toplevel);
  Display* d = turn.display();
  if (!d) return 0;
  // Screen -1 means the one the pointer is on.
  XTestFakeMotionEvent(d, -1, rootX, rootY, CurrentTime);
  return sendMark(d);
}

Mark wheel(GdkWindow* toplevel, int rootX, int rootY, int notches) {
  ServerTurn turn(toplevel);
  Display* d = turn.display();
  if (!d) return 0;
  // Button events carry no position, so the pointer must be moved first. With 0 notches this
  // motion is still sent, and marked.
  XTestFakeMotionEvent(d, -1, rootX, rootY, CurrentTime);
  const unsigned button = notches > 0 ? 5 : 4;
  for (int i = 0; i < std::abs(notches); ++i) {
    XTestFakeButtonEvent(d, button, True, CurrentTime);
    XTestFakeButtonEvent(d, button, False, CurrentTime);
  }
  return sendMark(d);
}

Mark click(GdkWindow* toplevel, int rootX, int rootY, unsigned button) {
  ServerTurn turn(toplevel);
  Display* d = turn.display();
  if (!d) return 0;
  XTestFakeMotionEvent(d, -1, rootX, rootY, CurrentTime);
  XTestFakeButtonEvent(d, button, True, CurrentTime);
  XTestFakeButtonEvent(d, button, False, CurrentTime);
  return sendMark(d);
}

Mark doubleClick(GdkWindow* toplevel, int rootX, int rootY, unsigned button) {
  ServerTurn turn(toplevel);
  Display* d = turn.display();
  if (!d) return 0;
  XTestFakeMotionEvent(d, -1, rootX, rootY, CurrentTime);
  for (int i = 0; i < 2; ++i) {
    XTestFakeButtonEvent(d, button, True, CurrentTime);
    XTestFakeButtonEvent(d, button, False, CurrentTime);
  }
  return sendMark(d);
}

// The button stays down after the grab ends, until release is called with the same button.
Mark press(GdkWindow* toplevel, int rootX, int rootY, unsigned button) {
  ServerTurn turn(toplevel);
  Display* d = turn.display();
  if (!d) return 0;
  XTestFakeMotionEvent(d, -1, rootX, rootY, CurrentTime);
  XTestFakeButtonEvent(d, button, True, CurrentTime);
  return sendMark(d);
}

Mark release(GdkWindow* toplevel, unsigned button) {
  // The button is down over this window already: it keeps the pointer, nothing to raise.
  Display* d = xDisplayOf(toplevel);
  if (!d) return 0;
  XTestFakeButtonEvent(d, button, False, CurrentTime);
  const Mark m = sendMark(d);
  // No ServerTurn here to send the buffered requests, so this does it.
  XSync(d, False);
  return m;
}

Mark key(GdkWindow* toplevel, unsigned keyval, unsigned gdkModifiers) {
  Display* d = xDisplayOf(toplevel);
  if (!d) return 0;
  // Resolved before the turn, so the keyboard map lookups and any change to it happen outside the
  // server grab.
  const KeyStroke s = strokeFor(d, static_cast<KeySym>(keyval));
  if (!s.code) return 0;
  ServerTurn turn(toplevel);
  stroke(d, s, gdkModifiers);
  return sendMark(d);
}

Mark type(GdkWindow* toplevel, const std::string& utf8, int* typed) {
  if (typed) *typed = 0;
  Display* d = xDisplayOf(toplevel);
  if (!d) return 0;
  std::vector<KeyStroke> strokes;
  for (const char* p = utf8.c_str(); *p; p = g_utf8_next_char(p)) {
    const gunichar c = g_utf8_get_char(p);
    const unsigned sym = c == '\n'   ? GDK_KEY_Return
                         : c == '\t' ? GDK_KEY_Tab
                                     : gdk_unicode_to_keyval(c);
    const KeyStroke s = strokeFor(d, static_cast<KeySym>(sym));
    // Characters without a key are skipped and the rest still typed, so *typed can be less than
    // the character count.
    if (s.code) strokes.push_back(s);
  }
  if (typed) *typed = static_cast<int>(strokes.size());
  ServerTurn turn(toplevel);
  for (const KeyStroke& s : strokes) stroke(d, s, 0);
  return sendMark(d);
}

void setAsPerson(bool on) {
  asPerson() = on;
}

}  // namespace pexaro::test::xinput
