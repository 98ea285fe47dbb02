// Every built-in grammar over arbitrary text. Input: one byte choosing the grammar, then the
// text. Besides crashes it checks that the tokens tile the text and that a scan stays within a
// generous time per kilobyte, so a pattern that goes superlinear on some input is caught.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <time.h>

#include "zeph_highlight/highlighter.h"
#include "zeph_highlight/language_registry.h"
#include "zeph_highlight/regexp.h"

using namespace zeph::highlight;

namespace {

void quiet(std::string_view) {}

// CPU time of this thread: wall time flagged scans that merely waited for a core on a busy
// machine.
double threadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Sanitizer builds are slow; this still fails on anything quadratic over a few kilobytes.
constexpr double kBaseMs = 200;
constexpr double kMsPerKb = 60;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const LanguageRegistry registry;
  static const Highlighter highlighter(registry);
  static const bool init = [] {
    setDebugLogSink(&quiet);
    return true;
  }();
  (void)init;
  if (size < 1) return 0;
  const auto& grammars = registry.grammars();
  const Grammar& g = *grammars[data[0] % grammars.size()];
  std::u16string text = toU16(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  // The first scan compiles the states the text reaches; only the second one is timed.
  highlighter.highlight(text, g);
  const double limit = kBaseMs + kMsPerKb * static_cast<double>(text.size()) / 1024.0;
  double start = threadMs();
  HighlightResult r = highlighter.highlight(text, g);
  double ms = threadMs() - start;
  // A slow pattern is slow every time; one stall (page faults, a sanitizer's allocator) is not.
  if (ms > limit) {
    start = threadMs();
    (void)highlighter.highlight(text, g);
    ms = std::min(ms, threadMs() - start);
  }
  if (ms > limit) {
    std::fprintf(stderr, "%s: %.0f ms for %zu code units\n", g.name.c_str(), ms, text.size());
    std::abort();
  }
  int previous = 0;
  for (int i = 0; i < r.count(); ++i) {
    if (r.tokenEnd(i) <= previous) std::abort();
    previous = r.tokenEnd(i);
  }
  if (previous != static_cast<int>(text.size())) std::abort();
  return 0;
}
