// Whole-document parsing and the streaming path over arbitrary input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "markdown/autolink.h"
#include "markdown/block_parser.h"
#include "markdown/incremental_document.h"
#include "markdown/inline_parser.h"
#include "markdown/md_dump.h"
#include "markdown/stream_hold.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 64 * 1024) return 0;
  // Chunks of 16 to 79 code units; the streamed prefix is bounded so one input stays fast.
  unsigned chunk = data[0] % 64 + 16;
  std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  markdown::U16 text = markdown::toU16(bytes);

  auto& html = markdown::MarkdownHtml::defaults();
  auto defs = markdown::MarkdownDefinitions::collect(text, html);
  auto doc = markdown::parseDocument(text, defs, html);
  // The one-pass whole-text parse must build the tree of the two passes above.
  std::string dump = markdown::dumpDocument(doc);
  if (markdown::dumpDocument(markdown::parseWholeDocument(text, html)) != dump) __builtin_trap();

  auto prepared = markdown::normalizeMarkdownSource(text);
  if (prepared.text.size() > 512) prepared.text.resize(512);
  // The streaming path must build, at every step, the tree a fresh parse of the shown tail
  // gives, and at the end that of every segment.
  markdown::IncrementalDocument stream;
  bool reveal = data[0] & 0x40;
  bool appendOnly = data[0] & 0x80;
  // The shown tail is held until the next step, as the view holds it: it never changes.
  std::shared_ptr<const markdown::MdDocument> held;
  std::string heldDump;
  for (size_t end = chunk;; end += chunk) {
    size_t n = std::min(end, prepared.text.size());
    if (appendOnly)
      stream.append(
          markdown::U16View(prepared.text).substr(stream.text().size(), n - stream.text().size()));
    else
      stream.update(markdown::U16View(prepared.text).substr(0, n), reveal, true);
    auto& segs = stream.prepare();
    if (held && markdown::dumpDocument(*held) != heldDump) __builtin_trap();
    if (!segs.empty()) {
      heldDump = markdown::dumpDocument(*segs.back().document);
      if (heldDump !=
          markdown::dumpDocument(markdown::parseDocument(segs.back().text, stream.definitions())))
        __builtin_trap();
      held = segs.back().document;
    }
    // Without the reveal's own history, what is shown (tails with their provisional closers)
    // is what a document given the same prefix at once shows.
    if (appendOnly || !reveal) {
      markdown::IncrementalDocument once;
      markdown::U16View prefix = markdown::U16View(prepared.text).substr(0, n);
      bool first = end == chunk;
      once.append(prefix.substr(0, first ? n : 1));
      if (!first) once.append(prefix.substr(1));
      auto& want = once.prepare();
      if (want.size() != segs.size()) __builtin_trap();
      for (size_t i = 0; i < segs.size(); ++i)
        if (want[i].text != segs[i].text ||
            markdown::dumpDocument(*want[i].document) != markdown::dumpDocument(*segs[i].document))
          __builtin_trap();
    }
    if (n == prepared.text.size()) break;
  }
  stream.releaseHold();
  for (auto& s : stream.prepare())
    if (markdown::dumpDocument(*s.document) !=
        markdown::dumpDocument(markdown::parseDocument(s.text, stream.definitions())))
      __builtin_trap();

  // The tail parser straight over growing prefixes of the text, blank lines and all (segments
  // never hold them), with the shown tree held until the next one.
  {
    markdown::TailParser tail;
    markdown::U16View tailText = prepared.text;
    std::shared_ptr<const markdown::MdDocument> shown;
    std::string shownDump;
    for (size_t n = 0; n < tailText.size();) {
      size_t before = n;
      n = std::min(tailText.size(), n + chunk % 23 + 1);
      markdown::U16View prefix = tailText.substr(0, n);
      auto got = tail.parse(prefix, before, defs, html);
      if (shown && markdown::dumpDocument(*shown) != shownDump) __builtin_trap();
      shownDump = markdown::dumpDocument(*got);
      if (shownDump != markdown::dumpDocument(markdown::parseDocument(prefix, defs, html)))
        __builtin_trap();
      shown = std::move(got);
    }
  }

  // Inline text grown through the memo parses as the inline parser parses it whole.
  markdown::InlineMemo memo;
  markdown::U16View inlineText = markdown::U16View(text).substr(0, 2048);
  for (size_t n = 0; n < inlineText.size();) {
    n = std::min(inlineText.size(), n + chunk % 13 + 1);
    markdown::U16View prefix = inlineText.substr(0, n);
    if (markdown::dumpNodes(memo.parse(prefix, defs, html)) !=
        markdown::dumpNodes(markdown::parseInline(prefix, defs, html)))
      __builtin_trap();
    // Now and then shown with a provisional ending, which the next text does not extend.
    if (n % 5 == 0) {
      markdown::U16 shown = markdown::U16(prefix.substr(0, n - n % 3)) + u" \\)";
      if (markdown::dumpNodes(memo.parse(shown, defs, html)) !=
          markdown::dumpNodes(markdown::parseInline(shown, defs, html)))
        __builtin_trap();
    }
  }

  (void)markdown::inlineSafeLength(text, true, html);
  // The safe-length scan resumed over the growing text, cut where an open formula starts as the
  // streamed tail is, answers as a scan of the whole text.
  {
    markdown::U16View grown = markdown::U16View(text).substr(0, 4096);
    markdown::InlineSafeScan scan;
    size_t mathResume = 0;
    bool dollar = chunk & 1;
    for (size_t n = 0; n < grown.size();) {
      n = std::min(grown.size(), n + chunk % 41 + 1);
      markdown::U16View prefix = grown.substr(0, n);
      auto open = markdown::completeOpenMathFrom(prefix, dollar, mathResume);
      markdown::U16View passed = open ? prefix.substr(0, open->start) : prefix;
      if (markdown::inlineSafeLengthFrom(passed, dollar, html, scan, mathResume) !=
          markdown::inlineSafeLength(passed, dollar, html))
        __builtin_trap();
    }
  }
  (void)markdown::completeOpenMath(text, true);
  (void)markdown::autolinkSegments(text, markdown::MarkdownScope::content);
  return 0;
}
