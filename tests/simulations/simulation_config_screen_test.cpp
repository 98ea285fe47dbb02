// The "Novo simulado" screen and its sections as widgets under Xvfb, over scripted calls: which
// cards show for each source, mode and solo flag, the mode tiles in two and four columns, the
// count and duration choosers, the custom-time dialog from 700 wide (a sheet below), the room
// sections, and the create button through a creation and its failures.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "core/async/completer.h"
#include "core/theme/app_fonts.h"
#include "core/utils/app_message.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/simulations/screens/simulation_config_screen.h"
#include "features/screens/simulations/widgets/config/config_choosers.h"
#include "features/screens/simulations/widgets/config/config_count_duration.h"
#include "features/screens/simulations/widgets/config/config_kit.h"
#include "features/screens/simulations/widgets/config/config_sections.h"
#include "pexaro_tree_paths.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using C = ConfigCard;

// SetUp runs once, before the first test. It prepares the widget kit only where GTK has a display;
// without one, the program still starts and the fixture skips its tests.
struct CfgUiKit : ::testing::Environment {
  void SetUp() override {
    if (test::gtkAvailable()) prepareUiKit();
  }
};
// GoogleTest takes ownership of the environment, so it must not be deleted here. The constant
// exists so that the registration runs during static initialisation, ahead of the test run.
const auto* const kCfgUiKit = ::testing::AddGlobalTestEnvironment(new CfgUiKit);

// Can be called again for each picture: create_directories leaves an existing directory alone and
// throws if it cannot make a missing one.
std::filesystem::path cfgShotDir() {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "simulations";
  std::filesystem::create_directories(dir);
  return dir;
}

// Until every shown window's layout has come to rest (the work of the last step done and laid
// out), not a number of loop turns.
void cfgPump() {
  // A non-fatal check: windows that never settle are recorded as a failure, and the caller goes on
  // to its own checks.
  EXPECT_TRUE(test::runUntilWindowsSettled());
}

// The id doubles as the slug, and the short name as the full name. The name is copied before
// shortName is moved from; swapping those two lines could leave the name empty.
Olympiad cfgUiOlympiad(std::string id, std::string shortName) {
  Olympiad o;
  o.id = id;
  o.slug = id;
  o.name = shortName;
  o.shortName = std::move(shortName);
  return o;
}

// A scripted backend: two olympiads, OBMEP with levels, years and stages; the ENEM with two years.
struct CfgUiScript {
  // Read at the moment of each olympiadConfigs call, so a test must set it before the tap that
  // starts the load it wants to hold.
  bool holdConfigs = false;
  // One completer for each held load, in call order. The size therefore also tells how many loads
  // were started, and completing an entry lets that load go on.
  std::vector<std::shared_ptr<Completer<OlympiadQuestionConfig>>> held;
  SimulationResult<CreateRoomData> created =
      SimulationResult<CreateRoomData>::success(CreateRoomData{"room-9", {}});
  std::vector<SimulationRoomConfig> sent;

  static OlympiadQuestionConfig obmep() {
    OlympiadQuestionConfig c;
    c.years = {2023, 2022};
    c.levels = {1, 2};
    c.stages = {1, 2};
    // Two years by two levels give four combos of 12, which add up to the 48 in totalQuestions.
    // The total is written by hand, so change both together.
    for (int64_t y : c.years)
      for (int64_t l : c.levels) c.combos.push_back(QuestionCombo{y, l, 1, 12});
    c.totalQuestions = 48;
    return c;
  }

  // Some of these lambdas capture this, so the script has to outlive every screen that holds the
  // calls. The replies come from the script's state when a call runs, not from when the calls were
  // built.
  SimulationConfigCalls calls() {
    SimulationConfigCalls c;
    c.olympiads = []() -> Task<std::vector<Olympiad>> {
      co_return std::vector<Olympiad>{cfgUiOlympiad("obmep", "OBMEP"), cfgUiOlympiad("oba", "OBA")};
    };
    // Only OBMEP has a count, 1500, which the chip shows as "1.500 questões" with the Brazilian
    // thousands separator. OBA is left out of the map.
    c.olympiadCounts = []() -> Task<std::map<std::string, int64_t>> {
      co_return std::map<std::string, int64_t>{{"obmep", 1500}};
    };
    c.enemConfigs = []() -> Task<Json> {
      co_return Json(
          nlohmann::json{{"total", 120},
                         {"years", {{{"year", 2023}}, {{"year", 2022}}}},
                         {"combos",
                          {{{"discipline", "matematica"}, {"year", 2023}, {"count", 30}},
                           {{"discipline", "linguagens"}, {"year", 2022}, {"count", 20}}}}});
    };
    c.olympiadConfigs = [this](std::string) -> Task<OlympiadQuestionConfig> {
      if (holdConfigs) {
        // Shared between the list and the suspended coroutine, so the completer stays alive for as
        // long as either of them needs it.
        auto h = std::make_shared<Completer<OlympiadQuestionConfig>>();
        held.push_back(h);
        co_return co_await h->future();
      }
      co_return obmep();
    };
    c.count = [](std::string, int64_t, int64_t, std::optional<int64_t>) -> Task<int64_t> {
      co_return 24;
    };
    // One exam either way, and the tests look for its numbers on screen. For the ENEM it is day 1
    // with 90 questions in 19800 s, which is 5h30; otherwise it has no day, but level 1 and 20
    // questions, shown as "N1 · 20q".
    c.officialExams =
        [](bool enem,
           std::optional<std::string>) -> Task<std::optional<std::vector<OfficialExam>>> {
      OfficialExam e;
      e.year = 2023;
      e.day = enem ? std::optional<int64_t>(1) : std::nullopt;
      e.level = enem ? 0 : 1;
      e.questionCount = enem ? 90 : 20;
      e.durationSeconds = enem ? 19800 : 9000;
      e.officialTime = true;
      co_return std::vector<OfficialExam>{e};
    };
    c.createRoom = [this](SimulationRoomConfig config) -> Task<SimulationResult<CreateRoomData>> {
      sent.push_back(config);
      co_return created;
    };
    c.invite = [](std::string, std::vector<std::string>) -> Task<SimulationResult<int64_t>> {
      co_return SimulationResult<int64_t>::success(1);
    };
    return c;
  }
};

// A window with the overlay layer (dialogs, sheets, toasts) around one widget.
struct CfgStage {
  Gtk::OffscreenWindow window;
  OverlayHost* host = nullptr;
  // Declare the stage after the widget it shows: locals are destroyed in reverse order, so the
  // stage then lets go of the content before the content itself dies. The size is set before
  // show_all, and the closing pump means the caller starts from a finished layout.
  CfgStage(Gtk::Widget& content, int width, int height = 900) {
    host = Gtk::make_managed<OverlayHost>();
    host->setContent(content);
    host->set_size_request(width, height);
    window.set_default_size(width, height);
    window.add(*host);
    window.show_all();
    cfgPump();
  }
  // Messages are reached through static calls and are not tied to this window, so one left showing
  // could carry over into the next test. They are dismissed first, then the closing animations are
  // finished and laid out, and only then is the host taken out of the window.
  ~CfgStage() {
    AppMessage::dismissAll();
    host->settleAnimations();
    cfgPump();
    window.remove();
  }
};

class SimConfigScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so the bodies may build widgets
    // without checking for a display themselves.
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  }
  std::unique_ptr<SimulationConfigScreen> screen(SimulationConfigArgs args) {
    SimulationConfigScreenDeps deps;
    // The screen gets a factory rather than a finished set of calls. It reads script_ through the
    // fixture, which outlives the locals of the test body, the screen among them.
    deps.calls = [this] { return script_.calls(); };
    auto s = std::make_unique<SimulationConfigScreen>(std::move(args), std::move(deps));
    return s;
  }
  // Pumps on both sides of flush(): the first lets the scripted replies and their layout come to
  // rest, the second lays out whatever flush() changed. Tests call this after a tap and before
  // looking at the cards.
  void settle(SimulationConfigScreen& s) {
    cfgPump();
    s.flush();
    cfgPump();
  }
  // Returns false when the widget is missing, is not a Surface or is not tappable, so asserting on
  // the result also asserts that the control is enabled. The tap is called directly, with no
  // pointer event.
  static bool tapNamed(Gtk::Widget& root, const std::string& name) {
    auto* w = dynamic_cast<Surface*>(test::findWidgetByName(root, name));
    if (!w || !w->tappable()) return false;
    w->tap();
    return true;
  }
  static bool has(const std::vector<ConfigCard>& cards, ConfigCard c) {
    return std::find(cards.begin(), cards.end(), c) != cards.end();
  }
  CfgUiScript script_;
};

// Walks one screen through successive states, each step starting from the one before: nothing
// chosen, configuration loading, loaded with friends, solo, duel, official. Comparing cards() with
// a whole list checks order as well as presence; has() checks presence only.
TEST_F(SimConfigScreenTest, OlympiadCardsFollowTheChoiceTheLoadAndTheSoloFlag) {
  script_.holdConfigs = true;
  SimulationConfigArgs args;
  auto s = screen(args);
  CfgStage stage(*s, 1280);
  settle(*s);
  EXPECT_EQ(s->cards(), (std::vector<ConfigCard>{C::modeSwitch, C::mode, C::olympiad}));
  EXPECT_TRUE(test::findWidgetByText(*s, "Novo simulado"));
  EXPECT_TRUE(test::findWidgetByText(*s, "Criar Sala"));
  EXPECT_FALSE(s->createButton()->tappable()) << "nothing to create before an olympiad";
  EXPECT_TRUE(test::findWidgetContainingText(*s, "1.500 questões")) << "the chip's count";

  ASSERT_TRUE(tapNamed(*s, "cfg-olympiad:obmep"));
  settle(*s);
  EXPECT_TRUE(has(s->cards(), C::loadingConfig));
  EXPECT_FALSE(has(s->cards(), C::title));
  EXPECT_TRUE(test::findWidgetByText(*s, "Carregando dados..."));
  // One tap starts exactly one load. It is still waiting here, which is why the loading card shows
  // and the title card does not.
  ASSERT_EQ(script_.held.size(), 1u);
  script_.held[0]->complete(CfgUiScript::obmep());
  settle(*s);
  EXPECT_EQ(s->cards(),
            (std::vector<ConfigCard>{C::modeSwitch, C::mode, C::olympiad, C::title, C::filters,
                                     C::questionCount, C::duration, C::roomSeats, C::roomRules,
                                     C::roomStyle, C::summary}));
  EXPECT_TRUE(test::findWidgetByText(*s, "N2"));
  EXPECT_TRUE(test::findWidgetByText(*s, "2ª Fase"));
  EXPECT_TRUE(test::findWidgetByText(*s, "Até 10 pessoas na sala, você incluído"));
  EXPECT_TRUE(s->createButton()->tappable());
  if (auto* form = test::findWidgetByName(*s, "cfg-form"))
    EXPECT_TRUE(test::renderToPng(*form, cfgShotDir() / "config-olympiad-form-1280.png",
                                  form->get_allocated_width(), form->get_allocated_height()));

  // Index 0 is the solo choice. The three room cards leave, the question order card comes in, and
  // the button's text changes from "Criar Sala" to "Iniciar Simulado".
  ASSERT_TRUE(tapNamed(*s, "cfg-solo:0"));
  settle(*s);
  EXPECT_TRUE(has(s->cards(), C::questionOrder));
  EXPECT_FALSE(has(s->cards(), C::roomSeats));
  EXPECT_FALSE(has(s->cards(), C::roomRules));
  EXPECT_FALSE(has(s->cards(), C::roomStyle));
  EXPECT_TRUE(test::findWidgetByText(*s, "Iniciar Simulado"));

  // Tapped while solo is on, to show that choosing the duel turns solo off by itself. The room
  // rules come back, but not the seats.
  ASSERT_TRUE(tapNamed(*s, "cfg-mode:duel"));
  settle(*s);
  EXPECT_FALSE(s->controller().isSolo()) << "a duel is taken with friends";
  EXPECT_FALSE(has(s->cards(), C::questionCount));
  EXPECT_FALSE(has(s->cards(), C::roomSeats));
  EXPECT_TRUE(has(s->cards(), C::roomRules));

  // An official exam brings its own questions and time, so the cards for choosing them go and the
  // list of exams takes their place.
  ASSERT_TRUE(tapNamed(*s, "cfg-mode:official"));
  settle(*s);
  for (C gone : {C::questionCount, C::duration, C::filters, C::questionOrder})
    EXPECT_FALSE(has(s->cards(), gone));
  EXPECT_TRUE(has(s->cards(), C::officialExam));
  EXPECT_TRUE(test::findWidgetContainingText(*s, "N1 · 20q"));
  EXPECT_FALSE(test::findWidgetByText(*s, "Embaralhar as alternativas"));
}

TEST_F(SimConfigScreenTest, SwitchingToTheEnemKeepsSoloAndModeAndForgetsTheRest) {
  SimulationConfigArgs args;
  args.solo = true;
  args.mode = SimulationMode::lightning;
  auto s = screen(args);
  CfgStage stage(*s, 600);
  settle(*s);
  ASSERT_TRUE(tapNamed(*s, "cfg-olympiad:obmep"));
  settle(*s);
  auto* entry = dynamic_cast<Gtk::Entry*>(test::findWidgetByName(*s, "cfg-title-entry"));
  ASSERT_TRUE(entry);
  entry->set_text("Treino de sábado");
  settle(*s);
  EXPECT_EQ(s->controller().config().title, "Treino de sábado");

  ASSERT_TRUE(tapNamed(*s, "cfg-source:1"));
  settle(*s);
  EXPECT_EQ(s->type(), SimulationType::enem);
  EXPECT_TRUE(s->controller().isSolo());
  EXPECT_EQ(s->controller().mode(), SimulationMode::lightning);
  EXPECT_FALSE(s->controller().config().olympiadId);
  EXPECT_EQ(s->controller().config().title, "");
  // Looked up again instead of reusing the earlier pointer, since changing the source may have
  // rebuilt the card and destroyed the old entry.
  entry = dynamic_cast<Gtk::Entry*>(test::findWidgetByName(*s, "cfg-title-entry"));
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->get_text(), "") << "the title field starts again";
  EXPECT_TRUE(has(s->cards(), C::enemAreas));
  EXPECT_TRUE(has(s->cards(), C::filters)) << "two ENEM years";
  EXPECT_FALSE(has(s->cards(), C::questionOrder)) << "lightning orders by itself";
  // Lightning offers 5 to 10 questions: a lone "5" chip, no "1".
  EXPECT_TRUE(test::findWidgetByName(*s, "cfg-count:5"));
  EXPECT_FALSE(test::findWidgetByName(*s, "cfg-count:1"));
  // Durations are bounded in lightning too: 900 s (15 min) is offered and 1200 s (20 min) is not.
  EXPECT_TRUE(test::findWidgetByName(*s, "cfg-duration:900"));
  EXPECT_FALSE(test::findWidgetByName(*s, "cfg-duration:1200"));

  // Choosing the languages area brings up the foreign language choice and enters the summary as "1
  // área: Linguagens".
  ASSERT_TRUE(tapNamed(*s, "cfg-area:linguagens"));
  settle(*s);
  EXPECT_TRUE(test::findWidgetByText(*s, "Idioma estrangeiro"));
  EXPECT_TRUE(test::findWidgetContainingText(*s, "1 área: Linguagens"));
  if (auto* form = test::findWidgetByName(*s, "cfg-form"))
    EXPECT_TRUE(test::renderToPng(*form, cfgShotDir() / "config-enem-form-600.png",
                                  form->get_allocated_width(), form->get_allocated_height()));
}

TEST_F(SimConfigScreenTest, OfficialEnemDayOneShowsTheLanguageItSends) {
  SimulationConfigArgs args;
  args.type = SimulationType::enem;
  args.mode = SimulationMode::official;
  auto s = screen(args);
  CfgStage stage(*s, 1280);
  settle(*s);
  EXPECT_TRUE(has(s->cards(), C::officialExam));
  EXPECT_FALSE(has(s->cards(), C::officialLanguage));
  // The widget's name is made from the scripted exam, year 2023 and day 1. The language card
  // appears only once this exam is chosen.
  ASSERT_TRUE(tapNamed(*s, "cfg-exam:2023:Dia 1"));
  settle(*s);
  EXPECT_TRUE(has(s->cards(), C::officialLanguage));
  // No language has been tapped, yet the configuration already holds "ingles". The chip has to be
  // drawn as chosen to match, or the user would send a language the screen does not show.
  EXPECT_EQ(s->controller().config().language, "ingles");
  auto* ingles = dynamic_cast<ConfigChip*>(test::findWidgetByName(*s, "cfg-language:ingles"));
  ASSERT_TRUE(ingles);
  EXPECT_TRUE(ingles->model().look.bold) << "Inglês is drawn chosen";
  EXPECT_TRUE(
      test::findWidgetContainingText(*s, "90 questões em 5h30, o tempo da prova de verdade."));
}

TEST_F(SimConfigScreenTest, ModeTilesTakeFourColumnsFrom520AndDimTheDuelWhenSolo) {
  // 519 and 520 sit on either side of the change from two to four columns; 700 checks that four
  // still holds further up.
  for (int width : {519, 520, 700}) {
    SCOPED_TRACE(width);
    SimulationMode chosen = SimulationMode::classic;
    auto* section = Gtk::make_managed<ConfigModeSection>(SimulationMode::classic, true,
                                                         [&](SimulationMode m) { chosen = m; });
    auto* box = Gtk::make_managed<Gtk::Box>();
    box->pack_start(*section, Gtk::PACK_EXPAND_WIDGET);
    box->set_valign(Gtk::ALIGN_START);
    CfgStage stage(*box, width, 300);
    cfgPump();
    // Checked before the columns, so that a wrong count cannot be put down to the section having
    // been given some other width.
    EXPECT_EQ(section->get_allocated_width(), width);
    EXPECT_EQ(section->columns(), width >= 520 ? 4 : 2);
    ConfigChip* duel = section->tile(SimulationMode::duel);
    ASSERT_TRUE(duel);
    EXPECT_DOUBLE_EQ(duel->model().opacity, 0.5);
    EXPECT_DOUBLE_EQ(section->tile(SimulationMode::official)->model().opacity, 1.0);
    duel->tap();
    EXPECT_EQ(chosen, SimulationMode::duel) << "a dimmed tile stays tappable";
  }
}

TEST_F(SimConfigScreenTest, CustomTimeIsADialogFrom700AndASheetBelow) {
  // One pixel on either side of the switch. The two runs also end differently, 700 confirming and
  // 699 cancelling, so both outcomes of the future are covered.
  for (int width : {699, 700}) {
    SCOPED_TRACE(width);
    auto* anchor = Gtk::make_managed<Gtk::Label>("x");
    CfgStage stage(*anchor, width, 800);
    std::optional<int64_t> result;
    bool closed = false;
    configPickCustomDuration(*anchor, 3600, 600, 14400).then([&](const std::any& v) {
      closed = true;
      // The pointer form of any_cast gives null when the value holds no int64_t, so a cancelled
      // choice leaves result empty while closed still becomes true.
      if (const auto* s = std::any_cast<int64_t>(&v)) result = *s;
    });
    cfgPump();
    EXPECT_EQ(test::findWidgetByName(stage.window, "cfg-custom-dialog") != nullptr, width >= 700);
    EXPECT_EQ(test::findWidgetByName(stage.window, "cfg-custom-sheet") != nullptr, width < 700);
    EXPECT_TRUE(test::findWidgetByText(stage.window, "Tempo da prova"));
    EXPECT_TRUE(test::findWidgetByText(stage.window, "De 10min a 4h"));
    // From 3600 s one step adds five minutes, giving 3900 s: "1h05" on screen, and the value the
    // confirming run returns.
    ASSERT_TRUE(tapNamed(stage.window, "cfg-custom-plus"));
    EXPECT_TRUE(test::findWidgetByText(stage.window, "1h05"));
    ASSERT_TRUE(tapNamed(stage.window, width >= 700 ? "cfg-custom-use" : "cfg-custom-cancel"));
    cfgPump();
    stage.host->settleAnimations();
    EXPECT_TRUE(closed);
    if (width >= 700)
      EXPECT_EQ(result, 3900);
    else
      EXPECT_FALSE(result) << "cancelling changes nothing";
  }
}

// Works on the dialog object alone, with no window. Seconds go in and minutes come out: 300 s
// becomes a lower bound of 5, and 14400 s an upper bound of 240.
TEST_F(SimConfigScreenTest, CustomTimeStepsAndBounds) {
  ConfigCustomDurationDialog d(59 * 60, 300, 14400);
  EXPECT_EQ(d.minMinutes(), 5);
  EXPECT_EQ(d.maxMinutes(), 240);
  // Steps are one minute below the hour and five from it: 59 to 60, then 65. Going down from
  // exactly 60 uses the small step and lands on 59, so stepping up and back returns to the start.
  d.step(1);
  EXPECT_EQ(d.minutes(), 60);
  d.step(1);
  EXPECT_EQ(d.minutes(), 65);
  d.step(-1);
  EXPECT_EQ(d.minutes(), 60);
  d.step(-1);
  EXPECT_EQ(d.minutes(), 59);
  // Slider values outside the range are clamped, 1000 to 240 and -4 to 5. At each end, only the
  // step that would leave the range is refused.
  d.setFromSlider(1000);
  EXPECT_EQ(d.minutes(), 240);
  EXPECT_FALSE(d.canStep(1));
  d.setFromSlider(-4);
  EXPECT_EQ(d.minutes(), 5);
  EXPECT_FALSE(d.canStep(-1));
  EXPECT_TRUE(d.canStep(1));
}

TEST_F(SimConfigScreenTest, CountAndDurationChoosersFollowTheirBounds) {
  std::vector<int64_t> asked;
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  // Fewer questions available than chosen: amber count, no plus, minus still allowed.
  box->pack_start(*configQuestionCountPicker(20, 12, 1, [&](int64_t n) { asked.push_back(n); }));
  CfgStage stage(*box, 600);
  auto* plus = dynamic_cast<ConfigChip*>(test::findWidgetByName(*box, "cfg-count-plus"));
  auto* minus = dynamic_cast<ConfigChip*>(test::findWidgetByName(*box, "cfg-count-minus"));
  ASSERT_TRUE(plus && minus);
  EXPECT_FALSE(plus->tappable());
  // Minus asks for 19, one below the chosen 20, and does not jump to the 12 available. The picker
  // only reports the wish through its callback.
  minus->tap();
  EXPECT_EQ(asked, (std::vector<int64_t>{19}));
  // With 12 questions available, the chip for 10 is offered and the one for 15 is not.
  EXPECT_TRUE(test::findWidgetByName(*box, "cfg-count:10"));
  EXPECT_FALSE(test::findWidgetByName(*box, "cfg-count:15"));

  auto* lower = configQuestionCountPicker(5, 10, 5, [](int64_t) {});
  box->pack_start(*lower);
  // Searched from the second picker rather than the box, because both pickers use the same widget
  // names and the box holds the two.
  auto* lowerMinus = dynamic_cast<ConfigChip*>(test::findWidgetByName(*lower, "cfg-count-minus"));
  ASSERT_TRUE(lowerMinus);
  EXPECT_FALSE(lowerMinus->tappable()) << "at the lower bound";

  std::vector<int64_t> durations;
  ConfigDurationInput in;
  // 3900 s matches none of the presets, so the custom chip has to carry the value, as "1h05". The
  // lower bound of 900 s leaves the 600 s preset visible but dimmed and not tappable.
  in.seconds = 3900;
  in.presets = {600, 900, 1800, 3600};
  in.lower = 900;
  in.upper = 14400;
  in.customAllowed = false;
  in.suggested = 1800;
  auto* picker = configDurationPicker(in, [&](int64_t s) { durations.push_back(s); });
  box->pack_start(*picker);
  // The stage showed its widgets when it was built; pickers added since then stay hidden until
  // they are shown too.
  box->show_all();
  cfgPump();
  auto* dimmed = dynamic_cast<ConfigChip*>(test::findWidgetByName(*picker, "cfg-duration:600"));
  ASSERT_TRUE(dimmed);
  EXPECT_FALSE(dimmed->tappable()) << "below the lower bound";
  EXPECT_DOUBLE_EQ(dimmed->model().opacity, 0.4);
  auto* custom = dynamic_cast<ConfigChip*>(test::findWidgetByName(*picker, "cfg-duration-custom"));
  ASSERT_TRUE(custom);
  EXPECT_EQ(custom->model().label, "1h05") << "a duration that is no preset";
  custom->tap();
  cfgPump();
  EXPECT_EQ(stage.host->modalCount(), 0) << "locked in lightning";
  ASSERT_TRUE(tapNamed(*picker, "cfg-duration-suggestion"));
  EXPECT_EQ(durations, (std::vector<int64_t>{1800}));
  EXPECT_TRUE(test::findWidgetContainingText(*picker, "(15min para essa prova)"));
}

TEST_F(SimConfigScreenTest, RoomSectionsStyleAndTitle) {
  int64_t size = 0;
  ConfigRoomSection room(25, 30, [&](int64_t n) { size = n; });
  // At most 20 people are drawn, the host included under a name of its own. With 25 seats, the
  // other five become the "+5".
  EXPECT_EQ(test::findAllWidgets(room,
                                 [](Gtk::Widget& w) {
                                   return w.get_name() == "cfg-member" ||
                                          w.get_name() == "cfg-member-host";
                                 })
                .size(),
            20u);
  EXPECT_TRUE(test::findWidgetByText(room, "+5"));
  // The slider moves in fractions but seats are whole, so 4.4 is reported as 4.
  room.slider().set_value(4.4);
  EXPECT_EQ(size, 4);
  room.update(2, 10);
  EXPECT_TRUE(test::findWidgetByText(room, "Até 2 pessoas na sala, você incluído"));
  // With a maximum of 10, the range from 2 to 10 has eight steps of one seat.
  EXPECT_EQ(room.stops(), 8);

  std::vector<std::optional<std::string>> colours, icons;
  std::string message;
  ConfigRoomStyleSection style(
      std::string("gold"), std::nullopt, "", [&](auto k) { colours.push_back(k); },
      [&](auto k) { icons.push_back(k); }, [&](std::string m) { message = m; });
  // Gold was passed in as the chosen colour, so this tap reports no colour, while the tap on red
  // reports "red".
  ASSERT_TRUE(tapNamed(style, "cfg-dot:gold"));
  ASSERT_TRUE(tapNamed(style, "cfg-dot:red"));
  ASSERT_TRUE(tapNamed(style, "cfg-icon:rocket"));
  EXPECT_EQ(colours, (std::vector<std::optional<std::string>>{std::nullopt, "red"}))
      << "a second tap on the chosen colour clears it";
  EXPECT_EQ(icons, (std::vector<std::optional<std::string>>{"rocket"}));
  style.messageField().get_buffer()->set_text(std::string(150, 'a'));
  EXPECT_EQ(message, std::string(140, 'a')) << "cut at 140";
  EXPECT_EQ(style.counterText(), "140/140");

  std::string title;
  ConfigTitleField field(
      "", [&](std::string t) { title = t; }, std::nullopt, "OBMEP · 10 questões");
  EXPECT_TRUE(field.helpShown());
  EXPECT_EQ(field.entry().get_placeholder_text(), "OBMEP · 10 questões");
  // The emoji is one character but two UTF-16 units, which leaves room for 98 of the 120 letters.
  // Counting whole characters would have kept 99.
  field.entry().set_text("😀" + std::string(120, 'b'));
  EXPECT_EQ(title, "😀" + std::string(98, 'b')) << "100 UTF-16 units, the emoji whole";
  // An error takes the place of the help text; the two are not shown together.
  field.update("ab", std::string("Mínimo 3 caracteres, ou deixa em branco"), "x");
  EXPECT_FALSE(field.helpShown());
  EXPECT_EQ(field.errorShown(), "Mínimo 3 caracteres, ou deixa em branco");
}

// Taps the button three times on one screen and meets three replies in turn: a held one that then
// fails, an immediate failure, and a success. The error has to clear after each failure so that
// the button can be used again.
TEST_F(SimConfigScreenTest, CreationShowsCriandoThenFailuresOnceAndTheDoneState) {
  auto hold = std::make_shared<Completer<SimulationResult<CreateRoomData>>>();
  std::vector<std::string> codes{"already_in_active_simulation", "title_invalid"};
  int calls = 0;
  // A solo ENEM screen can create at once, with no olympiad to choose first.
  SimulationConfigArgs args;
  args.solo = true;
  args.type = SimulationType::enem;
  SimulationConfigScreenDeps deps;
  deps.calls = [&] {
    auto c = script_.calls();
    // Calls are numbered from 1. The first waits on hold, so the test can look at the screen in
    // mid-creation; the second fails with title_invalid; later ones succeed with room-77. The
    // counter and the codes are captured by reference and are declared before the screen, so they
    // outlive it.
    c.createRoom = [&, hold](SimulationRoomConfig) -> Task<SimulationResult<CreateRoomData>> {
      ++calls;
      if (calls == 1) co_return co_await hold->future();
      if (calls <= 2) co_return SimulationResult<CreateRoomData>::failure(codes[1]);
      co_return SimulationResult<CreateRoomData>::success(CreateRoomData{"room-77", {}});
    };
    return c;
  };
  SimulationConfigScreen s(args, deps);
  CfgStage stage(s, 1280);
  settle(s);
  ASSERT_TRUE(s.createButton()->tappable());
  s.createButton()->tap();
  settle(s);
  EXPECT_TRUE(test::findWidgetByText(s, "Criando..."));
  // The button is off while the reply is pending, so a second tap cannot start another creation.
  EXPECT_FALSE(s.createButton()->tappable());
  EXPECT_TRUE(test::renderToPng(*stage.host, cfgShotDir() / "config-creating-1280.png", 1280, 900));
  hold->complete(SimulationResult<CreateRoomData>::failure(codes[0]));
  // The toast comes in after the reply, on a busy machine some frames later.
  EXPECT_TRUE(test::runUntil([&] {
    return test::findWidgetContainingText(stage.window,
                                          "Você já está em um simulado em andamento") != nullptr;
  }));
  EXPECT_TRUE(test::findWidgetByText(stage.window, "Simulado ativo"));
  EXPECT_FALSE(s.controller().createError()) << "shown, then cleared";
  // A repeated warning would be waiting behind the one on show, so an empty queue means a single
  // failure gave a single message.
  EXPECT_EQ(AppMessage::queue().waiting(), 0u) << "warned once";
  // The first message is cleared away completely before the next attempt, so that the following
  // search and queue check concern the second failure alone.
  AppMessage::dismissAll();
  stage.host->settleAnimations();
  cfgPump();

  settle(s);
  s.createButton()->tap();
  EXPECT_TRUE(test::runUntil(
      [&] { return test::findWidgetByText(stage.window, "Não foi possível criar") != nullptr; }));
  EXPECT_EQ(AppMessage::queue().waiting(), 0u);
  AppMessage::dismissAll();
  stage.host->settleAnimations();
  cfgPump();

  settle(s);
  s.createButton()->tap();
  cfgPump();
  EXPECT_EQ(s.createdRoomId(), "room-77");
  EXPECT_TRUE(test::findWidgetByText(s, "Simulado criado")) << "no waiting room to go to";
  EXPECT_TRUE(test::renderToPng(*stage.host, cfgShotDir() / "config-created-1280.png", 1280, 900));
  // Stays off after success as well, so the finished screen cannot create a second room.
  EXPECT_FALSE(s.createButton()->tappable());
}

}  // namespace
}  // namespace pexaro
