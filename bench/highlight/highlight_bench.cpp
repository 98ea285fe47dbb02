// Scanner throughput over a C-like grammar written with the templates.
#include <benchmark/benchmark.h>

#include <string>

#include "zeph_highlight/blocks.h"
#include "zeph_highlight/highlighter.h"
#include "zeph_highlight/language_registry.h"
#include "zeph_highlight/regexp.h"

using namespace zeph::highlight;

namespace {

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
  kw->wordPattern = "(?<!\\w)[A-Za-z_]\\w*";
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
  state.counters["tokens"] = static_cast<double>(tokens) / static_cast<double>(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sample().size() * 2));
}

}  // namespace

BENCHMARK(BM_HighlightCLike)->Unit(benchmark::kMillisecond);
