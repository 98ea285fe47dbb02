/*
 * Drives real GTK widgets for tests: it opens the display, waits for painted frames, turns widgets
 * into pixels, searches widget trees and feeds key and pointer events to GTK. initGtkForTests()
 * has to run before the rest. The frame waits listen to the window's frame clock and share
 * g_readingPaintedFrame, which stops some of them from waiting inside a frame that is being read.
 * renderWidget() and pointerClickCentre() let the layout finish through runUntilLaidOut() first,
 * and the pointer*At functions look up the window under the point before they send anything.
 */
#include "support/gtk_helpers.h"

#include <gtk/gtk.h>
#include <gtkmm/main.h>
#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/widgets/rich_paragraph.h"
#include "support/main_loop.h"

namespace pexaro::test {
namespace {

// Kept apart from the result, so that a failed start is remembered too and not tried again by the
// next caller.
bool g_initialised = false;
bool g_available = false;

// Walks depth first, a parent before its children. With firstOnly a non-empty `out` is the stop
// signal at every level of the recursion, so the list must come in empty.
void collect(GtkWidget* widget, const std::function<bool(Gtk::Widget&)>& match,
             std::vector<Gtk::Widget*>& out, bool firstOnly) {
  if (firstOnly && !out.empty()) return;
  // Wraps widgets that GTK itself created as well, so `match` sees them as gtkmm objects.
  Gtk::Widget* wrapped = Glib::wrap(widget);
  if (wrapped && match(*wrapped)) {
    out.push_back(wrapped);
    if (firstOnly) return;
  }
  if (GTK_IS_CONTAINER(widget)) {
    GList* children = nullptr;
    // forall also visits a container's internal children, which a plain child list leaves out. The
    // children are gathered before `match` runs on them, and the list holds no references, so
    // `match` must not destroy widgets.
    gtk_container_forall(
        GTK_CONTAINER(widget),
        [](GtkWidget* child, gpointer list) {
          *static_cast<GList**>(list) = g_list_prepend(*static_cast<GList**>(list), child);
        },
        &children);
    // Prepending built the list backwards; reversing it restores the container's order, on which
    // "first match" depends.
    children = g_list_reverse(children);
    for (GList* it = children; it; it = it->next) {
      collect(GTK_WIDGET(it->data), match, out, firstOnly);
    }
    g_list_free(children);
  }
}

// The caller owns the returned surface. The widget is drawn with its own top left corner at the
// origin, wherever it stands in its window.
cairo_surface_t* drawToSurface(GtkWidget* widget, int width, int height) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  gtk_widget_draw(widget, cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return surface;
}

}  // namespace

bool initGtkForTests(int* argc, char*** argv) {
  if (g_initialised) return g_available;
  g_initialised = true;
  // Quiet, self-contained sessions: no accessibility bus, no dconf.
  setenv("NO_AT_BRIDGE", "1", 0);
  // The last argument 0 keeps a value that the environment already has. These must be set before
  // GTK starts, since they are read from then on.
  setenv("GSETTINGS_BACKEND", "memory", 0);
  // Under a fully loaded machine the shared Xvfb may turn a connection away; try a few times.
  for (int attempt = 0; attempt < 10 && !g_available; ++attempt) {
    // No pause before the first attempt: ten failures cost nine pauses, 2.7 s, plus the attempts
    // themselves.
    if (attempt > 0) g_usleep(300 * 1000);
    g_available = gtk_init_check(argc, argv);
  }
  if (g_available) {
    // gtk_init_check() starts GTK alone; this registers gtkmm's wrapper types, which Glib::wrap()
    // needs to turn a C widget into its C++ class.
    Gtk::Main::init_gtkmm_internals();
    return true;
  }
  const char* display = std::getenv("DISPLAY");
  const bool none = display == nullptr || *display == '\0';
  std::fprintf(stderr,
               "no X display for the widget tests: %s%s. Run the test under "
               "tests/support/own_display.sh (or xvfb-run), or set DISPLAY to a running X "
               "server.\n",
               none ? "DISPLAY is unset" : "the X server at DISPLAY=",
               none ? "" : (std::string(display) + " refused the connection").c_str());
  // Under tools/run-tests.sh and CI a widget test that cannot run fails: skipped, it would pass.
  const char* require = std::getenv("PEXARO_REQUIRE_DISPLAY");
  const char* ci = std::getenv("CI");
  // Listing the tests (as CTest does when it reads the suites) runs none of them.
  const bool listing = GTEST_FLAG_GET(list_tests);
  // Any non-empty PEXARO_REQUIRE_DISPLAY counts, even "0", while CI has to be exactly "true".
  if (!listing && ((require && *require) || (ci && std::string_view(ci) == "true"))) std::exit(1);
  return false;
}

bool gtkAvailable() {
  return g_initialised && g_available;
}

void processGtkEvents() {
  // Handles what is ready without blocking. The cap ends the loop when handlers keep queuing new
  // work, as an endless animation does.
  for (int i = 0; i < 10000 && gtk_events_pending(); ++i) gtk_main_iteration_do(FALSE);
}

namespace {
// Lives on the stack of paintedFrameOf() and borrows the caller's condition, so the signal handler
// must be disconnected before that function returns.
struct PaintWatch {
  const std::function<bool()>* seen;
  GtkWidget* top;
  bool held = false;
};

// Set while a wait reads a painted frame: what it reads there is laid out already, and a wait
// for another frame from inside this one could never end.
int g_readingPaintedFrame = 0;

void onPainted(GdkFrameClock*, gpointer data) {
  auto* watch = static_cast<PaintWatch*>(data);
  // Once the condition held, later frames are not read: it could be false again, or look at things
  // that changed since.
  if (watch->held) return;
  // While this is above zero, runUntilLaidOut() and runUntilWindowsSettled() return true at once,
  // so `seen` may call helpers that use them.
  ++g_readingPaintedFrame;
  watch->held = (*watch->seen)();
  --g_readingPaintedFrame;
  // Not yet: another frame, or a window at rest would never paint again.
  if (!watch->held) gtk_widget_queue_draw(watch->top);
}
}  // namespace

namespace {
using Placements = std::vector<std::tuple<GtkWidget*, int, int, int, int>>;

// Lists the mapped widgets with their places, in tree order. A widget that appears, goes, moves or
// changes size makes the list differ from the previous one; an unmapped widget is left out with
// everything below it.
void collectPlacements(GtkWidget* w, Placements& out) {
  if (!gtk_widget_get_mapped(w)) return;
  GtkAllocation a;
  gtk_widget_get_allocation(w, &a);
  out.emplace_back(w, a.x, a.y, a.width, a.height);
  if (GTK_IS_CONTAINER(w))
    gtk_container_forall(
        GTK_CONTAINER(w),
        [](GtkWidget* child, gpointer data) {
          collectPlacements(child, *static_cast<Placements*>(data));
        },
        &out);
}
}  // namespace

// Holds once two painted frames in a row give the same placements for the whole window, not just
// for `widget`. If the frames give lists A, B, B, it returns true after the third.
bool runUntilSettled(Gtk::Widget& widget, WaitPlace where) {
  processGtkEvents();
  Placements last;
  bool painted = false;
  return runUntilPainted(
      widget,
      [&] {
        Placements now;
        collectPlacements(gtk_widget_get_toplevel(widget.gobj()), now);
        // `painted` is false on the first frame, which has no earlier list to be compared with, so
        // at least two frames are needed.
        const bool same = painted && now == last;
        painted = true;
        last = std::move(now);
        return same;
      },
      where);
}

namespace {
// Checks `seen` after each painted frame of the window until it holds; false when the safety
// timeout comes first or the window has no frame clock.
bool paintedFrameOf(GtkWidget* top, const std::function<bool()>& seen, WaitPlace where) {
  GdkFrameClock* clock = gtk_widget_get_frame_clock(top);
  if (!clock) {
    ADD_FAILURE() << "runUntilPainted: the widget is in no shown window, so nothing is painted";
    return false;
  }
  PaintWatch watch{&seen, top};
  // The work run during the wait may destroy the window; the reference keeps the clock valid for
  // the disconnect below.
  g_object_ref(clock);
  const gulong id = g_signal_connect(clock, "after-paint", G_CALLBACK(onPainted), &watch);
  // A window at rest paints no frame by itself, and the signal would not come.
  gtk_widget_queue_draw(top);
  const bool held = runUntil([&] { return watch.held; }, kSafetyTimeout, where);
  g_signal_handler_disconnect(clock, id);
  g_object_unref(clock);
  return held;
}
}  // namespace

// Waits for one painted frame of the widget's window. True at once when there is nothing to wait
// for: the widget is in no shown window, or a painted frame is being read right now.
bool runUntilLaidOut(Gtk::Widget& widget, WaitPlace where) {
  GtkWidget* top = gtk_widget_get_toplevel(widget.gobj());
  if (g_readingPaintedFrame > 0 || !gtk_widget_is_toplevel(top) || !gtk_widget_get_mapped(top) ||
      !gtk_widget_get_frame_clock(top))
    return true;
  // The window is held, not the widget: the work run here may replace the widget (a rebuild).
  g_object_ref(top);
  // May hide the window, which is why the mapped state is asked again below; a hidden window
  // counts as laid out.
  processGtkEvents();
  const bool held = !gtk_widget_get_mapped(top) || paintedFrameOf(
                                                       top, [] { return true; }, where);
  g_object_unref(top);
  return held;
}

namespace {
// One shown window watched until two of its painted frames in a row place everything alike.
struct WindowRest {
  // This and the clock are owned references, released after the wait, so a window destroyed
  // meanwhile can still be asked whether it is mapped.
  GtkWidget* top = nullptr;
  GdkFrameClock* clock = nullptr;
  gulong handler = 0;
  Placements last;
  int frames = 0;
  bool rested = false;
};

// Compares each painted frame with the one before it and asks for another until two agree.
// `rested` then stays set, so a window that settles early does not have to settle again while
// others are still moving.
void onWindowPainted(GdkFrameClock*, gpointer data) {
  auto* rest = static_cast<WindowRest*>(data);
  if (rest->rested) return;
  Placements now;
  collectPlacements(rest->top, now);
  // The first frame is only recorded: `last` is still empty then.
  rest->rested = rest->frames > 0 && now == rest->last;
  ++rest->frames;
  rest->last = std::move(now);
  if (!rest->rested) gtk_widget_queue_draw(rest->top);
}
}  // namespace

bool runUntilWindowsSettled(WaitPlace where) {
  processGtkEvents();
  // The frame being read is already laid out, and waiting for another from inside it would not
  // end.
  if (g_readingPaintedFrame > 0) return true;
  // Held by pointer because each signal handler keeps the address of its WindowRest, which must
  // not move when the vector grows.
  std::vector<std::unique_ptr<WindowRest>> windows;
  GList* tops = gtk_window_list_toplevels();
  for (GList* l = tops; l; l = l->next) {
    GtkWidget* top = GTK_WIDGET(l->data);
    // Windows that are not shown paint no frames and are skipped.
    GdkFrameClock* clock = gtk_widget_get_mapped(top) ? gtk_widget_get_frame_clock(top) : nullptr;
    if (!clock) continue;
    auto rest = std::make_unique<WindowRest>();
    // The list of toplevels holds no references of its own, so one is taken for each window that
    // is watched.
    rest->top = GTK_WIDGET(g_object_ref(top));
    rest->clock = GDK_FRAME_CLOCK(g_object_ref(clock));
    rest->handler = g_signal_connect(clock, "after-paint", G_CALLBACK(onWindowPainted), rest.get());
    gtk_widget_queue_draw(top);
    windows.push_back(std::move(rest));
  }
  g_list_free(tops);
  // A window hidden or destroyed meanwhile paints no more and has nothing left to settle.
  const bool held = runUntil(
      [&] {
        // With no shown window the vector is empty and the condition holds from the start.
        return std::all_of(windows.begin(), windows.end(), [](const auto& w) {
          return w->rested || !gtk_widget_get_mapped(w->top);
        });
      },
      kSafetyTimeout, where);
  for (auto& w : windows) {
    // Disconnected before the WindowRest objects go away with the vector: the clock may live on
    // and would call the handler with a dangling pointer.
    g_signal_handler_disconnect(w->clock, w->handler);
    g_object_unref(w->clock);
    g_object_unref(w->top);
  }
  return held;
}

// `seen` is first called after a newly painted frame, not right away, so what it reads comes from
// a finished layout. It runs again for each further frame until it returns true.
bool runUntilPainted(Gtk::Widget& widget, const std::function<bool()>& seen, WaitPlace where) {
  return paintedFrameOf(gtk_widget_get_toplevel(widget.gobj()), seen, where);
}

namespace {
void sendKeyEvent(Gtk::Window& window, GdkEventType type, unsigned keyval, unsigned modifiers) {
  GdkEvent* e = gdk_event_new(type);
  // Freeing the event drops a reference to its window, so the event is given one of its own. The
  // window has to be realized by now.
  e->key.window = static_cast<GdkWindow*>(g_object_ref(window.get_window()->gobj()));
  e->key.send_event = TRUE;
  e->key.keyval = keyval;
  e->key.state = modifiers;
  e->key.time = GDK_CURRENT_TIME;
  // Key bindings (Tab moves the focus) are looked up by hardware key code.
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  // Takes the first key that yields the keyval in the current layout. The modifiers are not
  // derived from it: an upper-case keyval carries no Shift unless the caller passes one.
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()),
                                        keyval, &keys, &count) &&
      count > 0) {
    e->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    e->key.group = static_cast<guint8>(keys[0].group);
  }
  g_free(keys);
  gdk_event_set_device(
      e, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
  // Goes straight to the window, which passes the key on to its focus widget. The grab handling of
  // gtk_main_do_event() is not involved.
  gtk_widget_event(GTK_WIDGET(window.gobj()), e);
  gdk_event_free(e);
  processGtkEvents();
}
}  // namespace

// Sends no release; tapKey() sends both.
void pressKey(Gtk::Window& window, unsigned keyval, unsigned modifiers) {
  sendKeyEvent(window, GDK_KEY_PRESS, keyval, modifiers);
}

// Pending events are handled after the press and again after the release, so what the press set
// off has run before the key goes up.
void tapKey(Gtk::Window& window, unsigned keyval, unsigned modifiers) {
  sendKeyEvent(window, GDK_KEY_PRESS, keyval, modifiers);
  sendKeyEvent(window, GDK_KEY_RELEASE, keyval, modifiers);
}

// True for an image without pixels as well: the loop does not run, so front() is not called on an
// empty vector.
bool RenderedImage::isUniform() const {
  for (auto p : pixels) {
    if (p != pixels.front()) return false;
  }
  return true;
}

// Compares the raw premultiplied value, alpha included. For an opaque colour that is simply
// 0xFFRRGGBB.
std::size_t RenderedImage::countDifferent(std::uint32_t argb) const {
  std::size_t n = 0;
  for (auto p : pixels) n += p != argb ? 1 : 0;
  return n;
}

namespace {

// cairo stores each colour channel multiplied by alpha; this divides it back, rounding to nearest,
// and returns the colour as opaque. With alpha 0x80 a stored 0x40 gives (64 * 255 + 64) / 128 =
// 128, or 0x80. A fully transparent pixel has no colour to recover and gives 0.
std::uint32_t unpremultiplied(std::uint32_t p) {
  const std::uint32_t a = p >> 24;
  if (a == 0) return 0;
  auto channel = [&](int shift) {
    return std::min(255u, (((p >> shift) & 0xFF) * 255 + a / 2) / a);
  };
  return 0xFF000000u | channel(16) << 16 | channel(8) << 8 | channel(0);
}

}  // namespace

// Sum of the squared differences of red, green and blue, without a root; alpha is ignored. Black
// against white gives 3 * 255 * 255 = 195075.
int colourDistance(std::uint32_t a, std::uint32_t b) {
  int d = 0;
  for (int shift : {16, 8, 0}) {
    const int x = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
    d += x * x;
  }
  return d;
}

// Takes the top left pixel as the background and returns the colour of the pixel farthest from it.
// Antialiased edges mix ink and background and so lie nearer, which makes the full ink colour win.
std::uint32_t RenderedImage::inkColour() const {
  if (pixels.empty()) return 0;
  const std::uint32_t back = pixels.front();
  std::uint32_t best = 0;
  int bestDistance = 0;
  for (auto p : pixels) {
    // Compare coverage too: a transparent background makes every ink pixel differ in alpha.
    const int d =
        colourDistance(p, back) + int((p >> 24) - (back >> 24)) * int((p >> 24) - (back >> 24));
    // Strictly greater, so the first of several equally distant pixels is kept.
    if (d > bestDistance) {
      bestDistance = d;
      best = p;
    }
  }
  // An image of one colour has no ink and gives 0, which no real ink gives, since the colours
  // returned otherwise are opaque.
  return bestDistance == 0 ? 0 : unpremultiplied(best);
}

// Draws the widget as it stands in its own window, or in a temporary offscreen window when it has
// none. A toplevel or a parentless widget is drawn at the size asked. A widget inside another is
// drawn at the size its parent gives it: with 400x300 asked, a label laid out at 120x20 gives a
// 120x20 image.
RenderedImage renderWidget(Gtk::Widget& wrapped, int width, int height) {
  GtkWidget* widget = wrapped.gobj();
  GtkWidget* top = gtk_widget_get_toplevel(widget);
  GtkWidget* host = nullptr;
  bool wasFloating = false;
  if (!gtk_widget_is_toplevel(top)) {
    // Not in a window: host the outermost ancestor offscreen for the duration.
    wasFloating = g_object_is_floating(top);
    host = gtk_offscreen_window_new();
    gtk_container_add(GTK_CONTAINER(host), top);
  }
  GtkWidget* window = host ? host : top;
  // A widget inside another does not get the size request itself; its window gets it and the
  // layout decides the widget's share.
  gtk_widget_set_size_request(widget == top ? widget : window, width, height);
  if (GTK_IS_WINDOW(window)) gtk_window_resize(GTK_WINDOW(window), width, height);
  // Shows hidden descendants too, unless they opted out of show_all, so these appear in the
  // picture and remain shown afterwards.
  gtk_widget_show_all(window);
  processGtkEvents();
  // A window shown before this call lays out what changed in it (a child added, a size asked)
  // at its next frame, which one turn of the loop may not reach: draw what a person would see
  // once that frame is painted. A window shown just now was laid out as it was shown.
  if (!host) {
    // Watches the widget without keeping it alive. Once the main loop has run, `wrapped` may refer
    // to a destroyed object and must not be used before the check below.
    GWeakRef alive;
    g_weak_ref_init(&alive, widget);
    runUntilLaidOut(wrapped);
    auto* still = static_cast<GtkWidget*>(g_weak_ref_get(&alive));
    g_weak_ref_clear(&alive);
    if (!still) {
      ADD_FAILURE() << "renderWidget: the widget was destroyed while its window was laid out (a "
                       "rebuild replaced it): find it again once the layout has settled";
      // An empty image; renderToPng() reports it as false. Nothing has to be undone, as this
      // branch runs without a host window.
      return {};
    }
    // g_weak_ref_get() returned a strong reference, which is given back here.
    g_object_unref(still);
  }
  if (host && widget == top) {
    // Make sure the allocation is the one asked for even without a window manager.
    GtkAllocation allocation{0, 0, width, height};
    // Sets exactly the size asked, whatever the offscreen window made of it.
    gtk_widget_size_allocate(widget, &allocation);
    processGtkEvents();
  }
  if (widget != top) {
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    // From here on the size is the widget's real one. At least 1, so that the surface is valid for
    // a widget without an allocation.
    width = std::max(1, allocation.width);
    height = std::max(1, allocation.height);
    // A resize still queued (an animation, or a busy X server that answers the window's resize
    // late) makes gtk_widget_draw refuse to paint; lay the widget out again where it stands.
    if (allocation.width > 0 && allocation.height > 0)
      gtk_widget_size_allocate(widget, &allocation);
  }

  RenderedImage image;
  cairo_surface_t* surface = drawToSurface(widget, width, height);
  image.width = width;
  image.height = height;
  // Rows are packed here without padding, unlike on the surface, so pixel (x, y) is at y * width +
  // x.
  image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    // Copies `width` pixels of the row and leaves out the padding that the stride may add.
    std::copy(row, row + width, image.pixels.begin() + static_cast<long>(y) * width);
  }
  cairo_surface_destroy(surface);

  if (host) {
    // Give the ancestor back in the state it came: owned by the caller, or floating.
    g_object_ref(top);
    // The container drops its reference here; the one taken just above keeps the widget alive
    // across the removal.
    gtk_container_remove(GTK_CONTAINER(host), top);
    gtk_widget_destroy(host);
    // A widget that came floating had its one reference sunk by the host. The reference held here
    // becomes that floating one again, so the next container can adopt it. Otherwise the caller
    // has its own, and this extra one is released.
    if (wasFloating) {
      g_object_force_floating(G_OBJECT(top));
    } else {
      g_object_unref(top);
    }
  }
  return image;
}

bool renderToPng(Gtk::Widget& widget, const std::filesystem::path& file, int width, int height) {
  RenderedImage image = renderWidget(widget, width, height);
  // The window may keep a size other than the one asked: write what was drawn.
  if (image.empty()) return false;
  // The surface draws on the image's own buffer without a copy, so `image` has to outlive it. The
  // stride is width * 4 because the rows are packed.
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(image.pixels.data()), CAIRO_FORMAT_ARGB32, image.width,
      image.height, image.width * 4);
  const bool ok = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

// `root` itself is a candidate, and a parent is found before its children. Null when nothing
// matches.
Gtk::Widget* findWidget(Gtk::Widget& root, const std::function<bool(Gtk::Widget&)>& match) {
  std::vector<Gtk::Widget*> found;
  collect(root.gobj(), match, found, true);
  return found.empty() ? nullptr : found.front();
}

// Matches come in tree order, and the search goes on below a match, so a matching container and
// its matching children are all listed.
std::vector<Gtk::Widget*> findAllWidgets(Gtk::Widget& root,
                                         const std::function<bool(Gtk::Widget&)>& match) {
  std::vector<Gtk::Widget*> found;
  collect(root.gobj(), match, found, false);
  return found;
}

Gtk::Widget* findWidgetByName(Gtk::Widget& root, std::string_view name) {
  return findWidget(root, [name](Gtk::Widget& w) {
    GtkWidget* widget = w.gobj();
    // A widget without a name of its own reports its type name, so "GtkLabel" finds the first
    // unnamed label.
    if (const char* own = gtk_widget_get_name(widget); own && name == own) return true;
    if (GTK_IS_BUILDABLE(widget)) {
      // The id from a builder file is separate from the widget name, so it is tried as well.
      const char* id = gtk_buildable_get_name(GTK_BUILDABLE(widget));
      if (id && name == id) return true;
    }
    return false;
  });
}

// The view points into the widget's own text or into `keep`. It is valid until that text changes
// or `keep` is changed or destroyed.
std::string_view widgetTextView(GtkWidget* widget, std::string& keep) {
  const char* text = nullptr;
  if (GTK_IS_LABEL(widget)) {
    text = gtk_label_get_text(GTK_LABEL(widget));
  } else if (GTK_IS_BUTTON(widget)) {
    // Null for a button that was given a child widget instead of a label; the view is then empty.
    text = gtk_button_get_label(GTK_BUTTON(widget));
  } else if (GTK_IS_ENTRY(widget)) {
    text = gtk_entry_get_text(GTK_ENTRY(widget));
  } else if (auto* paragraph = dynamic_cast<pexaro::RichParagraph*>(Glib::wrap(widget))) {
    return keep = paragraph->plainText();  // Markdown views and other rich text
  }
  return text ? std::string_view(text) : std::string_view();
}

std::string widgetText(Gtk::Widget& wrapped) {
  std::string keep;
  // Copies the text out before `keep` goes away, so the result does not depend on the widget any
  // more.
  return std::string(widgetTextView(wrapped.gobj(), keep));
}

// Exact match on labels, buttons and entries; other text widgets are passed over. A button is
// found before the label inside it, because parents come first.
Gtk::Widget* findWidgetByText(Gtk::Widget& root, std::string_view text) {
  return findWidget(root, [text](Gtk::Widget& w) {
    GtkWidget* widget = w.gobj();
    if (!GTK_IS_LABEL(widget) && !GTK_IS_BUTTON(widget) && !GTK_IS_ENTRY(widget)) return false;
    return widgetText(w) == text;
  });
}

// Unlike the exact search this one also covers rich paragraphs. Widgets without text are skipped,
// so an empty fragment finds the first widget that has some.
Gtk::Widget* findWidgetContainingText(Gtk::Widget& root, std::string_view fragment) {
  return findWidget(root, [fragment](Gtk::Widget& w) {
    const std::string text = widgetText(w);
    return !text.empty() && text.find(fragment) != std::string::npos;
  });
}

bool click(Gtk::Widget& wrapped) {
  GtkWidget* widget = wrapped.gobj();
  // Climbs to the nearest button, so clicking a label or an icon inside a button presses the
  // button.
  for (GtkWidget* w = widget; w; w = gtk_widget_get_parent(w)) {
    if (GTK_IS_BUTTON(w)) {
      // Emits the signal directly without a pointer event, so it does not depend on the button
      // being visible or uncovered. pointerClickCentre() is the one that checks this.
      gtk_button_clicked(GTK_BUTTON(w));
      processGtkEvents();
      return true;
    }
  }
  return activate(wrapped);
}

bool activate(Gtk::Widget& wrapped) {
  // False when the widget cannot be activated.
  const bool handled = gtk_widget_activate(wrapped.gobj());
  processGtkEvents();
  return handled;
}

// Sends press and release to the widget's own window without looking at what lies on top of it.
// True means that the events were sent, not that a handler used them; false means that the widget
// has no window yet.
bool clickAt(Gtk::Widget& wrapped, double x, double y) {
  GtkWidget* widget = wrapped.gobj();
  GdkWindow* window = gtk_widget_get_window(widget);
  if (!window) return false;
  GdkDisplay* display = gtk_widget_get_display(widget);
  GdkSeat* seat = gdk_display_get_default_seat(display);
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  GtkAllocation allocation;
  gtk_widget_get_allocation(widget, &allocation);
  // Event coordinates are relative to the GdkWindow, which a no-window widget shares with its
  // parent.
  const double wx = gtk_widget_get_has_window(widget) ? x : x + allocation.x;
  // For a widget without its own window, x = 5 in an allocation that starts at x = 40 becomes 45
  // in the shared window.
  const double wy = gtk_widget_get_has_window(widget) ? y : y + allocation.y;
  bool handled = false;
  for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    event->button.window = GDK_WINDOW(g_object_ref(window));
    event->button.send_event = TRUE;
    event->button.time = GDK_CURRENT_TIME;
    event->button.x = wx;
    event->button.y = wy;
    event->button.button = 1;
    // An event's state describes the moment just before it: at the release the button is still
    // down, at the press it is not.
    if (type == GDK_BUTTON_RELEASE) event->button.state = GDK_BUTTON1_MASK;
    if (pointer) gdk_event_set_device(event, pointer);
    gtk_main_do_event(event);
    handled = true;
    gdk_event_free(event);
  }
  processGtkEvents();
  return handled;
}

namespace {

// Finds the innermost visible window at the point by trying the children first, topmost first. The
// offsets are written for the window returned and left alone when the result is null.
GdkWindow* deepestWindowAt(GdkWindow* window, double x, double y, double* wx, double* wy,
                           bool passThrough) {
  for (GList* l = gdk_window_peek_children(window); l; l = l->next) {
    auto* child = GDK_WINDOW(l->data);
    if (!gdk_window_is_visible(child)) continue;
    int cx = 0, cy = 0;
    gdk_window_get_position(child, &cx, &cy);
    const double lx = x - cx, ly = y - cy;
    // The far edges are excluded: a child at 10 with a width of 20 covers 10 up to, but not
    // including, 30.
    if (lx < 0 || ly < 0 || lx >= gdk_window_get_width(child) || ly >= gdk_window_get_height(child))
      continue;
    if (GdkWindow* hit = deepestWindowAt(child, lx, ly, wx, wy, gdk_window_get_pass_through(child)))
      return hit;
  }
  // A pass-through window takes no events itself, but its children may. Null sends the caller on
  // to the siblings beneath it.
  if (passThrough) return nullptr;
  *wx = x;
  *wy = y;
  return window;
}

}  // namespace

GdkWindow* windowUnderPoint(GdkWindow* window, double x, double y, unsigned eventMask, double* wx,
                            double* wy) {
  // The starting window is not treated as pass-through, so it is the answer when no child is hit.
  GdkWindow* target = deepestWindowAt(window, x, y, wx, wy, false);
  // A window that does not select the event hands it to its parent window.
  while (target && target != window && eventMask && !(gdk_window_get_events(target) & eventMask)) {
    int px = 0, py = 0;
    // Adding the child's position turns the point into the parent's coordinates: (5, 5) in a child
    // at (30, 10) is (35, 15) in its parent.
    gdk_window_get_position(target, &px, &py);
    *wx += px;
    *wy += py;
    target = gdk_window_get_parent(target);
  }
  // Reached with the starting window itself when nobody on the way up selects the event. A mask of
  // 0 turns off both this check and the climb.
  if (target && eventMask && !(gdk_window_get_events(target) & eventMask)) return nullptr;
  return target;
}

namespace {

// A point of a mapped widget in its toplevel's coordinates; false when it has no toplevel shown.
bool inToplevel(Gtk::Widget& wrapped, double wx, double wy, GtkWidget*& top, int& tx, int& ty) {
  GtkWidget* widget = wrapped.gobj();
  top = gtk_widget_get_toplevel(widget);
  // gtk_widget_get_toplevel() returns the outermost ancestor even if that is no window, so this
  // has to be asked separately.
  if (!gtk_widget_get_mapped(widget) || !gtk_widget_is_toplevel(top)) return false;
  // The point is cut to whole pixels: 12.5, the centre of a 25 pixel wide widget, becomes 12.
  return gtk_widget_translate_coordinates(widget, top, static_cast<int>(wx), static_cast<int>(wy),
                                          &tx, &ty);
}

GdkDevice* pointerOf(GtkWidget* widget) {
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(widget));
  return seat ? gdk_seat_get_pointer(seat) : nullptr;
}

// The window a pointer event at (wx, wy) of a mapped widget goes to, the first under the point
// that selects `eventMask`; (x, y) the point in it, (tx, ty) in the toplevel. Null when none.
GdkWindow* pointerTargetAt(Gtk::Widget& wrapped, double wx, double wy, unsigned eventMask,
                           double& x, double& y, int& tx, int& ty) {
  GtkWidget* top = nullptr;
  if (!inToplevel(wrapped, wx, wy, top, tx, ty)) return nullptr;
  // The search starts at the toplevel, not at the widget, so a window lying over the widget is
  // found instead of it, as with a real pointer.
  return windowUnderPoint(gtk_widget_get_window(top), tx, ty, eventMask, &x, &y);
}

void sendButtonEvent(GdkWindow* target, GdkEventType type, double x, double y, int tx, int ty,
                     unsigned button, guint32 time, GdkDevice* pointer) {
  GdkEvent* event = gdk_event_new(type);
  // The event owns this reference and drops it when freed.
  event->button.window = GDK_WINDOW(g_object_ref(target));
  event->button.send_event = TRUE;
  event->button.time = time;
  event->button.x = x;
  event->button.y = y;
  // The root position is given in the toplevel's coordinates, not the screen's. Differences
  // between two events in one window are still right.
  event->button.x_root = tx;
  event->button.y_root = ty;
  event->button.button = button;
  if (type == GDK_BUTTON_RELEASE)
    event->button.state = button == 3 ? GDK_BUTTON3_MASK : GDK_BUTTON1_MASK;
  if (pointer) gdk_event_set_device(event, pointer);
  gtk_main_do_event(event);
  gdk_event_free(event);
}

}  // namespace

bool pointerClickAt(Gtk::Widget& wrapped, double wx, double wy, unsigned button) {
  double x = 0, y = 0;
  int tx = 0, ty = 0;
  GdkWindow* target = pointerTargetAt(wrapped, wx, wy, GDK_BUTTON_PRESS_MASK, x, y, tx, ty);
  if (!target) return false;
  GdkDevice* pointer = pointerOf(wrapped.gobj());
  // The release goes to the window that took the press, even if the press changed what lies under
  // the point.
  for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE})
    sendButtonEvent(target, type, x, y, tx, ty, button, GDK_CURRENT_TIME, pointer);
  processGtkEvents();
  return true;
}

// Sends one event and leaves pending events alone, so a test can put together a sequence with its
// own timestamps and run the loop when it chooses.
bool pointerButtonAt(Gtk::Widget& wrapped, double wx, double wy, PointerButton event,
                     std::uint32_t time) {
  double x = 0, y = 0;
  int tx = 0, ty = 0;
  GdkWindow* target = pointerTargetAt(wrapped, wx, wy, GDK_BUTTON_PRESS_MASK, x, y, tx, ty);
  if (!target) return false;
  // Whatever is neither a press nor a double press is sent as a release.
  const GdkEventType type = event == PointerButton::press         ? GDK_BUTTON_PRESS
                            : event == PointerButton::doublePress ? GDK_2BUTTON_PRESS
                                                                  : GDK_BUTTON_RELEASE;
  sendButtonEvent(target, type, x, y, tx, ty, 1, time, pointerOf(wrapped.gobj()));
  return true;
}

bool pointerMoveAt(Gtk::Widget& wrapped, double wx, double wy) {
  double x = 0, y = 0;
  int tx = 0, ty = 0;
  GdkWindow* target = pointerTargetAt(wrapped, wx, wy, GDK_POINTER_MOTION_MASK, x, y, tx, ty);
  if (!target) return false;
  // The state stays 0, so handlers see a move with no button held.
  GdkEvent* event = gdk_event_new(GDK_MOTION_NOTIFY);
  event->motion.window = GDK_WINDOW(g_object_ref(target));
  event->motion.send_event = TRUE;
  event->motion.time = GDK_CURRENT_TIME;
  event->motion.x = x;
  event->motion.y = y;
  if (GdkDevice* pointer = pointerOf(wrapped.gobj())) gdk_event_set_device(event, pointer);
  gtk_main_do_event(event);
  gdk_event_free(event);
  processGtkEvents();
  return true;
}

bool pointerWheelAt(Gtk::Widget& wrapped, double wx, double wy, bool down) {
  double x = 0, y = 0;
  int tx = 0, ty = 0;
  // Either mask will do, so a window that selects only smooth scrolling is found too.
  GdkWindow* target =
      pointerTargetAt(wrapped, wx, wy, GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK, x, y, tx, ty);
  if (!target) return false;
  GdkEvent* event = gdk_event_new(GDK_SCROLL);
  event->scroll.window = GDK_WINDOW(g_object_ref(target));
  event->scroll.send_event = TRUE;
  event->scroll.time = GDK_CURRENT_TIME;
  event->scroll.x = x;
  event->scroll.y = y;
  // One discrete wheel step, without smooth scroll deltas.
  event->scroll.direction = down ? GDK_SCROLL_DOWN : GDK_SCROLL_UP;
  if (GdkDevice* pointer = pointerOf(wrapped.gobj())) gdk_event_set_device(event, pointer);
  gtk_main_do_event(event);
  gdk_event_free(event);
  processGtkEvents();
  return true;
}

// Tells whether the point is clipped by a window around the widget. Other widgets lying over the
// point are not considered.
bool pointOnScreen(Gtk::Widget& wrapped, double wx, double wy) {
  GtkWidget* widget = wrapped.gobj();
  GtkWidget* top = nullptr;
  int tx = 0, ty = 0;
  if (!inToplevel(wrapped, wx, wy, top, tx, ty)) return false;
  // Inside every window from the widget's own up to the toplevel: a scrolled view's window hides
  // what is scrolled away, the toplevel what lies past its edges.
  GdkWindow* topWindow = gtk_widget_get_window(top);
  for (GdkWindow* w = gtk_widget_get_window(widget); w; w = gdk_window_get_parent(w)) {
    int ox = 0, oy = 0;
    // Adds up the positions from this window to the toplevel, which gives its origin in the
    // toplevel's coordinates, the ones that tx and ty are in.
    for (GdkWindow* a = w; a && a != topWindow; a = gdk_window_get_parent(a)) {
      int px = 0, py = 0;
      gdk_window_get_position(a, &px, &py);
      ox += px;
      oy += py;
    }
    // A scrolled view's window at y = 40 with a height of 100 shows 40 to 139, so a point at 150
    // is scrolled away.
    if (tx < ox || ty < oy || tx >= ox + gdk_window_get_width(w) ||
        ty >= oy + gdk_window_get_height(w))
      return false;
    // Stops at the toplevel, as its parent belongs to the desktop.
    if (w == topWindow) break;
  }
  return true;
}

// Clicks the middle of the widget with the left button, as a person would, and refuses with a
// reason when nobody could. The checks run from the most basic to the most specific, so the
// message names the first cause.
PointerClick pointerClickCentre(Gtk::Widget& wrapped) {
  // Where the widget stands on screen is known once the frame after the last change is painted.
  {
    GWeakRef alive;
    g_weak_ref_init(&alive, wrapped.gobj());
    runUntilLaidOut(wrapped);
    auto* still = static_cast<GtkWidget*>(g_weak_ref_get(&alive));
    g_weak_ref_clear(&alive);
    // Tested before `wrapped` is used again, since the reference is dangling when the widget is
    // gone.
    if (!still)
      return ::testing::AssertionFailure()
             << "pointer click refused: the widget was destroyed while its window was laid out "
                "(a rebuild replaced it); find it again once the layout has settled";
    g_object_unref(still);
  }
  // Read after the layout wait: an earlier size could put the click beside the widget's final
  // centre.
  const double x = wrapped.get_allocated_width() / 2.0, y = wrapped.get_allocated_height() / 2.0;
  const char* name = gtk_widget_get_name(wrapped.gobj());
  if (!gtk_widget_get_mapped(wrapped.gobj()))
    return ::testing::AssertionFailure()
           << "pointer click refused: \"" << name << "\" is not mapped";
  if (!pointOnScreen(wrapped, x, y)) {
    GtkWidget* top = gtk_widget_get_toplevel(wrapped.gobj());
    int tx = 0, ty = 0;
    // Only for the message: it repeats the translation to say where the centre lies.
    gtk_widget_translate_coordinates(wrapped.gobj(), top, static_cast<int>(x), static_cast<int>(y),
                                     &tx, &ty);
    return ::testing::AssertionFailure()
           << "pointer click refused: the centre of \"" << name << "\" is at (" << tx << ", " << ty
           << ") in a " << gtk_widget_get_allocated_width(top) << "x"
           << gtk_widget_get_allocated_height(top)
           << " window, off screen or scrolled away (bring it into view first)";
  }
  // Success means that a window under the centre was sent the click, which can be that of another
  // widget lying on top.
  if (!pointerClickAt(wrapped, x, y))
    return ::testing::AssertionFailure()
           << "pointer click at the centre of \"" << name << "\" reached no window taking presses";
  return ::testing::AssertionSuccess();
}

}  // namespace pexaro::test
