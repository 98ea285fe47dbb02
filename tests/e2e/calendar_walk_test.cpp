// The olympiad calendar through the whole app against the development backend: a student opens
// it from the Today page and walks the agenda with its countdown, the filters, the detail
// column and sheet, the month views with their swipes and the refresh cooldown, wide and narrow
// (and on both sides of 1080 and 700); a visitor with the backend gone sees the error state.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <csignal>
#include <fstream>
#include <string>

#include "backend/devbackend_process.h"
#include "core/router/router.h"
#include "core/services/cache_service.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/pull_to_refresh.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "features/exports/pdf_preview.h"
#include "features/screens/calendar/services/calendar_pdf_service.h"
#include "features/screens/calendar/services/calendar_service.h"
#include "features/screens/calendar/widgets/calendar_month.h"
#include "features/screens/calendar/widgets/calendar_screen.h"
#include "features/screens/calendar/widgets/calendar_view_rules.h"
#include "features/screens/calendar/widgets/calendar_views.h"
#include "support/gtk_helpers.h"

namespace pexaro::test {
namespace {

CalendarScreen& calScreenOf(AppRun& run) {
  CalendarScreen* screen = nullptr;
  EXPECT_TRUE(run.waitFor(
      [&] {
        screen = mappedOf<CalendarScreen>(run);
        return screen && screen->controller().hasEvents() && !screen->controller().isLoading();
      },
      std::chrono::seconds(20)))
      << "the calendar did not load";
  if (!screen) throw std::runtime_error("no calendar screen");
  // The body follows on the next turns: the agenda's summary (wide) or heading (narrow).
  EXPECT_TRUE(
      run.waitFor([&] { return run.shows("datas pela frente") || run.shows("A agenda inteira"); },
                  std::chrono::seconds(30)));
  EXPECT_TRUE(run.awaitLayout());
  return *screen;
}

// No sheet or dialog open over the calendar.
bool calModalsClosed(AppRun& run) {
  auto* screen = mappedOf<CalendarScreen>(run);
  OverlayHost* host = screen ? OverlayHost::of(*screen) : nullptr;
  return host && host->modalCount() == 0;
}

// A horizontal drag across the grid, as the pointer makes it.
void calSwipeGrid(CalendarMonthGrid& grid, double dx) {
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(grid.gobj()));
  ASSERT_TRUE(window);
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(GTK_WIDGET(grid.gobj())));
  const double y = CalendarMonthGrid::kHeaderHeight + CalendarMonthGrid::kWeekdayHeight + 60;
  const double x0 = grid.get_allocated_width() / 2.0 - dx / 2;
  for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    event->button.window = GDK_WINDOW(g_object_ref(window));
    event->button.send_event = TRUE;
    event->button.time = GDK_CURRENT_TIME;
    event->button.x = type == GDK_BUTTON_PRESS ? x0 : x0 + dx;
    event->button.y = y;
    event->button.button = 1;
    if (type == GDK_BUTTON_RELEASE) event->button.state = GDK_BUTTON1_MASK;
    if (seat) gdk_event_set_device(event, gdk_seat_get_pointer(seat));
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
  processGtkEvents();
}

// Stands in for the print dialog: keeps what it was handed.
struct CalPdfCapture : PdfPreview {
  std::vector<std::pair<std::string, std::string>> shown;  // name, bytes
  Task<void> show(std::string bytes, std::string name) override {
    shown.emplace_back(std::move(name), std::move(bytes));
    co_return;
  }
};

void calExportPdf(AppRun& run, CalPdfCapture& capture, bool dialog, const std::string& pick,
                  const std::string& expectedName) {
  SCOPED_TRACE("PDF at " + std::to_string(run.width()));
  const size_t before = capture.shown.size();
  ASSERT_TRUE(run.tap("calendar-pdf-button"));
  ASSERT_TRUE(run.showsSoon("O que você quer no PDF?"));
  EXPECT_TRUE(run.waitFor([&] {
    return (run.named("calendar-pdf-dialog") != nullptr) == dialog &&
           run.shows("Só o que ainda vai acontecer");
  }));
  EXPECT_TRUE(run.shows("incluindo o que está rolando agora"));
  EXPECT_TRUE(run.shows("o que já passou sai em cinza"));
  run.shot(dialog ? "calendar-pdf-dialog" : "calendar-pdf-sheet", 200);
  if (dialog) {
    if (pick != "Só o que ainda vai acontecer") ASSERT_TRUE(run.tap(pick));
    ASSERT_TRUE(run.tap("calendar-pdf-generate"));
  } else {
    ASSERT_TRUE(run.tap(pick));
  }
  EXPECT_TRUE(run.showsSoon("Montando o PDF do calendário..."));
  ASSERT_TRUE(run.waitFor([&] { return capture.shown.size() > before; }, std::chrono::seconds(30)));
  EXPECT_EQ(capture.shown.back().first, expectedName);
  EXPECT_EQ(capture.shown.back().second.substr(0, 5), "%PDF-");
  std::ofstream(run.shot("calendar-pdf-done", 0).parent_path() / (expectedName + ".pdf"),
                std::ios::binary)
      << capture.shown.back().second;
  EXPECT_TRUE(run.waitFor([&] { return calModalsClosed(run); })) << "the PDF choice stays open";
}

int calMonthIndexOf(const CalendarMonthGrid& g) {
  return g.shownYear() * 12 + g.shownMonth();
}

void calWalkMonthView(AppRun& run, CalendarScreen& screen, bool dialog, const std::string& shot) {
  SCOPED_TRACE(shot + " at " + std::to_string(run.width()));
  ASSERT_TRUE(run.tap("calendar-month-button"));
  CalendarMonthGrid* grid = nullptr;
  ASSERT_TRUE(run.waitFor([&] { return mappedOf<CalendarMonthGrid>(run) != nullptr; }));
  run.shot(shot + "-open", 500);  // one painted frame gives the sheet's content its room
  // The grid on show, once the sheet or dialog has given it its room.
  run.waitFor(
      [&] {
        grid = nullptr;
        for (Gtk::Widget* w : findAllWidgets(run.window(), [](Gtk::Widget& w) {
               return w.get_mapped() && dynamic_cast<CalendarMonthGrid*>(&w) != nullptr;
             }))
          if (!grid || w->get_allocated_width() > grid->get_allocated_width())
            grid = dynamic_cast<CalendarMonthGrid*>(w);
        return grid && grid->get_allocated_width() > 200;
      },
      std::chrono::seconds(5));
  ASSERT_TRUE(grid);
  EXPECT_GT(grid->get_allocated_width(), 200) << "the grid has its room";
  EXPECT_EQ(run.named("calendar-month-dialog") != nullptr, dialog);
  EXPECT_EQ(run.named("calendar-month-sheet") != nullptr, !dialog);
  if (dialog) EXPECT_TRUE(run.shows("O mês inteiro"));
  const int start = calMonthIndexOf(*grid);
  calSwipeGrid(*grid, -160);  // to the left: the next month
  EXPECT_EQ(calMonthIndexOf(*grid), start + 1);
  EXPECT_TRUE(run.waitFor([&] { return !grid->sliding(); }));
  calSwipeGrid(*grid, 160);
  EXPECT_EQ(calMonthIndexOf(*grid), start);
  EXPECT_TRUE(run.waitFor([&] { return !grid->sliding(); }));
  // The first day with an event of the shown month, picked with the pointer.
  const DateTime focused = screen.controller().focusedDay();
  int day = 0;
  for (int d = 1; d <= 28 && !day; ++d)
    if (!screen.controller()
             .getEventsForDay(DateTime::local(grid->shownYear(), grid->shownMonth(), d))
             .empty())
      day = d;
  if (!day) day = 15;
  auto [x, y] = grid->dayCentre(day);
  ASSERT_TRUE(clickAt(*grid, x, y));
  EXPECT_TRUE(run.waitFor([&] { return screen.controller().selectedDay().fields().day == day; }))
      << screen.controller().selectedDay().fields().day << " instead of " << day;
  EXPECT_EQ(screen.controller().focusedDay().fields().month, focused.fields().month);
  if (screen.controller()
          .getEventsForDay(DateTime::local(grid->shownYear(), grid->shownMonth(), day))
          .empty())
    EXPECT_TRUE(run.shows("Nada marcado em"));
  else
    EXPECT_NE(run.named("calendar-day-row"), nullptr);
  run.shot(shot, 300);
  OverlayHost::of(screen)->closeTopModal();
  EXPECT_TRUE(run.waitFor([&] {
    return calModalsClosed(run) && !mappedOf<CalendarMonthGrid>(run);
  })) << "the month view stays";
}

// Friday 1 January 2027 at 00:15 UTC, still 31 December in Brasília: the device's year (on a
// machine on UTC) is already the new one while the backend's day is the old year's last.
constexpr long long kCalendarWalkNowMs = 1798762500000;

TEST(CalendarWalk, StudentWalksTheCalendarWideAndNarrow) {
  DevBackendProcess backend{DevBackendProcess::at(kCalendarWalkNowMs)};
  AppHome home;
  AppRunOptions options;
  options.limit = std::chrono::seconds(420);
  auto capture = std::make_shared<CalPdfCapture>();
  options.beforeStart = [capture] { setPdfPreview(capture); };
  runApp(home, backend, "calendar", options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    // The Today page's events card opens the calendar.
    ASSERT_TRUE(run.showsSoon("Calendário", std::chrono::seconds(20)));
    ASSERT_TRUE(run.tap("Calendário"));
    ASSERT_TRUE(run.waitForLocation("/calendario-olimpico"));
    CalendarScreen& screen = calScreenOf(run);
    CalendarController& c = screen.controller();

    // Wide: rail, featured countdown, summary and agenda.
    EXPECT_TRUE(screen.wideLayout());
    for (const char* text : {"Filtros", "TIPO DE EVENTO", "OLIMPÍADA", "Tudo", "Provas",
                             "datas pela frente", "Clica num evento"})
      EXPECT_TRUE(run.shows(text)) << text;
    ASSERT_TRUE(run.named("calendar-live-countdown"));
    EXPECT_TRUE(run.named("calendar-clock") || run.named("calendar-live-strip"));
    run.shot("calendar-agenda", 600);
    // The idle detail lists every open registration its headline counts.
    const auto open = c.openInscriptions();
    ASSERT_FALSE(open.empty());
    EXPECT_TRUE(run.shows(calendarOpenInscriptionsText(open.size())));
    const auto closing = findAllWidgets(run.window(), [](Gtk::Widget& w) {
      return w.get_mapped() && w.get_name() == "calendar-closing-row";
    });
    EXPECT_EQ(closing.size(), open.size());

    // Filters by type and by olympiad, and "limpar".
    // The rail is rebuilt on a later turn of the loop (later still on a busy machine): each step
    // waits for the state it checks.
    ASSERT_TRUE(run.tap("Provas"));
    EXPECT_TRUE(run.waitFor([&] { return c.typeFilter() == CalendarEventType::prova; }));
    EXPECT_TRUE(run.showsSoon("limpar"));
    // Only "Tudo" and "Provas" stay among the type rows.
    const auto isRailRow = [](Gtk::Widget& w) {
      return w.get_mapped() && w.get_name() == "calendar-rail-row";
    };
    const auto railRows = [&] { return findAllWidgets(run.window(), isRailRow).size(); };
    EXPECT_TRUE(run.waitFor([&] { return railRows() == 2u + 1u + c.olympiadOptions().size(); }))
        << railRows();
    ASSERT_TRUE(run.tap("limpar"));
    EXPECT_TRUE(run.waitFor([&] { return !c.typeFilter(); }));
    const auto options = c.olympiadOptions();
    ASSERT_GE(options.size(), 2u);
    ASSERT_TRUE(run.tap(options[0].olympiad.shortName));
    EXPECT_TRUE(run.waitFor([&] { return c.olympiadFilter() == options[0].olympiad.id; }));
    ASSERT_TRUE(run.tap("Todas"));
    EXPECT_TRUE(run.waitFor([&] { return !c.olympiadFilter(); }));

    // An agenda card opens the detail column.
    auto* card = mappedOf<CalendarEventCard>(run);
    ASSERT_TRUE(card);
    const std::string title = card->event().title;
    ASSERT_TRUE(run.tapWidget(*card));
    ASSERT_TRUE(run.waitFor([&] { return c.openedEvent() && run.shows("Detalhes do evento"); }));
    EXPECT_EQ(c.openedEvent()->title, title);
    EXPECT_TRUE(run.shows("Detalhes do evento"));
    EXPECT_TRUE(run.shows("Inscrição por"));
    run.shot("calendar-detail", 900);
    ASSERT_TRUE(run.tap("calendar-detail-close"));
    EXPECT_TRUE(run.waitFor([&] { return !c.openedEvent(); }));

    calWalkMonthView(run, screen, true, "calendar-month-dialog");

    // "Baixar em PDF" with a type filter set: the PDF still covers every loaded event.
    c.toggleFilter(CalendarEventType::prova);
    calExportPdf(run, *capture, true, "Só o que ainda vai acontecer",
                 "pexaro_calendario_olimpico_proximos");
    EXPECT_EQ(c.typeFilter(), CalendarEventType::prova);
    c.clearFilters();

    // The Today page fetched the calendar moments ago: the refresh button starts as the
    // cooldown's seconds and comes back at zero. Then one refresh runs and the next within 30 s
    // is refused with the toast and the countdown in the app bar.
    ASSERT_TRUE(run.waitFor([&] { return c.refreshCooldown() == 0; }, std::chrono::seconds(35)));
    // The controller's count is whole seconds, truncated: the store decides when the last part
    // of the second is over.
    const std::string cacheKey = CalendarService::cacheKey(c.year(), c.year() + 1);
    ASSERT_TRUE(run.waitFor([&] { return CacheService().canRefresh(cacheKey); }));
    ASSERT_TRUE(run.tap("calendar-refresh"));
    ASSERT_TRUE(run.waitFor([&] { return !c.isLoading(); }));
    EXPECT_EQ(c.refreshCooldown(), 0);
    EXPECT_FALSE(run.shows("Calma aí!"));
    ASSERT_TRUE(run.tap("calendar-refresh"));
    ASSERT_TRUE(run.showsSoon("Calma aí!"));
    EXPECT_TRUE(run.showsSoon("pra atualizar de novo."));
    EXPECT_GT(c.refreshCooldown(), 0);
    const int64_t cooldown = c.refreshCooldown();
    EXPECT_TRUE(run.shows(std::to_string(cooldown) + "s") ||
                run.shows(std::to_string(cooldown - 1) + "s"));
    run.shot("calendar-cooldown", 300);
    EXPECT_TRUE(run.waitFor([&] { return c.refreshCooldown() < cooldown; }))
        << "the cooldown does not count down";

    // The layout follows the width at 1080; the controller survives the switch.
    c.toggleFilter(CalendarEventType::inscricao);
    run.resize(1080, 820);
    EXPECT_TRUE(run.waitFor([&] { return screen.wideLayout(); }));
    run.resize(1079, 820);
    EXPECT_TRUE(run.waitFor([&] { return !screen.wideLayout() && run.shows("A agenda inteira"); }));
    EXPECT_EQ(c.typeFilter(), CalendarEventType::inscricao);
    c.clearFilters();
    EXPECT_TRUE(run.awaitLayout());

    // Narrow at 700 and 699: dialog against sheet.
    run.resize(700, 820);
    calWalkMonthView(run, screen, true, "calendar-month-dialog");
    run.resize(699, 820);
    calWalkMonthView(run, screen, false, "calendar-month-sheet");

    // Narrow at 600: rails, the detail sheet dragged between 35 % and 92 %, pull to refresh.
    run.resize(600, 820);
    for (const char* text : {"A agenda inteira", "Tudo", "Todas"})
      EXPECT_TRUE(run.showsSoon(text)) << text;
    run.shot("calendar-agenda", 500);
    ASSERT_TRUE(run.tap("Provas"));
    EXPECT_TRUE(run.waitFor([&] { return c.typeFilter() == CalendarEventType::prova; }));
    ASSERT_TRUE(run.tap("Tudo"));
    EXPECT_TRUE(run.waitFor([&] { return !c.typeFilter(); }));
    auto* narrowCard = mappedOf<CalendarEventCard>(run);
    ASSERT_TRUE(narrowCard);
    ASSERT_TRUE(run.tapWidget(*narrowCard));
    ASSERT_TRUE(run.waitFor([&] { return run.named("calendar-detail-sheet") != nullptr; }));
    OverlayHost* host = OverlayHost::of(screen);
    EXPECT_TRUE(run.waitFor([&] { return host->topSheetSnap() == 20; })) << "opens at 55 %";
    run.shot("calendar-detail-sheet", 200);
    host->snapTopSheet(57);  // 92 %
    EXPECT_TRUE(run.waitFor([&] { return host->topSheetSnap() == 57; }));
    run.shot("calendar-detail-sheet-full", 200);
    host->snapTopSheet(0);  // 35 %
    EXPECT_TRUE(run.waitFor([&] { return host->topSheetSnap() == 0; }));
    host->closeTopModal();
    EXPECT_TRUE(run.waitFor([&] { return host->modalCount() == 0; }));
    EXPECT_FALSE(c.openedEvent()) << "the narrow layout leaves the detail column alone";

    calExportPdf(run, *capture, false, "Calendário completo", "pexaro_calendario_olimpico");

    auto* pull = mappedOf<PullToRefresh>(run);
    ASSERT_TRUE(pull);
    pull->pullBy(160);
    pull->release();
    EXPECT_TRUE(run.waitFor([&] { return pull->refreshCount() >= 1 && !pull->refreshing(); },
                            std::chrono::seconds(30)));
    run.shot("calendar-narrow-end", 200);
  });
}

TEST(CalendarWalk, VisitorWithTheBackendGoneSeesTheErrorState) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.width = 600;
  runApp(home, backend, "calendar-error", options, [&](AppRun& run) {
    Router& router = run.router();
    // The start-up's first page is shown before the backend stops answering.
    ASSERT_TRUE(run.waitForLocation("/auth"));
    EXPECT_TRUE(run.awaitLayout());
    ::kill(backend.pid(), SIGSTOP);  // nothing answers any more
    router.go("/calendario-olimpico");
    ASSERT_TRUE(run.waitForLocation("/calendario-olimpico"));
    ::kill(backend.pid(), SIGKILL);
    ASSERT_TRUE(run.showsSoon("Erro ao carregar", std::chrono::seconds(60)));
    EXPECT_TRUE(run.shows("Não foi possível carregar o calendário."));
    EXPECT_TRUE(run.shows("Tentar novamente"));
    run.shot("calendar-error", 300);
    ASSERT_TRUE(run.tap("calendar-retry"));
    EXPECT_TRUE(run.showsSoon("Erro ao carregar", std::chrono::seconds(60)));
    run.resize(1280, 820);
    EXPECT_TRUE(run.showsSoon("Tentar novamente"));
    run.shot("calendar-error", 300);
  });
}

}  // namespace
}  // namespace pexaro::test
