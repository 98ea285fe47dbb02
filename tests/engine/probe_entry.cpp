// A stand-in application library: records what the engine hands its entry point.
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "engine/engine_host.h"

// engine_view_test.cpp declares the same struct and reads this one through a pointer, so change
// both together.
struct ProbeState {
  PexaroEngineHost* host = nullptr;
  int calls = 0;
  std::vector<std::string> args;
  GtkWidget* root = nullptr;
};

// Lives as long as the library stays loaded, so calls and args add up over repeated starts.
static ProbeState state;

extern "C" __attribute__((visibility("default"))) ProbeState* probe_state() {
  return &state;
}

extern "C" __attribute__((visibility("default"))) int pexaro_studycore_main(
    PexaroEngineHost* host) {
  state.host = host;
  ++state.calls;
  for (int i = 0; i < host->argc; ++i) state.args.push_back(host->argv[i]);
  // Reads one past the last argument, where the closing null belongs. The marker makes the test's
  // comparison of args fail.
  if (host->argv[host->argc] != nullptr) state.args.push_back("<argv not NULL-terminated>");
  state.root = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  host->set_root(host, state.root);
  return 0;
}
