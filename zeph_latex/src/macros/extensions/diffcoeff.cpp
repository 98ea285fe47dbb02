// The diffcoeff package: differential coefficients, differentials, Jacobians and variants.
#include <algorithm>
#include <map>
#include <unordered_map>

#include "macros/extensions/package.h"
#include "zeph_latex/macros/tex.h"

namespace zeph::latex::pkg {

namespace {

using S = std::u16string;
using SV = std::u16string_view;
using Keys = std::map<S, S, std::less<>>;  // looked up by literal names
using KeyList = std::vector<std::pair<S, S>>;

// Base layer of settings, which keysFrom lays down first for each type. Lengths are kept as text
// and turned into \mskip by skip when used. The keys *slash-sep, *derivand-sep and op-symbol-alt
// are absent on purpose for the lookup: diffcoeff tests for them with count and falls back to the
// plain key, so adding even an empty entry here would switch that fallback off.
const KeyList& defaults() {
  static const KeyList d = {
      {u"style", u"frac"},
      {u"slash-tok", u"/"},
      {u"slash-sep", u"0 mu"},
      {u"derivand-sep", u"3 mu plus 1 mu minus 2 mu"},
      {u"op-symbol", u"\\mathrm{d}"},
      {u"op-order-nudge", u"0 mu"},
      {u"op-sub-nudge", u"0 mu"},
      {u"var-sup-nudge", u"1 mu"},
      {u"multi-term-sep", u"2 mu plus 1 mu minus 1 mu"},
      {u"term-sep-adjust", u"-1 mu"},
      {u"dots", u"\\cdots"},
      {u"long-var-wrap", u"d(v)"},
      {u"lvwrap-Ldelim", u"\\mleft("},
      {u"lvwrap-Rdelim", u"\\mright)"},
      {u"lvwrap-sup-nudge", u"-1 mu"},
      {u"difcc-var-ord", u"^{#1}"},
      {u"outer-Ldelim", u"\\left("},
      {u"outer-Rdelim", u"\\right)"},
      {u"elbowroom", u"0 mu"},
      {u"sub-nudge", u"-5 mu"},
      {u"*inner-wrap", u"false"},
      {u"*inner-Ldelim", u"("},
      {u"*inner-Rdelim", u")"},
      {u"*outer-Ldelim", u"\\bigl["},
      {u"*outer-Rdelim", u"\\bigr]"},
      {u"*sub-nudge", u"0 mu"},
  };
  return d;
}

// Gives the differences between a type and defaults(). Type f, and a type not named here, gets an
// empty list. The result is a list and not a map, so if a key came twice the later pair would win
// when keysFrom applies it in order.
KeyList typeOverrides(const S& type) {
  KeyList partial = {{u"op-symbol", u"\\partial"}, {u"op-order-nudge", u"1 mu"}};
  KeyList slash = {{u"style", u"/"},         {u"derivand-sep", u"2 mu plus 1 mu minus 2 mu"},
                   {u"dots", u"\\ldots"},    {u"outer-Ldelim", u"("},
                   {u"outer-Rdelim", u")"},  {u"sub-nudge", u"0 mu"},
                   {u"*inner-wrap", u"true"}};
  KeyList compact = {{u"style", u"_"},
                     {u"derivand-sep", u"1 mu plus 1 mu minus 1 mu"},
                     {u"multi-term-sep", u"1 mu"},
                     {u"term-sep-adjust", u"0 mu"},
                     {u"dots", u"\\ldots"},
                     {u"outer-Ldelim", u"\\bigl("},
                     {u"outer-Rdelim", u"\\bigr)"},
                     {u"sub-nudge", u"-2 mu"}};
  // Takes its first list by value because it appends to it. For sp this gives the slash settings
  // followed by the partial ones, so style becomes "/" and op-symbol becomes \partial.
  auto plus = [](KeyList a, const KeyList& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  if (type == u"fp") return partial;
  if (type == u"s") return slash;
  if (type == u"sp") return plus(slash, partial);
  if (type == u"c") return compact;
  if (type == u"cp") return plus(compact, partial);
  if (type == u"j")
    return {{u"op-symbol", u"\\partial"}, {u"outer-Ldelim", u""}, {u"outer-Rdelim", u""}};
  if (type == u"l") return {{u"style", u"dl"}, {u"outer-Ldelim", u"\\,"}, {u"outer-Rdelim", u""}};
  return {};
}

// One built-in variant for a comma-separated set of types. The same name may have several rows
// with different settings, as D has one for f,s and another for c.
struct VariantRow {
  S name, types;
  KeyList keys;
};

const std::vector<VariantRow>& variants() {
  // Built once, on first use, and constant afterwards, so threads can share it.
  static const std::vector<VariantRow> rows = [] {
    KeyList s = {{u"style", u"sfrac"},          {u"slash-sep", u"-2 mu, -1 mu"},
                 {u"derivand-sep", u"0 mu"},    {u"multi-term-sep", u"0 mu"},
                 {u"term-sep-adjust", u"0 mu"}, {u"var-sup-nudge", u"0 mu"},
                 {u"lvwrap-sup-nudge", u"0 mu"}};
    // The starred slash spacing is added to a copy, so it reaches type s but not sp, whose row
    // uses the plain list.
    KeyList sStar = s;
    sStar.push_back({u"*slash-sep", u"-1 mu, -1 mu"});
    KeyList sd = s;
    sd.push_back({u"op-symbol", u"\\delta"});
    return std::vector<VariantRow>{
        {u"D", u"f,s", {{u"op-symbol", u"\\mathrm{D}"}}},
        {u"D", u"c", {{u"op-symbol", u"\\mathrm{D}"}, {u"op-sub-nudge", u"-2 mu"}}},
        {u"d'",
         u"f,s,c",
         {{u"op-symbol", u"d"}, {u"op-order-nudge", u"1 mu"}, {u"*slash-sep", u"0 mu, -1 mu"}}},
        {u"D'",
         u"f,s",
         {{u"op-symbol", u"D"}, {u"op-order-nudge", u"1 mu"}, {u"*slash-sep", u"-1 mu"}}},
        {u"D'", u"c", {{u"op-symbol", u"D"}, {u"op-sub-nudge", u"-2 mu"}}},
        {u"gd", u"f,s", {{u"op-symbol", u"\\delta"}}},
        {u"gD", u"f,s", {{u"op-symbol", u"\\Delta"}}},
        {u"n",
         u"f,s",
         {{u"op-symbol", u"\\nabla"},
          {u"op-symbol-alt", u"\\mathrm{d}"},
          {u"*slash-sep", u"-2mu, 0mu"}}},
        {u"t",
         u"f,fp",
         {{u"style", u"tfrac"},
          {u"derivand-sep", u"1 mu plus 1 mu minus 1 mu"},
          {u"multi-term-sep", u"0 mu"},
          {u"term-sep-adjust", u"0 mu"},
          {u"lvwrap-sup-nudge", u"0 mu"},
          {u"outer-Ldelim", u"\\bigl("},
          {u"outer-Rdelim", u"\\bigr)"},
          {u"elbowroom", u"-2 mu"},
          {u"sub-nudge", u"-3 mu"}}},
        {u"]",
         u"f,fp,s,sp",
         {{u"outer-Ldelim", u"\\left["},
          {u"outer-Rdelim", u"\\right]"},
          {u"elbowroom", u"1 mu"},
          {u"sub-nudge", u"0 mu"}}},
        {u"(dv)", u"f,fp", {{u"long-var-wrap", u"(dv)"}}},
        {u"dv", u"f,fp", {{u"long-var-wrap", u"dv"}}},
        {u"dv_", u"f,fp", {{u"long-var-wrap", u"dv"}, {u"var-sup-nudge", u"-1 mu"}}},
        {u"s", u"s", sStar},
        {u"s", u"sp", s},
        {u"sd", u"s", sd},
        {u"0",
         u"s,sp",
         {{u"style", u"auto"},
          {u"outer-Ldelim", u"\\left["},
          {u"outer-Rdelim", u"\\right]"},
          {u"sub-nudge", u"0 mu"},
          {u"*inner-Ldelim", u"\\mleft("},
          {u"*inner-Rdelim", u"\\mright)"},
          {u"*outer-Ldelim", u"\\left["},
          {u"*outer-Rdelim", u"\\right]"}}},
        {u"1",
         u"s,sp",
         {{u"style", u"big"},
          {u"outer-Ldelim", u"\\bigl("},
          {u"outer-Rdelim", u"\\bigr)"},
          {u"sub-nudge", u"-2 mu"},
          {u"*inner-wrap", u"true"},
          {u"*inner-Ldelim", u"\\bigl("},
          {u"*inner-Rdelim", u"\\bigr)"},
          {u"*outer-Ldelim", u"\\bigl["},
          {u"*outer-Rdelim", u"\\bigr]"}}},
        {u"cd", u"s,sp", {{u"dots", u"\\cdots"}}},
        {u"|",
         u"f,fp,s,sp",
         {{u"outer-Ldelim", u"\\left."}, {u"outer-Rdelim", u"\\right|"}, {u"sub-nudge", u"0 mu"}}},
        {u"bD", u"c", {{u"op-symbol", u"\\mathbf{D}"}, {u"op-sub-nudge", u"-2 mu"}}},
        {u"dl",
         u"c,cp",
         {{u"style", u"dl"}, {u"multi-term-sep", u"1 mu"}, {u"term-sep-adjust", u"-1 mu"}}},
        {u"d^",
         u"c,cp",
         {{u"style", u"d^"}, {u"multi-term-sep", u"1 mu"}, {u"term-sep-adjust", u"-1 mu"}}},
        {u"cc",
         u"cp",
         {{u"style", u"cc"},
          {u"op-order-nudge", u"1 mu"},
          {u"multi-term-sep", u"0 mu"},
          {u"term-sep-adjust", u"-1 mu"},
          {u"var-sup-nudge", u"0 mu"}}},
        {u"p", u"l", {{u"op-symbol", u"\\partial"}}},
        {u"b", u"l", {{u"op-symbol", u"\\mathrm{d}\\mathbf"}}},
        {u"dn", u"l", {{u"style", u"d^"}}},
        {u"+",
         u"l",
         {{u"multi-term-sep", u"0 mu +"}, {u"term-sep-adjust", u"0 mu"}, {u"outer-Ldelim", u""}}},
        {u"-",
         u"l",
         {{u"multi-term-sep", u"0 mu -"}, {u"term-sep-adjust", u"0 mu"}, {u"outer-Ldelim", u""}}},
        {u"/", u"j", {{u"style", u"/"}}},
        {u"bk",
         u"s",
         {{u"slash-tok", u""},
          {u"op-symbol", u""},
          {u"multi-term-sep", u"3mu\\middle|\\mskip3mu"},
          {u"outer-Ldelim", u"\\left\\langle"},
          {u"outer-Rdelim", u"\\right\\rangle"}}},
    };
  }();
  return rows;
}

// Compares whole list elements, not substrings: a row for "s" does not apply to type "sp", which
// has to be listed itself.
bool typeIn(const S& list, const S& type) {
  for (const S& t : splitCommas(list))
    if (t == type) return true;
  return false;
}

// Reads "key=value" pairs. A piece without "=" is skipped, only the first "=" splits, and a
// repeated key keeps its last value. difdef relies on that last rule when it appends new settings
// to old ones.
Keys parseKeys(SV text) {
  Keys k;
  for (const S& piece : splitCommas(text)) {
    std::size_t eq = piece.find(u'=');
    if (eq == S::npos) continue;
    S key = trim(SV(piece).substr(0, eq)), value = trim(SV(piece).substr(eq + 1));
    // Takes off one pair of braces, such as those difdef writes round each built-in value.
    if (value.size() >= 2 && value.front() == u'{' && value.back() == u'}')
      value = value.substr(1, value.size() - 2);
    k[key] = value;
  }
  return k;
}

// Looks up what difdef stored for a type and variant. An empty variant names the settings for the
// whole type, so type f alone is found under \diffcoeff@f@. The result is null if there is no
// entry or it is not a TokenMacro, and the pointer is borrowed from the table.
const TokenMacro* userDefinition(const MacroTable& table, const S& type, const S& variant) {
  return dynamic_cast<const TokenMacro*>(table[u"\\diffcoeff@" + type + u"@" + variant].get());
}

// Applies the layers from weakest to strongest: package defaults, type differences, the user's
// settings for the type, then the variant. Each layer overwrites keys of the one before, so
// changing the order changes which setting wins.
Keys keysFrom(const TokenMacro* userDefaults, const std::optional<S>& variant,
              const TokenMacro* userVariant, const S& type) {
  Keys k(defaults().begin(), defaults().end());
  for (auto& [a, b] : typeOverrides(type)) k[a] = b;
  if (userDefaults)
    for (auto& [a, b] : parseKeys(text(userDefaults->body()))) k[a] = b;
  if (!variant) return k;
  // A user-defined variant takes the place of the built-in rows of that name and is not merged
  // with them here. difdef therefore copies those rows into the body when it first creates the
  // variant.
  if (userVariant) {
    for (auto& [a, b] : parseKeys(text(userVariant->body()))) k[a] = b;
    return k;
  }
  for (const auto& row : variants())
    if (row.name == *variant && typeIn(row.types, type))
      for (auto& [a, b] : row.keys) k[a] = b;
  return k;
}

// The settings of a call: the cached ones by reference (entries are never removed, so the
// reference stays valid), else built into `own`.
const Keys& keysFor(MacroExpander& ex, const std::optional<S>& variant, const S& type, Keys& own) {
  const TokenMacro* ud = userDefinition(ex.table(), type, u"");
  const TokenMacro* uv = variant ? userDefinition(ex.table(), type, *variant) : nullptr;
  // Results that depend on user definitions are rebuilt on each call and never cached, so a later
  // \difdef takes effect without any cache to clear. The returned reference then points at the
  // caller's object, which must live as long as the reference is used.
  if (ud || uv) return own = keysFrom(ud, variant, uv, type);
  // One per thread, as parses run on several threads.
  thread_local std::unordered_map<S, Keys> cache;
  // A missing variant and an empty one share a key. That is sound because no built-in row has an
  // empty name, so both give the same settings.
  S key = type + u"@" + variant.value_or(S());
  auto it = cache.find(key);
  if (it == cache.end()) {
    // Variant names come from the input; unknown ones are not kept.
    Keys k = keysFrom(nullptr, variant, nullptr, type);
    // Once 256 entries are held, a new combination is built into the caller's object instead. The
    // cache must not be cleared to make room, since callers may still hold references into it;
    // growth by insertion leaves references to unordered_map elements valid.
    if (cache.size() >= 256) return own = std::move(k);
    it = cache.emplace(key, std::move(k)).first;
  }
  return it->second;
}

// A key that was never set reads as empty text, so callers can concatenate the result directly.
S get(const Keys& k, SV key) {
  auto it = k.find(key);
  return it == k.end() ? S() : it->second;
}

bool isDigitC(char16_t c) {
  return c >= u'0' && c <= u'9';
}
bool isLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Turns a length setting into output in three passes: drop stretch and shrink, close up "<number>
// mu", then put \mskip before a leading length. "3 mu plus 1 mu minus 2 mu" becomes "3 mu", then
// "3mu", then "\mskip3mu". Text after the leading length is kept, so "0 mu +" gives " +".
S skipOf(const S& value) {
  // Stretch and shrink parts are dropped.
  S s;
  for (std::size_t i = 0; i < value.size();) {
    std::size_t j = i;
    while (j < value.size() && value[j] == u' ') ++j;
    // Looks past leading spaces without consuming them. If the words that follow do not form a
    // full stretch or shrink part, the characters from i onwards are copied unchanged.
    auto word = [&](SV w) { return SV(value).substr(j, w.size()) == w; };
    if (word(u"plus") || word(u"minus")) {
      std::size_t k = j + (word(u"plus") ? 4 : 5);
      while (k < value.size() && value[k] == u' ') ++k;
      if (k < value.size() && value[k] == u'-') ++k;
      std::size_t n = k;
      while (k < value.size() && (isDigitC(value[k]) || value[k] == u'.')) ++k;
      std::size_t afterNum = k;
      while (k < value.size() && value[k] == u' ') ++k;
      bool unit = SV(value).substr(k, 2) == u"mu";
      std::size_t end = k + 2;
      // Infinite stretch is accepted too: fil, with any further l, as in fill.
      if (!unit && SV(value).substr(k, 3) == u"fil") {
        unit = true;
        end = k + 3;
        while (end < value.size() && value[end] == u'l') ++end;
      }
      if (afterNum > n && unit) {
        i = end;
        continue;
      }
    }
    s += value[i++];
  }
  // "<number> mu" becomes "<number>mu".
  S t;
  // Works along the whole text, not just its start, because a setting may hold several lengths, as
  // in "3mu\middle|\mskip3mu". A number with no mu after it is copied as it is.
  for (std::size_t i = 0; i < s.size();) {
    std::size_t k = i;
    if (k < s.size() && s[k] == u'-') ++k;
    std::size_t n = k;
    while (k < s.size() && (isDigitC(s[k]) || s[k] == u'.')) ++k;
    if (k > n) {
      std::size_t m = k;
      while (m < s.size() && s[m] == u' ') ++m;
      if (SV(s).substr(m, 2) == u"mu") {
        t += s.substr(i, k - i) + u"mu";
        i = m + 2;
        continue;
      }
      t += s.substr(i, k - i);
      i = k;
      continue;
    }
    t += s[i++];
  }
  t = trim(t);
  std::size_t k = 0;
  if (k < t.size() && t[k] == u'-') ++k;
  std::size_t n = k;
  while (k < t.size() && (isDigitC(t[k]) || t[k] == u'.')) ++k;
  // Only a length at the very start gets \mskip; later ones must carry their own command.
  if (k > n && SV(t).substr(k, 2) == u"mu") {
    S number = t.substr(0, k);
    // A number made up only of "-", "0" and "." counts as zero and yields no \mskip at all, so
    // zero settings leave nothing in the output.
    bool zero = number.find_first_not_of(u"-0.") == S::npos;
    return (zero ? S() : u"\\mskip" + number + u"mu") + t.substr(k + 2);
  }
  return t;
}

// Memoises by the setting's text rather than its key, so equal lengths under different keys share
// an entry. Results are returned by value, which is why this cache, unlike the one in keysFor, may
// be cleared when it reaches 256 entries.
S skip(const Keys& k, SV key) {
  auto it = k.find(key);
  if (it == k.end()) return S();
  thread_local std::unordered_map<S, S> cache;
  auto c = cache.find(it->second);
  if (c != cache.end()) return c->second;
  if (cache.size() >= 256) cache.clear();
  return cache.emplace(it->second, skipOf(it->second)).first->second;
}

// Joins two pieces of TeX source, adding a space only where a control word would otherwise absorb
// the next letter: "\partial" and "f" give "\partial f", not "\partialf". If the right side starts
// with a backslash, brace or digit, no space is added.
S difCat(const S& left, const S& right) {
  std::size_t k = left.size();
  while (k > 0 && isLetter(left[k - 1])) --k;
  bool cw = k < left.size() && k > 0 && left[k - 1] == u'\\';
  return cw && !right.empty() && isLetter(right[0]) ? left + u" " + right : left + right;
}

// Tells whether the text is one TeX unit: a character, a control sequence or a single brace group.
// "x", "\alpha" and "{ab}" qualify; "xy" and empty text do not. diffcoeff uses it to decide on
// derivand spacing and on wrapping a variable that carries an order.
bool single(const S& text) {
  S t = trim(text);
  if (t.size() >= 2 && t[0] == u'\\') {
    if (t.size() == 2) return true;
    std::size_t k = 1;
    while (k < t.size() && isLetter(t[k])) ++k;
    if (k == t.size() && k > 1) return true;
  }
  if (t.size() == 1 && t[0] != u'\\' && t[0] != u'{' && t[0] != u'}') return true;
  if (t.size() >= 2 && t.front() == u'{' && t.back() == u'}') {
    int depth = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (t[i] == u'{') ++depth;
      // The group has to close on the last character. In "{a}{b}" the depth reaches zero at the
      // third character, so the text is not single although it starts and ends with braces.
      if (t[i] == u'}' && --depth == 0) return i + 1 == t.size();
    }
  }
  return false;
}

// Reads an optional ".name." after the command. No dot gives nullopt and consumes no token but
// spaces; the opening dot is popped first because until reads only up to the closing one.
std::optional<S> readVariant(MacroExpander& ex) {
  ex.skipRawSpaces();
  if (!isChar(ex.peekRaw(), u'.')) return std::nullopt;
  ex.popRaw();
  return trim(text(until(ex, u'.', u'.')));
}

std::optional<long long> integer(const S& s) {
  return parseInteger(trim(s));
}

// Builds the macro for one derivative type. The call is read in a fixed order: variant, stars,
// orders, angle group, two arguments, point of evaluation. The layout is then assembled as text in
// one of three ways: a single subscripted operator, a row of subscripted operators, or a numerator
// over a denominator. The type must not be empty, as its first character is read.
MacroPtr diffcoeff(S type) {
  return std::make_shared<FunctionMacro>([type](MacroExpander& ex, const Token& cmd) {
    auto variant = readVariant(ex);
    Keys own;
    const Keys& k = keysFor(ex, variant, type, own);
    S O = get(k, u"op-symbol");
    // Lets the denominator use another symbol than the numerator. For variant n of type f the
    // numerator has \nabla and the denominator \mathrm{d}.
    S Od =
        (type == u"f" || type == u"s") && k.count(u"op-symbol-alt") ? get(k, u"op-symbol-alt") : O;
    S style = get(k, u"style");
    bool compactType = type[0] == u'c';
    bool star1 = pkg::star(ex);
    // The second star is looked for only after a first. One star sets the derivand after the
    // operator; two also swap the arguments, so the variables come first. Compact types always
    // count as starred, because their derivand follows the operator anyway.
    bool star2 = star1 && pkg::star(ex);
    bool starred = star1 || compactType;
    auto orders = ex.readOptionalArgument();
    ex.skipRawSpaces();
    // The group in angle brackets is read past here; otherwise its opening character would be
    // taken as the first argument.
    if (isChar(ex.peekRaw(), u'<')) {
      ex.popRaw();
      until(ex, u'<', u'>');
    }
    MacroArgument first = ex.readArgument();
    if (first.incomplete) return out(cmd, first.end, {u"\\frac{" + O, first}, &ex);
    MacroArgument second = ex.readArgument();
    const MacroArgument& derivandArg = star2 ? second : first;
    const MacroArgument& varsArg = star2 ? first : second;
    int end = varsArg.end;
    std::optional<MacroArgument> point;
    // The point in brackets is tried only after a complete variable argument, and it moves the end
    // of the output so that the range covers it.
    if (!varsArg.incomplete) {
      point = ex.readOptionalArgument();
      if (point) end = point->end;
    }
    std::vector<S> vars;
    for (const S& v : splitCommas(text(varsArg)))
      if (!v.empty()) vars.push_back(v);
    std::vector<S> entries = orders ? splitCommas(text(*orders)) : std::vector<S>{};
    // Holds one order per variable, index for index, which the loops below rely on. Variables
    // without an entry get "1": orders "2" with variables x,y give 2 and 1, for a total of 3.
    // Entries beyond the last variable are ignored.
    std::vector<S> ords;
    for (std::size_t i = 0; i < vars.size(); ++i) {
      if (i < entries.size() && !trim(entries[i]).empty()) {
        ords.push_back(trim(entries[i]));
      } else if (vars.size() == 1 && entries.size() == 1) {
        ords.push_back(trim(entries[0]));
      } else {
        ords.push_back(u"1");
      }
    }
    // The total is a number only if every order is an integer. Otherwise the orders are joined as
    // text, so "2,n" gives "2+n", and the partial sum is not used.
    bool allInt = true;
    long long sum = 0;
    for (const S& o : ords) {
      auto v = integer(o);
      if (!v) {
        allInt = false;
        break;
      }
      // Bounded: orders are small numbers; a huge one cannot overflow the sum.
      sum += std::clamp(*v, -1000000LL, 1000000LL);
    }
    S T;
    if (allInt) {
      std::string s = std::to_string(sum);
      T = S(s.begin(), s.end());
    } else {
      for (const S& o : ords)
        if (o != u"1") T += (T.empty() ? u"" : u"+") + o;
    }
    S E = skip(k, u"op-order-nudge"), F = skip(k, u"var-sup-nudge"), G = skip(k, u"multi-term-sep"),
      H = skip(k, u"term-sep-adjust");
    S derivand = text(derivandArg);
    S P;
    // A derivand that is a single unit sits directly against the operator in the numerator; longer
    // ones get a space first. In starred and compact forms the space is added whatever the length.
    if (starred || !single(derivand)) {
      P = starred && k.count(u"*derivand-sep") ? skip(k, u"*derivand-sep")
                                               : skip(k, u"derivand-sep");
    }
    P += derivand;
    S coeff;
    // One operator carries all variables in its subscript and the total order in its superscript.
    // Each variable's own order goes in through the difcc-var-ord template, where "#1" is
    // replaced.
    if (compactType && style == u"cc") {
      S J;
      for (std::size_t i = 0; i < vars.size(); ++i) {
        S term = vars[i];
        if (ords[i] != u"1") {
          S tpl = get(k, u"difcc-var-ord");
          std::size_t at = tpl.find(u"#1");
          if (at != S::npos) tpl.replace(at, 2, F + ords[i]);
          term += tpl;
        }
        J += (i ? G : S()) + term;
      }
      S K = T == u"1" ? S() : u"^{" + E + T + u"}";
      coeff = difCat(O + u"_{" + skip(k, u"op-sub-nudge") + u"{}" + J + u"}" + K, P);
    } else if (compactType) {
      // With symbolic orders, this collects those other than 1 as an invisible strut. Each term
      // then gets a superscript of equal height, even a term of order 1, so the subscripts line up
      // across the row.
      S V;
      if (!allInt)
        for (const S& o : ords)
          if (o != u"1") V += o;
      S terms;
      for (std::size_t i = 0; i < vars.size(); ++i) {
        S term;
        if (style == u"d^" || style == u"dl") {
          term = O + u"^{" + E + ords[i] + u"}_{" + vars[i] + u"}";
        } else {
          // The empty group ends the skip, so that TeX cannot read a following variable as the
          // start of a "plus" or "minus" part.
          term = O + u"_{" + skip(k, u"op-sub-nudge") + u"{}" + vars[i] + u"}";
          if (ords[i] != u"1" || !V.empty()) {
            term += u"^{" + E;
            if (!V.empty()) term += u"\\vphantom{" + V + u"}";
            if (ords[i] != u"1") term += ords[i];
            term += u"}";
          }
        }
        terms += (i ? G : S()) + term;
      }
      coeff = difCat(terms, P);
    } else {
      // The total order is written only when it is not 1.
      S op = T == u"1" ? O : O + u"^{" + E + T + u"}";
      S J;
      for (std::size_t i = 0; i < vars.size(); ++i) {
        const S& v = vars[i];
        const S& o = ords[i];
        S item;
        if (o == u"1") {
          item = Od + u" " + v;
        } else if (single(v)) {
          // An order can go straight onto a single unit. By default x with order 2 gives
          // "\mathrm{d} x^{\mskip1mu2}".
          item = Od + u" " + v + u"^{" + F + o + u"}";
        } else {
          // A longer variable with an order needs wrapping to show what the order applies to.
          // long-var-wrap selects d(v), (dv) or bare dv, with any other value treated as d(v).
          // Variables of order 1 are not wrapped.
          S L2 = skip(k, u"lvwrap-sup-nudge"), wrap = get(k, u"long-var-wrap");
          if (wrap == u"dv") {
            item = Od + u"{}" + v + u"^{" + L2 + o + u"}";
          } else if (wrap == u"(dv)") {
            item = u"(" + Od + u" " + v + u")^{" + L2 + o + u"}";
          } else {
            item = Od + get(k, u"lvwrap-Ldelim") + v + get(k, u"lvwrap-Rdelim") + u"^{" + L2 + o +
                   u"}";
          }
        }
        J += item;
        // The gap after a term with a superscript is adjusted on both sides. With the defaults, 2
        // mu becomes -1 + 2 - 1 = 0 mu there, while it stays 2 mu after a term of order 1. No
        // separator follows the last term.
        if (i + 1 < vars.size()) J += o != u"1" ? H + G + H : G;
      }
      S numerator = starred ? op : difCat(op, P);
      // \mathrlap gives the operator no width and \hphantom then takes the width of the
      // denominator, so the operator sits at its left edge. No built-in setting turns this on; it
      // has to come from \difdef.
      if (starred && get(k, u"*op-set-left") == u"true")
        numerator = u"\\mathrlap{" + skip(k, u"*italic-nudge") + op + u"}\\hphantom{" + J + u"}";
      if (style == u"frac" || style == u"tfrac" || style == u"dfrac") {
        coeff = u"\\" + style + u"{" + numerator + u"}{" + J + u"}" + (starred ? P : S());
      } else {
        // The separator setting may hold one length or two, for before and after the slash; a
        // single one serves both sides. "-2 mu, -1 mu" gives \mskip-2mu before the slash and
        // \mskip-1mu after it.
        S sepKey = starred && k.count(u"*slash-sep") ? u"*slash-sep" : u"slash-sep";
        auto seps = splitCommas(get(k, sepKey));
        // Small one-entry maps let both halves go through skip, which takes its text from a Keys
        // object.
        Keys one{{u"v", seps.front()}}, last{{u"v", seps.back()}};
        S L = skip(one, u"v"), R = skip(last, u"v");
        S N = get(k, u"slash-tok");
        // A starred slash form can be bracketed as a whole, so that the derivand following it does
        // not read as part of the denominator.
        bool inner = starred && get(k, u"*inner-wrap") == u"true";
        S il = inner ? get(k, u"*inner-Ldelim") : S(), ir = inner ? get(k, u"*inner-Rdelim") : S();
        S form;
        if (style == u"sfrac") {
          // \middle is valid only between \left and \right, so the null delimiters "\left." and
          // "\right." enclose the form and let the slash stretch.
          form = u"{}^{" + numerator + u"}" + L + N + R + u"{}_{" + J + u"}";
        } else if (style == u"auto") {
          form = u"\\left." + numerator + u"\\vphantom{" + J + u"}" + L + u"\\middle" + N + R + J +
                 u"\\right.";
        } else if (style == u"big" || style == u"Big" || style == u"bigg" || style == u"Bigg") {
          form = numerator + L + u"\\" + style + N + R + J;
        } else {
          form = numerator + L + N + R + J;
        }
        coeff = difCat(il + form + ir, starred ? P : S());
      }
    }
    // Without a point the result is just grouped, which keeps it a single unit to whatever
    // follows, such as a superscript.
    if (!point) return out(cmd, end, {u"{" + coeff + u"}"}, &ex);
    // Must match the condition that added the inner brackets above: the starred outer delimiters,
    // square by default, then set the outer pair apart from the inner one.
    bool W = starred && get(k, u"*inner-wrap") == u"true";
    Pieces r{u"{" + get(k, W ? u"*outer-Ldelim" : u"outer-Ldelim") + skip(k, u"elbowroom") + coeff +
             skip(k, u"elbowroom") + get(k, W ? u"*outer-Rdelim" : u"outer-Rdelim")};
    // A blank point still draws the outer delimiters but adds no subscript.
    if (!trim(text(*point)).empty())
      add(r, {u"_{" + skip(k, W ? u"*sub-nudge" : u"sub-nudge"), *point, S(u"}")});
      // GCC 12 takes the moved-in variant's storage for uninitialised inside vector's inlined
      // push_back; it holds a constructed string.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
    r.push_back(S(u"}"));
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    return out(cmd, end, r, &ex);
  });
}

// Only op-symbol and style affect a Jacobian. The arguments are passed on whole, without splitting
// at commas, so u,v and x,y by default give \frac{\partial(u,v)}{\partial(x,y)}.
MacroPtr jacob() {
  return std::make_shared<FunctionMacro>([](MacroExpander& ex, const Token& cmd) {
    auto variant = readVariant(ex);
    Keys own;
    const Keys& k = keysFor(ex, variant, u"j", own);
    S O = get(k, u"op-symbol"), style = get(k, u"style");
    MacroArgument a = ex.readArgument();
    MacroArgument b = ex.readArgument();
    if (style == u"/" || style == u"sfrac")
      return out(cmd, b.end, {u"{" + O + u"(", a, u")/" + O + u"(", b, S(u")}")}, &ex);
    return out(cmd, b.end, {u"\\frac{" + O + u"(", a, u")}{" + O + u"(", b, S(u")}")}, &ex);
  });
}

// Writes a row of differentials. By default x,y gives "{\,\mathrm{d} x\mskip2mu\mathrm{d} y}". One
// optional order applies to all variables; style d^ puts it on the operator, other styles on the
// variable.
MacroPtr dl() {
  return std::make_shared<FunctionMacro>([](MacroExpander& ex, const Token& cmd) {
    auto variant = readVariant(ex);
    Keys own;
    const Keys& k = keysFor(ex, variant, u"l", own);
    auto ord = ex.readOptionalArgument();
    S order = ord ? trim(text(*ord)) : S();
    bool counts = ord && order != u"1";
    MacroArgument va = ex.readArgument();
    S O = get(k, u"op-symbol"), style = get(k, u"style");
    // The separator is tightened only when an order other than 1 is shown, since only then do the
    // terms carry superscripts.
    S G = skip(k, u"multi-term-sep"), A = counts ? skip(k, u"term-sep-adjust") : S();
    S terms;
    // Blank entries are skipped, so a flag rather than the position decides where a separator is
    // due.
    bool firstTerm = true;
    for (const S& v : splitCommas(text(va))) {
      if (v.empty()) continue;
      S term;
      if (style == u"d^") {
        term = O + (counts ? u"^{" + skip(k, u"op-order-nudge") + order + u"}" : S()) + u" " + v;
      } else {
        term = O + u" " + v + (counts ? u"^{" + skip(k, u"var-sup-nudge") + order + u"}" : S());
      }
      terms += (firstTerm ? S() : A + G + A) + term;
      firstTerm = false;
    }
    S e = skip(k, u"elbowroom");
    return out(cmd, va.end,
               {u"{" + get(k, u"outer-Ldelim") + e + terms + e + get(k, u"outer-Rdelim") + u"}"},
               &ex);
  });
}

// Stores settings as the body of a macro that userDefinition finds later, and itself produces no
// output. If the last argument is incomplete, nothing is defined.
MacroPtr difdef() {
  return std::make_shared<FunctionMacro>([](MacroExpander& ex, const Token&) {
    MacroArgument types = ex.readArgument();
    MacroArgument name = ex.readArgument();
    MacroArgument settings = ex.readArgument();
    if (settings.incomplete) return TokenList{};
    S variant = trim(text(name));
    for (S type : splitCommas(text(types))) {
      if (type.empty()) type = u"f";
      S key = u"\\diffcoeff@" + type + u"@" + variant;
      TokenList body;
      // Defining the same name again extends it. The old body is copied, a comma is added and the
      // new settings follow, so they win in parseKeys while untouched keys stay.
      if (auto* existing = dynamic_cast<const TokenMacro*>(ex.table()[key].get())) {
        body = existing->body();
        for (const Token& t : lexed(u",")) body.push_back(t);
      } else if (!variant.empty()) {
        // Starts a new named variant from its built-in rows, because keysFrom ignores those rows
        // once a user definition exists. Values are braced as some contain commas, and each pair
        // ends in a comma so the user's settings can follow directly. An empty name needs no such
        // start, as the package defaults always apply.
        S rows;
        for (const auto& row : variants())
          if (row.name == variant && typeIn(row.types, type))
            for (auto& [a, b] : row.keys) rows += a + u"={" + b + u"},";
        for (const Token& t : lexText(rows)) body.push_back(t);
      }
      body.insert(body.end(), settings.tokens.begin(), settings.tokens.end());
      ex.table().set(key, std::make_shared<TokenMacro>(0, std::move(body)));
    }
    return TokenList{};
  });
}

}  // namespace

std::size_t diffcoeffDefaultCount() {
  return defaults().size();
}
std::size_t diffcoeffVariantRowCount() {
  return variants().size();
}
// Counts distinct names, so the result is lower than the row count: D, D' and s each have two
// rows.
std::size_t diffcoeffVariantCount() {
  std::vector<S> names;
  for (const auto& r : variants())
    if (std::find(names.begin(), names.end(), r.name) == names.end()) names.push_back(r.name);
  return names.size();
}

// The type strings must match those used in typeOverrides and variants, since they select the
// settings. \diff and \diffr share type f, so a \difdef for f changes both; \dl with \difl and
// \jacob with \difj are pairs of names for one macro object.
void addDiffcoeff(PackageTable& t) {
  auto f = diffcoeff(u"f");
  t.add(u"\\diff", f);
  t.add(u"\\diffp", diffcoeff(u"fp"));
  t.add(u"\\difs", diffcoeff(u"s"));
  t.add(u"\\difsp", diffcoeff(u"sp"));
  t.add(u"\\difc", diffcoeff(u"c"));
  t.add(u"\\difcp", diffcoeff(u"cp"));
  t.add(u"\\diffr", diffcoeff(u"f"));
  auto l = dl();
  t.add(u"\\dl", l);
  t.add(u"\\difl", l);
  auto j = jacob();
  t.add(u"\\jacob", j);
  t.add(u"\\difj", j);
  t.add(u"\\difdef", difdef());
}

}  // namespace zeph::latex::pkg
