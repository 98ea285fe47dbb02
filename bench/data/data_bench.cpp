// Box store and cache timings: one committed put of a focus session record, reading a box of
// 10 000 records, and cache get/set.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "core/db/adapters/timer_session_entry_adapter.h"
#include "core/db/box_store.h"
#include "core/prefs/preferences_store.h"
#include "core/services/cache_service.h"

namespace pexaro {
namespace {

// Each benchmark calls ensureStore before touching data, so they can run in any order or alone and
// still share one store. That store lives in a temporary folder whose name is created on the first
// call here and kept for the rest of the process. The main function deletes the folder at the end,
// but only if some benchmark opened the store.
std::filesystem::path scratch() {
  static std::filesystem::path dir = [] {
    std::string t = (std::filesystem::temp_directory_path() / "pexaro-bench-XXXXXX").string();
    return std::filesystem::path(::mkdtemp(t.data()));
  }();
  return dir;
}

// Google Benchmark may call a benchmark function several times while it settles on an iteration
// count, so this has to be repeatable: once the store is open, later calls do nothing.
void ensureStore() {
  BoxStore& store = BoxStore::instance();
  if (!store.isInitialized()) {
    store.init(scratch() / "pexaro_db");
    store.registerAdapter(std::make_shared<TimerSessionEntryAdapter>());
    PreferencesStore::useFileForTesting(scratch() / "preferences.json");
  }
}

// The index changes only the id and the times. For i = 2 the id ends in 100000000002, the start is
// two minutes after the base, and the save time is 1500 seconds after the start, matching the
// duration.
TimerSessionEntry session(int i) {
  TimerSessionEntry e;
  e.id = "8f14e45f-ceea-467f-a0e6-";
  e.id += std::to_string(100000000000 + i);
  e.startedAt = DateTime::fromEpochMs(1741521600000 + i * 60000LL);
  e.savedAt = e.startedAt.addUs(1500LL * 1000000);
  e.durationSeconds = 1500;
  e.mode = TimerMode::pomodoro;
  e.activityType = "estudo";
  e.tags = {"física", "revisão"};
  e.notes = "Capítulo 3";
  e.pomodoroSessionNumber = 2;
  StudyTopicRef t;
  t.topicId = "topic-1";
  t.topicName = "Cinemática";
  t.subjectName = "Física";
  e.studyTopic = t;
  return e;
}

void BM_PutFocusSession(benchmark::State& state) {
  ensureStore();
  TypedBox<TimerSessionEntry> box(BoxStore::instance().openBox("bench_put"), 0);
  int i = 0;
  for (auto _ : state) {
    // Keys repeat after 1000 puts, so put 1003 overwrites key "3" and the box stops growing
    // however long the run is.
    box.put(std::to_string(i % 1000), session(i));
    ++i;
  }
}
BENCHMARK(BM_PutFocusSession)->Unit(benchmark::kMicrosecond);

void BM_ReadTenThousandRecords(benchmark::State& state) {
  ensureStore();
  auto raw = BoxStore::instance().openBox("bench_read");
  TypedBox<TimerSessionEntry> box(raw, 0);
  // The box outlives this call, so later calls find the 10000 records and skip the fill.
  if (raw->length() != 10000) {
    raw->clear();
    std::vector<std::pair<std::string, BoxValue>> all;
    for (int i = 0; i < 10000; ++i) {
      all.emplace_back(std::to_string(i), BoxValue::record(0, session(i)));
    }
    raw->putAll(all);
  }
  for (auto _ : state) {
    auto values = box.values();
    if (values.size() != 10000) state.SkipWithError("wrong count");
    benchmark::DoNotOptimize(values);
  }
}
BENCHMARK(BM_ReadTenThousandRecords)->Unit(benchmark::kMillisecond);

void BM_CacheSet(benchmark::State& state) {
  ensureStore();
  CacheService cache;
  Json value = Json::parse(
      R"({"items":[{"id":"1","name":"OBF","active":true},{"id":"2","name":"OBMEP"}],"n":2})");
  for (auto _ : state) cache.set(value, "bench_feed");
}
BENCHMARK(BM_CacheSet)->Unit(benchmark::kMicrosecond);

void BM_CacheGet(benchmark::State& state) {
  ensureStore();
  CacheService cache;
  cache.set(Json::parse(R"({"items":[{"id":"1","name":"OBF"},{"id":"2","name":"OBMEP"}]})"),
            "bench_get");
  for (auto _ : state) {
    auto v = cache.getJson("bench_get", std::chrono::hours(1));
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_CacheGet)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pexaro

// The store's folder goes away after the run, so repeated runs leave nothing in the temp folder.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  pexaro::BoxStore& store = pexaro::BoxStore::instance();
  // If no benchmark opened the store, calling scratch() here would create a folder just to delete
  // it.
  if (store.isInitialized()) {
    store.resetForTesting();
    // The preferences go to memory first: their last write would make the folder again.
    pexaro::PreferencesStore::useFileForTesting({});
    std::error_code ec;
    // With the error code overload, a file system error during the delete does not throw, and the
    // exit code stays 0.
    std::filesystem::remove_all(pexaro::scratch(), ec);
  }
  return 0;
}
