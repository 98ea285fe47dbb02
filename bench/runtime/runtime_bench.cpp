// Costs of the runtime pieces that sit on hot paths: awaiting tasks, decimal formatting and the
// UTF-16 helpers that text fields call on every keystroke.
#include <benchmark/benchmark.h>

#include <string>

#include "core/async/task.h"
#include "core/text/number_format.h"
#include "core/text/utf16.h"

namespace {

pexaro::Task<int> leaf(int value) {
  co_return value;
}

// Creates and awaits one leaf per step, so a count of 1000 means 1000 awaits and a total of 0 + 1
// + ... + 999 = 499500.
pexaro::Task<int> sumOfLeaves(int count) {
  int total = 0;
  for (int i = 0; i < count; ++i) total += co_await leaf(i);
  co_return total;
}

// The result goes out through a pointer, so the int behind it must live until this coroutine has
// finished.
pexaro::Task<void> runSum(int count, int* out) {
  *out = co_await sumOfLeaves(count);
}

void BM_AwaitCompletedTasks(benchmark::State& state) {
  for (auto _ : state) {
    int out = 0;
    pexaro::spawn(runSum(1000, &out));
    benchmark::DoNotOptimize(out);
  }
  // Counts each leaf await as an item, so this 1000 must stay equal to the count passed to runSum.
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_AwaitCompletedTasks);

void BM_FormatFixed(benchmark::State& state) {
  double value = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pexaro::formatFixed(value, 1));
    value += 0.37;
  }
}
BENCHMARK(BM_FormatFixed);

// Whole 37-byte phrases are added until 4096 is reached: 111 of them, 4107 bytes, with no
// character cut. They mix one-, two- and four-byte characters.
std::string sampleText() {
  std::string text;
  while (text.size() < 4096) text += "Questão de matemática \xF0\x9F\x93\x90 n\xC2\xBA 42; ";
  return text;
}

void BM_Utf16Length4K(benchmark::State& state) {
  const std::string text = sampleText();
  for (auto _ : state) benchmark::DoNotOptimize(pexaro::utf16Length(text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Utf16Length4K);

void BM_TruncateUtf16_4K(benchmark::State& state) {
  const std::string text = sampleText();
  // The limit of 1500 is below the text's length in bytes (4107) and in UTF-16 units (3552).
  for (auto _ : state) benchmark::DoNotOptimize(pexaro::truncateUtf16(text, 1500));
}
BENCHMARK(BM_TruncateUtf16_4K);

}  // namespace
