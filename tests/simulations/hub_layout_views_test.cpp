// The hub's desktop body under Xvfb over a scripted backend: every reply of a reload rebuilds its
// sections, and what shows the same must stay the same widget, or a click pressed before a reply
// and released after it is lost.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "core/theme/app_fonts.h"
#include "fake_http_client.h"
#include "features/screens/simulations/controllers/simulations_home_controller.h"
#include "features/screens/simulations/services/simulation_clock.h"
#include "features/screens/simulations/services/simulation_history_service.h"
#include "features/screens/simulations/services/simulation_list_cache.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"
#include "features/screens/simulations/widgets/home/sim_home_layouts.h"
#include "features/screens/simulations/widgets/home/sim_home_views.h"
#include "support/gtk_helpers.h"
#include "support/local_stores.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using nlohmann::json;

// Until every shown window's layout has come to rest (the work of the last step done and laid
// out), not a number of loop turns.
void layoutPump() {
  EXPECT_TRUE(test::runUntilWindowsSettled());
}

// One button event where the pointer is over the middle of `w`, delivered to the window GDK
// would pick there at that moment (after a rebuild, a new widget's window).
bool layoutButton(Gtk::Widget& w, test::PointerButton event) {
  return test::pointerButtonAt(w, w.get_allocated_width() / 2, w.get_allocated_height() / 2, event);
}

class HubLayoutViews : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::initGtkForTests()) GTEST_SKIP() << "no display";
    static const int fonts = registerAppFonts(defaultFontsDir());
    (void)fonts;
    test::useFreshLocalStores(dir_.path());
    SimulationListCache::instance().clear();
    SimulationStatsCache::instance().clear();
    SimulationStatsCache::instance().setOwnerSourceForTesting([] { return std::string("me"); });
    SimulationsHomeController::resetWeeklyCopyForTesting();
    SimulationClock::setSkewMs(0);
    http_->on("POST", "/rest/v1/rpc/get_user_simulations", [](const HttpRequest& r) {
      const json p = json::parse(r.body);
      json data = json::array();
      if (p.value("p_group", "") == "ongoing") {
        data.push_back(json{{"id", "r1"}, {"kind", "room"}, {"status", "waiting"}});
        return test::FakeHttpClient::json(
            200, json{{"success", true}, {"data", data}, {"total", 1}}.dump());
      }
      const int64_t from = p.value("p_offset", int64_t{0});
      for (int64_t i = from; i < std::min<int64_t>(from + 20, 45); ++i)
        data.push_back(json{{"id", "f" + std::to_string(i)}, {"status", "completed"}});
      return test::FakeHttpClient::json(
          200, json{{"success", true}, {"data", data}, {"total", 45}}.dump());
    });
  }
  void TearDown() override {
    test::drainMainContext();
    SimulationListCache::instance().clear();
    SimulationStatsCache::instance().clear();
    SimulationStatsCache::instance().setOwnerSourceForTesting({});
    SimulationsHomeController::resetWeeklyCopyForTesting();
    test::closeLocalStores();
  }
  // The pages asked for from `offset` on.
  int pagesFrom(int64_t offset) const {
    int n = 0;
    for (const auto& r : http_->requests)
      if (test::FakeHttpClient::pathOf(r.url) == "/rest/v1/rpc/get_user_simulations") {
        const json p = json::parse(r.body);
        n += p.value("p_group", "") == "finished" && p.value("p_offset", int64_t{0}) == offset;
      }
    return n;
  }

  test::TempDir dir_{"pexaro-hub-layout"};
  std::shared_ptr<test::FakeHttpClient> http_ = std::make_shared<test::FakeHttpClient>();
  SupabaseClient client_{SupabaseOptions{"http://backend.test", "pk-test", http_,
                                         std::make_shared<MemorySessionStorage>(), nullptr}};
  SimulationService service_{client_};
  SimulationHistoryService history_{client_, SimulationStatsCache::instance()};
};

TEST_F(HubLayoutViews, AReloadKeepsWhatShowsTheSameSoAPressAcrossItsRepliesStillClicks) {
  SimulationsHomeController ctrl({&service_, &history_, &SimulationListCache::instance()});
  Gtk::Window window;
  window.set_default_size(1280, 900);
  auto* layout = Gtk::make_managed<SimHubLayout>(ctrl, true);
  window.add(*layout);
  window.show_all();
  ASSERT_TRUE(test::runUntil(
      [&] {
        layoutPump();
        return !ctrl.loading() && test::findWidgetByText(window, "Mostrar mais (25)");
      },
      std::chrono::seconds(20)));
  layoutPump();

  struct Watched {
    const char* text;
    Gtk::Widget* widget = nullptr;
    bool gone = false;
  };
  std::vector<Watched> watched = {{"Mostrar mais (25)"},
                                  {"Ver análise geral"},
                                  {"Rolando agora"},
                                  {"Dashboard"},
                                  {"Histórico"}};
  for (auto& w : watched) {
    w.widget = test::findWidgetByText(window, w.text);
    ASSERT_NE(w.widget, nullptr) << w.text;
    g_signal_connect(
        w.widget->gobj(), "destroy",
        G_CALLBACK(+[](GtkWidget*, gpointer gone) { *static_cast<bool*>(gone) = true; }), &w.gone);
  }

  // The hub back in front: a quiet reload whose replies bring the same lists.
  const size_t asked = http_->requests.size();
  test::runTask(ctrl.reloadQuietly());
  layoutPump();
  ASSERT_GT(http_->requests.size(), asked);
  for (const auto& w : watched) EXPECT_FALSE(w.gone) << w.text << " was made again";

  // Pressed before the replies of another reload, released after them: the next page comes.
  auto* more = test::findWidgetByText(window, "Mostrar mais (25)");
  ASSERT_NE(more, nullptr);
  int x = 0, y = 0;
  ASSERT_TRUE(more->translate_coordinates(layout->scroller(), 0, 0, x, y));
  auto adj = layout->scroller().get_vadjustment();
  adj->set_value(adj->get_value() + y - 200);
  layoutPump();
  ASSERT_EQ(pagesFrom(20), 0);
  ASSERT_TRUE(layoutButton(*more, test::PointerButton::press));
  test::runTask(ctrl.reloadQuietly());
  layoutPump();
  more = test::findWidgetByText(window, "Mostrar mais (25)");
  ASSERT_NE(more, nullptr);
  ASSERT_TRUE(layoutButton(*more, test::PointerButton::release));
  layoutPump();
  EXPECT_TRUE(test::runUntil(
      [&] {
        layoutPump();
        return pagesFrom(20) == 1;
      },
      std::chrono::seconds(20)))
      << "the click was lost";
  // Deleted as its screen deletes it (a bare removal from the window leaves it alive).
  delete layout;
  layoutPump();
}

// A pointer event at (x, y) of `w`'s toplevel, to the window under it, the button held for
// motions; root coordinates as the window's own.
void swipeEvent(Gtk::Widget& w, GdkEventType type, int x, int y) {
  GtkWidget* top = gtk_widget_get_toplevel(w.gobj());
  double wx = 0, wy = 0;
  GdkWindow* target =
      test::windowUnderPoint(gtk_widget_get_window(top), x, y, GDK_BUTTON_PRESS_MASK, &wx, &wy);
  ASSERT_NE(target, nullptr);
  GdkEvent* e = gdk_event_new(type);
  if (type == GDK_MOTION_NOTIFY) {
    e->motion.window = GDK_WINDOW(g_object_ref(target));
    e->motion.x = wx;
    e->motion.y = wy;
    e->motion.x_root = x;
    e->motion.y_root = y;
    e->motion.state = GDK_BUTTON1_MASK;
    e->motion.time = GDK_CURRENT_TIME;
  } else {
    e->button.window = GDK_WINDOW(g_object_ref(target));
    e->button.x = wx;
    e->button.y = wy;
    e->button.x_root = x;
    e->button.y_root = y;
    e->button.button = 1;
    e->button.time = GDK_CURRENT_TIME;
    if (type == GDK_BUTTON_RELEASE) e->button.state = GDK_BUTTON1_MASK;
  }
  if (GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(top)))
    gdk_event_set_device(e, gdk_seat_get_pointer(seat));
  gtk_main_do_event(e);
  gdk_event_free(e);
  layoutPump();
}

TEST_F(HubLayoutViews, ANarrowHistoryRowHasNoWindowAndFollowsTheSwipeOfARealPointer) {
  SimulationListItem item;
  item.id = "f1";
  item.status = "completed";
  ASSERT_TRUE(item.isDeletable());
  Gtk::Window window;
  window.set_default_size(400, 120);
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto* row = Gtk::make_managed<SimHistoryRowMobile>(item, [] {});
  box->pack_start(*row, Gtk::PACK_SHRINK);
  window.add(*box);
  window.show_all();
  layoutPump();
  ASSERT_TRUE(row->get_realized());
  EXPECT_FALSE(row->get_has_window());
  EXPECT_EQ(row->get_window(), window.get_window()) << "drawn on the window it sits in";

  // Pressed near the end, dragged 100 pixels towards the start: the row follows.
  int x = 0, y = 0;
  ASSERT_TRUE(row->translate_coordinates(window, row->get_allocated_width() - 30,
                                         row->get_allocated_height() / 2, x, y));
  swipeEvent(*row, GDK_BUTTON_PRESS, x, y);
  swipeEvent(*row, GDK_MOTION_NOTIFY, x - 4, y);  // under the threshold: nothing moves
  EXPECT_EQ(row->offset(), 0);
  swipeEvent(*row, GDK_MOTION_NOTIFY, x - 60, y);
  swipeEvent(*row, GDK_MOTION_NOTIFY, x - 100, y);
  EXPECT_NEAR(row->offset(), -100, 0.5);
  // Let go short of a third of the row: it slides back, and nothing was asked.
  swipeEvent(*row, GDK_BUTTON_RELEASE, x - 100, y);
  EXPECT_TRUE(test::runUntil([&] {
    layoutPump();
    return row->offset() == 0;
  }));
  // A move after the release drags nothing.
  swipeEvent(*row, GDK_MOTION_NOTIFY, x - 150, y);
  EXPECT_EQ(row->offset(), 0);
}

}  // namespace
}  // namespace pexaro
