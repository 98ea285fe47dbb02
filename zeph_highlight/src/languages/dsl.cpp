/*
 * Turns the short calls of the grammar files into rule objects and finished grammars. Each rule
 * helper moves its arguments into a new shared object, and the resulting lists go to grammar(),
 * which joins them with the facts that catalogEntry() finds under the same name. Patterns are
 * stored here as text, and names given to inc() are passed on as names, so a list can refer to a
 * repository entry defined later or to itself.
 */
#include "languages/dsl.h"

#include <stdexcept>
#include <string_view>

#include "languages/catalog.h"

namespace zeph::highlight::lang {

RulePtr tok(std::string pattern, std::string scope, CaptureMap captures) {
  return token(std::move(pattern), std::move(scope), std::move(captures));
}

RulePtr inc(std::string name) {
  return include(std::move(name));
}

std::shared_ptr<RegionRule> reg(std::string begin, std::string end, RegionOpts o) {
  auto r = std::make_shared<RegionRule>();
  r->begin = std::move(begin);
  r->end = std::move(end);
  r->scope = std::move(o.scope);
  r->beginScope = std::move(o.beginScope);
  r->endScope = std::move(o.endScope);
  r->beginCaptures = std::move(o.beginCaptures);
  r->endCaptures = std::move(o.endCaptures);
  r->rules = std::move(o.rules);
  r->grammar = std::move(o.grammar);
  r->languageGroup = o.languageGroup;
  r->endUsesBegin = o.endUsesBegin;
  return r;
}

// The region is added after the caller's rules, so those come first.
std::shared_ptr<RegionRule> nest(std::string begin, std::string end, RuleList rules) {
  auto r = reg(std::move(begin), std::move(end), {.rules = std::move(rules)});
  // The region holds itself weakly, because an owning reference would be a cycle that is never
  // freed. The returned pointer, or a rule list that takes it, must therefore keep it alive.
  r->rules.push_back(RuleRef::weak(r));
  return r;
}

namespace {

// Only a space separates words, and extra ones leave no empty word: " a  b " gives a and b, and an
// empty text gives an empty list. A tab would become part of a word.
std::vector<std::string> splitWords(std::string_view s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ' ') ++j;
    if (j > i) out.emplace_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

}  // namespace

RulePtr keywords(std::initializer_list<KeywordGroup> groups,
                 std::initializer_list<std::pair<const char*, const char*>> fallback,
                 std::string wordPattern) {
  auto k = std::make_shared<KeywordRule>();
  for (const auto& g : groups) k->keywords.emplace_back(g.scope, splitWords(g.words));
  // The fallbacks keep the caller's order, which matters where two patterns fit the same word.
  for (const auto& [pattern, scope] : fallback) k->fallback.push_back(token(pattern, scope));
  k->wordPattern = std::move(wordPattern);
  return k;
}

RulePtr lineComment(std::string token, std::string scope, bool spaceBefore) {
  auto c = std::make_shared<LineComment>();
  c->token = std::move(token);
  c->scope = std::move(scope);
  c->spaceBefore = spaceBefore;
  return c;
}

RulePtr blockComment(std::string begin, std::string end, BlockOpts o) {
  auto c = std::make_shared<BlockComment>();
  c->begin = std::move(begin);
  c->end = std::move(end);
  c->nested = o.nested;
  c->scope = std::move(o.scope);
  c->rules = std::move(o.rules);
  return c;
}

RulePtr str(std::string quote, StrOpts o) {
  auto s = std::make_shared<QuotedString>();
  s->quote = std::move(quote);
  s->prefix = std::move(o.prefix);
  s->escape = std::move(o.escape);
  s->doubled = o.doubled;
  s->multiline = o.multiline;
  s->noRepeat = o.noRepeat;
  s->rules = std::move(o.rules);
  s->scope = std::move(o.scope);
  return s;
}

RulePtr interp(std::string open, std::string close, RuleList rules) {
  auto i = std::make_shared<Interpolation>();
  i->open = std::move(open);
  i->close = std::move(close);
  i->rules = std::move(rules);
  return i;
}

RulePtr numbers(NumOpts o) {
  auto n = std::make_shared<Numbers>();
  n->hex = o.hex;
  n->bin = o.bin;
  n->oct = o.oct;
  n->separator = std::move(o.separator);
  n->suffix = std::move(o.suffix);
  return n;
}

RulePtr operators(std::string chars) {
  auto o = std::make_shared<Operators>();
  o->chars = std::move(chars);
  return o;
}

RulePtr annotation(std::string prefix) {
  auto a = std::make_shared<Annotation>();
  a->prefix = std::move(prefix);
  return a;
}

RulePtr preprocessor(std::string marker) {
  auto p = std::make_shared<Preprocessor>();
  p->marker = std::move(marker);
  return p;
}

// The text fields of the entry must not be null, since they are read as C strings; an empty one
// means none.
GrammarPtr grammar(const char* name, RuleList rules, std::map<std::string, RuleList> repo) {
  auto g = std::make_shared<Grammar>();
  const CatalogEntry* e = catalogEntry(name);
  if (!e) throw std::logic_error(std::string("no catalog entry for ") + name);
  g->name = name;
  g->aliases = splitWords(e->aliases);
  g->extensions = splitWords(e->extensions);
  g->fileNames = splitWords(e->fileNames);
  g->caseInsensitive = e->caseInsensitive;
  g->interpreters = splitWords(e->interpreters);
  // The list itself may be null, so the pointer is tested before what it points to.
  for (const char* const* p = e->contentPatterns; p && *p; ++p) g->contentPatterns.emplace_back(*p);
  if (*e->lineComment) g->editing.lineComment = e->lineComment;
  // The end marker is read just when there is a begin marker.
  if (*e->blockBegin) g->editing.blockComment = std::make_pair(e->blockBegin, e->blockEnd);
  g->editing.brackets = e->noBrackets ? "" : "()[]{}";
  g->editing.quotes = e->quotes;
  g->rules = std::move(rules);
  g->repository = std::move(repo);
  return g;
}

}  // namespace zeph::highlight::lang
