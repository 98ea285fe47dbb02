#pragma once
// Shared by the mock-exam hub's benchmarks: the demo student signed in to pexaro-devbackend with
// the hub's lists in the list cache (30 finished exams, of which the first page of 20 is cached,
// a running exam and a joined room), and the process set-up around the benchmarks.

#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "core/db/box_store.h"
#include "core/prefs/preferences_store.h"
#include "core/supabase/session_storage.h"
#include "core/theme/app_fonts.h"
#include "devbackend_bench.h"
#include "features/screens/simulations/controllers/simulations_home_controller.h"
#include "features/screens/simulations/services/simulation_list_cache.h"

namespace pexaro::bench {

struct HubWorld {
  std::filesystem::path root;
  std::shared_ptr<const SimulationListResult> ongoing, finished;

  HubWorld() {
    namespace fs = std::filesystem;
    root = fs::temp_directory_path() / ("pexaro-hub-bench-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    BoxStore::instance().init(root / "pexaro_db");
    PreferencesStore::useFileForTesting(root / "prefs.json");
    SupabaseOptions options = serverOptions();
    options.storage = std::make_shared<MemorySessionStorage>();
    runOnLoop(SupabaseClient::initialize(options));
    runOnLoop(SupabaseClient::instance().auth().signInWithPassword("aluna@pexaro.dev",
                                                                  "pexaro123"));
    SimulationsHomeController warm(SimulationsHomeController::appDeps());
    while (warm.loading() || !warm.stats()) g_main_context_iteration(nullptr, TRUE);
    ongoing = SimulationListCache::instance().get("ongoing");
    finished = SimulationListCache::instance().get("finished");
  }
  // The cache as a return within 30 s finds it.
  void refill() const {
    SimulationListCache::instance().put("ongoing", ongoing);
    SimulationListCache::instance().put("finished", finished);
  }
  ~HubWorld() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
};

inline HubWorld& hubWorld() {
  static HubWorld world;
  return world;
}

// main() of a hub benchmark: caches and settings in a folder of the run's own, GTK on the display.
inline int runHubBench(int argc, char** argv, const char* name) {
  namespace fs = std::filesystem;
  const fs::path home = fs::temp_directory_path() / ("pexaro-hub-home-" + std::to_string(getpid()));
  fs::create_directories(home);
  setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "%s needs a display (xvfb-run)\n", name);
    return 1;
  }
  // The reports are written with printf and keep a decimal point under pt_BR.
  std::setlocale(LC_NUMERIC, "C");
  Gtk::Main::init_gtkmm_internals();
  prepareUiKit();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  fs::remove_all(home, ignored);
  return 0;
}

}  // namespace pexaro::bench
