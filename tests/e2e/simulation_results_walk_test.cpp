// The result screen through the whole app against the development backend: a solo ENEM exam
// handed in almost all right is revealed part by part with confetti and the success sound, at
// 1280 and 600 (the desktop layout from a 980 body), then at once with reduced motion; "Treinar o
// que errei" and, on a finished room of classmates, "Revanche" open a new lobby.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include "backend/devbackend_process.h"
#include "core/motion/frame_ticker.h"
#include "core/router/router.h"
#include "core/widgets/celebrations.h"
#include "core/widgets/overlay_host.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "features/screens/simulations/screens/simulation_results_screen.h"
#include "features/screens/simulations/widgets/results/result_views.h"
#include "pexaro_tree_paths.h"
#include "support/gtk_helpers.h"

namespace pexaro::test {
namespace {

SimulationResultsScreen* resultWalkScreen(AppRun& run) {
  return dynamic_cast<SimulationResultsScreen*>(findWidget(run.window(), [](Gtk::Widget& w) {
    return w.get_mapped() && dynamic_cast<SimulationResultsScreen*>(&w);
  }));
}

// The seed's right letter of each ENEM question.
std::string resultWalkEnemKey(const nlohmann::json& id) {
  static const nlohmann::json bank = [] {
    std::ifstream in(std::string(PEXARO_SOURCE_DIR) +
                     "/tools/devbackend/data/questions/enem_questions.json");
    return nlohmann::json::parse(in);
  }();
  for (const auto& q : bank["questions"])
    if (q["id"] == id) return q["correct"].get<std::string>();
  return "";
}

// A solo ENEM exam of `count` questions handed in with all but the last answered right.
std::string resultWalkHandIn(AppRun& run, int count) {
  nlohmann::json config = {{"simulation_type", "enem"}, {"title", "ENEM · revisão geral"},
                           {"question_count", count},   {"duration_seconds", count * 180},
                           {"max_members", 1},          {"mode", "classic"},
                           {"order", "random"},         {"disciplines", nlohmann::json::array()}};
  nlohmann::json created = run.rpc("create_room", {{"p_config", config}});
  EXPECT_EQ(created.value("success", false), true) << created.dump();
  const std::string roomId = created.value("room_id", "");
  // Past its waiting room at once (the solo start itself is walked with the configuration).
  run.rpc("dev_sim_start_now", {{"p_room_id", roomId}});
  nlohmann::json exam = run.rpc("get_room_questions", {{"p_room_id", roomId}});
  EXPECT_TRUE(exam.contains("questions")) << exam.dump();
  nlohmann::json changes = nlohmann::json::array();
  int order = 0;
  for (const auto& q : exam["questions"]) {
    ++order;
    if (order == count) break;  // the last one left blank
    changes.push_back({{"order", order},
                       {"seq", order},
                       {"choice", resultWalkEnemKey(q["id"])},
                       {"secs", 50 + order * 7},
                       {"flag", false}});
  }
  // Twelve and a half minutes on the exam, by the server's clock.
  run.backend().post("/_dev/clock", R"({"advance_ms": 754000})");
  nlohmann::json finished = run.rpc(
      "finish_simulation", {{"p_room_id", roomId}, {"p_changes", changes}, {"p_timed_out", false}});
  EXPECT_EQ(finished.value("success", false), true) << finished.dump();
  return roomId;
}

SimulationResultsScreen& resultWalkOpen(AppRun& run, const std::string& roomId) {
  run.router().go("/simulations/results/" + roomId);
  SimulationResultsScreen* screen = nullptr;
  EXPECT_TRUE(run.waitFor([&] {
    screen = resultWalkScreen(run);
    return screen && screen->controller().result().has_value();
  })) << "no result for "
      << roomId;
  if (!screen) throw std::runtime_error("no result screen");
  return *screen;
}

void resultWalkCloseModals(AppRun& run) {
  SimulationResultsScreen* screen = resultWalkScreen(run);
  OverlayHost* host = screen ? OverlayHost::of(*screen) : nullptr;
  for (int i = 0; host && i < 4 && host->modalCount() > 0; ++i) {
    host->closeTopModal();
    host->settleAnimations();
    run.settle(300);
  }
}

// The hero's part of the reveal has finished fading in (a shot taken as it starts shows the
// backdrop alone).
bool resultWalkHeroInPlace(AppRun& run) {
  Gtk::Widget* hero = run.named("result-hero");
  if (!hero) return false;
  for (Gtk::Widget* w : run.allNamed("sim-reveal-step"))
    if (auto* step = dynamic_cast<SimRevealStep*>(w); step && hero->is_ancestor(*step))
      return step->progress() >= 1.0;
  return false;
}

// A finished room of the demo student's with classmates in it.
std::string resultWalkClassRoom(AppRun& run) {
  nlohmann::json rows = run.select("simulation_room_members", {{"status", "submitted"}});
  std::map<std::string, int> members;
  for (const auto& r : rows) ++members[r.value("room_id", "")];
  for (const auto& [room, n] : members) {
    if (n < 3) continue;
    nlohmann::json rooms = run.select("simulation_rooms", {{"id", room}});
    if (!rooms.empty() && rooms[0].value("status", "") == "finished") return room;
  }
  return "";
}

TEST(SimulationResultsWalk, SoloExamRevealCelebrationReducedMotionAndNextSteps) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.width = 1280;
  options.limit = std::chrono::seconds(300);
  std::shared_ptr<std::vector<std::string>> sounds;
  options.beforeStart = [&] { sounds = recordSoundEffects(); };
  runApp(home, backend, "results", options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    const std::string roomId = resultWalkHandIn(run, 12);

    // The timed reveal: everything hidden, then the hero, the strip and facts, the next steps.
    SimulationResultsScreen& screen = resultWalkOpen(run, roomId);
    EXPECT_TRUE(screen.desktopLayout());
    ASSERT_TRUE(run.waitFor([&] { return screen.controller().reveal().started(); }));
    EXPECT_LT(screen.controller().reveal().step(), 3);
    ASSERT_TRUE(run.waitFor([&] { return screen.controller().reveal().step() >= 0; }));
    EXPECT_TRUE(run.showsSoon("Medalha de ouro")) << "92 % against the expectation: gold";
    EXPECT_TRUE(run.waitFor([&] { return resultWalkHeroInPlace(run); }));
    expectInk(run.shot("result-reveal-hero", 0));
    ASSERT_TRUE(run.waitFor([&] { return screen.celebration().played(); }));
    EXPECT_EQ(screen.controller().reveal().step(), 3);
    ASSERT_TRUE(screen.celebration().confetti());
    EXPECT_TRUE(screen.celebration().confetti()->running());
    run.settle(250);
    // The day's streak sheet may already dim the page (it no longer waits behind the reveal's
    // frames): the picture is checked for ink only without it.
    const auto confettiShot = run.shot("result-confetti", 0);
    if (OverlayHost* host = OverlayHost::of(screen); host && host->modalCount() == 0)
      expectInk(confettiShot);
    EXPECT_TRUE(
        run.waitFor([&] { return std::count(sounds->begin(), sounds->end(), "success.mp3") == 1; },
                    std::chrono::seconds(30)));
    // The day's streak sheet comes after the reveal when the day was new; its week starts on
    // Monday, as Today's does.
    run.settle(1200);
    if (Gtk::Widget* week = run.named("streak-week")) {
      std::vector<std::string> days;
      const std::set<std::string> names{"Seg", "Ter", "Qua", "Qui", "Sex", "Sáb", "Dom"};
      for (Gtk::Widget* w : findAllWidgets(
               *week, [](Gtk::Widget& w) { return dynamic_cast<Gtk::Label*>(&w) != nullptr; }))
        if (names.count(static_cast<Gtk::Label*>(w)->get_text()))
          days.push_back(static_cast<Gtk::Label*>(w)->get_text());
      ASSERT_EQ(days.size(), 7u);
      EXPECT_EQ(days.front(), "Seg");
      EXPECT_EQ(days.back(), "Dom");
      expectInk(run.shot("result-streak-sheet", 600));
    }
    resultWalkCloseModals(run);

    const std::vector<std::string> texts{
        "ENEM · revisão geral", "11 de 12",      "Questão a questão",  "Por área",  "E agora?",
        "Treinar o que errei",  "Compartilhar",  "Gabarito comentado", "11 certas", "0 erradas",
        "1 em branco",          "das que marcou"};
    shootWidths(run, "result", {1280, 980}, texts);
    EXPECT_TRUE(screen.desktopLayout()) << "a body of 980 is desktop";
    shootWidths(run, "result", {979, 600}, texts, 1100);
    EXPECT_FALSE(screen.desktopLayout());
    EXPECT_FALSE(run.shows("Revanche")) << "a solo exam has no rematch";
    EXPECT_EQ(std::count(sounds->begin(), sounds->end(), "success.mp3"), 1)
        << "a new layout does not celebrate again";

    // At once with reduced motion: everything shown, the sound without confetti.
    run.resize(1280, 820);
    MotionPreferences::setAppReduced(true);
    run.router().go("/hoje");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    SimulationResultsScreen& again = resultWalkOpen(run, roomId);
    ASSERT_TRUE(run.waitFor([&] { return again.celebration().played(); }));
    EXPECT_EQ(again.controller().reveal().step(), 3);
    EXPECT_FALSE(again.celebration().confetti()->running());
    EXPECT_TRUE(
        run.waitFor([&] { return std::count(sounds->begin(), sounds->end(), "success.mp3") == 2; },
                    std::chrono::seconds(30)));
    resultWalkCloseModals(run);
    expectInk(run.shot("result-reduced", 100));
    MotionPreferences::setAppReduced(false);

    // "Compartilhar" opens the share sheet over the result.
    ASSERT_TRUE(run.tap("result-step-share"));
    EXPECT_TRUE(run.showsSoon("Compartilhar resultado"));
    expectInk(run.shot("result-share", 600));
    resultWalkCloseModals(run);
    EXPECT_FALSE(run.shows("Compartilhar resultado"));

    // "Treinar o que errei" opens the lobby of a short practice exam.
    ASSERT_TRUE(run.tap("Treinar o que errei"));
    ASSERT_TRUE(run.waitFor([&] { return run.location().rfind("/simulations/room/", 0) == 0; }))
        << run.location();
    const std::string practice = run.location();
    EXPECT_NE(practice, "/simulations/room/" + roomId);
    run.settle(800);
    expectInk(run.shot("result-practice-lobby"));

    // A finished room of classmates: the standing and "Revanche".
    const std::string classRoom = resultWalkClassRoom(run);
    ASSERT_FALSE(classRoom.empty()) << "the demo student has a finished room";
    SimulationResultsScreen& room = resultWalkOpen(run, classRoom);
    EXPECT_TRUE(room.controller().result()->standing.has_value());
    ASSERT_TRUE(run.waitFor([&] { return room.controller().reveal().step() == 3; },
                            std::chrono::seconds(30)));
    run.settle(600);
    resultWalkCloseModals(run);
    EXPECT_TRUE(run.showsSoon("Revanche"));
    EXPECT_TRUE(run.shows("NA SALA") || run.shows("PLACAR DO DUELO"));
    shootWidths(run, "result-room", {1280, 600}, {"Revanche", "E agora?"}, 1100);
    run.resize(1280, 820);
    ASSERT_TRUE(run.tap("Revanche"));
    ASSERT_TRUE(run.waitFor([&] { return run.location().rfind("/simulations/room/", 0) == 0; }))
        << run.location();
    EXPECT_NE(run.location(), "/simulations/room/" + classRoom);
    run.settle(800);
    expectInk(run.shot("result-rematch-lobby"));
  });
}

class ResultBackAfterWheelWalk : public ::testing::TestWithParam<int> {};

// The wheel turned over the result and, once the list has come to rest, a hand straight onto the
// bar's "Voltar": the first click leaves for the mock-exam list.
TEST_P(ResultBackAfterWheelWalk, TheFirstClickAfterTheWheelGoesBack) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  AppRunOptions options;
  options.width = width;
  options.limit = std::chrono::seconds(240);
  runApp(home, backend, "result-back-after-wheel", options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    putAwayEntryDialogs(run);
    const std::string roomId = resultWalkHandIn(run, 12);
    run.router().go("/simulations");
    ASSERT_TRUE(run.waitForLocation("/simulations"));
    run.router().push("/simulations/results/" + roomId);
    SimulationResultsScreen* screen = nullptr;
    ASSERT_TRUE(run.waitFor(
        [&] {
          screen = resultWalkScreen(run);
          return screen && screen->controller().result().has_value() &&
                 screen->controller().reveal().step() == 3;
        },
        std::chrono::seconds(60)));
    run.settle(1500);
    resultWalkCloseModals(run);
    run.awaitLayout();
    auto* list = dynamic_cast<Gtk::ScrolledWindow*>(
        run.named(width >= 980 ? "result-desktop" : "result-mobile"));
    ASSERT_TRUE(list);
    const double before = list->get_vadjustment()->get_value();
    ASSERT_TRUE(run.wheelAt(*list, -1, -1, 3));
    // At rest: the same place for a quarter of a second (the wheel's glide is shorter).
    double last = -1;
    gint64 since = 0;
    ASSERT_TRUE(run.waitFor([&] {
      const double v = list->get_vadjustment()->get_value();
      const gint64 now = g_get_monotonic_time();
      if (v != last) last = v, since = now;
      return now - since >= 250000;
    }));
    EXPECT_GT(last, before) << "the wheel did not scroll the result";
    Gtk::Widget* back = run.named(width >= 980 ? "app-bar-voltar" : "app-bar-back");
    ASSERT_TRUE(back);
    ASSERT_TRUE(handClick(run, *back));
    EXPECT_TRUE(run.waitForLocation("/simulations")) << "the first click on Voltar was lost";
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, ResultBackAfterWheelWalk, ::testing::Values(600, 1280));

}  // namespace
}  // namespace pexaro::test
