/*
 * Writes a packed colour as #rrggbb, or as #rrggbbaa with alpha moved from the top byte to the
 * end.
 */
#include "zeph_latex/front/latex_color.h"

#include <cstdio>

namespace zeph::latex {

std::string LatexColor::toString() const {
  char buf[16];
  if (alpha() == 255) {
    std::snprintf(buf, sizeof buf, "#%06x", argb & 0xFFFFFFu);
  } else {
    std::snprintf(buf, sizeof buf, "#%06x%02x", argb & 0xFFFFFFu, argb >> 24);
  }
  return buf;
}

}  // namespace zeph::latex
