#pragma once
// How the engine measures text runs; the view layer hands in an implementation.

#include <string>
#include <string_view>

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

enum class TextDirection { ltr, rtl };

// The direction of a text's first strong character; left to right when it has none. A leading
// U+FEFF counts as right to left (it lies in the Arabic presentation forms' range).
TextDirection firstStrongDirection(std::u16string_view text);
inline bool isRtlText(std::u16string_view text) {
  return firstStrongDirection(text) == TextDirection::rtl;
}

}  // namespace zeph::latex
