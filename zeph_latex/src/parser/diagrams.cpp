// Proof trees (bussproofs) and commutative diagrams (tikz-cd).

#include <charconv>
#include <cmath>
#include <span>

#include "parser/environments.h"
#include "zeph_latex/front/colors.h"

namespace zeph::latex {

namespace {

// ---- proof trees

const std::vector<std::pair<std::u16string_view, int>>& inferences() {
  // Each name is paired with the number of premises it takes off the stack; 0 marks an axiom. The
  // ending of the name matters as well: proofTreeNode reads a text argument for names ending in C
  // and a $…$ formula for the others, so a new name must follow that pattern.
  static const std::vector<std::pair<std::u16string_view, int>> v{
      {u"\\AxiomC", 0},         {u"\\AXC", 0},
      {u"\\UnaryInfC", 1},      {u"\\UIC", 1},
      {u"\\BinaryInfC", 2},     {u"\\BIC", 2},
      {u"\\TrinaryInfC", 3},    {u"\\TIC", 3},
      {u"\\QuaternaryInfC", 4}, {u"\\QuinaryInfC", 5},
      {u"\\Axiom", 0},          {u"\\AX", 0},
      {u"\\UnaryInf", 1},       {u"\\UI", 1},
      {u"\\BinaryInf", 2},      {u"\\BI", 2},
      {u"\\TrinaryInf", 3},     {u"\\TI", 3},
      {u"\\QuaternaryInf", 4},  {u"\\QuinaryInf", 5}};
  return v;
}

// Used only to recognise a half-typed command at the end of the input. The inference names are
// copied from inferences(), so just the remaining commands are listed here. A command handled in
// proofTreeNode but absent from this list would lack that treatment.
const std::vector<std::u16string_view>& proofCommands() {
  static const std::vector<std::u16string_view> v = [] {
    std::vector<std::u16string_view> out;
    for (const auto& [n, k] : inferences()) out.push_back(n);
    for (auto n : {u"\\LeftLabel",
                   u"\\LL",
                   u"\\RightLabel",
                   u"\\RL",
                   u"\\singleLine",
                   u"\\doubleLine",
                   u"\\noLine",
                   u"\\solidLine",
                   u"\\dashedLine",
                   u"\\dottedLine",
                   u"\\alwaysSingleLine",
                   u"\\alwaysDoubleLine",
                   u"\\alwaysNoLine",
                   u"\\alwaysSolidLine",
                   u"\\alwaysDashedLine",
                   u"\\alwaysDottedLine",
                   u"\\rootAtTop",
                   u"\\alwaysRootAtTop",
                   u"\\rootAtBottom",
                   u"\\alwaysRootAtBottom",
                   u"\\DisplayProof",
                   u"\\DP",
                   u"\\EnableBpAbbreviations",
                   u"\\centerAlignProof",
                   u"\\normalAlignProof",
                   u"\\bottomAlignProof",
                   u"\\kernHyps",
                   u"\\insertBetweenHyps"})
      out.push_back(n);
    return out;
  }();
  return v;
}

std::shared_ptr<const TextGroupNode> textGroup(const NodePtr& node) {
  RowPtr row = LatexParser::asRow(node);
  auto g = newNode<TextGroupNode>(row->span);
  g->body = row;
  return g;
}

// The conclusion of \Axiom-style commands: $…$ with an optional \fCenter mark.
std::pair<RowPtr, NodePtr> centredFormula(LatexParser& p, const Token& token) {
  // Without a $ the conclusion is an ordinary math argument and there is no part before the centre
  // mark, so the first half of the pair is null.
  p.x_->skipRawSpaces();
  if (!isCharToken(p.x_->peekRaw(), u'$')) return {nullptr, p.mathArgument(token)};
  p.x_->dropRaw();
  // \fCenter is redefined for this formula only; the guard restores the earlier meaning on every
  // return.
  GroupGuard group(p.table_);
  const bool own = p.table_.hasUserDefinition(u"\\fCenter");
  // The user's meaning must be saved under another name before \fCenter is replaced. The new macro
  // expands to that saved name and then the marker; if it expanded to \fCenter itself, it would
  // call itself without end.
  if (own) p.table_.set(u"\\bp@fCenter", p.table_[u"\\fCenter"]);
  TokenList body;
  if (own) body.emplace_back(TokenKind::controlWord, u"\\bp@fCenter", token.span);
  // The marker is a private-use character on which the first parseRow is told to stop. With
  // \fCenter defined as \vdash, the formula $A \fCenter B$ is read as A \vdash, marker, B, so
  // before holds A and the turnstile, and conclusion holds B.
  body.emplace_back(TokenKind::character, u"\uE000", token.span);
  p.table_.set(u"\\fCenter", std::make_shared<TokenMacro>(0, body));
  Stops s;
  s.closer = u"$";
  s.stopChar = u"\uE000";
  auto [first, stop] = p.parseRow(s);
  RowPtr before;
  RowPtr conclusion = first;
  // The marker must be dropped before the second row is parsed. If no marker turned up, the first
  // row is the whole conclusion and before stays null.
  if (isChar(stop, u'\uE000')) {
    p.drop();
    Stops d;
    d.closer = u"$";
    auto second = p.parseRow(d);
    before = first;
    conclusion = second.first;
    stop = second.second;
  }
  if (isCharToken(stop, u'$')) {
    p.drop();
  } else {
    // The closing $ is missing, which is reported at the token that ended the row. That token
    // stays in the input, and the rows read so far are still returned.
    p.incomplete(u"$", stop.span);
  }
  return {before, conclusion};
}

}  // namespace

NodePtr proofTreeNode(LatexParser& p, const Token& token) {
  ModeGuard mode(p);
  p.setMode(Mode::math);
  GroupGuard group(p.table_);
  // The proof is evaluated like postfix notation: an axiom pushes a step, and an inference takes
  // its premises off the top and pushes itself. What is left at the end are the roots.
  std::vector<ProofStep> stack;
  std::shared_ptr<const TextGroupNode> nextLeft, nextRight;
  // The rule and line of the next inference; none pending when the flags are clear.
  ProofRule nextRule = ProofRule::single;
  DiagramLine nextLine = DiagramLine::solid;
  bool hasNextRule = false, hasNextLine = false;
  ProofRule defaultRule = ProofRule::single;
  DiagramLine defaultLine = DiagramLine::solid;
  bool rootAtTop = false, incomplete = false;
  // Assumes the tree runs to the end of the source. closeEnvironment receives the variable and can
  // replace it with the real end.
  int end = p.sourceEnd();
  for (;;) {
    p.skipSpaces();
    Token t = p.peek();
    if (t.kind == TokenKind::eof) {
      p.incomplete(u"\\end{prooftree}", t.span);
      incomplete = true;
      break;
    }
    // Refers to the local copy t, so the name remains valid after p.drop has moved the parser on.
    const auto& n = t.text;
    if (t.isControl() && n == u"\\end") {
      const SourceSpan endSpan = t.span;
      p.drop();
      // A false result means the environment was not closed properly, so the node is marked
      // incomplete; the loop ends in both cases.
      if (!closeEnvironment(p, u"prooftree", endSpan, end)) incomplete = true;
      break;
    }
    if (!t.isControl()) {
      if (isCharToken(t, u'&')) {
        p.drop();
        continue;
      }
    } else {
      auto inf = std::find_if(inferences().begin(), inferences().end(),
                              [&](const auto& e) { return e.first == n; });
      if (inf != inferences().end()) {
        p.drop();
        const int premises = inf->second;
        ProofStep step;
        step.command = n;
        // The C commands such as \AxiomC take a text argument, which is wrapped as a text group.
        // The others, such as \Axiom, take a formula that can be split at \fCenter.
        if (n.ends_with(u'C')) {
          step.conclusion = textGroup(p.textArgument(t));
        } else {
          auto [before, conclusion] = centredFormula(p, t);
          step.before = before;
          step.conclusion = conclusion;
        }
        // Takes at most what the stack holds. For \BinaryInfC with one step on the stack k is 1: a
        // warning says that 2 premises are needed and only 1 is available, and the step is built
        // with that one. The limit also keeps stack.end() - k inside the vector.
        const int k = std::min<int>(premises, static_cast<int>(stack.size()));
        if (k < premises) {
          p.diagnostics_.push_back(Diagnostic{
              "proofStackUnderflow",
              n + u" needs " + numberText(premises) + u" premises; " +
                  (k == 0 ? std::u16string(u"none are") : u"only " + numberText(k)) + u" available",
              t.span, Severity::warning});
        }
        // Moves the top k steps in stack order, so the premise written first stays leftmost. The
        // resize after it removes the emptied shells and has to come second, because it would
        // otherwise destroy the premises.
        step.premises.assign(std::make_move_iterator(stack.end() - k),
                             std::make_move_iterator(stack.end()));
        stack.resize(stack.size() - static_cast<std::size_t>(k));
        // Axioms draw no inference line, so they leave pending labels and line settings alone. A
        // \RightLabel written before an axiom is therefore still there for the next real
        // inference. Once used, the settings are cleared and the defaults apply again.
        if (premises > 0) {
          step.left = std::move(nextLeft);
          step.right = std::move(nextRight);
          step.rule = hasNextRule ? nextRule : defaultRule;
          step.line = hasNextLine ? nextLine : defaultLine;
          nextLeft.reset();
          nextRight.reset();
          hasNextRule = hasNextLine = false;
        }
        stack.push_back(std::move(step));
        continue;
      }
      auto simple = [&](std::u16string_view name) { return n == name; };
      if (simple(u"\\LeftLabel") || simple(u"\\LL")) {
        p.drop();
        // A second label on the same side before an inference replaces the first, since only one
        // is kept per side.
        nextLeft = textGroup(p.textArgument(t));
        continue;
      }
      if (simple(u"\\RightLabel") || simple(u"\\RL")) {
        p.drop();
        nextRight = textGroup(p.textArgument(t));
        continue;
      }
      bool handled = true;
      // The plain forms set a value for the next inference only, with a flag saying that it is
      // pending. The always forms change the default and leave the pending value alone, so after
      // \noLine \alwaysDoubleLine the next inference has no line and later ones have two.
      if (n == u"\\singleLine") {
        nextRule = ProofRule::single;
        hasNextRule = true;
      } else if (n == u"\\doubleLine") {
        nextRule = ProofRule::double_;
        hasNextRule = true;
      } else if (n == u"\\noLine") {
        nextRule = ProofRule::none;
        hasNextRule = true;
      } else if (n == u"\\solidLine") {
        nextLine = DiagramLine::solid;
        hasNextLine = true;
      } else if (n == u"\\dashedLine") {
        nextLine = DiagramLine::dashed;
        hasNextLine = true;
      } else if (n == u"\\dottedLine") {
        nextLine = DiagramLine::dotted;
        hasNextLine = true;
      } else if (n == u"\\alwaysSingleLine") {
        defaultRule = ProofRule::single;
      } else if (n == u"\\alwaysDoubleLine") {
        defaultRule = ProofRule::double_;
      } else if (n == u"\\alwaysNoLine") {
        defaultRule = ProofRule::none;
      } else if (n == u"\\alwaysSolidLine") {
        defaultLine = DiagramLine::solid;
      } else if (n == u"\\alwaysDashedLine") {
        defaultLine = DiagramLine::dashed;
      } else if (n == u"\\alwaysDottedLine") {
        defaultLine = DiagramLine::dotted;
      } else if (n == u"\\rootAtTop" || n == u"\\alwaysRootAtTop") {
        // The orientation belongs to the whole tree, not to one step, so the last such command
        // decides. The always forms do the same as the plain ones here.
        rootAtTop = true;
      } else if (n == u"\\rootAtBottom" || n == u"\\alwaysRootAtBottom") {
        rootAtTop = false;
      } else {
        // These commands, the row ends and \par are accepted and skipped without any effect on the
        // tree, so they cause no warning.
        handled = n == u"\\DisplayProof" || n == u"\\DP" || n == u"\\EnableBpAbbreviations" ||
                  n == u"\\centerAlignProof" || n == u"\\normalAlignProof" ||
                  n == u"\\bottomAlignProof" || n == u"\\\\" || n == u"\\cr" || n == u"\\par";
      }
      if (handled) {
        p.drop();
        continue;
      }
      if (n == u"\\kernHyps" || n == u"\\insertBetweenHyps") {
        p.drop();
        // The argument is read and thrown away. If it stayed in the input, its contents would be
        // parsed as a stray atom and draw a warning.
        p.rawStringArg();
        continue;
      }
      // Handles a command that is still being typed: \Unary at the end of the input is a prefix of
      // \UnaryInfC, so the tree is marked incomplete and the loop ends without a diagnostic. The
      // size test demands a longer name, because complete names were dealt with above.
      if (p.typedAtEnd(t)) {
        const bool prefix =
            std::any_of(proofCommands().begin(), proofCommands().end(),
                        [&](auto c) { return c.size() > n.size() && c.substr(0, n.size()) == n; });
        if (prefix) {
          p.drop();
          incomplete = true;
          break;
        }
      }
    }
    // Anything that is not a proof command is parsed as an ordinary atom, which moves past it, and
    // is then left out of the tree.
    NodePtr atom = p.parseAtom();
    Token after = p.peek();
    if (!atom) {
      // A null atom can mean that a command produced nothing or that nothing was consumed. If the
      // next token has the same span, text and kind as before, no progress was made, so it is
      // popped by hand; without this the loop would run forever.
      if (after.span == t.span && after.text == t.text && after.kind == t.kind) p.pop();
      continue;
    }
    // An error node gets no second message, as parsing it is expected to have produced its own;
    // other stray content draws a warning.
    if (!dynamic_cast<const ErrorNode*>(atom.get())) {
      p.diagnostics_.push_back(Diagnostic{"unexpectedInProof",
                                          u"Only bussproofs commands belong in a prooftree",
                                          atom->span, Severity::warning});
    }
  }
  auto node = newNode<ProofTreeNode>(spanFrom(token, end));
  // A complete proof leaves one root. Steps that no inference has joined are all kept, in the
  // order they were pushed.
  node->roots = std::move(stack);
  node->rootAtTop = rootAtTop;
  node->incomplete = incomplete;
  return node;
}

// ---- commutative diagrams

namespace {

bool isBlank16(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Joins words with one space each and drops blanks at both ends, so an option broken across lines
// still matches its name: bend, newline, left becomes bend left. A blank run is written only when
// another character follows, which is why a trailing one disappears.
std::u16string collapse(std::u16string_view s) {
  std::u16string out;
  bool blank = false;
  for (char16_t c : s) {
    if (isBlank16(c)) {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) out += u' ';
    blank = false;
    out += c;
  }
  return out;
}

// Splits at commas that are outside braces and double quotes; pieces are trimmed and empty ones
// dropped. The text "a,b", sep={1em,2em}, , dashed gives three pieces, with the quotes and braces
// still in place. A quote inside braces does not count as one.
std::vector<std::u16string> splitKeys(std::u16string_view text) {
  std::vector<std::u16string> out;
  std::u16string cur;
  int depth = 0;
  bool quoted = false;
  auto flush = [&] {
    std::u16string t = trim(cur);
    if (!t.empty()) out.push_back(std::move(t));
    cur.clear();
  };
  for (char16_t c : text) {
    if (c == u'{') ++depth;
    if (c == u'}') --depth;
    if (c == u'"' && depth == 0) quoted = !quoted;
    if (c == u',' && depth == 0 && !quoted) {
      flush();
      continue;
    }
    cur += c;
  }
  flush();
  return out;
}

std::pair<std::u16string, std::optional<std::u16string>> keyValue(std::u16string_view text) {
  const std::size_t eq = text.find(u'=');
  // A key without an equals sign has no value at all, which callers keep apart from an empty
  // value.
  if (eq == std::u16string_view::npos) return {collapse(trim(text)), std::nullopt};
  std::u16string value = trim(text.substr(eq + 1));
  // Strips one pair of enclosing braces, so row sep={2em,between origins} yields 2em,between
  // origins, which separation can then split at the comma.
  if (value.size() >= 2 && value.front() == u'{' && value.back() == u'}')
    value = value.substr(1, value.size() - 2);
  return {collapse(trim(text.substr(0, eq))), value};
}

// Accepts a finite number only when it fills the whole text. So 30 is read, while 3pt gives
// nullopt and lets the caller try it as a length.
std::optional<double> parseDiagramNumber(std::u16string_view text) {
  std::string ascii;
  for (char16_t c : trim(text)) {
    if (c > 0x7F) return std::nullopt;
    ascii.push_back(static_cast<char>(c));
  }
  // std::from_chars does not accept a leading plus sign, so it is removed first.
  if (!ascii.empty() && ascii.front() == '+') ascii.erase(0, 1);
  double v = 0;
  auto r = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
  // The end pointer test refuses trailing text, and isfinite refuses inf and nan, both of which
  // from_chars can parse.
  if (ascii.empty() || r.ec != std::errc() || r.ptr != ascii.data() + ascii.size() ||
      !std::isfinite(v))
    return std::nullopt;
  return v;
}

// Returns the distance and whether it is measured between origins. Each named size holds a row
// value and a column value in em: small gives 0.9 for rows and 1.2 for columns. The size is
// expected in the first piece, while between origins may stand in any piece.
std::pair<std::optional<Dimension>, bool> separation(std::u16string_view text, bool rows) {
  static const std::pair<std::u16string_view, std::pair<double, double>> sizes[] = {
      {u"tiny", {0.45, 0.6}},  {u"small", {0.9, 1.2}}, {u"scriptsize", {1.35, 1.8}},
      {u"normal", {1.8, 2.4}}, {u"large", {2.7, 3.6}}, {u"huge", {3.6, 4.8}}};
  auto pieces = splitKeys(text);
  bool between = std::find(pieces.begin(), pieces.end(), u"between origins") != pieces.end();
  if (pieces.empty()) return {std::nullopt, between};
  for (const auto& [name, v] : sizes)
    if (pieces[0] == name) return {Dimension(rows ? v.first : v.second, LengthUnit::em), between};
  return {parseDimension(pieces[0]), between};
}

std::u16string optionText(std::span<const Token> tokens) {
  return collapse(trim(tokenText(tokens)));
}

// An empty text is not a direction; without that test the loop would accept it and an empty option
// would count as a move.
bool directionLetters(std::u16string_view s) {
  if (s.empty()) return false;
  for (char16_t c : s)
    if (c != u'r' && c != u'l' && c != u'u' && c != u'd') return false;
  return true;
}

// Each letter moves one cell, so rrd goes two columns right and one row down. The size of the grid
// is not known here, so the result can lie outside it.
void moveByLetters(std::u16string_view letters, int& row, int& col) {
  for (char16_t c : letters) {
    if (c == u'd') ++row;
    if (c == u'u') --row;
    if (c == u'r') ++col;
    if (c == u'l') --col;
  }
}

// Reads a cell name in one of two forms. Row-column such as 2-3 counts from one in the source and
// from zero here, giving row 1 and column 2. Letters such as rd are counted from the row and
// column passed in, which are copies, so the caller's values do not change. Other text gives
// nullopt.
std::optional<std::pair<int, int>> cellOf(std::u16string_view text, int row, int col) {
  const std::size_t dash = text.find(u'-');
  if (dash != std::u16string_view::npos) {
    auto r = saturatingInt(text.substr(0, dash));
    auto c = saturatingInt(text.substr(dash + 1));
    // Refuses a sign in front of either number, so only plain counts are taken as a cell name.
    if (r && c && text[0] != u'-' && text[0] != u'+' && text[dash + 1] != u'-' &&
        text[dash + 1] != u'+')
      return std::make_pair(static_cast<int>(*r - 1), static_cast<int>(*c - 1));
    return std::nullopt;
  }
  if (!directionLetters(text)) return std::nullopt;
  moveByLetters(text, row, col);
  return std::make_pair(row, col);
}

// What an arrow command leaves behind while its cell is being parsed: tokens only, nothing
// interpreted. resolveArrow turns it into a DiagramArrow once the whole grid has been read. An
// unset direction means that the older {r}{label} syntax was not used.
struct PendingArrow {
  Token command;
  int row = 0, column = 0;
  TokenList options;
  int end = 0;
  std::optional<TokenList> direction;
  std::vector<std::pair<TokenList, TokenList>> labels;
};

// Position of the cell being parsed plus the arrows found so far. tikzcdNode moves the position,
// and the arrow macros read it and append, so both must work on the same object.
struct DiagramState {
  int row = 0, column = 0;
  std::vector<PendingArrow> arrows;
};

// Returns a narrower view of the same tokens. Nothing is copied, so the result is valid only while
// the underlying list exists.
std::span<const Token> trimSpaces(std::span<const Token> t) {
  while (!t.empty() && t.back().kind == TokenKind::space) t = t.first(t.size() - 1);
  while (!t.empty() && t.front().kind == TokenKind::space) t = t.subspan(1);
  return t;
}

// Parses the tokens of a label by wrapping them in braces, pushing them back into the input and
// reading exactly one math argument. The group is consumed whole, so the input behind it is not
// disturbed.
NodePtr labelMath(LatexParser& p, const TokenList& tokens, SourceSpan open, SourceSpan close) {
  TokenList all;
  all.reserve(tokens.size() + 2);
  all.emplace_back(TokenKind::character, u"{", open);
  all.insert(all.end(), tokens.begin(), tokens.end());
  all.emplace_back(TokenKind::character, u"}", close);
  p.x_->pushAll(std::move(all));
  Token at(TokenKind::controlWord, u"\\arrow", open);
  NodePtr n = p.mathArgument(at);
  // The braces were added here and are not the author's, so the row is rebuilt without the braced
  // flag.
  if (auto* r = dynamic_cast<const RowNode*>(n.get()); r && r->braced)
    return makeRow(r->span, r->items);
  return n;
}

struct LabelSource {
  TokenList tokens;
  std::vector<std::u16string> options;
};

DiagramArrow resolveArrow(LatexParser& p, const PendingArrow& pa,
                          const std::vector<std::u16string>& envArrows,
                          const std::vector<std::u16string>& envLabels) {
  DiagramArrow a;
  // 1. Split the option tokens; the pieces are read in place.
  std::vector<std::span<const Token>> pieces;
  {
    // Splits by the same rule as splitKeys, but over tokens, so that label tokens keep their
    // source spans. The pieces are views into pa.options, which outlives them in this function.
    const std::span<const Token> options(pa.options);
    std::size_t start = 0;
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < options.size(); ++i) {
      const Token& t = options[i];
      if (isCharToken(t, u'{')) ++depth;
      if (isCharToken(t, u'}')) --depth;
      if (isCharToken(t, u'"') && depth == 0) quoted = !quoted;
      if (isCharToken(t, u',') && depth == 0 && !quoted) {
        pieces.push_back(options.subspan(start, i - start));
        start = i + 1;
      }
    }
    // The part after the last comma. It is empty when there are no options or a comma comes last,
    // and the loop below skips empty pieces.
    pieces.push_back(options.subspan(start));
  }
  std::vector<LabelSource> labels;
  std::vector<std::u16string> own;
  std::optional<std::u16string> direction;
  for (std::span<const Token> whole : pieces) {
    const std::span<const Token> piece = trimSpaces(whole);
    if (piece.empty()) continue;
    if (isCharToken(piece[0], u'"')) {
      LabelSource l;
      std::size_t i = 1;
      int depth = 0;
      // Finds the closing quote at brace depth 0, so a quote inside braces belongs to the label.
      // If no closing quote exists, i stops at the end of the piece and everything after the
      // opening quote becomes the label; the std::min below then keeps the subspan within range.
      for (; i < piece.size(); ++i) {
        if (isCharToken(piece[i], u'{')) ++depth;
        if (isCharToken(piece[i], u'}')) --depth;
        if (isCharToken(piece[i], u'"') && depth == 0) break;
      }
      l.tokens.assign(piece.begin() + 1, piece.begin() + static_cast<long>(i));
      const std::span<const Token> restTokens = piece.subspan(std::min(i + 1, piece.size()));
      std::u16string rest = trim(tokenText(restTokens));
      // A label may be followed by an apostrophe and by options in braces. For "f"'{near start}
      // the tokens are f and the options are ' and near start.
      if (!rest.empty() && rest[0] == u'\'') {
        l.options.push_back(u"'");
        rest = trim(std::u16string_view(rest).substr(1));
      }
      if (rest.size() >= 2 && rest.front() == u'{' && rest.back() == u'}')
        rest = rest.substr(1, rest.size() - 2);
      for (auto& k : splitKeys(rest)) l.options.push_back(std::move(k));
      labels.push_back(std::move(l));
      continue;
    }
    std::u16string text = optionText(piece);
    // The first piece made only of direction letters is the direction; a later one is kept as an
    // ordinary option. So r, "f", dashed gives direction r, one label, and dashed in own.
    if (!direction && directionLetters(text)) {
      direction = std::move(text);
    } else {
      own.push_back(std::move(text));
    }
  }
  // 2. Old syntax.
  if (pa.direction) {
    std::u16string text = optionText(*pa.direction);
    if (directionLetters(text)) {
      // A direction given in braces replaces one found among the bracket options. Text that is not
      // a direction is kept as a further option instead of being lost.
      direction = text;
    } else if (!text.empty()) {
      own.push_back(text);
    }
  }
  for (const auto& [opts, tokens] : pa.labels) {
    LabelSource l;
    l.tokens = tokens;
    l.options = splitKeys(tokenText(opts));
    labels.push_back(std::move(l));
  }
  // 3, 4. Defaults and options.
  a.fromRow = pa.row;
  a.fromColumn = pa.column;
  std::optional<std::pair<int, int>> target;
  bool phantom = false;
  std::vector<std::u16string> labelOptions;
  std::vector<std::u16string_view> all;
  all.reserve(envArrows.size() + own.size());
  // Options of the environment come first and the arrow's own come after, and they are applied in
  // that order, so the arrow's own settings win. The entries are views, so own must not change
  // until the loop is done.
  all.insert(all.end(), envArrows.begin(), envArrows.end());
  all.insert(all.end(), own.begin(), own.end());
  for (const std::u16string_view text : all) {
    auto [key, value] = keyValue(text);
    const std::u16string_view k = key;  // literal tests check the length first
    // An unset tip leaves that end as it was, so options can be combined: hook followed by two
    // heads gives a hook at the tail and a double head. The double line can only be switched on
    // here, so a later option does not remove it.
    auto tips = [&](std::optional<DiagramTip> tail, std::optional<DiagramTip> head,
                    bool dbl = false) {
      if (tail) a.tail = *tail;
      if (head) a.head = *head;
      if (dbl) a.double_ = true;
    };
    using T = DiagramTip;
    if ((k == u"to" || k == u"from") && value) {
      // Letters in to and from are counted from the cell that contains the arrow. A value that
      // names no cell is ignored.
      if (auto c = cellOf(*value, pa.row, pa.column)) {
        if (k == u"to") {
          target = c;
        } else {
          a.fromRow = c->first;
          a.fromColumn = c->second;
        }
      }
    } else if (k == u"rightarrow" || k == u"->") {
      tips(T::none, T::arrow);
    } else if (k == u"leftarrow" || k == u"<-") {
      tips(T::arrow, T::none);
    } else if (k == u"leftrightarrow" || k == u"<->") {
      tips(T::arrow, T::arrow);
    } else if (k == u"dash" || k == u"-") {
      tips(T::none, T::none);
    } else if (k == u"to head") {
      tips(std::nullopt, T::arrow);
    } else if (k == u"no head") {
      tips(std::nullopt, T::none);
    } else if (k == u"no tail") {
      tips(T::none, std::nullopt);
    } else if (k == u"maps to") {
      tips(T::bar, std::nullopt);
    } else if (k == u"Rightarrow" || k == u"=>") {
      tips(T::none, T::arrow, true);
    } else if (k == u"Leftarrow" || k == u"<=") {
      tips(T::arrow, T::none, true);
    } else if (k == u"Leftrightarrow" || k == u"<=>") {
      tips(T::arrow, T::arrow, true);
    } else if (k == u"equal" || k == u"equals") {
      tips(T::none, T::none, true);
    } else if (k == u"double line") {
      a.double_ = true;
    } else if (k == u"mapsto" || k == u"|->") {
      tips(T::bar, T::arrow);
    } else if (k == u"mapsfrom" || k == u"<-|") {
      tips(T::arrow, T::bar);
    } else if (k == u"Mapsto") {
      tips(T::bar, T::arrow, true);
    } else if (k == u"Mapsfrom") {
      tips(T::arrow, T::bar, true);
    } else if (k == u"hook") {
      tips(T::hook, std::nullopt);
    } else if (k == u"hook'") {
      tips(T::hookOpposite, std::nullopt);
    } else if (k == u"hookrightarrow") {
      tips(T::hook, T::arrow);
    } else if (k == u"hookleftarrow") {
      tips(T::arrow, T::hook);
    } else if (k == u"two heads") {
      tips(std::nullopt, T::twoHeads);
    } else if (k == u"twoheadrightarrow" || k == u"->>") {
      tips(T::none, T::twoHeads);
    } else if (k == u"twoheadleftarrow" || k == u"<<-") {
      tips(T::twoHeads, T::none);
    } else if (k == u"tail") {
      tips(T::tail, std::nullopt);
    } else if (k == u"rightarrowtail" || k == u">->") {
      tips(T::tail, T::arrow);
    } else if (k == u"leftarrowtail" || k == u"<-<") {
      tips(T::arrow, T::tail);
    } else if (k == u"harpoon") {
      tips(std::nullopt, T::harpoon);
    } else if (k == u"harpoon'") {
      tips(std::nullopt, T::harpoonOpposite);
    } else if (k == u"rightharpoonup") {
      tips(T::none, T::harpoon);
    } else if (k == u"rightharpoondown") {
      tips(T::none, T::harpoonOpposite);
    } else if (k == u"leftharpoonup") {
      tips(T::harpoon, T::none);
    } else if (k == u"leftharpoondown") {
      tips(T::harpoonOpposite, T::none);
    } else if (k == u"dashrightarrow") {
      tips(T::none, T::arrow);
      a.line = DiagramLine::dashed;
    } else if (k == u"dashleftarrow") {
      tips(T::arrow, T::none);
      a.line = DiagramLine::dashed;
    } else if (k == u"rightsquigarrow") {
      tips(T::none, T::arrow);
    } else if (k == u"leftsquigarrow") {
      tips(T::arrow, T::none);
    } else if (k == u"leftrightsquigarrow") {
      tips(T::arrow, T::arrow);
    } else if (k == u"dashed" || k == u"densely dashed" || k == u"loosely dashed" ||
               k == u"dash pattern") {
      a.line = DiagramLine::dashed;
    } else if (k == u"dotted" || k == u"densely dotted" || k == u"loosely dotted") {
      a.line = DiagramLine::dotted;
    } else if (k == u"solid") {
      a.line = DiagramLine::solid;
    } else if (k == u"bend left" || k == u"bend right") {
      // Without a value the bend is 30. Left is positive and right negative, so bend right=45
      // stores -45. A value that is not a number leaves the bend unchanged.
      std::optional<double> angle = value ? parseDiagramNumber(*value) : std::optional<double>(30);
      if (angle) a.bend = k == u"bend left" ? *angle : -*angle;
    } else if (k == u"shift left" || k == u"shift right") {
      std::u16string v = value.value_or(u"1");
      std::optional<Dimension> d;
      // A bare number counts steps of 0.56ex, so shift left=2 gives 1.12ex, and no value counts as
      // 1. Text such as 3pt fails the number test and is read as a length. Shifting right is
      // stored as a negative shift to the left.
      if (auto x = parseDiagramNumber(v)) {
        d = Dimension(*x * 0.56, LengthUnit::ex);
      } else {
        d = parseDimension(trim(v));
      }
      if (d) a.shift = k == u"shift left" ? *d : Dimension(-d->value, d->unit);
    } else if (k == u"phantom") {
      // The arrow itself is not drawn but stays in the diagram, because its labels are still
      // placed; the flag centres them below.
      phantom = true;
      a.draw = false;
    } else if (k == u"draw" && value && trim(*value) == u"none") {
      a.draw = false;
    } else if (k == u"crossing over") {
      a.crossingOver = true;
    } else if (k == u"'" || k == u"swap" || k == u"near start" || k == u"near end" ||
               k == u"very near start" || k == u"very near end" || k == u"at start" ||
               k == u"at end" || k == u"midway" || k == u"pos") {
      // These options describe labels, so they are stored and applied to each label of the arrow
      // later. The strings are copied, since own is moved away before the labels are handled.
      labelOptions.emplace_back(text);
    } else if ((k == u"color" || k == u"draw") && value) {
      if (auto c = webColor(*value)) a.color = c;
    } else if (!value) {
      // An option without a value that matched nothing above may be a colour name, such as red. If
      // it is not, it has no effect here but remains in the stored option list.
      if (auto c = webColor(k)) a.color = c;
    }
  }
  a.options = std::move(own);
  // 5. Target.
  if (target) {
    a.toRow = target->first;
    a.toColumn = target->second;
  } else {
    int r = a.fromRow, c = a.fromColumn;
    if (direction) moveByLetters(*direction, r, c);
    a.toRow = r;
    a.toColumn = c;
  }
  // 6. Labels.
  std::vector<std::u16string_view> opts;
  for (LabelSource& src : labels) {
    DiagramLabel l;
    l.placement = phantom ? DiagramLabelPlacement::center : DiagramLabelPlacement::auto_;
    opts.clear();
    // From general to specific: labels options of the environment, then the arrow's label options,
    // then those of this label. Later entries overwrite earlier ones, so the closest setting wins.
    opts.insert(opts.end(), envLabels.begin(), envLabels.end());
    opts.insert(opts.end(), labelOptions.begin(), labelOptions.end());
    opts.insert(opts.end(), src.options.begin(), src.options.end());
    for (const std::u16string_view text : opts) {
      auto [k, value] = keyValue(text);
      if (k == u"'" || k == u"swap") {
        // Toggles instead of setting, so swap in the environment and an apostrophe on the label
        // cancel each other out.
        l.swap = !l.swap;
      } else if (k == u"description") {
        l.placement = DiagramLabelPlacement::description;
      } else if (k == u"marking") {
        l.placement = DiagramLabelPlacement::center;
      } else if (k == u"above") {
        l.placement = DiagramLabelPlacement::above;
      } else if (k == u"below") {
        l.placement = DiagramLabelPlacement::below;
      } else if (k == u"left") {
        l.placement = DiagramLabelPlacement::left;
      } else if (k == u"right") {
        l.placement = DiagramLabelPlacement::right;
      } else if (k == u"near start") {
        // Position along the arrow, with 0 at its start and 1 at its end. A free pos value is
        // limited to that range, so 1.5 becomes 1.
        l.position = 0.25;
      } else if (k == u"near end") {
        l.position = 0.75;
      } else if (k == u"very near start") {
        l.position = 0.125;
      } else if (k == u"very near end") {
        l.position = 0.875;
      } else if (k == u"at start") {
        l.position = 0;
      } else if (k == u"at end") {
        l.position = 1;
      } else if (k == u"midway") {
        l.position = 0.5;
      } else if (k == u"pos" && value) {
        if (auto x = parseDiagramNumber(*value)) l.position = std::clamp(*x, 0.0, 1.0);
      } else if (k == u"color" && value) {
        if (auto c = webColor(*value)) l.color = c;
      } else if (!value) {
        if (auto c = webColor(k)) l.color = c;
      }
    }
    // An empty label has no tokens to take a position from, so it borrows that of the arrow
    // command. The braces get zero-width spans at the outer edges of the label, so they claim no
    // source text of their own.
    SourceSpan open = src.tokens.empty() ? pa.command.span : src.tokens.front().span;
    SourceSpan close = src.tokens.empty() ? pa.command.span : src.tokens.back().span;
    l.content = labelMath(p, src.tokens, SourceSpan(open.start, open.start),
                          SourceSpan(close.end, close.end));
    // Moved only now, because opts holds views into these strings while the options are being
    // read. The next round clears opts before using it again.
    l.options = std::move(src.options);
    a.labels.push_back(std::move(l));
  }
  a.span = SourceSpan::between(pa.command.span.start, std::max(pa.command.span.end, pa.end));
  return a;
}

// Builds the macro behind the arrow commands. It runs during expansion, while a cell is being
// parsed, so state.row and state.column name the cell the arrow stands in. The state is captured
// by reference and must outlive the macro; the preset is captured by value.
MacroPtr arrowMacro(DiagramState& state, std::optional<std::u16string> preset) {
  return std::make_shared<FunctionMacro>([&state, preset](MacroExpander& x, const Token& t) {
    PendingArrow pa;
    pa.command = t;
    pa.row = state.row;
    pa.column = state.column;
    pa.end = t.span.end;
    if (auto opt = x.readOptionalArgument()) {
      pa.options = opt->tokens;
      pa.end = opt->end;
    }
    bool direction = false;
    if (preset) {
      pa.direction = TokenList{};
      for (char16_t c : *preset)
        pa.direction->emplace_back(TokenKind::character, std::u16string(1, c), t.span);
      direction = true;
    } else {
      x.skipRawSpaces();
      // Without a preset, only an opening brace selects the older syntax. Otherwise direction
      // stays false, the label loop is skipped, and what follows belongs to the cell.
      if (isCharToken(x.peekRaw(), u'{')) {
        MacroArgument arg = x.readArgument();
        pa.direction = arg.tokens;
        pa.end = arg.end;
        direction = true;
      }
    }
    // Reads labels as long as a brace group follows, each with optional bracket options in front:
    // \arrow{r}[swap]{f}{g} gives two labels, and swap applies to f only.
    while (direction) {
      x.skipRawSpaces();
      TokenList opts;
      Token next = x.peekRaw();
      if (isCharToken(next, u'[')) {
        auto opt = x.readOptionalArgument();
        opts = opt->tokens;
        pa.end = opt->end;
        x.skipRawSpaces();
      }
      if (!isCharToken(x.peekRaw(), u'{')) {
        // Brackets that are not followed by a label belong to the arrow itself, so their tokens
        // are added to its options.
        if (!opts.empty()) pa.options.insert(pa.options.end(), opts.begin(), opts.end());
        break;
      }
      MacroArgument label = x.readArgument();
      pa.end = label.end;
      pa.labels.emplace_back(std::move(opts), std::move(label.tokens));
    }
    state.arrows.push_back(std::move(pa));
    // Expanding to nothing means the arrow leaves no content in its cell, so a cell holding only
    // arrows still parses as empty.
    return TokenList{};
  });
}

}  // namespace

NodePtr tikzcdNode(LatexParser& p, const Token& token) {
  std::u16string optionsRaw = p.rawStringArg(true);
  auto node = newNode<DiagramNode>(token.span);
  node->options = splitKeys(optionsRaw);
  std::optional<std::u16string> ampersand;
  std::vector<std::u16string> envArrows, envLabels;
  for (const auto& o : node->options) {
    auto [k, v] = keyValue(o);
    // Only key and value pairs matter here; options without a value stay in node->options and have
    // no further effect in this function.
    if (!v) continue;
    // The key sep sets both distances. It is read twice because the named sizes have different
    // values for rows and for columns.
    if (k == u"row sep" || k == u"sep") {
      auto [d, between] = separation(*v, true);
      node->rowSep = d;
      node->rowSepBetweenOrigins = between;
    }
    if (k == u"column sep" || k == u"sep") {
      auto [d, between] = separation(*v, false);
      node->columnSep = d;
      node->columnSepBetweenOrigins = between;
    }
    // Accepted only when the replacement begins with a backslash, because it is defined below as a
    // macro that expands to &.
    if (k == u"ampersand replacement" && !v->empty() && (*v)[0] == u'\\') ampersand = trim(*v);
    if (k == u"arrows")
      for (auto& s : splitKeys(*v)) envArrows.push_back(std::move(s));
    if (k == u"labels")
      for (auto& s : splitKeys(*v)) envLabels.push_back(std::move(s));
  }
  // Declared outside the block below on purpose. The macros defined there refer to it, and the
  // group guard removes them before it goes away; the arrows collected in it are still needed
  // after the block.
  DiagramState state;
  bool incomplete = false;
  int end = p.sourceEnd();
  {
    ModeGuard mode(p);
    p.setMode(Mode::math);
    GroupGuard group(p.table_);
    p.table_.set(u"\\arrow", arrowMacro(state, std::nullopt));
    p.table_.set(u"\\ar", arrowMacro(state, std::nullopt));
    // Defines the short forms from \rar to \dlar. Because of the group guard these names, \arrow
    // and \ar have this meaning only inside the diagram.
    for (std::u16string_view d : {u"r", u"l", u"d", u"u", u"ur", u"ul", u"dr", u"dl"}) {
      std::u16string name(u"\\");
      name.append(d).append(u"ar");
      p.table_.set(name, arrowMacro(state, std::u16string(d)));
    }
    if (ampersand) {
      p.table_.set(*ampersand, std::make_shared<TokenMacro>(
                                   0, TokenList{Token(TokenKind::character, u"&", token.span)}));
    }
    Stops cell;
    cell.untilCell = true;
    std::vector<NodePtr> row;
    for (bool done = false; !done;) {
      RowPtr content;
      Token stop;
      {
        // Each cell has a group of its own, so a definition made in one cell does not reach the
        // next. The results are declared outside the block so that they survive the end of the
        // group.
        GroupGuard cellGroup(p.table_);
        std::tie(content, stop) = p.parseRow(cell);
      }
      p.countAtom(stop);
      row.push_back(content);
      if (isCharToken(stop, u'&')) {
        p.drop();
        // The column has to advance before the next cell is parsed, because the arrow macros read
        // it during that parse.
        ++state.column;
        continue;
      }
      // The row is stored before the stop token is examined, so an unfinished last row is kept
      // too. After the move the vector is cleared to give it a known empty state for the next row.
      node->rows.push_back(std::move(row));
      row.clear();
      if (stop.kind == TokenKind::eof) {
        p.incomplete(u"\\end{tikzcd}", stop.span);
        incomplete = true;
        done = true;
      } else if (stop.isControl() && stop.text == u"\\end") {
        p.drop();
        std::u16string name = trim(p.rawStringArg());
        if (p.rawArgCut_) {
          incomplete = true;
        } else {
          // A wrong name is reported, but the diagram is closed all the same and parsing goes on
          // behind the \end.
          if (name != u"tikzcd")
            p.error("mismatchedEnvironment", u"\\begin{tikzcd} ended by \\end{" + name + u"}",
                    stop.span);
          Token next = p.x_->peekRaw();
          // The span ends where the next token begins. If nothing follows, end keeps its first
          // value, the end of the source.
          if (next.kind != TokenKind::eof) end = next.span.start;
        }
        done = true;
      } else if (stop.isControl() && (stop.text == u"\\\\" || stop.text == u"\\cr" ||
                                      stop.text == u"\\tabularnewline")) {
        p.drop();
        if (stop.text == u"\\\\") p.optionalGap();
        ++state.row;
        state.column = 0;
      } else {
        // Any other stop token belongs to an enclosing construct. It is not consumed, and the
        // diagram ends just before it.
        end = stop.span.start;
        done = true;
      }
      if (p.aborted_) done = true;
    }
  }
  if (node->rows.size() >= 2 && node->rows.back().size() == 1) {
    auto* last = dynamic_cast<const RowNode*>(node->rows.back()[0].get());
    const int lastRow = static_cast<int>(node->rows.size()) - 1;
    const bool arrowThere = std::any_of(state.arrows.begin(), state.arrows.end(),
                                        [&](const PendingArrow& a) { return a.row == lastRow; });
    if (last && last->items.empty() && !arrowThere) node->rows.pop_back();
  }
  // Arrows are resolved after the grid, when the group guard has already removed the arrow macros.
  // While labels are parsed, \arrow therefore no longer appends to state.arrows, which would
  // disturb this loop over it.
  for (const PendingArrow& pa : state.arrows)
    node->arrows.push_back(resolveArrow(p, pa, envArrows, envLabels));
  node->incomplete = incomplete;
  node->span = spanFrom(token, end);
  return node;
}

}  // namespace zeph::latex
