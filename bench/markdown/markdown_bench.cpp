// A 1 MB answer-like document parsed whole by this library, cmark-gfm and md4c, and streamed
// through the incremental document in 40-byte chunks.
#include <benchmark/benchmark.h>
#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>
#include <malloc.h>
#include <md4c-html.h>
#include <md4c.h>

#include <algorithm>
#include <string>

#include "bench_once.h"
#include "markdown/block_parser.h"
#include "markdown/incremental_document.h"
#include "markdown/source.h"
#include "unique_document.h"

namespace {

// Feeds `text` in 40-byte chunks, the tree asked after each one; `reveal` holds back partial
// inline syntax at the tail as a revealing view does.
void streamIn40(benchmark::State& state, const markdown::U16& text, bool reveal = false) {
  for (auto _ : state) {
    markdown::IncrementalDocument doc;
    if (reveal) doc.update(markdown::U16View(), true, true);
    for (size_t pos = 0; pos < text.size(); pos += 40) {
      doc.append(markdown::U16View(text).substr(pos, 40));
      benchmark::DoNotOptimize(doc.prepare().size());
    }
  }
}

// Fixed allocator thresholds for every parser in this run: otherwise glibc's dynamic thresholds
// decide, by the luck of earlier frees, whether an iteration hands a whole freed tree back to the
// system and page-faults it in again, which swings one parser's time by half.
const bool kSteadyHeap = [] {
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  return true;
}();

const std::string& document() {
  static const std::string doc = [] {
    const char* blocks[] = {
        "## Resolução passo a passo\n\n",
        "Para resolver a questão, observe que a função **quadrática** \\(f(x) = ax^2 + bx + c\\) "
        "tem vértice em \\(x_v = -b/2a\\). Veja [o resumo](https://exemplo.com/resumo) e "
        "lembre do `discriminante`.\n\n",
        "1. Calcule \\(\\Delta = b^2 - 4ac\\).\n2. Aplique a fórmula.\n3. Confira o *sinal*.\n\n",
        "- Ponto importante com _ênfase_\n- Outro ponto ~~riscado~~ e **forte**\n\n",
        "> [!TIP]\n> Desenhe o gráfico antes de calcular.\n\n",
        "| x | f(x) |\n|:-:|--:|\n| 0 | 2 |\n| 1 | 0 |\n\n",
        "```python\ndef f(x):\n    return x * x - 3 * x + 2\n```\n\n",
        "\\[\nx = \\frac{-b \\pm \\sqrt{\\Delta}}{2a}\n\\]\n\n",
        "Texto com <b>HTML</b>, &amp; referências[^1] e fonte [1].\n\n",
    };
    std::string s;
    size_t i = 0;
    const size_t size = pexaro::bench::sized<size_t>(1u << 20, 16u << 10);
    while (s.size() < size) s += blocks[i++ % (sizeof blocks / sizeof blocks[0])];
    s += "[1]: https://exemplo.com/fonte\n\n[^1]: Uma nota.\n";
    return s;
  }();
  return doc;
}

void BM_PexaroWhole(benchmark::State& state) {
  markdown::U16 text = markdown::toU16(document());
  for (auto _ : state) {
    auto doc = markdown::parseWholeDocument(text);
    benchmark::DoNotOptimize(doc.blocks.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document().size()));
}

void BM_PexaroStream40(benchmark::State& state) {
  markdown::U16 text = markdown::toU16(document());
  streamIn40(state, text);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document().size()));
}

void BM_CmarkGfmWhole(benchmark::State& state) {
  const std::string& d = document();
  for (auto _ : state) {
    cmark_node* root = cmark_parse_document(d.data(), d.size(), CMARK_OPT_DEFAULT);
    benchmark::DoNotOptimize(root);
    cmark_node_free(root);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.size()));
}

int noop(MD_BLOCKTYPE, void*, void*) {
  return 0;
}
int noopSpan(MD_SPANTYPE, void*, void*) {
  return 0;
}
int noopText(MD_TEXTTYPE, const MD_CHAR*, MD_SIZE, void*) {
  return 0;
}

void BM_Md4cWhole(benchmark::State& state) {
  const std::string& d = document();
  MD_PARSER parser{};
  parser.flags = MD_DIALECT_GITHUB;
  parser.enter_block = noop;
  parser.leave_block = noop;
  parser.enter_span = noopSpan;
  parser.leave_span = noopSpan;
  parser.text = noopText;
  for (auto _ : state) benchmark::DoNotOptimize(md_parse(d.data(), d.size(), &parser, nullptr));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.size()));
}

// The same work on a document whose blocks never repeat, so no per-segment cache can help.
const std::string& unique() {
  // The single pass gets one section, the least the generator makes: every kind of block.
  static const std::string doc =
      markdown_bench::uniqueDocument(pexaro::bench::sized<size_t>(1u << 20, 1));
  return doc;
}

void BM_UniquePexaroWhole(benchmark::State& state) {
  markdown::U16 text = markdown::toU16(unique());
  for (auto _ : state) {
    auto doc = markdown::parseWholeDocument(text);
    benchmark::DoNotOptimize(doc.blocks.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * unique().size()));
}

void BM_UniquePexaroStream40(benchmark::State& state) {
  markdown::U16 text = markdown::toU16(unique());
  streamIn40(state, text);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * unique().size()));
}

// As the view streams: it keeps the trees it shows until the next chunk's trees replace them.
void BM_UniquePexaroStream40Held(benchmark::State& state) {
  markdown::U16 text = markdown::toU16(unique());
  for (auto _ : state) {
    markdown::IncrementalDocument doc;
    std::vector<std::shared_ptr<const markdown::MdDocument>> shown;
    for (size_t pos = 0; pos < text.size(); pos += 40) {
      doc.append(markdown::U16View(text).substr(pos, 40));
      const auto& visible = doc.prepare();
      // Finished segments keep their trees, so only the old tail and what follows it are
      // taken again; walking every segment on every chunk would time this loop, not the parse.
      size_t from = std::min(shown.size(), visible.size());
      if (from > 0) --from;
      shown.resize(visible.size());
      for (size_t i = from; i < visible.size(); ++i)
        if (shown[i] != visible[i].document) shown[i] = visible[i].document;
      benchmark::DoNotOptimize(shown.size());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * unique().size()));
}

// cmark-gfm with the extensions of our dialect (table, strikethrough, autolink, tasklist).
void BM_UniqueCmarkGfmExtensions(benchmark::State& state) {
  cmark_gfm_core_extensions_ensure_registered();
  const std::string& d = unique();
  for (auto _ : state) {
    cmark_parser* parser = cmark_parser_new(CMARK_OPT_DEFAULT);
    for (const char* name : {"table", "strikethrough", "autolink", "tasklist"})
      if (cmark_syntax_extension* ext = cmark_find_syntax_extension(name))
        cmark_parser_attach_syntax_extension(parser, ext);
    cmark_parser_feed(parser, d.data(), d.size());
    cmark_node* root = cmark_parser_finish(parser);
    benchmark::DoNotOptimize(root);
    cmark_node_free(root);
    cmark_parser_free(parser);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.size()));
}

void appendHtml(const MD_CHAR* text, MD_SIZE size, void* out) {
  static_cast<std::string*>(out)->append(text, size);
}

// md4c producing HTML, so it builds an output as our parser builds its tree.
void BM_UniqueMd4cHtml(benchmark::State& state) {
  const std::string& d = unique();
  std::string html;
  for (auto _ : state) {
    html.clear();
    md_html(d.data(), static_cast<MD_SIZE>(d.size()), appendHtml, &html, MD_DIALECT_GITHUB, 0);
    benchmark::DoNotOptimize(html.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.size()));
}

// Appends distinct lines of Python code to `s` until it is `size` bytes long.
void appendPython(std::string& s, std::size_t size) {
  for (int i = 0; s.size() < size; ++i)
    s += "def passo_" + std::to_string(i) + "(x):\n    return x * " + std::to_string(i % 97) +
         " + 1\n";
}

// One long code block (about 23 KB), whole and streamed: the stream keeps the complete lines.
const markdown::U16& codeBlock() {
  static const markdown::U16 text = [] {
    std::string s = "```python\n";
    appendPython(s, 23000);
    return markdown::toU16(s + "```\n");
  }();
  return text;
}

void BM_CodeBlockWhole(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(markdown::parseWholeDocument(codeBlock()).blocks);
}

void BM_CodeBlockStream40(benchmark::State& state) {
  streamIn40(state, codeBlock());
}

// A short list, then in the same segment a 12 KB code fence, a heading and a 12 KB table: each
// block must be kept once it has ended, not parsed again with every chunk after it.
const markdown::U16& listThenBlocks() {
  static const markdown::U16 text = [] {
    std::string s = "- passo um\n- passo dois\n```python\n";
    appendPython(s, 12000);
    s += "```\n# Tabela\n| n | valor |\n|---|---|\n";
    for (int i = 0; s.size() < 24000; ++i)
      s += "| " + std::to_string(i) + " | **" + std::to_string(i * 7 % 101) + "** |\n";
    return markdown::toU16(s);
  }();
  return text;
}

void BM_ListThenBlocksWhole(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(markdown::parseWholeDocument(listThenBlocks()).blocks);
}

void BM_ListThenBlocksStream40(benchmark::State& state) {
  streamIn40(state, listThenBlocks());
}

// A short answer as the tutor writes one (about 1.4 KB: a heading, paragraphs with emphasis and
// formulas, a list, a code block), whole and in 40-byte chunks: where the work of each chunk that
// does not depend on the text's length weighs most.
const markdown::U16& shortAnswer() {
  static const markdown::U16 text = markdown::toU16(
      "## Como resolver\n\n"
      "Para achar as raízes de \\(x^2 - 5x + 6 = 0\\), use a **fórmula de Bhaskara**: primeiro "
      "calcule o *discriminante* \\(\\Delta = b^2 - 4ac = 25 - 24 = 1\\). Como ele é positivo, "
      "há duas raízes reais e distintas.\n\n"
      "1. Escreva os coeficientes: \\(a = 1\\), \\(b = -5\\) e \\(c = 6\\).\n"
      "2. Aplique \\(x = \\frac{-b \\pm \\sqrt{\\Delta}}{2a}\\).\n"
      "3. Confira: \\(2 + 3 = 5\\) e \\(2 \\cdot 3 = 6\\), como pedem a soma e o produto.\n\n"
      "> **Dica:** quando a soma e o produto são inteiros pequenos, tente achar as raízes de "
      "cabeça antes de calcular.\n\n"
      "Em Python, a conta fica assim:\n\n"
      "```python\nimport math\n\ndef raizes(a, b, c):\n    d = b * b - 4 * a * c\n"
      "    return ((-b - math.sqrt(d)) / (2 * a), (-b + math.sqrt(d)) / (2 * a))\n```\n\n"
      "As raízes são **2** e **3**. Quer tentar outra equação? Mande a próxima que eu te ajudo "
      "passo a passo, e veja também [o resumo de funções](https://exemplo.com/funcoes).\n");
  return text;
}

void BM_ShortAnswerWhole(benchmark::State& state) {
  for (auto _ : state) {
    auto doc = markdown::parseWholeDocument(shortAnswer());
    benchmark::DoNotOptimize(doc.blocks.size());
  }
}

void BM_ShortAnswerStream40(benchmark::State& state) {
  streamIn40(state, shortAnswer());
}

}  // namespace

BENCHMARK(BM_ShortAnswerWhole)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShortAnswerStream40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListThenBlocksWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListThenBlocksStream40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CodeBlockWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CodeBlockStream40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UniquePexaroWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UniquePexaroStream40)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(pexaro::bench::iterations(5));
BENCHMARK(BM_UniquePexaroStream40Held)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(pexaro::bench::iterations(5));
BENCHMARK(BM_UniqueCmarkGfmExtensions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UniqueMd4cHtml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PexaroWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PexaroStream40)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(pexaro::bench::iterations(3));
BENCHMARK(BM_CmarkGfmWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Md4cWhole)->Unit(benchmark::kMillisecond);

// Source preparation of a streamed answer's last 50 chunks of 40 bytes, at 20 KB and 200 KB of
// unique blocks: the anchor prepares the whole text per chunk, the streamed source only the new
// bytes. chunk_time is the time per chunk; the streamed one should not grow with the length.
namespace {

constexpr size_t kEndChunks = 50;

void prepareEnd(benchmark::State& state, bool streamed) {
  static const std::string full = markdown_bench::uniqueDocument(200000);
  std::string text = full.substr(0, static_cast<size_t>(state.range(0)));
  size_t start = text.size() - kEndChunks * 40;
  for (auto _ : state) {
    state.PauseTiming();
    markdown::StreamedSource source;
    if (streamed) source.append(std::string_view(text).substr(0, start));
    state.ResumeTiming();
    for (size_t at = start; at < text.size(); at += 40) {
      if (streamed) {
        benchmark::DoNotOptimize(source.append(std::string_view(text).substr(at, 40)));
      } else {
        auto prepared = markdown::normalizeMarkdownSource(
            markdown::toU16(std::string_view(text).substr(0, at + 40)));
        benchmark::DoNotOptimize(prepared.text.data());
      }
    }
  }
  state.counters["chunk_time"] = benchmark::Counter(
      kEndChunks, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PrepareChunkWhole(benchmark::State& state) {
  prepareEnd(state, false);
}
void BM_PrepareChunkStreamed(benchmark::State& state) {
  prepareEnd(state, true);
}

}  // namespace

BENCHMARK(BM_PrepareChunkWhole)->Arg(20000)->Arg(200000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrepareChunkStreamed)->Arg(20000)->Arg(200000)->Unit(benchmark::kMicrosecond);

// The unique-block document with its formulas between dollars, as answers mostly write them:
// the growing tail's open-math scan must not start again at the first dollar on every chunk.
namespace {

const markdown::U16& uniqueWithDollars() {
  static const markdown::U16 text = [] {
    const std::string& d = unique();
    std::string out;
    out.reserve(d.size());
    for (size_t k = 0; k < d.size(); ++k) {
      bool delimiter = d[k] == '\\' && k + 1 < d.size() && (d[k + 1] == '(' || d[k + 1] == ')');
      out += delimiter ? '$' : d[k];
      if (delimiter) ++k;
    }
    return markdown::toU16(out);
  }();
  return text;
}

void BM_UniqueDollarsWhole(benchmark::State& state) {
  const markdown::U16& text = uniqueWithDollars();
  for (auto _ : state) benchmark::DoNotOptimize(markdown::parseWholeDocument(text).blocks.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * unique().size()));
}

void BM_UniqueDollarsStream40(benchmark::State& state) {
  const markdown::U16& text = uniqueWithDollars();
  streamIn40(state, text);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * unique().size()));
}

}  // namespace

BENCHMARK(BM_UniqueDollarsWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UniqueDollarsStream40)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(pexaro::bench::iterations(5));

namespace {

// Streams `text` with reveal on and reports the time per chunk.
void revealIn40(benchmark::State& state, const markdown::U16& text) {
  size_t chunks = (text.size() + 39) / 40;
  streamIn40(state, text, true);
  state.counters["per_chunk"] = benchmark::Counter(
      static_cast<double>(chunks),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Streaming with reveal on, which holds back partial inline syntax at the tail on every chunk;
// the per-chunk figure must not grow with the document.
void BM_UniqueRevealStream40(benchmark::State& state) {
  markdown::U16 text = markdown::toU16(unique());
  text.resize(std::min(text.size(), static_cast<size_t>(state.range(0))));
  revealIn40(state, text);
}

}  // namespace

BENCHMARK(BM_UniqueRevealStream40)
    ->Arg(20000)
    ->Arg(200000)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(pexaro::bench::iterations(3));

namespace {

// Two footnotes defined first, then 600 distinct sentences that refer to them: one paragraph on
// one line (0), the same with a line break after every eighth sentence (1), or a list with one
// item per sentence (2). The growing paragraph's references must not be collected again on
// every chunk; the list's still are.
const markdown::U16& footnoteParagraph(int form) {
  auto make = [](int form) {
    std::string s = "[^fonte]: Livro-texto, capítulo 3.\n\n[^obs]: Vale para x real.\n\n";
    for (int i = 0; i < 600; ++i) {
      if (form == 2) s += "- ";
      s += "A etapa " + std::to_string(i) + " usa o valor v" + std::to_string(i * 13 % 71) +
           " e soma " + std::to_string(i * 7 % 101) + " ao total";
      if (i % 50 == 3) s += i % 100 == 3 ? "[^fonte]" : "[^obs]";
      s += form == 2 || (form == 1 && i % 8 == 7) ? ".\n" : ". ";
    }
    return markdown::toU16(s + "\n");
  };
  static const markdown::U16 texts[] = {make(0), make(1), make(2)};
  return texts[form];
}

void BM_FootnoteParagraphWhole(benchmark::State& state) {
  const markdown::U16& text = footnoteParagraph(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(markdown::parseWholeDocument(text).blocks.size());
}

void BM_FootnoteParagraphStream40(benchmark::State& state) {
  const markdown::U16& text = footnoteParagraph(static_cast<int>(state.range(0)));
  streamIn40(state, text);
  state.counters["per_chunk"] = benchmark::Counter(
      static_cast<double>((text.size() + 39) / 40),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_FootnoteParagraphWhole)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FootnoteParagraphStream40)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(pexaro::bench::iterations(3));

namespace {

// A paragraph-heavy answer of about 200 KB, every sentence distinct, each paragraph one line.
// Form 0 quotes prices that never pair as formulas ("R$5 e R$6", "$5 e $6"); form 1 opens a "\("
// early in each long paragraph that nothing closes. Streamed with reveal on, the hold scan of the
// last paragraph must keep moving past them instead of starting there again on every chunk.
const markdown::U16& revealStall(int form) {
  auto make = [](int form) {
    std::string s;
    int sentence = 0;
    while (s.size() < 200000) {
      s += "Na etapa " + std::to_string(sentence) + " o resultado vale ";
      if (form == 1) s += "\\(x_" + std::to_string(sentence) + " com o valor aberto e ";
      for (int k = 0; k < 60; ++k, ++sentence) {
        int a = sentence * 7 % 97 + 1, b = sentence * 13 % 89 + 2;
        switch (sentence % 3) {
          case 0:
            s += "o caderno custa R$" + std::to_string(a) + " e a caneta R$" + std::to_string(b);
            break;
          case 1:
            s += "pagou $" + std::to_string(a) + " e depois $" + std::to_string(b) + " pelo item " +
                 std::to_string(sentence);
            break;
          default:
            s += "a conta " + std::to_string(sentence) + " soma " + std::to_string(a + b) +
                 " unidades com **ênfase** e `x`";
        }
        s += k == 59 ? ".\n\n" : ". ";
      }
    }
    return markdown::toU16(s);
  };
  static const markdown::U16 texts[] = {make(0), make(1)};
  return texts[form];
}

void BM_RevealStallStream40(benchmark::State& state) {
  const markdown::U16& text = revealStall(static_cast<int>(state.range(0)));
  revealIn40(state, text);
}

}  // namespace

BENCHMARK(BM_RevealStallStream40)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(pexaro::bench::iterations(3));
