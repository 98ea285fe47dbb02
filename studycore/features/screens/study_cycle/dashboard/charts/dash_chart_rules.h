#pragma once
// What the cycle dashboard's charts show, free of any display: the adherence chart's series and
// tooltip, the group rings' band, the intent bar's shares, the deadline pace and its verdict, and
// the subject bars. The widgets in adherence_chart.h and breakdown_charts.h draw these.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/theme/color.h"
#include "core/theme/palette.h"
#include "core/widgets/charts/cartesian_chart.h"
#include "core/widgets/charts/radial_bar.h"
#include "features/screens/study_cycle/dashboard/models/study_cycle_dashboard.h"

namespace pexaro::dashcharts {

// The cards' icons; an empty chart shows its card's.
inline constexpr char32_t kAdherenceIcon = 0xE2A3;  // chart-column
inline constexpr char32_t kGroupsIcon = 0xE52A;     // layers
inline constexpr char32_t kIntentsIcon = 0xE3C6;    // brain
inline constexpr char32_t kPaceIcon = 0xE296;       // hourglass
inline constexpr char32_t kSubjectsIcon = 0xE05E;   // book
inline constexpr char32_t kReachedIcon = 0xE226;    // circle-check

inline constexpr Color kPurple{palette::kBrandPurple};
inline constexpr Color kLilac{palette::kLightPurple};
inline constexpr Color kGold{palette::kAccentGold};
inline constexpr Color kGreen{palette::kSuccess};
inline constexpr Color kOrange{palette::kWarning};
inline constexpr Color kRed{palette::kErrorRed};
inline constexpr Color kGrey{palette::kTertiaryText};
inline constexpr Color kTrack{palette::kRaisedSurface};

// ---- Adherence ("Meta x realizado")

// Of a week's slot, the share its column takes: 46 px of it, within 12 % .. 62 %; 62 % when the
// width is unbounded (not above 0).
double adherenceColumnFraction(double availableWidth, std::size_t weeks);
double adherenceChartHeight(double scale);

inline constexpr std::size_t kAdherenceTimer = 0;  // series order: timer, by hand, target
// The chart's series over the weeks; the by-hand series only when some week has hand-logged
// time, the target line only when some week has a target.
charts::CartesianModel adherenceModel(const std::vector<DashWeek>& weeks, double availableWidth,
                                      bool zoomable);
charts::TooltipContent adherenceTooltip(const DashWeek& week);
// The week a tracking event points at: its own index, else the first of the grouped points.
std::optional<std::size_t> adherenceWeekOf(std::optional<std::size_t> pointIndex,
                                           const std::vector<std::size_t>& grouped,
                                           std::size_t weeks);

// ---- Group rings ("Por grupo")

std::vector<DashGroup> radialGroups(const std::vector<DashGroup>& groups);
bool radialRingsShown(const std::vector<DashGroup>& shown);
double radialBoxHeight(double scale);
// Percentages of the chart's radius.
double ringBand(std::size_t shown);
int ringInnerPercent(std::size_t shown);
double ringValue(const DashGroup& group);  // 0..100
charts::RadialBarModel radialModel(const std::vector<DashGroup>& shown);
// The percentage pill of a row; none without a target.
std::optional<std::string> groupPill(const DashGroup& group);

// ---- Intents ("Como você estuda")

struct IntentLook {
  std::string label;
  Color colour;
};
IntentLook intentLook(BlockIntent intent);
struct IntentSegment {
  BlockIntent intent = BlockIntent::teoria;
  std::int64_t seconds = 0;
  int flex = 1;  // of 1000 parts, at least 1
};
std::vector<IntentSegment> intentSegments(const std::vector<DashIntent>& intents);

// ---- Deadline pace ("Corrida contra o prazo")

double paceNewPerWeek(const DashPace& pace);
struct PaceVerdict {
  Color colour;
  char32_t icon = 0;
  std::string text;
};
PaceVerdict paceVerdict(const DashPace& pace);
struct PaceStat {
  std::string label, value;
  Color colour;
};
std::vector<PaceStat> paceStats(const DashPace& pace);
std::string paceDaysText(const DashPace& pace);
std::string paceSubtitle(const DashPace& pace);
std::string paceCoverageText(const DashPace& pace);
std::string paceWeeksText(const DashPace& pace);
// 0..1, what the bar and ring fill to.
double paceFill(const DashPace& pace);

// ---- Subjects ("Por matéria")

std::vector<DashSubject> rankedSubjects(const std::vector<DashSubject>& subjects,
                                        std::size_t limit);
std::int64_t subjectScaleMax(const std::vector<DashSubject>& shown);
std::optional<double> subjectRatio(const DashSubject& subject);
bool subjectReached(const DashSubject& subject);
Color subjectColour(const DashSubject& subject);
double subjectFill(const DashSubject& subject, std::int64_t scaleMax);
// The gold tick's left edge in a bar of `width`; none without a target.
std::optional<double> subjectTickLeft(const DashSubject& subject, std::int64_t scaleMax,
                                      double width);
// Where in the 900 ms a row's fill starts (0..0.4).
double subjectFillStart(std::size_t index);
// A row's fill at linear time t of the intro (0..1), before the fraction is applied.
double subjectFillProgress(std::size_t index, double t);

}  // namespace pexaro::dashcharts
