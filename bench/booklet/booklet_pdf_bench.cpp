// A 50-question ENEM booklet with a figure and formulas in every question, from its input to the
// bytes the preview gets: figures decoded, formula runs drawn, pages planned and written on the
// main loop a slice per turn.
//   booklet: QuestionsPdfService::generateBytes, nothing reused between runs; its counters give
//            the longest main-loop turn (ms) while it ran;
//   anchor:  the same texts, cleaned, set one per line with Pango on a Cairo PDF, without layout.
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <glib.h>
#include <pango/pangocairo.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "bench_once.h"
#include "core/async/task.h"
#include "core/theme/app_fonts.h"
#include "core/utils/app_assets.h"
#include "features/exports/booklet/pdf_math_rasterizer.h"
#include "features/exports/booklet/questions_pdf_service.h"
#include "plain_pdf.h"

namespace {

using namespace pexaro;

std::string bookletBenchPng(int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 0.95, 0.95, 0.98);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.2, 0.3, 0.7);
  for (int i = 0; i < 40; ++i) {
    cairo_move_to(cr, (i * 37) % w, 0);
    cairo_line_to(cr, (i * 53) % w, h);
  }
  // The loop only gathers 40 separate segments into one path; this single stroke draws them all.
  cairo_stroke(cr);
  cairo_destroy(cr);
  std::string out;
  // Cairo hands over the PNG in pieces, so the callback must append. It captures nothing, as a C
  // function pointer requires, and gets the string through the closure argument.
  cairo_surface_write_to_png_stream(
      s,
      [](void* c, const unsigned char* d, unsigned int n) {
        static_cast<std::string*>(c)->append(reinterpret_cast<const char*>(d), n);
        return CAIRO_STATUS_SUCCESS;
      },
      &out);
  cairo_surface_destroy(s);
  return out;
}

QuestionsPdfConfig bookletBenchConfig() {
  // Runs once per process, whichever benchmark asks first. The data directory has to be set before
  // appDataDir() is read for the fonts.
  static const bool ready = [] {
    const auto exe = std::filesystem::read_symlink("/proc/self/exe");
    const auto data = exe.parent_path().parent_path() / "bin" / "data";
    // The last argument 0 keeps a value already set in the environment.
    setenv("PEXARO_DATA_DIR", data.c_str(), 0);
    registerAppFonts((appDataDir() / "fonts").string());
    // Static, so the fetcher can use it without a capture. Every URL gets these same bytes, which
    // keeps the network and the PNG encoding out of the timed loop.
    static const auto figure = std::make_shared<const std::string>(bookletBenchPng(800, 500));
    QuestionsPdfService::setImageFetcher(
        [](std::string) -> Task<std::shared_ptr<const std::string>> { co_return figure; });
    return true;
  }();
  (void)ready;
  QuestionsPdfConfig c;
  c.title = "Banco de Questões – ENEM";
  c.studentName = "Ana Clara";
  c.username = "anaclara";
  c.generatedAt = {2026, 12, 18, 5};
  c.sourceContext = PdfSourceContext::enem;
  const int n = static_cast<int>(bench::sized(50, 3));
  for (int i = 1; i <= n; ++i) {
    PdfQuestion q;
    q.number = i;
    q.statement =
        "Um estudante observa o movimento de um corpo que parte do repouso e percorre uma "
        "trajetória retilínea. A posição é dada por $s(t) = " +
        std::to_string(i) +
        "t^2 + 3t$, em metros, com o tempo em segundos. Considerando os dados do gráfico e a "
        "relação entre velocidade e aceleração, responda ao que se pede a seguir.";
    // Every fifth question also has a display formula, the derivative of its own s(t): for i = 5,
    // 5t^2 + 3t gives 10t + 3, and alternative C says 10 m/s^2.
    if (i % 5 == 0)
      q.statement += "\n\n$$v(t) = \\frac{ds}{dt} = " + std::to_string(2 * i) + "t + 3$$";
    q.statement += "\n\nAssinale a alternativa correta.";
    q.images = {"https://fig/enem-" + std::to_string(i) + ".png"};
    for (const char* l : {"A", "B", "C", "D", "E"})
      q.alternatives.push_back(
          {l, std::string(l) == "C" ? "$a = " + std::to_string(2 * i) + "\\,\\text{m/s}^2$"
                                    : "A velocidade cresce de forma constante ao longo do tempo."});
    q.sourceLabel = "ENEM · 2022 · C. Natureza";
    c.questions.push_back(std::move(q));
  }
  return c;
}

// Runs a task on the main loop to its end; the longest loop turn meanwhile, through a probe
// that fires every millisecond.
template <typename T>
T bookletBenchRun(Task<T> task, double* longestTurnMs) {
  // Stays empty if the task throws, which is how the failure is told after the loop.
  std::optional<T> out;
  bool done = false;
  // Captures nothing: the task and both pointers are parameters, so they live in the coroutine's
  // own frame. The flag is set after the catch, so a failed task ends the wait too.
  auto wrap = [](Task<T> t, std::optional<T>* o, bool* d) -> Task<void> {
    try {
      *o = co_await std::move(t);
    } catch (...) {
    }
    *d = true;
  };
  struct Probe {
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    double longest = 0;
  } probe;
  // The gap between two firings, less the 1 ms interval, is how long the loop was held: firings 9
  // ms apart count as 8. The timer is added before the task is spawned, so the first gap covers
  // the task's start.
  const guint id = g_timeout_add(
      1,
      [](gpointer p) -> gboolean {
        auto* pr = static_cast<Probe*>(p);
        const auto now = std::chrono::steady_clock::now();
        pr->longest = std::max(
            pr->longest, std::chrono::duration<double, std::milli>(now - pr->last).count() - 1);
        pr->last = now;
        return G_SOURCE_CONTINUE;
      },
      &probe);
  spawn(wrap(std::move(task), &out, &done));
  while (!done) g_main_context_iteration(nullptr, TRUE);
  // The source points at the probe on this stack frame, so it must go before the function returns
  // or throws.
  g_source_remove(id);
  // Keeps the larger value, so a caller passing the same variable again gets the worst turn over
  // all its runs.
  if (longestTurnMs) *longestTurnMs = std::max(*longestTurnMs, probe.longest);
  if (!out) throw std::runtime_error("booklet failed");
  return std::move(*out);
}

void BM_Booklet50Enem(benchmark::State& state) {
  const QuestionsPdfConfig c = bookletBenchConfig();
  double longest = 0;
  for (auto _ : state) {
    // Both resets belong to each iteration; without them a later pass could reuse the document or
    // formulas of the one before.
    QuestionsPdfService::forgetLast();
    PdfMathRasterizerService::clearCache();
    benchmark::DoNotOptimize(
        bookletBenchRun(QuestionsPdfService::generateBytes(c), &longest).size());
  }
  state.counters["longest_turn_ms"] = longest;
}
BENCHMARK(BM_Booklet50Enem)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(3));

// The shared config also registers the fonts named here. Each question gives six line calls, its
// statement and five alternatives, so 50 questions make 300; the text cleaning is timed too.
void BM_Booklet50EnemAnchor(benchmark::State& state) {
  const QuestionsPdfConfig c = bookletBenchConfig();
  for (auto _ : state) {
    bench::PlainPdf pdf;
    for (const auto& q : c.questions) {
      pdf.line(pdfCleanText(q.statement), "Poppins 10", 507, 4);
      for (const auto& a : q.alternatives)
        pdf.line(a.letter + ") " + pdfCleanText(a.text), "Poppins 10", 507, 4);
    }
    benchmark::DoNotOptimize(pdf.finish().size());
  }
}
BENCHMARK(BM_Booklet50EnemAnchor)->Unit(benchmark::kMillisecond);

}  // namespace
