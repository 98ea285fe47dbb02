// Prints a PDF's bytes through GtkPrintOperation (print dialog with preview, or export to a PDF
// file without a dialog); each page is rendered with poppler at its own paper size.
//
// poppler and its many dependencies are loaded on the first print, not at program start.
#include "printing/printing_plugin.h"

#include <errno.h>
#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <poppler.h>
#include <unistd.h>

#include <dlfcn.h>

#include <algorithm>
#include <string>

#include "engine/messenger.h"
#include "engine/method_args.h"
#include "engine/plugin_channels.h"
#include "engine/window_fit.h"

namespace {

// Poppler functions resolved at run time. decltype takes only the type of each declared function,
// so calls are type-checked without a link-time reference to poppler. A function added here must
// also join the list in poppler(), or its pointer stays nullptr and goes unchecked.
struct PopplerApi {
#define PEXARO_POPPLER_FN(name) decltype(&::poppler_##name) name = nullptr;
  PEXARO_POPPLER_FN(document_new_from_bytes)
  PEXARO_POPPLER_FN(document_get_n_pages)
  PEXARO_POPPLER_FN(document_get_page)
  PEXARO_POPPLER_FN(page_get_size)
  PEXARO_POPPLER_FN(page_render_for_printing)
#undef PEXARO_POPPLER_FN
};

// Loaded once on first use and kept; nullptr when poppler cannot be loaded.
const PopplerApi* poppler() {
  // A failure is remembered like a success, so poppler installed after a failed attempt is noticed
  // only after a restart. RTLD_NOW makes unresolved functions fail here rather than in the middle
  // of a print.
  static const PopplerApi* api = []() -> const PopplerApi* {
    void* handle = dlopen("libpoppler-glib.so.8", RTLD_NOW | RTLD_LOCAL);
    if (!handle) handle = dlopen("libpoppler-glib.so", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    auto* a = new PopplerApi;
    bool ok = true;
// One missing symbol rejects the whole table, so callers need to test only poppler() and not each
// pointer.
#define PEXARO_POPPLER_FN(name)                                                   \
  a->name = reinterpret_cast<decltype(a->name)>(dlsym(handle, "poppler_" #name)); \
  ok = ok && a->name;
    PEXARO_POPPLER_FN(document_new_from_bytes)
    PEXARO_POPPLER_FN(document_get_n_pages)
    PEXARO_POPPLER_FN(document_get_page)
    PEXARO_POPPLER_FN(page_get_size)
    PEXARO_POPPLER_FN(page_render_for_printing)
#undef PEXARO_POPPLER_FN
    if (!ok) {
      delete a;
      return nullptr;
    }
    return a;
  }();
  return api;
}

// GObject holds the address of view and sets it to nullptr when the widget goes away. The object
// must therefore stay at one address, and the destructor unregisters it so that GObject never
// writes into freed memory.
struct Printer {
  GtkWidget* view = nullptr;  // weak
  ~Printer() {
    if (view) g_object_remove_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&view));
  }
};

// State of one run, passed to the GTK signals as a raw pointer. It owns the document; a non-empty
// tempPath marks a file that still has to be deleted. onDone frees the job, or print() does when
// it gives up before creating the operation.
struct Job {
  engine::MethodCallPtr call;
  PopplerDocument* document = nullptr;
  std::string exportPath;  // final path of an export
  std::string tempPath;    // where the export is written first
  ~Job() {
    if (document) g_object_unref(document);
    if (!tempPath.empty()) g_unlink(tempPath.c_str());
  }
};

void pageSize(Job* job, int index, double* width, double* height) {
  *width = 595, *height = 842;  // A4 when the page cannot be read
  PopplerPage* page = poppler()->document_get_page(job->document, index);
  if (!page) return;
  poppler()->page_get_size(page, width, height);
  g_object_unref(page);
}

void requestPageSetup(GtkPrintOperation*, GtkPrintContext*, gint index, GtkPageSetup* setup,
                      gpointer data) {
  double w, h;
  pageSize(static_cast<Job*>(data), index, &w, &h);
  g_autofree char* name = g_strdup_printf("pexaro_%.0fx%.0f", w, h);
  GtkPaperSize* paper = gtk_paper_size_new_custom(name, name, w, h, GTK_UNIT_POINTS);
  // The paper takes the page's width and height as they are, so a landscape page of 842x595
  // becomes paper 842 points wide. Portrait here means no further rotation.
  gtk_page_setup_set_orientation(setup, GTK_PAGE_ORIENTATION_PORTRAIT);
  gtk_page_setup_set_paper_size(setup, paper);
  gtk_paper_size_free(paper);
}

void drawPage(GtkPrintOperation*, GtkPrintContext* context, gint index, gpointer data) {
  auto* job = static_cast<Job*>(data);
  PopplerPage* page = poppler()->document_get_page(job->document, index);
  if (!page) return;
  double w, h;
  poppler()->page_get_size(page, &w, &h);
  cairo_t* cr = gtk_print_context_get_cairo_context(context);
  double cw = gtk_print_context_get_width(context), ch = gtk_print_context_get_height(context);
  // The smaller ratio fits the whole page without distortion. An A4 page (595x842) on a 612x792
  // area gives min(1.029, 0.941), so it is drawn at 0.941. An empty page size falls back to 1 and
  // avoids a division by zero.
  double scale = (w > 0 && h > 0) ? std::min(cw / w, ch / h) : 1.0;
  cairo_save(cr);
  cairo_scale(cr, scale, scale);
  poppler()->page_render_for_printing(page, cr);
  cairo_restore(cr);
  g_object_unref(page);
}

// Sends the reply for a finished run, at most once. A cancelled dialog is not an error: it answers
// success with completed set to false.
void finish(Job* job, GtkPrintOperation* op, GtkPrintOperationResult result) {
  if (job->call->responded()) return;
  if (result == GTK_PRINT_OPERATION_RESULT_ERROR) {
    GError* error = nullptr;
    gtk_print_operation_get_error(op, &error);
    job->call->error("print_failed", error ? error->message : "");
    g_clear_error(&error);
    return;
  }
  bool completed = result == GTK_PRINT_OPERATION_RESULT_APPLY ||
                   result == GTK_PRINT_OPERATION_RESULT_IN_PROGRESS;
  // The export appears under its final name only once it is whole, replacing a file already there.
  // If the rename fails, tempPath stays set and the Job destructor deletes the temporary file.
  if (completed && !job->exportPath.empty()) {
    if (g_rename(job->tempPath.c_str(), job->exportPath.c_str()) != 0) {
      job->call->error("print_failed", std::string("cannot move into place: ") + g_strerror(errno));
      return;
    }
    // The temporary name no longer exists, so the destructor must have nothing to unlink.
    job->tempPath.clear();
  }
  job->call->success({{"completed", completed}});
}

void onDone(GtkPrintOperation* op, GtkPrintOperationResult result, gpointer data) {
  auto* job = static_cast<Job*>(data);
  // A GTK signal: a failure is answered as an error, never thrown into GTK.
  try {
    finish(job, op, result);
  } catch (const std::exception& e) {
    if (!job->call->responded()) job->call->error("print_failed", e.what());
  }
  // Last use of the job: the reply has gone out, and deleting it releases the document and any
  // leftover temporary file.
  delete job;
  g_object_unref(op);
}

// A file name without folders or the extension the dialog adds.
std::string outputBasename(const std::string& name) {
  // Works on bytes: the unsigned cast keeps UTF-8 bytes from counting as control characters.
  // "a/b.pdf" becomes "a_b". Leading dots are dropped so the file is not hidden, and a name left
  // empty, as from "..pdf", falls back to the default.
  std::string base;
  for (char c : name)
    base += (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) ? '_' : c;
  if (base.size() > 4 && g_ascii_strcasecmp(base.c_str() + base.size() - 4, ".pdf") == 0)
    base.resize(base.size() - 4);
  while (!base.empty() && base.front() == '.') base.erase(base.begin());
  return base.empty() ? std::string("Pexaro") : base;
}

void print(Printer& printer, const engine::MethodCallPtr& call, bool exportToFile) {
  // Arguments are read before anything needs manual release, so an exception here leaks nothing,
  // and bad arguments are reported even where poppler is absent.
  const auto& args = call->arguments();
  auto data = engine::argBase64(args, "data");
  auto name = engine::optString(args, "name").value_or("Pexaro");
  const std::string outputDir = engine::optString(args, "outputDir").value_or("");
  std::string path;
  if (exportToFile) {
    path = engine::argString(args, "path");
    if (!g_path_is_absolute(path.c_str())) throw engine::BadArguments("\"path\" must be absolute");
  }
  if (!poppler()) {
    call->error("unavailable", "poppler cannot be loaded");
    return;
  }
  // g_bytes_new copies the data, since an asynchronous print still draws pages after this function
  // and its locals are gone.
  g_autoptr(GBytes) bytes = g_bytes_new(data.data(), data.size());
  GError* error = nullptr;
  PopplerDocument* document = poppler()->document_new_from_bytes(bytes, nullptr, &error);
  if (!document) {
    call->error("invalid_pdf", error ? error->message : "");
    g_clear_error(&error);
    return;
  }
  // From here the job owns the document, so the early exits below delete the job instead of
  // releasing the document themselves.
  auto* job = new Job{call, document, path, {}};
  int pages = poppler()->document_get_n_pages(document);
  if (pages <= 0) {
    call->error("invalid_pdf", "the document has no pages");
    delete job;
    return;
  }
  if (exportToFile) {
    g_autofree char* dir = g_path_get_dirname(path.c_str());
    g_autofree char* base = g_path_get_basename(path.c_str());
    // The temporary file sits in the target's own folder so the later rename stays on one file
    // system. For "/tmp/out.pdf" the template is "/tmp/.out.pdf.XXXXXX.tmp", and g_mkstemp
    // replaces the six X in place.
    g_autofree char* tmpl = g_strdup_printf("%s/.%s.XXXXXX.tmp", dir, base);
    int fd = g_mkstemp(tmpl);
    if (fd < 0) {
      call->error("print_failed",
                  std::string("cannot create temporary file: ") + g_strerror(errno));
      delete job;
      return;
    }
    close(fd);
    // Set only once the file exists, so the destructor never unlinks a name that was not created
    // here.
    job->tempPath = tmpl;
  }

  GtkPrintOperation* op = gtk_print_operation_new();
  gtk_print_operation_set_job_name(op, name.c_str());
  gtk_print_operation_set_n_pages(op, pages);
  // Puts the drawing origin at the paper's corner instead of inside the margins; the PDF page
  // already contains its own margins.
  gtk_print_operation_set_use_full_page(op, TRUE);
  gtk_print_operation_set_embed_page_setup(op, TRUE);
  g_signal_connect(op, "request-page-setup", G_CALLBACK(requestPageSetup), job);
  g_signal_connect(op, "draw-page", G_CALLBACK(drawPage), job);
  g_signal_connect(op, "done", G_CALLBACK(onDone), job);

  if (!exportToFile) {
    // "Print to file" proposes the document's own name in the Downloads folder, not GTK's
    // "output" in the working folder.
    GtkPrintSettings* settings = gtk_print_settings_new();
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_BASENAME,
                           outputBasename(name).c_str());
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    // The caller names the downloads folder (it knows where the desktop keeps it when the
    // folder names were never configured); the configured one otherwise.
    std::string downloads = outputDir;
    if (downloads.empty())
      if (const char* d = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD)) downloads = d;
    // GTK's file printer joins this folder (a path, not a URI) with the name.
    if (!downloads.empty() && g_path_is_absolute(downloads.c_str()) &&
        g_file_test(downloads.c_str(), G_FILE_TEST_IS_DIR))
      gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_DIR, downloads.c_str());
    gtk_print_operation_set_print_settings(op, settings);
    g_object_unref(settings);
  }

  GtkWindow* parent = nullptr;
  // The view may have been destroyed since registration; the dialog then opens without a parent. A
  // view outside any window is its own toplevel, hence the type check.
  if (printer.view) {
    GtkWidget* top = gtk_widget_get_toplevel(printer.view);
    if (GTK_IS_WINDOW(top)) parent = GTK_WINDOW(top);
  }
  GtkPrintOperationAction action = GTK_PRINT_OPERATION_ACTION_PRINT_DIALOG;
  if (exportToFile) {
    gtk_print_operation_set_export_filename(op, job->tempPath.c_str());
    action = GTK_PRINT_OPERATION_ACTION_EXPORT;
  } else {
    // Lets run return while the dialog is still open, with the reply coming later from onDone. An
    // export stays synchronous, so its job can already be freed when run returns.
    gtk_print_operation_set_allow_async(op, TRUE);
  }
  // "done" replies and frees the job; a run that fails before starting may not emit it.
  g_object_ref(op);
  GtkPrintOperationResult result = gtk_print_operation_run(op, action, parent, &error);
  // The print dialog (its file name and "Imprimir" among the rest) sized to fit this screen.
  if (action == GTK_PRINT_OPERATION_ACTION_PRINT_DIALOG)
    g_idle_add(
        [](gpointer) -> gboolean {
          // Looked up by name because the class may not be registered, in which case the type is 0
          // and no window matches. The idle callback gives the dialog time to be mapped first.
          const GType dialog = g_type_from_name("GtkPrintUnixDialog");
          GList* all = gtk_window_list_toplevels();
          for (GList* l = all; l; l = l->next)
            if (dialog && G_TYPE_CHECK_INSTANCE_TYPE(l->data, dialog) &&
                gtk_widget_get_mapped(GTK_WIDGET(l->data)))
              engine::fitWindowToScreen(GTK_WINDOW(l->data));
          g_list_free(all);
          return G_SOURCE_REMOVE;
        },
        nullptr);
  // Uses call and not job, which onDone may have deleted. The responded() check prevents a second
  // reply when "done" has already reported the error.
  if (result == GTK_PRINT_OPERATION_RESULT_ERROR && !call->responded()) {
    call->error("print_failed", error ? error->message : "");
  }
  g_clear_error(&error);
  g_object_unref(op);
}

}  // namespace

void printing_plugin_register_with_registrar(EnginePluginRegistrar* registrar) {
  auto messenger = engine::registrarMessenger(registrar);
  // Shared with the handler so that it lives as long as the handler does, at the fixed address the
  // weak pointer needs.
  auto printer = std::make_shared<Printer>();
  printer->view = engine_plugin_registrar_get_view(registrar);
  if (printer->view)
    g_object_add_weak_pointer(G_OBJECT(printer->view), reinterpret_cast<gpointer*>(&printer->view));
  messenger->setMethodHandler(PEXARO_CHANNEL_PRINTING,
                              [printer](const engine::MethodCallPtr& call) {
                                if (call->method() == "printPdf")
                                  print(*printer, call, false);
                                else if (call->method() == "exportPdf")
                                  print(*printer, call, true);
                                else
                                  call->notImplemented();
                              });
}
