// Two students in one mock-exam room, each in a window of the real app against the development
// backend: the host opens her room; the guest, signed out, follows the invitation link, signs in
// and joins; the host shows the QR code, copies the invitation, removes the guest, makes a new
// code and extends the wait; the guest comes back by the code sheet; the host starts and both
// windows count down into the exam. At 600 and 1280 wide.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "backend/devbackend_process.h"
#include "core/widgets/overlay_host.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "features/screens/simulations/screens/simulation_wait_screen.h"
#include "features/screens/simulations/services/simulation_error_messages.h"
#include "features/screens/simulations/widgets/join/join_room_sheet.h"
#include "support/gtk_helpers.h"
#include "support/temp_dir.h"

namespace pexaro::test {
namespace {

namespace fs = std::filesystem;

SimulationWaitScreen* lobbyOf(AppRun& run) {
  return dynamic_cast<SimulationWaitScreen*>(findWidget(run.window(), [](Gtk::Widget& w) {
    return w.get_mapped() && dynamic_cast<SimulationWaitScreen*>(&w);
  }));
}

// The two windows meet through small files: one writes a step, the other waits for it.
void putStep(const fs::path& dir, const std::string& step, const std::string& value = "1") {
  std::ofstream(dir / (step + ".tmp")) << value;
  fs::rename(dir / (step + ".tmp"), dir / step);
}

std::string awaitStep(AppRun& run, const fs::path& dir, const std::string& step,
                      std::chrono::seconds limit = std::chrono::seconds(60)) {
  EXPECT_TRUE(run.waitFor([&] { return fs::exists(dir / step); }, limit)) << "no step " << step;
  std::ifstream in(dir / step);
  std::string value;
  std::getline(in, value);
  return value;
}

size_t memberCount(AppRun& run) {
  auto* lobby = lobbyOf(run);
  return lobby ? lobby->controller().members().size() : 0;
}

// The countdown ends in the exam's route (a page of its own once the exam screen is routed).
void expectCountdownEnd(AppRun& run, const std::string& roomId) {
  const std::string exam = "/simulations/exam/" + roomId;
  EXPECT_TRUE(run.waitFor(
      [&] {
        if (run.location() == exam) return true;
        auto* l = lobbyOf(run);
        return l && l->controller().room() && l->controller().room()->isStarted();
      },
      std::chrono::seconds(40)))
      << run.location();
}

void openOptions(AppRun& run) {
  if (run.width() >= 1024)
    EXPECT_TRUE(run.tap("Opções da sala"));
  else
    EXPECT_TRUE(run.tap("lobby-options-button"));
  run.settle(400);
}

void hostWalk(AppRun& run, const fs::path& dir) {
  run.router();
  run.router().go("/auth");
  signInAs(run, "aluna@pexaro.dev");
  nlohmann::json config{{"simulation_type", "olympiad"},
                        {"olympiad_id", "5bffd467-4c2d-5407-bc86-e1db227f4023"},  // OBMEP
                        {"title", "Treino de sábado"},
                        {"mode", "classic"},
                        {"question_count", 5},
                        {"duration_seconds", 900},
                        {"max_members", 4},
                        {"show_progress", true},
                        {"shuffle_alternatives", true},
                        {"order", "random"},
                        {"message", "Foco em <b>geometria</b>, pessoal!"}};
  auto reply = run.rpc("create_room", {{"p_config", config}});
  const std::string roomId = reply.value("room_id", "");
  ASSERT_FALSE(roomId.empty()) << reply.dump();
  run.router().go("/simulations/room/" + roomId);
  ASSERT_TRUE(run.waitFor([&] {
    auto* l = lobbyOf(run);
    return l && l->controller().room() && !l->controller().members().empty();
  })) << "the host's lobby did not load";
  const std::string code = lobbyOf(run)->controller().room()->code;
  putStep(dir, "room", roomId);
  putStep(dir, "code", code);
  EXPECT_TRUE(run.showsSoon("Aguarde todos entrarem ou inicie agora"));
  // Plain text: the tags of the message are shown, not applied.
  EXPECT_TRUE(run.shows("Foco em <b>geometria</b>, pessoal!"));

  // The guest arrives by realtime.
  EXPECT_TRUE(run.waitFor([&] { return memberCount(run) == 2; }, std::chrono::seconds(90)))
      << "the guest never showed up in the host's list";
  run.shot("room-host", 900);

  EXPECT_TRUE(run.tap("QR code"));
  EXPECT_TRUE(run.showsSoon("Aponta a câmera ou digita o código em Simulados > Entrar em sala."));
  run.shot("room-qr", 500);
  EXPECT_TRUE(run.tap("lobby-qr-close"));
  run.settle(400);
  EXPECT_TRUE(run.tap("Enviar convite"));
  EXPECT_TRUE(run.showsSoon("Convite copiado. É só colar no grupo."));
  run.shot("room-invite-copied", 300);

  // Removing the guest.
  std::string guestId;
  for (const auto& m : lobbyOf(run)->controller().members())
    if (m.userId != lobbyOf(run)->controller().currentUserId()) guestId = m.userId;
  EXPECT_TRUE(run.tap("lobby-kick"));
  EXPECT_TRUE(run.showsSoon("Expulsar participante"));
  run.shot("room-kick-dialog", 300);
  EXPECT_TRUE(run.tap("Expulsar"));
  EXPECT_TRUE(run.waitFor([&] { return memberCount(run) == 1; }, std::chrono::seconds(20)));
  EXPECT_TRUE(run.showsSoon("foi removido da sala."));
  putStep(dir, "kicked");
  awaitStep(run, dir, "guest-out");

  // A new code lets the removed guest in again.
  openOptions(run);
  run.shot("room-options", 300);
  EXPECT_TRUE(run.tap("Regenerar código"));
  EXPECT_TRUE(run.showsSoon("Novo código gerado com sucesso!", std::chrono::seconds(10)));
  EXPECT_TRUE(run.waitFor(
      [&] { return lobbyOf(run) && lobbyOf(run)->controller().room()->code != code; },
      std::chrono::seconds(20)))
      << "the new code never reached the lobby";
  // Readmitted by a direct invitation (what the invite-friends picker sends).
  run.rpc("invite_to_room", {{"p_room_id", roomId}, {"p_user_ids", nlohmann::json::array({guestId})}});
  putStep(dir, "code2", lobbyOf(run)->controller().room()->code);

  openOptions(run);
  EXPECT_TRUE(run.tap("Mais 30 min de espera"));
  // A new room already waits the longest allowed: the backend refuses, and the lobby says so.
  const std::string limitText = toSimulationErrorMessage("extend_limit");
  EXPECT_TRUE(run.waitFor(
      [&] { return run.shows("Pronto. A sala espera até") || run.shows(limitText); },
      std::chrono::seconds(10)));
  run.shot("room-extend", 200);

  EXPECT_TRUE(run.waitFor([&] { return memberCount(run) == 2; }, std::chrono::seconds(90)))
      << "the guest did not come back";
  awaitStep(run, dir, "guest-back");
  run.settle(600);
  EXPECT_TRUE(run.tap("Iniciar para Todos"));
  EXPECT_TRUE(run.showsSoon("Começar sem esperar?"));
  EXPECT_TRUE(run.shows("Ainda tem 2 vagas abertas."));
  EXPECT_TRUE(run.tap("Começar agora"));
  EXPECT_TRUE(run.waitFor([&] { return run.named("lobby-countdown") != nullptr; },
                          std::chrono::seconds(15)))
      << "no countdown for the host";
  run.shot("room-countdown-host", 400);
  expectCountdownEnd(run, roomId);
}

void guestWalk(AppRun& run, const fs::path& dir) {
  run.router();
  const std::string roomId = awaitStep(run, dir, "room", std::chrono::seconds(90));
  const std::string code = awaitStep(run, dir, "code");
  // Signed out, the link opens the room's preview (once the start-up has shown its first page).
  run.settle(2500);
  run.router().go("/simulations/join/" + code);
  EXPECT_TRUE(run.waitForLocation("/simulations/join/" + code, std::chrono::seconds(10)))
      << run.location();
  EXPECT_TRUE(run.showsSoon("Treino de sábado", std::chrono::seconds(15)));
  EXPECT_TRUE(run.showsSoon("Criar conta / Entrar"));
  run.shot("join-link-signed-out", 700);
  EXPECT_TRUE(run.tap("Criar conta / Entrar"));
  signInAs(run, "aluno@pexaro.dev");
  // The sign-in lands on Today for now (the shell does not resume the saved link yet): the
  // student opens the link again.
  if (!run.waitFor([&] { return run.location() == "/simulations/join/" + code; },
                   std::chrono::seconds(8))) {
    std::printf("note: the sign-in did not resume the join link (at %s)\n", run.location().c_str());
    run.router().go("/simulations/join/" + code);
  }
  EXPECT_TRUE(run.waitForLocation("/simulations/join/" + code, std::chrono::seconds(10)));
  // The first signed-in visit greets with the beta sheet; the student puts it away.
  run.settle(1500);
  if (auto* host = dynamic_cast<OverlayHost*>(findWidget(run.window(), [](Gtk::Widget& w) {
        return dynamic_cast<OverlayHost*>(&w) != nullptr;
      })))
    while (host->modalCount() > 0 && host->closeTopModal()) run.settle(400);
  EXPECT_TRUE(run.showsSoon("Entrar na Sala", std::chrono::seconds(10)));
  EXPECT_TRUE(run.tap("Entrar na Sala"));
  EXPECT_TRUE(run.waitForLocation("/simulations/room/" + roomId, std::chrono::seconds(20)));
  EXPECT_TRUE(run.waitFor([&] { return memberCount(run) == 2; }, std::chrono::seconds(20)));
  EXPECT_TRUE(run.showsSoon("Aguardando o host iniciar..."));
  run.shot("room-guest", 900);

  awaitStep(run, dir, "kicked");
  EXPECT_TRUE(run.showsSoon("O anfitrião tirou você desta sala.", std::chrono::seconds(20)));
  run.shot("room-guest-removed", 200);
  EXPECT_TRUE(run.waitFor([&] { return lobbyOf(run) == nullptr; }, std::chrono::seconds(10)));
  putStep(dir, "guest-out");

  // Back by the code sheet, as the hub's "Entrar em sala" opens it.
  const std::string code2 = awaitStep(run, dir, "code2");
  Gtk::Widget* page = findWidget(run.window(), [](Gtk::Widget& w) {
    return w.get_mapped() && dynamic_cast<Gtk::Label*>(&w) != nullptr;
  });
  ASSERT_NE(page, nullptr);
  JoinRoomBottomSheet::show(*page);
  run.settle(500);
  auto* sheet = dynamic_cast<JoinRoomBottomSheet*>(findWidget(run.window(), [](Gtk::Widget& w) {
    return w.get_mapped() && dynamic_cast<JoinRoomBottomSheet*>(&w);
  }));
  ASSERT_NE(sheet, nullptr);
  sheet->field().set_text(code2.substr(0, 3));
  run.shot("join-code-sheet", 400);
  sheet->field().set_text(code2);
  EXPECT_TRUE(run.waitForLocation("/simulations/room/" + roomId, std::chrono::seconds(20)))
      << run.location();
  EXPECT_TRUE(run.waitFor([&] { return memberCount(run) == 2; }, std::chrono::seconds(20)));
  putStep(dir, "guest-back");

  EXPECT_TRUE(run.waitFor([&] { return run.named("lobby-countdown") != nullptr; },
                          std::chrono::seconds(60)))
      << "no countdown for the guest";
  run.shot("room-countdown-guest", 400);
  expectCountdownEnd(run, roomId);
}

void walkAt(int width) {
  DevBackendProcess backend;
  AppHome hostHome, guestHome;
  TempDir steps("pexaro-room-steps");
  const fs::path dir = steps.path();
  AppRunPlan host{&hostHome, "simulation-room-host", {}, [dir](AppRun& r) { hostWalk(r, dir); }};
  AppRunPlan guest{&guestHome, "simulation-room-guest", {}, [dir](AppRun& r) { guestWalk(r, dir); }};
  for (auto* s : {&host, &guest}) {
    s->options.width = width;
    s->options.limit = std::chrono::seconds(280);
  }
  EXPECT_TRUE(runAppsTogether(backend, {host, guest}));
}

TEST(SimulationRoomWalk, TwoWindowsNarrow) { walkAt(600); }
TEST(SimulationRoomWalk, TwoWindowsWide) { walkAt(1280); }

}  // namespace
}  // namespace pexaro::test
