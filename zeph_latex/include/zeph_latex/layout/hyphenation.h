#pragma once
// Where English words of justified text may be broken: Liang's patterns, as TeX uses them.

#include <string_view>
#include <vector>

namespace zeph::latex {

// The hyphen positions of a word (letters before each hyphen), increasing; empty when the word
// may not be hyphenated (four letters or fewer, or anything but A-Z and a-z in it).
std::vector<int> hyphenationPoints(std::u16string_view word);

}  // namespace zeph::latex
