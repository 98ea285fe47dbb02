// Switching to the Me tab with aluna's profile in the caches (pexaro-devbackend), to its first
// full frame at 1280 x 800: the screen is made and shown, the main loop runs until the page has
// its document, its performance breakdown and its XP comparison and the layout is built, and the
// window is laid out and drawn whole, once, into an image surface (the window's own painting is
// held meanwhile, as in scroll_stage.h). Needs a display (xvfb-run).
//   cached: the document, the breakdown and the comparison in memory, as on a return to the tab;
//   cold:   the document's memory copy dropped first, so it comes from the disk copy or the
//           backend as after a restart;
//   anchor: the same texts (name, handle, bio, the section titles and the missions) as plain
//           labels in a scrolled column, drawn the same way.
// Counters: the first frame's time (ms) per iteration and its worst.
#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

#include "bench_once.h"
#include "devbackend_bench.h"
#include "features/user/profile/controllers/profile_controller.h"
#include "features/user/profile/models/profile_showcase.h"
#include "features/user/profile/screens/profile_screens.h"
#include "features/user/profile/services/profile_showcase_service.h"
#include "first_frame.h"
#include "gtk_bench_main.h"
#include "scroll_stage.h"
#include "signed_in_world.h"

namespace {

constexpr int kWidth = 1280, kHeight = 800;

struct MeWorld {
  pexaro::bench::SignedInWorld signedIn{"me-bench", "aluna@pexaro.dev"};
  std::vector<std::string> texts;
  MeWorld() {
    pexaro::ProfileController warm;
    pexaro::bench::runOnLoop(warm.loadOwnProfile());
    while (warm.loading || !warm.breakdown || !warm.xpComparison)
      g_main_context_iteration(nullptr, TRUE);
    const auto& id = warm.showcase->identity;
    texts = {id.displayName(),
             "@" + id.username,
             id.bio.value_or(""),
             "ESTA SEMANA",
             "Missões",
             "O que fecha esta semana",
             "Desempenho",
             "Onde você acerta e onde não",
             "Atividade",
             "Os dias em que apareceu",
             "No Pexaro desde " + id.memberSince()};
    if (warm.showcase->missions)
      for (const auto& m : warm.showcase->missions->missions) texts.push_back(m.title);
  }
};

MeWorld& world() {
  static MeWorld w;
  return w;
}

void run(benchmark::State& state, bool cold) {
  world();
  double worst = 0;
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      pexaro::ProfileShowcaseService::instance().resetForTesting();
      state.ResumeTiming();
    }
    pexaro::ProfileScreen* screen = nullptr;
    double ms = 0;
    const bool ok = pexaro::bench::firstFrame(
        kWidth, kHeight,
        [&] {
          screen = Gtk::make_managed<pexaro::ProfileScreen>(nullptr);
          screen->setActive(true);
          return screen;
        },
        [&] {
          const auto& c = screen->controller();
          return !c.loading && c.showcase && c.breakdown && c.xpComparison && screen->layout();
        },
        ms);
    if (!ok) {
      state.SkipWithError("the Me tab never showed its document");
      return;
    }
    worst = std::max(worst, ms);
    state.SetIterationTime(ms / 1000.0);
  }
  state.counters["worst_ms"] = worst;
}

void BM_MeCached(benchmark::State& state) {
  run(state, false);
}
void BM_MeCold(benchmark::State& state) {
  run(state, true);
}

void BM_MeAnchor(benchmark::State& state) {
  const MeWorld& w = world();
  for (auto _ : state) {
    double ms = 0;
    pexaro::bench::firstFrame(
        kWidth, kHeight,
        [&] {
          auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
          auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
          for (const auto& t : w.texts)
            col->pack_start(*Gtk::make_managed<Gtk::Label>(t), Gtk::PACK_SHRINK);
          scroll->add(*col);
          return scroll;
        },
        [] { return true; }, ms);
    state.SetIterationTime(ms / 1000.0);
  }
}

}  // namespace

BENCHMARK(BM_MeCached)
    ->UseManualTime()
    ->Iterations(pexaro::bench::iterations(20))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeCold)
    ->UseManualTime()
    ->Iterations(pexaro::bench::iterations(10))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeAnchor)
    ->UseManualTime()
    ->Iterations(pexaro::bench::iterations(20))
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return pexaro::bench::runGtkBench(argc, argv, "me_first_frame_bench");
}
