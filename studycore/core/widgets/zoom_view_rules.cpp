#include "core/widgets/zoom_view_rules.h"

#include <algorithm>
#include <cmath>

namespace pexaro {

ZoomRect zoomFitWhole(double pictureW, double pictureH, double areaW, double areaH) {
  if (!(pictureW > 0) || !(pictureH > 0) || !(areaW > 0) || !(areaH > 0)) return {};
  const double s = std::min(areaW / pictureW, areaH / pictureH);
  const double w = pictureW * s, h = pictureH * s;
  return {(areaW - w) / 2, (areaH - h) / 2, w, h};
}

double zoomClampScale(double scale) {
  if (!std::isfinite(scale) || scale <= 0) return 1;
  return std::clamp(scale, kFullZoomMin, kFullZoomMax);
}

static double zoomClampAxisOffset(double offset, double scale, double extent) {
  const double scaled = extent * scale;
  if (scaled <= extent) return (extent - scaled) / 2;
  if (!std::isfinite(offset)) return 0;
  return std::clamp(offset, extent - scaled, 0.0);
}

ZoomView zoomClampPan(ZoomView view, double areaW, double areaH) {
  view.scale = zoomClampScale(view.scale);
  view.dx = zoomClampAxisOffset(view.dx, view.scale, std::max(0.0, areaW));
  view.dy = zoomClampAxisOffset(view.dy, view.scale, std::max(0.0, areaH));
  return view;
}

ZoomView zoomAbout(ZoomView view, double factor, double focalX, double focalY, double areaW,
                   double areaH) {
  const double from = zoomClampScale(view.scale);
  const double to = std::isfinite(factor) && factor > 0 ? zoomClampScale(from * factor) : from;
  // The area point under the focus stays under it.
  const double k = to / from;
  view.dx = focalX - (focalX - view.dx) * k;
  view.dy = focalY - (focalY - view.dy) * k;
  view.scale = to;
  return zoomClampPan(view, areaW, areaH);
}

ZoomView zoomPanBy(ZoomView view, double byX, double byY, double areaW, double areaH) {
  if (std::isfinite(byX)) view.dx += byX;
  if (std::isfinite(byY)) view.dy += byY;
  return zoomClampPan(view, areaW, areaH);
}

}  // namespace pexaro
