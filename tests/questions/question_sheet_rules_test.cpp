// The display-free rules of the question menus, community statistics, details sheets and the
// discursive panel.

#include <gtest/gtest.h>

#include "features/screens/questions/widgets/shared/question_sheet_rules.h"

namespace pexaro {
namespace {

// Builds the olympiad question that later tests start from, with both a full and a short olympiad
// name so the choice between them can be seen. It returns by value, so a test can reset or
// overwrite fields without affecting another. Subject, level, difficulty and number are left for
// the test that needs them.
QuestionModel qsrtQuestion() {
  QuestionModel q;
  q.id = "9b2f4c1e-7d3a-4e8b-a1c2-5f6e7d8c9b0a";
  q.year = 2023;
  q.olympiad_name = "Olimpíada Brasileira de Física";
  q.olympiad_short_name = "OBF";
  return q;
}

TEST(SheetMenuRules, CommunityStatsOfferedOnlyAfterAConfirmedAnswerWithAttempts) {
  AnswerResult withStats;
  // The initialiser order is total attempts, correct attempts, then the counts per alternative, so
  // this is 8 attempts with 1 right.
  withStats.community_stats = CommunityStats{8, 1, {}};
  AnswerResult noAttempts;
  noAttempts.community_stats = CommunityStats{0, 0, {}};
  AnswerResult noStats;
  // Each row after the first changes one thing from the row that passes: not confirmed, zero
  // attempts, no statistics in the result, or no result at all. A failing row therefore points at
  // one condition.
  struct Case {
    bool confirmed;
    std::optional<AnswerResult> result;
    bool offered;
  } cases[] = {
      {true, withStats, true}, {false, withStats, false},   {true, noAttempts, false},
      {true, noStats, false},  {true, std::nullopt, false},
  };
  for (const auto& c : cases) EXPECT_EQ(hasCommunityStats(c.confirmed, c.result), c.offered);

  // The ENEM overload reads the same conditions from the answer state. The state is built up step
  // by step: a selected letter is not enough, and neither is a confirmation whose result has not
  // been set.
  EnemAnswerState s;
  s.selectedLetter = "B";
  EXPECT_FALSE(hasCommunityStats(s));
  s.isConfirmed = true;
  EXPECT_FALSE(hasCommunityStats(s));
  EnemAnswerResult r;
  r.community_stats = CommunityStats{3, 2, {}};
  s.result = r;
  EXPECT_TRUE(hasCommunityStats(s));
  // Statistics that are present but count zero attempts hide the entry again, so presence alone
  // does not decide it.
  s.result->community_stats->total_attempts = 0;
  EXPECT_FALSE(hasCommunityStats(s));
}

TEST(SheetMenuRules, TitlesAndReportTitles) {
  QuestionModel q = qsrtQuestion();
  EXPECT_EQ(questionSheetTitle(q), "Questão · OBF");
  EXPECT_EQ(questionReportTitle(q), "Questão · OBF · 2023");
  // Names are removed one at a time to walk the fallback: short name, then full name, then the
  // plain word "Olimpíada".
  q.olympiad_short_name.reset();
  EXPECT_EQ(questionSheetTitle(q), "Questão · Olimpíada Brasileira de Física");
  q.olympiad_name.reset();
  EXPECT_EQ(questionSheetTitle(q), "Questão · Olimpíada");
  // An empty short name is not absent: the label stays empty.
  q.olympiad_short_name = "";
  // The full name is set here to show that it is not used: the fallback tests for absence, not
  // emptiness. With an empty label the sheet title becomes a general one, and the report title
  // drops the segment and its separator.
  q.olympiad_name = "OBMEP";
  EXPECT_EQ(questionSheetTitle(q), "Ações da Questão");
  EXPECT_EQ(questionReportTitle(q), "Questão · 2023");

  EnemQuestionModel e;
  // The id differs from the index so that a title built from the wrong one would fail: the sheet
  // shows Q136, not 4521.
  e.id = 4521;
  e.year = 2022;
  e.index = 136;
  e.discipline = "matematica";
  EXPECT_EQ(enemSheetTitle(e), "ENEM 2022 · Q136");
  EXPECT_EQ(enemReportTitle(e), "Questão · ENEM 2022 · Matemática");
  // A discipline key without a label is shown as it was stored, not hidden or replaced.
  e.discipline = "redacao";
  EXPECT_EQ(enemReportTitle(e), "Questão · ENEM 2022 · redacao");
}

TEST(SheetMenuRules, DisciplineLabels) {
  EXPECT_EQ(enemDisciplineLabel("ciencias-humanas"), "Ciências Humanas");
  EXPECT_EQ(enemDisciplineLabel("ciencias-natureza"), "Ciências da Natureza");
  EXPECT_EQ(enemDisciplineLabel("linguagens"), "Linguagens");
  EXPECT_EQ(enemDisciplineLabel("matematica"), "Matemática");
  EXPECT_EQ(enemDisciplineLabel(""), "");
}

TEST(SheetMenuRules, LinksAndTheirShownForms) {
  EXPECT_EQ(questionLink("9b2f4c1e-7d3a"), "https://pexaro.com.br/questions/9b2f4c1e-7d3a");
  // The shown form drops the scheme and cuts the id to its first 8 characters plus an ellipsis,
  // while the link itself keeps the whole id. A shorter id such as "abc" is shown whole, without
  // the ellipsis.
  EXPECT_EQ(questionLinkDisplay("9b2f4c1e-7d3a"), "pexaro.com.br/questions/9b2f4c1e...");
  EXPECT_EQ(questionLinkDisplay("abc"), "pexaro.com.br/questions/abc");
  EXPECT_EQ(enemQuestionLink(42), "https://pexaro.com.br/enem/42");
  EXPECT_EQ(enemQuestionLinkDisplay(42), "pexaro.com.br/enem/42");
}

TEST(SheetStatsRules, PercentagesRoundHalvesUpOnTheirOwn) {
  // 8 attempts, 1 right: 12.5 → 13 and 87.5 → 88, together 101.
  StatsRing ring = statsRing(CommunityStats{8, 1, {}});
  EXPECT_EQ(ring.correctPercent, 13);
  EXPECT_EQ(ring.wrongPercent, 88);
  // Here 33.3 and 66.7 round to 33 and 67, which do add up to 100. The sum depends on the counts,
  // so nothing should derive one percentage from the other.
  ring = statsRing(CommunityStats{3, 1, {}});
  EXPECT_EQ(ring.correctPercent, 33);
  EXPECT_EQ(ring.wrongPercent, 67);
  // Zero attempts must give 0 for both parts instead of dividing by zero; the tooltip below
  // follows the same rule.
  ring = statsRing(CommunityStats{0, 0, {}});
  EXPECT_EQ(ring.correctPercent, 0);
  EXPECT_EQ(ring.wrongPercent, 0);
  EXPECT_EQ(statsTooltip("C", 1, 8), "C: 1 (13%)");
  EXPECT_EQ(statsTooltip("A", 0, 0), "A: 0 (0%)");
}

TEST(SheetStatsRules, ScaleIsTheLargestCountTimesOnePointTwoElseFive) {
  CommunityStats s{10, 4, {{"a", 4}, {"b", 5}, {"zz", 99}}};
  std::vector<std::string> ids = {"a", "b", "c"};
  // A count for a key outside the bars is ignored; a bar without a count is 0.
  EXPECT_EQ(statsMaxCount(s, ids), 5);
  EXPECT_DOUBLE_EQ(statsAxisTop(5), 6.0);
  EXPECT_EQ(statsCountOf(s, "c"), 0);
  // With no counts the maximum is 0 and the axis falls back to 5, so it still has a height.
  EXPECT_DOUBLE_EQ(statsAxisTop(statsMaxCount(CommunityStats{4, 0, {}}, ids)), 5.0);
  // The 5 replaces only an empty maximum and is not a lower bound: a largest count of 1 gives 1 ×
  // 1.2 = 1.2.
  EXPECT_DOUBLE_EQ(statsAxisTop(1), 1.2);
}

TEST(SheetStatsRules, BarTones) {
  // The arguments are the bar's key, the correct key and the selected key. The correct bar keeps
  // its tone even when another key was selected.
  EXPECT_EQ(statsBarTone("a", "a", "b"), StatsBarTone::correct);
  EXPECT_EQ(statsBarTone("b", "a", "b"), StatsBarTone::selectedWrong);
  EXPECT_EQ(statsBarTone("c", "a", "b"), StatsBarTone::neutral);
  // A right answer shows only green.
  EXPECT_EQ(statsBarTone("a", "a", "a"), StatsBarTone::correct);
  // Without a selection no bar can be marked as a wrong choice, so "b" stays neutral.
  EXPECT_EQ(statsBarTone("b", "a", std::nullopt), StatsBarTone::neutral);
  EXPECT_EQ(statsBarColor(StatsBarTone::correct), Color(0xFF4CAF50));
  EXPECT_EQ(statsBarColor(StatsBarTone::selectedWrong), Color(0xFFEF5350));
  // The neutral tone is checked in two parts: the mask removes the alpha byte to compare the RGB
  // value, then alpha is compared alone. 128 of 255 is about half opaque.
  EXPECT_EQ(statsBarColor(StatsBarTone::neutral).argb() & 0xFFFFFF, 0x8B45A3u);
  EXPECT_EQ(statsBarColor(StatsBarTone::neutral).alpha(), 128);
}

TEST(SheetStatsRules, CaptionSingularAndPlural) {
  EXPECT_EQ(statsCaption(1), "1 resposta da comunidade");
  EXPECT_EQ(statsCaption(2), "2 respostas da comunidade");
  EXPECT_EQ(statsCaption(1250), "1250 respostas da comunidade");
}

TEST(SheetStatsRules, OlympiadKeysFollowTheStoredOrder) {
  QuestionModel q;
  // The alternatives are added out of order, so the expected ids from alt-0 to alt-5 appear only
  // if the keys are sorted by order_index, not taken in list order.
  int64_t order[] = {2, 0, 5, 1, 4, 3};
  for (int i = 0; i < 6; ++i) {
    AlternativeModel a;
    a.id = "alt-" + std::to_string(order[i]);
    a.order_index = order[i];
    q.alternatives.push_back(a);
  }
  StatsKeys k = olympiadStatsKeys(q);
  EXPECT_EQ(k.labels, (std::vector<std::string>{"A", "B", "C", "D", "E", "F"}));
  EXPECT_EQ(k.ids.front(), "alt-0");
  EXPECT_EQ(k.ids.back(), "alt-5");
  // Letters come from the order index modulo 8.
  q.alternatives = {};
  AlternativeModel a;
  a.id = "x";
  // 9 modulo 8 is 1, which gives "B", although this is the only alternative and stands first in
  // the list.
  a.order_index = 9;
  q.alternatives.push_back(a);
  EXPECT_EQ(olympiadStatsKeys(q).labels, (std::vector<std::string>{"B"}));
  EXPECT_EQ(enemStatsKeys().ids, (std::vector<std::string>{"A", "B", "C", "D", "E"}));
}

// Reduces the cards to their labels, so one comparison checks both which cards exist and their
// order. The index-based checks that follow rely on that order.
std::vector<std::string> qsrtLabels(const std::vector<DetailItem>& items) {
  std::vector<std::string> out;
  for (const auto& i : items) out.push_back(i.label);
  return out;
}

TEST(SheetDetailsRules, OlympiadCardsByWhatTheQuestionHas) {
  // Neither colour equals a fixed accent expected below, so a card that carries one must have
  // taken it from the argument.
  const Color secondary(0xFF111111), tertiary(0xFF222222);
  // Olympiad, subject, level, number and alternatives are all unset, and each missing one leaves
  // out its card instead of showing an empty value.
  QuestionModel bare;
  bare.year = 2019;
  bare.question_type = "discursive";
  bare.difficulty = 4;
  auto items = questionDetailItems(bare, secondary, tertiary);
  EXPECT_EQ(qsrtLabels(items), (std::vector<std::string>{"Ano", "Dificuldade", "Tipo"}));
  EXPECT_EQ(items[1].value, "Fácil");
  EXPECT_EQ(items[1].color, Color(0xFFECC855));
  EXPECT_EQ(items[2].value, "Discursiva");
  EXPECT_EQ(items[2].color, secondary);
  QuestionModel plain = bare;
  plain.olympiad_name = "OBF";
  EXPECT_EQ(questionDetailsSubtitle(bare), "2019");
  EXPECT_EQ(questionDetailsSubtitle(plain), "OBF · 2019");

  QuestionModel full = qsrtQuestion();
  full.subject_name = "Física";
  full.level = "2";
  full.difficulty = 7;
  full.question_number = 14;
  // Default-constructed alternatives are enough, because the card shows only how many there are.
  full.alternatives.resize(5);
  items = questionDetailItems(full, secondary, tertiary);
  EXPECT_EQ(qsrtLabels(items),
            (std::vector<std::string>{"Olimpíada", "Ano", "Matéria", "Nível", "Dificuldade", "Tipo",
                                      "Alternativas", "Número"}));
  EXPECT_EQ(items[3].value, "Nível 2");
  EXPECT_EQ(items[3].color, Color(0xFFFFA726));
  EXPECT_EQ(items[4].value, "Difícil");
  EXPECT_EQ(items[4].color, Color(0xFFD66BFF));
  EXPECT_EQ(items[5].value, "Objetiva");
  EXPECT_EQ(items[6].value, "5");
  EXPECT_EQ(items[7].value, "14");
  EXPECT_EQ(items[7].color, tertiary);

  // A level that is no number reads "Nível Único" in purple; a custom term wins, the accent
  // still follows the number.
  full.level = "A";
  EXPECT_EQ(questionDetailItems(full, secondary, tertiary)[3].value, "Nível Único");
  EXPECT_EQ(questionDetailItems(full, secondary, tertiary)[3].color, Color(0xFF8B45A3));
  full.level = "3";
  // The spaces around the term are there to be trimmed. The term replaces the text "Nível 3", but
  // the colour still comes from level 3.
  full.custom_term = "  Fase final ";
  EXPECT_EQ(questionDetailItems(full, secondary, tertiary)[3].value, "Fase final");
  EXPECT_EQ(questionDetailItems(full, secondary, tertiary)[3].color, Color(0xFFEF5350));
}

TEST(SheetDetailsRules, UnknownTypeIsNotCalledDiscursive) {
  EXPECT_EQ(questionTypeLabel("objective"), "Objetiva");
  EXPECT_EQ(questionTypeLabel("discursive"), "Discursiva");
  // An unrecognised type gets its own label, so a new type is not presented as one of the two
  // known ones.
  EXPECT_EQ(questionTypeLabel("verdadeiro-falso"), "Outro");
}

TEST(SheetDetailsRules, EnemCards) {
  const Color secondary(0xFF111111);
  EnemQuestionModel e;
  e.year = 2021;
  e.index = 12;
  e.discipline = "linguagens";
  e.alternatives.resize(5);
  auto items = enemDetailItems(e, secondary);
  EXPECT_EQ(qsrtLabels(items),
            (std::vector<std::string>{"Ano", "Disciplina", "Número da questão", "Alternativas"}));
  EXPECT_EQ(items[1].value, "Linguagens");
  EXPECT_EQ(items[1].color, Color(0xFF29B6F6));
  EXPECT_EQ(items[2].value, "Q12");
  // Language, attempt count and last result are optional, and each adds a card after the four
  // fixed ones: 4 + 3 = 7.
  e.language = "espanhol";
  e.user_attempt_count = 2;
  e.user_last_is_correct = false;
  items = enemDetailItems(e, secondary);
  // This is an ASSERT because the lines below index up to items[6]; with fewer cards the test
  // stops here instead of reading past the end.
  ASSERT_EQ(items.size(), 7u);
  EXPECT_EQ(items[4].value, "Espanhol");
  EXPECT_EQ(items[5].value, "2");
  EXPECT_EQ(items[6].value, "Incorreto");
  EXPECT_EQ(items[6].color, Color(0xFFEF5350));
  e.language = "frances";
  // A count of 0 removes a card just as an unset count does, leaving 6. The unknown language still
  // gets its card, with the stored text as its value.
  e.user_attempt_count = 0;
  items = enemDetailItems(e, secondary);
  EXPECT_EQ(items[4].value, "frances");
  EXPECT_EQ(items.size(), 6u);
}

TEST(SheetDetailsRules, CardWidths) {
  // The expected widths leave a gap of 12 between columns: (624 − 2 × 12) / 3 = 200 and (312 − 12)
  // / 2 = 150. A single column has no gap and takes the full width.
  EXPECT_DOUBLE_EQ(detailCardWidth(624, 3), 200);
  EXPECT_DOUBLE_EQ(detailCardWidth(312, 2), 150);
  EXPECT_DOUBLE_EQ(detailCardWidth(100, 1), 100);
}

TEST(DiscursiveRules, ScoreColourBands) {
  // The rows sit on both sides of each limit: 40/50 and 25/50 land exactly on 0.8 and 0.5 and
  // belong to the higher band, while 39/50 = 0.78 and 24/50 = 0.48 fall just below.
  struct Case {
    int64_t score, max;
    Color colour;
  } cases[] = {
      {40, 50, Color(0xFF4CAF50)},  // exactly 0.8
      {50, 50, Color(0xFF4CAF50)}, {39, 50, Color(0xFFFFA726)},
      {25, 50, Color(0xFFFFA726)},                              // exactly 0.5
      {24, 50, Color(0xFFEF5350)}, {10, 0, Color(0xFFEF5350)},  // no maximum: ratio 0
  };
  for (const auto& c : cases)
    EXPECT_EQ(discursiveScoreColor(discursiveScoreRatio(c.score, c.max)), c.colour)
        << c.score << "/" << c.max;
  EXPECT_DOUBLE_EQ(discursiveScoreRatio(10, 0), 0);
}

TEST(DiscursiveRules, ImageListAndSubmitGate) {
  EXPECT_EQ(imageCountText(1, 4), "1/4 imagens");
  // The noun agrees with the maximum, not with the number added: one image of four still reads
  // "imagens".
  EXPECT_EQ(imageCountText(1, 1), "1/1 imagem");
  std::vector<int> list = {1, 2, 3};
  // The list holds 3 and the limit is 4, so only the first new item fits and 5 is dropped. Items
  // already in the list are never pushed out.
  appendKeepingFirst(list, {4, 5}, 4);
  EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4}));
  // The first flag is required in every case. Beyond it, either the second flag or a count above
  // zero is enough, so the last row fails despite having both.
  EXPECT_FALSE(discursiveCanSubmit(true, false, 0));
  EXPECT_TRUE(discursiveCanSubmit(true, true, 0));
  EXPECT_TRUE(discursiveCanSubmit(true, false, 1));
  EXPECT_FALSE(discursiveCanSubmit(false, true, 2));
}

TEST(DiscursiveRules, FailureTextsAreFixedPortuguese) {
  EXPECT_EQ(correctionFailureText(DiscursiveAnswerLevelRequiredException()),
            "A correção por IA libera no Nível 5. Continue praticando!");
  EXPECT_EQ(correctionFailureText(DiscursiveAnswerCreditLimitException()),
            "Limite diário de créditos de IA atingido.");
  // This timeout text passes through unchanged although it arrives in the same generic exception
  // type as the raw errors below. The text itself decides, so rewording it in one place only would
  // turn it into the general fallback message.
  EXPECT_EQ(correctionFailureText(DiscursiveAnswerGenericException(
                "A correção demorou demais para responder. Tente novamente.")),
            "A correção demorou demais para responder. Tente novamente.");
  // A reply's or the transport's own words never reach the student.
  for (const char* raw : {"Internal Server Error", "upstream model overloaded: 503",
                          "<html>Bad Gateway</html>", "Error sending data: Broken pipe"})
    EXPECT_EQ(correctionFailureText(DiscursiveAnswerGenericException(raw)),
              "Não foi possível avaliar sua resposta. Tente novamente.");
}

TEST(DiscursiveRules, TheReplysXpIsRead) {
  auto r = DiscursiveAnswerResult::fromJson(
      Json{{"score", 40}, {"maxScore", 50}, {"xpEarned", 8}, {"xpMax", 10}});
  EXPECT_EQ(r.score, 40);
  EXPECT_EQ(r.xpEarned, 8);
  // A reply without the key leaves the field empty instead of 0, so "no XP reported" stays
  // distinct from "earned none". The missing maxScore and xpMax must not make parsing fail either.
  EXPECT_FALSE(DiscursiveAnswerResult::fromJson(Json{{"score", 40}}).xpEarned.has_value());
}

}  // namespace
}  // namespace pexaro
