#pragma once
// What the cycle dashboard's cards show, free of GTK: the week's pulse (rings, centre figure,
// facts), the weekday clock (averages, geometry, taps, caption), the topic lists' bars and
// statuses, the heat map's days, and the story card's figures.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/theme/color.h"
#include "core/widgets/dashboard/dash_format.h"
#include "core/widgets/dashboard/dash_heatmap_rules.h"
#include "features/screens/study_cycle/dashboard/models/dashboard_range.h"
#include "features/screens/study_cycle/dashboard/models/study_cycle_dashboard.h"

namespace pexaro {

namespace cycleicons {
// The cards' own icons, for the views that frame them.
inline constexpr char32_t kPulseCard = 0xE038;        // activity
inline constexpr char32_t kConsistencyCard = 0xE2B9;  // calendar-days
inline constexpr char32_t kTopTopicsCard = 0xE373;    // trophy
inline constexpr char32_t kNeglectedCard = 0xE193;    // alert-triangle
// Pieces inside the cards.
inline constexpr char32_t kCycle = 0xE54A;
inline constexpr char32_t kClock = 0xE087;
inline constexpr char32_t kQueue = 0xE4C3;  // list-todo
inline constexpr char32_t kFlame = 0xE0D2;
inline constexpr char32_t kBook = 0xE05E;        // "book" of the cycle icon table
inline constexpr char32_t kAllClear = 0xE38E;    // check-check
inline constexpr char32_t kWeekday = 0xE2BD;     // calendar-range
inline constexpr char32_t kBlocks = 0xE226;      // circle-check
inline constexpr char32_t kActiveDays = 0xE2B7;  // calendar-check
}  // namespace cycleicons

// ---- the week's pulse

struct HeroPulseFigures {
  double targetRatio = 0;  // not clamped: 1.35 is 135 %
  double queueRatio = 0;
  bool hasTarget = false;
};
HeroPulseFigures heroPulseFigures(const DashWeek& week);
// The rings' square: desktop clamp(190 s, 160, 230), mobile clamp(184 s, 165, 215).
double heroRingSize(double scaleFactor, bool wide);

// One ring at one moment: the progress arc's sweep and the gold overflow's, in radians.
struct PulseArc {
  double radius = 0, stroke = 0, sweep = 0, overflowSweep = 0;
};
// Outer (target) and inner (queue) rings of a square of `size` at fractions already multiplied
// by the intro's progress; the outer ring is a bare track without a target.
std::array<PulseArc, 2> pulseArcs(double size, double outerFraction, double innerFraction,
                                  bool hasTarget);

struct HeroCentre {
  std::string figure, caption;
  double size = 30;
};
// The centre figure at intro progress t (0..1).
HeroCentre heroCentre(const DashWeek& week, double t);

struct HeroFact {
  char32_t icon = 0;
  Color accent;
  std::string value, label;
};
std::vector<HeroFact> heroFacts(const DashWeek& week, const DashStreak& streak);

// ---- the weekday clock

struct WeekdayStats {
  std::array<std::int64_t, 7> average{};  // seconds, 0 = Sunday
  std::array<std::int64_t, 7> activeDays{};
  std::int64_t largest = 0;
  int best = 0;  // the first weekday with the largest average
};
// Later records of one weekday win; weekdays outside 0..6 are never read.
WeekdayStats weekdayStats(const std::vector<DashWeekday>& weekdays);

struct ClockGeometry {
  double cx = 0, cy = 0, labelRadius = 0, barRadius = 0, innerRadius = 0;
  static ClockGeometry of(double width, double height);
  // The wedge's outer radius for a fraction of the largest average at intro progress t.
  double wedgeRadius(double fraction, double t) const;
  // Sector i's centre angle on screen (radians clockwise from +x), and its wedge's start and
  // sweep (8 % of the sector empty on either side).
  static double sectorAngle(int weekday);
  static double wedgeStart(int weekday);
  static double wedgeSweep();
};
// The clock box's height: clamp(190 s, 160, 230).
double weekdayClockHeight(double scaleFactor);

// What a tap at (x, y) of a W x H clock box does: none clears the selection (a tap in the
// middle), otherwise the weekday whose sector holds the tap.
struct ClockTap {
  std::optional<int> weekday;
};
ClockTap weekdayClockTap(double width, double height, double x, double y);

std::string weekdayShortName(int weekday);  // "Dom" … "Sáb"
std::string weekdayFullName(int weekday);   // "Domingo" … "Sábado", index clamped
// "  ·  45min em média"
std::string weekdayAverageText(std::int64_t averageSeconds);
// "3 dias com estudo", or "nenhum dia com estudo neste período".
std::string weekdayActiveText(std::int64_t activeDays);

// ---- topic lists

// The first topic's time, at least 1.
std::int64_t topTopicsScale(const std::vector<DashTopic>& topics);
double topTopicFraction(const DashTopic& topic, std::int64_t scale);
Color topRankColour(int rank);

struct NeglectedStatus {
  std::string text;
  Color colour;
};
NeglectedStatus neglectedStatus(bool neverStudied, std::optional<std::int64_t> daysSince);
inline NeglectedStatus neglectedStatus(const DashTopic& topic) {
  return neglectedStatus(topic.never_studied, topic.daysSinceStudied());
}

// ---- consistency heat map

struct ConsistencyDays {
  std::map<DashDate, DashDay> records;  // the later record of a day wins
  DayValues values;                     // seconds of the days with time
};
ConsistencyDays consistencyDays(const std::vector<DashDay>& days);

// ---- story card

struct StoryWeekBar {
  double hours = 0;
  bool current = false;
  std::optional<std::string> label;  // day/month under bars 0, 3, 6 … and the last
};
// The last 14 weeks at most, in the order received.
std::vector<StoryWeekBar> storyWeekBars(const std::vector<DashWeek>& weeks);

// Where the labels of `bars` go under a chart `width` wide whose bars sit centred in equal
// slots: each centred under its bar but kept inside the chart. The last week's label always
// shows; an earlier one that would come closer than kStoryLabelGap to the next one shown is left
// out (at 14 bars the slot is narrower than a date, so bar 12 gives way to bar 13).
inline constexpr double kStoryLabelGap = 4;
struct StoryLabelPlace {
  std::size_t bar = 0;
  double x = 0, width = 0;  // the label's left edge from the chart's left, and its width
};
std::vector<StoryLabelPlace> storyWeekLabelPlaces(
    const std::vector<StoryWeekBar>& bars, double width,
    const std::function<double(const std::string&)>& textWidth);
struct StoryScale {
  double maxY = 0, gridStep = 0;
};
// m = the largest bar (at least 0.5 h): the axis runs to 1.18 m, grid lines every m / 2.
StoryScale storyWeeksScale(const std::vector<StoryWeekBar>& bars);

struct StorySubjectRow {
  std::string name, duration;
  double fraction = 0;
};
// The first three subjects, scaled by the first one's time.
std::vector<StorySubjectRow> storySubjectRows(const std::vector<DashSubject>& subjects);

std::string storyTitle(const std::optional<std::string>& name);
std::string storyHeroCaption(std::optional<double> adherence);

}  // namespace pexaro
