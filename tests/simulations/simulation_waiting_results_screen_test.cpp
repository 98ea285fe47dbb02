// The waiting-for-results screen under Xvfb over scripted calls: the wide layout from a window
// 1024 wide and the narrow one below, what each shows, the busy "Verificar agora", the banner
// once the room's time is up, and the single move to the result screen.
#include <gtest/gtest.h>

#include <gtkmm.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/async/completer.h"
#include "core/theme/app_fonts.h"
#include "core/time/clock.h"
#include "core/utils/app_message.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/simulations/screens/simulation_waiting_results_screen.h"
#include "features/screens/simulations/services/simulation_clock.h"
#include "pexaro_tree_paths.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

// Runs the real waiting screen in an offscreen window, with its backend calls answered by a script
// whose fields a test fills in. The fixture's make() wires those calls into the screen and appends
// each requested location to went_, and WrStage then hosts the screen and lays it out. The script
// is read when a call arrives, so a reply changed later reaches the next read. A test declares the
// screen before the stage, so the stage is torn down while its content still exists.
struct WrUiKit : ::testing::Environment {
  void SetUp() override {
    if (test::gtkAvailable()) prepareUiKit();
  }
};
const auto* const kWrUiKit = ::testing::AddGlobalTestEnvironment(new WrUiKit);

constexpr const char* kWrScreenRoom = "7d1e2c3b-4a5f-4e6d-8c7b-9a0f1e2d3c4b";

// Until every shown window's layout has come to rest (the work of the last step done and laid
// out), not a number of loop turns.
void wrPump() {
  // A window that does not come to rest is recorded as a failure, but the test carries on.
  EXPECT_TRUE(test::runUntilWindowsSettled());
}

std::filesystem::path wrShotDir() {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "simulations";
  // Creating a directory that already exists is not an error, so each screenshot may ask for the
  // path again.
  std::filesystem::create_directories(dir);
  return dir;
}

// The lambdas from calls() capture this object by pointer, so it must outlive the screen that
// holds them. As a fixture member it outlives the test body's locals.
struct WrScript {
  std::optional<RoomProgress> progress;
  std::optional<SimulationRoom> room;
  std::shared_ptr<Completer<std::optional<RoomProgress>>> hold;
  int progressReads = 0;

  WaitingResultsCalls calls() {
    WaitingResultsCalls c;
    c.getRoomProgress = [this](std::string) -> Task<std::optional<RoomProgress>> {
      ++progressReads;
      if (hold) {
        // The local copy keeps the completer alive in the suspended coroutine, so a test may reset
        // hold while this read is still waiting.
        auto gate = hold;
        co_return co_await gate->future();
      }
      auto p = progress;
      co_return p;
    };
    c.getRoom = [this](std::string) -> Task<std::optional<SimulationRoom>> {
      auto r = room;
      co_return r;
    };
    c.subscribe = [](std::string, SimulationService::RoomListener,
                     SimulationService::StatusListener) {
      // The listeners are dropped and the channel is null, so no realtime event reaches the screen
      // in these tests. Only progress and room reads can change what it shows.
      return std::shared_ptr<RealtimeChannel>();
    };
    c.unsubscribe = [](std::shared_ptr<RealtimeChannel>) -> Task<void> { co_return; };
    return c;
  }
};

// pending indexes a list of four names, so it must stay within 0 to 4. It is not derived from the
// totals: the caller keeps them consistent, as in 1 finished of 4 with 3 pending.
RoomProgress wrProgress(int64_t finished, int64_t total, bool waiting, int pending) {
  RoomProgress p;
  p.membersFinished = finished;
  p.membersTotal = total;
  p.waitingResults = waiting;
  const char* names[] = {"Bia Santos", "Caio Lima", "Duda Rocha", "Enzo Prado"};
  for (int i = 0; i < pending; ++i) {
    PendingMember m;
    m.userId = std::string("user-") + names[i];
    m.name = names[i];
    p.pendingMembers.push_back(m);
  }
  return p;
}

SimulationRoom wrRoom(int64_t startedAtMs, int64_t durationSecs) {
  auto room =
      SimulationRoom::fromJson(Json{{"id", kWrScreenRoom},
                                    {"host_id", "h"},
                                    {"code", "ABC234"},
                                    {"status", "started"},
                                    {"simulation_config", {{"duration_seconds", durationSecs}}}});
  // Set on the parsed room directly, so the start is exact to the millisecond. A start 1900 s ago
  // with a duration of 1800 s puts the deadline 100 s in the past.
  room.startedAtMs = startedAtMs;
  return room;
}

struct WrStage {
  Gtk::OffscreenWindow window;
  OverlayHost* host = nullptr;
  WrStage(Gtk::Widget& content, int width, int height = 820) {
    // Managed, so the window's container owns the host; the member is a plain pointer for the
    // tests' use.
    host = Gtk::make_managed<OverlayHost>();
    host->setContent(content);
    // The request is a minimum, so the host is not allocated less than the width under test, on
    // which the choice of layout depends.
    host->set_size_request(width, height);
    window.set_default_size(width, height);
    window.add(*host);
    window.show_all();
    wrPump();
  }
  ~WrStage() {
    // Messages go first, then running transitions are brought to their end and the loop settles,
    // so that nothing is still in motion when the host is detached.
    AppMessage::dismissAll();
    host->settleAnimations();
    wrPump();
    window.remove();
  }
  // Matches a fragment of a widget's text, so an expected absence also rules out longer texts that
  // contain it.
  bool shows(std::string_view text) {
    return test::findWidgetContainingText(window, text) != nullptr;
  }
};

class WaitingResultsScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
    // The skew is static state shared between tests, and a leftover value would shift the room's
    // remaining time.
    SimulationClock::setSkewMs(0);
  }
  std::unique_ptr<SimulationWaitingResultsScreen> make() {
    SimulationWaitingResultsDeps deps;
    deps.calls = script_.calls();
    deps.go = [this](const std::string& l) { went_.push_back(l); };
    return std::make_unique<SimulationWaitingResultsScreen>(kWrScreenRoom, std::move(deps));
  }
  WrScript script_;
  std::vector<std::string> went_;
};

TEST_F(WaitingResultsScreenTest, WideFrom1024NarrowBelowWithTheirOwnParts) {
  const int64_t now = Clock::instance().nowMs();
  script_.progress = wrProgress(1, 4, true, 3);
  // 1 h 2 min 5 s left of a two-hour room.
  script_.room = wrRoom(now - (7200 - 3725) * 1000LL, 7200);
  // The two sides of the breakpoint. Each width gets a new screen and stage, so the layout is
  // chosen from scratch rather than by a resize.
  for (int width : {1024, 1023}) {
    auto screen = make();
    WrStage stage(*screen, width);
    wrPump();
    EXPECT_EQ(screen->wideLayout(), width >= 1024) << width;
    EXPECT_TRUE(stage.shows("Aguardando os outros jogadores"));
    EXPECT_TRUE(stage.shows("Jogadores finalizados"));
    EXPECT_TRUE(stage.shows("1 / 4"));
    EXPECT_TRUE(stage.shows("Ir para o início"));
    if (width >= 1024) {
      EXPECT_TRUE(
          stage.shows("O gabarito será liberado quando todos terminarem ou o tempo acabar."));
      EXPECT_TRUE(stage.shows("Tempo restante da sala"));
      EXPECT_TRUE(stage.shows("01:02:0"));  // the clock may have ticked once
      EXPECT_TRUE(stage.shows("Ainda fazendo a prova (3)"));
      EXPECT_TRUE(stage.shows("Caio Lima"));
      EXPECT_TRUE(stage.shows("Atualiza sozinho quando alguém entrega · confere a cada 30s"));
      EXPECT_TRUE(stage.shows("Meus simulados"));
    } else {
      EXPECT_TRUE(stage.shows("assim que todos terminarem ou o tempo acabar."));
      EXPECT_FALSE(stage.shows("Tempo restante da sala"));
      EXPECT_FALSE(stage.shows("Ainda fazendo a prova"));
      EXPECT_TRUE(stage.shows("Voltar aos simulados"));
    }
    EXPECT_TRUE(test::renderToPng(
        *stage.host, wrShotDir() / ("waiting-results-" + std::to_string(width) + ".png"), width,
        820));
  }
  // The results are withheld in both passes, so neither screen may have navigated.
  EXPECT_TRUE(went_.empty());
}

TEST_F(WaitingResultsScreenTest, AloneHidesTheRoomAndOnePendingReadsWithoutACount) {
  script_.progress = wrProgress(1, 1, true, 0);
  {
    // The inner scope destroys this screen and its stage before the script changes for the second
    // one.
    auto screen = make();
    WrStage stage(*screen, 1280);
    wrPump();
    EXPECT_TRUE(stage.shows("Preparando seus resultados..."));
    EXPECT_TRUE(stage.shows("Seus resultados serão exibidos em instantes."));
    EXPECT_FALSE(stage.shows("Jogadores finalizados"));
  }
  script_.progress = wrProgress(2, 3, true, 1);
  auto screen = make();
  WrStage stage(*screen, 1280);
  wrPump();
  // Looked up by the whole text, not a fragment, so a heading that ended in "(1)" would not pass.
  EXPECT_TRUE(test::findWidgetByText(stage.window, "Ainda fazendo a prova"));
}

TEST_F(WaitingResultsScreenTest, CheckingIsBusyOnceAndTheBannerHasItsAccents) {
  const int64_t now = Clock::instance().nowMs();
  script_.progress = wrProgress(2, 3, true, 1);
  script_.room = wrRoom(now - 1900 * 1000LL, 1800);  // the time ran out 100 s ago
  auto screen = make();
  WrStage stage(*screen, 600);
  wrPump();
  EXPECT_TRUE(stage.shows("O tempo da sala acabou"));
  EXPECT_TRUE(stage.shows(
      "Os resultados ainda não foram liberados. Você pode verificar novamente agora ou sair desta "
      "tela sem perder o histórico."));
  EXPECT_TRUE(
      test::renderToPng(*stage.host, wrShotDir() / "waiting-results-time-up-600.png", 600, 820));

  // Installed only after the opening reads were answered, so it is the manual check's read that
  // hangs.
  script_.hold = std::make_shared<Completer<std::optional<RoomProgress>>>();
  // Opening the screen has already caused reads, so the check below compares with this count and
  // not with an absolute number.
  const int reads = script_.progressReads;
  auto* check =
      dynamic_cast<Surface*>(test::findWidgetByName(stage.window, "waiting-results-check"));
  ASSERT_TRUE(check);
  check->tap();
  wrPump();
  EXPECT_TRUE(stage.shows("Verificando..."));
  // Looked up afresh, so the test does not depend on the busy state keeping the same button
  // widget.
  auto* busy =
      dynamic_cast<Surface*>(test::findWidgetByName(stage.window, "waiting-results-check"));
  ASSERT_TRUE(busy);
  EXPECT_FALSE(busy->tappable());
  // A second press during the held read. The count below must have grown by one, not two.
  busy->tap();
  wrPump();
  EXPECT_EQ(script_.progressReads, reads + 1);

  // Released: the screen moves to the result screen once.
  auto gate = script_.hold;
  // Cleared before the gate completes, so a further read would be answered at once and not wait on
  // a used gate.
  script_.hold.reset();
  gate->complete(wrProgress(3, 3, false, 0));
  wrPump();
  // Comparing the whole list checks both the destination and that there was exactly one move.
  EXPECT_EQ(went_, std::vector<std::string>{std::string("/simulations/results/") + kWrScreenRoom});
}

TEST_F(WaitingResultsScreenTest, BackLeavesForTheMockExamHome) {
  script_.progress = wrProgress(1, 2, true, 1);
  auto screen = make();
  WrStage stage(*screen, 600);
  // The true result says the screen handled the back action itself; the recorded location then
  // shows where it went.
  EXPECT_TRUE(screen->handleBack());
  wrPump();
  EXPECT_EQ(went_, std::vector<std::string>{"/simulations"});
}

}  // namespace
}  // namespace pexaro
