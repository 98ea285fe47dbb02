/*
 * Declares the C-linkage entry point that installs the handler for printing and exporting PDFs,
 * and a plugin name.
 */
#ifndef PEXARO_PLUGINS_PRINTING_PLUGIN_H
#define PEXARO_PLUGINS_PRINTING_PLUGIN_H

#include "engine/engine_plugin_registrar.h"

G_BEGIN_DECLS

#define PRINTING_PLUGIN_NAME "PrintingPlugin"

__attribute__((visibility("default"))) void printing_plugin_register_with_registrar(
    EnginePluginRegistrar* registrar);

G_END_DECLS

#endif /* PEXARO_PLUGINS_PRINTING_PLUGIN_H */
