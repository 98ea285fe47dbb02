/*
 * Writes a span as a half-open interval, such as "[3, 7)".
 */
#include "zeph_latex/front/source_span.h"

namespace zeph::latex {

std::string SourceSpan::toString() const {
  std::string out = "[";
  out += std::to_string(start);
  out += ", ";
  out += std::to_string(end);
  out += ')';
  return out;
}

}  // namespace zeph::latex
