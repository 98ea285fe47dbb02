// Widget tests of the statistics views under Xvfb, from the gallery pages fed by fixture replies:
// the kit and the charts drawn at 600 and 1280 (PNGs in test-output/simulations/stats), their
// texts, layouts, tooltips and transitions.
#include <gtest/gtest.h>

#include <gtkmm.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <tuple>

#include "core/motion/frame_ticker.h"
#include "core/motion/ticker.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/charts/chart_view.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/turning_glyph.h"
#include "features/screens/simulations/widgets/history/my_sim/my_sim_blocks.h"
#include "features/screens/simulations/widgets/history/room/room_blocks.h"
#include "features/screens/simulations/widgets/history/room/room_gabarito_sheet.h"
#include "features/screens/simulations/widgets/history/ui/history_states.h"
#include "features/screens/simulations/widgets/history/ui/stats_charts.h"
#include "features/screens/simulations/widgets/history/ui/stats_ui.h"
#include "gallery_blocks.h"
#include "pexaro_tree_paths.h"
#include "stats_fixtures.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using test::processGtkEvents;
using namespace std::chrono_literals;

// Opens statistics pages from named gallery blocks at exact widths, then checks their texts, named
// widgets and allocated sizes and saves pictures of them. StatsPage owns a page and its offscreen
// window, and the fixture turns on reduced motion so that most checks see final states. Tests that
// need their own data build the widgets directly from fixture JSON instead. Geometry means
// something only after a layout pass, so an action that changes the page is followed by
// statsSettle() or a wait on a condition before sizes or positions are read.
constexpr int kStatsHeight = 900;

std::filesystem::path statsOutDir() {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "simulations" / "stats";
  std::filesystem::create_directories(dir);
  return dir;
}

// Six rounds with a 5 ms pause give timers and redraws about 30 ms to come due. This is a fixed
// time, not a condition: a longer transition needs settleAnimations() or test::runUntil().
void statsSettle() {
  for (int i = 0; i < 6; ++i) {
    processGtkEvents();
    g_usleep(5000);
  }
}

// The page is owned by root and not by the window, so the destructor takes it out of the window
// before the members are destroyed.
struct StatsPage {
  std::unique_ptr<Gtk::Widget> root;
  Gtk::OffscreenWindow window;
  int width;
  StatsPage(const std::string& name, int w, int h = kStatsHeight)
      : root(gallery::buildBlock(name)), width(w) {
    // An EXPECT, because GoogleTest's fatal assertions cannot be used in a constructor. The early
    // return below keeps a block that was not built from being dereferenced.
    EXPECT_TRUE(root) << name;
    if (!root) return;
    window.set_default_size(w, h);
    root->set_size_request(w, h);
    window.add(*root);
    window.show_all();
    statsSettle();
    // The first settle lets opening transitions start, this call brings them to their end, and the
    // second settle lays out the result. A block whose root is not an OverlayHost skips this step.
    if (auto* host = dynamic_cast<OverlayHost*>(root.get())) host->settleAnimations();
    statsSettle();
  }
  ~StatsPage() {
    if (auto* host = dynamic_cast<OverlayHost*>(root.get())) host->settleAnimations();
    statsSettle();
    window.remove();
  }
  // The picture is the page's width by kStatsHeight, also for a page that was built taller.
  void png(const std::string& file) {
    statsSettle();
    EXPECT_TRUE(test::renderToPng(*root, statsOutDir() / file, width, kStatsHeight));
  }
  // Returns the first match or null. Where several widgets share a name, such as the skill tiles,
  // the first one stands for the group.
  Gtk::Widget* named(const std::string& n) { return test::findWidgetByName(*root, n); }
  std::vector<Gtk::Widget*> allNamed(const std::string& n) {
    return test::findAllWidgets(*root, [&](Gtk::Widget& w) { return w.get_name() == n; });
  }
  Gtk::Widget* text(const std::string& t) { return test::findWidgetByText(*root, t); }
  template <typename T>
  std::vector<T*> all() {
    std::vector<T*> out;
    // The predicate keeps widgets of the wanted type and the second cast recovers that type.
    // Callers rely on the order of the result: on the charts page index 0 is the pace chart and
    // index 1 the difficulty chart.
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
  // The setting is static and would otherwise carry over into tests outside this fixture.
  void TearDown() override { MotionPreferences::setAppReduced(false); }
};

TEST_F(StatsViewsTest, KitPageShowsItsPiecesAtBothWidths) {
  for (int w : {600, 1280}) {
    StatsPage p("stats-kit", w);
    p.png("stats-kit-" + std::to_string(w) + ".png");
    ASSERT_NE(p.text("Como você foi por assunto"), nullptr);
    // The minus is the character U+2212, so a label written with a plain hyphen would not match.
    ASSERT_NE(p.text("\u22123s"), nullptr);
    ASSERT_NE(p.text("+7 pontos"), nullptr);
    ASSERT_NE(p.text("RITMO DE LEITURA"), nullptr);  // labels upper-cased
    // Reduced motion: the count-up shows its value at once.
    ASSERT_NE(p.text("73%"), nullptr);
    // A bar on few questions carries the warning; a full one does not.
    EXPECT_EQ(p.allNamed("stats-labeled-bar").size(), 2u);
    // Names are compared whole, so the low-sample bar is not among the two counted above.
    EXPECT_EQ(p.allNamed("stats-labeled-bar-low-sample").size(), 1u);
    // The fraction stays between 0 and 1: 50 of a maximum of 0 gives a full bar instead of a
    // division by zero, 150 of 100 is cut to 1, and -5 of 100 is raised to 0.
    EXPECT_DOUBLE_EQ(StatsLabeledBar::fraction(50, 0), 1);
    EXPECT_DOUBLE_EQ(StatsLabeledBar::fraction(150, 100), 1);
    EXPECT_DOUBLE_EQ(StatsLabeledBar::fraction(-5, 100), 0);
    auto* strip = dynamic_cast<StatsMetricStrip*>(p.named("stats-metric-strip"));
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(strip->grid(), nullptr);
    // Taken from the real allocation, so the expected layout is computed for the width the grid
    // was given and not for the window's width.
    const double inner = strip->grid()->get_allocated_width();
    const auto layout = metricStripLayout(inner, 6, 148, 10);
    const auto& tiles = strip->grid()->items();
    ASSERT_EQ(tiles.size(), 6u);
    // Allocations are whole pixels while the computed width may be fractional, hence the tolerance
    // of one pixel.
    EXPECT_NEAR(tiles[0]->get_allocated_width(), layout.itemWidth, 1.0);
    // Tiles flow into rows of the computed count.
    int x0 = 0, y0 = 0, xk = 0, yk = 0;
    tiles[0]->translate_coordinates(*strip, 0, 0, x0, y0);
    // The tile at index perRow is the first of the second row. When all six fit in one row the
    // remainder turns 6 into 0, which keeps the index in range, and the check below is skipped.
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
    ASSERT_EQ(pace.model().groups.size(), 90u);
    const int cw = pace.get_allocated_width(), ch = pace.get_allocated_height();
    // Asks for the rods at the allocated size, so their coordinates are those of the chart as laid
    // out.
    const auto rods = pace.rodsAt(cw, ch);
    ASSERT_EQ(rods.size(), 90u);
    EXPECT_NEAR(rods[0].bar.w, questionBarWidth(90, cw), 1e-9);
    // 90 questions: every ninth is labelled, and the last.
    int labelled = 0;
    // Adds one for each label that is present. Counting from question 1, every ninth gives 1, 10,
    // up to 82, which is ten labels, and question 90 makes eleven.
    for (const auto& l : pace.model().categories.labels) labelled += l.has_value();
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
    // With 90 cells and at most 14 in a row, the index perRow exists and is the first cell of the
    // second row: same left edge, lower top.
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
  // The search passes over bars less than 4 px high. If it ran off the end there would be no bar
  // to hover, so the test stops here.
  ASSERT_LT(i, rods.size());
  const auto& bar = rods[i].bar;
  // One pixel above the bottom edge lies inside even a short bar.
  pace.hoverAt(bar.x + bar.w / 2, bar.bottom() - 1);
  ASSERT_EQ(pace.hoveredIndex(), i);
  const std::string tip = pace.tooltipText();
  // Searching backwards from position 0 can only match at the start, so this is a prefix check.
  // The tooltip counts questions from 1 while the index counts from 0.
  EXPECT_EQ(tip.rfind("Questão " + std::to_string(i + 1) + "\n", 0), 0u) << tip;
  EXPECT_NE(tip.find("s\n"), std::string::npos) << tip;
  // Far from every bar: nothing.
  pace.hoverAt(bar.x + bar.w / 2, -40);
  EXPECT_FALSE(pace.hoveredIndex());
  EXPECT_EQ(pace.tooltipText(), "");

  auto* trend = p.all<charts::LineChartView>().front();
  const auto pts = trend->pointsAt(trend->get_allocated_width(), trend->get_allocated_height());
  ASSERT_EQ(pts.size(), 6u);
  // Hovers 6 px to the left of the last point and at height 0, not at the point's own position,
  // and still expects the last point's tooltip.
  trend->hoverAt(pts.back().x - 6, 0);
  EXPECT_EQ(trend->tooltipText(), "65%\neste simulado");
  trend->hoverAt(pts[0].x + 3, pts[0].y);
  EXPECT_EQ(trend->tooltipText(), "45%\nOBF 2024 · Fase 1");
  // The highlighted dot is the gold one, the others the line's purple.
  EXPECT_EQ(trend->model().dots.back().fill, stats_colours::kGold);
  EXPECT_EQ(trend->model().dots.front().fill, stats_colours::kPurple);

  auto& diff = *p.all<charts::BarChartView>()[1];
  const auto drods = diff.rodsAt(diff.get_allocated_width(), diff.get_allocated_height());
  ASSERT_FALSE(drods.empty());
  diff.hoverAt(drods[0].bar.x + 1, drods[0].bar.bottom() - 1);
  EXPECT_EQ(diff.tooltipText().rfind("Dificuldade ", 0), 0u);
  EXPECT_NE(diff.tooltipText().find("esperado"), std::string::npos);
}

TEST_F(StatsViewsTest, DataChangesTweenOver900msAndNotUnderReducedMotion) {
  // The two series differ only in value, 10 against 40, so a change in bar height comes from the
  // data and not from the number of bars or their state.
  std::vector<QuestionPoint> a(3), b(3);
  for (int i = 0; i < 3; ++i) {
    a[i].number = b[i].number = i + 1;
    a[i].value = 10;
    b[i].value = 40;
    a[i].correct = b[i].correct = true;
  }
  auto fmtS = [](double v) { return std::to_string(statsNearest(v)) + "s"; };
  // The fixture turned reduced motion on, and with it on there would be no tween to measure.
  MotionPreferences::setAppReduced(false);
  // Time advances only through pump(), so the result does not depend on the machine's speed. It is
  // declared before the view and therefore outlives it.
  ManualTickerProvider ticks;
  charts::BarChartView view(statsQuestionBarModel(a, fmtS, 100.0, 10, {}), 200);
  view.useTicker(ticks);
  view.setModel(statsQuestionBarModel(b, fmtS, 100.0, 10, {}));
  EXPECT_TRUE(view.animating());
  // Read right after the new model is set and before time moves, so it is the height the tween
  // starts from.
  const double h0 = view.rodsAt(400, 200)[0].bar.h;
  ticks.pump(450ms);
  // 450 ms is half of the 900 ms, so the height must lie strictly between start and end. The shape
  // of the curve is not pinned.
  const double mid = view.rodsAt(400, 200)[0].bar.h;
  ticks.pump(900ms);
  const double end = view.rodsAt(400, 200)[0].bar.h;
  EXPECT_LT(h0, mid);
  EXPECT_LT(mid, end);
  EXPECT_FALSE(view.animating());

  ManualTickerProvider reduced;
  // Here reduced motion comes from the ticker provider's context, as the app-wide setting is still
  // off at this point.
  reduced.setMotionContext(MotionContext{true});
  charts::BarChartView still(statsQuestionBarModel(a, fmtS, 100.0, 10, {}), 200);
  still.useTicker(reduced);
  still.setModel(statsQuestionBarModel(b, fmtS, 100.0, 10, {}));
  EXPECT_FALSE(still.animating());
  // The jump must land on the same height that the tween reached, so both paths end in the same
  // picture.
  EXPECT_DOUBLE_EQ(still.rodsAt(400, 200)[0].bar.h, end);
}

// A missing widget gives -1, so a comparison fails with a readable number instead of the test
// dereferencing null.
int statsWidthOf(Gtk::Widget* w) {
  return w ? w->get_allocated_width() : -1;
}

TEST_F(StatsViewsTest, ViewPagesAtBothWidthsWithTheirTexts) {
  struct Case {
    const char* block;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"stats-room-six",
       {"Revisão de sexta do 3º B", "Pódio", "Classificação", "O que derrubou a sala",
        "Você contra a sala", "Gabarito da prova", "Aluna Pexaro (você)"}},
      {"stats-room-enem", {"90 questões", "O que derrubou a sala", "Gabarito da prova"}},
      {"stats-my-exam-solo",
       {"Tá no caminho certo", "Contra o esperado", "Mapa da prova", "Sua evolução", "+140 XP",
        "solo"}},
      {"stats-my-exam-room", {"Mapa da prova", "VS. SALA"}},
      {"stats-my-exam-blank", {"Tempo esgotado", "EM BRANCO", "Mapa da prova"}},
  };
  for (const auto& c : cases)
    for (int w : {600, 1280}) {
      StatsPage p(c.block, w);
      p.png(std::string(c.block) + "-" + std::to_string(w) + ".png");
      // An EXPECT inside the loop reports all missing texts of a page in one run, each with its
      // block and width.
      for (const auto& t : c.texts)
        EXPECT_NE(p.text(t), nullptr) << c.block << " " << w << ": " << t;
    }
}

TEST_F(StatsViewsTest, MyExamPhoneOrderBelow1024AndSixToFiveColumnsFrom1024) {
  {
    StatsPage p("stats-my-exam-solo", 1023);
    ASSERT_NE(p.named("my-sim-mobile-layout"), nullptr);
    EXPECT_EQ(p.named("my-sim-desktop-layout"), nullptr);
    // Phone order: hero, metrics, skills, review, expectation, pace, map, trend, then the room
    // blocks of a solo exam.
    auto* column = static_cast<Gtk::Box*>(p.named("my-sim-mobile-layout"));
    std::vector<int> tops;
    for (const char* n :
         {"stats-result-hero", "stats-metric-strip", "stats-skill-tile", "my-sim-review-tile",
          "my-sim-comparison-row", "stats-question-bar-chart", "my-sim-question-map",
          "stats-trend-chart", "room-header-card", "room-rundown", "room-answer-key"}) {
      auto* w = p.named(n);
      ASSERT_NE(w, nullptr) << n;
      int x = 0, y = 0;
      w->translate_coordinates(*column, 0, 0, x, y);
      tops.push_back(y);
    }
    // Equal tops count as sorted, so this catches a block placed above an earlier one but not two
    // blocks at the same height.
    EXPECT_TRUE(std::is_sorted(tops.begin(), tops.end()));
    EXPECT_EQ(p.named("room-podium"), nullptr);  // never in a solo exam
    EXPECT_EQ(p.named("room-head-to-head"), nullptr);
  }
  StatsPage p("stats-my-exam-solo", 1024);
  ASSERT_NE(p.named("my-sim-desktop-layout"), nullptr);
  const int left = statsWidthOf(p.named("my-sim-left-column"));
  const int right = statsWidthOf(p.named("my-sim-right-column"));
  ASSERT_GT(right, 0);
  // The columns share the width 6 to 5. The margin of 0.02 absorbs rounding to whole pixels.
  EXPECT_NEAR(static_cast<double>(left) / right, 6.0 / 5.0, 0.02);
  // The pace and map sit left, the skills right.
  int lx = 0, ly = 0, rx = 0, ry = 0;
  // The two widgets live in different columns, so both are measured from the page's root.
  p.named("my-sim-question-map")->translate_coordinates(*p.root, 0, 0, lx, ly);
  p.named("stats-skill-tile")->translate_coordinates(*p.root, 0, 0, rx, ry);
  EXPECT_LT(lx, rx);
}

TEST_F(StatsViewsTest, QuestionDetailIsASheetAt699AndADialogAt700) {
  for (int w : {699, 700}) {
    StatsPage p("stats-my-exam-solo", w);
    auto* map = dynamic_cast<MySimQuestionMap*>(p.named("my-sim-question-map"));
    ASSERT_NE(map, nullptr);
    // The argument is the question's number, not a zero-based index: the dialog below is titled
    // "Questão 3".
    map->openDetail(3);
    statsSettle();
    // The detail opens in the page's overlay. Casting to a reference throws if the root is not an
    // OverlayHost, which ends the test at once.
    auto& host = dynamic_cast<OverlayHost&>(*p.root);
    host.settleAnimations();
    statsSettle();
    // The sheet's name must be found at 699 and be absent at 700, so the two presentations cannot
    // both be open at the wider size.
    if (w == 699) {
      ASSERT_NE(p.named("my-sim-question-sheet"), nullptr);
      EXPECT_NE(p.text("Resultado"), nullptr);
      p.png("stats-question-sheet-699.png");
    } else {
      EXPECT_EQ(p.named("my-sim-question-sheet"), nullptr);
      EXPECT_NE(p.text("Questão 3"), nullptr);
      EXPECT_NE(p.named("my-sim-dialog-facts"), nullptr);
      p.png("stats-question-dialog-700.png");
    }
  }
}

TEST_F(StatsViewsTest, RoomViewSevenToFourWithThePodiumTwoOneThree) {
  StatsPage p("stats-room-six", 1280);
  ASSERT_NE(p.named("room-desktop-layout"), nullptr);
  const int left = statsWidthOf(p.named("room-left-column"));
  const int right = statsWidthOf(p.named("room-right-column"));
  EXPECT_NEAR(static_cast<double>(left) / right, 7.0 / 4.0, 0.02);
  auto* podium = dynamic_cast<RoomPodium*>(p.named("room-podium"));
  ASSERT_NE(podium, nullptr);
  ASSERT_EQ(podium->slots().size(), 3u);
  std::vector<std::string> labels;
  // The slots are read from left to right, so the expected order is second place, the leader, then
  // third place.
  for (auto* slot : podium->slots()) {
    auto* l = test::findWidgetByName(*slot, "room-podium-label");
    ASSERT_NE(l, nullptr);
    labels.push_back(test::widgetText(*l));
  }
  // The fixture's leader is Beatriz, then gabi.r (no name, so the username), then the user.
  EXPECT_EQ(labels, (std::vector<std::string>{"gabi.r", "Beatriz", "Você"}));
  // Reduced motion: every step stands at its full height at once.
  for (auto* step : p.all<RoomPodiumStep>()) EXPECT_GT(step->stepShown(), 0.0);
  EXPECT_EQ(p.allNamed("room-standing-tile").size(), 6u);
  // A name too long for the row is cut, never widening it.
  auto* longName = p.text("Maria Eduarda dos Santos Albuquerque");
  ASSERT_NE(longName, nullptr);
  // The right column is the upper bound: a name that forced its row wider would exceed it.
  EXPECT_LE(longName->get_allocated_width(), right);

  StatsPage narrow("stats-room-six", 1023);
  ASSERT_NE(narrow.named("room-mobile-layout"), nullptr);
  int hy = 0, sy = 0, x = 0;
  // x is a throwaway result here; only the two vertical positions are compared.
  narrow.named("room-answer-key")->translate_coordinates(*narrow.root, 0, 0, x, hy);
  narrow.named("room-standings")->translate_coordinates(*narrow.root, 0, 0, x, sy);
  EXPECT_LT(hy, sy);  // the standings come last
}

// A member's row opens that member's profile; the own row and a row without a username do not.
// The history's loading placeholders grow with the window-size factor, as their gaps do.
TEST_F(StatsViewsTest, HistoryPlaceholdersFollowTheWindowSizeFactor) {
  for (double width : {600.0, 1280.0}) {
    SCOPED_TRACE(width);
    WindowMetrics wm{width, 900};
    Responsive r(wm);
    // The view is never put in a window. The size request is set on the widget and can be read
    // without a layout pass.
    HistoryLoadingView view(r);
    std::vector<int> heights;
    for (Gtk::Widget* w : test::findAllWidgets(view, [](Gtk::Widget& x) {
           return dynamic_cast<HistorySkeletonCard*>(&x) != nullptr;
         })) {
      int minW = 0, minH = 0;
      w->get_size_request(minW, minH);
      // Neighbouring cards of equal height count once, so the list holds one entry for each run of
      // equal cards, in tree order. Heights of 80, 80 and 220 would give 80 and 220.
      if (heights.empty() || heights.back() != minH) heights.push_back(minH);
    }
    const double k = r.scaleFactor();
    EXPECT_EQ(heights, (std::vector<int>{statsPx(80 * k), statsPx(220 * k), statsPx(180 * k),
                                         statsPx(56 * k)}));
  }
}

TEST_F(StatsViewsTest, StandingRowsOpenOtherMembersProfiles) {
  // The expectations below are derived from this parsed room and not from fixed names, so they
  // follow the fixture if it changes.
  const RoomStats stats = RoomStats::fromJson(gallery::statsSixMemberRoom());
  WindowMetrics wm{1280, 900};
  Responsive r(wm);
  std::vector<std::string> opened;
  Gtk::Window window;
  window.set_default_size(500, 900);
  auto* standings = Gtk::make_managed<RoomStandings>(
      r, stats.leaderboard, [&](const std::string& username) { opened.push_back(username); });
  window.add(*standings);
  window.show_all();
  statsSettle();
  auto tiles = test::findAllWidgets(
      *standings, [](Gtk::Widget& w) { return dynamic_cast<RoomStandingTile*>(&w) != nullptr; });
  ASSERT_EQ(tiles.size(), stats.leaderboard.size());
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const LeaderboardEntry& e = stats.leaderboard[i];
    // The rule a row must follow: it belongs to someone else and has a username that is neither
    // absent nor empty.
    const bool opens = !e.isMe && e.username && !e.username->empty();
    EXPECT_EQ(dynamic_cast<RoomStandingTile*>(tiles[i])->opensProfile(), opens) << e.name;
    // GTK reports a width of 1 before a widget's first allocation, so a larger width shows that
    // the row has a real place to click.
    ASSERT_TRUE(test::runUntil([&] { return tiles[i]->get_allocated_width() > 1; }));
    ASSERT_TRUE(test::pointerClickCentre(*tiles[i]));
    if (opens) expected.push_back(*e.username);
  }
  // Without at least one row that opens, the comparison below could pass on two empty lists.
  EXPECT_FALSE(expected.empty());
  // Comparing whole lists also catches a row that should open nothing but did, and a row that
  // opened someone else's profile.
  EXPECT_EQ(opened, expected);
}

// Hovering any other member's row eases its frame; only a row that opens a profile shows the
// icon after the name and the hand. The student's own row never changes.
TEST_F(StatsViewsTest, HoveredStandingRowsThatOpenAProfileShowTheirIcon) {
  const RoomStats stats = RoomStats::fromJson(gallery::statsSixMemberRoom());
  WindowMetrics wm{1280, 900};
  Responsive r(wm);
  Gtk::Window window;
  window.set_default_size(500, 900);
  // The second member has no username: a row that opens nothing, hovered all the same.
  auto board = stats.leaderboard;
  ASSERT_GE(board.size(), 3u);
  // Finds the first row that is not the student's own. Clearing the own row's username would not
  // produce the plain row this test needs.
  std::size_t nameless = 0;
  while (board[nameless].isMe) ++nameless;
  // Changes the copy only. stats keeps its usernames for the pictures at the end.
  board[nameless].username.reset();
  auto* standings = Gtk::make_managed<RoomStandings>(r, board, [](const std::string&) {});
  window.add(*standings);
  window.show_all();
  statsSettle();
  auto tiles = test::findAllWidgets(
      *standings, [](Gtk::Widget& w) { return dynamic_cast<RoomStandingTile*>(&w) != nullptr; });
  ASSERT_EQ(tiles.size(), board.size());
  int opening = 0, plain = 0, own = 0;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    auto& tile = *dynamic_cast<RoomStandingTile*>(tiles[i]);
    // Emits the hover signal directly, so the result does not depend on where the pointer is.
    tile.signalHover().emit(true);
    if (board[i].isMe) {
      ++own;
      EXPECT_FALSE(tile.opensProfile());
      // There is no condition to wait for when nothing should change, so the row gets a fixed time
      // in which it could have moved.
      statsSettle();
      EXPECT_EQ(tile.hoverT(), 0.0) << "the own row keeps its look";
      continue;
    }
    // The frame eases in for plain rows too, so this wait comes before the two kinds of row are
    // told apart.
    ASSERT_TRUE(test::runUntil([&] { return tile.hoverT() >= 1.0; })) << board[i].name;
    if (!tile.opensProfile()) {
      ++plain;
      EXPECT_EQ(tile.hoverIcon(), nullptr);
      EXPECT_FALSE(test::findWidgetByName(tile, "room-standing-open"));
      EXPECT_EQ(tile.cursorName(), "") << "a hand over a row that opens nothing";
    } else {
      ++opening;
      ASSERT_TRUE(tile.hoverIcon());
      EXPECT_DOUBLE_EQ(tile.hoverIcon()->get_opacity(), 1.0);
      EXPECT_EQ(tile.cursorName(), "pointer");
    }
    tile.signalHover().emit(false);
    ASSERT_TRUE(test::runUntil([&] { return tile.hoverT() <= 0.0; }));
    // A row that opens nothing has no icon, hence the guard; where there is one, it must be fully
    // transparent again.
    if (tile.hoverIcon()) EXPECT_DOUBLE_EQ(tile.hoverIcon()->get_opacity(), 0.0);
  }
  // Recounted from the data, because the sample may hold other members without a username besides
  // the one cleared above.
  int expectedPlain = 0;
  for (const auto& e : board) expectedPlain += !e.isMe && (!e.username || e.username->empty());
  EXPECT_GT(opening, 0);
  EXPECT_EQ(plain, expectedPlain);
  EXPECT_GE(plain, 1);
  EXPECT_EQ(own, 1) << "the sample holds the student's own row";

  // The standings at both widths with a member's row hovered.
  for (int width : {600, 1280}) {
    WindowMetrics metrics{static_cast<double>(width), 900};
    Responsive rw(metrics);
    Gtk::Window shotWindow;
    shotWindow.set_default_size(width, 520);
    auto* list = Gtk::make_managed<RoomStandings>(rw, stats.leaderboard, [](const std::string&) {});
    shotWindow.add(*list);
    shotWindow.show_all();
    statsSettle();
    // Picks a row that opens a profile, so that the picture includes the icon.
    auto* tile = dynamic_cast<RoomStandingTile*>(test::findWidget(*list, [](Gtk::Widget& w) {
      auto* t = dynamic_cast<RoomStandingTile*>(&w);
      return t && t->opensProfile();
    }));
    ASSERT_TRUE(tile);
    tile->signalHover().emit(true);
    ASSERT_TRUE(test::runUntil([&] { return tile->hoverT() >= 1.0; }));
    statsSettle();
    EXPECT_TRUE(test::renderToPng(
        *list, statsOutDir() / ("room_standings_hover_" + std::to_string(width) + ".png"), width,
        520));
  }
}

TEST_F(StatsViewsTest, AnswerKeyInlineFrom1024AndDialogOrSheetBelow) {
  {
    StatsPage p("stats-room-six", 1280);
    auto* key = dynamic_cast<RoomAnswerKey*>(p.named("room-answer-key"));
    ASSERT_NE(key, nullptr);
    // The chevron turns half a turn over 220 ms as the key opens, and back as it closes.
    auto* chevron = dynamic_cast<TurningGlyph*>(p.named("room-answer-key-chevron"));
    ASSERT_NE(chevron, nullptr);
    EXPECT_EQ(chevron->turn().duration(), std::chrono::milliseconds(220));
    EXPECT_EQ(chevron->turn().value(), 0);
    key->toggle();
    // Read before the main loop runs again: toggle() sets the new target at once and the value
    // follows later.
    EXPECT_EQ(chevron->turn().target(), 0.5);
    EXPECT_EQ(chevron->codePoint(), 0xE06Du) << "the same glyph, turned";
    statsSettle();
    EXPECT_TRUE(key->expanded());
    EXPECT_TRUE(test::runUntil([&] { return chevron->turn().value() == 0.5; }));
    auto* grid = dynamic_cast<RoomAnswerKeyGrid*>(p.named("room-answer-key-grid"));
    ASSERT_NE(grid, nullptr);
    // Computed from the grid's allocated width, so the expected tile width matches the space the
    // grid really has.
    const auto layout = answerKeyGridLayout(grid->get_allocated_width(), 10 * 1.2);
    EXPECT_GE(layout.perRow, 1);
    EXPECT_LE(layout.perRow, 4);
    EXPECT_EQ(grid->grid()->items().size(), 15u);
    EXPECT_NEAR(grid->grid()->items()[0]->get_allocated_width(), layout.itemWidth, 1.0);
    p.png("stats-room-answer-key-inline-1280.png");
    // At this width the key unfolds inside the page, so no dialog may have been opened as well.
    EXPECT_EQ(p.all<DesktopDialog>().size(), 0u);
    key->toggle();
    EXPECT_EQ(chevron->turn().target(), 0);
  }
  // 1023 is the widest page that does not unfold inline, 700 the narrowest that uses a dialog and
  // 699 the widest that uses a sheet.
  for (int w : {1023, 700, 699}) {
    StatsPage p("stats-room-enem", w);
    auto* key = dynamic_cast<RoomAnswerKey*>(p.named("room-answer-key"));
    ASSERT_NE(key, nullptr);
    key->toggle();
    statsSettle();
    dynamic_cast<OverlayHost&>(*p.root).settleAnimations();
    statsSettle();
    // Below 1024 toggle() opens an overlay, and the key in the page itself stays folded.
    EXPECT_FALSE(key->expanded());
    if (w >= 700) {
      ASSERT_EQ(p.all<DesktopDialog>().size(), 1u) << w;
      auto* list = p.all<GabaritoCardList>().front();
      EXPECT_EQ(list->columns(), gabaritoDialogColumns(list->get_allocated_width())) << w;
      EXPECT_NE(p.named("gabarito-score-pill"), nullptr);
      // All 90 cards exist as widgets at once, including those outside the visible part of the
      // list.
      EXPECT_EQ(p.all<GabaritoCard>().size(), 90u);
    } else {
      EXPECT_EQ(p.all<DesktopDialog>().size(), 0u);
      ASSERT_NE(p.named("gabarito-sheet"), nullptr);
      EXPECT_EQ(p.all<GabaritoCardList>().front()->columns(), 1);
    }
    p.png("stats-gabarito-" + std::to_string(w) + ".png");
  }
}

TEST_F(StatsViewsTest, GabaritoDialogBodyTakesTwoColumnsFrom820) {
  const RoomStats stats = RoomStats::fromJson(gallery::statsSixMemberRoom());
  WindowMetrics wm{1000, 800};
  // Made from a 1000 px window for both cases, so a difference in columns comes from the list's
  // own width.
  Responsive r(wm);
  // For 15 cards two columns need 8 rows, as 15 / 2 is rounded up, and one column needs 15. The
  // width 819 is the last one below the switch.
  for (auto [width, cols, rows] : {std::tuple{900, 2, 8}, std::tuple{819, 1, 15}}) {
    Gtk::OffscreenWindow window;
    auto* list = Gtk::make_managed<GabaritoCardList>(r, stats.gabarito, stats.myAnswers, true);
    window.add(*list);
    window.set_default_size(width, 700);
    list->set_size_request(width, 700);
    window.show_all();
    statsSettle();
    statsSettle();
    EXPECT_EQ(list->columns(), cols) << width;
    EXPECT_EQ(list->rows(), rows) << width;
    if (cols == 2)
      EXPECT_EQ(test::findAllWidgets(
                    *list, [](Gtk::Widget& w) { return w.get_name() == "gabarito-empty-half"; })
                    .size(),
                1u);  // 15 cards: the last row's second half stays empty
    window.remove();
  }
}

TEST_F(StatsViewsTest, BadInputRendersEmptyBoxesAndCutTextsNeverOverflowing) {
  // One run of 200 letters without a space offers no word boundary to wrap at, which makes it a
  // hard case for keeping the title within the page.
  const std::string longTitle(200, 'S');
  // Hostile but parseable data: zero questions, a name of only spaces, a very long name, a name
  // that looks like markup, and question rows with nothing but their order.
  Json reply = {{"room", {{"id", "r"}, {"title", "Simulado " + longTitle}, {"total_questions", 0}}},
                {"my_result", {{"score_pct", 0}, {"total_questions", 0}}},
                {"leaderboard", Json::array({{{"user_id", "a"}, {"name", "   "}, {"is_me", true}},
                                             {{"user_id", "b"}, {"name", std::string(120, 'N')}},
                                             {{"user_id", "c"}, {"name", "<b>Ana</b> & cia"}}})},
                {"question_stats", Json::array({{{"question_order", 1}}})},
                {"gabarito", Json::array({{{"question_order", 1}}})}};
  const RoomStats stats = RoomStats::fromJson(reply);
  // The same exam seen by the user with nothing to join: zero questions.
  RoomStats bare = stats;
  // Emptying both lists leaves no question rows at all, unlike stats, which still has one bare row
  // in each.
  bare.questionStats.clear();
  bare.gabarito.clear();
  for (int width : {600, 1280}) {
    WindowMetrics wm{static_cast<double>(width), 900};
    Responsive r(wm);
    Gtk::OffscreenWindow window;
    OverlayHost host;
    auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    page->pack_start(*Gtk::make_managed<RoomView>(r, stats), Gtk::PACK_EXPAND_WIDGET);
    // No exam of the user's own is given, so this layout must work from the room's statistics
    // alone.
    page->pack_start(*Gtk::make_managed<MySimViewLayout>(r, MySimView(std::nullopt, bare),
                                                         std::vector<Gtk::Widget*>{}),
                     Gtk::PACK_EXPAND_WIDGET);
    host.setContent(*page);
    window.set_default_size(width, 900);
    host.set_size_request(width, 900);
    window.add(host);
    window.show_all();
    statsSettle();
    host.settleAnimations();
    statsSettle();
    EXPECT_NE(test::findWidgetByText(host, "Prova sem questões registradas."), nullptr);
    EXPECT_NE(test::findWidgetByText(host, "Ninguém respondeu esta prova ainda."), nullptr);
    // The name of three spaces counts as missing: the fallback "Usuário" takes its place and the
    // own row still gets its suffix.
    EXPECT_NE(test::findWidgetByText(host, "Usuário (você)"), nullptr);
    // Other students' names are text, never markup.
    EXPECT_NE(test::findWidgetByText(host, "<b>Ana</b> & cia"), nullptr);
    auto* title = test::findWidgetByName(host, "room-title");
    ASSERT_NE(title, nullptr);
    // The page's width is the limit. A title that was not cut would push its label beyond it.
    EXPECT_LE(title->get_allocated_width(), width);
    for (auto* w : test::findAllWidgets(
             host, [](Gtk::Widget& w) { return w.get_name() == "room-standing-name"; }))
      EXPECT_LE(w->get_allocated_width(), width) << width;
    EXPECT_TRUE(test::renderToPng(
        host, statsOutDir() / ("stats-bad-input-" + std::to_string(width) + ".png"), width, 900));
    // The host is a local object and not a managed widget, so it is taken out of the window before
    // both go out of scope.
    window.remove();
  }
}

}  // namespace
}  // namespace pexaro
