/*
 * Loads the focus history for the chosen period and activity: a dashboard, a paged session list
 * and analytics. A change of filter or a refresh goes through show, which takes a new generation
 * number and runs the three loads under it. After each wait a load checks that the controller
 * still exists and that its generation is current, so a slow answer for an old filter can't
 * overwrite a newer one. Paging, deletion and replacement work on the list already held, the last
 * two reloading only the dashboard afterwards.
 */
#include "features/screens/timer/history/controllers/history_controller.h"

#include <algorithm>
#include <stdexcept>

#include "core/utils/study_day.h"
#include "features/screens/timer/services/focus_dashboard_service.h"
#include "features/screens/timer/services/user_activity_service.h"

namespace pexaro {

namespace {

FocusDay studyToday() {
  CivilDateTime t = StudyDay::now();
  return focusDayOf(t.year, t.month, t.day);
}

}  // namespace

Task<void> HistoryController::init() {
  // The observer is taken before the first suspension because the controller may be destroyed
  // during it. Test alive first afterwards: the short circuit keeps disposed_ from being read on a
  // dead object.
  auto alive = lifetime_.observer();
  co_await UserActivityService::instance().load();
  if (!alive || disposed_) co_return;
  // Spawned rather than awaited, so pending uploads don't hold up the first display.
  spawn(sync_.retryPendingUploads());
  co_await show(query(), false);
}

FocusDashboardQuery HistoryController::query() const {
  return historyQuery(period, activity, studyToday());
}

void HistoryController::setPeriod(HistoryPeriod p) {
  if (p == period) return;
  period = p;
  spawn(show(query(), false));
}

// No key means no activity filter; setting the same value again starts no load.
void HistoryController::setActivity(std::optional<std::string> key) {
  if (key == activity) return;
  activity = std::move(key);
  spawn(show(query(), false));
}

Task<void> HistoryController::refresh() {
  co_await show(query(), true);
}

void HistoryController::dispose() {
  if (disposed_) return;
  disposed_ = true;
  lifetime_.invalidate();
}

void HistoryController::notify() {
  if (!disposed_) notifyListeners();
}

Task<void> HistoryController::show(FocusDashboardQuery q, bool force) {
  auto alive = lifetime_.observer();
  if (disposed_) co_return;
  // Supersedes loads in flight: if two quick filter changes take 5 and 6, whatever arrives for 5
  // is dropped.
  const int64_t g = ++generation_;
  auto& service = FocusDashboardService::instance();
  auto copy = service.peek(q);
  if (!(alive && current(g))) co_return;
  // A copy the service already holds is shown at once, with loading still set, while the real load
  // runs.
  if (copy) dashboard = std::move(copy);
  loading = true;
  error.reset();
  notify();

  // Started before the dashboard is awaited so that both requests overlap; it is joined further
  // down, before loading is cleared.
  SharedTask<void> firstPage(loadSessionsFirstPage(g, q));
  firstPage.start();

  FocusDashboardLoad load = co_await service.load(q, force);
  if (!(alive && current(g))) co_return;
  if (load.dashboard) {
    dashboard = std::move(load.dashboard);
    stale = load.stale;
  } else if (!dashboard) {
    // An error is set only when there is no dashboard at all; otherwise the one held stays and is
    // marked stale.
    error = kLoadError;
  } else {
    stale = true;
  }
  // Not awaited: analytics may arrive after loading has ended, and loadAnalytics notifies for
  // itself.
  spawn(loadAnalytics(g, q));
  co_await firstPage;
  if (!(alive && current(g))) co_return;
  loading = false;
  notify();
}

// Replaces the list without notifying; show does that once it has joined this task.
Task<void> HistoryController::loadSessionsFirstPage(int64_t g, FocusDashboardQuery q) {
  auto alive = lifetime_.observer();
  auto range = historyInstantRange(q);
  SessionsPageQuery pq;
  pq.pageSize = kPageSize;
  pq.offset = 0;
  if (range) {
    pq.from = DateTime::fromEpochUs(range->startUs, true);
    pq.to = DateTime::fromEpochUs(range->endUs, true);
  }
  pq.activityType = q.activity;
  // Only the first page asks for the count; later pages leave sessionsTotal as it is.
  pq.withCount = true;
  SessionsPage page = co_await supabase_.fetchSessionsPage(pq);
  if (!(alive && current(g))) co_return;
  // A newer load restarts paging, whatever became of a page still in flight.
  loadingMoreSessions = false;

  // An empty page without a total is taken as no answer, and the device's sessions are tried. An
  // empty page with a total of 0 is a real result and skips this. If nothing local matches either,
  // the empty page is used.
  if (page.items.empty() && !page.total) {
    std::vector<TimerSessionEntry> local = sync_.getSessions();
    if (!(alive && current(g))) co_return;
    std::vector<TimerSessionEntry> kept;
    for (auto& s : local) {
      const int64_t at = s.startedAt.epochUs();
      // The range is half-open: a session starting exactly at endUs is left out.
      if (range && (at < range->startUs || at >= range->endUs)) continue;
      if (q.activity && s.activityType != *q.activity) continue;
      kept.push_back(std::move(s));
    }
    if (!kept.empty()) {
      std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
        return a.startedAt.epochUs() > b.startedAt.epochUs();
      });
      // Counted before the cut to kOfflineCap, so the total covers every local match, even those
      // not listed.
      const auto total = static_cast<int64_t>(kept.size());
      if (kept.size() > kOfflineCap) kept.resize(kOfflineCap);
      sessions.clear();
      sessions.insert(sessions.end(), std::make_move_iterator(kept.begin()),
                      std::make_move_iterator(kept.end()));
      sessionsOffline = true;
      sessionsTotal = total;
      hasMoreSessions = false;
      co_return;
    }
  }
  sessions.clear();
  sessions.insert(sessions.end(), std::make_move_iterator(page.items.begin()),
                  std::make_move_iterator(page.items.end()));
  sessionsOffline = false;
  sessionsTotal = page.total;
  hasMoreSessions = page.hasMore;
}

Task<void> HistoryController::loadMoreSessions() {
  auto alive = lifetime_.observer();
  // The offline list is already everything there is to show, so it is never extended with server
  // pages.
  if (disposed_ || loadingMoreSessions || !hasMoreSessions || sessionsOffline) co_return;
  loadingMoreSessions = true;
  notify();
  // Read, not incremented: paging gives way to a newer load but never cancels one.
  const int64_t g = generation_;
  const FocusDashboardQuery q = query();
  auto range = historyInstantRange(q);
  SessionsPageQuery pq;
  pq.pageSize = kPageSize;
  // The rows held are the offset: with 40 listed, the next page starts at offset 40.
  pq.offset = static_cast<int64_t>(sessions.size());
  if (range) {
    pq.from = DateTime::fromEpochUs(range->startUs, true);
    pq.to = DateTime::fromEpochUs(range->endUs, true);
  }
  pq.activityType = q.activity;
  SessionsPage page = co_await supabase_.fetchSessionsPage(pq);
  // Kept apart from the generation test because a superseded page must still reset
  // loadingMoreSessions before leaving.
  if (!alive || disposed_) co_return;
  if (generation_ != g) {
    // Dropped: the newer load's list stands, and paging must be able to run for it.
    loadingMoreSessions = false;
    notify();
    co_return;
  }
  sessions.insert(sessions.end(), std::make_move_iterator(page.items.begin()),
                  std::make_move_iterator(page.items.end()));
  hasMoreSessions = page.hasMore;
  loadingMoreSessions = false;
  notify();
}

Task<void> HistoryController::loadAnalytics(int64_t g, FocusDashboardQuery q) {
  auto alive = lifetime_.observer();
  auto range = historyInstantRange(q);
  std::optional<DateTime> start, end;
  if (range) {
    start = DateTime::fromEpochUs(range->startUs, true);
    end = DateTime::fromEpochUs(range->endUs, true);
  }
  auto result = co_await supabase_.fetchProAnalyticsRpc(q.activity, start, end);
  if (!(alive && current(g))) co_return;
  analytics = std::move(result);
  notify();
}

// Reloads the dashboard under the current generation, leaving the list and its paging untouched. A
// load that brings no dashboard changes nothing and sets no error.
Task<void> HistoryController::refreshDataOnly() {
  auto alive = lifetime_.observer();
  if (disposed_) co_return;
  const int64_t g = generation_;
  FocusDashboardLoad load = co_await FocusDashboardService::instance().load(query(), true);
  if (!(alive && current(g)) || !load.dashboard) co_return;
  dashboard = std::move(load.dashboard);
  stale = load.stale;
  notify();
}

Task<void> HistoryController::refreshDataOnlyLater() {
  auto alive = lifetime_.observer();
  co_await delay(kRefreshAfterDelete);
  // The controller may have gone during the delay, so this check must precede the member call.
  if (!alive || disposed_) co_return;
  co_await refreshDataOnly();
}

// Takes the session by value because its id is needed again after the suspension. The exception
// reaches whoever awaits the task, with the list unchanged.
Task<void> HistoryController::deleteSession(TimerSessionEntry session) {
  auto alive = lifetime_.observer();
  const bool removed = co_await sync_.deleteSession(session.id);
  if (!alive || disposed_) co_return;
  // The sync service also reports a failed server delete, which is not the list's failure: only
  // a session still in the device's copy is.
  if (!removed) {
    auto left = sync_.getSessions();
    if (std::any_of(left.begin(), left.end(),
                    [&](const TimerSessionEntry& s) { return s.id == session.id; }))
      throw std::runtime_error("Não deu para apagar a sessão.");
  }
  std::erase_if(sessions, [&](const TimerSessionEntry& s) { return s.id == session.id; });
  // An unknown total stays unknown, and a known one never drops below zero.
  if (sessionsTotal && *sessionsTotal > 0) --*sessionsTotal;
  notify();
  spawn(refreshDataOnlyLater());
}

void HistoryController::replaceInList(const TimerSessionEntry& session) {
  auto it = std::find_if(sessions.begin(), sessions.end(),
                         [&](const TimerSessionEntry& s) { return s.id == session.id; });
  // The row keeps its position even if its start changed, and a session not listed isn't added;
  // the dashboard is reloaded in both cases.
  if (it != sessions.end()) *it = session;
  notify();
  spawn(refreshDataOnly());
}

}  // namespace pexaro
