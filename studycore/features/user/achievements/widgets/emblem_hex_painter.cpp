/*
 * Builds a hexagon medallion in layers on a Cairo context: halo, radial fill, rim, then a sheen.
 * hexCorners supplies six points and hexPath turns them into a rounded outline, which is rebuilt
 * between layers because Cairo's fill, stroke and clip consume the current path. A locked emblem
 * returns early with a dark rim and a partial arc from strokeLeading. The work sits between save
 * and restore, so the caller's source, line settings and clip come back.
 */
#include "features/user/achievements/widgets/emblem_hex_painter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/theme/palette.h"

namespace pexaro {

namespace {

struct Rgba {
  double r, g, b, a;
};

// Takes the channels from the low 24 bits and ignores any higher byte, so opacity comes only from
// `alpha`: 0xFF8000 gives 1, about 0.5 and 0.
Rgba rgbaOf(AchColor c, double alpha = 1) {
  return {((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, alpha};
}

Rgba mix(Rgba a, Rgba b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

void stop(const Cairo::RefPtr<Cairo::Gradient>& g, double at, Rgba c) {
  g->add_color_stop_rgba(at, c.r, c.g, c.b, c.a);
}

struct Pt {
  double x, y;
};

// Corners k * 60° - 90°, each softened by a quadratic curve through it between the points 16 %
// of the way towards its neighbours.
std::array<Pt, 6> hexCorners(double cx, double cy, double r) {
  std::array<Pt, 6> c{};
  // With y pointing down, k = 0 is the top corner and the rest follow clockwise; hexPath's
  // neighbour arithmetic relies on that order.
  for (int k = 0; k < 6; ++k) {
    const double a = (k * 60.0 - 90.0) * M_PI / 180.0;
    c[k] = {cx + r * std::cos(a), cy + r * std::sin(a)};
  }
  return c;
}

Pt toward(Pt a, Pt b, double t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// Cairo has only cubic curves; control points two thirds of the way from each end to `ctrl`
// reproduce the quadratic exactly.
void quadTo(const Cairo::RefPtr<Cairo::Context>& cr, Pt from, Pt ctrl, Pt to) {
  cr->curve_to(from.x + 2.0 / 3 * (ctrl.x - from.x), from.y + 2.0 / 3 * (ctrl.y - from.y),
               to.x + 2.0 / 3 * (ctrl.x - to.x), to.y + 2.0 / 3 * (ctrl.y - to.y), to.x, to.y);
}

void hexPath(const Cairo::RefPtr<Cairo::Context>& cr, const std::array<Pt, 6>& c) {
  cr->begin_new_path();
  // The outline, and so the progress arc, starts just before the top corner. For k = 0 the
  // previous corner, (k + 5) % 6, is 5, so this point is already current and the loop skips that
  // line_to.
  const Pt a0 = toward(c[0], c[5], 0.16);
  cr->move_to(a0.x, a0.y);
  for (int k = 0; k < 6; ++k) {
    const Pt a = toward(c[k], c[(k + 5) % 6], 0.16);
    const Pt b = toward(c[k], c[(k + 1) % 6], 0.16);
    if (k > 0) cr->line_to(a.x, a.y);
    quadTo(cr, a, c[k], b);
  }
  cr->close_path();
}

// Length along the flattened path, then the piece from 0 to `until`.
void strokeLeading(const Cairo::RefPtr<Cairo::Context>& cr, const std::array<Pt, 6>& corners,
                   double fraction) {
  hexPath(cr, corners);
  std::vector<Pt> pts;
  // Flattening turns curves into short lines whose lengths can be summed, and closing repeats the
  // first point to count the last side. Repeated points do no harm: the division by seg below runs
  // only when seg > left > 0.
  auto* path = cairo_copy_path_flat(cr->cobj());
  for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
    const auto& h = path->data[i].header;
    if (h.type == CAIRO_PATH_MOVE_TO || h.type == CAIRO_PATH_LINE_TO)
      pts.push_back({path->data[i + 1].point.x, path->data[i + 1].point.y});
    else if (h.type == CAIRO_PATH_CLOSE_PATH && !pts.empty())
      pts.push_back(pts.front());
  }
  cairo_path_destroy(path);
  double total = 0;
  for (std::size_t i = 1; i < pts.size(); ++i)
    total += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
  double left = total * std::clamp(fraction, 0.0, 1.0);
  cr->begin_new_path();
  if (pts.empty() || left <= 0) return;
  cr->move_to(pts[0].x, pts[0].y);
  for (std::size_t i = 1; i < pts.size() && left > 0; ++i) {
    const double seg = std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
    const Pt end = seg <= left ? pts[i] : toward(pts[i - 1], pts[i], left / seg);
    cr->line_to(end.x, end.y);
    left -= seg;
  }
  cr->stroke();
}

}  // namespace

void paintEmblemHex(const Cairo::RefPtr<Cairo::Context>& cr, double size,
                    const EmblemHexInput& in) {
  const int level = emblemTierInfo(in.tier).level;
  const Rgba tierColor = rgbaOf(emblemTierInfo(in.tier).color);
  const Rgba rim = in.locked ? rgbaOf(palette::kTertiaryText.argb()) : tierColor;
  // Level 4 gives w = 4 and inset = 4, so at size 100 r is 46: half the rim plus 2 units stay free
  // outside the path.
  const double w = 0.5 * level + 2;
  const double inset = w / 2 + 2;
  const double cx = size / 2, cy = size / 2;
  const double r = (size - 2 * inset) / 2;
  const auto corners = hexCorners(cx, cy, r);
  const bool rare = !in.locked && level > 3;

  cr->save();
  if (rare) {
    // A soft halo: the hexagon grown in steps of falling opacity stands in for a mask blur.
    for (int i = 8; i >= 1; --i) {
      // The eight fills overlap at the rim and add up to about 0.37 opacity, while the outermost
      // ring gets a single fill of about 0.06. Growth ends at r + 4, which the inset, at least 4
      // for these levels, keeps inside the square.
      const auto grown = hexCorners(cx, cy, r + i * 0.5);
      hexPath(cr, grown);
      cr->set_source_rgba(rim.r, rim.g, rim.b, 0.45 / 8);
      cr->fill();
    }
  }
  const Rgba m = in.locked ? rgbaOf(palette::kRaisedSurface.argb()) : rgbaOf(in.color);
  auto fill = Cairo::RadialGradient::create(cx, cy, 0, cx, cy, size / 2);
  stop(fill, 0, mix(rgbaOf(palette::kSurface.argb()), m, 0.22));
  stop(fill, 1, rgbaOf(palette::kPageBackground.argb()));
  hexPath(cr, corners);
  cr->set_source(fill);
  cr->fill();

  cr->set_line_width(w);
  cr->set_line_join(Cairo::LINE_JOIN_ROUND);
  if (in.locked) {
    hexPath(cr, corners);
    const Rgba dark = rgbaOf(palette::kRaisedSurface.argb());
    cr->set_source_rgba(dark.r, dark.g, dark.b, 1);
    cr->stroke();
    if (in.progress > 0) {
      cr->set_line_cap(Cairo::LINE_CAP_ROUND);
      cr->set_source_rgba(tierColor.r, tierColor.g, tierColor.b, 1);
      strokeLeading(cr, corners, in.progress);
    }
    cr->restore();
    return;
  }

  hexPath(cr, corners);
  double x1, y1, x2, y2;
  // The box ignores the rim's width and also places the sheen; the path stays current for the
  // plain rim's stroke.
  cr->get_fill_extents(x1, y1, x2, y2);
  if (in.tier == EmblemTier::mitico) {
    // A sweep around the centre: one wedge per degree, each in its blended colour.
    static const AchColor kSweep[] = {palette::kNeonPink.argb(), palette::kNeonCyan.argb(),
                                      palette::kNeonYellow.argb(), palette::kTierMythic.argb(),
                                      palette::kNeonPink.argb()};
    cr->save();
    cr->begin_new_path();
    // The sweep painted into a group, then used as the rim's source.
    cr->push_group();
    for (int d = 0; d < 360; ++d) {
      // t stays below 4, so i + 1 never passes the fifth entry, which repeats the first to close
      // the circle. At d = 135, t is 1.5: half cyan, half yellow.
      const double t = d / 360.0 * 4;
      const int i = static_cast<int>(t);
      const Rgba c = mix(rgbaOf(kSweep[i]), rgbaOf(kSweep[i + 1]), t - i);
      cr->set_source_rgba(c.r, c.g, c.b, 1);
      cr->move_to(cx, cy);
      // Wedges of 1.5 degrees overlap the next by half a degree, hiding antialiasing seams.
      cr->arc(cx, cy, size, d * M_PI / 180.0, (d + 1.5) * M_PI / 180.0);
      cr->close_path();
      cr->fill();
    }
    // Through the C call: the wrapper's pop_group keeps an extra reference.
    cairo_pattern_t* sweep = cairo_pop_group(cr->cobj());
    hexPath(cr, corners);
    // The context takes its own reference, so ours can be dropped before the stroke.
    cairo_set_source(cr->cobj(), sweep);
    cairo_pattern_destroy(sweep);
    cr->stroke();
    cr->restore();
  } else {
    auto g = Cairo::LinearGradient::create(x1, y1, x2, y2);
    stop(g, 0, mix(rim, {1, 1, 1, 1}, 0.45));
    stop(g, 0.5, rim);
    stop(g, 1, mix(rim, {0, 0, 0, 1}, 0.30));
    cr->set_source(g);
    cr->stroke();
  }
  if (rare) {
    hexPath(cr, corners);
    cr->clip();
    auto sheen = Cairo::LinearGradient::create(x1, y1, x2, y2);
    sheen->add_color_stop_rgba(0.25, 1, 1, 1, 0);
    sheen->add_color_stop_rgba(0.45, 1, 1, 1, 0.1);
    sheen->add_color_stop_rgba(0.6, 1, 1, 1, 0);
    cr->rectangle(x1, y1, x2 - x1, y2 - y1);
    cr->set_source(sheen);
    cr->fill();
    cr->reset_clip();
  }
  cr->restore();
}

}  // namespace pexaro
