// Held-back partial inline syntax and early completion of open math in a streamed tail.
#pragma once

#include <optional>

#include "markdown/markdown_html.h"
#include "markdown/text.h"

namespace markdown {

struct MathCompletion {
  U16 text;      // opener, formula so far, a space, closer
  size_t start;  // where the open formula begins in the examined text
};

std::optional<MathCompletion> completeOpenMath(U16View text, bool dollarMath);
// The same for a text that grows at its end: the scan starts at `resume` and moves it on to
// where the next call may start again.
std::optional<MathCompletion> completeOpenMathFrom(U16View text, bool dollarMath, size_t& resume);
size_t inlineSafeLength(U16View text, bool dollarMath, const MarkdownHtml& html);

}  // namespace markdown
