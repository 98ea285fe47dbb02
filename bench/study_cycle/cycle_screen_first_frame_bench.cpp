// Opening "/ciclo-de-estudos" with the cycle already kept by the service (the demo student's two
// groups, a 21-block round and today's agenda, as read back from the disk copy) and no backend
// to answer, to its first complete frame at 1280 x 800: the screen is made and shown, the main
// loop runs until its two panes hold the round strip, the now card and the wheel, and the window
// is laid out and drawn whole, once, into an image surface. The window's own painting is held
// meanwhile. Needs a display (xvfb-run).
//   screen: the cycle screen over its two controllers;
//   anchor: the same cards' texts as plain labels in two scrolled columns, drawn the same way.
// Counters: the first frame's time (ms) per iteration and its worst.

#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "bench_once.h"
#include "features/screens/study_cycle/screens/study_cycle_screen.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "first_frame.h"
#include "gtk_bench_main.h"

namespace {

using namespace pexaro;
constexpr int kWidth = 1280, kHeight = 800;

struct CycleWorld {
  std::shared_ptr<StudyCycleState> state = std::make_shared<StudyCycleState>();
  std::shared_ptr<StudyCycleRoundBlocks> round = std::make_shared<StudyCycleRoundBlocks>();
  std::shared_ptr<StudyCycleToday> today = std::make_shared<StudyCycleToday>();
  CycleWorld() {
    const char* labels[] = {"OBMEP 2ª fase", "ENEM"};
    const char* colours[] = {"#F59E0B", "#8B45A3"};
    const char* subjects[] = {"Combinatória", "Teoria dos números",  "Geometria", "Matemática",
                              "Redação",      "Ciências da Natureza"};
    for (int gi = 0; gi < 2; ++gi) {
      StudyCycleGroup g;
      g.id = "g" + std::to_string(gi);
      g.label = labels[gi];
      g.colorHex = colours[gi];
      for (int si = 0; si < 3; ++si) {
        StudyCycleSubject s;
        s.id = g.id + "s" + std::to_string(si);
        s.name = subjects[gi * 3 + si];
        for (int ti = 0; ti < 3; ++ti) {
          StudyCycleTopic t;
          t.id = s.id + "t" + std::to_string(ti);
          t.name = "Conteúdo " + std::to_string(ti + 1) + " de " + s.name;
          s.topics.push_back(t);
        }
        g.allSubjects.push_back(s);
      }
      state->groups.push_back(g);
    }
    state->poolMinutesWeek = 900;
    state->totals.targetSecondsWeek = 54000;
    state->totals.investedSecondsWeek = 30000;
    state->round = StudyCycleRound{};
    state->round->number = 3;
    round->roundNumber = 3;
    for (int i = 0; i < 21; ++i) {
      const StudyCycleGroup& g = state->groups[i % 2];
      const StudyCycleSubject& s = g.allSubjects[i % 3];
      StudyBlock b;
      b.id = "b" + std::to_string(i);
      b.displayOrder = i;
      b.subjectId = s.id;
      b.subjectName = s.name;
      b.topicId = s.topics[i % 3].id;
      b.topicName = s.topics[i % 3].name;
      b.groupId = g.id;
      b.groupLabel = g.label;
      b.groupColor = g.colorHex;
      b.status = i < 10 ? BlockStatus::done : BlockStatus::pending;
      b.plannedSeconds = 3000;
      if (i < 10) b.completedAt = DateTime::now().addUs(-int64_t(10 - i) * 3'600'000'000LL);
      round->blocks.push_back(b);
      if (i >= 8 && i < 10) today->doneToday.push_back(b);
      if (i >= 10 && i < 14) {
        StudyAgendaItem item;
        item.block = b;
        item.isNow = i == 10;
        today->agenda.push_back(item);
      }
    }
    today->availableMinutes = 180;
  }
  // What the disk copy gives the service before the backend answers.
  void fill() const {
    StudyCycleService& s = StudyCycleService::instance();
    s.stateNotifier.setValue(state);
    s.blocksNotifier.setValue(round);
    s.todayNotifier.setValue(today);
  }
};

Gtk::Widget* byName(Gtk::Widget& root, const std::string& name) {
  if (root.get_name() == name && root.get_mapped()) return &root;
  if (auto* c = dynamic_cast<Gtk::Container*>(&root))
    for (Gtk::Widget* child : c->get_children())
      if (Gtk::Widget* w = byName(*child, name)) return w;
  return nullptr;
}

CycleWorld& world() {
  static CycleWorld w;
  return w;
}

void BM_CycleScreenFirstFrame(benchmark::State& state) {
  double worst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    world().fill();
    state.ResumeTiming();
    StudyCycleScreen* screen = nullptr;
    double ms = 0;
    const bool ok = bench::firstFrame(
        kWidth, kHeight,
        [&] {
          screen = Gtk::make_managed<StudyCycleScreen>(nullptr);
          return screen;
        },
        [&] {
          return screen->wide() && byName(*screen, "cycle-now-card") &&
                 byName(*screen, "cycle-round-hero");
        },
        ms);
    if (!ok) {
      state.SkipWithError("the cycle screen showed no two panes with the now card and the wheel");
      return;
    }
    worst = std::max(worst, ms);
    state.SetIterationTime(ms / 1000.0);
  }
  state.counters["worst_ms"] = worst;
}

void BM_CycleScreenAnchor(benchmark::State& state) {
  for (auto _ : state) {
    double ms = 0;
    bench::firstFrame(
        kWidth, kHeight,
        [&] {
          auto* panes = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
          for (int side = 0; side < 2; ++side) {
            auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
            auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
            for (const StudyBlock& b : world().round->blocks)
              if ((b.displayOrder % 2) == side)
                col->pack_start(*Gtk::make_managed<Gtk::Label>(b.topicName + " · " + b.subjectName),
                                Gtk::PACK_SHRINK);
            scroll->add(*col);
            panes->pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);
          }
          return panes;
        },
        [] { return true; }, ms);
    state.SetIterationTime(ms / 1000.0);
  }
}

}  // namespace

BENCHMARK(BM_CycleScreenFirstFrame)
    ->UseManualTime()
    ->Iterations(pexaro::bench::iterations(20))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CycleScreenAnchor)
    ->UseManualTime()
    ->Iterations(pexaro::bench::iterations(20))
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return pexaro::bench::runGtkBench(argc, argv, "cycle_screen_first_frame_bench");
}
