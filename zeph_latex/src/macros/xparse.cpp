// Document commands and environments declared with argument specifications.
#include <map>

#include "macros/macro_helpers.h"
#include "zeph_latex/macros/builtins.h"
#include "zeph_latex/macros/tex.h"

namespace zeph::latex {

namespace {

// One entry of a specification. The open and close tokens belong to the delimited types, and t
// uses open alone for its test token. O, R and D hold one default, E a list of them, one per
// embellishment.
struct Arg {
  char16_t type = u'm';
  std::optional<Token> open, close;
  std::vector<TokenList> defaults;
};

// Embellishment tokens are keyed by the position of their e or E entry in args. Such an entry
// yields one value per token, so argument numbers can run ahead of positions in args.
struct Spec {
  std::vector<Arg> args;
  std::map<std::size_t, TokenList> embellishments;
};

// An empty spec marks an environment from newEnvironment, whose code lives in the macros \name and
// \endname; begin and end are then unused.
struct Environment {
  std::optional<Spec> spec;
  TokenList begin, end;
};

// Only ifMissing can hold a definition back; mustBeNew and mustExist merely add a warning.
enum class Define { mustBeNew, mustExist, ifMissing, always };

// Splits tokens into items: a braced group becomes one item without its outer braces, and any
// other token except a space stands alone. O{a{b}} gives two items, O and a{b}. An unclosed group
// runs to the end of the list.
std::vector<TokenList> groups(const TokenList& tokens) {
  std::vector<TokenList> items;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (t.kind == TokenKind::space) continue;
    if (isChar(t, u'{')) {
      TokenList item;
      int depth = 1;
      // Advances the index of the outer loop too, so scanning resumes after the closing brace.
      for (++i; i < tokens.size(); ++i) {
        if (isChar(tokens[i], u'{'))
          ++depth;
        else if (isChar(tokens[i], u'}') && --depth == 0)
          break;
        item.push_back(tokens[i]);
      }
      items.push_back(std::move(item));
    } else {
      items.push_back(TokenList{t});
    }
  }
  return items;
}

// Walks the items from left to right; a letter that takes parameters consumes the items after it
// by moving i on. Errors are reported here, so callers simply stop when nothing is returned.
std::optional<Spec> parseSpec(MacroExpander& ex, const TokenList& tokens, SourceSpan span) {
  auto items = groups(tokens);
  Spec spec;
  auto first = [](const std::vector<TokenList>& it, std::size_t i) -> std::optional<Token> {
    if (i < it.size() && !it[i].empty()) return it[i][0];
    return std::nullopt;
  };
  for (std::size_t i = 0; i < items.size(); ++i) {
    const TokenList& item = items[i];
    // An item in letter position must be a single token, so {mm} or {} is rejected. Longer groups
    // are fine as parameters, since those are consumed by the letter before them.
    if (item.size() != 1) {
      ex.report("invalidArgumentSpec", u"Invalid argument specification", span);
      return std::nullopt;
    }
    const std::u16string& text = item[0].text;
    // A token with longer text, such as a control word, becomes 0 and ends up in the default case
    // as an unknown type.
    char16_t c = text.size() == 1 ? text[0] : 0;
    if (c == u'+' || c == u'!') continue;
    // These two prefixes take one parameter each, which has to be skipped as well or it would be
    // read as an argument type.
    if (c == u'>' || c == u'=') {
      ++i;
      continue;
    }
    Arg a;
    a.type = c;
    switch (c) {
      case u'm':
      case u'o':
      case u's':
      case u'v':
      case u'l':
      case u'b':
        break;
      case u'O':
        // A default missing at the end of the specification becomes an empty list, so readArgs can
        // use defaults[0] without a check.
        a.defaults.push_back(i + 1 < items.size() ? items[i + 1] : TokenList{});
        ++i;
        break;
      case u't':
        a.open = first(items, i + 1);
        ++i;
        break;
      case u'r':
      case u'd':
      case u'R':
      case u'D':
        a.open = first(items, i + 1);
        a.close = first(items, i + 2);
        // Leaves i on the closing delimiter. For D() followed by {x}, i goes from 0 to 2, and the
        // default is then found at i + 1.
        i += 2;
        if (c == u'R' || c == u'D') {
          a.defaults.push_back(i + 1 < items.size() ? items[i + 1] : TokenList{});
          ++i;
        }
        break;
      case u'e':
      case u'E': {
        TokenList emb;
        if (i + 1 < items.size()) {
          // Spaces are dropped, so e{^ _} means the same as e{^_}.
          for (const auto& t : items[i + 1]) {
            if (t.kind != TokenKind::space) emb.push_back(t);
          }
        }
        ++i;
        if (c == u'E') {
          // The defaults are split in the same way as the specification: E{^_}{{a}{b}} gives a for
          // ^ and b for _.
          if (i + 1 < items.size()) a.defaults = groups(items[i + 1]);
          ++i;
        }
        // The entry has not been added to args yet, so the current size is the index it is about
        // to get.
        spec.embellishments[spec.args.size()] = emb;
        break;
      }
      default:
        ex.report("invalidArgumentSpec", u"Unknown argument type '" + text + u"'", span);
        return std::nullopt;
    }
    spec.args.push_back(std::move(a));
  }
  // Counts values, not entries, because a macro body can only name #1 to #9: m e{^_} m has three
  // entries but needs four numbers.
  std::size_t count = 0;
  for (std::size_t i = 0; i < spec.args.size(); ++i) {
    auto it = spec.embellishments.find(i);
    count += it != spec.embellishments.end() ? it->second.size() : 1;
  }
  if (count > 9) {
    ex.report("invalidArgumentSpec", u"More than 9 arguments", span);
    return std::nullopt;
  }
  return spec;
}

// Stands for an absent argument. It is ordinary text that isNoValue recognises, so it can be
// passed on through other macros before being tested.
TokenList noValue(SourceSpan span) {
  return lexAt(u"-NoValue-", span);
}

// Reads the arguments from the input in the order of the specification and returns them as
// substitute needs them, the first list being #1. Absent arguments still push a value; otherwise
// later ones would shift to a lower number.
std::vector<TokenList> readArgs(MacroExpander& ex, const Spec& spec, const Token& token) {
  std::vector<TokenList> out;
  for (std::size_t index = 0; index < spec.args.size(); ++index) {
    const Arg& a = spec.args[index];
    switch (a.type) {
      case u'm':
      case u'l':
        out.push_back(ex.readArgument().tokens);
        break;
      case u'b':
        out.emplace_back();
        break;
      case u'o':
      case u'O': {
        auto opt = ex.readOptionalArgument();
        if (opt)
          out.push_back(opt->tokens);
        else
          out.push_back(a.type == u'o' ? noValue(token.span) : a.defaults[0]);
        break;
      }
      case u's':
      case u't': {
        ex.skipRawSpaces();
        // Looks before taking: a token that doesn't match stays in the input for whatever comes
        // next, though the spaces before it are gone.
        Token n = ex.peekRaw();
        bool found = false;
        if (n.kind != TokenKind::eof) {
          if (a.type == u's' ? n.text == u"*" : (a.open && n.text == a.open->text)) {
            ex.popRaw();
            found = true;
          }
        }
        // The answer travels as a control word, which isTrue later compares by name.
        out.push_back({Token(TokenKind::controlWord, found ? u"\\BooleanTrue" : u"\\BooleanFalse",
                             token.span)});
        break;
      }
      case u'r':
      case u'R':
      case u'd':
      case u'D': {
        ex.skipRawSpaces();
        Token n = ex.peekRaw();
        // Compares texts, so a control word can serve as a delimiter too. A missing argument takes
        // nothing but spaces from the input; r and R report it, while d and D are optional and
        // stay silent.
        bool missing = !a.open || !a.close || n.kind == TokenKind::eof || n.text != a.open->text;
        if (missing) {
          if (a.type == u'r' || a.type == u'R') {
            ex.report("missingArgument",
                      u"Failed to find required argument starting with '" +
                          (a.open ? a.open->text.str() : u"") + u"' for " + token.text,
                      token.span);
          }
          out.push_back(a.type == u'R' || a.type == u'D' ? a.defaults[0] : noValue(token.span));
          break;
        }
        ex.popRaw();
        TokenList collected;
        // Depth counts braces and nesting counts repeated opening delimiters; a closing delimiter
        // ends the argument only when both are 0. So (a(b)c) gives a(b)c, and (a{)}b) gives a{)}b.
        int depth = 0, nesting = 0;
        // With equal delimiters, as in |x|, an opening one cannot be told from a closing one.
        // Counting it as nested would keep the argument from ending.
        const bool differ = a.open->text != a.close->text;
        for (;;) {
          Token t = ex.popRaw();
          if (t.kind == TokenKind::eof) break;
          if (isChar(t, u'{'))
            ++depth;
          else if (isChar(t, u'}'))
            --depth;
          if (depth == 0) {
            if (differ && t.text == a.open->text) {
              ++nesting;
            } else if (t.text == a.close->text) {
              if (nesting == 0) break;
              --nesting;
            }
          }
          collected.push_back(t);
        }
        out.push_back(std::move(collected));
        break;
      }
      case u'e':
      case u'E': {
        const TokenList& emb = spec.embellishments.at(index);
        // One slot per embellishment, so the input may give them in any order while the result
        // follows the specification: with e{^_}, _b^a yields a and then b.
        std::vector<std::optional<TokenList>> values(emb.size());
        for (;;) {
          ex.skipRawSpaces();
          Token n = ex.peekRaw();
          if (n.kind == TokenKind::eof) break;
          bool taken = false;
          for (std::size_t k = 0; k < emb.size(); ++k) {
            // A filled slot isn't taken twice: a second ^ matches nothing, ends the loop and stays
            // in the input.
            if (emb[k].text == n.text && !values[k]) {
              ex.popRaw();
              values[k] = ex.readArgument().tokens;
              taken = true;
              break;
            }
          }
          if (!taken) break;
        }
        // E may list fewer defaults than embellishments; the remaining ones get the no-value
        // marker, as with e.
        for (std::size_t k = 0; k < emb.size(); ++k) {
          if (values[k])
            out.push_back(*values[k]);
          else if (a.type == u'E' && k < a.defaults.size())
            out.push_back(a.defaults[k]);
          else
            out.push_back(noValue(token.span));
        }
        break;
      }
      case u'v': {
        ex.skipRawSpaces();
        Token open = ex.popRaw();
        if (open.kind == TokenKind::eof) {
          out.emplace_back();
          break;
        }
        const bool brace = isChar(open, u'{');
        // An argument opened by a brace ends at the matching brace; with another opening token,
        // the next occurrence of the same text closes it.
        const std::u16string closeText = brace ? u"}" : open.text.str();
        std::u16string text;
        int nesting = 0;
        for (;;) {
          Token t = ex.popRaw();
          if (t.kind == TokenKind::eof) break;
          if (brace && isChar(t, u'{')) ++nesting;
          // The test for the end comes before nesting is lowered. In {a{b}c} the inner closing
          // brace meets nesting 1 and is kept, and the outer one meets 0 and ends the argument.
          // Lowering first would stop at the inner brace.
          if (t.kind != TokenKind::controlWord && t.text == closeText && nesting == 0) break;
          if (brace && isChar(t, u'}')) --nesting;
          text += t.kind == TokenKind::space ? u" " : t.text.view();
          // Keeps the name of a control word apart from letters that follow it in the rebuilt
          // text.
          if (t.kind == TokenKind::controlWord) text += u' ';
        }
        TokenList v;
        for (std::size_t i = 0; i < text.size(); ++i) {
          if (text[i] == u' ') {
            v.emplace_back(TokenKind::space, u" ", token.span);
            continue;
          }
          std::u16string s(1, text[i]);
          if (text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size()) s += text[++i];
          Token c(TokenKind::character, s, token.span);
          // All these characters are marked, not just the special ones, so that the argument stays
          // text when it is put into the body.
          c.noexpand = true;
          v.push_back(std::move(c));
        }
        out.push_back(std::move(v));
        break;
      }
      default:
        break;
    }
  }
  return out;
}

// The pointer refers to an object owned by the state entry, so use it before the environment can
// be redefined. An unknown name gives null.
const Environment* environment(const MacroTable& table, const std::u16string& name) {
  if (!table.hasState()) return nullptr;
  const std::any* v = table.state(stateKey("env:", name));
  if (!v) return nullptr;
  auto* p = std::any_cast<std::shared_ptr<const Environment>>(v);
  return p ? p->get() : nullptr;
}

// A name also counts as taken when a macro \name or an entry {name} exists, since environments can
// be defined in those ways without being stored here.
bool environmentExists(MacroExpander& ex, const std::u16string& name) {
  return environment(ex.table(), name) || ex.isDefined(u"\\" + name) ||
         ex.isDefined(u"{" + name + u"}");
}

// Decides whether a definition goes ahead. The caller works out exists beforehand, as defining the
// name would change the answer.
bool mayDefine(MacroExpander& ex, const Token& token, const std::u16string& name, bool exists,
               Define mode, const std::u16string& what) {
  switch (mode) {
    case Define::mustBeNew:
      if (exists) {
        ex.report("redefinition", token.text + u": " + what + u" " + name + u" already defined",
                  token.span, Severity::warning);
      }
      return true;
    case Define::mustExist:
      if (!exists) {
        ex.report("redefinition", token.text + u": " + what + u" " + name + u" is not defined",
                  token.span, Severity::warning);
      }
      return true;
    case Define::ifMissing:
      return !exists;
    case Define::always:
      return true;
  }
  return true;
}

// Rebuilds the call whose argument was already read. The command is marked noexpand so that it
// doesn't come straight back to the same macro, and a closing brace is added only if the argument
// had one.
TokenList passOn(const Token& token, const MacroArgument& arg) {
  TokenList out{token.asNoexpand(), Token(TokenKind::character, u"{", token.span)};
  out.insert(out.end(), arg.tokens.begin(), arg.tokens.end());
  if (!arg.incomplete) out.push_back(Token(TokenKind::character, u"}", token.span));
  return out;
}

TokenList beginEnvironment(MacroExpander& ex, const Token& t, const MacroPtr& previous);
MacroPtr endDefinition();

// The \begin of document environments keeps the \begin it replaced (a package environment's),
// so that names it does not know go on to that one instead of straight to the parser.
class DocumentBegin : public FunctionMacro {
 public:
  explicit DocumentBegin(MacroPtr prev) : FunctionMacro(nullptr), previous(std::move(prev)) {
    // Set in the body because the lambda needs this, and through it previous. The callback is tied
    // to this very object, so a copy would still call into the original.
    callback = [this](MacroExpander& ex, const Token& t) {
      return beginEnvironment(ex, t, previous);
    };
  }
  MacroPtr previous;
};

void defineEnvironment(MacroExpander& ex, const std::u16string& name, Environment env) {
  // The cast in environment needs exactly shared_ptr<const Environment>; storing a
  // shared_ptr<Environment> would make the lookup fail.
  ex.table().setState(stateKey("env:", name), std::shared_ptr<const Environment>(
                                                  std::make_shared<Environment>(std::move(env))));
  MacroPtr current = ex.table()[u"\\begin"];
  // Wraps \begin only if it isn't wrapped already. Otherwise each new environment would add
  // another layer, and an unknown name would have to pass through all of them.
  if (!dynamic_cast<const DocumentBegin*>(current.get()))
    ex.table().set(u"\\begin", std::make_shared<DocumentBegin>(current));
  if (ex.table()[u"\\end"] != endDefinition()) ex.table().set(u"\\end", endDefinition());
}

TokenList beginEnvironment(MacroExpander& ex, const Token& t, const MacroPtr& previous) {
  {
    MacroArgument arg = ex.readArgument();
    std::u16string name = trimmedText(arg.tokens);
    const Environment* env = environment(ex.table(), name);
    auto* earlier = dynamic_cast<const FunctionMacro*>(previous.get());
    // The earlier \begin expects to read the name itself, so the name is put back in braces before
    // the call. The nesting counter limits how deep such calls can go; at the limit the name is
    // passed on as if there were no earlier macro.
    if (!env && !arg.incomplete && earlier && ex.nesting < MacroExpander::kMaxNesting) {
      TokenList back{Token(TokenKind::character, u"{", t.span)};
      back.insert(back.end(), arg.tokens.begin(), arg.tokens.end());
      back.push_back(Token(TokenKind::character, u"}", t.span));
      ex.pushAll(back);
      ++ex.nesting;
      TokenList r = earlier->callback(ex, t);
      --ex.nesting;
      return r;
    }
    if (!env || arg.incomplete) return passOn(t, arg);
    SourceSpan span(t.span.start, std::max(t.span.end, arg.end));
    // Opens a group that endDefinition closes again, which keeps definitions made inside the
    // environment local to it.
    TokenList out{Token(TokenKind::controlWord, u"\\begingroup", span)};
    // Without a spec nothing more is read here: the macro \name follows in the output and takes
    // its arguments from the input itself.
    if (!env->spec) {
      out.push_back(Token(TokenKind::controlWord, u"\\" + name, span));
      return out;
    }
    auto args = readArgs(ex, *env->spec, t);
    // The end code is filled in now, while the arguments are at hand, and travels as a \def of
    // \endname inside the group. Nested uses of the same environment thus each keep their own
    // arguments.
    TokenList endCode = MacroExpander::substitute(env->end, args, span);
    TokenList doubled;
    for (const auto& tok : endCode) {
      doubled.push_back(tok);
      // In the body of a \def a single # would start a parameter; doubled, it comes out as one #
      // when \endname runs.
      if (isChar(tok, u'#')) doubled.push_back(tok);
    }
    TokenList d = lexText(u"\\def");
    out.insert(out.end(), d.begin(), d.end());
    out.push_back(Token(TokenKind::controlWord, u"\\end" + name, span));
    out.push_back(Token(TokenKind::character, u"{", span));
    out.insert(out.end(), doubled.begin(), doubled.end());
    out.push_back(Token(TokenKind::character, u"}", span));
    TokenList beginCode = MacroExpander::substitute(env->begin, args, span);
    out.insert(out.end(), beginCode.begin(), beginCode.end());
    return out;
  }
}

// Returns the same object on each call, which lets defineEnvironment tell by comparing pointers
// whether \end is already in place.
MacroPtr endDefinition() {
  static const MacroPtr d = fm([](MacroExpander& ex, const Token& t) {
    MacroArgument arg = ex.readArgument();
    if (arg.incomplete) return TokenList{};
    std::u16string name = trimmedText(arg.tokens);
    if (!environment(ex.table(), name)) return passOn(t, arg);
    SourceSpan span(t.span.start, std::max(t.span.end, arg.end));
    // The end code has to run before the group closes, because beginEnvironment may have defined
    // \endname inside that group.
    return TokenList{Token(TokenKind::controlWord, u"\\end" + name, span),
                     Token(TokenKind::controlWord, u"\\endgroup", span)};
  });
  return d;
}

// Specification and body move into the closure, so the command owns them. Arguments are read
// afresh at each use and then put into the body.
MacroPtr documentCommand(Spec spec, TokenList body) {
  return fm([spec = std::move(spec), body = std::move(body)](MacroExpander& ex, const Token& t) {
    auto args = readArgs(ex, spec, t);
    return MacroExpander::substitute(body, args, t.span);
  });
}

// Reads name, specification and body before checking anything, so a rejected definition doesn't
// leave its specification or body behind as text.
TokenList newDocumentCommand(MacroExpander& ex, const Token& t, Define mode) {
  auto name = ex.readMacroName();
  MacroArgument specArg = ex.readArgument();
  MacroArgument body = ex.readArgument();
  if (!name) {
    // At the end of the input the definition is merely unfinished, so it is dropped without a
    // report.
    if (ex.peekRaw().kind != TokenKind::eof) {
      ex.report("invalidDefinition", t.text + u"'s first argument must be a macro name", t.span);
    }
    return {};
  }
  if (specArg.incomplete || body.incomplete) return {};
  auto spec = parseSpec(ex, specArg.tokens, t.span);
  if (!spec) return {};
  if (!mayDefine(ex, t, name->text, ex.isDefined(name->text), mode, u"command")) return {};
  ex.table().set(name->text, documentCommand(std::move(*spec), std::move(body.tokens)));
  return {};
}

TokenList newDocumentEnvironment(MacroExpander& ex, const Token& t, Define mode) {
  std::u16string name = trimmedText(ex.readArgument().tokens);
  MacroArgument specArg = ex.readArgument();
  MacroArgument begin = ex.readArgument();
  MacroArgument end = ex.readArgument();
  if (name.empty() || end.incomplete) return {};
  // The specification is parsed before the name is checked, so a faulty one gives its own error
  // and no redefinition warning on top.
  auto spec = parseSpec(ex, specArg.tokens, t.span);
  if (!spec) return {};
  if (!mayDefine(ex, t, name, environmentExists(ex, name), mode, u"environment")) return {};
  defineEnvironment(ex, name, Environment{std::move(*spec), begin.tokens, end.tokens});
  return {};
}

// Handles the older form with an optional argument count and an optional default. It shares
// defineEnvironment with the newer form but stores the code as ordinary macros.
TokenList newEnvironment(MacroExpander& ex, const Token& t, Define mode) {
  if (isChar(ex.peekRaw(), u'*')) ex.popRaw();
  std::u16string name = trimmedText(ex.readArgument().tokens);
  auto count = ex.readOptionalArgument();
  auto dflt = ex.readOptionalArgument();
  MacroArgument begin = ex.readArgument();
  MacroArgument end = ex.readArgument();
  int n = 0;
  if (count) {
    auto v = parseInteger(trimmedText(count->tokens));
    // A count outside 0 to 9, such as [12], is reported, but the environment is still defined,
    // without arguments.
    if (v && *v >= 0 && *v <= 9) {
      n = static_cast<int>(*v);
    } else if (!count->incomplete) {
      ex.report("invalidDefinition", u"Invalid number of arguments", t.span);
    }
  }
  if (name.empty() || end.incomplete) return {};
  // Has to come before the macros are set: environmentExists looks for \name, so afterwards every
  // environment would seem to exist.
  if (!mayDefine(ex, t, name, environmentExists(ex, name), mode, u"environment")) return {};
  std::optional<TokenList> optionalDefault;
  // A default makes sense only if there is an argument to take it: [2][x] passes x along, while
  // [0][x] ignores it.
  if (dflt && n > 0) optionalDefault = dflt->tokens;
  ex.table().set(u"\\" + name, std::make_shared<TokenMacro>(n, begin.tokens, optionalDefault));
  ex.table().set(u"\\end" + name, std::make_shared<TokenMacro>(0, end.tokens));
  defineEnvironment(ex, name, Environment{std::nullopt, {}, {}});
  return {};
}

// Joins the token texts before comparing, so it doesn't matter into how many tokens the marker was
// split. Spaces are ignored.
bool isNoValue(const TokenList& v) {
  std::u16string s;
  for (const auto& t : v) {
    if (t.kind != TokenKind::space) s += t.text;
  }
  return s == u"-NoValue-";
}

// Only the first token that isn't a space counts; an empty argument is false.
bool isTrue(const TokenList& v) {
  for (const auto& t : v) {
    if (t.kind == TokenKind::space) continue;
    return t.isControl() && t.text == u"\\BooleanTrue";
  }
  return false;
}

// Reads the value and then the branches this variant has. Both branches are taken from the input
// before one is chosen, so the other one vanishes; a branch the variant lacks is empty.
MacroPtr test(std::function<bool(const TokenList&)> holds, bool hasT, bool hasF) {
  return fm([holds, hasT, hasF](MacroExpander& ex, const Token&) {
    TokenList value = ex.readArgument().tokens;
    TokenList yes, no;
    if (hasT) yes = ex.readArgument().tokens;
    if (hasF) no = ex.readArgument().tokens;
    return holds(value) ? yes : no;
  });
}

}  // namespace

const MacroMap& xparseMacros() {
  static const MacroMap m = [] {
    MacroMap map;
    const std::pair<const char16_t*, Define> commands[] = {{u"New", Define::mustBeNew},
                                                           {u"Renew", Define::mustExist},
                                                           {u"Provide", Define::ifMissing},
                                                           {u"Declare", Define::always}};
    for (auto& [prefix, mode] : commands) {
      // A plain copy, because a lambda cannot capture a structured binding before C++20.
      Define md = mode;
      auto d =
          fm([md](MacroExpander& ex, const Token& t) { return newDocumentCommand(ex, t, md); });
      map[std::u16string(u"\\") + prefix + u"DocumentCommand"] = d;
      // Both spellings share one definition, so expandable commands behave just like the others.
      map[std::u16string(u"\\") + prefix + u"ExpandableDocumentCommand"] = d;
    }
    for (auto& [prefix, mode] : commands) {
      Define md = mode;
      map[std::u16string(u"\\") + prefix + u"DocumentEnvironment"] =
          fm([md](MacroExpander& ex, const Token& t) { return newDocumentEnvironment(ex, t, md); });
    }
    map[u"\\newenvironment"] = fm(
        [](MacroExpander& ex, const Token& t) { return newEnvironment(ex, t, Define::mustBeNew); });
    map[u"\\renewenvironment"] = fm(
        [](MacroExpander& ex, const Token& t) { return newEnvironment(ex, t, Define::mustExist); });
    map[u"\\provideenvironment"] = fm(
        [](MacroExpander& ex, const Token& t) { return newEnvironment(ex, t, Define::ifMissing); });
    auto value = [](const TokenList& v) { return !isNoValue(v); };
    auto noValueTest = [](const TokenList& v) { return isNoValue(v); };
    const std::pair<const char16_t*, std::function<bool(const TokenList&)>> tests[] = {
        {u"\\IfValue", value}, {u"\\IfNoValue", noValueTest}, {u"\\IfBoolean", isTrue}};
    for (auto& [n, f] : tests) {
      std::u16string base = n;
      map[base + u"TF"] = test(f, true, true);
      map[base + u"T"] = test(f, true, false);
      map[base + u"F"] = test(f, false, true);
    }
    // Expands to nothing, so a flag that reaches the text leaves no trace. isTrue goes by the
    // token's name, not by this definition, which is why both flags can be empty.
    map[u"\\BooleanTrue"] = std::make_shared<TokenMacro>(0, TokenList{});
    map[u"\\BooleanFalse"] = std::make_shared<TokenMacro>(0, TokenList{});
    return map;
  }();
  return m;
}

}  // namespace zeph::latex
