// The save and print dialogs that GTK sizes itself, opened by hand on small screens: the player
// card's "Salvar PNG", the mock exams' "Exportar planilha" and the question booklet's print
// dialog, on an X screen of 1280 x 720 and on one 600 wide. Each dialog lies within the screen
// with its name field and its accept button in view (GTK opens a chooser at the size it was last
// left at, taller than 720 by default), pictured with the whole screen, then cancelled.

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <string>

#include "backend/devbackend_process.h"
#include "core/router/router.h"
#include "core/utils/plugin_channel.h"
#include "core/widgets/coach_mark_overlay.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "e2e/x_input.h"
#include "engine/engine_project.h"
#include "engine/messenger.h"
#include "features/screens/questions/controllers/questions_controller.h"
#include "features/screens/questions/screens/questions_screen.h"
#include "features/user/profile/card/screens/player_card_screen.h"
#include "file_selector/file_selector_plugin.h"
#include "printing/printing_plugin.h"
#include "support/gtk_helpers.h"

namespace pexaro::test {
namespace {

struct Screen {
  int width, height;
};

// The mapped toplevel of the app that is a file chooser (print: the print dialog), if any.
GtkWidget* openDialog(bool print) {
  const GType printDialog = g_type_from_name("GtkPrintUnixDialog");
  GtkWidget* found = nullptr;
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l; l = l->next) {
    auto* w = GTK_WIDGET(l->data);
    const bool kind = print ? printDialog && G_TYPE_CHECK_INSTANCE_TYPE(w, printDialog)
                            : GTK_IS_FILE_CHOOSER_DIALOG(w);
    if (kind && gtk_widget_get_mapped(w)) found = w;
  }
  g_list_free(all);
  return found;
}

// A widget's rectangle on the screen.
GdkRectangle onScreen(GtkWidget* widget) {
  GtkWidget* top = gtk_widget_get_toplevel(widget);
  int x = 0, y = 0, ox = 0, oy = 0;
  gtk_widget_translate_coordinates(widget, top, 0, 0, &x, &y);
  gdk_window_get_origin(gtk_widget_get_window(top), &ox, &oy);
  return {ox + x, oy + y, gtk_widget_get_allocated_width(widget),
          gtk_widget_get_allocated_height(widget)};
}

bool within(const GdkRectangle& r, const Screen& s) {
  return r.width > 0 && r.height > 0 && r.x >= 0 && r.y >= 0 && r.x + r.width <= s.width &&
         r.y + r.height <= s.height;
}

std::string text(const GdkRectangle& r) {
  return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) +
         "+" + std::to_string(r.y);
}

// The mapped entry of the chooser that holds the suggested file name.
GtkWidget* nameField(GtkWidget* dialog, const std::string& prefix) {
  Gtk::Widget* found = findWidget(*Glib::wrap(dialog), [&](Gtk::Widget& w) {
    auto* e = dynamic_cast<Gtk::Entry*>(&w);
    return e && w.get_mapped() && e->get_text().raw().rfind(prefix, 0) == 0;
  });
  return found ? found->gobj() : nullptr;
}

// The whole screen, dialog and app window together, as <out>/<name>-<width>.png.
void shootScreen(AppRun& run, const std::string& name, const Screen& s) {
  run.settle(300);
  GdkPixbuf* shot =
      gdk_pixbuf_get_from_window(gdk_get_default_root_window(), 0, 0, s.width, s.height);
  ASSERT_TRUE(shot);
  const auto file =
      run.shot(name, 0).parent_path() / (name + "-screen-" + std::to_string(s.width) + ".png");
  EXPECT_TRUE(gdk_pixbuf_save(shot, file.c_str(), "png", nullptr, nullptr)) << file;
  g_object_unref(shot);
  expectInk(file);
}

// The dialog that the last tap opened fits the screen, with `fieldPrefix`'s name field (none for
// the print dialog) and the accept button in view; then "Cancelar" is clicked where it shows.
void expectFitsThenCancel(AppRun& run, bool print, const std::string& fieldPrefix,
                          const std::string& shot, const Screen& s) {
  GtkWidget* dialog = nullptr;
  ASSERT_TRUE(run.waitFor([&] { return (dialog = openDialog(print)) != nullptr; },
                          std::chrono::seconds(30)))
      << "no " << (print ? "print" : "save") << " dialog opened";
  const int accept = print ? GTK_RESPONSE_OK : GTK_RESPONSE_ACCEPT;
  // It is fitted once shown: wait for its place, its size and its parts to be laid out so.
  auto fits = [&] {
    GtkWidget* ok = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), accept);
    GtkWidget* field = print ? nullptr : nameField(dialog, fieldPrefix);
    return within(onScreen(dialog), s) && ok && gtk_widget_get_mapped(ok) &&
           within(onScreen(ok), s) && (print || (field && within(onScreen(field), s)));
  };
  const bool fitted = run.waitFor(fits, std::chrono::seconds(20));
  shootScreen(run, shot, s);
  GtkWidget* ok = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), accept);
  GtkWidget* field = print ? nullptr : nameField(dialog, fieldPrefix);
  EXPECT_TRUE(fitted) << "on " << s.width << "x" << s.height << " the dialog is "
                      << text(onScreen(dialog)) << ", its accept button "
                      << (ok ? text(onScreen(ok)) : "missing") << ", its name field "
                      << (print   ? "-"
                          : field ? text(onScreen(field))
                                  : "missing");
  if (!print && field)
    EXPECT_EQ(std::string(gtk_entry_get_text(GTK_ENTRY(field))).rfind(fieldPrefix, 0), 0u);
  if (ok) {
    // The label as shown, its mnemonic mark left out.
    std::string label = gtk_button_get_label(GTK_BUTTON(ok));
    label.erase(std::remove(label.begin(), label.end(), '_'), label.end());
    EXPECT_EQ(label, print ? "Imprimir" : "Salvar");
  }

  GtkWidget* cancel = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
  ASSERT_TRUE(cancel);
  const GdkRectangle c = onScreen(cancel);
  const xinput::Mark mark =
      xinput::click(gtk_widget_get_window(dialog), c.x + c.width / 2, c.y + c.height / 2);
  ASSERT_TRUE(mark && run.waitFor([&] { return xinput::handled(mark); }));
  EXPECT_TRUE(run.waitFor([&] { return openDialog(print) == nullptr; }, std::chrono::seconds(20)))
      << "\"Cancelar\" left the dialog open";
}

// The file selector and printing plugins hosted as the runner hosts them, for the app's real
// dialogs.
class DialogPluginsHost {
 public:
  DialogPluginsHost() {
    static char* noArgs[] = {nullptr};
    engine_project_set_entrypoint_arguments(project_, noArgs);
    EnginePluginRegistrar* r =
        engine::createHeadlessRegistrar(FILE_SELECTOR_PLUGIN_NAME, project_, messenger_);
    file_selector_plugin_register_with_registrar(r);
    g_object_unref(r);
    r = engine::createHeadlessRegistrar(PRINTING_PLUGIN_NAME, project_, messenger_);
    printing_plugin_register_with_registrar(r);
    g_object_unref(r);
    setPluginInvoker(messengerInvoker(messenger_));
  }
  ~DialogPluginsHost() {
    setPluginInvoker(nullptr);
    messenger_->clear();
    g_object_unref(project_);
  }

 private:
  EngineProject* project_ = engine_project_new();
  std::shared_ptr<engine::Messenger> messenger_ = engine::Messenger::create();
};

class SaveDialogsWalk : public ::testing::TestWithParam<Screen> {};

TEST_P(SaveDialogsWalk, EachDialogFitsTheScreenWithItsNameAndAcceptButtonInView) {
  DevBackendProcess backend;
  AppHome home;
  const Screen s = GetParam();
  AppRunOptions options;
  options.screenWidth = s.width;
  options.screenHeight = s.height;
  options.width = s.width;
  options.height = s.height;
  options.limit = std::chrono::seconds(300);
  runApp(home, backend, "save-dialogs", options, [&](AppRun& run) {
    DialogPluginsHost plugins;
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));

    // The player card's "Salvar PNG".
    ASSERT_TRUE(tapShellTab(run, "Você"));
    ASSERT_TRUE(run.waitForLocation("/eu"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("player-card-banner") != nullptr; },
                            std::chrono::seconds(30)));
    run.reveal(*run.named("player-card-banner"));
    ASSERT_TRUE(run.tap("player-card-banner"));
    ASSERT_TRUE(run.waitFor(
        [&] {
          auto* card = mappedOf<PlayerCardScreen>(run);
          return card && card->exportScreen() && run.named("image-export-card");
        },
        std::chrono::seconds(30)));
    run.awaitLayout();
    ASSERT_TRUE(run.tap("Salvar PNG"));
    expectFitsThenCancel(run, false, "pexaro_carta_", "save-card", s);
    ASSERT_TRUE(run.tap("image-export-close"));
    ASSERT_TRUE(run.waitFor([&] { return mappedOf<PlayerCardScreen>(run) == nullptr; }));

    // The mock exams' workbook.
    run.router().push("/simulations/history");
    ASSERT_TRUE(run.waitForLocation("/simulations/history"));
    ASSERT_TRUE(run.showsSoon("Exportar planilha", std::chrono::seconds(30)));
    run.awaitLayout();
    ASSERT_TRUE(run.tap("Exportar planilha"));
    expectFitsThenCancel(run, false, "simulados-pexaro-", "save-workbook", s);

    // The booklet's print dialog, from the bank.
    run.router().push("/questions");
    ASSERT_TRUE(run.waitForLocation("/questions"));
    ASSERT_TRUE(run.waitFor(
        [&] {
          auto* bank = mappedOf<QuestionsScreen>(run);
          return bank && !bank->olympiadController().isLoading() &&
                 !bank->olympiadController().questions().empty();
        },
        std::chrono::seconds(30)));
    run.awaitLayout();
    if (run.waitFor([&] { return CoachMarkTour::active(run.window()) != nullptr; },
                    std::chrono::seconds(3)))
      ASSERT_TRUE(walkTourToItsEnd(run));
    if (run.width() < 1024) {
      ASSERT_TRUE(run.tap("bank-overflow-button"));
      ASSERT_TRUE(run.showsSoon("Gerar PDF"));
      run.awaitLayout();
    }
    ASSERT_TRUE(run.tap("Gerar PDF"));
    ASSERT_TRUE(run.showsSoon("Quantas questões deseja incluir no PDF?"));
    // The narrow sheet builds at the choice; the wide dialog at "Gerar".
    ASSERT_TRUE(run.tap("10 primeiras questões"));
    if (run.named("pdf-count-dialog")) ASSERT_TRUE(run.tap("pdf-count-generate"));
    expectFitsThenCancel(run, true, "", "print-booklet", s);
  });
}

INSTANTIATE_TEST_SUITE_P(Screens, SaveDialogsWalk,
                         ::testing::Values(Screen{1280, 720}, Screen{600, 720}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace pexaro::test
