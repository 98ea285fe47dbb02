#include "core/widgets/charts/cartesian_chart.h"

#include <algorithm>
#include <cmath>

namespace pexaro::charts {

namespace {

constexpr double kCartesianLegendIconGap = 5;
constexpr double kCartesianLegendItemGap = 14;
constexpr double kCartesianLegendLineGap = 4;
constexpr double kCartesianLegendBottom = 10;
constexpr double kCartesianPlotTop = 6;  // room for the top value label
constexpr double kCartesianPlotRight = 4;
constexpr double kCartesianAxisGap = 4;
constexpr double kCartesianLabelGap = 6;  // between two category labels at least

double cartesianLegendLineHeight(const CartesianModel& m) {
  return std::max(m.legendIcon, m.legendStyle.size * 1.5);
}

double cartesianEstimate(const std::string& text, const ChartTextStyle& style) {
  // Counts code points: each about 0.56 of the font size.
  std::size_t chars = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++chars;
  return static_cast<double>(chars) * style.size * 0.56;
}

}  // namespace

ValueAxis niceAxis(double max) {
  ValueAxis axis;
  axis.min = 0;
  if (!(max > 0) || !std::isfinite(max)) {
    axis.max = 1;
    axis.interval = 0.25;
    return axis;
  }
  const double raw = max / 4;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  double step = 10 * magnitude;
  for (double k : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (raw <= k * magnitude * (1 + 1e-9)) {
      step = k * magnitude;
      break;
    }
  axis.interval = step;
  axis.max = std::ceil(max / step - 1e-9) * step;
  if (axis.max < max) axis.max += step;
  return axis;
}

CartesianChart::CartesianChart() : measure_(cartesianEstimate) {}

void CartesianChart::setModel(CartesianModel model) {
  const std::size_t before = model_.categories.size();
  model_ = std::move(model);
  const double n = static_cast<double>(model_.categories.size());
  if (model_.categories.size() != before || !model_.zoomable || span_ <= 0) {
    start_ = 0;
    span_ = n;
  } else {
    span_ = std::clamp(span_, minSpan(), n);
    start_ = clampStart(start_, span_);
  }
  if (tracked_ && *tracked_ >= model_.categories.size()) tracked_.reset();
}

bool CartesianChart::hidden(std::size_t series) const {
  return series < model_.series.size() && hiddenNames_.count(model_.series[series].name) > 0;
}

void CartesianChart::toggle(std::size_t series) {
  if (series >= model_.series.size()) return;
  const auto& name = model_.series[series].name;
  if (!hiddenNames_.erase(name)) hiddenNames_.insert(name);
}

double CartesianChart::minSpan() const {
  const double n = static_cast<double>(model_.categories.size());
  return std::min(n, std::max(1.0, model_.minSpan));
}

double CartesianChart::clampStart(double start, double span) const {
  const double n = static_cast<double>(model_.categories.size());
  return std::clamp(start, 0.0, std::max(0.0, n - span));
}

bool CartesianChart::zoomed() const {
  return span_ + 1e-9 < static_cast<double>(model_.categories.size());
}

void CartesianChart::zoomAt(const CartesianLayout& l, double x, double factor) {
  if (!model_.zoomable || model_.categories.empty() || !(factor > 0) || !(l.plot.w > 0)) return;
  const double n = static_cast<double>(model_.categories.size());
  const double at = std::clamp((x - l.plot.x) / l.plot.w, 0.0, 1.0);
  const double anchor = start_ + at * span_;  // the category under x stays under x
  const double span = std::clamp(span_ / factor, minSpan(), n);
  span_ = span;
  start_ = clampStart(anchor - at * span, span);
}

void CartesianChart::panBy(const CartesianLayout& l, double dx) {
  if (!model_.zoomable || !(l.slot > 0)) return;
  start_ = clampStart(start_ - dx / l.slot, span_);
}

void CartesianChart::resetWindow() {
  start_ = 0;
  span_ = static_cast<double>(model_.categories.size());
}

TooltipContent CartesianChart::trackedTooltip() const {
  if (!tracked_ || !model_.tooltip || *tracked_ >= model_.categories.size()) return {};
  return model_.tooltip(*tracked_);
}

std::chrono::milliseconds CartesianChart::introLength() const {
  std::chrono::milliseconds longest{0};
  for (const auto& s : model_.series) longest = std::max(longest, s.duration);
  return longest;
}

double CartesianChart::seriesProgress(std::size_t series) const {
  if (intro_ >= 1 || series >= model_.series.size()) return 1;
  const double total = static_cast<double>(introLength().count());
  const double own = static_cast<double>(model_.series[series].duration.count());
  if (!(own > 0) || !(total > 0)) return 1;
  return curves::easeOutQuart(std::clamp(intro_ * total / own, 0.0, 1.0));
}

CartesianLayout CartesianChart::layout(double w, double h) const {
  CartesianLayout out;
  out.width = w;
  out.height = h;
  const auto& m = model_;
  // Legend: items from the start, wrapping onto further lines.
  double top = 0;
  if (m.legend && !m.series.empty()) {
    const double lineH = cartesianLegendLineHeight(m);
    double x = 0, y = 0;
    for (std::size_t i = 0; i < m.series.size(); ++i) {
      const double itemW =
          m.legendIcon + kCartesianLegendIconGap + measure_(m.series[i].name, m.legendStyle);
      if (x > 0 && x + itemW > w) {
        x = 0;
        y += lineH + kCartesianLegendLineGap;
      }
      out.legend.push_back({i, Rect{x, y, itemW, lineH}, hidden(i)});
      x += itemW + kCartesianLegendItemGap;
    }
    top = y + lineH + kCartesianLegendBottom;
  }
  const double left = m.valueAxisWidth + kCartesianAxisGap;
  out.plot = Rect{left, top + kCartesianPlotTop, std::max(0.0, w - left - kCartesianPlotRight),
                  std::max(0.0, h - top - kCartesianPlotTop - m.categoryHeight)};
  const std::size_t n = m.categories.size();
  if (n == 0 || !(span_ > 0)) {
    out.axis = niceAxis(0);
    out.axis.label = m.valueLabel;
    return out;
  }
  // The axis covers every category, so it holds still while the window moves.
  double top_value = 0;
  std::vector<double> stack(n, 0);
  for (std::size_t s = 0; s < m.series.size(); ++s) {
    if (hidden(s)) continue;
    const auto& series = m.series[s];
    for (std::size_t c = 0; c < n && c < series.values.size(); ++c) {
      if (!series.values[c]) continue;
      const double v = std::max(0.0, *series.values[c]);
      if (series.kind == SeriesKind::stackedColumn) {
        stack[c] += v;
        top_value = std::max(top_value, stack[c]);
      } else {
        top_value = std::max(top_value, v);
      }
    }
  }
  out.axis = niceAxis(top_value);
  out.axis.label = m.valueLabel;
  out.slot = out.plot.w / span_;
  const double slot = out.slot;
  auto slotLeft = [&](std::size_t c) {
    return out.plot.x + (static_cast<double>(c) - start_) * slot;
  };
  const std::size_t first = static_cast<std::size_t>(std::max(0.0, std::floor(start_)));
  const std::size_t last = std::min(n, static_cast<std::size_t>(std::ceil(start_ + span_)));
  // Columns, stacked from 0 upwards in series order.
  const double colW = slot * std::clamp(m.columnFraction, 0.0, 1.0);
  std::vector<double> height(n, 0);
  for (std::size_t s = 0; s < m.series.size(); ++s) {
    const auto& series = m.series[s];
    if (series.kind != SeriesKind::stackedColumn || hidden(s)) continue;
    const double p = seriesProgress(s);
    for (std::size_t c = first; c < last && c < series.values.size(); ++c) {
      if (!series.values[c]) continue;
      const double v = std::max(0.0, *series.values[c]) * p;
      const double y0 = out.axis.toY(height[c], out.plot);
      height[c] += v;
      const double y1 = out.axis.toY(height[c], out.plot);
      ColumnBox box;
      box.series = s;
      box.category = c;
      box.box = Rect{slotLeft(c) + (slot - colW) / 2, std::min(y0, y1), colW, std::abs(y0 - y1)};
      box.colour = c < series.pointColours.size() && series.pointColours[c]
                       ? *series.pointColours[c]
                       : series.colour;
      box.topRadius = std::min(series.topRadius, std::min(colW / 2, box.box.h));
      out.columns.push_back(box);
    }
  }
  // Step lines: a level run across each present point's slot, a riser between neighbours.
  for (std::size_t s = 0; s < m.series.size(); ++s) {
    const auto& series = m.series[s];
    if (series.kind != SeriesKind::stepLine || hidden(s)) continue;
    std::vector<std::vector<Point>> runs;
    std::vector<Point> run;
    const std::size_t from = first > 0 ? first - 1 : 0;
    const std::size_t to = std::min(n, last + 1);
    for (std::size_t c = from; c < to; ++c) {
      const bool present = c < series.values.size() && series.values[c].has_value();
      if (!present) {
        if (!run.empty()) runs.push_back(std::move(run));
        run.clear();
        continue;
      }
      const double y = out.axis.toY(std::max(0.0, *series.values[c]), out.plot);
      const double x0 = slotLeft(c), x1 = x0 + slot;
      run.push_back({x0, y});
      run.push_back({x1, y});
      if (series.markers && c >= first && c < last)
        out.markers.push_back({s, c, Point{x0 + slot / 2, y}});
    }
    if (!run.empty()) runs.push_back(std::move(run));
    out.lines.emplace_back(s, std::move(runs));
    out.lineReveal = std::min(out.lineReveal, seriesProgress(s));
  }
  // Category labels: every step-th (counted from the first category, so a pan keeps them put)
  // where they neither crowd nor overlap.
  double widest = 0;
  for (std::size_t c = first; c < last; ++c)
    widest = std::max(widest, measure_(m.categories[c], m.categoryStyle));
  const double visible = std::max(1.0, span_);
  const double allowed = std::max(1.0, std::floor(out.plot.w / 100 * m.labelsPer100));
  std::size_t step = static_cast<std::size_t>(std::ceil(visible / allowed - 1e-9));
  if (slot > 0)
    step = std::max(
        step, static_cast<std::size_t>(std::ceil((widest + kCartesianLabelGap) / slot - 1e-9)));
  step = std::max<std::size_t>(step, 1);
  for (std::size_t c = first; c < last; ++c) {
    if (c % step != 0) continue;
    const double x = slotLeft(c) + slot / 2;
    if (x < out.plot.x || x > out.plot.right()) continue;
    out.labels.push_back({c, x});
  }
  return out;
}

std::optional<std::size_t> CartesianChart::legendAt(const CartesianLayout& l, Point p) const {
  for (const auto& item : l.legend) {
    // A little slack around the item, as a finger lands.
    const Rect r{item.box.x - 3, item.box.y - 3, item.box.w + 6, item.box.h + 6};
    if (r.contains(p)) return item.series;
  }
  return std::nullopt;
}

std::optional<std::size_t> CartesianChart::categoryAt(const CartesianLayout& l, double x) const {
  if (!(l.slot > 0) || x < l.plot.x || x > l.plot.right()) return std::nullopt;
  const double c = start_ + (x - l.plot.x) / l.slot;
  if (c < 0 || c >= static_cast<double>(model_.categories.size())) return std::nullopt;
  return static_cast<std::size_t>(c);
}

std::optional<ColumnBox> CartesianChart::columnAt(const CartesianLayout& l, Point p) const {
  if (!l.plot.contains(p)) return std::nullopt;
  for (const auto& c : l.columns)
    if (c.box.contains(p)) return c;
  return std::nullopt;
}

CartesianChart::TapResult CartesianChart::tap(const CartesianLayout& l, Point p) {
  TapResult out;
  if (const auto s = legendAt(l, p)) {
    toggle(*s);
    out.legend = true;
    return out;
  }
  if (p.y < l.plot.y - kCartesianPlotTop || p.y > l.plot.bottom() + model_.categoryHeight)
    return out;
  out.category = categoryAt(l, p.x);
  tracked_ = out.category;
  if (const auto c = columnAt(l, p); c && model_.series[c->series].tappable) out.column = c;
  return out;
}

Rect CartesianChart::placeTrackTooltip(double lineX, double w, double h, const Rect& plot,
                                       double width) {
  constexpr double kGap = 8;
  Rect r{lineX + kGap, plot.y, w, h};
  if (r.right() > width) r.x = lineX - kGap - w;
  r.x = std::max(0.0, r.x);
  return r;
}

}  // namespace pexaro::charts
