#pragma once
// Shared by the mock-exam hub's benchmarks: the demo student signed in to pexaro-devbackend with
// the hub's lists in the list cache (30 finished exams, of which the first page of 20 is cached,
// a running exam and a joined room), and the process set-up around the benchmarks.

#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <unistd.h>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/db/box_store.h"
#include "core/prefs/preferences_store.h"
#include "core/supabase/session_storage.h"
#include "core/theme/app_fonts.h"
#include "devbackend_bench.h"
#include "features/screens/simulations/controllers/simulations_home_controller.h"
#include "features/screens/simulations/services/simulation_list_cache.h"
#include "gtk_bench_main.h"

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
    runOnLoop(
        SupabaseClient::instance().auth().signInWithPassword("aluna@pexaro.dev", "pexaro123"));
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

// main() of a hub benchmark.
inline int runHubBench(int argc, char** argv, const char* name) {
  return runGtkBench(argc, argv, name);
}

}  // namespace pexaro::bench
