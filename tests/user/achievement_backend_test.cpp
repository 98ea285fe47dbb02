// The achievement service against the development backend: one list request at a time, the
// 300 s cache, invalidation after triggers, hydration per sign-in, and unlocks that follow the
// student's own records rather than the value the app claims.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "core/prefs/preferences_store.h"
#include "core/supabase/auth_client.h"
#include "core/supabase/supabase_client.h"
#include "features/user/achievements/services/achievement_service.h"
#include "profile_backend_support.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using namespace std::chrono;
using test::launch;
using test::runTask;
using test::runUntil;

// Each key is the method and path of one request, in the form http_ counts, holds and fails it.
// The two trigger paths differ only in the final s: the single triggers use the first, while
// triggerAnswerChecks uses the plural one.
const std::string kListCall = "POST /rest/v1/rpc/get_achievements_with_progress";
const std::string kCheckCall = "POST /rest/v1/rpc/trigger_achievement_check";
const std::string kChecksCall = "POST /rest/v1/rpc/trigger_achievement_checks";

// Joins the real Supabase client and preferences to a notifier the tests can read. http_, clock_,
// signIn and patchOwnProfile come from the base fixture.
class AchievementBackendTest : public test::ProfileBackendTest {
 protected:
  // Builds a service with nothing cached in it. The service keeps a raw pointer to notifier_, so
  // it must not outlive the fixture; as a local of the test body, it does not.
  AchievementService makeService() {
    AchievementService::Deps d;
    // Name and params are taken by value so that they live in the coroutine frame while the
    // request is suspended. The lambda captures nothing, so the frame does not depend on the
    // closure either.
    d.rpc = [](std::string name, nlohmann::json params) -> Task<nlohmann::json> {
      co_return co_await SupabaseClient::instance().rpc(std::move(name), std::move(params));
    };
    // Looked up at call time, not when the service is made, so a service built while signed out
    // sees a later signIn.
    d.currentUserId = []() -> std::optional<std::string> {
      auto user = SupabaseClient::instance().auth().currentUser();
      if (!user) return std::nullopt;
      return user->id;
    };
    d.prefs = &PreferencesStore::instance();
    d.notifier = &notifier_;
    return AchievementService(std::move(d));
  }
  AchievementNotifier notifier_;
};

TEST_F(AchievementBackendTest, OneRequestAtATimeAndTheInclusiveCache) {
  AchievementService s = makeService();
  EXPECT_TRUE(runTask(s.fetchWithProgress()).empty()) << "signed out";
  EXPECT_EQ(http_->count(kListCall), 0u);

  signIn("aluna@pexaro.dev");
  // Holding the replies keeps the first read in flight while the others start. Without it the
  // first read could finish early and the second would be answered by the cache, proving nothing
  // about sharing.
  http_->hold(kListCall);
  auto a = launch(s.fetchWithProgress());
  auto b = launch(s.fetchWithProgress());
  ASSERT_TRUE(runUntil([&] { return http_->count(kListCall) == 1; }));
  // A forced read does not join the one in flight: it sends a second request of its own. The final
  // count of 2 also shows that the unforced second read never sent one late.
  auto forced = launch(s.fetchWithProgress(true));
  ASSERT_TRUE(runUntil([&] { return http_->count(kListCall) == 2; }));
  http_->release(kListCall);
  ASSERT_TRUE(runUntil([&] { return a.done() && b.done() && forced.done(); }));
  const std::vector<Achievement> list = a.take();
  EXPECT_GE(list.size(), 30u);
  EXPECT_EQ(b.take(), list);
  EXPECT_EQ(http_->count(kListCall), 2u);

  // The backend's catalogue: twelve groups' worth of categories, every tier, secret ones.
  std::set<AchievementCategory> categories;
  std::set<EmblemTier> tiers;
  int unlocked = 0, secret = 0;
  for (const auto& x : list) {
    categories.insert(x.category);
    tiers.insert(x.tier);
    // Adding a bool counts 1 for true, so these are tallies of unlocked and secret rows.
    unlocked += x.isUnlocked;
    secret += x.isSecret;
    if (x.isUnlocked) EXPECT_TRUE(x.unlockedAt) << x.code;
  }
  // The category table has twelve entries and one of them, all, exists only for the filter, which
  // leaves 11.
  EXPECT_EQ(categories.size(), 11u) << "every category but the filter's own";
  EXPECT_EQ(tiers.size(), 5u);
  EXPECT_GE(secret, 1);
  EXPECT_GE(unlocked, 8);

  clock_->advance(seconds(300));
  runTask(s.fetchWithProgress());
  EXPECT_EQ(http_->count(kListCall), 2u) << "300 s old: served from the cache";
  // This fetch restarts the cache's age. The clock stands still from here on, so any later request
  // must come from a trigger and not from expiry.
  clock_->advance(seconds(1));
  runTask(s.fetchWithProgress());
  EXPECT_EQ(http_->count(kListCall), 3u) << "301 s old: fetched again";

  // A trigger that sent something drops the cache; one that sent nothing leaves it.
  runTask(s.triggerStreakCheck(0));
  runTask(s.fetchWithProgress());
  EXPECT_EQ(http_->count(kListCall), 3u);
  runTask(s.triggerLevelCheck(3));
  runTask(s.fetchWithProgress());
  EXPECT_EQ(http_->count(kListCall), 4u);
  // The answer triggers travel together in one request on the plural path, and that request drops
  // the cache like a single one.
  runTask(s.triggerAnswerChecks(0, 57));
  runTask(s.fetchWithProgress());
  EXPECT_EQ(http_->count(kListCall), 5u);
  EXPECT_EQ(http_->count(kChecksCall), 1u);
}

TEST_F(AchievementBackendTest, HydrationOncePerSignInQueuesTheUnshownUnlock) {
  AchievementService s = makeService();
  const std::string user = signIn("aluna@pexaro.dev");
  runTask(s.hydratePendingNotifications());
  ASSERT_EQ(notifier_.value().size(), 1u) << "the one toast that never ran";
  const Achievement pending = notifier_.value()[0];
  EXPECT_TRUE(pending.isUnlocked);
  EXPECT_GT(pending.xpGranted, 0);
  // The second call sends no request and must not queue the toast again.
  runTask(s.hydratePendingNotifications());
  EXPECT_EQ(http_->count(kListCall), 1u) << "once per sign-in";

  // Marked shown, it does not come back after the next sign-in.
  runTask(s.markNotificationsShown({pending.id}));
  // The queue is emptied by hand first; otherwise the old toast would still be there and the last
  // check could not tell it from a new one.
  notifier_.pop();
  // clearCache also forgets that this user was hydrated, so the next hydration asks the backend
  // again.
  runTask(s.clearCache(user));
  runTask(s.hydratePendingNotifications());
  EXPECT_EQ(http_->count(kListCall), 2u) << "again after clearCache";
  EXPECT_TRUE(notifier_.value().empty());
}

TEST_F(AchievementBackendTest, UnlocksFollowTheStudentsOwnRecordsNotTheClaimedValue) {
  AchievementService s = makeService();
  signIn("aluno@pexaro.dev");  // a new student: nothing studied yet
  runTask(s.triggerStreakCheck(365));
  runTask(s.triggerSimulationsCheck(500));
  runTask(s.triggerLevelCheck(99));
  runTask(s.triggerNacionalRankingCheck(1));
  EXPECT_TRUE(notifier_.value().empty()) << "claims alone unlock nothing";
  // All four claims did reach the backend, so the empty queue is its decision and not the result
  // of triggers that were never sent.
  EXPECT_EQ(http_->count(kCheckCall), 4u);

  // Her first real answer is counted by the backend itself.
  patchOwnProfile({{"total_questions_answered", 1}, {"correct_answers", 1}});
  // The profile must be patched before this trigger, because the backend judges by the stored
  // counts at the time of the check.
  runTask(s.triggerAnswerChecks(0, 1));
  ASSERT_EQ(notifier_.value().size(), 1u);
  EXPECT_EQ(notifier_.value()[0].code, "q_1");
  const auto list = runTask(s.fetchWithProgress());
  // Returns a copy of the row with this code. The code must be in the list, since the iterator is
  // dereferenced directly.
  auto find = [&](const std::string& code) {
    return *std::find_if(list.begin(), list.end(), [&](const auto& a) { return a.code == code; });
  };
  EXPECT_TRUE(find("q_1").isUnlocked);
  EXPECT_EQ(find("q_50").progressValue, 1);
  EXPECT_FALSE(find("correct_10").isUnlocked);
}

TEST_F(AchievementBackendTest, PublicListsShowOnlyWhatTheStudentShows) {
  AchievementService s = makeService();
  signIn("aluna@pexaro.dev");
  // An unknown username gives an empty list, not an error.
  EXPECT_TRUE(runTask(s.fetchPublicAchievements("ninguem_aqui")).empty());
  // Of the seeded friends, Marina shows her unlocked emblems and João none.
  const auto marina = runTask(s.fetchPublicAchievements("marina.costa"));
  ASSERT_FALSE(marina.empty());
  for (const auto& a : marina) EXPECT_TRUE(a.isUnlocked) << a.code;
  EXPECT_TRUE(runTask(s.fetchPublicAchievements("joao.pedro")).empty());
  // Marina's list was filled a moment ago, so an empty one now comes from the failing request; the
  // earlier reply is not reused.
  http_->failing.push_back("POST /rest/v1/rpc/get_public_achievements_for_user");
  EXPECT_TRUE(runTask(s.fetchPublicAchievements("marina.costa")).empty()) << "failure: empty";
}

}  // namespace
}  // namespace pexaro
