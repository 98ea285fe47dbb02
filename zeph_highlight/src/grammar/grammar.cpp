/*
 * Holds the small constructors for token and include rules, and a readable form of the editing
 * settings that prints missing comment markers as null.
 */
#include "zeph_highlight/grammar.h"

namespace zeph::highlight {

std::string EditingSyntax::toString() const {
  std::string block = "null";
  if (blockComment) block = "(" + blockComment->first + ", " + blockComment->second + ")";
  return "EditingSyntax(lineComment: " + (lineComment ? *lineComment : std::string("null")) +
         ", blockComment: " + block + ", brackets: " + brackets + ", quotes: " + quotes + ")";
}

// Returns a shared pointer, so several rule lists can refer to one rule.
std::shared_ptr<TokenRule> token(std::string pattern, std::string scope, CaptureMap captures) {
  auto t = std::make_shared<TokenRule>();
  t->pattern = std::move(pattern);
  t->scope = std::move(scope);
  t->captures = std::move(captures);
  return t;
}

std::shared_ptr<IncludeRule> include(std::string name) {
  auto r = std::make_shared<IncludeRule>();
  r->name = std::move(name);
  return r;
}

}  // namespace zeph::highlight
