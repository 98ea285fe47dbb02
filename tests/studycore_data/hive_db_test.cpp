/*
 * Takes the app's local database through its life: use before init, a first and a repeated init,
 * the move of older preferences into boxes, and the account wipe. The order inside each test
 * matters, because init reads the older preferences and then sets a flag that stops it from doing
 * so again. Values meant for migration are therefore written before init. The stores are
 * process-wide singletons, which the fixture resets around each test.
 */
#include "core/db/hive_db.h"

#include <gtest/gtest.h>

#include "core/db/adapters/pomodoro_config_adapter.h"
#include "data_test_support.h"
#include "features/screens/ai/models/ai_conversation.h"
#include "features/screens/study_cycle/dashboard/models/study_cycle_dashboard.h"
#include "features/screens/timer/models/activity_item.h"
#include "features/screens/timer/models/pomodoro_config.h"
#include "features/screens/timer/models/timer_session_entry.h"

namespace pexaro {
namespace {

class HiveDBTest : public test_data::DataTest {
 protected:
  HiveDB& db() { return HiveDB::instance(); }
  PreferencesStore& prefs() { return PreferencesStore::instance(); }
  // Empty both when nothing is stored and when the value is not a PomodoroConfig, so a test can
  // compare it directly. The result is a copy and does not depend on the box.
  std::optional<PomodoroConfig> pomodoro() {
    auto v = db().config().get("pomodoro");
    if (!v) return std::nullopt;
    const PomodoroConfig* c = v->recordAs<PomodoroConfig>();
    return c ? std::optional(*c) : std::nullopt;
  }
};

TEST_F(HiveDBTest, MembersFailBeforeInitAndInitIsRepeatable) {
  EXPECT_THROW(db().sessions(), std::logic_error);
  EXPECT_THROW(db().config(), std::logic_error);
  EXPECT_FALSE(db().isReady());
  db().init();
  EXPECT_TRUE(db().isReady());
  TimerSessionEntry e;
  e.id = "s1";
  db().sessions().put("s1", e);
  EXPECT_NO_THROW(db().init());  // no adapter registered twice, nothing reopened that fails
  // The entry written before the second init is still there, so that init did not empty the box.
  EXPECT_EQ(db().sessions().get("s1")->id, "s1");
  for (const auto& name : HiveDB::boxNames()) EXPECT_TRUE(BoxStore::instance().isBoxOpen(name));
}

TEST_F(HiveDBTest, SecondInitKeepsTheBoxesFeaturesHold) {
  db().init();
  // References are taken before the second init, as a screen would hold them. Comparing addresses
  // afterwards proves that the wrappers were kept and not rebuilt with equal contents.
  auto& sessions = db().sessions();
  auto& conversations = db().conversations();
  auto& dashboard = db().cycleDashboard();
  Box& config = db().config();
  TimerSessionEntry e;
  e.id = "s1";
  sessions.put("s1", e);
  db().init();
  EXPECT_EQ(&db().sessions(), &sessions);
  EXPECT_EQ(&db().conversations(), &conversations);
  EXPECT_EQ(&db().cycleDashboard(), &dashboard);
  EXPECT_EQ(&db().config(), &config);
  // The held references still work (freed wrappers would trip AddressSanitizer here).
  EXPECT_EQ(sessions.get("s1")->id, "s1");
  EXPECT_TRUE(conversations.values().empty());
  EXPECT_TRUE(dashboard.raw().keys().empty());
}

TEST_F(HiveDBTest, MigratesOlderPomodoroSettings) {
  prefs().setString("timer_pomodoro_config",
                    R"({"workMinutes":50,"breakMinutes":10,"longBreakMinutes":20,)"
                    R"("sessionsUntilLongBreak":3})");
  db().init();
  // The fields are work, break, long break and sessions until the long break, so the JSON above
  // reads as 50, 10, 20, 3.
  EXPECT_EQ(pomodoro(), (PomodoroConfig{50, 10, 20, 3}));
  EXPECT_EQ(prefs().getBool("hive_migrated_v1"), true);
  EXPECT_TRUE(prefs().getString("timer_pomodoro_config"));  // the older key stays
}

TEST_F(HiveDBTest, StoredSettingsWinOverTheOlderPreference) {
  // The record is written before init, so its adapter has to be registered by hand. It also means
  // that init must cope with an adapter that is already there.
  BoxStore::instance().registerAdapter(std::make_shared<PomodoroConfigAdapter>());
  BoxStore::instance()
      .openBox("timer_config")
      ->put("pomodoro", BoxValue::record(1, PomodoroConfig{30, 6, 18, 2}));
  prefs().setString("timer_pomodoro_config",
                    R"({"workMinutes":50,"breakMinutes":10,"longBreakMinutes":20,)"
                    R"("sessionsUntilLongBreak":3})");
  db().init();
  // The box held 30, 6, 18, 2 and the preference 50, 10, 20, 3; migration only fills a gap.
  EXPECT_EQ(pomodoro(), (PomodoroConfig{30, 6, 18, 2}));
}

TEST_F(HiveDBTest, BadOlderValuesSkipOnlyTheirStep) {
  // Valid JSON, but the minutes are text instead of a number. No settings are stored at all, not
  // even defaults.
  prefs().setString("timer_pomodoro_config", R"({"workMinutes":"50"})");
  prefs().setString("user_activities_v1", "not json at all");
  db().init();
  EXPECT_FALSE(pomodoro());
  EXPECT_FALSE(db().activities().containsKey("items"));
  // The flag is set in spite of both failures, so the bad values are not tried again at each
  // start.
  EXPECT_EQ(prefs().getBool("hive_migrated_v1"), true);
}

TEST_F(HiveDBTest, MigratesOlderActivitiesOnce) {
  prefs().setString(
      "user_activities_v1",
      R"([{"key":"violao","label":"Violão","icon_name":"music","color_hex":"#F97316"},)"
      R"({"key":"treino","label":"Academia","icon_name":"dumbbell","is_builtin":true}])");
  db().init();
  auto items = db().activities().get("items");
  // All activities are stored as one list under the single key "items", in their older order.
  ASSERT_TRUE(items && items->isList());
  ASSERT_EQ(items->asList().size(), 2u);
  // This points into items, which must stay alive while it is used.
  const ActivityItem* first = items->asList()[0].recordAs<ActivityItem>();
  EXPECT_EQ(first->label, "Violão");
  EXPECT_EQ(first->colorHex(), "#F97316");
  EXPECT_TRUE(items->asList()[1].recordAs<ActivityItem>()->isBuiltin);

  // Once the flag is set a second start changes nothing, even with new older data.
  db().activities().clear();
  prefs().setString("user_activities_v1", R"([{"key":"x","label":"X","icon_name":"zap"}])");
  db().init();
  EXPECT_FALSE(db().activities().containsKey("items"));
}

TEST_F(HiveDBTest, WipeAfterInitClearsOpenBoxes) {
  db().init();
  TimerSessionEntry e;
  e.id = "s1";
  db().sessions().put("s1", e);
  db().state().put("running", BoxValue(true));
  // Taken before the wipe, to show that an open box is emptied in place rather than closed and
  // replaced.
  Box* before = &db().state();
  db().wipeAccountData();
  for (const auto& name : HiveDB::boxNames()) {
    // ASSERT rather than EXPECT, because the next line uses the box and needs it to be open.
    ASSERT_TRUE(BoxStore::instance().isBoxOpen(name)) << name;
    EXPECT_EQ(BoxStore::instance().box(name)->length(), 0u) << name;
  }
  EXPECT_EQ(&db().state(), before);  // references held by features stay valid
  db().state().put("again", BoxValue(1));
  EXPECT_EQ(db().state().length(), 1u);
}

TEST_F(HiveDBTest, WipeBeforeInitDeletesFiles) {
  db().wipeAccountData();  // nothing exists yet: no failure
  auto dir = BoxStore::instance().directory();
  // Opened through the box store directly, so HiveDB is still not initialised and the wipe has to
  // work on files.
  auto box = BoxStore::instance().openBox("timer_sessions");
  box->put("k", BoxValue(1));
  BoxStore::instance().openBox("app_cache")->put("cache_x", BoxValue(1));
  db().wipeAccountData();
  EXPECT_FALSE(std::filesystem::exists(dir / "timer_sessions.sqlite"));
  EXPECT_TRUE(std::filesystem::exists(dir / "app_cache.sqlite"));  // not an account box
  db().init();
  // init creates the deleted box again, and the earlier entry "k" does not come back.
  EXPECT_EQ(db().sessions().raw().length(), 0u);
}

}  // namespace
}  // namespace pexaro
