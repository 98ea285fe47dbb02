// Two students in one mock-exam room, each in a window of the real app against the development
// backend: the host opens her room; the guest, signed out, follows the invitation link, signs in
// (landing back on the link) and joins; the host shows the QR code, copies the invitation,
// invites a friend from the picker, removes the guest, makes a new code, invites the guest back
// from the picker and extends the wait; the guest looks at the way out and comes back by the
// code sheet; the host edits the room, which the guest sees; the host starts and both windows
// count down into the exam. At 600 and 1280 wide.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "backend/devbackend_process.h"
#include "core/widgets/overlay_host.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "features/screens/simulations/screens/simulation_exam_screen.h"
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

// Opens the picker from the code panel, ticks `name` and sends; the picker's toast follows.
void inviteFromPicker(AppRun& run, const std::string& name, const std::string& shot) {
  EXPECT_TRUE(run.tap("Convidar quem sigo"));
  EXPECT_TRUE(run.showsSoon("Convidar quem você segue"));
  EXPECT_TRUE(run.showsSoon(name, std::chrono::seconds(30))) << name;
  EXPECT_TRUE(run.shows("Só aparece quem te segue de volta."));
  EXPECT_TRUE(run.tap(name));
  EXPECT_TRUE(run.showsSoon("Convidar (1)"));
  if (!shot.empty()) run.shot(shot, 400);
  // The toast is transient: recorded from the tap on, so a loaded machine cannot miss it.
  auto sent = run.recordShown("Convite enviado. Vai aparecer no topo dos Simulados.");
  EXPECT_TRUE(run.tap("invite-friends-send"));
  EXPECT_TRUE(run.sawSoon(*sent)) << sent->fragment();
  run.settle(500);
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
  putWalkStep(dir, "room", roomId);
  putWalkStep(dir, "code", code);
  EXPECT_TRUE(run.showsSoon("Aguarde todos entrarem ou inicie agora"));
  EXPECT_EQ(run.named("lobby-waiting-banner"), nullptr) << "the host starts it";
  // The message's bold pair is drawn bold, its tags not shown.
  auto* message = dynamic_cast<Gtk::Label*>(run.named("lobby-message"));
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->get_text(), "Foco em geometria, pessoal!");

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
  // The guest is already in; a friend who is not gets the invitation.
  EXPECT_TRUE(run.tap("Convidar quem sigo"));
  EXPECT_TRUE(run.showsSoon("Já está na sala", std::chrono::seconds(30)));
  EXPECT_TRUE(run.pressKey(GDK_KEY_Escape));
  EXPECT_TRUE(run.waitFor([&] { return run.named("invite-friends-sheet") == nullptr; }));
  inviteFromPicker(run, "Marina Costa", "room-invite-friends");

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
  putWalkStep(dir, "kicked");
  awaitWalkStep(run, dir, "guest-out");

  // A new code lets the removed guest in again.
  openOptions(run);
  run.shot("room-options", 300);
  auto newCode = run.recordShown("Novo código gerado com sucesso!");
  EXPECT_TRUE(run.tap("Regenerar código"));
  EXPECT_TRUE(run.sawSoon(*newCode)) << newCode->fragment();
  EXPECT_TRUE(
      run.waitFor([&] { return lobbyOf(run) && lobbyOf(run)->controller().room()->code != code; },
                  std::chrono::seconds(20)))
      << "the new code never reached the lobby";
  // Readmitted by a direct invitation from the picker.
  inviteFromPicker(run, "Aluno Demo", "");
  {
    auto invited = run.rpc("get_invitable_friends", {{"p_room_id", roomId}});
    bool guestInvited = false;
    for (const auto& f : invited.value("friends", nlohmann::json::array()))
      if (f.value("user_id", "") == guestId) guestInvited = f.value("invited", false);
    EXPECT_TRUE(guestInvited) << invited.dump();
  }
  putWalkStep(dir, "code2", lobbyOf(run)->controller().room()->code);

  openOptions(run);
  EXPECT_TRUE(run.tap("Mais 30 min de espera"));
  // A new room already waits the longest allowed: the backend refuses, and the lobby says so.
  const std::string limitText = toSimulationErrorMessage("extend_limit");
  EXPECT_TRUE(run.waitFor(
      [&] {
        return run.shows("Pronto. A sala espera até") || run.toasted("Pronto. A sala espera até") ||
               run.shows(limitText) || run.toasted(limitText);
      },
      std::chrono::seconds(30)));
  run.shot("room-extend", 200);

  EXPECT_TRUE(run.waitFor([&] { return memberCount(run) == 2; }, std::chrono::seconds(90)))
      << "the guest did not come back";
  awaitWalkStep(run, dir, "guest-back");
  run.settle(600);

  // Editing the room: a new title and one more question, for everybody inside.
  openOptions(run);
  EXPECT_TRUE(run.shows("Questões, tempo, vagas e regras"));
  EXPECT_TRUE(run.tap("Editar sala"));
  EXPECT_TRUE(run.showsSoon("Muda para todo mundo que já entrou."));
  EXPECT_TRUE(run.shows("5 questões"));
  EXPECT_TRUE(run.type("room-edit-title", "Treino de sábado à noite"));
  EXPECT_TRUE(run.tap("room-edit-count-plus"));
  EXPECT_TRUE(run.showsSoon("6 questões"));
  run.shot("room-edit", 400);
  auto saved = run.recordShown("Sala atualizada. Todo mundo já vê.");
  EXPECT_TRUE(run.tap("room-edit-save"));
  EXPECT_TRUE(run.sawSoon(*saved)) << saved->fragment();
  EXPECT_TRUE(run.waitFor(
      [&] {
        auto* l = lobbyOf(run);
        return l && l->controller().room() &&
               l->controller().room()->title == "Treino de sábado à noite" &&
               l->controller().room()->questionCount() == 6;
      },
      std::chrono::seconds(20)))
      << "the edit never reached the lobby";
  putWalkStep(dir, "edited");
  awaitWalkStep(run, dir, "guest-saw-edit");
  run.settle(300);
  EXPECT_TRUE(run.tap("Iniciar para Todos"));
  EXPECT_TRUE(run.showsSoon("Começar sem esperar?"));
  EXPECT_TRUE(run.shows("Ainda tem 2 vagas abertas."));
  EXPECT_TRUE(run.tap("Começar agora"));
  EXPECT_TRUE(run.waitFor([&] { return run.named("lobby-countdown") != nullptr; },
                          std::chrono::seconds(30)))
      << "no countdown for the host";
  run.shot("room-countdown-host", 400);
  expectCountdownEnd(run, roomId);
}

void guestWalk(AppRun& run, const fs::path& dir) {
  run.router();
  const std::string roomId = awaitWalkStep(run, dir, "room", std::chrono::seconds(90));
  const std::string code = awaitWalkStep(run, dir, "code");
  // Signed out, the link opens the room's preview (once the start-up has shown its first page).
  run.settle(2500);
  run.router().go("/simulations/join/" + code);
  EXPECT_TRUE(run.waitForLocation("/simulations/join/" + code, std::chrono::seconds(30)))
      << run.location();
  EXPECT_TRUE(run.showsSoon("Treino de sábado", std::chrono::seconds(30)));
  EXPECT_TRUE(run.showsSoon("Criar conta / Entrar"));
  run.shot("join-link-signed-out", 700);
  EXPECT_TRUE(run.tap("Criar conta / Entrar"));
  EXPECT_TRUE(run.waitForLocation("/auth", std::chrono::seconds(30))) << run.location();
  signInAs(run, "aluno@pexaro.dev");
  // Signed in, the student is back on the invitation, not on Today.
  EXPECT_TRUE(run.waitForLocation("/simulations/join/" + code, std::chrono::seconds(30)))
      << run.location();
  {
    const auto& seen = run.visited();
    auto auth = std::find(seen.begin(), seen.end(), "/auth");
    EXPECT_EQ(std::find(auth, seen.end(), "/hoje"), seen.end()) << "passed through Today";
  }
  // The first signed-in visit greets with the beta sheet; the student puts it away.
  run.settle(1500);
  if (auto* host = dynamic_cast<OverlayHost*>(findWidget(
          run.window(), [](Gtk::Widget& w) { return dynamic_cast<OverlayHost*>(&w) != nullptr; })))
    while (host->modalCount() > 0 && host->closeTopModal()) run.settle(400);
  EXPECT_TRUE(run.showsSoon("Entrar na Sala", std::chrono::seconds(30)));
  EXPECT_TRUE(run.tap("Entrar na Sala"));
  EXPECT_TRUE(run.waitForLocation("/simulations/room/" + roomId, std::chrono::seconds(20)));
  EXPECT_TRUE(run.waitFor([&] { return memberCount(run) == 2; }, std::chrono::seconds(20)));
  EXPECT_TRUE(run.showsSoon("Aguardando o host iniciar..."));
  run.shot("room-guest", 900);
  // Said once, by the start bar, in either layout.
  EXPECT_EQ(findAllWidgets(run.window(),
                           [](Gtk::Widget& w) {
                             auto* l = dynamic_cast<Gtk::Label*>(&w);
                             return l && l->get_mapped() &&
                                    l->get_text() == "Aguardando o host iniciar...";
                           })
                .size(),
            1u);
  // A member's way out says what leaving costs.
  openOptions(run);
  EXPECT_TRUE(run.showsSoon("Libera sua vaga. Dá para voltar enquanto a sala não começar."));
  EXPECT_FALSE(run.shows("Editar sala"));
  run.shot("room-guest-options", 300);
  OverlayHost::closeModalOf(*run.named("lobby-options"));
  run.settle(400);

  awaitWalkStep(run, dir, "kicked");
  EXPECT_TRUE(run.showsSoon("O anfitrião tirou você desta sala.", std::chrono::seconds(20)));
  run.shot("room-guest-removed", 200);
  EXPECT_TRUE(run.waitFor([&] { return lobbyOf(run) == nullptr; }, std::chrono::seconds(30)));
  putWalkStep(dir, "guest-out");

  // Back by the code sheet, as the hub's "Entrar em sala" opens it.
  const std::string code2 = awaitWalkStep(run, dir, "code2");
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
  ASSERT_TRUE(run.typeInto(sheet->field(), code2.substr(0, 3)));
  run.shot("join-code-sheet", 400);
  ASSERT_TRUE(run.typeInto(sheet->field(), code2));
  EXPECT_TRUE(run.waitForLocation("/simulations/room/" + roomId, std::chrono::seconds(20)))
      << run.location();
  EXPECT_TRUE(run.waitFor([&] { return memberCount(run) == 2; }, std::chrono::seconds(20)));
  putWalkStep(dir, "guest-back");
  awaitWalkStep(run, dir, "edited");
  EXPECT_TRUE(run.waitFor(
      [&] {
        auto* l = lobbyOf(run);
        return l && l->controller().room() &&
               l->controller().room()->title == "Treino de sábado à noite";
      },
      std::chrono::seconds(20)))
      << "the guest never saw the new title";
  EXPECT_TRUE(run.showsSoon("6 questões"));
  putWalkStep(dir, "guest-saw-edit");

  // Each frame of the window notes the first layout the room's exam page is drawn with.
  auto firstDrawn =
      std::make_shared<SimulationExamScreen::Layout>(SimulationExamScreen::Layout::none);
  sigc::connection drawWatch = run.window().signal_draw().connect(
      [&run, firstDrawn](const Cairo::RefPtr<Cairo::Context>&) {
        if (*firstDrawn != SimulationExamScreen::Layout::none) return false;
        if (auto* exam =
                dynamic_cast<SimulationExamScreen*>(findWidget(run.window(), [](Gtk::Widget& w) {
                  return w.get_mapped() && dynamic_cast<SimulationExamScreen*>(&w);
                })))
          *firstDrawn = exam->layout();
        return false;
      },
      false);
  EXPECT_TRUE(run.waitFor([&] { return run.named("lobby-countdown") != nullptr; },
                          std::chrono::seconds(60)))
      << "no countdown for the guest";
  run.shot("room-countdown-guest", 400);
  expectCountdownEnd(run, roomId);
  if (run.width() >= 1280) {
    // The exam page of the room: the wide layout for the window's width.
    ASSERT_TRUE(run.waitFor([&] { return *firstDrawn != SimulationExamScreen::Layout::none; },
                            std::chrono::seconds(30)));
    // The first frame it is drawn in is the wide one: no narrow page flips to wide later.
    EXPECT_TRUE(*firstDrawn == SimulationExamScreen::Layout::desktopList ||
                *firstDrawn == SimulationExamScreen::Layout::desktopGrid)
        << static_cast<int>(*firstDrawn);
    run.shot("room-exam-guest", 400);
  }
  drawWatch.disconnect();
}

void walkAt(int width) {
  DevBackendProcess backend;
  AppHome hostHome, guestHome;
  TempDir steps("pexaro-room-steps");
  const fs::path dir = steps.path();
  AppRunPlan host{&hostHome, "simulation-room-host", {}, [dir](AppRun& r) { hostWalk(r, dir); }};
  AppRunPlan guest{
      &guestHome, "simulation-room-guest", {}, [dir](AppRun& r) { guestWalk(r, dir); }};
  for (auto* s : {&host, &guest}) {
    s->options.width = width;
    s->options.limit = std::chrono::seconds(295);
  }
  EXPECT_TRUE(runAppsTogether(backend, {host, guest}));
}

TEST(SimulationRoomWalk, TwoWindowsNarrow) {
  walkAt(600);
}
TEST(SimulationRoomWalk, TwoWindowsWide) {
  walkAt(1280);
}

}  // namespace
}  // namespace pexaro::test
