// The settings switches and their follow-ups, with the services behind them faked.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/prefs/preferences_store.h"
#include "features/user/settings/config_controller.h"
#include "support/local_stores.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using test::runTask;

class ConfigControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::useFreshLocalStores(dir_.path());
    AudioHelper::resetForTesting(nullptr, dir_.path());
    deps_.currentUser = [this] { return user_; };
    deps_.profile = [this] { return profile_; };
    deps_.updateShowInRankings = [this](bool v) -> Task<bool> {
      calls_.push_back(std::string("rankings:") + (v ? "on" : "off"));
      co_return rankingsOk_;
    };
    deps_.clearRankingCaches = [this] { calls_.push_back("clear-rankings"); };
    deps_.rescheduleReminders = [this](std::optional<int64_t> streak) -> Task<void> {
      calls_.push_back("reschedule:" + (streak ? std::to_string(*streak) : std::string("-")));
      co_return;
    };
    deps_.cancelReminders = [this]() -> Task<void> {
      calls_.push_back("cancel-reminders");
      co_return;
    };
    deps_.cancelTimerNotifications = [this] { calls_.push_back("cancel-timer"); };
    deps_.clearProfileCaches = [this] { calls_.push_back("clear-profile"); };
    deps_.signOut = [this]() -> Task<void> {
      calls_.push_back("sign-out");
      if (failSignOut_) throw std::runtime_error("offline");
      co_return;
    };
    deps_.deleteAccount = [this]() -> Task<void> {
      calls_.push_back("delete");
      if (failDelete_) throw std::runtime_error("rejected");
      co_return;
    };
    deps_.previewSound = [this](SoundGroup g) {
      calls_.push_back("preview:" + std::string(soundGroupPreview(g)));
    };
  }
  void TearDown() override { test::closeLocalStores(); }

  test::TempDir dir_;
  ConfigControllerDeps deps_;
  std::optional<AuthUser> user_;
  std::optional<UserProfile> profile_;
  bool rankingsOk_ = true;
  bool failSignOut_ = false;
  bool failDelete_ = false;
  std::vector<std::string> calls_;
};

TEST_F(ConfigControllerTest, AFreshInstallReadsEverySwitchOnAndWritesNothing) {
  ConfigController c(deps_);
  EXPECT_TRUE(c.isLoading());
  runTask(c.load());
  EXPECT_FALSE(c.isLoading());
  for (auto which : kConfigSwitches) {
    EXPECT_TRUE(c.value(which)) << ConfigService::keyOf(which);
    EXPECT_FALSE(PreferencesStore::instance().containsKey(ConfigService::keyOf(which)));
  }
  EXPECT_TRUE(AudioHelper::masterEnabled);
  for (auto g : kSoundGroups) EXPECT_TRUE(AudioHelper::isGroupEnabled(g));
  EXPECT_TRUE(c.showInRankings());  // no profile
  profile_ = UserProfile{};
  profile_->showInRankings = false;
  runTask(c.load());
  EXPECT_FALSE(c.showInRankings());
}

TEST_F(ConfigControllerTest, EachSwitchIsStoredUnderItsKeyWithItsFollowUp) {
  struct Case {
    ConfigSetting which;
    const char* key;
    bool value;
    std::vector<std::string> followUp;
  };
  const std::vector<Case> cases = {
      {ConfigSetting::notifications, "config_notifications_enabled", false, {"cancel-reminders"}},
      {ConfigSetting::notifications, "config_notifications_enabled", true, {"reschedule:-"}},
      {ConfigSetting::timerNotifications,
       "config_timer_notifications_enabled",
       false,
       {"cancel-timer"}},
      {ConfigSetting::timerNotifications, "config_timer_notifications_enabled", true, {}},
      {ConfigSetting::streakReminder, "config_streak_reminder_enabled", false, {"reschedule:-"}},
      {ConfigSetting::studyGoalReminder,
       "config_study_goal_reminder_enabled",
       false,
       {"reschedule:-"}},
      {ConfigSetting::dailyMotivation, "config_daily_motivation_enabled", true, {"reschedule:-"}},
      {ConfigSetting::weeklyRecap, "config_weekly_recap_enabled", false, {"reschedule:-"}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.key + std::string(tc.value ? " on" : " off"));
    ConfigController c(deps_);
    runTask(c.load());
    calls_.clear();
    int notified = 0;
    auto sub = c.addListener([&] { ++notified; });
    runTask(c.toggle(tc.which, tc.value));
    EXPECT_EQ(c.value(tc.which), tc.value);
    EXPECT_GE(notified, 1);
    EXPECT_EQ(PreferencesStore::instance().getBool(tc.key), tc.value);
    EXPECT_EQ(calls_, tc.followUp);
    EXPECT_FALSE(c.takeMessage());
  }
}

TEST_F(ConfigControllerTest, TheMasterSwitchGovernsReschedulingButKeepsTheReminders) {
  profile_ = UserProfile{};
  profile_->currentStreak = 12;
  ConfigController c(deps_);
  runTask(c.load());
  runTask(c.toggle(ConfigSetting::notifications, false));
  calls_.clear();
  runTask(c.toggle(ConfigSetting::streakReminder, false));
  EXPECT_TRUE(calls_.empty());  // master off: stored, nothing rescheduled
  EXPECT_EQ(PreferencesStore::instance().getBool("config_streak_reminder_enabled"), false);
  runTask(c.toggle(ConfigSetting::notifications, true));
  EXPECT_EQ(calls_, std::vector<std::string>{"reschedule:12"});
  EXPECT_FALSE(c.value(ConfigSetting::streakReminder));
  EXPECT_TRUE(c.value(ConfigSetting::timerNotifications));  // not governed by the master

  // A second visit starts from the stored values.
  ConfigController again(deps_);
  runTask(again.load());
  EXPECT_FALSE(again.value(ConfigSetting::streakReminder));
  EXPECT_TRUE(again.value(ConfigSetting::notifications));
}

TEST_F(ConfigControllerTest, AStoreThatCannotWritePutsTheSwitchBackWithAMessage) {
  // A preferences file whose folder cannot be made: a regular file stands where it would be.
  auto blocker = dir_.path() / "blocker";
  { std::ofstream(blocker) << "x"; }
  PreferencesStore::useFileForTesting(blocker / "prefs.json");
  ConfigController c(deps_);
  runTask(c.load());
  runTask(c.toggle(ConfigSetting::weeklyRecap, false));
  EXPECT_TRUE(c.value(ConfigSetting::weeklyRecap));
  EXPECT_EQ(c.takeMessage(), std::string(ConfigController::kSaveFailed));
  EXPECT_FALSE(c.takeMessage());  // once
  EXPECT_TRUE(calls_.empty());    // no follow-up for a value not kept
}

TEST_F(ConfigControllerTest, RankingVisibilityClearsTheBoardsAndMovesBackWhenRefused) {
  ConfigController c(deps_);
  runTask(c.load());
  runTask(c.toggleShowInRankings(false));
  EXPECT_FALSE(c.showInRankings());
  EXPECT_EQ(calls_, (std::vector<std::string>{"rankings:off", "clear-rankings"}));
  EXPECT_FALSE(c.takeMessage());

  calls_.clear();
  rankingsOk_ = false;
  runTask(c.toggleShowInRankings(true));
  EXPECT_FALSE(c.showInRankings());
  EXPECT_EQ(calls_, (std::vector<std::string>{"rankings:on", "clear-rankings"}));
  EXPECT_EQ(c.takeMessage(), std::string(ConfigController::kRankingFailed));
}

TEST_F(ConfigControllerTest, SoundSwitchesGoThroughThePlayerAndPreviewOnlyWhenAudible) {
  ConfigController c(deps_);
  runTask(c.load());
  c.toggleSoundEffects(false);
  EXPECT_FALSE(AudioHelper::masterEnabled);
  EXPECT_EQ(PreferencesStore::instance().getBool(kSoundMasterKey), false);
  c.toggleSoundGroup(SoundGroup::reward, false);
  c.toggleSoundGroup(SoundGroup::reward, true);  // all sounds off: stored, silent
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(PreferencesStore::instance().getBool(std::string(soundGroupKey(SoundGroup::reward))),
            true);
  c.toggleSoundEffects(true);
  c.toggleSoundGroup(SoundGroup::achievement, false);
  EXPECT_TRUE(calls_.empty());
  c.toggleSoundGroup(SoundGroup::achievement, true);
  EXPECT_EQ(calls_, std::vector<std::string>{"preview:triumph"});
}

TEST_F(ConfigControllerTest, TheLoginProviderAndEmailOfTheSignedInUser) {
  ConfigController c(deps_);
  EXPECT_FALSE(c.userEmail());
  EXPECT_FALSE(c.authProvider());
  struct Case {
    const char* metadata;
    const char* provider;
  };
  const Case cases[] = {
      {R"({"providers":["email","google"]})", "Google"},
      {R"({"providers":["google"]})", "Google"},
      {R"({"providers":["email"]})", "E-mail"},
      {R"({"providers":"google"})", "E-mail"},
      {R"({"provider":"google"})", "E-mail"},
      {R"({})", "E-mail"},
  };
  for (const auto& tc : cases) {
    user_ = AuthUser{};
    user_->email = "aluna@pexaro.dev";
    user_->appMetadata = nlohmann::json::parse(tc.metadata);
    EXPECT_EQ(c.authProvider(), std::string(tc.provider)) << tc.metadata;
    EXPECT_EQ(c.userEmail(), std::string("aluna@pexaro.dev"));
  }
}

TEST_F(ConfigControllerTest, SignOutSwallowsFailuresAndDeletionPassesThemOn) {
  ConfigController c(deps_);
  failSignOut_ = true;
  EXPECT_NO_THROW(runTask(c.logout()));
  EXPECT_EQ(calls_, (std::vector<std::string>{"clear-profile", "sign-out"}));

  calls_.clear();
  failDelete_ = true;
  EXPECT_THROW(runTask(c.deleteAccount()), std::runtime_error);
  EXPECT_EQ(calls_, (std::vector<std::string>{"clear-profile", "cancel-reminders", "delete"}));
}

}  // namespace
}  // namespace pexaro
