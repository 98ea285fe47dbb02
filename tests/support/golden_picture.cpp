/*
 * Measures how far two cairo images differ, byte by byte, and checks a paint against a stored PNG
 * with that measure. The constructor loads the PNG, and matches() compares with it or, in update
 * mode, writes the paint over the file. Both steps read the environment variable for themselves,
 * so it has to stay the same between them: a picture built in update mode holds nothing to compare
 * with.
 */
#include "support/golden_picture.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace pexaro::test {

PictureDistance pictureDistance(cairo_surface_t* a, cairo_surface_t* b, int level) {
  // Finishes pending drawing, so that the bytes read directly below are current.
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
  // A failed surface reports a size of zero and ends here too; the default distance (1, 255) is
  // outside the rounding limits.
  if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b) || w <= 0 ||
      h <= 0)
    return {};
  const unsigned char *da = cairo_image_surface_get_data(a), *db = cairo_image_surface_get_data(b);
  // Each image has its own stride, since cairo may pad rows. The four-byte steps need 32-bit
  // pixels in both.
  const int sa = cairo_image_surface_get_stride(a), sb = cairo_image_surface_get_stride(b);
  long far = 0, sum = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int worst = 0;
      // Every channel, alpha too: a ring drawn on a clear layer differs in its coverage.
      for (int c = 0; c < 4; ++c) {
        const int d = std::abs(da[y * sa + 4 * x + c] - db[y * sb + 4 * x + c]);
        worst = std::max(worst, d);
        // The fourth byte counts towards the worst channel but not the mean, which is why the sum
        // is divided by three channels.
        if (c < 3) sum += d;
      }
      // Strictly above the level: a move of exactly 8 is still rounding by default.
      far += worst > level;
    }
  return {static_cast<double>(far) / (static_cast<double>(w) * h),
          static_cast<double>(sum) / (3.0 * w * h)};
}

bool withinRounding(const PictureDistance& d) {
  // The two limits catch different changes. In a 100x100 picture 50 strongly changed pixels are a
  // share of 0.005 and pass, 51 fail; a shift of every colour channel by 1 has a share of 0 but a
  // mean of 1 and fails.
  return d.share <= 0.005 && d.mean <= 0.6;
}

GoldenPicture::GoldenPicture(std::filesystem::path file) : file_(std::move(file)) {
  if (updating()) return;
  cairo_surface_t* s = cairo_image_surface_create_from_png(file_.c_str());
  // On a missing or unreadable file cairo returns an error surface, not null, and that one has to
  // be destroyed as well.
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS)
    golden_ = s;
  else
    cairo_surface_destroy(s);
}

GoldenPicture::~GoldenPicture() {
  if (golden_) cairo_surface_destroy(golden_);
}

bool GoldenPicture::updating() {
  return std::getenv("PEXARO_UPDATE_GOLDEN") != nullptr;
}

::testing::AssertionResult GoldenPicture::matches(cairo_surface_t* now,
                                                  const std::filesystem::path& mismatchCopy) const {
  if (updating()) {
    std::filesystem::create_directories(file_.parent_path());
    if (cairo_surface_write_to_png(now, file_.c_str()) != CAIRO_STATUS_SUCCESS)
      return ::testing::AssertionFailure() << "could not write " << file_;
    // Nothing is compared in update mode, and the written picture is not loaded back into this
    // object.
    return ::testing::AssertionSuccess();
  }
  if (!golden_) return ::testing::AssertionFailure() << "no golden picture at " << file_;
  const PictureDistance d = pictureDistance(now, golden_);
  if (withinRounding(d)) return ::testing::AssertionSuccess();
  cairo_surface_write_to_png(now, mismatchCopy.c_str());
  return ::testing::AssertionFailure()
         << d.share * 100 << " % of the pixels off, " << d.mean
         << " levels on average (paint left at " << mismatchCopy << ")";
}

PictureDistance GoldenPicture::distanceTo(cairo_surface_t* other) const {
  if (!golden_) return {};
  return pictureDistance(other, golden_);
}

}  // namespace pexaro::test
