// Inline runs of a paragraph's span tree (inline code boxes, tappable links) and the visual
// order of inline views on lines that mix left-to-right and right-to-left text.
#pragma once

#include <optional>
#include <vector>

#include "markdown/render_span.h"

namespace markdown {

// Offsets count UTF-16 code units of the paragraph's plain text; a placeholder counts one.
struct InlineCodeRun {
  int start = 0, end = 0;
  bool operator==(const InlineCodeRun&) const = default;
};
struct InlineTapRun {
  int start = 0, end = 0;
  U16 href;
  bool operator==(const InlineTapRun&) const = default;
};

std::vector<InlineCodeRun> collectInlineCodeRuns(const SpanList& spans);
std::vector<InlineTapRun> collectInlineTapRuns(const SpanList& spans);
std::vector<int> placeholderOffsets(const SpanList& spans);
bool isRtlChar(char16_t c);
// Two or more inline views and some right-to-left text.
bool needsBidiPlaceholderFix(const SpanList& spans);

enum class TextDir { ltr, rtl };
// Text of one direction between two offsets.
struct DirectionRun {
  int start = 0, end = 0;
  TextDir dir = TextDir::ltr;
  bool operator==(const DirectionRun&) const = default;
};
// Splits text into runs of one strong direction; neutral characters join the run before them
// (or the one after, at the start).
std::vector<DirectionRun> splitDirectionRuns(U16View text);

// One line's items in logical order: placeholders with the direction of their box, and the
// direction of the text between neighbouring placeholders (none when there is no text).
struct LineItems {
  std::vector<TextDir> placeholders;
  std::vector<std::optional<TextDir>> separators;  // size placeholders - 1
};
// The placeholder indices of the line in visual order.
std::vector<int> visualOrderForLine(const LineItems& line, TextDir base = TextDir::ltr);

}  // namespace markdown
