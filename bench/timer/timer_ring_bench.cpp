// The progress ring at the largest dial (520 px) with its glows, painted frame by frame as a
// running target moves it, against an anchor of a plain arc of the same size; and how many
// repaints a running 25-minute run gets a minute under the 1 px/s and 0.3 px rules.

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <gtkmm.h>

#include <chrono>
#include <cmath>

#include "bench_once.h"
#include "features/screens/timer/widgets/timer_ring_paint.h"
#include "support/scroll_stage.h"

namespace pexaro {
namespace {

constexpr double kSize = 520;

// One frame: the ring's layers painted into a window-sized image, as GTK does on a repaint. With
// `moving`, each frame paints only the box the ring's widget asks to be redrawn as its arc end
// moves (GTK clips the repaint, the window's background included, to it).
template <typename Paint>
void frames(benchmark::State& state, Paint paint, bool moving = false) {
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 600, 600);
  bench::FrameStats stats;
  int passes = 0;
  {
    // The glows and the gradient are made once when a run starts, not per frame.
    cairo_t* cr = cairo_create(target);
    paint(cr, 0.5);
    cairo_destroy(cr);
  }
  const int perPass = bench::sized(240, 4);
  for (auto _ : state) {
    for (int i = 0; i < perPass; ++i) {
      const auto start = std::chrono::steady_clock::now();
      cairo_t* cr = cairo_create(target);
      if (moving) {
        const auto box = timer_ui::ringMoveDamage(kSize, (i - 1) / static_cast<double>(perPass),
                                                  i / static_cast<double>(perPass));
        if (box) {
          cairo_rectangle(cr, 40 + box->x, 40 + box->y, box->width + 2, box->height + 2);
          cairo_clip(cr);
        }
      }
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
      cairo_paint(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
      cairo_translate(cr, 40, 40);
      paint(cr, i / static_cast<double>(perPass));
      cairo_destroy(cr);
      cairo_surface_flush(target);
      stats.ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
    }
    ++passes;
  }
  stats.report(state, passes);
  cairo_surface_destroy(target);
}

// The dial at the largest size with its glows, at `value`.
void paintGlowingRing(cairo_t* cr, double value, RingCache& cache) {
  RingPaint p;
  p.size = kSize;
  p.value = value;
  p.trackGlow = true;
  p.colour = Color(0xFF8B45A3);
  paintRing(cr, p, cache);
}

void BM_RingWithGlows(benchmark::State& state) {
  RingCache cache;
  frames(state, [&](cairo_t* cr, double v) { paintGlowingRing(cr, v, cache); });
}
BENCHMARK(BM_RingWithGlows)->Unit(benchmark::kMillisecond);

// The frames of a running target: the arc end's box only.
void BM_RingWithGlowsRunning(benchmark::State& state) {
  RingCache cache;
  frames(
      state, [&](cairo_t* cr, double v) { paintGlowingRing(cr, v, cache); }, true);
}
BENCHMARK(BM_RingWithGlowsRunning)->Unit(benchmark::kMillisecond);

void BM_AnchorPlainArc(benchmark::State& state) {
  frames(state, [&](cairo_t* cr, double v) {
    const double stroke = timer_ui::ringStroke(kSize), r = timer_ui::ringRadius(kSize);
    cairo_set_line_width(cr, stroke);
    cairo_set_source_rgba(cr, 0.545, 0.271, 0.639, 1);
    cairo_arc(cr, kSize / 2, kSize / 2, r, -M_PI / 2, -M_PI / 2 + v * 2 * M_PI);
    cairo_stroke(cr);
  });
}
BENCHMARK(BM_AnchorPlainArc)->Unit(benchmark::kMillisecond);

// A 25-minute run on the 520 dial, stepped at a 60 Hz display for one minute: the repaints the
// ring asks for (its own frame rule) against the display's frames.
void BM_RepaintsOfA25MinuteRun(benchmark::State& state) {
  const int64_t total = 25 * 60'000;
  const double c = timer_ui::ringCircumference(kSize);
  int64_t repaints = 0;
  for (auto _ : state) {
    repaints = 0;
    double last = 0;
    const bool ticking = timer_ui::ringNeedsFrames(kSize, total);
    for (int frame = 0; frame < 3600; ++frame) {
      const double elapsed = 10 * 60'000 + frame * (1000.0 / 60);
      const double v = elapsed / total;
      if (ticking) {
        if (timer_ui::ringShouldRepaint(v, last, c)) {
          last = v;
          ++repaints;
        }
      } else if (frame % 60 == 0) {
        ++repaints;  // the whole-second rebuild
      }
    }
    benchmark::DoNotOptimize(repaints);
  }
  state.counters["repaints_per_min"] = static_cast<double>(repaints);
  state.counters["display_frames_per_min"] = 3600;
  state.counters["rule_per_min"] = timer_ui::ringFramesPerMinute(kSize, total, 60);
}
BENCHMARK(BM_RepaintsOfA25MinuteRun);

}  // namespace
}  // namespace pexaro
