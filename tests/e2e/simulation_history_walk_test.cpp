// The mock-exam history through the whole app against the development backend: the demo student
// opens the dashboard and walks its overview, content and rivals tabs (filters, pull to refresh,
// the workbook export saved and cancelled, the duel link), opens a recent exam and its room;
// the other account sees the empty texts; with the statistics unreachable the error view
// recovers through its retry.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <glib.h>

#include "backend/devbackend_process.h"
#include "core/router/router.h"
#include "core/utils/app_message.h"
#include "core/widgets/overlay_host.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "features/screens/simulations/controllers/simulation_analytics_controller.h"
#include "features/screens/simulations/controllers/simulation_history_controller.h"
#include "features/screens/simulations/screens/simulation_history_screen.h"
#include "features/screens/simulations/services/simulation_export_service.h"
#include "features/screens/simulations/widgets/history/dashboard/dash_overview_tab.h"
#include "features/screens/simulations/widgets/history/room/room_blocks.h"
#include "support/gtk_helpers.h"

namespace pexaro::test {
namespace {

using std::chrono::seconds;

// What the walk's file saver did: the files it wrote, and whether the next save is cancelled.
struct HistSaves {
  // Set to a folder under the test's own home before the app starts. beforeStart creates it,
  // because an ofstream does not make missing directories and no workbook would be written.
  std::filesystem::path dir;
  // One path per save that went through, in order. A cancelled save returns before the push, so
  // the size staying at 1 shows that the second export wrote nothing.
  std::vector<std::filesystem::path> written;
  // One-shot: the saver clears it as it cancels. The test can therefore read a return to false as
  // proof that the saver has been called.
  bool cancelNext = false;
  // Locations reported by the screen's open observer. The walk clears the list before a tap it
  // wants to check, so front() is what that tap opened.
  std::vector<std::string> opened;
};

// Returns a borrowed pointer, or null while no history screen is mapped. Dashboard and exam views
// are both this type, so look it up again after each navigation instead of keeping the old
// pointer.
SimulationHistoryScreen* histScreen(AppRun& run) {
  return dynamic_cast<SimulationHistoryScreen*>(findWidget(run.window(), [](Gtk::Widget& w) {
    return w.get_mapped() && dynamic_cast<SimulationHistoryScreen*>(&w) != nullptr;
  }));
}

// An .xlsx workbook is a zip archive; this has the unzip program print one member to its output
// and returns that text. If the program cannot be started the result is empty, and the callers'
// searches and row count then fail.
std::string histUnzip(const std::filesystem::path& file, const char* member) {
  // Named so that it outlives the call: argv holds a pointer into this string's buffer.
  const std::string path = file.string();
  const char* argv[] = {"unzip", "-p", path.c_str(), member, nullptr};
  char* out = nullptr;
  gint status = 0;
  // Blocks until the child exits. The arguments go to it directly, without a shell, so spaces in
  // the path need no quoting.
  if (!g_spawn_sync(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr,
                    nullptr, &out, nullptr, &status, nullptr))
    return {};
  // GLib allocated the buffer, so the text is copied before g_free releases it.
  std::string text = out ? out : "";
  g_free(out);
  return text;
}

// Moves on by one character after each hit, so overlapping matches count: "aa" in "aaa" gives 2.
std::size_t histCount(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// One long session whose steps lean on each other: the duel needs the rivals loaded by its tab,
// and the exam views need the ids read from the overview's recent list. Keep the order when adding
// steps.
TEST(SimulationHistoryWalk, DemoStudentWalksTheDashboardAndOneExam) {
  DevBackendProcess backend;
  AppHome home;
  // Shared with the saver and the observer, which each hold a copy of the pointer, so the record
  // stays valid for as long as either hook is kept.
  auto saves = std::make_shared<HistSaves>();
  saves->dir = home.root() / "planilhas";
  AppRunOptions options;
  options.limit = seconds(420);
  options.beforeStart = [saves] {
    std::filesystem::create_directories(saves->dir);
    // Stands in for the save dialog: no value means the user cancelled, a string is the path
    // written. The captured pointer lives in the lambda object, not in the coroutine frame, so the
    // saver must stay installed while a save runs.
    SimulationExportService::instance().setSaver([saves](std::string bytes, std::string name,
                                                         std::string,
                                                         std::string) -> Task<FileSaveOutcome> {
      if (saves->cancelNext) {
        saves->cancelNext = false;
        co_return std::nullopt;
      }
      const auto file = saves->dir / name;
      // The temporary stream closes at the end of this statement, so the bytes are on file before
      // the path is recorded and the test unzips it.
      std::ofstream(file, std::ios::binary) << bytes;
      saves->written.push_back(file);
      co_return file.string();
    });
    SimulationHistoryScreen::openObserver() = [saves](const std::string& location) {
      saves->opened.push_back(location);
    };
  };
  runApp(home, backend, "simulation-history", options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.router().push("/simulations/history");
    ASSERT_TRUE(run.waitForLocation("/simulations/history"));
    ASSERT_TRUE(run.showsSoon("Sua evolução", seconds(20)));
    SimulationHistoryScreen* screen = histScreen(run);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->isDashboard());
    for (const char* text :
         {"Seu desempenho", "Visão geral", "Conteúdo", "Rivais", "SIMULADOS", "NOTA MÉDIA",
          "Exportar planilha", "Últimos simulados", "Por olimpíada"})
      EXPECT_TRUE(run.showsSoon(text)) << text;
    shootWidths(run, "history-overview", {1280, 600},
                {"Visão geral", "semana", "Exportar planilha", "Sua evolução"});

    // The segmented bar from 1024, the tab bar of narrow windows below.
    run.resize(1024, 820);
    EXPECT_TRUE(run.waitFor([&] { return run.named("history-segmented") != nullptr; }));
    run.resize(1023, 820);
    // Waiting for the tab bar first gives the next check its meaning: by then the layout has
    // switched, and the segmented bar must be gone.
    EXPECT_TRUE(run.waitFor([&] { return run.named("history-tab-bar") != nullptr; }));
    EXPECT_FALSE(run.named("history-segmented"));
    run.resize(1280, 820);

    // Pull to refresh brings the overview back from the backend.
    ASSERT_TRUE(pullToRefresh(run));
    ASSERT_TRUE(run.showsSoon("Sua evolução", seconds(20)));

    // The workbook: saved and read back, then a cancelled save without a toast.
    AppMessage::dismissAll();
    ASSERT_TRUE(run.tap("overview-export"));
    ASSERT_TRUE(run.showsSoon("Planilha salva com todas as questões em ", seconds(20)));
    ASSERT_EQ(saves->written.size(), 1u);
    const auto book = saves->written.front();
    EXPECT_TRUE(run.shows(book.string())) << "the toast says where the file went";
    EXPECT_TRUE(run.shows("Abrir pasta"));
    // rfind with position 0 can match at the very start and nowhere else, so this is a "starts
    // with" test.
    EXPECT_EQ(book.filename().string().rfind("simulados-pexaro-", 0), 0u);
    EXPECT_NE(histUnzip(book, "xl/workbook.xml").find("Questoes"), std::string::npos);
    // Cell texts are kept in the workbook's shared string table and the sheet refers to them by
    // index, so the headers are looked for here and not in the sheet.
    const std::string strings = histUnzip(book, "xl/sharedStrings.xml");
    for (const char* header : {"Data", "Simulado", "Com sala", "Acertou", "Tempo (s)"})
      EXPECT_NE(strings.find(header), std::string::npos) << header;
    // At least eleven rows, so a header line alone does not pass. The space after "<row" keeps out
    // longer tag names such as "<rowBreaks".
    EXPECT_GT(histCount(histUnzip(book, "xl/worksheets/sheet1.xml"), "<row "), 10u);
    AppMessage::dismissAll();
    // The first export's toast has to be off the screen, or the check below that no "Planilha
    // salva" shows would find it.
    run.settle(600);
    saves->cancelNext = true;
    ASSERT_TRUE(run.tap("overview-export"));
    auto* overview = mappedOf<DashOverviewTab>(run);
    ASSERT_TRUE(overview);
    // Both halves are needed: exporting() is also false before the export begins, and the cleared
    // flag says that the saver ran but not that the tab has finished with its answer.
    ASSERT_TRUE(run.waitFor([&] { return !saves->cancelNext && !overview->exporting(); }));
    // An absence cannot be waited for, so a wrong toast is given half a second to turn up before
    // the checks.
    run.settle(500);
    EXPECT_FALSE(run.shows("Planilha salva")) << "a cancelled save shows no toast";
    EXPECT_FALSE(run.shows("Ops!"));
    EXPECT_EQ(saves->written.size(), 1u);

    // Content: panels, then the window and source chips reload it; fast presses end on the last.
    ASSERT_TRUE(run.tap("Conteúdo"));
    ASSERT_TRUE(run.showsSoon("Suas habilidades", seconds(20)));
    for (const char* text : {"ASSUNTOS", "ACERTO", "RITMO DE LEITURA", "90 dias", "ENEM"})
      EXPECT_TRUE(run.showsSoon(text)) << text;
    shootWidths(run, "history-content", {1280, 600}, {"Suas habilidades", "ACERTO"});
    // Belongs to the screen found above. It is used up to the rivals check; after the duel link
    // the screen is looked up afresh and this reference is left alone.
    SimulationAnalyticsController& analytics = *screen->analytics();
    ASSERT_TRUE(run.tap("Tudo"));
    EXPECT_EQ(analytics.window(), AnalyticsWindow::all);
    ASSERT_TRUE(
        run.waitFor([&] { return analytics.analyticsState() == AnalyticsLoadState::loaded; }));
    // Three presses with no wait between them start overlapping loads. Whatever order the replies
    // arrive in, the state must settle on 12 months and ENEM, not on the 30 days pressed first.
    ASSERT_TRUE(run.tap("30 dias"));
    ASSERT_TRUE(run.tap("12 meses"));
    ASSERT_TRUE(run.tap("ENEM"));
    // Waits for the end of loading, not for success, so a failed load shows up at once in the
    // state check below instead of as a timeout.
    ASSERT_TRUE(run.waitFor(
        [&] { return analytics.analyticsState() != AnalyticsLoadState::loading; }, seconds(20)));
    EXPECT_EQ(analytics.window(), AnalyticsWindow::year);
    EXPECT_EQ(analytics.source(), AnalyticsSource::enem);
    EXPECT_EQ(analytics.analyticsState(), AnalyticsLoadState::loaded);
    run.settle(300);
    // The seed may hold too little ENEM work for the panels, so the empty text is accepted as
    // well.
    EXPECT_TRUE(run.waitFor(
        [&] { return run.shows("Suas habilidades") || run.shows("Nada para analisar ainda"); }));
    run.shot("history-content-enem");

    // Rivals, and the duel link with its parameters.
    ASSERT_TRUE(run.tap("Rivais"));
    ASSERT_TRUE(run.showsSoon("Desafiar para um duelo", seconds(20)));
    for (const char* text : {"ADVERSÁRIOS", "VITÓRIAS", "APROVEITAMENTO", "CONFRONTOS"})
      EXPECT_TRUE(run.showsSoon(text)) << text;
    shootWidths(run, "history-rivals", {1280, 600}, {"ADVERSÁRIOS", "Desafiar para um duelo"});
    ASSERT_FALSE(analytics.rivals().empty());
    // A copy, so the id stays usable whatever the tap does to the list. The button tapped below is
    // expected to belong to this first rival.
    const SimRival rival = analytics.rivals().front();
    saves->opened.clear();
    ASSERT_TRUE(run.tap("rival-duel"));
    ASSERT_FALSE(saves->opened.empty());
    // The comparison ends at "rival_name=": the parameters and the rival's id are checked, the
    // text of the name is not.
    EXPECT_EQ(saves->opened.front().rfind("/simulations/config?solo=false&type=olympiad&mode=duel&"
                                          "rival=" +
                                              rival.userId + "&rival_name=",
                                          0),
              0u)
        << saves->opened.front();
    // The configuration screen is not in this build: the router falls back to a known page.
    run.settle(500);
    if (run.location() != "/simulations/history") {
      run.router().push("/simulations/history");
      ASSERT_TRUE(run.waitForLocation("/simulations/history"));
      ASSERT_TRUE(run.showsSoon("Sua evolução", seconds(20)));
    }

    // A recent exam opens its own view; a room exam keeps both tabs.
    screen = histScreen(run);
    ASSERT_TRUE(screen);
    // Index 0 is the overview. If the duel link left the history in place, the rivals tab is still
    // showing and the recent list is not.
    if (screen->index() != 0) ASSERT_TRUE(run.tap("Visão geral"));
    ASSERT_TRUE(run.showsSoon("Últimos simulados", seconds(30)));
    // A reference into the screen's data, read before the next navigation; the ids needed later
    // are copied out of it.
    const auto& recent = screen->history().individual()->recent;
    std::optional<std::string> roomExam, soloExam;
    for (const auto& r : recent) {
      // An entry without a room id has no address to open. Of the rest, the first of each kind is
      // kept: solo A, room B, room C gives B and A.
      if (!r.roomId) continue;
      if (r.isMultiplayer && !roomExam) roomExam = r.roomId;
      if (!r.isMultiplayer && !soloExam) soloExam = r.roomId;
    }
    ASSERT_TRUE(roomExam) << "the seed has a room exam among the recent ones";
    saves->opened.clear();
    ASSERT_TRUE(run.tap("overview-recent-tile"));
    ASSERT_FALSE(saves->opened.empty());
    EXPECT_EQ(saves->opened.front().rfind("/simulations/history/", 0), 0u);
    ASSERT_TRUE(run.waitForLocation(saves->opened.front()));

    run.router().push("/simulations/history/" + *roomExam);
    ASSERT_TRUE(run.waitForLocation("/simulations/history/" + *roomExam));
    ASSERT_TRUE(run.showsSoon("Estatísticas", seconds(30)));
    ASSERT_TRUE(run.waitFor(
        [&] {
          // Looked up on each poll, because the screen being left can still be mapped while the
          // pushed one comes in.
          auto* s = histScreen(run);
          return s && s->history().roomState() == HistoryLoadState::loaded;
        },
        seconds(20)));
    run.settle(400);
    // The earlier pointer was for the dashboard; the checks that follow are about the exam's own
    // screen.
    screen = histScreen(run);
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->isSolo());
    EXPECT_TRUE(run.showsSoon("Meu desempenho"));
    EXPECT_TRUE(run.showsSoon("Sala"));
    shootWidths(run, "history-my-exam", {1280, 600}, {"Meu desempenho", "Sala"});
    ASSERT_TRUE(run.tap("Sala"));
    ASSERT_TRUE(run.showsSoon("Classificação", seconds(30)));
    run.resize(1280, 820);
    // The tab rebuilds for the wide layout on the next turn.
    ASSERT_TRUE(run.waitFor(
        [&] {
          // Null while the tab is being rebuilt, which the poll takes as not ready yet.
          auto* v = mappedOf<RoomView>(run);
          return v && v->wide();
        },
        seconds(20)));
    run.settle(300);
    auto* key = mappedOf<RoomAnswerKey>(run);
    ASSERT_TRUE(key);
    key->toggle();
    EXPECT_TRUE(key->expanded()) << "wide: the answer key opens inline";
    shootWidths(run, "history-room", {1280}, {"Classificação", "Gabarito da prova"});
    run.resize(600, 820);
    ASSERT_TRUE(run.waitFor(
        [&] {
          auto* v = mappedOf<RoomView>(run);
          return v && !v->wide();
        },
        seconds(20)));
    run.settle(300);
    // Fetched again because the change of width rebuilds the tab, and the wide layout's widget may
    // be gone.
    key = mappedOf<RoomAnswerKey>(run);
    ASSERT_TRUE(key);
    // The same toggle opens a sheet when narrow, so the test looks for the sheet's title instead
    // of asking expanded().
    key->toggle();
    EXPECT_TRUE(run.showsSoon("Gabarito", seconds(20)));
    run.shot("history-room-gabarito-sheet", 600);
    // Closes the sheet through a widget inside it, so that it does not lie over the steps that
    // follow.
    if (auto* card = run.shown("Você acertou")) OverlayHost::closeModalOf(*card);
    run.settle(400);
    run.resize(1280, 820);

    // Optional, unlike the room exam: without a solo exam among the recent ones this part is
    // passed over.
    if (soloExam) {
      run.router().push("/simulations/history/" + *soloExam);
      ASSERT_TRUE(run.waitForLocation("/simulations/history/" + *soloExam));
      ASSERT_TRUE(run.waitFor(
          [&] {
            auto* s = histScreen(run);
            return s && s->isSolo() && !run.named("history-segmented");
          },
          seconds(20)))
          << "a solo exam drops its tabs";
      run.settle(400);
      EXPECT_FALSE(run.named("history-room-tab"));
      run.shot("history-solo-exam");
    }
  });
}

// Two app runs on one backend. The first sees an account without exams; the second has the demo
// student meet a statistics outage, switched on and off through the backend, and recover by the
// retry button.
TEST(SimulationHistoryWalk, OtherAccountEmptyAndStatisticsUnreachable) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.limit = seconds(240);
  runApp(home, backend, "simulation-history-empty", options, [&](AppRun& run) {
    signInAs(run, "aluno@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    // His first Today visit asks the welcome question; he skips it.
    ASSERT_TRUE(run.showsSoon("Bem-vindo ao Pexaro", seconds(30)));
    ASSERT_TRUE(run.tap("beta-primary"));
    ASSERT_TRUE(run.showsSoon("Por onde você conheceu o Pexaro?"));
    ASSERT_TRUE(run.tap("Pular"));
    // The question must be gone before the history is pushed, so that it cannot cover the page or
    // take its taps.
    ASSERT_TRUE(
        run.waitFor([&] { return !run.shows("Por onde você conheceu o Pexaro?"); }, seconds(30)));
    run.router().push("/simulations/history");
    ASSERT_TRUE(run.showsSoon("Nenhum simulado finalizado", seconds(20)));
    EXPECT_TRUE(run.showsSoon("Complete simulados para ver análises aqui"));
    shootWidths(run, "history-empty", {1280, 600}, {"Nenhum simulado finalizado"});
    ASSERT_TRUE(run.tap("Rivais"));
    ASSERT_TRUE(run.showsSoon("Você ainda não enfrentou ninguém", seconds(20)));
    run.shot("history-rivals-empty");
  });

  // A new home, so the second run starts without the first one's session or stored data.
  AppHome other;
  runApp(other, backend, "simulation-history-error", options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    // Switched on before the history is first opened, so that its very first load meets the
    // outage.
    run.rpc("dev_sim_stats_stall", {{"p_on", true}});
    run.router().push("/simulations/history");
    ASSERT_TRUE(run.showsSoon("Ops! Algo deu errado", seconds(30)));
    EXPECT_TRUE(run.showsSoon("Tentar novamente"));
    EXPECT_FALSE(run.named("history-loading")) << "never an endless skeleton";
    shootWidths(run, "history-error", {1280, 600}, {"Ops! Algo deu errado", "Tentar novamente"});
    ASSERT_TRUE(run.tap("Conteúdo"));
    ASSERT_TRUE(run.showsSoon("Ops! Algo deu errado", seconds(30)));
    EXPECT_TRUE(run.showsSoon("90 dias")) << "the filters stay on the error";
    ASSERT_TRUE(run.tap("Visão geral"));
    // Ended after returning to the overview and before the tap: the retry itself has to bring the
    // data, on the tab that shows the error.
    run.rpc("dev_sim_stats_stall", {{"p_on", false}});
    ASSERT_TRUE(run.tap("history-retry"));
    ASSERT_TRUE(run.showsSoon("Sua evolução", seconds(30)));
    EXPECT_TRUE(run.waitFor([&] { return !run.shows("Ops! Algo deu errado"); }, seconds(20)));
  });
}

}  // namespace
}  // namespace pexaro::test
