/*
 * Names the option enums and hashes a ParseOptions. The switches have no default, so that a
 * compiler can warn about an unhandled enumerator; a value outside the enum gives an empty name.
 */
#include "zeph_latex/front/parse_options.h"

#include <functional>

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

std::string_view valueName(Strict v) {
  switch (v) {
    case Strict::ignore:
      return "ignore";
    case Strict::warn:
      return "warn";
    case Strict::error:
      return "error";
  }
  return "";
}

std::string_view valueName(LineBreaking v) {
  switch (v) {
    case LineBreaking::auto_:
      return "auto";
    case LineBreaking::tex:
      return "tex";
    case LineBreaking::display:
      return "display";
    case LineBreaking::none:
      return "none";
  }
  return "";
}

std::string toString(Strict v) {
  return "Strict." + std::string(valueName(v));
}
std::string toString(LineBreaking v) {
  return "LineBreaking." + std::string(valueName(v));
}

// Equal options must give equal hashes, so a field mixed in here has to count in their comparison
// too.
std::size_t ParseOptions::hash() const {
  std::size_t h = static_cast<std::size_t>(strict);
  // Multiplies before the xor, which makes the result depend on the order of the mix calls.
  auto mix = [&h](std::size_t v) { h = h * 1000003u ^ v; };
  // Unordered over the map and the set: sums of element hashes.
  std::size_t macroSum = 0;
  for (const auto& [k, v] : macros) {
    // The factor 31 tells name from body: swapping the two changes the sum.
    macroSum += std::hash<std::u16string>()(k) * 31 + std::hash<std::u16string>()(v);
  }
  std::size_t extSum = 0;
  // The + 1 lets an enumerator of value 0 still change the sum.
  for (auto e : extensions) extSum += static_cast<std::size_t>(e) * 7919 + 1;
  mix(macroSum);
  mix(static_cast<std::size_t>(maxExpand));
  mix(static_cast<std::size_t>(maxTokens));
  mix(static_cast<std::size_t>(maxNesting));
  mix(static_cast<std::size_t>(maxNodes));
  mix(std::hash<double>()(maxSize));
  mix(partial ? 1 : 0);
  mix(extSum);
  mix(physics.hash());
  return h;
}

}  // namespace zeph::latex
