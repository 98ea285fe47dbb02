// The streaming view's logic path: random chunks of Markdown appended to the incremental
// document, every visible segment rendered to spans, revealed at a cut, its inline runs and
// tables read, and embedded SVG normalised.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "markdown/bidi_runs.h"
#include "markdown/document_renderer.h"
#include "markdown/html_table_grid.h"
#include "markdown/incremental_document.h"
#include "markdown/reveal_engine.h"
#include "markdown/source.h"
#include "markdown/svg_source.h"

namespace {

// Streams fuzz text into the incremental document chunk by chunk and traps when the incremental
// source departs from a whole preparation or a reveal shows too much. The entry point takes its
// settings from the first two bytes, then each round extends the source, updates the document and
// renders the segment documents it has not met yet. walkBlocks recurses through block contents,
// table cells and child spans, sizing tables and normalising SVG with the results discarded; its
// depth limit bounds that recursion.
void walkBlocks(const markdown::SpanList& spans, int depth) {
  if (depth > 64) return;
  for (const auto& s : spans) {
    if (s->block) {
      const auto& b = *s->block;
      if (b.kind == markdown::BlockKind::table || b.kind == markdown::BlockKind::htmlTable) {
        std::vector<markdown::TableSlot> slots;
        // The widths are invented from the position, so minimum can exceed maximum: row 0, column
        // 5 gives a minimum of 50 against a maximum of 40.
        for (const auto& c : b.cells)
          slots.push_back({c.row, c.column, c.rowSpan, c.colSpan, 10.0 * c.column, 40.0 + c.row});
        auto policy =
            markdown::defaultTableColumnWidth(markdown::TableOverflow::scroll, b.columnCount);
        auto widths = markdown::computeColumnWidths(slots, b.columnCount, policy, 0, 300);
        (void)markdown::computeRowHeights(slots, b.rowCount, widths,
                                          [](size_t i, double w) { return w / (1.0 + i); });
        (void)markdown::slotMap(slots, b.rowCount, b.columnCount);
        for (const auto& c : b.cells) walkBlocks(c.content, depth + 1);
      }
      if (b.kind == markdown::BlockKind::svg && b.element)
        (void)markdown::normalizeSvgText(markdown::svgDocument(b.element->attributes, b.text));
      walkBlocks(b.content, depth + 1);
    }
    walkBlocks(s->children, depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 1024) return 0;
  // Chunks of 8 to 71 bytes, like a streamed answer; each new segment text is rendered once.
  unsigned chunk = data[0] % 64 + 8;
  bool reveal = data[1] & 1;
  std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  std::string utf8(bytes);
  markdown::MarkdownViewConfig config;
  config.blocksRenderDirectly = true;
  markdown::IncrementalDocument document;
  markdown::RevealEngine engine;
  std::string text;
  markdown::StreamedSource source;
  std::set<const void*> rendered;
  std::vector<std::shared_ptr<const markdown::MdDocument>> kept;  // keeps the addresses unique
  for (size_t at = 0; at < utf8.size(); at += chunk) {
    // The cut falls on bytes, so a multi-byte character can be split between two pieces; the
    // comparison below still demands the text that converting everything at once gives.
    std::string piece = utf8.substr(at, chunk);
    text += piece;
    // Prepared the way the view prepares a stream; it must equal a whole preparation.
    size_t before = source.text().size();
    bool grew = source.append(piece);
    auto prepared = markdown::normalizeMarkdownSource(markdown::toU16(text));
    if (source.text() != markdown::U16View(prepared.text)) __builtin_trap();
    // Appending just the new tail is right only while the old text stays a prefix; the first chunk
    // goes through update, which also hands over the two flags.
    if (grew && at > 0)
      document.append(source.text().substr(before));
    else
      document.update(source.text(), reveal, prepared.dollarMath);
    long long total = 0;
    for (const auto& segment : document.prepare()) {
      if (!rendered.insert(segment.document.get()).second) continue;
      kept.push_back(segment.document);
      auto spans = markdown::renderDocument(*segment.document, config);
      long long units = markdown::countRevealCharacters(spans);
      total += units;
      // The factor runs from 0 to 6, so cuts range from nothing to everything: with 30 units,
      // offset 8 reveals 5 and offset 48 all 30.
      auto cut = markdown::applyReveal(spans, (units * (at % 7)) / 6);
      if (markdown::countRevealCharacters(cut) > units) __builtin_trap();
      (void)markdown::dumpSpans(cut);
      (void)markdown::collectInlineCodeRuns(spans);
      (void)markdown::collectInlineTapRuns(spans);
      (void)markdown::needsBidiPlaceholderFix(spans);
      walkBlocks(spans, 0);
    }
    engine.tick(total, 1.0 / 60);
  }
  // Stands in for the view's hold timer, so text still held back at the end is prepared too.
  document.releaseHold();
  document.prepare();
  (void)markdown::splitDirectionRuns(markdown::toU16(utf8));
  return 0;
}
