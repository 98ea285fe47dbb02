// The tutor's unlock celebration as a widget under Xvfb: its width at the 600 boundary, its two
// buttons pressed through the pointer's path ("Conversar agora" opens the chat over the page
// that was showing, "Depois" only closes), and a context that left the screen showing nothing.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <any>
#include <memory>
#include <string>

#include "core/router/navigator.h"
#include "core/router/router.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/ai/widgets/ai_unlock_dialog.h"
#include "support/gtk_helpers.h"
#include "support/local_stores.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

std::shared_ptr<RoutePage> labelPage(const std::string& text) {
  return std::make_shared<WidgetPage>(Gtk::manage(new Gtk::Label(text)));
}

// A window of the given width: the overlay host over a navigator showing "/hoje", with "/ai-chat"
// as a plain page.
struct UnlockStage {
  test::TempDir dir;
  Gtk::OffscreenWindow window;
  std::unique_ptr<Router> router;
  std::unique_ptr<OverlayHost> host;
  Navigator* navigator = nullptr;

  explicit UnlockStage(int width) {
    test::useFreshLocalStores(dir.path());
    RouterConfig config;
    for (const char* path : {"/hoje", "/ai-chat"}) {
      RouteDef def;
      def.path = path;
      def.builder = [path](const RouteState&) { return labelPage(path); };
      config.routes.push_back(def);
    }
    config.initialLocation = "/hoje";
    router = std::make_unique<Router>(std::move(config));
    host = std::make_unique<OverlayHost>();
    navigator = Gtk::manage(new Navigator(*router));
    host->setContent(*navigator);
    host->set_size_request(width, 760);
    window.set_default_size(width, 760);
    window.add(*host);
    window.show_all();
    test::processGtkEvents();
    navigator->settle();
    EXPECT_TRUE(test::runUntilSettled(window));
  }
  ~UnlockStage() {
    host->settleAnimations();
    window.remove();
    test::closeLocalStores();
  }
  Gtk::Widget* named(const std::string& name) { return test::findWidgetByName(window, name); }
  // Lets the entrances play out so the buttons are laid out and take presses.
  void settleDialog() {
    host->settleAnimations();
    EXPECT_TRUE(test::runUntilSettled(window));
  }
  // The dialog has closed (its result given, its layer gone) and the router stands at `location`.
  bool closedAt(const PushResult& shown, const std::string& location) {
    return test::runUntil([&] {
      host->settleAnimations();
      return shown.done() && host->modalCount() == 0 && router->location() == location;
    });
  }
};

void prepareKitOnce() {
  static const int kit = prepareUiKit();
  (void)kit;
}

TEST(AiUnlockDialogTest, WidthFollowsTheWindowAndTheButtonsCloseIt) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  prepareKitOnce();

  // Below 600 the dialog takes the default width of dialogs, as wide as the window allows.
  for (int width : {599, 600, 1280}) {
    SCOPED_TRACE(width);
    UnlockStage stage(width);
    PushResult shown = AiUnlockDialog::show(*stage.navigator, *stage.router);
    stage.settleDialog();
    ASSERT_EQ(stage.host->modalCount(), 1);
    Gtk::Widget* card = stage.named("ai-unlock-dialog");
    ASSERT_NE(card, nullptr);
    if (width >= 600)
      EXPECT_EQ(card->get_allocated_width(), 430);
    else
      EXPECT_GT(card->get_allocated_width(), 430);
    for (const char* text :
         {"PEXARO AI LIBERADO!", "Nível 5 alcançado", "Tire dúvidas de qualquer questão",
          "Entenda o seu desempenho", "Monte simulados na conversa", "Conversar agora", "Depois"})
      EXPECT_NE(test::findWidgetContainingText(*card, text), nullptr) << text;

    // "Conversar agora": the dialog closes and the chat goes over the page that was showing.
    Gtk::Widget* chat = stage.named("ai-unlock-chat");
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(test::pointerClickCentre(*chat));
    EXPECT_TRUE(stage.closedAt(shown, "/ai-chat"));
    EXPECT_TRUE(shown.done());
    EXPECT_EQ(stage.host->modalCount(), 0);
    EXPECT_EQ(stage.router->location(), "/ai-chat");
    ASSERT_EQ(stage.router->stack().size(), 2u);
    EXPECT_EQ(stage.router->stack().front().location, "/hoje");
  }

  // "Depois" and a tap on the barrier close it and leave the page where it was.
  for (bool barrier : {false, true}) {
    SCOPED_TRACE(barrier ? "barrier" : "Depois");
    UnlockStage stage(1280);
    PushResult shown = AiUnlockDialog::show(*stage.navigator, *stage.router);
    stage.settleDialog();
    ASSERT_EQ(stage.host->modalCount(), 1);
    if (barrier) {
      ASSERT_TRUE(test::pointerClickAt(*stage.host, 40, 40));
    } else {
      Gtk::Widget* later = stage.named("ai-unlock-later");
      ASSERT_NE(later, nullptr);
      ASSERT_TRUE(test::pointerClickCentre(*later));
    }
    EXPECT_TRUE(stage.closedAt(shown, "/hoje"));
    EXPECT_TRUE(shown.done());
    EXPECT_EQ(stage.host->modalCount(), 0);
    EXPECT_EQ(stage.router->location(), "/hoje");
    EXPECT_EQ(stage.router->stack().size(), 1u);
  }
}

TEST(AiUnlockDialogTest, AContextOffTheScreenShowsNothingAndLetsItsCallerGoOn) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  prepareKitOnce();
  UnlockStage stage(1280);
  // A page built for the stack but never shown: the entry chain awaiting it must not hang.
  auto* hidden = Gtk::manage(new Gtk::Label("fora"));
  Gtk::Box holder;
  holder.pack_start(*hidden);
  PushResult shown = AiUnlockDialog::show(*hidden, *stage.router);
  EXPECT_TRUE(shown.done());
  EXPECT_EQ(stage.host->modalCount(), 0);
  EXPECT_EQ(stage.router->location(), "/hoje");
}

}  // namespace
}  // namespace pexaro
