// The one reader of array bodies: rows, cells, text cells, column code, equation numbers,
// CD arrows and the closing \end.

#include <charconv>
#include <cmath>
#include <typeinfo>

#include "parser/environments.h"

namespace zeph::latex {

namespace {

// \maxdimen is just under 16384pt, and 16384 / 12 is about 1365.33. arrayStretch clamps to this
// value in both directions.
constexpr double kMaxStretch = 1365.3333325;  // \maxdimen over 12pt

// A column written with a lone $ before and after its cells. arrayNode reads such cells directly
// in math mode and does not push the two $ into the input.
bool isMathColumn(const AlignColumn& a) {
  return a.before && a.after && trim(*a.before) == u"$" && trim(*a.after) == u"$";
}

// True for an empty string too. Unlike isCellWhite, a form feed or no-break space counts as
// content here.
bool isBlankText(std::u16string_view s) {
  for (char16_t c : s)
    if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') return false;
  return true;
}

// The characters trimText strips from the ends of a cell's text, a wider set than isBlankText
// accepts.
bool isCellWhite(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == 0xA0;
}

// A cell that holds only spaces and empty rows.
bool isBlankCell(const NodePtr& node) {
  auto* r = dynamic_cast<const RowNode*>(node.get());
  if (!r) return false;
  // A row without items passes as blank, since the loop finds nothing to object to.
  for (const auto& c : r->items) {
    if (dynamic_cast<const SpaceNode*>(c.get())) continue;
    auto* inner = dynamic_cast<const RowNode*>(c.get());
    if (inner && inner->items.empty()) continue;
    return false;
  }
  return true;
}

// Lexes column code apart from the source text. The lexer's own offsets would refer to `code`, so
// they are replaced by the zero-width position `at`, which lies in the real input.
TokenList lexOnItsOwn(std::u16string_view code, int at) {
  Lexer lexer{std::u16string(code)};
  TokenList tokens = lexer.tokenize();
  for (Token& t : tokens) t.span = SourceSpan(at, at);
  return tokens;
}

// Puts `code` into the input just before the token that ends the current cell.
void insertBeforeCellEnd(LatexParser& p, const std::u16string& code) {
  // Tokens are taken off raw, without expansion, until the one that ends this cell is next. They
  // then go back in front of it with the code appended, so the parser later reads cell, code and
  // end token in one stream.
  MacroExpander& x = *p.x_;
  TokenList buffer;
  int braces = 0, envs = 0;
  for (;;) {
    Token t = x.peekRaw();
    if (t.kind == TokenKind::eof) {
      // At the end of input there is no ending token to insert before, so the tokens go back
      // unchanged and the code is left out.
      x.pushAll(buffer);
      return;
    }
    bool ends = false;
    if (t.kind == TokenKind::character && !t.noexpand) {
      if (t.is(u"{"sv)) ++braces;
      if (t.is(u"}"sv)) {
        // A closing brace with no opening one in this cell belongs to whatever encloses the array,
        // so the cell ends before it.
        if (braces == 0) ends = true;
        --braces;
      }
      if (t.is(u"&"sv) && braces == 0 && envs == 0) ends = true;
    } else if (t.isControl() && braces == 0) {
      if (t.is(u"\\begin"sv)) ++envs;
      if (t.is(u"\\end"sv)) {
        // The \end that matches no \begin seen here closes the array itself.
        if (envs == 0) ends = true;
        --envs;
      }
      if (envs == 0 && (t.is(u"\\\\"sv) || t.is(u"\\cr"sv) || t.is(u"\\tabularnewline"sv)))
        ends = true;
    }
    if (ends) {
      while (!buffer.empty() && buffer.back().kind == TokenKind::space) buffer.pop_back();
      // Nothing but spaces stood before \end, as after a final \\. Adding code here would give
      // that row content, and arrayNode could no longer recognise it as the empty last row.
      if (buffer.empty() && t.isControl() && t.is(u"\\end"sv)) return;
      TokenList code2 = lexOnItsOwn(code, t.span.start);
      buffer.insert(buffer.end(), code2.begin(), code2.end());
      x.pushAll(buffer);
      return;
    }
    buffer.push_back(x.popRaw());
  }
}

// Reads the rest of an arrow whose @ has already been popped. The forms =, | and . are complete
// after one character; the four directions carry two labels, each closed by the direction
// character again. `@>f>g>` gives a = f and b = g, and `@>f>>` leaves b null.
NodePtr cdArrow(LatexParser& p, const Token& at) {
  MacroExpander& x = *p.x_;
  auto arrow = [&](std::u16string dir, SourceSpan span, NodePtr a = nullptr, NodePtr b = nullptr) {
    auto n = newNode<CdArrowNode>(span);
    n->dir = std::move(dir);
    n->a = std::move(a);
    n->b = std::move(b);
    return n;
  };
  Token t = x.popRaw();
  if (t.kind == TokenKind::eof) {
    p.incomplete(u"a CD arrow", t.span);
    return arrow(u"none", at.span);
  }
  const auto& c = t.text;
  const bool ch = t.kind == TokenKind::character;
  if (ch && c == u"=") return arrow(u"equals", at.span.cover(t.span));
  if (ch && c == u"|") return arrow(u"vequals", at.span.cover(t.span));
  if (ch && c == u".") return arrow(u"none", at.span.cover(t.span));
  if (ch && (c == u">" || c == u"<" || c == u"A" || c == u"V")) {
    const std::u16string dir = c == u">"   ? u"right"
                               : c == u"<" ? u"left"
                               : c == u"A" ? u"up"
                                           : u"down";
    int end = t.span.end;
    // Called twice in a row, once for each label. It moves `end` forward as it goes, so both calls
    // must come before the arrow's span is built.
    auto label = [&]() -> NodePtr {
      Stops s;
      s.stopChar = c;
      auto [row, stop] = p.parseRow(s);
      // The row can also stop at something other than the closing character. That token is left
      // for the caller, and the label read so far is kept.
      if (isCharToken(stop, c[0]) && stop.text == c) {
        end = std::max(end, p.pop().span.end);
      } else {
        p.incomplete(u"'" + c + u"'", stop.span);
        end = std::max(end, row->span.end);
      }
      if (row->items.empty()) return nullptr;
      return row;
    };
    NodePtr a = label();
    NodePtr b = label();
    return arrow(dir, SourceSpan::between(at.span.start, end), a, b);
  }
  // The unknown character has been consumed, and an arrow of kind none still fills the cell, so
  // the row keeps its shape after the error.
  p.error("invalidCdArrow", u"Invalid CD arrow '@" + c + u"'", at.span.cover(t.span));
  return arrow(u"none", at.span.cover(t.span));
}

// Cuts column spans that run past the array's width. The width is the larger of the declared
// column count (10 if there is none) and the longest row's cell count. With 3 columns, `a &
// \multicolumn{5}{c}{b}` has used 1 when the span comes up, so 2 are left and 5 becomes 2.
void limitSpans(LatexParser& p, std::vector<ArrayRow>& rows, int columnCount) {
  std::size_t budget = columnCount < 1 ? 10 : static_cast<std::size_t>(columnCount);
  for (const auto& r : rows) budget = std::max(budget, r.cells.size());
  for (auto& row : rows) {
    std::size_t used = 0;
    for (auto& cell : row.cells) {
      // Exact type tests: neither node type has subclasses, and a cast per cell showed in
      // the profile of large matrices. The kind goes first: types that differ compare their
      // names in full.
      auto multi = [](const MathNode* n) {
        return n && n->kind() == "multicolumn"sv && typeid(*n) == typeid(MultiColumnNode)
                   ? static_cast<const MultiColumnNode*>(n)
                   : nullptr;
      };
      const MultiColumnNode* m = multi(cell.get());
      const RowNode* wrap = nullptr;
      if (!m) {
        const MathNode* c = cell.get();
        // parseRow returns rows, so a spanning cell normally arrives as a row around one item.
        // `wrap` remembers that row so that the replacement below can be wrapped the same way.
        wrap = c && c->kind() == "row"sv && typeid(*c) == typeid(RowNode)
                   ? static_cast<const RowNode*>(c)
                   : nullptr;
        if (wrap && wrap->items.size() == 1)
          m = multi(wrap->items[0].get());
        else
          wrap = nullptr;
      }
      if (!m) {
        ++used;
        continue;
      }
      // Testing before subtracting keeps the unsigned difference from wrapping when the row is
      // already full. The floor of 1 means a span still covers one column.
      const std::size_t left = std::max<std::size_t>(1, budget > used ? budget - used : 0);
      if (static_cast<std::size_t>(m->count) > left) {
        // \hdotsfor is stored as a spanning cell whose body is a space node carrying that command,
        // so the message can name what was written.
        auto* sp = dynamic_cast<const SpaceNode*>(m->body.get());
        const std::u16string cmd =
            sp && sp->cmd == u"\\hdotsfor" ? u"\\hdotsfor" : u"\\multicolumn";
        p.error("multicolumnTooWide",
                cmd + u" spans " + numberText(m->count) + u" columns; the array has " +
                    numberText(static_cast<long long>(left)) + u" left",
                m->span);
        // The node is reached through a pointer to const, so the narrower count goes into a copy
        // that replaces the cell.
        auto copy = newNode<MultiColumnNode>(*m);
        copy->count = static_cast<int>(left);
        if (wrap) {
          cell = newNode<RowNode>(wrap->span, NodeList{copy}, wrap->braced, wrap->incomplete);
        } else {
          cell = copy;
        }
        used += left;
      } else {
        used += static_cast<std::size_t>(m->count);
      }
    }
  }
}

}  // namespace

// Stretching spaces and rules shape a cell's layout, so isEmptyCell counts them as content and
// trimText leaves them at the edges.
bool isFillSpace(const MathNode& node) {
  auto* s = exactly<SpaceNode>(&node);
  if (!s) return false;
  static const std::u16string_view fills[] = {
      u"\\hfill",         u"\\hfil",    u"\\hfilll",    u"\\hss",           u"\\rightarrowfill",
      u"\\leftarrowfill", u"\\dotfill", u"\\hrulefill", u"\\downbracefill", u"\\upbracefill"};
  for (auto f : fills)
    if (s->cmd == f) return true;
  return false;
}

// Accepts the two forms an empty cell takes after arrayNode: a row without items, or, in a text
// column, a row around one text group holding just plain spaces and blank text.
bool isEmptyCell(const NodePtr& node) {
  auto* r = exactly<RowNode>(node.get());
  if (!r) return false;
  if (r->items.empty()) return true;
  if (r->items.size() != 1) return false;
  auto* g = exactly<TextGroupNode>(r->items[0].get());
  if (!g || !g->body) return false;
  for (const auto& c : g->body->items) {
    if (exactly<SpaceNode>(c.get()) && !isFillSpace(*c)) continue;
    if (auto* t = exactly<TextNode>(c.get()); t && isBlankText(t->text)) continue;
    return false;
  }
  return true;
}

// Trims in stages: space nodes at both ends, then white characters at the edges of the outer text
// nodes, then text nodes left empty, and last the inside of a lone font or colour node. The input
// row is not changed; a new row with the old span is returned.
RowPtr trimText(const RowPtr& row) {
  NodeList items = row->items;
  auto plainSpace = [](const NodePtr& n) {
    return exactly<SpaceNode>(n.get()) && !isFillSpace(*n);
  };
  while (!items.empty() && plainSpace(items.front())) items.erase(items.begin());
  while (!items.empty() && plainSpace(items.back())) items.pop_back();
  if (!items.empty()) {
    if (auto* t = exactly<TextNode>(items.front().get())) {
      std::size_t k = 0;
      while (k < t->text.size() && isCellWhite(t->text[k])) ++k;
      if (k > 0) {
        // The start moves by the number of characters removed: two blanks off a text at 10 to 14
        // give 12 to 14. Text from column code or a macro can have a span shorter than itself, so
        // the start is held at the old end.
        SourceSpan s(std::min(t->span.start + static_cast<int>(k), t->span.end), t->span.end);
        items.front() = newNode<TextNode>(s, t->text.substr(k));
      }
    }
  }
  if (!items.empty()) {
    // With a single item this is the node the front pass may just have replaced, so it is looked
    // up again and both sides get trimmed.
    if (auto* t = exactly<TextNode>(items.back().get())) {
      std::size_t k = t->text.size();
      while (k > 0 && isCellWhite(t->text[k - 1])) --k;
      if (k < t->text.size()) {
        const int cut = static_cast<int>(t->text.size() - k);
        SourceSpan s(t->span.start, std::max(t->span.start, t->span.end - cut));
        items.back() = newNode<TextNode>(s, t->text.substr(0, k));
      }
    }
  }
  std::erase_if(items, [](const NodePtr& n) {
    auto* t = exactly<TextNode>(n.get());
    return t && t->text.empty();
  });
  // A lone font or colour wrapper hides the cell's real edges, so the trimming goes on inside a
  // copy of it, to any depth of such wrappers.
  if (items.size() == 1) {
    if (auto* f = exactly<FontNode>(items[0].get()); f && f->body) {
      auto copy = newNode<FontNode>(*f);
      copy->body = trimText(f->body);
      items[0] = copy;
    } else if (auto* c = exactly<ColorNode>(items[0].get()); c && c->body) {
      auto copy = newNode<ColorNode>(*c);
      copy->body = trimText(c->body);
      items[0] = copy;
    }
  }
  return makeRow(row->span, std::move(items), row->braced);
}

// Returns null when no [ follows, but a row without items for `[]`. Callers rely on the
// difference: null selects their default text, an empty row replaces it.
RowPtr optionalBracketRow(LatexParser& p) {
  p.x_->skipRawSpaces();
  if (!isCharToken(p.x_->peekRaw(), u'[')) return nullptr;
  p.x_->dropRaw();
  Stops s;
  s.untilBracket = true;
  auto [row, stop] = p.parseRow(s);
  if (isCharToken(stop, u']')) p.pop();
  return trimText(row);
}

// Copies the content and its layout settings. The environment name, delimiters and incomplete flag
// are left for the caller to set.
void copyArrayBody(ArrayNode& to, const ArrayNode& from) {
  to.arrayKind = from.arrayKind;
  to.rows = from.rows;
  to.cols = from.cols;
  to.hlines = from.hlines;
  to.style = from.style;
  to.stretch = from.stretch;
}

// Call it after \end has been popped. It returns false if the input ran out inside the name; a
// wrong name is reported but still closes the environment. `end` is left alone when nothing
// follows, so the caller must preset it.
bool closeEnvironment(LatexParser& p, std::u16string_view env, SourceSpan endSpan, int& end) {
  std::u16string name = trim(p.rawStringArg());
  if (p.rawArgCut_) return false;
  if (name != env)
    p.error("mismatchedEnvironment",
            u"\\begin{" + std::u16string(env) + u"} ended by \\end{" + name + u"}", endSpan);
  // The name comes back as plain text without a span, so the environment's end is taken from where
  // the next token starts.
  const Token& next = p.x_->peekRaw();
  if (next.kind != TokenKind::eof) end = next.span.start;
  return true;
}

// Hands over the pending tag, label and no-number flag and clears them, so the next row starts
// fresh. Moving alone need not leave a member empty, hence the explicit resets.
LatexParser::Numbering LatexParser::takeNumbering() {
  Numbering n{std::move(pendingTag_), std::move(pendingLabel_), noNumber_};
  pendingTag_.reset();
  pendingLabel_.reset();
  noNumber_ = false;
  return n;
}

// Overwrites whatever is pending, which is how arrayNode discards numbering left over from inside
// an array.
void LatexParser::putNumbering(Numbering n) {
  pendingTag_ = std::move(n.tag);
  pendingLabel_ = std::move(n.label);
  noNumber_ = n.noNumber;
}

// Steps the equation counter, then expands \theequation to get the tag's text. The order matters:
// with the counter at 4, it is set to 5 first, so the expansion sees 5. Without a counter register
// the expansion still runs.
std::shared_ptr<const TagNode> LatexParser::nextEquationTag(int position) {
  const SourceSpan at(position, position);
  std::u16string text;
  long long value = 0;
  try {
    auto ref = registerOf(table_, u"\\c@equation");
    if (ref) {
      value = asInt(registerValue(table_, *ref));
      // Saturates instead of wrapping when a formula sets the counter near the top.
      if (value < std::numeric_limits<long long>::max()) ++value;
      setRegister(table_, *ref, value, true);
    }
    Token the(TokenKind::controlWord, u"\\theequation", at);
    text = trim(tokenText(x_->expandTokens({the})));
  } catch (const LimitExceeded& limit) {
    // The expansion hit a limit. The row still gets a tag, made from the bare counter value.
    abort(limit);
    text = numberText(value);
  }
  auto tag = newNode<TagNode>(at);
  tag->body = makeRow(at, {newNode<TextNode>(at, text)});
  return tag;
}

// Reads the body of \arraystretch as a number; nullopt means there is no such token macro or its
// body is not a plain finite number. `token` serves just to place the error.
std::optional<double> LatexParser::arrayStretch(const Token& token) {
  auto def = std::dynamic_pointer_cast<const TokenMacro>(table_[u"\\arraystretch"]);
  if (!def) return std::nullopt;
  std::u16string joined;
  for (const Token& t : def->body()) joined += t.kind == TokenKind::space ? u" " : t.text.view();
  std::string ascii;
  for (char16_t c : trim(joined)) {
    // Rejecting anything beyond ASCII makes the cast to char below lossless.
    if (c > 0x7F) return std::nullopt;
    ascii.push_back(static_cast<char>(c));
  }
  // std::from_chars accepts a leading minus but not a plus.
  if (!ascii.empty() && ascii.front() == '+') ascii.erase(0, 1);
  if (ascii.empty()) return std::nullopt;
  double v = 0;
  auto r = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
  // The whole text must be a number, so `1.5x` is refused instead of being read as 1.5.
  if (r.ptr != ascii.data() + ascii.size()) return std::nullopt;
  // from_chars leaves v unchanged here and uses the same code for both directions, so the text
  // decides. `1e-999` returns 0, while `-1e999` becomes -HUGE_VAL and is then reported and clamped
  // to -kMaxStretch.
  if (r.ec == std::errc::result_out_of_range) {
    // Too many digits for a double: a huge number, or one too close to zero to matter.
    const bool tiny =
        ascii.find_first_of("123456789") != std::string::npos &&
        (ascii.find("e-") != std::string::npos || ascii.find("E-") != std::string::npos);
    if (tiny) return 0.0;
    v = ascii.front() == '-' ? -HUGE_VAL : HUGE_VAL;
  } else if (r.ec != std::errc() || !std::isfinite(v)) {
    return std::nullopt;
  }
  if (v == 0 || std::fabs(v) <= kMaxStretch) return v;
  error("dimensionTooLarge", u"\\arraystretch too large (the rows would pass \\maxdimen)",
        token.span);
  return v < 0 ? -kMaxStretch : kMaxStretch;
}

NodePtr LatexParser::arrayNode(const Token& token, std::u16string env, ArrayKind kind) {
  return arrayNode(token, std::move(env), kind, ArrayRequest{});
}

// Works in three phases: arguments after the name, rows up to the closing token, then clean-up of
// the finished rows. The arguments are consumed from the input as they are reached, so their order
// here must match the order in which they are written.
NodePtr LatexParser::arrayNode(const Token& token, std::u16string env, ArrayKind kind,
                               const ArrayRequest& request) {
  const EnvSpec* spec = request.spec;
  // Set-up: columns and the arguments after the name.
  std::vector<ColumnPtr> cols;
  // Columns from the request beat those of the spec. A multlined width, a column spec or an
  // alignment option read below replaces either.
  if (request.columnsGiven) {
    cols = *request.columnsGiven;
  } else if (spec && spec->columns) {
    cols = *spec->columns;
  }
  std::optional<std::u16string> position = request.position;
  if (spec && spec->takesPosition) position = readPositionOption(*this);
  if (spec && spec->skipOption) rawStringArg(true);
  if (env == u"multlined") {
    std::u16string w = trim(rawStringArg(true));
    if (!w.empty()) {
      if (auto d = dimensionOf(w, token)) cols = {newNode<AlignColumn>(u"c", d)};
    }
  }
  std::optional<Dimension> tableWidth;
  // Read before the column spec, because resolveFlexibleColumns needs the table width.
  if (spec && spec->widthArgument) {
    std::u16string raw = trim(rawStringArg());
    tableWidth = dimensionOf(raw, token);
    if (!tableWidth && !rawArgCut_)
      error("invalidArgument", u"Invalid table width '" + raw + u"'", token.span);
  }
  if (spec && spec->argument == EnvArgument::columnSpec) {
    cols = resolveFlexibleColumns(readColumnSpec(*this), tableWidth);
  } else if (spec && spec->argument == EnvArgument::count) {
    // The count is checked for being a number and then dropped; the columns do not depend on it.
    std::u16string raw = trim(rawStringArg());
    if (!saturatingInt(raw) && !rawArgCut_)
      error("invalidArgument", u"Expected a column count, got \"" + raw + u"\"", token.span);
  }
  if (spec && spec->alignOption) {
    std::u16string a = trim(rawStringArg(true));
    if (!a.empty()) {
      if (a == u"l" || a == u"c" || a == u"r") {
        cols = {newNode<AlignColumn>(a)};
      } else {
        error("invalidAlign", u"Matrix alignment must be l, c or r", token.span);
      }
    }
  }
  // Numbering outside the array never reaches its rows, and none made inside leaks out.
  struct KeepNumbering {
    LatexParser& p;
    Numbering saved;
    // Runs on every way out, exceptions included. Since an array nested in a cell does the same, a
    // tag given earlier in the outer row survives the inner array.
    ~KeepNumbering() { p.putNumbering(std::move(saved)); }
  } keep{*this, takeNumbering()};

  const bool textCells = spec && spec->textCells;
  // The aligned columns, whether each is a math column and whether its cells are text, looked
  // up for every cell.
  struct CellColumn {
    // Borrowed from `cols`, which must stay unchanged until the rows have been read.
    const AlignColumn* align;
    bool math, text;
  };
  std::vector<CellColumn> cellCols;
  cellCols.reserve(cols.size());
  {
    // Counts aligned columns and skips spacers, so the positions in spec->textColumns and the cell
    // index in a row mean the same column.
    int j = 0;
    for (const auto& c : cols) {
      auto* a = dynamic_cast<const AlignColumn*>(c.get());
      if (!a) continue;
      const bool math = isMathColumn(*a);
      bool flag;
      // A $ column wins over everything else: its cells are math even in a text environment. After
      // that come text environments, columns with a width in a plain array, and last the spec's
      // own list.
      if (math) {
        flag = false;
      } else if (textCells) {
        flag = true;
      } else if (a->width && kind == ArrayKind::array) {
        flag = true;
      } else {
        flag = spec && std::find(spec->textColumns.begin(), spec->textColumns.end(), j) !=
                           spec->textColumns.end();
      }
      cellCols.push_back({a, math, flag});
      ++j;
    }
  }
  const bool allText = textCells && alignColumnCount(cols) == 0;
  const bool trimCells = spec && (spec->textCells || !spec->textColumns.empty());
  Stops cellStops;
  cellStops.untilCell = true;
  cellStops.untilBrace = request.untilBrace;
  // In a CD an @ ends a cell as well, so the arrow can be stored as a cell of its own.
  if (kind == ArrayKind::cd) cellStops.stopChar = u"@";

  std::vector<ArrayRow> rows;
  rows.reserve(4);
  bool incompleteArray = false;
  int end = sourceEnd();
  for (bool last = false; !last;) {
    ArrayRow row;
    row.hlines = readHLines(*this);
    // Rows of an array mostly have the same number of cells.
    row.cells.reserve(rows.empty() ? std::max<std::size_t>(cellCols.size(), 4)
                                   : rows.back().cells.size());
    if (kind == ArrayKind::aligned) {
      skipSpaces();
      const Token& front = peek();
      if (front.isControl() && (front.is(u"\\intertext"sv) || front.is(u"\\shortintertext"sv))) {
        const Token t = front;  // read after it is taken off
        drop();
        // Such a text forms a whole row with one cell. The next row starts right after it, without
        // needing a \\.
        row.cells.push_back(nestedOrNull(t, [&] { return textBody(t, t.text); }));
        rows.push_back(std::move(row));
        continue;
      }
    }
    Token stop;
    for (std::size_t j = 0;; ++j) {
      RowPtr cell;
      {
        // Each cell is read in its own group and mode. This scope closes both before the stop
        // token is handled, so the next cell starts from the array's state.
        GroupGuard group(table_);
        const bool text = allText || (j < cellCols.size() && cellCols[j].text);
        ModeGuard mode(*this);
        if (text) setMode(Mode::text);
        if (const AlignColumn* a = j < cellCols.size() ? cellCols[j].align : nullptr;
            a && !cellCols[j].math) {
          if (a->before && !a->before->empty()) {
            // The before code goes in front of the cell first; insertBeforeCellEnd then scans
            // across it to the cell's end. With `>{a}c<{b}`, the cell x is read as `a x b`.
            x_->pushAll(lexOnItsOwn(*a->before, x_->peekRaw().span.start));
          }
          if (a->after && !isBlankText(*a->after)) insertBeforeCellEnd(*this, *a->after);
        }
        auto parsed = parseRow(cellStops);
        cell = std::move(parsed.first);
        stop = std::move(parsed.second);
        if (text) {
          setMode(mode.saved);
          RowPtr trimmed = trimCells ? trimText(cell) : cell;
          NodePtr only = trimmed->items.size() == 1 ? trimmed->items[0] : nullptr;
          // A lone \multirow or \multicolumn must remain the cell's single item, because
          // limitSpans looks for a span exactly there. The first is kept as it is; for the second,
          // the text group goes around its body instead of around the node.
          if (exactly<MultiRowNode>(only.get())) {
            cell = makeRow(cell->span, {only});
          } else if (auto* m = exactly<MultiColumnNode>(only.get())) {
            auto copy = newNode<MultiColumnNode>(*m);
            RowPtr body = trimText(asRow(m->body));
            auto g = newNode<TextGroupNode>(body->span);
            g->body = body;
            copy->body = makeRow(body->span, {g});
            cell = makeRow(cell->span, {copy});
          } else {
            auto g = newNode<TextGroupNode>(cell->span);
            g->body = trimmed;
            cell = makeRow(cell->span, {g});
          }
        }
      }
      countAtom(stop);
      // No & separates arrows from objects. `A @>f>> B` becomes three cells: A, the arrow, and B,
      // which the next pass reads.
      if (kind == ArrayKind::cd && isCharToken(stop, u'@')) {
        row.cells.push_back(cell);
        Token at = pop();
        row.cells.push_back(cdArrow(*this, at));
        continue;
      }
      row.cells.push_back(std::move(cell));
      if (isCharToken(stop, u'&')) {
        drop();
        continue;
      }
      break;
    }
    // Taken once all cells are read, so a tag or label in any cell applies to the whole row.
    Numbering numbering = takeNumbering();
    row.tag = numbering.tag;
    row.label = numbering.label;
    if (stop.kind == TokenKind::eof) {
      // When the request allows the array to run to the end of input, reaching it is a normal
      // close and nothing is reported.
      if (!request.untilEnd) {
        incomplete(request.untilBrace ? std::u16string(u"}") : u"\\end{" + env + u"}", stop.span);
        incompleteArray = true;
      }
      last = true;
      end = sourceEnd();
    } else if (stop.isControl() && stop.is(u"\\end"sv)) {
      Token endToken = pop();
      std::u16string name = trim(rawStringArg());
      // The input ended inside the name, so there is nothing to compare with `env` and the array
      // is marked incomplete instead.
      if (rawArgCut_) {
        incompleteArray = true;
        end = sourceEnd();
      } else {
        if (name != env) {
          error("mismatchedEnvironment", u"\\begin{" + env + u"} ended by \\end{" + name + u"}",
                endToken.span);
        }
        Token next = x_->peekRaw();
        end = next.kind == TokenKind::eof ? sourceEnd() : next.span.start;
      }
      last = true;
    } else if (isCharToken(stop, u'}')) {
      end = pop().span.end;
      last = true;
    } else if (stop.isControl() &&
               (stop.is(u"\\\\"sv) || stop.is(u"\\cr"sv) || stop.is(u"\\tabularnewline"sv))) {
      end = pop().span.end;
      if (stop.is(u"\\\\"sv)) {
        try {
          row.gap = optionalGap();
        } catch (const LimitExceeded& limit) {
          abort(limit);
        }
      }
    } else {
      // Anything else that stopped the row ends the array without being consumed.
      end = stop.span.start;
      last = true;
    }
    // An explicit tag or a no-number request switches automatic numbering off for this row.
    // Otherwise the row gets a finished tag if equations are being counted, and just the flag if
    // they are not.
    const bool numbered = spec && spec->numbered && !row.tag && !numbering.noNumber;
    if (numbered && countsEquations()) {
      row.tag = nextEquationTag(stop.span.start);
    } else {
      row.numbered = numbered;
    }
    rows.push_back(std::move(row));
    // Tested after the push, so the row being read when parsing was aborted is kept.
    if (aborted_) break;
  }

  std::vector<HLine> trailing;
  if (rows.size() >= 2 && rows.back().cells.size() == 1 && isEmptyCell(rows.back().cells[0]) &&
      !rows.back().tag) {
    trailing = std::move(rows.back().hlines);
    rows.pop_back();
  }
  if (spec && spec->dropBlankRows) {
    std::erase_if(rows, [](const ArrayRow& r) {
      if (r.tag || !r.hlines.empty()) return false;
      return std::all_of(r.cells.begin(), r.cells.end(), isBlankCell);
    });
  }
  // Here the number belongs to the array as a whole, so it goes on the last row left after the
  // removals above, unless that row has its own tag.
  if (spec && spec->numberLast && !rows.empty()) rows.back().numbered = !rows.back().tag;
  // Runs after the empty rows are gone and before `cols` is moved away below, since it needs the
  // column count.
  limitSpans(*this, rows, alignColumnCount(cols));

  auto a = newNode<ArrayNode>(spanFrom(token, end));
  a->env = spec && spec->nodeEnv ? *spec->nodeEnv : std::move(env);
  a->arrayKind = kind;
  a->rows = std::move(rows);
  a->cols = std::move(cols);
  a->hlines = std::move(trailing);
  if (spec) {
    a->left = spec->left;
    a->right = spec->right;
  }
  a->style = request.style;
  // Evaluated after the last cell's group has closed, so the value is the one in force around the
  // array.
  a->stretch = arrayStretch(token);
  a->incomplete = incompleteArray;
  a->pos = position;
  a->colsep = lengthSet(textCells ? u"\\tabcolsep" : u"\\arraycolsep");
  a->jot = lengthSet(u"\\jot");
  return a;
}

}  // namespace zeph::latex
