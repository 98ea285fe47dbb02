// Stands in for libstudycore.so in the runner's tests: writes what it sees, one fact per line, to
// the file named by PEXARO_PROBE_OUT, and closes the window once it has been shown.
#include <gtk/gtk.h>

#include <cstdio>
#include <string>

#include "engine/engine_host.h"
#include "engine/engine_view.h"

namespace {

// Records facts in two stages that share these three variables. The entry function opens the
// output, logs the arguments, hands over the root widget and returns; the draw and map handlers
// log the rest later, as GTK emits the signals. The map handler also starts the timer that closes
// the window.
FILE* out = nullptr;
GtkWidget* root = nullptr;
bool rootDrawn = false;

// Without an open output the text is dropped. Flushing each line keeps the facts already written
// if the process dies later.
void line(const std::string& text) {
  if (!out) return;
  fprintf(out, "%s\n", text.c_str());
  fflush(out);
}

// Needs root to be inside a window already, so it is called only after set_root.
bool toplevelVisible() {
  return gtk_widget_get_visible(gtk_widget_get_toplevel(root));
}

// Logs the first draw only; returning FALSE lets GTK go on drawing.
gboolean onDraw(GtkWidget*, cairo_t*, gpointer) {
  if (!rootDrawn) line(std::string("draw visible=") + (toplevelVisible() ? "1" : "0"));
  rootDrawn = true;
  return FALSE;
}

gboolean closeWindow(gpointer window) {
  gtk_window_close(GTK_WINDOW(window));
  return G_SOURCE_REMOVE;
}

void onMap(GtkWidget* widget, gpointer) {
  GtkWindow* window = GTK_WINDOW(widget);
  line(std::string("map drawn=") + (rootDrawn ? "1" : "0"));
  GtkWidget* titlebar = gtk_window_get_titlebar(window);
  if (titlebar && GTK_IS_HEADER_BAR(titlebar)) {
    GtkHeaderBar* bar = GTK_HEADER_BAR(titlebar);
    // The ?: fallback matters because adding a null char pointer to a std::string is undefined.
    line(std::string("headerbar title=") + (gtk_header_bar_get_title(bar) ?: "") +
         " close=" + (gtk_header_bar_get_show_close_button(bar) ? "1" : "0"));
  } else {
    line("headerbar none");
  }
  line(std::string("title=") + (gtk_window_get_title(window) ?: ""));
  line(std::string("icon=") + (gtk_window_get_icon(window) ? "1" : "0"));
  int w = 0, h = 0;
  gtk_window_get_default_size(window, &w, &h);
  line("default_size=" + std::to_string(w) + "x" + std::to_string(h));
  std::string plugins = "plugins=";
  // The cast relies on set_root making the engine view the direct parent of root.
  const char* const* names = engine_view_get_plugin_names(ENGINE_VIEW(gtk_widget_get_parent(root)));
  for (size_t i = 0; names && names[i]; ++i) plugins += std::string(i ? "," : "") + names[i];
  line(plugins);
  g_timeout_add(100, closeWindow, window);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int pexaro_studycore_main(
    PexaroEngineHost* host) {
  if (const char* path = g_getenv("PEXARO_PROBE_OUT")) out = fopen(path, "w");
  line("argc=" + std::to_string(host->argc));
  for (int i = 0; i < host->argc; ++i) {
    // Escaping keeps one argument on one line: a newline inside it is written as a backslash and
    // an n.
    g_autofree char* escaped = g_strescape(host->argv[i], nullptr);
    line(std::string("arg=") + escaped);
  }
  root = gtk_drawing_area_new();
  host->set_root(host, root);
  // Logged before the handlers are connected, so this line precedes any draw or map line.
  line(std::string("entry visible=") + (toplevelVisible() ? "1" : "0"));
  g_signal_connect(root, "draw", G_CALLBACK(onDraw), nullptr);
  g_signal_connect(gtk_widget_get_toplevel(root), "map", G_CALLBACK(onMap), nullptr);
  return 0;
}
