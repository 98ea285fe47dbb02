// The exam screen's side panel, grids, bars, indicators and overlays: their decisions as tables
// (headless), their widgets against a fixture exam under Xvfb (gallery pages are drawn to
// test-output/simulations/sim-exam-*.png).
#include <glib.h>
#include <gtest/gtest.h>

#include <gtkmm.h>

#include <filesystem>
#include <optional>

#include "core/async/completer.h"
#include "core/motion/frame_ticker.h"
#include "exam_view_blocks.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/simulations/controllers/simulation_exam_controller.h"
#include "features/screens/simulations/services/simulation_answer_queue.h"
#include "features/screens/simulations/services/simulation_error_messages.h"
#include "features/screens/simulations/widgets/exam/exam_bars.h"
#include "features/screens/simulations/widgets/exam/exam_grids.h"
#include "features/screens/simulations/widgets/exam/exam_overlays.h"
#include "features/screens/simulations/widgets/exam/exam_side_panel.h"
#include "features/screens/simulations/widgets/exam/exam_views_rules.h"
#include "gallery_blocks.h"
#include "pexaro_tree_paths.h"
#include "support/fake_clock.h"
#include "support/gtk_helpers.h"
#include "support/local_stores.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

// ---- rules ----

TEST(ExamViewRules, TimeBandsOfThePanelAndTheCard) {
  // One row for each side of a band's edge: 301 is still normal, 300 down to 61 is amber, 60 down
  // to 0 is red. Panel and card differ only in the normal band, white against the brand colour,
  // and the wash belongs to the red band alone.
  struct Case {
    int64_t seconds;
    std::uint32_t panel;
    std::uint32_t card;
    bool washed;
  };
  const Case cases[] = {
      {3600, 0xFFFFFFFF, 0xFF8B45A3, false}, {301, 0xFFFFFFFF, 0xFF8B45A3, false},
      {300, 0xFFFFA726, 0xFFFFA726, false},  {61, 0xFFFFA726, 0xFFFFA726, false},
      {60, 0xFFEF5350, 0xFFEF5350, true},    {0, 0xFFEF5350, 0xFFEF5350, true},
  };
  for (const auto& c : cases) {
    // The seconds streamed after the check name the row that failed, since the rows share these
    // lines.
    EXPECT_EQ(examPanelTimerColour(c.seconds), Color(c.panel)) << c.seconds;
    EXPECT_EQ(examTimeCardColour(c.seconds), Color(c.card)) << c.seconds;
    EXPECT_EQ(examPanelTimerWashed(c.seconds), c.washed) << c.seconds;
  }
}

// A total of 0 gives a fraction of 0 and no division by zero, even with 3 answered. More answers
// than questions stop at 1.0: 15 of 12 does not give 1.25.
TEST(ExamViewRules, ProgressCountsAndMiniStatWords) {
  EXPECT_DOUBLE_EQ(examProgressFraction(0, 0), 0.0);
  EXPECT_DOUBLE_EQ(examProgressFraction(3, 0), 0.0);
  EXPECT_DOUBLE_EQ(examProgressFraction(3, 12), 0.25);
  EXPECT_DOUBLE_EQ(examProgressFraction(15, 12), 1.0);
  EXPECT_EQ(examProgressCount(0, 0), "0/0");
  EXPECT_EQ(examProgressCount(7, 45), "7/45");
  // The singular word is for exactly 1; zero takes the plural, as in "0 Pendentes".
  EXPECT_EQ(examMiniStatText(1, "Respondidas", "Respondida"), "1 Respondida");
  EXPECT_EQ(examMiniStatText(0, "Pendentes", "Pendente"), "0 Pendentes");
  EXPECT_EQ(examMiniStatText(2, "Pendentes", "Pendente"), "2 Pendentes");
  EXPECT_EQ(examAnsweredOf(18, 20), "18 de 20");
}

TEST(ExamViewRules, HandInButtonByPhaseAndAnswers) {
  using P = SimulationExamPhase;
  struct Case {
    P phase;
    // Passed on as the second and third arguments of examActionLook; the trace below prints them
    // as a/n.
    int64_t n, a;
    bool banner;
    const char* label;
    std::uint32_t bg;
    bool emphasised, enabled;
  };
  // The rows separate three things. The button is emphasised when a equals n and n is above 0,
  // whatever the phase, so 0 of 0 does not count as complete. It is enabled only in progress and
  // when the time is up. The banner needs both a full sheet and the in-progress phase. The amber
  // of the time-up phase wins over the green of a full sheet.
  const Case cases[] = {
      {P::inProgress, 0, 0, false, "Finalizar simulado", 0xFF8B45A3, false, true},
      {P::inProgress, 10, 4, false, "Finalizar simulado", 0xFF8B45A3, false, true},
      {P::inProgress, 10, 10, true, "Finalizar simulado", 0xFF4CAF50, true, true},
      {P::timeUp, 10, 10, false, "Tempo esgotado!", 0xFFFFA726, true, true},
      {P::timeUp, 10, 3, false, "Tempo esgotado!", 0xFFFFA726, false, true},
      {P::submitting, 10, 10, false, "Finalizar simulado", 0xFF4CAF50, true, false},
      {P::completed, 10, 6, false, "Finalizar simulado", 0xFF8B45A3, false, false},
      {P::waitingRoom, 10, 6, false, "Finalizar simulado", 0xFF8B45A3, false, false},
      {P::error, 10, 6, false, "Finalizar simulado", 0xFF8B45A3, false, false},
  };
  for (const auto& c : cases) {
    const ExamActionLook look = examActionLook(c.phase, c.n, c.a);
    // Names the phase and the counts in a failure of any check up to the end of this pass of the
    // loop.
    SCOPED_TRACE(std::to_string(static_cast<int>(c.phase)) + " " + std::to_string(c.a) + "/" +
                 std::to_string(c.n));
    EXPECT_EQ(look.banner, c.banner);
    EXPECT_EQ(look.label, c.label);
    EXPECT_EQ(look.background, Color(c.bg));
    EXPECT_EQ(look.emphasised, c.emphasised);
    EXPECT_EQ(look.enabled, c.enabled);
    EXPECT_EQ(look.icon, c.phase == P::timeUp ? examicon::kTimeUp : examicon::kHandIn);
  }
}

// Time, answered and blank cards are there throughout; the flag and room code cards depend on the
// input. Their order is fixed, which lets the checks go by position.
TEST(ExamViewRules, StatisticCardsComeAndGo) {
  ExamStatsInput in;
  // The lowest value of the normal band, so the time card keeps the brand colour. The text on the
  // card is the timerLabel given here.
  in.remainingSeconds = 301;
  in.timerLabel = "05:01";
  in.answered = 3;
  in.total = 10;
  in.pending = 7;
  auto items = examStatItems(in);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].label, "Tempo Restante");
  EXPECT_EQ(items[0].value, "05:01");
  EXPECT_EQ(items[0].colour, examcolour::kBrand);
  EXPECT_EQ(items[1].value, "3 / 10");
  EXPECT_EQ(items[1].colour, examcolour::kGreen);
  EXPECT_EQ(items[2].label, "Em branco");
  EXPECT_EQ(items[2].colour, examcolour::kAmber);

  // The red band begins at 60. With nothing pending, the blank card stays and turns muted instead
  // of going away.
  in.remainingSeconds = 60;
  in.pending = 0;
  in.flagged = 1;
  in.code = "TURMA9";
  items = examStatItems(in);
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].colour, examcolour::kRed);
  EXPECT_EQ(items[2].value, "0");
  EXPECT_EQ(items[2].colour, examcolour::kMuted);
  EXPECT_EQ(items[3].label, "Para revisar");
  EXPECT_EQ(items[3].icon, examicon::kFlag);
  EXPECT_EQ(items[4].label, "Código da Sala");
  EXPECT_EQ(items[4].value, "TURMA9");
  EXPECT_TRUE(items[4].monospaced);
  EXPECT_EQ(items[4].colour, examcolour::kGold);
  // The accented letter must change too; a conversion of ASCII letters only would leave the "ó"
  // small.
  EXPECT_EQ(examUpperCase(items[4].label), "CÓDIGO DA SALA");

  // Both optional cards go at once, and the three fixed ones remain although pending is still 0.
  in.flagged = 0;
  in.code.reset();
  EXPECT_EQ(examStatItems(in).size(), 3u);
}

TEST(ExamViewRules, SheetCellLookAndNavigation) {
  using L = ExamSheetCellLook;
  // The arguments are current, answered and hovered, in that order of precedence. Current hides
  // the other two, and hovering shows only on a cell that is open.
  EXPECT_EQ(examSheetCellLook(true, true, false), L::current);
  EXPECT_EQ(examSheetCellLook(true, false, true), L::current);
  EXPECT_EQ(examSheetCellLook(false, true, true), L::answered);
  EXPECT_EQ(examSheetCellLook(false, false, true), L::openHovered);
  EXPECT_EQ(examSheetCellLook(false, false, false), L::open);

  // The index counts from 0 and the text from 1, so index 4 of 10 reads "5 / 10". The two flags
  // say whether there is a previous and a next question; a single question has neither.
  EXPECT_EQ(examNavLook(0, 10), (ExamNavLook{false, true, "1 / 10"}));
  EXPECT_EQ(examNavLook(4, 10), (ExamNavLook{true, true, "5 / 10"}));
  EXPECT_EQ(examNavLook(9, 10), (ExamNavLook{true, false, "10 / 10"}));
  EXPECT_EQ(examNavLook(0, 1), (ExamNavLook{false, false, "1 / 1"}));
}

TEST(ExamViewRules, SyncLooksAndFlagTexts) {
  struct Case {
    ExamSyncState state;
    std::uint32_t colour;
    const char* label;
    const char* sentence;
  };
  const Case cases[] = {
      {ExamSyncState::saved, 0xFF4CAF50, "Salvo", "Suas respostas estão salvas."},
      {ExamSyncState::saving, 0xFFB0B0B0, "Salvando", "Salvando suas respostas."},
      {ExamSyncState::offline, 0xFFFFA726, "Sem conexão",
       "Sem conexão. As respostas estão no aparelho e sobem quando a rede voltar."},
  };
  for (const auto& c : cases) {
    const ExamSyncLook look = examSyncLook(c.state);
    EXPECT_EQ(look.colour, Color(c.colour)) << c.label;
    // These are C strings, so STREQ compares their characters; EXPECT_EQ would compare the
    // pointers.
    EXPECT_STREQ(look.label, c.label);
    EXPECT_STREQ(look.sentence, c.sentence);
  }
  EXPECT_NE(examSyncLook(ExamSyncState::saved).icon, examSyncLook(ExamSyncState::offline).icon);

  // The label tells the present state and the tooltip what a click would do, so for one flag value
  // the two read as opposites.
  const ExamFlagLook on = examFlagLook(true), off = examFlagLook(false);
  EXPECT_STREQ(on.label, "Revisar");
  EXPECT_STREQ(on.tooltip, "Tirar da revisão");
  EXPECT_TRUE(on.bold);
  EXPECT_STREQ(off.label, "Revisar?");
  EXPECT_STREQ(off.tooltip, "Marcar para revisar");
  EXPECT_FALSE(off.bold);
}

// Builds a member with only the fields the chips read; the last argument marks the user's own
// entry.
LiveMemberProgress examTestMember(std::string name, int64_t answered, bool finished,
                                  bool me = false) {
  LiveMemberProgress m;
  m.name = std::move(name);
  m.answered = answered;
  m.finished = finished;
  m.isMe = me;
  return m;
}

TEST(ExamViewRules, MemberChipsShowFirstNamesAndProgress) {
  // The first name is the first word after leading blanks. Tabs, line breaks and the no-break
  // space U+00A0 end a word as a plain space does, and a name of blanks alone gives an empty text.
  const std::pair<const char*, const char*> names[] = {
      {"  Beatriz   Almeida ", "Beatriz"}, {"Ana", "Ana"}, {"\tJoão\nPedro", "João"},
      {"Lívia\u00A0Souza", "Lívia"},       {"   ", ""},    {"", ""},
  };
  for (const auto& [in, out] : names) EXPECT_EQ(examFirstName(in), out) << in;

  auto running = examMemberChipLook(examTestMember(" Beatriz  Almeida ", 14, false), 20);
  EXPECT_EQ(running.firstName, "Beatriz");
  EXPECT_EQ(running.colour, examcolour::kBrand);
  EXPECT_FALSE(running.handedIn);
  // 14 of 20 is 0.7; the count and the accessible sentence below come from the same two numbers.
  EXPECT_DOUBLE_EQ(running.barValue, 0.7);
  EXPECT_EQ(running.countText, "14/20");
  EXPECT_EQ(running.accessibleLabel, "Beatriz marcou 14 de 20");

  auto done = examMemberChipLook(examTestMember("Rafael Nunes", 20, true), 20);
  EXPECT_TRUE(done.handedIn);
  EXPECT_EQ(done.colour, examcolour::kGreen);
  EXPECT_EQ(done.accessibleLabel, "Rafael entregou a prova");

  // The bar has the same limits as the progress fraction: a total of 0 gives 0.0, and 30 of 20
  // stops at 1.0.
  EXPECT_DOUBLE_EQ(examMemberChipLook(examTestMember("Lia", 3, false), 0).barValue, 0.0);
  EXPECT_DOUBLE_EQ(examMemberChipLook(examTestMember("Lia", 30, false), 20).barValue, 1.0);

  // Only the entry marked isMe is dropped. The order of the others stays, and a member who has
  // finished is still listed.
  const auto others =
      examOtherMembers({examTestMember("Eu", 1, false, true), examTestMember("B", 2, false),
                        examTestMember("C", 3, true)});
  ASSERT_EQ(others.size(), 2u);
  EXPECT_EQ(others[0].name, "B");
  EXPECT_EQ(others[1].name, "C");
}

// ---- widgets ----

class ExamViewsTest : public ::testing::Test {
 protected:
  // Without a display the skip returns from here and the test body is not run. TearDown still runs
  // after a skip, when the pointers it resets are empty.
  void SetUp() override {
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
    test::useFreshLocalStores(dir_.path());
    // The answer queue is one instance for the whole process, so answers held in memory by an
    // earlier test must go before an exam is made.
    SimulationAnswerQueue::instance().resetMemoryForTesting();
    // A setting of the whole app, which is why TearDown turns it back off.
    MotionPreferences::setAppReduced(true);
  }
  void TearDown() override {
    // Widgets go before the controller they follow, and the controller before the clock its timers
    // use. The drain then runs what is still queued while the local stores are open; closing them
    // comes last.
    window_.reset();
    exam_.reset();
    clock_.reset();
    test::drainMainContext();
    MotionPreferences::setAppReduced(false);
    SimulationAnswerQueue::instance().resetMemoryForTesting();
    test::closeLocalStores();
  }

  // The fixture owns the controller. A second call replaces it, so a reference from an earlier
  // call ends there.
  SimulationExamController& exam(gallery::ExamFixtureSetup setup = {}) {
    exam_ = gallery::makeExamFixture(setup);
    return *exam_;
  }
  // Shows `child` in a real window, laid out at the given size.
  template <typename W>
  W& show(W* child, int width = 1280, int height = 800) {
    // The new window replaces the one shown before. The child is a managed widget, so it belongs
    // to its container and is destroyed with it.
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, height);
    window_->add(*child);
    window_->show_all();
    settle();
    return *child;
  }
  // Layout runs on the frame clock: until the window's frames have come to rest.
  void settle() {
    // An ASSERT leaves only this helper; the test that called it goes on.
    ASSERT_TRUE(window_);
    EXPECT_TRUE(test::runUntilSettled(*window_));
  }
  Surface& surfaceNamed(Gtk::Widget& root, const std::string& name) {
    auto* w = dynamic_cast<Surface*>(test::findWidgetByName(root, name));
    EXPECT_NE(w, nullptr) << name;
    return *w;
  }
  std::string textOf(Gtk::Widget& root, const std::string& name) {
    Gtk::Widget* w = test::findWidgetByName(root, name);
    return w ? test::widgetText(*w) : "<none>";
  }
  std::string tooltipOf(Gtk::Widget& w) { return w.get_tooltip_text(); }

  // Declared first and so destroyed last, after what may still use files in it.
  test::TempDir dir_;
  // A clock that stands still, for tests that read the countdown (made before the exam, and
  // let go after it, whose timers run on it).
  std::optional<test::FakeClock> clock_;
  // Declared between the clock and the window, so that destruction in reverse order matches the
  // order in TearDown.
  std::unique_ptr<SimulationExamController> exam_;
  std::unique_ptr<Gtk::Window> window_;
};

// Checks both directions: the controller's changes show up in the panel, and taps on the panel
// come out through its callbacks.
TEST_F(ExamViewsTest, SidePanelFollowsAnswersFlagsAndReportsJumps) {
  // The countdown reads its full time however long a busy machine takes to show the panel.
  clock_.emplace();
  gallery::ExamFixtureSetup setup;
  // The setup counts questions from 1, while goTo() and the jump callback count from 0: goTo(6)
  // and a reported 6 both mean cell 7.
  setup.answered = {1, 2};
  setup.flagged = {3};
  auto& e = exam(setup);
  std::vector<int64_t> jumps;
  int submits = 0;
  auto& panel = show(Gtk::make_managed<ExamSidePanel>(
      e, [&] { ++submits; }, [&](int64_t i) { jumps.push_back(i); }));
  // The time includes the hours here: the fixture's exam lasts 5400 seconds.
  EXPECT_EQ(textOf(panel, "exam-panel-timer-label"), "01:30:00");
  EXPECT_EQ(textOf(panel, "exam-panel-progress-count"), "2/20");
  // 2 answered and 18 pending make up the fixture's 20 questions. Question 3 is flagged but has no
  // answer, so it counts as pending.
  EXPECT_NE(test::findWidgetByText(panel, "2 Respondidas"), nullptr);
  EXPECT_NE(test::findWidgetByText(panel, "18 Pendentes"), nullptr);
  for (const char* header : {"TEMPO RESTANTE", "PROGRESSO", "QUESTÕES", "ATALHOS"})
    EXPECT_NE(test::findWidgetByText(panel, header), nullptr) << header;
  for (const char* key : {"A–E", "⌫", "← →", "R", "X + letra"})
    EXPECT_NE(test::findWidgetByText(panel, key), nullptr) << key;

  EXPECT_EQ(tooltipOf(surfaceNamed(panel, "exam-panel-cell-1")), "Questão 1, respondida");
  EXPECT_EQ(tooltipOf(surfaceNamed(panel, "exam-panel-cell-3")),
            "Questão 3, em branco, para revisar");
  // The current question gets no mark in the panel.
  e.goTo(6);
  settle();
  EXPECT_EQ(tooltipOf(surfaceNamed(panel, "exam-panel-cell-7")), "Questão 7, em branco");

  surfaceNamed(panel, "exam-panel-cell-7").tap();
  // The panel only reports the jump; whoever owns it moves the exam.
  EXPECT_EQ(jumps, std::vector<int64_t>{6});

  // Changes arrive through the controller's notifications.
  e.pick("q5", "q5-b");
  e.toggleFlag("q5");
  settle();
  // Question 5 adds one to the two answered at the start, and the flag set after it does not
  // change the count.
  EXPECT_EQ(textOf(panel, "exam-panel-progress-count"), "3/20");
  EXPECT_EQ(tooltipOf(surfaceNamed(panel, "exam-panel-cell-5")),
            "Questão 5, respondida, para revisar");
  // Jumps, answers and flags must not have set off the hand-in; only the tap below does.
  EXPECT_EQ(submits, 0);
  surfaceNamed(panel, "exam-panel-submit").tap();
  EXPECT_EQ(submits, 1);
}

// One question with one answer covers two edges at once: the singular word beside a plural zero,
// and a full sheet that brings up the banner.
TEST_F(ExamViewsTest, OneAnsweredQuestionTakesTheSingularWord) {
  gallery::ExamFixtureSetup setup;
  setup.questions = 1;
  setup.answered = {1};
  auto& panel = show(Gtk::make_managed<ExamSidePanel>(
      exam(setup), [] {}, [](int64_t) {}));
  EXPECT_NE(test::findWidgetByText(panel, "1 Respondida"), nullptr);
  EXPECT_NE(test::findWidgetByText(panel, "0 Pendentes"), nullptr);
  Gtk::Widget* banner = test::findWidgetByName(panel, "exam-panel-ready");
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->get_visible());
}

// The reply is held back by a Completer, so the exam stays in the submitting phase for as long as
// the checks need.
TEST_F(ExamViewsTest, HandInButtonIsInertWhileSubmittingAndAfter) {
  Completer<SimulationResult<SubmitResultData>> reply;
  gallery::ExamFixtureSetup setup;
  setup.questions = 3;
  setup.answered = {1, 2, 3};
  // Captures `reply` by reference, so the Completer is declared before the setup. The arguments of
  // the hand-in are ignored.
  setup.finish = [&reply](ExamChangeBatch, std::string, bool) { return reply.future(); };
  auto& e = exam(setup);
  int submits = 0;
  auto& panel = show(Gtk::make_managed<ExamSidePanel>(
      e, [&] { ++submits; }, [](int64_t) {}));
  Surface& button = surfaceNamed(panel, "exam-panel-submit");
  EXPECT_TRUE(button.tappable());
  EXPECT_TRUE(test::findWidgetByName(panel, "exam-panel-ready")->get_visible());
  EXPECT_NE(test::findWidgetByText(panel, "Finalizar simulado"), nullptr);

  // Starts the hand-in without waiting for its end; runTask would not return, as the reply comes
  // only further down. The handle is kept so that its end can be awaited.
  auto handIn = test::launch(e.submit());
  settle();
  ASSERT_EQ(e.phase(), SimulationExamPhase::submitting);
  EXPECT_FALSE(button.tappable());
  // All three questions are still answered, but the banner needs the in-progress phase as well.
  EXPECT_FALSE(test::findWidgetByName(panel, "exam-panel-ready")->get_visible());
  // A tap on the inert button must not reach the callback.
  button.tap();
  EXPECT_EQ(submits, 0);

  SubmitResultData done;
  done.roomStatus = "finished";
  reply.complete(SimulationResult<SubmitResultData>::success(done));
  // The reply resumes the hand-in through the main loop, so the phase is read only after the task
  // has ended.
  ASSERT_TRUE(test::runUntil([&] { return handIn.done(); }));
  settle();
  EXPECT_EQ(e.phase(), SimulationExamPhase::completed);
  // The button does not come back to life once the exam is completed.
  EXPECT_FALSE(button.tappable());
}

TEST_F(ExamViewsTest, TimeUpStillHandsIn) {
  gallery::ExamFixtureSetup setup;
  setup.questions = 4;
  setup.answered = {1, 2, 3, 4};
  // A length of 0 puts the exam in the time-up phase as soon as it is made, with no clock to move.
  setup.durationSeconds = 0;  // opened after its end
  auto& e = exam(setup);
  ASSERT_EQ(e.phase(), SimulationExamPhase::timeUp);
  int submits = 0;
  auto& panel = show(Gtk::make_managed<ExamSidePanel>(
      e, [&] { ++submits; }, [](int64_t) {}));
  EXPECT_NE(test::findWidgetByText(panel, "Tempo esgotado!"), nullptr);
  // The sheet is full with 4 of 4, yet the banner stays hidden because the phase is no longer in
  // progress. The button next to it still works.
  EXPECT_FALSE(test::findWidgetByName(panel, "exam-panel-ready")->get_visible());
  surfaceNamed(panel, "exam-panel-submit").tap();
  EXPECT_EQ(submits, 1);
  // Under an hour the label drops the hours: "00:00" and not "00:00:00".
  EXPECT_EQ(textOf(panel, "exam-panel-timer-label"), "00:00");
}

TEST_F(ExamViewsTest, CollapsingSlidesThePanelAwayAtFullWidth) {
  auto& e = exam();
  int toggles = 0;
  // Beside the questions, as the screen places it.
  auto* row = Gtk::make_managed<Gtk::Box>();
  // Takes the space left in the row, so the width the panel gives up has somewhere to go and the
  // frame's own allocation can shrink.
  row->pack_start(*Gtk::make_managed<Gtk::Label>("Questões"), Gtk::PACK_EXPAND_WIDGET);
  auto& frame = *Gtk::make_managed<CollapsibleExamPanel>(
      true, [&] { ++toggles; }, e, [] {}, [](int64_t) {});
  row->pack_start(frame, Gtk::PACK_SHRINK);
  show(row);
  EXPECT_EQ(tooltipOf(frame.toggleStrip()), "Recolher painel");
  // shownWidth() is the visible part of the panel. The frame itself is at least that wide, as the
  // toggle strip lies within it.
  EXPECT_DOUBLE_EQ(frame.shownWidth(), 260);
  EXPECT_EQ(frame.panel().get_allocated_width(), 260);
  EXPECT_GE(frame.get_allocated_width(), 260);

  frame.toggleStrip().tap();
  EXPECT_EQ(toggles, 1);
  EXPECT_TRUE(frame.expanded());  // the flag is the screen's: a click only asks

  // The owner's answer to the request. Only now do the strip's tooltip and the width change.
  frame.setExpanded(false);
  settle();
  EXPECT_EQ(tooltipOf(frame.toggleStrip()), "Expandir painel");
  EXPECT_DOUBLE_EQ(frame.shownWidth(), 0);
  // What is left is the strip, which must stay in reach to open the panel again.
  EXPECT_LE(frame.get_allocated_width(), 30);
  // The content keeps its layout while it is out of view.
  EXPECT_EQ(frame.panel().get_allocated_width(), 260);

  frame.setExpanded(true);
  settle();
  EXPECT_DOUBLE_EQ(frame.shownWidth(), 260);
  EXPECT_EQ(tooltipOf(frame.toggleStrip()), "Recolher painel");
}

// The sheet marks the current question, which the side panel does not. The tooltip lists the
// states in a fixed order: current, answered or blank, then flagged.
TEST_F(ExamViewsTest, SheetGridMarksTheCurrentQuestionAndReportsTaps) {
  gallery::ExamFixtureSetup setup;
  setup.answered = {1, 7};
  setup.flagged = {7};
  auto& e = exam(setup);
  // Index 6 is question 7, so the cell that is answered and flagged is also the current one and
  // shows all three states together.
  e.goTo(6);
  std::vector<int64_t> picked;
  auto& grid =
      show(Gtk::make_managed<ExamQuestionGrid>(e, [&](int64_t i) { picked.push_back(i); }), 600);
  EXPECT_EQ(tooltipOf(surfaceNamed(grid, "exam-sheet-cell-7")),
            "Questão 7, atual, respondida, para revisar");
  EXPECT_EQ(tooltipOf(surfaceNamed(grid, "exam-sheet-cell-1")), "Questão 1, respondida");
  surfaceNamed(grid, "exam-sheet-cell-3").tap();
  // Cell 3 reports index 2. The tap does not move the exam; the goTo() below does.
  EXPECT_EQ(picked, std::vector<int64_t>{2});
  // It follows the controller only when its owner asks.
  e.goTo(2);
  // After the refresh the mark has left cell 7, which keeps its answer and its flag.
  grid.refresh();
  EXPECT_EQ(tooltipOf(surfaceNamed(grid, "exam-sheet-cell-3")), "Questão 3, atual, em branco");
  EXPECT_EQ(tooltipOf(surfaceNamed(grid, "exam-sheet-cell-7")),
            "Questão 7, respondida, para revisar");
}

TEST_F(ExamViewsTest, StatisticCardsFollowFlagsAndTheRoomCode) {
  gallery::ExamFixtureSetup setup;
  setup.questions = 5;
  setup.answered = {1, 2};
  auto& e = exam(setup);
  auto& stats = show(Gtk::make_managed<ExamStatsGrid>(e), 600);
  // Counts the widgets afresh at each call, since a refresh can add or remove cards.
  auto cards = [&] {
    return test::findAllWidgets(stats,
                                [](Gtk::Widget& w) { return w.get_name() == "exam-stat-card"; })
        .size();
  };
  // Three fixed cards and the room code, which the fixture sets by default; nothing is flagged
  // yet.
  EXPECT_EQ(cards(), 4u);
  EXPECT_NE(test::findWidgetByText(stats, "CÓDIGO DA SALA"), nullptr);
  EXPECT_NE(test::findWidgetByText(stats, "TURMA9"), nullptr);
  EXPECT_NE(test::findWidgetByText(stats, "2 / 5"), nullptr);
  EXPECT_EQ(test::findWidgetByText(stats, "PARA REVISAR"), nullptr);

  // The first flag adds a card and taking it off removes the card again, each time after
  // refresh().
  e.toggleFlag("q4");
  stats.refresh();
  EXPECT_EQ(cards(), 5u);
  EXPECT_NE(test::findWidgetByText(stats, "PARA REVISAR"), nullptr);
  e.toggleFlag("q4");
  stats.refresh();
  EXPECT_EQ(cards(), 4u);

  gallery::ExamFixtureSetup solo;
  // An exam without a room code, as when it is taken alone, has no card for it.
  solo.code.reset();
  auto& e2 = exam(solo);
  auto& soloStats = show(Gtk::make_managed<ExamStatsGrid>(e2), 600);
  EXPECT_EQ(test::findWidgetByText(soloStats, "CÓDIGO DA SALA"), nullptr);
}

TEST_F(ExamViewsTest, BottomBarDisablesItsEnds) {
  gallery::ExamFixtureSetup setup;
  setup.questions = 10;
  auto& e = exam(setup);
  QuestionsDisplayNotifier display;
  auto& bar = show(Gtk::make_managed<ExamBottomBar>(e, display), 600);
  EXPECT_EQ(textOf(bar, "exam-nav-position"), "1 / 10");
  EXPECT_FALSE(bar.prevButton().tappable());
  // GTK stores opacity in eight bits, so 0.35 comes back as 89/255, about 0.349, and an exact
  // comparison would fail.
  EXPECT_NEAR(bar.prevButton().get_opacity(), 0.35, 0.01);
  EXPECT_TRUE(bar.nextButton().tappable());
  // A tap at the first question does nothing; the index must not fall below 0.
  bar.prevButton().tap();
  EXPECT_EQ(e.index(), 0);

  bar.nextButton().tap();
  settle();
  EXPECT_EQ(e.index(), 1);
  EXPECT_EQ(textOf(bar, "exam-nav-position"), "2 / 10");
  EXPECT_TRUE(bar.prevButton().tappable());

  // The move comes from the controller and not from the bar, and the bar must follow it all the
  // same.
  e.goTo(9);
  settle();
  EXPECT_EQ(textOf(bar, "exam-nav-position"), "10 / 10");
  EXPECT_FALSE(bar.nextButton().tappable());
  // The same limit at the other end: index 9 is the last of 10, and the tap leaves it there.
  bar.nextButton().tap();
  EXPECT_EQ(e.index(), 9);
  bar.prevButton().tap();
  EXPECT_EQ(e.index(), 8);
}

// Both buttons share one counter, so each step's count also shows that no earlier tap arrived
// late.
TEST_F(ExamViewsTest, AppBarButtonsAndFlagButtonTakeTapsOnlyWhenLive) {
  QuestionsDisplayNotifier display;
  int taps = 0;
  auto* row = Gtk::make_managed<Gtk::Box>();
  // The back button is made disabled: dimmed, and deaf to taps until setNavEnabled(true).
  auto* back = Gtk::make_managed<AppBarNavBtn>(
      examicon::kChevronLeft, "Retornar", true, false, [&] { ++taps; }, display);
  auto* flag = Gtk::make_managed<FlagButton>(
      false, [&] { ++taps; }, display);
  row->pack_start(*back, Gtk::PACK_SHRINK);
  row->pack_start(*flag, Gtk::PACK_SHRINK);
  show(row, 600, 200);

  EXPECT_FALSE(back->tappable());
  EXPECT_NEAR(back->get_opacity(), 0.35, 0.01);
  back->tap();
  EXPECT_EQ(taps, 0);
  // The same widget becomes live in place and answers the very next tap, with no layout in
  // between.
  back->setNavEnabled(true);
  EXPECT_TRUE(back->tappable());
  EXPECT_DOUBLE_EQ(back->get_opacity(), 1.0);
  back->tap();
  EXPECT_EQ(taps, 1);

  EXPECT_NE(test::findWidgetByText(*flag, "Revisar?"), nullptr);
  EXPECT_EQ(tooltipOf(*flag), "Marcar para revisar");
  flag->tap();
  EXPECT_EQ(taps, 2);
  // After the hand-in the card hands it no callback.
  flag->update(true, {});
  // The look still follows the new flag value. Only the missing callback makes the button inert,
  // so the count stays at 2.
  EXPECT_NE(test::findWidgetByText(*flag, "Revisar"), nullptr);
  EXPECT_EQ(tooltipOf(*flag), "Tirar da revisão");
  EXPECT_FALSE(flag->tappable());
  flag->tap();
  EXPECT_EQ(taps, 2);
}

// The strip is driven by the notifier alone: setting a new list rebuilds the chips and decides
// whether the strip is visible.
TEST_F(ExamViewsTest, LiveStripShowsOnlyTheOthers) {
  // The only member is the user, who is left out, so the strip starts with nothing to show.
  ValueNotifier<std::vector<LiveMemberProgress>> members{
      {examTestMember("Eu Mesma", 3, false, true)}};
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto* strip = Gtk::make_managed<ExamLiveProgressStrip>(members, 20);
  column->pack_start(*strip, Gtk::PACK_SHRINK);
  show(column, 600, 300);
  EXPECT_EQ(strip->chipCount(), 0);
  EXPECT_FALSE(strip->get_visible());  // no room taken at all

  members.setValue(gallery::examFixtureMembers());
  settle();
  EXPECT_EQ(strip->chipCount(), 4);
  // Becoming visible is not enough; the strip must also have been given room in the column.
  EXPECT_GT(strip->get_allocated_height(), 10);
  EXPECT_NE(test::findWidgetByText(*strip, "Beatriz"), nullptr);
  EXPECT_NE(test::findWidgetByText(*strip, "14/20"), nullptr);
  // A member who handed in shows the check, not a count.
  EXPECT_EQ(test::findWidgetByText(*strip, "20/20"), nullptr);
  auto chips = test::findAllWidgets(
      *strip, [](Gtk::Widget& w) { return w.get_name() == "exam-member-chip"; });
  ASSERT_EQ(chips.size(), 4u);
  // The chips keep the order of the list. Rafael's progress is spoken as a sentence, since his
  // chip has no count to read.
  EXPECT_EQ(chips[1]->get_accessible()->get_name(), "Rafael entregou a prova");

  // With no members the strip goes back to taking no room, as at the start.
  members.setValue({});
  settle();
  EXPECT_EQ(strip->chipCount(), 0);
  EXPECT_FALSE(strip->get_visible());
}

// Two indicators follow one notifier, the full one with a label and the compact one without.
TEST_F(ExamViewsTest, SyncIndicatorSpeaksEachState) {
  ValueNotifier<ExamSyncState> sync{ExamSyncState::saving};
  auto* row = Gtk::make_managed<Gtk::Box>();
  auto* full = Gtk::make_managed<ExamSyncIndicator>(sync, false);
  auto* compact = Gtk::make_managed<ExamSyncIndicator>(sync, true);
  row->pack_start(*full, Gtk::PACK_SHRINK);
  row->pack_start(*compact, Gtk::PACK_SHRINK);
  show(row, 600, 100);
  EXPECT_NE(test::findWidgetByText(full->face(), "Salvando"), nullptr);
  EXPECT_EQ(tooltipOf(*full), "Salvando suas respostas.");

  sync.setValue(ExamSyncState::saved);
  settle();
  EXPECT_EQ(full->shown(), ExamSyncState::saved);
  EXPECT_NE(test::findWidgetByText(full->face(), "Salvo"), nullptr);
  EXPECT_EQ(full->get_accessible()->get_name(), "Suas respostas estão salvas.");
  // The compact form has no visible word, so the tooltip and the accessible name are what carry
  // the state in text.
  EXPECT_EQ(tooltipOf(*compact), "Suas respostas estão salvas.");
  EXPECT_EQ(compact->get_accessible()->get_name(), "Suas respostas estão salvas.");
  EXPECT_EQ(test::findWidgetByText(*compact, "Salvo"), nullptr);

  sync.setValue(ExamSyncState::offline);
  settle();
  EXPECT_NE(test::findWidgetByText(full->face(), "Sem conexão"), nullptr);
}

// Each button must do its own part only: going back must not retry, and retrying must not
// navigate.
TEST_F(ExamViewsTest, ErrorViewLeavesForTheHubOrRetries) {
  int retries = 0;
  std::vector<std::string> routes;
  auto& view = show(
      Gtk::make_managed<ExamErrorView>(
          "room_closed", [&] { ++retries; }, [&](const std::string& r) { routes.push_back(r); }),
      600, 700);
  // The expected sentence comes from the same function the app uses, so this checks that the code
  // was translated and not how the sentence is worded.
  EXPECT_EQ(textOf(view, "exam-error-sentence"), toSimulationErrorMessage("room_closed"));
  surfaceNamed(view, "exam-error-back").tap();
  EXPECT_EQ(routes, std::vector<std::string>{"/simulations"});
  EXPECT_EQ(retries, 0);
  surfaceNamed(view, "exam-error-retry").tap();
  EXPECT_EQ(retries, 1);
  EXPECT_EQ(routes.size(), 1u);
}

// Panel and cards stand side by side on one exam, so a single change of the remaining time must
// reach both.
TEST_F(ExamViewsTest, CountdownTicksRedrawOnlyTheTimeViews) {
  auto& e = exam();
  auto* row = Gtk::make_managed<Gtk::Box>();
  auto* panel = Gtk::make_managed<ExamSidePanel>(
      e, [] {}, [](int64_t) {});
  auto* stats = Gtk::make_managed<ExamStatsGrid>(e);
  row->pack_start(*panel, Gtk::PACK_SHRINK);
  row->pack_start(*stats, Gtk::PACK_EXPAND_WIDGET);
  show(row);
  // The countdown sets the remaining seconds without notifying the controller's listeners.
  e.remaining().setValue(300);
  // Read with no settle() in between: the labels change within the setValue() call itself, before
  // the next frame.
  EXPECT_EQ(textOf(*panel, "exam-panel-timer-label"), "05:00");
  EXPECT_NE(test::findWidgetByText(*stats, "05:00"), nullptr);
  // Also crosses into the red band, where the text must go on following the seconds.
  e.remaining().setValue(59);
  EXPECT_EQ(textOf(*panel, "exam-panel-timer-label"), "00:59");
  EXPECT_NE(test::findWidgetByText(*stats, "00:59"), nullptr);
}

TEST_F(ExamViewsTest, SubmittingOverlayTakesEveryClick) {
  int presses = 0;
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  auto* under = kitButton("Próxima", KitButtonKind::filled, [&] { ++presses; });
  under->set_halign(Gtk::ALIGN_CENTER);
  under->set_valign(Gtk::ALIGN_CENTER);
  overlay->add(*under);
  show(overlay, 600, 400);
  // Shows first that a click by pointer reaches the button. Without it, the unchanged count at the
  // end could mean that the click had missed.
  ASSERT_TRUE(test::pointerClickCentre(*under));
  EXPECT_EQ(presses, 1);

  auto* cover = Gtk::make_managed<ExamSubmittingOverlay>();
  overlay->add_overlay(*cover);
  // The overlay was shown before the cover was added, and in GTK a widget added later stays hidden
  // until it is shown itself.
  cover->show_all();
  settle();
  EXPECT_NE(test::findWidgetByText(*cover, "Enviando suas respostas..."), nullptr);
  EXPECT_NE(test::findWidgetByText(*cover, "Não feche o aplicativo."), nullptr);
  // The same click at the same place now lands on the cover. The count is what matters here, so
  // the helper's result is not used.
  test::pointerClickCentre(*under);
  EXPECT_EQ(presses, 1);
}

TEST_F(ExamViewsTest, GalleryPagesDraw) {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "simulations";
  std::filesystem::create_directories(dir);
  for (const auto& block : gallery::examViewBlocks()) {
    std::string file = block.name;
    // Block names may hold a colon, which is kept out of the file name: "a:b" becomes "a-b".
    for (char& c : file)
      if (c == ':') c = '-';
    // A narrow and a wide page for each block. The widget is built anew for each width, so no
    // layout carries over from the first.
    for (int w : {600, 1280}) {
      auto root = gallery::buildBlock(block.name);
      ASSERT_TRUE(root) << block.name;
      auto img = test::renderWidget(*root, w, 760);
      // A picture of one single colour would mean that nothing was drawn. How the page looks is
      // not compared with anything.
      EXPECT_FALSE(img.isUniform()) << block.name;
      // The width is part of the name, so the two pages of a block don't overwrite each other.
      EXPECT_TRUE(
          test::renderToPng(*root, dir / (file + "-" + std::to_string(w) + ".png"), w, 760));
    }
  }
}

}  // namespace
}  // namespace pexaro
