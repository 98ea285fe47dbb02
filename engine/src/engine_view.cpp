/*
 * Runs the application library inside a GTK event box and links it to the plugins through a C
 * struct of callbacks, the host. Realizing the view queues startEngine, which loads the library
 * and calls its entry point with the host; the library then calls set_root, and the root's first
 * draw, on screen or in prerender, leads to "first-frame". Channel calls from the library pass
 * through the host to the messenger that the registrars share. Dispose cuts the host off from the
 * view, so later calls through it find no view.
 */
#include "engine/engine_view.h"

#include <dlfcn.h>

#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#endif
#endif

#include "engine/messenger.h"
#include "engine_private.h"

struct _EngineView {
  GtkEventBox parent_instance;
  EngineProject* project;
  GdkRGBA background;
  // Not a reference of its own: the container holds the widget, and this pointer is cleared in
  // dispose.
  GtkWidget* root;
  gulong root_draw_handler;
  gboolean first_frame_drawn;
  // Set at the first realize and never reset, so a view realized again does not run the entry
  // point twice.
  gboolean engine_scheduled;
  // This and the next two are ids of pending idle sources, 0 when none is queued. Each callback
  // zeroes its own id first, so dispose never removes a source that has already run.
  guint start_source;
  guint prerender_source;
  guint first_frame_source;
  GPtrArray* plugin_names;  // NULL-terminated
  gchar** arguments;        // snapshot handed to the entry point
  // A pointer to the shared_ptr, since GObject runs no C++ constructors or destructors on this
  // struct.
  std::shared_ptr<engine::Messenger>* messenger;
  PexaroEngineHost* host;  // outlives the view; its impl is cleared on dispose
};

enum { SIGNAL_FIRST_FRAME, N_SIGNALS };
static guint engine_view_signals[N_SIGNALS];

static void engine_view_registry_iface_init(EnginePluginRegistryInterface* iface);

G_DEFINE_TYPE_WITH_CODE(EngineView, engine_view, GTK_TYPE_EVENT_BOX,
                        G_IMPLEMENT_INTERFACE(ENGINE_TYPE_PLUGIN_REGISTRY,
                                              engine_view_registry_iface_init))

namespace {

// Every host callback finds its view here. After dispose impl is NULL, and the callers then answer
// with an error, 0 or nothing instead of touching a dead view.
EngineView* hostView(PexaroEngineHost* host) {
  return host && host->impl ? ENGINE_VIEW(host->impl) : nullptr;
}

std::string dumpJson(const engine::Json& value) {
  // Invalid UTF-8 from a plugin must not throw on its way out.
  return value.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

// Refusals go through the main loop too, so the library never gets a reply from inside its own
// call. The texts move into the closure because the reply runs after the caller's strings are
// gone.
void replyLater(PexaroEngineReplyFn reply, void* user_data, std::string code, std::string message) {
  if (!reply) return;
  engine::runOnMainLoop([reply, user_data, code = std::move(code), message = std::move(message)] {
    reply(nullptr, code.c_str(), message.c_str(), user_data);
  });
}

void hostSetRoot(PexaroEngineHost* host, GtkWidget* root);

// Either refuses the call through replyLater or passes it to the messenger. reply may be NULL: the
// method still runs and its outcome is dropped.
void hostInvokeMethod(PexaroEngineHost* host, const char* channel, const char* method,
                      const char* args_json, PexaroEngineReplyFn reply, void* user_data) {
  EngineView* view = hostView(host);
  if (!view) {
    replyLater(reply, user_data, "channel_not_found", "the engine view is gone");
    return;
  }
  if (!channel || !method) {
    replyLater(reply, user_data, "bad_arguments", "channel and method are required");
    return;
  }
  engine::Json args = nullptr;
  if (args_json) {
    // With exceptions turned off, a parse failure comes back as a discarded value, so nothing is
    // thrown through the library's C call. Absent arguments stay JSON null, which argsObject reads
    // as an empty object.
    args = engine::Json::parse(args_json, nullptr, false);
    if (args.is_discarded()) {
      replyLater(reply, user_data, "bad_arguments", "arguments are not valid JSON");
      return;
    }
  }
  (*view->messenger)
      ->invokeMethod(channel, method, std::move(args),
                     [reply, user_data](std::optional<engine::Json> result,
                                        std::optional<engine::MethodError> error) {
                       if (!reply) return;
                       // A result that holds JSON null is still a result and goes out as the text
                       // "null"; only an error passes a NULL result. The error is read unchecked,
                       // so the messenger must give one whenever there is no result.
                       if (result) {
                         std::string text = dumpJson(*result);
                         reply(text.c_str(), nullptr, nullptr, user_data);
                       } else {
                         reply(nullptr, error->code.c_str(), error->message.c_str(), user_data);
                       }
                     });
}

// 0 means that nothing listens: the view is gone, an argument is missing, or no plugin serves the
// stream. The event text is valid only during the callback, so the receiver copies what it wants
// to keep.
uint64_t hostListen(PexaroEngineHost* host, const char* channel, PexaroEngineEventFn on_event,
                    void* user_data) {
  EngineView* view = hostView(host);
  if (!view || !channel || !on_event) return 0;
  return (*view->messenger)->listen(channel, [on_event, user_data](const engine::Json& event) {
    std::string text = dumpJson(event);
    on_event(text.c_str(), user_data);
  });
}

void hostCancelListen(PexaroEngineHost* host, uint64_t id) {
  if (EngineView* view = hostView(host)) (*view->messenger)->cancelListen(id);
}

gboolean emitFirstFrame(gpointer data) {
  EngineView* self = ENGINE_VIEW(data);
  self->first_frame_source = 0;
  g_signal_emit(self, engine_view_signals[SIGNAL_FIRST_FRAME], 0);
  return G_SOURCE_REMOVE;
}

// Runs at each draw of the root but acts only on the first. FALSE lets the draw signal carry on as
// usual.
gboolean onRootDraw(GtkWidget*, cairo_t*, gpointer data) {
  EngineView* self = ENGINE_VIEW(data);
  if (!self->first_frame_drawn) {
    self->first_frame_drawn = TRUE;
    // Not from inside the draw: the handler shows the window.
    self->first_frame_source = g_idle_add(emitFirstFrame, self);
  }
  return FALSE;
}

// While the window is hidden nothing is drawn on screen, so the first frame is drawn off screen:
// lay the view out at the size the window will have and draw it into an image.
gboolean prerender(gpointer data) {
  EngineView* self = ENGINE_VIEW(data);
  self->prerender_source = 0;
  GtkWidget* widget = GTK_WIDGET(self);
  // A mapped view gets its first frame from the normal drawing, so there is nothing to do here.
  if (self->first_frame_drawn || !self->root || gtk_widget_get_mapped(widget))
    return G_SOURCE_REMOVE;
  GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
  if (!gtk_widget_is_toplevel(toplevel) || !gtk_widget_get_visible(widget)) return G_SOURCE_REMOVE;

  int width = gtk_widget_get_allocated_width(widget);
  int height = gtk_widget_get_allocated_height(widget);
  // A view not yet laid out reports 1 x 1, so the window's default size is used. With a default of
  // 1280 x 720 and a minimum of 300 x 200 the result is 1280 x 720; an unset default is -1, and
  // the minimum wins.
  if (width <= 1 || height <= 1) {
    width = height = 0;
    if (GTK_IS_WINDOW(toplevel)) gtk_window_get_default_size(GTK_WINDOW(toplevel), &width, &height);
  }
  GtkRequisition minimum;
  gtk_widget_get_preferred_size(widget, &minimum, nullptr);
  width = MAX(width, MAX(minimum.width, 1));
  height = MAX(height, MAX(minimum.height, 1));

  gtk_widget_realize(widget);
  GtkAllocation allocation = {0, 0, width, height};
  gtk_widget_size_allocate(widget, &allocation);

  gboolean mapped_here = FALSE;
  // GTK draws only mapped widgets, so the view is mapped for this one drawing. mapped_here makes
  // sure that only a mapping made here is undone below.
  if (gtk_widget_get_child_visible(widget)) {
    gtk_widget_map(widget);
    mapped_here = TRUE;
  }
  // A page that asks for a new layout once shown (one opened by a link at start) leaves the view
  // needing one, and GTK draws nothing until it is laid out: lay it out again.
  if (gtk_widget_get_mapped(widget)) gtk_widget_size_allocate(widget, &allocation);
  // The image is thrown away. The drawing matters because it runs onRootDraw, which marks the
  // first frame and queues the signal.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  gtk_widget_draw(widget, cr);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  if (mapped_here) gtk_widget_unmap(widget);
  return G_SOURCE_REMOVE;
}

[[noreturn]] void failStart(const char* what, const char* path, const char* detail) {
  g_critical("Failed to start the application library %s: %s: %s", path, what, detail);
  // The engine library is part of the program: without it the program cannot run.
  exit(EXIT_FAILURE);
}

gboolean startEngine(gpointer data) {
  EngineView* self = ENGINE_VIEW(data);
  self->start_source = 0;
  const char* path = engine_project_get_library_path(self->project);
  // RTLD_NOW resolves the library's functions at once, so a missing one fails here and not at some
  // later call. RTLD_LOCAL keeps its symbols from serving libraries loaded afterwards.
  void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!handle) failStart("cannot load", path, dlerror());
  auto entry = reinterpret_cast<PexaroEngineEntryFn>(dlsym(handle, PEXARO_ENGINE_ENTRY_SYMBOL));
  if (!entry) failStart("no entry point", path, PEXARO_ENGINE_ENTRY_SYMBOL);
  // The library stays loaded for the life of the process: its widgets and types live on.

  g_strfreev(self->arguments);
  // A copy, because setting the project's arguments again frees the array it handed out. argc
  // leaves out the closing NULL: two arguments give 2.
  self->arguments = g_strdupv(const_cast<gchar**>(reinterpret_cast<const gchar* const*>(
      engine_project_get_entrypoint_arguments(self->project))));
  self->host->argc = static_cast<int>(g_strv_length(self->arguments));
  self->host->argv = self->arguments;
  // Read again at start: a path set on the project since engine_view_new has replaced the string
  // stored then.
  self->host->assets_path = engine_project_get_assets_path(self->project);

  int status = entry(self->host);
  // A failed entry point does not end the program, unlike a library that cannot be loaded; the
  // view stays, with whatever root was set.
  if (status != 0) g_warning("The application library's entry point returned %d", status);
  return G_SOURCE_REMOVE;
}

void hostSetRoot(PexaroEngineHost* host, GtkWidget* root) {
  EngineView* self = hostView(host);
  if (!self) return;
  g_return_if_fail(GTK_IS_WIDGET(root));
  // Going on with the same widget would remove it first, and that could drop its last reference
  // before it is added again.
  if (self->root == root) return;
  if (self->root) {
    // Comes before the removal: a widget the application keeps would otherwise go on calling
    // onRootDraw for a view that no longer shows it.
    g_signal_handler_disconnect(self->root, self->root_draw_handler);
    gtk_container_remove(GTK_CONTAINER(self), self->root);
  }
  self->root = root;
  gtk_container_add(GTK_CONTAINER(self), root);
  gtk_widget_show(root);
  self->root_draw_handler = g_signal_connect_after(root, "draw", G_CALLBACK(onRootDraw), self);
  // At most one prerender waits at a time; it draws whichever root is set when it runs. Once a
  // frame has been drawn, a new root needs none.
  if (!self->first_frame_drawn && !self->prerender_source)
    self->prerender_source = g_idle_add(prerender, self);
}

}  // namespace

static void engine_view_realize(GtkWidget* widget) {
  GTK_WIDGET_CLASS(engine_view_parent_class)->realize(widget);
  EngineView* self = ENGINE_VIEW(widget);
  if (!self->engine_scheduled) {
    self->engine_scheduled = TRUE;
    // Later on the main loop, so the plugins registered after realizing are ready.
    self->start_source = g_idle_add(startEngine, self);
  }
}

// The program gives the view the keys at start. Moving them (Tab, Shift+Tab, arrows) goes through
// what the application shows, in its own order; the view holds them itself only while nothing in
// it can. A focusable container never looks inside itself, so without this the keys would stay
// on the view, where nothing reads them.
static gboolean engine_view_focus(GtkWidget* widget, GtkDirectionType direction) {
  GtkWidget* child = gtk_bin_get_child(GTK_BIN(widget));
  if (child && gtk_widget_child_focus(child, direction)) return TRUE;
  // Past the application's last field (or the view has them): the window starts over.
  if (gtk_widget_is_focus(widget)) return FALSE;
  GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
  GtkWidget* focus = GTK_IS_WINDOW(toplevel) ? gtk_window_get_focus(GTK_WINDOW(toplevel)) : nullptr;
  // The focus is inside the view but the child could not move it further, so FALSE lets the window
  // carry on beyond the view. Only when the focus comes from outside does the view take it itself.
  if (focus && gtk_widget_is_ancestor(focus, widget)) return FALSE;
  if (!gtk_widget_get_can_focus(widget)) return FALSE;
  gtk_widget_grab_focus(widget);
  return TRUE;
}

// The background goes down first and the parent's draw puts the child on top of it. Save and
// restore keep the colour from leaking into that drawing as the source.
static gboolean engine_view_draw(GtkWidget* widget, cairo_t* cr) {
  EngineView* self = ENGINE_VIEW(widget);
  cairo_save(cr);
  gdk_cairo_set_source_rgba(cr, &self->background);
  cairo_paint(cr);
  cairo_restore(cr);
  return GTK_WIDGET_CLASS(engine_view_parent_class)->draw(widget, cr);
}

// GObject may call this more than once, so each step checks or clears its field. The idle sources
// go first, because they hold the view without a reference.
static void engine_view_dispose(GObject* object) {
  EngineView* self = ENGINE_VIEW(object);
  g_clear_handle_id(&self->start_source, g_source_remove);
  g_clear_handle_id(&self->prerender_source, g_source_remove);
  g_clear_handle_id(&self->first_frame_source, g_source_remove);
  if (self->root) {
    g_signal_handler_disconnect(self->root, self->root_draw_handler);
    self->root = nullptr;
  }
  // Cleared before the handlers are dropped and the child widgets destroyed, so anything in that
  // teardown that calls the host finds no view.
  if (self->host) self->host->impl = nullptr;
  if (self->messenger) (*self->messenger)->clear();
  g_clear_object(&self->project);
  G_OBJECT_CLASS(engine_view_parent_class)->dispose(object);
}

static void engine_view_finalize(GObject* object) {
  EngineView* self = ENGINE_VIEW(object);
  g_ptr_array_unref(self->plugin_names);
  g_strfreev(self->arguments);
  // Gives up only the view's share; a registrar or plugin that still holds the messenger keeps it,
  // emptied by dispose.
  delete self->messenger;
  // The host is not freed: the application library may still hold it.
  G_OBJECT_CLASS(engine_view_parent_class)->finalize(object);
}

static void engine_view_class_init(EngineViewClass* klass) {
  G_OBJECT_CLASS(klass)->dispose = engine_view_dispose;
  G_OBJECT_CLASS(klass)->finalize = engine_view_finalize;
  GTK_WIDGET_CLASS(klass)->realize = engine_view_realize;
  GTK_WIDGET_CLASS(klass)->draw = engine_view_draw;
  GTK_WIDGET_CLASS(klass)->focus = engine_view_focus;
  engine_view_signals[SIGNAL_FIRST_FRAME] =
      g_signal_new("first-frame", ENGINE_TYPE_VIEW, G_SIGNAL_RUN_LAST, 0, nullptr, nullptr, nullptr,
                   G_TYPE_NONE, 0);
}

static void engine_view_init(EngineView* self) {
  self->background = GdkRGBA{0, 0, 0, 1};
  self->plugin_names = g_ptr_array_new_with_free_func(g_free);
  // The list starts as the terminator alone, so it can be read before any plugin asks for a
  // registrar, and len is the number of names plus one.
  g_ptr_array_add(self->plugin_names, nullptr);
  self->arguments = g_new0(gchar*, 1);
  self->messenger = new std::shared_ptr<engine::Messenger>(engine::Messenger::create());
  self->host = g_new0(PexaroEngineHost, 1);
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
  // Kept for the process's life on purpose (see finalize): not a leak.
  __lsan_ignore_object(self->host);
#endif
#endif
  self->host->abi_version = PEXARO_ENGINE_HOST_ABI_VERSION;
  self->host->struct_size = sizeof(PexaroEngineHost);
  self->host->argc = 0;
  // A valid empty list until startEngine puts the real arguments in place.
  self->host->argv = self->arguments;
  self->host->set_root = hostSetRoot;
  self->host->invoke_method = hostInvokeMethod;
  self->host->listen = hostListen;
  self->host->cancel_listen = hostCancelListen;
  self->host->impl = self;
  // Without this engine_view_focus would refuse to take the keys when nothing inside can.
  gtk_widget_set_can_focus(GTK_WIDGET(self), TRUE);
}

static EnginePluginRegistrar* engine_view_get_registrar_for_plugin(EnginePluginRegistry* registry,
                                                                   const gchar* name) {
  EngineView* self = ENGINE_VIEW(registry);
  // Keep the array NULL-terminated.
  g_ptr_array_index(self->plugin_names, self->plugin_names->len - 1) = g_strdup(name);
  g_ptr_array_add(self->plugin_names, nullptr);
  return engine_plugin_registrar_create(name, GTK_WIDGET(self), self->project, *self->messenger);
}

static void engine_view_registry_iface_init(EnginePluginRegistryInterface* iface) {
  iface->get_registrar_for_plugin = engine_view_get_registrar_for_plugin;
}

// The project is set only after g_object_new, so init cannot use it; create views here, since
// startEngine needs a project. As with other GTK widgets, the new reference is floating until a
// container takes it.
EngineView* engine_view_new(EngineProject* project) {
  g_return_val_if_fail(ENGINE_IS_PROJECT(project), nullptr);
  EngineView* self = ENGINE_VIEW(g_object_new(ENGINE_TYPE_VIEW, nullptr));
  self->project = ENGINE_PROJECT(g_object_ref(project));
  self->host->assets_path = engine_project_get_assets_path(project);
  return self;
}

void engine_view_set_background_color(EngineView* view, const GdkRGBA* color) {
  g_return_if_fail(ENGINE_IS_VIEW(view) && color);
  view->background = *color;
  gtk_widget_queue_draw(GTK_WIDGET(view));
}

void engine_view_get_background_color(EngineView* view, GdkRGBA* color) {
  g_return_if_fail(ENGINE_IS_VIEW(view) && color);
  *color = view->background;
}

EngineProject* engine_view_get_project(EngineView* view) {
  g_return_val_if_fail(ENGINE_IS_VIEW(view), nullptr);
  return view->project;
}

GtkWidget* engine_view_get_root(EngineView* view) {
  g_return_val_if_fail(ENGINE_IS_VIEW(view), nullptr);
  return view->root;
}

// Turns TRUE during the first draw, slightly before "first-frame" is emitted from the idle
// callback.
gboolean engine_view_get_first_frame_drawn(EngineView* view) {
  g_return_val_if_fail(ENGINE_IS_VIEW(view), FALSE);
  return view->first_frame_drawn;
}

// Growing the list can move the array, so read it again after another registrar has been
// requested.
const char* const* engine_view_get_plugin_names(EngineView* view) {
  g_return_val_if_fail(ENGINE_IS_VIEW(view), nullptr);
  return reinterpret_cast<const char* const*>(view->plugin_names->pdata);
}

PexaroEngineHost* engine_view_get_host(EngineView* view) {
  g_return_val_if_fail(ENGINE_IS_VIEW(view), nullptr);
  return view->host;
}
