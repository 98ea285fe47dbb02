/*
 * Builds one hash map from the generated accent rows on the first call and returns the same map by
 * reference afterwards.
 */
#include "zeph_latex/front/accents.h"

#include <iterator>

namespace zeph::latex {
namespace {

struct AccentRow {
  const char16_t* name;
  const char16_t* accent;
  bool stretchy, under, text, math;
};

#include "generated/accent_table.inc"

}  // namespace

const std::unordered_map<std::u16string_view, AccentInfo>& accents() {
  static const auto table = [] {
    std::unordered_map<std::u16string_view, AccentInfo> m;
    m.reserve(std::size(kAccents));
    // If two rows shared a name, emplace() would keep the first. Keys are views of the rows' own
    // strings, which must therefore outlive the map.
    for (const AccentRow& r : kAccents)
      m.emplace(r.name, AccentInfo{r.accent, r.stretchy, r.under, r.text, r.math});
    return m;
  }();
  return table;
}

}  // namespace zeph::latex
