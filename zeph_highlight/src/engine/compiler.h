// Grammar compiler: turns a Grammar into scanner states, lazily and once.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/fast_match.h"
#include "engine/first_chars.h"
#include "zeph_highlight/grammar.h"
#include "zeph_highlight/regexp.h"

namespace zeph::highlight {

class CompiledGrammar;
struct CompiledState;
namespace rx {
struct ParsedPattern;
}

enum class AlternativeKind { end, token, region, keyword };
std::string toString(AlternativeKind kind);

struct CompiledFallback {
  const TokenRule* rule = nullptr;
  std::unique_ptr<RegExp> regExp;
  std::unique_ptr<FastPattern> fast;
  std::vector<int> captureOrder;
};

class CompiledKeywords {
 public:
  CompiledKeywords(std::vector<std::pair<std::u16string, std::string>> words,
                   std::vector<CompiledFallback> fallback, bool caseInsensitive);

  // The scope of the keyword equal to text[start, end), or null.
  const std::string* scopeOf(std::u16string_view text, int start, int end) const;
  static uint32_t hash(std::u16string_view text, int start, int end, bool ci);

  const std::map<std::u16string, std::string>& words() const { return words_; }
  std::vector<CompiledFallback>& fallback() { return fallback_; }

 private:
  std::map<std::u16string, std::string> words_;
  std::unordered_map<uint32_t, std::vector<std::pair<std::u16string, std::string>>> byHash_;
  std::vector<CompiledFallback> fallback_;
  bool caseInsensitive_;
};

struct Alternative {
  CompiledGrammar* grammar = nullptr;
  std::u16string pattern;
  std::vector<int> captureOrder;
  AlternativeKind kind = AlternativeKind::token;
  int group = 0;
  const TokenRule* token = nullptr;
  const RegionRule* region = nullptr;
  CompiledKeywords* keywords = nullptr;
  CompiledState* innerState = nullptr;

  Alternative();
  ~Alternative();

  // The pattern by itself with the grammar's options, built on first use.
  const RegExp& alone();
  // The pattern's syntax tree, read once for the fast form and the dispatch index; null when the
  // pattern does not parse.
  const rx::ParsedPattern* tree();
  // The fast form of the pattern, built on first use; null when it has none.
  FastPattern* fast();
  bool needsCaptures() const;

 private:
  std::unique_ptr<RegExp> alone_;
  std::unique_ptr<FastPattern> fast_;
  bool fastTried_ = false;
  std::unique_ptr<rx::ParsedPattern> tree_;
  bool treeTried_ = false;
};

struct CompiledState {
  bool embedded = false;
  CompiledGrammar* grammar = nullptr;
  std::unique_ptr<RegExp> regExp;
  std::vector<std::unique_ptr<Alternative>> alternatives;
  std::unique_ptr<Dispatch> dispatch;
  int16_t memo[129] = {};

  // The alternative whose wrapping group took part in a match of regExp.
  Alternative& matched(const RegExpMatch& match, std::u16string_view text);
};

class CompiledGrammar {
 public:
  explicit CompiledGrammar(const Grammar& grammar) : grammar_(grammar) {}

  // The compiled form of a grammar, kept as long as the grammar object lives.
  static CompiledGrammar& of(const Grammar& grammar);

  const Grammar& grammar() const { return grammar_; }
  CompiledState& root();
  // The state for a region's content: with this grammar's rules when embedded is null, else
  // with embedded's root rules; end replaces the region's end pattern when given.
  CompiledState& stateFor(const RegionRule& rule, const Grammar* embedded,
                          const std::optional<std::u16string>& end);
  CompiledState& inner(Alternative& alternative);
  std::unique_ptr<RegExp> regExp(std::u16string_view source) const;

 private:
  using StateKey = std::pair<const RegionRule*, std::optional<std::u16string>>;

  std::unique_ptr<CompiledState> compileState(const RuleList& rules, const RegionRule* region,
                                              const std::optional<std::u16string>& end,
                                              bool embedded);
  void flatten(const RuleList& rules, std::vector<std::string>& including,
               std::vector<const Rule*>& out);
  int countGroupsChecked(const std::u16string& pattern);
  CompiledKeywords& keywordsFor(const KeywordRule& rule);

  const Grammar& grammar_;
  std::map<StateKey, std::unique_ptr<CompiledState>> innerStates_;
  std::map<StateKey, std::unique_ptr<CompiledState>> embeddedStates_;
  std::map<const KeywordRule*, std::unique_ptr<CompiledKeywords>> keywordTables_;
  std::unique_ptr<CompiledState> root_;
};

}  // namespace zeph::highlight
