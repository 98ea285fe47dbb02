// Liang's hyphenation over the American English patterns of hyph-utf8 and their exceptions.
#include "zeph_latex/layout/hyphenation.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace zeph::latex {

namespace {

#include "generated/hyphenation_patterns.inc"

// A pattern's values list has one entry more than its key has letters: entry k is the weight of
// the gap before letter k. "a1b" is stored as key "ab" with {0, 1, 0}.
struct Tables {
  std::unordered_map<std::string, std::vector<unsigned char>> patterns;
  std::unordered_map<std::string, std::vector<int>> exceptions;
  std::size_t longest = 0;
};

// Each hyphen is recorded as the number of letters before it, so "ta-ble" gives {2}.
std::vector<int> hyphensOf(std::string_view word) {
  std::vector<int> out;
  int letters = 0;
  for (char c : word) {
    if (c == '-')
      out.push_back(letters);
    else
      ++letters;
  }
  return out;
}

const Tables& tables() {
  static const Tables t = [] {
    Tables t;
    std::string_view text(kPatternText, sizeof(kPatternText) - 1);
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find(' ', start);
      if (end == std::string_view::npos) end = text.size();
      if (end > start) {
        std::string key;
        std::vector<unsigned char> values(1, 0);
        for (char c : text.substr(start, end - start)) {
          if (c >= '0' && c <= '9') {
            values.back() = static_cast<unsigned char>(c - '0');
          } else {
            key += c;
            values.push_back(0);
          }
        }
        // The longest key bounds the inner search in hyphenationPoints, so substrings that can't
        // match are not looked up.
        t.longest = std::max(t.longest, key.size());
        t.patterns.emplace(std::move(key), std::move(values));
      }
      start = end + 1;
    }
    for (const char* w : kExceptionWords) {
      std::string plain;
      for (const char* c = w; *c; ++c)
        if (*c != '-') plain += *c;
      t.exceptions.emplace(std::move(plain), hyphensOf(w));
    }
    return t;
  }();
  return t;
}

}  // namespace

std::vector<int> hyphenationPoints(std::u16string_view word) {
  if (word.size() <= 4) return {};
  std::string w;
  w.reserve(word.size());
  for (char16_t c : word) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    // One character outside the ASCII letters, such as an apostrophe or an accented letter, leaves
    // the whole word without hyphenation points.
    if (c < u'a' || c > u'z') return {};
    w += static_cast<char>(c);
  }
  const Tables& t = tables();
  // An exception replaces the pattern result entirely, and the edge margins applied below don't
  // filter it.
  if (auto it = t.exceptions.find(w); it != t.exceptions.end()) return it->second;
  // The dots let patterns anchor at the word's edges. They also shift every letter by one, so the
  // gap before w[p] is v[p + 1].
  const std::string d = "." + w + ".";
  std::vector<unsigned char> v(d.size() + 1, 0);
  std::string key;
  for (std::size_t i = 0; i < d.size(); ++i) {
    for (std::size_t j = i + 1; j <= std::min(d.size(), i + t.longest); ++j) {
      key.assign(d, i, j - i);
      auto it = t.patterns.find(key);
      if (it == t.patterns.end()) continue;
      const auto& values = it->second;
      // Where several patterns cover one gap, the highest weight wins; an even winner forbids the
      // break that a lower odd one would allow.
      for (std::size_t k = 0; k < values.size(); ++k) v[i + k] = std::max(v[i + k], values[k]);
    }
  }
  std::vector<int> out;
  const int n = static_cast<int>(w.size());
  // At least two letters stay before the break and three after it: a five-letter word can only
  // break at 2.
  for (int p = 2; p <= n - 3; ++p)
    if (v[p + 1] % 2 == 1) out.push_back(p);
  return out;
}

}  // namespace zeph::latex
