// The cycle home's cards for a 120-block round on a wide window (1280 x 820), scrolled top to end
// in steps of 60 px, frame by frame. Needs a display (xvfb-run).
//   cards:  the round strip with its 120-segment track, the now card, the wheel hero, today's
//           section with the round's other blocks as its agenda (done rows, scheduled rows and
//           the expanded overflow), the group cards and the list section;
//   anchor: the same rows as plain labels in boxes, scrolled the same way.
// Counters: frames per pass and the frame times' median, 99th percentile and maximum (ms).

#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "features/screens/study_cycle/home/cycle_cards.h"
#include "features/screens/study_cycle/home/cycle_group_cards.h"
#include "features/screens/study_cycle/home/cycle_round_visuals.h"
#include "features/screens/study_cycle/home/cycle_today_section.h"
#include "gtk_bench_main.h"
#include "scroll_stage.h"

namespace {

using namespace pexaro;
constexpr int kWidth = 1280, kHeight = 820;

struct BigRound {
  std::shared_ptr<StudyCycleRoundBlocks> round = std::make_shared<StudyCycleRoundBlocks>();
  std::shared_ptr<StudyCycleToday> today = std::make_shared<StudyCycleToday>();
  std::shared_ptr<StudyCycleState> state = std::make_shared<StudyCycleState>();
  BigRound() {
    round->roundNumber = 4;
    const char* colours[] = {"#F59E0B", "#8B45A3", "#29B6F6"};
    const char* subjects[] = {"Física",   "Química",   "Biologia", "Matemática",
                              "História", "Geografia", "Redação"};
    for (int i = 0; i < 120; ++i) {
      StudyBlock b;
      b.id = "b" + std::to_string(i);
      b.displayOrder = i;
      b.subjectId = "s" + std::to_string(i % 7);
      b.subjectName = subjects[i % 7];
      b.topicId = "t" + std::to_string(i);
      b.topicName = "Conteúdo " + std::to_string(i + 1) + " de " + subjects[i % 7];
      b.groupId = "g" + std::to_string(i % 3);
      b.groupLabel = i % 3 == 0 ? "ENEM 2026" : i % 3 == 1 ? "OBMEP" : "Fuvest";
      b.groupColor = colours[i % 3];
      b.intent = static_cast<BlockIntent>(i % 6);
      b.status = i < 20 ? BlockStatus::done : BlockStatus::pending;
      b.timerSeconds = i % 2 == 0 ? 3000 : 0;
      b.actualSeconds = i < 20 ? 3000 : (i % 5 == 0 ? 1200 : 0);
      if (i < 20) b.completedAt = DateTime::local(2026, 3, 5, 7, i);
      round->blocks.push_back(b);
      if (i < 20) {
        today->doneToday.push_back(b);
      } else {
        StudyAgendaItem item;
        item.block = b;
        item.scheduled = i < 80;
        if (item.scheduled) item.startMinute = 7 * 60 + (i - 20) * 10;
        today->agenda.push_back(item);
      }
    }
    today->today = DateTime::local(2026, 3, 5, 12);
    today->weekday = 4;
    today->availableMinutes = 240;
    today->remainingMinutesToday = 120;
    today->doneSecondsToday = 20 * 3000;
    StudyCycleGroup g;
    g.id = "g0";
    g.label = "ENEM 2026";
    g.daysUntilTarget = 40;
    g.investedSecondsWeek = 5430;
    state->groups = {g};
  }
  CycleHomeData data() const { return CycleHomeData(state, round, today); }
};

// The home's column of cards.
Gtk::ScrolledWindow* cardsColumn(const BigRound& r) {
  const CycleHomeData data = r.data();
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 20);
  col->set_margin_start(24);
  col->set_margin_end(24);
  col->pack_start(*Gtk::make_managed<CycleRoundStrip>(data, true), Gtk::PACK_SHRINK);
  col->pack_start(
      *Gtk::make_managed<CycleNowCard>(*data.now(), CycleHomeActions::noop(), false, false, true),
      Gtk::PACK_SHRINK);
  col->pack_start(*Gtk::make_managed<CycleRoundHero>(
                      data, [] {}, 760),
                  Gtk::PACK_SHRINK);
  auto* today = Gtk::make_managed<CycleTodaySection>(data, CycleHomeActions::noop());
  col->pack_start(*today, Gtk::PACK_SHRINK);
  std::vector<StudyCycleGroup> groups;
  for (int i = 0; i < 3; ++i) {
    StudyCycleGroup g = r.state->groups.front();
    g.id = "g" + std::to_string(i);
    g.colorHex = i == 0 ? "#8B45A3" : i == 1 ? "#29B6F6" : "#ECC855";
    g.daysUntilTarget = 5 + 20 * i;
    groups.push_back(g);
  }
  col->pack_start(*Gtk::make_managed<CycleGroupsSection>(
                      groups, [](const StudyCycleGroup&) {}, [] {}),
                  Gtk::PACK_SHRINK);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(*col);
  // The overflow opened, as a student who looks at all of it.
  Gtk::Widget* toggle = nullptr;
  std::function<void(Gtk::Widget&)> find = [&](Gtk::Widget& w) {
    if (w.get_name() == "today-overflow") toggle = &w;
    if (auto* c = dynamic_cast<Gtk::Container*>(&w)) c->forall([&](Gtk::Widget& k) { find(k); });
  };
  find(*today);
  if (auto* card = dynamic_cast<CardSurface*>(toggle)) card->tap();
  return scroller;
}

Gtk::Label* plain(const std::string& text) {
  auto* l = Gtk::make_managed<Gtk::Label>(text);
  l->set_xalign(0);
  return l;
}

// The same rows as plain labels.
Gtk::ScrolledWindow* plainColumn(const BigRound& r) {
  const CycleHomeData data = r.data();
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  col->set_margin_start(24);
  for (const char* t : {"RODADA 4", "Faltam 100 de 120 blocos", "AGORA", "SUA RODADA", "HOJE"})
    col->pack_start(*plain(t), Gtk::PACK_SHRINK);
  for (const StudyBlock& b : r.today->doneToday)
    col->pack_start(*plain("07:00  " + b.topicName + "  Desfazer"), Gtk::PACK_SHRINK);
  for (const StudyAgendaItem& i : r.today->agenda)
    col->pack_start(*plain(i.startLabel() + "  " + i.block.topicName + "  " + i.block.subjectName +
                           " · 50 min"),
                    Gtk::PACK_SHRINK);
  for (int i = 0; i < 3; ++i)
    col->pack_start(*plain("ENEM 2026  0 matérias  Prova em 5 dias"), Gtk::PACK_SHRINK);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(*col);
  return scroller;
}

void BM_Cards(benchmark::State& state) {
  BigRound r;
  Gtk::ScrolledWindow* scroller = cardsColumn(r);
  bench::ScrollStage stage(*scroller, kWidth, kHeight);
  bench::settle(1200);  // the wheel's intro and the rings' growth have played
  stage.measure(state, *scroller, bench::ScrollPass{});
}

void BM_Anchor(benchmark::State& state) {
  BigRound r;
  Gtk::ScrolledWindow* scroller = plainColumn(r);
  bench::ScrollStage stage(*scroller, kWidth, kHeight);
  bench::settle(200);
  stage.measure(state, *scroller, bench::ScrollPass{});
}

}  // namespace

BENCHMARK(BM_Cards)->Name("cards")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Anchor)->Name("anchor")->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  return pexaro::bench::runGtkBench(argc, argv, "cycle_cards_bench");
}
