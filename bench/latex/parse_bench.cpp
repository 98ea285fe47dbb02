// Parser throughput over a generated corpus of school and olympiad formulas (see
// gen_parse_corpus.py), with the per-formula median and maximum. When PEXARO_KATEX_DIR names a
// folder holding node_modules/katex, KaTeX's own parser runs over the same corpus in the same
// run (katex_parse_bench.js) and the ratio is reported.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench_once.h"
#include "latex_bench_paths.h"
#include "pexaro_tree_paths.h"
#include "textconv/utf.h"
#include "zeph_latex/parser/parse_latex.h"

using namespace zeph::latex;

namespace {

std::u16string fromUtf8(const std::string& s) {
  return textconv::utf8ToUtf16(s);
}

std::vector<std::u16string> readLines(const char* path) {
  std::vector<std::u16string> v;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) v.push_back(fromUtf8(line));
  return pexaro::bench::sampled(std::move(v));
}

const std::vector<std::u16string>& corpus() {
  static const std::vector<std::u16string> c = readLines(PEXARO_PARSE_CORPUS);
  return c;
}

// The package part alone (\ce, \pu, siunitx, derivatives, brackets), expanded and parsed.
const std::vector<std::u16string>& packageCorpus() {
  static const std::vector<std::u16string> c = readLines(PEXARO_PACKAGE_CORPUS);
  return c;
}

// The environment part alone: matrices up to 20x20, aligns of up to 50 lines, tables, diagrams.
const std::vector<std::u16string>& environmentCorpus() {
  static const std::vector<std::u16string> c = readLines(PEXARO_ENVIRONMENT_CORPUS);
  return c;
}

// formulas per second of KaTeX's parser, or 0 when it is not installed.
double katexRate() {
  const char* dir = std::getenv("PEXARO_KATEX_DIR");
  if (!dir) return 0;
  std::string cmd = std::string("NODE_PATH='") + dir + "/node_modules' node '" + PEXARO_SOURCE_DIR +
                    "/bench/latex/katex_parse_bench.js' '" + PEXARO_PARSE_CORPUS + "'";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return 0;
  char buf[256] = {0};
  std::string out;
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  // The script prints "<formulas per second>"; read it without the locale.
  double rate = 0;
  std::size_t i = 0;
  while (i < out.size() && out[i] >= '0' && out[i] <= '9') rate = rate * 10 + (out[i++] - '0');
  return rate;
}

// Parses every formula of `c` once per iteration.
void parseAll(benchmark::State& state, const std::vector<std::u16string>& c) {
  ParseOptions options;
  options.strict = Strict::ignore;
  for (auto _ : state) {
    for (const auto& f : c) benchmark::DoNotOptimize(parseLatex(f, options).root().get());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(c.size()));
  state.counters["formulas"] = static_cast<double>(c.size());
}

void BM_ParseCorpus(benchmark::State& state) {
  parseAll(state, corpus());
}
BENCHMARK(BM_ParseCorpus)->Unit(benchmark::kMillisecond)->MinTime(pexaro::bench::minTime(2.0));

// Expand + parse of package commands; BM_ParseCorpus above is the anchor of plain formulas.
void BM_ParsePackageCorpus(benchmark::State& state) {
  parseAll(state, packageCorpus());
}
BENCHMARK(BM_ParsePackageCorpus)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(pexaro::bench::minTime(2.0));

// Expand + parse of environment-heavy formulas; BM_ParseCorpus is the anchor.
void BM_ParseEnvironmentCorpus(benchmark::State& state) {
  parseAll(state, environmentCorpus());
}
BENCHMARK(BM_ParseEnvironmentCorpus)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The fastest of the timed passes for each formula: median and maximum over `c`.
void perFormula(benchmark::State& state, const std::vector<std::u16string>& c) {
  ParseOptions options;
  options.strict = Strict::ignore;
  std::vector<double> times(c.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < c.size(); ++i) {
      auto t0 = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(parseLatex(c[i], options).root().get());
      auto t1 = std::chrono::steady_clock::now();
      const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
      times[i] = std::min(times[i] == 0 ? us : times[i], us);
    }
  }
  double total = 0;
  for (double t : times) total += t;
  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  state.counters["median_us"] = sorted[sorted.size() / 2];
  state.counters["max_us"] = sorted.back();
  state.counters["formulas_per_s"] = static_cast<double>(c.size()) / (total / 1e6);
}

// One timed pass per formula: median, maximum and the rate, then KaTeX on the same corpus.
void BM_PerFormula(benchmark::State& state) {
  perFormula(state, corpus());
  const double katex = katexRate();
  if (katex > 0) {
    state.counters["katex_formulas_per_s"] = katex;
    state.counters["ratio_vs_katex"] = state.counters["formulas_per_s"] / katex;
  }
}
BENCHMARK(BM_PerFormula)->Unit(benchmark::kMillisecond)->Iterations(pexaro::bench::iterations(5));

void BM_PerEnvironmentFormula(benchmark::State& state) {
  perFormula(state, environmentCorpus());
}
BENCHMARK(BM_PerEnvironmentFormula)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
