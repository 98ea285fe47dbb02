/*
 * Runs macro source through a lexer, a macro table and an expander, and turns the tokens that come
 * out into text a test can compare. The tokens are pulled in one loop, which opens and closes
 * table groups and performs register assignments, since the expander hands those on. Diagnostics
 * and a hit expansion limit are stored beside the result, so a test reads them after draining. The
 * table stays readable afterwards for register values and definitions.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "textconv/utf.h"

#include "zeph_latex/macros/builtins.h"
#include "zeph_latex/macros/expander.h"
#include "zeph_latex/macros/tex.h"

namespace zeph::latex::testing {

inline std::u16string u16(const std::string& s) {
  return textconv::utf8ToUtf16(s);
}

inline std::string u8(const std::u16string& s) {
  return textconv::utf16ToUtf8(s);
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
  // The expander's callbacks capture this and use the table and the diagnostics of this very
  // object, so an Expansion has to stay where it was built.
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
    // This base group is not closed by drain, so a test can still read local assignments from the
    // table afterwards.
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
        // A brace or \begingroup changes the group depth and still goes on to the output, which is
        // why results such as "{}0" show the braces. A token flagged noexpand is plain text here
        // and leaves the depth alone.
        if (!t.noexpand && (isChar(t, u'{') || (t.isControl() && t.text == u"\\begingroup"))) {
          table.beginGroup();
        } else if (!t.noexpand && (isChar(t, u'}') || (t.isControl() && t.text == u"\\endgroup"))) {
          table.endGroup();
        }
        if (t.isControl() && !t.noexpand && t.text != u"\\relax") {
          if (isNumberedPrimitive(t.text)) {
            TexScanner sc(expander);
            // A missing register number counts as 0.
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
              // These tokens go back to the expander and are pulled again, while a chardef
              // character goes straight to the output.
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
      // Tokens collected before the limit was hit are still returned.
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

  // Members are initialised in this order, and the expander is given the lexer and the table, so
  // it has to come after them.
  Lexer lexer;
  MacroTable table;
  std::vector<Diagnostic> diagnostics;
  MacroExpander expander;
  std::string limit;
};

}  // namespace zeph::latex::testing
