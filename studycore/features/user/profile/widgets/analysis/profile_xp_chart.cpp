/*
 * Draws the XP history of a profile in one of two forms, chosen by isSolo. Alone, it shows a
 * headline, one bar per day and a dashed moving average; against another user, it lays two line
 * charts over each other. In both forms the days come from filledFor over the same window, the
 * highest value is found first, and xpChartFrame turns days and maximum into axis, grid and day
 * labels. The models are then moved into the chart views, whose tooltips keep their own copies of
 * the data.
 */
#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <gtkmm.h>

#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/charts/chart_view.h"
#include "features/user/profile/models/xp_comparison.h"
#include "features/user/profile/widgets/profile_boards.h"
#include "features/user/profile/widgets/shared/profile_kit.h"

namespace pexaro {

using namespace profile_tokens;

namespace {

// The moving average's line and its legend mark.
constexpr Color kAverageGrey{palette::kSecondaryText};

// One legend entry. With `line` set the mark is a 14 by 2 dash, otherwise an 8 by 8 square whose
// radius of 4 makes it a round dot.
Gtk::Widget* xpDot(Color colour, const std::string& label, bool line) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto* mark = Gtk::make_managed<Gtk::DrawingArea>();
  mark->set_size_request(line ? 14 : 8, line ? 2 : 8);
  mark->set_valign(Gtk::ALIGN_CENTER);
  mark->signal_draw().connect([colour, line](const Cairo::RefPtr<Cairo::Context>& cr) {
    canvas::roundedRect(cr->cobj(), 0, 0, line ? 14 : 8, line ? 2 : 8, line ? 1 : 4);
    canvas::setColour(cr->cobj(), colour);
    cr->fill();
    // True tells GTK that the drawing is done and stops further draw handlers.
    return true;
  });
  row->pack_start(*mark, Gtk::PACK_SHRINK);
  auto* l = styledLabel(label, ProfileType::caption());
  l->set_ellipsize(Pango::ELLIPSIZE_END);
  row->pack_start(*l, Gtk::PACK_SHRINK);
  return row;
}

std::string xpDayLabel(const DateTime& d) {
  const auto f = d.fields();
  // The month is padded and the day is not: 5 March gives "5/03".
  return fmt::format("{}/{:02}", f.day, f.month);
}

// Fills the parts shared by bar and line charts. `top` is passed in and not derived from `days`,
// so two charts can be given the same scale.
void xpChartFrame(charts::ChartFrameModel& m, const std::vector<XpDayPoint>& days, double top) {
  const int W = static_cast<int>(days.size());
  // Rounds W / 4 up, which leaves at most four labels. For 15 days it is 4, labelling indexes 2,
  // 6, 10 and 14; for 7 days it is 2, labelling 0, 2, 4 and 6.
  const int every = std::max(1, (W + 3) / 4);
  m.valueAxis.axis.min = 0;
  // The largest power of ten not above `top`, and the axis ends on the next multiple of it: 340
  // gives steps of 100 and a maximum of 400. With no XP at all the logarithm is avoided and the
  // axis runs from 0 to 1.
  const double step = top <= 0 ? 1 : std::pow(10, std::floor(std::log10(top)));
  m.valueAxis.axis.interval = step;
  m.valueAxis.axis.max = std::max(step, std::ceil(top / step) * step);
  // Empty labels and no reserved width: the value axis shows through its grid lines alone and
  // leaves the full width to the plot.
  m.valueAxis.axis.label = [](double) { return std::string(); };
  m.valueAxis.reserved = 0;
  m.valueAxis.gap = 0;
  m.grid = charts::GridStyle{true, kEdge, 1, charts::Dash{3, 4}};
  m.categories.height = 18;
  // Every day pushes an entry, a label or an empty one, so that labels and days keep the same
  // indexes.
  for (int i = 0; i < W; ++i) {
    // Counted from the newest day, so today is always labelled.
    if ((W - 1 - i) % every == 0)
      m.categories.labels.push_back(charts::CategoryLabel{
          xpDayLabel(days[i].day), charts::AxisTextStyle{kMuted, 10, 1.1, 500}});
    else
      m.categories.labels.push_back(std::nullopt);
  }
  m.tooltipStyle = charts::TooltipStyle{kEdge, 8, 10, 7, 12, 160};
}

}  // namespace

Gtk::Widget* profileXpChart(const XpComparisonData& data, const std::string& other, bool wide,
                            Color accent) {
  // A comparison that names no window falls back to 15 days.
  const int W = data.windowDays().value_or(15);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  col->set_name(data.isSolo() ? "profile-xp-chart" : "profile-xp-versus");
  const double height = wide ? 165 : 170;
  if (data.isSolo()) {
    auto* headline = styledLabel(data.headline(), ProfileType::title(wide ? 20 : 18));
    headline->set_line_wrap(true);
    headline->set_xalign(0);
    col->pack_start(*headline, Gtk::PACK_SHRINK);
    auto* support = styledLabel(data.support(), ProfileType::body(wide ? 14 : 13.5));
    support->set_line_wrap(true);
    support->set_xalign(0);
    support->set_margin_top(4);
    col->pack_start(*support, Gtk::PACK_SHRINK);
    // The legend is left out when there is no average on active days, as there would be no bars or
    // rhythm to explain.
    if (data.averageOnActiveDays() > 0) {
      auto* legend = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 14);
      legend->set_margin_top(10);
      legend->pack_start(*xpDot(accent, "XP do dia", false), Gtk::PACK_SHRINK);
      legend->pack_start(*xpDot(kAverageGrey, "seu ritmo de 7 dias", true), Gtk::PACK_SHRINK);
      col->pack_start(*legend, Gtk::PACK_SHRINK);
    }
    const auto days = XpComparisonData::filledFor(data.mine(), W);
    const auto best = data.bestDay();
    charts::BarChartModel m;
    double top = 0;
    for (const auto& d : days) top = std::max(top, double(d.xp));
    xpChartFrame(m, days, top);
    for (const auto& d : days) {
      charts::BarRod rod;
      rod.value = double(d.xp);
      // Compares calendar fields, so two values on the same day match even if their times differ.
      // The XP check keeps an empty day from turning gold.
      const bool isBest = best && best->day.fields() == d.day.fields() && d.xp > 0;
      rod.bottom = rod.top = isBest ? kGold : accent.withOpacity(0.75);
      m.groups.push_back(charts::BarGroup{{rod}, 0});
    }
    // Each day gets an equal share of the width and its bar fills 62% of that: 300 px over 15 days
    // gives 20 px and a 12.4 px bar. Below 3 px the bar stops shrinking.
    m.rodWidth = [W](double w) { return std::max(3.0, w / W * 0.62); };
    m.topRadiusFactor = 0.5;
    m.topRadiusCap = 3;
    m.duration = std::chrono::milliseconds(700);
    m.growIn = true;
    charts::BarLine average;
    average.duration = std::chrono::milliseconds(900);
    for (int64_t v : XpComparisonData::movingAverage7(days)) average.values.push_back(double(v));
    average.colour = kAverageGrey;
    average.width = 2;
    average.dash = charts::Dash{5, 4};
    m.lines.push_back(std::move(average));
    // The view calls this long after the function has returned, so `days` is captured by value. An
    // index past the end yields an empty text.
    m.tooltip = [days](std::size_t g, std::size_t) {
      charts::RichText t;
      if (g < days.size())
        t.push_back({xpDayLabel(days[g].day) + " · " + std::to_string(days[g].xp) + " XP",
                     palette::kWhite, 11, 400});
      return t;
    };
    auto* chart = Gtk::make_managed<charts::BarChartView>(std::move(m), height);
    chart->set_margin_top(wide ? 20 : 16);
    col->pack_start(*chart, Gtk::PACK_SHRINK);
  } else {
    auto* title = styledLabel("Você e @" + other, ProfileType::title(18));
    title->set_ellipsize(Pango::ELLIPSIZE_END);
    title->set_xalign(0);
    col->pack_start(*title, Gtk::PACK_SHRINK);
    auto* legend = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 14);
    legend->set_margin_top(3);
    legend->pack_start(*xpDot(accent, "Você", false), Gtk::PACK_SHRINK);
    legend->pack_start(*xpDot(kGold, "@" + other, false), Gtk::PACK_SHRINK);
    col->pack_start(*legend, Gtk::PACK_SHRINK);
    const auto mine = XpComparisonData::filledFor(data.mine(), W);
    const auto theirs = XpComparisonData::filledFor(data.theirs(), W);
    // One maximum over both series, so that equal XP stands at equal height in the two overlaid
    // charts.
    double top = 0;
    for (const auto& d : mine) top = std::max(top, double(d.xp));
    for (const auto& d : theirs) top = std::max(top, double(d.xp));
    // Captures by reference because it is called just below, within this function; the tooltip
    // inside it outlives the call and therefore copies.
    auto lineOf = [&](const std::vector<XpDayPoint>& days, Color c, bool frame) {
      charts::LineChartModel m;
      xpChartFrame(m, days, top);
      // The upper chart keeps the same axis range and label strip and merely blanks them. Dropping
      // them instead would change its plot area and shift its line against the lower chart.
      if (!frame) {
        m.grid.shown = false;
        for (auto& l : m.categories.labels) l.reset();
      }
      for (const auto& d : days) m.values.push_back(double(d.xp));
      m.smoothness = 0.25;
      m.lineWidth = 2;
      m.lineStart = m.lineEnd = c;
      m.areaTop = c.withOpacity(0.34);
      m.areaBottom = c.withOpacity(0.02);
      m.indicator = palette::kOutline;
      m.growIn = true;
      m.tooltip = [mine, theirs, other](std::size_t i) {
        charts::RichText t;
        // One bound check serves both series, since both were filled with the same W; keep those
        // two calls in step.
        if (i >= mine.size()) return t;
        t.push_back({xpDayLabel(mine[i].day) + "\n", kSoft, 11, 400});
        t.push_back({"Você: " + std::to_string(mine[i].xp) + " XP\n", palette::kWhite, 11, 400});
        t.push_back({"@" + other + ": " + std::to_string(theirs[i].xp) + " XP", kGold, 11, 400});
        return t;
      };
      return Gtk::make_managed<charts::LineChartView>(std::move(m), height);
    };
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    overlay->set_margin_top(wide ? 20 : 16);
    overlay->add(*lineOf(mine, accent, true));
    auto* over = lineOf(theirs, kGold, false);
    overlay->add_overlay(*over);
    // Lets pointer events through to the lower chart, whose tooltip already lists both users.
    overlay->set_overlay_pass_through(*over, true);
    col->pack_start(*overlay, Gtk::PACK_SHRINK);
  }
  return profileSurface(*col, EdgeInsets::all(20));
}

}  // namespace pexaro
