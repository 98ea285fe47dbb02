// The rows the league boards keep in memory beside the database: whatever writes a profile or a
// standing (a procedure, plain SQL, a REPLACE that moves a row, a delete, a transaction that
// rolls back), the next board reads it as stored. The same for the week's XP totals kept beside
// the rows that credit XP: every kind of write moves them, and they add up to what the rows
// summed from scratch give.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "backend.h"
#include "brasilia_day.h"
#include "db.h"
#include "earned_xp.h"
#include "registry.h"
#include "server.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;

TEST(DevBackendBoardCache, ChangedRowsAreHandedOverUntilTheirTransactionCommits) {
  pexaro::test::TempDir dir;
  devbackend::Db db((dir.path() / "t.sqlite3").string());
  db.exec("CREATE TABLE t (k TEXT PRIMARY KEY, v INTEGER)");
  db.exec("INSERT INTO t VALUES ('a', 1), ('b', 2)");
  const long long a = db.query("SELECT rowid FROM t WHERE k = 'a'").at(0).at(0);

  EXPECT_TRUE(db.takeChanged("t").all) << "the first take reads the table whole";
  EXPECT_FALSE(db.takeChanged("t").all);
  EXPECT_TRUE(db.takeChanged("t").rowids.empty());

  db.query("UPDATE t SET v = 10 WHERE k = 'a'");
  EXPECT_EQ(db.takeChanged("t").rowids, std::vector<long long>{a});
  EXPECT_TRUE(db.takeChanged("t").rowids.empty());

  {  // read inside a transaction that rolls back: handed over again, as the cache holds them
    devbackend::Db::Transaction tx(db);
    db.query("UPDATE t SET v = 11 WHERE k = 'a'");
    EXPECT_EQ(db.takeChanged("t").rowids, std::vector<long long>{a});
  }
  EXPECT_EQ(db.takeChanged("t").rowids, std::vector<long long>{a});
  {  // committed: gone for good
    devbackend::Db::Transaction tx(db);
    db.query("UPDATE t SET v = 12 WHERE k = 'a'");
    EXPECT_EQ(db.takeChanged("t").rowids.size(), 1u);
    tx.commit();
  }
  EXPECT_TRUE(db.takeChanged("t").rowids.empty());

  // A watch made inside a transaction that rolls back: the whole read is undone too.
  {
    devbackend::Db::Transaction tx(db);
    db.query("INSERT INTO t VALUES ('c', 3)");
    EXPECT_TRUE(db.takeChanged("u_unwatched_yet").all);
  }
  EXPECT_TRUE(db.takeChanged("u_unwatched_yet").all);
}

class BoardCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    options_.port = 0;
    options_.quiet = true;
    options_.testHooks = true;
    // A Wednesday afternoon in Brasília (30 December 2026, 15:00): the week's board holds the
    // days the crowd's points fall on, whatever weekday the suite runs.
    options_.clockStartMs = 1798653600000;
    devbackend::Registry registry;
    devbackend::registerFeatures(registry);
    devbackend::registerTestFixtures(registry);
    devbackend::registerSimulationTestSwitches(registry);
    server_ = std::make_unique<devbackend::Server>(options_, std::move(registry));
    server_->start();
    bearer_ = json::parse(post("/auth/v1/token",
                               {{"email", "aluna@pexaro.dev"}, {"password", "pexaro123"}},
                               {{"grant_type", "password"}}))
                  .value("access_token", "");
    ASSERT_FALSE(bearer_.empty());
  }
  std::string post(const std::string& path, const json& body,
                   std::vector<std::pair<std::string, std::string>> query = {}) {
    return send("POST", path, body, std::move(query)).body;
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
    return json::parse(post("/rest/v1/rpc/" + name, params), nullptr, false);
  }
  // The national all-time board's first page.
  json board() {
    return json::parse(
        post("/rest/v1/rpc/get_league_ranking", {{"p_period", "all"}, {"p_limit", 100}}));
  }
  int timesOn(const json& b, const std::string& id) {
    int n = 0;
    for (const auto& e : b["entries"]) n += e.value("user_id", "") == id;
    return n;
  }
  devbackend::Db& db() { return server_->backend().db(); }

  devbackend::Options options_;
  std::unique_ptr<devbackend::Server> server_;
  std::string bearer_;
};

TEST_F(BoardCacheTest, EveryWriteToAProfileReachesTheNextBoard) {
  const json before = board();
  const long long participants = before.value("participants", 0LL);
  ASSERT_GT(participants, 10);
  const std::string someone = before["entries"][5]["user_id"];
  const long long top = before["entries"][0]["xp_total"];

  // Plain SQL, as the procedures write: she goes first.
  db().query("UPDATE user_profiles SET xp = ? WHERE user_id = ?", {top + 1000, someone});
  json b = board();
  EXPECT_EQ(b["entries"][0]["user_id"], someone);
  EXPECT_EQ(b["entries"][0]["xp_total"], top + 1000);

  // A new student; then the same one written again by REPLACE (a new rowid, no delete reported).
  const std::string id = "c0ffee00-0000-4000-8000-000000000001";
  auto insert = [&](const char* verb, const char* name) {
    db().query(std::string(verb) +
                   " INTO user_profiles (user_id, name, username, xp, level, current_streak, "
                   "longest_streak, total_questions_answered, correct_answers, "
                   "onboarding_completed, show_in_rankings, created_at, updated_at) VALUES (?, ?, "
                   "'recem.chegada', ?, 1, 0, 0, 0, 0, 1, 1, '2026-01-01', '2026-01-01')",
               {id, name, top + 5000});
  };
  insert("INSERT", "Recém Chegada");
  b = board();
  EXPECT_EQ(b["entries"][0]["user_id"], id);
  EXPECT_EQ(b.value("participants", 0LL), participants + 1);
  insert("INSERT OR REPLACE", "Recém Chegada Souza");
  b = board();
  EXPECT_EQ(timesOn(b, id), 1);
  EXPECT_EQ(b["entries"][0]["name"], "Recém Chegada Souza");
  EXPECT_EQ(b.value("participants", 0LL), participants + 1);

  // Her own choice hides her and shows her again; deleting the row takes her off.
  db().query("UPDATE user_profiles SET show_in_rankings = 0 WHERE user_id = ?", {id});
  EXPECT_EQ(timesOn(board(), id), 0);
  db().query("UPDATE user_profiles SET show_in_rankings = 1 WHERE user_id = ?", {id});
  EXPECT_EQ(timesOn(board(), id), 1);
  db().query("DELETE FROM user_profiles WHERE user_id = ?", {id});
  b = board();
  EXPECT_EQ(timesOn(b, id), 0);
  EXPECT_EQ(b.value("participants", 0LL), participants);

  // A standing's tier raised by its week's end shows on the row.
  db().query("UPDATE league_standing SET tier = 5 WHERE user_id = ?", {someone});
  b = board();
  for (const auto& e : b["entries"])
    if (e["user_id"] == someone) EXPECT_EQ(e.value("tier", -1), 5);
}

// The rules a board applies follow a guardian's link and controls as they are written, and the
// ages turn with the month: a student's kept result is never served past any of them.
TEST_F(BoardCacheTest, TheRulesFollowTheGuardiansAndTheMonth) {
  const std::string teen = "c0ffee00-0000-4000-8000-000000000002";
  const long long top = board()["entries"][0]["xp_total"];
  // Fifteen on 30 December 2026 (born January 2011): off the boards while no guardian links.
  db().query(
      "INSERT INTO user_profiles (user_id, name, username, xp, level, current_streak, "
      "longest_streak, total_questions_answered, correct_answers, onboarding_completed, "
      "show_in_rankings, birth_year, birth_month, created_at, updated_at) VALUES (?, 'Teen "
      "Souza', 'teen.souza', ?, 1, 0, 0, 0, 0, 1, 1, 2011, 1, '2026-01-01', '2026-01-01')",
      {teen, top + 5000});
  EXPECT_EQ(timesOn(board(), teen), 0);
  db().query(
      "INSERT INTO guardian_links (id, teen_id, guardian_id, status, since, terms_version) VALUES "
      "('c0ffee00-0000-4000-8000-0000000000a1', ?, 'c0ffee00-0000-4000-8000-0000000000b1', "
      "'active', '2026-12-01T00:00:00Z', 'v1')",
      {teen});
  db().query(
      "INSERT INTO guardian_controls (teen_id, allow_rankings, allow_profile_details, allow_ai, "
      "allow_reminders, updated_at) VALUES (?, 1, 0, 0, 0, '2026-12-01T00:00:00Z')",
      {teen});
  EXPECT_EQ(timesOn(board(), teen), 1) << "her guardian allows the rankings";
  db().query("UPDATE guardian_controls SET allow_rankings = 0 WHERE teen_id = ?", {teen});
  EXPECT_EQ(timesOn(board(), teen), 0) << "her guardian turned them off";
  db().query("UPDATE guardian_links SET status = 'ended' WHERE teen_id = ?", {teen});
  EXPECT_EQ(timesOn(board(), teen), 0) << "fifteen, with no guardian";
  // January 2027: sixteen, on the boards by her own choice.
  server_->backend().advanceClock(3 * 86'400'000LL);
  bearer_.clear();
  bearer_ =
      json::parse(post("/auth/v1/token", {{"email", "aluna@pexaro.dev"}, {"password", "pexaro123"}},
                       {{"grant_type", "password"}}))
          .value("access_token", "");
  ASSERT_FALSE(bearer_.empty());
  EXPECT_EQ(timesOn(board(), teen), 1);
}

// A crowd added by the test switch is ranked with the others, and a page deep in the board
// holds the places it names, in order.
TEST_F(BoardCacheTest, ADeepPageOfALargeBoardIsInOrder) {
  const json added = json::parse(post("/rest/v1/rpc/dev_league_crowd", {{"p_count", 2000}}));
  ASSERT_EQ(added.value("added", 0LL), 2000) << added.dump();
  const json first = board();
  EXPECT_GE(first.value("participants", 0LL), 1900);
  const json page = json::parse(post("/rest/v1/rpc/get_league_ranking",
                                     {{"p_period", "week"}, {"p_offset", 1200}, {"p_limit", 50}}));
  ASSERT_EQ(page["entries"].size(), 50u);
  long long last = page["entries"][0]["xp_total"];
  for (size_t i = 0; i < page["entries"].size(); ++i) {
    const json& e = page["entries"][i];
    EXPECT_EQ(e.value("position", 0LL), 1201 + static_cast<long long>(i));
    EXPECT_LE(e.value("xp_total", 0LL), last);
    last = e.value("xp_total", 0LL);
  }
  // Her own row's place agrees with the rows around it.
  const json me = page["current_user"];
  ASSERT_TRUE(me.is_object());
  const long long pos = me.value("position", 0LL);
  const json around =
      json::parse(post("/rest/v1/rpc/get_league_ranking",
                       {{"p_period", "week"}, {"p_offset", pos - 1}, {"p_limit", 1}}));
  EXPECT_EQ(around["entries"][0].value("user_id", ""), me.value("user_id", "x"));
}

// ---- the week's kept XP totals

class KeptWeekXpTest : public BoardCacheTest {
 protected:
  void SetUp() override {
    BoardCacheTest::SetUp();
    // Still, so that the seeded students' pace does not move between a board and its check.
    server_->backend().freezeClock(true);
    aluna_ = idOf("aluna@pexaro.dev");
    ASSERT_TRUE(db().query("SELECT 1 FROM league_pace WHERE user_id = ?", {aluna_}).empty())
        << "her week is her rows alone";
  }
  // Days later her token has lapsed: she signs in again.
  void advanceDays(long long ms) {
    server_->backend().advanceClock(ms);
    bearer_.clear();
    bearer_ = json::parse(post("/auth/v1/token",
                               {{"email", "aluna@pexaro.dev"}, {"password", "pexaro123"}},
                               {{"grant_type", "password"}}))
                  .value("access_token", "");
    ASSERT_FALSE(bearer_.empty());
  }
  std::string idOf(const std::string& email) {
    return db().query("SELECT id FROM auth_users WHERE email = ?", {email}).at(0).at(0);
  }
  long long now() { return server_->backend().nowMs(); }
  long long weekStart() { return devbackend::brasiliaWeekStartMs(now()); }
  long long weekDay() { return devbackend::brasiliaDayIndex(weekStart()); }
  // What the table keeps for her week.
  long long kept(const std::string& user, std::optional<long long> day = std::nullopt) {
    auto rows = db().query("SELECT xp FROM earned_xp_weeks WHERE user_id = ? AND week_day = ?",
                           {user, day.value_or(weekDay())});
    return rows.empty() ? 0 : rows[0][0].get<long long>();
  }
  // Every user's XP this week, summed from the rows (and the pace) as every other screen does.
  std::map<std::string, long long> fromScratch(std::optional<std::string> user = std::nullopt) {
    devbackend::CallContext ctx(server_->backend(), std::nullopt);
    std::map<std::string, long long> out;
    for (const auto& [id, days] : devbackend::earnedXpByDay(ctx, weekStart(), now() + 1, user))
      for (const auto& [day, xp] : days) out[id] += xp;
    return out;
  }
  long long fromScratchOf(const std::string& user) { return fromScratch(user)[user]; }
  long long summaryWeekXp() { return rpc("get_my_league_summary").value("week_xp", -1LL); }
  void expectInStep(const std::string& what) {
    SCOPED_TRACE(what);
    const long long scratch = fromScratchOf(aluna_);
    EXPECT_EQ(kept(aluna_), scratch);
    EXPECT_EQ(summaryWeekXp(), scratch);
    const json me =
        rpc("get_league_ranking", {{"p_period", "week"}, {"p_limit", 1}})["current_user"];
    EXPECT_EQ(me.value("xp_total", -1LL), scratch) << me.dump();
  }
  // A right answer to a question of the bank not answered yet (a second try when the first is
  // wrong, for less): the XP it earned, with the streak's when it was the day's first.
  long long answerAQuestion() {
    const json feed = rpc("get_personalized_feed_v2", {{"p_limit", 20}});
    const json* pick = nullptr;
    if (feed.is_array())
      for (const auto& q : feed)
        if (!pick && q.value("is_review", true) == false && q["alternatives"].is_array() &&
            q["alternatives"].size() >= 2)
          pick = &q;
    EXPECT_TRUE(pick) << feed.dump().substr(0, 300);
    if (!pick) return 0;
    const json& q = *pick;
    json reply = rpc("submit_question_answer", {{"p_question_id", q["question_id"]},
                                                {"p_alternative_id", q["alternatives"][0]["id"]},
                                                {"p_time_spent", 45}});
    // The day's first answer lights the streak, whose XP is the week's too.
    auto streakXp = [](const json& r) {
      return r.contains("streak") && r["streak"].is_object() ? r["streak"].value("xp_gained", 0LL)
                                                             : 0LL;
    };
    long long streak = streakXp(reply);
    if (!reply.value("is_correct", false)) {
      reply = rpc("submit_question_answer", {{"p_question_id", q["question_id"]},
                                             {"p_alternative_id", reply["correct_alternative_id"]},
                                             {"p_time_spent", 20}});
      streak += streakXp(reply);
    }
    EXPECT_TRUE(reply.value("is_correct", false)) << reply.dump();
    return reply.value("xp_earned", 0LL) + streak;
  }
  // 03:00 on the Brasília clock of `ms`'s day: an hour no seeded session uses.
  std::string earlyMorningOf(long long ms) {
    return devbackend::Backend::isoFromMs(devbackend::brasiliaDayIndex(ms) * devbackend::kDayMs -
                                          devbackend::kBrasiliaOffsetMs + 3 * 3'600'000LL);
  }

  std::string aluna_;
};

TEST_F(KeptWeekXpTest, EveryKindOfXpWriteMovesTheWeeksKeptTotal) {
  expectInStep("as seeded");
  long long last = kept(aluna_);

  // An answer.
  const long long answered = answerAQuestion();
  EXPECT_GT(answered, 0);
  EXPECT_EQ(kept(aluna_), last + answered);
  expectInStep("an answer");
  last = kept(aluna_);

  // Focus: half an hour this morning, credited when her cockpit settles the day.
  const std::string session = "b0a7d000-0000-4000-8000-000000000001";
  devbackend::Response posted = send("POST", "/rest/v1/timer_sessions",
                                     {{"id", session},
                                      {"started_at", earlyMorningOf(now())},
                                      {"duration_seconds", 1800},
                                      {"activity_type", "estudo"}});
  ASSERT_EQ(posted.status, 201) << posted.body;
  ASSERT_TRUE(rpc("get_focus_cockpit").is_object());
  EXPECT_GT(kept(aluna_), last);
  expectInStep("a focus session");
  last = kept(aluna_);

  // A forged PATCH is refused and earns nothing; the totals themselves are no client's to write.
  devbackend::Response forged = send("PATCH", "/rest/v1/timer_sessions",
                                     {{"duration_seconds", 36000000}}, {{"id", "eq." + session}});
  EXPECT_EQ(forged.status, 400) << forged.body;
  ASSERT_TRUE(rpc("get_focus_cockpit").is_object());
  EXPECT_EQ(kept(aluna_), last);
  EXPECT_GE(send("POST", "/rest/v1/earned_xp_weeks",
                 {{"user_id", aluna_}, {"week_day", weekDay()}, {"xp", 99999}})
                .status,
            400);
  send("PATCH", "/rest/v1/earned_xp_weeks", {{"xp", 99999}}, {{"user_id", "eq." + aluna_}});
  EXPECT_EQ(kept(aluna_), last);
  expectInStep("a forged write");

  // A mock exam handed in (answered at random: tried again until one earns XP).
  const json config = {{"simulation_type", "olympiad"},
                       {"title", "OBMEP · treino"},
                       {"question_count", 5},
                       {"duration_seconds", 600},
                       {"max_members", 1},
                       {"mode", "classic"},
                       {"order", "random"},
                       {"olympiad_id", "5bffd467-4c2d-5407-bc86-e1db227f4023"},
                       {"level", 0},
                       {"stage", 0}};
  long long examXp = 0;
  for (int attempt = 0; attempt < 12 && examXp == 0; ++attempt) {
    const json room = rpc("create_room", {{"p_config", config}});
    ASSERT_EQ(room.value("success", false), true) << room.dump();
    const std::string roomId = room["room_id"];
    const json started = rpc("dev_sim_start_now", {{"p_room_id", roomId}});
    ASSERT_EQ(started.value("success", false), true) << started.dump() << room.dump();
    const json questions = rpc("get_room_questions", {{"p_room_id", roomId}});
    json changes = json::array();
    int order = 0;
    for (const auto& q : questions["questions"]) {
      ++order;
      changes.push_back(
          {{"order", order},
           {"choice", q["alternatives"][(attempt + order) % q["alternatives"].size()]["id"]},
           {"elim", json::array()},
           {"flag", false},
           {"seq", order},
           {"secs", 30}});
    }
    const json done = rpc("finish_simulation",
                          {{"p_room_id", roomId}, {"p_changes", changes}, {"p_timed_out", false}});
    ASSERT_EQ(done.value("all_done", false), true) << done.dump();
    auto xp = db().query(
        "SELECT xp_earned FROM simulation_room_members WHERE room_id = ? AND user_id = ?",
        {roomId, aluna_});
    examXp = xp.empty() || !xp[0][0].is_number_integer() ? 0 : xp[0][0].get<long long>();
  }
  ASSERT_GT(examXp, 0);
  EXPECT_EQ(kept(aluna_), last + examXp);
  expectInStep("a mock exam");
  last = kept(aluna_);

  // Plain SQL, in a transaction that rolls back: the total is as it was.
  {
    devbackend::Db::Transaction tx(db());
    db().query(
        "INSERT INTO question_answers (user_id, question_id, alternative_id, is_correct, "
        "time_spent, xp_earned, answered_ms, created_at) VALUES (?, 'avulsa', 'a', 1, 30, 50, ?, "
        "'2026-12-30')",
        {aluna_, now()});
    EXPECT_EQ(kept(aluna_), last + 50);
    devbackend::CallContext ctx(server_->backend(), std::nullopt);
    EXPECT_EQ(devbackend::currentWeekXp(ctx).of(aluna_), last + 50);
  }
  EXPECT_EQ(kept(aluna_), last);
  expectInStep("a write rolled back");

  // Rows moved to another week, changed or taken back.
  db().query(
      "UPDATE question_answers SET answered_ms = answered_ms - ? WHERE user_id = ? AND "
      "answered_ms >= ?",
      {7 * devbackend::kDayMs, aluna_, weekStart()});
  EXPECT_LT(kept(aluna_), last);
  expectInStep("answers moved a week back");
  db().query("UPDATE timer_focus_xp_credits SET xp = xp + 5 WHERE user_id = ?", {aluna_});
  expectInStep("focus credits changed");
  db().query("DELETE FROM timer_focus_xp_credits WHERE user_id = ?", {aluna_});
  expectInStep("focus credits taken back");

  // A deleted account leaves no kept total, in the table or beside it.
  const json deleted = rpc("fn_delete_own_account", {{"p_confirmation", "UDAMFKK XXMDF WTAVI"}});
  ASSERT_EQ(deleted.value("deleted", false), true) << deleted.dump();
  EXPECT_EQ(
      db().query("SELECT count(*) FROM earned_xp_weeks WHERE user_id = ?", {aluna_}).at(0).at(0),
      0);
  devbackend::CallContext ctx(server_->backend(), std::nullopt);
  EXPECT_EQ(devbackend::currentWeekXp(ctx).slotOf(aluna_), -1);
}

// The week turns at Monday 00:00 in Brasília (03:00 UTC): the week ended keeps its totals for its
// results, and the new one starts at nothing.
TEST_F(KeptWeekXpTest, AWeekRolloverStartsTheKeptTotalsAtNothing) {
  const long long firstDay = weekDay();
  const long long firstStart = weekStart();
  answerAQuestion();
  // Sunday 23:59:59 on the Brasília clock: still the same week.
  advanceDays(firstStart + 7 * devbackend::kDayMs - 1000 - now());
  EXPECT_EQ(weekDay(), firstDay);
  const long long lastMinute = answerAQuestion();
  EXPECT_GT(lastMinute, 0);
  expectInStep("the week's last second");
  const long long ended = kept(aluna_);
  ASSERT_GT(ended, 0);

  server_->backend().advanceClock(1000);
  EXPECT_EQ(weekDay(), firstDay + 7);
  const json summary = rpc("get_my_league_summary");
  EXPECT_EQ(summary.value("week_xp", -1LL), 0);
  EXPECT_EQ(summary.value("week_start", ""),
            devbackend::Backend::isoFromMs(firstStart + 7 * devbackend::kDayMs));
  const json board = rpc("get_league_ranking", {{"p_period", "week"}, {"p_limit", 100}});
  ASSERT_FALSE(board["entries"].empty());
  for (const auto& e : board["entries"]) EXPECT_EQ(e.value("xp_total", -1LL), 0) << e.dump();
  // The week ended is her result, from the totals kept for it.
  EXPECT_EQ(kept(aluna_, firstDay), ended);
  const auto result =
      db().query("SELECT xp FROM league_week_results WHERE user_id = ? AND week_start = ?",
                 {aluna_, devbackend::brasiliaDateIso(firstDay)});
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0][0], ended);

  const long long fresh = answerAQuestion();
  EXPECT_EQ(kept(aluna_), fresh);
  expectInStep("the new week's first answer");
  EXPECT_EQ(kept(aluna_, firstDay), ended);
}

// A crowd on the boards: the week's XP through the kept totals is what the rows give summed from
// scratch, for every student, as loaded whole and after writes read one by one; and the totals
// added up anew from the rows are the ones kept.
TEST_F(KeptWeekXpTest, TheKeptTotalsGiveTheBoardTheRowsSummedFromScratch) {
  const json added = rpc("dev_league_crowd", {{"p_count", 2000}});
  ASSERT_EQ(added.value("added", 0LL), 2000) << added.dump();
  auto compare = [&](const std::string& what) {
    SCOPED_TRACE(what);
    const auto scratch = fromScratch();
    devbackend::CallContext ctx(server_->backend(), std::nullopt);
    const devbackend::WeekXp week = devbackend::currentWeekXp(ctx);
    std::set<std::string> everyone;
    for (const auto& r : db().query("SELECT user_id FROM user_profiles"))
      everyone.insert(r[0].get<std::string>());
    for (const auto& [id, xp] : scratch) everyone.insert(id);
    int wrong = 0;
    long long someXp = 0;
    for (const auto& id : everyone) {
      auto it = scratch.find(id);
      const long long expected = it == scratch.end() ? 0 : it->second;
      someXp += expected > 0;
      if (week.of(id) != expected && ++wrong <= 5)
        ADD_FAILURE() << id << ": kept " << week.of(id) << ", from scratch " << expected;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(someXp, 1000) << "most of the crowd studied this week";
    // The whole national board, page by page.
    long long seen = 0, participants = -1, lastXp = INT64_MAX;
    for (long long offset = 0;; offset += 100) {
      const json page =
          rpc("get_league_ranking", {{"p_period", "week"}, {"p_offset", offset}, {"p_limit", 100}});
      participants = page.value("participants", -1LL);
      if (page["entries"].empty()) break;
      for (const auto& e : page["entries"]) {
        const std::string id = e["user_id"];
        auto it = scratch.find(id);
        EXPECT_EQ(e.value("xp_total", -1LL), it == scratch.end() ? 0 : it->second) << id;
        EXPECT_EQ(e.value("position", 0LL), ++seen);
        EXPECT_LE(e.value("xp_total", 0LL), lastXp);
        lastXp = e.value("xp_total", 0LL);
      }
    }
    EXPECT_EQ(seen, participants);
    EXPECT_GT(seen, 1900);
  };
  compare("loaded whole");

  // Writes of every verb, read back one by one: answers changed, moved and deleted, paces changed
  // and gone, new answers by plain SQL.
  db().query("UPDATE question_answers SET xp_earned = xp_earned + 7 WHERE rowid % 5 = 0");
  db().query("UPDATE question_answers SET answered_ms = answered_ms - ? WHERE rowid % 9 = 0",
             {7 * devbackend::kDayMs});
  db().query("DELETE FROM question_answers WHERE rowid % 7 = 0");
  db().query("UPDATE league_pace SET weekly_xp = weekly_xp * 2 WHERE rowid % 3 = 0");
  db().query("DELETE FROM league_pace WHERE rowid % 11 = 0");
  long long n = 0;
  for (const auto& r : db().query("SELECT user_id FROM user_profiles LIMIT 300")) {
    ++n;
    db().query(
        "INSERT INTO question_answers (user_id, question_id, alternative_id, is_correct, "
        "time_spent, xp_earned, answered_ms, created_at) VALUES (?, 'extra', 'a', 1, 30, ?, ?, "
        "'2026-12-30')",
        {r[0], 5 + n % 20, weekStart() + n * 60'000});
  }
  compare("after writes");

  const std::string select = "SELECT user_id, week_day, xp FROM earned_xp_weeks ORDER BY 1, 2";
  const auto keptRows = db().query(select);
  EXPECT_GT(keptRows.size(), 1000u);
  devbackend::CallContext ctx(server_->backend(), std::nullopt);
  devbackend::rebuildKeptWeekXp(ctx);
  EXPECT_EQ(db().query(select), keptRows);
  compare("added up anew");
}

}  // namespace
