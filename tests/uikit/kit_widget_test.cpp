// Widget tests of the UI kit's components, under Xvfb: every gallery page is drawn at 600, 1024
// and 1280 px in its dark and light forms (PNGs in test-output/uikit/kit) and its structure is
// checked.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "core/motion/frame_ticker.h"
#include "core/theme/app_fonts.h"
#include "core/utils/app_message.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/dashboard/dash_heatmap.h"
#include "core/widgets/dashboard/dash_widgets.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/layout_blocks.h"
#include "core/widgets/layout_rules.h"
#include "core/widgets/overlay_host.h"
#include "gallery_blocks.h"
#include "support/gtk_helpers.h"

namespace pexaro {
namespace {

using test::processGtkEvents;

constexpr int kWidths[] = {600, 1024, 1280};
constexpr int kHeight = 720;

std::filesystem::path outDir() {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "uikit" / "kit";
  std::filesystem::create_directories(dir);
  return dir;
}

void settle() {
  for (int i = 0; i < 4; ++i) {
    processGtkEvents();
    g_usleep(5000);
  }
}

struct Page {
  std::unique_ptr<Gtk::Widget> root;
  Gtk::OffscreenWindow window;
  Page(const std::string& name, int width) : root(gallery::buildBlock(name)) {
    EXPECT_TRUE(root) << name;
    if (!root) return;
    window.set_default_size(width, kHeight);
    root->set_size_request(width, kHeight);
    window.add(*root);
    window.show_all();
    settle();
    if (auto* host = dynamic_cast<OverlayHost*>(root.get())) host->settleAnimations();
    settle();
  }
  ~Page() {
    AppMessage::dismissAll();
    if (auto* host = dynamic_cast<OverlayHost*>(root.get())) host->settleAnimations();
    settle();
    window.remove();
  }
  OverlayHost& host() { return dynamic_cast<OverlayHost&>(*root); }
  void png(const std::string& file, int width) {
    settle();
    EXPECT_TRUE(test::renderToPng(*root, outDir() / file, width, kHeight));
  }
  Gtk::Widget* named(const std::string& n) { return test::findWidgetByName(*root, n); }
  Gtk::Widget* text(const std::string& t) { return test::findWidgetByText(*root, t); }
};

Gdk::Rectangle boundsIn(Gtk::Widget& w, Gtk::Widget& root) {
  int x = 0, y = 0;
  w.translate_coordinates(root, 0, 0, x, y);
  return Gdk::Rectangle(x, y, w.get_allocated_width(), w.get_allocated_height());
}

class KitWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
    MotionPreferences::setAppReduced(true);
  }
  void TearDown() override { MotionPreferences::setAppReduced(false); }
  template <typename F>
  void eachPage(const std::string& name, F check) {
    for (const char* variant : {"", ":light"}) {
      for (int w : kWidths) {
        Page p(name + variant, w);
        const std::string file =
            name + (variant[0] ? "-light" : "-dark") + "-" + std::to_string(w) + ".png";
        p.png(file, w);
        SCOPED_TRACE(file);
        check(p, w, variant[0] != 0);
      }
    }
  }
};

TEST_F(KitWidgetTest, ToastShowsTitleMessageAndAction) {
  eachPage("kit-toast", [](Page& p, int w, bool) {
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
  AppMessage::dismissAll();
  p.host().settleAnimations();
  settle();
  AppMessageOptions o;
  o.action = AppMessageAction::callback("Ver", [&] { ++runs; });
  o.duration = std::chrono::milliseconds(60000);
  AppMessage::info(*p.root, "Primeiro", o);
  AppMessage::warning(*p.root, "Segundo");
  settle();
  auto* action = dynamic_cast<Surface*>(test::findWidget(*p.root, [](Gtk::Widget& x) {
    return x.get_name() == "app-message-action" && x.get_toplevel() &&
           test::findWidgetByText(*x.get_parent()->get_parent(), "Primeiro");
  }));
  ASSERT_NE(action, nullptr);
  action->tap();
  p.host().settleAnimations();
  settle();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(p.text("Primeiro"), nullptr);
  EXPECT_NE(p.text("Segundo"), nullptr);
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
    const int visible = r.get_width() - 2 * DesktopDialog::kShadowRoom;
    EXPECT_LE(visible, 520);
    EXPECT_LE(visible, w - 64);
    EXPECT_LE(r.get_height() - 2 * DesktopDialog::kShadowRoom, 0.88 * kHeight + 1);
  });
  EXPECT_TRUE(DesktopDialog::appliesToWidth(700));
  EXPECT_FALSE(DesktopDialog::appliesToWidth(699.9));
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
  for (int i = 0; i < 20 && p.host().modalCount() > 0; ++i) settle();
  EXPECT_EQ(p.host().modalCount(), 0);
}

TEST_F(KitWidgetTest, AppBarFormFollowsTheWidth) {
  eachPage("kit-app-bar", [](Page& p, int w, bool) {
    auto* feature = dynamic_cast<CustomAppBar*>(p.named("bar-feature"));
    auto* plain = dynamic_cast<CustomAppBar*>(p.named("bar-plain"));
    auto* tabs = dynamic_cast<CustomAppBar*>(p.named("bar-tabs"));
    ASSERT_TRUE(feature && plain && tabs);
    EXPECT_EQ(feature->layout().featureBar, w >= 1024);
    EXPECT_EQ(test::findWidgetByText(*feature, "Voltar") != nullptr, w >= 1024);
    // The feature bar's labelled actions replace the plain icon actions.
    if (w >= 1024) {
      EXPECT_NE(test::findWidgetByText(*feature, "Filtros"), nullptr);
      EXPECT_EQ(test::findWidgetByName(*feature, "app-bar-actions"), nullptr);
      EXPECT_NE(test::findWidgetByName(*feature, "app-bar-busy"), nullptr);
    }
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
    const auto widths = matchedHeightWidths(row->get_allocated_width(), {3, 2}, 16);
    EXPECT_EQ(cards[0]->get_allocated_width(), widths[0]);
    EXPECT_EQ(cards[1]->get_allocated_width(), widths[1]);
    auto* shell = dynamic_cast<ContentShell*>(p.named("content-shell"));
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->padding(), contentShellPadding(shell->get_allocated_width()));
    // Reduced motion: the count-up already shows its target.
    EXPECT_NE(p.text("1280 XP"), nullptr);
    EXPECT_NE(p.text("87%"), nullptr);
    EXPECT_NE(p.text("Nenhuma liga privada ainda"), nullptr);
    auto bars = test::findAllWidgets(
        *p.root, [](Gtk::Widget& x) { return x.get_name() == "app-progress-bar"; });
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_DOUBLE_EQ(dynamic_cast<AppProgressBar*>(bars[3])->fill(), 1.0);
    EXPECT_DOUBLE_EQ(dynamic_cast<AppProgressBar*>(bars[0])->fill(), 0.0);
    (void)w;
  });
}

TEST_F(KitWidgetTest, DashboardGridHeatmapAndStates) {
  eachPage("kit-dashboard", [](Page& p, int, bool) {
    auto* grid = dynamic_cast<DashKpiGrid*>(p.named("dash-kpi-grid"));
    ASSERT_NE(grid, nullptr);
    const int c = grid->columnsFor(grid->get_allocated_width());
    const auto& tiles = grid->tiles();
    ASSERT_EQ(tiles.size(), 7u);
    // The short last row keeps the width of the rows above.
    EXPECT_EQ(tiles.back()->get_allocated_width(), tiles.front()->get_allocated_width());
    for (std::size_t i = 1; i < tiles.size(); ++i) {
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
    EXPECT_EQ(heat->legendText().rfind("topo ≈ ", 0), 0u);
    const double step = heat->cell() + 3;
    heat->pointAt(std::pair{step * 1 + 1, 16 + step * 1 + 1});  // Monday 2025-01-06
    EXPECT_EQ(heat->legendText().rfind("seg, 06/01: ", 0), 0u) << heat->legendText();
    heat->pointAt(std::nullopt);
    EXPECT_EQ(heat->legendText().rfind("topo", 0), 0u);
  });
}

}  // namespace
}  // namespace pexaro

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (pexaro::test::initGtkForTests(&argc, &argv)) {
    auto probe = Gtk::Label("x");
    (void)probe.get_pango_context()->load_font(Pango::FontDescription("Sans 10"));
    try {
      if (pexaro::prepareUiKit() == 0)
        std::fprintf(stderr, "no app fonts found in %s\n", pexaro::defaultFontsDir().c_str());
    } catch (const Glib::Error& e) {
      // The kit paints its components itself; a style sheet GTK refuses only loses the CSS.
      std::fprintf(stderr, "style sheet refused: %s\n", e.what().c_str());
      pexaro::registerAppFonts(pexaro::defaultFontsDir());
    }
  }
  return RUN_ALL_TESTS();
}
