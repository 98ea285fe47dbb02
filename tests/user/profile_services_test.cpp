// The profile core's services against a real dev backend, with the client's clock faked.

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "core/prefs/preferences_store.h"
#include "core/supabase/backend_exception.h"
#include "core/supabase/supabase_client.h"
#include "core/user/age_service.h"
#include "core/user/avatar_builder.h"
#include "core/user/avatar_cache_service.h"
#include "core/user/avatar_svg_service.h"
#include "core/user/ledger_feed.h"
#include "core/user/profile_session.h"
#include "core/user/streak_service.h"
#include "core/user/user_profile_service.h"
#include "core/utils/study_day.h"
#include "features/user/profile/services/profile_page_service.h"
#include "profile_backend_support.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;
using test::launch;
using test::runTask;
using test::runUntil;

const std::string kProfileGet = "GET /rest/v1/user_profiles";
const std::string kStreakGet = "GET /rest/v1/user_streaks";

class ProfileServiceTest : public test::ProfileBackendTest {
 protected:
  UserProfileService& service() { return UserProfileService::instance(); }
  std::optional<UserProfile> get(bool force = false) {
    return runTask(service().getProfile(force));
  }
};

TEST_F(ProfileServiceTest, MemoryThenDiskThenFetchWithOneBackgroundRevalidation) {
  EXPECT_FALSE(get());  // signed out: nothing, no request
  EXPECT_TRUE(http_->calls.empty());
  std::string uid = signIn("aluna@pexaro.dev");
  auto first = get();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->userId, uid);
  EXPECT_EQ(first->username, "aluna");
  // Her seeded 2400 plus what her seeded mock-exam history earned: hand-ins and podium places.
  EXPECT_EQ(first->xp, 4910);
  EXPECT_EQ(first->avatarConfig["style"], "lorelei");
  EXPECT_EQ(http_->count(kProfileGet), 1u);
  EXPECT_TRUE(PreferencesStore::instance().getString("profile_v2_" + uid));

  clock_->advance(seconds(90));
  EXPECT_TRUE(get());
  EXPECT_EQ(http_->count(kProfileGet), 1u);

  clock_->advance(seconds(60));  // 150 s old: served at once, revalidated once
  auto stale = launch(service().getProfile());
  ASSERT_TRUE(stale.done());
  EXPECT_TRUE(service().revalidating());
  auto second = launch(service().getProfile());
  ASSERT_TRUE(second.done());
  auto resumed = launch(service().onAppResumed());
  EXPECT_EQ(http_->count(kProfileGet), 2u);
  ASSERT_TRUE(runUntil([&] { return resumed.done() && !service().revalidating(); }));
  EXPECT_EQ(http_->count(kProfileGet), 2u);

  // After a restart the disk copy is served: 1 minute old without a fetch ...
  clock_->advance(minutes(1));
  service().resetForTesting();
  EXPECT_TRUE(launch(service().getProfile()).done());
  EXPECT_FALSE(service().revalidating());
  // ... 5 minutes old at once with a background fetch.
  clock_->advance(minutes(4));
  service().resetForTesting();
  auto fromDisk = launch(service().getProfile());
  ASSERT_TRUE(fromDisk.done());
  EXPECT_TRUE(service().revalidating());
  ASSERT_TRUE(runUntil([&] { return !service().revalidating(); }));
  EXPECT_EQ(http_->count(kProfileGet), 3u);

  // 30 hours old: the call waits for a fetch, and a failed fetch still gives the old copy.
  clock_->advance(std::chrono::hours(30));
  service().resetForTesting();
  http_->failing.push_back(kProfileGet);
  auto old = get();
  ASSERT_TRUE(old);
  EXPECT_EQ(old->username, "aluna");
  EXPECT_EQ(http_->count(kProfileGet), 4u);
  EXPECT_FALSE(old->isCacheValid());

  // A forced read always asks the backend.
  http_->failing.clear();
  EXPECT_TRUE(get(true));
  EXPECT_EQ(http_->count(kProfileGet), 5u);
}

TEST_F(ProfileServiceTest, NumbersChangedHooksAndPendingLevelUp) {
  signIn("aluna@pexaro.dev");
  std::vector<int64_t> hookXp;
  service().addNumbersChangedHook([&](const UserProfile& p) { hookXp.push_back(p.xp); });
  service().addNumbersChangedHook([](const UserProfile&) { throw std::runtime_error("hook"); });
  int notified = 0;
  auto sub = service().addListener([&] { ++notified; });

  patchOwnProfile({{"xp", 9000}});
  ASSERT_TRUE(get());  // first fetch: no level-up, no hooks
  EXPECT_FALSE(service().pendingLevelUp());
  EXPECT_TRUE(hookXp.empty());
  EXPECT_EQ(notified, 0);

  patchOwnProfile({{"xp", 2400}});
  get(true);  // a loss of points: hooks, no level-up
  EXPECT_EQ(hookXp, std::vector<int64_t>{2400});
  EXPECT_EQ(notified, 1);
  EXPECT_FALSE(service().pendingLevelUp());

  get(true);  // nothing changed
  EXPECT_EQ(notified, 1);

  // A new name is no new number: listeners hear it, the hooks do not.
  patchOwnProfile({{"name", "Ana Nova"}});
  get(true);
  EXPECT_EQ(notified, 2);
  EXPECT_EQ(hookXp, std::vector<int64_t>{2400});
  EXPECT_EQ(service().currentProfile()->name, "Ana Nova");

  patchOwnProfile({{"xp", 2510}});
  get(true);
  EXPECT_EQ(hookXp, (std::vector<int64_t>{2400, 2510}));
  EXPECT_EQ(notified, 4);  // numbers changed, then the level-up
  EXPECT_EQ(service().consumeLevelUp(), (LevelUpInfo{10, 11, 2510}));
  EXPECT_FALSE(service().consumeLevelUp());

  // The streak in memory: same value is a no-op, another one fires and leaves the disk alone.
  service().updateStreakInMemory(12);
  EXPECT_EQ(notified, 4);
  service().updateStreakInMemory(13);
  EXPECT_EQ(notified, 5);
  EXPECT_EQ(service().currentProfile()->currentStreak, 13);
  auto disk = Json::parse(*PreferencesStore::instance().getString("profile_v2_" + userId()));
  EXPECT_EQ(disk["current_streak"], 12);
}

// A credit the ledger made, whatever screen caused it: her row is fetched again at once, the
// level reached is pending for its celebration, the listeners hear the new numbers, and the
// instant is kept so a disk copy of her week taken before it is not served after a restart.
TEST_F(ProfileServiceTest, ALedgerCreditRefetchesHerNumbersAtOnce) {
  signIn("aluna@pexaro.dev");
  patchOwnProfile({{"xp", 2400}});
  ASSERT_TRUE(get());
  int notified = 0, heard = 0;
  auto sub = service().addListener([&] { ++notified; });
  auto feed = LedgerFeed::instance().addListener([&] { ++heard; });
  const uint64_t generation = LedgerFeed::instance().generation();
  const int fetchesBefore = http_->count(kProfileGet);
  patchOwnProfile({{"xp", 2510}});
  LedgerFeed::instance().credited();
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(LedgerFeed::instance().generation(), generation + 1);
  ASSERT_TRUE(runUntil([&] { return service().pendingLevelUp().has_value(); }));
  EXPECT_EQ(http_->count(kProfileGet), fetchesBefore + 1);
  EXPECT_EQ(service().currentProfile()->xp, 2510);
  EXPECT_GE(notified, 1);
  EXPECT_EQ(service().consumeLevelUp(), (LevelUpInfo{10, 11, 2510}));
  const auto moved = LedgerFeed::lastMovedUs(userId());
  ASSERT_TRUE(moved);
  EXPECT_LE(*moved, DateTime::now().epochUs());
  EXPECT_GE(*moved, DateTime::now().epochUs() - 60'000'000);
}

TEST_F(ProfileServiceTest, ProfileIsServedOnlyToItsOwnerAndLateFetchesAreDropped) {
  std::string aluna = signIn("aluna@pexaro.dev");
  ASSERT_TRUE(get());
  signOut();
  EXPECT_FALSE(service().currentProfile());
  EXPECT_FALSE(get());
  std::string aluno = signIn("aluno@pexaro.dev");
  auto mine = get();
  ASSERT_TRUE(mine);
  EXPECT_EQ(mine->userId, aluno);

  // A fetch still out when the account changes leaves nothing behind.
  http_->hold(kProfileGet);
  auto late = launch(service().getProfile(true));
  ASSERT_TRUE(runUntil([&] { return http_->count(kProfileGet) == 3; }));
  signOut();
  signIn("aluna@pexaro.dev");
  http_->release(kProfileGet);
  ASSERT_TRUE(runUntil([&] { return late.done(); }));
  EXPECT_FALSE(late.result());
  EXPECT_FALSE(service().currentProfile());
  auto diskAluna = Json::parse(*PreferencesStore::instance().getString("profile_v2_" + aluna));
  EXPECT_EQ(diskAluna["user_id"], aluna);
  auto now = get(true);
  ASSERT_TRUE(now);
  EXPECT_EQ(now->userId, aluna);
}

TEST_F(ProfileServiceTest, WritesUsernameCheckAndClearCache) {
  EXPECT_FALSE(runTask(service().updateShowInRankings(false)));
  EXPECT_TRUE(http_->calls.empty());
  std::string uid = signIn("aluno@pexaro.dev");
  ASSERT_TRUE(get());
  EXPECT_TRUE(runTask(service().updateShowInRankings(false)));
  EXPECT_FALSE(service().currentProfile()->showInRankings);
  EXPECT_FALSE(get(true)->showInRankings);  // the row changed too

  struct Case {
    const char* input;
    UsernameCheck expected;
  };
  const Case cases[] = {{" ALUNA ", {false, "taken"}},
                        {"aluno", {true, std::nullopt}},  // the caller's own
                        {"Admin", {false, "reserved"}},
                        {"nova_pessoa", {true, std::nullopt}},
                        {"a b", {false, "invalid_format"}}};
  for (const auto& c : cases)
    EXPECT_EQ(runTask(service().checkUsername(c.input)), c.expected) << c.input;
  // No answer at all is the connection's fault; an answer the service can't use is an error.
  http_->failing.push_back("POST /rest/v1/rpc/check_username_available");
  EXPECT_EQ(runTask(service().checkUsername("x")), (UsernameCheck{false, "network"}));
  http_->failing.clear();
  http_->rewrites["POST /rest/v1/rpc/check_username_available"] = [](HttpResponse& res) {
    res.status = 500;
    res.body = R"({"message": "boom"})";
  };
  EXPECT_EQ(runTask(service().checkUsername("x")), (UsernameCheck{false, "error"}));
  http_->rewrites.erase("POST /rest/v1/rpc/check_username_available");

  runTask(service().markOnboardingComplete());
  EXPECT_TRUE(service().currentProfile()->onboardingCompleted);

  // At sign-out only the memory copy goes; the departed user's disk copy stays.
  signOut();
  service().clearCache();
  EXPECT_TRUE(PreferencesStore::instance().getString("profile_v2_" + uid));
  signIn("aluno@pexaro.dev");
  get();
  service().clearCache();
  EXPECT_FALSE(PreferencesStore::instance().getString("profile_v2_" + uid));
}

TEST_F(ProfileServiceTest, UsernameChangesKeepTheCooldownTheRevertAndTheNamesRules) {
  auto& pages = ProfilePageService::instance();
  signIn("aluna@pexaro.dev");
  UsernameInfo info = runTask(pages.getUsernameInfo());
  EXPECT_EQ(info.username, "aluna");
  EXPECT_EQ(info.previousUsername, std::string("aluna.sp"));
  ASSERT_TRUE(info.lastChange);
  // Seeded three days before the seed was made, and a shared seed may be two minutes old.
  const int64_t ago = clock_->nowMs() - info.lastChange->epochMs();
  EXPECT_GT(ago, 3 * 86'400'000LL - 60'000);
  EXPECT_LT(ago, 3 * 86'400'000LL + 5 * 60'000);
  // Three days into her week: a new name waits, going back does not.
  UsernameChangeResult held = runTask(pages.changeUsername("aluna.nova"));
  EXPECT_FALSE(held.success);
  EXPECT_EQ(held.error, std::string("cooldown"));
  EXPECT_EQ(held.daysRemaining, 4);
  EXPECT_TRUE(runTask(pages.changeUsername("aluna.sp")).success);
  EXPECT_EQ(runTask(pages.getUsernameInfo()).previousUsername, std::string("aluna"));

  signIn("aluno@pexaro.dev");
  struct Case {
    const char* name;
    const char* error;
  };
  const Case refused[] = {{"aluna.sp", "username_taken"},
                          {"suporte", "username_reserved"},
                          {"a..b", "invalid_username"},
                          {"1abc", "invalid_username"},
                          {"abc_", "invalid_username"},
                          {"ab", "invalid_username"},
                          {"x'); drop table user_profiles; --", "invalid_username"}};
  for (const auto& c : refused) {
    UsernameChangeResult r = runTask(pages.changeUsername(c.name));
    EXPECT_FALSE(r.success) << c.name;
    EXPECT_EQ(r.error, std::string(c.error)) << c.name;
  }
  EXPECT_TRUE(runTask(pages.changeUsername("Aluno.Novo")).success);
  EXPECT_EQ(runTask(pages.getUsernameInfo()).username, "aluno.novo");
}

TEST_F(ProfileServiceTest, OwnAvatarSaveAndRemovalAreMirrored) {
  EXPECT_FALSE(runTask(service().saveAvatarConfig(Json{{"style", "lorelei"}})));
  EXPECT_TRUE(http_->calls.empty());
  std::string uid = signIn("aluno@pexaro.dev");
  ASSERT_TRUE(get());
  Json config = defaultAvatarConfig(uid);
  config["style"] = "lorelei";
  EXPECT_TRUE(runTask(service().saveAvatarConfig(config)));
  EXPECT_EQ(service().currentProfile()->avatarConfig, config);
  auto disk = Json::parse(*PreferencesStore::instance().getString("profile_v2_" + uid));
  EXPECT_EQ(disk["avatar_config"]["style"], "lorelei");
  EXPECT_EQ(runTask(AvatarCacheService::instance().getOwnConfig())["style"], "lorelei");

  EXPECT_TRUE(runTask(service().removeAvatar()));
  EXPECT_EQ(service().currentProfile()->avatarConfig, Json::object());
  size_t before = http_->count("POST /rest/v1/rpc/get_public_avatars");
  auto own = launch(AvatarCacheService::instance().getOwnConfig());
  clock_->advance(milliseconds(25));
  ASSERT_TRUE(runUntil([&] { return own.done(); }));
  EXPECT_EQ(own.result(), Json::object());
  EXPECT_EQ(http_->count("POST /rest/v1/rpc/get_public_avatars"), before + 1);
  EXPECT_TRUE(get(true)->avatarConfig.empty());
}

class StreakServiceTest : public test::ProfileBackendTest {
 protected:
  StreakService& streaks() { return StreakService::instance(); }
};

TEST_F(StreakServiceTest, StartupLoadActivationAndPendingCelebration) {
  signIn("aluna@pexaro.dev");
  runTask(UserProfileService::instance().getProfile());
  auto loaded = runTask(streaks().initializeOnSplash());
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->currentStreak, 12);
  EXPECT_EQ(loaded->status(), StreakStatus::inativo);  // studied yesterday
  EXPECT_EQ(StreakNotifier::instance().displayStreak(-1), 12);
  EXPECT_EQ(http_->count(kStreakGet), 1u);
  EXPECT_TRUE(runTask(streaks().initializeOnSplash()));
  EXPECT_EQ(http_->count(kStreakGet), 1u);

  StreakResult r = runTask(streaks().activateStreak());
  EXPECT_EQ(r.status, StreakUpdateStatus::updated);
  EXPECT_EQ(r.newStreak, 13);
  EXPECT_GT(r.xpGained, 0);
  EXPECT_FALSE(r.failed);
  ASSERT_TRUE(streaks().pendingCelebration());
  EXPECT_EQ(*streaks().pendingCelebration(), r);
  EXPECT_EQ(UserProfileService::instance().currentProfile()->currentStreak, 13);
  EXPECT_EQ(StreakNotifier::instance().value()->status(), StreakStatus::ativo);

  // Counted today: no second call.
  StreakResult again = runTask(streaks().activateStreak());
  EXPECT_EQ(again, StreakResult::fromCache(13));
  EXPECT_EQ(http_->count("POST /rest/v1/rpc/update_daily_streak"), 1u);
  EXPECT_TRUE(streaks().takePendingCelebration());
  EXPECT_FALSE(streaks().pendingCelebration());

  // After a restart the active disk copy is used without the network.
  streaks().resetForTesting();
  auto warm = runTask(streaks().initializeOnSplash());
  ASSERT_TRUE(warm);
  EXPECT_EQ(warm->currentStreak, 13);
  EXPECT_EQ(http_->count(kStreakGet), 1u);
}

TEST_F(StreakServiceTest, PromoteRuleFailuresAndAdoption) {
  signIn("aluno@pexaro.dev");
  // No streak: the start-up load shows it as lost.
  auto none = runTask(streaks().initializeOnSplash());
  ASSERT_TRUE(none);
  EXPECT_EQ(none->displayStreak(), 0);

  http_->failing.push_back("POST /rest/v1/rpc/update_daily_streak");
  StreakResult failed = runTask(streaks().activateStreak());
  EXPECT_EQ(failed, StreakResult::fromCache(0, true));
  EXPECT_FALSE(streaks().pendingCelebration());
  http_->failing.clear();

  EXPECT_FALSE(runTask(streaks().adoptServerResult(nlohmann::json::array())));
  EXPECT_FALSE(runTask(streaks().adoptServerResult("texto")));

  // "already_updated" for a day this client had not seen as studied still celebrates.
  auto promoted =
      runTask(streaks().adoptServerResult({{"status", "already_updated"}, {"new_streak", 9}}));
  ASSERT_TRUE(promoted);
  EXPECT_EQ(promoted->status, StreakUpdateStatus::updated);
  EXPECT_EQ(streaks().pendingCelebration()->newStreak, 9);
  // Now active: adopted as it is.
  auto plain =
      runTask(streaks().adoptServerResult({{"status", "already_updated"}, {"new_streak", 1}}));
  EXPECT_EQ(plain->status, StreakUpdateStatus::alreadyUpdated);

  // From a lost streak of 9, a server "1" is a restart.
  runTask(streaks().clearCache());
  PreferencesStore::instance().setString(
      "streak_v3_" + userId(),
      StreakData{9, DateTime::now().addUs(-5LL * 86'400'000'000), DateTime::now()}.toJson().dump());
  runTask(streaks().initializeOnSplash());
  auto reset =
      runTask(streaks().adoptServerResult({{"status", "already_updated"}, {"new_streak", 1}}));
  ASSERT_TRUE(reset);
  EXPECT_EQ(reset->status, StreakUpdateStatus::updated);  // the disk copy was zeroed when read
}

TEST_F(StreakServiceTest, ClearingDuringTheStartupLoadFailsItsWaiters) {
  signIn("aluno@pexaro.dev");
  http_->hold(kStreakGet);
  auto a = launch(streaks().initializeOnSplash());
  auto b = launch(streaks().initializeOnSplash());
  ASSERT_TRUE(runUntil([&] { return http_->count(kStreakGet) == 1; }));
  runTask(streaks().clearCache());
  ASSERT_TRUE(a.failed() && b.failed());
  try {
    std::rethrow_exception(a.error());
  } catch (const AppException& e) {
    EXPECT_EQ(e.message(), "Sessão encerrada durante o fetch");
  }
  http_->release(kStreakGet);
  test::drainMainContext();
  ASSERT_TRUE(runUntil([&] { return http_->count(kStreakGet) == 1; }));
  for (int i = 0; i < 50; ++i) test::drainMainContext();
  EXPECT_FALSE(streaks().memoryCopy());
  EXPECT_FALSE(PreferencesStore::instance().getString("streak_v3_" + userId()));
}

class AgeServiceTest : public test::ProfileBackendTest {};

TEST_F(AgeServiceTest, SyncBirthDateChangesAndUnlocks) {
  AgeService& age = AgeService::instance();
  EXPECT_EQ(runTask(age.syncOnStartup()), AgeBracket::under14);  // signed out: the held one
  signIn("aluno@pexaro.dev");
  EXPECT_EQ(runTask(age.syncOnStartup()), AgeBracket::age14to15);
  EXPECT_FALSE(age.pendingUnlocks());
  // The seed makes him fifteen on its day, born in August.
  const CivilDateTime today = StudyDay::now();
  const int born = today.year - (today.month >= 8 ? 15 : 16);
  auto info = runTask(age.getBirthDateInfo());
  ASSERT_TRUE(info);
  EXPECT_EQ(info->month, 8);
  EXPECT_EQ(info->year, born);
  EXPECT_EQ(info->freeChangesLeft, 1);

  auto wrong = runTask(age.updateBirthDate(13, born - 1));
  EXPECT_EQ(wrong, (BirthDateUpdateResult{false, "implausible_date", std::nullopt, std::nullopt}));
  auto down = runTask(age.updateBirthDate(1, born + 2));
  EXPECT_EQ(down.errorCode, "downgrade_not_allowed");

  // Sixteen or seventeen, whatever the month.
  auto ok = runTask(age.updateBirthDate(1, born - 1));
  EXPECT_TRUE(ok.success);
  EXPECT_EQ(ok.freeChangesLeft, 0);
  EXPECT_EQ(AgeNotifier::instance().value(), AgeBracket::age16to17);
  EXPECT_EQ(runTask(age.syncOnStartup()), AgeBracket::age16to17);
  EXPECT_EQ(age.pendingUnlocks(), (std::vector<std::string>{"public_name"}));

  auto cooldown = runTask(age.updateBirthDate(1, born - 2));
  EXPECT_EQ(cooldown, (BirthDateUpdateResult{false, "cooldown", 35, 0}));
  EXPECT_EQ(AgeNotifier::instance().value(), AgeBracket::age16to17);

  // A success reply without a bracket keeps the bracket held.
  http_->rewrites["POST /rest/v1/rpc/update_birth_date"] = [](HttpResponse& res) {
    res.body = R"({"success": true})";
  };
  patchOwnProfile({{"birth_year", nullptr}});
  auto bare = runTask(age.updateBirthDate(1, born - 1));
  EXPECT_TRUE(bare.success);
  EXPECT_EQ(AgeNotifier::instance().value(), AgeBracket::age16to17);

  http_->failing.push_back("POST /rest/v1/rpc/update_birth_date");
  EXPECT_EQ(runTask(age.updateBirthDate(1, born - 1)),
            (BirthDateUpdateResult{false, "error", std::nullopt, std::nullopt}));
}

TEST_F(AgeServiceTest, SignOutClearsThePerUserState) {
  std::string uid = signIn("aluna@pexaro.dev");
  ASSERT_TRUE(runTask(UserProfileService::instance().getProfile()));
  ASSERT_TRUE(runTask(StreakService::instance().initializeOnSplash()));
  EXPECT_EQ(runTask(AgeService::instance().syncOnStartup()), AgeBracket::age16to17);
  signOut();
  runTask(ProfileSession::onSignedOut(uid));
  EXPECT_FALSE(UserProfileService::instance().currentProfile());
  EXPECT_FALSE(StreakService::instance().memoryCopy());
  EXPECT_FALSE(PreferencesStore::instance().getString("streak_v3_" + uid));
  EXPECT_EQ(AgeNotifier::instance().value(), AgeBracket::under14);
  // The profile's disk copy stays for the next sign-in on this device.
  EXPECT_TRUE(PreferencesStore::instance().getString("profile_v2_" + uid));
}

class AvatarBackendTest : public test::ProfileBackendTest {};

TEST_F(AvatarBackendTest, ConfigCacheHitsThirtyMinutesAndDiskCopiesSevenDays) {
  std::string aluno = signIn("aluno@pexaro.dev");
  signOut();
  signIn("aluna@pexaro.dev");
  auto& cache = AvatarCacheService::instance();
  const std::string batch = "POST /rest/v1/rpc/get_public_avatars";
  auto first = launch(cache.getConfigForUser(aluno));
  clock_->advance(milliseconds(25));
  ASSERT_TRUE(runUntil([&] { return first.done(); }));
  EXPECT_EQ(first.result()["style"], "openPeeps");
  EXPECT_EQ(http_->count(batch), 1u);

  clock_->advance(minutes(29));
  EXPECT_TRUE(launch(cache.getConfigForUser(aluno)).done());
  clock_->advance(minutes(2));  // memory expired, disk still good
  auto disk = launch(cache.getConfigForUser(aluno));
  ASSERT_TRUE(disk.done());
  EXPECT_EQ(disk.result()["seed"], "aluno-demo");
  EXPECT_EQ(http_->count(batch), 1u);

  clock_->advance(std::chrono::hours(24 * 7));
  auto refetched = launch(cache.getConfigForUser(aluno));
  clock_->advance(milliseconds(25));
  ASSERT_TRUE(runUntil([&] { return refetched.done(); }));
  EXPECT_EQ(http_->count(batch), 2u);

  // The image of that config comes from the stand-in with the session's token.
  std::string address = buildAvatarUri(refetched.result(), aluno);
  EXPECT_EQ(address.rfind(server_->url() + "/avatars/v1/avatar/open-peeps?", 0), 0u) << address;
  auto svg = runTask(AvatarSvgService::instance().load(address));
  ASSERT_TRUE(svg);
  EXPECT_TRUE(AvatarSvgService::looksLikeSvg(*svg));
  EXPECT_EQ(runTask(AvatarSvgService::instance().load(address)), svg);
}

}  // namespace
// The student's own profile row: only what the app writes itself goes through the table; the
// numbers, permissions and birth date stay as their procedures left them.
TEST_F(ProfileServiceTest, OnlyTheAppsOwnColumnsAreWritableByTheirOwner) {
  signIn("aluno@pexaro.dev");
  auto row = [&] {
    auto q = SupabaseClient::instance().from("user_profiles");
    q.select("*").eq("user_id", userId());
    return nlohmann::json(runTask(q.execute()).data).at(0);
  };
  const nlohmann::json before = row();
  // Refused with a status, never taken in silence.
  auto refusal = [&](auto send) -> std::optional<int> {
    try {
      runTask(send());
    } catch (const BackendException& e) {
      return e.status();
    }
    return std::nullopt;
  };
  const std::vector<std::pair<const char*, nlohmann::json>> guarded = {
      {"xp", 9'999'999},
      {"level", 99},
      {"current_streak", 365},
      {"longest_streak", 365},
      {"total_questions_answered", 100'000},
      {"correct_answers", 100'000},
      {"user_permissions", nlohmann::json::array({"admin"})},
      {"birth_year", 1990},
      {"birth_month", 1},
      {"onboarding_completed", false},
      {"name_style", "rainbow"},
      {"username", "admin"},
  };
  for (const auto& [column, value] : guarded) {
    const nlohmann::json patch{{column, value}};
    const nlohmann::json withAllowed{{"show_in_rankings", false}, {column, value}};
    EXPECT_EQ(refusal([&] {
                auto q = SupabaseClient::instance().from("user_profiles");
                q.update(patch).eq("user_id", userId());
                return q.execute();
              }),
              403)
        << "PATCH " << column;
    nlohmann::json upsert = patch;
    upsert["user_id"] = userId();
    EXPECT_EQ(refusal([&] {
                auto q = SupabaseClient::instance().from("user_profiles");
                q.upsert(nlohmann::json::array({upsert}), "user_id");
                return q.execute();
              }),
              403)
        << "upsert " << column;
    // A guarded column beside an allowed one takes nothing of either.
    EXPECT_EQ(refusal([&] {
                auto q = SupabaseClient::instance().from("user_profiles");
                q.update(withAllowed).eq("user_id", userId());
                return q.execute();
              }),
              403)
        << "PATCH show_in_rankings + " << column;
  }
  const nlohmann::json after = row();
  for (const auto& [column, value] : guarded) EXPECT_EQ(after[column], before[column]) << column;
  EXPECT_EQ(after["show_in_rankings"], before["show_in_rankings"]);

  // What the app writes itself still goes through.
  EXPECT_TRUE(runTask(UserProfileService::instance().updateShowInRankings(false)));
  EXPECT_TRUE(runTask(AvatarCacheService::instance().saveOwnConfig({{"style", "openPeeps"}})));
  EXPECT_EQ(row()["show_in_rankings"], false);
  EXPECT_EQ(row()["avatar_config"]["style"], "openPeeps");
}

}  // namespace pexaro
