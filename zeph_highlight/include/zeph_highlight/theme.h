// Highlighter themes: scope names to text styles.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zeph::highlight {

// Every field may be unset, meaning that the style does not set it. Colours are ARGB.
struct Style {
  std::optional<uint32_t> color;
  std::optional<uint32_t> background;
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<bool> underline;

  bool operator==(const Style&) const = default;
  bool empty() const { return !color && !background && !bold && !italic && !underline; }
  // other's set fields over this style's.
  Style merge(const Style& other) const;
  std::size_t hash() const;
};

struct ZephTheme {
  std::string name;
  Style base;  // foreground and background of a code block
  std::vector<std::pair<std::string, Style>> styles;
  bool dark = false;

  const Style* find(const std::string& scope) const;
};

const ZephTheme& lightTheme();
const ZephTheme& darkTheme();

}  // namespace zeph::highlight
