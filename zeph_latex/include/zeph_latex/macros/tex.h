/*
 * Models TeX quantities as values and reads them from a token stream. A TexScanner pulls tokens
 * through the MacroExpander it is bound to and returns integers, lengths or glue, which TexValue
 * can carry as one type alongside token lists. The register functions take the MacroTable as a
 * parameter, so register contents belong to one parse and not to this header. scanTokens runs the
 * same scanner over a token list already in hand, by way of the expander's own queue.
 */
#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "zeph_latex/front/dimension.h"
#include "zeph_latex/macros/expander.h"

namespace zeph::latex {

// A TeX length: absolute points plus font-relative and box-relative parts.
struct TexLength {
  // The parts are kept apart, so a length of 3pt plus 2em holds pt = 3 and em = 2 and its
  // font-relative part can still be resolved later.
  double pt = 0, em = 0, ex = 0, mu = 0, height = 0, depth = 0, width = 0;
  std::optional<Dimension> source;  // as written; takes no part in equality

  static TexLength of(LengthUnit unit, double value);
  static TexLength fromDimension(Dimension d) { return of(d.unit, d.value); }
  static TexLength points(double p) {
    TexLength l;
    l.pt = p;
    return l;
  }

  // Uses a fixed em of 10pt, with 18mu to the em: pt = 1, em = 2, mu = 9 gives 1 + 20 + 5 = 26.
  // The box-relative height, depth and width add nothing here.
  double pointValue() const { return pt + em * 10 + ex * 4.30554 + (mu * 10) / 18; }
  bool isZero() const;
  TexLength operator+(const TexLength& o) const;
  TexLength scale(double factor) const;
  Dimension toDimension() const;
  std::u16string toTex() const;
  // Compares part by part and exactly, so 10pt and 1em are unequal although pointValue() gives 10
  // for both.
  bool operator==(const TexLength& o) const {
    return pt == o.pt && em == o.em && ex == o.ex && mu == o.mu && height == o.height &&
           depth == o.depth && width == o.width;
  }
};

struct TexGlue {
  TexLength natural;
  double stretch = 0;
  int stretchOrder = 0;
  double shrink = 0;
  int shrinkOrder = 0;

  TexGlue operator+(const TexGlue& o) const;
  TexGlue scale(double factor) const;
  std::u16string toTex(bool mu = false) const;
  // Goes through TexLength's own equality for the natural part, so the written form is ignored
  // here too. The orders count even when the stretch or shrink is zero.
  bool operator==(const TexGlue&) const = default;
};

// "345.0", "0.33333"
std::u16string texNumber(double x);

// Integer, length, glue or token list; monostate for nothing.
using TexValue = std::variant<std::monostate, long long, TexLength, TexGlue, TokenList>;
long long asInt(const TexValue& v);
TexLength asLength(const TexValue& v);
TexGlue asGlue(const TexValue& v);
// Nearest integer, halves away from zero, saturating at the 64-bit range (NaN gives 0).
long long roundSaturating(double x);

// ---- registers

enum class RegisterKind { count, dimen, skip, muskip, toks, chardef, mathchardef };

struct RegisterRef {
  RegisterKind kind = RegisterKind::count;
  std::u16string name;
  std::optional<TexValue> initial;
};

const std::vector<std::pair<std::u16string, RegisterRef>>& builtinRegisters();
const RegisterRef* builtinRegister(const std::u16string& name);
std::optional<RegisterRef> registerOf(const MacroTable& table, const std::u16string& name);
TexValue registerValue(const MacroTable& table, const RegisterRef& ref);
void setRegister(MacroTable& table, const RegisterRef& ref, TexValue value, bool global = false);
void bindRegister(MacroTable& table, const std::u16string& name, const RegisterRef& ref);
RegisterRef numberedRegister(const std::u16string& primitive, long long number);
bool registerChanged(const MacroTable& table, const RegisterRef& ref);
bool isNumberedPrimitive(const std::u16string& name);
// A key of the table's named state: the prefix followed by the name in UTF-8.
std::string stateKey(std::string_view prefix, std::u16string_view name);

// ---- scanner

class TexScanner {
 public:
  using Report = std::function<void(const std::string&, const std::u16string&, SourceSpan)>;
  explicit TexScanner(MacroExpander& expander, bool box = false, Report report = {});

  std::optional<long long> scanInt();
  std::optional<TexLength> scanDimen();
  std::optional<TexGlue> scanGlue(bool mu = false);
  bool keyword(std::u16string_view word);
  std::optional<RegisterRef> reg(const Token& token);
  std::optional<TexValue> value(const RegisterRef& ref);
  // The internal quantity that the peeked token starts, taken; none when it starts none.
  std::optional<TexValue> internal(const Token& token);
  bool startsInternal(const Token& token) const;

  bool incomplete = false;
  bool hitEnd = false;

 private:
  enum class ExprKind { number, dimen, glue, mu };
  int sign();
  std::optional<double> decimal();
  TexLength unit(double x, bool mu);
  std::pair<double, int> stretchPart(bool mu);
  void skipSp();
  void optionalSpace();
  void report(const std::string& code, const std::u16string& message, SourceSpan span);
  TexValue expression(ExprKind kind);
  TexValue exprSum(ExprKind kind, int depth);
  TexValue exprTerm(ExprKind kind, int depth);
  TexValue exprFactor(ExprKind kind, int depth);
  std::optional<double> numberForDimen(const Token& peeked);

  // Held by reference: the expander must outlive the scanner, and tokens the scanner takes are
  // gone for the expander's other readers.
  MacroExpander& ex_;
  bool box_;
  // Empty unless the constructor was given one; calling an empty std::function throws, so test it
  // first.
  Report report_;
};

TexValue addValues(const TexValue& left, const TexValue& right, int sign);
TexValue mulValue(const TexValue& value, double f);

// ---- token routines

TokenList lexText(std::u16string_view text);
TokenList lexAt(std::u16string_view text, SourceSpan span);
TokenList stringTokens(std::u16string_view text, SourceSpan span);
std::u16string tokensText(const TokenList& tokens);
std::u16string romanNumeral(long long n);
Token scanEnd(SourceSpan span);
std::shared_ptr<TokenMacro> letCharacter(const Token& token);
// The character a letCharacter definition stands for.
const Token* letCharacterToken(const MacroDefinition* def);
std::u16string trimmedText(const TokenList& tokens);
std::u16string trim(std::u16string_view text);
std::optional<long long> parseInteger(std::u16string_view text);

// Puts the tokens and an end marker at the front of the expander, lets scan read from there, then
// drains up to the marker so that the input behind it is next again. The callback must leave the
// marker unread or push it back, else the drain eats into that input. It must also return a value,
// not void.
template <typename F>
auto scanTokens(MacroExpander& ex, const TokenList& tokens, SourceSpan span, F scan) {
  // The marker goes onto a copy because the original list is still needed for the message below.
  TokenList copy = tokens;
  copy.push_back(scanEnd(span));
  ex.pushAll(copy);
  TexScanner sc(ex);
  auto result = scan(sc);
  bool leftover = false;
  for (;;) {
    // Raw reading keeps leftover macros from being expanded, and so from having effects, while
    // they are thrown away.
    Token t = ex.popRaw();
    // At the end of input popRaw has nothing further to give, so without this exit the loop would
    // not finish.
    if (t.kind == TokenKind::eof) break;
    if (t.isControl() && t.text == u"\\@endscan") break;
    // Trailing spaces are tolerated. If scan takes 12 from "12 x", the space passes but the x
    // marks the value as invalid.
    if (t.kind != TokenKind::space) leftover = true;
  }
  if (leftover) {
    ex.report("invalidSize", u"Invalid value '" + trim(tokensText(tokens)) + u"'", span);
  }
  // Returned even after the report: in that example the caller still gets 12.
  return result;
}

// Whether \edef or \xdef is expanding its body right now.
extern bool expandingDefinition;

// ---- the primitive table and its shared routines

const MacroMap& texMacros();
void afterAssignment(MacroExpander& ex);
void assignRegister(MacroExpander& ex, const RegisterRef& ref, bool global = false);
bool isRegisterCommand(const MacroTable& table, const std::u16string& name);
TokenList globalRegisterCommand(MacroExpander& ex, const Token& token);
TokenList formatCounter(long long n, const std::u16string& style, SourceSpan span, bool inMath);
bool isConditional(const MacroDefinition* def);

}  // namespace zeph::latex
