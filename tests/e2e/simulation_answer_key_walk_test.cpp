// The answer key of a handed-in mock exam through the whole app against the development
// backend: a solo OBMEP room answered right, wrong, flagged and left blank, then its key at 600
// and 1280 with the four filters and an opened question; a room id that is not a room's and an
// exam not handed in yet show the error view.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>

#include "backend/devbackend_process.h"
#include "core/router/router.h"
#include "core/widgets/kit_widgets.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "features/screens/simulations/screens/simulation_answer_key_screen.h"
#include "support/gtk_helpers.h"

namespace pexaro::test {
namespace {

constexpr const char* kKeyWalkObmep = "5bffd467-4c2d-5407-bc86-e1db227f4023";

SimulationAnswerKeyScreen* keyWalkScreen(AppRun& run) {
  return dynamic_cast<SimulationAnswerKeyScreen*>(findWidget(run.window(), [](Gtk::Widget& w) {
    return w.get_mapped() && dynamic_cast<SimulationAnswerKeyScreen*>(&w);
  }));
}

std::string keyWalkCreateRoom(AppRun& run, int questions) {
  nlohmann::json config = {{"simulation_type", "olympiad"},
                           {"title", "Treino OBMEP · nível 1"},
                           {"question_count", questions},
                           {"duration_seconds", 1800},
                           {"max_members", 1},
                           {"mode", "classic"},
                           {"order", "random"},
                           {"olympiad_id", kKeyWalkObmep},
                           {"level", 0},
                           {"stage", 0}};
  nlohmann::json reply = run.rpc("create_room", {{"p_config", config}});
  EXPECT_EQ(reply.value("success", false), true) << reply.dump();
  // Past its waiting room at once (the solo start itself is walked with the configuration).
  run.rpc("dev_sim_start_now", {{"p_room_id", reply.value("room_id", "")}});
  return reply.value("room_id", "");
}

// A safety net for rows built over frames on a busy machine.
constexpr std::chrono::seconds kKeyRowsLimit{20};

int64_t keyRowsShown(AppRun& run) {
  int64_t rows = 0;
  findWidget(run.window(), [&](Gtk::Widget& w) {
    if (w.get_mapped() && w.get_name() == "answer-key-row") ++rows;
    return false;
  });
  return rows;
}

SimulationAnswerKeyScreen& keyWalkOpen(AppRun& run, const std::string& roomId) {
  run.router().go("/simulations/results/" + roomId + "/gabarito");
  SimulationAnswerKeyScreen* screen = nullptr;
  EXPECT_TRUE(run.waitFor([&] {
    screen = keyWalkScreen(run);
    return screen && !screen->loading();
  }));
  if (!screen) throw std::runtime_error("no answer key");
  run.awaitLayout();
  return *screen;
}

TEST(SimulationAnswerKeyWalk, HandedInExamThenItsKeyWithFiltersAndErrors) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.width = 1280;
  options.limit = std::chrono::seconds(240);
  runApp(home, backend, "answer-key", options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));

    // An exam not handed in yet has no key.
    const std::string open = keyWalkCreateRoom(run, 4);
    SimulationAnswerKeyScreen& waiting = keyWalkOpen(run, open);
    EXPECT_EQ(waiting.error(), "simulation_not_submitted");
    EXPECT_TRUE(run.shows("Não foi possível carregar o gabarito."));
    EXPECT_TRUE(run.shows("Tentar novamente"));
    expectInk(run.shot("key-not-ready"));

    // Hand it in: 1 right, 1 wrong and flagged, 2 blank.
    nlohmann::json exam = run.rpc("get_room_questions", {{"p_room_id", open}});
    ASSERT_TRUE(exam.contains("questions")) << exam.dump();
    nlohmann::json changes = nlohmann::json::array();
    std::string firstRight;
    int order = 0;
    for (const auto& q : exam["questions"]) {
      ++order;
      if (order > 2) break;
      const auto& alts = q["alternatives"];
      ASSERT_GE(alts.size(), 2u);
      changes.push_back({{"order", order},
                         {"seq", order},
                         {"choice", alts[0]["id"]},
                         {"secs", 40 + order * 30},
                         {"flag", order == 2}});
    }
    nlohmann::json finished = run.rpc(
        "finish_simulation", {{"p_room_id", open}, {"p_changes", changes}, {"p_timed_out", false}});
    ASSERT_EQ(finished.value("success", false), true) << finished.dump();

    ASSERT_TRUE(run.tap("Tentar novamente"));
    SimulationAnswerKeyScreen* key = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      key = keyWalkScreen(run);
      return key && !key->loading() && key->key();
    }));
    const AnswerKeyCounts counts = answerKeyCounts(*key->key());
    EXPECT_EQ(counts.all, 4);
    EXPECT_EQ(counts.blank, 2);
    EXPECT_EQ(counts.correct + counts.wrong, 2);
    const std::string todas = "Todas (4)";
    const std::string certas = "Certas (" + std::to_string(counts.correct) + ")";
    const std::string erradas = "Erradas (" + std::to_string(counts.wrong) + ")";
    const std::string branco = "Em branco (2)";
    shootWidths(run, "key", {600, 1280},
                {"Gabarito", "Treino OBMEP · nível 1", todas, certas, erradas, branco,
                 std::to_string(key->key()->correct) + " corretas de 4 questões"});

    struct Step {
      std::string chip;
      AnswerKeyFilter filter;
      int64_t rows;
    };
    for (const Step& s : {Step{certas, AnswerKeyFilter::correct, counts.correct},
                          Step{erradas, AnswerKeyFilter::wrong, counts.wrong},
                          Step{branco, AnswerKeyFilter::blank, counts.blank},
                          Step{todas, AnswerKeyFilter::all, counts.all}}) {
      ASSERT_TRUE(run.tap(s.chip)) << s.chip;
      ASSERT_TRUE(run.waitFor([&] { return key->filter() == s.filter; })) << s.chip;
      // The filtered rows come in over the next frames.
      EXPECT_TRUE(run.waitFor([&] { return keyRowsShown(run) == s.rows; }, kKeyRowsLimit))
          << s.chip << ": " << keyRowsShown(run) << " rows";
      if (s.filter == AnswerKeyFilter::blank) expectInk(run.shot("key-blank"));
    }

    // The flagged question opens into its statement, alternatives and times.
    // The questions are drawn at random and the first alternative of each is chosen, so both
    // may be right: the chip opened is one with a row under it.
    run.resize(600, 900);
    const bool wrongOnes = counts.wrong > 0;
    ASSERT_TRUE(run.tap(wrongOnes ? erradas : certas));
    const AnswerKeyFilter chosen = wrongOnes ? AnswerKeyFilter::wrong : AnswerKeyFilter::correct;
    const int64_t chosenRows = wrongOnes ? counts.wrong : counts.correct;
    ASSERT_TRUE(run.waitFor(
        [&] { return key->filter() == chosen && keyRowsShown(run) == chosenRows; }, kKeyRowsLimit));
    // The narrower window may still lay the list out again (its rows come back over the next
    // frames): the row tapped is one shown after that.
    run.awaitLayout();
    Gtk::Widget* row = nullptr;
    ASSERT_TRUE(
        run.waitFor([&] { return (row = run.named("answer-key-row")) != nullptr; }, kKeyRowsLimit));
    Gtk::Widget* header = findWidget(*row, [](Gtk::Widget& w) {
      auto* s = dynamic_cast<Surface*>(&w);
      return s && s->tappable();
    });
    ASSERT_TRUE(header);
    ASSERT_TRUE(run.tapWidget(*header));
    ASSERT_TRUE(run.showsSoon("Seu tempo: "));
    EXPECT_TRUE(run.named("answer-key-alternative"));
    // The tutor's chat exists and the student may use it: the question can be taken there.
    EXPECT_TRUE(run.shows("Tirar dúvida com a IA sobre esta questão"));
    expectInk(run.shot("key-open", 500));
    run.resize(1280, 820);
    expectInk(run.shot("key-open", 500));

    // A location whose id is not a room's never reaches the backend.
    SimulationAnswerKeyScreen& bad = keyWalkOpen(run, "nao-e-uma-sala");
    EXPECT_EQ(bad.error(), "room_not_found");
    EXPECT_TRUE(run.shows("Não foi possível carregar o gabarito."));
    expectInk(run.shot("key-error"));
  });
}

}  // namespace
}  // namespace pexaro::test
