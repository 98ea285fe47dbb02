#pragma once

#include <string>
#include <string_view>

namespace zeph::latex {

enum class AtomType { ord, op, bin, rel, open, close, punct, inner };
enum class MathStyle { display, text, script, scriptScript };
enum class LimitsMode { auto_, limits, noLimits, displayLimits };
enum class SpaceKind { fixed, interword, nonBreaking };
enum class ArrayKind { array, matrix, cases, aligned, gathered, equation, multline, cd, substack };
enum class LineStyle { solid, dashed };
enum class DiagramTip {
  none,
  arrow,
  twoHeads,
  bar,
  hook,
  hookOpposite,
  tail,
  harpoon,
  harpoonOpposite
};
enum class DiagramLine { solid, dashed, dotted };
enum class DiagramLabelPlacement { auto_, description, center, above, below, left, right };
enum class ProofRule { single, double_, none };

// The value name ("ord", "auto"); toString gives the type name, a dot and the value name.
std::string_view valueName(AtomType v);
std::string_view valueName(MathStyle v);
std::string_view valueName(LimitsMode v);
std::string_view valueName(SpaceKind v);
std::string_view valueName(ArrayKind v);
std::string_view valueName(LineStyle v);
std::string_view valueName(DiagramTip v);
std::string_view valueName(DiagramLine v);
std::string_view valueName(DiagramLabelPlacement v);
std::string_view valueName(ProofRule v);

std::string toString(AtomType v);
std::string toString(MathStyle v);
std::string toString(LimitsMode v);
std::string toString(SpaceKind v);
std::string toString(ArrayKind v);
std::string toString(LineStyle v);
std::string toString(DiagramTip v);
std::string toString(DiagramLine v);
std::string toString(DiagramLabelPlacement v);
std::string toString(ProofRule v);

}  // namespace zeph::latex
