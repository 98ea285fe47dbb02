// The block flows under Xvfb against a real pexaro-devbackend: completing with its credit and
// undo, and a block done elsewhere with the check-in and the streak that follow; every skip branch;
// one more block; today's minutes; check-in answers; the block edit; the manual study on an earlier
// day; a refused write; and silence once the screen has gone. Toasts are read as they are queued,
// so a slow machine cannot make one expire before it is checked.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/async/completer.h"
#include "core/theme/app_fonts.h"
#include "core/user/streak_service.h"
#include "core/utils/app_message.h"
#include "core/utils/app_message_testing.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/overlay_host.h"
#include "cycle_test_support.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/home/cycle_block_flows.h"
#include "features/screens/study_cycle/home/cycle_block_sheets.h"
#include "features/screens/study_cycle/home/cycle_edit_sheets.h"
#include "features/screens/study_cycle/home/cycle_home_texts.h"
#include "pexaro_tree_paths.h"
#include "support/fake_clock.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using test::launch;
using test::runTask;
using test::runUntil;

std::filesystem::path shotDir() {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "study_cycle";
  std::filesystem::create_directories(dir);
  return dir;
}

// Until every shown window's layout has come to rest (the work of the last step done and laid
// out), not a number of loop turns.
void pump() {
  EXPECT_TRUE(test::runUntilWindowsSettled());
}

struct Toast {
  MessageType type;
  std::string text;
  std::optional<AppMessageAction> action;
};

// A window with the app's overlay layer around a page, at a given width.
struct FlowStage {
  Gtk::OffscreenWindow window;
  Gtk::Box page;
  OverlayHost* host = nullptr;
  explicit FlowStage(int width, int height = 860) {
    host = Gtk::make_managed<OverlayHost>();
    host->setContent(page);
    host->set_size_request(width, height);
    window.set_default_size(width, height);
    window.add(*host);
    window.show_all();
    runUntil([&] { return host->get_allocated_width() == width; });
  }
  ~FlowStage() {
    AppMessage::dismissAll();
    while (host->closeTopModal()) {
    }
    host->settleAnimations();
    pump();
    window.remove();
    delete host;
  }
  bool shows(std::string_view text) { return test::findWidgetContainingText(window, text); }
  bool showsSoon(std::string_view text) {
    return runUntil([&] { return shows(text); });
  }
  // Taps a named widget where it is drawn, once it has its place.
  bool tap(std::string_view name) {
    Gtk::Widget* w = nullptr;
    runUntil([&] {
      host->settleAnimations();
      w = test::findWidgetByName(window, name);
      return w && w->get_mapped() && w->get_allocated_width() > 1;
    });
    if (!w) return false;
    const bool sent = test::pointerClickCentre(*w);
    pump();
    return sent;
  }
  // The window as it is now, for a look.
  void shot(const std::string& name) {
    host->settleAnimations();
    pump();
    test::renderToPng(*host, shotDir() / (name + ".png"), host->get_allocated_width(),
                      host->get_allocated_height());
  }
  bool hasModal() {
    return test::findWidgetByName(window, "mastery-checkin") ||
           test::findWidgetByName(window, "streak-dialog") ||
           test::findWidgetByName(window, "streak-sheet");
  }
};

class CycleBlockFlowsTest : public test::CycleClientTest {
 protected:
  void SetUp() override {
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
    static const bool kit = [] {
      try {
        prepareUiKit();
      } catch (const Glib::Error&) {
        registerAppFonts(defaultFontsDir());
      }
      return true;
    }();
    (void)kit;
    test::CycleClientTest::SetUp();
    setAppMessageObserverForTesting([this](const QueuedMessage& m) {
      toasts_.push_back({m.type, m.message, m.action});
    });
    ASSERT_FALSE(signIn("aluna@pexaro.dev").empty());
    blocks_ = std::make_unique<StudyBlockController>();
    cycle_ = std::make_unique<StudyCycleController>();
    ASSERT_TRUE(runUntil([&] {
      return blocks_->blocks() && blocks_->today() && !blocks_->loading() && cycle_->state() &&
             !cycle_->loading();
    }));
  }
  void TearDown() override {
    setAppMessageObserverForTesting({});
    blocks_.reset();
    cycle_.reset();
    if (test::gtkAvailable()) test::CycleClientTest::TearDown();
  }

  // Pending study blocks of the round, in its order.
  std::vector<StudyBlock> pending() const {
    std::vector<StudyBlock> out;
    for (const auto& b : blocks_->blocks()->blocks)
      if (b.status == BlockStatus::pending && !b.isCommitment && !b.topicImplicit) out.push_back(b);
    return out;
  }
  const StudyCycleTopic* topicOf(const StudyBlock& b) const {
    for (const auto& g : cycle_->state()->groups)
      for (const auto& s : g.allSubjects)
        for (const auto& t : s.topics)
          if (t.id == b.topicId) return &t;
    return nullptr;
  }
  StudyBlock fresh(const std::string& id) const {
    const StudyBlock* b = blocks_->blockById(id);
    EXPECT_TRUE(b) << "block " << id << " is in the round";
    return b ? *b : StudyBlock{};
  }
  // The toast queued last, once one of `type` with `fragment` has come.
  const Toast* toastSoon(MessageType type, std::string_view fragment) {
    const Toast* found = nullptr;
    runUntil([&] {
      for (const Toast& t : toasts_)
        if (t.type == type && t.text.find(fragment) != std::string::npos) found = &t;
      return found != nullptr;
    });
    return found;
  }
  size_t callsOf(const std::string& name) const {
    return std::count_if(http_->calls.begin(), http_->calls.end(),
                         [&](const test::RecordedCall& c) { return c.name == name; });
  }

  std::vector<Toast> toasts_;
  std::unique_ptr<StudyBlockController> blocks_;
  std::unique_ptr<StudyCycleController> cycle_;
};

TEST_F(CycleBlockFlowsTest, EverySkipBranch) {
  FlowStage stage(600);
  auto list = pending();
  ASSERT_GE(list.size(), 6u);

  // First postponement: no sheet, the block to the end of the queue with the count left, and
  // an undo that puts it back.
  const std::string a = list[0].id;
  runTask(skipBlockFlow(stage.page, *blocks_, fresh(a)));
  EXPECT_EQ(toasts_.back().type, MessageType::info);
  EXPECT_EQ(toasts_.back().text, "Bloco foi pro fim da fila. Dá pra adiar mais 2 vezes.");
  ASSERT_TRUE(toasts_.back().action);
  EXPECT_EQ(toasts_.back().action->label, "Desfazer");
  EXPECT_EQ(toasts_.back().action->icon, 0u);
  EXPECT_EQ(fresh(a).status, BlockStatus::pending);
  EXPECT_EQ(fresh(a).skipCount, 1);
  EXPECT_EQ(pending().back().id, a) << "at the end of the queue";
  toasts_.back().action->execute();
  ASSERT_TRUE(toastSoon(MessageType::info, "Bloco de volta na fila."));
  ASSERT_TRUE(runUntil([&] { return pending().front().id == a && fresh(a).skipCount == 0; }));

  // Postponed once before: the reason sheet, and "Só adiar de novo" postpones as before; the
  // third postponement takes it out of the round.
  runTask(skipBlockFlow(stage.page, *blocks_, fresh(a)));
  auto skipAgain = launch(skipBlockFlow(stage.page, *blocks_, fresh(a)));
  ASSERT_TRUE(stage.showsSoon("Esse bloco já foi adiado duas vezes"));
  EXPECT_TRUE(stage.shows("O que tá pegando em " + list[0].topicName + "?"));
  stage.shot("skip_reason_600");
  ASSERT_TRUE(stage.tap("skip-again"));
  ASSERT_TRUE(runUntil([&] { return skipAgain.done(); }));
  EXPECT_EQ(toasts_.back().text, "Bloco foi pro fim da fila. Dá pra adiar mais 1 vez.");
  EXPECT_EQ(blocks_->lastSkipsLeft(), 1);
  auto third = launch(skipBlockFlow(stage.page, *blocks_, fresh(a)));
  ASSERT_TRUE(stage.showsSoon("Esse bloco já foi adiado duas vezes"));
  ASSERT_TRUE(stage.tap("skip-again"));
  ASSERT_TRUE(runUntil([&] { return third.done(); }));
  EXPECT_EQ(toasts_.back().text, "Bloco fora desta rodada: era o 3º adiamento.");
  EXPECT_EQ(fresh(a).status, BlockStatus::skipped);

  // Dismissed: nothing written, nothing said.
  const std::string b = list[1].id;
  ASSERT_TRUE(runTask(blocks_->skip(b)));
  const size_t calls = http_->calls.size(), said = toasts_.size();
  auto dismissed = launch(skipBlockFlow(stage.page, *blocks_, fresh(b)));
  ASSERT_TRUE(stage.showsSoon("Tirar desta rodada"));
  stage.host->closeTopModal();
  ASSERT_TRUE(runUntil([&] { return dismissed.done(); }));
  EXPECT_EQ(http_->calls.size(), calls);
  EXPECT_EQ(toasts_.size(), said);

  // The four other answers, each with its write and its message.
  struct Branch {
    const char* option;
    const char* procedure;
    const char* message;
  };
  const std::vector<Branch> branches = {
      {"skip-split", "split_study_block", "Dividido em dois blocos menores."},
      {"skip-questions", "set_study_block", "Agora o bloco é de questões."},
      {"skip-known", "set_study_topic_state", "Foi para revisão. A primeira é em 2 semanas."},
      {"skip-drop", "set_study_block_status", "Saiu desta rodada. Ele volta numa próxima."},
  };
  std::vector<std::string> used = {a, b};
  for (const Branch& br : branches) {
    SCOPED_TRACE(br.option);
    // A block that offers the option: long enough to split, not already questions.
    std::string id;
    for (const StudyBlock& candidate : pending())
      if (candidate.plannedSeconds >= 1800 && candidate.intent != BlockIntent::questoes &&
          std::find(used.begin(), used.end(), candidate.id) == used.end()) {
        id = candidate.id;
        break;
      }
    ASSERT_FALSE(id.empty());
    used.push_back(id);
    ASSERT_TRUE(runTask(blocks_->skip(id)));
    auto f = launch(skipBlockFlow(stage.page, *blocks_, fresh(id)));
    ASSERT_TRUE(stage.tap(br.option));
    ASSERT_TRUE(runUntil([&] { return f.done(); }));
    EXPECT_EQ(toasts_.back().type, MessageType::info);
    EXPECT_EQ(toasts_.back().text, br.message);
    ASSERT_TRUE(http_->last(br.procedure));
    if (std::string(br.procedure) == "set_study_block")
      EXPECT_EQ(http_->last(br.procedure)->params["p_intent"], "questoes");
    if (std::string(br.procedure) == "set_study_topic_state")
      EXPECT_EQ(http_->last(br.procedure)->params["p_action"], "known");
  }

  // A failing answer says so with the controller's text.
  list = pending();
  ASSERT_FALSE(list.empty());
  const std::string c = list.front().id;
  ASSERT_TRUE(runTask(blocks_->skip(c)));
  http_->brokenReplies.insert("set_study_block_status");
  auto failing = launch(skipBlockFlow(stage.page, *blocks_, fresh(c)));
  ASSERT_TRUE(stage.tap("skip-drop"));
  ASSERT_TRUE(runUntil([&] { return failing.done(); }));
  EXPECT_EQ(toasts_.back().type, MessageType::error);
  EXPECT_EQ(toasts_.back().text, "Algo deu errado. Verifique sua conexão e tente de novo.");
}

TEST_F(CycleBlockFlowsTest, MoreTimeAddsOneBlockAndKeepsItsResultWhenClosedEarly) {
  for (int width : {699, 700}) {
    SCOPED_TRACE(width);
    FlowStage stage(width);
    const StudyBlock block = pending().front();
    const size_t count = blocks_->blocks()->blocks.size();
    auto flow = launch(needMoreTimeFlow(stage.page, *blocks_, block));
    ASSERT_TRUE(stage.showsSoon("Preciso de mais tempo"));
    EXPECT_TRUE(stage.shows("+25 min"));
    EXPECT_TRUE(stage.shows("15min"));
    EXPECT_FALSE(stage.shows("50min")) << "the extra time is 15, 25, 30, 45 or 60 minutes";
    stage.shot("need_more_time_" + std::to_string(width));
    ASSERT_TRUE(stage.tap("need-more-time-45"));
    ASSERT_TRUE(stage.showsSoon("+45 min"));
    ASSERT_TRUE(stage.tap("need-more-time-add"));
    ASSERT_TRUE(runUntil([&] { return flow.done(); }));
    EXPECT_EQ(toasts_.back().text, "Bloco extra no fim da fila.");
    EXPECT_EQ(http_->last("add_study_block")->params["p_minutes"], 45);
    EXPECT_EQ(http_->last("add_study_block")->params["p_topic_id"], block.topicId);
    EXPECT_EQ(blocks_->blocks()->blocks.size(), count + 1);

    // Cancel: nothing.
    const size_t adds = callsOf("add_study_block"), said = toasts_.size();
    auto cancelled = launch(needMoreTimeFlow(stage.page, *blocks_, block));
    ASSERT_TRUE(stage.tap("need-more-time-cancel"));
    ASSERT_TRUE(runUntil([&] { return cancelled.done(); }));
    EXPECT_EQ(callsOf("add_study_block"), adds);
    EXPECT_EQ(toasts_.size(), said);

    // Closed by a tap outside while adding: the block is still announced. The write is held
    // until the sheet is gone, however quickly the server would have answered.
    http_->heldRequests.insert("add_study_block");
    http_->gate = std::make_shared<Completer<void>>();
    auto early = launch(needMoreTimeFlow(stage.page, *blocks_, block));
    ASSERT_TRUE(stage.tap("need-more-time-add"));
    ASSERT_TRUE(blocks_->busy()) << "the write is on its way";
    stage.host->closeTopModal();
    pump();
    EXPECT_FALSE(early.done()) << "the write is still on its way";
    http_->heldRequests.clear();
    http_->gate->complete();
    ASSERT_TRUE(runUntil([&] { return early.done(); }));
    EXPECT_EQ(toasts_.back().text, "Bloco extra no fim da fila.");
    EXPECT_EQ(toasts_.size(), said + 1);
  }
}

TEST_F(CycleBlockFlowsTest, TodaysMinutesOverrideZeroBackAndNone) {
  struct Step {
    int width;
    const char* tap;  // none: dismissed
    std::optional<int64_t> sent;
    bool written;
  };
  const std::vector<Step> steps = {
      {699, "today-minutes-90", 90, true},
      {700, "today-minutes-0", 0, true},
      {700, "today-minutes-normal", std::nullopt, true},
      {699, nullptr, std::nullopt, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.tap ? s.tap : "dismissed");
    FlowStage stage(s.width);
    const auto override = blocks_->today()->todayOverride;
    const size_t writes = callsOf("set_study_today_minutes");
    auto flow = launch(pickTodayMinutesFlow(stage.page, *blocks_));
    ASSERT_TRUE(stage.showsSoon("Quanto tempo você tem hoje?"));
    EXPECT_EQ(stage.shows("Voltar ao meu horário normal"), override.has_value());
    stage.shot("today_minutes_" + std::to_string(s.width) + (override ? "_override" : ""));
    if (s.tap)
      ASSERT_TRUE(stage.tap(s.tap));
    else
      stage.host->closeTopModal();
    ASSERT_TRUE(runUntil([&] { return flow.done() && !blocks_->busy(); }));
    ASSERT_EQ(callsOf("set_study_today_minutes"), writes + (s.written ? 1 : 0));
    if (!s.written) continue;
    const auto& sent = http_->last("set_study_today_minutes")->params["p_minutes"];
    if (s.sent)
      EXPECT_EQ(sent, *s.sent);
    else
      EXPECT_TRUE(sent.is_null()) << "back to the usual plan clears the override";
    EXPECT_EQ(blocks_->today()->todayOverride, s.sent) << "today reloaded";
  }
}

TEST_F(CycleBlockFlowsTest, CheckinAnswersRefusalsAndAGoneScreen) {
  FlowStage stage(1280);
  const StudyBlock* waiting = blocks_->pendingCheckin();
  ASSERT_TRUE(waiting) << "the seed leaves a check-in waiting";
  StudyPendingCheckin checkin;
  checkin.blockId = waiting->id;
  // "Dominei" after a first pass: mastered after the next one.
  runTask(answerCheckinFlow(stage.page, *blocks_, checkin, "yes"));
  EXPECT_EQ(toasts_.back().type, MessageType::success);
  EXPECT_EQ(toasts_.back().text, "anotado. Ele vira dominado depois da próxima passada");
  // Answered already: no reaction.
  runTask(answerCheckinFlow(stage.page, *blocks_, checkin, "yes"));
  EXPECT_EQ(toasts_.back().type, MessageType::success);
  EXPECT_EQ(toasts_.back().text, "Anotado.") << "already answered";

  // The sheet itself: a failed answer says why and stays open; the next one closes it.
  StudyBlock sheetBlock = *blocks_->blockById(checkin.blockId);
  sheetBlock.checkinPending = true;
  sheetBlock.checkinReason = CheckinReason::review;
  http_->brokenReplies.insert("submit_study_checkin");
  auto sheet = launch(MasteryCheckinSheet::show(stage.page, sheetBlock, *blocks_));
  ASSERT_TRUE(stage.showsSoon(checkinContextLine(sheetBlock)));
  EXPECT_NE(checkinContextLine(sheetBlock).find("Ainda lembrava bem?"), std::string::npos);
  const size_t beforeFail = toasts_.size();
  ASSERT_TRUE(stage.tap("checkin-no"));
  ASSERT_TRUE(runUntil([&] { return toasts_.size() > beforeFail; }));
  EXPECT_EQ(toasts_.back().type, MessageType::error);
  EXPECT_EQ(toasts_.back().text, "Algo deu errado. Verifique sua conexão e tente de novo.");
  EXPECT_FALSE(sheet.done()) << "still open for another try";
  http_->brokenReplies.clear();
  ASSERT_TRUE(stage.tap("checkin-later"));
  ASSERT_TRUE(runUntil([&] { return sheet.done(); }));
  EXPECT_FALSE(sheet.result()) << "\"Agora não\" answers nothing";

  // A write refused because another runs: the flow's fallback.
  auto running = launch(blocks_->setTodayMinutes(60));
  ASSERT_TRUE(blocks_->busy());
  runTask(skipBlockFlow(stage.page, *blocks_, pending().front()));
  EXPECT_EQ(toasts_.back().type, MessageType::error);
  EXPECT_EQ(toasts_.back().text, "Não deu certo.");
  ASSERT_TRUE(runUntil([&] { return running.done(); }));

  // The screen goes while the write runs: the write lands, nothing is said.
  auto* screen = Gtk::make_managed<Gtk::Box>();
  stage.page.pack_start(*screen);
  stage.page.show_all();
  const size_t said = toasts_.size();
  const StudyBlock block = pending().front();
  auto flow = launch(skipBlockFlow(*screen, *blocks_, block));
  ASSERT_TRUE(blocks_->busy());
  stage.page.remove(*screen);
  delete screen;
  ASSERT_TRUE(runUntil([&] { return flow.done() && !blocks_->busy(); }));
  pump();
  EXPECT_EQ(toasts_.size(), said);
  EXPECT_EQ(fresh(block.id).skipCount, block.skipCount + 1);
}

TEST_F(CycleBlockFlowsTest, BlockEditSendsItsChoicesAndClearsAnEmptiedNote) {
  for (int width : {699, 700}) {
    SCOPED_TRACE(width);
    FlowStage stage(width);
    const StudyBlock b = pending()[width == 699 ? 0 : 1];
    ASSERT_TRUE(runTask(blocks_->edit(b.id, b.intent, std::string("Refazer a lista 2"))));
    const StudyBlock noted = fresh(b.id);
    ASSERT_EQ(noted.note, "Refazer a lista 2");
    auto sheet = launch(BlockEditSheet::show(stage.page, noted, *blocks_));
    ASSERT_TRUE(stage.showsSoon("O que você vai fazer"));
    EXPECT_TRUE(stage.shows("Bloco " + std::to_string(noted.displayOrder + 1)));
    EXPECT_TRUE(stage.shows("Observação (opcional)"));
    EXPECT_TRUE(stage.shows("Duração"));
    for (const char* chip :
         {"15min", "25min", "30min", "45min", "50min", "60min", "90min", "120min"})
      EXPECT_TRUE(stage.shows(chip)) << chip;
    EXPECT_EQ(DesktopDialog::applies(stage.page), width >= 700) << "a dialog from 700 wide";
    stage.shot("block_edit_" + std::to_string(width));
    auto* note = dynamic_cast<Gtk::Entry*>(test::findWidgetByName(stage.window, "block-edit-note"));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->get_text(), "Refazer a lista 2");
    note->set_text(std::string(150, 'a'));
    EXPECT_EQ(note->get_text().size(), 140u) << "at most 140 characters";
    EXPECT_TRUE(stage.shows("140/140"));
    note->set_text("   ");
    ASSERT_TRUE(stage.tap("block-edit-intent-questoes"));
    ASSERT_TRUE(stage.tap("block-edit-min-25"));
    ASSERT_TRUE(stage.tap("block-edit-save"));
    ASSERT_TRUE(runUntil([&] { return sheet.done(); })) << "a save closes the sheet";
    const test::RecordedCall* call = http_->last("set_study_block");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->params["p_intent"], "questoes");
    EXPECT_TRUE(call->params["p_note"].is_null()) << "blanks are no note";
    EXPECT_EQ(call->params["p_clear_note"], true);
    EXPECT_EQ(call->params["p_planned_minutes"], 25);
    EXPECT_FALSE(fresh(b.id).note);
    EXPECT_EQ(fresh(b.id).intent, BlockIntent::questoes);
  }

  // A length no chip offers (a fixed commitment's 40 minutes) is kept, there is no note to
  // clear, and a failed save keeps the sheet open for another try.
  FlowStage stage(700);
  const std::string subject = pending()[2].subjectId;
  ASSERT_TRUE(runTask(
      cycle_->setCommitment(CommitmentFrequency::weekly, BlockIntent::questoes, 40, subject, 2)));
  runTask(blocks_->refresh());
  std::optional<StudyBlock> commitment;
  for (const auto& b : blocks_->blocks()->blocks)
    if (b.isCommitment && b.plannedSeconds == 2400 && b.status == BlockStatus::pending)
      commitment = b;
  ASSERT_TRUE(commitment) << "the round plans the commitment's block";
  StudyBlock odd = *commitment;
  ASSERT_FALSE(odd.note);
  http_->brokenReplies = {"set_study_block"};
  auto sheet = launch(BlockEditSheet::show(stage.page, odd, *blocks_));
  ASSERT_TRUE(stage.tap("block-edit-save"));
  ASSERT_TRUE(toastSoon(MessageType::error, "Algo deu errado"));
  EXPECT_FALSE(sheet.done());
  http_->brokenReplies.clear();
  ASSERT_TRUE(stage.tap("block-edit-save"));
  ASSERT_TRUE(runUntil([&] { return sheet.done(); }));
  const test::RecordedCall* call = http_->last("set_study_block");
  EXPECT_EQ(call->params["p_planned_minutes"], 40);
  EXPECT_EQ(call->params["p_clear_note"], false);
  EXPECT_EQ(fresh(odd.id).plannedMinutes(), 40);
}

TEST_F(CycleBlockFlowsTest, CreditsOffersUndoThenAsksTheCheckinAndCelebrates) {
  FlowStage stage(1280);
  // She studied earlier today, so a block is not the study that lights the day's streak.
  runTask(StreakService::instance().activateStreak());
  StreakService::instance().clearPendingCelebration();
  // A plain completion: the credit, with "Desfazer" while the block can be undone.
  const StudyBlock first = pending().front();
  runTask(completeBlockFlow(stage.page, *blocks_, first));
  const Toast* credit = toastSoon(MessageType::success, "min registrados.");
  ASSERT_TRUE(credit);
  EXPECT_EQ(credit->text, std::to_string(first.plannedMinutes()) +
                              " min registrados. XP só conta com o cronômetro.")
      << "done without the timer, the block pays no XP";
  ASSERT_TRUE(credit->action);
  EXPECT_EQ(credit->action->label, "Desfazer");
  EXPECT_FALSE(stage.hasModal()) << "no check-in asked, no streak to celebrate";
  EXPECT_EQ(fresh(first.id).status, BlockStatus::done);
  const AppMessageAction undo = *credit->action;
  undo.execute();
  const Toast* undone = toastSoon(MessageType::info, "desfeito");
  ASSERT_TRUE(undone);
  EXPECT_EQ(undone->text, "\"Já fiz\" desfeito, o bloco voltou pra fila.");
  ASSERT_TRUE(runUntil([&] { return fresh(first.id).status == BlockStatus::pending; }));

  // The seeded block done elsewhere with a check-in waiting: the backend no longer finds it
  // pending, the controller sees it done, so there is no credit of this screen's own and no
  // undo (it was done hours ago); then the check-in through the one slot, then the streak.
  const StudyBlock* asked = blocks_->pendingCheckin();
  ASSERT_TRUE(asked) << "the seed leaves a check-in waiting";
  const StudyBlock seeded = *asked;
  ASSERT_TRUE(runTask(StreakService::instance().adoptServerResult(
      Json{{"status", "updated"}, {"new_streak", 6}, {"xp_gained", 10}})));
  ASSERT_TRUE(StreakService::instance().pendingCelebration());
  const size_t before = toasts_.size();
  auto flow = launch(completeBlockFlow(stage.page, *blocks_, seeded));
  ASSERT_TRUE(runUntil([&] { return toasts_.size() > before; }));
  EXPECT_EQ(toasts_[before].type, MessageType::success);
  EXPECT_EQ(toasts_[before].text, std::to_string(seeded.plannedMinutes()) +
                                      " min registrados. XP só conta com o cronômetro.");
  EXPECT_FALSE(toasts_[before].action) << "completed long ago: nothing to undo";
  ASSERT_TRUE(stage.showsSoon("Como você saiu desse conteúdo?"));
  EXPECT_TRUE(stage.shows("Você terminou uma passada inteira de"));
  stage.shot("mastery_checkin_1280");
  EXPECT_FALSE(blocks_->acquireCheckin()) << "the sheet holds the slot";
  ASSERT_TRUE(stage.tap("checkin-partial"));
  ASSERT_TRUE(
      runUntil([&] { return test::findWidgetByName(stage.window, "streak-dialog") != nullptr; }));
  EXPECT_FALSE(StreakService::instance().pendingCelebration()) << "taken once";
  EXPECT_EQ(http_->last("submit_study_checkin")->params["p_mastery"], "partial");
  EXPECT_FALSE(flow.done()) << "the flow ends when the celebration closes";
  stage.host->closeTopModal();
  ASSERT_TRUE(runUntil([&] { return flow.done(); }));
  EXPECT_TRUE(blocks_->acquireCheckin()) << "the slot was given back";
  blocks_->releaseCheckin();
  EXPECT_FALSE(fresh(seeded.id).checkinPending);

  // Past the five minutes of undo the toast comes without the action.
  test::FakeClock clock(g_get_real_time() / 1000 + 301'000);
  const StudyBlock other = pending().back();
  const size_t later = toasts_.size();
  runTask(completeBlockFlow(stage.page, *blocks_, other));
  ASSERT_GT(toasts_.size(), later);
  EXPECT_EQ(toasts_[later].type, MessageType::success);
  EXPECT_FALSE(toasts_[later].action) << "no longer undoable";

  // A block gone from the round: the controller's message.
  StudyBlock gone = other;
  gone.id = "00000000-0000-0000-0000-000000000000";
  runTask(completeBlockFlow(stage.page, *blocks_, gone));
  EXPECT_EQ(toasts_.back().type, MessageType::error);
  EXPECT_EQ(toasts_.back().text, "Esse bloco não está mais disponível.");
}

// A manual study credits like a completion and starts the same achievement check.
TEST_F(CycleBlockFlowsTest, ManualStudyOnAnEarlierDayAndItsCreditWhenClosedEarly) {
  FlowStage stage(1280);
  // She studied earlier today: the entries below are about their credit, not the day's streak.
  runTask(StreakService::instance().activateStreak());
  StreakService::instance().clearPendingCelebration();
  const StudyBlock b = pending().front();
  const ManualStudyTopic topic{b.topicId, b.topicName, b.subjectName, 3, Color(0xFF29B6F6)};
  auto flow = launch(manualStudyFlow(stage.page, *cycle_, topic));
  ASSERT_TRUE(stage.showsSoon("Registrar estudo"));
  EXPECT_TRUE(stage.shows(b.subjectName + " › " + b.topicName));
  auto* slider = dynamic_cast<Gtk::Scale*>(test::findWidgetByName(stage.window, "manual-slider"));
  ASSERT_TRUE(slider);
  EXPECT_EQ(test::widgetText(*test::findWidgetByName(stage.window, "manual-amount")), "5 min")
      << "a suggestion of 3 starts where the slider can draw it";
  EXPECT_EQ(slider->get_value(), 5);
  EXPECT_TRUE(stage.shows("Quando: Hoje"));
  stage.shot("manual_study_1280");
  ASSERT_TRUE(stage.tap("manual-min-45"));
  ASSERT_TRUE(runUntil([&] { return slider->get_value() == 45; }));
  EXPECT_TRUE(stage.shows("45 min"));

  // Seven days to choose from, today included; an earlier day is recorded at 20:00.
  ASSERT_TRUE(stage.tap("manual-date"));
  ASSERT_TRUE(stage.showsSoon("Quando você estudou?"));
  for (int i = 0; i < 7; ++i)
    EXPECT_TRUE(test::findWidgetByName(stage.window, "manual-day-" + std::to_string(i))) << i;
  EXPECT_FALSE(test::findWidgetByName(stage.window, "manual-day-7"));
  stage.shot("manual_study_days_1280");
  ASSERT_TRUE(stage.tap("manual-day-1"));
  ASSERT_TRUE(stage.showsSoon("Quando: Ontem"));
  ASSERT_TRUE(stage.tap("manual-save"));
  ASSERT_TRUE(runUntil([&] { return flow.done(); }));
  const test::RecordedCall* call = http_->last("mark_topic_studied_manual");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->params["p_minutes"], 45);
  EXPECT_EQ(call->params["p_topic_id"], b.topicId);
  const CivilDateTime y = DateTime::now().addUs(-24LL * 3600 * 1000000).fields();
  EXPECT_EQ(call->params["p_studied_at"],
            DateTime::local(y.year, y.month, y.day, 20, 0).toUtc().toIso());
  const Toast* credit = toastSoon(MessageType::success, "min registrados.");
  ASSERT_TRUE(credit);
  EXPECT_EQ(credit->text, "45 min registrados. XP só conta com o cronômetro.");

  // A refused write keeps the dialog and its minutes.
  http_->brokenReplies = {"mark_topic_studied_manual"};
  auto failing = launch(manualStudyFlow(stage.page, *cycle_, topic));
  ASSERT_TRUE(stage.tap("manual-min-30"));
  ASSERT_TRUE(stage.tap("manual-save"));
  ASSERT_TRUE(toastSoon(MessageType::error, "Algo deu errado"));
  EXPECT_FALSE(failing.done());
  EXPECT_TRUE(stage.shows("30 min"));
  http_->brokenReplies.clear();
  stage.host->closeTopModal();
  ASSERT_TRUE(runUntil([&] { return failing.done(); }));

  // Closed while the study is being recorded: its credit is still told.
  http_->heldRequests.insert("mark_topic_studied_manual");
  http_->gate = std::make_shared<Completer<void>>();
  const size_t said = toasts_.size();
  auto early = launch(manualStudyFlow(stage.page, *cycle_, topic));
  ASSERT_TRUE(stage.tap("manual-save"));
  stage.host->closeTopModal();
  pump();
  EXPECT_FALSE(early.done()) << "the write is still on its way";
  http_->gate->complete();
  ASSERT_TRUE(runUntil([&] { return early.done(); }));
  ASSERT_GT(toasts_.size(), said);
  EXPECT_EQ(toasts_.back().text, "5 min registrados. XP só conta com o cronômetro.");
}

}  // namespace
}  // namespace pexaro
