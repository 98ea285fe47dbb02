#pragma once
// What the statement renderer decides before anything is drawn: heavy inline formulas, the
// trimming of text runs, the blocks of a Markdown statement and the gaps between them, the
// columns of a statement's figures, and the text the copy action puts on the clipboard. No GTK.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pexaro {

// A fraction, big operator, integral, limit or binomial command: typeset in display style even
// when it stands inline.
bool isHeavyMath(std::string_view tex);

// A text run without its leading and trailing line breaks (spaces stay).
std::string trimLineBreaks(std::string_view text);

// Every Markdown image (![alt](target)) removed; nothing else changes.
std::string removeMarkdownImages(std::string_view text);

// Markdown statements typeset no formulas: every dollar sign not yet escaped gets a backslash,
// so the Markdown body shows it as written.
std::string escapeMarkdownDollars(std::string_view text);

enum class QuestionBlockKind { label, text, source };

struct QuestionBlock {
  QuestionBlockKind kind = QuestionBlockKind::text;
  std::string text;
  bool operator==(const QuestionBlock&) const = default;
};

using QuestionBlocks = std::shared_ptr<const std::vector<QuestionBlock>>;

// Paragraphs of a Markdown statement as bold labels, text and "FONTE: " source lines;
// consecutive paragraphs join into one text block.
std::vector<QuestionBlock> splitQuestionBlocksUncached(std::string_view text);
// The same, memoised per text (the same list object for a text already in the memo).
QuestionBlocks splitQuestionBlocks(const std::string& text);
inline constexpr std::size_t kQuestionBlocksCacheCapacity = 96;

// Vertical space above a block, by the block before it.
int questionBlockGap(QuestionBlockKind following, QuestionBlockKind before);

// Columns of the statement's figure grid for n figures in a width.
int statementFigureColumns(double width, std::size_t count);

// The copy-statement action: what is copied, or why nothing is.
struct StatementCopy {
  enum class Outcome { copied, noText, onlyImages };
  Outcome outcome = Outcome::noText;
  std::string text;     // the cleaned statement when copied
  std::string message;  // the toast's text
};
StatementCopy prepareStatementCopy(const std::optional<std::string>& statement);

}  // namespace pexaro
