#pragma once

// The environment table and the readers behind \begin: arrays, column specifications, rules,
// lists, proof trees and diagrams. Internal to the library.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "parser/latex_parser.h"

namespace zeph::latex {

enum class EnvArgument { none, columnSpec, count };
enum class ListKind { bullet, number, description };

// How one environment is read; one immutable entry per name, shared by all parses.
struct EnvSpec {
  ArrayKind kind = ArrayKind::array;
  std::optional<std::vector<ColumnPtr>> columns;
  std::optional<std::u16string> left, right;
  std::optional<MathStyle> style;
  bool numbered = false;
  bool numberLast = false;
  EnvArgument argument = EnvArgument::none;
  bool alignOption = false;
  bool textCells = false;
  bool widthArgument = false;
  bool skipOption = false;
  bool dropBlankRows = false;
  std::optional<std::u16string> nodeEnv;
  std::vector<int> textColumns;
  std::optional<ListKind> listKind;
  bool takesPosition = false;
};

// The table, in insertion order, and its lookup (exact, case-sensitive names).
const std::vector<std::pair<std::u16string, EnvSpec>>& environments();
const EnvSpec* findEnvironment(std::u16string_view name);

// How the array reader is asked to read one body.
struct ArrayRequest {
  const EnvSpec* spec = nullptr;
  std::optional<MathStyle> style;
  bool untilBrace = false;  // the body ends at an unmatched }
  bool untilEnd = false;    // the body may run to the end of the input
  std::optional<std::vector<ColumnPtr>> columnsGiven;
  std::optional<std::u16string> position;
};

// The span from a token's start to `end` (or to the token's end when `end` lies before it).
SourceSpan spanFrom(const Token& token, int end);

// Column specifications and the small arguments of arrays.
std::vector<ColumnPtr> readColumnSpec(LatexParser& p);
std::vector<ColumnPtr> resolveFlexibleColumns(const std::vector<ColumnPtr>& columns,
                                              std::optional<Dimension> tableWidth);
std::optional<std::u16string> readPositionOption(LatexParser& p);
TokenList rawTokenGroup(LatexParser& p);
std::u16string tokenText(const TokenList& tokens);
std::u16string tokenText(std::span<const Token> tokens);
int alignColumnCount(const std::vector<ColumnPtr>& columns);
// A decimal integer with an optional sign; values past the 32-bit range saturate.
std::optional<long long> saturatingInt(std::u16string_view text);

// Rules between rows.
std::vector<HLine> readHLines(LatexParser& p);

// Cells.
RowPtr trimText(const RowPtr& row);
// An optional "[...]" row in text (a title or an item's own label), trimmed; null when none.
RowPtr optionalBracketRow(LatexParser& p);
bool isEmptyCell(const NodePtr& node);
bool isFillSpace(const MathNode& node);

// Arrays built from another: kind, rows, columns, rules, style and stretch.
void copyArrayBody(ArrayNode& to, const ArrayNode& from);
// After an \end taken at `endSpan`: reads its name, reports one that does not close `env`, and
// sets `end` to where the next token starts. False when the input ends inside the name.
bool closeEnvironment(LatexParser& p, std::u16string_view env, SourceSpan endSpan, int& end);

// The readers the dispatch of \begin calls.
NodePtr listNode(LatexParser& p, const Token& token, const std::u16string& name,
                 const EnvSpec& entry);
NodePtr empheqNode(LatexParser& p, const Token& token);
NodePtr minipageNode(LatexParser& p, const Token& token, const EnvSpec& entry);
NodePtr mathEnvironment(LatexParser& p, const Token& token);
NodePtr proofNode(LatexParser& p, const Token& token);
NodePtr proofTreeNode(LatexParser& p, const Token& token);
NodePtr tikzcdNode(LatexParser& p, const Token& token);

// List labels.
std::u16string listLabel(ListKind kind, int n, int depth);
std::u16string romanLower(int n);
std::u16string alphaLower(int n);

// Restores the parser's mode on every way out.
struct ModeGuard {
  LatexParser& p;
  Mode saved;
  explicit ModeGuard(LatexParser& parser) : p(parser), saved(parser.mode_) {}
  ~ModeGuard() { p.setMode(saved); }
  ModeGuard(const ModeGuard&) = delete;
  ModeGuard& operator=(const ModeGuard&) = delete;
};

// One macro group, closed on every way out.
struct GroupGuard {
  MacroTable& t;
  explicit GroupGuard(MacroTable& table) : t(table) { t.beginGroup(); }
  ~GroupGuard() { t.endGroup(); }
  GroupGuard(const GroupGuard&) = delete;
  GroupGuard& operator=(const GroupGuard&) = delete;
};

}  // namespace zeph::latex
