// The chat screen in a phone-wide window: its compact app bar (history, back, the quality
// selector, the credits chip, new conversation) and its locked page fit the window, so nothing
// is cut at its right edge. Its bar made again for a new layout leaves nothing of the old alive.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>

#include "core/db/hive_db.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/kit_widgets.h"
#include "fake_http_client.h"
#include "features/screens/ai/controllers/ai_chat_controller.h"
#include "features/screens/ai/screens/ai_chat_screen.h"
#include "support/gtk_helpers.h"
#include "support/local_stores.h"
#include "support/main_loop.h"
#include "support/seen_widgets.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

struct ChatStage {
  test::TempDir dir;
  Gtk::Window window;
  AiChatScreen* screen = nullptr;

  ChatStage(int width, const std::string& quality) {
    static const int kit = prepareUiKit();
    (void)kit;
    test::useFreshLocalStores(dir.path());
    HiveDB::instance().init();
    AiChatControllerDeps d;
    // No session: nothing is fetched, the figures below are what the bar shows.
    d.service =
        std::make_unique<AiChatService>(std::make_shared<test::FakeHttpClient>(), "http://ai.test",
                                        [] { return std::optional<std::string>(); });
    d.userId = [] { return std::optional<std::string>("u1"); };
    d.profile = [] {
      UserProfile p;
      p.level = 12;
      p.username = "aluna";
      return std::optional<UserProfile>(p);
    };
    d.now = [] { return DateTime::fromEpochUs(1'735'732'800'000'000); };
    d.loadQuality = [quality] { return std::optional<std::string>(quality); };
    d.saveQuality = [](const std::string&) {};
    auto controller = std::make_unique<AiChatController>(std::move(d));
    // Ten messages of ten left: the widest label the chip shows for a daily budget.
    controller->setCreditFiguresForTesting(3000, 3000, {{quality, 300}}, quality);
    screen = Gtk::make_managed<AiChatScreen>(AiChatScreenInputs{}, nullptr, std::move(controller));
    window.set_default_size(width, 760);
    window.add(*screen);
    window.show_all();
  }
  ~ChatStage() {
    window.remove();
    test::processGtkEvents();
    test::drainMainContext();
    HiveDB::instance().resetForTesting();
    test::closeLocalStores();
  }
  Gtk::Widget* named(const std::string& name) { return test::findWidgetByName(window, name); }
};

TEST(AiChatScreenLayout, TheCompactAppBarFitsAPhoneWideWindow) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  // The longest built-in level name and the shortest: the bar gives way, the window never does.
  for (const std::string quality : {"balanced", "fast"}) {
    SCOPED_TRACE(quality);
    ChatStage stage(390, quality);
    // Read in a painted frame: the bar is built again as the layout and the figures come in,
    // and a control made since the last frame has no place yet.
    int lastX = 0, lastWidth = 0;
    ASSERT_TRUE(test::runUntilPainted(stage.window, [&] {
      Gtk::Widget* chip = stage.named("ai-credits-chip");
      Gtk::Widget* last = stage.named("ai-new-conversation");
      int y = 0;
      if (stage.screen->layout() != aichat::AiLayout::compact || !chip || !chip->get_mapped() ||
          !stage.named("ai-quality") || !last ||
          !last->translate_coordinates(stage.window, 0, 0, lastX, y))
        return false;
      lastWidth = last->get_allocated_width();
      return true;
    }));
    Gtk::Widget* bar = stage.named("ai-app-bar");
    ASSERT_NE(bar, nullptr);
    int minimum = 0, natural = 0;
    bar->get_preferred_width(minimum, natural);
    EXPECT_LE(minimum, 390) << "the bar's margins included";
    // The locked page below level 5 is the other page of the same stack: it must fit too.
    for (Gtk::Widget* page : stage.screen->get_children()) {
      page->get_preferred_width(minimum, natural);
      EXPECT_LE(minimum, 390) << G_OBJECT_TYPE_NAME(page->gobj());
    }

    // Every control of the bar inside the window, the last one clear of its right edge.
    EXPECT_LE(lastX + lastWidth, 390);
    EXPECT_EQ(lastWidth, 40);
  }
}

// The bar is made again as the window crosses between the wide and compact layouts (and as the
// figures come in): the controls it replaced, and the composer's quality selector of the wide
// layout, are destroyed rather than kept out of the window.
TEST(AiChatScreenLayout, TheAppBarMadeAgainLeavesNothingOfTheOldAlive) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  ChatStage stage(1280, "balanced");
  test::SeenWidgets seen;
  auto shown = [&](aichat::AiLayout layout) {
    return test::runUntilPainted(stage.window, [&] {
      Gtk::Widget* chip = stage.named("ai-credits-chip");
      Gtk::Widget* composer = stage.named("ai-quality-composer");
      if (stage.screen->layout() != layout || !chip || !chip->get_mapped() ||
          (layout == aichat::AiLayout::wide) != (composer && composer->get_mapped()))
        return false;
      seen.collect(*stage.named("ai-app-bar"));
      if (composer) seen.collect(*composer);
      return true;
    });
  };
  ASSERT_TRUE(shown(aichat::AiLayout::wide));
  stage.window.resize(700, 760);
  ASSERT_TRUE(shown(aichat::AiLayout::compact));
  stage.window.resize(1280, 760);
  ASSERT_TRUE(shown(aichat::AiLayout::wide));

  std::vector<std::string> kept;
  const bool released = test::runUntil([&] {
    kept = seen.keptOutside({stage.screen});
    return kept.empty();
  });
  EXPECT_TRUE(released) << "kept out of the screen: " << ::testing::PrintToString(kept);
}

}  // namespace
}  // namespace pexaro
