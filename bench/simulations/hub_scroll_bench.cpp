// Scrolling the mock-exam hub's narrow layout (a 600 x 800 window, under the 980 body of the
// desktop one) from top to bottom, frame by frame, with the demo student's 30 finished exams:
// the screen opens on the cached first page of 20 and, as the list reaches its end, the next
// page comes in from pexaro-devbackend the way the app asks for it (once the scroll rests near
// the end). Needs a display (xvfb-run).
//
// A frame is one scroll step of 60 px: the vertical adjustment moves, pending main-loop work
// runs, the window is laid out and its damage drawn into an image surface. While the next page is
// on its way the frames go on at the bottom, 16 ms apart (the spinner row turns, then the rows
// land), and count like the others. Each iteration is a fresh screen, scrolled once.
//   hub:    the "/simulations" screen over its controller;
//   anchor: the same 30 finished rows (title, date line and score) as plain labels in a
//           scrolled column, scrolled the same way.
// Counters: frames per pass and the frame times' median, 99th percentile and maximum (ms).
//
// The desktop layout (1280 x 800) the same way: scrolled top to bottom over the first page;
// at the end the next page is asked for as its "Mostrar mais" link does, and the frames go on
// while it comes in and its rows are built, then to the new end.
//   desktop: the "/simulations" screen in its desktop layout;
//   anchor:  the same rows as plain labels at that width, scrolled the same way.
#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <functional>
#include <vector>

#include "bench_once.h"
#include "core/async/task.h"
#include "core/time/clock.h"
#include "features/screens/simulations/screens/simulations_screen.h"
#include "features/screens/simulations/widgets/home/sim_home_layouts.h"
#include "features/screens/simulations/widgets/home/sim_home_texts.h"
#include "hub_bench_world.h"
#include "scroll_stage.h"

namespace {

using pexaro::bench::FrameStats;
using pexaro::bench::ScrollPass;
using pexaro::bench::ScrollStage;

constexpr int kNarrowWidth = 600;
constexpr int kNarrowHeight = 800;
constexpr int kWideWidth = 1280;
constexpr int kScrollStep = 60;

// Every finished exam of the demo student, every page of them.
const std::vector<pexaro::SimulationListItem>& allFinished() {
  static const std::vector<pexaro::SimulationListItem> items = [] {
    pexaro::bench::HubWorld& world = pexaro::bench::hubWorld();
    world.refill();
    pexaro::SimulationsHomeController ctrl(pexaro::SimulationsHomeController::appDeps());
    pexaro::bench::runOnLoop(ctrl.load());
    while (ctrl.hasMoreFinished()) {
      const size_t before = ctrl.finished().size();
      pexaro::bench::runOnLoop(ctrl.loadMoreFinished());
      if (ctrl.finished().size() == before) break;
    }
    std::vector<pexaro::SimulationListItem> all = ctrl.finished();
    ctrl.dispose();
    world.refill();
    return all;
  }();
  return items;
}

// A hub opened on the cached first page, its narrow layout shown and its loads done.
pexaro::SimulationsScreen* openHub(ScrollStage& stage, Gtk::Box& slot) {
  pexaro::bench::hubWorld().refill();
  auto* screen = Gtk::make_managed<pexaro::SimulationsScreen>(nullptr);
  slot.pack_start(*screen, Gtk::PACK_EXPAND_WIDGET);
  screen->show();
  pexaro::bench::settle(50);
  stage.frame();
  pexaro::bench::settle(50);
  // The opening's silent reload has to be back before the scroll, or it would take the second
  // page away again; a load of its own supersedes it and says when all is in.
  pexaro::bench::runOnLoop(screen->controller().load());
  pexaro::bench::runPending();
  stage.frame();
  return screen;
}

// A fresh hub per pass at `width`, scrolled top to bottom; skipped unless it took the layout
// wanted. At the end of the content `more` says whether a page is still on its way.
void hubScroll(benchmark::State& state, int width, bool desktop,
               std::function<bool(pexaro::SimulationsHomeController&)> more) {
  pexaro::bench::hubWorld();
  Gtk::Box slot(Gtk::ORIENTATION_VERTICAL, 0);
  ScrollStage stage(slot, width, kNarrowHeight);
  FrameStats stats;
  size_t rows = 0;
  bool wanted = true;
  const int passes = pexaro::bench::freshScreenPasses(
      state, stats,
      [&](FrameStats* into) {
        auto* screen = openHub(stage, slot);
        wanted = wanted && screen->layout() && screen->desktopLayout() == desktop;
        if (!screen->layout()) return false;
        auto& ctrl = screen->controller();
        ScrollPass p{.stats = into, .step = kScrollStep};
        p.more = [&ctrl, &more] { return more(ctrl); };
        const bool ok = stage.pass(screen->layout()->scroller(), p);
        rows = ctrl.finished().size();
        delete screen;
        pexaro::bench::runPending();
        return ok;
      },
      "the next page never came");
  if (passes < 0) return;
  if (!wanted) {
    state.SkipWithError(desktop ? "the hub did not take its desktop layout"
                                : "the hub did not take its narrow layout");
    return;
  }
  stats.report(state, passes);
  state.counters["rows"] = static_cast<double>(rows);
}

// The narrow list asks for the next page by itself once the scroll rests near its end.
void BM_HubNarrowScroll(benchmark::State& state) {
  hubScroll(state, kNarrowWidth, false,
            [](pexaro::SimulationsHomeController& ctrl) { return ctrl.hasMoreFinished(); });
}
BENCHMARK(BM_HubNarrowScroll)
    ->Iterations(pexaro::bench::iterations(5))
    ->Unit(benchmark::kMillisecond);

// The anchor: the same rows as plain labels, a title and a date line beside the score.
void hubAnchor(benchmark::State& state, int width) {
  const auto& items = allFinished();
  const int64_t now = pexaro::Clock::instance().nowMs();
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_vexpand(true);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->set_margin_start(16);
  column->set_margin_end(16);
  for (const auto& item : items) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    row->set_margin_top(10);
    row->set_margin_bottom(10);
    auto* text = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    auto* title = Gtk::make_managed<Gtk::Label>(item.displayTitle());
    title->set_xalign(0);
    text->pack_start(*title, Gtk::PACK_SHRINK);
    auto* line = Gtk::make_managed<Gtk::Label>(pexaro::simHistoryMobileLine(item, now));
    line->set_xalign(0);
    text->pack_start(*line, Gtk::PACK_SHRINK);
    row->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
    row->pack_start(*Gtk::make_managed<Gtk::Label>(item.scoreLabel()), Gtk::PACK_SHRINK);
    column->pack_start(*row, Gtk::PACK_SHRINK);
  }
  scroller->add(*column);
  ScrollStage stage(*scroller, width, kNarrowHeight);
  if (!pexaro::bench::runOnce()) stage.pass(*scroller, {.stats = nullptr, .step = kScrollStep});
  FrameStats stats;
  int passes = 0;
  for (auto _ : state) {
    stage.pass(*scroller, {.stats = &stats, .step = kScrollStep});
    ++passes;
  }
  stats.report(state, passes);
  state.counters["rows"] = static_cast<double>(items.size());
}
void BM_HubNarrowAnchor(benchmark::State& state) {
  hubAnchor(state, kNarrowWidth);
}
BENCHMARK(BM_HubNarrowAnchor)
    ->Iterations(pexaro::bench::iterations(5))
    ->Unit(benchmark::kMillisecond);

// At the end: the "Mostrar mais" link's tap, then the frames while the page comes in.
void BM_HubDesktopScroll(benchmark::State& state) {
  hubScroll(state, kWideWidth, true, [](pexaro::SimulationsHomeController& ctrl) {
    if (!ctrl.hasMoreFinished()) return false;
    if (!ctrl.loadingMore()) pexaro::spawn(ctrl.loadMoreFinished());
    return true;
  });
}
BENCHMARK(BM_HubDesktopScroll)
    ->Iterations(pexaro::bench::iterations(5))
    ->Unit(benchmark::kMillisecond);

void BM_HubDesktopAnchor(benchmark::State& state) {
  hubAnchor(state, kWideWidth);
}
BENCHMARK(BM_HubDesktopAnchor)
    ->Iterations(pexaro::bench::iterations(5))
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return pexaro::bench::runHubBench(argc, argv, "hub_scroll_bench");
}
