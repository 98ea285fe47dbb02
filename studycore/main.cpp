// Entry point the engine calls after loading the library. For now it only gives the engine an
// empty root view, so the window appears; the app's start-up sequence builds on it.
#include <gtk/gtk.h>

#include "engine/engine_host.h"

extern "C" __attribute__((visibility("default"))) int pexaro_studycore_main(
    PexaroEngineHost* host) {
  if (!host || host->abi_version != PEXARO_ENGINE_HOST_ABI_VERSION || !host->set_root) return 1;
  GtkWidget* root = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_widget_set_name(root, "pexaro-root");
  host->set_root(host, root);
  return 0;
}
