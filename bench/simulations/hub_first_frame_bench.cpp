// Opening the mock-exam hub with the demo student's lists in the list cache (30 finished exams,
// a running exam and a joined room from pexaro-devbackend), to its first frame at 1280 x 800:
// the screen is made, laid out (the desktop layout from a body of 980) and the whole window is
// drawn into an image surface. Needs a display (xvfb-run).
//   hub:    the "/simulations" screen over its controller, the lists shown from the cache;
//   anchor: the same 30 finished rows as plain labels in a scrolled column, drawn the same way.
// Counter: the first frame's time (ms) per iteration.
#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "bench_once.h"
#include "core/db/box_store.h"
#include "core/prefs/preferences_store.h"
#include "core/supabase/session_storage.h"
#include "core/theme/app_fonts.h"
#include "devbackend_bench.h"
#include "features/screens/simulations/controllers/simulations_home_controller.h"
#include "features/screens/simulations/screens/simulations_screen.h"
#include "features/screens/simulations/services/simulation_list_cache.h"

namespace {

namespace fs = std::filesystem;

constexpr int kHubWidth = 1280;
constexpr int kHubHeight = 800;

void hubPending() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

struct HubWorld {
  fs::path root;
  std::shared_ptr<const pexaro::SimulationListResult> ongoing, finished;

  HubWorld() {
    root = fs::temp_directory_path() / ("pexaro-hub-bench-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    pexaro::BoxStore::instance().init(root / "pexaro_db");
    pexaro::PreferencesStore::useFileForTesting(root / "prefs.json");
    pexaro::SupabaseOptions options = pexaro::bench::serverOptions();
    options.storage = std::make_shared<pexaro::MemorySessionStorage>();
    pexaro::bench::runOnLoop(pexaro::SupabaseClient::initialize(options));
    pexaro::bench::runOnLoop(pexaro::SupabaseClient::instance().auth().signInWithPassword(
        "aluna@pexaro.dev", "pexaro123"));
    pexaro::SimulationsHomeController warm(pexaro::SimulationsHomeController::appDeps());
    while (warm.loading() || !warm.stats()) g_main_context_iteration(nullptr, TRUE);
    ongoing = pexaro::SimulationListCache::instance().get("ongoing");
    finished = pexaro::SimulationListCache::instance().get("finished");
  }
  // The cache as a return within 30 s finds it.
  void refill() const {
    pexaro::SimulationListCache::instance().put("ongoing", ongoing);
    pexaro::SimulationListCache::instance().put("finished", finished);
  }
  ~HubWorld() { fs::remove_all(root); }
};

HubWorld& hubWorld() {
  static HubWorld world;
  return world;
}

double hubFrame(const std::function<Gtk::Widget*()>& make) {
  const auto start = std::chrono::steady_clock::now();
  Gtk::OffscreenWindow window;
  window.set_size_request(kHubWidth, kHubHeight);
  window.add(*make());
  window.show_all();
  hubPending();
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, kHubWidth, kHubHeight);
  auto cr = Cairo::Context::create(surface);
  gtk_widget_draw(GTK_WIDGET(window.gobj()), cr->cobj());
  surface->flush();
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  window.remove();
  hubPending();
  return ms;
}

void BM_HubFirstFrame(benchmark::State& state) {
  HubWorld& world = hubWorld();
  double worst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    world.refill();
    state.ResumeTiming();
    Gtk::Widget* screen = nullptr;
    const double ms = hubFrame([&] {
      screen = Gtk::make_managed<pexaro::SimulationsScreen>(nullptr);
      return screen;
    });
    worst = std::max(worst, ms);
    state.SetIterationTime(ms / 1000.0);
  }
  state.counters["worst_ms"] = worst;
}

void BM_HubAnchor(benchmark::State& state) {
  HubWorld& world = hubWorld();
  for (auto _ : state) {
    const double ms = hubFrame([&] {
      auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
      auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
      for (const auto& item : world.finished->items)
        col->pack_start(*Gtk::make_managed<Gtk::Label>(item.displayTitle() + " · " +
                                                       item.scoreLabel()),
                        Gtk::PACK_SHRINK);
      scroll->add(*col);
      return scroll;
    });
    state.SetIterationTime(ms / 1000.0);
  }
}

}  // namespace

BENCHMARK(BM_HubFirstFrame)
    ->UseManualTime()
    ->Iterations(pexaro::bench::iterations(20))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HubAnchor)
    ->UseManualTime()
    ->Iterations(pexaro::bench::iterations(20))
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  const fs::path home = fs::temp_directory_path() / ("pexaro-hub-home-" + std::to_string(getpid()));
  fs::create_directories(home);
  setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "hub_first_frame_bench needs a display (xvfb-run)\n");
    return 1;
  }
  // The reports are written with printf and keep a decimal point under pt_BR.
  std::setlocale(LC_NUMERIC, "C");
  Gtk::Main::init_gtkmm_internals();
  pexaro::prepareUiKit();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  fs::remove_all(home, ignored);
  return 0;
}
