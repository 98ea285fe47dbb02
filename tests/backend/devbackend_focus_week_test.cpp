// The focus seconds each student's timer week (Sunday to Saturday on the Brasília clock) keeps
// beside "timer_sessions": whatever writes a session (the REST path under its rules, plain SQL
// of every verb, a REPLACE, a transaction that rolls back), the kept totals, the weekly focus
// board and the cockpit's race give what the rows themselves add up to, in this week and the
// last, and the week turns at Sunday 00:00.

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "backend.h"
#include "brasilia_day.h"
#include "db.h"
#include "focus_weeks.h"
#include "league_board.h"
#include "registry.h"
#include "server.h"
#include "support/temp_dir.h"

namespace {

using devbackend::kDayMs;
using nlohmann::json;

// Wednesday 30 December 2026, 15:00 in Brasília: its timer week runs from Sunday the 27th.
constexpr long long kWednesday = 1798653600000;

class FocusWeekTest : public ::testing::Test {
 protected:
  void SetUp() override {
    options_.port = 0;
    options_.quiet = true;
    options_.testHooks = true;
    options_.clockStartMs = kWednesday;
    devbackend::Registry registry;
    devbackend::registerFeatures(registry);
    devbackend::registerTestFixtures(registry);
    devbackend::registerSimulationTestSwitches(registry);
    server_ = std::make_unique<devbackend::Server>(options_, std::move(registry));
    server_->start();
    server_->backend().freezeClock(true);
    signIn();
    aluna_ = db().query("SELECT id FROM auth_users WHERE email = ?", {"aluna@pexaro.dev"})
                 .at(0)
                 .at(0)
                 .get<std::string>();
  }
  void signIn() {
    bearer_.clear();
    bearer_ = json::parse(send("POST", "/auth/v1/token",
                               {{"email", "aluna@pexaro.dev"}, {"password", "pexaro123"}},
                               {{"grant_type", "password"}})
                              .body)
                  .value("access_token", "");
    ASSERT_FALSE(bearer_.empty());
  }
  devbackend::Response send(const std::string& method, const std::string& path, const json& body,
                            std::vector<std::pair<std::string, std::string>> query = {}) {
    devbackend::Request r;
    r.method = method;
    r.path = path;
    r.query = std::move(query);
    r.headers["apikey"] = options_.publishableKey;
    if (!bearer_.empty()) r.headers["authorization"] = "Bearer " + bearer_;
    if (!body.is_null()) r.body = body.dump();
    return server_->route(r);
  }
  json rpc(const std::string& name, const json& params = json::object()) {
    return json::parse(send("POST", "/rest/v1/rpc/" + name, params).body, nullptr, false);
  }
  devbackend::Db& db() { return server_->backend().db(); }
  long long now() { return server_->backend().nowMs(); }
  long long thisWeek() { return devbackend::focusWeekOfDay(devbackend::brasiliaDayIndex(now())); }
  // `hour`:00 on the Brasília clock of the day `days` after this week's Sunday.
  std::string at(long long days, int hour) {
    return devbackend::Backend::isoFromMs((thisWeek() + days) * kDayMs -
                                          devbackend::kBrasiliaOffsetMs + hour * 3'600'000LL);
  }

  // Each student's focus seconds of the week starting on Sunday `week`, added up here from the
  // rows themselves: breaks left out, a row past the rules counting a day at most.
  std::map<std::string, long long> fromRows(long long week) {
    std::map<std::string, long long> out;
    for (const auto& r : db().query(
             "SELECT user_id, started_at, duration_seconds, activity_type FROM timer_sessions")) {
      if (!r[0].is_string() || !r[1].is_string() || !r[2].is_number_integer()) continue;
      if (r[3] == "pausa" || r[3] == "descanso") continue;
      GDateTime* dt = g_date_time_new_from_iso8601(r[1].get<std::string>().c_str(), nullptr);
      if (!dt) continue;
      const long long ms = g_date_time_to_unix(dt) * 1000 + g_date_time_get_microsecond(dt) / 1000;
      g_date_time_unref(dt);
      const long long day = devbackend::brasiliaDayIndex(ms);
      if (day < week || day >= week + 7) continue;
      const long long s = std::clamp(r[2].get<long long>(), 0LL, 16 * 3600LL);
      if (s > 0) out[r[0].get<std::string>()] += s;
    }
    return out;
  }
  std::map<std::string, long long> keptRows(long long week) {
    std::map<std::string, long long> out;
    for (const auto& r :
         db().query("SELECT user_id, seconds FROM timer_focus_weeks WHERE week_day = ?", {week}))
      out[r[0].get<std::string>()] = r[1].get<long long>();
    return out;
  }
  // The kept totals of this week and the last, in the table and in memory, the board's rows and
  // her own, and her cockpit's race: all as the rows give them.
  void expectInStep(const std::string& what) {
    SCOPED_TRACE(what);
    const auto rows = fromRows(thisWeek());
    EXPECT_EQ(keptRows(thisWeek()), rows);
    EXPECT_EQ(keptRows(thisWeek() - 7), fromRows(thisWeek() - 7));
    devbackend::CallContext ctx(server_->backend(), std::nullopt);
    EXPECT_EQ(devbackend::currentFocusWeek(ctx).all(), rows);
    const json board = rpc("get_timer_weekly_ranking", {{"p_scope", "nacional"}, {"p_limit", 100}});
    ASSERT_TRUE(board["entries"].is_array()) << board.dump().substr(0, 300);
    long long last = INT64_MAX;
    for (const auto& e : board["entries"]) {
      auto it = rows.find(e.value("user_id", ""));
      ASSERT_NE(it, rows.end()) << e.dump();
      EXPECT_EQ(e.value("total_seconds", -1LL), it->second);
      EXPECT_LE(e.value("total_seconds", 0LL), last);
      last = e.value("total_seconds", 0LL);
    }
    const long long mine = rows.count(aluna_) ? rows.at(aluna_) : 0;
    EXPECT_EQ(board["current_user"].value("total_seconds", -1LL), mine);
    EXPECT_EQ(rpc("get_focus_cockpit")["race"].value("seconds", -1LL), mine);
  }

  devbackend::Options options_;
  std::unique_ptr<devbackend::Server> server_;
  std::string bearer_, aluna_;
};

TEST_F(FocusWeekTest, EveryWriteOfASessionMovesTheKeptTotals) {
  ASSERT_EQ(rpc("dev_league_crowd", {{"p_count", 400}}).value("added", 0LL), 400);
  const json crowd = rpc("dev_focus_crowd", {{"p_count", 400}});
  ASSERT_GT(crowd.value("sessions", 0LL), 400) << crowd.dump();
  expectInStep("as seeded, with a crowd");

  // Through the REST path and its rules: saved, its notes and length changed, deleted.
  const std::string id = "f0c05000-0000-4000-8000-000000000001";
  auto posted = send("POST", "/rest/v1/timer_sessions",
                     {{"id", id},
                      {"started_at", at(1, 3)},
                      {"duration_seconds", 1500},
                      {"activity_type", "estudo"}});
  ASSERT_EQ(posted.status, 201) << posted.body;
  expectInStep("a session saved");
  auto patched = send("PATCH", "/rest/v1/timer_sessions",
                      {{"duration_seconds", 2400}, {"notes", "revisão"}}, {{"id", "eq." + id}});
  ASSERT_LT(patched.status, 300) << patched.body;
  expectInStep("a session made longer");
  ASSERT_LT(send("DELETE", "/rest/v1/timer_sessions", nullptr, {{"id", "eq." + id}}).status, 300);
  expectInStep("a session deleted");

  // Plain SQL of every verb over the crowd's rows: lengths changed, rows moved a week back and
  // into this week, focus turned into a break and back, rows deleted, a REPLACE of a row.
  db().query(
      "UPDATE timer_sessions SET duration_seconds = duration_seconds + 60 WHERE rowid % 5 = 0");
  db().query("UPDATE timer_sessions SET started_at = ? WHERE rowid % 9 = 0", {at(-5, 10)});
  db().query("UPDATE timer_sessions SET started_at = ? WHERE rowid % 13 = 0", {at(2, 4)});
  db().query("UPDATE timer_sessions SET activity_type = 'pausa' WHERE rowid % 7 = 0");
  db().query("UPDATE timer_sessions SET activity_type = 'estudo' WHERE rowid % 14 = 0");
  db().query("DELETE FROM timer_sessions WHERE rowid % 11 = 0");
  const auto some =
      db().query("SELECT id, user_id FROM timer_sessions WHERE rowid % 17 = 0 LIMIT 1");
  ASSERT_EQ(some.size(), 1u);
  db().query(
      "INSERT OR REPLACE INTO timer_sessions (id, user_id, started_at, saved_at, duration_seconds, "
      "activity_type, mode, tags, source, created_at) VALUES (?, ?, ?, ?, 3000, 'estudo', "
      "'stopwatch', '[]', 'app', ?)",
      {some[0][0], some[0][1], at(0, 9), at(0, 10), at(0, 10)});
  // A row past the rules (more than a day) counts a day; one without an offset counts nothing.
  db().query(
      "INSERT INTO timer_sessions (id, user_id, started_at, saved_at, duration_seconds, "
      "activity_type, mode, tags, source, created_at) VALUES (?, ?, ?, ?, 200000, 'estudo', "
      "'stopwatch', '[]', 'app', ?), (?, ?, '2026-12-29T10:00:00', ?, 900, 'estudo', 'stopwatch', "
      "'[]', 'app', ?)",
      {"f0c05000-0000-4000-8000-000000000002", aluna_, at(0, 2), at(0, 3), at(0, 3),
       "f0c05000-0000-4000-8000-000000000003", aluna_, at(2, 3), at(2, 3)});
  expectInStep("after plain SQL");

  {  // A write rolled back leaves the totals as they were.
    devbackend::Db::Transaction tx(db());
    db().query("UPDATE timer_sessions SET duration_seconds = 5000 WHERE user_id = ?", {aluna_});
    devbackend::CallContext ctx(server_->backend(), std::nullopt);
    EXPECT_EQ(devbackend::currentFocusWeek(ctx).of(aluna_), fromRows(thisWeek()).at(aluna_));
  }
  expectInStep("a write rolled back");
}

// Saturday's last minute is this week's; a second after Sunday 00:00 the board starts at
// nothing, and the week ended keeps its totals for her cockpit's last week.
TEST_F(FocusWeekTest, TheWeekTurnsAtSundayMidnight) {
  const long long first = thisWeek();
  server_->backend().advanceClock((first + 7) * kDayMs - devbackend::kBrasiliaOffsetMs - 60'000 -
                                  now());
  signIn();
  ASSERT_EQ(thisWeek(), first);
  auto posted = send("POST", "/rest/v1/timer_sessions",
                     {{"id", "f0c05000-0000-4000-8000-000000000010"},
                      {"started_at", at(6, 23)},
                      {"duration_seconds", 1800},
                      {"activity_type", "estudo"}});
  ASSERT_EQ(posted.status, 201) << posted.body;
  expectInStep("Saturday's last minute");
  const long long ended = fromRows(first).at(aluna_);

  server_->backend().advanceClock(90'000);
  ASSERT_EQ(thisWeek(), first + 7);
  expectInStep("Sunday's first minute");
  EXPECT_TRUE(fromRows(first + 7).empty()) << "nothing yet in the new week";
  const json cockpit = rpc("get_focus_cockpit");
  EXPECT_EQ(cockpit["last_week"].value("seconds", -1LL), ended) << cockpit["last_week"].dump();
  EXPECT_EQ(keptRows(first).at(aluna_), ended);
}

// Last week's line of her cockpit is the national race she ran that week, as it stood when the
// week closed: every shown student with focus then, not only those she follows (a student who
// keeps herself off the boards is left out). The dashboard's closed weeks and the records' best
// place read that same board.
// Each closed week's board is kept with the connection and follows the rows written to that week
// alone: a session saved, changed, moved to another week or deleted there, and a student leaving
// the boards, leave her place on every week as the rows and the rules give it.
TEST_F(FocusWeekTest, EachClosedWeeksPlaceFollowsItsOwnRows) {
  ASSERT_EQ(rpc("dev_league_crowd", {{"p_count", 300}}).value("added", 0LL), 300);
  ASSERT_GT(rpc("dev_focus_crowd", {{"p_count", 300}, {"p_weeks", 6}}).value("sessions", 0LL),
            300 * 6);
  struct Place {
    long long seconds, position, participants;
    bool operator==(const Place&) const = default;
  };
  auto truth = [&](long long week) {
    devbackend::CallContext ctx(server_->backend(), std::nullopt);
    const devbackend::BoardStudents students(ctx);
    auto shown = [&](const std::string& id) {
      const auto s = students.find(id);
      return s && s->shown;
    };
    const auto rows = keptRows(week);
    Place out{0, 0, 0};
    const auto mine = rows.find(aluna_);
    if (mine == rows.end() || mine->second <= 0 || !shown(aluna_)) return out;
    out = {mine->second, 1, 0};
    for (const auto& [id, seconds] : rows) {
      if (seconds <= 0 || !shown(id)) continue;
      ++out.participants;
      if (seconds > mine->second || (seconds == mine->second && id < aluna_)) ++out.position;
    }
    return out;
  };
  auto kept = [&](long long week) {
    devbackend::CallContext ctx(server_->backend(), std::nullopt);
    const auto p = devbackend::focusWeekPlace(ctx, devbackend::BoardStudents(ctx), aluna_, week);
    return Place{p.seconds, p.position, p.participants};
  };
  int checked = 0;
  auto expectAllWeeks = [&](const std::string& what) {
    SCOPED_TRACE(what);
    for (long long back = 1; back <= 6; ++back) {
      const long long week = thisWeek() - 7 * back;
      const Place want = truth(week), got = kept(week);
      EXPECT_EQ(got.seconds, want.seconds) << back;
      EXPECT_EQ(got.position, want.position) << back;
      EXPECT_EQ(got.participants, want.participants) << back;
      checked += want.position > 0;
    }
  };
  // Her own sessions in each closed week, so that she is on each board.
  for (long long back = 1; back <= 6; ++back)
    db().query(
        "INSERT INTO timer_sessions (id, user_id, started_at, saved_at, duration_seconds, "
        "activity_type, mode, tags, source, created_at) VALUES (?, ?, ?, ?, 5400, 'estudo', "
        "'stopwatch', '[]', 'app', ?)",
        {"f0c05000-0000-4000-8000-0000000001" + std::to_string(10 + back), aluna_,
         at(-7 * back + 2, 9), at(-7 * back + 2, 11), at(0, 1)});
  expectAllWeeks("read whole");
  ASSERT_GT(checked, 5);
  // A crowd student behind her in the week three back passes her there with a long session.
  const long long three = thisWeek() - 21;
  const auto rows = keptRows(three);
  // The one right behind her.
  std::string behind;
  for (const auto& [id, seconds] : rows)
    if (id != aluna_ && seconds < rows.at(aluna_) && (behind.empty() || seconds > rows.at(behind)))
      behind = id;
  ASSERT_FALSE(behind.empty());
  const std::string session = "f0c05000-0000-4000-8000-000000000200";
  db().query(
      "INSERT INTO timer_sessions (id, user_id, started_at, saved_at, duration_seconds, "
      "activity_type, mode, tags, source, created_at) VALUES (?, ?, ?, ?, 36000, 'estudo', "
      "'stopwatch', '[]', 'app', ?)",
      {session, behind, at(-19, 6), at(-19, 16), at(0, 1)});
  expectAllWeeks("a session saved in a closed week");
  const long long hisBefore = keptRows(three).at(behind);
  db().query("UPDATE timer_sessions SET duration_seconds = 60 WHERE id = ?", {session});
  expectAllWeeks("its duration changed");
  // The kept week moved with the row (whether he still passes her depends on the crowd's seed).
  EXPECT_LT(keptRows(three).at(behind), hisBefore);
  db().query("UPDATE timer_sessions SET duration_seconds = 36000, started_at = ? WHERE id = ?",
             {at(-33, 6), session});
  expectAllWeeks("moved to the week five back");
  db().query("DELETE FROM timer_sessions WHERE id = ?", {session});
  expectAllWeeks("deleted");
  // A session of a student with no other focus that week: its row comes and goes whole.
  const std::string aluno =
      db().query("SELECT id FROM auth_users WHERE email = ?", {"aluno@pexaro.dev"})
          .at(0)
          .at(0)
          .get<std::string>();
  db().query("DELETE FROM timer_sessions WHERE user_id = ?", {aluno});
  db().query(
      "INSERT INTO timer_sessions (id, user_id, started_at, saved_at, duration_seconds, "
      "activity_type, mode, tags, source, created_at) VALUES (?, ?, ?, ?, 50000, 'estudo', "
      "'stopwatch', '[]', 'app', ?)",
      {session, aluno, at(-12, 6), at(-12, 20), at(0, 1)});
  expectAllWeeks("a new student's row");
  db().query("DELETE FROM timer_sessions WHERE id = ?", {session});
  expectAllWeeks("her row gone");
  // Students ahead of her leave the boards, by their choice and by their guardian's.
  std::vector<std::string> ahead;
  for (const auto& [id, seconds] : keptRows(thisWeek() - 14))
    if (id != aluna_ && seconds > keptRows(thisWeek() - 14).at(aluna_) && ahead.size() < 3)
      ahead.push_back(id);
  ASSERT_FALSE(ahead.empty());
  const Place shown = truth(thisWeek() - 14);
  for (const auto& id : ahead)
    db().query("UPDATE user_profiles SET show_in_rankings = 0 WHERE user_id = ?", {id});
  expectAllWeeks("students ahead hidden");
  EXPECT_EQ(truth(thisWeek() - 14).position, shown.position - static_cast<long long>(ahead.size()));
  db().query("UPDATE user_profiles SET show_in_rankings = 1 WHERE user_id = ?", {ahead[0]});
  expectAllWeeks("one shown again");
}

TEST_F(FocusWeekTest, LastWeeksLineIsThatWeeksNationalRace) {
  // Friday 1 January 2027, 12:00: the week's last days, in the year whose ages the boards' rules
  // read when the week is over.
  const long long first = thisWeek();
  server_->backend().advanceClock(45LL * 3'600'000);
  signIn();
  ASSERT_EQ(thisWeek(), first);
  ASSERT_EQ(rpc("dev_league_crowd", {{"p_count", 300}}).value("added", 0LL), 300);
  ASSERT_GT(rpc("dev_focus_crowd", {{"p_count", 300}}).value("sessions", 0LL), 300);
  const auto week = fromRows(first);
  ASSERT_TRUE(week.count(aluna_)) << "the seed gives her focus this week";
  std::string hidden;
  for (const auto& [id, seconds] : week)
    if (seconds > week.at(aluna_) && id != aluna_) hidden = id;
  ASSERT_FALSE(hidden.empty()) << "the crowd has someone ahead of her";
  const json raceBefore = rpc("get_focus_cockpit")["race"];
  db().query("UPDATE user_profiles SET show_in_rankings = 0 WHERE user_id = ?", {hidden});
  const json race = rpc("get_focus_cockpit")["race"];
  ASSERT_EQ(race.value("participants", 0LL), raceBefore.value("participants", 0LL) - 1);
  ASSERT_EQ(race.value("position", 0LL), raceBefore.value("position", 0LL) - 1);
  const auto follows =
      db().query("SELECT COUNT(*) FROM user_follows WHERE follower_id = ?", {aluna_});
  ASSERT_GT(race.value("participants", 0LL), follows.at(0).at(0).get<long long>() + 1);

  server_->backend().advanceClock(7 * kDayMs);
  signIn();
  ASSERT_EQ(thisWeek(), first + 7);
  const json line = rpc("get_focus_cockpit")["last_week"];
  EXPECT_EQ(line.value("week_start", ""), devbackend::brasiliaDateIso(first));
  EXPECT_EQ(line.value("seconds", -1LL), race.value("seconds", -2LL)) << line.dump();
  EXPECT_EQ(line.value("position", -1LL), race.value("position", -2LL)) << line.dump();
  EXPECT_EQ(line.value("participants", -1LL), race.value("participants", -2LL)) << line.dump();
  // A session written into the closed week afterwards moves its line: the week read whole
  // follows its rows.
  db().query(
      "INSERT INTO timer_sessions (id, user_id, started_at, saved_at, duration_seconds, "
      "activity_type, mode, tags, source, created_at) VALUES (?, ?, ?, ?, 3600, 'estudo', "
      "'stopwatch', '[]', 'app', ?)",
      {"f0c05000-0000-4000-8000-000000000020", aluna_, at(-5, 10), at(-5, 11), at(-5, 11)});
  const json moved = rpc("get_focus_cockpit")["last_week"];
  EXPECT_EQ(moved.value("seconds", -1LL), line.value("seconds", 0LL) + 3600) << moved.dump();
  EXPECT_EQ(moved.value("seconds", -1LL), fromRows(first).at(aluna_));
  EXPECT_LE(moved.value("position", 0LL), line.value("position", 0LL)) << moved.dump();
  db().query("DELETE FROM timer_sessions WHERE id = ?", {"f0c05000-0000-4000-8000-000000000020"});
  EXPECT_EQ(rpc("get_focus_cockpit")["last_week"], line);

  const json dashboard =
      rpc("get_focus_dashboard",
          {{"p_to", devbackend::brasiliaDateIso(devbackend::brasiliaDayIndex(now()))}});
  ASSERT_TRUE(dashboard.contains("ranking") && !dashboard["ranking"].empty()) << dashboard.dump();
  const json closed = dashboard["ranking"][0];
  EXPECT_EQ(closed.value("week_start", ""), line.value("week_start", "x"));
  EXPECT_EQ(closed.value("position", -1LL), line.value("position", -2LL));
  EXPECT_EQ(closed.value("participants", -1LL), line.value("participants", -2LL));
  const json records = rpc("get_focus_cockpit")["records"];
  EXPECT_GE(records.value("weeks_ranked", 0LL), 1);
  const long long best = records["best_position"].value("position", 0LL);
  EXPECT_GE(best, 1) << records.dump();
  EXPECT_LE(best, line.value("position", 0LL)) << records.dump();
}

// The same server on a database file, read beside its writer by reading connections of the
// test's own, each on a thread of its own as the server's pool runs them.
class FocusWeekConnectionsTest : public FocusWeekTest {
 protected:
  void SetUp() override {
    options_.dbPath = dir_.file("pexaro.db").string();
    options_.readConnections = 0;
    FocusWeekTest::SetUp();
    for (int i = 0; i < 3; ++i)
      readers_.push_back(std::make_unique<devbackend::Db>(options_.dbPath, db()));
  }
  // Runs `read` in a read transaction of reader `i`, begun after the writes committed so far.
  template <typename Read>
  void onReader(std::size_t i, Read&& read) {
    std::thread t([&] {
      devbackend::Db& r = *readers_.at(i);
      devbackend::Backend::setThreadReader(&r);
      r.catchUp();
      r.exec("BEGIN");
      r.query("SELECT 1 FROM sqlite_master LIMIT 1");
      try {
        read();
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
      }
      r.exec("COMMIT");
      devbackend::Backend::setThreadReader(nullptr);
    });
    t.join();
  }
  struct Place {
    long long seconds, position, participants;
    bool operator==(const Place&) const = default;
  };
  // Her place on the week's board as the connection running the call counts it from its rows.
  Place truth(const std::string& who, long long week) {
    devbackend::CallContext ctx(server_->backend(), std::nullopt);
    const devbackend::BoardStudents students(ctx);
    auto shown = [&](const std::string& id) {
      const auto s = students.find(id);
      return s && s->shown;
    };
    std::map<std::string, long long> rows;
    for (const auto& r : ctx.db().query(
             "SELECT user_id, seconds FROM timer_focus_weeks WHERE week_day = ?", {week}))
      rows[r[0].get<std::string>()] = r[1].get<long long>();
    const auto mine = rows.find(who);
    if (mine == rows.end() || mine->second <= 0 || !shown(who)) return {0, 0, 0};
    Place out{mine->second, 1, 0};
    for (const auto& [id, seconds] : rows) {
      if (seconds <= 0 || !shown(id)) continue;
      ++out.participants;
      if (seconds > mine->second || (seconds == mine->second && id < who)) ++out.position;
    }
    return out;
  }
  Place kept(const std::string& who, long long week) {
    devbackend::CallContext ctx(server_->backend(), std::nullopt);
    const auto p = devbackend::focusWeekPlace(ctx, devbackend::BoardStudents(ctx), who, week);
    return {p.seconds, p.position, p.participants};
  }
  // On reader `i`: the places of these students in the six closed weeks, as their rows give them.
  void expectRight(std::size_t i, const std::vector<std::string>& who, const std::string& what) {
    SCOPED_TRACE(what + ", reader " + std::to_string(i));
    onReader(i, [&] {
      for (const auto& id : who)
        for (long long back = 1; back <= 6; ++back) {
          const long long week = thisWeek() - 7 * back;
          const Place want = truth(id, week), got = kept(id, week);
          EXPECT_EQ(got.seconds, want.seconds) << id << " " << back;
          EXPECT_EQ(got.position, want.position) << id << " " << back;
          EXPECT_EQ(got.participants, want.participants) << id << " " << back;
        }
    });
  }
  void addSession(const std::string& id, const std::string& user, long long day, int hours) {
    db().query(
        "INSERT INTO timer_sessions (id, user_id, started_at, saved_at, duration_seconds, "
        "activity_type, mode, tags, source, created_at) VALUES (?, ?, ?, ?, ?, 'estudo', "
        "'stopwatch', '[]', 'app', ?)",
        {id, user, at(day, 6), at(day, 6 + hours), hours * 3600, at(0, 1)});
  }

  pexaro::test::TempDir dir_{"pexaro-focus-weeks"};
  std::vector<std::unique_ptr<devbackend::Db>> readers_;
};

TEST_F(FocusWeekConnectionsTest, ClosedWeeksReadOnceFollowEveryWriteOnEveryConnection) {
  ASSERT_EQ(rpc("dev_league_crowd", {{"p_count", 300}}).value("added", 0LL), 300);
  ASSERT_GT(rpc("dev_focus_crowd", {{"p_count", 300}, {"p_weeks", 6}}).value("sessions", 0LL),
            300 * 6);
  // The crowd's first standings are written here, not by the reads below.
  rpc("get_league_ranking", {{"p_scope", "nacional"}, {"p_period", "week"}});
  for (long long back = 1; back <= 6; ++back)
    addSession("f0c05000-0000-4000-8000-0000000003" + std::to_string(10 + back), aluna_,
               -7 * back + 2, 2);
  // Some crowd students of the week three back, from its middle.
  std::vector<std::string> who{aluna_};
  const auto three = keptRows(thisWeek() - 21);
  for (auto it = three.begin(); it != three.end() && who.size() < 4; std::advance(it, 40))
    if (it->first != aluna_) who.push_back(it->first);
  ASSERT_EQ(who.size(), 4u);
  const std::string session = "f0c05000-0000-4000-8000-000000000300";

  // A session written while a connection's read is open, before that connection reads the week
  // whole: the others, which see the write, still find it on the week it read.
  {
    std::thread t;
    bool opened = false, written = false;
    std::mutex m;
    std::condition_variable cv;
    t = std::thread([&] {
      devbackend::Db& r = *readers_.at(0);
      devbackend::Backend::setThreadReader(&r);
      r.catchUp();
      r.exec("BEGIN");
      r.query("SELECT 1 FROM sqlite_master LIMIT 1");
      {
        std::unique_lock<std::mutex> hold(m);
        opened = true;
        cv.notify_all();
        cv.wait(hold, [&] { return written; });
      }
      for (long long back = 1; back <= 6; ++back) kept(aluna_, thisWeek() - 7 * back);
      r.exec("COMMIT");
      devbackend::Backend::setThreadReader(nullptr);
    });
    {
      std::unique_lock<std::mutex> hold(m);
      cv.wait(hold, [&] { return opened; });
    }
    addSession(session, who[1], -19, 10);
    {
      std::lock_guard<std::mutex> hold(m);
      written = true;
    }
    cv.notify_all();
    t.join();
  }
  expectRight(1, who, "a session written while the week was read");
  expectRight(0, who, "the same on the connection that read it");

  // Each write, then a read on another connection each time.
  db().query("UPDATE timer_sessions SET duration_seconds = 60 WHERE id = ?", {session});
  expectRight(2, who, "its duration changed");
  db().query("UPDATE timer_sessions SET duration_seconds = 36000, started_at = ? WHERE id = ?",
             {at(-33, 6), session});
  expectRight(0, who, "moved to the week five back");
  db().query("DELETE FROM timer_sessions WHERE id = ?", {session});
  expectRight(1, who, "deleted");
  // A student's whole row of a week goes, and another student's grows.
  const long long from = (thisWeek() - 21) * kDayMs - devbackend::kBrasiliaOffsetMs;
  db().query(
      "DELETE FROM timer_sessions WHERE user_id = ? AND iso_ms(started_at) >= ? AND "
      "iso_ms(started_at) < ?",
      {who[2], from, from + 7 * kDayMs});
  addSession(session, who[3], -20, 12);
  expectRight(2, who, "a row gone and one new");
  db().query("UPDATE user_profiles SET show_in_rankings = 0 WHERE user_id = ?", {who[3]});
  expectRight(0, who, "a student hidden");
  db().query("UPDATE user_profiles SET show_in_rankings = 1 WHERE user_id = ?", {who[3]});
  expectRight(1, who, "shown again");

  // Writes on the writer while the three connections read at once; then each one is right.
  std::atomic<bool> done{false};
  std::atomic<int> reads{0};
  std::vector<std::thread> readers;
  for (std::size_t i = 0; i < readers_.size(); ++i)
    readers.emplace_back([&, i] {
      devbackend::Db& r = *readers_[i];
      devbackend::Backend::setThreadReader(&r);
      for (int n = 0; n < 200 && !done; ++n) {
        r.catchUp();
        r.exec("BEGIN");
        r.query("SELECT 1 FROM sqlite_master LIMIT 1");
        for (long long back = 1; back <= 6; ++back) {
          const Place p = kept(aluna_, thisWeek() - 7 * back);
          EXPECT_GE(p.position, 1);
          EXPECT_LE(p.position, p.participants);
        }
        r.exec("COMMIT");
        ++reads;
      }
      devbackend::Backend::setThreadReader(nullptr);
    });
  for (int n = 0; n < 60; ++n) {
    const std::string id = "f0c05000-0000-4000-8000-0000000004" + std::to_string(10 + n);
    addSession(id, who[1 + n % 3], -7 * (1 + n % 6) + 1, 1 + n % 5);
    if (n % 3 == 0) db().query("DELETE FROM timer_sessions WHERE id = ?", {id});
    if (n % 4 == 1)
      db().query("UPDATE timer_sessions SET started_at = ? WHERE id = ?",
                 {at(-7 * (n % 6), 7), id});
  }
  done = true;
  for (auto& t : readers) t.join();
  EXPECT_GT(reads.load(), 0);
  for (std::size_t i = 0; i < readers_.size(); ++i) expectRight(i, who, "after the writes at once");
}

}  // namespace
