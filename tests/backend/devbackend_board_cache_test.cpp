// The rows the league boards keep in memory beside the database: whatever writes a profile or a
// standing (a procedure, plain SQL, a REPLACE that moves a row, a delete, a transaction that
// rolls back), the next board reads it as stored.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "db.h"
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
    devbackend::Request r;
    r.method = "POST";
    r.path = path;
    r.query = std::move(query);
    r.headers["apikey"] = options_.publishableKey;
    if (!bearer_.empty()) r.headers["authorization"] = "Bearer " + bearer_;
    r.body = body.dump();
    return server_->route(r).body;
  }
  // The national all-time board's first page.
  json board() {
    return json::parse(post("/rest/v1/rpc/get_league_ranking",
                            {{"p_period", "all"}, {"p_limit", 100}}));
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
  const json around = json::parse(post("/rest/v1/rpc/get_league_ranking",
                                       {{"p_period", "week"}, {"p_offset", pos - 1}, {"p_limit", 1}}));
  EXPECT_EQ(around["entries"][0].value("user_id", ""), me.value("user_id", "x"));
}

}  // namespace
