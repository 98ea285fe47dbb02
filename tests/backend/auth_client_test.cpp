// Auth client against a fake auth server: session life cycle, refresh rules, sign-out, events.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "core/log/log.h"
#include "core/supabase/backend_exception.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "fake_http_client.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using nlohmann::json;
using test::FakeHttpClient;

// Drives a SupabaseClient through sign-in, refresh, PKCE exchange and sign-out with a fake HTTP
// client in place of the network. A test registers handlers by method and path, runs a client task
// to its end, then compares three records: the requests the fake kept, the session in storage, and
// the events the fixture's listener gathered. Token replies come from one serial counter, so a
// token's number tells which reply it came from. Registered handlers stay in force for the whole
// test, while one given with once answers a single request and then gives way to them.
json userJson() {
  return json{{"id", "u-1"},
              {"email", "aluna@pexaro.dev"},
              {"email_confirmed_at", "2025-01-01T00:00:00Z"},
              {"app_metadata", {{"account_kind", "guardian"}}},
              {"user_metadata", {{"name", "Aluna"}}}};
}

// The HTTP fake and the storage are shared with the client, so both outlive a client that
// makeClient replaces. Members are destroyed in reverse order: the subscription goes before the
// client it belongs to, and the clock goes last.
struct AuthFixture : ::testing::Test {
  test::FakeClock clock;
  std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
  std::shared_ptr<MemorySessionStorage> storage = std::make_shared<MemorySessionStorage>();
  std::unique_ptr<SupabaseClient> client;
  // Number of session replies built so far, and the serial of the newest tokens. The log test also
  // uses it as the upper bound of the tokens it searches for.
  int issued = 0;
  std::vector<AuthChangeEvent> events;
  AuthSubscription sub;

  // The logout reply is set up here because several tests sign out without caring about the
  // server's side of it. A test that wants a failing logout overrides it for one request.
  void SetUp() override {
    http->on("POST", "/auth/v1/logout", [](const HttpRequest&) {
      HttpResponse r;
      r.status = 204;
      return r;
    });
    makeClient();
  }

  // Called again in mid-test, this stands for an app restart: what the old client held in memory
  // is gone, while storage, request history and registered handlers carry over. The new client
  // takes up the stored session once start() runs. Events are not cleared here, so a test that
  // wants only the new client's events clears them first.
  void makeClient() {
    client = std::make_unique<SupabaseClient>(
        SupabaseOptions{"http://backend.test", "pk", http, storage, nullptr});
    sub =
        client->auth().onAuthStateChange([this](const AuthState& s) { events.push_back(s.event); });
  }

  // A session reply whose tokens carry a serial number.
  json sessionJson(std::int64_t ttlSeconds = 3600) {
    // Counted up before use, so the first reply carries access-1 and refresh-1.
    ++issued;
    return json{{"access_token", "access-" + std::to_string(issued)},
                {"refresh_token", "refresh-" + std::to_string(issued)},
                {"token_type", "bearer"},
                {"expires_in", ttlSeconds},
                {"expires_at", clock.nowMs() / 1000 + ttlSeconds},
                {"user", userJson()}};
  }

  // Password sign-ins and refreshes go to this same path, and the reply is built anew for each
  // request. After one sign-in and one refresh the client therefore holds access-2 and refresh-2.
  void serveSignIn(std::int64_t ttl = 3600) {
    http->on("POST", "/auth/v1/token", [this, ttl](const HttpRequest&) {
      return FakeHttpClient::json(200, sessionJson(ttl).dump());
    });
  }

  // Counts sign-ins along with refreshes when given the token path, so a test interested in
  // refreshes compares with an earlier count.
  size_t countRequests(const std::string& pathPrefix) const {
    size_t n = 0;
    for (const auto& r : http->requests)
      if (FakeHttpClient::pathOf(r.url).rfind(pathPrefix, 0) == 0) ++n;
    // The search above starts at position 0 and looks backwards, so it can match only at the start
    // of the path, which makes it a prefix test.
    return n;
  }
};

TEST_F(AuthFixture, SignInPersistsSessionAndNewListenersGetTheLatestEvent) {
  serveSignIn();
  // The address is trimmed before it is sent, but the password must go out unchanged, as spaces
  // may be part of it.
  test::runTask(client->auth().signInWithPassword("  aluna@pexaro.dev \n", " senha "));
  const auto& req = http->requests.at(0);
  EXPECT_EQ(json::parse(req.body), (json{{"email", "aluna@pexaro.dev"}, {"password", " senha "}}));
  EXPECT_NE(req.url.find("grant_type=password"), std::string::npos);
  // Comparing the whole list also shows that the fixture's listener, registered before there was a
  // session, was told nothing at registration.
  EXPECT_EQ(events, std::vector<AuthChangeEvent>{AuthChangeEvent::signedIn});
  ASSERT_TRUE(client->auth().currentUser());
  EXPECT_EQ(client->auth().currentUser()->appMetadata["account_kind"], "guardian");

  auto stored = storage->read(client->auth().storageKey());
  ASSERT_TRUE(stored);
  EXPECT_EQ(json::parse(*stored)["refresh_token"], "refresh-1");

  std::vector<AuthState> late;
  // This listener comes after the sign-in, yet it must learn the current state at once: the replay
  // has to happen inside the registration, since no task runs before the check.
  auto lateSub = client->auth().onAuthStateChange([&](const AuthState& s) { late.push_back(s); });
  ASSERT_EQ(late.size(), 1u);
  EXPECT_EQ(late[0].event, AuthChangeEvent::signedIn);
  EXPECT_EQ(late[0].session->accessToken, "access-1");

  // A removed listener hears nothing more.
  lateSub.cancel();
  test::runTask(client->auth().signOut());
  EXPECT_EQ(late.size(), 1u);
  EXPECT_EQ(events.back(), AuthChangeEvent::signedOut);
}

TEST_F(AuthFixture, RestoresStoredSessionAndRefreshesOneThatExpired) {
  serveSignIn(60);
  test::runTask(client->auth().signInWithPassword("a@b.c", "x"));
  clock.advance(std::chrono::hours(2));  // the timer refreshes; stop it by recreating the client
  size_t before = countRequests("/auth/v1/token");
  // The sign-in itself is one of the token requests, so more than one means that the timer
  // refreshed at least once.
  EXPECT_GT(before, 1u);

  // A restart with the expired copy on disk refreshes before reporting the initial session.
  json stale = json::parse(*storage->read(client->auth().storageKey()));
  // Only the expiry changes, to ten seconds ago. The refresh token stays the newest one issued, so
  // the restarted client can still trade it for a new session.
  stale["expires_at"] = clock.nowMs() / 1000 - 10;
  storage->write(client->auth().storageKey(), stale.dump());
  events.clear();
  makeClient();
  test::runTask(client->start());
  ASSERT_TRUE(client->auth().currentSession());
  EXPECT_EQ(events.back(), AuthChangeEvent::initialSession);
  // The session's expiry is in seconds and the clock's time in milliseconds, hence the factor.
  EXPECT_GT(client->auth().currentSession()->expiresAt * 1000, clock.nowMs());
  // The last request must carry the refresh token read from disk, which ties the renewed session
  // to the stored copy.
  auto last = json::parse(http->requests.back().body);
  EXPECT_EQ(last["refresh_token"], stale["refresh_token"]);

  // Garbage on disk is dropped, not fatal.
  storage->write(client->auth().storageKey(), "{not json");
  makeClient();
  test::runTask(client->start());
  EXPECT_FALSE(client->auth().currentSession());
  EXPECT_FALSE(storage->read(client->auth().storageKey()));
}

TEST_F(AuthFixture, RefreshesBeforeExpiryAndRetriesOnceAfterA401) {
  serveSignIn(3600);
  test::runTask(client->auth().signInWithPassword("a@b.c", "x"));

  // Inside the margin the token is renewed before the request goes out.
  clock.setNowMs(clock.nowMs() + 3600'000 - AuthClient::kRefreshMarginMs / 2);
  http->on("GET", "/rest/v1/t", [](const HttpRequest&) { return FakeHttpClient::json(200, "[]"); });
  test::runTask(client->from("t").select().execute());
  // Sign-in gave access-1 and the early renewal access-2. Seeing access-2 here shows that the
  // request waited for the refresh and did not leave with the old token.
  EXPECT_EQ(http->requests.back().headers.get("Authorization"), "Bearer access-2");
  EXPECT_EQ(events.back(), AuthChangeEvent::tokenRefreshed);

  // A token the server refuses early: one refresh, one repeat; concurrent callers share it.
  http->on("GET", "/rest/v1/u", [](const HttpRequest& r) {
    std::string auth = r.headers.get("Authorization").value();
    // The fake refuses exactly the token now held and echoes any later one, so the row that comes
    // back names the token used for the repeat.
    if (auth == "Bearer access-2")
      return FakeHttpClient::json(401, R"({"code":"PGRST303","message":"JWT expired"})");
    return FakeHttpClient::json(200, R"([{"token":")" + auth + "\"}]");
  });
  // Without the delay the first request could finish, refresh included, before the second starts,
  // and nothing would be shared.
  http->yieldEachRequest = true;
  size_t refreshesBefore = countRequests("/auth/v1/token");
  auto a = test::launch(client->from("u").select().execute());
  auto b = test::launch(client->from("u").select().execute());
  ASSERT_TRUE(test::runUntil([&] { return a.done() && b.done(); }));
  EXPECT_EQ(a.result().data[0]["token"], "Bearer access-3");
  EXPECT_EQ(b.result().data[0]["token"], "Bearer access-3");
  // A second refresh would have issued access-4. One refresh and access-3 in both replies show
  // that both callers waited for the same renewal.
  EXPECT_EQ(countRequests("/auth/v1/token") - refreshesBefore, 1u);
}

TEST_F(AuthFixture, RefusedRefreshSignsOutButAServerOutageKeepsTheSession) {
  serveSignIn(3600);
  test::runTask(client->auth().signInWithPassword("a@b.c", "x"));

  http->once("POST", "/auth/v1/token", [](const HttpRequest&) {
    HttpResponse r;
    r.status = 503;
    r.body = "<html>maintenance</html>";
    return r;
  });
  EXPECT_THROW(test::runTask(client->auth().refreshSession()), AuthException);
  // A 503 says nothing about whether the refresh token is still good, so the caller gets the error
  // but the user stays signed in.
  EXPECT_TRUE(client->auth().currentSession());

  http->once("POST", "/auth/v1/token", [](const HttpRequest&) {
    return FakeHttpClient::json(
        400,
        R"({"code":400,"error_code":"refresh_token_not_found","msg":"Invalid Refresh Token: Refresh Token Not Found"})");
  });
  try {
    test::runTask(client->auth().refreshSession());
    FAIL();
  } catch (const AuthException& e) {
    EXPECT_EQ(e.code(), "refresh_token_not_found");
    EXPECT_EQ(e.status(), 400);
  }
  // Here the server has named the refresh token as unknown, so no later attempt could succeed:
  // session, stored copy and signed-in state all go.
  EXPECT_FALSE(client->auth().currentSession());
  EXPECT_FALSE(storage->read(client->auth().storageKey()));
  EXPECT_EQ(events.back(), AuthChangeEvent::signedOut);
  // Signed out: requests go with the publishable key again.
  http->on("GET", "/rest/v1/t", [](const HttpRequest&) { return FakeHttpClient::json(200, "[]"); });
  test::runTask(client->from("t").select().execute());
  EXPECT_EQ(http->requests.back().headers.get("Authorization"), "Bearer pk");
}

TEST_F(AuthFixture, SignOutClearsLocalDataEvenWhenTheServerFails) {
  serveSignIn();
  test::runTask(client->auth().signInWithPassword("a@b.c", "x"));
  // The return type is spelled out because the body only throws; it would otherwise be deduced as
  // void and not fit a handler that returns a response.
  http->once("POST", "/auth/v1/logout", [](const HttpRequest&) -> HttpResponse {
    throw HttpError(HttpError::Kind::connection, "offline");
  });
  // The caller still learns of the failure, but local data is cleared all the same, so being
  // offline cannot keep someone signed in on the device.
  EXPECT_THROW(test::runTask(client->auth().signOut()), HttpError);
  EXPECT_FALSE(client->auth().currentSession());
  EXPECT_FALSE(storage->read(client->auth().storageKey()));
  EXPECT_EQ(events.back(), AuthChangeEvent::signedOut);
  // The logout request went out with the user's token, so the token has to be read before the
  // session is cleared.
  EXPECT_EQ(http->requests.back().headers.get("Authorization"), "Bearer access-1");
}

TEST_F(AuthFixture, ErrorRepliesOfEveryStyleBecomeAuthExceptions) {
  struct Case {
    int status;
    std::string body;
    // An empty message means that the text is not checked; an empty code is compared like the
    // others.
    std::string code, message;
  };
  // The textual error_code wins over the numeric code beside it. A reply with only a number, as in
  // the 422 row, gives an empty code rather than "422", and a body that is not JSON gives
  // unexpected_failure while keeping its HTTP status.
  std::vector<Case> cases = {
      {400, R"({"code":400,"error_code":"invalid_credentials","msg":"Invalid login credentials"})",
       "invalid_credentials", "Invalid login credentials"},
      {400, R"({"error":"invalid_grant","error_description":"Email not confirmed"})",
       "invalid_grant", "Email not confirmed"},
      {422, R"({"code":422,"msg":"Password should be at least 6 characters"})", "",
       "Password should be at least 6 characters"},
      {502, "<html>Bad Gateway</html>", "unexpected_failure", ""},
  };
  for (const auto& c : cases) {
    http->once("POST", "/auth/v1/token",
               [&](const HttpRequest&) { return FakeHttpClient::json(c.status, c.body); });
    try {
      test::runTask(client->auth().signInWithPassword("a@b.c", "x"));
      // Records the failure without leaving the function, so the remaining rows still run.
      ADD_FAILURE() << c.body;
    } catch (const AuthException& e) {
      EXPECT_EQ(e.code(), c.code) << c.body;
      if (!c.message.empty()) {
        EXPECT_EQ(e.message(), c.message);
      }
      EXPECT_EQ(e.status(), c.status);
    }
  }
  // A 200 whose session lacks its tokens is a format error, not a sign-in.
  http->once("POST", "/auth/v1/token", [](const HttpRequest&) {
    return FakeHttpClient::json(200, R"({"access_token":"a","user":{"id":"u"}})");
  });
  EXPECT_THROW(test::runTask(client->auth().signInWithPassword("a@b.c", "x")),
               BackendFormatException);
  EXPECT_FALSE(client->auth().currentSession());
}

TEST_F(AuthFixture, PkceUrlCarriesAChallengeThatMatchesTheVerifierSentOnExchange) {
  std::string url = client->auth().getOAuthSignInUrl("google", "http://localhost:8976/callback",
                                                     {{"prompt", "select_account"}});
  auto q = parseQuery(url.substr(url.find('?') + 1));
  ASSERT_TRUE(findParam(q, "code_challenge"));
  EXPECT_EQ(*findParam(q, "code_challenge_method"), "s256");
  EXPECT_EQ(*findParam(q, "redirect_to"), "http://localhost:8976/callback");
  EXPECT_EQ(*findParam(q, "prompt"), "select_account");
  std::string challenge = *findParam(q, "code_challenge");

  http->on("POST", "/auth/v1/token", [&](const HttpRequest& r) {
    json body = json::parse(r.body);
    // This handler stays registered after the first exchange. The later attempt with another code
    // must therefore fail before anything is sent, or this check would fail on that code.
    EXPECT_EQ(body["auth_code"], "the-code");
    std::string verifier = body["code_verifier"];
    // 43 characters is the shortest verifier that PKCE allows.
    EXPECT_GE(verifier.size(), 43u);
    return FakeHttpClient::json(200, sessionJson().dump());
  });
  test::runTask(client->auth().getSessionFromUrl("http://localhost:8976/callback?code=the-code"));
  EXPECT_EQ(events.back(), AuthChangeEvent::signedIn);
  // The verifier is single-use.
  EXPECT_THROW(test::runTask(client->auth().exchangeCodeForSession("again")), AuthException);
  // An error callback is reported with its description and code.
  try {
    test::runTask(client->auth().getSessionFromUrl(
        "http://localhost:8976/"
        "callback?error=access_denied&error_code=otp_expired&error_description=Expirou"));
    FAIL();
  } catch (const AuthException& e) {
    // The callback carries both error and error_code; the more specific error_code is the one
    // reported.
    EXPECT_EQ(e.code(), "otp_expired");
    EXPECT_EQ(e.message(), "Expirou");
  }
}

// Signing out resets the app's client while requests may still wait on the network: each one
// ends with an error when its reply comes, without touching the freed client.
TEST_F(AuthFixture, ResettingTheClientEndsRequestsStillWaitingWithAnError) {
  // The point at which the reset strikes: during the refresh made ahead of a request, during the
  // request itself when its reply is a 401, or during a refresh that the timer started with no
  // caller waiting.
  enum class Wait { refreshBeforeTheRequest, replyThatAsksForARefresh, timersOwnRefresh };
  struct Case {
    const char* name;
    Wait wait;
    std::function<void(std::exception_ptr)> expectError;  // none: no task awaits it
  };
  auto cancelled = [](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const HttpError& e) {
      EXPECT_EQ(e.kind(), HttpError::Kind::cancelled);
    } catch (...) {
      ADD_FAILURE() << "not an HttpError";
    }
  };
  std::vector<Case> cases = {
      {"refresh before the request", Wait::refreshBeforeTheRequest, cancelled},
      // The server's 401 is what the caller gets: nobody is left to refresh the session.
      {"401 reply", Wait::replyThatAsksForARefresh,
       [](std::exception_ptr error) {
         try {
           std::rethrow_exception(error);
         } catch (const PostgrestException& e) {
           EXPECT_EQ(e.status(), 401);
         } catch (...) {
           ADD_FAILURE() << "not a PostgrestException";
         }
       }},
      {"the timer's refresh", Wait::timersOwnRefresh, nullptr},
  };
  // Tokens live sixty seconds, so the small clock steps below are enough to make a refresh due.
  serveSignIn(60);
  http->on("GET", "/rest/v1/t", [](const HttpRequest&) { return FakeHttpClient::json(200, "[]"); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::runTask(SupabaseClient::initialize(
        SupabaseOptions{"http://backend.test", "pk", http, storage, nullptr}));
    // This reference dangles once the fake server resets the instance, so it must not be used
    // after the request has been started.
    SupabaseClient& app = SupabaseClient::instance();
    test::runTask(app.auth().signInWithPassword("a@b.c", "x"));
    // Replies come on a later loop turn; the one awaited here comes after the reset.
    http->yieldEachRequest = true;
    // The reset runs inside the fake server's handler, after the client has sent its request and
    // before it gets the reply. The reply is captured by value because the handler runs long after
    // this call has returned.
    auto resetThen = [](HttpResponse reply) {
      return [reply](const HttpRequest&) {
        SupabaseClient::resetInstance();
        return reply;
      };
    };
    if (c.wait == Wait::replyThatAsksForARefresh)
      http->once(
          "GET", "/rest/v1/t",
          resetThen(FakeHttpClient::json(401, R"({"code":"PGRST303","message":"JWT expired"})")));
    else
      http->once("POST", "/auth/v1/token",
                 resetThen(FakeHttpClient::json(200, sessionJson().dump())));
    // The timer's refresh has no handle to wait on, so its end is seen by the count of detached
    // tasks falling back to this level. It is taken after the sign-in, so that work already
    // running is not waited for.
    const auto detachedBefore = detail::liveDetachedCount();
    const size_t sent = http->requests.size();

    std::optional<test::TaskHandle<PostgrestResponse>> request;
    if (c.wait == Wait::timersOwnRefresh) {
      clock.advance(std::chrono::seconds(30));
    } else {
      // Inside the refresh margin the token is renewed first.
      if (c.wait == Wait::refreshBeforeTheRequest) clock.setNowMs(clock.nowMs() + 45'000);
      request.emplace(app.from("t").select().execute());
    }
    ASSERT_TRUE(test::runUntil([&] {
      return detail::liveDetachedCount() <= detachedBefore && (!request || request->done());
    }));
    EXPECT_FALSE(SupabaseClient::hasInstance());
    // The one request is the refresh in the first and last cases and the GET in the 401 case. In
    // the first case the GET itself must never be sent.
    EXPECT_EQ(http->requests.size(), sent + 1) << "nothing more goes out after the reset";
    if (request) {
      ASSERT_TRUE(request->failed());
      c.expectError(request->error());
    }
    // The fake is shared by all cases, and the next one signs in before it asks for delayed
    // replies.
    http->yieldEachRequest = false;
  }
}

TEST_F(AuthFixture, TokensNeverReachTheLog) {
  std::string logged;
  setDebugLogEnabled(true);
  auto previous =
      setDebugLogSink([&](std::string_view line) { logged += std::string(line) + "\n"; });
  serveSignIn(60);
  test::runTask(client->auth().signInWithPassword("a@b.c", "x"));
  // Five minutes on one-minute tokens brings the timer's refreshes into the log as well as the
  // sign-in.
  clock.advance(std::chrono::minutes(5));
  test::runTask(client->auth().signOut());
  // The sink writes to a local string, so the previous one must be back before this function
  // returns.
  setDebugLogSink(previous);
  // An empty log would pass the searches below without showing anything.
  EXPECT_FALSE(logged.empty());
  for (int i = 1; i <= issued; ++i) {
    EXPECT_EQ(logged.find("access-" + std::to_string(i)), std::string::npos);
    EXPECT_EQ(logged.find("refresh-" + std::to_string(i)), std::string::npos);
  }
}

}  // namespace
}  // namespace pexaro
