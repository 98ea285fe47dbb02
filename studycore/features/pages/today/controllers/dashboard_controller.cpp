#include "features/pages/today/controllers/dashboard_controller.h"

#include <algorithm>
#include <memory>

#include "core/log/log.h"
#include "core/user/ledger_feed.h"
#include "core/utils/study_day.h"
#include "features/screens/announcements/services/announcements_service.h"
#include "features/screens/calendar/services/calendar_service.h"

namespace pexaro {
namespace {

constexpr int64_t kDashNewsWindowUs = 1'209'600LL * 1'000'000;

Task<std::vector<AnnouncementModel>> dashFetchNews(std::shared_ptr<AnnouncementsService> service,
                                                   bool force) {
  co_return co_await service->fetchAll(force);
}

Task<StreakResult> dashActivateStreak(std::function<Task<StreakResult>()> activate) {
  try {
    if (activate) co_return co_await activate();
  } catch (const std::exception& e) {
    debugLog("⚠️ DashboardController: ofensiva não registrada ({})", e.what());
  }
  StreakResult failed;
  failed.failed = true;
  co_return failed;
}

}  // namespace

DashboardController::Deps DashboardController::Deps::production() {
  Deps d;
  d.qod = &QuestionOfDayService::instance();
  d.calendar = &CalendarService::instance();
  auto news = std::make_shared<AnnouncementsService>();
  d.fetchAnnouncements = [news](bool force) { return dashFetchNews(news, force); };
  d.rankings = []() -> RankingSource& { return TodaySources::rankings(); };
  d.activateStreak = [] { return StreakService::instance().activateStreak(); };
  d.refreshProfile = [] { LedgerFeed::instance().credited(); };
  d.achievements = []() -> AchievementTriggers& { return TodaySources::achievements(); };
  d.ledger = &LedgerFeed::instance();
  return d;
}

DashboardController::DashboardController() : DashboardController(Deps::production()) {}

DashboardController::DashboardController(Deps deps) : deps_(std::move(deps)) {
  if (deps_.ledger)
    ledgerSubscription_ = deps_.ledger->addListener([this] {
      if (disposed_) return;
      auto alive = lifetime_.observer();
      spawn(loadRanking(this, alive, "estadual", false, true));
      spawn(loadRanking(this, alive, "nacional", false, true));
    });
  spawn(init(this, lifetime_.observer(), false));
}

DashboardController::~DashboardController() {
  lifetime_.invalidate();
}

void DashboardController::dispose() {
  disposed_ = true;
  ledgerSubscription_.reset();
  lifetime_.invalidate();
}

void DashboardController::notify() {
  if (!disposed_) notifyListeners();
}

Task<void> DashboardController::init(DashboardController* self, LifetimeObserver alive,
                                     bool force) {
  if (!alive) co_return;
  co_await whenAll(loadQod(self, alive), loadAnnouncements(self, alive, force),
                   loadCalendar(self, alive, force),
                   whenAll(loadRanking(self, alive, "estadual", force, false),
                           loadRanking(self, alive, "nacional", force, false)));
}

Task<void> DashboardController::loadQod(DashboardController* self, LifetimeObserver alive) {
  if (!alive) co_return;
  const uint64_t ticket = ++self->qodRequests_;
  QuestionOfDayService* qod = self->deps_.qod;
  try {
    std::optional<QuestionModel> question;
    if (qod) question = co_await qod->getQuestion();
    if (!alive) co_return;
    if (question && ticket == self->qodRequests_) {
      if (!self->question_ || self->question_->id != question->id) self->answer_.reset();
      self->question_ = question;
      self->questionDay_ = StudyDay::todayIso();
      auto answer = co_await qod->getAnswerState(question->id);
      if (!alive) co_return;
      if (ticket == self->qodRequests_) self->answer_ = answer;
    }
  } catch (const std::exception& e) {
    debugLog("⚠️ DashboardController.loadQod: {}", e.what());
  }
  if (!alive || ticket != self->qodRequests_) co_return;
  self->loading_ = false;
  self->notify();
}

Task<void> DashboardController::loadAnnouncements(DashboardController* self, LifetimeObserver alive,
                                                  bool force) {
  if (!alive) co_return;
  const uint64_t ticket = ++self->newsRequests_;
  try {
    auto fetch = self->deps_.fetchAnnouncements;
    std::vector<AnnouncementModel> all;
    if (fetch) all = co_await fetch(force);
    if (!alive) co_return;
    const int64_t since = StudyDay::today().epochUs() - kDashNewsWindowUs;
    std::vector<AnnouncementModel> recent;
    for (auto& a : all) {
      if (recent.size() == 3) break;
      if (a.createdAt.epochUs() > since) recent.push_back(std::move(a));
    }
    if (ticket == self->newsRequests_) self->announcements_ = std::move(recent);
  } catch (const std::exception& e) {
    debugLog("⚠️ DashboardController.loadAnnouncements: {}", e.what());
  }
  if (!alive) co_return;
  self->notify();
}

Task<void> DashboardController::loadCalendar(DashboardController* self, LifetimeObserver alive,
                                             bool force) {
  if (!alive) co_return;
  const uint64_t ticket = ++self->calendarRequests_;
  try {
    CalendarService& calendar =
        self->deps_.calendar ? *self->deps_.calendar : CalendarService::instance();
    const int year = StudyDay::now().year;
    std::vector<CalendarEvent> all = co_await calendar.loadEvents(year, year + 1, force);
    if (!alive) co_return;
    const DateTime today = StudyDay::today();
    std::vector<CalendarEvent> upcoming;
    for (auto& e : all)
      if (calendarDaysBetween(today, e.endDate) >= 0 && !e.isForSchoolStaff())
        upcoming.push_back(std::move(e));
    std::stable_sort(upcoming.begin(), upcoming.end(),
                     [&](const CalendarEvent& a, const CalendarEvent& b) {
                       return a.deadline(today).epochUs() < b.deadline(today).epochUs();
                     });
    if (upcoming.size() > 4) upcoming.resize(4);
    if (ticket == self->calendarRequests_) self->events_ = std::move(upcoming);
  } catch (const std::exception& e) {
    debugLog("⚠️ DashboardController.loadCalendar: {}", e.what());
  }
  if (!alive) co_return;
  self->notify();
}

Task<void> DashboardController::loadRanking(DashboardController* self, LifetimeObserver alive,
                                            std::string scope, bool force, bool revalidating) {
  if (!alive) co_return;
  const bool state = scope == "estadual";
  const uint64_t ticket = state ? ++self->stateRequests_ : ++self->nationalRequests_;
  try {
    RankingSource& source =
        self->deps_.rankings ? self->deps_.rankings() : TodaySources::rankings();
    std::optional<LeagueBoard> board = co_await source.getRanking(scope, force);
    if (!alive) co_return;
    if (ticket != (state ? self->stateRequests_ : self->nationalRequests_)) co_return;
    if (revalidating && !board) co_return;
    (state ? self->stateBoard_ : self->nationalBoard_) = std::move(board);
  } catch (const std::exception& e) {
    debugLog("⚠️ DashboardController.loadRanking({}): {}", scope, e.what());
    if (revalidating) co_return;
  }
  if (!alive) co_return;
  self->notify();
}

Task<void> DashboardController::retryBonus(DashboardController* self, LifetimeObserver alive) {
  if (!alive || !self->deps_.qod) co_return;
  QuestionOfDayService* qod = self->deps_.qod;
  auto retried = co_await qod->retryPendingBonus();
  if (!alive) co_return;
  if (retried && !retried->failed && retried->xpGained > 0 && self->deps_.refreshProfile)
    self->deps_.refreshProfile();
}

Task<void> DashboardController::revalidateBody(DashboardController* self, LifetimeObserver alive) {
  if (!alive) co_return;
  std::vector<Task<void>> loads;
  loads.push_back(loadAnnouncements(self, alive, false));
  loads.push_back(loadCalendar(self, alive, false));
  loads.push_back(loadRanking(self, alive, "estadual", false, true));
  loads.push_back(loadRanking(self, alive, "nacional", false, true));
  if (!self->question_ || self->questionDay_ != StudyDay::todayIso())
    loads.push_back(loadQod(self, alive));
  loads.push_back(retryBonus(self, alive));
  co_await whenAll(std::move(loads));
}

Task<void> DashboardController::revalidate() {
  return revalidateBody(this, lifetime_.observer());
}

Task<void> DashboardController::refresh() {
  if (lifetime_.alive()) {
    loading_ = true;
    notify();
  }
  return init(this, lifetime_.observer(), true);
}

Task<void> DashboardController::recheckQodAnswer() {
  return recheckBody(this, lifetime_.observer());
}

Task<void> DashboardController::recheckBody(DashboardController* self, LifetimeObserver alive) {
  if (!alive || !self->question_ || self->answer_ || self->rechecking_ || !self->deps_.qod)
    co_return;
  // One reward sequence at a time: a second return from the question waits for nothing.
  self->rechecking_ = true;
  QuestionOfDayService* qod = self->deps_.qod;
  const std::string questionId = self->question_->id;
  auto answer = co_await qod->getAnswerState(questionId);
  if (!alive) co_return;
  if (!answer || !self->question_ || self->question_->id != questionId) {
    self->rechecking_ = false;
    co_return;
  }
  self->answer_ = answer;
  SharedTask<StreakResult> streak(dashActivateStreak(self->deps_.activateStreak));
  streak.start();
  SharedTask<QodBonusXpResult> bonus(qod->awardQodBonusXp(answer->isCorrect, questionId));
  bonus.start();
  StreakResult streakResult = co_await streak;
  co_await bonus;
  if (!alive) co_return;
  self->rechecking_ = false;
  if (streakResult.status == StreakUpdateStatus::updated ||
      streakResult.status == StreakUpdateStatus::reset)
    self->pendingStreakCelebration_ = streakResult;
  if (answer->isCorrect) self->qodCelebration_ = true;
  if (streakResult.newStreak > 0 && self->deps_.achievements)
    self->deps_.achievements().triggerStreakCheck(streakResult.newStreak);
  if (self->deps_.refreshProfile) self->deps_.refreshProfile();
  self->notify();
}

}  // namespace pexaro
