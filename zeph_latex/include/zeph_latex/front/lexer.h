#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "zeph_latex/front/token.h"

namespace zeph::latex {

// Cuts normalised source text into TeX tokens, lazily, one per next() call.
class Lexer {
 public:
  // `paragraphs`: white space holding two or more line feeds reads as "\par".
  // `halveBackslashes`: every backslash of the source arrives doubled.
  explicit Lexer(std::u16string text, bool paragraphs = false, bool halveBackslashes = false);
  // Reads `text` where it lies, without a copy; it must outlive the lexer unchanged.
  struct Borrow {};
  Lexer(Borrow, std::u16string_view text, bool paragraphs = false, bool halveBackslashes = false)
      : text_(text), paragraphs_(paragraphs), halveBackslashes_(halveBackslashes) {}
  Lexer(const Lexer& other);
  Lexer& operator=(const Lexer& other);

  std::u16string_view text() const { return text_; }
  bool paragraphs() const { return paragraphs_; }
  bool halveBackslashes() const { return halveBackslashes_; }
  int pos() const { return static_cast<int>(pos_); }
  // Nothing is left: next() gives the end of input.
  bool atEnd() const { return pos_ >= text_.size(); }
  // Goes on reading at `pos` (a reader that took the text in between as written).
  void seek(std::size_t pos) { pos_ = std::min(pos, text_.size()); }

  // The next token; after the end every call gives a new end-of-input token.
  Token next();
  // The same, written over `out`.
  void next(Token& out) {
    // Most of a formula is ASCII characters that stand for themselves and lone spaces; they
    // are cut here, inline in the reader, and everything else goes the long way.
    if (const char16_t c = quickUnit()) return takeQuick(out, c);
    nextSlow(out);
  }
  // The unit at the reading position when it makes a token on its own: an ASCII special, a
  // plain ASCII character no mark follows, or a space no more blank follows. Else 0 (a NUL
  // unit too), and next() takes the long way.
  char16_t quickUnit() const {
    const std::size_t s = pos_;
    if (s >= text_.size()) return 0;
    const char16_t c = text_[s];
    if (c >= 0x80) return 0;
    const unsigned char cls = kAsciiClass[c];
    if (cls == kSpecialChar) return c;
    if (s + 1 == text_.size()) return cls == kPlainChar || cls == kSpaceChar ? c : 0;
    const char16_t n = text_[s + 1];
    if (cls == kPlainChar) return n < 0x300 ? c : 0;
    if (cls == kSpaceChar) return continuesBlank(n) ? 0 : c;
    return 0;
  }
  // Passes the unit quickUnit() just answered, for a caller that builds its token in place;
  // its span.
  SourceSpan passQuick() {
    const int s = static_cast<int>(pos_++);
    return SourceSpan(s, s + 1);
  }
  static TokenKind quickKind(char16_t c) {
    return c == u' ' ? TokenKind::space : TokenKind::character;
  }
  // next() for a caller that has just seen quickUnit() answer 0: the long way at once.
  void nextLong(Token& out) { nextSlow(out); }
  // Cuts the token quickUnit() just answered.
  void takeQuick(Token& out, char16_t c) {
    const std::size_t s = pos_;
    pos_ = s + 1;
    out.kind = quickKind(c);
    out.text.clear();
    out.text.push_back(c);
    out.span = SourceSpan(static_cast<int>(s), static_cast<int>(s + 1));
    out.noexpand = false;
    out.unterminated = false;
  }
  // Every token before the end of input.
  std::vector<Token> tokenize();

 private:
  // What an ASCII unit starts: anything but a plain or special character or a space takes
  // nextSlow. Specials never combine with a following mark; a plain character might.
  static constexpr unsigned char kSlowChar = 0, kPlainChar = 1, kSpecialChar = 2, kSpaceChar = 3;
  static constexpr auto kAsciiClass = [] {
    std::array<unsigned char, 128> t{};
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = kPlainChar;
    for (char16_t c : std::u16string_view(u"#$&^_{}~")) t[c] = kSpecialChar;
    for (char16_t c : std::u16string_view(u"\\%\t\n\r")) t[c] = kSlowChar;
    t[u' '] = kSpaceChar;
    return t;
  }();
  // Whether `c` after a space makes the blank run longer (more white space or a comment).
  static bool continuesBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'%';
  }

  void nextSlow(Token& out);
  void skipComments();
  void skipBlanks();
  void skipSpacesAfterControlWord();
  std::size_t graphemeEnd(std::size_t s) const;
  void verb(std::size_t s, Token& out);
  void fill(Token& out, TokenKind kind, std::u16string_view text, std::size_t start) const;
  void fillNamed(Token& out, TokenKind kind, std::size_t nameStart, std::size_t nameEnd,
                 SourceSpan span) const;

  bool owns() const { return text_.data() == owned_.data(); }

  std::u16string owned_;      // the text, unless it is borrowed
  std::u16string_view text_;  // what is read: owned_ or the borrowed text
  bool paragraphs_;
  bool halveBackslashes_;
  std::size_t pos_ = 0;
};

}  // namespace zeph::latex
