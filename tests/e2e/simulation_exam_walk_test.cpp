// Sitting a mock exam through the whole app against the development backend: a solo OBMEP exam
// answered by click and keyboard, struck out and flagged in the page and list layouts at 600, the
// list and the two-column grid at 1280 with the side panel open and shut, dark and light
// question themes, the autosave through an outage, the leave dialog, the hand-in tour once, the
// details sheet, "Finalizar simulado?" and "Respostas enviadas!"; after a restart on a fresh
// device the exam comes back from the backend with its answers; then the answer key.

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <fstream>
#include <string>

#include "backend/devbackend_process.h"
#include "core/router/router.h"
#include "core/widgets/kit_widgets.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "features/screens/simulations/screens/simulation_answer_key_screen.h"
#include "features/screens/simulations/screens/simulation_exam_screen.h"
#include "support/gtk_helpers.h"
#include "support/temp_dir.h"

namespace pexaro::test {
namespace {

constexpr const char* kExamWalkObmep = "5bffd467-4c2d-5407-bc86-e1db227f4023";
constexpr int kExamWalkQuestions = 6;

SimulationExamScreen* examWalkScreen(AppRun& run) {
  return dynamic_cast<SimulationExamScreen*>(findWidget(run.window(), [](Gtk::Widget& w) {
    return w.get_mapped() && dynamic_cast<SimulationExamScreen*>(&w);
  }));
}

SimulationExamScreen& examWalkOpen(AppRun& run, const std::string& roomId) {
  run.router().go("/simulations/exam/" + roomId);
  SimulationExamScreen* screen = nullptr;
  EXPECT_TRUE(run.waitFor([&] {
    screen = examWalkScreen(run);
    return screen && screen->controller();
  }));
  if (!screen) throw std::runtime_error("no exam screen");
  run.settle(400);
  return *screen;
}

void examWalkKey(AppRun& run, unsigned keyval) {
  run.pressKey(keyval);
  run.settle(60);
}

bool examWalkSaved(AppRun& run, SimulationExamScreen& s) {
  return run.waitFor([&] { return s.controller()->sync().value() == ExamSyncState::saved; },
                     std::chrono::seconds(10));
}

TEST(SimulationExamWalk, SitTheExamInEveryLayoutThenHandItInAndReadTheKey) {
  DevBackendProcess backend;
  TempDir shared("pexaro-exam-walk");
  const std::filesystem::path roomFile = shared.path() / "room";
  {
    AppHome home;
    AppRunOptions options;
    options.width = 600;
    options.height = 900;
    options.limit = std::chrono::seconds(300);
    runApp(home, backend, "exam", options, [&](AppRun& run) {
      signInAs(run, "aluna@pexaro.dev");
      ASSERT_TRUE(run.waitForLocation("/hoje"));
      nlohmann::json config = {{"simulation_type", "olympiad"},
                               {"title", "Treino OBMEP · nível 1"},
                               {"question_count", kExamWalkQuestions},
                               {"duration_seconds", 1800},
                               {"max_members", 1},
                               {"mode", "classic"},
                               {"order", "random"},
                               {"olympiad_id", kExamWalkObmep},
                               {"level", 0},
                               {"stage", 0}};
      nlohmann::json created = run.rpc("create_room", {{"p_config", config}});
      ASSERT_EQ(created.value("success", false), true) << created.dump();
      const std::string room = created.value("room_id", "");
      // Past its waiting room at once (the solo start itself is walked with the configuration).
      run.rpc("dev_sim_start_now", {{"p_room_id", room}});
      std::ofstream(roomFile) << room;

      SimulationExamScreen& s = examWalkOpen(run, room);
      SimulationExamController& c = *s.controller();
      ASSERT_EQ(c.total(), kExamWalkQuestions);
      EXPECT_EQ(s.layout(), SimulationExamScreen::Layout::mobilePage);
      const std::string q1 = c.questions()[0]->id;
      const std::string q2 = c.questions()[1]->id;

      // Page layout: A by click on the first question, C by key on the second, D struck out.
      // A tile's tap takes effect once the press is over (on an idle, which a busy machine
      // runs later): each step waits for its effect.
      ASSERT_TRUE(run.tap("question-alternative-A"));
      EXPECT_TRUE(run.waitFor([&] { return c.draft(q1) == c.questions()[0]->alternatives[0].id; }));
      examWalkKey(run, GDK_KEY_Right);
      EXPECT_TRUE(run.waitFor([&] { return c.index() == 1; }));
      examWalkKey(run, GDK_KEY_c);
      EXPECT_TRUE(run.waitFor([&] { return c.draft(q2).has_value(); }));
      examWalkKey(run, GDK_KEY_x);
      examWalkKey(run, GDK_KEY_d);
      EXPECT_TRUE(run.waitFor([&] { return c.eliminated(q2).size() == 1u; }));
      ASSERT_TRUE(run.tap("Revisar?"));
      EXPECT_TRUE(run.waitFor([&] { return c.isFlagged(q2); }));
      ASSERT_TRUE(examWalkSaved(run, s));
      shootWidths(run, "exam-page", {600},
                  {"Treino OBMEP · nível 1", "Revisar", "Anterior", "Próxima", "2 / 6"}, 900);

      // The narrow list.
      s.display().setMobileViewMode(QuestionsViewMode::list);
      run.settle(300);
      EXPECT_EQ(s.layout(), SimulationExamScreen::Layout::mobileList);
      expectInk(run.shot("exam-list-600", 300));

      // The leave dialog: staying changes nothing.
      ASSERT_TRUE(run.tap("Sair da prova"));
      ASSERT_TRUE(run.showsSoon("Sair da prova?"));
      EXPECT_TRUE(run.shows("O simulado continua ativo, você pode retornar pelo menu."));
      expectInk(run.shot("exam-leave-600", 300));
      ASSERT_TRUE(run.tap("Continuar prova"));
      run.settle(400);
      EXPECT_EQ(run.location(), "/simulations/exam/" + room);

      // Wide: the single-column list with the side panel, open and shut.
      run.resize(1280, 820);
      run.settle(400);
      EXPECT_EQ(s.layout(), SimulationExamScreen::Layout::desktopList);
      shootWidths(run, "exam-list-panel", {1280},
                  {"TEMPO RESTANTE", "PROGRESSO", "QUESTÕES", "ATALHOS", "Retornar", "Avançar",
                   "Finalizar simulado"});
      // A jump from the side grid, then a key: the key table still holds.
      ASSERT_TRUE(run.tap("exam-panel-cell-4"));
      run.settle(400);
      // The list has reached the question (the keys then act on the one in view).
      ASSERT_TRUE(run.waitFor([&] { return !s.scrolling(); }));
      ASSERT_TRUE(c.activeQuestionId());
      const std::string jumped = *c.activeQuestionId();
      const auto before = c.draft(jumped);
      examWalkKey(run, GDK_KEY_b);
      EXPECT_TRUE(run.waitFor([&] { return c.draft(jumped) != before; }))
          << "B after a jump from the grid";
      // Put back as it was, for the rest of the walk counts the answers. Not by keys: they act
      // on the question in view at the press, and the list may still be settling around the
      // answered card (a busy machine has left another question in view and cleared it).
      if (!before)
        c.clearChoice(jumped);
      else
        c.tapAlternative(jumped, *before);
      EXPECT_TRUE(run.waitFor([&] { return c.draft(jumped) == before; }));
      ASSERT_TRUE(examWalkSaved(run, s));
      ASSERT_TRUE(run.tap("Recolher painel"));
      run.settle(500);
      EXPECT_FALSE(s.panelOpen());
      expectInk(run.shot("exam-list-shut-1280", 300));
      // Two columns, panel shut and open.
      s.display().setExamSingleColumn(false);
      run.settle(400);
      EXPECT_EQ(s.layout(), SimulationExamScreen::Layout::desktopGrid);
      expectInk(run.shot("exam-grid-shut-1280", 300));
      ASSERT_TRUE(run.tap("Expandir painel"));
      run.settle(500);
      EXPECT_TRUE(s.panelOpen());
      EXPECT_EQ(s.layout(), SimulationExamScreen::Layout::desktopGrid);
      expectInk(run.shot("exam-grid-panel-1280", 300));

      // The autosave through an outage of the answer sends.
      run.rpc("dev_sim_stall", {{"p_on", true}});
      c.tapAlternative(c.questions()[2]->id, c.questions()[2]->alternatives[1].id);
      ASSERT_TRUE(run.waitFor([&] { return c.sync().value() == ExamSyncState::offline; },
                              std::chrono::seconds(30)));
      ASSERT_TRUE(run.showsSoon("Sem conexão"));
      expectInk(run.shot("exam-offline-1280", 200));
      run.rpc("dev_sim_stall", {{"p_on", false}});
      ASSERT_TRUE(run.waitFor([&] { return c.sync().value() == ExamSyncState::saved; },
                              std::chrono::seconds(40)));
      EXPECT_TRUE(run.showsSoon("Salvo"));

      // The light question theme, wide and narrow.
      s.display().setThemeMode(QuestionsThemeMode::light);
      run.settle(400);
      expectInk(run.shot("exam-grid-light-1280", 300));
      run.resize(600, 900);
      run.settle(400);
      s.display().setMobileViewMode(QuestionsViewMode::page);
      run.settle(300);
      expectInk(run.shot("exam-page-light-600", 300));
      s.display().setThemeMode(QuestionsThemeMode::dark);
      run.settle(300);
      ASSERT_TRUE(examWalkSaved(run, s));
    });
  }
  std::string room;
  std::ifstream(roomFile) >> room;
  ASSERT_FALSE(room.empty());
  {
    // A fresh device: nothing cached, the exam and its answers come from the backend.
    AppHome home;
    AppRunOptions options;
    options.width = 600;
    options.height = 900;
    options.limit = std::chrono::seconds(240);
    runApp(home, backend, "exam-again", options, [&](AppRun& run) {
      signInAs(run, "aluna@pexaro.dev");
      ASSERT_TRUE(run.waitForLocation("/hoje"));
      SimulationExamScreen& s = examWalkOpen(run, room);
      SimulationExamController& c = *s.controller();
      ASSERT_EQ(c.total(), kExamWalkQuestions);
      EXPECT_EQ(c.draft(c.questions()[0]->id), c.questions()[0]->alternatives[0].id);
      EXPECT_TRUE(c.isFlagged(c.questions()[1]->id));
      EXPECT_EQ(c.answered(), 3);

      // Answering the rest brings the hand-in tour, once.
      while (c.index() < c.total() - 1) examWalkKey(run, GDK_KEY_Right);
      for (int i = 0; i < c.total(); ++i) {
        if (!c.hasDraft(c.questions()[static_cast<size_t>(i)]->id)) {
          c.goTo(i);
          run.settle(250);
          examWalkKey(run, GDK_KEY_b);
        }
      }
      ASSERT_TRUE(run.showsSoon("Enviar respostas"));
      EXPECT_TRUE(run.shows("Você respondeu todas as questões!"));
      expectInk(run.shot("exam-tour-600", 400));
      ASSERT_TRUE(run.tap("Entendi"));
      run.settle(400);
      EXPECT_EQ(readPreferencesFile(home.preferencesFile()).value("ftour_sim_submit", false), true);
      run.router().go("/hoje");
      run.settle(400);
      SimulationExamScreen& again = examWalkOpen(run, room);
      run.settle(800);
      EXPECT_FALSE(run.shows("Você respondeu todas as questões!"));

      // The details sheet, then the hand-in.
      ASSERT_TRUE(run.tap("Detalhes da prova"));
      ASSERT_TRUE(run.showsSoon("Detalhes da Prova"));
      EXPECT_TRUE(run.shows("TEMPO RESTANTE"));
      expectInk(run.shot("exam-details-600", 400));
      // Widened, the details become the desktop dialog, not a sheet across the whole window;
      // narrowed again, the sheet.
      run.resize(1280, 720);
      EXPECT_TRUE(run.showsSoon("Voltar à prova")) << "the details stayed a bottom sheet at 1280";
      EXPECT_TRUE(run.waitFor([&] { return run.named("exam-info-sheet") == nullptr; }));
      expectInk(run.shot("exam-details-1280", 400));
      run.resize(600, 900);
      EXPECT_TRUE(run.showsSoon("Finalizar Simulado")) << "narrowed, the details are no sheet";
      EXPECT_TRUE(run.waitFor([&] { return run.named("exam-info-dialog-body") == nullptr; }));
      run.awaitLayout();
      ASSERT_TRUE(run.tap("Finalizar Simulado"));
      ASSERT_TRUE(run.showsSoon("Finalizar simulado?"));
      EXPECT_TRUE(run.shows("6 de 6"));
      EXPECT_FALSE(run.shows("Questões sem resposta contarão como erradas."));
      expectInk(run.shot("exam-submit-600", 400));
      const std::string examRoute = "/simulations/exam/" + room;
      ASSERT_TRUE(run.tap("Enviar respostas"));
      ASSERT_TRUE(run.showsSoon("Respostas enviadas!"));
      EXPECT_TRUE(again.controller()->phase() == SimulationExamPhase::completed ||
                  again.controller()->phase() == SimulationExamPhase::waitingRoom);
      EXPECT_TRUE(run.shows("Carregando seus resultados..."));  // a room of one is finished
      expectInk(run.shot("exam-submitted-600", 300));
      // The screen goes on by itself (the results screen is not in this build yet: the app's
      // unknown-location handler takes over).
      ASSERT_TRUE(run.waitFor([&] { return run.location() != examRoute; }));

      // The answer key of the handed-in exam.
      run.router().go("/simulations/results/" + room + "/gabarito");
      ASSERT_TRUE(run.showsSoon("Todas (6)"));
      EXPECT_TRUE(run.shows("Em branco (0)"));
      // The hand-in was the day's first study action: its streak sheet comes over the key.
      closeStreakCelebration(run, "exam-streak");
      shootWidths(run, "exam-key", {600, 1280}, {"Gabarito", "Treino OBMEP · nível 1"});
    });
  }
}

}  // namespace
}  // namespace pexaro::test
