#pragma once
// Plain data from which a toolkit-loadable copy of a font is built on a worker thread.

#include <cstdint>
#include <optional>
#include <vector>

#include "zeph_latex/font/font_reader.h"

namespace zeph::latex {

class OpenTypeFont;

struct FontCopyRequest {
  FontBytes bytes;
  std::vector<std::uint32_t> tables;  // tag, offset, length per table, sorted by tag
  std::vector<std::uint32_t> cmap;    // code point, glyph per mapping below U+F0000, sorted
  int glyphCount = 0;

  static std::optional<FontCopyRequest> of(const OpenTypeFont& font);
};

}  // namespace zeph::latex
