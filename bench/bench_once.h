#pragma once
// In a test tree CTest runs every benchmark once, only to catch one that crashes or trips a
// sanitizer (PEXARO_BENCH_ONCE is set there). A benchmark's own minimum time or iteration count
// then shrinks to a single pass; --benchmark_min_time does not reach those.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>
#include <utility>
#include <vector>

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

// An input's size (frames a pass, corpus lines, terms of a formula): the full n when measuring,
// at most `once` in the single pass, which only has to reach every code path once. Even one
// iteration over a full corpus costs a sanitized tree tens of seconds.
template <typename N>
inline N sized(N n, N once) {
  return runOnce() && once < n ? once : n;
}

// A corpus for the single pass: every k-th entry, so each kind of input the corpus holds is still
// met, at most `once` of them.
template <typename T>
inline std::vector<T> sampled(std::vector<T> all, std::size_t once = 200) {
  if (!runOnce() || all.size() <= once) return all;
  const std::size_t stride = (all.size() + once - 1) / once;
  std::vector<T> kept;
  kept.reserve(once);
  for (std::size_t i = 0; i < all.size(); i += stride) kept.push_back(std::move(all[i]));
  return kept;
}

}  // namespace pexaro::bench
