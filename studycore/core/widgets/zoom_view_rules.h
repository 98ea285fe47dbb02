#pragma once
// Geometry of the full-screen figure view: the picture fitted whole in the area, and the pan and
// zoom transform over that area (screen point = offset + scale * area point).

namespace pexaro {

struct ZoomRect {
  double x = 0, y = 0, width = 0, height = 0;
};

struct ZoomView {
  double scale = 1, dx = 0, dy = 0;
};

inline constexpr double kFullZoomMin = 0.5, kFullZoomMax = 4.0;

// The picture fitted whole and centred in the area; empty for an empty picture or area.
ZoomRect zoomFitWhole(double pictureW, double pictureH, double areaW, double areaH);
// Within 0.5..4; anything not finite or not positive counts as 1.
double zoomClampScale(double scale);
// Keeps the scaled area over the viewport (no margin beyond its edges); an axis on which the
// scaled area is smaller than the viewport is centred instead.
ZoomView zoomClampPan(ZoomView view, double areaW, double areaH);
// Scales by `factor` about the focal point (viewport coordinates), then clamps.
ZoomView zoomAbout(ZoomView view, double factor, double focalX, double focalY, double areaW,
                   double areaH);
ZoomView zoomPanBy(ZoomView view, double byX, double byY, double areaW, double areaH);

}  // namespace pexaro
