// A PDF's bytes go through the print operation and come out as a PDF file (export, no dialog).
#include <cairo-pdf.h>
#include <gtest/gtest.h>
#include <poppler.h>

#include <filesystem>

#include "../engine/channel_call.h"
#include "engine/method_args.h"
#include "engine/plugin_channels.h"
#include "plugin_fixture.h"
#include "printing/printing_plugin.h"

// From gtk+-unix-print-3.0, whose headers this test does not take in for three calls.
extern "C" GtkPrintSettings* gtk_print_unix_dialog_get_settings(GtkDialog* dialog);
extern "C" void* gtk_print_unix_dialog_get_selected_printer(GtkDialog* dialog);
extern "C" gboolean gtk_printer_has_details(void* printer);

namespace {

using engine::Json;

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Two pages: A4 portrait with a black square at the top left, then A5 landscape.
std::string twoPagePdf() {
  std::string bytes;
  cairo_surface_t* s = cairo_pdf_surface_create_for_stream(appendBytes, &bytes, 595, 842);
  cairo_t* cr = cairo_create(s);
  cairo_rectangle(cr, 0, 0, 200, 200);
  cairo_fill(cr);
  cairo_show_page(cr);
  cairo_pdf_surface_set_size(s, 595, 420);
  cairo_move_to(cr, 50, 50);
  cairo_show_text(cr, "Caderno de questões");
  cairo_show_page(cr);
  cairo_destroy(cr);
  cairo_surface_finish(s);
  cairo_surface_destroy(s);
  return bytes;
}

TEST(PrintingPluginTest, ExportsThePdfPagesThroughThePrintOperation) {
  plugin_test::TempDir dir;
  plugin_test::Headless host;
  host.add(PRINTING_PLUGIN_NAME, printing_plugin_register_with_registrar);
  std::string out = dir.file("caderno.pdf");
  auto r = host.call(PEXARO_CHANNEL_PRINTING, "exportPdf",
                     {{"data", plugin_test::b64(twoPagePdf())}, {"path", out}, {"name", "Caderno"}},
                     20000);
  ASSERT_TRUE(r.ok) << r.code << " " << r.message;
  EXPECT_EQ(r.result, (Json{{"completed", true}}));

  g_autofree char* uri = g_filename_to_uri(out.c_str(), nullptr, nullptr);
  GError* error = nullptr;
  PopplerDocument* doc = poppler_document_new_from_file(uri, nullptr, &error);
  ASSERT_NE(doc, nullptr) << (error ? error->message : "");
  ASSERT_EQ(poppler_document_get_n_pages(doc), 2);
  const double sizes[2][2] = {{595, 842}, {595, 420}};
  for (int i = 0; i < 2; ++i) {
    PopplerPage* page = poppler_document_get_page(doc, i);
    double w, h;
    poppler_page_get_size(page, &w, &h);
    // Landscape pages may come out rotated; the paper is the page's own.
    EXPECT_NEAR(std::max(w, h), std::max(sizes[i][0], sizes[i][1]), 2) << "page " << i;
    EXPECT_NEAR(std::min(w, h), std::min(sizes[i][0], sizes[i][1]), 2) << "page " << i;
    if (i == 0) {
      // The black square came through at the page's top left.
      cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 595, 842);
      cairo_t* cr = cairo_create(img);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_paint(cr);
      poppler_page_render(page, cr);
      cairo_destroy(cr);
      cairo_surface_flush(img);
      auto px = [&](int x, int y) {
        return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(img) +
                                           y * cairo_image_surface_get_stride(img))[x] &
               0xFFFFFF;
      };
      EXPECT_EQ(px(100, 100), 0x000000u);
      EXPECT_EQ(px(400, 600), 0xFFFFFFu);
      cairo_surface_destroy(img);
    }
    g_object_unref(page);
  }
  g_object_unref(doc);

  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path))
    names.push_back(e.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"caderno.pdf"}) << "no temporary file left";
}

TEST(PrintingPluginTest, BytesThatAreNoPdfAreRefusedBeforeAnyDialog) {
  plugin_test::TempDir dir;
  plugin_test::Headless host;
  host.add(PRINTING_PLUGIN_NAME, printing_plugin_register_with_registrar);
  for (const char* method : {"printPdf", "exportPdf"}) {
    auto r =
        host.call(PEXARO_CHANNEL_PRINTING, method,
                  {{"data", plugin_test::b64("%PDF-1.4 truncated")}, {"path", dir.file("x.pdf")}});
    EXPECT_EQ(r.code, "invalid_pdf") << method;
  }
  EXPECT_FALSE(g_file_test(dir.file("x.pdf").c_str(), G_FILE_TEST_EXISTS));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

GtkTreeView* findPrinterList(GtkWidget* root) {
  if (GTK_IS_TREE_VIEW(root)) return GTK_TREE_VIEW(root);
  if (!GTK_IS_CONTAINER(root)) return nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(root));
  GtkTreeView* found = nullptr;
  for (GList* l = children; l && !found; l = l->next) found = findPrinterList(GTK_WIDGET(l->data));
  g_list_free(children);
  return found;
}

TEST(PrintingPluginTest, ThePrintDialogProposesTheDocumentsOwnFileNameInTheDownloadsFolder) {
  // Only the "print to file" printer, so the dialog shows its file name (read when the dialog
  // loads its backends).
  g_setenv("GTK_PRINT_BACKENDS", "file", TRUE);
  plugin_test::Headless host;
  host.add(PRINTING_PLUGIN_NAME, printing_plugin_register_with_registrar);
  engine_test::Reply reply;
  // The downloads folder the app found (a desktop without configured folder names has none of
  // its own for GTK, which would offer the working folder).
  plugin_test::TempDir downloads;
  host.messenger->invokeMethod(PEXARO_CHANNEL_PRINTING, "printPdf",
                               {{"data", plugin_test::b64(twoPagePdf())},
                                {"name", "pexaro_calendario_olimpico"},
                                {"outputDir", downloads.path}},
                               [&](std::optional<Json> r, std::optional<engine::MethodError> e) {
                                 reply.arrived = true;
                                 reply.ok = r.has_value();
                                 if (e) reply.code = e->code;
                               });
  GtkDialog* dialog = nullptr;
  ASSERT_TRUE(engine_test::spinUntil([&] {
    const GType unixDialog = g_type_from_name("GtkPrintUnixDialog");
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* l = toplevels; l; l = l->next)
      if (unixDialog && G_TYPE_CHECK_INSTANCE_TYPE(l->data, unixDialog) &&
          gtk_widget_get_visible(GTK_WIDGET(l->data)))
        dialog = GTK_DIALOG(l->data);
    g_list_free(toplevels);
    return dialog != nullptr || reply.arrived;
  })) << "no print dialog";
  ASSERT_NE(dialog, nullptr) << reply.code;
  // Choose the file printer, as a person would in the list.
  GtkTreeView* printers = findPrinterList(GTK_WIDGET(dialog));
  ASSERT_NE(printers, nullptr);
  ASSERT_TRUE(engine_test::spinUntil([&] {
    GtkTreeIter first;
    GtkTreeModel* model = gtk_tree_view_get_model(printers);
    if (!model || !gtk_tree_model_get_iter_first(model, &first)) return false;
    gtk_tree_selection_select_iter(gtk_tree_view_get_selection(printers), &first);
    return true;
  }));
  // The dialog takes the chosen printer's options once their details have come: read the
  // settings after that, when the printer's own defaults could have replaced the name.
  ASSERT_TRUE(engine_test::spinUntil([&] {
    void* chosen = gtk_print_unix_dialog_get_selected_printer(dialog);
    return chosen && gtk_printer_has_details(chosen);
  })) << "the chosen printer's details never came";
  // The file field fills in once the proposed folder has been looked at (asynchronously).
  std::string uri;
  engine_test::spinUntil([&] {
    GtkPrintSettings* now = gtk_print_unix_dialog_get_settings(dialog);
    const char* u = now ? gtk_print_settings_get(now, GTK_PRINT_SETTINGS_OUTPUT_URI) : nullptr;
    uri = u ? u : "";
    if (now) g_object_unref(now);
    return !uri.empty();
  });
  const std::string ours = "/pexaro_calendario_olimpico.pdf";
  EXPECT_TRUE(uri.size() > ours.size() &&
              uri.compare(uri.size() - ours.size(), ours.size(), ours) == 0)
      << uri << " (GTK's own default is \"saída.pdf\")";
  g_autofree char* folderUri = g_filename_to_uri(downloads.path.c_str(), nullptr, nullptr);
  EXPECT_EQ(uri.rfind(std::string(folderUri) + "/", 0), 0u) << uri << " is not in " << folderUri;
  gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL);
  EXPECT_TRUE(engine_test::spinUntil([&] { return reply.arrived; }));
}

}  // namespace
