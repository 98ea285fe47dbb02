#pragma once
// Where text may or must be broken (the Unicode line breaking algorithm, UAX #14 of Unicode
// 13.0 with a few simplifications) and which scripts are shaped as words.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zeph::latex {

struct LineBreakOpportunity {
  int index = 0;  // UTF-16 index of the first code unit after the break
  bool mandatory = false;
  bool operator==(const LineBreakOpportunity&) const = default;
  // "5" or "5!" when mandatory.
  std::string toString() const;
};

// The opportunities inside text, increasing; neither its start nor its end is listed.
std::vector<LineBreakOpportunity> lineBreaks(std::u16string_view text);

// The line-break class of a code point, by its two- or three-letter name ("AL", "ZWJ").
std::string_view lineBreakClassName(std::uint32_t cp);

// The script number of letters that are shaped together as text; 0 for none.
int scriptOf(std::uint32_t cp);

}  // namespace zeph::latex
