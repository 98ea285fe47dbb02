#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "zeph_latex/front/source_span.h"

namespace zeph::latex {

enum class TokenKind { controlWord, controlSymbol, character, space, verb, eof };

// "TokenKind.controlWord"
std::string_view toString(TokenKind kind);

struct Token {
  TokenKind kind = TokenKind::eof;
  std::u16string
      text;  // "\frac", "\{", "\ ", a character, " ", a whole \verb construct, "" at the end
  SourceSpan span;
  bool noexpand = false;      // not to be expanded as a macro
  bool unterminated = false;  // a \verb without its closing delimiter

  Token() = default;
  Token(TokenKind k, std::u16string t, SourceSpan s) : kind(k), text(std::move(t)), span(s) {}

  Token withSpan(SourceSpan s) const {
    Token t = *this;
    t.span = s;
    return t;
  }
  Token asNoexpand() const {
    Token t = *this;
    t.noexpand = true;
    return t;
  }
  // Text equality that compares lengths first; the loop unrolls against a literal, where the
  // library's char16_t compare stays an out-of-line call.
  [[gnu::always_inline]] bool is(std::u16string_view s) const {
    if (text.size() != s.size()) return false;
    const char16_t* a = text.data();
    for (std::size_t i = 0; i < s.size(); ++i)
      if (a[i] != s[i]) return false;
    return true;
  }
  bool isControl() const {
    return kind == TokenKind::controlWord || kind == TokenKind::controlSymbol;
  }

  // Kind and text only: spans and flags do not take part.
  bool operator==(const Token& o) const { return kind == o.kind && text == o.text; }

  // "<EOF>" for the end of input, else the text.
  std::u16string toString() const {
    return kind == TokenKind::eof ? std::u16string(u"<EOF>") : text;
  }
};

}  // namespace zeph::latex

template <>
struct std::hash<zeph::latex::Token> {
  std::size_t operator()(const zeph::latex::Token& t) const noexcept {
    return std::hash<std::u16string>()(t.text) * 31 + static_cast<std::size_t>(t.kind);
  }
};
