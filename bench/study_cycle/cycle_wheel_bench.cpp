// The round wheel of a 120-block round, drawn frame by frame at its largest (250 px, device
// scale 2): the 900 ms intro at 60 frames a second and a pointer going round the ring (the focus
// moving slice by slice), against the same slices drawn still. Counters: the frame times'
// median, 99th percentile and maximum (FrameStats); the goal is a 99th percentile under 16.7 ms.

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <fmt/format.h>
#include <gtkmm/adjustment.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "features/screens/study_cycle/home/cycle_home_data.h"
#include "features/screens/study_cycle/home/cycle_wheel_geometry.h"
#include "features/screens/study_cycle/home/cycle_wheel_paint.h"
#include "support/scroll_stage.h"

namespace pexaro {
namespace {

constexpr double kSize = 250;
constexpr int kScale = 2;

CycleHomeData bigRound() {
  auto r = std::make_shared<StudyCycleRoundBlocks>();
  r->roundNumber = 4;
  const char* colours[] = {"#F59E0B", "#8B45A3", "#29B6F6"};
  for (int i = 0; i < 120; ++i) {
    StudyBlock b;
    b.id = fmt::format("b{}", i);
    b.displayOrder = i;
    b.subjectId = fmt::format("s{}", i % 14);
    b.subjectName = "Matéria " + std::to_string(i % 14);
    b.groupId = fmt::format("g{}", i % 3);
    b.groupColor = colours[i % 3];
    b.status = i < 50 ? BlockStatus::done : BlockStatus::pending;
    b.timerSeconds = i % 2 == 0 ? 3000 : 0;
    b.actualSeconds = i < 50 ? 3000 : (i % 5 == 0 ? 1200 : 0);
    r->blocks.push_back(b);
  }
  return CycleHomeData(std::make_shared<StudyCycleState>(), r, nullptr);
}

struct Canvas {
  cairo_surface_t* surface;
  Canvas() {
    surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kSize) * kScale, int(kSize) * kScale);
    cairo_surface_set_device_scale(surface, kScale, kScale);
  }
  ~Canvas() { cairo_surface_destroy(surface); }
  void draw(const CycleHomeData& d, std::optional<int> focus, double reveal) {
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    paintCycleWheel(cr, kSize, d.wheelBlocks(), d.subjectColors(), std::string("b50"), focus,
                    reveal, 0);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
  }
};

double easeOutCubic(double t) {
  return 1 - std::pow(1 - t, 3);
}

void BM_WheelIntroAndPointer(benchmark::State& state) {
  const CycleHomeData data = bigRound();
  const CycleWheelGeometry g{kSize, 120};
  Canvas canvas;
  bench::FrameStats stats;
  int passes = 0;
  for (auto _ : state) {
    for (int f = 0; f <= 54; ++f)
      bench::timed(&stats, [&] { canvas.draw(data, std::nullopt, easeOutCubic(f / 54.0)); });
    for (int f = 0; f < 240; ++f) {
      const double a = f * 6.283185307179586 / 240 - 1.5707963267948966;
      const auto focus =
          g.hit(kSize / 2 + g.radius() * std::cos(a), kSize / 2 + g.radius() * std::sin(a));
      bench::timed(&stats, [&] { canvas.draw(data, focus, 1.0); });
    }
    ++passes;
  }
  stats.report(state, passes);
}
BENCHMARK(BM_WheelIntroAndPointer)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(5));

// The anchor: the same number of frames of the finished wheel, nothing moving.
void BM_WheelStill(benchmark::State& state) {
  const CycleHomeData data = bigRound();
  Canvas canvas;
  bench::FrameStats stats;
  int passes = 0;
  for (auto _ : state) {
    for (int f = 0; f < 295; ++f)
      bench::timed(&stats, [&] { canvas.draw(data, std::nullopt, 1.0); });
    ++passes;
  }
  stats.report(state, passes);
}
BENCHMARK(BM_WheelStill)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(5));

}  // namespace
}  // namespace pexaro
