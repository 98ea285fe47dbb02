// The maintenance and account status services against the dev backend: windows switched on and
// off by the test, a suspension with its appeal, a warning acknowledged once, and the 403 hook
// through the real HTTP stack.

#include <gtest/gtest.h>

#include <glib.h>

#include "backend/devbackend_process.h"
#include "core/account/account_status_service.h"
#include "core/account/suspension_aware_http_client.h"
#include "core/maintenance/maintenance_service.h"
#include "core/net/soup_http_client.h"
#include "core/services/cloudflare_service.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "core/update/desktop_update_io.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using nlohmann::json;
using test::runTask;

// Runs the maintenance and account status services against a dev backend process started afresh
// for each test. Calls to the backend's dev_ functions change its state, and a refresh then brings
// that state into the service under test, which is asked what it now reports. Supabase calls go
// through the suspension-aware client, while the status document is fetched over the plain client
// beneath it. The last test uses only the server's address, to fetch an update manifest and run
// the script it describes.
class ModerationBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<test::DevBackendProcess>();
    // g_get_real_time counts microseconds, so the division starts the fake clock at the current
    // wall time in milliseconds.
    clock_ = std::make_unique<test::FakeClock>(g_get_real_time() / 1000);
    auto soup = std::make_shared<SoupHttpClient>();
    http_ = std::make_shared<SuspensionAwareHttpClient>(soup);
    SupabaseClient::resetInstance();
    runTask(SupabaseClient::initialize(
        SupabaseOptions{server_->url(), test::DevBackendProcess::kKey, http_,
                        std::make_shared<MemorySessionStorage>(), nullptr}));
    data_ = std::make_unique<CloudflareService>(
        soup, CloudflareService::Config{server_->url() + "/data", "http://127.0.0.1"});
    auto deps = MaintenanceService::defaultDeps();
    // The lambda reads data_ through this at call time, so data_ has to outlive maintenance_;
    // TearDown resets maintenance_ first.
    deps.fetchStatus = [this](HttpHeaders h) { return data_->getOne("/status", std::move(h)); };
    // With nothing read from a cache and nothing written to one, each status comes from this
    // test's own server and none carries over to another test.
    deps.readCache = [] { return std::optional<Json>(); };
    deps.writeCache = [](const Json&) {};
    maintenance_ = std::make_unique<MaintenanceService>(deps);
    account_ = std::make_unique<AccountStatusService>(AccountStatusService::defaultDeps());
    // The registered pointer is a plain one and account_ keeps ownership, so TearDown clears it
    // before destroying the service.
    AccountStatusService::setInstanceForTesting(account_.get());
    runTask(SupabaseClient::instance().auth().signInWithPassword("aluna@pexaro.dev", "pexaro123"));
  }
  // Work still queued on the main loop runs first, while the objects it may refer to exist. The
  // server goes last, after its clients.
  void TearDown() override {
    test::drainMainContext();
    AccountStatusService::setInstanceForTesting(nullptr);
    account_.reset();
    maintenance_.reset();
    SupabaseClient::resetInstance();
    server_.reset();
  }
  // Blocks until the call finishes. A failed call surfaces as an exception, which the
  // suspended-reply test relies on.
  json rpc(const std::string& name, json params = json::object()) {
    return runTask(SupabaseClient::instance().rpc(name, std::move(params)));
  }

  std::unique_ptr<test::DevBackendProcess> server_;
  std::unique_ptr<test::FakeClock> clock_;
  std::shared_ptr<SuspensionAwareHttpClient> http_;
  std::unique_ptr<CloudflareService> data_;
  std::unique_ptr<MaintenanceService> maintenance_;
  std::unique_ptr<AccountStatusService> account_;
};

TEST_F(ModerationBackendTest, MaintenanceWindowsOpenAndCloseFromTheStatusDocument) {
  runTask(maintenance_->refresh());
  EXPECT_FALSE(maintenance_->isFullyDown());
  // Started one second ago and ending in a minute, this window is already open at the next
  // refresh. The timer window below starts only in four minutes, so it is reported as upcoming.
  rpc("dev_set_maintenance", {{"p_scope", "full"},
                              {"p_starts_in_ms", -1000},
                              {"p_ends_in_ms", 60'000},
                              {"p_title", "Trocando o servidor"},
                              {"p_body_md", "Detalhes **aqui**."}});
  rpc("dev_set_maintenance",
      {{"p_scope", "timer"}, {"p_starts_in_ms", 240'000}, {"p_ends_in_ms", 900'000}});
  clock_->advance(std::chrono::seconds(4));
  runTask(maintenance_->refresh(true, true));
  ASSERT_TRUE(maintenance_->isFullyDown());
  EXPECT_EQ(maintenance_->blockingWindow(std::nullopt)->title, "Trocando o servidor");
  EXPECT_EQ(maintenance_->upcomingWindow()->id, "dev-timer");
  // The limit is 7 s in microseconds, which leaves room for the 4 s the fake clock was moved
  // ahead.
  EXPECT_LT(std::llabs(maintenance_->skewUs()), 5'000'000 + 2'000'000);

  // Not an administrator yet.
  EXPECT_FALSE(runTask(maintenance_->tryAdminBypass()));
  rpc("dev_make_maintenance_admin");
  EXPECT_TRUE(runTask(maintenance_->tryAdminBypass()));
  // The full window is still open on the server; the bypass alone lifts the block.
  EXPECT_FALSE(maintenance_->isFullyDown());
}

TEST_F(ModerationBackendTest, SuspensionAppealAndWarningRoundTrip) {
  runTask(account_->refresh(true));
  EXPECT_FALSE(account_->isSuspended());
  rpc("dev_suspend_me", {{"p_ends_in_ms", 3 * 3'600'000}, {"p_code", "SUS-42"}});
  runTask(account_->refresh(true));
  ASSERT_TRUE(account_->isSuspended());
  EXPECT_EQ(account_->suspension()->code, "SUS-42");
  ASSERT_TRUE(account_->status()->appeal.canAppeal);

  EXPECT_EQ(runTask(account_->submitAppeal("curto")), AppealSubmitError::tooShort);
  EXPECT_EQ(runTask(account_->submitAppeal(
                "Eu estava resolvendo a prova sozinha, sem nenhum programa aberto.")),
            std::nullopt);
  EXPECT_EQ(account_->status()->appeal.lastStatus, AppealStatus::open);
  EXPECT_FALSE(account_->status()->appeal.canAppeal);
  // This text is long enough, so the refusal comes from the appeal already open and not from the
  // length check.
  EXPECT_EQ(runTask(account_->submitAppeal(
                "Quero mandar outra apelação porque lembrei de mais um detalhe.")),
            AppealSubmitError::notAllowed);

  rpc("dev_lift_my_suspensions", {{"p_kind", "appeal_accepted"}, {"p_message", "Foi engano."}});
  // No refresh has run since the lift, and forty characters keep the length check out of the
  // result.
  EXPECT_EQ(runTask(account_->submitAppeal(std::string(40, 'x'))), AppealSubmitError::notSuspended);
  rpc("dev_warn_me", {{"p_message", "Respeite os colegas no chat."}});
  runTask(account_->refresh(true));
  EXPECT_FALSE(account_->isSuspended());
  ASSERT_TRUE(account_->returnNotice());
  EXPECT_TRUE(account_->returnNotice()->wasMistake());
  ASSERT_TRUE(account_->warning());
  EXPECT_TRUE(runTask(account_->acknowledgeWarning(account_->warning()->id)));
  runTask(account_->acknowledgeReturn());
  // A forced refresh reads the server again, showing that both acknowledgements were stored there
  // and not just hidden locally.
  runTask(account_->refresh(true));
  EXPECT_FALSE(account_->warning());
  EXPECT_FALSE(account_->returnNotice());
}

TEST_F(ModerationBackendTest, SuspendedReplyOfAnyCallRefreshesTheStatus) {
  runTask(account_->refresh(true));
  rpc("dev_suspend_me", {{"p_ends_in_ms", 3'600'000}});
  EXPECT_FALSE(account_->isSuspended());  // nothing polled yet
  EXPECT_ANY_THROW(rpc("dev_suspended_call"));
  // The failed call returns before the status is updated, so the main loop has to run until the
  // refresh it triggered lands.
  ASSERT_TRUE(test::runUntil([&] { return account_->isSuspended(); }));
}

}  // namespace
}  // namespace pexaro

namespace pexaro {
namespace {

// The dev download host's own manifest and script: the digest it publishes is the one checked,
// and the verified script is what runs.
TEST_F(ModerationBackendTest, DownloadHostScriptPassesItsOwnDigest) {
  DesktopUpdateEnv env;
  env.http = std::make_shared<SoupHttpClient>();
  env.host = server_->url() + "/downloads";
  HttpRequest request;
  request.url = env.host + "/manifest.json";
  HttpResponse res = runTask(env.http->send(request));
  ASSERT_EQ(res.status, 200);
  auto entry = desktop_update::linuxEntryFromManifest(res.body);
  ASSERT_TRUE(entry && entry->is_object());
  EXPECT_FALSE(desktop_update::offerFor(*entry));  // the dev host publishes the running build
  // offerFor gave nothing for the running build, so the offer is built by hand to get past that
  // step.
  auto info = desktop_update::infoFromEntry(*entry, UpdateOffer{false, 1},
                                            DesktopUpdateMethod::linuxPortable, false,
                                            desktop_update::scriptUrl(env));
  // bash is the real one here: the dev script only prints a line.
  EXPECT_TRUE(runTask(runDesktopUpdate(info, nullptr, env)));
  // Swapping the first digit for a different one, 'a' to 'b' or anything else to 'a', guarantees a
  // mismatch while the digest stays well formed. The script itself is unchanged, so the digest
  // alone makes the second run fail.
  info.sha256[0] = info.sha256[0] == 'a' ? 'b' : 'a';
  EXPECT_FALSE(runTask(runDesktopUpdate(info, nullptr, env)));
}

}  // namespace
}  // namespace pexaro
