// Opening the mock-exam hub with the demo student's lists in the list cache (30 finished exams,
// a running exam and a joined room from pexaro-devbackend), to its first frame at 1280 x 800:
// the screen is made, laid out (the desktop layout from a body of 980) and the whole window is
// drawn into an image surface. Needs a display (xvfb-run).
//   hub:    the "/simulations" screen over its controller, the lists shown from the cache;
//   anchor: the same 30 finished rows as plain labels in a scrolled column, drawn the same way.
// Counter: the first frame's time (ms) per iteration.
#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "bench_once.h"
#include "features/screens/simulations/screens/simulations_screen.h"
#include "hub_bench_world.h"

namespace {

constexpr int kHubWidth = 1280;
constexpr int kHubHeight = 800;

void hubPending() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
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
  pexaro::bench::HubWorld& world = pexaro::bench::hubWorld();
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
  pexaro::bench::HubWorld& world = pexaro::bench::hubWorld();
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
  return pexaro::bench::runHubBench(argc, argv, "hub_first_frame_bench");
}
