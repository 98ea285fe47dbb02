/*
 * Declares the C entry point that registers the file dialog handler with an engine registrar,
 * exported with default visibility.
 */
#ifndef PEXARO_PLUGINS_FILE_SELECTOR_PLUGIN_H
#define PEXARO_PLUGINS_FILE_SELECTOR_PLUGIN_H

#include "engine/engine_plugin_registrar.h"

G_BEGIN_DECLS

#define FILE_SELECTOR_PLUGIN_NAME "FileSelectorPlugin"

__attribute__((visibility("default"))) void file_selector_plugin_register_with_registrar(
    EnginePluginRegistrar* registrar);

G_END_DECLS

#endif /* PEXARO_PLUGINS_FILE_SELECTOR_PLUGIN_H */
