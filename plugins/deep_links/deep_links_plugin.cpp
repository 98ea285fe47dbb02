// Links given on the command line or through the application's "open" signal, delivered to the
// application library as a stream. Links that arrive before anyone listens are kept and sent
// to the first listener, in arrival order.
#include "deep_links/deep_links_plugin.h"

#include <gio/gio.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "engine/messenger.h"
#include "engine/method_args.h"
#include "engine/plugin_channels.h"

namespace {

bool isLink(const char* text) {
  if (!text || !*text) return false;
  g_autofree char* scheme = g_uri_parse_scheme(text);
  return scheme && g_uri_is_valid(text, G_URI_FLAGS_NONE, nullptr);
}

// GObject holds the address of the application field as a weak pointer, and the signal handler
// holds the address of the whole struct, so an instance must stay where it was created.
struct DeepLinks {
  std::optional<std::string> initialLink;
  std::deque<std::string> pending;
  engine::EventSinkPtr sink;
  GApplication* application = nullptr;
  gulong openHandler = 0;

  ~DeepLinks() {
    // The handler carries a raw pointer to this struct, so it must be disconnected before the
    // struct goes. If the application is finalised first, GObject has already set the field to
    // null and both steps are skipped.
    if (application && openHandler) g_signal_handler_disconnect(application, openHandler);
    if (application)
      g_object_remove_weak_pointer(G_OBJECT(application),
                                   reinterpret_cast<gpointer*>(&application));
  }

  void add(std::string link) {
    // Set once, by the first link from either source. That link is also sent or queued below, so a
    // client that both asks for it and listens gets it twice.
    if (!initialLink) initialLink = link;
    if (sink && sink->hasListeners())
      sink->send(link);
    else
      pending.push_back(std::move(link));
  }

  void listened(const engine::EventSinkPtr& s) {
    sink = s;
    // A link is removed only after its send has returned, so one whose send throws stays at the
    // front of the queue.
    while (!pending.empty()) {
      sink->send(pending.front());
      pending.pop_front();
    }
  }
};

void onOpen(GApplication*, GFile** files, gint n_files, gchar*, gpointer data) {
  auto* links = static_cast<DeepLinks*>(data);
  for (gint i = 0; i < n_files; ++i) {
    g_autofree char* uri = g_file_get_uri(files[i]);
    // A GApplication signal: a link that cannot be passed on is dropped, never thrown into GIO.
    try {
      if (isLink(uri)) links->add(uri);
    } catch (const std::exception& e) {
      g_warning("deep link dropped: %s", e.what());
    }
  }
}

}  // namespace

void deep_links_plugin_register_with_registrar(EnginePluginRegistrar* registrar) {
  auto messenger = engine::registrarMessenger(registrar);
  auto links = std::make_shared<DeepLinks>();

  if (EngineProject* project = engine_plugin_registrar_get_project(registrar)) {
    const char* const* args = engine_project_get_entrypoint_arguments(project);
    for (size_t i = 0; args && args[i]; ++i)
      if (isLink(args[i])) links->add(args[i]);
  }
  if (GApplication* app = g_application_get_default()) {
    links->application = app;
    g_object_add_weak_pointer(G_OBJECT(app), reinterpret_cast<gpointer*>(&links->application));
    links->openHandler = g_signal_connect(app, "open", G_CALLBACK(onOpen), links.get());
  }

  messenger->setMethodHandler(
      PEXARO_CHANNEL_DEEP_LINKS, [links](const engine::MethodCallPtr& call) {
        engine::argsObject(call->arguments());
        if (call->method() == "getInitialLink") {
          // Answers null when no link has come yet. Reading does not use the link up, so later
          // calls get the same one.
          call->success(links->initialLink ? engine::Json(*links->initialLink) : engine::Json());
        } else {
          call->notImplemented();
        }
      });
  // The stream callbacks hold weak references, which leaves the method handler as the lasting
  // owner of the state.
  std::weak_ptr<DeepLinks> weak = links;
  messenger->setStreamHandler(PEXARO_CHANNEL_DEEP_LINK_EVENTS,
                              engine::StreamHandler{[weak](const engine::EventSinkPtr& sink) {
                                                      if (auto l = weak.lock()) l->listened(sink);
                                                    },
                                                    [weak] {
                                                      if (auto l = weak.lock()) l->sink.reset();
                                                    }});
}
