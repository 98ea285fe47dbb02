// Reading a page of 50 olympiad questions: from pexaro-devbackend over loopback (procedure call,
// JSON decoding, records) and from the local time-to-live cache (box read, records).

#include <benchmark/benchmark.h>
#include <glib.h>

#include <unistd.h>
#include <filesystem>
#include <memory>

#include "core/async/task.h"
#include "core/db/box_store.h"
#include "core/net/soup_http_client.h"
#include "core/services/cache_service.h"
#include "core/supabase/supabase_client.h"
#include "devbackend_bench.h"
#include "features/screens/questions/models/question_model.h"

namespace {

using nlohmann::json;

using pexaro::bench::runOnLoop;

// The client is a function-local static, so both benchmarks share one session. The initialiser of
// signedIn runs start and then the sign-in on the first call only, and later calls just return the
// client.
pexaro::SupabaseClient& client() {
  static pexaro::SupabaseClient c(pexaro::bench::serverOptions());
  static bool signedIn = [] {
    runOnLoop(c.start());
    runOnLoop(c.auth().signInWithPassword("aluno@pexaro.dev", "pexaro123"));
    return true;
  }();
  (void)signedIn;
  return c;
}

json pageParams() {
  json p = json::object();
  p["p_limit"] = 50;
  p["p_offset"] = 0;
  return p;
}

// Builds one record per row, in row order. It serves the server's reply directly and is also
// handed to the cache as the decoder, so both benchmarks pay for the same record building.
std::vector<pexaro::QuestionPtr> readPage(const pexaro::Json& rows) {
  std::vector<pexaro::QuestionPtr> out;
  for (const auto& row : rows)
    out.push_back(
        std::make_shared<const pexaro::QuestionModel>(pexaro::QuestionModel::fromJson(row)));
  return out;
}

void BM_PageOf50FromDevBackend(benchmark::State& state) {
  auto& c = client();
  for (auto _ : state) {
    json reply = runOnLoop(c.rpc("get_filtered_questions_by_status", pageParams()));
    auto page = readPage(pexaro::Json(reply));
    if (page.size() != 50) state.SkipWithError("short page");
    benchmark::DoNotOptimize(page);
  }
}
// Wall time is what counts here, since CPU time would leave out the wait for the server's reply.
BENCHMARK(BM_PageOf50FromDevBackend)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PageOf50FromCache(benchmark::State& state) {
  // The process id in the name keeps runs going on at the same time out of each other's store.
  auto dir = std::filesystem::temp_directory_path() / ("pexaro-bench-" + std::to_string(getpid()));
  pexaro::BoxStore::instance().init(dir / "pexaro_db");
  auto& c = client();
  json reply = runOnLoop(c.rpc("get_filtered_questions_by_status", pageParams()));
  auto page = readPage(pexaro::Json(reply));
  pexaro::Json stored = pexaro::Json::array();
  // The cached rows are what toJson writes, not the server's reply, so fromJson has to read that
  // form back for the loop below to get its 50 records.
  for (const auto& q : page) stored.push_back(q->toJson());
  pexaro::CacheService cache;
  cache.set(stored, "questions_filter_bench_p0", std::chrono::seconds(600));
  for (auto _ : state) {
    // The key must match the one given to set. Decoding happens inside the timed loop, so a hit
    // costs the read plus 50 new records.
    auto hit = cache.get<std::vector<pexaro::QuestionPtr>>("questions_filter_bench_p0",
                                                           std::chrono::seconds(600), readPage);
    if (!hit || hit->size() != 50) state.SkipWithError("cache miss");
    benchmark::DoNotOptimize(hit);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PageOf50FromCache)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
