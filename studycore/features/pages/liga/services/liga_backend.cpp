/*
 * Connects the league services to the real backend by filling LigaBackend's callbacks with calls
 * to the Supabase client, the user's profile and the achievement service. The callbacks capture
 * nothing and look up the shared services when called, so building the backend does not touch
 * them.
 */
#include "features/pages/liga/services/liga_backend.h"

#include "core/supabase/supabase_client.h"
#include "core/user/profile_backend.h"
#include "core/user/user_profile_service.h"
#include "features/user/achievements/services/achievement_service.h"

namespace pexaro {
namespace {

// Parameters are taken by value because the coroutine may outlive the caller's strings while it is
// suspended.
Task<nlohmann::json> ligaRpc(std::string name, nlohmann::json params) {
  co_return co_await SupabaseClient::instance().rpc(std::move(name), std::move(params));
}

Task<std::optional<std::string>> ligaFetchStateCode(std::string userId) {
  auto query = SupabaseClient::instance().from("user_profiles");
  query.select("state_code").eq("user_id", userId).limit(1);
  PostgrestResponse res = co_await query.execute();
  // Emptiness is tested before front(), which is undefined on an empty array. No row, a missing
  // key and a null state all give none.
  if (!res.data.is_array() || res.data.empty()) co_return std::nullopt;
  const auto& row = res.data.front();
  if (!row.is_object() || !row.contains("state_code") || !row["state_code"].is_string())
    co_return std::nullopt;
  co_return row["state_code"].get<std::string>();
}

}  // namespace

LigaBackend LigaBackend::production() {
  LigaBackend b;
  b.currentUserId = [] { return profile_backend::currentUserId(); };
  b.rpc = [](std::string name, nlohmann::json params) {
    return ligaRpc(std::move(name), std::move(params));
  };
  b.profileStateCode = []() -> std::optional<std::string> {
    // Answers at once from the profile already held, without a query; fetchStateCode is the route
    // that asks the server.
    auto p = UserProfileService::instance().currentProfile();
    if (!p) return std::nullopt;
    return p->stateCode;
  };
  b.fetchStateCode = [](std::string userId) { return ligaFetchStateCode(std::move(userId)); };
  b.nacionalRankingCheck = [](int64_t position) {
    // Handed to spawn rather than awaited, so the caller gets neither a result nor a completion
    // signal from the check.
    spawn(AchievementService::instance().triggerNacionalRankingCheck(position));
  };
  b.estadualRankingCheck = [](int64_t position) {
    spawn(AchievementService::instance().triggerEstadualRankingCheck(position));
  };
  return b;
}

}  // namespace pexaro
