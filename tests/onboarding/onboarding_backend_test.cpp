// Completing onboarding and the wizard's lists against pexaro-devbackend.

#include <glib.h>
#include <gtest/gtest.h>

#include "core/prefs/preferences_store.h"
#include "core/services/acquisition/acquisition_service.h"
#include "core/supabase/supabase_client.h"
#include "core/user/age_service.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "features/user/onboarding/controllers/onboarding_controller.h"
#include "features/user/onboarding/services/onboarding_service.h"
#include "features/user/settings/profile_update_service.h"
#include "support/main_loop.h"
#include "user/profile_backend_support.h"

namespace pexaro {
namespace {

int identityYearsAgo(int years) {
  GDateTime* now = g_date_time_new_now_utc();
  int y = g_date_time_get_year(now) - years;
  g_date_time_unref(now);
  return y;
}

// A birth month and year that give exactly `age` today (never the birth month itself).
std::pair<int, int> identityBirthFor(int age) {
  GDateTime* now = g_date_time_new_now_utc();
  const int y = g_date_time_get_year(now), m = g_date_time_get_month(now);
  g_date_time_unref(now);
  return m == 1 ? std::pair{12, y - age - 1} : std::pair{1, y - age};
}

constexpr const char* kRpc = "POST /rest/v1/rpc/complete_onboarding";
constexpr const char* kObf = "c350101f-ba03-5950-be63-4b2adab31add";
constexpr const char* kObi = "5c5c2cd8-27e9-5046-a9ce-cf43eb317fff";

class OnboardingBackendTest : public test::ProfileBackendTest {
 protected:
  std::string signUpFresh() {
    static int n = 0;
    std::string email =
        "nova" + std::to_string(++n) + "_" + std::to_string(g_get_real_time()) + "@pexaro.dev";
    auto res = test::runTask(SupabaseClient::instance().auth().signUp(email, "segredo123"));
    EXPECT_TRUE(res.session) << "the dev backend confirms sign-ups at once";
    return userId();
  }
  static OnboardingData answers() {
    OnboardingData d;
    d.name = "Ana Maria";
    d.username = "Ana_Maria" + std::to_string(g_get_real_time() % 100000);
    d.bio = "Treino física todo dia.";
    d.birthMonth = 4;
    d.birthYear = 2008;
    d.state = "Bahia";
    d.stateCode = "BA";
    d.selectedOlympics = {kObi, kObf};
    d.experience = "base";
    d.mainGoals = {"university", "medal"};
    d.dailyTime = "60+";
    return d;
  }
  nlohmann::json ownRow(const char* table, const std::string& uid) {
    auto q = SupabaseClient::instance().from(table);
    q.select("*").eq("user_id", uid);
    return test::runTask(q.execute()).data;
  }
  std::string refusalOf(const OnboardingData& d) {
    try {
      test::runTask(OnboardingService().completeOnboarding(d.toJson()));
    } catch (const OnboardingException& e) {
      return e.code();
    }
    return "accepted";
  }
};

TEST_F(OnboardingBackendTest, CompletionWritesTheProfile) {
  std::string uid = signUpFresh();
  OnboardingData d = answers();
  test::runTask(OnboardingService().completeOnboarding(d.toJson()));
  auto rows = ownRow("user_profiles", uid);
  ASSERT_EQ(rows.size(), 1u);
  const auto& row = rows[0];
  EXPECT_EQ(row["name"], "Ana Maria");
  std::string lowered = *d.username;
  for (auto& c : lowered) c = static_cast<char>(g_ascii_tolower(c));
  EXPECT_EQ(row["username"], lowered);
  EXPECT_EQ(row["bio"], "Treino física todo dia.");
  EXPECT_EQ(row["birth_month"], 4);
  EXPECT_EQ(row["state_code"], "BA");
  EXPECT_EQ(row["experience"], "base");
  EXPECT_EQ(row["main_goals"], nlohmann::json::parse(R"(["university","medal"])"));
  EXPECT_EQ(row["daily_time"], "60+");
  EXPECT_EQ(row["onboarding_completed"], true);
  EXPECT_TRUE(row["onboarding_completed_at"].is_string());
  auto chosen = ownRow("user_olympics", uid);
  ASSERT_EQ(chosen.size(), 2u);
  for (const auto& c : chosen)
    EXPECT_EQ(c["olympiad_id"], c["position"] == 0 ? kObi : kObf) << "in the order chosen";
  // The profile update reads them back from the preferences, in the same order.
  auto preferences = ownRow("user_olympiad_preferences", uid);
  ASSERT_EQ(preferences.size(), 2u);
  for (const auto& c : preferences) EXPECT_EQ(c["olympiad_id"], c["position"] == 0 ? kObi : kObf);
}

// The settings' profile update reads the answers back and saves them whole again.
TEST_F(OnboardingBackendTest, TheProfileUpdateReadsTheAnswersBackAndSavesThemWhole) {
  std::string uid = signUpFresh();
  OnboardingData d = answers();
  test::runTask(OnboardingService().completeOnboarding(d.toJson()));
  auto& updates = ProfileUpdateService::instance();
  ProfileSnapshot snap = test::runTask(updates.loadSnapshot());
  EXPECT_EQ(snap.answers.selectedOlympics, (std::vector<std::string>{kObi, kObf}));
  EXPECT_EQ(snap.answers.name, std::string("Ana Maria"));
  EXPECT_EQ(snap.answers.dailyTime, std::string("60+"));
  EXPECT_EQ(snap.answers.stateCode, std::string("BA"));
  EXPECT_FALSE(snap.olympiads.empty()) << "the study list";

  OnboardingData edited = snap.answers;
  edited.dailyTime = "30-60";
  edited.selectedOlympics = {kObf};
  test::runTask(updates.save(edited.toJson()));
  auto row = ownRow("user_profiles", uid)[0];
  EXPECT_EQ(row["daily_time"], "30-60");
  EXPECT_EQ(row["name"], "Ana Maria") << "name and username go back as loaded";
  OnboardingData again = test::runTask(updates.loadCurrentData());
  EXPECT_EQ(again.selectedOlympics, std::vector<std::string>{kObf});
  EXPECT_EQ(again.dailyTime, std::string("30-60")) << "the cached profile was dropped";

  // A refusal reaches the caller. The identity is not the update's to change: what it sends of
  // it is the profile as loaded.
  edited.name = "Outro Nome";
  test::runTask(updates.save(edited.toJson()));
  EXPECT_EQ(ownRow("user_profiles", uid)[0]["name"], "Ana Maria");
  edited.dailyTime = "o dia todo";
  EXPECT_THROW(test::runTask(updates.save(edited.toJson())), OnboardingException);
}

// A read that lost the profile or its olympiads is marked partial: saving it would send the
// completion empty names or no olympiads.
TEST_F(OnboardingBackendTest, TheProfileUpdateKnowsAPartialRead) {
  signUpFresh();
  test::runTask(OnboardingService().completeOnboarding(answers().toJson()));
  auto& updates = ProfileUpdateService::instance();
  ProfileAnswersLoad whole = test::runTask(updates.loadForUpdate());
  EXPECT_TRUE(whole.complete);
  EXPECT_EQ(whole.answers.selectedOlympics.size(), 2u);

  http_->failing.push_back("GET /rest/v1/user_olympiad_preferences");
  ProfileAnswersLoad noOlympiads = test::runTask(updates.loadForUpdate());
  EXPECT_FALSE(noOlympiads.complete);
  EXPECT_TRUE(noOlympiads.answers.selectedOlympics.empty());
  EXPECT_EQ(noOlympiads.answers.name, std::string("Ana Maria")) << "the rest still fills in";
  http_->failing.clear();

  signOut();
  ProfileAnswersLoad signedOut = test::runTask(updates.loadForUpdate());
  EXPECT_FALSE(signedOut.complete);
  EXPECT_FALSE(signedOut.answers.name);
}

TEST_F(OnboardingBackendTest, CompletionSendsTheSignUpCampaignCodeOnce) {
  std::string uid = signUpFresh();
  UtmService::capture("feira_ciencias");
  // A refusal sends nothing: the code waits for a completed account.
  OnboardingData bad = answers();
  bad.name = "A";
  EXPECT_EQ(refusalOf(bad), "invalid_name");
  test::drainMainContext();
  EXPECT_EQ(http_->count("POST /rest/v1/rpc/record_signup_utm"), 0u);

  test::runTask(OnboardingService().completeOnboarding(answers().toJson()));
  ASSERT_TRUE(test::runUntil([&] {
    return !PreferencesStore::instance().getString(kSignupUtmKey);
  })) << "the upload starts on its own after the backend accepted the profile";
  EXPECT_EQ(http_->count("POST /rest/v1/rpc/record_signup_utm"), 1u);
  auto rows = ownRow("user_acquisition", uid);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["utm"], "feira_ciencias");
}

TEST_F(OnboardingBackendTest, EveryRefusalLandsOnItsStep) {
  struct Case {
    const char* code;
    std::function<void(OnboardingData&)> spoil;
    std::optional<int> step;
  };
  const Case cases[] = {
      {"invalid_name", [](auto& d) { d.name = "  A "; }, 0},
      {"invalid_username", [](auto& d) { d.username = "9lives"; }, 0},
      {"username_taken", [](auto& d) { d.username = "ALUNA"; }, 0},
      {"username_reserved", [](auto& d) { d.username = "suporte"; }, 0},
      {"birth_date_required", [](auto& d) { d.birthYear.reset(); }, 0},
      {"implausible_date", [](auto& d) { d.birthMonth = 13; }, 0},
      {"age_below_minimum", [](auto& d) { d.birthYear = identityYearsAgo(8); }, 0},
      {"invalid_bio", [](auto& d) { d.bio = std::string(201, 'b'); }, 0},
      {"bio_contact_info", [](auto& d) { d.bio = "me chama no insta @ana"; }, 0},
      {"invalid_state", [](auto& d) { d.stateCode = "XX"; }, 1},
      {"invalid_olympics", [](auto& d) { d.selectedOlympics.clear(); }, 2},
      {"invalid_olympics", [](auto& d) { d.selectedOlympics = {"'; drop table olympiads; --"}; },
       2},
      {"invalid_experience", [](auto& d) { d.experience = "expert"; }, 3},
      {"invalid_main_goals", [](auto& d) { d.mainGoals.clear(); }, 4},
      {"invalid_daily_time", [](auto& d) { d.dailyTime.reset(); }, 5},
  };
  int onThisAccount = 0;
  for (const auto& c : cases) {
    if (onThisAccount++ % 4 == 0) signUpFresh();  // stay under the rate limit
    OnboardingData d = answers();
    c.spoil(d);
    EXPECT_EQ(refusalOf(d), c.code);
    EXPECT_EQ(OnboardingException(c.code).fixableAtStep(), c.step) << c.code;
  }
  // The catalog survived the hostile id.
  EXPECT_FALSE(test::runTask(OlympiadsService::instance().getStudyList()).empty());
}

TEST_F(OnboardingBackendTest, RateLimitSessionAndNetwork) {
  signUpFresh();
  OnboardingData bad = answers();
  bad.experience.reset();
  for (int i = 0; i < 5; ++i) ASSERT_EQ(refusalOf(bad), "invalid_experience");
  EXPECT_EQ(refusalOf(answers()), "rate_limited");
  OnboardingException limited("rate_limited");
  EXPECT_EQ(limited.title(), "Calma aí");
  EXPECT_FALSE(limited.fixableAtStep());

  signUpFresh();
  http_->failing.push_back(kRpc);
  try {
    test::runTask(OnboardingService().completeOnboarding(answers().toJson()));
    ADD_FAILURE() << "expected a failure";
  } catch (const OnboardingException&) {
    ADD_FAILURE() << "a lost connection is not a refusal";
  } catch (const std::exception&) {
  }
  http_->failing.clear();

  signOut();
  std::size_t before = http_->count(kRpc);
  EXPECT_EQ(refusalOf(answers()), "not_authenticated");
  EXPECT_EQ(http_->count(kRpc), before) << "no call without a session";
}

TEST_F(OnboardingBackendTest, AfterTheBackendSaidYesNothingIsSentAgain) {
  signUpFresh();
  int refreshes = 0, marks = 0, cleared = 0;
  OnboardingCompletionHooks hooks;
  hooks.refreshSession = [&refreshes]() -> Task<void> {
    ++refreshes;
    throw std::runtime_error("offline after saving");
    co_return;
  };
  hooks.markOnboardingComplete = [&marks]() -> Task<void> {
    ++marks;
    co_return;
  };
  hooks.clearDraft = [&cleared] { ++cleared; };
  OnboardingSaveSequence seq(OnboardingService(), hooks);
  EXPECT_NO_THROW(test::runTask(seq.run(answers().toJson())));
  EXPECT_TRUE(seq.backendAccepted());
  EXPECT_EQ(marks, 1);
  EXPECT_EQ(cleared, 1);
  EXPECT_NO_THROW(test::runTask(seq.run(answers().toJson())));
  EXPECT_EQ(http_->count(kRpc), 1u);
  EXPECT_EQ(refreshes, 2);
}

TEST_F(OnboardingBackendTest, ListsComeFromTheBackend) {
  signUpFresh();
  OnboardingController ctrl;
  ctrl.setDraftService(OnboardingDraftService([] { return std::optional<std::string>(); }));
  test::runTask(ctrl.loadStates());
  test::runTask(ctrl.loadOlympics());
  ASSERT_EQ(ctrl.states().size(), 27u);
  EXPECT_EQ(ctrl.states().front().nome, "Acre");
  EXPECT_EQ(ctrl.states().front().id, "12") << "numeric ids in text form";
  const auto& ol = ctrl.olympics();
  ASSERT_FALSE(ol.empty());
  for (size_t i = 1; i < ol.size(); ++i) EXPECT_LE(ol[i - 1].name, ol[i].name);
  bool robotics = false, portuguese = false;
  for (const auto& o : ol) {
    robotics |= o.slug == "obr";    // restricted, still listed
    portuguese |= o.slug == "olp";  // no questions: left out
    EXPECT_TRUE(o.active && o.hasQuestions) << o.slug;
  }
  EXPECT_TRUE(robotics);
  EXPECT_FALSE(portuguese);
  auto open = test::runTask(OlympiadsService::instance().getStudyList(false));
  EXPECT_EQ(open.size() + 1, ol.size());
}

// The first bracket a new account is told is only the default: the birth date given during
// onboarding is no birthday. A later change of bracket still unlocks.
TEST_F(OnboardingBackendTest, AgeUnlocksOnlyForAChangeSinceAKnownBracket) {
  AgeService& age = AgeService::instance();
  struct Case {
    int ageAtOnboarding;
    std::optional<int> ageAfterCorrection;
    std::vector<std::string> unlocked;
  };
  const Case cases[] = {{17, std::nullopt, {}}, {13, std::nullopt, {}}, {15, 16, {"public_name"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ageAtOnboarding);
    signUpFresh();
    age.resetForTesting();
    EXPECT_EQ(test::runTask(age.syncOnStartup()), AgeBracket::under14);
    OnboardingData d = answers();
    std::tie(d.birthMonth, d.birthYear) = identityBirthFor(c.ageAtOnboarding);
    test::runTask(OnboardingService().completeOnboarding(d.toJson()));
    test::runTask(age.syncOnStartup());
    EXPECT_EQ(age.consumePendingUnlocks(), std::nullopt);
    if (c.ageAfterCorrection) {
      auto [month, year] = identityBirthFor(*c.ageAfterCorrection);
      auto r = test::runTask(age.updateBirthDate(month, year));
      ASSERT_TRUE(r.success) << r.errorCode.value_or("");
      test::runTask(age.syncOnStartup());
    }
    auto pending = age.consumePendingUnlocks();
    EXPECT_EQ(pending.value_or(std::vector<std::string>{}), c.unlocked);
  }
}

}  // namespace
}  // namespace pexaro
