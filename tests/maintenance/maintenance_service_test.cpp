/*
 * Drives the maintenance service through a fake clock and a fake data API, and checks when it
 * sends requests, when it wakes listeners and what it reports as down. The fixture wires both
 * fakes into the service and counts notifications, so a test usually sets the document, refreshes,
 * advances the clock and compares counters. Time moves only when a test or the fake API moves it,
 * which makes the limits exact to the millisecond. Tests that need a request in flight set a gate
 * and complete it later.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "core/async/completer.h"
#include "core/maintenance/maintenance_service.h"
#include "core/utils/date_time.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using namespace std::chrono_literals;
using test::FakeClock;
using test::launch;
using test::runTask;

std::string iso(int64_t ms) {
  return DateTime::fromEpochMs(ms, true).toIso();
}

// A data API stand-in: serves `doc`, counts requests, can fail, hold or take time.
struct FakeStatusApi {
  Json doc;
  int calls = 0;
  bool fail = false;
  int64_t takesMs = 0;
  // While set, each request waits here until the test completes it; null lets requests through at
  // once.
  std::shared_ptr<Completer<void>> gate;
  // One entry per request, in order: whether it carried a Cache-Control header.
  std::vector<bool> busted;
  std::optional<Json> cache;
  int cacheWrites = 0;
  bool adminTrue = false;

  // The callbacks capture this object and the clock by reference, so both must outlive the
  // service. The fixture declares them before service_ for that reason.
  MaintenanceService::Deps deps(FakeClock& clock) {
    MaintenanceService::Deps d;
    d.fetchStatus = [this, &clock](HttpHeaders headers) -> Task<Json> {
      ++calls;
      busted.push_back(headers.get("Cache-Control").has_value());
      if (gate) {
        // The local copy keeps the completer alive across the wait, even if a test replaces or
        // clears the gate.
        auto g = gate;
        co_await g->future();
      }
      // Moves the clock in mid-request, so the service sees different times before and after. A
      // failing request takes its time too, since the throw comes later.
      if (takesMs) clock.setNowMs(clock.nowMs() + takesMs);
      if (fail) throw std::runtime_error("sem rede");
      // Read when the request finishes, not when it starts: a change to doc made while the gate is
      // closed is what gets served.
      co_return doc;
    };
    d.readCache = [this] { return cache; };
    d.writeCache = [this](const Json& v) {
      cache = v;
      ++cacheWrites;
    };
    d.askAdmin = [this]() -> Task<nlohmann::json> { co_return nlohmann::json(adminTrue); };
    return d;
  }
};

class MaintenanceServiceTest : public ::testing::Test {
 protected:
  FakeClock clock_;
  FakeStatusApi api_;
  std::unique_ptr<MaintenanceService> service_;
  int notified_ = 0;
  Subscription sub_;

  void SetUp() override {
    // The starting document has no windows and a server time equal to the device's, so a test
    // begins with nothing down.
    api_.doc = statusDoc(clock_.nowMs(), Json(nullptr), Json::object());
    service_ = std::make_unique<MaintenanceService>(api_.deps(clock_));
    sub_ = service_->addListener([this] { ++notified_; });
  }
  void TearDown() override {
    // The order matters: the listener goes before the service it is attached to, and the loop is
    // drained last, while clock_ and api_ still exist for work that is pending.
    sub_.reset();
    service_.reset();
    test::drainMainContext();
  }

  static Json windowAt(const std::string& id, int64_t startMs, int64_t endMs) {
    return Json{{"id", id}, {"starts_at", iso(startMs)}, {"ends_at", iso(endMs)}};
  }
  static Json statusDoc(int64_t nowMs, Json full, Json features) {
    return Json{{"v", 1}, {"now", iso(nowMs)}, {"full", full}, {"features", features}};
  }
  // Swallows the fake's network error so the test can go on to check state. A test that expects an
  // exception runs service_->refresh itself.
  void refresh(bool force = false, bool bust = false) {
    try {
      runTask(service_->refresh(force, bust));
    } catch (const std::runtime_error&) {
    }
  }
};

// Timeline in seconds: 0 requests, 100 is skipped, 300 requests, 302 is skipped though forced, 303
// requests and fails, 308 is skipped, 313 requests. Force lifts the 300 s limit but not the short
// lock, which is 3 s after a success and 10 s after a failure.
TEST_F(MaintenanceServiceTest, ThrottlesRequestsByStalenessAndNetworkLock) {
  refresh();
  EXPECT_EQ(api_.calls, 1);
  EXPECT_EQ(notified_, 1);
  clock_.advance(100s);
  refresh();  // status loaded, less than 300 s since the attempt
  EXPECT_EQ(api_.calls, 1);
  clock_.advance(200s);
  refresh();
  EXPECT_EQ(api_.calls, 2);
  clock_.advance(2s);
  refresh(true);  // forced, but within 3 s of a good attempt
  EXPECT_EQ(api_.calls, 2);
  clock_.advance(1s);
  api_.fail = true;
  refresh(true);
  EXPECT_EQ(api_.calls, 3);
  EXPECT_TRUE(service_->lastAttemptFailed());
  EXPECT_TRUE(service_->hasStatus());  // a failure keeps the last status
  clock_.advance(5s);
  refresh(true);  // 10 s after a failure
  EXPECT_EQ(api_.calls, 3);
  clock_.advance(5s);
  api_.fail = false;
  refresh(true);
  EXPECT_EQ(api_.calls, 4);
}

TEST_F(MaintenanceServiceTest, BustsTheEdgeCacheAtMostOncePerMinute) {
  refresh(true, true);
  clock_.advance(30s);
  refresh(true, true);
  clock_.advance(31s);
  refresh(true, true);
  // The third request comes 61 s after the first but only 31 s after the second, so the minute
  // runs from the last request that carried the header.
  EXPECT_EQ(api_.busted, (std::vector<bool>{true, false, true}));
}

TEST_F(MaintenanceServiceTest, ConcurrentRefreshesShareOneRequest) {
  api_.gate = std::make_shared<Completer<void>>();
  auto a = launch(service_->refresh());
  // Asks for force and a cache bust, yet joins the request already in flight instead of starting
  // its own.
  auto b = launch(service_->refresh(true, true));
  test::drainMainContext();
  api_.gate->complete();
  test::runUntil([&] { return a.done() && b.done(); });
  EXPECT_EQ(api_.calls, 1);
  EXPECT_EQ(notified_, 1);
}

TEST_F(MaintenanceServiceTest, UnusableDocumentChangesNothing) {
  refresh();
  api_.doc["v"] = 2;
  clock_.advance(301s);
  refresh();
  // The request was made and counted, but a document of another version is treated as a failed
  // attempt and wakes no listener.
  EXPECT_EQ(api_.calls, 2);
  EXPECT_EQ(notified_, 1);
  EXPECT_TRUE(service_->lastAttemptFailed());
  // A text field of the wrong kind is an error of the refresh.
  api_.doc = statusDoc(clock_.nowMs(), windowAt("f", clock_.nowMs(), clock_.nowMs() + 1000), {});
  api_.doc["full"]["title"] = 3;
  // Gets past the 10 s lock that follows the failed attempt above.
  clock_.advance(11s);
  EXPECT_THROW(runTask(service_->refresh(true)), MaintenanceFormatError);
  EXPECT_FALSE(service_->isFullyDown());
}

TEST_F(MaintenanceServiceTest, SkewIsMeasuredAtTheRequestMidpoint) {
  // The device runs 10 minutes fast; the request takes 4 s.
  int64_t serverNow = clock_.nowMs() - 600'000 + 2'000;
  int64_t start = clock_.nowMs() - 600'000 + 3'600'000;
  api_.takesMs = 4000;
  api_.doc = statusDoc(serverNow, windowAt("f", start, start + 3'600'000), {});
  refresh();
  // The request runs from device time D to D + 4 s, so its midpoint is D + 2 s. The server
  // reported D - 600 s + 2 s, which gives exactly -600 s. Measuring at the start would give -598
  // s, at the end -602 s.
  EXPECT_EQ(service_->skewUs(), -600'000'000);
  EXPECT_FALSE(service_->isFullyDown());
  // Device 12:10 is server 12:00, the window's start.
  clock_.setNowMs(start + 600'000);
  EXPECT_TRUE(service_->isFullyDown());
  // One millisecond back and the app is up again, so the answer follows the corrected clock and is
  // not latched.
  clock_.setNowMs(start + 600'000 - 1);
  EXPECT_FALSE(service_->isFullyDown());
}

TEST_F(MaintenanceServiceTest, BoundaryTimerWakesListenersAtEachEdgeAndSleepsAtMostAnHour) {
  int64_t now = clock_.nowMs();
  api_.doc =
      statusDoc(now, Json(nullptr), Json{{"timer", windowAt("t", now + 600'000, now + 1'200'000)}});
  refresh();
  ASSERT_EQ(notified_, 1);
  // Exactly at the edge nothing fires. The wake comes 1 s later, when listeners that ask again
  // find the window already active.
  clock_.advance(600s);
  EXPECT_EQ(notified_, 1);
  clock_.advance(1s);  // 1 s after the start
  EXPECT_EQ(notified_, 2);
  EXPECT_TRUE(service_->isFeatureDown(MaintenanceFeature::timer));
  EXPECT_FALSE(service_->isFeatureDown(MaintenanceFeature::ai));
  EXPECT_FALSE(service_->isFullyDown());
  clock_.advance(600s);
  EXPECT_EQ(notified_, 3);
  EXPECT_FALSE(service_->isFeatureDown(MaintenanceFeature::timer));
  // With both edges behind it the service has nothing to wait for and leaves no timer armed.
  EXPECT_EQ(clock_.pendingTimers(), 0u);

  // Three hours away: wakes after one hour, then again.
  now = clock_.nowMs();
  api_.doc = statusDoc(now, windowAt("f", now + 3 * 3'600'000, now + 4 * 3'600'000), {});
  refresh(true);
  int before = notified_;
  // The start is three hours off, but the sleep is capped at one hour. After that wake two hours
  // remain, so the next sleep is a full hour again.
  EXPECT_EQ(clock_.nextDueInMs(), 3'600'000);
  clock_.advance(3600s);
  EXPECT_EQ(notified_, before + 1);
  EXPECT_EQ(clock_.nextDueInMs(), 3'600'000);
}

TEST_F(MaintenanceServiceTest, AdminBypassStopsBlockingButKeepsUpcoming) {
  int64_t now = clock_.nowMs();
  api_.doc = statusDoc(now, windowAt("f", now - 1000, now + 3'600'000),
                       Json{{"ai", windowAt("a", now + 7'200'000, now + 9'000'000)}});
  refresh();
  EXPECT_TRUE(service_->isFullyDown());
  // A negative answer from the server changes nothing; only a true one lifts the block.
  EXPECT_FALSE(runTask(service_->tryAdminBypass()));
  EXPECT_TRUE(service_->isFullyDown());
  api_.adminTrue = true;
  EXPECT_TRUE(runTask(service_->tryAdminBypass()));
  EXPECT_FALSE(service_->isFullyDown());
  EXPECT_FALSE(service_->blockingWindow(MaintenanceFeature::ai));
  ASSERT_TRUE(service_->upcomingWindow());
  // The bypass hides what blocks now, while the window two hours ahead is still announced.
  EXPECT_EQ(service_->upcomingWindow()->id, "a");
}

TEST_F(MaintenanceServiceTest, UpcomingWindowHonoursNoticeFrom) {
  int64_t now = clock_.nowMs();
  Json early = windowAt("early", now + 3'600'000, now + 4'000'000);
  early["notice_from"] = iso(now + 60'000);
  api_.doc =
      statusDoc(now, Json(nullptr),
                Json{{"ai", early}, {"timer", windowAt("late", now + 7'200'000, now + 8'000'000)}});
  refresh();
  // "early" starts first but may not be announced for another 60 s, so "late" is reported until
  // then.
  EXPECT_EQ(service_->upcomingWindow()->id, "late");
  clock_.advance(60s);
  EXPECT_EQ(service_->upcomingWindow()->id, "early");
}

TEST_F(MaintenanceServiceTest, SplashHydratesFromCacheThenWaitsTwoSeconds) {
  int64_t now = clock_.nowMs();
  Json cached = statusDoc(now, windowAt("f", now - 1000, now + 60'000), {});
  cached["_skew_ms"] = 1500;
  api_.cache = cached;
  api_.gate = std::make_shared<Completer<void>>();
  auto splash = launch(service_->initializeOnSplash());
  test::drainMainContext();
  EXPECT_TRUE(service_->hasStatus());
  // The cached document carries the skew in milliseconds, so 1500 becomes 1,500,000 microseconds.
  EXPECT_EQ(service_->skewUs(), 1'500'000);
  EXPECT_EQ(notified_, 0);  // hydration alone is silent
  clock_.advance(1999ms);
  EXPECT_FALSE(splash.done());
  clock_.advance(1ms);
  EXPECT_TRUE(splash.done());
  // The splash gives up waiting after 2 s and wakes listeners with the cached status; the request
  // itself goes on.
  EXPECT_EQ(notified_, 1);
  api_.gate->complete();  // the late answer still lands
  test::drainMainContext();
  EXPECT_EQ(notified_, 2);
  EXPECT_EQ(api_.cacheWrites, 1);
  // The skew is written next to the document, so a later start can correct the clock before the
  // network answers.
  EXPECT_EQ(api_.cache->at("_skew_ms").get<int64_t>(), service_->skewUs() / 1000);
}

TEST_F(MaintenanceServiceTest, SplashWithoutCacheWaitsSixSeconds) {
  api_.gate = std::make_shared<Completer<void>>();
  auto splash = launch(service_->initializeOnSplash());
  clock_.advance(5999ms);
  EXPECT_FALSE(splash.done());
  clock_.advance(1ms);
  EXPECT_TRUE(splash.done());
  // Running out of time is a normal end for the splash, not an error.
  EXPECT_FALSE(splash.failed());
  // Releases the held request so that it can finish before the fixture is torn down.
  api_.gate->complete();
  test::drainMainContext();
}

}  // namespace
}  // namespace pexaro
