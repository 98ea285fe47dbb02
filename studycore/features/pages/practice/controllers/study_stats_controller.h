#pragma once
// The one-line statistics under four Practice tools. Follows the profile and the study cycle,
// loads today's focus minutes and the week's mock exams, and refreshes what a visit to a tool
// may have changed when the student comes back from it. A source that answers none leaves its
// tool without a line.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/pages/practice/models/practice_snapshot.h"

namespace pexaro {

struct StudyStatsSources {
  // The profile's answered-question count; none without a loaded profile.
  std::function<std::optional<int64_t>()> questionsAnswered;
  ChangeNotifier* profile = nullptr;
  // Today's focus minutes from the focus summary; none when there is none. May raise.
  std::function<Task<std::optional<int64_t>>(bool force)> fetchTodayMinutes;
  // The week's rooms created and joined; none when unknown. May raise.
  std::function<Task<std::optional<WeeklyRooms>>(bool force)> weeklyRooms;
  // The observable cycle state and a load of it. May raise.
  std::function<std::optional<CycleStatInput>()> cycleState;
  ChangeNotifier* cycle = nullptr;
  std::function<Task<std::optional<CycleStatInput>>()> loadCycle;
  // Refreshes the shared next-action cache. May raise.
  std::function<Task<void>(bool force)> resolveNextAction;
  // Device clock in ms (the focus minutes' 60 s rule).
  std::function<int64_t()> nowMs;

  // The app's services.
  static StudyStatsSources production();
};

class StudyStatsController : public ChangeNotifier {
 public:
  static constexpr int64_t kFocusFreshMs = 60'000;

  explicit StudyStatsController(StudyStatsSources sources = StudyStatsSources::production());
  ~StudyStatsController() override;

  Task<void> revalidate();
  Task<void> onReturnedFrom(std::string route);
  // Finishes when the loads started by the constructor have ended (tests).
  Task<void> initialLoad();

  std::optional<std::string> questionsStatLabel() const;
  std::optional<std::string> simulationsStatLabel() const;
  std::optional<std::string> studyCycleStatLabel() const;
  std::optional<std::string> focusStatLabel() const;

  int focusFetches() const { return focusFetches_; }
  void dispose();

 private:
  static Task<void> init(StudyStatsController* self, LifetimeObserver alive);
  static Task<void> loadFocusToday(StudyStatsController* self, LifetimeObserver alive, bool force);
  static Task<void> loadWeekly(StudyStatsController* self, LifetimeObserver alive, bool force);
  static Task<void> loadStudyCycle(StudyStatsController* self, LifetimeObserver alive);
  static Task<void> loadNextAction(StudyStatsController* self, LifetimeObserver alive, bool force);
  void onProfileChanged();
  void onCycleChanged();
  void notifyUnlessDisposed();

  StudyStatsSources sources_;
  std::optional<int64_t> answered_;
  std::optional<int64_t> focusMinutes_;
  int64_t focusFetchedMs_ = 0;
  std::optional<WeeklyRooms> weekly_;
  std::optional<CycleStatInput> cycle_;
  int focusFetches_ = 0;
  bool disposed_ = false;
  Subscription profileSub_, cycleSub_;
  SharedTask<void> initial_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
