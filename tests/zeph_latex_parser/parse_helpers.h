#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "test_text.h"
#include "textconv/utf.h"
#include "zeph_latex/parser/parse_latex.h"

namespace zeph::latex::testing {

inline std::u16string u16(std::string_view s) {
  return textconv::utf8ToUtf16(s);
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

// Checks each case's tree dump and diagnostic codes under the default options.
template <std::size_t N>
void expectCases(const Case (&cases)[N]) {
  for (const auto& c : cases) {
    auto r = parse(c.source);
    EXPECT_EQ(dumpRoot(r), c.tree) << c.source;
    EXPECT_EQ(codes(r), c.codes) << c.source;
  }
}

}  // namespace zeph::latex::testing
