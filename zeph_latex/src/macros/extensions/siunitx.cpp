// siunitx units, quantities, lists, ranges, products, angles, durations and the commands.
#include "macros/extensions/siunitx.h"

#include <charconv>
#include <cmath>
#include <unordered_map>

#include "macros/extensions/package.h"
#include "macros/extensions/siunitx_internal.h"
#include "macros/macro_helpers.h"
#include "zeph_latex/macros/tex.h"

namespace zeph::latex::pkg {

using S = std::u16string;
using SV = std::u16string_view;

namespace {

using Table = std::vector<std::pair<S, S>>;

// Each row maps a unit macro to its symbol. A symbol without a leading backslash, such as "m", is
// later put in the unit font together with its prefix by parseUnits. One that starts with a
// backslash, such as "\%" or the \text forms, is taken as finished TeX and left outside the font
// group.
const Table& unitTable() {
  static const Table t = {
      {u"\\metre", u"m"},
      {u"\\second", u"s"},
      {u"\\gram", u"g"},
      {u"\\ampere", u"A"},
      {u"\\kelvin", u"K"},
      {u"\\mole", u"mol"},
      {u"\\candela", u"cd"},
      {u"\\becquerel", u"Bq"},
      {u"\\degreeCelsius", u"\u00B0C"},
      {u"\\coulomb", u"C"},
      {u"\\farad", u"F"},
      {u"\\gray", u"Gy"},
      {u"\\hertz", u"Hz"},
      {u"\\henry", u"H"},
      {u"\\joule", u"J"},
      {u"\\katal", u"kat"},
      {u"\\lumen", u"lm"},
      {u"\\lux", u"lx"},
      {u"\\newton", u"N"},
      {u"\\ohm", u"\u03A9"},
      {u"\\pascal", u"Pa"},
      {u"\\radian", u"rad"},
      {u"\\siemens", u"S"},
      {u"\\sievert", u"Sv"},
      {u"\\steradian", u"sr"},
      {u"\\tesla", u"T"},
      {u"\\volt", u"V"},
      {u"\\watt", u"W"},
      {u"\\weber", u"Wb"},
      {u"\\astronomicalunit", u"au"},
      {u"\\bel", u"B"},
      {u"\\dalton", u"Da"},
      {u"\\day", u"d"},
      {u"\\electronvolt", u"eV"},
      {u"\\hectare", u"ha"},
      {u"\\hour", u"h"},
      {u"\\litre", u"L"},
      {u"\\minute", u"min"},
      {u"\\neper", u"Np"},
      {u"\\tonne", u"t"},
      {u"\\arcminute", u"\u2032"},
      {u"\\arcsecond", u"\u2033"},
      {u"\\degree", u"\u00B0"},
      {u"\\percent", u"\\%"},
      {u"\\bit", u"bit"},
      {u"\\byte", u"B"},
      {u"\\atomicmassunit", u"u"},
      {u"\\bar", u"bar"},
      {u"\\barn", u"b"},
      {u"\\bohr", u"\\text{$a$}_{0}"},
      {u"\\clight", u"\\text{$c$}_{0}"},
      {u"\\electronmass", u"\\text{$m$}_{\\mathrm{e}}"},
      {u"\\elementarycharge", u"\\text{$e$}"},
      {u"\\hartree", u"\\text{$E$}_{\\mathrm{h}}"},
      {u"\\knot", u"kn"},
      {u"\\mmHg", u"mmHg"},
      {u"\\nauticalmile", u"M"},
      {u"\\planckbar", u"\\text{$\\hbar$}"},
      {u"\\angstrom", u"\u00C5"},
      {u"\\molar", u"M"},
      {u"\\calorie", u"cal"},
      {u"\\atm", u"atm"},
  };
  return t;
}

// Prefix texts are written directly in front of the unit symbol. \deca and \deka are two rows with
// the same text "da", so siPrefixCount counts them as two.
const Table& prefixTable() {
  static const Table t = {
      {u"\\quecto", u"q"},     {u"\\ronto", u"r"}, {u"\\yocto", u"y"}, {u"\\zepto", u"z"},
      {u"\\atto", u"a"},       {u"\\femto", u"f"}, {u"\\pico", u"p"},  {u"\\nano", u"n"},
      {u"\\micro", u"\u00B5"}, {u"\\milli", u"m"}, {u"\\centi", u"c"}, {u"\\deci", u"d"},
      {u"\\deca", u"da"},      {u"\\deka", u"da"}, {u"\\hecto", u"h"}, {u"\\kilo", u"k"},
      {u"\\mega", u"M"},       {u"\\giga", u"G"},  {u"\\tera", u"T"},  {u"\\peta", u"P"},
      {u"\\exa", u"E"},        {u"\\zetta", u"Z"}, {u"\\yotta", u"Y"}, {u"\\ronna", u"R"},
      {u"\\quetta", u"Q"},     {u"\\kibi", u"Ki"}, {u"\\mebi", u"Mi"}, {u"\\gibi", u"Gi"},
      {u"\\tebi", u"Ti"},      {u"\\pebi", u"Pi"}, {u"\\exbi", u"Ei"}, {u"\\zebi", u"Zi"},
      {u"\\yobi", u"Yi"}};
  return t;
}

// The right-hand side is unit macro text, which expandUnitMacros splits and expands again. A row
// may therefore lean on another row: \hL gives \hecto\liter, and \liter then gives \litre. New
// rows must not lead back to themselves, because this route has no depth check and stops a loop
// only when the token budget runs out.
const Table& abbreviationTable() {
  static const Table t = {{u"\\kilogram", u"\\kilo\\gram"},
                          {u"\\meter", u"\\metre"},
                          {u"\\liter", u"\\litre"},
                          {u"\\decibel", u"\\deci\\bel"},
                          {u"\\celsius", u"\\degreeCelsius"},
                          {u"\\A", u"\\ampere"},
                          {u"\\pA", u"\\pico\\ampere"},
                          {u"\\nA", u"\\nano\\ampere"},
                          {u"\\uA", u"\\micro\\ampere"},
                          {u"\\mA", u"\\milli\\ampere"},
                          {u"\\kA", u"\\kilo\\ampere"},
                          {u"\\Hz", u"\\hertz"},
                          {u"\\mHz", u"\\milli\\hertz"},
                          {u"\\kHz", u"\\kilo\\hertz"},
                          {u"\\MHz", u"\\mega\\hertz"},
                          {u"\\GHz", u"\\giga\\hertz"},
                          {u"\\THz", u"\\tera\\hertz"},
                          {u"\\mol", u"\\mole"},
                          {u"\\fmol", u"\\femto\\mole"},
                          {u"\\pmol", u"\\pico\\mole"},
                          {u"\\nmol", u"\\nano\\mole"},
                          {u"\\umol", u"\\micro\\mole"},
                          {u"\\mmol", u"\\milli\\mole"},
                          {u"\\kmol", u"\\kilo\\mole"},
                          {u"\\V", u"\\volt"},
                          {u"\\pV", u"\\pico\\volt"},
                          {u"\\nV", u"\\nano\\volt"},
                          {u"\\uV", u"\\micro\\volt"},
                          {u"\\mV", u"\\milli\\volt"},
                          {u"\\kV", u"\\kilo\\volt"},
                          {u"\\hl", u"\\hecto\\litre"},
                          {u"\\l", u"\\litre"},
                          {u"\\ml", u"\\milli\\litre"},
                          {u"\\ul", u"\\micro\\litre"},
                          {u"\\hL", u"\\hecto\\liter"},
                          {u"\\L", u"\\liter"},
                          {u"\\mL", u"\\milli\\liter"},
                          {u"\\uL", u"\\micro\\liter"},
                          {u"\\fg", u"\\femto\\gram"},
                          {u"\\pg", u"\\pico\\gram"},
                          {u"\\ng", u"\\nano\\gram"},
                          {u"\\ug", u"\\micro\\gram"},
                          {u"\\mg", u"\\milli\\gram"},
                          {u"\\g", u"\\gram"},
                          {u"\\kg", u"\\kilo\\gram"},
                          {u"\\W", u"\\watt"},
                          {u"\\nW", u"\\nano\\watt"},
                          {u"\\uW", u"\\micro\\watt"},
                          {u"\\mW", u"\\milli\\watt"},
                          {u"\\kW", u"\\kilo\\watt"},
                          {u"\\MW", u"\\mega\\watt"},
                          {u"\\GW", u"\\giga\\watt"},
                          {u"\\J", u"\\joule"},
                          {u"\\uJ", u"\\micro\\joule"},
                          {u"\\mJ", u"\\milli\\joule"},
                          {u"\\kJ", u"\\kilo\\joule"},
                          {u"\\eV", u"\\electronvolt"},
                          {u"\\meV", u"\\milli\\electronvolt"},
                          {u"\\keV", u"\\kilo\\electronvolt"},
                          {u"\\MeV", u"\\mega\\electronvolt"},
                          {u"\\GeV", u"\\giga\\electronvolt"},
                          {u"\\TeV", u"\\tera\\electronvolt"},
                          {u"\\kWh", u"\\kilo\\watt\\hour"},
                          {u"\\pm", u"\\pico\\metre"},
                          {u"\\m", u"\\metre"},
                          {u"\\nm", u"\\nano\\metre"},
                          {u"\\um", u"\\micro\\metre"},
                          {u"\\mm", u"\\milli\\metre"},
                          {u"\\cm", u"\\centi\\metre"},
                          {u"\\dm", u"\\deci\\metre"},
                          {u"\\km", u"\\kilo\\metre"},
                          {u"\\K", u"\\kelvin"},
                          {u"\\dB", u"\\deci\\bel"},
                          {u"\\F", u"\\farad"},
                          {u"\\fF", u"\\femto\\farad"},
                          {u"\\pF", u"\\pico\\farad"},
                          {u"\\nF", u"\\nano\\farad"},
                          {u"\\uF", u"\\micro\\farad"},
                          {u"\\mF", u"\\milli\\farad"},
                          {u"\\H", u"\\henry"},
                          {u"\\fH", u"\\femto\\henry"},
                          {u"\\pH", u"\\pico\\henry"},
                          {u"\\nH", u"\\nano\\henry"},
                          {u"\\uH", u"\\micro\\henry"},
                          {u"\\mH", u"\\milli\\henry"},
                          {u"\\C", u"\\coulomb"},
                          {u"\\nC", u"\\nano\\coulomb"},
                          {u"\\uC", u"\\micro\\coulomb"},
                          {u"\\mC", u"\\milli\\coulomb"},
                          {u"\\T", u"\\tesla"},
                          {u"\\uT", u"\\micro\\tesla"},
                          {u"\\mT", u"\\milli\\tesla"},
                          {u"\\N", u"\\newton"},
                          {u"\\mN", u"\\milli\\newton"},
                          {u"\\kN", u"\\kilo\\newton"},
                          {u"\\MN", u"\\mega\\newton"},
                          {u"\\Pa", u"\\pascal"},
                          {u"\\kPa", u"\\kilo\\pascal"},
                          {u"\\MPa", u"\\mega\\pascal"},
                          {u"\\GPa", u"\\giga\\pascal"},
                          {u"\\mohm", u"\\milli\\ohm"},
                          {u"\\kohm", u"\\kilo\\ohm"},
                          {u"\\Mohm", u"\\mega\\ohm"},
                          {u"\\s", u"\\second"},
                          {u"\\as", u"\\atto\\second"},
                          {u"\\fs", u"\\femto\\second"},
                          {u"\\ps", u"\\pico\\second"},
                          {u"\\ns", u"\\nano\\second"},
                          {u"\\us", u"\\micro\\second"},
                          {u"\\ms", u"\\milli\\second"}};
  return t;
}

// Looks a name up in one of the three built-in tables. The returned pointer refers to a static
// index and stays valid for the rest of the program; null means the name is not in that table.
const S* lookup(const Table& t, const S& name) {
  static const auto index = [] {
    // The index is keyed by the table's address, so the argument must be the very object returned
    // by unitTable, prefixTable or abbreviationTable. A copy, or a new table not added to the loop
    // below, makes index.at throw. If a table had the same name twice, the first row would win.
    std::map<const Table*, std::map<S, S>> m;
    for (const Table* tab : {&unitTable(), &prefixTable(), &abbreviationTable()})
      m[tab] = std::map<S, S>(tab->begin(), tab->end());
    return m;
  }();
  const auto& m = index.at(&t);
  auto it = m.find(name);
  return it == m.end() ? nullptr : &it->second;
}
// The same search in a map held by the options. The pointer refers into that map, so it must not
// outlive the options object or a change to the entry.
const S* find(const std::map<S, S>& m, const S& name) {
  auto it = m.find(name);
  return it == m.end() ? nullptr : &it->second;
}

// Splits unit text into control sequences, whole brace groups and single characters, dropping
// blanks between them. "\metre\tothe{3}" becomes "\metre", "\tothe", "{3}". Nothing is rejected
// here; callers judge the tokens.
std::vector<S> unitTokens(SV t) {
  std::vector<S> out;
  for (std::size_t i = 0; i < t.size();) {
    char16_t c = t[i];
    if (c == u'\\') {
      std::size_t j = i + 1;
      while (j < t.size() && isAsciiLetter(t[j])) ++j;
      // A backslash followed by a non-letter takes exactly one character, so "\%" is one token. A
      // backslash at the very end stays a token of its own.
      if (j == i + 1 && j < t.size()) ++j;
      out.emplace_back(t.substr(i, j - i));
      i = j;
    } else if (c == u'{') {
      int depth = 0;
      std::size_t j = i;
      for (; j < t.size(); ++j) {
        if (t[j] == u'{') ++depth;
        if (t[j] == u'}' && --depth == 0) break;
      }
      // After a matched group j stands on the closing brace and moves one past it. For an unclosed
      // group j already equals the text size, and the clamp makes the token run to the end.
      j = std::min(j + 1, t.size());
      out.emplace_back(t.substr(i, j - i));
      i = j;
    } else {
      if (!isBlank(c)) out.emplace_back(1, c);
      ++i;
    }
  }
  return out;
}

// Modifiers that stand without an argument. expandUnitMacros passes them through unchanged, and
// parseUnits gives them their meaning, so a new modifier has to be added in both places.
bool standalone(const S& t) {
  return t == u"\\per" || t == u"\\square" || t == u"\\cubic" || t == u"\\squared" ||
         t == u"\\cubed" || t == u"\\cancel";
}
// Modifiers whose next token is their argument. The two lists must stay apart: expandUnitMacros
// copies the token after one of these without looking at it.
bool takesArgument(const S& t) {
  return t == u"\\tothe" || t == u"\\raiseto" || t == u"\\of" || t == u"\\highlight";
}

// Unit tokens with declared units and abbreviations replaced; none when the text is not made
// of unit macros. `budget` bounds the tokens expanded in total, so self-referring declarations
// cannot grow the work.
std::optional<std::vector<S>> expandUnitMacros(SV text, const SiOptions& o, int depth,
                                               std::size_t& budget) {
  std::vector<S> toks = unitTokens(text);
  std::vector<S> out;
  for (std::size_t i = 0; i < toks.size(); ++i) {
    const S& t = toks[i];
    // Any token that is not a macro, such as the "k" of "kg", makes the whole text count as not
    // made of macros, and unitToTexFresh then sends it to literal.
    if (t.empty() || t[0] != u'\\') return std::nullopt;
    if (budget == 0) return std::nullopt;
    --budget;
    // Declared units are looked up ahead of the built-in tables, so a declaration under a built-in
    // name wins.
    if (const S* def = find(o.units, t)) {
      // At the depth limit the macro stays unexpanded. parseUnits finds it in o.units as well and
      // uses its declared text as the symbol.
      if (depth >= kMaxUnitDepth) {
        out.push_back(t);
        continue;
      }
      if (auto inner = expandUnitMacros(*def, o, depth + 1, budget)) {
        out.insert(out.end(), inner->begin(), inner->end());
      } else {
        // A definition that is plain text rather than unit macros, say \foo declared as "foo",
        // cannot be expanded. The macro itself is kept, and parseUnits later sets "foo" in the
        // unit font.
        out.push_back(t);
      }
    } else if (const S* abbr = lookup(abbreviationTable(), t)) {
      auto inner = expandUnitMacros(*abbr, o, depth + 1, budget);
      if (!inner) return std::nullopt;
      out.insert(out.end(), inner->begin(), inner->end());
    } else if (lookup(unitTable(), t) || lookup(prefixTable(), t) || find(o.prefixes, t) ||
               find(o.qualifiers, t) || find(o.powers, t) || standalone(t)) {
      out.push_back(t);
    } else if (takesArgument(t)) {
      if (i + 1 >= toks.size()) return std::nullopt;
      // Modifier and argument are copied as a pair, and the argument is neither expanded nor
      // charged to the budget. Since a modifier at the end of the text is refused above,
      // parseUnits finds an argument after each one.
      out.push_back(t);
      out.push_back(toks[++i]);
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// Starts an expansion with a fresh budget, which the nested calls then share by reference.
std::optional<std::vector<S>> expandUnitMacros(SV text, const SiOptions& o) {
  std::size_t budget = kMaxUnitTokens;
  return expandUnitMacros(text, o, 0, budget);
}

// Takes off one pair of outer braces and the blanks on both sides of them: "{ 3 }" gives "3", and
// a bare "3" stays as it is.
S argOf(const S& t) {
  S s = trim(t);
  if (s.size() >= 2 && s.front() == u'{' && s.back() == u'}')
    s = trim(SV(s).substr(1, s.size() - 2));
  return s;
}

// Reads the whole text as one finite number and otherwise returns the fallback. Empty text,
// trailing characters as in "2x", non-ASCII characters, overflow, "inf" and "nan" all end in the
// fallback, so callers choose what bad input means: 2 for an exponent, NaN where angleToTex must
// detect it.
double readPower(const S& text, double fallback) {
  std::string a;
  for (char16_t c : trim(text)) {
    if (c > 0x7F) return fallback;
    a += static_cast<char>(c);
  }
  // std::from_chars does not accept a leading plus sign, so "+2" is read as "2".
  if (!a.empty() && a[0] == '+') a.erase(0, 1);
  double v = 0;
  auto [p, ec] = std::from_chars(a.data(), a.data() + a.size(), v);
  if (a.empty() || ec != std::errc() || p != a.data() + a.size() || !std::isfinite(v))
    return fallback;
  return v;
}

// One unit ready for output. The symbol is already TeX with its prefix inside, and the sign of
// power tells numerator from denominator; formatUnits sorts by that sign.
struct Unit {
  S symbol;
  double power = 1;
  std::optional<S> qualifier, highlight;
  bool cancelled = false;
};

// Walks the expanded tokens once. Prefix, power, \per, \cancel and highlight wait until the next
// unit takes them, while \squared, \cubed, \tothe, \of and qualifiers change the unit just added.
// "\kilo\metre\per\second\squared" gives km with power 1, then s with -1, which \squared turns
// into -2.
std::vector<Unit> parseUnits(const std::vector<S>& toks, const SiOptions& o, double times) {
  std::vector<Unit> units;
  S prefix, font = o[u"unit-font-command"];
  std::optional<double> power;
  bool per = false, sticky = false, cancel = false;
  std::optional<S> highlight;
  // Turns the waiting state into a unit and then clears it, so a prefix or power cannot leak into
  // the following unit. The sticky flag is left alone, since it holds for the rest of the text.
  auto add = [&](const S& symbolText) {
    Unit u;
    // A plain symbol shares one font group with its prefix, as in \mathrm{km}. A symbol that is
    // itself TeX must stay outside the group, so the prefix gets a group of its own in front of
    // it.
    if (symbolText.empty() || symbolText[0] != u'\\') {
      u.symbol = font + u"{" + prefix + symbolText + u"}";
    } else {
      u.symbol = (prefix.empty() ? S() : font + u"{" + prefix + u"}") + symbolText;
    }
    u.power = power.value_or(1) * (per || sticky ? -1 : 1);
    u.highlight = highlight;
    u.cancelled = cancel;
    units.push_back(u);
    prefix.clear();
    power.reset();
    per = cancel = false;
    highlight.reset();
  };
  for (std::size_t i = 0; i < toks.size(); ++i) {
    const S& t = toks[i];
    // Takes the following token by moving the loop index, so the loop does not see the argument
    // again as a unit.
    auto next = [&]() -> S { return i + 1 < toks.size() ? toks[++i] : S(); };
    if (const S* p = find(o.prefixes, t)) {
      prefix += *p;
    } else if (const S* bp = lookup(prefixTable(), t)) {
      prefix += *bp;
    } else if (const S* du = find(o.units, t)) {
      add(*du);
    } else if (const S* bu = lookup(unitTable(), t)) {
      add(*bu);
    } else if (const S* q = find(o.qualifiers, t)) {
      // A qualifier belongs to the unit before it; with no unit yet it has no effect.
      if (!units.empty()) units.back().qualifier = *q;
    } else if (const S* pw = find(o.powers, t)) {
      // Declared powers are stored as "pre:3" or "post:3" by the declaring commands in
      // siunitxTable. The part before the colon says whether the power waits for the next unit or
      // changes the last one, and the rest is the exponent, read as 1 if it is not a number.
      std::size_t colon = pw->find(u':');
      S kind = pw->substr(0, colon), num = colon == S::npos ? S() : pw->substr(colon + 1);
      double v = readPower(num, 1);
      if (kind == u"pre") {
        power = v;
      } else if (!units.empty()) {
        units.back().power = (units.back().power < 0 ? -1 : 1) * v;
      }
    } else if (t == u"\\per") {
      // With sticky-per one \per turns every later unit into a denominator. Otherwise it holds for
      // the next unit alone, so "\per\mole\kelvin" puts just the mole below.
      if (o[u"sticky-per"] == u"true") {
        sticky = true;
      } else {
        per = true;
      }
    } else if (t == u"\\square" || t == u"\\cubic") {
      power = t == u"\\square" ? 2 : 3;
    } else if (t == u"\\raiseto") {
      power = readPower(argOf(next()), 2);
    } else if (t == u"\\squared" || t == u"\\cubed" || t == u"\\tothe") {
      // The conditional calls next() for \tothe alone. Calling it earlier would make \squared and
      // \cubed swallow the token that follows them.
      double v = t == u"\\squared" ? 2 : t == u"\\cubed" ? 3 : readPower(argOf(next()), 2);
      // The exponent replaces the size of the power and keeps its side: after \per the power is
      // -1, and \tothe{3} makes it -3.
      if (!units.empty()) units.back().power = units.back().power < 0 ? -v : v;
    } else if (t == u"\\of") {
      S a = argOf(next());
      if (!units.empty()) units.back().qualifier = a;
    } else if (t == u"\\highlight") {
      highlight = argOf(next());
    } else if (t == u"\\cancel") {
      cancel = true;
    }
  }
  // A prefix left without a unit, as in a lone \kilo, is still shown, as a symbol of its own.
  if (!prefix.empty()) {
    Unit u;
    u.symbol = font + u"{" + prefix + u"}";
    units.push_back(u);
  }
  // Raises the whole unit to a power for products: \metre with times 3 becomes power 3, and
  // \per\second with times 2 becomes -2.
  if (times != 1)
    for (auto& u : units) u.power *= times;
  return units;
}

// Whole numbers are written without a decimal point, so 2.0 gives "2". Below 1e15 they fit a long
// long and are exact in a double. Other values use the shortest text that reads back as the same
// number, so 0.5 gives "0.5".
S powerText(double v) {
  if (v == std::floor(v) && std::fabs(v) < 1e15) {
    auto n = static_cast<long long>(v);
    std::string s = std::to_string(n);
    return S(s.begin(), s.end());
  }
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return S(buf, r.ptr);
}

// Builds one unit from the inside out: symbol, qualifier, exponent, cancel stroke, colour. The
// order decides what each step covers, so the stroke and the colour include the exponent. With
// positive set the sign is dropped, because a fraction bar or per symbol already expresses it.
S oneUnit(const Unit& u, const SiOptions& o, bool positive) {
  double p = positive ? std::fabs(u.power) : u.power;
  S font = o[u"unit-font-command"];
  S t = u.symbol;
  bool bracket = false;
  if (u.qualifier) {
    S q = *u.qualifier, mode = o[u"qualifier-mode"];
    if (mode == u"bracket") {
      t += u"(" + font + u"{" + q + u"})";
    } else if (mode == u"combine") {
      t += font + u"{" + q + u"}";
    } else if (mode == u"phrase") {
      t += o[u"qualifier-phrase"] + font + u"{" + q + u"}";
      // A phrase puts several words after the symbol, so an exponent needs brackets round the
      // whole to show what it applies to. With power 1 no brackets are needed.
      bracket = p != 1;
    } else {
      // Any other value of qualifier-mode ends here, as a subscript.
      t += u"_{" + font + u"{" + q + u"}}";
    }
  }
  if (p != 1) {
    // Power 0.5 becomes \sqrt{...}, and -0.5 becomes \sqrt{...}^{-1}. When the caller asked for a
    // positive power the sign is already gone, and the plain root is written.
    if (std::fabs(p) == 0.5 && o.flag(u"power-half-as-sqrt")) {
      t = u"\\sqrt{" + t + u"}" + (p < 0 ? S(u"^{-1}") : S());
    } else {
      if (bracket) t = u"(" + t + u")";
      t += u"^{" + powerText(p) + u"}";
    }
  }
  if (u.cancelled) t = u"\\cancel{" + t + u"}";
  if (u.highlight) t = u"\\textcolor{" + *u.highlight + u"}{" + t + u"}";
  return t;
}

// Joins the parts with the inter-unit product. Empty parts are skipped so that no separator stands
// alone.
S joinUnits(const std::vector<S>& parts, const SiOptions& o) {
  S product = o[u"inter-unit-product"];
  S out;
  for (const S& p : parts) {
    if (p.empty()) continue;
    if (!out.empty()) out += product;
    out += p;
  }
  // A non-empty product separates the font groups, so there is nothing to merge.
  if (!product.empty()) return out;
  // Adjacent font groups merge: "\mathrm{k}\mathrm{W}" becomes "\mathrm{kW}".
  S font = o[u"unit-font-command"] + u"{";
  S merged;
  // One entry per open brace, true if the font command opened it. A closing brace can then be
  // recognised as the end of a font group even when other groups are nested in between.
  std::vector<bool> fontGroup;
  for (std::size_t i = 0; i < out.size();) {
    if (SV(out).substr(i, font.size()) == font) {
      merged += font;
      fontGroup.push_back(true);
      i += font.size();
      continue;
    }
    char16_t c = out[i];
    // A backslash and the character after it are copied as a pair, so "\{" and "\}" do not disturb
    // the brace stack.
    if (c == u'\\' && i + 1 < out.size()) {
      merged += out.substr(i, 2);
      i += 2;
      continue;
    }
    if (c == u'{') fontGroup.push_back(false);
    if (c == u'}' && !fontGroup.empty()) {
      bool wasFont = fontGroup.back();
      fontGroup.pop_back();
      // When a font group ends right where another begins, both the closing brace and the new
      // opening are left out and the group stays open, hence the new true entry on the stack. For
      // \mathrm{k}\mathrm{W}\mathrm{h} this happens twice and leaves \mathrm{kWh}.
      if (wasFont && SV(out).substr(i + 1, font.size()) == font) {
        fontGroup.push_back(true);
        i += 1 + font.size();
        continue;
      }
    }
    merged += c;
    ++i;
  }
  return merged;
}

// Splits the units by the sign of their power and lays them out as per-mode asks. The pointers
// refer into the caller's vector, which must not change during the call.
S formatUnits(const std::vector<Unit>& units, const SiOptions& o) {
  std::vector<const Unit*> pos, neg;
  for (const auto& u : units) {
    // A unit with power 0 goes into neither list. It appears just where signedAll is used, with
    // the exponent 0.
    if (u.power > 0) pos.push_back(&u);
    if (u.power < 0) neg.push_back(&u);
  }
  auto signedAll = [&] {
    std::vector<S> parts;
    for (const auto& u : units) parts.push_back(oneUnit(u, o, false));
    return joinUnits(parts, o);
  };
  // With no denominator per-mode makes no difference.
  if (neg.empty()) return signedAll();
  auto join = [&](const std::vector<const Unit*>& us, bool positive) {
    std::vector<S> parts;
    for (const Unit* u : us) parts.push_back(oneUnit(*u, o, positive));
    return joinUnits(parts, o);
  };
  S mode = o.perMode();
  // A fraction or a per symbol needs something on top, so "\per\second" alone gets the numerator
  // 1.
  S num = pos.empty() ? S(u"1") : join(pos, false);
  if (mode == u"fraction")
    return o[u"fraction-command"] + u"{" + num + u"}{" + join(neg, true) + u"}";
  if (mode == u"symbol" || mode == u"symbol-or-fraction") {
    S den = join(neg, true);
    // Without brackets J/mol K could be read as (J/mol) K. They are added from two denominator
    // units upwards, and only if the option asks for them.
    if (neg.size() >= 2 && o.flag(u"bracket-unit-denominator")) den = u"(" + den + u")";
    return num + o[u"per-symbol"] + den;
  }
  // Each denominator unit gets its own symbol, as in J/mol/K, so brackets are not needed.
  if (mode == u"repeated-symbol") {
    S r = num;
    for (const Unit* u : neg) r += o[u"per-symbol"] + oneUnit(*u, o, true);
    return r;
  }
  // Units with positive powers move to the front, and the order within each of the two groups
  // stays as written. Exponents keep their sign.
  if (mode == u"power-positive-first") {
    std::vector<const Unit*> all = pos;
    all.insert(all.end(), neg.begin(), neg.end());
    return join(all, false);
  }
  return signedAll();
}

// Sets unit text that is not made purely of unit macros, such as "kg.m^2/s". Letters collect in
// run and go into one font group when something else arrives; here that gives the groups kg, m and
// s, the product between the first two, the exponent {2}, and the slash copied as it is.
S literal(SV text, const SiOptions& o) {
  S font = o[u"unit-font-command"], product = o[u"inter-unit-product"];
  S out, run;
  auto flush = [&] {
    if (run.empty()) return;
    out += font + u"{" + run + u"}";
    run.clear();
  };
  // An empty product counts as already present at the end of any text, so the separator branch
  // then adds nothing.
  auto endsWith = [](const S& a, const S& b) {
    return a.size() >= b.size() && SV(a).substr(a.size() - b.size()) == b;
  };
  for (std::size_t i = 0; i < text.size();) {
    char16_t c = text[i];
    if (isAsciiLetter(c) || c == u'\u00B5' || c == u'\u03A9' || c == u'\u00C5' || c == u'\u00B0') {
      run += c;
      ++i;
    } else if (c == u'^') {
      flush();
      std::size_t k = i + 1;
      while (k < text.size() && isBlank(text[k])) ++k;
      // A braced exponent is copied with its braces up to the first closing brace. Without a
      // closing brace the code goes on to the digit scan below.
      if (k < text.size() && text[k] == u'{') {
        std::size_t close = text.find(u'}', k);
        if (close != SV::npos) {
          // GCC 12 sees an overlapping copy inside libstdc++'s inlined string insert or assign
          // (its bug 105329); the buffers never overlap.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
          out += u"^" + S(text.substr(k, close - k + 1));
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
          i = close + 1;
          continue;
        }
      }
      // An exponent without braces is an optional sign and the digits after it, so "s^-1" gets
      // ^{-1} rather than an exponent of just the minus sign. If no digit follows, the caret is
      // dropped.
      std::size_t d = k;
      if (d < text.size() && (text[d] == u'-' || text[d] == u'+' || text[d] == u'\u2212')) ++d;
      std::size_t e = d;
      while (e < text.size() && text[e] >= u'0' && text[e] <= u'9') ++e;
      if (e > d) {
        out += u"^{" + S(text.substr(k, e - k)) + u"}";
        i = e;
      } else {
        ++i;
      }
    } else if (c == u'.' || c == u'~' || c == u' ') {
      flush();
      // Dots, ties and spaces all mean a product. One at the start adds nothing, and a run such as
      // "N . m" adds a single product.
      if (!out.empty() && !endsWith(out, product)) out += product;
      ++i;
    } else if (c == u'\\') {
      flush();
      std::size_t j = i + 1;
      while (j < text.size() && isAsciiLetter(text[j])) ++j;
      if (j == i + 1) {
        if (j >= text.size()) break;
        ++j;
      }
      S cmd(text.substr(i, j - i));
      i = j;
      // Each command is tried as a unit by itself, so "\metre" works in the middle of plain text.
      // \per is kept out because alone it would expand to no unit and vanish; it is copied like an
      // unknown command instead.
      auto asUnit = cmd != u"\\per" ? expandUnitMacros(cmd, o) : std::nullopt;
      if (asUnit) {
        out += formatUnits(parseUnits(*asUnit, o, 1), o);
        continue;
      }
      out += cmd;
      // Argument groups that directly follow an unknown command are copied untouched. Otherwise
      // the letters in \frac{a}{b} would be wrapped in the unit font. An unclosed group runs to
      // the end of the text.
      while (i < text.size() && (text[i] == u'{' || text[i] == u'[')) {
        char16_t open = text[i], close = open == u'{' ? u'}' : u']';
        int depth = 0;
        std::size_t k = i;
        for (; k < text.size(); ++k) {
          if (text[k] == open) ++depth;
          if (text[k] == close && --depth == 0) break;
        }
        k = std::min(k + 1, text.size());
        out += text.substr(i, k - i);
        i = k;
      }
    } else {
      flush();
      out += c;
      ++i;
    }
  }
  flush();
  return out;
}

// Picks one of three routes: the text as it stands, the macro route, or literal. The factor times
// takes effect in the macro route alone. Blank text gives an empty result without any colour
// wrapper.
S unitToTexFresh(SV unit, const SiOptions& o, double times) {
  S u = trim(unit);
  if (u.empty()) return S();
  S t;
  // No unit anyone writes is this long, and reading one costs a table lookup per command at
  // every quantity that repeats it: such text is set as it stands.
  constexpr std::size_t kMaxUnitText = 256;
  if (o[u"parse-units"] == u"false" || u.size() > kMaxUnitText) {
    t = u;
  } else if (auto toks = expandUnitMacros(u, o)) {
    t = formatUnits(parseUnits(*toks, o, times), o);
  } else {
    t = literal(u, o);
  }
  // The unit's own colour goes before the general one.
  return colored(o[u"unit-color"].empty() ? o[u"color"] : o[u"unit-color"], t);
}

// Appends a text with its length first, so that no two lists of texts give the same key.
void keyPart(S& key, SV text) {
  // The length takes two 16-bit units, high half first. "ab" then "c" starts with length 2 and "a"
  // then "bc" with length 1, so the two keys differ although the letters are the same.
  key += static_cast<char16_t>(text.size() >> 16);
  key += static_cast<char16_t>(text.size() & 0xFFFF);
  key += text;
}

// Formats a unit through a per-thread cache. The options passed in must already include those
// declared for this unit, as the callers arrange with withUnit or forUnit.
S unitToTexWith(SV unit, const SiOptions& o, double times) {
  constexpr std::size_t kMaxCachedUnit = 256;
  // Declared units, prefixes, qualifiers and powers change the result but are not part of the key,
  // so any declaration bypasses the cache.
  const bool declared = !o.units.empty() || !o.unitOptions.empty() || !o.prefixes.empty() ||
                        !o.qualifiers.empty() || !o.powers.empty();
  if (times != 1 || unit.size() > kMaxCachedUnit || declared) return unitToTexFresh(unit, o, times);
  // Without declarations a unit's text depends on the unit and the settings alone, and
  // quantities repeat their units (often with the same options): the key holds all of them.
  S key;
  keyPart(key, unit);
  // Default options add nothing to the key, which keeps the common case to the unit text alone.
  // Otherwise the mode and each name and value follow it.
  if (!o.isDefault()) {
    key += static_cast<char16_t>(o.mode);
    for (const auto& [k, v] : o.values) {
      keyPart(key, k);
      keyPart(key, v);
    }
    // Long option values would make the stored keys large; above 1024 characters the unit is
    // formatted without being stored.
    if (key.size() > 4 * kMaxCachedUnit) return unitToTexFresh(unit, o, times);
  }
  // One table per thread, as parses run on several threads.
  thread_local std::unordered_map<S, S, TextHash, std::equal_to<>> cache;
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  S t = unitToTexFresh(unit, o, times);
  // The table is emptied whole at 1024 entries, so it cannot grow without bound.
  if (cache.size() >= 1024) cache.clear();
  cache.emplace(std::move(key), t);
  return t;
}

// Gives the words between list, range, product and duration parts. A value set by the user is
// plain text and gets \text round it, while a default is already TeX. A value set to nothing means
// no separator. The key must be one of the defaults listed here, or at() throws when it is unset.
S textSetting(const SiOptions& o, const S& key) {
  static const std::map<S, S> defaults = {
      {u"list-separator", u"\\text{, }"},         {u"list-final-separator", u"\\text{ and }"},
      {u"list-pair-separator", u"\\text{ and }"}, {u"range-phrase", u"\\text{ to }"},
      {u"product-phrase", u"\\text{ by }"},       {u"duration-separator", u"\\ "}};
  auto it = o.values.find(key);
  if (it != o.values.end()) return it->second.empty() ? S() : u"\\text{" + it->second + u"}";
  return defaults.at(key);
}

// Puts number and unit together; if one is empty the other is returned without a gap. A unit that
// is exactly \degree, \arcminute or \arcsecond touches the number unless quantity-product was set
// explicitly. \degreeCelsius has a different symbol and keeps the normal gap.
S quantityParts(const S& n, SV unit, const S& u, const SiOptions& o) {
  if (u.empty()) return n;
  if (n.empty()) return u;
  const S* sym = lookup(unitTable(), trim(unit));
  if (sym && (*sym == u"\u00B0" || *sym == u"\u2032" || *sym == u"\u2033") &&
      !o.values.count(u"quantity-product"))
    return cat(n, u);
  return cat(cat(n, o[u"quantity-product"]), u);
}

// Cuts the text at each separator and trims the pieces. Without dropEmpty the empty pieces stay,
// so "10;;30" gives "10", "", "30" and the position still tells hours from minutes. The loop runs
// up to the text size itself in order to store the last piece.
std::vector<S> splitAt(SV text, char16_t sep, bool dropEmpty) {
  std::vector<S> out;
  std::size_t from = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == sep) {
      S p = trim(text.substr(from, i - from));
      if (!p.empty() || !dropEmpty) out.push_back(p);
      from = i + 1;
    }
  }
  return out;
}

// Shared by lists, ranges and products. The mode "brackets" puts the unit once after a bracketed
// group, "single" puts it once after the last number, and any other value repeats it on each
// number. Note the parameter order: the closing bracket comes before the opening one. The joiner
// receives one text per number.
template <typename Join>
S withUnits(const std::vector<S>& numbers, std::optional<SV> unit, const SiOptions& o,
            const S& mode, Join join, const S& close, const S& open) {
  auto formatted = [&] {
    std::vector<S> v;
    for (const auto& n : numbers) v.push_back(numToTex(n, o));
    return join(v);
  };
  if (!unit || trim(*unit).empty()) return formatted();
  std::optional<SiOptions> ownUnit;
  const SiOptions& us = o.withUnit(*unit, ownUnit);
  S U = unitToTexWith(*unit, us, 1);
  if (mode == u"brackets") return quantityParts(open + formatted() + close, *unit, U, us);
  if (mode == u"single") return quantityParts(formatted(), *unit, U, us);
  std::vector<S> v;
  // quantityToTex applies the unit's own options itself, so it gets the original options here.
  for (const auto& n : numbers) v.push_back(quantityToTex(n, *unit, o));
  return join(v);
}

}  // namespace

std::size_t siUnitCount() {
  return unitTable().size();
}
std::size_t siPrefixCount() {
  return prefixTable().size();
}
std::size_t siAbbreviationCount() {
  return abbreviationTable().size();
}

// Applies the options declared for this unit before formatting it.
S unitToTex(SV unit, const SiOptions& o) {
  std::optional<SiOptions> own;
  return unitToTexWith(unit, o.withUnit(unit, own), 1);
}

// Formats number and unit together, with the unit's declared options applied to both. Text that
// cannot be parsed as a number, or that must not be parsed, is set unchanged in front of the unit.
S quantityToTex(SV number, SV unit, const SiOptions& options) {
  std::optional<SiOptions> own;
  const SiOptions& o = options.withUnit(unit, own);
  S U = unitToTexWith(unit, o, 1);
  if (trim(number).empty()) return U;
  S text(number);
  if (o[u"parse-numbers"] != u"false") {
    if (auto parsed = parseSiNumber(number, o)) {
      SiNumber n = processSiNumber(std::move(*parsed), o);
      // A separate uncertainty raises the question of what the unit applies to, and
      // separate-uncertainty-units decides: "repeat" writes the unit on both halves, "single"
      // writes it once at the end, and any other value puts value and uncertainty in brackets
      // before it.
      if (!n.uncertainty.empty() && o[u"uncertainty-mode"] == u"separate") {
        S mode = o[u"separate-uncertainty-units"];
        if (mode == u"repeat") {
          // The copy has its uncertainty cleared so that the first half holds the value alone; the
          // uncertainty is then built from n. The exponent e is joined to both halves, since each
          // stands as a full quantity.
          SiNumber bare = n;
          bare.uncertainty.clear();
          auto [m, e] = formatSiParts(bare, o, true);
          S unc = augment(n.uncertainty, n.decimal ? n.decimal->size() : 0, o);
          return quantityParts(cat(m, e), unit, U, o) + u"\\pm " +
                 quantityParts(cat(unc, e), unit, U, o);
        }
        if (mode == u"single") {
          text = formatSiNumber(n, o, true);
        } else {
          auto [m, e] = formatSiParts(n, o, true);
          // The exponent follows the bracket, so it applies to value and uncertainty alike.
          text = cat(u"(" + m + u")", e);
        }
      } else {
        text = formatSiNumber(n, o, true);
      }
    }
  }
  return quantityParts(text, unit, U, o);
}

S complexQuantityToTex(SV number, SV unit, const SiOptions& options) {
  SiOptions o = options.forUnit(unit);
  auto c = complexParts(number, o);
  // The original options are passed on here, not o, because quantityToTex applies the unit's
  // options itself.
  if (!c) return quantityToTex(number, unit, options);
  // The second member of the result says whether the number needs brackets before a unit.
  S t = c->second ? u"(" + c->first + u")" : c->first;
  return quantityParts(t, unit, unitToTexWith(unit, o, 1), o);
}

// Items are separated by semicolons and empty ones are dropped. The number of items chooses the
// words: two use the pair separator, three or more use the list separator and the final one before
// the last item. With the defaults "1;2;3" reads "1, 2 and 3".
S listToTex(SV items, const SiOptions& o, std::optional<SV> unit) {
  auto join = [&](const std::vector<S>& v) {
    if (v.empty()) return S();
    if (v.size() == 1) return v[0];
    if (v.size() == 2) return v[0] + textSetting(o, u"list-pair-separator") + v[1];
    S r;
    for (std::size_t i = 0; i + 1 < v.size(); ++i) {
      if (i) r += textSetting(o, u"list-separator");
      r += v[i];
    }
    return r + textSetting(o, u"list-final-separator") + v.back();
  };
  return withUnits(splitAt(items, u';', true), unit, o, o[u"list-units"], join,
                   o[u"list-close-bracket"], o[u"list-open-bracket"]);
}

S rangeToTex(SV first, SV last, const SiOptions& o, std::optional<SV> unit) {
  // Reading v[0] and v[1] relies on withUnits returning one text for each of the two numbers
  // passed below.
  auto join = [&](const std::vector<S>& v) {
    return v[0] + textSetting(o, u"range-phrase") + v[1];
  };
  return withUnits({S(first), S(last)}, unit, o, o[u"range-units"], join, o[u"range-close-bracket"],
                   o[u"range-open-bracket"]);
}

// Factors are separated by the letter x, so "2x3x4" has three. They are joined with either the
// product symbol or the phrase.
S productToTex(SV factors, const SiOptions& o, std::optional<SV> unit) {
  auto parts = splitAt(factors, u'x', true);
  S sign =
      o[u"product-mode"] == u"phrase" ? textSetting(o, u"product-phrase") : o[u"product-symbol"];
  auto join = [&](const std::vector<S>& v) {
    S r;
    for (std::size_t i = 0; i < v.size(); ++i) r += (i ? sign : S()) + v[i];
    return r;
  };
  S mode = o[u"product-units"];
  if (unit && !trim(*unit).empty() &&
      (mode == u"power" || mode == u"brackets-power" || mode == u"bracket-power")) {
    std::optional<SiOptions> ownUnit;
    const SiOptions& us = o.withUnit(*unit, ownUnit);
    // In the power modes the unit is written once, raised to the number of factors: three lengths
    // in \metre give m with exponent 3. withUnits formats its unit with times 1, so these modes
    // are handled here.
    S U = unitToTexWith(*unit, us, static_cast<double>(parts.size()));
    std::vector<S> v;
    for (const auto& p : parts) v.push_back(numToTex(p, o));
    S t = join(v);
    if (mode != u"power") t = o[u"product-open-bracket"] + t + o[u"product-close-bracket"];
    return quantityParts(t, *unit, U, us);
  }
  return withUnits(parts, unit, o, mode, join, o[u"product-close-bracket"],
                   o[u"product-open-bracket"]);
}

// The position of a piece selects its unit: hour, minute, second. Empty pieces are skipped but
// still count, so "1;;30" is one hour and thirty seconds. Pieces after the third are ignored.
S durationToTex(SV text, const SiOptions& o) {
  auto pieces = splitAt(text, u';', false);
  const S units[3] = {o[u"duration-unit-hour"], o[u"duration-unit-minute"],
                      o[u"duration-unit-second"]};
  S out;
  bool any = false;
  for (std::size_t i = 0; i < pieces.size() && i < 3; ++i) {
    if (pieces[i].empty()) continue;
    // The separator is written once something precedes it, so ";5" does not begin with one.
    if (any) out += textSetting(o, u"duration-separator");
    out += quantityToTex(pieces[i], units[i], o);
    any = true;
  }
  return out;
}

S angleToTex(SV text, const SiOptions& o) {
  auto pieces = splitAt(text, u';', false);
  // The symbols and fill arrays below have three entries and are indexed by piece, so no more than
  // three pieces may remain.
  if (pieces.size() > 3) pieces.resize(3);
  S mode = o[u"angle-mode"];
  if (mode == u"decimal" && pieces.size() >= 2) {
    auto rd = [](const S& s) { return readPower(s, 0); };
    double D = pieces[0].empty() ? 0 : rd(pieces[0]);
    double M = rd(pieces[1]), Sx = pieces.size() > 2 ? rd(pieces[2]) : 0;
    // The sign comes from the text, because the value of "-0" does not compare as negative.
    // "-0;30" thus becomes -0.5 and not 0.5.
    double s = !pieces[0].empty() && pieces[0][0] == u'-' ? -1 : 1;
    // Minutes and seconds are added in the direction of the sign: "10;30;36" gives 10 + 30/60 +
    // 36/3600 = 10.51. The result is one piece, shown as degrees.
    pieces = {siDouble(D + s * (M / 60 + Sx / 3600))};
  } else if (mode == u"arc" && pieces.size() == 1 && !pieces[0].empty()) {
    S p = pieces[0];
    for (auto& c : p)
      if (c == u',') c = u'.';
    // NaN as the fallback marks text that is not a number; such a piece is left as it was.
    double v = readPower(p, std::nan(""));
    if (std::isfinite(v) && std::fabs(v) < 1e12) {
      // The split works on the absolute value, since floor would round a negative angle away from
      // zero; the sign returns with the degrees. 12.51 gives 12 degrees, then 0.51 * 60 = 30.6, so
      // 30 minutes, and 0.6 * 60 = 36 seconds.
      double b = std::fabs(v);
      double deg = std::floor(b);
      double m = std::floor((b - deg) * 60);
      double sec = std::round(((b - deg) * 60 - m) * 60 * 1e6) / 1e6;
      // Rounding can reach 60 seconds, which must carry over. 2.3 is stored slightly below 2.3, so
      // it first gives 17 minutes and 60 seconds; the carry makes this 18 minutes and 0 seconds.
      // Seconds must be carried before minutes.
      if (sec >= 60) sec -= 60, m += 1;
      if (m >= 60) m = 0, deg += 1;
      S d = (v < 0 ? S(u"-") : S()) + powerText(deg);
      // Zero minutes are kept when seconds follow and left empty otherwise. An empty piece can
      // still be shown as 0 by the fill options below.
      S mm = m != 0 || sec != 0 ? powerText(m) : S();
      S ss = sec != 0 ? siDouble(sec) : S();
      pieces = {d, mm, ss};
    }
  }
  // A symbol setting that names a built-in unit macro, such as \degree, is replaced by that unit's
  // symbol in \text. Anything else is used as the TeX it is.
  auto symbolFor = [](const S& t) {
    const S* u = lookup(unitTable(), trim(t));
    return u ? u"\\text{" + *u + u"}" : t;
  };
  const S symbols[3] = {symbolFor(o[u"angle-symbol-degree"]), symbolFor(o[u"angle-symbol-minute"]),
                        symbolFor(o[u"angle-symbol-second"])};
  const bool fill[3] = {o.flag(u"fill-angle-degrees"), o.flag(u"fill-angle-minutes"),
                        o.flag(u"fill-angle-seconds")};
  auto over = [&](const S& value, const S& symbol) {
    S f = numToTex(value, o);
    S marker = ordComma(o[u"output-decimal-marker"]);
    std::size_t k = marker.empty() ? S::npos : f.find(marker);
    // The marker goes into \mathrlap, which takes no width, so the symbol is printed over it: 1.5
    // degrees becomes "1", the marker with the degree sign on it, then "5". Without a marker in
    // the number the symbol follows at the end.
    if (o.flag(u"angle-symbol-over-decimal") && k != S::npos)
      return f.substr(0, k) + u"\\mathrlap{" + marker + u"}" + symbol + f.substr(k + marker.size());
    return f + symbol;
  };
  std::vector<S> out;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (!pieces[i].empty()) {
      out.push_back(over(pieces[i], symbols[i]));
      continue;
    }
    bool before = false, after = false;
    for (std::size_t j = 0; j < pieces.size(); ++j) {
      if (pieces[j].empty()) continue;
      (j < i ? before : after) = true;
    }
    // An empty piece is written as 0 only if its fill option is set and some other piece has a
    // value, so empty input stays empty. With fill-angle-degrees ";30" starts with 0 degrees.
    if (fill[i] && (before || after)) out.push_back(over(u"0", symbols[i]));
  }
  S r;
  for (std::size_t i = 0; i < out.size(); ++i) r += (i ? o[u"angle-separator"] : S()) + out[i];
  return r;
}

// ---- the commands

namespace {

// A settings value in the macro table carries its options itself, so no side table can
// ever mistake a freed definition for a live one.
class SiSettings : public FunctionMacro {
 public:
  // The callback yields no tokens, so the entry produces nothing if it is ever expanded as a
  // macro.
  explicit SiSettings(SiOptions o)
      : FunctionMacro([](MacroExpander&, const Token&) { return TokenList{}; }),
        options(std::move(o)) {}
  SiOptions options;
};

// The name starts with U+0001 and not with a backslash, so it cannot equal any of the command
// names added in siunitxTable.
const std::u16string& settingsName() {
  static const S name = u"\u0001siunitx settings";
  return name;
}

// Returns a copy, so a caller may change it for one command without touching the installed
// settings. If the entry is absent or of another type, the cast gives null and the defaults are
// used.
SiOptions current(MacroExpander& ex) {
  MacroPtr d = ex.table()[settingsName()];
  if (auto* s = dynamic_cast<const SiSettings*>(d.get())) return s->options;
  return SiOptions{};
}

// Puts a new object in the table each time and leaves the previous one unchanged.
void install(MacroExpander& ex, SiOptions o) {
  ex.table().set(settingsName(), std::make_shared<SiSettings>(std::move(o)));
}

// For input that stops in the middle of a command: "\kilo\met" becomes "\kilo", so the unfinished
// word is not shown as an unknown command. Trailing letters without a backslash before them are
// kept.
S dropPartialControlWord(S t) {
  std::size_t b = t.size();
  while (b > 0 && isAsciiLetter(t[b - 1])) --b;
  if (b > 0 && t[b - 1] == u'\\') t.resize(b - 1);
  return t;
}

// The default settings with a command's option applied. The same few options come again and
// again ("per-mode=fraction"), and reading one costs more than the rest of the command.
SiOptions withOption(const SiOptions& base, const S& option) {
  // The cache key is the option text alone, which is enough only while the base is the default.
  // With other settings in force the option is applied afresh.
  if (!base.isDefault()) return base.apply(option);
  thread_local std::unordered_map<S, SiOptions> applied;
  auto it = applied.find(option);
  if (it != applied.end()) return it->second;
  // Emptied whole so that options written in the input cannot grow it without bound.
  if (applied.size() >= 256) applied.clear();
  return applied.emplace(option, base.apply(option)).first->second;
}

using Routine = S (*)(const SiOptions&, const std::vector<S>&, const std::optional<S>&);

// Builds the macro for a printing command: optional settings, then count arguments, then the
// routine that turns them into TeX. With preUnit a second optional argument is read between the
// first and second arguments, as \SI needs. The variable end follows the furthest position read,
// so the output can be tied to the whole source range.
MacroPtr si(int count, Routine routine, bool preUnit = false) {
  return std::make_shared<FunctionMacro>([=](MacroExpander& ex, const Token& cmd) {
    int end = cmd.span.end;
    auto opt = ex.readOptionalArgument();
    if (opt) {
      end = std::max(end, opt->end);
      if (opt->incomplete) return out(cmd, end, {S(u"{")}, &ex);
    }
    std::vector<S> args;
    args.reserve(static_cast<std::size_t>(count));
    std::optional<S> pre;
    bool cut = false;
    for (int i = 0; i < count && !cut; ++i) {
      if (preUnit && i == 1) {
        auto p = ex.readOptionalArgument();
        if (p) {
          end = std::max(end, p->end);
          if (p->incomplete) return out(cmd, end, {S(u"{")}, &ex);
          pre = text(*p);
        }
      }
      ArgumentText a = readArgumentText(ex);
      end = std::max(end, a.end);
      S t = std::move(a.text);
      if (a.incomplete) {
        // An argument cut off by the end of input is still formatted, without its half-typed last
        // command, and no further arguments are read.
        t = dropPartialControlWord(t);
        cut = true;
      }
      args.push_back(std::move(t));
    }
    while (static_cast<int>(args.size()) < count) args.emplace_back();
    // Settings are fetched at each use, so an earlier \sisetup takes effect. The command's own
    // option changes this copy and ends with the command.
    SiOptions o = current(ex);
    if (opt) o = withOption(o, text(*opt));
    const S result = routine(o, args, pre);
    return outGrouped(cmd, end, result, !cut, &ex);
  });
}

using Declare = SiOptions (*)(const SiOptions&, const std::vector<S>&, const std::optional<S>&);

// Builds the macro for a declaring command. The routine receives the current options and returns
// the new ones, which are then installed; the macro produces no output. If any argument is
// incomplete it returns early and the settings stay as they were.
MacroPtr siDeclare(int count, Declare routine, bool option = false) {
  return std::make_shared<FunctionMacro>([=](MacroExpander& ex, const Token&) {
    std::optional<S> optText;
    if (option) {
      auto opt = ex.readOptionalArgument();
      if (opt && opt->incomplete) return TokenList{};
      if (opt) optText = text(*opt);
    }
    std::vector<S> args;
    for (int i = 0; i < count; ++i) {
      MacroArgument a = ex.readArgument();
      if (a.incomplete) return TokenList{};
      args.push_back(trim(text(a)));
    }
    install(ex, routine(current(ex), args, optText));
    return TokenList{};
  });
}

using A = std::vector<S>;
using P = std::optional<S>;

S quantityRoutine(const SiOptions& o, const A& a, const P&) {
  return quantityToTex(a[0], a[1], o);
}

// True if every comma-separated item is made of at least two lowercase words joined by hyphens,
// each at least two letters long. "sticky-per" passes; "x" and "bold" do not. qtyDispatch uses it
// to recognise settings written without a value.
bool hyphenatedKeysAlone(SV t) {
  // "^\s*[a-z]{2,}(-[a-z]{2,})+\s*(,\s*[a-z]{2,}(-[a-z]{2,})+\s*)*$"
  for (const S& item : splitAt(t, u',', false)) {
    if (item.empty()) return false;
    std::size_t words = 0;
    std::size_t i = 0;
    // The bound includes the item size so that a trailing hyphen, as in "ab-", leads to one more
    // round that finds an empty word and fails.
    while (i <= item.size()) {
      std::size_t j = i;
      while (j < item.size() && item[j] >= u'a' && item[j] <= u'z') ++j;
      if (j - i < 2) return false;
      ++words;
      if (j == item.size()) break;
      if (item[j] != u'-') return false;
      i = j + 1;
    }
    if (words < 2) return false;
  }
  return true;
}

// \qty is claimed by both physics and siunitx. This macro looks ahead at the input, picks one, and
// then runs that macro's callback on the unchanged arguments.
MacroPtr qtyDispatch() {
  static const MacroPtr siQuantity = si(2, quantityRoutine);
  return std::make_shared<FunctionMacro>([](MacroExpander& ex, const Token& cmd) {
    const MacroPtr physics = physicsTable().get(u"\\qty");
    // The macro passed in must be a FunctionMacro, as the cast is not checked.
    auto run = [&](const MacroPtr& d) {
      return static_cast<const FunctionMacro&>(*d).callback(ex, cmd);
    };
    ex.skipRawSpaces();
    Token t = ex.peekRaw();
    if (isChar(t, u'(') || isChar(t, u'|') ||
        (t.isControl() &&
         (t.text == u"\\big" || t.text == u"\\Big" || t.text == u"\\bigg" || t.text == u"\\Bigg")))
      return run(physics);
    if (!isChar(t, u'[')) return run(siQuantity);
    // An opening bracket may start siunitx settings or a physics argument. The tokens up to the
    // matching bracket are taken off, inspected and pushed back, so the chosen macro reads them
    // from the start.
    Token open = ex.popRaw();
    TokenList content;
    int depth = 0, nest = 0;
    for (;;) {
      Token u = ex.popRaw();
      if (u.kind == TokenKind::eof) {
        TokenList back{open};
        back.insert(back.end(), content.begin(), content.end());
        // Reading to the end has set the flag; it is cleared so that the tokens pushed back can be
        // read again. The siunitx macro then deals with the unclosed bracket.
        ex.atEnd = false;
        ex.pushAll(back);
        return run(siQuantity);
      }
      if (isChar(u, u'{')) ++depth;
      if (isChar(u, u'}')) --depth;
      // Square brackets are counted outside braces only, so "[a={]}]" ends at its last bracket.
      if (depth == 0 && isChar(u, u'[')) ++nest;
      if (depth == 0 && isChar(u, u']')) {
        if (nest == 0) {
          ex.skipRawSpaces();
          bool brace = isChar(ex.peekRaw(), u'{');
          S c = text(content);
          // It counts as siunitx settings if a brace follows the bracket and the content has an
          // equals sign, is blank, or consists of hyphenated keys.
          // \qty[per-mode=symbol]{5}{\metre} goes to siunitx, \qty[x] to physics.
          bool settings =
              brace && (c.find(u'=') != S::npos || trim(c).empty() || hyphenatedKeysAlone(c));
          TokenList back{open};
          back.insert(back.end(), content.begin(), content.end());
          back.push_back(u);
          ex.pushAll(back);
          return run(settings ? siQuantity : physics);
        }
        --nest;
      }
      content.push_back(u);
    }
  });
}

}  // namespace

const PackageTable& siunitxTable() {
  static const PackageTable table = [] {
    PackageTable t;
    auto num = si(1, [](const SiOptions& o, const A& a, const P&) { return numToTex(a[0], o); });
    t.add(u"\\num", num);
    t.add(u"\\tablenum", num);
    auto unit = si(1, [](const SiOptions& o, const A& a, const P&) { return unitToTex(a[0], o); });
    t.add(u"\\si", unit);
    t.add(u"\\unit", unit);
    t.add(u"\\SI", si(
                       2,
                       [](const SiOptions& o, const A& a, const P& pre) {
                         // The optional unit between number and unit is written in front of the
                         // number; if absent or blank it adds nothing.
                         S p = pre && !trim(*pre).empty() ? unitToTex(*pre, o) : S();
                         return p + quantityToTex(a[0], a[1], o);
                       },
                       true));
    t.add(u"\\qty", qtyDispatch());
    t.add(u"\\ang",
          si(1, [](const SiOptions& o, const A& a, const P&) { return angleToTex(a[0], o); }));
    t.add(u"\\duration",
          si(1, [](const SiOptions& o, const A& a, const P&) { return durationToTex(a[0], o); }));
    t.add(u"\\numrange", si(2, [](const SiOptions& o, const A& a, const P&) {
            return rangeToTex(a[0], a[1], o);
          }));
    auto qrange = si(3, [](const SiOptions& o, const A& a, const P&) {
      // The unit is passed as a view into the argument vector, which lives until the routine has
      // returned.
      return rangeToTex(a[0], a[1], o, SV(a[2]));
    });
    t.add(u"\\SIrange", qrange);
    t.add(u"\\qtyrange", qrange);
    t.add(u"\\numlist",
          si(1, [](const SiOptions& o, const A& a, const P&) { return listToTex(a[0], o); }));
    auto qlist = si(
        2, [](const SiOptions& o, const A& a, const P&) { return listToTex(a[0], o, SV(a[1])); });
    t.add(u"\\SIlist", qlist);
    t.add(u"\\qtylist", qlist);
    t.add(u"\\numproduct",
          si(1, [](const SiOptions& o, const A& a, const P&) { return productToTex(a[0], o); }));
    t.add(u"\\qtyproduct", si(2, [](const SiOptions& o, const A& a, const P&) {
            return productToTex(a[0], o, SV(a[1]));
          }));
    t.add(u"\\complexnum",
          si(1, [](const SiOptions& o, const A& a, const P&) { return complexToTex(a[0], o); }));
    t.add(u"\\complexqty", si(2, [](const SiOptions& o, const A& a, const P&) {
            return complexQuantityToTex(a[0], a[1], o);
          }));
    t.add(u"\\sisetup",
          siDeclare(1, [](const SiOptions& o, const A& a, const P&) { return o.apply(a[0]); }));
    t.add(u"\\DeclareSIUnit", siDeclare(
                                  2,
                                  [](const SiOptions& o, const A& a, const P& opt) {
                                    SiOptions r = o;
                                    r.units[a[0]] = a[1];
                                    // Options from an earlier declaration of the same unit are
                                    // removed first, so a redeclaration without options does not
                                    // inherit them.
                                    r.unitOptions.erase(a[0]);
                                    if (opt) r.unitOptions[a[0]] = *opt;
                                    return r;
                                  },
                                  true));
    // Three arguments are read so that the power of the prefix is taken off the input, though just
    // the name and the symbol are stored.
    auto prefix = siDeclare(3, [](const SiOptions& o, const A& a, const P&) {
      SiOptions r = o;
      r.prefixes[a[0]] = a[1];
      return r;
    });
    t.add(u"\\DeclareSIPrefix", prefix);
    t.add(u"\\DeclareBinaryPrefix", prefix);
    t.add(u"\\DeclareSIQualifier", siDeclare(2, [](const SiOptions& o, const A& a, const P&) {
            SiOptions r = o;
            r.qualifiers[a[0]] = a[1];
            return r;
          }));
    t.add(u"\\DeclareSIPower", siDeclare(3, [](const SiOptions& o, const A& a, const P&) {
            SiOptions r = o;
            // The first name is used before a unit and the second after it, with the same
            // exponent. parseUnits tells them apart by the text before the colon.
            r.powers[a[0]] = u"pre:" + a[2];
            r.powers[a[1]] = u"post:" + a[2];
            return r;
          }));
    t.add(u"\\DeclareSIPrePower", siDeclare(2, [](const SiOptions& o, const A& a, const P&) {
            SiOptions r = o;
            r.powers[a[0]] = u"pre:" + a[1];
            return r;
          }));
    t.add(u"\\DeclareSIPostPower", siDeclare(2, [](const SiOptions& o, const A& a, const P&) {
            SiOptions r = o;
            r.powers[a[0]] = u"post:" + a[1];
            return r;
          }));
    return t;
  }();
  return table;
}

}  // namespace zeph::latex::pkg
