// The first-run tour at 1280 x 820 dragged frame by frame between its slides, one frame every
// 16 ms, from the AI chat (typing) over the study queue to the room (its ranking filling and its
// live dot pulsing) and back. Needs a display (xvfb-run).
//   drag:   the stages animating as they do on screen;
//   anchor: the same tour and drag with every animation ended (reduced motion): the stages drawn
//           still.
// Counters: frames per pass and the frame times' median, 99th percentile and maximum (ms).
#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <chrono>

#include "core/motion/frame_ticker.h"
#include "core/widgets/page_view.h"
#include "features/user/presentation/presentation_screen.h"
#include "gtk_bench_main.h"
#include "scroll_stage.h"

namespace {

using pexaro::bench::FrameStats;
using pexaro::bench::runPending;
using pexaro::bench::ScrollStage;

void dragTour(benchmark::State& state, bool still) {
  pexaro::MotionPreferences::setAppReduced(still);
  pexaro::PresentationHooks hooks;
  hooks.markSeen = []() -> pexaro::Task<bool> { co_return true; };
  auto* screen = Gtk::make_managed<pexaro::PresentationScreen>(std::move(hooks));
  ScrollStage stage(*screen, 1280, 820);
  pexaro::PageView* view = screen->pageView();
  if (!view) {
    state.SkipWithError("no page view");
    return;
  }
  // From page 2 to 4 and back in 120 frames.
  pexaro::bench::framePasses(state, [&](FrameStats* stats) {
    pexaro::bench::pacedFrames(stats, 121, [&](int f) {
      view->dragTo(2 + (f <= 60 ? f / 30.0 : (120 - f) / 30.0));
      runPending();
      stage.frame();
    });
  });
  pexaro::MotionPreferences::setAppReduced(false);
}

void BM_Drag(benchmark::State& state) {
  dragTour(state, false);
}
void BM_Anchor(benchmark::State& state) {
  dragTour(state, true);
}

}  // namespace

BENCHMARK(BM_Drag)->Name("drag")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Anchor)->Name("anchor")->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  return pexaro::bench::runGtkBench(argc, argv, "presentation_drag_bench");
}
