// Sharing a study group through files, against the development backend: the demo student exports
// ENEM from its group screen into Downloads, starts a new cycle and imports that file back (the
// same-name notice), then a hand-edited file with comments, a trailing comma, an olympiad the app
// does not know and a seventh window over another (the "Ajustamos " notes), with its routine. The
// start sheet offers the AI card only to an account that may use the tutor, and turns from a
// bottom sheet into a dialog at 700.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "backend/devbackend_process.h"
#include "core/platform/desktop_glue.h"
#include "core/router/router.h"
#include "core/widgets/overlay_host.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "features/screens/study_cycle/screens/study_cycle_screen.h"
#include "features/screens/study_cycle/screens/study_group_detail_screen.h"
#include "features/screens/study_cycle/sharing/export_group_sheet.h"
#include "features/screens/study_cycle/sharing/import_group_sheet.h"
#include "support/gtk_helpers.h"
#include "support/temp_dir.h"

namespace pexaro::test {
namespace {

// What the faked dialogs hand over and record, shared by the app's hooks and the script.
struct SharingDesk {
  std::vector<std::string> nextPicks;
  std::vector<std::string> shared;
  bool failNextSave = false;
};

int shModals(AppRun& run) {
  return modalsOverAny<StudyGroupDetailScreen, StudyCycleScreen>(run);
}

// The cycle screen loaded, with any prompt it opened by itself put aside with Esc.
StudyCycleScreen* openCycle(AppRun& run) {
  run.router().go("/ciclo-de-estudos");
  StudyCycleScreen* cycle = nullptr;
  EXPECT_TRUE(run.waitFor([&] {
    cycle = mappedOf<StudyCycleScreen>(run);
    return cycle && cycle->cycle().state() && !cycle->cycle().loading() &&
           run.named("cycle-group-card");
  }));
  EXPECT_TRUE(run.awaitLayout());
  if (shModals(run) > 0) {
    EXPECT_TRUE(run.pressKey(GDK_KEY_Escape));
    EXPECT_TRUE(run.waitFor([&] { return shModals(run) == 0; }));
  }
  return cycle;
}

void openStartSheet(AppRun& run) {
  if (run.width() < 1024) ASSERT_TRUE(run.tap("cycle-menu"));
  ASSERT_TRUE(run.tap("Novo ciclo"));
  ASSERT_TRUE(run.showsSoon("Como você quer montar?"));
  ASSERT_TRUE(run.awaitLayout());
}

// The hand-made file: a chat's words around it, comments, trailing commas, an unknown olympiad,
// a break that snaps and seven windows of which the last lies over Monday's.
const char* kHandMade = R"(Aqui está o ciclo que montei para a OBF:

{
  // feito à mão, pesos de 1 a 10
  "format": "pxa",
  "version": 3,
  "group": {
    "label": "OBF — revisão da 2ª fase",
    "focusKind": "olympiad",
    "focusOlympiadId": "olimpiada-que-nao-existe",
    "iconName": "atom",
    "colorHex": "#29b6f6",
    "subjects": [
      {"name": "Mecânica", "weight": 8, "difficulty": 7, "topics": [
        {"name": "Leis de Newton", "priority": 3},
        {"name": "Energia e trabalho"},
      ]},
      /* a segunda matéria ainda é curta */
      {"name": "Óptica", "topics": [{"name": "Espelhos esféricos"}, {"name": "Lentes <b>finas</b>"}],},
    ],
  },
  "routine": {
    "windows": [
      {"weekday": 1, "start_minute": 1140, "end_minute": 1260},
      {"weekday": 2, "start_minute": 1140, "end_minute": 1260},
      {"weekday": 3, "start_minute": 1140, "end_minute": 1260},
      {"weekday": 4, "start_minute": 1140, "end_minute": 1260},
      {"weekday": 5, "start_minute": 1140, "end_minute": 1260},
      {"weekday": 6, "start_minute": 540, "end_minute": 660},
      {"weekday": 1, "start_minute": 1200, "end_minute": 1320},
    ],
    "preferences": {"breakMinutes": 12},
  },
}
Boa prova!)";

class StudyCycleSharingWalk : public ::testing::TestWithParam<int> {};

TEST_P(StudyCycleSharingWalk, ExportImportAndTheStartSheet) {
  const int width = GetParam();
  const bool narrow = width < 700;
  DevBackendProcess backend;
  AppHome home;
  TempDir files{"pexaro-pxa"};
  const auto handMade = files.path() / "ciclo da obf (editado).txt";
  std::ofstream(handMade, std::ios::binary) << kHandMade;
  const auto empty = files.path() / "vazio.pxa";
  std::ofstream(empty, std::ios::binary) << "";
  auto desk = std::make_shared<SharingDesk>();
  AppRunOptions options;
  options.width = width;
  options.height = 860;
  options.limit = std::chrono::seconds(600);
  options.beforeStart = [desk] {
    ImportGroupSheet::setPickerForTesting([desk]() -> Task<std::vector<std::string>> {
      std::vector<std::string> picked;
      if (!desk->nextPicks.empty()) {
        picked.push_back(desk->nextPicks.front());
        desk->nextPicks.erase(desk->nextPicks.begin());
      }
      co_return picked;
    });
    // Downloads as the app writes it, but a save can be made to fail once.
    ExportGroupSheet::setSaverForTesting(
        [desk](std::string bytes, std::string base) -> Task<std::optional<std::string>> {
          if (desk->failNextSave) {
            desk->failNextSave = false;
            co_return std::nullopt;
          }
          const SaveImageResult r =
              co_await GallerySaver::saveFileBytes(std::move(bytes), std::move(base), "pxa");
          co_return r.path;
        });
    ExportGroupSheet::setSharerForTesting(
        [desk](const std::string& path, const std::string&) { desk->shared.push_back(path); });
  };
  const std::string w = std::to_string(width);
  runApp(home, backend, "cycle-sharing-" + w, options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.rpc("dismiss_study_checkin", {{"p_block_id", nullptr}});
    ASSERT_TRUE(openCycle(run));

    // ENEM exported from its own screen, windows and preferences along, signed.
    const std::string enemId =
        run.select("study_cycle_groups", {{"label", "ENEM"}})[0]["id"].get<std::string>();
    run.router().push("/ciclo-de-estudos/" + enemId);
    StudyGroupDetailScreen* detail = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      detail = mappedOf<StudyGroupDetailScreen>(run);
      return detail && detail->cycle().state() && !detail->blocks().loading() &&
             run.named(width >= 1024 ? "group-desktop-menu" : "group-menu");
    }));
    ASSERT_TRUE(run.awaitLayout());
    ASSERT_TRUE(run.tap(width >= 1024 ? "group-desktop-menu" : "group-menu"));
    ASSERT_TRUE(run.tap("Exportar grupo (.pxa)"));
    ASSERT_TRUE(run.showsSoon("O que vai no arquivo .pxa"));
    EXPECT_TRUE(run.named(narrow ? "export-sheet" : "export-dialog"));
    ASSERT_TRUE(run.tap("export-windows"));
    ASSERT_TRUE(run.tap("export-prefs"));
    ASSERT_TRUE(run.waitFor([&] {
      auto* a = dynamic_cast<Gtk::Switch*>(run.named("export-windows-switch"));
      auto* b = dynamic_cast<Gtk::Switch*>(run.named("export-prefs-switch"));
      return a && b && a->get_active() && b->get_active();
    }));
    ASSERT_TRUE(run.type("export-signature", "Lia do 3º B"));
    ASSERT_TRUE(run.awaitLayout());
    expectInk(run.shot("cycle-sharing-export"));
    // A save that fails says so in few words and keeps the choices for another try.
    desk->failNextSave = true;
    auto failed =
        run.recordShown("Não foi possível exportar: não deu para salvar na pasta Downloads.");
    ASSERT_TRUE(run.tap("export-main"));
    ASSERT_TRUE(run.sawSoon(*failed));
    ASSERT_TRUE(run.waitFor([&] {
      auto* a = dynamic_cast<Gtk::Switch*>(run.named("export-windows-switch"));
      return a && a->get_active() && a->get_sensitive();
    }));
    auto exported = run.recordShown("Ciclo exportado: ENEM.pxa");
    ASSERT_TRUE(run.tap("export-main"));
    ASSERT_TRUE(run.sawSoon(*exported));
    const auto file = home.downloadsDir() / "ENEM.pxa";
    ASSERT_TRUE(std::filesystem::exists(file));
    ASSERT_TRUE(run.waitFor([&] { return !desk->shared.empty(); }));
    EXPECT_EQ(desk->shared.front(), file.string());
    {
      std::ifstream in(file, std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), {});
      EXPECT_NE(text.find("\"exportedBy\": \"Lia do 3º B\""), std::string::npos);
      EXPECT_NE(text.find("\"windows\""), std::string::npos);
      EXPECT_EQ(text.find("invested"), std::string::npos);
    }

    // A new cycle from that file: the preview names it, and the name is already taken.
    StudyCycleScreen* cycle = openCycle(run);
    ASSERT_TRUE(cycle);
    openStartSheet(run);
    EXPECT_TRUE(run.named("cycle-start-ai")) << "aluna may use the AI tutor";
    EXPECT_TRUE(run.named("cycle-start-library"));
    expectInk(run.shot("cycle-sharing-start"));
    // The suggested way opens the library; closing it starts nothing.
    ASSERT_TRUE(run.tap("cycle-start-library"));
    ASSERT_TRUE(
        run.waitFor([&] { return shModals(run) == 1 && !run.named("cycle-start-library"); }));
    ASSERT_TRUE(run.awaitLayout());
    run.shot("cycle-sharing-library");
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    ASSERT_TRUE(run.waitFor([&] { return shModals(run) == 0; }));
    openStartSheet(run);
    ASSERT_TRUE(run.tap("cycle-start-import"));
    ASSERT_TRUE(run.showsSoon("Escolha um arquivo .pxa"));
    ASSERT_TRUE(run.awaitLayout());
    if (!narrow) {
      // The dialog's body holds all of its text: nothing left below the fold.
      auto* scroll = dynamic_cast<Gtk::ScrolledWindow*>(run.named("desktop-dialog-scroll"));
      ASSERT_NE(scroll, nullptr);
      auto adj = scroll->get_vadjustment();
      EXPECT_LE(adj->get_upper(), adj->get_page_size() + 0.5)
          << "content " << adj->get_upper() << " in " << adj->get_page_size();
    }
    if (narrow) {
      // Shot once the sheet has slid all the way up: its button keeps the panel's bottom room.
      ASSERT_TRUE(run.waitFor([&] {
        Gtk::Widget* panel = run.named("import-panel");
        Gtk::Widget* button = run.named("import-main");
        if (!panel || !button) return false;
        int x = 0, y = 0;
        if (!button->translate_coordinates(run.window(), 0, 0, x, y)) return false;
        const int below =
            run.window().get_allocated_height() - (y + button->get_allocated_height());
        return below >= 20;
      }));
    }
    expectInk(run.shot("cycle-sharing-import"));
    // Cancelling the dialog leaves the picker as it was.
    ASSERT_TRUE(run.tap("import-main"));
    ASSERT_TRUE(run.showsSoon("Selecionar arquivo .pxa"));
    EXPECT_FALSE(run.named("import-error"));
    // An empty file is refused under the description; the next pick clears it.
    desk->nextPicks.push_back(empty.string());
    ASSERT_TRUE(run.tap("import-main"));
    ASSERT_TRUE(run.showsSoon("O arquivo está vazio."));
    EXPECT_TRUE(run.named("import-error"));
    desk->nextPicks.push_back(file.string());
    ASSERT_TRUE(run.tap("import-main"));
    ASSERT_TRUE(run.showsSoon("Exportado por Lia do 3º B"));
    EXPECT_FALSE(run.named("import-error"));
    EXPECT_TRUE(run.showsSoon("Você já tem um ciclo chamado \"ENEM\""));
    EXPECT_FALSE(run.named("import-fixes"));
    EXPECT_TRUE(run.named("import-routine"));
    ASSERT_TRUE(run.awaitLayout());
    expectInk(run.shot("cycle-sharing-preview"));
    const auto before = run.select("study_cycle_groups", {{"label", "ENEM"}}).size();
    auto imported = run.recordShown("\"ENEM\" importado: ");
    ASSERT_TRUE(run.tap("import-main"));
    ASSERT_TRUE(run.sawSoon(*imported));
    const auto enems = run.select("study_cycle_groups", {{"label", "ENEM"}});
    ASSERT_EQ(enems.size(), before + 1);
    std::string copyId;
    for (const auto& g : enems)
      if (g["id"] != enemId) copyId = g["id"].get<std::string>();
    ASSERT_TRUE(run.waitForLocation("/ciclo-de-estudos/" + copyId));

    // The hand-made file, its routine applied: repaired, adjusted, and the olympiad missing.
    openCycle(run);
    openStartSheet(run);
    ASSERT_TRUE(run.tap("cycle-start-import"));
    desk->nextPicks.push_back(handMade.string());
    ASSERT_TRUE(run.tap("import-main"));
    ASSERT_TRUE(run.showsSoon("OBF — revisão da 2ª fase"));
    ASSERT_TRUE(
        run.showsSoon("Ajustamos o texto do arquivo (comentário e vírgula sobrando), os "
                      "horários de estudo (1 ficou de fora), a pausa (12 → 10) para caber "
                      "no app."));
    EXPECT_TRUE(run.shows("Mecânica · 2 conteúdos"));
    // A name from outside is shown as written, never read as markup.
    EXPECT_TRUE(run.shows("Lentes <b>finas</b>"));
    EXPECT_FALSE(run.named("import-same-name"));
    ASSERT_TRUE(run.tap("import-routine"));
    ASSERT_TRUE(run.awaitLayout());
    expectInk(run.shot("cycle-sharing-repaired"));
    auto missing = run.recordShown("A olimpíada do arquivo não existe no Pexaro");
    auto obf = run.recordShown("\"OBF — revisão da 2ª fase\" importado: 2 matérias, 4 conteúdos.");
    ASSERT_TRUE(run.tap("import-main"));
    ASSERT_TRUE(run.sawSoon(*obf));
    ASSERT_TRUE(run.sawSoon(*missing));
    const auto made = run.select("study_cycle_groups", {{"label", "OBF — revisão da 2ª fase"}});
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]["focus_olympiad_id"], nullptr);
    EXPECT_EQ(run.select("user_study_windows").size(), 6u);

    // The start sheet's two forms meet at 700.
    if (!narrow) {
      for (int at : {699, 700}) {
        run.resize(at, 860);
        openCycle(run);
        openStartSheet(run);
        EXPECT_TRUE(run.named(at >= 700 ? "cycle-start-dialog" : "cycle-start-sheet")) << at;
        run.shot("cycle-sharing-start");
        // The import sheet it leads to changes form at the same width.
        ASSERT_TRUE(run.tap("cycle-start-import"));
        ASSERT_TRUE(run.showsSoon("Escolha um arquivo .pxa"));
        EXPECT_TRUE(run.named(at >= 700 ? "import-dialog" : "import-sheet")) << at;
        ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
        ASSERT_TRUE(run.waitFor([&] { return shModals(run) == 0; }));
      }
    }

    // An import that cannot reach the backend keeps the preview and says why.
    openCycle(run);
    openStartSheet(run);
    ASSERT_TRUE(run.tap("cycle-start-import"));
    desk->nextPicks.push_back(handMade.string());
    ASSERT_TRUE(run.tap("import-main"));
    ASSERT_TRUE(run.showsSoon("OBF — revisão da 2ª fase"));
    backend.stop();
    ASSERT_TRUE(run.tap("import-main"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("import-error") != nullptr; },
                            std::chrono::seconds(60)));
    EXPECT_TRUE(run.named("import-preview"));
    EXPECT_TRUE(run.showsSoon("Importar"));
    ASSERT_TRUE(run.awaitLayout());
    expectInk(run.shot("cycle-sharing-import-failed"));
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, StudyCycleSharingWalk, ::testing::Values(600, 1280));

}  // namespace
}  // namespace pexaro::test
