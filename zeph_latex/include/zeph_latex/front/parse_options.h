#pragma once

#include <cstddef>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace zeph::latex {

// Optional package emulations, in declaration order.
enum class LatexExtension { mhchem, siunitx, physics };

// "mhchem", "siunitx", "physics"
std::string_view extensionName(LatexExtension e);

// How constructs that LaTeX would not accept are reported.
enum class Strict { ignore, warn, error };

// Enumerations read by the layout engine and the speech output.
enum class LineBreaking { auto_, tex, display, none };
enum class IncompleteStyle { hide };
enum class MathDirection { ltr };
enum class DigitStyle { western };
enum class SpeechLanguage { english };
enum class SpeechVerbosity { terse, normal };

std::string_view valueName(Strict v);
std::string_view valueName(LineBreaking v);
std::string toString(Strict v);
std::string toString(LineBreaking v);

// Settings of the physics emulation: the first flag set, the other two clear by default.
struct PhysicsOptions {
  bool first = true, second = false, third = false;
  bool operator==(const PhysicsOptions&) const = default;
  auto operator<=>(const PhysicsOptions&) const = default;
  std::size_t hash() const { return (first ? 1u : 0u) | (second ? 2u : 0u) | (third ? 4u : 0u); }
};

// Options of one parse; value equality over every field.
struct ParseOptions {
  Strict strict = Strict::warn;
  // Extra macros: name (backslash included) to TeX text.
  std::map<std::u16string, std::u16string> macros;
  int maxExpand = 1000;
  int maxTokens = 500000;
  int maxNesting = 128;
  int maxNodes = 100000;
  // Largest length a command may ask for, in em.
  double maxSize = std::numeric_limits<double>::infinity();
  // The input may still be arriving.
  bool partial = true;
  std::set<LatexExtension> extensions{LatexExtension::mhchem, LatexExtension::siunitx};
  PhysicsOptions physics;

  bool operator==(const ParseOptions&) const = default;
  std::size_t hash() const;
};

}  // namespace zeph::latex

template <>
struct std::hash<zeph::latex::ParseOptions> {
  std::size_t operator()(const zeph::latex::ParseOptions& o) const noexcept { return o.hash(); }
};
