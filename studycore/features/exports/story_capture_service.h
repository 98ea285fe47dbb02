#pragma once
// Renders a view that paints itself at any scale into a PNG, for cards shared as images: the
// view's logical size times the pixel ratio, drawn afresh (never an upscaled screenshot).

#include <functional>
#include <optional>
#include <string>

#include "core/async/task.h"

typedef struct _cairo cairo_t;

namespace pexaro {

// What a capture needs of a view: its size in logical pixels and a paint of its whole content
// into a context whose unit is one logical pixel.
class CaptureBoundary {
 public:
  virtual ~CaptureBoundary() = default;
  virtual double captureWidth() const = 0;
  virtual double captureHeight() const = 0;
  virtual void paintCapture(cairo_t* cr) const = 0;
  // The picture on screen `elapsedMs` after it first showed (a view with an entrance); the
  // capture is always the finished picture.
  virtual void paintOnScreen(cairo_t* cr, double /*elapsedMs*/) const { paintCapture(cr); }
  // How long the on-screen picture keeps changing after it shows.
  virtual double onScreenMs() const { return 0; }
  // Set by whoever shows the view: called when its picture changed (an image came in).
  std::function<void()> changed;
};

class StoryCaptureService {
 public:
  static constexpr double kDefaultPixelRatio = 3;
  // PNG bytes of the boundary at the pixel ratio; none without a boundary or on any failure.
  static Task<std::optional<std::string>> captureBytes(const CaptureBoundary* boundary,
                                                       double pixelRatio = kDefaultPixelRatio);
  // The same, at once.
  static std::optional<std::string> renderPng(const CaptureBoundary& boundary, double pixelRatio);
};

}  // namespace pexaro
