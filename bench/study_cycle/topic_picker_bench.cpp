// The topic picker's list over a cycle of 3 000 topics (60 subjects of 50 topics in the open
// group), in a 520 x 700 sheet, scrolled top to end in steps of 60 px, frame by frame. Needs a
// display (xvfb-run).
//   picker: the picker's list (group heads, subject captions, topic rows);
//   anchor: the same rows as plain labels in a box, scrolled the same way.
// Counters: frames per pass and the frame times' median, 99th percentile and maximum (ms).

#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <string>
#include <vector>

#include "bench_once.h"
#include "features/screens/study_cycle/sheets/sheet_rules.h"
#include "features/screens/study_cycle/sheets/study_topic_picker_list.h"
#include "gtk_bench_main.h"
#include "scroll_stage.h"

namespace {

using namespace pexaro;
constexpr int kWidth = 520, kHeight = 700;
constexpr int kSubjects = 60, kTopicsEach = 50;

std::vector<StudyCycleGroup> bigCycle() {
  const char* areas[] = {"Física", "Química", "Biologia", "Matemática", "História", "Geografia"};
  std::vector<StudyCycleGroup> groups;
  for (int gi = 0; gi < 2; ++gi) {
    StudyCycleGroup g;
    g.id = "g" + std::to_string(gi);
    g.label = gi == 0 ? "ENEM 2026" : "OBMEP 2ª fase";
    g.colorHex = gi == 0 ? "#8B45A3" : "#F59E0B";
    g.iconName = gi == 0 ? "graduation" : "trophy";
    const int subjects = gi == 0 ? bench::sized(kSubjects, 4) : 2;
    for (int s = 0; s < subjects; ++s) {
      StudyCycleSubject sub;
      sub.id = g.id + "-s" + std::to_string(s);
      sub.name = std::string(areas[s % 6]) + " " + std::to_string(s / 6 + 1);
      sub.displayOrder = s;
      for (int t = 0; t < kTopicsEach; ++t) {
        StudyCycleTopic topic;
        topic.id = sub.id + "-t" + std::to_string(t);
        topic.name = "Conteúdo " + std::to_string(t + 1) + " de " + sub.name;
        topic.displayOrder = t;
        topic.targetSecondsWeek = t % 3 == 0 ? 0 : 3000;
        topic.investedSecondsWeek = t % 3 == 1 ? 1200 : 3000;
        topic.roundBlocks = t % 4;
        sub.topics.push_back(topic);
      }
      g.allSubjects.push_back(sub);
    }
    groups.push_back(g);
  }
  return groups;
}

void BM_Picker(benchmark::State& state) {
  auto* list = Gtk::make_managed<StudyTopicPickerList>(
      bigCycle(), std::string("g0-s3-t7"),
      [](const StudyCycleGroup&, const StudyCycleSubject&, const StudyCycleTopic&) {},
      [](const std::string&) {});
  list->open(std::string("g0"));
  bench::ScrollStage stage(*list, kWidth, kHeight);
  bench::settle(200);
  stage.measure(state, *list, bench::wholePass());
  state.counters["items"] = list->itemCount();
}

// The same rows as plain labels.
void BM_Anchor(benchmark::State& state) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  int rows = 0;
  for (const auto& g : bigCycle()) {
    col->pack_start(*bench::plainRow(g.label), Gtk::PACK_SHRINK);
    ++rows;
    if (g.id != "g0") continue;
    for (const auto& s : g.subjects()) {
      col->pack_start(*bench::plainRow(s.name), Gtk::PACK_SHRINK);
      ++rows;
      for (const auto& t : cycle::pickerTopics(s)) {
        col->pack_start(*bench::plainRow(t.name + "  60%"), Gtk::PACK_SHRINK);
        ++rows;
      }
    }
  }
  bench::measurePlain(state, *col, kWidth, kHeight, bench::wholePass(), 200);
  state.counters["items"] = rows;
}

}  // namespace

BENCHMARK(BM_Picker)
    ->Name("picker")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(3));
BENCHMARK(BM_Anchor)
    ->Name("anchor")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(3));

int main(int argc, char** argv) {
  return pexaro::bench::runGtkBench(argc, argv, "topic_picker_bench");
}
