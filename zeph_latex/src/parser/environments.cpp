// \begin and the array body reader, plain TeX alignments and the array commands met out of
// place. The environment table itself is still empty: every name takes the unknown path.

#include "parser/handlers.h"

namespace zeph::latex {

std::optional<int> parseInt32(std::u16string_view text);

bool isEnvironmentName(std::u16string_view) {
  return false;
}

NodePtr LatexParser::arrayNode(const Token& token, std::u16string env, ArrayKind kind,
                               bool untilEnd, std::optional<MathStyle> style, bool untilBrace) {
  std::vector<ArrayRow> rows;
  ArrayRow row;
  bool incompleteArray = false;
  int end = sourceEnd();
  auto finishRow = [&] {
    row.tag = pendingTag_;
    row.label = pendingLabel_;
    pendingTag_.reset();
    pendingLabel_.reset();
    noNumber_ = false;
    rows.push_back(std::move(row));
    row = ArrayRow();
  };
  for (;;) {
    table_.beginGroup();
    std::pair<RowPtr, Token> cell;
    {
      struct End {
        MacroTable& m;
        ~End() { m.endGroup(); }
      } close{table_};
      Stops s;
      s.untilCell = true;
      s.untilBrace = untilBrace;
      cell = parseRow(s);
    }
    auto& [content, stop] = cell;
    row.cells.push_back(content);
    if (stop.kind == TokenKind::eof) {
      if (untilEnd || untilBrace) {
        incomplete(untilBrace ? std::u16string(u"}") : u"\\end{" + env + u"}", stop.span);
        incompleteArray = true;
      }
      finishRow();
      break;
    }
    if (isChar(stop, u'&')) {
      pop();
      continue;
    }
    if (stop.isControl() &&
        (stop.text == u"\\\\" || stop.text == u"\\cr" || stop.text == u"\\tabularnewline")) {
      pop();
      if (stop.text == u"\\\\") {
        try {
          row.gap = optionalGap();
        } catch (const LimitExceeded& limit) {
          abort(limit);
        }
      }
      finishRow();
      continue;
    }
    if (isChar(stop, u'}')) {
      end = pop().span.end;
      finishRow();
      break;
    }
    if (stop.isControl() && stop.text == u"\\end") {
      Token endToken = pop();
      std::u16string name = trim(rawStringArg());
      end = x_->peekRaw().kind == TokenKind::eof ? sourceEnd() : x_->peekRaw().span.start;
      end = std::max(end, endToken.span.end);
      if (rawArgCut_) {
        incompleteArray = true;
      } else if (name != env) {
        error("mismatchedEnvironment", u"\\begin{" + env + u"} ended by \\end{" + name + u"}",
              endToken.span);
      }
      finishRow();
      break;
    }
    // Anything else that stopped the row (an \item, a \right) ends the array.
    finishRow();
    end = stop.span.start;
    break;
  }
  // A final \\ leaves an empty last row, which draws nothing.
  if (rows.size() > 1 && rows.back().cells.size() == 1) {
    auto* r = dynamic_cast<const RowNode*>(rows.back().cells[0].get());
    if (r && r->items.empty() && !rows.back().tag) rows.pop_back();
  }
  auto a = std::make_shared<ArrayNode>(SourceSpan::between(token.span.start, end));
  a->env = std::move(env);
  a->arrayKind = kind;
  a->rows = std::move(rows);
  a->style = style;
  a->incomplete = incompleteArray;
  return a;
}

NodePtr h_begin(LatexParser& p, const Token& t) {
  return beginEnvironment(p, t);
}

NodePtr beginEnvironment(LatexParser& p, const Token& t) {
  std::u16string name = trim(p.rawStringArg());
  if (p.rawArgCut_) return makeIncomplete(t.span, u"\\begin{" + name);
  if (!isEnvironmentName(name)) {
    Token next = p.x_->peekRaw();
    int to = next.kind == TokenKind::eof ? p.sourceEnd() : next.span.start;
    p.error("unknownEnvironment", u"Unknown environment '" + name + u"'",
            SourceSpan::between(t.span.start, to));
  }
  return p.arrayNode(t, name, ArrayKind::gathered, true);
}

NodePtr h_misplacedNoalign(LatexParser& p, const Token& t) {
  p.rawGroupTokens();
  return p.errorNode("misplacedNoalign",
                     u"\\noalign is only allowed between the rows of an alignment", t);
}

NodePtr h_misplacedRule(LatexParser& p, const Token& t) {
  if (t.text == u"\\cline") p.rawStringArg();
  return p.errorNode("misplacedRule", t.text + u" is only allowed at the start of an array row", t);
}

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

NodePtr h_plainArray(LatexParser& p, const Token& t) {
  p.skipSpaces();
  Token open = p.peek();
  if (open.kind == TokenKind::eof) {
    p.incomplete(u"{", open.span);
    return makeIncomplete(SourceSpan(open.span.start, open.span.start));
  }
  if (!isChar(open, u'{') || open.noexpand) {
    return p.errorNode("missingArgument", t.text + u" needs {…}", t);
  }
  p.pop();
  const std::u16string& n = t.text;
  ArrayKind kind = n == u"\\cases"           ? ArrayKind::cases
                   : n == u"\\displaylines"  ? ArrayKind::gathered
                   : n == u"\\oalign"        ? ArrayKind::array
                   : n.ends_with(u"alignno") ? ArrayKind::aligned
                                             : ArrayKind::matrix;
  Mode saved = p.mode_;
  if (n == u"\\oalign") p.setMode(Mode::text);
  struct Restore {
    LatexParser& p;
    Mode m;
    ~Restore() { p.setMode(m); }
  } restore{p, saved};
  return p.arrayNode(t, n, kind, false, std::nullopt, true);
}

NodePtr h_ooalign(LatexParser& p, const Token& t) {
  NodePtr a = h_plainArray(p, t);
  auto* arr = dynamic_cast<const ArrayNode*>(a.get());
  if (!arr || arr->rows.empty()) return a;
  NodePtr result;
  for (const auto& row : arr->rows) {
    NodePtr cell = row.cells.empty() ? NodePtr(makeRow(arr->span, {})) : row.cells.front();
    if (!result) {
      result = cell;
      continue;
    }
    auto e = std::make_shared<EncloseNode>(arr->span);
    e->body = result;
    e->notation = {u"overprint"};
    e->to = cell;
    e->cmd = t.text;
    result = e;
  }
  return result;
}

NodePtr h_multicolumn(LatexParser& p, const Token& t) {
  std::u16string count = trim(p.rawStringArg());
  const bool cut = p.rawArgCut_;
  std::u16string columns = trim(p.rawStringArg());
  NodePtr body = p.mathArgument(t);
  std::optional<int> n = parseInt32(count);
  if (!cut && (!n || *n < 1)) {
    p.error("invalidMulticolumn", u"\\multicolumn needs a column count", t.span);
  }
  auto m = std::make_shared<MultiColumnNode>(through(t, body));
  m->count = n && *n >= 1 ? *n : 1;
  for (char16_t c : columns) {
    if (c == u'l' || c == u'c' || c == u'r') {
      m->cols.push_back(std::make_shared<AlignColumn>(std::u16string(1, c)));
      break;
    }
  }
  m->body = body;
  return m;
}

}  // namespace zeph::latex
