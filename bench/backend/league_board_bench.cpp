// The league calls of one student on a dev backend holding 100 000 more student profiles (added
// through its own test switch: names, states, XP from beginners to masters, this week's study),
// each call a plain loopback request as the app sends it:
//   ranking/...:  get_league_ranking, national, state, tier and followed boards, this week and
//                 all time (the first page of 30 and the caller's own row);
//   summary:      get_my_league_summary (her place on six boards, tier and past weeks);
//   my_leagues:   get_my_leagues, and board: get_league_board of her class;
//   anchor:       the national all-time page and her place read by one plain SQL over the same
//                 profiles, with no rule applied, through the same gateway.
// Counter: ms per call (the benchmark's own time). The server is single-threaded: what a call
// costs, every other client waits.
#include <benchmark/benchmark.h>
#include <glib.h>
#include <libsoup/soup.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "bench_once.h"
#include "devbackend_process.h"

namespace {

using nlohmann::json;
using pexaro::test::DevBackendProcess;

// Thursday 2026-03-12 15:00 in Brasília: a league week well under way.
constexpr long long kAt = 1773338400000LL;

std::string send(const std::string& url, const std::string& body, const std::string& bearer) {
  static SoupSession* session = soup_session_new();
  SoupMessage* m = soup_message_new("POST", url.c_str());
  SoupMessageHeaders* h = soup_message_get_request_headers(m);
  soup_message_headers_append(h, "apikey", DevBackendProcess::kKey);
  if (!bearer.empty()) soup_message_headers_append(h, "Authorization", ("Bearer " + bearer).c_str());
  GBytes* b = g_bytes_new(body.data(), body.size());
  soup_message_set_request_body_from_bytes(m, "application/json", b);
  g_bytes_unref(b);
  GError* error = nullptr;
  GBytes* reply = soup_session_send_and_read(session, m, nullptr, &error);
  const guint status = soup_message_get_status(m);
  g_object_unref(m);
  if (!reply) {
    std::string why = error ? error->message : "no reply";
    g_clear_error(&error);
    throw std::runtime_error(url + ": " + why);
  }
  gsize len = 0;
  auto* d = static_cast<const char*>(g_bytes_get_data(reply, &len));
  std::string out(d ? d : "", len);
  g_bytes_unref(reply);
  if (status != 200) throw std::runtime_error(url + ": " + std::to_string(status) + " " + out);
  return out;
}

struct Crowd {
  DevBackendProcess server{DevBackendProcess::at(kAt)};
  std::string bearer, classId;
  long long profiles = 0;

  Crowd() {
    const json session = json::parse(
        send(server.url() + "/auth/v1/token?grant_type=password",
             json{{"email", "aluna@pexaro.dev"}, {"password", "pexaro123"}}.dump(), ""));
    bearer = session.at("access_token").get<std::string>();
    profiles = pexaro::bench::sized(100'000LL, 3'000LL);
    // In pieces, so that no one request holds the server for long.
    for (long long added = 0; added < profiles; added += 20'000)
      rpc("dev_league_crowd", {{"p_count", std::min(20'000LL, profiles - added)}});
    // The first call after the crowd arrived gives each of them a standing: not what is timed.
    rpc("get_league_ranking", {{"p_scope", "nacional"}, {"p_period", "week"}});
    for (const auto& l : rpc("get_my_leagues", json::object()))
      if (l.value("name", "") == "3º ano B") classId = l.value("id", "");
    if (classId.empty()) throw std::runtime_error("her class is missing");
  }
  json rpc(const std::string& name, const json& params) {
    return json::parse(send(server.url() + "/rest/v1/rpc/" + name, params.dump(), bearer));
  }
};

Crowd& crowd() {
  static Crowd c;
  return c;
}

void timeCall(benchmark::State& state, const std::string& name, const json& params) {
  auto& c = crowd();
  size_t bytes = 0;
  for (auto _ : state) {
    const json reply = c.rpc(name, params);
    bytes = reply.dump().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["profiles"] = static_cast<double>(c.profiles);
  state.counters["reply_bytes"] = static_cast<double>(bytes);
}

void BM_Ranking(benchmark::State& state, const char* scope, const char* period) {
  json params{{"p_scope", scope}, {"p_period", period}, {"p_limit", 30}};
  if (std::string(scope) == "estadual") params["p_state_code"] = "SP";
  timeCall(state, "get_league_ranking", params);
}
BENCHMARK_CAPTURE(BM_Ranking, nacional_week, "nacional", "week")
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(pexaro::bench::iterations(10));
BENCHMARK_CAPTURE(BM_Ranking, nacional_all, "nacional", "all")
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(pexaro::bench::iterations(10));
BENCHMARK_CAPTURE(BM_Ranking, estadual_week, "estadual", "week")
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(pexaro::bench::iterations(10));
BENCHMARK_CAPTURE(BM_Ranking, liga_week, "liga", "week")
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(pexaro::bench::iterations(10));
BENCHMARK_CAPTURE(BM_Ranking, amigos_all, "amigos", "all")
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(pexaro::bench::iterations(10));

void BM_Summary(benchmark::State& state) {
  timeCall(state, "get_my_league_summary", json::object());
}
BENCHMARK(BM_Summary)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(
    pexaro::bench::iterations(10));

void BM_MyLeagues(benchmark::State& state) {
  timeCall(state, "get_my_leagues", json::object());
}
BENCHMARK(BM_MyLeagues)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(
    pexaro::bench::iterations(10));

void BM_ClassBoard(benchmark::State& state) {
  timeCall(state, "get_league_board", {{"p_league_id", crowd().classId}, {"p_period", "week"}});
}
BENCHMARK(BM_ClassBoard)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(
    pexaro::bench::iterations(10));

void BM_AnchorPlainSqlBoard(benchmark::State& state) {
  timeCall(state, "dev_league_plain_board", json::object());
}
BENCHMARK(BM_AnchorPlainSqlBoard)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(
    pexaro::bench::iterations(10));

}  // namespace
