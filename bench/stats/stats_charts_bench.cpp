// Statistics charts playing their 900 ms data transition, frame by frame (run under xvfb-run):
//   question chart: the bar chart of a 90-question exam (seconds per question, the room's time
//   behind each bar) moving from one exam's data to another's;
//   trend chart: the score line of 30 exams moving to new scores.
// Each frame advances the transition by 16 ms and paints the whole chart into a 1280-wide image.
// The counters give the 99th percentile and the worst frame in milliseconds (the budget is
// 16.7 ms). The anchor paints the same bars with plain Cairo calls, without the chart layer.
#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "bench_once.h"
#include "core/motion/frame_ticker.h"
#include "core/motion/ticker.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/charts/chart_view.h"
#include "features/screens/simulations/widgets/history/ui/stats_charts.h"

namespace {

using namespace pexaro;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280;
constexpr int kHeight = 252;

bool statsBenchGtk() {
  static const bool ok = [] {
    registerAppFonts(defaultFontsDir());
    if (!gtk_init_check(nullptr, nullptr)) return false;
    Gtk::Main::init_gtkmm_internals();
    return true;
  }();
  return ok;
}

std::vector<QuestionPoint> examPoints(int seed) {
  std::vector<QuestionPoint> out;
  for (int i = 0; i < 90; ++i) {
    QuestionPoint p;
    p.number = i + 1;
    const int mix = (i * 37 + seed * 11 + i * seed * 7) % 100;
    p.blank = mix % 17 == 0;
    p.correct = mix % 3 != 0;
    p.value = p.blank ? 0 : 20 + mix * 1.6;
    p.shadow = 30 + (mix * 13 % 120);
    p.lines = {p.correct ? "você acertou" : "você errou", "sala: 64s", "Interpretação de texto"};
    out.push_back(std::move(p));
  }
  return out;
}

std::vector<TrendPoint> trendPoints(int seed) {
  std::vector<TrendPoint> out;
  for (int i = 0; i < 30; ++i) {
    TrendPoint p;
    p.value = 35 + (i * 23 + seed * 31) % 60;
    p.label = i == 29 ? "agora" : std::to_string(i + 1);
    p.highlight = i == 29;
    p.lines = {"Simulado " + std::to_string(i + 1)};
    out.push_back(std::move(p));
  }
  return out;
}

double percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto k = static_cast<std::size_t>(std::ceil(q * static_cast<double>(v.size()))) - 1;
  return v[std::min(k, v.size() - 1)];
}

template <typename View, typename Flip>
void runTransition(benchmark::State& state, View& view, ManualTickerProvider& ticks, Flip flip) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  std::vector<double> frames;
  bool odd = false;
  for (auto _ : state) {
    flip(odd = !odd);
    do {
      const auto t0 = Clock::now();
      ticks.pump(std::chrono::milliseconds(16));
      cairo_t* cr = cairo_create(surface);
      view.paint(cr, kWidth, kHeight);
      cairo_destroy(cr);
      cairo_surface_flush(surface);
      frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    } while (view.animating());
  }
  cairo_surface_destroy(surface);
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["p99_ms"] = percentile(frames, 0.99);
  state.counters["max_ms"] = percentile(frames, 1.0);
}

void BM_QuestionChartTransition(benchmark::State& state) {
  if (!statsBenchGtk()) {
    state.SkipWithError("no display");
    return;
  }
  MotionPreferences::setAppReduced(false);
  const auto a = examPoints(1), b = examPoints(2);
  auto fmtS = [](double v) { return std::to_string(statsNearest(v)) + "s"; };
  ManualTickerProvider ticks;
  charts::BarChartView view(statsQuestionBarModel(a, fmtS, std::nullopt, 70, {}), kHeight);
  view.useTicker(ticks);
  view.hoverAt(600, 150);  // a tooltip is shown while the bars move
  runTransition(state, view, ticks, [&](bool odd) {
    view.setModel(statsQuestionBarModel(odd ? b : a, fmtS, std::nullopt, 70, {}));
    view.hoverAt(600, 200);
  });
}
BENCHMARK(BM_QuestionChartTransition)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(pexaro::bench::iterations(20));

void BM_TrendChartTransition(benchmark::State& state) {
  if (!statsBenchGtk()) {
    state.SkipWithError("no display");
    return;
  }
  MotionPreferences::setAppReduced(false);
  const auto a = trendPoints(1), b = trendPoints(2);
  ManualTickerProvider ticks;
  charts::LineChartView view(statsTrendModel(a, Color(0xFF8B45A3), "%", {}), kHeight);
  view.useTicker(ticks);
  runTransition(state, view, ticks, [&](bool odd) {
    view.setModel(statsTrendModel(odd ? b : a, Color(0xFF8B45A3), "%", {}));
    view.hoverAt(kWidth / 2.0, 100);
  });
}
BENCHMARK(BM_TrendChartTransition)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(pexaro::bench::iterations(20));

// The anchor: the same 90 rods behind and in front, with their gradients, painted directly.
void BM_AnchorPlainCairoBars(benchmark::State& state) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  const auto a = examPoints(1);
  std::vector<double> frames;
  for (auto _ : state) {
    for (int f = 0; f < 57; ++f) {
      const auto t0 = Clock::now();
      cairo_t* cr = cairo_create(surface);
      cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
      cairo_paint(cr);
      const double slot = (kWidth - 38.0) / 90, w = 7.6, t = f / 56.0;
      for (int i = 0; i < 90; ++i) {
        const double x = 38 + slot * i + (slot - w) / 2;
        const double h = (a[static_cast<std::size_t>(i)].value * t) / 200 * 200;
        cairo_rectangle(cr, x, 220 - 120, w, 120);
        cairo_set_source_rgb(cr, 0.17, 0.14, 0.2);
        cairo_fill(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 220, 0, 220 - h);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.3, 0.69, 0.31, 0.55);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.3, 0.69, 0.31, 1);
        cairo_rectangle(cr, x, 220 - h, w, h);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
      }
      cairo_destroy(cr);
      cairo_surface_flush(surface);
      frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
  }
  cairo_surface_destroy(surface);
  state.counters["p99_ms"] = percentile(frames, 0.99);
  state.counters["max_ms"] = percentile(frames, 1.0);
}
BENCHMARK(BM_AnchorPlainCairoBars)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(pexaro::bench::iterations(20));

}  // namespace
