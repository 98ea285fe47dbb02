// The student's guardian status, invitations, usage pings and AI gate against the dev backend,
// and the usage tracker's counting on a fake clock.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

#include "core/async/task.h"
#include "core/supabase/supabase_client.h"
#include "core/user/age_service.h"
#include "core/user/guardian/guardian_status_service.h"
#include "core/user/guardian/usage_tracker.h"
#include "profile_backend_support.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using nlohmann::json;
using test::runTask;

// Runs the real service against the dev server. service_ is built fresh for every test; tracker_
// stays null unless a test calls makeTracker(), because a tracker is only useful once an account
// is signed in and its status has been fetched.
class GuardianStatusTest : public test::ProfileBackendTest {
 protected:
  void SetUp() override {
    ProfileBackendTest::SetUp();
    auto deps = GuardianStatusService::defaultDeps();
    const std::string base = server_->url();
    // The lambda owns a copy of the URL, so it does not depend on the local variable after SetUp()
    // returns. With it the service's /guardian/link/... requests go to the test server, where
    // http_ can count and rewrite them.
    deps.webBase = [base] { return base; };
    service_ = std::make_unique<GuardianStatusService>(deps);
  }
  void TearDown() override {
    // The tracker goes first because it holds a raw pointer to the service; the base fixture is
    // torn down last, after both of its users are gone.
    tracker_.reset();
    service_.reset();
    ProfileBackendTest::TearDown();
  }
  // The tracker borrows service_ without owning it, so it must be destroyed before service_ is
  // reset.
  std::unique_ptr<UsageTracker> makeTracker() {
    UsageTracker::Deps d = UsageTracker::defaultDeps();
    d.guardian = service_.get();
    return std::make_unique<UsageTracker>(d);
  }
  // Calls the backend directly as the signed-in user, past the service and the tracker. A refused
  // call throws out of runTask, which the ping test relies on.
  json rpc(const std::string& name, json params = json::object()) {
    return runTask(SupabaseClient::instance().rpc(name, std::move(params)));
  }
  // The code and message of an invitation request's refusal; empty when it succeeded.
  std::pair<std::string, std::string> attempt(Task<void> request) {
    // Only the service's own refusal is turned into a pair. Any other exception leaves the helper
    // and fails the test, so it cannot pass for a success.
    try {
      runTask(std::move(request));
    } catch (const GuardianLinkException& e) {
      return {e.error, e.what()};
    }
    return {};
  }
  std::unique_ptr<GuardianStatusService> service_;
  std::unique_ptr<UsageTracker> tracker_;
};

TEST_F(GuardianStatusTest, SeededStatusesReadAsEachAccountStands) {
  // limit is empty both for an account with no controls and for one whose controls set no daily
  // limit. Livia shows that a missing guardian link does not unlock anything: linked is false, yet
  // ai and rankings are refused too. Rafa's link has ended, so only the reason remains and nothing
  // is restricted.
  struct Case {
    const char* email;
    bool required, linked, invite;
    std::optional<int> limit;
    bool ai, rankings;
    std::optional<std::string> ended;
  } cases[] = {
      {"bia@pexaro.dev", true, true, false, 60, false, false, std::nullopt},
      {"caio@pexaro.dev", true, true, false, 60, false, true, std::nullopt},
      {"livia@pexaro.dev", true, false, true, std::nullopt, false, false, std::nullopt},
      {"rafa@pexaro.dev", false, false, false, std::nullopt, true, true, "aged_out"},
      {"aluna@pexaro.dev", false, false, false, std::nullopt, true, true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.email);
    signIn(c.email);
    // The forced refresh skips the 120 s freshness window, as the fake clock does not move between
    // cases.
    auto s = runTask(service_->refresh(true));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->required, c.required);
    EXPECT_EQ(s->link.has_value(), c.linked);
    EXPECT_EQ(service_->supervised(), c.linked);
    EXPECT_EQ(s->invite.has_value(), c.invite);
    // controls() may be empty, so it is tested before the limit is read; an absent set of controls
    // compares as no limit.
    EXPECT_EQ(service_->controls() ? service_->controls()->dailyLimitMinutes : std::nullopt,
              c.limit);
    EXPECT_EQ(service_->aiAllowed(), c.ai);
    EXPECT_EQ(service_->rankingsAllowed(), c.rankings);
    EXPECT_EQ(s->lastEndedReason, c.ended);
    if (c.linked) {
      EXPECT_EQ(s->link->guardianName, "Marta Souza");
      EXPECT_EQ(s->link->guardianEmailMasked, "re***@pexaro.dev");
      EXPECT_GT(s->usageTodaySeconds, 0);
    }
    if (c.invite) {
      EXPECT_EQ(s->invite->emailMasked, "ma***@exemplo.com.br");
      EXPECT_EQ(s->invite->sendsLeft, 1);
    }
    signOut();
    // The same service_ serves all the cases, so the held status is dropped before the next
    // account signs in.
    service_->clear();
  }
}

TEST_F(GuardianStatusTest, FreshForTwoMinutesOneFetchAtATimeAndPerUser) {
  signIn("bia@pexaro.dev");
  // The counts below are running totals for the whole test: 1 after the first refresh, 2 once the
  // window has passed, 3 after the joined pair.
  const std::string call = "POST /rest/v1/rpc/me_guardian_status";
  runTask(service_->refresh());
  runTask(service_->refresh());
  EXPECT_EQ(http_->count(call), 1u) << "a plain refresh within 120 s makes no call";
  // One second past the 120 s window, so the next plain refresh has to fetch again.
  clock_->advance(std::chrono::seconds(121));
  runTask(service_->refresh());
  EXPECT_EQ(http_->count(call), 2u);
  // A forced refresh while one runs joins it.
  http_->hold(call);
  // The held reply keeps the first fetch open while the second starts. Without the hold the first
  // could finish early, and the second, being forced, would make a fourth call.
  auto first = test::launch(service_->refresh(true));
  auto second = test::launch(service_->refresh(true));
  http_->release(call);
  ASSERT_TRUE(test::runUntil([&] { return first.done() && second.done(); }));
  EXPECT_EQ(http_->count(call), 3u);
  // The user changes while a fetch runs: its result is dropped, nobody is told.
  int notices = 0;
  // Registered only now, so the earlier refreshes are not counted. The final zero covers the
  // sign-out and sign-in as well as the dropped reply.
  auto sub = service_->addListener([&] { ++notices; });
  http_->hold(call);
  // Asked for as bia, answered when aluna is signed in: the reply is released only after the
  // switch, so the user at arrival differs from the one who asked.
  auto stale = test::launch(service_->refresh(true));
  signOut();
  signIn("aluna@pexaro.dev");
  http_->release(call);
  ASSERT_TRUE(test::runUntil([&] { return stale.done(); }));
  EXPECT_EQ(notices, 0);
  // The caller gets an empty optional, not bia's status under aluna's session.
  EXPECT_FALSE(stale.result().has_value());
}

TEST_F(GuardianStatusTest, ControlsFollowTheBracketUntilAStatusArrives) {
  // Nobody signed in: no call, and the start bracket protects everything.
  EXPECT_FALSE(runTask(service_->refresh(true)));
  EXPECT_EQ(http_->count("POST /rest/v1/rpc/me_guardian_status"), 0u);
  struct Case {
    AgeBracket bracket;
    bool restricted;
  } cases[] = {{AgeBracket::under14, true},
               {AgeBracket::age14to15, true},
               {AgeBracket::age16to17, false},
               {AgeBracket::adult, false}};
  // With no status held, controls() is derived from the bracket alone. For age14to15 it has a
  // value and all three permissions are false; for age16to17 it is empty and all three are true.
  for (const Case& c : cases) {
    AgeNotifier::instance().update(c.bracket);
    EXPECT_EQ(service_->controls().has_value(), c.restricted);
    EXPECT_EQ(service_->aiAllowed(), !c.restricted);
    EXPECT_EQ(service_->remindersAllowed(), !c.restricted);
    EXPECT_EQ(service_->profileDetailsAllowed(), !c.restricted);
  }
  // The notifier is a shared instance, so the last bracket set here would otherwise carry over
  // into later tests.
  AgeNotifier::instance().reset();
}

// One continuous story in which each step needs the backend state the last one left. Livia's
// resends go 1, 0, refused; cancelling clears the invitation; a new one starts at 2; declining it
// blocks that address. Reordering the steps changes the expected codes.
TEST_F(GuardianStatusTest, InvitationsSendResendCancelAndTheirRefusals) {
  signIn("livia@pexaro.dev");
  runTask(service_->refresh(true));
  // The seeded invitation was resent once: one resend left, then none.
  EXPECT_EQ(attempt(service_->resendInvite()).first, "");
  // An assertion that stops the test, since the next line dereferences the invitation. The test
  // never refreshes in between, so this also shows that a resend updates the held status by
  // itself.
  ASSERT_TRUE(service_->status()->invite);
  EXPECT_EQ(service_->status()->invite->sendsLeft, 0);
  EXPECT_EQ(attempt(service_->resendInvite()),
            std::make_pair(std::string("resend_unavailable"),
                           std::string("Espera um pouquinho para reenviar. Se já reenviou 2 "
                                       "vezes, manda um convite novo.")));
  runTask(service_->cancelInvite());
  EXPECT_FALSE(service_->status()->invite);

  struct Refusal {
    const char* email;
    const char* code;
  } refusals[] = {{"sem-arroba", "invalid_email"}, {"livia@pexaro.dev", "guardian_email_is_yours"}};
  // One address has no @ sign, the other is the student's own. Both must come back with the text
  // messageFor() gives for their code.
  for (const Refusal& r : refusals) {
    auto [code, message] = attempt(service_->invite(r.email));
    EXPECT_EQ(code, r.code);
    EXPECT_EQ(message, GuardianStatusService::messageFor(r.code));
  }
  // Sent trimmed; the invitation is what the refreshed status shows.
  EXPECT_EQ(attempt(service_->invite("  pai.da.livia@exemplo.com.br \n")).first, "");
  ASSERT_TRUE(service_->status()->invite);
  EXPECT_EQ(service_->status()->invite->emailMasked, "pa***@exemplo.com.br");
  EXPECT_EQ(service_->status()->invite->sendsLeft, 2);
  // An address that declined (through its e-mailed link) receives no other invitation for now.
  const nlohmann::json mails = nlohmann::json::parse(
      server_->get("/_dev/mailbox?email=pai.da.livia@exemplo.com.br"), nullptr, false);
  ASSERT_TRUE(mails.is_array() && !mails.empty());
  // Takes the last entry as the invitation just sent; the path check below stops the test if its
  // link is of another kind.
  const std::string link = mails.back()["link"].get<std::string>();
  ASSERT_NE(link.find("/responsavel/convite?t="), std::string::npos) << link;
  // Adding 3 skips the characters "?t=", so a link ending in "?t=abc" yields "abc". The decline
  // does not pass through the service, which learns of it only at the forced refresh that follows.
  server_->post("/guardian/invite/decline",
                nlohmann::json{{"token", link.substr(link.find("?t=") + 3)}}.dump());
  runTask(service_->refresh(true));
  EXPECT_FALSE(service_->status()->invite);
  EXPECT_EQ(attempt(service_->invite("pai.da.livia@exemplo.com.br")).first,
            "guardian_email_blocked");
  signOut();
  // A linked account and an adult are refused by the backend, not only by the screen.
  signIn("caio@pexaro.dev");
  EXPECT_EQ(attempt(service_->invite("outro@exemplo.com.br")).first, "already_linked");
  signOut();
  signIn("aluna@pexaro.dev");
  EXPECT_EQ(
      attempt(service_->invite("mae@exemplo.com.br")),
      std::make_pair(std::string("guardian_not_required"),
                     std::string("Pela sua idade, você não precisa de responsável vinculado.")));
  signOut();
  // No access token: nothing is sent.
  const std::size_t before = http_->calls.size();
  EXPECT_EQ(attempt(service_->invite("mae@exemplo.com.br")),
            std::make_pair(std::string("unauthorized"),
                           std::string("Sua sessão expirou. Entra de novo para continuar.")));
  EXPECT_EQ(http_->calls.size(), before);
}

TEST_F(GuardianStatusTest, SignedPathsCheckBearerAndSignature) {
  signIn("livia@pexaro.dev");
  const std::string token = SupabaseClient::instance().auth().currentSession()->accessToken;
  // Builds the request by hand so that the test chooses the bearer and the signature, which the
  // service would otherwise fill in. An empty auth leaves the header out altogether.
  auto post = [&](const std::string& auth, const std::string& sig) {
    HttpRequest req;
    req.method = "POST";
    req.url = server_->url() + "/guardian/link/invite/resend";
    if (!auth.empty()) req.headers.set("Authorization", auth);
    req.headers.set("Content-Type", "application/json");
    // Microseconds divided by 1000: the timestamp is the current real time in milliseconds, not
    // the fake clock's.
    req.headers.set("X-PX-Ts", std::to_string(g_get_real_time() / 1000));
    req.headers.set("X-PX-Sig", sig);
    req.body = "{}";
    return runTask(http_->send(std::move(req)));
  };
  // Parentheses matter: they give 64 copies of 'a', while braces would pick the character-list
  // constructor and give the two characters "@a".
  const std::string forged(64, 'a');
  // The signature is forged here too, yet the answer is "unauthorized", so the bearer is judged
  // before the signature.
  HttpResponse noBearer = post("", forged);
  EXPECT_EQ(noBearer.status, 401);
  EXPECT_EQ(json::parse(noBearer.body)["error"], "unauthorized");
  HttpResponse badSig = post("Bearer " + token, forged);
  EXPECT_EQ(badSig.status, 401);
  EXPECT_EQ(json::parse(badSig.body)["error"], "invalid_signature");
  // Any 2xx is a success, not only 200.
  http_->rewrites["POST /guardian/link/invite/resend"] = [](HttpResponse& r) {
    r.status = 204;
    r.body.clear();
  };
  EXPECT_EQ(attempt(service_->resendInvite()).first, "");
  // Unknown codes and an HTML page read as the generic message.
  EXPECT_EQ(GuardianStatusService::messageFor("unknown"),
            "Não deu para mandar o convite agora. Tenta de novo.");
  // Same key, so this replaces the 204 rewrite. The HTML body holds no error code, and the service
  // falls back to "unknown".
  http_->rewrites["POST /guardian/link/invite/resend"] = [](HttpResponse& r) {
    r.status = 502;
    r.body = "<html><body>Bad gateway</body></html>";
  };
  EXPECT_EQ(attempt(service_->resendInvite()).first, "unknown");
}

TEST_F(GuardianStatusTest, PingsCountTheDayAndTheBackendHoldsTheAiControl) {
  signIn("caio@pexaro.dev");
  // Sets a known starting total: 3000 + 330 = 3330 used, against 60 minutes × 60 = 3600 s.
  rpc("dev_guardian_set_usage_today", {{"p_seconds", 3000}});
  json reply = rpc("me_usage_ping", {{"p_seconds", 330}});
  EXPECT_EQ(reply["tracked"], true);
  EXPECT_EQ(reply["used_seconds"], 3330);
  EXPECT_EQ(reply["limit_seconds"], 3600);
  // 330 was accepted above, so 331 is the first value over the top; 0 and -5 cover the lower end.
  for (int bad : {0, 331, -5}) {
    SCOPED_TRACE(bad);
    EXPECT_ANY_THROW(rpc("me_usage_ping", {{"p_seconds", bad}}));
  }
  // The AI tutor refuses him whatever the app shows.
  HttpRequest req;
  // Sent without asking the service's aiAllowed(), so the 403 can only come from the backend.
  req.method = "POST";
  req.url = server_->url() + "/ai/chat/stream";
  req.headers.set("Authorization",
                  "Bearer " + SupabaseClient::instance().auth().currentSession()->accessToken);
  req.headers.set("Content-Type", "application/json");
  req.body = R"({"message":"Oi"})";
  HttpResponse ai = runTask(http_->send(std::move(req)));
  EXPECT_EQ(ai.status, 403);
  EXPECT_NE(ai.body.find("guardian_ai_off"), std::string::npos) << ai.body;
  signOut();
  signIn("livia@pexaro.dev");
  EXPECT_EQ(rpc("me_usage_ping", {{"p_seconds", 60}})["tracked"], false)
      << "an account without a guardian is not counted";
}

TEST_F(GuardianStatusTest, TrackerFlipsAtTheFirstTickPastTheLimit) {
  signIn("caio@pexaro.dev");
  // Order matters: the usage is set first, the refresh then brings 3590 and the limit into the
  // service, and only then does the tracker start from them.
  rpc("dev_guardian_set_usage_today", {{"p_seconds", 3590}});
  runTask(service_->refresh(true));
  tracker_ = makeTracker();
  tracker_->sync();
  ASSERT_TRUE(tracker_->running());
  EXPECT_FALSE(tracker_->limitReached()) << "3590 s is below 60 minutes";
  clock_->advance(std::chrono::seconds(30));
  EXPECT_TRUE(tracker_->limitReached()) << "the first tick has 3620 s";
  // This is the tracker's own reset(), which stops it. Writing tracker_.reset() would destroy it
  // and leave the next line dereferencing null.
  tracker_->reset();
  EXPECT_FALSE(tracker_->limitReached()) << "a stopped tracker never reports the limit";
}

// A tracker over a scripted backend: a linked student with a 60-minute limit.
class UsageTrackerScript : public ::testing::Test {
 protected:
  // No network is involved: both objects get their replies from the fixture. The status is fetched
  // before the tracker is built, because sync() needs a linked student with a limit to start
  // counting.
  void SetUp() override {
    GuardianStatusService::Deps g;
    g.currentUserId = [] { return std::optional<std::string>("aluno-1"); };
    g.accessToken = [] { return std::string("t"); };
    // A plain lambda that forwards to a member coroutine. The name is moved into a by-value
    // parameter, so it lives in the coroutine's own frame.
    g.rpc = [this](std::string name, json) -> Task<json> { return statusReply(std::move(name)); };
    g.ageBracket = [] { return AgeBracket::age14to15; };
    guardian_ = std::make_unique<GuardianStatusService>(g);
    runTask(guardian_->refresh(true));
    UsageTracker::Deps d;
    d.guardian = guardian_.get();
    d.rpc = [this](std::string, json p) -> Task<json> { return ping(std::move(p)); };
    d.todayIso = [this] { return today_; };
    tracker_ = std::make_unique<UsageTracker>(d);
    tracker_->sync();
  }
  void TearDown() override {
    // Destroyed before the loop is drained, while guardian_ and the scripted fields it uses still
    // exist; the drain then runs what was left queued.
    tracker_.reset();
    test::drainMainContext();
  }
  Task<json> statusReply(std::string) {
    ++statusCalls_;
    co_return json{{"required", true},
                   {"controls", {{"supervised", true}, {"daily_limit_minutes", 60}}},
                   {"link", {{"guardian_name", "Marta"}, {"since", "2026-11-01T12:00:00Z"}}},
                   {"usage_today_seconds", 600}};
  }
  // The chunk is recorded before the failure, so sent_ lists attempts, not successes. As this is a
  // coroutine, the exception reaches whoever awaits the task. reply_ is read when the ping runs,
  // so a test can change it between ticks.
  Task<json> ping(json params) {
    sent_.push_back(params["p_seconds"].get<int64_t>());
    if (fail_) throw std::runtime_error("offline");
    co_return reply_;
  }
  // Wall time jumps without the timers firing (the machine slept), then one tick runs.
  void sleepThenTick(int64_t seconds) {
    // Setting the time fires no timer, so the whole gap falls to the single tick below. With 0
    // seconds the tick adds no time and only sends what is pending. The drain lets the ping's
    // reply be applied before the test looks.
    clock_.setNowMs(clock_.nowMs() + seconds * 1000);
    tracker_->tickForTesting();
    test::drainMainContext();
  }

  test::FakeClock clock_;
  std::string today_ = "2025-01-01";
  std::unique_ptr<GuardianStatusService> guardian_;
  std::unique_ptr<UsageTracker> tracker_;
  std::vector<int64_t> sent_;
  bool fail_ = false;
  int statusCalls_ = 0;
  json reply_ = {{"tracked", true}, {"used_seconds", 1930}, {"limit_seconds", 3600}};
};

TEST_F(UsageTrackerScript, LongStretchesGoOutInChunksAndFailedOnesStay) {
  sleepThenTick(1000);
  // One tick sends at most one chunk of 330, the most the backend takes in a ping: 1000 - 330 =
  // 670 stay pending.
  EXPECT_EQ(sent_, (std::vector<int64_t>{330}));
  EXPECT_EQ(tracker_->pendingSeconds(), 670);
  EXPECT_EQ(tracker_->usedSeconds(), 1930) << "the reply's total";
  fail_ = true;
  sleepThenTick(0);
  EXPECT_EQ(tracker_->pendingSeconds(), 670) << "the failed chunk came back";
  fail_ = false;
  reply_ = {{"tracked", true}, {"used_seconds", 3700}, {"limit_seconds", nullptr}};
  // This tick sends 330 of the 670 and leaves 340. The total of 3700 is above the former 3600, so
  // only the null limit explains why the limit is not reached.
  sleepThenTick(0);
  EXPECT_FALSE(tracker_->limitReached()) << "a null limit removes it";
  reply_ = {{"tracked", false}};
  // The fetch made in SetUp() is already counted, hence the comparison with a saved value. The 340
  // s still pending give the next tick something to send.
  const int before = statusCalls_;
  sleepThenTick(0);
  EXPECT_EQ(statusCalls_, before + 1) << "an untracked reply forces a status refresh";
}

TEST_F(UsageTrackerScript, FocusLossStopsCountingAndMidnightZeroes) {
  reply_ = {{"tracked", true}, {"used_seconds", 3650}, {"limit_seconds", 3600}};
  // The status alone gives 600 s used; it is the reply's 3650 against 3600 that reaches the limit.
  sleepThenTick(310);
  EXPECT_TRUE(tracker_->limitReached());
  tracker_->didChangeAppLifecycleState(AppLifecycleState::inactive);
  test::drainMainContext();
  // Read after the drain, so anything the lifecycle change set going has settled and the
  // comparison sees only the next 200 s.
  const int64_t pending = tracker_->pendingSeconds();
  sleepThenTick(200);
  EXPECT_EQ(tracker_->pendingSeconds(), pending) << "nothing counted in the background";
  // The tracker asks for the date through todayIso, so changing the string is the whole of
  // midnight; the fake clock plays no part.
  today_ = "2025-01-02";
  sleepThenTick(30);
  // reply_ still says 3650, so the zero shows the day change discards the old total. The app is
  // still inactive, so the 30 s just passed are not counted for the new day either.
  EXPECT_EQ(tracker_->usedSeconds(), 0);
  EXPECT_EQ(tracker_->pendingSeconds(), 0);
  EXPECT_FALSE(tracker_->limitReached());
}

}  // namespace
}  // namespace pexaro
