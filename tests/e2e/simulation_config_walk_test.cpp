// "Novo simulado" through the whole app against the development backend: a student opens it
// from Practice's quick start, then sets up and creates an olympiad room in classic mode, an
// ENEM room in lightning, a duel with a friend invited and a solo official exam, at 1280 and
// 600 wide (the custom time as a dialog and as a sheet), and is warned once when a second solo
// exam would start while one is running. Each created room is read back from the backend.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>

#include "backend/devbackend_process.h"
#include "core/router/router.h"
#include "core/widgets/kit_widgets.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "features/screens/simulations/screens/simulation_config_screen.h"
#include "features/screens/simulations/widgets/config/config_choosers.h"
#include "support/gtk_helpers.h"

namespace pexaro::test {
namespace {

SimulationConfigScreen* simCfgScreen(AppRun& run) {
  SimulationConfigScreen* screen = nullptr;
  run.waitFor([&] {
    screen = dynamic_cast<SimulationConfigScreen*>(findWidget(run.window(), [](Gtk::Widget& w) {
      return w.get_mapped() && dynamic_cast<SimulationConfigScreen*>(&w) != nullptr;
    }));
    return screen != nullptr;
  });
  return screen;
}

// Opens the screen at `location` and waits for what it loads first (the page left behind may
// still be mapped while the transition runs).
SimulationConfigScreen& simCfgOpen(AppRun& run, const std::string& location) {
  run.router().go(location);
  EXPECT_TRUE(run.waitForLocation(location)) << location;
  run.settle(500);
  SimulationConfigScreen* s = nullptr;
  EXPECT_TRUE(run.waitFor(
      [&] {
        s = simCfgScreen(run);
        return s && !s->controller().isLoadingOlympiads() && !s->controller().isLoadingEnemConfig();
      },
      std::chrono::seconds(20)))
      << location;
  if (!s) throw std::runtime_error("no configuration screen at " + location);
  run.settle(300);
  return *s;
}

bool simCfgReady(AppRun& run, SimulationConfigScreen& s) {
  return run.waitFor(
      [&] {
        auto& c = s.controller();
        return !c.isLoadingQuestionConfig() && !c.isCounting() && !c.isLoadingEnemConfig() &&
               !c.isLoadingExams() && s.createButton() && s.createButton()->tappable();
      },
      std::chrono::seconds(20));
}

// Taps create, sees "Criando..." and waits for the room; returns its id.
// A created room leads into its waiting room, which replaces the form (a solo exam too, where
// its owner starts it): the room id is read off the location.
std::string simCfgCreate(AppRun& run, const std::string& label) {
  std::string roomId;
  auto inRoom = [&] {
    const std::string at = run.location();
    const std::string prefix = "/simulations/room/";
    if (roomId.empty() && at.rfind(prefix, 0) == 0) roomId = at.substr(prefix.size());
    return !roomId.empty();
  };
  EXPECT_TRUE(run.shows(label));
  EXPECT_TRUE(run.tap("cfg-create"));
  const bool sawCreating =
      run.waitFor([&] { return run.shows("Criando...") || inRoom(); }, std::chrono::seconds(20));
  EXPECT_TRUE(sawCreating) << "the button reads Criando...";
  EXPECT_TRUE(run.waitFor(inRoom, std::chrono::seconds(20))) << "the room was created";
  run.settle(400);
  return roomId;
}

nlohmann::json simCfgRoom(AppRun& run, const std::string& id) {
  auto rows = run.select("simulation_rooms", {{"id", id}});
  EXPECT_TRUE(rows.is_array() && rows.size() == 1) << "room " << id << " in the backend";
  return rows.is_array() && !rows.empty() ? rows[0] : nlohmann::json::object();
}

void simCfgPassWelcome(AppRun& run) {
  if (!run.showsSoon("Bem-vindo ao Pexaro", std::chrono::seconds(15))) return;
  run.settle(300);
  ASSERT_TRUE(run.tap("beta-primary"));
  ASSERT_TRUE(run.showsSoon("Por onde você conheceu o Pexaro?"));
  ASSERT_TRUE(run.tap("beta-source-school"));
  ASSERT_TRUE(run.tap("beta-primary"));
  ASSERT_TRUE(run.waitFor([&] { return !run.shows("Por onde você conheceu o Pexaro?"); },
                          std::chrono::seconds(30)));
  run.settle(300);
}

TEST(SimulationConfigWalk, RoomsDuelAndOfficialExamsAreSetUpAndCreated) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.width = 1280;
  options.limit = std::chrono::seconds(300);
  runApp(home, backend, "simulation-config", options, [&](AppRun& run) {
    signInAs(run, "aluno@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    simCfgPassWelcome(run);

    // Practice's quick starts lead here now that the screen exists.
    run.router().go("/praticar");
    ASSERT_TRUE(run.waitForLocation("/praticar"));
    ASSERT_TRUE(run.showsSoon("Simulado curto, contra o relógio", std::chrono::seconds(30)));
    ASSERT_TRUE(run.tap("Relâmpago"));
    ASSERT_TRUE(run.waitForLocation("/simulations/config?solo=true&mode=lightning"));
    {
      SimulationConfigScreen* quick = simCfgScreen(run);
      ASSERT_TRUE(quick);
      EXPECT_TRUE(quick->controller().isSolo());
      EXPECT_EQ(quick->controller().mode(), SimulationMode::lightning);
      EXPECT_TRUE(run.showsSoon("De 5 a 10 questões em 10 ou 15 minutos"));
    }

    // An olympiad room in classic mode, wide: filters, count, custom time, style and title.
    SimulationConfigScreen& room = simCfgOpen(run, "/simulations/config?type=olympiad");
    EXPECT_TRUE(room.wide());
    ASSERT_TRUE(room.modeSection());
    EXPECT_EQ(room.modeSection()->columns(), 4);
    expectInk(run.shot("config-olympiad-empty"));
    ASSERT_TRUE(run.tap("OBMEP"));
    ASSERT_TRUE(simCfgReady(run, room));
    EXPECT_TRUE(run.shows("TÍTULO"));
    EXPECT_TRUE(run.shows("VAGAS NA SALA"));
    if (run.named("cfg-level:1")) ASSERT_TRUE(run.tap("cfg-level:1"));
    ASSERT_TRUE(simCfgReady(run, room));
    ASSERT_TRUE(run.tap("cfg-count:5"));
    ASSERT_TRUE(run.tap("cfg-duration-custom"));
    ASSERT_TRUE(run.showsSoon("Tempo da prova"));
    run.settle(400);
    EXPECT_TRUE(run.named("cfg-custom-dialog")) << "a dialog from 700 wide";
    run.shot("config-custom-dialog");
    const int64_t before = room.controller().config().durationSeconds;
    ASSERT_TRUE(run.tap("cfg-custom-plus"));
    ASSERT_TRUE(run.tap("cfg-custom-use"));
    ASSERT_TRUE(run.waitFor([&] { return !run.shows("Tempo da prova"); }));
    EXPECT_GT(room.controller().config().durationSeconds, before);
    ASSERT_TRUE(run.tap("cfg-dot:gold"));
    ASSERT_TRUE(run.tap("cfg-icon:rocket"));
    ASSERT_TRUE(run.type("cfg-title-entry", "Revisão de sábado"));
    ASSERT_TRUE(run.type("cfg-message-field", "Bora, foco em geometria!"));
    ASSERT_TRUE(simCfgReady(run, room));
    {
      // The wheel over the room-size slider scrolls the form: the slider has not the keys, so
      // the room keeps its 10 places.
      Gtk::Widget* slider = run.named("cfg-room-slider");
      ASSERT_TRUE(slider);
      run.reveal(*slider);
      Gtk::ScrolledWindow* page = nullptr;
      for (Gtk::Widget* w = slider->get_parent(); w && !page; w = w->get_parent())
        page = dynamic_cast<Gtk::ScrolledWindow*>(w);
      ASSERT_TRUE(page);
      const double top = page->get_vadjustment()->get_value();
      const int64_t seats = room.controller().config().maxMembers;
      const int notches = top > 0 ? -3 : 3;  // towards where the form has room
      ASSERT_TRUE(run.wheelAt(*slider, -1, -1, notches));
      EXPECT_TRUE(run.waitFor([&] { return page->get_vadjustment()->get_value() != top; }))
          << "the wheel over the slider scrolls the form";
      EXPECT_EQ(room.controller().config().maxMembers, seats);
      ASSERT_TRUE(run.wheelAt(*slider, -1, -1, -notches));
      EXPECT_EQ(room.controller().config().maxMembers, seats);
    }
    shootWidths(run, "config-olympiad-room", {1280},
                {"Novo simulado", "Criar Sala", "MODO", "SALA COM A SUA CARA"});
    const auto& sentRoom = room.controller().config();
    const int64_t sentDuration = sentRoom.durationSeconds;
    const std::string roomId = simCfgCreate(run, "Criar Sala");
    {
      auto row = simCfgRoom(run, roomId);
      EXPECT_EQ(row.value("title", ""), "Revisão de sábado");
      EXPECT_EQ(row.value("mode", ""), "classic");
      EXPECT_EQ(row.value("status", ""), "waiting");
      EXPECT_EQ(row.value("max_members", 0), 10);
      EXPECT_EQ(row.value("duration_seconds", 0), sentDuration);
      EXPECT_EQ(row.value("question_count", 0), 5);
      auto config = row.value("simulation_config", nlohmann::json::object());
      EXPECT_EQ(config.value("color", ""), "gold");
      EXPECT_EQ(config.value("icon", ""), "rocket");
    }
    run.shot("config-olympiad-created");

    // A friend to duel with: the demo accounts follow each other.
    auto friends = run.rpc("get_invitable_friends", {{"p_room_id", roomId}});
    std::string rivalId, rivalName;
    for (const auto& f : friends.value("friends", nlohmann::json::array()))
      if (f.value("username", "") == "aluna") {
        rivalId = f.value("user_id", "");
        rivalName = f["name"].is_string() ? f["name"].get<std::string>() : "aluna";
      }
    ASSERT_FALSE(rivalId.empty()) << friends.dump();

    // Narrow: an ENEM room in lightning mode, the mode tiles and the custom time as a sheet.
    run.resize(600, 820);
    SimulationConfigScreen& enem = simCfgOpen(run, "/simulations/config?type=enem");
    EXPECT_FALSE(enem.wide());
    expectInk(run.shot("config-enem-open"));
    ASSERT_TRUE(run.tap("cfg-preset:day2"));
    ASSERT_TRUE(simCfgReady(run, enem));
    ASSERT_TRUE(run.tap("cfg-duration-custom"));
    ASSERT_TRUE(run.showsSoon("Tempo da prova"));
    run.settle(500);
    EXPECT_TRUE(run.named("cfg-custom-sheet")) << "a sheet below 700 wide";
    run.shot("config-custom-sheet");
    ASSERT_TRUE(run.tap("cfg-custom-cancel"));
    ASSERT_TRUE(run.waitFor([&] { return !run.shows("Tempo da prova"); }));
    ASSERT_TRUE(run.tap("cfg-mode:lightning"));
    ASSERT_TRUE(simCfgReady(run, enem));
    EXPECT_EQ(enem.controller().config().questionCount, 10);
    ASSERT_TRUE(run.tap("cfg-count:5"));
    ASSERT_TRUE(run.tap("cfg-duration:600"));
    ASSERT_TRUE(simCfgReady(run, enem));
    shootWidths(run, "config-enem-lightning", {600},
                {"Novo simulado", "Criar Sala", "Relâmpago", "ÁREAS DE CONHECIMENTO"});
    const std::string enemRoom = simCfgCreate(run, "Criar Sala");
    {
      auto row = simCfgRoom(run, enemRoom);
      EXPECT_EQ(row.value("mode", ""), "lightning");
      EXPECT_EQ(row.value("simulation_type", ""), "enem");
      EXPECT_EQ(row.value("duration_seconds", 0), 600);
    }
    // The tiles in two columns where the section is narrower than 520.
    run.resize(480, 820);
    SimulationConfigScreen& tight = simCfgOpen(run, "/simulations/config?type=enem&mode=duel");
    ASSERT_TRUE(tight.modeSection());
    EXPECT_TRUE(run.waitFor([&] { return tight.modeSection()->columns() == 2; }));
    expectInk(run.shot("config-mode-two-columns"));

    // A duel with the friend invited once the room exists.
    run.resize(600, 820);
    SimulationConfigScreen& duel = simCfgOpen(
        run, "/simulations/config?solo=true&mode=duel&rival=" + rivalId + "&rival_name=Ana");
    EXPECT_FALSE(duel.controller().isSolo()) << "a duel is taken with friends";
    EXPECT_TRUE(run.shows("Assim que a sala nascer, Ana recebe o convite para o duelo."));
    ASSERT_TRUE(run.tap("OBMEP"));
    ASSERT_TRUE(simCfgReady(run, duel));
    EXPECT_FALSE(run.shows("QUANTIDADE DE QUESTÕES"));
    EXPECT_FALSE(run.shows("VAGAS NA SALA"));
    shootWidths(run, "config-duel", {600, 1280}, {"Novo simulado", "Criar Sala", "Duelo"});
    const std::string duelRoom = simCfgCreate(run, "Criar Sala");
    {
      auto row = simCfgRoom(run, duelRoom);
      EXPECT_EQ(row.value("mode", ""), "duel");
      EXPECT_EQ(row.value("max_members", 0), 2);
      auto invited = run.rpc("get_invitable_friends", {{"p_room_id", duelRoom}});
      bool rivalInvited = false;
      for (const auto& f : invited.value("friends", nlohmann::json::array()))
        if (f.value("user_id", "") == rivalId) rivalInvited = f.value("invited", false);
      EXPECT_TRUE(rivalInvited) << "the rival got the invitation";
    }

    // A solo official exam, wide: the exam chips and their summary.
    run.resize(1280, 820);
    SimulationConfigScreen& official =
        simCfgOpen(run, "/simulations/config?solo=true&mode=official");
    ASSERT_TRUE(run.tap("OBMEP"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("cfg-exam:2022:N1 · 1ª fase") != nullptr; },
                            std::chrono::seconds(20)));
    EXPECT_TRUE(run.shows("2019"));
    ASSERT_TRUE(run.tap("cfg-exam:2022:N1 · 1ª fase"));
    ASSERT_TRUE(simCfgReady(run, official));
    EXPECT_TRUE(run.shows("Na ordem original, sem embaralhar."));
    EXPECT_FALSE(run.shows("DURAÇÃO"));
    shootWidths(run, "config-official", {1280, 600},
                {"Novo simulado", "Iniciar Simulado", "PROVA"});
    const std::string officialRoom = simCfgCreate(run, "Iniciar Simulado");
    EXPECT_EQ(simCfgRoom(run, officialRoom).value("mode", ""), "official");
    // The solo exam waits in its waiting room until its owner starts it there.
    EXPECT_EQ(simCfgRoom(run, officialRoom).value("status", ""), "waiting");
    ASSERT_TRUE(
        run.waitFor([&] { return run.named("lobby-start") != nullptr; }, std::chrono::seconds(20)));
    run.settle(300);
    EXPECT_EQ(run.location(), "/simulations/room/" + officialRoom) << "no exam before the start";
    shootWidths(run, "config-solo-lobby", {1280, 600}, {"Iniciar Simulado"});
    run.resize(1280, 820);
    ASSERT_TRUE(
        run.waitFor([&] { return run.named("lobby-start") != nullptr; }, std::chrono::seconds(30)));
    ASSERT_TRUE(run.tap("lobby-start"));
    EXPECT_TRUE(run.waitFor([&] { return simCfgRoom(run, officialRoom)["status"] == "started"; },
                            std::chrono::seconds(30)));
    // The countdown, then the exam.
    EXPECT_TRUE(run.waitForLocation("/simulations/exam/" + officialRoom, std::chrono::seconds(30)));

    // The ENEM official exam of day 1 shows its language as chosen.
    run.resize(1280, 820);
    simCfgOpen(run, "/simulations/config?type=enem&mode=official&solo=true");
    ASSERT_TRUE(run.waitFor([&] { return run.named("cfg-exam:2022:Dia 1") != nullptr; },
                            std::chrono::seconds(20)));
    ASSERT_TRUE(run.tap("cfg-exam:2022:Dia 1"));
    ASSERT_TRUE(run.showsSoon("LÍNGUA ESTRANGEIRA"));
    run.shot("config-enem-official");

    // A second solo exam while the official one runs: warned once, and the form stays.
    SimulationConfigScreen& again = simCfgOpen(run, "/simulations/config?type=enem&solo=true");
    ASSERT_TRUE(simCfgReady(run, again));
    ASSERT_TRUE(run.tap("cfg-create"));
    ASSERT_TRUE(
        run.showsSoon("Você já está em um simulado em andamento. Finalize-o antes de "
                      "criar outro.",
                      std::chrono::seconds(30)));
    EXPECT_TRUE(run.shows("Simulado ativo"));
    run.shot("config-already-active", 100);
    // The hub, where the running exam is listed, takes the student there.
    EXPECT_TRUE(run.waitForLocation("/simulations", std::chrono::seconds(30)));
    // The hub under the form kept the lists of its first visit: "Atualizar" brings the exam in.
    if (!run.showsSoon("Rolando agora", std::chrono::seconds(3))) {
      EXPECT_TRUE(run.tap("Atualizar"));
    }
    EXPECT_TRUE(run.showsSoon("Rolando agora", std::chrono::seconds(20)));
  });
}

}  // namespace
}  // namespace pexaro::test
