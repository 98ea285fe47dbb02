/*
 * Checks how account status replies are parsed, how the service caches, times and edits the status
 * it holds, and how suspended HTTP replies trigger a refresh. FakeModeration stands in for the
 * backend: it records each call, then waits, throws or answers as the test has set it. Time moves
 * only when a test advances the fake clock, so limits can be checked to the millisecond. Work
 * started in the background needs the main context drained before its calls can be counted.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "backend/fake_http_client.h"
#include "core/account/account_status_service.h"
#include "core/account/suspension_aware_http_client.h"
#include "core/async/completer.h"
#include "core/utils/date_time.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using test::FakeClock;
using test::launch;
using test::runTask;

// The fake clock counts milliseconds while the replies carry ISO text; this converts one into the
// other.
std::string isoMs(int64_t ms) {
  return DateTime::fromEpochMs(ms, true).toIso();
}

// The flag must be the boolean true and the case an object: the number 1 does not count as true,
// and a case given as the text "A1" does not count as a case.
TEST(AccountStatusRecords, SuspensionNeedsTheFlagAndAnObject) {
  struct Row {
    json reply;
    bool suspended;
  } rows[] = {
      {{{"suspended", true}, {"case", {{"code", "A1"}}}}, true},
      {{{"suspended", true}}, false},
      {{{"suspended", true}, {"case", "A1"}}, false},
      {{{"suspended", false}, {"case", {{"code", "A1"}}}}, false},
      {{{"case", {{"code", "A1"}}}}, false},
      {{{"suspended", 1}, {"case", {{"code", "A1"}}}}, false},
  };
  for (const auto& r : rows)
    EXPECT_EQ(AccountStatus::fromJson(r.reply, 0).suspension.has_value(), r.suspended)
        << r.reply.dump();
}

// Fields of the wrong type are dropped one by one without losing the rest: the text "true" is no
// boolean, and the unknown appeal status leaves lastStatus empty while its decision message
// survives. The second argument is the time used when the reply has none, hence 99.
TEST(AccountStatusRecords, FieldRules) {
  json reply = {{"now", ""},
                {"suspended", true},
                {"case",
                 {{"ends_at", 12345},
                  {"reasons", {"spam", 3}},
                  {"username_reset", "true"},
                  {"starts_at", "2025-03-08T02:30:00Z"}}},
                {"warning", {{"id", 7}, {"message", "x"}}},
                {"returned", {{"lift_kind", "appeal_accepted"}, {"username_reset", true}}},
                {"appeal",
                 {{"can_appeal", true},
                  {"deadline", "2025-03-20T12:00:00Z"},
                  {"last", {{"status", "weird"}, {"decision_message", "ok"}}}}}};
  auto st = AccountStatus::fromJson(reply, 99);
  EXPECT_EQ(st.nowUs, 99);  // an empty text counts as absent
  ASSERT_TRUE(st.suspension);
  EXPECT_FALSE(st.suspension->endsAtUs);  // a number is no timestamp
  EXPECT_EQ(st.suspension->reasons, (std::vector<std::string>{"spam", "3"}));
  EXPECT_FALSE(st.suspension->usernameReset);
  EXPECT_FALSE(st.warning);  // numeric id
  ASSERT_TRUE(st.returned);
  EXPECT_TRUE(st.returned->wasMistake());
  EXPECT_TRUE(st.appeal.canAppeal);
  EXPECT_TRUE(st.appeal.deadlineUs);
  EXPECT_FALSE(st.appeal.lastStatus);
  EXPECT_EQ(st.appeal.decisionMessage, "ok");
  // A case code that is not text is the exception: the whole reply is refused.
  EXPECT_THROW(AccountStatus::fromJson(json{{"suspended", true}, {"case", {{"code", 5}}}}, 0),
               AccountStatusFormatError);
}

// A backend stand-in for the service's two needs.
struct FakeModeration {
  std::optional<std::string> user = "u1";
  json statusReply = json::object();
  std::vector<std::string> calls;
  std::vector<json> params;
  // Looked up with operator[], so a call without a prepared reply gets a JSON null.
  std::map<std::string, json> replies;
  // Checked after the call is recorded, so failed calls still show up in count().
  bool fail = false;
  // While set, calls are recorded and then wait here until the test completes it.
  std::shared_ptr<Completer<void>> gate;

  // Both lambdas capture this, so the fake has to outlive the service that holds them.
  AccountStatusService::Deps deps() {
    AccountStatusService::Deps d;
    d.currentUserId = [this] { return user; };
    d.rpc = [this](std::string name, json p) -> Task<json> {
      calls.push_back(name);
      params.push_back(p);
      if (gate) {
        // The local copy keeps the completer alive during the wait, even if the test replaces gate
        // meanwhile.
        auto g = gate;
        co_await g->future();
      }
      if (fail) throw std::runtime_error("sem rede");
      if (name == "me_account_status") co_return statusReply;
      co_return replies[name];
    };
    return d;
  }
  // Searches from the newest call back. The index is tested before it is decremented, so two calls
  // visit 1 and then 0 and an empty list visits nothing; a name never called gives a JSON null.
  json lastParams(const std::string& name) const {
    for (size_t i = calls.size(); i-- > 0;)
      if (calls[i] == name) return params[i];
    return nullptr;
  }
  int count(const std::string& name) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
  }
};

class AccountStatusServiceTest : public ::testing::Test {
 protected:
  FakeClock clock_;
  FakeModeration backend_;
  std::unique_ptr<AccountStatusService> service_;
  int notified_ = 0;
  Subscription sub_;

  void SetUp() override {
    service_ = std::make_unique<AccountStatusService>(backend_.deps());
    // SuspensionAwareHttpClient is built from an inner client alone, so the last test needs this
    // instance in place for its refreshes to reach backend_.
    AccountStatusService::setInstanceForTesting(service_.get());
    sub_ = service_->addListener([this] { ++notified_; });
  }
  // Pending tasks finish first, while the service and the backend still exist. The shared instance
  // is then cleared before the service is deleted, so it never points at a dead object.
  void TearDown() override {
    test::drainMainContext();
    sub_.reset();
    AccountStatusService::setInstanceForTesting(nullptr);
    service_.reset();
  }
  // The end is counted from the server's time, which defaults to the device clock; a negative ms
  // gives a case already over. A warning and a return notice come along so that tests can see them
  // being hidden.
  void suspendFor(int64_t ms, const std::optional<int64_t>& serverNowMs = std::nullopt) {
    int64_t now = serverNowMs.value_or(clock_.nowMs());
    backend_.statusReply = {{"now", isoMs(now)},
                            {"suspended", true},
                            {"case", {{"code", "C1"}, {"ends_at", isoMs(now + ms)}}},
                            {"warning", {{"id", "w1"}, {"message", "Cuidado"}}},
                            {"returned", {{"lift_kind", "expired"}}}};
  }
};

// Traced in seconds: a call at 0, none at 59, a forced one at 59, and a failing one at 119. At 149
// only 30 s have passed since the failure, so the count stays at 3. The failure does not notify,
// which leaves notified_ at 2.
TEST_F(AccountStatusServiceTest, UnforcedRefreshesReachTheBackendOncePerMinute) {
  runTask(service_->refresh());
  clock_.advance(59s);
  runTask(service_->refresh());
  EXPECT_EQ(backend_.count("me_account_status"), 1);
  runTask(service_->refresh(true));
  EXPECT_EQ(backend_.count("me_account_status"), 2);
  clock_.advance(60s);
  backend_.fail = true;
  runTask(service_->refresh());  // never fails, and a failed attempt counts too
  EXPECT_EQ(notified_, 2);
  backend_.fail = false;
  clock_.advance(30s);
  runTask(service_->refresh());
  EXPECT_EQ(backend_.count("me_account_status"), 3);
}

TEST_F(AccountStatusServiceTest, ConcurrentRefreshesShareOneCall) {
  // The gate keeps the first call open until both refreshes have started; without it the first
  // could finish early and the second would rightly make its own call.
  backend_.gate = std::make_shared<Completer<void>>();
  auto a = launch(service_->refresh(true));
  auto b = launch(service_->refresh(true));
  test::drainMainContext();
  backend_.gate->complete();
  test::runUntil([&] { return a.done() && b.done(); });
  EXPECT_EQ(backend_.count("me_account_status"), 1);
}

TEST_F(AccountStatusServiceTest, SuspensionHidesNoticesAndEndsOnTheServerClock) {
  // The device runs 10 minutes fast; the case ends 30 minutes after server time.
  int64_t serverNow = clock_.nowMs() - 600'000;
  // On the device clock the end lies 1,200 s ahead. After 1,799 s the device is 599 s past it, but
  // server time is still 1 s short, so the offset taken from "now" must be applied.
  suspendFor(1'800'000, serverNow);
  runTask(service_->refresh(true));
  ASSERT_TRUE(service_->isSuspended());
  EXPECT_FALSE(service_->warning());
  EXPECT_FALSE(service_->returnNotice());
  clock_.advance(1'799s);  // 10 min early on the device clock: still suspended
  EXPECT_TRUE(service_->isSuspended());
  int before = notified_;
  // Set before the clock moves, because the refresh started by the timer reads it.
  backend_.statusReply = {{"now", isoMs(serverNow + 1'802'000)},
                          {"warning", {{"id", "w1"}, {"message", "Cuidado"}}}};
  clock_.advance(3s);  // end + 2 s: the boundary timer notifies, then refreshes
  EXPECT_FALSE(service_->isSuspended());
  EXPECT_GE(notified_, before + 1);
  test::drainMainContext();
  EXPECT_EQ(backend_.count("me_account_status"), 2);
  ASSERT_TRUE(service_->warning());
  EXPECT_EQ(service_->warning()->id, "w1");
}

// The timer is due 2 s after the end, and that moment must lie within 48 h. An end at 48 h less 2
// s is due at exactly 48 h and gets one, 49 h gets none, and an end 1 s ago is due in 1 s. Each
// refresh replaces the former timer.
TEST_F(AccountStatusServiceTest, BoundaryTimerOnlyWithinTwoDays) {
  suspendFor(49LL * 3'600'000);
  runTask(service_->refresh(true));
  EXPECT_EQ(clock_.pendingTimers(), 0u);
  suspendFor(48LL * 3'600'000 - 2'000);
  runTask(service_->refresh(true));
  EXPECT_EQ(clock_.nextDueInMs(), 48LL * 3'600'000);
  backend_.statusReply = {{"suspended", true}, {"case", {{"code", "P"}}}};  // permanent
  runTask(service_->refresh(true));
  EXPECT_EQ(clock_.pendingTimers(), 0u);
  // Ended a second ago: still gets its timer.
  suspendFor(-1000);
  runTask(service_->refresh(true));
  EXPECT_FALSE(service_->isSuspended());
  EXPECT_EQ(clock_.nextDueInMs(), 1000);
}

TEST_F(AccountStatusServiceTest, UserChangeAndSignOutForgetTheStatus) {
  suspendFor(3'600'000);
  runTask(service_->refresh(true));
  ASSERT_TRUE(service_->status());
  // Without a user even a forced refresh drops the held status and its timer.
  backend_.user.reset();
  runTask(service_->refresh(true));
  EXPECT_FALSE(service_->status());
  EXPECT_EQ(clock_.pendingTimers(), 0u);
  int before = notified_;
  service_->clear();  // nothing held: no notification
  EXPECT_EQ(notified_, before);
}

TEST_F(AccountStatusServiceTest, AcknowledgementsEditTheHeldStatus) {
  backend_.statusReply = {{"warning", {{"id", "w1"}, {"message", "Cuidado"}}},
                          {"returned", {{"lift_kind", "error"}}}};
  runTask(service_->refresh(true));
  // The text "true" is not accepted as success, so the warning has to stay.
  backend_.replies["me_account_ack_warning"] = {{"success", "true"}};
  EXPECT_FALSE(runTask(service_->acknowledgeWarning("w1")));
  EXPECT_TRUE(service_->warning());
  backend_.replies["me_account_ack_warning"] = {{"success", true}};
  // The warning is left out here so that a later refresh cannot bring it back.
  backend_.statusReply = {{"returned", {{"lift_kind", "error"}}}};
  EXPECT_TRUE(runTask(service_->acknowledgeWarning("w1")));
  EXPECT_FALSE(service_->warning());
  EXPECT_EQ(backend_.lastParams("me_account_ack_warning"), (json{{"p_warning_id", "w1"}}));
  test::drainMainContext();

  backend_.fail = true;  // the return notice goes locally even when the call fails
  runTask(service_->acknowledgeReturn());
  EXPECT_FALSE(service_->returnNotice());
}

// Length is judged after trimming: 29 letters plus 4 spaces make 33 characters and are still too
// short. Bodies outside 30 to 2000 are refused without a backend call.
TEST_F(AccountStatusServiceTest, AppealLengthsAndBackendCodes) {
  std::string pad = "  ";
  EXPECT_EQ(runTask(service_->submitAppeal(pad + std::string(29, 'a') + pad)),
            AppealSubmitError::tooShort);
  EXPECT_EQ(runTask(service_->submitAppeal(std::string(2001, 'a'))), AppealSubmitError::tooLong);
  EXPECT_EQ(backend_.count("me_account_appeal"), 0);
  // Characters count in UTF-16 units: 30 accented letters are 30, not 60 bytes' worth.
  std::string accented;
  for (int i = 0; i < 30; ++i) accented += "é";
  backend_.replies["me_account_appeal"] = {{"success", true}};
  EXPECT_EQ(runTask(service_->submitAppeal(accented)), std::nullopt);
  EXPECT_EQ(backend_.lastParams("me_account_appeal")["p_body"], accented);
  EXPECT_EQ(backend_.calls.back(), "me_account_status");  // refreshed before answering

  // The 2000-character body sits on the upper limit, so it passes the local check and the result
  // comes from the reply. A reply without a known code, such as an array, counts as notAllowed.
  struct Row {
    json reply;
    std::optional<AppealSubmitError> result;
  } rows[] = {{{{"error", "body_too_short"}}, AppealSubmitError::tooShort},
              {{{"error", "body_too_long"}}, AppealSubmitError::tooLong},
              {{{"error", "not_suspended"}}, AppealSubmitError::notSuspended},
              {{{"error", "already_appealed"}}, AppealSubmitError::notAllowed},
              {json::array(), AppealSubmitError::notAllowed}};
  for (const auto& r : rows) {
    backend_.replies["me_account_appeal"] = r.reply;
    EXPECT_EQ(runTask(service_->submitAppeal(std::string(2000, 'b'))), r.result) << r.reply.dump();
  }
  backend_.fail = true;
  EXPECT_EQ(runTask(service_->submitAppeal(std::string(30, 'c'))), AppealSubmitError::network);
}

TEST_F(AccountStatusServiceTest, SuspendedRepliesTriggerAtMostOneRefreshPerFiveSeconds) {
  auto inner = std::make_shared<test::FakeHttpClient>();
  inner->on("POST", "/rest/v1/", [](const HttpRequest&) {
    return test::FakeHttpClient::json(403, R"({"code":"42501","message":"account_suspended"})");
  });
  inner->on("POST", "/auth/v1/", [](const HttpRequest&) {
    return test::FakeHttpClient::json(403, R"({"message":"account_suspended"})");
  });
  // The body is 70,000 spaces plus 17 characters. It must come back whole and start no refresh,
  // although it contains the marker.
  inner->on("GET", "/rest/v1/big", [](const HttpRequest&) {
    return test::FakeHttpClient::json(403, std::string(70'000, ' ') + "account_suspended");
  });
  SuspensionAwareHttpClient http(inner);
  auto post = [&](const std::string& path) {
    HttpRequest r;
    r.method = "POST";
    r.url = "http://127.0.0.1:1" + path;
    return runTask(http.send(r));
  };
  post("/auth/v1/token");
  test::drainMainContext();
  EXPECT_EQ(backend_.count("me_account_status"), 0);
  // The method keeps its default, which has to match the GET handler above.
  HttpRequest big;
  big.url = "http://127.0.0.1:1/rest/v1/big";
  EXPECT_EQ(runTask(http.send(big)).body.size(), 70'017u);
  test::drainMainContext();
  EXPECT_EQ(backend_.count("me_account_status"), 0);

  // All 50 replies arrive at the same clock time, so they share one refresh.
  for (int i = 0; i < 50; ++i) {
    HttpResponse res = post("/rest/v1/rpc/me_x");
    EXPECT_EQ(res.status, 403);  // handed back unchanged
    EXPECT_NE(res.body.find("account_suspended"), std::string::npos);
  }
  test::drainMainContext();
  EXPECT_EQ(backend_.count("me_account_status"), 1);
  clock_.advance(4999ms);
  post("/rest/v1/rpc/me_x");
  test::drainMainContext();
  EXPECT_EQ(backend_.count("me_account_status"), 1);
  // Completes the 5,000 ms. The second refresh comes well within the one-minute limit on unforced
  // ones, so that limit does not hold back refreshes started by suspended replies.
  clock_.advance(1ms);
  post("/rest/v1/rpc/me_x");
  test::drainMainContext();
  EXPECT_EQ(backend_.count("me_account_status"), 2);
}

}  // namespace
}  // namespace pexaro
