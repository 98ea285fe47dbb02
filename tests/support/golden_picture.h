#pragma once
// Golden pictures: what a painter draws, kept as a PNG in the tree and compared within rounding.
// cairo and pixman builds round blends and edge coverage apart by a few levels on a few pixels;
// a moved, recoloured, added or lost element changes many pixels by far more. With
// PEXARO_UPDATE_GOLDEN=1 a check writes the current paint over the golden instead (look at the
// files before committing them).

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace pexaro::test {

// How far two pictures of one size are apart: the share of pixels whose colour moved by more
// than `level` in any channel, and the mean move of a channel (pictures of two sizes: all).
struct PictureDistance {
  double share = 1, mean = 255;
};
PictureDistance pictureDistance(cairo_surface_t* a, cairo_surface_t* b, int level = 8);

// Within rounding: at most 0.5 % of the pixels off by more than 8 levels, 0.6 levels on average.
bool withinRounding(const PictureDistance& d);

class GoldenPicture {
 public:
  // Reads `file` (unless the goldens are being rewritten).
  explicit GoldenPicture(std::filesystem::path file);
  ~GoldenPicture();
  GoldenPicture(const GoldenPicture&) = delete;
  GoldenPicture& operator=(const GoldenPicture&) = delete;

  static bool updating();
  // `now` within rounding of the golden (or written over it when updating). A mismatch leaves
  // `now` as `mismatchCopy` for a look.
  ::testing::AssertionResult matches(cairo_surface_t* now,
                                     const std::filesystem::path& mismatchCopy) const;
  // The distance of another paint from the golden (none loaded: the farthest).
  PictureDistance distanceTo(cairo_surface_t* other) const;
  bool loaded() const { return golden_ != nullptr; }

 private:
  std::filesystem::path file_;
  cairo_surface_t* golden_ = nullptr;
};

}  // namespace pexaro::test
