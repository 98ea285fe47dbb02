#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace zeph::latex {

// Optional package emulations, in declaration order.
enum class LatexExtension { mhchem, siunitx, physics };

// "mhchem", "siunitx", "physics"
std::string_view extensionName(LatexExtension e);

// What the macro layer reads of a parse's options.
struct ParseOptions {
  int maxExpand = 1000;
  int maxTokens = 500000;
  // Option macros: name (backslash included) to TeX text; empty in every option set in use.
  std::map<std::u16string, std::u16string> macros;
  std::set<LatexExtension> extensions{LatexExtension::mhchem, LatexExtension::siunitx};
};

}  // namespace zeph::latex
