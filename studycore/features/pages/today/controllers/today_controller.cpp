/*
 * Joins two loaders and several shared services into one page state. Any source that changes ends
 * in onSource(), which passes the signal on without data; the listener then calls snapshot(),
 * which reads the sources anew. Nothing is cached here, so the snapshot reflects the sources at
 * the moment of the call. dispose() cuts the subscriptions before it disposes the loaders, and the
 * destructor runs it if the owner has not.
 */
#include "features/pages/today/controllers/today_controller.h"

#include "core/app/shell_readings.h"
#include "core/router/auth_guard_provider.h"
#include "core/user/age_service.h"
#include "core/user/ai_access.h"
#include "core/user/streak_service.h"
#include "core/user/user_profile_service.h"
#include "core/utils/level_utils.h"
#include "core/utils/study_day.h"
#include "features/pages/today/controllers/dashboard_controller.h"
#include "features/pages/today/controllers/home_controller.h"
#include "features/pages/today/services/today_sources.h"

namespace pexaro {

TodayController::TodayController()
    : TodayController(std::make_unique<DashboardController>(), std::make_unique<HomeController>()) {
}

TodayController::TodayController(std::unique_ptr<DashboardController> dashboard,
                                 std::unique_ptr<HomeController> home)
    : dashboard_(std::move(dashboard)), home_(std::move(home)) {
  subscribe();
}

TodayController::~TodayController() {
  if (!disposed_) dispose();
}

void TodayController::subscribe() {
  // The returned subscriptions are kept in one vector, so that clearing it in dispose() drops them
  // together.
  auto on = [this](ChangeNotifier& source) {
    subscriptions_.push_back(source.addListener([this] { onSource(); }));
  };
  on(*dashboard_);
  on(*home_);
  on(UserProfileService::instance());
  on(StreakNotifier::instance());
  on(AgeNotifier::instance());
  on(ShellReadings::guardian());
  on(TodaySources::studyCycle());
  // The guard is optional, so its existence is checked before instance() is called.
  if (AuthGuardProvider::hasInstance()) on(AuthGuardProvider::instance());
}

void TodayController::onSource() {
  if (!disposed_) notifyListeners();
}

void TodayController::dispose() {
  if (disposed_) return;
  disposed_ = true;
  // Cleared before the loaders are disposed, so their teardown cannot call back into this
  // controller.
  subscriptions_.clear();
  dashboard_->dispose();
  home_->dispose();
}

Task<void> TodayController::revalidate() {
  return whenAll(dashboard_->revalidate(), home_->revalidate());
}

Task<void> TodayController::refresh() {
  return whenAll(dashboard_->refresh(), home_->refresh());
}

TodaySnapshot TodayController::snapshot() const {
  TodaySnapshot s;
  // Two profiles can be present, with opposite precedence: the name comes from the session first,
  // the user id from the service first. XP is read from the service alone, and is 0 without a
  // profile.
  const auto serviceProfile = UserProfileService::instance().currentProfile();
  std::optional<UserProfile> sessionProfile;
  if (AuthGuardProvider::hasInstance())
    sessionProfile = AuthGuardProvider::instance().userProfile();
  const int64_t xp = serviceProfile ? serviceProfile->xp : 0;

  if (const auto& streak = StreakNotifier::instance().value()) {
    const StreakStatus status = streak->status();
    // A disabled streak counts as 0 days. An inactive one is at risk only if there is something to
    // lose: 5 days gives atRisk, 0 days keeps the default none.
    s.streakDays = status == StreakStatus::desativado ? 0 : streak->currentStreak;
    if (status == StreakStatus::ativo)
      s.streakState = TodayStreakState::safe;
    else if (status == StreakStatus::inativo && s.streakDays > 0)
      s.streakState = TodayStreakState::atRisk;
  }

  std::string name;
  if (sessionProfile) name = today::firstNameOf(sessionProfile->name);
  if (name.empty() && serviceProfile) name = today::firstNameOf(serviceProfile->name);
  s.firstName = name;
  if (serviceProfile && !serviceProfile->userId.empty())
    s.userId = serviceProfile->userId;
  else if (sessionProfile)
    s.userId = sessionProfile->userId;

  // True only while all three loads are pending; the first to finish lets the page show content.
  s.loading = home_->loadingXp() && dashboard_->loading() && home_->loadingNextAction();
  s.now = StudyDay::now();
  s.todayXp = DailyXpSeries::todayXp(home_->dailyXp());
  // The default holds seven zeros, so appending without clearing would put the real days after
  // them.
  s.weekXp.clear();
  for (const auto& point : DailyXpSeries::currentWeek(home_->dailyXp()))
    s.weekXp.push_back(point.xp);
  s.level = LevelUtils::levelFromXp(xp);
  s.xpInLevel = LevelUtils::xpInCurrentLevel(xp);
  // Uses s.level, so the level must be set first.
  s.xpForLevel = LevelUtils::xpSpanForLevel(s.level);
  s.steps =
      today::buildSteps(home_->nextAction(), TodaySources::studyCycle().hasGroups(),
                        dashboard_->question(), dashboard_->answer(), home_->weakestSubject());
  s.league = today::buildLeague(dashboard_->stateBoard(), dashboard_->nationalBoard());
  s.events = today::buildEvents(dashboard_->events(), StudyDay::today());
  const auto& news = dashboard_->announcements();
  s.newsCount = static_cast<int64_t>(news.size());
  // front() needs a non-empty list; without news the title stays none.
  if (!news.empty()) s.newsTitle = news.front().title;
  s.aiAllowed = AiAccess::allowed();
  return s;
}

}  // namespace pexaro
