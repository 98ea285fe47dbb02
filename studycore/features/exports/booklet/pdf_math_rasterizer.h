#pragma once
// Text runs with formulas as pictures for the booklet: the plain text in Poppins and the
// formulas by the math engine, drawn off-screen at 1.8 pixels per unit into a PNG of the given
// width. A formula that does not parse shows its source in monospace. Main loop only: it lays
// text out with the fonts the window uses.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "core/utils/rich_content_parser.h"

namespace pexaro {

class PdfMathRasterizerService {
 public:
  static constexpr double kPixelRatio = 1.8;
  // Pictures remembered, least recently used out.
  static constexpr std::size_t kCacheEntries = 192;
  static constexpr std::size_t kCacheBytes = 48u * 1024 * 1024;

  // A PNG of the segments (images skipped) `width` logical pixels wide, or none when no segment
  // is a formula or nothing could be drawn.
  static Task<std::optional<std::string>> rasterizeSegments(
      std::vector<RichContentSegment> segments, double fontSize, double width);
  static std::string cacheKey(const std::vector<RichContentSegment>& segments, double fontSize,
                              double width);

  // For tests.
  static int renderCount();
  static std::size_t cacheSize();
  static void clearCache();
};

}  // namespace pexaro
