// The text style of every scope of a highlight result under a theme.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "zeph_highlight/highlight_result.h"
#include "zeph_highlight/theme.h"

namespace zeph::highlight {

// A view-neutral text style that inherits from the surrounding style wherever a field is unset.
struct TextStyle {
  std::optional<uint32_t> color;
  std::optional<uint32_t> background;
  std::optional<int> weight;   // 700 or 400
  std::optional<bool> italic;  // italic or normal
  enum class Decoration { underline, none };
  std::optional<Decoration> decoration;  // none: an explicit empty decoration
  bool operator==(const TextStyle&) const = default;
};

TextStyle textStyleFromStyle(const Style& style);

// Resolves the scope ids of one scope table at a time, inheriting along the scope chain and
// falling back along dotted names.
class CodeStyles {
 public:
  explicit CodeStyles(const ZephTheme& theme) : theme_(theme) {}
  const TextStyle& of(const ScopeTable& table, int scopeId);
  const Style& styleOf(const ScopeTable& table, int scopeId);
  // How many scope ids are resolved so far.
  int resolved() const { return static_cast<int>(styles_.size()); }

 private:
  void resolve(const ScopeTable& table, int scopeId);
  const ZephTheme& theme_;
  const ScopeTable* table_ = nullptr;
  std::vector<Style> styles_;
  std::vector<TextStyle> textStyles_;
};

}  // namespace zeph::highlight
