#include "my_application.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <signal.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include "engine/engine_project.h"
#include "engine/engine_view.h"
#include "plugin_registrant.h"

struct _MyApplication {
  GtkApplication parent_instance;
  // Command-line arguments after the program name, NULL-terminated; NULL until handled.
  char** entrypoint_arguments;
  // SIGTERM and SIGINT watches; 0 when not installed.
  guint terminate_source;
  guint interrupt_source;
};

G_DEFINE_TYPE(MyApplication, my_application, GTK_TYPE_APPLICATION)

// Shows the window only once the engine has drawn its first frame.
static void first_frame_cb(MyApplication* self, EngineView* view) {
  (void)self;
  gtk_widget_show(gtk_widget_get_toplevel(GTK_WIDGET(view)));
}

static void my_application_activate(GApplication* application) {
  MyApplication* self = MY_APPLICATION(application);
  GtkWindow* window = GTK_WINDOW(gtk_application_window_new(GTK_APPLICATION(application)));

  // A header bar, unless the desktop is X11 under a window manager that draws its own title bar
  // well (GNOME Shell is the exception there).
  gboolean use_header_bar = TRUE;
#ifdef GDK_WINDOWING_X11
  GdkScreen* screen = gtk_window_get_screen(window);
  if (GDK_IS_X11_SCREEN(screen)) {
    const gchar* wm_name = gdk_x11_screen_get_window_manager_name(screen);
    if (g_strcmp0(wm_name, "GNOME Shell") != 0) use_header_bar = FALSE;
  }
#endif
  if (use_header_bar) {
    GtkHeaderBar* header_bar = GTK_HEADER_BAR(gtk_header_bar_new());
    gtk_widget_show(GTK_WIDGET(header_bar));
    gtk_header_bar_set_title(header_bar, "Pexaro");
    gtk_header_bar_set_show_close_button(header_bar, TRUE);
    gtk_window_set_titlebar(window, GTK_WIDGET(header_bar));
  } else {
    gtk_window_set_title(window, "Pexaro");
  }

  gtk_window_set_default_size(window, 1280, 720);

  g_autofree gchar* exe_path = g_file_read_link("/proc/self/exe", nullptr);
  if (exe_path != nullptr) {
    g_autofree gchar* exe_dir = g_path_get_dirname(exe_path);
    g_autofree gchar* icon_path = g_build_filename(exe_dir, "icon.png", nullptr);
    g_autoptr(GError) error = nullptr;
    if (!gtk_window_set_icon_from_file(window, icon_path, &error)) {
      g_warning("Failed to load window icon: %s", error->message);
    }
  }

  g_autoptr(EngineProject) project = engine_project_new();
  engine_project_set_entrypoint_arguments(project, self->entrypoint_arguments);

  EngineView* view = engine_view_new(project);
  GdkRGBA background_color;
  gdk_rgba_parse(&background_color, "#000000");
  engine_view_set_background_color(view, &background_color);
  gtk_widget_show(GTK_WIDGET(view));
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));

  g_signal_connect_swapped(view, "first-frame", G_CALLBACK(first_frame_cb), self);
  // Realized while hidden, so the engine can draw its first frame before the window shows.
  gtk_widget_realize(GTK_WIDGET(view));

  fl_register_plugins(ENGINE_PLUGIN_REGISTRY(view));

  gtk_widget_grab_focus(GTK_WIDGET(view));
}

// The runner reads no option: every argument goes to the application library unread.
static gboolean my_application_local_command_line(GApplication* application, gchar*** arguments,
                                                  int* exit_status) {
  MyApplication* self = MY_APPLICATION(application);
  g_clear_pointer(&self->entrypoint_arguments, g_strfreev);
  // An empty argument vector (no program name) gives no arguments rather than a read past it.
  gchar** after_program = (*arguments)[0] != nullptr ? *arguments + 1 : *arguments;
  self->entrypoint_arguments = g_strdupv(after_program);

  g_autoptr(GError) error = nullptr;
  if (!g_application_register(application, nullptr, &error)) {
    g_warning("Failed to register: %s", error->message);
    *exit_status = 1;
    return TRUE;
  }

  g_application_activate(application);
  *exit_status = 0;

  return TRUE;
}

// A session logout or a service manager asks with SIGTERM: end the main loop so the app shuts
// down as from its close button. The handler is ours even when the launcher started us with
// the signal ignored, which would otherwise leave the window deaf to it.
static gboolean quit_on_signal_cb(gpointer application) {
  g_application_quit(G_APPLICATION(application));
  return G_SOURCE_CONTINUE;
}

static void my_application_startup(GApplication* application) {
  G_APPLICATION_CLASS(my_application_parent_class)->startup(application);
  MyApplication* self = MY_APPLICATION(application);
  self->terminate_source = g_unix_signal_add(SIGTERM, quit_on_signal_cb, application);
  self->interrupt_source = g_unix_signal_add(SIGINT, quit_on_signal_cb, application);
}

static void my_application_shutdown(GApplication* application) {
  MyApplication* self = MY_APPLICATION(application);
  g_clear_handle_id(&self->terminate_source, g_source_remove);
  g_clear_handle_id(&self->interrupt_source, g_source_remove);
  G_APPLICATION_CLASS(my_application_parent_class)->shutdown(application);
}

static void my_application_dispose(GObject* object) {
  MyApplication* self = MY_APPLICATION(object);
  g_clear_pointer(&self->entrypoint_arguments, g_strfreev);
  G_OBJECT_CLASS(my_application_parent_class)->dispose(object);
}

static void my_application_class_init(MyApplicationClass* klass) {
  G_APPLICATION_CLASS(klass)->activate = my_application_activate;
  G_APPLICATION_CLASS(klass)->local_command_line = my_application_local_command_line;
  G_APPLICATION_CLASS(klass)->startup = my_application_startup;
  G_APPLICATION_CLASS(klass)->shutdown = my_application_shutdown;
  G_OBJECT_CLASS(klass)->dispose = my_application_dispose;
}

static void my_application_init(MyApplication* self) {
  (void)self;
}

MyApplication* my_application_new() {
  g_set_prgname(APPLICATION_ID);
  return MY_APPLICATION(g_object_new(my_application_get_type(), "application-id", APPLICATION_ID,
                                     "flags", G_APPLICATION_NON_UNIQUE, nullptr));
}
