// A study group's structure column with 30 subjects of 20 topics each (600 topics: statuses,
// passes in progress, notes, links, weak and out-of-scope topics, archived ones in their folds),
// 640 x 800, scrolled top to end in steps of 60 px, frame by frame. Needs a display (xvfb-run).
//   structure: the group detail's lazily built list (subject headers, topic tiles, folds);
//   anchor: the same rows as plain labels in a box, scrolled the same way.
// Counters: frames per pass and the frame times' median, 99th percentile and maximum (ms).

#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <string>
#include <vector>

#include "bench_once.h"
#include "features/screens/study_cycle/group/group_detail_rules.h"
#include "features/screens/study_cycle/group/group_structure_list.h"
#include "gtk_bench_main.h"
#include "scroll_stage.h"

namespace {

using namespace pexaro;
constexpr int kWidth = 640, kHeight = 800;
constexpr int kSubjects = 30, kTopicsEach = 20;

StudyCycleGroup bigGroup() {
  const char* areas[] = {"Física", "Química", "Biologia", "Matemática", "História", "Geografia"};
  StudyCycleGroup g;
  g.id = "g0";
  g.label = "ENEM 2026";
  g.colorHex = "#8B45A3";
  g.mode = StudyGroupMode::planejado;
  const int subjects = bench::sized(kSubjects, 4);
  for (int s = 0; s < subjects; ++s) {
    StudyCycleSubject sub;
    sub.id = "s" + std::to_string(s);
    sub.name = std::string(areas[s % 6]) + " " + std::to_string(s / 6 + 1);
    sub.displayOrder = s;
    sub.weight = 4 + s % 6;
    sub.planRoundBlocks = s % 4;
    sub.struggling = s % 11 == 3;
    for (int t = 0; t < kTopicsEach; ++t) {
      StudyCycleTopic topic;
      topic.id = sub.id + "-t" + std::to_string(t);
      topic.name = "Conteúdo " + std::to_string(t + 1) + " de " + sub.name;
      topic.displayOrder = t;
      topic.size = static_cast<TopicSize>(t % 4);
      topic.priority = t % 5 == 0 ? TopicPriority::high : TopicPriority::normal;
      topic.targetSecondsWeek = t % 3 == 0 ? 0 : 3000;
      topic.investedSecondsWeek = t % 3 == 1 ? 1200 : 3000;
      topic.roundBlocks = t % 4;
      topic.roundBlocksDone = t % 4 == 3 ? 1 : 0;
      topic.passSeconds = t % 6 == 2 ? 2400 : 0;
      topic.passesCompleted = t % 7;
      topic.masteryState = t % 9 == 0 ? "dominado" : t % 9 == 4 ? "aprendido" : "novo";
      topic.inScopeCurrent = t % 13 != 5;
      topic.weak = t % 8 == 6;
      topic.sizeFactor = t % 10 == 7 ? 1.4 : 1.0;
      if (t % 5 == 1) topic.note = "Refazer a lista do capítulo " + std::to_string(t);
      if (t % 6 == 3) topic.linkUrl = "https://pt.khanacademy.org/science/physics";
      topic.isArchived = t == kTopicsEach - 1;
      sub.topics.push_back(topic);
    }
    g.allSubjects.push_back(sub);
  }
  return g;
}

void BM_Structure(benchmark::State& state) {
  auto* list = Gtk::make_managed<GroupStructureList>(GroupStructureActions{});
  GroupStructureList::Input in;
  in.group = bigGroup();
  list->show(in);
  bench::ScrollStage stage(*list, kWidth, kHeight);
  bench::settle(200);
  stage.measure(state, *list, bench::wholePass());
  state.counters["items"] = list->itemCount();
}

// The same rows as plain labels: a subject's name and subtitle, each topic's name and status.
void BM_Anchor(benchmark::State& state) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  int rows = 0;
  const StudyCycleGroup g = bigGroup();
  col->pack_start(*bench::plainRow("Matérias e conteúdos"), Gtk::PACK_SHRINK);
  for (const auto& s : g.subjects()) {
    col->pack_start(*bench::plainRow(s.name + "\n" + subjectSubtitle(g.mode, s)), Gtk::PACK_SHRINK);
    ++rows;
    for (const auto& t : s.visibleTopics()) {
      const TopicStatus status = t.status();
      col->pack_start(*bench::plainRow(t.name + "\n" + status.label + " · " + status.detail),
                      Gtk::PACK_SHRINK);
      ++rows;
    }
    col->pack_start(*bench::plainRow("Fora do ciclo · 1"), Gtk::PACK_SHRINK);
    col->pack_start(*bench::plainRow("Conteúdo"), Gtk::PACK_SHRINK);
    rows += 2;
  }
  bench::measurePlain(state, *col, kWidth, kHeight, bench::wholePass(), 200);
  state.counters["items"] = rows;
}

}  // namespace

BENCHMARK(BM_Structure)
    ->Name("structure")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(3));
BENCHMARK(BM_Anchor)
    ->Name("anchor")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(3));

int main(int argc, char** argv) {
  return pexaro::bench::runGtkBench(argc, argv, "group_structure_bench");
}
