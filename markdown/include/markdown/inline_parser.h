// Inline parser: the inline text of one block to inline nodes.
#pragma once

#include <optional>

#include "markdown/markdown_definitions.h"
#include "markdown/markdown_html.h"
#include "markdown/md_node.h"

namespace markdown {

NodeList parseInline(U16View text, const MarkdownDefinitions& definitions,
                     const MarkdownHtml& html);
U16 plainText(const NodeList& nodes);

// The inline parses of texts that grow at their end, as a streamed answer's last paragraph or
// list item does. A text that extends a remembered one by characters that open or close nothing
// gives the remembered nodes with the last text run extended; when nothing in the remembered
// text waits for a closer, only its last word and what follows are parsed again. The results
// equal parseInline's.
class InlineMemo {
 public:
  // The nodes stay valid until the next call.
  const NodeList& parse(U16View text, const MarkdownDefinitions& definitions,
                        const MarkdownHtml& html);
  void clear();
  // Swaps the list of nodes a parse answered (`nodes`, still valid) with `other`, so that a
  // caller may keep them in its tree instead of a copy; it swaps back (or hands back an equal
  // list) before the next parse. False, and nothing swapped, when `nodes` is no entry's.
  bool exchange(const NodeList& nodes, NodeList& other);
  // Parses answered from a remembered one, for tests.
  long long reused() const { return reused_; }

 private:
  struct Entry {
    U16 text;
    NodeList nodes;
    MarkdownDefinitions definitions;
    const MarkdownHtml* html = nullptr;
    // The length of the last word when nothing in it depends on what follows (npos: it may; one
    // less: not measured yet).
    size_t word = 0;
    bool closed = true;  // nothing in the text waits for a closer
    bool used = false;
    // The last place the text was cut at: nothing before `resume` waits for a closer and a word
    // starts there, so the first `resumeNodes` nodes stay whatever follows (the last of them a
    // text run of `resumeText` code units, when it is one). 0: none.
    size_t resume = 0, resumeNodes = 0, resumeText = 0;
  };
  const NodeList& resume(Entry& e, U16View text, const MarkdownDefinitions& definitions,
                         const MarkdownHtml& html);
  static constexpr size_t kEntries = 4;
  Entry entries_[kEntries];
  size_t next_ = 0;
  long long reused_ = 0;
};
U16 unescapeBackslashes(U16View text);

struct CodeSpan {
  size_t closeStart;
  size_t length;
};
std::optional<CodeSpan> codeSpanAt(U16View text, size_t start, size_t end = U16View::npos);
U16 codeSpanContent(U16View raw);

bool leadsPrice(U16View text, size_t i);
bool followsPrice(U16View text, size_t i);

// Pairs single-dollar inline math over one text; remembers a closer refused as a price.
class DollarMathCloser {
 public:
  explicit DollarMathCloser(U16View text) : text_(text) {}
  long find(size_t i);

 private:
  U16View text_;
  long lastRejected_ = -1;
};

// Inline containers built from delimiters nest at most this deep; deeper runs stay text.
constexpr int kMaxInlineDepth = 64;

}  // namespace markdown
