#pragma once

// Helpers for widget tests (run under Xvfb). The GTK test main (target pexaro_test_main) calls
// initGtkForTests() before the tests run.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "support/wait_place.h"

namespace Gtk {
class Widget;
class Window;
}  // namespace Gtk

typedef struct _GdkWindow GdkWindow;
typedef struct _GtkWidget GtkWidget;

namespace pexaro::test {

// Initialises GTK and gtkmm once; false when no display is available.
bool initGtkForTests(int* argc = nullptr, char*** argv = nullptr);
bool gtkAvailable();

// Runs pending GTK/GLib events (layout, drawing, idle callbacks).
void processGtkEvents();
// Iterates the main context until `seen()` holds when asked right after a frame of `widget`'s
// window was painted, a frame at least being asked for: what it reads is the layout a person
// saw, never parts built since that frame and not laid out yet. Returns whether it held within
// the safety time (scaled as runUntil's waits are).
bool runUntilPainted(Gtk::Widget& widget, const std::function<bool()>& seen,
                     WaitPlace where = {__builtin_FILE(), __builtin_LINE()});
// Runs the loop's ready work, then until a frame of `widget`'s window painted after this call:
// what changed in that window (a child shown or added, a size asked) is laid out and drawn then,
// which one turn of the loop may not reach. At once when the window is not shown, or when asked
// from inside a painted frame (the layout read there is current).
bool runUntilLaidOut(Gtk::Widget& widget, WaitPlace where = {__builtin_FILE(), __builtin_LINE()});
// Runs the loop's ready work, then until two painted frames in a row of `widget`'s window have
// every shown widget where the first had it: a layout that a width change or a rebuild set off
// has come to rest (an animation that moves things is waited out).
bool runUntilSettled(Gtk::Widget& widget, WaitPlace where = {__builtin_FILE(), __builtin_LINE()});
// The same for every shown window at once: for the stages whose windows a test does not hold
// (a dialog's, a sheet's) or holds several of. A window hidden meanwhile counts as at rest.
bool runUntilWindowsSettled(WaitPlace where = {__builtin_FILE(), __builtin_LINE()});
// Delivers a key press to `window` as the keyboard would (key bindings included).
void pressKey(Gtk::Window& window, unsigned keyval, unsigned modifiers = 0);
// A press followed by its release (a key tapped, not held).
void tapKey(Gtk::Window& window, unsigned keyval, unsigned modifiers = 0);

// Pixels of a rendered widget, premultiplied ARGB32 as Cairo stores them.
struct RenderedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t pixel(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
  bool empty() const { return pixels.empty(); }
  // True when every pixel has the same value (nothing was drawn over the background).
  bool isUniform() const;
  // Number of pixels that differ from `argb`.
  std::size_t countDifferent(std::uint32_t argb) const;
  // The colour of what is drawn over the background: the pixel farthest from the top-left
  // corner's, unpremultiplied, as opaque 0xFFRRGGBB (0 when the image is uniform). On text this
  // is a glyph's fully covered stem, the label's own colour.
  std::uint32_t inkColour() const;
};
// Squared distance of two colours' RGB channels.
int colourDistance(std::uint32_t a, std::uint32_t b);

// Lays out and draws `widget` offscreen at the given size. A widget outside any window is hosted
// (with its ancestors) in an offscreen window for the duration; one in a window is drawn where it
// is, once a frame of that window has been painted (what changed in it is laid out then). For a
// widget inside others, the host gets the size and the image has the widget's own allocation.
RenderedImage renderWidget(Gtk::Widget& widget, int width, int height);
// The same, written to a PNG file; returns whether the file was written.
bool renderToPng(Gtk::Widget& widget, const std::filesystem::path& file, int width, int height);

// Depth-first search over `root` and its descendants (internal children included).
Gtk::Widget* findWidget(Gtk::Widget& root, const std::function<bool(Gtk::Widget&)>& match);
std::vector<Gtk::Widget*> findAllWidgets(Gtk::Widget& root,
                                         const std::function<bool(Gtk::Widget&)>& match);
// By widget name (set_name) or buildable id.
Gtk::Widget* findWidgetByName(Gtk::Widget& root, std::string_view name);
// By the exact visible text of a label, a button's label or an entry's text.
Gtk::Widget* findWidgetByText(Gtk::Widget& root, std::string_view text);
// By a label, button or entry text that contains `fragment`.
Gtk::Widget* findWidgetContainingText(Gtk::Widget& root, std::string_view fragment);
// Visible text of a label, button or entry ("" for other widgets).
std::string widgetText(Gtk::Widget& widget);
// The same text without a copy for labels, buttons and entries; `keep` holds one that is made.
std::string_view widgetTextView(GtkWidget* widget, std::string& keep);

// Clicks a button (its "clicked" signal), or activates another widget; the nearest button
// ancestor of a label is clicked. Returns whether something reacted.
bool click(Gtk::Widget& widget);
bool activate(Gtk::Widget& widget);
// Sends a primary-button press and release at (x, y) in the widget's coordinates, for drawing
// areas and event boxes with gestures. The widget must be realized.
bool clickAt(Gtk::Widget& widget, double x, double y);
// The outcome of a pointer click: true when a widget took it; false with the reason otherwise
// (ASSERT_TRUE prints it). Reads as a bool, so it can end a wait.
struct PointerClick : ::testing::AssertionResult {
  using ::testing::AssertionResult::AssertionResult;
  PointerClick(const ::testing::AssertionResult& r) : ::testing::AssertionResult(r) {}
  operator bool() const { return ::testing::AssertionResult::operator bool(); }
};
// Presses and releases the primary button over the centre of `widget` (as a painted frame
// places it) the way the pointer does: the event goes to the topmost GDK window under that point
// that listens for presses (a child's window over the widget takes it first), not to the widget
// itself. Refused, sending nothing, when that centre does not show on screen (past the window's
// edge, scrolled away): a person could not click it there.
PointerClick pointerClickCentre(Gtk::Widget& widget);
// The same at (x, y) in the widget's coordinates, with `button` (3: a right click), wherever the
// point is (a test that needs a point off screen says so by using this one).
bool pointerClickAt(Gtk::Widget& widget, double x, double y, unsigned button = 1);
// One click of the wheel, down or up, over (x, y) of the widget, sent as
// the pointer sends it: to the topmost window there that listens for the wheel.
bool pointerWheelAt(Gtk::Widget& widget, double x, double y, bool down);
// One event of the primary button at (x, y) of the widget, sent as the pointer sends it: to the
// topmost window there that listens for presses, stamped `time` (0: now; a double click's parts
// need their own). Pending events are not run, so a test can act between a press and its release.
enum class PointerButton { press, doublePress, release };
bool pointerButtonAt(Gtk::Widget& widget, double x, double y, PointerButton event,
                     std::uint32_t time = 0);
// The pointer moved to (x, y) of the widget, sent to the topmost window there that listens for
// motion; pending events are run after it.
bool pointerMoveAt(Gtk::Widget& widget, double x, double y);
// Whether (x, y) of the widget shows on screen: inside the window and not scrolled away.
bool pointOnScreen(Gtk::Widget& widget, double x, double y);

// The window that gets a pointer event at (x, y) of `window`'s coordinates, as GDK picks it: the
// deepest visible window under the point (children are listed topmost first; a pass-through
// window lets the point reach what lies below it, though its own children still take it), then
// outward from there the first window that selects `eventMask` (a GdkEventMask; 0 takes the
// window met). `wx`, `wy` get the point in that window's coordinates. Null when none does.
GdkWindow* windowUnderPoint(GdkWindow* window, double x, double y, unsigned eventMask, double* wx,
                            double* wy);

}  // namespace pexaro::test
