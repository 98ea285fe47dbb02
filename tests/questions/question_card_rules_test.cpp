// The decisions the statement renderer, the alternatives and the cards take before drawing.

#include <gtest/gtest.h>

#include "features/screens/questions/widgets/question/question_alternatives_rules.h"
#include "features/screens/questions/widgets/question/question_card_rules.h"
#include "features/screens/questions/widgets/question/question_statement_rules.h"

namespace pexaro {
namespace {

// Compares plain decision functions with tables of inputs and expected results; the tests create
// no widget. The statement part runs from spotting heavy formulas and splitting text into blocks
// to the copied text. The alternatives part goes from stored order to letter, then from the
// answer's state to a feedback value, which in turn picks the colours. The last part covers level,
// difficulty and percentage texts. Most tables use EXPECT, so one failing row does not hide the
// rows after it.
TEST(StatementRules, HeavyInlineMathIsTheFractionAndOperatorFamily) {
  struct Case {
    const char* tex;
    // The whole command name has to match: `\dfrac12` counts because a digit ends the name, and
    // `\lim_` because the underscore does, while `\limsup`, `\sumx` and `\integral` are longer
    // names. Without its backslash, `frac` is plain text.
    bool heavy;
  } cases[] = {
      {R"(\frac{1}{2})", true},
      {R"(\dfrac12)", true},
      {R"(\cfrac{a}{b})", true},
      {R"(\lim_{x\to0} f)", true},
      {R"(\sum_{i=1}^n i)", true},
      {R"(\prod_i a_i)", true},
      {R"(\int_0^1 x\,dx)", true},
      {R"(\oint F)", true},
      {R"(\binom{n}{k})", true},
      {R"(a \over b)", true},
      {R"(a\atop b)", true},
      {R"(\frac)", true},
      {R"(x^2 + 1)", false},
      {R"(\limsup a_n)", false},
      {R"(\overline{AB})", false},
      {R"(\integral)", false},
      {R"(\sumx)", false},
      {"frac{1}{2}", false},
      {R"(\sqrt{2}\cdot\pi)", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isHeavyMath(c.tex), c.heavy) << c.tex;
}

TEST(StatementRules, TextRunsLoseOnlyOuterLineBreaks) {
  // Only `\n` and `\r` go, and only at the two ends. Trimming stops at the first other character,
  // so the indent before `a` and the spaces after `b` survive, as does the inner break.
  EXPECT_EQ(trimLineBreaks("\n\r\n  a\nb  \n\n"), "  a\nb  ");
  EXPECT_EQ(trimLineBreaks("\n\n"), "");
  // The spaces on both sides of a removed image stay, which leaves two between `a` and `b`. `![x]
  // (u)` is no image, since the parenthesis must follow the bracket directly.
  EXPECT_EQ(removeMarkdownImages("a ![f](http://x/y.png) b ![](u) c ![x] (u) !"),
            "a  b  c ![x] (u) !");
}

TEST(StatementRules, MarkdownDollarsAreEscapedOnce) {
  EXPECT_EQ(escapeMarkdownDollars("R$ 5 e $x$"), R"(R\$ 5 e \$x\$)");
  // A backslash has to be read together with the character after it. `\$` is already escaped and
  // stays, but in `\\$` the two backslashes form a pair and the dollar is bare, so it gains one of
  // its own. Looking just at the character before the dollar would miss it.
  EXPECT_EQ(escapeMarkdownDollars(R"(já \$ escapado e \\$)"), R"(já \$ escapado e \\\$)");
  // A lone backslash at the very end has no partner; it is kept and nothing is read past it.
  EXPECT_EQ(escapeMarkdownDollars("sem cifrão\\"), "sem cifrão\\");
}

TEST(StatementRules, MarkdownStatementSplitsIntoLabelledBlocks) {
  // Five pieces become four blocks: the line holding a space and a tab counts as blank and
  // separates the two paragraphs, which are then joined again as neighbouring text with one clean
  // blank line.
  const std::string text =
      "Leia o texto.\n\n**Texto I**\n\nPrimeiro parágrafo.\n \t\nSegundo parágrafo.\n\n"
      "FONTE:   Revista, 2020.  ";
  auto blocks = splitQuestionBlocksUncached(text);
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_EQ(blocks[0], (QuestionBlock{QuestionBlockKind::text, "Leia o texto."}));
  EXPECT_EQ(blocks[1], (QuestionBlock{QuestionBlockKind::label, "Texto I"}));
  EXPECT_EQ(blocks[2],
            (QuestionBlock{QuestionBlockKind::text, "Primeiro parágrafo.\n\nSegundo parágrafo."}));
  // The block's kind now carries the meaning of `FONTE:`, so the mark is dropped together with the
  // spaces around what follows.
  EXPECT_EQ(blocks[3], (QuestionBlock{QuestionBlockKind::source, "Revista, 2020."}));
  // The lower block's kind is the first argument and the upper one's the second. Swapping them
  // changes the result: a label under text gets 24, text under a label gets 10.
  EXPECT_EQ(questionBlockGap(blocks[1].kind, blocks[0].kind), 24);
  EXPECT_EQ(questionBlockGap(blocks[2].kind, blocks[1].kind), 10);
  EXPECT_EQ(questionBlockGap(blocks[3].kind, blocks[2].kind), 8);

  EXPECT_TRUE(splitQuestionBlocksUncached("").empty());
  // Pieces made of whitespace alone yield no block, so callers must be ready for an empty list.
  EXPECT_TRUE(splitQuestionBlocksUncached("\n\n  \n\n").empty());
  // The memo hands back the same list for the same text.
  EXPECT_EQ(splitQuestionBlocks(text).get(), splitQuestionBlocks(text).get());
}

TEST(StatementRules, BlockKindsAtTheirEdges) {
  // Sixty characters is the longest text still taken as a label; one more `x` turns the same piece
  // into ordinary text.
  const std::string sixty(60, 'x');
  struct Case {
    std::string piece;
    // A source needs `FONTE:` in capitals with a space after it. A label needs the whole piece
    // between double asterisks, with something inside and no further asterisk, so `**a** e b` and
    // `****` are both text.
    QuestionBlockKind kind;
    // Text blocks keep their asterisks or mark as written; labels and sources lose them and are
    // trimmed.
    std::string text;
  } cases[] = {
      {"FONTE: Jornal", QuestionBlockKind::source, "Jornal"},
      {"fonte: Jornal", QuestionBlockKind::text, "fonte: Jornal"},
      {"FONTE:Jornal", QuestionBlockKind::text, "FONTE:Jornal"},
      {"**" + sixty + "**", QuestionBlockKind::label, sixty},
      {"**" + sixty + "x**", QuestionBlockKind::text, "**" + sixty + "x**"},
      {"**a*b**", QuestionBlockKind::text, "**a*b**"},
      {"**  Texto  **", QuestionBlockKind::label, "Texto"},
      {"****", QuestionBlockKind::text, "****"},
      {"**a** e b", QuestionBlockKind::text, "**a** e b"},
  };
  for (const auto& c : cases) {
    auto blocks = splitQuestionBlocksUncached(c.piece);
    ASSERT_EQ(blocks.size(), 1u) << c.piece;
    EXPECT_EQ(blocks[0].kind, c.kind) << c.piece;
    EXPECT_EQ(blocks[0].text, c.text) << c.piece;
  }
  // Sixty accented letters are sixty characters, though 120 bytes.
  std::string accented;
  for (int i = 0; i < 60; ++i) accented += "é";
  EXPECT_EQ(splitQuestionBlocksUncached("**" + accented + "**")[0].kind, QuestionBlockKind::label);
  EXPECT_EQ(splitQuestionBlocksUncached("**" + accented + "é**")[0].kind, QuestionBlockKind::text);
}

TEST(StatementRules, GapTable) {
  using K = QuestionBlockKind;
  struct Case {
    // In these rows a label gets 24 and a source 8 whatever stands above them. Only text looks at
    // the block before it: 10 under a label, 20 under a source, 14 under other text.
    K following, before;
    int gap;
  } cases[] = {{K::label, K::text, 24},  {K::label, K::source, 24}, {K::label, K::label, 24},
               {K::source, K::text, 8},  {K::source, K::label, 8},  {K::text, K::label, 10},
               {K::text, K::source, 20}, {K::text, K::text, 14}};
  for (const auto& c : cases) EXPECT_EQ(questionBlockGap(c.following, c.before), c.gap);
}

TEST(StatementRules, FigureColumnsByWidthAndCount) {
  struct Case {
    double width;
    size_t count;
    // Two columns start at a width of 400 and three at 680, but there are no more columns than
    // figures: 900 with two figures stays at 2. With no figures at all the answer is still 1.
    int columns;
  } cases[] = {{1200, 1, 1}, {399, 3, 1}, {400, 2, 2}, {500, 2, 2}, {700, 3, 3},
               {680, 3, 3},  {679, 3, 2}, {600, 3, 2}, {900, 2, 2}, {0, 0, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(statementFigureColumns(c.width, c.count), c.columns) << c.width << " " << c.count;
}

TEST(StatementRules, CopiedStatementIsCleaned) {
  // The line breaks must be collapsed after the image is removed. Its removal joins the four
  // breaks before it with the three after it, and all seven shrink to a single blank line. The
  // dollars around `x` are copied without escaping.
  auto copied =
      prepareStatementCopy("  Veja a figura.\n\n\n\n![f](http://x/a.png)\n\n\nQual é $x$?\n");
  EXPECT_EQ(copied.outcome, StatementCopy::Outcome::copied);
  EXPECT_EQ(copied.text, "Veja a figura.\n\nQual é $x$?");
  EXPECT_EQ(copied.message, "Enunciado copiado!");

  auto none = prepareStatementCopy(std::nullopt);
  EXPECT_EQ(none.outcome, StatementCopy::Outcome::noText);
  EXPECT_EQ(none.message, "Esta questão não possui enunciado em texto.");
  // Blank text counts as no text, not as a statement holding only images.
  EXPECT_EQ(prepareStatementCopy(" \n ").outcome, StatementCopy::Outcome::noText);

  // Here there was text, but nothing is left once the images are gone, so the outcome and message
  // differ from those of a missing statement.
  auto images = prepareStatementCopy("![a](u)\n\n\n![b](v)");
  EXPECT_EQ(images.outcome, StatementCopy::Outcome::onlyImages);
  EXPECT_EQ(images.message, "O enunciado contém apenas imagens.");
}

// Builds an alternative with just the fields these rules are tested on. A null `text` and a blank
// one are separate inputs, and the tables below use both.
AlternativeModel alt(std::string id, int64_t order, std::optional<std::string> text,
                     std::optional<std::string> image = std::nullopt) {
  AlternativeModel a;
  a.id = std::move(id);
  a.order_index = order;
  a.text = std::move(text);
  a.image_url = std::move(image);
  return a;
}

TEST(AlternativeRules, LettersComeFromTheStoredOrder) {
  struct Case {
    int64_t order;
    // Letters repeat every eight, and negative orders wrap upwards: -9 gives 7, hence H. The plain
    // C++ remainder of -9 by 8 is -1, which would land before A.
    char letter;
  } cases[] = {{0, 'A'}, {1, 'B'}, {4, 'E'}, {7, 'H'}, {8, 'A'}, {9, 'B'}, {-1, 'H'}, {-9, 'H'}};
  for (const auto& c : cases) EXPECT_EQ(alternativeLetter(c.order), c.letter) << c.order;

  auto sorted = sortedAlternatives({alt("c", 2, "c"), alt("a", 0, "a"), alt("b", 1, "b")});
  ASSERT_EQ(sorted.size(), 3u);
  EXPECT_EQ(sorted[0].id, "a");
  EXPECT_EQ(sorted[2].id, "c");
}

TEST(AlternativeRules, ImageOnlyUrl) {
  struct Case {
    AlternativeModel a;
    // A stored image counts when the text is missing or blank. Without one, the text must be
    // exactly one Markdown image, whose address loses its spaces and angle brackets. Having both
    // gives no address, as does any extra text or a second image.
    std::optional<std::string> url;
  } cases[] = {
      {alt("1", 0, std::nullopt, "http://x/a.png"), "http://x/a.png"},
      {alt("2", 0, "  ", "http://x/a.png"), "http://x/a.png"},
      {alt("3", 0, std::nullopt), std::nullopt},
      {alt("4", 0, " ![figura](https://x/b.png) "), "https://x/b.png"},
      {alt("5", 0, "![](<https://x/c.png>)"), "https://x/c.png"},
      {alt("5b", 0, "![]( https://x/c.png )"), "https://x/c.png"},
      {alt("6", 0, "![f](https://x/b.png)", "http://x/a.png"), std::nullopt},
      {alt("7", 0, "Veja ![f](https://x/b.png)"), std::nullopt},
      {alt("8", 0, "![f](https://x/b.png) ![g](https://x/c.png)"), std::nullopt},
      {alt("9", 0, "$x^2$"), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(imageOnlyUrl(c.a), c.url) << c.a.id;

  // The grid needs at least two alternatives and an image-only result from all of them; stored and
  // Markdown images may be mixed.
  EXPECT_TRUE(usesImageGrid({alt("a", 0, std::nullopt, "u"), alt("b", 1, "![x](v)")}));
  EXPECT_FALSE(usesImageGrid({alt("a", 0, std::nullopt, "u")}));
  EXPECT_FALSE(usesImageGrid({alt("a", 0, std::nullopt, "u"), alt("b", 1, "texto")}));
}

TEST(AlternativeRules, FeedbackAfterConfirmation) {
  using F = AlternativeFeedback;
  struct Case {
    const char* id;
    // Before confirmation nothing is marked. Afterwards the correct alternative is marked even if
    // another was chosen, and `wrong` goes only to the chosen one. When the correct id is unknown,
    // the choice still shows as wrong.
    std::optional<std::string> selected, correct;
    bool confirmed;
    F feedback;
  } cases[] = {
      {"a", "a", "b", false, F::none},          {"a", "a", "a", true, F::correct},
      {"b", "a", "a", true, F::none},           {"a", "a", "b", true, F::wrong},
      {"b", "a", "b", true, F::correct},        {"c", "a", "b", true, F::none},
      {"a", "a", std::nullopt, true, F::wrong}, {"b", "a", std::nullopt, true, F::none},
  };
  for (const auto& c : cases)
    EXPECT_EQ(alternativeFeedback(c.id, c.selected, c.correct, c.confirmed), c.feedback) << c.id;
}

TEST(AlternativeRules, ColoursByFeedbackAndSelection) {
  // The arguments are dark theme, feedback and selected. Feedback outranks selection: this tile is
  // also selected, yet its border is red and not purple.
  auto wrong = alternativeColors(true, AlternativeFeedback::wrong, true);
  EXPECT_EQ(wrong.border, kAltRed);
  EXPECT_EQ(wrong.background, kAltRed.withOpacity(0.10));
  EXPECT_EQ(wrong.shadow, kAltRed.withOpacity(0.20));
  EXPECT_EQ(wrong.borderWidth, 1.5);
  EXPECT_EQ(alternativeColors(false, AlternativeFeedback::correct, false).accent, kAltGreen);
  auto selected = alternativeColors(true, AlternativeFeedback::none, true);
  EXPECT_EQ(selected.accent, kAltGold);
  EXPECT_EQ(selected.border, kAltPurple);
  auto idleDark = alternativeColors(true, AlternativeFeedback::none, false);
  auto idleLight = alternativeColors(false, AlternativeFeedback::none, false);
  EXPECT_EQ(idleDark.background, Color(0xFF2E2E2E));
  EXPECT_EQ(idleLight.border, Color(0xFFD8D8DC));
  EXPECT_EQ(idleLight.borderWidth, 1);
  EXPECT_FALSE(idleLight.shadow.has_value());
}

TEST(AlternativeRules, ImageGridColumns) {
  EXPECT_EQ(alternativeGridColumns(559), 2);
  EXPECT_EQ(alternativeGridColumns(560), 3);
  // A gap of 10 separates the cells: (560 - 2 × 10) / 3 = 180, and (410 - 10) / 2 = 200.
  EXPECT_DOUBLE_EQ(alternativeGridCellWidth(560, 3), 180);
  EXPECT_DOUBLE_EQ(alternativeGridCellWidth(410, 2), 200);
}

TEST(CardRules, LevelTexts) {
  struct Case {
    std::string level;
    // A term that is not blank wins and is trimmed. Otherwise the level must be a whole number
    // from end to end: `+4` reads as 4, while `2a` is shown unchanged.
    std::optional<std::string> term;
    std::string text;
  } cases[] = {{"0", std::nullopt, "Nível Único"},
               {" 2 ", std::nullopt, "Nível 2"},
               {"3", "   ", "Nível 3"},
               {"3", " Fase A ", "Fase A"},
               {"Júnior", std::nullopt, "Júnior"},
               {"2a", std::nullopt, "2a"},
               {"+4", std::nullopt, "Nível 4"}};
  for (const auto& c : cases) EXPECT_EQ(formatLevel(c.level, c.term), c.text) << c.level;

  EXPECT_EQ(levelLabel(0, std::nullopt), "Nível Único");
  EXPECT_EQ(levelLabel(2, " "), "Nível 2");
  EXPECT_EQ(levelLabel(2, "Sênior"), "Sênior");
  EXPECT_EQ(levelAccent(0), Color(0xFF8B45A3));
  EXPECT_EQ(levelAccent(3), Color(0xFFEF5350));
  EXPECT_EQ(levelAccent(7), Color(0xFFECC855));
}

TEST(CardRules, DifficultyLabelsAndBands) {
  // Colours and labels change at different points. Difficulties 3 and 4 are both "Fácil", but the
  // first is mint and the second gold; the next colour change comes at 7.
  const Color mint(0xFF5FD39A), gold(0xFFECC855), violet(0xFFD66BFF);
  struct Case {
    int difficulty;
    const char* label;
    Color accent;
  } cases[] = {{0, "Muito Fácil", mint},     {2, "Muito Fácil", mint}, {3, "Fácil", mint},
               {4, "Fácil", gold},           {5, "Médio", gold},       {6, "Médio", gold},
               {7, "Difícil", violet},       {8, "Difícil", violet},   {9, "Muito Difícil", violet},
               {10, "Muito Difícil", violet}};
  for (const auto& c : cases) {
    EXPECT_EQ(difficultyLabel(c.difficulty), c.label) << c.difficulty;
    EXPECT_EQ(difficultyAccent(c.difficulty), c.accent) << c.difficulty;
  }
  EXPECT_EQ(difficultyChip(3), (DifficultyChip{"Fácil", mint}));
  // The chip has its own wording, which follows the colour bands: 4 is "Médio" here though
  // `difficultyLabel` calls it "Fácil".
  EXPECT_EQ(difficultyChip(4), (DifficultyChip{"Médio", gold}));
  EXPECT_EQ(difficultyChip(7), (DifficultyChip{"Difícil", violet}));
  EXPECT_FALSE(difficultyChip(11).has_value());
  EXPECT_FALSE(difficultyChip(-1).has_value());
}

TEST(CardRules, PercentagesRoundHalvesUp) {
  // One right answer in eight: 12.5 % and 87.5 % read 13 and 88.
  EXPECT_EQ(percentOf(1, 8), 13);
  // Because both halves go up, a share and its complement can add up to 101, as 13 and 88 do.
  EXPECT_EQ(percentOfShare(7.0 / 8.0), 88);
  EXPECT_EQ(percentOf(1, 3), 33);
  EXPECT_EQ(percentOf(2, 3), 67);
  EXPECT_EQ(percentOf(0, 5), 0);
  EXPECT_EQ(percentOf(5, 5), 100);
  // A total of zero gives 0 instead of a division by zero.
  EXPECT_EQ(percentOf(3, 0), 0);
  EXPECT_EQ(percentOf(1, 200), 1);  // 0.5 goes up
}

}  // namespace
}  // namespace pexaro
