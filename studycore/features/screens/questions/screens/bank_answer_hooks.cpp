/*
 * Connects the answer flow to the app's streak, profile, sound and achievement services. The
 * completion hooks are made for one page and one answer flow: a streak call runs first and keeps
 * its full result, and the sheet shown afterwards fills in its bonus details from it. The page is
 * held by a raw pointer together with an observer that tells whether the widget still exists.
 */
#include "features/screens/questions/screens/bank_answer_hooks.h"

#include <gtkmm/widget.h>

#include "core/user/ledger_feed.h"
#include "core/user/streak_service.h"
#include "core/user/user_profile_service.h"
#include "core/utils/audio_helper.h"
#include "core/widgets/interaction.h"
#include "core/widgets/streak_level_up.h"
#include "features/user/achievements/services/achievement_service.h"

namespace pexaro {

namespace {

// Any status other than updated or reset is reported as alreadyUpdated.
AnswerStreakOutcome outcomeOf(const StreakResult& r) {
  AnswerStreakOutcome o;
  o.status = r.status == StreakUpdateStatus::updated ? AnswerStreakStatus::updated
             : r.status == StreakUpdateStatus::reset ? AnswerStreakStatus::reset
                                                     : AnswerStreakStatus::alreadyUpdated;
  o.days = static_cast<int>(r.newStreak);
  return o;
}

class BankCompletionHooks : public AnswerCompletionHooks {
 public:
  explicit BankCompletionHooks(Gtk::Widget& page) : page_(&page), alive_(widgetLifetime(page)) {}

  // With no result from the service, last_ stays as it was and the caller gets nullopt, so it can
  // choose another way to settle the streak.
  Task<std::optional<AnswerStreakOutcome>> adoptServerStreak(Json streak) override {
    auto r = co_await StreakService::instance().adoptServerResult(std::move(streak));
    if (!r) co_return std::nullopt;
    // The outcome carries only status and days; the XP and bonus needed by the sheet are kept
    // here.
    last_ = *r;
    co_return outcomeOf(*r);
  }
  Task<AnswerStreakOutcome> activateStreak() override {
    StreakResult r = co_await StreakService::instance().activateStreak();
    last_ = r;
    co_return outcomeOf(r);
  }
  bool screenMounted() const override { return static_cast<bool>(alive_); }
  Task<void> showStreakSheet(AnswerStreakOutcome outcome) override {
    // Must come before page_ is used: the student may have left while the streak call was running.
    if (!alive_) co_return;
    StreakCelebration c;
    c.status = outcome.status == AnswerStreakStatus::updated ? StreakOutcome::updated
               : outcome.status == AnswerStreakStatus::reset ? StreakOutcome::reset
                                                             : StreakOutcome::alreadyUpdated;
    c.newStreak = outcome.days;
    if (last_) {
      c.xpGained = static_cast<int>(last_->xpGained);
      c.hasBonus = last_->hasBonus;
      c.bonusValue = static_cast<int>(last_->bonusValue);
    }
    // The pending celebration is cleared from the sheet's callback, not before the call, so
    // returning early above leaves it pending.
    auto onShown = [] { StreakService::instance().clearPendingCelebration(); };
    co_await StreakSheet::show(*page_, c, false, std::nullopt, onShown);
  }
  int64_t answeredQuestionsTotal() const override {
    const auto p = UserProfileService::instance().currentProfile();
    return p ? p->totalQuestionsAnswered : 0;
  }
  // Spawned rather than awaited, so the answer flow doesn't wait for the achievement check.
  void triggerAnswerChecks(int streakDays, int64_t totalAnswered) override {
    spawn(AchievementService::instance().triggerAnswerChecks(streakDays, totalAnswered));
  }

 private:
  Gtk::Widget* page_;
  LifetimeObserver alive_;
  std::optional<StreakResult> last_;
};

}  // namespace

AnswerFeedbackHooks bankFeedbackHooks() {
  AnswerFeedbackHooks h;
  h.playSound = [](const std::string& sound) { spawn(AudioHelper::play(sound)); };
  h.refreshProfile = [] { LedgerFeed::instance().credited(); };
  return h;
}

std::shared_ptr<AnswerCompletionHooks> bankCompletionHooks(Gtk::Widget& page) {
  return std::make_shared<BankCompletionHooks>(page);
}

}  // namespace pexaro
