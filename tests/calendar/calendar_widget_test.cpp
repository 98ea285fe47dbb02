// The calendar's views as widgets, under Xvfb and on a fake clock: the live countdown's ticker,
// the agenda card's pills, the month grid's range, rows and taps, and the detail panel's rows.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <chrono>
#include <functional>
#include <memory>

#include "calendar_fixture.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/look_motion.h"
#include "features/screens/calendar/widgets/calendar_detail.h"
#include "features/screens/calendar/widgets/calendar_month.h"
#include "features/screens/calendar/widgets/calendar_views.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

// Builds the calendar widgets, alone or inside GTK windows, and judges them by the text they show
// and the state they report. A global environment prepares the UI kit before the first test, and
// the fixture skips a test when there is no display. Events come from one small builder and are
// dated relative to a clock that moves only when a test moves it, so "today" is the fixture's 10
// March 2026. The month grid test adds a backend fixture, because its controller loads the events
// through a service.
struct CalendarUiKit : ::testing::Environment {
  void SetUp() override {
    // The same condition as in the fixture's SetUp: without a display the kit is not prepared and
    // the tests skip.
    if (test::gtkAvailable()) prepareUiKit();
  }
};
// Only the initialiser matters: it registers the environment during static initialisation, before
// the tests run. GoogleTest takes ownership of the object, so nothing here deletes it.
const auto* const kCalendarUiKit = ::testing::AddGlobalTestEnvironment(new CalendarUiKit);

// A fragment is enough for a match, so a negative check with a short text is the stricter one:
// "fase" absent rules out "2a fase" and any other stage.
bool calShows(Gtk::Widget& root, const std::string& text) {
  return test::findWidgetContainingText(root, text) != nullptr;
}

// Gives each event the same id "w", so a test that needs a second, different event must change the
// id itself. Stage, national flag, olympiad and all-day flag keep their defaults until a test sets
// them.
CalendarEvent calWidgetEvent(CalendarEventType type, DateTime start, DateTime end) {
  CalendarEvent e;
  e.id = "w";
  e.olympiadId = "o";
  e.type = type;
  e.title = "Prova da OBMEP";
  e.startDate = start;
  e.endDate = end;
  return e;
}

class CalendarWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so no widget is built without a display.
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  }
  // Built with the fixture, before the body runs, so DateTime::now() already reads the fixture's
  // instant. Each test gets a new one, and a clock moved by one test does not reach the next.
  test::FakeClock clock_{test::calFixtureNowMs()};
};

TEST_F(CalendarWidgetTest, CountdownTicksEachSecondAndStopsAtZero) {
  // 2 days and 3 hours are 51 hours; with 4 min 5 s that makes 183,845 s, given in microseconds.
  // The LL suffix keeps the product in 64 bits, as 183,845,000,000 does not fit in 32.
  const DateTime start = DateTime::now().addUs(((2LL * 24 + 3) * 3600 + 4 * 60 + 5) * 1'000'000);
  CalendarLiveCountdown card(calWidgetEvent(CalendarEventType::prova, start, start), {}, false);
  EXPECT_TRUE(card.ticking());
  EXPECT_TRUE(calShows(card, "SUA PRÓXIMA PROVA"));
  EXPECT_TRUE(calShows(card, "dias"));
  EXPECT_TRUE(calShows(card, "05"));
  // From 183,845 s to 183,844 s: the seconds shown go from 05 to 04.
  clock_.advance(std::chrono::seconds(1));
  EXPECT_EQ(card.remainingUs() / 1'000'000, (2 * 24 + 3) * 3600 + 4 * 60 + 4);
  EXPECT_TRUE(calShows(card, "04"));

  // An exam at midnight, 2.5 s away: the clock reaches zero, the ticker stops and the card
  // shows the running exam.
  clock_.setNowMs(DateTime::local(2026, 3, 10, 23, 59, 57).epochMs() + 500);
  const DateTime midnight = DateTime::local(2026, 3, 11);
  // Starts 2.5 s before its event, half a second off the whole second, so the end of the count
  // falls between two ticks.
  CalendarLiveCountdown near(calWidgetEvent(CalendarEventType::prova, midnight, midnight), {},
                             true);
  EXPECT_TRUE(near.ticking());
  clock_.advance(std::chrono::seconds(2));
  // 2.5 s less 2 s leaves 500 ms, which is 500,000 µs.
  EXPECT_EQ(near.remainingUs(), 500'000);
  // This second ends half a second past midnight. The remainder must read 0 and not -500,000, and
  // the ticker must have stopped without a call from outside.
  clock_.advance(std::chrono::seconds(1));
  EXPECT_EQ(near.remainingUs(), 0);
  EXPECT_FALSE(near.ticking());
  EXPECT_TRUE(calShows(near, "ACONTECENDO AGORA"));
  // Back to 10 March: the clock had passed into the 11th, and the next card needs a day inside 7
  // to 11 March with one day left.
  clock_.setNowMs(test::calFixtureNowMs());

  // A running event shows the live strip and starts no ticker.
  CalendarLiveCountdown live(
      calWidgetEvent(CalendarEventType::inscricao, DateTime::local(2026, 3, 7),
                     DateTime::local(2026, 3, 11)),
      {}, false);
  EXPECT_FALSE(live.ticking());
  EXPECT_TRUE(calShows(live, "INSCRIÇÕES ABERTAS"));
  EXPECT_TRUE(calShows(live, "Resta 1 dia"));
  // The same id changes nothing; another event restarts the count.
  CalendarEvent other = calWidgetEvent(CalendarEventType::prova, start, start);
  other.id = "other";
  // `start` lies 51 hours after the instant the clock was set back to, so the new event is still
  // to come and a card that had no ticker must start one.
  live.setEvent(other);
  EXPECT_TRUE(live.ticking());
  EXPECT_TRUE(calShows(live, "SUA PRÓXIMA PROVA"));
}

TEST_F(CalendarWidgetTest, AgendaCardPills) {
  // Start and end are the same date, today, and the event covers that whole day: hence both
  // "Acontecendo" and "Prova hoje".
  CalendarEvent e = calWidgetEvent(CalendarEventType::prova, DateTime::local(2026, 3, 10),
                                   DateTime::local(2026, 3, 10));
  e.stage = 2;
  e.isNational = true;
  CalendarEventCard card(e, {}, false);
  for (const char* text :
       {"Prova", "2a fase", "Acontecendo", "Olimpíada", "10/03", "Nacional", "Prova hoje"})
    EXPECT_TRUE(calShows(card, text)) << text;
  // Every value behind an optional pill is now turned round: stage 0 means no stage, the national
  // flag is off, and the 20th is ten days ahead, so nothing is happening yet.
  e.stage = 0;
  e.isNational = false;
  // With no olympiad data the first card fell back on the plain word "Olimpíada".
  e.olympiad = OlympiadInfo{"o", "Olimpíada Brasileira de Matemática", "OBMEP", "obmep", {}};
  e.startDate = DateTime::local(2026, 3, 20);
  e.endDate = DateTime::local(2026, 3, 20);
  CalendarEventCard later(e, {}, true);
  EXPECT_FALSE(calShows(later, "fase"));
  EXPECT_FALSE(calShows(later, "Acontecendo"));
  EXPECT_TRUE(calShows(later, "OBMEP"));
  EXPECT_FALSE(calShows(later, "Nacional"));
  EXPECT_TRUE(later.selected());
}

// The agenda and the rails are built again on every choice: a card or chip built for the newly
// chosen entry eases from the look its key showed before, one built unchanged does not move,
// and the first build shows every look at once.
TEST_F(CalendarWidgetTest, ARebuiltCardOrChipEasesFromWhatItShowedBefore) {
  const CalendarEvent e = calWidgetEvent(CalendarEventType::prova, DateTime::local(2026, 3, 10),
                                         DateTime::local(2026, 3, 10));
  // One row for each kind of widget. `build` takes the chosen flag and the memory, so the same
  // three steps run on a card and on a chip, which differ here only in how long they ease.
  struct Case {
    const char* what;
    std::function<Surface*(bool, const LookMemory&)> build;
    std::chrono::milliseconds duration;
  };
  const Case cases[] = {
      {"event card",
       [&](bool on, const LookMemory& m) {
         return Gtk::make_managed<CalendarEventCard>(
             e, [] {}, on, &m);
       },
       std::chrono::milliseconds(170)},
      {"rail chip",
       [](bool on, const LookMemory& m) {
         // The key must be the same in each build: it is how a new chip finds the look of the one
         // it replaces.
         return calendarRailChip(
             "Provas", on, [] {}, 3, std::nullopt, std::nullopt, &m, "rail:type:Provas");
       },
       std::chrono::milliseconds(180)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Outlives the three widgets of one case and is the only link between them; each case starts
    // with an empty one.
    LookMemory memory;
    Surface* first = c.build(false, memory);
    LookMotion* look = LookMotion::find(*first, "selected");
    ASSERT_TRUE(look);
    EXPECT_EQ(look->duration(), c.duration);
    EXPECT_EQ(look->value(), 0);
    EXPECT_FALSE(look->animating()) << "first shown: at its look at once";
    // Never put in a container, so the test deletes it. It goes before the next build, as when a
    // list is rebuilt: only the memory still knows it showed 0.
    delete first;

    Gtk::OffscreenWindow window;
    Surface* chosen = c.build(true, memory);
    window.add(*chosen);
    window.show_all();
    look = LookMotion::find(*chosen, "selected");
    ASSERT_TRUE(look);
    // Read before the main loop runs again, so the motion is caught at its beginning: from the
    // remembered 0 towards 1.
    EXPECT_EQ(look->startValue(), 0);
    EXPECT_EQ(look->target(), 1);
    EXPECT_LT(look->value(), 1) << "a new choice must not switch at once";
    // Waits for the end of the motion, as the next build must find 1 in the memory and not a value
    // halfway.
    EXPECT_TRUE(test::runUntil([&] { return look->value() == 1; }));
    window.remove();
    delete chosen;

    // Chosen before and chosen now: start and target are both 1, so there is nothing to ease.
    Surface* again = c.build(true, memory);
    look = LookMotion::find(*again, "selected");
    EXPECT_EQ(look->startValue(), 1);
    EXPECT_FALSE(look->animating());
    delete again;
  }
}

// The widget fixture comes first in the base list, so the fake clock is in place before the
// backend fixture is built and is destroyed after it.
class CalendarGridTest : public CalendarWidgetTest, public test::CalendarBackendFixture {};

TEST_F(CalendarGridTest, MonthGridRangeRowsAndTaps) {
  auto controller = std::make_shared<CalendarController>(&service_);
  // The controller starts to load by itself. The wait comes before the grid is built and the
  // events of a day are counted.
  ASSERT_TRUE(test::runUntil([&] { return !controller->isLoading(); }));
  Gtk::Window window;
  auto* grid = Gtk::make_managed<CalendarMonthGrid>(controller);
  window.add(*grid);
  window.set_default_size(448, 500);
  window.show_all();
  // Lets GTK give the grid its size; the cell positions and clicks below depend on that.
  test::processGtkEvents();
  EXPECT_EQ(grid->shownYear(), 2026);
  EXPECT_EQ(grid->shownMonth(), 3);
  int minimum = 0, natural = 0;
  grid->get_preferred_height(minimum, natural);
  // Weeks start on Monday and 1 March is a Sunday: 6 blank cells and 31 days make 37, more than
  // the 35 of five rows. The height is 48 + 34 + 348 = 430.
  EXPECT_EQ(natural, 48 + 34 + 58 * 6);  // March 2026 needs six rows

  // A tap on a day selects it; a blank cell of a neighbouring month does nothing.
  grid->tapDay(12);
  EXPECT_EQ(controller->selectedDay().fields().day, 12);
  EXPECT_EQ(controller->getEventsForDay(controller->selectedDay()).size(), 2u);
  // 32 is past the 31 days of March, so the 12th stays selected.
  grid->tapDay(32);
  EXPECT_EQ(controller->selectedDay().fields().day, 12);
  // Asks the grid where the 9th is and clicks there, so this goes through real pointer input,
  // which tapDay skips. The check on x stops the test if the cell has no place.
  auto [x, y] = grid->dayCentre(9);
  ASSERT_GT(x, 0);
  ASSERT_TRUE(test::clickAt(*grid, x, y));
  EXPECT_EQ(controller->selectedDay().fields().day, 9);
  // y is 111: past the 48 and 34 above the rows, then 29, half of a 58-high row. x = 10 falls in
  // the first column.
  ASSERT_TRUE(
      test::clickAt(*grid, 10, 48 + 34 + 29));  // Monday 1st is blank: March starts on Sunday
  EXPECT_EQ(controller->selectedDay().fields().day, 9);

  // The range is January of this year to December of the next.
  int steps = 0;
  while (grid->previous()) ++steps;
  // March to February to January; the third call returns false and leaves the month as it is.
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(grid->shownMonth(), 1);
  EXPECT_FALSE(grid->previous());
  while (grid->next()) ++steps;
  EXPECT_EQ(grid->shownYear(), 2027);
  EXPECT_EQ(grid->shownMonth(), 12);
  // Paging also moves the controller's focused day, so the two stay on the same month.
  EXPECT_EQ(controller->focusedDay().fields().month, 12);
  EXPECT_FALSE(grid->next());
  grid->get_preferred_height(minimum, natural);
  // 1 December 2027 is a Wednesday: 2 blanks and 31 days make 33 cells, which fit in five rows,
  // 372 high.
  EXPECT_EQ(natural, 48 + 34 + 58 * 5);  // December 2027: five rows
  // Runs what is still queued while the window and the controller exist.
  test::drainMainContext();
}

TEST_F(CalendarWidgetTest, DetailPanelRows) {
  // Both ends count, so the 3rd to the 7th is 5 days, and on the 10th the registration is already
  // closed.
  CalendarEvent e = calWidgetEvent(CalendarEventType::inscricao, DateTime::local(2026, 3, 3),
                                   DateTime::local(2026, 3, 7));
  e.allDay = true;
  e.stage = 2;
  e.olympiad = OlympiadInfo{"o", "Olimpíada Brasileira de Física", "OBF", "obf", {}};
  bool closed = false;
  Gtk::Window window;
  auto* panel = calendarEventDetailPanel(
      e, [&] { closed = true; }, false);
  window.add(*panel);
  window.show_all();
  for (const char* text : {"Detalhes do evento", "2ª Fase", "Olimpíada Brasileira de Física",
                           "Data", "3–7 de março de 2026", "Duração", "5 dias", "Inscrição por",
                           "Escola", "Pago", "Inscrição: Escola", "Inscrições encerradas"})
    EXPECT_TRUE(calShows(*panel, text)) << text;
  // Rows without data are left out: an all-day event has no time, and this one has neither
  // description nor official page.
  EXPECT_FALSE(calShows(*panel, "Horário"));
  EXPECT_FALSE(calShows(*panel, "Descrição"));
  EXPECT_FALSE(calShows(*panel, "Ver página oficial"));
  auto* close = test::findWidgetByName(*panel, "calendar-detail-close");
  ASSERT_TRUE(close);
  // Taps the surface directly; the callback given to the panel must run within the call, as
  // `closed` is read right after it.
  dynamic_cast<Surface*>(close)->tap();
  EXPECT_TRUE(closed);

  // Starts and ends at the same moment, 10:00, so a time row appears and the duration row does
  // not. From the 10th to the 12th is 2 days.
  CalendarEvent timed = calWidgetEvent(CalendarEventType::prova, DateTime::local(2026, 3, 12, 10),
                                       DateTime::local(2026, 3, 12, 10));
  timed.description = "Prova na escola.";
  timed.officialUrl = "https://www.obmep.org.br";
  Gtk::Window second;
  auto* other = calendarEventDetailPanel(timed, {}, false);
  second.add(*other);
  second.show_all();
  EXPECT_TRUE(calShows(*other, "Horário"));
  EXPECT_TRUE(calShows(*other, "10:00"));
  EXPECT_FALSE(calShows(*other, "Duração"));
  EXPECT_TRUE(calShows(*other, "Descrição"));
  EXPECT_TRUE(calShows(*other, "Ver página oficial"));
  EXPECT_TRUE(calShows(*other, "Prova em 2 dias"));
}

}  // namespace
}  // namespace pexaro
