/*
 * Fills one PlayerCardData step by step in a coroutine and publishes it through the controller's
 * public fields. Listeners are notified when the load starts and again when it ends in a result or
 * an error, and they read loading, error and data directly. A controller destroyed in between ends
 * the coroutine quietly.
 */
#include "features/user/profile/card/controllers/player_card_controller.h"

#include "core/user/user_profile_service.h"
#include "features/pages/liga/models/br_states.h"
#include "features/pages/liga/services/ranking_service.h"
#include "features/screens/timer/ranking/timer_weekly_ranking_service.h"
#include "features/user/achievements/services/achievement_service.h"

namespace pexaro {

Task<void> PlayerCardController::load() {
  // The token is checked after each await, since the controller may be gone by the time the
  // coroutine resumes; touching a field before that check would use freed memory.
  auto life = life_.observer();
  loading = true;
  error.reset();
  notifyListeners();
  try {
    auto profile = co_await UserProfileService::instance().getProfile();
    if (!life) co_return;
    if (!profile) {
      error = "Não foi possível carregar seu perfil.";
      loading = false;
      notifyListeners();
      co_return;
    }
    // Built in a local, so data never exposes a half-filled card.
    PlayerCardData d;
    d.stateCode = profile->stateCode;
    auto& ranking = RankingService::instance();
    d.nationalXpRank = ranking.getCachedNacionalPosition();
    d.stateXpRank = ranking.getCachedEstadualPosition(d.stateCode);
    d.focusWeeklyNationalRank =
        co_await TimerWeeklyRankingService::instance().getCachedPosition("nacional");
    if (!life) co_return;
    d.focusWeeklyStateRank =
        co_await TimerWeeklyRankingService::instance().getCachedPosition("estadual", d.stateCode);
    if (!life) co_return;
    auto achievements = co_await AchievementService::instance().fetchWithProgress();
    if (!life) co_return;
    d.userId = profile->userId;
    d.name = profile->name;
    d.username = profile->username;
    if (profile->avatarConfig.is_object()) d.avatarConfig = profile->avatarConfig;
    d.level = profile->level;
    d.xp = profile->xp;
    d.currentStreak = profile->currentStreak;
    d.longestStreak = profile->longestStreak;
    d.totalAnswered = profile->totalQuestionsAnswered;
    // Percentage on a 0 to 100 scale: 45 correct of 60 gives 75. With no answers it stays 0
    // instead of dividing by zero.
    d.accuracy = d.totalAnswered > 0 ? 100.0 * static_cast<double>(profile->correctAnswers) /
                                           static_cast<double>(d.totalAnswered)
                                     : 0.0;
    // Whole days, the remainder dropped: 36 hours counts as 1.
    if (profile->createdAt)
      d.memberSinceDays =
          (DateTime::now().epochUs() - profile->createdAt->epochUs()) / 86'400'000'000LL;
    if (d.stateCode && !d.stateCode->empty()) d.stateName = brStateName(*d.stateCode);
    d.tier = leagueTierForLevel(d.level);
    for (const auto& a : achievements) d.achievementsUnlocked += a.isUnlocked;
    d.achievementsTotal = static_cast<int64_t>(achievements.size());
    d.topAchievement = pickTopAchievement(achievements);
    data = std::move(d);
  } catch (const std::exception&) {
    if (!life) co_return;
    error = "Erro inesperado ao montar sua carta.";
  }
  loading = false;
  notifyListeners();
}

}  // namespace pexaro
