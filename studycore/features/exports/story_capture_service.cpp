/*
 * Paints a boundary into an off-screen Cairo image and returns it as PNG bytes. Bad sizes, Cairo
 * errors and standard exceptions from painting all end in an empty result, and the surface and
 * context are released on those paths too.
 */
#include "features/exports/story_capture_service.h"

#include <cairo.h>

#include <cmath>
#include <exception>

#include "core/log/log.h"

namespace pexaro {

namespace {

cairo_status_t appendPngChunk(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Larger than any story image; a boundary reporting more is broken.
constexpr int kMaxCaptureSide = 8192;

}  // namespace

std::optional<std::string> StoryCaptureService::renderPng(const CaptureBoundary& boundary,
                                                          double pixelRatio) {
  const double w = boundary.captureWidth(), h = boundary.captureHeight();
  // Written as negated comparisons so that NaN is refused along with zero and negatives.
  if (!(w > 0) || !(h > 0) || !(pixelRatio > 0)) return std::nullopt;
  const int pw = static_cast<int>(std::lround(w * pixelRatio));
  const int ph = static_cast<int>(std::lround(h * pixelRatio));
  // Checked after rounding: 360 at ratio 3 gives 1080, while 0.4 at ratio 1 rounds to 0 and is
  // refused.
  if (pw < 1 || ph < 1 || pw > kMaxCaptureSide || ph > kMaxCaptureSide) return std::nullopt;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return std::nullopt;
  }
  cairo_t* cr = cairo_create(surface);
  // The boundary paints in its own units; the scale turns them into pixels.
  cairo_scale(cr, pixelRatio, pixelRatio);
  std::optional<std::string> png;
  try {
    boundary.paintCapture(cr);
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    // The context is released before encoding and nulled, so the cleanup below destroys it only if
    // painting threw.
    cairo_destroy(cr);
    cr = nullptr;
    cairo_surface_flush(surface);
    std::string bytes;
    if (drawn &&
        cairo_surface_write_to_png_stream(surface, appendPngChunk, &bytes) == CAIRO_STATUS_SUCCESS)
      png = std::move(bytes);
  } catch (const std::exception& e) {
    debugLog("⚠️ StoryCaptureService.captureBytes: {}", e.what());
  }
  if (cr) cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return png;
}

Task<std::optional<std::string>> StoryCaptureService::captureBytes(const CaptureBoundary* boundary,
                                                                   double pixelRatio) {
  if (!boundary) co_return std::nullopt;
  co_return renderPng(*boundary, pixelRatio);
}

}  // namespace pexaro
