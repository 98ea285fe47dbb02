/*
 * Builds a name-to-text map from a static table on the first call and returns that same map
 * afterwards. Its views point into the table's strings; a repeated name keeps its first row.
 */
#include "zeph_latex/front/text_symbols.h"

#include <iterator>

namespace zeph::latex {
namespace {

struct TextSymbolRow {
  const char16_t* name;
  const char16_t* text;
};

#include "generated/text_symbol_table.inc"

}  // namespace

const std::unordered_map<std::u16string_view, std::u16string_view>& textSymbols() {
  static const auto table = [] {
    std::unordered_map<std::u16string_view, std::u16string_view> m;
    m.reserve(std::size(kTextSymbols));
    for (const TextSymbolRow& r : kTextSymbols) m.emplace(r.name, r.text);
    return m;
  }();
  return table;
}

}  // namespace zeph::latex
