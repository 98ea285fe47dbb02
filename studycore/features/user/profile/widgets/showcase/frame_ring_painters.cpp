/*
 * Draws each frame style as vector shapes in a square running from 0 to `size`, leaving placement
 * and scale to the caller's transform. paint() takes the stroke width from geometry() and passes
 * it to one painter per style, which works from back to front: glows or a track first, then the
 * coloured band, then highlights. Glows go through blurred(), which needs an offscreen layer of
 * its own, and gradient bands pair a path helper with strokeWith(). Angles are in degrees unless
 * converted, starting at three o'clock and growing clockwise, so -90 is the top.
 */
#include "features/user/profile/widgets/showcase/frame_ring_painters.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "features/user/profile/widgets/shared/profile_view_rules.h"

namespace pexaro::frame_ring {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr Color kBlack{palette::kBlack}, kWhiteRing{palette::kWhite};

double rad(double degrees) {
  return degrees * kPi / 180.0;
}

// A normal-style mask blur: `draw` paints on a layer of the ring's size, blurred by `sigma`.
template <typename Draw>
void blurred(cairo_t* cr, double size, double sigma, Draw draw) {
  // The layer shares the ring's origin and units, so `draw` can use the same coordinates as the
  // sharp shapes. Whatever falls outside the square is cut off before the blur.
  const int side = static_cast<int>(std::ceil(size));
  cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
  cairo_t* c = cairo_create(layer);
  draw(c);
  cairo_destroy(c);
  // The blur works on the pixels directly, so cairo must finish its pending drawing first and be
  // told afterwards that the pixels changed.
  cairo_surface_flush(layer);
  canvas::blurSurface(layer, sigma);
  cairo_surface_mark_dirty(layer);
  cairo_set_source_surface(cr, layer, 0, 0);
  cairo_paint(cr);
  cairo_surface_destroy(layer);
}

void circle(cairo_t* cr, double c, double r, double width, Color colour) {
  cairo_new_path(cr);
  cairo_arc(cr, c, c, r, 0, 2 * kPi);
  cairo_set_line_width(cr, width);
  canvas::setColour(cr, colour);
  cairo_stroke(cr);
}

void disc(cairo_t* cr, double x, double y, double r, Color colour) {
  cairo_new_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  canvas::setColour(cr, colour);
  cairo_fill(cr);
}

// A sweep over [start, start + sweep] degrees of `stops`, laid over the circle's square.
cairo_pattern_t* sweep(double c, double r, const std::vector<canvas::GradientStop>& stops,
                       double start, double sweepDegrees) {
  // The caller owns the returned pattern and must destroy it. The extra 20 units of radius keep
  // wide strokes and round caps inside the gradient.
  return canvas::sweepGradient(c, c, r + 20, stops, rad(start), rad(start + sweepDegrees));
}

void strokeWith(cairo_t* cr, cairo_pattern_t* pattern, double width, bool round) {
  // Strokes and consumes the current path, so a path helper has to run first. The cap goes back to
  // butt so that it does not leak into later strokes.
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, round ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
  cairo_set_source(cr, pattern);
  cairo_stroke(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void ringPath(cairo_t* cr, double c, double r) {
  cairo_new_path(cr);
  cairo_arc(cr, c, c, r, 0, 2 * kPi);
}

void arcPath(cairo_t* cr, double c, double r, double startDeg, double sweepDeg) {
  cairo_new_path(cr);
  cairo_arc(cr, c, c, r, rad(startDeg), rad(startDeg + sweepDeg));
}

Color mixBlack(Color c, double t) {
  return Color::lerp(c, kBlack, t);
}
Color mixWhite(Color c, double t) {
  return Color::lerp(c, kWhiteRing, t);
}

void plain(cairo_t* cr, double s, double w, Color accent) {
  // A stroke straddles its radius, so (s - w) / 2 puts the band's outer edge on the square's edge.
  // For s = 100, w is 6 and r is 47: the band covers 44 to 50 and the highlight is centred on 45.
  const double c = s / 2, r = (s - w) / 2;
  blurred(cr, s, 5, [&](cairo_t* g) { circle(g, c, r, w + 4, accent.withOpacity(0.35)); });
  circle(cr, c, r, w, accent);
  circle(cr, c, r - w / 2 + 1, 1, kWhiteRing.withOpacity(0.3));
}

void league(cairo_t* cr, double s, double w, const LeagueSkin& skin, double p) {
  const double c = s / 2, r = (s - w) / 2;
  // The first and last stops match, which hides the seam at the top.
  cairo_pattern_t* g = sweep(c, r,
                             {{0, skin.lightColor},
                              {0.3, skin.baseColor},
                              {0.55, mixBlack(skin.baseColor, 0.35)},
                              {0.8, skin.baseColor},
                              {1, skin.lightColor}},
                             -90, 360);
  ringPath(cr, c, r);
  strokeWith(cr, g, w, false);
  cairo_pattern_destroy(g);
  // For s = 100 this is 41, so the 2 unit track covers 40 to 42, between the band's inner edge at
  // 44 and the avatar's at 39.
  const double r2 = r - w / 2 - 3;
  circle(cr, c, r2, 2, palette::kPageBackground.withOpacity(0.6));
  // Zero progress is skipped because round caps could still leave a dot. Progress 0.25 runs from
  // the top to three o'clock, and values over 1 stop at a full circle.
  if (p > 0) {
    arcPath(cr, c, r2, -90, std::min(p, 1.0) * 360);
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    canvas::setColour(cr, skin.lightColor);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  }
}

void holo(cairo_t* cr, double s, double w) {
  const double c = s / 2, r = (s - w) / 2;
  const std::vector<canvas::GradientStop> stops = {{0, palette::kNeonPink},
                                                   {0.25, palette::kNeonCyan},
                                                   {0.5, palette::kNeonYellow},
                                                   {0.75, palette::kTierMythic},
                                                   {1, palette::kNeonPink}};
  blurred(cr, s, 7, [&](cairo_t* g) {
    cairo_pattern_t* p = sweep(c, r, stops, 0, 360);
    ringPath(g, c, r);
    // The group lets the whole gradient stroke be painted at half alpha without a second list of
    // stops. The path set before the push is still current inside the group.
    cairo_push_group(g);
    strokeWith(g, p, w + 6, false);
    cairo_pop_group_to_source(g);
    cairo_paint_with_alpha(g, 0.5);
    cairo_pattern_destroy(p);
  });
  cairo_pattern_t* p = sweep(c, r, stops, 0, 360);
  ringPath(cr, c, r);
  strokeWith(cr, p, w, false);
  cairo_pattern_destroy(p);
  circle(cr, c, r - w / 2 + 1, 1, kWhiteRing.withOpacity(0.35));
}

void comet(cairo_t* cr, double s, double w, Color accent) {
  const double c = s / 2, r = (s - w) / 2;
  circle(cr, c, r, w, palette::kRaisedSurface.withOpacity(0.7));
  // The tail starts transparent at -290 and reaches full accent 200 degrees on, at -90, where the
  // head is drawn. The head's radius of 0.75w covers the round cap of 0.5w.
  cairo_pattern_t* p = sweep(c, r, {{0, accent.withOpacity(0)}, {1, accent}}, -290, 200);
  arcPath(cr, c, r, -290, 200);
  strokeWith(cr, p, w, true);
  cairo_pattern_destroy(p);
  const double hx = c, hy = c - r;
  blurred(cr, s, 6, [&](cairo_t* g) { disc(g, hx, hy, 1.4 * w, accent.withOpacity(0.55)); });
  disc(cr, hx, hy, 0.75 * w, kWhiteRing);
}

void aurora(cairo_t* cr, double s, double w, Color accent) {
  const double c = s / 2, r = (s - w) / 2;
  circle(cr, c, r, w, palette::kRaisedSurface.withOpacity(0.6));
  const HslColor base = HslColor::fromColor(accent);
  struct Veil {
    double hueShift, lightness, start, sweep;
  };
  // The veils run from -200 to -30, -90 to 100 and 30 to 200 degrees. They overlap so that each
  // one's transparent ends lie over or under a neighbour and the ring has no bare gap.
  const Veil veils[] = {
      {-45, 0.60, -200, 170}, {0, std::max(base.lightness, 0.55), -90, 190}, {45, 0.68, 30, 170}};
  for (const Veil& v : veils) {
    HslColor h = base;
    // Adding 360 keeps fmod's argument from going negative: hue 20 shifted by -45 becomes 335, and
    // hue 350 shifted by 45 becomes 35.
    h.hue = std::fmod(base.hue + v.hueShift + 360.0, 360.0);
    h.lightness = v.lightness;
    h.alpha = 1;
    const Color colour = h.toColor();
    const std::vector<canvas::GradientStop> stops = {
        {0, colour.withOpacity(0)}, {0.5, colour}, {1, colour.withOpacity(0)}};
    blurred(cr, s, 7, [&](cairo_t* g) {
      cairo_pattern_t* p = sweep(c, r, stops, v.start, v.sweep);
      arcPath(g, c, r, v.start, v.sweep);
      strokeWith(g, p, w + 6, true);
      cairo_pattern_destroy(p);
    });
    cairo_pattern_t* p = sweep(c, r, stops, v.start, v.sweep);
    arcPath(cr, c, r, v.start, v.sweep);
    strokeWith(cr, p, w, true);
    cairo_pattern_destroy(p);
  }
}

void ember(cairo_t* cr, double s, double w) {
  const double c = s / 2, re = s / 2 - 0.55 * w;
  const std::vector<canvas::GradientStop> stops = {{0, palette::kWarning},
                                                   {1.0 / 3, palette::kErrorRed},
                                                   {2.0 / 3, palette::kAccentGold},
                                                   {1, palette::kWarning}};
  cairo_pattern_t* p = sweep(c, re, stops, -90, 360);
  ringPath(cr, c, re);
  strokeWith(cr, p, 0.75 * w, false);
  auto at = [c](double deg, double radius, double& x, double& y) {
    x = c + radius * std::cos(rad(deg));
    y = c + radius * std::sin(rad(deg));
  };
  cairo_new_path(cr);
  // Eighteen flames stand 20 degrees apart, each 14 wide at the base, alternating tall and short.
  // The tip is pushed 0.12 rad, about 7 degrees, clockwise so they all lean one way. They form one
  // path, filled once with the band's own gradient so the colours line up.
  for (int k = 0; k < 18; ++k) {
    const double t = k * 20.0, f = (k % 2 == 0 ? 0.95 : 0.55) * w;
    double x0, y0, cx1, cy1, tx, ty, cx2, cy2, x3, y3;
    at(t - 7, re, x0, y0);
    at(t - 1.4, re + 0.2 * f, cx1, cy1);
    at(t + 0.12 * 180 / kPi, re + f + 0.3 * w, tx, ty);
    at(t + 7, re + 0.5 * f, cx2, cy2);
    at(t + 7, re, x3, y3);
    // Quadratic curves as cubic ones: control points two thirds of the way.
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, x0 + 2.0 / 3 * (cx1 - x0), y0 + 2.0 / 3 * (cy1 - y0),
                   tx + 2.0 / 3 * (cx1 - tx), ty + 2.0 / 3 * (cy1 - ty), tx, ty);
    cairo_curve_to(cr, tx + 2.0 / 3 * (cx2 - tx), ty + 2.0 / 3 * (cy2 - ty),
                   x3 + 2.0 / 3 * (cx2 - x3), y3 + 2.0 / 3 * (cy2 - y3), x3, y3);
    cairo_close_path(cr);
  }
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  struct Spark {
    double angle, depth, size;
  };
  for (const Spark& k : {Spark{-60, 0, 1.8}, Spark{35, 1, 1.4}, Spark{200, 0.5, 1.6}}) {
    double x, y;
    at(k.angle, re - (0.4 * k.depth + 1.1) * w, x, y);
    blurred(cr, s, 2.5, [&](cairo_t* g) {
      disc(g, x, y, 2.2 * k.size, palette::kAccentGold.withOpacity(0.5));
    });
    disc(cr, x, y, k.size, kWhiteRing);
  }
}

void laurel(cairo_t* cr, double s, double w, Color accent) {
  const double c = s / 2, R = (s - w) / 2 - 1;
  circle(cr, c, R - 0.2 * w, 2, accent.withOpacity(0.45));
  const Color light = mixWhite(accent, 0.25), dark = mixBlack(accent, 0.30);
  // Both branches start near the bottom and climb opposite sides. The last leaf is 0.28 + 2.55 =
  // 2.83 rad from the bottom, about 162 degrees, which leaves the wreath open at the top.
  for (int side : {1, -1}) {
    for (int j = 0; j < 9; ++j) {
      const double b = kPi / 2 + side * (0.28 + 2.55 * j / 8.0);
      cairo_save(cr);
      cairo_translate(cr, c + R * std::cos(b), c + R * std::sin(b));
      cairo_rotate(cr, b + side * (kPi / 2 + 0.5));
      cairo_scale(cr, 1.9 * w / 2, 0.95 * w / 2);
      cairo_new_path(cr);
      cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
      // The path keeps its shape after the restore, since cairo does not save paths with the
      // state. The unit circle therefore fills as an ellipse.
      cairo_restore(cr);
      canvas::setColour(cr, j % 2 == 0 ? light : dark);
      cairo_fill(cr);
    }
  }
}

void orbit(cairo_t* cr, double s, double w, Color accent) {
  (void)w;
  const double c = s / 2, r = (s - w) / 2;
  circle(cr, c, r, 2.5, accent.withOpacity(0.4));
  struct Planet {
    double angle, q;
  };
  // Planet radii are fixed units and do not grow with the ring.
  for (const Planet& p : {Planet{-90, 5.5}, Planet{30, 4.0}, Planet{150, 3.0}}) {
    const double x = c + r * std::cos(rad(p.angle)), y = c + r * std::sin(rad(p.angle));
    blurred(cr, s, 5, [&](cairo_t* g) { disc(g, x, y, 2 * p.q, accent.withOpacity(0.45)); });
    disc(cr, x, y, p.q, accent);
    disc(cr, x - 0.3 * p.q, y - 0.3 * p.q, 0.35 * p.q, kWhiteRing.withOpacity(0.85));
  }
}

}  // namespace

Geometry geometry(double size) {
  // Size 100 gives stroke 6, avatar 78 and font 10, raised from 9.5. At size 200 both upper limits
  // apply: stroke 10, avatar 170, font 14. With the minimum stroke the avatar is size - 20, so
  // smaller sizes turn it negative.
  Geometry g;
  g.stroke = std::clamp(0.06 * size, 5.0, 10.0);
  g.avatar = size - 2 * g.stroke - 10;
  g.badgeFont = std::clamp(0.095 * size, 10.0, 14.0);
  return g;
}

bool spins(AvatarFrame f) {
  switch (f) {
    case AvatarFrame::holo:
    case AvatarFrame::cometa:
    case AvatarFrame::aurora:
    case AvatarFrame::brasa:
    case AvatarFrame::laurel:
    case AvatarFrame::orbita:
      return true;
    // A new style stands still until it is listed above.
    default:
      return false;
  }
}

Color badgeColour(AvatarFrame frame, Color accent, int64_t level) {
  if (frame == AvatarFrame::liga) return LeagueSkin::of(leagueTierForLevel(level)).baseColor;
  return accent;
}

bool badgeTextDark(Color colour) {
  // The test turns true at a luminance of about 0.337. Black and white text would contrast equally
  // at a square of 0.0525, so the higher limit keeps light text on mid tones.
  const double l = profile_view::relativeLuminance(colour) + 0.05;
  return l * l > 0.15;
}

void paint(cairo_t* cr, double size, const Input& in) {
  const double w = geometry(size).stroke;
  // Keeps the painters' line widths, caps and sources from reaching the caller's context.
  cairo_save(cr);
  switch (in.frame) {
    case AvatarFrame::nivel:
      break;
    case AvatarFrame::liga:
      league(cr, size, w, LeagueSkin::of(in.tier), in.progress);
      break;
    case AvatarFrame::aro:
      plain(cr, size, w, in.accent);
      break;
    case AvatarFrame::holo:
      holo(cr, size, w);
      break;
    case AvatarFrame::cometa:
      comet(cr, size, w, in.accent);
      break;
    case AvatarFrame::aurora:
      aurora(cr, size, w, in.accent);
      break;
    case AvatarFrame::brasa:
      ember(cr, size, w);
      break;
    case AvatarFrame::laurel:
      laurel(cr, size, w, in.accent);
      break;
    case AvatarFrame::orbita:
      orbit(cr, size, w, in.accent);
      break;
  }
  cairo_restore(cr);
}

}  // namespace pexaro::frame_ring
