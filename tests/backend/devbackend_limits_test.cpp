// The dev backend at the edges of what one request may ask: numbers at the ends of 64 bits in
// every numeric procedure parameter, bodies past the size cap, and orderings past any sane length.

#include <arpa/inet.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "devbackend_process.h"
#include "support/devbackend_requests.h"

namespace {

using nlohmann::json;
using pexaro::test::DevBackendProcess;

using LimitReply = pexaro::test::DevReply;
using pexaro::test::devRequest;

bool alive(const DevBackendProcess& server) {
  return pexaro::test::devServerAnswers(server);
}

std::string signIn(const DevBackendProcess& server, const std::string& email) {
  return pexaro::test::devSignIn(server, email);
}

// Every numeric parameter of the procedures, each at the ends of 64 bits and one past them
// (2^63 reads as an unsigned number).
TEST(DevBackendLimits, NumericParametersAtTheEndsOf64BitsNeverEndTheServer) {
  DevBackendProcess server;
  const std::string token = signIn(server, "aluna@pexaro.dev");
  ASSERT_FALSE(token.empty());
  struct Proc {
    const char* name;
    std::vector<const char*> params;
  };
  const std::vector<Proc> procs = {
      {"get_my_simulation_raw", {"p_days", "p_limit", "p_offset"}},
      {"get_my_simulation_analytics", {"p_days"}},
      {"get_individual_simulation_stats", {"p_limit"}},
      {"get_simulation_insights", {"p_days"}},
      {"get_my_simulation_rivals", {"p_limit", "p_days"}},
      {"get_user_simulations", {"p_limit", "p_offset"}},
      {"get_my_daily_xp", {"p_days"}},
      {"get_my_subject_performance", {"p_days"}},
      {"get_filtered_questions_by_status", {"p_limit", "p_offset"}},
      {"get_enem_questions", {"p_limit", "p_offset"}},
      {"get_olympiad_question_configs", {"p_limit"}},
      {"get_enem_question_configs", {"p_limit"}},
      {"get_weekly_challenge_ranking", {"p_limit"}},
      {"update_birth_date", {"p_year", "p_month"}},
  };
  const char* kValues[] = {"9223372036854775807", "-9223372036854775807", "9223372036854775808",
                           "-9223372036854775808"};
  for (const auto& proc : procs) {
    for (const char* param : proc.params) {
      for (const char* value : kValues) {
        SCOPED_TRACE(std::string(proc.name) + " " + param + "=" + value);
        const std::string body = std::string("{\"") + param + "\":" + value + "}";
        LimitReply r =
            devRequest(server, "POST", std::string("/rest/v1/rpc/") + proc.name, token, body);
        EXPECT_GT(r.status, 0) << "no answer";
        EXPECT_LT(r.status, 500) << r.body;
        ASSERT_TRUE(alive(server)) << "the server ended";
      }
    }
  }
}

TEST(DevBackendLimits, RawRowsWithTheLargestDayCountAreEveryFinishedExam) {
  DevBackendProcess server;
  const std::string token = signIn(server, "aluna@pexaro.dev");
  auto rows = [&](const std::string& days) {
    LimitReply r = devRequest(server, "POST", "/rest/v1/rpc/get_my_simulation_raw", token,
                              "{\"p_days\":" + days + ",\"p_limit\":2000}");
    EXPECT_EQ(r.status, 200) << r.body;
    return json::parse(r.body, nullptr, false)["rows"].size();
  };
  const auto all = rows("null");
  ASSERT_GT(all, 0u);
  EXPECT_EQ(rows("9223372036854775807"), all);
  EXPECT_EQ(rows("36500"), all);
  // A day count under one is one day: only this week's exams, never none or all by wrapping.
  const auto lowest = rows("-9223372036854775808");
  EXPECT_EQ(lowest, rows("1"));
  EXPECT_LT(lowest, all);
}

// A long history read through indexes: every reader sees every copy, and the raw rows stop at
// their page.
TEST(DevBackendLimits, LongHistoriesAreReadWhole) {
  DevBackendProcess server;
  const std::string token = signIn(server, "aluna@pexaro.dev");
  auto call = [&](const char* proc, const json& params) {
    LimitReply r =
        devRequest(server, "POST", std::string("/rest/v1/rpc/") + proc, token, params.dump());
    EXPECT_EQ(r.status, 200) << proc << " " << r.body.substr(0, 200);
    return json::parse(r.body, nullptr, false);
  };
  const json before = call("get_individual_simulation_stats", {{"p_limit", 100}});
  const long long seeded = before["summary"]["total_simulations"].get<long long>();
  ASSERT_GT(seeded, 0);
  constexpr long long kCopies = 600;
  ASSERT_EQ(call("dev_sim_copy_history", {{"p_copies", kCopies}}).value("copied", 0LL), kCopies);
  const json after = call("get_individual_simulation_stats", {{"p_limit", 100}});
  EXPECT_EQ(after["summary"]["total_simulations"], seeded + kCopies);
  EXPECT_EQ(after["score_history"].size(), 100u);
  EXPECT_EQ(after["recent"].size(), 10u);
  EXPECT_EQ(call("get_my_simulation_raw", {{"p_limit", 2000}})["rows"].size(), 2000u);
  EXPECT_TRUE(call("get_my_simulation_analytics", {{"p_days", 3650}}).value("success", false));
  EXPECT_TRUE(call("get_simulation_insights", {{"p_room_id", after["recent"][0]["room_id"]}})
                  .contains("pace"));
  EXPECT_TRUE(call("get_my_simulation_rivals", {{"p_limit", 50}}).is_object());
  EXPECT_TRUE(call("get_user_simulations", {{"p_group", "finished"}, {"p_limit", 50}})
                  .value("success", false));
}

// The figures the statistics add up in SQL against the answer rows the raw export reads from
// each exam's own answers: per level, per year and in all, for the seeded history and again
// once it has been copied.
TEST(DevBackendLimits, TheStatisticsAddUpTheRawAnswers) {
  DevBackendProcess server;
  const std::string token = signIn(server, "aluna@pexaro.dev");
  auto call = [&](const char* proc, const json& params) {
    LimitReply r =
        devRequest(server, "POST", std::string("/rest/v1/rpc/") + proc, token, params.dump());
    EXPECT_EQ(r.status, 200) << proc << " " << r.body.substr(0, 200);
    return r.json();
  };
  struct Sums {
    long long total = 0, correct = 0, seconds = 0;
  };
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    std::map<long long, Sums> byLevel, byYear;
    long long answered = 0, right = 0, blank = 0;
    const json raw = call("get_my_simulation_raw", {{"p_limit", 2000}});
    for (const auto& row : raw["rows"]) {
      const bool given =
          row["selected_answer"].is_string() && !row["selected_answer"].get<std::string>().empty();
      if (!given) {
        ++blank;
        continue;
      }
      const bool ok = row["is_correct"].get<bool>();
      ++answered;
      right += ok;
      for (auto* m : {&byLevel, &byYear}) {
        const long long key = m == &byLevel ? row["difficulty"].get<long long>()
                                            : row["question_year"].get<long long>();
        if (m == &byYear && key <= 0) continue;
        Sums& sums = (*m)[key];
        ++sums.total;
        sums.correct += ok;
        sums.seconds += row["seconds"].get<long long>();
      }
    }
    ASSERT_GT(answered, 0);
    const json a = call("get_my_simulation_analytics", json::object());
    EXPECT_EQ(a["summary"]["questions_answered"], answered);
    EXPECT_EQ(a["summary"]["correct"], right);
    EXPECT_EQ(a["summary"]["blank"], blank);
    ASSERT_EQ(a["by_difficulty"].size(), byLevel.size());
    for (const auto& row : a["by_difficulty"]) {
      const Sums& sums = byLevel[row["difficulty"].get<long long>()];
      EXPECT_EQ(row["total"], sums.total) << row.dump();
      EXPECT_EQ(row["correct"], sums.correct) << row.dump();
      EXPECT_EQ(row["avg_seconds"], sums.seconds / sums.total) << row.dump();
    }
    ASSERT_EQ(a["by_year"].size(), byYear.size());
    for (const auto& row : a["by_year"]) {
      const Sums& sums = byYear[row["year"].get<long long>()];
      EXPECT_EQ(row["total"], sums.total) << row.dump();
      EXPECT_EQ(row["correct"], sums.correct) << row.dump();
    }
    const json individual = call("get_individual_simulation_stats", {{"p_limit", 100}});
    long long perDiscipline = 0;
    for (const auto& d : individual["by_discipline"])
      perDiscipline += d["total_q"].get<long long>();
    EXPECT_EQ(perDiscipline, answered + blank);
    EXPECT_EQ(individual["summary"]["total_questions"], answered + blank);
  };
  check("seeded");
  ASSERT_EQ(call("dev_sim_copy_history", {{"p_copies", 45}}).value("copied", 0LL), 45);
  check("copied");
}

TEST(DevBackendLimits, BodiesPastOneMegabyteAre413) {
  DevBackendProcess server;
  const std::string token = signIn(server, "aluna@pexaro.dev");
  const std::string big = "{\"p_title\":\"" + std::string(1024 * 1024, 'a') + "\"}";
  struct Case {
    const char* method;
    const char* path;
  };
  for (const Case& c :
       {Case{"POST", "/rest/v1/rpc/dev_echo"}, Case{"POST", "/rest/v1/dev_notes"},
        Case{"PATCH", "/rest/v1/dev_notes?id=eq.1"}, Case{"POST", "/auth/v1/signup"}}) {
    SCOPED_TRACE(std::string(c.method) + " " + c.path);
    LimitReply r = devRequest(server, c.method, c.path, token, big);
    EXPECT_EQ(r.status, 413) << r.body.substr(0, 200);
    ASSERT_TRUE(alive(server));
  }
  // Just under the cap is read as usual.
  const std::string fits = "{\"p\":\"" + std::string(1000 * 1000 - 16, 'b') + "\"}";
  EXPECT_EQ(devRequest(server, "POST", "/rest/v1/rpc/dev_echo", token, fits).status, 200);
}

// libsoup drops a request whose head passes 64 KB before any handler sees it: the server answers
// it 414 all the same, whether the client is still sending (the rest is read and dropped, so its
// kernel does not reset the connection before the answer is read) or has sent it all.
TEST(DevBackendLimits, AnOverlongUrlIs414) {
  DevBackendProcess server;
  const std::string token = signIn(server, "aluna@pexaro.dev");
  for (std::size_t length : {70'000u, 400'000u}) {
    SCOPED_TRACE(length);
    const LimitReply r =
        devRequest(server, "GET",
                   "/rest/v1/user_profiles?select=name&name=eq." + std::string(length, 'a'), token);
    EXPECT_EQ(r.status, 414) << r.body.substr(0, 200);
    EXPECT_EQ(r.json().value("message", ""), "URI Too Long");
    ASSERT_TRUE(alive(server));
  }
  // Under the bound, a long filter is read as usual.
  const LimitReply fits =
      devRequest(server, "GET",
                 "/rest/v1/user_profiles?select=name&name=eq." + std::string(60'000, 'a'), token);
  EXPECT_EQ(fits.status, 200) << fits.body.substr(0, 200);
  EXPECT_EQ(fits.json(), json::array());
}

// A chunked body sent over a raw socket as fast as the server reads it, until `total` bytes or
// an answer; the status line of the answer and how much was sent before it came.
struct ChunkedSend {
  std::string statusLine, reply;
  std::size_t sent = 0;
};

ChunkedSend sendChunked(const DevBackendProcess& server, std::size_t total) {
  ChunkedSend out;
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(server.port()));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return out;
  }
  const std::string head = std::string(
                               "POST /rest/v1/rpc/dev_echo HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                               "apikey: ") +
                           DevBackendProcess::kKey +
                           "\r\nContent-Type: application/json\r\n"
                           "Transfer-Encoding: chunked\r\n\r\n";
  (void)!write(fd, head.data(), head.size());
  const std::string open = "{\"p\":\"", piece(64 * 1024, 'c');
  std::string pending;
  bool finished = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    if (pending.empty() && !finished) {
      if (out.sent >= total) {
        pending = "2\r\n\"}\r\n0\r\n\r\n";
        finished = true;
      } else {
        const std::string data = (out.sent == 0 ? open : std::string()) + piece;
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", data.size());
        pending = size + data + "\r\n";
        out.sent += piece.size();
      }
    }
    pollfd p{fd, static_cast<short>(POLLIN | (pending.empty() ? 0 : POLLOUT)), 0};
    if (poll(&p, 1, 1000) <= 0) continue;
    if (p.revents & (POLLIN | POLLHUP | POLLERR)) {
      char buf[4096];
      ssize_t n = read(fd, buf, sizeof buf);
      if (n <= 0) break;
      out.reply.append(buf, static_cast<std::size_t>(n));
      if (out.reply.find("\r\n\r\n") != std::string::npos) break;
      continue;
    }
    if (p.revents & POLLOUT) {
      ssize_t n = send(fd, pending.data(), pending.size(), MSG_NOSIGNAL);
      if (n < 0) {
        // The server stopped reading and closed: its answer is still there to read.
        pending.clear();
        finished = true;
        continue;
      }
      pending.erase(0, static_cast<std::size_t>(n));
    }
  }
  close(fd);
  out.statusLine = out.reply.substr(0, out.reply.find("\r\n"));
  return out;
}

// A chunked body has no length to refuse up front: it is cut off where it passes the cap, while
// it is still arriving, and never gathered whole.
TEST(DevBackendLimits, AChunkedBodyIsRefusedAtTheCapWhileItArrives) {
  DevBackendProcess server;
  constexpr std::size_t kEndless = 256u * 1024 * 1024;
  ChunkedSend big = sendChunked(server, kEndless);
  EXPECT_EQ(big.statusLine, "HTTP/1.1 413 Request Entity Too Large") << big.reply.substr(0, 200);
  // Socket buffers hold a few megabytes; the rest was never read.
  EXPECT_LT(big.sent, 64u * 1024 * 1024);
  EXPECT_NE(big.reply.find("Request Entity Too Large"), std::string::npos);
  ASSERT_TRUE(alive(server));
  // A chunked body under the cap is read as usual.
  ChunkedSend small = sendChunked(server, 256 * 1024);
  EXPECT_EQ(small.statusLine, "HTTP/1.1 200 OK") << small.reply.substr(0, 200);
}

TEST(DevBackendLimits, AnOverlongOrderIs400) {
  DevBackendProcess server;
  const std::string token = signIn(server, "aluna@pexaro.dev");
  std::string order = "id";
  for (int i = 0; i < 3000; ++i) order += ",id.desc";
  LimitReply r = devRequest(server, "GET", "/rest/v1/dev_notes?order=" + order, token);
  EXPECT_EQ(r.status, 400) << r.body.substr(0, 200);
  EXPECT_EQ(json::parse(r.body, nullptr, false).value("code", ""), "PGRST100");
  EXPECT_LT(r.body.size(), 1000u) << "the refusal does not echo the whole ordering";
  ASSERT_TRUE(alive(server));
  // Short, but more terms than any table has columns.
  std::string many = "id";
  for (int i = 0; i < 100; ++i) many += ",title";
  EXPECT_EQ(devRequest(server, "GET", "/rest/v1/dev_notes?order=" + many, token).status, 400);
  EXPECT_EQ(devRequest(server, "GET", "/rest/v1/dev_notes?order=id.desc,title", token).status, 200);
}

}  // namespace
