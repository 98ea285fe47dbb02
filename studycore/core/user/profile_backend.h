#pragma once
// How the profile core reaches the app's backend client and the signed-in user. The client is
// looked up on every call, so services created before start-up (or tests that swap the client)
// never hold a stale one.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/models/json_kinds.h"

namespace pexaro {

class SupabaseClient;

namespace profile_backend {

// The app's client, or nullptr before it exists.
SupabaseClient* client();
// The current session's user id; none when signed out (or without a client).
std::optional<std::string> currentUserId();
// Key-ordered copy of a decoded reply (the records' readers work on ordered JSON).
Json ordered(const nlohmann::json& value);
nlohmann::json plain(const Json& value);

}  // namespace profile_backend
}  // namespace pexaro
