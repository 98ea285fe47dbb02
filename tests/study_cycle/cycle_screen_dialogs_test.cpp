// What the cycle screen asks after a passed exam date, against the development backend, on
// either side of 700 wide: a new date counts only together with its exam stage, "Seguir sem
// data" clears the date quietly, "Arquivar o grupo" is the one answer that reports true.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include "cycle_sheet_stage.h"
#include "features/screens/study_cycle/screens/cycle_screen_dialogs.h"
#include "features/screens/study_cycle/screens/study_cycle_screen.h"

namespace pexaro {
namespace {

// Adds two helpers to the cycle sheets fixture: one picks the group under test, the other counts
// requests from a given point of the recorded calls.
class CycleDeadlineTest : public CycleSheetsTest {
 protected:
  // Returns a copy, so a test may change the group without touching the controller's state. When
  // the label is missing it records a failure and hands back an empty group, because a fatal
  // ASSERT cannot be used in a function that returns a value.
  StudyCycleGroup obmep(StudyCycleController& c) {
    for (const auto& g : c.state()->groups)
      if (g.label == "OBMEP 2ª fase") return g;
    ADD_FAILURE() << "no OBMEP group";
    return {};
  }
  // Compares the names recorded since index from, so requests made before the sheet opened do not
  // enter the counts.
  size_t calls(const std::string& name, size_t from) const {
    size_t n = 0;
    for (const std::string& c : http_->namesFrom(from)) n += c == name;
    return n;
  }
};

TEST_F(CycleDeadlineTest, ANewDateCountsOnlyWithItsStage) {
  auto c = loadedController();
  ASSERT_TRUE(c->state());
  const StudyCycleGroup group = obmep(*c);
  ASSERT_TRUE(group.effectiveTargetDate);
  const std::string title =
      "Sua prova foi dia " + cycleShortDate(group.effectiveTargetDate->toLocal()) + ". E agora?";
  // The test accepts the calendar's proposal without picking a day, so the expected toast carries
  // the range's initial date, 90 days from now.
  const CycleDateRange range = cycleDateRange(DateTime::now(), 90);
  const std::string newDate = "Nova data: " + cycleShortDate(range.initial) + ".";
  struct Case {
    const char* what;
    const char* option;
    const char* broken;  // the procedure that fails, if any
    int64_t stage;       // the stage sent, or -1 for none
    bool success;
  };
  const Case cases[] = {
      {"next phase", "deadline-nextphase", nullptr, 2, true},
      {"again", "deadline-again", nullptr, 0, true},
      {"the stage's write fails: no new date is announced", "deadline-again",
       "set_study_group_stage", 0, false},
      {"the date's write fails: no stage is sent", "deadline-nextphase", "update_study_group", -1,
       false},
  };
  for (int width : {699, 700}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(std::to_string(width) + ": " + k.what);
      Stage stage(width, 900);
      // Taken before the sheet opens: the request log keeps growing over the cases, and the counts
      // below must see this case alone.
      const size_t from = http_->calls.size();
      auto answer = launch(DeadlinePassedSheet::show(stage.page, *c, group));
      ASSERT_TRUE(stage.showsSoon(title));
      EXPECT_TRUE(stage.shows("Seguir sem data"));
      // Set once the sheet is up and before the option is tapped, so the writes that follow are
      // the ones that meet the failing procedure.
      if (k.broken) http_->brokenReplies.insert(k.broken);
      ASSERT_TRUE(stage.tap(k.option));
      ASSERT_TRUE(stage.placed("cycle-date-calendar"));
      stage.shot("deadline-date");
      ASSERT_TRUE(stage.tap("cycle-date-use"));
      ASSERT_TRUE(runUntil([&] { return answer.done(); }));
      // Choosing a new date ends with false even when both writes succeed, so the caller does not
      // take it for an archived group.
      EXPECT_FALSE(answer.result());
      // Cleared before the next case, which would otherwise fail on a procedure it expects to
      // work.
      http_->brokenReplies.clear();
      EXPECT_EQ(calls("update_study_group", from), 1u);
      EXPECT_TRUE(http_->last("update_study_group")->params["p_target_date"].is_string());
      if (k.stage < 0) {
        // The date goes first: when its write fails, the stage procedure is not called at all. In
        // the other failing case both were called and the stage is the one that broke.
        EXPECT_EQ(calls("set_study_group_stage", from), 0u);
      } else {
        ASSERT_EQ(calls("set_study_group_stage", from), 1u);
        EXPECT_EQ(http_->last("set_study_group_stage")->params["p_stage"], k.stage);
      }
      EXPECT_EQ(stage.shows(newDate), k.success);
      if (!k.success) EXPECT_TRUE(stage.shows(kStudyCycleGenericError));
      // A toast left on screen would let the next case find this case's text.
      AppMessage::dismissAll();
    }
  }
}

TEST_F(CycleDeadlineTest, WithoutADateQuietlyAndArchivingAnswersTrue) {
  auto c = loadedController();
  ASSERT_TRUE(c->state());
  StudyCycleGroup group = obmep(*c);
  // Without a date the sheet falls back to its general title. Only the local copy changes; the
  // controller's group keeps its date.
  group.effectiveTargetDate.reset();
  Stage stage(1280, 900);
  const size_t from = http_->calls.size();
  auto quiet = launch(DeadlinePassedSheet::show(stage.page, *c, group));
  ASSERT_TRUE(stage.showsSoon("A data da prova passou. E agora?"));
  ASSERT_TRUE(stage.tap("deadline-nodate"));
  ASSERT_TRUE(runUntil([&] { return quiet.done(); }));
  EXPECT_FALSE(quiet.result());
  EXPECT_EQ(http_->last("update_study_group")->params["p_clear_target_date"], true);
  EXPECT_EQ(calls("set_study_group_stage", from), 0u);
  EXPECT_FALSE(stage.shows("Nova data")) << "no toast on success";

  auto dismissed = launch(DeadlinePassedSheet::show(stage.page, *c, group));
  ASSERT_TRUE(stage.showsSoon("Arquivar o grupo"));
  // Closes the sheet from outside. The waiting task must still finish, with false, instead of
  // hanging on a choice that never comes.
  ASSERT_TRUE(stage.host->closeTopModal());
  ASSERT_TRUE(runUntil([&] { return dismissed.done(); }));
  EXPECT_FALSE(dismissed.result()) << "closed without a choice";

  auto archived = launch(DeadlinePassedSheet::show(stage.page, *c, group));
  ASSERT_TRUE(stage.showsSoon("Arquivar o grupo"));
  ASSERT_TRUE(stage.tap("deadline-archive"));
  ASSERT_TRUE(runUntil([&] { return archived.done(); }));
  EXPECT_TRUE(archived.result());
  EXPECT_EQ(http_->last("set_study_group_active")->params["p_active"], false);
}

// The screen itself, offscreen: a cycle that cannot be read offers its retry, the layout turns
// at 980, and the welcome-back check runs once per opening however often the state changes.
TEST_F(CycleDeadlineTest, TheScreenFailsWithARetryAndTurnsTwoPanesAt980) {
  ASSERT_FALSE(signIn("aluna@pexaro.dev").empty());
  {
    Stage stage(700, 900);
    // In place before the screen exists, so that its first load already fails.
    http_->brokenReplies.insert("get_study_cycle_state");
    auto* screen = Gtk::make_managed<StudyCycleScreen>(nullptr);
    stage.page.pack_start(*screen, Gtk::PACK_EXPAND_WIDGET);
    stage.page.show_all();
    ASSERT_TRUE(stage.showsSoon("Não deu para carregar seu ciclo"));
    EXPECT_TRUE(stage.shows("Verifique sua conexão e tente de novo."));
    stage.shot("cycle-screen-failed");
    EXPECT_EQ(screen->welcomeChecks(), 0) << "no state, no greeting";
    // The retry needs the same procedure, so the failure has to be lifted before the tap.
    http_->brokenReplies.clear();
    ASSERT_TRUE(stage.tap("cycle-retry"));
    ASSERT_TRUE(runUntil([&] { return stage.placed("cycle-now-card") != nullptr; }));
    EXPECT_FALSE(stage.shows("Não deu para carregar seu ciclo"));
    EXPECT_EQ(screen->welcomeChecks(), 1);
  }
  for (int width : {979, 980}) {
    SCOPED_TRACE(width);
    Stage stage(width, 900);
    auto* screen = Gtk::make_managed<StudyCycleScreen>(nullptr);
    stage.page.pack_start(*screen, Gtk::PACK_EXPAND_WIDGET);
    stage.page.show_all();
    // Waits for the width flag, the card and the layout's own list together, so the checks below
    // do not look at a half-built screen.
    ASSERT_TRUE(runUntil([&] {
      return screen->wide() == (width >= 980) && stage.find("cycle-now-card") &&
             stage.find(width >= 980 ? "cycle-left-pane" : "cycle-narrow-list");
    }));
    EXPECT_EQ(stage.find("cycle-left-pane") != nullptr, width >= 980);
    EXPECT_EQ(stage.find("cycle-narrow-list") != nullptr, width < 980);
    // A reload brings the state in again and the count must stay at 1. Each pass builds a new
    // screen with a count of its own.
    runTask(screen->refreshAll());
    pump();
    EXPECT_EQ(screen->welcomeChecks(), 1) << "once per opening";
    stage.shot("cycle-screen");
  }
}

}  // namespace
}  // namespace pexaro
