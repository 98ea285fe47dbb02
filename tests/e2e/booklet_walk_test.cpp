// The booklets walked: "Gerar PDF" in the bank's overflow menu on the olympiad and the ENEM list
// (the count sheet at 600, the dialog at 1280), "Imprimir a prova (PDF)" in a running solo exam
// (1280 and 600) and "PDF com gabarito" on its answer key; each PDF is caught at the preview, read
// back and its first page drawn to a PNG, with every figure the questions show placed in it. A
// second request within 15 minutes opens at once.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "backend/devbackend_process.h"
#include "core/router/router.h"
#include "core/widgets/coach_mark_overlay.h"
#include "core/widgets/overlay_host.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "features/exports/booklet/questions_pdf_models.h"
#include "features/exports/booklet/questions_pdf_service.h"
#include "features/exports/pdf_preview.h"
#include "features/screens/questions/controllers/enem_controller.h"
#include "features/screens/questions/controllers/questions_controller.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/screens/questions_screen.h"
#include "features/screens/simulations/screens/simulation_answer_key_screen.h"
#include "features/screens/simulations/screens/simulation_exam_screen.h"
#include "support/gtk_helpers.h"
#include "support/pdf_read_back.h"

namespace pexaro::test {
namespace {

constexpr const char* kBookletObmep = "5bffd467-4c2d-5407-bc86-e1db227f4023";

// Stands in for the print dialog: keeps what it was handed.
struct BookletCapture : PdfPreview {
  std::vector<std::pair<std::string, std::string>> shown;  // name, bytes
  Task<void> show(std::string bytes, std::string name) override {
    shown.emplace_back(std::move(name), std::move(bytes));
    co_return;
  }
};

bool bookletModalsClosed(AppRun& run) {
  return !run.named("pdf-count-sheet") && !run.named("pdf-count-dialog");
}

// Waits for the next PDF at the preview, keeps it with a PNG of its first page, reads it back.
PdfReadBack bookletCaught(AppRun& run, BookletCapture& capture, size_t before,
                          const std::string& name, const std::string& shot) {
  EXPECT_TRUE(run.waitFor([&] { return capture.shown.size() > before; }, std::chrono::seconds(60)))
      << name;
  if (capture.shown.size() <= before) return {};
  const auto& [got, bytes] = capture.shown.back();
  EXPECT_EQ(got, name);
  const auto dir = run.shot(shot, 0).parent_path();
  std::ofstream(dir / (shot + ".pdf"), std::ios::binary) << bytes;
  EXPECT_TRUE(pdfPageToPng(bytes, 0, 1.4, (dir / (shot + "-page1.png")).string()));
  PdfReadBack pdf = pdfRead(bytes);
  EXPECT_TRUE(pdf.opened);
  return pdf;
}

// The feature bar's action of that label on the page on show (a page under it may keep its bar).
Gtk::Widget* bookletBarAction(AppRun& run, const std::string& label) {
  for (Gtk::Widget* w : findAllWidgets(run.window(), [&](Gtk::Widget& w) {
         return w.get_mapped() && w.get_is_drawable() && w.get_name() == "app-bar-desktop-action" &&
                findWidget(w, [&](Gtk::Widget& c) { return widgetText(c) == label; }) != nullptr;
       })) {
    int x = -1, y = -1;
    if (w->translate_coordinates(run.window(), 0, 0, x, y) && x > 0 && y >= 0 &&
        w->get_allocated_width() > 1)
      return w;
  }
  return nullptr;
}

// The overflow menu's entry on narrow windows, the feature bar's action from 1024.
void bookletFromBank(AppRun& run) {
  if (run.width() < 1024) {
    ASSERT_TRUE(run.tap("bank-overflow-button"));
    ASSERT_TRUE(run.showsSoon("Gerar PDF"));
    run.settle(250);
    ASSERT_TRUE(run.tap("Gerar PDF"));
  } else {
    run.awaitLayout();
    ASSERT_TRUE(run.tapFound([&] { return bookletBarAction(run, "Gerar PDF"); }));
  }
  ASSERT_TRUE(run.showsSoon("Quantas questões deseja incluir no PDF?"));
}

// Every figure the questions show is printed: the PDF places at least as many pictures as the
// questions name figures (formula pictures come on top), and names none as missing.
void expectEveryFigure(const PdfReadBack& pdf, const std::vector<PdfQuestion>& questions) {
  const size_t figures = pdfImageUrls(questions).size();
  size_t placed = 0;
  std::string all;
  for (const auto& page : pdf.images) placed += page.size();
  for (const auto& t : pdf.texts) all += t;
  EXPECT_GT(figures, 0u) << "the walk's questions carry figures";
  EXPECT_GE(placed, figures);
  EXPECT_FALSE(pdfHas(all, std::string(kPdfMissingFigureText)));
}

std::string bookletRoom(AppRun& run, int questions) {
  nlohmann::json config = {{"simulation_type", "olympiad"},
                           {"title", "Treino OBMEP · nível 1"},
                           {"question_count", questions},
                           {"duration_seconds", 1800},
                           {"max_members", 1},
                           {"mode", "classic"},
                           {"order", "random"},
                           {"olympiad_id", kBookletObmep},
                           {"level", 0},
                           {"stage", 0}};
  nlohmann::json reply = run.rpc("create_room", {{"p_config", config}});
  EXPECT_EQ(reply.value("success", false), true) << reply.dump();
  run.rpc("dev_sim_start_now", {{"p_room_id", reply.value("room_id", "")}});
  return reply.value("room_id", "");
}

TEST(BookletWalk, BankListsExamAndAnswerKeyPrintBooklets) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.width = 600;
  options.limit = std::chrono::seconds(420);
  auto capture = std::make_shared<BookletCapture>();
  options.beforeStart = [capture] { setPdfPreview(capture); };
  runApp(home, backend, "booklet", options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    // The questions that speak of a figure ("No circuito da figura…"), as a search finds them.
    run.router().go("/questions?search=figura");
    QuestionsScreen* bank = nullptr;
    ASSERT_TRUE(run.waitFor(
        [&] {
          bank = mappedOf<QuestionsScreen>(run);
          return bank && !bank->olympiadController().isLoading() &&
                 !bank->olympiadController().questions().empty();
        },
        std::chrono::seconds(30)));
    bank->display().setThemeMode(QuestionsThemeMode::dark);
    // A first narrow visit walks the bank's tour first.
    ASSERT_TRUE(run.waitFor([&] { return CoachMarkTour::active(run.window()) != nullptr; },
                            std::chrono::seconds(20)));
    ASSERT_TRUE(run.tap("coach-next"));
    ASSERT_TRUE(run.showsSoon("Configurações e PDF"));
    ASSERT_TRUE(run.tap("coach-done"));
    ASSERT_TRUE(run.waitFor([&] { return CoachMarkTour::active(run.window()) == nullptr; }));
    run.settle(400);

    // Narrow: the count sheet; a tile starts the booklet at once.
    const int loaded = static_cast<int>(bank->olympiadController().questions().size());
    bookletFromBank(run);
    EXPECT_TRUE(run.waitFor([&] { return run.named("pdf-count-sheet") != nullptr; }));
    // "All" is the whole list, which the label counts, past the questions loaded on screen.
    int whole = 0;
    ASSERT_TRUE(run.waitFor([&] {
      auto* label = dynamic_cast<Gtk::Label*>(run.shown("Todas as questões ("));
      if (!label) return false;
      whole = std::atoi(label->get_text().substr(label->get_text().find('(') + 1).c_str());
      return whole > 0;
    })) << "the \"all\" option does not count the list";
    EXPECT_GE(whole, loaded);
    expectInk(run.shot("booklet-count-sheet-600-dark", 400));
    size_t before = capture->shown.size();
    ASSERT_TRUE(run.tap("pdf-count-all"));
    EXPECT_TRUE(run.showsSoon("Gerando PDF com " + std::to_string(whole) + " questões..."));
    PdfReadBack olympiad =
        bookletCaught(run, *capture, before, "pexaro_Banco_de_Questões", "booklet-olimpiadas");
    ASSERT_GE(olympiad.pages, 2);
    for (const char* t : {"ALUNO", "QUESTÕES", "FONTE", "ORIENTAÇÕES AO CANDIDATO", "Q01"})
      EXPECT_TRUE(pdfHas(olympiad.texts[0], t)) << t;
    EXPECT_TRUE(pdfHas(olympiad.texts.back(), "GABARITO"));
    EXPECT_TRUE(pdfHas(olympiad.texts.back(), "Página " + std::to_string(olympiad.pages) + " de " +
                                                  std::to_string(olympiad.pages)));
    {
      std::vector<PdfQuestion> shown;
      for (const auto& q : bank->olympiadController().questions())
        shown.push_back(PdfQuestion::fromQuestionModel(*q, static_cast<int>(shown.size()) + 1));
      expectEveryFigure(olympiad, shown);
    }
    EXPECT_TRUE(run.waitFor([&] { return bookletModalsClosed(run); }));

    // Wide, on the ENEM list: the dialog with its picked option and "Gerar com".
    run.resize(1280, 820);
    run.router().go("/enem");
    ASSERT_TRUE(run.waitForLocation("/enem", std::chrono::seconds(20)));
    ASSERT_TRUE(run.waitFor(
        [&] {
          bank = mappedOf<QuestionsScreen>(run);
          return bank && !bank->enemController().isLoading() &&
                 bank->enemController().questions().size() >= 10;
        },
        std::chrono::seconds(30)));
    run.settle(400);
    expectInk(run.shot("booklet-enem-1280-dark", 300));
    bookletFromBank(run);
    EXPECT_TRUE(run.waitFor([&] { return run.named("pdf-count-dialog") != nullptr; }));
    ASSERT_TRUE(run.tap("10 primeiras questões"));
    EXPECT_TRUE(run.showsSoon("Gerar com 10"));
    expectInk(run.shot("booklet-count-dialog-1280-dark", 400));
    before = capture->shown.size();
    ASSERT_TRUE(run.tap("pdf-count-generate"));
    PdfReadBack enem =
        bookletCaught(run, *capture, before, "pexaro_Banco_de_Questões_ENEM", "booklet-enem");
    ASSERT_GE(enem.pages, 2);
    EXPECT_TRUE(pdfHas(enem.texts[0], "BANCO DE QUESTÕES – ENEM"));
    EXPECT_TRUE(pdfHas(enem.texts[0], "ENEM ·"));
    std::string enemText;
    for (const auto& t : enem.texts) enemText += t;
    EXPECT_TRUE(pdfHas(enemText, "Q10"));
    EXPECT_FALSE(pdfHas(enemText, "Q11"));
    // Asked again within 15 minutes: the same document, not built again.
    const int builds = QuestionsPdfService::buildCount();
    bookletFromBank(run);
    ASSERT_TRUE(run.tap("10 primeiras questões"));
    before = capture->shown.size();
    ASSERT_TRUE(run.tap("pdf-count-generate"));
    ASSERT_TRUE(run.waitFor([&] { return capture->shown.size() > before; }));
    EXPECT_EQ(QuestionsPdfService::buildCount(), builds);
    EXPECT_EQ(capture->shown.back().second, capture->shown[capture->shown.size() - 2].second);

    // A running solo exam prints its questions.
    const std::string room = bookletRoom(run, 4);
    run.router().go("/simulations/exam/" + room);
    SimulationExamScreen* exam = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      exam = mappedOf<SimulationExamScreen>(run);
      return exam && exam->controller() && !exam->controller()->questions().empty();
    }));
    run.settle(500);
    before = capture->shown.size();
    ASSERT_TRUE(run.tap("exam-print-pdf"));
    PdfReadBack printed =
        bookletCaught(run, *capture, before, "pexaro_Treino_OBMEP_nível_1", "booklet-exam");
    ASSERT_GE(printed.pages, 1);
    EXPECT_TRUE(pdfHas(printed.texts[0], "Simulado"));
    EXPECT_TRUE(pdfHas(printed.texts[0], "Esta avaliação foi gerada pela plataforma Pexaro"));
    {
      // Each question names its olympiad, from the catalogue, before its year.
      std::string all;
      for (const auto& t : printed.texts) all += t;
      EXPECT_TRUE(pdfHas(all, "OBMEP · 20")) << all.substr(0, 2000);
      EXPECT_FALSE(pdfHas(all, "Questão · 20"));
    }
    {
      std::vector<PdfQuestion> shown;
      for (const auto& q : exam->controller()->questions())
        shown.push_back(
            PdfQuestion::fromSimulationQuestion(*q, static_cast<int>(shown.size()) + 1));
      if (!pdfImageUrls(shown).empty()) expectEveryFigure(printed, shown);
    }
    expectInk(run.shot("booklet-exam-1280-dark", 300));

    // Handed in, its answer key prints with the right and chosen letters.
    nlohmann::json questions = run.rpc("get_room_questions", {{"p_room_id", room}});
    ASSERT_TRUE(questions.contains("questions")) << questions.dump();
    nlohmann::json changes = nlohmann::json::array();
    int order = 0;
    for (const auto& q : questions["questions"]) {
      ++order;
      changes.push_back({{"order", order},
                         {"seq", order},
                         {"choice", q["alternatives"][0]["id"]},
                         {"secs", 60},
                         {"flag", false}});
    }
    nlohmann::json finished = run.rpc(
        "finish_simulation", {{"p_room_id", room}, {"p_changes", changes}, {"p_timed_out", false}});
    ASSERT_EQ(finished.value("success", false), true) << finished.dump();
    run.router().go("/simulations/results/" + room + "/gabarito");
    SimulationAnswerKeyScreen* key = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      key = mappedOf<SimulationAnswerKeyScreen>(run);
      return key && !key->loading() && key->key();
    }));
    run.settle(500);
    ASSERT_TRUE(run.waitFor([&] { return bookletBarAction(run, "PDF com gabarito") != nullptr; }));
    // The hand-in earned her XP and the day's streak: a celebration may come over the key a
    // moment later, and she puts it away before printing (Esc closes whatever else came).
    closeStreakCelebration(run, "booklet-streak-1280-dark");
    if (OverlayHost* host = OverlayHost::of(run.window()))
      for (int i = 0; i < 3 && host->modalCount() > 0; ++i) {
        expectInk(run.shot("booklet-over-the-key-" + std::to_string(i), 300));
        run.pressKey(GDK_KEY_Escape);
        run.waitFor([&] { return host->modalCount() == 0; }, std::chrono::seconds(5));
      }
    expectInk(run.shot("booklet-answer-key-1280-dark", 300));
    before = capture->shown.size();
    run.awaitLayout();
    ASSERT_TRUE(run.tapFound([&] { return bookletBarAction(run, "PDF com gabarito"); }));
    PdfReadBack keyed = bookletCaught(run, *capture, before, "pexaro_Treino_OBMEP_nível_1_gabarito",
                                      "booklet-gabarito");
    ASSERT_GE(keyed.pages, 1);
    std::string keyText;
    for (const auto& t : keyed.texts) keyText += t;
    EXPECT_TRUE(pdfHas(keyText, "GABARITO"));
    EXPECT_TRUE(pdfHas(keyText, "· Certa preenchida em verde; a sua, quando errou, em vermelho"));
    // Narrow: the key's bar offers the booklet as an icon.
    run.resize(600, 820);
    ASSERT_TRUE(run.waitFor([&] { return run.named("answer-key-pdf") != nullptr; }));
    expectInk(run.shot("booklet-answer-key-600-dark", 300));

    // Narrow, a running exam prints from the icon in its bar.
    const std::string narrowRoom = bookletRoom(run, 3);
    run.router().go("/simulations/exam/" + narrowRoom);
    ASSERT_TRUE(run.waitFor([&] {
      exam = mappedOf<SimulationExamScreen>(run);
      return exam && exam->controller() && !exam->controller()->questions().empty();
    }));
    run.settle(500);
    if (OverlayHost* host = OverlayHost::of(run.window()))
      for (int i = 0; i < 3 && host->modalCount() > 0; ++i) {
        run.pressKey(GDK_KEY_Escape);
        run.waitFor([&] { return host->modalCount() == 0; }, std::chrono::seconds(5));
      }
    before = capture->shown.size();
    ASSERT_TRUE(run.tap("exam-print-pdf"));
    PdfReadBack narrow =
        bookletCaught(run, *capture, before, "pexaro_Treino_OBMEP_nível_1", "booklet-exam-600");
    ASSERT_GE(narrow.pages, 1);
    EXPECT_TRUE(pdfHas(narrow.texts[0], "Simulado"));
    expectInk(run.shot("booklet-exam-600-dark", 300));
  });
}

}  // namespace
}  // namespace pexaro::test
