/*
 * Paints the wheel in layers: first the track and the hairline, then either placeholder slices or
 * one slice per block, with markers and dots on top. Positions come from CycleWheelGeometry, and
 * the reveal value decides how many slices are drawn and how far the newest one has grown. It
 * holds no state between calls, and each exit restores the cairo context it saved.
 */
#include "features/screens/study_cycle/home/cycle_wheel_paint.h"

#include <algorithm>
#include <cmath>

#include "core/theme/palette.h"
#include "features/screens/study_cycle/home/cycle_wheel_geometry.h"
#include "features/screens/study_cycle/models/study_cycle_color.h"

namespace pexaro {

namespace {

constexpr double kWheelTau = 6.283185307179586;
constexpr Color kWheelGold{palette::kAccentGold};
constexpr Color kWheelTrack{palette::kRaisedSurface};
constexpr Color kWheelHairline{palette::kOutline};
const Color kWheelPlaceholders[] = {palette::kBrandPurple, palette::kAccentGold,
                                    palette::kLightPurple, palette::kInfo};

void wheelArc(cairo_t* cr, double c, double radius, double start, double sweep, double width,
              Color colour, cairo_line_cap_t cap = CAIRO_LINE_CAP_BUTT) {
  // cairo_arc adds full turns to an end angle that lies before the start, so a negative sweep
  // would paint almost the whole ring.
  if (sweep <= 0) return;
  cairo_new_path(cr);
  cairo_arc(cr, c, c, radius, start, start + sweep);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, cap);
  cairo_set_source_rgba(cr, colour.redF(), colour.greenF(), colour.blueF(), colour.opacity());
  cairo_stroke(cr);
}

}  // namespace

void paintCycleWheel(cairo_t* cr, double size, const std::vector<StudyBlock>& blocks,
                     const CycleSubjectColors& colors, const std::optional<std::string>& currentId,
                     std::optional<int> focusIndex, double reveal, int placeholderCount) {
  const int n = blocks.empty() ? placeholderCount : static_cast<int>(blocks.size());
  const CycleWheelGeometry g{size, std::max(n, 0)};
  const double c = size / 2, s = g.stroke(), r = g.radius();
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_arc(cr, c, c, r, 0, kWheelTau);
  cairo_set_line_width(cr, s);
  cairo_set_source_rgba(cr, kWheelTrack.redF(), kWheelTrack.greenF(), kWheelTrack.blueF(), 0.55);
  cairo_stroke(cr);
  cairo_new_path(cr);
  // The hairline runs 7 inside the ring's inner edge; the centre's square begins 10 inside it, so
  // the two do not touch.
  cairo_arc(cr, c, c, r - s / 2 - 7, 0, kWheelTau);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, kWheelHairline.redF(), kWheelHairline.greenF(), kWheelHairline.blueF(),
                        0.6);
  cairo_stroke(cr);
  if (n < 1) {
    cairo_restore(cr);
    return;
  }
  if (blocks.empty()) {
    // Placeholders appear whole, one after another: at reveal 0.5 with 8 of them, slices 0 to 3
    // show.
    for (int i = 0; i < reveal * n; ++i)
      wheelArc(cr, c, r, g.arcStart(i), g.arcSweep(), s,
               kWheelPlaceholders[i % 4].withOpacity(i % 2 == 0 ? 0.55 : 0.30));
    cairo_restore(cr);
    return;
  }
  const bool allDone = std::all_of(blocks.begin(), blocks.end(), [](const StudyBlock& b) {
    return b.status == BlockStatus::done;
  });
  for (int i = 0; i < reveal * n; ++i) {
    const StudyBlock& b = blocks[static_cast<size_t>(i)];
    // Slices grow in turn: at reveal 0.37 with 10 blocks the product is 3.7, so slices 0 to 2 are
    // full and slice 3 has 0.7 of its sweep.
    const double t = std::clamp(reveal * n - i, 0.0, 1.0);
    const double start = g.arcStart(i), sweep = g.arcSweep() * t;
    Color colour = kWheelGold;
    if (!allDone) {
      const Color* shade = cycleColorOf(colors, b.subjectId);
      colour = shade ? *shade : parseHexColor(b.groupColor);
    }
    // A current id whose block is done or skipped gets no marker.
    const bool current = currentId && b.id == *currentId && b.status == BlockStatus::pending;
    const double w = focusIndex == i ? 1.22 * s : s;
    if (b.status == BlockStatus::done) {
      wheelArc(cr, c, r, start, sweep, w, colour);
    } else {
      // Pending and skipped blocks get a pale slice first, and the time spent is laid over it:
      // 1500 of 3000 planned seconds covers half. With nothing planned the part is 0 and wheelArc
      // draws nothing.
      wheelArc(cr, c, r, start, sweep, w, colour.withOpacity(current ? 0.45 : 0.24));
      if (b.actualSeconds >= 1) {
        const double part =
            b.plannedSeconds > 0
                ? std::clamp(double(b.actualSeconds) / double(b.plannedSeconds), 0.0, 1.0)
                : 0.0;
        wheelArc(cr, c, r, start, sweep * part, w, colour.withOpacity(0.85));
      }
    }
    // The marker waits for the full slice, so it never runs ahead of the growing arc.
    if (current && t >= 1)
      wheelArc(cr, c, r + s / 2 + 0.38 * s, start, sweep, std::max(0.26 * s, 3.0), kWheelGold,
               CAIRO_LINE_CAP_ROUND);
    if (b.doneWithTimer() && t >= 1 && !allDone) {
      const double mid = start + sweep / 2, d = r + s / 2 + 0.42 * s;
      cairo_new_path(cr);
      cairo_arc(cr, c + d * std::cos(mid), c + d * std::sin(mid), std::max(0.13 * s, 2.0), 0,
                kWheelTau);
      cairo_set_source_rgb(cr, kWheelGold.redF(), kWheelGold.greenF(), kWheelGold.blueF());
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
}

}  // namespace pexaro
