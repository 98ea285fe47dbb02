#include "zeph_latex_view/math_theme.h"

#include <functional>

namespace zeph::latex {

namespace {
std::size_t mix(std::size_t h, std::size_t v) {
  return h * 1000003u ^ (v + 0x9e3779b9u + (h << 6) + (h >> 2));
}
std::size_t optHash(const std::optional<Argb>& c) {
  return c ? std::hash<Argb>()(*c) + 1 : 0;
}
}  // namespace

std::size_t MathClassStyle::hash() const {
  std::size_t h = optHash(color);
  h = mix(h, optHash(background));
  h = mix(h, bold);
  return mix(h, std::hash<double>()(scale));
}

std::size_t MathThemeData::hash() const {
  // Order-independent over pairs, so the hash does not depend on how the maps were filled.
  std::size_t colors = 0, styles = 0;
  for (const auto& [k, v] : classColors) colors += mix(std::hash<std::u16string>()(k), v);
  for (const auto& [k, v] : classStyles) styles += mix(std::hash<std::u16string>()(k), v.hash());
  return mix(colors, styles);
}

ClassStyles MathThemeData::resolvedClassStyles() const {
  ClassStyles out;
  for (const auto& [name, c] : classColors) out[name] = MathClassStyle{c, std::nullopt, false, 1};
  for (const auto& [name, s] : classStyles) {
    MathClassStyle r = s;
    if (!r.color) {
      auto it = classColors.find(name);
      if (it != classColors.end()) r.color = it->second;
    }
    out[name] = r;
  }
  return out;
}

LayoutOptions MathThemeData::apply() const {
  LayoutOptions base;
  bool scaled = false;
  for (const auto& [name, s] : classStyles) scaled |= s.scale != 1;
  if (!scaled) return base;
  auto scales = base.classScales;
  for (const auto& [name, s] : classStyles) scales[name] = s.scale;
  return base.copyWith(std::nullopt, std::nullopt, &scales);
}

}  // namespace zeph::latex
