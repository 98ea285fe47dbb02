// The booklet's rules as tables: count options and estimates, the factories' letters and source
// labels, the cleaned text, the reuse fingerprint, the document name, the answer sheet's columns,
// the planner's decisions, and the PDF brand's SVG clean-up and logo geometry.

#include <gtest/gtest.h>

#include "features/exports/booklet/questions_pdf_document.h"
#include "features/exports/booklet/questions_pdf_models.h"
#include "features/exports/pdf_assets.h"
#include "features/screens/questions/controllers/paged_list.h"
#include "features/screens/questions/models/enem_models.h"
#include "features/screens/questions/models/question_model.h"
#include "features/screens/simulations/models/simulation_answer_key.h"
#include "features/screens/simulations/models/simulation_question.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

// Below ten loaded questions only the "all" row is offered. At exactly ten, the "first ten" row
// and the "all" row both appear with count 10, so isAll is the only thing that separates them by
// value. At 60 the fixed steps 10, 25 and 50 come first, then the "all" row, which names its count
// and adds the scrolling hint.
TEST(BookletCountSheet, OptionsForTheLoadedCount) {
  struct Case {
    int loaded;
    // The tuple order is label, subtitle, count, isAll, and the loop below reads it by position.
    std::vector<std::tuple<std::string, std::string, int, bool>> options;
  };
  const Case cases[] = {
      {7, {{"Todas as questões", "poucos segundos", 7, true}}},
      {10,
       {{"10 primeiras questões", "poucos segundos", 10, false},
        {"Todas as questões", "poucos segundos", 10, true}}},
      {60,
       {{"10 primeiras questões", "poucos segundos", 10, false},
        {"25 primeiras questões", "poucos segundos", 25, false},
        {"50 primeiras questões", "cerca de 5 s", 50, false},
        {"Todas carregadas (60)", "Dica: role mais para carregar mais questões · cerca de 6 s", 60,
         true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loaded);
    const auto got = pdfCountOptions(c.loaded);
    // This has to stop the test on a mismatch, because the loop runs to got.size() and uses the
    // same index into c.options.
    ASSERT_EQ(got.size(), c.options.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].label, std::get<0>(c.options[i]));
      EXPECT_EQ(got[i].subtitle, std::get<1>(c.options[i]));
      EXPECT_EQ(got[i].count, std::get<2>(c.options[i]));
      EXPECT_EQ(got[i].isAll, std::get<3>(c.options[i]));
    }
  }
}

// Fetched from the list itself, "all" names the count it prints: the whole list of 18 where
// the screen held 10, or the list cut at the booklet's limit, said so.
TEST(BookletCountSheet, TheAllOptionSaysWhatItReaches) {
  // With a reach given, the "all" row always carries its number, and the hint about scrolling for
  // more is gone: 60 questions read "Todas as questões (60)" here but "Todas carregadas (60)" in
  // the table above.
  struct Case {
    int n;
    PdfListReach reach;
    const char* label;
    const char* subtitle;
  };
  // The cut row takes its count from kPdfMaxQuestions but spells 200 and 20 s out in the expected
  // text, so changing the limit means changing these strings too.
  const Case cases[] = {
      {18, PdfListReach::whole, "Todas as questões (18)", "poucos segundos"},
      {60, PdfListReach::whole, "Todas as questões (60)", "cerca de 6 s"},
      {kPdfMaxQuestions, PdfListReach::cut, "As 200 primeiras da lista",
       "O PDF leva até 200 questões · cerca de 20 s"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto got = pdfCountOptions(c.n, c.reach);
    // back() and front() on an empty vector are undefined, so an empty result must end the test
    // here.
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().label, c.label);
    EXPECT_EQ(got.back().subtitle, c.subtitle);
    EXPECT_EQ(got.back().count, c.n);
    EXPECT_TRUE(got.back().isAll);
    EXPECT_EQ(got.front().count, 10) << "the first option stays the first ten";
  }
}

// A whole-list booklet reads the pages the screen has not loaded, through the list's own page
// fetch: all 18 of a list whose screen holds 10, the limit and one more of a long list (so that
// the cut shows), and no page at all when the screen already holds the last one.
TEST(BookletWholeList, FetchesThePagesNotLoadedUpToTheLimit) {
  struct Item {
    std::string id;
  };
  using Ptr = std::shared_ptr<const Item>;
  using List = PagedList<Ptr>;
  // onServer is the true length of the list, loaded is what the screen holds, and more is the
  // screen's own knowledge that another page exists. pages counts the fetches expected, so a
  // needless request fails the test even when the items come out right.
  struct Case {
    int onServer;
    size_t loaded;
    bool more;
    size_t limit;
    size_t expected;
    int pages;
  };
  // In the first row one fetch brings 8 items, and that short page ends the reading without asking
  // for another. In the second, 10 loaded plus 19 pages make 200, still below 201, so a 20th page
  // is fetched and its 210 items are cut to 201. In the third, more is false and nothing is
  // fetched although 7 is far below the limit.
  const Case cases[] = {
      {18, 10, true, 201, 18, 1}, {500, 10, true, 201, 201, 20}, {7, 7, false, 201, 7, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.onServer);
    int asked = 0;
    // The lambda is a coroutine that captures by reference, and its captures live in the closure,
    // not in the coroutine frame. Keeping it in a named local that outlives runTask keeps asked
    // and c reachable while it runs.
    List::Fetch fetch = [&](int page, const List::Items&) -> Task<List::Items> {
      ++asked;
      List::Items out;
      // Pages count from zero and hold ten items. A page past the end starts at or beyond onServer
      // and comes back empty.
      for (int i = page * 10; i < std::min(c.onServer, page * 10 + 10); ++i)
        out.push_back(std::make_shared<const Item>(Item{"q" + std::to_string(i)}));
      co_return out;
    };
    List::Items loaded;
    for (size_t i = 0; i < c.loaded; ++i)
      loaded.push_back(std::make_shared<const Item>(Item{"q" + std::to_string(i)}));
    // This is the zero-based index of the last page already loaded, so collect goes on from the
    // next one. Ten items give 1 - 1 = 0, because a full page does not open a new one; seven give
    // 0 - 0 = 0.
    const int page = static_cast<int>(c.loaded / 10) - (c.loaded % 10 == 0 ? 1 : 0);
    auto all = test::runTask(List::collect(fetch, loaded, page, c.more, c.limit));
    EXPECT_EQ(all.size(), c.expected);
    EXPECT_EQ(asked, c.pages);
    // Consecutive ids show that the loaded items come first and that no item is repeated or
    // skipped where the fetched pages join them.
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i]->id, "q" + std::to_string(i));
  }
}

// The count is divided by ten and rounded up to whole seconds, and results below five are put in
// words. So 40 gives 4 and stays "poucos segundos", while 41 gives 4.1, rounded up to 5, and is
// the first to show a number.
TEST(BookletCountSheet, EstimateRoundsUpTenthsOfASecond) {
  const std::pair<int, const char*> cases[] = {{1, "poucos segundos"}, {40, "poucos segundos"},
                                               {41, "cerca de 5 s"},   {50, "cerca de 5 s"},
                                               {51, "cerca de 6 s"},   {300, "cerca de 30 s"}};
  for (auto [count, text] : cases) EXPECT_EQ(pdfEstimate(count), text) << count;
}

// Sample question whose alternatives cover the odd cases: a picture without text, order values
// outside 0 to 7, and one with neither text nor picture. It is built anew on each call, so a test
// can clear fields on its own copy.
QuestionModel olympiadQuestion() {
  QuestionModel q;
  q.statement = "Quanto vale $x$?";
  q.year = 2023;
  q.olympiad_short_name = "OBMEP";
  q.olympiad_name = "Olimpíada Brasileira de Matemática";
  q.question_assets.push_back({"a1", "q", "https://h/f1.png", 0});
  auto alt = [](int64_t order, std::optional<std::string> text, std::optional<std::string> img) {
    AlternativeModel a;
    a.id = "x" + std::to_string(order);
    a.order_index = order;
    a.text = std::move(text);
    a.image_url = std::move(img);
    return a;
  };
  // Five go in and four are expected out: the last one has empty text and no picture, so there is
  // nothing to print. The order values 9 and -1 are there for the letter rule.
  q.alternatives = {alt(0, "1", {}), alt(1, std::nullopt, "https://h/b.png"), alt(9, "3", {}),
                    alt(-1, "4", {}), alt(4, "", {})};
  return q;
}

TEST(BookletFactories, OlympiadLettersFromOrderAndPictureOnlyAlternativesKept) {
  const PdfQuestion p = PdfQuestion::fromQuestionModel(olympiadQuestion(), 3);
  EXPECT_EQ(p.number, 3);
  EXPECT_EQ(p.images, std::vector<std::string>{"https://h/f1.png"});
  ASSERT_EQ(p.alternatives.size(), 4u);
  EXPECT_EQ(p.alternatives[0], (PdfAlternative{"A", "1"}));
  // An alternative that is only a picture prints its picture, under its own letter.
  EXPECT_EQ(p.alternatives[1], (PdfAlternative{"B", "![](https://h/b.png)"}));
  // The letter comes from order_index, not from the position in the list, so two alternatives can
  // share one: 9 modulo 8 is 1, again B.
  EXPECT_EQ(p.alternatives[2], (PdfAlternative{"B", "3"}));  // order 9: modulo 8
  // In C++ -1 % 8 is -1, so the remainder has to be brought back into 0 to 7 before it picks a
  // letter; -1 becomes 7, which is H.
  EXPECT_EQ(p.alternatives[3], (PdfAlternative{"H", "4"}));  // order -1
  EXPECT_EQ(p.sourceLabel, "OBMEP · 2023");

  // The label falls back step by step, from the short name to the full name and then to the plain
  // word "Olimpíada", and the year stays in each case.
  QuestionModel unnamed = olympiadQuestion();
  unnamed.olympiad_short_name.reset();
  EXPECT_EQ(PdfQuestion::fromQuestionModel(unnamed, 1).sourceLabel,
            "Olimpíada Brasileira de Matemática · 2023");
  unnamed.olympiad_name.reset();
  EXPECT_EQ(PdfQuestion::fromQuestionModel(unnamed, 1).sourceLabel, "Olimpíada · 2023");
}

TEST(BookletFactories, EnemStatementAndAreaLabels) {
  EnemQuestionModel q;
  q.year = 2022;
  q.files = {"https://h/e.png"};
  q.alternatives = {{"A", "um"}, {"B", ""}, {"C", "três"}};
  // Both parts are trimmed and joined by a blank line. A part that is missing or only spaces takes
  // the separator with it, so no statement starts or ends with empty lines.
  const std::tuple<std::optional<std::string>, std::optional<std::string>, std::string>
      statements[] = {{"  Texto  ", " Assinale ", "Texto\n\nAssinale"},
                      {"   ", "Assinale", "Assinale"},
                      {std::nullopt, std::nullopt, ""}};
  for (const auto& [context, intro, want] : statements) {
    q.context = context;
    q.alternatives_introduction = intro;
    EXPECT_EQ(PdfQuestion::fromEnemQuestion(q, 1).statement, want);
  }
  // A discipline without a short label is printed by its own key, as "redacao" shows, rather than
  // being dropped.
  const std::pair<const char*, const char*> areas[] = {{"ciencias-humanas", "C. Humanas"},
                                                       {"ciencias-natureza", "C. Natureza"},
                                                       {"linguagens", "Linguagens"},
                                                       {"matematica", "Matemática"},
                                                       {"redacao", "redacao"}};
  for (auto [key, label] : areas) {
    q.discipline = key;
    EXPECT_EQ(PdfQuestion::fromEnemQuestion(q, 1).sourceLabel,
              std::string("ENEM · 2022 · ") + label);
  }
  const PdfQuestion p = PdfQuestion::fromEnemQuestion(q, 2);
  EXPECT_EQ(p.images, q.files);
  ASSERT_EQ(p.alternatives.size(), 2u);
  // B has empty text and is left out, but C keeps the letter the exam gave it. Relettering by
  // position would make the printed options disagree with the official answers.
  EXPECT_EQ(p.alternatives[1].letter, "C");
}

TEST(BookletFactories, MockExamQuestionAndAnswerKey) {
  SimulationQuestion q;
  q.statement = "Enunciado";
  q.year = 2021;
  q.source = "enem";
  // Pictures from assets come before those from files in the expected list.
  q.assets = {{"https://h/a.png", "image", 0}};
  q.files = {"https://h/f.png"};
  SimulationAlternative a{"B", std::string("dois"), std::nullopt, 1};
  SimulationAlternative empty{"C", std::string(""), std::nullopt, 2};
  q.alternatives = {a, empty};
  PdfQuestion p = PdfQuestion::fromSimulationQuestion(q, 4);
  EXPECT_EQ(p.sourceLabel, "ENEM · 2021");
  EXPECT_EQ(p.images, (std::vector<std::string>{"https://h/a.png", "https://h/f.png"}));
  ASSERT_EQ(p.alternatives.size(), 1u);
  EXPECT_EQ(p.alternatives[0].letter, "B");
  q.source = "olympiad";
  // Without a name passed in, a question that is not from ENEM gets the generic "Questão". The
  // optional third argument replaces that word only.
  EXPECT_EQ(PdfQuestion::fromSimulationQuestion(q, 4).sourceLabel, "Questão · 2021");
  EXPECT_EQ(PdfQuestion::fromSimulationQuestion(q, 4, "OBMEP").sourceLabel, "OBMEP · 2021");
  q.source = "enem";
  EXPECT_EQ(PdfQuestion::fromSimulationQuestion(q, 4, "OBMEP").sourceLabel, "ENEM · 2021")
      << "an ENEM question is named by its exam";
  q.source = "olympiad";

  SimulationAnswerKeyModel key;
  key.simulationType = "enem";
  SimulationAnswerKeyQuestion k;
  k.questionNumber = 17;
  k.year = 2020;
  k.context = "Contexto";
  // Four entries yield two alternatives: A is kept, B is dropped for its empty text, the third is
  // kept with an empty letter, and the bare string is skipped because it is not an object. The
  // third id is a number while the answers are strings.
  k.alternatives = Json::parse(R"([{"id":"a1","letter":"A","text":"sim"},
                                   {"id":"a2","letter":"B","text":""},
                                   {"id":7,"text":"sem letra"}, "lixo"])");
  // Answers in the key are alternative ids, not letters. "a1" has to be looked up among the
  // alternatives to give the printed letter A.
  k.correctAnswer = "a1";
  k.selectedAnswer = "7";
  key.questions.push_back(k);
  // The second question covers failed lookups: an id that matches nothing, no selected answer, and
  // alternatives that are an object instead of an array. It still yields a question, with no
  // alternatives and no letters, so the key keeps its length.
  SimulationAnswerKeyQuestion wrong = k;
  wrong.correctAnswer = "zz";
  wrong.selectedAnswer.reset();
  wrong.alternatives = Json::object();
  key.questions.push_back(wrong);
  const auto qs = pdfQuestionsFromAnswerKey(key);
  ASSERT_EQ(qs.size(), 2u);
  EXPECT_EQ(qs[0].number, 17);
  EXPECT_EQ(qs[0].statement, "Contexto");
  EXPECT_EQ(qs[0].sourceLabel, "ENEM · 2020");
  ASSERT_EQ(qs[0].alternatives.size(), 2u);
  EXPECT_EQ(qs[0].alternatives[1], (PdfAlternative{"", "sem letra"}));
  EXPECT_EQ(qs[0].correctLetter, "A");
  EXPECT_EQ(qs[0].userLetter, std::nullopt);  // matched, but that alternative has no letter
  EXPECT_TRUE(qs[1].alternatives.empty());
  EXPECT_EQ(qs[1].correctLetter, std::nullopt);
  EXPECT_EQ(qs[1].userLetter, std::nullopt);
  // A key that is not from ENEM gets no label at all, unlike fromSimulationQuestion, which would
  // print "Questão" and the year.
  key.simulationType = "olympiad";
  EXPECT_EQ(pdfQuestionsFromAnswerKey(key)[0].sourceLabel, std::nullopt);
}

TEST(BookletText, CleanTextTable) {
  const std::pair<const char*, const char*> cases[] = {
      {"<p>Olá <b>mundo</b></p>", "Olá mundo"},
      {"a &amp;lt; b", "a &lt; b"},  // decoded once: an escaped entity prints as written
      {"x &lt; y &gt; z &quot;q&quot; &#39;s&#39;&nbsp;!", "x < y > z \"q\" 's' !"},
      {"Veja ![figura](https://h/a.png) aqui", "Veja  aqui"},
      {"um [link](https://h) e **negrito** e *it* e __sub__", "um link e negrito e it e sub"},
      {"a\n\n\n\nb", "a\n\nb"},
      {"−1 × 2 ÷ 3 ≤ 4 ≥ 5 ≠ 6 √7 ∞ ≈ x² y³ z¹ ⁰ 30°",
       "-1 x 2 / 3 <= 4 >= 5 != 6 V7 inf ~ x2 y3 z1 0 30o"},
      {"“aspas” ‘simples’ – e — ∗", "\"aspas\" 'simples' - e -- *"},
      {"   \n  ", ""}};
  for (auto [in, want] : cases) EXPECT_EQ(pdfCleanText(in), want) << in;
  // The capture's clean-up keeps symbols and entities' results untrimmed.
  EXPECT_EQ(pdfCleanTextForCapture(" x² **a** &amp;lt; − "), " x² a &lt; − ");
}

// Returns a new, equal configuration on each call, so every fingerprint case can change one thing
// and compare with the same base.
QuestionsPdfConfig fingerprintConfig() {
  QuestionsPdfConfig c;
  c.title = "Banco de Questões";
  c.studentName = "Ana";
  c.username = "ana";
  c.questions.push_back({1,
                         "Enunciado",
                         {"https://h/a.png"},
                         {{"A", "um"}, {"B", "dois"}},
                         "OBMEP · 2023",
                         std::nullopt,
                         std::nullopt});
  return c;
}

TEST(BookletFingerprint, EverythingPrintedAndEveryPictureCounts) {
  const QuestionsPdfConfig base = fingerprintConfig();
  // The picture hashes are passed beside the configuration because the configuration holds only
  // addresses, which stay the same when the bytes behind them change.
  const std::vector<std::string> hashes{"h1"};
  const std::string f = pdfFingerprint(base, hashes);
  EXPECT_EQ(pdfFingerprint(fingerprintConfig(), hashes), f);
  // Each entry alters exactly one value, so a failure names the field that the fingerprint
  // ignores. A new field that gets printed needs a row here, or a stale booklet could be taken for
  // a match.
  const std::vector<std::pair<const char*, std::function<void(QuestionsPdfConfig&)>>> changes = {
      {"title", [](auto& c) { c.title = "Outro"; }},
      {"student's name", [](auto& c) { c.studentName = "Bia"; }},
      {"username", [](auto& c) { c.username = ""; }},
      {"source", [](auto& c) { c.sourceContext = PdfSourceContext::enem; }},
      {"number", [](auto& c) { c.questions[0].number = 2; }},
      {"statement", [](auto& c) { c.questions[0].statement += "."; }},
      {"letter", [](auto& c) { c.questions[0].alternatives[1].letter = "C"; }},
      {"alternative", [](auto& c) { c.questions[0].alternatives[1].text = "três"; }},
      {"label", [](auto& c) { c.questions[0].sourceLabel.reset(); }},
      {"correct letter", [](auto& c) { c.questions[0].correctLetter = "A"; }},
      {"question count", [](auto& c) { c.questions.push_back(c.questions[0]); }}};
  for (const auto& [what, change] : changes) {
    QuestionsPdfConfig c = fingerprintConfig();
    change(c);
    EXPECT_NE(pdfFingerprint(c, hashes), f) << what;
  }
  // A picture whose bytes changed, or one that failed this time.
  EXPECT_NE(pdfFingerprint(base, {"h2"}), f);
  EXPECT_NE(pdfFingerprint(base, {""}), f);
  // The date is not part of it.
  QuestionsPdfConfig later = fingerprintConfig();
  // The same content on another day must give the same fingerprint, otherwise a finished booklet
  // would stop matching at midnight.
  later.generatedAt.day = 20;
  EXPECT_EQ(pdfFingerprint(later, hashes), f);
}

TEST(BookletText, ImageUrlsOnceInFirstSeenOrder) {
  // The statement names 2.png before 1.png, yet 1.png is expected first, so the images list is
  // read before the statement and the alternatives after it. The entry of two spaces is skipped,
  // and 3.png in the second question is already known.
  PdfQuestion a{1,
                "![x](https://h/2.png) e ![y](https://h/1.png)",
                {"https://h/1.png", "  "},
                {{"A", "![](https://h/3.png)"}},
                {},
                {},
                {}};
  PdfQuestion b{2, "![x](https://h/3.png)", {}, {}, {}, {}, {}};
  EXPECT_EQ(pdfImageUrls({a, b}),
            (std::vector<std::string>{"https://h/1.png", "https://h/2.png", "https://h/3.png"}));
}

TEST(BookletText, DocumentNamesDatesAndInstructions) {
  // Spaces and separators such as the dash and the middle dot collapse into a single underscore,
  // with none left at either end, and accents are kept. When nothing usable remains, as with the
  // ornaments or the empty title, the name falls back to "questoes".
  const std::pair<const char*, const char*> names[] = {
      {"Banco de Questões – ENEM", "pexaro_Banco_de_Questões_ENEM"},
      {"Banco de Questões", "pexaro_Banco_de_Questões"},
      {"Física · Óptica", "pexaro_Física_Óptica"},
      {"  Simulado  da   turma ", "pexaro_Simulado_da_turma"},
      {"Simulado · gabarito", "pexaro_Simulado_gabarito"},
      {"✦ · ✦", "pexaro_questoes"},
      {"", "pexaro_questoes"}};
  for (auto [title, want] : names) EXPECT_EQ(pdfDocumentName(title), want) << title;
  // The values are year, month, day and weekday, with weekdays running from 1 for Monday to 7 for
  // Sunday. The day is padded to two digits.
  EXPECT_EQ(pdfDateText({2026, 3, 5, 4}), "05 de março de 2026");
  EXPECT_EQ(pdfWeekdayText({2026, 12, 18, 5}), "Sexta-feira");
  EXPECT_EQ(pdfWeekdayText({2026, 12, 20, 7}), "Domingo");
  QuestionsPdfConfig c;
  c.questions.resize(1);
  c.questions[0].alternatives = {{"A", "1"}, {"B", "2"}};
  c.sourceContext = PdfSourceContext::simulado;
  auto lines = pdfInstructions(c);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1],
            "Esta avaliação contém 1 questão de múltipla escolha. Marque apenas uma alternativa "
            "por questão.");
  EXPECT_EQ(lines[3], "Esta avaliação foi gerada pela plataforma Pexaro, pexaro.com.br.");
  // The second question is a copy of the first, so it has alternatives too and counts as multiple
  // choice, which turns the line into the plural. The last line changes with sourceContext.
  c.questions.resize(2, c.questions[0]);
  c.sourceContext = PdfSourceContext::enem;
  lines = pdfInstructions(c);
  EXPECT_NE(lines[1].find("contém 2 questões"), std::string::npos);
  EXPECT_EQ(lines[3], "As questões são provenientes do Exame Nacional do Ensino Médio (ENEM).");
}

// A discursive question (no alternatives) is not counted as multiple-choice.
TEST(BookletText, TheCountLineNamesEachKind) {
  // Builds a list whose first questions have one alternative each and whose remaining ones have
  // none. The presence of alternatives is all that tells the two kinds apart here.
  auto booklet = [](int choice, int open) {
    std::vector<PdfQuestion> qs(static_cast<size_t>(choice + open));
    for (int i = 0; i < choice; ++i) qs[static_cast<size_t>(i)].alternatives.push_back({"A", "1"});
    return pdfCountLine(qs);
  };
  EXPECT_EQ(booklet(18, 0),
            "Esta avaliação contém 18 questões de múltipla escolha. Marque apenas uma alternativa "
            "por questão.");
  EXPECT_EQ(booklet(17, 1),
            "Esta avaliação contém 18 questões: 17 de múltipla escolha e 1 discursiva. Nas de "
            "múltipla escolha, marque apenas uma alternativa por questão.");
  EXPECT_EQ(booklet(1, 2),
            "Esta avaliação contém 3 questões: 1 de múltipla escolha e 2 discursivas. Nas de "
            "múltipla escolha, marque apenas uma alternativa por questão.");
  // With nothing to mark, the sentence about marking one alternative is left out.
  EXPECT_EQ(booklet(0, 1), "Esta avaliação contém 1 questão discursiva.");
}

// The booklet is dated on the study day, on both sides of midnight in Brasília: 22:18 on
// Wednesday there is already Thursday on a machine on UTC.
TEST(BookletText, TheHeaderDayIsTheStudyDay) {
  struct Case {
    long long ms;
    int day, weekday;
  };
  // Wednesday 30 December 2026 22:18 in Brasília (01:18 UTC on the 31st), and Thursday 31
  // December 00:30 in Brasília (03:30 UTC).
  for (const Case& c : {Case{1798679880000, 30, 3}, Case{1798687800000, 31, 4}}) {
    // pdfStudyDayNow takes no argument and reads the current time itself, so the fake clock must
    // be in place before the call and stay alive through it.
    test::FakeClock clock{c.ms};
    const PdfLocalTime t = pdfStudyDayNow();
    // Brasília is three hours behind UTC, so 01:18 UTC on the 31st is still the 30th there. Day
    // and weekday are both checked because they have to move together.
    EXPECT_EQ(t.day, c.day) << c.ms;
    EXPECT_EQ(t.weekday, c.weekday) << c.ms;
  }
  EXPECT_EQ(pdfWeekdayText({2026, 12, 30, 3}) + " " + pdfDateText({2026, 12, 30, 3}),
            "Quarta-feira 30 de dezembro de 2026");
}

TEST(BookletPageParts, BadgesAndAnswerSheetColumns) {
  // Numbers are padded to at least two digits, and longer ones are not cut.
  EXPECT_EQ(pdfBadgeText(7), "Q07");
  EXPECT_EQ(pdfBadgeText(123), "Q123");
  auto questions = [](int n, std::vector<std::string> letters) {
    std::vector<PdfQuestion> qs(n);
    for (int i = 0; i < n; ++i) {
      qs[i].number = i + 1;
      for (const auto& l : letters) qs[i].alternatives.push_back({l, "x"});
    }
    return qs;
  };
  // Up to 15 questions use two columns and from 16 on three. Each column takes the count divided
  // by the columns, rounded up, and the last takes the rest: 16 over 3 gives 6, 6 and 4. A single
  // question still gets two columns, the second empty.
  const std::tuple<int, int, std::vector<int>> cases[] = {
      {15, 2, {8, 7}}, {16, 3, {6, 6, 4}}, {1, 2, {1, 0}}, {50, 3, {17, 17, 16}}};
  for (const auto& [n, columns, sizes] : cases) {
    auto l = pdfAnswerSheetLayout(questions(n, {"A", "B", "C", "D"}));
    ASSERT_TRUE(l) << n;
    EXPECT_EQ(l->columns, columns) << n;
    EXPECT_EQ(l->columnSizes, sizes) << n;
  }
  auto qs = questions(3, {"D", "A", "B", "C"});
  qs[1].alternatives.push_back({"E", "y"});
  qs[2].alternatives.push_back({"", "sem letra"});
  // The letters are the sorted union over all questions, not those of the first one. E comes from
  // the second question only, and the empty letter from the third sorts before A.
  EXPECT_EQ(pdfAnswerSheetLayout(qs)->letters,
            (std::vector<std::string>{"", "A", "B", "C", "D", "E"}));
  EXPECT_FALSE(pdfAnswerSheetLayout({}));
  // Questions without alternatives leave nothing to mark, so there is no answer sheet, just as for
  // an empty list.
  EXPECT_FALSE(pdfAnswerSheetLayout(questions(3, {})));
}

TEST(BookletPlanner, ShrinkScratchOrBlank) {
  struct Case {
    double h, remaining;
    bool split, atTop;
    PdfPlanStep step;
    double shrinkTo;
  };
  // A picture shrinks to the remaining height minus 8, so 180 gives 172, and only if that reaches
  // both 120 points and the second limit, 140 for a height of 200. The fifth row passes neither by
  // much: 127 leaves 119, one short of 120. A unit taller than the page is placed when it is
  // already at the top, since moving it to a new page would gain no room.
  const Case cases[] = {
      {100, 180, false, false, PdfPlanStep::place, 0},
      {200, 180, true, false, PdfPlanStep::shrink, 172},  // 172 ≥ 120 and ≥ 140
      {200, 140, true, false, PdfPlanStep::scratch, 0},   // 132 < 140
      {200, 180, false, false, PdfPlanStep::scratch, 0},  // text never shrinks
      {150, 127, true, false, PdfPlanStep::scratch, 0},   // 119 < 120
      {900, 700, false, true, PdfPlanStep::place, 0},     // a page of its own: flows
  };
  for (const auto& c : cases) {
    const auto d = pdfPlanUnit(c.h, c.remaining, c.split, c.atTop);
    // shrinkTo has a meaning only for the shrink step; the other steps are expected to leave it at
    // 0.
    EXPECT_EQ(d.step, c.step) << c.h << " in " << c.remaining;
    EXPECT_DOUBLE_EQ(d.shrinkTo, c.shrinkTo) << c.h << " in " << c.remaining;
  }
  // The scratch box's frame: from 128 points left (120 after its margin); blank below.
  EXPECT_TRUE(pdfScratchHasFrame(132));
  // The limit itself is included: 128 minus the margin of 8 is exactly 120.
  EXPECT_TRUE(pdfScratchHasFrame(128));
  EXPECT_FALSE(pdfScratchHasFrame(127.9));
}

TEST(PdfBrand, SanitizedSvgLosesTheRootSizeOnly) {
  // On the root tag width and height go while stroke-width and viewBox stay, and the inner rect
  // keeps its size. Text without a complete svg tag comes back unchanged. The last row also loses
  // its event attribute, script element and outside link. That row needs the x delimiter in its
  // raw string because the text contains a parenthesis followed by a quote, which would end a
  // plain one.
  const std::pair<const char*, const char*> cases[] = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="225" height="90" viewBox="0 0 225 90" stroke-width="2"><rect width="10" height="5"/></svg>)",
       R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 225 90" stroke-width="2"><rect width="10" height="5"/></svg>)"},
      {"<?xml version=\"1.0\"?>\n<svg\n  width=\"1\"\n  height=\"2\">x</svg>",
       "<?xml version=\"1.0\"?>\n<svg>x</svg>"},
      {"no svg here width=\"3\"", "no svg here width=\"3\""},
      {"<svg width=\"3\"", "<svg width=\"3\""},
      {R"x(<svg onload="alert(1)" width="4"><script>x</script><a href="https://evil"/></svg>)x",
       R"(<svg><a/></svg>)"}};
  for (auto [in, want] : cases) EXPECT_EQ(sanitizePdfSvg(in), want) << in;
}

TEST(PdfBrand, LogoGeometryAtTwentySix) {
  PdfBrand brand;
  brand.icon = "<svg viewBox=\"0 0 10 10\"/>";
  // Cleaning takes width and height off the root, so the proportions have to come from the
  // viewBox. The inner rect still has both attributes, and they must not be read as the size of
  // the mark.
  brand.wordmark = sanitizePdfSvg(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 321 89\" width=\"321\" "
      "height=\"89\"><rect width=\"321\" height=\"89\"/></svg>");
  const PdfLogoGeometry g = pdfBrandingLogoGeometry(brand, 26);
  EXPECT_DOUBLE_EQ(g.icon, 26);
  EXPECT_NEAR(g.gap, 7.02, 1e-9);
  EXPECT_NEAR(g.wordHeight, 16.12, 1e-9);
  // The width follows the viewBox: 16.12 × 321 / 89 is about 58.1407. The expected value is
  // rounded to two places, hence the wider tolerance.
  EXPECT_NEAR(g.wordWidth, 58.14, 0.01);
  // Our own wordmark keeps its proportions (225 by 90).
  brand.wordmark = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 225 90\"/>";
  EXPECT_NEAR(pdfBrandingLogoGeometry(brand, 26).wordWidth, 16.12 * 2.5, 1e-9);
}

}  // namespace
}  // namespace pexaro
