#include "zeph_highlight/code_styles.h"

#include "zeph_highlight/highlighter.h"
#include "zeph_highlight/regexp.h"

namespace zeph::highlight {

TextStyle textStyleFromStyle(const Style& s) {
  TextStyle t;
  t.color = s.color;
  t.background = s.background;
  if (s.bold) t.weight = *s.bold ? 700 : 400;
  t.italic = s.italic;
  if (s.underline)
    t.decoration = *s.underline ? TextStyle::Decoration::underline : TextStyle::Decoration::none;
  return t;
}

void CodeStyles::resolve(const ScopeTable& table, int scopeId) {
  if (&table != table_) {
    table_ = &table;
    styles_.assign(1, Style{});
    textStyles_.assign(1, TextStyle{});
  }
  for (int i = static_cast<int>(styles_.size()); i <= scopeId; ++i) {
    Style p = styles_[table.parentOf(i)];
    std::string n = table.nameOfScope(i);
    const Style* entry = theme_.find(n);
    while (!entry) {
      size_t dot = n.rfind('.');
      if (dot == std::string::npos) break;
      n.resize(dot);
      entry = theme_.find(n);
    }
    Style s = entry ? p.merge(*entry) : p;
    styles_.push_back(s);
    textStyles_.push_back(textStyleFromStyle(s));
  }
}

const TextStyle& CodeStyles::of(const ScopeTable& table, int scopeId) {
  resolve(table, scopeId);
  return textStyles_[scopeId];
}

const Style& CodeStyles::styleOf(const ScopeTable& table, int scopeId) {
  resolve(table, scopeId);
  return styles_[scopeId];
}

std::vector<TextSpan> lineSpans(const HighlightResult& result, int line, CodeStyles& styles) {
  std::vector<TextSpan> out;
  result.forEachSegment(line, [&](int start, int end, int scope) {
    TextSpan span;
    span.text = result.text().substr(start, end - start);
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
      return documentSpans(highlighter.highlight(code, *grammar), styles);
    } catch (const std::exception& e) {
      logDebug(std::string("code shown plain: ") + e.what());
    }
  }
  return {TextSpan{std::move(code), std::nullopt}};
}

}  // namespace zeph::highlight
