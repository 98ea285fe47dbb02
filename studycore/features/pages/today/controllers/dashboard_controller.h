#pragma once
// Loader of the Today page: the question of the day with today's answer, recent announcements,
// the coming olympiad events and the all-time league boards; runs the reward sequence after the
// question of the day was answered. Shows nothing itself.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "core/user/streak_service.h"
#include "features/pages/today/services/question_of_day_service.h"
#include "features/pages/today/services/today_sources.h"
#include "features/screens/announcements/models/announcement_model.h"
#include "features/screens/calendar/models/calendar_event.h"
#include "features/screens/questions/models/question_model.h"

namespace pexaro {

class CalendarService;

class DashboardController : public ChangeNotifier {
 public:
  // What the loader calls; production() uses the process-wide services.
  struct Deps {
    QuestionOfDayService* qod = nullptr;
    CalendarService* calendar = nullptr;
    std::function<Task<std::vector<AnnouncementModel>>(bool force)> fetchAnnouncements;
    std::function<RankingSource&()> rankings;
    std::function<Task<StreakResult>()> activateStreak;
    std::function<void()> refreshProfile;  // not awaited
    std::function<AchievementTriggers&()> achievements;
    // Told when the ledger moved: her line on the boards follows it.
    ChangeNotifier* ledger = nullptr;
    static Deps production();
  };

  DashboardController();  // starts loading at once
  explicit DashboardController(Deps deps);
  ~DashboardController() override;

  bool loading() const { return loading_; }
  const std::optional<QuestionModel>& question() const { return question_; }
  const std::optional<QodAnswerState>& answer() const { return answer_; }
  // Study day the question was loaded on.
  const std::optional<std::string>& questionDay() const { return questionDay_; }
  const std::vector<AnnouncementModel>& announcements() const { return announcements_; }
  // At most four, by deadline.
  const std::vector<CalendarEvent>& events() const { return events_; }
  const std::optional<LeagueBoard>& stateBoard() const { return stateBoard_; }
  const std::optional<LeagueBoard>& nationalBoard() const { return nationalBoard_; }
  const std::optional<StreakResult>& pendingStreakCelebration() const {
    return pendingStreakCelebration_;
  }
  std::optional<StreakResult> takePendingStreakCelebration() {
    return std::exchange(pendingStreakCelebration_, std::nullopt);
  }
  bool qodCelebration() const { return qodCelebration_; }
  void consumeQodCelebration() { qodCelebration_ = false; }

  Task<void> revalidate();
  Task<void> refresh();
  // After the student came back from the question of the day.
  Task<void> recheckQodAnswer();
  void dispose();

 private:
  static Task<void> init(DashboardController* self, LifetimeObserver alive, bool force);
  static Task<void> loadQod(DashboardController* self, LifetimeObserver alive);
  static Task<void> loadAnnouncements(DashboardController* self, LifetimeObserver alive,
                                      bool force);
  static Task<void> loadCalendar(DashboardController* self, LifetimeObserver alive, bool force);
  static Task<void> loadRanking(DashboardController* self, LifetimeObserver alive,
                                std::string scope, bool force, bool revalidating);
  static Task<void> revalidateBody(DashboardController* self, LifetimeObserver alive);
  static Task<void> recheckBody(DashboardController* self, LifetimeObserver alive);
  static Task<void> retryBonus(DashboardController* self, LifetimeObserver alive);
  void notify();

  Deps deps_;
  bool disposed_ = false;
  bool loading_ = true;
  std::optional<QuestionModel> question_;
  std::optional<QodAnswerState> answer_;
  std::optional<std::string> questionDay_;
  std::vector<AnnouncementModel> announcements_;
  std::vector<CalendarEvent> events_;
  std::optional<LeagueBoard> stateBoard_;
  std::optional<LeagueBoard> nationalBoard_;
  std::optional<StreakResult> pendingStreakCelebration_;
  bool qodCelebration_ = false;
  bool rechecking_ = false;
  // Request numbers per load; a reply is kept only when it answers the newest request.
  uint64_t qodRequests_ = 0, newsRequests_ = 0, calendarRequests_ = 0;
  uint64_t stateRequests_ = 0, nationalRequests_ = 0;
  Subscription ledgerSubscription_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
