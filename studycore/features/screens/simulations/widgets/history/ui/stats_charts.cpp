/*
 * Builds the models for the statistics charts from plain point lists and wraps them in GTK boxes.
 * The three model functions share the axis, grid and text helpers at the top and touch no widget,
 * while the heights, bar widths and colours they use come from the rules in stats_rules. The
 * tooltip, label and bar width callbacks outlive the call that builds them, so they hold copies of
 * the points, formatters and counts. A box given too little data packs an inline notice and leaves
 * its chart or grid pointer null. The question grid differs in that it fills itself later, once
 * its width is known.
 */
#include "features/screens/simulations/widgets/history/ui/stats_charts.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <fmt/format.h>
#include <glibmm/main.h>

#include "core/widgets/interaction.h"
#include "features/screens/simulations/widgets/history/ui/stats_ui.h"
#include "features/screens/simulations/widgets/shared/sim_kit.h"

namespace pexaro {

namespace {

using namespace stats_colours;

constexpr char32_t kChartEmptyIcon = 0xE068;
constexpr char32_t kTrendEmptyIcon = 0xE2A5;  // chart-line

charts::AxisTextStyle statsAxisStyle(StatsSizing z) {
  charts::AxisTextStyle s;
  s.colour = kGrey;
  s.size = 9.5 * z.text;
  s.lineHeight = 1.1;
  return s;
}

charts::TextRun statsRun(std::string text, Color colour, double size, int weight) {
  return charts::TextRun{std::move(text), colour, size, weight};
}

// The axis starts at 0 and ends at `top`, with a mark at each `interval`. The formatter is moved
// into the axis, so a caller that needs it again has to pass a copy.
charts::ValueAxisModel statsValueAxis(double top, double interval,
                                      std::function<std::string(double)> label, StatsSizing z) {
  charts::ValueAxisModel v;
  v.axis = charts::ValueAxis{0, top, interval, std::move(label)};
  v.style = statsAxisStyle(z);
  v.reserved = 34;
  v.gap = 4;
  return v;
}

charts::GridStyle statsGrid() {
  charts::GridStyle g;
  g.colour = kGridLine;
  g.width = 1;
  g.dash = {4, 5};
  return g;
}

}  // namespace

StatsSizing StatsSizing::of(const Responsive& r) {
  return {r.scaleFactor(), r.text(1)};
}

// Needs no display, so it can be tested alone. `format` serves both the value axis and the
// tooltip, which keeps the unit the same in both. `average` is taken as given and not computed
// from `points`, so the caller decides which questions count in it.
charts::BarChartModel statsQuestionBarModel(const std::vector<QuestionPoint>& points,
                                            std::function<std::string(double)> format,
                                            std::optional<double> maxY, double average,
                                            StatsSizing z) {
  charts::BarChartModel model;
  const double top = questionChartTop(points, maxY);
  // A quarter of the top gives four equal steps. With 50 as the largest value and no `maxY`, the
  // top is 61 and the marks lie 15.25 apart.
  model.valueAxis = statsValueAxis(top, top / 4, format, z);
  model.grid = statsGrid();
  model.categories.height = 20 * z.scale;
  model.categories.gap = 5;
  const int step = charts::labelStep(points.size(), 10);
  for (std::size_t i = 0; i < points.size(); ++i) {
    // A point without a label still pushes an empty entry, so that entry i of the labels belongs
    // to bar group i. Skipping it would shift the later numbers onto the wrong bars.
    if (charts::isLabelled(i, points.size(), step))
      model.categories.labels.push_back(
          charts::CategoryLabel{std::to_string(points[i].number), statsAxisStyle(z)});
    else
      model.categories.labels.push_back(std::nullopt);
  }
  model.extraLines.push_back(charts::ExtraLine{average, kLightBlue.withOpacity(0.7), 1.4, {6, 4}});
  for (const auto& p : points) {
    const Color c = questionBarColour(p);
    charts::BarRod rod;
    // A blank question gets a sliver of 1.2% of the axis instead of its stored value, for example
    // 0.6 on an axis that ends at 50. The bar stays visible and can't be read as a real
    // measurement.
    rod.value = p.blank ? top * 0.012 : p.value;
    rod.bottom = c.withOpacity(0.55);
    rod.top = c;
    rod.background = p.shadow;
    rod.backgroundColour = kRaised;
    model.groups.push_back(charts::BarGroup{{rod}, 0});
  }
  const std::size_t count = points.size();
  // The count is captured by value because the chart asks for the bar width later, when it knows
  // its own, and `points` belongs to the caller.
  model.rodWidth = [count](double w) { return questionBarWidth(count, w); };
  model.topRadiusFactor = 0.32;
  model.touchThreshold = 4;
  model.tooltipStyle = charts::TooltipStyle{};
  model.curve = curves::easeOutQuart;
  // The second index, the rod inside the group, has no name because each group here holds a single
  // rod. The points are copied in, so the tooltip doesn't depend on the caller's vector.
  model.tooltip = [points, format, z](std::size_t g, std::size_t) {
    charts::RichText t;
    // A group index past the last point yields an empty text instead of reading outside the
    // vector.
    if (g >= points.size()) return t;
    const auto& p = points[g];
    t.push_back(statsRun(fmt::format("Questão {}\n", p.number), kWhite, 11 * z.text, 700));
    t.push_back(
        statsRun(p.blank ? "em branco" : format(p.value), questionBarColour(p), 13 * z.text, 800));
    // The break comes before each extra line, so the text never ends in an empty line, whether or
    // not a point has extra lines.
    for (const auto& line : p.lines)
      t.push_back(statsRun("\n" + line, kLightGrey, 10 * z.text, 400));
    return t;
  };
  return model;
}

// Rounds the mean to a whole number for the legend: 60, 75 and 80 with the unit "%" give "média
// destes 3: 72%". An empty list gives a mean of 0 instead of dividing by zero.
std::string statsTrendMeanLabel(const std::vector<TrendPoint>& points, const std::string& unit) {
  double sum = 0;
  for (const auto& p : points) sum += p.value;
  const double mean = points.empty() ? 0 : sum / static_cast<double>(points.size());
  return fmt::format("média destes {}: {}{}", points.size(), statsNearest(mean), unit);
}

// The axis is fixed at 0 to 100 in steps of 25, so the values are expected to be percentages
// whatever `unit` says. Values, labels and dots are filled with one entry per point and share the
// same index.
charts::LineChartModel statsTrendModel(const std::vector<TrendPoint>& points, Color colour,
                                       const std::string& unit, StatsSizing z) {
  charts::LineChartModel model;
  model.valueAxis = statsValueAxis(
      100, 25, [unit](double v) { return std::to_string(statsNearest(v)) + unit; }, z);
  model.grid = statsGrid();
  model.categories.height = 22 * z.scale;
  model.categories.gap = 6;
  const int step = charts::labelStep(points.size(), 6);
  double sum = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    sum += points[i].value;
    model.values.push_back(points[i].value);
    if (charts::isLabelled(i, points.size(), step))
      model.categories.labels.push_back(charts::CategoryLabel{points[i].label, statsAxisStyle(z)});
    else
      model.categories.labels.push_back(std::nullopt);
  }
  // The line is drawn at the unrounded mean, while statsTrendMeanLabel shows it rounded. Both
  // average the same points, so a change to one calculation has to be made in the other too.
  const double mean = points.empty() ? 0 : sum / static_cast<double>(points.size());
  model.extraLines.push_back(charts::ExtraLine{mean, kGrey.withOpacity(0.5), 1, {6, 4}});
  // Only the first highlighted point gets the large gold dot, even if several carry the flag. The
  // tooltip goes by the flag of its own point instead.
  const auto highlighted =
      std::find_if(points.begin(), points.end(), [](const TrendPoint& p) { return p.highlight; });
  for (std::size_t i = 0; i < points.size(); ++i) {
    const bool gold =
        highlighted != points.end() && static_cast<std::size_t>(highlighted - points.begin()) == i;
    model.dots.push_back(gold ? charts::LineDot{6, kGold, 2.5, kCardFace}
                              : charts::LineDot{3.5, colour, 0, kCardFace});
  }
  model.smoothness = 0.26;
  model.lineWidth = 3;
  model.lineStart = colour.withOpacity(0.55);
  model.lineEnd = colour;
  model.areaTop = colour.withOpacity(0.30);
  model.areaBottom = colour.withOpacity(0);
  model.touchWithin = 10;
  model.curve = curves::easeOutCubic;
  model.tooltip = [points, colour, unit, z](std::size_t i) {
    charts::RichText t;
    if (points.empty()) return t;
    // An index past the end falls back to the last point. The empty list must be ruled out before
    // this, because `size() - 1` would wrap around to a huge number.
    const auto& p = points[std::min(i, points.size() - 1)];
    t.push_back(statsRun(std::to_string(statsNearest(p.value)) + unit + "\n",
                         p.highlight ? kGold : colour, 13 * z.text, 800));
    for (const auto& line : p.lines)
      t.push_back(statsRun(line + "\n", kLightGrey, 10 * z.text, 400));
    // No break after the last line.
    if (!t.empty() && !t.back().text.empty() && t.back().text.back() == '\n')
      t.back().text.pop_back();
    return t;
  };
  return model;
}

// Each bucket becomes a group of one or two rods: the student's rate first, then the expected rate
// if there is one. The axis is fixed at 0 to 100, so charts of different exams can be compared by
// eye.
charts::BarChartModel statsDifficultyModel(const std::vector<DifficultyBucket>& buckets,
                                           StatsSizing z) {
  charts::BarChartModel model;
  model.valueAxis = statsValueAxis(
      100, 25, [](double v) { return std::to_string(statsNearest(v)) + "%"; }, z);
  model.grid = statsGrid();
  model.categories.height = 26 * z.scale;
  model.categories.gap = 6;
  for (const auto& b : buckets) {
    charts::AxisTextStyle st = statsAxisStyle(z);
    st.weight = 600;
    // The label colours change at the same levels as difficultyWord: up to 3 mint, 4 to 6 gold, 7
    // and above violet. If those limits move, this line has to follow, or the label and the
    // tooltip word will disagree.
    st.colour = b.level >= 7 ? kViolet : b.level >= 4 ? kGold : kMint;
    model.categories.labels.push_back(charts::CategoryLabel{fmt::format("Nível {}", b.level), st});
    charts::BarGroup g;
    g.rodSpace = 4;
    const Color c = statsScoreColor(b.pct);
    charts::BarRod you;
    you.value = static_cast<double>(b.pct);
    you.bottom = c.withOpacity(0.5);
    you.top = c;
    g.rods.push_back(you);
    // Without an expected rate the group keeps a single rod. Adding one of height 0 would read as
    // "nobody is expected to get it right".
    if (b.expectedPct) {
      charts::BarRod expected;
      expected.value = static_cast<double>(*b.expectedPct);
      expected.bottom = expected.top = kGrey.withOpacity(0.35);
      g.rods.push_back(expected);
    }
    model.groups.push_back(g);
  }
  const std::size_t count = buckets.size();
  model.rodWidth = [count](double w) { return difficultyBarWidth(w, count); };
  model.topRadiusFactor = 0.3;
  model.touchThreshold = 4;
  model.curve = curves::easeOutQuart;
  // The rod index is ignored on purpose: both rods of a group show the same text, with the two
  // rates side by side.
  model.tooltip = [buckets, z](std::size_t g, std::size_t) {
    charts::RichText t;
    if (g >= buckets.size()) return t;
    const auto& b = buckets[g];
    const double level = static_cast<double>(b.level);
    t.push_back(statsRun(fmt::format("Dificuldade {} · {}\n", b.level, difficultyWord(level)),
                         kWhite, 11 * z.text, 700));
    t.push_back(statsRun(fmt::format("você {}%", b.pct), statsScoreColor(b.pct), 12 * z.text, 800));
    if (b.expectedPct)
      t.push_back(
          statsRun(fmt::format("  ·  esperado {}%", *b.expectedPct), kLightGrey, 10 * z.text, 400));
    t.push_back(statsRun(fmt::format("\n{} de {} questões", b.correct, b.total), kLightGrey,
                         10 * z.text, 400));
    return t;
  };
  return model;
}

// ---- Widgets

StatsQuestionBarChart::StatsQuestionBarChart(const Responsive& r,
                                             const std::vector<QuestionPoint>& points,
                                             std::function<std::string(double)> format,
                                             std::optional<double> maxY, double average,
                                             const std::string& averageLabel, double height)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("stats-question-bar-chart");
  // After this early return `chart_` is still null, so a user of chart() has to check it first.
  if (points.empty()) {
    pack_start(*Gtk::make_managed<StatsInlineEmpty>(r, "Nenhuma questão registrada nesta prova.",
                                                    kChartEmptyIcon),
               Gtk::PACK_SHRINK);
    return;
  }
  pack_start(*statsAverageLegend(r, averageLabel, kLightBlue), Gtk::PACK_SHRINK);
  chart_ = Gtk::make_managed<charts::BarChartView>(
      statsQuestionBarModel(points, std::move(format), maxY, average, StatsSizing::of(r)),
      height * r.scaleFactor());
  pack_start(*chart_, Gtk::PACK_SHRINK);
}

StatsTrendChart::StatsTrendChart(const Responsive& r, const std::vector<TrendPoint>& points,
                                 Color colour, double height, const std::string& unit)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("stats-trend-chart");
  // A line needs two points, so a single exam shows the notice and leaves chart() null. The model
  // function has no such limit.
  if (points.size() < 2) {
    pack_start(*Gtk::make_managed<StatsInlineEmpty>(
                   r, "Faça mais um simulado para a linha de evolução aparecer.", kTrendEmptyIcon),
               Gtk::PACK_SHRINK);
    return;
  }
  pack_start(*statsAverageLegend(r, statsTrendMeanLabel(points, unit), kGrey), Gtk::PACK_SHRINK);
  chart_ = Gtk::make_managed<charts::LineChartView>(
      statsTrendModel(points, colour, unit, StatsSizing::of(r)), height * r.scaleFactor());
  pack_start(*chart_, Gtk::PACK_SHRINK);
}

StatsDifficultyChart::StatsDifficultyChart(const Responsive& r,
                                           const std::vector<DifficultyBucket>& buckets,
                                           double height)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("stats-difficulty-chart");
  if (buckets.empty()) {
    pack_start(*Gtk::make_managed<StatsInlineEmpty>(
                   r, "Nenhuma questão com dificuldade catalogada neste recorte.", kChartEmptyIcon),
               Gtk::PACK_SHRINK);
    return;
  }
  chart_ = Gtk::make_managed<charts::BarChartView>(
      statsDifficultyModel(buckets, StatsSizing::of(r)), height * r.scaleFactor());
  pack_start(*chart_, Gtk::PACK_SHRINK);
}

StatsQuestionGrid::StatsQuestionGrid(const Responsive& r, const std::vector<QuestionCell>& cells,
                                     std::function<void(const QuestionCell&)> onTap)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("stats-question-grid");
  if (cells.empty()) {
    pack_start(
        *Gtk::make_managed<StatsInlineEmpty>(r, "Prova sem questões registradas.", kChartEmptyIcon),
        Gtk::PACK_SHRINK);
    return;
  }
  // Decided by the window width, not by the width of the grid, which is unknown here. It selects
  // the minimum cell size in questionGridLayout.
  const bool wide = r.width() >= 600;
  grid_ = Gtk::make_managed<StatsFlowGrid>([wide](double w) { return questionGridLayout(w, wide); },
                                           7, true);
  // The callback is held through a shared pointer, so the cells refer to one function object
  // instead of each keeping its own copy. It may be empty, which is why the cell tests it before
  // calling.
  auto tap = std::make_shared<std::function<void(const QuestionCell&)>>(std::move(onTap));
  // The cells enter row after row, so they are made once the grid knows its width (and with it
  // the row of each cell).
  auto built = std::make_shared<bool>(false);
  grid_->signal_size_allocate().connect(
      [this, r, cells, tap, built](Gtk::Allocation& a) {
        // Allocations come again with each new layout, and the shared flag lets only the first
        // useful one build the cells. A width of 1 or less says nothing about the number of
        // columns, so it doesn't use up that one chance.
        if (*built || a.get_width() <= 1) return;
        *built = true;
        // At least 1, because the row number below divides by it. Adding children while sizes are
        // being handed out would ask for a new layout in the middle of the current one, so the
        // cells are built just before the next frame.
        const int perRow = std::max(1, grid_->layoutFor(a.get_width()).perRow);
        // The grid may be gone by then (its page closed at once).
        beforeNextFrame([this, alive = widgetLifetime(*this), r, cells, tap, perRow] {
          if (!alive) return;
          for (std::size_t i = 0; i < cells.size(); ++i) {
            // Each tap handler owns a copy of its cell, since the captured list goes away with the
            // handlers that hold it.
            const QuestionCell c = cells[i];
            auto* view = Gtk::make_managed<StatsQuestionCellView>(r, c, [tap, c] {
              if (*tap) (*tap)(c);
            });
            // Integer division turns the position into a row: with 6 cells per row, positions 0 to
            // 5 are row 0 and 6 to 11 are row 1. A later resize may move cells to other rows but
            // doesn't change these numbers.
            grid_->append(
                *Gtk::make_managed<SimEntrance>(*view, static_cast<int>(i) / perRow, 8, 0));
          }
          // The cells arrive after the page was first shown, and GTK widgets start hidden, so they
          // must be shown here.
          grid_->show_all();
        });
      },
      true);
  pack_start(*grid_, Gtk::PACK_SHRINK);
}

}  // namespace pexaro
