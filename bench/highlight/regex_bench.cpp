// Matching throughput of the highlighter's engines on the differential corpus, with node's
// RegExp timed on the same passes in the same run (when node is installed).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/fast_match.h"
#include "pexaro_tree_paths.h"
#include "zeph_highlight/regexp.h"

using namespace zeph::highlight;

namespace {

// Runs every usable corpus case through RegExp, and through a FastPattern where one was compiled,
// then sets the time per pass beside node's. work() loads and compiles the cases once, pass()
// walks them all and returns a checksum, and run() does the timing and fills the counters. The
// corpus and the node figure are cached in function statics, so both benchmarks share them.
const std::string kCorpus =
    std::string(PEXARO_SOURCE_DIR) + "/tests/zeph_highlight/regex_corpus.json";

struct Work {
  RegExp re;
  // Null when the pattern has no fast form; pass() then falls back to re.
  std::unique_ptr<FastPattern> fast;
  std::vector<std::u16string> texts;
};

std::vector<Work>& work() {
  static std::vector<Work> w = [] {
    std::ifstream in(kCorpus);
    std::stringstream ss;
    ss << in.rdbuf();
    auto j = nlohmann::json::parse(ss.str());
    std::vector<Work> out;
    for (const auto& c : j["cases"]) {
      if (c.value("error", false)) continue;
      bool ci = c["f"].get<std::string>().find('i') != std::string::npos;
      std::u16string p = toU16(c["p"].get<std::string>());
      Work item{RegExp(p, true, ci), compileFastPattern(p, ci, false), {}};
      for (const auto& i : c["inputs"]) item.texts.push_back(toU16(i["t"].get<std::string>()));
      out.push_back(std::move(item));
    }
    return out;
  }();
  return w;
}

// Only the matchAt half depends on useFast. The search half uses RegExp either way, so a gap
// between the two benchmarks comes from the second loop alone. The result mixes start offsets with
// hit counts and serves just to keep the work observable.
int64_t pass(bool useFast) {
  int64_t found = 0;
  for (auto& w : work()) {
    for (const auto& t : w.texts) {
      int n = static_cast<int>(t.size());
      for (int pos = 0; pos <= n;) {
        auto m = w.re.search(t, pos);
        if (!m) break;
        found += m->start();
        // An empty match at 3 moves on to 4, since searching from 3 again would find it forever; a
        // match from 2 to 5 resumes at 5.
        pos = m->end() == m->start() ? m->end() + 1 : m->end();
      }
      // The end index is included because an empty match can succeed there: "abc" is tried at 0 to
      // 3.
      for (int i = 0; i <= n; ++i) {
        bool hit =
            useFast && w.fast ? w.fast->matchAt(t, i).has_value() : w.re.matchAt(t, i).has_value();
        if (hit) ++found;
      }
    }
  }
  return found;
}

// Returns 0 when node is absent, cannot be started or prints no usable JSON; run() then leaves out
// the node counters.
double nodeNsPerPass() {
  static double ns = [] {
    if (std::system("node --version > /dev/null 2>&1") != 0) return 0.0;
    std::string cmd = "node " + std::string(PEXARO_SOURCE_DIR) +
                      "/bench/highlight/regex_bench.mjs " + kCorpus + " 100";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return 0.0;
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    try {
      return nlohmann::json::parse(out)["nsPerPass"].get<double>();
    } catch (...) {
      return 0.0;
    }
  }();
  return ns;
}

void run(benchmark::State& state, bool useFast) {
  // Loads the corpus and runs node before the clock starts, so neither is counted in the first
  // pass.
  work();
  double node = nodeNsPerPass();
  int64_t sink = 0;
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) sink += pass(useFast);
  double ns =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() /
      static_cast<double>(state.iterations());
  benchmark::DoNotOptimize(sink);
  state.counters["ns_per_pass"] = ns;
  if (node > 0) {
    state.counters["node_ns_per_pass"] = node;
    // Above 1 means slower than node: 3000000 ns against 1500000 gives 2.
    state.counters["ratio_vs_node"] = ns / node;
  }
}

void BM_EngineOnCorpus(benchmark::State& state) {
  run(state, false);
}
void BM_EngineWithFastPatternsOnCorpus(benchmark::State& state) {
  run(state, true);
}

}  // namespace

BENCHMARK(BM_EngineOnCorpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineWithFastPatternsOnCorpus)->Unit(benchmark::kMillisecond);
