// The cycle dashboard's wide view (the bento grid of a full year of a daily student, every card)
// at 1280 x 820, and its narrow column at 600 x 820, scrolled top to end in steps of 60 px, frame
// by frame. Needs a display.
//   desktop: the dashboard's desktop view, rows built lazily;
//   mobile:  the narrow view's column of cards at 600, built lazily too;
//   anchor: plain cards (a frame per tile) of the same texts in a box, scrolled the same way.
// Counters: frames per pass and the frame times' median, 99th percentile and maximum (ms); for
// the views, the cards keeping their painted image at the end (cards_blitted of cards_cached).

#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <memory>
#include <string>

#include "bench_once.h"
#include "core/widgets/card_surface.h"
#include "core/widgets/lazy_list.h"
#include "features/pages/debug/debug_seeds.h"
#include "features/screens/study_cycle/dashboard/controllers/study_cycle_dashboard_controller.h"
#include "features/screens/study_cycle/dashboard/shared/dash_kpis.h"
#include "features/screens/study_cycle/dashboard/views/dashboard_views.h"
#include "gtk_bench_main.h"
#include "scroll_stage.h"

namespace {

using namespace pexaro;
constexpr int kWidth = 1280, kNarrow = 600, kHeight = 820;

bench::ScrollPass onePass() {
  bench::ScrollPass p;
  p.step = 60;
  if (bench::runOnce()) p.limit = 20;
  return p;
}

std::shared_ptr<const StudyCycleDashboard> yearOfStudy() {
  return std::make_shared<const StudyCycleDashboard>(
      buildFakeCycleDashboard(CycleDebugProfile::diario, DashboardRange::w52));
}

void BM_Desktop(benchmark::State& state) {
  StudyCycleDashboardController controller(std::nullopt, DashboardRange::w52);
  controller.dashboard = yearOfStudy();
  auto* view =
      Gtk::make_managed<DashboardDesktopView>(controller, controller.dashboard, DashTaps{});
  bench::ScrollStage stage(*view, kWidth, kHeight);
  // The charts' 900 ms intros end before the scrolling is timed.
  bench::settle(1500);
  stage.measure(state, view->list(), onePass());
  state.counters["rows"] = view->rowCount();
  bench::reportKeptImages<CardSurface>(state, *view);
}

void BM_Mobile(benchmark::State& state) {
  StudyCycleDashboardController controller(std::nullopt, DashboardRange::w52);
  controller.dashboard = yearOfStudy();
  auto* view = Gtk::make_managed<DashboardMobileView>(controller, controller.dashboard, DashTaps{});
  bench::ScrollStage stage(*view, kNarrow, kHeight);
  bench::settle(1500);
  stage.measure(state, view->list(), onePass());
  state.counters["rows"] = static_cast<double>(view->sections().size());
  bench::reportKeptImages<CardSurface>(state, *view);
}

Gtk::Widget* plainCard(const std::string& title, const std::string& subtitle,
                       const std::vector<std::string>& lines) {
  auto* frame = Gtk::make_managed<Gtk::Frame>();
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  col->set_border_width(16);
  auto add = [col](const std::string& t) {
    auto* l = Gtk::make_managed<Gtk::Label>(t);
    l->set_xalign(0);
    col->pack_start(*l, Gtk::PACK_SHRINK);
  };
  add(title);
  add(subtitle);
  for (const auto& line : lines) add(line);
  frame->add(*col);
  return frame;
}

// The same tiles' texts as framed labels, two to a row as the grid has them on average.
void BM_Anchor(benchmark::State& state) {
  const auto d = yearOfStudy();
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  col->set_border_width(32);
  std::vector<Gtk::Widget*> cards;
  for (const DashKpi& k : buildDashKpis(*d))
    cards.push_back(plainCard(k.label, k.caption.value_or(""), {k.format(k.value)}));
  for (DashSection s : dashMobileSections(*d)) {
    if (s == DashSection::kpis) continue;
    const DashCardLook look = dashCardLook(s, *d, true);
    std::vector<std::string> lines;
    for (const auto& sub : d->subjects) lines.push_back(sub.name);
    cards.push_back(plainCard(look.title, look.subtitle, lines));
  }
  for (size_t i = 0; i < cards.size(); i += 2) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
    row->set_homogeneous(true);
    row->pack_start(*cards[i], true, true);
    if (i + 1 < cards.size()) row->pack_start(*cards[i + 1], true, true);
    col->pack_start(*row, Gtk::PACK_SHRINK);
  }
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(*col);
  bench::ScrollStage stage(*scroller, kWidth, kHeight);
  bench::settle(1500);
  stage.measure(state, *scroller, onePass());
  state.counters["rows"] = static_cast<double>(cards.size());
}

}  // namespace

BENCHMARK(BM_Desktop)
    ->Name("desktop")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(3));
BENCHMARK(BM_Mobile)
    ->Name("mobile")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(3));
BENCHMARK(BM_Anchor)
    ->Name("anchor")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(3));

int main(int argc, char** argv) {
  return pexaro::bench::runGtkBench(argc, argv, "cycle_dashboard_bench");
}
