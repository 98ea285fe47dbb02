// The walks' application library for the engine's view: the root the walk made already (handed
// over as data on the display) becomes the view's root, as the real library's entry point does
// with the one it builds.
#include <gtk/gtk.h>

#include "engine/engine_host.h"

extern "C" __attribute__((visibility("default"))) int pexaro_studycore_main(
    PexaroEngineHost* host) {
  auto* root = static_cast<GtkWidget*>(
      g_object_get_data(G_OBJECT(gdk_display_get_default()), "pexaro-e2e-root"));
  if (!root) return 1;
  host->set_root(host, root);
  return 0;
}
