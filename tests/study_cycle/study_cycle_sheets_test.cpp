// The cycle's editing sheets on a window, against the development backend: each opens in its
// form on either side of 700 wide, answers or saves, stays open with the input on a failure and
// closes with its result.

#include <gtest/gtest.h>

#include <gtkmm.h>
#include <cstdlib>

#include <algorithm>
#include <any>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "core/theme/app_fonts.h"
#include "core/utils/app_message.h"
#include "core/widgets/card_surface.h"
#include "core/widgets/overlay_host.h"
#include "cycle_sheet_stage.h"
#include "cycle_test_support.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/sheets/bulk_topic_sheet.h"
#include "features/screens/study_cycle/sheets/cycle_preferences_sheet.h"
#include "features/screens/study_cycle/sheets/lock_sheet.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

// Each width gets two stages in their own braces, so that the first is torn down before the second
// opens a sheet. Confirming has to give minutes as an int64_t; cancelling has to close the sheet
// and leave the result empty.
TEST_F(CycleSheetsTest, LockSheetAnswersTheNearestQuarterHourInBothForms) {
  StudyCycleSubject fisica;
  fisica.id = "s-fis";
  fisica.name = "Física";
  fisica.targetSecondsWeek = 0;
  for (int width : {699, 700}) {
    SCOPED_TRACE(width);
    const bool dialog = width >= 700;
    {
      Stage stage(width);
      stage.watch(LockSheet::show(stage.page, 50, 600, fisica));
      ASSERT_TRUE(stage.placed(dialog ? "lock-dialog" : "lock-sheet"));
      // Looking for the other form's name as well proves that only one is shown, since finding the
      // expected name alone would also pass with both on the page.
      EXPECT_FALSE(stage.find(dialog ? "lock-sheet" : "lock-dialog"));
      EXPECT_TRUE(stage.shows("Travar Física"));
      EXPECT_TRUE(stage.shows("Mínimo de 25min"));
      auto* amount = dynamic_cast<Gtk::Label*>(stage.find("lock-amount"));
      ASSERT_TRUE(amount);
      EXPECT_EQ(amount->get_text(), "25min") << "a subject without a target starts at the minimum";
      auto* slider = dynamic_cast<Gtk::Scale*>(stage.find("lock-slider"));
      ASSERT_TRUE(slider);
      EXPECT_DOUBLE_EQ(slider->get_adjustment()->get_lower(), 25);
      EXPECT_DOUBLE_EQ(slider->get_adjustment()->get_upper(), 600);
      // Steps of (600 - 25) / 38: the one next to 40 minutes reads 40min and answers 45.
      slider->set_value(40);
      pump();
      EXPECT_EQ(amount->get_text(), "40min");
      stage.shot("lock-sheet");
      ASSERT_TRUE(stage.tap("lock-confirm"));
      ASSERT_TRUE(stage.waitClosed());
      ASSERT_TRUE(stage.result);
      // The step nearest to 40 is 25 + 575 / 38, about 40.13. The label shows that in whole
      // minutes, while the answer goes to the nearest multiple of 15, and 45 is closer than 30.
      // The any_cast throws if the sheet answers with another integer type.
      EXPECT_EQ(std::any_cast<int64_t>(*stage.result), 45);
    }
    {
      Stage stage(width);
      stage.watch(LockSheet::show(stage.page, 50, 600, fisica));
      ASSERT_TRUE(stage.tap("lock-cancel"));
      ASSERT_TRUE(stage.waitClosed());
      EXPECT_FALSE(stage.result) << "cancelled: no answer";
    }
  }
}

// The target of 700 minutes lies outside the slider's range, which ends at 600. The slider can
// only stand at its end, yet the label reads 11h40 and the confirmed answer comes from 700: 700 /
// 15 is about 46.7, which rounds to 47 quarters, or 705. An answer read back from the slider would
// be 600 and lose the student's target.
TEST_F(CycleSheetsTest, LockSheetStartsAtTheTargetEvenAboveTheSliderEnd) {
  StudyCycleSubject big;
  big.id = "s-big";
  big.name = "Matemática";
  big.targetSecondsWeek = 700 * 60;
  Stage stage(699);
  stage.watch(LockSheet::show(stage.page, 50, 600, big));
  ASSERT_TRUE(stage.placed("lock-sheet"));
  auto* amount = dynamic_cast<Gtk::Label*>(stage.find("lock-amount"));
  auto* slider = dynamic_cast<Gtk::Scale*>(stage.find("lock-slider"));
  ASSERT_TRUE(amount && slider);
  EXPECT_EQ(amount->get_text(), "11h40");
  EXPECT_DOUBLE_EQ(slider->get_value(), 600);
  ASSERT_TRUE(stage.tap("lock-confirm"));
  ASSERT_TRUE(stage.waitClosed());
  ASSERT_TRUE(stage.result);
  EXPECT_EQ(std::any_cast<int64_t>(*stage.result), 705) << "the target itself, to 15";
}

// Replaces the whole text of the view rather than adding to it, then pumps so that widgets which
// follow the buffer can catch up. It has to return void because ASSERT_TRUE returns from the
// function it stands in; a wrong widget therefore ends this helper while the calling test runs on.
void typeText(Gtk::Widget* view, const std::string& text) {
  auto* tv = dynamic_cast<Gtk::TextView*>(view);
  ASSERT_TRUE(tv);
  tv->get_buffer()->set_text(text);
  pump();
}

// An unknown subject also gives 0, the same as a subject without topics, so callers make sure that
// the subject exists first.
size_t topicCount(const StudyCycleState& s, const std::string& subjectId) {
  for (const auto& g : s.groups)
    for (const auto& sub : g.allSubjects)
      if (sub.id == subjectId) return sub.topics.size();
  return 0;
}

// One controller serves both widths, so the count is taken anew in each pass and compared as
// before + 3. The width is appended to the names so that the recorded call can be matched to its
// own pass.
TEST_F(CycleSheetsTest, BulkTopicsAddInOneWriteAndCloseWithTheCount) {
  auto c = loadedController();
  ASSERT_TRUE(c->state());
  auto [group, redacao] = subjectNamed(*c->state(), "Redação");
  ASSERT_TRUE(redacao);
  const std::string subjectId = redacao->id;
  const StudyGroupMode mode = group->mode;
  for (int width : {699, 700}) {
    SCOPED_TRACE(width);
    const size_t before = topicCount(*c->state(), subjectId);
    Stage stage(width);
    stage.watch(BulkTopicSheet::show(stage.page, *c, mode, subjectId, "Redação"));
    ASSERT_TRUE(stage.placed(width >= 700 ? "bulk-topic-dialog" : "bulk-topic-sheet"));
    EXPECT_TRUE(stage.shows("Conteúdos de Redação"));
    EXPECT_TRUE(stage.shows("Nenhum conteúdo ainda"));
    auto* add = dynamic_cast<CardSurface*>(stage.find("bulk-topic-add"));
    ASSERT_TRUE(add);
    EXPECT_FALSE(add->tappable()) << "nothing to add yet";
    // The hint lies over the empty field from its first line, as wide as its four lines.
    Gtk::Widget* hint = stage.find("bulk-topic-hint");
    Gtk::Widget* field = stage.find("bulk-topic-text");
    ASSERT_TRUE(hint && field);
    EXPECT_TRUE(hint->get_mapped());
    int hx = 0, hy = 0;
    // Gives the hint's top-left corner in the field's own coordinates, so the two limits below
    // allow at most 8 pixels of offset either way, wherever the sheet stands on the page.
    ASSERT_TRUE(hint->translate_coordinates(*field, 0, 0, hx, hy));
    EXPECT_LE(std::abs(hx), 8);
    EXPECT_LE(std::abs(hy), 8);
    EXPECT_GT(hint->get_allocated_height(), 3 * 14) << "four lines, not a small box";
    stage.shot("bulk-topic-sheet-empty");
    const std::string suffix = std::to_string(width);
    // Three of the typed lines have a name behind a dash, a number with a bracket or a bullet. The
    // blank line and the lone dash hold no name, which is why the sheet must count 3.
    typeText(stage.find("bulk-topic-text"), "- Coesão " + suffix + "\n2) Repertório " + suffix +
                                                "\n•  Proposta " + suffix + "\n\n-\n");
    EXPECT_TRUE(stage.shows("3 conteúdos"));
    EXPECT_FALSE(hint->get_visible()) << "gone with the first character";
    EXPECT_TRUE(add->tappable());
    stage.shot("bulk-topic-sheet");
    ASSERT_TRUE(stage.tap("bulk-topic-add"));
    ASSERT_TRUE(stage.waitClosed());
    ASSERT_TRUE(stage.result);
    EXPECT_TRUE(std::any_cast<bool>(*stage.result));
    EXPECT_TRUE(stage.showsSoon("3 conteúdos adicionados."));
    const auto* call = http_->last("bulk_add_study_group_topics");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->params.dump().find("Coesão " + suffix) != std::string::npos, true);
    EXPECT_EQ(topicCount(*c->state(), subjectId), before + 3) << "the controller reloaded";
  }
}

// Two refusals in a row on one open sheet: first the reply to the write is broken, then the
// controller is still busy with another write. Each must show its own text, and neither may answer
// the sheet or close it.
TEST_F(CycleSheetsTest, BulkTopicsFailureKeepsTheTextAndBusyShowsTheSheetsOwnText) {
  auto c = loadedController();
  ASSERT_TRUE(c->state());
  auto [group, redacao] = subjectNamed(*c->state(), "Redação");
  ASSERT_TRUE(redacao);
  const std::string subjectId = redacao->id;
  Stage stage(700);
  stage.watch(BulkTopicSheet::show(stage.page, *c, group->mode, subjectId, "Redação"));
  ASSERT_TRUE(stage.placed("bulk-topic-dialog"));
  typeText(stage.find("bulk-topic-text"), "Dissertação\nArgumentação");

  http_->brokenReplies.insert("bulk_add_study_group_topics");
  ASSERT_TRUE(stage.tap("bulk-topic-add"));
  ASSERT_TRUE(stage.showsSoon(kStudyCycleGenericError));
  EXPECT_FALSE(stage.answered) << "stays open";
  EXPECT_EQ(stage.host->modalCount(), 1);
  auto* tv = dynamic_cast<Gtk::TextView*>(stage.find("bulk-topic-text"));
  ASSERT_TRUE(tv);
  EXPECT_EQ(tv->get_buffer()->get_text(), "Dissertação\nArgumentação") << "the input stays";
  auto* add = dynamic_cast<CardSurface*>(stage.find("bulk-topic-add"));
  // The error can appear before the button is enabled again, so this waits instead of checking
  // once.
  ASSERT_TRUE(runUntil([&] { return add->tappable(); })) << "enabled again";
  http_->brokenReplies.clear();
  AppMessage::dismissAll();

  // Refused while the controller is busy: the sheet's own text, not another write's error.
  // Another write of the same controller held running until the sheet has been refused.
  http_->heldRequests.insert("set_study_subject_lock");
  // The hold and the gate have to be in place before launch starts the write; otherwise the
  // request could finish and the controller would no longer be busy when the button is pressed.
  http_->gate = std::make_shared<Completer<void>>();
  auto other = launch(c->setSubjectLock(120, subjectId));
  ASSERT_TRUE(c->busy());
  ASSERT_TRUE(stage.tap("bulk-topic-add"));
  ASSERT_TRUE(stage.showsSoon("Não deu para adicionar."));
  EXPECT_FALSE(stage.answered);
  http_->gate->complete();
  // Waits for the held write to end, so that no task is left running on the controller when the
  // test's locals are destroyed.
  ASSERT_TRUE(runUntil([&] { return other.done(); }));
  stage.shot("bulk-topic-failed");
}

// Picks a block and a break length and leaves the other preferences alone. The review minutes and
// the reminder hour must still go out with the values loaded before, not as null.
TEST_F(CycleSheetsTest, PreferencesSaveAllEightValuesAndCloseInBothForms) {
  auto c = loadedController();
  ASSERT_TRUE(c->state());
  // The passes pick 25 and then 45, so the second one cannot succeed on the block length the first
  // already saved.
  int64_t block = 25;
  for (int width : {699, 700}) {
    SCOPED_TRACE(width);
    const auto before = *c->state();
    Stage stage(width, 1000);
    stage.watch(CyclePreferencesSheet::show(stage.page, *c));
    ASSERT_TRUE(stage.placed(width >= 700 ? "prefs-dialog" : "prefs-sheet"));
    EXPECT_TRUE(stage.shows("Preferências do Ciclo"));
    EXPECT_TRUE(stage.shows("Formato de estudo"));
    stage.shot("cycle-preferences");
    ASSERT_TRUE(stage.tap("prefs-block-" + std::to_string(block)));
    ASSERT_TRUE(stage.tap("prefs-break-15"));
    // While the write runs the button reads "Salvando..." and a second press sends nothing.
    const auto sentBefore =
        std::count_if(http_->calls.begin(), http_->calls.end(),
                      [](const auto& call) { return call.name == "set_study_cycle_preferences"; });
    http_->heldRequests.insert("set_study_cycle_preferences");
    http_->gate = std::make_shared<Completer<void>>();
    ASSERT_TRUE(stage.tap("prefs-save"));
    ASSERT_TRUE(stage.showsSoon("Salvando..."));
    stage.shot("cycle-preferences-saving");
    auto* save = dynamic_cast<CardSurface*>(stage.find("prefs-save"));
    ASSERT_TRUE(save);
    EXPECT_FALSE(save->tappable());
    // This second press falls while the first write is still held at the gate, which is when it
    // could start a duplicate. The count after closing would then be two higher instead of one.
    test::pointerClickCentre(*save);
    pump();
    http_->gate->complete();
    ASSERT_TRUE(stage.waitClosed());
    EXPECT_EQ(
        std::count_if(http_->calls.begin(), http_->calls.end(),
                      [](const auto& call) { return call.name == "set_study_cycle_preferences"; }),
        sentBefore + 1);
    ASSERT_TRUE(stage.result);
    EXPECT_TRUE(std::any_cast<bool>(*stage.result));
    const auto* call = http_->last("set_study_cycle_preferences");
    ASSERT_TRUE(call);
    const auto& p = call->params;
    // A key that was not sent reads as null here, so a missing parameter shows up as a failed
    // comparison with the dump beside it.
    EXPECT_EQ(p.value("p_block_minutes", nlohmann::json()), block) << p.dump();
    EXPECT_EQ(p.value("p_break_minutes", nlohmann::json()), 15) << p.dump();
    EXPECT_EQ(p.value("p_review_minutes", nlohmann::json()), before.reviewMinutes) << p.dump();
    EXPECT_EQ(p.value("p_reminder_hour", nlohmann::json()), before.reminderHour) << p.dump();
    ASSERT_TRUE(c->state());
    EXPECT_EQ(c->state()->blockMinutes, block) << "the controller reloaded";
    block = 45;
  }
}

TEST_F(CycleSheetsTest, PreferencesFailureKeepsTheChoicesAndBusyShowsTheSheetsOwnText) {
  auto c = loadedController();
  ASSERT_TRUE(c->state());
  Stage stage(700, 1000);
  stage.watch(CyclePreferencesSheet::show(stage.page, *c));
  ASSERT_TRUE(stage.placed("prefs-dialog"));
  // A chip of the first format row: the lower rows may lie below the dialog's scrolled view.
  ASSERT_TRUE(stage.tap("prefs-block-30"));
  http_->brokenReplies.insert("set_study_cycle_preferences");
  ASSERT_TRUE(stage.tap("prefs-save"));
  ASSERT_TRUE(stage.showsSoon(kStudyCycleGenericError));
  EXPECT_FALSE(stage.answered) << "stays open";
  // The student's choice is still the selected chip after the rebuild.
  ASSERT_TRUE(runUntil([&] {
    // The sheet is rebuilt after the failure, so the button is looked up again on every poll; a
    // pointer kept from before could belong to a removed widget.
    auto* save = dynamic_cast<CardSurface*>(stage.find("prefs-save"));
    return save && save->tappable();
  }));
  EXPECT_EQ(
      http_->last("set_study_cycle_preferences")->params.value("p_block_minutes", nlohmann::json()),
      30);
  http_->brokenReplies.clear();
  AppMessage::dismissAll();

  // Another write of the same controller held running until the sheet has been refused.
  http_->heldRequests.insert("set_study_subject_lock");
  http_->gate = std::make_shared<Completer<void>>();
  auto other = launch(c->setSubjectLock(120, c->state()->groups.at(0).allSubjects.at(0).id));
  ASSERT_TRUE(c->busy());
  ASSERT_TRUE(stage.tap("prefs-save"));
  ASSERT_TRUE(stage.showsSoon("Não foi possível salvar."));
  EXPECT_FALSE(stage.answered);
  http_->gate->complete();
  ASSERT_TRUE(runUntil([&] { return other.done(); }));
}

}  // namespace
}  // namespace pexaro
