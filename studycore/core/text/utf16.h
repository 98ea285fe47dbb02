#pragma once

// UTF-8 <-> UTF-16 helpers. Positions and lengths "in characters" are UTF-16 code units, as the
// stored data and the backend count them. Invalid UTF-8 is never undefined behaviour: each maximal
// invalid subsequence counts as one U+FFFD (one unit) and converts to U+FFFD; a lone surrogate in
// UTF-16 converts to U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace pexaro {

std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);

std::size_t utf16Length(std::string_view utf8);

// Longest prefix of at most `units` UTF-16 units, cut only between characters: a character that
// would need a surrogate pair straddling the limit is left out whole. Bytes are kept as they are.
std::string truncateUtf16(std::string_view utf8, std::size_t units);
std::u16string_view truncateUtf16(std::u16string_view utf16, std::size_t units);

// Byte offset of the character at UTF-16 offset `unitOffset`; an offset inside a surrogate pair
// snaps back to the pair's start, one past the end clamps to the size.
std::size_t utf8OffsetFromUtf16(std::string_view utf8, std::size_t unitOffset);
// UTF-16 offset of byte offset `byteOffset`; an offset inside a sequence snaps back to its start.
std::size_t utf16OffsetFromUtf8(std::string_view utf8, std::size_t byteOffset);

// Characters [start, start + length) counted in UTF-16 units, cut on character boundaries.
std::string substrUtf16(std::string_view utf8, std::size_t start,
                        std::size_t length = std::string_view::npos);

bool isValidUtf8(std::string_view text);
// Copy with every invalid subsequence replaced by U+FFFD.
std::string sanitizeUtf8(std::string_view text);

}  // namespace pexaro
