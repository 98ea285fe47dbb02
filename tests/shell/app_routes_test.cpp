#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/app/app_routes.h"
#include "core/router/router.h"

namespace pexaro {
namespace {

struct NamedPage : RoutePage {
  explicit NamedPage(std::string p) : pattern(std::move(p)) {}
  std::string pattern;
};

ScreenBuilders allScreens() {
  ScreenBuilders screens;
  for (const auto& pattern : appRoutePatterns())
    screens[pattern] = [pattern](const RouteState&) {
      return std::make_shared<NamedPage>(pattern);
    };
  return screens;
}

struct AppRoutesFixture : ::testing::Test {
  std::optional<std::string> own = "Maria_Silva";
  std::unique_ptr<Router> router;

  void make(const ScreenBuilders& screens) {
    RouterConfig config;
    config.routes = buildAppRoutes(screens, [this] { return own; });
    router = std::make_unique<Router>(std::move(config));
  }
  // The location a navigation ends on, or the router's error.
  std::string land(const std::string& location) {
    auto r = router->resolve(location, {});
    return r.error.empty() ? r.location : "error: " + r.error;
  }
  std::string topPattern(const std::string& location) {
    auto r = router->resolve(location, {});
    if (r.chain.empty()) return "";
    auto& [def, state] = r.chain.back();
    return state.fullPath;
  }
};

TEST_F(AppRoutesFixture, RedirectOnlyRowsAndProfileRules) {
  make(allScreens());
  struct {
    const char* from;
    const char* to;
  } table[] = {
      {"/home?tab=2", "/praticar"},
      {"/home?tab=1", "/hoje"},
      {"/home?tab=4", "/debug"},
      {"/home", "/hoje"},
      {"/dashboard", "/hoje"},
      {"/study", "/praticar"},
      {"/trails", "/praticar"},
      {"/profile", "/eu"},
      {"/ranking", "/liga"},
      {"/profile/_", "/eu"},
      {"/profile/_/conquistas", "/profile/Maria_Silva/conquistas"},
      {"/profile/MARIA_silva/edit", "/eu/edit"},
      {"/profile/maria_silva/avatar", "/eu/avatar"},
      {"/profile/maria_silva", "/eu"},
      {"/profile/joao/edit", "/profile/joao"},
      {"/profile/joao/avatar", "/profile/joao"},
      {"/profile/joao/seguidores", "/profile/joao/seguidores"},
  };
  for (const auto& t : table) {
    SCOPED_TRACE(t.from);
    EXPECT_EQ(land(t.from), t.to);
  }
}

TEST_F(AppRoutesFixture, OwnNameUnknown) {
  own.reset();
  make(allScreens());
  EXPECT_EQ(land("/profile/_/conquistas"), "/eu");
  EXPECT_EQ(land("/profile/maria/edit"), "/profile/maria");
  own = "";
  EXPECT_EQ(land("/profile/_/seguindo"), "/eu");
}

TEST_F(AppRoutesFixture, NestingGuardsAndSharedShellKey) {
  make(allScreens());
  EXPECT_EQ(topPattern("/simulations/results/r1/gabarito"),
            "/simulations/results/:roomId/gabarito");
  EXPECT_EQ(topPattern("/manutencao/ai"), "/manutencao/:feature");
  EXPECT_EQ(topPattern("/auth/signup"), "/auth/signup");

  auto keyOf = [&](const std::string& loc) {
    auto r = router->resolve(loc, {});
    return r.chain.back().second.pageKey;
  };
  EXPECT_EQ(keyOf("/hoje"), kMainShellPageKey);
  EXPECT_EQ(keyOf("/debug"), kMainShellPageKey);

  auto fallbackOf = [&](const std::string& loc) {
    return router->resolve(loc, {}).chain.back().first->backFallback;
  };
  EXPECT_EQ(fallbackOf("/timer/history"), std::optional<std::string>("/hoje"));
  // The cycle's children sit over the cycle, and with nothing under them back goes to Today.
  EXPECT_EQ(fallbackOf("/ciclo-de-estudos/dashboard"), std::optional<std::string>("/hoje"));
  EXPECT_EQ(fallbackOf("/ciclo-de-estudos/g1"), std::optional<std::string>("/hoje"));
  EXPECT_EQ(fallbackOf("/simulations/exam/r1"), std::nullopt);
  EXPECT_EQ(fallbackOf("/auth"), std::nullopt);
  EXPECT_EQ(fallbackOf("/config/update-profile"), std::nullopt);

  // Back on a guarded page opened directly goes to the fallback instead of leaving.
  router->go("/timer");
  EXPECT_TRUE(router->back());
  EXPECT_EQ(router->location(), "/hoje");
  // With a page under it, back pops.
  router->push("/achievements");
  EXPECT_TRUE(router->back());
  EXPECT_EQ(router->location(), "/hoje");
}

TEST_F(AppRoutesFixture, OnlyRowsWithScreensAreRegistered) {
  ScreenBuilders few = allScreens();
  ScreenBuilders screens{
      {"/", few["/"]}, {"/hoje", few["/hoje"]}, {"/timer/history", few["/timer/history"]}};
  make(screens);
  EXPECT_EQ(land("/"), "/");
  EXPECT_EQ(land("/dashboard"), "/hoje");  // its target exists
  EXPECT_EQ(land("/home?tab=1"), "/hoje");
  EXPECT_EQ(land("/study").rfind("error", 0), 0u);  // "/praticar" has no screen yet
  // A child whose parent has no screen opens alone; the parent itself is no page.
  EXPECT_EQ(land("/timer/history"), "/timer/history");
  EXPECT_EQ(router->resolve("/timer/history", {}).chain.size(), 1u);
  EXPECT_EQ(land("/timer").rfind("error", 0), 0u);
  EXPECT_EQ(land("/ciclo-de-estudos/dashboard").rfind("error", 0), 0u);  // neither has one
  EXPECT_EQ(land("/auth").rfind("error", 0), 0u);
}

TEST_F(AppRoutesFixture, MockExamScreensWithoutTheHub) {
  ScreenBuilders all = allScreens();
  ScreenBuilders screens{{"/hoje", all["/hoje"]},
                         {"/simulations/history", all["/simulations/history"]},
                         {"/simulations/history/:roomId", all["/simulations/history/:roomId"]}};
  make(screens);
  EXPECT_EQ(topPattern("/simulations/history"), "/simulations/history");
  EXPECT_EQ(topPattern("/simulations/history/abc"), "/simulations/history/:roomId");
  EXPECT_EQ(land("/simulations").rfind("error", 0), 0u);  // the hub itself is not there
  router->go("/simulations/history");
  EXPECT_TRUE(router->back());
  EXPECT_EQ(router->location(), "/hoje");
}

TEST_F(AppRoutesFixture, TheHubAnswersItsLocationAndItsChildrenStillResolve) {
  ScreenBuilders all = allScreens();
  ScreenBuilders screens{{"/hoje", all["/hoje"]}, {"/simulations", all["/simulations"]}};
  for (const char* child :
       {"/simulations/config", "/simulations/room/:roomId", "/simulations/join/:code",
        "/simulations/history", "/simulations/history/:roomId",
        "/simulations/results/:roomId/gabarito"})
    screens[child] = all[child];
  make(screens);
  EXPECT_EQ(land("/simulations"), "/simulations");
  struct {
    const char* location;
    const char* pattern;
  } table[] = {
      {"/simulations/config?solo=true&type=olympiad", "/simulations/config"},
      {"/simulations/room/r1", "/simulations/room/:roomId"},
      {"/simulations/join/ABC123", "/simulations/join/:code"},
      {"/simulations/history", "/simulations/history"},
      {"/simulations/history/r1", "/simulations/history/:roomId"},
      {"/simulations/results/r1/gabarito", "/simulations/results/:roomId/gabarito"},
  };
  for (const auto& row : table) {
    EXPECT_EQ(topPattern(row.location), row.pattern) << row.location;
    // The hub stacks under each of them, so back returns to it.
    auto chain = router->resolve(row.location, {}).chain;
    ASSERT_GE(chain.size(), 2u) << row.location;
    EXPECT_EQ(chain.front().second.fullPath, "/simulations") << row.location;
  }
  router->go("/simulations/history");
  EXPECT_TRUE(router->back());
  EXPECT_EQ(router->location(), "/simulations");
}

}  // namespace
}  // namespace pexaro
