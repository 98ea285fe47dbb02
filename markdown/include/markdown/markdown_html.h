// The HTML tag table shared by both parsers and the renderer, and the tag scanner.
#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "markdown/md_node.h"

namespace markdown {

enum class HtmlTagKind {
  bold,
  italic,
  strike,
  underline,
  code,
  superscript,
  subscript,
  highlight,
  lineBreak,
  image,
  link,
  rule,
  heading,
  quote,
  codeBlock,
  table,
  unorderedList,
  orderedList,
  checkbox,
  hidden,
  inlineContent,
  blockContent,
  svg,
  inlineElement,
  blockElement
};

struct HtmlTagSyntax {
  HtmlTagKind kind = HtmlTagKind::inlineContent;
  bool raw = false;
  bool operator==(const HtmlTagSyntax&) const = default;
  bool spansLines() const;
};

bool htmlContentIsRaw(const HtmlTagSyntax& syntax);

class MarkdownHtml {
 public:
  MarkdownHtml() = default;  // an empty table
  explicit MarkdownHtml(std::vector<std::pair<U16, HtmlTagSyntax>> tags);
  static const MarkdownHtml& defaults();

  const HtmlTagSyntax* find(U16View name) const;
  std::vector<U16> names() const;
  bool isEmpty() const { return tags_.empty(); }
  size_t hash() const;
  bool operator==(const MarkdownHtml& o) const { return tags_ == o.tags_; }

 private:
  std::unordered_map<U16, HtmlTagSyntax> tags_;
};

// The tag that starts at position p (a '<'), looking at most 2000 code units ahead.
std::optional<ParsedHtmlTag> htmlTagAt(U16View text, size_t p);
// (end of the closing tag, start of the closing tag) of the first matching close tag.
std::optional<std::pair<size_t, size_t>> matchingCloseTag(U16View text, U16View name, size_t from,
                                                          bool nested);
MdAlign htmlAlign(const HtmlAttributes& attributes);
bool isVoidTagName(U16View name);
// Wrapper (blockContent) tags removed from both ends of a line; none when nothing was removed.
std::optional<U16> stripBlockTags(U16View line, const MarkdownHtml& table);

}  // namespace markdown
