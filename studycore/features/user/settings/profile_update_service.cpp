#include "features/user/settings/profile_update_service.h"

#include "core/log/log.h"
#include "core/supabase/supabase_client.h"
#include "core/user/profile_backend.h"
#include "core/user/user_profile_service.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "features/screens/questions/services/questions_cache_service.h"
#include "features/user/onboarding/services/onboarding_service.h"

namespace pexaro {

ProfileUpdateService& ProfileUpdateService::instance() {
  static ProfileUpdateService s;
  return s;
}

namespace {

Task<std::vector<std::string>> preferredOlympiads(std::string userId) {
  std::vector<std::string> ids;
  try {
    SupabaseClient* client = profile_backend::client();
    if (!client) co_return ids;
    auto query = client->from("user_olympiad_preferences");
    query.select("olympiad_id").eq("user_id", userId);
    auto res = co_await query.execute();
    if (res.data.is_array())
      for (const auto& row : res.data)
        if (row.is_object() && row.contains("olympiad_id") && row["olympiad_id"].is_string())
          ids.push_back(row["olympiad_id"].get<std::string>());
  } catch (const std::exception& e) {
    debugLog("ProfileUpdateService: olympiad preferences: {}", e.what());
    ids.clear();
  }
  co_return ids;
}

}  // namespace

Task<OnboardingData> ProfileUpdateService::loadCurrentData() {
  auto profile = co_await UserProfileService::instance().getProfile();
  OnboardingData d;
  if (auto uid = profile_backend::currentUserId())
    d.selectedOlympics = co_await preferredOlympiads(*uid);
  if (!profile) co_return d;
  d.name = profile->name;
  d.username = profile->username;
  d.bio = profile->bio;
  if (profile->birthMonth) d.birthMonth = static_cast<int>(*profile->birthMonth);
  if (profile->birthYear) d.birthYear = static_cast<int>(*profile->birthYear);
  d.state = profile->state;
  d.stateCode = profile->stateCode;
  d.experience = profile->experience;
  d.mainGoals = profile->mainGoals;
  d.dailyTime = profile->dailyTime;
  co_return d;
}

Task<ProfileSnapshot> ProfileUpdateService::loadSnapshot() {
  ProfileSnapshot s;
  s.answers = co_await loadCurrentData();
  try {
    s.olympiads = co_await OlympiadsService::instance().getStudyList(true);
  } catch (const std::exception& e) {
    debugLog("ProfileUpdateService: study list: {}", e.what());
  }
  co_return s;
}

Task<void> ProfileUpdateService::save(Json answers) {
  OnboardingService onboarding;
  co_await onboarding.completeOnboarding(std::move(answers));
  UserProfileService::instance().clearCache();
  if (auto uid = profile_backend::currentUserId()) QuestionsCacheService().clearFeed(*uid);
}

}  // namespace pexaro
