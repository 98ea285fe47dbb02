// The home shell and the Today page as widgets, under Xvfb: tab selection and the router's
// location, the fade, the shortcuts, the bottom bar, the command palette's keys, the Today kit's
// pressable surface, the hero's cross-fade and the Today layouts at their width boundary.

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "backend/fake_http_client.h"
#include "core/motion/frame_ticker.h"
#include "core/router/navigator.h"
#include "core/router/router.h"
#include "core/services/cloudflare_service.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/block_math.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/pull_to_refresh.h"
#include "features/pages/home/adaptive_navigation.h"
#include "features/pages/home/command_palette.h"
#include "features/pages/home/custom_navigation_rail.h"
#include "features/pages/home/entry_chain.h"
#include "features/pages/home/main_navigation_screen.h"
#include "features/pages/today/controllers/dashboard_controller.h"
#include "features/pages/today/controllers/home_controller.h"
#include "features/pages/today/controllers/today_controller.h"
#include "features/pages/today/widgets/today_goal_views.h"
#include "features/pages/today/widgets/today_kit.h"
#include "features/pages/today/widgets/today_layouts.h"
#include "features/pages/today/widgets/today_plan_views.h"
#include "features/pages/today/widgets/today_screen.h"
#include "features/screens/calendar/services/calendar_service.h"
#include "pexaro_tree_paths.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using test::processGtkEvents;

// Drives the real shell, palette and Today widgets in off-screen windows and checks what they do
// to the router, the focus and the layout. Most shell and palette tests build a stage, which wires
// router, navigator, overlay host and counting tabs together and brings the shell to the Today tab
// before the test body starts. Input then enters as key events, taps or router moves, and the test
// pumps the main loop until a condition holds, because layout and animation finish on later
// frames. The Today tests use controllers with an empty calendar. The reduced-motion and formula
// settings are process-wide, so the tests that change them put them back.
struct HomeUiKit : ::testing::Environment {
  void SetUp() override {
    if (test::gtkAvailable()) prepareUiKit();
  }
};
// Registered while static objects are initialised, so the kit is ready before the first test runs.
// GoogleTest takes ownership of the environment and deletes it, so nothing here may do so.
const auto* const kHomeUiKit = ::testing::AddGlobalTestEnvironment(new HomeUiKit);

// Creating the directory again is harmless when it already exists, so each test can ask for the
// path without caring which one runs first. The pictures are written for people to look at; no
// test compares them.
std::filesystem::path homeShotDir() {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "home";
  std::filesystem::create_directories(dir);
  return dir;
}

// The palette once a painted frame shows it: it is added to a window already on screen, and
// mapped and placed at that window's next layout, which one turn of the loop may not reach.
CommandPaletteView* shownPalette(Gtk::Window& window) {
  // Looked up afresh on each check, so the result is the palette as the last check found it, or
  // null if the wait ran out. Callers assert on the pointer before using it.
  CommandPaletteView* view = nullptr;
  test::runUntilPainted(window, [&] {
    view = dynamic_cast<CommandPaletteView*>(test::findWidget(window, [](Gtk::Widget& w) {
      return dynamic_cast<CommandPaletteView*>(&w) != nullptr && w.get_mapped();
    }));
    return view != nullptr;
  });
  return view;
}

// Runs the loop for a fixed time instead of waiting for a condition, for the case where the
// expected outcome is that nothing happens. The clock counts microseconds, hence the factor of
// 1000.
void homePump(int ms) {
  const gint64 until = g_get_monotonic_time() + ms * 1000;
  while (g_get_monotonic_time() < until) {
    processGtkEvents();
    g_usleep(3000);
  }
}

// A tab screen that counts how often it turned active.
struct CountingTab {
  // Stays null until the shell calls the tab's builder, which is how a test can tell that a tab
  // was never built.
  Gtk::Label* label = nullptr;
  // Counts changes from inactive to active, not calls: being told twice in a row that it is active
  // adds one.
  int activations = 0;
  bool active = false;
};

// A window with the overlay host over a navigator whose router shows the shell at the tab
// locations given and a plain page at "/noticias-e-avisos".
struct ShellStage {
  Gtk::OffscreenWindow window;
  // Members are destroyed in reverse order, so the host, with the navigator inside it, goes before
  // the router that the navigator was built on. Keep the router declared ahead of the host.
  std::unique_ptr<Router> router;
  std::unique_ptr<OverlayHost> host;
  // Owned by the widget tree, not by the stage; do not delete it.
  Navigator* navigator = nullptr;
  // Keyed by tab index and filled when the shell page is built. The counters are shared with the
  // tab callbacks, so both sides see the same numbers.
  std::map<int, std::shared_ptr<CountingTab>> tabs;
  // Counts palettes opened through the shell's own callback, such as Ctrl+K. Tests that call
  // showCommandPalette themselves leave it unchanged.
  int palettes = 0;

  // Extra locations lead to the same shell although no tab is built for them, which is how
  // "/debug" can be visited while its tab is locked. The width and height go to the host and
  // choose the navigation form. The avatar editor gets a route only on request, since the rails
  // react to its presence.
  ShellStage(std::set<int> present, int width = 1280, int height = 760,
             std::vector<std::string> extraLocations = {},
             std::function<EntryChainSteps(Gtk::Widget&)> entrySteps = {},
             bool avatarEditor = false) {
    RouterConfig config;
    // The router member is still null when this builder is written. It reads the pointer when
    // called, which works because the first location is "/start" and the shell is built only after
    // the router has been stored.
    PageBuilder shell = [this, present,
                         entrySteps](const RouteState& state) -> std::shared_ptr<RoutePage> {
      ShellConfig c;
      c.router = router.get();
      c.entrySteps = entrySteps;
      c.openPalette = [this](Gtk::Widget& context) {
        ++palettes;
        showCommandPalette(context, *router);
      };
      for (int index : present) {
        auto counted = std::make_shared<CountingTab>();
        tabs[index] = counted;
        // Hands the shell a recipe instead of a widget. The label is made when the shell first
        // shows the tab, so tabs that are not visited keep a null label.
        c.tabs[index] = [counted, index]() -> ShellTab {
          counted->label = Gtk::manage(new Gtk::Label("tab " + std::to_string(index)));
          return ShellTab{counted->label, [counted](bool on) {
                            if (on && !counted->active) ++counted->activations;
                            counted->active = on;
                          }};
        };
      }
      // A location that is no tab falls back to index 0, the Today tab.
      auto* screen = new MainNavigationScreen(AppTabs::indexOf(state.uri.path).value_or(0), c);
      auto page = std::make_shared<WidgetPage>(screen);
      // Moving between tab locations reaches the existing page here instead of making a new shell.
      // Without this the location would change while the old tab stayed on screen.
      page->onUpdate = [screen](const RouteState& next) {
        screen->followLocation(AppTabs::indexOf(next.uri.path).value_or(0));
      };
      return page;
    };
    std::vector<std::string> locations;
    for (int index : present) locations.push_back(AppTabs::at(index).location);
    for (const auto& l : extraLocations) locations.push_back(l);
    for (const std::string& location : locations) {
      RouteDef def;
      def.path = location;
      // All the shell's locations share one key, which makes the router treat them as one page.
      // With a key for each location, a tab change would replace the shell and lose its mounted
      // tabs.
      def.pageKey = "main-shell";
      def.builder = shell;
      config.routes.push_back(def);
    }
    RouteDef start;
    start.path = "/start";
    start.builder = [](const RouteState&) {
      return std::make_shared<WidgetPage>(Gtk::manage(new Gtk::Label("start")));
    };
    config.routes.push_back(start);
    RouteDef news;
    news.path = "/noticias-e-avisos";
    news.builder = [](const RouteState&) {
      return std::make_shared<WidgetPage>(Gtk::manage(new Gtk::Label("Avisos")));
    };
    config.routes.push_back(news);
    if (avatarEditor) {
      RouteDef avatar;
      avatar.path = "/eu/avatar";
      avatar.builder = [](const RouteState&) {
        return std::make_shared<WidgetPage>(Gtk::manage(new Gtk::Label("Editar Avatar")));
      };
      config.routes.push_back(avatar);
    }
    config.initialLocation = "/start";
    // The configuration is moved into the router, so each route has to be added above this point.
    router = std::make_unique<Router>(std::move(config));
    host = std::make_unique<OverlayHost>();
    navigator = Gtk::manage(new Navigator(*router));
    host->setContent(*navigator);
    host->set_size_request(width, height);
    window.set_default_size(width, height);
    window.add(*host);
    window.show_all();
    router->go("/hoje");
    // Expectations are used instead of assertions because GoogleTest's fatal forms do not compile
    // in a constructor. A failure here is recorded and the set-up goes on.
    EXPECT_TRUE(test::runUntil([this] {
      return test::findWidget(window, [](Gtk::Widget& w) {
        return dynamic_cast<MainNavigationScreen*>(&w) != nullptr;
      });
    }));
    // Ends the page transition from the start page before the layout is awaited, so tests begin
    // with the shell at rest and measure no half-finished move.
    navigator->settle();
    EXPECT_TRUE(test::runUntilSettled(window));
  }
  ~ShellStage() {
    // Animations are finished while everything they touch still exists. The host belongs to the
    // stage and not to the window, so it is taken out before the members are destroyed.
    host->settleAnimations();
    window.remove();
  }
  MainNavigationScreen& shell() {
    // Searches the tree on each call and keeps no pointer, so comparing two results shows whether
    // the shell was replaced. The shell must be in the tree when this is called.
    auto* w = test::findWidget(
        window, [](Gtk::Widget& w) { return dynamic_cast<MainNavigationScreen*>(&w) != nullptr; });
    return *dynamic_cast<MainNavigationScreen*>(w);
  }
};

// Follows the loop between shell and router in both directions. League (2) is not built and
// "/debug" is routed without a Debug tab, so one stage covers a tab that cannot be selected and a
// location that must show another tab.
TEST(HomeShellWidget, SelectionFollowsAndDrivesTheLocation) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  ShellStage stage({0, 1, 3}, 1280, 760, {"/debug"});
  MainNavigationScreen& shell = stage.shell();
  EXPECT_EQ(shell.currentIndex(), 0);
  EXPECT_EQ(shell.mounted(), (std::set<int>{0}));
  EXPECT_EQ(stage.tabs[1]->label, nullptr) << "a tab never shown is not built";

  // The tab already shown: no fade, no navigation.
  int changes = 0;
  // Counts the router's change signals, so a selection that navigates twice, or a follow that
  // navigates back, shows up as a wrong number.
  sigc::connection counting =
      stage.router->signalChanged().connect([&](NavigationKind) { ++changes; });
  shell.selectTab(0);
  EXPECT_EQ(changes, 0);
  EXPECT_DOUBLE_EQ(shell.fadeValue(), 1.0);

  shell.selectTab(1);
  EXPECT_EQ(stage.router->location(), "/praticar");
  EXPECT_EQ(shell.currentIndex(), 1);
  // Read straight after the selection, with no turn of the main loop in between, so the fade has
  // had no frame in which to finish.
  EXPECT_LT(shell.fadeValue(), 1.0) << "the tab area fades in";
  EXPECT_EQ(stage.tabs[1]->activations, 1);
  EXPECT_FALSE(stage.tabs[0]->active);
  EXPECT_TRUE(test::runUntil([&] { return shell.fadeValue() == 1.0; }));

  // A tab missing from this build is not selectable.
  shell.selectTab(2);
  EXPECT_EQ(shell.currentIndex(), 1);

  // The router moves: the shell follows without navigating again.
  changes = 0;
  // The count was set back to zero, so exactly one change is expected: this move. A second would
  // mean that the shell answered by navigating as well.
  stage.router->go("/eu");
  processGtkEvents();
  EXPECT_EQ(shell.currentIndex(), 3);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(&stage.shell(), &shell) << "the same shell is kept";

  // "/debug" while the Debug tab is locked shows the Me tab; the location stays.
  stage.router->go("/hoje");
  // Goes through "/hoje" first so that the shell leaves tab 3. Otherwise the check for index 3
  // below would pass even if "/debug" had been ignored.
  stage.router->go("/debug");
  processGtkEvents();
  EXPECT_EQ(shell.currentIndex(), 3);
  EXPECT_EQ(stage.router->location(), "/debug");
  EXPECT_EQ(shell.mounted(), (std::set<int>{0, 1, 3}));

  // Back to a kept tab: it turns active again (and would revalidate).
  stage.router->go("/hoje");
  processGtkEvents();
  // Once when the stage opened, once at the "/hoje" just before "/debug", and once now. The middle
  // one counts although no events were processed between the two moves, so the shell has to follow
  // each move as it happens.
  EXPECT_EQ(stage.tabs[0]->activations, 3);
  // The slot refers to a local counter that is destroyed before the stage, so it must not stay
  // connected while the stage is torn down.
  counting.disconnect();
}

TEST(HomeShellWidget, ReducedMotionSwitchesWithoutAFade) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  // The preference is set before the stage exists and put back after the inner block has destroyed
  // it, so the whole life of the shell runs with reduced motion and later tests animate again.
  MotionPreferences::setAppReduced(true);
  {
    ShellStage stage({0, 1});
    stage.shell().selectTab(1);
    EXPECT_DOUBLE_EQ(stage.shell().fadeValue(), 1.0);
  }
  MotionPreferences::setAppReduced(false);
}

TEST(HomeShellWidget, ShortcutsOpenThePaletteAndChooseTabs) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  ShellStage stage({0, 1, 3});
  MainNavigationScreen& shell = stage.shell();
  // Key events sent to the window travel from the focused widget upwards, so the focus has to be
  // inside the shell for its shortcuts to see them.
  shell.grab_focus();
  test::pressKey(stage.window, GDK_KEY_2, GDK_MOD1_MASK);
  EXPECT_EQ(shell.currentIndex(), 1);
  test::pressKey(stage.window, GDK_KEY_5, GDK_MOD1_MASK);
  EXPECT_EQ(shell.currentIndex(), 1) << "Alt+5 does nothing";
  test::pressKey(stage.window, GDK_KEY_3, GDK_MOD1_MASK);
  EXPECT_EQ(shell.currentIndex(), 1) << "no League screen in this build";
  test::pressKey(stage.window, GDK_KEY_4, GDK_MOD1_MASK);
  EXPECT_EQ(shell.currentIndex(), 3);
  // Repeats arrive as presses too.
  test::pressKey(stage.window, GDK_KEY_1, GDK_MOD1_MASK);
  // The second press finds the tab already selected and must change nothing.
  test::pressKey(stage.window, GDK_KEY_1, GDK_MOD1_MASK);
  EXPECT_EQ(shell.currentIndex(), 0);
  EXPECT_EQ(stage.router->location(), "/hoje");

  test::pressKey(stage.window, GDK_KEY_k, GDK_CONTROL_MASK | GDK_SHIFT_MASK);
  // The extra Shift makes this a different chord, so no modal opens. This is checked first, while
  // the count is still zero.
  EXPECT_EQ(stage.host->modalCount(), 0);
  test::pressKey(stage.window, GDK_KEY_k, GDK_CONTROL_MASK);
  EXPECT_EQ(stage.palettes, 1);
  EXPECT_EQ(stage.host->modalCount(), 1);
  test::pressKey(stage.window, GDK_KEY_Escape);
  // Closing is animated, so the modal is counted as gone after the animation has been brought to
  // its end.
  stage.host->settleAnimations();
  processGtkEvents();
  EXPECT_EQ(stage.host->modalCount(), 0);
  EXPECT_EQ(stage.router->location(), "/hoje") << "Esc closes without navigating";
  // Ctrl+K from another tab.
  shell.selectTab(3);
  shell.grab_focus();
  test::pressKey(stage.window, GDK_KEY_k, GDK_CONTROL_MASK);
  EXPECT_EQ(stage.palettes, 2);
  stage.host->closeTopModal();
}

// Builds a new stage for each size, so this checks the form a shell starts with; changing form
// during a resize has its own test. The 699 by 400 case also covers the low bottom bar, since a
// height under 420 gives 52 instead of 62.
TEST(HomeShellWidget, NavigationFormsAndTheBottomBar) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  struct Case {
    int width, height;
    NavForm form;
  };
  for (const Case& c : std::vector<Case>{{600, 760, NavForm::bottomBar},
                                         {699, 400, NavForm::bottomBar},
                                         {700, 760, NavForm::compactRail},
                                         {1099, 760, NavForm::compactRail},
                                         {1100, 760, NavForm::extendedRail}}) {
    ShellStage stage({0, 1, 3}, c.width, c.height);
    AdaptiveNavigation& nav = stage.shell().navigation();
    EXPECT_EQ(nav.form(), c.form) << c.width;
    EXPECT_EQ(nav.bottomBar().get_visible(), c.form == NavForm::bottomBar) << c.width;
    EXPECT_EQ(nav.compactRail().get_visible(), c.form == NavForm::compactRail) << c.width;
    EXPECT_EQ(nav.extendedRail().get_visible(), c.form == NavForm::extendedRail) << c.width;
    // The remaining checks concern the bottom bar, which is hidden in the other forms.
    if (c.form != NavForm::bottomBar) continue;
    CustomBottomNavBar& bar = nav.bottomBar();
    EXPECT_EQ(bar.barHeight(), c.height >= 420 ? 62 : 52) << c.height;
    ASSERT_EQ(bar.items().size(), 3u);
    stage.shell().selectTab(3);
    ASSERT_TRUE(test::runUntilSettled(stage.window));
    const double slot = bar.get_allocated_width() / 3.0;
    // Tab 3 is the third of three items, so it sits at place 2. In a bar 600 wide each slot is 200
    // and the 36-wide indicator starts at 2 * 200 + 82 = 482. The target is read, not the moving
    // position, and one pixel of tolerance is allowed.
    EXPECT_NEAR(bar.indicatorTarget(), 2 * slot + (slot - 36) / 2, 1.0);
    EXPECT_DOUBLE_EQ(bar.indicatorOpacityTarget(), 1.0);
    test::renderToPng(stage.window,
                      homeShotDir() / ("bottom-bar-" + std::to_string(c.height) + ".png"), c.width,
                      c.height);
  }
}

TEST(HomeShellWidget, TheRailsAvatarAndNameLeadToTheAvatarEditor) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  // One width on each side of 1100, because the two rails offer different tap targets: the compact
  // one its avatar, the extended one the whole identity block.
  for (int width : {900, 1280}) {
    SCOPED_TRACE(width);
    ShellStage stage({0, 1, 3}, width, 760, {}, {}, true);
    AdaptiveNavigation& nav = stage.shell().navigation();
    const bool extended = width >= 1100;
    CustomNavigationRail& rail = extended ? nav.extendedRail() : nav.compactRail();
    auto* target = dynamic_cast<Surface*>(
        test::findWidgetByName(rail, extended ? "rail-identity" : "rail-compact-avatar"));
    ASSERT_TRUE(target);
    ASSERT_TRUE(target->tappable());
    // The tap goes through the surface's own handler, so this covers the link from rail to router
    // but not the delivery of pointer events.
    target->tap();
    EXPECT_TRUE(test::runUntil([&] { return stage.router->location() == "/eu/avatar"; }));
  }
  // Where the editor is not routed there is nothing to tap.
  ShellStage without({0, 1, 3}, 1280, 760);
  auto* identity = dynamic_cast<Surface*>(
      test::findWidgetByName(without.shell().navigation().extendedRail(), "rail-identity"));
  ASSERT_TRUE(identity);
  EXPECT_FALSE(identity->tappable());
}

// The compact rail has no room for labels, so the current tab's name appears in a title bar and an
// item's name in a tooltip. Both are checked here together with the indicator's place.
TEST(HomeShellWidget, CompactRailTitleBarAndIndicator) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  ShellStage stage({0, 1, 3}, 900, 760);
  MainNavigationScreen& shell = stage.shell();
  shell.selectTab(3);
  ASSERT_TRUE(test::runUntilSettled(stage.window));
  EXPECT_TRUE(test::findWidgetByText(stage.window, "Você") != nullptr);
  // The indicator goes by place, not by tab index: tab 3 is the third item, so its top is 4 + 2 *
  // 52 = 108. Using the index would give 160, below the last item.
  EXPECT_DOUBLE_EQ(shell.navigation().compactRail().indicatorTop(), 4 + 52.0 * 2);
  shell.selectTab(0);
  EXPECT_DOUBLE_EQ(shell.navigation().compactRail().indicatorTop(), 4);

  // The selected item's tooltip shows above it, clear of the item below.
  auto buttons = test::findAllWidgets(shell.navigation().compactRail(), [](Gtk::Widget& w) {
    return w.get_name() == "rail-circle-button" && w.get_mapped();
  });
  ASSERT_GE(buttons.size(), 2u);
  // The first item is Today, which was selected just above, so this is the selected button.
  Gtk::Widget& selected = *buttons[0];
  // There is no real pointer off screen, so the enter event is made by hand and emitted on the
  // button. Freeing the event drops a reference to its window, which is why one is added when the
  // window is stored; without it the button's own window would lose a reference.
  GdkEvent* enter = gdk_event_new(GDK_ENTER_NOTIFY);
  enter->crossing.window = GDK_WINDOW(g_object_ref(selected.get_window()->gobj()));
  enter->crossing.send_event = TRUE;
  enter->crossing.time = GDK_CURRENT_TIME;
  gboolean handled = FALSE;
  g_signal_emit_by_name(selected.gobj(), "enter-notify-event", enter, &handled);
  gdk_event_free(enter);
  ASSERT_TRUE(test::runUntil([&] {
    // A GTK widget that has not been laid out reports a height of 1, so a larger height shows that
    // the tooltip has been given its real place.
    return stage.host->tooltip() && stage.host->tooltip()->get_mapped() &&
           stage.host->tooltip()->get_allocated_height() > 1;
  }));
  int bx = 0, by = 0, tx = 0, ty = 0;
  selected.translate_coordinates(*stage.host, 0, 0, bx, by);
  stage.host->tooltip()->translate_coordinates(*stage.host, 0, 0, tx, ty);
  // Both positions are measured from the host, so the tooltip's bottom edge can be compared
  // directly with the button's top edge.
  EXPECT_LE(ty + stage.host->tooltip()->get_allocated_height(), by);
  test::renderToPng(stage.window, homeShotDir() / "compact-rail-tooltip-900.png", 900, 760);
  stage.host->hideTooltip();
}

// A resize shows the new width's form in the layout that follows it, not one resize later: the
// rail of that form is placed at the left edge and the tab area starts right after it.
TEST(HomeShellWidget, ResizingLaysOutTheNewFormAtOnce) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  ShellStage stage({0, 1, 3}, 600, 760);
  AdaptiveNavigation& nav = stage.shell().navigation();
  // The same label serves for all sizes. It can, because the shell keeps its mounted tabs when the
  // navigation form changes.
  Gtk::Widget& tab = *stage.tabs[0]->label;
  struct Step {
    int width;
    NavForm form;
    int tabLeft;  // where the tab area starts: after the rail
  };
  // One stage goes through all the sizes, so each step starts from a different form than it ends
  // in. The last step narrows by a single pixel, from 700 to 699, and must still swap the rail for
  // the bottom bar.
  for (const Step& s : std::vector<Step>{{1280, NavForm::extendedRail, 260},
                                         {600, NavForm::bottomBar, 0},
                                         {900, NavForm::compactRail, 92},
                                         {1100, NavForm::extendedRail, 260},
                                         {700, NavForm::compactRail, 92},
                                         {699, NavForm::bottomBar, 0}}) {
    stage.host->set_size_request(s.width, 760);
    // The rails swap as the width comes in: read once that layout has come to rest.
    ASSERT_TRUE(test::runUntilSettled(stage.window));
    ASSERT_EQ(stage.window.get_allocated_width(), s.width);
    EXPECT_EQ(nav.form(), s.form) << s.width;
    CustomNavigationRail* rail = s.form == NavForm::extendedRail  ? &nav.extendedRail()
                                 : s.form == NavForm::compactRail ? &nav.compactRail()
                                                                  : nullptr;
    EXPECT_EQ(nav.extendedRail().get_mapped(), s.form == NavForm::extendedRail) << s.width;
    EXPECT_EQ(nav.compactRail().get_mapped(), s.form == NavForm::compactRail) << s.width;
    EXPECT_EQ(nav.bottomBar().get_mapped(), s.form == NavForm::bottomBar) << s.width;
    if (rail) {
      int x = -1, y = -1;
      // The call reports failure when the widget has no place in the window. The starting values
      // of -1 keep a missing result from passing as the left edge.
      ASSERT_TRUE(rail->translate_coordinates(stage.window, 0, 0, x, y));
      EXPECT_EQ(x, 0) << s.width;
      EXPECT_EQ(rail->get_allocated_width(), s.tabLeft) << s.width;
    } else {
      // The bottom bar spans the window under the tab area.
      int x = -1, y = -1;
      ASSERT_TRUE(nav.bottomBar().translate_coordinates(stage.window, 0, 0, x, y));
      EXPECT_EQ(x, 0) << s.width;
      EXPECT_EQ(nav.bottomBar().get_allocated_width(), s.width) << s.width;
      // Top plus height must reach 760, the window's height: the bar sits on the bottom edge with
      // no gap.
      EXPECT_EQ(y + nav.bottomBar().get_allocated_height(), 760) << s.width;
    }
    int tabX = -1, tabY = -1;
    ASSERT_TRUE(tab.translate_coordinates(stage.window, 0, 0, tabX, tabY));
    EXPECT_EQ(tabX, s.tabLeft) << s.width;
    // The tab takes all the width the rail leaves, such as 1280 - 260 = 1020 beside the extended
    // rail. With the bottom bar it takes the full width.
    EXPECT_EQ(tab.get_allocated_width(), s.width - s.tabLeft) << s.width;
  }
}

// Stands in for a dialog and finishes at once. Returning false lets the chain go on: in the third
// run below the welcome follows a notice that returned false. The counter is reached through a
// pointer, so it must outlive the chain.
Task<bool> homeCountedStep(int* calls) {
  ++*calls;
  co_return false;
}

// The entry chain shows nothing over a screen pushed while it waits (the avatar editor, say):
// it ends there, and its once-per-shell part runs when the student comes back to the Today tab.
TEST(HomeShellWidget, EntryChainShowsNothingOverAPushedScreen) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  // Declared before the stage so that they are destroyed after it; the chain's steps write to
  // them.
  int notices = 0, welcomes = 0;
  auto steps = [&](Gtk::Widget&) {
    EntryChainSteps s;
    // Long enough for the test to push a page before the first step is due. The chain starts by
    // itself while the stage is being built.
    s.wait = std::chrono::milliseconds(400);
    s.maintenanceNotice = [&notices] { return homeCountedStep(&notices); };
    s.betaWelcome = [&welcomes] { return homeCountedStep(&welcomes); };
    return s;
  };
  ShellStage stage({0, 1, 3}, 600, 760, {}, steps);
  MainNavigationScreen& shell = stage.shell();
  // The shell was made (and its chain started) a moment ago, while the stage was set up.
  // Each run of the chain has come to its end (it ran `runs` times, none under way).
  auto chainEnded = [&](int runs) {
    // Waiting for the run count alone would not do, as a run could be counted while it is still
    // under way. The chain may also be missing at first, so the pointer is checked on each turn.
    return test::runUntil([&] {
      const EntryChain* chain = shell.entryChain();
      return chain && chain->runs() >= runs && !chain->running();
    });
  };
  stage.router->push("/noticias-e-avisos");
  ASSERT_TRUE(test::runUntil([&] { return stage.router->location() == "/noticias-e-avisos"; }));
  stage.navigator->settle();
  ASSERT_TRUE(chainEnded(1));
  EXPECT_EQ(notices, 0) << "the covered shell's chain ends before its first step";
  EXPECT_EQ(welcomes, 0);

  stage.router->pop();
  ASSERT_TRUE(test::runUntil([&] { return stage.router->location() == "/hoje"; }));
  stage.navigator->settle();
  shell.selectTab(1);
  ASSERT_TRUE(chainEnded(2));
  // With the shell in front again the notice may show on any tab, while the welcome is tied to
  // Today. So by the end of the second run the first counter has moved and the second has not.
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(welcomes, 0) << "not on the Today tab";
  shell.selectTab(0);
  ASSERT_TRUE(chainEnded(3));
  // The notice belongs to each run that gets past the wait, so it rises again. The welcome was not
  // used up by the two earlier runs and shows now for the first time.
  EXPECT_EQ(notices, 2);
  EXPECT_EQ(welcomes, 1) << "back on Today, in front";
}

// ---- palette -------------------------------------------------------------------------------

TEST(CommandPaletteWidget, TheHintShowsOverTheFocusedFieldAtBothWidths) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  // One width uses the bottom bar and the other the extended rail, so the palette is drawn over
  // both kinds of layout.
  for (int width : {600, 1280}) {
    ShellStage stage({0, 1, 3}, width, 760);
    showCommandPalette(stage.shell(), *stage.router);
    stage.host->settleAnimations();
    // The palette was added to a window already shown: it is laid out at that window's next
    // frame, and read once that layout has come to rest.
    ASSERT_TRUE(test::runUntilSettled(stage.window));
    auto* view =
        dynamic_cast<CommandPaletteView*>(test::findWidget(stage.window, [](Gtk::Widget& w) {
          return dynamic_cast<CommandPaletteView*>(&w) != nullptr;
        }));
    ASSERT_TRUE(view);
    ASSERT_EQ(stage.window.get_focus(), &view->field());
    ASSERT_TRUE(view->hint().get_mapped());
    // Drawn: the hint's box holds ink over the palette's surface.
    const auto shot = test::renderWidget(view->hint(), width, 760);
    EXPECT_FALSE(shot.isUniform()) << width;
    test::renderToPng(*view, homeShotDir() / ("palette-hint-" + std::to_string(width) + ".png"),
                      width, 760);
  }
}

TEST(CommandPaletteWidget, TypingArrowsAndEnter) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  ShellStage stage({0, 1, 3});
  showCommandPalette(stage.shell(), *stage.router);
  auto* view = shownPalette(stage.window);
  ASSERT_TRUE(view);
  // The field has the focus from the start, where GTK draws no placeholder: the hint is ours.
  EXPECT_EQ(stage.window.get_focus(), &view->field());
  EXPECT_EQ(view->hint().get_text(), "Ir para ou buscar questão");
  EXPECT_TRUE(view->hint().get_mapped()) << "the empty focused field shows no hint";
  // This router has the shell's tabs and the news page only.
  ASSERT_EQ(view->results().size(), 4u);
  EXPECT_EQ(view->results()[0].title, "Hoje");
  EXPECT_EQ(view->results()[3].title, "Novidades e avisos");
  EXPECT_EQ(view->selected(), 0);
  EXPECT_TRUE(view->handleKey(GDK_KEY_Up));
  EXPECT_EQ(view->selected(), 3) << "up from the first row selects the last";
  EXPECT_TRUE(view->handleKey(GDK_KEY_Down));
  EXPECT_EQ(view->selected(), 0) << "down from the last row selects the first";
  // Moves off the first row so that the reset caused by typing can be seen.
  view->handleKey(GDK_KEY_Down);
  view->field().set_text("a");
  EXPECT_EQ(view->selected(), 0) << "typing selects the first row again";
  EXPECT_FALSE(view->hint().get_visible()) << "the hint stays over typed text";
  // Very long, mixed-direction and symbol-only input must leave the palette working. The last text
  // is joined from two literals because a hexadecimal escape takes in all the hex digits that
  // follow, and the "a" of "avisos" is one.
  for (const std::string& text : {std::string(10000, 'z'), std::string("😀 שלום ?&#"),
                                  std::string("\xE2\x80\xAE") + "avisos"}) {
    view->field().set_text(text);
    processGtkEvents();
    // With no search or AI row, nothing but a catalogue match can be left, so these texts give one
    // row at most.
    EXPECT_LE(view->results().size(), 1u);
  }
  view->field().set_text("avisos");
  ASSERT_EQ(view->results().size(), 1u);
  // Runs the selected row, which is the only one here. The news page is pushed over the shell, so
  // the pop further down brings the shell back.
  view->submit();
  stage.host->settleAnimations();
  EXPECT_TRUE(test::runUntil([&] { return stage.router->location() == "/noticias-e-avisos"; }));
  stage.navigator->settle();
  EXPECT_EQ(stage.host->modalCount(), 0);
  stage.router->pop();

  // A tab item goes to the tab; the shell switches.
  showCommandPalette(stage.shell(), *stage.router);
  view = shownPalette(stage.window);
  ASSERT_TRUE(view);
  view->field().set_text("perfil");
  ASSERT_EQ(view->results().size(), 1u);
  view->submit();
  stage.host->settleAnimations();
  processGtkEvents();
  // A tab row replaces the location instead of stacking a page, so the shell itself is in front
  // again and has switched to tab 3.
  EXPECT_EQ(stage.router->location(), "/eu");
  EXPECT_EQ(stage.shell().currentIndex(), 3);
}

// Ctrl+K through the window opens the palette with the focus in its field: the keys typed next
// land there.
TEST(CommandPaletteWidget, OpensWithTheFocusInItsField) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  ShellStage stage({0, 1, 3});
  processGtkEvents();
  // Sent to the window as a key tap rather than through the palette's own key handler, so the
  // shell's shortcut and the move of the focus are both part of the test.
  test::tapKey(stage.window, GDK_KEY_k, GDK_CONTROL_MASK);
  EXPECT_EQ(stage.palettes, 1);
  auto* view = shownPalette(stage.window);
  ASSERT_TRUE(view);
  EXPECT_EQ(stage.window.get_focus(), &view->field());
  // Typed one key at a time without choosing a widget. If the focus were anywhere else, the text
  // below would be incomplete.
  for (unsigned key : {GDK_KEY_a, GDK_KEY_v, GDK_KEY_i}) test::tapKey(stage.window, key);
  processGtkEvents();
  EXPECT_EQ(view->field().get_text(), "avi");
  ASSERT_FALSE(view->results().empty());
  EXPECT_EQ(view->results()[0].title, "Novidades e avisos");
}

// ---- Today kit -----------------------------------------------------------------------------

TEST(TodayKitWidget, PressableEnabledAndDisabled) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  Gtk::OffscreenWindow window;
  auto* box = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8));
  int taps = 0;
  auto* on = Gtk::manage(new TodayPressable(
      *Gtk::manage(new Gtk::Label("Ligado")), [&] { ++taps; }, 12, std::string("Ligado")));
  // An empty callback is what disables the surface; there is no separate switch. It keeps its
  // label for screen readers but loses the button role.
  auto* off = Gtk::manage(new TodayPressable(*Gtk::manage(new Gtk::Label("Desligado")), {}, 12,
                                             std::string("Desligado")));
  on->set_size_request(200, 40);
  off->set_size_request(200, 40);
  box->pack_start(*on, Gtk::PACK_SHRINK);
  box->pack_start(*off, Gtk::PACK_SHRINK);
  window.add(*box);
  window.show_all();
  processGtkEvents();

  EXPECT_TRUE(on->enabled());
  EXPECT_FALSE(off->enabled());
  AtkObject* onAtk = gtk_widget_get_accessible(GTK_WIDGET(on->gobj()));
  AtkObject* offAtk = gtk_widget_get_accessible(GTK_WIDGET(off->gobj()));
  EXPECT_EQ(atk_object_get_role(onAtk), ATK_ROLE_PUSH_BUTTON);
  EXPECT_NE(atk_object_get_role(offAtk), ATK_ROLE_PUSH_BUTTON) << "not announced as a button";
  EXPECT_STREQ(atk_object_get_name(offAtk), "Desligado") << "the label is still given";

  on->tap();
  EXPECT_EQ(taps, 1);
  off->tap();
  EXPECT_EQ(taps, 1) << "no tap handling without a callback";

  on->setPressedLook(true);
  off->setPressedLook(true);
  // Shrinking is animated, so the scale is awaited with a small tolerance. By then the disabled
  // surface has had the same time to shrink and must still be at exactly 1.
  ASSERT_TRUE(test::runUntil([&] { return std::abs(on->scale() - 0.985) < 1e-6; }));
  EXPECT_DOUBLE_EQ(off->scale(), 1.0) << "a disabled surface does not shrink";
  on->setPressedLook(false);
  EXPECT_TRUE(test::runUntil([&] { return on->scale() == 1.0; }));

  // A press dragged off before the release taps nothing and clears the pressed look; one let
  // go inside taps.
  auto pressRelease = [&](double releaseX) {
    // Sends a press at x = 20 and then a release at the given x. The surface is asked to be 200
    // wide, so 900 lies outside it and 30 inside.
    for (auto [type, x] :
         {std::pair{GDK_BUTTON_PRESS, 20.0}, std::pair{GDK_BUTTON_RELEASE, releaseX}}) {
      GdkEvent* e = gdk_event_new(type);
      // The event owns a reference to its window and drops it when freed, so one is added here for
      // each event.
      e->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(on->gobj()))));
      e->button.send_event = TRUE;
      e->button.x = x;
      e->button.y = 20;
      e->button.button = 1;
      gtk_widget_event(GTK_WIDGET(on->gobj()), e);
      // Checked between the two events, because the release clears the pressed state either way.
      if (type == GDK_BUTTON_PRESS) EXPECT_TRUE(on->pressed());
      gdk_event_free(e);
    }
  };
  pressRelease(900);
  processGtkEvents();
  EXPECT_EQ(taps, 1);
  EXPECT_FALSE(on->pressed());
  pressRelease(30);
  EXPECT_EQ(taps, 2);
  window.remove();
}

TEST(TodayKitWidget, EyebrowRaisesDarkColoursAndButtonsHugTheirContent) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  // These labels are read without being put in a window or a container, so the test deletes them
  // itself further down.
  Gtk::Label* dark = todayEyebrow("Sugestão", Color(0xFF3A2A6B));
  Gtk::Label* light = todayEyebrow("Agora", Color(0xFFFFE9A8));
  EXPECT_EQ(std::string(dark->get_text()), "SUGESTÃO");
  // Reads the colour from the label's text attributes, without drawing it. The attribute list
  // stays in a local variable because the iterator works on it and must not outlive it.
  auto colourOf = [](Gtk::Label* l) {
    Pango::AttrList attrs = l->get_attributes();
    PangoAttrIterator* it = pango_attr_list_get_iterator(attrs.gobj());
    auto* fg =
        reinterpret_cast<PangoAttrColor*>(pango_attr_iterator_get(it, PANGO_ATTR_FOREGROUND));
    // Pango stores 16 bits per channel. Shifting right by 8 gives the 8-bit value, so 0xE9E9
    // becomes 0xE9, and full opacity is added to make the colours comparable.
    Color c(0xFF000000u | ((fg->color.red >> 8) << 16) | ((fg->color.green >> 8) << 8) |
            (fg->color.blue >> 8));
    pango_attr_iterator_destroy(it);
    return c;
  };
  // A dark colour is raised to a lightness of 0.7 so that the small text can be read on the dark
  // page. The tolerance covers rounding to whole channel values; a colour that is light enough
  // must come back unchanged.
  EXPECT_NEAR(HslColor::fromColor(colourOf(dark)).lightness, 0.7, 0.01);
  EXPECT_EQ(colourOf(light), Color(0xFFFFE9A8));
  delete dark;
  delete light;

  Gtk::OffscreenWindow window;
  auto* box = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8));
  box->set_size_request(600, -1);
  TodayButtonLook plain;
  plain.label = "Treinar";
  plain.onTap = [] {};
  auto* hug = todayPrimaryButton(plain);
  TodayButtonLook wide = plain;
  // The two looks differ in this flag alone. The box is 600 wide, so the plain button must stay
  // well below that while the expanding one fills it.
  wide.expand = true;
  auto* fill = todayPrimaryButton(wide);
  box->pack_start(*hug, Gtk::PACK_SHRINK);
  box->pack_start(*fill, Gtk::PACK_SHRINK);
  window.add(*box);
  window.show_all();
  ASSERT_TRUE(test::runUntilSettled(window));
  EXPECT_LT(hug->get_allocated_width(), 300);
  EXPECT_EQ(fill->get_allocated_width(), 600);
  window.remove();
}

// ---- Today page ----------------------------------------------------------------------------

// The olympiad calendar of a data API that lists no event.
CalendarService& emptyCalendar() {
  // Both services are static: the calendar keeps a pointer to the API, and controllers from
  // several tests share the pair until the program ends. The API is declared first so that it is
  // destroyed last.
  static CloudflareService api(
      [] {
        auto http = std::make_shared<test::FakeHttpClient>();
        http->on("GET", "/calendar",
                 [](const HttpRequest&) { return test::FakeHttpClient::json(200, "[]"); });
        return http;
      }(),
      CloudflareService::Config{"http://dados.invalid", "http://app.invalid"});
  static CalendarService calendar(&api);
  return calendar;
}

// A controller over loaders that have nothing to say: an empty calendar, and no other service.
std::unique_ptr<TodayController> emptyTodayController() {
  // Everything except the calendar is left unset, so the page has to cope with services that are
  // missing, not merely with ones that return no data.
  DashboardController::Deps deps;
  deps.calendar = &emptyCalendar();
  return std::make_unique<TodayController>(
      std::make_unique<DashboardController>(std::move(deps)),
      std::make_unique<HomeController>(HomeController::Deps{}));
}

// A snapshot with a single step in which title and kind are the only things a caller can vary.
// That lets the hero tests change one of them and keep the rest the same.
TodaySnapshot stepSnapshot(const std::string& title, TodayStepKind kind = TodayStepKind::qod) {
  TodaySnapshot s;
  TodayStep step;
  step.kind = kind;
  step.eyebrow = "Questão do Dia";
  step.title = title;
  step.body = "+20 XP se acertar, +10 se errar. Salva a ofensiva.";
  step.cta = "Responder";
  step.icon = 0xE3C6;
  step.color = 0xAB68C4;
  step.route = "/questions/q1";
  step.qod = TodayQod{"Quanto é 2 + 2?", {"OBMEP", "2023", "Fácil"}, std::nullopt};
  s.steps.push_back(step);
  return s;
}

// The question of the day's preview goes through the bank's statement renderer: formulas are
// typeset, figures left out.
TEST(TodayHeroWidget, QuestionOfTheDayPreviewTypesetsItsStatement) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  // The formula view is shared by the whole process. It is set before the statement is drawn and
  // cleared at the end, so later tests do not inherit it.
  BlockMath::setFormulaView(typesetFormula);
  TodayActions actions;
  actions.canOpen = [](const std::string&) { return false; };
  Gtk::OffscreenWindow window;
  auto* hero = Gtk::manage(new TodayHeroCard(actions, true));
  window.add(*hero);
  window.set_default_size(600, 420);
  window.show_all();
  TodaySnapshot s = stepSnapshot("Uma questão, XP em dobro");
  // One statement holds both a formula and an image, so a single update shows that the first is
  // typeset and the second dropped.
  s.steps[0].qod->statement =
      "Quanto vale $\\dfrac{1}{2} + \\dfrac{1}{4}$? ![figura](https://exemplo.com/f.png)";
  hero->update(s);
  ASSERT_TRUE(test::runUntilSettled(window));
  Gtk::Widget* preview = test::findWidgetByName(*hero, "today-qod-statement");
  ASSERT_NE(preview, nullptr);
  EXPECT_NE(test::findWidgetByName(*preview, "question-inline-math"), nullptr);
  EXPECT_EQ(test::findWidgetByName(*preview, "question-figure"), nullptr);
  test::renderToPng(*hero, homeShotDir() / "today-qod-preview-600.png", 600, 420);
  BlockMath::setFormulaView(nullptr);
  window.remove();
}

TEST(TodayHeroWidget, CrossFadesOnlyWhenKindOrTitleChange) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  TodayActions actions;
  actions.canOpen = [](const std::string&) { return false; };
  Gtk::OffscreenWindow window;
  auto* hero = Gtk::manage(new TodayHeroCard(actions, true));
  window.add(*hero);
  window.show_all();
  TodaySnapshot loading;
  loading.loading = true;
  hero->update(loading);
  EXPECT_EQ(hero->kind(), TodayHeroKind::skeleton);
  EXPECT_TRUE(test::findWidgetByName(*hero, "today-hero-skeleton"));
  TodaySnapshot s = stepSnapshot("Uma questão, XP em dobro");
  hero->update(s);
  EXPECT_EQ(hero->kind(), TodayHeroKind::step);
  // Putting up the skeleton counted as no fade; this is the first.
  EXPECT_EQ(hero->crossFades(), 1) << "skeleton to the step";
  // Changes something other than kind or title. A fade here would make the hero flicker each time
  // the XP rises.
  s.todayXp = 20;
  hero->update(s);
  EXPECT_EQ(hero->crossFades(), 1) << "same kind and title: stays in place";
  // The title is the same as before, so the kind alone has to cause the second fade.
  hero->update(stepSnapshot("Uma questão, XP em dobro", TodayStepKind::focus));
  EXPECT_EQ(hero->crossFades(), 2);
  // Without the question screen the hero has no button and no tap target.
  EXPECT_FALSE(test::findWidgetByName(*hero, "today-primary-button"));
  // With no step left and 50 XP, the amount the empty page names as missing to close the day, the
  // hero shows the closed day.
  TodaySnapshot done;
  done.todayXp = 50;
  hero->update(done);
  EXPECT_EQ(hero->kind(), TodayHeroKind::dayClosed);
  // The closing view comes in through a cross-fade, so its text is awaited rather than expected at
  // once.
  EXPECT_TRUE(test::runUntil([&] { return test::findWidgetContainingText(*hero, "Dia fechado"); }));
  EXPECT_FALSE(test::findWidgetContainingText(*hero, "Treinar mais um pouco"))
      << "the bank does not exist here";
  window.remove();
}

// Leaving Today in the middle of a hero cross-fade: the old hero's removal must not reach the
// destroyed card.
TEST(TodayHeroWidget, LeavingDuringTheCrossFadeTouchesNothingDestroyed) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  TodayActions actions;
  actions.canOpen = [](const std::string&) { return false; };
  Gtk::OffscreenWindow window;
  // Held by the test instead of by the container, so that the moment of destruction can be placed
  // in the middle of the fade.
  auto hero = std::make_unique<TodayHeroCard>(actions, true);
  window.add(*hero);
  window.show_all();
  TodaySnapshot loading;
  loading.loading = true;
  hero->update(loading);
  hero->update(stepSnapshot("Uma questão, XP em dobro"));
  EXPECT_EQ(hero->crossFades(), 1);
  window.remove();
  hero.reset();
  homePump(600);  // past the fade: the pending removal runs against a destroyed stack
}

TEST(TodayScreenWidget, LayoutByWidthAndEmptyStates) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  // The wide layout starts at 980, so 979 and 980 check the boundary and the other two an ordinary
  // width on each side.
  for (int width : {979, 980, 600, 1280}) {
    Gtk::OffscreenWindow window;
    auto host = std::make_unique<OverlayHost>();
    TodayScreen::Deps deps;
    deps.makeController = emptyTodayController;
    auto* screen = Gtk::manage(new TodayScreen(std::move(deps)));
    host->setContent(*screen);
    host->set_size_request(width, 800);
    window.add(*host);
    window.show_all();
    // The layout is not there as soon as the screen is shown, so it is awaited before anything
    // reads it.
    ASSERT_TRUE(test::runUntil([&] { return screen->layout() != nullptr; })) << width;
    ASSERT_TRUE(test::runUntilSettled(window)) << width;
    EXPECT_EQ(screen->wide(), width >= 980) << width;
    // Nothing answered: not blank, not frozen; the empty plan and its closing card.
    EXPECT_TRUE(test::runUntil([&] {
      // Asks for a rebuild on each turn, because the loaders finish at their own time and a single
      // refresh could come before they have.
      screen->refreshNow();
      return test::findWidgetContainingText(*screen, "Bora começar o dia.") &&
             test::findWidgetContainingText(*screen, "Faltam 50 XP pra fechar o dia");
    })) << width;
    ASSERT_TRUE(test::runUntilSettled(window)) << width;
    EXPECT_TRUE(test::findWidgetContainingText(*screen, "Faltam 50 XP pra fechar o dia")) << width;
    EXPECT_TRUE(test::findWidgetContainingText(*screen, "Meta do dia")) << width;
    EXPECT_TRUE(
        test::findWidgetContainingText(*screen, "Nada ainda. A Questão do Dia já rende 20."))
        << width;
    EXPECT_EQ(screen->layout()->plan().rowCount(), 0) << "no steps: the plan takes no space";
    // The search field is part of the wide header, so the narrow layout is not checked for it.
    if (width >= 980) {
      auto* search = dynamic_cast<Surface*>(test::findWidgetByName(*screen, "today-search"));
      ASSERT_TRUE(search);
      EXPECT_TRUE(search->tappable());
      EXPECT_TRUE(search->get_mapped());
    }
    EXPECT_FALSE(test::findWidgetContainingText(*screen, "Vem aí")) << "no events: no card";
    EXPECT_FALSE(test::findWidgetContainingText(*screen, "Resolver questões"))
        << "no bank screen: no button";
    test::renderToPng(window, homeShotDir() / ("today-empty-" + std::to_string(width) + ".png"),
                      width, 800);
    // The host is owned here, not by the window, so it is detached before both are destroyed at
    // the end of the pass.
    window.remove();
  }
}

TEST(TodayScreenWidget, ResizingBackKeepsTheWideHeader) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  Gtk::OffscreenWindow window;
  auto host = std::make_unique<OverlayHost>();
  TodayScreen::Deps deps;
  deps.makeController = emptyTodayController;
  auto* screen = Gtk::manage(new TodayScreen(std::move(deps)));
  host->setContent(*screen);
  window.add(*host);
  bool pulled = false;
  // Returning to the first width matters: the header must appear again after the narrow layout has
  // replaced the wide one.
  for (int width : {1280, 600, 1280}) {
    host->set_size_request(width, 800);
    window.resize(width, 800);
    window.show_all();
    ASSERT_TRUE(test::runUntilSettled(window)) << width;
    screen->refreshNow();
    ASSERT_TRUE(test::runUntil([&] {
      // The layout is read from the screen each time and not kept, since crossing 980 can leave a
      // different one in place.
      return screen->layout() && screen->layout()->wide() == (width >= 980);
    })) << width;
    ASSERT_TRUE(test::runUntilSettled(window)) << width;
    EXPECT_EQ(screen->wide(), width >= 980);
    ASSERT_TRUE(screen->layout());
    EXPECT_EQ(screen->layout()->wide(), width >= 980);
    // The pull is tried on the first wide pass only, so the narrow pass and the return to 1280
    // follow a page that has already been refreshed.
    if (width == 1280 && !pulled) {
      pulled = true;
      // Pulling refreshes once and the page comes back from it.
      PullToRefresh& pull = screen->layout()->pull();
      pull.pullBy(160);
      pull.release();
      // Waits for the count as well as for the end of refreshing, because the page is also not
      // refreshing before the pull has taken effect.
      EXPECT_TRUE(test::runUntil([&] { return !pull.refreshing() && pull.refreshCount() > 0; }));
      EXPECT_EQ(pull.refreshCount(), 1);
      EXPECT_FALSE(pull.refreshing());
    }
    if (width >= 980) {
      auto* search = test::findWidgetByName(*screen->layout(), "today-search");
      EXPECT_TRUE(search) << width;
      if (search) EXPECT_TRUE(search->get_mapped());
    }
  }
  window.remove();
}

// The counter rises on a change from inactive to active, not on each call. The first call adds
// nothing, leaving and returning adds one, and the repeated call at the end adds nothing more.
TEST(TodayScreenWidget, BecomingActiveRevalidatesOnce) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  TodayScreen::Deps deps;
  deps.makeController = emptyTodayController;
  auto screen = std::make_unique<TodayScreen>(std::move(deps));
  screen->setActive(true);
  EXPECT_EQ(screen->revalidations(), 0) << "staying on the tab does not revalidate";
  screen->setActive(false);
  screen->setActive(true);
  screen->setActive(true);
  EXPECT_EQ(screen->revalidations(), 1);
}

}  // namespace
}  // namespace pexaro
