// Round trips of small procedures over loopback against pexaro-devbackend, and the cost of
// decoding a 1 MB JSON reply (inline and on the worker thread).

#include <benchmark/benchmark.h>
#include <glib.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "bench_once.h"
#include "core/async/task.h"
#include "core/net/soup_http_client.h"
#include "core/supabase/supabase_client.h"
#include "devbackend_bench.h"

namespace {

using nlohmann::json;

using pexaro::bench::runOnLoop;

pexaro::SupabaseClient& client() {
  static pexaro::SupabaseClient c(pexaro::bench::serverOptions());
  return c;
}

void BM_SmallRpcRoundTrip(benchmark::State& state) {
  auto& c = client();
  json params{{"p_room_id", "r1"}, {"p_limit", 10}};
  for (auto _ : state) {
    json reply = runOnLoop(c.rpc("dev_echo", params));
    benchmark::DoNotOptimize(reply);
  }
  state.counters["round_trips_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SmallRpcRoundTrip)->UseRealTime()->MinTime(pexaro::bench::minTime(2.0));

std::string megabyteReply() {
  json rows = json::array();
  std::string body;
  for (int i = 0; body.size() < 1'000'000; ++i) {
    rows.push_back(json{{"id", i},
                        {"title", "Questão " + std::to_string(i) + " de óptica geométrica"},
                        {"score", i * 0.25},
                        {"tags", {"física", "enem", "2024"}},
                        {"answered", i % 3 == 0}});
    if (i % 500 == 0) body = rows.dump();
  }
  return rows.dump();
}

void BM_Decode1MbInline(benchmark::State& state) {
  std::string body = megabyteReply();
  for (auto _ : state) {
    json j = json::parse(body);
    benchmark::DoNotOptimize(j);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_Decode1MbInline)->Unit(benchmark::kMillisecond);

// What a caller waits for: hand-off to the worker, parse, resumption on the main loop.
void BM_Decode1MbOnWorker(benchmark::State& state) {
  std::string body = megabyteReply();
  for (auto _ : state) {
    pexaro::HttpResponse res;
    res.status = 200;
    res.body = body;
    json j = runOnLoop(pexaro::SupabaseClient::decodeReply(std::move(res)));
    benchmark::DoNotOptimize(j);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_Decode1MbOnWorker)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 1 MB reply end to end: procedure, transfer and decoding.
void BM_LargeRpcReply(benchmark::State& state) {
  auto& c = client();
  json params{{"p_rows", 12600}};  // about 1 MB of JSON
  size_t bytes = 0;
  for (auto _ : state) {
    json reply = runOnLoop(c.rpc("dev_big", params));
    bytes = reply.dump().size();
    benchmark::DoNotOptimize(reply);
  }
  state.counters["reply_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LargeRpcReply)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
