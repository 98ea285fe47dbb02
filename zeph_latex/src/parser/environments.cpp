// The environment table, \begin and its dispatch, the wrapper environments, plain TeX
// alignments, numbered registers and the array commands met out of place.

#include "parser/environments.h"

#include <unordered_map>

#include "parser/handlers.h"

namespace zeph::latex {

namespace {

// Turns a compact alignment string into one AlignColumn per character, skipping spaces, so "rcl"
// gives three columns.
std::vector<ColumnPtr> letters(std::u16string_view text) {
  std::vector<ColumnPtr> out;
  for (char16_t c : text) {
    if (c == u' ') continue;
    out.push_back(std::make_shared<AlignColumn>(std::u16string(1, c)));
  }
  return out;
}

// Builds the table by changing a spec and adding it again. The add helper takes the spec by value,
// so each entry is a snapshot: a field set after an add affects only later entries. Moving a line
// across an add therefore changes which environments get that setting.
std::vector<std::pair<std::u16string, EnvSpec>> buildTable() {
  std::vector<std::pair<std::u16string, EnvSpec>> t;
  auto add = [&](std::u16string name, EnvSpec e) { t.emplace_back(std::move(name), std::move(e)); };
  auto spec = [](ArrayKind kind) {
    EnvSpec e;
    e.kind = kind;
    return e;
  };

  {
    EnvSpec e = spec(ArrayKind::array);
    e.argument = EnvArgument::columnSpec;
    e.takesPosition = true;
    add(u"array", e);
    // Set after array was added, so only darray carries the display style; both keep the column
    // argument and the position option.
    e.style = MathStyle::display;
    add(u"darray", e);
    EnvSpec s = spec(ArrayKind::array);
    s.argument = EnvArgument::columnSpec;
    s.style = MathStyle::script;
    add(u"subarray", s);
    add(u"crampedsubarray", s);
  }
  struct Delims {
    const char16_t* prefix;
    const char16_t* left;
    const char16_t* right;
  };
  const Delims delims[] = {{u"p", u"(", u")"},
                           {u"b", u"[", u"]"},
                           {u"B", u"{", u"}"},
                           {u"v", u"\u2223", u"\u2223"},
                           {u"V", u"\u2225", u"\u2225"}};
  // A null d leaves both delimiters unset. For example, bsmallmatrix* arrives with the "b" entry,
  // small and star, giving "[" and "]", script style and alignOption.
  auto matrix = [&](std::u16string name, const Delims* d, bool small, bool star) {
    EnvSpec e = spec(ArrayKind::matrix);
    if (d) {
      e.left.emplace(d->left);
      e.right.emplace(d->right);
    }
    if (small) e.style = MathStyle::script;
    e.alignOption = star;
    add(std::move(name), e);
  };
  matrix(u"matrix", nullptr, false, false);
  matrix(u"mmatrix", nullptr, false, false);
  for (const auto& d : delims) matrix(std::u16string(d.prefix) + u"matrix", &d, false, false);
  matrix(u"matrix*", nullptr, false, true);
  for (const auto& d : delims) matrix(std::u16string(d.prefix) + u"matrix*", &d, false, true);
  matrix(u"smallmatrix", nullptr, true, false);
  matrix(u"smallmatrix*", nullptr, true, true);
  for (const auto& d : delims) matrix(std::u16string(d.prefix) + u"smallmatrix", &d, true, false);
  for (const auto& d : delims) matrix(std::u16string(d.prefix) + u"smallmatrix*", &d, true, true);

  // The brace goes on one side only: leftBrace false puts "}" on the right and leaves the left
  // delimiter unset, which is how the rcases family is formed.
  auto cases = [&](std::u16string name, bool leftBrace, bool display, bool star) {
    EnvSpec e = spec(ArrayKind::cases);
    e.columns = letters(u"ll");
    if (leftBrace) {
      e.left.emplace(u"{");
    } else {
      e.right.emplace(u"}");
    }
    if (display) e.style = MathStyle::display;
    if (star) e.textColumns = {1};
    add(std::move(name), e);
  };
  // Each pass adds four names, first plain and then starred, so the loop yields eight entries from
  // cases to drcases*.
  for (bool star : {false, true}) {
    const std::u16string s = star ? u"*" : u"";
    cases(u"cases" + s, true, false, star);
    cases(u"dcases" + s, true, true, star);
    cases(u"rcases" + s, false, false, star);
    cases(u"drcases" + s, false, true, star);
  }
  {
    EnvSpec e = spec(ArrayKind::cases);
    e.columns = letters(u"ll");
    e.left.emplace(u"{");
    // The row settings alone are not enough for these two names: the expression left of the brace
    // is read by numcases() before the array is parsed.
    e.numbered = true;
    e.textColumns = {1};
    add(u"numcases", e);
    add(u"subnumcases", e);
  }
  {
    EnvSpec e = spec(ArrayKind::aligned);
    e.takesPosition = true;
    add(u"aligned", e);
    e.argument = EnvArgument::count;
    add(u"alignedat", e);
    // From here n is the numbered base and u the unnumbered one; both are reused below for the
    // variants that take a count.
    EnvSpec n = spec(ArrayKind::aligned);
    n.numbered = true;
    add(u"align", n);
    add(u"flalign", n);
    EnvSpec u = spec(ArrayKind::aligned);
    add(u"align*", u);
    add(u"flalign*", u);
    add(u"split", u);
    // Set only after align and flalign were added, so those two read no count while alignat and
    // xalignat do. The same order is kept for u.
    n.argument = EnvArgument::count;
    add(u"alignat", n);
    add(u"xalignat", n);
    u.argument = EnvArgument::count;
    add(u"alignat*", u);
    add(u"xalignat*", u);
    add(u"xxalignat", u);
    EnvSpec q = spec(ArrayKind::aligned);
    q.columns = letters(u"rcl");
    q.numbered = true;
    add(u"eqnarray", q);
    q.numbered = false;
    add(u"eqnarray*", q);
  }
  {
    EnvSpec g = spec(ArrayKind::gathered);
    g.columns = letters(u"c");
    g.takesPosition = true;
    add(u"gathered", g);
    g.takesPosition = false;
    g.numbered = true;
    add(u"gather", g);
    g.numbered = false;
    add(u"gather*", g);
    EnvSpec l = spec(ArrayKind::gathered);
    l.columns = letters(u"l");
    l.skipOption = true;
    add(u"lgathered", l);
    // Only the columns change here, so rgathered keeps the skipOption set for lgathered.
    l.columns = letters(u"r");
    add(u"rgathered", l);
  }
  {
    EnvSpec e = spec(ArrayKind::equation);
    e.columns = letters(u"c");
    e.numbered = true;
    add(u"equation", e);
    e.numbered = false;
    add(u"equation*", e);
    add(u"displaymath", e);
    // beginEnvironment sends math to mathEnvironment by name and does not pass this spec on. The
    // entry must still exist, because a failed lookup is reported as an unknown environment before
    // any name is compared.
    add(u"math", spec(ArrayKind::equation));
  }
  {
    EnvSpec m = spec(ArrayKind::multline);
    m.numberLast = true;
    add(u"multline", m);
    add(u"multline*", spec(ArrayKind::multline));
    EnvSpec d = spec(ArrayKind::multline);
    d.skipOption = true;
    add(u"multlined", d);
  }
  add(u"CD", spec(ArrayKind::cd));
  add(u"tikzcd", spec(ArrayKind::cd));
  {
    EnvSpec e = spec(ArrayKind::array);
    e.argument = EnvArgument::columnSpec;
    e.textCells = true;
    e.skipOption = true;
    e.takesPosition = true;
    add(u"tabular", e);
    // Copied before nodeEnv is set on e, and w then sets its own. As a result tabular has no
    // nodeEnv, while tabular*, tabularx and longtable all name tabular there.
    EnvSpec w = e;
    w.widthArgument = true;
    w.nodeEnv.emplace(u"tabular");
    add(u"tabular*", w);
    add(u"tabularx", w);
    e.nodeEnv.emplace(u"tabular");
    add(u"longtable", e);
  }
  {
    EnvSpec s = spec(ArrayKind::gathered);
    s.columns = letters(u"c");
    s.widthArgument = true;
    s.dropBlankRows = true;
    s.nodeEnv.emplace(u"gathered");
    add(u"spreadlines", s);
    EnvSpec w = spec(ArrayKind::gathered);
    w.columns = letters(u"c");
    w.skipOption = true;
    w.dropBlankRows = true;
    add(u"medsize", w);
    add(u"fleqn", w);
    add(u"ceqn", w);
    add(u"table", w);
    add(u"table*", w);
    EnvSpec q = spec(ArrayKind::gathered);
    q.columns = letters(u"c");
    q.dropBlankRows = true;
    add(u"subequations", q);
  }
  // empheq and prooftree are also dispatched by name without their spec, so these entries mainly
  // make the names known to the lookup.
  add(u"empheq", spec(ArrayKind::gathered));
  add(u"prooftree", spec(ArrayKind::gathered));
  {
    EnvSpec p = spec(ArrayKind::gathered);
    p.columns = letters(u"l");
    add(u"proof", p);
  }
  {
    EnvSpec l = spec(ArrayKind::array);
    l.columns = letters(u"rl");
    // A set listKind is what routes an environment to listNode, ahead of every comparison by name
    // in beginEnvironment.
    l.listKind = ListKind::bullet;
    add(u"itemize", l);
    l.listKind = ListKind::number;
    add(u"enumerate", l);
    l.columns = letters(u"ll");
    l.listKind = ListKind::description;
    add(u"description", l);
  }
  {
    EnvSpec c = spec(ArrayKind::gathered);
    c.textCells = true;
    c.columns = letters(u"c");
    add(u"center", c);
    c.columns = letters(u"l");
    add(u"flushleft", c);
    c.columns = letters(u"r");
    add(u"flushright", c);
  }
  {
    EnvSpec m = spec(ArrayKind::array);
    m.textCells = true;
    add(u"minipage", m);
  }
  return t;
}

// The keys are views of the names in the environments() table and the values point at its specs.
// This holds because that table is a const static that is never resized once built. If a name were
// listed twice, emplace would keep the first entry.
const std::unordered_map<std::u16string_view, const EnvSpec*>& environmentIndex() {
  static const std::unordered_map<std::u16string_view, const EnvSpec*> index = [] {
    std::unordered_map<std::u16string_view, const EnvSpec*> m;
    for (const auto& [name, e] : environments()) m.emplace(name, &e);
    return m;
  }();
  return index;
}

bool isWrapperEnvironment(std::u16string_view name) {
  return name == u"subequations" || name == u"medsize" || name == u"fleqn" || name == u"ceqn";
}

// A wrapper around exactly one inner array passes that array on, marked with its name.
NodePtr unwrap(const std::u16string& name, const NodePtr& node) {
  // Every early return hands back the wrapper's own node unchanged, so content that does not fit
  // the single-array shape is kept as parsed.
  auto* outer = dynamic_cast<const ArrayNode*>(node.get());
  if (!outer) return node;
  NodeList cells;
  // Cells are gathered across all rows, so a wrapper with two rows of one cell each counts as two
  // and is not unwrapped.
  for (const auto& row : outer->rows)
    for (const auto& c : row.cells) cells.push_back(c);
  if (cells.size() != 1) return node;
  auto* row = dynamic_cast<const RowNode*>(cells[0].get());
  if (!row) return node;
  const ArrayNode* inner = nullptr;
  for (const auto& child : row->items) {
    // Spaces around the inner array are ignored. Any other sibling, or a second array, stops the
    // unwrapping, since passing on one array would lose that content.
    if (dynamic_cast<const SpaceNode*>(child.get())) continue;
    if (inner) return node;
    inner = dynamic_cast<const ArrayNode*>(child.get());
    if (!inner) return node;
  }
  if (!inner) return node;
  // The result takes the wrapper's span but the inner array's environment name and delimiters; the
  // wrapper survives only as container. It is incomplete if either level was, so a cut-off wrapper
  // around a finished array is still marked.
  auto a = newNode<ArrayNode>(outer->span);
  a->env = inner->env;
  copyArrayBody(*a, *inner);
  a->left = inner->left;
  a->right = inner->right;
  a->container = name;
  a->incomplete = inner->incomplete || outer->incomplete;
  return a;
}

// Reads the left-hand side first, because in the source it stands between the environment name and
// the rows. The result is one row holding that expression followed by the braced array.
NodePtr numcases(LatexParser& p, const Token& t, const std::u16string& name, const EnvSpec& e) {
  NodePtr lhs = p.mathArgument(t);
  ArrayRequest request;
  request.spec = &e;
  NodePtr array = p.arrayNode(t, name, ArrayKind::cases, request);
  NodeList items;
  auto* row = dynamic_cast<const RowNode*>(lhs.get());
  // A left side that is already a row is spliced in item by item, so the array becomes a sibling
  // of its items and not of a nested row.
  if (row) {
    items = row->items;
  } else if (lhs) {
    items.push_back(lhs);
  }
  items.push_back(array);
  int end = std::max(t.span.end, array->span.end);
  return makeRow(SourceSpan::between(t.span.start, end), std::move(items));
}

}  // namespace

// Built on first use and kept for the rest of the program, so pointers to its specs, such as those
// findEnvironment returns, can be stored freely.
const std::vector<std::pair<std::u16string, EnvSpec>>& environments() {
  static const std::vector<std::pair<std::u16string, EnvSpec>> table = buildTable();
  return table;
}

const EnvSpec* findEnvironment(std::u16string_view name) {
  const auto& index = environmentIndex();
  auto it = index.find(name);
  return it == index.end() ? nullptr : it->second;
}

bool isEnvironmentName(std::u16string_view name) {
  return findEnvironment(name) != nullptr;
}

// The end never falls before the token's own end: a token at 10 to 16 with end 12 gives 10 to 16,
// and with end 30 gives 10 to 30.
SourceSpan spanFrom(const Token& token, int end) {
  return SourceSpan::between(token.span.start, std::max(end, token.span.end));
}

NodePtr h_begin(LatexParser& p, const Token& t) {
  return beginEnvironment(p, t);
}

// Reads the name, looks it up and picks a parser. The order matters: cut-off input and unknown
// names leave first, then the environments with their own parsers, and whatever remains goes to
// arrayNode with its spec.
NodePtr beginEnvironment(LatexParser& p, const Token& t) {
  std::u16string name = trim(p.rawStringArg());
  // The flag describes the raw argument just read, so it is tested before anything else is read.
  // The node keeps the text without a closing brace, as the input ended inside the name.
  if (p.rawArgCut_) {
    return makeIncomplete(SourceSpan::between(t.span.start, p.sourceEnd()), u"\\begin{" + name);
  }
  const EnvSpec* e = findEnvironment(name);
  if (!e) {
    // The error runs from \begin to the start of the next token, so it covers the braced name as
    // well. The body is then still parsed, as gathered rows, so its content is not lost.
    Token next = p.x_->peekRaw();
    int to = next.kind == TokenKind::eof ? p.sourceEnd() : next.span.start;
    p.error("unknownEnvironment", u"Unknown environment '" + name + u"'",
            SourceSpan::between(t.span.start, to));
    return p.arrayNode(t, name, ArrayKind::gathered);
  }
  if (e->listKind) return listNode(p, t, name, *e);
  if (name == u"tikzcd") return tikzcdNode(p, t);
  if (name == u"prooftree") return proofTreeNode(p, t);
  if (name == u"proof") return proofNode(p, t);
  if (name == u"math") return mathEnvironment(p, t);
  if (name == u"minipage") return minipageNode(p, t, *e);
  ArrayRequest request;
  request.spec = e;
  request.style = e->style;
  if (isWrapperEnvironment(name)) return unwrap(name, p.arrayNode(t, name, e->kind, request));
  if (name == u"empheq") return empheqNode(p, t);
  if (name == u"numcases" || name == u"subnumcases") return numcases(p, t, name, *e);
  return p.arrayNode(t, name, e->kind, request);
}

// Reads and discards the group after \noalign; otherwise its content would be parsed as ordinary
// material after the error.
NodePtr h_misplacedNoalign(LatexParser& p, const Token& t) {
  p.rawGroupTokens();
  return p.errorNode("misplacedNoalign",
                     u"\\noalign is only allowed between the rows of an alignment", t);
}

NodePtr h_misplacedRule(LatexParser& p, const Token& t) {
  // Only \cline has an argument to consume, its column range; left in the input, that would show
  // up as stray content.
  if (t.text == u"\\cline") p.rawStringArg();
  return p.errorNode("misplacedRule", t.text + u" is only allowed at the start of an array row", t);
}

// Scans a register number from the shared token source, with 0 when none is found, then performs
// the assignment. It returns null because an assignment produces nothing to show. Exceeding a
// limit ends the parse through abort instead of letting the exception escape.
NodePtr h_numberedRegister(LatexParser& p, const Token& t) {
  try {
    TexScanner sc(*p.x_);
    long long n = sc.scanInt().value_or(0);
    assignRegister(*p.x_, numberedRegister(t.text, n));
  } catch (const LimitExceeded& limit) {
    p.abort(limit);
  }
  return nullptr;
}

namespace {

// Keys include the backslash, matching the token text. An unlisted command falls back to the
// \matrix settings. The reference points into a static map, so a request may hold its address.
const EnvSpec& plainSettings(const std::u16string& n) {
  static const std::unordered_map<std::u16string, EnvSpec> settings = [] {
    std::unordered_map<std::u16string, EnvSpec> m;
    EnvSpec matrix;
    matrix.kind = ArrayKind::matrix;
    m[u"\\matrix"] = matrix;
    m[u"\\bordermatrix"] = matrix;
    EnvSpec pmatrix = matrix;
    pmatrix.left.emplace(u"(");
    pmatrix.right.emplace(u")");
    m[u"\\pmatrix"] = pmatrix;
    EnvSpec cases;
    cases.kind = ArrayKind::cases;
    cases.columns = letters(u"ll");
    cases.left.emplace(u"{");
    cases.textColumns = {1};
    m[u"\\cases"] = cases;
    EnvSpec lines;
    lines.kind = ArrayKind::gathered;
    lines.columns = letters(u"c");
    m[u"\\displaylines"] = lines;
    EnvSpec align;
    align.kind = ArrayKind::aligned;
    m[u"\\eqalignno"] = align;
    m[u"\\leqalignno"] = align;
    EnvSpec oalign;
    oalign.kind = ArrayKind::array;
    // No columns are given here; h_plainArray supplies them through columnsGiven.
    oalign.textCells = true;
    m[u"\\oalign"] = oalign;
    return m;
  }();
  auto it = settings.find(n);
  return it == settings.end() ? settings.at(u"\\matrix") : it->second;
}

// The third cell of an \eqalignno row is its tag, shown as written.
NodePtr tagThirdColumn(const ArrayNode& a, bool left) {
  // Builds a new array, as the parsed one is const. Fields are carried over one by one, so a field
  // added to ArrayNode or ArrayRow is lost here unless it is copied too.
  auto out = newNode<ArrayNode>(a.span);
  out->env = a.env;
  out->arrayKind = a.arrayKind;
  out->hlines = a.hlines;
  out->incomplete = a.incomplete;
  for (const ArrayRow& row : a.rows) {
    // Rows with fewer than three cells have no tag and pass through whole. A row a & b & (1)
    // becomes the cells a and b with (1) as its tag.
    if (row.cells.size() < 3) {
      out->rows.push_back(row);
      continue;
    }
    ArrayRow r;
    r.cells = {row.cells[0], row.cells[1]};
    r.gap = row.gap;
    r.hlines = row.hlines;
    r.label = row.label;
    const NodePtr& third = row.cells[2];
    auto tag = newNode<TagNode>(third->span);
    tag->body = makeRow(third->span, {makeRow(third->span, {third})}, true);
    tag->starred = true;
    // True only for \leqalignno, which sets its tags on the left.
    tag->left = left;
    r.tag = tag;
    out->rows.push_back(std::move(r));
  }
  return out;
}

}  // namespace

// Handles the plain TeX form \name{rows}, where a brace group takes the place of \begin and \end.
// The opening brace is only peeked at until it is known to be valid, so on an error it stays in
// the input for the caller.
NodePtr h_plainArray(LatexParser& p, const Token& t) {
  p.skipSpaces();
  Token open = p.peek();
  const auto& n = t.text;
  // At the end of input the node is empty and has zero width, placed where the argument would have
  // begun.
  if (open.kind == TokenKind::eof) {
    p.incomplete(u"the argument of " + n, open.span);
    return makeIncomplete(SourceSpan(open.span.start, open.span.start));
  }
  // A brace marked noexpand does not open the argument, even though its character matches.
  if (!isChar(open, u'{') || open.noexpand) {
    return p.errorNode("missingArgument", n + u" needs {…}", t);
  }
  p.drop();
  const EnvSpec& settings = plainSettings(n);
  ArrayRequest request;
  request.spec = &settings;
  request.untilBrace = true;
  if (n == u"\\oalign") {
    // Empty spacers on both sides of a single l column, like @{}l@{} in LaTeX, stand in for the
    // usual padding around the column.
    RowPtr empty = makeRow(SourceSpan(t.span.end, t.span.end), {});
    request.columnsGiven = std::vector<ColumnPtr>{
        newNode<SpacerColumn>(empty), newNode<AlignColumn>(u"l"), newNode<SpacerColumn>(empty)};
    request.position.emplace(u"t");
  }
  NodePtr a = p.arrayNode(t, n, settings.kind, request);
  if (n == u"\\eqalignno" || n == u"\\leqalignno") {
    if (auto* arr = dynamic_cast<const ArrayNode*>(a.get()))
      return tagThirdColumn(*arr, n == u"\\leqalignno");
  }
  return a;
}

// Parses the rows as \oalign by renaming the token, then stacks the first cell of each row. Rows
// A, B and C give an overprint of C on the overprint of B on A; a single row gives its cell with
// no wrapper.
NodePtr h_ooalign(LatexParser& p, const Token& t) {
  Token as(t.kind, u"\\oalign", t.span);
  NodePtr a = h_plainArray(p, as);
  auto* arr = dynamic_cast<const ArrayNode*>(a.get());
  // An error or incomplete node from h_plainArray is not an array and is returned as it is.
  if (!arr || arr->rows.empty()) return a;
  NodePtr result;
  for (const auto& row : arr->rows) {
    if (row.cells.empty()) continue;
    const NodePtr& cell = row.cells.front();
    if (!result) {
      result = cell;
      continue;
    }
    auto e = newNode<EncloseNode>(arr->span);
    e->body = result;
    e->notation = {u"overprint"};
    e->to = cell;
    e->cmd = u"\\ooalign";
    result = e;
  }
  return result ? result : a;
}

NodePtr h_multicolumn(LatexParser& p, const Token& t) {
  std::u16string count = trim(p.rawStringArg());
  // Saved at once, because the reads that follow may change the flag.
  const bool cut = p.rawArgCut_;
  std::vector<ColumnPtr> columns = readColumnSpec(p);
  NodePtr body = p.mathArgument(t);
  std::optional<long long> n = saturatingInt(count);
  // A count cut off by the end of input is not reported as invalid as well. "3" gives 3, while "0"
  // or "x" reports an error and falls back to 1, so the node's count is at least one.
  if (!cut && (!n || *n < 1)) {
    p.error("invalidMulticolumn", u"\\multicolumn needs a column count", t.span);
  }
  auto m = newNode<MultiColumnNode>(through(t, body));
  m->count = n && *n >= 1 ? static_cast<int>(*n) : 1;
  m->cols = std::move(columns);
  m->body = body;
  return m;
}

}  // namespace zeph::latex
