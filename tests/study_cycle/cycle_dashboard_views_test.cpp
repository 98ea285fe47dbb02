// The cycle dashboard's own pieces under Xvfb: the range bar's chips, the key-figure pager's
// indicator, the detail as a sheet below 700 and a dialog from 700, the side panel and its dim,
// the wide grid's rows for a snapshot without a current week or a deadline, and the grid's
// key figures, pulse and heat map kept as painted images while nothing in them changes.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "core/motion/frame_ticker.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/dashboard/dash_heatmap.h"
#include "core/widgets/dashboard/dash_widgets.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/lazy_list.h"
#include "core/widgets/overlay_host.h"
#include "features/pages/debug/debug_seeds.h"
#include "features/screens/study_cycle/dashboard/controllers/study_cycle_dashboard_controller.h"
#include "features/screens/study_cycle/dashboard/views/dashboard_views.h"
#include "features/screens/study_cycle/dashboard/widgets/dash_parts.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using test::runUntil;

struct Host {
  Gtk::Window window;
  OverlayHost* overlay = Gtk::make_managed<OverlayHost>();
  Gtk::Box page{Gtk::ORIENTATION_VERTICAL, 0};
  explicit Host(int width, int height = 900) {
    overlay->setContent(page);
    window.set_default_size(width, height);
    window.resize(width, height);
    window.add(*overlay);
    window.show_all();
    runUntil([&] { return window.get_allocated_width() == width; });
  }
  ~Host() {
    window.remove();
    delete overlay;
  }
  template <typename W>
  W* place(W* w, bool expand = false) {
    page.pack_start(*w, expand ? Gtk::PACK_EXPAND_WIDGET : Gtk::PACK_SHRINK);
    page.show_all();
    runUntil([&] { return w->get_mapped() && w->get_allocated_width() > 1; });
    test::processGtkEvents();
    return w;
  }
};

class CycleDashboardViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
    static const bool kit = [] {
      try {
        prepareUiKit();
      } catch (const Glib::Error&) {
        registerAppFonts(defaultFontsDir());
      }
      return true;
    }();
    (void)kit;
    MotionPreferences::setAppReduced(true);
  }
  void TearDown() override { MotionPreferences::setAppReduced(false); }
};

StudyCycleDashboard fromJson(const char* text) {
  return StudyCycleDashboard::fromJson(Json(nlohmann::json::parse(text)));
}

std::vector<Surface*> chips(Gtk::Widget& root) {
  std::vector<Surface*> out;
  for (Gtk::Widget* w : test::findAllWidgets(root, [](Gtk::Widget& w) {
         return w.get_name().rfind("cycle-dash-range-chip", 0) == 0;
       }))
    out.push_back(dynamic_cast<Surface*>(w));
  return out;
}

TEST_F(CycleDashboardViewsTest, RangeChipsAndThePagersIndicator) {
  Host host(600);
  std::vector<DashboardRange> picked;
  auto* bar = host.place(Gtk::make_managed<DashRangeBar>(
      Responsive(WindowMetrics{600, 900}), DashboardRange::w26,
      [&](DashboardRange r) { picked.push_back(r); }, false));
  auto all = chips(*bar);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[2]->get_name(), "cycle-dash-range-chip-selected");
  EXPECT_TRUE(test::findWidgetContainingText(*all[2], "6 meses"));
  for (Surface* chip : all) chip->tap();
  EXPECT_EQ(picked, (std::vector<DashboardRange>{DashboardRange::w4, DashboardRange::w12,
                                                 DashboardRange::w26, DashboardRange::w52}));

  // Six figures, the first page current; the fourth shown makes its bar long.
  const StudyCycleDashboard d = fromJson(R"({"weeks": [{"invested_seconds": 60},
                                                      {"invested_seconds": 120}]})");
  auto* pager = host.place(Gtk::make_managed<DashKpiPager>(Responsive(WindowMetrics{600, 900}), d));
  auto tiles =
      test::findAllWidgets(*pager, [](Gtk::Widget& w) { return w.get_name() == "cycle-dash-kpi"; });
  ASSERT_EQ(tiles.size(), 6u);
  EXPECT_NEAR(tiles[0]->get_allocated_width(), 0.62 * pager->get_allocated_width(), 2);
  EXPECT_EQ(pager->currentPage(), 0);
  pager->showPage(3);
  runUntil([&] { return pager->currentPage() == 3; });
  test::processGtkEvents();
  EXPECT_EQ(pager->currentPage(), 3);
}

TEST_F(CycleDashboardViewsTest, DetailsOpenAsASheetBelow700AndADialogFrom700) {
  DashSubject s{"s", "Física", "ENEM", 3600, 3600, 4, 4};
  for (int width : {699, 700}) {
    SCOPED_TRACE(width);
    Host host(width);
    auto* anchor = host.place(Gtk::make_managed<Gtk::Label>("painel"));
    auto shown = test::launch(DashDetailSheet::showSubject(*anchor, s));
    const char* name = width >= 700 ? "cycle-dash-detail-dialog" : "cycle-dash-detail-sheet";
    ASSERT_TRUE(runUntil([&] { return test::findWidgetByName(host.window, name) != nullptr; }));
    EXPECT_TRUE(test::findWidgetContainingText(host.window, "Aderência"));
    EXPECT_TRUE(test::findWidgetContainingText(host.window, "100%"));
    EXPECT_FALSE(shown.done());
    OverlayHost::closeModalOf(*test::findWidgetByName(host.window, name));
    ASSERT_TRUE(runUntil([&] { return shown.done(); }));
  }
}

TEST_F(CycleDashboardViewsTest, TheSidePanelAndItsDimComeAndGoWithTheDetail) {
  Host host(1280);
  auto* grid = Gtk::make_managed<Gtk::Label>("grade");
  int closes = 0;
  auto* panel = host.place(Gtk::make_managed<DashDetailPanel>(*grid, [&] { ++closes; }), true);
  auto* scrim = test::findWidgetByName(*panel, "cycle-dash-detail-scrim");
  ASSERT_TRUE(scrim);
  EXPECT_FALSE(scrim->get_visible()) << "a closed panel lets every click through";
  DashWeek w;
  w.week_start = DateTime::local(2025, 3, 3);
  panel->setDetail(DashDetail::week(w));
  ASSERT_TRUE(runUntil([&] { return panel->progress() >= 1; }));
  EXPECT_TRUE(scrim->get_visible());
  auto* sheet = test::findWidgetByName(*panel, "cycle-dash-detail-panel");
  ASSERT_TRUE(sheet);
  ASSERT_TRUE(runUntil([&] { return sheet->get_allocated_width() == 340; }));
  int x = -1, y = -1;
  ASSERT_TRUE(sheet->translate_coordinates(*panel, 0, 0, x, y));
  EXPECT_EQ(x, panel->get_allocated_width() - 340);
  EXPECT_EQ(y, 0);
  EXPECT_TRUE(test::findWidgetContainingText(*sheet, "Semana de 03/03"));
  auto* close = dynamic_cast<Surface*>(test::findWidgetByName(*sheet, "cycle-dash-detail-close"));
  ASSERT_TRUE(close);
  close->tap();
  EXPECT_EQ(closes, 1);
  panel->setDetail(std::nullopt);
  ASSERT_TRUE(runUntil([&] { return panel->progress() <= 0; }));
  EXPECT_FALSE(scrim->get_visible());
  EXPECT_FALSE(test::findWidgetContainingText(*panel, "Semana de 03/03"));
}

TEST_F(CycleDashboardViewsTest, TheGridWithoutACurrentWeekOrADeadline) {
  Host host(1280);
  StudyCycleDashboardController controller(std::nullopt, DashboardRange::w12);
  controller.dashboard = std::make_shared<const StudyCycleDashboard>(
      fromJson(R"({"summary": {"invested_seconds": 3600}, "days": [{"day": "2025-03-10",
                   "invested_seconds": 3600}]})"));
  auto* view = host.place(
      Gtk::make_managed<DashboardDesktopView>(controller, controller.dashboard, DashTaps{}), true);
  ASSERT_TRUE(runUntil([&] {
    return test::findAllWidgets(*view, [](Gtk::Widget& w) {
             return w.get_mapped() && w.get_name() == "cycle-dash-bento-row";
           }).size() >= 3;
  }));
  auto rows = test::findAllWidgets(*view, [](Gtk::Widget& w) {
    return w.get_mapped() && w.get_name() == "cycle-dash-bento-row";
  });
  auto* first = dynamic_cast<Gtk::Container*>(rows[0]);
  ASSERT_TRUE(first);
  // The key figures alone, without the pulse.
  EXPECT_EQ(first->get_children().size(), 1u);
  EXPECT_TRUE(test::findWidgetByName(*first, "cycle-dash-kpis"));
  EXPECT_FALSE(test::findWidgetContainingText(*view, "Pulso da semana"));
  // "Meta x realizado" spans its row without "Corrida contra o prazo".
  auto* third = dynamic_cast<Gtk::Container*>(rows[2]);
  ASSERT_TRUE(third);
  EXPECT_EQ(third->get_children().size(), 1u);
  EXPECT_TRUE(test::findWidgetContainingText(*third, "Meta x realizado"));
  EXPECT_FALSE(test::findWidgetContainingText(*view, "Corrida contra o prazo"));
}

// A scroll blits the first rows' cards instead of painting their texts again: each key figure,
// the pulse and the heat map's card keep an image (a child with a window of its own would stop
// that), and a hover over the heat map drops its card's image for the hovered day's legend.
TEST_F(CycleDashboardViewsTest, TheGridsFirstCardsKeepTheirPaintedImages) {
  Host host(1280, 1100);
  StudyCycleDashboardController controller(std::nullopt, DashboardRange::w52);
  controller.dashboard = std::make_shared<const StudyCycleDashboard>(
      buildFakeCycleDashboard(CycleDebugProfile::diario, DashboardRange::w52));
  auto* view = host.place(
      Gtk::make_managed<DashboardDesktopView>(controller, controller.dashboard, DashTaps{}), true);
  auto mappedCards = [&] {
    std::vector<CardSurface*> out;
    for (Gtk::Widget* w : test::findAllWidgets(*view, [](Gtk::Widget& w) {
           return w.get_mapped() && (dynamic_cast<DashKpiTile*>(&w) ||
                                     (dynamic_cast<DashCard*>(&w) &&
                                      (test::findWidgetByName(w, "hero-pulse-rings") ||
                                       test::findWidgetByName(w, "dash-heatmap-grid"))));
         }))
      out.push_back(dynamic_cast<CardSurface*>(w));
    return out;
  };
  // Six key figures, the heat map and, in a week under way, the pulse.
  const std::size_t expected = controller.dashboard->currentWeek() ? 8 : 7;
  ASSERT_TRUE(runUntil([&] { return mappedCards().size() == expected; })) << mappedCards().size();
  ASSERT_TRUE(runUntil([&] {
    for (CardSurface* c : mappedCards())
      if (!c->rasterKept()) return false;
    return true;
  }));
  auto* heat = dynamic_cast<DashHeatmap*>(test::findWidget(
      *view, [](Gtk::Widget& w) { return dynamic_cast<DashHeatmap*>(&w) != nullptr; }));
  ASSERT_NE(heat, nullptr);
  CardSurface* heatCard = nullptr;
  for (CardSurface* c : mappedCards())
    if (test::findWidgetByName(*c, "dash-heatmap-grid")) heatCard = c;
  ASSERT_NE(heatCard, nullptr);
  const int records = heatCard->rasterRecords();
  const std::string still = heat->legendText();
  const double step = heat->cell() + HeatmapGrid::kGap;
  // The pointer reaches the grid through its input-only window.
  Gtk::Widget* grid = test::findWidgetByName(*heat, "dash-heatmap-grid");
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(
      test::pointerMoveAt(*grid, (heat->grid().weeks - 2) * step + 1, HeatmapGrid::kLabelBand + 1));
  ASSERT_NE(heat->legendText(), still);
  // The kept image is dropped: the card paints again (into a new image or, just after a few
  // of them, directly).
  EXPECT_TRUE(
      runUntil([&] { return heatCard->rasterRecords() > records || !heatCard->rasterKept(); }));
}

}  // namespace
}  // namespace pexaro
