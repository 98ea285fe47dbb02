/*
 * Checks the redirect decision as a pure table: a session snapshot and a location go in, and a
 * target plus two pending-link flags come out. Small builders produce base sessions, and a helper
 * applies one change at a time to a copy, so a row states just what differs from its base. One
 * test runs the rows through the decision function; the other checks the helpers that map a
 * location to a maintenance key or call it public. No state is shared between rows, so their order
 * in the table does not affect results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/router/redirect_rules.h"

namespace pexaro {
namespace {

// Shapes of the session the redirect sees.
RedirectSnapshot uninitialised() {
  // Sets nothing, so the rows built on it depend on the defaults declared in RedirectSnapshot;
  // changing a default there changes what these rows test.
  return RedirectSnapshot{};
}

// The flag defaults to true so that signed-out rows reach the sign-in rule; the first-run row
// passes false to get "/presentation" instead of "/auth".
RedirectSnapshot signedOut(bool presentationSeen = true) {
  RedirectSnapshot s;
  s.guardInitialized = true;
  s.presentationSeen = presentationSeen;
  return s;
}

// Starts from signedOut(), so the guard is ready and the presentation seen. Onboarding and AI
// permission are set explicitly because an unset value is itself a tested state that leads to a
// redirect.
RedirectSnapshot signedIn() {
  RedirectSnapshot s = signedOut();
  s.loggedIn = true;
  s.onboardingCompleted = true;
  s.aiAllowed = true;
  return s;
}

// Rows fill this by position, so field order matters: a row that expects only the link to be
// consumed must still write false for save first.
struct Case {
  const char* name;
  RedirectSnapshot snapshot;
  const char* location;
  // No value means the location is kept, which differs from a redirect to the same place.
  std::optional<std::string> expected;
  bool save = false;
  bool consume = false;
};

// Takes the snapshot by value and returns the changed copy, so calls can be nested:
// with(with(signedIn(), recovery), suspended) yields a signed-in session with both flags set.
template <typename F>
RedirectSnapshot with(RedirectSnapshot s, F change) {
  change(s);
  return s;
}

std::vector<Case> cases() {
  auto fullDown = [](RedirectSnapshot& s) { s.fullyDown = true; };
  // Assigns the whole set, so "simulations" is the one feature down, which lets the "/timer" row
  // show that other features still pass.
  auto simsDown = [](RedirectSnapshot& s) { s.featuresDown = {"simulations"}; };
  auto guardian = [](RedirectSnapshot& s) { s.guardianAccount = true; };
  auto recovery = [](RedirectSnapshot& s) { s.passwordRecovery = true; };
  auto suspended = [](RedirectSnapshot& s) { s.suspended = true; };
  auto limit = [](RedirectSnapshot& s) { s.usageLimitReached = true; };
  // Clears the optional rather than storing false: an unknown profile must be held at
  // "/onboarding" just like an unfinished one.
  auto noProfile = [](RedirectSnapshot& s) { s.onboardingCompleted.reset(); };
  auto pending = [](RedirectSnapshot& s) { s.pendingDeepLink = "/questions/42"; };

  // Rows that combine two conditions pin the precedence of the rules. Suspended with no profile
  // expects "/conta-suspensa", not "/onboarding", so swapping those two checks in the decision
  // function fails here.
  return {
      // Maintenance comes first, public and sign-in pages included; "/" is never redirected.
      {"full maintenance sends sign-in there", with(signedOut(), fullDown), "/auth", "/manutencao"},
      {"full maintenance sends public pages there", with(signedIn(), fullDown), "/olimpiadas",
       "/manutencao"},
      {"full maintenance keeps its own page", with(signedIn(), fullDown), "/manutencao/ai",
       std::nullopt},
      {"full maintenance keeps the splash", with(uninitialised(), fullDown), "/", std::nullopt},
      {"feature maintenance gates its pages", with(signedIn(), simsDown), "/simulations/history",
       "/manutencao/simulations"},
      {"room join link is gated though public", with(signedOut(), simsDown),
       "/simulations/join/ABC123", "/manutencao/simulations"},
      {"gating ignores the query", with(signedIn(), simsDown), "/simulations?x=1",
       "/manutencao/simulations"},
      {"a path that only shares a prefix is not gated", with(signedIn(), simsDown), "/simulationsx",
       std::nullopt},
      {"feature maintenance page stays while active", with(signedIn(), simsDown),
       "/manutencao/simulations", std::nullopt},
      {"ended feature maintenance returns home", signedIn(), "/manutencao/simulations", "/hoje"},
      {"unknown maintenance key returns home", with(signedIn(), simsDown), "/manutencao/xyz",
       "/hoje"},
      {"bare maintenance page without a window returns home", signedIn(), "/manutencao", "/hoje"},
      {"other features pass during one feature's window", with(signedIn(), simsDown), "/timer",
       std::nullopt},
      // The presentation is reachable in every state.
      {"presentation while uninitialised", uninitialised(), "/presentation", std::nullopt},
      {"presentation while in recovery", with(signedIn(), recovery), "/presentation", std::nullopt},
      {"presentation under feature maintenance", with(signedIn(), simsDown), "/presentation",
       std::nullopt},
      // Guardian accounts live in the guardian area, before the public rule.
      {"guardian sent off a public page", with(signedIn(), guardian), "/olimpiadas",
       "/responsavel"},
      {"guardian sent off the tabs", with(signedIn(), guardian), "/hoje", "/responsavel"},
      {"guardian keeps the guardian area", with(signedIn(), guardian), "/responsavel/convite?t=1",
       std::nullopt},
      // Public locations need no session.
      {"public calendar signed out", signedOut(), "/calendario-olimpico", std::nullopt},
      {"public guardian verify signed out", signedOut(), "/responsavel/entrar?th=x", std::nullopt},
      {"public while uninitialised", uninitialised(), "/olimpiadas/obmep", std::nullopt},
      // Before the guard is ready, the splash waits and the link is kept.
      {"protected while uninitialised keeps the link", uninitialised(), "/questions/42", "/", true},
      // Recovery holds every protected location.
      {"recovery holds the tabs", with(signedIn(), recovery), "/hoje", "/reset-password"},
      {"recovery holds sign-in", with(signedOut(), recovery), "/auth", "/reset-password"},
      {"recovery keeps its page", with(signedIn(), recovery), "/reset-password", std::nullopt},
      {"recovery skips suspension", with(with(signedIn(), recovery), suspended), "/hoje",
       "/reset-password"},
      // Suspension.
      {"suspended sent to the suspension page", with(signedIn(), suspended), "/hoje",
       "/conta-suspensa"},
      {"suspended keeps the page", with(signedIn(), suspended), "/conta-suspensa", std::nullopt},
      {"lifted suspension leaves the page", signedIn(), "/conta-suspensa", "/hoje"},
      {"suspension before onboarding", with(with(signedIn(), suspended), noProfile), "/hoje",
       "/conta-suspensa"},
      // Onboarding.
      {"no profile counts as open onboarding", with(signedIn(), noProfile), "/hoje", "/onboarding"},
      {"open onboarding keeps its page", with(signedIn(), noProfile), "/onboarding", std::nullopt},
      {"open onboarding holds sign-up", with(signedIn(), noProfile), "/auth/signup", "/onboarding"},
      {"done onboarding leaves sign-up for home", signedIn(), "/auth/signup", "/hoje"},
      {"done onboarding resumes the pending link", with(signedIn(), pending), "/onboarding",
       "/questions/42", false, true},
      {"done onboarding leaves reset for home", signedIn(), "/reset-password", "/hoje"},
      // Daily usage limit.
      {"limit holds protected pages", with(signedIn(), limit), "/questions", "/tempo-esgotado"},
      {"limit keeps its page", with(signedIn(), limit), "/tempo-esgotado", std::nullopt},
      {"limit leaves public pages", with(signedIn(), limit), "/olimpiadas", std::nullopt},
      {"limit leaves the splash", with(signedIn(), limit), "/", std::nullopt},
      {"lifted limit leaves its page", signedIn(), "/tempo-esgotado", "/hoje"},
      // AI tutor age and guardian rule.
      {"under 14 kept from the AI tutor",
       with(signedIn(), [](RedirectSnapshot& s) { s.under14 = true; }), "/ai-chat", "/hoje"},
      {"AI switched off by the guardian",
       with(signedIn(), [](RedirectSnapshot& s) { s.aiAllowed = false; }), "/ai-chat?x=1", "/hoje"},
      {"AI permission unknown counts as off",
       with(signedIn(), [](RedirectSnapshot& s) { s.aiAllowed.reset(); }), "/ai-chat", "/hoje"},
      {"AI allowed", signedIn(), "/ai-chat", std::nullopt},
      {"signed in, ordinary page", signedIn(), "/questions/42", std::nullopt},
      // Signed out.
      {"signed out keeps sign-in", signedOut(), "/auth/signup", std::nullopt},
      {"signed out sent to sign-in with the link", signedOut(), "/timer", "/auth", true},
      {"first run sent to the presentation", signedOut(false), "/hoje", "/presentation", true},
      {"the splash is never redirected", signedOut(), "/", std::nullopt},
  };
}

TEST(RedirectRules, TableOfSessionStates) {
  for (const auto& c : cases()) {
    // Adds the row's name to any failure, since the expectations below are the same code for each
    // row.
    SCOPED_TRACE(c.name);
    RedirectDecision d = decideRedirect(c.location, c.snapshot);
    // Compares optionals, so an unwanted redirect fails just as a missing one does.
    EXPECT_EQ(d.location, c.expected);
    // Both flags are checked in each row, so leaving them out asserts false: recovery at "/hoje"
    // redirects but must not save the link, while signed out at "/timer" must.
    EXPECT_EQ(d.savePendingDeepLink, c.save);
    EXPECT_EQ(d.consumePendingDeepLink, c.consume);
  }
}

// Matching works on whole path segments with the query removed: "/enem/12?x=1" gives "questions",
// whereas "/timers" gives no key despite starting with "/timer".
TEST(RedirectRules, FeatureAndPublicMaps) {
  struct {
    const char* location;
    std::optional<std::string> key;
  } features[] = {
      {"/questions", "questions"},
      {"/enem/12?x=1", "questions"},
      {"/simulations/join/X", "simulations"},
      {"/timer/history", "timer"},
      {"/ciclo-de-estudos/dashboard", "study_cycle"},
      {"/ai-chat", "ai"},
      {"/timers", std::nullopt},
      {"/hoje", std::nullopt},
  };
  for (const auto& f : features) {
    SCOPED_TRACE(f.location);
    EXPECT_EQ(maintenanceFeatureKeyForLocation(f.location), f.key);
  }
  EXPECT_TRUE(isMaintenanceFeatureKey("study_cycle"));
  // Keys match by exact spelling, so the camel-case form is refused, as is the empty string.
  EXPECT_FALSE(isMaintenanceFeatureKey("studyCycle"));
  EXPECT_FALSE(isMaintenanceFeatureKey(""));
  // The join link is public while its parent "/simulations" is not, yet it also maps to the
  // "simulations" key above; being public does not exempt it from feature maintenance.
  EXPECT_TRUE(isPublicLocation("/simulations/join/ABC"));
  EXPECT_FALSE(isPublicLocation("/simulations"));
  EXPECT_TRUE(isPublicLocation("/responsavel?x"));
}

}  // namespace
}  // namespace pexaro
