#include "zeph_latex/macros/extensions.h"

#include <map>
#include <memory>

#include "zeph_latex/macros/tex.h"

namespace zeph::latex {

MacroMapPtr extensionMacros(const std::set<LatexExtension>& extensions,
                            const PhysicsOptions& physics) {
  static std::map<std::pair<std::set<LatexExtension>, PhysicsOptions>, MacroMapPtr> cache;
  auto key = std::make_pair(extensions, physics);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  MacroMapPtr merged = MacroTable::fixedMacros(std::make_shared<const MacroMap>());
  cache.emplace(std::move(key), merged);
  return merged;
}

const std::vector<std::pair<std::u16string, MacroPtr>>& fallbackMacros() {
  static const std::vector<std::pair<std::u16string, MacroPtr>> none;
  return none;
}

const std::vector<std::u16string>& allExtensionCommands() {
  static const std::vector<std::u16string> none;
  return none;
}

std::optional<LatexColor> definedColor(const MacroTable& table, std::u16string_view name) {
  std::u16string key = u"\\color@" + trim(name);
  MacroPtr def = table[key];
  auto* tm = dynamic_cast<const TokenMacro*>(def.get());
  if (!tm) return std::nullopt;
  std::u16string hex = trimmedText(tm->body());
  if (hex.size() != 8) return std::nullopt;
  std::uint32_t v = 0;
  for (char16_t c : hex) {
    int d = c >= u'0' && c <= u'9'   ? c - u'0'
            : c >= u'a' && c <= u'f' ? c - u'a' + 10
            : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                     : -1;
    if (d < 0) return std::nullopt;
    v = (v << 4) | static_cast<std::uint32_t>(d);
  }
  // Stored as RRGGBBAA.
  return LatexColor(((v & 0xFF) << 24) | (v >> 8));
}

}  // namespace zeph::latex
