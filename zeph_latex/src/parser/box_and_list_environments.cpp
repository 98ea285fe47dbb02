// empheq, minipage, math, proof and the list environments: the readers that need more than
// the array reader alone.

#include "parser/environments.h"
#include "zeph_latex/front/colors.h"

namespace zeph::latex {

namespace {

// The braces make the text count as one argument for whichever reader takes it next. Its tokens
// all carry the span `at`, since their own offsets would not match the source.
TokenList bracedTokens(std::u16string_view text, SourceSpan at) {
  TokenList out;
  out.emplace_back(TokenKind::character, u"{", at);
  Lexer lexer{std::u16string(text)};
  for (Token& t : lexer.tokenize()) {
    t.span = at;
    out.push_back(std::move(t));
  }
  out.emplace_back(TokenKind::character, u"}", at);
  return out;
}

// Splits at commas outside braces into key=value pairs; later keys win.
std::vector<std::pair<std::u16string, std::u16string>> empheqOptions(std::u16string_view text) {
  std::vector<std::u16string> pieces;
  std::u16string cur;
  int depth = 0;
  for (char16_t c : text) {
    if (c == u'{') ++depth;
    if (c == u'}') --depth;
    // Splitting at depth zero or below means a stray closing brace does not swallow the commas
    // after it. In `left=a,box={b,c}` the first comma splits and the second does not.
    if (c == u',' && depth <= 0) {
      pieces.push_back(std::move(cur));
      cur.clear();
      continue;
    }
    cur.push_back(c);
  }
  pieces.push_back(std::move(cur));
  std::vector<std::pair<std::u16string, std::u16string>> out;
  for (const auto& p : pieces) {
    const std::size_t eq = p.find(u'=');
    // Pieces without = or with nothing before it are ignored. Just the first = separates, so a
    // value may contain more of them.
    if (eq == std::u16string::npos || eq == 0) continue;
    std::u16string key = trim(std::u16string_view(p).substr(0, eq));
    std::u16string value = trim(std::u16string_view(p).substr(eq + 1));
    if (value.size() >= 2 && value.front() == u'{' && value.back() == u'}')
      value = value.substr(1, value.size() - 2);
    std::erase_if(out, [&](const auto& kv) { return kv.first == key; });
    out.emplace_back(std::move(key), std::move(value));
  }
  return out;
}

// Tells a missing key from one with an empty value: `innerbox=` still counts as set, and framed
// then draws a plain box.
std::optional<std::u16string> option(
    const std::vector<std::pair<std::u16string, std::u16string>>& opts, std::u16string_view key) {
  for (const auto& [k, v] : opts)
    if (k == key) return v;
  return std::nullopt;
}

// What one side option asks for. `delimiter` is unset when no known delimiter word was found,
// which lets the environment's own delimiter through.
struct Side {
  std::optional<std::u16string> delimiter;
  std::u16string material;
};

// Finds \empheq(big)?[lr](brace|brack|...) matches: the first picks the delimiter, all are
// removed from the side material.
Side side(std::u16string_view value) {
  // Each word maps to its opening and closing form; the l or r before the word in the command
  // picks between them.
  static const std::pair<std::u16string_view, std::pair<std::u16string_view, std::u16string_view>>
      words[] = {{u"brace", {u"{", u"}"}},           {u"brack", {u"[", u"]"}},
                 {u"paren", {u"(", u")"}},           {u"vert", {u"\u2223", u"\u2223"}},
                 {u"Vert", {u"\u2225", u"\u2225"}},  {u"angle", {u"\u27E8", u"\u27E9"}},
                 {u"floor", {u"\u230A", u"\u230B"}}, {u"ceil", {u"\u2308", u"\u2309"}}};
  Side out;
  std::u16string rest;
  std::size_t i = 0;
  constexpr std::u16string_view head = u"\\empheq";
  while (i < value.size()) {
    if (value.substr(i, head.size()) == head) {
      std::size_t j = i + head.size();
      // The big variants are accepted but give the same delimiter. `A\empheqbiglbrace` yields the
      // delimiter { and the material A. The substr calls may start right at the end of the value,
      // where they return an empty view.
      if (value.substr(j, 3) == u"big") j += 3;
      if (j < value.size() && (value[j] == u'l' || value[j] == u'r')) {
        const bool open = value[j] == u'l';
        ++j;
        bool matched = false;
        for (const auto& [w, pair] : words) {
          if (value.substr(j, w.size()) == w) {
            if (!out.delimiter) out.delimiter = std::u16string(open ? pair.first : pair.second);
            i = j + w.size();
            matched = true;
            break;
          }
        }
        if (matched) continue;
      }
    }
    // Reached for ordinary characters and for an \empheq word that matches nothing, which stays in
    // the material and is parsed with it.
    rest.push_back(value[i++]);
  }
  out.material = trim(rest);
  return out;
}

// Turns box commands into an enclosing node by searching their text, not by expanding them.
// `\fbox` gives a plain box, `\colorbox{cyan}` a background without a frame, and
// `\fcolorbox{red}{yellow}` a red border on yellow.
NodePtr framed(const NodePtr& node, std::u16string_view box, SourceSpan span) {
  std::vector<std::optional<LatexColor>> colors;
  for (std::size_t i = 0; i < box.size(); ++i) {
    if (box[i] != u'{') continue;
    std::size_t j = i + 1;
    while (j < box.size() && box[j] != u'{' && box[j] != u'}') ++j;
    // Just groups without inner braces are taken as colours. When another { comes first, the scan
    // goes on from there and tries the inner group.
    if (j < box.size() && box[j] == u'}') {
      // A colour that cannot be parsed still takes its slot, so the second group keeps meaning the
      // background.
      colors.push_back(parseColor(trim(box.substr(i + 1, j - i - 1))));
      i = j;
    }
  }
  const bool fcolor = box.find(u"\\fcolorbox") != std::u16string_view::npos;
  // The backslash in the search text matters: \fcolorbox contains colorbox, but not \colorbox, so
  // the two tests do not overlap.
  const bool color = box.find(u"\\colorbox") != std::u16string_view::npos;
  const bool frame = !(color && !fcolor);
  auto e = newNode<EncloseNode>(span);
  e->body = node;
  if (frame) {
    e->notation = {box.find(u"\\ovalbox") != std::u16string_view::npos ? u"roundedbox" : u"box"};
  }
  if (fcolor) {
    if (colors.size() >= 2) e->bg = colors[1];
    if (!colors.empty()) e->border = colors[0];
  } else if (color && !colors.empty()) {
    e->bg = colors[0];
  }
  return e;
}

}  // namespace

// Reads the body as the environment named in the argument, then rebuilds the array with that
// environment's name, the delimiters from the options, and any side material and boxes. The rows
// are read under the name empheq, because that is what the closing \end says.
NodePtr empheqNode(LatexParser& p, const Token& token) {
  std::u16string opts = p.rawStringArg(true);
  std::u16string name = trim(p.rawStringArg());
  const bool cut = p.rawArgCut_;
  const SourceSpan at(token.span.start, token.span.start);
  // With `alignat=2`, the 2 goes back into the input in braces, where arrayNode then finds it as
  // the count argument. It must be pushed before arrayNode runs.
  if (std::size_t eq = name.find(u'='); eq != std::u16string::npos && eq > 0) {
    p.x_->pushAll(bracedTokens(std::u16string_view(name).substr(eq + 1), at));
    name = trim(std::u16string_view(name).substr(0, eq));
  }
  const EnvSpec* entry = findEnvironment(name);
  // Lists, empheq itself and unknown names cannot serve as the inner environment. The body is
  // still read, as gathered rows, so the text after it parses normally.
  if (!entry || entry->listKind || name == u"empheq") {
    if (!cut) {
      p.error("unknownEnvironment", u"Unknown environment '" + name + u"' in empheq", token.span);
    }
    return p.arrayNode(token, u"empheq", ArrayKind::gathered);
  }
  ArrayRequest request;
  request.spec = entry;
  request.style = entry->style;
  NodePtr body = p.arrayNode(token, u"empheq", entry->kind, request);
  auto* inner = dynamic_cast<const ArrayNode*>(body.get());
  // arrayNode hands back a general node; without an array in it there is nothing to decorate.
  if (!inner) return body;
  const auto options = empheqOptions(opts);
  Side left = side(option(options, u"left").value_or(u""));
  Side right = side(option(options, u"right").value_or(u""));
  // A delimiter given in the options beats the one the inner environment brings along.
  std::optional<std::u16string> l = left.delimiter ? left.delimiter : inner->left;
  std::optional<std::u16string> r = right.delimiter ? right.delimiter : inner->right;

  auto copy = newNode<ArrayNode>(inner->span);
  copy->env = entry->nodeEnv ? *entry->nodeEnv : name;
  copyArrayBody(*copy, *inner);
  copy->incomplete = inner->incomplete;
  NodePtr core;
  if (auto innerbox = option(options, u"innerbox")) {
    NodePtr boxed = framed(copy, *innerbox, inner->span);
    // The inner box sits between the delimiters and the rows, so the delimiters cannot stay on the
    // array and move to a node around the frame. A dot stands for the side that has none.
    if (l || r) {
      auto lr = newNode<LeftRightNode>(inner->span);
      lr->left = l.value_or(u".");
      lr->right = r.value_or(u".");
      lr->body = makeRow(inner->span, {boxed});
      core = lr;
    } else {
      core = boxed;
    }
  } else {
    copy->left = l;
    copy->right = r;
    core = copy;
  }
  auto material = [&](const std::u16string& text) -> NodePtr {
    if (text.empty()) return nullptr;
    // The material is sent through the parser by pushing it in front of the input and reading it
    // back at once as one argument. Nothing may read tokens between these two calls.
    p.x_->pushAll(bracedTokens(text, at));
    NodePtr n = p.mathArgument(token);
    // Rebuilding the row from its items drops the braces that were added just to delimit the
    // argument.
    if (auto* row = dynamic_cast<const RowNode*>(n.get())) return makeRow(row->span, row->items);
    return n;
  };
  NodePtr before = material(left.material);
  NodePtr after = material(right.material);
  NodePtr result = core;
  if (before || after) {
    NodeList items;
    if (before) items.push_back(before);
    items.push_back(core);
    if (after) items.push_back(after);
    result = makeRow(inner->span, std::move(items));
  }
  // At most one of these is applied, the first in this order. It goes around the side material as
  // well, unlike innerbox.
  for (auto key : {u"box", u"outerbox", u"marginbox"}) {
    if (auto box = option(options, key)) return framed(result, *box, inner->span);
  }
  return result;
}

// A minipage is an array with one paragraph column between two empty spacers. The two optional
// arguments after the position, height and inner position in LaTeX, are read so that the width
// comes next, and are then dropped. If no width can be read, 10em is used.
NodePtr minipageNode(LatexParser& p, const Token& token, const EnvSpec& entry) {
  std::optional<std::u16string> position = readPositionOption(p);
  p.rawStringArg(true);
  p.rawStringArg(true);
  std::optional<Dimension> width = p.sizeArg(token);
  RowPtr empty = makeRow(SourceSpan(token.span.end, token.span.end), {});
  ArrayRequest request;
  request.spec = &entry;
  request.columnsGiven = std::vector<ColumnPtr>{
      newNode<SpacerColumn>(empty),
      newNode<AlignColumn>(u"p", width.value_or(Dimension(10, LengthUnit::em))),
      newNode<SpacerColumn>(empty)};
  request.position = position;
  return p.arrayNode(token, u"minipage", ArrayKind::array, request);
}

// Yields a plain row, not an array, with the body read in its own group.
NodePtr mathEnvironment(LatexParser& p, const Token& token) {
  RowPtr row;
  Token stop;
  {
    GroupGuard group(p.table_);
    Stops s;
    s.untilItem = true;
    std::tie(row, stop) = p.parseRow(s);
  }
  // Starts as the end of the source and is narrowed when a token follows the closing name.
  int end = p.sourceEnd();
  if (stop.kind == TokenKind::eof) {
    p.incomplete(u"\\end{math}", stop.span);
  } else if (stop.isControl() && stop.text == u"\\item") {
    p.drop();
    p.error("misplacedItem", u"\\item outside a list", stop.span);
  } else {
    Token endToken = p.pop();
    std::u16string name = trim(p.rawStringArg());
    if (!p.rawArgCut_) {
      if (name != u"math") {
        p.error("mismatchedEnvironment", u"\\begin{math} ended by \\end{" + name + u"}",
                endToken.span);
      }
      Token next = p.x_->peekRaw();
      if (next.kind != TokenKind::eof) end = next.span.start;
    }
  }
  return makeRow(spanFrom(token, end), row->items);
}

// Builds a one-cell, left-aligned array whose text runs title, body, end mark. The whole is read
// in text mode, and the guard restores the caller's mode on return.
NodePtr proofNode(LatexParser& p, const Token& token) {
  ModeGuard mode(p);
  p.setMode(Mode::text);
  const SourceSpan afterBegin(token.span.end, token.span.end);
  RowPtr title = optionalBracketRow(p);
  // `\begin{proof}[]` gives an empty title, not this default, because optionalBracketRow returns a
  // row for empty brackets.
  if (!title) title = makeRow(afterBegin, {newNode<TextNode>(afterBegin, u"Proof")});
  RowPtr body;
  Token stop;
  {
    GroupGuard group(p.table_);
    Stops s;
    s.untilItem = true;
    std::tie(body, stop) = p.parseRow(s);
  }
  bool incomplete = false;
  int end = p.sourceEnd();
  if (stop.kind == TokenKind::eof) {
    p.incomplete(u"\\end{proof}", stop.span);
    incomplete = true;
  } else if (stop.isControl() && stop.text == u"\\end") {
    const Token endToken = p.pop();
    // `end` already holds the end of the source, which stays right if the name is cut off.
    if (!closeEnvironment(p, u"proof", endToken.span, end)) incomplete = true;
  } else {
    end = token.span.end;
  }
  body = trimText(body);
  auto titleGroup = newNode<TextGroupNode>(title->span);
  titleGroup->body = title;
  // Just the title is italic; the period and space after it are a separate node outside the font.
  auto italic = newNode<FontNode>(title->span);
  italic->font = u"textit";
  italic->body = makeRow(title->span, {titleGroup});
  NodeList items{italic, newNode<TextNode>(afterBegin, u". ")};
  items.insert(items.end(), body->items.begin(), body->items.end());
  // The closing square is added when the proof was really ended, not when the input ran out.
  if (!incomplete) {
    const SourceSpan mark(body->span.end, body->span.end);
    items.push_back(newNode<TextNode>(mark, u"\u2003\u25A1"));
  }
  auto paragraph = newNode<TextGroupNode>(body->span);
  paragraph->body = makeRow(body->span, std::move(items));
  ArrayRow row;
  row.cells.push_back(makeRow(body->span, {paragraph}));
  auto a = newNode<ArrayNode>(spanFrom(token, end));
  a->env = u"proof";
  a->arrayKind = ArrayKind::gathered;
  a->rows.push_back(std::move(row));
  a->cols = {newNode<AlignColumn>(u"l")};
  a->incomplete = incomplete;
  return a;
}

// ---- lists

std::u16string romanLower(int n) {
  // The subtractive pairs such as cm and iv are entries of their own, and the order must stay
  // descending for the greedy loop to work. 14 takes x, leaving 4, then iv. Zero or a negative
  // number gives an empty string.
  static const std::pair<int, std::u16string_view> pairs[] = {
      {1000, u"m"}, {900, u"cm"}, {500, u"d"}, {400, u"cd"}, {100, u"c"}, {90, u"xc"}, {50, u"l"},
      {40, u"xl"},  {10, u"x"},   {9, u"ix"},  {5, u"v"},    {4, u"iv"},  {1, u"i"}};
  std::u16string out;
  for (const auto& [v, s] : pairs) {
    while (n >= v) {
      out += s;
      n -= v;
    }
  }
  return out;
}

// Numbers without a zero digit: 1 is a, 26 is z, 27 is aa. Decrementing before each division makes
// that work. For 28, n becomes 27, whose remainder 1 gives b; n is then 1, which gives a in front:
// ab. Values below 1 give an empty string.
std::u16string alphaLower(int n) {
  std::u16string out;
  while (n > 0) {
    --n;
    out.insert(out.begin(), static_cast<char16_t>(u'a' + n % 26));
    n /= 26;
  }
  return out;
}

// The style depends on the depth modulo 4, so a fifth level looks like the first again. Item 3 of
// a numbered list is labelled 3., (c), iii. or C. at depths 0 to 3.
std::u16string listLabel(ListKind kind, int n, int depth) {
  const int d = depth % 4;
  switch (kind) {
    case ListKind::bullet: {
      static const std::u16string_view marks[] = {u"\u2022", u"\u2013", u"\u2217", u"\u00B7"};
      return std::u16string(marks[d]);
    }
    case ListKind::number: {
      if (d == 0) return numberText(n) + u".";
      if (d == 1) return u"(" + alphaLower(n) + u")";
      if (d == 2) return romanLower(n) + u".";
      std::u16string a = alphaLower(n);
      for (char16_t& c : a) c = static_cast<char16_t>(c - u'a' + u'A');
      return a + u".";
    }
    case ListKind::description:
      return {};
  }
  return {};
}

// Turns a list into a two-column array, labels left and text right. Each parseRow call ends at the
// next \item or at the list's end, and the token it stopped at drives the loop.
NodePtr listNode(LatexParser& p, const Token& token, const std::u16string& name,
                 const EnvSpec& entry) {
  ModeGuard mode(p);
  p.setMode(Mode::text);
  // Holds the depth before the increment, so the outermost list has depth 0. The guard undoes the
  // increment on any exit, exceptions included.
  const int depth = p.listDepth_++;
  struct Lower {
    LatexParser& p;
    ~Lower() { --p.listDepth_; }
  } lower{p};
  Stops items;
  items.untilItem = true;
  Token stop;
  {
    GroupGuard group(p.table_);
    // Whatever stands before the first \item is parsed to move past it, and its row is discarded.
    stop = p.parseRow(items).second;
  }
  std::vector<ArrayRow> rows;
  int n = 0;
  // A nested list comes back as an array node, so it is told from a matrix by looking up its
  // environment name.
  auto isList = [](const NodePtr& node) {
    auto* a = dynamic_cast<const ArrayNode*>(node.get());
    if (!a) return false;
    const EnvSpec* e = findEnvironment(a->env);
    return e && e->listKind;
  };
  auto textCell = [](const RowPtr& row) {
    auto g = newNode<TextGroupNode>(row->span);
    g->body = row;
    return makeRow(row->span, {g});
  };
  while (stop.isControl() && stop.text == u"\\item") {
    p.drop();
    RowPtr own, body;
    {
      // One group covers the label and the body, so a local change in one item does not reach the
      // next.
      GroupGuard group(p.table_);
      own = optionalBracketRow(p);
      std::tie(body, stop) = p.parseRow(items);
    }
    ++n;
    const SourceSpan at(body->span.start, body->span.start);
    RowPtr label =
        own ? own : makeRow(at, {newNode<TextNode>(at, listLabel(*entry.listKind, n, depth))});
    // The body is cut at nested lists, and each piece becomes a row. An item with text, a list and
    // more text gives three rows: label and text, blank and list, blank and text.
    std::vector<RowPtr> pieces;
    NodeList run;
    // Closes the collected run as one trimmed piece. A blank run is kept only if it would be the
    // first piece.
    auto endRun = [&] {
      if (run.empty()) return;
      int e = std::max(run.front()->span.end, run.back()->span.end);
      RowPtr r = trimText(makeRow(SourceSpan::between(run.front()->span.start, e), run));
      run.clear();
      if (!r->items.empty() || pieces.empty()) pieces.push_back(r);
    };
    for (const auto& child : body->items) {
      if (isList(child)) {
        endRun();
        // When a nested list follows the label directly, the blank first piece is removed so the
        // list stands beside the label instead of one row below it.
        if (pieces.size() == 1 && pieces[0]->items.empty()) pieces.clear();
        pieces.push_back(makeRow(child->span, {child}));
        continue;
      }
      run.push_back(child);
    }
    endRun();
    // An item without any content still needs a row to show its label.
    if (pieces.empty()) pieces.push_back(makeRow(at, {}));
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      ArrayRow row;
      if (i == 0) {
        RowPtr cell = textCell(label);
        if (*entry.listKind == ListKind::description) {
          auto bold = newNode<FontNode>(cell->span);
          bold->font = u"textbf";
          bold->body = cell;
          cell = makeRow(cell->span, {bold});
        }
        row.cells.push_back(cell);
      } else {
        const SourceSpan s(pieces[i]->span.start, pieces[i]->span.start);
        // An empty first cell keeps the continuation in the text column.
        row.cells.push_back(makeRow(s, {}));
      }
      row.cells.push_back(textCell(pieces[i]));
      rows.push_back(std::move(row));
    }
  }
  bool incomplete = false;
  int end = p.sourceEnd();
  if (stop.kind == TokenKind::eof) {
    p.incomplete(u"\\end{" + name + u"}", stop.span);
    incomplete = true;
  } else if (stop.isControl() && stop.text == u"\\end") {
    Token endToken = p.pop();
    std::u16string other = trim(p.rawStringArg());
    if (p.rawArgCut_) {
      incomplete = true;
    } else {
      if (other != name) {
        p.error("mismatchedEnvironment", u"\\begin{" + name + u"} ended by \\end{" + other + u"}",
                endToken.span);
      }
      Token next = p.x_->peekRaw();
      if (next.kind != TokenKind::eof) end = next.span.start;
    }
  } else {
    // Another token stopped the list. It is not consumed, so the list ends just before it.
    end = stop.span.start;
  }
  auto a = newNode<ArrayNode>(spanFrom(token, end));
  a->env = name;
  a->arrayKind = ArrayKind::array;
  a->cols = entry.columns.value_or(std::vector<ColumnPtr>{});
  a->rows = std::move(rows);
  a->incomplete = incomplete;
  return a;
}

}  // namespace zeph::latex
