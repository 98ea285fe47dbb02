// What a student earns is credited in one ledger, and every figure agrees with the rows behind
// it: a cycle block's XP and the daily streak's raise the total, the week and the boards alike;
// the week's missions move with her rows and pay only when they reach their target; her past
// league weeks are the profile's weeks; the profile's counts are those of the screens that list
// the rows. Against a real pexaro-devbackend whose clock starts on Wednesday 30 December 2026 at
// 15:00 in Brasília.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "devbackend_process.h"
#include "support/devbackend_requests.h"

namespace pexaro::test {
namespace {

using nlohmann::json;

constexpr long long kWednesdayMs = 1798653600000;
constexpr long long kDayMs = 86'400'000;

class LedgerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    token_ = devSignIn(server_, "aluna@pexaro.dev");
    ASSERT_FALSE(token_.empty());
    id_ = devRequest(server_, "GET", "/auth/v1/user", token_).json().value("id", "");
    ASSERT_FALSE(id_.empty());
  }

  json rpc(const std::string& name, const json& params = json::object()) {
    DevReply r = devRequest(server_, "POST", "/rest/v1/rpc/" + name, token_, params.dump());
    EXPECT_LT(r.status, 300) << name << ": " << r.body;
    return r.json();
  }
  json rows(const std::string& pathAndQuery) {
    return devRequest(server_, "GET", "/rest/v1/" + pathAndQuery, token_).json();
  }
  void advance(long long ms) {
    server_.post("/_dev/clock", json{{"advance_ms", ms}}.dump());
    token_ = devSignIn(server_, "aluna@pexaro.dev");
  }

  // Every figure of her XP at one instant: the total on her row, the week on the league summary,
  // the weekly boards and her profile.
  struct Figures {
    long long total = 0, week = 0, board = 0, profileWeek = 0, profileTotal = 0;
  };
  Figures figures() {
    server_.post("/_dev/clock", json{{"advance_ms", 0}, {"freeze", true}}.dump());
    Figures f;
    json me = rows("user_profiles?select=username,xp&user_id=eq." + id_);
    EXPECT_TRUE(me.is_array() && me.size() == 1u);
    f.total = me[0]["xp"].get<long long>();
    f.week = rpc("get_my_league_summary")["week_xp"].get<long long>();
    // A student the boards do not list yet (aluno, before his first XP of the week) has no row.
    json board = rpc("get_league_ranking", {{"p_scope", "nacional"}, {"p_period", "week"}});
    f.board = board["current_user"].is_object() ? board["current_user"]["xp_total"].get<long long>()
                                                : f.week;
    json doc = rpc("get_profile_showcase", {{"p_username", me[0]["username"]}});
    f.profileWeek = doc["week"]["xp"].get<long long>();
    f.profileTotal = doc["identity"]["xp"].get<long long>();
    server_.post("/_dev/clock", json{{"advance_ms", 0}, {"freeze", false}}.dump());
    EXPECT_EQ(f.board, f.week);
    EXPECT_EQ(f.profileWeek, f.week);
    EXPECT_EQ(f.profileTotal, f.total);
    return f;
  }
  json profile() {
    json me = rows("user_profiles?select=username&user_id=eq." + id_);
    return rpc("get_profile_showcase", {{"p_username", me[0]["username"]}});
  }
  static const json* mission(const json& doc, const std::string& code) {
    for (const auto& m : doc["missions"]["missions"])
      if (m["code"] == code) return &m;
    return nullptr;
  }

  DevBackendProcess server_{DevBackendProcess::at(kWednesdayMs)};
  std::string token_, id_;
};

// "Já fiz" pays the XP its reply names into the total, the week and the boards at once; undoing
// the block takes it back, and doing it again pays it once more, never twice.
TEST_F(LedgerTest, ACycleBlockPaysWhatItSaysEverywhere) {
  json blocks = rpc("get_study_cycle_round_blocks")["blocks"];
  std::string block;
  for (const auto& b : blocks)
    if (b["status"] == "pending") {
      block = b["id"].get<std::string>();
      break;
    }
  ASSERT_FALSE(block.empty());
  const Figures before = figures();
  json credit = rpc("complete_study_block", {{"p_block_id", block}});
  const long long xp = credit["xp"].get<long long>();
  EXPECT_GT(xp, 0);
  EXPECT_EQ(xp, credit["minutes"].get<long long>());
  const long long streak = credit["streak"]["xp_gained"].get<long long>();
  const Figures done = figures();
  EXPECT_EQ(done.total, before.total + xp + streak);
  EXPECT_EQ(done.week, before.week + xp + streak);

  rpc("undo_complete_study_block", {{"p_block_id", block}});
  const Figures undone = figures();
  EXPECT_EQ(undone.total, before.total + streak);
  EXPECT_EQ(undone.week, before.week + streak);

  json again = rpc("complete_study_block", {{"p_block_id", block}});
  EXPECT_EQ(again["xp"].get<long long>(), xp);
  EXPECT_EQ(figures().total, done.total);
}

// The streak's daily XP is earned this week as much as in total: the next day's first study
// raises both by the same amount, and a second call that day pays nothing.
TEST_F(LedgerTest, TheDailyStreakRaisesTheWeekAsTheTotal) {
  advance(kDayMs);  // Thursday: her streak waits for today's study
  const Figures before = figures();
  json streak = rpc("update_daily_streak");
  ASSERT_NE(streak["status"], "already_updated") << streak.dump();
  const long long xp = streak["xp_gained"].get<long long>();
  EXPECT_GE(xp, 10);
  const Figures after = figures();
  EXPECT_EQ(after.total, before.total + xp);
  EXPECT_EQ(after.week, before.week + xp);
  EXPECT_EQ(rpc("update_daily_streak")["xp_gained"], 0);
  EXPECT_EQ(figures().total, after.total);
}

// An achievement's unlock pays the XP it announces into the total, the week and the boards at
// once; checked again, it is already hers and pays nothing more. aluno has answered nothing yet:
// his first answer reaches "Primeira questão".
TEST_F(LedgerTest, AnUnlockedAchievementPaysItsRewardOnce) {
  token_ = devSignIn(server_, "aluno@pexaro.dev");
  id_ = devRequest(server_, "GET", "/auth/v1/user", token_).json().value("id", "");
  ASSERT_FALSE(id_.empty());
  json feed = rpc("get_personalized_feed_v2", {{"p_limit", 5}});
  ASSERT_TRUE(feed.is_array() && !feed.empty()) << feed.dump().substr(0, 300);
  const json* pick = nullptr;
  for (const auto& q : feed)
    if (!pick && q["alternatives"].is_array() && !q["alternatives"].empty()) pick = &q;
  ASSERT_TRUE(pick);
  rpc("submit_question_answer", {{"p_question_id", (*pick)["question_id"]},
                                 {"p_alternative_id", (*pick)["alternatives"][0]["id"]},
                                 {"p_time_spent", 30}});
  const Figures before = figures();
  json unlocked =
      rpc("trigger_achievement_check", {{"p_trigger_type", "total_questions"}, {"p_value", 1}});
  ASSERT_TRUE(unlocked.is_array() && !unlocked.empty()) << unlocked.dump();
  long long granted = 0;
  for (const auto& a : unlocked) {
    EXPECT_EQ(a["xp_granted"], a["xp_reward"]) << a.dump();
    granted += a["xp_granted"].get<long long>();
  }
  EXPECT_GT(granted, 0);
  const Figures after = figures();
  EXPECT_EQ(after.total, before.total + granted);
  EXPECT_EQ(after.week, before.week + granted);
  EXPECT_EQ(
      rpc("trigger_achievement_check", {{"p_trigger_type", "total_questions"}, {"p_value", 1}}),
      json::array());
  EXPECT_EQ(figures().total, after.total);
}

// The missions carry the week's real progress: each equals the figure the profile shows beside
// it, or the rows counted directly; a mission pays when its rows reach the target, not before,
// and once.
TEST_F(LedgerTest, MissionsMoveWithTheRowsAndPayAtTheirTarget) {
  json doc = profile();
  ASSERT_TRUE(doc.contains("missions"));
  const json* days = mission(doc, "days_5");
  const json* focus = mission(doc, "focus_10h");
  const json* exams = mission(doc, "sim_1");
  const json* questions = mission(doc, "questions_50");
  ASSERT_TRUE(days && focus && exams && questions);
  EXPECT_EQ((*days)["progress"].get<long long>(),
            std::min<long long>(5, doc["week"]["active_days"].get<long long>()));
  EXPECT_EQ((*focus)["progress"].get<long long>(),
            std::min<long long>(36'000, doc["week"]["focus_seconds"].get<long long>()));
  // Her answers since Monday 28 December, 00:00 in Brasília, as the rows hold them.
  const long long monday = kWednesdayMs - 2 * kDayMs - 15LL * 3'600'000;
  json answers = rows("question_answers?select=answered_ms&user_id=eq." + id_ +
                      "&answered_ms=gte." + std::to_string(monday));
  ASSERT_TRUE(answers.is_array());
  EXPECT_EQ((*questions)["progress"].get<long long>(),
            std::min<long long>(50, static_cast<long long>(answers.size())));
  // Three exams handed in this week: the exam mission is done; the questions one is not.
  EXPECT_EQ((*exams)["progress"], 1);
  EXPECT_EQ((*exams)["is_completed"], true);
  EXPECT_EQ((*questions)["is_completed"], false);

  const Figures before = figures();
  json refused = rpc("claim_weekly_mission", {{"p_template_code", "questions_50"}});
  EXPECT_EQ(refused["claimed"], false);
  json claim = rpc("claim_weekly_mission", {{"p_template_code", "sim_1"}});
  EXPECT_EQ(claim["claimed"], true);
  EXPECT_EQ(claim["xp_gained"], 50);
  EXPECT_EQ(rpc("claim_weekly_mission", {{"p_template_code", "sim_1"}})["claimed"], false);
  const Figures after = figures();
  EXPECT_EQ(after.total, before.total + 50);
  EXPECT_EQ(after.week, before.week + 50);
  EXPECT_EQ((*mission(profile(), "sim_1"))["is_claimed"], true);
}

// "Suas últimas semanas" are the weeks the profile adds up from the same rows: last week's XP on
// the league is the profile's "semana passada", and every past week has a place among others.
TEST_F(LedgerTest, PastLeagueWeeksAreTheProfilesWeeks) {
  json summary = rpc("get_my_league_summary");
  json doc = profile();
  ASSERT_GE(summary["history"].size(), 4u);
  const json& last = summary["history"][0];
  EXPECT_EQ(last["week_start"].get<std::string>().substr(0, 10), "2026-12-21");
  EXPECT_EQ(last["xp"], doc["week"]["prev_xp"]);
  EXPECT_GT(last["xp"].get<long long>(), 0);
  for (const auto& w : summary["history"]) {
    EXPECT_GE(w["position"].get<long long>(), 1);
    EXPECT_LE(w["position"].get<long long>(), w["participants"].get<long long>());
  }
}

// The profile's counts are those of the screens that list the rows: finished exams only, and
// focus without pauses or rests, as the focus cockpit's records count it.
TEST_F(LedgerTest, TheProfilesCountsAreTheListsCounts) {
  json doc = profile();
  json handedIn = rows("simulation_room_members?select=id&status=eq.submitted&user_id=eq." + id_);
  json every = rows("simulation_room_members?select=id&user_id=eq." + id_);
  ASSERT_TRUE(handedIn.is_array() && every.is_array());
  EXPECT_LT(handedIn.size(), every.size());  // her running and waiting rooms are not counted
  EXPECT_EQ(doc["stats"]["simulations"].get<size_t>(), handedIn.size());
  json records = rpc("get_focus_cockpit")["records"];
  EXPECT_EQ(doc["focus"]["records"]["total_seconds"], records["total_seconds"]);
  EXPECT_EQ(doc["focus"]["records"]["total_sessions"], records["total_sessions"]);
  EXPECT_EQ(doc["stats"]["focus_seconds"], records["total_seconds"]);
}

}  // namespace
}  // namespace pexaro::test
