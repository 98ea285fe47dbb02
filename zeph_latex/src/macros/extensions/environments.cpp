// mathtools' \newcases and \newgathered, and extpfeil's \newextarrow.
#include <map>

#include "macros/extensions/package.h"
#include "zeph_latex/front/math_symbols.h"
#include "zeph_latex/macros/tex.h"

namespace zeph::latex::pkg {

namespace {

using S = std::u16string;
using Builder = std::function<Pieces(MacroExpander&, const Token&, const std::vector<TokenList>&,
                                     const std::vector<TokenList>&)>;
using EnvMap = std::map<S, Builder>;

// A \begin made here carries its environments and the \begin it replaced, so that names it
// does not know go on to that one instead of straight to the parser.
class UserBegin : public FunctionMacro {
 public:
  // The arguments are taken over as they are, and the callback set by the constructor looks names
  // up in this object's own map.
  UserBegin(EnvMap m, MacroPtr previous);
  EnvMap map;
  // May be null or something other than a FunctionMacro; handOn then gives the \begin to the
  // parser.
  MacroPtr previous;
};

// An empty list counts as blank too.
bool blank(const TokenList& ts) {
  for (const Token& t : ts)
    if (t.kind != TokenKind::space) return false;
  return true;
}

TokenList trimmed(TokenList ts) {
  while (!ts.empty() && ts.front().kind == TokenKind::space) ts.erase(ts.begin());
  while (!ts.empty() && ts.back().kind == TokenKind::space) ts.pop_back();
  return ts;
}

// The result of reading one {name} group. The text is the trimmed name, and taken holds the tokens
// read, braces included, so that a caller can put them back. When closed is false the input had no
// opening brace or ended before the closing one, and text must not be trusted as a full name.
struct Name {
  TokenList taken;
  S text;
  bool closed = false;
};

// Reads raw tokens, so nothing in the name is expanded, and stops at the first closing brace
// without counting nested ones. Spaces before the brace are dropped and do not appear in taken. If
// the next token is not a brace, it stays in the input and the result is empty and not closed.
Name environmentName(MacroExpander& ex) {
  Name n;
  ex.skipRawSpaces();
  if (!isChar(ex.peekRaw(), u'{')) return n;
  n.taken.push_back(ex.popRaw());
  S raw;
  for (;;) {
    Token t = ex.popRaw();
    // The end token is left out of taken, so pushing taken back never plants an end of input in
    // the middle of the stream.
    if (t.kind == TokenKind::eof) break;
    n.taken.push_back(t);
    if (isChar(t, u'}')) {
      n.closed = true;
      break;
    }
    raw += t.kind == TokenKind::space ? S(u" ") : t.text;
  }
  n.text = trim(raw);
  return n;
}

// Builds \begin{name} or \end{name} for a builder's output. The control word is marked noexpand so
// that the \begin is not caught by the user's definition again, which matters when the user's
// environment has the same name as the one it is built on. All tokens get the span of the source
// \begin.
TokenList envToken(const S& command, const Token& cmd, const S& name) {
  TokenList r{Token(TokenKind::controlWord, command, cmd.span).asNoexpand()};
  for (const Token& t : lexed(u"{" + name + u"}")) r.push_back(t.withSpan(cmd.span));
  return r;
}

// Hands a \begin this definition does not know to the one it replaced, or to the parser.
TokenList handOn(MacroExpander& ex, const Token& cmd, const MacroPtr& previous,
                 const TokenList& taken) {
  auto* fm = dynamic_cast<const FunctionMacro*>(previous.get());
  // The nesting limit stops a chain of \begin macros that call one another from recursing without
  // bound. At the limit the tokens go to the parser as they are.
  if (fm && ex.nesting < MacroExpander::kMaxNesting) {
    // The earlier macro reads the name itself, so the tokens already taken must be back in the
    // input before its callback runs.
    ex.pushAll(taken);
    ++ex.nesting;
    TokenList r = fm->callback(ex, cmd);
    --ex.nesting;
    return r;
  }
  TokenList r{cmd.asNoexpand()};
  r.insert(r.end(), taken.begin(), taken.end());
  return r;
}

// Collects the raw body up to the matching \end, splits it into rows and separators, and lets the
// builder for that name turn them into pieces. Unknown or unclosed names go to handOn before any
// of the body is read.
TokenList userBegin(MacroExpander& ex, const Token& cmd, const UserBegin& self) {
  Name name = environmentName(ex);
  auto it = self.map.find(name.text);
  if (it == self.map.end() || !name.closed) return handOn(ex, cmd, self.previous, name.taken);
  TokenList body;
  // Counts open inner environments of the same name only, so that their \end does not finish the
  // outer one. Other environments are copied into the body without being matched.
  int nest = 0;
  bool closed = false;
  int end = ex.endToken().span.end;
  for (;;) {
    Token t = ex.popRaw();
    if (t.kind == TokenKind::eof) {
      // Input ran out before the \end. The body read so far is still built, and closed stays false
      // for the step after the builder.
      end = t.span.end;
      break;
    }
    if (t.isControl() && (t.text == u"\\begin" || t.text == u"\\end")) {
      Name inner = environmentName(ex);
      if (inner.text == name.text && inner.closed) {
        if (t.text == u"\\begin") {
          ++nest;
        } else if (nest == 0) {
          closed = true;
          end = inner.taken.empty() ? t.span.end : inner.taken.back().span.end;
          break;
        } else {
          --nest;
        }
      }
      // An inner \begin or \end goes back into the body with its name tokens, since
      // environmentName has already removed them from the input.
      body.push_back(t);
      body.insert(body.end(), inner.taken.begin(), inner.taken.end());
      continue;
    }
    body.push_back(t);
  }
  // There is always one more row than there are separators: seps[i] stands between rows[i] and
  // rows[i + 1]. The builders index by this.
  std::vector<TokenList> rows(1), seps;
  int depth = 0, envDepth = 0;
  for (std::size_t i = 0; i < body.size(); ++i) {
    const Token& t = body[i];
    if (isChar(t, u'{')) ++depth;
    if (isChar(t, u'}')) --depth;
    if (t.isControl() && t.text == u"\\begin") ++envDepth;
    if (t.isControl() && t.text == u"\\end") --envDepth;
    if (depth == 0 && envDepth == 0 && t.isControl() && (t.text == u"\\\\" || t.text == u"\\cr")) {
      TokenList sep{t};
      // A star and a bracketed length directly after the break belong to the separator, so
      // \\*[2pt] is passed on whole and does not leak into the next row.
      if (i + 1 < body.size() && body[i + 1].text == u"*") sep.push_back(body[++i]);
      if (i + 1 < body.size() && body[i + 1].text == u"[") {
        while (i + 1 < body.size()) {
          sep.push_back(body[++i]);
          if (body[i].text == u"]") break;
        }
      }
      seps.push_back(sep);
      rows.emplace_back();
      continue;
    }
    rows.back().push_back(t);
  }
  if (rows.size() > 1 && blank(rows.back())) {
    rows.pop_back();
    seps.pop_back();
  }
  Pieces pieces = it->second(ex, cmd, rows, seps);
  // With no \end in the source, the output is cut at the last piece that starts with \end,
  // dropping that piece and what follows it, such as a \right. The environment then stays open in
  // the output as it is in the input.
  if (!closed) {
    for (std::size_t k = pieces.size(); k-- > 0;) {
      const auto* ts = std::get_if<TokenList>(&pieces[k]);
      if (ts && !ts->empty() && ts->front().text == u"\\end") {
        pieces.resize(k);
        break;
      }
    }
  }
  return out(cmd, end, pieces, &ex);
}

UserBegin::UserBegin(EnvMap m, MacroPtr prev)
    : FunctionMacro(nullptr), map(std::move(m)), previous(std::move(prev)) {
  // The callback holds a bare pointer to this object, so a UserBegin must stay where it was built;
  // a copy's callback would still use the first object's map. defineEnvironment creates it in
  // place with make_shared.
  callback = [this](MacroExpander& ex, const Token& cmd) { return userBegin(ex, cmd, *this); };
}

// Adds a builder for the name, replacing one already there. If \begin is already a UserBegin, its
// map is copied and extended and its previous is kept, so repeated definitions do not build a
// chain of wrappers. The old object is left unchanged for whoever still holds it.
void defineEnvironment(MacroExpander& ex, const S& name, Builder builder) {
  MacroPtr current = ex.table()[u"\\begin"];
  EnvMap map;
  MacroPtr previous = current;
  if (auto* ub = dynamic_cast<const UserBegin*>(current.get())) {
    map = ub->map;
    previous = ub->previous;
  }
  map[name] = std::move(builder);
  ex.table().set(u"\\begin", std::make_shared<UserBegin>(std::move(map), previous));
}

// Accepts \hss and \hfil with any number of further l's, so \hfill and \hfilll match but \hfilneg
// does not.
bool isFil(const S& word) {
  if (word == u"\\hss") return true;
  if (word.size() < 5 || word.rfind(u"\\hfil", 0) != 0) return false;
  return word.find_first_not_of(u'l', 5) == S::npos;
}

// Drops whole fill commands from the text and sets had if there was one. The flag is never cleared
// here, so the caller must start it at false.
S withoutFilText(const S& text, bool& had) {
  S r;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == u'\\') {
      std::size_t j = i + 1;
      while (j < text.size() &&
             ((text[j] >= u'a' && text[j] <= u'z') || (text[j] >= u'A' && text[j] <= u'Z')))
        ++j;
      S word = text.substr(i, j - i);
      if (isFil(word)) {
        had = true;
        i = j;
        continue;
      }
      r += word;
      i = j;
      continue;
    }
    r += text[i++];
  }
  return r;
}

// One column of a \newcases template, split around its placeholder, with the alignment read from
// its fills.
struct Column {
  int kind = 0;  // 0 plain, 1 math, 2 text
  S before, after;
  char16_t align = u'l';
  // A plain cell passes its tokens through untouched. The other two kinds trim the cell and put
  // the template's text around it, in a math group or inside \text.
  Pieces cell(const TokenList& tokens) const {
    if (kind == 0) return {tokens};
    if (kind == 1) return {u"{" + before + u" ", trimmed(tokens), u" " + after + u"}"};
    return {u"\\text{" + before, trimmed(tokens), after + u"}"};
  }
};

// Splits a template into what goes before and after the cell. For example,
// \hfil$\displaystyle{##}$\hfil becomes a centred math column with before \displaystyle{ and after
// }.
Column casesColumn(S text) {
  for (std::size_t k; (k = text.find(u"\\m@th")) != S::npos;) text.erase(k, 5);
  // The doubled form is tried first; matching a single # in "##" would leave the second one in the
  // after part.
  S placeholder = text.find(u"##") != S::npos ? u"##" : u"#";
  std::size_t at = text.find(placeholder);
  Column c;
  S before = at == S::npos ? text : text.substr(0, at);
  S after = at == S::npos ? S() : text.substr(at + placeholder.size());
  bool fb = false, fa = false;
  before = trim(withoutFilText(before, fb));
  after = trim(withoutFilText(after, fa));
  // A fill on the left pushes the cell to the right, fills on both sides centre it, and anything
  // else is left aligned.
  c.align = fb && fa ? u'c' : fb ? u'r' : u'l';
  if (at == S::npos) return c;
  // The dollars are tested only after fills and spaces are gone, since either would hide a dollar
  // at the outer edge. They are then removed because the cell is already in math.
  if (!before.empty() && before.front() == u'$' && !after.empty() && after.back() == u'$') {
    c.kind = 1;
    c.before = before.substr(1);
    c.after = after.substr(0, after.size() - 1);
  } else {
    c.kind = 2;
    c.before = before;
    c.after = after;
  }
  return c;
}

// Builds the environment as an array between \left and \right, with the separator text set between
// its two columns. All six arguments are read before any is checked; an incomplete one or an empty
// name defines nothing.
TokenList defineCases(MacroExpander& ex, const Token&) {
  MacroArgument a[6];
  for (auto& x : a) x = ex.readArgument();
  for (auto& x : a)
    if (x.incomplete) return {};
  S name = trim(text(a[0])), sep = text(a[1]);
  Column left = casesColumn(text(a[2])), right = casesColumn(text(a[3]));
  S lf = trim(text(a[4])), rf = trim(text(a[5]));
  if (name.empty()) return {};
  defineEnvironment(
      ex, name,
      [=](MacroExpander&, const Token& cmd, const std::vector<TokenList>& rows,
          const std::vector<TokenList>& seps) {
        // \left and \right each need a delimiter, so an empty one becomes the invisible ".".
        Pieces r{u"\\left" + (lf.empty() ? S(u".") : lf)};
        r.push_back(envToken(u"\\begin", cmd, u"array"));
        r.push_back(u"{@{}" + S(1, left.align) + u"@{\\text{" + sep + u"}}" + S(1, right.align) +
                    u"@{}}");
        for (std::size_t i = 0; i < rows.size(); ++i) {
          if (i) r.push_back(seps[i - 1]);
          int depth = 0;
          // The row's length stands for "no ampersand"; such a row gets a left cell only. The
          // first & outside braces splits the row, and later ones stay in the right cell.
          std::size_t amp = rows[i].size();
          for (std::size_t k = 0; k < rows[i].size(); ++k) {
            const Token& t = rows[i][k];
            if (isChar(t, u'{')) ++depth;
            if (isChar(t, u'}')) --depth;
            if (depth == 0 && isChar(t, u'&')) {
              amp = k;
              break;
            }
          }
          TokenList l(rows[i].begin(), rows[i].begin() + static_cast<std::ptrdiff_t>(amp));
          add(r, left.cell(l));
          if (amp < rows[i].size()) {
            r.push_back(S(u"&"));
            add(r, right.cell(TokenList(rows[i].begin() + static_cast<std::ptrdiff_t>(amp + 1),
                                        rows[i].end())));
          }
        }
        r.push_back(envToken(u"\\end", cmd, u"array"));
        r.push_back(u"\\right" + (rf.empty() ? S(u".") : rf));
        return r;
      });
  return {};
}

// The token counterpart of withoutFilText, with the same rule for the flag.
TokenList withoutFil(const TokenList& ts, bool& had) {
  TokenList r;
  for (const Token& t : ts) {
    if (t.kind == TokenKind::controlWord && isFil(t.text)) {
      had = true;
      continue;
    }
    r.push_back(t);
  }
  return r;
}

// Maps the definition onto gathered, lgathered or rgathered, puts the second and third arguments
// as text around each row, and the fourth after the \end.
TokenList defineGathered(MacroExpander& ex, const Token&) {
  MacroArgument a[4];
  for (auto& x : a) x = ex.readArgument();
  for (auto& x : a)
    if (x.incomplete) return {};
  S name = trim(text(a[0]));
  bool preFil = false, postFil = false;
  TokenList pre = withoutFil(a[1].tokens, preFil), post = withoutFil(a[2].tokens, postFil);
  TokenList after = a[3].tokens;
  // Fill on both sides centres; no fill in front means left aligned, whatever follows; fill in
  // front alone means right aligned.
  S target = preFil && postFil ? u"gathered" : !preFil ? u"lgathered" : u"rgathered";
  if (name.empty()) return {};
  defineEnvironment(ex, name,
                    [=](MacroExpander& e, const Token& cmd, const std::vector<TokenList>& rows,
                        const std::vector<TokenList>& seps) {
                      Pieces r{envToken(u"\\begin", cmd, target)};
                      if (target != u"gathered") {
                        if (auto pos = e.readOptionalArgument(); pos && !pos->incomplete)
                          add(r, {S(u"["), *pos, S(u"]")});
                      }
                      for (std::size_t i = 0; i < rows.size(); ++i) {
                        if (i) r.push_back(seps[i - 1]);
                        if (!blank(pre)) add(r, {S(u"\\text{"), pre, S(u"}")});
                        r.push_back(rows[i]);
                        if (!blank(post)) add(r, {S(u"\\text{"), post, S(u"}")});
                      }
                      r.push_back(envToken(u"\\end", cmd, target));
                      r.push_back(after);
                      return r;
                    });
  return {};
}

struct ArrowRow {
  const char16_t* command;
  char32_t glyph;
};
// Order matters where a glyph is listed twice, because arrowFor returns the first match: 0x21C4
// gives \xtofrom and 0x21CC gives \xrightleftharpoons.
constexpr ArrowRow kArrows[] = {{u"\\xrightarrow", 0x2192},
                                {u"\\xleftarrow", 0x2190},
                                {u"\\xRightarrow", 0x21D2},
                                {u"\\xLeftarrow", 0x21D0},
                                {u"\\xleftrightarrow", 0x2194},
                                {u"\\xLeftrightarrow", 0x21D4},
                                {u"\\xhookleftarrow", 0x21A9},
                                {u"\\xhookrightarrow", 0x21AA},
                                {u"\\xmapsto", 0x21A6},
                                {u"\\xrightharpoondown", 0x21C1},
                                {u"\\xrightharpoonup", 0x21C0},
                                {u"\\xleftharpoondown", 0x21BD},
                                {u"\\xleftharpoonup", 0x21BC},
                                {u"\\xrightleftharpoons", 0x21CC},
                                {u"\\xleftrightharpoons", 0x21CB},
                                {u"\\xlongequal", u'='},
                                {u"\\xtwoheadrightarrow", 0x21A0},
                                {u"\\xtwoheadleftarrow", 0x219E},
                                {u"\\xtofrom", 0x21C4},
                                {u"\\xrightleftarrows", 0x21C4},
                                {u"\\xrightequilibrium", 0x21CC},
                                {u"\\xleftequilibrium", 0x21CB}};

// Code points from 0x10000 up become a surrogate pair: 0x1F852 leaves 0xF852, which gives 0xD83E
// and 0xDC52. The argument must not exceed 0x10FFFF.
S fromCodePoint(char32_t c) {
  if (c < 0x10000) return S(1, static_cast<char16_t>(c));
  c -= 0x10000;
  return {static_cast<char16_t>(0xD800 + (c >> 10)), static_cast<char16_t>(0xDC00 + (c & 0x3FF))};
}

const ArrowRow* arrowFor(const S& glyph) {
  for (const ArrowRow& r : kArrows)
    if (fromCodePoint(r.glyph) == glyph) return &r;
  return nullptr;
}

// Makes the new command an alias of a known extensible arrow if the body can be matched to one,
// and otherwise a relation with the arguments stacked around the symbol. The second argument is
// read only to get past it.
TokenList newExtArrow(MacroExpander& ex, const Token& cmd) {
  auto name = ex.readMacroName();
  ex.readArgument();
  MacroArgument body = ex.readArgument();
  if (!name || body.incomplete) return {};
  std::optional<S> glyph;
  if (cmd.text == u"\\Newextarrow") {
    S t = trim(text(body));
    // Minus one marks a number that could not be read; the range check below then rejects it and
    // the name keeps its old meaning.
    long long v = -1;
    if (t.size() > 2 && t[0] == u'0' && (t[1] == u'x' || t[1] == u'X')) {
      v = 0;
      for (std::size_t i = 2; i < t.size() && v >= 0; ++i) {
        char16_t c = t[i];
        int d = c >= u'0' && c <= u'9'   ? c - u'0'
                : c >= u'a' && c <= u'f' ? c - u'a' + 10
                : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                         : -1;
        v = d < 0 ? -1 : v * 16 + d;
        // Checked after each digit, so a long run of digits cannot overflow. For 0x21D2 the value
        // runs 2, 33, 541, 8658.
        if (v > 0x10FFFF) v = -1;
      }
    } else if (auto d = parseInteger(t)) {
      v = *d;
    }
    if (v < 32 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return {};
    glyph = fromCodePoint(static_cast<char32_t>(v));
  } else {
    std::vector<S> names;
    std::vector<S> glyphs;
    for (const Token& t : body.tokens) {
      if (!t.isControl()) continue;
      names.push_back(t.text);
      if (const SymbolInfo* s = mathSymbols().find(t.text)) {
        S g(s->text);
        // Symbols without a row in kArrows are ignored, and a repeated glyph counts once, so that
        // several commands drawing the same arrow still give a single answer.
        if (arrowFor(g) && std::find(glyphs.begin(), glyphs.end(), g) == glyphs.end())
          glyphs.push_back(g);
      }
    }
    bool mapsto = std::find(names.begin(), names.end(), u"\\mapstochar") != names.end();
    bool allRelbar = !names.empty() && std::all_of(names.begin(), names.end(),
                                                   [](const S& n) { return n == u"\\Relbar"; });
    // \mapstochar adds the bar to a plain right arrow, so this case must come before the general
    // one for a single glyph.
    if (glyphs.size() == 1 && glyphs[0] == u"\u2192" && mapsto) {
      glyph = u"\u21A6";
    } else if (glyphs.size() == 1) {
      glyph = glyphs[0];
    } else if (glyphs.empty() && allRelbar) {
      glyph = u"=";
    }
  }
  if (glyph) {
    if (const ArrowRow* row = arrowFor(*glyph)) {
      ex.table().set(name->text, std::make_shared<LetMacro>(
                                     Token(TokenKind::controlWord, row->command, cmd.span)));
      return {};
    }
  }
  // Reached with a glyph only from \Newextarrow, when its code point has no row. Otherwise the
  // body's own text is the symbol. #1 is set below it and #2 above.
  S symbol = glyph ? *glyph : text(body);
  ex.table().set(name->text,
                 TokenMacro::parse(u"\\mathrel{\\overset{#2}{\\underset{#1}{" + symbol + u"}}}", 2,
                                   TokenList{}));
  return {};
}

}  // namespace

// The new and renew forms share one macro, and neither checks whether the name already exists. The
// two arrow commands also share one, which tells them apart by cmd.text.
void addPackageEnvironments(PackageTable& t) {
  auto cases = std::make_shared<FunctionMacro>(defineCases);
  t.add(u"\\newcases", cases);
  t.add(u"\\renewcases", cases);
  auto gathered = std::make_shared<FunctionMacro>(defineGathered);
  t.add(u"\\newgathered", gathered);
  t.add(u"\\renewgathered", gathered);
  auto arrow = std::make_shared<FunctionMacro>(newExtArrow);
  t.add(u"\\newextarrow", arrow);
  t.add(u"\\Newextarrow", arrow);
}

}  // namespace zeph::latex::pkg
