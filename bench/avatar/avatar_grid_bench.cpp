// The "Cabelo" grid of the avatar editor filling from pexaro-devbackend: its largest grid (the 48
// hair styles of the peeps style) through the shared SVG service with empty caches (cold) and
// with the pictures in memory (warm), against the same 48 requests sent one after another
// without the service.

#include <benchmark/benchmark.h>
#include <glib.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_once.h"
#include "core/async/task.h"
#include "core/net/http_client.h"
#include "core/net/soup_http_client.h"
#include "core/supabase/supabase_client.h"
#include "core/user/avatar_builder.h"
#include "core/user/avatar_svg_service.h"
#include "devbackend_bench.h"
#include "features/user/avatar/avatar_editor_controller.h"
#include "features/user/avatar/avatar_editor_parts.h"

namespace {

using pexaro::Json;
using pexaro::Task;
using pexaro::bench::runOnLoop;

pexaro::SupabaseClient& signedIn() {
  static pexaro::SupabaseClient* c = [] {
    auto* client = new pexaro::SupabaseClient(pexaro::bench::serverOptions());
    runOnLoop(client->auth().signInWithPassword("aluna@pexaro.dev", "pexaro123"));
    pexaro::avatar::setServiceBase(pexaro::bench::server().url() + "/avatars");
    return client;
  }();
  return *c;
}

std::string token() {
  return signedIn().auth().currentSession()->accessToken;
}

// The addresses of the grid's tiles, for a seed of its own each round so nothing is cached.
std::vector<std::string> gridAddresses(const std::string& seed) {
  Json config = pexaro::defaultAvatarConfig(seed);
  config["style"] = "openPeeps";
  config["seed"] = seed;
  std::vector<std::string> out;
  for (const auto& part :
       pexaro::avatar_editor::partsFor(pexaro::avatar_editor::Tab::hair, "openPeeps")) {
    for (const auto& o : part.options) {
      Json thumb = config;
      thumb["options"][part.optionKey] = Json::array({o.id});
      out.push_back(pexaro::buildAvatarUri(thumb, "bench-user"));
    }
  }
  return out;
}

std::unique_ptr<pexaro::AvatarSvgService> freshService() {
  pexaro::AvatarSvgService::Parts parts;
  parts.http = std::make_shared<pexaro::SoupHttpClient>();
  parts.token = [](bool) -> Task<std::optional<std::string>> {
    std::optional<std::string> t = token();
    co_return t;
  };
  return pexaro::AvatarSvgService::custom(std::move(parts));
}

// Every tile asks at once, as the grid does; done when the last answers.
int fillGrid(pexaro::AvatarSvgService* service, const std::vector<std::string>& addresses) {
  std::vector<pexaro::SharedTask<std::optional<std::string>>> loads;
  for (const auto& a : addresses) {
    loads.emplace_back(service->load(a));
    loads.back().start();
  }
  auto allDone = [&] {
    for (auto& l : loads)
      if (!l.done()) return false;
    return true;
  };
  while (!allDone()) g_main_context_iteration(nullptr, TRUE);
  int got = 0;
  for (auto& l : loads)
    if (pexaro::detail::readShared<std::optional<std::string>>(*l.sharedState())) ++got;
  return got;
}

int round_ = 0;

void BM_CabeloGridCold(benchmark::State& state) {
  signedIn();
  for (auto _ : state) {
    auto service = freshService();
    auto addresses = gridAddresses("cold-" + std::to_string(++round_));
    int got = fillGrid(service.get(), addresses);
    if (got != static_cast<int>(addresses.size())) state.SkipWithError("a tile had no picture");
  }
}
BENCHMARK(BM_CabeloGridCold)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(pexaro::bench::minTime(2.0));

void BM_CabeloGridWarm(benchmark::State& state) {
  signedIn();
  auto service = freshService();
  auto addresses = gridAddresses("warm");
  fillGrid(service.get(), addresses);
  for (auto _ : state) {
    int got = fillGrid(service.get(), addresses);
    benchmark::DoNotOptimize(got);
  }
}
BENCHMARK(BM_CabeloGridWarm)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(pexaro::bench::minTime(1.0));

// Anchor: the same 48 requests one after another, straight through the HTTP client.
Task<int> sequential(std::shared_ptr<pexaro::HttpClient> http, std::vector<std::string> addresses,
                     std::string bearer) {
  int got = 0;
  for (const auto& a : addresses) {
    pexaro::HttpRequest r;
    r.method = "GET";
    r.url = a;
    r.headers.set("Authorization", "Bearer " + bearer);
    pexaro::HttpResponse res = co_await http->send(std::move(r));
    if (res.status == 200) ++got;
  }
  co_return got;
}

void BM_CabeloGridSequentialAnchor(benchmark::State& state) {
  signedIn();
  auto http = std::make_shared<pexaro::SoupHttpClient>();
  for (auto _ : state) {
    int got =
        runOnLoop(sequential(http, gridAddresses("seq-" + std::to_string(++round_)), token()));
    benchmark::DoNotOptimize(got);
  }
}
BENCHMARK(BM_CabeloGridSequentialAnchor)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(pexaro::bench::minTime(2.0));

}  // namespace
