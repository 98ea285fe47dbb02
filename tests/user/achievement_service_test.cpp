// The achievement triggers: what they send, what they queue from the reply, when they drop the
// cached list, and that a failing backend never reaches the caller.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/prefs/preferences_store.h"
#include "features/screens/timer/models/timer_session_entry.h"
#include "features/user/achievements/services/achievement_service.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using nlohmann::json;

// A test builds one of these, sets a reply or a failure on it, runs triggers on the service it
// hands out, then reads calls, prefs and notifier to see what was sent, dropped and queued. The
// lambdas and Deps hold this object's address, so it must stay put and outlive that service; the
// tests declare the service second, so it is destroyed first.
struct AchHarness {
  test::TempDir dir{"ach"};
  PreferencesStore prefs{dir.path() / "prefs.json"};
  AchievementNotifier notifier;
  std::vector<std::pair<std::string, json>> calls;
  json reply = json::array();
  bool fail = false;
  std::optional<std::string> user = "u1";

  AchievementService service() {
    AchievementService::Deps d;
    d.rpc = [this](std::string name, json params) -> Task<json> {
      // Recorded before the failure check, so a call that ends in the thrown error still counts as
      // sent.
      calls.push_back({name, params});
      if (fail) throw std::runtime_error("offline");
      co_return reply;
    };
    d.currentUserId = [this] { return user; };
    d.prefs = &prefs;
    d.notifier = &notifier;
    return AchievementService(std::move(d));
  }
};

json achRow(const std::string& id, const std::string& name) {
  return {{"id", id}, {"code", "c-" + id}, {"name", name}};
}

// Zero and negative values must stop before the call: nothing is sent and the cache key stays. A
// positive value sends one check under the type of its trigger, so a streak of 5 becomes
// p_trigger_type streak_days with p_value 5, and the key goes.
TEST(AchievementTriggers, SendTheirCheckAndDropTheCachedList) {
  struct Case {
    const char* name;
    bool streak;
    int64_t value;
    std::optional<std::string> type;  // none: nothing sent
  };
  for (const Case& c : std::vector<Case>{{"streak", true, 5, "streak_days"},
                                         {"streak of 0", true, 0, {}},
                                         {"exams", false, 31, "simulations_completed"},
                                         {"no exams", false, 0, {}},
                                         {"negative", false, -2, {}}}) {
    AchHarness h;
    h.prefs.setString("ach_list_ts_v2_u1", "2026-12-17T09:00:00");
    AchievementService s = h.service();
    test::runTask(c.streak ? s.triggerStreakCheck(c.value) : s.triggerSimulationsCheck(c.value));
    if (!c.type) {
      EXPECT_TRUE(h.calls.empty()) << c.name;
      EXPECT_TRUE(h.prefs.containsKey("ach_list_ts_v2_u1")) << c.name << ": cache left alone";
      continue;
    }
    ASSERT_EQ(h.calls.size(), 1u) << c.name;
    EXPECT_EQ(h.calls[0].first, "trigger_achievement_check");
    EXPECT_EQ(h.calls[0].second, (json{{"p_trigger_type", *c.type}, {"p_value", c.value}}));
    EXPECT_FALSE(h.prefs.containsKey("ach_list_ts_v2_u1")) << c.name;
  }
}

// One service and one notifier run through the whole test, so each count builds on the step
// before: a and b make two, c makes three, then two unusable replies leave it at three.
TEST(AchievementTriggers, QueueNewUnlocksOnceAndSwallowFailures) {
  AchHarness h;
  AchievementService s = h.service();
  h.reply = json::array({achRow("a", "Primeiro simulado"), achRow("b", "Maratonista")});
  test::runTask(s.triggerSimulationsCheck(10));
  ASSERT_EQ(h.notifier.value().size(), 2u);
  // One already queued: only the new one joins.
  h.reply = json::array({achRow("b", "Maratonista"), achRow("c", "Uma semana firme")});
  test::runTask(s.triggerStreakCheck(7));
  // The reply held b and c, yet the queue grows from 2 to 3 because b is already waiting. New
  // entries go to the end, which puts c at index 2.
  ASSERT_EQ(h.notifier.value().size(), 3u);
  EXPECT_EQ(h.notifier.value()[2].name, "Uma semana firme");

  // A row that does not read drops the whole reply; a reply that is not a list is ignored.
  h.reply = json::array({achRow("d", "D"), json{{"id", 4}}});
  // Here d alone would read well, but the second row has a number for its id and no code or name,
  // so not even d is queued.
  test::runTask(s.triggerStreakCheck(8));
  h.reply = json{{"success", true}};
  test::runTask(s.triggerStreakCheck(9));
  EXPECT_EQ(h.notifier.value().size(), 3u);

  h.fail = true;
  h.prefs.setString("ach_list_ts_v2_u1", "x");
  EXPECT_NO_THROW(test::runTask(s.triggerStreakCheck(10)));
  EXPECT_FALSE(h.prefs.containsKey("ach_list_ts_v2_u1")) << "dropped even when the call failed";

  h.notifier.pop();
  EXPECT_EQ(h.notifier.value().front().id, "b");
  h.notifier.clear();
  EXPECT_TRUE(h.notifier.value().empty());
}

TEST(AchievementRecord, RequiredTextsAndDefaults) {
  const Achievement a =
      Achievement::fromJson(Json{{"id", "a"}, {"code", "c"}, {"name", "N"}, {"xp_reward", 20.9}});
  // The fraction is cut, not rounded: 20.9 reads as 20, not 21.
  EXPECT_EQ(a.xpReward, 20);
  EXPECT_EQ(a.description, "");
  EXPECT_FALSE(a.isUnlocked);
  EXPECT_THROW(Achievement::fromJson(Json{{"id", "a"}, {"code", "c"}}), RecordFormatError);
  // A number is not turned into text, and below, the text "yes" is not taken for true: a wrong
  // type is refused, while a missing is_unlocked simply reads as false.
  EXPECT_THROW(Achievement::fromJson(Json{{"id", 1}, {"code", "c"}, {"name", "N"}}),
               RecordFormatError);
  EXPECT_THROW(Achievement::fromJson(
                   Json{{"id", "a"}, {"code", "c"}, {"name", "N"}, {"is_unlocked", "yes"}}),
               RecordFormatError);
}

// What each trigger operation sends, in order: (procedure, [type=value, ...]) per call.
using AchSent = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Flattens both shapes of call into one comparable form. A batch carries p_checks, a list of
// trigger_type and value; a single check carries p_trigger_type and p_value. So a batch with a
// streak of 4 gives "streak_days=4" as one entry of its list. It suits trigger calls only: the
// params of the mark call have neither shape.
AchSent achSent(const AchHarness& h) {
  AchSent out;
  for (const auto& [name, params] : h.calls) {
    std::vector<std::string> checks;
    if (params.contains("p_checks"))
      for (const auto& c : params["p_checks"])
        checks.push_back(c["trigger_type"].get<std::string>() + "=" + c["value"].dump());
    else
      checks.push_back(params["p_trigger_type"].get<std::string>() + "=" +
                       params["p_value"].dump());
    out.push_back({name, checks});
  }
  return out;
}

// Rows differ in whether their checks travel together or one by one: an answer makes one batched
// call, while a focus session makes a call per check, two for a plain one and four with a pomodoro
// number and tags.
TEST(AchievementTriggers, EveryRowOfTheTriggerTable) {
  const std::string one = "trigger_achievement_check", many = "trigger_achievement_checks";
  TimerSessionEntry plain;
  plain.activityType = "estudo";
  TimerSessionEntry full = plain;
  full.pomodoroSessionNumber = 3;
  full.tags = {"física"};
  TimerSessionEntry rest;
  rest.activityType = "pausa";
  struct Case {
    const char* name;
    std::function<Task<void>(AchievementService&)> run;
    AchSent want;  // empty: nothing sent, cache left alone
    bool signedIn = true;
  };
  // Numbers passed in by the caller are left out when not positive: an answer with -1 and 0 keeps
  // only correct_answers_total=1. The checks of the study cycle and session rows are sent even at
  // 0.
  const std::vector<Case> cases{
      {"answer",
       [](auto& s) { return s.triggerAnswerChecks(4, 57); },
       {{many, {"streak_days=4", "total_questions=57", "correct_answers_total=1"}}}},
      {"answer without streak",
       [](auto& s) { return s.triggerAnswerChecks(0, 57); },
       {{many, {"total_questions=57", "correct_answers_total=1"}}}},
      {"answer without totals",
       [](auto& s) { return s.triggerAnswerChecks(-1, 0); },
       {{many, {"correct_answers_total=1"}}}},
      {"answer signed out", [](auto& s) { return s.triggerAnswerChecks(4, 57); }, {}, false},
      {"streak 0", [](auto& s) { return s.triggerStreakCheck(0); }, {}},
      {"level", [](auto& s) { return s.triggerLevelCheck(12); }, {{one, {"level_reached=12"}}}},
      {"level 0", [](auto& s) { return s.triggerLevelCheck(0); }, {}},
      {"estadual",
       [](auto& s) { return s.triggerEstadualRankingCheck(8); },
       {{one, {"ranking_estadual_position=8"}}}},
      {"estadual 0", [](auto& s) { return s.triggerEstadualRankingCheck(0); }, {}},
      {"nacional",
       [](auto& s) { return s.triggerNacionalRankingCheck(1); },
       {{one, {"ranking_nacional_position=1"}}}},
      {"nacional -1", [](auto& s) { return s.triggerNacionalRankingCheck(-1); }, {}},
      {"study cycle",
       [](auto& s) { return s.triggerStudyCycleCheck(); },
       {{many,
         {"study_cycle_topics_completed=0", "study_cycle_weeks_completed=0",
          "study_cycle_linked_seconds=0"}}}},
      {"study cycle signed out", [](auto& s) { return s.triggerStudyCycleCheck(); }, {}, false},
      {"plain focus",
       [plain](auto& s) { return s.triggerForSession(plain); },
       {{one, {"focus_session_seconds=0"}}, {one, {"focus_total_seconds=0"}}}},
      {"pomodoro with tags",
       [full](auto& s) { return s.triggerForSession(full); },
       {{one, {"focus_session_seconds=0"}},
        {one, {"focus_total_seconds=0"}},
        {one, {"pomodoro_cycles=0"}},
        {one, {"tag_max_repeat=0"}}}},
      {"break",
       [rest](auto& s) { return s.triggerForSession(rest); },
       {{one, {"rest_sessions=0"}}}},
      {"session signed out", [rest](auto& s) { return s.triggerForSession(rest); }, {}, false},
  };
  for (const Case& c : cases) {
    AchHarness h;
    if (!c.signedIn) h.user.reset();
    h.prefs.setString("ach_list_ts_v2_u1", "2026-12-17T09:00:00");
    AchievementService s = h.service();
    test::runTask(c.run(s));
    EXPECT_EQ(achSent(h), c.want) << c.name;
    // The key must survive exactly when nothing was sent: "level 0" keeps it, "level" with 12
    // loses it.
    EXPECT_EQ(h.prefs.containsKey("ach_list_ts_v2_u1"), c.want.empty() || !c.signedIn) << c.name;
  }
}

TEST(AchievementNotifications, MarkingAndClearingTheCache) {
  AchHarness h;
  AchievementService s = h.service();
  test::runTask(s.markNotificationsShown({}));
  EXPECT_TRUE(h.calls.empty());
  h.prefs.setString("ach_list_ts_v2_u1", "2026-12-17T09:00:00");
  test::runTask(s.markNotificationsShown({"a", "b"}));
  ASSERT_EQ(h.calls.size(), 1u);
  EXPECT_EQ(h.calls[0].first, "mark_achievement_notifications_shown");
  EXPECT_EQ(h.calls[0].second, (json{{"p_achievement_ids", {"a", "b"}}}));
  EXPECT_FALSE(h.prefs.containsKey("ach_list_ts_v2_u1"));
  // A failed mark leaves the cache as it was.
  h.fail = true;
  h.prefs.setString("ach_list_ts_v2_u1", "2026-12-17T09:00:00");
  // The error is swallowed as in the triggers, but the cache rule is the opposite: a trigger drops
  // the list even on failure, a mark only once it has gone through.
  EXPECT_NO_THROW(test::runTask(s.markNotificationsShown({"a"})));
  EXPECT_TRUE(h.prefs.containsKey("ach_list_ts_v2_u1"));

  // Six keys belong to u1 and one to u2, so the checks below catch both a key forgotten and a
  // clear that reaches too far.
  for (const char* k :
       {"ach_list_v2_u1", "ach_list_ts_v2_u1", "ach_tag_counts_v1_u1", "ach_focus_total_v1_u1",
        "ach_rest_count_v1_u1", "ach_pomodoro_count_v1_u1", "ach_list_v2_u2"})
    h.prefs.setString(k, "x");
  // clearCache has to empty the queue in memory as well as the stored keys, or toasts earned by
  // one user could show for the next.
  h.notifier.push({Achievement::fromJson(achRow("a", "A"))});
  test::runTask(s.clearCache("u1"));
  EXPECT_TRUE(h.notifier.value().empty());
  for (const char* k :
       {"ach_list_v2_u1", "ach_list_ts_v2_u1", "ach_tag_counts_v1_u1", "ach_focus_total_v1_u1",
        "ach_rest_count_v1_u1", "ach_pomodoro_count_v1_u1"})
    EXPECT_FALSE(h.prefs.containsKey(k)) << k;
  EXPECT_TRUE(h.prefs.containsKey("ach_list_v2_u2")) << "another user's list stays";
}

// The app's one service outlives the stores that tests put in place of the process-wide one:
// it must write to the store in use now, never to the first one it met.
TEST(AchievementNotifications, TheAppServiceFollowsAReplacedPreferencesStore) {
  test::TempDir dir("ach-store");
  PreferencesStore::useFileForTesting(dir.path() / "first.json");
  AchievementService& s = AchievementService::instance();
  PreferencesStore::instance().setString("ach_list_v2_u1", "[]");
  // This clear makes the service use the first store. Without it, the second half could not tell a
  // service that looks the store up each time from one that keeps the first it used.
  test::runTask(s.clearCache("u1"));
  EXPECT_FALSE(PreferencesStore::instance().containsKey("ach_list_v2_u1"));

  // The first store is gone now.
  PreferencesStore::useFileForTesting(dir.path() / "second.json");
  PreferencesStore::instance().setString("ach_list_v2_u1", "[]");
  PreferencesStore::instance().setString("ach_list_ts_v2_u1", "2026-12-17T09:00:00");
  test::runTask(s.clearCache("u1"));
  EXPECT_FALSE(PreferencesStore::instance().containsKey("ach_list_v2_u1"));
  EXPECT_FALSE(PreferencesStore::instance().containsKey("ach_list_ts_v2_u1"));
}

}  // namespace
}  // namespace pexaro
