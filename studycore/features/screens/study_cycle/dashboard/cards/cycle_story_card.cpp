/*
 * Paints the story picture from top to bottom into a fixed 400-wide logical canvas. The preview's
 * draw handler and the export call both end in paintAt, so they share one layout. A running y is
 * moved down by the height each section returns, and the two boxes at the bottom split whatever is
 * left above the footer. The sc helpers do the drawing, while figures, scales and label places
 * come from the card rules. Each paint also overwrites the recorded boxes, which are therefore
 * only meaningful after a paint.
 */
#include "features/screens/study_cycle/dashboard/cards/cycle_story_card.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "core/theme/palette.h"
#include "core/utils/study_day.h"
#include "core/widgets/canvas.h"
#include "features/screens/timer/history/widgets/export_chart_widget.h"

namespace pexaro {

namespace {

constexpr Color kScPurple{palette::kNightPurple}, kScPurpleDeep{palette::kNightPurpleDeep},
    kScGold{palette::kAccentGold}, kScGoldDeep{palette::kNightGoldDeep},
    kScTeal{palette::kNightTeal}, kScPanel{palette::kInkNavy}, kScTrack{palette::kNightTrack},
    // One-off: the story's captions.
    kScLabel{palette::kNightMuted}, kScCaption{0xFF9E9EB8}, kScWhite{palette::kWhite};

void scStop(cairo_pattern_t* p, double at, Color c) {
  cairo_pattern_add_color_stop_rgba(p, at, c.redF(), c.greenF(), c.blueF(), c.opacity());
}

// The caller owns the returned layout and must release it with g_object_unref. Sizes are absolute,
// so they count in the card's logical pixels and not in points that depend on the screen's
// resolution. Single paragraph mode keeps a line break inside a name from starting a second line.
PangoLayout* scLayout(cairo_t* cr, const std::string& text, double size, int weight) {
  PangoLayout* l = pango_cairo_create_layout(cr);
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, "Poppins");
  pango_font_description_set_absolute_size(d, size * PANGO_SCALE);
  pango_font_description_set_weight(d, static_cast<PangoWeight>(weight));
  pango_layout_set_font_description(l, d);
  pango_font_description_free(d);
  pango_layout_set_single_paragraph_mode(l, TRUE);
  pango_layout_set_text(l, text.c_str(), -1);
  return l;
}

// Text must be measured with the same size and weight it is later drawn with, because the callers
// centre and right-align from these numbers.
std::pair<double, double> scMeasure(cairo_t* cr, const std::string& text, double size, int weight) {
  PangoLayout* l = scLayout(cr, text, size, weight);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(l, &w, &h);
  g_object_unref(l);
  return {w, h};
}

// One line with its top left at (x, y); `maxWidth` above 0 cuts it with an ellipsis.
void scText(cairo_t* cr, const std::string& text, double size, int weight, Color colour, double x,
            double y, double maxWidth = 0) {
  PangoLayout* l = scLayout(cr, text, size, weight);
  // Pango ellipsizes only when the layout has a width, so both are set together.
  if (maxWidth > 0) {
    pango_layout_set_width(l, static_cast<int>(maxWidth * PANGO_SCALE));
    pango_layout_set_ellipsize(l, PANGO_ELLIPSIZE_END);
  }
  canvas::setColour(cr, colour);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, l);
  g_object_unref(l);
}

// Returns the panel's height so that paintAt can move on below it. The text has to be measured
// first, because the panel is painted before it and takes its height from it.
double scHero(cairo_t* cr, const StudyCycleDashboard& d, double x, double y, double w) {
  const std::string figure = formatStudyDuration(d.summary.totals.invested_seconds);
  const std::string caption = storyHeroCaption(d.summary.adherence);
  const auto [fw, fh] = scMeasure(cr, figure, 38, 800);
  const auto [cw, ch] = scMeasure(cr, caption, 11, 500);
  // The caption is pulled up 6 pixels towards the figure, and the same 6 comes off the height.
  // With a figure 56 high and a caption 16 high the panel is 18 + 56 - 6 + 16 + 18 = 102.
  const double pad = 18, h = pad + fh - 6 + ch + pad;
  BoxShadow glow;
  glow.color = kScPurple.withOpacity(0.18);
  glow.blurRadius = 24;
  glow.dy = 4;
  canvas::boxShadow(cr, x, y, w, h, canvas::Radii{14, 14, 14, 14}, glow);
  canvas::roundedRect(cr, x, y, w, h, 14);
  cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x + w, y + h);
  scStop(g, 0, kScPurple.withOpacity(0.24));
  scStop(g, 0.5, kScPurple.withOpacity(0.06));
  scStop(g, 1, kScPanel.withOpacity(0.8));
  cairo_set_source(cr, g);
  // The path is kept for the outline stroked below, and the context holds its own reference to the
  // gradient, so it can be released here.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  canvas::setColour(cr, kScPurple.withOpacity(0.32));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  scText(cr, figure, 38, 800, kScWhite, x + (w - fw) / 2, y + pad);
  scText(cr, caption, 11, 500, kScCaption, x + (w - cw) / 2, y + pad + fh - 6);
  return h;
}

// Returns the week labels drawn, in the card's coordinates.
std::vector<CycleStoryCard::Box> scWeeks(cairo_t* cr, const std::vector<DashWeek>& weeks, double x,
                                         double y, double w, double h) {
  std::vector<CycleStoryCard::Box> drawn;
  const auto bars = storyWeekBars(weeks);
  // With no weeks not even the frame is drawn, and the caller gets an empty label list.
  if (bars.empty() || h <= 0) return drawn;
  chartBoxDecoration(cr, x, y, w, h, kScPurple);
  const StoryScale scale = storyWeeksScale(bars);
  // Below the plot lie a 20-pixel strip for the labels and 6 pixels of padding.
  const double px = x + 14, pw = w - 28, py = y + 14, ph = h - 14 - 6 - 20;
  if (ph <= 0) return drawn;
  // Turns hours into a y that grows downwards. With a largest bar of 10 h the axis ends at 11.8,
  // so that bar fills about 85 % of the plot's height, and the grid lines fall on 0, 5 and 10 h.
  // The small tolerance in the loop absorbs rounding at the top of the axis.
  auto yOf = [&](double v) { return py + ph - v / scale.maxY * ph; };
  for (int k = 0; k * scale.gridStep <= scale.maxY + 1e-9; ++k)
    chartGridLine(cr, px, px + pw, yOf(k * scale.gridStep));
  const double slot = pw / static_cast<double>(bars.size());
  for (size_t i = 0; i < bars.size(); ++i) {
    const StoryWeekBar& b = bars[i];
    const double cx = px + slot * (static_cast<double>(i) + 0.5);
    const double top = yOf(b.hours), bottom = yOf(0);
    // Bars of half a pixel or less are left out. The corner radius is held to half the bar's
    // height, so a 4-pixel bar gets 2 and not 3.
    if (bottom - top > 0.5) {
      const double r = std::min(3.0, (bottom - top) / 2);
      canvas::roundedRect(cr, cx - 6, top, 12, bottom - top, canvas::Radii{r, r, 0, 0});
      cairo_pattern_t* g = cairo_pattern_create_linear(0, bottom, 0, top);
      scStop(g, 0, b.current ? kScGoldDeep : kScPurpleDeep);
      scStop(g, 1, b.current ? kScGold : kScPurple);
      cairo_set_source(cr, g);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
    }
  }
  // Places are relative to the plot's left edge, hence px is added when drawing. The measuring
  // callback uses size 9 and weight 500 like the drawing below; if they differed, the gaps and
  // centring would no longer fit the text.
  const auto places = storyWeekLabelPlaces(
      bars, pw, [cr](const std::string& t) { return scMeasure(cr, t, 9, 500).first; });
  for (const StoryLabelPlace& p : places) {
    // This needs every place to name a bar that has a label.
    const std::string& label = *bars[p.bar].label;
    const double lh = scMeasure(cr, label, 9, 500).second, ly = py + ph + (20 - lh) / 2;
    scText(cr, label, 9, 500, kScLabel, px + p.x, ly);
    drawn.push_back({px + p.x, ly, p.width, lh});
  }
  return drawn;
}

void scSubjects(cairo_t* cr, const std::vector<DashSubject>& subjects, double x, double y, double w,
                double h) {
  const auto rows = storySubjectRows(subjects);
  // The empty check must come before the total, since rows.size() - 1 is unsigned and would wrap
  // around at zero.
  if (rows.empty() || h <= 0) return;
  chartBoxDecoration(cr, x, y, w, h, kScTeal);
  const double rowH = 18, gap = 9;
  // Three rows take 3 * 18 + 2 * 9 = 72 pixels, and the group is centred in the box.
  const double total = rows.size() * rowH + (rows.size() - 1) * gap;
  double ry = y + (h - total) / 2;
  // Each row keeps 46 pixels for the duration and 8 before it; name and bar share the rest 5 to 6.
  // In a 352-wide box 266 are left, about 121 for the name and 145 for the bar.
  const double inner = w - 32, free = inner - 8 - 46;
  const double nameW = free * 5 / 11, barW = free * 6 / 11;
  for (const auto& row : rows) {
    const double nx = x + 16;
    const auto [nw, nh] = scMeasure(cr, row.name, 11, 500);
    (void)nw;
    scText(cr, row.name, 11, 500, palette::kNightLabel, nx, ry + (rowH - nh) / 2, nameW - 8);
    const double bx = nx + nameW, by = ry + (rowH - 5) / 2;
    canvas::roundedRect(cr, bx, by, barW, 5, 2.5);
    canvas::setColour(cr, kScTrack);
    cairo_fill(cr);
    if (row.fraction > 0) {
      // A tiny share still shows as a 5-pixel dot, the width at which the 2.5 radius closes to a
      // circle.
      canvas::roundedRect(cr, bx, by, std::max(5.0, barW * row.fraction), 5, 2.5);
      canvas::setColour(cr, kScTeal);
      cairo_fill(cr);
    }
    const auto [dw, dh] = scMeasure(cr, row.duration, 11, 600);
    scText(cr, row.duration, 11, 600, kScWhite, x + w - 16 - dw, ry + (rowH - dh) / 2);
    ry += rowH + gap;
  }
}

}  // namespace

// The card keeps its own dashboard, so it can be painted at any later time. An empty username is
// turned into none, so the header sees one form of "no username".
CycleStoryCard::CycleStoryCard(StudyCycleDashboard dashboard, DashboardRange range,
                               std::optional<std::string> name, std::optional<std::string> username)
    : dashboard_(std::move(dashboard)),
      range_(range),
      name_(std::move(name)),
      username_(std::move(username)) {
  set_name("cycle-story-card");
  if (username_ && username_->empty()) username_.reset();
}

bool CycleStoryCard::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  exportPaintFitted(cr->cobj(), get_allocated_width(), get_allocated_height(), kWidth, kHeight,
                    [this](cairo_t* c) { paintCapture(c); });
  return true;
}

void CycleStoryCard::paintCapture(cairo_t* cr) const {
  // The clock is read on each paint. For a repeatable picture call paintAt with a fixed time.
  paintAt(cr, DateTime::now());
}

void CycleStoryCard::paintAt(cairo_t* cr, const DateTime& now) const {
  const double W = kWidth, H = kHeight;
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, W, H);
  cairo_clip(cr);
  exportPaintBackdrop(cr, W, H);

  double y = exportPaintHeader(cr, 0, 0, W, storyTitle(name_), username_, cycleicons::kCycle,
                               std::string(dashboardRangeShortLabel(range_)));
  // The footer's height is worked out before anything above it is placed, because the chart and
  // the list are sized to end above it.
  const double footerY = H - (12 + scMeasure(cr, "Pexaro", 11, 700).second + 12);
  const double x0 = 24, cw = W - 48;
  y += 16;
  y += scHero(cr, dashboard_, x0, y, cw) + 16;

  struct Tile {
    char32_t icon;
    const char* label;
    std::int64_t value;
    Color colour;
  };
  const Tile tiles[] = {
      {cycleicons::kBlocks, "Blocos", dashboard_.summary.totals.blocks_done, kScTeal},
      {cycleicons::kActiveDays, "Dias Ativos", dashboard_.summary.active_days, kScPurple},
      {cycleicons::kFlame, "Sequência", dashboard_.streak.current, kScGold}};
  const double tw = (cw - 20) / 3;
  double tileH = 0;
  for (int i = 0; i < 3; ++i)
    tileH = exportPaintStatCard(cr, x0 + i * (tw + 10), y, tw, tiles[i].icon, tiles[i].label,
                                std::to_string(tiles[i].value), tiles[i].colour);
  y += tileH + 16;

  const double t1 = exportPaintSectionTitle(cr, x0, y, "Horas por Semana");
  y += t1 + 10;
  // Takes off what is still to come: the gap under the chart, the second title (taken to be as
  // high as the first) with its gap, and 16 above the footer. With footerY 670, y 350 and t1 20,
  // free is 260, the chart gets about 144 and the list 116, which ends at 654. When nothing is
  // left both heights are 0 and neither box is drawn.
  const double free = std::max(0.0, footerY - 16 - y - 14 - t1 - 10);
  const double chartH = free * 5 / 9, listH = free * 4 / 9;
  chart_ = {x0, y, cw, chartH};
  weekLabels_ = scWeeks(cr, dashboard_.weeks, x0, y, cw, chartH);
  y += chartH + 14;
  y += exportPaintSectionTitle(cr, x0, y, "Onde o Tempo Foi") + 10;
  subjects_ = {x0, y, cw, listH};
  scSubjects(cr, dashboard_.subjects, x0, y, cw, listH);
  exportPaintFooter(cr, 0, footerY, W, now);
  cairo_restore(cr);
}

}  // namespace pexaro
