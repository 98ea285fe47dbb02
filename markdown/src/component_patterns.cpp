/*
 * Turns component kinds into regular-expression sources with flags and compiles them for the
 * engine. A kind without its own case in componentPattern gets its source from componentExpString,
 * wrapped in line anchors. Flags reach the engine through compilePattern, which rewrites the dot
 * itself when dotAll is set. MixedFlagAlternation combines several patterns: the joined groups
 * find where the next match starts, then the separate members, tried in their given order, decide
 * which match is returned. The scan position and remembered matches live in Matches, not in the
 * alternation.
 */
#include "markdown/component_patterns.h"

#include <map>

namespace markdown {

using zeph::highlight::RegExp;
using zeph::highlight::RegExpMatch;
using Kind = MarkdownComponentKind;

const std::vector<Kind>& blockComponents() {
  static const std::vector<Kind> kBlocks = {Kind::CodeBlockMd,   Kind::LatexMathMultiLine,
                                            Kind::NewLines,      Kind::BlockQuote,
                                            Kind::TableMd,       Kind::HTag,
                                            Kind::UnOrderedList, Kind::OrderedList,
                                            Kind::RadioButtonMd, Kind::CheckBoxMd,
                                            Kind::HrLine,        Kind::IndentMd};
  return kBlocks;
}

const std::vector<Kind>& inlineComponents() {
  // BoldMd stands before ItalicMd, and a matcher that tries kinds in order depends on it: the
  // italic source also fits "**b**", taking "*b*" as its content.
  static const std::vector<Kind> kInlines = {Kind::InlineDirectiveMd,
                                             Kind::ATagMd,
                                             Kind::ImageMd,
                                             Kind::AutolinkMd,
                                             Kind::TableMd,
                                             Kind::StrikeMd,
                                             Kind::BoldMd,
                                             Kind::ItalicMd,
                                             Kind::UnderLineMd,
                                             Kind::LatexMath,
                                             Kind::LatexMathMultiLine,
                                             Kind::HighlightedText,
                                             Kind::SourceTag};
  return kInlines;
}

std::u16string componentExpString(Kind kind) {
  switch (kind) {
    case Kind::CodeBlockMd:
      // The second alternative accepts a fence that has no closing line, so a code block still
      // being typed matches up to the end of the text.
      return uR"(```(.*?)\n((.*?)(:?\n\s*?```)|(.*)(:?\n```)?)$)";
    case Kind::TableMd:
      // Needs a first row and at least one more, as in "|a|b|" followed by "|-|-|". A cell must
      // hold at least one character, so "||" does not start a row.
      return uR"((((\|[^\n\|]+\|)((([^\n\|]+\|)+)?)\ *)(\n\ *(((\|[^\n\|]+\|)(([^\n\|]+\|)+)?))\ *)+)$)";
    case Kind::HTag:
      return uR"((?<hash>#{1,6})\ (?<data>[^\n]+?)$)";
    case Kind::UnOrderedList:
      return uR"((?:\-|\*)\ ([^\n]+)$)";
    case Kind::OrderedList:
      return uR"(([0-9]+)\.\ ([^\n]+)$)";
    case Kind::RadioButtonMd:
      return uR"(\(((?:\x|\ ))\)\ (\S[^\n]*)$)";
    case Kind::CheckBoxMd:
      return uR"(\[((?:\x|\ ))\]\ (\S[^\n]*?)$)";
    case Kind::HrLine:
      return u"\u2E3B|((--)[-]+)$";
    case Kind::IndentMd:
      return uR"(^(\ \ +)([^\n]+)$)";
    case Kind::LatexMathMultiLine:
      return uR"(\ *\\\[((?:.)*?)\\\])";
    default:
      return u"";
  }
}

namespace {

std::u16string autolinkSource() {
  const char16_t* parts[] = {
      uR"(<[A-Za-z][A-Za-z0-9+.\-]{1,31}:[^<>\x00-\x20]*>)",
      uR"(<[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*>)",
      uR"((?<![A-Za-z0-9@.+/-])[A-Za-z][A-Za-z0-9+.\-]*://[^\s<]+)",
      uR"((?<![A-Za-z0-9@.+/-])(?:mailto|xmpp):[^\s<]+)",
      uR"((?<![A-Za-z0-9@.+/-])www\.[^\s<]+)",
      uR"((?<![A-Za-z0-9@.+/-])[A-Za-z0-9._+-]+@[A-Za-z0-9][A-Za-z0-9._-]*\.[A-Za-z0-9-]+)"};
  std::u16string s;
  for (const char16_t* p : parts) {
    if (!s.empty()) s += u'|';
    s += p;
  }
  return s;
}

ComponentPattern plain(std::u16string source) {
  return {std::move(source)};
}

}  // namespace

ComponentPattern componentPattern(Kind kind) {
  switch (kind) {
    case Kind::InlineDirectiveMd:
      return plain(u"\uE010[0-9]+:[A-Za-z0-9+/=]*\uE011");
    case Kind::ATagMd:
      // The lookbehind leaves "![a](b)" to ImageMd. The target runs greedily to the last closing
      // parenthesis before whitespace, so a target such as "a_(b)" is kept whole.
      return plain(uR"((?<!\!)\[.*?\]\([^\s]*\))");
    case Kind::ImageMd:
      return plain(uR"(\!\[[^\[\]]*\]\([^\s]*\))");
    case Kind::AutolinkMd:
      return {autolinkSource(), false, false, false, false};
    case Kind::StrikeMd:
      return plain(uR"((?<!\*)\~\~(?<!\s)(.+?)(?<!\s)\~\~(?!\*))");
    case Kind::BoldMd:
      return {uR"((?<!\*)\*\*(?<!\s)(.+?)(?<!\s)\*\*(?!\*))", false, true, true};
    case Kind::ItalicMd:
      return {uR"((?:(?<!\*)\*(?<!\s)(.+?)(?<!\s)\*(?!\*)))", false, true, true};
    case Kind::UnderLineMd:
      // An unclosed tag is accepted: the lazy body stops at the first "</u>" or, since multiLine
      // is on, at the end of the line.
      return {uR"(<u>(.*?)(?:</u>|$))", true, true, true};
    case Kind::LatexMath:
      return {uR"(\\\((.*?)\\\))", false, true, true};
    case Kind::LatexMathMultiLine:
      return {uR"(\ *\\\[((?:.)*?)\\\])", true, true, true};
    case Kind::HighlightedText:
      // A delimiter is a single backtick: neither mark may touch another one on its outer side,
      // and the whole of "``a``" yields no match.
      return plain(uR"(`(?!`)(.+?)(?<!`)`(?!`))");
    case Kind::SourceTag:
      return plain(u"(?:\u3010.*?)?\\[(\\d+?)\\]");
    case Kind::NewLines:
      return plain(u"\n\n+");
    case Kind::BlockQuote:
      // Consecutive quoted lines form one match. Each needs a character after ">", so a line
      // holding just ">" ends the match.
      return {uR"((?:(?:^)\ *>[^\n]+)(?:(?:\n)\ *>[^\n]+)*)", true, true, true};
    // Leading spaces are allowed before the component, so "  ## Title" still gives the hash group
    // "##" and the data group "Title".
    default:
      // Block components without a pattern of their own.
      return {u"^\\ *?" + componentExpString(kind) + u"$", true, true, true};
  }
}

const std::set<MarkdownScope>& componentScopes(Kind kind) {
  static const std::set<MarkdownScope> kAll = {MarkdownScope::content, MarkdownScope::linkLabel,
                                               MarkdownScope::tableCell, MarkdownScope::heading};
  static const std::set<MarkdownScope> kTable = {MarkdownScope::content, MarkdownScope::tableCell,
                                                 MarkdownScope::heading};
  // Tables are the one kind kept out of link labels.
  return kind == Kind::TableMd ? kTable : kAll;
}

namespace {

// Our engine has no dot-all flag; "." outside a class becomes [\s\S], which is what dot-all means.
std::u16string withDotAll(std::u16string_view source) {
  // For example "a.[.]\." becomes "a[\s\S][.]\.": the bare dot is widened, while the dot in the
  // class and the escaped dot stay as they are.
  std::u16string out;
  out.reserve(source.size() + 16);
  bool inClass = false;
  for (std::size_t i = 0; i < source.size(); ++i) {
    char16_t c = source[i];
    // An escape is copied as a pair, so an escaped bracket neither opens nor closes a class. A
    // lone backslash at the end falls through and is copied as it is.
    if (c == u'\\' && i + 1 < source.size()) {
      out += c;
      out += source[++i];
      continue;
    }
    if (inClass) {
      if (c == u']') inClass = false;
    } else if (c == u'[') {
      inClass = true;
    } else if (c == u'.') {
      out += u"[\\s\\S]";
      continue;
    }
    out += c;
  }
  return out;
}

}  // namespace

RegExp compilePattern(const ComponentPattern& p) {
  std::u16string source = p.dotAll ? withDotAll(p.source) : p.source;
  return RegExp(source, p.multiLine, !p.caseSensitive);
}

const RegExp& autolinkRegExp() {
  static const RegExp kPattern = compilePattern(componentPattern(Kind::AutolinkMd));
  return kPattern;
}

MixedFlagAlternation::MixedFlagAlternation(const std::vector<ComponentPattern>& components,
                                           bool caseSensitive) {
  // The engine has one (non-Unicode) mode, so a Unicode-mode component joins the same group list
  // under its own flag value; with none of them there is one group, as with the join.
  std::map<bool, std::u16string> joined;
  // The multiLine, dotAll and caseSensitive settings of the components are overridden here, so
  // members and joined groups run under the same flags. If they differed, a group could report a
  // start at which no member matches.
  for (const ComponentPattern& c : components) {
    ComponentPattern member = c;
    member.multiLine = true;
    member.dotAll = true;
    member.caseSensitive = caseSensitive;
    members_.push_back(compilePattern(member));
    std::u16string& group = joined[c.unicode];
    if (!group.empty()) group += u'|';
    group += c.source;
  }
  for (auto& [unicode, source] : joined)
    groups_.push_back(compilePattern({source, true, caseSensitive, true, unicode}));
}

MixedFlagAlternation::Matches::Matches(const MixedFlagAlternation& owner, std::u16string_view input)
    : owner_(owner),
      input_(input),
      remembered_(owner.groups_.size()),
      exhausted_(owner.groups_.size(), false) {}

// Scans forward and yields matches that do not overlap. With bold and italic on "x **b** *i*", the
// group search finds start 2 and the bold member matches up to 7; the next call searches from 7,
// finds 8, where bold fails and italic matches up to 11.
std::optional<RegExpMatch> MixedFlagAlternation::Matches::next() {
  const int length = static_cast<int>(input_.size());
  while (!done_ && pos_ <= length) {
    std::optional<int> candidate;
    for (std::size_t g = 0; g < owner_.groups_.size(); ++g) {
      if (exhausted_[g]) continue;
      // A remembered match is still the group's earliest one as long as it starts at or after the
      // position, so the search is repeated only once the scan has passed it.
      if (!remembered_[g] || remembered_[g]->start() < pos_) {
        remembered_[g] = owner_.groups_[g].search(input_, pos_);
        if (!remembered_[g]) {
          // The position only grows, so a group with no match from here has none later either.
          exhausted_[g] = true;
          continue;
        }
      }
      int start = remembered_[g]->start();
      if (!candidate || start < *candidate) candidate = start;
    }
    if (!candidate) break;
    for (const RegExp& member : owner_.members_) {
      if (auto m = member.matchAt(input_, *candidate)) {
        // An empty match moves the position one further, since the loop would otherwise return the
        // same match forever.
        pos_ = m->end() == m->start() ? m->end() + 1 : m->end();
        return m;
      }
    }
    // No member accepted this start, so the scan resumes one character later.
    pos_ = *candidate + 1;
  }
  done_ = true;
  return std::nullopt;
}

std::vector<RegExpMatch> MixedFlagAlternation::findAll(std::u16string_view input) const {
  std::vector<RegExpMatch> out;
  Matches it = matches(input);
  while (auto m = it.next()) out.push_back(*m);
  return out;
}

// Tests the one position without searching ahead; when several members fit, the earliest in the
// constructor's order wins.
std::optional<RegExpMatch> MixedFlagAlternation::matchAt(std::u16string_view input,
                                                         int start) const {
  for (const RegExp& member : members_)
    if (auto m = member.matchAt(input, start)) return m;
  return std::nullopt;
}

}  // namespace markdown
