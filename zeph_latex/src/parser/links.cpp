// Graphics, links, labels, tags, groups, colour, math fonts and vertical boxes.

#include "parser/handlers.h"

namespace zeph::latex {

namespace {

// Nothing that loads or points to outside content is trusted.
bool trusted(LatexParser& p, const Token& t) {
  // Adds a warning and returns false whatever the command is. Callers here want the warning alone
  // and ignore the result, which is why they build their node without testing it.
  p.diagnostics_.push_back(Diagnostic{"untrusted",
                                      t.text + u" is not trusted; its content is shown without it",
                                      t.span, Severity::warning});
  return false;
}

// The text of a brace group that follows in the source itself, as written: comments and
// blanks are not taken out. None when the group comes from a macro or is not closed within
// the first 2048 code units (addresses are short; the search stays cheap for every \url).
std::optional<std::u16string> verbatimGroup(LatexParser& p) {
  MacroExpander& x = *p.x_;
  Lexer& lexer = x.lexer();
  // The copy below takes source units exactly as they stand, so with this lexer mode on the group
  // is left to rawStringArg.
  if (lexer.halveBackslashes()) return std::nullopt;
  x.skipRawSpaces();
  const Token& open = x.peekRaw();
  const std::u16string_view text = lexer.text();
  const auto start = static_cast<std::size_t>(open.span.end);
  // The brace must be the only waiting token, one unit wide, with the lexer standing right behind
  // it; only then is the text from start what would be read next. A brace out of a macro body
  // fails one of these tests. The width test also keeps start at 1 or more, so it must come before
  // text[start - 1].
  if (!isChar(open, u'{') || open.noexpand || x.pendingSize() != 1 ||
      open.span.end != open.span.start + 1 || static_cast<std::size_t>(lexer.pos()) != start ||
      text[start - 1] != u'{')
    return std::nullopt;
  // Counts only the braces inside the group. In {a{b}c} the inner brace raises depth to 1, the
  // first } finds 1 and lowers it to 0, and the second } finds 0 and ends the group.
  int depth = 0;
  const std::size_t end = std::min(text.size(), start + 2048);
  for (std::size_t i = start; i < end; ++i) {
    if (text[i] == u'\\') {
      // Steps over the unit after a backslash, so \{ and \} do not change the depth.
      ++i;
    } else if (text[i] == u'{') {
      ++depth;
    } else if (text[i] == u'}' && depth-- == 0) {
      // The opening brace still waits in the expander while the lexer stands behind it, so both
      // must move: drop the one, then seek past the closing brace.
      x.dropRaw();
      lexer.seek(i + 1);
      return std::u16string(text.substr(start, i - start));
    }
  }
  // Only blanks have been taken by now; the brace is still in place for rawStringArg to read the
  // group from its start.
  return std::nullopt;
}

// Reads an address as written where possible, then removes the backslash before the listed
// characters: a\%20b gives a%20b, while \a keeps its backslash.
std::u16string urlArg(LatexParser& p) {
  std::optional<std::u16string> verbatim = verbatimGroup(p);
  // The verbatim path never calls rawStringArg, so without this reset the flag could still speak
  // of an earlier argument.
  p.rawArgCut_ = false;
  std::u16string raw = verbatim ? std::move(*verbatim) : p.rawStringArg();
  std::u16string out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == u'\\' && i + 1 < raw.size() &&
        std::u16string_view(u"#$%&~_^{}\\").find(raw[i + 1]) != std::u16string_view::npos) {
      out.push_back(raw[++i]);
    } else {
      out.push_back(raw[i]);
    }
  }
  return out;
}

}  // namespace

// Reads the options and the path only to get past them; the result is an error node that carries
// the command's own source text.
NodePtr h_includegraphics(LatexParser& p, const Token& t) {
  p.rawStringArg(true);
  urlArg(p);
  trusted(p, t);
  // The command ends where the next raw token starts. The max keeps the span from running
  // backwards when that token's span lies earlier, and the min below keeps substr within the
  // source.
  int end = std::max(t.span.end, p.x_->peekRaw().span.start);
  if (p.x_->peekRaw().kind == TokenKind::eof) end = std::max(t.span.end, p.sourceEnd());
  SourceSpan span(t.span.start, std::min(end, p.sourceEnd()));
  std::u16string raw = p.source_.text().substr(span.start, span.end - span.start);
  // Trailing blanks leave the raw text only; the span keeps them.
  while (!raw.empty() &&
         (raw.back() == u' ' || raw.back() == u'\n' || raw.back() == u'\t' || raw.back() == u'\r'))
    raw.pop_back();
  return makeErrorNode(span, u"untrusted", raw);
}

// The attribute argument is read and dropped, and the content comes back as an ordinary math
// argument with no wrapper node.
NodePtr h_html(LatexParser& p, const Token& t) {
  p.rawStringArg();
  NodePtr content = p.mathArgument(t);
  trusted(p, t);
  return content;
}

// The address goes through urlArg, not rawStringArg, so that a % or # in it is taken as written;
// only the content reaches the tree.
NodePtr h_href(LatexParser& p, const Token& t) {
  urlArg(p);
  NodePtr content = p.mathArgument(t);
  trusted(p, t);
  return content;
}

NodePtr h_url(LatexParser& p, const Token& t) {
  std::u16string url = urlArg(p);
  auto text = newNode<TextNode>(t.span, url);
  auto font = newNode<FontNode>(t.span);
  font->font = u"texttt";
  font->body = makeRow(t.span, {text});
  NodePtr result = font;
  // In math the typewriter text needs a text group around it; in text mode the font node can stand
  // in the row as it is.
  if (p.mode_ == Mode::math) {
    auto g = newNode<TextGroupNode>(t.span);
    g->body = makeRow(t.span, {font});
    result = g;
  }
  trusted(p, t);
  return result;
}

NodePtr h_ref(LatexParser& p, const Token& t) {
  auto r = newNode<RefNode>(t.span);
  r->name = trim(p.rawStringArg());
  r->eq = t.text == u"\\eqref";
  return r;
}

// The first label wins: a later one is reported and dropped until takeNumbering has cleared the
// field.
void LatexParser::setLabel(std::u16string name, SourceSpan span) {
  if (!pendingLabel_) {
    pendingLabel_ = std::move(name);
  } else {
    error("multipleLabel", u"Multiple \\label", span);
  }
}

// Follows the same first-wins rule as setLabel. The tag must not be null, since its span places
// the error.
void LatexParser::setTag(std::shared_ptr<const TagNode> tag) {
  if (!pendingTag_) {
    pendingTag_ = std::move(tag);
  } else {
    error("multipleTag", u"Multiple \\tag", tag->span);
  }
}

NodePtr h_label(LatexParser& p, const Token& t) {
  p.setLabel(trim(p.rawStringArg()), t.span);
  return nullptr;
}

NodePtr h_notag(LatexParser& p, const Token&) {
  p.noNumber_ = true;
  return nullptr;
}

NodePtr h_tag(LatexParser& p, const Token& t) {
  bool star = false;
  if (isChar(p.x_->peekRaw(), u'*')) {
    p.x_->dropRaw();
    star = true;
  }
  NodePtr arg = p.textArgument(t);
  auto tag = newNode<TagNode>(through(t, arg));
  tag->body = LatexParser::asRow(arg);
  tag->starred = star;
  p.setTag(tag);
  return nullptr;
}

NodePtr h_eqno(LatexParser& p, const Token& t) {
  TokenList collected;
  int depth = 0;
  for (;;) {
    Token r = p.x_->peekRaw();
    if (r.kind == TokenKind::eof) break;
    if (!r.noexpand && r.kind == TokenKind::character) {
      // An unmatched } or a cell's & belongs to the enclosing construct and stays in place.
      // Because the break comes before the decrement, depth never falls below 0.
      if (r.text == u"}" && depth == 0) break;
      if (r.text == u"&" && depth == 0) break;
      if (r.text == u"{") ++depth;
      if (r.text == u"}") --depth;
    }
    if (depth == 0 && r.isControl() &&
        (r.text == u"\\\\" || r.text == u"\\cr" || r.text == u"\\end"))
      break;
    collected.push_back(p.x_->popRaw());
  }
  // With nothing collected, the closing tokens take the command's own span.
  SourceSpan cover = collected.empty() ? t.span : t.span.cover(collected.back().span);
  TokenList wrapped;
  wrapped.emplace_back(TokenKind::character, u"{", t.span);
  wrapped.emplace_back(TokenKind::character, u"$", t.span);
  wrapped.insert(wrapped.end(), collected.begin(), collected.end());
  wrapped.emplace_back(TokenKind::character, u"$", cover);
  wrapped.emplace_back(TokenKind::character, u"}", cover);
  p.x_->pushAll(wrapped);
  NodePtr arg = p.textArgument(t);
  auto tag = newNode<TagNode>(SourceSpan::between(t.span.start, cover.end));
  tag->body = LatexParser::asRow(arg);
  tag->starred = true;
  tag->left = t.text == u"\\leqno";
  p.setTag(tag);
  return nullptr;
}

// Argument order is name, optional format, left text, right text. A format outside the list below
// is dropped without a message.
NodePtr h_newtagform(LatexParser& p, const Token& t) {
  TagForm form;
  form.name = trim(p.rawStringArg());
  std::u16string format = trim(p.rawStringArg(true));
  form.left = LatexParser::asRow(p.textArgument(t));
  form.right = LatexParser::asRow(p.textArgument(t));
  for (auto f : {u"\\textbf", u"\\textit", u"\\textsl", u"\\textsf", u"\\texttt", u"\\textrm",
                 u"\\textup", u"\\textsc", u"\\emph"}) {
    if (format == f) form.format = format;
  }
  // The key is copied first because form, which holds the name, is moved in the same call. A later
  // definition of the same name replaces the earlier one.
  std::u16string key = form.name;
  p.tagForms_.insert_or_assign(std::move(key), std::move(form));
  return nullptr;
}

NodePtr h_usetagform(LatexParser& p, const Token& t) {
  std::u16string name = trim(p.rawStringArg());
  if (name == u"default") {
    p.tagForm_.reset();
    return nullptr;
  }
  auto it = p.tagForms_.find(name);
  if (it != p.tagForms_.end()) {
    // Stores a copy, so redefining the form afterwards does not change the one in use.
    p.tagForm_ = it->second;
  } else {
    p.tagForm_.reset();
    // The default form applies after an unknown name. No error is raised when the name itself was
    // cut short.
    if (!p.rawArgCut_) p.error("unknownTagForm", u"Unknown tag form '" + name + u"'", t.span);
  }
  return nullptr;
}

NodePtr h_begingroup(LatexParser& p, const Token& t) {
  p.table_.beginGroup();
  std::pair<RowPtr, Token> result;
  {
    // Closes the macro group even when parseRow throws, so definitions made inside cannot leak
    // out.
    struct End {
      MacroTable& m;
      ~End() { m.endGroup(); }
    } end{p.table_};
    Stops s;
    s.untilEndgroup = true;
    result = p.parseRow(s);
  }
  auto& [row, stop] = result;
  if (stop.kind == TokenKind::eof) {
    p.incomplete(u"\\endgroup", stop.span);
    return makeRow(SourceSpan::between(t.span.start, p.sourceEnd()), row->items, false, true);
  }
  // parseRow leaves the token that stopped it in place, so \endgroup is taken off here.
  Token close = p.pop();
  return makeRow(t.span.cover(close.span), row->items);
}

NodePtr h_mathchoice(LatexParser& p, const Token& t) {
  auto n = newNode<MathChoiceNode>(t.span);
  n->d = p.mathArgument(t);
  n->t = p.mathArgument(t);
  n->s = p.mathArgument(t);
  n->ss = p.mathArgument(t);
  // The full extent is known only once the fourth argument has been read.
  n->span = through(t, n->ss);
  return n;
}

NodePtr h_textcolor(LatexParser& p, const Token& t) {
  auto color = p.colorArg(t);
  NodePtr body = p.mathArgument(t);
  // The body is read before this test, so a colour that could not be read still consumes its
  // argument and shows it uncoloured.
  if (!color) return body;
  auto c = newNode<ColorNode>(through(t, body));
  c->color = *color;
  c->body = LatexParser::asRow(body);
  return c;
}

NodePtr h_mathFont(LatexParser& p, const Token& t) {
  const auto& n = t.text;
  // Four short names map to their long form; any other command gives its name without the
  // backslash, so \mathbf yields mathbf.
  std::u16string font = t.is(u"\\Bbb"sv)    ? u"mathbb"
                        : t.is(u"\\bold"sv) ? u"mathbf"
                        : t.is(u"\\frak"sv) ? u"mathfrak"
                        : t.is(u"\\bm"sv)   ? u"boldsymbol"
                                            : n.substr(1);
  const bool bold = font.size() == 10 && font == u"boldsymbol";
  NodePtr body = p.mathArgument(t);
  auto f = newNode<FontNode>(through(t, body));
  f->font = std::move(font);
  if (bold) {
    // Unwraps a lone braced symbol, as in \bm{+}. In TeX a braced group counts as an ordinary
    // atom, so keeping the braces would hide the symbol's own class. \bm{x+y} has three items and
    // stays braced.
    if (auto* r = exactly<RowNode>(body.get());
        r && r->braced && r->items.size() == 1 && exactly<SymbolNode>(r->items[0].get())) {
      body = r->items[0];
    }
  }
  if (auto r = std::dynamic_pointer_cast<const RowNode>(body)) {
    f->body = std::move(r);
  } else if (bold && exactly<SymbolNode>(body.get())) {
    // FontNode's body is a row; a bare symbol travels as a one-item unbraced row.
    f->body = makeRow(body->span, {body});
  } else {
    f->body = makeRow(body->span, {body}, true);
  }
  return f;
}

// Puts a space before the body and its negative after it: \moveright with 3pt gives 3pt, body,
// -3pt, so the body shifts while the total width stays the same. A size that cannot be read counts
// as 0pt.
NodePtr h_move(LatexParser& p, const Token& t) {
  Dimension d = p.sizeArg(t).value_or(Dimension(0, LengthUnit::pt));
  if (t.text == u"\\moveleft") d = -d;
  NodePtr body = p.mathArgument(t);
  auto sp = [&](Dimension w) {
    auto s = newNode<SpaceNode>(t.span);
    s->width = w;
    s->cmd = u"\\hspace";
    return s;
  };
  return makeRow(through(t, body), {sp(d), body, sp(-d)});
}

namespace {

// An empty list counts as blank too, and h_vbox depends on that when it calls front() and back()
// on the lines that remain.
bool blankLine(const NodeList& line) {
  for (const auto& n : line) {
    if (dynamic_cast<const SpaceNode*>(n.get())) continue;
    if (auto* tx = dynamic_cast<const TextNode*>(n.get())) {
      if (trim(tx->text).empty()) continue;
    }
    return false;
  }
  return true;
}

}  // namespace

NodePtr h_vbox(LatexParser& p, const Token& t) {
  p.x_->skipRawSpaces();
  Token next = p.x_->peekRaw();
  // Looks for the first letter of "to" or "spread" before starting a scanner. The size that
  // follows is read only to get past it.
  if (isChar(next, u't') || isChar(next, u's')) {
    try {
      TexScanner sc(*p.x_);
      if (sc.keyword(u"spread") || sc.keyword(u"to")) p.sizeArg(t);
    } catch (const LimitExceeded& limit) {
      // Once aborted, peek answers with the end token, so control falls into the missing-brace
      // branch below.
      p.abort(limit);
    }
  }
  p.skipSpaces();
  Token open = p.peek();
  if (open.kind == TokenKind::eof) {
    p.incomplete(u"{", open.span);
    return makeIncomplete(SourceSpan(open.span.start, open.span.start));
  }
  if (!isChar(open, u'{') || open.noexpand) {
    return p.errorNode("missingArgument", t.text + u" needs {…}", t);
  }
  p.drop();
  std::pair<RowPtr, Token> result;
  {
    // Mode, box depth and macro group change together, and Restore undoes all three on every way
    // out, including a throw from parseRow.
    Mode saved = p.mode_;
    p.setMode(Mode::text);
    ++p.vboxDepth_;
    p.table_.beginGroup();
    struct Restore {
      LatexParser& p;
      Mode m;
      ~Restore() {
        p.table_.endGroup();
        --p.vboxDepth_;
        p.setMode(m);
      }
    } restore{p, saved};
    Stops s;
    s.untilBrace = true;
    result = p.parseRow(s);
  }
  auto& [row, stop] = result;
  bool incomplete = false;
  int end;
  if (stop.kind == TokenKind::eof) {
    p.incomplete(u"}", stop.span);
    incomplete = true;
    end = p.sourceEnd();
  } else {
    end = p.pop().span.end;
  }
  // Splits the row into lines. A line break starts a new one, and an \hbox or nested vertical box
  // gets a line to itself: a\hbox{b}c gives three lines.
  std::vector<NodeList> lines(1);
  for (const auto& n : row->items) {
    if (dynamic_cast<const LineBreakNode*>(n.get())) {
      lines.emplace_back();
      continue;
    }
    auto* g = dynamic_cast<const TextGroupNode*>(n.get());
    auto* a = dynamic_cast<const ArrayNode*>(n.get());
    if ((g && g->cmd == u"\\hbox") || (a && (a->env == u"\\vbox" || a->env == u"\\vtop"))) {
      if (!lines.back().empty()) lines.emplace_back();
      lines.back().push_back(n);
      // May leave an empty line at the end; the blankLine test below removes it.
      lines.emplace_back();
      continue;
    }
    lines.back().push_back(n);
  }
  auto a = newNode<ArrayNode>(SourceSpan::between(t.span.start, end));
  a->env = t.text;
  a->arrayKind = ArrayKind::array;
  for (auto& line : lines) {
    if (blankLine(line)) continue;
    SourceSpan span = line.front()->span.cover(line.back()->span);
    NodePtr cell;
    // A line that is already one text group serves as the cell directly, which avoids wrapping it
    // twice.
    if (line.size() == 1 && dynamic_cast<const TextGroupNode*>(line[0].get())) {
      cell = line[0];
    } else {
      auto g = newNode<TextGroupNode>(span);
      g->body = makeRow(span, line);
      cell = g;
    }
    ArrayRow r;
    r.cells.push_back(makeRow(span, {cell}));
    a->rows.push_back(std::move(r));
  }
  SourceSpan at(t.span.end, t.span.end);
  // Empty spacers on both sides of the single left-aligned column, like @{}l@{} in an array
  // specification.
  a->cols.push_back(newNode<SpacerColumn>(makeRow(at, {})));
  a->cols.push_back(newNode<AlignColumn>(u"l"));
  a->cols.push_back(newNode<SpacerColumn>(makeRow(at, {})));
  a->incomplete = incomplete;
  // In TeX \vtop takes its baseline from the first line and \vbox from the last, hence t and b.
  a->pos = t.text == u"\\vtop" ? u"t" : u"b";
  return a;
}

// Reads up to \] in math mode and gives the content display style, whatever the mode around it.
NodePtr h_displayIsland(LatexParser& p, const Token& t) {
  p.nonstrict("displayMathInMath", u"\\[…\\] inside a formula: read as display-style math", t.span);
  Mode saved = p.mode_;
  std::pair<RowPtr, Token> result;
  {
    p.setMode(Mode::math);
    struct Restore {
      LatexParser& p;
      Mode m;
      ~Restore() { p.setMode(m); }
    } restore{p, saved};
    Stops s;
    s.closer = u"\\]";
    result = p.parseRow(s);
  }
  auto& [row, stop] = result;
  int end;
  if (stop.kind == TokenKind::eof) {
    p.incomplete(u"\\]", stop.span);
    end = p.sourceEnd();
  } else {
    // The guard has already run, so the outer mode is back in force when the closer is taken.
    end = p.pop().span.end;
  }
  SourceSpan span = SourceSpan::between(t.span.start, end);
  auto st = newNode<StyleNode>(span);
  st->style = MathStyle::display;
  st->body = makeRow(span, row->items);
  // Judged by the mode on entry; in text the styled formula is wrapped in a row of its own.
  if (saved == Mode::text) return makeRow(span, {st});
  return st;
}

}  // namespace zeph::latex
