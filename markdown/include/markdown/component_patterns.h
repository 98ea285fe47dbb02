#pragma once
// Regular expressions of the component renderer and the mixed-flag alternation that searches with
// several of them at once.

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "markdown/markdown_theme.h"
#include "zeph_highlight/regexp.h"

namespace markdown {

enum class MarkdownComponentKind {
  CodeBlockMd,
  LatexMathMultiLine,
  NewLines,
  BlockQuote,
  TableMd,
  HTag,
  UnOrderedList,
  OrderedList,
  RadioButtonMd,
  CheckBoxMd,
  HrLine,
  IndentMd,
  InlineDirectiveMd,
  ATagMd,
  ImageMd,
  AutolinkMd,
  StrikeMd,
  BoldMd,
  ItalicMd,
  UnderLineMd,
  LatexMath,
  HighlightedText,
  SourceTag
};

// A component's pattern with its four flags.
struct ComponentPattern {
  std::u16string source;
  bool multiLine = false;
  bool caseSensitive = true;
  bool dotAll = false;
  bool unicode = false;
  bool operator==(const ComponentPattern&) const = default;
};

// The two component lists, in the order in which they are tried.
const std::vector<MarkdownComponentKind>& blockComponents();
const std::vector<MarkdownComponentKind>& inlineComponents();

// The component's `exp`.
ComponentPattern componentPattern(MarkdownComponentKind kind);
// The `expString` of a block component without a pattern of its own (empty for the others).
std::u16string componentExpString(MarkdownComponentKind kind);
const std::set<MarkdownScope>& componentScopes(MarkdownComponentKind kind);

// Compiles a pattern for the engine: dot-all is expressed by rewriting "." outside classes.
zeph::highlight::RegExp compilePattern(const ComponentPattern& pattern);
// AutolinkMd's pattern, compiled once per process.
const zeph::highlight::RegExp& autolinkRegExp();

// Searches with several component patterns at once when they cannot be joined into one.
class MixedFlagAlternation {
 public:
  MixedFlagAlternation(const std::vector<ComponentPattern>& components, bool caseSensitive);

  // Non-overlapping matches, left to right, produced one at a time.
  class Matches {
   public:
    std::optional<zeph::highlight::RegExpMatch> next();

   private:
    friend class MixedFlagAlternation;
    Matches(const MixedFlagAlternation& owner, std::u16string_view input);
    const MixedFlagAlternation& owner_;
    std::u16string_view input_;
    int pos_ = 0;
    std::vector<std::optional<zeph::highlight::RegExpMatch>> remembered_;
    std::vector<bool> exhausted_;
    bool done_ = false;
  };

  Matches matches(std::u16string_view input) const { return Matches(*this, input); }
  std::vector<zeph::highlight::RegExpMatch> findAll(std::u16string_view input) const;
  std::optional<zeph::highlight::RegExpMatch> matchAt(std::u16string_view input,
                                                      int start = 0) const;
  std::size_t groupCount() const { return groups_.size(); }

 private:
  std::vector<zeph::highlight::RegExp> members_;
  std::vector<zeph::highlight::RegExp> groups_;
};

}  // namespace markdown
