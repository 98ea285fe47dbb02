#pragma once

#include <string>
#include <vector>

#include "test_text.h"
#include "zeph_latex/parser/parse_latex.h"

namespace zeph::latex::testing {

inline std::u16string u16(std::string_view s) {
  std::u16string out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int n;
    if (c < 0x80) {
      cp = c;
      n = 1;
    } else if (c < 0xE0) {
      cp = c & 0x1F;
      n = 2;
    } else if (c < 0xF0) {
      cp = c & 0x0F;
      n = 3;
    } else {
      cp = c & 0x07;
      n = 4;
    }
    for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    i += n;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

inline ParseResult parse(std::string_view src, ParseOptions o = {}) {
  return parseLatex(u16(src), o);
}

// The root's children, one dump each, joined by a blank.
inline std::string dumpRoot(const ParseResult& r) {
  std::string out;
  for (const auto& c : r.root()->items) {
    if (!out.empty()) out += ' ';
    out += utf8(c->dump());
  }
  return out;
}

// "code" for errors, "~code" for warnings, in order.
inline std::string codes(const ParseResult& r) {
  std::string out;
  for (const auto& d : r.diagnostics()) {
    if (!out.empty()) out += ' ';
    if (d.severity == Severity::warning) out += '~';
    out += d.code;
  }
  return out;
}

struct Case {
  const char* source;
  const char* tree;   // dump of the root's children
  const char* codes;  // diagnostics, see codes()
};

inline ParseOptions strictOff() {
  ParseOptions o;
  o.strict = Strict::ignore;
  return o;
}
inline ParseOptions complete() {
  ParseOptions o;
  o.partial = false;
  return o;
}

}  // namespace zeph::latex::testing
