// The suspension page, its appeal form and the entry notices under Xvfb, against the dev backend.

#include <gtest/gtest.h>

#include <glib.h>

#include "backend/devbackend_process.h"
#include "core/account/account_status_service.h"
#include "core/app/app_screens.h"
#include "core/async/completer.h"
#include "core/motion/frame_ticker.h"
#include "core/net/soup_http_client.h"
#include "core/router/navigator.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "core/widgets/pull_to_refresh.h"
#include "features/screens/account_suspended/account_notices.h"
#include "features/screens/account_suspended/account_suspended_screen.h"
#include "features/screens/account_suspended/appeal_sheet.h"
#include "features/user/auth/widgets/animated_gradient_background.h"
#include "moderation_ui_support.h"
#include "support/fake_clock.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using nlohmann::json;
using test::PageStage;
using test::runTask;

// Drives the pages and notices through real backend state. A test calls dev rpc functions to put
// the signed-in account into a state, calls refresh(true) so service_ learns of it, then builds a
// page on a PageStage and reads its texts. Backend, client and service are created anew for every
// test, and sign-out is replaced by a counted task that a test finishes by hand.
class AccountUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp here, but gtest still runs TearDown, which then finds server_
    // null.
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
    server_ = std::make_unique<test::DevBackendProcess>();
    // The client is a process-wide instance, so one left by an earlier test is dropped before
    // initialize points it at this server's url.
    SupabaseClient::resetInstance();
    runTask(SupabaseClient::initialize(SupabaseOptions{
        server_->url(), test::DevBackendProcess::kKey, std::make_shared<SoupHttpClient>(),
        std::make_shared<MemorySessionStorage>(), nullptr}));
    runTask(SupabaseClient::instance().auth().signInWithPassword("aluno@pexaro.dev", "pexaro123"));
    service_ = std::make_unique<AccountStatusService>(AccountStatusService::defaultDeps());
    // Only a raw pointer is registered; service_ keeps ownership, so TearDown has to clear the
    // registration before freeing it.
    AccountStatusService::setInstanceForTesting(service_.get());
    nav_.go = [this](const std::string& l) { went_.push_back(l); };
    nav_.canPop = [] { return false; };
    nav_.pop = [] {};
  }
  void TearDown() override {
    if (!server_) return;
    // Queued callbacks run while the service and client still exist. After that, users go before
    // what they use: service, client, then server.
    test::drainMainContext();
    AccountStatusService::setInstanceForTesting(nullptr);
    service_.reset();
    SupabaseClient::resetInstance();
    server_.reset();
  }
  // Blocks until the reply arrives, so the next statement can rely on the backend change. The
  // default is an empty object, not a json null.
  json rpc(const std::string& name, json params = json::object()) {
    return runTask(SupabaseClient::instance().rpc(name, std::move(params)));
  }
  // Counts the call first, then stays pending until signOutGate_ is completed, which lets a test
  // look at the page in the middle of signing out.
  Task<void> signOut() {
    ++signOuts_;
    // The copy lives in the coroutine frame, so the completer stays alive while awaited even if
    // the fixture's pointer goes away.
    auto gate = signOutGate_;
    co_await gate->future();
  }
  std::shared_ptr<Completer<void>> signOutGate_ = std::make_shared<Completer<void>>();

  std::unique_ptr<test::DevBackendProcess> server_;
  std::unique_ptr<AccountStatusService> service_;
  PageNavigation nav_;
  std::vector<std::string> went_;
  int signOuts_ = 0;
};

TEST_F(AccountUiTest, SuspendedPageInBothLayoutsThenAnAppeal) {
  // Two days and three hours: 172,800,000 + 10,800,000 = 183,600,000 ms.
  rpc("dev_suspend_me", {{"p_ends_in_ms", 2 * 86'400'000 + 3 * 3'600'000},
                         {"p_code", "SUS-0042"},
                         {"p_reasons", {"Trapaça em simulado", "Conta compartilhada"}},
                         {"p_username_reset", true}});
  // The rpc went straight to the backend, so the service still holds the old status until this
  // refresh.
  runTask(service_->refresh(true));
  ASSERT_TRUE(service_->isSuspended());
  // The widths span both layouts: the next test shows that pulling works at 600 and does nothing
  // at 1280.
  for (int width : {360, 600, 1024, 1280}) {
    AccountSuspendedScreen page(nav_, [this] { return signOut(); });
    PageStage stage(page, width, 900);
    EXPECT_TRUE(stage.hasText("Sua conta está suspensa")) << width;
    EXPECT_TRUE(stage.hasTextContaining("Código SUS-0042 · desde"));
    EXPECT_TRUE(stage.hasText("volta em"));
    // Time passes between the rpc and this check, so the hours may have dropped from 03 to 02.
    // Matching only the leading zero accepts both.
    EXPECT_TRUE(stage.hasTextContaining("2d 0"));
    EXPECT_TRUE(stage.hasText("Trapaça em simulado"));
    EXPECT_TRUE(stage.hasText("Achou injusto?"));
    EXPECT_TRUE(stage.hasTextContaining("Dá para apelar até"));
    EXPECT_TRUE(stage.hasText("Fazer apelação"));
    EXPECT_TRUE(stage.hasTextContaining("username antigo foi trocado"));
    EXPECT_TRUE(stage.hasText("Quer excluir sua conta?"));
    EXPECT_TRUE(stage.hasText("Sair da conta"));
    EXPECT_TRUE(stage.hasText("Termos de Uso"));
    EXPECT_FALSE(page.handleBack());
    // Two short reasons share one line of chips where there is room, each as wide as its text.
    auto chips = test::findAllWidgets(
        stage.host, [](Gtk::Widget& w) { return w.get_name() == "suspension-reason-chip"; });
    // Must be fatal, because both chips are indexed below.
    ASSERT_EQ(chips.size(), 2u);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Each chip's own origin is mapped into the host's coordinates, so the rows compare correctly
    // whatever the chips' parents are.
    chips[0]->translate_coordinates(stage.host, 0, 0, x0, y0);
    chips[1]->translate_coordinates(stage.host, 0, 0, x1, y1);
    if (width >= 600) {
      EXPECT_EQ(y0, y1) << width;
    }
    EXPECT_LT(chips[0]->get_allocated_width(), 240) << width;
    stage.shot("suspended_" + std::to_string(width));
  }

  AccountSuspendedScreen page(nav_, [this] { return signOut(); });
  PageStage stage(page, 1024, 900);
  page.openAppeal();
  stage.settle();
  auto* form = dynamic_cast<AppealForm*>(test::findWidgetByName(stage.host, "appeal-form"));
  ASSERT_TRUE(form);
  // 35 characters with the spaces, yet the counter must say 29: padding is not counted and cannot
  // lift a short text over the minimum.
  form->setText("   " + std::string(29, 'a') + "   ");
  EXPECT_EQ(form->counterText(), "29/2000");
  EXPECT_FALSE(form->canSend());
  form->setText("Eu estava fazendo o simulado sozinho, sem nenhum programa aberto no computador.");
  EXPECT_TRUE(form->canSend());
  stage.shot("appeal_dialog_1024");
  // Sending finishes later on the main loop and closes the modal, so form is not touched again
  // after this call.
  form->send();
  ASSERT_TRUE(test::runUntil([&] {
    stage.settle();
    return stage.host.modalCount() == 0;
  }));
  // The test made no refresh after sending, so the open status has to come from the send itself.
  EXPECT_EQ(service_->status()->appeal.lastStatus, AppealStatus::open);
  // The closed form fades out on the frame clock, which a loaded machine ticks late.
  EXPECT_TRUE(test::runUntil([&] {
    stage.settle();
    return stage.hasTextContaining("Recebemos sua apelação em") && !stage.hasText("Fazer apelação");
  }));
  // Repeated one by one so that a timeout above shows which half was missing.
  EXPECT_TRUE(stage.hasTextContaining("Recebemos sua apelação em"));
  EXPECT_FALSE(stage.hasText("Fazer apelação"));
  stage.shot("suspended_after_appeal_1024");

  // A second appeal is refused by the backend and the form says why.
  AppealForm again(false, *service_);
  // Long enough to pass the length check, so the refusal can only come from the backend.
  again.setText(std::string(40, 'b'));
  again.send();
  ASSERT_TRUE(test::runUntil([&] { return !again.sending(); }));
  EXPECT_EQ(again.errorText(), "Essa suspensão já tem uma apelação ou o prazo terminou.");
}

TEST_F(AccountUiTest, NarrowPagePullsToRefreshWidePageMoves) {
  // The setting is shared by the whole process and decides whether the backdrop animates, so it is
  // set explicitly and put back at the end.
  MotionPreferences::setAppReduced(false);
  rpc("dev_suspend_me", {{"p_ends_in_ms", 86'400'000}, {"p_code", "SUS-0042"}});
  runTask(service_->refresh(true));
  {
    AccountSuspendedScreen page(nav_, [this] { return signOut(); });
    PageStage stage(page, 600, 900);
    stage.shotNow("suspended_entering_600");  // mid fade-in
    auto* pull =
        dynamic_cast<PullToRefresh*>(test::findWidgetByName(stage.host, "pull-to-refresh"));
    ASSERT_TRUE(pull);
    EXPECT_FALSE(dynamic_cast<AnimatedGradientBackground&>(
                     *test::findWidgetByName(stage.host, "status-gradient"))
                     .animating())
        << "the narrow page stands on its plain background";
    // A newer case on the server shows after one pull.
    rpc("dev_suspend_me", {{"p_ends_in_ms", 86'400'000}, {"p_code", "SUS-0077"}});
    pull->pullBy(220);
    pull->release();
    EXPECT_TRUE(pull->refreshing());
    ASSERT_TRUE(test::runUntil([&] {
      stage.settle();
      return stage.hasTextContaining("Código SUS-0077");
    }));
    EXPECT_EQ(pull->refreshCount(), 1);
    ASSERT_TRUE(test::runUntil([&] {
      stage.settle();
      return !pull->refreshing();
    }));
    stage.shot("suspended_refreshed_600");
  }
  AccountSuspendedScreen page(nav_, [this] { return signOut(); });
  PageStage stage(page, 1280, 800);
  auto& backdrop = dynamic_cast<AnimatedGradientBackground&>(
      *test::findWidgetByName(stage.host, "status-gradient"));
  EXPECT_TRUE(backdrop.animating()) << "the desktop page moves";
  const double before = backdrop.progress();
  stage.shotNow("suspended_entering_1280");
  EXPECT_TRUE(test::runUntil([&] {
    stage.settle();
    return backdrop.progress() > before;
  }));
  stage.shot("suspended_settled_1280");
  // The desktop layout has no pull.
  auto* pull = dynamic_cast<PullToRefresh*>(test::findWidgetByName(stage.host, "pull-to-refresh"));
  ASSERT_TRUE(pull);
  // The widget exists in this layout too, so the same 220 gesture is repeated and must leave the
  // count at 0.
  pull->pullBy(220);
  pull->release();
  EXPECT_EQ(pull->refreshCount(), 0);
  // Reduced motion: the backdrop stands still.
  MotionPreferences::setAppReduced(true);
  // Makes the existing backdrop read the changed setting.
  backdrop.updateMotion();
  EXPECT_FALSE(backdrop.animating());
  MotionPreferences::setAppReduced(false);
}

TEST_F(AccountUiTest, SystemBackIsTakenAndRefusedByTheClosedPages) {
  rpc("dev_suspend_me", {{"p_ends_in_ms", 86'400'000}});
  runTask(service_->refresh(true));
  auto screens = appScreens();
  // Both pages are built from the app's own screen table rather than constructed directly.
  for (const char* location : {"/conta-suspensa", "/tempo-esgotado"}) {
    auto page = screens.at(location)(RouteState{});
    ASSERT_TRUE(page) << location;
    EXPECT_TRUE(page->handleBackRequest())
        << location << ": the router neither pops nor falls back";
  }
  EXPECT_TRUE(went_.empty());
}

TEST_F(AccountUiTest, NarrowAppealSheetAndPermanentCase) {
  // Leaving out p_ends_in_ms makes the case permanent, so the title changes and no return time is
  // shown.
  rpc("dev_suspend_me", {{"p_code", "SUS-9"}});  // no end
  runTask(service_->refresh(true));
  AccountSuspendedScreen page(nav_, [this] { return signOut(); });
  PageStage stage(page, 599, 900);
  EXPECT_TRUE(stage.hasText("Sua conta foi suspensa de vez"));
  EXPECT_FALSE(stage.hasText("volta em"));
  page.openAppeal();
  stage.settle();
  auto* form = dynamic_cast<AppealForm*>(test::findWidgetByName(stage.host, "appeal-form"));
  ASSERT_TRUE(form);
  stage.shot("appeal_sheet_599");
  page.signOut();
  page.signOut();  // the first is still running
  // Gives a wrongly started second sign-out the chance to be counted before the check.
  test::drainMainContext();
  EXPECT_EQ(signOuts_, 1);
  // Lets the pending sign-out finish while the page it belongs to still exists.
  signOutGate_->complete();
  test::drainMainContext();
}

TEST_F(AccountUiTest, WarningOnceAfterEntryThenTheReturnNotice) {
  // The order matters: the suspension must exist before it can be lifted. The account ends up
  // free, with both a warning and a return notice waiting.
  rpc("dev_warn_me", {{"p_message", "Respeite os colegas no chat da sala."}});
  rpc("dev_suspend_me", {{"p_ends_in_ms", 3'600'000}});
  rpc("dev_lift_my_suspensions",
      {{"p_kind", "appeal_accepted"}, {"p_message", "Revisamos e foi engano."}});
  runTask(service_->refresh(true));
  ASSERT_TRUE(service_->warning());
  Gtk::Label home("Hoje");
  PageStage stage(home, 1024);
  // Launched rather than run to completion, because the task ends only once the notice is closed,
  // which happens further down.
  auto first = test::launch(AccountWarningNotice::maybeShow(home));
  stage.settle();
  EXPECT_TRUE(stage.hasText("Advertência"));
  EXPECT_TRUE(stage.hasText("Respeite os colegas no chat da sala."));
  stage.shot("warning_1024");
  auto* close = test::findWidgetByText(stage.host, "Fechar");
  ASSERT_TRUE(close);
  Surface* button = nullptr;
  // The search finds the widget carrying the text; the tap belongs to the nearest Surface above
  // it.
  for (Gtk::Widget* w = close; w && !button; w = w->get_parent())
    button = dynamic_cast<Surface*>(w);
  ASSERT_TRUE(button);
  button->tap();
  ASSERT_TRUE(test::runUntil([&] {
    stage.settle();
    return first.done();
  }));
  // True means the notice was shown; the same call right after returns false at once, so runTask
  // can wait for it.
  EXPECT_TRUE(first.result());
  EXPECT_FALSE(runTask(AccountWarningNotice::maybeShow(home)));  // shown once

  auto back = test::launch(AccountReturnedNotice::maybeShow(home));
  stage.settle();
  EXPECT_TRUE(stage.hasText("Sua suspensão foi revogada"));
  EXPECT_TRUE(stage.hasText("\"Revisamos e foi engano.\""));
  stage.shot("returned_1024");
  stage.host.closeTopModal();
  ASSERT_TRUE(test::runUntil([&] {
    stage.settle();
    return back.done();
  }));
  // Closing the notice also clears it from the service, so it would not show again.
  EXPECT_FALSE(service_->returnNotice());
}

}  // namespace
}  // namespace pexaro
