// Opening the mock-exam history dashboard ("/simulations/history") at 1280 x 800, from the
// navigation to the first frame that shows the overview's content (the career hero drawn, not
// the loading skeleton). The screen is the real one over its own controllers, signed in as the
// demo student whose seeded history pexaro-devbackend serves over loopback: 30 finished exams in
// the overview and 90-odd tags in the content tab's analytics. Needs a display (xvfb-run).
//
//   cached:   the statistics cache holds every reply (as after a first visit), so the tabs read
//             it instead of the backend;
//   uncached: the cache is emptied before each navigation, so the overview waits for
//             get_individual_simulation_stats over loopback (the anchor).
// A frame runs pending main-loop work, lays the window out and draws it into an image surface.
// Counters: the time to that first content frame, median and worst (ms), and the frames drawn
// until then.
#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_once.h"
#include "core/db/box_store.h"
#include "core/supabase/session_storage.h"
#include "core/theme/app_fonts.h"
#include "devbackend_bench.h"
#include "features/screens/simulations/controllers/simulation_history_controller.h"
#include "features/screens/simulations/screens/simulation_history_screen.h"
#include "features/screens/simulations/services/simulation_analytics_service.h"
#include "features/screens/simulations/services/simulation_history_service.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"
#include "gtk_bench_main.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kDashWidth = 1280;
constexpr int kDashHeight = 800;
// A navigation that shows no content within this is reported as failed.
constexpr auto kDashLimit = std::chrono::seconds(20);

void dashPending() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

void dashSettle(int ms) {
  const auto until = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < until) {
    dashPending();
    g_usleep(2000);
  }
}

// Signed in once for the whole run: the demo student with the seeded history.
struct DashWorld {
  fs::path root;
  int exams = 0, tags = 0;

  DashWorld() {
    root = fs::temp_directory_path() / ("pexaro-dash-bench-" + std::to_string(getpid()));
    fs::remove_all(root);
    pexaro::BoxStore::instance().init(root / "pexaro_db");
    pexaro::SupabaseOptions options = pexaro::bench::serverOptions();
    options.storage = std::make_shared<pexaro::MemorySessionStorage>();
    pexaro::bench::runOnLoop(pexaro::SupabaseClient::initialize(options));
    auto& client = pexaro::SupabaseClient::instance();
    pexaro::bench::runOnLoop(client.auth().signInWithPassword("aluna@pexaro.dev", "pexaro123"));
    auto stats = pexaro::bench::runOnLoop(
        pexaro::SimulationHistoryService::instance().getIndividualStats(true));
    if (stats) exams = static_cast<int>(stats->scoreHistory.size());
    auto analytics =
        pexaro::bench::runOnLoop(pexaro::SimulationAnalyticsService::instance().getAnalytics(
            true, pexaro::AnalyticsSource::all, pexaro::AnalyticsWindow::all));
    if (analytics) tags = static_cast<int>(analytics->byTag.size());
  }
  ~DashWorld() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

DashWorld& dashWorld() {
  static DashWorld world;
  return world;
}

// The window the screen is pushed into.
class DashStage {
 public:
  DashStage() {
    host_.set_size_request(kDashWidth, kDashHeight);
    window_.add(host_);
    window_.show_all();
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kDashWidth, kDashHeight);
  }
  ~DashStage() {
    close();
    cairo_surface_destroy(surface_);
    window_.remove();
  }

  void frame() {
    GtkAllocation alloc{0, 0, kDashWidth, kDashHeight};
    gtk_widget_size_allocate(GTK_WIDGET(host_.gobj()), &alloc);
    cairo_t* cr = cairo_create(surface_);
    gtk_widget_draw(GTK_WIDGET(host_.gobj()), cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
  }

  // Builds the dashboard and draws frames until the overview's content is on one; the time
  // from the navigation to the end of that frame, or none past the limit.
  std::optional<double> navigate(int* frames) {
    const auto start = Clock::now();
    screen_ = new pexaro::SimulationHistoryScreen(std::nullopt, nullptr);
    host_.pack_start(*screen_, Gtk::PACK_EXPAND_WIDGET);
    host_.show_all();
    *frames = 0;
    while (Clock::now() - start < kDashLimit) {
      dashPending();
      const bool content = contentShown();
      frame();
      ++*frames;
      if (content) return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      g_usleep(500);
    }
    return std::nullopt;
  }

  void close() {
    if (!screen_) return;
    host_.remove(*screen_);
    delete screen_;
    screen_ = nullptr;
    dashPending();
  }

 private:
  bool contentShown() {
    auto* hero = findNamed(*screen_, "overview-career-hero");
    return hero && hero->get_mapped();
  }
  static Gtk::Widget* findNamed(Gtk::Widget& root, const char* name) {
    if (root.get_name() == name) return &root;
    if (auto* c = dynamic_cast<Gtk::Container*>(&root))
      for (auto* child : c->get_children())
        if (auto* hit = findNamed(*child, name)) return hit;
    return nullptr;
  }

  Gtk::OffscreenWindow window_;
  Gtk::Box host_{Gtk::ORIENTATION_VERTICAL, 0};
  pexaro::SimulationHistoryScreen* screen_ = nullptr;
  cairo_surface_t* surface_ = nullptr;
};

void dashReport(benchmark::State& state, std::vector<double> ms, const std::vector<int>& frames) {
  std::sort(ms.begin(), ms.end());
  state.counters["first_frame_p50_ms"] = ms.empty() ? 0.0 : ms[ms.size() / 2];
  state.counters["first_frame_max_ms"] = ms.empty() ? 0.0 : ms.back();
  double f = 0;
  for (int n : frames) f += n;
  state.counters["frames"] = frames.empty() ? 0.0 : f / static_cast<double>(frames.size());
  state.counters["exams"] = dashWorld().exams;
  state.counters["tags"] = dashWorld().tags;
}

void dashRun(benchmark::State& state, bool cached) {
  DashWorld& world = dashWorld();
  if (world.exams == 0) {
    state.SkipWithError("no seeded history");
    return;
  }
  auto& cache = pexaro::SimulationStatsCache::instance();
  DashStage stage;
  // One visit first: the cache is filled (every tab's replies) and the fonts and icons are warm.
  int frames = 0;
  cache.clear();
  if (!stage.navigate(&frames)) {
    state.SkipWithError("the dashboard never showed its overview");
    return;
  }
  dashSettle(1500);
  stage.close();
  std::vector<double> ms;
  std::vector<int> counts;
  for (auto _ : state) {
    state.PauseTiming();
    if (!cached) cache.clear();
    dashSettle(50);
    state.ResumeTiming();
    auto took = stage.navigate(&frames);
    state.PauseTiming();
    if (!took) {
      state.SkipWithError("the dashboard never showed its overview");
      break;
    }
    ms.push_back(*took);
    counts.push_back(frames);
    // Let the other tabs' replies land before the screen goes, as a student's visit would.
    dashSettle(cached ? 100 : 400);
    stage.close();
    state.ResumeTiming();
  }
  dashReport(state, std::move(ms), counts);
}

void BM_HistoryDashboardCached(benchmark::State& state) {
  dashRun(state, true);
}
BENCHMARK(BM_HistoryDashboardCached)
    ->Iterations(pexaro::bench::iterations(20))
    ->Unit(benchmark::kMillisecond);

void BM_HistoryDashboardUncached(benchmark::State& state) {
  dashRun(state, false);
}
BENCHMARK(BM_HistoryDashboardUncached)
    ->Iterations(pexaro::bench::iterations(20))
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return pexaro::bench::runGtkBench(argc, argv, "history_dashboard_bench");
}
