// The cycle dashboard's cards under Xvfb, clicked through the pointer: the weekday clock's wedges
// and middle, its empty block; the week's pulse with and without motion, wide and paged; the
// topic lists' empty blocks and queue button; the heat map's day taps; and the story card drawn
// headless to a 1080 x 1920 PNG with its one gold bar.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/motion/frame_ticker.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/dashboard/dash_heatmap.h"
#include "core/widgets/dashboard/dash_widgets.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/page_view.h"
#include "features/exports/story_capture_service.h"
#include "features/screens/study_cycle/dashboard/cards/consistency_heatmap.h"
#include "features/screens/study_cycle/dashboard/cards/cycle_story_card.h"
#include "features/screens/study_cycle/dashboard/cards/hero_pulse.h"
#include "features/screens/study_cycle/dashboard/cards/topic_lists.h"
#include "features/screens/study_cycle/dashboard/cards/weekday_clock.h"
#include "pexaro_tree_paths.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using test::runUntil;

// Creates the folder on each call, which does nothing when it already exists, so a test can write
// its PNG without any earlier setup. The pictures are kept for looking at; no test compares them
// with a stored image.
std::filesystem::path shotDir() {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "cycle_dashboard";
  std::filesystem::create_directories(dir);
  return dir;
}

// Puts a widget under test in a real widget tree of a chosen size: offscreen window, then overlay,
// then a vertical page. The metrics carry the same width and height as the window, so the
// Responsive handed to a widget agrees with the space it is laid out in. Widgets placed one after
// another stack in the same page.
struct Host {
  Gtk::OffscreenWindow window;
  OverlayHost* overlay = Gtk::make_managed<OverlayHost>();
  Gtk::Box page{Gtk::ORIENTATION_VERTICAL, 0};
  WindowMetrics metrics;
  explicit Host(int width, int height = 900) : metrics{double(width), double(height)} {
    overlay->setContent(page);
    overlay->set_size_request(width, height);
    window.set_default_size(width, height);
    window.add(*overlay);
    window.show_all();
  }
  // The overlay is taken out of the window and deleted here, in the destructor body, while page is
  // still alive, because members are destroyed after the body has run.
  ~Host() {
    window.remove();
    delete overlay;
  }
  Responsive r() const { return Responsive(metrics); }
  // Packs a widget into the page and waits for its layout. The page takes over a managed widget,
  // so the returned pointer is valid for as long as the host lives.
  template <typename W>
  W* place(W* w) {
    page.pack_start(*w, Gtk::PACK_SHRINK);
    page.show_all();
    // A GTK widget that has had no allocation yet reports a width of 1, so mapped alone is not
    // enough. Tests compute click positions from allocated sizes and need the real ones.
    runUntil([&] { return w->get_mapped() && w->get_allocated_width() > 1; });
    test::processGtkEvents();
    return w;
  }
};

class CycleDashboardCardsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running, so the bodies can use GTK without
    // asking again.
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
    // A static initialised by a lambda runs once per process, however many tests use the fixture.
    // If preparing the kit throws a Glib::Error, the fonts are still registered, since text widths
    // and heights depend on them.
    static const bool kit = [] {
      try {
        prepareUiKit();
      } catch (const Glib::Error&) {
        registerAppFonts(defaultFontsDir());
      }
      return true;
    }();
    (void)kit;
  }
  // The reduced-motion switch is shared by the whole process. Resetting it here keeps one test's
  // setting from reaching the next, and the intro test relies on that because it never sets the
  // switch itself.
  void TearDown() override { MotionPreferences::setAppReduced(false); }
};

// Weekdays count from 0 for Sunday, as the captions below show: 2 is Terça, 5 is Sexta. The clock
// shows seconds divided by active days, so 10800 s over 3 days reads as 1h.
DashWeekday wd(std::int64_t weekday, std::int64_t seconds, std::int64_t days) {
  DashWeekday w;
  w.weekday = weekday;
  w.invested_seconds = seconds;
  w.active_days = days;
  return w;
}

// Follows one clock through its selection states: best weekday by default, a tapped weekday, back
// to the best one, then a selection that outlives new data. The averages are 3600 s for Tuesday,
// 2700 s for Friday and 1800 s for Monday, so Tuesday leads.
TEST_F(CycleDashboardCardsTest, WeekdayClockWedgesMiddleAndEmptyBlock) {
  MotionPreferences::setAppReduced(true);
  Host host(600);
  // Tuesday is best; Friday has study; Saturday had none.
  auto* clock = host.place(Gtk::make_managed<WeekdayClock>(
      host.r(),
      std::vector<DashWeekday>{wd(2, 10800, 3), wd(5, 5400, 2), wd(6, 0, 0), wd(1, 1800, 1)}));
  ASSERT_FALSE(clock->empty());
  EXPECT_DOUBLE_EQ(clock->progress(), 1);  // no intro with reduced motion
  EXPECT_EQ(clock->captionTitle(), "Terça  ·  1h em média");
  EXPECT_EQ(clock->captionDays(), "3 dias com estudo");
  CardSurface* face = clock->face();
  ASSERT_NE(face, nullptr);
  const double W = face->get_allocated_width(), H = face->get_allocated_height();
  EXPECT_EQ(H, std::lround(weekdayClockHeight(host.r().scaleFactor())));
  const ClockGeometry g = ClockGeometry::of(W, H);
  // Turns a weekday and a distance from the centre into a click on the face, using the same
  // geometry class as the test's other positions. A radius inside barRadius aims at the wedge, and
  // labelRadius aims at the weekday's name.
  auto tapWeekday = [&](int i, double radius) {
    const double a = ClockGeometry::sectorAngle(i);
    return test::pointerClickAt(*face, g.cx + radius * std::cos(a), g.cy + radius * std::sin(a));
  };
  // 5400 s over 2 days is 2700 s, hence 45min. The caption is checked both through the accessor
  // and in the label on screen, so the two cannot drift apart unnoticed.
  ASSERT_TRUE(tapWeekday(5, g.barRadius * 0.7));
  test::processGtkEvents();
  EXPECT_EQ(clock->tapped(), 5);
  EXPECT_EQ(clock->captionTitle(), "Sexta  ·  45min em média");
  EXPECT_EQ(test::widgetText(*test::findWidgetByName(*clock, "weekday-clock-days")),
            "2 dias com estudo");
  // A weekday without study can be selected too.
  ASSERT_TRUE(tapWeekday(6, g.labelRadius));
  test::processGtkEvents();
  EXPECT_EQ(clock->captionTitle(), "Sábado  ·  0min em média");
  EXPECT_EQ(clock->captionDays(), "nenhum dia com estudo neste período");
  // The middle goes back to the best weekday, and new figures keep a selection.
  ASSERT_TRUE(tapWeekday(5, g.barRadius * 0.7));
  // A few pixels off the exact centre, so the middle has to answer as an area and not as a single
  // point.
  ASSERT_TRUE(test::pointerClickAt(*face, g.cx + 3, g.cy - 2));
  test::processGtkEvents();
  // tapped() is the user's own choice and can be empty; selected() is what the clock shows, and
  // falls back to the best weekday, here 2.
  EXPECT_EQ(clock->tapped(), std::nullopt);
  EXPECT_EQ(clock->selected(), 2);
  ASSERT_TRUE(tapWeekday(1, g.barRadius * 0.5));
  // In the new figures Thursday is the best at 9000 s for one day, yet Monday stays selected
  // because it was tapped. Its caption must still follow the new data: 3600 s over 1 day is 1h, up
  // from 30min.
  clock->setWeekdays({wd(1, 3600, 1), wd(4, 9000, 1)});
  test::processGtkEvents();
  EXPECT_EQ(clock->selected(), 1);
  EXPECT_EQ(clock->captionTitle(), "Segunda  ·  1h em média");
  EXPECT_TRUE(test::renderToPng(host.page, shotDir() / "weekday-clock.png", 600, 900));

  // Nothing studied: the empty block and no caption.
  auto* empty = host.place(Gtk::make_managed<WeekdayClock>(
      host.r(), std::vector<DashWeekday>{wd(0, 0, 0), wd(3, 1200, 0)}));
  // Wednesday has 1200 s but no active day, so it has no average to show. Time without active days
  // therefore counts as empty too.
  EXPECT_TRUE(empty->empty());
  EXPECT_EQ(empty->face(), nullptr);
  EXPECT_TRUE(test::findWidgetByText(*empty, "Nenhum estudo registrado neste período ainda."));
  EXPECT_FALSE(test::findWidgetByName(*empty, "weekday-clock-caption"));
}

// As the desktop grid frames it: inside a hover-lifting dashboard card.
TEST_F(CycleDashboardCardsTest, WeekdayClockTakesTapsInsideItsCard) {
  MotionPreferences::setAppReduced(true);
  Host host(1280);
  auto* clock = Gtk::make_managed<WeekdayClock>(
      host.r(), std::vector<DashWeekday>{wd(0, 7200, 2), wd(4, 5400, 3)});
  // The card wraps the clock, so it is the card that gets placed. The clock pointer stays usable
  // because the card is built around that same widget.
  host.place(Gtk::make_managed<DashCard>(host.r(), cycleicons::kWeekday, "Ritmo da semana",
                                         std::string("média por dia ativo"), Color(0xFFECC855),
                                         *clock, nullptr, std::function<void()>{}, true));
  CardSurface* face = clock->face();
  const ClockGeometry g =
      ClockGeometry::of(face->get_allocated_width(), face->get_allocated_height());
  const double a = ClockGeometry::sectorAngle(4);
  ASSERT_TRUE(test::pointerClickAt(*face, g.cx + 0.6 * g.barRadius * std::cos(a),
                                   g.cy + 0.6 * g.barRadius * std::sin(a)));
  test::processGtkEvents();
  // Sunday is the best here with 7200 / 2 = 3600 s, so a selection of 4 proves that the tap passed
  // through the card to the clock. Thursday's 5400 s over 3 days gives 30min.
  EXPECT_EQ(clock->selected(), 4);
  EXPECT_EQ(clock->captionTitle(), "Quinta  ·  30min em média");
}

TEST_F(CycleDashboardCardsTest, WeekdayClockIntroRunsOnceWhenShown) {
  Host host(1280);
  auto* clock = Gtk::make_managed<WeekdayClock>(host.r(), std::vector<DashWeekday>{wd(3, 3600, 1)});
  // Progress is read before the clock is placed: the intro has to wait at 0 until the widget is on
  // screen, or the user would miss its start.
  EXPECT_DOUBLE_EQ(clock->progress(), 0);
  host.place(clock);
  // Seeing a value strictly between 0 and 1 first rules out a jump straight to the end, which the
  // second wait alone would accept.
  ASSERT_TRUE(runUntil([&] { return clock->progress() > 0 && clock->progress() < 1; }));
  ASSERT_TRUE(runUntil([&] { return clock->progress() >= 1; }));
}

// A current week with a fixed start date, so the results do not depend on the day the tests run.
// Seconds are for time, plain counts for blocks; a target or a plan of 0 stands for none set.
DashWeek week(std::int64_t invested, std::int64_t target, std::int64_t done, std::int64_t planned) {
  DashWeek w;
  w.week_start = DateTime::local(2026, 12, 13);
  w.is_current = true;
  w.invested_seconds = invested;
  w.target_seconds = target;
  w.blocks_done = done;
  w.blocks_planned = planned;
  return w;
}

// Runs the wide layout twice, with motion reduced and with motion, then the paged layout once. The
// last constructor argument picks the layout: true gives no pager, false gives one with two pages.
TEST_F(CycleDashboardCardsTest, HeroPulseWideAndPagedWithAndWithoutMotion) {
  DashStreak streak;
  streak.current = 3;
  streak.longest = 7;
  for (bool reduced : {true, false}) {
    SCOPED_TRACE(reduced ? "reduced" : "animated");
    // Set before the host and the widget exist, so the widget is built and shown under the setting
    // being tested. Each round gets its own host, and nothing carries over from the round before.
    MotionPreferences::setAppReduced(reduced);
    Host host(1280);
    auto* hero =
        host.place(Gtk::make_managed<HeroPulse>(host.r(), week(10800, 7200, 4, 6), streak, true));
    EXPECT_EQ(hero->pager(), nullptr);
    if (reduced) {
      EXPECT_DOUBLE_EQ(hero->rings().progress(), 1);
    } else {
      // Not there at once: the intro runs over frames (a loaded machine may paint only its
      // first and last, so its middle is not looked for).
      EXPECT_LT(hero->rings().progress(), 1);
      ASSERT_TRUE(runUntil([&] { return hero->rings().progress() >= 1; }));
    }
    // 10800 s against a target of 7200 s is 150%. The first arc has gone round once and the
    // remaining half turn is its overflow, so the sweep is 0.5 * 2 * pi = pi.
    EXPECT_EQ(hero->rings().centre().figure, "150%");
    const auto arcs = hero->rings().arcs();
    EXPECT_NEAR(arcs[0].overflowSweep, M_PI, 1e-9);
    for (const char* text : {"3h de 2h", "4 de 6 blocos", "3 dias · recorde 7", "Fila da semana"})
      EXPECT_TRUE(test::findWidgetByText(*hero, text)) << text;
    EXPECT_EQ(hero->rings().get_allocated_width(),
              std::lround(heroRingSize(host.r().scaleFactor(), true)));
    // New data shows at once and the intro does not run again.
    hero->setData(week(1800, 0, 0, 0), DashStreak{});
    EXPECT_DOUBLE_EQ(hero->rings().progress(), 1);
    EXPECT_EQ(hero->rings().centre().figure, "30min");
    EXPECT_TRUE(test::findWidgetByText(*hero, "sem blocos planejados"));
    EXPECT_TRUE(test::findWidgetByText(*hero, "sem sequência ativa"));
    EXPECT_FALSE(test::findWidgetByText(*hero, "3h de 2h"));
  }
  MotionPreferences::setAppReduced(true);
  Host narrow(600);
  auto* paged =
      narrow.place(Gtk::make_managed<HeroPulse>(narrow.r(), week(5400, 0, 2, 4), streak, false));
  ASSERT_NE(paged->pager(), nullptr);
  EXPECT_EQ(paged->pager()->pageCount(), 2);
  // Again no target, so 5400 s is shown as 1h30, with a caption that says which period it covers.
  EXPECT_EQ(paged->rings().centre().figure, "1h30");
  EXPECT_EQ(paged->rings().centre().caption, "nesta semana");
  // The pager is as tall as the ring column.
  EXPECT_GE(paged->pager()->get_allocated_height(),
            std::lround(heroRingSize(narrow.r().scaleFactor(), false)));
  paged->pager()->setPage(1, false);
  // Read without running the main loop in between, so the page number has to change at once.
  EXPECT_EQ(paged->page(), 1);
  EXPECT_TRUE(test::renderToPng(narrow.page, shotDir() / "hero-pulse-narrow.png", 600, 900));
}

// Builds a topic whose last study lies a number of days before now. With no daysAgo the date is
// left at its default, as for a topic never studied.
DashTopic topic(std::string name, std::string subject, std::int64_t seconds,
                std::optional<int> daysAgo, bool never = false) {
  DashTopic t;
  // The id is copied from the name first, because the next line moves the string away.
  t.topic_id = name;
  t.name = std::move(name);
  t.subject_name = std::move(subject);
  t.group_color_hex = "#29B6F6";
  t.invested_seconds = seconds;
  t.never_studied = never;
  // One more hour is added to the days, so even 0 days gives a moment in the past; 16 days becomes
  // 16 * 86400 + 3600 = 1386000 s. The days are widened to 64 bits before the product, since the
  // count in microseconds does not fit in 32.
  if (daysAgo)
    t.last_studied_at =
        DateTime::now().addUs(-(static_cast<std::int64_t>(*daysAgo) * 86400 + 3600) * 1'000'000);
  return t;
}

// Both lists are checked filled and empty. Times are shown in short form, 14400 s as 4h and 9000 s
// as 2h30, and the neglected list words the age of a topic instead of its time.
TEST_F(CycleDashboardCardsTest, TopicListsRowsEmptyBlocksAndTheQueueButton) {
  MotionPreferences::setAppReduced(true);
  Host host(600);
  auto* top = host.place(Gtk::make_managed<TopTopicsList>(
      host.r(), std::vector<DashTopic>{topic("Funções do 2º grau", "Matemática", 14400, 1),
                                       topic("Cinemática", "Física", 9000, 3),
                                       topic("Estequiometria", "Química", 5400, 6),
                                       topic("Genética", "Biologia", 1800, 9)}));
  EXPECT_FALSE(top->empty());
  EXPECT_EQ(
      test::findAllWidgets(*top, [](Gtk::Widget& w) { return w.get_name() == "top-topic-row"; })
          .size(),
      4u);
  EXPECT_TRUE(test::findWidgetByText(*top, "4h"));
  EXPECT_TRUE(test::findWidgetByText(*top, "2h30"));

  int opened = 0;
  auto* neglected = host.place(Gtk::make_managed<NeglectedTopicsList>(
      host.r(),
      std::vector<DashTopic>{topic("Termoquímica", "Química", 0, std::nullopt, true),
                             topic("Óptica geométrica", "Física", 600, 16),
                             topic("Probabilidade", "Matemática", 900, 0)},
      [&] { ++opened; }));
  // One text for each way of stating the age: never studied, some days ago, and today, plus the
  // label of the button.
  for (const char* text : {"ainda não começou", "há 16d", "hoje", "Abrir a fila da semana"})
    EXPECT_TRUE(test::findWidgetByText(*neglected, text)) << text;
  ASSERT_NE(neglected->queueButton(), nullptr);
  ASSERT_TRUE(test::pointerClickCentre(*neglected->queueButton()));
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(test::renderToPng(host.page, shotDir() / "topic-lists.png", 600, 700));

  auto* noTop = host.place(Gtk::make_managed<TopTopicsList>(host.r(), std::vector<DashTopic>{}));
  EXPECT_TRUE(noTop->empty());
  EXPECT_TRUE(test::findWidgetByText(*noTop, "Nenhum conteúdo com tempo registrado ainda."));
  auto* noNeglected = host.place(Gtk::make_managed<NeglectedTopicsList>(
      host.r(), std::vector<DashTopic>{}, [&] { ++opened; }));
  // With nothing neglected the list offers no button, even though it was given a callback.
  EXPECT_EQ(noNeglected->queueButton(), nullptr);
  EXPECT_TRUE(test::findWidgetByText(
      *noNeglected, "Nada atrasado. Todos os conteúdos com meta desta semana estão em dia."));
  EXPECT_FALSE(test::findWidgetByText(*noNeglected, "Abrir a fila da semana"));
}

// A day of December 2026 with one session unless told otherwise. Passing 0 sessions makes a record
// that exists but holds no study.
DashDay day(int d, std::int64_t seconds, std::int64_t sessions = 1) {
  DashDay x;
  x.day = DateTime::local(2026, 12, d);
  x.invested_seconds = seconds;
  x.sessions_count = sessions;
  return x;
}

// Checks that a tap reports the record of the day, not the colour of its cell: a day with a record
// of 0 s answers, a day without one stays silent, and of two records for one day the later in the
// list counts.
TEST_F(CycleDashboardCardsTest, HeatmapTapsOpenTheRecordOfTheDay) {
  MotionPreferences::setAppReduced(true);
  Host host(1280);
  std::vector<DashDay> tapped;
  // 2 December has a record of 0 s; 4 December has none; 7 December has two records.
  auto* map = host.place(Gtk::make_managed<ConsistencyHeatmap>(
      host.r(),
      std::vector<DashDay>{day(1, 3600), day(2, 0, 0), day(7, 9000, 1), day(9, 1800),
                           day(7, 2700, 3)},
      DateTime::local(2026, 11, 22), DateTime::local(2026, 12, 19), true,
      [&](const DashDay& d) { tapped.push_back(d); }));
  DashHeatmap& heat = map->heatmap();
  EXPECT_EQ(heat.top(), 3600);  // the 7th's earlier 9000 s would have been the top
  Gtk::Widget* grid = test::findWidgetByName(heat, "dash-heatmap-grid");
  ASSERT_NE(grid, nullptr);
  // Fitted to the card, the cells grow and the grid takes all seven rows of their new size.
  EXPECT_GT(heat.cell(), 13);
  // The cells are fitted to the width first and the grid's height follows in a later layout pass.
  // Clicks are computed from heat.cell(), so they would miss if made before the grid has caught
  // up.
  ASSERT_TRUE(runUntil([&] {
    return grid->get_allocated_height() ==
           static_cast<int>(HeatmapGrid::drawingHeight(heat.cell()));
  })) << grid->get_allocated_height()
      << " for cells of " << heat.cell();
  // Finds the middle of a day's cell by counting days from the grid's start: whole weeks give the
  // column, the remainder the row, below the label band. Ten days after the start is column 1, row
  // 3. The date must not lie before the start, or the count would never reach it.
  auto cellCentre = [&](DashDate d) {
    const HeatmapGrid& g = heat.grid();
    int n = 0;
    while (!(addDays(g.start, n) == d)) ++n;
    const double step = heat.cell() + HeatmapGrid::kGap;
    return std::pair{(n / 7) * step + heat.cell() / 2,
                     HeatmapGrid::kLabelBand + (n % 7) * step + heat.cell() / 2};
  };
  for (int d : {2, 4, 7}) {
    const auto [x, y] = cellCentre(DashDate{2026, 12, d});
    ASSERT_TRUE(test::pointerClickAt(*grid, x, y)) << d;
    test::processGtkEvents();
  }
  // Three taps, two reports: the 4th has no record. The 7th comes back with 2700 s and 3 sessions,
  // the later of its two entries.
  ASSERT_EQ(tapped.size(), 2u);
  EXPECT_EQ(localDashDate(tapped[0].day), (DashDate{2026, 12, 2}));
  EXPECT_EQ(tapped[0].sessions_count, 0);
  EXPECT_EQ(localDashDate(tapped[1].day), (DashDate{2026, 12, 7}));
  EXPECT_EQ(tapped[1].sessions_count, 3);
  EXPECT_EQ(tapped[1].invested_seconds, 2700);
}

// Sample data for the story card. withCurrent marks the last of the twelve weeks as current, and
// lists = false leaves out weeks and subjects while the totals stay, so withCurrent then has no
// effect.
StudyCycleDashboard storyFixture(bool withCurrent, bool lists = true) {
  StudyCycleDashboard d;
  // The totals are set on their own and are not sums of the lists below: 151200 s here against
  // 124200 s in the twelve weeks. Don't write a check that expects them to agree.
  d.summary.totals.invested_seconds = 151200;
  d.summary.totals.blocks_done = 58;
  d.summary.active_days = 41;
  d.summary.adherence = 0.85;
  d.streak.current = 6;
  if (lists) {
    for (int i = 0; i < 12; ++i) {
      DashWeek w;
      // Starts on 27 September and adds 7 days at a time, so i = 11 falls on 13 December. The
      // index is widened first because a single week in microseconds already exceeds 32 bits.
      w.week_start = DateTime::local(2026, 9, 27).addUs(std::int64_t(i) * 7 * 86400 * 1'000'000);
      // Repeats every five weeks from 7200 s up to 14400 s, so the bars differ in height.
      w.invested_seconds = 7200 + 1800 * (i % 5);
      w.is_current = withCurrent && i == 11;
      d.weeks.push_back(w);
    }
    for (auto [name, s] : {std::pair{"Matemática", 54000},
                           {"Física", 36000},
                           {"Química", 21600},
                           {"Redação", 9000}}) {
      DashSubject x;
      x.name = name;
      x.invested_seconds = s;
      d.subjects.push_back(x);
    }
  }
  return d;
}

// Gold pixels (the current week's bar) inside a box of the card at scale s.
int goldPixels(cairo_surface_t* s, const CycleStoryCard::Box& b, double scale) {
  // Cairo may hold back drawing, so the surface has to be flushed before its memory is read
  // directly.
  cairo_surface_flush(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  int n = 0;
  // The box is in card units and is multiplied by the scale to get pixels. Nothing is clipped
  // here, so the scaled box must lie within the surface.
  for (int y = int(b.y * scale); y < int((b.y + b.h) * scale); ++y)
    for (int x = int(b.x * scale); x < int((b.x + b.w) * scale); ++x) {
      // ARGB32 pixels are 32-bit words in the machine's own byte order, so reading a whole word
      // and shifting gives the right channels on any platform. Rows are stepped by the stride,
      // which counts bytes.
      const auto px = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
      const int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, bl = px & 0xFF;
      // A range and not an exact colour, since smoothed edges and shading change the values a
      // little.
      if (r > 190 && g > 140 && bl < 110) ++n;
    }
  return n;
}

// Renders the card for every range the dashboard offers and checks the labels under the chart:
// inside the chart box, wide enough to read, and at least 2 units from the label before.
TEST_F(CycleDashboardCardsTest, StoryWeekLabelsStayApartAtEveryRange) {
  for (DashboardRange range : kDashboardRanges) {
    const int n = dashboardRangeWeeks(range);
    SCOPED_TRACE(n);
    StudyCycleDashboard d = storyFixture(true);
    d.weeks.clear();
    // December weeks: two-digit days and months, the widest dates.
    const DateTime last = DateTime::local(2026, 12, 14);
    for (int i = 0; i < n; ++i) {
      DashWeek w;
      // Counts back from the last week, so i = n - 1 lands exactly on it and is the one marked as
      // current.
      w.week_start = last.addUs(-std::int64_t(n - 1 - i) * 7 * 86400 * 1'000'000);
      w.invested_seconds = 3600 * (1 + i % 4);
      w.is_current = i == n - 1;
      d.weeks.push_back(w);
    }
    CycleStoryCard card(d, range, std::string("Ana"), std::nullopt);
    const auto png = StoryCaptureService::renderPng(card, 2.7);
    ASSERT_TRUE(png);
    std::ofstream(shotDir() / ("story-weeks-" + std::to_string(n) + ".png"), std::ios::binary)
        << *png;
    const auto& labels = card.weekLabels();
    // Ranges under four weeks may show a single label. This must stay an ASSERT, because
    // labels.back() further down needs at least one entry.
    ASSERT_GE(labels.size(), n < 4 ? 1u : 2u);
    const CycleStoryCard::Box chart = card.chartBox();
    for (size_t i = 0; i < labels.size(); ++i) {
      EXPECT_GT(labels[i].w, 10);
      EXPECT_GE(labels[i].x, chart.x);
      EXPECT_LE(labels[i].x + labels[i].w, chart.x + chart.w);
      if (i > 0) EXPECT_GE(labels[i].x, labels[i - 1].x + labels[i - 1].w + 2) << i;
    }
    // The latest week keeps its label, under its bar (the bars sit 14 inside the box).
    const int bars = std::min(n, 14);
    const double slot = (chart.w - 28) / bars;
    EXPECT_NEAR(labels.back().x + labels.back().w / 2, chart.x + 14 + slot * (bars - 0.5), 14);
  }
}

// Paints the card without placing it in a window, in three states of the data, then takes it
// through the asynchronous capture and decodes the PNG to confirm its size. At a scale of 2.7, the
// 1080 pixels across are 400 card units.
TEST_F(CycleDashboardCardsTest, StoryCardRendersHeadlessToTheStorySize) {
  struct Case {
    const char* name;
    StudyCycleDashboard dashboard;
    std::optional<std::string> who, username;
    bool gold;
  };
  // The full case has to come first: the later ones are compared with the boxes it stores.
  const std::vector<Case> cases = {
      {"full", storyFixture(true), "Ana Beatriz Souza", "anabia", true},
      {"no-current-week", storyFixture(false), std::nullopt, std::nullopt, false},
      {"empty-lists", storyFixture(false, false), std::nullopt, std::nullopt, false},
  };
  CycleStoryCard::Box chartFull, listFull;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CycleStoryCard card(c.dashboard, DashboardRange::w12, c.who, c.username);
    const auto png = StoryCaptureService::renderPng(card, 2.7);
    ASSERT_TRUE(png);
    std::ofstream(shotDir() / (std::string("story-") + c.name + ".png"), std::ios::binary) << *png;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1080, 1920);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, 2.7, 2.7);
    // Painted a second time on a surface of the test's own, so its pixels can be counted without
    // decoding the PNG. The time is passed in, which keeps this drawing independent of the clock.
    card.paintAt(cr, DateTime::local(2026, 12, 19, 20, 30));
    cairo_destroy(cr);
    EXPECT_EQ(cairo_image_surface_get_width(s), 1080);
    // More than 40 gold pixels count as a bar. The same line covers both directions: the full card
    // must have them, and a card without a current week must stay at or below that number.
    EXPECT_EQ(goldPixels(s, card.chartBox(), 2.7) > 40, c.gold);
    cairo_surface_destroy(s);
    // The chart and the list keep their shares of the height, also with nothing to draw.
    if (std::string(c.name) == "full") {
      chartFull = card.chartBox();
      listFull = card.subjectsBox();
      // The space is shared 5 to 4 between chart and list, so the list is 0.8 of the chart, the
      // figure used for the other cases.
      EXPECT_NEAR(chartFull.h / listFull.h, 5.0 / 4.0, 1e-9);
      EXPECT_GT(listFull.h, 3 * 18 + 2 * 9);  // three rows fit
      EXPECT_LT(listFull.y + listFull.h, CycleStoryCard::kHeight - 40);
    } else {
      EXPECT_NEAR(card.chartBox().h, chartFull.h, 40);  // the header's title line may differ
      EXPECT_NEAR(card.subjectsBox().h / card.chartBox().h, 0.8, 1e-9);
    }
  }
  // The export's own capture, as "Exportar" asks for it, whatever the data.
  auto empty = std::make_shared<CycleStoryCard>(StudyCycleDashboard{}, DashboardRange::w52,
                                                std::nullopt, std::nullopt);
  const auto png = test::runTask(StoryCaptureService::captureBytes(empty.get(), 2.7));
  ASSERT_TRUE(png);
  cairo_surface_t* back = nullptr;
  {
    // Feeds the PNG to cairo from memory: at marks how far it has been read. The reader is used
    // only during the call that creates the surface, so it can live in this block.
    struct R {
      const std::string* b;
      size_t at = 0;
    } r{&*png};
    back = cairo_image_surface_create_from_png_stream(
        [](void* c, unsigned char* d, unsigned int n) -> cairo_status_t {
          auto* rr = static_cast<R*>(c);
          // A request past the end is an error rather than a short read, so a cut-off PNG fails to
          // decode.
          if (rr->at + n > rr->b->size()) return CAIRO_STATUS_READ_ERROR;
          std::memcpy(d, rr->b->data() + rr->at, n);
          rr->at += n;
          return CAIRO_STATUS_SUCCESS;
        },
        &r);
  }
  // On a decoding failure cairo returns an error surface of size 0 and not null, so these two
  // checks catch that as well as a wrong size.
  EXPECT_EQ(cairo_image_surface_get_width(back), 1080);
  EXPECT_EQ(cairo_image_surface_get_height(back), 1920);
  cairo_surface_destroy(back);
}

}  // namespace
}  // namespace pexaro
