/*
 * Turns a date selection into one ExportData value by way of four replaceable sources.
 * buildExportDataAt resolves the range first, awaits the session rows unless the format is an
 * image, then awaits the dashboard and lastly the profile. With a dashboard, its figures are
 * copied over; without one, the static compute functions work out the same fields from the fetched
 * rows. Days and hours come from the StudyDay clock, and group totals stay in seconds until they
 * are cut to whole minutes, so both routes give comparable figures. The end of a range is
 * exclusive.
 */
#include "features/screens/timer/history/services/history_export_service.h"

#include <algorithm>
#include <set>

#include "core/user/user_profile_service.h"
#include "core/utils/study_day.h"
#include "features/screens/timer/services/focus_dashboard_service.h"
#include "features/screens/timer/services/timer_sync_service.h"

namespace pexaro {

namespace {

constexpr int64_t kExpDayUs = 86'400'000'000LL;

// Whole minutes, rounded down: 119 seconds count as 1. Use it for a single session; sums divide
// the total seconds instead.
int64_t expMinutesOf(const TimerSessionEntry& s) {
  return s.durationSeconds / 60;
}

// The day number in the same numbering that exportDayFromFocusDay turns back into a date, taken
// from the study clock's calendar fields.
int64_t expFocusDayOf(const DateTime& t) {
  const CivilDateTime f = StudyDay::at(t);
  return daysFromCivil(f.year, f.month, f.day);
}

}  // namespace

// Dropping the clock fields makes every moment of one study day map to the same instant, which is
// what lets it serve as a map key.
DateTime exportDayStart(const DateTime& t) {
  const CivilDateTime f = StudyDay::at(t);
  return StudyDay::instant(f.year, f.month, f.day);
}

DateTime exportDayFromFocusDay(int64_t day) {
  const CivilDateTime c = civilFromDays(day);
  return StudyDay::instant(c.year, c.month, c.day);
}

HistoryExportService::HistoryExportService() {
  sources_.fetchPage = [](SessionsPageQuery query) -> Task<SessionsPage> {
    // The service object lives in the coroutine's frame, so it lasts until the awaited request has
    // finished.
    TimerSupabaseService remote;
    co_return co_await remote.fetchSessionsPage(std::move(query));
  };
  sources_.cachedSessions = [] {
    TimerSyncService sync;
    return sync.getSessions();
  };
  sources_.dashboard = [](FocusDashboardQuery query) -> Task<std::optional<FocusDashboard>> {
    FocusDashboardLoad load = co_await FocusDashboardService::instance().load(std::move(query));
    co_return std::move(load.dashboard);
  };
  sources_.profile = []() -> Task<ExportProfileNames> {
    std::optional<UserProfile> profile = co_await UserProfileService::instance().getProfile();
    // Without a profile both names stay unset, and the reports then leave the user lines out.
    if (!profile) co_return ExportProfileNames{};
    co_return ExportProfileNames{profile->name, profile->username};
  };
}

FocusDashboardQuery HistoryExportService::dashboardQuery(const ExportDateRange& range) {
  FocusDashboardQuery q;
  const int64_t from = expFocusDayOf(range.start);
  // The end is exclusive, so one millisecond (1000 µs) is taken off to land in the last included
  // day: a range that ends at midnight of the 8th gives the 7th.
  int64_t to = expFocusDayOf(range.end.addUs(-1000));
  // An empty range would put the last day before the first; it is queried as a single day instead.
  if (to < from) to = from;
  q.from = from;
  q.to = to;
  q.grain = FocusGrain::day;
  return q;
}

Task<std::vector<TimerSessionEntry>> HistoryExportService::fetchSessions(ExportDateRange range) {
  std::vector<TimerSessionEntry> all;
  // The number of rows held so far is also the next offset, so a short page leads to no gap: after
  // pages of 100 and 40 rows the next request starts at 140.
  while (all.size() < kMaxSessions) {
    SessionsPageQuery q;
    q.pageSize = kPageSize;
    q.offset = static_cast<int64_t>(all.size());
    q.from = range.start;
    q.to = range.end;
    SessionsPage page = co_await sources_.fetchPage(q);
    const bool empty = page.items.empty();
    for (auto& s : page.items) {
      if (all.size() >= kMaxSessions) break;
      all.push_back(std::move(s));
    }
    // An empty page ends the loop even if it claims that more follow; otherwise the offset would
    // stand still and the same request would repeat forever.
    if (empty || !page.hasMore) break;
  }
  if (!all.empty()) co_return all;
  // Nothing from the server (signed out, offline or no rows): the device's copy of the range.
  std::vector<TimerSessionEntry> cached;
  // The device's copy is a last resort, so a standard exception while reading it counts as having
  // no rows and the export goes on.
  try {
    cached = sources_.cachedSessions();
  } catch (const std::exception&) {
    cached.clear();
  }
  for (auto& s : cached)
    if (s.startedAt.epochUs() >= range.start.epochUs() &&
        s.startedAt.epochUs() < range.end.epochUs())
      all.push_back(std::move(s));
  co_return all;
}

HistoryStats HistoryExportService::statsFrom(const FocusDashboard& d) {
  HistoryStats st;
  const FocusKpi& k = d.kpi;
  st.totalMinutes = k.focusSeconds / 60;
  st.totalSessions = k.sessions;
  // Seconds are divided by sessions before minutes are cut: 5000 s over 3 sessions is 1666 s,
  // hence 27 minutes. The condition also guards against division by zero.
  st.averageMinutes = (k.sessions >= 1 ? k.focusSeconds / k.sessions : 0) / 60;
  st.longestSessionMinutes = k.longestSessionSeconds / 60;
  st.uniqueDays = k.activeDays;
  for (const auto& a : d.activities) st.setActivityMinutes(a.key, a.seconds / 60);
  // Takes the first five tags in the order the dashboard delivers; nothing is sorted here.
  for (size_t i = 0; i < d.tags.size() && i < 5; ++i)
    st.topTags.emplace_back(d.tags[i].tag, d.tags[i].seconds / 60);
  return st;
}

// Figures from the session list follow the dashboard's rule, so the offline export reads as the
// online one: breaks are left out, and a group's minutes are its summed seconds over 60.
HistoryStats HistoryExportService::computeStats(const std::vector<TimerSessionEntry>& sessions) {
  HistoryStats st;
  std::vector<std::pair<std::string, int64_t>> activities, tags;  // seconds, first met first
  // A linear search in a vector keeps the order of first appearance, which later decides ties
  // between tags.
  auto add = [](std::vector<std::pair<std::string, int64_t>>& list, const std::string& key,
                int64_t seconds) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.first == key; });
    if (it == list.end())
      list.emplace_back(key, seconds);
    else
      it->second += seconds;
  };
  std::set<int64_t> days;
  int64_t seconds = 0;
  for (const auto& s : sessions) {
    if (!TimerSessionLimits::isFocus(s.activityType)) continue;
    seconds += s.durationSeconds;
    ++st.totalSessions;
    st.longestSessionMinutes = std::max(st.longestSessionMinutes, expMinutesOf(s));
    add(activities, s.activityType, s.durationSeconds);
    // A session with several tags adds its full duration to each of them, so the tag figures can
    // add up to more than the total.
    for (const auto& tag : s.tags) add(tags, tag, s.durationSeconds);
    // A session of zero seconds still counts as a session but does not make its day active.
    if (s.durationSeconds > 0) days.insert(expFocusDayOf(s.startedAt));
  }
  if (st.totalSessions == 0) return HistoryStats::empty();
  st.totalMinutes = seconds / 60;
  st.averageMinutes = seconds / st.totalSessions / 60;
  for (const auto& [key, s] : activities) st.setActivityMinutes(key, s / 60);
  // Stable, so tags with equal seconds stay in the order they were first met. Sorting on seconds
  // rather than minutes keeps 119 s ahead of 61 s, though both show as 1.
  std::stable_sort(tags.begin(), tags.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  if (tags.size() > 5) tags.resize(5);
  for (const auto& [tag, s] : tags) st.topTags.emplace_back(tag, s / 60);
  st.uniqueDays = static_cast<int64_t>(days.size());
  return st;
}

std::map<DateTime, int64_t, ExportDayOrder> HistoryExportService::computeDailyMinutes(
    const std::vector<TimerSessionEntry>& sessions, const ExportDateRange& range) {
  std::map<DateTime, int64_t, ExportDayOrder> daily;
  const int64_t n = (range.end.epochUs() - range.start.epochUs()) / kExpDayUs;
  // Every day of the range gets a key first, so days without focus appear as 0 and the charts have
  // no holes.
  for (int64_t i = 0; i < n; ++i) daily[exportDayStart(range.start.addUs(i * kExpDayUs))] = 0;
  for (const auto& s : sessions) {
    if (!TimerSessionLimits::isFocus(s.activityType)) continue;
    auto it = daily.find(exportDayStart(s.startedAt));
    // A session whose day has no key lies outside the range and is skipped rather than added as a
    // new day.
    if (it != daily.end()) it->second += s.durationSeconds;
  }
  // Until this loop the map holds seconds; dividing once per day keeps two 90-second sessions at 3
  // minutes instead of 2.
  for (auto& [day, value] : daily) value /= 60;
  return daily;
}

std::map<int, int64_t> HistoryExportService::computeMinutesByHour(
    const std::vector<TimerSessionEntry>& sessions) {
  std::map<int, int64_t> hours;
  for (int h = 0; h < 24; ++h) hours[h] = 0;
  // The study clock's hours, as the server's dashboard counts them, so the figures do not move
  // between an online and an offline export on a device in another zone.
  for (const auto& s : sessions)
    if (TimerSessionLimits::isFocus(s.activityType))
      hours[StudyDay::at(s.startedAt).hour] += s.durationSeconds;
  for (auto& [hour, value] : hours) value /= 60;
  return hours;
}

std::map<DateTime, int64_t, ExportDayOrder> HistoryExportService::monthlyFromDaily(
    const std::map<DateTime, int64_t, ExportDayOrder>& daily) {
  std::map<DateTime, int64_t, ExportDayOrder> months;
  for (const auto& [day, minutes] : daily) {
    const CivilDateTime f = StudyDay::at(day);
    // Sums the days' whole minutes, so a month equals the total of its exported days. A new month
    // starts at 0 through operator[].
    months[StudyDay::instant(f.year, f.month, 1)] += minutes;
  }
  return months;
}

// The parameters are taken by value because the coroutine suspends, and references to the caller's
// objects could dangle by the time it resumes.
Task<ExportData> HistoryExportService::buildExportDataAt(ExportSelection selection,
                                                         ExportFormat format, DateTime now) {
  ExportData data;
  const ExportDateRange range = selection.effectiveRangeAt(now);
  if (format != ExportFormat::image) data.sessions = co_await fetchSessions(range);
  std::optional<FocusDashboard> dashboard = co_await sources_.dashboard(dashboardQuery(range));
  if (dashboard) {
    data.stats = statsFrom(*dashboard);
    for (const FocusBucket& b : dashboard->denseSeries())
      data.dailyMinutes[exportDayFromFocusDay(b.day)] = b.seconds / 60;
    for (int h = 0; h < 24; ++h)
      data.hourlyMinutes[h] =
          static_cast<size_t>(h) < dashboard->hours.size() ? dashboard->hours[h] / 60 : 0;
  } else {
    data.stats = computeStats(data.sessions);
    data.dailyMinutes = computeDailyMinutes(data.sessions, range);
    data.hourlyMinutes = computeMinutesByHour(data.sessions);
  }
  data.monthlyMinutes = monthlyFromDaily(data.dailyMinutes);
  ExportProfileNames names = co_await sources_.profile();
  data.name = std::move(names.name);
  data.username = std::move(names.username);
  // Moved last: the range above had to be read from the selection while it was still intact.
  data.selection = std::move(selection);
  co_return data;
}

}  // namespace pexaro
