// Scanner throughput over a C-like grammar written with the templates.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "bench_highlight_regex_paths.h"
#include "zeph_highlight/blocks.h"
#include "zeph_highlight/highlighter.h"
#include "zeph_highlight/language_registry.h"
#include "zeph_highlight/regexp.h"

using namespace zeph::highlight;

namespace {

// Times Highlighter::highlight on two kinds of input: a hand-built grammar over a repeated
// snippet, and grammars looked up by name in a LanguageRegistry over files from ZEPH_CORPUS_DIR.
// In both, the grammar and the highlighter are ready before the timed loop starts, and the token
// count is the result that gets consumed. The first benchmark reports UTF-16 bytes and the second
// UTF-8 bytes, so their throughput figures are not on the same scale.
GrammarPtr cLike() {
  auto g = std::make_shared<Grammar>();
  g->name = "clike";
  auto line = std::make_shared<LineComment>();
  line->token = "//";
  line->scope = "comment";
  auto block = std::make_shared<BlockComment>();
  block->begin = "/*";
  block->end = "*/";
  block->scope = "comment";
  auto str = std::make_shared<QuotedString>();
  str->quote = "\"";
  str->escape = "\\";
  str->scope = "string";
  auto nums = std::make_shared<Numbers>();
  nums->hex = true;
  nums->suffix = "[uUlLfF]*";
  auto pre = std::make_shared<Preprocessor>();
  pre->marker = "#";
  auto ops = std::make_shared<Operators>();
  ops->chars = "+-*/%=<>!&|^~?:";
  auto kw = std::make_shared<KeywordRule>();
  kw->keywords = {{"keyword", {"int", "return", "if", "else", "for", "while", "struct", "const"}},
                  {"literal", {"NULL", "true", "false"}}};
  // The lookbehind stops a word from starting inside another token: in 0x1F the x follows a 0,
  // which is a word character, so x1F is not taken as a word.
  kw->wordPattern = "(?<!\\w)[A-Za-z_]\\w*";
  // The lookahead requires a parenthesis but leaves it out of the match, so "sum(" yields only
  // "sum".
  kw->fallback = {token("[A-Za-z_]\\w*(?=\\s*\\()", "function"), token("[A-Z]\\w*", "type")};
  g->rules = {pre, line, block, str, nums, kw, ops};
  return g;
}

const std::u16string& sample() {
  static const std::u16string text = [] {
    std::string one =
        "#include <stdio.h>\n"
        "/* Soma os valores. */\n"
        "static int sum(const int* v, int n) {\n"
        "  int total = 0; // acumulador\n"
        "  for (int i = 0; i < n; ++i) total += v[i] * 0x1F;\n"
        "  if (total > 100) printf(\"grande: %d\\n\", total);\n"
        "  return total;\n"
        "}\n";
    // Whole snippets are appended until the size reaches 100000, so the text ends on a complete
    // function and runs over by less than one snippet.
    std::string all;
    while (all.size() < 100000) all += one;
    return toU16(all);
  }();
  return text;
}

void BM_HighlightCLike(benchmark::State& state) {
  LanguageRegistry registry{LanguageRegistry::Empty{}};
  Highlighter h(registry);
  GrammarPtr g = cLike();
  int tokens = 0;
  for (auto _ : state) tokens += h.highlight(sample(), *g).count();
  benchmark::DoNotOptimize(tokens);
  // The sum covers all iterations over the same text, so dividing gives the tokens of a single
  // run.
  state.counters["tokens"] = static_cast<double>(tokens) / static_cast<double>(state.iterations());
  // Each char16_t is two bytes, so this ASCII text of just over 100000 characters counts as just
  // over 200000 bytes.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sample().size() * 2));
}

}  // namespace

BENCHMARK(BM_HighlightCLike)->Unit(benchmark::kMillisecond);

// The built-in grammars over the generated corpus (bench/highlight/make_corpus.py), one file of
// about 100 KB per language; pygments_bench.py runs Pygments over the same files.
namespace {

std::u16string corpusFile(const std::string& name) {
  std::ifstream in(std::string(ZEPH_CORPUS_DIR) + "/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return toU16(ss.str());
}

void BM_BuiltinGrammar(benchmark::State& state, const char* language, const char* file) {
  // Static, so the registry is built once and shared by all the language benchmarks below.
  static const LanguageRegistry registry;
  Highlighter h(registry);
  const std::u16string text = corpusFile(file);
  GrammarPtr g = registry.lookup(language);
  for (auto _ : state) benchmark::DoNotOptimize(h.highlight(text, *g).count());
  // Converted back to UTF-8 after the loop, outside the timing, so ASCII characters count one byte
  // each.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(toU8(text).size()));
}

}  // namespace

// The second argument only names the case in the report; the last two are the registry name and
// the corpus file.
BENCHMARK_CAPTURE(BM_BuiltinGrammar, python, "python", "python.py");
BENCHMARK_CAPTURE(BM_BuiltinGrammar, javascript, "javascript", "javascript.js");
BENCHMARK_CAPTURE(BM_BuiltinGrammar, typescript, "typescript", "typescript.ts");
BENCHMARK_CAPTURE(BM_BuiltinGrammar, c, "c", "c.c");
BENCHMARK_CAPTURE(BM_BuiltinGrammar, cpp, "cpp", "cpp.cpp");
BENCHMARK_CAPTURE(BM_BuiltinGrammar, java, "java", "java.java");
BENCHMARK_CAPTURE(BM_BuiltinGrammar, csharp, "csharp", "csharp.cs");
BENCHMARK_CAPTURE(BM_BuiltinGrammar, go, "go", "go.go");
BENCHMARK_CAPTURE(BM_BuiltinGrammar, rust, "rust", "rust.rs");
BENCHMARK_CAPTURE(BM_BuiltinGrammar, sql, "sql", "sql.sql");
