#pragma once
// What the focus dashboard's panels show, as plain values: texts, fractions and colours of the
// week hero, the key figures, the charts, the splits, the records, the analytics and the
// session views. The views draw these; nothing here touches GTK.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/theme/color.h"
#include "core/theme/palette.h"
#include "features/screens/timer/models/advanced_timer_analytics.h"
#include "features/screens/timer/models/focus_dashboard.h"
#include "features/screens/timer/models/timer_session_entry.h"

namespace pexaro::focus_panels {

inline constexpr uint32_t kGold = palette::kAccentGold.argb(), kGreen = palette::kSuccess.argb(),
                          kPurple = palette::kBrandPurple.argb(),
                          kDark = palette::kRaisedSurface.argb(),
                          kOrange = palette::kWarning.argb(), kGrey = palette::kTertiaryText.argb(),
                          kLightGrey = palette::kSecondaryText.argb(),
                          kLilac = palette::kLightPurple.argb(), kBlue = palette::kInfo.argb(),
                          kRed = palette::kErrorRed.argb();

// The study day today (UTC−3) as a date.
FocusDay studyDayToday();
// Day of the week of a local date, 0 Sunday .. 6 Saturday.
int weekdayOf(FocusDay day);
// "dom", "seg", … by 0 Sunday .. 6 Saturday; "domingo", "segunda", … in full.
const std::string& weekdayShort(int dow);
const std::string& weekdayFull(int dow);

// ---- Week hero

// Whole days from the week's start to `today`.
int64_t daysIntoWeek(const FocusWeek& week, FocusDay today);
std::string weekStatusLine(const FocusWeek& week, int64_t total, bool reached, FocusDay today);

struct BonusLine {
  std::string text;
  uint32_t colour = kGrey;
  char32_t icon = 0xE0F9;
};
// None without a goal.
std::optional<BonusLine> weekBonusLine(const FocusWeek& week, bool reached);

struct DayBar {
  int64_t value = 0;
  double height = 3;
  uint32_t colour = kDark;
  double opacity = 1;
  bool today = false;
  std::string letter;
  std::string tooltip;
};
// Sunday first; `area` is the tallest a bar may be.
std::vector<DayBar> weekDayBars(const FocusWeek& week, int64_t extraSeconds, FocusDay today,
                                double area);

// The ring's centre: "62%" over "da meta", or the total over "na semana".
std::pair<std::string, std::string> ringCentre(const FocusWeek& week, int64_t total);

// ---- Key figures

struct KpiSpec {
  char32_t icon = 0;
  std::string label;
  int64_t value = 0;
  // How the figure is written: a duration, a plain number or "n de days".
  enum class Format { duration, number, daysOf } format = Format::number;
  int64_t daysOf = 0;
  uint32_t colour = kGold;
  std::optional<double> delta;
  std::optional<std::vector<double>> spark;
  std::optional<std::string> hint;
  std::string formatted(double v) const;
};
std::vector<KpiSpec> buildFocusKpis(const FocusDashboard& dashboard,
                                    const std::string& comparisonLabel);
std::string pauseText(const FocusKpi& kpi);

// ---- Focus time chart

// Step of the value axis for the largest column, in seconds.
int64_t niceStep(int64_t maximum);
// Column width as a fraction of its slot for `count` columns over `width`.
double columnWidthFraction(double width, int count);
// Which of `count` date columns carry their label: at most about eight, evenly spaced from the
// first, and the last; a regular one closer to the last than the spacing gives way to it.
std::vector<bool> timeChartLabels(size_t count);

struct TimeChartColumn {
  FocusBucket bucket;
  uint32_t colour = kPurple;
  double opacity = 1;
  std::string axisLabel;
  std::string tooltipTitle, tooltipValue;
  std::optional<std::string> tooltipSessions;
};
struct TimeChartModel {
  std::vector<TimeChartColumn> columns;
  double average = 0;
  double goalLine = 0;
  int64_t maximum = 0;
  int64_t step = 600;
  std::optional<std::string> averageLabel;  // "média 1h05"
  std::optional<std::string> goalLabel;     // "ritmo da meta" / "meta"
};
FocusDay currentBucket(FocusGrain grain, FocusDay today);
TimeChartModel timeChartModel(const FocusDashboard& dashboard, FocusDay today);

// ---- Rhythm charts

struct PeakWindowResult {
  int start = 0;
  int64_t seconds = 0;
};
std::optional<PeakWindowResult> peakWindow(const std::vector<int64_t>& hours);

struct RhythmBar {
  double fraction = 0;
  bool highlighted = false;
  std::string tooltip;
  std::string axis;  // empty: no label
};
struct Insight {
  std::string label, value, detail;
};
struct RhythmChart {
  std::optional<Insight> insight;
  std::vector<RhythmBar> bars;
};
RhythmChart hoursChart(const std::vector<int64_t>& hours);
RhythmChart weekdayChart(const std::vector<FocusWeekdayStat>& weekdays);

// ---- Activity split and tags

struct BreakdownRow {
  std::string key;
  std::string label;
  std::string iconName;  // empty: no icon
  uint32_t colour = kLilac;
  std::string value, detail;
  double fraction = 0;
};
std::vector<BreakdownRow> activitySplitRows(const std::vector<FocusActivityStat>& activities,
                                            int limit);
std::vector<BreakdownRow> tagRows(const std::vector<FocusTagStat>& tags, int64_t focusSessions);

// ---- Records

struct Chase {
  std::string text;
  double progress = 0;
  bool beaten = false;
};
std::optional<Chase> chase(int64_t current, const std::optional<FocusRecord>& record,
                           const std::string& word);

struct RecordRow {
  char32_t icon = 0;
  std::string label;
  std::optional<std::string> value, detail;
  std::optional<Chase> chase;
  bool highlight = false;
};
std::vector<RecordRow> recordRows(const FocusRecords& records, bool live, int64_t todaySeconds,
                                  int64_t extraSeconds, int64_t weekSeconds, int currentYear);

struct RankingWeekBar {
  double fraction = 0;
  uint32_t colour = kDark;
  double opacity = 1;
  std::string label;  // "3º"; empty without a position
  bool podium = false;
  std::string tooltip;
  std::string date;
};
std::vector<RankingWeekBar> rankingWeekBars(const std::vector<FocusWeekResult>& weeks,
                                            int currentYear);

// ---- Analytics

std::string analyticsHour(int64_t h);
std::string analyticsMinutes(int64_t m);
struct MetricCard {
  char32_t icon = 0;
  std::string title, value, detail;
  uint32_t accent = kGold;
};
std::vector<MetricCard> analyticsCards(const AdvancedTimerAnalytics& a);
std::string analyticsSummary(const AdvancedTimerAnalytics& a);

// ---- Layout texts

std::string chartSubtitle(const FocusDashboard& dashboard, int currentYear);
// "Hoje", "Ontem" or "qua, 05/03" against the device's `today`.
std::string sessionDayLabel(FocusDay day, FocusDay today);
std::string consistencySubtitle(const FocusDashboard& dashboard, bool wide);

// ---- Sessions

std::string sessionRowDuration(int64_t minutes);      // "1h5m"
std::string sessionDetailsDuration(int64_t minutes);  // "1h 5min"
std::string hm(const DateTime& t);
// "14:05 → 14:55".
std::string sessionTimes(const TimerSessionEntry& s);
// "05/03/2025 às 14:30".
std::string sessionFullDateTime(const DateTime& start);
FocusDay localDayOf(const DateTime& t);

struct TableDayHeader {
  std::string title, summary;
};
// Groups of consecutive local dates in list order, with their headers.
struct SessionGroup {
  FocusDay day = 0;
  std::vector<size_t> indices;
  TableDayHeader header;
};
std::vector<SessionGroup> sessionGroups(const std::vector<TimerSessionEntry>& sessions,
                                        FocusDay studyToday, int currentYear);
struct SourceLabel {
  std::string label;
  char32_t icon = 0;
};
SourceLabel sessionSource(const std::optional<std::string>& source);
// The tags joined as "#a  #b".
std::string joinedTags(const std::vector<std::string>& tags);

}  // namespace pexaro::focus_panels
