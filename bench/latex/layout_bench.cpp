// Parse + layout throughput over the parser's generated corpus at 16 px, with the per-formula
// median. When PEXARO_KATEX_DIR names a folder holding node_modules/katex, KaTeX's
// renderToString runs over the same corpus in the same run (katex_render_bench.js) and the
// ratio is reported. Text runs are measured by a fixed-metrics shaper: the toolkit shaper caches
// every run, so after the first pass its cost is a lookup.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench_once.h"
#include "latex_bench_paths.h"
#include "pexaro_tree_paths.h"
#include "textconv/utf.h"
#include "zeph_latex/layout/engine.h"
#include "zeph_latex/layout/shaper.h"
#include "zeph_latex/parser/parse_latex.h"

using namespace zeph::latex;

namespace {

const std::vector<std::u16string>& corpus() {
  static const std::vector<std::u16string> c = [] {
    std::vector<std::u16string> v;
    std::ifstream in(PEXARO_PARSE_CORPUS);
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) v.push_back(textconv::utf8ToUtf16(line));
    return pexaro::bench::sampled(std::move(v));
  }();
  return c;
}

class CachedShaper : public ParagraphTextShaper {
 public:
  ShapedText shape(const std::u16string& text, const TextFont& font) override {
    auto key = text;
    key.push_back(static_cast<char16_t>(font.hash()));
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    return cache_[key] = {0.5 * static_cast<double>(text.size()), 0.7, 0.2};
  }

 private:
  std::unordered_map<std::u16string, ShapedText> cache_;
};

// The 16 px size only scales what the view paints; the layout works in em.
double layOutOne(const std::u16string& f, CachedShaper& shaper, const ParseOptions& po) {
  auto result = std::make_shared<const ParseResult>(parseLatex(f, po));
  PreparedFormula p = prepareFormula(result, LayoutOptions{}, shaper);
  return p.layoutAt().box.width * 16;
}

struct Katex {
  double rate = 0, medianUs = 0;
};

Katex katex() {
  const char* dir = std::getenv("PEXARO_KATEX_DIR");
  if (!dir) return {};
  std::string cmd = std::string("NODE_PATH='") + dir + "/node_modules' node '" + PEXARO_SOURCE_DIR +
                    "/bench/latex/katex_render_bench.js' '" + PEXARO_PARSE_CORPUS + "'";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {};
  char buf[256] = {0};
  std::string out;
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  // "<rate> <median in nanoseconds>", read without the locale.
  Katex k;
  std::size_t i = 0;
  while (i < out.size() && out[i] >= '0' && out[i] <= '9') k.rate = k.rate * 10 + (out[i++] - '0');
  double ns = 0;
  for (++i; i < out.size() && out[i] >= '0' && out[i] <= '9'; ++i) ns = ns * 10 + (out[i] - '0');
  k.medianUs = ns / 1000;
  return k;
}

void BM_ParseAndLayoutCorpus(benchmark::State& state) {
  const auto& c = corpus();
  ParseOptions po;
  po.strict = Strict::ignore;
  CachedShaper shaper;
  for (auto _ : state)
    for (const auto& f : c) benchmark::DoNotOptimize(layOutOne(f, shaper, po));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(c.size()));
  state.counters["formulas"] = static_cast<double>(c.size());
}
BENCHMARK(BM_ParseAndLayoutCorpus)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(pexaro::bench::minTime(2.0));

// One timed pass per formula, best of five: median and rate, then KaTeX on the same corpus.
void BM_PerFormula(benchmark::State& state) {
  const auto& c = corpus();
  ParseOptions po;
  po.strict = Strict::ignore;
  CachedShaper shaper;
  std::vector<double> times(c.size(), 1e300);
  for (auto _ : state) {
    for (std::size_t i = 0; i < c.size(); ++i) {
      auto t0 = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(layOutOne(c[i], shaper, po));
      auto t1 = std::chrono::steady_clock::now();
      times[i] = std::min(times[i], std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
  }
  double total = 0;
  for (double t : times) total += t;
  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  state.counters["median_us"] = sorted[sorted.size() / 2];
  state.counters["p90_us"] = sorted[sorted.size() * 9 / 10];
  const double rate = static_cast<double>(c.size()) / (total / 1e6);
  state.counters["formulas_per_s"] = rate;
  const Katex k = katex();
  if (k.rate > 0) {
    state.counters["katex_formulas_per_s"] = k.rate;
    state.counters["katex_median_us"] = k.medianUs;
    state.counters["ratio_vs_katex"] = rate / k.rate;
  }
}
BENCHMARK(BM_PerFormula)->Unit(benchmark::kMillisecond)->Iterations(pexaro::bench::iterations(5));

}  // namespace
