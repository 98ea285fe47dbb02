// The League board of 60 students scrolled frame by frame, at 600 x 820 (the narrow page) and
// 1280 x 820 (the wide page beside its side column). Needs a display (xvfb-run).
//   board/600, board/1280:   the League page as the tab builds it (podium, rows with avatars,
//                            names, streaks and tiers on the lazy list), top to end in 60 px steps;
//   anchor/600, anchor/1280: the same 60 rows (position, avatar circle, name, handle, streak, XP)
//                            painted by one drawing area with Cairo and Pango, scrolled the same.
// Counters: frames per pass and the frame times' median, 99th percentile and maximum (ms).
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <gtkmm.h>

#include <string>
#include <vector>

#include "core/widgets/canvas.h"
#include "core/widgets/lazy_list.h"
#include "features/pages/liga/widgets/liga_page.h"
#include "gtk_bench_main.h"
#include "scroll_stage.h"

namespace {

using pexaro::bench::ScrollPass;
using pexaro::bench::ScrollStage;

constexpr int kHeight = 820, kRows = 60;

const char* kNames[] = {"Ana Beatriz Souza",  "João Pedro Lima",    "Maria Eduarda Costa",
                        "Lucas Oliveira",     "Gabriela Martins",   "Rafael Almeida",
                        "Júlia Ferreira",     "Enzo Gabriel Rocha", "Larissa Carvalho",
                        "Pedro Henrique Dias"};
const char* kStates[] = {"SP", "RJ", "MG", "BA", "PE", "RS", "PR", "CE", "AM", "DF"};

pexaro::LigaSnapshot snapshot() {
  pexaro::LigaSnapshot s;
  s.period = pexaro::LigaPeriod::week;
  pexaro::RankingData b;
  b.scope = "nacional";
  b.period = "week";
  for (int i = 1; i <= kRows; ++i) {
    pexaro::RankingEntry e;
    e.position = i;
    e.userId = fmt::format("u{}", i);
    e.name = kNames[i % 10];
    e.username = "aluno" + std::to_string(i);
    e.stateCode = kStates[i % 10];
    e.xpTotal = 9000 - i * 97;
    e.tier = i % 6;
    e.currentStreak = i % 4 == 0 ? 0 : i % 23;
    e.isCurrentUser = i == 25;
    b.entries.push_back(e);
  }
  b.participants = kRows;
  b.currentUser = b.entries[24];
  s.board = b;
  // The summary is in place by the time a student scrolls: the me card shows its numbers.
  pexaro::LeagueSummary m;
  m.xp = 4910;
  m.tier = 1;
  m.tierFloor = 400;
  m.nextTierFloor = 2025;
  m.stateCode = "SP";
  m.weekStart = pexaro::DateTime::now();
  m.weekEndsAt = pexaro::DateTime::fromEpochMs(m.weekStart.epochMs() + 5 * 86'400'000LL);
  m.weekXp = 547;
  for (int w = 1; w <= 5; ++w) {
    pexaro::LeagueWeekResult r;
    r.weekStart = pexaro::DateTime::fromEpochMs(m.weekStart.epochMs() - w * 7 * 86'400'000LL);
    r.xp = 300 - w * 30;
    r.position = w + 3;
    r.participants = 14;
    m.history.push_back(r);
  }
  s.summary = m;
  return s;
}

void BM_Board(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  static pexaro::LigaActions actions;
  auto* page = Gtk::make_managed<pexaro::LigaPage>(pexaro::ligaWideLayout(width), actions);
  page->update(snapshot());
  ScrollStage stage(*page, width, kHeight);
  pexaro::bench::settle(200);
  stage.measure(state, page->list(), ScrollPass{});
}

// The same rows painted by hand.
class PlainBoard : public Gtk::DrawingArea {
 public:
  PlainBoard() : s_(snapshot()) { set_size_request(-1, kRows * 64 + 48); }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    double x1, y1, x2, y2;
    cr->get_clip_extents(x1, y1, x2, y2);
    const double w = std::min(1180, get_allocated_width()) - 32;
    auto layout = create_pango_layout("");
    Pango::FontDescription font("Poppins 10");
    layout->set_font_description(font);
    auto line = [&](const std::string& t, double x, double y, uint32_t c) {
      layout->set_text(t);
      cr->move_to(x, y);
      pexaro::canvas::setColour(cr->cobj(), pexaro::Color(c));
      layout->show_in_cairo_context(cr);
    };
    for (int i = 0; i < kRows; ++i) {
      const double top = 24 + i * 64;
      if (top + 64 < y1 || top > y2) continue;
      const auto& e = s_.board->entries[i];
      cr->save();
      cr->translate(16, top);
      cr->rectangle(0, 0, w, 64);
      pexaro::canvas::setColour(cr->cobj(), pexaro::Color(0xFF242424));
      cr->fill();
      line(std::to_string(e.position) + "º", 12, 22, 0xFFB0B0B0);
      cr->arc(76, 32, 20, 0, 2 * M_PI);
      pexaro::canvas::setColour(cr->cobj(), pexaro::Color(0xFF8B45A3));
      cr->fill();
      line(e.displayName(), 108, 12, 0xFFFFFFFF);
      line("@" + e.username + " · " + *e.stateCode, 108, 34, 0xFF808080);
      if (e.currentStreak > 0)
        line(std::to_string(e.currentStreak) + " dias", w - 220, 22, 0xFFFF9600);
      line(e.xpExactLabel(), w - 100, 22, 0xFFFFFFFF);
      cr->rectangle(16, 63, w - 32, 1);
      pexaro::canvas::setColour(cr->cobj(), pexaro::Color(0xFF2E2E2E));
      cr->fill();
      cr->restore();
    }
    return true;
  }

 private:
  pexaro::LigaSnapshot s_;
};

void BM_Anchor(benchmark::State& state) {
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(*Gtk::make_managed<PlainBoard>());
  ScrollStage stage(*scroller, static_cast<int>(state.range(0)), kHeight);
  stage.measure(state, *scroller, ScrollPass{});
}

}  // namespace

BENCHMARK(BM_Board)
    ->Name("board")
    ->Arg(600)
    ->Arg(1280)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_Anchor)
    ->Name("anchor")
    ->Arg(600)
    ->Arg(1280)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

int main(int argc, char** argv) {
  return pexaro::bench::runGtkBench(argc, argv, "liga_board_bench");
}
