// Widget tests of the statistics views under Xvfb, from the gallery pages fed by fixture replies:
// the kit and the charts drawn at 600 and 1280 (PNGs in test-output/simulations/stats), their
// texts, layouts, tooltips and transitions.
#include <gtest/gtest.h>

#include <gtkmm.h>

#include <cstdio>
#include <filesystem>

#include "core/motion/frame_ticker.h"
#include "core/motion/ticker.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/charts/chart_view.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/simulations/widgets/history/ui/stats_charts.h"
#include "features/screens/simulations/widgets/history/ui/stats_ui.h"
#include "gallery_blocks.h"
#include "support/gtk_helpers.h"

namespace pexaro {
namespace {

using test::processGtkEvents;
using namespace std::chrono_literals;

constexpr int kStatsHeight = 900;

std::filesystem::path statsOutDir() {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "simulations" / "stats";
  std::filesystem::create_directories(dir);
  return dir;
}

void statsSettle() {
  for (int i = 0; i < 6; ++i) {
    processGtkEvents();
    g_usleep(5000);
  }
}

struct StatsPage {
  std::unique_ptr<Gtk::Widget> root;
  Gtk::OffscreenWindow window;
  int width;
  StatsPage(const std::string& name, int w, int h = kStatsHeight)
      : root(gallery::buildBlock(name)), width(w) {
    EXPECT_TRUE(root) << name;
    if (!root) return;
    window.set_default_size(w, h);
    root->set_size_request(w, h);
    window.add(*root);
    window.show_all();
    statsSettle();
    if (auto* host = dynamic_cast<OverlayHost*>(root.get())) host->settleAnimations();
    statsSettle();
  }
  ~StatsPage() {
    if (auto* host = dynamic_cast<OverlayHost*>(root.get())) host->settleAnimations();
    statsSettle();
    window.remove();
  }
  void png(const std::string& file) {
    statsSettle();
    EXPECT_TRUE(test::renderToPng(*root, statsOutDir() / file, width, kStatsHeight));
  }
  Gtk::Widget* named(const std::string& n) { return test::findWidgetByName(*root, n); }
  std::vector<Gtk::Widget*> allNamed(const std::string& n) {
    return test::findAllWidgets(*root, [&](Gtk::Widget& w) { return w.get_name() == n; });
  }
  Gtk::Widget* text(const std::string& t) { return test::findWidgetByText(*root, t); }
  template <typename T>
  std::vector<T*> all() {
    std::vector<T*> out;
    for (auto* w : test::findAllWidgets(*root, [](Gtk::Widget& w) { return dynamic_cast<T*>(&w); }))
      out.push_back(dynamic_cast<T*>(w));
    return out;
  }
};

class StatsViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
    MotionPreferences::setAppReduced(true);
  }
  void TearDown() override { MotionPreferences::setAppReduced(false); }
};

TEST_F(StatsViewsTest, KitPageShowsItsPiecesAtBothWidths) {
  for (int w : {600, 1280}) {
    StatsPage p("stats-kit", w);
    p.png("stats-kit-" + std::to_string(w) + ".png");
    ASSERT_NE(p.text("Como você foi por assunto"), nullptr);
    ASSERT_NE(p.text("\u22123s"), nullptr);
    ASSERT_NE(p.text("+7 pontos"), nullptr);
    ASSERT_NE(p.text("RITMO DE LEITURA"), nullptr);  // labels upper-cased
    // Reduced motion: the count-up shows its value at once.
    ASSERT_NE(p.text("73%"), nullptr);
    auto* strip = dynamic_cast<StatsMetricStrip*>(p.named("stats-metric-strip"));
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(strip->grid(), nullptr);
    const double inner = strip->grid()->get_allocated_width();
    const auto layout = metricStripLayout(inner, 6, 148, 10);
    const auto& tiles = strip->grid()->items();
    ASSERT_EQ(tiles.size(), 6u);
    EXPECT_NEAR(tiles[0]->get_allocated_width(), layout.itemWidth, 1.0);
    // Tiles flow into rows of the computed count.
    int x0 = 0, y0 = 0, xk = 0, yk = 0;
    tiles[0]->translate_coordinates(*strip, 0, 0, x0, y0);
    tiles[static_cast<std::size_t>(layout.perRow) % 6]->translate_coordinates(*strip, 0, 0, xk, yk);
    if (layout.perRow < 6) {
      EXPECT_EQ(xk, x0);
      EXPECT_GT(yk, y0);
    }
  }
}

TEST_F(StatsViewsTest, ChartsPageDrawsTheFourChartsAndTheirEmptyBoxes) {
  for (int w : {600, 1280}) {
    StatsPage p("stats-charts", w, 1900);
    p.png("stats-charts-" + std::to_string(w) + ".png");
    ASSERT_NE(p.text("Faça mais um simulado para a linha de evolução aparecer."), nullptr);
    ASSERT_NE(p.text("Nenhuma questão com dificuldade catalogada neste recorte."), nullptr);
    ASSERT_NE(p.text("média destes 6: 59%"), nullptr);
    const auto bars = p.all<charts::BarChartView>();
    ASSERT_EQ(bars.size(), 2u);  // pace and difficulty
    const auto& pace = *bars[0];
    ASSERT_EQ(pace.spec().groups.size(), 90u);
    const int cw = pace.get_allocated_width(), ch = pace.get_allocated_height();
    const auto rods = pace.rodsAt(cw, ch);
    ASSERT_EQ(rods.size(), 90u);
    EXPECT_NEAR(rods[0].bar.w, questionBarWidth(90, cw), 1e-9);
    // 90 questions: every ninth is labelled, and the last.
    int labelled = 0;
    for (const auto& l : pace.spec().categories.labels) labelled += l.has_value();
    EXPECT_EQ(labelled, 11);

    // The question map: 5 to 14 square cells a row.
    auto* grid = dynamic_cast<StatsQuestionGrid*>(p.named("stats-question-grid"));
    ASSERT_NE(grid, nullptr);
    const auto g = questionGridLayout(grid->grid()->get_allocated_width(), w >= 600);
    const auto& cells = grid->grid()->items();
    ASSERT_EQ(cells.size(), 90u);
    EXPECT_NEAR(cells[0]->get_allocated_width(), g.itemWidth, 1.0);
    EXPECT_EQ(cells[0]->get_allocated_width(), cells[0]->get_allocated_height());
    int x = 0, y = 0, x1 = 0, y1 = 0;
    cells[0]->translate_coordinates(*grid, 0, 0, x, y);
    cells[static_cast<std::size_t>(g.perRow)]->translate_coordinates(*grid, 0, 0, x1, y1);
    EXPECT_EQ(x1, x);
    EXPECT_GT(y1, y);
  }
}

TEST_F(StatsViewsTest, BarTooltipsOnHoverAndTheRodBehindDoesNotCount) {
  StatsPage p("stats-charts", 1280, 1900);
  auto& pace = *p.all<charts::BarChartView>()[0];
  const int cw = pace.get_allocated_width(), ch = pace.get_allocated_height();
  const auto rods = pace.rodsAt(cw, ch);
  // The first answered question: hover its bar.
  std::size_t i = 0;
  while (i < rods.size() && rods[i].bar.h < 4) ++i;
  ASSERT_LT(i, rods.size());
  const auto& bar = rods[i].bar;
  pace.hoverAt(bar.x + bar.w / 2, bar.bottom() - 1);
  ASSERT_EQ(pace.hoveredIndex(), i);
  const std::string tip = pace.tooltipText();
  EXPECT_EQ(tip.rfind("Questão " + std::to_string(i + 1) + "\n", 0), 0u) << tip;
  EXPECT_NE(tip.find("s\n"), std::string::npos) << tip;
  // Far from every bar: nothing.
  pace.hoverAt(bar.x + bar.w / 2, -40);
  EXPECT_FALSE(pace.hoveredIndex());
  EXPECT_EQ(pace.tooltipText(), "");

  auto* trend = p.all<charts::LineChartView>().front();
  const auto pts = trend->pointsAt(trend->get_allocated_width(), trend->get_allocated_height());
  ASSERT_EQ(pts.size(), 6u);
  trend->hoverAt(pts.back().x - 6, 0);
  EXPECT_EQ(trend->tooltipText(), "65%\neste simulado");
  trend->hoverAt(pts[0].x + 3, pts[0].y);
  EXPECT_EQ(trend->tooltipText(), "45%\nOBF 2024 · Fase 1");
  // The highlighted dot is the gold one, the others the line's purple.
  EXPECT_EQ(trend->spec().dots.back().fill, stats_colours::kGold);
  EXPECT_EQ(trend->spec().dots.front().fill, stats_colours::kPurple);

  auto& diff = *p.all<charts::BarChartView>()[1];
  const auto drods = diff.rodsAt(diff.get_allocated_width(), diff.get_allocated_height());
  ASSERT_FALSE(drods.empty());
  diff.hoverAt(drods[0].bar.x + 1, drods[0].bar.bottom() - 1);
  EXPECT_EQ(diff.tooltipText().rfind("Dificuldade ", 0), 0u);
  EXPECT_NE(diff.tooltipText().find("esperado"), std::string::npos);
}

TEST_F(StatsViewsTest, DataChangesTweenOver900msAndNotUnderReducedMotion) {
  std::vector<QuestionPoint> a(3), b(3);
  for (int i = 0; i < 3; ++i) {
    a[i].number = b[i].number = i + 1;
    a[i].value = 10;
    b[i].value = 40;
    a[i].correct = b[i].correct = true;
  }
  auto fmtS = [](double v) { return std::to_string(statsNearest(v)) + "s"; };
  MotionPreferences::setAppReduced(false);
  ManualTickerProvider ticks;
  charts::BarChartView view(statsQuestionBarSpec(a, fmtS, 100.0, 10, {}), 200);
  view.useTicker(ticks);
  view.setSpec(statsQuestionBarSpec(b, fmtS, 100.0, 10, {}));
  EXPECT_TRUE(view.animating());
  const double h0 = view.rodsAt(400, 200)[0].bar.h;
  ticks.pump(450ms);
  const double mid = view.rodsAt(400, 200)[0].bar.h;
  ticks.pump(900ms);
  const double end = view.rodsAt(400, 200)[0].bar.h;
  EXPECT_LT(h0, mid);
  EXPECT_LT(mid, end);
  EXPECT_FALSE(view.animating());

  ManualTickerProvider reduced;
  reduced.setMotionContext(MotionContext{true});
  charts::BarChartView still(statsQuestionBarSpec(a, fmtS, 100.0, 10, {}), 200);
  still.useTicker(reduced);
  still.setSpec(statsQuestionBarSpec(b, fmtS, 100.0, 10, {}));
  EXPECT_FALSE(still.animating());
  EXPECT_DOUBLE_EQ(still.rodsAt(400, 200)[0].bar.h, end);
}

}  // namespace
}  // namespace pexaro

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (pexaro::test::initGtkForTests(&argc, &argv)) {
    try {
      if (pexaro::prepareUiKit() == 0)
        std::fprintf(stderr, "no app fonts found in %s\n", pexaro::defaultFontsDir().c_str());
    } catch (const Glib::Error& e) {
      std::fprintf(stderr, "style sheet refused: %s\n", e.what().c_str());
      pexaro::registerAppFonts(pexaro::defaultFontsDir());
    }
  }
  return RUN_ALL_TESTS();
}
