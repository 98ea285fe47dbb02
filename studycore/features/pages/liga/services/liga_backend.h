#pragma once
// The backend calls of the league services, as functions so that tests can stand in for them.
// production() goes through the app's backend client, the profile service and the achievements.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/async/task.h"

namespace pexaro {

struct LigaBackend {
  // The signed-in user's id (the backend client's session), or none.
  std::function<std::optional<std::string>()> currentUserId;
  // POST rpc/<name>; the decoded reply. Failures are raised (PostgrestException for procedures).
  std::function<Task<nlohmann::json>(std::string name, nlohmann::json params)> rpc;
  // The state code of the in-memory profile, or none.
  std::function<std::optional<std::string>()> profileStateCode;
  // "state_code" of the user's row of "user_profiles" (zero or one row). Failures are raised.
  std::function<Task<std::optional<std::string>>(std::string userId)> fetchStateCode;
  // The ranking achievements, started without waiting.
  std::function<void(int64_t position)> nacionalRankingCheck;
  std::function<void(int64_t position)> estadualRankingCheck;

  static LigaBackend production();
};

}  // namespace pexaro
