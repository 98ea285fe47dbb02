// Open and save dialogs through GtkFileChooserNative (the desktop portal where there is one).
#include "file_selector/file_selector_plugin.h"

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "engine/messenger.h"
#include "engine/method_args.h"
#include "engine/plugin_channels.h"

namespace {

struct Selector {
  GtkWidget* view = nullptr;  // weak
  ~Selector() {
    if (view) g_object_remove_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&view));
  }
};

struct Pending {
  engine::MethodCallPtr call;
  GtkFileChooserAction action;
  bool multiple;
};

GtkWindow* parentWindow(const Selector& s) {
  if (!s.view) return nullptr;
  GtkWidget* top = gtk_widget_get_toplevel(s.view);
  return GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

std::vector<GtkFileFilter*> readFilters(const engine::Json& args) {
  std::vector<GtkFileFilter*> filters;
  const auto& obj = engine::argsObject(args);
  auto it = obj.find("filters");
  if (it == obj.end() || it->is_null()) return filters;
  if (!it->is_array()) throw engine::BadArguments("\"filters\" must be a list");
  try {
    for (const auto& f : *it) {
      std::string label = engine::argString(f, "label");
      auto patterns = engine::optStringList(f, "patterns");
      auto mimeTypes = engine::optStringList(f, "mimeTypes");
      if (patterns.empty() && mimeTypes.empty())
        throw engine::BadArguments("a filter needs patterns or mimeTypes");
      GtkFileFilter* filter = gtk_file_filter_new();
      g_object_ref_sink(filter);
      gtk_file_filter_set_name(filter, label.c_str());
      for (const auto& p : patterns) gtk_file_filter_add_pattern(filter, p.c_str());
      for (const auto& m : mimeTypes) gtk_file_filter_add_mime_type(filter, m.c_str());
      filters.push_back(filter);
    }
  } catch (...) {
    for (auto* f : filters) g_object_unref(f);
    throw;
  }
  return filters;
}

void answer(Pending* pending, GtkFileChooser* chooser, bool accepted);

void onResponse(GtkNativeDialog* dialog, gint response, gpointer data) {
  auto* pending = static_cast<Pending*>(data);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  bool accepted = response == GTK_RESPONSE_ACCEPT;
  // A GTK signal: a failure is answered as an error, never thrown into GTK.
  try {
    answer(pending, chooser, accepted);
  } catch (const std::exception& e) {
    if (!pending->call->responded()) pending->call->error("selection_failed", e.what());
  }
  delete pending;
  g_object_unref(dialog);
}

void answer(Pending* pending, GtkFileChooser* chooser, bool accepted) {
  if (pending->action == GTK_FILE_CHOOSER_ACTION_OPEN) {
    auto paths = engine::Json::array();
    if (accepted) {
      GSList* files = gtk_file_chooser_get_filenames(chooser);
      for (GSList* l = files; l; l = l->next) paths.push_back(static_cast<char*>(l->data));
      g_slist_free_full(files, g_free);
    }
    pending->call->success(std::move(paths));
  } else {
    g_autofree char* path = accepted ? gtk_file_chooser_get_filename(chooser) : nullptr;
    pending->call->success(path ? engine::Json(path) : engine::Json());
  }
}

void run(Selector& s, const engine::MethodCallPtr& call, GtkFileChooserAction action) {
  const auto& args = call->arguments();
  auto title = engine::optString(args, "title");
  auto acceptLabel = engine::optString(args, "acceptLabel");
  auto initialDirectory = engine::optString(args, "initialDirectory");
  bool multiple =
      action == GTK_FILE_CHOOSER_ACTION_OPEN && engine::optBool(args, "multiple", false);
  std::optional<std::string> suggestedName;
  std::vector<GtkFileFilter*> filters;
  if (action == GTK_FILE_CHOOSER_ACTION_SAVE)
    suggestedName = engine::optString(args, "suggestedName");
  if (action != GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER) filters = readFilters(args);

  const char* defaultTitle = action == GTK_FILE_CHOOSER_ACTION_SAVE   ? "Salvar arquivo"
                             : action == GTK_FILE_CHOOSER_ACTION_OPEN ? "Abrir arquivo"
                                                                      : "Escolher pasta";
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new(title ? title->c_str() : defaultTitle, parentWindow(s), action,
                                  acceptLabel ? acceptLabel->c_str() : nullptr, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_file_chooser_set_select_multiple(chooser, multiple);
  if (action == GTK_FILE_CHOOSER_ACTION_SAVE)
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  if (initialDirectory) gtk_file_chooser_set_current_folder(chooser, initialDirectory->c_str());
  if (suggestedName) gtk_file_chooser_set_current_name(chooser, suggestedName->c_str());
  for (auto* f : filters) {
    gtk_file_chooser_add_filter(chooser, f);
    g_object_unref(f);
  }
  auto* pending = new Pending{call, action, multiple};
  g_signal_connect(dialog, "response", G_CALLBACK(onResponse), pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace

void file_selector_plugin_register_with_registrar(EnginePluginRegistrar* registrar) {
  auto messenger = engine::registrarMessenger(registrar);
  auto selector = std::make_shared<Selector>();
  selector->view = engine_plugin_registrar_get_view(registrar);
  if (selector->view)
    g_object_add_weak_pointer(G_OBJECT(selector->view),
                              reinterpret_cast<gpointer*>(&selector->view));
  messenger->setMethodHandler(PEXARO_CHANNEL_FILE_SELECTOR,
                              [selector](const engine::MethodCallPtr& call) {
                                if (call->method() == "openFile")
                                  run(*selector, call, GTK_FILE_CHOOSER_ACTION_OPEN);
                                else if (call->method() == "saveFile")
                                  run(*selector, call, GTK_FILE_CHOOSER_ACTION_SAVE);
                                else if (call->method() == "getDirectoryPath")
                                  run(*selector, call, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER);
                                else
                                  call->notImplemented();
                              });
}
