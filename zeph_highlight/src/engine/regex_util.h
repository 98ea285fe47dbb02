// Pattern text helpers of the grammar compiler.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zeph::highlight {

// Capturing groups of a pattern; throws RegExpSyntaxError for an invalid one.
int countGroups(std::u16string_view pattern, bool caseSensitive);

// Renumbers back-references of a pattern placed after shift groups of a larger expression.
std::u16string shiftBackrefs(std::u16string_view pattern, int shift);

// Replaces \1 to \9 by the literal text of that begin group (empty when it took no part).
std::u16string substituteBeginRefs(
    std::u16string_view pattern,
    const std::function<std::optional<std::u16string_view>(int)>& groupText);

// text as a pattern that matches it literally.
std::u16string escapeLiteral(std::u16string_view text);

}  // namespace zeph::highlight
