// The cycle dashboard's "Meta x realizado" card over a year (52 weeks with targets, hand-logged
// time and a week without target) on a wide window (1280 x 480), a week's tooltip shown, drawn
// frame by frame. Needs a display (xvfb-run).
//   zoom_pan: per pass, 12 wheel steps in around the last quarter, 40 drags of 30 px towards the
//             earlier weeks, 40 back, 12 wheel steps out: each step one frame;
//   anchor:   the same card and columns, redrawn still as many times.
// Each frame lays out what changed and draws the damage (the chart) into an image, as the app's
// frame does. Counters: frames per pass and the frame times' median, 99th percentile and maximum
// (ms).

#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <functional>
#include <vector>

#include "core/motion/frame_ticker.h"
#include "core/utils/responsive.h"
#include "core/widgets/charts/cartesian_chart_view.h"
#include "core/widgets/dashboard/dash_widgets.h"
#include "features/screens/study_cycle/dashboard/charts/adherence_chart.h"
#include "features/screens/study_cycle/dashboard/charts/dash_chart_rules.h"
#include "gtk_bench_main.h"
#include "scroll_stage.h"

namespace {

using namespace pexaro;
constexpr int kWidth = 1280, kHeight = 480;

std::vector<DashWeek> yearOfWeeks() {
  std::vector<DashWeek> out;
  for (int i = 0; i < 52; ++i) {
    DashWeek w;
    w.week_start =
        DateTime::local(2025, 12, 22).addUs(static_cast<std::int64_t>(i) * 7 * 86400 * 1000000LL);
    w.target_seconds = i == 44 ? 0 : (i < 12 ? 8 : 12) * 3600;
    const double share = 0.55 + 0.55 * static_cast<double>((i * 37 + 11) % 17) / 16.0;
    w.invested_seconds = static_cast<std::int64_t>(12 * 3600 * share);
    w.manual_seconds = i % 4 == 1 ? 1800 + (i % 3) * 1800 : 0;
    w.is_current = i == 51;
    out.push_back(w);
  }
  return out;
}

struct Card {
  WindowMetrics metrics{kWidth, 800};
  Responsive r{metrics};
  AdherenceChart* chart;
  Gtk::Box* root;
  Card() {
    chart = Gtk::make_managed<AdherenceChart>(r, yearOfWeeks(), true, [](const DashWeek&) {});
    auto* card = Gtk::make_managed<DashCard>(r, dashcharts::kAdherenceIcon, "Meta x realizado",
                                             std::string("clique numa semana · role para dar zoom"),
                                             Color(0xFF8B45A3), *chart);
    root = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    root->set_border_width(24);
    root->pack_start(*card, Gtk::PACK_SHRINK);
  }
};

// One pass: each step changes the chart (or not, for the anchor) and draws one frame.
void run(benchmark::State& state, bool still) {
  MotionPreferences::setAppReduced(true);  // the intro is not what is measured
  Card card;
  bench::ScrollStage stage(*card.root, kWidth, kHeight);
  bench::settle(100);
  auto* view = card.chart->view();
  view->chart().track(47);
  std::vector<std::function<void()>> steps;
  for (int i = 0; i < 12; ++i)
    steps.push_back([view] {
      const auto l = view->layoutNow();
      view->wheelAt(l.plot.x + l.plot.w * 0.8, -1);
    });
  for (int i = 0; i < 40; ++i) steps.push_back([view] { view->dragBy(30); });
  for (int i = 0; i < 40; ++i) steps.push_back([view] { view->dragBy(-30); });
  for (int i = 0; i < 12; ++i)
    steps.push_back([view] {
      const auto l = view->layoutNow();
      view->wheelAt(l.plot.x + l.plot.w * 0.8, 1);
    });
  auto pass = [&](bench::FrameStats* stats) {
    for (const auto& step : steps)
      bench::timed(stats, [&] {
        if (still)
          view->queue_draw();
        else
          step();
        bench::runPending();
        stage.frame();
      });
  };
  pass(nullptr);
  bench::FrameStats stats;
  int passes = 0;
  for (auto _ : state) {
    pass(&stats);
    ++passes;
  }
  stats.report(state, passes);
  state.counters["damage_pct"] = 100 * stage.damagedShare();
  MotionPreferences::setAppReduced(false);
}

void BM_ZoomPan(benchmark::State& state) {
  run(state, false);
}
void BM_Anchor(benchmark::State& state) {
  run(state, true);
}

}  // namespace

BENCHMARK(BM_ZoomPan)->Name("zoom_pan")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Anchor)->Name("anchor")->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
  return pexaro::bench::runGtkBench(argc, argv, "adherence_zoom_bench");
}
