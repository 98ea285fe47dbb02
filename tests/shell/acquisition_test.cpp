#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "core/prefs/preferences_store.h"
#include "core/services/acquisition/acquisition_service.h"
#include "core/supabase/supabase_client.h"
#include "support/main_loop.h"
#include "user/profile_backend_support.h"

namespace pexaro {
namespace {

using test::runTask;

class AcquisitionTest : public test::ProfileBackendTest {};

TEST_F(AcquisitionTest, AskedOnceAndASkipCountsAsAnAnswer) {
  AcquisitionService signedOut;
  EXPECT_FALSE(runTask(signedOut.needsPrompt()));
  EXPECT_FALSE(runTask(signedOut.submit(AcquisitionSource::school)));

  // aluno has not answered yet (aluna has, in the seed).
  const std::string id = signIn("aluno@pexaro.dev");
  {
    AcquisitionService service;
    EXPECT_TRUE(runTask(service.needsPrompt()));
    EXPECT_TRUE(runTask(service.submit(std::nullopt)));
    EXPECT_FALSE(runTask(service.needsPrompt()));
    EXPECT_EQ(PreferencesStore::instance().getBool("acquisition_decided_" + id), true);
  }
  // The local flag is gone (a sign-out wipe): the backend row sets it again.
  PreferencesStore::instance().remove("acquisition_decided_" + id);
  AcquisitionService fresh;
  const auto before = http_->calls.size();
  EXPECT_FALSE(runTask(fresh.needsPrompt()));
  EXPECT_EQ(http_->count("GET /rest/v1/user_acquisition"), 2u);
  EXPECT_GT(http_->calls.size(), before);
  EXPECT_EQ(PreferencesStore::instance().getBool("acquisition_decided_" + id), true);
  // Remembered in memory: no further request.
  EXPECT_FALSE(runTask(fresh.needsPrompt()));
  EXPECT_EQ(http_->count("GET /rest/v1/user_acquisition"), 2u);
}

TEST_F(AcquisitionTest, FailedSubmitStaysUndecided) {
  signIn("aluno@pexaro.dev");
  http_->failing.push_back("POST /rest/v1/rpc/submit_acquisition_source");
  AcquisitionService service;
  EXPECT_FALSE(runTask(service.submit(AcquisitionSource::google)));
  EXPECT_TRUE(runTask(service.needsPrompt()));
}

TEST(UtmCode, Format) {
  struct {
    std::string code;
    bool valid;
  } table[] = {
      {"enem2025", true},
      {"prova_obmep", true},
      {"a__-b", true},
      {"a--b", true},
      {"Enem", false},
      {"2enem", false},
      {"a-", false},
      {"a_-_b", false},
      {"", false},
      {std::string(50, 'a'), true},
      {std::string(51, 'a'), false},
      {"a b", false},
  };
  for (const auto& t : table) EXPECT_EQ(UtmService::isValid(t.code), t.valid) << t.code;
}

TEST_F(AcquisitionTest, CampaignCodeFlush) {
  auto& prefs = PreferencesStore::instance();
  const int64_t now = clock_->nowMs();
  auto store = [&](const std::string& v, int64_t t) {
    prefs.setString(kSignupUtmKey, nlohmann::json({{"v", v}, {"t", t}}).dump());
  };
  // Without a session a valid code waits.
  store("enem2025", now);
  runTask(UtmService::flush());
  EXPECT_TRUE(prefs.containsKey(kSignupUtmKey));

  signIn("aluna@pexaro.dev");
  runTask(UtmService::flush());
  EXPECT_FALSE(prefs.containsKey(kSignupUtmKey));
  EXPECT_EQ(http_->count("POST /rest/v1/rpc/record_signup_utm"), 1u);

  // Discarded without a call: too old, upper case, too long, wrong kinds.
  const int64_t day = 24LL * 3600 * 1000;
  for (auto bad : {std::pair<std::string, int64_t>{"velho", now - 31 * day},
                   {"Enem", now},
                   {std::string(51, 'a'), now}}) {
    store(bad.first, bad.second);
    runTask(UtmService::flush());
    EXPECT_FALSE(prefs.containsKey(kSignupUtmKey)) << bad.first;
  }
  prefs.setString(kSignupUtmKey, R"({"v":"ok","t":1.5})");
  runTask(UtmService::flush());
  EXPECT_FALSE(prefs.containsKey(kSignupUtmKey));
  EXPECT_EQ(http_->count("POST /rest/v1/rpc/record_signup_utm"), 1u);

  // A failing call keeps the code.
  store("semana-2", now + day);  // a capture time in the future is accepted
  http_->failing.push_back("POST /rest/v1/rpc/record_signup_utm");
  runTask(UtmService::flush());
  EXPECT_TRUE(prefs.containsKey(kSignupUtmKey));
}

TEST_F(AcquisitionTest, FeatureTourFlags) {
  EXPECT_TRUE(AppTourService::shouldShowFeatureTour("tour_timer_seen"));
  runTask(AppTourService::markFeatureTourSeen("tour_timer_seen"));
  EXPECT_FALSE(AppTourService::shouldShowFeatureTour("tour_timer_seen"));
  EXPECT_TRUE(AppTourService::shouldShowFeatureTour("tour_questions_seen"));
}

}  // namespace
}  // namespace pexaro
