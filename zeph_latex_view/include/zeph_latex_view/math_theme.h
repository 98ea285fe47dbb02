#pragma once
// Colours and styles for LaTeX class names shared by every formula of a screen.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "zeph_latex/layout/options.h"

namespace zeph::latex {

using Argb = std::uint32_t;

struct MathClassStyle {
  std::optional<Argb> color;
  std::optional<Argb> background;
  bool bold = false;
  double scale = 1;
  bool operator==(const MathClassStyle&) const = default;
  std::size_t hash() const;
};

using ClassStyles = std::map<std::u16string, MathClassStyle>;

// Maps are ordered, so equal contents compare and hash equal whatever the insertion order.
struct MathThemeData {
  std::map<std::u16string, Argb> classColors;
  ClassStyles classStyles;
  bool operator==(const MathThemeData&) const = default;
  std::size_t hash() const;
  ClassStyles resolvedClassStyles() const;
  LayoutOptions apply() const;
};

}  // namespace zeph::latex
