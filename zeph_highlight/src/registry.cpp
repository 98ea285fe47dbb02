/*
 * Indexes grammars under lower-cased names, aliases, extensions and file names, so that lookup by
 * name ignores ASCII case. When two grammars share a key, the one added later wins.
 */
#include "zeph_highlight/language_registry.h"

namespace zeph::highlight {

namespace {

// Changes A to Z only, so the result is independent of the locale and UTF-8 bytes outside ASCII
// stay intact.
std::string lower(std::string s) {
  for (auto& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return s;
}

}  // namespace

LanguageRegistry::LanguageRegistry() {
  for (auto& g : builtinGrammars()) add(g);
}

void LanguageRegistry::add(GrammarPtr grammar, const std::vector<std::string>& aliases) {
  grammars_.push_back(grammar);
  byName_[lower(grammar->name)] = grammar;
  for (const auto& a : grammar->aliases) byName_[lower(a)] = grammar;
  for (const auto& a : aliases) byName_[lower(a)] = grammar;
  for (const auto& e : grammar->extensions) byExtension_[lower(e)] = grammar;
  for (const auto& f : grammar->fileNames) byFileName_[lower(f)] = grammar;
}

GrammarPtr LanguageRegistry::lookup(const std::string& name) const {
  auto it = byName_.find(lower(name));
  return it == byName_.end() ? nullptr : it->second;
}

}  // namespace zeph::highlight
