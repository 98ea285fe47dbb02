// Open and save dialogs: answered here the way a user would, through the dialog GTK shows.
#include <gtest/gtest.h>

#include "../engine/channel_call.h"
#include "engine/plugin_channels.h"
#include "file_selector/file_selector_plugin.h"
#include "plugin_fixture.h"

namespace {

using engine::Json;

// Runs the file selector's save, open and folder calls against a real GTK dialog and checks what
// comes back over the channel. A test starts a call through Pending, which collects the reply in a
// callback, then finds the visible dialog among GTK's toplevel windows and answers it with
// gtk_dialog_response. Waiting goes through spinUntil, for the dialog to show and for the reply to
// arrive. The search tells no two dialogs apart, so one must be gone before the next is looked
// for.
GtkFileChooserDialog* shownDialog() {
  GtkFileChooserDialog* found = nullptr;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* l = toplevels; l; l = l->next)
    if (GTK_IS_FILE_CHOOSER_DIALOG(l->data) && gtk_widget_get_visible(GTK_WIDGET(l->data)))
      found = GTK_FILE_CHOOSER_DIALOG(l->data);
  g_list_free(toplevels);
  return found;
}

// Keeps the result of the last poll, so the caller gets null when the wait ends without a dialog
// and must check for it.
GtkFileChooserDialog* waitForDialog() {
  GtkFileChooserDialog* found = nullptr;
  engine_test::spinUntil([&] { return (found = shownDialog()) != nullptr; });
  return found;
}

// What the dialog would answer now: the file it names, or "" while it names none.
std::string chosenPath(GtkFileChooserDialog* dialog) {
  // GTK returns a newly allocated string or null; g_autofree releases it after the copy into
  // std::string.
  g_autofree char* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
  return name ? name : "";
}

// The callback writes through this, so a Pending must stay alive and in place until its reply has
// arrived.
struct Pending {
  engine_test::Reply reply;
  void start(engine::Messenger& m, const char* method, Json args) {
    m.invokeMethod(PEXARO_CHANNEL_FILE_SELECTOR, method, std::move(args),
                   [this](std::optional<Json> r, std::optional<engine::MethodError> e) {
                     reply.arrived = true;
                     // A call that succeeds with JSON null still fills the optional, so ok is true
                     // for it; only an empty optional counts as failure.
                     reply.ok = r.has_value();
                     if (r) reply.result = *r;
                     if (e) reply.code = e->code;
                   });
  }
};

TEST(FileSelectorPluginTest, SaveDialogGivesTheChosenPath) {
  plugin_test::TempDir dir;
  plugin_test::Headless host;
  host.add(FILE_SELECTOR_PLUGIN_NAME, file_selector_plugin_register_with_registrar);
  Pending p;
  p.start(*host.messenger, "saveFile",
          {{"title", "Exportar histórico"},
           {"initialDirectory", dir.path},
           {"suggestedName", "historico.xlsx"},
           {"filters", {{{"label", "Planilha"}, {"patterns", {"*.xlsx"}}}}}});
  GtkFileChooserDialog* dialog = waitForDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog)), "Exportar histórico");
  EXPECT_EQ(gtk_file_chooser_get_action(GTK_FILE_CHOOSER(dialog)), GTK_FILE_CHOOSER_ACTION_SAVE);
  GSList* filters = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(dialog));
  // Asserted rather than expected, because the next line reads the first list node.
  ASSERT_EQ(g_slist_length(filters), 1u);
  EXPECT_STREQ(gtk_file_filter_get_name(GTK_FILE_FILTER(filters->data)), "Planilha");
  // The list belongs to the caller but the filters stay with the dialog, so the nodes alone are
  // freed.
  g_slist_free(filters);
  // The dialog names the file once it stands in its folder.
  const std::string expected = dir.file("historico.xlsx");
  ASSERT_TRUE(engine_test::spinUntil([&] { return chosenPath(dialog) == expected; }))
      << chosenPath(dialog);
  gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  ASSERT_TRUE(engine_test::spinUntil([&] { return p.reply.arrived; }));
  ASSERT_TRUE(p.reply.ok) << p.reply.code;
  EXPECT_EQ(p.reply.result, dir.file("historico.xlsx"));
}

TEST(FileSelectorPluginTest, CancelledDialogsGiveNothing) {
  plugin_test::TempDir dir;
  plugin_test::Headless host;
  host.add(FILE_SELECTOR_PLUGIN_NAME, file_selector_plugin_register_with_registrar);
  struct Case {
    const char* method;
    Json args;
    GtkFileChooserAction action;
    Json expected;
  };
  // A cancelled multiple choice answers with an empty array, while the folder and save dialogs
  // answer with JSON null.
  const Case cases[] = {
      {"openFile",
       {{"multiple", true},
        {"initialDirectory", dir.path},
        {"filters",
         {{{"label", "Ciclos"},
           {"patterns", {"*.pxcycle"}},
           {"mimeTypes", {"application/json"}}}}}},
       GTK_FILE_CHOOSER_ACTION_OPEN,
       Json::array()},
      {"getDirectoryPath", Json::object(), GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, nullptr},
      {"saveFile", Json::object(), GTK_FILE_CHOOSER_ACTION_SAVE, nullptr},
  };
  for (const auto& c : cases) {
    // A new Pending for each case, so the reply to the previous one can't end this wait.
    Pending p;
    p.start(*host.messenger, c.method, c.args);
    GtkFileChooserDialog* dialog = waitForDialog();
    ASSERT_NE(dialog, nullptr) << c.method;
    EXPECT_EQ(gtk_file_chooser_get_action(GTK_FILE_CHOOSER(dialog)), c.action);
    if (c.action == GTK_FILE_CHOOSER_ACTION_OPEN) {
      EXPECT_TRUE(gtk_file_chooser_get_select_multiple(GTK_FILE_CHOOSER(dialog)));
    }
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
    ASSERT_TRUE(engine_test::spinUntil([&] { return p.reply.arrived; })) << c.method;
    // Cancelling is a normal answer, not a method error.
    EXPECT_TRUE(p.reply.ok);
    EXPECT_EQ(p.reply.result, c.expected) << c.method;
    // The dialog goes away with its answer, before the next one is looked for.
    ASSERT_TRUE(engine_test::spinUntil([] { return shownDialog() == nullptr; })) << c.method;
  }
}

}  // namespace
