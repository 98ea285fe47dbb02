/*
 * Drives the GTK view through a real start: the view loads a probe library and calls its entry
 * point with a host table, and the probe hands back a root widget through that table. The probe
 * records what it was given, and the tests read the record by looking up a function in the library
 * once it is loaded. Nothing loads until the view is realized, so the tests that watch first-frame
 * connect their handler before they realize the view or show the window. Replies, events and
 * frames are delivered by the default main context, which the tests spin before checking them.
 */
#include "engine/engine_view.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channel_call.h"
#include "engine/messenger.h"
#include "engine_view_test_paths.h"

// Must match the struct of the same name in probe_entry.cpp field for field. The two are compiled
// separately and the pointer comes through dlsym, so the compiler cannot notice a difference in
// order or type.
struct ProbeState {
  PexaroEngineHost* host = nullptr;
  int calls = 0;
  std::vector<std::string> args;
  GtkWidget* root = nullptr;
};

namespace {

// RTLD_NOLOAD finds the library only if something has already loaded it, so null tells the tests
// that the view has not started it yet. The dlclose gives back just the reference taken here;
// calling fn afterwards relies on the view still holding its own.
ProbeState* probe() {
  void* handle = dlopen(PROBE_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
  if (!handle) return nullptr;
  auto fn = reinterpret_cast<ProbeState* (*)()>(dlsym(handle, "probe_state"));
  dlclose(handle);
  return fn ? fn() : nullptr;
}

// Builds a view inside a window that stays hidden. The view itself is marked visible, but it is
// not realized until a test asks for it or shows the window, so the library has not started when
// the constructor returns.
struct Fixture {
  GtkWidget* window = nullptr;
  EngineView* view = nullptr;

  explicit Fixture(std::vector<const char*> args, const char* library = PROBE_LIBRARY) {
    g_autoptr(EngineProject) project = engine_project_new();
    engine_project_set_library_path(project, library);
    // The setter gets no count, so the list needs a closing null. The vector was taken by value,
    // which keeps the caller's list unchanged.
    args.push_back(nullptr);
    engine_project_set_entrypoint_arguments(project, const_cast<char**>(args.data()));
    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 320, 200);
    view = engine_view_new(project);
    gtk_widget_show(GTK_WIDGET(view));
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  }
  // Destroying the toplevel destroys the view inside it too. A test that destroys the window early
  // must put another one in this field first.
  ~Fixture() { gtk_widget_destroy(window); }
};

// Draws the widget into an off-screen image and reads one pixel as 0xAARRGGBB. Rows are found by
// the stride in bytes, then x counts whole 4-byte pixels: (5, 5) lies at 5 * stride + 20 bytes.
// The point must lie within the widget's allocation, as nothing checks it.
uint32_t pixelAt(GtkWidget* widget, int x, int y) {
  int w = gtk_widget_get_allocated_width(widget), h = gtk_widget_get_allocated_height(widget);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  gtk_widget_draw(widget, cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  uint32_t px = reinterpret_cast<uint32_t*>(row)[x];
  cairo_surface_destroy(s);
  return px;
}

TEST(EngineViewTest, StartsTheLibraryWithTheArgumentsAndDrawsTheFirstFrameWhileHidden) {
  Fixture f({"one", "two words", "", "--flag"});
  GdkRGBA color;
  gdk_rgba_parse(&color, "#336699");
  engine_view_set_background_color(f.view, &color);

  // Filled in by the handler, because the window's visibility and the drawn flag matter at the
  // moment of the signal; the window is shown later in the test.
  struct Seen {
    int frames = 0;
    bool windowVisible = true;
    bool drawn = false;
  } seen;
  g_signal_connect(f.view, "first-frame", G_CALLBACK(+[](EngineView* v, gpointer data) {
                     auto* s = static_cast<Seen*>(data);
                     ++s->frames;
                     s->windowVisible =
                         gtk_widget_get_visible(gtk_widget_get_toplevel(GTK_WIDGET(v)));
                     s->drawn = engine_view_get_first_frame_drawn(v);
                   }),
                   &seen);
  // Holds only while no earlier test in the same process has left the library loaded.
  EXPECT_EQ(probe(), nullptr) << "the library loads only once the view is realized";
  // Realizing creates the view's GDK window and starts the library without making the toplevel
  // visible.
  gtk_widget_realize(GTK_WIDGET(f.view));
  ASSERT_TRUE(engine_test::spinUntil([&] { return seen.frames > 0; }));

  ProbeState* p = probe();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->calls, 1);
  EXPECT_EQ(p->args, (std::vector<std::string>{"one", "two words", "", "--flag"}));
  EXPECT_EQ(engine_view_get_root(f.view), p->root);
  // Compares only the last path component, since the directory before it depends on where the test
  // binary is.
  EXPECT_EQ(std::string(p->host->assets_path).substr(std::string(p->host->assets_path).rfind('/')),
            "/data");
  EXPECT_FALSE(seen.windowVisible) << "the first frame comes before the window is shown";
  EXPECT_TRUE(seen.drawn);
  EXPECT_FALSE(gtk_widget_get_visible(f.window));

  gtk_widget_show(f.window);
  engine_test::spinUntil([&] { return gtk_widget_get_mapped(p->root); });
  // Gives a wrong second emission time to arrive; checking at once would miss it.
  engine_test::spinFor(50);
  EXPECT_EQ(seen.frames, 1) << "first-frame is emitted once";
  // The probe's root is an empty box that paints nothing here, so #336699 shows through with full
  // alpha as 0xFF336699.
  EXPECT_EQ(pixelAt(GTK_WIDGET(f.view), 5, 5), 0xFF336699u) << "background colour";

  // A second root replaces the first.
  GtkWidget* second = gtk_label_new("x");
  p->host->set_root(p->host, second);
  EXPECT_EQ(engine_view_get_root(f.view), second);
  EXPECT_EQ(gtk_bin_get_child(GTK_BIN(f.view)), second);
}

TEST(EngineViewTest, HostCarriesChannelCallsAndStreamsOfRegisteredPlugins) {
  Fixture f({});
  const char* names[] = {"First", "Second", "Third"};
  std::shared_ptr<engine::Messenger> messenger;
  for (const char* name : names) {
    EnginePluginRegistrar* r =
        engine_plugin_registry_get_registrar_for_plugin(ENGINE_PLUGIN_REGISTRY(f.view), name);
    EXPECT_STREQ(engine_plugin_registrar_get_name(r), name);
    EXPECT_EQ(engine_plugin_registrar_get_view(r), GTK_WIDGET(f.view));
    // Each pass replaces the pointer, so the handlers below are set through the third plugin's
    // messenger and must still be reachable from the view's host.
    messenger = engine::registrarMessenger(r);
    g_object_unref(r);
  }
  const char* const* got = engine_view_get_plugin_names(f.view);
  ASSERT_NE(got, nullptr);
  for (size_t i = 0; i < 3; ++i) EXPECT_STREQ(got[i], names[i]);
  // The list carries no length; the null after the third name is how a reader finds its end.
  EXPECT_EQ(got[3], nullptr);

  messenger->setMethodHandler("t/echo",
                              [](const engine::MethodCallPtr& c) { c->success(c->arguments()); });
  engine::EventSinkPtr sink;
  messenger->setStreamHandler("t/events", {[&](const engine::EventSinkPtr& s) { sink = s; }, {}});

  PexaroEngineHost* host = engine_view_get_host(f.view);
  EXPECT_EQ(host->abi_version, PEXARO_ENGINE_HOST_ABI_VERSION);
  auto ok = engine_test::callHost(host, "t/echo", "m", "{\"a\":[1,\"é\"]}");
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ(ok.result, (engine::Json{{"a", {1, "é"}}}));
  EXPECT_EQ(engine_test::callHost(host, "t/echo", "m", nullptr).result, nullptr);
  EXPECT_EQ(engine_test::callHost(host, "t/echo", "m", "{not json").code, "bad_arguments");
  EXPECT_EQ(engine_test::callHost(host, "t/none", "m", "{}").code, "channel_not_found");
  EXPECT_EQ(engine_test::callHost(host, nullptr, "m", "{}").code, "bad_arguments");

  std::vector<std::string> events;
  // An id of 0 means that nothing was subscribed, so a real subscription must never return it.
  EXPECT_EQ(host->listen(
                host, "t/nothing", [](const char*, void*) {}, nullptr),
            0u);
  // The callback writes through the address of events, so that vector has to outlive the
  // subscription, which cancel_listen ends below.
  uint64_t id = host->listen(
      host, "t/events",
      [](const char* e, void* data) { static_cast<std::vector<std::string>*>(data)->push_back(e); },
      &events);
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(sink);
  sink->send({{"k", "v"}});
  // send only queues the event for the main context, so the list fills during this spin.
  engine_test::spinUntil([&] { return !events.empty(); });
  EXPECT_EQ(events, (std::vector<std::string>{"{\"k\":\"v\"}"}));
  host->cancel_listen(host, id);

  // After the view is gone the host still answers, with an error.
  gtk_widget_destroy(f.window);
  // The fixture's destructor destroys whatever window is stored here, so it needs a live one in
  // place of the window just destroyed.
  f.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  // The host pointer was taken before the view went away and is used again here: it must stay
  // valid, and the handler set for t/echo must be gone.
  EXPECT_EQ(engine_test::callHost(host, "t/echo", "m", "{}").code, "channel_not_found");
}

TEST(EngineViewTest, FirstFrameAlsoComesWhenTheWindowIsAlreadyShown) {
  Fixture f({"x"});
  int frames = 0;
  g_signal_connect(f.view, "first-frame",
                   G_CALLBACK(+[](EngineView*, gpointer data) { ++*static_cast<int*>(data); }),
                   &frames);
  gtk_widget_show(f.window);  // realizes the view, which starts the library
  ASSERT_TRUE(engine_test::spinUntil([&] { return frames > 0; }));
  ProbeState* p = probe();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(gtk_widget_get_mapped(p->root));
  engine_test::spinFor(50);
  EXPECT_EQ(frames, 1);
}

// A page that asks for a new layout as it is first shown (as one a link opens at start does) still
// gives the hidden window its first frame: otherwise the window never shows.
TEST(EngineViewTest, FirstFrameComesWhenThePageAsksForALayoutOnceShown) {
  Fixture f({"x"});
  // GtkContainer emits add when the library's root is put into the view. Connecting before the
  // realize below lets the inner handler be in place before the root is first mapped, so the
  // resize request lands just as the page appears.
  g_signal_connect(f.view, "add", G_CALLBACK(+[](GtkContainer*, GtkWidget* root, gpointer) {
                     g_signal_connect(root, "map", G_CALLBACK(+[](GtkWidget* w, gpointer) {
                                        gtk_widget_queue_resize(w);
                                      }),
                                      nullptr);
                   }),
                   nullptr);
  int frames = 0;
  g_signal_connect(f.view, "first-frame",
                   G_CALLBACK(+[](EngineView*, gpointer data) { ++*static_cast<int*>(data); }),
                   &frames);
  gtk_widget_realize(GTK_WIDGET(f.view));
  ASSERT_TRUE(engine_test::spinUntil([&] { return frames > 0; }));
  EXPECT_TRUE(engine_view_get_first_frame_drawn(f.view));
  EXPECT_FALSE(gtk_widget_get_visible(f.window));
}

// Tab (or Shift+Tab) as the keyboard sends it to the window: GTK looks its binding up by key
// code.
void tab(GtkWidget* window, bool back) {
  // The event owns a reference to its window, and gdk_event_free drops it; without the
  // g_object_ref the window would lose a reference it still needs.
  GdkEvent* e = gdk_event_new(GDK_KEY_PRESS);
  e->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
  e->key.send_event = TRUE;
  // With Shift held, the Tab key yields a different key value, ISO_Left_Tab. The key code below is
  // looked up from plain Tab in both cases because it is the same physical key.
  e->key.keyval = back ? GDK_KEY_ISO_Left_Tab : GDK_KEY_Tab;
  e->key.state = back ? GDK_SHIFT_MASK : 0;
  e->key.time = GDK_CURRENT_TIME;
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()),
                                        GDK_KEY_Tab, &keys, &count) &&
      count > 0) {
    e->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    e->key.group = static_cast<guint8>(keys[0].group);
  }
  g_free(keys);
  gdk_event_set_device(
      e, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
  // Delivers the event directly rather than through the queue, so the focus has already moved when
  // this returns.
  gtk_widget_event(window, e);
  gdk_event_free(e);
}

// The program gives the view the keys at start; Tab and Shift+Tab then go through the fields the
// application shows, in their order and round again, never stopping on the view itself.
TEST(EngineViewTest, TabMovesThroughTheApplicationsFieldsNotOntoTheView) {
  Fixture f({"x"});
  gtk_widget_show(f.window);
  // The probe is null until the library loads, and its root is null until the entry point runs;
  // the last condition waits until the view has taken that root.
  ASSERT_TRUE(engine_test::spinUntil([&] {
    ProbeState* p = probe();
    return p && p->root && engine_view_get_root(f.view) == p->root;
  }));
  GtkWidget* root = probe()->root;
  GtkWidget* email = gtk_entry_new();
  GtkWidget* password = gtk_entry_new();
  gtk_box_pack_start(GTK_BOX(root), email, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(root), password, FALSE, FALSE, 0);
  gtk_widget_show_all(root);
  engine_test::spinUntil([&] { return gtk_widget_get_mapped(password); });
  gtk_widget_grab_focus(GTK_WIDGET(f.view));  // as the program's window does
  auto focus = [&] { return gtk_window_get_focus(GTK_WINDOW(f.window)); };
  // Each step starts where the one before left the focus: view, email, password, round to email,
  // then back round to password and email.
  const struct {
    bool back;
    GtkWidget* expected;
    const char* what;
  } steps[] = {{false, email, "first Tab"},
               {false, password, "Tab"},
               {false, email, "Tab round again"},
               {true, password, "Shift+Tab round back"},
               {true, email, "Shift+Tab"}};
  for (const auto& step : steps) {
    tab(f.window, step.back);
    engine_test::spinFor(10);
    EXPECT_EQ(focus(), step.expected)
        << step.what << " left the keys on " << (focus() ? G_OBJECT_TYPE_NAME(focus()) : "nothing");
  }
  // A view whose application shows nothing that takes the keys still holds them itself.
  gtk_widget_hide(email);
  gtk_widget_hide(password);
  // With both entries hidden the root holds nothing focusable, so the grab and the Tab after it
  // must both leave the focus on the view.
  gtk_widget_grab_focus(GTK_WIDGET(f.view));
  tab(f.window, false);
  EXPECT_EQ(focus(), GTK_WIDGET(f.view));
}

TEST(EngineViewDeathTest, AMissingApplicationLibraryStopsTheProgram) {
  // The statement runs in a child process, so the exit does not end the test run. If the view
  // failed to stop the program within two seconds, exit(0) would end the child with the wrong code
  // and the test would fail.
  EXPECT_EXIT(
      {
        Fixture f({}, "/nonexistent/libstudycore.so");
        gtk_widget_realize(GTK_WIDGET(f.view));
        engine_test::spinFor(2000);
        exit(0);
      },
      testing::ExitedWithCode(1), "Failed to start the application library");
}

}  // namespace
