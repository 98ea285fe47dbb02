/*
 * The host object the engine hands to the application library's entry point.
 *
 * Plain C so the library and the engine need not agree on a C++ ABI. The host stays valid for
 * the life of the process. Every function must be called on the GTK main thread.
 *
 * Entry point exported by the application library:
 *   extern "C" int pexaro_studycore_main(PexaroEngineHost* host);
 * It runs on the main loop once the window is built and the plugins are registered. It should
 * give the engine its root widget with host->set_root(); returning non-zero reports a failed
 * start (logged by the engine).
 */
#ifndef PEXARO_ENGINE_ENGINE_HOST_H
#define PEXARO_ENGINE_ENGINE_HOST_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _GtkWidget GtkWidget;

#define PEXARO_ENGINE_HOST_ABI_VERSION 1u
#define PEXARO_ENGINE_ENTRY_SYMBOL "pexaro_studycore_main"

typedef struct PexaroEngineHost PexaroEngineHost;

/*
 * Reply of a method call, called exactly once, always later on the main loop (never from inside
 * invoke_method). On success result_json holds the reply as JSON text ("null" for no value) and
 * error_code is NULL; on failure result_json is NULL, error_code is a short snake_case code and
 * error_message a readable text (may be empty). The strings live only during the call.
 */
typedef void (*PexaroEngineReplyFn)(const char* result_json, const char* error_code,
                                    const char* error_message, void* user_data);

/* One event of a channel's event stream; event_json lives only during the call. */
typedef void (*PexaroEngineEventFn)(const char* event_json, void* user_data);

struct PexaroEngineHost {
  uint32_t abi_version; /* PEXARO_ENGINE_HOST_ABI_VERSION */
  uint32_t struct_size; /* sizeof(PexaroEngineHost) of the engine that filled it */

  /* Entry-point arguments: the command-line arguments after the program name, unread. */
  int argc;
  const char* const* argv; /* argc entries followed by NULL */

  /* Folder of the application's assets ("data" beside the executable). */
  const char* assets_path;

  /* Puts the root widget into the engine's view (the view takes a reference). A second call
   * replaces the previous root. "first-frame" follows the first draw of the first root. */
  void (*set_root)(PexaroEngineHost* host, GtkWidget* root);

  /*
   * Calls a method on a named plugin channel. args_json is the arguments as JSON text (NULL
   * means null). The reply always arrives asynchronously through reply; an unknown channel
   * replies "channel_not_found", an unknown method "not_implemented", wrong arguments
   * "bad_arguments".
   */
  void (*invoke_method)(PexaroEngineHost* host, const char* channel, const char* method,
                        const char* args_json, PexaroEngineReplyFn reply, void* user_data);

  /*
   * Listens to the event stream of a named channel. Returns a non-zero id for
   * cancel_listen, or 0 when no plugin serves that stream. Events arrive on the main loop.
   */
  uint64_t (*listen)(PexaroEngineHost* host, const char* channel, PexaroEngineEventFn on_event,
                     void* user_data);
  void (*cancel_listen)(PexaroEngineHost* host, uint64_t listen_id);

  /* Engine-private. */
  void* impl;
};

typedef int (*PexaroEngineEntryFn)(PexaroEngineHost* host);

#ifdef __cplusplus
}
#endif

#endif /* PEXARO_ENGINE_ENGINE_HOST_H */
