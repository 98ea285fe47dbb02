/*
 * Walks a fixed table that pairs plugin names with registration functions, and passes each
 * function a registrar fetched from the engine's registry under the paired name. A further plugin
 * needs its header and one table row; the loop stays as it is.
 */
#include "plugin_registrant.h"

#include "deep_links/deep_links_plugin.h"
#include "file_saver/file_saver_plugin.h"
#include "file_selector/file_selector_plugin.h"
#include "lottie/lottie_plugin.h"
#include "media/media_plugin.h"
#include "notifications/notifications_plugin.h"
#include "notifications_core/notifications_core_plugin.h"
#include "printing/printing_plugin.h"
#include "url_launcher/url_launcher_plugin.h"

void fl_register_plugins(EnginePluginRegistry* registry) {
  struct Plugin {
    const char* name;
    void (*register_with_registrar)(EnginePluginRegistrar*);
  };
  static const Plugin plugins[] = {
      {DEEP_LINKS_PLUGIN_NAME, deep_links_plugin_register_with_registrar},
      {NOTIFICATIONS_PLUGIN_NAME, notifications_plugin_register_with_registrar},
      {NOTIFICATIONS_CORE_PLUGIN_NAME, notifications_core_plugin_register_with_registrar},
      {FILE_SAVER_PLUGIN_NAME, file_saver_plugin_register_with_registrar},
      {FILE_SELECTOR_PLUGIN_NAME, file_selector_plugin_register_with_registrar},
      {MEDIA_PLUGIN_NAME, media_plugin_register_with_registrar},
      {PRINTING_PLUGIN_NAME, printing_plugin_register_with_registrar},
      {LOTTIE_PLUGIN_NAME, lottie_plugin_register_with_registrar},
      {URL_LAUNCHER_PLUGIN_NAME, url_launcher_plugin_register_with_registrar},
  };
  for (const Plugin& plugin : plugins) {
    // The name is the key the registry hands the registrar out under, so it must belong to the
    // function in the same row. g_autoptr cleans up at the end of each pass, after the
    // registration call has returned.
    g_autoptr(EnginePluginRegistrar) registrar =
        engine_plugin_registry_get_registrar_for_plugin(registry, plugin.name);
    plugin.register_with_registrar(registrar);
  }
}
