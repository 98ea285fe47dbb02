// Loaded in place of libstudycore.so: starts the real library (libstudycore_real.so beside it),
// notes a moment on the monotonic clock in $PEXARO_BENCH_OUT and ends the process at once.
// The moment is the engine's "first-frame" (the root's first draw, the start-up backdrop), or,
// with PEXARO_BENCH_MARK=splash, the first draw of the splash page itself. With
// $PEXARO_BENCH_MAPS set, the files the process has mapped at that moment are listed there, so a
// cold run can evict exactly them from the page cache.
#include <dlfcn.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <set>
#include <string>

#include "engine/engine_host.h"

namespace {

void (*realSetRoot)(PexaroEngineHost*, GtkWidget*) = nullptr;

void listMappedFiles(const char* path) {
  FILE* maps = fopen("/proc/self/maps", "r");
  if (!maps) return;
  std::set<std::string> files;
  char line[4096];
  while (fgets(line, sizeof line, maps)) {
    const char* slash = strchr(line, '/');
    if (!slash) continue;
    std::string file(slash);
    while (!file.empty() && (file.back() == '\n' || file.back() == ' ')) file.pop_back();
    if (file.find(" (deleted)") == std::string::npos) files.insert(file);
  }
  fclose(maps);
  if (FILE* out = fopen(path, "w")) {
    for (const auto& f : files) fprintf(out, "%s\n", f.c_str());
    fclose(out);
  }
}

[[noreturn]] void mark() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  if (const char* path = g_getenv("PEXARO_BENCH_OUT")) {
    if (FILE* f = fopen(path, "w")) {
      fprintf(f, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
      fclose(f);
    }
  }
  if (const char* maps = g_getenv("PEXARO_BENCH_MAPS")) listMappedFiles(maps);
  _exit(0);
}

// An emission hook runs before the signal's handlers, so the moment is taken before the
// runner's handler starts showing the window.
gboolean onFirstFrame(GSignalInvocationHint*, guint, const GValue*, gpointer) {
  mark();
}

// A mapped, drawable widget named "splash-screen" somewhere under `w`.
bool holdsSplash(GtkWidget* w) {
  if (!gtk_widget_is_drawable(w)) return false;
  if (g_strcmp0(gtk_widget_get_name(w), "splash-screen") == 0) return true;
  if (!GTK_IS_CONTAINER(w)) return false;
  bool found = false;
  gtk_container_forall(
      GTK_CONTAINER(w),
      [](GtkWidget* child, gpointer data) {
        auto* f = static_cast<bool*>(data);
        if (!*f) *f = holdsSplash(child);
      },
      &found);
  return found;
}

// After the root has drawn its children: the first frame that held the splash page is the mark.
// (GTK skips the draw signal of widgets without handlers, so an emission hook would miss it.)
gboolean onRootDrawn(GtkWidget* root, cairo_t*, gpointer) {
  if (holdsSplash(root)) mark();
  return FALSE;
}

void setRoot(PexaroEngineHost* host, GtkWidget* root) {
  realSetRoot(host, root);
  static bool connected = false;
  if (connected || !gtk_widget_get_parent(root)) return;
  connected = true;
  if (g_strcmp0(g_getenv("PEXARO_BENCH_MARK"), "splash") == 0) {
    g_signal_connect_after(root, "draw", G_CALLBACK(onRootDrawn), nullptr);
  } else {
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
