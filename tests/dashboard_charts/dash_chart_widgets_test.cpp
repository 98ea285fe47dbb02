// The cycle dashboard's chart widgets under Xvfb: the adherence chart's week taps, column width,
// painted current week, legend, wheel and drag, and its intro; the group rings' and rows' taps;
// the subject rows' taps; the empty blocks.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/motion/app_motion.h"
#include "core/motion/frame_ticker.h"
#include "core/motion/ticker.h"
#include "core/widgets/charts/cartesian_chart_view.h"
#include "core/widgets/charts/radial_bar_view.h"
#include "core/widgets/dashboard/dash_widgets.h"
#include "core/widgets/kit_widgets.h"
#include "features/screens/study_cycle/dashboard/charts/adherence_chart.h"
#include "features/screens/study_cycle/dashboard/charts/breakdown_charts.h"
#include "features/screens/study_cycle/dashboard/charts/dash_chart_rules.h"
#include "support/gtk_helpers.h"

namespace pexaro {
namespace {

using charts::CartesianChartView;

std::vector<DashWeek> studyWeeks(std::size_t n) {
  std::vector<DashWeek> out;
  for (std::size_t i = 0; i < n; ++i) {
    DashWeek w;
    w.week_start =
        DateTime::local(2026, 1, 5).addUs(static_cast<std::int64_t>(i) * 7 * 86400 * 1000000LL);
    w.invested_seconds = 36000 + static_cast<std::int64_t>(i % 3) * 5400;
    w.manual_seconds = i % 2 == 0 ? 5400 : 0;
    w.target_seconds = 43200;
    w.is_current = i + 1 == n;
    out.push_back(w);
  }
  return out;
}

// Hosts a widget in an offscreen window of the given width.
struct Hosted {
  Gtk::OffscreenWindow window;
  explicit Hosted(Gtk::Widget& w, int width, int height = -1) {
    w.set_size_request(width, height);
    window.add(w);
    window.show_all();
    test::processGtkEvents();
  }
  ~Hosted() { window.remove(); }
};

std::optional<charts::ColumnBox> column(const charts::CartesianLayout& l, std::size_t series,
                                        std::size_t category) {
  for (const auto& c : l.columns)
    if (c.series == series && c.category == category) return c;
  return std::nullopt;
}

class DashChartWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
    MotionPreferences::setAppReduced(true);
  }
  void TearDown() override { MotionPreferences::setAppReduced(false); }
  WindowMetrics metrics_{1280, 800};
  Responsive r_{metrics_};
};

TEST_F(DashChartWidgetTest, AdherenceOpensTheWeekOfATimerColumnAndNothingForHandLoggedTime) {
  const auto weeks = studyWeeks(8);
  std::vector<std::string> opened;
  AdherenceChart chart(r_, weeks, true,
                       [&](const DashWeek& w) { opened.push_back(w.week_start.toIso()); });
  Hosted host(chart, 800);
  ASSERT_NE(chart.view(), nullptr);
  auto* view = chart.view();
  EXPECT_EQ(view->get_allocated_height(), static_cast<int>(dashcharts::adherenceChartHeight(1.2)));
  // The columns are sized for the width the card gave.
  EXPECT_NEAR(view->chart().model().columnFraction,
              dashcharts::adherenceColumnFraction(chart.get_allocated_width(), 8), 1e-9);
  const auto l = view->layoutNow();
  const auto timer = column(l, dashcharts::kAdherenceTimer, 2);
  const auto hand = column(l, 1, 2);
  ASSERT_TRUE(timer && hand);
  view->tapAt(timer->box.x + timer->box.w / 2, timer->box.y + timer->box.h / 2);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], weeks[2].week_start.toIso());
  EXPECT_EQ(view->chart().tracked(), 2u);
  view->tapAt(hand->box.x + hand->box.w / 2, hand->box.y + hand->box.h / 2);
  EXPECT_EQ(opened.size(), 1u);
  // No weeks: a blank 200 px box and no chart.
  AdherenceChart empty(r_, {}, true, [&](const DashWeek&) { opened.push_back("x"); });
  EXPECT_EQ(empty.view(), nullptr);
  int width = 0, height = 0;
  empty.get_size_request(width, height);
  EXPECT_EQ(height, 200);
}

TEST_F(DashChartWidgetTest, ThePaintedCurrentWeekIsFainterAndAHiddenSeriesIsNotDrawn) {
  auto weeks = studyWeeks(6);
  for (auto& w : weeks) w.manual_seconds = 0;
  CartesianChartView view(dashcharts::adherenceModel(weeks, 700, false), 260);
  Hosted host(view, 700, 260);
  auto shot = [&] {
    auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 700, 260);
    auto cr = Cairo::Context::create(surface);
    view.paint(cr->cobj(), 700, 260);
    surface->flush();
    return surface;
  };
  auto alphaAt = [](const Cairo::RefPtr<Cairo::ImageSurface>& s, charts::Point p) {
    return s->get_data()[static_cast<int>(p.y) * s->get_stride() + static_cast<int>(p.x) * 4 + 3];
  };
  const auto l = view.layoutNow();
  const auto current = column(l, 0, 5), past = column(l, 0, 4);
  ASSERT_TRUE(current && past);
  // Sample low in each column, clear of the target line.
  const charts::Point inCurrent{current->box.x + current->box.w / 2, current->box.bottom() - 4};
  const charts::Point inPast{past->box.x + past->box.w / 2, past->box.bottom() - 4};
  auto image = shot();
  EXPECT_EQ(alphaAt(image, inPast), 255);
  EXPECT_NEAR(alphaAt(image, inCurrent), 140, 2) << "55 % of the purple";
  // "Cronômetro" off through its legend item: the columns go.
  ASSERT_FALSE(l.legend.empty());
  view.tapAt(l.legend[0].box.x + 4, l.legend[0].box.y + l.legend[0].box.h / 2);
  EXPECT_TRUE(view.chart().hidden(0));
  image = shot();
  EXPECT_EQ(alphaAt(image, inPast), 0);
}

TEST_F(DashChartWidgetTest, TheWheelZoomsAndADragPansOnlyWhenZoomable) {
  const auto weeks = studyWeeks(52);
  AdherenceChart chart(r_, weeks, true, {});
  Hosted host(chart, 900);
  auto* view = chart.view();
  const auto l = view->layoutNow();
  // A real wheel event through the widget: two notches up zoom in around the pointer.
  auto scroll = [&](GdkScrollDirection direction, double x) {
    GdkEvent* e = gdk_event_new(GDK_SCROLL);
    e->scroll.window = GDK_WINDOW(g_object_ref(view->get_window()->gobj()));
    e->scroll.direction = direction;
    e->scroll.x = x + view->get_allocation().get_x();
    e->scroll.y = l.plot.y + 20 + view->get_allocation().get_y();
    gdk_event_set_device(
        e, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_widget_event(GTK_WIDGET(view->gobj()), e);
    gdk_event_free(e);
  };
  scroll(GDK_SCROLL_UP, l.plot.x + l.plot.w / 2);
  scroll(GDK_SCROLL_UP, l.plot.x + l.plot.w / 2);
  EXPECT_NEAR(view->chart().windowSpan(), 52 / 1.44, 1e-6);
  const double start = view->chart().windowStart();
  EXPECT_GT(start, 0);
  view->dragBy(view->layoutNow().slot * 3);  // to the right: earlier weeks
  EXPECT_NEAR(view->chart().windowStart(), start - 3, 1e-6);
  scroll(GDK_SCROLL_DOWN, l.plot.x);
  scroll(GDK_SCROLL_DOWN, l.plot.x);
  scroll(GDK_SCROLL_DOWN, l.plot.x);
  EXPECT_FALSE(view->chart().zoomed());
  // The mobile chart leaves the wheel to the page and never moves.
  AdherenceChart still(r_, weeks, false, {});
  Hosted other(still, 900);
  still.view()->wheelAt(300, -3);
  still.view()->dragBy(-200);
  EXPECT_FALSE(still.view()->chart().zoomed());
}

// Two fingers on the chart: touch events to the chart's own input window, dispatched by GTK as
// the X server's would be, so the pinch gesture reads them.
struct TwoFingers {
  Gtk::Widget& widget;
  GdkWindow* window = nullptr;
  guint32 time = 1000;
  explicit TwoFingers(Gtk::Widget& w) : widget(w) {
    GdkWindow* parent = w.get_window()->gobj();
    for (GList* c = gdk_window_peek_children(parent); c; c = c->next) {
      gpointer owner = nullptr;
      gdk_window_get_user_data(GDK_WINDOW(c->data), &owner);
      if (owner == w.gobj()) window = GDK_WINDOW(c->data);
    }
  }
  // Finger 1 or 2 at (x, y) of the widget.
  void send(GdkEventType type, int finger, double x, double y) {
    GdkEvent* e = gdk_event_new(type);
    e->touch.window = GDK_WINDOW(g_object_ref(window));
    e->touch.sequence = reinterpret_cast<GdkEventSequence*>(GINT_TO_POINTER(finger));
    e->touch.time = time += 16;
    e->touch.x = x;
    e->touch.y = y;
    int ox = 0, oy = 0;
    gdk_window_get_origin(window, &ox, &oy);
    e->touch.x_root = ox + x;
    e->touch.y_root = oy + y;
    // As X delivers a touchscreen: the first finger also stands in for the pointer.
    e->touch.emulating_pointer = finger == 1;
    GdkDevice* device =
        gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
    gdk_event_set_device(e, device);
    gdk_event_set_source_device(e, device);
    gtk_main_do_event(e);
    gdk_event_free(e);
  }
  // Both fingers down `from` apart around (cx, cy), moved in steps to `to` apart, lifted.
  void pinch(double cx, double cy, double from, double to) {
    send(GDK_TOUCH_BEGIN, 1, cx - from / 2, cy);
    send(GDK_TOUCH_BEGIN, 2, cx + from / 2, cy);
    for (int i = 1; i <= 6; ++i) {
      const double d = from + (to - from) * i / 6;
      send(GDK_TOUCH_UPDATE, 1, cx - d / 2, cy);
      send(GDK_TOUCH_UPDATE, 2, cx + d / 2, cy);
    }
    send(GDK_TOUCH_END, 2, cx + to / 2, cy);
    send(GDK_TOUCH_END, 1, cx - to / 2, cy);
    test::processGtkEvents();
  }
};

TEST_F(DashChartWidgetTest, APinchZoomsTheWeeksAroundTheFingersOnlyWhenZoomable) {
  const auto weeks = studyWeeks(52);
  int opened = 0;
  AdherenceChart chart(r_, weeks, true, [&](const DashWeek&) { ++opened; });
  Hosted host(chart, 900);
  auto* view = chart.view();
  TwoFingers fingers(*view);
  ASSERT_NE(fingers.window, nullptr);
  auto l = view->layoutNow();
  const double hours = l.axis.max;
  const double cx = l.plot.x + l.plot.w * 0.7, cy = l.plot.y + l.plot.h / 2;
  const auto under = view->chart().categoryAt(l, cx);
  ASSERT_TRUE(under);
  // Fingers spread from 120 to 240 px apart: twice as close, the week between them stays put.
  fingers.pinch(cx, cy, 120, 240);
  EXPECT_NEAR(view->chart().windowSpan(), 26, 0.5);
  l = view->layoutNow();
  EXPECT_EQ(view->chart().categoryAt(l, cx), under);
  // Along x only: the hours keep their scale.
  EXPECT_DOUBLE_EQ(l.axis.max, hours);
  // Pinched in far beyond the whole range: all 52 weeks again, never fewer than 4 up close.
  fingers.pinch(cx, cy, 300, 20);
  EXPECT_FALSE(view->chart().zoomed());
  fingers.pinch(cx, cy, 20, 600);
  EXPECT_NEAR(view->chart().windowSpan(), 4, 1e-6);
  // The first finger's pointer press neither panned nor opened a week.
  EXPECT_EQ(opened, 0);
  // The phone's chart leaves a pinch alone.
  AdherenceChart still(r_, weeks, false, {});
  Hosted other(still, 900);
  TwoFingers phone(*still.view());
  ASSERT_NE(phone.window, nullptr);
  phone.pinch(cx, cy, 120, 240);
  EXPECT_FALSE(still.view()->chart().zoomed());
}

TEST_F(DashChartWidgetTest, APressThatMovesPansAndOneThatStaysOpensTheWeek) {
  const auto weeks = studyWeeks(52);
  std::vector<std::size_t> opened;
  AdherenceChart chart(r_, weeks, true, [&](const DashWeek& w) {
    for (std::size_t i = 0; i < weeks.size(); ++i)
      if (weeks[i].week_start == w.week_start) opened.push_back(i);
  });
  Hosted host(chart, 900);
  auto* view = chart.view();
  auto send = [&](GdkEventType type, double x, double y) {
    GdkEvent* e = gdk_event_new(type);
    GdkWindow* window = GDK_WINDOW(g_object_ref(view->get_window()->gobj()));
    const double ox = view->get_allocation().get_x(), oy = view->get_allocation().get_y();
    if (type == GDK_MOTION_NOTIFY) {
      e->motion.window = window;
      e->motion.x = x + ox;
      e->motion.y = y + oy;
      e->motion.state = GDK_BUTTON1_MASK;
    } else {
      e->button.window = window;
      e->button.button = 1;
      e->button.x = x + ox;
      e->button.y = y + oy;
    }
    gdk_event_set_device(
        e, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_widget_event(GTK_WIDGET(view->gobj()), e);
    gdk_event_free(e);
  };
  view->wheelAt(view->layoutNow().plot.x, -6);  // zoomed in on the first weeks
  auto l = view->layoutNow();
  const auto first = column(l, dashcharts::kAdherenceTimer, 1);
  ASSERT_TRUE(first);
  const double x = first->box.x + first->box.w / 2, y = first->box.bottom() - 3;
  // A press on the column that drags 90 px to the left moves the window and opens nothing.
  send(GDK_BUTTON_PRESS, x, y);
  send(GDK_MOTION_NOTIFY, x - 30, y);
  send(GDK_MOTION_NOTIFY, x - 90, y);
  send(GDK_BUTTON_RELEASE, x - 90, y);
  EXPECT_TRUE(opened.empty());
  EXPECT_NEAR(view->chart().windowStart(), 90 / l.slot, 1e-6);
  // A press and release in place is a tap on the week now under the pointer.
  l = view->layoutNow();
  const auto under = view->chart().categoryAt(l, x);
  ASSERT_TRUE(under);
  const auto col = column(l, dashcharts::kAdherenceTimer, *under);
  ASSERT_TRUE(col);
  const double cx = col->box.x + col->box.w / 2;
  send(GDK_BUTTON_PRESS, cx, y);
  send(GDK_MOTION_NOTIFY, cx + 2, y);
  send(GDK_BUTTON_RELEASE, cx + 2, y);
  EXPECT_EQ(opened, (std::vector<std::size_t>{*under}));
  EXPECT_EQ(view->chart().tracked(), *under);
}

TEST_F(DashChartWidgetTest, TheColumnsGrowInOverTheirIntroUnlessMotionIsReduced) {
  MotionPreferences::setAppReduced(false);
  ManualTickerProvider ticks;
  CartesianChartView view(dashcharts::adherenceModel(studyWeeks(4), 600, false), 240);
  view.useTicker(ticks);
  const auto heightOf = [&] { return column(view.layoutFor(600, 240), 0, 1)->box.h; };
  EXPECT_EQ(heightOf(), 0);
  EXPECT_TRUE(view.animating());
  ticks.pump(std::chrono::milliseconds(300));
  const double partway = heightOf();
  EXPECT_GT(partway, 0);
  ticks.pump(std::chrono::milliseconds(700));
  EXPECT_FALSE(view.animating());
  EXPECT_GT(heightOf(), partway);
  const auto full = heightOf();
  ManualTickerProvider reduced;
  reduced.setMotionContext(MotionContext{true});
  CartesianChartView quick(dashcharts::adherenceModel(studyWeeks(4), 600, false), 240);
  quick.useTicker(reduced);
  EXPECT_FALSE(quick.animating());
  EXPECT_NEAR(column(quick.layoutFor(600, 240), 0, 1)->box.h, full, 1e-9);
}

DashGroup group(std::string id, std::string label, std::int64_t invested, std::int64_t target,
                std::string colour) {
  DashGroup g;
  g.group_id = std::move(id);
  g.label = std::move(label);
  g.invested_seconds = invested;
  g.target_seconds = target;
  g.color_hex = std::move(colour);
  g.icon_name = "graduation";
  return g;
}

TEST_F(DashChartWidgetTest, ARingOrARowHandsItsGroupToTheCaller) {
  const std::vector<DashGroup> groups = {group("g1", "ENEM 2026", 50400, 36000, "#8B45A3"),
                                         group("g2", "OBMEP", 9000, 14400, "#29B6F6"),
                                         group("g3", "Vazio", 0, 0, "#ECC855")};
  std::vector<std::string> tapped;
  GroupRadialChart chart(r_, groups, [&](const DashGroup& g) { tapped.push_back(g.group_id); });
  Hosted host(chart, 420);
  ASSERT_NE(chart.rings(), nullptr);
  ASSERT_EQ(chart.rows().size(), 2u);
  EXPECT_EQ(chart.rings()->get_allocated_height(), 228);  // 190 × 1.2
  const auto rings = chart.rings()->ringsNow();
  ASSERT_EQ(rings.size(), 2u);
  chart.rings()->tapAt(rings[1].centre.x, rings[1].centre.y - rings[1].mid());
  chart.rings()->tapAt(rings[0].centre.x + rings[0].mid(), rings[0].centre.y);
  chart.rings()->tapAt(rings[0].centre.x, rings[0].centre.y);  // the hole: nothing
  chart.rows()[1]->tap();
  EXPECT_EQ(tapped, (std::vector<std::string>{"g2", "g1", "g2"}));
  // Without targets only the rows are drawn; without time, the empty block.
  GroupRadialChart rowsOnly(r_, {group("g1", "ENEM", 3600, 0, "#8B45A3")}, {});
  EXPECT_EQ(rowsOnly.rings(), nullptr);
  EXPECT_EQ(rowsOnly.rows().size(), 1u);
  GroupRadialChart none(r_, {group("g1", "ENEM", 0, 0, "#8B45A3")}, {});
  EXPECT_TRUE(none.rows().empty());
  EXPECT_NE(test::findWidget(none, [](Gtk::Widget& w) { return dynamic_cast<DashCardEmpty*>(&w); }),
            nullptr);
}

TEST_F(DashChartWidgetTest, ASubjectRowHandsItsSubjectToTheCaller) {
  std::vector<DashSubject> subjects(9);
  for (std::size_t i = 0; i < subjects.size(); ++i) {
    subjects[i].subject_id = "s" + std::to_string(i);
    subjects[i].name = "Matéria " + std::to_string(i);
    subjects[i].invested_seconds = 3600 * static_cast<std::int64_t>(i + 1);
    subjects[i].target_seconds = 18000;
  }
  std::vector<std::string> tapped;
  SubjectRanking ranking(r_, subjects, 7,
                         [&](const DashSubject& s) { tapped.push_back(s.subject_id); });
  Hosted host(ranking, 420);
  ASSERT_EQ(ranking.rows().size(), 7u);
  ranking.rows()[6]->tap();
  ranking.rows()[0]->tap();
  EXPECT_EQ(tapped, (std::vector<std::string>{"s6", "s0"}));
  SubjectRanking empty(r_, {}, 8, {});
  EXPECT_TRUE(empty.rows().empty());
  IntentSplit noIntents(r_, {});
  EXPECT_EQ(noIntents.bar(), nullptr);
}

}  // namespace
}  // namespace pexaro
