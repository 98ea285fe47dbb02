// The cycle's week on a window, against the development backend: the study windows editor
// (windows with times, or minutes per day) and the distribution panel with its hour locks.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>

#include "core/widgets/card_surface.h"
#include "cycle_sheet_stage.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "features/screens/study_cycle/services/study_cycle_exception.h"
#include "features/screens/study_cycle/sheets/distribution_panel.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"
#include "features/screens/study_cycle/sheets/sheet_rules.h"
#include "features/screens/study_cycle/sheets/window_editor_sheet.h"

namespace pexaro {
namespace {

// Both helpers that look at calls read the log the backend stub keeps for the whole test. The
// width loops run twice on that same log, so checks compare with a count or position taken just
// before the action.
class CycleWeekSheetsTest : public CycleSheetsTest {
 protected:
  size_t sent(const std::string& name) const {
    return static_cast<size_t>(std::count_if(http_->calls.begin(), http_->calls.end(),
                                             [&](const auto& c) { return c.name == name; }));
  }
  // The writes among the calls recorded from `from` on, in order (the reloads left out).
  std::vector<std::string> writesFrom(size_t from) const {
    // Take `from` as calls.size() before the press. An empty result then means the press wrote
    // nothing, even if it caused reads.
    std::vector<std::string> out;
    for (const auto& n : http_->namesFrom(from))
      if (n.rfind("set_", 0) == 0) out.push_back(n);
    return out;
  }
  // Keeps replies to one procedure waiting on a new gate, so a test can look at the busy state for
  // as long as it needs. Pair it with release(), or whatever waits for the reply stays pending.
  void hold(const std::string& procedure) {
    http_->heldRequests.insert(procedure);
    http_->gate = std::make_shared<Completer<void>>();
  }
  void release() {
    http_->gate->complete();
    http_->heldRequests.clear();
  }
};

// Also false when the name is not found or is not a CardSurface, so waiting for !tappable would
// accept a widget that has gone.
bool tappable(Stage& stage, std::string_view name) {
  auto* w = dynamic_cast<CardSurface*>(stage.find(name));
  return w && w->tappable();
}

// A selected chip draws its label bold, a neutral one at medium weight.
bool selectedChip(Stage& stage, std::string_view name) {
  auto* w = stage.find(name);
  auto* found =
      w ? test::findWidget(*w, [](Gtk::Widget& x) { return GTK_IS_LABEL(x.gobj()); }) : nullptr;
  auto* label = dynamic_cast<Gtk::Label*>(found);
  if (!label) return false;
  // The label keeps ownership of this list, so it is not unreffed here. The string made from it
  // below is a new allocation and needs g_free.
  PangoAttrList* attrs = gtk_label_get_attributes(label->gobj());
  if (!attrs) return false;
  gchar* text = pango_attr_list_to_string(attrs);
  const std::string s = text ? text : "";
  g_free(text);
  // The weight is looked for both by name and by number, so the check does not depend on which
  // form Pango writes.
  return s.find("weight bold") != std::string::npos || s.find("weight 700") != std::string::npos;
}

// Answers the time picker titled `title` with hh:mm; empty when none opened.
bool answerTime(Stage& stage, const std::string& title, int hour, int minute,
                int* proposedHour = nullptr) {
  // Start and end pickers share the same widget names, so the title is what tells that the
  // expected one is open before its fields are filled.
  if (!stage.showsSoon(title)) return false;
  stage.host->settleAnimations();
  pump();
  auto* h = dynamic_cast<Gtk::SpinButton*>(stage.placed("time-hour"));
  auto* m = dynamic_cast<Gtk::SpinButton*>(stage.placed("time-minute"));
  if (!h || !m) return false;
  // Has to be read before set_value below replaces the hour the picker opened with.
  if (proposedHour) *proposedHour = h->get_value_as_int();
  h->set_value(hour);
  m->set_value(minute);
  return stage.tap("time-ok");
}

// Whole hours only. True means both pickers were answered, not that the editor accepted the
// window; callers check that through the chip.
bool addWindow(Stage& stage, int weekday, int fromHour, int toHour) {
  if (!stage.tap("window-add-" + std::to_string(weekday))) return false;
  if (!answerTime(stage, "Começa às", fromHour, 0)) return false;
  return answerTime(stage, "Termina às", toHour, 0);
}

// Chip names carry the weekday, with 0 for Sunday, and the start in minutes from midnight:
// chipOf(0, 9) is window-chip-0-540.
std::string chipOf(int weekday, int startHour) {
  return "window-chip-" + std::to_string(weekday) + "-" + std::to_string(startHour * 60);
}

TEST_F(CycleWeekSheetsTest, WindowsEditorChecksEachDaysWindowsAndSavesThemOnce) {
  auto c = loadedController();
  ASSERT_TRUE(c->state() && c->windows());
  // The two widths sit on either side of the change from sheet to dialog. They share one
  // controller, so the second pass opens on the windows saved by the first.
  for (int width : {699, 700}) {
    SCOPED_TRACE(width);
    Stage stage(width, 1000);
    stage.watch(WindowEditorSheet::show(stage.page, *c));
    ASSERT_TRUE(stage.placed(width >= 700 ? "window-editor-dialog" : "window-editor-sheet"));
    EXPECT_TRUE(stage.shows("Quando você estuda?"));
    EXPECT_TRUE(stage.shows("É daqui que sai a agenda de cada dia, com horário de verdade."));
    const auto& saved = c->windows()->front();
    EXPECT_TRUE(stage.find("window-chip-" + std::to_string(saved.weekday) + "-" +
                           std::to_string(saved.startMinute)))
        << "the saved windows open in their days";
    stage.shot("window-editor");

    // Emptying the week first makes the totals below depend on nothing but the windows added here.
    ASSERT_TRUE(stage.tap("window-preset-6"));  // "Limpar"
    ASSERT_TRUE(stage.showsSoon("Nenhum horário marcado"));
    EXPECT_TRUE(stage.shows("Adicionar"));
    const size_t before = http_->calls.size();
    ASSERT_TRUE(stage.tap("window-save"));
    ASSERT_TRUE(stage.showsSoon("Marque ao menos um horário de estudo."));
    EXPECT_TRUE(writesFrom(before).empty());
    // Messages are dismissed between steps so that a later wait for text is not met by one left
    // from an earlier step.
    AppMessage::dismissAll();

    // Sunday: 09-10, then 10-11 touching it; 09:30-10:30 overlaps both.
    ASSERT_TRUE(addWindow(stage, 0, 9, 10));
    ASSERT_TRUE(stage.placed(chipOf(0, 9)));
    ASSERT_TRUE(addWindow(stage, 0, 10, 11));
    ASSERT_TRUE(stage.placed(chipOf(0, 10))) << "touching windows are allowed";
    // Answered picker by picker because addWindow takes whole hours only.
    ASSERT_TRUE(stage.tap("window-add-0"));
    ASSERT_TRUE(answerTime(stage, "Começa às", 9, 30));
    ASSERT_TRUE(answerTime(stage, "Termina às", 10, 30));
    ASSERT_TRUE(stage.showsSoon("Esse horário se sobrepõe a outro do dia."));
    AppMessage::dismissAll();
    // 23:00 proposes 01:00 as the end, which is not after the start.
    int proposed = -1;
    // -1 is no valid hour, so the check on `proposed` cannot pass unless the end picker was really
    // read.
    ASSERT_TRUE(stage.tap("window-add-0"));
    ASSERT_TRUE(answerTime(stage, "Começa às", 23, 0));
    ASSERT_TRUE(answerTime(stage, "Termina às", 1, 0, &proposed));
    EXPECT_EQ(proposed, 1);
    ASSERT_TRUE(stage.showsSoon("O fim precisa vir depois do começo. Tente de novo."));
    AppMessage::dismissAll();
    ASSERT_TRUE(addWindow(stage, 0, 20, 22));
    ASSERT_TRUE(stage.placed(chipOf(0, 20)));
    EXPECT_FALSE(stage.find("window-add-0")) << "three windows: no add chip";
    // 1h + 1h + 2h. The overlapping window and the one ending before its start added nothing to
    // the total.
    EXPECT_TRUE(stage.shows("4h por semana"));
    // Editing keeps the day's other windows out of its own overlap test.
    ASSERT_TRUE(stage.tap(chipOf(0, 20)));
    // The new 19:00 to 21:00 shares an hour with this window's old 20:00 to 22:00, so it is
    // accepted only if the window is not compared with its own former time.
    ASSERT_TRUE(answerTime(stage, "Começa às", 19, 0));
    ASSERT_TRUE(answerTime(stage, "Termina às", 21, 0));
    ASSERT_TRUE(stage.placed(chipOf(0, 19)));
    // 600 is 10:00. Removing that hour leaves 09:00 to 10:00 and 19:00 to 21:00, hence 3h.
    ASSERT_TRUE(stage.tap("window-remove-0-600"));
    ASSERT_TRUE(runUntil([&] { return !stage.find(chipOf(0, 10)); }));
    ASSERT_TRUE(stage.showsSoon("3h por semana"));

    http_->brokenReplies.insert("set_study_windows_bulk");
    ASSERT_TRUE(stage.tap("window-save"));
    ASSERT_TRUE(stage.showsSoon(kStudyCycleGenericError));
    EXPECT_FALSE(stage.answered) << "stays open";
    EXPECT_TRUE(stage.find(chipOf(0, 9)) && stage.find(chipOf(0, 19))) << "with its edits";
    // The button comes back only once the failed save has ended, so the retry waits for it.
    ASSERT_TRUE(runUntil([&] { return tappable(stage, "window-save"); }));
    http_->brokenReplies.clear();
    AppMessage::dismissAll();

    // With the reply held, the saving state lasts long enough to be checked and clicked on.
    hold("set_study_windows_bulk");
    const size_t saves = sent("set_study_windows_bulk");
    ASSERT_TRUE(stage.tap("window-save"));
    ASSERT_TRUE(runUntil([&] { return !tappable(stage, "window-save"); }));
    stage.shot("window-editor-saving");
    EXPECT_FALSE(tappable(stage, "window-mode-flexible")) << "the modes wait for the save";
    // This click lands while the first save is still waiting. Had it been accepted, the count
    // below would be saves + 2.
    test::pointerClickCentre(*stage.find("window-save"));
    pump();
    release();
    ASSERT_TRUE(stage.waitClosed());
    ASSERT_TRUE(stage.result);
    EXPECT_TRUE(std::any_cast<bool>(*stage.result));
    EXPECT_EQ(sent("set_study_windows_bulk"), saves + 1) << "the second press sent nothing";
    const auto& days = http_->last("set_study_windows_bulk")->params["p_days"];
    // The two windows left on Sunday, in order of start: 540 to 600 and 1140 to 1260.
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0]["weekday"], 0);
    EXPECT_EQ(days[0]["start_minute"], 540);
    EXPECT_EQ(days[1]["start_minute"], 19 * 60);
    EXPECT_EQ(days[1]["end_minute"], 21 * 60);
    // Waits for the controller to hold the saved windows, since the next width opens its editor
    // from them.
    ASSERT_TRUE(runUntil([&] { return c->windows() && c->windows()->size() == 2; }));
  }
}

// A student without windows or minutes starts from the daily time she gave at sign-up.
TEST_F(CycleWeekSheetsTest, WindowsEditorStartsFromTheSignUpDailyTime) {
  ASSERT_FALSE(signIn("aluno@pexaro.dev").empty());
  // Declared before the stage, so it is destroyed after the stage whose sheet was given a
  // reference to it.
  StudyCycleController c;
  runUntil([&] { return c.state() && !c.loading(); });
  ASSERT_TRUE(c.state());
  Stage stage(700, 1000);
  stage.watch(WindowEditorSheet::show(stage.page, c));
  // "15-30" at sign-up: 30 minutes from 19:00, Monday to Friday, in both modes.
  ASSERT_TRUE(stage.showsSoon(
      "No cadastro você disse que tem uns 30min por dia. Já deixamos isso como ponto de partida."));
  EXPECT_TRUE(stage.shows("Meu tempo (30min, seg a sex)"));
  // Weekdays 1 to 5 are Monday to Friday; the two ends of that range are checked here and Sunday
  // on the next line.
  EXPECT_TRUE(stage.find(chipOf(1, 19)) && stage.find(chipOf(5, 19)));
  EXPECT_FALSE(stage.find(chipOf(0, 19))) << "no weekend";
  // Five days of 30 minutes make 150, shown as 2h30.
  EXPECT_TRUE(stage.shows("2h30 por semana"));
  stage.shot("window-editor-declared");
  ASSERT_TRUE(stage.tap("window-mode-flexible"));
  // Flexible chips are named by weekday and minutes, so flex-1-30 is Monday at 30 minutes and
  // flex-0-0 is Sunday with none.
  ASSERT_TRUE(stage.placed("flex-1-30"));
  EXPECT_TRUE(selectedChip(stage, "flex-1-30"));
  EXPECT_TRUE(selectedChip(stage, "flex-0-0")) << "Sunday off";
}

TEST_F(CycleWeekSheetsTest, FlexibleSaveWritesTheMinutesBeforeItClearsTheWindows) {
  auto c = loadedController();
  ASSERT_TRUE(c->state() && c->windows() && !c->windows()->empty());
  {
    // The inner scope destroys this stage before a second one opens an editor on the same
    // controller.
    Stage stage(699, 1000);
    stage.watch(WindowEditorSheet::show(stage.page, *c));
    ASSERT_TRUE(stage.tap("window-mode-flexible"));
    ASSERT_TRUE(stage.showsSoon("Só quanto tempo você tem em cada dia."));
    // Switching modes keeps the other mode's data.
    ASSERT_TRUE(stage.tap("window-mode-fixed"));
    ASSERT_TRUE(stage.placed(chipOf(1, 19)));
    ASSERT_TRUE(stage.tap("window-mode-flexible"));
    ASSERT_TRUE(stage.placed("flex-2-90"));
    // Sets each of the seven days to zero, which the save must refuse just as it refuses an empty
    // set of windows.
    for (int d = 0; d < 7; ++d) ASSERT_TRUE(stage.tap("flex-" + std::to_string(d) + "-0"));
    const size_t before = http_->calls.size();
    ASSERT_TRUE(stage.tap("window-save"));
    ASSERT_TRUE(stage.showsSoon("Diga quanto tempo você tem em algum dia."));
    EXPECT_TRUE(writesFrom(before).empty());
    AppMessage::dismissAll();
    ASSERT_TRUE(stage.tap("flex-2-90"));
    ASSERT_TRUE(stage.showsSoon("1h30 por semana"));
    stage.shot("window-editor-flexible");

    // The windows call fails after the minutes were written: the cycle keeps both.
    http_->brokenReplies.insert("set_study_windows_bulk");
    size_t from = http_->calls.size();
    ASSERT_TRUE(stage.tap("window-save"));
    ASSERT_TRUE(stage.showsSoon(kStudyCycleGenericError));
    // The preferences call is absent: the switch to flexible is not written when clearing the
    // windows fails.
    EXPECT_EQ(writesFrom(from),
              (std::vector<std::string>{"set_study_availability_bulk", "set_study_windows_bulk"}));
    EXPECT_FALSE(stage.answered);
    http_->brokenReplies.clear();
    AppMessage::dismissAll();
    ASSERT_TRUE(runUntil([&] { return tappable(stage, "window-save"); }));

    // Taken again so that the failed attempt's two writes are not counted with the retry, which
    // sends the whole sequence from the start.
    from = http_->calls.size();
    ASSERT_TRUE(stage.tap("window-save"));
    ASSERT_TRUE(stage.waitClosed());
    ASSERT_TRUE(stage.result && std::any_cast<bool>(*stage.result));
    EXPECT_EQ(writesFrom(from),
              (std::vector<std::string>{"set_study_availability_bulk", "set_study_windows_bulk",
                                        "set_study_cycle_preferences"}));
    const auto& days = http_->last("set_study_availability_bulk")->params["p_days"];
    // All seven days are sent, zeros included, and the index is the weekday: days[2] is Tuesday.
    ASSERT_EQ(days.size(), 7u);
    EXPECT_EQ(days[2]["minutes"], 90);
    EXPECT_EQ(days[1]["minutes"], 0);
    // Windows are cleared by sending the bulk call with an empty list.
    EXPECT_TRUE(http_->last("set_study_windows_bulk")->params["p_days"].empty());
  }
  // The reopened editor takes its mode and days from the controller, so the reload has to arrive
  // first.
  ASSERT_TRUE(runUntil([&] {
    return c->state() && c->state()->flexibleSchedule && c->windows() && c->windows()->empty();
  }));

  // Reopened: the flexible mode with Tuesday's 1h30, and the fixed mode already holds Tuesday
  // from the day's start. Saving that mode also switches the cycle back.
  Stage stage(700, 1000);
  stage.watch(WindowEditorSheet::show(stage.page, *c));
  ASSERT_TRUE(stage.placed("flex-2-90"));
  EXPECT_TRUE(selectedChip(stage, "flex-2-90"));
  EXPECT_FALSE(selectedChip(stage, "flex-2-60"));
  ASSERT_TRUE(stage.tap("window-mode-fixed"));
  // Tuesday's 90 minutes are laid from 08:00: 480 + 90 = 570, which is 09:30.
  ASSERT_TRUE(stage.placed(chipOf(2, 8)));
  EXPECT_TRUE(stage.shows("08:00 \u2013 09:30"));
  const size_t from = http_->calls.size();
  ASSERT_TRUE(stage.tap("window-save"));
  ASSERT_TRUE(stage.waitClosed());
  // Saving fixed windows leaves the minutes per day alone; it writes the windows, then the flag.
  EXPECT_EQ(writesFrom(from),
            (std::vector<std::string>{"set_study_windows_bulk", "set_study_cycle_preferences"}));
  EXPECT_EQ(http_->last("set_study_cycle_preferences")->params["p_flexible_schedule"], false);
  ASSERT_TRUE(runUntil([&] { return c->state() && !c->state()->flexibleSchedule; }));
}

TEST_F(CycleWeekSheetsTest, DistributionLocksAndUnlocksThroughTheController) {
  auto c = loadedController();
  ASSERT_TRUE(c->state());
  StudyBlockController blocks;
  runUntil([&] { return blocks.blocks() && !blocks.loading(); });
  // A planned subject without a lock, with topics.
  std::string freeId, freeName;
  for (const auto& r : cycle::distributionRows(*c->state(), std::nullopt))
    if (!r.subject->lockedMinutesWeek && r.group->mode != StudyGroupMode::rodizio) {
      // Copied as strings because each lock change reloads the cycle, while the rows point into
      // the state they were built from. Rotation groups are passed over since their rows have no
      // lock button.
      freeId = r.subject->id;
      freeName = r.subject->name;
      break;
    }
  ASSERT_FALSE(freeId.empty());

  // Each pass ends with the subject unlocked again, which the next one relies on to get the lock
  // sheet on its first tap.
  for (int width : {699, 700}) {
    SCOPED_TRACE(width);
    Stage stage(width, 1000);
    stage.watch(showDistributionPanel(stage.page, *c, &blocks));
    ASSERT_TRUE(stage.placed("distribution-panel"));
    EXPECT_TRUE(stage.shows("Distribuição"));
    EXPECT_TRUE(stage.showsSoon("MATÉRIA")) << "the table's header from 560 wide";
    EXPECT_TRUE(stage.find("distribution-explainer"));
    stage.shot("distribution-panel");

    // A cancelled lock sheet stores nothing.
    const size_t locks = sent("set_study_subject_lock");
    ASSERT_TRUE(stage.tap("distribution-lock-" + freeId));
    ASSERT_TRUE(stage.showsSoon("Travar " + freeName));
    stage.shot("distribution-lock-sheet");
    ASSERT_TRUE(stage.tap("lock-cancel"));
    // One modal left means the lock sheet has closed and the panel beneath it is still open.
    ASSERT_TRUE(runUntil([&] { return stage.host->modalCount() == 1; }));
    pump();
    EXPECT_EQ(sent("set_study_subject_lock"), locks);

    // Locking: the sheet's answer is sent and told.
    ASSERT_TRUE(stage.tap("distribution-lock-" + freeId));
    ASSERT_TRUE(stage.showsSoon("Travar " + freeName));
    ASSERT_TRUE(stage.tap("lock-confirm"));
    ASSERT_TRUE(stage.showsSoon(freeName + " travada em "));
    // The type is checked before the value is read, because an unlock sends null in this same
    // field. The sheet's proposal must be a multiple of 15.
    const auto minutes = http_->last("set_study_subject_lock")->params["p_minutes"];
    ASSERT_TRUE(minutes.is_number_integer());
    EXPECT_EQ(minutes.get<int64_t>() % 15, 0);
    AppMessage::dismissAll();
    // The same button locks or unlocks depending on the row's state, so the next tap must wait
    // until the tooltip shows the row as locked.
    ASSERT_TRUE(runUntil([&] {
      auto* b = stage.find("distribution-lock-" + freeId);
      return b && b->get_tooltip_text() == "Destravar (voltar a distribuir por peso)";
    })) << "the reloaded cycle redraws the row";

    // Locked now: it unlocks at once, without a sheet. A failure first: the controller's error.
    http_->brokenReplies.insert("set_study_subject_lock");
    ASSERT_TRUE(stage.tap("distribution-lock-" + freeId));
    ASSERT_TRUE(stage.showsSoon(kStudyCycleGenericError)) << "a failed unlock says so";
    EXPECT_FALSE(stage.answered) << "the panel stays";
    http_->brokenReplies.clear();
    AppMessage::dismissAll();
    ASSERT_TRUE(runUntil([&] { return tappable(stage, "distribution-lock-" + freeId); }));
    ASSERT_TRUE(stage.tap("distribution-lock-" + freeId));
    ASSERT_TRUE(stage.showsSoon(freeName + " voltou a ser distribuída."));
    // Unlocking is sent as null minutes, not as zero.
    EXPECT_TRUE(http_->last("set_study_subject_lock")->params["p_minutes"].is_null());
    AppMessage::dismissAll();

    // Busy: the lock buttons refuse a second request.
    ASSERT_TRUE(runUntil([&] { return tappable(stage, "distribution-lock-" + freeId); }));
    hold("set_study_subject_lock");
    const size_t held = sent("set_study_subject_lock");
    // Started on the controller rather than from the panel, so the button can only turn busy by
    // following the controller. Unlocking a subject that is already free leaves the state as the
    // next pass needs it.
    auto other = test::launch(c->setSubjectLock(std::nullopt, freeId));
    ASSERT_TRUE(runUntil([&] { return !tappable(stage, "distribution-lock-" + freeId); }));
    test::pointerClickCentre(*stage.find("distribution-lock-" + freeId));
    pump();
    // A click let through on this unlocked row would open the lock sheet, which may carry either
    // name, so both are looked for.
    EXPECT_FALSE(stage.find("lock-dialog") || stage.find("lock-sheet"));
    // The held request cannot finish until the gate opens, so this comes before the wait for
    // `other`.
    release();
    ASSERT_TRUE(runUntil([&] { return other.done(); }));
    EXPECT_EQ(sent("set_study_subject_lock"), held + 1);
  }
}

// The panel in a column narrower than 560: three lines a subject, a rotation group's sentence in
// place of its badges and lock, and the floors warning's offer of shorter blocks.
TEST_F(CycleWeekSheetsTest, NarrowDistributionShowsRotationAndShorterBlocks) {
  auto c = loadedController();
  ASSERT_TRUE(c->state());
  // A copy, so the changes below shape what the panel draws without touching the controller's own
  // state.
  auto state = std::make_shared<StudyCycleState>(*c->state());
  state->floorsOverSubscribed = true;
  state->blockMinutes = 50;
  state->poolMinutesWeek = 300;
  ASSERT_GE(state->groups.size(), 2u);
  StudyCycleGroup& rotation = state->groups[1];
  rotation.mode = StudyGroupMode::rodizio;
  // The mode is changed before the panel is built, and the id is kept to check that this row gets
  // no lock button.
  const std::string rotationSubject = rotation.subjects().front().id;
  Stage stage(500, 1000);
  auto* panel =
      Gtk::make_managed<DistributionPanel>(*c, state, std::nullopt, std::vector<StudyBlock>{});
  // On the dark panel of the screens that hold it.
  stage.page.pack_start(*cycle::dialogPanel("distribution-holder", *panel), true, true);
  stage.page.show_all();
  ASSERT_TRUE(stage.placed("distribution-panel"));
  // 300 minutes a week make 6 blocks of 50 or 12 of 25, and the sentence gives the same 300 as 5h.
  ASSERT_TRUE(
      stage.showsSoon("Com blocos de 25 min, suas 5h por semana viram 12 blocos em vez de "
                      "6."));
  EXPECT_FALSE(stage.shows("MATÉRIA")) << "no header below 560";
  EXPECT_TRUE(stage.shows("No Rodízio, peso e dificuldade não contam"));
  EXPECT_FALSE(stage.find("distribution-lock-" + rotationSubject)) << "a rotation has no lock";
  EXPECT_TRUE(stage.shows(" conteúdos"));
  // The number of blocks comes from the loaded data, so singular and plural are both accepted.
  EXPECT_TRUE(stage.shows(" blocos") || stage.shows(" bloco"));
  stage.shot("distribution-narrow");

  // The panel was drawn from the edited copy, but the tap goes through the real controller, so the
  // new block length shows up in the recorded call.
  ASSERT_TRUE(stage.tap("distribution-shorter-blocks"));
  ASSERT_TRUE(stage.showsSoon("Blocos de 25 min. A fila foi refeita."));
  EXPECT_EQ(http_->last("set_study_cycle_preferences")->params["p_block_minutes"], 25);
}

}  // namespace
}  // namespace pexaro
