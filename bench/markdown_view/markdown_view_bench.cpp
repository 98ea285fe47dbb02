// Markdown view benchmarks; they need a display (run under xvfb-run).
//   stream frame: a 20 KB answer arrives in 40-byte chunks at 60 chunks a second; each frame
//   appends a chunk, rebuilds what changed, lays the view out and paints the visible tail. The
//   99th percentile of the frame times is the counter p99_ms (budget 16.7 ms). The anchor does
//   same frames (every eighth) with a view built afresh from the whole text each time. The long
//   variant streams a 200 KB answer; first/last_tenth_p50_ms compare its start with its end.
//   relayout: the whole answer laid out and painted again at a new width (budget 50 ms).
//   The single pass a test tree runs (PEXARO_BENCH_ONCE) streams answers a tenth as long: the
//   same code on every path, but a fixed, small amount of work however busy the machine is.
#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_once.h"
#include "core/markdown_view/markdown_view.h"
#include "core/theme/app_fonts.h"

namespace {

using namespace pexaro;
using Clock = std::chrono::steady_clock;

void pending() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

// About `bytes` of a tutor's answer: every block kind, no images (no network in a benchmark).
std::string makeAnswer(size_t bytes) {
  std::string s;
  for (int part = 1; s.size() < bytes; ++part) {
    std::string n = std::to_string(part);
    s += "## Parte " + n + ": movimento e energia\n\n";
    s += "Na parte " + n +
         " vemos como a **velocidade** muda com a *aceleração*, usando "
         "`v = v0 + a*t` e a relação \\(E_" +
         n +
         " = \\frac{1}{2} m v^2\\). Leia também "
         "[o resumo " +
         n + "](https://pexaro.com.br/resumo/" + n + ").\n\n";
    s += "1. Separe os dados do enunciado " + n +
         "\n2. Escolha a equação certa\n"
         "   - confira as unidades\n   - desenhe o diagrama\n3. Resolva e confira\n\n";
    s += "- [x] Revisar a teoria " + n + "\n- [ ] Fazer os exercícios\n\n";
    s += "> [!TIP]\n> Na parte " + n + ", comece pelo diagrama de forças.\n\n";
    s += "| Grandeza | Valor " + n + " | Unidade |\n|---|--:|:-:|\n| v | " + n +
         "0 | m/s |\n| a | 9,8 | m/s² |\n\n";
    s += "```python\ndef energia_" + n + "(m, v):\n    return m * v ** 2 / 2\n```\n\n";
    s += "$$E = m g h_" + n + "$$\n\n";
  }
  return s;
}

size_t answerBytes(size_t bytes) {
  return pexaro::bench::runOnce() ? bytes / 10 : bytes;
}

const std::string& answer() {
  static const std::string text = makeAnswer(answerBytes(20000));
  return text;
}

const std::string& longAnswer() {
  static const std::string text = makeAnswer(answerBytes(200000));
  return text;
}

// The chat keeps answers in a scrolled list; a window as tall as the answer would exceed what
// the X server allocates.
struct Host {
  Gtk::OffscreenWindow window;
  Gtk::ScrolledWindow scroller;
  Host() {
    window.set_default_size(900, 800);
    scroller.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    window.add(scroller);
  }
  void put(Gtk::Widget& w) {
    scroller.add(w);
    window.show_all();
  }
  void take() { scroller.remove(); }
};

void frame(Gtk::Widget& view, cairo_surface_t* surface, int width, int viewport) {
  int minH = 0, natH = 0;
  view.get_preferred_height_for_width(width, minH, natH);
  GtkAllocation alloc{0, 0, width, natH};
  gtk_widget_size_allocate(view.gobj(), &alloc);
  // Paint what a scrolled-to-the-end chat shows: the last viewport of the answer.
  cairo_t* cr = cairo_create(surface);
  cairo_rectangle(cr, 0, 0, width, viewport);
  cairo_clip(cr);
  cairo_translate(cr, 0, -std::max(0, natH - viewport));
  gtk_widget_draw(view.gobj(), cr);
  cairo_destroy(cr);
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

void runStream(benchmark::State& state, bool incremental, const std::string& text = answer()) {
  constexpr int kWidth = 720, kViewport = 800;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kViewport);
  std::vector<double> frames;
  for (auto _ : state) {
    state.PauseTiming();
    Host host;
    auto* view = new MarkdownView();
    host.put(*view);
    pending();
    state.ResumeTiming();
    // The anchor samples every eighth frame: each one builds the whole answer so far.
    for (size_t at = 0; at < text.size(); at += incremental ? 40 : 320) {
      auto start = Clock::now();
      if (incremental) {
        view->appendText(text.substr(at, 40));
        view->flush();
      } else {
        host.take();
        delete view;
        view = new MarkdownView();
        host.put(*view);
        view->setText(text.substr(0, at + 40));
        view->flush();
      }
      frame(*view, surface, kWidth, kViewport);
      frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    state.PauseTiming();
    host.take();
    delete view;
    state.ResumeTiming();
  }
  cairo_surface_destroy(surface);
  state.counters["p99_ms"] = percentile(frames, 0.99);
  state.counters["p50_ms"] = percentile(frames, 0.50);
  state.counters["frames"] = static_cast<double>(frames.size());
  // Whether a frame costs more the longer the answer already is.
  size_t tenth = frames.size() / 10;
  state.counters["first_tenth_p50_ms"] =
      percentile(std::vector<double>(frames.begin(), frames.begin() + tenth), 0.50);
  state.counters["last_tenth_p50_ms"] =
      percentile(std::vector<double>(frames.end() - tenth, frames.end()), 0.50);
}

void BM_StreamFrame(benchmark::State& state) {
  runStream(state, true);
}
BENCHMARK(BM_StreamFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

// A 200 KB answer the same way: the frames at its end should cost what those at its start do.
void BM_StreamFrameLong(benchmark::State& state) {
  runStream(state, true, longAnswer());
}
BENCHMARK(BM_StreamFrameLong)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_StreamFrameRebuildAnchor(benchmark::State& state) {
  runStream(state, false);
}
BENCHMARK(BM_StreamFrameRebuildAnchor)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Relayout(benchmark::State& state) {
  Host host;
  MarkdownView view;
  view.setText(answer());
  view.flush();
  host.put(view);
  pending();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 900, 800);
  frame(view, surface, 900, 800);
  bool wide = false;
  for (auto _ : state) {
    int width = wide ? 900 : 480;
    wide = !wide;
    // A new width: every paragraph wraps again.
    view.queue_resize();
    frame(view, surface, width, 800);
  }
  cairo_surface_destroy(surface);
  host.take();
}
BENCHMARK(BM_Relayout)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  registerAppFonts(defaultFontsDir());
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "markdown_view_bench needs a display (xvfb-run)\n");
    return 1;
  }
  // GTK took the user's locale; the reports (console, JSON, CSV) are written with printf and
  // must keep a decimal point under pt_BR.
  std::setlocale(LC_NUMERIC, "C");
  Gtk::Main::init_gtkmm_internals();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
