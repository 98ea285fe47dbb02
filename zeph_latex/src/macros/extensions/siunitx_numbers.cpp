// siunitx settings and numbers.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "macros/extensions/siunitx.h"
#include "macros/extensions/siunitx_internal.h"
#include "zeph_latex/macros/tex.h"

namespace zeph::latex::pkg {

using S = std::u16string;
using SV = std::u16string_view;

// Built once, on the first call, and kept in the row order of kSiDefaultTable. SiKey::index is
// used as a position in this vector, so sorting or filtering the rows here would hand out the
// wrong defaults.
const std::vector<std::pair<S, S>>& siDefaults() {
  static const std::vector<std::pair<S, S>> d = [] {
    std::vector<std::pair<S, S>> v;
    v.reserve(std::size(kSiDefaultTable));
    for (const auto& [k, value] : kSiDefaultTable) v.emplace_back(S(k), S(value));
    return v;
  }();
  return d;
}

namespace {

// ASCII digits only: the arithmetic below subtracts u'0' from what passes this test, which would
// go wrong for other Unicode digits.
bool digit(char16_t c) {
  return c >= u'0' && c <= u'9';
}
bool letter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Removes one outer pair of braces, and only when the first brace closes at the very end. "{{,}}"
// becomes "{,}", while "{a}{b}" stays whole because the depth is back at 0 before the last
// character.
S unbrace(SV text) {
  S t = trim(text);
  if (t.size() <= 1 || t.front() != u'{' || t.back() != u'}') return t;
  int depth = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] == u'{') ++depth;
    if (t[i] == u'}') --depth;
    if (depth == 0 && i + 1 < t.size()) return t;
  }
  return t.substr(1, t.size() - 2);
}

// Turns alternative key names and value spellings into the ones the rest of the code looks up, so
// a lookup has to ask for the name produced here. The result is a list because one input setting
// can stand for two. Unknown keys pass through unchanged.
std::vector<std::pair<S, S>> normalise(const S& key, const S& value) {
  S v = trim(value);
  auto one = [](S k, S x) { return std::vector<std::pair<S, S>>{{std::move(k), std::move(x)}}; };
  if (key == u"separate-uncertainty")
    return one(u"uncertainty-mode", v == u"false" ? u"compact" : u"separate");
  if (key == u"number-unit-product" || key == u"number-unit-separator")
    return one(u"quantity-product", value);
  if (key == u"bracket-numbers") return one(u"bracket-ambiguous-numbers", value);
  if (key == u"retain-unity-mantissa") return one(u"print-unity-mantissa", value);
  if (key == u"retain-zero-exponent") return one(u"print-zero-exponent", value);
  if (key == u"add-integer-zero") return one(u"print-zero-integer", value);
  if (key == u"zero-decimal-to-integer") return one(u"drop-zero-decimal", value);
  if (key == u"omit-uncertainty") return one(u"drop-uncertainty", value);
  // Grouping is decided by length: a minimum of 4 lets 1234 be grouped, a minimum of 5 leaves it
  // whole and starts at 12345.
  if (key == u"group-four-digits") return one(u"group-minimum-digits", v == u"false" ? u"5" : u"4");
  if (key == u"arc-separator") return one(u"angle-separator", value);
  if (key == u"multi-part-units")
    return one(u"separate-uncertainty-units", value == u"brackets" ? S(u"bracket") : value);
  if (key == u"explicit-sign")
    return one(u"retain-explicit-plus", value.empty() ? u"false" : u"true");
  if (key == u"scientific-notation")
    return one(u"exponent-mode", value == u"true"    ? S(u"scientific")
                                 : value == u"false" ? S(u"input")
                                                     : value);
  // The inline and display variants share one slot, so whichever of the three keys comes last in
  // the text decides.
  if (key == u"per-mode" || key == u"inline-per-mode" || key == u"display-per-mode")
    return one(u"per-mode", value == u"reciprocal"                  ? S(u"power")
                            : value == u"reciprocal-positive-first" ? S(u"power-positive-first")
                                                                    : value);
  if (key == u"qualifier-mode") {
    // The one case that yields two settings: a space is treated as a phrase whose text is a
    // control space.
    if (value == u"space") return {{u"qualifier-mode", u"phrase"}, {u"qualifier-phrase", u"\\ "}};
    return one(key, value == u"brackets" ? S(u"bracket")
                    : value == u"text"   ? S(u"combine")
                                         : value);
  }
  if (key == u"list-units" || key == u"range-units" || key == u"product-units")
    return one(key, value == u"bracket" ? S(u"brackets") : value);
  if (key == u"group-digits")
    return one(key, value == u"true" ? S(u"all") : value == u"false" ? S(u"none") : value);
  return one(key, value);
}

}  // namespace

// Splits at commas outside braces, then splits each piece at its first equals sign outside braces.
// "a={x,y}, b" gives a with "x,y" and b with no value. Blank pieces are skipped, so a trailing
// comma adds nothing, and order and duplicates are kept for the caller to resolve.
std::vector<std::pair<S, std::optional<S>>> siKeyValues(SV text) {
  std::vector<std::pair<S, std::optional<S>>> items;
  auto piece = [&](SV p) {
    if (trim(p).empty()) return;
    int depth = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
      if (p[i] == u'{') ++depth;
      if (p[i] == u'}') --depth;
      if (p[i] == u'=' && depth == 0) {
        items.emplace_back(trim(p.substr(0, i)), unbrace(p.substr(i + 1)));
        return;
      }
    }
    // No equals sign: the missing value is kept apart from an empty one ("key="), because apply()
    // reads the former as "true".
    items.emplace_back(trim(p), std::nullopt);
  };
  int depth = 0;
  std::size_t from = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'{') ++depth;
    if (text[i] == u'}') --depth;
    if (text[i] == u',' && depth == 0) {
      piece(text.substr(from, i - from));
      from = i + 1;
    }
  }
  piece(text.substr(from));
  return items;
}

// Looks in the explicit settings first, then in the defaults by index. A key with a negative index
// has no default and yields the shared empty string, so callers see "unset" and "set to nothing"
// alike.
const S& SiOptions::operator[](SiKey key) const {
  static const S none;
  if (!values.empty()) {
    auto it = values.find(key.name);
    if (it != values.end()) return it->second;
  }
  return key.index >= 0 ? siDefaults()[static_cast<std::size_t>(key.index)].second : none;
}

namespace {

// A setting read as a whole number, none when it is not one.
std::optional<long long> wholeNumber(SV t) {
  auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
  while (!t.empty() && blank(t.front())) t.remove_prefix(1);
  while (!t.empty() && blank(t.back())) t.remove_suffix(1);
  std::string a;
  a.reserve(t.size());
  for (char16_t c : t) {
    // Checked before the narrowing cast, which could otherwise turn a wide character into an
    // unrelated ASCII one.
    if (c > 0x7F) return std::nullopt;
    a += static_cast<char>(c);
  }
  const char* first = a.data();
  const char* end = a.data() + a.size();
  // std::from_chars accepts a leading minus but not a plus.
  if (first != end && *first == '+') ++first;
  long long v = 0;
  auto [p, ec] = std::from_chars(first, end, v);
  // The whole text must be used up, so "3pt" is no number. A value too large for long long is also
  // none, whereas one that fits but exceeds the limit is clamped: 5000 becomes 1000.
  if (first == end || ec != std::errc() || p != end) return std::nullopt;
  // Settings that size strings are kept to a reasonable range.
  return std::clamp(v, -kMaxSiSize, kMaxSiSize);
}

// The defaults read once as numbers and as flags, in the table's order.
struct ReadDefaults {
  // Entry i of both vectors belongs to row i of kSiDefaultTable, the same position that
  // SiKey::index refers to. Each row gets an entry in both, even when its text is neither a number
  // nor a flag.
  std::vector<std::optional<long long>> numbers;
  std::vector<bool> flags;
};
const ReadDefaults& readDefaults() {
  static const ReadDefaults d = [] {
    ReadDefaults r;
    for (const auto& [key, value] : kSiDefaultTable) {
      r.numbers.push_back(wholeNumber(value));
      r.flags.push_back(value == u"true");
    }
    return r;
  }();
  return d;
}

}  // namespace

// Only the exact text "true" counts; any other value reads as false. Unset keys with a default use
// the flag read in advance, which gives the same answer without comparing strings.
bool SiOptions::flag(SiKey key) const {
  if (key.index >= 0 && !isSet(key))
    return readDefaults().flags[static_cast<std::size_t>(key.index)];
  return (*this)[key] == u"true";
}

// The fallback covers text that is not a whole number, whether it was set or is the default.
// Values read from text lie within kMaxSiSize either way; the fallback is returned as given.
long long SiOptions::integer(SiKey key, long long fallback) const {
  // Unset settings are read from the defaults parsed once: these are asked for on every number.
  if (key.index >= 0 && !isSet(key)) {
    const auto& d = readDefaults().numbers[static_cast<std::size_t>(key.index)];
    return d ? *d : fallback;
  }
  return wholeNumber((*this)[key]).value_or(fallback);
}

// The text setting wins over the enum because it can say more: "symbol-or-fraction" and
// "power-positive-first" have no enum value of their own.
S SiOptions::perMode() const {
  auto it = values.find(u"per-mode");
  if (it != values.end()) return it->second;
  return mode == PerMode::fraction ? u"fraction" : mode == PerMode::symbol ? u"symbol" : u"power";
}

// Works on a copy, leaving this object as it was. Settings are applied from left to right, so a
// later duplicate replaces an earlier one, and a key without a value means "true".
SiOptions SiOptions::apply(SV text) const {
  if (trim(text).empty()) return *this;
  SiOptions o = *this;
  for (auto& [k, v] : siKeyValues(text)) {
    for (auto& [nk, nv] : normalise(k, v ? *v : S(u"true"))) {
      if (nk == u"per-mode") {
        // Keeps the coarse enum in step with the text stored below. The three symbol variants
        // share one value, and anything that is neither a symbol variant nor "fraction" counts as
        // power.
        o.mode = nv == u"symbol" || nv == u"repeated-symbol" || nv == u"symbol-or-fraction"
                     ? PerMode::symbol
                 : nv == u"fraction" ? PerMode::fraction
                                     : PerMode::power;
      }
      o.values[nk] = nv;
    }
  }
  return o;
}

// Settings that belong to a unit rank below those already set explicitly. With inter-unit-product
// set by the user, \kWh does not replace it with its empty product. Declared unit options take the
// place of the built-in ones for the same unit rather than adding to them.
SiOptions SiOptions::forUnit(SV unit) const {
  S u = trim(unit);
  std::optional<S> opts;
  auto it = unitOptions.find(u);
  if (it != unitOptions.end()) {
    opts = it->second;
  } else if (u == u"\\arcminute" || u == u"\\arcsecond" || u == u"\\degree") {
    opts = u"quantity-product = {}";
  } else if (u == u"\\kWh") {
    opts = u"inter-unit-product = {}";
  }
  if (!opts) return *this;
  SiOptions applied = apply(*opts);
  // Only the values are taken over, so mode stays that of this object. perMode() still finds a
  // per-mode brought by the unit, since it looks at the values first.
  SiOptions r = *this;
  r.values = applied.values;
  // Written last so that the explicit settings overwrite the unit's.
  for (const auto& [k, v] : values) r.values[k] = v;
  return r;
}

// Avoids copying all settings when the unit brings none: the result then refers to this object,
// otherwise to the one built in own. The caller must keep both alive while it uses the reference.
const SiOptions& SiOptions::withUnit(SV unit, std::optional<SiOptions>& own) const {
  if (unitOptions.empty()) {
    // Without declared unit settings only these units bring settings of their own.
    auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    // Trims by moving two positions over the view, so the common case allocates no string.
    std::size_t a = 0, b = unit.size();
    while (a < b && blank(unit[a])) ++a;
    while (b > a && blank(unit[b - 1])) --b;
    const SV u = unit.substr(a, b - a);
    if (u != u"\\arcminute" && u != u"\\arcsecond" && u != u"\\degree" && u != u"\\kWh")
      return *this;
  }
  return own.emplace(forUnit(unit));
}

// ---- numbers

namespace {

// Brings number text into the one form that NumberReader and parseComplex read: blanks and spacing
// commands go, the Unicode minus becomes a hyphen, and signs and comparators become control words.
// "1 234 +- 5" turns into "1234\pm5".
S normaliseNumber(SV text) {
  S s;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == u'\\' && i + 1 < text.size() && SV(u",;:! ").find(text[i + 1]) != SV::npos) {
      ++i;
      continue;
    }
    if (c == u'~' || c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') continue;
    s += c == u'\u2212' ? u'-' : c;
  }
  // Every rewrite below starts with one of these units or a non-ASCII one; most numbers hold
  // none of them.
  if (std::none_of(s.begin(), s.end(), [](char16_t c) {
        return c >= 0x80 || c == u'+' || c == u'-' || c == u'<' || c == u'>';
      }))
    return s;
  // Goes through the text once and does not look again at what it inserted. None of the inserted
  // words contains a plus, minus, less-than or greater-than sign, so a later rewrite cannot hit an
  // earlier result. Order still matters: "+-+" becomes "\pm+", as "+-" is handled before "-+".
  auto replace = [&](SV from, SV to) {
    // Most numbers hold none of these, so look before rebuilding.
    std::size_t first = SV(s).find(from);
    if (first == SV::npos) return;
    S r(s, 0, first);
    for (std::size_t i = first; i < s.size();) {
      if (SV(s).substr(i, from.size()) == from) {
        r += to;
        i += from.size();
      } else {
        r += s[i++];
      }
    }
    s = r;
  };
  replace(u"+-", u"\\pm");
  replace(u"\u00B1", u"\\pm");
  replace(u"-+", u"\\mp");
  replace(u"\u2213", u"\\mp");
  replace(u"<=", u"\\leq");
  replace(u"\u2264", u"\\leq");
  replace(u">=", u"\\geq");
  replace(u"\u2265", u"\\geq");
  replace(u"<<", u"\\ll");
  replace(u">>", u"\\gg");
  replace(u"\u2248", u"\\approx");
  return s;
}

// The last digit stays even if it is zero: "007" becomes "7" and "000" becomes "0". Empty text
// stays empty.
S stripZeros(S s) {
  std::size_t k = 0;
  while (k + 1 < s.size() && s[k] == u'0') ++k;
  return s.substr(k);
}

// An empty decimal means a marker with no digits after it, as in "5."; none means there was no
// marker. The two print differently when the marker is to be retained.
struct Real {
  S integer;
  std::optional<S> decimal;
};

// Reads normalised text from left to right: comparator, sign, mantissa with uncertainty, exponent.
// pos_ moves forward only past text that was recognised. The reader keeps a view and a reference,
// so the text and the options must outlive it.
class NumberReader {
 public:
  NumberReader(SV s, const SiOptions& o) : s_(s), o_(o) {}

  std::optional<SiNumber> parse() {
    if (s_.empty()) return std::nullopt;
    SiNumber n;
    // Every comparator starts with one of these units.
    const char16_t first = s_[0];
    if (first == u'\\' || first == u'<' || first == u'=' || first == u'>')
      for (SV c : {SV(u"\\approx"), SV(u"\\geq"), SV(u"\\ge"), SV(u"\\gg"), SV(u"\\leq"),
                   SV(u"\\le"), SV(u"\\ll"), SV(u"\\sim"), SV(u"<"), SV(u"="), SV(u">")}) {
        if (take(c)) {
          n.comparator = S(c);
          break;
        }
      }
    n.sign = sign();
    std::optional<Real> m = real();
    if (m) {
      // ".5" gets the integer "0". With no mantissa at all, as in "e5", integer stays unset, and
      // later steps tell the two cases apart by that.
      n.integer = m->integer.empty() ? S(u"0") : m->integer;
      n.decimal = m->decimal;
      if (!uncertainty(n)) return std::nullopt;
    }
    if (pos_ < s_.size() && SV(u"dDeE").find(s_[pos_]) != SV::npos) {
      ++pos_;
      S es = sign();
      // An exponent may be signed but not plus-minus; this and a letter without digits, as in
      // "1e", reject the whole text.
      if (es == u"\\pm" || es == u"\\mp") return std::nullopt;
      S digits;
      while (pos_ < s_.size() && digit(s_[pos_])) digits += s_[pos_++];
      if (digits.empty()) return std::nullopt;
      n.exponent = digits;
      n.exponentSign = es;
    }
    // Leftover characters mean the text is not a number, so "12abc" is rejected instead of being
    // cut to 12. Either a mantissa or an exponent is enough.
    if (pos_ != s_.size() || (!n.integer && !n.exponent)) return std::nullopt;
    if (n.sign == u"+" && !o_.flag(u"retain-explicit-plus")) n.sign.clear();
    if (n.exponentSign == u"+" && !o_.flag(u"retain-explicit-plus")) n.exponentSign.clear();
    if (n.integer) n.integer = stripZeros(*n.integer);
    if (n.exponent) n.exponent = stripZeros(*n.exponent);
    // uncertainty() reduces an all-zero value to a single "0", so this comparison also catches
    // "(00)".
    if (n.uncertainty == u"0" && !o_.flag(u"retain-zero-uncertainty")) n.uncertainty.clear();
    if (n.decimal && n.decimal->empty() && !o_.flag(u"retain-explicit-decimal-marker"))
      n.decimal.reset();
    // Comes after integer and decimal are final, because isZero() reads them. "-0.00" loses its
    // sign, while "-e5" keeps it, as a missing mantissa does not count as zero.
    if (n.sign == u"-" && n.isZero() && !o_.flag(u"retain-negative-zero")) n.sign.clear();
    return n;
  }

 private:
  bool take(SV t) {
    if (s_.substr(pos_, t.size()) != t) return false;
    // A control word ends only where no letter follows, so \ge does not match the start of \geq.
    if (t[0] == u'\\' && pos_ + t.size() < s_.size() && letter(s_[pos_ + t.size()])) return false;
    pos_ += t.size();
    return true;
  }
  S sign() {
    for (SV t : {SV(u"\\pm"), SV(u"\\mp"), SV(u"+"), SV(u"-")})
      if (take(t)) return S(t);
    return S();
  }
  // Reads digits with an optional marker and more digits. When there is no digit on either side it
  // restores pos_, so that a lone marker is left unread and the caller can reject it.
  std::optional<Real> real() {
    std::size_t start = pos_;
    Real r;
    while (pos_ < s_.size() && digit(s_[pos_])) r.integer += s_[pos_++];
    S markers = o_[u"input-decimal-markers"];
    // Each character of the setting is a marker of its own, except a space, which may merely
    // separate them.
    if (pos_ < s_.size() && s_[pos_] != u' ' && markers.find(s_[pos_]) != S::npos) {
      ++pos_;
      S d;
      while (pos_ < s_.size() && digit(s_[pos_])) d += s_[pos_++];
      r.decimal = d;
    }
    if (r.integer.empty() && (!r.decimal || r.decimal->empty())) {
      pos_ = start;
      return std::nullopt;
    }
    return r;
  }
  // Stores the uncertainty as bare digits counted in units of the last decimal place of n: 1.23(4)
  // and 1.23\pm0.04 both give "4". Every later step that adds or removes decimals has to adjust
  // these digits too. Returns false only for malformed input; having no uncertainty is fine.
  bool uncertainty(SiNumber& n) {
    std::optional<Real> u;
    std::size_t d = n.decimal ? n.decimal->size() : 0;
    if (pos_ < s_.size() && s_[pos_] == u'(') {
      ++pos_;
      u = real();
      if (!u || pos_ >= s_.size() || s_[pos_] != u')') return false;
      ++pos_;
      // Without a marker the digits count from the last decimal place: in 12.34(123) two of the
      // three are decimals, giving 1.23, and in 12.34(5) zeros are put in front, giving 0.05. With
      // a marker the bracket holds the value itself.
      if (!u->decimal) {
        S digits = u->integer;
        std::size_t k = digits.size();
        if (d < k) {
          u->integer = digits.substr(0, k - d);
          if (d) u->decimal = digits.substr(k - d);
        } else {
          u->integer = u"0";
          if (d) u->decimal = S(d - k, u'0') + digits;
        }
      }
    } else if (take(u"\\pm")) {
      u = real();
      if (!u) return false;
    } else {
      return true;
    }
    std::size_t ud = u->decimal ? u->decimal->size() : 0;
    S udigits = u->integer + u->decimal.value_or(S());
    // Brings both to the same number of decimals. 1.2\pm0.05 extends the number to 1.20 and keeps
    // "5"; 1.234\pm0.1 extends the uncertainty to "100".
    if (ud > d) {
      n.decimal = n.decimal.value_or(S()) + S(ud - d, u'0');
    } else if (ud < d) {
      udigits += S(d - ud, u'0');
    }
    std::size_t k = 0;
    while (k < udigits.size() && udigits[k] == u'0') ++k;
    n.uncertainty = k == udigits.size() ? S(u"0") : udigits.substr(k);
    return true;
  }

  SV s_;
  const SiOptions& o_;
  std::size_t pos_ = 0;
};

// Position of the first digit 1-9 in integer followed by decimal.
std::optional<std::size_t> firstNonZero(const SiNumber& n) {
  S all = n.integer.value_or(S()) + n.decimal.value_or(S());
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i] != u'0') return i;
  return std::nullopt;
}

long long signedExponent(const SiNumber& n) {
  if (!n.exponent) return 0;
  // Saturates: longer exponents than this leave the exponent mode alone (see below).
  long long v = 0;
  for (char16_t c : *n.exponent) {
    v = v * 10 + (c - u'0');
    // Stops before further digits could overflow the integer.
    if (v > kMaxSiSize * 1000) break;
  }
  return n.exponentSign == u"-" ? -v : v;
}

// Sign and digits are stored apart, and a non-negative exponent gets no sign, so a plus retained
// from the input disappears here.
void setExponent(SiNumber& n, long long t) {
  n.exponentSign = t < 0 ? u"-" : u"";
  S digits;
  for (char c : std::to_string(t < 0 ? -t : t)) digits += static_cast<char16_t>(c);
  n.exponent = digits;
}

// Moves the decimal marker to the right for a positive by and to the left for a negative one; the
// caller changes the exponent to match. The uncertainty grows only when zeros are appended:
// 1.23(4) moved by 3 becomes 1230(40). Without a mantissa the digits start from "1".
void shift(SiNumber& n, long long by) {
  S i = n.integer.value_or(u"1");
  S d = n.decimal.value_or(S());
  if (by > 0) {
    auto k = static_cast<std::size_t>(by);
    if (d.size() < k) {
      if (!n.uncertainty.empty()) n.uncertainty += S(k - d.size(), u'0');
      d += S(k - d.size(), u'0');
    }
    i += d.substr(0, k);
    d = d.substr(k);
  } else if (by < 0) {
    auto k = static_cast<std::size_t>(-by);
    // Pads in front so that one integer digit remains: "5" moved by -2 becomes "005" and then
    // 0.05.
    if (i.size() < 1 + k) i = S(1 + k - i.size(), u'0') + i;
    d = i.substr(i.size() - k) + d;
    i = i.substr(0, i.size() - k);
  }
  n.integer = stripZeros(i);
  if (d.empty()) {
    n.decimal.reset();
  } else {
    n.decimal = d;
  }
}

// Rewrites mantissa and exponent together so that the value stays the same. Numbers without a
// mantissa, and zeros, which have no leading digit to place, are left alone.
void exponentMode(SiNumber& n, const SiOptions& o) {
  S mode = o[u"exponent-mode"];
  if (mode == u"input" || !n.integer) return;
  auto f = firstNonZero(n);
  if (!f) return;
  long long e = signedExponent(n);
  auto L = static_cast<long long>(n.integer->size());
  // The exponent that puts the first non-zero digit directly before the marker. For 0.0012 the
  // digits are "00012", so L is 1 and f is 3, which gives 0 + 1 - 3 - 1 = -3.
  long long sci = e + L - static_cast<long long>(*f) - 1;
  long long t;
  if (mode == u"fixed") {
    t = o.integer(u"fixed-exponent", 0);
  } else if (mode == u"scientific") {
    t = sci;
  } else if (mode == u"engineering") {
    // Rounds down to a multiple of 3. Integer division truncates towards zero, hence the separate
    // negative branch: 4 gives 3, and -4 gives -6 where plain division would give -3.
    t = (sci >= 0 ? sci / 3 : -((-sci + 2) / 3)) * 3;
  } else if (mode == u"threshold") {
    S th = o[u"exponent-thresholds"];
    std::size_t colon = th.find(u':');
    auto read = [](S x, long long fallback) {
      auto v = parseInteger(trim(x));
      return v ? *v : fallback;
    };
    long long lo = read(colon == S::npos ? th : th.substr(0, colon), -3);
    long long hi = read(colon == S::npos ? th : th.substr(th.rfind(u':') + 1), 3);
    // Both limits are exclusive. With -3 and 3, 123 has exponent 2 and is written out, while 1234
    // has exponent 3 and becomes 1.234 times ten to the third.
    t = lo < sci && sci < hi ? 0 : sci;
  } else {
    return;
  }
  // A move this far would only write zeros; such numbers keep their input form.
  if (std::llabs(e - t) > kMaxSiSize) return;
  shift(n, e - t);
  setExponent(n, t);
  // Removes the exponent altogether instead of leaving "0", which print-zero-exponent would
  // otherwise show.
  if (mode == u"threshold" && t == 0) {
    n.exponent.reset();
    n.exponentSign.clear();
  }
}

// Adds one with carry. The result is one digit longer when all digits are nines, "99" to "100",
// and empty text becomes "1".
S increment(S k) {
  for (std::size_t i = k.size(); i-- > 0;) {
    if (k[i] != u'9') {
      ++k[i];
      return k;
    }
    k[i] = u'0';
  }
  return u"1" + k;
}

// Keeps the first n digits and rounds at the cut. The result can be one digit longer through a
// carry, is "0" or "1" for a shorter cut at n = 0, and is empty for a negative n. The sign is not
// known here, so "up" and "down" refer to the magnitude.
S roundDigits(const S& digits, long long n, const SiOptions& o) {
  if (n >= static_cast<long long>(digits.size())) return digits;
  if (n < 0) return S();
  S k = digits.substr(0, static_cast<std::size_t>(n));
  S r = digits.substr(static_cast<std::size_t>(n));
  S orZero = k.empty() ? S(u"0") : k;
  S dir = o[u"round-direction"];
  if (dir == u"down") return orZero;
  if (dir == u"up") return r.find_first_not_of(u'0') != S::npos ? increment(k) : orZero;
  if (r[0] < u'5') return orZero;
  if (r[0] > u'5') return increment(k);
  // A tie is a 5 followed by nothing but zeros. With "even", 2.5 goes to 2 and 3.5 to 4, but 2.51
  // is no tie and goes to 3.
  bool tie = r.find_first_not_of(u'0', 1) == S::npos;
  if (tie && o[u"round-half"] == u"even") {
    if (k.empty()) return u"0";
    return (k.back() - u'0') % 2 == 0 ? k : increment(k);
  }
  return increment(k);
}

// Rounds to k places after the marker; a negative k rounds to tens, hundreds and so on. The
// integer must be set, since it is read unchecked.
void roundToPlaces(SiNumber& n, long long k, const SiOptions& o) {
  S D = n.decimal.value_or(S());
  auto d = static_cast<long long>(D.size());
  auto L = static_cast<long long>(n.integer->size());
  if (k >= d) {
    if (o.flag(u"round-pad") && k > d) {
      auto pad = static_cast<std::size_t>(k - d);
      n.decimal = D + S(pad, u'0');
      // The added decimals make the last place smaller, so the uncertainty needs as many zeros:
      // 1.2(3) padded to three places is 1.200(300).
      if (!n.uncertainty.empty()) n.uncertainty += S(pad, u'0');
    }
    return;
  }
  S rounded = roundDigits(*n.integer + D, k + L, o);
  if (k < 0) {
    // Puts zeros back for the integer digits cut off: with nearest rounding, 1260 and k = -2 give
    // "13" and then 1300.
    n.integer =
        stripZeros((rounded.empty() ? S(u"0") : rounded) + S(static_cast<std::size_t>(-k), u'0'));
    n.decimal.reset();
  } else {
    auto kk = static_cast<std::size_t>(k);
    // Splits from the right, so a carry lands in the integer: 9.96 to one place gives "100", split
    // into "10" and "0".
    S head = rounded.size() > kk ? rounded.substr(0, rounded.size() - kk) : S();
    n.integer = stripZeros(head.empty() ? S(u"0") : head);
    if (kk == 0) {
      n.decimal.reset();
    } else {
      n.decimal = rounded.size() >= kk ? rounded.substr(rounded.size() - kk)
                                       : S(kk - rounded.size(), u'0') + rounded;
    }
  }
  if (!n.uncertainty.empty()) {
    auto u = static_cast<long long>(n.uncertainty.size());
    // The uncertainty loses as many digits as the number does. For 1.2346(67) rounded to three
    // places one digit goes, giving 1.235(7). For a negative k the zeros are put back below, as
    // its last place is then the units.
    long long keep = u - (d - k);
    S r = keep >= 0 ? roundDigits(n.uncertainty, keep, o) : S(u"0");
    if (r.empty()) r = u"0";
    if (k < 0) r += S(static_cast<std::size_t>(-k), u'0');
    n.uncertainty = stripZeros(r);
  }
}

std::size_t significantDigits(const SiNumber& n) {
  S all = n.integer.value_or(S()) + n.decimal.value_or(S());
  std::size_t f = all.find_first_not_of(u'0');
  return f == S::npos ? 0 : all.size() - f;
}

// The precision counts decimals, significant figures of the number or significant figures of the
// uncertainty, depending on the mode. The latter two are turned into a number of places for
// roundToPlaces.
void roundNumber(SiNumber& n, const SiOptions& o) {
  S mode = o[u"round-mode"];
  if (!n.integer || (mode != u"places" && mode != u"figures" && mode != u"uncertainty")) return;
  SiNumber before = n;
  long long P = o.integer(u"round-precision", 2);
  auto L = static_cast<long long>(n.integer->size());
  if (mode == u"places") {
    roundToPlaces(n, P, o);
  } else if (mode == u"figures") {
    if (n.isZero()) {
      roundToPlaces(n, P - 1, o);
    } else {
      // Converts figures to places. For 0.01234 with two figures, the first non-zero digit is at 2
      // and L is 1, so k is 3 and the result 0.012; for 1234, k is -2 and the result 1200.
      long long k = static_cast<long long>(*firstNonZero(n)) + P - L;
      roundToPlaces(n, k, o);
      // A carry adds a figure: 9.96 to two figures first becomes 10.0, and dropping the last
      // decimal leaves 10.
      if (static_cast<long long>(significantDigits(n)) > std::max(P, 1LL) && n.decimal &&
          !n.decimal->empty() && k > 0) {
        n.decimal->pop_back();
        if (n.decimal->empty()) n.decimal.reset();
      }
    }
  } else {
    std::size_t f = n.uncertainty.find_first_not_of(u'0');
    if (n.uncertainty.empty() || f == S::npos) return;
    // Places at which the uncertainty keeps P figures. 1.2345(678) with P = 1 gives 4 + 0 + 1 - 3
    // = 2, hence 1.23(7) with nearest rounding.
    long long k = static_cast<long long>(n.decimal ? n.decimal->size() : 0) +
                  static_cast<long long>(f) + P - static_cast<long long>(n.uncertainty.size());
    roundToPlaces(n, k, o);
  }
  // A non-zero number that rounded to zero can be shown as a bound: with round-minimum 0.01, 0.001
  // to two places becomes "< 0.01". The comparator is reversed for negative numbers, which keep
  // their sign.
  if (n.isZero() && !before.isZero()) {
    SiOptions defaults;
    auto min = NumberReader(normaliseNumber(o[u"round-minimum"]), defaults).parse();
    if (min && min->integer && !min->isZero()) {
      n.comparator = n.sign == u"-" ? u">" : u"<";
      n.integer = min->integer;
      n.decimal = min->decimal;
      n.uncertainty.clear();
      return;
    }
    if (n.sign == u"-" && o.flag(u"round-zero-positive")) n.sign.clear();
  }
}

// Groups one part of a number, if group-digits is "all" or names that part. The minimum length
// applies to this part alone, not to the whole number.
S groupWith(const S& digits, const SiOptions& o, bool fromRight, const S& which) {
  S mode = o[u"group-digits"];
  if (!(mode == u"all" || mode == which)) return digits;
  if (static_cast<long long>(digits.size()) < o.integer(u"group-minimum-digits", 5)) return digits;
  S sep = ordComma(o[u"group-separator"]);
  // At least 1, since a size of zero or less would keep the loops below from advancing.
  long long g = std::max(o.integer(u"digit-group-size", 3), 1LL);
  S out;
  if (fromRight) {
    // The group next to the marker may differ in size from the others: with 3 and then 2, 1234567
    // is split into 12, 34 and 567.
    long long first = std::max(o.integer(u"digit-group-first-size", g), 1LL);
    long long other = std::max(o.integer(u"digit-group-other-size", g), 1LL);
    std::vector<S> groups;
    auto end = static_cast<long long>(digits.size());
    long long size = first;
    while (end > 0) {
      long long start = std::max(0LL, end - size);
      groups.push_back(
          digits.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
      end = start;
      size = other;
    }
    for (std::size_t i = groups.size(); i-- > 0;) {
      out += groups[i];
      if (i) out += sep;
    }
  } else {
    for (std::size_t i = 0; i < digits.size(); i += static_cast<std::size_t>(g)) {
      if (i) out += sep;
      out += digits.substr(i, static_cast<std::size_t>(g));
    }
  }
  return out;
}

}  // namespace

// Looks at the mantissa only. A number that is just an exponent is not zero, because its mantissa
// is an implied 1.
bool SiNumber::isZero() const {
  if (!integer) return false;
  S all = *integer + decimal.value_or(S());
  return all.find_first_not_of(u'0') == S::npos;
}

// TeX treats a bare comma in maths as punctuation and puts space after it; \mathord prevents that
// inside a number.
S ordComma(const S& t) {
  return t == u"," ? S(u"\\mathord{,}") : t;
}
S ord(const S& t, bool tight) {
  return tight ? u"\\mathord{" + t + u"}" : t;
}
S colored(const S& colour, const S& t) {
  return colour.empty() ? t : u"\\textcolor{" + colour + u"}{" + t + u"}";
}
// Joins two pieces of TeX without changing how a control word at the end of the left one is read:
// "\cdot" and "a" need a space, or they would become "\cdota".
S cat(const S& left, const S& right) {
  if (left.empty() || right.empty()) return left + right;
  char16_t r = right[0];
  bool alnum = letter(r) || digit(r);
  std::size_t k = left.size();
  while (k > 0 && letter(left[k - 1])) --k;
  bool controlWord = k < left.size() && k > 0 && left[k - 1] == u'\\';
  return alnum && controlWord ? left + u" " + right : left + right;
}

S groupInteger(const S& digits, const SiOptions& o) {
  return groupWith(digits, o, true, u"integer");
}
S decimalPart(const S& digits, const SiOptions& o) {
  S marker = ordComma(o[u"output-decimal-marker"]);
  if (o.flag(u"zero-decimal-as-symbol") && !digits.empty() &&
      digits.find_first_not_of(u'0') == S::npos)
    return marker + o[u"zero-symbol"];
  return marker + groupWith(digits, o, false, u"decimal");
}
// Writes uncertainty digits as a value with d decimals, the reverse of how uncertainty() stored
// them: "4" with d = 2 gives 0.04 and "123" gives 1.23.
S augment(const S& digits, std::size_t d, const SiOptions& o) {
  if (d == 0) return groupInteger(digits, o);
  if (d >= digits.size()) return u"0" + decimalPart(S(d - digits.size(), u'0') + digits, o);
  return groupInteger(digits.substr(0, digits.size() - d), o) +
         decimalPart(digits.substr(digits.size() - d), o);
}

std::optional<SiNumber> parseSiNumber(SV text, const SiOptions& o) {
  // Longer texts than this are no number anyone types; they pass through.
  if (text.size() > static_cast<std::size_t>(kMaxSiSize) * 4) return std::nullopt;
  // The normalised string is a temporary that the reader only views, so parse() has to run within
  // this same expression. The result owns its strings.
  return NumberReader(normaliseNumber(text), o).parse();
}

// The order matters. Dropping the uncertainty first leaves nothing for uncertainty rounding to act
// on, and setting the exponent before rounding makes the places count on the new mantissa: 1234 in
// scientific mode with two places gives 1.23. Padding comes last, so rounding cannot remove it.
SiNumber processSiNumber(SiNumber n, const SiOptions& o) {
  if (o.flag(u"drop-uncertainty")) n.uncertainty.clear();
  if (!n.isZero()) exponentMode(n, o);
  roundNumber(n, o);
  // Only the exponent goes; the mantissa is not scaled back. With a fixed exponent of 3, 1234 is
  // left as 1.234.
  if (o.flag(u"drop-exponent")) {
    n.exponent.reset();
    n.exponentSign.clear();
  }
  // Zero decimals stay when there is an uncertainty, whose digits are counted from the last
  // decimal place.
  if (o.flag(u"drop-zero-decimal") && n.decimal && n.decimal->find_first_not_of(u'0') == S::npos &&
      n.uncertainty.empty())
    n.decimal.reset();
  if (!n.integer) return n;
  auto minInt = static_cast<std::size_t>(std::max(0LL, o.integer(u"minimum-integer-digits", 0)));
  if (n.integer->size() < minInt) n.integer = S(minInt - n.integer->size(), u'0') + *n.integer;
  auto minDec = static_cast<std::size_t>(std::max(0LL, o.integer(u"minimum-decimal-digits", 0)));
  std::size_t have = n.decimal ? n.decimal->size() : 0;
  if (have < minDec) {
    n.decimal = n.decimal.value_or(S()) + S(minDec - have, u'0');
    if (!n.uncertainty.empty()) n.uncertainty += S(minDec - have, u'0');
  }
  return n;
}

// Returns the mantissa and the exponent as two strings that belong together in this order. A
// bracket around a negative number opens in the first and closes in the second, so a caller has to
// write both.
std::pair<S, S> formatSiParts(const SiNumber& n, const SiOptions& o, bool quantity) {
  bool tight = o.flag(u"tight-spacing");
  S prefix = n.comparator.empty() ? S() : u"\\mathord{" + n.comparator + u"}";
  S sign = n.sign;
  if (sign.empty() && (o.flag(u"print-implicit-plus") || o.flag(u"print-mantissa-implicit-plus")))
    sign = u"+";
  bool bracketNegative = sign == u"-" && o.flag(u"bracket-negative-numbers");
  // Leading zeros were stripped before, so comparing with "0" covers "e00" as well.
  bool showExp = n.exponent && (*n.exponent != u"0" || o.flag(u"print-zero-exponent"));
  // A mantissa of exactly 1 can be left out before an exponent, so 1e5 prints as a bare power of
  // ten; 1.0 and 1(1) are written in full.
  bool unity = n.integer && *n.integer == u"1" && !n.decimal && n.uncertainty.empty();
  bool showMantissa = n.integer && !(unity && showExp && !o.flag(u"print-unity-mantissa"));
  S mantissa;
  std::size_t d = n.decimal ? n.decimal->size() : 0;
  if (showMantissa) {
    if (!(*n.integer == u"0" && n.decimal && !o.flag(u"print-zero-integer")))
      mantissa += groupInteger(*n.integer, o);
    if (n.decimal) mantissa += decimalPart(*n.decimal, o);
    if (!n.uncertainty.empty()) {
      S mode = o[u"uncertainty-mode"];
      if (mode == u"separate") {
        mantissa += S(tight ? u"\\mathord{\\pm}" : u"\\pm") + u" " + augment(n.uncertainty, d, o);
      } else {
        // With "compact-marker" the uncertainty gets a decimal marker only if it reaches into the
        // integer digits: 12.3(45) prints (4.5), while 1.23(4) keeps (4).
        bool full =
            mode == u"full" || (mode == u"compact-marker" && d > 0 && n.uncertainty.size() > d);
        mantissa += o[u"uncertainty-separator"] + o[u"output-open-uncertainty"] +
                    (full ? augment(n.uncertainty, d, o) : groupInteger(n.uncertainty, o)) +
                    o[u"output-close-uncertainty"];
      }
    }
    // After a comparator the sign would be spaced as a binary operator, so it is wrapped as an
    // ordinary symbol. A bracketed negative number shows no sign, as the brackets stand for it.
    if (!sign.empty() && !bracketNegative)
      mantissa = cat(n.comparator.empty() ? sign : u"\\mathord{" + sign + u"}", mantissa);
    if (!quantity && showExp && !n.uncertainty.empty() && o[u"uncertainty-mode"] == u"separate" &&
        o.flag(u"bracket-ambiguous-numbers"))
      mantissa = u"(" + mantissa + u")";
  }
  S exp;
  if (showExp) {
    S es = n.exponentSign;
    if (es.empty() && o.flag(u"print-exponent-implicit-plus")) es = u"+";
    S digits = groupInteger(*n.exponent, o);
    S marker = o[u"output-exponent-marker"];
    // A marker such as "e" replaces the whole product and power, so neither exponent-product nor
    // exponent-base is used.
    if (!marker.empty()) {
      exp = marker + (es.empty() ? S() : u"\\mathord{" + es + u"}") + digits;
    } else {
      // With the mantissa hidden there is nothing to multiply, so the product sign goes too.
      S product = showMantissa ? ord(o[u"exponent-product"], tight) : S();
      exp = cat(product, o[u"exponent-base"] + u"^{" + es + digits + u"}");
    }
  } else if (!showMantissa && !n.integer) {
    // An input of "e0" has no mantissa, and its exponent is not shown, so its value 1 is written
    // out.
    exp = u"1";
  }
  if (bracketNegative) return {prefix + u"(" + mantissa, exp + u")"};
  S first = prefix + mantissa;
  // The sign is normally joined to the mantissa above; with the mantissa hidden it is added here,
  // so -1e5 keeps its minus before the power.
  if (!showMantissa) first += sign;
  std::size_t k = 0;
  while (k < exp.size() && exp[k] == u' ') ++k;
  return {first, exp.substr(k)};
}

S formatSiNumber(const SiNumber& n, const SiOptions& o, bool quantity) {
  auto [a, b] = formatSiParts(n, o, quantity);
  S t = a.empty() ? b : cat(a, b);
  // The colours rank negative-color, number-color, color, and only the first that applies is used.
  // The test reads the stored sign, so a bracketed negative number is coloured as well.
  if (n.sign == u"-" && !o[u"negative-color"].empty()) return colored(o[u"negative-color"], t);
  if (!o[u"number-color"].empty()) return colored(o[u"number-color"], t);
  return colored(o[u"color"], t);
}

// Text that is not a number, or any text with parse-numbers set to "false", comes back unchanged.
// Blank text gives an empty result.
S numToTex(SV text, const SiOptions& o) {
  if (trim(text).empty()) return S();
  if (o[u"parse-numbers"] != u"false") {
    if (auto n = parseSiNumber(text, o))
      return formatSiNumber(processSiNumber(std::move(*n), o), o, false);
  }
  return S(text);
}

// ---- complex numbers

namespace {

// In polar form first is the radius and second the angle. Otherwise first is the real part, none
// for a purely imaginary number, and second is the imaginary part with its sign but without the
// root.
struct SiComplex {
  std::optional<S> first;
  S second;
  bool polar = false;
};

// Gives none for text with neither a colon nor an imaginary root, so callers can treat it as a
// plain number. The parts are only cut out here, not checked to be numbers.
std::optional<SiComplex> parseComplex(SV text, const SiOptions& o) {
  S t = normaliseNumber(text);
  if (t.empty()) return std::nullopt;
  SiComplex c;
  std::size_t colon = t.find(u':');
  if (colon != S::npos) {
    c.first = t.substr(0, colon);
    c.second = t.substr(colon + 1);
    c.polar = true;
    return c;
  }
  std::vector<S> pieces;
  std::size_t from = 0;
  for (std::size_t i = 1; i < t.size(); ++i) {
    // A sign after an exponent letter belongs to that exponent: "1e-3+2i" splits into "1e-3" and
    // "+2i". The loop starts at 1 so that a leading sign stays with the first piece.
    if ((t[i] == u'+' || t[i] == u'-') && SV(u"dDeE").find(t[i - 1]) == SV::npos) {
      pieces.push_back(t.substr(from, i - from));
      from = i;
    }
  }
  pieces.push_back(t.substr(from));
  S roots = o[u"input-complex-root"];
  bool haveImag = false;
  for (S& p : pieces) {
    // The root may stand anywhere in its piece, so "2i" and "i2" read alike.
    std::size_t r = p.find_first_of(roots);
    if (r != S::npos && !roots.empty()) {
      if (haveImag) return std::nullopt;
      haveImag = true;
      p.erase(r, 1);
      // A bare root means a factor of one: "i" becomes "1" and "-i" becomes "-1".
      if (p.empty()) p = u"1";
      if (p == u"+" || p == u"-") p += u"1";
      c.second = p;
    } else {
      if (c.first) return std::nullopt;
      c.first = p;
    }
  }
  if (!haveImag) return std::nullopt;
  return c;
}

// Reads a plain number with either a point or a comma as marker. Text that is not read to its end,
// such as "1.5(2)", gives the fallback, which each caller picks to suit its own test.
double readDouble(const S& s, double fallback) {
  std::string a;
  for (char16_t ch : s) {
    if (ch > 0x7F) return fallback;
    a += static_cast<char>(ch == u',' ? '.' : ch);
  }
  if (!a.empty() && a[0] == '+') a.erase(0, 1);
  double v = 0;
  auto [p, ec] = std::from_chars(a.data(), a.data() + a.size(), v);
  if (a.empty() || ec != std::errc() || p != a.data() + a.size() || !std::isfinite(v))
    return fallback;
  return v;
}

}  // namespace

// Writes at most 12 significant digits, which hides binary rounding noise: 0.30000000000000004
// becomes "0.3".
S siDouble(double v) {
  if (std::isnan(v)) return u"NaN";
  if (std::isinf(v)) return v < 0 ? u"-Infinity" : u"Infinity";
  char buf[64];
  int exp10 = v == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(v))));
  std::to_chars_result r;
  if (exp10 < -6 || exp10 >= 12) {
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 11);
  } else {
    // The number of decimals follows the magnitude: 53.13 has exponent 1 and gets 10 decimals,
    // which makes 12 digits in all.
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, std::max(0, 11 - exp10));
  }
  std::string s(buf, r.ptr);
  // Trailing zeros are cut only after a point and without an exponent; otherwise 100 would lose
  // digits of its value.
  if (s.find('.') != std::string::npos && s.find('e') == std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return S(s.begin(), s.end());
}

// The flag tells whether the text holds two parts, real and imaginary or radius and angle; it is
// false when only an imaginary part is written.
std::pair<S, bool> formatComplex(const SiComplex& c, const SiOptions& o) {
  bool degrees = o[u"complex-angle-unit"] != u"radians";
  S mode = o[u"complex-mode"];
  // "polar" and "cartesian" force a form; any other mode keeps the one that was typed.
  bool polarOut = mode == u"polar" || (mode != u"cartesian" && c.polar);
  const double pi = 3.14159265358979323846;
  if (polarOut) {
    S radius, angle;
    if (c.polar) {
      // Without a change of form the parts stay text, so digits, trailing zeros and uncertainties
      // do not pass through a double.
      radius = c.first.value_or(S());
      angle = c.second;
    } else {
      double x = c.first ? readDouble(*c.first, 0) : 0, y = readDouble(c.second, 0);
      radius = siDouble(std::sqrt(x * x + y * y));
      // atan2 takes the signs of both parts into account and so finds the right quadrant. 3+4i
      // gives radius 5 and, in degrees, the angle 53.1301023542.
      double a = std::atan2(y, x);
      angle = siDouble(degrees ? a * 180 / pi : a);
    }
    S t = numToTex(radius, o) + o[u"complex-symbol-angle"] + numToTex(angle, o);
    if (degrees) t += u"\\text{\u00B0}";
    return {t, true};
  }
  std::optional<S> real = c.first;
  S imag = c.second;
  if (c.polar) {
    double r = readDouble(c.first.value_or(S()), 0), a = readDouble(c.second, 0);
    if (degrees) a = a * pi / 180;
    real = siDouble(std::cos(a) * r);
    imag = siDouble(r * std::sin(a));
  }
  S sign;
  // The sign is split off because it also joins the two parts. If there is none, a plus is put
  // between them, but not before a lone imaginary part.
  if (!imag.empty() && (imag[0] == u'+' || imag[0] == u'-')) {
    sign = imag.substr(0, 1);
    imag = imag.substr(1);
  }
  // A factor of 1 is left out, so 1i prints as the root alone. The fallback 0 keeps unreadable
  // text from being taken for 1.
  S coeff = readDouble(imag, 0) == 1 && !o.flag(u"print-complex-unity") ? S() : numToTex(imag, o);
  S root = o[u"output-complex-root"];
  S imagText =
      o[u"complex-root-position"] == u"before-number" ? cat(root, coeff) : cat(coeff, root);
  // A zero real part is dropped. The fallback 1 makes text that is no plain double, such as one
  // with an uncertainty, count as non-zero and be shown.
  if (real && !real->empty() && readDouble(*real, 1) != 0)
    return {numToTex(*real, o) + (sign.empty() ? S(u"+") : sign) + imagText, true};
  return {sign + imagText, false};
}

S complexToTex(SV text, const SiOptions& o) {
  auto c = parseComplex(text, o);
  if (!c) return numToTex(text, o);
  return formatComplex(*c, o).first;
}

// Unlike complexToTex, this does not fall back to numToTex; none leaves that choice to the caller.
std::optional<std::pair<S, bool>> complexParts(SV text, const SiOptions& o) {
  auto c = parseComplex(text, o);
  if (!c) return std::nullopt;
  return formatComplex(*c, o);
}

}  // namespace zeph::latex::pkg
