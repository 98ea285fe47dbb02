#pragma once
// The progress ring's geometry and its paint: a grey track, the arc with its glows and head dot,
// or the quarter arc of a free stopwatch. Cairo only, so the bench draws it as the screen does.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "core/theme/color.h"
#include "core/theme/palette.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_pattern cairo_pattern_t;

namespace pexaro {

namespace timer_ui {

inline double ringStroke(double size) {
  return std::clamp(size * 0.045, 6.0, 14.0);
}
inline double ringRadius(double size) {
  return (size - ringStroke(size)) / 2 - ringStroke(size);
}
inline double ringCircumference(double size) {
  return std::clamp(ringRadius(size), 1.0, 1'000'000.0) * 2 * M_PI;
}
// Frames are worth drawing only while the arc end moves more than 1 px a second.
inline bool ringNeedsFrames(double size, int64_t totalMs) {
  if (totalMs <= 0) return false;
  return ringCircumference(size) / (static_cast<double>(totalMs) / 1000.0) > 1.0;
}
// A frame repaints only once the arc end moved at least 0.3 px.
inline bool ringShouldRepaint(double newValue, double lastValue, double circumference) {
  double moved = std::abs(newValue - lastValue) * circumference;
  return std::isnan(moved) || moved >= 0.3;
}
// Repaints a minute of a run of `totalMs` gets at most, at `fps` display frames a second: one per
// 0.3 px while frames are drawn, else one per whole-second rebuild.
inline double ringFramesPerMinute(double size, int64_t totalMs, double fps) {
  if (!ringNeedsFrames(size, totalMs)) return 60;
  double pxPerSecond = ringCircumference(size) / (static_cast<double>(totalMs) / 1000.0);
  return std::min(fps, pxPerSecond / 0.3) * 60;
}

// The box a repaint changes when a running arc moves from `from` to `to` (of a turn): its end's
// caps, glow layers and head dot at both places, in the ring's coordinates. Everything else is
// the same from one frame to the next (each angle of the arc keeps its colour). None when the
// whole ring must be painted again: a step back or a long jump.
struct RingBox {
  double x = 0, y = 0, width = 0, height = 0;
};
inline std::optional<RingBox> ringMoveDamage(double size, double from, double to) {
  from = std::clamp(from, 0.0, 1.0);
  to = std::clamp(to, 0.0, 1.0);
  // Beyond about 11 degrees the arc between the two ends bows out of their boxes.
  if (to < from || (to - from) * 2 * M_PI > 0.2) return std::nullopt;
  const double r = ringRadius(size), c = size / 2;
  // The widest layer's round cap, plus the arc's bow between the ends, the last piece of the
  // arc (whose curve changes as it grows) and antialiasing.
  const double reach = 1.4 * ringStroke(size) + 12;
  const double a0 = from * 2 * M_PI - M_PI / 2, a1 = to * 2 * M_PI - M_PI / 2;
  const double x0 = c + r * std::cos(a0), y0 = c + r * std::sin(a0);
  const double x1 = c + r * std::cos(a1), y1 = c + r * std::sin(a1);
  const double left = std::floor(std::min(x0, x1) - reach),
               top = std::floor(std::min(y0, y1) - reach);
  const double right = std::ceil(std::max(x0, x1) + reach),
               bottom = std::ceil(std::max(y0, y1) + reach);
  return RingBox{left, top, right - left, bottom - top};
}

}  // namespace timer_ui

// What one paint of the ring draws.
struct RingPaint {
  double size = 0;
  double value = 0;  // 0..1 of a turn
  bool ambient = false;
  double angle = 0;  // ambient: the turn of the quarter arc, 0..1
  bool paused = false;
  bool trackGlow = false;
  double urgency = 0;
  Color colour{palette::kAccentGold};
};

// The blurred glows and the gradient, made again only when their inputs change.
struct RingCache {
  RingCache() = default;
  RingCache(const RingCache&) = delete;
  RingCache& operator=(const RingCache&) = delete;
  ~RingCache() { reset(); }
  void reset();
  cairo_surface_t* trackGlow = nullptr;
  cairo_surface_t* ambientGlow = nullptr;
  cairo_pattern_t* gradient = nullptr;
  cairo_pattern_t* layers = nullptr;
  uint32_t layersKey = 0;
  double layersUrgency = -1;
  double size = -1;
  uint32_t trackKey = 0, ambientKey = 0, gradientKey = 0;
  double trackUrgency = -1, ambientUrgency = -1;
};

void paintRing(cairo_t* cr, const RingPaint& p, RingCache& cache);

}  // namespace pexaro
