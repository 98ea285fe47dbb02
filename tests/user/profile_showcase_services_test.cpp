// The showcase and page services against a real dev backend, with the client's clock faked:
// freshness, single flight, eviction, the olympics writes and their codes, follows, claims, the
// server's visibility rules and the sign-out race.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "core/app/profile_routes.h"
#include "core/net/soup_http_client.h"
#include "core/prefs/preferences_store.h"
#include "core/router/auth_guard_provider.h"
#include "core/services/cloudflare_service.h"
#include "core/supabase/supabase_client.h"
#include "core/user/user_profile_service.h"
#include "core/utils/study_day.h"
#include "features/pages/liga/models/br_states.h"
#include "features/pages/liga/services/ranking_service.h"
#include "features/screens/calendar/services/calendar_service.h"
#include "features/screens/timer/models/focus_cockpit.h"
#include "features/user/achievements/services/achievement_service.h"
#include "features/user/profile/card/controllers/player_card_controller.h"
#include "features/user/profile/card/models/player_card.h"
#include "features/user/profile/controllers/profile_controller.h"
#include "features/user/profile/controllers/profile_edit_controller.h"
#include "features/user/profile/services/profile_cache_service.h"
#include "features/user/profile/services/profile_page_service.h"
#include "features/user/profile/services/profile_showcase_service.h"
#include "profile_backend_support.h"
#include "support/local_stores.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;
using test::launch;
using test::runTask;
using test::runUntil;

// These strings are keys of the HTTP double: method, a space, then the path. The same text selects
// a request for count, hold, release, failing and rewrites, so it has to match the request exactly
// or a count stays at 0.
const std::string kShowcaseRpc = "POST /rest/v1/rpc/get_profile_showcase";
const std::string kBreakdownRpc = "POST /rest/v1/rpc/get_profile_performance_breakdown";

// Both services are process-wide singletons, so state left by one test would change the request
// counts of the next. The fixture therefore resets them on both sides of each test. The reset
// empties the memory entries but leaves the preferences copy, which the restart test below depends
// on.
class ShowcaseServiceTest : public test::ProfileBackendTest {
 protected:
  void SetUp() override {
    ProfileBackendTest::SetUp();
    showcase().resetForTesting();
    page().resetForTesting();
  }
  void TearDown() override {
    // The singletons are emptied before the base fixture takes its part down, the reverse of
    // SetUp.
    showcase().resetForTesting();
    page().resetForTesting();
    ProfileBackendTest::TearDown();
  }
  ProfileShowcaseService& showcase() { return ProfileShowcaseService::instance(); }
  ProfilePageService& page() { return ProfilePageService::instance(); }
  // Signs in and loads the profile, so the services know the own key.
  void signInAs(const std::string& email) {
    signIn(email);
    // A failed ASSERT in a helper returns from the helper alone; the calling test goes on and
    // fails at its own next check.
    ASSERT_TRUE(runTask(UserProfileService::instance().getProfile()));
  }
  // Runs the load to its end. The result is a shared pointer, so the EXPECT_EQ checks on documents
  // compare identity: equal means the very same object was handed out, not merely equal content.
  ShowcasePtr load(const std::string& user, bool force = false) {
    return runTask(showcase().load(user, force));
  }
};

TEST_F(ShowcaseServiceTest, OwnDocumentFreshStaleAndRevalidated) {
  signInAs("aluna@pexaro.dev");
  // The name is given with a capital on purpose: the key is the lower-case name, so the later
  // loads of "aluna" must hit this entry.
  auto first = load("Aluna");
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->isOwner);
  EXPECT_EQ(first->identity.username, "aluna");
  ASSERT_TRUE(first->missions);
  EXPECT_EQ(first->missions->missions.size(), 5u);
  ASSERT_TRUE(first->olympics.medals);
  EXPECT_EQ(first->olympics.medals->size(), 2u);
  ASSERT_TRUE(first->olympics.goals);
  EXPECT_EQ(first->olympics.goals->size(), 2u);
  EXPECT_EQ(first->olympics.featured.size(), 3u);
  ASSERT_TRUE(first->heatmap);
  EXPECT_GT(first->heatmap->size(), 60u);
  EXPECT_GE(first->identity.followers, 11);
  ASSERT_TRUE(first->achievements);
  EXPECT_FALSE(first->achievements->titles.empty());  // owner-only
  EXPECT_EQ(http_->count(kShowcaseRpc), 1u);
  // The disk key is a fixed prefix followed by the lower-case username; the other tests build it
  // the same way.
  EXPECT_TRUE(PreferencesStore::instance().containsKey("profile_cache_v2_showcase_aluna"));
  EXPECT_FALSE(
      PreferencesStore::instance().getStringList(ProfileCacheService::kLruKey));  // own: no list

  // At 100 s the copy counts as fresh: the same object comes back and the count stays at 1.
  // Together with the 200 s step below, this places the limit between the two ages.
  clock_->advance(seconds(100));
  EXPECT_EQ(load("aluna"), first);
  EXPECT_EQ(http_->count(kShowcaseRpc), 1u);

  clock_->advance(seconds(100));  // 200 s: served at once, one background request
  ShowcasePtr revalidated;
  auto stale = launch(showcase().load("aluna", false, [&](ShowcasePtr d) { revalidated = d; }));
  // The task is done without the main loop having turned, which shows that the stale copy was
  // returned without waiting for the network.
  ASSERT_TRUE(stale.done());
  EXPECT_EQ(stale.result(), first);
  // This load arrives while the background request is running and must join it; a second request
  // would make the count 3.
  auto again = launch(showcase().load("aluna"));
  EXPECT_EQ(http_->count(kShowcaseRpc), 2u);
  ASSERT_TRUE(runUntil([&] { return revalidated != nullptr; }));
  // Revalidation puts a new object in place instead of changing the old one, so whoever holds the
  // first pointer keeps a consistent document.
  EXPECT_NE(revalidated, first);
  EXPECT_EQ(http_->count(kShowcaseRpc), 2u);
}

TEST_F(ShowcaseServiceTest, OthersFromDiskAfterRestartSingleFlightAndFailures) {
  signInAs("aluna@pexaro.dev");
  ASSERT_TRUE(load("marina.costa"));
  // The list names other people's entries on disk. It is what bounds them, and the signed-in
  // user's own entry does not appear in it.
  EXPECT_EQ(*PreferencesStore::instance().getStringList(ProfileCacheService::kLruKey),
            std::vector<std::string>{"marina.costa"});

  // A restart two days later: the disk copy is served at once, kept with its disk time and
  // revalidated.
  clock_->advance(hours(48));
  // Dropping the memory entries while the preferences stay is what a restart looks like to the
  // service.
  showcase().resetForTesting();
  auto fromDisk = launch(showcase().load("marina.costa"));
  ASSERT_TRUE(fromDisk.done());
  ASSERT_TRUE(fromDisk.result());
  EXPECT_TRUE(showcase().inFlight("marina.costa"));
  // The background request has to finish before the count is read and before the next part, or it
  // would mix with the held requests below.
  ASSERT_TRUE(runUntil([&] { return !showcase().inFlight("marina.costa"); }));
  EXPECT_EQ(http_->count(kShowcaseRpc), 2u);

  // Two loads together and a forced one share one request.
  http_->hold(kShowcaseRpc);
  auto a = launch(showcase().load("joao.pedro"));
  auto b = launch(showcase().load("JOAO.PEDRO"));
  auto forced = launch(showcase().load("joao.pedro", true));
  // Two requests were made before, marina's load and its revalidation, so the shared one is the
  // third. The wait ensures that it has left before the release.
  ASSERT_TRUE(runUntil([&] { return http_->count(kShowcaseRpc) == 3u; }));
  http_->release(kShowcaseRpc);
  ASSERT_TRUE(runUntil([&] { return a.done() && b.done() && forced.done(); }));
  EXPECT_EQ(http_->count(kShowcaseRpc), 3u);
  ASSERT_TRUE(a.result());
  EXPECT_EQ(a.result(), b.result());
  EXPECT_EQ(a.result(), forced.result());

  // Unreachable: a user shown before gives the old copy, one never shown nothing.
  http_->failing.push_back(kShowcaseRpc);
  // Forcing skips the fresh copy, so the failure is really met, and the fallback is the same
  // object as before.
  EXPECT_EQ(load("joao.pedro", true), a.result());
  EXPECT_FALSE(load("beatriz.lima"));
  // The failure is lifted first, so that the empty result below comes from the server's answer and
  // not from the network.
  http_->failing.clear();

  // An unknown name: nothing, and an older entry of the same key stays.
  EXPECT_FALSE(load("ninguem.aqui"));
  http_->rewrites[kShowcaseRpc] = [](HttpResponse& r) { r.body = R"({"found": false})"; };
  // Compare with the unreachable case above: a failed request falls back to the held copy, while
  // an answer of "not found" gives null to the caller even though memory still holds the entry.
  EXPECT_FALSE(load("joao.pedro", true));
  EXPECT_EQ(showcase().peek("joao.pedro"), a.result());
}

TEST_F(ShowcaseServiceTest, EvictionSparesTheOwnEntry) {
  signInAs("aluna@pexaro.dev");
  // The own document is loaded first and is thus the oldest entry, the one that plain eviction by
  // age would drop first.
  ASSERT_TRUE(load("aluna"));
  for (const char* u : {"marina.costa", "joao.pedro", "beatriz.lima", "lucas.ferreira", "ana.clara",
                        "gabriel.santos"})
    ASSERT_TRUE(load(u)) << u;
  // Seven documents were loaded and six remain: the own one plus five others. The order is oldest
  // first, and marina.costa, the oldest of the others, is the one that went.
  EXPECT_EQ(showcase().memoryKeys(),
            (std::vector<std::string>{"aluna", "joao.pedro", "beatriz.lima", "lucas.ferreira",
                                      "ana.clara", "gabriel.santos"}));
  // Six others written: five stay on disk.
  EXPECT_FALSE(PreferencesStore::instance().containsKey("profile_cache_v2_showcase_marina.costa"));
  EXPECT_TRUE(PreferencesStore::instance().containsKey("profile_cache_v2_showcase_aluna"));
}

TEST_F(ShowcaseServiceTest, ServerAppliesVisibilityAgeAndOwnerRules) {
  signInAs("aluno@pexaro.dev");
  auto aluna = load("aluna");
  ASSERT_TRUE(aluna);
  EXPECT_FALSE(aluna->isOwner);
  EXPECT_FALSE(aluna->missions);  // the owner's alone
  ASSERT_TRUE(aluna->achievements);
  EXPECT_TRUE(aluna->achievements->titles.empty());
  EXPECT_EQ(aluna->identity.stateCode, "SP");
  // This relies on the seeded data, where aluno already follows aluna.
  EXPECT_TRUE(aluna->identity.isFollowing);

  auto closed = load("thiago.nunes");  // every show flag off
  ASSERT_TRUE(closed);
  EXPECT_FALSE(closed->visibility.stats);
  // The blocks are joined with "or", so a single one sent despite its flag fails the check.
  EXPECT_FALSE(closed->stats || closed->week || closed->heatmap || closed->achievements ||
               closed->streak);
  EXPECT_FALSE(closed->olympics.medals || closed->olympics.goals);
  EXPECT_FALSE(closed->identity.state);

  auto young = load("larissa.mendes");  // twelve: no state, bio or activity for visitors
  ASSERT_TRUE(young);
  EXPECT_FALSE(young->identity.state || young->identity.bio || young->heatmap);
  // The visibility flags in the document are the effective ones: the age rule shows up here as
  // state being off, not just as a missing value.
  EXPECT_FALSE(young->visibility.state);

  auto perf = runTask(page().getPerformanceBreakdown("thiago.nunes"));
  // A hidden breakdown is still an answer: the object exists with visible set to false, which lets
  // a page tell "not shown" from "could not load".
  ASSERT_TRUE(perf);
  EXPECT_FALSE(perf->visible);
  EXPECT_FALSE(perf->hasAnyData());
  // The XP comparison has no such flag here; for a hidden user it gives no result at all.
  EXPECT_FALSE(runTask(page().getXpComparison(closed->identity.userId)));
}

TEST_F(ShowcaseServiceTest, OlympicsWritesCodesAndRevision) {
  signInAs("aluna@pexaro.dev");
  auto doc = load("aluna");
  ASSERT_TRUE(doc);
  // at(0) throws if the list is empty, so changed seed data fails here with an exception instead
  // of reading past the end.
  const std::string obf = doc->olympics.featured.at(0).id;
  int year = doc->olympics.goals->at(0).year;
  // The revision is static and outlives a test, so the checks count from this starting value and
  // not from zero.
  int64_t rev = ProfilePageService::revision().value();
  int notified = 0;
  auto sub = ProfilePageService::revision().addListener([&] { ++notified; });

  // The seed holds two goals, so this one is the third and fills the limit that the next write
  // runs into.
  Json goal{{"kind", "metric"}, {"year", year}, {"metric", "questions"}, {"target_value", 500}};
  EXPECT_EQ(runTask(showcase().saveGoal(goal)), std::nullopt);
  EXPECT_EQ(ProfilePageService::revision().value(), rev + 1);
  // A successful write drops the own document from memory and from disk, so that the next load has
  // to ask the server and cannot show the old goals.
  EXPECT_FALSE(showcase().peek("aluna"));  // the own document goes
  EXPECT_FALSE(PreferencesStore::instance().containsKey("profile_cache_v2_showcase_aluna"));
  Json more{{"kind", "metric"}, {"year", year}, {"metric", "level"}, {"target_value", 20}};
  // With three goals stored, a different fourth one is refused for the limit.
  EXPECT_EQ(runTask(showcase().saveGoal(more)), std::optional<std::string>("goal_limit"));
  // The limit is reached here as well, yet the code is the duplicate one: a repeated goal is
  // recognised before the count is judged.
  EXPECT_EQ(runTask(showcase().saveGoal(goal)), std::optional<std::string>("goal_duplicate"));
  EXPECT_EQ(runTask(showcase().saveMedal(obf, "ouro", 1999)),
            std::optional<std::string>("invalid_year"));
  EXPECT_EQ(runTask(showcase().saveMedal("nao-existe", "ouro", year)),
            std::optional<std::string>("invalid_olympiad"));
  EXPECT_EQ(runTask(showcase().saveMedal(obf, "platina", year)),
            std::optional<std::string>("invalid_target"));
  // The five refused writes in between moved nothing: the revision stands one above the start and
  // listeners heard of one change.
  EXPECT_EQ(ProfilePageService::revision().value(), rev + 1);
  EXPECT_EQ(notified, 1);

  auto fresh = load("aluna");
  ASSERT_TRUE(fresh);
  // Two seeded goals plus the saved one. The size is asserted because the next step takes back()
  // of this list.
  ASSERT_EQ(fresh->olympics.goals->size(), 3u);
  EXPECT_EQ(runTask(showcase().deleteGoal(fresh->olympics.goals->back().id)), std::nullopt);
  EXPECT_EQ(ProfilePageService::revision().value(), rev + 2);

  const std::string save = "POST /rest/v1/rpc/save_olympic_result";
  // A refusal that carries no error code must still reach the caller as a failure, under the code
  // "unknown".
  http_->rewrites[save] = [](HttpResponse& r) { r.body = R"({"success": false})"; };
  EXPECT_EQ(runTask(showcase().saveMedal(obf, "ouro", year)),
            std::optional<std::string>("unknown"));
  // The rewrite is removed first, so that the next save is decided by the failing request alone.
  http_->rewrites.clear();
  http_->failing.push_back(save);
  EXPECT_EQ(runTask(showcase().saveMedal(obf, "ouro", year)),
            std::optional<std::string>("network_error"));
  EXPECT_EQ(ProfilePageService::revision().value(), rev + 2);
}

TEST_F(ShowcaseServiceTest, FollowsClaimsAndNames) {
  signInAs("aluno@pexaro.dev");
  auto other = load("lucas.ferreira");
  ASSERT_TRUE(other);
  // Unfollowing first gives a known starting point whatever the seed says, so the count below can
  // be compared exactly.
  ASSERT_TRUE(runTask(page().unfollowUser(other->identity.userId)));
  // The copy loaded a moment ago would still be fresh, so the load is forced to read the server's
  // new count.
  auto unfollowed = load("lucas.ferreira", true);
  EXPECT_FALSE(unfollowed->identity.isFollowing);
  const int64_t before = unfollowed->identity.followers;
  ASSERT_TRUE(runTask(page().followUser(other->identity.userId)));
  auto followed = load("lucas.ferreira", true);
  EXPECT_EQ(followed->identity.followers, before + 1);
  EXPECT_TRUE(followed->identity.isFollowing);
  EXPECT_FALSE(runTask(page().followUser(userId())));  // not oneself
  auto followers = runTask(page().getFollowList("aluno", "followers"));
  // Asserted, not expected: followers[0] is read on the next line and has to exist.
  ASSERT_FALSE(followers.empty());
  EXPECT_TRUE(runTask(page().removeFollower(followers[0].userId)));
  EXPECT_FALSE(runTask(page().removeFollower(followers[0].userId)));  // no longer a follower
  // A list kind the service does not know gives an empty list, not an error.
  EXPECT_TRUE(runTask(page().getFollowList("aluno", "amigos")).empty());

  auto name = runTask(page().changeName("Aluno Novo"));
  EXPECT_TRUE(name.success);
  // Tried at once after the first change, so the whole wait of 24 hours is still ahead.
  auto again = runTask(page().changeName("Aluno Outro"));
  EXPECT_FALSE(again.success);
  EXPECT_EQ(again.error, "cooldown");
  EXPECT_EQ(again.hoursRemaining, 24);
  // The cooldown is running here too, but the answer is invalid_name: a name that breaks the rules
  // is reported as such before the wait counts.
  EXPECT_EQ(runTask(page().changeName("A")).error, "invalid_name");
  auto settings = runTask(page().getSettings());
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->previousName, "Aluno Demo");
  EXPECT_FALSE(settings->canChangeName());

  // Name and username have separate cooldowns: this succeeds while the name is locked. The
  // username's wait is counted in days, 7 right after a change.
  auto user = runTask(page().changeUsername("aluno.novo"));
  EXPECT_TRUE(user.success);
  auto soon = runTask(page().changeUsername("aluno.outro"));
  EXPECT_EQ(soon.error, "cooldown");
  EXPECT_EQ(soon.daysRemaining, 7);
  auto info = runTask(page().getUsernameInfo());
  EXPECT_EQ(info.username, "aluno.novo");
  EXPECT_EQ(info.previousUsername, "aluno");

  signOut();
  signInAs("aluna@pexaro.dev");
  // The pointer keeps this document alive after the claim drops it from the cache, so its XP can
  // serve as the base below.
  auto own = load("aluna");
  ASSERT_TRUE(own && own->missions);
  // Her exams handed in this week complete the exam mission; her answers are far from 50.
  auto claim = runTask(page().claimMission("sim_1"));
  EXPECT_TRUE(claim.claimed);
  EXPECT_EQ(claim.xpGained, 50);
  // As with a goal, a claim that succeeds removes the own document, whose XP and missions are now
  // out of date.
  EXPECT_FALSE(showcase().peek("aluna"));
  EXPECT_FALSE(runTask(page().claimMission("sim_1")).claimed);
  EXPECT_FALSE(runTask(page().claimMission("questions_50")).claimed);  // not completed
  // Loaded anew from the server: exactly 50 XP more, so neither the repeated claim nor the
  // uncompleted one added anything.
  auto after = load("aluna");
  EXPECT_EQ(after->identity.xp, own->identity.xp + 50);
}

// The olympiads the editor offers come from the catalog: each of them can be featured, four at a
// time, and declared as a result.
TEST_F(ShowcaseServiceTest, EveryCatalogOlympiadCanBeFeaturedAndDeclared) {
  signInAs("aluna@pexaro.dev");
  // Read straight from the server rather than through a service, so the list does not depend on
  // the code under test.
  const Json catalog = Json::parse(server_->get("/data/olympiads"));
  ASSERT_GE(catalog.size(), 28u);
  std::vector<std::string> ids;
  for (const auto& o : catalog)
    if (o.value("active", false)) ids.push_back(o.at("id").get<std::string>());
  // Steps through the ids in groups of four. The min keeps the last group inside the list: with 30
  // ids, i = 28 would pick just 28 and 29.
  for (std::size_t i = 0; i < ids.size(); i += 4) {
    Json pick = Json::array();
    for (std::size_t k = i; k < std::min(ids.size(), i + 4); ++k) pick.push_back(ids[k]);
    EXPECT_EQ(runTask(page().saveSettingsPatch(Json{{"featured_olympiads", pick}})), std::nullopt)
        << pick.dump();
  }
  // One that only the catalog seeds (no questions of its own in the bank).
  const auto canguru = std::find_if(catalog.begin(), catalog.end(),
                                    [](const Json& o) { return o.value("slug", "") == "canguru"; });
  // Has to come before the dereference below, since find_if returns end() when the slug is absent.
  ASSERT_NE(canguru, catalog.end());
  // The year before that of an existing goal serves as a past year the server accepts; taking it
  // from the document avoids a fixed year that would age.
  EXPECT_EQ(runTask(showcase().saveMedal((*canguru)["id"].get<std::string>(), "bronze",
                                         load("aluna")->olympics.goals->at(0).year - 1)),
            std::nullopt);
}

TEST_F(ShowcaseServiceTest, EditsSettingsAndTheirCodes) {
  signInAs("aluno@pexaro.dev");
  auto settings = runTask(page().getSettings());
  ASSERT_TRUE(settings);  // no row: every default
  EXPECT_EQ(settings->coverTheme, "malha");
  EXPECT_EQ(settings->avatarFrame, "nivel");
  // Reading the settings also leaves them in the cache, as the same object.
  EXPECT_EQ(page().cachedSettings(), settings);
  int64_t rev = ProfilePageService::revision().value();

  // A copy by value: the cached settings object stays as loaded while the edits are made here.
  auto edited = *settings;
  edited.coverTheme = "ondas";
  edited.showHeatmap = false;
  edited.showBio = true;  // aluno is 15: the server keeps the bio locked
  // Bio, name style and settings travel in one save, so the revision moves by one and not once for
  // each part.
  EXPECT_EQ(
      runTask(page().saveProfileEdits(std::string("Gosto de física."),
                                      NameStyleConfig{NameStyle::gold, NameSpeed::fast}, edited)),
      std::nullopt);
  EXPECT_EQ(ProfilePageService::revision().value(), rev + 1);
  auto stored = runTask(page().getSettings());
  EXPECT_EQ(stored->coverTheme, "ondas");
  EXPECT_FALSE(stored->showHeatmap);
  // The locked flag was sent as true and the save still succeeded: the server corrects it
  // silently, so the stored settings have to be read back to know what holds.
  EXPECT_FALSE(stored->showBio);

  // A null title leaves the equipped title as it is, so each case breaks one rule and its code
  // cannot come from another.
  struct Case {
    const char* bio;
    const char* title;
    const char* code;
  };
  const Case cases[] = {
      {"me chama no @perfil", nullptr, "bio_contact_info"},
      {"ok", "titulo_alheio", "title_not_owned"},
      {"Estudo física e matemática todo dia depois da escola, com foco na OBF e no ENEM. "
       "Nas férias treino provas antigas e resolvo listas com a turma do cursinho!",
       nullptr, "too_long"}};
  for (const auto& c : cases) {
    auto s = edited;
    if (c.title) s.equippedTitle = c.title;
    // nullopt for the name style leaves that part out of the save.
    EXPECT_EQ(runTask(page().saveProfileEdits(std::string(c.bio), std::nullopt, s)),
              std::optional<std::string>(c.code));
  }
  EXPECT_EQ(runTask(page().saveSettingsPatch(Json{{"showcase_achievements", {"nao-tenho"}}})),
            std::optional<std::string>("showcase_not_unlocked"));
  // The three refused edits and the refused patch left the revision where the first save put it.
  EXPECT_EQ(ProfilePageService::revision().value(), rev + 1);
  EXPECT_EQ(runTask(page().saveSettingsPatch(Json{{"show_medals", false}})), std::nullopt);
  // A patch that succeeds empties the settings cache, so the next reader fetches what the server
  // really stored.
  EXPECT_FALSE(page().cachedSettings());
  EXPECT_EQ(ProfilePageService::revision().value(), rev + 2);
}

TEST_F(ShowcaseServiceTest, BreakdownCachedOnceAndBounded) {
  signInAs("aluna@pexaro.dev");
  auto first = runTask(page().getPerformanceBreakdown("Aluna"));
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->visible);
  ASSERT_TRUE(first->weakest());
  EXPECT_EQ(first->weakest()->name, "Química");
  // The key ignores case here too: "Aluna" and "aluna" share one entry and one request.
  EXPECT_EQ(runTask(page().getPerformanceBreakdown("aluna")), first);
  EXPECT_EQ(http_->count(kBreakdownRpc), 1u);

  // Past ten minutes the disk copy serves; past an hour it is also refetched.
  clock_->advance(minutes(11));
  EXPECT_TRUE(runTask(page().getPerformanceBreakdown("aluna")));
  EXPECT_EQ(http_->count(kBreakdownRpc), 1u);
  // 11 and 60 minutes make 71 since the fetch, past the hour. The call still answers from the old
  // copy, and the callback reports the refetched one.
  clock_->advance(minutes(60));
  bool fresh = false;
  EXPECT_TRUE(runTask(
      page().getPerformanceBreakdown("aluna", [&](const PerformanceBreakdown&) { fresh = true; })));
  // The refetch runs in the background, so the request count is certain only after the callback
  // has fired.
  ASSERT_TRUE(runUntil([&] { return fresh; }));
  EXPECT_EQ(http_->count(kBreakdownRpc), 2u);

  for (const char* u : {"marina.costa", "joao.pedro", "beatriz.lima", "lucas.ferreira", "ana.clara",
                        "gabriel.santos"})
    ASSERT_TRUE(runTask(page().getPerformanceBreakdown(u)));
  // Seven breakdowns were loaded and six are kept. Unlike the showcase cache, this one does not
  // spare the own entry: aluna was the oldest and is gone, which leaves marina.costa in front.
  EXPECT_EQ(page().breakdownKeys().size(), 6u);
  EXPECT_EQ(page().breakdownKeys().front(), "marina.costa");

  http_->failing.push_back(kBreakdownRpc);
  clock_->advance(
      hours(200));  // memory and disk expired: the failed fetch still gives the held copy
  EXPECT_TRUE(runTask(page().getPerformanceBreakdown("gabriel.santos")));
}

TEST_F(ShowcaseServiceTest, ReplyOfARequestStartedBeforeSignOutIsNotKept) {
  signInAs("aluna@pexaro.dev");
  http_->hold(kShowcaseRpc);
  auto pending = launch(showcase().load("marina.costa"));
  // The request must have left before the clear; otherwise the load would belong to the time after
  // it and could rightly be kept.
  ASSERT_TRUE(runUntil([&] { return http_->count(kShowcaseRpc) == 1u; }));
  // One call on the page service stands for the sign-out. It must also reach the showcase service,
  // whose running request would otherwise store its reply for the next account.
  page().clearCache();
  http_->release(kShowcaseRpc);
  // The waiting caller is still released; what the clear prevents is that the late reply lands in
  // memory, on disk or in the list of entries.
  ASSERT_TRUE(runUntil([&] { return pending.done(); }));
  EXPECT_FALSE(showcase().peek("marina.costa"));
  EXPECT_FALSE(PreferencesStore::instance().containsKey("profile_cache_v2_showcase_marina.costa"));
  EXPECT_FALSE(PreferencesStore::instance().containsKey(ProfileCacheService::kLruKey));
}

// Sign-out runs the session guard's account clears: every profile cache goes with them, also
// when no profile page was opened in this run.
TEST_F(ShowcaseServiceTest, TheSessionGuardsSignOutClearsEveryProfileCache) {
  signInAs("aluna@pexaro.dev");
  ASSERT_TRUE(load("marina.costa"));
  ASSERT_TRUE(runTask(page().getSettings()));
  ASSERT_TRUE(PreferencesStore::instance().containsKey("profile_cache_v2_showcase_marina.costa"));
  // Taken before the clears run, since each of them is given the id of the user who is leaving.
  const std::string id = userId();
  // Runs the production list of clears, not one built for the test, so a profile cache missing
  // from that list fails here.
  for (const auto& clear : AuthGuardDeps::production().clearUserCaches) runTask(clear(id));
  EXPECT_FALSE(showcase().peek("marina.costa"));
  EXPECT_FALSE(page().cachedSettings());
  // rfind with position 0 tests the start of the key: a result of 0 means it begins with the
  // prefix. Scanning all keys also catches profile caches that this test does not name.
  for (const auto& key : PreferencesStore::instance().keys())
    EXPECT_NE(key.rfind("profile_cache_", 0), 0u) << key;
}

// ---- the page controller

TEST_F(ShowcaseServiceTest, ControllerClaimsAMissionAndLevelsUp) {
  signInAs("aluna@pexaro.dev");
  auto real = load("aluna");
  ASSERT_TRUE(real && real->missions);
  // The page shows XP 2475 (level 10); the claim's 50 XP reach level 11 at once.
  auto shown = std::make_shared<const ProfileShowcase>(
      real->copyWith(real->identity.copyWith(std::nullopt, std::nullopt, 10, 2475)));
  // Puts the altered document into the service's cache, where the controller finds it as a fresh
  // copy, so no server reply replaces the 2475 XP.
  showcase().patch("aluna", shown);
  ProfileController c;
  int notified = 0;
  auto sub = c.addListener([&] { ++notified; });
  // Launched and not run to its end: the checks that follow look at the controller's state before
  // the main loop has turned.
  auto loading = launch(c.loadOwnProfile());
  EXPECT_EQ(c.showcase, shown);  // the kept copy at once
  EXPECT_FALSE(c.loading);
  ASSERT_TRUE(runUntil([&] { return loading.done(); }));
  ASSERT_TRUE(c.xpComparison);
  EXPECT_TRUE(c.xpComparison->isSolo());
  // The window is 30 days counting today, so the earliest day allowed is today minus 29. The
  // offset is in microseconds, 86'400'000'000 to a day.
  for (const auto& p : c.xpComparison->mine())
    EXPECT_GE(p.day.epochUs(), StudyDay::today().addUs(-29LL * 86'400'000'000LL).epochUs());

  // Any mission that is neither completed nor sim_1 will do; the loop keeps the last match, and
  // the assertion below guards against there being none.
  std::string unfinished;
  for (const auto& m : real->missions->missions)
    if (!m.isCompleted && m.code != "sim_1") unfinished = m.code;
  ASSERT_FALSE(unfinished.empty());
  runTask(c.claimMission(unfinished));  // not completed: nothing
  EXPECT_EQ(c.showcase, shown);
  auto claim = launch(c.claimMission("sim_1"));
  // The code of the running claim is set before the reply arrives. It marks the claim as busy, and
  // it is what makes the second claim below do nothing.
  EXPECT_EQ(c.claimingCode, std::optional<std::string>("sim_1"));
  runTask(c.claimMission("days_5"));  // a second claim while one runs does nothing
  ASSERT_TRUE(runUntil([&] { return claim.done(); }));
  // 2475 + 50 = 2525. The controller works this out on the document it shows; the server's own
  // total for her is a different number.
  EXPECT_EQ(c.showcase->identity.xp, 2525);
  EXPECT_EQ(c.showcase->identity.level, 11);
  EXPECT_TRUE(c.showcase->missions->missions[4].isClaimed);
  EXPECT_EQ(c.pendingClaimReward, 50);
  // The service drops the own document on a claim, so the controller has to put its updated one
  // back; otherwise a reopened page would start without a copy.
  EXPECT_EQ(showcase().peek("aluna"), c.showcase);
  // The reward stays pending until it is consumed, so it can be shown once and not again on the
  // next redraw.
  c.consumeClaimReward();
  EXPECT_FALSE(c.pendingClaimReward);
  // The breakdown arrives on its own, later than the page. Waiting for it ensures that this load
  // has ended before the controller is disposed.
  ASSERT_TRUE(runUntil([&] { return c.breakdown.has_value(); }));
  c.dispose();
}

TEST_F(ShowcaseServiceTest, ControllerFollowsNeverBelowZeroAndRoutes) {
  signInAs("aluno@pexaro.dev");
  auto real = load("gabriel.santos");
  ASSERT_TRUE(real);
  ASSERT_FALSE(real->identity.isFollowing);
  // Starts from zero followers and not followed, so the steps 0 to 1 and back do not depend on the
  // seeded count.
  auto zero =
      std::make_shared<const ProfileShowcase>(real->copyWith(real->identity.copyWith(0, false)));
  showcase().patch("gabriel.santos", zero);
  ProfileController c;
  runTask(c.loadProfile("gabriel.santos"));
  ASSERT_EQ(c.showcase, zero);
  runTask(c.toggleFollow());
  EXPECT_EQ(c.showcase->identity.followers, 1);
  EXPECT_TRUE(c.showcase->identity.isFollowing);
  // The changed document is also the one in the service's memory, so another page shows the same
  // count.
  EXPECT_EQ(showcase().peek("gabriel.santos"), c.showcase);
  // The disk copy is gone after the toggle; with the old count in it, a restart would show the
  // follow undone.
  EXPECT_FALSE(
      PreferencesStore::instance().containsKey("profile_cache_v2_showcase_gabriel.santos"));
  // The document says 0 followers while the user is followed: the unfollow still shows 0.
  auto followedAtZero =
      std::make_shared<const ProfileShowcase>(real->copyWith(real->identity.copyWith(0, true)));
  showcase().patch("gabriel.santos", followedAtZero);
  runTask(c.loadProfile("gabriel.santos"));
  // The first toggle made the follow real on the server, so this unfollow succeeds there. Locally
  // 0 - 1 would give -1; the count is held at 0.
  runTask(c.toggleFollow());
  EXPECT_EQ(c.showcase->identity.followers, 0);
  EXPECT_FALSE(c.showcase->identity.isFollowing);

  ProfileController missing;
  runTask(missing.loadProfile("ninguem.aqui"));
  EXPECT_EQ(missing.error, std::optional<std::string>("Perfil não encontrado."));
  EXPECT_FALSE(missing.loading);

  // "_" stands for the signed-in user, and a real name is compared without regard to case.
  EXPECT_TRUE(ProfileRoutes::isMe("_"));
  EXPECT_TRUE(ProfileRoutes::isMe("ALUNO"));
  EXPECT_FALSE(ProfileRoutes::isMe("aluna"));
  // The name must stay one path segment: "/" becomes %2F, "?" becomes %3F and "=" becomes %3D, so
  // it can neither climb to another route nor add a query. Dots need no escape.
  EXPECT_EQ(ProfileRoutes::of("ana/../eu?x=1"), "/profile/ana%2F..%2Feu%3Fx%3D1");
}

// ---- the edit controller

std::string ownNameStyle() {
  // Reads the stored row itself, past the controller and its caches. There is no user filter and
  // single() wants exactly one row, so this works as long as the backend returns just the
  // signed-in user's row.
  auto q = SupabaseClient::instance().from("user_profiles");
  q.select("name_style").single();
  return runTask(q.execute()).data["name_style"].get<std::string>();
}

TEST_F(ShowcaseServiceTest, EditControllerDirtyChecksAndSavesOnlyWhatChanged) {
  signInAs("aluna@pexaro.dev");
  ProfileEditController c;
  runTask(c.load());
  // The message dereferences the error only when the assertion fails, which is when the error has
  // a value.
  ASSERT_FALSE(c.error) << *c.error;
  EXPECT_TRUE(c.canSave());
  EXPECT_EQ(c.coverTheme, "orbitas");
  EXPECT_EQ(c.frame, AvatarFrame::aurora);
  EXPECT_EQ(c.nameStyle.style, NameStyle::gold);
  EXPECT_EQ(c.featuredOlympiads.size(), 3u);
  EXPECT_FALSE(c.titleOptions.empty());
  EXPECT_EQ(c.titleLabel("Veterano"), std::optional<std::string>("Veterano"));
  EXPECT_FALSE(c.isDirty());
  c.toggleVisibility("medals");
  EXPECT_TRUE(c.isDirty());
  // Toggling back makes the form clean again: dirty is a comparison with the loaded values, not a
  // mark that something was touched.
  c.toggleVisibility("medals");
  // A trailing space in the bio does not count as an edit, as the isDirty check below shows.
  c.bioDraft = c.bio + " ";
  int notified = 0;
  auto sub = c.addListener([&] { ++notified; });
  // An unknown visibility key changes no flag, though listeners are still notified once.
  c.toggleVisibility("nada");
  EXPECT_EQ(notified, 1);
  EXPECT_FALSE(c.isDirty());
  c.setShowcase({"nao-desbloqueado"});
  EXPECT_TRUE(c.pinnedEmblems().empty());
  // Emptied again before the saves below, since the server refuses a pinned emblem that is not
  // unlocked and the whole save would fail with it.
  c.setShowcase({});

  // Another device changed the name style after this load: a save that leaves the style alone
  // does not send it back.
  patchOwnProfile({{"name_style", "blueWater"}});
  c.setCoverTheme("ondas");
  EXPECT_TRUE(c.isDirty());
  int64_t rev = ProfilePageService::revision().value();
  ASSERT_TRUE(runTask(c.saveAll())) << c.error.value_or("");
  EXPECT_EQ(c.success, std::optional<std::string>("Perfil salvo"));
  // After a save the saved values become the new base of comparison; otherwise the form would
  // remain dirty.
  EXPECT_FALSE(c.isDirty());
  EXPECT_EQ(ownNameStyle(), "blueWater");
  ASSERT_TRUE(runUntil([&] { return ProfilePageService::revision().value() == rev + 1; }));
  // Here the style is set in the editor, so this save does send it and replaces the blueWater
  // stored in between.
  c.updateLocalNameStyle({NameStyle::gold, NameSpeed::fast});
  ASSERT_TRUE(runTask(c.saveAll()));
  EXPECT_EQ(ownNameStyle(), "gold");

  c.setTitle(std::string("titulo_alheio"));
  EXPECT_FALSE(runTask(c.saveAll()));
  EXPECT_EQ(c.error, std::optional<std::string>("Esse título ainda não é seu."));
  // A refused save keeps the edits and the dirty state, so the user can correct the title without
  // losing the rest.
  EXPECT_TRUE(c.isDirty());

  // The name is trimmed before it is compared. An unchanged one counts as done, so it uses up no
  // cooldown and sets no success text.
  EXPECT_TRUE(runTask(c.changeName("  " + c.name + " ")));  // same name: nothing sent
  EXPECT_FALSE(c.success);
  ASSERT_TRUE(runTask(c.changeName("Aluna Nova")));
  EXPECT_EQ(c.name, "Aluna Nova");
  // The previous name is part of the settings, so reverting becomes possible only with this new
  // load.
  runTask(c.load());  // the settings now hold the previous name
  EXPECT_TRUE(c.canRevertName());
  EXPECT_FALSE(runTask(c.changeName("Aluna Outra")));
  EXPECT_EQ(c.error, std::optional<std::string>("Aguarde 24h para trocar o nome."));
  c.dispose();
}

TEST_F(ShowcaseServiceTest, EditControllerWithoutSettingsNeverSaves) {
  ProfileEditController c;  // nobody signed in: nothing is read
  runTask(c.load());
  EXPECT_FALSE(c.canSave());
  // Without settings no cooldown is known, so a name change is not blocked; reverting needs a
  // previous name and is.
  EXPECT_TRUE(c.canChangeName());
  EXPECT_FALSE(c.canRevertName());
  EXPECT_FALSE(runTask(c.revertName()));
  EXPECT_FALSE(runTask(c.saveAll()));
  // saveAll stops before any request. Sent without loaded settings, a save would write defaults
  // over what the user has stored.
  EXPECT_EQ(http_->count("POST /rest/v1/rpc/save_profile_edits"), 0u);
  // With no hours given, the text falls back to 1h rather than showing an empty or zero wait.
  EXPECT_EQ(c.nameMessage("cooldown", std::nullopt), "Aguarde 1h para trocar o nome.");
  // A code without a text of its own gets the general message, so no raw code reaches the screen.
  EXPECT_EQ(ProfileEditController::saveMessage("invalid_accent_color"),
            "Não deu pra salvar agora.");
  EXPECT_EQ(ProfileEditController::saveMessage("showcase_duplicate"),
            "Um dos emblemas da vitrine não vale mais.");
}

// ---- the player card

class PlayerCardTest : public ShowcaseServiceTest {
 protected:
  // The local stores move to a directory of this test's own, and the ranking cache, another
  // singleton, is emptied; boards kept from an earlier test would give the card places it must not
  // have yet.
  void SetUp() override {
    ShowcaseServiceTest::SetUp();
    test::useFreshLocalStores(stores_.path());
    RankingService::instance().clearCache();
  }
  void TearDown() override {
    // The services are reset while the local stores are still open; the stores close last.
    ShowcaseServiceTest::TearDown();
    test::closeLocalStores();
  }
  // Built with the fixture object, before SetUp uses its path, and destroyed after TearDown has
  // closed the stores in it.
  test::TempDir stores_{"pexaro-player-card"};
};

TEST_F(PlayerCardTest, BuildsTheOwnCardFromTheProfileCachedBoardsAndAchievements) {
  PlayerCardController signedOut;
  runTask(signedOut.load());
  EXPECT_EQ(signedOut.error, "Não foi possível carregar seu perfil.");
  EXPECT_FALSE(signedOut.data);
  EXPECT_FALSE(signedOut.loading);

  signInAs("aluna@pexaro.dev");
  const auto profile = UserProfileService::instance().currentProfile();
  // The state code is checked here because it is dereferenced further down for the state's name.
  ASSERT_TRUE(profile && profile->stateCode);
  // No board was looked at yet: the card shows no XP places and fetches no board of its own.
  PlayerCardController first;
  int notified = 0;
  auto sub = first.addListener([&] { ++notified; });
  runTask(first.load());
  ASSERT_TRUE(first.data) << first.error.value_or("");
  EXPECT_FALSE(first.loading);
  EXPECT_GE(notified, 2) << "loading, then the card";
  EXPECT_FALSE(first.data->nationalXpRank);
  EXPECT_FALSE(first.data->stateXpRank);
  // Proves that the missing places come from an empty cache and not from a board that was fetched
  // without her on it.
  EXPECT_EQ(http_->count("POST /rest/v1/rpc/get_league_ranking"), 0u);

  // Loading both boards through the service fills the cache that the second card reads its places
  // from.
  const auto national = runTask(RankingService::instance().getRanking("nacional", {}));
  RankingService::Request byState;
  byState.stateCode = profile->stateCode;
  const auto state = runTask(RankingService::instance().getRanking("estadual", byState));
  ASSERT_TRUE(national && national->currentUser && state && state->currentUser);
  PlayerCardController c;
  runTask(c.load());
  ASSERT_TRUE(c.data) << c.error.value_or("");
  const PlayerCardData& d = *c.data;
  EXPECT_EQ(d.nationalXpRank, national->currentUser->position);
  EXPECT_EQ(d.stateXpRank, state->currentUser->position);
  EXPECT_EQ(d.username, "aluna");
  EXPECT_EQ(d.name, profile->name);
  EXPECT_EQ(d.xp, profile->xp);
  EXPECT_EQ(d.level, profile->level);
  EXPECT_EQ(d.stateName, brStateName(*profile->stateCode));
  ASSERT_GT(profile->totalQuestionsAnswered, 0);
  // Accuracy is a percentage from 0 to 100: 3 right of 4 gives 75. The casts avoid integer
  // division, which would give 0, and the tolerance absorbs rounding.
  EXPECT_NEAR(d.accuracy,
              100.0 * static_cast<double>(profile->correctAnswers) /
                  static_cast<double>(profile->totalQuestionsAnswered),
              1e-9);
  ASSERT_TRUE(d.memberSinceDays);
  EXPECT_GE(*d.memberSinceDays, 0);

  // The achievements as the backend lists them: counts and the unlocked one of most reward.
  const auto list = runTask(AchievementService::instance().fetchWithProgress(true));
  ASSERT_FALSE(list.empty());
  // best starts at -1, so an unlocked achievement with a reward of 0 still replaces it.
  int64_t unlocked = 0, best = -1;
  for (const auto& a : list)
    if (a.isUnlocked) {
      ++unlocked;
      best = std::max(best, a.xpReward);
    }
  ASSERT_GT(unlocked, 0) << "aluna has medals";
  EXPECT_EQ(d.achievementsTotal, static_cast<int64_t>(list.size()));
  EXPECT_EQ(d.achievementsUnlocked, unlocked);
  ASSERT_TRUE(d.topAchievement);
  EXPECT_TRUE(d.topAchievement->isUnlocked);
  // Compares the reward and not the achievement itself, since two unlocked ones may share the
  // highest reward and either is a right choice.
  EXPECT_EQ(d.topAchievement->xpReward, best);
  EXPECT_FALSE(CardHighlight::pick(d).text.empty());
}

// The showcase's focus block and records, read as the app reads them, hold what the rows give:
// the same places and records as the timer's cockpit, and the day of most answers from her own
// answer rows.
TEST_F(ShowcaseServiceTest, FocusPlacesAndRecordsComeFromTheRowsTheCockpitReads) {
  signInAs("aluna@pexaro.dev");
  auto own = load("aluna");
  ASSERT_TRUE(own && own->focus && own->records);
  const ShowcaseFocus& focus = *own->focus;
  // The cockpit call serves as the reference: both documents are built by the server, and equal
  // numbers show that they count alike.
  const FocusCockpit cockpit =
      FocusCockpit::fromJson(runTask(SupabaseClient::instance().rpc("get_focus_cockpit")));

  // This week's place and last week's, each one board's.
  ASSERT_TRUE(cockpit.race.position);
  EXPECT_EQ(focus.weekPos, cockpit.race.position);
  EXPECT_EQ(focus.weekOf, cockpit.race.participants);
  // Both levels are optional, the week and the place within it, and both are read below.
  ASSERT_TRUE(cockpit.lastWeek && cockpit.lastWeek->position);
  ASSERT_TRUE(focus.lastWeek);
  EXPECT_EQ(focus.lastWeek->pos, cockpit.lastWeek->position);
  EXPECT_EQ(focus.lastWeek->of, cockpit.lastWeek->participants);
  EXPECT_GT(focus.weeksRanked, 0);
  EXPECT_EQ(focus.weeksRanked, cockpit.records.weeksRanked);
  EXPECT_EQ(focus.podiums, cockpit.records.podiums);
  // A win is also a podium, so there cannot be more wins than podiums.
  EXPECT_LE(focus.wins, focus.podiums);

  // The records of the same sessions.
  ASSERT_TRUE(cockpit.records.bestDay && cockpit.records.longestSession &&
              cockpit.records.bestMonth);
  EXPECT_EQ(focus.bestDaySeconds, cockpit.records.bestDay->seconds);
  EXPECT_EQ(focus.bestMonthSeconds, cockpit.records.bestMonth->seconds);
  EXPECT_EQ(focus.longestSessionSeconds, cockpit.records.longestSession->seconds);
  EXPECT_TRUE(focus.bestDay && focus.bestMonth && focus.longestSessionAt);

  // Most answers in one study day, counted from her question and ENEM answer rows.
  std::map<int64_t, int64_t> perDay;
  // Both kinds of answers add to the same day, so a day with 10 of one and 5 of the other counts
  // 15.
  for (const char* table : {"question_answers", "enem_answers"}) {
    auto q = SupabaseClient::instance().from(table);
    q.select("answered_ms").eq("user_id", userId());
    // The study day is the day at UTC-3: three hours are taken off before dividing by the length
    // of a day. An answer at 02:00 UTC falls 1 hour before midnight and counts for the day before;
    // one at 03:00 UTC opens the new day.
    for (const auto& row : nlohmann::json(runTask(q.execute()).data))
      ++perDay[(row.at("answered_ms").get<int64_t>() - 3 * 3'600'000) / 86'400'000];
  }
  ASSERT_FALSE(perDay.empty());
  auto best = perDay.begin();
  // The map runs from the earliest day and the comparison is strict, so of two days with equal
  // counts the earlier one is kept.
  for (auto it = perDay.begin(); it != perDay.end(); ++it)
    if (it->second > best->second) best = it;
  EXPECT_EQ(own->records->bestDayQuestions, best->second);
  const DateTime day = DateTime::fromEpochMs(best->first * 86'400'000, true);
  ASSERT_TRUE(own->records->bestDayQuestionsDay);
  const auto shown = own->records->bestDayQuestionsDay->fields();
  const auto expected = day.fields();
  // Only year, month and day are compared, so a different time of day in the two values does not
  // matter.
  EXPECT_EQ(std::tie(shown.year, shown.month, shown.day),
            std::tie(expected.year, expected.month, expected.day));

  // A student with no focus this week is on no board: no place, as the screen then says.
  signInAs("aluno@pexaro.dev");
  auto other = load("aluno");
  ASSERT_TRUE(other && other->focus);
  const FocusCockpit hisCockpit =
      FocusCockpit::fromJson(runTask(SupabaseClient::instance().rpc("get_focus_cockpit")));
  // Checks just whether a place exists, in agreement with the cockpit, so it holds with or without
  // focus in the seeded week.
  EXPECT_EQ(other->focus->weekPos.has_value(), hisCockpit.race.position.has_value());
}

// An olympiad goal counts down to that olympiad's next exam on the calendar the app shows.
TEST_F(ShowcaseServiceTest, AnOlympiadGoalCountsDownToItsNextExamOnTheCalendar) {
  signInAs("aluna@pexaro.dev");
  auto own = load("aluna");
  ASSERT_TRUE(own && own->olympics.goals);
  // Points into the goals held by own, so it is valid only while that document is alive.
  const ProfileGoal* goal = nullptr;
  for (const auto& g : *own->olympics.goals)
    if (g.olympiad && g.olympiad->slug == "obmep") goal = &g;
  ASSERT_TRUE(goal) << "her OBMEP goal";
  ASSERT_TRUE(goal->nextExam);

  auto http = std::make_shared<SoupHttpClient>();
  // The calendar gets its own client and reads the test server's data path, the source the app's
  // calendar uses, independent of the showcase's answer.
  CloudflareService api(http,
                        CloudflareService::Config{server_->url() + "/data", "http://app.test"});
  CalendarService calendar(&api);
  const int year = StudyDay::today().fields().year;
  std::optional<DateTime> first;
  // Loads this year and the next, since late in the year the next exam may lie in the following
  // one. Of the olympiad's events it keeps exams dated today or later and takes the earliest.
  for (const auto& e : runTask(calendar.loadEvents(year, year + 1)))
    if (e.type == CalendarEventType::prova && e.olympiadId == goal->olympiad->id &&
        dashDayKey(e.startDate).epochUs() >= StudyDay::today().epochUs() &&
        (!first || e.startDate.epochUs() < first->epochUs()))
      first = e.startDate;
  ASSERT_TRUE(first) << "the calendar lists an OBMEP exam ahead";
  // The two dates come from different sources, so they are reduced to day keys, the showcase's
  // after conversion to local time.
  EXPECT_EQ(dashDayKey(goal->nextExam->date.toLocal()), dashDayKey(*first));
  // More than 0 days is required because the wording checked next is the one for days still ahead.
  EXPECT_GT(goal->nextExam->daysLeft(), 0);
  EXPECT_EQ(goal->nextExam->countdown(),
            "Faltam " + std::to_string(goal->nextExam->daysLeft()) + " dias");
}

}  // namespace
}  // namespace pexaro
