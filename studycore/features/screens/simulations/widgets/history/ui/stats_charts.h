#pragma once
// The four statistics charts: seconds or room accuracy per question, the score trend, accuracy by
// difficulty against the expected rate, and the tappable question map. The chart models are built
// by pure functions (testable without a display); the widgets add the legends and empty boxes.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>

#include "core/utils/responsive.h"
#include "core/widgets/charts/chart_view.h"
#include "features/screens/simulations/widgets/history/ui/stats_rules.h"

namespace pexaro {

class StatsFlowGrid;

// Scale factor and text scale of the window class, for the pure builders.
struct StatsSizing {
  double scale = 1;
  double text = 1;
  static StatsSizing of(const Responsive& r);
};

charts::BarChartModel statsQuestionBarModel(const std::vector<QuestionPoint>& points,
                                            std::function<std::string(double)> format,
                                            std::optional<double> maxY, double average,
                                            StatsSizing z);
charts::LineChartModel statsTrendModel(const std::vector<TrendPoint>& points, Color colour,
                                       const std::string& unit, StatsSizing z);
charts::BarChartModel statsDifficultyModel(const std::vector<DifficultyBucket>& buckets,
                                           StatsSizing z);
// "média destes 5: 72%".
std::string statsTrendMeanLabel(const std::vector<TrendPoint>& points, const std::string& unit);

class StatsQuestionBarChart : public Gtk::Box {
 public:
  StatsQuestionBarChart(const Responsive& r, const std::vector<QuestionPoint>& points,
                        std::function<std::string(double)> format, std::optional<double> maxY,
                        double average, const std::string& averageLabel, double height);
  charts::BarChartView* chart() const { return chart_; }

 private:
  charts::BarChartView* chart_ = nullptr;
};

class StatsTrendChart : public Gtk::Box {
 public:
  StatsTrendChart(const Responsive& r, const std::vector<TrendPoint>& points, Color colour,
                  double height, const std::string& unit);
  charts::LineChartView* chart() const { return chart_; }

 private:
  charts::LineChartView* chart_ = nullptr;
};

class StatsDifficultyChart : public Gtk::Box {
 public:
  StatsDifficultyChart(const Responsive& r, const std::vector<DifficultyBucket>& buckets,
                       double height);
  charts::BarChartView* chart() const { return chart_; }

 private:
  charts::BarChartView* chart_ = nullptr;
};

class StatsQuestionGrid : public Gtk::Box {
 public:
  StatsQuestionGrid(const Responsive& r, const std::vector<QuestionCell>& cells,
                    std::function<void(const QuestionCell&)> onTap);
  StatsFlowGrid* grid() const { return grid_; }

 private:
  StatsFlowGrid* grid_ = nullptr;
};

}  // namespace pexaro
