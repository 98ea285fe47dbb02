#pragma once
// The boards of a profile page, each built from its record alone: the activity heat map, the
// week pulse, the weekly missions, the next step, the performance section and the XP chart.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>

#include "core/theme/color.h"
#include "core/widgets/kit_widgets.h"

namespace pexaro {

struct XpDayPoint;
struct ProfilePulse;
struct WeeklyMissionsData;
struct WeeklyMission;
struct ProfileNextStep;
struct PerformanceBreakdown;
struct PerformanceSlice;
class XpComparisonData;
class LookMemory;

// Weeks as columns (Monday on top), one painted cell per day, with its header, months, legend
// and the day read-out.
class ProfileActivityHeatmap : public Gtk::Box {
 public:
  explicit ProfileActivityHeatmap(std::vector<XpDayPoint> points);
  ~ProfileActivityHeatmap() override;
  int columns() const;
  double cellSize() const;
  std::string headerText() const;
  std::string periodText() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

Gtk::Widget* weekPulseBoard(const ProfilePulse& pulse, Color accent, bool wide);

Gtk::Widget* missionsSummary(const WeeklyMissionsData& data);
// `memory`: what the page showed of each tile before, so that a changed tile eases to its look.
Gtk::Widget* weeklyMissionsBoard(const WeeklyMissionsData& data,
                                 const std::optional<std::string>& claimingCode, Color accent,
                                 bool wide, std::function<void(std::string)> onClaim,
                                 const LookMemory* memory = nullptr);

// `pillFits`: the window is at least 480 wide, so the call to action shows its label.
Gtk::Widget* nextStepCard(const ProfileNextStep& step, bool wide, std::function<void()> onAct,
                          bool busy, bool pillFits);

Gtk::Widget* performanceSection(const PerformanceBreakdown& breakdown, Color accent, bool owner,
                                std::function<void(const PerformanceSlice&)> onPractise);

Gtk::Widget* profileXpChart(const XpComparisonData& data, const std::string& otherUsername,
                            bool wide, Color accent);

}  // namespace pexaro
