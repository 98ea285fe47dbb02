/*
 * Draws the shapes and layers that profile covers are built from, straight onto a cairo context.
 * The backdrop lays an opaque gradient with two glows, stars, spheres and strokes can go over it,
 * and the finish darkens the result. Helpers such as disc and line replace the context's current
 * path and leave their colour as its source, so a caller sets both again for its next shape.
 * Costly pictures sit in function-level statics shared by every cover: whole layers, blurred
 * stroke masks and one glow mask. These take no lock, so drawing has to stay on one thread.
 */
#include "features/user/profile/cover/cover_kit.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "core/motion/curves.h"
#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/paint_cache.h"

namespace pexaro {

namespace cover_draw {

namespace {

// Recently used images by key, the most recent first; past `kept` the oldest go.
class KeptImages {
 public:
  // `kept` must be at least 1, because keptLayer still blits an image right after handing it to
  // keep.
  explicit KeptImages(size_t kept) : kept_(kept) {}
  ~KeptImages() {
    for (auto& [key, surface] : images_) cairo_surface_destroy(surface);
  }
  cairo_surface_t* find(const std::string& key) {
    for (auto it = images_.begin(); it != images_.end(); ++it) {
      if (it->first != key) continue;
      // Moves the hit to the front and the ones before it back by one: a hit on C in A, B, C
      // leaves C, A, B, so the last entry is the least recently used.
      std::rotate(images_.begin(), it, it + 1);
      return images_.front().second;
    }
    return nullptr;
  }
  // Takes over the caller's reference to the surface. Equal keys are not looked for, so a call has
  // to follow a find that missed.
  void keep(std::string key, cairo_surface_t* surface) {
    images_.insert(images_.begin(), {std::move(key), surface});
    if (images_.size() > kept_) {
      cairo_surface_destroy(images_.back().second);
      images_.pop_back();
    }
  }

 private:
  size_t kept_;
  std::vector<std::pair<std::string, cairo_surface_t*>> images_;
};

void addStops(cairo_pattern_t* p, const std::vector<Stop>& stops) {
  for (const Stop& s : stops)
    cairo_pattern_add_color_stop_rgba(p, s.at, s.colour.redF(), s.colour.greenF(), s.colour.blueF(),
                                      s.colour.opacity());
  // Padding carries the end colours on past the gradient, so a radial fill that ends clear stays
  // clear outside its radius.
  cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
}
}  // namespace

cairo_pattern_t* linear(double x0, double y0, double x1, double y1,
                        const std::vector<Stop>& stops) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  addStops(p, stops);
  return p;
}

cairo_pattern_t* radial(double cx, double cy, double radius, const std::vector<Stop>& stops) {
  // The floor keeps the outer circle larger than the inner point when the radius is zero or
  // negative.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(radius, 1e-6));
  addStops(p, stops);
  return p;
}

void fillWith(cairo_t* cr, cairo_pattern_t* pattern) {
  // The context takes its own reference, so the destroy below drops the creator's; the caller must
  // not use the pattern again.
  cairo_set_source(cr, pattern);
  cairo_fill(cr);
  cairo_pattern_destroy(pattern);
}

void strokeWith(cairo_t* cr, cairo_pattern_t* pattern) {
  cairo_set_source(cr, pattern);
  cairo_stroke(cr);
  cairo_pattern_destroy(pattern);
}

bool wholePixelOffset(cairo_t* cr) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  // Compared exactly: a shift of (12, 3) passes, while (12.5, 3) or a scale of 2 does not. The
  // surface's device scale lies outside this matrix and has no influence.
  return m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && m.x0 == std::round(m.x0) &&
         m.y0 == std::round(m.y0);
}

// Alpha is not part of the cache key, so `draw` paints at full strength. Whatever else changes the
// picture has to be named in `key`, or a stale image is shown.
void keptLayer(cairo_t* cr, const std::string& key, int w, int h, double alpha,
               const std::function<void(cairo_t*)>& draw) {
  // A hero, its preview and a strip each keep a backdrop, a finish and maybe a star field.
  static KeptImages layers(12);
  if (w <= 0 || h <= 0 || alpha <= 0) return;
  const int scale = paintcache::deviceScaleOf(cr);
  const std::string full =
      key + "|" + std::to_string(w) + "x" + std::to_string(h) + "@" + std::to_string(scale);
  cairo_surface_t* s = layers.find(full);
  if (!s) {
    s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w * scale, h * scale);
    // With the device scale set, `draw` works in the same w by h units at every density: 300x120
    // at scale 2 gets 600x240 pixels and a key ending in "|300x120@2".
    cairo_surface_set_device_scale(s, scale, scale);
    cairo_t* c = cairo_create(s);
    draw(c);
    cairo_destroy(c);
    cairo_surface_flush(s);
    layers.keep(full, s);
  }
  cairo_save(cr);
  cairo_set_source_surface(cr, s, 0, 0);
  // Save and restore do not cover the path, so the caller's current path is lost here.
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_clip(cr);
  cairo_paint_with_alpha(cr, std::min(alpha, 1.0));
  cairo_restore(cr);
}

void disc(cairo_t* cr, CoverPoint c, double radius, Color colour) {
  if (radius <= 0) return;
  // cairo_arc joins an existing current point with a straight line, so the old path has to go
  // first.
  cairo_new_path(cr);
  cairo_arc(cr, c.x, c.y, radius, 0, 2 * std::numbers::pi);
  canvas::setColour(cr, colour);
  cairo_fill(cr);
}

void ring(cairo_t* cr, CoverPoint c, double radius, double width, Color colour) {
  if (radius <= 0) return;
  cairo_new_path(cr);
  cairo_arc(cr, c.x, c.y, radius, 0, 2 * std::numbers::pi);
  cairo_set_line_width(cr, width);
  canvas::setColour(cr, colour);
  cairo_stroke(cr);
}

void line(cairo_t* cr, CoverPoint a, CoverPoint b, double width, Color colour, bool roundCaps) {
  cairo_new_path(cr);
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, roundCaps ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
  canvas::setColour(cr, colour);
  cairo_stroke(cr);
  // The cap returns to butt, not to what the caller had set before.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void oval(cairo_t* cr, CoverPoint c, double w, double h) {
  if (w <= 0 || h <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, c.x, c.y);
  // The unit circle becomes the ellipse through this scale. Restoring before anyone strokes keeps
  // the pen even: the path points are already placed, while the line width would still be
  // stretched by w / 2 and h / 2.
  cairo_scale(cr, w / 2, h / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void ovalArc(cairo_t* cr, CoverPoint c, double w, double h, double start, double sweep) {
  if (w <= 0 || h <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, c.x, c.y);
  cairo_scale(cr, w / 2, h / 2);
  // cairo_arc adds full turns until the end angle passes the start, so a sweep of -90 degrees
  // would run 270 degrees the other way; the negative variant keeps the direction.
  if (sweep >= 0)
    cairo_arc(cr, 0, 0, 1, start, start + sweep);
  else
    cairo_arc_negative(cr, 0, 0, 1, start, start + sweep);
  cairo_restore(cr);
}

void blurredStroke(cairo_t* cr, double sigma, Color colour) {
  double x0, y0, x1, y1;
  cairo_stroke_extents(cr, &x0, &y0, &x1, &y1);
  if (x1 <= x0 || y1 <= y0) {
    cairo_new_path(cr);
    return;
  }
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  // The root of the determinant is the mean scale: 2 by 2 gives 2, and so does 1 by 4.
  const double scale = std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx));
  // A Gaussian has nearly faded out at three sigmas: a sigma of 1.5 at scale 1 pads by ceil(4.5) +
  // 1 = 6.
  const double deviceSigma = sigma * scale, pad = std::ceil(3 * deviceSigma) + 1;
  // The stroke's box in device space, padded for the blur and kept inside the clip.
  double dx[4] = {x0, x1, x1, x0}, dy[4] = {y0, y0, y1, y1};
  double left = 1e18, top = 1e18, right = -1e18, bottom = -1e18;
  // All four corners are mapped, since under rotation two opposite ones no longer give the
  // extremes.
  for (int i = 0; i < 4; ++i) {
    cairo_user_to_device(cr, &dx[i], &dy[i]);
    left = std::min(left, dx[i]);
    right = std::max(right, dx[i]);
    top = std::min(top, dy[i]);
    bottom = std::max(bottom, dy[i]);
  }
  double cx0, cy0, cx1, cy1;
  cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
  double cxs[4] = {cx0, cx1, cx1, cx0}, cys[4] = {cy0, cy0, cy1, cy1};
  double clipL = 1e18, clipT = 1e18, clipR = -1e18, clipB = -1e18;
  for (int i = 0; i < 4; ++i) {
    cairo_user_to_device(cr, &cxs[i], &cys[i]);
    clipL = std::min(clipL, cxs[i]);
    clipR = std::max(clipR, cxs[i]);
    clipT = std::min(clipT, cys[i]);
    clipB = std::max(clipB, cys[i]);
  }
  // The clip is widened by the same pad, because ink just outside it still blurs into view.
  // Rounding outwards starts the mask at a whole coordinate.
  const double bx = std::floor(std::max(left - pad, clipL - pad)),
               by = std::floor(std::max(top - pad, clipT - pad));
  const double ex = std::ceil(std::min(right + pad, clipR + pad)),
               ey = std::ceil(std::min(bottom + pad, clipB + pad));
  const int iw = static_cast<int>(ex - bx), ih = static_cast<int>(ey - by);
  // A stroke wholly out of reach of the clip, or a mask over 8192 on a side, draws nothing, but
  // the path is still cleared as on the normal route.
  if (iw <= 0 || ih <= 0 || iw > 8192 || ih > 8192) {
    cairo_new_path(cr);
    return;
  }
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_new_path(cr);
  // A stroke that keeps its place through the intro (only its colour fades) is blurred once:
  // the mask is kept by everything that shapes it.
  static KeptImages masks(6);
  // The colour is left out because the blit applies it. Position counts through bx, by and the
  // matrix, so a stroke that moves needs a new mask.
  const double shape[] = {cairo_get_line_width(cr),
                          static_cast<double>(cairo_get_line_cap(cr)),
                          static_cast<double>(cairo_get_line_join(cr)),
                          deviceSigma,
                          bx,
                          by,
                          static_cast<double>(iw),
                          static_cast<double>(ih),
                          m.xx,
                          m.yx,
                          m.xy,
                          m.yy,
                          m.x0,
                          m.y0};
  std::string key(reinterpret_cast<const char*>(shape), sizeof shape);
  key.append(reinterpret_cast<const char*>(path->data),
             sizeof(cairo_path_data_t) * static_cast<size_t>(std::max(path->num_data, 0)));
  // A wide blur loses nothing at half resolution and costs a quarter there.
  const int down = deviceSigma >= 3 ? 2 : 1;
  auto blit = [&](cairo_surface_t* mask) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    canvas::setColour(cr, colour);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(mask);
    cairo_matrix_t pm;
    cairo_matrix_init_scale(&pm, 1.0 / down, 1.0 / down);
    // The translation acts on a point before the scale: with bx = 40 and down = 2, device x 60
    // reads mask x 10.
    cairo_matrix_translate(&pm, -bx, -by);
    cairo_pattern_set_matrix(p, &pm);
    cairo_pattern_set_filter(p, down > 1 ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    cairo_mask(cr, p);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
  };
  if (cairo_surface_t* kept = masks.find(key)) {
    cairo_path_destroy(path);
    blit(kept);
    return;
  }
  // The size rounds up so that an odd last column or row is kept: 101 wide at half resolution
  // gives 51.
  cairo_surface_t* mask =
      cairo_image_surface_create(CAIRO_FORMAT_A8, (iw + down - 1) / down, (ih + down - 1) / down);
  cairo_t* mc = cairo_create(mask);
  cairo_scale(mc, 1.0 / down, 1.0 / down);
  cairo_translate(mc, -bx, -by);
  // A point meets these transforms in reverse: m takes it to device space, bx and by shift it to
  // the mask's corner, then it shrinks by `down`.
  cairo_transform(mc, &m);
  cairo_append_path(mc, path);
  // A new context starts with cairo's default pen, so the settings are carried over; the width is
  // in user units and scales with m.
  cairo_set_line_width(mc, cairo_get_line_width(cr));
  cairo_set_line_cap(mc, cairo_get_line_cap(cr));
  cairo_set_line_join(mc, cairo_get_line_join(cr));
  cairo_set_source_rgba(mc, 0, 0, 0, 1);
  cairo_stroke(mc);
  cairo_destroy(mc);
  cairo_path_destroy(path);
  // Sigma shrinks with the image: 4 becomes 2 at half resolution.
  canvas::blurSurface(mask, deviceSigma / down);
  blit(mask);
  // The cache now owns the mask, so it is not destroyed here.
  masks.keep(std::move(key), mask);
}

}  // namespace cover_draw

using namespace cover_draw;

double CoverKit::ease(double t) {
  return curves::easeOutCubic(std::clamp(t, 0.0, 1.0));
}

// `span` is a divisor and must be above zero. With start 0.2 and span 0.6, t = 0.5 gives 0.5 and t
// = 0.9 is held at 1.
double CoverKit::stage(double t, double start, double span) {
  return std::clamp((t - start) / span, 0.0, 1.0);
}

namespace {

// The glow's fall-off (1 at the centre, 0.35 at 0.45 of the radius, 0 at the rim) as an A8 image
// drawn once: a scaled mask costs far less per pixel than a radial gradient.
cairo_pattern_t* glowMask() {
  static cairo_pattern_t* mask = [] {
    constexpr int kSize = 256;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, kSize, kSize);
    cairo_t* c = cairo_create(s);
    cairo_pattern_t* g = cairo_pattern_create_radial(kSize / 2.0, kSize / 2.0, 0, kSize / 2.0,
                                                     kSize / 2.0, kSize / 2.0);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.45, 0, 0, 0, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
    cairo_set_source(c, g);
    cairo_paint(c);
    cairo_pattern_destroy(g);
    cairo_destroy(c);
    cairo_surface_flush(s);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(s);
    // The pattern holds its own reference, so the image lives on with it.
    cairo_surface_destroy(s);
    cairo_pattern_set_filter(p, CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_NONE);
    return p;
  }();
  return mask;
}

}  // namespace

void CoverKit::glow(cairo_t* cr, CoverPoint c, Color colour, double radius, double alpha) {
  if (radius <= 0 || alpha <= 0) return;
  cairo_pattern_t* mask = glowMask();
  cairo_matrix_t m;
  // Pattern space: the 256 px image spans the glow's diameter.
  cairo_matrix_init_scale(&m, 128.0 / radius, 128.0 / radius);
  // For radius 64 at (100, 50) the scale is 2: the centre maps to (128, 128) and the rim point
  // (164, 50) to x = 256. The mask is shared, so each glow has to set its matrix before drawing.
  cairo_matrix_translate(&m, radius - c.x, radius - c.y);
  cairo_pattern_set_matrix(mask, &m);
  // The fall-off is already clear outside the disc, so the mask needs no clip around it.
  canvas::setColour(cr, colour.withOpacity(alpha));
  cairo_mask(cr, mask);
}

namespace {

void drawStars(cairo_t* cr, int n, double w, double h, Color colour, unsigned seed, double alpha) {
  canvas::SeededRandom rng(seed);
  for (int i = 0; i < n; ++i) {
    // Four numbers are taken per star before anything is skipped, so alpha never shifts the stars
    // that follow.
    const double u1 = rng.nextDouble(), u2 = rng.nextDouble(), u3 = rng.nextDouble(),
                 u4 = rng.nextDouble();
    const CoverPoint p{u1 * w, u2 * h};
    // Squaring u3 favours small stars: 0.5 gives a radius of 0.9, where a linear term would give
    // 1.3.
    const double r = u3 * u3 * 1.6 + 0.5;
    const double a = std::clamp((u4 * 0.6 + 0.25) * alpha, 0.0, 1.0);
    if (a > 0) disc(cr, p, r, colour.withOpacity(a));
    if (u3 > 0.93) CoverKit::glow(cr, p, colour, 6 * r, 0.35 * alpha);
  }
}

}  // namespace

int CoverKit::stars(cairo_t* cr, double w, double h, Color colour, unsigned seed, double alpha,
                    double density, int maxCount) {
  // 800 by 200 at density 1.4 gives 22.4, so 22 stars. The count is returned even when alpha hides
  // them all.
  const int n =
      std::max(0, std::min(maxCount, static_cast<int>(std::round(w * h / 10000.0 * density))));
  if (n == 0 || alpha <= 0) return n;
  // The field never moves, only fades in: painted once at full strength per look and size (a
  // star's alpha is its own share of the field's), blitted at the field's alpha. A scaled or
  // rotated context draws the stars themselves, since a kept image would be resampled.
  const int iw = static_cast<int>(std::ceil(w)), ih = static_cast<int>(std::ceil(h));
  // An alpha above 1 also goes this way: keptLayer caps the whole field at 1, while drawStars
  // clamps star by star, so faint ones can still brighten.
  if (!wholePixelOffset(cr) || iw != w || ih != h || alpha > 1) {
    drawStars(cr, n, w, h, colour, seed, alpha);
    return n;
  }
  // Density and maxCount affect the picture through n alone, so n stands for both; keptLayer adds
  // the size.
  const std::string key = "stars|" + colour.hexRgb() + "/" + std::to_string(colour.alpha()) + "|" +
                          std::to_string(seed) + "|" + std::to_string(n);
  keptLayer(cr, key, iw, ih, alpha, [&](cairo_t* c) { drawStars(c, n, w, h, colour, seed, 1); });
  return n;
}

void CoverKit::sphere(cairo_t* cr, CoverPoint c, Color lit, Color dark, double radius, double alpha,
                      std::optional<Color> rim) {
  if (radius <= 0) return;
  cairo_new_path(cr);
  cairo_arc(cr, c.x, c.y, radius, 0, 2 * std::numbers::pi);
  // The light sits up and to the left. The farthest edge point is about 1.67 radii from it, 0.73
  // of the ramp, so the full dark tone is not reached.
  fillWith(cr, radial(c.x - 0.45 * radius, c.y - 0.5 * radius, 2.3 * radius,
                      {{0, lit.withOpacity(alpha)},
                       {0.55, Color::lerp(lit, dark, 0.55).withOpacity(alpha)},
                       {1, dark.withOpacity(alpha)}}));
  if (!rim) return;
  const double r = radius - 0.6;
  if (r <= 0) return;
  // The sweep from -pi (rim, 0, rising to 0.7 alpha at 0.18, gone by 0.42) drawn as short arcs
  // of one colour each: the same light as a sweep gradient at a fraction of its cost.
  constexpr int kSteps = 48;
  constexpr double kLit = 0.42;
  cairo_set_line_width(cr, std::max(0.035 * radius, 1.0));
  for (int i = 0; i < kSteps; ++i) {
    const double t0 = kLit * i / kSteps, t1 = kLit * (i + 1) / kSteps, t = (t0 + t1) / 2;
    // Taken at the middle of each arc: t = 0.3 gives 0.12 / 0.24 = 0.5, half of the peak. The arcs
    // use the context's line cap; a round one would make neighbours overlap.
    const double a = t < 0.18 ? t / 0.18 : (kLit - t) / (kLit - 0.18);
    cairo_new_path(cr);
    cairo_arc(cr, c.x, c.y, r, -std::numbers::pi + 2 * std::numbers::pi * t0,
              -std::numbers::pi + 2 * std::numbers::pi * t1);
    canvas::setColour(cr, rim->withOpacity(0.7 * alpha * a));
    cairo_stroke(cr);
  }
}

void CoverKit::backdrop(cairo_t* cr, double w, double h, const CoverPalette& p) {
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  fillWith(cr,
           linear(0, 0, w, h, {{0, p.mid}, {0.5, Color::lerp(p.mid, p.deep, 0.6)}, {1, p.deep}}));
  // The glows scale with the longer side: at 800 by 200 the first has radius 440 around (736,
  // -40). Nothing here clips them to the canvas.
  const double m = std::max(w, h);
  glow(cr, {0.92 * w, -0.2 * h}, p.main, 0.55 * m, 0.38);
  glow(cr, {0.05 * w, 1.1 * h}, p.complementary, 0.35 * m, 0.18);
}

void CoverKit::finish(cairo_t* cr, double w, double h, std::optional<double> avatarX) {
  const Color black(palette::kBlack);
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  fillWith(cr, linear(w / 2, 0, w / 2, h,
                      {{0, black.withOpacity(0)},
                       {0.55, black.withOpacity(0)},
                       {1, black.withOpacity(0.35)}}));
  if (!avatarX || *avatarX <= 0) return;
  // The shadow is centred on the bottom edge: at 800 by 200 with avatarX 0.1 it has radius 150
  // around (80, 200).
  const CoverPoint c{w * *avatarX, h};
  cairo_new_path(cr);
  cairo_arc(cr, c.x, c.y, 0.75 * h, 0, 2 * std::numbers::pi);
  fillWith(cr,
           radial(c.x, c.y, 0.75 * h, {{0, black.withOpacity(0.45)}, {1, black.withOpacity(0)}}));
}

}  // namespace pexaro
