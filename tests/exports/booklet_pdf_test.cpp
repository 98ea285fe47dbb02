// Question booklets read back with poppler: the cover's boxes and instructions, the page footers
// with their count, the badges, alternatives and answer sheet, formula pictures and figures in
// place (every figure the server sends, drawings too), the scratch boxes where a unit does not
// fit, missing and slow figures named in their place, and the last booklet reused, without
// fetching again, only while nothing printed in it changed.

#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "backend/devbackend_process.h"
#include "core/async/task.h"
#include "core/services/image/figure_bytes.h"
#include "core/theme/app_fonts.h"
#include "core/utils/app_assets.h"
#include "features/exports/booklet/pdf_math_rasterizer.h"
#include "features/exports/booklet/questions_pdf_service.h"
#include "features/exports/pdf_document.h"
#include "pexaro_tree_paths.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"
#include "support/pdf_read_back.h"

namespace pexaro {
namespace {

using test::pdfCount;
using test::pdfHas;
using test::pdfRead;

// A PNG of w × h pixels in one colour.
std::string bookletPng(int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 0.4, 0.6, 0.9);
  cairo_paint(cr);
  cairo_destroy(cr);
  std::string out;
  cairo_surface_write_to_png_stream(
      s,
      [](void* c, const unsigned char* d, unsigned int n) {
        static_cast<std::string*>(c)->append(reinterpret_cast<const char*>(d), n);
        return CAIRO_STATUS_SUCCESS;
      },
      &out);
  cairo_surface_destroy(s);
  return out;
}

std::filesystem::path bookletOut(const std::string& name) {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "booklet";
  std::filesystem::create_directories(dir);
  return dir / name;
}

void bookletKeep(const std::string& bytes, const std::string& name) {
  std::ofstream(bookletOut(name), std::ios::binary) << bytes;
}

// The page footer's height as the booklet measures it: rule, 7, a row of the 9-point page text
// (at least 12), 4.
double bookletFooterHeight() {
  cairo_surface_t* s = cairo_pdf_surface_create_for_stream(nullptr, nullptr, 595.28, 841.89);
  cairo_t* cr = cairo_create(s);
  PdfStyle style;
  style.size = 9;
  const double th = pdfText(cr, "Página 00 de 00", style, 0, 0, 200, false);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return 0.5 + 7 + std::max(12.0, th) + 4;
}

class BookletPdfTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerAppFonts((appDataDir() / "fonts").string()); }
  void SetUp() override {
    QuestionsPdfService::forgetLast();
    fetched_ = std::make_shared<std::vector<std::string>>();
    auto fetched = fetched_;
    QuestionsPdfService::setImageFetcher([fetched](std::string url) -> Task<FigureData> {
      fetched->push_back(url);
      if (url.find("missing") != std::string::npos) throw ImageLoadException(404, url);
      if (url.find("stall") != std::string::npos) co_await delay(std::chrono::hours(1));
      if (url.find("wide") != std::string::npos)
        co_return std::make_shared<const std::string>(bookletPng(600, 100));
      if (url.find("huge") != std::string::npos)
        co_return std::make_shared<const std::string>(std::string(11u << 20, 'x'));
      if (url.find("tall") != std::string::npos)
        co_return std::make_shared<const std::string>(bookletPng(760, 480));
      co_return std::make_shared<const std::string>(bookletPng(400, 300));
    });
  }
  void TearDown() override { QuestionsPdfService::setImageFetcher({}); }

  static QuestionsPdfConfig config(PdfSourceContext source = PdfSourceContext::olimpiadas) {
    QuestionsPdfConfig c;
    c.title = "Banco de Questões";
    c.studentName = "Ana Clara";
    c.username = "anaclara";
    c.generatedAt = {2026, 12, 18, 5};
    c.sourceContext = source;
    return c;
  }

  std::shared_ptr<std::vector<std::string>> fetched_;
};

TEST_F(BookletPdfTest, CoverQuestionsFootersAndAnswerSheetReadBack) {
  QuestionsPdfConfig c = config();
  c.questions.push_back({1,
                         "Quanto vale $\\frac{1}{2} + \\frac{1}{3}$ em frações?",
                         {},
                         {{"A", "$\\frac{5}{6}$"}, {"B", "Dois terços"}, {"C", "Um meio"}},
                         "OBMEP · 2023",
                         {},
                         {}});
  c.questions.push_back({2,
                         "Observe a figura ![mapa](https://fig/wide.png) e responda.",
                         {"https://fig/photo.png", "https://fig/missing.png"},
                         {{"A", "Norte"}, {"B", "Sul"}, {"C", "Leste"}, {"D", "Oeste"}},
                         "OBF · 2022",
                         {},
                         {}});
  c.questions.push_back({3,
                         "Resolva: $$x^2 - 5x + 6 = 0$$ com a fórmula $\\frac{1$ dada.",
                         {},
                         {{"A", "2 e 3"}, {"B", "1 e 6"}},
                         {},
                         {},
                         {}});
  const std::string bytes = test::runTask(QuestionsPdfService::generateBytes(c));
  bookletKeep(bytes, "olimpiadas.pdf");
  for (int i = 0; i < 2; ++i)
    test::pdfPageToPng(bytes, i, 1.5, bookletOut("olimpiadas-" + std::to_string(i + 1) + ".png"));
  const auto pdf = pdfRead(bytes);
  ASSERT_TRUE(pdf.opened);
  ASSERT_GE(pdf.pages, 1);
  EXPECT_EQ(pdf.title, "Banco de Questões");
  EXPECT_EQ(pdf.author, "Ana Clara");
  const std::string& cover = pdf.texts[0];
  for (const char* t : {"ALUNO", "Ana Clara", "@anaclara", "QUESTÕES", "FONTE", "Banco de Questões",
                        "ORIENTAÇÕES AO CANDIDATO", "Sexta-feira", "18 de dezembro de 2026",
                        "Esta avaliação contém 3 questões de múltipla escolha.",
                        "As questões são provenientes de Olimpíadas Científicas Brasileiras."})
    EXPECT_TRUE(pdfHas(cover, t)) << t;
  std::string all;
  for (int i = 0; i < pdf.pages; ++i) {
    all += pdf.texts[i];
    EXPECT_TRUE(pdfHas(pdf.texts[i],
                       "Página " + std::to_string(i + 1) + " de " + std::to_string(pdf.pages)))
        << i;
    EXPECT_TRUE(pdf.uris[i].count(kPdfProductUrl)) << i;
  }
  for (const char* t :
       {"Q01", "Q02", "Q03", "OBMEP · 2023", "Dois terços", "Norte", "Oeste", "2 e 3", "GABARITO",
        "· Registre sua resposta marcando a alternativa correta", "Pexaro"})
    EXPECT_TRUE(pdfHas(all, t)) << t;
  // Formula runs are pictures, not text: the first statement is not there as text.
  EXPECT_FALSE(pdfHas(all, "em frações"));
  int images = 0;
  bool wideWithinHalfItsPixels = false;
  for (const auto& page : pdf.images)
    for (const auto& a : page) {
      ++images;
      // 600 × 100 pixels print at 144 dpi: 300 × 50 points (poppler rounds to whole points).
      if (a.width() > 280 && a.width() < 302 && a.height() > 45 && a.height() < 52)
        wideWithinHalfItsPixels = true;
    }
  // Pictures of q1's statement and alternative A, q3's statement; the figure inside q2's text
  // and q2's own photo; the missing one is named instead.
  EXPECT_EQ(images, 5);
  EXPECT_EQ(pdfCount(all, std::string(kPdfMissingFigureText)), 1);
  EXPECT_TRUE(wideWithinHalfItsPixels);
}

TEST_F(BookletPdfTest, MissingSlowHugeAndBrokenFiguresAreLeftOut) {
  test::FakeClock clock;
  QuestionsPdfConfig c = config(PdfSourceContext::enem);
  c.username.clear();
  c.questions.push_back({1,
                         "Figuras: ![a](https://fig/stall.png) ![b](https://fig/huge.png)",
                         {"https://fig/missing.png", "https://fig/ok.png", "  "},
                         {{"A", "um"}, {"B", "dois"}},
                         "ENEM · 2021 · Matemática",
                         {},
                         {}});
  std::optional<std::string> out;
  auto run = [](QuestionsPdfConfig cfg, std::optional<std::string>* o) -> Task<void> {
    *o = co_await QuestionsPdfService::generateBytes(std::move(cfg));
  };
  spawn(run(c, &out));
  // The slow figure is given up at its time limit; the clock moves only while work waits on it.
  ASSERT_TRUE(test::runUntil([&] {
    if (out) return true;
    if (clock.pendingTimers() > 0) clock.advance(std::chrono::seconds(1));
    return false;
  }));
  // Not waited for to its end (an hour away).
  EXPECT_LT(clock.steadyMs(), 60 * 1000);
  const auto pdf = pdfRead(*out);
  ASSERT_GE(pdf.pages, 1);
  int images = 0;
  for (const auto& page : pdf.images) images += static_cast<int>(page.size());
  EXPECT_EQ(images, 1);  // only ok.png
  // The stalled, the oversized and the missing one are each named where they would be.
  EXPECT_EQ(pdfCount(pdf.texts[0], std::string(kPdfMissingFigureText)), 3);
  EXPECT_TRUE(pdfHas(pdf.texts[0], "Figuras:"));
  EXPECT_TRUE(pdfHas(pdf.texts[0],
                     "As questões são provenientes do Exame Nacional do Ensino Médio (ENEM)."));
  // No username: no handle at all.
  EXPECT_FALSE(pdfHas(pdf.texts[0], "@"));
  EXPECT_EQ(std::count(fetched_->begin(), fetched_->end(), "  "), 0);
}

// The same through the figure loader against the server's figure host: a figure it does not
// have (404) and one it never answers are left out, and the booklet is made without them.
TEST_F(BookletPdfTest, FiguresTheServerLacksOrNeverSendsAreLeftOut) {
  QuestionsPdfService::setImageFetcher({});
  test::DevBackendProcess backend;
  const std::string host = backend.url() + "/assets/questions/";
  backend.post("/_dev/stall", R"({"path": "/assets/questions/lenta.png", "every_ms": 0})");
  test::FakeClock clock;
  QuestionsPdfConfig c = config(PdfSourceContext::enem);
  c.questions.push_back(
      {1,
       "Observe o gráfico de consumo.",
       {host + "nao_existe.png", host + "grafico_barras_consumo.png", host + "lenta.png"},
       {{"A", "um"}, {"B", "dois"}},
       "ENEM · 2021 · Matemática",
       {},
       {}});
  std::optional<std::string> out;
  auto run = [](QuestionsPdfConfig cfg, std::optional<std::string>* o) -> Task<void> {
    *o = co_await QuestionsPdfService::generateBytes(std::move(cfg));
  };
  spawn(run(c, &out));
  // The time limit runs on the app's clock, moved once the figure that exists has arrived.
  ASSERT_TRUE(test::runUntil(
      [&] {
        if (out) return true;
        if (FigureBytes::instance().inMemory(host + "grafico_barras_consumo.png") &&
            clock.pendingTimers() > 0)
          clock.advance(std::chrono::seconds(1));
        return false;
      },
      std::chrono::seconds(120)));
  EXPECT_LT(clock.steadyMs(), 60 * 1000);
  const auto pdf = pdfRead(*out);
  ASSERT_GE(pdf.pages, 1);
  int images = 0;
  for (const auto& page : pdf.images) images += static_cast<int>(page.size());
  EXPECT_EQ(images, 1);
  EXPECT_TRUE(pdfHas(pdf.texts[0], "Observe o gráfico de consumo."));
}

// Every figure of the seeded bank, fetched by the app's figure loader from the server's figure
// host as the screens fetch them (drawings and pictures alike), is placed in the booklet: inside
// a statement, as a question's own figure and as an alternative that is only a figure.
TEST_F(BookletPdfTest, EveryFigureTheServerSendsIsPrinted) {
  QuestionsPdfService::setImageFetcher({});
  test::DevBackendProcess backend;
  const std::string host = backend.url() + "/assets/questions/";
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(
           std::filesystem::path(PEXARO_SOURCE_DIR) / "tools/devbackend/data/questions/figures"))
    files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  ASSERT_GE(files.size(), 10u);
  QuestionsPdfConfig c = config();
  for (size_t i = 0; i < files.size(); ++i) {
    PdfQuestion q{
        static_cast<int>(i + 1), "No circuito da figura, observe.", {}, {}, "OBF · 2023", {}, {}};
    const std::string url = host + files[i];
    if (i % 3 == 0)
      q.statement = "No circuito da figura ![figura](" + url + ") calcule a corrente.";
    else if (i % 3 == 1)
      q.images.push_back(url);
    q.alternatives = {{"A", i % 3 == 2 ? "![](" + url + ")" : "2 A"}, {"B", "3 A"}};
    c.questions.push_back(q);
  }
  std::optional<std::string> out;
  auto run = [](QuestionsPdfConfig cfg, std::optional<std::string>* o) -> Task<void> {
    *o = co_await QuestionsPdfService::generateBytes(std::move(cfg));
  };
  spawn(run(c, &out));
  ASSERT_TRUE(test::runUntil([&] { return out.has_value(); }, std::chrono::seconds(120)));
  bookletKeep(*out, "figuras-do-banco.pdf");
  test::pdfPageToPng(*out, 1, 1.5, bookletOut("figuras-do-banco-2.png"));
  const auto pdf = pdfRead(*out);
  ASSERT_GE(pdf.pages, 2);
  int images = 0;
  std::string all;
  for (int i = 0; i < pdf.pages; ++i) {
    all += pdf.texts[i];
    for (const auto& a : pdf.images[i]) {
      ++images;
      // A figure is printed at a readable size, within its box.
      EXPECT_GT(a.width(), 40) << "page " << i + 1;
      EXPECT_LE(a.width(), 381);
      EXPECT_LE(a.height(), 241);
    }
  }
  EXPECT_EQ(images, static_cast<int>(files.size()));
  EXPECT_EQ(pdfCount(all, std::string(kPdfMissingFigureText)), 0);
}

TEST_F(BookletPdfTest, AnswerKeyMarksRightAndChosenLetters) {
  QuestionsPdfConfig c = config(PdfSourceContext::simulado);
  c.title = "Simulado da turma · gabarito";
  for (int i = 1; i <= 16; ++i)
    c.questions.push_back({i,
                           "Questão número " + std::to_string(i) + ".",
                           {},
                           {{"A", "alfa"}, {"B", "beta"}, {"C", "gama"}},
                           "ENEM · 2020",
                           i % 2 ? "A" : "B",
                           i % 3 ? "A" : "C"});
  const std::string bytes = test::runTask(QuestionsPdfService::generateBytes(c));
  bookletKeep(bytes, "gabarito.pdf");
  const auto pdf = pdfRead(bytes);
  ASSERT_GE(pdf.pages, 2);
  test::pdfPageToPng(bytes, pdf.pages - 1, 1.5, bookletOut("gabarito-last.png"));
  EXPECT_TRUE(pdfHas(pdf.texts[0], "SIMULADO DA TURMA · GABARITO"));
  EXPECT_TRUE(pdfHas(pdf.texts[0], "Simulado"));
  EXPECT_TRUE(pdfHas(pdf.texts[0], "Esta avaliação foi gerada pela plataforma Pexaro"));
  EXPECT_TRUE(pdfHas(pdf.texts[1], "Simulado da turma · gabarito"));  // the compact header
  std::string all;
  for (const auto& t : pdf.texts) all += t;
  EXPECT_TRUE(pdfHas(all, "· Certa preenchida em verde; a sua, quando errou, em vermelho"));
  EXPECT_EQ(pdfCount(all, "Q16"), 1);
  EXPECT_TRUE(pdfHas(all, "Nº"));
}

TEST_F(BookletPdfTest, TallFiguresShrinkAtAPageEndOrGoOnBehindAScratchBox) {
  QuestionsPdfConfig c = config();
  // Statements of growing length move where each figure falls on its page.
  std::string words;
  for (int i = 1; i <= 6; ++i, words += " Leia o texto com atenção e observe as duas figuras.")
    c.questions.push_back({i,
                           "Veja as figuras." + words,
                           {"https://fig/tall-" + std::to_string(i) + "a.png",
                            "https://fig/tall-" + std::to_string(i) + "b.png"},
                           {{"A", "sim"}, {"B", "não"}},
                           {},
                           {},
                           {}});
  const std::string bytes = test::runTask(QuestionsPdfService::generateBytes(c));
  bookletKeep(bytes, "rascunho.pdf");
  const auto pdf = pdfRead(bytes);
  int scratch = 0;
  double shortest = 1e9;  // of the figures
  for (int i = 0; i < pdf.pages; ++i) {
    scratch += pdfCount(pdf.texts[i], "RASCUNHO");
    if (i < 3)
      test::pdfPageToPng(bytes, i, 1.5, bookletOut("rascunho-" + std::to_string(i + 1) + ".png"));
    for (const auto& a : pdf.images[i]) {
      EXPECT_LE(a.height(), 241.5);  // poppler rounds the areas to whole points
      EXPECT_LE(a.y2, 841.89 - 56 + 0.5) << "a figure runs into the footer on page " << i + 1;
      shortest = std::min(shortest, a.height());
    }
  }
  int images = 0;
  for (const auto& page : pdf.images) images += static_cast<int>(page.size());
  EXPECT_EQ(images, 12);
  // These page ends leave under 128 points: blank, no frame.
  EXPECT_EQ(scratch, 0);
  EXPECT_GT(shortest, 200);
}

TEST_F(BookletPdfTest, AFigureShrunkToAPageEndKeepsItsMarginAboveTheFooter) {
  QuestionsPdfConfig c = config();
  // Statements of growing length bring some figure to a page end with room to shrink into.
  std::string words;
  for (int i = 1; i <= 12; ++i, words += " Observe a figura com atenção antes de responder.")
    c.questions.push_back({i,
                           "Veja a figura." + words,
                           {"https://fig/tall-" + std::to_string(i) + ".png"},
                           {{"A", "sim"}, {"B", "não"}},
                           {},
                           {},
                           {}});
  const std::string bytes = test::runTask(QuestionsPdfService::generateBytes(c));
  bookletKeep(bytes, "encolhida.pdf");
  const auto pdf = pdfRead(bytes);
  // Given what is left minus 8, the shrunk unit (its 8-point gap and the picture) ends 8 points
  // above the footer's rule.
  const double bodyEnd = 841.89 - 56 - bookletFooterHeight();
  int shrunk = 0;
  for (int i = 0; i < pdf.pages; ++i)
    for (const auto& a : pdf.images[i]) {
      if (a.height() >= 239) continue;  // its natural 240 points
      ++shrunk;
      test::pdfPageToPng(bytes, i, 1.5, bookletOut("encolhida-" + std::to_string(i + 1) + ".png"));
      EXPECT_NEAR(a.y2, bodyEnd - 8, 1.0) << "page " << i + 1 << ", " << a.height() << " high";
      EXPECT_GE(a.height(), 120 - 8 - 1.0);
    }
  EXPECT_GE(shrunk, 1) << "no figure fell on a page end with room to shrink";
}

TEST_F(BookletPdfTest, AQuestionThatDoesNotFitStartsANewPageBehindAScratchBox) {
  QuestionsPdfConfig c = config();
  // Six alternatives leave about 170 points of the first page.
  std::vector<PdfAlternative> six;
  for (char l = 'A'; l <= 'F'; ++l) six.push_back({std::string(1, l), "Alternativa curta"});
  c.questions.push_back({1, "Qual das alternativas?", {}, six, {}, {}, {}});
  std::string longText;
  for (int i = 0; i < 14; ++i)
    longText += "Um enunciado longo que ocupa linhas e linhas da página para não caber no fim. ";
  c.questions.push_back({2, longText, {}, {{"A", "sim"}, {"B", "não"}}, {}, {}, {}});
  const std::string bytes = test::runTask(QuestionsPdfService::generateBytes(c));
  bookletKeep(bytes, "rascunho-frame.pdf");
  test::pdfPageToPng(bytes, 0, 1.5, bookletOut("rascunho-frame-1.png"));
  const auto pdf = pdfRead(bytes);
  ASSERT_GE(pdf.pages, 2);
  EXPECT_TRUE(pdfHas(pdf.texts[0], "Q01"));
  EXPECT_TRUE(pdfHas(pdf.texts[0], "RASCUNHO"));
  EXPECT_FALSE(pdfHas(pdf.texts[0], "Q02"));
  EXPECT_TRUE(pdfHas(pdf.texts[1], "Q02"));
  EXPECT_TRUE(pdfHas(pdf.texts[1], "Um enunciado longo"));
}

TEST_F(BookletPdfTest, SameBookletWithinFifteenMinutesIsReusedUntilSomethingPrintedChanges) {
  test::FakeClock clock;
  QuestionsPdfConfig c = config();
  c.questions.push_back({1, "Uma figura ![f](https://fig/a.png)", {}, {{"A", "x"}}, {}, {}, {}});
  const int before = QuestionsPdfService::buildCount();
  const std::string first = test::runTask(QuestionsPdfService::generateBytes(c));
  const size_t fetches = fetched_->size();
  const std::string again = test::runTask(QuestionsPdfService::generateBytes(c));
  EXPECT_EQ(first, again);
  EXPECT_EQ(QuestionsPdfService::buildCount(), before + 1);
  // The repeat fetched no figure again.
  EXPECT_EQ(fetched_->size(), fetches);
  // Another student's name is printed on the cover: a new booklet.
  QuestionsPdfConfig other = c;
  other.studentName = "Bruno";
  const std::string renamed = test::runTask(QuestionsPdfService::generateBytes(other));
  EXPECT_EQ(QuestionsPdfService::buildCount(), before + 2);
  EXPECT_TRUE(pdfHas(pdfRead(renamed).texts[0], "Bruno"));
  test::runTask(QuestionsPdfService::generateBytes(other));
  EXPECT_EQ(QuestionsPdfService::buildCount(), before + 2);
  // Fifteen minutes later the same booklet is built anew.
  clock.setNowMs(clock.nowMs() + QuestionsPdfService::kReuseMs);
  test::runTask(QuestionsPdfService::generateBytes(other));
  EXPECT_EQ(QuestionsPdfService::buildCount(), before + 3);
  // A booklet that came out without one of its figures is made again when asked again, so that
  // a figure the server sends by then is printed.
  QuestionsPdfConfig lacking = c;
  lacking.questions[0].images = {"https://fig/missing.png"};
  test::runTask(QuestionsPdfService::generateBytes(lacking));
  test::runTask(QuestionsPdfService::generateBytes(lacking));
  EXPECT_EQ(QuestionsPdfService::buildCount(), before + 5);
}

TEST_F(BookletPdfTest, EmptyBookletStillPrintsItsCover) {
  QuestionsPdfConfig c = config();
  const auto pdf = pdfRead(test::runTask(QuestionsPdfService::generateBytes(c)));
  ASSERT_EQ(pdf.pages, 1);
  EXPECT_TRUE(pdfHas(pdf.texts[0], "Página 1 de 1"));
  EXPECT_FALSE(pdfHas(pdf.texts[0], "GABARITO"));
}

TEST_F(BookletPdfTest, ContentBlocksGroupTextAndFormulasBetweenImages) {
  const auto images = std::make_shared<const std::map<std::string, std::string>>(
      std::map<std::string, std::string>{{"https://fig/i.png", bookletPng(40, 20)}});
  using K = PdfPreparedBlock::Kind;
  auto kinds = [&](const std::string& text) {
    std::vector<K> out;
    for (const auto& b : test::runTask(pdfPrepareContentBlocks(text, images, 14, 676)))
      out.push_back(b.kind);
    return out;
  };
  EXPECT_EQ(kinds("Texto $$x^2$$ ![i](https://fig/i.png) depois"),
            (std::vector<K>{K::picture, K::image, K::text}));
  EXPECT_EQ(kinds("Só texto"), std::vector<K>{K::text});
  EXPECT_EQ(kinds("$x$"), std::vector<K>{K::picture});
  // A figure that could not be fetched is named in its place, never silently dropped.
  EXPECT_EQ(kinds("![falta](https://fig/nada.png)"), std::vector<K>{K::text});
  EXPECT_EQ(
      test::runTask(pdfPrepareContentBlocks("![falta](https://fig/nada.png)", images, 14, 676))
          .at(0)
          .text,
      kPdfMissingFigureText);
  EXPECT_EQ(kinds("   "), std::vector<K>{});
  const auto text = test::runTask(pdfPrepareContentBlocks("a **b** &amp;lt; c", images, 14, 676));
  ASSERT_EQ(text.size(), 1u);
  EXPECT_EQ(text[0].text, "a b &lt; c");
}

TEST_F(BookletPdfTest, FormulaPicturesAreRememberedPerWidthAndSize) {
  PdfMathRasterizerService::clearCache();
  const auto segments = *RichContentParser::parse("Seja $x^2$ e $y$ com $\\frac{1$ quebrada");
  const int renders = PdfMathRasterizerService::renderCount();
  auto png = test::runTask(PdfMathRasterizerService::rasterizeSegments(segments, 14, 676));
  ASSERT_TRUE(png);
  const auto decoded = PdfImage::decode(*png);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->pixelWidth(), 1217);  // 676 × 1.8
  EXPECT_EQ(test::runTask(PdfMathRasterizerService::rasterizeSegments(segments, 14, 676)), png);
  EXPECT_EQ(PdfMathRasterizerService::renderCount(), renders + 1);
  test::runTask(PdfMathRasterizerService::rasterizeSegments(segments, 13, 676));
  test::runTask(PdfMathRasterizerService::rasterizeSegments(segments, 14, 637.33));
  EXPECT_EQ(PdfMathRasterizerService::renderCount(), renders + 3);
  // Plain text alone is never drawn.
  EXPECT_FALSE(test::runTask(
      PdfMathRasterizerService::rasterizeSegments(*RichContentParser::parse("só"), 14, 676)));
  EXPECT_EQ(PdfMathRasterizerService::renderCount(), renders + 3);
  // The cache keeps a bounded number of pictures.
  for (int i = 0; i < static_cast<int>(PdfMathRasterizerService::kCacheEntries) + 5; ++i)
    test::runTask(PdfMathRasterizerService::rasterizeSegments(
        *RichContentParser::parse("$" + std::to_string(i) + "$"), 10, 50));
  EXPECT_LE(PdfMathRasterizerService::cacheSize(), PdfMathRasterizerService::kCacheEntries);
}

TEST(PdfFlow, AFlowingBlockLeavesTheRealPositionBehind) {
  // Pages whose body runs from 0 to 100; a flowing block of 150 cut at every 10.
  PdfFlowCursor cursor([](int) { return 0.0; }, 100);
  cursor.place(30, true, {}, false);
  EXPECT_DOUBLE_EQ(cursor.remaining(), 70);
  std::vector<double> breaks;
  for (int b = 10; b <= 150; b += 10) breaks.push_back(b);
  const auto slices = cursor.place(150, false, breaks, false);
  ASSERT_EQ(slices.size(), 2u);
  EXPECT_EQ(slices[0].page, 0);
  EXPECT_DOUBLE_EQ(slices[0].clipBottom - slices[0].clipTop, 70);
  EXPECT_EQ(slices[1].page, 1);
  EXPECT_DOUBLE_EQ(slices[1].y, -70);  // the block goes on where the first page cut it
  // 80 of the second page taken: a unit of 15 still fits there.
  EXPECT_DOUBLE_EQ(cursor.remaining(), 20);
  // A kept block that does not fit starts the next page; a page filler ends its page.
  cursor.place(30, true, {}, false);
  EXPECT_EQ(cursor.page(), 2);
  cursor.place(0, true, {}, true);
  EXPECT_EQ(cursor.page(), 3);
  EXPECT_TRUE(cursor.atTop());
}

}  // namespace
}  // namespace pexaro
