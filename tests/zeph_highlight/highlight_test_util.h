// Small helpers for writing grammars and reading highlight results in tests.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "zeph_highlight/grammar.h"
#include "zeph_highlight/highlight_result.h"
#include "zeph_highlight/highlighter.h"
#include "zeph_highlight/language_registry.h"
#include "zeph_highlight/regexp.h"

namespace zeph::highlight::testing {

// Builds regions and grammars from plain values, and flattens a highlight result into one string
// per token that a test can compare with a literal list. highlightTokens joins the steps: it
// converts the UTF-8 text, highlights it with the given grammar and hands the result to tokens.
inline std::shared_ptr<RegionRule> region(std::string begin, std::string end, std::string scope,
                                          RuleList rules = {}) {
  auto r = std::make_shared<RegionRule>();
  r->begin = std::move(begin);
  r->end = std::move(end);
  r->scope = std::move(scope);
  r->rules = std::move(rules);
  return r;
}

inline std::shared_ptr<Grammar> grammar(std::string name, RuleList rules) {
  auto g = std::make_shared<Grammar>();
  g->name = std::move(name);
  g->rules = std::move(rules);
  return g;
}

// "text=scope.chain" for each token, the chain's names joined by spaces; unscoped text alone.
inline std::vector<std::string> tokens(const HighlightResult& r) {
  std::vector<std::string> out;
  int start = 0;
  for (int i = 0; i < r.count(); ++i) {
    int end = r.tokenEnd(i);
    // A token stores only its end, so it starts where the one before ended. The offsets count
    // UTF-16 units, so the slice is cut before converting to UTF-8.
    std::string text = toU8(std::u16string_view(r.text()).substr(start, end - start));
    std::string chain;
    // An escape inside a string gives "string string.escape", outer scope first.
    for (const auto& n : r.scopes().chain(r.tokenScope(i))) chain += (chain.empty() ? "" : " ") + n;
    out.push_back(chain.empty() ? text : text + "=" + chain);
    start = end;
  }
  return out;
}

inline std::vector<std::string> highlightTokens(const Grammar& g, const std::string& text,
                                                const LanguageRegistry* registry = nullptr) {
  // Used when the caller passes no registry; it is built once and shared by later calls.
  static const LanguageRegistry empty{LanguageRegistry::Empty{}};
  Highlighter h(registry ? *registry : empty);
  return tokens(h.highlight(toU16(text), g));
}

using Tokens = std::vector<std::string>;

}  // namespace zeph::highlight::testing
