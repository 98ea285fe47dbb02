// Styled spans of a highlight result, line by line, for a rich-text view.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "zeph_highlight/grammar.h"
#include "zeph_highlight/highlight_result.h"
#include "zeph_highlight_view/code_styles.h"

namespace zeph::highlight {

struct TextSpan {
  std::u16string text;
  std::optional<TextStyle> style;  // none: the surrounding style
};

std::vector<TextSpan> lineSpans(const HighlightResult& result, int line, CodeStyles& styles);
// Lines separated by spans holding a single line feed.
std::vector<TextSpan> documentSpans(const HighlightResult& result, CodeStyles& styles);

class Highlighter;

// The spans of a code block: highlighted with grammar, or the whole code as one plain span when
// there is no grammar or highlighting fails (a faulty grammar).
std::vector<TextSpan> codeBlockSpans(const Highlighter& highlighter, const Grammar* grammar,
                                     std::u16string code, CodeStyles& styles);

}  // namespace zeph::highlight
