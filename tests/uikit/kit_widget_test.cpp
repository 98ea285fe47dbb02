// Widget tests of the UI kit's components, under Xvfb: every gallery page is drawn at 600, 1024
// and 1280 px in its dark and light forms (PNGs in test-output/uikit/kit) and its structure is
// checked.
#include <gtest/gtest.h>

#include <gtkmm.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "core/async/timer.h"
#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/prefs/preferences_store.h"
#include "core/qr/pexaro_qr_code.h"
#include "core/theme/app_fonts.h"
#include "core/utils/app_message.h"
#include "core/utils/audio_helper.h"
#include "core/utils/custom_dialog.h"
#include "core/utils/debug_unlock.h"
#include "core/utils/plugin_channel.h"
#include "core/widgets/block_math.h"
#include "core/widgets/celebrations.h"
#include "core/widgets/charts/chart_view.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/dashboard/dash_heatmap.h"
#include "core/widgets/dashboard/dash_widgets.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/flexible_lottie.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/layout_blocks.h"
#include "core/widgets/layout_rules.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/pull_to_refresh.h"
#include "core/widgets/responsive_widgets.h"
#include "core/widgets/streak_level_up.h"
#include "core/widgets/zoomable_image.h"
#include "engine/engine_project.h"
#include "engine/messenger.h"
#include "gallery_blocks.h"
#include "lottie/lottie_plugin.h"
#include "pexaro_tree_paths.h"
#include "support/fake_clock.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using test::processGtkEvents;

// The widths straddle the breakpoints that the checks below rely on. 600 lies under both the 700
// px dialog limit and the 1024 px app bar limit, 1024 sits exactly on the latter so that its
// inclusive side is tested, and 1280 is above both.
constexpr int kWidths[] = {600, 1024, 1280};
constexpr int kHeight = 720;

// Creating the directories on each call is harmless when they exist, so callers need no setup
// step. A failure to create them throws a filesystem error and fails the running test.
std::filesystem::path outDir() {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "uikit" / "kit";
  std::filesystem::create_directories(dir);
  return dir;
}

// Gives GTK four rounds of event handling with 5 ms between them, so about 20 ms at least. It
// waits for a spell of time and not for a condition: work that may take longer has to be polled,
// as settleUntil or the bounded loops around this function do.
void settle() {
  for (int i = 0; i < 4; ++i) {
    processGtkEvents();
    g_usleep(5000);
  }
}

// One gallery page shown in its own offscreen window for the life of the object. The page widget
// is owned by root and not by the window, so the destructor takes it out of the window before
// either member is destroyed. The finders search below root and give null when nothing matches.
struct Page {
  std::unique_ptr<Gtk::Widget> root;
  Gtk::OffscreenWindow window;
  Page(const std::string& name, int width) : root(gallery::buildBlock(name)) {
    // A fatal ASSERT cannot be used in a constructor, so an unknown page name is recorded as a
    // failure here and the next line skips the window setup.
    EXPECT_TRUE(root) << name;
    if (!root) return;
    window.set_default_size(width, kHeight);
    // The size is asked for on the page as well as on the window, so that the page's minimum is
    // the full test width and height and the pixel checks can count on it.
    root->set_size_request(width, kHeight);
    window.add(*root);
    window.show_all();
    settle();
    // Pages whose root is an OverlayHost may open with a dialog or toast still arriving. Its
    // animations are run to their end, and the second settle lets the resulting layout take place
    // before a test measures anything.
    if (auto* host = dynamic_cast<OverlayHost*>(root.get())) host->settleAnimations();
    settle();
  }
  ~Page() {
    // Toasts are reached through static calls and not through the page, so they are dismissed here
    // to keep them from reaching into the next page. The exit is then run to its end while the
    // host is still in its window, and only after that is the page taken out.
    AppMessage::dismissAll();
    if (auto* host = dynamic_cast<OverlayHost*>(root.get())) host->settleAnimations();
    settle();
    window.remove();
  }
  // For pages known to have an OverlayHost as their root. The cast is to a reference, so any other
  // root throws std::bad_cast instead of giving a null pointer to test.
  OverlayHost& host() { return dynamic_cast<OverlayHost&>(*root); }
  // Settles first, so that changes made just before the call are in the picture. It draws the page
  // widget itself at the given width and the common height, and an existing picture of that name
  // is the one a rerun replaces.
  void png(const std::string& file, int width) {
    settle();
    EXPECT_TRUE(test::renderToPng(*root, outDir() / file, width, kHeight));
  }
  Gtk::Widget* named(const std::string& n) { return test::findWidgetByName(*root, n); }
  Gtk::Widget* text(const std::string& t) { return test::findWidgetByText(*root, t); }
};

// Gives the widget's allocation in root's coordinates, by translating its own origin. The size is
// the allocated one, so room a widget keeps for a shadow is included. When the two share no
// realized window GTK stores nothing, and the position stays at 0, 0.
Gdk::Rectangle boundsIn(Gtk::Widget& w, Gtk::Widget& root) {
  int x = 0, y = 0;
  w.translate_coordinates(root, 0, 0, x, y);
  return Gdk::Rectangle(x, y, w.get_allocated_width(), w.get_allocated_height());
}

// Runs its tests with reduced motion, so that counters, dialogs and celebrations show their end
// state at once and can be checked without waiting. Tests about motion itself turn it back on in
// their first lines.
class KitWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip returns from SetUp and keeps the test body from running, so a machine without a
    // display reports skipped tests and not failures.
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
    MotionPreferences::setAppReduced(true);
  }
  // The setting is global to the process, so it is put back whatever the test did with it,
  // including tests that switched it partway through.
  void TearDown() override { MotionPreferences::setAppReduced(false); }
  template <typename F>
  void eachPage(const std::string& name, F check) {
    // Two variants times three widths make six pages for each call. The empty variant is the dark
    // one; ":light" is appended to the page name, which is how the gallery is asked for the light
    // form.
    for (const char* variant : {"", ":light"}) {
      for (int w : kWidths) {
        // Each combination gets a new page, destroyed at the end of its round, so a check may tap
        // or change things without affecting the next one.
        Page p(name + variant, w);
        const std::string file =
            name + (variant[0] ? "-light" : "-dark") + "-" + std::to_string(w) + ".png";
        // The picture is written before the check runs, so there is one to look at even when the
        // check fails. For "kit-toast" at 600 px in the dark form the file is
        // "kit-toast-dark-600.png".
        p.png(file, w);
        SCOPED_TRACE(file);
        // An ASSERT inside the check returns from that lambda alone. The remaining variants and
        // widths are still drawn and checked, and the trace above tells which of them failed.
        check(p, w, variant[0] != 0);
      }
    }
  }
};

TEST_F(KitWidgetTest, ToastShowsTitleMessageAndAction) {
  eachPage("kit-toast", [](Page& p, int w, bool) {
    // The text is the way in to the live toast: the loop further down climbs from the title
    // through its parents until it meets the card named "app-message", and ends with null if there
    // is none.
    Gtk::Widget* title = p.text("Sessão salva");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(p.text("Seus 25 minutos de foco foram registrados."), nullptr);
    ASSERT_NE(p.text("Desfazer"), nullptr);
    // The live toast: 12 px from the sides, 4 from the top.
    Gtk::Widget* card = title;
    while (card && card->get_name() != "app-message") card = card->get_parent();
    ASSERT_NE(card, nullptr);
    const auto r = boundsIn(*card, *p.root);
    EXPECT_EQ(r.get_x(), 12);
    EXPECT_EQ(r.get_y(), 4);
    // The 12 px on each side come off the width, so the card is 576 px wide on a 600 px page and
    // 1256 px on a 1280 px page.
    EXPECT_EQ(r.get_width(), w - 24);
    // Warnings and errors carry no action button.
    EXPECT_EQ(test::findAllWidgets(
                  *p.root, [](Gtk::Widget& x) { return x.get_name() == "app-message-action"; })
                  .size(),
              2u);
  });
}

TEST_F(KitWidgetTest, ToastActionClosesItAndRunsOnce) {
  Page p("kit-toast", 1024);
  int runs = 0;
  // The gallery page comes with toasts of its own. They are dismissed and their exit finished
  // first, so that "Primeiro" is the first in line and is on screen when it is looked up.
  AppMessage::dismissAll();
  p.host().settleAnimations();
  settle();
  AppMessageOptions o;
  o.action = AppMessageAction::callback("Ver", [&] { ++runs; });
  // A minute is far longer than the test, so the toast cannot expire by itself and its
  // disappearance can be put down to the tap.
  o.duration = std::chrono::milliseconds(60000);
  AppMessage::info(*p.root, "Primeiro", o);
  AppMessage::warning(*p.root, "Segundo");
  settle();
  // The page may hold more than one widget named "app-message-action". The right one is picked by
  // its content: the widget two levels up from the button must contain the text "Primeiro".
  auto* action = dynamic_cast<Surface*>(test::findWidget(*p.root, [](Gtk::Widget& x) {
    return x.get_name() == "app-message-action" && x.get_toplevel() &&
           test::findWidgetByText(*x.get_parent()->get_parent(), "Primeiro");
  }));
  ASSERT_NE(action, nullptr);
  action->tap();
  p.host().settleAnimations();
  settle();
  EXPECT_EQ(runs, 1);
  // Closing the first toast has to do two things: take its text off the page and let the waiting
  // second one come up.
  EXPECT_EQ(p.text("Primeiro"), nullptr);
  EXPECT_NE(p.text("Segundo"), nullptr);
}

// One toast shows at a time: a toast whose window closes while it is still on screen (or on
// its way out) must not hold back every later toast.
TEST_F(KitWidgetTest, ToastGoneWithItsWindowLetsTheNextOneShow) {
  MotionPreferences::setAppReduced(false);  // the toast is still leaving when its host goes
  AppMessage::dismissAll();
  settle();
  // Shows a toast in a short-lived window, lets the caller look at it or act on it, then destroys
  // the host with the toast still inside. The host is on the heap so that it can be deleted at
  // that exact point, before the anchor and the window go out of scope.
  auto showIn = [](const std::string& text, auto&& then) {
    Gtk::OffscreenWindow window;
    auto host = std::make_unique<OverlayHost>();
    Gtk::Label anchor("página");
    host->setContent(anchor);
    window.add(*host);
    window.show_all();
    settle();
    AppMessageOptions o;
    o.duration = std::chrono::milliseconds(60000);
    AppMessage::info(anchor, text, o);
    // The toast is given time to appear before the caller's function runs, since the "showing"
    // case depends on it being on screen when the host goes.
    settle();
    then(*host);
    window.remove();
    host.reset();
  };
  // Each round puts "Primeiro" in a window that goes away, then expects "Segundo" to show in a new
  // one. The second toast is dismissed and finished properly, so the next round starts with
  // nothing on screen or waiting.
  for (const char* how : {"showing", "leaving"}) {
    SCOPED_TRACE(how);
    showIn("Primeiro", [&](OverlayHost& host) {
      EXPECT_NE(test::findWidgetByText(host, "Primeiro"), nullptr);
      // With motion on, dismissing only starts the exit. No settle follows, so the host is removed
      // and deleted while that exit is still running.
      if (std::string(how) == "leaving") AppMessage::dismissAll();
    });
    settle();
    showIn("Segundo", [](OverlayHost& host) {
      EXPECT_NE(test::findWidgetByText(host, "Segundo"), nullptr) << "the queue moved on";
      AppMessage::dismissAll();
      host.settleAnimations();
      settle();
    });
  }
}

// Frames stop when a widget leaves its window; an animation running on them must still end
// (a toast on its way out would otherwise hold every later toast back).
TEST_F(KitWidgetTest, AnAnimationGoesOnWhenItsWidgetLeavesTheWindow) {
  Gtk::OffscreenWindow window;
  Gtk::Label label("quadro");
  window.add(label);
  window.show_all();
  settle();
  // The provider is tied to the label, so its tickers follow the label's frame clock while it is
  // in a window, and must find another source of ticks once it is not.
  WidgetTickerProvider ticks(label);
  auto ticker = ticks.createTicker();
  int delivered = 0;
  ticker->start([&](std::chrono::milliseconds) { ++delivered; });
  ASSERT_TRUE(test::runUntil([&] { return delivered >= 3; })) << "frames drive it";
  window.remove();
  // Counted after the removal, and three further ticks are asked for, so that a single tick
  // already on its way when the window let go is not enough to pass.
  const int before = delivered;
  EXPECT_TRUE(test::runUntil([&] { return delivered >= before + 3; })) << "the timer takes over";
  ticker->stop();
}

// A loop on a covered page, or on a widget that is hidden, waits instead of running the frame
// clock (which repainted the window sixty times a second for as long as the app stayed open);
// uncovered or shown again, it goes on.
TEST_F(KitWidgetTest, ALoopNobodySeesAsksForNoFrames) {
  MotionPreferences::setAppReduced(false);
  Gtk::OffscreenWindow window;
  Gtk::Box page;
  Gtk::Label label("quadro");
  page.pack_start(label, Gtk::PACK_SHRINK);
  window.add(page);
  TickerMode mode;
  // The mode is attached to the page and not to the label, because a covered page has to silence
  // the animations of the widgets inside it. The label's provider has to find it through its
  // parent.
  setTickerModeOf(page, &mode);
  window.show_all();
  settle();
  int updates = 0;
  // A widget has a frame clock only once it is realized, so this has to come after show_all.
  GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(window.gobj()));
  ASSERT_TRUE(clock);
  // Counts the clock's own updates next to the loop's values. A loop can stop changing its value
  // and still keep asking for frames, which values alone would not show. The swapped form passes
  // the address of the counter as the first argument, and the plus sign turns the lambda into a
  // plain function pointer for GObject.
  const gulong counting =
      g_signal_connect_swapped(clock, "update", G_CALLBACK(+[](int* n) { ++*n; }), &updates);
  WidgetTickerProvider ticks(label);
  AnimationController loop(ticks, std::chrono::milliseconds(400));
  int values = 0;
  loop.signalValue().connect([&] { ++values; });
  loop.repeat();
  ASSERT_TRUE(test::runUntil([&] { return values >= 3; })) << "it runs while seen";

  // Checks that both counters stand still. It first looks for one 100 ms spell without a clock
  // update, trying up to 50 times or about 5 s, and then requires 250 ms in which neither the
  // loop's value nor the clock moves. At sixty frames a second a running clock would add about 15
  // in that time.
  auto staysStill = [&](const char* why) {
    // A frame asked for before the loop stopped asking may still come: first a quiet spell.
    bool quiet = false;
    for (int i = 0; i < 50 && !quiet; ++i) {
      const int u = updates;
      test::runFor(std::chrono::milliseconds(100));
      quiet = updates == u;
    }
    EXPECT_TRUE(quiet) << why << ": the frame clock keeps running";
    const int v = values, u = updates;
    test::runFor(std::chrono::milliseconds(250));
    EXPECT_EQ(values, v) << why;
    EXPECT_EQ(updates, u) << why << ": the frame clock still runs";
  };
  mode.setMuted(true);
  staysStill("covered");
  mode.setMuted(false);
  // Read after the mode is lifted, so the three new values must come from the loop going on by
  // itself; nothing here starts it again.
  const int uncovered = values;
  EXPECT_TRUE(test::runUntil([&] { return values >= uncovered + 3; })) << "uncovered, it goes on";

  label.hide();
  staysStill("hidden");
  label.show();
  const int shown = values;
  EXPECT_TRUE(test::runUntil([&] { return values >= shown + 3; })) << "shown again, it goes on";
  // The loop counts as animating throughout, since waiting is not stopping. Only the stop below
  // ends it.
  EXPECT_TRUE(loop.isAnimating());
  loop.stop();
  // The handler writes to a local variable that is destroyed before the window, locals being
  // destroyed in reverse order. Disconnecting it first keeps a late clock update from writing to a
  // dead variable.
  g_signal_handler_disconnect(clock, counting);
  window.remove();
}

// A spinner its parent stops painting (a figure's picture over it, a card blitting its kept
// image) stops asking for frames, which would repaint what holds it at every turn; drawn
// again, it turns on.
TEST_F(KitWidgetTest, ASpinnerTurnsOnlyWhileItIsDrawn) {
  MotionPreferences::setAppReduced(false);
  Gtk::OffscreenWindow window;
  Gtk::Box box;
  bool covered = false;
  // The handler is connected to run before GTK's own drawing. Returning true ends the draw there,
  // so the box does not pass it on to its children: the spinner stays mapped and visible to GTK
  // but is no longer painted.
  box.signal_draw().connect([&](const Cairo::RefPtr<Cairo::Context>&) { return covered; }, false);
  ArcSpinner spinner(22, 2, palette::kBrandPurple);
  int draws = 0;
  spinner.signal_draw().connect(
      [&](const Cairo::RefPtr<Cairo::Context>&) {
        // Counts the paintings that reach the spinner. Returning false lets the spinner's own
        // drawing follow.
        ++draws;
        return false;
      },
      false);
  box.pack_start(spinner, Gtk::PACK_SHRINK);
  window.add(box);
  window.show_all();
  ASSERT_TRUE(test::runUntil([&] { return draws >= 3; })) << "it turns while drawn";
  EXPECT_TRUE(spinner.spinning());

  covered = true;
  // The box has to be drawn once more for the cover to take effect, as that is the draw in which
  // the spinner is left out.
  box.queue_draw();
  EXPECT_TRUE(test::runUntil([&] { return !spinner.spinning(); })) << "nobody sees it turn";
  // Taken once the spinner reports that it has stopped. The count must then hold through a settle,
  // which shows that no further painting reaches it.
  const int hidden = draws;
  settle();
  EXPECT_EQ(draws, hidden);

  covered = false;
  // A stopped spinner asks for no frames, so nothing would repaint it unprompted. Drawing its
  // parent is what reaches the spinner and sets it turning again.
  box.queue_draw();
  EXPECT_TRUE(test::runUntil([&] { return spinner.spinning() && draws >= hidden + 3; }))
      << "drawn again, it turns on";
  window.remove();
}

// A screen that swaps its loading spinner for its content deletes the spinner while shown.
TEST_F(KitWidgetTest, ASpinnerDeletedWhileShownStopsCleanly) {
  MotionPreferences::setAppReduced(false);
  Gtk::OffscreenWindow window;
  Gtk::Box box;
  auto* spinner = Gtk::make_managed<ArcSpinner>(22, 2, palette::kBrandPurple);
  box.pack_start(*spinner, Gtk::PACK_SHRINK);
  window.add(box);
  window.show_all();
  // The deletion has to hit a spinner that is really turning, with its tick in place, or the test
  // would not cover the case it is about.
  ASSERT_TRUE(test::runUntil([&] { return spinner->spinning(); }));
  // Deleting a managed widget directly is allowed in gtkmm and takes it out of its container. The
  // settle after it gives any tick or redraw left behind the chance to run, which would then touch
  // a deleted object.
  delete spinner;
  EXPECT_TRUE(box.get_children().empty());
  settle();
  window.remove();
}

// A slider inside scrolling content turns with the wheel only while it has the keys; otherwise
// the wheel scrolls the page and the value stays.
TEST_F(KitWidgetTest, ASliderTakesTheWheelOnlyWithTheKeys) {
  // A real window and not an offscreen one, because the wheel events are sent at a point on the
  // screen.
  Gtk::Window window;
  window.set_default_size(320, 240);
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto* above = Gtk::make_managed<Gtk::Label>("Acima");
  // The label takes 200 px and the button below the slider 600 px in a window 240 px high, so the
  // column is sure to overflow and the page can scroll.
  above->set_size_request(-1, 200);
  auto* slider = Gtk::make_managed<Gtk::Scale>(Gtk::ORIENTATION_HORIZONTAL);
  slider->set_range(2, 30);
  slider->set_increments(1, 1);
  slider->set_value(10);
  slider->set_draw_value(false);
  auto* below = Gtk::make_managed<Gtk::Button>("Abaixo");
  below->set_size_request(-1, 600);
  column->pack_start(*above, Gtk::PACK_SHRINK);
  column->pack_start(*slider, Gtk::PACK_SHRINK);
  column->pack_start(*below, Gtk::PACK_SHRINK);
  scroll->add(*column);
  window.add(*scroll);
  window.show_all();
  auto adj = scroll->get_vadjustment();
  // Until the column has been laid out the adjustment has no range, and setting it to 100 would be
  // cut back to what it allows.
  ASSERT_TRUE(test::runUntil([&] { return adj->get_upper() > adj->get_page_size(); }));
  // The keys elsewhere first: a focus move scrolls its control into view.
  below->grab_focus();
  // With 200 px above the slider, scrolling by 100 puts it about 100 px below the top of the view:
  // visible under the pointer, with room for the page to scroll in either direction.
  adj->set_value(100);
  ASSERT_TRUE(test::runUntilSettled(*scroll));
  const int x = slider->get_allocated_width() / 2, y = slider->get_allocated_height() / 2;
  ASSERT_TRUE(test::pointOnScreen(*slider, x, y));
  ASSERT_TRUE(test::pointerWheelAt(*slider, x, y, true));
  EXPECT_TRUE(test::runUntil([&] { return adj->get_value() > 100; }))
      << "without the keys the wheel scrolls the page";
  EXPECT_EQ(slider->get_value(), 10);
  slider->grab_focus();
  // Set again because the first wheel step moved the page and taking the focus may scroll as well.
  // The last expectation compares with this exact position.
  adj->set_value(100);
  ASSERT_TRUE(test::runUntilSettled(*scroll));
  ASSERT_TRUE(test::pointOnScreen(*slider, x, y));
  ASSERT_TRUE(test::pointerWheelAt(*slider, x, y, true));
  EXPECT_TRUE(test::runUntil([&] { return slider->get_value() != 10; }))
      << "with the keys the wheel turns the slider";
  EXPECT_EQ(adj->get_value(), 100) << "and leaves the page where it was";
  window.remove();
}

// A control that opens a menu or a dialog takes its tooltip away as it opens: the host's own
// tooltip and GTK's (a pop-up window above the whole window, here a stand-in of that kind).
TEST_F(KitWidgetTest, OpeningAMenuOrADialogTakesTheTooltipsAway) {
  // Menus and dialogs open through different calls, so each gets a new window with both kinds of
  // tooltip showing.
  for (bool menu : {true, false}) {
    SCOPED_TRACE(menu ? "menu" : "dialog");
    Gtk::Window window;
    window.set_default_size(480, 360);
    auto* host = Gtk::make_managed<OverlayHost>();
    auto* page = Gtk::make_managed<Gtk::Box>();
    auto* more = Gtk::make_managed<Gtk::Button>("⋯");
    more->set_halign(Gtk::ALIGN_CENTER);
    more->set_valign(Gtk::ALIGN_CENTER);
    page->pack_start(*more, Gtk::PACK_EXPAND_WIDGET);
    host->setContent(*page);
    window.add(*host);
    window.show_all();
    // The button needs its real allocation before the tooltip is placed, since its width goes into
    // the rectangle the tooltip points at.
    ASSERT_TRUE(test::runUntil([&] { return more->get_allocated_width() > 1; }));
    auto* tip = Gtk::make_managed<Gtk::Label>("Mais opções");
    // Shown for 30 s, so that within the test the tooltip goes because something opened and not
    // because its time ran out.
    host->showTooltipOver(*more, Gdk::Rectangle(0, 0, more->get_allocated_width(), 20), *tip,
                          std::chrono::seconds(30));
    ASSERT_EQ(host->tooltip(), tip);
    Gtk::Window native(Gtk::WINDOW_POPUP);
    // The tooltip type hint is what marks this pop-up as one of the kind to be taken away;
    // otherwise it is an ordinary window with no link to the button.
    native.set_type_hint(Gdk::WINDOW_TYPE_HINT_TOOLTIP);
    native.add(*Gtk::make_managed<Gtk::Label>("Mais opções"));
    native.show_all();
    ASSERT_TRUE(native.get_visible());
    if (menu) {
      OverlayHost::showMenu(*more, {OverlayHost::MenuItem{"Editar", [] {}}});
    } else {
      auto* body = Gtk::make_managed<Gtk::Label>("Renomear matéria");
      body->show();
      host->showDialog(*body, {});
    }
    // Both tooltips go as the menu or dialog opens: waited for, then read.
    test::runUntil([&] { return host->tooltip() == nullptr && !native.get_visible(); });
    // The wait above gives no verdict of its own. Reading the two tooltips separately afterwards
    // tells which of them stayed.
    EXPECT_EQ(host->tooltip(), nullptr);
    EXPECT_FALSE(native.get_visible()) << "GTK's tooltip stays over what its control opened";
    while (host->closeTopModal()) test::runUntilSettled(*host);
    window.remove();
  }
}

TEST_F(KitWidgetTest, DesktopDialogHasHeaderBodyAndFooter) {
  eachPage("kit-desktop-dialog", [](Page& p, int w, bool) {
    ASSERT_EQ(p.host().modalCount(), 1);
    ASSERT_NE(p.text("Duração do bloco"), nullptr);
    ASSERT_NE(p.text("COM META"), nullptr);  // section headings in capitals
    ASSERT_NE(p.named("desktop-dialog-footer"), nullptr);
    // The selected option with a trailing view shows no check; the plain selected one does.
    EXPECT_EQ(
        test::findAllWidgets(
            *p.root, [](Gtk::Widget& x) { return x.get_name() == "desktop-dialog-option-check"; })
            .size(),
        1u);
    Gtk::Widget* panel = p.named("desktop-dialog");
    ASSERT_NE(panel, nullptr);
    const auto r = boundsIn(*panel, *p.root);
    // The panel's allocation includes room for its shadow on both sides, so it is taken off twice
    // to get the width that is seen. At 600 px the margin rule allows 536, which makes 520 the
    // tighter limit at all three widths.
    const int visible = r.get_width() - 2 * DesktopDialog::kShadowRoom;
    EXPECT_LE(visible, 520);
    EXPECT_LE(visible, w - 64);
    // For the 720 px page the limit is 0.88 x 720 = 633.6, with one pixel allowed for rounding.
    EXPECT_LE(r.get_height() - 2 * DesktopDialog::kShadowRoom, 0.88 * kHeight + 1);
  });
  // The lower limit is inclusive: 700 takes the desktop form and 699.9 does not.
  EXPECT_TRUE(DesktopDialog::appliesToWidth(700));
  EXPECT_FALSE(DesktopDialog::appliesToWidth(699.9));
  // The cap is the wanted height cut to 88 % of the window's: of 820 wanted in 800, 704 remain,
  // while 600 fits and is kept as it is.
  EXPECT_DOUBLE_EQ(DesktopDialog::heightCap(820, 800), 704);
  EXPECT_DOUBLE_EQ(DesktopDialog::heightCap(600, 800), 600);
}

TEST_F(KitWidgetTest, CustomDialogPlacesItsButtons) {
  eachPage("kit-custom-dialog", [](Page& p, int, bool) {
    ASSERT_NE(p.named("custom-dialog-buttons"), nullptr);
    auto* primary = p.named("custom-dialog-primary");
    auto* secondary = p.named("custom-dialog-secondary");
    ASSERT_TRUE(primary && secondary);
    // Side by side, the primary on the right.
    EXPECT_GT(boundsIn(*primary, *p.root).get_x(), boundsIn(*secondary, *p.root).get_x());
  });
  eachPage("kit-custom-dialog-stacked", [](Page& p, int, bool) {
    ASSERT_NE(p.named("custom-dialog-buttons-stacked"), nullptr);
    auto* primary = p.named("custom-dialog-primary");
    auto* secondary = p.named("custom-dialog-secondary");
    ASSERT_TRUE(primary && secondary);
    // An icon does not make a button taller.
    EXPECT_EQ(primary->get_allocated_height(), secondary->get_allocated_height());
    EXPECT_LT(boundsIn(*primary, *p.root).get_y(), boundsIn(*secondary, *p.root).get_y());
  });
}

TEST_F(KitWidgetTest, CustomDialogCompletesWithTheButtonsResult) {
  Page p("kit-custom-dialog", 1024);
  auto* primary = dynamic_cast<Surface*>(p.named("custom-dialog-primary"));
  ASSERT_NE(primary, nullptr);
  primary->tap();
  // Closing may take more than one settle, so up to 20 are given, stopping as soon as no dialog is
  // left. The count below then decides, whether or not the loop ran out.
  for (int i = 0; i < 20 && p.host().modalCount() > 0; ++i) settle();
  EXPECT_EQ(p.host().modalCount(), 0);
}

// A dialog that destroys opens with the keys on the choice that keeps things, whichever of its
// two buttons destroys and whether they stand side by side or stacked.
TEST_F(KitWidgetTest, CustomDialogThatDestroysStartsOnTheSafeChoice) {
  // One row for each pairing of button layout and destroying button. The name in safe is that of
  // the button which keeps things, and so is the opposite of the one that destroys.
  struct Case {
    bool stacked, primaryDestroys;
    const char* safe;
  } cases[] = {{false, true, "custom-dialog-secondary"},
               {false, false, "custom-dialog-primary"},
               {true, true, "custom-dialog-secondary"},
               {true, false, "custom-dialog-primary"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stacked ? "stacked, " : "side by side, ") +
                 (c.primaryDestroys ? "the primary destroys" : "the secondary destroys"));
    Page p("kit-custom-dialog", 1024);
    // The gallery page opens with its own dialog. It is closed and its exit finished, so that the
    // names looked up below belong to the dialog this case shows.
    p.host().closeTopModal();
    p.host().settleAnimations();
    settle();
    CustomDialogConfig config;
    config.title = "Descartar alterações?";
    // The layout is chosen by the length of the labels: the long pair does not fit side by side
    // and makes the dialog stack its buttons. The check after the dialog opens confirms that the
    // intended layout really came about.
    const std::string keep = c.stacked ? "Continuar editando o meu perfil agora" : "Continuar",
                      drop = c.stacked ? "Descartar todas as alterações de hoje" : "Descartar";
    // Exactly one of the two actions is marked as destroying, and the labels swap along with the
    // mark, so the button that discards also says so.
    config.primaryAction =
        DialogAction::returning(c.primaryDestroys ? drop : keep, std::any(1), 0, c.primaryDestroys);
    config.secondaryAction = DialogAction::returning(c.primaryDestroys ? keep : drop, std::any(2),
                                                     0, !c.primaryDestroys);
    CustomDialog::show(*p.root, std::move(config));
    settle();
    p.host().settleAnimations();
    settle();
    ASSERT_EQ(p.named("custom-dialog-buttons-stacked") != nullptr, c.stacked);
    // The focus is read from the window, since that is where a key press would go, and not from
    // any state of the dialog.
    Gtk::Widget* focus = p.window.get_focus();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->get_name(), c.safe);
  }
}

TEST_F(KitWidgetTest, AppBarFormFollowsTheWidth) {
  eachPage("kit-app-bar", [](Page& p, int w, bool) {
    auto* feature = dynamic_cast<CustomAppBar*>(p.named("bar-feature"));
    auto* plain = dynamic_cast<CustomAppBar*>(p.named("bar-plain"));
    auto* tabs = dynamic_cast<CustomAppBar*>(p.named("bar-tabs"));
    ASSERT_TRUE(feature && plain && tabs);
    // The wide form starts at 1024 inclusive, so of the three widths only 600 keeps the plain bar
    // and has no labelled back button.
    EXPECT_EQ(feature->layout().featureBar, w >= 1024);
    EXPECT_EQ(test::findWidgetByText(*feature, "Voltar") != nullptr, w >= 1024);
    // The feature bar's labelled actions replace the plain icon actions.
    if (w >= 1024) {
      EXPECT_NE(test::findWidgetByText(*feature, "Filtros"), nullptr);
      EXPECT_EQ(test::findWidgetByName(*feature, "app-bar-actions"), nullptr);
      EXPECT_NE(test::findWidgetByName(*feature, "app-bar-busy"), nullptr);
    }
    // The preferred heights are the same at each width. The plain bar below is the one that
    // changes, from 48 to 52 px at 1024, or 49 and 53 with its hairline.
    EXPECT_DOUBLE_EQ(feature->preferredHeight(), 72);
    EXPECT_DOUBLE_EQ(tabs->preferredHeight(), 100);
    const int expectedPlain = w >= 1024 ? 52 : 48;
    auto* row = test::findWidgetByName(*plain, "app-bar-compact");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->get_allocated_height(), expectedPlain + 1);  // + the hairline
    EXPECT_NE(test::findWidgetByName(*plain, "app-bar-ai"), nullptr);
  });
}

TEST_F(KitWidgetTest, LayoutBlocksShareHeightsAndWidths) {
  eachPage("kit-layout", [](Page& p, int w, bool) {
    auto* row = p.named("matched-row");
    ASSERT_NE(row, nullptr);
    auto cards =
        test::findAllWidgets(*row, [](Gtk::Widget& x) { return x.get_name() == "glow-card"; });
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0]->get_allocated_height(), cards[1]->get_allocated_height());
    // The expected widths are worked out from the width the row really got, with shares of 3 to 2
    // and a 16 px gap. The check therefore holds at each page width without knowing the page's
    // margins.
    const auto widths = matchedHeightWidths(row->get_allocated_width(), {3, 2}, 16);
    EXPECT_EQ(cards[0]->get_allocated_width(), widths[0]);
    EXPECT_EQ(cards[1]->get_allocated_width(), widths[1]);
    auto* shell = dynamic_cast<ContentShell*>(p.named("content-shell"));
    ASSERT_NE(shell, nullptr);
    // The padding is compared with the rule for the shell's own allocated width, which may be less
    // than the page's.
    EXPECT_EQ(shell->padding(), contentShellPadding(shell->get_allocated_width()));
    // Reduced motion: the count-up already shows its target.
    EXPECT_NE(p.text("1280 XP"), nullptr);
    EXPECT_NE(p.text("87%"), nullptr);
    EXPECT_NE(p.text("Nenhuma liga privada ainda"), nullptr);
    auto bars = test::findAllWidgets(
        *p.root, [](Gtk::Widget& x) { return x.get_name() == "app-progress-bar"; });
    ASSERT_EQ(bars.size(), 4u);
    // The first and last bars are the ends of the range, empty and full. The checks depend on the
    // order in which the search finds the bars, so moving them on the gallery page affects these
    // two lines.
    EXPECT_DOUBLE_EQ(dynamic_cast<AppProgressBar*>(bars[3])->fill(), 1.0);
    EXPECT_DOUBLE_EQ(dynamic_cast<AppProgressBar*>(bars[0])->fill(), 0.0);
    (void)w;
  });
}

TEST_F(KitWidgetTest, DashboardGridHeatmapAndStates) {
  eachPage("kit-dashboard", [](Page& p, int, bool) {
    auto* grid = dynamic_cast<DashKpiGrid*>(p.named("dash-kpi-grid"));
    ASSERT_NE(grid, nullptr);
    // The column count is taken from the grid's real width, and the row check below uses it to
    // tell where each row starts.
    const int c = grid->columnsFor(grid->get_allocated_width());
    const auto& tiles = grid->tiles();
    ASSERT_EQ(tiles.size(), 7u);
    // The short last row keeps the width of the rows above.
    EXPECT_EQ(tiles.back()->get_allocated_width(), tiles.front()->get_allocated_width());
    for (std::size_t i = 1; i < tiles.size(); ++i) {
      // Heights are compared between neighbours in the same row, and rows may differ from each
      // other. With 3 columns, tiles 3 and 6 start a row and are not compared with the tile before
      // them.
      if (i % c != 0) {
        EXPECT_EQ(tiles[i]->get_allocated_height(), tiles[i - 1]->get_allocated_height());
      }
    }
    EXPECT_FALSE(dynamic_cast<DashKpiTile*>(tiles[3])->hasSparkline());  // one point
    EXPECT_TRUE(dynamic_cast<DashKpiTile*>(tiles[0])->hasSparkline());
    EXPECT_NE(p.text("+12%"), nullptr);
    EXPECT_NE(p.text("estável"), nullptr);
    EXPECT_NE(p.text("13h"), nullptr);  // reduced motion: the final figure at once
    EXPECT_NE(p.text("Offline, mostrando dados salvos"), nullptr);
    EXPECT_NE(p.text("Não deu para carregar"), nullptr);
    EXPECT_NE(p.text("Tentar de novo"), nullptr);
    auto* heat = dynamic_cast<DashHeatmap*>(p.named("dash-heatmap"));
    ASSERT_NE(heat, nullptr);
    EXPECT_GE(heat->cell(), 6);
    EXPECT_LE(heat->cell(), 24);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the text begins with this prefix.
    EXPECT_EQ(heat->legendText().rfind("topo ≈ ", 0), 0u);
    // The distance from one cell to the next is the cell plus a 3 px gap. The point is taken 1 px
    // inside the second column and second row, below a 16 px strip at the top: with 12 px cells
    // that is x 16, y 32.
    const double step = heat->cell() + 3;
    heat->pointAt(std::pair{step * 1 + 1, 16 + step * 1 + 1});  // Monday 2025-01-06
    EXPECT_EQ(heat->legendText().rfind("seg, 06/01: ", 0), 0u) << heat->legendText();
    // With no point under the pointer the legend has to return to its resting text instead of
    // keeping the last day.
    heat->pointAt(std::nullopt);
    EXPECT_EQ(heat->legendText().rfind("topo", 0), 0u);
  });
}

// A player that makes no sound and writes down each play. Its coroutines finish without waiting,
// so the audio code runs through to the end within the test.
struct CountingPlayer : SoundPlayer {
  std::string name;
  // Not owned. The backend sets it to its own list before handing the player out, so the backend
  // must outlive its players.
  std::vector<std::string>* plays;
  Task<void> setVolume(double) override { co_return; }
  Task<void> load(std::filesystem::path f) override {
    // The file's name without its extension stands for the sound, so loading "countdown" with any
    // extension is recorded as "countdown".
    name = f.stem().string();
    co_return;
  }
  Task<bool> isPlaying() override { co_return false; }
  Task<void> pause() override { co_return; }
  Task<void> seekToStart() override { co_return; }
  Task<void> play() override {
    plays->push_back(name);
    co_return;
  }
};
// Gives each request a new player, all of them writing to the one list, so the test sees every
// play in order however many players are made.
struct CountingBackend : SoundBackend {
  std::vector<std::string> plays;
  Task<std::shared_ptr<SoundPlayer>> createPlayer() override {
    auto p = std::make_shared<CountingPlayer>();
    p->plays = &plays;
    co_return p;
  }
};

TEST_F(KitWidgetTest, CountdownRunsOnTheOwnersFakeClock) {
  test::TempDir dir;
  // Preferences go to a file in a temporary directory, so that stored settings neither affect the
  // test nor are changed by it.
  PreferencesStore::useFileForTesting(dir.file("prefs.json"));
  auto sounds = std::make_shared<CountingBackend>();
  AudioHelper::resetForTesting(sounds, dir.path());
  // Has to exist before the timer below is made, as the test then moves time forward itself and
  // needs no 30 real seconds.
  test::FakeClock clock;
  Page p("kit-loading", 1024);
  int completions = 0;
  auto* overlay = Gtk::make_managed<FullscreenCountdownOverlay>(
      30, 30, [&] { ++completions; }, true);
  p.host().add_overlay(*overlay);
  overlay->show_all();
  settle();
  int left = 30;
  // The countdown belongs to the test and not to the overlay, which is told the remaining seconds
  // at each tick. That is how a screen with its own clock drives it.
  Timer tick = Timer::periodic(std::chrono::seconds(1), [&] { overlay->setSeconds(--left); });
  std::vector<std::string> colours;
  for (int s = 0; s < 30; ++s) {
    clock.advance(std::chrono::seconds(1));
    // Advancing the clock makes a tick due; draining the main context lets what it queued run
    // before the next second. Thirty rounds bring the count from 30 to 0.
    test::drainMainContext();
    if (left == 8 || left == 5) p.png("countdown-" + std::to_string(left) + ".png", 1024);
  }
  tick.cancel();
  settle();
  EXPECT_EQ(overlay->seconds(), 0);
  EXPECT_EQ(completions, 1);
  // Five sounds over the whole countdown, each of them the same file; more would mean that a
  // second played twice or that the sounds began too early.
  EXPECT_EQ(sounds->plays, std::vector<std::string>(5, "countdown"));
  EXPECT_NE(test::findWidgetByText(*overlay, "Iniciando..."), nullptr);
  EXPECT_FALSE(test::findWidgetByName(*overlay, "countdown-hint")->get_visible());
  // Being told 0 a second time must not complete the countdown again, since an owner may repeat
  // its last value.
  overlay->setSeconds(0);
  EXPECT_EQ(completions, 1);
  p.png("countdown-0.png", 1024);
  // The audio helper is global, so the counting backend is taken out before the temporary
  // directory goes.
  AudioHelper::resetForTesting(nullptr, dir.path());
}

TEST_F(KitWidgetTest, CountdownAndLoadingPages) {
  eachPage("kit-countdown", [](Page& p, int, bool) {
    auto* o = dynamic_cast<FullscreenCountdownOverlay*>(p.named("countdown-overlay"));
    ASSERT_NE(o, nullptr);
    EXPECT_NE(p.text("A prova começa em"), nullptr);
    EXPECT_NE(p.text("8"), nullptr);
    EXPECT_NE(p.text("Prepare-se!"), nullptr);
  });
  eachPage("kit-loading",
           [](Page& p, int, bool) { EXPECT_NE(p.text("Carregando simulado..."), nullptr); });
  eachPage("kit-pull", [](Page& p, int, bool) {
    EXPECT_NE(p.text("Simulados semanais de volta!"), nullptr);
    auto* pull = dynamic_cast<PullToRefresh*>(p.named("pull-to-refresh"));
    ASSERT_NE(pull, nullptr);
    EXPECT_DOUBLE_EQ(pull->indicatorOffset(), 65) << "part of the way to the trigger";
    EXPECT_FALSE(pull->refreshing());
  });
}

TEST_F(KitWidgetTest, StreakCelebrationIsImmediateWithReducedMotion) {
  eachPage("kit-streak", [](Page& p, int w, bool) {
    ASSERT_EQ(p.host().modalCount(), 1);
    // The form changes at 700 px, so the 600 px page gets the sheet and the other two get the
    // dialog.
    EXPECT_NE(p.named(w >= 700 ? "streak-dialog" : "streak-sheet"), nullptr);
    EXPECT_NE(p.text("10"), nullptr);  // the counter's end at once
    EXPECT_NE(p.text("dias de ofensiva"), nullptr);
    EXPECT_NE(p.text("CONTINUAR"), nullptr);
    EXPECT_NE(p.text("+25 XP"), nullptr);
    EXPECT_NE(p.text("+15 Bônus"), nullptr);
    auto* confetti = dynamic_cast<ConfettiLayer*>(p.named("confetti"));
    ASSERT_NE(confetti, nullptr);
    EXPECT_FALSE(confetti->running());
  });
  eachPage("kit-streak-lost", [](Page& p, int, bool) {
    EXPECT_NE(p.text("ofensiva perdida"), nullptr);
    EXPECT_NE(p.text("RECOMEÇAR"), nullptr);
    EXPECT_EQ(
        test::findAllWidgets(*p.root, [](Gtk::Widget& x) { return x.get_name() == "day-lit"; })
            .size(),
        1u);  // only today
  });
}

TEST_F(KitWidgetTest, LevelUpDialogAndOverlay) {
  eachPage("kit-level-up", [](Page& p, int, bool) {
    EXPECT_NE(p.text("MÚLTIPLOS NÍVEIS!"), nullptr);
    EXPECT_NE(p.text("Nível 5"), nullptr);
    EXPECT_NE(p.text("400 XP total"), nullptr);
    EXPECT_NE(p.named("level-up-ai"), nullptr);
    auto* bar = dynamic_cast<AppProgressBar*>(p.named("level-up-bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_DOUBLE_EQ(bar->fill(), 1.0);
  });
  // The second half needs a plain page with a host and no dialog open, so that the level-up dialog
  // is the first to show.
  Page p("kit-loading", 1024);
  sigc::signal<void()> changed;
  // Read by the checks below as old level, new level and total XP: 2 to 3 with 110 XP gives a
  // level check for 3 and the text "110 XP total".
  std::optional<LevelUpInfo> pending = LevelUpInfo{2, 3, 110};
  std::vector<int> checks;
  int consumed = 0;
  LevelUpFeed feed;
  feed.changed = &changed;
  // Hands over the waiting level-up and clears it, so a second call finds nothing. The counter
  // shows how often the overlay asked, which matters while a dialog is open.
  feed.consume = [&] {
    ++consumed;
    auto v = pending;
    pending.reset();
    return v;
  };
  feed.triggerLevelCheck = [&](int level) { checks.push_back(level); };
  auto* inner = Gtk::make_managed<Gtk::Label>("página");
  auto* overlay = Gtk::make_managed<LevelUpOverlay>(*inner, feed);
  // The cast is unchecked, so the widget named "kit-page" has to remain a Gtk::Box.
  static_cast<Gtk::Box*>(p.named("kit-page"))->pack_start(*overlay, Gtk::PACK_SHRINK);
  overlay->show_all();
  settle();
  changed.emit();
  settle();
  EXPECT_TRUE(overlay->showing());
  EXPECT_EQ(checks, std::vector<int>{3});
  EXPECT_NE(p.text("SUBIU DE NÍVEL!"), nullptr);
  EXPECT_NE(p.text("110 XP total"), nullptr);
  EXPECT_EQ(p.named("level-up-ai"), nullptr);
  // Shown whole, with the button that closes it.
  Gtk::Widget* panel = p.named("level-up");
  ASSERT_NE(panel, nullptr);
  Gtk::Widget* cta =
      test::findWidget(*panel, [](Gtk::Widget& w) { return w.get_name() == "celebration-cta"; });
  ASSERT_NE(cta, nullptr);
  // Being found in the tree is not enough: mapped means that the button is really shown, with all
  // its parents visible.
  EXPECT_TRUE(cta->get_mapped());
  // A level-up arriving while the dialog is open stays pending.
  pending = LevelUpInfo{3, 4, 230};
  changed.emit();
  // The overlay must not even ask for the new level-up while its dialog is open, because asking
  // would clear it and it would be lost.
  EXPECT_EQ(consumed, 1);
  p.host().closeTopModal();
  p.host().settleAnimations();
  settle();
  EXPECT_FALSE(overlay->showing());
  EXPECT_TRUE(pending.has_value());  // shown at the next notification, not at the close
  // The close alone shows nothing more. This notification makes the overlay ask a second time and
  // open the dialog for level 4.
  changed.emit();
  settle();
  EXPECT_EQ(consumed, 2);
  EXPECT_NE(p.text("Nível 4"), nullptr);
}

TEST_F(KitWidgetTest, CelebrationFiresOnceAndLottieLoads) {
  eachPage("kit-art", [](Page& p, int, bool) {
    auto* c = dynamic_cast<CelebrationOverlay*>(p.named("celebration-overlay"));
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->fired());
    EXPECT_FALSE(c->confetti().running());  // reduced motion: no confetti
    auto lotties = test::findAllWidgets(
        *p.root, [](Gtk::Widget& x) { return x.get_name() == "flexible-lottie"; });
    ASSERT_EQ(lotties.size(), 2u);
    for (auto* l : lotties) {
      auto* fl = dynamic_cast<FlexibleLottie*>(l);
      // The animation loads in the background, so each view gets up to 50 settles, a second or
      // more, and the loop ends early on either outcome. A load that does neither fails the check
      // that follows.
      for (int i = 0; i < 50 && !fl->loaded() && !fl->failed(); ++i) settle();
      EXPECT_TRUE(fl->loaded());
      EXPECT_FALSE(fl->failed());
    }
  });
  int celebrated = 0;
  auto* page = Gtk::make_managed<Gtk::Label>("x");
  // Built in the off state, so nothing may fire when it is shown. The change to on fires once, and
  // being told on again does not.
  CelebrationOverlay once(*page, false, "triumph", [&] { ++celebrated; });
  Gtk::OffscreenWindow w;
  w.add(once);
  w.show_all();
  settle();
  EXPECT_EQ(celebrated, 0);
  once.update(true);
  once.update(true);
  EXPECT_EQ(celebrated, 1);
  w.remove();
  // A missing asset shows the fallback.
  auto* fallback = Gtk::make_managed<Gtk::Label>("sem animação");
  auto* missing = FlexibleLottie::asset("assets/lottie/nada.lottie", *fallback, 40);
  Gtk::OffscreenWindow w2;
  w2.add(*missing);
  w2.show_all();
  // The missing file is reported after the view is shown and not by the call that made it, hence
  // the wait.
  for (int i = 0; i < 20 && !missing->failed(); ++i) settle();
  EXPECT_TRUE(missing->failed());
  EXPECT_TRUE(fallback->get_visible());
  w2.remove();
}

TEST_F(KitWidgetTest, BlockMathTypesetsThroughTheFormulaViewAndFallsBackOnErrors) {
  // The formula view is global. It is set for this test and cleared at its end, because the next
  // test counts on there being none.
  BlockMath::setFormulaView(typesetFormula);
  int fallbacks = 0;
  auto fallback = [&](const std::string& piece) {
    ++fallbacks;
    return Gtk::make_managed<Gtk::Label>(piece);
  };
  BlockMath good("x^2 + 1", 16, Color(0xFFFFFFFF), fallback);
  EXPECT_EQ(fallbacks, 0);
  EXPECT_NE(test::findWidgetByName(good, "math-view"), nullptr);
  // The command inside the fraction does not exist, so the typesetter refuses the formula and the
  // fallback is called for its piece, once.
  BlockMath bad("\\frac{1}{\\naoexiste}", 16, Color(0xFFFFFFFF), fallback);
  EXPECT_EQ(fallbacks, 1);
  BlockMath::setFormulaView(nullptr);
}

TEST_F(KitWidgetTest, BlockMathShowsEachPieceAndTapsUnlockDebug) {
  int fallbacks = 0;
  BlockMath shortOne("x^2 + 1", 16, Color(0xFFFFFFFF), [&](const std::string& piece) {
    ++fallbacks;
    return Gtk::make_managed<Gtk::Label>(piece);
  });
  EXPECT_EQ(shortOne.lineCount(), 1);
  // With no formula view set, even a valid formula goes to the fallback. One line makes one piece
  // and so one call.
  EXPECT_EQ(fallbacks, 1);
  EXPECT_NE(test::findWidgetByText(shortOne, "x^2 + 1"), nullptr);

  // The unlocked state is static, so it is cleared both before and after the test to keep test
  // order from mattering.
  DebugUnlock::resetForTesting();
  test::FakeClock clock;
  auto* tile = Gtk::make_managed<Gtk::Label>("Versão do app");
  Gtk::Widget* tap = debugUnlockTap(*tile);
  Gtk::OffscreenWindow w;
  w.add(*tap);
  w.show_all();
  settle();
  // Sends a left button press straight to the widget, handled before the call returns. The event
  // gets its own reference to the window because freeing the event releases one.
  auto press = [tap] {
    GdkEvent* e = gdk_event_new(GDK_BUTTON_PRESS);
    e->button.window = GDK_WINDOW(g_object_ref(tap->get_window()->gobj()));
    e->button.button = 1;
    e->button.x = e->button.y = 5;
    gtk_widget_event(tap->gobj(), e);
    gdk_event_free(e);
  };
  // Four presses 100 ms apart on the fake clock are one short; the fifth, right after them,
  // unlocks.
  for (int i = 0; i < 4; ++i) {
    press();
    clock.advance(std::chrono::milliseconds(100));
  }
  EXPECT_FALSE(DebugUnlock::unlocked().value());
  press();
  EXPECT_TRUE(DebugUnlock::unlocked().value());
  w.remove();
  DebugUnlock::resetForTesting();
}

TEST_F(KitWidgetTest, ZoomableFramesLoadingErrorAndRetry) {
  eachPage("kit-zoom", [](Page& p, int, bool) {
    auto* wide = dynamic_cast<ZoomableImage*>(p.named("zoom-wide"));
    auto* tall = dynamic_cast<ZoomableImage*>(p.named("zoom-tall"));
    auto* slow = dynamic_cast<ZoomableImage*>(p.named("zoom-slow"));
    auto* broken = dynamic_cast<ZoomableImage*>(p.named("zoom-broken"));
    ASSERT_TRUE(wide && tall && slow && broken);
    const int w = wide->get_allocated_width();
    // The wide picture is twice as broad as high, so at 500 px its frame is 250 px high. The tall
    // one is the reverse and would be 1000 px, unless the height limit for its window is lower.
    EXPECT_EQ(wide->get_allocated_height(), static_cast<int>(std::lround(w / 2.0)));
    const double limit = zoomHeightLimit(std::nullopt, windowMetricsOf(*wide).width);
    EXPECT_EQ(tall->get_allocated_height(), static_cast<int>(std::min(limit, w * 2.0)));
    EXPECT_FALSE(slow->aspect().has_value());  // still measuring: 4/3 frame and spinner
    EXPECT_FALSE(slow->failed());
    EXPECT_TRUE(broken->failed());
    EXPECT_FALSE(broken->showsBadge());
    EXPECT_TRUE(wide->showsBadge());
    // A tap on a frame that failed starts the load again instead of opening the picture. The
    // source is still broken, so it has to end in the failed state once more.
    broken->tap();  // retries from the aspect, and fails again
    settle();
    EXPECT_TRUE(broken->failed());
    wide->setHovered(true);
    EXPECT_TRUE(wide->hovered());
  });
}

// A small PNG made in memory: a 3:2 gradient with a white frame.
std::string samplePng() {
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 120, 80);
  auto cr = Cairo::Context::create(surface);
  auto g = Cairo::LinearGradient::create(0, 0, 120, 80);
  g->add_color_stop_rgb(0, 0.55, 0.27, 0.64);
  g->add_color_stop_rgb(1, 0.93, 0.78, 0.33);
  cr->set_source(g);
  cr->paint();
  cr->set_source_rgb(1, 1, 1);
  cr->set_line_width(4);
  cr->rectangle(2, 2, 116, 76);
  cr->stroke();
  std::string bytes;
  // Cairo may deliver the file in several pieces, so each is appended. Returning success asks it
  // to go on.
  surface->write_to_png_stream([&bytes](const unsigned char* data, unsigned int n) {
    bytes.append(reinterpret_cast<const char*>(data), n);
    return CAIRO_STATUS_SUCCESS;
  });
  return bytes;
}

// Ends the host's own opening animation and finds the page, giving null if none is open. A
// picture's flight is separate from it and may still be going on afterwards.
FullScreenZoomPage* openPage(Page& p) {
  p.host().settleAnimations();
  settle();
  return dynamic_cast<FullScreenZoomPage*>(p.named("zoom-fullscreen"));
}

// Runs the loop until `done` or 10 s of real time have passed: the flights and closings run on
// the frame clock, which a loaded machine ticks late.
template <typename F>
bool settleUntil(F done) {
  const gint64 until = g_get_monotonic_time() + 10'000'000;
  while (!done() && g_get_monotonic_time() < until) {
    processGtkEvents();
    g_usleep(5000);
  }
  return done();
}

TEST_F(KitWidgetTest, FullScreenBytesPageZoomsPansAndCloses) {
  for (int w : {600, 1280}) {
    SCOPED_TRACE(w);
    Page p("kit-zoom", w);
    auto* anchor = p.named("zoom-wide");
    ASSERT_TRUE(anchor);
    FullScreenZoomPage::present(
        *anchor, *Gtk::make_managed<FullScreenZoomImageBytes>(samplePng(), "zoom_chat_1"));
    auto* page = openPage(p);
    ASSERT_TRUE(page);
    EXPECT_EQ(p.host().modalCount(), 1);
    EXPECT_EQ(page->heroTag(), "zoom_chat_1");
    ASSERT_TRUE(page->hasPicture());
    EXPECT_FALSE(p.named("zoom-hint"));  // no hint for a picture in memory
    auto* canvas = p.named("zoom-canvas");
    ASSERT_TRUE(canvas);
    EXPECT_EQ(page->get_allocated_width(), w);  // covers the window
    EXPECT_EQ(page->get_allocated_height(), kHeight);
    // Fitted whole and centred at 1x.
    ZoomRect r = page->pictureRect();
    EXPECT_NEAR(r.x + r.width / 2, canvas->get_allocated_width() / 2.0, 0.5);
    EXPECT_NEAR(r.y + r.height / 2, canvas->get_allocated_height() / 2.0, 0.5);
    EXPECT_NEAR(r.width / r.height, 1.5, 0.01);
    p.png("kit-zoom-bytes-" + std::to_string(w) + ".png", w);

    // A wheel step up over the canvas zooms in about the pointer.
    GdkEvent* scroll = gdk_event_new(GDK_SCROLL);
    // The event gets its own reference, which freeing it releases. The device is set as well, as
    // for a real event, because GTK expects an input event to carry one.
    scroll->scroll.window = GDK_WINDOW(g_object_ref(canvas->get_window()->gobj()));
    scroll->scroll.direction = GDK_SCROLL_UP;
    scroll->scroll.x = canvas->get_allocated_width() / 2.0;
    scroll->scroll.y = canvas->get_allocated_height() / 2.0;
    gdk_event_set_device(scroll, gdk_seat_get_pointer(gdk_display_get_default_seat(
                                     gdk_window_get_display(scroll->scroll.window))));
    gtk_widget_event(canvas->gobj(), scroll);
    gdk_event_free(scroll);
    EXPECT_GT(page->view().scale, 1.0);

    // Thirty steps of 1.5 would go far past any useful scale, so this shows the upper limit of 4;
    // the matching loop below shows the lower one of 0.5.
    for (int i = 0; i < 30; ++i) page->zoomBy(1.5, 0, 0);
    EXPECT_DOUBLE_EQ(page->view().scale, 4.0);
    // Panning stops at the area's edges, in both directions.
    page->panBy(-1e6, -1e6);
    const double cw = canvas->get_allocated_width(), ch = canvas->get_allocated_height();
    // At 4x the content is four times the canvas, so the furthest offset to the left is the canvas
    // minus that: 600 - 2400 = -1800 for a canvas 600 px wide. The other end is 0.
    EXPECT_DOUBLE_EQ(page->view().dx, cw - 4 * cw);
    EXPECT_DOUBLE_EQ(page->view().dy, ch - 4 * ch);
    page->panBy(1e6, 1e6);
    EXPECT_DOUBLE_EQ(page->view().dx, 0);
    EXPECT_DOUBLE_EQ(page->view().dy, 0);
    p.png("kit-zoom-bytes-4x-" + std::to_string(w) + ".png", w);
    for (int i = 0; i < 30; ++i) page->zoomBy(0.5, cw / 2, ch / 2);
    EXPECT_DOUBLE_EQ(page->view().scale, 0.5);
    r = page->pictureRect();
    EXPECT_NEAR(r.x + r.width / 2, cw / 2, 0.5);  // smaller than the area: stays centred

    // A back request (Esc, or Alt+Left on the wide window) is refused by the host and runs the
    // closing step instead.
    GdkEvent* key = gdk_event_new(GDK_KEY_PRESS);
    key->key.window = GDK_WINDOW(g_object_ref(p.window.get_window()->gobj()));
    // Each width tries one of the two ways to go back: Escape on the narrow page and Alt+Left on
    // the wide one.
    key->key.keyval = w > 1000 ? GDK_KEY_Left : GDK_KEY_Escape;
    key->key.state = w > 1000 ? GDK_MOD1_MASK : 0;
    gdk_event_set_device(key, gdk_seat_get_keyboard(gdk_display_get_default_seat(
                                  gdk_window_get_display(key->key.window))));
    gtk_widget_event(GTK_WIDGET(p.window.gobj()), key);
    gdk_event_free(key);
    // Right after the key the page must still be there, since its closing runs first and then
    // removes it. The wait that follows sees it go.
    EXPECT_EQ(p.host().modalCount(), 1);  // not popped at once
    EXPECT_TRUE(settleUntil([&] { return p.host().modalCount() == 0; }));
    p.host().settleAnimations();
    settle();
    EXPECT_FALSE(p.named("zoom-fullscreen"));
    EXPECT_EQ(p.window.get_focus(), nullptr);  // the page underneath keeps no focus
  }
}

TEST_F(KitWidgetTest, TapOnAFigureOpensItsFullScreenPage) {
  for (int w : {600, 1280}) {
    SCOPED_TRACE(w);
    Page p("kit-zoom", w);
    auto* wide = dynamic_cast<ZoomableImage*>(p.named("zoom-wide"));
    ASSERT_TRUE(wide);
    // The flight uses the inline picture, so the tap has to wait until that picture has been
    // loaded.
    ASSERT_TRUE(settleUntil([&] { return static_cast<bool>(wide->heroPicture()); }));
    // With motion on, the picture flies from its inline place to the page.
    MotionPreferences::setAppReduced(false);
    wide->tap();  // no onOpen: the kit's own page
    auto* page = openPage(p);
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->flying());
    // It starts where the inline picture is.
    const auto from = wide->heroRectIn(*page);
    ASSERT_TRUE(from);
    // The flight's start is compared with the inline picture's place expressed in the page's own
    // coordinates, to within half a pixel.
    EXPECT_NEAR(page->heroStart()->x, from->x, 0.5);
    EXPECT_NEAR(page->heroStart()->y, from->y, 0.5);
    EXPECT_NEAR(page->heroStart()->width, from->width, 0.5);
    EXPECT_TRUE(page->hasPicture());  // the inline picture stands in at once
    EXPECT_TRUE(settleUntil([&] { return page->flight() >= 1.0; }));
    // Motion is needed for the opening flight alone. Turning it off again keeps the closings below
    // short.
    MotionPreferences::setAppReduced(true);
    EXPECT_EQ(page->heroTag(), wide->heroTag());
    EXPECT_EQ(page->heroTag().rfind("zoom_", 0), 0u);
    EXPECT_TRUE(settleUntil([&] { return page->hasPicture(); }));
    settle();
    EXPECT_FALSE(p.named("zoom-fullscreen-spinner"));  // gone once the picture is there
    EXPECT_DOUBLE_EQ(page->view().scale, 1.0);         // every opening starts at 1x
    EXPECT_TRUE(p.text("Arraste para mover • Pinça para zoom"));
    auto* close = dynamic_cast<Surface*>(p.named("zoom-close"));
    ASSERT_TRUE(close);
    const auto cb = boundsIn(*close, *p.root);
    EXPECT_LT(cb.get_x(), 16);
    EXPECT_LT(cb.get_y(), 16);
    auto* hint = p.named("zoom-hint");
    ASSERT_TRUE(hint);
    const auto hb = boundsIn(*hint, *p.root);
    // The hint's lower edge is 40 px above the bottom, so at y 680 on the 720 px page, and it is
    // centred to within one pixel.
    EXPECT_EQ(hb.get_y() + hb.get_height(), kHeight - 40);
    EXPECT_NEAR(hb.get_x() + hb.get_width() / 2.0, w / 2.0, 1);
    p.png("kit-zoom-full-" + std::to_string(w) + ".png", w);
    close->tap();
    EXPECT_TRUE(settleUntil([&] { return p.host().modalCount() == 0; }));
    // A figure the page cannot load keeps the spinner and still closes.
    ZoomableImage::openFullScreen(*wide, nullptr, "broken");
    page = openPage(p);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->heroTag(), "zoom_open_" + std::to_string(std::hash<std::string>{}("broken")));
    EXPECT_FALSE(page->hasPicture());
    EXPECT_FALSE(page->flying());  // no inline view under that tag
    page->requestClose();
    EXPECT_TRUE(settleUntil([&] { return p.host().modalCount() == 0; }));
  }
}

// The kit's QR codes keep their requested squares and draw their modules on a white ground.
TEST_F(KitWidgetTest, QrCodesKeepTheirSizesAndDrawOnWhite) {
  for (int w : {600, 1280}) {
    Page p("kit-qr", w);
    p.png("kit-qr-" + std::to_string(w) + ".png", w);
    auto codes = test::findAllWidgets(
        *p.root, [](Gtk::Widget& x) { return dynamic_cast<PexaroQrCode*>(&x) != nullptr; });
    ASSERT_EQ(codes.size(), 3u);
    std::vector<int> sides;
    for (auto* c : codes) {
      sides.push_back(c->get_allocated_width());
      EXPECT_EQ(c->get_allocated_width(), c->get_allocated_height());
      EXPECT_TRUE(static_cast<PexaroQrCode*>(c)->matrix());
    }
    // The sizes are in the order in which the search finds the codes. They are the same at both
    // page widths, so the layout neither stretches nor shrinks them.
    EXPECT_EQ(sides, (std::vector<int>{56, 62, 260}));
    // The largest code is drawn by itself; a picture of one single colour would mean that no
    // modules were painted.
    auto shot = test::renderWidget(*codes[2], 260, 260);
    EXPECT_FALSE(shot.isUniform());
  }
}

// A button pressed with the keyboard opens a modal; the keys then belong to the modal, so a
// second Enter cannot press the button behind it again.
TEST_F(KitWidgetTest, KeyboardPressedButtonHandsTheKeysToItsModal) {
  Gtk::OffscreenWindow window;
  auto* host = Gtk::make_managed<OverlayHost>();
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto* button = kitButton("Abrir", KitButtonKind::filled, [&] {
    // The dialog holds a label and nothing that can take the focus. This is the hard case, as the
    // focus could otherwise stay on the button behind it.
    host->showDialog(*Gtk::make_managed<Gtk::Label>("Sem controles aqui"), DialogOptions{});
  });
  page->pack_start(*button, Gtk::PACK_SHRINK);
  host->setContent(*page);
  host->set_size_request(600, 400);
  window.add(*host);
  window.show_all();
  settle();
  button->grab_focus();
  ASSERT_EQ(window.get_focus(), button);
  test::pressKey(window, GDK_KEY_Return);
  host->settleAnimations();
  settle();
  EXPECT_EQ(host->modalCount(), 1);
  // Both keys that press a button are tried. If the one behind still had the focus, each would
  // open another dialog and the count would rise above 1.
  test::pressKey(window, GDK_KEY_Return);
  test::pressKey(window, GDK_KEY_space);
  host->settleAnimations();
  settle();
  EXPECT_EQ(host->modalCount(), 1);
  // Esc closes it and the focus returns to the button.
  test::pressKey(window, GDK_KEY_Escape);
  host->settleAnimations();
  settle();
  EXPECT_EQ(host->modalCount(), 0);
  EXPECT_EQ(window.get_focus(), button);
  window.remove();
}

// Enter that a focused child leaves unhandled does not press the tappable surface around it.
TEST_F(KitWidgetTest, KeysOfAFocusedChildDoNotPressItsSurface) {
  Gtk::OffscreenWindow window;
  int taps = 0;
  auto* surface = Gtk::make_managed<Surface>();
  surface->setOnTap([&] { ++taps; });
  // A focusable drawing of its own (a figure, a formula) that has no use for Enter.
  auto* drawing = Gtk::make_managed<Gtk::DrawingArea>();
  drawing->set_size_request(40, 40);
  drawing->set_can_focus(true);
  // Makes sure that key presses are delivered to the drawing itself. It handles none of them, so
  // Enter travels on up to the surface, which is the path under test.
  drawing->add_events(Gdk::KEY_PRESS_MASK);
  surface->box().pack_start(*drawing, Gtk::PACK_SHRINK);
  window.add(*surface);
  window.show_all();
  settle();
  drawing->grab_focus();
  ASSERT_EQ(window.get_focus(), drawing);
  test::pressKey(window, GDK_KEY_Return);
  EXPECT_EQ(taps, 0);
  window.remove();
}

// A style's line height is a factor of its font size, whatever the font's own leading.
TEST_F(KitWidgetTest, LabelLineHeightIsAFactorOfTheSize) {
  struct Case {
    double size, factor;
  };
  for (Case c : {Case{15, 1.45}, Case{14, 1.4}, Case{30, 1.25}}) {
    SCOPED_TRACE(std::to_string(c.size) + " x " + std::to_string(c.factor));
    LabelStyle style;
    style.size = c.size;
    style.lineHeight = c.factor;
    style.wrap = true;
    Gtk::OffscreenWindow window;
    auto* label = styledLabel("primeira linha\nsegunda linha\nterceira linha", style);
    window.add(*label);
    window.show_all();
    settle();
    int minimum = 0, natural = 0;
    label->get_preferred_height(minimum, natural);
    // Three lines at 15 px and a factor of 1.45 are 3 x 21.75 = 65.25 px. The 3 px margin leaves a
    // pixel of rounding for each line.
    EXPECT_NEAR(natural, 3 * c.size * c.factor, 3);
    window.remove();
  }
}

// A styled label's colour is a Pango attribute that outranks the widget's own colour: a change
// after the label is made must still reach the pixels, keep the rest of its style, and replace a
// see-through colour entirely.
TEST_F(KitWidgetTest, ALabelsColourChangedAfterItIsMadeIsDrawn) {
  Gtk::OffscreenWindow window;
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto* styled = styledLabel("Livre", {28, 700, Color(0xFF9E9E9E)});
  // The second label gets its look from a style class and has no colour attribute of its own, so
  // both ways of colouring a label are covered.
  auto* themed = Gtk::make_managed<Gtk::Label>("Livre");
  themed->get_style_context()->add_class("title-large");
  box->pack_start(*styled, Gtk::PACK_SHRINK);
  box->pack_start(*themed, Gtk::PACK_SHRINK);
  window.add(*box);
  window.show_all();
  settle();
  auto image = [&](Gtk::Label& l) {
    settle();
    return test::renderWidget(l, l.get_allocated_width(), l.get_allocated_height());
  };
  EXPECT_LT(test::colourDistance(image(*styled).inkColour(), 0xFF9E9E9E), 3 * 12 * 12);
  for (std::uint32_t c : {0xFFEF5350u, 0xFFECC855u, 0xFFAB68C4u}) {
    for (Gtk::Label* l : {styled, themed}) {
      setLabelColour(*l, Color(c));
      EXPECT_LT(test::colourDistance(image(*l).inkColour(), c), 3 * 12 * 12)
          << std::hex << c << (l == styled ? " styled" : " themed");
    }
  }
  // The loop left the styled label in its last colour, 0xFFAB68C4. The see-through white is set
  // and then that same colour again, so the two pictures must match pixel for pixel.
  const auto opaque = image(*styled);
  setLabelColour(*styled, Color(0x40FFFFFF));
  setLabelColour(*styled, Color(0xFFAB68C4));
  EXPECT_EQ(image(*styled).pixels, opaque.pixels) << "no trace of the see-through colour";

  int before = 0, natural = 0;
  styled->get_preferred_width(before, natural);
  // Changes the size alone. Half the size should give about half the width, and the factor of 0.7
  // leaves room for rounding and hinting.
  restyleLabel(*styled, [](LabelStyle& s) { s.size = 14; });
  int after = 0;
  styled->get_preferred_width(after, natural);
  EXPECT_LT(after, before * 0.7) << "the new size applies";
  EXPECT_LT(test::colourDistance(image(*styled).inkColour(), 0xFFAB68C4), 3 * 12 * 12)
      << "and the colour set last stays";
  window.remove();
}

TEST_F(KitWidgetTest, ALineOverTheBarsRunsThroughTheGroupCentresAboveTheRods) {
  charts::BarChartModel m;
  // The axis runs from 0 to 40 with empty labels, and no room is kept beside the plot. The
  // geometry then depends on the values alone: each rod reaches 30 and the line passes 10, 20 and
  // 35.
  m.valueAxis.axis = charts::ValueAxis{0, 40, 10, [](double) { return std::string(); }};
  m.valueAxis.reserved = 0;
  m.valueAxis.gap = 0;
  m.grid.shown = false;
  for (double v : {30.0, 30.0, 30.0}) {
    charts::BarRod rod;
    rod.value = v;
    rod.width = 40;
    rod.bottom = rod.top = Color(0xFF0000FF);
    m.groups.push_back(charts::BarGroup{{rod}, 0});
  }
  charts::BarLine line;
  line.values = {10, 20, 35};
  line.colour = Color(0xFFFF0000);
  // Three pixels wide, so that the pixel read at the middle point is fully covered and shows the
  // pure colour without blending.
  line.width = 3;
  m.lines.push_back(line);
  charts::BarChartView view(m, 120);
  const auto rods = view.rodsAt(300, 120);
  const auto lines = view.linesAt(300, 120);
  ASSERT_EQ(rods.size(), 3u);
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(lines[0][i].x, rods[i].bar.x + rods[i].bar.w / 2, 0.01) << i;
    // Positions grow downwards, so a smaller y is higher up: each point of the line stands above
    // the foot of its rod.
    EXPECT_LT(lines[0][i].y, rods[i].bar.bottom()) << i;
  }
  EXPECT_GT(lines[0][0].y, lines[0][2].y) << "a larger value stands higher";
  // Drawn after the rods: the middle point, inside a blue bar, is the line's red.
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 300, 120);
  {
    auto cr = Cairo::Context::create(surface);
    // The context ends with its block, before the pixels are read. The flush that follows makes
    // sure that the drawing has reached the memory.
    view.paint(cr->cobj(), 300, 120);
  }
  surface->flush();
  const auto at = [&](charts::Point p) {
    const unsigned char* px = surface->get_data() + static_cast<int>(p.y) * surface->get_stride() +
                              static_cast<int>(p.x) * 4;
    // Cairo keeps a 32 bit pixel as one word, whose bytes are blue, green, red and alpha on a
    // little-endian machine. Reading them backwards gives red, green, blue.
    return std::array<int, 3>{px[2], px[1], px[0]};
  };
  ASSERT_LT(lines[0][1].y, rods[1].bar.bottom());
  // The middle value is 20 and its rod reaches 30, so the point lies inside the bar. Without that,
  // the red pixel would say nothing about which of the two was drawn last.
  ASSERT_GT(lines[0][1].y, rods[1].bar.y) << "the fixture's middle point lies inside its bar";
  EXPECT_EQ(at(lines[0][1]), (std::array<int, 3>{255, 0, 0}));
  // Without the line the same pixel is the bar's.
  m.lines.clear();
  view.setModel(m);
  auto plain = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 300, 120);
  {
    auto cr = Cairo::Context::create(plain);
    view.paint(cr->cobj(), 300, 120);
  }
  // The reading lambda refers to the surface variable and not to a particular picture, so
  // replacing it lets the same lambda read the second drawing.
  surface = plain;
  surface->flush();
  EXPECT_EQ(at(lines[0][1]), (std::array<int, 3>{0, 0, 255}));
  EXPECT_TRUE(view.linesAt(300, 120).empty());
}

}  // namespace
}  // namespace pexaro

// Sets up what the tests share before any of them runs: first the plugin and its messenger, then
// GTK, then the kit's fonts and style. The tests are run even when GTK cannot start, and the
// fixture then skips them.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The vector-animation plugin, hosted headless, as the runner registers it.
  EngineProject* project = engine_project_new();
  auto messenger = engine::Messenger::create();
  EnginePluginRegistrar* registrar = engine::createHeadlessRegistrar("lottie", project, messenger);
  lottie_plugin_register_with_registrar(registrar);
  g_object_unref(registrar);
  // From here on the kit's plugin calls go through this messenger, the one the plugin was
  // registered with. With a different one they would not reach it.
  pexaro::setPluginInvoker(pexaro::messengerInvoker(messenger));
  if (pexaro::test::initGtkForTests(&argc, &argv)) {
    auto probe = Gtk::Label("x");
    (void)probe.get_pango_context()->load_font(Pango::FontDescription("Sans 10"));
    try {
      // Missing fonts are reported and the tests go on; text then falls back to what the system
      // has, which can shift sizes.
      if (pexaro::prepareUiKit() == 0)
        std::fprintf(stderr, "no app fonts found in %s\n", pexaro::defaultFontsDir().c_str());
    } catch (const Glib::Error& e) {
      // The kit paints its components itself; a style sheet GTK refuses only loses the CSS.
      std::fprintf(stderr, "style sheet refused: %s\n", e.what().c_str());
      // The exception may have cut the preparation short, so the fonts are registered directly
      // here. The size checks depend on them more than on the style sheet.
      pexaro::registerAppFonts(pexaro::defaultFontsDir());
    }
  }
  return RUN_ALL_TESTS();
}
