/*
 * Strips and checks the text, then builds the colour digit by digit, leaving at the first
 * character that does not fit.
 */
#include "features/screens/study_cycle/models/study_cycle_color.h"

#include <cstdint>
#include <string>

#include "core/utils/unicode_trim.h"

namespace pexaro {

Color parseHexColor(std::string_view text) {
  std::string bare;
  bare.reserve(text.size());
  for (char c : text)
    if (c != '#') bare += c;
  // Trimming after the removal lets "# 8B45A3" pass, since its blank then stands at the edge.
  const std::string hex = trimUnicode(bare);
  if (hex.size() != 6) return kDefaultCycleColor;
  std::uint32_t rgb = 0;
  for (char c : hex) {
    int v;
    if (c >= '0' && c <= '9')
      v = c - '0';
    else if (c >= 'a' && c <= 'f')
      v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      v = c - 'A' + 10;
    else
      return kDefaultCycleColor;
    rgb = rgb << 4 | static_cast<std::uint32_t>(v);
  }
  return Color(0xFF000000u | rgb);
}

}  // namespace pexaro
