// Scrolling the olympiad bank's list at 1280 x 800 with 300 questions loaded (formulas in their
// statements and alternatives, figures among them), frame by frame. The list is the olympiad tab
// of the "/questions" screen, fed by its own controller from pexaro-devbackend, whose bank is the
// seeded one grown to 300 questions (copies of the seeded statements under new ids); figures come
// over loopback from the same server. Needs a display (xvfb-run).
//
// A frame is one scroll step of 60 px (a brisk wheel or flick): the vertical adjustment moves,
// pending main-loop work runs, the page is laid out (GTK redoes only what changed) and the whole
// window is drawn into an image surface. A warm-up pass first goes down the whole list once, so
// every figure has arrived; each measured iteration is one pass from the top to the end.
//   list:   the bank's olympiad tab (two columns of question cards);
//   anchor: the same statements and alternatives as plain wrapping labels in two columns,
//           scrolled the same way.
// Counters: frames per pass and the frame times' median, 99th percentile and maximum (ms).
#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench_once.h"
#include "gtk_bench_main.h"
#include "core/db/box_store.h"
#include "core/supabase/session_storage.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/block_math.h"
#include "devbackend_bench.h"
#include "scroll_stage.h"
#include "features/screens/questions/controllers/questions_controller.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/screens/tabs/bank_tabs.h"
#include "features/screens/questions/services/answer_state_store.h"

namespace {

namespace fs = std::filesystem;
using pexaro::Json;
using pexaro::bench::FrameStats;
using pexaro::bench::ScrollStage;

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kStep = 60;

int listQuestionCount() {
  return pexaro::bench::runOnce() ? 24 : 300;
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

// One process-wide world: the data folder, the server, the signed-in client and a controller
// holding every page of the bank.
struct ListWorld {
  fs::path root;
  std::unique_ptr<pexaro::QuestionsController> controller;
  int figures = 0, formulas = 0;

  ListWorld() {
    root = fs::temp_directory_path() / ("pexaro-list-bench-" + std::to_string(getpid()));
    fs::remove_all(root);
    setenv("PEXARO_DEVBACKEND_DATA", listDataDir(root, listQuestionCount()).c_str(), 1);
    pexaro::BoxStore::instance().init(root / "pexaro_db");
    pexaro::SupabaseOptions options = pexaro::bench::serverOptions();
    options.storage = std::make_shared<pexaro::MemorySessionStorage>();
    pexaro::bench::runOnLoop(pexaro::SupabaseClient::initialize(options));
    auto& client = pexaro::SupabaseClient::instance();
    pexaro::bench::runOnLoop(client.auth().signInWithPassword("aluno@pexaro.dev", "pexaro123"));
    controller = std::make_unique<pexaro::QuestionsController>(pexaro::QuestionsRouteParams{},
                                                               client);
    pexaro::bench::runOnLoop(controller->initialized());
    while (controller->hasMore() && !controller->error() && !controller->loadMoreError())
      pexaro::bench::runOnLoop(controller->loadMore());
    for (const auto& q : controller->questions()) {
      figures += static_cast<int>(q->question_assets.size());
      formulas += listFormulaCount(q->statement.value_or(""));
    }
  }
  ~ListWorld() {
    controller.reset();
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

ListWorld& listWorld() {
  static ListWorld world;
  return world;
}

int listFrameLimit() {
  return pexaro::bench::runOnce() ? 20 : 0;
}

void BM_OlympiadListScroll(benchmark::State& state) {
  ListWorld& world = listWorld();
  if (world.controller->questions().empty()) {
    state.SkipWithError("no questions loaded");
    return;
  }
  pexaro::QuestionsDisplayNotifier display;
  pexaro::BankSession session;
  pexaro::BankTabView* tab =
      pexaro::BankTabView::olympiad(*world.controller, display, session, pexaro::BankTabHost{});
  tab->setLayout(true, pexaro::QuestionsViewMode::list);
  {
    ScrollStage stage(*tab, kWidth, kHeight);
    // Warm-up: down the whole list once, letting every figure arrive and settle.
    stage.pass(*tab->scroller(), {.stats = nullptr, .step = kStep, .limit = listFrameLimit(),
                                  .settleMs = 4});
    pexaro::bench::settle(300);
    FrameStats stats;
    int passes = 0;
    for (auto _ : state) {
      stage.pass(*tab->scroller(), {.stats = &stats, .step = kStep, .limit = listFrameLimit()});
      ++passes;
    }
    stats.report(state, passes);
    state.counters["questions"] = tab->cardCount();
    state.counters["figures"] = world.figures;
    state.counters["formulas"] = world.formulas;
  }  // the tab goes with the stage's window
}
BENCHMARK(BM_OlympiadListScroll)
    ->Iterations(pexaro::bench::iterations(3))
    ->Unit(benchmark::kMillisecond);

// The anchor: the same texts as plain labels, two to a row, in a scrolled column.
void BM_AnchorLabelListScroll(benchmark::State& state) {
  ListWorld& world = listWorld();
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_vexpand(true);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  column->set_margin_start(24);
  column->set_margin_end(24);
  const auto& questions = world.controller->questions();
  for (size_t i = 0; i < questions.size(); i += 2) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
    row->set_homogeneous(true);
    for (size_t k = i; k < std::min(i + 2, questions.size()); ++k) {
      std::string text =
          questions[k]->exam_name.value_or("") + "\n\n" + questions[k]->statement.value_or("");
      for (const auto& a : questions[k]->alternatives) text += "\n" + a.text.value_or("");
      auto* label = Gtk::make_managed<Gtk::Label>(text);
      label->set_line_wrap(true);
      label->set_max_width_chars(1);
      label->set_xalign(0);
      label->set_valign(Gtk::ALIGN_START);
      row->pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
    }
    column->pack_start(*row, Gtk::PACK_SHRINK);
  }
  scroller->add(*column);
  auto* content = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0));
  content->pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  {
    ScrollStage stage(*content, kWidth, kHeight);
    stage.pass(*scroller, {.stats = nullptr, .step = kStep, .limit = listFrameLimit()});
    FrameStats stats;
    int passes = 0;
    for (auto _ : state) {
      stage.pass(*scroller, {.stats = &stats, .step = kStep, .limit = listFrameLimit()});
      ++passes;
    }
    stats.report(state, passes);
    state.counters["questions"] = static_cast<double>(questions.size());
  }
}
BENCHMARK(BM_AnchorLabelListScroll)
    ->Iterations(pexaro::bench::iterations(3))
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return pexaro::bench::runGtkBench(argc, argv, "question_list_bench", [] {
    pexaro::BlockMath::setFormulaView(pexaro::typesetFormula);
  });
}
