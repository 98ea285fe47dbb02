/*
 * Holds the text rules behind question statements, as functions on strings and numbers that touch
 * no widgets. Splitting cuts a statement at blank lines, sorts the pieces into labels, sources and
 * text, and keeps the result in a cache, while questionBlockGap gives the spacing for the
 * resulting order. Removing images is shared by display and copying; the copy rule also tidies the
 * empty lines this leaves.
 */
#include "features/screens/questions/widgets/question/question_statement_rules.h"

#include <array>

#include "core/services/cache_service.h"
#include "core/text/utf16.h"
#include "core/utils/unicode_trim.h"

namespace pexaro {

namespace {

bool qsrIsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool qsrIsLineBreak(char c) {
  return c == '\n' || c == '\r';
}

// The end of the Markdown image that starts at `at` ("![...](...)"), or npos.
std::size_t qsrImageEnd(std::string_view s, std::size_t at) {
  // Works on byte offsets. For "![a](b)" at 0 the bracket closes at 3, the parenthesis opens at 4
  // and closes at 6, so the result is 7, one past the image.
  if (at + 1 >= s.size() || s[at] != '!' || s[at + 1] != '[') return std::string_view::npos;
  std::size_t close = s.find(']', at + 2);
  if (close == std::string_view::npos || close + 1 >= s.size() || s[close + 1] != '(')
    return std::string_view::npos;
  std::size_t paren = s.find(')', close + 2);
  return paren == std::string_view::npos ? paren : paren + 1;
}

// A blank line: a line feed, spaces or tabs, another line feed. Its length, or 0.
std::size_t qsrBlankLineAt(std::string_view s, std::size_t at) {
  // Needs at to lie inside the text. "\n \n" gives 3, the number of bytes the caller skips.
  if (s[at] != '\n') return 0;
  std::size_t j = at + 1;
  while (j < s.size() && (s[j] == ' ' || s[j] == '\t')) ++j;
  return j < s.size() && s[j] == '\n' ? j + 1 - at : 0;
}

std::optional<std::string> qsrLabelText(std::string_view piece) {
  // Five bytes is the shortest label, "**a**". The size check also stops "***" from matching the
  // same asterisks as both start and end.
  if (piece.size() < 5 || piece.substr(0, 2) != "**" || piece.substr(piece.size() - 2) != "**")
    return std::nullopt;
  std::string_view inner = piece.substr(2, piece.size() - 4);
  // An inner asterisk means several bold parts, as in "**a** e **b**", which is ordinary text and
  // no label.
  if (inner.find_first_of("*\n") != std::string_view::npos) return std::nullopt;
  // The limit of 60 counts UTF-16 units, not bytes, so "ç" counts once.
  std::size_t units = utf16Length(inner);
  if (units < 1 || units > 60) return std::nullopt;
  return trimUnicode(inner);
}

}  // namespace

bool isHeavyMath(std::string_view tex) {
  static constexpr std::array<std::string_view, 11> kCommands = {
      "frac", "dfrac", "cfrac", "lim", "sum", "prod", "int", "oint", "binom", "over", "atop"};
  for (std::size_t i = 0; i < tex.size(); ++i) {
    if (tex[i] != '\\') continue;
    std::string_view rest = tex.substr(i + 1);
    for (std::string_view cmd : kCommands) {
      // The name must end where the command ends: "\frac12" counts as heavy, but "\limits" does
      // not match "lim" and "\overline" does not match "over".
      if (rest.substr(0, cmd.size()) == cmd &&
          (rest.size() == cmd.size() || !qsrIsAsciiLetter(rest[cmd.size()])))
        return true;
    }
  }
  return false;
}

std::string trimLineBreaks(std::string_view text) {
  std::size_t a = 0, b = text.size();
  while (a < b && qsrIsLineBreak(text[a])) ++a;
  while (b > a && qsrIsLineBreak(text[b - 1])) --b;
  return std::string(text.substr(a, b - a));
}

// An image without its closing parenthesis is kept as text. Spaces around a removed image stay, so
// "a ![x](u) b" keeps two in a row.
std::string removeMarkdownImages(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t end = text[i] == '!' ? qsrImageEnd(text, i) : std::string_view::npos;
    if (end != std::string_view::npos) {
      i = end;
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

std::string escapeMarkdownDollars(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Copies the backslash and the next byte as a pair, so "\$" is not escaped twice. A backslash
    // at the very end falls through and is copied alone.
    if (text[i] == '\\' && i + 1 < text.size()) {
      out.push_back(text[i]);
      out.push_back(text[++i]);  // an escape stays as it is
      continue;
    }
    if (text[i] == '$') out.push_back('\\');
    out.push_back(text[i]);
  }
  return out;
}

// "**Texto I**", "abc", "def" and "FONTE: X", parted by blank lines, become a label, one text
// block "abc\n\ndef" and a source "X".
std::vector<QuestionBlock> splitQuestionBlocksUncached(std::string_view text) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t blank = qsrBlankLineAt(text, i);
    if (blank == 0) {
      ++i;
      continue;
    }
    pieces.push_back(trimUnicode(text.substr(start, i - start)));
    i += blank;
    start = i;
  }
  // The last piece has no blank line after it, so the loop does not add it.
  pieces.push_back(trimUnicode(text.substr(start)));

  std::vector<QuestionBlock> blocks;
  for (std::string& piece : pieces) {
    if (piece.empty()) continue;
    // The prefix is 7 bytes long, space included. Pieces are already trimmed, so a bare "FONTE:"
    // does not match and stays text.
    if (piece.rfind("FONTE: ", 0) == 0) {
      blocks.push_back({QuestionBlockKind::source, trimUnicode(std::string_view(piece).substr(7))});
    } else if (auto label = qsrLabelText(piece)) {
      blocks.push_back({QuestionBlockKind::label, std::move(*label)});
    } else if (!blocks.empty() && blocks.back().kind == QuestionBlockKind::text) {
      // Neighbouring paragraphs are joined again, so Markdown that spans them is rendered in one
      // body.
      blocks.back().text += "\n\n" + piece;
    } else {
      blocks.push_back({QuestionBlockKind::text, std::move(piece)});
    }
  }
  return blocks;
}

QuestionBlocks splitQuestionBlocks(const std::string& text) {
  static MemoCache<std::string, QuestionBlocks> cache(kQuestionBlocksCacheCapacity);
  // Keyed by the whole text; callers share one constant vector.
  return cache.putIfAbsent(text, [&text] {
    return std::make_shared<const std::vector<QuestionBlock>>(splitQuestionBlocksUncached(text));
  });
}

// A label or source sets its own distance; only a text block looks at what precedes it. The
// splitter joins adjacent texts, so 14 does not arise from its output.
int questionBlockGap(QuestionBlockKind following, QuestionBlockKind before) {
  switch (following) {
    case QuestionBlockKind::label:
      return 24;
    case QuestionBlockKind::source:
      return 8;
    case QuestionBlockKind::text:
      break;
  }
  switch (before) {
    case QuestionBlockKind::label:
      return 10;
    case QuestionBlockKind::source:
      return 20;
    case QuestionBlockKind::text:
      break;
  }
  return 14;
}

int statementFigureColumns(double width, std::size_t count) {
  // At width 700, three figures get 3 columns and two get 2; at 399 any number gets 1.
  if (count <= 1 || width < 400) return 1;
  if (width >= 680 && count > 2) return 3;
  return 2;
}

StatementCopy prepareStatementCopy(const std::optional<std::string>& statement) {
  std::string text = trimUnicode(statement.value_or(""));
  if (text.empty()) {
    return {StatementCopy::Outcome::noText, {}, "Esta questão não possui enunciado em texto."};
  }
  // Images go first because removing one joins the breaks around it: "a\n\n![x](u)\n\nb" leaves
  // four line feeds, which the loop below cuts to two.
  std::string stripped = removeMarkdownImages(text);
  // Runs of three or more line feeds become one empty line.
  std::string squeezed;
  squeezed.reserve(stripped.size());
  for (std::size_t i = 0; i < stripped.size();) {
    if (stripped[i] != '\n') {
      squeezed.push_back(stripped[i++]);
      continue;
    }
    std::size_t j = i;
    while (j < stripped.size() && stripped[j] == '\n') ++j;
    squeezed.append(j - i >= 3 ? 2 : j - i, '\n');
    i = j;
  }
  // Trimmed again, since an image at either end leaves its line breaks behind. The text was not
  // empty before, so being empty now means it held only images.
  std::string cleaned = trimUnicode(squeezed);
  if (cleaned.empty()) {
    return {StatementCopy::Outcome::onlyImages, {}, "O enunciado contém apenas imagens."};
  }
  return {StatementCopy::Outcome::copied, std::move(cleaned), "Enunciado copiado!"};
}

}  // namespace pexaro
