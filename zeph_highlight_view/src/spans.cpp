/*
 * Cuts each line of a highlight result into segments and pairs their text with the style
 * CodeStyles resolves for the scope. Lines are joined by unstyled line feeds, and a code block
 * falls back to plain text.
 */
#include "zeph_highlight_view/spans.h"

#include "zeph_highlight/highlighter.h"
#include "zeph_highlight/regexp.h"

namespace zeph::highlight {

std::vector<TextSpan> lineSpans(const HighlightResult& result, int line, CodeStyles& styles) {
  std::vector<TextSpan> out;
  result.forEachSegment(line, [&](int start, int end, int scope) {
    TextSpan span;
    span.text = result.text().substr(start, end - start);
    // Scope 0 leaves the style unset, so the surrounding style applies.
    if (scope != 0) span.style = styles.of(result.scopes(), scope);
    out.push_back(std::move(span));
  });
  return out;
}

std::vector<TextSpan> documentSpans(const HighlightResult& result, CodeStyles& styles) {
  std::vector<TextSpan> out;
  for (int line = 0; line < result.lineCount(); ++line) {
    if (line > 0) out.push_back(TextSpan{u"\n", std::nullopt});
    auto spans = lineSpans(result, line, styles);
    for (auto& s : spans) out.push_back(std::move(s));
  }
  return out;
}

std::vector<TextSpan> codeBlockSpans(const Highlighter& highlighter, const Grammar* grammar,
                                     std::u16string code, CodeStyles& styles) {
  if (grammar) {
    try {
      // Passes code without moving it, because the plain fallback below still needs the text if
      // this throws.
      return documentSpans(highlighter.highlight(code, *grammar), styles);
    } catch (const std::exception& e) {
      logDebug(std::string("code shown plain: ") + e.what());
    }
  }
  return {TextSpan{std::move(code), std::nullopt}};
}

}  // namespace zeph::highlight
