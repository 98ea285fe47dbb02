/*
 * Parses test text and dumps the resulting tree as a string, so that a test can compare whole
 * trees as text.
 */
#pragma once

#include <string>

#include "markdown/block_parser.h"
#include "markdown/inline_parser.h"
#include "markdown/md_dump.h"

namespace mdtest {

// Goes through the block parser; pass the result of defsOf when the text depends on definitions,
// since the default set is empty.
inline std::string doc(const std::string& text, const markdown::MarkdownDefinitions& defs =
                                                    markdown::MarkdownDefinitions::empty()) {
  return markdown::dumpDocument(markdown::parseDocument(markdown::toU16(text), defs));
}

// Skips the block parser and hands the text straight to the inline one.
inline std::string inl(const std::string& text, const markdown::MarkdownDefinitions& defs =
                                                    markdown::MarkdownDefinitions::empty()) {
  return markdown::dumpNodes(
      markdown::parseInline(markdown::toU16(text), defs, markdown::MarkdownHtml::defaults()));
}

// Definitions collected from a whole text, as the streaming view does.
inline markdown::MarkdownDefinitions defsOf(const std::string& text) {
  return markdown::MarkdownDefinitions::collect(markdown::toU16(text),
                                                markdown::MarkdownHtml::defaults());
}

// Both pointers are borrowed, which suits string literals.
struct Case {
  const char* input;
  const char* expected;
};

}  // namespace mdtest
