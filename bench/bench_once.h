#pragma once
// In a test tree CTest runs every benchmark once, only to catch one that crashes or trips a
// sanitizer (PEXARO_BENCH_ONCE is set there). A benchmark's own minimum time or iteration count
// then shrinks to a single pass; --benchmark_min_time does not reach those.

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace pexaro::bench {

inline bool runOnce() {
  static const bool once = std::getenv("PEXARO_BENCH_ONCE") != nullptr;
  return once;
}

inline double minTime(double seconds) {
  return runOnce() ? 1e-6 : seconds;
}

inline benchmark::IterationCount iterations(benchmark::IterationCount n) {
  return runOnce() ? 1 : n;
}

}  // namespace pexaro::bench
