// Shared machinery of the package emulations: command tables and the argument reader.
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "zeph_latex/macros/expander.h"

namespace zeph::latex::pkg {

// A builder's output item: source text, an argument read, or ready tokens.
using Piece = std::variant<std::u16string, MacroArgument, TokenList>;
using Pieces = std::vector<Piece>;

// Values read for one invocation, one per specifier of the signature.
struct Args {
  std::vector<std::variant<std::monostate, bool, MacroArgument>> values;
  bool flag(std::size_t i) const;
  // Present argument at i, or null.
  const MacroArgument* opt(std::size_t i) const;
  const MacroArgument& operator[](std::size_t i) const;
};

using Builder = std::function<Pieces(const Args&)>;
// For builders that must read further input themselves or look at the macro table.
using ExpanderBuilder = std::function<Pieces(MacroExpander&, const Token&, const Args&)>;

MacroPtr xparse(std::u16string_view signature, Builder builder);
MacroPtr xparse(std::u16string_view signature, ExpanderBuilder builder);
// Reads the signature's arguments from the raw stream; `end` moves to the last one's end.
Args readArgs(MacroExpander& ex, std::u16string_view signature, int& end);

// With an expander, texts longer than its remaining token budget raise LimitExceeded.
TokenList out(const Token& command, int end, const Pieces& pieces,
              const MacroExpander* ex = nullptr);
// out() of a single text, without building the pieces.
TokenList outText(const Token& command, int end, const std::u16string& text,
                  const MacroExpander* ex = nullptr);
// outText() of the text in braces; the closing brace is left out when the input was cut short.
TokenList outGrouped(const Token& command, int end, const std::u16string& text, bool close,
                     const MacroExpander* ex = nullptr);
// Texts longer than this are lexed afresh each time, so the cache stays small.
constexpr std::size_t kLexCacheText = 512;
// Appends the tokens of a text the lexer reads without looking ahead past a token (ASCII and a
// few unit symbols, no comment, tab, line break or \verb), each with `span`; false, and nothing
// added, otherwise.
bool lexPlain(std::u16string_view text, SourceSpan span, TokenList& to);
// Cached tokens of a short text; the reference lasts until the next call.
const TokenList& lexed(std::u16string_view text);

// Lets tables keyed by std::u16string be searched with a view, without a temporary key.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::u16string_view s) const noexcept {
    return std::hash<std::u16string_view>()(s);
  }
};
MacroArgument until(MacroExpander& ex, char16_t open, char16_t close);
bool nextIs(MacroExpander& ex, char16_t c);
bool star(MacroExpander& ex);
std::u16string text(const TokenList& tokens);
// What text(ex.readArgument()) gives, with the argument's end and whether it was cut short,
// read without keeping the argument's tokens.
struct ArgumentText {
  std::u16string text;
  int end = 0;
  bool incomplete = false;
};
ArgumentText readArgumentText(MacroExpander& ex);
inline std::u16string text(const MacroArgument& a) {
  return text(a.tokens);
}
Pieces grp(const MacroArgument* a, std::u16string_view open, std::u16string_view close);
std::vector<std::u16string> splitCommas(std::u16string_view text);

// Appends every piece of `more` to `to`.
inline void add(Pieces& to, Pieces more) {
  if (to.empty()) {
    to = std::move(more);
    return;
  }
  // Builders add a few pieces at a time: grow geometrically, not by each call's count, and
  // leave room for the closing piece most of them add next.
  if (to.capacity() < to.size() + more.size())
    to.reserve(std::max(2 * to.capacity(), to.size() + more.size() + 1));
  for (auto& p : more) to.push_back(std::move(p));
}

// A command table in insertion order (the order the name lists report).
struct PackageTable {
  std::vector<std::u16string> names;
  MacroMap map;
  void add(const std::u16string& name, MacroPtr def) {
    if (map.insert_or_assign(name, def).second) names.push_back(name);
  }
  MacroPtr get(const std::u16string& name) const {
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
  }
};

MacroPtr fixedBody(std::u16string_view body, int numArgs = 0);

// ---- physics
PackageTable physicsCommands();
const PackageTable& physicsTable();  // built once for the default options
Pieces braces(bool star, const std::u16string* size, std::u16string_view open,
              std::u16string_view close, Pieces content);
Pieces fbraces(bool star, const std::u16string* size, std::u16string_view open,
               std::u16string_view close, std::u16string_view prefix, Pieces content);
Pieces argParens(Pieces content);

// ---- mhchem
std::u16string ceToTex(std::u16string_view text);
std::u16string puToTex(std::u16string_view text);
// A command that reads the arguments of a signature and expands to nothing.
MacroPtr ignoreArguments(std::u16string_view signature);

// ---- derivative
std::u16string dvRubber(std::u16string_view value);
std::vector<std::pair<std::u16string, std::optional<std::u16string>>> dvKeyvals(
    std::u16string_view text);
std::u16string dvMixedOrderForTests(const std::vector<std::u16string>& orders);

// ---- commath and interval
void addCommath(PackageTable& t);
void addInterval(PackageTable& t);
void addColors(PackageTable& t);
void addDiffcoeff(PackageTable& t);
std::size_t diffcoeffDefaultCount();
std::size_t diffcoeffVariantCount();
std::size_t diffcoeffVariantRowCount();
// The package table's names in order (diffcoeff's entry points included).
const std::vector<std::u16string>& packageMacroNames();
void addDelimitersAndCodes(PackageTable& t);
void addPackageEnvironments(PackageTable& t);

// ---- colours
MacroPtr colorDefinition(bool provide, bool let);
// Shared by the built-in map and the package table, so both name one definition.
const MacroPtr& providecolorDefinition();

// ---- the other tables
const PackageTable& mhchemTable();
const PackageTable& siunitxTable();
const PackageTable& packageMacros();         // mathtools, amsmath extras, diffcoeff, ...
const PackageTable& overPhysicsFallbacks();  // commath's \abs, \norm, \eval
const PackageTable& derivativeMacros();
std::vector<std::pair<std::u16string, MacroPtr>> fallbackTable();
const std::vector<std::pair<const char16_t*, const char16_t*>>& fallbackOperatorNames();

}  // namespace zeph::latex::pkg
