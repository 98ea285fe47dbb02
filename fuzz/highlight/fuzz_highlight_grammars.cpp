// Every built-in grammar over arbitrary text. Input: one byte choosing the grammar, then the
// text. Besides crashes it checks that the tokens tile the text and that a scan stays within a
// generous time per kilobyte, so a pattern that goes superlinear on some input is caught.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "zeph_highlight/highlighter.h"
#include "zeph_highlight/language_registry.h"
#include "zeph_highlight/regexp.h"

using namespace zeph::highlight;

namespace {

void quiet(std::string_view) {}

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
  auto start = std::chrono::steady_clock::now();
  HighlightResult r = highlighter.highlight(text, g);
  double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (ms > kBaseMs + kMsPerKb * static_cast<double>(text.size()) / 1024.0) {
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
