/*
 * Runs what happens when the user acts on a study block: a flow awaits a controller call or a
 * sheet, then tells the result in a toast. Screen or controller can vanish during an await, so the
 * flows check their lifetime observers before touching either again, and end silently if one is
 * gone. Completing and skipping also offer an undo from the toast, and completing goes on to the
 * check-in and the streak sheet. The last functions only open routes for the timer or a block's
 * tool.
 */
#include "features/screens/study_cycle/home/cycle_block_flows.h"

#include <gtkmm/widget.h>

#include "core/router/router.h"
#include "core/user/streak_service.h"
#include "core/utils/app_message.h"
#include "core/widgets/interaction.h"
#include "core/widgets/streak_level_up.h"
#include "features/screens/study_cycle/home/cycle_block_sheets.h"
#include "features/screens/study_cycle/home/cycle_home_texts.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"

namespace pexaro {

namespace {

constexpr char32_t kFlowUndoIcon = 0xE2A1;  // undo-2
constexpr const char* kFlowFallback = "Não deu certo.";

std::string flowError(const StudyBlockController& c, const char* fallback = kFlowFallback) {
  return c.error().value_or(fallback);
}

// The screen that started a flow and the controller it writes through, both still there.
struct FlowAlive {
  // Both must hold. The screen is needed to show a message, the controller to read errors and
  // results.
  LifetimeObserver screen, owner;
  explicit operator bool() const { return screen && owner; }
};

// The undo of a skip from its toast: only while the screen that skipped is there.
Task<void> unskipFromToast(Gtk::Widget* context, LifetimeObserver alive, LifetimeObserver owner,
                           StudyBlockController* controller, std::string blockId) {
  // The toast may be tapped long after the flow ended, so the pointers are checked before their
  // first use, and again after the await.
  if (!alive || !owner) co_return;
  const bool ok = co_await controller->unskip(blockId);
  if (!alive || !owner) co_return;
  if (ok)
    AppMessage::info(*context, "Bloco de volta na fila.");
  else
    AppMessage::error(*context, flowError(*controller, "Não deu para desfazer."));
}

Task<void> undoFromToast(Gtk::Widget* context, LifetimeObserver alive, LifetimeObserver owner,
                         StudyBlockController* controller, StudyBlock block) {
  if (!alive || !owner) co_return;
  // From here undoBlockFlow does its own lifetime checks and shows the result.
  co_await undoBlockFlow(*context, *controller, std::move(block));
}

}  // namespace

Task<void> completeBlockFlow(Gtk::Widget& context, StudyBlockController& controller,
                             StudyBlock block) {
  FlowAlive alive{widgetLifetime(context), controller.lifetimeObserver()};
  Gtk::Widget* ctx = &context;
  StudyBlockController* c = &controller;
  const bool ok = co_await controller.complete(block.id);
  if (!alive) co_return;
  if (!ok) {
    AppMessage::error(*ctx, flowError(*c));
    co_return;
  }
  AppMessageOptions options;
  // The undo action is added only if the controller can still undo this block; otherwise the toast
  // comes without a button. The lambda copies the block, because it can outlive this coroutine.
  if (c->canUndo(block.id))
    options.action = AppMessageAction::callback(
        "Desfazer",
        [ctx, alive, c, block] { spawn(undoFromToast(ctx, alive.screen, alive.owner, c, block)); },
        kFlowUndoIcon);
  AppMessage::success(*ctx, creditMessage(c->lastCredit(), block.plannedMinutes()),
                      std::move(options));
  // Awaited before the streak celebration, so the two sheets come one after the other and not on
  // top of each other.
  auto reaction = co_await maybeShowCheckin(*ctx, block.id, *c);
  if (!alive) co_return;
  // Without a reaction, as when the check-in was not shown or gave no result, the flow goes
  // straight on to the streak.
  if (reaction) AppMessage::info(*ctx, *reaction);
  co_await maybeCelebrateStreak(*ctx);
}

Task<void> undoBlockFlow(Gtk::Widget& context, StudyBlockController& controller, StudyBlock block) {
  FlowAlive alive{widgetLifetime(context), controller.lifetimeObserver()};
  Gtk::Widget* ctx = &context;
  StudyBlockController* c = &controller;
  const bool ok = co_await controller.undo(block.id);
  if (!alive) co_return;
  if (ok)
    AppMessage::info(*ctx, "\"Já fiz\" desfeito, o bloco voltou pra fila.");
  else
    AppMessage::error(*ctx, flowError(*c));
}

// A first skip goes straight through; a block skipped before asks for a reason first. With
// skipCount 0 the sheet is passed over, with 1 or more it opens and may lead to another action
// instead of a skip.
Task<void> skipBlockFlow(Gtk::Widget& context, StudyBlockController& controller, StudyBlock block) {
  FlowAlive alive{widgetLifetime(context), controller.lifetimeObserver()};
  Gtk::Widget* ctx = &context;
  StudyBlockController* c = &controller;
  if (block.skipCount >= 1) {
    auto choice = co_await SkipReasonSheet::show(*ctx, block);
    // Closing the sheet without a choice leaves the block as it was.
    if (!alive || !choice) co_return;
    if (*choice != SkipChoice::skip) {
      bool ok = false;
      const char* done = "";
      switch (*choice) {
        case SkipChoice::split:
          ok = co_await c->split(block.id);
          done = "Dividido em dois blocos menores.";
          break;
        case SkipChoice::questions:
          // Only the intent is meant to change, so the block's present note is sent along.
          ok = co_await c->edit(block.id, BlockIntent::questoes, block.note);
          done = "Agora o bloco é de questões.";
          break;
        case SkipChoice::known:
          // Acts on the topic, unlike the other choices, which act on the block.
          ok = co_await c->markTopicKnown(block.topicId);
          done = "Foi para revisão. A primeira é em 2 semanas.";
          break;
        case SkipChoice::drop:
          ok = co_await c->discard(block.id);
          done = "Saiu desta rodada. Ele volta numa próxima.";
          break;
        // Not reached, because the surrounding condition rules it out; it lets the switch name
        // every choice handled here.
        case SkipChoice::skip:
          break;
      }
      if (!alive) co_return;
      if (ok)
        AppMessage::info(*ctx, done);
      else
        AppMessage::error(*ctx, flowError(*c));
      // The chosen action replaces the skip, so the flow must not fall through to the skip call
      // below.
      co_return;
    }
  }
  const bool ok = co_await c->skip(block.id);
  if (!alive) co_return;
  if (!ok) {
    AppMessage::error(*ctx, flowError(*c));
    co_return;
  }
  AppMessageOptions options;
  options.action = AppMessageAction::callback("Desfazer", [ctx, alive, c, id = block.id] {
    spawn(unskipFromToast(ctx, alive.screen, alive.owner, c, id));
  });
  // `block` is the copy handed in before the skip, so its skipCount does not include the skip just
  // made.
  AppMessage::info(*ctx,
                   skipToastMessage(c->lastSkipLeftRound(), c->lastSkipsLeft(), block.skipCount),
                   std::move(options));
}

Task<void> needMoreTimeFlow(Gtk::Widget& context, StudyBlockController& controller,
                            StudyBlock block) {
  // Watching the screen is enough, as the controller is not used after the dialog closes.
  auto alive = widgetLifetime(context);
  Gtk::Widget* ctx = &context;
  // Taken before the block is moved into the call: the order in which arguments are evaluated is
  // not fixed, so reading the colour there could hit a moved-from block.
  const Color accent = block.color();
  const bool added =
      co_await NeedMoreTimeDialog::show(context, accent, std::move(block), controller);
  if (added && alive) AppMessage::info(*ctx, "Bloco extra no fim da fila.");
}

Task<void> pickTodayMinutesFlow(Gtk::Widget& context, StudyBlockController& controller) {
  FlowAlive alive{widgetLifetime(context), controller.lifetimeObserver()};
  Gtk::Widget* ctx = &context;
  StudyBlockController* c = &controller;
  std::optional<int64_t> current;
  // Stays empty when today is not loaded or has no override, and the prompt then gets no current
  // value.
  if (controller.today()) current = controller.today()->todayOverride;
  auto picked = co_await TodayMinutesPrompt::show(context, TodayMinutesPrompt::choices(), current);
  if (!picked || !alive) co_return;
  std::optional<int64_t> minutes;
  // A negative choice means no override: -1 is sent as an empty value, while 0 is a real choice of
  // zero minutes and 45 is sent as 45.
  if (*picked >= 0) minutes = *picked;
  const bool ok = co_await c->setTodayMinutes(minutes);
  if (!alive) co_return;
  // Success shows no message; only a failure does.
  if (!ok) AppMessage::error(*ctx, flowError(*c));
}

Task<void> answerCheckinFlow(Gtk::Widget& context, StudyBlockController& controller,
                             StudyPendingCheckin checkin, std::string answer) {
  FlowAlive alive{widgetLifetime(context), controller.lifetimeObserver()};
  Gtk::Widget* ctx = &context;
  StudyBlockController* c = &controller;
  const bool ok = co_await controller.submitCheckin(checkin.blockId, answer);
  if (!alive) co_return;
  if (!ok) {
    AppMessage::error(*ctx, flowError(*c));
    co_return;
  }
  std::optional<std::string> text;
  if (c->lastCheckin()) text = checkinReactionMessage(*c->lastCheckin());
  // The plain confirmation stands in when there is no reaction text.
  AppMessage::success(*ctx, text.value_or("Anotado."));
}

Task<std::optional<std::string>> maybeShowCheckin(Gtk::Widget& context, std::string blockId,
                                                  StudyBlockController& controller) {
  const StudyBlock* b = controller.blockById(blockId);
  if (!b || !b->checkinPending) co_return std::nullopt;
  // Taken before the sheet opens and given back on both ways out, normal or by exception. If it
  // cannot be taken, the check-in is passed over.
  if (!controller.acquireCheckin()) co_return std::nullopt;
  auto owner = controller.lifetimeObserver();
  StudyBlockController* c = &controller;
  std::optional<StudyCheckinResult> result;
  try {
    result = co_await MasteryCheckinSheet::show(context, *b, controller);
  } catch (...) {
    // The exception still goes to the caller, but the check-in is released first, and only if the
    // controller is still there to take it back.
    if (owner) c->releaseCheckin();
    throw;
  }
  if (owner) c->releaseCheckin();
  if (!result) co_return std::nullopt;
  co_return checkinReactionMessage(*result);
}

Task<void> maybeCelebrateStreak(Gtk::Widget& context) {
  auto pending = StreakService::instance().takePendingCelebration();
  if (!pending) co_return;
  StreakCelebration c;
  // Any status other than updated or reset ends up as alreadyUpdated.
  c.status = pending->status == StreakUpdateStatus::updated ? StreakOutcome::updated
             : pending->status == StreakUpdateStatus::reset ? StreakOutcome::reset
                                                            : StreakOutcome::alreadyUpdated;
  c.newStreak = static_cast<int>(pending->newStreak);
  c.xpGained = static_cast<int>(pending->xpGained);
  c.hasBonus = pending->hasBonus;
  c.bonusValue = static_cast<int>(pending->bonusValue);
  co_await StreakSheet::show(context, c);
}

void openTimerForTopic(Router& router, const StudyTopicRef& topic,
                       std::optional<int64_t> suggestedMinutes) {
  Json extra = {{"studyTopic", topic.toJson()}, {"activityKey", "estudo"}};
  // Without a suggestion the field is left out altogether, not sent as zero.
  if (suggestedMinutes) extra["targetMinutes"] = timerTargetMinutes(*suggestedMinutes);
  router.push("/timer", extra);
}

void openTimerForBlock(Router& router, const StudyBlock& block) {
  // Suggests what is left of the block, not its planned length, so a partly studied block does not
  // start over in full.
  openTimerForTopic(router, StudyTopicRef::fromBlock(block), block.remainingMinutes());
}

void openBlockTool(Router& router, const StudyBlock& block) {
  // Held in a local so that the raw pointer passed below stays valid during the call.
  const auto state = StudyCycleService::instance().stateNotifier.value();
  // A block without a tool route opens nothing.
  if (auto route = blockToolRoute(block, state.get())) router.push(*route);
}

}  // namespace pexaro
