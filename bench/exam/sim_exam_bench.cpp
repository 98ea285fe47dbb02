// The exam screen's list layout at 1280 x 800 with a 90-question ENEM exam: opening it and
// scrolling it frame by frame. The exam is a solo ENEM room created on pexaro-devbackend, whose
// ENEM bank is the seeded one grown to exactly 90 questions (the seeded ones, then copies of those
// with formulas or figures under new ids), so every formula and figure of the bank is in it;
// figures come over loopback from the same server. Needs a display (xvfb-run).
//   open:   from a new screen to its first full frame: the cards in view and the list's margin
//           built and laid out (the list builds no others), what it marked for redrawing
//           drawn; the reply is handed in from memory, not the network;
//   scroll: one pass from the top to the end in steps of 60 px, each frame with the visibility
//           probe run over the built cards, as the time tracker does while the student scrolls;
//           cards that come into the margin are built (or re-bound) within the frame measured;
//   anchor: the same statements and alternatives as plain wrapping labels in one column of at
//           most 860, opened and scrolled the same way (the probe's work included).
// Counters: frames per pass and the frame times' median, 99th percentile and maximum (ms);
// "cards", the cards built at the end (the list's rows, not the exam's 90 questions).
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <gtkmm.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_once.h"
#include "core/db/box_store.h"
#include "core/prefs/preferences_store.h"
#include "core/supabase/session_storage.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/block_math.h"
#include "core/widgets/kit_widgets.h"
#include "devbackend_bench.h"
#include "features/screens/simulations/screens/simulation_exam_rules.h"
#include "features/screens/simulations/screens/simulation_exam_screen.h"
#include "features/screens/simulations/services/simulation_question_cache.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "gtk_bench_main.h"
#include "pexaro_tree_paths.h"
#include "scroll_stage.h"

namespace {

namespace fs = std::filesystem;
using pexaro::Json;

constexpr int kExamWidth = 1280;
constexpr int kExamHeight = 800;
constexpr int kExamStep = 60;
constexpr int kExamQuestions = 90;

bool examHasFormula(const Json& q) {
  return q.dump().find('$') != std::string::npos;
}

// The seeded data folder with the ENEM bank grown to exactly `count` questions.
fs::path examDataDir(const fs::path& root, int count) {
  const fs::path seeded = fs::path(PEXARO_SOURCE_DIR) / "tools/devbackend/data/questions";
  const fs::path dir = root / "data" / "questions";
  fs::create_directories(dir);
  fs::copy_file(seeded / "olympiad_questions.json", dir / "olympiad_questions.json");
  fs::create_directory_symlink(seeded / "figures", dir / "figures");
  std::ifstream in(seeded / "enem_questions.json");
  Json doc = Json::parse(in);
  Json grown = doc.at("questions");
  std::vector<Json> rich;
  for (const auto& q : grown)
    if (examHasFormula(q) || !q.value("files", Json::array()).empty()) rich.push_back(q);
  if (rich.empty()) rich.push_back(grown.at(0));
  long long next = 90000;
  if (static_cast<int>(grown.size()) > count) grown.erase(grown.begin() + count, grown.end());
  for (size_t i = 0; static_cast<int>(grown.size()) < count; ++i) {
    Json q = rich[i % rich.size()];
    q["id"] = ++next;
    q["index"] = 180 + static_cast<int>(i);
    grown.push_back(std::move(q));
  }
  doc["questions"] = std::move(grown);
  std::ofstream(dir / "enem_questions.json") << doc.dump();
  return root / "data";
}

struct ExamWorld {
  fs::path root;
  std::string roomId;
  pexaro::RoomQuestionsData exam;
  int figures = 0, formulas = 0;

  ExamWorld() {
    root = fs::temp_directory_path() / ("pexaro-exam-bench-" + std::to_string(getpid()));
    fs::remove_all(root);
    setenv("PEXARO_DEVBACKEND_DATA", examDataDir(root, kExamQuestions).c_str(), 1);
    pexaro::BoxStore::instance().init(root / "pexaro_db");
    pexaro::SupabaseOptions options = pexaro::bench::serverOptions();
    options.storage = std::make_shared<pexaro::MemorySessionStorage>();
    pexaro::bench::runOnLoop(pexaro::SupabaseClient::initialize(options));
    auto& client = pexaro::SupabaseClient::instance();
    pexaro::bench::runOnLoop(client.auth().signInWithPassword("aluno@pexaro.dev", "pexaro123"));
    Json config = {
        {"simulation_type", "enem"}, {"title", "ENEM completo"}, {"question_count", kExamQuestions},
        {"duration_seconds", 19800}, {"max_members", 1},         {"mode", "classic"},
        {"order", "random"}};
    Json created = pexaro::bench::runOnLoop(client.rpc("create_room", {{"p_config", config}}));
    roomId = created.value("room_id", "");
    pexaro::bench::runOnLoop(client.rpc("dev_sim_start_now", {{"p_room_id", roomId}}));
    auto reply =
        pexaro::bench::runOnLoop(pexaro::SimulationService::instance().getRoomQuestions(roomId));
    if (reply.data) exam = *reply.data;
    for (const auto& q : exam.questions) {
      figures += static_cast<int>(q->imageUrls().size());
      Json probe = Json::array();
      probe.push_back(q->statement);
      for (const auto& a : q->alternatives) probe.push_back(a.text.value_or(""));
      formulas += probe.dump().find('$') != std::string::npos ? 1 : 0;
    }
  }
  ~ExamWorld() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

ExamWorld& examWorld() {
  static ExamWorld world;
  return world;
}

// A window of 1280 x 800 drawn into an image, frame by frame.
class ExamStage {
 public:
  ExamStage() {
    host_.set_size_request(kExamWidth, kExamHeight);
    window_.add(host_);
    window_.show_all();
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kExamWidth, kExamHeight);
    // Frames draw the damage once, as ScrollStage's do.
    gdk_window_freeze_updates(window_.get_window()->gobj());
  }
  ~ExamStage() {
    for (auto* c : host_.get_children()) host_.remove(*c), delete c;
    cairo_surface_destroy(surface_);
    gdk_window_thaw_updates(window_.get_window()->gobj());
    window_.remove();
  }
  void put(Gtk::Widget& content) {
    host_.pack_start(content, Gtk::PACK_EXPAND_WIDGET);
    content.show_all();
  }
  void frame() {
    GtkAllocation alloc{0, 0, kExamWidth, kExamHeight};
    gtk_widget_size_allocate(GTK_WIDGET(host_.gobj()), &alloc);
    pexaro::bench::drawDamage(window_, host_, surface_);
  }
  // Top to end in steps, each a measured frame that also runs `probe`.
  void pass(Gtk::ScrolledWindow& scroller, pexaro::bench::FrameStats* stats, int limit,
            const std::function<void()>& probe) {
    auto adj = scroller.get_vadjustment();
    adj->set_value(0);
    pexaro::bench::runPending();
    frame();
    int frames = 0;
    for (double y = kExamStep;; y += kExamStep) {
      const double end = adj->get_upper() - adj->get_page_size();
      const double target = std::min(y, end);
      const auto start = std::chrono::steady_clock::now();
      adj->set_value(target);
      pexaro::bench::runPending();
      frame();
      if (probe) probe();
      const auto stop = std::chrono::steady_clock::now();
      if (stats)
        stats->ms.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
      if (target >= end || (limit > 0 && ++frames >= limit)) break;
    }
  }

 private:
  Gtk::OffscreenWindow window_;
  Gtk::Box host_{Gtk::ORIENTATION_VERTICAL, 0};
  cairo_surface_t* surface_ = nullptr;
};

int examFrameLimit() {
  return pexaro::bench::runOnce() ? 20 : 0;
}

pexaro::SimulationExamScreen* examScreen(const ExamWorld& world) {
  pexaro::SimulationExamScreen::Deps deps;
  pexaro::RoomQuestionsData exam = world.exam;
  deps.fetchQuestions =
      [exam](std::string) -> pexaro::Task<pexaro::SimulationResult<pexaro::RoomQuestionsData>> {
    co_return pexaro::SimulationResult<pexaro::RoomQuestionsData>::success(exam);
  };
  deps.fetchLive =
      [](std::string) -> pexaro::Task<std::optional<std::vector<pexaro::LiveMemberProgress>>> {
    co_return std::nullopt;
  };
  pexaro::SimulationExamCalls calls;
  calls.save = [](pexaro::ExamChangeBatch,
                  std::string) -> pexaro::Task<pexaro::SimulationResult<pexaro::SaveAnswersData>> {
    co_return pexaro::SimulationResult<pexaro::SaveAnswersData>::success({});
  };
  calls.finish = [](pexaro::ExamChangeBatch, std::string,
                    bool) -> pexaro::Task<pexaro::SimulationResult<pexaro::SubmitResultData>> {
    co_return pexaro::SimulationResult<pexaro::SubmitResultData>::success({});
  };
  deps.calls = calls;
  deps.navigate = [](const std::string&) {};
  // Every opening starts from the reply, not from the cache the previous one wrote.
  pexaro::SimulationQuestionCache::instance().evict(world.roomId);
  return Gtk::manage(new pexaro::SimulationExamScreen(world.roomId, deps));
}

void BM_ExamListOpen(benchmark::State& state) {
  ExamWorld& world = examWorld();
  if (world.exam.questions.empty()) {
    state.SkipWithError("no exam");
    return;
  }
  int cards = 0;
  for (auto _ : state) {
    ExamStage stage;
    const auto start = std::chrono::steady_clock::now();
    auto* screen = examScreen(world);
    stage.put(*screen);
    pexaro::bench::runPending();
    stage.frame();
    pexaro::bench::runPending();
    stage.frame();
    const auto stop = std::chrono::steady_clock::now();
    cards = screen->cardCount();
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
  }
  state.counters["questions"] = static_cast<double>(world.exam.questions.size());
  state.counters["cards"] = cards;
  state.counters["figures"] = world.figures;
  state.counters["formulas"] = world.formulas;
}
BENCHMARK(BM_ExamListOpen)
    ->Iterations(pexaro::bench::iterations(5))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ExamListScroll(benchmark::State& state) {
  ExamWorld& world = examWorld();
  if (world.exam.questions.empty()) {
    state.SkipWithError("no exam");
    return;
  }
  ExamStage stage;
  auto* screen = examScreen(world);
  stage.put(*screen);
  pexaro::bench::runPending();
  stage.frame();
  pexaro::bench::runPending();
  Gtk::ScrolledWindow* scroller = screen->viewport();
  if (!scroller || screen->layout() != pexaro::SimulationExamScreen::Layout::desktopList) {
    state.SkipWithError("not the list layout");
    return;
  }
  std::function<void()> probe = [screen] { benchmark::DoNotOptimize(screen->probeVisibility()); };
  // Warm-up: down the whole list once, letting every figure arrive and settle.
  stage.pass(*scroller, nullptr, examFrameLimit(), {});
  pexaro::bench::settle(500);
  pexaro::bench::FrameStats stats;
  int passes = 0;
  for (auto _ : state) {
    stage.pass(*scroller, &stats, examFrameLimit(), probe);
    ++passes;
  }
  stats.report(state, passes);
  state.counters["cards"] = screen->cardCount();
}
BENCHMARK(BM_ExamListScroll)
    ->Iterations(pexaro::bench::iterations(3))
    ->Unit(benchmark::kMillisecond);

// The anchor: the same texts as plain labels in one column of at most 860.
struct ExamAnchor {
  Gtk::ScrolledWindow* scroller = nullptr;
  std::vector<Gtk::Widget*> cards;
  Gtk::Widget* build(const ExamWorld& world) {
    scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller->set_vexpand(true);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
    column->set_margin_start(20);
    column->set_margin_end(20);
    for (const auto& q : world.exam.questions) {
      std::string text = q->statement;
      for (const auto& a : q->alternatives)
        text += fmt::format("\n{}) {}", a.letter(), a.text.value_or(""));
      auto* label = Gtk::make_managed<Gtk::Label>(text);
      label->set_line_wrap(true);
      label->set_max_width_chars(1);
      label->set_xalign(0);
      column->pack_start(*Gtk::make_managed<pexaro::MaxWidthBox>(*label, 860), Gtk::PACK_SHRINK);
      cards.push_back(label);
    }
    scroller->add(*column);
    return scroller;
  }
  // The probe's work over plain labels.
  double probe() const {
    double total = 0;
    const double H = scroller->get_allocated_height();
    for (Gtk::Widget* w : cards) {
      int x = 0, y = 0;
      if (!w->translate_coordinates(*scroller, 0, 0, x, y)) continue;
      if (auto s = pexaro::examProbeScore(0, H, y, w->get_allocated_height())) total += *s;
    }
    return total;
  }
};

void BM_AnchorLabelColumnOpen(benchmark::State& state) {
  ExamWorld& world = examWorld();
  for (auto _ : state) {
    ExamStage stage;
    const auto start = std::chrono::steady_clock::now();
    ExamAnchor anchor;
    stage.put(*anchor.build(world));
    pexaro::bench::runPending();
    stage.frame();
    pexaro::bench::runPending();
    stage.frame();
    const auto stop = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
  }
  state.counters["questions"] = static_cast<double>(world.exam.questions.size());
}
BENCHMARK(BM_AnchorLabelColumnOpen)
    ->Iterations(pexaro::bench::iterations(5))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_AnchorLabelColumnScroll(benchmark::State& state) {
  ExamWorld& world = examWorld();
  ExamStage stage;
  ExamAnchor anchor;
  stage.put(*anchor.build(world));
  pexaro::bench::runPending();
  stage.frame();
  std::function<void()> probe = [&anchor] { benchmark::DoNotOptimize(anchor.probe()); };
  stage.pass(*anchor.scroller, nullptr, examFrameLimit(), {});
  pexaro::bench::FrameStats stats;
  int passes = 0;
  for (auto _ : state) {
    stage.pass(*anchor.scroller, &stats, examFrameLimit(), probe);
    ++passes;
  }
  stats.report(state, passes);
}
BENCHMARK(BM_AnchorLabelColumnScroll)
    ->Iterations(pexaro::bench::iterations(3))
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return pexaro::bench::runGtkBench(argc, argv, "sim_exam_bench", [] {
    pexaro::BlockMath::setFormulaView(pexaro::typesetFormula);
  });
}
