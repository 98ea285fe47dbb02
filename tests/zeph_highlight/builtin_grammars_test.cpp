// The built-in grammars: registry contents, keyword tables, that every state compiles, and golden
// highlights of a realistic snippet per grammar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "engine/compiler.h"
#include "highlight_test_util.h"
#include "regex/char_set.h"
#include "zeph_highlight_test_paths.h"

namespace zeph::highlight {
namespace {

using namespace zeph::highlight::testing;

// One registry, built on first use, serves the whole file, so the grammar pointers the tests take
// from it stay valid until the program ends.
const LanguageRegistry& registry() {
  static const LanguageRegistry r;
  return r;
}

// The four totals are exact: adding or removing a grammar, alias, extension or file name means
// changing them here as well.
TEST(BuiltinRegistry, HoldsEveryGrammarUnderItsNamesAliasesAndFiles) {
  const auto& r = registry();
  ASSERT_EQ(r.grammars().size(), 57u);
  EXPECT_EQ(r.byName().size(), 169u);
  EXPECT_EQ(r.byExtension().size(), 140u);
  EXPECT_EQ(r.byFileName().size(), 29u);
  // Starting from the empty string lets the first name pass, and the strict comparison rejects a
  // name registered twice as well as one out of order.
  std::string previous;
  for (const auto& g : r.grammars()) {
    EXPECT_LT(previous, g->name) << "registered alphabetically";
    previous = g->name;
    EXPECT_EQ(r.lookup(g->name), g);
    for (const auto& a : g->aliases) EXPECT_EQ(r.lookup(a), g) << a;
    for (const auto& e : g->extensions) EXPECT_EQ(r.byExtension().at(e), g) << e;
    // Only these two grammars go without bracket pairs; the others must all list the same three,
    // in this order.
    const std::string expectedBrackets =
        g->name == "diff" || g->name == "plaintext" ? "" : "()[]{}";
    EXPECT_EQ(g->editing.brackets, expectedBrackets) << g->name;
  }
  // Mixed-case spellings such as "JS" and "Js" show that lookup ignores case. Several names, such
  // as "vue" for html, lead to a grammar with a different name.
  const std::pair<const char*, const char*> lookups[] = {
      {"JS", "javascript"},     {"Js", "javascript"}, {"c++", "cpp"},
      {"C#", "csharp"},         {"f#", "fsharp"},     {"objective-c", "objectivec"},
      {"objc++", "objectivec"}, {"golang", "go"},     {"yml", "yaml"},
      {"sass", "scss"},         {"react", "jsx"},     {"vue", "html"},
      {"svelte", "html"},       {"terraform", "hcl"}, {"console", "bash"},
      {"zsh", "bash"},          {"txt", "plaintext"}, {"PostgreSQL", "sql"},
  };
  for (const auto& [name, expected] : lookups) {
    auto g = r.lookup(name);
    ASSERT_TRUE(g) << name;
    EXPECT_EQ(g->name, expected) << name;
  }
  // Lookup folds case but does not trim, so a leading space makes the name unknown, and an unknown
  // name gives null rather than a default grammar.
  EXPECT_EQ(r.lookup(" js"), nullptr);
  EXPECT_EQ(r.lookup("brainfuck"), nullptr);
  // The file name keys are in small letters, so "CMakeLists.txt" is found under "cmakelists.txt".
  EXPECT_EQ(r.byFileName().at("cmakelists.txt")->name, "cmake");
  EXPECT_EQ(r.byFileName().at("gemfile")->name, "ruby");
  auto generic = r.lookup("generic");
  EXPECT_TRUE(generic->aliases.empty() && generic->extensions.empty());
}

// In a row, nullptr means that the grammar has no such comment form, while an empty quotes string
// means that it has no quote characters.
TEST(BuiltinRegistry, EditingFactsAndContentPatterns) {
  struct Row {
    const char* name;
    bool caseInsensitive;
    const char* line;
    const char* blockBegin;
    const char* quotes;
    size_t contentPatterns;
  };
  const Row rows[] = {
      {"bash", false, "#", nullptr, "\"'`", 5},      {"batch", true, "REM", nullptr, "\"", 5},
      {"css", true, nullptr, "/*", "\"'", 3},        {"dart", false, "//", "/*", "\"'", 0},
      {"diff", false, nullptr, nullptr, "", 2},      {"fsharp", false, "//", "(*", "\"", 5},
      {"haskell", false, "--", "{-", "\"", 5},       {"lua", false, "--", "--[[", "\"'", 5},
      {"markdown", false, nullptr, "<!--", "`", 4},  {"powershell", true, "#", "<#", "\"'", 5},
      {"sql", true, "--", "/*", "\"'", 4},           {"tsx", false, "//", "/*", "\"'`", 6},
      {"plaintext", false, nullptr, nullptr, "", 0},
  };
  for (const auto& row : rows) {
    auto g = registry().lookup(row.name);
    ASSERT_TRUE(g) << row.name;
    EXPECT_EQ(g->caseInsensitive, row.caseInsensitive) << row.name;
    // "-" replaces an absent marker on both sides, so absent equals absent: css has no line
    // comment, its row holds nullptr, and both become "-".
    EXPECT_EQ(g->editing.lineComment.value_or("-"), row.line ? row.line : "-") << row.name;
    // Only the opening half of the block comment pair is compared.
    EXPECT_EQ(g->editing.blockComment ? g->editing.blockComment->first : "-",
              row.blockBegin ? row.blockBegin : "-")
        << row.name;
    EXPECT_EQ(g->editing.quotes, row.quotes) << row.name;
    EXPECT_EQ(g->contentPatterns.size(), row.contentPatterns) << row.name;
  }
  size_t patterns = 0;
  for (const auto& g : registry().grammars()) {
    for (const auto& p : g->contentPatterns) {
      EXPECT_NO_THROW(RegExp(toU16(p), true, false)) << g->name << ": " << p;
      ++patterns;
    }
  }
  // A lower bound, so that the loop above cannot pass by finding next to nothing to compile.
  EXPECT_GT(patterns, 200u);
}

// Every keyword table of a grammar reachable from its root, in order.
void collectKeywordTables(const Grammar& g, std::vector<const KeywordRule*>& out) {
  // A std::function because the lambda calls itself. The visited set is passed by reference, so it
  // is shared by the whole recursion and by the repository walks that follow.
  std::function<void(const RuleList&, std::set<const Rule*>&)> walk =
      [&](const RuleList& rules, std::set<const Rule*>& visited) {
        for (const auto& ref : rules) {
          const Rule* r = ref.get();
          // Rules are told apart by address: one shared by several regions is reported once, and a
          // region that contains itself does not recurse for ever.
          if (!r || !visited.insert(r).second) continue;
          switch (r->kind()) {
            case Rule::Kind::Keyword:
              out.push_back(static_cast<const KeywordRule*>(r));
              break;
            case Rule::Kind::Region:
              walk(static_cast<const RegionRule*>(r)->rules, visited);
              break;
            case Rule::Kind::Block:
              walk(static_cast<const BlockRule*>(r)->expand(), visited);
              break;
            default:
              break;
          }
        }
      };
  std::set<const Rule*> visited;
  walk(g.rules, visited);
  // Includes have no case in the switch and are not followed. Walking each repository list covers
  // the named ones, whether or not a rule refers to them.
  for (const auto& [name, rules] : g.repository) walk(rules, visited);
}

TEST(BuiltinGrammars, KeywordTablesHoldTheirNumberOfWordsPerScope) {
  const std::map<std::string, std::vector<std::pair<std::string, size_t>>> expected = {
#include "builtin_keyword_counts.inc"
  };
  for (const auto& g : registry().grammars()) {
    std::vector<const KeywordRule*> tables;
    collectKeywordTables(*g, tables);
    auto it = expected.find(g->name);
    // A grammar missing from the expected counts must have no keyword table at all, so a new table
    // cannot go unnoticed.
    if (it == expected.end()) {
      EXPECT_TRUE(tables.empty()) << g->name;
      continue;
    }
    // Records the failure and moves on instead of asserting, so that one run reports every grammar
    // that differs; the code below relies on there being exactly one table.
    if (tables.size() != 1) {
      ADD_FAILURE() << g->name << " has " << tables.size() << " keyword tables";
      continue;
    }
    std::vector<std::pair<std::string, size_t>> counts;
    for (const auto& [scope, words] : tables[0]->keywords) {
      // A set drops repeats, so a smaller size means that a word is listed twice in one scope. The
      // same word under two different scopes is not caught here.
      std::set<std::string> distinct(words.begin(), words.end());
      EXPECT_EQ(distinct.size(), words.size()) << g->name << " " << scope << " repeats a word";
      counts.emplace_back(scope, words.size());
    }
    // Compares ordered pairs, so the order of the scopes counts as well as their sizes.
    EXPECT_EQ(counts, it->second) << g->name;
  }
}

// Compiles every state a grammar can reach, with every fallback and fast pattern.
void compileEverything(const Grammar& g) {
  // A work list instead of recursion: the root state comes first, and each region found adds its
  // inner state.
  std::deque<CompiledState*> todo{&CompiledGrammar::of(g).root()};
  std::set<CompiledState*> seen;
  while (!todo.empty()) {
    CompiledState* s = todo.front();
    todo.pop_front();
    // A region that includes "$self" can lead back to a state already handled; skipping it here is
    // what ends the loop.
    if (!seen.insert(s).second) continue;
    for (auto& a : s->alternatives) {
      a->alone();
      a->fast();
      // The inner state is requested from the alternative's own grammar, not from g.
      if (a->kind == AlternativeKind::region) todo.push_back(&a->grammar->inner(*a));
    }
  }
}

// A bad pattern inside a region raises its error only once that region's state is compiled, so
// compiling the roots alone would miss it.
TEST(BuiltinGrammars, EveryStateCompiles) {
  for (const auto& g : registry().grammars()) {
    EXPECT_NO_THROW(compileEverything(*g)) << g->name;
  }
}

// Declared ahead for the test below; the definition stands at the end of the file, in the same
// unnamed namespace.
std::string goldenSource(const Grammar& g);

// Flattens a match to start, end, start, end for groups 0 to `groups`. No match gives an empty
// list, which therefore differs from a match whose groups are unset.
std::vector<int> matchSlots(const std::optional<RegExpMatch>& m, int groups) {
  std::vector<int> v;
  if (!m) return v;
  for (int i = 0; i <= groups; ++i) {
    v.push_back(m->groupStart(i));
    v.push_back(m->groupEnd(i));
  }
  return v;
}

// Both readers of the shared syntax tree against the full engine, over every alternative of
// every state and every position of the grammar's golden snippet: the fast form finds the same
// match, and a match only starts where the first characters allow.
TEST(BuiltinGrammars, FastFormsAndFirstCharactersAgreeWithTheFullEngine) {
  for (const auto& g : registry().grammars()) {
    const std::u16string text = toU16(goldenSource(*g));
    const int n = static_cast<int>(text.size());
    std::deque<CompiledState*> todo{&CompiledGrammar::of(*g).root()};
    std::set<CompiledState*> seen;
    while (!todo.empty()) {
      CompiledState* s = todo.front();
      todo.pop_front();
      if (!seen.insert(s).second) continue;
      for (auto& a : s->alternatives) {
        if (a->kind == AlternativeKind::region) todo.push_back(&a->grammar->inner(*a));
        const RegExp& full = a->alone();
        FastPattern* fast = a->fast();
        ASSERT_TRUE(a->tree()) << g->name << " " << toU8(a->pattern);
        FirstChars first = firstCharsOf(*a->tree(), a->grammar->grammar().caseInsensitive);
        // Groups beyond 0 are compared only if the rule needs them: a fast pattern compiled
        // without captures throws std::out_of_range when asked for group 1.
        int groups = a->needsCaptures() ? full.groupCount() : 0;
        // Runs up to and including n, because patterns such as "$" can match at the end of the
        // text.
        for (int i = 0; i <= n; ++i) {
          auto want = full.matchAt(text, i);
          std::string where = g->name + " /" + toU8(a->pattern) + "/ at " + std::to_string(i);
          // Null means that the pattern lies outside the fast subset; its first characters are
          // still checked below.
          if (fast) {
            ASSERT_EQ(matchSlots(fast->matchAt(text, i), groups), matchSlots(want, groups))
                << where;
          }
          if (!want) continue;
          if (first.lineStartOnly) {
            EXPECT_TRUE(i == 0 || rx::isLineTerminator(text[i - 1])) << where;
          }
          // The check goes one way: the set may admit a character where nothing matches, but must
          // not refuse one where a match starts. The end is tested first, since text[n] would read
          // as character 0. For é, which is 233, the nonAscii flag decides.
          bool admitted = i == n          ? first.atEnd
                          : text[i] > 127 ? first.nonAscii
                                          : first.has(text[i]);
          EXPECT_TRUE(admitted) << where;
        }
      }
    }
  }
}

// The text with every scoped token written as «scope chain|text».
std::string markup(const HighlightResult& r) {
  // Tokens store only their end, so each starts where the one before it stopped. A token "1" with
  // the scope names paren and number comes out as «paren number|1», and one without scopes as bare
  // text.
  std::string out;
  int start = 0;
  for (int i = 0; i < r.count(); ++i) {
    int end = r.tokenEnd(i);
    EXPECT_GT(end, start);
    std::string text = toU8(std::u16string_view(r.text()).substr(start, end - start));
    std::string chain;
    for (const auto& n : r.scopes().chain(r.tokenScope(i))) chain += (chain.empty() ? "" : " ") + n;
    out += chain.empty() ? text : "«" + chain + "|" + text + "»";
    start = end;
  }
  // The tokens together must cover the text to its last UTF-16 unit.
  EXPECT_EQ(start, static_cast<int>(r.text().size()));
  return out;
}

// Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
// string, which GoldenSnippets then reports as having no separator.
std::string readGoldenFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The scope chain of each character of `text`, highlighted by the built-in grammar `name`.
std::vector<std::string> characterChains(const std::string& name, const std::string& text) {
  Highlighter h(registry());
  const HighlightResult r = h.highlight(toU16(text), *registry().byName().at(name));
  std::vector<std::string> out;
  int start = 0;
  for (int i = 0; i < r.count(); ++i) {
    std::string chain;
    for (const auto& n : r.scopes().chain(r.tokenScope(i))) chain += (chain.empty() ? "" : " ") + n;
    // start runs on across tokens, so the result holds one entry per UTF-16 unit.
    for (; start < r.tokenEnd(i); ++start) out.push_back(chain);
  }
  return out;
}

// An interpolation ends at the brace that balances its opening however deep the braces inside
// nest: the text after it is string again, and what follows the closing quote is code.
TEST(BuiltinGrammars, InterpolationBracesNestToAnyDepth) {
  struct Case {
    const char* grammar;
    std::string text;
  };
  const Case cases[] = {
      {"ruby", "s = \"x #{ h({a: {b: 1}}) } y\" + z"},
      {"ruby", "s = \"x #{ h({a: {b: {c: 1}}}) } y\" + z"},
      {"elixir", "s = \"x #{ h({a, {b, 1}}) } y\" <> z"},
      {"elixir", "s = \"x #{ h({a, {b, {c, 1}}}) } y\" <> z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.grammar) + ": " + c.text);
    const auto chains = characterChains(c.grammar, c.text);
    ASSERT_EQ(chains.size(), c.text.size());  // ASCII text: one UTF-16 unit per character
    const size_t open = c.text.find("#{");
    size_t close = open + 1;
    // Begins on the brace of "#{", so the first step raises depth to 1. In the first case depth
    // runs 1, 2, 3, 2, 1, 0 and stops at the balancing brace. The loop has no other bound, so the
    // text of a case must balance.
    for (int depth = 0;; ++close) {
      if (c.text[close] == '{') ++depth;
      if (c.text[close] == '}' && --depth == 0) break;
    }
    const size_t quote = c.text.find('"', close);
    // The added spaces make this a whole-name test: "string" is not found in a chain that holds
    // only "string.escape".
    auto has = [](const std::string& chain, const char* scope) {
      return (" " + chain + " ").find(std::string(" ") + scope + " ") != std::string::npos;
    };
    // Both delimiters, "#{" and the closing brace, belong to the interpolation.
    for (size_t i = open; i <= close; ++i)
      EXPECT_TRUE(has(chains[i], "interpolation")) << i << " '" << c.text[i] << "' " << chains[i];
    // The closing quote still counts as string; code starts one character after it.
    for (size_t i = close + 1; i <= quote; ++i) {
      EXPECT_TRUE(has(chains[i], "string")) << i << " '" << c.text[i] << "' " << chains[i];
      EXPECT_FALSE(has(chains[i], "interpolation")) << i << " " << chains[i];
    }
    for (size_t i = quote + 1; i < c.text.size(); ++i)
      EXPECT_FALSE(has(chains[i], "string")) << i << " '" << c.text[i] << "' " << chains[i];
  }
}

// golden/<name>.txt: the snippet, a line "====", then its expected markup. With
// ZEPH_UPDATE_GOLDEN set the expectation is rewritten from the current output.
TEST(BuiltinGrammars, GoldenSnippets) {
  // The newline before "====" belongs to the separator, so a snippet ends without one unless a
  // blank line precedes the marker.
  const std::string sep = "\n====\n";
  Highlighter h(registry());
  for (const auto& g : registry().grammars()) {
    const std::string path = std::string(ZEPH_GOLDEN_DIR) + "/" + g->name + ".txt";
    std::string file = readGoldenFile(path);
    auto at = file.find(sep);
    if (at == std::string::npos) {
      ADD_FAILURE() << "no golden snippet " << path;
      continue;
    }
    std::string source = file.substr(0, at);
    std::string got = markup(h.highlight(toU16(source), *g));
    // In this mode nothing is compared. The file must already hold a snippet and a separator, so a
    // new grammar needs both before its markup can be generated.
    if (std::getenv("ZEPH_UPDATE_GOLDEN")) {
      std::ofstream(path, std::ios::binary) << source << sep << got << "\n";
      continue;
    }
    std::string want = file.substr(at + sep.size());
    // Removes just the one newline that the update mode appends. Markup ending in its own newline
    // is stored with two and keeps one.
    if (!want.empty() && want.back() == '\n') want.pop_back();
    EXPECT_EQ(got, want) << g->name;
  }
}

}  // namespace
}  // namespace zeph::highlight

namespace zeph::highlight {
namespace {

// The separator must stay the same as in GoldenSnippets. If it is missing, find gives npos and the
// whole file is returned.
std::string goldenSource(const Grammar& g) {
  std::string file = readGoldenFile(std::string(ZEPH_GOLDEN_DIR) + "/" + g.name + ".txt");
  return file.substr(0, file.find("\n====\n"));
}

}  // namespace
}  // namespace zeph::highlight
