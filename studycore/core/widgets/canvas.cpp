#include "core/widgets/canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace pexaro::canvas {

void setColour(cairo_t* cr, Color c) {
  cairo_set_source_rgba(cr, c.redF(), c.greenF(), c.blueF(), c.opacity());
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, Radii r) {
  const double maxR = std::min(w, h) / 2;
  auto fit = [maxR](double v) { return std::clamp(v, 0.0, maxR); };
  const double tl = fit(r.topLeft), tr = fit(r.topRight), br = fit(r.bottomRight),
               bl = fit(r.bottomLeft);
  constexpr double pi = std::numbers::pi;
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
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  unsigned char* px = cairo_image_surface_get_data(surface);
  const bool a8 = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8;
  // Three box passes whose widths give the requested sigma.
  const int box =
      std::max(1, static_cast<int>(std::lround(std::sqrt(12.0 * sigma * sigma / 3 + 1))));
  const int radius = box / 2;
  const int channels = a8 ? 1 : 4;
  std::vector<float> plane(static_cast<size_t>(w) * h);
  for (int c = 0; c < channels; ++c) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        plane[static_cast<size_t>(y) * w + x] = px[y * stride + x * channels + c];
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
  cairo_fill_preserve(cr);
  setColour(cr, border);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void boxShadow(cairo_t* cr, double x, double y, double w, double h, Radii radii,
               const BoxShadow& s) {
  const double sigma = s.blurRadius / 2;
  const int pad = static_cast<int>(std::ceil(sigma * 3)) + 1;
  const double sw = w + 2 * s.spreadRadius, sh = h + 2 * s.spreadRadius;
  if (sw <= 0 || sh <= 0) return;
  const int iw = static_cast<int>(std::ceil(sw)) + 2 * pad,
            ih = static_cast<int>(std::ceil(sh)) + 2 * pad;
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, iw, ih);
  cairo_t* mc = cairo_create(mask);
  Radii grown{radii.topLeft + s.spreadRadius, radii.topRight + s.spreadRadius,
              radii.bottomRight + s.spreadRadius, radii.bottomLeft + s.spreadRadius};
  roundedRect(mc, pad, pad, sw, sh, grown);
  cairo_set_source_rgba(mc, 0, 0, 0, 1);
  cairo_fill(mc);
  cairo_destroy(mc);
  blurSurface(mask, sigma);
  cairo_save(cr);
  setColour(cr, s.color);
  cairo_mask_surface(cr, mask, x + s.dx - s.spreadRadius - pad, y + s.dy - s.spreadRadius - pad);
  cairo_restore(cr);
  cairo_surface_destroy(mask);
}

void boxShadows(cairo_t* cr, double x, double y, double w, double h, Radii radii,
                const std::vector<BoxShadow>& shadows) {
  for (const auto& s : shadows) boxShadow(cr, x, y, w, h, radii, s);
}

namespace {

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

cairo_pattern_t* sweepGradient(double cx, double cy, double radius,
                               const std::vector<GradientStop>& stops, double startAngle,
                               double endAngle) {
  cairo_pattern_t* mesh = cairo_pattern_create_mesh();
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

}  // namespace pexaro::canvas
