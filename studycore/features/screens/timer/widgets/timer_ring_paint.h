#pragma once
// The progress ring's geometry and its paint: a grey track, the arc with its glows and head dot,
// or the quarter arc of a free stopwatch. Cairo only, so the bench draws it as the screen does.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/theme/color.h"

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
  Color colour{0xFFECC855};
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
