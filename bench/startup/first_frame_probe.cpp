// Loaded in place of libstudycore.so: starts the real library (libstudycore_real.so beside it),
// notes the moment of "first-frame" on the monotonic clock in $PEXARO_BENCH_OUT and ends the
// process at once.
#include <dlfcn.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "engine/engine_host.h"

namespace {

void (*realSetRoot)(PexaroEngineHost*, GtkWidget*) = nullptr;

// An emission hook runs before the signal's handlers, so the moment is taken before the
// runner's handler starts showing the window.
gboolean onFirstFrame(GSignalInvocationHint*, guint, const GValue*, gpointer) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  if (const char* path = g_getenv("PEXARO_BENCH_OUT")) {
    if (FILE* f = fopen(path, "w")) {
      fprintf(f, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
      fclose(f);
    }
  }
  _exit(0);
  return FALSE;
}

void setRoot(PexaroEngineHost* host, GtkWidget* root) {
  realSetRoot(host, root);
  static bool connected = false;
  if (!connected && gtk_widget_get_parent(root)) {
    connected = true;
    guint id = g_signal_lookup("first-frame", G_OBJECT_TYPE(gtk_widget_get_parent(root)));
    g_signal_add_emission_hook(id, 0, onFirstFrame, nullptr, nullptr);
  }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int pexaro_studycore_main(
    PexaroEngineHost* host) {
  Dl_info info;
  dladdr(reinterpret_cast<void*>(&pexaro_studycore_main), &info);
  g_autofree char* dir = g_path_get_dirname(info.dli_fname);
  g_autofree char* real = g_build_filename(dir, "libstudycore_real.so", nullptr);
  void* handle = dlopen(real, RTLD_NOW | RTLD_LOCAL);
  auto entry =
      handle ? reinterpret_cast<PexaroEngineEntryFn>(dlsym(handle, PEXARO_ENGINE_ENTRY_SYMBOL))
             : nullptr;
  if (!entry) {
    fprintf(stderr, "first_frame_probe: cannot load %s\n", real);
    _exit(2);
  }
  realSetRoot = host->set_root;
  host->set_root = setRoot;
  return entry(host);
}
