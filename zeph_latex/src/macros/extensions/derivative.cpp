// The derivative package: \odv, \pdv and relatives, the differentials and \slashfrac.
#include <algorithm>
#include <charconv>
#include <map>
#include <set>

#include "macros/extensions/package.h"
#include "zeph_latex/macros/tex.h"

namespace zeph::latex::pkg {

namespace {

using S = std::u16string;
using SV = std::u16string_view;

// Removes an outer pair of braces when the first brace is closed by the last one. "{a,b}" becomes
// "a,b", but in "{a}{b}" the depth is back to 0 before the end, so the text is returned whole.
// "{{a}}" loses one layer.
S unbraceOnce(const S& t) {
  if (t.size() < 2 || t.front() != u'{' || t.back() != u'}') return t;
  int depth = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] == u'{') ++depth;
    if (t[i] == u'}') --depth;
    if (depth == 0 && i + 1 < t.size()) return t;
  }
  return t.substr(1, t.size() - 2);
}

}  // namespace

// Splits at commas outside braces, trims each piece and removes one layer of braces: "2, {1,3},,x"
// gives "2", "1,3" and "x". Empty pieces are dropped.
std::vector<S> dvClist(SV text) {
  std::vector<S> out;
  int depth = 0;
  std::size_t from = 0;
  // The index runs one past the end so that the last piece is finished by the same branch as the
  // others.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size()) {
      if (text[i] == u'{') ++depth;
      if (text[i] == u'}') --depth;
    }
    // Testing for depth <= 0 lets the splitting go on after a stray closing brace.
    if (i == text.size() || (text[i] == u',' && depth <= 0)) {
      S p = unbraceOnce(trim(text.substr(from, i - from)));
      if (!p.empty()) out.push_back(p);
      from = i + 1;
    }
  }
  return out;
}

// Turns a list into keys with optional values. A bare key has no value, which is different from
// "key=" with an empty one; boolValue and applyKeyvals rely on that. "order={2,1}" gives the key
// "order" and the value "2,1".
std::vector<std::pair<S, std::optional<S>>> dvKeyvals(SV text) {
  std::vector<std::pair<S, std::optional<S>>> out;
  for (const S& piece : dvClist(text)) {
    int depth = 0;
    std::size_t eq = S::npos;
    for (std::size_t i = 0; i < piece.size(); ++i) {
      if (piece[i] == u'{') ++depth;
      if (piece[i] == u'}') --depth;
      if (piece[i] == u'=' && depth == 0) {
        eq = i;
        break;
      }
    }
    // A piece that begins with "=" has no key and is kept whole as a bare entry.
    if (eq != S::npos && eq > 0) {
      out.emplace_back(trim(SV(piece).substr(0, eq)), unbraceOnce(trim(SV(piece).substr(eq + 1))));
    } else {
      out.emplace_back(piece, std::nullopt);
    }
  }
  return out;
}

// Spacing values: one to three integers become mu glue; anything else is used as written.
S dvRubber(SV value) {
  S v;
  for (char16_t c : value)
    if (c != u' ') v += c;
  std::vector<S> nums;
  std::size_t from = 0;
  bool ok = !v.empty();
  for (std::size_t i = 0; i <= v.size() && ok; ++i) {
    if (i == v.size() || v[i] == u',') {
      S n = v.substr(from, i - from);
      // Only the first number may carry a minus sign, and a sign without digits fails. So "-3,1"
      // gives "\mskip -3mu plus 1mu", while "3,-1" is used as written.
      std::size_t k = nums.empty() && !n.empty() && n[0] == u'-' ? 1 : 0;
      ok = n.size() > k && n.find_first_not_of(u"0123456789", k) == S::npos;
      nums.push_back(n);
      from = i + 1;
    }
  }
  if (!ok || nums.size() > 3) return S(value);
  bool allZero = true;
  // Glue made up of zeros adds nothing, so the separator becomes empty and sepText adds no space
  // for it.
  for (const S& n : nums) allZero = allZero && n.find_first_not_of(u"-0") == S::npos;
  if (allZero) return S();
  S r = u"\\mskip " + nums[0] + u"mu";
  if (nums.size() > 1) r += u" plus " + nums[1] + u"mu";
  if (nums.size() > 2) r += u" minus " + nums[2] + u"mu";
  return r;
}

namespace {

// Parentheses are the fallback for a part that has no entry of its own.
struct Delims {
  S left = u"(", right = u")";
};

// The value is lexed before counting, so a command such as \rvert is one delimiter. Spaces are
// ignored; anything other than two tokens gives no pair.
std::optional<Delims> delimPair(SV value) {
  std::vector<S> texts;
  for (const Token& t : lexed(value))
    if (t.kind != TokenKind::space) texts.push_back(t.text);
  if (texts.size() != 2) return std::nullopt;
  return Delims{texts[0], texts[1]};
}

// A bare key switches on; with a value, anything except "true" switches off.
bool boolValue(const std::optional<S>& v) {
  return !v || trim(*v) == u"true";
}

// Settings shared by the derivative and the differential commands, keyed by internal part names
// such as "var_compact". A part without an entry gets automatic scaling, parentheses and no
// separator.
struct Common {
  std::vector<S> var{u"none"}, order{u"1"};
  // Looked up by view: the callers name their parts with literals.
  std::map<S, S, std::less<>> scale, sep;
  std::map<S, Delims, std::less<>> delims;
  S scaleOf(SV n) const {
    auto it = scale.find(n);
    return it == scale.end() ? S(u"auto") : it->second;
  }
  Delims delimsOf(SV n) const {
    auto it = delims.find(n);
    return it == delims.end() ? Delims{} : it->second;
  }
  S sepOf(SV n) const {
    auto it = sep.find(n);
    return it == sep.end() ? S() : it->second;
  }
  // Common keys; `name` turns the part after the prefix into the internal name.
  template <typename Name>
  bool setCommon(const S& key, const std::optional<S>& value, Name name) {
    // Returns whether the key was handled, which decides if a bare word may be taken as an order.
    // A malformed delimiter pair is still handled and leaves the old one in place; an unknown
    // scale is refused.
    S v = value.value_or(S());
    if (key == u"var") {
      // A bare "var" puts delimiters around all variables; with a value it lists 1-based
      // positions, or "all" or "none".
      var = value ? dvClist(v) : std::vector<S>{u"all"};
      return true;
    }
    if (key == u"order" || key == u"ord") {
      order = dvClist(v);
      return true;
    }
    auto starts = [&](SV p) { return SV(key).substr(0, p.size()) == p; };
    if (starts(u"scale-")) {
      static const std::set<S> sizes = {u"auto", u"none", u"big", u"Big", u"bigg", u"Bigg"};
      if (!sizes.count(v)) return false;
      scale[name(key.substr(6))] = v;
      return true;
    }
    if (starts(u"delims-")) {
      if (auto p = delimPair(v)) delims[name(key.substr(7))] = *p;
      return true;
    }
    if (starts(u"sep-")) {
      sep[name(key.substr(4))] = dvRubber(v);
      return true;
    }
    return false;
  }
};

// Works in one pass from left to right, so inserted text is not searched again. `from` must not be
// empty, or the index would not advance.
S replaceAll(S s, SV from, SV to) {
  S r;
  for (std::size_t i = 0; i < s.size();) {
    if (SV(s).substr(i, from.size()) == from) {
      r += to;
      i += from.size();
    } else {
      r += s[i++];
    }
  }
  return r;
}

// Maps the spelling in options to internal part names. The longer suffixes go first: had "-/" been
// replaced before "-/!", the "!" would be left over. "var-!" becomes "var_compact" and "eval-/"
// becomes "eval_slash".
S dvName(const S& n) {
  S s = replaceAll(n, u"-/!", u"_slash_compact");
  s = replaceAll(s, u"-!", u"_compact");
  s = replaceAll(s, u"-/", u"_slash");
  return replaceAll(s, u"-", u"_");
}
// The star suffix is replaced before the plain hyphen, so "var-*" becomes "var_star".
S difName(const S& n) {
  return replaceAll(replaceAll(n, u"-*", u"_star"), u"-", u"_");
}

// The state of one derivative call: symbols, fraction commands, layout styles and the sorting of
// the total order. Calls that change options do so on a copy of the defaults made by dvDefaults.
struct DvSettings : Common {
  S infNum, infDen, frac = u"\\frac", fracSlash = u"\\slashfrac";
  S styleVar = u"single", styleVarSlash = u"single", styleVarCompact = u"multiple",
    styleVarSlashCompact = u"single";
  bool switchStar = false, switchSlash = false, switchBang = false, switchSort = true;
  bool fun = false, fracOn = false;
  std::vector<S> sortMethod{u"sign", u"symbol", u"abs"};
  S sortNumerical = u"auto", mixedOrder = u"1";
  std::set<S> reversed;

  // Returns true when the key was recognised and its value accepted. On false the setting keeps
  // its former value, and applyKeyvals may take a bare key as an order.
  bool set(const S& key, const std::optional<S>& value) {
    S v = value.value_or(S());
    if (key == u"style-inf") {
      infNum = infDen = v;
    } else if (key == u"style-inf-num") {
      infNum = v;
    } else if (key == u"style-inf-den") {
      infDen = v;
    } else if (key == u"style-frac") {
      frac = v;
    } else if (key == u"style-frac-/") {
      fracSlash = v;
    } else if (key == u"style-var" || key == u"style-var-/") {
      if (v != u"single" && v != u"multiple") return false;
      (key == u"style-var" ? styleVar : styleVarSlash) = v;
    } else if (key == u"style-var-!" || key == u"style-var-/!") {
      if (v != u"single" && v != u"multiple" && v != u"mixed") return false;
      (key == u"style-var-!" ? styleVarCompact : styleVarSlashCompact) = v;
    } else if (key == u"switch-*") {
      switchStar = boolValue(value);
    } else if (key == u"switch-/") {
      switchSlash = boolValue(value);
    } else if (key == u"switch-!") {
      switchBang = boolValue(value);
    } else if (key == u"switch-sort") {
      switchSort = boolValue(value);
    } else if (key == u"fun") {
      fun = boolValue(value);
    } else if (key == u"frac") {
      fracOn = boolValue(value);
    } else if (key == u"sort-method") {
      sortMethod = dvClist(v);
      if (sortMethod.size() > 3) sortMethod.resize(3);
    } else if (key == u"sort-numerical") {
      sortNumerical = v;
    } else if (key == u"mixed-order" || key == u"mixord") {
      mixedOrder = v;
    } else if (setCommon(key, value, dvName)) {
      return true;
    } else if (key.size() > 13 && key.rfind(u"sort-", 0) == 0 &&
               SV(key).substr(key.size() - 8) == u"-reverse") {
      if (value && *value != u"true" && *value != u"false") return false;
      // The prefix "sort-" has 5 characters and "-reverse" has 8, hence 13. For
      // "sort-abs-reverse", 16 characters long, this takes 3 from position 5: "abs".
      S name = key.substr(5, key.size() - 13);
      if (!value || *value == u"true") {
        reversed.insert(name);
      } else {
        reversed.erase(name);
      }
    } else {
      return false;
    }
    return true;
  }
};

// The state of one differential call. The constructor fills in the default separators; difCommand
// sets the symbol, and for some commands the styles, before the call's options are applied.
struct DifSettings : Common {
  S inf, styleVar = u"multiple", styleVarStar = u"single";
  bool switchStar = false;
  DifSettings() {
    sep = {{u"begin", u"\\mathop{}\\!"},
           {u"var_inf", u"\\mathop{}\\!"},
           {u"var_var", u","},
           {u"ord_ord", u","}};
  }
  bool set(const S& key, const std::optional<S>& value) {
    S v = value.value_or(S());
    if (key == u"style-inf") {
      inf = v;
    } else if (key == u"style-var" || key == u"style-var-*") {
      if (v != u"single" && v != u"multiple" && v != u"mixed") return false;
      (key == u"style-var" ? styleVar : styleVarStar) = v;
    } else if (key == u"switch-*") {
      switchStar = boolValue(value);
    } else {
      return setCommon(key, value, difName);
    }
    return true;
  }
};

using Keyvals = std::vector<std::pair<S, std::optional<S>>>;

template <typename Settings>
void applyKeyvals(Settings& s, const Keyvals& keys) {
  // Bare words that are no setting form the order, so "[2,1]" means the orders 2 and 1. They are
  // applied after the loop and therefore beat an "order=" in the same list. Unknown keys with a
  // value are ignored.
  std::vector<S> bare;
  for (auto& [k, v] : keys)
    if (!s.set(k, v) && !v) bare.push_back(k);
  if (!bare.empty()) s.order = bare;
}

template <typename Settings>
void applyKeys(Settings& s, SV text) {
  applyKeyvals(s, dvKeyvals(text));
}

// Options that set nothing but the order ("2", "order={2,1}"), the usual ones.
bool ordersOnly(const Keyvals& keys) {
  for (const auto& [k, v] : keys) {
    // A bare word must consist of digits to pass, since a word such as "fun" may be the name of a
    // setting and needs the full path through applyKeyvals.
    if (v ? k == u"order" || k == u"ord"
          : !k.empty() &&
                std::all_of(k.begin(), k.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
      continue;
    return false;
  }
  return true;
}

// The order such options give, the way applyKeyvals would set it.
std::vector<S> orderOf(const Keyvals& keys, const std::vector<S>& order) {
  // Follows the same priority as applyKeyvals: the last "order=" wins among the keys with values,
  // and bare numbers beat it. The two must change together, or the same option would mean
  // different orders on the two paths.
  std::vector<S> o = order, bare;
  for (const auto& [k, v] : keys) {
    if (v)
      o = dvClist(*v);
    else
      bare.push_back(k);
  }
  return bare.empty() ? o : bare;
}

// Sets up the defaults of one command. The general evaluation form has an invisible left side and
// a bar on the right.
DvSettings dvDefaults(const S& name, const S& symbol) {
  DvSettings s;
  s.infNum = s.infDen = symbol;
  s.sep = {{u"var_inf", u"\\mathop{}\\!"},
           {u"ord_inf", u"\\mathop{}\\!"},
           {u"ord_ord", u","},
           {u"var_var", u","}};
  s.delims = {{u"eval", {u".", u"\\rvert"}},
              {u"eval_slash", {u".", u"\\rvert"}},
              {u"eval_compact", {u".", u"\\rvert"}}};
  // "pdv" prints a symbol for each variable in its fractions and puts parentheses around an
  // evaluated derivative, where the others use a bar.
  if (name == u"pdv") {
    s.styleVar = s.styleVarSlash = s.styleVarSlashCompact = u"multiple";
    s.styleVarCompact = u"mixed";
    for (const char16_t* n : {u"eval", u"eval_slash", u"eval_compact"}) s.delims[n] = Delims{};
  }
  // "jdv" puts delimiters around the function and the first variable, as in \partial(f) over
  // \partial(x).
  if (name == u"jdv") {
    s.fun = true;
    s.var = {u"1"};
  }
  return s;
}

// ---- reading

// Arguments are a few tokens long: the first token gets room for eight, instead of the list
// growing one allocation at a time.
inline void roomFor(TokenList& to) {
  if (to.size() == to.capacity() && to.capacity() < 8) to.reserve(8);
}

// Reads arguments from raw tokens. While `keep` holds, the tokens are also recorded so that a
// caller can give the whole call back; otherwise a token lives in last_ until it is moved into its
// argument.
class Reader {
 public:
  explicit Reader(MacroExpander& ex) : ex_(ex) {}
  void skipSpaces() {
    while (ex_.peekRaw().kind == TokenKind::space) take();
  }
  // Reads the front token, which is not the end, and keeps it for unread() while `keep` holds;
  // the reference lasts until the next read.
  const Token& take() {
    if (!keep) {
      last_ = ex_.popRaw();
      return last_;
    }
    roomFor(consumed);
    consumed.push_back(ex_.popRaw());
    return consumed.back();
  }
  // Adds the token take() returned last to `to`; moved when it is not kept.
  void append(TokenList& to, const Token& taken) {
    roomFor(to);
    // A recorded token is copied because `consumed` must stay intact for unread(). Otherwise
    // `taken` refers to last_, which is moved from here, so callers must finish with the token,
    // its span included, before this call.
    if (keep)
      to.push_back(taken);
    else
      to.push_back(std::move(last_));
  }
  // Leading spaces are consumed even when the character does not follow; nextIs does the same but
  // leaves the character itself.
  bool character(char16_t c) {
    skipSpaces();
    if (!isChar(ex_.peekRaw(), c)) return false;
    take();
    return true;
  }
  bool nextIs(char16_t c) {
    skipSpaces();
    return isChar(ex_.peekRaw(), c);
  }
  std::optional<MacroArgument> optional() {
    if (!character(u'[')) return std::nullopt;
    return until(u']');
  }
  // Reads a braced group or one single token. At the end of input the argument comes back
  // incomplete.
  MacroArgument argument() {
    skipSpaces();
    const Token& next = ex_.peekRaw();
    MacroArgument a;
    if (next.kind == TokenKind::eof) {
      ex_.atEnd = true;
      a.incomplete = true;
      a.end = next.span.end;
      return a;
    }
    // A closing brace belongs to an outer group, so it is left unread and the argument is empty
    // but complete.
    if (isChar(next, u'}')) {
      a.end = next.span.start;
      return a;
    }
    const Token& t = take();
    if (isChar(t, u'{')) return until(u'}');
    a.end = t.span.end;
    append(a.tokens, t);
    return a;
  }
  MacroArgument until(char16_t term) {
    MacroArgument a;
    // Counts braces so that a terminator inside a group is passed over: in "[{a]b}]" the last
    // bracket ends the argument. For the term "}" the end is the closing brace met at depth 0, so
    // that case is tested before the depth is lowered.
    int depth = 0;
    for (;;) {
      if (ex_.idle()) {
        // Units that lex to one token each are taken straight from the source, with the same
        // tests as below.
        Lexer& lx = ex_.lexer();
        // A unit the lexer cannot take quickly ends this loop; the code below then reads one token
        // the general way, and the outer loop tries the quick path again. Both paths must apply
        // the same tests, or an argument would end in different places.
        for (char16_t c; (c = lx.quickUnit()) != 0;) {
          const Token t(Lexer::quickKind(c), c, lx.passQuick());
          if (keep) {
            roomFor(consumed);
            consumed.push_back(t);
          }
          if (c == u'{') {
            ++depth;
          } else if (c == u'}') {
            if (term == u'}' && depth == 0) {
              a.end = t.span.end;
              return a;
            }
            --depth;
          } else if (term != u'}' && depth == 0 && isChar(t, term)) {
            a.end = t.span.end;
            return a;
          }
          roomFor(a.tokens);
          a.tokens.push_back(t);
        }
      }
      const Token& next = ex_.peekRaw();
      if (next.kind == TokenKind::eof) {
        ex_.atEnd = true;
        a.incomplete = true;
        a.end = next.span.end;
        return a;
      }
      const Token& t = take();
      if (isChar(t, u'{')) {
        ++depth;
      } else if (isChar(t, u'}')) {
        if (term == u'}' && depth == 0) {
          a.end = t.span.end;
          return a;
        }
        --depth;
      } else if (term != u'}' && depth == 0 && isChar(t, term)) {
        a.end = t.span.end;
        return a;
      }
      append(a.tokens, t);
    }
  }
  // Gives back the recorded tokens, which make up the full call only if `keep` has held since the
  // first read.
  void unread() { ex_.pushAll(consumed); }

  TokenList consumed;
  // Off once nothing read can be given back: each token then moves straight into its argument.
  bool keep = true;

 private:
  MacroExpander& ex_;
  Token last_;
};

// Splits at commas outside braces, trims spaces and drops empty pieces, so "x, ,y" gives two
// variables. At least one entry is returned, possibly empty, which lets dvBuild use the first one
// without a test.
std::vector<MacroArgument> splitVariables(const MacroArgument& arg) {
  std::vector<MacroArgument> pieces(1);
  int depth = 0;
  for (const Token& t : arg.tokens) {
    if (isChar(t, u'{')) ++depth;
    if (isChar(t, u'}')) --depth;
    if (depth == 0 && isChar(t, u',')) {
      pieces.emplace_back();
      continue;
    }
    pieces.back().tokens.push_back(t);
  }
  std::vector<MacroArgument> out;
  for (auto& p : pieces) {
    while (!p.tokens.empty() && p.tokens.front().kind == TokenKind::space)
      p.tokens.erase(p.tokens.begin());
    while (!p.tokens.empty() && p.tokens.back().kind == TokenKind::space) p.tokens.pop_back();
    if (p.tokens.empty()) continue;
    p.end = arg.end;
    out.push_back(std::move(p));
  }
  if (out.empty()) {
    MacroArgument e;
    e.end = arg.end;
    out.push_back(e);
  }
  // The end of input was met in the last piece, so that piece carries the mark.
  if (arg.incomplete) out.back().incomplete = true;
  return out;
}

// Says which variables get delimiters. Positions count from 1, so the list {"2"} with three
// variables marks the second. "all" beats "none", and "none" beats positions.
std::vector<bool> varFlags(const std::vector<S>& list, std::size_t n) {
  auto has = [&](const S& x) { return std::find(list.begin(), list.end(), x) != list.end(); };
  std::vector<bool> f(n);
  for (std::size_t i = 0; i < n; ++i) {
    S pos;
    for (char c : std::to_string(i + 1)) pos += static_cast<char16_t>(c);
    f[i] = has(u"all") || (!has(u"none") && has(pos));
  }
  return f;
}

// Wraps a variable that ends in a superscript in braces, so that an order added later does not
// make a double superscript. `items` lists the top-level tokens, with a whole group standing as
// one "{".
Pieces variable(const MacroArgument& p) {
  std::vector<S> items;
  int depth = 0;
  for (const Token& t : p.tokens) {
    if (t.kind == TokenKind::space) continue;
    if (isChar(t, u'{')) {
      if (depth == 0) items.push_back(u"{");
      ++depth;
      continue;
    }
    if (isChar(t, u'}')) {
      --depth;
      continue;
    }
    if (depth == 0) items.push_back(t.text);
  }
  std::size_t n = items.size();
  // In x^{2} the caret is second from the end; in x^2_1 it is fourth from the end, with a
  // subscript after the superscript.
  bool wrap = (n >= 2 && items[n - 2] == u"^") || (n >= 4 && items[n - 4] == u"^");
  if (wrap) return {S(u"{"), p, S(u"}")};
  return {p};
}

// The items are put in a group between the delimiters: size "big" gives \bigl({x}\bigr), and a
// name that is not listed falls to \left and \right.
Pieces withDelims(const Delims& d, const S& size, Pieces items) {
  Pieces r;
  if (size == u"none") {
    // "." means an invisible delimiter only after a sizing command; printed alone it would be a
    // full stop, so it is left out.
    if (d.left != u".") r.push_back(d.left);
    r.push_back(S(u"{"));
    add(r, std::move(items));
    r.push_back(S(u"}"));
    if (d.right != u".") r.push_back(d.right);
  } else if (size == u"big" || size == u"Big" || size == u"bigg" || size == u"Bigg") {
    r.push_back(u"\\" + size + u"l" + d.left + u"{");
    add(r, std::move(items));
    r.push_back(u"}\\" + size + u"r" + d.right);
  } else {
    r.push_back(u"\\left" + d.left + u"{");
    add(r, std::move(items));
    r.push_back(u"}\\right" + d.right);
  }
  return r;
}

// A separator is followed by one space when inserted.
S sepText(const Common& s, SV name) {
  // The space ends a separator that finishes in a command name, which would otherwise run into a
  // following letter. An empty separator stays empty.
  S v = s.sepOf(name);
  return v.empty() ? v : v + u" ";
}

// ---- the total order

long long gcdOf(long long a, long long b) {
  // Signs are dropped, so the result is not negative. Two zeros give 0, so callers test for a
  // result above 1 before dividing.
  a = a < 0 ? -a : a;
  b = b < 0 ? -b : b;
  while (b) {
    long long t = a % b;
    a = b;
    b = t;
  }
  return a;
}

// One summand of the total order: the fraction n/d times the symbols num/den. "2n/3" is stored as
// n = 2, d = 3, num = "n" and an empty den. The field `text` is filled last and leaves out the
// coefficient n.
struct Term {
  S num, den;
  long long n = 0, d = 1;
  S text;
};

// Splits a leading run of digits and minus signs from the symbol after it: "2n" gives 2 and "n",
// "-n" gives -1 and "n", and "n" gives 1 and "n".
std::pair<long long, S> extract(const S& piece) {
  std::size_t k = 0;
  while (k < piece.size() && ((piece[k] >= u'0' && piece[k] <= u'9') || piece[k] == u'-')) ++k;
  S run = piece.substr(0, k), sym = piece.substr(k);
  long long c = 1;
  if (run.empty()) {
    c = 1;
  } else if (run.find_first_not_of(u'-') == S::npos) {
    c = -1;
  } else if (auto v = parseInteger(run)) {
    // Kept small so that sums of products cannot overflow.
    c = std::clamp(*v, -1000000LL, 1000000LL);
  }
  return {c, sym};
}

// Measures a symbol for sorting: tokens outside braces count one each, a whole group counts one,
// and spaces count nothing.
std::size_t itemCount(const S& text) {
  std::size_t n = 0;
  int depth = 0;
  for (const Token& t : lexed(text)) {
    if (isChar(t, u'{')) {
      if (depth == 0) ++n;
      ++depth;
      continue;
    }
    if (isChar(t, u'}')) {
      --depth;
      continue;
    }
    if (depth == 0 && t.kind != TokenKind::space) ++n;
  }
  return n;
}

S number(long long v) {
  std::string s = std::to_string(v);
  return S(s.begin(), s.end());
}

// Adds the orders symbolically. For "n", "n", "2" and "1" the two n merge into 2n and the numbers
// into 3, which gives "2n+3". The steps are to split into terms, merge like terms, reduce and
// sort, then print.
S mixedOrder(const std::vector<S>& orders, const DvSettings& s) {
  S joined;
  for (std::size_t i = 0; i < orders.size(); ++i) joined += (i ? u"," : u"") + orders[i];
  S t;
  for (char16_t c : joined)
    if (c != u' ') t += c;
  // Rewrites sums as comma lists, with the double minus first so that it counts as plus: "n-1"
  // becomes "n,-1" and "n--1" becomes "n,1". The empty pieces this creates are skipped below.
  t = replaceAll(replaceAll(replaceAll(t, u"--", u","), u"-", u",-"), u"+", u",");
  std::vector<Term> terms;
  std::size_t from = 0;
  for (std::size_t i = 0; i <= t.size(); ++i) {
    if (i < t.size() && t[i] != u',') continue;
    S piece = t.substr(from, i - from);
    from = i + 1;
    if (piece.empty()) continue;
    Term term;
    std::size_t slash = piece.find(u'/');
    auto [c, sym] = extract(slash == S::npos ? piece : piece.substr(0, slash));
    term.n = c;
    term.num = sym;
    if (slash != S::npos) {
      S den = piece.substr(slash + 1);
      if (den.size() >= 2 && den.front() == u'(' && den.back() == u')')
        den = den.substr(1, den.size() - 2);
      auto [dc, dsym] = extract(den);
      // A zero denominator is replaced by 1, which keeps the fractions below defined.
      term.d = dc == 0 ? 1 : dc;
      term.den = dsym;
      if (term.num == term.den) term.num.clear(), term.den.clear();
    }
    // Terms are alike when both symbol parts match. Plain numbers have two empty parts and so
    // merge into a single term.
    auto it = std::find_if(terms.begin(), terms.end(),
                           [&](const Term& x) { return x.num == term.num && x.den == term.den; });
    if (it == terms.end()) {
      terms.push_back(term);
    } else {
      // Ordinary addition of fractions, reduced at once to keep the numbers small: 1/2 and 1/3
      // give 3 + 2 = 5 over 6.
      long long a = it->n * term.d + term.n * it->d, b = it->d * term.d;
      long long g = gcdOf(a, b);
      if (g > 1) a /= g, b /= g;
      it->n = a;
      it->d = b == 0 ? 1 : b;
    }
  }
  std::optional<S> numeric;
  std::vector<Term> symbolic;
  for (Term term : terms) {
    // A term whose parts cancelled out is not printed.
    if (term.n == 0) continue;
    if (term.n == term.d) {
      term.n = term.d = 1;
    } else {
      // The sign moves to the numerator, because the sorting and the printing look at n alone.
      if (term.d < 0) term.n = -term.n, term.d = -term.d;
      long long g = gcdOf(term.n, term.d);
      if (g > 1) term.n /= g, term.d /= g;
    }
    // The plain number is set aside so that it can be placed by its own rule; the setting
    // "symbolic" leaves it among the sorted terms.
    if (term.num.empty() && term.den.empty() && s.sortNumerical != u"symbolic") {
      numeric = number(term.n) + (term.d != 1 ? u"/" + number(term.d) : S());
      continue;
    }
    if (!term.den.empty()) {
      term.text =
          term.num + (term.d != 1 ? u"/(" + number(term.d) + term.den + u")" : u"/" + term.den);
    } else if (term.d != 1) {
      term.text = term.num + u"/" + number(term.d);
    } else {
      term.text = term.num;
    }
    symbolic.push_back(term);
  }
  auto before = [&](const Term& a, const Term& b) {
    // The first method that tells two terms apart decides. By default positive terms come first,
    // then symbols with more items, then larger coefficients; a reversed method flips its own
    // result. Ties return false, as a strict ordering must, and the stable sort then keeps the
    // order of entry.
    for (const S& m : s.sortMethod) {
      int c = 0;
      if (m == u"sign") {
        c = (a.n > 0) == (b.n > 0) ? 0 : a.n > 0 ? -1 : 1;
      } else if (m == u"symbol") {
        std::size_t x = itemCount(a.text), y = itemCount(b.text);
        c = x == y ? 0 : x > y ? -1 : 1;
      } else if (m == u"abs") {
        long long x = std::llabs(a.n), y = std::llabs(b.n);
        c = x == y ? 0 : x > y ? -1 : 1;
      } else if (m == u"number") {
        c = a.n == b.n ? 0 : a.n > b.n ? -1 : 1;
      } else if (m == u"lexical") {
        c = a.text == b.text ? 0 : a.text < b.text ? -1 : 1;
      }
      if (s.reversed.count(m)) c = -c;
      if (c) return c < 0;
    }
    return false;
  };
  if (s.switchSort) std::stable_sort(symbolic.begin(), symbolic.end(), before);
  S out;
  for (const Term& term : symbolic) {
    S w;
    // A text that begins with a slash has no symbol in front, so the coefficient is printed even
    // when it is 1, as in "1/k". Before a symbol, 1 is left out and -1 shrinks to a minus sign.
    if (!term.text.empty() && term.text[0] == u'/') {
      w = number(term.n) + term.text;
    } else if (term.text.empty()) {
      w = number(term.n);
    } else {
      w = (term.n == 1 ? S() : term.n == -1 ? S(u"-") : number(term.n)) + term.text;
    }
    out += (out.empty() ? u"" : u"+") + w;
  }
  if (numeric) {
    if (out.empty()) {
      out = *numeric;
    } else if (s.sortNumerical == u"first") {
      // Under the default setting the number goes last, unless the symbols start with a minus:
      // "-n" and 2 give "2-n". The setting "last" gives "-n+2" instead.
      out = *numeric + u"+" + out;
    } else if (s.sortNumerical == u"last" || out[0] != u'-') {
      out += u"+" + *numeric;
    } else {
      out = *numeric + out;
    }
  }
  // Terms are joined with a plus throughout, so one before a negative term is removed here.
  out = replaceAll(out, u"+-", u"-");
  return out.empty() ? S(u"0") : out;
}

// ---- building

Pieces differentials(const Delims& d, const S& size, const std::vector<bool>& flags,
                     const S& symbol, std::vector<S> orders, const Common& seps, const S& style,
                     const std::vector<MacroArgument>& vars) {
  // Lays out the symbol and variables without a fraction. "single" prints one symbol with the
  // variables as its subscript, "multiple" one symbol before each variable with the order on the
  // symbol, and "mixed" one symbol per variable with that variable as subscript.
  std::size_t n = vars.size();
  auto var = [&](std::size_t i) {
    return flags[i] ? withDelims(d, size, {vars[i]}) : variable(vars[i]);
  };
  Pieces r;
  if (style == u"single") {
    // Orders beyond the number of variables are cut and trailing ones dropped: for two variables
    // "2,1" prints ^{2}, while "1,2" is printed in full because position matters.
    if (orders.size() > n) orders.resize(n);
    while (!orders.empty() && orders.back() == u"1") orders.pop_back();
    r.push_back(symbol + u" _{" + sepText(seps, u"inf_var"));
    for (std::size_t i = 0; i < n; ++i) {
      if (i) r.push_back(sepText(seps, u"var_var"));
      add(r, var(i));
    }
    r.push_back(S(u"}"));
    if (!orders.empty()) {
      S o;
      for (std::size_t i = 0; i < orders.size(); ++i)
        o += (i ? sepText(seps, u"ord_ord") : S()) + orders[i];
      r.push_back(u"^{" + sepText(seps, u"inf_ord") + o + u"}");
    }
    return r;
  }
  while (orders.size() < n) orders.push_back(u"1");
  for (std::size_t i = 0; i < n; ++i) {
    if (i) r.push_back(sepText(seps, u"var_inf"));
    r.push_back(symbol + u" ");
    if (style == u"multiple") {
      if (orders[i] != u"1") {
        r.push_back(u"^{" + sepText(seps, u"inf_ord") + orders[i] + u"}" +
                    sepText(seps, u"ord_var"));
      } else {
        r.push_back(sepText(seps, u"inf_var"));
      }
      add(r, var(i));
    } else {
      if (orders[i] != u"1") r.push_back(u"^{" + sepText(seps, u"inf_ord") + orders[i] + u"}");
      r.push_back(u"_{" + sepText(seps, u"inf_var"));
      add(r, var(i));
      r.push_back(S(u"}"));
    }
  }
  return r;
}

// A missing argument and one made of spaces both count as empty, so neither produces a script or
// delimiters.
bool hasContent(const MacroArgument* a) {
  if (!a) return false;
  for (const Token& t : a->tokens)
    if (t.kind != TokenKind::space) return true;
  return false;
}

Pieces evaluation(const DvSettings& s, const S& name, Pieces items, const MacroArgument* lower,
                  const MacroArgument* upper) {
  // Without a lower or an upper point the items go back unchanged; the evaluation delimiters
  // appear only together with a script.
  bool lo = hasContent(lower), up = hasContent(upper);
  if (!lo && !up) return items;
  Pieces r = withDelims(s.delimsOf(name), s.scaleOf(name), std::move(items));
  if (lo) add(r, {u"_{" + sepText(s, u"eval_sb"), *lower, S(u"}")});
  if (up) add(r, {u"^{" + sepText(s, u"eval_sp"), *upper, S(u"}")});
  return r;
}

Pieces dvBuild(const DvSettings& s, const std::vector<S>& order, bool star, bool slashFlag,
               bool compactFlag, const MacroArgument& fn, const MacroArgument& varsArg,
               const MacroArgument* lower, const MacroArgument* upper) {
  // The switch reverses the meaning of the mark: with switch-/ on, a call without a slash gets the
  // slash form. The star and the "!" are compared in the same way.
  bool slash = slashFlag != s.switchSlash;
  auto vars = splitVariables(varsArg);
  std::size_t n = vars.size();
  auto flags = varFlags(s.var, n);
  // An empty finished argument means no function is printed. One cut off by the end of input still
  // counts, so it is carried into the output.
  bool hasFun = !(fn.tokens.empty() && !fn.incomplete);
  auto insertFun = [&](const S& sepName) {
    Pieces r;
    if (!hasFun) return r;
    r.push_back(sepText(s, sepName));
    if (s.fun) {
      add(r, withDelims(s.delimsOf(u"fun"), s.scaleOf(u"fun"), {fn}));
    } else {
      r.push_back(fn);
    }
    return r;
  };
  // The compact form is built by differentials and returned here, so the fraction settings and the
  // star have no part in it.
  if (compactFlag != s.switchBang) {
    S style = slash ? s.styleVarSlashCompact : s.styleVarCompact;
    Pieces r = differentials(s.delimsOf(u"var_compact"), s.scaleOf(u"var_compact"), flags, s.infNum,
                             order, s, style, vars);
    add(r, insertFun(u"inf_fun"));
    return evaluation(s, u"eval_compact", std::move(r), lower, upper);
  }
  S style = slash ? s.styleVarSlash : s.styleVar;
  S T = s.mixedOrder;
  Pieces den{s.infDen + u" " + sepText(s, u"inf_var")};
  if (style == u"multiple") {
    std::vector<S> orders = order;
    while (orders.size() < n) orders.push_back(u"1");
    // A total order of "1" means it was not given, so it is computed. For order 2 and the
    // variables x,y the list is padded to 2,1 and the numerator shows 3, over x^{2} and y. Another
    // given value is used as it stands.
    if (T == u"1") T = mixedOrder(orders, s);
    for (std::size_t i = 0; i < n; ++i) {
      if (i) den.push_back(s.infDen + u" " + sepText(s, u"inf_var"));
      add(den, flags[i] ? withDelims(s.delimsOf(u"var"), s.scaleOf(u"var"), {vars[i]})
                        : variable(vars[i]));
      if (orders[i] != u"1") {
        den.push_back(u"^{" + sepText(s, u"var_ord") + orders[i] + u"}");
        // The separator before the next symbol depends on what it follows, the printed order here
        // or the bare variable below.
        if (i + 1 < n) den.push_back(sepText(s, u"ord_inf"));
      } else if (i + 1 < n) {
        den.push_back(sepText(s, u"var_inf"));
      }
    }
  } else {
    // In this style the variables form one joined item behind one symbol. The flag of the first
    // variable therefore decides for all, and the order list is printed once after them.
    Pieces joined;
    for (std::size_t i = 0; i < n; ++i) {
      if (i) joined.push_back(sepText(s, u"var_var"));
      joined.push_back(vars[i]);
    }
    S O;
    for (std::size_t i = 0; i < order.size(); ++i)
      O += (i ? sepText(s, u"ord_ord") : S()) + order[i];
    if (order.empty()) O = u"1";
    if (!flags.empty() && flags[0]) {
      add(den, withDelims(s.delimsOf(u"var"), s.scaleOf(u"var"), joined));
    } else if (n == 1) {
      add(den, variable(vars[0]));
    } else {
      add(den, std::move(joined));
    }
    if (O != u"1") den.push_back(u"^{" + sepText(s, u"var_ord") + O + u"}");
    // No sum is taken in this style: the numerator repeats the order text of the denominator.
    if (T == u"1") T = O;
  }
  bool funAfter = star != s.switchStar;
  Pieces num{s.infNum + u" "};
  if (T != u"1") num.push_back(u"^{" + sepText(s, u"inf_ord") + T + u"}");
  // The function goes into the numerator unless the star form moves it behind the fraction; its
  // separator depends on whether a total order was printed before it.
  if (!funAfter) add(num, insertFun(T == u"1" ? u"inf_fun" : u"ord_fun"));
  Pieces frac{(slash ? s.fracSlash : s.frac) + u"{"};
  add(frac, std::move(num));
  frac.push_back(S(u"}{"));
  add(frac, std::move(den));
  frac.push_back(S(u"}"));
  if (s.fracOn) {
    S name = slash ? u"frac_slash" : u"frac";
    frac = withDelims(s.delimsOf(name), s.scaleOf(name), frac);
  }
  if (funAfter) add(frac, insertFun(u"frac_fun"));
  return evaluation(s, slash ? u"eval_slash" : u"eval", std::move(frac), lower, upper);
}

MacroPtr dvCommand(const S& name, const S& symbol, MacroPtr physics, bool physicsThree = false) {
  // Null when there is no physics macro to fall back on. The macro built below captures this raw
  // pointer and not the shared one, so the physics macro must be kept alive elsewhere.
  auto* handOver = dynamic_cast<const FunctionMacro*>(physics.get());
  // Built once per command; each call starts from a copy.
  const DvSettings defaults = dvDefaults(name, symbol);
  return std::make_shared<FunctionMacro>([=](MacroExpander& ex, const Token& cmd) {
    Reader rd(ex);
    // Tokens are recorded only when the call may still be handed over.
    rd.keep = handOver != nullptr;
    bool star = rd.character(u'*');
    auto opt = rd.optional();
    MacroArgument fn = rd.argument();
    if (handOver && !fn.incomplete) {
      // The derivative form goes on after the function with a group, "/" or "!". A call such as
      // \pdv{x} with nothing of the kind after it goes to physics.
      bool toPhysics = !rd.nextIs(u'{') && !rd.nextIs(u'/') && !rd.nextIs(u'!');
      if (!toPhysics && rd.nextIs(u'{') && physicsThree) {
        // Three groups in a row are the physics form, so the second is read on trial. If no third
        // follows, the tokens from this mark on go back to the input, and the group is read again
        // as the variables.
        std::size_t mark = rd.consumed.size();
        MacroArgument second = rd.argument();
        if (!second.incomplete && rd.nextIs(u'{')) {
          toPhysics = true;
        } else {
          TokenList back(rd.consumed.begin() + static_cast<std::ptrdiff_t>(mark),
                         rd.consumed.end());
          rd.consumed.resize(mark);
          // The end was reached by the trial read, so the flag is cleared before the tokens are
          // returned; the real read sets it again if needed.
          if (second.incomplete) ex.atEnd = false;
          ex.pushAll(back);
        }
      }
      if (toPhysics) {
        // The physics macro starts right after the command name, so the star, option and arguments
        // read so far must be returned first.
        rd.unread();
        return handOver->callback(ex, cmd);
      }
    }
    // From here on nothing is given back, so recording stops and tokens can be moved.
    rd.keep = false;
    bool slashFlag = rd.character(u'/');
    bool compact = rd.character(u'!');
    MacroArgument vars;
    if (fn.incomplete) {
      vars.incomplete = true;
      vars.end = fn.end;
    } else {
      vars = rd.argument();
    }
    int end = std::max({cmd.span.end, fn.end, vars.end, opt ? opt->end : 0});
    std::optional<MacroArgument> lower, upper;
    bool cut = fn.incomplete || vars.incomplete;
    if (!vars.incomplete) {
      // Two passes accept one subscript and one superscript in either order; a repeated one stays
      // in the input. An argument cut off by the end stops the search.
      for (int pass = 0; pass < 2 && !cut; ++pass) {
        if (!lower && rd.character(u'_')) {
          lower = rd.argument();
          end = std::max(end, lower->end);
          cut = lower->incomplete;
        } else if (!upper && rd.character(u'^')) {
          upper = rd.argument();
          end = std::max(end, upper->end);
          cut = upper->incomplete;
        }
      }
    }
    if (opt && opt->incomplete) return out(cmd, opt->end, {S(u"{")}, &ex);
    // Only an optional argument changes the settings, so most calls read the defaults, and so
    // do those whose option gives only the order.
    std::optional<DvSettings> changed;
    std::optional<std::vector<S>> order;
    if (opt) {
      Keyvals keys = dvKeyvals(text(*opt));
      if (ordersOnly(keys))
        order = orderOf(keys, defaults.order);
      else
        applyKeyvals(changed.emplace(defaults), keys);
    }
    const DvSettings& s = changed ? *changed : defaults;
    Pieces items{S(u"{")};
    add(items, dvBuild(s, order ? *order : s.order, star, slashFlag, compact, fn, vars,
                       lower ? &*lower : nullptr, upper ? &*upper : nullptr));
    // When the input ended inside an argument the closing brace is withheld, so the output group
    // stays open as well.
    if (!cut) items.push_back(S(u"}"));
    return out(cmd, end, items, &ex);
  });
}

// Builds the commands that print differentials alone, such as {dx dy} for the variables x,y. They
// have no physics form to fall back on, so nothing is recorded while reading.
MacroPtr difCommand(const S& name, const S& symbol) {
  return std::make_shared<FunctionMacro>([=](MacroExpander& ex, const Token& cmd) {
    Reader rd(ex);
    rd.keep = false;
    bool star = rd.character(u'*');
    auto opt = rd.optional();
    if (opt && opt->incomplete) return out(cmd, opt->end, {S(u"{")}, &ex);
    MacroArgument vars = rd.argument();
    DifSettings s;
    s.inf = symbol;
    // These two put the variable in the subscript of the symbol by default, and the starred form
    // puts it after the symbol.
    if (name == u"pdif" || name == u"mdif") {
      s.styleVar = u"mixed";
      s.styleVarStar = u"multiple";
    }
    if (opt) applyKeys(s, text(*opt));
    bool starred = star != s.switchStar;
    S style = starred ? s.styleVarStar : s.styleVar;
    S dn = starred ? u"var_star" : u"var";
    auto vs = splitVariables(vars);
    Pieces items{u"{" + sepText(s, u"begin")};
    add(items, differentials(s.delimsOf(dn), s.scaleOf(dn), varFlags(s.var, vs.size()), s.inf,
                             s.order, s, style, vs));
    // No default is set for this separator, so it is empty unless an option gives one.
    items.push_back(sepText(s, u"end"));
    if (!vars.incomplete) items.push_back(S(u"}"));
    return out(cmd, std::max(cmd.span.end, vars.end), items, &ex);
  });
}

}  // namespace

// The table is built once, on first use. The commands "\pdv" and "\fdv" carry the physics macro of
// the same name to fall back on, and "\pdv" alone also recognises the three-group form.
const PackageTable& derivativeMacros() {
  static const PackageTable table = [] {
    PackageTable t;
    const PackageTable& physics = physicsTable();
    t.add(u"\\odv", dvCommand(u"odv", u"\\mathrm{d}", nullptr));
    t.add(u"\\pdv", dvCommand(u"pdv", u"\\partial", physics.get(u"\\pdv"), true));
    t.add(u"\\mdv", dvCommand(u"mdv", u"\\mathrm{D}", nullptr));
    t.add(u"\\fdv", dvCommand(u"fdv", u"\\delta", physics.get(u"\\fdv")));
    t.add(u"\\adv", dvCommand(u"adv", u"\\Delta", nullptr));
    t.add(u"\\jdv", dvCommand(u"jdv", u"\\partial", nullptr));
    t.add(u"\\odif", difCommand(u"odif", u"\\mathrm{d}"));
    t.add(u"\\pdif", difCommand(u"pdif", u"\\partial"));
    t.add(u"\\mdif", difCommand(u"mdif", u"\\mathrm{D}"));
    t.add(u"\\fdif", difCommand(u"fdif", u"\\delta"));
    t.add(u"\\adif", difCommand(u"adif", u"\\Delta"));
    t.add(u"\\slashfrac", xparse(u"o m m", [](const Args& a) {
            // The optional argument holds slot 0 even when absent, so the two parts stay at 1 and
            // 2. "big" gives \bigl.{a}\big/{b}\bigr. and the default stretches the slash with
            // \middle.
            S size = a.opt(0) ? trim(text(a[0])) : S(u"auto");
            if (size == u"auto")
              return Pieces{S(u"\\left.{"), a[1], S(u"}\\middle/{"), a[2], S(u"}\\right.")};
            if (size == u"none") return Pieces{S(u"{"), a[1], S(u"}/{"), a[2], S(u"}")};
            return Pieces{u"\\" + size + u"l.{", a[1], u"}\\" + size + u"/{", a[2],
                          u"}\\" + size + u"r."};
          }));
    return t;
  }();
  return table;
}

// Runs mixedOrder with the default settings, so that the summing and sorting can be checked
// without parsing a command.
std::u16string dvMixedOrderForTests(const std::vector<std::u16string>& orders) {
  DvSettings s = dvDefaults(u"odv", u"\\mathrm{d}");
  return mixedOrder(orders, s);
}

}  // namespace zeph::latex::pkg
