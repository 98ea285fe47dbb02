/*
 * Loads the answers that pre-fill the profile update and saves the new ones. The profile and the
 * olympiad preferences are read separately, so one can be missing while the other is still
 * returned, and a flag records whether both arrived. Saving hands the answers to the onboarding
 * service, then refreshes the profile and drops the user's cached question feed.
 */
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

// None when the read fails.
Task<std::optional<std::vector<std::string>>> preferredOlympiads(std::string userId) {
  // Stays empty when there is no client or the read fails. An engaged but empty list means the
  // read worked and the student has no preferences, and loadForUpdate relies on that difference.
  std::optional<std::vector<std::string>> out;
  try {
    SupabaseClient* client = profile_backend::client();
    if (!client) co_return out;
    auto query = client->from("user_olympiad_preferences");
    query.select("olympiad_id").eq("user_id", userId);
    auto res = co_await query.execute();
    // Thrown to reach the catch below, so a malformed answer counts as a failed read and not as an
    // empty selection.
    if (!res.data.is_array()) throw std::runtime_error("resposta de olimpíadas não é uma lista");
    std::vector<std::string> ids;
    for (const auto& row : res.data)
      if (row.is_object() && row.contains("olympiad_id") && row["olympiad_id"].is_string())
        ids.push_back(row["olympiad_id"].get<std::string>());
    out = std::move(ids);
  } catch (const std::exception& e) {
    debugLog("ProfileUpdateService: olympiad preferences: {}", e.what());
    out.reset();
  }
  co_return out;
}

}  // namespace

// Passes on the answers without the completeness flag; a caller that must tell a partial read from
// empty answers needs loadForUpdate.
Task<OnboardingData> ProfileUpdateService::loadCurrentData() {
  auto load = co_await loadForUpdate();
  co_return load.answers;
}

Task<ProfileAnswersLoad> ProfileUpdateService::loadForUpdate() {
  auto profile = co_await UserProfileService::instance().getProfile();
  ProfileAnswersLoad load;
  // A reference into load, so filling d fills the result that is returned.
  OnboardingData& d = load.answers;
  bool olympiadsRead = false;
  if (auto uid = profile_backend::currentUserId()) {
    auto ids = co_await preferredOlympiads(*uid);
    olympiadsRead = ids.has_value();
    if (ids) d.selectedOlympics = std::move(*ids);
  }
  // True only when both reads succeeded. With nobody signed in the preferences are never asked
  // for, so the result is incomplete even if a profile was returned.
  load.complete = profile.has_value() && olympiadsRead;
  // Without a profile the olympiad preferences already read are still returned.
  if (!profile) co_return load;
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
  co_return load;
}

Task<ProfileSnapshot> ProfileUpdateService::loadSnapshot() {
  ProfileSnapshot s;
  s.answers = co_await loadCurrentData();
  // The study list is an extra: if it throws, the failure is logged and the snapshot keeps its
  // answers.
  try {
    s.olympiads = co_await OlympiadsService::instance().getStudyList(true);
  } catch (const std::exception& e) {
    debugLog("ProfileUpdateService: study list: {}", e.what());
  }
  co_return s;
}

Task<void> ProfileUpdateService::save(Json answers) {
  OnboardingService onboarding;
  // Must finish before the reload, which would otherwise read the old row. If it throws, neither
  // the reload nor the feed clearing runs and the caller receives the exception.
  co_await onboarding.completeOnboarding(std::move(answers));
  // The sections read the profile again at once: the new row first.
  co_await UserProfileService::instance().reload();
  // The feed is cleared for the signed-in user only, and the step is skipped when there is no user
  // id.
  if (auto uid = profile_backend::currentUserId()) QuestionsCacheService().clearFeed(*uid);
}

}  // namespace pexaro
