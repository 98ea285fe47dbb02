#pragma once
// How the engine measures text runs; the view layer hands in an implementation.

#include <string>

#include "zeph_latex/layout/text_font.h"

namespace zeph::latex {

// Metrics per em of font size.
struct ShapedText {
  double width = 0, ascent = 0, descent = 0;
};

class ParagraphTextShaper {
 public:
  virtual ~ParagraphTextShaper() = default;
  virtual ShapedText shape(const std::u16string& text, const TextFont& font) = 0;
};

}  // namespace zeph::latex
