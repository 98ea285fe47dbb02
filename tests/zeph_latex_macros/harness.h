#pragma once

#include <memory>
#include <string>
#include <vector>

#include "zeph_latex/macros/builtins.h"
#include "zeph_latex/macros/expander.h"
#include "zeph_latex/macros/tex.h"

namespace zeph::latex::testing {

inline std::u16string u16(const std::string& s) {
  std::u16string out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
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
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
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

inline std::string u8(const std::u16string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t cp = s[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size()) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[++i] - 0xDC00);
    }
    if (cp < 0x80)
      out.push_back(static_cast<char>(cp));
    else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// Control words print with a trailing blank, as TeX writes them back.
inline std::string render(const TokenList& tokens) {
  std::string s;
  for (const auto& t : tokens) {
    s += t.kind == TokenKind::space ? std::string(" ") : u8(t.text);
    if (t.kind == TokenKind::controlWord) s += ' ';
  }
  return s;
}

// Stands in for the parser: pulls expanded tokens, keeps groups for braces and
// \begingroup, and carries out register assignments that reach it.
class Expansion {
 public:
  explicit Expansion(const std::string& source, Mode mode = Mode::math, int maxExpand = 1000,
                     int maxTokens = 500000)
      : lexer(u16(source), true),
        table(builtinMacros()),
        expander(
            lexer, table,
            [this](const std::u16string& n) {
              return table.hasOwn(n) || n == u"\\alpha" || n == u"\\frac" || n == u"\\relax" ||
                     n == u"\\sum" || n == u"{matrix}";
            },
            [this](const Diagnostic& d) { diagnostics.push_back(d); }, maxExpand, maxTokens) {
    expander.mode = mode;
    table.beginGroup();
  }

  // Everything the parser would see, up to the end of input.
  TokenList drain() {
    TokenList out;
    try {
      for (;;) {
        Token t = expander.peek();
        if (t.kind == TokenKind::eof) break;
        expander.pop();
        if (!t.noexpand && (isChar(t, u'{') || (t.isControl() && t.text == u"\\begingroup"))) {
          table.beginGroup();
        } else if (!t.noexpand && (isChar(t, u'}') || (t.isControl() && t.text == u"\\endgroup"))) {
          table.endGroup();
        }
        if (t.isControl() && !t.noexpand && t.text != u"\\relax") {
          if (isNumberedPrimitive(t.text)) {
            TexScanner sc(expander);
            long long n = sc.scanInt().value_or(0);
            assignRegister(expander, numberedRegister(t.text, n));
            continue;
          }
          if (auto ref = registerOf(table, t.text)) {
            if (ref->kind == RegisterKind::chardef) {
              out.push_back(Token(TokenKind::character,
                                  std::u16string(1, static_cast<char16_t>(asInt(*ref->initial))),
                                  t.span));
            } else if (ref->kind == RegisterKind::mathchardef) {
              expander.pushAll(mathCharTokens(asInt(*ref->initial), t.span));
            } else {
              assignRegister(expander, *ref);
            }
            continue;
          }
        }
        out.push_back(t);
      }
    } catch (const LimitExceeded& e) {
      limit = e.code;
    }
    return out;
  }

  std::string text() { return render(drain()); }

  TexValue value(const std::string& cs) {
    auto ref = registerOf(table, u16(cs));
    return ref ? registerValue(table, *ref) : TexValue();
  }
  TexValue numbered(const std::string& prim, long long n) {
    return registerValue(table, numberedRegister(u16(prim), n));
  }

  std::vector<std::string> codes() const {
    std::vector<std::string> c;
    for (const auto& d : diagnostics) c.push_back(d.code);
    return c;
  }
  std::string messages() const {
    std::string m;
    for (const auto& d : diagnostics) m += u8(d.message) + "\n";
    return m;
  }

  Lexer lexer;
  MacroTable table;
  std::vector<Diagnostic> diagnostics;
  MacroExpander expander;
  std::string limit;
};

}  // namespace zeph::latex::testing
