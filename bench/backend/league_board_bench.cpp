// The league calls of one student on a dev backend holding 100 000 more student profiles (added
// through its own test switch: names, states, XP from beginners to masters, this week's study),
// each call a plain loopback request as the app sends it:
//   ranking/...:  get_league_ranking, national, state, tier and followed boards, this week and
//                 all time (the first page of 30 and the caller's own row);
//   summary:      get_my_league_summary (her place on six boards, tier and past weeks);
//   my_leagues:   get_my_leagues, and board: get_league_board of her class;
//   anchor:       the national all-time page and her place read by one plain SQL over the same
//                 profiles, with no rule applied, through the same gateway.
// The same crowd focuses (a second switch: one to four sessions in each of this week and the seven
// before it, for each student):
//   focus_board/...: get_timer_weekly_ranking, national and São Paulo;
//   showcase/...:    get_profile_showcase of her own profile and of another student's (the rank
//                    on both boards);
//   cockpit:         get_focus_cockpit (the counter first_ms is the first call after the crowd
//                    arrived, before any other call read it).
// Goal: every call of those three under 200 ms.
//   mix:    20 clients (each a student of her own) with 10 requests each in flight, 40 % of them
//           writes (a focus session saved, a session's notes changed, the weekly goal set), the
//           reads the focus board, cockpit, showcase, league board and the student's own
//           sessions. PEXARO_MIX_SECONDS sets its length (10 s unless set; 60 for the goal's
//           run). Goal: no error, p99 under 1 s, and no write lost (lost_writes: the sessions
//           the server answered for against those it holds afterwards).
//   mix_offline: the same, the sessions saved for days 4 to 27 back (an offline sync), each
//           landing in a closed week's board.
//   mix_anchor: the same clients and depth, every request the plain SQL board above.
// Counter: ms per call (the benchmark's own time). The server writes on one thread and reads on
// a few reading connections beside it: what a write costs, every other write waits.
#include <benchmark/benchmark.h>
#include <glib.h>
#include <libsoup/soup.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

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
  if (!bearer.empty())
    soup_message_headers_append(h, "Authorization", ("Bearer " + bearer).c_str());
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
  std::string bearer, classId, username, otherUsername;
  long long profiles = 0, focusSessions = 0;
  double firstCockpitMs = 0;
  gint64 startedUs = g_get_monotonic_time();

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
    for (long long added = 1; added > 0;) {
      const json r = rpc("dev_focus_crowd", {{"p_count", 5'000}, {"p_weeks", 8}});
      added = r.value("students", 0LL);
      focusSessions += r.value("sessions", 0LL);
    }
    // Her first cockpit after the crowd arrived: what a fresh start of the day costs.
    const gint64 t0 = g_get_monotonic_time();
    rpc("get_focus_cockpit", json::object());
    firstCockpitMs = static_cast<double>(g_get_monotonic_time() - t0) / 1000.0;
    const json board = rpc("get_timer_weekly_ranking", {{"p_scope", "nacional"}});
    username = board.at("current_user").value("username", "");
    for (const auto& e : board.at("entries"))
      if (!e.value("is_current_user", false) && otherUsername.empty())
        otherUsername = e.value("username", "");
    if (username.empty() || otherUsername.empty())
      throw std::runtime_error("the focus board names nobody: " + board.dump().substr(0, 300));
  }
  // The server's clock: it started at kAt when this process started it.
  long long serverNowMs() const { return kAt + (g_get_monotonic_time() - startedUs) / 1000; }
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
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(pexaro::bench::iterations(10));
BENCHMARK_CAPTURE(BM_Ranking, nacional_all, "nacional", "all")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(pexaro::bench::iterations(10));
BENCHMARK_CAPTURE(BM_Ranking, estadual_week, "estadual", "week")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(pexaro::bench::iterations(10));
BENCHMARK_CAPTURE(BM_Ranking, liga_week, "liga", "week")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(pexaro::bench::iterations(10));
BENCHMARK_CAPTURE(BM_Ranking, amigos_all, "amigos", "all")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(pexaro::bench::iterations(10));

void BM_Summary(benchmark::State& state) {
  timeCall(state, "get_my_league_summary", json::object());
}
BENCHMARK(BM_Summary)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(pexaro::bench::iterations(10));

void BM_MyLeagues(benchmark::State& state) {
  timeCall(state, "get_my_leagues", json::object());
}
BENCHMARK(BM_MyLeagues)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(pexaro::bench::iterations(10));

void BM_ClassBoard(benchmark::State& state) {
  timeCall(state, "get_league_board", {{"p_league_id", crowd().classId}, {"p_period", "week"}});
}
BENCHMARK(BM_ClassBoard)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(pexaro::bench::iterations(10));

void BM_FocusBoard(benchmark::State& state, const char* scope) {
  json params{{"p_scope", scope}, {"p_limit", 30}};
  if (std::string(scope) == "estadual") params["p_state_code"] = "SP";
  timeCall(state, "get_timer_weekly_ranking", params);
  state.counters["sessions"] = static_cast<double>(crowd().focusSessions);
}
BENCHMARK_CAPTURE(BM_FocusBoard, nacional, "nacional")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(pexaro::bench::iterations(10));
BENCHMARK_CAPTURE(BM_FocusBoard, estadual, "estadual")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(pexaro::bench::iterations(10));

void BM_Showcase(benchmark::State& state, bool own) {
  timeCall(state, "get_profile_showcase",
           {{"p_username", own ? crowd().username : crowd().otherUsername}});
}
BENCHMARK_CAPTURE(BM_Showcase, own, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(pexaro::bench::iterations(10));
BENCHMARK_CAPTURE(BM_Showcase, other, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(pexaro::bench::iterations(10));

void BM_Cockpit(benchmark::State& state) {
  timeCall(state, "get_focus_cockpit", json::object());
  state.counters["first_ms"] = crowd().firstCockpitMs;
}
BENCHMARK(BM_Cockpit)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(pexaro::bench::iterations(10));

void BM_AnchorPlainSqlBoard(benchmark::State& state) {
  timeCall(state, "dev_league_plain_board", json::object());
}
BENCHMARK(BM_AnchorPlainSqlBoard)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(pexaro::bench::iterations(10));

// ---- the concurrent mix

// One client: a student of her own on a session of her own, keeping `depth` requests in flight.
struct MixClient {
  SoupSession* session = nullptr;
  std::string bearer;
  int index = 0;
  long long posted = 0;            // sessions saved so far (each a slot of its own)
  std::vector<std::string> saved;  // their ids, once answered
};

struct MixRun {
  Crowd& crowd;
  bool anchor = false;
  gint64 endUs = 0;
  int inFlight = 0;
  std::mt19937 rng{20260312};
  std::vector<double> latenciesMs;
  long long errors = 0, writes = 0;
  std::string firstError;
  GMainLoop* loop = nullptr;
  bool offline = false;  // sessions of past days
};

struct MixCall {
  MixRun* run;
  MixClient* client;
  gint64 sentUs;
  bool write;
  std::string savedId;  // a session this call saves
  SoupMessage* msg;
};

SoupMessage* mixMessage(const std::string& method, const std::string& url, const json& body,
                        const std::string& bearer) {
  SoupMessage* m = soup_message_new(method.c_str(), url.c_str());
  SoupMessageHeaders* h = soup_message_get_request_headers(m);
  soup_message_headers_append(h, "apikey", DevBackendProcess::kKey);
  soup_message_headers_append(h, "Authorization", ("Bearer " + bearer).c_str());
  if (!body.is_null()) {
    const std::string text = body.dump();
    GBytes* b = g_bytes_new(text.data(), text.size());
    soup_message_set_request_body_from_bytes(m, "application/json", b);
    g_bytes_unref(b);
  }
  return m;
}

std::string mixUuid(int client, long long n) {
  char id[40];
  std::snprintf(id, sizeof id, "3f1e%04d-0000-4000-8000-%012lld", client, n);
  return id;
}

void mixSend(MixRun& run, MixClient& c);

void mixDone(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<MixCall> call(static_cast<MixCall*>(data));
  MixRun& run = *call->run;
  GError* error = nullptr;
  GBytes* reply = soup_session_send_and_read_finish(SOUP_SESSION(source), result, &error);
  const guint status = soup_message_get_status(call->msg);
  run.latenciesMs.push_back(static_cast<double>(g_get_monotonic_time() - call->sentUs) / 1000.0);
  if (!reply || status < 200 || status >= 300) {
    ++run.errors;
    if (run.firstError.empty()) {
      gsize n = 0;
      const char* d = reply ? static_cast<const char*>(g_bytes_get_data(reply, &n)) : nullptr;
      run.firstError = std::to_string(status) + " " +
                       (error ? std::string(error->message) : std::string(d ? d : "", n));
    }
  } else if (!call->savedId.empty()) {
    call->client->saved.push_back(call->savedId);
  }
  if (reply) g_bytes_unref(reply);
  g_clear_error(&error);
  g_object_unref(call->msg);
  --run.inFlight;
  if (g_get_monotonic_time() < run.endUs)
    mixSend(run, *call->client);
  else if (run.inFlight == 0)
    g_main_loop_quit(run.loop);
}

void mixSend(MixRun& run, MixClient& c) {
  const std::string base = run.crowd.server.url();
  auto call = std::make_unique<MixCall>();
  call->run = &run;
  call->client = &c;
  const int roll = static_cast<int>(run.rng() % 100);
  if (run.anchor) {
    call->msg =
        mixMessage("POST", base + "/rest/v1/rpc/dev_league_plain_board", json::object(), c.bearer);
  } else if (roll < 20) {
    // A focus session of five minutes, each in a slot of its own eight minutes before the last
    // (fifteen hours a day at most, within the month the rules take).
    const long long n = c.posted++;
    // Offline: on one of the days 4 to 27 back in turn (past those this week's slots reach), in
    // a slot of its own on that day.
    const long long at = run.offline ? run.crowd.serverNowMs() - 3'600'000LL -
                                           (4 + n % 24) * 86'400'000LL - (n / 24) * 8 * 60'000LL
                                     : run.crowd.serverNowMs() - 3'600'000LL - n * 8 * 60'000LL;
    char start[64];
    GDateTime* dt = g_date_time_new_from_unix_utc(at / 1000);
    gchar* text = g_date_time_format(dt, "%Y-%m-%dT%H:%M:%S.000Z");
    std::snprintf(start, sizeof start, "%s", text);
    g_free(text);
    g_date_time_unref(dt);
    call->savedId = mixUuid(c.index, n);
    call->msg = mixMessage("POST", base + "/rest/v1/timer_sessions",
                           {{"id", call->savedId},
                            {"started_at", start},
                            {"duration_seconds", 300},
                            {"activity_type", "estudo"}},
                           c.bearer);
    call->write = true;
  } else if (roll < 30 && !c.saved.empty()) {
    const std::string& id = c.saved[run.rng() % c.saved.size()];
    call->msg = mixMessage("PATCH", base + "/rest/v1/timer_sessions?id=eq." + id,
                           {{"notes", "revisão " + std::to_string(run.rng() % 1000)}}, c.bearer);
    call->write = true;
  } else if (roll < 40) {
    call->msg = mixMessage("POST", base + "/rest/v1/rpc/set_weekly_timer_goal",
                           {{"p_minutes", 300 + static_cast<int>(run.rng() % 20) * 30}}, c.bearer);
    call->write = true;
  } else if (roll < 52) {
    call->msg = mixMessage("POST", base + "/rest/v1/rpc/get_timer_weekly_ranking",
                           roll < 47 ? json{{"p_scope", "nacional"}}
                                     : json{{"p_scope", "estadual"}, {"p_state_code", "SP"}},
                           c.bearer);
  } else if (roll < 66) {
    call->msg =
        mixMessage("POST", base + "/rest/v1/rpc/get_focus_cockpit", json::object(), c.bearer);
  } else if (roll < 76) {
    call->msg = mixMessage(
        "POST", base + "/rest/v1/rpc/get_profile_showcase",
        {{"p_username", roll < 71 ? run.crowd.username : run.crowd.otherUsername}}, c.bearer);
  } else if (roll < 84) {
    call->msg =
        mixMessage("POST", base + "/rest/v1/rpc/get_league_ranking",
                   {{"p_scope", "nacional"}, {"p_period", "week"}, {"p_limit", 30}}, c.bearer);
  } else {
    call->msg =
        mixMessage("GET", base + "/rest/v1/timer_sessions?select=*&order=started_at.desc&limit=50",
                   json(), c.bearer);
  }
  if (call->write) ++run.writes;
  call->sentUs = g_get_monotonic_time();
  ++run.inFlight;
  SoupMessage* msg = call->msg;
  soup_session_send_and_read_async(c.session, msg, G_PRIORITY_DEFAULT, nullptr, mixDone,
                                   call.release());
}

// The sessions the server holds for one client, counted by the server (PostgREST's exact count).
long long mixStoredSessions(const std::string& base, const MixClient& c) {
  SoupMessage* m =
      mixMessage("GET", base + "/rest/v1/timer_sessions?select=id&limit=1", json(), c.bearer);
  soup_message_headers_append(soup_message_get_request_headers(m), "Prefer", "count=exact");
  GError* error = nullptr;
  GBytes* reply = soup_session_send_and_read(c.session, m, nullptr, &error);
  const char* range =
      soup_message_headers_get_one(soup_message_get_response_headers(m), "Content-Range");
  const char* slash = range ? std::strchr(range, '/') : nullptr;
  const long long stored = slash ? std::atoll(slash + 1) : -1;
  if (reply) g_bytes_unref(reply);
  g_clear_error(&error);
  g_object_unref(m);
  return stored;
}

std::vector<MixClient>& mixClients() {
  static std::vector<MixClient> clients = [] {
    auto& c = crowd();
    std::vector<MixClient> out(20);
    for (int i = 0; i < 20; ++i) {
      const std::string email = "mix" + std::to_string(i) + "@pexaro.dev";
      const json session =
          json::parse(send(c.server.url() + "/auth/v1/signup",
                           json{{"email", email}, {"password", "pexaro123"}}.dump(), ""));
      out[i].bearer = session.at("access_token").get<std::string>();
      out[i].index = i;
      // Ten connections of her own, as a client with ten requests in flight keeps.
      out[i].session = soup_session_new_with_options("max-conns", 10, "max-conns-per-host", 10,
                                                     "timeout", 30, nullptr);
    }
    return out;
  }();
  return clients;
}

void BM_ConcurrentMix(benchmark::State& state, bool anchor, bool offline = false) {
  auto& c = crowd();
  auto& clients = mixClients();
  const char* env = std::getenv("PEXARO_MIX_SECONDS");
  const double seconds = pexaro::bench::runOnce() ? 1.0 : (env ? std::atof(env) : 10.0);
  MixRun run{c, false, 0, 0, std::mt19937(20260312), {}, 0, 0, {}, nullptr};
  run.anchor = anchor;
  run.offline = offline;
  auto poolStat = [&](const char* key) {
    const json stats = json::parse(c.server.get("/_dev/stats"), nullptr, false);
    return stats.is_object() ? stats.value(key, 0LL) : 0LL;
  };
  const long long rerunBefore = poolStat("rerun_reads");
  for (auto _ : state) {
    run.loop = g_main_loop_new(nullptr, FALSE);
    run.endUs = g_get_monotonic_time() + static_cast<gint64>(seconds * 1e6);
    for (auto& client : clients)
      for (int k = 0; k < 10; ++k) mixSend(run, client);
    g_main_loop_run(run.loop);
    g_main_loop_unref(run.loop);
  }
  // A write lost is a session the server answered for and does not hold (or holds twice).
  long long lost = 0;
  if (!anchor)
    for (const auto& client : clients)
      lost += std::llabs(mixStoredSessions(c.server.url(), client) -
                         static_cast<long long>(client.saved.size()));
  std::vector<double> l = run.latenciesMs;
  std::sort(l.begin(), l.end());
  auto pct = [&](double p) {
    return l.empty() ? 0.0 : l[std::min(l.size() - 1, static_cast<std::size_t>(p * l.size()))];
  };
  state.counters["calls"] = static_cast<double>(l.size());
  state.counters["calls_per_s"] = static_cast<double>(l.size()) / seconds;
  state.counters["writes_pct"] = l.empty() ? 0 : 100.0 * static_cast<double>(run.writes) / l.size();
  state.counters["p50_ms"] = pct(0.50);
  state.counters["p99_ms"] = pct(0.99);
  state.counters["max_ms"] = l.empty() ? 0 : l.back();
  state.counters["errors"] = static_cast<double>(run.errors);
  state.counters["lost_writes"] = static_cast<double>(lost);
  // Reads that wrote after all, and were run again by the writer.
  state.counters["rerun_reads"] = static_cast<double>(poolStat("rerun_reads") - rerunBefore);
  if (run.errors > 0) state.SetLabel("first error: " + run.firstError.substr(0, 200));
}
BENCHMARK_CAPTURE(BM_ConcurrentMix, mix, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ConcurrentMix, mix_offline, false, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ConcurrentMix, mix_anchor, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
