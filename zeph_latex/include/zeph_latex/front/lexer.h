#pragma once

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

  const std::u16string& text() const { return text_; }
  bool paragraphs() const { return paragraphs_; }
  bool halveBackslashes() const { return halveBackslashes_; }
  int pos() const { return static_cast<int>(pos_); }

  // The next token; after the end every call gives a new end-of-input token.
  Token next();
  // The same, written over `out`.
  void next(Token& out);
  // Every token before the end of input.
  std::vector<Token> tokenize();

 private:
  void skipComments();
  void skipBlanks();
  void skipSpacesAfterControlWord();
  std::size_t graphemeEnd(std::size_t s) const;
  void verb(std::size_t s, Token& out);
  void fill(Token& out, TokenKind kind, std::u16string_view text, std::size_t start) const;
  void fillNamed(Token& out, TokenKind kind, std::size_t nameStart, std::size_t nameEnd,
                 SourceSpan span) const;

  std::u16string text_;
  bool paragraphs_;
  bool halveBackslashes_;
  std::size_t pos_ = 0;
};

}  // namespace zeph::latex
