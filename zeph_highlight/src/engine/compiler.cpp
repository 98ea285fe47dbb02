/*
 * Turns a grammar's rule lists into scanner states, each joining its patterns into one regular
 * expression with a wrapping group per alternative. Work starts at of() and root(); states for
 * region content follow on demand through inner() or stateFor(). compileState() flattens the
 * rules, numbers the groups and records which group belongs to which rule, so that matched() can
 * lead from a match back to its rule. States and keyword tables are cached under rule addresses
 * and point into the grammar, so its rules must stay in place and unchanged once compiling has
 * begun.
 */
#include "engine/compiler.h"

#include <algorithm>
#include <stdexcept>

#include "engine/regex_util.h"
#include "regex/ast.h"

namespace zeph::highlight {

std::string toString(AlternativeKind kind) {
  switch (kind) {
    case AlternativeKind::end:
      return "AlternativeKind.end";
    case AlternativeKind::token:
      return "AlternativeKind.token";
    case AlternativeKind::region:
      return "AlternativeKind.region";
    case AlternativeKind::keyword:
      return "AlternativeKind.keyword";
  }
  return {};
}

namespace {

std::vector<int> keysOf(const CaptureMap& m) {
  std::vector<int> out;
  for (const auto& [k, v] : m) out.push_back(k);
  return out;  // std::map keeps them ascending
}

// Folds A to Z only and must agree with the folding in hash() and scopeOf(); a word folded by
// wider rules would never be found.
std::u16string lowerAscii(std::u16string s) {
  for (auto& c : s) {
    if (c >= 'A' && c <= 'Z') c += 32;
  }
  return s;
}

}  // namespace

// ---- keywords ----

CompiledKeywords::CompiledKeywords(std::vector<std::pair<std::u16string, std::string>> words,
                                   std::vector<CompiledFallback> fallback, bool caseInsensitive)
    : fallback_(std::move(fallback)), caseInsensitive_(caseInsensitive) {
  // Later entries win, and the buckets keep first-listing order.
  std::vector<std::u16string> order;
  for (auto& [w, s] : words) {
    if (!words_.count(w)) order.push_back(w);
    words_[w] = s;
  }
  for (const auto& w : order) {
    // No folding here: the words must arrive lower-cased when the table ignores case, which
    // keywordsFor() sees to.
    uint32_t h = hash(w, 0, static_cast<int>(w.size()), false);
    byHash_[h].emplace_back(w, words_[w]);
  }
}

// FNV-1a over whole UTF-16 units instead of bytes, wrapping modulo 2^32. With ci set, "If" and
// "if" hash alike.
uint32_t CompiledKeywords::hash(std::u16string_view text, int start, int end, bool ci) {
  uint32_t h = 2166136261u;
  for (int i = start; i < end; ++i) {
    uint32_t c = text[i];
    if (ci && c >= 65 && c <= 90) c += 32;
    h = (h ^ c) * 16777619u;
  }
  return h;
}

const std::string* CompiledKeywords::scopeOf(std::u16string_view text, int start, int end) const {
  auto it = byHash_.find(hash(text, start, end, caseInsensitive_));
  if (it == byHash_.end()) return nullptr;
  // Equal hashes only shortlist the candidates, so length and units are still compared. The text
  // is folded unit by unit, which avoids building a lowered copy for each lookup.
  for (const auto& [word, scope] : it->second) {
    if (static_cast<int>(word.size()) != end - start) continue;
    bool same = true;
    for (int i = 0; i < end - start; ++i) {
      char16_t c = text[start + i];
      if (caseInsensitive_ && c >= 'A' && c <= 'Z') c += 32;
      if (c != word[i]) {
        same = false;
        break;
      }
    }
    if (same) return &scope;
  }
  return nullptr;
}

// ---- alternatives and states ----

const RegExp& Alternative::alone() {
  // Compiled without the wrapping group, so the rule's own groups keep their numbers from 1,
  // unlike in the state's joined expression.
  if (!alone_) alone_ = grammar->regExp(pattern);
  return *alone_;
}

// Tells whether group positions matter beyond the whole match. A region also needs them when a
// begin group names the language or when its end pattern refers back to begin groups.
bool Alternative::needsCaptures() const {
  switch (kind) {
    case AlternativeKind::token:
      return !token->captures.empty();
    case AlternativeKind::end:
      return !region->endCaptures.empty();
    case AlternativeKind::region:
      if (!region->beginCaptures.empty() || region->languageGroup) return true;
      return region->endUsesBegin;
    case AlternativeKind::keyword:
      return false;
  }
  return false;
}

// Defined here because the header only declares rx::ParsedPattern, and destroying a unique_ptr to
// it needs the complete type.
Alternative::Alternative() = default;
Alternative::~Alternative() = default;

const rx::ParsedPattern* Alternative::tree() {
  if (!treeTried_) {
    // Set before parsing, so a pattern that fails is remembered as null and not parsed again.
    treeTried_ = true;
    try {
      tree_ = std::make_unique<rx::ParsedPattern>(rx::parsePattern(pattern));
    } catch (const RegExpSyntaxError&) {
    }
  }
  return tree_.get();
}

FastPattern* Alternative::fast() {
  if (!fastTried_) {
    fastTried_ = true;
    if (const rx::ParsedPattern* t = tree()) {
      fast_ = compileFastPattern(*t, grammar->grammar().caseInsensitive, needsCaptures());
    }
  }
  return fast_.get();
}

// Finds the alternative by its wrapping group. The index that won last for the same first
// character is tried first: a match starting with "a" looks at memo[97], while non-ASCII
// characters and matches at the end of the text share slot 128. The memo is only a guess,
// confirmed by took(), so its initial zeros and stale entries cost a scan but never a wrong
// answer.
Alternative& CompiledState::matched(const RegExpMatch& match, std::u16string_view text) {
  int s = match.start();
  int b = (s >= static_cast<int>(text.size()) || text[s] > 127) ? 128 : text[s];
  auto took = [&](const Alternative& a) { return match.groupStart(a.group) >= 0; };
  int i = memo[b];
  if (i < static_cast<int>(alternatives.size()) && took(*alternatives[i])) return *alternatives[i];
  for (size_t k = 0; k < alternatives.size(); ++k) {
    if (took(*alternatives[k])) {
      // An index too large for 16 bits is clamped; the right alternative is still returned, and
      // took() rejects the clamped guess next time.
      memo[b] = static_cast<int16_t>(std::min<size_t>(k, INT16_MAX));
      return *alternatives[k];
    }
  }
  throw std::logic_error("match did not come from any alternative");
}

// ---- grammar ----

CompiledGrammar& CompiledGrammar::of(const Grammar& grammar) {
  if (!grammar.compiled_) grammar.compiled_ = std::make_shared<CompiledGrammar>(grammar);
  return *grammar.compiled_;
}

CompiledState& CompiledGrammar::root() {
  if (!root_) root_ = compileState(grammar_.rules, nullptr, std::nullopt, false);
  return *root_;
}

CompiledState& CompiledGrammar::stateFor(const RegionRule& rule, const Grammar* embedded,
                                         const std::optional<std::u16string>& end) {
  // An absent end and a given end text are different keys, so each substituted end gets a state of
  // its own.
  StateKey key{&rule, end};
  if (!embedded) {
    // If compiling throws, the slot stays null and the next call tries again.
    auto& slot = innerStates_[key];
    if (!slot) {
      auto s = compileState(rule.rules, &rule, end, false);
      auto& again = innerStates_[key];  // compiling may have grown the map
      again = std::move(s);
      return *again;
    }
    return *slot;
  }
  // The state is stored with the embedded grammar and compiled under its case option, region end
  // included. The key can therefore leave out the language: one rule embedding two grammars gets
  // an entry in each one's map.
  CompiledGrammar& g = of(*embedded);
  auto it = g.embeddedStates_.find(key);
  if (it != g.embeddedStates_.end() && it->second) return *it->second;
  auto s = g.compileState(embedded->rules, &rule, end, true);
  auto& slot = g.embeddedStates_[key];
  slot = std::move(s);
  return *slot;
}

CompiledState& CompiledGrammar::inner(Alternative& alternative) {
  const RegionRule& region = *alternative.region;
  if (region.endUsesBegin) {
    // No begin match is at hand here, so each reference is resolved as a group that took no part.
    std::u16string e = substituteBeginRefs(
        toU16(region.end), [](int) { return std::optional<std::u16string_view>(); });
    return stateFor(region, region.grammar.get(), e);
  }
  // The pointer may be kept because the map owns the state through a unique_ptr and its address
  // does not move.
  if (!alternative.innerState) {
    alternative.innerState = &stateFor(region, region.grammar.get(), std::nullopt);
  }
  return *alternative.innerState;
}

std::unique_ptr<RegExp> CompiledGrammar::regExp(std::u16string_view source) const {
  // Multiline is on, so ^ and $ also match at line breaks inside the text.
  return std::make_unique<RegExp>(source, true, grammar_.caseInsensitive);
}

// Also serves as the syntax check: a bad pattern surfaces as a GrammarException naming the grammar
// and the pattern.
int CompiledGrammar::countGroupsChecked(const std::u16string& pattern) {
  try {
    return countGroups(pattern, !grammar_.caseInsensitive);
  } catch (const RegExpSyntaxError& e) {
    throw GrammarException(grammar_.name,
                           "invalid pattern /" + toU8(pattern) + "/: " + std::string(e.what()));
  }
}

// Replaces includes and blocks by their rules, depth first and in order. The order matters, since
// among alternatives matching at one position the earlier wins.
void CompiledGrammar::flatten(const RuleList& rules, std::vector<std::string>& including,
                              std::vector<const Rule*>& out) {
  for (const RuleRef& ref : rules) {
    const Rule* r = ref.get();
    // A weak entry whose rule is gone yields null and is skipped.
    if (!r) continue;
    if (r->kind() == Rule::Kind::Block) {
      const auto& block = static_cast<const BlockRule&>(*r);
      // The expansion is kept in the template because out receives bare pointers to rules that the
      // expanded list may own alone.
      if (!block.expansion_) block.expansion_ = block.expand();
      flatten(*block.expansion_, including, out);
    } else if (r->kind() == Rule::Kind::Include) {
      const std::string& x = static_cast<const IncludeRule&>(*r).name;
      const RuleList* target = nullptr;
      if (x == "$self") {
        target = &grammar_.rules;
      } else {
        auto it = grammar_.repository.find(x);
        if (it != grammar_.repository.end()) target = &it->second;
      }
      if (!target) throw GrammarException(grammar_.name, "unknown include \"" + x + "\"");
      // The list holds only the names open on the current path, so including "x" twice side by
      // side is fine, while "x" inside "x" throws. Region bodies are not entered, so "$self" works
      // inside a region but not directly among the root rules.
      if (std::find(including.begin(), including.end(), x) != including.end()) {
        throw GrammarException(grammar_.name, "include cycle through \"" + x + "\"");
      }
      including.push_back(x);
      flatten(*target, including, out);
      including.pop_back();
    } else {
      out.push_back(r);
    }
  }
}

CompiledKeywords& CompiledGrammar::keywordsFor(const KeywordRule& rule) {
  auto& slot = keywordTables_[&rule];
  if (slot) return *slot;
  bool ci = grammar_.caseInsensitive;
  std::vector<std::pair<std::u16string, std::string>> words;
  for (const auto& [scope, list] : rule.keywords) {
    for (const auto& w : list) {
      std::u16string u = toU16(w);
      words.emplace_back(ci ? lowerAscii(u) : u, scope);
    }
  }
  std::vector<CompiledFallback> fallback;
  for (const auto& f : rule.fallback) {
    std::u16string p = toU16(f->pattern);
    // The count is not needed; the call reports a bad fallback pattern as a GrammarException
    // before regExp() sees it.
    countGroupsChecked(p);
    CompiledFallback cf;
    cf.rule = f.get();
    cf.regExp = regExp(p);
    cf.fast = compileFastPattern(p, ci, !f->captures.empty());
    cf.captureOrder = keysOf(f->captures);
    fallback.push_back(std::move(cf));
  }
  auto table = std::make_unique<CompiledKeywords>(std::move(words), std::move(fallback), ci);
  auto& again = keywordTables_[&rule];
  again = std::move(table);
  return *again;
}

std::unique_ptr<CompiledState> CompiledGrammar::compileState(
    const RuleList& rules, const RegionRule* region, const std::optional<std::u16string>& end,
    bool embedded) {
  auto state = std::make_unique<CompiledState>();
  std::u16string sources;
  int next = 1;
  // Appends one wrapped pattern. Its wrapping group is number next, and its own group k becomes
  // next + k, so back references shift by the same amount. For example, (a)b followed by c gives
  // ((a)b)|(c), with wrapping groups 1 and 3.
  auto add = [&](AlternativeKind kind, std::u16string pattern, const TokenRule* token,
                 const RegionRule* reg, CompiledKeywords* keywords) {
    int n = countGroupsChecked(pattern);
    if (!state->alternatives.empty()) sources.push_back(u'|');
    sources.push_back(u'(');
    sources.append(shiftBackrefs(pattern, next));
    sources.push_back(u')');
    auto a = std::make_unique<Alternative>();
    a->grammar = this;
    a->pattern = std::move(pattern);
    a->kind = kind;
    a->group = next;
    a->token = token;
    a->region = reg;
    a->keywords = keywords;
    switch (kind) {
      case AlternativeKind::end:
        a->captureOrder = keysOf(reg->endCaptures);
        break;
      case AlternativeKind::token:
        a->captureOrder = keysOf(token->captures);
        break;
      case AlternativeKind::region:
        a->captureOrder = keysOf(reg->beginCaptures);
        break;
      case AlternativeKind::keyword:
        break;
    }
    state->alternatives.push_back(std::move(a));
    next += n + 1;
  };
  // The end pattern goes first so that it beats any inner rule matching at the same position.
  if (region) add(AlternativeKind::end, end ? *end : toU16(region->end), nullptr, region, nullptr);
  std::vector<std::string> including;
  std::vector<const Rule*> flat;
  flatten(rules, including, flat);
  for (const Rule* r : flat) {
    switch (r->kind()) {
      case Rule::Kind::Keyword: {
        const auto& k = static_cast<const KeywordRule&>(*r);
        // The expression matches any word of the pattern's shape; which words are keywords is left
        // to the table's scopeOf().
        add(AlternativeKind::keyword, toU16(k.wordPattern), nullptr, nullptr, &keywordsFor(k));
        break;
      }
      case Rule::Kind::Region: {
        const auto& g = static_cast<const RegionRule&>(*r);
        // Only begin is compiled now. The body waits for inner() or stateFor(), without which a
        // region listing itself would recurse forever.
        add(AlternativeKind::region, toU16(g.begin), nullptr, &g, nullptr);
        break;
      }
      case Rule::Kind::Token: {
        const auto& t = static_cast<const TokenRule&>(*r);
        add(AlternativeKind::token, toU16(t.pattern), &t, nullptr, nullptr);
        break;
      }
      default:
        throw std::logic_error("includes and blocks are flattened first");
    }
  }
  // With no alternatives regExp stays null, since an empty expression would match the empty string
  // everywhere.
  if (!state->alternatives.empty()) state->regExp = regExp(sources);
  std::vector<Alternative*> alts;
  for (auto& a : state->alternatives) alts.push_back(a.get());
  state->dispatch = Dispatch::build(alts, grammar_.caseInsensitive);
  state->embedded = embedded;
  state->grammar = this;
  return state;
}

}  // namespace zeph::highlight
