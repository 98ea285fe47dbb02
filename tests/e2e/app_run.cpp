#include "e2e/app_run.h"

#include <gtest/gtest.h>
#include <gtkmm.h>
#include <libsoup/soup.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cairo.h>
#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <tuple>

#include "backend/devbackend_process.h"
#include "core/app/app_entry.h"
#include "core/app/my_app.h"
#include "core/build_config.h"
#include "core/notify/change_notifier.h"
#include "core/prefs/preferences_store.h"
#include "core/router/auth_guard_provider.h"
#include "core/router/navigator.h"
#include "core/router/router.h"
#include "core/supabase/backend_config.h"
#include "core/supabase/supabase_client.h"
#include "core/user/avatar_builder.h"
#include "core/user/guardian/guardian_status_service.h"
#include "core/utils/plugin_channel.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "deep_links/deep_links_plugin.h"
#include "e2e/walk_clock.h"
#include "e2e/x_input.h"
#include "engine/engine_plugin_registrar.h"
#include "engine/engine_project.h"
#include "engine/engine_view.h"
#include "engine/messenger.h"
#include "features/screens/ai/services/ai_chat_service.h"
#include "features/screens/ai/services/ai_quality_store.h"
#include "features/screens/splash/splash_controller.h"
#include "pexaro_e2e_paths.h"
#include "pexaro_tree_paths.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro::test {

namespace fs = std::filesystem;

namespace {
// How long a step waits for the control it needs (to appear, take the focus, read what was
// typed) before it fails the walk: a safety net, as showsSoon's. Sanitized frames on two busy
// cores can take a second each, and a rebuilt view several frames.
constexpr std::chrono::seconds kControlLimit{20};
}  // namespace

AppHome::AppHome() {
  for (const char* sub : {"data", "config", "cache", "Documentos", "Downloads"})
    fs::create_directories(root() / sub);
  // Without this file GLib has no documents folder and the app would fall back to ~/Documents.
  std::ofstream(root() / "config" / "user-dirs.dirs")
      << "XDG_DOCUMENTS_DIR=\"" << documentsDir().string() << "\"\n"
      << "XDG_DOWNLOAD_DIR=\"" << downloadsDir().string() << "\"\n";
}

void AppHome::forgetFolderNames() const {
  fs::remove(root() / "config" / "user-dirs.dirs");
}

fs::path AppHome::preferencesFile() const {
  return dataDir() / build::kAppId / "preferences.json";
}

void AppHome::enter() const {
  setenv("HOME", root().c_str(), 1);
  setenv("XDG_DATA_HOME", dataDir().c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root() / "config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (root() / "cache").c_str(), 1);
}

fs::path e2eOutputDir(std::string_view walk) {
  // Copies of one walk run at once (a flake hunt) each write and read back their own pictures.
  const char* own = std::getenv("PEXARO_WALK_OUTPUT_DIR");
  const fs::path root =
      own && *own ? fs::path(own) : fs::path(PEXARO_BINARY_DIR) / "test-output" / "e2e";
  fs::path dir = root / std::string(walk);
  fs::create_directories(dir);
  return dir;
}

AppRun::AppRun(Gtk::Window& window, MyApp& app, const DevBackendProcess& backend, fs::path out,
               std::chrono::steady_clock::time_point started)
    : window_(window), app_(app), backend_(backend), out_(std::move(out)), started_(started) {
  GtkWidget* top = GTK_WIDGET(window_.gobj());
  if (GdkFrameClock* clock = gtk_widget_get_frame_clock(top)) {
    toastClock_ = g_object_ref(clock);
    toastPaint_ = g_signal_connect_swapped(clock, "after-paint", G_CALLBACK(onToastPaint), this);
  }
  // A held frame clock paints nothing while a toast comes and goes.
  toastTick_ = g_timeout_add(100, reinterpret_cast<GSourceFunc>(onToastTick), this);
}

AppRun::~AppRun() {
  if (toastClock_) {
    if (toastPaint_) g_signal_handler_disconnect(toastClock_, toastPaint_);
    g_object_unref(toastClock_);
  }
  if (toastTick_) g_source_remove(toastTick_);
}

void AppRun::onToastPaint(void* self, void*) {
  static_cast<AppRun*>(self)->noteToasts();
}

void AppRun::watchToasts(bool on) {
  // Off, the driver does nothing per frame either: a benchmark of the app at rest must not
  // count the driver's walk of the widget tree after each frame as the app's.
  if (toastClock_ && toastPaint_) {
    if (on && toastPaintBlocked_) g_signal_handler_unblock(toastClock_, toastPaint_);
    if (!on && !toastPaintBlocked_) g_signal_handler_block(toastClock_, toastPaint_);
    toastPaintBlocked_ = !on;
  }
  if (on && !toastTick_)
    toastTick_ = g_timeout_add(100, reinterpret_cast<GSourceFunc>(onToastTick), this);
  if (!on && toastTick_) {
    g_source_remove(toastTick_);
    toastTick_ = 0;
  }
}

int AppRun::onToastTick(void* self) {
  static_cast<AppRun*>(self)->noteToasts();
  return G_SOURCE_CONTINUE;
}

Router& AppRun::router() {
  if (!router_) {
    EXPECT_TRUE(waitFor([&] { return app_.router() || app_.failed(); }))
        << "the start-up steps did not finish";
    if (app_.failed() || !app_.router()) {
      ADD_FAILURE() << "the app shows its start-up error page";
      throw std::runtime_error("no router");
    }
    router_ = app_.router();
    visited_.push_back(router_->location());
    router_->signalChanged().connect([this](NavigationKind) { onRouterChanged(); });
  }
  return *router_;
}

void AppRun::onRouterChanged() {
  std::string now = router_->location();
  if (visited_.empty() || visited_.back() != now) visited_.push_back(now);
}

std::string AppRun::location() {
  return router().location();
}

std::chrono::milliseconds AppRun::sinceStart() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               started_);
}

bool AppRun::waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit,
                     WaitPlace where) {
  // Never drain the queue before a check: on an animating window it does not empty, and the
  // states in between would go by unseen.
  return runUntil(done, limit, where);
}

bool AppRun::waitForLocation(const std::string& location, std::chrono::milliseconds limit,
                             WaitPlace where) {
  router();
  bool ok = waitFor([&] { return router_->location() == location; }, limit, where);
  EXPECT_TRUE(ok) << "still at " << router_->location() << ", waiting for " << location;
  return ok;
}

bool AppRun::pagesStill() {
  bool still = true;
  std::function<void(GtkWidget*)> visit = [&](GtkWidget* w) {
    if (!still) return;
    if (auto* nav = dynamic_cast<Navigator*>(Glib::ObjectBase::_get_current_wrapper(G_OBJECT(w)));
        nav && nav->transitionRunning()) {
      still = false;
      return;
    }
    if (GTK_IS_CONTAINER(w))
      gtk_container_forall(
          GTK_CONTAINER(w),
          [](GtkWidget* c, gpointer v) { (*static_cast<decltype(visit)*>(v))(c); }, &visit);
  };
  visit(GTK_WIDGET(window_.gobj()));
  return still;
}

void AppRun::settle(int ms) {
  if (ms > 0) runFor(std::chrono::milliseconds(ms));
}

namespace {

struct LayoutWatch {
  GtkWidget* scope = nullptr;
  std::vector<std::tuple<GtkWidget*, int, int, int, int>> last;
  int stableFrames = 0;
  // Painted frames in a row that ran no layout phase: nothing asked for a new size, so children
  // that an animation moves on its own (a sliding marker, a backdrop) do not hold the wait up.
  int framesWithoutLayout = 0;
  bool layoutRan = false;
  bool settled = false, painted = false;
  gint64 lastFrameUs = 0;
};

void collectAllocations(GtkWidget* w,
                        std::vector<std::tuple<GtkWidget*, int, int, int, int>>& out) {
  if (!gtk_widget_get_mapped(w)) return;
  GtkAllocation a;
  gtk_widget_get_allocation(w, &a);
  out.emplace_back(w, a.x, a.y, a.width, a.height);
  if (GTK_IS_CONTAINER(w))
    gtk_container_forall(
        GTK_CONTAINER(w),
        [](GtkWidget* child, gpointer data) {
          collectAllocations(
              child, *static_cast<std::vector<std::tuple<GtkWidget*, int, int, int, int>>*>(data));
        },
        &out);
}

void onAfterPaint(GdkFrameClock*, gpointer data) {
  auto* watch = static_cast<LayoutWatch*>(data);
  watch->lastFrameUs = g_get_monotonic_time();
  const bool wasPainted = watch->painted;
  watch->painted = true;
  std::vector<std::tuple<GtkWidget*, int, int, int, int>> now;
  collectAllocations(watch->scope, now);
  watch->stableFrames = now == watch->last ? watch->stableFrames + 1 : 0;
  watch->last = std::move(now);
  // The first frame is the one awaitLayout asked for; a layout may have been queued before it.
  watch->framesWithoutLayout = watch->layoutRan || !wasPainted ? 0 : watch->framesWithoutLayout + 1;
  watch->layoutRan = false;
  if (watch->stableFrames >= 2 || watch->framesWithoutLayout >= 2) watch->settled = true;
}

void onLayout(GdkFrameClock*, gpointer data) {
  static_cast<LayoutWatch*>(data)->layoutRan = true;
}

}  // namespace

bool AppRun::awaitLayout(Gtk::Widget* scope, std::chrono::milliseconds limit) {
  GtkWidget* top = GTK_WIDGET(window_.gobj());
  GdkFrameClock* clock = gtk_widget_get_frame_clock(top);
  if (!clock) return true;
  LayoutWatch watch;
  watch.scope = scope ? scope->gobj() : top;
  // The scope may be destroyed while the frames go by (a view rebuilt): kept until the end.
  g_object_ref(watch.scope);
  watch.lastFrameUs = g_get_monotonic_time();
  const gulong id = g_signal_connect(clock, "after-paint", G_CALLBACK(onAfterPaint), &watch);
  const gulong layoutId = g_signal_connect(clock, "layout", G_CALLBACK(onLayout), &watch);
  // A frame now, so a window at rest is measured too.
  gtk_widget_queue_draw(top);
  // No frame for this long after the one asked for means nothing is queued: no resize and no
  // redraw. Without that frame the clock is held (a resize waiting for the X server).
  constexpr gint64 kQuietUs = 250 * 1000;
  const bool ok = runUntil(
      [&] {
        return watch.settled ||
               (watch.painted && g_get_monotonic_time() - watch.lastFrameUs > kQuietUs);
      },
      limit);
  g_signal_handler_disconnect(clock, id);
  g_signal_handler_disconnect(clock, layoutId);
  g_object_unref(watch.scope);
  return ok;
}

void AppRun::resize(int width, int height) {
  window_.resize(width, height);
  waitFor([&] { return window_.get_allocated_width() == width; }, std::chrono::seconds(20));
  // Pages that choose their layout by width rebuild on an idle after the allocation.
  settle(100);
  EXPECT_TRUE(awaitLayout()) << "the layout did not settle at " << width;
  EXPECT_EQ(window_.get_allocated_width(), width);
}

int AppRun::width() const {
  return window_.get_allocated_width();
}

namespace {

// The mapped widgets in the window's order (depth first, children as the container lists them),
// each given to `visit` until it returns true. A widget inside an unmapped one is never mapped,
// so the hidden pages of stacks and closed popovers are not entered: they held most of the tree,
// and the walks look for a text or a name after every turn of the main loop.
template <class Visit>
bool eachMapped(GtkWidget* w, Visit& visit) {
  if (!gtk_widget_get_mapped(w)) return false;
  if (gtk_widget_get_child_visible(w) && visit(w)) return true;
  if (!GTK_IS_CONTAINER(w)) return false;
  std::vector<GtkWidget*> children;
  gtk_container_forall(
      GTK_CONTAINER(w),
      [](GtkWidget* child, gpointer out) {
        static_cast<std::vector<GtkWidget*>*>(out)->push_back(child);
      },
      &children);
  for (GtkWidget* child : children)
    if (eachMapped(child, visit)) return true;
  return false;
}

bool nameIs(GtkWidget* widget, std::string_view name) {
  const char* own = gtk_widget_get_name(widget);
  return own && name == own;
}

}  // namespace

Gtk::Widget* AppRun::shown(std::string_view fragment) {
  GtkWidget* found = nullptr;
  std::string keep;
  auto visit = [&](GtkWidget* w) {
    if (widgetTextView(w, keep).find(fragment) == std::string_view::npos) return false;
    found = w;
    return true;
  };
  eachMapped(GTK_WIDGET(window_.gobj()), visit);
  return found ? Glib::wrap(found) : nullptr;
}

ShownRecorder::ShownRecorder(AppRun& run, std::string fragment)
    : run_(run), fragment_(std::move(fragment)) {
  GtkWidget* top = GTK_WIDGET(run_.window().gobj());
  if (GdkFrameClock* clock = gtk_widget_get_frame_clock(top)) {
    clock_ = g_object_ref(clock);
    paintHandler_ = g_signal_connect_swapped(clock, "after-paint", G_CALLBACK(onPaint), this);
  }
  // A frame is not enough: a held clock paints nothing while a toast comes and goes.
  tickSource_ = g_timeout_add(100, reinterpret_cast<GSourceFunc>(onTick), this);
}

ShownRecorder::~ShownRecorder() {
  stop();
}

void ShownRecorder::onPaint(void* self, void*) {
  static_cast<ShownRecorder*>(self)->check();
}

int ShownRecorder::onTick(void* self) {
  auto* r = static_cast<ShownRecorder*>(self);
  r->check();
  if (r->seen_) r->tickSource_ = 0;
  return r->seen_ ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
}

void ShownRecorder::check() {
  if (seen_ || !run_.shows(fragment_)) return;
  seen_ = true;
  if (clock_ && paintHandler_) g_signal_handler_disconnect(clock_, paintHandler_);
  paintHandler_ = 0;
}

void ShownRecorder::stop() {
  if (clock_) {
    if (paintHandler_) g_signal_handler_disconnect(clock_, paintHandler_);
    g_object_unref(clock_);
    clock_ = nullptr;
  }
  paintHandler_ = 0;
  if (tickSource_) g_source_remove(tickSource_);
  tickSource_ = 0;
}

void AppRun::noteToasts() {
  // The overlay host sits near the root: the first one met holds the window's toasts.
  GtkWidget* host = nullptr;
  auto findHost = [&](GtkWidget* w) {
    // Only an existing wrapper: wrapping every plain GTK widget on each frame would cost.
    if (!dynamic_cast<OverlayHost*>(Glib::ObjectBase::_get_current_wrapper(G_OBJECT(w))))
      return false;
    host = w;
    return true;
  };
  eachMapped(GTK_WIDGET(window_.gobj()), findHost);
  if (!host) return;
  std::vector<GtkWidget*> children;
  gtk_container_forall(
      GTK_CONTAINER(host),
      [](GtkWidget* child, gpointer out) {
        static_cast<std::vector<GtkWidget*>*>(out)->push_back(child);
      },
      &children);
  for (GtkWidget* child : children) {
    if (!gtk_widget_get_mapped(child) ||
        !gtk_style_context_has_class(gtk_widget_get_style_context(child), "toast"))
      continue;
    std::string text, keep;
    auto collect = [&](GtkWidget* w) {
      std::string_view own = widgetTextView(w, keep);
      if (!own.empty()) text.append(own).push_back('\n');
      return false;
    };
    eachMapped(child, collect);
    if (!text.empty() &&
        std::find(toastTexts_.begin(), toastTexts_.end(), text) == toastTexts_.end())
      toastTexts_.push_back(std::move(text));
  }
}

bool AppRun::toasted(std::string_view fragment) const {
  return std::any_of(toastTexts_.begin(), toastTexts_.end(),
                     [&](const std::string& t) { return t.find(fragment) != std::string::npos; });
}

std::unique_ptr<ShownRecorder> AppRun::recordShown(std::string_view fragment) {
  return std::unique_ptr<ShownRecorder>(new ShownRecorder(*this, std::string(fragment)));
}

Gtk::Widget* AppRun::named(std::string_view name) {
  // A dialog or sheet that was closed still shows while it fades out, and one opened after it
  // may hold a control of the same name: the open one's is the one a person reaches.
  GtkWidget* found = nullptr;
  GtkWidget* fading = nullptr;
  auto visit = [&](GtkWidget* w) {
    if (!nameIs(w, name)) return false;
    if (!OverlayHost::fadingOut(*Glib::wrap(w))) {
      found = w;
      return true;
    }
    if (!fading) fading = w;
    return false;
  };
  eachMapped(GTK_WIDGET(window_.gobj()), visit);
  if (!found) found = fading;
  return found ? Glib::wrap(found) : nullptr;
}

std::vector<Gtk::Widget*> AppRun::allNamed(std::string_view name) {
  std::vector<Gtk::Widget*> all;
  auto visit = [&](GtkWidget* w) {
    if (nameIs(w, name)) all.push_back(Glib::wrap(w));
    return false;
  };
  eachMapped(GTK_WIDGET(window_.gobj()), visit);
  return all;
}

namespace {

std::string describe(GtkWidget* w) {
  if (!w) return "nothing";
  std::string out = G_OBJECT_TYPE_NAME(w);
  // A C++ class of ours says more than the GTK type it derives from.
  if (Glib::ObjectBase* cpp = Glib::ObjectBase::_get_current_wrapper(G_OBJECT(w)))
    if (char* name = abi::__cxa_demangle(typeid(*cpp).name(), nullptr, nullptr, nullptr)) {
      out = name;
      std::free(name);
    }
  const char* name = gtk_widget_get_name(w);
  if (name && *name && std::string(name) != out) out += " \"" + std::string(name) + "\"";
  return out;
}

// The widgets around `w`, nearest first, for messages.
std::string ancestry(GtkWidget* w) {
  std::string out;
  int n = 0;
  for (GtkWidget* p = w ? gtk_widget_get_parent(w) : nullptr; p && n < 8;
       p = gtk_widget_get_parent(p), ++n)
    out += (out.empty() ? "" : " < ") + describe(p);
  return out;
}

// The ancestry with each one's allocated size, up to the window: where a layout stopped.
std::string sizedAncestry(GtkWidget* w) {
  std::string out;
  for (GtkWidget* p = w; p; p = gtk_widget_get_parent(p))
    out += (out.empty() ? "" : " < ") + describe(p) + " " +
           std::to_string(gtk_widget_get_allocated_width(p)) + "x" +
           std::to_string(gtk_widget_get_allocated_height(p)) +
           (gtk_widget_get_visible(p) ? "" : " hidden");
  return out;
}

Gtk::Widget* tappableAround(Gtk::Widget* w) {
  for (Gtk::Widget* p = w; p; p = p->get_parent()) {
    if (auto* s = dynamic_cast<Surface*>(p); s && s->tappable()) return p;
    if (dynamic_cast<Gtk::Button*>(p)) return p;
  }
  return nullptr;
}

}  // namespace

void AppRun::reveal(Gtk::Widget& widget) {
  bool moved = false;
  for (Gtk::Widget* p = widget.get_parent(); p; p = p->get_parent()) {
    auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(p);
    if (!scroller) continue;
    int x = 0, y = 0;
    if (!widget.translate_coordinates(*scroller, 0, 0, x, y)) continue;
    auto bring = [&](Glib::RefPtr<Gtk::Adjustment> adj, int at, int size, int room) {
      if (!adj || (at >= 0 && at + size <= room)) return;
      // Into the middle of the area, or its start when the widget is taller than the area.
      const double want = adj->get_value() + at - std::max(0, (room - size) / 2);
      adj->set_value(std::clamp(want, adj->get_lower(), adj->get_upper() - adj->get_page_size()));
      moved = true;
    };
    bring(scroller->get_vadjustment(), y, widget.get_allocated_height(),
          scroller->get_allocated_height());
    bring(scroller->get_hadjustment(), x, widget.get_allocated_width(),
          scroller->get_allocated_width());
  }
  if (moved) awaitLayout();
}

bool AppRun::clickAt(Gtk::Widget& widget, double x, double y, unsigned button) {
  bool gone = false;
  const bool ok = clickOn(widget, x, y, button, gone);
  if (gone)
    ADD_FAILURE() << "the widget to click went away before the click (the view was rebuilt)";
  return ok;
}

bool AppRun::doubleClickAt(Gtk::Widget& widget, double x, double y) {
  clicks_ = 2;
  const bool done = clickAt(widget, x, y);
  clicks_ = 1;
  return done;
}

bool AppRun::wheelAt(Gtk::Widget& widget, double x, double y, int notches) {
  GdkWindow* topWindow = gtk_widget_get_window(GTK_WIDGET(window_.gobj()));
  if (!topWindow || !xinput::available(topWindow)) {
    ADD_FAILURE() << "no X server with XTest to turn the wheel through";
    return false;
  }
  if (x < 0) x = widget.get_allocated_width() / 2.0;
  if (y < 0) y = widget.get_allocated_height() / 2.0;
  int tx = 0, ty = 0, ox = 0, oy = 0;
  if (!widget.get_mapped() ||
      !widget.translate_coordinates(window_, static_cast<int>(x), static_cast<int>(y), tx, ty)) {
    ADD_FAILURE() << describe(widget.gobj()) << " is not on screen to turn the wheel over";
    return false;
  }
  gdk_window_get_origin(topWindow, &ox, &oy);
  const xinput::Mark mark = xinput::wheel(topWindow, ox + tx, oy + ty, notches);
  const bool read = waitFor([&] { return xinput::handled(mark); }, std::chrono::seconds(20));
  EXPECT_TRUE(read) << "the wheel over " << describe(widget.gobj()) << " never arrived";
  settle(30);
  return read;
}

bool AppRun::pressAndHold(Gtk::Widget& widget, const std::function<bool()>& appeared) {
  bool gone = false;
  const bool ok = clickOn(widget, -1, -1, 1, gone, &appeared);
  if (gone) ADD_FAILURE() << "the widget to hold went away before the press";
  return ok;
}

bool AppRun::clickOn(Gtk::Widget& widget, double x, double y, unsigned button, bool& gone,
                     const std::function<bool()>* holdUntil) {
  gone = false;
  actionStarts();
  GtkWidget* top = GTK_WIDGET(window_.gobj());
  GdkWindow* topWindow = gtk_widget_get_window(top);
  if (!topWindow || !xinput::available(topWindow)) {
    ADD_FAILURE() << "no X server with XTest to click through";
    return false;
  }
  // The view may be rebuilt while the driver waits (a list reloading quietly): from here on the
  // widget is reached through a reference of our own, and a destroyed one ends the click.
  GtkWidget* w = widget.gobj();
  g_object_ref(w);
  const gulong destroyed = g_signal_connect(
      w, "destroy",
      G_CALLBACK(+[](GtkWidget*, gpointer flag) { *static_cast<bool*>(flag) = true; }), &gone);
  struct Release {
    GtkWidget* w;
    gulong id;
    ~Release() {
      if (g_signal_handler_is_connected(w, id)) g_signal_handler_disconnect(w, id);
      g_object_unref(w);
    }
  } release{w, destroyed};
  reveal(widget);
  if (gone) return false;

  int tx = 0, ty = 0;
  // A widget just shown may not have its place yet (a dialog still coming in).
  // A point below zero is the middle, taken once the widget has its size.
  // A widget taken out of the window (its bar made again) is gone as well, destroyed or not:
  // deleting a container need not destroy the children a reference still holds.
  auto inWindow = [&] {
    if (!gone && !gtk_widget_is_ancestor(w, top)) gone = true;
    return !gone;
  };
  // The point must also be inside every scrolled view around it: one scrolled to while the
  // widget was not laid out yet (a list just rebuilt) may leave it below the view's edge, over
  // whatever sits there.
  auto inViews = [&](int px, int py) {
    for (GtkWidget* p = gtk_widget_get_parent(w); p; p = gtk_widget_get_parent(p)) {
      if (!GTK_IS_SCROLLED_WINDOW(p)) continue;
      int sx = 0, sy = 0;
      if (!gtk_widget_translate_coordinates(w, p, px, py, &sx, &sy)) return false;
      if (sx < 0 || sy < 0 || sx >= gtk_widget_get_allocated_width(p) ||
          sy >= gtk_widget_get_allocated_height(p))
        return false;
    }
    return true;
  };
  auto placed = [&] {
    if (!inWindow()) return true;
    const double px = x < 0 ? gtk_widget_get_allocated_width(w) / 2.0 : x;
    const double py = y < 0 ? gtk_widget_get_allocated_height(w) / 2.0 : y;
    return (gtk_widget_get_mapped(w) && gtk_widget_get_allocated_width(w) > 1 &&
            gtk_widget_translate_coordinates(w, top, static_cast<int>(px), static_cast<int>(py),
                                             &tx, &ty) &&
            tx >= 0 && ty >= 0 && tx < gtk_widget_get_allocated_width(top) &&
            ty < gtk_widget_get_allocated_height(top) &&
            inViews(static_cast<int>(px), static_cast<int>(py)));
  };
  // A widget just made (a bar rebuilt by the click before) is laid out on a coming frame, which
  // a loaded machine may hold up for seconds: the deadline is only a safety net.
  // A view laid out again after the scroll (a sheet rebuilt by the tap before) may have taken the
  // widget out of view once more: scrolled to again, as a person would.
  bool onScreen = false;
  // One left unmapped that long belongs to a view put aside (a bar replaced by its new form):
  // it counts as gone, and a tap finds the control anew.
  for (int round = 0; round < 4 && !onScreen && !gone; ++round) {
    if (round > 0) {
      if (!gtk_widget_get_mapped(w)) {
        gone = true;
        break;
      }
      reveal(widget);
    }
    onScreen = waitFor(placed, std::chrono::seconds(5));
  }
  if (!onScreen || gone) {
    if (!gone)
      ADD_FAILURE() << sizedAncestry(w) << ": not on screen (at " << tx << "," << ty << ")";
    return false;
  }
  // What the pointer meets there: the widget, something inside it, or a window around it
  // that listens for it. Anything else covers it (a splash still fading out, a layer of an
  // overlay); a cover about to go (a toast) is waited for.
  GtkWidget* over = nullptr;
  auto reachable = [&] {
    // Looked at where the widget is now: one that moved since it was placed (a page that was
    // still sliding in) would be looked for at its old place, over whatever came there.
    if (!placed()) return false;
    if (!inWindow()) return true;
    double wx = 0, wy = 0;
    GdkWindow* hit = windowUnderPoint(topWindow, tx, ty, GDK_BUTTON_PRESS_MASK, &wx, &wy);
    gpointer owner = nullptr;
    if (hit) gdk_window_get_user_data(hit, &owner);
    over = static_cast<GtkWidget*>(owner);
    if (!over || over == w || gtk_widget_is_ancestor(over, w)) return true;
    if (!gtk_widget_is_ancestor(w, over)) return false;
    // An overlay's layers each have a window the overlay owns: only the layer holding the
    // widget lets it be reached.
    if (GTK_IS_OVERLAY(over) && hit != gtk_widget_get_window(over)) {
      bool holds = false;
      std::tuple<GdkWindow*, GtkWidget*, bool*> ctx{hit, w, &holds};
      gtk_container_forall(
          GTK_CONTAINER(over),
          [](GtkWidget* layer, gpointer data) {
            auto* ctx = static_cast<std::tuple<GdkWindow*, GtkWidget*, bool*>*>(data);
            auto [window, target, found] = *ctx;
            if (gtk_widget_get_parent_window(layer) == window &&
                (layer == target || gtk_widget_is_ancestor(target, layer)))
              *found = true;
          },
          &ctx);
      return holds;
    }
    return true;
  };
  if (!waitFor(reachable, std::chrono::seconds(20)) || gone) {
    if (!gone)
      ADD_FAILURE() << describe(w) << " (in " << ancestry(w) << ") is covered by " << describe(over)
                    << " (in " << ancestry(over) << ")";
    return false;
  }
  int ox = 0, oy = 0;
  gdk_window_get_origin(topWindow, &ox, &oy);
  // The pointer comes to the place first, as a hand brings the mouse there before it presses:
  // what shows its hover by making itself again (a card's face) has done so before the press.
  {
    GdkDevice* pointer =
        gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(topWindow)));
    int px = -1, py = -1;
    if (pointer) gdk_device_get_position(pointer, nullptr, &px, &py);
    if (px != ox + tx || py != oy + ty) {
      const xinput::Mark moved = xinput::move(topWindow, ox + tx, oy + ty);
      if (!waitFor([&] { return xinput::handled(moved); }, std::chrono::seconds(20))) {
        ADD_FAILURE() << "the pointer never reached " << describe(w);
        return false;
      }
      // A frame for the hover to be laid out; the widget made again is found anew by the caller.
      awaitLayout();
      if (gone) return false;
      // A list laid out again meanwhile may have taken it out of view: scrolled to once more.
      bool back = waitFor(placed, std::chrono::seconds(5));
      if (!back && !gone) {
        reveal(widget);
        back = !gone && waitFor(placed, std::chrono::seconds(20));
      }
      if (!back || gone || !waitFor(reachable, std::chrono::seconds(20)) || gone) {
        if (!gone)
          ADD_FAILURE() << describe(w) << " moved away from the pointer (at " << tx << "," << ty
                        << ", under " << describe(over) << " in " << ancestry(over) << ")";
        return false;
      }
      gdk_window_get_origin(topWindow, &ox, &oy);
    }
  }
  // From here on the click is on its way: what it does may take its own target away (a button
  // that shows itself busy, a "more" link replaced by the page it loads), which is no failure.
  g_signal_handler_disconnect(w, destroyed);
  if (holdUntil) {
    // Held for as long as the app takes to answer the hold, however loaded the machine is.
    const xinput::Mark down = xinput::press(topWindow, ox + tx, oy + ty, button);
    const bool pressed = waitFor([&] { return xinput::handled(down); }, std::chrono::seconds(20));
    EXPECT_TRUE(pressed) << "the press on " << describe(w) << " never arrived";
    const bool answered = pressed && waitFor(*holdUntil, std::chrono::seconds(30));
    EXPECT_TRUE(answered) << "holding " << describe(w) << " opened nothing";
    const xinput::Mark up = xinput::release(topWindow, button);
    const bool released = waitFor([&] { return xinput::handled(up); }, std::chrono::seconds(20));
    EXPECT_TRUE(released) << "the release never arrived";
    settle(50);
    return answered && released;
  }
  // Press and release together, a quick click: a held press would read as a long press.
  const xinput::Mark mark = clicks_ == 2 ? xinput::doubleClick(topWindow, ox + tx, oy + ty, button)
                                         : xinput::click(topWindow, ox + tx, oy + ty, button);
  const bool read = waitFor([&] { return xinput::handled(mark); }, std::chrono::seconds(20));
  EXPECT_TRUE(read) << "the click on " << describe(w) << " never arrived";
  settle(50);
  return read;
}

bool AppRun::pressKey(unsigned keyval, unsigned modifiers) {
  GdkWindow* topWindow = gtk_widget_get_window(GTK_WIDGET(window_.gobj()));
  if (!topWindow || !xinput::available(topWindow)) {
    ADD_FAILURE() << "no X server with XTest to type through";
    return false;
  }
  actionStarts();
  const xinput::Mark mark = xinput::key(topWindow, keyval, modifiers);
  const bool read =
      mark && waitFor([&] { return xinput::handled(mark); }, std::chrono::seconds(20));
  EXPECT_TRUE(read) << "the key " << gdk_keyval_name(keyval) << " never arrived";
  settle(30);
  return read;
}

namespace {
// The mapped file-selection dialog among the app's windows, if one is open.
GtkWidget* openFileDialog() {
  GtkWidget* found = nullptr;
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l; l = l->next)
    if (GTK_IS_FILE_CHOOSER_DIALOG(l->data) && gtk_widget_get_mapped(GTK_WIDGET(l->data)))
      found = GTK_WIDGET(l->data);
  g_list_free(all);
  return found;
}
}  // namespace

bool AppRun::chooseFile(const std::filesystem::path& file) {
  GtkWidget* dialog = nullptr;
  if (!waitFor([&] { return (dialog = openFileDialog()) != nullptr; })) {
    ADD_FAILURE() << "no file dialog opened";
    return false;
  }
  // Its folder view fills in over the next turns; the location field must be ready to take keys.
  settle(400);
  GdkWindow* w = gtk_widget_get_window(dialog);
  if (!w || !xinput::available(w)) {
    ADD_FAILURE() << "no X server with XTest to type through";
    return false;
  }
  // The accept button ("Abrir"), clicked where it shows on the screen.
  auto clickAccept = [&]() -> xinput::Mark {
    GtkWidget* accept = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    int x = 0, y = 0, ox = 0, oy = 0;
    if (!accept || !gtk_widget_translate_coordinates(
                       accept, dialog, gtk_widget_get_allocated_width(accept) / 2,
                       gtk_widget_get_allocated_height(accept) / 2, &x, &y))
      return 0;
    gdk_window_get_origin(w, &ox, &oy);
    return xinput::click(w, ox + x, oy + y);
  };
  const std::function<xinput::Mark()> steps[] = {
      [&] { return xinput::key(w, GDK_KEY_l, GDK_CONTROL_MASK); },
      [&] { return xinput::type(w, file.string()); }, clickAccept};
  for (const auto& step : steps) {
    const xinput::Mark mark = step();
    if (!mark || !waitFor([&] { return xinput::handled(mark); }, std::chrono::seconds(20))) {
      ADD_FAILURE() << "the keys for the file dialog never arrived";
      return false;
    }
    settle(100);
  }
  const bool closed = waitFor([] { return openFileDialog() == nullptr; }, std::chrono::seconds(20));
  if (!closed) {
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog));
    ADD_FAILURE() << "the file dialog stayed open; focus "
                  << (focus ? G_OBJECT_TYPE_NAME(focus) : "none") << " text \""
                  << (focus && GTK_IS_ENTRY(focus) ? gtk_entry_get_text(GTK_ENTRY(focus)) : "")
                  << "\" is active " << gtk_window_is_active(GTK_WINDOW(dialog));
  }
  return closed;
}

bool AppRun::typeKeys(const std::string& text) {
  GdkWindow* topWindow = gtk_widget_get_window(GTK_WIDGET(window_.gobj()));
  if (!topWindow || !xinput::available(topWindow)) {
    ADD_FAILURE() << "no X server with XTest to type through";
    return false;
  }
  actionStarts();
  int typed = 0;
  const xinput::Mark mark = xinput::type(topWindow, text, &typed);
  const bool read = waitFor([&] { return xinput::handled(mark); }, std::chrono::seconds(20));
  EXPECT_TRUE(read) << "the keys of \"" << text << "\" never all arrived";
  EXPECT_EQ(typed, g_utf8_strlen(text.c_str(), -1))
      << "a character of \"" << text << "\" has no key";
  settle(30);
  return read;
}

bool AppRun::tapWidget(Gtk::Widget& widget) {
  bool gone = false;
  const bool ok = tapOn(widget, gone);
  if (gone) ADD_FAILURE() << "the widget to tap went away before the click (the view was rebuilt)";
  return ok;
}

bool AppRun::tapFound(const std::function<Gtk::Widget*()>& find, int attempts) {
  return actOnFound(find, attempts, "tap",
                    [this](Gtk::Widget& w, bool& gone) { return tapOn(w, gone); });
}

bool AppRun::clickFound(const std::function<Gtk::Widget*()>& find, int attempts) {
  return actOnFound(find, attempts, "click",
                    [this](Gtk::Widget& w, bool& gone) { return clickOn(w, -1, -1, 1, gone); });
}

bool AppRun::actOnFound(const std::function<Gtk::Widget*()>& find, int attempts, const char* verb,
                        const std::function<bool(Gtk::Widget&, bool&)>& act) {
  for (int i = 0; i < attempts; ++i) {
    Gtk::Widget* widget = nullptr;
    if (!waitFor([&] { return (widget = find()) != nullptr; })) {
      ADD_FAILURE() << "nothing to " << verb << " appeared";
      return false;
    }
    bool gone = false;
    if (act(*widget, gone)) return true;
    if (!gone) return false;
  }
  ADD_FAILURE() << "the widget to " << verb << " went away before each of " << attempts
                << " clicks";
  return false;
}

bool AppRun::tapOn(Gtk::Widget& widget, bool& gone) {
  gone = false;
  Gtk::Widget* target = &widget;
  // A box around a button: the button inside it.
  if (!tappableAround(target))
    target = findWidget(widget, [](Gtk::Widget& w) {
      auto* s = dynamic_cast<Surface*>(&w);
      return w.get_mapped() && ((s && s->tappable()) || dynamic_cast<Gtk::Button*>(&w));
    });
  if (!target) {
    ADD_FAILURE() << describe(widget.gobj()) << " holds and sits in no tappable surface or button";
    return false;
  }
  return clickOn(*target, -1, -1, 1, gone);
}

bool AppRun::doubleTap(std::string_view textOrName) {
  clicks_ = 2;
  const bool done = tap(textOrName);
  clicks_ = 1;
  return done;
}

bool AppRun::tap(std::string_view textOrName) {
  // The text on something that takes a tap first (a dialog fading out may still show the same
  // words on controls no longer live).
  auto find = [&]() -> Gtk::Widget* {
    if (Gtk::Widget* w = named(textOrName)) return w;
    std::vector<Gtk::Widget*> matches;
    std::string keep;
    auto visit = [&](GtkWidget* c) {
      bool match = widgetTextView(c, keep) == textOrName;
      if (!match) {
        gchar* tip = gtk_widget_get_tooltip_text(c);
        match = tip && textOrName == tip;
        g_free(tip);
      }
      if (match) matches.push_back(Glib::wrap(c));
      return false;
    };
    eachMapped(GTK_WIDGET(window_.gobj()), visit);
    for (Gtk::Widget* c : matches)
      if (tappableAround(c)) return c;
    return matches.empty() ? nullptr : matches.front();
  };
  Gtk::Widget* w = nullptr;
  waitFor([&] { return (w = find()) != nullptr; }, kControlLimit);
  if (!w) {
    ADD_FAILURE() << "nothing to tap for \"" << textOrName << "\"";
    return false;
  }
  // A view rebuilt between finding the widget and clicking it (a list reloading quietly) shows
  // it again: found anew and clicked there.
  for (int attempt = 0; attempt < 5 && w; ++attempt) {
    bool gone = false;
    const bool ok = tapOn(*w, gone);
    if (!gone) return ok;
    w = nullptr;
    waitFor([&] { return (w = find()) != nullptr; }, kControlLimit);
  }
  ADD_FAILURE() << "\"" << textOrName << "\" went away before it could be tapped";
  return false;
}

fs::path AppRun::shot(const std::string& name, int settleMs) {
  if (settleMs > 0) settle(settleMs);
  // Drawn right after a frame, when no resize is pending (gtk_widget_draw refuses otherwise).
  EXPECT_TRUE(awaitLayout()) << name << ": the layout did not settle";
  const int w = window_.get_allocated_width(), h = window_.get_allocated_height();
  fs::path file = out_ / (name + "-" + std::to_string(w) + ".png");
  // Drawn from the widget tree, so windows of walks running side by side on one display never
  // cover each other's pictures.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  // A window still waiting for the X server to grant a size it asked for keeps its resize
  // queued, and gtk_widget_draw refuses it; lay the content out where it stands and draw that.
  GtkWidget* content = gtk_bin_get_child(GTK_BIN(window_.gobj()));
  if (content) {
    GtkAllocation a;
    gtk_widget_get_allocation(content, &a);
    gtk_widget_size_allocate(content, &a);
    cairo_translate(cr, a.x, a.y);
    gtk_widget_draw(content, cr);
  }
  cairo_destroy(cr);
  // Written beside and moved into place: copies of one walk run side by side (a stress run)
  // share the folder, and one must never read another's picture half written.
  const fs::path part = file.string() + "." + std::to_string(getpid()) + ".part";
  EXPECT_EQ(cairo_surface_write_to_png(surface, part.c_str()), CAIRO_STATUS_SUCCESS) << file;
  cairo_surface_destroy(surface);
  std::error_code moved;
  fs::rename(part, file, moved);
  EXPECT_FALSE(moved) << file << ": " << moved.message();
  return file;
}

nlohmann::json AppRun::rpc(const std::string& name, nlohmann::json params) {
  return runTask(SupabaseClient::instance().rpc(name, std::move(params)));
}

namespace {
Task<nlohmann::json> appRunSelect(std::string table, nlohmann::json equal) {
  auto query = SupabaseClient::instance().from(table).select("*");
  for (const auto& [column, value] : equal.items()) query.eq(column, value);
  auto reply = co_await query.execute();
  co_return reply.data;
}
}  // namespace

nlohmann::json AppRun::select(const std::string& table, const nlohmann::json& equal) {
  return runTask(appRunSelect(table, equal));
}

bool AppRun::type(std::string_view name, const std::string& text) {
  Gtk::Widget* w = nullptr;
  waitFor([&] { return (w = named(name)) != nullptr; }, kControlLimit);
  if (!w) {
    ADD_FAILURE() << "no entry to type into named \"" << name << "\"";
    return false;
  }
  return typeInto(*w, text);
}

bool AppRun::typeInto(Gtk::Widget& field, const std::string& text) {
  auto* entry = dynamic_cast<Gtk::Entry*>(&field);
  auto* view = dynamic_cast<Gtk::TextView*>(&field);
  if (!entry && !view) {
    ADD_FAILURE() << describe(field.gobj()) << " is no entry to type into";
    return false;
  }
  auto reads = [&] {
    return entry ? entry->get_text() == text : view->get_buffer()->get_text() == text;
  };
  // Into the field as a person gets there: a click on its text (an entry's padding belongs to
  // the window around it), then what it holds selected and typed over.
  Gtk::Widget* target = &field;
  // A field drawn by something else (an invisible entry over a row of code boxes) is reached
  // where a person clicks: on what draws it.
  if (auto* overlay = dynamic_cast<Gtk::Overlay*>(field.get_parent());
      overlay && field.get_opacity() == 0 && overlay->get_child())
    target = overlay->get_child();
  // The place to click is read once the field is laid out: a field in a dialog still coming in
  // has no size yet, and a click at its corner would land on what is around it.
  waitFor(
      [&] {
        return target->get_mapped() && target->get_allocated_width() > 1 &&
               target->get_allocated_height() > 1;
      },
      kControlLimit);
  awaitLayout();
  double x = target->get_allocated_width() / 2.0, y = target->get_allocated_height() / 2.0;
  if (entry && target == &field) {
    GdkRectangle area{};
    gtk_entry_get_text_area(entry->gobj(), &area);
    if (area.width > 2 && area.height > 2) {
      x = area.x + std::min(area.width / 2, 12);
      y = area.y + area.height / 2.0;
    }
  }
  if (!clickAt(*target, x, y)) return false;
  // What draws it may hand the focus on after the click (on an idle).
  if (!waitFor([&] { return field.is_focus(); }, kControlLimit)) {
    Gtk::Widget* now = window_.get_focus();
    ADD_FAILURE() << describe(field.gobj()) << " did not take the focus from a click; it is on "
                  << (now ? describe(now->gobj()) + " (in " + ancestry(now->gobj()) + ")"
                          : std::string("nothing"));
    return false;
  }
  pressKey(GDK_KEY_a, GDK_CONTROL_MASK);
  if (text.empty())
    pressKey(GDK_KEY_BackSpace);
  else
    typeKeys(text);
  const bool ok = waitFor(reads, kControlLimit);
  EXPECT_TRUE(ok) << describe(field.gobj()) << " reads \""
                  << (entry ? entry->get_text().raw() : view->get_buffer()->get_text().raw())
                  << "\" after typing \"" << text << "\"";
  return ok;
}

namespace {

// The body of the app's process: never returns.
[[noreturn]] void runInChild(const AppHome& home, const DevBackendProcess& backend,
                             const std::string& outName, const AppRunOptions& options,
                             const std::function<void(AppRun&)>& script) {
  const auto started = std::chrono::steady_clock::now();
  // A walk whose test process is gone (a runner's time-out) must not live on as an orphan.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  home.enter();
  int code = 0;
  try {
    if (!initGtkForTests()) {
      ADD_FAILURE() << "no display: end-to-end walks run under xvfb-run";
    } else if (fs::path(g_get_user_data_dir()) != home.dataDir()) {
      ADD_FAILURE() << "the data folder was fixed before the run: " << g_get_user_data_dir();
    } else {
      SplashController::skipPauseForTesting(!options.splash);
      // A backend whose clock starts at a fixed instant takes the app with it: both read the
      // same day and hour, whatever the machine's clock says. A walk may install its own.
      if (auto ahead = backend.clockAheadMs()) {
        static WalkClock followed;
        followed.aheadMs = *ahead;
        Clock::setInstance(&followed);
      }
      if (options.beforeStart) options.beforeStart();
      if (options.presentationSeen &&
          !PreferencesStore::instance().containsKey("presentation_seen"))
        PreferencesStore::instance().setBool("presentation_seen", true);
      // The avatar images, the AI tutor's service, the guardian web paths, the web address and
      // the updater's host come from the same stand-in, on its own port (whose manifest offers this
      // very version, so no walk is offered an update): the build's are a developer's dev backend.
      AppServers servers;
      servers.backend = {backend.url(), DevBackendProcess::kKey};
      servers.dataApiUrl = backend.url() + "/data";
      servers.avatarUrl = backend.url() + "/avatars";
      servers.aiUrl = backend.url();
      servers.guardianWebOrigin = backend.url();
      servers.downloadHost = backend.url() + "/downloads";
      servers.webOrigin = backend.url();
      Gtk::Window window;
      window.set_title("Pexaro");
      window.set_default_size(options.width, options.height);
      EngineView* view = nullptr;
      if (options.engineView || options.arguments) {
        // As the program's window does: the view loads the application library (here one that
        // hands over this root), realized before it shows, and given the keys.
        EngineProject* project = engine_project_new();
        engine_project_set_library_path(project, E2E_ENGINE_ENTRY);
        if (options.arguments) {
          std::vector<std::string> arguments = options.arguments();
          std::vector<char*> argv;
          for (auto& a : arguments) argv.push_back(a.data());
          argv.push_back(nullptr);
          engine_project_set_entrypoint_arguments(project, argv.data());
        }
        view = engine_view_new(project);
        g_object_unref(project);
        if (options.arguments) {
          // The program's deep-link receiver on this view, and the library listening to it as
          // its entry point does, before the app starts and takes up its links.
          EnginePluginRegistrar* registrar = engine_plugin_registry_get_registrar_for_plugin(
              ENGINE_PLUGIN_REGISTRY(view), DEEP_LINKS_PLUGIN_NAME);
          deep_links_plugin_register_with_registrar(registrar);
          setPluginListener(messengerListener(engine::registrarMessenger(registrar)));
          g_object_unref(registrar);
        }
      }
      MyApp* app = startApplication(&servers);
      Subscription celebrated;
      if (options.aiUnlockSeen) {
        // Marked as the session begins, well before the home shell's entry dialogs run.
        auto mark = [] {
          if (AuthGuardProvider::instance().isLoggedIn())
            AiUnlockService::instance().markCelebrated();
        };
        celebrated = AuthGuardProvider::instance().addListener(mark);
        mark();
      }
      if (view) {
        g_object_set_data(G_OBJECT(gdk_display_get_default()), "pexaro-e2e-root", app->gobj());
        gtk_widget_show(GTK_WIDGET(view));
        gtk_container_add(GTK_CONTAINER(window.gobj()), GTK_WIDGET(view));
        gtk_widget_realize(GTK_WIDGET(view));
        gtk_widget_grab_focus(GTK_WIDGET(view));
        runUntil([&] { return engine_view_get_root(view) == GTK_WIDGET(app->gobj()); },
                 std::chrono::seconds(20));
      } else {
        window.add(*app);
      }
      window.show_all();
      AppRun run(window, *app, backend, e2eOutputDir(outName), started);
      xinput::setAsPerson(options.personInput);
      script(run);
      run.settle(50);
    }
  } catch (const std::exception& e) {
    ADD_FAILURE() << "the walk stopped: " << e.what();
  }
  code = ::testing::Test::HasFailure() ? 1 : 0;
  std::fflush(stdout);
  std::fflush(stderr);
  // No destructors and no exit handlers: the parent's test state and servers stay its own.
  _exit(code);
}

}  // namespace

namespace {

// Waits for the forked runs; kills those still going at their deadline.
bool awaitRuns(std::vector<pid_t> pids, const std::vector<std::string>& names,
               const std::vector<std::chrono::seconds>& limits, bool failedBefore) {
  const auto start = std::chrono::steady_clock::now();
  bool allOk = true;
  std::vector<bool> done(pids.size(), false);
  size_t left = pids.size();
  while (left > 0) {
    for (size_t i = 0; i < pids.size(); ++i) {
      if (done[i]) continue;
      int status = 0;
      pid_t r = waitpid(pids[i], &status, WNOHANG);
      if (r != pids[i]) {
        if (std::chrono::steady_clock::now() - start > limits[i]) {
          kill(pids[i], SIGKILL);
          waitpid(pids[i], &status, 0);
          ADD_FAILURE() << "the app run " << names[i] << " did not finish within "
                        << limits[i].count() << " s";
          allOk = false;
          done[i] = true;
          --left;
        }
        continue;
      }
      done[i] = true;
      --left;
      if (WIFSIGNALED(status)) {
        ADD_FAILURE() << "the app process " << names[i] << " died of signal " << WTERMSIG(status);
        allOk = false;
        continue;
      }
      const int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      // The child printed its own failures; mark this test as failed too.
      if (exitCode != 0 && !failedBefore)
        ADD_FAILURE() << "the app run " << names[i] << " failed (see above)";
      allOk = allOk && exitCode == 0;
    }
    usleep(20 * 1000);
  }
  return allOk;
}

}  // namespace

bool runAppsTogether(const DevBackendProcess& backend, const std::vector<AppRunPlan>& runs) {
  std::fflush(stdout);
  std::fflush(stderr);
  const bool failedBefore = ::testing::Test::HasFailure();
  std::vector<pid_t> pids;
  std::vector<std::string> names;
  std::vector<std::chrono::seconds> limits;
  for (const auto& model : runs) {
    pid_t pid = fork();
    if (pid < 0) {
      ADD_FAILURE() << "fork failed";
      break;
    }
    if (pid == 0) runInChild(*model.home, backend, model.outName, model.options, model.script);
    pids.push_back(pid);
    names.push_back(model.outName);
    limits.push_back(model.options.limit);
  }
  const bool allStarted = pids.size() == runs.size();
  return awaitRuns(std::move(pids), names, limits, failedBefore) && allStarted;
}

namespace {

// An Xvfb with one screen of the given size, on a display number it picks itself (-displayfd),
// stopped when this goes.
class OwnScreen {
 public:
  OwnScreen(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
      if (FILE* quiet = std::fopen("/dev/null", "w")) {
        dup2(fileno(quiet), STDOUT_FILENO);
        dup2(fileno(quiet), STDERR_FILENO);
      }
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
             "tcp", "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    if (pid_ < 0) {
      close(fds[0]);
      return;
    }
    // The display number comes once the server takes clients (a minute at most on a busy box).
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 60'000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~OwnScreen() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  OwnScreen(const OwnScreen&) = delete;
  OwnScreen& operator=(const OwnScreen&) = delete;
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace

bool runApp(const AppHome& home, const DevBackendProcess& backend, const std::string& outName,
            const AppRunOptions& options, const std::function<void(AppRun&)>& script) {
  std::fflush(stdout);
  std::fflush(stderr);
  const bool failedBefore = ::testing::Test::HasFailure();
  std::unique_ptr<OwnScreen> screen;
  if (options.screenWidth > 0 && options.screenHeight > 0) {
    screen = std::make_unique<OwnScreen>(options.screenWidth, options.screenHeight);
    if (screen->display().empty()) {
      ADD_FAILURE() << "no Xvfb of " << options.screenWidth << "x" << options.screenHeight
                    << " for the run " << outName << ": install it with 'bash tools/setup.sh'";
      return false;
    }
  }
  pid_t pid = fork();
  if (pid < 0) {
    ADD_FAILURE() << "fork failed";
    return false;
  }
  if (pid == 0) {
    if (screen) setenv("DISPLAY", screen->display().c_str(), 1);
    runInChild(home, backend, outName, options, script);
  }
  return awaitRuns({pid}, {outName}, {options.limit}, failedBefore);
}

namespace {
// A blocking POST to the dev backend with the publishable key and, when given, a user's token.
nlohmann::json devPost(const DevBackendProcess& backend, const std::string& path,
                       const nlohmann::json& params, const std::string& bearer,
                       const std::string& what) {
  SoupSession* s = soup_session_new();
  std::string url = backend.url() + path;
  SoupMessage* m = soup_message_new("POST", url.c_str());
  SoupMessageHeaders* headers = soup_message_get_request_headers(m);
  soup_message_headers_append(headers, "apikey", DevBackendProcess::kKey);
  if (!bearer.empty())
    soup_message_headers_append(headers, "Authorization", ("Bearer " + bearer).c_str());
  std::string body = params.dump();
  GBytes* b = g_bytes_new(body.data(), body.size());
  soup_message_set_request_body_from_bytes(m, "application/json", b);
  g_bytes_unref(b);
  GBytes* reply = soup_session_send_and_read(s, m, nullptr, nullptr);
  std::string text;
  if (reply) {
    gsize len = 0;
    auto* d = static_cast<const char*>(g_bytes_get_data(reply, &len));
    text.assign(d ? d : "", len);
    g_bytes_unref(reply);
  }
  const unsigned status = soup_message_get_status(m);
  g_object_unref(m);
  g_object_unref(s);
  EXPECT_LT(status, 300u) << what << ": " << text;
  auto json = nlohmann::json::parse(text, nullptr, false);
  return json.is_discarded() ? nlohmann::json() : json;
}
}  // namespace

nlohmann::json devRpc(const DevBackendProcess& backend, const std::string& name,
                      const nlohmann::json& params) {
  return devPost(backend, "/rest/v1/rpc/" + name, params, "", name);
}

nlohmann::json devRpcAs(const DevBackendProcess& backend, const std::string& email,
                        const std::string& name, const nlohmann::json& params) {
  nlohmann::json session =
      devPost(backend, "/auth/v1/token?grant_type=password",
              {{"email", email}, {"password", "pexaro123"}}, "", "sign-in of " + email);
  const std::string token = session.value("access_token", "");
  EXPECT_FALSE(token.empty()) << email << " could not sign in";
  return devPost(backend, "/rest/v1/rpc/" + name, params, token, name);
}

}  // namespace pexaro::test
