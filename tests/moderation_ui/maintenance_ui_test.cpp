// The maintenance page, its banner and its notices under Xvfb, on a fake clock.

#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include "core/maintenance/maintenance_notice_tracker.h"
#include "core/maintenance/maintenance_service.h"
#include "core/maintenance/maintenance_text.h"
#include "core/markdown_view/markdown_view.h"
#include "core/motion/frame_ticker.h"
#include "core/notify/change_notifier.h"
#include "core/prefs/preferences_store.h"
#include "core/utils/date_time.h"
#include "features/screens/maintenance/maintenance_countdown_banner.h"
#include "features/screens/maintenance/maintenance_notice.h"
#include "features/screens/maintenance/maintenance_screen.h"
#include "moderation_ui_support.h"
#include "support/fake_clock.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using namespace std::chrono_literals;
using test::PageStage;

// Takes epoch milliseconds, so a boundary can be computed as fake clock time plus an offset and
// only then turned into the text the status document carries.
std::string isoAt(int64_t ms) {
  return DateTime::fromEpochMs(ms, true).toIso();
}

class MaintenanceUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip here still runs TearDown, with service_ null, so TearDown must cope with a fixture
    // that was only partly set up.
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
    PreferencesStore::useFileForTesting(dir_.file("prefs.json"));
    MaintenanceNoticeTracker::resetSessionForTesting();
    MaintenanceService::Deps d;
    // A coroutine lambda reaches its captures through the closure object, so the closure has to
    // outlive each task it starts.
    d.fetchStatus = [this](HttpHeaders) -> Task<Json> {
      ++fetches_;
      co_return doc_;
    };
    // An empty cache leaves doc_ as the only source of maintenance state.
    d.readCache = [] { return std::optional<Json>(); };
    d.writeCache = [](const Json&) {};
    // Reads admin_ when the question is asked, so a test can change the answer between two
    // attempts.
    d.askAdmin = [this]() -> Task<nlohmann::json> { co_return nlohmann::json(admin_); };
    service_ = std::make_unique<MaintenanceService>(d);
    MaintenanceService::setInstanceForTesting(service_.get());
    nav_.go = [this](const std::string& l) { went_.push_back(l); };
    // With nothing to pop, going back has to choose a route, which the feature page test then
    // finds in went_.
    nav_.canPop = [] { return false; };
    nav_.pop = [] {};
  }
  void TearDown() override {
    // The order matters: the global instance is cleared first, pending callbacks then run while
    // the service still exists, and only afterwards is it destroyed.
    MaintenanceService::setInstanceForTesting(nullptr);
    test::drainMainContext();
    service_.reset();
  }
  // Offsets count from the fake clock's present. A negative start gives a window already open:
  // -1000 began one second ago.
  Json window(const std::string& id, int64_t startInMs, int64_t endInMs) {
    int64_t now = clock_.nowMs();
    return Json{
        {"id", id}, {"starts_at", isoAt(now + startInMs)}, {"ends_at", isoAt(now + endInMs)}};
  }
  // Publishes a document and makes the service read it. A null full means no whole-app window. The
  // times are stamped before the clock moves, so the refresh reads a document 11 s older than the
  // clock; expected countdowns therefore use service_->now(), not clock_.
  void load(Json full, Json features = Json::object()) {
    doc_ = Json{{"v", 1}, {"now", isoAt(clock_.nowMs())}, {"full", full}, {"features", features}};
    clock_.advance(11s);
    test::runTask(service_->refresh(true));
  }

  test::TempDir dir_{"pexaro-maint-ui"};
  test::FakeClock clock_;
  Json doc_;
  // Counts status requests, which shows whether a second retry caused another one.
  int fetches_ = 0;
  bool admin_ = false;
  std::unique_ptr<MaintenanceService> service_;
  PageNavigation nav_;
  std::vector<std::string> went_;
};

TEST_F(MaintenanceUiTest, WholeAppPageInBothLayouts) {
  // Opened one minute ago and ends in 2 h 4 min 7 s, that is 7,447,000 ms after the document's
  // stamp.
  Json full = window("w1", -60'000, 2 * 3'600'000 + 4 * 60'000 + 7'000);
  full["title"] = "Trocando o motor do Pexaro";
  full["summary"] = "Estamos migrando o banco de dados. Seu progresso está salvo.";
  full["body_md"] =
      "O que muda:\n\nas questões carregam mais rápido.\n\nNada que você fez se perde.";
  full["contact_email"] = "ajuda@pexaro.com.br";
  load(full);
  // 1023 and 1024 sit on either side of the switch from the narrow column to the wide row.
  for (int width : {360, 600, 1023, 1024, 1280}) {
    MaintenanceScreen page(std::nullopt, nav_);
    PageStage stage(page, width);
    EXPECT_TRUE(stage.hasText("Trocando o motor do Pexaro")) << width;
    EXPECT_TRUE(stage.hasText("volta em"));
    // Kept for the whole pass, so the countdown after the one-second step is measured against the
    // same end.
    int64_t end = service_->status()->full->endsAtUs;
    EXPECT_TRUE(stage.hasText(maintenance_text::countdown(end - service_->now()))) << width;
    EXPECT_TRUE(stage.hasTextContaining("horário de Brasília"));
    EXPECT_TRUE(stage.hasTextContaining("as questões carregam mais rápido."));
    EXPECT_TRUE(stage.hasText("Tentar de novo"));
    EXPECT_TRUE(stage.hasText("Algo urgente? ajuda@pexaro.com.br"));
    EXPECT_FALSE(stage.hasText("Voltar"));
    EXPECT_FALSE(page.handleBack());  // back is refused for the whole app
    if (auto* row = test::findWidgetByName(stage.host, "maintenance-wide-row")) {
      // The wide row keeps clear of the window's edges and stays within 1040; the narrow
      // column likewise within 520.
      int x = 0, y = 0;
      row->translate_coordinates(stage.host, 0, 0, x, y);
      // At 1024 the margins leave at most 928 for the row; at 1280 they would leave 1184, so there
      // the 1040 limit is the tighter one.
      EXPECT_GE(x, 48) << width;
      EXPECT_LE(x + row->get_allocated_width(), width - 48) << width;
      EXPECT_LE(row->get_allocated_width(), 1040) << width;
    } else {
      EXPECT_LT(width, 1024);
      auto* column = test::findWidgetByName(stage.host, "maintenance-column");
      ASSERT_NE(column, nullptr);
      int x = 0, y = 0;
      column->translate_coordinates(stage.host, 0, 0, x, y);
      // At 360 the margins leave at most 312; at 600 they would leave 552, so there the 520 limit
      // decides.
      EXPECT_GE(x, 24) << width;
      EXPECT_LE(x + column->get_allocated_width(), width - 24) << width;
      EXPECT_LE(column->get_allocated_width(), 520) << width;
    }
    stage.shot("maintenance_full_" + std::to_string(width));
    // One second must change the text without a new fetch, as nothing here calls refresh.
    clock_.advance(1s);
    stage.settle();
    EXPECT_TRUE(stage.hasText(maintenance_text::countdown(end - service_->now()))) << width;
  }
  // The five passes move the clock only 5 s, far from the end, so the page has no reason to
  // navigate.
  EXPECT_TRUE(went_.empty());
}

TEST_F(MaintenanceUiTest, FeaturePageGoesBackAndLeavesWhenTheWindowEnds) {
  load(nullptr, Json{{"simulations", window("s1", -1000, 90'000)}});
  MaintenanceScreen page(MaintenanceFeature::simulations, nav_);
  PageStage stage(page, 600);
  EXPECT_TRUE(stage.hasText("Estamos arrumando uma coisa"));  // the window's default title
  EXPECT_TRUE(stage.hasText("Voltar"));
  stage.shot("maintenance_feature_600");
  EXPECT_TRUE(page.handleBack());
  EXPECT_EQ(went_, (std::vector<std::string>{"/hoje"}));
  // Cleared so that the same route found below can only come from the timer, not from the back
  // press.
  went_.clear();
  clock_.advance(90s);  // the boundary timer fires after the end
  stage.settle();
  test::drainMainContext();
  EXPECT_EQ(went_, (std::vector<std::string>{"/hoje"}));
}

TEST_F(MaintenanceUiTest, RetryChecksOnceAndGoesToTheSplashWhenOver) {
  load(window("w1", -1000, 3'600'000));
  MaintenanceScreen page(std::nullopt, nav_);
  PageStage stage(page, 1280);
  clock_.advance(11s);
  // Stamped after the clock has moved, and with no window left: this is the answer that ends the
  // maintenance.
  doc_ = Json{
      {"v", 1}, {"now", isoAt(clock_.nowMs())}, {"full", nullptr}, {"features", Json::object()}};
  int before = fetches_;
  page.retry();
  page.retry();  // ignored while checking
  // Waits for the check to finish before counting, since retry() only starts it.
  test::runUntil([&] { return !page.checking(); });
  EXPECT_EQ(fetches_, before + 1);
  ASSERT_FALSE(went_.empty());
  EXPECT_EQ(went_.front(), "/");
}

TEST_F(MaintenanceUiTest, AdminExitLeavesForToday) {
  load(window("w1", -1000, 3'600'000));
  MaintenanceScreen page(std::nullopt, nav_);
  PageStage stage(page, 1024);
  page.tryAdminExit();
  // Lets the administrator question finish; without this the empty list would prove nothing, as
  // the answer might still be pending.
  test::drainMainContext();
  EXPECT_TRUE(went_.empty());  // not an administrator: nothing happens
  admin_ = true;
  page.tryAdminExit();
  test::runUntil([&] { return !went_.empty(); });
  EXPECT_EQ(went_.front(), "/hoje");
}

// The notice before a window draws its Markdown body as the maintenance page does: bold and a
// heading, not their marks.
TEST_F(MaintenanceUiTest, NoticeRendersItsMarkdownBody) {
  for (int width : {600, 1280}) {
    SCOPED_TRACE(width);
    // The reset and the new id, n600 then n1280, let the second width start as if no notice had
    // been shown.
    MaintenanceNoticeTracker::resetSessionForTesting();
    Json full = window("n" + std::to_string(width), 5 * 3'600'000, 7 * 3'600'000);
    full["title"] = "Banco de dados novo";
    full["body_md"] = "## O que muda\n\n**Importante:** seu progresso fica salvo.";
    load(full);
    Gtk::Label page("Hoje");
    PageStage stage(page, width);
    // Left running because it finishes only once the notice is closed; waiting for it here would
    // block the test.
    auto shown = test::launch(MaintenanceNotice::maybeShow(page));
    ASSERT_TRUE(test::runUntil([&] {
      stage.settle();
      return test::findWidgetByName(stage.host, "maintenance-notice-body") != nullptr;
    }));
    auto* body =
        dynamic_cast<MarkdownView*>(test::findWidgetByName(stage.host, "maintenance-notice-body"));
    ASSERT_TRUE(body) << "the body is the Markdown view";
    // Checks the text the view exposes: the words must remain while the Markdown marks are gone.
    const std::string text = body->semanticsLabel();
    EXPECT_NE(text.find("Importante:"), std::string::npos) << text;
    EXPECT_NE(text.find("O que muda"), std::string::npos) << text;
    EXPECT_EQ(text.find("**"), std::string::npos) << text;
    EXPECT_EQ(text.find("## "), std::string::npos) << text;
    stage.shot("maintenance_notice_markdown_" + std::to_string(width));
    stage.host.closeTopModal();
    // The notice's task must end before page and stage leave scope, since it was given a reference
    // to page.
    ASSERT_TRUE(test::runUntil([&] {
      stage.settle();
      return shown.done();
    }));
  }
}

TEST_F(MaintenanceUiTest, BannerAppearsWhenTheLastFiveMinutesBeginOnItsOwn) {
  // Six minutes ahead is outside the last five, so the strip starts hidden.
  load(nullptr, Json{{"timer", window("t1", 6 * 60'000, 60 * 60'000)}});
  // The banner reads this through a reference, but looks again on a router notification, so each
  // change below is followed by one.
  std::string location = "/timer";
  ChangeNotifier router;
  // A setting shared by the whole process, hence the restore at the end of the test.
  MotionPreferences::setAppReduced(true);
  status_kit::Backdrop backdrop(Color(0xFF1A1A1A), Color(0x30ECC855), Color(0x408B45A3));
  Gtk::Overlay content;
  content.add(backdrop);
  MaintenanceCountdownBanner banner(
      content, BannerRouting{[&] { return location; }, &router,
                             [](const std::string& l) -> std::optional<MaintenanceFeature> {
                               // Matches the start of the path only, so /manutencao/timer belongs
                               // to no feature and the strip hides there.
                               if (l.rfind("/timer", 0) == 0) return MaintenanceFeature::timer;
                               return std::nullopt;
                             }});
  PageStage stage(banner, 1024, 200);
  EXPECT_FALSE(banner.showingStrip());
  clock_.advance(61s);  // nothing else happens: its own timer shows the strip
  EXPECT_TRUE(banner.showingStrip());
  // After 61 s at most 4 min 59 s remain, and the strip counts whole minutes, hence 4.
  EXPECT_EQ(banner.stripText(), "Manutenção daqui a 4 minutos. Termine o que está fazendo.");
  stage.settle();
  EXPECT_TRUE(test::renderToPng(
      banner, test::moderationShotDir() / "maintenance_banner_strip_1024.png", 1024, 200));
  location = "/hoje";
  router.notifyListeners();
  EXPECT_FALSE(banner.showingStrip());  // another feature's window is not announced
  location = "/timer";
  router.notifyListeners();
  // Together with the earlier 61 s this makes 5 min 1 s, leaving under a minute, which is worded
  // without a number.
  clock_.advance(4min);
  EXPECT_EQ(banner.stripText(), "Manutenção em instantes. Termine o que está fazendo.");
  location = "/manutencao/timer";
  router.notifyListeners();
  EXPECT_FALSE(banner.showingStrip());
  MotionPreferences::setAppReduced(false);
}

}  // namespace
}  // namespace pexaro
