#include "zeph_latex/front/source_span.h"

namespace zeph::latex {

std::string SourceSpan::toString() const {
  return "[" + std::to_string(start) + ", " + std::to_string(end) + ")";
}

}  // namespace zeph::latex
