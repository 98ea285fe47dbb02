#pragma once

#include <set>
#include <string>

#include "harness.h"
#include "zeph_latex/macros/extensions.h"

namespace zeph::latex::testing {

// The fallback layer as a parse installs it: what the built-in map does not define.
inline MacroMapPtr fallbackLayerForTests() {
  static const MacroMapPtr layer = [] {
    auto m = std::make_shared<MacroMap>();
    for (const auto& [name, def] : fallbackMacros())
      if (!builtinMacros()->count(name)) (*m)[name] = def;
    return MacroTable::fixedMacros(m);
  }();
  return layer;
}

// An expansion with package emulations enabled and the fallback layer in place.
class PackageExpansion : public Expansion {
 public:
  explicit PackageExpansion(const std::string& source,
                            std::set<LatexExtension> extensions = {LatexExtension::mhchem,
                                                                   LatexExtension::siunitx},
                            Mode mode = Mode::math, int maxExpand = 1000, int maxTokens = 500000)
      : Expansion(source, mode, maxExpand, maxTokens) {
    table.setExtensions(extensionMacros(extensions, PhysicsOptions{}));
    table.setFallbacks(fallbackLayerForTests());
  }
};

// The rendering of a TeX text, for golden outputs written as source.
inline std::string golden(const std::string& tex) {
  return render(lexText(u16(tex)));
}

struct GoldenCase {
  const char* input;
  const char* output;
};

}  // namespace zeph::latex::testing
