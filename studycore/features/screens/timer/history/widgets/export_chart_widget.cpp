/*
 * Paints the shareable focus card with cairo and Pango, on screen and for capture through the same
 * code. on_draw fits the fixed-size card into the widget and paintCapture draws it unscaled; both
 * end in paintAt with the current time. paintAt works from top to bottom, advancing by the heights
 * the header, tile and title painters return, and gives the space left above the footer to the
 * main chart and the activity ring. The chart painters read ExportData without changing it and
 * take scales and labels from the card rules.
 */
#include "features/screens/timer/history/widgets/export_chart_widget.h"

#include <fmt/format.h>
#include <librsvg/rsvg.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/theme/palette.h"
#include "core/utils/app_assets.h"
#include "core/utils/study_day.h"
#include "core/widgets/canvas.h"
#include "core/widgets/dashboard/dash_format.h"
#include "features/screens/timer/history/services/history_text_export_service.h"
#include "features/screens/timer/history/widgets/export_card_rules.h"

namespace pexaro {

namespace {

constexpr Color kXcPurple{palette::kNightPurple}, kXcGold{palette::kAccentGold},
    // One-off: the chart card's rim.
    kXcTeal{palette::kNightTeal}, kXcPanel{palette::kInkNavy}, kXcBorder{0xFF2A2A40},
    kXcMuted{palette::kNightMuted}, kXcWhite{palette::kWhite};

// Callers fill this by position, as in {9, 500, kXcMuted}, so reordering the fields would silently
// change their meaning.
struct XcText {
  double size = 12;
  int weight = 400;
  Color colour = kXcWhite;
  double spacing = 0;
  const char* family = "Poppins";
};

// Returns a new layout that the caller owns and must release with g_object_unref.
PangoLayout* xcLayout(cairo_t* cr, const std::string& text, const XcText& s) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, s.family);
  // An absolute size is not multiplied by the font resolution, so text keeps its proportion to the
  // card on every screen. Pango counts in units of 1/PANGO_SCALE.
  pango_font_description_set_absolute_size(d, s.size * PANGO_SCALE);
  pango_font_description_set_weight(d, static_cast<PangoWeight>(s.weight));
  pango_layout_set_font_description(layout, d);
  // The layout keeps its own copy of the description, so it can be freed at once.
  pango_font_description_free(d);
  if (s.spacing != 0) {
    PangoAttrList* attrs = pango_attr_list_new();
    // The list takes over the attribute, and the layout holds its own reference to the list; only
    // the local reference to the list is left to drop.
    pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(
                                      static_cast<int>(std::lround(s.spacing * PANGO_SCALE))));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
  }
  pango_layout_set_text(layout, text.c_str(), -1);
  return layout;
}

std::pair<double, double> xcSize(PangoLayout* l) {
  int w = 0, h = 0;
  pango_layout_get_pixel_size(l, &w, &h);
  return {static_cast<double>(w), static_cast<double>(h)};
}

// One line at (x, y); `paint` false only measures.
std::pair<double, double> xcLine(cairo_t* cr, const std::string& text, const XcText& s, double x,
                                 double y, bool paint = true) {
  PangoLayout* l = xcLayout(cr, text, s);
  // Line breaks inside a name or label do not start a new line, so the measured height stays that
  // of one line.
  pango_layout_set_single_paragraph_mode(l, TRUE);
  const auto size = xcSize(l);
  if (paint) {
    canvas::setColour(cr, s.colour);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, l);
  }
  g_object_unref(l);
  return size;
}

void xcGlyph(cairo_t* cr, char32_t cp, double size, Color colour, double x, double y) {
  // The conversion writes no terminator; the zeroed buffer supplies it, as a character needs at
  // most 6 bytes.
  char buf[8] = {};
  g_unichar_to_utf8(static_cast<gunichar>(cp), buf);
  PangoLayout* l = xcLayout(cr, buf, {size, 400, colour, 0, "lucide"});
  const auto [w, h] = xcSize(l);
  canvas::setColour(cr, colour);
  // Centres the glyph's measured box in a size × size square, so icons of different widths share
  // the same visual place.
  cairo_move_to(cr, x + (size - w) / 2, y + (size - h) / 2);
  pango_cairo_show_layout(cr, l);
  g_object_unref(l);
}

void xcStop(cairo_pattern_t* p, double at, Color c) {
  cairo_pattern_add_color_stop_rgba(p, at, c.redF(), c.greenF(), c.blueF(), c.opacity());
}

void xcGlow(cairo_t* cr, double cx, double cy, double r, Color c) {
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  xcStop(g, 0, c);
  // Fades to the same colour at zero opacity rather than to transparent black, which would darken
  // the rim.
  xcStop(g, 1, c.withOpacity(0));
  cairo_set_source(cr, g);
  // Clears any leftover path first, since cairo_arc would otherwise join its start to the old
  // current point with a line.
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void xcShadow(cairo_t* cr, double x, double y, double w, double h, double r, Color c, double blur,
              double dy) {
  BoxShadow s;
  s.color = c;
  s.blurRadius = blur;
  s.dy = dy;
  canvas::boxShadow(cr, x, y, w, h, canvas::Radii{r, r, r, r}, s);
}

// Draws one bar between two y positions, where `top` is the smaller number because y grows
// downwards. The gradient runs upwards from `from` at the base to `to` at the tip.
void xcBar(cairo_t* cr, double x, double top, double w, double bottom, double r, Color from,
           Color to, bool allCorners) {
  const double h = bottom - top;
  // A value of 0 has equal top and bottom and leaves no mark on the axis.
  if (h <= 0.5) return;
  // A low bar gets a smaller radius so its corners cannot overlap: at height 6, a radius of 5
  // becomes 3.
  const double rr = std::min(r, h / 2);
  canvas::roundedRect(cr, x, top, w, h,
                      allCorners ? canvas::Radii{rr, rr, rr, rr} : canvas::Radii{rr, rr, 0, 0});
  cairo_pattern_t* g = cairo_pattern_create_linear(0, bottom, 0, top);
  xcStop(g, 0, from);
  xcStop(g, 1, to);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// Yields the start of the study day, the same form as the day keys in ExportData, so a plain ==
// finds today's bar or dot.
DateTime xcToday(const DateTime& now) {
  const CivilDateTime f = StudyDay::at(now);
  return StudyDay::instant(f.year, f.month, f.day);
}

// Monday comes first; weekdays are counted from 1, hence the - 1 where the array is indexed.
constexpr std::array<const char*, 7> kXcWeek{"seg", "ter", "qua", "qui", "sex", "sáb", "dom"};

// A chart's plot area inside its panel, with its left axis and grid.
struct XcPlot {
  double x, y, w, h, maxY;
  // Maps 0 to the bottom edge and maxY to the top. With y 10, h 100 and maxY 60, a value of 15
  // lands at 110 - 25 = 85. A maxY of 0 puts everything on the bottom instead of dividing by zero.
  double yOf(double v) const { return y + h - (maxY > 0 ? v / maxY * h : 0); }
};

XcPlot xcAxes(cairo_t* cr, double x, double y, double w, double h, double maxY, int parts,
              double axisW, bool axis) {
  // Keeps 20 units below the plot for the bottom labels and, if there is an axis, axisW units on
  // its left for the minute labels.
  XcPlot p{x + (axis ? axisW : 0), y, w - (axis ? axisW : 0), h - 20, maxY};
  if (parts > 0) {
    // Inner lines only: with maxY 60 and 3 parts they lie at 20 and 40, while the labels below
    // read 20m, 40m and 60m.
    for (int i = 1; i < parts; ++i) chartGridLine(cr, p.x, p.x + p.w, p.yOf(maxY * i / parts));
    if (axis)
      for (int i = 0; i <= parts; ++i) {
        const std::string t = exportAxisMinutes(maxY * i / parts);
        if (t.empty()) continue;
        auto [tw, th] = xcLine(cr, t, {9, 500, kXcMuted}, 0, 0, false);
        // Right-aligned, ending 4 units before the plot, and centred on the height of its value.
        xcLine(cr, t, {9, 500, kXcMuted}, p.x - 4 - tw, p.yOf(maxY * i / parts) - th / 2);
      }
  }
  return p;
}

// A label under the bar at cx; shrunk to `maxWidth` when given so neighbours never overlap.
void xcBottomLabel(cairo_t* cr, const std::string& t, double cx, const XcPlot& p, bool hi,
                   double maxWidth = 0, double size = 9) {
  XcText s{size, hi ? 700 : 500, hi ? kXcGold : kXcMuted};
  auto [tw, th] = xcLine(cr, t, s, 0, 0, false);
  if (maxWidth > 0 && tw > maxWidth) s.size = 9 * maxWidth / tw;
  // Measured again because a changed size changes the width that the centring depends on.
  std::tie(tw, th) = xcLine(cr, t, s, 0, 0, false);
  // Smaller text starts lower by half the size difference, so shrunken and full-size labels keep
  // about the same middle line.
  xcLine(cr, t, s, cx - tw / 2, p.y + p.h + 4 + (9 - s.size) / 2);
}

// Spreads the days evenly over the plot, one slot each, with an 18-unit bar centred in its slot.
// Today's bar and label turn gold; the text below is the weekday.
void xcDaily(cairo_t* cr, const ExportData& d, double x, double y, double w, double h,
             const DateTime& now) {
  chartBoxDecoration(cr, x, y, w, h, kXcPurple);
  const DateTime today = xcToday(now);
  double max = 0;
  for (const auto& [_, m] : d.dailyMinutes) max = std::max<double>(max, m);
  const double maxY = exportChartMaxY(ExportScaleKind::dailyBars, max);
  XcPlot p = xcAxes(cr, x + 6, y + 14, w - 16, h - 22, maxY, 3, 30, true);
  const size_t n = d.dailyMinutes.size();
  // The frame and axis are already painted, so a period without days shows an empty chart; going
  // on would divide by zero.
  if (n == 0) return;
  const double slot = p.w / static_cast<double>(n);
  size_t i = 0;
  for (const auto& [day, m] : d.dailyMinutes) {
    const bool isToday = day == today;
    const double cx = p.x + slot * (i + 0.5);
    xcBar(cr, cx - 9, p.yOf(m), 18, p.yOf(0), 5,
          isToday ? palette::kNightGoldDeep : palette::kNightPurpleDeep,
          isToday ? kXcGold : kXcPurple, false);
    xcBottomLabel(cr, kXcWeek[static_cast<size_t>(StudyDay::at(day).weekday - 1)], cx, p, isToday);
    ++i;
  }
}

// Shows the hours 6 to 23 in 18 equal slots. The scale looks at the same hours, so minutes outside
// them do not flatten the bars.
void xcHourly(cairo_t* cr, const ExportData& d, double x, double y, double w, double h) {
  chartBoxDecoration(cr, x, y, w, h, kXcPurple);
  double max = 0;
  for (int hr = 6; hr < 24; ++hr)
    if (auto it = d.hourlyMinutes.find(hr); it != d.hourlyMinutes.end())
      max = std::max<double>(max, it->second);
  const double maxY = exportChartMaxY(ExportScaleKind::hourlyBars, max);
  XcPlot p = xcAxes(cr, x + 6, y + 14, w - 16, h - 22, maxY, 3, 28, true);
  const double slot = p.w / 18.0;
  for (int hr = 6; hr < 24; ++hr) {
    auto it = d.hourlyMinutes.find(hr);
    // The data is const, so a missing hour is looked up with find and read as 0 rather than
    // inserted.
    const double m = it == d.hourlyMinutes.end() ? 0 : static_cast<double>(it->second);
    const double cx = p.x + slot * (hr - 6 + 0.5);
    xcBar(cr, cx - 6, p.yOf(m), 12, p.yOf(0), 5, palette::kNightPurpleDeep, kXcPurple, false);
    // Labels every third hour, 6h, 9h and so on to 21h, because 18 labels would crowd each other.
    if ((hr - 6) % 3 == 0) xcBottomLabel(cr, fmt::format("{}h", hr), cx, p, false);
  }
}

void xcLineTrend(cairo_t* cr, const ExportData& d, double x, double y, double w, double h,
                 const DateTime& now) {
  chartBoxDecoration(cr, x, y, w, h, kXcPurple);
  const size_t n = d.dailyMinutes.size();
  // Leaves before any axis is drawn, and guarantees that the first and last points used below
  // exist.
  if (n == 0) return;
  double max = 0;
  for (const auto& [_, m] : d.dailyMinutes) max = std::max<double>(max, m);
  const double maxY = exportChartMaxY(ExportScaleKind::lineTrend, max);
  XcPlot p = xcAxes(cr, x + 6, y + 14, w - 16, h - 22, maxY, 4, 32, true);
  std::vector<std::pair<double, double>> pts;
  std::vector<DateTime> days;
  size_t i = 0;
  for (const auto& [day, m] : d.dailyMinutes) {
    // The first day sits on the left edge and the last on the right. A lone day goes in the
    // middle, where n - 1 would be 0.
    const double px = n == 1 ? p.x + p.w / 2 : p.x + p.w * i / static_cast<double>(n - 1);
    pts.emplace_back(px, p.yOf(m));
    days.push_back(day);
    ++i;
  }
  // Builds the curve into the current path. It is called twice because filling the area consumes
  // the path before the line is stroked.
  auto path = [&] {
    cairo_move_to(cr, pts[0].first, pts[0].second);
    for (size_t k = 1; k < pts.size(); ++k) {
      // Each segment from p1 to p2 bends according to the neighbours on both sides. At the ends,
      // where a neighbour is missing, the end point itself stands in, so no index leaves the
      // vector.
      const auto p0 = pts[k > 1 ? k - 2 : 0], p1 = pts[k - 1], p2 = pts[k],
                 p3 = pts[k + 1 < pts.size() ? k + 1 : k];
      const double s = 0.35 / 2;
      // The control points follow the direction between the neighbours, scaled by 0.175. Adjacent
      // segments use the same direction at their common point, so they meet without a kink.
      cairo_curve_to(cr, p1.first + (p2.first - p0.first) * s,
                     p1.second + (p2.second - p0.second) * s, p2.first - (p3.first - p1.first) * s,
                     p2.second - (p3.second - p1.second) * s, p2.first, p2.second);
    }
  };
  cairo_new_path(cr);
  path();
  // Runs down to the zero line and back under the first point, closing the area below the curve.
  cairo_line_to(cr, pts.back().first, p.yOf(0));
  cairo_line_to(cr, pts.front().first, p.yOf(0));
  cairo_close_path(cr);
  cairo_pattern_t* area = cairo_pattern_create_linear(0, p.y, 0, p.y + p.h);
  xcStop(area, 0, kXcPurple.withOpacity(0.28));
  xcStop(area, 1, kXcGold.withOpacity(0.02));
  cairo_set_source(cr, area);
  cairo_fill(cr);
  cairo_pattern_destroy(area);
  cairo_new_path(cr);
  path();
  cairo_pattern_t* stroke = cairo_pattern_create_linear(p.x, 0, p.x + p.w, 0);
  xcStop(stroke, 0, kXcPurple);
  xcStop(stroke, 1, kXcGold);
  cairo_set_source(cr, stroke);
  cairo_set_line_width(cr, 2.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  cairo_pattern_destroy(stroke);
  const DateTime today = xcToday(now);
  // Rounding up limits the dates to five: 30 days give a step of 6 and labels at 0, 6, 12, 18 and
  // 24; 8 days give a step of 2.
  const size_t step = static_cast<size_t>(std::ceil(n / 5.0));
  for (size_t k = 0; k < pts.size(); ++k) {
    if (days[k] == today) {
      // A disc in the panel colour, 2 units larger, goes first so that the gold dot stands clear
      // of the line.
      cairo_arc(cr, pts[k].first, pts[k].second, 5.5 + 2, 0, 2 * M_PI);
      canvas::setColour(cr, kXcPanel);
      cairo_fill(cr);
      cairo_arc(cr, pts[k].first, pts[k].second, 5.5, 0, 2 * M_PI);
      canvas::setColour(cr, kXcGold);
      cairo_fill(cr);
    } else {
      cairo_arc(cr, pts[k].first, pts[k].second, 2, 0, 2 * M_PI);
      canvas::setColour(cr, kXcWhite.withOpacity(0.6));
      cairo_fill(cr);
    }
    if (step > 0 && k % step == 0) {
      const CivilDateTime f = StudyDay::at(days[k]);
      xcBottomLabel(cr, fmt::format("{:02}/{:02}", f.day, f.month), pts[k].first, p, false);
    }
  }
}

// Works from the bars that exportMonthBars keeps, so the scale ignores months it has dropped. With
// 0 parts and no axis, xcAxes supplies the geometry and paints nothing.
void xcMonthly(cairo_t* cr, const ExportData& d, double x, double y, double w, double h,
               const DateTime& now) {
  chartBoxDecoration(cr, x, y, w, h, kXcPurple);
  const auto bars = exportMonthBars(d.monthlyMinutes, now);
  double max = 0;
  for (const auto& b : bars) max = std::max<double>(max, b.minutes);
  XcPlot p = xcAxes(cr, x + 4, y + 14, w - 12, h - 22,
                    exportChartMaxY(ExportScaleKind::monthlyBars, max), 0, 0, false);
  if (bars.empty()) return;
  const double slot = p.w / static_cast<double>(bars.size());
  // Narrower bars from nine months on, to keep gaps between as many as twelve.
  const double bw = bars.size() <= 8 ? 16 : 10;
  // One size for every label: the widest decides.
  double widest = 0;
  // Measured in the bold weight of the current month, so the shared size fits the highlighted
  // label as well as the others.
  for (const auto& b : bars)
    widest = std::max(widest, xcLine(cr, b.label, {9, 700, kXcMuted}, 0, 0, false).first);
  for (size_t i = 0; i < bars.size(); ++i) {
    const double cx = p.x + slot * (i + 0.5);
    const Color c = bars[i].current ? kXcGold : kXcPurple;
    xcBar(cr, cx - bw / 2, p.yOf(static_cast<double>(bars[i].minutes)), bw, p.yOf(0), 4, c, c,
          true);
    // With a widest label of 30 and a slot of 23, the size becomes 9 * 20 / 30 = 6, which leaves 3
    // units between neighbours.
    xcBottomLabel(cr, bars[i].label, cx, p, bars[i].current, 0,
                  widest > slot - 3 ? 9 * (slot - 3) / widest : 9);
  }
}

void xcPie(cairo_t* cr, const ExportData& d, double x, double y, double w, double h) {
  const auto slices = exportPieSlices(d.stats);
  // Without slices there is neither a total to divide by nor a legend; a centred message fills the
  // panel, drawn without the purple halo.
  if (slices.empty()) {
    chartBoxDecoration(cr, x, y, w, h, std::nullopt);
    const std::string t = "Sem atividades no período";
    auto [tw, th] = xcLine(cr, t, {12, 400, kXcMuted}, 0, 0, false);
    xcLine(cr, t, {12, 400, kXcMuted}, x + (w - tw) / 2, y + (h - th) / 2);
    return;
  }
  chartBoxDecoration(cr, x, y, w, h, kXcPurple);
  int64_t total = 0;
  for (const auto& s : slices) total += s.minutes;
  // The ring follows the panel height less 28 units of margin but stops growing at 130, so the
  // legend keeps its room.
  const double size = std::min(130.0, h - 28);
  const double cx = x + 16 + size / 2, cy = y + h / 2;
  // The hole keeps the ratio 28 to 63 at every size; an outer radius of 63 gives an inner one of
  // 28.
  const double outer = size / 2, inner = outer * 28.0 / 63.0;
  // Starts at twelve o'clock. With y pointing down, growing angles run clockwise, so the largest
  // slice comes first on the right.
  double a = -M_PI / 2;
  const double gap = slices.size() > 1 ? 3.0 / outer : 0;
  for (const auto& s : slices) {
    const double sweep = 2 * M_PI * static_cast<double>(s.minutes) / static_cast<double>(total);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, outer, a + gap / 2, a + sweep - gap / 2);
    cairo_arc_negative(cr, cx, cy, inner, a + sweep - gap / 2, a + gap / 2);
    cairo_close_path(cr);
    canvas::setColour(cr, s.colour);
    cairo_fill(cr);
    if (!s.text.empty()) {
      // The text sits halfway through the slice and midway between the two rims. Its dark copy,
      // shifted by 0.6, is painted first to stay beneath the white one.
      const double mid = a + sweep / 2, r = (outer + inner) / 2;
      auto [tw, th] = xcLine(cr, s.text, {9, 800, kXcWhite}, 0, 0, false);
      // One-off: a slice's dark label.
      xcLine(cr, s.text, {9, 800, Color(0x99000000)}, cx + r * std::cos(mid) - tw / 2 + 0.6,
             cy + r * std::sin(mid) - th / 2 + 0.6);
      xcLine(cr, s.text, {9, 800, kXcWhite}, cx + r * std::cos(mid) - tw / 2,
             cy + r * std::sin(mid) - th / 2);
    }
    a += sweep;
  }
  // Legend.
  const double lx = x + 16 + size + 20, lw = x + w - 16 - lx;
  const double rowH = 16, gapY = 12;
  // Centres the whole legend on the ring: four rows take 4 * 16 + 3 * 12 = 100 units and begin 50
  // above its middle.
  double ly = cy - (slices.size() * rowH + (slices.size() - 1) * gapY) / 2;
  for (const auto& s : slices) {
    xcGlow(cr, lx + 4, ly + rowH / 2, 7, s.colour.withOpacity(0.5));
    cairo_arc(cr, lx + 4, ly + rowH / 2, 4, 0, 2 * M_PI);
    canvas::setColour(cr, s.colour);
    cairo_fill(cr);
    const std::string chip = exportLegendDuration(s.minutes);
    auto [cw, ch] = xcLine(cr, chip, {9, 700, s.colour}, 0, 0, false);
    // The duration chip is measured before the label because it is right-aligned and the label may
    // use only what remains.
    const double chipW = cw + 12, chipX = lx + lw - chipW;
    PangoLayout* label = xcLayout(cr, s.label, {11, 600, palette::kNightLabel});
    // At least 10 units are kept even beside a wide chip. A name that does not fit ends in an
    // ellipsis instead of running under the chip.
    pango_layout_set_width(label,
                           static_cast<int>(std::max(10.0, chipX - 4 - (lx + 14)) * PANGO_SCALE));
    pango_layout_set_ellipsize(label, PANGO_ELLIPSIZE_END);
    auto [lw2, lh] = xcSize(label);
    (void)lw2;
    canvas::setColour(cr, palette::kNightLabel);
    cairo_move_to(cr, lx + 14, ly + (rowH - lh) / 2);
    pango_cairo_show_layout(cr, label);
    g_object_unref(label);
    cairo_save(cr);
    // borderedRect draws from the origin, so the origin is moved to the chip and restored before
    // the next text uses card coordinates.
    cairo_translate(cr, chipX, ly + (rowH - (ch + 4)) / 2);
    canvas::borderedRect(cr, chipW, ch + 4, 6, s.colour.withOpacity(0.12),
                         s.colour.withOpacity(0.2));
    cairo_restore(cr);
    xcLine(cr, chip, {9, 700, s.colour}, chipX + 6, ly + (rowH - ch) / 2);
    ly += rowH + gapY;
  }
}

RsvgHandle* xcIcon() {
  // Loaded once, on first use, and kept for later paints. A failed load is remembered too, as
  // null, so callers must check and no further attempt is made.
  static RsvgHandle* handle = []() -> RsvgHandle* {
    auto bytes = readAsset("assets/app_icons/icon_svg/icon.svg");
    if (!bytes) return nullptr;
    GError* error = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes->data()),
                                              bytes->size(), &error);
    if (error) g_error_free(error);
    return h;
  }();
  return handle;
}

}  // namespace

void chartBoxDecoration(cairo_t* cr, double x, double y, double w, double h,
                        std::optional<Color> accent) {
  // Both shadows come before the panel, which then covers their inner part. The accent adds a
  // faint coloured halo on top of the dark one.
  xcShadow(cr, x, y, w, h, 14, palette::kBlackA66, 20, 4);
  if (accent) xcShadow(cr, x, y, w, h, 14, accent->withOpacity(0.08), 24, 2);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  canvas::borderedRect(cr, w, h, 14, kXcPanel, kXcBorder);
  cairo_restore(cr);
}

void chartGridLine(cairo_t* cr, double x1, double x2, double y) {
  // Saved and restored so that the dash pattern does not carry over into later strokes such as the
  // trend line.
  cairo_save(cr);
  const double dash[] = {4, 4};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_set_line_width(cr, 1);
  canvas::setColour(cr, palette::kNightTrack);
  // A stroke of width 1 centred on a half coordinate fills one pixel row at scale 1: y 40.3
  // becomes 40.5 and covers 40 to 41. On a whole number it would blur over two rows.
  cairo_move_to(cr, x1, std::floor(y) + 0.5);
  cairo_line_to(cr, x2, std::floor(y) + 0.5);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Paints the brand line, the title with the optional user name and the period badge, and returns
// the height used from `y`, including the closing rule.
double exportPaintHeader(cairo_t* cr, double x, double y, double w, const std::string& title,
                         const std::optional<std::string>& username, char32_t badgeIcon,
                         const std::string& badgeLabel) {
  const double x0 = x + 24, right = x + w - 24;
  double cy = y + 22;
  if (RsvgHandle* icon = xcIcon()) {
    // The icon is rendered into a group and used as a mask, so its shape counts and its own
    // colours do not. When it cannot be loaded, the brand text still keeps its place.
    cairo_push_group(cr);
    RsvgRectangle vp{x0, cy, 13, 13};
    rsvg_handle_render_document(icon, cr, &vp, nullptr);
    cairo_pattern_t* mask = cairo_pop_group(cr);
    canvas::setColour(cr, palette::kGreyAA.withOpacity(0.5));
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
  }
  auto [bw, bh] =
      xcLine(cr, "Pexaro", {11, 700, palette::kGreyAA.withOpacity(0.6), 1.5}, 0, 0, false);
  xcLine(cr, "Pexaro", {11, 700, palette::kGreyAA.withOpacity(0.6), 1.5}, x0 + 19,
         cy + (13 - bh) / 2);
  (void)bw;
  cy += 13 + 14;
  // Badge on the right.
  auto [lw, lh] = xcLine(cr, badgeLabel, {11, 700, kXcGold}, 0, 0, false);
  // Padding, icon, gap, text, padding. The badge is sized before the title, because its left edge
  // decides where the title wraps.
  const double badgeW = 12 + 13 + 6 + lw + 12, badgeH = std::max(13.0, lh) + 14;
  const double bx = right - badgeW;
  xcShadow(cr, bx, cy, badgeW, badgeH, 10, kXcGold.withOpacity(0.15), 12, 2);
  canvas::roundedRect(cr, bx, cy, badgeW, badgeH, 10);
  cairo_pattern_t* g = cairo_pattern_create_linear(bx, cy, bx + badgeW, cy + badgeH);
  xcStop(g, 0, kXcGold.withOpacity(0.2));
  xcStop(g, 1, kXcGold.withOpacity(0.08));
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  canvas::setColour(cr, kXcGold.withOpacity(0.4));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  xcGlyph(cr, badgeIcon, 13, kXcGold, bx + 12, cy + (badgeH - 13) / 2);
  xcLine(cr, badgeLabel, {11, 700, kXcGold}, bx + 12 + 13 + 6, cy + (badgeH - lh) / 2);
  // Title on the left, wrapping.
  PangoLayout* t = xcLayout(cr, title, {26, 800, kXcWhite, -0.5});
  // Ends 12 units short of the badge. Breaking inside words is allowed as a fallback, so one long
  // name cannot reach it.
  pango_layout_set_width(t, static_cast<int>((bx - 12 - x0) * PANGO_SCALE));
  pango_layout_set_wrap(t, PANGO_WRAP_WORD_CHAR);
  pango_layout_set_spacing(t, 0);
  auto [tw, th] = xcSize(t);
  (void)tw;
  canvas::setColour(cr, kXcWhite);
  cairo_move_to(cr, x0, cy - 3);
  pango_cairo_show_layout(cr, t);
  g_object_unref(t);
  // The title was drawn 3 units higher, so it occupies that much less below `cy`.
  double leftH = th - 3;
  if (username) {
    // One-off: the user name.
    auto [uw, uh] = xcLine(cr, "@" + *username, {12, 500, Color(0xFF9A9AB8)}, x0, cy + leftH + 4);
    (void)uw;
    leftH += 4 + uh;
  }
  // The taller column decides where the rule goes, whether a wrapped title or the badge.
  cy += std::max(leftH, badgeH) + 16;
  cairo_pattern_t* line = cairo_pattern_create_linear(x0, 0, right, 0);
  xcStop(line, 0, kXcPurple.withOpacity(0.6));
  xcStop(line, 0.5, kXcGold.withOpacity(0.3));
  xcStop(line, 1, kXcGold.withOpacity(0));
  cairo_rectangle(cr, x0, cy, right - x0, 1);
  cairo_set_source(cr, line);
  cairo_fill(cr);
  cairo_pattern_destroy(line);
  return cy + 1 - y;
}

double exportPaintStatCard(cairo_t* cr, double x, double y, double w, char32_t icon,
                           const std::string& label, const std::string& value, Color colour) {
  // Padding, icon box, gap, caption, gap, value, padding: 104 in all. The height does not depend
  // on the text, so tiles in a row match.
  const double h = 14 + 27 + 10 + 12 + 3 + 24 + 14;
  xcShadow(cr, x, y, w, h, 14, colour.withOpacity(0.12), 16, 4);
  canvas::roundedRect(cr, x, y, w, h, 14);
  cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x + w, y + h);
  xcStop(g, 0, colour.withOpacity(0.18));
  xcStop(g, 0.5, colour.withOpacity(0.06));
  xcStop(g, 1, kXcPanel.withOpacity(0.8));
  cairo_set_source(cr, g);
  // Keeps the path so that the border can be stroked along the same outline.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  canvas::setColour(cr, colour.withOpacity(0.28));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, x + 14, y + 14);
  canvas::roundedRect(cr, 0, 0, 27, 27, 8);
  canvas::setColour(cr, colour.withOpacity(0.2));
  cairo_fill(cr);
  cairo_restore(cr);
  xcGlyph(cr, icon, 13, colour, x + 14 + 7, y + 14 + 7);
  // One-off: a tile's caption.
  xcLine(cr, label, {9, 500, Color(0xFF7A7A9A)}, x + 14, y + 14 + 27 + 10);
  // The value shrinks as a whole to fit, never grows.
  const XcText vs{21, 800, kXcWhite.withOpacity(0.95)};
  auto [vw, vh] = xcLine(cr, value, vs, 0, 0, false);
  const double avail = w - 28;
  // A value 96 wide in a space of 72 is scaled by 0.75; one that fits stays at 1.
  const double scale = vw > avail ? avail / vw : 1;
  cairo_save(cr);
  // Moves before scaling, so the text shrinks towards its top left corner and stays aligned with
  // the caption.
  cairo_translate(cr, x + 14, y + 14 + 27 + 10 + 12 + 3);
  cairo_scale(cr, scale, scale);
  xcLine(cr, value, vs, 0, 0);
  cairo_restore(cr);
  (void)vh;
  return h;
}

double exportPaintSectionTitle(cairo_t* cr, double x, double y, const std::string& title) {
  auto [tw, th] = xcLine(cr, title, {12, 700, palette::kNightTitle}, 0, 0, false);
  (void)tw;
  // The 13-unit marker and the text are centred on each other within the taller of the two, and
  // that height is returned for the layout.
  const double h = std::max(13.0, th);
  xcShadow(cr, x, y + (h - 13) / 2, 3, 13, 2, kXcPurple.withOpacity(0.5), 6, 0);
  canvas::roundedRect(cr, x, y + (h - 13) / 2, 3, 13, 1.5);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + 13);
  xcStop(g, 0, kXcPurple);
  xcStop(g, 1, kXcGold);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  xcLine(cr, title, {12, 700, palette::kNightTitle}, x + 3 + 8, y + (h - th) / 2);
  return h;
}

// Places the name on the left and the time stamp on the right, aligned on their middle. The height
// returned depends on the font, while paintAt reserves a fixed one.
double exportPaintFooter(cairo_t* cr, double x, double y, double w, const DateTime& now) {
  canvas::setColour(cr, kXcPurple.withOpacity(0.2));
  cairo_rectangle(cr, x, y, w, 1);
  cairo_fill(cr);
  auto [bw, bh] = xcLine(cr, "Pexaro", {11, 700, kXcMuted, 1}, x + 24, y + 12);
  (void)bw;
  const std::string stamp = "Gerado em " + exportDateTimeText(now);
  auto [sw, sh] = xcLine(cr, stamp, {9, 400, palette::kNightStamp}, 0, 0, false);
  xcLine(cr, stamp, {9, 400, palette::kNightStamp}, x + w - 24 - sw, y + 12 + (bh - sh) / 2);
  return 12 + bh + 12;
}

ExportChartWidget::ExportChartWidget(ExportData data) : data_(std::move(data)) {
  set_name("export-chart-card");
}

int ExportChartWidget::tileCount() const {
  // The same limit of 7 days decides in paintAt whether the active-days tile is added.
  return data_.selection.daysInRange() > 7 ? 3 : 2;
}

void exportPaintFitted(cairo_t* cr, double w, double h, double cardW, double cardH,
                       const std::function<void(cairo_t*)>& paint) {
  // The smaller ratio keeps the proportions and shows the whole card: a 200 × 100 card in 400 ×
  // 300 is scaled by 2 and centred with 50 units free above and below.
  const double scale = std::min(w / cardW, h / cardH);
  // A widget without any area would give a scale of 0, which cairo rejects by putting the whole
  // context into an error state.
  if (scale <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, (w - cardW * scale) / 2, (h - cardH * scale) / 2);
  cairo_scale(cr, scale, scale);
  paint(cr);
  cairo_restore(cr);
}

void exportPaintBackdrop(cairo_t* cr, double W, double H) {
  cairo_pattern_t* bg = cairo_pattern_create_linear(0, 0, W, H);
  xcStop(bg, 0, Color(0xFF0A0A16));  // One-off: the night backdrop's three stops.
  xcStop(bg, 0.5, Color(0xFF100C1C));
  xcStop(bg, 1, Color(0xFF0C1018));
  cairo_set_source(cr, bg);
  // cairo_paint fills everything inside the clip, so the caller limits it to the card beforehand.
  cairo_paint(cr);
  cairo_pattern_destroy(bg);
  // The glows reach past the card's edges and are cut off there: this one is centred at (W - 80,
  // 60) with radius 120, so it passes the right edge by 40 and the top by 60.
  xcGlow(cr, W + 40 - 120, -60 + 120, 120, kXcPurple.withOpacity(0.18));
  xcGlow(cr, -60 + 100, H - 20 - 100, 100, kXcGold.withOpacity(0.10));
}

bool ExportChartWidget::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  exportPaintFitted(cr->cobj(), get_allocated_width(), get_allocated_height(), kWidth, kHeight,
                    [this](cairo_t* c) { paintCapture(c); });
  // Tells GTK that drawing is done, so no further handler runs.
  return true;
}

void ExportChartWidget::paintCapture(cairo_t* cr) const {
  paintAt(cr, DateTime::now());
}

// Uses a single `now` for the title, labels, today's mark and the stamp. The same data and time
// therefore describe the same period throughout the card.
void ExportChartWidget::paintAt(cairo_t* cr, const DateTime& now) const {
  const double W = kWidth, H = kHeight;
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, W, H);
  // Keeps the glows and shadows inside the card; the restore at the end lifts the clip again.
  cairo_clip(cr);
  exportPaintBackdrop(cr, W, H);

  const ExportSelection& sel = data_.selection;
  const std::string title = data_.name ? *data_.name : "Meu Progresso";
  double y = exportPaintHeader(cr, 0, 0, W, title, data_.username, sel.icon(), sel.labelAt(now));

  // Footer height first: the middle takes what is left.
  const double footerH = 12 + 16 + 12;
  const double footerY = H - footerH;
  const double x0 = 24, cw = W - 48;
  y += 16;
  // Tiles.
  struct Tile {
    // The icon is a code point of the "lucide" font that xcGlyph selects, not a character for
    // ordinary text.
    char32_t icon;
    std::string label, value;
    Color colour;
  };
  std::vector<Tile> tiles{
      {0xE087, "Tempo Total", data_.stats.totalTimeFormatted(), kXcGold},
      {0xE180, "Sessões", std::to_string(data_.stats.totalSessions), kXcPurple}};
  if (sel.daysInRangeAt(now) > 7)
    tiles.push_back({0xE2B7, "Dias Ativos", std::to_string(data_.stats.uniqueDays), kXcTeal});
  // Tiles share the width after the 10-unit gaps are removed: 320 units and three tiles give (320
  // - 20) / 3 = 100 each.
  const double tw = (cw - 10 * (tiles.size() - 1)) / tiles.size();
  double tileH = 0;
  for (size_t i = 0; i < tiles.size(); ++i)
    tileH = exportPaintStatCard(cr, x0 + i * (tw + 10), y, tw, tiles[i].icon, tiles[i].label,
                                tiles[i].value, tiles[i].colour);
  y += tileH + 16;
  const double t1 = exportPaintSectionTitle(cr, x0, y, sel.chartTitleAt(now));
  y += t1 + 10;
  // What remains once the gaps and the second section title are set aside. The first title's
  // height stands in for the second, as both use the same font.
  const double free = footerY - 16 - y - 10 - 14 - t1 - 10;
  // Split five to four, so 360 free units give the chart 200 and the ring 160.
  const double mainH = free * 5 / 9, pieH = free * 4 / 9;
  switch (sel.chartTypeAt(now)) {
    case ExportChartType::hourly:
      xcHourly(cr, data_, x0, y, cw, mainH);
      break;
    case ExportChartType::dailyBars:
      xcDaily(cr, data_, x0, y, cw, mainH, now);
      break;
    case ExportChartType::lineTrend:
      xcLineTrend(cr, data_, x0, y, cw, mainH, now);
      break;
    case ExportChartType::monthlyBars:
      xcMonthly(cr, data_, x0, y, cw, mainH, now);
      break;
  }
  y += mainH + 14;
  y += exportPaintSectionTitle(cr, x0, y, "Distribuição por Atividade") + 10;
  xcPie(cr, data_, x0, y, cw, pieH);
  // Placed from the card's bottom edge, so it stays put however tall the header has become.
  exportPaintFooter(cr, 0, footerY, W, now);
  cairo_restore(cr);
}

}  // namespace pexaro
