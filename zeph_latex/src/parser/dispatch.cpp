// Command dispatch, definedness, the known names and the argument readers.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_set>

#include "parser/latex_parser.h"
#include "parser/name_table.h"
#include "zeph_latex/front/accents.h"
#include "zeph_latex/front/colors.h"
#include "zeph_latex/front/text_symbols.h"
#include "zeph_latex/macros/builtins.h"
#include "zeph_latex/macros/extensions.h"

namespace zeph::latex {

namespace {

// The flag says whether scripts go above and below the operator by default: false for \sin, true
// for \lim. This vector keeps the order written here, which allCommandNames() relies on;
// namedOperators() holds the same pairs for lookup by name.
const std::vector<std::pair<std::u16string_view, bool>>& namedOperatorList() {
  static const std::vector<std::pair<std::u16string_view, bool>> v = [] {
    std::vector<std::pair<std::u16string_view, bool>> r;
    for (auto n :
         {u"\\arcsin", u"\\arccos", u"\\arctan", u"\\arctg", u"\\arcctg", u"\\arg",  u"\\ch",
          u"\\cos",    u"\\cosec",  u"\\cosh",   u"\\cot",   u"\\cotg",   u"\\coth", u"\\csc",
          u"\\ctg",    u"\\cth",    u"\\deg",    u"\\dim",   u"\\exp",    u"\\hom",  u"\\ker",
          u"\\lg",     u"\\ln",     u"\\log",    u"\\sec",   u"\\sin",    u"\\sinh", u"\\sh",
          u"\\tan",    u"\\tanh",   u"\\tg",     u"\\th"})
      r.emplace_back(n, false);
    for (auto n : {u"\\det", u"\\gcd", u"\\inf", u"\\lim", u"\\liminf", u"\\limsup", u"\\max",
                   u"\\min", u"\\Pr", u"\\sup"})
      r.emplace_back(n, true);
    return r;
  }();
  return v;
}

// The map is built once and never changed, so the address of a flag stays valid for the rest of
// the run. NameIndex stores such addresses. The keys view string literals, so they need no owner.
const std::unordered_map<std::u16string_view, bool>& namedOperators() {
  static const std::unordered_map<std::u16string_view, bool> m(namedOperatorList().begin(),
                                                               namedOperatorList().end());
  return m;
}

struct BraceInfo {
  std::u16string_view brace;
  bool over;
};

const std::vector<std::pair<std::u16string_view, BraceInfo>>& braceList() {
  static const std::vector<std::pair<std::u16string_view, BraceInfo>> v{
      {u"\\overbrace", {u"\u23DE", true}},   {u"\\underbrace", {u"\u23DF", false}},
      {u"\\overbracket", {u"\u23B4", true}}, {u"\\underbracket", {u"\u23B5", false}},
      {u"\\overparen", {u"\u23DC", true}},   {u"\\underparen", {u"\u23DD", false}}};
  return v;
}

// A plain scan is enough for this short list. The pointer returned leads into the static vector
// and stays valid; null means the name is not a brace command.
const BraceInfo* findBrace(std::u16string_view name) {
  for (const auto& [n, b] : braceList())
    if (n == name) return &b;
  return nullptr;
}

const std::vector<std::u16string_view>& arrowList() {
  static const std::vector<std::u16string_view> v{
      u"\\xrightarrow",       u"\\xleftarrow",         u"\\xRightarrow",
      u"\\xLeftarrow",        u"\\xleftrightarrow",    u"\\xLeftrightarrow",
      u"\\xhookleftarrow",    u"\\xhookrightarrow",    u"\\xmapsto",
      u"\\xrightharpoondown", u"\\xrightharpoonup",    u"\\xleftharpoondown",
      u"\\xleftharpoonup",    u"\\xrightleftharpoons", u"\\xleftrightharpoons",
      u"\\xlongequal",        u"\\xtwoheadrightarrow", u"\\xtwoheadleftarrow",
      u"\\xtofrom",           u"\\xrightleftarrows",   u"\\xrightequilibrium",
      u"\\xleftequilibrium"};
  return v;
}

bool isArrow(std::u16string_view name) {
  static const std::unordered_set<std::u16string_view> s(arrowList().begin(), arrowList().end());
  return s.count(name) > 0;
}

// The result fills defaultLimits for symbol operators, so \sum gets true and an operator missing
// from this set gets false. Named operators such as \max carry their own flag in
// namedOperatorList() instead.
bool limitsByDefault(std::u16string_view name) {
  static const std::unordered_set<std::u16string_view> s{
      u"\\sum",      u"\\prod",     u"\\coprod",   u"\\bigcup",    u"\\bigcap",
      u"\\bigvee",   u"\\bigwedge", u"\\bigoplus", u"\\bigotimes", u"\\bigodot",
      u"\\biguplus", u"\\bigsqcup", u"\\bigsqcap", u"\\intop"};
  return s.count(name) > 0;
}

// Every table a command name is looked up in, joined: one lookup per control sequence.
struct NameEntry {
  const CommandEntry* command = nullptr;
  const SymbolInfo* symbol = nullptr;
  const bool* namedOperator = nullptr;  // its limits flag
  const std::u16string_view* textSymbol = nullptr;
  const AccentInfo* accent = nullptr;
  const BraceInfo* brace = nullptr;
  bool arrow = false;
};

// Every name of the tables above, found with one lookup.
class NameIndex {
 public:
  // Joins the tables by name. A name found in several tables gets several fields set in one entry,
  // and which of them wins is decided later, by the order of tests in LatexParser::command. The
  // entries point into the source tables, so those tables must neither move nor change once the
  // index is built.
  NameIndex() {
    std::unordered_map<std::u16string_view, NameEntry> m;
    for (const auto& [k, e] : commandTable().index) m[k].command = &e;
    for (const auto& [k, info] : mathSymbols().entries()) m[k].symbol = mathSymbols().find(k);
    for (const auto& [k, l] : namedOperators()) m[k].namedOperator = &l;
    for (const auto& [k, t] : textSymbols()) m[k].textSymbol = &t;
    for (const auto& [k, a] : accents()) m[k].accent = &a;
    for (const auto& [k, b] : braceList()) m[k].brace = &b;
    for (auto k : arrowList()) m[k].arrow = true;
    std::vector<std::u16string_view> names;
    names.reserve(m.size());
    entries_.reserve(m.size());
    // One loop fills both vectors, so the name at position i always belongs to entries_[i]. The
    // map's iteration order is arbitrary, which does no harm as long as the two stay in step.
    for (const auto& [k, e] : m) {
      names.push_back(k);
      entries_.push_back(e);
    }
    names_ = NameTable(std::move(names));
  }

  const NameEntry* find(std::u16string_view name) const {
    // The position found in names_ is used directly as an index into entries_; a negative one
    // means that the name is unknown.
    const long i = names_.find(name);
    return i < 0 ? nullptr : &entries_[static_cast<std::size_t>(i)];
  }

 private:
  NameTable names_;
  std::vector<NameEntry> entries_;
};

const NameEntry* findName(std::u16string_view name) {
  // Built on the first lookup and kept for the whole run, so a name added to one of the tables
  // after that would not be found here.
  static const NameIndex index;
  return index.find(name);
}

}  // namespace

// Asks the tables one by one and, unlike findName(), also accepts switches and infix commands.
// User macros and registers are not considered; isDefined() adds those. A new table of commands
// has to be added here, in NameIndex and in allCommandNames().
bool parserOwnsName(const std::u16string& name) {
  return commandTable().find(name) || mathSymbols().contains(name) || textSymbols().count(name) ||
         namedOperators().count(name) || accents().count(name) || findBrace(name) ||
         isArrow(name) || isSwitchOrInfix(name);
}

const std::vector<std::u16string>& allCommandNames() {
  // Collected once, table after table. Nothing removes duplicates, so a name that is both a math
  // and a text symbol is listed twice.
  static const std::vector<std::u16string> names = [] {
    std::vector<std::u16string> v;
    for (const auto& [k, entry] : commandTable().entries) v.push_back(k);
    for (const auto& [k, info] : mathSymbols().entries()) v.emplace_back(k);
    std::vector<std::u16string> text;
    for (const auto& [k, t] : textSymbols()) text.emplace_back(k);
    // Sorted before being appended, so that the place of these names in the list does not depend
    // on how the table iterates. Accents and built-in macros get the same treatment below.
    std::sort(text.begin(), text.end());
    v.insert(v.end(), text.begin(), text.end());
    for (const auto& [k, l] : namedOperatorList()) v.emplace_back(k);
    std::vector<std::u16string> acc;
    for (const auto& [k, a] : accents()) acc.emplace_back(k);
    std::sort(acc.begin(), acc.end());
    v.insert(v.end(), acc.begin(), acc.end());
    for (const auto& [k, b] : braceList()) v.emplace_back(k);
    for (auto k : arrowList()) v.emplace_back(k);
    std::vector<std::u16string> builtins;
    for (const auto& [k, d] : *builtinMacros()) builtins.push_back(k);
    std::sort(builtins.begin(), builtins.end());
    v.insert(v.end(), builtins.begin(), builtins.end());
    for (const auto& k : allExtensionCommands()) v.push_back(k);
    // A fallback macro is listed only when neither the parser nor the built-in macros have the
    // name, since those have already been added above.
    for (const auto& [k, d] : fallbackMacros())
      if (!parserOwnsName(k) && !builtinMacros()->count(k)) v.push_back(k);
    appendSwitchNames(v);
    for (auto k : {u"\\limits", u"\\nolimits", u"\\displaylimits", u"\\middle", u"\\right",
                   u"\\end", u"\\endgroup", u"\\cr", u"\\newline", u"\\tabularnewline", u"\\item",
                   u"\\verb", u"\\color", u"\\numexpr", u"\\dimexpr", u"\\glueexpr", u"\\muexpr"})
      v.emplace_back(k);
    for (const auto& [k, r] : builtinRegisters()) v.push_back(k);
    return v;
  }();
  return names;
}

bool LatexParser::isDefined(const std::u16string& name) const {
  // A leading brace marks an environment: "{matrix}" has 8 characters, so substr(1, 6) asks for
  // "matrix". The size test must come first, because size() - 2 would wrap around for a lone "{".
  if (!name.empty() && name.front() == u'{') {
    if (name.size() < 2) return false;
    return isEnvironmentName(std::u16string_view(name).substr(1, name.size() - 2));
  }
  return table_.hasOwn(name) || parserOwnsName(name) || registerOf(table_, name).has_value();
}

// ---- dispatch

NodePtr LatexParser::command(const Token& token) {
  // The tests below run in order of precedence and the first match wins. A null result means that
  // the command left no node, for instance because it assigned a register or pushed tokens back on
  // x_; mathArgument() turns such a null from parseBase() into an empty row.
  const auto& name = token.text;
  // 1. A register the user bound.
  if (table_.hasState()) {
    // The "b" state entry marks a name bound to a register. It is tested before the command table,
    // so the binding wins even over a name the tables know. If registerOf() finds no register, the
    // name is looked up as usual.
    if (table_.state(stateKey("b", name))) {
      if (auto ref = registerOf(table_, name)) {
        return registerCommand(token, *ref);
      }
    }
  }
  // The empty entry stands in for an unknown name, so the tests below need no null check of their
  // own.
  static const NameEntry none;
  const NameEntry* found = findName(name);
  const NameEntry& e = found ? *found : none;
  // 2. The command table.
  if (const CommandEntry* entry = e.command) {
    // The mismatch is only reported; the handler still runs.
    if (mode_ == Mode::text && !entry->text) {
      nonstrict("mathCommandInText", name + u" is a math command used in text mode", token.span);
    }
    Handler h = entry->handler;
    return nestedOrNull(token, [&] { return h(*this, token); });
  }
  // The mode decides which meaning wins for a name that is both a math and a text symbol: the math
  // one here, the text one in the else branch. Each branch takes the other kind as a fallback and
  // reports it through nonstrict().
  if (mode_ == Mode::math) {
    if (const SymbolInfo* info = e.symbol) {
      return symbolNode(token, *info);
    }
    if (e.namedOperator) {
      // The substr drops the backslash, so "\lim" is spelled out as "lim", while the token keeps
      // the full name for the node's cmd.
      return namedOperator(token, std::u16string_view(name).substr(1), *e.namedOperator);
    }
    if (e.textSymbol) {
      nonstrict("textSymbolInMath", name + u" is a text symbol used in math mode", token.span);
      return newNode<SymbolNode>(token.span, std::u16string(*e.textSymbol), AtomType::ord, name);
    }
  } else {
    if (e.textSymbol) {
      return newNode<TextNode>(token.span, protect(*e.textSymbol));
    }
    if (const SymbolInfo* info = e.symbol) {
      nonstrict("mathSymbolInText", name + u" is a math symbol used in text mode", token.span);
      return newNode<TextNode>(token.span, std::u16string(info->text));
    }
  }
  if (e.accent) {
    const AccentInfo info = *e.accent;
    return nestedOrNull(token, [&]() -> NodePtr {
      if (mode_ == Mode::text && info.text) {
        NodePtr arg = textArgument(token);
        // An accent that can be merged with its base gives one composed node. The AccentNode below
        // is built only when composeTextAccent() returns null.
        if (NodePtr composed = composeTextAccent(token, arg)) return composed;
        auto a = newNode<AccentNode>(through(token, arg));
        a->base = arg;
        a->accent = std::u16string(info.accent);
        a->under = info.under;
        a->cmd = name;
        return a;
      }
      // A mismatch between accent and mode is reported but still gives an accent. The argument is
      // then read by mathArgument(), which has its own branch for text mode, so the mode is not
      // switched here.
      if (mode_ == Mode::text) {
        nonstrict("mathAccentInText", name + u" is a math accent used in text mode", token.span);
      } else if (!info.math) {
        nonstrict("textAccentInMath", name + u" is a text accent used in math mode", token.span);
      }
      NodePtr arg = mathArgument(token);
      auto a = newNode<AccentNode>(through(token, arg));
      a->base = arg;
      a->accent = std::u16string(info.accent);
      a->stretchy = info.stretchy;
      a->under = info.under;
      a->cmd = name;
      return a;
    });
  }
  if (const BraceInfo* b = e.brace) {
    const BraceInfo info = *b;
    return nestedOrNull(token, [&]() -> NodePtr {
      // These two commands may carry up to two bracketed settings, as in
      // \overbracket[1pt][2pt]{x}. Both are read and dropped; otherwise "[" would be taken as the
      // argument. When no bracket follows, each call skips spaces at most.
      if (name == u"\\overbracket" || name == u"\\underbracket") {
        rawStringArg(true);
        rawStringArg(true);
      }
      NodePtr arg = mathArgument(token);
      auto n = newNode<BraceNode>(through(token, arg));
      n->body = arg;
      n->brace = std::u16string(info.brace);
      n->over = info.over;
      return n;
    });
  }
  if (e.arrow) {
    return nestedOrNull(token, [&]() -> NodePtr {
      // In \xrightarrow[b]{a} the label below is written first, so it has to be read first.
      RowPtr below = optionalArgument();
      NodePtr above = mathArgument(token);
      auto n = newNode<ExtArrowNode>(through(token, above));
      n->cmd = name;
      auto emptyRow = [](const NodePtr& p) {
        auto* r = dynamic_cast<const RowNode*>(p.get());
        return r && r->items.empty();
      };
      // Empty labels become null, so \xrightarrow[]{} gives the same node content as an arrow
      // without labels. For the lower label, a missing bracket and an empty one both end up as
      // null.
      n->above = emptyRow(above) ? nullptr : above;
      n->below = below && below->items.empty() ? nullptr : NodePtr(below);
      return n;
    });
  }
  // Reached by registers without a "b" binding, once the tables have failed to give the name a
  // meaning.
  if (auto ref = registerOf(table_, name)) {
    return registerCommand(token, *ref);
  }
  // A macro that \noexpand kept from expanding means \relax here, as in TeX; a name whose
  // meaning is not a macro (a primitive such as \def, a \let to a character or a command) is
  // read as usual.
  if (token.noexpand) {
    if (const MacroDefinition* d = table_.find(name)) {
      if (d->kind != MacroDefinition::Kind::token || letCharacterToken(d)) {
        // The token goes back without its noexpand flag and is read again as an ordinary one. With
        // the flag still set it would land in this branch again.
        Token plain = token;
        plain.noexpand = false;
        x_->push(plain);
      }
      return nullptr;
    }
  }
  // Tested before the error, so that a name accepted as cut off by the end of input gives an
  // incomplete node and not an undefined control sequence.
  if (isPartialAtEnd(token)) return makeIncomplete(token.span, name);
  // Suggestions draw on the fixed names and on the table's current definitions. The vector is a
  // local because suggestCommand() receives its address.
  std::vector<std::u16string> defined = table_.definedNames();
  auto suggestion = suggestCommand(name, {&allCommandNames(), &defined});
  std::u16string message = u"Undefined control sequence: " + name;
  if (suggestion) message += u" (did you mean " + *suggestion + u"?)";
  return errorNode("undefinedControlSequence", std::move(message), token);
}

// A \chardef register gives a node at once, a \mathchardef one pushes its tokens back to be read
// next, and every other kind starts an assignment that takes its value from x_. The last two
// return null.
NodePtr LatexParser::registerCommand(const Token& token, const RegisterRef& ref) {
  switch (ref.kind) {
    case RegisterKind::chardef: {
      long long code = asInt(registerValue(table_, ref));
      // Codes outside Unicode and lone surrogate halves give no node, since they cannot be written
      // as valid UTF-16.
      if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return nullptr;
      std::u16string text;
      if (code >= 0x10000) {
        // Splits the code into a surrogate pair. For U+1D400 the offset is 0xD400; its upper bits
        // give 0xD800 + 0x35 = 0xD835 and its lower ten bits give 0xDC00.
        char32_t c = static_cast<char32_t>(code - 0x10000);
        text.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        text.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
      } else {
        text.push_back(static_cast<char16_t>(code));
      }
      if (mode_ == Mode::text) return newNode<TextNode>(token.span, text);
      // The atom type is worked out before the next call, because text is moved there and the
      // order in which arguments are evaluated is not fixed.
      AtomType atom = atomForCharacter(text);
      return newNode<SymbolNode>(token.span, std::move(text), atom);
    }
    case RegisterKind::mathchardef:
      x_->pushAll(mathCharTokens(asInt(registerValue(table_, ref)), token.span));
      return nullptr;
    default:
      try {
        assignRegister(*x_, ref);
      } catch (const LimitExceeded& limit) {
        abort(limit);
      }
      return nullptr;
  }
}

// Flattened: the node is written inline, as for plain characters.
[[gnu::flatten]] NodePtr LatexParser::symbolNode(const Token& token, const SymbolInfo& info) {
  // Members written in place: the constructor would move each text once more.
  auto sym = newNode<SymbolNode>(token.span);
  setShortText(sym->text, info.text);
  sym->atom = info.atom;
  sym->cmd.emplace(token.text);
  sym->variant = info.variant;
  // Other atom types are finished here. An operator is wrapped in an OpNode, which carries the
  // limits default; symbol = true tells it from the spelled-out operators of namedOperator(),
  // which leave that field alone.
  if (info.atom != AtomType::op) return sym;
  auto op = newNode<OpNode>(token.span);
  op->body = sym;
  op->symbol = true;
  op->defaultLimits = limitsByDefault(token.text);
  op->cmd = token.text;
  return op;
}

// Builds one upright-run row with a SymbolNode per letter. The name comes without its backslash;
// token.text still has it and becomes the node's cmd.
NodePtr LatexParser::namedOperator(const Token& token, std::u16string_view name, bool limits) {
  NodeList letters;
  // The extra place is for the thin space in \limsup and \liminf.
  letters.reserve(name.size() + 1);
  const bool limPart = name == u"limsup" || name == u"liminf";
  for (std::size_t i = 0; i < name.size(); ++i) {
    // Index 3 is the first letter after "lim", so "limsup" becomes l, i, m, a 3mu space, s, u, p.
    if (limPart && i == 3) {
      auto thin = newNode<SpaceNode>(token.span);
      thin->width = Dimension(3, LengthUnit::mu);
      thin->cmd = u"\\,";
      letters.push_back(std::move(thin));
    }
    auto letter = newNode<SymbolNode>(token.span);
    letter->text.push_back(name[i]);
    letters.push_back(std::move(letter));
  }
  auto op = newNode<OpNode>(token.span);
  op->body = makeRow(token.span, std::move(letters));
  op->defaultLimits = limits;
  op->cmd = token.text;
  return op;
}

// ---- arguments

NodePtr LatexParser::mathArgument(const Token& token) {
  // Has to run before the peek below, while a macro name is still unexpanded. With \foo standing
  // for ab, \hat\foo then accents the whole of ab and not just its first token.
  if (!aborted_) bracePlainMacroArgument();
  // Read in place: nothing below takes the token off before these tests.
  const Token& front = peekPastSpaces();
  if (front.kind == TokenKind::eof) {
    const SourceSpan at = front.span;
    incomplete(u"an argument for " + token.text, at);
    // The placeholder has zero width and sits where the argument would have begun, so it covers no
    // source text.
    return makeIncomplete(SourceSpan(at.start, at.start));
  }
  // The stopping token is left unread, so the reader that is waiting for it still finds it.
  if (stopsArgument(front)) {
    const SourceSpan at = front.span;
    error("missingArgument", u"Expected an argument for " + token.text, at);
    return makeErrorNode(SourceSpan(at.start, at.start), u"missingArgument", u"");
  }
  if (isCharToken(front, u'{')) return group(front);
  if (mode_ == Mode::text) {
    const Token t = front;  // the text step takes it off and reads it afterwards
    TextBuffer buffer;
    // A true result means that the step consumed the token; an empty buffer then gives an empty
    // row. On false the token must still be unread, because parseBase() below starts from it.
    if (textModeStep(t, buffer)) {
      NodePtr text = buffer.take();
      if (!text) return makeRow(t.span, {});
      return finishText(text);
    }
  }
  NodePtr n = parseBase(front);
  if (n) return n;
  int at = peek().span.start;
  return makeRow(SourceSpan(at, at), {});
}

// Turns a parameterless user macro into a group, so \foo is read as {\foo} and its whole expansion
// becomes one argument. It works on raw tokens, and leaves everything else in place apart from the
// spaces skipped.
void LatexParser::bracePlainMacroArgument() {
  x_->skipRawSpaces();
  const Token& next = x_->peekRaw();
  if (!next.isControl() || next.noexpand || !table_.hasUserDefinition(next.text)) return;
  // The kind is tested before the cast, which is valid only for token macros. A \let to a
  // character also has to stay bare, as it stands for that single character.
  const MacroDefinition* d = table_.find(next.text);
  const auto* m = d && d->kind == MacroDefinition::Kind::token && !letCharacterToken(d)
                      ? static_cast<const TokenMacro*>(d)
                      : nullptr;
  // A macro that takes arguments or delimiters needs the tokens after its name, and a closing
  // brace right behind the name would cut it off from them.
  if (!m || m->numArgs() != 0 || m->delimiters()) return;
  Token name = x_->popRaw();
  // x_ hands back the token pushed last first, so the closing brace goes in first and the opening
  // one last. Both braces have zero width at the edges of the name, which keeps source positions
  // unchanged.
  x_->push(Token(TokenKind::character, u'}', SourceSpan(name.span.end, name.span.end)));
  x_->push(name);
  x_->push(Token(TokenKind::character, u'{', SourceSpan(name.span.start, name.span.start)));
}

NodePtr LatexParser::argumentIn(Mode mode, const Token& token) {
  Mode saved = mode_;
  // The destructor restores the mode on every way out, including an exception thrown while the
  // argument is read.
  struct Restore {
    LatexParser& p;
    Mode m;
    ~Restore() { p.setMode(m); }
  } restore{*this, saved};
  setMode(mode);
  return mathArgument(token);
}

RowPtr LatexParser::optionalArgument() {
  skipSpaces();
  // Null means that there was no bracket, while "[]" gives a row without items, so callers can
  // tell the two apart.
  if (!isCharToken(peek(), u'[')) return nullptr;
  const Token t = pop();
  NodePtr n = nestedOrNull(t, [&]() -> NodePtr {
    Stops s;
    s.untilBracket = true;
    RowPtr row = readRow(s);
    // When input ends before the bracket, the row read so far is kept and stretched to the end of
    // the source, and the missing "]" is reported as incomplete.
    if (const Token& stop = peek(); stop.kind == TokenKind::eof) {
      incomplete(u"]", stop.span);
      return reshapeRow(std::move(row), SourceSpan::between(t.span.start, sourceEnd()), false,
                        true);
    }
    const SourceSpan closeSpan = peek().span;
    drop();
    return reshapeRow(std::move(row), t.span.cover(closeSpan));
  });
  if (auto r = std::dynamic_pointer_cast<const RowNode>(n)) return r;
  return makeRow(n->span, {n});
}

// Reads an argument as text without expanding macros. Inner braces are kept, so {a{b}c} gives
// "a{b}c", and each space token gives one space. Without an opening brace a required argument is a
// single token. An empty result can mean absent, empty or failed input.
std::u16string LatexParser::rawStringArg(bool optional) {
  // Reset on each call, so the flag describes only the latest read and has to be tested before
  // another argument is read.
  rawArgCut_ = false;
  try {
    x_->skipRawSpaces();
    if (optional && !isCharToken(x_->peekRaw(), u'[')) return {};
    Token t = x_->peekRaw();
    if ((!optional && isCharToken(t, u'{')) || (optional && isCharToken(t, u'['))) {
      x_->dropRaw();
      const char16_t closer = t.text[0] == u'{' ? u'}' : u']';
      std::u16string out;
      int depthCount = 0;
      for (;;) {
        Token r = x_->popRaw();
        if (r.kind == TokenKind::eof) {
          rawArgCut_ = true;
          incomplete(std::u16string(1, closer), r.span);
          return out;
        }
        if (r.kind == TokenKind::character && r.text.size() == 1) {
          char16_t c = r.text[0];
          if (c == u'{') {
            ++depthCount;
          } else if (c == u'}') {
            if (depthCount == 0 && closer == u'}') return out;
            --depthCount;
          } else if (c == u']' && depthCount == 0 && closer == u']') {
            return out;
          }
        }
        out += r.kind == TokenKind::space ? std::u16string(u" ") : r.text;
      }
    }
    if (t.kind == TokenKind::eof) {
      rawArgCut_ = true;
      incomplete(u"an argument", t.span);
      return {};
    }
    // These tokens belong to the surrounding group, cell or row, so they are reported but not
    // consumed.
    if (isCharToken(t, u'}') || isCharToken(t, u'&') ||
        (t.isControl() &&
         (t.text == u"\\\\" || t.text == u"\\end" || t.text == u"\\right" || t.text == u"\\cr"))) {
      error("missingArgument", u"Expected an argument", t.span);
      return {};
    }
    x_->dropRaw();
    return t.text;
  } catch (const LimitExceeded& limit) {
    abort(limit);
    return {};
  }
}

// The token counterpart of rawStringArg(), for arguments that may need expanding later. It reports
// nothing at the end of input, it only sets rawArgCut_, and it lets LimitExceeded pass to the
// caller, which must catch it as lengthArg() does.
TokenList LatexParser::rawGroupTokens(bool optional) {
  rawArgCut_ = false;
  TokenList out;
  x_->skipRawSpaces();
  Token t = x_->peekRaw();
  const bool brace = isCharToken(t, u'{');
  const bool bracket = optional && isCharToken(t, u'[');
  if (brace || bracket) {
    x_->dropRaw();
    const char16_t closer = brace ? u'}' : u']';
    int depthCount = 0;
    for (;;) {
      Token r = x_->popRaw();
      if (r.kind == TokenKind::eof) {
        rawArgCut_ = true;
        return out;
      }
      // A brace or bracket marked noexpand is kept as content and neither opens nor closes a
      // level.
      if (r.kind == TokenKind::character && !r.noexpand && r.text.size() == 1) {
        char16_t c = r.text[0];
        if (c == u'{') {
          ++depthCount;
        } else if (c == u'}') {
          if (depthCount == 0 && closer == u'}') return out;
          --depthCount;
        } else if (c == u']' && depthCount == 0 && closer == u']') {
          return out;
        }
      }
      out.push_back(std::move(r));
    }
  }
  if (t.kind == TokenKind::eof) {
    rawArgCut_ = true;
    return out;
  }
  out.push_back(x_->popRaw());
  return out;
}

std::optional<LatexColor> LatexParser::colorArg(const Token& token, std::u16string_view model) {
  // The model comes first in the source: [rgb]{1,0,0} gives m = "rgb" and value = "1,0,0". Without
  // a bracket the caller's model is used, and if that is empty too, the value is parsed on its
  // own.
  std::u16string m = trim(rawStringArg(true));
  if (m.empty()) m = std::u16string(model);
  std::u16string value = rawStringArg();
  DefinedColors defined = [this](std::u16string_view n) { return definedColor(table_, n); };
  std::optional<LatexColor> c =
      m.empty() ? parseColor(value, defined) : parseModelColor(m, value, defined);
  // After a cut argument rawStringArg() has already reported the missing end, so a second message
  // is held back.
  if (!c && !rawArgCut_) error("invalidColor", u"Invalid colour '" + value + u"'", token.span);
  return c;
}

// ---- sizes

namespace {

std::u16string joinedText(const TokenList& tokens) {
  std::u16string s;
  for (const auto& t : tokens) s += t.kind == TokenKind::space ? std::u16string(u" ") : t.text;
  return s;
}

// Only the text is folded to lower case, and only for ASCII letters, so word must be given in
// lower case. A match inside a longer word counts: "fil" is found in "1Fill".
bool containsWordCI(std::u16string_view text, std::u16string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
    bool ok = true;
    for (std::size_t k = 0; k < word.size() && ok; ++k) {
      char16_t c = text[i + k];
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
      ok = c == word[k];
    }
    if (ok) return true;
  }
  return false;
}

}  // namespace

// An unbraced length is scanned straight from the input. A braced or bracketed one is first
// collected, then tried as a plain dimension, and goes to scanLength() only if it needs the full
// scanner. The glue flag matters only for the unbraced form.
std::optional<TexGlue> LatexParser::lengthArg(const Token& token, bool box, bool glue,
                                              bool optional) {
  try {
    x_->skipRawSpaces();
    if (optional && !isCharToken(x_->peekRaw(), u'[')) return std::nullopt;
    Token t = x_->peekRaw();
    if (!optional && !isCharToken(t, u'{')) {
      std::optional<std::u16string> complaint;
      TexScanner sc(*x_, box, [&](const std::string&, const std::u16string& m, SourceSpan) {
        // Only the first complaint is kept, so one bad length gives one message, which is then
        // completed with the command's name.
        if (!complaint) complaint = m;
      });
      std::optional<TexGlue> out;
      if (glue) {
        out = sc.scanGlue();
      } else if (auto d = sc.scanDimen()) {
        TexGlue g;
        g.natural = *d;
        out = g;
      }
      // Input that ends within the length is unfinished and not wrong, so no invalid size is
      // reported.
      if (sc.incomplete || sc.hitEnd) return out;
      if (complaint) error("invalidSize", *complaint + u" for " + token.text, token.span);
      return out;
    }
    TokenList tokens = rawGroupTokens(optional);
    const bool cut = rawArgCut_;
    // With a control sequence among the tokens, as in {2\parindent}, the text alone does not give
    // the value, so the shortcuts below are skipped.
    bool control =
        std::any_of(tokens.begin(), tokens.end(), [](const Token& k) { return k.isControl(); });
    std::u16string text = joinedText(tokens);
    if (!control) {
      if (auto d = parseDimension(text)) {
        TexGlue g;
        g.natural = TexLength::fromDimension(*d);
        return g;
      }
      // Text that is not a plain dimension is worth scanning only if it holds one of these words,
      // as "1em plus 2pt" does. Anything else is rejected here.
      if (!containsWordCI(text, u"plus") && !containsWordCI(text, u"minus") &&
          !containsWordCI(text, u"fil") && !containsWordCI(text, u"true")) {
        if (!cut)
          error("invalidSize", u"Invalid size '" + text + u"' for " + token.text, token.span);
        return std::nullopt;
      }
    }
    if (cut) return std::nullopt;
    return scanLength(token, tokens, box);
  } catch (const LimitExceeded& limit) {
    abort(limit);
    return std::nullopt;
  }
}

// Pushes the collected tokens back on x_ so that TexScanner can expand macros and registers in
// them, followed by a marker that keeps the scan from running on into the source after the
// argument.
std::optional<TexGlue> LatexParser::scanLength(const Token& token, const TokenList& tokens,
                                               bool box) {
  try {
    TokenList copy = tokens;
    Token marker(TokenKind::controlWord, u"\\@endscan", SourceSpan(token.span.end, token.span.end));
    // The flag keeps the marker from being expanded, and the loop below tests it so that the same
    // name without the flag is not taken for the end.
    marker.noexpand = true;
    copy.push_back(marker);
    x_->pushAll(copy);
    bool complained = false;
    TexScanner sc(*x_, box, [&](const std::string&, const std::u16string&, SourceSpan) {
      complained = true;
    });
    std::optional<TexGlue> out = sc.scanGlue();
    bool leftover = false;
    // Everything up to the marker has to be removed, or the rest of the argument would be read as
    // document content. In "1pt plus 2pt x" the x is left over: the size is reported as invalid,
    // yet the glue already scanned is still returned.
    for (;;) {
      Token r = x_->popRaw();
      if (r.kind == TokenKind::eof) break;
      if (r.isControl() && r.text == u"\\@endscan" && r.noexpand) break;
      if (r.kind != TokenKind::space) leftover = true;
    }
    if (!out || complained || leftover) {
      error("invalidSize", u"Invalid size '" + trim(joinedText(tokens)) + u"' for " + token.text,
            token.span);
    }
    return out;
  } catch (const LimitExceeded& limit) {
    abort(limit);
    return std::nullopt;
  }
}

// Only the natural length is kept; any stretch or shrink is dropped before clamping.
std::optional<Dimension> LatexParser::sizeArg(const Token& token, bool optional) {
  auto g = lengthArg(token, false, false, optional);
  if (!g) return std::nullopt;
  return clampSize(g->natural.toDimension(), &token);
}

// Spaces are not skipped here, so the star and the bracket must follow directly. In *[3pt] the
// star is dropped and 3pt is returned; a bracket after a space is left for the next reader.
std::optional<Dimension> LatexParser::optionalGap() {
  if (isCharToken(x_->peekRaw(), u'*')) x_->popRaw();
  if (!isCharToken(x_->peekRaw(), u'[')) return std::nullopt;
  const Token t = x_->peekRaw();
  return sizeArg(t, true);
}

// Text that is not a dimension gives an empty result without a message, so reporting it is up to
// the caller.
std::optional<Dimension> LatexParser::dimensionOf(std::u16string_view text, const Token& token) {
  auto d = parseDimension(text);
  if (!d) return std::nullopt;
  return clampSize(*d, &token);
}

// Compares sizes in em, with 10pt to the em, and returns the result in the unit it came in. 36mu
// is 36 / 18 = 2em. 20000pt is 2000em, above the largest 1638.399999em, and comes back as
// 16383.99999pt unless maxSize is lower.
Dimension LatexParser::clampSize(Dimension d, const Token* token) {
  double factorPerEm;
  switch (d.unit) {
    case LengthUnit::em:
      factorPerEm = 1;
      break;
    case LengthUnit::ex:
      factorPerEm = 2.320185614849188;
      break;
    case LengthUnit::mu:
      factorPerEm = 18;
      break;
    default:
      factorPerEm = 10 / points(d.unit);
  }
  const double v = d.value / factorPerEm;
  const double texMax = 1638.399999;
  const double limit = std::min(options_.maxSize, texMax);
  // A comparison with NaN is false, so the negated test lets NaN in as well, and the inner test
  // then keeps it from being returned. NaN ends up replaced by the limit.
  if (!(std::fabs(v) > limit)) {
    if (!std::isnan(v)) return d;
  }
  if (token) {
    // Exceeding TeX's own maximum is an error, while exceeding only the configured maxSize is a
    // warning. Without a token the size is clamped silently, as lengthSet() wants.
    if (std::isnan(v) || std::fabs(v) > texMax) {
      error("dimensionTooLarge",
            u"Dimension too large for " + token->text +
                u" (the largest is \\maxdimen, 16383.99999pt)",
            token->span);
    } else {
      diagnostics_.push_back(Diagnostic{"dimensionTooLarge",
                                        u"Size for " + token->text + u" larger than maxSize (" +
                                            realText(options_.maxSize) + u"em); clamped",
                                        token->span, Severity::warning});
    }
  }
  const double sign = std::signbit(v) ? -1.0 : 1.0;
  return Dimension(sign * limit * factorPerEm, d.unit);
}

std::optional<double> LatexParser::factor(std::u16string_view text, const Token& token) {
  std::string ascii;
  for (char16_t c : trim(text)) {
    if (c > 0x7F) return std::nullopt;
    ascii.push_back(static_cast<char>(c));
  }
  if (ascii.empty()) return std::nullopt;
  // std::from_chars does not accept a leading plus sign, so it is removed first.
  if (ascii.front() == '+') ascii.erase(0, 1);
  double v = 0;
  // The fixed format takes no exponent. In "1e3" parsing stops at the e, the end pointer falls
  // short of the text, and the result is empty.
  auto r = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v, std::chars_format::fixed);
  if (r.ec != std::errc() || r.ptr != ascii.data() + ascii.size() || !std::isfinite(v)) {
    if (r.ec == std::errc::result_out_of_range)
      v = ascii.front() == '-' ? -1e308 : 1e308;
    else
      return std::nullopt;
  }
  if (std::fabs(v) > 16383.99999) {
    error("dimensionTooLarge",
          u"Number too large for " + token.text + u" (the largest is 16383.99999)", token.span);
    return v < 0 ? -16383.99999 : 16383.99999;
  }
  return v;
}

// An existing row is shared as it is, so no row is nested in another.
RowPtr LatexParser::asRow(const NodePtr& node) {
  if (auto r = std::dynamic_pointer_cast<const RowNode>(node)) return r;
  return makeRow(node->span, {node});
}

std::optional<Dimension> LatexParser::lengthSet(std::u16string_view name) {
  // A table without named state has no assigned register: skip the name copy and lookup.
  if (!table_.hasState()) return std::nullopt;
  auto ref = registerOf(table_, std::u16string(name));
  // A register that still has its initial value gives an empty result, so the caller can tell a
  // length set by the document from an untouched one.
  if (!ref || !registerChanged(table_, *ref)) return std::nullopt;
  TexValue v = registerValue(table_, *ref);
  TexLength l = std::holds_alternative<TexGlue>(v) ? std::get<TexGlue>(v).natural : asLength(v);
  return clampSize(l.toDimension(), nullptr);
}

bool LatexParser::countsEquations() const {
  // The pointer form of any_cast gives null for a value of another type instead of throwing.
  if (const std::any* v = table_.state("eqUser")) {
    if (auto* b = std::any_cast<bool>(v); b && *b) return true;
  }
  return table_.hasUserDefinition(u"\\theequation");
}

NodePtr LatexParser::textBody(const Token& token, std::optional<std::u16string> cmd) {
  // Noted before the argument is read. Inside text the body is returned as it is and cmd is not
  // used; from math it is wrapped in a TextGroupNode, which marks where the text begins and ends.
  const bool wasText = mode_ == Mode::text;
  NodePtr body = textArgument(token);
  if (wasText) return body;
  auto g = newNode<TextGroupNode>(body->span);
  g->body = asRow(body);
  g->cmd = std::move(cmd);
  return g;
}

}  // namespace zeph::latex
