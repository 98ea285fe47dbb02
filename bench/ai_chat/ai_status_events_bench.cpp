// One AI turn whose stream sends 16 000 status events (each a step with a new key, about 850 KB
// in all) before a short answer, read by the chat's controller as the app reads it: the stream's
// parser, each event placed on the newest answer, listeners told. Goal: the whole turn under a
// second (real time); the counter "steps" is what the answer keeps.
//   anchor: the same turn with as many delta events of the same bytes, which the controller has
//   always appended in place.
// The single pass a test tree runs (PEXARO_BENCH_ONCE) sends a tenth of the events.
#include <benchmark/benchmark.h>
#include <glib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench_once.h"
#include "core/async/task.h"
#include "core/db/box_store.h"
#include "core/db/hive_db.h"
#include "fake_http_client.h"
#include "features/screens/ai/controllers/ai_chat_controller.h"

namespace {

using namespace pexaro;
namespace fs = std::filesystem;

std::string sse(const char* name, const Json& data) {
  return std::string("event: ") + name + "\ndata: " + data.dump() + "\n\n";
}

std::string turnBody(bool steps, int events) {
  std::string body;
  for (int i = 0; i < events; ++i) {
    const std::string n = std::to_string(i);
    body += steps ? sse("status", {{"key", "etapa-" + n}, {"label", "Consultando a fonte " + n}})
                  : sse("delta", {{"text", "Consultando a fonte " + n + " "}});
  }
  return body + sse("complete", {{"reply", "Pronto."}});
}

struct Stores {
  fs::path root =
      fs::temp_directory_path() / ("pexaro-ai-status-bench-" + std::to_string(getpid()));
  Stores() {
    fs::remove_all(root);
    BoxStore::instance().init(root / "pexaro_db");
    HiveDB::instance().init();
  }
  ~Stores() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

void runTurn(benchmark::State& state, bool steps) {
  static Stores stores;
  const int events = pexaro::bench::sized(16'000, 1'600);
  const std::string body = turnBody(steps, events);
  std::size_t kept = 0, notices = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto http = std::make_shared<test::FakeHttpClient>();
    http->on("POST", "/ai/chat/stream",
             [&body](const HttpRequest&) { return test::FakeHttpClient::json(200, body); });
    AiChatControllerDeps d;
    d.service =
        std::make_unique<AiChatService>(http, "http://ai.test", [] { return std::string("tok"); });
    d.userId = [] { return std::optional<std::string>("bench"); };
    d.profile = [] {
      UserProfile p;
      p.level = 10;
      p.xp = 2400;
      return std::optional<UserProfile>(p);
    };
    d.now = [] { return DateTime::now(); };
    d.loadQuality = [] { return std::optional<std::string>(); };
    d.saveQuality = [](const std::string&) {};
    AiChatController controller(std::move(d));
    auto sub = controller.addListener([&] { ++notices; });
    state.ResumeTiming();
    SharedTask<void> turn(controller.sendMessage("Explique a questão"));
    turn.start();
    while (!turn.done()) g_main_context_iteration(nullptr, TRUE);
    state.PauseTiming();
    kept = controller.messages().empty() ? 0 : controller.messages().back().steps.size();
    state.ResumeTiming();
  }
  state.counters["events"] = events;
  state.counters["body_kb"] = static_cast<double>(body.size()) / 1024.0;
  state.counters["steps"] = static_cast<double>(kept);
  benchmark::DoNotOptimize(notices);
}

void BM_StatusEvents(benchmark::State& state) {
  runTurn(state, true);
}
BENCHMARK(BM_StatusEvents)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(pexaro::bench::iterations(5));

void BM_DeltaEventsAnchor(benchmark::State& state) {
  runTurn(state, false);
}
BENCHMARK(BM_DeltaEventsAnchor)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(pexaro::bench::iterations(5));

}  // namespace
