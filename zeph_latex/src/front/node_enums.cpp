/*
 * Gives the enum values of the syntax nodes their printable names. A valueName overload hands its
 * table to pick, which indexes it by the numeric value, and toString puts the type name in front.
 * The tables hold views of string literals, so a returned name stays valid for the whole run.
 */
#include "zeph_latex/front/node_enums.h"

#include <array>

namespace zeph::latex {
namespace {

// A value outside the table yields "?" instead of a read past its end; a negative one turns into a
// huge index and fails the same test. In kAtom, 2 gives "bin" and 8 gives "?".
template <std::size_t N, typename E>
std::string_view pick(const std::array<std::string_view, N>& names, E v) {
  const auto i = static_cast<std::size_t>(v);
  return i < N ? names[i] : std::string_view("?");
}

// Position is the only link between a name and its enumerator. The enumerators have to count up
// from zero in this order, so a change to an enum needs the same change in its table.
constexpr std::array<std::string_view, 8> kAtom = {"ord",  "op",    "bin",   "rel",
                                                   "open", "close", "punct", "inner"};
constexpr std::array<std::string_view, 4> kStyle = {"display", "text", "script", "scriptScript"};
constexpr std::array<std::string_view, 4> kLimits = {"auto", "limits", "noLimits", "displayLimits"};
constexpr std::array<std::string_view, 3> kSpace = {"fixed", "interword", "nonBreaking"};
constexpr std::array<std::string_view, 9> kArray = {
    "array", "matrix", "cases", "aligned", "gathered", "equation", "multline", "cd", "substack"};
constexpr std::array<std::string_view, 2> kLine = {"solid", "dashed"};
// The length is written out by hand: a number larger than the list still compiles and leaves empty
// names at the end, which pick returns instead of "?".
constexpr std::array<std::string_view, 9> kTip = {"none", "arrow",   "twoHeads",
                                                  "bar",  "hook",    "hookOpposite",
                                                  "tail", "harpoon", "harpoonOpposite"};
constexpr std::array<std::string_view, 3> kDiagramLine = {"solid", "dashed", "dotted"};
constexpr std::array<std::string_view, 7> kPlacement = {"auto",  "description", "center", "above",
                                                        "below", "left",        "right"};
constexpr std::array<std::string_view, 3> kRule = {"single", "double", "none"};

}  // namespace

std::string_view valueName(AtomType v) {
  return pick(kAtom, v);
}
std::string_view valueName(MathStyle v) {
  return pick(kStyle, v);
}
std::string_view valueName(LimitsMode v) {
  return pick(kLimits, v);
}
std::string_view valueName(SpaceKind v) {
  return pick(kSpace, v);
}
std::string_view valueName(ArrayKind v) {
  return pick(kArray, v);
}
std::string_view valueName(LineStyle v) {
  return pick(kLine, v);
}
std::string_view valueName(DiagramTip v) {
  return pick(kTip, v);
}
std::string_view valueName(DiagramLine v) {
  return pick(kDiagramLine, v);
}
std::string_view valueName(DiagramLabelPlacement v) {
  return pick(kPlacement, v);
}
std::string_view valueName(ProofRule v) {
  return pick(kRule, v);
}

// An unknown value prints as "AtomType.?", so this can be used in messages without a check
// beforehand.
std::string toString(AtomType v) {
  return "AtomType." + std::string(valueName(v));
}
std::string toString(MathStyle v) {
  return "MathStyle." + std::string(valueName(v));
}
std::string toString(LimitsMode v) {
  return "LimitsMode." + std::string(valueName(v));
}
std::string toString(SpaceKind v) {
  return "SpaceKind." + std::string(valueName(v));
}
std::string toString(ArrayKind v) {
  return "ArrayKind." + std::string(valueName(v));
}
std::string toString(LineStyle v) {
  return "LineStyle." + std::string(valueName(v));
}
std::string toString(DiagramTip v) {
  return "DiagramTip." + std::string(valueName(v));
}
std::string toString(DiagramLine v) {
  return "DiagramLine." + std::string(valueName(v));
}
std::string toString(DiagramLabelPlacement v) {
  return "DiagramLabelPlacement." + std::string(valueName(v));
}
std::string toString(ProofRule v) {
  return "ProofRule." + std::string(valueName(v));
}

}  // namespace zeph::latex
