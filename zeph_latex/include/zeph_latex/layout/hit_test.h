#pragma once
// Geometry of display items and the pieces of a formula that focus, selection and speech use.

#include <optional>
#include <string>
#include <vector>

#include "zeph_latex/front/node_values.h"
#include "zeph_latex/front/source_span.h"

namespace zeph::latex {

class ParseResult;
struct DisplayItem;
struct MathLayout;

// A rectangle in em from the formula origin, y down.
struct EmRect {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const EmRect&) const = default;
  EmRect unite(const EmRect& o) const;
  bool empty() const { return !(left < right) || !(top < bottom); }
  // "EmRect(0.000, -0.700, 0.500, 0.200)"
  std::string toString() const;
};

struct MathPart {
  NodePtr node;
  std::vector<MathPart> children;
};

struct SelectionUnit {
  NodePtr node;
  EmRect rect;
  std::vector<NodePtr> path;  // enclosing structures, outermost first, ending with node; empty
                              // for a shallow unit
};

std::optional<EmRect> itemBounds(const DisplayItem& item);
std::vector<MathPart> mathParts(const ParseResult& result);
std::vector<SelectionUnit> selectionUnits(const ParseResult& result, const MathLayout& layout);
std::vector<SelectionUnit> deepSelectionUnits(const ParseResult& result, const MathLayout& layout);
// Whether deepSelectionUnits would give any unit, without building their paths.
bool hasSelectionUnits(const ParseResult& result, const MathLayout& layout);
// Units [from, to); the caller keeps from < to <= units.size().
SourceSpan selectedSpan(const std::vector<SelectionUnit>& units, std::size_t from, std::size_t to);

}  // namespace zeph::latex
