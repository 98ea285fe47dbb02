// Definition commands and the built-in LaTeX macros.
#include "zeph_latex/macros/builtins.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

#include "macros/extensions/package.h"
#include "macros/macro_helpers.h"
#include "zeph_latex/front/math_symbols.h"
#include "zeph_latex/macros/tex.h"

namespace zeph::latex {

namespace {

using Fn = FunctionMacro::Callback;
// Generated tokens carry the span their caller passes, normally that of the command that produced
// them.
Token ch(char16_t c, SourceSpan s) {
  return Token(TokenKind::character, std::u16string(1, c), s);
}

// A row of the generated colour table. An empty hex makes buildLatexMacros fall back to gray.
struct MacroColor {
  std::u16string_view name, hex;
};

#include "front/generated/macro_color_table.inc"

// ---- definition commands

TokenList def(MacroExpander& ex, const Token& command, bool global, bool expand) {
  // Read raw, so that a name which already has a meaning is not expanded before it can be
  // redefined.
  Token name = ex.popRaw();
  if (name.kind == TokenKind::eof) return {};
  if (!isNameToken(name)) {
    ex.report("invalidDefinition", u"Expected a control sequence after " + command.text, name.span);
    // The token goes back and is handled as ordinary input.
    ex.push(name);
    return {};
  }
  // Entry 0 is the text before #1 and entry i the text after #i, so there is one more entry than
  // parameters. For \def\a#1.#2;{...} they are empty, "." and ";".
  std::vector<TokenList> delimiters(1);
  int count = 0;
  std::optional<Token> hashBrace;
  for (;;) {
    Token t = ex.popRaw();
    if (t.kind == TokenKind::eof) return {};
    if (isChar(t, u'{')) break;
    if (!isChar(t, u'#')) {
      delimiters.back().push_back(t);
      continue;
    }
    Token n = ex.popRaw();
    if (n.kind == TokenKind::eof) return {};
    // In "#{" the brace itself is the last delimiter. Matching a call consumes it, so it is added
    // to the end of the body again below.
    if (isChar(n, u'{')) {
      delimiters.back().push_back(n);
      hashBrace = n;
      break;
    }
    // Parameters must come in order: with count at 0 only "1" passes, then "2". The limit of 9
    // stops the comparison from running on to the character after "9".
    if (!(n.kind == TokenKind::character && n.text.size() == 1 && n.text[0] == u'1' + count &&
          count < 9)) {
      ex.report("invalidDefinition",
                u"Parameters of " + name.text + u" must be numbered 1, 2, \u2026", n.span);
      return {};
    }
    delimiters.emplace_back();
    ++count;
  }
  // The loop above consumed the opening brace. It is put back so that readArgument sees a complete
  // group.
  ex.push(Token(TokenKind::character, u"{", command.span));
  TokenList body = ex.readArgument().tokens;
  if (hashBrace) body.push_back(*hashBrace);
  if (expand) {
    // The flag is shared by all expansion, so its old value is kept: an inner \edef must not clear
    // it for the outer one. The guard restores it when this block ends, before the macro is
    // stored.
    bool saved = expandingDefinition;
    expandingDefinition = true;
    struct Restore {
      bool v;
      ~Restore() { expandingDefinition = v; }
    } restore{saved};
    body = ex.expandTokens(body);
    for (auto& t : body) {
      // The mark protects a name during this one expansion. Without clearing it, the name would
      // stay frozen whenever the new macro is used.
      if (t.noexpand && isNameToken(t)) t.noexpand = false;
    }
  }
  // Delimiters are passed on only if at least one is not empty; otherwise the macro takes ordinary
  // arguments.
  bool anyDelimiter = false;
  for (const auto& d : delimiters) anyDelimiter |= !d.empty();
  auto macro = std::make_shared<TokenMacro>(
      count, std::move(body), std::nullopt,
      anyDelimiter ? std::optional<std::vector<TokenList>>(std::move(delimiters)) : std::nullopt);
  ex.table().set(name.text, macro, global);
  // Must follow the table entry, since it acts on a completed assignment.
  afterAssignment(ex);
  return {};
}

// Gives name the present meaning of target. A macro in the table comes first, then a register, and
// last the token itself, so a later change to target does not reach name.
void letTo(MacroExpander& ex, const Token& name, const Token& target, bool global) {
  if (target.kind == TokenKind::eof) return;
  MacroPtr d;
  // A token marked noexpand stands for itself, so its macro is not looked up.
  if (isNameToken(target) && !target.noexpand) d = ex.table()[target.text];
  if (!d && target.isControl()) {
    // A control sequence without a macro may still name a register. The name is then bound to that
    // register and gets no macro.
    if (auto r = registerOf(ex.table(), target.text)) {
      bindRegister(ex.table(), name.text, *r);
      return;
    }
  }
  if (!d) {
    // Control sequences without a meaning and marked tokens are wrapped as they are. Plain
    // characters go through letCharacter, the same way \bgroup and \egroup are made.
    if (target.isControl() || target.noexpand) {
      d = std::make_shared<LetMacro>(target);
    } else {
      d = letCharacter(target);
    }
  }
  ex.table().set(name.text, d, global);
  afterAssignment(ex);
}

TokenList let(MacroExpander& ex, const Token& command, bool global) {
  Token name = ex.popRaw();
  if (name.kind == TokenKind::eof) return {};
  if (!isNameToken(name)) {
    ex.report("invalidDefinition", u"Expected a control sequence after " + command.text, name.span);
    ex.push(name);
    return {};
  }
  // Accepts one space, an optional "=" and one more space before the target, so "\let\a=b" and
  // "\let\a = b" mean the same.
  Token t = ex.popRaw();
  if (t.kind == TokenKind::space) t = ex.popRaw();
  if (isChar(t, u'=')) {
    t = ex.popRaw();
    if (t.kind == TokenKind::space) t = ex.popRaw();
  }
  letTo(ex, name, t, global);
  return {};
}

// Looks one token past t and gives name that meaning, then returns t with the looked-at token
// still in the input. With "\futurelet\next\test*", \next means "*" when \test runs.
TokenList futurelet(MacroExpander& ex) {
  Token name = ex.popRaw();
  Token t = ex.popRaw();
  Token next = ex.peekRaw();
  if (isNameToken(name)) letTo(ex, name, next, false);
  if (t.kind == TokenKind::eof) return {};
  return TokenList{t};
}

// Reads on until it finds the command the prefix belongs to. Other prefixes are skipped, and
// macros are expanded until a definition, a register command or something else turns up.
TokenList global(MacroExpander& ex) {
  for (;;) {
    ex.skipRawSpaces();
    Token t = ex.popRaw();
    const int sourceEnd = static_cast<int>(ex.lexer().text().size());
    if (t.kind == TokenKind::eof) return {};
    // A control word that touches the end of the source may still be the start of a longer name,
    // so it is dropped without a report.
    if (t.kind == TokenKind::controlWord && t.span.end >= sourceEnd && !t.noexpand) return {};
    const auto& n = t.text;
    if (t.isControl() && !t.noexpand) {
      // \gdef and \xdef are global already; after the prefix they act just like \def and \edef.
      if (n == u"\\def" || n == u"\\gdef") return def(ex, t, true, false);
      if (n == u"\\edef" || n == u"\\xdef") return def(ex, t, true, true);
      if (n == u"\\let") return let(ex, t, true);
      if (n == u"\\global" || n == u"\\long" || n == u"\\outer" || n == u"\\protected") continue;
      if (n == u"\\futurelet") return futurelet(ex);
      if (isRegisterCommand(ex.table(), n)) return globalRegisterCommand(ex, t);
    }
    // Only token macros are expanded in search of a definition. A name let to a character stands
    // for that character and is excluded.
    MacroPtr d = ex.expandable(t) ? ex.table()[t.text] : nullptr;
    if (d && d->kind == MacroDefinition::Kind::token && !letCharacterToken(d.get())) {
      // The prefix applies to what the macro expands to (\def\DEF{\def}\global\DEF).
      ex.push(t);
      ex.expandOnce();
      continue;
    }
    // Reported when the token has no macro or is a name let to a character. Commands with their
    // own routine, such as \newcommand, go back to the input without a report.
    if (!d || dynamic_cast<const TokenMacro*>(d.get())) {
      ex.report("invalidGlobal", u"\\global must be followed by \\def, \\edef or \\let", t.span);
    }
    ex.push(t);
    return {};
  }
}

// What newcommand does when the name is or is not defined. The first two only warn and still
// define, ifMissing keeps the old meaning, and always defines without a word.
enum class Redefine { mustBeNew, mustExist, ifMissing, always };

// Reads name, count, default and body before it looks at the rule. Even a definition that is then
// dropped leaves nothing of itself in the input.
TokenList newcommand(MacroExpander& ex, const Token& command, Redefine rule) {
  // The star is accepted and has no effect.
  if (isChar(ex.peekRaw(), u'*')) ex.popRaw();
  auto name = ex.readMacroName();
  if (!name) {
    // No report at the end of the input, where the name is merely missing so far.
    if (ex.peekRaw().kind == TokenKind::eof) return {};
    ex.report("invalidDefinition", command.text + u"'s first argument must be a macro name",
              command.span);
    return {};
  }
  int count = 0;
  if (auto opt = ex.readOptionalArgument(); opt && !opt->incomplete) {
    std::u16string text = trimmedText(opt->tokens);
    auto n = parseInteger(text);
    // A count outside 0 to 9 is reported and stays 0; the macro is defined all the same.
    if (!n || *n < 0 || *n > 9) {
      ex.report("invalidDefinition", u"Invalid number of arguments: " + text, name->span);
    } else {
      count = static_cast<int>(*n);
    }
  }
  auto dflt = ex.readOptionalArgument();
  MacroArgument body = ex.readArgument();
  bool known = ex.isDefined(name->text);
  if (rule == Redefine::mustBeNew && known) {
    ex.report(
        "redefinition",
        command.text + u"{" + name->text + u"} redefines an existing command; use \\renewcommand",
        name->span, Severity::warning);
  } else if (rule == Redefine::mustExist && !known) {
    ex.report("redefinition",
              command.text + u"{" + name->text + u"} defines a new command; use \\newcommand",
              name->span, Severity::warning);
  } else if (rule == Redefine::ifMissing && known) {
    // An existing command wins, as \providecommand requires. The body has already been read by
    // now.
    return {};
  }
  std::optional<TokenList> optionalDefault;
  // A default fills the first parameter, so it means nothing when the count is 0 and is dropped.
  if (dflt && count != 0) optionalDefault = dflt->tokens;
  ex.table().set(name->text,
                 std::make_shared<TokenMacro>(count, std::move(body.tokens), optionalDefault));
  return {};
}

// \DeclareMathOperator{\foo}{foo} stores \operatorname{foo} under \foo; with a star it stores
// \operatorname*{foo}. Both arguments are read before the name is checked, so a bad name leaves no
// stray text.
TokenList declareMathOperator(MacroExpander& ex, const Token& command) {
  bool star = false;
  if (isChar(ex.peekRaw(), u'*')) {
    ex.popRaw();
    star = true;
  }
  auto name = ex.readMacroName();
  MacroArgument text = ex.readArgument();
  if (!name) return {};
  TokenList body = lexText(star ? u"\\operatorname*" : u"\\operatorname");
  body.push_back(ch(u'{', command.span));
  body.insert(body.end(), text.tokens.begin(), text.tokens.end());
  body.push_back(ch(u'}', command.span));
  ex.table().set(name->text, std::make_shared<TokenMacro>(0, std::move(body)));
  return {};
}

// Builds one of three forms. A star gives \left L X \right R, which grows with the content; the
// size \big gives \bigl L {X} \bigr R; with neither, L and R go into \mathopen and \mathclose at
// their normal size.
TokenList wrapDelimited(const TokenList& L, const TokenList& X, const TokenList& R, bool star,
                        const std::u16string& size, SourceSpan span) {
  TokenList out;
  auto append = [&](const TokenList& l) { out.insert(out.end(), l.begin(), l.end()); };
  if (star) {
    append(lexText(u"\\left"));
    append(L);
    append(X);
    append(lexText(u"\\right"));
    append(R);
  } else if (!size.empty()) {
    // The suffix makes the opening and closing variants of the size: \Big becomes \Bigl here and
    // \Bigr below.
    append(lexText(size + u"l"));
    append(L);
    out.push_back(ch(u'{', span));
    append(X);
    out.push_back(ch(u'}', span));
    append(lexText(size + u"r"));
    append(R);
  } else {
    append(lexText(u"\\mathopen"));
    out.push_back(ch(u'{', span));
    append(L);
    out.push_back(ch(u'}', span));
    out.push_back(ch(u'{', span));
    append(X);
    out.push_back(ch(u'}', span));
    append(lexText(u"\\mathclose"));
    out.push_back(ch(u'{', span));
    append(R);
    out.push_back(ch(u'}', span));
  }
  return out;
}

// Star or optional size of a paired delimiter call.
std::pair<bool, std::u16string> delimiterCallOptions(MacroExpander& ex) {
  // After a star no size is read, so a bracket that follows is content. An empty size selects the
  // plain form in wrapDelimited.
  ex.skipRawSpaces();
  if (isChar(ex.peekRaw(), u'*')) {
    ex.popRaw();
    return {true, u""};
  }
  auto size = ex.readOptionalArgument();
  return {false, size ? trimmedText(size->tokens) : u""};
}

// The new macro holds its own copies of L and R, because it is called long after this function has
// returned.
TokenList declarePairedDelimiter(MacroExpander& ex) {
  auto name = ex.readMacroName();
  TokenList L = ex.readArgument().tokens;
  TokenList R = ex.readArgument().tokens;
  if (!name) return {};
  ex.table().set(name->text, fm([L, R](MacroExpander& e, const Token& n) {
                   auto [star, size] = delimiterCallOptions(e);
                   TokenList X = e.readArgument().tokens;
                   return wrapDelimited(L, X, R, star, size, n.span);
                 }));
  return {};
}

// Takes the name, an optional count, the delimiters and a body with parameters. With prePost, P is
// read before the delimiters and Q after them, and the order of the reads must match the order in
// the source.
TokenList declarePairedDelimiterX(MacroExpander& ex, bool prePost) {
  auto name = ex.readMacroName();
  std::optional<long long> count;
  if (auto opt = ex.readOptionalArgument()) count = parseInteger(trimmedText(opt->tokens));
  TokenList P, Q;
  if (prePost) P = ex.readArgument().tokens;
  TokenList L = ex.readArgument().tokens;
  TokenList R = ex.readArgument().tokens;
  if (prePost) Q = ex.readArgument().tokens;
  TokenList B = ex.readArgument().tokens;
  if (!name) return {};
  // A missing or unreadable count means 0, and 12 becomes 9.
  int n = static_cast<int>(std::clamp(count.value_or(0), 0LL, 9LL));
  ex.table().set(name->text, fm([n, P, L, R, Q, B](MacroExpander& e, const Token& self) {
                   auto [star, size] = delimiterCallOptions(e);
                   std::vector<TokenList> args;
                   // Arguments follow the star or size, so they can be read only after
                   // delimiterCallOptions.
                   for (int i = 0; i < n; ++i) args.push_back(e.readArgument().tokens);
                   TokenList body;
                   for (std::size_t i = 0; i < B.size(); ++i) {
                     const Token& t = B[i];
                     // Puts in the argument for "#k" when k is between 1 and n; any other "#"
                     // stays as it is. Inserted tokens are not looked at again, so a "#" inside an
                     // argument is never replaced.
                     if (isChar(t, u'#') && i + 1 < B.size()) {
                       auto k = parseInteger(B[i + 1].text);
                       if (k && *k >= 1 && *k <= n) {
                         body.insert(body.end(), args[*k - 1].begin(), args[*k - 1].end());
                         ++i;
                         continue;
                       }
                     }
                     // Lets a bar in the body follow the outer delimiters: \middle with a star,
                     // otherwise the size given in the call.
                     if (t.isControl() && t.text == u"\\delimsize") {
                       TokenList s = star ? lexText(u"\\middle") : lexText(size);
                       body.insert(body.end(), s.begin(), s.end());
                       continue;
                     }
                     body.push_back(t);
                   }
                   // P and Q stay outside the delimiters, so they do not affect their height.
                   TokenList out = P;
                   TokenList w = wrapDelimited(L, body, R, star, size, self.span);
                   out.insert(out.end(), w.begin(), w.end());
                   out.insert(out.end(), Q.begin(), Q.end());
                   return out;
                 }));
  return {};
}

// Column types are kept as state under their own key and not as macros, so a type called "L"
// cannot clash with a command.
TokenList newcolumntype(MacroExpander& ex) {
  std::u16string name = trimmedText(ex.readArgument().tokens);
  auto opt = ex.readOptionalArgument();
  MacroArgument expansion = ex.readArgument();
  // An unfinished definition leaves any earlier one with this name in place.
  if (name.empty() || expansion.incomplete) return {};
  long long n = opt ? parseInteger(trimmedText(opt->tokens)).value_or(0) : 0;
  n = std::clamp(n, 0LL, 9LL);
  const std::string key = stateKey("coltype:", name);
  ex.table().setState(key, std::shared_ptr<const TokenMacro>(std::make_shared<TokenMacro>(
                               static_cast<int>(n), std::move(expansion.tokens))));
  return {};
}

// ---- routines of the built-in macros

TokenList charCommand(MacroExpander& ex, const Token& t) {
  // Accepts a decimal, octal or hexadecimal code, or a backquote and a character: \char65,
  // \char'101, \char"41 and \char`A all give "A".
  ex.skipRawSpaces();
  Token p = ex.popRaw();
  int base = 10;
  // Turns a code into one token. Codes past 0x10FFFF and lone surrogates are reported; codes from
  // 0x10000 up become a pair, as 0x1F600 becomes D83D DE00.
  auto yield = [&](long long code) -> TokenList {
    if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      ex.report("invalidChar", u"\\char needs a character code", t.span);
      return {};
    }
    std::u16string s;
    if (code >= 0x10000) {
      code -= 0x10000;
      s.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      s.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      s.push_back(static_cast<char16_t>(code));
    }
    Token c(TokenKind::character, s, t.span);
    // Some characters are macro names themselves, such as "~". The mark makes \char126 yield the
    // character and not its macro.
    c.noexpand = true;
    return TokenList{c};
  };
  if (isChar(p, u'`')) {
    Token c = ex.popRaw();
    if (c.kind == TokenKind::eof || c.text.empty()) return {};
    // An escaped character counts without its backslash, so \char`\% gives the code of "%".
    if (c.kind == TokenKind::controlSymbol && c.text.size() == 2) return yield(c.text[1]);
    char16_t first = c.text[0];
    // Joins a surrogate pair into one code; yield splits it again.
    if (first >= 0xD800 && first < 0xDC00 && c.text.size() > 1) {
      return yield(0x10000 + ((first - 0xD800) << 10) + (c.text[1] - 0xDC00));
    }
    return yield(first);
  }
  if (isChar(p, u'\'')) {
    base = 8;
    p = ex.popRaw();
  } else if (isChar(p, u'"')) {
    base = 16;
    p = ex.popRaw();
  }
  // Value of a digit in the chosen base, or -1. A digit too large for the base ends the number: in
  // \char'18 only the 1 is read.
  auto digit = [base](const Token& d) {
    if (d.kind != TokenKind::character || d.text.size() != 1) return -1;
    char16_t c = d.text[0];
    int v = c >= u'0' && c <= u'9'   ? c - u'0'
            : c >= u'A' && c <= u'F' ? c - u'A' + 10
            : c >= u'a' && c <= u'f' ? c - u'a' + 10
                                     : -1;
    return v < base ? v : -1;
  };
  long long value = 0;
  bool any = false;
  if (digit(p) >= 0) {
    any = true;
    value = digit(p);
    while (digit(ex.peekRaw()) >= 0) {
      // The cap keeps a long number from overflowing. It lies far above 0x10FFFF, so yield still
      // rejects the result.
      value = std::min(value * base + digit(ex.popRaw()), 0x7FFFFFFFLL);
    }
    // One space after the number only ends it and is not typeset, as in TeX.
    if (ex.peekRaw().kind == TokenKind::space) ex.popRaw();
  } else if (p.kind != TokenKind::eof) {
    // What is not a digit was never part of the number and goes back to the input.
    ex.push(p);
  }
  if (!any) {
    if (ex.peekRaw().kind == TokenKind::eof) return {};
    ex.report("invalidChar", u"\\char needs a character code", t.span);
    return {};
  }
  return yield(value);
}

// Picks raised or low dots by what follows: "\dots +" gives \cdots and "\dots ," gives \ldots. The
// next token is only looked at, but spaces before it are consumed. Integral signs are tested by
// name, ahead of the symbol table.
TokenList dots(MacroExpander& ex) {
  if (ex.mode == Mode::text) return lexText(u"\\textellipsis");
  ex.skipRawSpaces();
  Token t = ex.peekRaw();
  bool c = false;
  if (t.isControl()) {
    if (t.text == u"\\int" || t.text == u"\\iint" || t.text == u"\\iiint" || t.text == u"\\oint") {
      c = true;
    } else if (const SymbolInfo* s = mathSymbols().find(t.text)) {
      c = s->atom == AtomType::bin || s->atom == AtomType::rel || s->atom == AtomType::op;
    }
  } else if (t.kind == TokenKind::character) {
    AtomType a = atomForCharacter(t.text);
    c = a == AtomType::bin || a == AtomType::rel;
  }
  return lexText(c ? u"\\cdots" : u"\\ldots");
}

// Adds a space unless the input ends, or a space, closing punctuation or one of a few commands
// comes next. Before "," there is none, before "a" there is one. In math it does nothing.
TokenList xspace(MacroExpander& ex, const Token& self) {
  if (ex.mode == Mode::math) return {};
  Token t = ex.peekRaw();
  if (t.kind == TokenKind::eof || t.kind == TokenKind::space) return {};
  if (t.kind == TokenKind::character && t.text.size() == 1 &&
      std::u16string_view(u",.'/?;:!~-){}$\"").find(t.text[0]) != std::u16string_view::npos)
    return {};
  if (t.isControl() && (t.text == u"\\ " || t.text == u"\\/" || t.text == u"\\\\" ||
                        t.text == u"\\space" || t.text == u"\\footnote"))
    return {};
  return TokenList{Token(TokenKind::space, u" ", self.span)};
}

// A whole decimal number: sign, digits with an optional fraction, an optional exponent.
std::optional<double> decimalNumber(std::u16string_view text) {
  // Any text that is not one number as a whole gives none, which lets fontsize try it as a length.
  // The string is checked in full first, since from_chars would stop quietly at the first
  // character it cannot use.
  if (text.empty() || text.size() > 64) return std::nullopt;
  std::string s;
  for (char16_t c : text) {
    // Must come before the narrowing cast, which could turn another character into a digit.
    if (c > 0x7F) return std::nullopt;
    s += static_cast<char>(c);
  }
  // The sign is skipped here and put back at the end: "-1.5e2" is read as 150 and returned as
  // -150.
  std::size_t i = s[0] == '+' || s[0] == '-' ? 1 : 0;
  std::size_t mantissa = i, digits = 0;
  while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) != 0)) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) != 0)) ++i, ++digits;
  }
  // "5." and ".5" pass, while "." has no digit at all and fails.
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t e = i + 1;
    if (e < s.size() && (s[e] == '+' || s[e] == '-')) ++e;
    std::size_t from = e;
    while (e < s.size() && (std::isdigit(static_cast<unsigned char>(s[e])) != 0)) ++e;
    // An exponent needs a digit, so "1e" and "1e+" are no numbers.
    if (e == from) return std::nullopt;
    i = e;
  }
  // Leftover characters mean it was something else, such as "12pt".
  if (i != s.size()) return std::nullopt;
  // from_chars takes no "+" and reads the exponent sign itself.
  double v = 0;
  auto [p, ec] = std::from_chars(s.data() + mantissa, s.data() + s.size(), v);
  if (ec == std::errc::result_out_of_range) {
    // Clamped to TeX's largest dimension, so that distances between sizes stay exact.
    v = s.find("e-") != std::string::npos || s.find("E-") != std::string::npos ? 0 : 16384;
  } else if (ec != std::errc() || p != s.data() + s.size()) {
    return std::nullopt;
  }
  // The same ceiling holds for values that fit a double: 20000 becomes 16384. The sign is applied
  // afterwards, so negative sizes are limited as well.
  v = std::min(v, 16384.0);
  return s[0] == '-' ? -v : v;
}

// Chooses the named size nearest to the one asked for. The second argument, the line distance, is
// read and dropped.
TokenList fontsize(MacroExpander& ex, const Token& t) {
  MacroArgument size = ex.readArgument();
  ex.readArgument();
  if (ex.atEnd) return {};
  std::u16string text = trimmedText(size.tokens);
  // Stays at 10 when the text is neither a number nor a length, which leads to \normalsize.
  double pts = 10;
  if (auto n = decimalNumber(text)) {
    pts = *n;
  } else if (auto g =
                 scanTokens(ex, size.tokens, t.span, [](TexScanner& s) { return s.scanGlue(); })) {
    pts = g->natural.pointValue();
  }
  static const std::pair<const char16_t*, double> sizes[] = {
      {u"\\tiny", 5},        {u"\\scriptsize", 7}, {u"\\footnotesize", 8}, {u"\\small", 9},
      {u"\\normalsize", 10}, {u"\\large", 12},     {u"\\Large", 14.4},     {u"\\LARGE", 17.28},
      {u"\\huge", 20.74},    {u"\\Huge", 24.88}};
  // The search starts at \normalsize and only a strictly smaller distance replaces it. A size of
  // 11 is as near to 10 as to 12 and stays \normalsize; 6 lies between 5 and 7 and gives \tiny.
  std::size_t best = 4;
  double bestDistance = std::abs(pts - 10);
  for (std::size_t i = 0; i < std::size(sizes); ++i) {
    double d = std::abs(pts - sizes[i].second);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return lexAt(sizes[best].first, t.span);
}

// Maps a font name to a font command: 0 is the family, 1 the series, anything else the shape. An
// unknown name gives no tokens, so the current font stays.
TokenList fontAttribute(MacroExpander& ex, const Token& t, int attribute) {
  std::u16string v = trimmedText(ex.readArgument().tokens);
  if (ex.atEnd) return {};
  const char16_t* cmd = nullptr;
  auto in = [&](std::initializer_list<const char16_t*> l) {
    for (auto* x : l) {
      if (v == x) return true;
    }
    return false;
  };
  if (attribute == 0) {
    if (in({u"cmr", u"lmr", u"ptm", u"txr", u"pxr"}))
      cmd = u"\\rmfamily";
    else if (in({u"cmss", u"lmss", u"phv"}))
      cmd = u"\\sffamily";
    else if (in({u"cmtt", u"lmtt", u"pcr"}))
      cmd = u"\\ttfamily";
  } else if (attribute == 1) {
    if (in({u"b", u"bx", u"sb", u"eb", u"ub"}))
      cmd = u"\\bfseries";
    else if (in({u"m", u"n"}))
      cmd = u"\\mdseries";
  } else {
    if (v == u"it")
      cmd = u"\\itshape";
    else if (v == u"sl")
      cmd = u"\\slshape";
    else if (v == u"sc")
      cmd = u"\\scshape";
    else if (in({u"n", u"up"}))
      cmd = u"\\upshape";
  }
  return cmd ? lexAt(cmd, t.span) : TokenList{};
}

// Builds \mbox or \fbox around the content. A given width is made from \hspace plus content that
// takes up no width itself, so the box keeps its width even when the content is wider.
TokenList makebox(MacroExpander& ex, const Token& t, const char16_t* box) {
  auto W = ex.readOptionalArgument();
  std::optional<MacroArgument> P;
  // A position makes sense only after a width, so a bracket is read as one only then.
  if (W) P = ex.readOptionalArgument();
  if ((W && W->incomplete) || (P && P->incomplete)) return {};
  MacroArgument C = ex.readArgument();
  TokenList out = lexAt(box, t.span);
  auto append = [&](const TokenList& l) { out.insert(out.end(), l.begin(), l.end()); };
  auto open = [&] { out.push_back(ch(u'{', t.span)); };
  auto close = [&] { out.push_back(ch(u'}', t.span)); };
  open();
  // The argument never closed, so its tokens are passed on and the box is left open too.
  if (C.incomplete) {
    append(C.tokens);
    return out;
  }
  bool plain = !W || W->tokens.empty();
  if (W) {
    // Widths that refer to the content's own size are not worked out; the box then takes its
    // natural width.
    for (const auto& tok : W->tokens) {
      if (tok.text == u"\\width" || tok.text == u"\\height" || tok.text == u"\\depth" ||
          tok.text == u"\\totalheight")
        plain = true;
    }
  }
  if (plain) {
    append(C.tokens);
    close();
    return out;
  }
  // Centred by default, and for any letter other than "l" or "r".
  std::u16string pos = P ? trimmedText(P->tokens) : u"c";
  auto group = [&](const char16_t* cmd, const TokenList& content) {
    append(lexAt(cmd, t.span));
    open();
    append(content);
    close();
  };
  // \rlap sets the content to the right without moving on, and \hspace then supplies the full
  // width. For "r" the space comes first and \llap reaches back over it.
  if (pos == u"l") {
    group(u"\\rlap", C.tokens);
    group(u"\\hspace", W->tokens);
  } else if (pos == u"r") {
    group(u"\\hspace", W->tokens);
    group(u"\\llap", C.tokens);
  } else {
    // Half the width goes on each side of \clap, so a width of 4cm gives 2cm twice. \dimexpr lets
    // the width be an expression, and \relax marks where it ends.
    TokenList H = lexAt(u"0.5\\dimexpr", t.span);
    H.insert(H.end(), W->tokens.begin(), W->tokens.end());
    TokenList relax = lexAt(u"\\relax", t.span);
    H.insert(H.end(), relax.begin(), relax.end());
    group(u"\\hspace", H);
    group(u"\\clap", C.tokens);
    group(u"\\hspace", H);
  }
  close();
  return out;
}

// Rewrites the box as a minipage, keeping the position, width and content. The second and third
// optional arguments are read and dropped, and are looked for only if the first is there.
TokenList parbox(MacroExpander& ex, const Token& t) {
  auto pos = ex.readOptionalArgument();
  if (pos) {
    ex.readOptionalArgument();
    ex.readOptionalArgument();
  }
  MacroArgument width = ex.readArgument();
  if (width.incomplete) return {};
  MacroArgument content = ex.readArgument();
  TokenList out = lexAt(u"\\begin{minipage}", t.span);
  auto append = [&](const TokenList& l) { out.insert(out.end(), l.begin(), l.end()); };
  if (pos) {
    out.push_back(ch(u'[', t.span));
    append(pos->tokens);
    out.push_back(ch(u']', t.span));
  }
  out.push_back(ch(u'{', t.span));
  append(width.tokens);
  out.push_back(ch(u'}', t.span));
  append(content.tokens);
  append(lexAt(u"\\end{minipage}", t.span));
  return out;
}

// Makes a macro that puts its argument between open and close and turns bars into the separator.
// With all unset only the first bar changes: \set{x|y|z} gets one \mid and keeps the second bar.
MacroPtr braketSet(const char16_t* open, const char16_t* separator, const char16_t* close,
                   bool all) {
  std::u16string o = open, s = separator, c = close;
  return fm([o, s, c, all](MacroExpander& ex, const Token& t) {
    MacroArgument a = ex.readArgument();
    // The delimiters take a span from the command to the end of its argument, so they stand for
    // the whole call.
    SourceSpan span(t.span.start, std::max(t.span.end, a.end));
    TokenList out = lexAt(o, span);
    int depth = 0;
    bool replaced = false;
    for (const auto& tok : a.tokens) {
      if (isChar(tok, u'{'))
        ++depth;
      else if (isChar(tok, u'}'))
        --depth;
      // Only bars outside inner braces count, so {|x|} within the argument keeps its bars.
      if (depth == 0 && isChar(tok, u'|') && (all || !replaced)) {
        TokenList sep = lexAt(s, tok.span);
        out.insert(out.end(), sep.begin(), sep.end());
        replaced = true;
        continue;
      }
      out.push_back(tok);
    }
    // Without the end of the argument no closing delimiter is added.
    if (!a.incomplete) {
      TokenList cl = lexAt(c, span);
      out.insert(out.end(), cl.begin(), cl.end());
    }
    return out;
  });
}

struct Entry {
  std::u16string name;
  MacroPtr def;
};

std::vector<Entry> buildLatexMacros() {
  std::vector<Entry> e;
  auto add = [&](std::u16string n, MacroPtr d) { e.push_back({std::move(n), std::move(d)}); };
  // Defines a macro from its LaTeX source. The argument count may be left out where the source
  // shows it.
  auto text = [&](std::u16string n, std::u16string src, std::optional<int> args = {}) {
    add(std::move(n), TokenMacro::parse(std::move(src), args));
  };
  add(u"\\def", fm([](MacroExpander& ex, const Token& t) { return def(ex, t, false, false); }));
  add(u"\\gdef", fm([](MacroExpander& ex, const Token& t) { return def(ex, t, true, false); }));
  add(u"\\edef", fm([](MacroExpander& ex, const Token& t) { return def(ex, t, false, true); }));
  add(u"\\xdef", fm([](MacroExpander& ex, const Token& t) { return def(ex, t, true, true); }));
  add(u"\\global", fm([](MacroExpander& ex, const Token&) { return global(ex); }));
  add(u"\\show", fm([](MacroExpander& ex, const Token&) {
        ex.skipRawSpaces();
        if (ex.peekRaw().kind != TokenKind::eof) ex.popRaw();
        return TokenList{};
      }));
  // Shared by the commands that print a message: the argument is read and nothing is typeset.
  auto drop = fm([](MacroExpander& ex, const Token&) {
    ex.readArgument();
    return TokenList{};
  });
  add(u"\\message", drop);
  add(u"\\errmessage", drop);
  add(u"\\let", fm([](MacroExpander& ex, const Token& t) { return let(ex, t, false); }));
  add(u"\\futurelet", fm([](MacroExpander& ex, const Token&) { return futurelet(ex); }));
  add(u"\\newcommand",
      fm([](MacroExpander& ex, const Token& t) { return newcommand(ex, t, Redefine::mustBeNew); }));
  add(u"\\renewcommand",
      fm([](MacroExpander& ex, const Token& t) { return newcommand(ex, t, Redefine::mustExist); }));
  add(u"\\providecommand",
      fm([](MacroExpander& ex, const Token& t) { return newcommand(ex, t, Redefine::ifMissing); }));
  add(u"\\DeclareRobustCommand",
      fm([](MacroExpander& ex, const Token& t) { return newcommand(ex, t, Redefine::always); }));
  add(u"\\DeclareMathOperator", fm(declareMathOperator));
  add(u"\\DeclarePairedDelimiter",
      fm([](MacroExpander& ex, const Token&) { return declarePairedDelimiter(ex); }));
  add(u"\\DeclarePairedDelimiterX",
      fm([](MacroExpander& ex, const Token&) { return declarePairedDelimiterX(ex, false); }));
  add(u"\\DeclarePairedDelimiterXPP",
      fm([](MacroExpander& ex, const Token&) { return declarePairedDelimiterX(ex, true); }));
  // Gives nothing on its own; declarePairedDelimiterX replaces the token in its bodies.
  text(u"\\delimsize", u"");
  // The first token is held back while the next one is expanded once, then put in front of the
  // result.
  add(u"\\expandafter", fm([](MacroExpander& ex, const Token&) {
        Token a = ex.popRaw();
        ex.expandOnce();
        if (a.kind != TokenKind::eof) ex.push(a);
        return TokenList{};
      }));
  add(u"\\noexpand", fm([](MacroExpander& ex, const Token&) {
        Token a = ex.popRaw();
        if (a.kind == TokenKind::eof) return TokenList{};
        // Only a token that could expand needs the mark; others are returned unchanged.
        return TokenList{ex.expandable(a) ? a.asNoexpand() : a};
      }));
  add(u"\\@ifstar", fm([](MacroExpander& ex, const Token&) {
        // Both branches are read before the star is looked for, because it comes after them:
        // \@ifstar{A}{B}* gives A and consumes the star.
        TokenList yes = ex.readArgument().tokens;
        TokenList no = ex.readArgument().tokens;
        ex.skipRawSpaces();
        if (isChar(ex.peekRaw(), u'*')) {
          ex.popRaw();
          return yes;
        }
        return no;
      }));
  add(u"\\@ifnextchar", fm([](MacroExpander& ex, const Token&) {
        TokenList c = ex.readArgument().tokens;
        TokenList yes = ex.readArgument().tokens;
        TokenList no = ex.readArgument().tokens;
        ex.skipRawSpaces();
        Token next = ex.peekRaw();
        // Kind and text must both agree, and the argument must be a single token. The matching
        // token stays in the input, unlike the star of \@ifstar.
        bool match = c.size() == 1 && next.kind != TokenKind::eof && next.kind == c[0].kind &&
                     next.text == c[0].text;
        return match ? yes : no;
      }));
  // The count is given because the source shows only #1, yet the second argument has to be
  // consumed as well.
  text(u"\\@firstoftwo", u"#1", 2);
  text(u"\\@secondoftwo", u"#2");
  add(u"\\TextOrMath", fm([](MacroExpander& ex, const Token&) {
        TokenList a = ex.readArgument().tokens;
        TokenList b = ex.readArgument().tokens;
        // The choice is made when the macro expands, by the mode at that moment.
        return ex.mode == Mode::text ? a : b;
      }));
  add(u"\\char", fm(charCommand));
  text(u"~", u"\\nobreakspace");
  text(u"\\iff", u"\\;\\Longleftrightarrow\\;");
  // The first of the two parameters is optional and empty by default. Only the second is shown, on
  // a line of its own.
  add(u"\\caption", TokenMacro::parse(u"\\\\\\text{#2}\\\\", 2, TokenList{}));
  for (auto n : {u"\\centering", u"\\raggedright", u"\\raggedleft", u"\\arraybackslash"})
    text(n, u"");
  // In text the script needs math mode of its own. In math the empty group gives it a base, so it
  // does not attach to what stands before.
  text(u"\\textsuperscript", u"\\TextOrMath{$^{\\text{#1}}$}{{}^{\\text{#1}}}", 1);
  text(u"\\textsubscript", u"\\TextOrMath{$_{\\text{#1}}$}{{}_{\\text{#1}}}", 1);
  text(u"\\vfill", u"");
  text(u"\\implies", u"\\;\\Longrightarrow\\;");
  text(u"\\impliedby", u"\\;\\Longleftarrow\\;");
  text(u"\\thinspace", u"\\,");
  text(u"\\medspace", u"\\:");
  text(u"\\thickspace", u"\\;");
  text(u"\\negthinspace", u"\\!");
  text(u"\\mathstrut", u"\\vphantom{(}");
  text(u"\\strut", u"\\vphantom{(}");
  text(u"\\hdots", u"\\ldots");
  text(u"\\dotsb", u"\\cdots");
  text(u"\\dotsm", u"\\cdots");
  text(u"\\dotsi", u"\\!\\cdots");
  text(u"\\dotsc", u"\\ldots");
  text(u"\\dotso", u"\\ldots");
  text(u"\\dotsx", u"\\ldots");
  add(u"\\dots", fm([](MacroExpander& ex, const Token&) { return dots(ex); }));
  for (auto n : {u"\\DOTSB", u"\\DOTSI", u"\\DOTSX"}) text(n, u"");
  // The choices are for display, text, script and the smallest style. TeX leaves out the space
  // around binary operators in the last two, so 5mu is added there and just 1mu in the others.
  text(u"\\bmod",
       u"\\mathchoice{\\mskip1mu}{\\mskip1mu}{\\mskip5mu}{\\mskip5mu}\\mathbin{\\mathrm{mod}}"
       u"\\penalty900\\mathchoice{\\mskip1mu}{\\mskip1mu}{\\mskip5mu}{\\mskip5mu}");
  // The gap before the bracket is 18mu in display style and 8mu elsewhere, and a line may break
  // ahead of it. \pmod uses this macro.
  text(u"\\pod", u"\\allowbreak\\mathchoice{\\mkern18mu}{\\mkern8mu}{\\mkern8mu}{\\mkern8mu}(#1)");
  text(u"\\pmod", u"\\pod{\\mathrm{mod}\\mkern6mu#1}");
  text(u"\\mod",
       u"\\allowbreak\\mathchoice{\\mkern18mu}{\\mkern12mu}{\\mkern12mu}{\\mkern12mu}"
       u"\\operatorname{mod}\\,\\,#1");
  text(u"\\argmax", u"\\operatorname*{arg\\,max}");
  text(u"\\argmin", u"\\operatorname*{arg\\,min}");
  text(u"\\plim", u"\\mathop{\\operatorname{plim}}\\limits");
  text(u"\\injlim", u"\\operatorname*{inj\\,lim}");
  text(u"\\projlim", u"\\operatorname*{proj\\,lim}");
  text(u"\\varlimsup", u"\\mathop{\\overline{\\mathrm{lim}}}\\limits");
  text(u"\\varliminf", u"\\mathop{\\underline{\\mathrm{lim}}}\\limits");
  text(u"\\varinjlim", u"\\mathop{\\underrightarrow{\\mathrm{lim}}}\\limits");
  text(u"\\varprojlim", u"\\mathop{\\underleftarrow{\\mathrm{lim}}}\\limits");
  text(u"\\TeX", u"\\textrm{T\\kern-.1667em\\raisebox{-.5ex}{E}\\kern-.125em X}");
  text(u"\\LaTeX", u"\\textrm{L\\kern-.36em\\raisebox{.21em}{\\scriptsize A}\\kern-.15em\\TeX}");
  text(u"\\KaTeX", u"\\textrm{K\\kern-.17em\\raisebox{.21em}{\\scriptsize A}\\kern-.15em\\TeX}");
  text(u"\\bra", u"\\mathinner{\\langle{#1}|}");
  text(u"\\ket", u"\\mathinner{|{#1}\\rangle}");
  text(u"\\braket", u"\\mathinner{\\langle{#1}\\rangle}");
  // The capitalised forms use \left and \right and so grow with their content; \bra and \ket keep
  // a fixed size.
  text(u"\\Bra", u"\\left\\langle#1\\right|");
  text(u"\\Ket", u"\\left|#1\\right\\rangle");
  add(u"\\Braket",
      braketSet(u"\\left\\langle ", u"\\,\\middle\\vert\\,", u"\\right\\rangle ", true));
  add(u"\\set", braketSet(u"\\{\\,", u"\\mid ", u"\\,\\}", false));
  add(u"\\Set", braketSet(u"\\left\\{\\:", u"\\;\\middle\\vert\\;", u"\\:\\right\\}", false));
  text(u"\\ensuremath", u"\\TextOrMath{$#1$}{#1}", 1);
  text(u"\\protect", u"");
  text(u"\\makeatletter", u"");
  text(u"\\makeatother", u"");
  text(u"\\LaTeXe", u"\\textrm{\\LaTeX\\kern.15em 2$_{\\textstyle\\varepsilon}$}");
  text(u"\\BibTeX", u"\\textrm{B\\kern-.05em\\textsc{i\\kern-.025em b}\\kern-.08em\\TeX}");
  text(u"\\pageref", u"\\textbf{??}", 1);
  add(u"\\xspace", fm(xspace));
  text(u"\\sp", u"^");
  text(u"\\sb", u"_");
  text(u"\\Tiny", u"\\tiny");
  add(u"\\fontsize", fm(fontsize));
  text(u"\\selectfont", u"");
  add(u"\\fontfamily",
      fm([](MacroExpander& ex, const Token& t) { return fontAttribute(ex, t, 0); }));
  add(u"\\fontseries",
      fm([](MacroExpander& ex, const Token& t) { return fontAttribute(ex, t, 1); }));
  add(u"\\fontshape",
      fm([](MacroExpander& ex, const Token& t) { return fontAttribute(ex, t, 2); }));
  add(u"\\usefont", fm([](MacroExpander& ex, const Token& t) {
        // The encoding is dropped. The other three arguments must be read in the order family,
        // series, shape: {T1}{phv}{b}{it} gives \sffamily\bfseries\itshape.
        ex.readArgument();
        TokenList out = fontAttribute(ex, t, 0);
        TokenList s = fontAttribute(ex, t, 1);
        out.insert(out.end(), s.begin(), s.end());
        s = fontAttribute(ex, t, 2);
        out.insert(out.end(), s.begin(), s.end());
        return out;
      }));
  // The count makes the macro consume its argument although nothing is typeset.
  text(u"\\fontencoding", u"", 1);
  add(u"\\mathversion", fm([](MacroExpander& ex, const Token&) {
        std::u16string v = trimmedText(ex.readArgument().tokens);
        if (ex.atEnd) return TokenList{};
        // Any version other than bold switches back to normal weight.
        return lexText(v == u"bold" ? u"\\boldmath" : u"\\unboldmath");
      }));
  add(u"\\makebox",
      fm([](MacroExpander& ex, const Token& t) { return makebox(ex, t, u"\\mbox"); }));
  add(u"\\framebox",
      fm([](MacroExpander& ex, const Token& t) { return makebox(ex, t, u"\\fbox"); }));
  add(u"\\parbox", fm(parbox));
  text(u"\\extracolsep", u"", 1);
  add(u"\\newcolumntype", fm([](MacroExpander& ex, const Token&) { return newcolumntype(ex); }));
  text(u"\\smallskip", u"\\vspace{\\smallskipamount}");
  text(u"\\medskip", u"\\vspace{\\medskipamount}");
  text(u"\\bigskip", u"\\vspace{\\bigskipamount}");
  add(u"\\openup", fm([](MacroExpander& ex, const Token&) {
        TexScanner sc(ex);
        if (auto d = sc.scanDimen()) {
          const RegisterRef* jot = builtinRegister(u"\\jot");
          // Uses what \jot is bound to now, or else the built-in register. The fallback is read in
          // either case, so builtinRegister must know \jot.
          auto ref = registerOf(ex.table(), u"\\jot").value_or(*jot);
          if (ref.kind == RegisterKind::dimen) {
            // Adds to the present value, so repeated calls add up.
            setRegister(ex.table(), ref, asLength(registerValue(ex.table(), ref)) + *d);
          }
        }
        return TokenList{};
      }));
  text(u"\\hidewidth", u"");
  text(u"\\oldstyle", u"");
  text(u"\\slash", u"/");
  {
    // \over separates the two arguments, as in "\buildrel a \over =". The list has the layout that
    // def builds: nothing before #1, \over after it, nothing after #2.
    Token over(TokenKind::controlWord, u"\\over", SourceSpan());
    add(u"\\buildrel", TokenMacro::parse(u"\\mathrel{\\mathop{\\kern0pt #2}\\limits^{#1}}", 2,
                                         std::nullopt, std::vector<TokenList>{{}, {over}, {}}));
  }
  text(u"\\crcr", u"\\cr");
  add(u"\\bgroup", letCharacter(Token(TokenKind::character, u"{", SourceSpan())));
  add(u"\\egroup", letCharacter(Token(TokenKind::character, u"}", SourceSpan())));
  text(u"\\textcopyright", u"\\text{\u00A9}");
  text(u"\\registered", u"\\text{\u00AE}");
  text(u"\\Rule", u"\\rule{#1}{#2}");
  text(u"\\angln", u"\\angl{n}");
  // #1 is the sign, #2 the math length and #3 the text length: \tmspace+{3mu}{.1667em} gives
  // \mskip+3mu in math. \relax keeps the length from reading on into what follows.
  text(u"\\tmspace", u"\\TextOrMath{\\kern#1#3}{\\mskip#1#2}\\relax");
  // Each colour name becomes a command that colours its one argument.
  for (const MacroColor& c : kMacroColors) {
    std::u16string body = c.hex.empty() ? std::u16string(u"\\textcolor{gray}{#1}")
                                        : u"\\textcolor[HTML]{" + std::u16string(c.hex) + u"}{#1}";
    // GCC 12 sees an overlapping copy inside libstdc++'s inlined string insert or assign
    // (its bug 105329); the buffers never overlap.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    text(u"\\" + std::u16string(c.name), body);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
  }
  // Defines the colour when the name has none yet.
  add(u"\\providecolor", pkg::providecolorDefinition());
  return e;
}

// Built once, on first use; the list of names and the full map share the same definitions.
const std::vector<Entry>& latexMacros() {
  static const std::vector<Entry> e = buildLatexMacros();
  return e;
}

}  // namespace

// Names from this list alone, in the order they were added. Those from the TeX, xparse and math
// character tables are not included.
const std::vector<std::u16string>& builtinLatexMacroNames() {
  static const std::vector<std::u16string> names = [] {
    std::vector<std::u16string> n;
    for (const auto& e : latexMacros()) n.push_back(e.name);
    return n;
  }();
  return names;
}

// Later tables replace earlier entries of the same name, so the order matters: TeX first, then
// xparse, math characters, and last the LaTeX macros of this list, which win.
const MacroMapPtr& builtinMacros() {
  static const MacroMapPtr map = [] {
    auto m = std::make_shared<MacroMap>(texMacros());
    for (const auto& [k, v] : xparseMacros()) (*m)[k] = v;
    for (const auto& [k, v] : mathCharMacros()) (*m)[k] = v;
    for (const auto& e : latexMacros()) (*m)[e.name] = e.def;
    return MacroMapPtr(m);
  }();
  return map;
}

}  // namespace zeph::latex
