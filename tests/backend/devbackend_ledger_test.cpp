// What a student earns is credited in one ledger, and every figure agrees with the rows behind
// it: a cycle block's XP and the daily streak's raise the total, the week and the boards alike;
// the week's missions move with her rows and pay only when they reach their target; her past
// league weeks are the profile's weeks; the profile's counts are those of the screens that list
// the rows, and an exam past its time joins them all once handed in. Against a real
// pexaro-devbackend whose clock starts on Wednesday 30 December 2026 at 15:00 in Brasília.

#include <glib.h>
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "backend.h"
#include "devbackend_process.h"
#include "support/devbackend_requests.h"

namespace pexaro::test {
namespace {

using nlohmann::json;

constexpr long long kWednesdayMs = 1798653600000;
constexpr long long kDayMs = 86'400'000;

std::string isoOf(long long ms) {
  return devbackend::Backend::isoSecondsFromMs(ms);
}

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
  DevReply call(const std::string& name, const json& params = json::object()) {
    return devRequest(server_, "POST", "/rest/v1/rpc/" + name, token_, params.dump());
  }
  // The code of a refused call ("" when it was accepted).
  std::string refusal(const std::string& name, const json& params) {
    DevReply r = call(name, params);
    return r.status < 300 ? std::string() : r.json().value("message", r.body);
  }
  void signInAs(const std::string& email) {
    token_ = devSignIn(server_, email);
    id_ = devRequest(server_, "GET", "/auth/v1/user", token_).json().value("id", "");
    ASSERT_FALSE(id_.empty());
  }
  // A topic of a group of his own, for blocks he adds himself.
  std::string ownTopic() {
    json group = rpc("create_study_group", {{"p_label", "Revisão para a OBMEP"}});
    json subject = rpc("upsert_study_group_subject",
                       {{"p_group_id", group["id"]}, {"p_name", "Matemática"}, {"p_id", nullptr}});
    json topic = rpc("upsert_study_group_topic",
                     {{"p_subject_id", subject["id"]}, {"p_name", "Geometria plana"}});
    return topic.value("id", "");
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
    long long total = 0, week = 0, board = 0, profileWeek = 0, profileTotal = 0, todayWeek = 0;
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
    // Today's bars of the week: its days from the Monday the profile's week starts on.
    const std::string monday = doc["week"]["start"].get<std::string>();
    for (const auto& d : rpc("get_my_daily_xp", {{"p_days", 7}}))
      if (d["day"].get<std::string>() >= monday) f.todayWeek += d["xp"].get<long long>();
    server_.post("/_dev/clock", json{{"advance_ms", 0}, {"freeze", false}}.dump());
    EXPECT_EQ(f.board, f.week);
    EXPECT_EQ(f.profileWeek, f.week);
    EXPECT_EQ(f.todayWeek, f.profileWeek) << "Today's week and the profile's pulse";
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

// Study time earns XP from the timer alone. "Já fiz" on a block the timer did not measure
// registers its minutes and the day's streak and pays no minute XP; a block studied with the
// timer was paid by its session, and completing it pays nothing more: 50 minutes timed are 50
// XP, not 100. The round that closes pays 5 XP for each block the timer measured, once; a round
// of blocks done by hand pays nothing, however many rounds are reset.
TEST_F(LedgerTest, StudyTimeIsPaidOnceAndOnlyByTheTimer) {
  signInAs("aluno@pexaro.dev");  // no XP, no sessions: the timer pays him at its full rate
  const std::string topic = ownTopic();
  auto add = [&](int minutes) {
    return rpc("add_study_block", {{"p_topic_id", topic}, {"p_minutes", minutes}})["id"]
        .get<std::string>();
  };
  // Saves a focus session (or a break) for the block, and reads the timer as the app does.
  auto timer = [&](const std::string& block, const char* startedAt, int seconds,
                   const char* activity = "estudo") {
    DevReply saved = devRequest(server_, "POST", "/rest/v1/timer_sessions", token_,
                                json{{"user_id", id_},
                                     {"started_at", startedAt},
                                     {"duration_seconds", seconds},
                                     {"activity_type", activity},
                                     {"mode", "stopwatch"},
                                     {"study_group_topic_id", topic},
                                     {"study_cycle_block_id", block}}
                                    .dump());
    ASSERT_EQ(saved.status, 201) << saved.body;
    rpc("get_focus_cockpit");  // the timer credits its day as the app reads it after saving
  };
  const std::string manual = add(50), timed = add(50), last = add(25);
  const Figures before = figures();
  json credit = rpc("complete_study_block", {{"p_block_id", manual}, {"p_minutes", nullptr}});
  EXPECT_EQ(credit["minutes"], 50);
  EXPECT_EQ(credit["xp"], 0);
  EXPECT_EQ(credit["is_manual"], true);
  EXPECT_EQ(credit["mastered_xp"], 0);
  EXPECT_EQ(credit["round_closed"], false);
  const long long streak = credit["streak"]["xp_gained"].get<long long>();
  EXPECT_EQ(streak, 10) << "the streak is the day's, not the block's";
  const Figures manualDone = figures();
  EXPECT_EQ(manualDone.total, before.total + streak);
  EXPECT_EQ(manualDone.week, before.week + streak);
  // Undone and done again, it still pays nothing.
  rpc("undo_complete_study_block", {{"p_block_id", manual}});
  EXPECT_EQ(rpc("complete_study_block", {{"p_block_id", manual}})["xp"], 0);
  EXPECT_EQ(figures().total, manualDone.total);

  // 50 minutes with the timer, saved at 03:00 today, and the break after it.
  timer(timed, "2026-12-30T06:00:00Z", 3000);
  timer(timed, "2026-12-30T06:51:00Z", 600, "pausa");
  const Figures afterSession = figures();
  EXPECT_EQ(afterSession.total, manualDone.total + 50) << "the timer pays its 50 minutes";
  json timedCredit = rpc("complete_study_block", {{"p_block_id", timed}});
  EXPECT_EQ(timedCredit["minutes"], 50);
  EXPECT_EQ(timedCredit["xp"], 0) << "paid once, by the timer";
  EXPECT_EQ(timedCredit["is_manual"], false);
  const Figures timedDone = figures();
  EXPECT_EQ(timedDone.total, afterSession.total);
  EXPECT_EQ(timedDone.week, afterSession.week);
  const json round = rpc("get_study_cycle_round_blocks");
  for (const auto& b : round["blocks"])
    if (b["id"] == timed) EXPECT_EQ(b["timer_seconds"], 3000) << "the break is no study";

  // The round's last block, 15 of its 25 minutes timed (60 %): the round closes and pays its
  // two timed blocks, 5 XP each.
  timer(last, "2026-12-30T08:00:00Z", 900);
  const Figures lastTimed = figures();
  EXPECT_EQ(lastTimed.total, timedDone.total + 15);
  json closing = rpc("complete_study_block", {{"p_block_id", last}});
  EXPECT_EQ(closing["round_closed"], true);
  EXPECT_EQ(closing["round_xp"], 10);
  EXPECT_EQ(closing["xp"], 10);
  EXPECT_EQ(closing["is_manual"], false);
  const Figures closed = figures();
  EXPECT_EQ(closed.total, lastTimed.total + 10);
  EXPECT_EQ(closed.week, lastTimed.week + 10);
  EXPECT_EQ(refusal("undo_complete_study_block", {{"p_block_id", last}}), "undo_expired")
      << "a closed round is paid and stays closed";

  // A session counts for one block: linked again to a new one, it measures nothing there.
  const json session =
      rows("timer_sessions?select=id&activity_type=eq.estudo&study_cycle_block_id=eq." + timed);
  ASSERT_EQ(session.size(), 1u) << session.dump();
  const std::string relinked = add(25);
  DevReply moved = devRequest(
      server_, "PATCH", "/rest/v1/timer_sessions?id=eq." + session[0]["id"].get<std::string>(),
      token_, json{{"study_cycle_block_id", relinked}}.dump());
  ASSERT_LT(moved.status, 300) << moved.body;
  json again = rpc("complete_study_block", {{"p_block_id", relinked}});
  EXPECT_EQ(again["is_manual"], true);
  EXPECT_EQ(again["round_closed"], true);
  EXPECT_EQ(again["xp"], 0) << "no second round pay for the same 50 minutes";

  // Rounds of blocks done by hand, reset or closed, pay nothing.
  for (int i = 0; i < 3; ++i) {
    rpc("reset_study_round", {{"p_mode", "new"}});
    json again = rpc("complete_study_block", {{"p_block_id", add(25)}});
    EXPECT_EQ(again["round_closed"], true);
    EXPECT_EQ(again["xp"], 0);
  }
  EXPECT_EQ(figures().total, closed.total);
  const json lines = rows("xp_credits?select=source,ref,xp&source=like.study_*");
  ASSERT_EQ(lines.size(), 1u) << lines.dump();
  EXPECT_EQ(lines[0]["source"], "study_round");
  EXPECT_EQ(lines[0]["xp"], 10);
}

// The loop that once paid 86 170 XP (a 240-minute block added and done, the round reset at its
// 120 blocks, again) meets its limits: no block is that long, what is done by hand counts
// against the week's 25 h of manual registration, manual entries included, and nothing of it
// pays XP, reset rounds or not.
TEST_F(LedgerTest, TheBlockLoopIsRefusedAndBounded) {
  signInAs("aluno@pexaro.dev");
  const std::string topic = ownTopic();
  EXPECT_EQ(refusal("add_study_block", {{"p_topic_id", topic}, {"p_minutes", 240}}),
            "invalid_block_minutes");
  const Figures before = figures();
  int done = 0;
  std::string refused;
  for (int i = 0; i < 40 && refused.empty(); ++i) {
    DevReply added = call("add_study_block", {{"p_topic_id", topic}, {"p_minutes", 45}});
    if (added.json().value("message", "") == "block_limit_reached") {
      rpc("reset_study_round", {{"p_mode", "new"}});
      continue;
    }
    ASSERT_EQ(added.status, 200) << added.body;
    DevReply completed =
        call("complete_study_block", {{"p_block_id", added.json()["id"]}, {"p_minutes", nullptr}});
    if (completed.status != 200) {
      refused = completed.json().value("message", completed.body);
      break;
    }
    EXPECT_EQ(completed.json()["xp"], 0);
    ++done;
    if (i % 5 == 4) rpc("reset_study_round", {{"p_mode", "new"}});
  }
  EXPECT_EQ(refused, "manual_weekly_limit");
  EXPECT_EQ(done, 33) << "33 blocks of 45 minutes are 24 h 45; the 34th passes 25 h";
  // The week's last 15 minutes are left for a manual entry, and not a minute more.
  EXPECT_EQ(refusal("mark_topic_studied_manual",
                    {{"p_topic_id", topic}, {"p_minutes", 16}, {"p_studied_at", nullptr}}),
            "manual_weekly_limit");
  EXPECT_EQ(rpc("mark_topic_studied_manual",
                {{"p_topic_id", topic}, {"p_minutes", 15}, {"p_studied_at", nullptr}})["xp"],
            0);
  rpc("reset_study_round", {{"p_mode", "new"}});
  const std::string fresh =
      rpc("add_study_block", {{"p_topic_id", topic}, {"p_minutes", 25}})["id"];
  EXPECT_EQ(refusal("complete_study_block", {{"p_block_id", fresh}}), "manual_weekly_limit")
      << "a new round opens no new manual hours";
  const Figures after = figures();
  EXPECT_EQ(after.total, before.total + 10) << "the day's streak, once";
  EXPECT_EQ(after.week, before.week + 10);

  // A week later the hours are back, and a round still holds 120 blocks.
  advance(7 * kDayMs + 60'000);
  signInAs("aluno@pexaro.dev");
  EXPECT_EQ(rpc("complete_study_block", {{"p_block_id", fresh}})["is_manual"], true);
  rpc("reset_study_round", {{"p_mode", "new"}});
  int added = 0;
  std::string full;
  while (added <= 120 && full.empty()) {
    DevReply r = call("add_study_block", {{"p_topic_id", topic}, {"p_minutes", 25}});
    if (r.status == 200)
      ++added;
    else
      full = r.json().value("message", r.body);
  }
  EXPECT_EQ(added, 120);
  EXPECT_EQ(full, "block_limit_reached");
}

// Sessions cost a client nothing to send, so closed rounds pay at most 320 XP a day (64 blocks
// of 15 timed minutes: the 16 h the timer pays in a day), and nothing more that day.
TEST_F(LedgerTest, ClosedRoundsPayAtMostTheirDailyBound) {
  signInAs("aluno@pexaro.dev");
  const std::string topic = ownTopic();
  long long roundXp = 0;
  int paidRounds = 0;
  // One after the other from Monday 00:00 in Brasília, 40 a day (the timer takes 16 h a day):
  // sessions never overlap.
  const long long monday = kWednesdayMs - 2 * kDayMs - 15 * 3'600'000LL;
  for (int i = 0; i < 70; ++i) {
    const std::string block =
        rpc("add_study_block", {{"p_topic_id", topic}, {"p_minutes", 25}})["id"];
    DevReply saved = devRequest(
        server_, "POST", "/rest/v1/timer_sessions", token_,
        json{{"user_id", id_},
             {"started_at", isoOf(monday + (i / 40) * kDayMs + (i % 40) * 16 * 60'000LL)},
             {"duration_seconds", 900},
             {"activity_type", "estudo"},
             {"study_cycle_block_id", block}}
            .dump());
    ASSERT_EQ(saved.status, 201) << saved.body;
    json credit = rpc("complete_study_block", {{"p_block_id", block}});
    ASSERT_EQ(credit["round_closed"], true) << "his round is the one block he added";
    roundXp += credit["round_xp"].get<long long>();
    if (credit["round_xp"] > 0) ++paidRounds;
  }
  EXPECT_EQ(roundXp, 320);
  EXPECT_EQ(paidRounds, 64);
  long long lines = 0;
  for (const auto& l : rows("xp_credits?select=xp&source=eq.study_round"))
    lines += l["xp"].get<long long>();
  EXPECT_EQ(lines, 320) << "the ledger holds what the replies paid";
}

// Each limit the cycle's messages name, on every way a block or an entry is made or changed.
TEST_F(LedgerTest, TheCyclesLimitsHoldOnEveryWayABlockOrEntryIsMade) {
  signInAs("aluno@pexaro.dev");
  const std::string topic = ownTopic();
  const std::string subject =
      rows("study_cycle_topics?select=subject_id&id=eq." + topic)[0]["subject_id"];
  const std::string group =
      rows("study_cycle_subjects?select=group_id&id=eq." + subject)[0]["group_id"];
  auto block = [&](int minutes) {
    return rpc("add_study_block", {{"p_topic_id", topic}, {"p_minutes", minutes}})["id"]
        .get<std::string>();
  };
  const std::string fifty = block(50), fortyFive = block(45), sixty = block(60),
                    twentyFive = block(25);
  const std::string done = block(25);
  ASSERT_EQ(rpc("complete_study_block", {{"p_block_id", done}})["is_manual"], true);
  struct Case {
    const char* what;
    const char* procedure;
    json params;
    const char* code;  // "" when accepted
  };
  const Case cases[] = {
      {"a block of 240 minutes",
       "add_study_block",
       {{"p_topic_id", topic}, {"p_minutes", 240}},
       "invalid_block_minutes"},
      {"a block of 14 minutes",
       "add_study_block",
       {{"p_topic_id", topic}, {"p_minutes", 14}},
       "invalid_block_minutes"},
      {"a block of 15 minutes", "add_study_block", {{"p_topic_id", topic}, {"p_minutes", 15}}, ""},
      {"a block of 0 minutes",
       "add_study_block",
       {{"p_topic_id", topic}, {"p_minutes", 0}},
       "invalid_block_minutes"},
      {"an extra block of 90 minutes",
       "add_study_block",
       {{"p_topic_id", topic}, {"p_minutes", 90}},
       "invalid_block_minutes"},
      {"a block stretched to 121",
       "set_study_block",
       {{"p_block_id", fifty}, {"p_intent", "teoria"}, {"p_planned_minutes", 121}},
       "invalid_block_minutes"},
      {"a block stretched to 120",
       "set_study_block",
       {{"p_block_id", fifty}, {"p_intent", "teoria"}, {"p_planned_minutes", 120}},
       ""},
      {"a block edited at its own length",
       "set_study_block",
       {{"p_block_id", fifty}, {"p_intent", "questoes"}, {"p_planned_minutes", 50}},
       ""},
      {"a block cut to 30",
       "set_study_block",
       {{"p_block_id", fifty}, {"p_intent", "questoes"}, {"p_planned_minutes", 30}},
       ""},
      {"a 25-minute block split",
       "split_study_block",
       {{"p_block_id", twentyFive}},
       "block_too_short"},
      {"a 45-minute block split", "split_study_block", {{"p_block_id", fortyFive}}, ""},
      {"the 30-minute block split in two 15s", "split_study_block", {{"p_block_id", fifty}}, ""},
      {"a 15-minute half split", "split_study_block", {{"p_block_id", fifty}}, "block_too_short"},
      {"a 60-minute block split in two 30s", "split_study_block", {{"p_block_id", sixty}}, ""},
      {"a done block set back to pending",
       "set_study_block_status",
       {{"p_block_id", done}, {"p_status", "pending"}},
       "invalid_status"},
      {"a done block set to skipped",
       "set_study_block_status",
       {{"p_block_id", done}, {"p_status", "skipped"}},
       "invalid_status"},
      {"a pending block skipped",
       "set_study_block_status",
       {{"p_block_id", fortyFive}, {"p_status", "skipped"}},
       ""},
      {"the default block of 40",
       "set_study_cycle_preferences",
       {{"p_block_minutes", 40}},
       "invalid_block_minutes"},
      {"a manual entry of 0 minutes",
       "mark_topic_studied_manual",
       {{"p_topic_id", topic}, {"p_minutes", 0}},
       "invalid_minutes"},
      {"a manual entry of 241 minutes",
       "mark_topic_studied_manual",
       {{"p_topic_id", topic}, {"p_minutes", 241}},
       "invalid_minutes"},
      {"a manual entry an hour ahead",
       "mark_topic_studied_manual",
       {{"p_topic_id", topic},
        {"p_minutes", 30},
        {"p_studied_at", isoOf(kWednesdayMs + 3'600'000)}},
       "future_session"},
      {"a manual entry 8 days old",
       "mark_topic_studied_manual",
       {{"p_topic_id", topic},
        {"p_minutes", 30},
        {"p_studied_at", isoOf(kWednesdayMs - 8 * kDayMs)}},
       "too_old"},
      {"a manual entry of 240 minutes 6 days ago",
       "mark_topic_studied_manual",
       {{"p_topic_id", topic},
        {"p_minutes", 240},
        {"p_studied_at", isoOf(kWednesdayMs - 6 * kDayMs)}},
       ""},
      // Last: a subject's new length plans the round again.
      {"a subject's blocks of 240",
       "upsert_study_group_subject",
       {{"p_group_id", group},
        {"p_id", subject},
        {"p_name", "Matemática"},
        {"p_block_minutes", 240}},
       "invalid_block_minutes"},
      {"a subject's blocks of 60",
       "upsert_study_group_subject",
       {{"p_group_id", group},
        {"p_id", subject},
        {"p_name", "Matemática"},
        {"p_block_minutes", 60}},
       ""},
  };
  long long halves = 0;
  for (const Case& c : cases) {
    DevReply r = call(c.procedure, c.params);
    if (*c.code)
      EXPECT_EQ(r.json().value("message", r.body), c.code) << c.what;
    else
      EXPECT_EQ(r.status, 200) << c.what << ": " << r.body;
    if (std::string(c.procedure) == "split_study_block" && !*c.code) {
      const json round = rpc("get_study_cycle_round_blocks");
      for (const auto& b : round["blocks"])
        if (b["planned_seconds"] == 1800) ++halves;
    }
  }
  EXPECT_EQ(halves, 3) << "the block cut to 30 before its split, and the two halves of the 60";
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
  // And the questions she answered in the mock exams she handed in this week.
  long long answered = static_cast<long long>(answers.size());
  json members = rows(
      "simulation_room_members?select=finished_at,answered_count&status=eq.submitted&user_id=eq." +
      id_);
  ASSERT_TRUE(members.is_array());
  for (const auto& m : members) {
    GDateTime* t = g_date_time_new_from_iso8601(m.value("finished_at", "").c_str(), nullptr);
    if (!t) continue;
    const long long ms = g_date_time_to_unix(t) * 1000;
    g_date_time_unref(t);
    if (ms >= monday) answered += m.value("answered_count", 0LL);
  }
  EXPECT_EQ((*questions)["progress"].get<long long>(), std::min<long long>(50, answered));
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

// The focus mission keeps its Monday-to-Sunday week and says so; the timer's weekly goal keeps
// its Sunday-to-Saturday week (its day bars begin on Sunday): a session on Sunday the 27th is
// in the goal's week, not in the mission's, which began the next day.
// A mission claimed, the showcase saved and the profile read again: Today's week and the
// profile's pulse are the one ledger's week, Monday to Sunday in Brasília, at every step.
TEST_F(LedgerTest, TodaysWeekAndTheProfilesPulseAgreeAfterAClaimAndASave) {
  const Figures before = figures();
  const json doc = profile();
  const json* done = mission(doc, "correct_30");
  ASSERT_TRUE(done && (*done)["is_completed"] == true);
  EXPECT_EQ(rpc("claim_weekly_mission", {{"p_template_code", "correct_30"}})["xp_gained"], 50);
  const Figures claimed = figures();
  EXPECT_EQ(claimed.todayWeek, before.todayWeek + 50);
  EXPECT_EQ(rpc("save_profile_edits", {{"p_bio", "Estudo todo dia."},
                                       {"p_settings", {{"accent_color", "#1E88E5"}}}})["success"],
            true);
  advance(60'000);
  const Figures reloaded = figures();
  EXPECT_EQ(reloaded.profileWeek, claimed.profileWeek) << "a reload does not drop the week";
  EXPECT_EQ(reloaded.todayWeek, claimed.todayWeek);
}

TEST_F(LedgerTest, TheFocusMissionAndTheWeeklyGoalEachKeepTheirWeek) {
  const json session{{"user_id", id_},
                     {"started_at", "2026-12-27T10:00:00-03:00"},
                     {"saved_at", "2026-12-27T10:40:00-03:00"},
                     {"duration_seconds", 2400},
                     {"activity_type", "estudo"},
                     {"mode", "stopwatch"},
                     {"tags", json::array({"física"})},
                     {"source", "app"}};
  const long long goalBefore = rpc("get_focus_cockpit")["week"].value("focus_seconds", -1LL);
  const json missionBefore = *mission(profile(), "focus_10h");
  DevReply added = devRequest(server_, "POST", "/rest/v1/timer_sessions", token_, session.dump());
  ASSERT_LT(added.status, 300) << added.body;

  const json doc = profile();
  const json* focus = mission(doc, "focus_10h");
  ASSERT_TRUE(focus);
  EXPECT_EQ(doc["missions"].value("week_start", "").substr(0, 10), "2026-12-28");
  EXPECT_EQ(doc["missions"].value("week_end", "").substr(0, 10), "2027-01-03");
  EXPECT_NE((*focus)["description"].get<std::string>().find("de segunda a domingo"),
            std::string::npos)
      << (*focus)["description"];
  EXPECT_EQ((*focus)["progress"], missionBefore["progress"]);
  const json week = rpc("get_focus_cockpit")["week"];
  EXPECT_EQ(week.value("week_start", ""), "2026-12-27");
  EXPECT_EQ(week.value("focus_seconds", -1LL), goalBefore + 2400);
  // Without Sunday the goal's week is the mission's so far: the same rows, two weeks.
  EXPECT_EQ(week.value("focus_seconds", 0LL) - week["days"][0].get<long long>(),
            doc["week"]["focus_seconds"].get<long long>());
  EXPECT_EQ((*focus)["progress"].get<long long>(),
            std::min<long long>(36'000, doc["week"]["focus_seconds"].get<long long>()));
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

// Her solo exam whose time ran out unhanded is still to be handed in by its screen: the history,
// its count, the profile and the statistics leave it out alike until it is, then count it alike.
TEST_F(LedgerTest, AnExamPastItsTimeCountsOnceHandedIn) {
  auto counts = [&] {
    const json finished = rpc("get_user_simulations", {{"p_group", "finished"}, {"p_limit", 50}});
    const long long history = finished.value("total", -1LL);
    EXPECT_EQ(history, static_cast<long long>(finished["data"].size()));
    EXPECT_EQ(profile()["stats"]["simulations"].get<long long>(), history);
    EXPECT_EQ(rpc("get_individual_simulation_stats")["summary"].value("total_simulations", -1LL),
              history);
    return finished;
  };
  const json before = counts();
  advance(40 * 60'000);  // the seeded 30-minute OBF exam, begun six minutes ago, ran out
  EXPECT_EQ(counts().value("total", -1LL), before.value("total", -2LL));
  std::string lapsed;
  const json ongoing = rpc("get_user_simulations", {{"p_group", "ongoing"}});
  for (const auto& item : ongoing["data"])
    if (item.value("title", "") == "Cinemática e dinâmica") {
      EXPECT_EQ(item.value("status", ""), "in_progress");
      lapsed = item.value("room_id", "");
    }
  ASSERT_FALSE(lapsed.empty()) << "the lapsed exam waits in the running list";

  const json done = rpc("finish_simulation", {{"p_room_id", lapsed}, {"p_timed_out", true}});
  ASSERT_TRUE(done.value("success", false)) << done.dump();
  const json after = counts();
  EXPECT_EQ(after.value("total", -1LL), before.value("total", -2LL) + 1);
  ASSERT_FALSE(after["data"].empty());
  EXPECT_EQ(after["data"][0].value("room_id", ""), lapsed);
  EXPECT_EQ(after["data"][0].value("status", ""), "expired");
}

// The question of the day pays by her first answer of the day: a wrong answer shows the right
// one, and answering again right pays the wrong answer's bonus, once.
TEST_F(LedgerTest, TheQuestionOfTheDayPaysByTheFirstAnswer) {
  const json qod = rpc("get_question_of_day");
  ASSERT_TRUE(qod.is_object() && qod["alternatives"].is_array()) << qod.dump().substr(0, 300);
  const json& alternatives = qod["alternatives"];
  ASSERT_GE(alternatives.size(), 2u);
  auto answer = [&](const json& alternative) {
    return rpc("submit_question_answer", {{"p_question_id", qod["id"]},
                                          {"p_alternative_id", alternative["id"]},
                                          {"p_time_spent", 30}});
  };
  // aluna finds the right alternative; aluno, who has answered nothing, misses first.
  std::string right;
  for (const auto& a : alternatives)
    if (right.empty() && answer(a).value("is_correct", false)) right = a["id"];
  ASSERT_FALSE(right.empty());
  signInAs("aluno@pexaro.dev");
  const json* wrong = nullptr;
  for (const auto& a : alternatives)
    if (!wrong && a["id"] != right) wrong = &a;
  ASSERT_TRUE(wrong);
  EXPECT_FALSE(answer(*wrong).value("is_correct", true));
  EXPECT_TRUE(answer(json{{"id", right}}).value("is_correct", false));
  const long long before = rows("user_profiles?select=xp&user_id=eq." + id_)[0]["xp"];
  const json award =
      rpc("award_qod_bonus_xp", {{"p_question_id", qod["id"]}, {"p_is_correct", true}});
  EXPECT_EQ(award.value("xp_gained", -1LL), 10) << award.dump();
  EXPECT_EQ(rpc("award_qod_bonus_xp", {{"p_question_id", qod["id"]}}).value("xp_gained", -1LL), 0);
  EXPECT_EQ(rows("user_profiles?select=xp&user_id=eq." + id_)[0]["xp"].get<long long>(),
            before + 10);
}

// A bank question pays for its first right answer alone, olympiad and ENEM alike: right at once
// pays 10 plus its difficulty, right after a miss 2, and the known answer sent again nothing,
// however often it is sent.
TEST_F(LedgerTest, ABankQuestionPaysItsFirstRightAnswerOnce) {
  signInAs("aluno@pexaro.dev");
  const std::string aluno = token_, alunoId = id_;
  // Two questions with alternatives to choose from (the feed also holds open ones).
  json feed = json::array();
  for (const auto& q : rpc("get_personalized_feed_v2", {{"p_limit", 20}}))
    if (feed.size() < 2 && q["alternatives"].is_array() && q["alternatives"].size() >= 2)
      feed.push_back(q);
  ASSERT_EQ(feed.size(), 2u);
  json enem = rpc("get_enem_questions", {{"p_limit", 2}});
  ASSERT_TRUE(enem.is_array() && enem.size() >= 2u) << enem.dump().substr(0, 300);
  auto olympiad = [&](const json& q, const json& alternative) {
    return rpc("submit_question_answer", {{"p_question_id", q["question_id"]},
                                          {"p_alternative_id", alternative},
                                          {"p_time_spent", 30}});
  };
  auto enemAnswer = [&](const json& q, const std::string& letter) {
    return rpc("submit_enem_answer",
               {{"p_question_id", q["id"]}, {"p_selected_letter", letter}, {"p_time_spent", 30}});
  };

  // aluna finds the keys, so that aluno's first answers are the ones the cases choose.
  signInAs("aluna@pexaro.dev");
  std::string key[2], wrong, letter[2], wrongLetter;
  for (int i = 0; i < 2; ++i)
    key[i] =
        olympiad(feed[i], feed[i]["alternatives"][0]["id"]).value("correct_alternative_id", "");
  for (const auto& a : feed[0]["alternatives"])
    if (wrong.empty() && a["id"] != key[0]) wrong = a["id"];
  for (int i = 0; i < 2; ++i)
    for (const char* l : {"A", "B", "C", "D", "E"})
      if (letter[i].empty() && enemAnswer(enem[i], l).value("is_correct", false)) letter[i] = l;
  for (const char* l : {"A", "B", "C", "D", "E"})
    if (wrongLetter.empty() && l != letter[0]) wrongLetter = l;
  ASSERT_FALSE(key[0].empty() || key[1].empty() || wrong.empty());
  ASSERT_FALSE(letter[0].empty() || letter[1].empty());
  token_ = aluno;
  id_ = alunoId;

  const long long hard = 10 + feed[1].value("difficulty", 0LL);
  const long long hardEnem = 10 + enem[1].value("difficulty", 0LL);
  struct Case {
    const char* what;
    std::function<json()> send;
    long long xp;
  };
  const std::vector<Case> cases = {
      {"olympiad: a miss", [&] { return olympiad(feed[0], wrong); }, 0},
      {"olympiad: right after the miss", [&] { return olympiad(feed[0], key[0]); }, 2},
      {"olympiad: the known answer again", [&] { return olympiad(feed[0], key[0]); }, 0},
      {"olympiad: and again", [&] { return olympiad(feed[0], key[0]); }, 0},
      {"olympiad: right at once", [&] { return olympiad(feed[1], key[1]); }, hard},
      {"olympiad: right at once, again", [&] { return olympiad(feed[1], key[1]); }, 0},
      {"ENEM: a miss", [&] { return enemAnswer(enem[0], wrongLetter); }, 0},
      {"ENEM: right after the miss", [&] { return enemAnswer(enem[0], letter[0]); }, 2},
      {"ENEM: the known answer again", [&] { return enemAnswer(enem[0], letter[0]); }, 0},
      {"ENEM: right at once", [&] { return enemAnswer(enem[1], letter[1]); }, hardEnem},
      {"ENEM: right at once, again", [&] { return enemAnswer(enem[1], letter[1]); }, 0},
  };
  auto total = [&] {
    return rows("user_profiles?select=xp&user_id=eq." + id_)[0]["xp"].get<long long>();
  };
  for (const auto& c : cases) {
    const long long before = total();
    const json reply = c.send();
    // The day's first answer also lights the streak, which pays its own XP.
    const long long streak = reply.contains("streak") && reply["streak"].is_object()
                                 ? reply["streak"].value("xp_gained", 0LL)
                                 : 0;
    EXPECT_EQ(reply.value("xp_earned", -1LL), c.xp)
        << c.what << ": " << reply.dump(0).substr(0, 200);
    EXPECT_EQ(total() - before - streak, c.xp) << c.what;
  }
}

// A written answer's correction pays what its reply says, into the ledger the week and the
// boards count: the question's first scored correction only, so sending it again earns nothing.
TEST_F(LedgerTest, AWrittenAnswersCorrectionPaysWhatItSaysOnce) {
  const json body{{"questionId", "1fff6da9-0a6d-5b47-8066-29f482c6c538"},
                  {"userAnswer",
                   "n^3 - n = (n - 1) n (n + 1) são três consecutivos: um é múltiplo de 2 e um "
                   "é múltiplo de 3; como 2 e 3 são primos entre si, 6 divide o produto."}};
  auto correct = [&] {
    DevReply r = devRequest(server_, "POST", "/ai/questions/analyze", token_, body.dump());
    EXPECT_EQ(r.status, 200) << r.body;
    return r.json();
  };
  const Figures before = figures();
  const json first = correct();
  ASSERT_EQ(first["score"], 50) << first.dump();
  const long long paid = first["xpEarned"].get<long long>();
  EXPECT_EQ(paid, 10);
  const Figures after = figures();
  EXPECT_EQ(after.total, before.total + paid);
  EXPECT_EQ(after.week, before.week + paid);
  EXPECT_EQ(first["profileXp"], after.total);
  const json again = correct();
  EXPECT_EQ(again["xpEarned"], 0);
  EXPECT_EQ(again["alreadyAwarded"], true);
  EXPECT_EQ(figures().total, after.total);
}
// A deleted exam takes its XP with it, from the total as from the week: the deletion frees its
// questions from the day's limit, so a total that kept the XP would grow without bound by
// handing in and deleting.
TEST_F(LedgerTest, ADeletedExamTakesItsXpFromTheTotal) {
  const json config{{"simulation_type", "olympiad"},
                    {"title", "OBMEP · treino"},
                    {"question_count", 5},
                    {"duration_seconds", 600},
                    {"max_members", 1},
                    {"mode", "classic"},
                    {"order", "random"},
                    {"olympiad_id", "5bffd467-4c2d-5407-bc86-e1db227f4023"},
                    {"level", 0},
                    {"stage", 0}};
  // Exams answered with one fixed alternative until one of them pays.
  json member;
  for (int attempt = 0; attempt < 12 && member.is_null(); ++attempt) {
    const json created = rpc("create_room", {{"p_config", config}});
    const std::string room = created.value("room_id", "");
    ASSERT_FALSE(room.empty()) << created.dump();
    ASSERT_EQ(rpc("dev_sim_start_now", {{"p_room_id", room}}).value("success", false), true);
    const json questions = rpc("get_room_questions", {{"p_room_id", room}})["questions"];
    json changes = json::array();
    for (std::size_t i = 0; i < questions.size(); ++i) {
      const json& alts = questions[i]["alternatives"];
      changes.push_back(
          json{{"order", i + 1},
               {"choice", alts[static_cast<std::size_t>(attempt) % alts.size()]["id"]},
               {"elim", json::array()},
               {"flag", false},
               {"seq", 1},
               {"secs", 20}});
    }
    ASSERT_EQ(rpc("finish_simulation", {{"p_room_id", room}, {"p_changes", changes}})
                  .value("success", false),
              true);
    const json mine = rows("simulation_room_members?select=id,xp_earned&room_id=eq." + room);
    ASSERT_EQ(mine.size(), 1u) << mine.dump();
    if (mine[0].value("xp_earned", 0LL) > 0) member = mine[0];
  }
  ASSERT_TRUE(member.is_object()) << "no exam paid";
  const long long xp = member["xp_earned"].get<long long>();
  const Figures before = figures();
  ASSERT_EQ(rpc("delete_simulation", {{"p_simulation_id", member["id"]}}).value("success", false),
            true);
  const Figures after = figures();
  EXPECT_EQ(after.week, before.week - xp);
  EXPECT_EQ(after.total, before.total - xp);
}

}  // namespace
}  // namespace pexaro::test
