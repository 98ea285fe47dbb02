// Scrolling the olympiad bank's list at 1280 x 800 with 100, 300 and 2 000 questions loaded
// (formulas in their statements and alternatives, figures among them), frame by frame. The list
// is the olympiad tab of the "/questions" screen, fed by its own controller from a
// pexaro-devbackend whose bank is the seeded one grown to that size (copies of the seeded
// statements under new ids); figures come over loopback from the same server. Needs a display
// (xvfb-run).
//
// A frame is one scroll step of 60 px (a brisk wheel or flick): the vertical adjustment moves,
// pending main-loop work runs, the page is laid out (GTK redoes only what changed) and what GTK
// marked for redrawing is drawn into an image surface (scroll_stage.h). A warm-up pass first goes
// down the whole list once, so every figure has arrived; each measured iteration is one pass from
// the top to the end (for the 2 000-question bank its first 1 500 frames, as long as a pass over
// 300).
//   list/N:   the bank's olympiad tab (two columns of question cards, built around the view);
//   anchor/N: the same statements and alternatives as plain wrapping labels in two columns,
//             all built up front, scrolled the same way.
// Counters: frames per pass and the frame times' median, 99th percentile and maximum (ms); the
// cards built after the pass; the resident memory the list added (MB, /proc/self/statm after
// malloc_trim) and the memory the loaded questions took (data_mb).
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <gtkmm.h>

#include <malloc.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_once.h"
#include "core/db/box_store.h"
#include "core/motion/curves.h"
#include "core/motion/ticker.h"
#include "core/net/soup_http_client.h"
#include "core/supabase/session_storage.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/block_math.h"
#include "core/widgets/card_surface.h"
#include "devbackend_bench.h"
#include "features/screens/questions/controllers/questions_controller.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/screens/tabs/bank_tabs.h"
#include "features/screens/questions/services/answer_state_store.h"
#include "features/screens/questions/widgets/desktop/bank_workspace_rules.h"
#include "features/screens/questions/widgets/desktop/rail_width_slot.h"
#include "gtk_bench_main.h"
#include "pexaro_tree_paths.h"
#include "scroll_stage.h"

namespace {

namespace fs = std::filesystem;
using pexaro::Json;
using pexaro::bench::FrameStats;
using pexaro::bench::ScrollStage;

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kStep = 60;

// The test tree's single pass only looks for a crash: a few screens of cards, bounded by work.
int listQuestionCount(int wanted) {
  return pexaro::bench::runOnce() ? std::min(wanted, 24) : wanted;
}

double residentMb() {
  malloc_trim(0);  // freed heap back to the system, so two readings compare what is in use
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

std::string listId(int n, int group) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "b3e0%04x-%04x-4000-8000-%012x", group, n >> 16, n);
  return buf;
}

// The seeded data folder with the olympiad bank grown to `count` questions: the seeded ones
// first, then copies of them (numbered on, under new ids) until the count is reached.
fs::path listDataDir(const fs::path& root, int count) {
  const fs::path seeded = fs::path(PEXARO_SOURCE_DIR) / "tools/devbackend/data/questions";
  const fs::path dir = root / "data" / "questions";
  fs::create_directories(dir);
  fs::copy_file(seeded / "enem_questions.json", dir / "enem_questions.json");
  fs::create_directory_symlink(seeded / "figures", dir / "figures");
  std::ifstream in(seeded / "olympiad_questions.json");
  Json doc = Json::parse(in);
  const Json original = doc.at("questions");
  Json grown = Json::array();
  int serial = 0;
  for (int i = 0; static_cast<int>(grown.size()) < count; ++i) {
    Json q = original.at(static_cast<size_t>(i) % original.size());
    const int round = i / static_cast<int>(original.size());
    if (round > 0) {
      q["id"] = listId(++serial, 1);
      q["question_number"] = q.value("question_number", 1) + 40 * round;
      if (q.contains("alternatives"))
        for (auto& a : q["alternatives"]) a["id"] = listId(++serial, 2);
    }
    grown.push_back(std::move(q));
  }
  doc["questions"] = std::move(grown);
  std::ofstream(dir / "olympiad_questions.json") << doc.dump();
  return root / "data";
}

// Formulas in a statement: $...$ and $$...$$ spans.
int listFormulaCount(const std::string& text) {
  int delimiters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '$' || (i > 0 && text[i - 1] == '\\')) continue;
    if (i + 1 < text.size() && text[i + 1] == '$') ++i;
    ++delimiters;
  }
  return delimiters / 2;
}

fs::path listRoot() {
  return fs::temp_directory_path() / ("pexaro-list-bench-" + std::to_string(getpid()));
}

// One bank size: its data folder, its own server, a signed-in client and a controller holding
// every page of the bank.
struct ListWorld {
  fs::path root;
  std::unique_ptr<pexaro::test::DevBackendProcess> server;
  std::unique_ptr<pexaro::SupabaseClient> client;
  std::unique_ptr<pexaro::QuestionsController> controller;
  int figures = 0, formulas = 0;
  double dataMb = 0;

  explicit ListWorld(int count) {
    root = listRoot() / std::to_string(count);
    setenv("PEXARO_DEVBACKEND_DATA", listDataDir(root, count).c_str(), 1);
    server = std::make_unique<pexaro::test::DevBackendProcess>();
    auto http = std::make_shared<pexaro::SoupHttpClient>();
    pexaro::SupabaseOptions options{server->url(), pexaro::test::DevBackendProcess::kKey, http,
                                    std::make_shared<pexaro::MemorySessionStorage>(), nullptr};
    // The app's instance answers the services that ask for it; the other sizes bring their own.
    if (!pexaro::SupabaseClient::hasInstance()) {
      pexaro::bench::runOnLoop(pexaro::SupabaseClient::initialize(options));
    } else {
      client = std::make_unique<pexaro::SupabaseClient>(options);
      pexaro::bench::runOnLoop(client->start());
    }
    pexaro::SupabaseClient& c = client ? *client : pexaro::SupabaseClient::instance();
    pexaro::bench::runOnLoop(c.auth().signInWithPassword("aluno@pexaro.dev", "pexaro123"));
    const double before = residentMb();
    controller = std::make_unique<pexaro::QuestionsController>(pexaro::QuestionsRouteParams{}, c);
    pexaro::bench::runOnLoop(controller->initialized());
    while (controller->hasMore() && !controller->error() && !controller->loadMoreError())
      pexaro::bench::runOnLoop(controller->loadMore());
    dataMb = residentMb() - before;
    for (const auto& q : controller->questions()) {
      figures += static_cast<int>(q->question_assets.size());
      formulas += listFormulaCount(q->statement.value_or(""));
    }
  }
  ~ListWorld() {
    controller.reset();
    client.reset();
    server.reset();
  }
};

// The sizes loaded so far; their folders and servers go at the end of the run.
struct ListWorlds {
  std::map<int, std::unique_ptr<ListWorld>> bySize;
  ListWorlds() {
    fs::remove_all(listRoot());
    fs::create_directories(listRoot());
    pexaro::BoxStore::instance().init(listRoot() / "pexaro_db");
  }
  ~ListWorlds() {
    bySize.clear();
    std::error_code ignored;
    fs::remove_all(listRoot(), ignored);
  }
};

ListWorld& listWorld(int count) {
  static ListWorlds worlds;
  const int n = listQuestionCount(count);
  auto& w = worlds.bySize[n];
  if (!w) w = std::make_unique<ListWorld>(n);
  return *w;
}

// Frames per pass: the single test pass a few screens; the 2 000-question bank as many frames
// as a pass over 300 takes (about 1 500), a stretch long enough for its frame times and a run
// that ends in minutes; the others to the end.
int listFrameLimit(int questions = 0) {
  if (pexaro::bench::runOnce()) return 20;
  return questions > 300 ? 1500 : 0;
}

// Process-wide caches (fonts, glyphs, laid-out formulas, decoded figures) fill on the first
// cards drawn: a short scroll before the first measured list, so that the memory each list adds
// is its own.
void warmListCaches(pexaro::QuestionsController& controller) {
  static bool warm = false;
  if (warm || pexaro::bench::runOnce()) return;
  warm = true;
  pexaro::QuestionsDisplayNotifier display;
  pexaro::BankSession session;
  pexaro::BankTabView* tab =
      pexaro::BankTabView::olympiad(controller, display, session, pexaro::BankTabHost{});
  tab->setLayout(true, pexaro::QuestionsViewMode::list);
  ScrollStage stage(*tab, kWidth, kHeight);
  stage.pass(*tab->scroller(), {.stats = nullptr, .step = kStep, .limit = 400, .settleMs = 4});
}

// Plain labels, two to a row, for the first `count` questions (the anchors' content).
Gtk::Box* plainQuestionColumn(const pexaro::QuestionsController& controller, size_t count) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  column->set_margin_start(24);
  column->set_margin_end(24);
  const auto& questions = controller.questions();
  count = std::min(count, questions.size());
  for (size_t i = 0; i < count; i += 2) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
    row->set_homogeneous(true);
    for (size_t k = i; k < std::min(i + 2, count); ++k) {
      std::string text =
          questions[k]->exam_name.value_or("") + "\n\n" + questions[k]->statement.value_or("");
      for (const auto& a : questions[k]->alternatives) {
        text += '\n';
        text += a.text.value_or("");
      }
      auto* label = Gtk::make_managed<Gtk::Label>(text);
      label->set_line_wrap(true);
      label->set_max_width_chars(1);
      label->set_xalign(0);
      label->set_valign(Gtk::ALIGN_START);
      row->pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
    }
    column->pack_start(*row, Gtk::PACK_SHRINK);
  }
  return column;
}

void BM_OlympiadListScroll(benchmark::State& state) {
  ListWorld& world = listWorld(static_cast<int>(state.range(0)));
  if (world.controller->questions().empty()) {
    state.SkipWithError("no questions loaded");
    return;
  }
  const int questions = static_cast<int>(world.controller->questions().size());
  warmListCaches(*world.controller);
  const double rss = residentMb();
  pexaro::QuestionsDisplayNotifier display;
  pexaro::BankSession session;
  pexaro::BankTabView* tab =
      pexaro::BankTabView::olympiad(*world.controller, display, session, pexaro::BankTabHost{});
  tab->setLayout(true, pexaro::QuestionsViewMode::list);
  {
    ScrollStage stage(*tab, kWidth, kHeight);
    // Warm-up: down the whole list once, letting every figure arrive and settle.
    stage.pass(
        *tab->scroller(),
        {.stats = nullptr, .step = kStep, .limit = listFrameLimit(questions), .settleMs = 4});
    pexaro::bench::settle(300);
    FrameStats stats;
    int passes = 0;
    for (auto _ : state) {
      stage.pass(*tab->scroller(),
                 {.stats = &stats, .step = kStep, .limit = listFrameLimit(questions)});
      ++passes;
    }
    stats.report(state, passes);
    state.counters["damage_pct"] = 100 * stage.damagedShare();
    pexaro::bench::reportKeptImages<pexaro::CardSurface>(state, *tab);
    state.counters["questions"] = tab->cardCount();
    state.counters["cards_built"] = tab->builtCardCount();
    state.counters["rss_added_mb"] = residentMb() - rss;
    state.counters["data_mb"] = world.dataMb;
    state.counters["figures"] = world.figures;
    state.counters["formulas"] = world.formulas;
  }  // the tab goes with the stage's window
}
BENCHMARK(BM_OlympiadListScroll)
    ->Arg(100)
    ->Arg(300)
    ->Arg(2000)
    ->Iterations(pexaro::bench::iterations(2))
    ->Unit(benchmark::kMillisecond);

// The anchor: the same texts as plain labels, two to a row, in a scrolled column.
void BM_AnchorLabelListScroll(benchmark::State& state) {
  ListWorld& world = listWorld(static_cast<int>(state.range(0)));
  const double rss = residentMb();
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_vexpand(true);
  const auto& questions = world.controller->questions();
  auto* column = plainQuestionColumn(*world.controller, questions.size());
  scroller->add(*column);
  auto* content = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0));
  content->pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  {
    ScrollStage stage(*content, kWidth, kHeight);
    const int limit = listFrameLimit(static_cast<int>(questions.size()));
    stage.pass(*scroller, {.stats = nullptr, .step = kStep, .limit = limit});
    FrameStats stats;
    int passes = 0;
    for (auto _ : state) {
      stage.pass(*scroller, {.stats = &stats, .step = kStep, .limit = limit});
      ++passes;
    }
    stats.report(state, passes);
    state.counters["damage_pct"] = 100 * stage.damagedShare();
    state.counters["questions"] = static_cast<double>(questions.size());
    state.counters["rss_added_mb"] = residentMb() - rss;
  }
}
BENCHMARK(BM_AnchorLabelListScroll)
    ->Arg(100)
    ->Arg(300)
    ->Arg(2000)
    ->Iterations(pexaro::bench::iterations(2))
    ->Unit(benchmark::kMillisecond);

// The workspace's filter rail collapsing and opening again at 1440 x 800 (two columns of cards
// beside it either way), frame by frame: each frame moves the ease 16 ms on, lays out what
// changed (the list's column narrows or widens, so every card in view is laid out again at its
// new width) and draws the damage. A frame must keep within the display's 16.7 ms.
//   rail_ease/N:        the bank's olympiad tab, its rail slot easing 276 <-> 52 over 220 ms;
//   anchor_rail_ease/N: a plain box easing the same widths beside the same texts as plain
//                       wrapping labels in two columns, laid out and drawn the same way.
constexpr int kEaseWidth = 1440;
constexpr std::chrono::milliseconds kEaseFrame{16};

// Both directions of the ease, one frame per 16 ms, until `easing` says it ended.
template <typename Toggle, typename Easing, typename Tick>
void easeBothWays(FrameStats* stats, ScrollStage& stage, Toggle&& toggle, Easing&& easing,
                  Tick&& tick) {
  for (int way = 0; way < 2; ++way) {
    toggle();
    pexaro::bench::runPending();
    stage.frame();
    while (easing()) {
      pexaro::bench::timed(stats, [&] {
        tick();
        pexaro::bench::runPending();
        stage.frame();
      });
    }
  }
}

void BM_RailEase(benchmark::State& state) {
  ListWorld& world = listWorld(static_cast<int>(state.range(0)));
  if (world.controller->questions().empty()) {
    state.SkipWithError("no questions loaded");
    return;
  }
  warmListCaches(*world.controller);
  pexaro::QuestionsDisplayNotifier display;
  display.setDesktopFilterRailOpen(true);
  pexaro::BankSession session;
  pexaro::BankTabView* tab =
      pexaro::BankTabView::olympiad(*world.controller, display, session, pexaro::BankTabHost{});
  tab->setLayout(true, pexaro::QuestionsViewMode::list);
  {
    ScrollStage stage(*tab, kEaseWidth, kHeight);
    pexaro::bench::settle(300);
    if (!tab->inWorkspace()) {
      state.SkipWithError("the tab is not in the workspace");
      return;
    }
    pexaro::ManualTickerProvider ticks;
    tab->railSlot().useTicker(ticks);
    auto pass = [&](FrameStats* stats) {
      easeBothWays(
          stats, stage, [&] { display.toggleDesktopFilterRail(); },
          [&] { return tab->railSlot().animating(); }, [&] { ticks.pump(kEaseFrame); });
    };
    pexaro::bench::framePasses(state, pass);
    state.counters["damage_pct"] = 100 * stage.damagedShare();
    state.counters["cards_built"] = tab->builtCardCount();
    state.counters["columns"] = tab->columnCount();
  }
}
BENCHMARK(BM_RailEase)
    ->Arg(100)
    ->Iterations(pexaro::bench::iterations(20))
    ->Unit(benchmark::kMillisecond);

void BM_AnchorRailEase(benchmark::State& state) {
  ListWorld& world = listWorld(static_cast<int>(state.range(0)));
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  auto* slot = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  slot->set_size_request(pexaro::kRailOpenWidth, -1);
  row->pack_start(*slot, Gtk::PACK_SHRINK);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_hexpand(true);
  // As many questions as fill the view and a screen more: what the tab builds around its view.
  scroller->add(*plainQuestionColumn(*world.controller, 12));
  row->pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  {
    ScrollStage stage(*row, kEaseWidth, kHeight);
    pexaro::bench::settle(100);
    bool open = true;
    std::chrono::milliseconds t{0};
    double from = pexaro::kRailOpenWidth, to = pexaro::kRailOpenWidth;
    const std::chrono::milliseconds duration{220};
    auto pass = [&](FrameStats* stats) {
      easeBothWays(
          stats, stage,
          [&] {
            open = !open;
            from = to;
            to = open ? pexaro::kRailOpenWidth : pexaro::kRailStripWidth;
            t = std::chrono::milliseconds(0);
          },
          [&] { return t < duration; },
          [&] {
            t = std::min(t + kEaseFrame, duration);
            const double v = pexaro::curves::easeOutCubic(static_cast<double>(t.count()) /
                                                          static_cast<double>(duration.count()));
            slot->set_size_request(static_cast<int>(std::lround(from + (to - from) * v)), -1);
          });
    };
    pexaro::bench::framePasses(state, pass);
    state.counters["damage_pct"] = 100 * stage.damagedShare();
  }
}
BENCHMARK(BM_AnchorRailEase)
    ->Arg(100)
    ->Iterations(pexaro::bench::iterations(20))
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return pexaro::bench::runGtkBench(argc, argv, "question_list_bench", [] {
    pexaro::BlockMath::setFormulaView(pexaro::typesetFormula);
  });
}
