#pragma once

#include <cstddef>
#include <string_view>

namespace zeph::latex {

// Length in code units of the first extended grapheme cluster of `text` (at least 1 for a
// non-empty text, 0 for an empty one).
std::size_t firstGraphemeLength(std::u16string_view text);

}  // namespace zeph::latex
