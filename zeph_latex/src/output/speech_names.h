#pragma once

// The character names that speech falls back to for symbols without a word of their own.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace zeph::latex {

struct CharacterName {
  std::u16string_view text;  // one or two characters
  std::u16string_view name;  // lower case
};

// Every entry, sorted by the text's UTF-16 code units.
std::span<const CharacterName> characterNames();

// The name of a text of one or two characters, when it has one.
std::optional<std::u16string_view> characterName(std::u16string_view text);

}  // namespace zeph::latex
