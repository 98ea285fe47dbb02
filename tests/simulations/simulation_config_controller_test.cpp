// The configuration controller over scripted calls on the fake clock: the mode rules, bounds,
// snapping, presets, the debounced count with its request tokens, creation and which cards the
// form shows.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/async/completer.h"
#include "features/screens/simulations/controllers/simulation_config_controller.h"
#include "features/screens/simulations/controllers/simulation_config_rules.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

// Sets four fields and leaves the rest of the record at its defaults. The arguments are taken by
// value so they can be moved in.
Olympiad testOlympiad(std::string id, std::string slug, std::string name, std::string shortName) {
  Olympiad o;
  o.id = std::move(id);
  o.slug = std::move(slug);
  o.name = std::move(name);
  o.shortName = std::move(shortName);
  return o;
}

using nlohmann::json;
using test::runTask;
using namespace std::chrono_literals;
using C = ConfigCard;

// What the scripted backend answers and what it was asked.
struct CfgScript {
  // The second entry has no question count in olympiadCounts below, which lets a test see how a
  // missing count differs from zero.
  std::vector<Olympiad> olympiads{testOlympiad("obmep", "obmep", "OBMEP", "OBMEP"),
                                  testOlympiad("obf", "obf", "Física", "OBF")};
  // Read when the load runs, so a test that wants the controller's first load to fail has to set
  // it before calling make().
  bool olympiadsFail = false;
  // Banks by olympiad id. An id that is not here is answered with the empty configuration, not
  // with an error.
  std::map<std::string, OlympiadQuestionConfig> configs;
  // The total of 120 is deliberately not the sum of the combinations, which is 50. An unfiltered
  // count therefore shows 120, while a filtered one has to come from the combinations: matematica
  // in 2023 gives 30, and matematica in 2022 gives 0.
  Json enem = Json(json{{"total", 120},
                        {"years", {{{"year", 2023}}, {{"year", 2022}}}},
                        {"combos",
                         {{{"discipline", "matematica"}, {"year", 2023}, {"count", 30}},
                          {{"discipline", "linguagens"}, {"year", 2022}, {"count", 20}}}}});
  // Matches no sum the scripted banks can produce (level 2 of OBMEP adds up to 8, for instance),
  // so seeing 9 in a test means the count call was used instead of a local count.
  int64_t count = 9;
  // Goes up before the hold is checked, so held requests are counted as well as answered ones.
  int countCalls = 0;
  // When set, counts wait for the test to answer them.
  bool holdCounts = false;
  // In the order the requests were made. Index 0 is the oldest, and a test may complete them in
  // another order to play out late replies. Ownership is shared with the waiting coroutine.
  std::vector<std::shared_ptr<Completer<int64_t>>> heldCounts;
  // No value stands for an absent reply, while an empty list is a reply without exams. The default
  // is the empty list.
  std::optional<std::vector<OfficialExam>> exams = std::vector<OfficialExam>{};
  // When set, combination and exam loads wait for the test to answer them.
  bool holdLoads = false;
  // Configurations and exams are held by the same flag but in separate lists, so a choice made in
  // official mode adds one entry to each.
  std::vector<std::shared_ptr<Completer<OlympiadQuestionConfig>>> heldConfigs;
  std::vector<std::shared_ptr<Completer<std::optional<std::vector<OfficialExam>>>>> heldExams;
  SimulationResult<CreateRoomData> created =
      SimulationResult<CreateRoomData>::success(CreateRoomData{"room-1", {}});
  std::vector<SimulationRoomConfig> sentConfigs;
  // One entry per invite call: the room id, then the invited user ids.
  std::vector<std::pair<std::string, std::vector<std::string>>> invites;

  // The callbacks capture this script by pointer. It must outlive the controller that holds them,
  // and a field changed after the controller is built takes effect on the next call.
  SimulationConfigCalls calls() {
    SimulationConfigCalls c;
    c.olympiads = [this]() -> Task<std::vector<Olympiad>> {
      // The body is a coroutine because of the co_return below, so the exception leaves through
      // the task's promise.
      if (olympiadsFail) throw std::runtime_error("offline");
      co_return olympiads;
    };
    c.olympiadCounts = []() -> Task<std::map<std::string, int64_t>> {
      std::map<std::string, int64_t> m;
      m["obmep"] = 20;
      co_return m;
    };
    c.enemConfigs = [this]() -> Task<Json> { co_return enem; };
    c.olympiadConfigs = [this](std::string id) -> Task<OlympiadQuestionConfig> {
      if (holdLoads) {
        auto held = std::make_shared<Completer<OlympiadQuestionConfig>>();
        heldConfigs.push_back(held);
        // The completer is a local of the coroutine, and nothing captured is read after the wait,
        // so resuming needs neither the script nor the closure.
        co_return co_await held->future();
      }
      auto it = configs.find(id);
      co_return it == configs.end() ? OlympiadQuestionConfig::empty() : it->second;
    };
    // The filters are ignored. Tests using this call check whether and when it is made and which
    // answer wins, not the arguments passed.
    c.count = [this](std::string, int64_t, int64_t, std::optional<int64_t>) -> Task<int64_t> {
      ++countCalls;
      if (holdCounts) {
        auto held = std::make_shared<Completer<int64_t>>();
        heldCounts.push_back(held);
        co_return co_await held->future();
      }
      co_return count;
    };
    c.officialExams =
        [this](bool, std::optional<std::string>) -> Task<std::optional<std::vector<OfficialExam>>> {
      if (holdLoads) {
        auto held = std::make_shared<Completer<std::optional<std::vector<OfficialExam>>>>();
        heldExams.push_back(held);
        co_return co_await held->future();
      }
      co_return exams;
    };
    c.createRoom = [this](SimulationRoomConfig config) -> Task<SimulationResult<CreateRoomData>> {
      sentConfigs.push_back(config);
      co_return created;
    };
    c.invite = [this](std::string room,
                      std::vector<std::string> ids) -> Task<SimulationResult<int64_t>> {
      invites.emplace_back(room, ids);
      // Reports one invited user whatever the list holds. Tests look at the recorded invites
      // instead.
      co_return SimulationResult<int64_t>::success(1);
    };
    return c;
  }
};

// Builds a bank whose total and filter lists agree with its combinations, each written as year,
// level, stage, count. For OBMEP's three rows (12, 8 and 5) the total is 25, the years are 2020
// and 2019, and the levels and stages are both 1 and 2.
OlympiadQuestionConfig cfgCtlBank(std::vector<QuestionCombo> combos) {
  OlympiadQuestionConfig c;
  std::set<int64_t> years, levels, stages;
  for (const auto& k : combos) {
    // A combination with a count of zero still contributes its year, level and stage, so a bank
    // can list filters and hold no questions.
    c.totalQuestions += k.count;
    years.insert(k.year);
    levels.insert(k.level);
    stages.insert(k.stage);
  }
  // The set is ascending, so reading it backwards puts the newest year first. Levels and stages
  // stay ascending.
  c.years.assign(years.rbegin(), years.rend());
  c.levels.assign(levels.begin(), levels.end());
  c.stages.assign(stages.begin(), stages.end());
  // Has to come after the loop, which still reads the vector.
  c.combos = std::move(combos);
  return c;
}

class SimConfigControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Three shapes of bank: several combinations, a single one with questions, and a single one
    // without. The controller treats each differently when the olympiad is chosen.
    script_.configs["obmep"] = cfgCtlBank({{2019, 1, 1, 12}, {2019, 2, 1, 8}, {2020, 1, 2, 5}});
    script_.configs["obf"] = cfgCtlBank({{2021, 2, 1, 8}});
    script_.configs["empty"] = cfgCtlBank({{2021, 2, 1, 0}});
  }
  void TearDown() override {
    // The controller goes first, so that work still queued on the main loop runs out while the
    // script its callbacks point to is alive.
    ctrl_.reset();
    test::drainMainContext();
  }
  // Replaces the fixture's controller, so a reference from an earlier call dangles once this one
  // returns. The drain lets the loads started by construction finish, so tests begin with lists
  // and counts in place.
  SimulationConfigController& make(SimulationMode mode, SimulationType type, bool solo,
                                   std::optional<std::string> rival = {}) {
    ctrl_ = std::make_unique<SimulationConfigController>(mode, type, rival, solo, script_.calls());
    test::drainMainContext();
    return *ctrl_;
  }
  // Builds a controller and waits until the olympiad's bank has been taken in. Ids other than
  // "obmep" get the short name "OBF", including "empty".
  SimulationConfigController& olympiad(SimulationMode mode = SimulationMode::classic,
                                       bool solo = true, const std::string& id = "obmep") {
    auto& c = make(mode, SimulationType::olympiad, solo);
    runTask(c.selectOlympiad(testOlympiad(id, id, id, id == "obmep" ? "OBMEP" : "OBF")));
    return c;
  }

  // Declared first, so it is in place before the controller exists and is destroyed after it. The
  // script likewise outlives the controller.
  test::FakeClock clock_;
  CfgScript script_;
  std::unique_ptr<SimulationConfigController> ctrl_;
};

TEST_F(SimConfigControllerTest, NewControllersStartFromTheirSourceDefaults) {
  auto& o = make(SimulationMode::classic, SimulationType::olympiad, false);
  const auto& c = o.config();
  EXPECT_EQ(c.questionCount, 10);
  EXPECT_EQ(c.durationSeconds, 1800);
  EXPECT_EQ(c.maxMembers, 10);
  EXPECT_EQ(c.mode, SimulationMode::classic);
  EXPECT_TRUE(c.title.empty());
  EXPECT_TRUE(c.message.empty());
  EXPECT_TRUE(c.showProgress);
  EXPECT_TRUE(c.shuffleAlternatives);
  EXPECT_FALSE(c.progressive);
  EXPECT_EQ(o.olympiads().size(), 2u);
  EXPECT_FALSE(o.isLoadingOlympiads());
  EXPECT_EQ(o.questionsIn("obmep"), 20);
  // An olympiad missing from the counts reads as unknown, not as zero.
  EXPECT_FALSE(o.questionsIn("obf"));
  // Solo leaves a single seat. The call also replaces the controller, so the references taken
  // above must not be used after this line.
  EXPECT_EQ(make(SimulationMode::classic, SimulationType::olympiad, true).config().maxMembers, 1);

  auto& e = make(SimulationMode::classic, SimulationType::enem, true);
  // Five and a half hours, against the half hour an olympiad starts with.
  EXPECT_EQ(e.config().durationSeconds, 19800);
  EXPECT_EQ(e.availableCount(), 120);
  EXPECT_FALSE(e.isLoadingOlympiads());
  EXPECT_EQ(e.availableYears(), (std::vector<int64_t>{2023, 2022}));

  // Solo and duel together make a room for two.
  auto& d = make(SimulationMode::duel, SimulationType::olympiad, true);
  EXPECT_FALSE(d.isSolo());
  EXPECT_EQ(d.config().maxMembers, 2);
  EXPECT_EQ(d.mode(), SimulationMode::duel);
}

// Each row sets the count in classic, then passes through the two modes, so the starting duration
// is the olympiad default of 1800 seconds. Lightning holds the count between 5 and 10 and gives
// 600 seconds up to 7 questions, 900 from 8. Duel ends at 10 questions and two seats, with 1200
// seconds when coming from classic but 900 when coming from lightning.
TEST_F(SimConfigControllerTest, ModeTransitions) {
  struct Case {
    const char* name;
    int64_t countBefore;
    SimulationMode before, after;
    int64_t count, duration, members;
  };
  const std::vector<Case> cases = {
      {"lightning from 3", 3, SimulationMode::classic, SimulationMode::lightning, 5, 600, 10},
      {"lightning from 7", 7, SimulationMode::classic, SimulationMode::lightning, 7, 600, 10},
      {"lightning from 8", 8, SimulationMode::classic, SimulationMode::lightning, 8, 900, 10},
      {"lightning from 20", 20, SimulationMode::classic, SimulationMode::lightning, 10, 900, 10},
      {"duel from classic", 20, SimulationMode::classic, SimulationMode::duel, 10, 1200, 2},
      {"duel from lightning", 6, SimulationMode::lightning, SimulationMode::duel, 10, 900, 2},
      {"weekly falls back to classic", 10, SimulationMode::duel, SimulationMode::weekly, 10, 1200,
       2},
  };
  for (const auto& c : cases) {
    auto& ctrl = make(SimulationMode::classic, SimulationType::olympiad, false);
    ctrl.updateQuestionCount(c.countBefore);
    // In the rows that start from classic this sets the mode the controller already has, and the
    // expected values show that it changes nothing.
    ctrl.setMode(c.before);
    ctrl.setMode(c.after);
    // Weekly cannot be configured here and ends as classic. The rest stays as duel left it: 1200
    // seconds and two seats, not classic's ten.
    const SimulationMode expectedMode =
        c.after == SimulationMode::weekly ? SimulationMode::classic : c.after;
    EXPECT_EQ(ctrl.mode(), expectedMode) << c.name;
    EXPECT_EQ(ctrl.config().questionCount, c.count) << c.name;
    EXPECT_EQ(ctrl.config().durationSeconds, c.duration) << c.name;
    EXPECT_EQ(ctrl.config().maxMembers, c.members) << c.name;
  }
  // A configuration that leaves lightning keeps its progressive order.
  auto& l = make(SimulationMode::lightning, SimulationType::olympiad, true);
  EXPECT_TRUE(l.config().progressive);
  l.setMode(SimulationMode::classic);
  EXPECT_TRUE(l.config().progressive);
  EXPECT_EQ(l.config().maxMembers, 1);
}

// A duel needs two people, so turning solo on also moves the mode to classic. Turning it off again
// opens the room to ten seats and does not bring the duel back.
TEST_F(SimConfigControllerTest, SoloAndRoomSizes) {
  auto& c = make(SimulationMode::duel, SimulationType::olympiad, false);
  c.setSolo(true);
  EXPECT_EQ(c.mode(), SimulationMode::classic);
  EXPECT_EQ(c.config().maxMembers, 1);
  c.setSolo(false);
  EXPECT_EQ(c.config().maxMembers, 10);
  // A shared room holds 2 to 10 people: 1 is raised to 2 and 30 lowered to 10.
  c.updateMaxMembers(1);
  EXPECT_EQ(c.config().maxMembers, 2);
  c.updateMaxMembers(30);
  EXPECT_EQ(c.config().maxMembers, 10);
  int notified = 0;
  auto sub = c.addListener([&] { ++notified; });
  // Solo is already off, so nothing changes and listeners must not hear about it.
  c.setSolo(false);
  EXPECT_EQ(notified, 0);
}

TEST_F(SimConfigControllerTest, CountBoundsFitDurationAndSuggestions) {
  auto& o = make(SimulationMode::classic, SimulationType::olympiad, true);
  o.updateQuestionCount(0);
  EXPECT_EQ(o.config().questionCount, 1);
  o.updateQuestionCount(200);
  EXPECT_EQ(o.config().questionCount, 50);
  // 50 questions need 50 minutes: raised to the next preset, never lowered again.
  EXPECT_EQ(o.config().durationSeconds, 3600);
  o.updateQuestionCount(10);
  EXPECT_EQ(o.config().durationSeconds, 3600);
  // The suggestion follows the count even while the chosen duration stays at 3600. It is offered,
  // not applied.
  EXPECT_EQ(o.suggestedDurationSeconds(), 1800);
  o.updateDuration(1800);
  o.updateQuestionCount(12);
  EXPECT_EQ(o.suggestedDurationSeconds(), 2700);
  o.updateQuestionCount(40);
  EXPECT_EQ(o.minDurationSeconds(), 2400);
  // Forty questions at a minute each need 2400 seconds. The 1800 chosen above is too short, so it
  // rises to 2700, the next preset, and not to the bare minimum.
  EXPECT_EQ(o.config().durationSeconds, 2700);
  EXPECT_EQ(o.maxDurationSeconds(), 14400);
  o.updateQuestionCount(3);
  // Three questions would need 180 seconds, but the minimum does not drop below five minutes.
  EXPECT_EQ(o.minDurationSeconds(), 300);
  o.setMode(SimulationMode::lightning);
  o.updateQuestionCount(0);
  // Lightning has its own lower bound, so the same zero that became 1 in classic becomes 5 here.
  EXPECT_EQ(o.config().questionCount, 5);
  EXPECT_FALSE(o.suggestedDurationSeconds());
  EXPECT_EQ(o.durationPresets(), (std::vector<int64_t>{600, 900}));

  auto& e = make(SimulationMode::classic, SimulationType::enem, true);
  e.updateQuestionCount(200);
  // The ENEM allows up to 90 questions where an olympiad stops at 50.
  EXPECT_EQ(e.config().questionCount, 90);
  EXPECT_EQ(e.maxDurationSeconds(), 19800);
  EXPECT_FALSE(e.suggestedDurationSeconds());
  // A value between presets lands on one of them, and one above the longest is held at 19800.
  EXPECT_EQ(e.snapDuration(17000), 18000);
  EXPECT_EQ(e.snapDuration(50000), 19800);
}

TEST_F(SimConfigControllerTest, EnemDayPresetsAndLanguage) {
  auto& e = make(SimulationMode::lightning, SimulationType::enem, true);
  e.toggleDiscipline("linguagens");
  e.updateLanguage(std::string("espanhol"));
  // The preset replaces the list of areas. The language survives because linguagens is among the
  // day's areas, and the count of 90 shows that lightning's limit of ten does not hold the preset
  // back.
  e.applyEnemDay1Preset();
  EXPECT_EQ(e.config().disciplines, (std::vector<std::string>{"ciencias-humanas", "linguagens"}));
  EXPECT_EQ(e.config().language, "espanhol");
  EXPECT_EQ(e.config().questionCount, 90);
  EXPECT_EQ(e.config().durationSeconds, 19800);
  e.applyEnemDay2Preset();
  // Day two has no linguagens, and a language without that area would mean nothing, so it is
  // cleared.
  EXPECT_FALSE(e.config().language);
  EXPECT_EQ(e.config().questionCount, 90);
  e.applyEnemDay1Preset();
  e.updateLanguage(std::string("ingles"));
  // The area is on after the preset, so this toggle removes it, and the language goes with it.
  e.toggleDiscipline("linguagens");
  EXPECT_FALSE(e.config().language);
  e.applyEnemAllPreset();
  // No area chosen stands for all areas, so the "all" preset empties the list instead of filling
  // it.
  EXPECT_TRUE(e.config().disciplines.empty());
}

// The waiting time is 200 ms and each change restarts it. The area changes at 0 ms and the year at
// 150 ms. At 349 ms the old count is still shown, although the first change alone would have been
// due at 200 ms, and at 350 ms one refresh covers both filters.
TEST_F(SimConfigControllerTest, CountRefreshIsDebouncedAndCountsLocallyForTheEnem) {
  auto& e = make(SimulationMode::classic, SimulationType::enem, true);
  int notified = 0;
  auto sub = e.addListener([&] { ++notified; });
  e.toggleDiscipline("matematica");
  clock_.advance(150ms);
  e.updateYear(2023);
  clock_.advance(199ms);
  EXPECT_EQ(e.availableCount(), 120);
  clock_.advance(1ms);
  // The combination of matematica and 2023. The scripted count call would have given 9, so this
  // was counted from the loaded configuration.
  EXPECT_EQ(e.availableCount(), 30);
  e.updateYear(2022);
  clock_.advance(200ms);
  EXPECT_EQ(e.availableCount(), 0);
  EXPECT_EQ(e.availableCountLabel(), "Nenhuma questão com esses filtros");
}

// With a single combination that holds questions there is nothing to choose, so its level, stage
// and year are adopted and the count drops from 10 to the 8 there are. A single combination
// holding none is not adopted: filters stay open, the count stays 10, and creation is refused.
TEST_F(SimConfigControllerTest, OlympiadChoiceAdoptsASingleCombinationAndCountsLocally) {
  auto& o = olympiad(SimulationMode::classic, true, "obf");
  EXPECT_EQ(o.config().level, 2);
  EXPECT_EQ(o.config().stage, 1);
  EXPECT_EQ(o.config().year, 2021);
  EXPECT_EQ(o.config().questionCount, 8);
  EXPECT_EQ(o.availableCount(), 8);
  EXPECT_EQ(o.config().olympiadName, "OBF");

  auto& none = olympiad(SimulationMode::classic, true, "empty");
  EXPECT_EQ(none.config().level, 0);
  EXPECT_FALSE(none.config().year);
  EXPECT_EQ(none.config().questionCount, 10);
  EXPECT_EQ(none.availableCount(), 0);
  EXPECT_FALSE(none.canCreate());

  auto& m = olympiad();
  // With no filter this is the bank's total, 12 + 8 + 5, known as soon as the bank has loaded.
  EXPECT_EQ(m.availableCount(), 25);
  EXPECT_EQ(m.availableCountLabel(), "25 questões disponíveis");
  EXPECT_EQ(m.availableYears(), (std::vector<int64_t>{2020, 2019}));
  m.updateLevel(2);
  clock_.advance(200ms);
  EXPECT_EQ(m.availableCount(), 9);  // the scripted backend's count
  // Nine are available but ten are requested, so the label warns about the shortage.
  EXPECT_EQ(m.availableCountLabel(), "9 disponíveis (menos que o solicitado)");
  EXPECT_TRUE(m.hasInsufficientQuestions());
  m.updateQuestionCount(6);
  // Lowering the request below nine removes the warning at once. The label compares with the
  // current request, so no new count has to arrive first.
  EXPECT_EQ(m.availableCountLabel(), "9 questões disponíveis");
}

// Replies are matched to the latest request, not taken in order of arrival. Each filter change
// waits out its own 200 ms, so two requests are open at once: index 0 for level 1 and index 1 for
// level 2.
TEST_F(SimConfigControllerTest, StaleCountsAreDropped) {
  auto& o = olympiad();
  script_.holdCounts = true;
  o.updateLevel(1);
  clock_.advance(200ms);
  o.updateLevel(2);
  clock_.advance(200ms);
  ASSERT_EQ(script_.heldCounts.size(), 2u);
  EXPECT_EQ(o.availableCountLabel(), "Verificando...");
  // The newer answer arrives first; the older one, arriving last, does not win.
  script_.heldCounts[1]->complete(8);
  test::drainMainContext();
  EXPECT_EQ(o.availableCount(), 8);
  // The older request is still unanswered, yet counting is over because the newest has its answer.
  EXPECT_FALSE(o.isCounting());
  // 17 is what level 1 really holds (12 + 5), a plausible number that would nevertheless be wrong
  // beside the level 2 filter.
  script_.heldCounts[0]->complete(17);
  test::drainMainContext();
  EXPECT_EQ(o.availableCount(), 8);
  // A count for an olympiad left behind is dropped too.
  o.updateStage(1);
  clock_.advance(200ms);
  ASSERT_EQ(script_.heldCounts.size(), 3u);
  // The new olympiad's single combination gives 8 locally while the old request is still open. The
  // 40 that arrives next must neither replace that 8 nor leave the counting flag on.
  runTask(o.selectOlympiad(testOlympiad("obf", "obf", "OBF", "OBF")));
  script_.heldCounts[2]->complete(40);
  test::drainMainContext();
  EXPECT_EQ(o.availableCount(), 8);
  EXPECT_FALSE(o.isCounting());
}

TEST_F(SimConfigControllerTest, LoadsOfAnOlympiadLeftBehindAreDropped) {
  auto& c = make(SimulationMode::official, SimulationType::olympiad, true);
  // Set after construction, so the controller's own first loads are not held.
  script_.holdLoads = true;
  // Launched instead of run to the end, because neither choice can finish until the test completes
  // the replies it is holding.
  auto first = test::launch(c.selectOlympiad(testOlympiad("obmep", "obmep", "OBMEP", "OBMEP")));
  auto second = test::launch(c.selectOlympiad(testOlympiad("obf", "obf", "OBF", "OBF")));
  test::drainMainContext();
  // Each choice in official mode asks for both a bank and an exam list, and the second choice does
  // not wait for the first.
  ASSERT_EQ(script_.heldConfigs.size(), 2u);
  ASSERT_EQ(script_.heldExams.size(), 2u);
  script_.heldConfigs[1]->complete(script_.configs["obf"]);
  OfficialExam obf;
  obf.year = 2021;
  script_.heldExams[1]->complete(std::vector<OfficialExam>{obf});
  test::drainMainContext();
  EXPECT_EQ(c.availableCount(), 8);
  // OBMEP's answers arrive last and change nothing.
  script_.heldConfigs[0]->complete(script_.configs["obmep"]);
  // Two exams without a year, against OBF's one from 2021, so the size and year checks below tell
  // which reply was kept.
  script_.heldExams[0]->complete(std::vector<OfficialExam>{OfficialExam{}, OfficialExam{}});
  test::drainMainContext();
  EXPECT_EQ(c.config().olympiadId, "obf");
  EXPECT_EQ(c.availableCount(), 8);
  ASSERT_TRUE(c.olympiadQuestionConfig());
  EXPECT_EQ(c.olympiadQuestionConfig()->totalQuestions, 8);
  ASSERT_TRUE(c.officialExams());
  ASSERT_EQ(c.officialExams()->size(), 1u);
  EXPECT_EQ(c.officialExams()->front().year, 2021);
  EXPECT_FALSE(c.isLoadingQuestionConfig());
  EXPECT_FALSE(c.isLoadingExams());

  // Exams that arrive after the mode left official are not taken.
  c.setMode(SimulationMode::classic);
  c.setMode(SimulationMode::official);
  // Coming back to official asks for the exams again. The request is already there before the main
  // loop is drained.
  ASSERT_EQ(script_.heldExams.size(), 3u);
  c.setMode(SimulationMode::lightning);
  script_.heldExams[2]->complete(std::vector<OfficialExam>{obf});
  test::drainMainContext();
  // The list taken earlier is gone too: leaving official clears it, and the late reply does not
  // bring it back. The loading flag must also have been lowered.
  EXPECT_FALSE(c.officialExams());
  EXPECT_FALSE(c.isLoadingExams());
}

TEST_F(SimConfigControllerTest, YearsFallBackToEveryYearSince2005) {
  auto& o = make(SimulationMode::classic, SimulationType::olympiad, true);
  const auto years = o.availableYears();
  ASSERT_FALSE(years.empty());
  EXPECT_EQ(years.front(), 2025);  // the fake clock's year
  EXPECT_EQ(years.back(), 2005);
  // No olympiad has been chosen, so there is no bank to take years from. 2025 down to 2005, both
  // ends included, makes 21.
  EXPECT_EQ(years.size(), 21u);
}

TEST_F(SimConfigControllerTest, TitleRulesAndCanCreate) {
  auto& o = olympiad();
  EXPECT_FALSE(o.titleError());
  // Six characters as typed but two once the surrounding blanks are ignored, and two are too few.
  o.updateTitle("  ab  ");
  EXPECT_EQ(o.titleError(), "Mínimo 3 caracteres, ou deixa em branco");
  // Three characters, though five bytes in UTF-8. Exactly three is enough.
  o.updateTitle("ção");
  EXPECT_FALSE(o.titleError());
  o.updateTitle(std::string(101, 'a'));
  EXPECT_EQ(o.titleError(), "Máximo 100 caracteres");
  EXPECT_FALSE(o.canCreate());
  o.updateTitle("");
  EXPECT_TRUE(o.canCreate());

  o.setMode(SimulationMode::official);
  // Official mode needs a chosen exam before anything can be created, even with an olympiad
  // selected and a valid title.
  EXPECT_FALSE(o.canCreate());
  OfficialExam exam;
  exam.year = 2022;
  exam.level = 1;
  exam.stage = 1;
  exam.questionCount = 20;
  exam.durationSeconds = 9000;
  // The exam dictates the count and the duration, so both are overwritten by its values.
  o.selectExam(exam);
  EXPECT_EQ(o.config().questionCount, 20);
  EXPECT_EQ(o.config().durationSeconds, 9000);
  EXPECT_TRUE(o.canCreate());
  runTask(o.selectOlympiad(testOlympiad("empty", "empty", "x", "X")));
  // The exam chosen for the previous olympiad does not make the new one creatable.
  EXPECT_FALSE(o.canCreate());
}

TEST_F(SimConfigControllerTest, TypedTitlesAndMessagesAreCleanedOrRefused) {
  auto& o = olympiad(SimulationMode::classic, false);
  struct Case {
    const char* name;
    // An empty stored text means that the row does not check what was kept, only the error and
    // whether creation is allowed.
    std::string typed, stored;
    std::optional<std::string> error;
  };
  // Lengths are measured in UTF-16 units after cleaning. One rocket is two units and too short,
  // two rockets are four and pass, and fifty make exactly 100, the longest allowed. An overlong
  // title is kept as typed and reported, not cut. For the text that is not UTF-8, no error means
  // that neither its valid start "ab" (too short) nor the previous row's 500 letters (too long)
  // was kept.
  const std::vector<Case> cases = {
      {"control characters", "Tr\u0007ei\nno\x1b", "Treino", std::nullopt},
      {"right to left", "اختبار عربي", "اختبار عربي", std::nullopt},
      {"two emoji", "🚀🔥", "🚀🔥", std::nullopt},  // four UTF-16 units
      {"one emoji", "🚀", "🚀", "Mínimo 3 caracteres, ou deixa em branco"},
      {"fifty emoji are a hundred units",
       [] {
         std::string s;
         for (int i = 0; i < 50; ++i) s += "🚀";
         return s;
       }(),
       "", std::nullopt},
      {"very long", std::string(500, 'x'), std::string(500, 'x'), "Máximo 100 caracteres"},
      {"not UTF-8", "ab\xff\xfe", "", std::nullopt},
  };
  for (const auto& c : cases) {
    o.updateTitle(c.typed);
    if (!c.stored.empty()) EXPECT_EQ(o.config().title, c.stored) << c.name;
    EXPECT_EQ(o.titleError(), c.error) << c.name;
    // Everything else needed for creation is in place, so the title's error alone decides.
    EXPECT_EQ(o.canCreate(), !c.error) << c.name;
  }
  o.updateTitle("");
  o.updateMessage("Linha 1\nLinha\t2\u0000");
  // A message may span lines, so its line break survives while the tab is removed. In a title the
  // line break is removed as well.
  EXPECT_EQ(o.config().message, "Linha 1\nLinha2");
}

TEST_F(SimConfigControllerTest, OfficialDayOneSendsTheLanguageItShows) {
  auto& e = make(SimulationMode::official, SimulationType::enem, true);
  // The ENEM has no olympiad to wait for, so its exams are loaded with the controller. The list is
  // present though it is empty.
  EXPECT_TRUE(e.officialExams());
  OfficialExam day1;
  day1.year = 2022;
  day1.day = 1;
  day1.questionCount = 90;
  day1.durationSeconds = 19800;
  e.selectExam(day1);
  // Nobody picked a language. Choosing a day-1 exam fills in English, so the value displayed and
  // the value sent in the request cannot differ.
  EXPECT_EQ(e.config().language, "ingles");
  EXPECT_EQ(e.config().toRpcJson()["exam"]["language"], "ingles");
  e.updateLanguage(std::string("espanhol"));
  EXPECT_EQ(e.config().toRpcJson()["exam"]["language"], "espanhol");
}

// Entering official mode triggers the load, and setting the same mode again triggers it anew. An
// absent reply still ends as an empty list, so the form can tell "no exams" from "not loaded", and
// the loading flag is lowered.
TEST_F(SimConfigControllerTest, OfficialExamsLoadWithTheModeAndAnAbsentReplyIsEmpty) {
  auto& o = olympiad();
  script_.exams = std::vector<OfficialExam>{OfficialExam{}};
  o.setMode(SimulationMode::official);
  test::drainMainContext();
  ASSERT_TRUE(o.officialExams());
  EXPECT_EQ(o.officialExams()->size(), 1u);
  script_.exams.reset();
  o.setMode(SimulationMode::official);
  test::drainMainContext();
  ASSERT_TRUE(o.officialExams());
  EXPECT_TRUE(o.officialExams()->empty());
  EXPECT_FALSE(o.isLoadingExams());
}

// Creation is followed by an invite to the rival, using the room id from the reply. When creation
// fails there is no room to invite to, so the number of invites stays at one, and the
// configuration is kept for another try.
TEST_F(SimConfigControllerTest, CreationInvitesTheRivalAndKeepsFailures) {
  auto& c = make(SimulationMode::duel, SimulationType::olympiad, false, std::string("rival-9"));
  runTask(c.selectOlympiad(testOlympiad("obmep", "obmep", "OBMEP", "OBMEP")));
  runTask(c.createRoom());
  ASSERT_TRUE(c.createdRoom());
  EXPECT_EQ(c.createdRoom()->roomId, "room-1");
  ASSERT_EQ(script_.invites.size(), 1u);
  EXPECT_EQ(script_.invites[0].first, "room-1");
  EXPECT_EQ(script_.invites[0].second, (std::vector<std::string>{"rival-9"}));
  EXPECT_FALSE(c.isCreating());

  script_.created = SimulationResult<CreateRoomData>::failure("already_in_active_simulation");
  auto& solo = make(SimulationMode::classic, SimulationType::olympiad, true, std::string("r"));
  runTask(solo.selectOlympiad(testOlympiad("obmep", "obmep", "OBMEP", "OBMEP")));
  // A copy, not a reference, so the comparison after the failed creation means something.
  const auto before = solo.config();
  runTask(solo.createRoom());
  EXPECT_EQ(solo.createError(), "already_in_active_simulation");
  EXPECT_EQ(solo.config(), before);
  EXPECT_EQ(script_.invites.size(), 1u);
  int notified = 0;
  auto sub = solo.addListener([&] { ++notified; });
  solo.clearCreateError();
  solo.clearCreateError();
  // The second call finds no error to clear and stays silent.
  EXPECT_EQ(notified, 1);
}

TEST_F(SimConfigControllerTest, OlympiadLoadFailureAndRetry) {
  // Has to come before make(), whose drain runs the first load to its end.
  script_.olympiadsFail = true;
  auto& c = make(SimulationMode::classic, SimulationType::olympiad, true);
  EXPECT_EQ(c.olympiadsError(), "Erro ao carregar olimpíadas");
  EXPECT_FALSE(c.isLoadingOlympiads());
  script_.olympiadsFail = false;
  runTask(c.retryLoadOlympiads());
  // A successful retry must also remove the earlier error, or the form would show both the list
  // and the message.
  EXPECT_FALSE(c.olympiadsError());
  EXPECT_EQ(c.olympiads().size(), 2u);
}

TEST_F(SimConfigControllerTest, DisposalCancelsThePendingCount) {
  auto& o = olympiad();
  o.updateLevel(1);
  // Taken while the refresh is still waiting: no time has passed since the level changed. The
  // second that follows is five times the debounce, so a surviving timer would certainly have
  // fired.
  const int before = script_.countCalls;
  o.dispose();
  clock_.advance(1s);
  EXPECT_EQ(script_.countCalls, before);
}

TEST_F(SimConfigControllerTest, WhichCardsShow) {
  struct Case {
    const char* name;
    SimulationType type;
    SimulationMode mode;
    bool solo;
    std::optional<std::string> olympiadId;
    // Passed straight to visibleConfigCards. The controller in this test is built without a rival.
    bool rival;
    std::vector<C> expected;
  };
  // The order of the cards is checked along with their presence. An olympiad form stops at the
  // olympiad card until one is chosen. In classic, solo ends with the question order card, while
  // rooms show their rules and style instead. A duel has no seats card, its two seats being fixed,
  // and official mode has neither count nor duration, since the exam sets them.
  const std::vector<Case> cases = {
      {"olympiad before a choice",
       SimulationType::olympiad,
       SimulationMode::classic,
       true,
       {},
       false,
       {C::modeSwitch, C::mode, C::olympiad}},
      {"olympiad solo classic",
       SimulationType::olympiad,
       SimulationMode::classic,
       true,
       "obmep",
       false,
       {C::modeSwitch, C::mode, C::olympiad, C::title, C::filters, C::questionCount, C::duration,
        C::questionOrder, C::summary}},
      {"olympiad room lightning",
       SimulationType::olympiad,
       SimulationMode::lightning,
       false,
       "obmep",
       false,
       {C::modeSwitch, C::mode, C::olympiad, C::title, C::filters, C::questionCount, C::duration,
        C::roomSeats, C::roomRules, C::roomStyle, C::summary}},
      {"olympiad duel with a rival",
       SimulationType::olympiad,
       SimulationMode::duel,
       false,
       "obf",
       true,
       {C::modeSwitch, C::inviteBanner, C::mode, C::olympiad, C::title, C::duration, C::roomRules,
        C::roomStyle, C::summary}},
      {"olympiad official",
       SimulationType::olympiad,
       SimulationMode::official,
       true,
       "obmep",
       false,
       {C::modeSwitch, C::mode, C::olympiad, C::title, C::officialExam, C::summary}},
      {"enem solo classic",
       SimulationType::enem,
       SimulationMode::classic,
       true,
       {},
       false,
       {C::modeSwitch, C::mode, C::enemAreas, C::title, C::filters, C::questionCount, C::duration,
        C::questionOrder, C::summary}},
      {"enem official room",
       SimulationType::enem,
       SimulationMode::official,
       false,
       {},
       false,
       {C::modeSwitch, C::mode, C::title, C::officialExam, C::roomSeats, C::roomRules, C::roomStyle,
        C::summary}},
  };
  for (const auto& c : cases) {
    auto& ctrl = make(c.mode, c.type, c.solo);
    if (c.olympiadId)
      runTask(ctrl.selectOlympiad(testOlympiad(*c.olympiadId, *c.olympiadId, "x", "X")));
    EXPECT_EQ(visibleConfigCards(ctrl, c.rival), c.expected) << c.name;
  }
  // The foreign-language card follows a day-1 ENEM exam.
  auto& e = make(SimulationMode::official, SimulationType::enem, true);
  OfficialExam day1;
  day1.year = 2022;
  day1.day = 1;
  day1.questionCount = 90;
  day1.durationSeconds = 19800;
  // The official ENEM row above has no exam chosen and therefore no language card, so it is this
  // choice that brings the card in.
  e.selectExam(day1);
  const auto cards = visibleConfigCards(e, false);
  EXPECT_NE(std::find(cards.begin(), cards.end(), C::officialLanguage), cards.end());
}

}  // namespace
}  // namespace pexaro
