// The age-unlock congratulation over a page, under Xvfb, fed by the dev backend's age sync.

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/offscreenwindow.h>

#include <filesystem>
#include <string>

#include "core/motion/frame_ticker.h"
#include "core/notify/change_notifier.h"
#include "core/theme/app_fonts.h"
#include "core/user/age_service.h"
#include "core/user/age_unlock_overlay.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "pexaro_tree_paths.h"
#include "profile_backend_support.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using test::findWidgetByText;
using test::processGtkEvents;
using test::runTask;

constexpr const char* kTitle14 = "Você completou 14 anos!";
constexpr const char* kBody14 =
    "A Pexaro AI e o estado no perfil passam a existir para você. Até os 15, quem libera é o seu "
    "responsável, no painel dele.";
constexpr const char* kTitle16 = "Você completou 16 anos!";
constexpr const char* kBody16 =
    "Agora seu nome pode aparecer no ranking e no seu perfil público, e você pode mostrar sua bio. "
    "Nada mudou sozinho: quem decide é você, em Configurações › Privacidade.";

std::filesystem::path ageShotDir() {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "user";
  std::filesystem::create_directories(dir);
  return dir;
}

// The app root in small: an overlay host around the unlock overlay around a page.
struct AgeUnlockStage {
  Gtk::OffscreenWindow window;
  OverlayHost host;
  Gtk::Label page{"Hoje"};
  ChangeNotifier guard;
  int privacyOpened = 0;
  AgeUnlockOverlay overlay{page, guard, [this] { ++privacyOpened; }};

  explicit AgeUnlockStage(int width, int height = 720) {
    host.set_size_request(width, height);
    host.setContent(overlay);
    window.add(host);
    window.show_all();
    processGtkEvents();
  }
  ~AgeUnlockStage() { window.remove(); }
  // One session-guard notification, then the frame after it.
  void notify() {
    guard.notifyListeners();
    processGtkEvents();
  }
  // The notification, then only the main-loop turns until the dialog is up: draining every
  // pending event would also run a fade that a busy machine keeps frames pending through.
  void notifyUntilShown() {
    guard.notifyListeners();
    for (int i = 0; i < 1000 && host.modalCount() == 0; ++i) gtk_main_iteration_do(FALSE);
  }
  Gtk::Widget* find(std::string_view text) { return findWidgetByText(host, text); }
  void press(std::string_view label) {
    Surface* button = nullptr;
    for (Gtk::Widget* w = find(label); w && !button; w = w->get_parent())
      button = dynamic_cast<Surface*>(w);
    ASSERT_TRUE(button) << label;
    button->tap();
    test::runUntil([&] {
      processGtkEvents();
      return host.modalCount() == 0 && !overlay.showingDialog();
    });
  }
};

class AgeUnlockOverlayTest : public test::ProfileBackendTest {
 protected:
  void SetUp() override {
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
    static bool fonts = [] {
      registerAppFonts(defaultFontsDir());
      return true;
    }();
    (void)fonts;
    ProfileBackendTest::SetUp();
    MotionPreferences::setAppReduced(true);
    signIn("aluno@pexaro.dev");
  }
  void TearDown() override {
    MotionPreferences::setAppReduced(false);
    ProfileBackendTest::TearDown();
  }
  // The next age sync answers with these unlocks, as after a birthday.
  void syncWithUnlocks(const char* bracket, const char* unlocked) {
    http_->rewrites["POST /rest/v1/rpc/fn_get_age_unlocks"] =
        [body = std::string(R"({"bracket": ")") + bracket + R"(", "newly_unlocked": )" + unlocked +
                "}"](HttpResponse& res) { res.body = body; };
    runTask(AgeService::instance().syncOnStartup());
  }
};

TEST_F(AgeUnlockOverlayTest, ShowsTheHighestUnlockOnceWithItsCopy) {
  struct Case {
    const char* unlocked;
    const char* title;  // nullptr: no dialog
    const char* body;
  };
  const Case cases[] = {
      {R"(["ai_chat"])", kTitle14, kBody14},
      {R"(["ai_chat", "public_name"])", kTitle16, kBody16},
      {R"(["public_name", "ai_chat"])", kTitle16, kBody16},
      {R"(["streak_freeze"])", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unlocked);
    AgeUnlockStage stage(1280);
    stage.notify();  // nothing pending yet
    EXPECT_EQ(stage.host.modalCount(), 0);
    syncWithUnlocks("16_17", c.unlocked);
    stage.notify();
    EXPECT_FALSE(AgeService::instance().pendingUnlocks());  // consumed, shown or not
    if (!c.title) {
      EXPECT_EQ(stage.host.modalCount(), 0);
      EXPECT_FALSE(stage.overlay.showingDialog());
      continue;
    }
    ASSERT_EQ(stage.host.modalCount(), 1);
    EXPECT_TRUE(stage.find(c.title));
    EXPECT_TRUE(stage.find(c.body));
    EXPECT_TRUE(stage.find("Ver privacidade"));
    EXPECT_TRUE(stage.find("Agora não"));
    // More notifications while it is up (the guard notifies often) stack nothing.
    syncWithUnlocks("16_17", R"(["public_name"])");
    stage.notify();
    EXPECT_EQ(stage.host.modalCount(), 1);
    stage.press("Agora não");
    AgeService::instance().resetForTesting();
    stage.notify();
    EXPECT_EQ(stage.host.modalCount(), 0) << "the same unlock came back";
  }
}

TEST_F(AgeUnlockOverlayTest, ActionsCloseAndOnlyPrivacyOpensTheSettings) {
  AgeUnlockStage stage(1280);
  syncWithUnlocks("14_15", R"(["ai_chat"])");
  stage.notify();
  ASSERT_EQ(stage.host.modalCount(), 1);
  stage.press("Agora não");
  EXPECT_EQ(stage.host.modalCount(), 0);
  EXPECT_EQ(stage.privacyOpened, 0);

  // Esc or a tap outside only closes, like "Agora não".
  syncWithUnlocks("16_17", R"(["public_name"])");
  stage.notify();
  ASSERT_EQ(stage.host.modalCount(), 1);
  stage.host.closeTopModal();
  test::runUntil([&] {
    processGtkEvents();
    return !stage.overlay.showingDialog();
  });
  EXPECT_EQ(stage.privacyOpened, 0);

  syncWithUnlocks("16_17", R"(["public_name"])");
  stage.notify();
  ASSERT_EQ(stage.host.modalCount(), 1);
  stage.press("Ver privacidade");
  EXPECT_EQ(stage.privacyOpened, 1);
  EXPECT_FALSE(stage.find(kTitle16));
  stage.notify();
  EXPECT_EQ(stage.host.modalCount(), 0);
  EXPECT_EQ(stage.privacyOpened, 1);
}

// Not on screen yet (no window): the keys stay for the overlay that is.
TEST_F(AgeUnlockOverlayTest, AnOverlayOffScreenLeavesTheUnlocksPending) {
  Gtk::Label page("Hoje");
  ChangeNotifier guard;
  AgeUnlockOverlay overlay(page, guard, {});
  syncWithUnlocks("14_15", R"(["ai_chat"])");
  guard.notifyListeners();
  processGtkEvents();
  EXPECT_FALSE(overlay.showingDialog());
  EXPECT_TRUE(AgeService::instance().pendingUnlocks());
}

TEST_F(AgeUnlockOverlayTest, WithReducedMotionTheDialogIsThereAtOnce) {
  for (bool reduced : {true, false}) {
    SCOPED_TRACE(reduced);
    MotionPreferences::setAppReduced(reduced);
    AgeUnlockStage stage(1280);
    syncWithUnlocks("14_15", R"(["ai_chat"])");
    stage.notifyUntilShown();
    ASSERT_EQ(stage.host.modalCount(), 1);
    auto* frame = test::findWidget(stage.host, [](Gtk::Widget& w) {
      return w.get_style_context()->has_class("modal-dialog");
    });
    ASSERT_TRUE(frame);
    if (reduced)
      EXPECT_DOUBLE_EQ(frame->get_opacity(), 1.0);
    else
      EXPECT_LT(frame->get_opacity(), 1.0);  // still fading in
    stage.host.settleAnimations();
    stage.press("Agora não");
  }
}

TEST_F(AgeUnlockOverlayTest, RendersAtPhoneAndDesktopWidths) {
  for (int width : {600, 1280}) {
    for (auto [unlocked, name] :
         {std::pair{R"(["ai_chat"])", "14"}, std::pair{R"(["public_name"])", "16"}}) {
      AgeUnlockStage stage(width);
      syncWithUnlocks("16_17", unlocked);
      stage.notify();
      ASSERT_EQ(stage.host.modalCount(), 1);
      stage.host.settleAnimations();
      // The new layer gets its allocation before it is drawn.
      ASSERT_TRUE(test::runUntilSettled(stage.window));
      const auto file =
          ageShotDir() / ("age-unlock-" + std::string(name) + "-" + std::to_string(width) + ".png");
      EXPECT_TRUE(test::renderToPng(stage.host, file, width, 720));
      // Nothing of the dialog reaches past the window's sides.
      for (const char* text : {"Ver privacidade", "Agora não"}) {
        auto* w = stage.find(text);
        ASSERT_TRUE(w);
        int x = 0, y = 0;
        ASSERT_TRUE(w->translate_coordinates(stage.host, 0, 0, x, y));
        EXPECT_GE(x, 0) << text;
        EXPECT_LE(x + w->get_allocated_width(), width) << text;
      }
      stage.press("Agora não");
    }
  }
}

}  // namespace
}  // namespace pexaro
