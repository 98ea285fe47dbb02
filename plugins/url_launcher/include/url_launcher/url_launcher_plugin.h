/*
 * Declares the C-linkage entry point that installs the handler for checking and opening addresses,
 * and a plugin name.
 */
#ifndef PEXARO_PLUGINS_URL_LAUNCHER_PLUGIN_H
#define PEXARO_PLUGINS_URL_LAUNCHER_PLUGIN_H

#include "engine/engine_plugin_registrar.h"

G_BEGIN_DECLS

#define URL_LAUNCHER_PLUGIN_NAME "UrlLauncherPlugin"

__attribute__((visibility("default"))) void url_launcher_plugin_register_with_registrar(
    EnginePluginRegistrar* registrar);

G_END_DECLS

#endif /* PEXARO_PLUGINS_URL_LAUNCHER_PLUGIN_H */
