// The cycle dashboard through the whole app against the development backend: the demo student
// opens "Progresso" from the cycle screen and reads twelve weeks of history, switches the range
// from "4 sem" to "1 ano", opens one group's dashboard from its screen and goes back to all
// groups, opens the details, exports the text and the JSON report; an account without a cycle
// is asked to build one; with the backend stopped the first load says so and offers a retry.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "backend/devbackend_process.h"
#include "core/router/router.h"
#include "core/widgets/charts/cartesian_chart_view.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/lazy_list.h"
#include "core/widgets/overlay_host.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "e2e/x_input.h"
#include "features/exports/card_share_actions.h"
#include "features/screens/study_cycle/dashboard/cards/consistency_heatmap.h"
#include "features/screens/study_cycle/dashboard/charts/adherence_chart.h"
#include "features/screens/study_cycle/dashboard/charts/breakdown_charts.h"
#include "features/screens/study_cycle/dashboard/charts/dash_chart_rules.h"
#include "features/screens/study_cycle/dashboard/controllers/study_cycle_dashboard_controller.h"
#include "features/screens/study_cycle/dashboard/models/dash_detail.h"
#include "features/screens/study_cycle/dashboard/screens/study_cycle_dashboard_screen.h"
#include "features/screens/study_cycle/dashboard/views/dashboard_views.h"
#include "features/screens/study_cycle/dashboard/widgets/dash_parts.h"
#include "features/screens/study_cycle/screens/study_cycle_screen.h"
#include "features/screens/study_cycle/screens/study_group_detail_screen.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro::test {
namespace {

using Body = StudyCycleDashboardScreen::Body;

// A null widget and a widget without an overlay host both count as zero modals, so zero alone does
// not prove that a screen is there.
int modalsOver(Gtk::Widget* w) {
  OverlayHost* host = w ? OverlayHost::of(*w) : nullptr;
  return host ? host->modalCount() : 0;
}

// Whatever a screen opened by itself, put aside with Esc as a student does.
void closePrompts(AppRun& run, Gtk::Widget* screen) {
  // Closes one prompt per round and counts again, since closing one may bring up the next. With
  // two prompts, rounds one and two press Esc and round three finds zero and stops. The settle
  // gives a late prompt time to open. The result of the wait is ignored on purpose: a prompt that
  // stays gets another Esc in the next round, and the assertion after the loop decides.
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(run.awaitLayout());
    run.settle(400);
    const int open = modalsOver(screen);
    if (open == 0) break;
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    run.waitFor([&] { return modalsOver(screen) < open; }, std::chrono::seconds(5));
  }
  ASSERT_EQ(modalsOver(screen), 0);
}

// The cycle screen, with whatever it opened by itself put aside as a student does.
void openCycle(AppRun& run) {
  // A failed ASSERT here returns from this helper alone, not from the test, so a caller has to
  // look at HasFatalFailure before it goes on.
  ASSERT_TRUE(tapShellTab(run, "Praticar"));
  ASSERT_TRUE(run.waitForLocation("/praticar"));
  ASSERT_TRUE(run.tap("Ciclo de Estudos"));
  ASSERT_TRUE(run.waitForLocation("/ciclo-de-estudos"));
  StudyCycleScreen* cycle = nullptr;
  // The screen being mapped is not enough: its cycle state, its blocks and a group card must be
  // there too, so that prompts are dealt with over a loaded screen.
  ASSERT_TRUE(run.waitFor([&] {
    cycle = mappedOf<StudyCycleScreen>(run);
    return cycle && cycle->cycle().state() && cycle->blocks().blocks() &&
           run.named("cycle-group-card");
  }));
  // The greeting after days away, then the seeded check-in: each closed with Esc.
  closePrompts(run, cycle);
}

// Waits for a dashboard that has finished loading and shows one of the given bodies, and returns
// null when the time runs out. Callers pass more than one body where a wrong one should fail in a
// later check that names it, instead of as a timeout.
StudyCycleDashboardScreen* waitForDashboard(AppRun& run, std::initializer_list<Body> bodies) {
  StudyCycleDashboardScreen* screen = nullptr;
  const bool ok = run.waitFor([&] {
    // Looked up afresh at each poll, because the mapped dashboard may be a different one from the
    // last poll's.
    screen = mappedOf<StudyCycleDashboardScreen>(run);
    if (!screen || screen->controller().loading) return false;
    for (Body b : bodies)
      if (screen->body() == b) return true;
    return false;
  });
  return ok ? screen : nullptr;
}

// A horizontal drag through the X server from (x, y) of `from` by `dx` pixels.
bool dragAcross(AppRun& run, Gtk::Widget& from, int x0, int y0, int dx) {
  // The start point goes from the widget's coordinates to the window's, then to the root window's
  // by adding the window's origin, which is what the pointer events use.
  GdkWindow* top = gtk_widget_get_window(GTK_WIDGET(run.window().gobj()));
  int x = 0, y = 0, ox = 0, oy = 0;
  if (!from.translate_coordinates(run.window(), x0, y0, x, y)) return false;
  gdk_window_get_origin(top, &ox, &oy);
  // Each event must be handled by the app before the next is sent, so the moves arrive one by one
  // as a drag instead of piling up.
  auto step = [&](xinput::Mark m) { return run.waitFor([&] { return xinput::handled(m); }); };
  if (!step(xinput::move(top, ox + x, oy + y))) return false;
  if (!step(xinput::press(top, ox + x, oy + y))) return false;
  // Multiplying before dividing keeps the integer steps even and the end exact: for dx = -160 the
  // third move is at -40 and the twelfth at -160.
  for (int i = 1; i <= 12; ++i)
    if (!step(xinput::move(top, ox + x + dx * i / 12, oy + y))) return false;
  return step(xinput::release(top));
}

// Gives an empty string when no preview is open. The checks on the text and on the JSON then fail
// by themselves.
std::string previewContent(AppRun& run) {
  auto* view = dynamic_cast<Gtk::TextView*>(run.named("text-preview-content"));
  return view ? std::string(view->get_buffer()->get_text()) : std::string();
}

// Counts files that already have content, so a wait on this number does not end on a file that was
// created but not yet written.
size_t filesIn(const std::filesystem::path& dir, const std::string& extension) {
  size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    n += e.path().extension() == extension && e.file_size() > 0;
  return n;
}

// Directory order is unspecified, so the result is definite only when one file matches. The caller
// first waits until the count is exactly one.
std::filesystem::path firstFileIn(const std::filesystem::path& dir, const std::string& extension) {
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == extension) return e.path();
  return {};
}

// Moves the pointer through the X server to (x, y) of `widget`; true once the app has read it.
bool pointTo(AppRun& run, Gtk::Widget& widget, double x, double y) {
  // The same conversion as in dragAcross, from widget to window to root window. Fractions of a
  // pixel are dropped, so aim at the middle of a target and not at its edge.
  GdkWindow* top = gtk_widget_get_window(GTK_WIDGET(run.window().gobj()));
  int wx = 0, wy = 0, ox = 0, oy = 0;
  if (!widget.translate_coordinates(run.window(), static_cast<int>(x), static_cast<int>(y), wx, wy))
    return false;
  gdk_window_get_origin(top, &ox, &oy);
  const xinput::Mark m = xinput::move(top, ox + wx, oy + wy);
  return run.waitFor([&] { return xinput::handled(m); });
}

// Whether every row of `detail` (its label and its value) is shown inside `scope`.
void expectRows(Gtk::Widget& scope, const DashDetail& detail) {
  // Without this an empty detail would pass, as the loop would have nothing to check.
  ASSERT_FALSE(detail.rows.empty());
  for (const DashDetailRow& row : detail.rows) {
    EXPECT_TRUE(findWidgetByText(scope, row.label)) << row.label;
    EXPECT_TRUE(findWidgetByText(scope, row.value)) << row.label << ": " << row.value;
  }
}

// The parameter is the window's width in pixels. It chooses the layout, the names of the buttons
// and the suffix of the screenshots.
class CycleDashboardWalk : public ::testing::TestWithParam<int> {};

TEST_P(CycleDashboardWalk, HistoryRangesGroupsDetailsAndReports) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  // The dashboard's own threshold. The cycle and group screens are tapped by a different one,
  // 1024, so the two conditions must not be merged.
  const bool wide = width >= 1100;
  const std::string w = std::to_string(width);
  // Lies under this run's own home, so the later count of saved PNG files starts from zero.
  const std::filesystem::path cards = home.root() / "cartas";
  std::filesystem::create_directories(cards);
  AppRunOptions options;
  options.width = width;
  options.height = 900;
  options.limit = std::chrono::seconds(600);
  options.beforeStart = [cards] {
    // The save dialog answers with a file in the walk's own folder.
    SaveCardAction::setDefaultChooserForTesting(
        [cards](std::string name) -> Task<std::optional<std::string>> {
          co_return (cards / name).string();
        });
  };
  runApp(home, backend, "cycle-dashboard-" + w, options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    openCycle(run);
    // The assertions in openCycle end only that function; without this line the walk would go on
    // from the wrong screen.
    if (HasFatalFailure()) return;

    // "Progresso" opens twelve weeks of all groups.
    ASSERT_TRUE(run.tap(width >= 1024 ? "Progresso" : "cycle-progress"));
    ASSERT_TRUE(run.waitForLocation("/ciclo-de-estudos/dashboard?range=12"));
    // Both layouts are accepted here and the expected one is compared below, so a wrong layout is
    // reported as such and not as a load that never ended.
    StudyCycleDashboardScreen* screen = waitForDashboard(run, {Body::desktop, Body::mobile});
    ASSERT_TRUE(screen);
    // Used for every range and group change on this screen. Once another dashboard is opened
    // further down, its controller is bound to a new name.
    auto& c = screen->controller();
    ASSERT_TRUE(c.dashboard);
    EXPECT_EQ(c.dashboard->weeks.size(), 12u);
    EXPECT_EQ(screen->body(), wide ? Body::desktop : Body::mobile);
    ASSERT_TRUE(run.showsSoon("Painel do Ciclo"));
    if (wide) {
      shootWidths(run, "cycle-dashboard", {1280},
                  {"Pulso da semana", "Tempo no ciclo", "Aderência à meta", "Consistência",
                   "Meta x realizado", "Corrida contra o prazo", "OBMEP 2ª fase"},
                  900);
      // The bento grid from 1100, the column below.
      shootWidths(run, "cycle-dashboard", {1099}, {"Pulso da semana", "12 sem"}, 900);
      // One pixel below the threshold: 1099 gives the column and 1100, further down, the grid
      // again. The controller's figures are not asked for again here, just the body.
      ASSERT_TRUE(run.waitFor([&] { return screen->body() == Body::mobile; }));
      ASSERT_TRUE(screen->view());
      EXPECT_LE(screen->view()->get_allocated_width(), MobileWidthGuard::kMaxWidth);
      // From 700 the column's details open in a dialog: a subject's, here.
      {
        SubjectRanking* ranking = nullptr;
        // Scrolls down until the ranking is mapped. A step is 60 % of the visible height, so
        // neighbouring positions overlap and a card is not jumped over: with 800 pixels visible it
        // moves 480. The value is held at the last scroll position, and 30 steps bound the search
        // if the card never appears.
        for (int step = 0; step < 30 && !(ranking = mappedOf<SubjectRanking>(run)); ++step) {
          auto* m = dynamic_cast<DashboardMobileView*>(screen->view());
          ASSERT_TRUE(m);
          auto adj = m->list().get_vadjustment();
          adj->set_value(std::min(adj->get_upper() - adj->get_page_size(),
                                  adj->get_value() + adj->get_page_size() * 0.6));
          ASSERT_TRUE(run.awaitLayout());
        }
        // The rows are read only if the ranking was found. The first row stands for the others.
        ASSERT_TRUE(ranking && !ranking->rows().empty());
        run.reveal(*ranking->rows().front());
        ASSERT_TRUE(run.tapWidget(*ranking->rows().front()));
        // The name tells the dialog from the bottom sheet, which has a different one and is
        // expected at the 600 width.
        ASSERT_TRUE(run.waitFor([&] { return run.named("cycle-dash-detail-dialog") != nullptr; }));
        EXPECT_TRUE(run.showsSoon("Tempo no período"));
        run.shot("cycle-dashboard-subject-dialog", 400);
        ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
        ASSERT_TRUE(run.waitFor([&] { return !run.named("cycle-dash-detail-dialog"); }));
      }
      shootWidths(run, "cycle-dashboard", {1100}, {"Pulso da semana", "12 sem"}, 900);
      // The later casts to the desktop view rest on this wait: the width has to be back at the
      // grid before the walk goes on.
      ASSERT_TRUE(run.waitFor([&] { return screen->body() == Body::desktop; }));
      run.resize(1280, 900);
    } else {
      shootWidths(run, "cycle-dashboard", {600},
                  {"Pulso da semana", "4 sem", "12 sem", "6 meses", "1 ano"}, 900);
      EXPECT_TRUE(run.named("cycle-dash-kpi-pager"));
    }

    // Every card down the page. The view is made again with each new snapshot: its list is
    // looked up each time.
    auto listOf = [&]() -> LazyList* {
      // Covers the two layouts that have a list. Any other view gives null, so call it only while
      // the dashboard shows figures, and do not keep the pointer across a change of range or
      // group.
      Gtk::Widget* v = screen->view();
      if (auto* d = dynamic_cast<DashboardDesktopView*>(v)) return &d->list();
      if (auto* m = dynamic_cast<DashboardMobileView*>(v)) return &m->list();
      return nullptr;
    };
    // The order matters: the search for a title goes on from where the previous one was found and
    // never scrolls up, so a title placed out of page order would be missed.
    for (const char* title : {"Por grupo", "Ritmo da semana", "Por matéria", "Como você estuda",
                              "Precisa de atenção", "Onde você mais investiu"}) {
      Gtk::Widget* shown = nullptr;
      // Looks first and scrolls second, so a title already in view costs no step. The assignment
      // keeps the found widget for the check after the loop.
      for (int step = 0; step < 30 && !(shown = run.shown(title)); ++step) {
        auto adj = listOf()->get_vadjustment();
        adj->set_value(std::min(adj->get_upper() - adj->get_page_size(),
                                adj->get_value() + adj->get_page_size() * 0.6));
        ASSERT_TRUE(run.awaitLayout());
      }
      EXPECT_TRUE(shown) << title;
    }
    run.shot("cycle-dashboard-bottom-" + w);
    // The following steps start at the top, and the searches with the scrollbar only go down.
    listOf()->get_vadjustment()->set_value(0);
    ASSERT_TRUE(run.awaitLayout());

    // The adherence chart: a tap tracks a week (its tooltip), a column opens the week's detail.
    auto* adherence = mappedOf<AdherenceChart>(run);
    ASSERT_TRUE(adherence && adherence->view());
    charts::CartesianChartView& chart = *adherence->view();
    run.reveal(chart);
    ASSERT_TRUE(run.awaitLayout());
    // A copy of the geometry, in the chart's own coordinates. It describes this moment and has to
    // be taken again once the chart may have been laid out differently.
    charts::CartesianLayout l = chart.layoutNow();
    // The timer part of a column is the tappable one.
    std::vector<charts::ColumnBox> timer;
    // Columns of 4 pixels or less are left out, as they are too flat to be hit reliably. This also
    // keeps the click made 2 pixels above a column's foot inside its box.
    for (const auto& col : l.columns)
      if (col.series == dashcharts::kAdherenceTimer && col.box.h > 4) timer.push_back(col);
    // The wide walk opens the last week and then the first, and compares their titles, so it needs
    // two different columns.
    ASSERT_GE(timer.size(), 2u);
    const charts::ColumnBox last = timer.back();
    // Aims at the middle of the box: x = 100 with a width of 20 gives 110.
    ASSERT_TRUE(run.clickAt(chart, last.box.x + last.box.w / 2, last.box.y + last.box.h / 2));
    ASSERT_TRUE(run.waitFor([&] { return chart.chart().tracked().has_value(); }));
    if (wide) {
      // The unchecked cast relies on the desktop body, which the wide branch waited for after its
      // last change of width.
      auto* desktop = static_cast<DashboardDesktopView*>(screen->view());
      // Being open is not the end of the animation, so the progress is read too. The limit is just
      // under 1 to leave room for floating-point rounding.
      ASSERT_TRUE(run.waitFor(
          [&] { return desktop->panel().open() && desktop->panel().progress() >= 0.999; }));
      // Kept as a copy, because the panel's detail is replaced when the next week opens and this
      // title is compared with it.
      const std::string lastTitle = desktop->panel().detail()->title;
      EXPECT_EQ(lastTitle.rfind("Semana de ", 0), 0u);
      EXPECT_TRUE(run.showsSoon(lastTitle));
      EXPECT_TRUE(run.shows("No cronômetro"));
      run.shot("cycle-dashboard-week-panel-" + w, 300);
      // The dim over the grid closes it; then the first week opens in its place.
      Gtk::Widget* scrim = run.named("cycle-dash-detail-scrim");
      ASSERT_TRUE(scrim);
      ASSERT_TRUE(run.clickAt(*scrim, 60, 300));
      // Waits for the slide to end as well; a panel still on its way out could keep its texts and
      // the dim on show and fail the two checks below.
      ASSERT_TRUE(run.waitFor(
          [&] { return !desktop->panel().open() && desktop->panel().progress() <= 0; }));
      EXPECT_FALSE(run.shows("No cronômetro"));
      EXPECT_FALSE(run.named("cycle-dash-detail-scrim"));
      const charts::ColumnBox first = timer.front();
      // Near the foot of the column this time, not in its middle. The boxes come from the layout
      // taken before the panel opened.
      ASSERT_TRUE(run.clickAt(chart, first.box.x + first.box.w / 2, first.box.y + first.box.h - 2));
      // An open panel alone could still hold the last week. The different title is what shows that
      // the click reached another column.
      ASSERT_TRUE(run.waitFor([&] {
        return desktop->panel().open() && desktop->panel().detail()->title != lastTitle;
      }));
      EXPECT_TRUE(run.showsSoon("semana fechada"));
      ASSERT_TRUE(run.tap("cycle-dash-detail-close"));
      ASSERT_TRUE(run.waitFor(
          [&] { return !desktop->panel().open() && desktop->panel().progress() <= 0; }));
      // The legend hides and shows a series; the wheel zooms in, a drag pans.
      l = chart.layoutNow();
      ASSERT_FALSE(l.legend.empty());
      // Copied, so the second click goes to the same spot and asks about the same series after the
      // first one has hidden it.
      const auto item = l.legend.front();
      ASSERT_TRUE(run.clickAt(chart, item.box.x + item.box.w / 2, item.box.y + item.box.h / 2));
      ASSERT_TRUE(run.waitFor([&] { return chart.chart().hidden(item.series); }));
      run.shot("cycle-dashboard-legend-" + w, 300);
      ASSERT_TRUE(run.clickAt(chart, item.box.x + item.box.w / 2, item.box.y + item.box.h / 2));
      ASSERT_TRUE(run.waitFor([&] { return !chart.chart().hidden(item.series); }));
      const double cx = l.plot.x + l.plot.w / 2, cy = l.plot.y + l.plot.h / 2;
      // Button 4 is the wheel turned up in X. Up to four notches are sent, and the loop stops at
      // the first that zooms, which leaves the window as wide as possible for the drag.
      for (int i = 0; i < 4 && !chart.chart().zoomed(); ++i)
        ASSERT_TRUE(run.clickAt(chart, cx, cy, 4));
      ASSERT_TRUE(run.waitFor([&] { return chart.chart().zoomed(); }));
      // Only a change from this value is checked, not its direction or size. It has to be read
      // after the zoom, which may move the start itself.
      const double start = chart.chart().windowStart();
      ASSERT_TRUE(dragAcross(run, chart, static_cast<int>(cx), static_cast<int>(cy), -160));
      ASSERT_TRUE(run.waitFor([&] { return chart.chart().windowStart() != start; }));
      run.shot("cycle-dashboard-zoomed-" + w, 300);
    } else {
      // Below 700 the week opens in a bottom sheet.
      ASSERT_TRUE(run.showsSoon("No cronômetro"));
      EXPECT_TRUE(run.named("cycle-dash-detail-sheet"));
      run.shot("cycle-dashboard-week-sheet-" + w, 400);
      ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
      ASSERT_TRUE(run.waitFor([&] { return !run.named("cycle-dash-detail-sheet"); }));
      // A subject's detail too.
      auto* ranking = mappedOf<SubjectRanking>(run);
      for (int step = 0; step < 30 && !ranking; ++step) {
        auto adj = listOf()->get_vadjustment();
        adj->set_value(std::min(adj->get_upper() - adj->get_page_size(),
                                adj->get_value() + adj->get_page_size() * 0.6));
        ASSERT_TRUE(run.awaitLayout());
        ranking = mappedOf<SubjectRanking>(run);
      }
      ASSERT_TRUE(ranking && !ranking->rows().empty());
      run.reveal(*ranking->rows().front());
      ASSERT_TRUE(run.tapWidget(*ranking->rows().front()));
      ASSERT_TRUE(run.showsSoon("Tempo no período"));
      EXPECT_TRUE(run.named("cycle-dash-detail-sheet"));
      run.shot("cycle-dashboard-subject-sheet-" + w, 400);
      ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
      ASSERT_TRUE(run.waitFor([&] { return !run.named("cycle-dash-detail-sheet"); }));
    }
    // The heat map is searched for from the top down again, in both layouts.
    listOf()->get_vadjustment()->set_value(0);
    ASSERT_TRUE(run.awaitLayout());

    // A day of the heat map, tapped at its cell: the day's figures as the side panel (wide) or
    // a sheet.
    {
      ConsistencyHeatmap* heat = nullptr;
      for (int step = 0; step < 30 && !(heat = mappedOf<ConsistencyHeatmap>(run)); ++step) {
        auto adj = listOf()->get_vadjustment();
        adj->set_value(std::min(adj->get_upper() - adj->get_page_size(),
                                adj->get_value() + adj->get_page_size() * 0.6));
        ASSERT_TRUE(run.awaitLayout());
      }
      ASSERT_TRUE(heat);
      run.reveal(*heat);
      // Revealing may scroll the page, and the click positions are computed from the widget's
      // place after that.
      ASSERT_TRUE(run.awaitLayout());
      // The latest day with time: the narrow map scrolls to the latest weeks.
      const ConsistencyDays days = consistencyDays(c.dashboard->days);
      const HeatmapGrid& grid = heat->grid();
      std::optional<DashDay> record;
      DashDate date;
      // The loop has no break, so a later match replaces an earlier one and the last in the
      // records' order remains. Days without time and days outside the grid's period are passed
      // over.
      for (const auto& [at, day] : days.records)
        if (day.invested_seconds > 0 && grid.inPeriod(at)) {
          record = day;
          date = at;
        }
      ASSERT_TRUE(record);
      // Counts the days from the grid's first day to the chosen one. Seven days fill a column from
      // top to bottom, so n / 7 is the column and n % 7 the row: 17 days after the start is column
      // 2, row 3.
      int n = 0;
      while (addDays(grid.start, n) < date) ++n;
      // Cells are laid out from the drawing's top left: its own widget where it has one.
      Gtk::Widget* drawing = findWidgetByName(*heat, "dash-heatmap-grid");
      if (!drawing) drawing = heat;
      // The step from one cell to the next includes the gap; half a cell more reaches its centre.
      // With a cell of 12 and a step of 15, day 17 gives x = 2 * 15 + 6 = 36 and y = 3 * 15 + 6 =
      // 51 below the label band.
      const double cell = heat->cell(), step = cell + HeatmapGrid::kGap;
      const double x = (n / 7) * step + cell / 2,
                   y = HeatmapGrid::kLabelBand + (n % 7) * step + cell / 2;
      // The pointer comes to the cell, then the tap.
      ASSERT_TRUE(pointTo(run, *drawing, x, y));
      ASSERT_TRUE(run.clickAt(*drawing, x, y));
      // Built from the very record behind the cell, so the check compares the screen with the
      // day's data and needs no fixed figures here.
      const DashDetail expected = DashDetail::day(*record);
      if (wide) {
        auto* desktop = static_cast<DashboardDesktopView*>(screen->view());
        ASSERT_TRUE(run.waitFor(
            [&] { return desktop->panel().open() && desktop->panel().progress() >= 0.999; }));
        EXPECT_EQ(desktop->panel().detail()->title, expected.title);
      } else {
        ASSERT_TRUE(run.waitFor([&] { return run.named("cycle-dash-detail-sheet") != nullptr; }));
      }
      ASSERT_TRUE(run.showsSoon(expected.title));
      EXPECT_TRUE(run.shows(expected.subtitle));
      // The rows are looked for inside the detail alone, since the cards behind it may show the
      // same labels or values.
      Gtk::Widget* body = run.named("cycle-dash-detail");
      ASSERT_TRUE(body);
      expectRows(*body, expected);
      run.shot(std::string("cycle-dashboard-day-") + (wide ? "panel-" : "sheet-") + w, 400);
      if (wide) {
        auto* desktop = static_cast<DashboardDesktopView*>(screen->view());
        ASSERT_TRUE(run.tap("cycle-dash-detail-close"));
        ASSERT_TRUE(run.waitFor(
            [&] { return !desktop->panel().open() && desktop->panel().progress() <= 0; }));
      } else {
        ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
        ASSERT_TRUE(run.waitFor([&] { return !run.named("cycle-dash-detail-sheet"); }));
      }
      listOf()->get_vadjustment()->set_value(0);
      ASSERT_TRUE(run.awaitLayout());
    }

    // Ranges: the chips of the bar.
    ASSERT_TRUE(run.tap("4 sem"));
    // Also asks for the number of weeks: the controller can still be idle with the old figures
    // right after the tap, and that state must not end the wait.
    ASSERT_TRUE(run.waitFor(
        [&] { return !c.loading && c.dashboard && c.dashboard->weeks_requested == 4; }));
    ASSERT_TRUE(run.awaitLayout());
    run.shot("cycle-dashboard-4w-" + w);
    ASSERT_TRUE(run.tap("1 ano"));
    ASSERT_TRUE(run.waitFor(
        [&] { return !c.loading && c.dashboard && c.dashboard->weeks_requested == 52; }));
    EXPECT_EQ(c.range, DashboardRange::w52);
    ASSERT_TRUE(run.awaitLayout());
    run.shot("cycle-dashboard-1y-" + w);

    // A group's ring filters the dashboard to it; the same ring clears the filter again.
    {
      // The group rings are looked for from the current scroll position down, with the same
      // overlapping steps as before.
      GroupRadialChart* groups = nullptr;
      for (int step = 0; step < 30 && !(groups = mappedOf<GroupRadialChart>(run)); ++step) {
        auto adj = listOf()->get_vadjustment();
        adj->set_value(std::min(adj->get_upper() - adj->get_page_size(),
                                adj->get_value() + adj->get_page_size() * 0.6));
        ASSERT_TRUE(run.awaitLayout());
      }
      ASSERT_TRUE(groups && !groups->rows().empty());
      // Copied before the tap, since the chart goes away with its view. The test pairs the first
      // group shown with the first row, so both must keep the same order.
      const std::string first = groups->shown().front().group_id;
      run.reveal(*groups->rows().front());
      ASSERT_TRUE(run.tapWidget(*groups->rows().front()));
      // Compares the controller's filter and the loaded figures. The filter alone says what was
      // asked for, the figures say that the answer for this group has arrived.
      ASSERT_TRUE(run.waitFor([&] {
        return !c.loading && c.groupId == first && c.dashboard && c.dashboard->group_id == first;
      }));
      ASSERT_TRUE(run.awaitLayout());
      run.shot("cycle-dashboard-ring-" + w, 300);
      // The view is made anew for the group's figures: down to the rings again.
      groups = nullptr;
      for (int step = 0; step < 30 && !(groups = mappedOf<GroupRadialChart>(run)); ++step) {
        // Here the layout is awaited before scrolling, so that the new view has its size when the
        // scroll range is read.
        ASSERT_TRUE(run.awaitLayout());
        auto adj = listOf()->get_vadjustment();
        adj->set_value(std::min(adj->get_upper() - adj->get_page_size(),
                                adj->get_value() + adj->get_page_size() * 0.6));
      }
      ASSERT_TRUE(groups);
      ASSERT_FALSE(groups->rows().empty());
      run.reveal(*groups->rows().front());
      ASSERT_TRUE(run.tapWidget(*groups->rows().front()));
      // The filter has to be gone from the request and from the loaded figures alike before the
      // page counts as showing all groups.
      ASSERT_TRUE(run.waitFor(
          [&] { return !c.loading && !c.groupId && c.dashboard && !c.dashboard->group_id; }));
      listOf()->get_vadjustment()->set_value(0);
      ASSERT_TRUE(run.awaitLayout());
    }

    // The image card: a 1080 × 1920 PNG saved. "Exportar" clicked twice as quickly as a double
    // click: the second click, on its way while the formats come in under the pointer, chooses
    // none of them and leaves them open.
    OverlayHost* host = OverlayHost::of(*screen);
    ASSERT_TRUE(host);
    // Remembered so that the double click, and later the closed image screen, can be shown to have
    // left the route alone.
    const std::string dashboardAt = run.location();
    ASSERT_TRUE(run.doubleTap(wide ? "Exportar" : "cycle-dash-export"));
    ASSERT_TRUE(run.showsSoon("Imagem"));
    // That nothing more happens cannot be waited for as a condition, so the second click gets a
    // fixed time to show an effect.
    run.settle(500);
    // Exactly one: zero would mean that the second click closed the formats, two that it opened
    // something on top.
    EXPECT_EQ(host->modalCount(), 1);
    EXPECT_EQ(run.named("image-export-screen"), nullptr);
    EXPECT_EQ(run.location(), dashboardAt);
    run.shot("cycle-dashboard-export-doubled-" + w);
    ASSERT_TRUE(run.tap("Imagem"));
    ASSERT_TRUE(run.showsSoon("Seu Ciclo de Estudos"));
    // Counts the screens instead of asking whether there is one, so that a choice taken twice
    // would show.
    EXPECT_EQ(run.allNamed("image-export-screen").size(), 1u);
    EXPECT_TRUE(run.shows("1 ano. Seu ciclo em uma imagem."));
    run.awaitLayout();
    run.settle(600);
    // The screenshot's path is used for its folder, where the saved card is put beside the
    // pictures.
    const std::filesystem::path shots = run.shot("cycle-dashboard-image-" + w).parent_path();
    ASSERT_TRUE(run.tap("Salvar PNG"));
    ASSERT_TRUE(run.waitFor([&] { return filesIn(cards, ".png") == 1; }));
    const std::filesystem::path saved = firstFileIn(cards, ".png");
    // A search that may only match at position 0 is a test for a prefix. The name carries 52 weeks
    // because "1 ano" is still the chosen range; what follows the prefix is left open.
    EXPECT_EQ(saved.filename().string().rfind("pexaro_ciclo_52sem", 0), 0u) << saved;
    const PngPixels png = readPng(saved);
    EXPECT_EQ(png.width, 1080);
    EXPECT_EQ(png.height, 1920);
    // Replaces the copy from an earlier run; without the option an existing file would make the
    // copy throw.
    std::filesystem::copy_file(saved, shots / ("cycle-card-" + w + ".png"),
                               std::filesystem::copy_options::overwrite_existing);
    if (width >= 700)
      ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    else
      ASSERT_TRUE(run.tap("image-export-close"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("image-export-screen") == nullptr; }));
    // The export's own flag is awaited apart from the closing of its screen, so the next export
    // begins with the previous one finished.
    ASSERT_TRUE(run.waitFor([&] { return !screen->exporting(); }));
    // Time for anything left over to come up before the modals are counted, as zero right after
    // the closing would prove little.
    run.settle(300);
    ASSERT_TRUE(run.awaitLayout());
    EXPECT_EQ(host->modalCount(), 0) << "something stayed stacked over the dashboard";
    EXPECT_EQ(run.location(), dashboardAt);

    // The text and the JSON report.
    ASSERT_TRUE(run.tap(wide ? "Exportar" : "cycle-dash-export"));
    ASSERT_TRUE(run.showsSoon("Exportando 1 ano"));
    run.shot("cycle-dashboard-export-" + w);
    ASSERT_TRUE(run.tap("Texto (TXT)"));
    ASSERT_TRUE(run.showsSoon("Preview Texto"));
    EXPECT_TRUE(run.shows("pexaro_ciclo_52sem.txt"));
    const std::string text = previewContent(run);
    EXPECT_EQ(text.rfind("═══", 0), 0u);
    EXPECT_NE(text.find("Período: 1 ano"), std::string::npos);
    EXPECT_NE(text.find("── SEMANA A SEMANA"), std::string::npos);
    run.shot("cycle-dashboard-text-" + w, 300);
    ASSERT_TRUE(run.tap("text-preview-close"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("text-preview-screen") == nullptr; }));
    ASSERT_TRUE(run.waitFor([&] { return !screen->exporting(); }));
    run.settle(300);
    ASSERT_TRUE(run.awaitLayout());
    ASSERT_TRUE(run.tap(wide ? "Exportar" : "cycle-dash-export"));
    ASSERT_TRUE(run.showsSoon("JSON"));
    ASSERT_TRUE(run.tap("JSON"));
    ASSERT_TRUE(run.showsSoon("Preview JSON"));
    // With exceptions turned off, an empty or broken preview gives a discarded value, which the
    // next check rejects as a normal test failure.
    const auto json = nlohmann::json::parse(previewContent(run), nullptr, false);
    ASSERT_TRUE(json.is_object());
    EXPECT_EQ(json["schema"], "pexaro.study_cycle.dashboard/1");
    EXPECT_EQ(json["range"]["weeks"], 52);
    // The range object states the weeks asked for; this counts the entries really written, so
    // weeks left out of the report would be noticed.
    EXPECT_EQ(json["weeks"].size(), 52u);
    run.shot("cycle-dashboard-json-" + w, 300);
    ASSERT_TRUE(run.tap("text-preview-close"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("text-preview-screen") == nullptr; }));
    ASSERT_TRUE(run.waitFor([&] { return !screen->exporting(); }));
    // The address still says 12 although a year is on show: the chips, the rings and the exports
    // have changed the controller without changing the route.
    ASSERT_TRUE(run.waitForLocation("/ciclo-de-estudos/dashboard?range=12"));

    // One group's dashboard from its own screen, then all groups again.
    const std::string enem =
        run.select("study_cycle_groups", {{"label", "ENEM"}})[0]["id"].get<std::string>();
    run.router().go("/ciclo-de-estudos/" + enem);
    ASSERT_TRUE(run.waitForLocation("/ciclo-de-estudos/" + enem));
    ASSERT_TRUE(run.showsSoon("ENEM"));
    StudyGroupDetailScreen* detail = nullptr;
    // The lambda assigns and tests in one expression, so the wait ends when the screen is mapped
    // and leaves its pointer behind.
    ASSERT_TRUE(run.waitFor([&] { return (detail = mappedOf<StudyGroupDetailScreen>(run)); }));
    // The group screen can open prompts of its own, which would lie over the menu tapped next.
    closePrompts(run, detail);
    ASSERT_TRUE(run.tap(width >= 1024 ? "group-desktop-menu" : "group-menu"));
    ASSERT_TRUE(run.showsSoon("Progresso deste grupo"));
    ASSERT_TRUE(run.tap("Progresso deste grupo"));
    ASSERT_TRUE(run.waitForLocation("/ciclo-de-estudos/dashboard?range=12&group=" + enem));
    // This is another dashboard, opened with a group in its address, so the screen and its
    // controller are fetched again.
    screen = waitForDashboard(run, {Body::desktop, Body::mobile});
    ASSERT_TRUE(screen);
    auto& g = screen->controller();
    // Also guards the dereference below: both the figures and their group have to exist.
    ASSERT_TRUE(g.dashboard && g.dashboard->group_id);
    EXPECT_EQ(*g.dashboard->group_id, enem);
    EXPECT_EQ(g.dashboard->groups.size(), 1u);
    run.shot("cycle-dashboard-group-" + w);
    ASSERT_TRUE(run.tap(wide ? "Todos os grupos" : "cycle-dash-all-groups"));
    // As with the ring, the filter and the figures must both have lost the group; the number of
    // groups, one before and two after, confirms it.
    ASSERT_TRUE(run.waitFor(
        [&] { return !g.loading && g.dashboard && !g.dashboard->group_id && !g.groupId; }));
    EXPECT_EQ(g.dashboard->groups.size(), 2u);
    ASSERT_TRUE(run.awaitLayout());
    // The two layouts offer the way back differently: a text in the grid, a named button in the
    // column. Neither may remain once no group is set.
    EXPECT_FALSE(wide ? run.shows("Todos os grupos")
                      : run.named("cycle-dash-all-groups") != nullptr);

    // The backend gone: a forced refresh keeps the figures and marks them as the saved copy.
    backend.stop();
    ASSERT_TRUE(run.tap(wide ? "Atualizar" : "cycle-dash-refresh"));
    // The end of loading alone would also be true before the refresh began; the stale mark appears
    // with its outcome.
    ASSERT_TRUE(run.waitFor([&] { return !g.loading && g.stale; }));
    ASSERT_TRUE(run.showsSoon("Offline, mostrando dados salvos"));
    // With figures at hand a failed refresh is not an error state: the dashboard stays filled and
    // the error stays unset.
    EXPECT_TRUE(g.dashboard);
    EXPECT_FALSE(g.error);
    run.shot("cycle-dashboard-stale-" + w, 300);
  });
}

TEST_P(CycleDashboardWalk, NoCycleAndNoBackend) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  const std::string w = std::to_string(width);
  AppRunOptions options;
  options.width = width;
  options.height = 860;
  options.limit = std::chrono::seconds(300);
  runApp(home, backend, "cycle-dashboard-empty-" + w, options, [&](AppRun& run) {
    signInAs(run, "aluno@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.router().push("/ciclo-de-estudos/dashboard?range=26");
    // Only the empty body is accepted, so figures or an error for this account end in a failed
    // wait.
    StudyCycleDashboardScreen* screen = waitForDashboard(run, {Body::empty});
    ASSERT_TRUE(screen);
    // The range in the address must reach the controller even though there is no cycle to show it
    // for.
    EXPECT_EQ(screen->controller().range, DashboardRange::w26);
    ASSERT_TRUE(run.showsSoon("Monte seu ciclo primeiro"));
    run.shot("cycle-dashboard-no-cycle-" + w);
    ASSERT_TRUE(run.tap("Criar meu ciclo"));
    ASSERT_TRUE(run.waitForLocation("/ciclo-de-estudos"));

    // Nothing stored for 4 weeks and the backend gone: the error, and a retry that tries again.
    backend.stop();
    // Asks for 4 weeks and not the 26 requested above, so an answer kept from that visit does not
    // belong to this request.
    run.router().push("/ciclo-de-estudos/dashboard?range=4");
    // The empty body is accepted by the wait as well, so that showing it by mistake fails in the
    // comparison below and not after a timeout.
    screen = waitForDashboard(run, {Body::error, Body::empty});
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->body(), Body::error);
    ASSERT_TRUE(run.showsSoon("Não deu para carregar"));
    EXPECT_TRUE(run.shows("Não foi possível carregar o painel. Tente novamente."));
    run.shot("cycle-dashboard-offline-" + w);
    // The body is the error before and after the retry, so it cannot tell whether the tap did
    // anything. The count of requests, read before the tap, can.
    const int64_t before = screen->controller().requests();
    ASSERT_TRUE(run.tap("Tentar de novo"));
    ASSERT_TRUE(run.waitFor(
        [&] { return screen->controller().requests() > before && !screen->controller().loading; }));
    EXPECT_EQ(screen->body(), Body::error);
  });
}

// Both tests run at each width. 600 lies below the limits 700, 1024 and 1100 used in the walk and
// 1280 above them; the widths right at 1100 are visited inside the wide run.
INSTANTIATE_TEST_SUITE_P(Widths, CycleDashboardWalk, ::testing::Values(600, 1280));

}  // namespace
}  // namespace pexaro::test
