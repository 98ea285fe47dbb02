// Parses arbitrary text and speaks the tree: speech never fails on a parsed tree, and its text
// is one line of single-spaced words without blanks at either end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../latex/fuzz_support.h"
#include "zeph_latex/output/speech.h"
#include "zeph_latex/parser/parse_latex.h"

using namespace zeph::latex;
using zeph::latex::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  ParseOptions o;
  o.strict = Strict::ignore;
  o.partial = (data[0] & 4) != 0;
  o.maxNodes = fuzz::kMaxNodes;
  o.maxTokens = fuzz::kMaxTokens;
  const std::u16string input = fuzz::formulaText(data, size, data[0] & 8);
  const std::u16string spoken = toSpeech(parseLatex(input, o));
  if (spoken.empty()) return 0;
  check(spoken.front() != u' ' && spoken.back() != u' ');
  for (std::size_t i = 0; i < spoken.size(); ++i) {
    const char16_t c = spoken[i];
    check(c != u'\n' && c != u'\t' && c != u'\r');
    if (i > 0) check(!(c == u' ' && spoken[i - 1] == u' '));
  }
  return 0;
}
