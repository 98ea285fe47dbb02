#include "zeph_latex/front/parse_options.h"

namespace zeph::latex {

std::string_view extensionName(LatexExtension e) {
  switch (e) {
    case LatexExtension::mhchem:
      return "mhchem";
    case LatexExtension::siunitx:
      return "siunitx";
    case LatexExtension::physics:
      return "physics";
  }
  return "";
}

}  // namespace zeph::latex
