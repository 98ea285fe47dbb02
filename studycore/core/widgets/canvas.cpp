/*
 * Drawing helpers on top of Cairo: rounded boxes, blurred shadows, sweep gradients, measured
 * paths, a perspective turn and a repeatable random generator. A shadow goes from boxShadow to a
 * process-wide cache of blurred alpha masks; a miss there draws the shape and blurs it with three
 * box passes, and the mask is then painted in the shadow's colour, whole or in nine pieces.
 * PathMeasure copies a path once into points tagged with their arc length, which later lookups
 * walk through. paintTurned relies on TurnedView to translate between screen columns and picture
 * columns. The cache takes no lock, so shadows have to be drawn from one thread.
 */
#include "core/widgets/canvas.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <list>
#include <map>
#include <numbers>
#include <vector>

namespace pexaro::canvas {

void setColour(cairo_t* cr, Color c) {
  cairo_set_source_rgba(cr, c.redF(), c.greenF(), c.blueF(), c.opacity());
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, Radii r) {
  // Half the shorter side is the largest radius at which two corners still fit along it: a 100 x
  // 20 box asked for radius 16 gets 10. Width and height must not be negative, since clamp needs
  // an upper bound of at least its lower one.
  const double maxR = std::min(w, h) / 2;
  auto fit = [maxR](double v) { return std::clamp(v, 0.0, maxR); };
  const double tl = fit(r.topLeft), tr = fit(r.topRight), br = fit(r.bottomRight),
               bl = fit(r.bottomLeft);
  constexpr double pi = std::numbers::pi;
  // Without a new sub-path Cairo would join the current point to the first arc with a stray line.
  // The arcs then run clockwise from the top right corner, and Cairo adds the straight sides
  // between them by itself.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - tr, y + tr, tr, -pi / 2, 0);
  cairo_arc(cr, x + w - br, y + h - br, br, 0, pi / 2);
  cairo_arc(cr, x + bl, y + h - bl, bl, pi / 2, pi);
  cairo_arc(cr, x + tl, y + tl, tl, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
  roundedRect(cr, x, y, w, h, Radii::all(radius));
}

namespace {

// One horizontal pass into tmp, then one vertical pass back into data. A running sum makes the
// cost per pixel independent of the radius. Samples past an edge repeat the edge pixel, so the
// window holds 2 * radius + 1 values everywhere, which is what norm divides by.
void boxBlurAlpha(std::vector<float>& data, int w, int h, int radius) {
  if (radius <= 0) return;
  std::vector<float> tmp(data.size());
  const float norm = 1.0f / static_cast<float>(2 * radius + 1);
  for (int y = 0; y < h; ++y) {
    float acc = 0;
    const float* row = &data[static_cast<size_t>(y) * w];
    for (int i = -radius; i <= radius; ++i) acc += row[std::clamp(i, 0, w - 1)];
    for (int x = 0; x < w; ++x) {
      tmp[static_cast<size_t>(y) * w + x] = acc * norm;
      // Slides the window one pixel on: with radius 2 at x = 5 it covers 3 to 7, so pixel 8 comes
      // in and pixel 3 goes out.
      acc += row[std::min(x + radius + 1, w - 1)] - row[std::max(x - radius, 0)];
    }
  }
  for (int x = 0; x < w; ++x) {
    float acc = 0;
    for (int i = -radius; i <= radius; ++i)
      acc += tmp[static_cast<size_t>(std::clamp(i, 0, h - 1)) * w + x];
    for (int y = 0; y < h; ++y) {
      data[static_cast<size_t>(y) * w + x] = acc * norm;
      acc += tmp[static_cast<size_t>(std::min(y + radius + 1, h - 1)) * w + x] -
             tmp[static_cast<size_t>(std::max(y - radius, 0)) * w + x];
    }
  }
}

}  // namespace

void blurSurface(cairo_surface_t* surface, double sigma) {
  if (sigma <= 0) return;
  // Cairo requires a flush before the pixels are touched directly, and mark_dirty afterwards so
  // that it drops whatever it holds of the old contents.
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  unsigned char* px = cairo_image_surface_get_data(surface);
  const bool a8 = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8;
  // Three box passes whose widths give the requested sigma.
  const int box =
      std::max(1, static_cast<int>(std::lround(std::sqrt(12.0 * sigma * sigma / 3 + 1))));
  // The real width is 2 * radius + 1, so an even box grows by one: sigma 4 gives box 8, radius 4
  // and a width of 9. Sigma 0.5 gives box 1 and radius 0, which leaves the pixels as they were.
  const int radius = box / 2;
  const int channels = a8 ? 1 : 4;
  std::vector<float> plane(static_cast<size_t>(w) * h);
  // ARGB32 holds premultiplied colour, so its four bytes can be blurred independently, in whatever
  // byte order, without transparent pixels tinting their neighbours.
  for (int c = 0; c < channels; ++c) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        plane[static_cast<size_t>(y) * w + x] = px[y * stride + x * channels + c];
    // All three passes run on floats and the result is rounded once at the end, so rounding errors
    // do not build up between passes.
    for (int pass = 0; pass < 3; ++pass) boxBlurAlpha(plane, w, h, radius);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        px[y * stride + x * channels + c] = static_cast<unsigned char>(
            std::clamp(std::lround(plane[static_cast<size_t>(y) * w + x]), 0L, 255L));
  }
  cairo_surface_mark_dirty(surface);
}

void borderedRect(cairo_t* cr, double w, double h, double radius, Color fill, Color border) {
  roundedRect(cr, 0.5, 0.5, w - 1, h - 1, radius);
  setColour(cr, fill);
  // The path is kept for the stroke, which is drawn second and covers the outer edge of the fill.
  cairo_fill_preserve(cr);
  setColour(cr, border);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

namespace {

// The blurred mask of a rounded rectangle `sw` x `sh` inset by `pad` (caller owns the result).
cairo_surface_t* blurredShadowMask(int iw, int ih, double left, double top, double sw, double sh,
                                   Radii grown, double sigma) {
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, iw, ih);
  cairo_t* mc = cairo_create(mask);
  roundedRect(mc, left, top, sw, sh, grown);
  // An A8 surface stores alpha alone; the shadow's colour is supplied when the mask is painted.
  cairo_set_source_rgba(mc, 0, 0, 0, 1);
  cairo_fill(mc);
  cairo_destroy(mc);
  blurSurface(mask, sigma);
  return mask;
}

// Shadow masks already blurred, by their geometry. Cards of one style share one entry whatever
// their size (only their corners are kept), and a small card's whole mask is kept too: a toast
// blurred its full mask on every frame of its slide. The least recently used masks go first
// once the cache holds more than a few megabytes.
struct ShadowMaskKey {
  // Everything the mask's pixels depend on. The colour is left out, so shadows that differ in
  // colour alone share a mask.
  int iw, ih;
  double left, top, sw, sh, sigma, tl, tr, br, bl;
  // Gives std::map its ordering, member by member. Doubles are compared exactly, so the slightest
  // change in a size or offset makes a separate entry.
  auto operator<=>(const ShadowMaskKey&) const = default;
};

// The map finds a mask by its key and the list keeps the keys in order of use; each entry holds an
// iterator to its own list node, so the two must be changed together.
class ShadowMaskCache {
 public:
  ~ShadowMaskCache() {
    for (auto& [key, entry] : masks_) cairo_surface_destroy(entry.mask);
  }
  // The mask stays owned by the cache until the next call.
  cairo_surface_t* get(const ShadowMaskKey& k, Radii grown) {
    auto it = masks_.find(k);
    if (it != masks_.end()) {
      // Splicing moves the node without invalidating iterators, so the entry's `use` still points
      // at it.
      order_.splice(order_.begin(), order_, it->second.use);
      return it->second.mask;
    }
    cairo_surface_t* mask =
        blurredShadowMask(k.iw, k.ih, k.left, k.top, k.sw, k.sh, grown, k.sigma);
    // Counted by stride, not width, because Cairo pads the rows of an image.
    const size_t bytes = static_cast<size_t>(cairo_image_surface_get_stride(mask)) * k.ih;
    // Evicts from the least recently used end until the new mask fits. A mask larger than the
    // whole limit empties the cache and is stored all the same, since the loop stops once nothing
    // is left to evict.
    while (!order_.empty() && bytes_ + bytes > kMaxBytes) {
      auto last = masks_.find(order_.back());
      bytes_ -= last->second.bytes;
      cairo_surface_destroy(last->second.mask);
      masks_.erase(last);
      order_.pop_back();
    }
    // The list node has to exist before the entry that stores its iterator.
    order_.push_front(k);
    masks_.emplace(k, Entry{mask, bytes, order_.begin()});
    bytes_ += bytes;
    return mask;
  }

 private:
  static constexpr size_t kMaxBytes = size_t{4} << 20;
  struct Entry {
    cairo_surface_t* mask;
    size_t bytes;
    std::list<ShadowMaskKey>::iterator use;
  };
  std::map<ShadowMaskKey, Entry> masks_;
  std::list<ShadowMaskKey> order_;  // most recently used first
  size_t bytes_ = 0;
};

ShadowMaskCache& shadowMasks() {
  static ShadowMaskCache cache;
  return cache;
}

// Paints the part [sx, sx + sw) x [sy, sy + sh) of `mask` stretched over the target rectangle.
void paintMaskPiece(cairo_t* cr, cairo_surface_t* mask, int sx, int sy, int sw, int sh, double dx,
                    double dy, double dw, double dh) {
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  // The piece gets a surface of its own so that the padding below repeats its own edge pixels;
  // taken straight from the mask, a stretched piece would blend in its neighbours.
  cairo_surface_t* piece = cairo_image_surface_create(CAIRO_FORMAT_A8, sw, sh);
  cairo_t* pc = cairo_create(piece);
  cairo_set_operator(pc, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(pc, mask, -sx, -sy);
  cairo_paint(pc);
  cairo_destroy(pc);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(piece);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_matrix_t m;
  // A pattern matrix maps user space to the pattern, the reverse of placing it: dx lands on 0 and
  // dx + dw on sw. A 1 pixel column stretched over 200 units gets a scale of 1/200.
  cairo_matrix_init_scale(&m, sw / dw, sh / dh);
  cairo_matrix_translate(&m, -dx, -dy);
  cairo_pattern_set_matrix(pattern, &m);
  cairo_save(cr);
  // A padded pattern has no end, so the clip is what confines it to the target.
  cairo_rectangle(cr, dx, dy, dw, dh);
  cairo_clip(cr);
  // Paints with the source already set on cr, so the caller must set the shadow's colour first.
  cairo_mask(cr, pattern);
  cairo_restore(cr);
  cairo_pattern_destroy(pattern);
  cairo_surface_destroy(piece);
}

}  // namespace

void boxShadow(cairo_t* cr, double x, double y, double w, double h, Radii radii,
               const BoxShadow& s) {
  const double sigma = s.blurRadius / 2;
  // Room for the blur outside the shape. A blur radius of 16 gives sigma 8 and a pad of 25, while
  // three box passes of radius 8 reach 24 pixels.
  const int pad = static_cast<int>(std::ceil(sigma * 3)) + 1;
  const double sw = w + 2 * s.spreadRadius, sh = h + 2 * s.spreadRadius;
  // A negative spread can shrink the shape to nothing.
  if (sw <= 0 || sh <= 0) return;
  const int iw = static_cast<int>(std::ceil(sw)) + 2 * pad,
            ih = static_cast<int>(std::ceil(sh)) + 2 * pad;
  Radii grown{radii.topLeft + s.spreadRadius, radii.topRight + s.spreadRadius,
              radii.bottomRight + s.spreadRadius, radii.bottomLeft + s.spreadRadius};
  const double ox = x + s.dx - s.spreadRadius - pad, oy = y + s.dy - s.spreadRadius - pad;
  // Along a straight side the blurred shadow does not change: the mask is blurred once at the
  // smallest size that holds both corners and their blur, and its middle row and column are
  // stretched over the sides (nine pieces). Blurring a whole card's mask on every draw costs
  // more than a frame.
  const double maxR = std::min(sw, sh) / 2;
  auto fit = [maxR](double r) { return std::clamp(r, 0.0, maxR); };
  // One corner size for all four keeps the small shape's radii as they are in the large one.
  const double corner = std::max(
      {fit(grown.topLeft), fit(grown.topRight), fit(grown.bottomRight), fit(grown.bottomLeft)});
  // One pad is the margin outside the shape, the second is how far the blur of the corner reaches
  // inward: with pad 25 and corner 12 this is 50 + 12 + 1 = 63.
  const int left = 2 * pad + static_cast<int>(std::ceil(corner)) + 1;
  const int top = left;
  // A shadow hardly larger than the small mask would gain nothing from being cut up. With left at
  // 63, masks up to 129 pixels wide or high are blurred whole.
  if (iw <= 2 * left + 3 || ih <= 2 * top + 3) {
    const ShadowMaskKey key{iw,
                            ih,
                            double(pad),
                            double(pad),
                            sw,
                            sh,
                            sigma,
                            grown.topLeft,
                            grown.topRight,
                            grown.bottomRight,
                            grown.bottomLeft};
    cairo_surface_t* mask = shadowMasks().get(key, grown);
    cairo_save(cr);
    setColour(cr, s.color);
    cairo_mask_surface(cr, mask, ox, oy);
    cairo_restore(cr);
    return;
  }
  // The pieces meet on whole pixels (seams drawn twice would show): the fraction of the origin
  // moves the shape inside the mask instead, which is one pixel larger each way for it.
  const double bx = std::floor(ox), by = std::floor(oy);
  const double fx = ox - bx, fy = oy - by;
  const int fullW = iw + 1, fullH = ih + 1;
  // The far pieces take the extra pixel that the fraction may need; the 1 in the middle of mw and
  // mh is the row or column to be stretched.
  const int right = left + 1, bottom = top + 1;
  const int mw = left + 1 + right, mh = top + 1 + bottom;
  // The small shape keeps its sides' places relative to the mask's far edges.
  const ShadowMaskKey key{mw,
                          mh,
                          pad + fx,
                          pad + fy,
                          sw - (fullW - mw),
                          sh - (fullH - mh),
                          sigma,
                          grown.topLeft,
                          grown.topRight,
                          grown.bottomRight,
                          grown.bottomLeft};
  // For sw 300, pad 25 and corner 12, fullW is 351 and mw is 128, so the small shape is 300 - 223
  // = 77 wide. Both shapes then end 26 pixels before their mask's right edge, less the same
  // fraction.
  cairo_surface_t* mask = shadowMasks().get(key, grown);
  cairo_save(cr);
  setColour(cr, s.color);
  // Pairs of start and length: cols and rows cut the mask, tcols and trows place the cuts in the
  // full shadow. Corners keep their size and the middle entry stretches.
  const int cols[3][2] = {{0, left}, {left, 1}, {left + 1, right}};
  const int tcols[3][2] = {{0, left}, {left, fullW - left - right}, {fullW - right, right}};
  const int rows[3][2] = {{0, top}, {top, 1}, {top + 1, bottom}};
  const int trows[3][2] = {{0, top}, {top, fullH - top - bottom}, {fullH - bottom, bottom}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      if (r == 1 && c == 1) continue;
      paintMaskPiece(cr, mask, cols[c][0], rows[r][0], cols[c][1], rows[r][1], bx + tcols[c][0],
                     by + trows[r][0], tcols[c][1], trows[r][1]);
    }
  // The middle is one value stretched over most of the card: a plain fill, not a scaled mask.
  cairo_surface_flush(mask);
  // Reads the pixel at column left, row top, the single one in the centre piece.
  const unsigned char middle =
      cairo_image_surface_get_data(mask)[top * cairo_image_surface_get_stride(mask) + left];
  if (middle > 0 && tcols[1][1] > 0 && trows[1][1] > 0) {
    setColour(cr, s.color.withOpacity(s.color.opacity() * middle / 255.0));
    cairo_rectangle(cr, bx + tcols[1][0], by + trows[1][0], tcols[1][1], trows[1][1]);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// Painted in list order, so a later shadow lies over an earlier one.
void boxShadows(cairo_t* cr, double x, double y, double w, double h, Radii radii,
                const std::vector<BoxShadow>& shadows) {
  for (const auto& s : shadows) boxShadow(cr, x, y, w, h, radii, s);
}

namespace {

// The stops must be sorted by position; a t before the first or past the last takes that stop's
// colour. Between stops at 0.2 and 0.6, t = 0.3 mixes in a quarter of the second. Two stops at one
// position make a hard edge: t exactly there gives the first, anything beyond it starts from the
// second.
Color colourAt(const std::vector<GradientStop>& stops, double t) {
  if (stops.empty()) return Color(0);
  if (t <= stops.front().position) return stops.front().colour;
  for (size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].position) {
      const double span = stops[i].position - stops[i - 1].position;
      return Color::lerp(stops[i - 1].colour, stops[i].colour,
                         span <= 0 ? 1 : (t - stops[i - 1].position) / span);
    }
  }
  return stops.back().colour;
}

}  // namespace

// The caller owns the returned pattern. Nothing is painted outside the wedges, and their outer
// edges are straight chords, so the radius should reach a little past the shape to be filled.
cairo_pattern_t* sweepGradient(double cx, double cy, double radius,
                               const std::vector<GradientStop>& stops, double startAngle,
                               double endAngle) {
  cairo_pattern_t* mesh = cairo_pattern_create_mesh();
  // A full turn gives ceil(6.283 * 24) = 151 wedges; short sweeps still get 8.
  const int wedges = std::max(8, static_cast<int>(std::ceil((endAngle - startAngle) * 24)));
  for (int i = 0; i < wedges; ++i) {
    const double t0 = static_cast<double>(i) / wedges, t1 = static_cast<double>(i + 1) / wedges;
    const double a0 = startAngle + (endAngle - startAngle) * t0;
    const double a1 = startAngle + (endAngle - startAngle) * t1;
    const Color c0 = colourAt(stops, t0), c1 = colourAt(stops, t1);
    cairo_mesh_pattern_begin_patch(mesh);
    cairo_mesh_pattern_move_to(mesh, cx, cy);
    cairo_mesh_pattern_line_to(mesh, cx + radius * std::cos(a0), cy + radius * std::sin(a0));
    cairo_mesh_pattern_line_to(mesh, cx + radius * std::cos(a1), cy + radius * std::sin(a1));
    // Corner 0 is the centre, 1 and 2 are the rim at a0 and a1. Only three points are given, so
    // Cairo collapses the fourth corner onto the centre; it takes the centre's colour.
    auto set = [&](int corner, Color c) {
      cairo_mesh_pattern_set_corner_color_rgba(mesh, corner, c.redF(), c.greenF(), c.blueF(),
                                               c.opacity());
    };
    set(0, c0);
    set(1, c0);
    set(2, c1);
    set(3, c0);
    cairo_mesh_pattern_end_patch(mesh);
  }
  return mesh;
}

PathMeasure::PathMeasure(cairo_t* cr) {
  cairo_path_t* path = cairo_copy_path_flat(cr);
  double startX = 0, startY = 0;
  auto lineTo = [this](double x, double y) {
    if (contours_.empty()) contours_.push_back({{x, y, total_}});
    const Point& last = contours_.back().back();
    const double step = std::hypot(x - last.x, y - last.y);
    // A repeated point is dropped, so neighbours in a contour lie apart and the later divisions by
    // their distance hold.
    if (step <= 0) return;
    total_ += step;
    contours_.back().push_back({x, y, total_});
  };
  // An element is a header followed by its points, and header.length counts both, so d[1] is the
  // first point.
  for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
    const cairo_path_data_t* d = &path->data[i];
    switch (d->header.type) {
      case CAIRO_PATH_MOVE_TO:
        startX = d[1].point.x;
        startY = d[1].point.y;
        // A start from which nothing was drawn is dropped. The jump to a new contour adds no
        // length: it begins at the current total.
        if (!contours_.empty() && contours_.back().size() == 1) contours_.pop_back();
        contours_.push_back({{startX, startY, total_}});
        break;
      case CAIRO_PATH_LINE_TO:
        lineTo(d[1].point.x, d[1].point.y);
        break;
      case CAIRO_PATH_CLOSE_PATH:
        lineTo(startX, startY);
        // Cairo starts the next contour at the closed one's start unless a move follows.
        contours_.push_back({{startX, startY, total_}});
        break;
      case CAIRO_PATH_CURVE_TO:  // a flat copy holds none
        break;
    }
  }
  cairo_path_destroy(path);
  if (!contours_.empty() && contours_.back().size() == 1) contours_.pop_back();
}

void PathMeasure::appendSegment(cairo_t* cr, double from, double to) const {
  from = std::clamp(from, 0.0, total_);
  to = std::clamp(to, 0.0, total_);
  if (to <= from) return;
  for (const auto& contour : contours_) {
    // Skips contours wholly outside the stretch, including those that merely touch one end of it.
    if (contour.back().at <= from || contour.front().at >= to) continue;
    bool started = false;
    for (size_t i = 1; i < contour.size(); ++i) {
      const Point& a = contour[i - 1];
      const Point& b = contour[i];
      if (b.at <= from) continue;
      if (a.at >= to) break;
      const double len = b.at - a.at;
      if (!started) {
        const double t = (from - a.at) / len;
        // When the stretch began before this contour, t is negative and drawing starts at the
        // contour's first point.
        const double u = std::max(t, 0.0);
        cairo_move_to(cr, a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u);
        started = true;
      }
      // From 3 to 12 over segments 0..10 and 10..20 this moves to 0.3 of the first, draws to its
      // end, then to 0.2 of the second.
      const double t = std::min((to - a.at) / len, 1.0);
      cairo_line_to(cr, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
    }
  }
}

void PathMeasure::pointAt(double distance, double& x, double& y) const {
  x = y = 0;
  if (contours_.empty()) return;
  distance = std::clamp(distance, 0.0, total_);
  x = contours_.front().front().x;
  y = contours_.front().front().y;
  for (const auto& contour : contours_) {
    for (size_t i = 1; i < contour.size(); ++i) {
      const Point& a = contour[i - 1];
      const Point& b = contour[i];
      // Takes the first segment whose end reaches the distance, so a distance exactly between two
      // contours gives the end of the earlier one.
      if (b.at < distance) continue;
      const double t = (distance - a.at) / (b.at - a.at);
      x = a.x + (b.x - a.x) * t;
      y = a.y + (b.y - a.y) * t;
      return;
    }
  }
  x = contours_.back().back().x;
  y = contours_.back().back().y;
}

bool pathContains(cairo_t* cr, double px, double py) {
  // Cairo's own fill test, under the non-zero rule whatever the context was set to.
  const cairo_fill_rule_t rule = cairo_get_fill_rule(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  const bool inside = cairo_in_fill(cr, px, py);
  // The caller's fill rule is put back, so the test leaves no trace on the context.
  cairo_set_fill_rule(cr, rule);
  return inside;
}

SeededRandom::SeededRandom(unsigned seed)
    : state_(seed * 0x9E3779B97F4A7C15ULL + 0x2545F4914F6CDD1DULL) {}

unsigned SeededRandom::next32() {
  // The state itself just advances by a fixed step, wrapping at 64 bits; the mixing below works on
  // the copy z. Altering a constant or a shift changes every picture drawn from a seed.
  unsigned long long z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return static_cast<unsigned>((z ^ (z >> 31)) >> 32);
}

double SeededRandom::nextDouble() {
  // Two draws, in this order: 26 high bits and 27 low bits. a is shifted up by 2^27 and the sum
  // divided by 2^53, so the largest result stays just below 1.
  const double a = next32() >> 6, b = next32() >> 5;
  return (a * 134217728.0 + b) / 9007199254740992.0;
}

unsigned SeededRandom::nextInt(unsigned bound) {
  // A bound of 0 takes no draw, so it does not shift the numbers that follow.
  return bound ? next32() % bound : 0;
}

double TurnedView::screenX(double x) const {
  const double xs = scale * x;
  // The side turned nearer spreads out: with scale 1, perspective 0.001 and a turn of 30 degrees,
  // x = 100 shows at about 91.2 and x = -100 at about -82.5.
  return std::cos(angle) * xs / (1 - perspective * std::sin(angle) * xs);
}

double TurnedView::pictureX(double X) const {
  // X (1 - p sin xs) = cos xs, solved for xs.
  const double d = std::cos(angle) + perspective * std::sin(angle) * X;
  // With no column to solve for, the centre column stands in, which avoids dividing by zero.
  if (std::abs(d) < 1e-12 || scale == 0) return 0;
  return X / d / scale;
}

double TurnedView::depthScale(double x) const {
  const double w = 1 - perspective * std::sin(angle) * scale * x;
  // A column at or behind the eye has w of 0 or less; the factor is capped at the value it reaches
  // at w = 1e-6.
  return w > 1e-6 ? 1 / w : 1e6;
}

int paintTurned(cairo_t* cr, cairo_surface_t* picture, double ppu, double pw, double ph, double cx,
                double cy, double unit, const TurnedView& view, double alpha, int stripPx) {
  if (!picture || ppu <= 0 || pw <= 0 || ph <= 0 || unit <= 0 || view.scale <= 0 || alpha <= 0)
    return 0;
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  // The strips are laid out from the scale and offset alone, so a rotated, skewed or mirrored
  // matrix draws nothing and returns 0.
  if (m.xx <= 0 || m.yy <= 0 || m.xy != 0 || m.yx != 0) return 0;
  const double left = view.screenX(-pw / 2), right = view.screenX(pw / 2);
  // Past a quarter turn the picture's left edge shows on the right, hence the min and max.
  const double ul = cx + unit * std::min(left, right), ur = cx + unit * std::max(left, right);
  const double dl = std::floor(m.xx * ul + m.x0), dr = std::ceil(m.xx * ur + m.x0);
  if (m.xx * (ur - ul) < 0.5) return 0;  // edge on
  const int step = std::max(1, stripPx);
  int strips = 0;
  // Steps in device pixels from a whole pixel, so neighbouring strips share an exact edge. From
  // 100 to 205 in steps of 2 there are 53 strips, the last one pixel wide.
  for (double d = dl; d < dr; d += step) {
    const double ua = (d - m.x0) / m.xx, ub = (std::min(d + step, dr) - m.x0) / m.xx;
    const double Xa = (ua - cx) / unit, Xb = (ub - cx) / unit;
    const double xa = view.pictureX(Xa), xb = view.pictureX(Xb);
    // The strip's stretch divides by this difference.
    if (xb == xa) continue;
    const double ky = unit * view.scale * view.depthScale(view.pictureX((Xa + Xb) / 2));
    // Whole device rows too, so that every clip stays a plain rectangle.
    const double top = (std::floor(m.yy * (cy - ky * ph / 2) + m.y0) - m.y0) / m.yy;
    const double bottom = (std::ceil(m.yy * (cy + ky * ph / 2) + m.y0) - m.y0) / m.yy;
    cairo_save(cr);
    cairo_rectangle(cr, ua, top, ub - ua, bottom - top);
    cairo_clip(cr);
    // Read from the last call back: picture pixels become picture units, column xa and the middle
    // row move to the origin, the strip is stretched, then placed at (ua, cy). Columns 10 to 12
    // shown over 1.5 user units get a horizontal scale of 0.75.
    cairo_translate(cr, ua, cy);
    cairo_scale(cr, (ub - ua) / (xb - xa), ky);
    cairo_translate(cr, -xa - pw / 2, -ph / 2);
    cairo_scale(cr, 1 / ppu, 1 / ppu);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    // Fills the whole clip; beyond the picture's edges the source is transparent, so rounding the
    // strip outward adds no colour there.
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    ++strips;
  }
  return strips;
}

}  // namespace pexaro::canvas
