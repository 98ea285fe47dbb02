// Waiting for a room's results through the whole app against the development backend, at 1280
// and 600: the first finisher of a two-member room waits on the waiting route and moves on to
// the result screen as soon as the classmate hands in (the room's row reaches her over the
// channel); then, with the channel's pushes held back, the same by "Verificar agora". From the
// released result, the share card is saved as a 1080 x 1920 PNG whose QR code decodes.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "backend/devbackend_process.h"
#include "core/build_config.h"
#include "core/router/router.h"
#include "core/utils/date_time.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "features/exports/card_share_actions.h"
#include "features/screens/simulations/screens/simulation_waiting_results_screen.h"
#include "features/screens/simulations/services/simulation_clock.h"
#include "support/gtk_helpers.h"
#include "support/qr_read.h"

namespace pexaro::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWaitWalkClassmate = "aluno@pexaro.dev";

SimulationWaitingResultsScreen* waitWalkScreen(AppRun& run) {
  return dynamic_cast<SimulationWaitingResultsScreen*>(findWidget(run.window(), [](Gtk::Widget& w) {
    return w.get_mapped() && dynamic_cast<SimulationWaitingResultsScreen*>(&w);
  }));
}

// A started room of five OBMEP questions with the classmate in it, handed in by the student.
std::string waitWalkRoom(AppRun& run, const std::string& title) {
  nlohmann::json config{{"simulation_type", "olympiad"},
                        {"olympiad_id", "5bffd467-4c2d-5407-bc86-e1db227f4023"},
                        {"title", title},
                        {"mode", "classic"},
                        {"question_count", 5},
                        {"duration_seconds", 900},
                        {"max_members", 4},
                        {"show_progress", true},
                        {"order", "random"}};
  nlohmann::json created = run.rpc("create_room", {{"p_config", config}});
  const std::string roomId = created.value("room_id", "");
  EXPECT_FALSE(roomId.empty()) << created.dump();
  nlohmann::json rows = run.select("simulation_rooms", {{"id", roomId}});
  EXPECT_EQ(rows.size(), 1u);
  const std::string code = rows.empty() ? "" : rows[0].value("code", "");
  nlohmann::json joined =
      devRpcAs(run.backend(), kWaitWalkClassmate, "join_room", {{"p_code", code}});
  EXPECT_EQ(joined.value("success", false), true) << joined.dump();
  nlohmann::json started = run.rpc("start_room", {{"p_room_id", roomId}});
  EXPECT_EQ(started.value("success", false), true) << started.dump();
  // Six minutes on the exam by the server's clock, which the exam's own calls would have told
  // the app's clock.
  auto clock =
      nlohmann::json::parse(run.backend().post("/_dev/clock", R"({"advance_ms": 370000})"));
  if (auto now = DateTime::parseIso(clock.value("now", "")))
    SimulationClock::observe(now->epochMs());
  nlohmann::json exam = run.rpc("get_room_questions", {{"p_room_id", roomId}});
  nlohmann::json changes = nlohmann::json::array();
  int order = 0;
  for (const auto& q : exam.value("questions", nlohmann::json::array())) {
    ++order;
    if (order > 4 || !q.contains("alternatives") || q["alternatives"].empty()) continue;
    changes.push_back({{"order", order},
                       {"seq", order},
                       {"choice", q["alternatives"][order % q["alternatives"].size()]["id"]},
                       {"secs", 60 + order * 20},
                       {"flag", false}});
  }
  nlohmann::json finished = run.rpc(
      "finish_simulation", {{"p_room_id", roomId}, {"p_changes", changes}, {"p_timed_out", false}});
  EXPECT_EQ(finished.value("success", false), true) << finished.dump();
  EXPECT_EQ(finished.value("all_done", true), false);
  return roomId;
}

void waitWalkClassmateHandsIn(AppRun& run, const std::string& roomId) {
  nlohmann::json done = devRpcAs(
      run.backend(), kWaitWalkClassmate, "finish_simulation",
      {{"p_room_id", roomId}, {"p_changes", nlohmann::json::array()}, {"p_timed_out", false}});
  EXPECT_EQ(done.value("all_done", false), true) << done.dump();
}

// On the waiting route, with the room's state read: one of two handed in.
void waitWalkOpen(AppRun& run, const std::string& roomId) {
  run.router().go("/simulations/waiting-results/" + roomId);
  ASSERT_TRUE(run.waitForLocation("/simulations/waiting-results/" + roomId));
  ASSERT_TRUE(run.waitFor([&] {
    auto* s = waitWalkScreen(run);
    return s && s->controller().membersTotal() == 2;
  })) << "the waiting screen never read the room's progress";
  EXPECT_TRUE(run.showsSoon("Aguardando os outros jogadores"));
  EXPECT_TRUE(run.showsSoon("1 / 2"));
}

// The result screen celebrates the day's streak a few seconds after its reveal (later on a loaded
// machine): closed as a student closes it when it comes within `limit`.
void waitWalkCloseStreak(AppRun& run, std::chrono::seconds limit = std::chrono::seconds(6)) {
  if (run.waitFor([&] { return run.shows("dias de ofensiva"); }, limit)) {
    if (run.shows("CONTINUAR")) {
      EXPECT_TRUE(run.tap("CONTINUAR"));
    } else {
      run.pressKey(GDK_KEY_Escape);
    }
    run.settle(600);
    EXPECT_FALSE(run.shows("dias de ofensiva"));
  }
}

int visitsOf(AppRun& run, const std::string& location) {
  int n = 0;
  for (const auto& l : run.visited()) n += l == location ? 1 : 0;
  return n;
}

void waitWalkRounds(AppRun& run, int width, const fs::path& cards) {
  run.resize(width, 820);
  const bool wide = width >= 1024;

  // Released by the classmate's hand-in, learned over the room channel.
  const std::string first = waitWalkRoom(run, wide ? "Revisão de quinta" : "Revisão de sexta");
  waitWalkOpen(run, first);
  ASSERT_NE(waitWalkScreen(run), nullptr);
  EXPECT_EQ(waitWalkScreen(run)->wideLayout(), wide);
  if (wide) {
    // 15 minutes less the six spent (and the start countdown).
    EXPECT_TRUE(run.showsSoon("08:"));
    EXPECT_TRUE(run.showsSoon("Ainda fazendo a prova"));
    EXPECT_TRUE(run.shows("Aluno Demo"));
    EXPECT_TRUE(run.showsSoon("Tempo restante da sala"));
    EXPECT_TRUE(run.shows("Meus simulados"));
  } else {
    EXPECT_TRUE(run.shows("Voltar aos simulados"));
    EXPECT_FALSE(run.shows("Tempo restante da sala"));
  }
  expectInk(run.shot("waiting-results", 900));
  const std::string results = "/simulations/results/" + first;
  waitWalkClassmateHandsIn(run, first);
  // Well inside the 30 s poll: the push moved her.
  ASSERT_TRUE(run.waitForLocation(results, std::chrono::seconds(30))) << run.location();
  run.settle(1500);
  EXPECT_EQ(visitsOf(run, results), 1);
  EXPECT_EQ(run.location(), results) << "the result screen must not send her back";
  expectInk(run.shot("waiting-released", 800));
  waitWalkCloseStreak(run, std::chrono::seconds(20));

  // The share card from the released result.
  ASSERT_TRUE(run.showsSoon("Compartilhar", std::chrono::seconds(30)));
  waitWalkCloseStreak(run, std::chrono::seconds(1));  // one that came later still
  ASSERT_TRUE(run.tap("result-step-share"));
  EXPECT_TRUE(run.showsSoon("Compartilhar resultado"));
  EXPECT_TRUE(run.showsSoon("Salvar PNG"));
  if (wide) {
    EXPECT_TRUE(run.shows("O card sai em alta, no formato do story."));
  }
  // No story or system share on the desktop.
  EXPECT_FALSE(run.shows("Compartilhar nos Stories"));
  expectInk(run.shot("share-sheet", 700));
  ASSERT_TRUE(run.tap("Salvar PNG"));
  EXPECT_TRUE(run.showsSoon("Salvo em " + cards.string(), std::chrono::seconds(30)));
  expectInk(run.shot("share-saved", 300));
  fs::path saved;
  for (const auto& e : fs::directory_iterator(cards))
    if (e.path().extension() == ".png" && (saved.empty() || e.path() > saved)) saved = e.path();
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(saved.filename().string().rfind("pexaro_carta_", 0), 0u);
  const PngPixels card = readPng(saved);
  EXPECT_EQ(card.width, 1080);
  EXPECT_EQ(card.height, 1920);
  EXPECT_EQ(zbarDecode(saved), build::kWebsiteUrl);
  fs::rename(saved, cards / ("carta-" + std::to_string(width) + ".png"));
  if (wide) {
    EXPECT_TRUE(run.tap("share-sheet-close"));
  } else {
    run.pressKey(GDK_KEY_Escape);
  }
  run.settle(500);
  EXPECT_FALSE(run.shows("Compartilhar resultado"));

  // The channel's pushes held back: the student asks herself.
  run.backend().post("/_dev/realtime/mute", R"({"on": true})");
  const std::string second =
      waitWalkRoom(run, wide ? "Desafio de geometria" : "Desafio de álgebra");
  waitWalkOpen(run, second);
  waitWalkClassmateHandsIn(run, second);
  run.settle(2500);
  EXPECT_EQ(run.location(), "/simulations/waiting-results/" + second)
      << "nothing was pushed; only the check can tell";
  ASSERT_TRUE(run.tap("waiting-results-check"));
  ASSERT_TRUE(run.waitForLocation("/simulations/results/" + second, std::chrono::seconds(30)))
      << run.location();
  run.backend().post("/_dev/realtime/mute", R"({"on": false})");
  run.settle(1200);
  EXPECT_EQ(visitsOf(run, "/simulations/results/" + second), 1);
  expectInk(run.shot("waiting-checked", 600));
  waitWalkCloseStreak(run);
}

TEST(SimulationWaitingResultsWalk, ReleasedByTheLastHandInThenByTheCheckAndTheCardSaved) {
  DevBackendProcess backend;
  AppHome home;
  const fs::path cards = home.root() / "cartas";
  fs::create_directories(cards);
  AppRunOptions options;
  options.width = 1280;
  options.height = 820;
  options.limit = std::chrono::seconds(300);
  options.beforeStart = [cards] {
    // The save dialog answers with a file in the walk's own folder.
    SaveCardAction::setDefaultChooserForTesting(
        [cards](std::string name) -> Task<std::optional<std::string>> {
          co_return (cards / name).string();
        });
  };
  runApp(home, backend, "simulation-waiting-results", options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    waitWalkRounds(run, 1280, cards);
    waitWalkRounds(run, 600, cards);
  });
}

}  // namespace
}  // namespace pexaro::test
