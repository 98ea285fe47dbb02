#pragma once
// What the LaTeX fuzz targets share: a check that stops the run, the formula text read from the
// bytes after the mode byte, and a shaper with fixed metrics (no fonts needed).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "zeph_latex/layout/shaper.h"

namespace zeph::latex::fuzz {

inline void check(bool ok) {
  if (!ok) std::abort();
}

// Node and token limits of a fuzz run. At the parser's default token limit (500 000) a few
// hundred bytes whose macros each take the rest of the input as an argument ran for seconds in
// this instrumented build; the limits are the same code at any size.
constexpr int kMaxNodes = 5000;
constexpr int kMaxTokens = 100000;

// The bytes after data[0]: pairs as UTF-16 code units (lone surrogates included) or each byte
// as one code unit.
inline std::u16string formulaText(const std::uint8_t* data, std::size_t size, bool asUtf16) {
  std::u16string input;
  if (asUtf16) {
    for (std::size_t i = 1; i + 1 < size; i += 2)
      input.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  } else {
    for (std::size_t i = 1; i < size; ++i) input.push_back(data[i]);
  }
  return input;
}

class FixedShaper : public ParagraphTextShaper {
 public:
  ShapedText shape(const std::u16string& text, const TextFont&) override {
    return {0.5 * static_cast<double>(text.size()), 0.7, 0.2};
  }
};

}  // namespace zeph::latex::fuzz
