/*
 * Paints the card's league backdrop and the open ring round its avatar, straight onto a cairo
 * context. The backdrop's paint() clips to its area, has motif() draw the skin's pattern into a
 * temporary group, fades that group, then blends glow, sheen, an optional holographic tint,
 * vignette and frame over it. That order is the look, since each layer covers the ones before it.
 * The painters keep nothing between calls and put back the clip, colour and line settings they
 * change. The backdrop holds only a pointer to its skin, so the skin has to outlive it.
 */
#include "features/user/profile/card/widgets/card_painters.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "features/user/profile/widgets/shared/profile_view_rules.h"

namespace pexaro {

namespace {

constexpr double kPi = std::numbers::pi;

// Colour channels arrive as fractions, but alpha() runs from 0 to 255, hence the division before
// cairo gets it.
void addStop(cairo_pattern_t* p, double at, Color c) {
  cairo_pattern_add_color_stop_rgba(p, at, c.redF(), c.greenF(), c.blueF(), c.alpha() / 255.0);
}

// Starts from an empty path, as cairo keeps the path across calls and a leftover one would be
// stroked too.
void strokeLine(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Color c) {
  cairo_new_path(cr);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_set_line_width(cr, width);
  canvas::setColour(cr, c);
  cairo_stroke(cr);
}

}  // namespace

// Relies on the clip set by paint(), because rays, curves and hexagons run past the edges. The
// random patterns restart a fixed seed on each call, so the number and order of draws are part of
// the look: one extra nextDouble() would shift every later shape.
void CardBackdropPainter::motif(cairo_t* cr, double w, double h) const {
  const Color base = skin_->baseColor;
  switch (skin_->motif) {
    case CardMotif::grade: {
      // A line every 20 units with each fifth one stronger: at a width of 395 that is 20 lines
      // from 0 to 380, the strong ones at 0, 100, 200 and 300.
      for (int i = 0; 20.0 * i <= w; ++i) {
        const bool strong = i % 5 == 0;
        strokeLine(cr, 20.0 * i, 0, 20.0 * i, h, strong ? 1.2 : 1.0,
                   base.withOpacity(strong ? 0.17 : 0.075));
      }
      for (int i = 0; 20.0 * i <= h; ++i) {
        const bool strong = i % 5 == 0;
        strokeLine(cr, 0, 20.0 * i, w, 20.0 * i, strong ? 1.2 : 1.0,
                   base.withOpacity(strong ? 0.17 : 0.075));
      }
      break;
    }
    case CardMotif::parabolas: {
      for (int i = 0; i <= 8; ++i) {
        // Nine arches whose ends go from 0.1 h down to 0.94 h. cy is the control point, so the
        // curve rises just half of that distance: 35 units for the first arch and 75 for the last.
        const double y = (0.1 + 0.105 * i) * h, cy = y - (70 + 10 * i);
        // The quadratic through (w / 2, cy) as a cubic with its control points at two thirds.
        const double x0 = -24, x1 = w + 24, mx = w / 2;
        cairo_new_path(cr);
        cairo_move_to(cr, x0, y);
        cairo_curve_to(cr, x0 + 2.0 / 3 * (mx - x0), y + 2.0 / 3 * (cy - y),
                       x1 + 2.0 / 3 * (mx - x1), y + 2.0 / 3 * (cy - y), x1, y);
        cairo_set_line_width(cr, i % 2 == 0 ? 1.3 : 0.9);
        // Fades from 0.16 for the top arch to 0.072 for the ninth; more arches would bring this
        // down towards zero.
        canvas::setColour(cr, base.withOpacity(0.16 - 0.011 * i));
        cairo_stroke(cr);
      }
      break;
    }
    case CardMotif::raios: {
      // Each wedge takes 52% of its 1/32 turn, which leaves gaps a little narrower than the rays.
      // The radius of 1.35 h carries them past the bottom corners from a centre at 0.26 h.
      const double cx = w / 2, cy = 0.26 * h, d = 0.52 * 2 * kPi / 32, r = 1.35 * h;
      for (int i = 0; i < 32; ++i) {
        const double a = 2 * kPi * i / 32;
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        cairo_line_to(cr, cx + r * std::cos(a + d), cy + r * std::sin(a + d));
        cairo_close_path(cr);
        canvas::setColour(cr, base.withOpacity(i % 2 == 0 ? 0.055 : 0.022));
        cairo_fill(cr);
      }
      break;
    }
    case CardMotif::hexagonos: {
      canvas::SeededRandom rng(29);
      // Hexagons of radius 24 standing on a point are 24√3 (about 41.6) wide, and their rows are
      // 36 apart, one and a half radii. With odd rows shifted by half a width, the cells meet edge
      // to edge.
      const double s = 24 * std::sqrt(3.0);
      const int rows = static_cast<int>(std::ceil(h / 36)),
                cols = static_cast<int>(std::ceil(w / s));
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      // Both loops run one step past the rounded-up count, so the shifted rows and the far edges
      // are covered too.
      for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c) {
          // Leaves out about one cell in ten. A skipped cell makes one draw and a drawn cell two,
          // so moving this test changes the whole layout.
          if (rng.nextDouble() < 0.1) continue;
          const double x = c * s + (r % 2 ? s / 2 : 0), y = 36.0 * r;
          cairo_new_path(cr);
          for (int k = 0; k < 6; ++k) {
            const double a = -kPi / 2 + k * kPi / 3;
            if (k == 0)
              cairo_move_to(cr, x + 24 * std::cos(a), y + 24 * std::sin(a));
            else
              cairo_line_to(cr, x + 24 * std::cos(a), y + 24 * std::sin(a));
          }
          cairo_close_path(cr);
          cairo_set_line_width(cr, 1.0);
          canvas::setColour(cr, base.withOpacity(0.10));
          cairo_stroke(cr);
          if (rng.nextDouble() < 0.1) {
            cairo_new_path(cr);
            cairo_arc(cr, x, y, 10.56, 0, 2 * kPi);
            cairo_set_line_width(cr, 0.9);
            canvas::setColour(cr, base.withOpacity(0.13));
            cairo_stroke(cr);
          }
        }
      break;
    }
    case CardMotif::facetas: {
      canvas::SeededRandom rng(7);
      // The lengths are drawn before any facet because neighbours share a corner: facet i ends at
      // the length where facet i + 1 begins.
      double len[15];
      for (double& l : len) l = (rng.nextDouble() * 0.55 + 0.62) * h;
      const double cx = w / 2, cy = 0.26 * h;
      auto angle = [](int i) { return 2 * kPi * i / 15 - 0.4; };
      for (int i = 0; i < 15; ++i) {
        // Wraps the last facet round to length 0. Its angle goes on to i + 1 = 15, a full turn
        // past angle(0) and so the same direction, which closes the fan without a step.
        const int j = (i + 1) % 15;
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + len[i] * std::cos(angle(i)), cy + len[i] * std::sin(angle(i)));
        cairo_line_to(cr, cx + len[j] * std::cos(angle(i + 1)),
                      cy + len[j] * std::sin(angle(i + 1)));
        cairo_close_path(cr);
        canvas::setColour(cr, base.withOpacity(i % 2 == 0 ? 0.035 : 0.012));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.8);
        canvas::setColour(cr, base.withOpacity(0.05));
        cairo_stroke(cr);
      }
      break;
    }
    case CardMotif::orbitas: {
      for (int i = 0; i <= 4; ++i) {
        // The unit circle is scaled into an ellipse and the scale undone before stroking. The path
        // keeps its shape through cairo_restore, while the pen stays an even 1.0 wide instead of
        // being stretched as well.
        cairo_save(cr);
        cairo_translate(cr, w / 2, 0.28 * h);
        cairo_rotate(cr, i * kPi / 5 + 0.35);
        cairo_scale(cr, (230 + 78 * i) / 2.0, (96 + 30 * i) / 2.0);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_set_line_width(cr, 1.0);
        canvas::setColour(cr, base.withOpacity(0.13 - 0.015 * i));
        cairo_stroke(cr);
      }
      canvas::SeededRandom rng(13);
      for (int i = 0; i < 54; ++i) {
        // Position, radius, colour and opacity are drawn in this fixed order; swapping two lines
        // would move the dots. Radii fall between 0.7 and 2.2, opacities between 0.1 and 0.38.
        const double x = rng.nextDouble() * w, y = rng.nextDouble() * h;
        const double radius = rng.nextDouble() * 1.5 + 0.7;
        const Color c = rng.nextInt(2) == 1 ? palette::kAccentGold : skin_->lightColor;
        const double opacity = rng.nextDouble() * 0.28 + 0.1;
        cairo_new_path(cr);
        cairo_arc(cr, x, y, radius, 0, 2 * kPi);
        canvas::setColour(cr, c.withOpacity(opacity));
        cairo_fill(cr);
      }
      break;
    }
  }
}

void CardBackdropPainter::paint(cairo_t* cr, double w, double h) const {
  const Color base = skin_->baseColor;
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_clip(cr);

  // The motif, faded out downwards.
  cairo_push_group(cr);
  motif(cr, w, h);
  // DEST_IN multiplies what is already drawn by the alpha of the fade, whose colour plays no part.
  // It needs the group: painted directly, it would also erase the background under the motif.
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
  cairo_pattern_t* fade = cairo_pattern_create_linear(0, 0, 0, h);
  addStop(fade, 0, palette::kBlack.withOpacity(0.45));
  // At a height of 635 the motif is strongest about 152 units down and gone by about 356, which
  // leaves the lower half plain behind the figures.
  addStop(fade, 0.24, palette::kBlack);
  addStop(fade, 0.56, palette::kTransparent);
  cairo_set_source(cr, fade);
  cairo_paint(cr);
  cairo_pattern_destroy(fade);
  cairo_pop_group_to_source(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_paint(cr);

  // The glow behind the avatar; light colours glow less.
  {
    const double cx = w / 2, cy = 0.29 * h, r = 0.62 * w;
    // A luminance of 0 gives an opacity of 0.24, one of 0.5 gives 0.18 and one of 1 gives 0.12.
    const double a = 0.24 - 0.12 * profile_view::relativeLuminance(base);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    addStop(g, 0, base.withOpacity(a));
    addStop(g, 1, base.withOpacity(0));
    cairo_new_path(cr);
    cairo_rectangle(cr, cx - r, cy - r, 2 * r, 2 * r);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }

  // The sheen.
  {
    const double xs[] = {-0.12 * w, 0.52 * w, 1.02 * w, 0.2 * w};
    const double ys[] = {0.02 * h, -0.12 * h, 0.16 * h, 0.62 * h};
    // The gradient runs between opposite corners of the slanted shape's bounding box, so it
    // follows the shape if its points are moved.
    const double left = *std::min_element(xs, xs + 4), right = *std::max_element(xs, xs + 4);
    const double top = *std::min_element(ys, ys + 4), bottom = *std::max_element(ys, ys + 4);
    cairo_pattern_t* g = cairo_pattern_create_linear(left, top, right, bottom);
    const Color white(palette::kWhite);
    addStop(g, 0, white.withOpacity(0.055));
    addStop(g, 0.5, white.withOpacity(0.012));
    addStop(g, 1, white.withOpacity(0));
    cairo_new_path(cr);
    for (int i = 0; i < 4; ++i) (i ? cairo_line_to : cairo_move_to)(cr, xs[i], ys[i]);
    cairo_close_path(cr);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }

  if (skin_->holographic) {
    // Runs from the top right to the bottom left; both end stops are transparent, so the tint has
    // no hard edge in the corners.
    cairo_pattern_t* g = cairo_pattern_create_linear(w, 0, 0, h);
    const Color pink(palette::kNeonPink), cyan(palette::kNeonCyan), yellow(palette::kNeonYellow);
    addStop(g, 0.08, pink.withOpacity(0));
    addStop(g, 0.3, pink.withOpacity(0.075));
    addStop(g, 0.5, cyan.withOpacity(0.075));
    addStop(g, 0.7, yellow.withOpacity(0.055));
    addStop(g, 0.94, pink.withOpacity(0));
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
  }

  // The vignette.
  {
    // For 395 x 635 the radius is about 375, just beyond the corners at 374, so they get nearly
    // the full 0.42. The clear middle reaches 0.52 of it, about 195, almost to the side edges.
    const double r = 0.95 * std::min(w, h);
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, r);
    addStop(g, 0.52, palette::kTransparent);
    addStop(g, 1, palette::kBlack.withOpacity(0.42));
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
  }

  // The inner frame and its four studs.
  cairo_new_path(cr);
  canvas::roundedRect(cr, 10, 10, w - 20, h - 20, 16);
  cairo_set_line_width(cr, 1.0);
  canvas::setColour(cr, base.withOpacity(0.28));
  cairo_stroke(cr);
  // The studs sit at 26, the frame's inset of 10 plus its corner radius of 16: the point where the
  // rounded corner turns into the straight edge.
  const double studs[4][2] = {{26, 10}, {w - 26, 10}, {26, h - 10}, {w - 26, h - 10}};
  canvas::setColour(cr, base.withOpacity(0.75));
  for (const auto& p : studs) {
    cairo_save(cr);
    cairo_translate(cr, p[0], p[1]);
    cairo_rotate(cr, kPi / 4);
    cairo_new_path(cr);
    cairo_rectangle(cr, -4.5, -4.5, 9, 9);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  cairo_restore(cr);
}

void CardHaloPainter::paint(cairo_t* cr, double w, double h) const {
  // The 2 units taken off the radius leave room for the side ticks, which reach 4 beyond the ring.
  const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 2;
  auto rad = [](double deg) { return deg * kPi / 180; };
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 1.4);
  canvas::setColour(cr, colour_.withOpacity(0.42));
  // Two arcs of 110 degrees, from -55 to 55 on the right and from 125 to 235 on the left, leave
  // openings of 70 degrees at the top and bottom.
  for (double start : {-55.0, 125.0}) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, rad(start), rad(start + 110));
    cairo_stroke(cr);
  }
  cairo_set_line_width(cr, 2.0);
  canvas::setColour(cr, colour_);
  // Short ticks cross the ring at the middle of each arc, from 5 units inside to 4 outside.
  for (double a : {0.0, kPi}) {
    strokeLine(cr, cx + (r - 5) * std::cos(a), cy + (r - 5) * std::sin(a),
               cx + (r + 4) * std::cos(a), cy + (r + 4) * std::sin(a), 2.0, colour_);
  }
  cairo_restore(cr);
}

}  // namespace pexaro
