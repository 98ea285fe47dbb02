// The result screen's reveal for a 90-question ENEM room result at 1280 x 820: the score ring
// counting up, the question strip with its room bars and expected ticks, the ENEM breakdown and
// the confetti of a high score, frame by frame. Needs a display (xvfb-run).
//
// A frame is one pass of the window's frame clock from "before-paint" to "after-paint": the
// animations' ticks, the layout of what changed and the paint. Frames are counted from the start
// of the timed reveal (the body is built and laid out once before it) for 4.5 s, long enough for
// the last step, the celebration and the confetti's fall.
//   reveal: the real screen over a result handed to it at once;
//   anchor: one drawing area painting the same ring, 90 bars with ticks and cells and 18 pieces
//           of confetti, animated over the same time.
// Counters: frames per run and the frame times' median, 99th percentile and maximum (ms).
#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_once.h"
#include "core/async/task.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/app_fonts.h"
#include "features/screens/simulations/models/simulation_history_records.h"
#include "features/screens/simulations/screens/simulation_results_screen.h"
#include "gtk_bench_main.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRevealWidth = 1280;
constexpr int kRevealHeight = 820;
constexpr int kQuestions = 90;

std::chrono::milliseconds revealWindow() {
  return std::chrono::milliseconds(pexaro::bench::runOnce() ? 600 : 4500);
}

void revealPending() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

void revealRunFor(std::chrono::milliseconds span) {
  const auto until = Clock::now() + span;
  while (Clock::now() < until) {
    revealPending();
    g_usleep(1000);
  }
}

// A 90-question ENEM room result: 75 right, 9 wrong, 6 blank, in all four areas.
pexaro::SimulationResultModel revealResult() {
  pexaro::SimulationResultModel r;
  r.simulationType = "enem";
  r.roomTitle = "ENEM · 1º dia completo";
  r.total = kQuestions;
  r.correct = 75;
  r.scorePct = 83;
  r.expectedPct = 68;
  r.timeSpent = kQuestions * 152;
  r.xpEarned = 800;
  r.placement = 1;
  r.placementXp = 30;
  r.medal = "gold";
  r.membersTotal = 2;
  const char* areas[] = {"linguagens", "ciencias-humanas", "ciencias-natureza", "matematica"};
  int right = 0;
  for (int k = 1; k <= kQuestions; ++k) {
    if (k % 15 == 0) continue;  // 6 blank
    pexaro::SimulationAnswerResult a;
    a.questionNumber = k;
    a.isCorrect = right < 75 && k % 10 != 3;
    if (a.isCorrect) ++right;
    a.discipline = areas[(k - 1) * 4 / kQuestions];
    r.answers.push_back(a);
  }
  pexaro::SimulationStanding s;
  s.rank = 1;
  s.rankedTotal = 2;
  pexaro::SimulationPodiumEntry me, rival;
  me.name = "Aluna Demo";
  me.scorePct = 83;
  me.timeSpent = 13680;
  me.isMe = true;
  rival.name = "Rafael Lima";
  rival.scorePct = 71;
  rival.timeSpent = 12400;
  s.podium = {me, rival};
  r.standing = s;
  return r;
}

struct RevealFrames {
  std::vector<double> ms;
  void report(benchmark::State& state, int runs) const {
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) {
      if (sorted.empty()) return 0.0;
      return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * sorted.size()))];
    };
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(sorted.size()) / std::max(runs, 1));
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = sorted.empty() ? 0.0 : sorted.back();
  }
};

// Times every frame of `window` while `recording` holds.
class RevealFrameTimer {
 public:
  RevealFrameTimer(Gtk::Window& window, RevealFrames& out, std::function<bool()> recording)
      : out_(out), recording_(std::move(recording)) {
    clock_ = gdk_window_get_frame_clock(window.get_window()->gobj());
    before_ =
        g_signal_connect(clock_, "before-paint", G_CALLBACK(&RevealFrameTimer::onBefore), this);
    after_ = g_signal_connect(clock_, "after-paint", G_CALLBACK(&RevealFrameTimer::onAfter), this);
  }
  static void onBefore(GdkFrameClock*, gpointer p) {
    static_cast<RevealFrameTimer*>(p)->start_ = Clock::now();
  }
  static void onAfter(GdkFrameClock*, gpointer p) {
    auto* self = static_cast<RevealFrameTimer*>(p);
    if (!self->recording_()) return;
    const double d = std::chrono::duration<double, std::milli>(Clock::now() - self->start_).count();
    self->out_.ms.push_back(d);
    // REVEAL_TRACE=1 lists the slow frames and when they came.
    if (std::getenv("REVEAL_TRACE") && d > 10) {
      static const auto t0 = Clock::now();
      std::fprintf(stderr, "slow frame %.1f ms at %.0f ms\n", d,
                   std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
  }
  ~RevealFrameTimer() {
    g_signal_handler_disconnect(clock_, before_);
    g_signal_handler_disconnect(clock_, after_);
  }

 private:
  RevealFrames& out_;
  std::function<bool()> recording_;
  GdkFrameClock* clock_ = nullptr;
  gulong before_ = 0, after_ = 0;
  Clock::time_point start_;
};

pexaro::SimulationResultsScreen::Options revealOptions() {
  pexaro::SimulationResultsScreen::Options o;
  pexaro::SimulationResultsController::Deps d;
  // The reply comes once the screen is up, as over the network: the body is built and laid out
  // then, 100 ms before the reveal starts.
  d.fetch =
      [](std::string) -> pexaro::Task<pexaro::SimulationResult<pexaro::SimulationResultModel>> {
    co_await pexaro::delay(std::chrono::milliseconds(300));
    co_return pexaro::SimulationResult<pexaro::SimulationResultModel>::success(revealResult());
  };
  d.dropCaches = [] {};
  d.activateStreak = []() -> pexaro::Task<pexaro::StreakResult> {
    co_return pexaro::StreakResult{};
  };
  d.notifyStreak = [](int64_t) {};
  d.triggerStreakCheck = [](int64_t) {};
  d.completedCount = []() -> pexaro::Task<int64_t> { co_return 0; };
  d.triggerSimulationsCheck = [](int64_t) {};
  o.deps = d;
  o.strip.insights = [](std::string) -> pexaro::Task<std::optional<pexaro::SoloInsights>> {
    pexaro::SoloInsights s;
    for (int k = 1; k <= kQuestions; ++k) {
      pexaro::SoloQuestionInsight q;
      q.order = k;
      q.globalPct = 30 + (k * 37) % 60;
      s.questions.push_back(q);
    }
    co_return s;
  };
  o.strip.roomStats = [](std::string) -> pexaro::Task<std::optional<pexaro::RoomStats>> {
    pexaro::RoomStats s;
    for (int k = 1; k <= kQuestions; ++k) {
      pexaro::QuestionStat q;
      q.questionOrder = k;
      q.accuracyPct = (k * 53) % 101;
      s.questionStats.push_back(q);
    }
    co_return s;
  };
  o.playSound = [](const std::string&) {};
  o.share = [](Gtk::Widget&, const pexaro::SimulationResultModel&) {};
  return o;
}

void BM_ResultReveal(benchmark::State& state) {
  pexaro::MotionPreferences::setAppReduced(false);
  RevealFrames frames;
  int runs = 0;
  for (auto _ : state) {
    Gtk::Window window;
    window.set_default_size(kRevealWidth, kRevealHeight);
    auto* screen = Gtk::make_managed<pexaro::SimulationResultsScreen>(
        "6f0b2d9e-1a2b-4c3d-8e9f-0a1b2c3d4e5f", nullptr, revealOptions());
    window.add(*screen);
    window.show_all();
    revealPending();
    RevealFrameTimer timer(window, frames,
                           [screen] { return screen->controller().reveal().started(); });
    const auto until = Clock::now() + std::chrono::seconds(5);
    while (!screen->controller().reveal().started() && Clock::now() < until)
      revealRunFor(std::chrono::milliseconds(5));
    if (!screen->controller().reveal().started()) {
      state.SkipWithError("the reveal did not start");
      return;
    }
    revealRunFor(revealWindow());
    if (!pexaro::bench::runOnce() && !screen->celebration().played())
      state.SkipWithError("no celebration");
    window.remove();
    ++runs;
  }
  frames.report(state, runs);
  state.counters["questions"] = kQuestions;
}
BENCHMARK(BM_ResultReveal)->Iterations(pexaro::bench::iterations(3))->Unit(benchmark::kMillisecond);

// The anchor: the same ring, bars and confetti painted plainly by one drawing area.
class RevealAnchor : public Gtk::DrawingArea {
 public:
  RevealAnchor() {
    start_ = Clock::now();
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 18; ++i)
      pieces_.push_back(
          {kRevealWidth / 2.0, 0, 0, 8 + unit(rng) * 10, 20 + unit(rng) * 10, unit(rng) * M_PI});
    add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
      queue_draw();
      return true;
    });
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    cairo_t* c = cr->cobj();
    const double t = std::chrono::duration<double>(Clock::now() - start_).count();
    cairo_set_source_rgb(c, 0.1, 0.1, 0.1);
    cairo_paint(c);
    // The ring counting up over 0.9 s.
    const double p = std::min(1.0, t / 0.9);
    const double eased = 1 - std::pow(1 - p, 4);
    cairo_set_line_width(c, 13);
    cairo_set_source_rgb(c, 0.18, 0.18, 0.18);
    cairo_arc(c, 190, 210, 80, 0, 2 * M_PI);
    cairo_stroke(c);
    cairo_set_source_rgb(c, 0.3, 0.69, 0.31);
    cairo_arc(c, 190, 210, 80, -M_PI / 2, -M_PI / 2 + eased * 0.83 * 2 * M_PI);
    cairo_stroke(c);
    auto layout = create_pango_layout(std::to_string(static_cast<int>(eased * 83)) + "%");
    cairo_move_to(c, 150, 190);
    cairo_set_source_rgb(c, 1, 1, 1);
    pango_cairo_show_layout(c, layout->gobj());
    // Ninety bars with their ticks and numbered cells, in rows of 30.
    for (int k = 0; k < kQuestions; ++k) {
      const double x = 80 + (k % 30) * 36, y = 420 + (k / 30) * 110;
      cairo_set_source_rgb(c, 0.18, 0.16, 0.2);
      cairo_rectangle(c, x + 10, y, 14, 44);
      cairo_fill(c);
      const double fill = 44 * ((k * 53) % 101) / 100.0 * std::min(1.0, t / 0.9);
      cairo_set_source_rgb(c, 0.55, 0.27, 0.64);
      cairo_rectangle(c, x + 10, y + 44 - fill, 14, fill);
      cairo_fill(c);
      cairo_set_source_rgb(c, 0.93, 0.78, 0.33);
      cairo_move_to(c, x + 4, y + 44 - 44 * (30 + (k * 37) % 60) / 100.0);
      cairo_rel_line_to(c, 26, 0);
      cairo_stroke(c);
      cairo_set_source_rgb(c, 0.3, 0.69, 0.31);
      cairo_rectangle(c, x, y + 50, 34, 32);
      cairo_stroke(c);
      auto n = create_pango_layout(std::to_string(k + 1));
      cairo_move_to(c, x + 9, y + 56);
      pango_cairo_show_layout(c, n->gobj());
    }
    // The confetti falling.
    for (auto& q : pieces_) {
      const double s = t * 60;
      cairo_save(c);
      cairo_translate(c, q.x + std::cos(q.a) * s, q.y + q.v * s + 0.14 * s * s);
      cairo_rotate(c, q.a + t);
      cairo_rectangle(c, -q.w / 2, -q.w / 4, q.w, q.w / 2);
      cairo_set_source_rgb(c, 0.93, 0.78, 0.33);
      cairo_fill(c);
      cairo_restore(c);
    }
    return true;
  }

 private:
  struct Piece {
    double x, y, vx, v, w, a;
  };
  std::vector<Piece> pieces_;
  Clock::time_point start_;
};

void BM_AnchorPlainReveal(benchmark::State& state) {
  RevealFrames frames;
  int runs = 0;
  for (auto _ : state) {
    Gtk::Window window;
    window.set_default_size(kRevealWidth, kRevealHeight);
    window.add(*Gtk::make_managed<RevealAnchor>());
    window.show_all();
    revealPending();
    RevealFrameTimer timer(window, frames, [] { return true; });
    revealRunFor(revealWindow());
    window.remove();
    ++runs;
  }
  frames.report(state, runs);
}
BENCHMARK(BM_AnchorPlainReveal)
    ->Iterations(pexaro::bench::iterations(3))
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return pexaro::bench::runGtkBench(argc, argv, "result_reveal_bench");
}
