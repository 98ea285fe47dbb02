// The dev backend's reads on its pool of reading connections: each read sees every write
// committed before it was sent (the boards' kept totals included), reads and writes at once
// lose nothing, and a read that writes after all (a new student's first standing) is run by the
// writer.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "backend.h"
#include "brasilia_day.h"
#include "devbackend_process.h"
#include "support/devbackend_requests.h"

namespace {

using nlohmann::json;
using pexaro::test::DevBackendProcess;
using pexaro::test::DevReply;
using pexaro::test::devRequest;

// Wednesday 30 December 2026, 15:00 in Brasília.
constexpr long long kPoolNowMs = 1798653600000;

// Today at 03:00 in Brasília plus `slot` times six minutes: hours no seeded session uses.
std::string poolSlot(int slot) {
  const long long day = devbackend::brasiliaDayIndex(kPoolNowMs);
  return devbackend::Backend::isoFromMs(day * devbackend::kDayMs - devbackend::kBrasiliaOffsetMs +
                                        3 * 3'600'000LL + slot * 6 * 60'000LL);
}

std::string poolSessionId(int owner, int n) {
  char id[40];
  std::snprintf(id, sizeof id, "9001%04d-0000-4000-8000-%012d", owner, n);
  return id;
}

struct PoolClient {
  const DevBackendProcess& server;
  std::string token;
  DevReply rpc(const std::string& name, const json& params = json::object()) const {
    return devRequest(server, "POST", "/rest/v1/rpc/" + name, token, params.dump());
  }
  DevReply saveSession(int owner, int n) const {
    return devRequest(server, "POST", "/rest/v1/timer_sessions", token,
                      json{{"id", poolSessionId(owner, n)},
                           {"started_at", poolSlot(n)},
                           {"duration_seconds", 300},
                           {"activity_type", "estudo"}}
                          .dump());
  }
  long long weekSeconds() const {
    const json board = rpc("get_timer_weekly_ranking", {{"p_scope", "nacional"}}).json();
    return board.contains("current_user") && board["current_user"].is_object()
               ? board["current_user"].value("total_seconds", 0LL)
               : -1;
  }
  std::size_t sessionsSaved(int owner) const {
    const json rows =
        devRequest(server, "GET", "/rest/v1/timer_sessions?select=id&limit=1000", token).json();
    std::size_t n = 0;
    const std::string prefix = poolSessionId(owner, 0).substr(0, 8);
    for (const auto& r : rows) n += r.value("id", "").rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
};

json poolStats(const DevBackendProcess& server) {
  return json::parse(server.get("/_dev/stats"), nullptr, false);
}

PoolClient newStudent(const DevBackendProcess& server, const std::string& email) {
  const DevReply r = devRequest(server, "POST", "/auth/v1/signup", {},
                                json{{"email", email}, {"password", "pexaro123"}}.dump());
  EXPECT_EQ(r.status, 200) << r.body;
  return PoolClient{server, r.json().value("access_token", "")};
}

TEST(DevBackendReadPool, EveryReadSeesTheWritesCommittedBeforeIt) {
  DevBackendProcess server{DevBackendProcess::at(kPoolNowMs)};
  ASSERT_GT(poolStats(server).value("read_connections", 0), 0);
  PoolClient aluna{server, pexaro::test::devSignIn(server, "aluna@pexaro.dev")};
  const long long before = aluna.weekSeconds();
  ASSERT_GE(before, 0);
  // Every reading connection has its own kept totals by now (four reads at once).
  {
    std::vector<std::thread> warm;
    for (int i = 0; i < 4; ++i) warm.emplace_back([&] { aluna.weekSeconds(); });
    for (auto& t : warm) t.join();
  }
  for (int n = 0; n < 16; ++n) {
    SCOPED_TRACE(n);
    const DevReply saved = aluna.saveSession(1, n);
    ASSERT_EQ(saved.status, 201) << saved.body;
    // The very next read, on whichever connection takes it.
    EXPECT_EQ(aluna.weekSeconds(), before + 300 * (n + 1));
    EXPECT_EQ(aluna.sessionsSaved(1), static_cast<std::size_t>(n + 1));
  }
  const json stats = poolStats(server);
  EXPECT_GT(stats.value("pooled_reads", 0), 32) << stats.dump();
}

TEST(DevBackendReadPool, ReadsAndWritesAtOnceLoseNothing) {
  DevBackendProcess server{DevBackendProcess::at(kPoolNowMs)};
  constexpr int kWriters = 3, kSessions = 12, kReaders = 6, kReads = 25;
  std::vector<PoolClient> writers;
  for (int w = 0; w < kWriters; ++w)
    writers.push_back(newStudent(server, "pool" + std::to_string(w) + "@pexaro.dev"));
  PoolClient aluna{server, pexaro::test::devSignIn(server, "aluna@pexaro.dev")};
  const long long alunaBefore = aluna.weekSeconds();
  ASSERT_GE(alunaBefore, 0);
  std::atomic<int> failed{0};
  std::string firstFailure;
  std::mutex failureLock;
  auto fail = [&](const DevReply& r) {
    if (++failed == 1) {
      std::lock_guard<std::mutex> hold(failureLock);
      firstFailure = std::to_string(r.status) + " " + r.body.substr(0, 200);
    }
  };
  std::vector<std::thread> threads;
  for (int w = 0; w < kWriters; ++w)
    threads.emplace_back([&, w] {
      for (int n = 0; n < kSessions; ++n)
        if (DevReply r = writers[w].saveSession(w + 2, n); r.status != 201) fail(r);
    });
  // She writes too, so that the boards' kept totals change under the reads.
  threads.emplace_back([&] {
    for (int n = 0; n < kSessions; ++n)
      if (DevReply r = aluna.saveSession(1, n); r.status != 201) fail(r);
  });
  for (int i = 0; i < kReaders; ++i)
    threads.emplace_back([&, i] {
      for (int k = 0; k < kReads; ++k) {
        DevReply r = (k + i) % 3 == 0 ? aluna.rpc("get_focus_cockpit")
                     : (k + i) % 3 == 1
                         ? aluna.rpc("get_timer_weekly_ranking", {{"p_scope", "nacional"}})
                         : devRequest(server, "GET", "/rest/v1/timer_sessions?select=id&limit=5",
                                      aluna.token);
        if (r.status != 200) fail(r);
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(failed.load(), 0) << firstFailure;
  for (int w = 0; w < kWriters; ++w)
    EXPECT_EQ(writers[w].sessionsSaved(w + 2), static_cast<std::size_t>(kSessions)) << w;
  EXPECT_EQ(aluna.sessionsSaved(1), static_cast<std::size_t>(kSessions));
  EXPECT_EQ(aluna.weekSeconds(), alunaBefore + 300LL * kSessions);
  const json stats = poolStats(server);
  // Every read went to the pool; a cockpit that credited her new sessions (a write) went on to
  // the writer.
  EXPECT_GE(stats.value("pooled_reads", 0) + stats.value("rerun_reads", 0), kReaders * kReads)
      << stats.dump();
  EXPECT_GT(stats.value("pooled_reads", 0), stats.value("rerun_reads", 0)) << stats.dump();
}

// A new student's first league board gives her a standing, a write: that call is answered by
// the writer, and the next one (a read) by the pool.
TEST(DevBackendReadPool, AReadThatWritesIsRunByTheWriter) {
  DevBackendProcess server{DevBackendProcess::at(kPoolNowMs)};
  PoolClient nova = newStudent(server, "nova.liga@pexaro.dev");
  const json board = json{{"p_scope", "nacional"}, {"p_period", "week"}, {"p_limit", 30}};
  const json before = poolStats(server);
  DevReply first = nova.rpc("get_league_ranking", board);
  ASSERT_EQ(first.status, 200) << first.body.substr(0, 300);
  const json after = poolStats(server);
  EXPECT_EQ(after.value("rerun_reads", 0), before.value("rerun_reads", 0) + 1) << after.dump();
  DevReply second = nova.rpc("get_league_ranking", board);
  ASSERT_EQ(second.status, 200) << second.body.substr(0, 300);
  const json last = poolStats(server);
  EXPECT_EQ(last.value("rerun_reads", 0), after.value("rerun_reads", 0)) << last.dump();
  EXPECT_EQ(last.value("pooled_reads", 0), after.value("pooled_reads", 0) + 1) << last.dump();
}

// A session saved through its table is credited in the write's own transaction: the cockpit
// after it has nothing left to write and is answered by the pool, with the session's XP; a
// session deleted takes its XP back the same way.
TEST(DevBackendReadPool, ASessionWrittenIsCreditedByItsWrite) {
  DevBackendProcess server{DevBackendProcess::at(kPoolNowMs)};
  PoolClient nova = newStudent(server, "nova.foco@pexaro.dev");
  auto creditedToday = [&] {
    const json before = poolStats(server);
    const DevReply cockpit = nova.rpc("get_focus_cockpit");
    EXPECT_EQ(cockpit.status, 200) << cockpit.body.substr(0, 300);
    const json after = poolStats(server);
    EXPECT_EQ(after.value("rerun_reads", 0), before.value("rerun_reads", 0)) << after.dump();
    EXPECT_EQ(after.value("pooled_reads", 0), before.value("pooled_reads", 0) + 1) << after.dump();
    const json reply = cockpit.json();
    return reply.contains("today") ? reply["today"].value("xp_credited", -1LL) : -1LL;
  };
  // Her first cockpit gives her a standing, a write of its own.
  ASSERT_EQ(nova.rpc("get_focus_cockpit").status, 200);
  ASSERT_EQ(nova.saveSession(7, 0).status, 201);
  EXPECT_EQ(creditedToday(), 5) << "five minutes at the full rate";
  ASSERT_EQ(devRequest(server, "DELETE", "/rest/v1/timer_sessions?id=eq." + poolSessionId(7, 0),
                       nova.token)
                .status,
            204);
  EXPECT_EQ(creditedToday(), 0);
}

// Without reading connections every read is served on the server loop, as before the pool.
TEST(DevBackendReadPool, WithoutReadConnectionsEveryReadIsServedOnTheLoop) {
  DevBackendProcess server({"--read-connections", "0"});
  EXPECT_EQ(poolStats(server).value("read_connections", -1), 0);
  PoolClient aluna{server, pexaro::test::devSignIn(server, "aluna@pexaro.dev")};
  EXPECT_GE(aluna.weekSeconds(), 0);
  EXPECT_EQ(poolStats(server).value("pooled_reads", -1), 0);
}

}  // namespace
