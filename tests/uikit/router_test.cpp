#include <gtest/gtest.h>

#include <coroutine>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/net/url.h"
#include "core/notify/change_notifier.h"
#include "core/router/router.h"

namespace pexaro {
namespace {

struct TestPage : RoutePage {
  std::string name;
  RouteState state;
  int updates = 0;
  // When set, the page answers back requests itself.
  std::function<bool()> onBack;
  explicit TestPage(std::string n, RouteState s) : name(std::move(n)), state(std::move(s)) {}
  bool handleBackRequest() override { return onBack && onBack(); }
  void update(const RouteState& s) override {
    state = s;
    ++updates;
  }
};

PageBuilder page(const std::string& name) {
  return [name](const RouteState& s) { return std::make_shared<TestPage>(name, s); };
}

RouteDef route(std::string path, std::string name, std::vector<RouteDef> children = {}) {
  RouteDef d;
  d.path = std::move(path);
  d.builder = page(name);
  d.routes = std::move(children);
  return d;
}

RouteDef guarded(std::string path, std::string name, std::vector<RouteDef> children = {}) {
  RouteDef d = route(std::move(path), std::move(name), std::move(children));
  d.backFallback = "/hoje";
  return d;
}

RouteDef redirectOnly(std::string path, RedirectFn fn) {
  RouteDef d;
  d.path = std::move(path);
  d.redirect = std::move(fn);
  return d;
}

RouteDef tab(std::string path) {
  RouteDef d = route(std::move(path), "shell");
  d.pageKey = "main-shell";
  return d;
}

// A small table shaped like the app's: tabs sharing one page, nested routes, redirects.
struct RouterFixture : ::testing::Test {
  std::vector<std::string> redirectLog;
  std::vector<std::string> errors;
  bool maintenance = false;
  std::string ownUser = "ana";

  RouterConfig config() {
    RouterConfig c;
    c.routes = {
        route("/", "splash"),
        route("/manutencao", "maintenance"),
        tab("/hoje"),
        tab("/praticar"),
        tab("/liga"),
        tab("/eu"),
        redirectOnly("/home",
                     [](const RouteState& s) -> std::optional<std::string> {
                       auto t = s.query("tab");
                       if (t == "2") return "/praticar";
                       if (t == "3") return "/eu";
                       return "/hoje";
                     }),
        guarded("/timer", "timer", {guarded("history", "history")}),
        guarded("/simulations", "simulations",
                {guarded("room/:roomId", "room"),
                 guarded("results/:roomId", "results", {guarded("gabarito", "answer-key")}),
                 route("join/:code", "join")}),
        guarded("/questions", "questions", {guarded(":id", "question")}),
        [&] {
          RouteDef p = guarded("/profile/:username", "profile", {guarded("conquistas", "achv")});
          p.redirect = [this](const RouteState& s) -> std::optional<std::string> {
            redirectLog.push_back("route:" + s.location);
            if (s.param("username") == "_") {
              if (s.uri.segments.size() <= 2) return "/eu";
              return "/profile/" + ownUser + "/" + s.uri.segments[2];
            }
            return std::nullopt;
          };
          return p;
        }(),
        redirectOnly("/loop-a",
                     [](const RouteState&) { return std::optional<std::string>("/loop-b"); }),
        redirectOnly("/loop-b",
                     [](const RouteState&) { return std::optional<std::string>("/loop-a"); }),
    };
    c.initialLocation = "/";
    c.redirect = [this](const RouteState& s) -> std::optional<std::string> {
      redirectLog.push_back("top:" + s.location);
      if (maintenance && s.uri.path != "/manutencao") return "/manutencao";
      // A long chain of distinct hops to exercise the redirect limit.
      if (s.uri.path.starts_with("/hop/")) {
        int n = std::stoi(s.uri.segments[1]);
        return "/hop/" + std::to_string(n + 1);
      }
      return std::nullopt;
    };
    c.onException = [this](Router&, const RouteState& s) { errors.push_back(s.error); };
    return c;
  }

  static TestPage& top(Router& r) { return static_cast<TestPage&>(*r.stack().back().page); }
  static std::vector<std::string> names(const Router& r) {
    std::vector<std::string> out;
    for (const auto& e : r.stack()) out.push_back(static_cast<TestPage&>(*e.page).name);
    return out;
  }
};

TEST_F(RouterFixture, PathAndQueryParameters) {
  struct Case {
    std::string location;
    std::string leaf;
    std::string fullPath;
    std::map<std::string, std::string> params;
    std::map<std::string, std::string> query;
  };
  const Case cases[] = {
      {"/simulations/room/ab12", "room", "/simulations/room/:roomId", {{"roomId", "ab12"}}, {}},
      {"/simulations/join/X%2FY?src=link",
       "join",
       "/simulations/join/:code",
       {{"code", "X/Y"}},
       {{"src", "link"}}},
      {"/questions/7?year=2023&q=a+b%21&year=2024",
       "question",
       "/questions/:id",
       {{"id", "7"}},
       {{"year", "2023"}, {"q", "a b!"}}},
      {"/timer/?x=", "timer", "/timer", {}, {{"x", ""}}},
      {"/timer#frag", "timer", "/timer", {}, {}},
  };
  Router r(config());
  for (const auto& c : cases) {
    r.go(c.location);
    ASSERT_TRUE(errors.empty()) << c.location << ": " << errors.front();
    const RouteState& s = top(r).state;
    EXPECT_EQ(top(r).name, c.leaf) << c.location;
    EXPECT_EQ(s.fullPath, c.fullPath) << c.location;
    EXPECT_EQ(s.pathParameters, c.params) << c.location;
    EXPECT_EQ(s.queryParameters, c.query) << c.location;
  }
  // Missing path parameters read as empty; missing queries as none.
  EXPECT_EQ(top(r).state.param("nope"), "");
  EXPECT_EQ(top(r).state.query("nope"), std::nullopt);
  // The reported location drops the fragment and the trailing slash.
  r.go("/timer/?a=1#top");
  EXPECT_EQ(r.location(), "/timer?a=1");
}

TEST(LocationUriTest, DecodesWithoutReadingPastTheEnd) {
  const std::pair<const char*, const char*> cases[] = {
      {"a%20b", "a b"}, {"%41%42", "AB"}, {"100%", "100%"}, {"%4", "%4"},
      {"%zz", "%zz"},   {"a+b", "a b"},   {"%2B", "+"},     {"", ""},
  };
  for (auto [in, out] : cases) EXPECT_EQ(percentDecode(in, true), out) << in;
  EXPECT_EQ(percentDecode("a+b", false), "a+b");  // paths keep their plus signs
  const LocationUri uri = LocationUri::parse("//a//b/?&x&=1&y=2=3");
  EXPECT_EQ(uri.path, "/a/b");
  EXPECT_EQ(uri.segments, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(uri.queryParameter("x"), "");
  EXPECT_EQ(uri.queryParameter(""), "1");
  EXPECT_EQ(uri.queryParameter("y"), "2=3");
  EXPECT_EQ(LocationUri::parse("").path, "/");
}

// Escapes may spell any bytes; what an address decodes to is text, with U+FFFD for every invalid
// sequence (a cut one at the very end included), before a screen or GLib walks it.
TEST(LocationUriTest, DecodedPartsAreAlwaysValidUtf8) {
  const LocationUri uri =
      LocationUri::parse("/questions/%C3?search=%FF%FEf%C3%ADsica&olympiad=%C3%A1&%E2%82=x");
  EXPECT_EQ(uri.segments, (std::vector<std::string>{"questions", "\uFFFD"}));
  EXPECT_EQ(uri.path, "/questions/%C3");  // the raw path stays as written
  EXPECT_EQ(uri.queryParameter("search"), "\uFFFD\uFFFDf\u00EDsica");
  EXPECT_EQ(uri.queryParameter("olympiad"), "\u00E1");
  EXPECT_EQ(uri.queryParameter("\uFFFD"), "x");
}

TEST_F(RouterFixture, NestedRoutesStackTheirParents) {
  Router r(config());
  r.go("/simulations/results/42/gabarito");
  EXPECT_EQ(names(r), (std::vector<std::string>{"simulations", "results", "answer-key"}));
  EXPECT_EQ(r.stack()[1].state.matchedLocation, "/simulations/results/42");
  EXPECT_EQ(top(r).state.param("roomId"), "42");
  EXPECT_TRUE(r.canPop());
  ASSERT_TRUE(r.pop());
  EXPECT_EQ(r.location(), "/simulations/results/42");
  // Going to a sibling keeps the common parent page.
  TestPage* parent = &static_cast<TestPage&>(*r.stack()[0].page);
  r.go("/simulations/room/9");
  EXPECT_EQ(&static_cast<TestPage&>(*r.stack()[0].page), parent);
  EXPECT_EQ(names(r), (std::vector<std::string>{"simulations", "room"}));
  // A location with segments left over matches nothing.
  r.go("/timer/history/extra");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(r.location(), "/simulations/room/9");
}

TEST_F(RouterFixture, TabsShareOneShellPage) {
  Router r(config());
  r.go("/hoje");
  auto shell = r.stack().back().page;
  int changes = 0;
  r.signalChanged().connect([&](NavigationKind) { ++changes; });
  for (const char* loc : {"/praticar", "/liga", "/eu", "/hoje"}) {
    r.go(loc);
    ASSERT_EQ(r.stack().size(), 1u);
    EXPECT_EQ(r.stack().back().page, shell) << loc;
    EXPECT_EQ(top(r).state.location, loc);
    EXPECT_EQ(r.stack().back().state.pageKey, "main-shell");
  }
  EXPECT_EQ(top(r).updates, 4);
  EXPECT_EQ(changes, 4);
  // Pushing over the shell stacks a page; going to a tab drops it and keeps the shell.
  r.push("/timer");
  r.go("/liga");
  EXPECT_EQ(r.stack().size(), 1u);
  EXPECT_EQ(r.stack().back().page, shell);
}

TEST_F(RouterFixture, RedirectsRunTopLevelFirstThenRoutesInOrder) {
  Router r(config());
  redirectLog.clear();
  r.go("/profile/_/conquistas");
  EXPECT_EQ(r.location(), "/profile/ana/conquistas");
  EXPECT_EQ(redirectLog, (std::vector<std::string>{
                             "top:/profile/_/conquistas", "route:/profile/_/conquistas",
                             "top:/profile/ana/conquistas", "route:/profile/ana/conquistas"}));
  r.go("/profile/_");
  EXPECT_EQ(r.location(), "/eu");
  // Redirect-only routes.
  const std::pair<const char*, const char*> homes[] = {{"/home?tab=2", "/praticar"},
                                                       {"/home?tab=1", "/hoje"},
                                                       {"/home", "/hoje"},
                                                       {"/home?tab=3", "/eu"}};
  for (auto [from, to] : homes) {
    r.go(from);
    EXPECT_EQ(r.location(), to) << from;
  }
  // The top-level redirect wins over a route's own.
  maintenance = true;
  redirectLog.clear();
  r.go("/profile/_");
  EXPECT_EQ(r.location(), "/manutencao");
  EXPECT_EQ(redirectLog.front(), "top:/profile/_");
  EXPECT_EQ(std::count(redirectLog.begin(), redirectLog.end(), "route:/profile/_"), 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(RouterFixture, RedirectLoopsAndLongChainsFailWithoutMoving) {
  Router r(config());
  r.go("/timer");
  int changes = 0;
  r.signalChanged().connect([&](NavigationKind) { ++changes; });
  r.go("/loop-a");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("redirect loop"), std::string::npos);
  r.go("/hop/0");
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[1].find("too many redirects"), std::string::npos);
  r.push("/nowhere");
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[2].find("no route"), std::string::npos);
  EXPECT_EQ(r.location(), "/timer");
  EXPECT_EQ(changes, 0);
}

// Minimal eager coroutine to await a push result in the test.
struct Fire {
  struct promise_type {
    Fire get_return_object() { return {}; }
    std::suspend_never initial_suspend() { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
};

Fire awaitPush(Router& r, std::string location, std::string* out, bool* resumed) {
  std::any v = co_await r.push(location);
  *resumed = true;
  if (auto* s = std::any_cast<std::string>(&v)) *out = *s;
}

TEST_F(RouterFixture, PushReturnsTheResultThePageClosesWith) {
  Router r(config());
  r.go("/hoje");
  std::string got;
  bool resumed = false;
  awaitPush(r, "/timer", &got, &resumed);
  EXPECT_FALSE(resumed);
  EXPECT_EQ(r.location(), "/timer");
  EXPECT_EQ(r.stack().size(), 2u);
  ASSERT_TRUE(r.pop(std::string("saved")));
  EXPECT_TRUE(resumed);
  EXPECT_EQ(got, "saved");
  EXPECT_EQ(r.location(), "/hoje");

  // The same location pushed twice gives two pages with their own keys and results.
  auto first = r.push("/questions/1");
  auto second = r.push("/questions/1");
  EXPECT_NE(r.stack()[1].state.pageKey, r.stack()[2].state.pageKey);
  int calls = 0;
  first.then([&](const std::any& v) {
    ++calls;
    EXPECT_FALSE(v.has_value());
  });
  r.pop(7);
  EXPECT_EQ(std::any_cast<int>(second.value()), 7);
  EXPECT_FALSE(first.done());
  // A page dropped by go() completes with no result, exactly once.
  r.go("/liga");
  EXPECT_TRUE(first.done());
  EXPECT_EQ(calls, 1);
  // A push that fails to resolve completes at once with nothing.
  auto failed = r.push("/nowhere");
  EXPECT_TRUE(failed.done());
}

// A coroutine the test can destroy while it waits.
struct Held {
  struct promise_type {
    Held get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_never initial_suspend() { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  std::coroutine_handle<promise_type> handle;
};

Held awaitResult(PushResult result, int* seen) {
  std::any v = co_await result;
  *seen = std::any_cast<int>(v);
}

TEST_F(RouterFixture, EveryAwaiterOfAPushResumesAndADestroyedOneNever) {
  Router r(config());
  r.go("/hoje");
  PushResult result = r.push("/timer");
  int a = 0, b = 0, gone = 0;
  Held first = awaitResult(result, &a);
  Held destroyed = awaitResult(result, &gone);
  Held second = awaitResult(result, &b);
  destroyed.handle.destroy();  // its screen went away while it waited
  ASSERT_TRUE(r.pop(42));
  EXPECT_EQ(a, 42);
  EXPECT_EQ(b, 42);
  EXPECT_EQ(gone, 0);
  EXPECT_TRUE(first.handle.done());
  EXPECT_TRUE(second.handle.done());
  // Awaiting after the page closed gives the result at once.
  int late = 0;
  Held after = awaitResult(result, &late);
  EXPECT_EQ(late, 42);
  for (Held* h : {&first, &second, &after}) h->handle.destroy();
}

TEST_F(RouterFixture, ReplaceInPlaceKeepsThePageState) {
  Router r(config());
  r.go("/hoje");
  auto result = r.push("/questions/1");
  auto page = r.stack().back().page;
  const std::string key = r.stack().back().state.pageKey;
  r.replace("/questions/2?tab=enem");
  EXPECT_EQ(r.stack().size(), 2u);
  EXPECT_EQ(r.stack().back().page, page);
  EXPECT_EQ(r.stack().back().state.pageKey, key);
  EXPECT_EQ(top(r).updates, 1);
  EXPECT_EQ(top(r).state.param("id"), "2");
  EXPECT_EQ(r.location(), "/questions/2?tab=enem");
  // Another route under the same key gets its own page, still under that key.
  r.replace("/timer");
  EXPECT_NE(r.stack().back().page, page);
  EXPECT_EQ(top(r).name, "timer");
  EXPECT_EQ(r.stack().back().state.pageKey, key);
  // The original push still receives the result of whatever replaced it.
  r.pop(std::string("ok"));
  ASSERT_TRUE(result.done());
  EXPECT_EQ(std::any_cast<std::string>(result.value()), "ok");
}

TEST_F(RouterFixture, CanPopAndBackFallback) {
  Router r(config());
  EXPECT_FALSE(r.canPop());
  EXPECT_FALSE(r.pop());
  // Opened directly: nothing under it, the guard sends back to the Today tab.
  r.go("/timer");
  EXPECT_FALSE(r.canPop());
  EXPECT_TRUE(r.back());
  EXPECT_EQ(r.location(), "/hoje");
  // With a page under it, back pops.
  r.go("/timer/history");
  EXPECT_TRUE(r.back());
  EXPECT_EQ(r.location(), "/timer");
  r.go("/hoje");
  r.push("/questions/3");
  EXPECT_TRUE(r.back());
  EXPECT_EQ(r.location(), "/hoje");
  // An unguarded page alone refuses.
  EXPECT_FALSE(r.back());
  EXPECT_EQ(r.location(), "/hoje");
}

TEST_F(RouterFixture, TopPageMayTakeTheBackRequest) {
  Router r(config());
  r.go("/hoje");
  r.push("/questions/3");
  int steps = 2, refused = 0;
  // A wizard-like page: back walks its steps, then lets the router pop.
  top(r).onBack = [&] {
    if (steps == 0) return false;
    --steps;
    return true;
  };
  EXPECT_TRUE(r.back());
  EXPECT_TRUE(r.back());
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(r.location(), "/questions/3");
  EXPECT_TRUE(r.back());
  EXPECT_EQ(r.location(), "/hoje");
  // A page with a back fallback that refuses never reaches the fallback.
  r.go("/timer");
  top(r).onBack = [&] { return ++refused > 0; };
  EXPECT_TRUE(r.back());
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(r.location(), "/timer");
  // Only the top page is asked.
  r.push("/questions/4");
  EXPECT_TRUE(r.back());
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(r.location(), "/timer");
}

TEST_F(RouterFixture, RefreshRerunsTheRedirect) {
  Router r(config());
  r.go("/hoje");
  int changes = 0;
  r.signalChanged().connect([&](NavigationKind) { ++changes; });
  r.refresh();
  EXPECT_EQ(changes, 0);
  maintenance = true;
  r.refresh();
  EXPECT_EQ(r.location(), "/manutencao");
  EXPECT_EQ(changes, 1);
  maintenance = false;
  r.refresh();  // nothing sends the user back by itself
  EXPECT_EQ(r.location(), "/manutencao");

  // Registered notifiers re-run it on every notification.
  ChangeNotifier session, status;
  r.addRefreshSource(session);
  r.addRefreshSource(status);
  r.go("/hoje");
  maintenance = true;
  status.notifyListeners();
  EXPECT_EQ(r.location(), "/manutencao");
  maintenance = false;
  r.go("/liga");
  session.notifyListeners();
  EXPECT_EQ(r.location(), "/liga");
}

// A page whose construction makes a watched service notify (the splash starting the maintenance
// check that answers from its cache) must not send the router round while its stack is rebuilt;
// the held-back refresh runs once the new stack stands.
TEST_F(RouterFixture, NotificationWhileAPageIsBuiltRefreshesAfterTheNavigation) {
  ChangeNotifier status;
  int splashesBuilt = 0;
  bool downWhileBuilding = false;
  RouterConfig c = config();
  c.routes[0].builder = [&](const RouteState& s) {
    ++splashesBuilt;
    if (downWhileBuilding) maintenance = true;
    status.notifyListeners();
    return std::make_shared<TestPage>("splash", s);
  };
  Router r(std::move(c));
  r.addRefreshSource(status);
  r.go("/");
  EXPECT_EQ(splashesBuilt, 1);
  EXPECT_EQ(names(r), (std::vector<std::string>{"splash"}));

  r.go("/liga");
  downWhileBuilding = true;
  r.go("/");
  EXPECT_EQ(splashesBuilt, 2);
  EXPECT_EQ(r.location(), "/manutencao") << "the notice during the build was not lost";
  EXPECT_TRUE(errors.empty());
}

TEST_F(RouterFixture, ExtraReachesThePageAndSurvivesRedirects) {
  Router r(config());
  r.go("/timer", std::map<std::string, int>{{"targetMinutes", 25}});
  auto* extra = top(r).state.extraAs<std::map<std::string, int>>();
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->at("targetMinutes"), 25);
  EXPECT_EQ(top(r).state.extraAs<std::string>(), nullptr);
  r.go("/home?tab=2", std::string("carried"));
  ASSERT_NE(top(r).state.extraAs<std::string>(), nullptr);
  EXPECT_EQ(*top(r).state.extraAs<std::string>(), "carried");
}

}  // namespace
}  // namespace pexaro
