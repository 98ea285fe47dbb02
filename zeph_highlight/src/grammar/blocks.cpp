/*
 * Expands short descriptions of common constructs, such as comments, strings, numbers and
 * quote-like literals, into token and region rules. Literal delimiters are escaped before they are
 * joined into patterns, while fields such as prefix, suffix, letters, operators and modifiers go
 * in as pattern text. Delimiters that nest share one helper, whose region contains itself. List
 * order matters, because earlier rules are meant to be tried before later ones.
 */
#include "zeph_highlight/blocks.h"

#include <string_view>

namespace zeph::highlight {

std::string escapePattern(const std::string& x) {
  static constexpr std::string_view kSpecial = "\\^$.*+?()[]{}|/-";
  std::string out;
  for (char c : x) {
    if (kSpecial.find(c) != std::string_view::npos) out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

std::string escapeClass(const std::string& x) {
  std::string out;
  for (char c : x) {
    if (c == '\\' || c == ']' || c == '[' || c == '^' || c == '-') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

namespace {

std::shared_ptr<RegionRule> region(std::string begin, std::string end, std::string scope,
                                   RuleList rules) {
  auto r = std::make_shared<RegionRule>();
  r->begin = std::move(begin);
  r->end = std::move(end);
  r->scope = std::move(scope);
  r->rules = std::move(rules);
  return r;
}

// An unscoped region whose inner rules are inner followed by the region itself, so its
// delimiters nest to any depth.
std::shared_ptr<RegionRule> nesting(const std::string& begin, const std::string& end,
                                    const RuleList& inner) {
  auto n = region(begin, end, {}, inner);
  // The reference to itself is weak, as a strong one would be an ownership cycle that is never
  // freed. The caller must therefore put the returned pointer in a list that owns it.
  n->rules.push_back(RuleRef::weak(n));
  return n;
}

// The last UTF-8 character of s.
std::string lastCharacter(const std::string& s) {
  // Steps back over continuation bytes (10xxxxxx), then over the lead byte. An empty string gives
  // an empty result.
  size_t i = s.size();
  while (i > 0 && (static_cast<unsigned char>(s[i - 1]) & 0xC0) == 0x80) --i;
  if (i > 0) --i;
  return s.substr(i);
}

}  // namespace

RuleList LineComment::expand() const {
  // With spaceBefore the token must follow a line start or white space, so with "#" the text a#b
  // holds no comment.
  std::string p = (spaceBefore ? "(?<=^|\\s)" : "") + escapePattern(token) + ".*$";
  return {zeph::highlight::token(p, scope)};
}

RuleList BlockComment::expand() const {
  std::string b = escapePattern(begin);
  std::string e = escapePattern(end);
  if (!nested) return {region(b, e, scope, rules)};
  auto n = nesting(b, e, rules);
  RuleList outer = rules;
  outer.push_back(n);
  return {region(b, e, scope, outer)};
}

RuleList QuotedString::expand() const {
  std::string q = escapePattern(quote);
  std::string begin = prefix + q;
  std::string end;
  if (doubled) {
    // A quote followed by another is not an end; the pair is taken as an escape by the inner rule
    // below. In 'it''s' the string ends at the last quote.
    end = q + "(?!" + q + ")";
  } else if (noRepeat) {
    // Puts the end at the last possible place in a run of quotes: with """ as the quote, four in a
    // row close on the last three and the first is content.
    end = q + "(?!" + escapePattern(lastCharacter(quote)) + ")";
  } else {
    end = q;
  }
  // An unclosed string ends with an empty match at the line's end instead of running on.
  if (!multiline) end += "|$";
  RuleList inner;
  if (doubled) inner.push_back(token(q + q, "string.escape"));
  // Takes the character after the escape, line breaks included, so an escaped quote does not close
  // the string and an escaped line break carries it to the next line.
  if (escape) inner.push_back(token(escapePattern(*escape) + "[\\s\\S]", "string.escape"));
  inner.insert(inner.end(), rules.begin(), rules.end());
  return {region(begin, end, scope, inner)};
}

RuleList Interpolation::expand() const {
  RuleList l = rules;
  // Braces inside nest to any depth ({a: {b: {c: 1}}}), so only the balancing one ends it.
  if (close == "}") l.insert(l.begin(), nesting("\\{", "\\}", rules));
  return {region(escapePattern(open), escapePattern(close), "interpolation", l)};
}

RuleList Numbers::expand() const {
  // A separator is accepted between digits but not at either end: with "'" the run in 1'000 is the
  // whole text, and in 1' it is just the 1.
  auto run = [&](const std::string& d) {
    if (!separator) return "[" + d + "]+";
    return "[" + d + "](?:[" + d + escapeClass(*separator) + "]*[" + d + "])?";
  };
  std::string decimal = "(?:" + run("0-9") + "(?:\\." + run("0-9") + ")?|\\." + run("0-9") +
                        ")(?:[eE][+-]?" + run("0-9") + ")?";
  std::string alts;
  auto alt = [&](const std::string& a) {
    if (!alts.empty()) alts += "|";
    alts += a;
  };
  if (hex) alt("0[xX]" + run("0-9a-fA-F"));
  if (bin) alt("0[bB]" + run("01"));
  if (oct) alt("0[oO]" + run("0-7"));
  alt(decimal);
  // The checks on both sides keep digits inside names, as in x1 or 12ab, from being numbers.
  std::string p = "(?<![\\w$.])(?:" + alts + ")";
  // The suffix is not made optional here, so its pattern must accept empty text if plain numbers
  // are to match.
  if (!suffix.empty()) p += "(?:" + suffix + ")";
  p += "(?![\\w$])";
  return {token(p, "number")};
}

RuleList Operators::expand() const {
  return {token("[" + escapeClass(chars) + "]+", "operator")};
}

RuleList Annotation::expand() const {
  return {token(escapePattern(prefix) + "[A-Za-z_][\\w.]*", "meta")};
}

RuleList Preprocessor::expand() const {
  return {
      token("^[ \\t]*" + escapePattern(marker) + "[ \\t]*[A-Za-z_]\\w*(?:[^\\n\\\\]|\\\\[\\s\\S])*",
            "meta")};
}

namespace {

const std::pair<const char*, const char*> kBrackets[] = {
    {"(", ")"}, {"[", "]"}, {"{", "}"}, {"<", ">"}};

std::shared_ptr<BlockRule> selfInterpolation() {
  auto i = std::make_shared<Interpolation>();
  i->open = "#{";
  // This close makes Interpolation::expand add the nested brace region, so "#{ {1} }" ends at the
  // second closing brace.
  i->close = "}";
  i->rules = {include("$self")};
  return i;
}

}  // namespace

RuleList PerlQuoteLike::expand() const {
  RuleList inner = {token("\\\\[\\s\\S]", "string.escape")};
  if (interpolate) inner.push_back(include("interpolated"));
  // The lookbehind keeps operator letters inside names or after a sigil or arrow, as in $s or ->y,
  // from opening a literal.
  std::string lead = "(?<![\\w$@%&>-])(?:" + operators + ")";
  RuleList out;
  for (const auto& [open, close] : kBrackets) {
    auto n = nesting(escapePattern(open), escapePattern(close), inner);
    RuleList list = inner;
    list.push_back(n);
    out.push_back(
        region(lead + "\\s?" + escapePattern(open), escapePattern(close) + modifiers, scope, list));
  }
  // Opener and closer are the same here, so nothing can nest and the next unescaped one ends the
  // region. Unlike brackets, they allow no space before them.
  for (const char* d : {"/", "|", "!", "#", ","}) {
    out.push_back(region(lead + escapePattern(d), escapePattern(d) + modifiers, scope, inner));
  }
  return out;
}

RuleList RubyPercentLiteral::expand() const {
  RuleList inner;
  if (interpolate) {
    inner = {token("\\\\[\\s\\S]", "string.escape"), selfInterpolation()};
  } else {
    inner = {token("\\\\[\\\\()\\[\\]{}<>|!/]", "string.escape")};
  }
  // The percent sign must follow a line start, white space or one of the listed signs, so the one
  // in a%w is not taken as a literal.
  std::string lead = "(?<=^|[\\s(,=\\[{;|&!])%" + letters;
  RuleList out;
  for (const auto& [open, close] : kBrackets) {
    auto n = nesting(escapePattern(open), escapePattern(close), inner);
    RuleList list = inner;
    list.push_back(n);
    out.push_back(
        region(lead + escapePattern(open), escapePattern(close) + modifiers, scope, list));
  }
  for (const char* d : {"|", "!", "/"}) {
    out.push_back(region(lead + escapePattern(d), escapePattern(d) + modifiers, scope, inner));
  }
  return out;
}

RuleList ElixirSigils::expand() const {
  struct Row {
    const char* letters;
    bool interpolating;
    const char* scope;
  };
  // The letter classes leave out r and R, which have their own rows, so no sigil letter fits two
  // rows.
  static const Row kRows[] = {{"r", true, "regexp"},
                              {"R", false, "regexp"},
                              {"[a-qs-z]", true, "string"},
                              {"[A-QS-Z][A-Z]*", false, "string"}};
  static const std::pair<const char*, const char*> kDelims[] = {
      {"(", ")"}, {"[", "]"}, {"{", "}"},   {"<", ">"},
      {"/", "/"}, {"|", "|"}, {"\"", "\""}, {"'", "'"}};
  RuleList out;
  for (const Row& row : kRows) {
    RuleList inner = {token("\\\\[\\s\\S]", "string.escape")};
    if (row.interpolating) inner.push_back(selfInterpolation());
    std::string letters = row.letters;
    // Triple quotes come before the single ones; otherwise ~s""" would open at its first quote and
    // close at the second.
    for (const char* q : {"\"\"\"", "'''"}) {
      out.push_back(region("~" + letters + q, std::string(q) + "[a-zA-Z]*", row.scope, inner));
    }
    for (const auto& [open, close] : kDelims) {
      out.push_back(region("~" + letters + escapePattern(open), escapePattern(close) + "[a-zA-Z]*",
                           row.scope, inner));
    }
  }
  return out;
}

}  // namespace zeph::highlight
