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
