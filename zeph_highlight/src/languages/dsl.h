// Shorthands the built-in grammars are written in: one call per rule or template.
#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "zeph_highlight/blocks.h"
#include "zeph_highlight/grammar.h"

// Grammar files name only the options they set; the rest keep their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace zeph::highlight::lang {

// Common pieces of patterns.
inline constexpr const char* kWord = "(?<![\\w$])[A-Za-z_]\\w*";
// A name after a dot that is called (a generic argument list and a line break may stand between).
inline constexpr const char* kMemberCall =
    "(?<=\\.)[A-Za-z_]\\w*(?=(?:<[\\w\\s,.?<>\\[\\]]*>)?\\s*\\()";
inline constexpr const char* kMember = "(?<=\\.)[A-Za-z_]\\w*";
inline constexpr const char* kTypeName = "_*[A-Z]\\w*";
inline constexpr const char* kCallName = "[A-Za-z_]\\w*(?=(?:<[\\w\\s,.?<>\\[\\]]*>)?\\s*\\()";

// The usual keyword fallbacks: a capitalised name is a type, a name before "(" a function.
inline constexpr std::pair<const char*, const char*> kTypeFallback{kTypeName, "type"};
inline constexpr std::pair<const char*, const char*> kCallFallback{kCallName, "function"};

RulePtr tok(std::string pattern, std::string scope = {}, CaptureMap captures = {});
RulePtr inc(std::string name);

struct RegionOpts {
  std::string scope;
  std::string beginScope;
  std::string endScope;
  CaptureMap beginCaptures;
  CaptureMap endCaptures;
  RuleList rules;
  GrammarPtr grammar;
  std::optional<int> languageGroup;
  bool endUsesBegin = false;
};
std::shared_ptr<RegionRule> reg(std::string begin, std::string end, RegionOpts o = {});
// An unscoped region whose inner rules are rules followed by itself: balanced delimiters.
std::shared_ptr<RegionRule> nest(std::string begin, std::string end, RuleList rules = {});

struct KeywordGroup {
  std::string scope;
  const char* words;  // separated by spaces
};
// The keyword table; fallbacks are (pattern, scope) token rules, an empty scope leaves it unscoped.
RulePtr keywords(std::initializer_list<KeywordGroup> groups,
                 std::initializer_list<std::pair<const char*, const char*>> fallback = {},
                 std::string wordPattern = kWord);

RulePtr lineComment(std::string token, std::string scope = "comment", bool spaceBefore = false);
struct BlockOpts {
  bool nested = false;
  std::string scope = "comment";
  RuleList rules;
};
RulePtr blockComment(std::string begin, std::string end, BlockOpts o = {});

struct StrOpts {
  std::string prefix;
  std::optional<std::string> escape;
  bool doubled = false;
  bool multiline = false;
  bool noRepeat = false;
  RuleList rules;
  std::string scope = "string";
};
RulePtr str(std::string quote, StrOpts o = {});
RulePtr interp(std::string open, std::string close, RuleList rules);

struct NumOpts {
  bool hex = false;
  bool bin = false;
  bool oct = false;
  std::optional<std::string> separator;
  std::string suffix;
};
RulePtr numbers(NumOpts o = {});
RulePtr operators(std::string chars);
RulePtr annotation(std::string prefix = "@");
RulePtr preprocessor(std::string marker);

// The grammar's rules and repository; names, aliases and editing facts come from the catalog.
GrammarPtr grammar(const char* name, RuleList rules, std::map<std::string, RuleList> repo = {});

}  // namespace zeph::highlight::lang
