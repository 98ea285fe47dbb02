#pragma once
// The text font choice of a text run inside a formula.

#include <cstddef>

namespace zeph::latex {

enum class TextFamily { roman, sans, mono };

struct TextFont {
  TextFamily family = TextFamily::roman;
  bool bold = false, italic = false, smallCaps = false, slanted = false;
  bool operator==(const TextFont&) const = default;
  std::size_t hash() const {
    return static_cast<std::size_t>(family) * 16 + bold * 8 + italic * 4 + smallCaps * 2 + slanted;
  }
};

}  // namespace zeph::latex
