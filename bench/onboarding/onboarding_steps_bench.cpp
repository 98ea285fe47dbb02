// The onboarding's experience step at 1280 x 820, one frame every 16 ms, the chosen level going
// from "base" to "advanced" and back every 15 frames, so that two bands ease their colours and
// the level's note cross-fades in most frames. Needs a display (xvfb-run).
//   motion: the step as it animates on screen;
//   anchor: the same changes with every animation ended (reduced motion), the step drawn still
//           between rebuilds.
// Counters: frames per pass and the frame times' median, 99th percentile and maximum (ms); the
// goal is a 99th percentile under the 16.7 ms frame budget.
#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <chrono>
#include <optional>
#include <string>

#include "bench_once.h"
#include "core/motion/frame_ticker.h"
#include "features/user/onboarding/controllers/onboarding_controller.h"
#include "features/user/onboarding/services/onboarding_draft_service.h"
#include "features/user/onboarding/steps/choice_steps.h"
#include "gtk_bench_main.h"
#include "scroll_stage.h"

namespace {

using pexaro::bench::FrameStats;
using pexaro::bench::pacedFrames;
using pexaro::bench::runPending;
using pexaro::bench::ScrollStage;

void changeLevels(benchmark::State& state, bool still) {
  pexaro::MotionPreferences::setAppReduced(still);
  pexaro::OnboardingController controller;
  // No signed-in student: the draft stays in memory.
  controller.setDraftService(
      pexaro::OnboardingDraftService([] { return std::optional<std::string>(); }));
  controller.setExperience("base");
  auto* step = Gtk::make_managed<pexaro::ExperienceStep>(controller);
  ScrollStage stage(*step, 1280, 820);
  pexaro::bench::framePasses(state, [&](FrameStats* stats) {
    pacedFrames(stats, pexaro::bench::sized(60, 20), [&](int f) {
      if (f % 15 == 0)
        controller.setExperience(controller.data().experience == "base" ? "advanced" : "base");
      runPending();
      stage.frame();
    });
  });
  pexaro::MotionPreferences::setAppReduced(false);
}

void BM_Motion(benchmark::State& state) {
  changeLevels(state, false);
}
void BM_Anchor(benchmark::State& state) {
  changeLevels(state, true);
}

}  // namespace

BENCHMARK(BM_Motion)
    ->Name("motion")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(pexaro::bench::iterations(3));
BENCHMARK(BM_Anchor)
    ->Name("anchor")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(pexaro::bench::iterations(3));

int main(int argc, char** argv) {
  return pexaro::bench::runGtkBench(argc, argv, "onboarding_steps_bench");
}
