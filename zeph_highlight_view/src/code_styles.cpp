/*
 * Fills two parallel vectors, indexed by scope id, up to the highest id requested so far; both
 * accessors call resolve before indexing.
 */
#include "zeph_highlight_view/code_styles.h"

namespace zeph::highlight {

TextStyle textStyleFromStyle(const Style& s) {
  TextStyle t;
  t.color = s.color;
  t.background = s.background;
  if (s.bold) t.weight = *s.bold ? 700 : 400;
  t.italic = s.italic;
  if (s.underline)
    t.decoration = *s.underline ? TextStyle::Decoration::underline : TextStyle::Decoration::none;
  return t;
}

void CodeStyles::resolve(const ScopeTable& table, int scopeId) {
  // Ids mean something only within their table, so another table restarts the cache with an
  // unstyled scope 0. Tables are told apart by address.
  if (&table != table_) {
    table_ = &table;
    styles_.assign(1, Style{});
    textStyles_.assign(1, TextStyle{});
  }
  for (int i = static_cast<int>(styles_.size()); i <= scopeId; ++i) {
    // Needs a parent id lower than i, since only those styles exist yet.
    Style p = styles_[table.parentOf(i)];
    std::string n = table.nameOfScope(i);
    const Style* entry = theme_.find(n);
    // For example, "string.escape.hex" tries "string.escape" next, then "string".
    while (!entry) {
      size_t dot = n.rfind('.');
      if (dot == std::string::npos) break;
      n.resize(dot);
      entry = theme_.find(n);
    }
    Style s = entry ? p.merge(*entry) : p;
    styles_.push_back(s);
    textStyles_.push_back(textStyleFromStyle(s));
  }
}

const TextStyle& CodeStyles::of(const ScopeTable& table, int scopeId) {
  resolve(table, scopeId);
  return textStyles_[scopeId];
}

const Style& CodeStyles::styleOf(const ScopeTable& table, int scopeId) {
  resolve(table, scopeId);
  return styles_[scopeId];
}

}  // namespace zeph::highlight
