// The achievement triggers: what they send, what they queue from the reply, when they drop the
// cached list, and that a failing backend never reaches the caller.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/prefs/preferences_store.h"
#include "features/user/achievements/services/achievement_service.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using nlohmann::json;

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

TEST(AchievementTriggers, QueueNewUnlocksOnceAndSwallowFailures) {
  AchHarness h;
  AchievementService s = h.service();
  h.reply = json::array({achRow("a", "Primeiro simulado"), achRow("b", "Maratonista")});
  test::runTask(s.triggerSimulationsCheck(10));
  ASSERT_EQ(h.notifier.value().size(), 2u);
  // One already queued: only the new one joins.
  h.reply = json::array({achRow("b", "Maratonista"), achRow("c", "Uma semana firme")});
  test::runTask(s.triggerStreakCheck(7));
  ASSERT_EQ(h.notifier.value().size(), 3u);
  EXPECT_EQ(h.notifier.value()[2].name, "Uma semana firme");

  // A row that does not read drops the whole reply; a reply that is not a list is ignored.
  h.reply = json::array({achRow("d", "D"), json{{"id", 4}}});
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
  const Achievement a = Achievement::fromJson(Json{{"id", "a"}, {"code", "c"}, {"name", "N"},
                                                   {"xp_reward", 20.9}});
  EXPECT_EQ(a.xpReward, 20);
  EXPECT_EQ(a.description, "");
  EXPECT_FALSE(a.isUnlocked);
  EXPECT_THROW(Achievement::fromJson(Json{{"id", "a"}, {"code", "c"}}), RecordFormatError);
  EXPECT_THROW(Achievement::fromJson(Json{{"id", 1}, {"code", "c"}, {"name", "N"}}),
               RecordFormatError);
  EXPECT_THROW(Achievement::fromJson(Json{{"id", "a"}, {"code", "c"}, {"name", "N"},
                                          {"is_unlocked", "yes"}}),
               RecordFormatError);
}

}  // namespace
}  // namespace pexaro
