// mleftright, \eqno and \leqno, \toggle and \unicode.
#include "macros/extensions/package.h"
#include "zeph_latex/macros/tex.h"

namespace zeph::latex::pkg {

namespace {

using S = std::u16string;

// The tokens between an opening and a closing word; neither word is included, and the delimiter
// after the closing word is still unread.
struct Scan {
  TokenList kept;
  bool ended = false;  // ran into the end of input
};

// Collects raw tokens up to the closing word at depth 0, nesting on the opening word.
Scan scanPair(MacroExpander& ex, const S& open, const S& close) {
  Scan s;
  // The opening word has been consumed by the caller, so nest starts at 0. In "( a \mleft( b
  // \mright) c \mright)" the inner \mleft raises it to 1, the first \mright lowers it and is kept,
  // and the second ends the scan. Words inside braces are not counted, since a pair cannot cross a
  // group.
  int depth = 0, nest = 0;
  for (;;) {
    Token t = ex.popRaw();
    if (t.kind == TokenKind::eof) {
      s.ended = true;
      return s;
    }
    if (isChar(t, u'{')) ++depth;
    if (isChar(t, u'}')) --depth;
    if (depth == 0 && t.isControl() && t.text == open) ++nest;
    if (depth == 0 && t.isControl() && t.text == close) {
      if (nest == 0) return s;
      --nest;
    }
    s.kept.push_back(t);
  }
}

TokenList concat(std::initializer_list<TokenList> parts) {
  TokenList r;
  for (const auto& p : parts) r.insert(r.end(), p.begin(), p.end());
  return r;
}

// Gives generated tokens the span of the source they stand for, so positions lead back to the
// command and not into the helper text.
TokenList lexedAt(const S& text, SourceSpan span) {
  TokenList r;
  for (const Token& t : lexed(text)) r.push_back(t.withSpan(span));
  return r;
}

MacroPtr mleftAsLeft();

// Turns \mleft(x\mright) into \mathopen{}\mathclose{\left(x\right)}. The opening delimiter needs
// no handling, being the first of the kept tokens. Nested pairs are passed on unchanged inside
// them.
MacroPtr mleft() {
  static const MacroPtr d =
      std::make_shared<FunctionMacro>([](MacroExpander& ex, const Token& cmd) {
        Scan s = scanPair(ex, u"\\mleft", u"\\mright");
        // Without a closing word the result is a lone \left and the tokens read so far, with no
        // wrapper, so the output is as unfinished as the input.
        if (s.ended)
          return concat(
              {lexedAt(u"\\left", SourceSpan(cmd.span.start, ex.endToken().span.end)), s.kept});
        Token delim = ex.popRaw();
        if (delim.kind == TokenKind::eof) {
          SourceSpan sp(cmd.span.start, delim.span.end);
          return concat({lexedAt(u"\\left", sp), s.kept, lexedAt(u"\\right", sp)});
        }
        SourceSpan sp(cmd.span.start, delim.span.end);
        return concat({lexedAt(u"\\mathopen{}\\mathclose{\\left", sp), s.kept,
                       lexedAt(u"\\right", sp), TokenList{delim}, lexedAt(u"}", sp)});
      });
  return d;
}

// Does the work of mleft for \left itself, once \mleftright has put it in the table. Inner \left
// words stay ordinary tokens in the kept list, so they can be treated in turn.
MacroPtr mleftAsLeft() {
  static const MacroPtr d =
      std::make_shared<FunctionMacro>([](MacroExpander& ex, const Token& cmd) {
        // The output contains the command that this macro replaces; without the mark it would
        // expand into itself again without end.
        Token left = cmd.asNoexpand();
        Scan s = scanPair(ex, u"\\left", u"\\right");
        Token right(TokenKind::controlWord, u"\\right", cmd.span);
        if (s.ended) return concat({TokenList{left}, s.kept});
        Token delim = ex.popRaw();
        if (delim.kind == TokenKind::eof)
          return concat({TokenList{left}, s.kept, TokenList{right}});
        SourceSpan sp(cmd.span.start, delim.span.end);
        return concat({lexedAt(u"\\mathopen{}\\mathclose{", sp), TokenList{left}, s.kept,
                       TokenList{right.asNoexpand(), delim}, lexedAt(u"}", sp)});
      });
  return d;
}

// Collects the rest of the row or cell into \tag*, set in math mode: "\eqno (1)" becomes
// \tag*{$(1)$}. Tokens are peeked before they are popped, so the one that ends the tag stays in
// the input for the surrounding construct.
MacroPtr eqno() {
  static const MacroPtr d =
      std::make_shared<FunctionMacro>([](MacroExpander& ex, const Token& cmd) {
        TokenList kept;
        int depth = 0;
        for (;;) {
          Token t = ex.peekRaw();
          if (t.kind == TokenKind::eof) break;
          // A closing brace at depth 0 belongs to a group opened before the command. This test
          // must precede the depth update below, which would otherwise take that brace into the
          // tag.
          if (depth == 0 && (isChar(t, u'}') || isChar(t, u'&'))) break;
          if (depth == 0 && t.isControl() &&
              (t.text == u"\\\\" || t.text == u"\\cr" || t.text == u"\\end"))
            break;
          if (isChar(t, u'{')) ++depth;
          if (isChar(t, u'}') && depth > 0) --depth;
          kept.push_back(ex.popRaw());
        }
        // With nothing collected the span is that of the command alone.
        int end = kept.empty() ? cmd.span.end : kept.back().span.end;
        SourceSpan sp(cmd.span.start, std::max(end, cmd.span.end));
        return concat({lexedAt(u"\\tag*{$", sp), kept, lexedAt(u"$}", sp)});
      });
  return d;
}

// Shows the first group and discards the others: \toggle{a}{b}{c}\endtoggle yields {a}, with a
// span that reaches over \endtoggle.
MacroPtr toggle() {
  return std::make_shared<FunctionMacro>([](MacroExpander& ex, const Token& cmd) {
    MacroArgument first = ex.readArgument();
    int end = first.end;
    if (!first.incomplete) {
      for (;;) {
        ex.skipRawSpaces();
        Token t = ex.peekRaw();
        if (t.kind == TokenKind::eof) break;
        if (t.isControl() && t.text == u"\\endtoggle") {
          end = ex.popRaw().span.end;
          break;
        }
        // Anything but a group ends the list even without \endtoggle, and stays unread.
        if (!isChar(t, u'{')) break;
        MacroArgument a = ex.readArgument();
        end = std::max(end, a.end);
        if (a.incomplete) break;
      }
    }
    return out(cmd, end, {S(u"{"), first, S(u"}")}, &ex);
  });
}

// A code point as written: hexadecimal after 0x, x or U+, else a signed decimal; none when it
// does not read or does not fit.
std::optional<long long> codePoint(const S& t) {
  // The size tests require something after the prefix, so a lone "x" is handed to parseInteger
  // instead. "x41", "0x41" and "U+41" each give 4 * 16 + 1 = 65.
  std::size_t start = 0;
  bool hex = false;
  if (t.size() > 2 && t[0] == u'0' && (t[1] == u'x' || t[1] == u'X')) {
    start = 2, hex = true;
  } else if (t.size() > 1 && (t[0] == u'x' || t[0] == u'X')) {
    start = 1, hex = true;
  } else if (t.size() > 2 && t[0] == u'U' && t[1] == u'+') {
    start = 2, hex = true;
  }
  if (!hex) return parseInteger(t);
  long long v = 0;
  for (std::size_t i = start; i < t.size(); ++i) {
    char16_t c = t[i];
    int d = c >= u'0' && c <= u'9'   ? c - u'0'
            : c >= u'a' && c <= u'f' ? c - u'a' + 10
            : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                     : -1;
    if (d < 0) return std::nullopt;
    v = v * 16 + d;
    // Long digit strings stop here instead of overflowing.
    if (v > 0x10FFFF) return v;
  }
  return v;
}

// Reads and ignores two optional arguments, then rewrites the code as \char with a hexadecimal
// number, so "65" and "x41" both become \char"41. An unreadable or out-of-range code is reported
// and leaves no output.
MacroPtr unicode() {
  return std::make_shared<FunctionMacro>([](MacroExpander& ex, const Token& cmd) {
    ex.readOptionalArgument();
    ex.readOptionalArgument();
    MacroArgument a = ex.readArgument();
    if (a.incomplete) return TokenList{};
    S t = trim(text(a));
    auto v = codePoint(t);
    SourceSpan sp(cmd.span.start, std::max(cmd.span.end, a.end));
    if (!v || *v < 0 || *v > 0x10FFFF) {
      ex.report("invalidCharacter", u"Invalid character code '" + t + u"' for \\unicode", sp);
      return TokenList{};
    }
    static const char16_t digits[] = u"0123456789ABCDEF";
    S hex;
    // Digits are inserted at the front because the lowest comes first. Zero never enters the loop,
    // which is why the empty string is replaced by "0" below.
    for (long long x = *v; x; x >>= 4) hex.insert(hex.begin(), digits[x & 0xF]);
      // GCC 12 sees an overlapping copy inside libstdc++'s inlined string insert or assign
      // (its bug 105329); the buffers never overlap.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    if (hex.empty()) hex = u"0";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    // A surrogate code is refused by \char itself ("invalidChar").
    TokenList r = lexedAt(u"\\char", sp);
    // In TeX a double quote starts a hexadecimal number, whose letters must be upper case.
    r.push_back(Token(TokenKind::character, u"\"", sp));
    for (char16_t c : hex) r.push_back(Token(TokenKind::character, S(1, c), sp));
    return r;
  });
}

}  // namespace

void addDelimitersAndCodes(PackageTable& t) {
  t.add(u"\\mleft", mleft());
  // Works by putting an entry for \left in the parse's table, so it affects the \left commands
  // expanded after it.
  t.add(u"\\mleftright", std::make_shared<FunctionMacro>([](MacroExpander& ex, const Token&) {
          ex.table().set(u"\\left", mleftAsLeft());
          return TokenList{};
        }));
  t.add(u"\\mleftrightrestoredefault",
        std::make_shared<FunctionMacro>([](MacroExpander& ex, const Token&) {
          ex.table().set(u"\\left", nullptr);
          return TokenList{};
        }));
  t.add(u"\\eqno", eqno());
  t.add(u"\\leqno", eqno());
  t.add(u"\\toggle", toggle());
  t.add(u"\\unicode", unicode());
}

}  // namespace zeph::latex::pkg
