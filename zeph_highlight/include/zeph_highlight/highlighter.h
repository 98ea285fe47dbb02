// Entry point of the code highlighter.
#pragma once

#include <string>

#include "zeph_highlight/grammar.h"
#include "zeph_highlight/highlight_result.h"

namespace zeph::highlight {

class LanguageRegistry;

class Highlighter {
 public:
  explicit Highlighter(const LanguageRegistry& registry) : registry_(registry) {}
  // Scans the whole text once. Throws GrammarException (or RegExpSyntaxError) when a state the
  // text reaches cannot be compiled; callers then show the code plain.
  HighlightResult highlight(std::u16string text, const Grammar& grammar) const;
  const LanguageRegistry& registry() const { return registry_; }

 private:
  const LanguageRegistry& registry_;
};

}  // namespace zeph::highlight
