#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/router/route_state.h"

namespace pexaro {

// Screen builders by full route pattern ("/", "/auth/signup", "/profile/:username/seguidores").
// A row of the table is registered only when its screen has a builder here; a redirect-only row
// only when the route it leads to is registered, so no location points at a missing screen.
using ScreenBuilders = std::map<std::string, PageBuilder>;

// The signed-in user's own user name, as the profile service holds it in memory.
using OwnUsernameFn = std::function<std::optional<std::string>()>;

// Guarded screens go here on a back request with nothing under them.
inline constexpr const char* kSafeBackFallback = "/hoje";
// The five tab locations share one page, so moving among them keeps the shell.
inline constexpr const char* kMainShellPageKey = "main-shell";
// "/questions" and "/enem" are one bank page.
inline constexpr const char* kQuestionsBankPageKey = "questions-bank";

std::vector<RouteDef> buildAppRoutes(const ScreenBuilders& screens, OwnUsernameFn ownUsername);

// Every pattern of the full table, in order (parents before their sub-routes).
std::vector<std::string> appRoutePatterns();

// "/home?tab=N" → the tab location.
std::optional<std::string> homeTabRedirect(const RouteState& state);

bool isOwnUsername(std::string_view username, const std::optional<std::string>& own);
std::string ownProfilePath(std::string_view rest, const std::optional<std::string>& own);
// The redirect of "/profile/:username", run before its sub-routes.
std::optional<std::string> profileRedirect(const RouteState& state,
                                           const std::optional<std::string>& own);

}  // namespace pexaro
