// The announcements service and controller over a scripted backend, on a fake clock: the cached
// list first, silent refreshes, errors, the 30 s throttle and replies that arrive out of order.

#include <gtest/gtest.h>

#include <deque>

#include "core/async/completer.h"
#include "core/db/box_store.h"
#include "core/services/cache_service.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "features/screens/announcements/controllers/announcements_controller.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using nlohmann::json;
using test::runTask;

// Holds every table request until the test answers it, so replies can arrive in any order.
class GatedHttp : public HttpClient {
 public:
  // One open request: the address for the test to look at, and the completer that will end it.
  struct Pending {
    std::string url;
    std::shared_ptr<Completer<HttpResponse>> reply;
  };
  // The coroutine stops at the future until answer() or fail() completes it. The completer is
  // shared between this frame and the queue, so the entry can be erased while the sender still
  // waits.
  Task<HttpResponse> send(HttpRequest request) override {
    auto reply = std::make_shared<Completer<HttpResponse>>();
    pending.push_back({request.url, reply});
    ++requests;
    co_return co_await reply->future();
  }
  // Uses the same queue and never calls the line handler: a streamed request gets its whole body
  // at once, as a plain one does.
  Task<HttpResponse> sendStreaming(HttpRequest request, HttpLineHandler) override {
    return send(std::move(request));
  }
  // The index counts the requests open now, in the order they were sent. Erasing one moves the
  // later ones down: with two open, after answer(1) the older is still 0, but after answer(0) the
  // newer becomes 0.
  void answer(std::size_t index, int status, const json& body) {
    HttpResponse r;
    r.status = status;
    r.body = body.dump();
    r.headers.set("Content-Type", "application/json");
    // Copied out and erased before it is completed, as completing it can resume code that sends
    // another request and changes the queue. at() throws if nothing is waiting at that index.
    auto p = pending.at(index);
    pending.erase(pending.begin() + static_cast<long>(index));
    p.reply->complete(r);
    // Runs what was waiting for the reply, so a test can check the outcome on its next line.
    test::drainMainContext();
  }
  // Ends the request with an exception, as when there is no network, and not with an HTTP status:
  // the sender's co_await throws.
  void fail(std::size_t index) {
    auto p = pending.at(index);
    pending.erase(pending.begin() + static_cast<long>(index));
    p.reply->failWith(HttpError(HttpError::Kind::connection, "sem rede"));
    test::drainMainContext();
  }
  std::deque<Pending> pending;
  // Every request ever sent, while `pending` holds only the open ones. An unchanged count proves
  // that a read came from the cache or was held back.
  int requests = 0;
};

// Without `updated` the row counts as never edited: both times are the creation time.
json row(const std::string& id, const std::string& title, const std::string& created,
         const std::string& updated = "") {
  return json{{"id", id},
              {"title", title},
              {"content", "Texto de " + title},
              {"is_active", true},
              {"created_at", created},
              {"updated_at", updated.empty() ? created : updated}};
}

class AnnouncementsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The cache and the box store are shared by the whole process, so both are emptied first, and
    // the store is then opened in this test's own directory.
    CacheService::resetForTesting();
    BoxStore::instance().resetForTesting();
    BoxStore::instance().init(dir_.path() / "pexaro_db");
  }
  void TearDown() override {
    // TearDown runs before the members are destroyed, so the store is closed while its directory
    // still exists.
    CacheService::resetForTesting();
    BoxStore::instance().resetForTesting();
  }
  // Counts each notification in notified_. The subscription is kept in sub_, and init() is left to
  // the test, which may want to fill the cache or look at the state first.
  std::unique_ptr<AnnouncementsController> controller() {
    auto c = std::make_unique<AnnouncementsController>(&client_);
    sub_ = c->addListener([this] { ++notified_; });
    return c;
  }
  void cacheList(const json& rows) {
    Json stored = Json::array();
    // Each row goes through the model, so the cache holds the form the service itself reads back.
    // dump and parse carry it from one JSON type to the other.
    for (const auto& r : rows)
      stored.push_back(AnnouncementModel::fromJson(Json::parse(r.dump())).toJson());
    // The key must be the one the service reads; under another one the tests would start with an
    // empty cache.
    CacheService().set(stored, "announcements_v1", std::chrono::hours(6));
  }

  test::TempDir dir_;
  test::FakeClock clock_;
  // Declared before client_, which takes it in its initialiser: members are built in the order of
  // declaration.
  std::shared_ptr<GatedHttp> http_ = std::make_shared<GatedHttp>();
  SupabaseClient client_{SupabaseOptions{"http://backend.test", "key", http_,
                                         std::make_shared<MemorySessionStorage>(), nullptr}};
  Subscription sub_;
  int notified_ = 0;
};

// Already newest first, as the query asks. The scripted backend does not sort, so the order here
// is the order the controller receives.
const json kTwo = json::array(
    {row("n", "Nova", "2025-01-01T10:00:00Z"), row("v", "Velha", "2024-12-20T10:00:00Z")});

TEST_F(AnnouncementsTest, QueryAsksForActiveRowsNewestFirst) {
  AnnouncementsService service(&client_);
  // A handle starts the fetch without waiting for it. runTask would wait for a reply that only
  // this test can give.
  test::TaskHandle<std::vector<AnnouncementModel>> fetch(service.fetchAll(false));
  test::drainMainContext();
  ASSERT_EQ(http_->pending.size(), 1u);
  const std::string& url = http_->pending[0].url;
  EXPECT_NE(url.find("/rest/v1/announcements?"), std::string::npos);
  EXPECT_NE(url.find("is_active=eq.true"), std::string::npos);
  EXPECT_NE(url.find("order=created_at.desc"), std::string::npos);
  http_->answer(0, 200, kTwo);
  ASSERT_TRUE(fetch.done());
  EXPECT_EQ(fetch.result().size(), 2u);
  // The next read comes from the cache, even an empty list would; force skips it.
  EXPECT_EQ(runTask(service.fetchAll(false)).front().id, "n");
  EXPECT_EQ(http_->requests, 1);
  // Replaces the cached two rows with none: the empty result and the unchanged count show that an
  // empty list is a hit and not a miss.
  cacheList(json::array());
  EXPECT_TRUE(runTask(service.fetchAll(false)).empty());
  EXPECT_EQ(http_->requests, 1);
}

TEST_F(AnnouncementsTest, CachedListShowsFirstAndAFreshListStillReachesTheScreen) {
  cacheList(json::array({row("v", "Velha", "2024-12-20T10:00:00Z")}));
  auto c = controller();
  // init() shows the cached list and still asks the backend: the state is already success while
  // the request is open.
  test::TaskHandle<void> init(c->init());
  test::drainMainContext();
  EXPECT_EQ(c->status(), AnnouncementsStatus::success);
  ASSERT_EQ(c->items().size(), 1u);
  EXPECT_EQ(c->selected()->id, "v");
  int before = notified_;
  http_->answer(0, 200, kTwo);
  ASSERT_TRUE(init.done());
  EXPECT_EQ(c->items().size(), 2u);
  EXPECT_GT(notified_, before) << "a silent refresh that changes the list tells the screen";
  EXPECT_EQ(c->selected()->id, "v");  // still in the list: kept

  // An unchanged silent result notifies nobody.
  before = notified_;
  test::TaskHandle<bool> r(c->refresh());
  test::drainMainContext();
  // Taken while the request is open, so it includes the notice that the refresh began.
  int duringRefresh = notified_;
  http_->answer(0, 200, kTwo);
  EXPECT_TRUE(r.result());
  EXPECT_EQ(notified_, duringRefresh + 1);  // only the end of the refresh
  EXPECT_GT(duringRefresh, before);
}

TEST_F(AnnouncementsTest, FailuresWithoutAListBecomeTheErrorState) {
  auto c = controller();
  test::TaskHandle<void> init(c->init());
  test::drainMainContext();
  EXPECT_EQ(c->status(), AnnouncementsStatus::loading);
  // With no cached list to fall back on, the failure reaches the state, with a general text in
  // place of the network error.
  http_->fail(0);
  EXPECT_EQ(c->status(), AnnouncementsStatus::error);
  EXPECT_EQ(c->errorMessage(), "Não foi possível carregar os comunicados.");

  test::TaskHandle<void> retry(c->retry());
  test::drainMainContext();
  EXPECT_EQ(c->status(), AnnouncementsStatus::loading);
  // A reply with an error body is told apart from a lost connection: the backend's own message is
  // put into the text.
  http_->answer(0, 400, json{{"message", "relation does not exist"}, {"code", "42P01"}});
  EXPECT_EQ(c->errorMessage(), "Erro ao buscar comunicados: relation does not exist");

  test::TaskHandle<void> again(c->retry());
  test::drainMainContext();
  // Status 200 does not make it a success: a row that cannot be read fails the load with the
  // general text.
  http_->answer(0, 200, json::array({{{"id", "x"}}}));  // a row without its fields
  EXPECT_EQ(c->errorMessage(), "Não foi possível carregar os comunicados.");

  test::TaskHandle<void> last(c->retry());
  test::drainMainContext();
  // An empty list is a valid result. It also clears the message left by the failures before it.
  http_->answer(0, 200, json::array());
  EXPECT_EQ(c->status(), AnnouncementsStatus::success);
  EXPECT_TRUE(c->isEmpty());
  EXPECT_FALSE(c->errorMessage());
}

TEST_F(AnnouncementsTest, FailedRefreshKeepsTheListAndAnEmptyResultClearsIt) {
  auto c = controller();
  test::TaskHandle<void> init(c->init());
  test::drainMainContext();
  http_->answer(0, 200, kTwo);
  // Chooses the second item, as the first is the default and would not show whether a choice
  // survives.
  c->select(c->items()[1]);
  EXPECT_EQ(c->selected()->id, "v");

  test::TaskHandle<bool> r1(c->refresh());
  test::drainMainContext();
  EXPECT_TRUE(c->refreshing());
  http_->fail(0);
  // True although the request failed: the result tells that the refresh was allowed to run, not
  // that it brought a list.
  EXPECT_TRUE(r1.result());
  EXPECT_FALSE(c->refreshing());
  EXPECT_EQ(c->status(), AnnouncementsStatus::success);
  EXPECT_EQ(c->items().size(), 2u);

  // Past the 30 s limit. Without this the refresh would send nothing and answer(0) would find no
  // request.
  clock_.advance(std::chrono::seconds(31));
  test::TaskHandle<bool> r2(c->refresh());
  test::drainMainContext();
  http_->answer(0, 200, json::array({row("n", "Nova", "2025-01-01T10:00:00Z")}));
  EXPECT_EQ(c->selected()->id, "n") << "the selected one disappeared: the first is selected";

  clock_.advance(std::chrono::seconds(31));
  test::TaskHandle<bool> r3(c->refresh());
  test::drainMainContext();
  // Unlike a failure, an empty reply is taken at its word: the list and the selection both go.
  http_->answer(0, 200, json::array());
  EXPECT_TRUE(c->isEmpty());
  EXPECT_FALSE(c->selected());
}

TEST_F(AnnouncementsTest, ManualRefreshIsThrottledForThirtySeconds) {
  auto c = controller();
  test::TaskHandle<void> init(c->init());
  test::drainMainContext();
  http_->answer(0, 200, kTwo);
  // Allowed right after init(): the first load does not start the 30 s wait, only a refresh does.
  test::TaskHandle<bool> first(c->refresh());
  test::drainMainContext();
  http_->answer(0, 200, kTwo);
  EXPECT_TRUE(first.result());
  // 18.5 s are left of the 30, and secondsUntilRefresh() gives 18: the fraction is dropped.
  clock_.advance(std::chrono::milliseconds(11'500));
  // runTask can be used here because a refused refresh returns false without a request to wait
  // for.
  EXPECT_FALSE(runTask(c->refresh()));
  EXPECT_EQ(c->secondsUntilRefresh(), 18);
  EXPECT_TRUE(http_->pending.empty());
  EXPECT_EQ(http_->requests, 2);
  // 11.5 s and 18.5 s make exactly 30 s, and at exactly the limit a refresh is allowed.
  clock_.advance(std::chrono::milliseconds(18'500));
  test::TaskHandle<bool> later(c->refresh());
  test::drainMainContext();
  EXPECT_EQ(c->secondsUntilRefresh(), 0);
  http_->answer(0, 200, kTwo);
  EXPECT_TRUE(later.result());
}

TEST_F(AnnouncementsTest, AnOlderReplyNeverReplacesANewerOne) {
  auto c = controller();
  test::TaskHandle<void> init(c->init());
  test::drainMainContext();
  // Started while the request of init() is still open, so two are in flight: index 0 is init's,
  // index 1 the refresh's.
  test::TaskHandle<bool> refresh(c->refresh());
  test::drainMainContext();
  ASSERT_EQ(http_->pending.size(), 2u);
  // The refresh (started second) answers first with the newer list.
  http_->answer(1, 200, kTwo);
  // The older request is still at index 0. Its reply holds one row and must be dropped, or the
  // list would shrink from two to one.
  http_->answer(0, 200, json::array({row("v", "Velha", "2024-12-20T10:00:00Z")}));
  // The task whose reply was dropped has to finish as well, and not hang.
  ASSERT_TRUE(init.done() && refresh.done());
  ASSERT_EQ(c->items().size(), 2u);
  EXPECT_EQ(c->items()[0].id, "n");
}

TEST_F(AnnouncementsTest, NoListenerAfterDispose) {
  auto c = controller();
  test::TaskHandle<void> init(c->init());
  test::drainMainContext();
  int before = notified_;
  // The request is still open here. Its reply comes to a controller that exists but is disposed
  // of, and must change neither the list nor the count.
  c->dispose();
  http_->answer(0, 200, kTwo);
  EXPECT_EQ(notified_, before);
  EXPECT_TRUE(c->items().empty());
}

}  // namespace
}  // namespace pexaro
