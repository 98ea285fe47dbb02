// The avatar SVG service over a scripted HTTP client (single flight, slots, back-off, token
// rules, memory limits) and the config cache's batching over a fake backend.

#include <gtest/gtest.h>

#include <deque>

#include "backend/fake_http_client.h"
#include "core/async/completer.h"
#include "core/prefs/preferences_store.h"
#include "core/services/avatar_disk_store.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "core/user/avatar_cache_service.h"
#include "core/user/avatar_svg_service.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using test::FakeClock;
using test::launch;
using test::TempDir;

// Every request waits until the test answers it.
class GateHttpClient : public HttpClient {
 public:
  struct Pending {
    HttpRequest request;
    std::shared_ptr<Completer<HttpResponse>> reply;
  };
  Task<HttpResponse> send(HttpRequest request) override {
    auto reply = std::make_shared<Completer<HttpResponse>>();
    pending.push_back({request, reply});
    all.push_back(request);
    co_return co_await reply->future();
  }
  Task<HttpResponse> sendStreaming(HttpRequest request, HttpLineHandler) override {
    return send(std::move(request));
  }
  void answer(size_t i, int status, std::string body) {
    HttpResponse r;
    r.status = status;
    r.body = std::move(body);
    auto reply = pending[i].reply;
    pending.erase(pending.begin() + static_cast<long>(i));
    reply->complete(std::move(r));
  }
  std::deque<Pending> pending;
  std::vector<HttpRequest> all;
};

const std::string kSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"/>";
const std::string kAvatarBase = "https://avatars.example";

struct SvgFixture : ::testing::Test {
  FakeClock clock;
  TempDir dir{"pexaro-avatar-svg"};
  std::shared_ptr<GateHttpClient> http = std::make_shared<GateHttpClient>();
  std::vector<bool> tokenCalls;
  std::optional<std::string> token = "tok-1";
  std::unique_ptr<AvatarSvgService> service;

  void SetUp() override {
    AvatarSvgService::Parts parts;
    parts.http = http;
    parts.disk = std::make_shared<AvatarDiskStore>(dir.path() / "avatars");
    parts.serviceBase = kAvatarBase;
    parts.token = [this](bool force) -> Task<std::optional<std::string>> {
      tokenCalls.push_back(force);
      auto t = force && token ? std::optional<std::string>("tok-2") : token;
      co_return t;
    };
    service = AvatarSvgService::custom(std::move(parts));
  }
  std::string url(const std::string& seed) { return kAvatarBase + "/v1/avatar/micah?seed=" + seed; }
};

TEST_F(SvgFixture, ConcurrentViewsShareOneRequestWithTheSessionToken) {
  std::vector<test::TaskHandle<std::optional<std::string>>> views;
  for (int i = 0; i < 10; ++i) views.push_back(launch(service->load(url("a"))));
  ASSERT_EQ(http->all.size(), 1u);
  EXPECT_EQ(http->all[0].headers.get("Authorization"), "Bearer tok-1");
  EXPECT_EQ(http->all[0].headers.get("Accept"), "image/svg+xml");
  EXPECT_FALSE(http->all[0].followRedirects);
  http->answer(0, 200, "  \n" + kSvg);
  for (auto& v : views) {
    ASSERT_TRUE(v.done());
    EXPECT_EQ(v.result(), "  \n" + kSvg);
  }
  EXPECT_TRUE(service->peek(url("a")));
  // A fresh service (a restart) reads the disk copy without asking the network.
  AvatarSvgService::Parts parts;
  parts.http = http;
  parts.disk = std::make_shared<AvatarDiskStore>(dir.path() / "avatars");
  parts.serviceBase = kAvatarBase;
  parts.token = [](bool) -> Task<std::optional<std::string>> { co_return "x"; };
  auto restarted = AvatarSvgService::custom(std::move(parts));
  auto again = launch(restarted->load(url("a")));
  ASSERT_TRUE(again.done());
  EXPECT_TRUE(again.result());
  EXPECT_EQ(http->all.size(), 1u);
}

TEST_F(SvgFixture, FailuresBackOffByKind) {
  struct Case {
    const char* what;
    int status;
    std::string body;
    int64_t backoffMs;
  };
  const Case cases[] = {
      {"404", 404, "", 600'000},
      {"400", 400, "", 600'000},
      {"500", 500, "", 20'000},
      {"redirect", 302, "", 20'000},
      {"xml declaration", 200, "<?xml version=\"1.0\"?>" + kSvg, 600'000},
      {"too long", 200, "<svg>" + std::string(204'800, ' ') + "</svg>", 600'000},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string u = url("f" + std::to_string(n++));
    auto first = launch(service->load(u));
    ASSERT_EQ(http->pending.size(), 1u);
    http->answer(0, c.status, c.body);
    ASSERT_TRUE(first.done());
    EXPECT_FALSE(first.result());
    size_t before = http->all.size();
    clock.advance(std::chrono::milliseconds(c.backoffMs - 1));
    auto blocked = launch(service->load(u));
    ASSERT_TRUE(blocked.done());
    EXPECT_FALSE(blocked.result());
    EXPECT_EQ(http->all.size(), before);
    clock.advance(std::chrono::milliseconds(1));
    auto retried = launch(service->load(u));
    EXPECT_EQ(http->all.size(), before + 1);
    http->answer(0, 200, kSvg);
    EXPECT_TRUE(retried.result());
  }
}

TEST_F(SvgFixture, TimeOutAndMissingSessionBackOffTwentySeconds) {
  auto slow = launch(service->load(url("slow")));
  clock.advance(std::chrono::milliseconds(12'000));
  ASSERT_TRUE(slow.done());
  EXPECT_FALSE(slow.result());
  EXPECT_TRUE(service->backingOff(url("slow")));
  clock.advance(std::chrono::milliseconds(20'000));
  EXPECT_FALSE(service->backingOff(url("slow")));
  http->answer(0, 200, kSvg);  // the late reply goes nowhere

  token.reset();
  size_t before = http->all.size();
  auto none = launch(service->load(url("nosession")));
  ASSERT_TRUE(none.done());
  EXPECT_FALSE(none.result());
  EXPECT_EQ(http->all.size(), before);
  EXPECT_TRUE(service->backingOff(url("nosession")));
}

TEST_F(SvgFixture, RefusedTokenIsRefreshedOnce) {
  auto v = launch(service->load(url("r")));
  http->answer(0, 401, "");
  ASSERT_EQ(http->pending.size(), 1u);
  EXPECT_EQ(http->pending[0].request.headers.get("Authorization"), "Bearer tok-2");
  http->answer(0, 200, kSvg);
  EXPECT_EQ(v.result(), kSvg);
  EXPECT_EQ(tokenCalls, (std::vector<bool>{false, true}));
}

TEST_F(SvgFixture, TokenGoesOnlyToTheServiceHostOverHttps) {
  const std::pair<std::string, bool> cases[] = {
      {kAvatarBase + "/v1/avatar/micah?seed=a", true},
      {"https://AVATARS.example:443/v1/avatar/micah?seed=a", true},
      {"http://avatars.example/v1/avatar/micah?seed=a", false},
      {"https://avatars.example.evil.com/v1/avatar/micah?seed=a", false},
      {"https://user@avatars.example/v1/avatar/micah?seed=a", false},
      {"https://avatars.example:8443/v1/avatar/micah?seed=a", false},
      {"file:///etc/passwd", false},
  };
  for (const auto& [address, allowed] : cases)
    EXPECT_EQ(service->mayCarryToken(address), allowed) << address;

  auto refused = launch(service->load("https://elsewhere.example/v1/avatar/micah?seed=a"));
  ASSERT_TRUE(refused.done());
  EXPECT_FALSE(refused.result());
  EXPECT_TRUE(http->all.empty());

  AvatarSvgService::Parts local;
  local.http = http;
  local.serviceBase = "http://127.0.0.1:54321/avatars";
  auto dev = AvatarSvgService::custom(std::move(local));
  EXPECT_TRUE(dev->mayCarryToken("http://127.0.0.1:54321/avatars/v1/avatar/micah?seed=a"));
  EXPECT_FALSE(dev->mayCarryToken("http://127.0.0.1:9999/avatars/v1/avatar/micah?seed=a"));
}

TEST_F(SvgFixture, SixRequestsAtOnceWaitersServedInArrivalOrder) {
  std::vector<test::TaskHandle<std::optional<std::string>>> views;
  for (int i = 0; i < 8; ++i) views.push_back(launch(service->load(url("c" + std::to_string(i)))));
  EXPECT_EQ(http->all.size(), 6u);
  EXPECT_EQ(service->activeRequests(), 6);
  http->answer(0, 200, kSvg);
  ASSERT_EQ(http->all.size(), 7u);
  EXPECT_EQ(http->all[6].url, url("c6"));
  http->answer(0, 404, "");
  ASSERT_EQ(http->all.size(), 8u);
  EXPECT_EQ(http->all[7].url, url("c7"));
  while (!http->pending.empty()) http->answer(0, 200, kSvg);
  EXPECT_EQ(service->activeRequests(), 0);
}

TEST_F(SvgFixture, MemoryKeepsFiveHundredMostRecentlyPeeked) {
  for (int i = 0; i < 501; ++i) {
    auto v = launch(service->load(url("m" + std::to_string(i))));
    http->answer(0, 200, kSvg);
    if (i == 499) {
      EXPECT_TRUE(service->peek(url("m0")));  // m0 becomes the most recent
    }
  }
  EXPECT_EQ(service->memoryEntries(), 500u);
  EXPECT_TRUE(service->peek(url("m0")));
  EXPECT_FALSE(service->peek(url("m1")));
  EXPECT_EQ(service->memoryBytes(), 500u * 2 * kSvg.size());
}

// The config cache against a fake backend that records each batch.
struct CacheFixture : ::testing::Test {
  FakeClock clock;
  TempDir dir{"pexaro-avatar-cache"};
  std::shared_ptr<test::FakeHttpClient> http = std::make_shared<test::FakeHttpClient>();
  std::vector<nlohmann::json> batches;
  bool failBatches = false;
  bool signOutWhileSent = false;

  void SetUp() override {
    PreferencesStore::useFileForTesting(dir.file("prefs.json"));
    http->on("POST", "/rest/v1/rpc/get_public_avatars", [this](const HttpRequest& r) {
      auto body = nlohmann::json::parse(r.body);
      batches.push_back(body["p_user_ids"]);
      if (signOutWhileSent) cache().clearMemory();
      if (failBatches) return test::FakeHttpClient::json(500, R"({"message":"boom"})");
      nlohmann::json rows = nlohmann::json::array();
      for (const auto& id : body["p_user_ids"]) {
        std::string s = id;
        if (s.rfind("none", 0) == 0) continue;  // no such user
        rows.push_back(
            {{"user_id", s},
             {"avatar_config", s.rfind("null", 0) == 0
                                   ? nlohmann::json(nullptr)
                                   : nlohmann::json{{"style", "lorelei"}, {"seed", s}}}});
      }
      return test::FakeHttpClient::json(200, rows.dump());
    });
    SupabaseClient::resetInstance();
    test::runTask(SupabaseClient::initialize(SupabaseOptions{
        "http://127.0.0.1:1", "key", http, std::make_shared<MemorySessionStorage>(), nullptr}));
    AvatarCacheService::instance().resetForTesting();
  }
  void TearDown() override {
    AvatarCacheService::instance().resetForTesting();
    SupabaseClient::resetInstance();
  }
  AvatarCacheService& cache() { return AvatarCacheService::instance(); }
};

TEST_F(CacheFixture, RequestsWithinTwentyFiveMsShareOneBatch) {
  std::vector<test::TaskHandle<Json>> views;
  for (int i = 0; i < 40; ++i) {
    views.push_back(launch(cache().getConfigForUser("u" + std::to_string(i))));
    clock.advance(std::chrono::milliseconds(i == 20 ? 4 : 0));
  }
  views.push_back(launch(cache().getConfigForUser("u3")));  // same id, same batch
  EXPECT_TRUE(batches.empty());
  clock.advance(std::chrono::milliseconds(20));
  EXPECT_TRUE(batches.empty());
  clock.advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(test::runUntil([&] { return views.back().done(); }));
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].size(), 40u);
  EXPECT_EQ(views[3].result()["seed"], "u3");
  EXPECT_EQ(views.back().result()["seed"], "u3");

  // Answered from memory afterwards, and from disk after the memory entry expires.
  auto again = launch(cache().getConfigForUser("u5"));
  ASSERT_TRUE(again.done());
  clock.advance(std::chrono::minutes(31));
  auto disk = launch(cache().getConfigForUser("u5"));
  ASSERT_TRUE(disk.done());
  EXPECT_EQ(disk.result()["seed"], "u5");
  EXPECT_EQ(batches.size(), 1u);
}

TEST_F(CacheFixture, TheTwoHundredthPendingIdSendsAtOnce) {
  std::vector<test::TaskHandle<Json>> views;
  for (int i = 0; i < 201; ++i)
    views.push_back(launch(cache().getConfigForUser("b" + std::to_string(i))));
  ASSERT_TRUE(test::runUntil([&] { return views[199].done(); }));
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].size(), 200u);
  EXPECT_EQ(cache().pendingCount(), 1u);
  clock.advance(std::chrono::milliseconds(25));
  ASSERT_TRUE(test::runUntil([&] { return views[200].done(); }));
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[1], nlohmann::json::array({"b200"}));
  // 201 other users stored: the least recently used one is gone from memory.
  EXPECT_EQ(cache().recency().size(), 200u);
  EXPECT_FALSE(cache().hasMemoryEntry("b0"));
}

TEST_F(CacheFixture, MissingAndNullConfigsAreEmptyAndFailuresAreNotStored) {
  auto none = launch(cache().getConfigForUser("none-1"));
  auto null = launch(cache().getConfigForUser("null-1"));
  clock.advance(std::chrono::milliseconds(25));
  ASSERT_TRUE(test::runUntil([&] { return none.done() && null.done(); }));
  EXPECT_EQ(none.result(), Json::object());
  EXPECT_EQ(null.result(), Json::object());
  EXPECT_TRUE(PreferencesStore::instance().getString("avatar_cfg_v2_none-1"));

  failBatches = true;
  auto failed = launch(cache().getConfigForUser("x1"));
  clock.advance(std::chrono::milliseconds(25));
  ASSERT_TRUE(test::runUntil([&] { return failed.done(); }));
  EXPECT_EQ(failed.result(), Json::object());
  EXPECT_FALSE(cache().hasMemoryEntry("x1"));
  EXPECT_FALSE(PreferencesStore::instance().getString("avatar_cfg_v2_x1"));
}

// A reply that comes back after sign-out belongs to the account that left: nothing of it is kept.
TEST_F(CacheFixture, AReplyArrivingAfterSignOutIsNotStored) {
  signOutWhileSent = true;
  auto late = launch(cache().getConfigForUser("s1"));
  clock.advance(std::chrono::milliseconds(25));
  ASSERT_TRUE(test::runUntil([&] { return late.done(); }));
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(late.result(), Json::object());
  EXPECT_FALSE(cache().hasMemoryEntry("s1"));
  EXPECT_FALSE(PreferencesStore::instance().getString("avatar_cfg_v2_s1"));

  // The next account's requests are stored as usual.
  signOutWhileSent = false;
  auto next = launch(cache().getConfigForUser("s1"));
  clock.advance(std::chrono::milliseconds(25));
  ASSERT_TRUE(test::runUntil([&] { return next.done(); }));
  EXPECT_EQ(next.result()["seed"], "s1");
  EXPECT_TRUE(PreferencesStore::instance().getString("avatar_cfg_v2_s1"));
}

TEST_F(CacheFixture, DiskCopiesLastSevenDays) {
  auto put = [&](const char* id, int64_t ageMs) {
    Json doc = Json::object();
    doc["c"] = Json{{"style", "lorelei"}, {"seed", "disk"}};
    doc["t"] = clock.nowMs() - ageMs;
    PreferencesStore::instance().setString(std::string("avatar_cfg_v2_") + id, doc.dump());
  };
  put("d1", 604'800'000);
  put("d2", 604'800'001);
  auto kept = launch(cache().getConfigForUser("d1"));
  ASSERT_TRUE(kept.done());
  EXPECT_EQ(kept.result()["seed"], "disk");
  auto stale = launch(cache().getConfigForUser("d2"));
  EXPECT_FALSE(PreferencesStore::instance().getString("avatar_cfg_v2_d2"));
  clock.advance(std::chrono::milliseconds(25));
  ASSERT_TRUE(test::runUntil([&] { return stale.done(); }));
  EXPECT_EQ(stale.result()["seed"], "d2");
  EXPECT_EQ(batches.size(), 1u);
}

}  // namespace
}  // namespace pexaro
