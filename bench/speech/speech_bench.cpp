// Speech of every formula of the parser corpus, against two anchors over the same trees: the
// tree's one-line dump (another single walk that writes text) and the parse itself, which the
// formula view pays before it can speak.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "bench_once.h"
#include "latex_speech_bench_paths.h"
#include "textconv/utf.h"
#include "zeph_latex/output/speech.h"
#include "zeph_latex/parser/parse_latex.h"

using namespace zeph::latex;

namespace {

const std::vector<std::u16string>& corpus() {
  static const std::vector<std::u16string> c = [] {
    std::vector<std::u16string> v;
    std::ifstream in(PEXARO_PARSE_CORPUS);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) v.push_back(textconv::utf8ToUtf16(line));
    }
    return pexaro::bench::sampled(std::move(v));
  }();
  return c;
}

const std::vector<ParseResult>& parsed() {
  static const std::vector<ParseResult> p = [] {
    std::vector<ParseResult> v;
    for (const auto& f : corpus()) v.push_back(parseLatex(f));
    return v;
  }();
  return p;
}

void finish(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(parsed().size()));
  state.counters["formulas"] = static_cast<double>(parsed().size());
}

void BM_SpeakCorpus(benchmark::State& state) {
  const auto& p = parsed();
  for (auto _ : state) {
    for (const auto& r : p) benchmark::DoNotOptimize(toSpeech(r));
  }
  finish(state);
}
BENCHMARK(BM_SpeakCorpus)->Unit(benchmark::kMillisecond);

void BM_DumpCorpus(benchmark::State& state) {
  const auto& p = parsed();
  for (auto _ : state) {
    for (const auto& r : p) benchmark::DoNotOptimize(r.root()->dump());
  }
  finish(state);
}
BENCHMARK(BM_DumpCorpus)->Unit(benchmark::kMillisecond);

void BM_ParseCorpus(benchmark::State& state) {
  const auto& c = corpus();
  for (auto _ : state) {
    for (const auto& f : c) benchmark::DoNotOptimize(parseLatex(f).root().get());
  }
  finish(state);
}
BENCHMARK(BM_ParseCorpus)->Unit(benchmark::kMillisecond);

}  // namespace
