/*
 * Serves character names from a generated table held in memory; a lookup is a binary search, so
 * the entries must stay sorted by text, and a text without an exact match gives nullopt.
 */
#include "output/speech_names.h"

#include <algorithm>
#include <iterator>

namespace zeph::latex {
namespace {

#include "generated/speech_names.inc"

}  // namespace

std::span<const CharacterName> characterNames() {
  return kCharacterNames;
}

std::optional<std::u16string_view> characterName(std::u16string_view text) {
  const auto* end = std::end(kCharacterNames);
  const auto* it =
      std::lower_bound(std::begin(kCharacterNames), end, text,
                       [](const CharacterName& e, std::u16string_view t) { return e.text < t; });
  if (it == end || it->text != text) return std::nullopt;
  return it->name;
}

}  // namespace zeph::latex
