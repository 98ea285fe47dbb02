// Open and save dialogs: the desktop portal's where GTK would use one, else a file chooser window
// of our own, sized to fit the screen it opens on.
#include "file_selector/file_selector_plugin.h"

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "engine/messenger.h"
#include "engine/method_args.h"
#include "engine/plugin_channels.h"
#include "engine/window_fit.h"

namespace {

// The view may be destroyed while the method handler still holds this struct. GObject then sets
// the field to null through a weak pointer registered on its address, so the struct must not move.
struct Selector {
  GtkWidget* view = nullptr;  // weak
  ~Selector() {
    if (view) g_object_remove_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&view));
  }
};

// What a dialog needs to answer its call later. It is allocated in run, passed as signal data and
// deleted by the response handler of whichever kind of dialog was shown.
struct Pending {
  engine::MethodCallPtr call;
  GtkFileChooserAction action;
  bool multiple;
};

// Gives null when the view is gone or sits in no window; the dialog then opens without a parent.
// The type check is needed because GTK returns the topmost widget even when that is not a window.
GtkWindow* parentWindow(const Selector& s) {
  if (!s.view) return nullptr;
  GtkWidget* top = gtk_widget_get_toplevel(s.view);
  return GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

// Returns filters on which the caller owns one reference each. A missing or null "filters" gives
// an empty list.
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
      // All arguments of a filter are read and checked before its GTK object is made, so a bad
      // entry leaves only the filters already in the list to be released.
      if (patterns.empty() && mimeTypes.empty())
        throw engine::BadArguments("a filter needs patterns or mimeTypes");
      GtkFileFilter* filter = gtk_file_filter_new();
      // A new filter has a floating reference. Sinking it makes the reference ours, so the filter
      // can be released in the same way whether or not a chooser ever takes it.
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

// As GTK decides for its native dialogs: the portal under Flatpak or when asked for.
bool usesPortal() {
  // Only the first character counts: "1" selects the portal, while "0" or an unset variable leaves
  // the decision to the Flatpak check.
  const char* asked = g_getenv("GTK_USE_PORTAL");
  if (asked && asked[0] == '1') return true;
  return g_file_test("/.flatpak-info", G_FILE_TEST_EXISTS);
}

// The chooser opens at the size it was last left at: fitted to this screen once shown.
void fitToScreen(GtkWidget* widget, gpointer) {
  engine::fitWindowToScreen(GTK_WINDOW(widget));
}

// Response handler of our own chooser window. Cancelling and closing the window also arrive here,
// as responses other than ACCEPT, and are answered like any other result.
void onWindowResponse(GtkDialog* dialog, gint response, gpointer data) {
  auto* pending = static_cast<Pending*>(data);
  try {
    answer(pending, GTK_FILE_CHOOSER(dialog), response == GTK_RESPONSE_ACCEPT);
  } catch (const std::exception& e) {
    // The failure may have come after the reply was sent, and a call is to be answered only once.
    if (!pending->call->responded()) pending->call->error("selection_failed", e.what());
  }
  delete pending;
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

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
  // Drops the reference that run got when it created the native dialog. Such a dialog is not a
  // widget, so it is released here and not destroyed like the window above.
  g_object_unref(dialog);
}

// Turns the user's choice into the reply. Opening always answers a list, empty on cancel and with
// one path for a single choice; saving and choosing a folder answer one path, or null on cancel.
void answer(Pending* pending, GtkFileChooser* chooser, bool accepted) {
  if (pending->action == GTK_FILE_CHOOSER_ACTION_OPEN) {
    auto paths = engine::Json::array();
    if (accepted) {
      GSList* files = gtk_file_chooser_get_filenames(chooser);
      // The path is copied into the JSON list, so the names and the list GTK allocated can be
      // freed right after the loop.
      for (GSList* l = files; l; l = l->next) paths.push_back(static_cast<char*>(l->data));
      g_slist_free_full(files, g_free);
    }
    pending->call->success(std::move(paths));
  } else {
    g_autofree char* path = accepted ? gtk_file_chooser_get_filename(chooser) : nullptr;
    pending->call->success(path ? engine::Json(path) : engine::Json());
  }
}

// Shows the dialog and returns at once; the call is answered later from the response signal.
// Argument errors are thrown before any dialog exists.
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
  // Filters are read after all other arguments because they are raw references: an argument error
  // thrown after this point would leak them. Folder selection takes no filters.
  if (action != GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER) filters = readFilters(args);

  const char* defaultTitle = action == GTK_FILE_CHOOSER_ACTION_SAVE   ? "Salvar arquivo"
                             : action == GTK_FILE_CHOOSER_ACTION_OPEN ? "Abrir arquivo"
                                                                      : "Escolher pasta";
  const char* defaultAccept = action == GTK_FILE_CHOOSER_ACTION_SAVE   ? "_Salvar"
                              : action == GTK_FILE_CHOOSER_ACTION_OPEN ? "_Abrir"
                                                                       : "_Selecionar";
  const bool portal = usesPortal();
  GtkFileChooserNative* native = nullptr;
  GtkWidget* window = nullptr;
  if (portal) {
    // Without an accept label the native dialog gets null and GTK supplies its own button text, so
    // defaultAccept serves only our own window.
    native =
        gtk_file_chooser_native_new(title ? title->c_str() : defaultTitle, parentWindow(s), action,
                                    acceptLabel ? acceptLabel->c_str() : nullptr, nullptr);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
  } else {
    window = gtk_file_chooser_dialog_new(title ? title->c_str() : defaultTitle, parentWindow(s),
                                         action, "_Cancelar", GTK_RESPONSE_CANCEL,
                                         acceptLabel ? acceptLabel->c_str() : defaultAccept,
                                         GTK_RESPONSE_ACCEPT, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(window), GTK_RESPONSE_ACCEPT);
    gtk_window_set_modal(GTK_WINDOW(window), TRUE);
    // Connected after the default handler, so the window is already mapped when its size is
    // fitted.
    g_signal_connect_after(window, "map", G_CALLBACK(fitToScreen), nullptr);
  }
  GtkFileChooser* chooser = portal ? GTK_FILE_CHOOSER(native) : GTK_FILE_CHOOSER(window);
  gtk_file_chooser_set_select_multiple(chooser, multiple);
  if (action == GTK_FILE_CHOOSER_ACTION_SAVE)
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  if (initialDirectory) gtk_file_chooser_set_current_folder(chooser, initialDirectory->c_str());
  if (suggestedName) gtk_file_chooser_set_current_name(chooser, suggestedName->c_str());
  // The chooser takes its own reference to each filter, so ours is dropped straight away.
  for (auto* f : filters) {
    gtk_file_chooser_add_filter(chooser, f);
    g_object_unref(f);
  }
  auto* pending = new Pending{call, action, multiple};
  if (portal) {
    g_signal_connect(native, "response", G_CALLBACK(onResponse), pending);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
  } else {
    g_signal_connect(window, "response", G_CALLBACK(onWindowResponse), pending);
    gtk_widget_show(window);
  }
}

}  // namespace

void file_selector_plugin_register_with_registrar(EnginePluginRegistrar* registrar) {
  auto messenger = engine::registrarMessenger(registrar);
  auto selector = std::make_shared<Selector>();
  // The view can be null, in which case no weak pointer is registered and the dialogs have no
  // parent.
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
