// Normalises and lexes arbitrary UTF-16 text (lone surrogates included) and checks the
// invariants the parser relies on: tokens tile the text in order, spans stay inside it,
// offsets map back inside the input, and NFC is idempotent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "zeph_latex/front/lexer.h"
#include "zeph_latex/front/nfc.h"
#include "zeph_latex/front/source_text.h"

using namespace zeph::latex;
using zeph::latex::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool paragraphs = data[0] & 1, halve = data[0] & 2;
  std::u16string input;
  if (data[0] & 4) {  // bytes as UTF-16 code units
    for (std::size_t i = 1; i + 1 < size; i += 2)
      input.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  } else {  // bytes as Latin-1 plus a few combining marks, to reach TeX syntax quickly
    for (std::size_t i = 1; i < size; ++i)
      input.push_back(data[i] >= 0xF0 ? static_cast<char16_t>(0x300 + (data[i] - 0xF0)) : data[i]);
  }

  const SourceText source(input);
  const std::u16string& text = source.text();
  check(toNfc(text).text == text);
  for (std::size_t o = 0; o <= text.size(); ++o) {
    const int back = source.originalOffset(static_cast<int>(o));
    check(back >= 0 && back <= static_cast<int>(input.size()));
  }

  Lexer lexer(text, paragraphs, halve);
  int last = 0;
  for (int n = 0;; ++n) {
    const Token t = lexer.next();
    check(t.span.start >= last && t.span.start <= t.span.end &&
          t.span.end <= static_cast<int>(text.size()));
    check(lexer.pos() >= t.span.end);
    if (t.kind == TokenKind::eof) {
      check(t.span.start == static_cast<int>(text.size()));
      break;
    }
    check(t.span.end > t.span.start);  // progress
    if (t.kind == TokenKind::character) {
      check(text.compare(static_cast<std::size_t>(t.span.start), t.text.size(), t.text) == 0);
      check(t.text.size() <= 64);
    }
    last = lexer.pos();
    check(n <= static_cast<int>(text.size()));
  }
  return 0;
}
