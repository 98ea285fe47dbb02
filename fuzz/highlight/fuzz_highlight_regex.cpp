// Pattern compilation and matching with both engines. Input: one flag byte, the pattern, a zero
// byte, the text. Besides crashes it checks that the fast engine agrees with the full one and
// that first characters never exclude a position where a match begins.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/fast_match.h"
#include "engine/first_chars.h"
#include "zeph_highlight/regexp.h"

using namespace zeph::highlight;

namespace {

bool gOutOfBudget = false;
void note(std::string_view) {
  gOutOfBudget = true;
}

bool lineStartAt(std::u16string_view t, int p) {
  if (p == 0) return true;
  char16_t c = t[p - 1];
  return c == 10 || c == 13 || c == 0x2028 || c == 0x2029;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool init = [] {
    setDebugLogSink(&note);
    RegExp::setLimits(RegExpLimits{20'000, 16, 256 * 1024});
    return true;
  }();
  (void)init;
  if (size < 1 || size > 4096) return 0;
  bool ci = data[0] & 1;
  bool captures = data[0] & 2;
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  size_t zero = rest.find('\0');
  std::u16string pattern = toU16(rest.substr(0, zero));
  std::u16string text = zero == std::string_view::npos ? u"" : toU16(rest.substr(zero + 1));
  int n = static_cast<int>(text.size());

  std::optional<RegExp> re;
  try {
    re.emplace(pattern, true, ci);
  } catch (const RegExpSyntaxError&) {
  }
  auto fast = compileFastPattern(pattern, ci, captures);
  FirstChars first = firstCharsOf(pattern, ci);
  if (!re) {
    if (fast) abort();  // both read the same syntax tree, so neither takes an invalid pattern
    return 0;
  }

  for (int p = 0; p <= n && p < 64; ++p) {
    gOutOfBudget = false;
    auto full = re->matchAt(text, p);
    if (gOutOfBudget) continue;
    if (full) {
      bool admitted = p == n ? first.atEnd : (text[p] > 127 ? first.nonAscii : first.has(text[p]));
      if (!admitted || (first.lineStartOnly && !lineStartAt(text, p))) abort();
    }
    if (fast) {
      auto f = fast->matchAt(text, p);
      if (gOutOfBudget) continue;
      if (f.has_value() != full.has_value()) abort();
      if (f) {
        if (f->end() != full->end()) abort();
        for (int g = 1; g <= f->groupCount(); ++g) {
          if (f->groupStart(g) != full->groupStart(g) || f->groupEnd(g) != full->groupEnd(g))
            abort();
        }
      }
    }
  }
  gOutOfBudget = false;
  auto s = re->search(text, 0);
  if (s && !gOutOfBudget && s->start() < n && s->end() > n) abort();
  return 0;
}
