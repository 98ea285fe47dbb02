// What the cards and page views decide before drawing: banner texts, ENEM labels, figure tiles,
// the figures a statement already shows, load-ahead and a failed send.

#include <gtest/gtest.h>

#include "features/screens/questions/widgets/shared/question_card_texts.h"

namespace pexaro {
namespace {

// Checks how question and answer models become banner texts, letters, labels, sizes and yes-or-no
// decisions. Models are filled in by hand and no backend is asked. Several tests change one model
// step by step, so an expectation depends on the assignments above it and the order of the lines
// matters. Olympiad answers are keyed by alternative id and ENEM answers by letter, which is why
// some rules are checked for each.
TEST(CardTexts, ResultBannerTitlesAndXp) {
  EXPECT_EQ(resultBannerTitle(true, std::string("C")), "Parabéns, você acertou!");
  EXPECT_EQ(resultBannerTitle(false, std::string("C")), "Ops! A correta era a alternativa C.");
  EXPECT_EQ(resultBannerTitle(false, std::nullopt), "Ops! Resposta errada.");
  // An empty letter is treated like a missing one; otherwise the title would end in "alternativa
  // ." with nothing named.
  EXPECT_EQ(resultBannerTitle(false, std::string()), "Ops! Resposta errada.");
  EXPECT_EQ(resultXpLine(true, 0), std::nullopt);
  EXPECT_EQ(resultXpLine(true, 10), "+10 XP");
  EXPECT_EQ(resultXpLine(false, 2), "+2 XP pela tentativa");
}

TEST(CardTexts, CorrectLetterComesFromTheStoredOrder) {
  QuestionModel q;
  // The first pair fixes the element type, which lets the others be bare braces. The orders
  // disagree with the list positions on purpose: `x` comes first but has order 2, so its letter is
  // C.
  for (auto [id, order] : {std::pair{"x", 2}, {"y", 0}, {"z", 9}}) {
    AlternativeModel a;
    a.id = id;
    a.order_index = order;
    q.alternatives.push_back(a);
  }
  EXPECT_EQ(correctLetterOf(q, std::string("z")), "B");  // 9 mod 8
  EXPECT_EQ(correctLetterOf(q, std::string("x")), "C");
  EXPECT_EQ(correctLetterOf(q, std::string("nenhuma")), std::nullopt);
  EXPECT_EQ(correctLetterOf(q, std::nullopt), std::nullopt);
}

TEST(CardTexts, LastAnswerChip) {
  QuestionModel q;
  // An unset `my_last_is_correct` means no earlier answer and no chip, which is different from
  // false.
  EXPECT_EQ(lastAnswerChipText(q), std::nullopt);
  q.my_last_is_correct = false;
  EXPECT_EQ(lastAnswerChipText(q), "Você errou, tente de novo");
  q.my_last_is_correct = true;
  EXPECT_EQ(lastAnswerChipText(q), "Você acertou");
  q.my_last_answered_at = DateTime::local(2024, 3, 5, 14, 0);
  // Only day and month are shown, padded to two digits; until the date was set, the text ended
  // after "acertou".
  EXPECT_EQ(lastAnswerChipText(q), "Você acertou em 05/03");
}

TEST(CardTexts, EnemLabels) {
  const std::pair<const char*, const char*> areas[] = {{"ciencias-humanas", "C. Humanas"},
                                                       {"ciencias-natureza", "C. Natureza"},
                                                       {"linguagens", "Linguagens"},
                                                       {"matematica", "Matemática"},
                                                       {"artes", "artes"},
                                                       {"", ""}};
  // Slugs without a label of their own come back unchanged, the empty one included.
  for (auto [slug, text] : areas) EXPECT_EQ(enemCardAreaLabel(slug), text) << slug;
  EXPECT_EQ(enemLanguageLabel("ingles"), "Inglês");
  EXPECT_EQ(enemLanguageLabel("espanhol"), "Espanhol");
  EXPECT_EQ(enemLanguageLabel("frances"), "frances");
}

TEST(CardTexts, EnemFigureTilesAreClamped) {
  // Two tiles share the width less a gap of 8, within 120 and 400: (249 - 8) / 2 = 120.5, while
  // 200 would give 96 and is raised to 120.
  const std::pair<double, double> cases[] = {{200, 120}, {248, 120}, {249, 120.5},
                                             {700, 346}, {808, 400}, {1300, 400}};
  for (auto [width, tile] : cases) EXPECT_DOUBLE_EQ(enemFileTileWidth(width), tile) << width;
}

TEST(CardTexts, ExtraFilesSkipThoseTheStatementShows) {
  EnemQuestionModel q;
  EXPECT_TRUE(enemExtraFiles(q).empty());
  q.files = {"https://x/a.png", "https://x/b.png", "https://x/c.png"};
  q.context = "Veja ![figura](https://x/a.png) abaixo.";
  q.alternatives_introduction = "E também ![](https://x/c.png)";
  // Both texts are searched: `a.png` is found in the context and `c.png` in the introduction,
  // leaving `b.png`.
  EXPECT_EQ(enemExtraFiles(q), std::vector<std::string>{"https://x/b.png"});
  q.context.reset();
  q.alternatives_introduction.reset();
  EXPECT_EQ(enemExtraFiles(q).size(), 3u);
}

TEST(CardTexts, EnemFeedbackAfterConfirmation) {
  EnemAnswerState s;
  s.selectedLetter = "B";
  // A choice alone gets no mark; confirmation has to come first.
  EXPECT_EQ(enemFeedback("B", s), EnemFeedback::none);
  s.isConfirmed = true;
  s.result = EnemAnswerResult{};
  s.result->correct_letter = "D";
  EXPECT_EQ(enemFeedback("D", s), EnemFeedback::correct);
  EXPECT_EQ(enemFeedback("B", s), EnemFeedback::wrong);
  EXPECT_EQ(enemFeedback("A", s), EnemFeedback::none);
  s.result->correct_letter.reset();  // a result without a key shows only the choice in red
  EXPECT_EQ(enemFeedback("B", s), EnemFeedback::wrong);
  s.result->correct_letter = "B";
  EXPECT_EQ(enemFeedback("B", s), EnemFeedback::correct);
}

TEST(CardTexts, LoadAheadAndClampedPages) {
  // Olympiad: the last three loaded; ENEM: the last two.
  EXPECT_FALSE(pageViewWantsMore(6, 10, 3));
  // Page indexes start at 0. With 10 loaded and 3 ahead, loading starts at index 10 - 3 = 7, the
  // third-last page.
  EXPECT_TRUE(pageViewWantsMore(7, 10, 3));
  EXPECT_FALSE(pageViewWantsMore(7, 10, 2));
  EXPECT_TRUE(pageViewWantsMore(8, 10, 2));
  EXPECT_EQ(clampedPage(9, 4), 3);
  EXPECT_EQ(clampedPage(-1, 4), 0);
  // With no pages the result is 0 and not -1, although no page 0 exists then.
  EXPECT_EQ(clampedPage(5, 0), 0);
}

TEST(CardTexts, AFailedSendIsNotAWrongAnswer) {
  QuestionAnswerState s;
  s.selectedAlternativeId = "a";
  // A choice that has not been sent has no result, and that is no failure.
  EXPECT_FALSE(answerSendFailed(s));
  s.result = AnswerResult::error("falha de rede");
  EXPECT_TRUE(answerSendFailed(s));
  s.result->limit_reached = true;  // a refusal has its own toast
  EXPECT_FALSE(answerSendFailed(s));
  s.result = AnswerResult{};
  s.result->success = true;
  s.isConfirmed = true;
  EXPECT_FALSE(answerSendFailed(s));
  EnemAnswerState e;
  e.result = EnemAnswerResult::error("timeout");
  EXPECT_TRUE(answerSendFailed(e));
  e.isLoading = true;
  // During a new attempt the old error is still stored in `result`, but loading hides it.
  EXPECT_FALSE(answerSendFailed(e));
}

}  // namespace
}  // namespace pexaro
