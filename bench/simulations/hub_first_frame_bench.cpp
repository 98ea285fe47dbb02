// Opening the mock-exam hub with the demo student's lists in the list cache (30 finished exams,
// a running exam and a joined room from pexaro-devbackend), to its first frame at 1280 x 800:
// the screen is made and shown, the main loop runs until the hub's layout (the desktop one,
// from a body of 980) has the rows of its first view, and the window is laid out and drawn
// whole, once, into an image surface. The window's own painting is held meanwhile (as in
// scroll_stage.h): it would draw the frame a second time, on the X server. The rows the list
// builds beyond the view follow on later frames and are not part of the first one. Needs a
// display (xvfb-run).
//   hub:    the "/simulations" screen over its controller, the lists shown from the cache;
//   anchor: the same 30 finished rows as plain labels in a scrolled column, drawn the same way.
// Counters: the first frame's time (ms) per iteration, its worst, and the rows built for it.
// The mode cards' hover: one frame (layout and draw at 1240) of the four cards while the first
// eases into its hovered look (border, tint, lift and glow), against the same row at rest; both
// within the 16.7 ms frame budget.
#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "bench_once.h"
#include "core/motion/frame_ticker.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/lazy_list.h"
#include "features/screens/simulations/screens/simulations_screen.h"
#include "features/screens/simulations/widgets/home/sim_home_layouts.h"
#include "features/screens/simulations/widgets/home/sim_home_views.h"
#include "features/screens/simulations/widgets/shared/sim_blocks.h"
#include "first_frame.h"
#include "hub_bench_world.h"
#include "scroll_stage.h"

namespace {

constexpr int kHubWidth = 1280;
constexpr int kHubHeight = 800;

// Whether every item on the lines in the list's view has its row.
bool viewBuilt(pexaro::LazyList& list) {
  const pexaro::ListLayout& layout = list.layout();
  const double page = list.get_vadjustment()->get_page_size();
  if (!list.get_realized() || layout.count() == 0 || page <= 0) return false;
  const pexaro::ListLayout::Range lines = layout.visible(std::max(0.0, list.scrollTop()), page, 0);
  if (lines.empty()) return false;
  for (int line = lines.first; line < lines.last; ++line)
    for (int c = 0; c < layout.columns(); ++c) {
      const int item = line * layout.columns() + c;
      if (item < layout.count() && !list.rowFor(item)) return false;
    }
  return true;
}

void BM_HubFirstFrame(benchmark::State& state) {
  pexaro::bench::HubWorld& world = pexaro::bench::hubWorld();
  double worst = 0;
  int rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    world.refill();
    state.ResumeTiming();
    pexaro::SimulationsScreen* screen = nullptr;
    pexaro::LazyList* list = nullptr;
    double ms = 0;
    const bool ok = pexaro::bench::firstFrame(
        kHubWidth, kHubHeight,
        [&] {
          screen = Gtk::make_managed<pexaro::SimulationsScreen>(nullptr);
          return screen;
        },
        [&] {
          if (!screen->layout()) return false;
          list = dynamic_cast<pexaro::LazyList*>(&screen->layout()->scroller());
          return list && viewBuilt(*list);
        },
        ms);
    if (!ok || !screen->desktopLayout()) {
      state.SkipWithError("the hub showed no desktop layout with its first view");
      return;
    }
    rows = list->builtRowCount();
    worst = std::max(worst, ms);
    state.SetIterationTime(ms / 1000.0);
  }
  state.counters["worst_ms"] = worst;
  state.counters["rows"] = rows;
}

void BM_HubAnchor(benchmark::State& state) {
  pexaro::bench::HubWorld& world = pexaro::bench::hubWorld();
  for (auto _ : state) {
    double ms = 0;
    pexaro::bench::firstFrame(
        kHubWidth, kHubHeight,
        [&] {
          auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
          auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
          for (const auto& item : world.finished->items)
            col->pack_start(
                *Gtk::make_managed<Gtk::Label>(item.displayTitle() + " · " + item.scoreLabel()),
                Gtk::PACK_SHRINK);
          scroll->add(*col);
          return scroll;
        },
        [] { return true; }, ms);
    state.SetIterationTime(ms / 1000.0);
  }
}

// The hub's row of mode cards in a window of its own, drawn as the frame clock would.
struct ModeRow {
  Gtk::OffscreenWindow window;
  pexaro::SimModeShortcuts* row = Gtk::make_managed<pexaro::SimModeShortcuts>(false);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1240, 200);
  ModeRow() {
    window.set_default_size(1240, 160);
    window.add(*row);
    window.show_all();
    pump();
  }
  ~ModeRow() { cairo_surface_destroy(surface); }
  static void pump() {
    while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
  }
  pexaro::SimTappable* first() {
    for (Gtk::Widget* holder : row->get_children())
      if (auto* box = dynamic_cast<Gtk::Box*>(holder))
        for (Gtk::Widget* c : box->get_children())
          if (auto* t = dynamic_cast<pexaro::SimTappable*>(c)) return t;
    return nullptr;
  }
  void frame() {
    Gtk::Allocation a(0, 0, 1240, 160);
    row->size_allocate(a);
    cairo_t* cr = cairo_create(surface);
    gtk_widget_draw(GTK_WIDGET(row->gobj()), cr);
    cairo_destroy(cr);
  }
};

void BM_HubModeCardsHoverFrame(benchmark::State& state) {
  pexaro::MotionPreferences::setAppReduced(false);
  ModeRow r;
  pexaro::SimTappable* card = r.first();
  if (!card) {
    state.SkipWithError("no mode card");
    return;
  }
  double look = 0;
  bool on = false;
  for (auto _ : state) {
    state.PauseTiming();
    // Every frame stands mid-move: the pointer enters or leaves the first card again.
    on = !on;
    card->signalHover().emit(on);
    const gint64 until = g_get_monotonic_time() + 200'000;
    auto& hover = card->hoverLook();
    while ((hover.value() < 0.2 || hover.value() > 0.8) && g_get_monotonic_time() < until) {
      ModeRow::pump();
      g_usleep(2000);
    }
    state.ResumeTiming();
    r.frame();
    look += hover.value();
  }
  state.counters["hover_look"] = look / static_cast<double>(state.iterations());
}

// The anchor: the same row at rest.
void BM_HubModeCardsStillFrame(benchmark::State& state) {
  pexaro::MotionPreferences::setAppReduced(false);
  ModeRow r;
  for (auto _ : state) r.frame();
}

}  // namespace

BENCHMARK(BM_HubModeCardsHoverFrame)->Iterations(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HubModeCardsStillFrame)->Unit(benchmark::kMillisecond);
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
