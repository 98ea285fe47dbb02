/*
 * Decides whether a navigation may show its location, from that location and a plain snapshot,
 * with no effect besides the debug log. The early returns in decideRedirect are a priority list:
 * maintenance, guardian accounts, public pages, start-up, password recovery, account checks, then
 * the signed-out case. Moving one changes who wins when several apply. An empty decision lets the
 * location stand, and the flags leave storing or clearing the deep link to the caller.
 */
#include "core/router/redirect_rules.h"

#include <array>
#include <utility>

#include "core/log/log.h"

namespace pexaro {

namespace {

bool redirectHasPrefix(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::string_view redirectPathOf(std::string_view location) {
  auto q = location.find('?');
  return q == std::string_view::npos ? location : location.substr(0, q);
}

// Equal to `base`, or `base` followed by "/".
bool redirectIsUnder(std::string_view path, std::string_view base) {
  if (!redirectHasPrefix(path, base)) return false;
  // The size test comes first, so the index is read only when path is longer than base: "/timer/x"
  // is under "/timer", "/timers" is not.
  return path.size() == base.size() || path[base.size()] == '/';
}

// The second segment of the path ("/manutencao/ai" → "ai"), or none.
std::optional<std::string> redirectSecondSegment(std::string_view location) {
  std::string_view path = redirectPathOf(location);
  std::array<std::string_view, 2> seg{};
  int n = 0;
  size_t i = 0;
  // Empty segments are skipped and the scan stops at two, the size of seg: "/manutencao//ai/x"
  // gives "ai", "/manutencao/" gives none.
  while (i < path.size() && n < 2) {
    while (i < path.size() && path[i] == '/') ++i;
    size_t start = i;
    while (i < path.size() && path[i] != '/') ++i;
    if (i > start) seg[n++] = path.substr(start, i - start);
  }
  if (n < 2) return std::nullopt;
  return std::string(seg[1]);
}

RedirectDecision redirectTo(std::string target) {
  return RedirectDecision{std::move(target), false, false};
}

}  // namespace

std::optional<std::string> maintenanceFeatureKeyForLocation(std::string_view location) {
  static const std::array<std::pair<std::string_view, std::string_view>, 6> kTable{{
      {"/questions", "questions"},
      {"/enem", "questions"},
      {"/simulations", "simulations"},
      {"/timer", "timer"},
      {"/ciclo-de-estudos", "study_cycle"},
      {"/ai-chat", "ai"},
  }};
  std::string_view path = redirectPathOf(location);
  for (const auto& [base, key] : kTable)
    if (redirectIsUnder(path, base)) return std::string(key);
  return std::nullopt;
}

bool isMaintenanceFeatureKey(std::string_view key) {
  return key == "questions" || key == "simulations" || key == "timer" || key == "study_cycle" ||
         key == "ai";
}

bool isPublicLocation(std::string_view location) {
  return redirectHasPrefix(location, "/olimpiadas") ||
         redirectHasPrefix(location, "/calendario-olimpico") ||
         redirectHasPrefix(location, "/simulations/join") ||
         redirectHasPrefix(location, "/responsavel");
}

RedirectDecision decideRedirect(std::string_view location, const RedirectSnapshot& s) {
  const std::string L(location);
  const bool M = redirectHasPrefix(L, "/manutencao");

  if (L != "/") {
    if (s.fullyDown) return M ? RedirectDecision{} : redirectTo("/manutencao");
    if (M) {
      // A maintenance page stands only while its own feature is down; the bare "/manutencao" or a
      // feature that is back leads to "/hoje".
      auto key = redirectSecondSegment(L);
      if (key && isMaintenanceFeatureKey(*key) && s.featuresDown.count(*key))
        return RedirectDecision{};
      return redirectTo("/hoje");
    }
    // Tested ahead of the public list, so "/simulations/join" is held back too while "simulations"
    // is down.
    if (auto key = maintenanceFeatureKeyForLocation(L); key && s.featuresDown.count(*key)) {
      debugLog("🔧 " + L + " bloqueado pela manutenção de " + *key);
      return redirectTo("/manutencao/" + *key);
    }
  }

  if (L == "/" || L == "/presentation") return {};

  // Comes before the public list: a guardian who opens "/olimpiadas" is still sent to
  // "/responsavel".
  if (s.guardInitialized && s.loggedIn && s.guardianAccount)
    return redirectHasPrefix(L, "/responsavel") ? RedirectDecision{} : redirectTo("/responsavel");

  if (isPublicLocation(L)) return {};

  // Session fields are not consulted until the guard is ready. The target "/" was let through
  // above, so deciding again on it does not redirect.
  if (!s.guardInitialized) {
    debugLog("⏳ Guard não inicializado → splash (preservando: " + L + ")");
    return RedirectDecision{"/", true, false};
  }

  // No value counts as not completed, so a signed-in user without a profile goes to onboarding.
  const bool O = s.onboardingCompleted.value_or(false);
  debugLog("🔀 [" + L + "] logado=" + (s.loggedIn ? "true" : "false") + " onboarding=" +
           (O ? "true" : "false") + " recovery=" + (s.passwordRecovery ? "true" : "false"));

  if (s.passwordRecovery)
    return L == "/reset-password" ? RedirectDecision{} : redirectTo("/reset-password");

  if (s.loggedIn) {
    const bool S = redirectHasPrefix(L, "/conta-suspensa");
    if (s.suspended) return S ? RedirectDecision{} : redirectTo("/conta-suspensa");
    if (S) return redirectTo("/hoje");
    if (!O) return L == "/onboarding" ? RedirectDecision{} : redirectTo("/onboarding");
    if (redirectHasPrefix(L, "/auth") || L == "/onboarding" || L == "/reset-password") {
      // Reached only once onboarding is done, so a saved link cannot skip it.
      if (s.pendingDeepLink) return RedirectDecision{*s.pendingDeepLink, false, true};
      return redirectTo("/hoje");
    }
    if (s.usageLimitReached)
      return L == "/tempo-esgotado" ? RedirectDecision{} : redirectTo("/tempo-esgotado");
    if (L == "/tempo-esgotado") return redirectTo("/hoje");
    // An unset aiAllowed also differs from true and blocks; under14 blocks even when it is true.
    if (redirectHasPrefix(L, "/ai-chat") && (s.under14 || s.aiAllowed != true))
      return redirectTo("/hoje");
    return {};
  }

  if (redirectHasPrefix(L, "/auth")) return {};
  return RedirectDecision{s.presentationSeen ? "/auth" : "/presentation", true, false};
}

}  // namespace pexaro
