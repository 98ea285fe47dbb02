// Block parser: lines of a Markdown text to the block nodes of the document model.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "markdown/markdown_definitions.h"
#include "markdown/markdown_html.h"
#include "markdown/md_node.h"
#include "markdown/source.h"

namespace markdown {

MdDocument parseDocument(U16View text,
                         const MarkdownDefinitions& definitions = MarkdownDefinitions::empty(),
                         const MarkdownHtml& html = MarkdownHtml::defaults());
// A whole text on its own: its definitions are collected from the same lines, then it is parsed.
MdDocument parseWholeDocument(U16View text, const MarkdownHtml& html = MarkdownHtml::defaults());
// Collecting mode: records definitions and footnote references into the sink.
void collectIntoSink(const std::vector<U16>& lines, const MarkdownHtml& html, DefinitionSink& sink);
void collectIntoSink(const std::vector<U16View>& lines, const MarkdownHtml& html,
                     DefinitionSink& sink);

// Parses a line-feed text that changes mostly at its end, as parseDocument would: a list that
// opens the text keeps the items that can no longer change, a code fence that opens it keeps
// its complete lines, a block that has ended for good is kept whole, and only the rest is parsed
// again.
class TailParser {
 public:
  TailParser();
  ~TailParser();
  TailParser(const TailParser&) = delete;
  TailParser& operator=(const TailParser&) = delete;
  // `unchanged`: how many leading code units `text` shares with the previous call's text. A
  // document handed out is never changed while anyone else holds it.
  std::shared_ptr<const MdDocument> parse(U16View text, size_t unchanged,
                                          const MarkdownDefinitions& definitions,
                                          const MarkdownHtml& html = MarkdownHtml::defaults());
  void reset();
  // The blocks (and list items) of the last text before `end` can no longer change, and the
  // text from `end` on parses as the rest of it: its first `decidedBy` code units decided so.
  struct Settled {
    size_t end = 0, decidedBy = 0;
  };
  Settled settled() const;

 private:
  struct State;
  // Forgets the kept blocks; the inline parses stay, as the definitions have not changed.
  void restart();
  // The text after the settled blocks; answers null when one more block settled on the way.
  std::shared_ptr<const MdDocument> parseRest(U16View text, size_t unchanged,
                                              const MarkdownDefinitions& definitions,
                                              const MarkdownHtml& html);
  std::unique_ptr<State> s_;
};

// Counts every parseDocument call, for tests of the incremental view.
long long parseDocumentCount();

// Nesting of quotes, lists, footnotes and HTML elements beyond this depth stays flat text.
constexpr int kMaxBlockDepth = 48;

std::optional<ListMarker> listMarkerAt(U16View line);
// Whether a line (no line feed, carriage return or NUL) is one paragraph of its inline text,
// whatever follows on it: its first non-blank character starts no block, cell or definition.
bool startsNoBlock(U16View line);
bool isHr(U16View line);
struct HeadingMatch {
  int level;
  U16 text;
};
std::optional<HeadingMatch> isHeading(U16View text);
U16 stripClosingHashes(U16View text);
std::optional<int> setextUnderlineLevel(U16View line);
struct MarkerMatch {
  bool checked;
  U16 text;
};
std::optional<MarkerMatch> checkboxMarker(U16View text);
std::optional<MarkerMatch> radioMarker(U16View text);
bool isFenceClose(U16View line, const FenceInfo& fence);
bool startsAfterIndent(U16View line);
bool isMathBody(U16View text);
std::vector<U16> splitPipes(U16View line);
bool isTableSeparator(U16View line);
std::vector<MdAlign> parseAligns(U16View separator);

}  // namespace markdown
