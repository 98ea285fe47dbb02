#pragma once
// The numbers and texts behind the profile's views, kept apart from GTK: the level ring's sizes,
// the heat map's geometry, compact figures, label contrast and which sections a page shows in
// which order.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/theme/color.h"
#include "core/utils/date_time.h"

namespace pexaro {

struct XpDayPoint;

namespace profile_view {

// ---- Level ring ------------------------------------------------------------------------------
double levelRingStroke(double size);
// The avatar inside the ring: the ring's inside less a 5 px margin each side.
double levelRingAvatar(double size);

// ---- Figures and colours ---------------------------------------------------------------------
// "999", "1.2K", "12.3K", "1.0M"; the unit is chosen after rounding (999 950 is "1.0M").
std::string compactNumber(int64_t value);
// Relative luminance (WCAG 2.0) of an opaque sRGB colour.
double relativeLuminance(Color colour);
// Dark text (#1A1A1A) on bright fills, white on the rest.
Color labelOn(Color fill);

// ---- Activity heat map -----------------------------------------------------------------------
// Days are counted as whole days since 1970-01-01 (calendar dates, no zone).
int64_t dayNumber(const CivilDateTime& date);
int64_t mondayOf(int64_t day);

struct HeatmapInput {
  std::vector<XpDayPoint> points;
  int64_t today = 0;       // day number of the study day
  int64_t thisMonday = 0;  // its week's Monday
};

struct HeatmapGeometry {
  int64_t firstMonday = 0;
  int64_t weeksSinceFirst = 0;
  double cell = 14;
  double step = 17;
  int columns = 52;              // k, before the first Monday limits it
  std::vector<int64_t> mondays;  // the columns shown, oldest first
  double gridWidth() const { return mondays.size() * step - 3; }
  double gridHeight() const { return 7 * step - 3; }
};

constexpr double kHeatGap = 3;
constexpr double kHeatLabelColumn = 26;

int64_t heatmapFirstMonday(const HeatmapInput& input);
// `innerWidth` ≤ 0 for an unbounded width is taken as 800 by the caller.
HeatmapGeometry heatmapGeometry(const HeatmapInput& input, double innerWidth);

struct HeatmapTotals {
  int64_t totalXp = 0;
  int64_t activeDays = 0;
  int64_t highestDay = 0;
};
HeatmapTotals heatmapTotals(const std::vector<XpDayPoint>& points);
// "Um dia ativo · 40 XP", "3 dias ativos · 1.2K XP".
std::string heatmapHeader(const HeatmapTotals& totals);
// "Último ano", "Desde 3 mar", "Desde mar 2025".
std::string heatmapPeriodLabel(int64_t firstMonday, int64_t today);
// The cell colour of a day's XP against the best day of the list.
Color heatmapCellColour(int64_t xp, int64_t highestDay);
// "qua, 5 de mar de 2025" and, for a day not after today, "120 XP" or "Sem atividade".
std::string heatmapTooltip(int64_t day, int64_t xp, int64_t today);
// The month label of a column: the month of a 1st among its seven days, else empty.
std::string heatmapMonthLabel(int64_t monday);
// The cell under a point of the grid, gaps belonging to the cell before them.
struct HeatCell {
  int column = 0, row = 0;
  bool operator==(const HeatCell&) const = default;
};
std::optional<HeatCell> heatmapCellAt(double x, double y, double step, int columns);

// ---- Sections --------------------------------------------------------------------------------
enum class Section {
  firstSteps,
  nextStep,
  playerCard,
  shelf,
  weekPulse,
  missions,
  glory,
  olympics,
  records,
  achievements,
  performance,
  activity,
  memberSince,
};

struct SectionPresence {
  bool owner = false;
  bool fresh = false;
  bool playerCard = false;  // the banner is built
  bool shelf = false, weekPulse = false, missions = false, glory = false, olympics = false,
       records = false, achievements = false, performance = false, activity = false,
       memberSince = false;
  bool has(Section s) const;
};

// The narrow column after the hero, in order.
std::vector<Section> mobileSections(const SectionPresence& p);

// One row of the wide page: a section alone, a pair (flexes) or a stack beside a section.
struct DesktopRow {
  std::vector<Section> left;  // stacked, 16 apart
  std::optional<Section> right;
  int flexA = 3, flexB = 2;
  bool operator==(const DesktopRow&) const = default;
};
std::vector<DesktopRow> desktopRows(const SectionPresence& p);

// "1/3 · Faltam 2 dias".
std::string missionsSummary(int completed, int total, int64_t daysRemaining);

// The accuracy colour of a performance bar.
Color accuracyColour(int64_t attempts, double accuracyPct);
// Halves away from zero.
int64_t roundPct(double value);

}  // namespace profile_view
}  // namespace pexaro
