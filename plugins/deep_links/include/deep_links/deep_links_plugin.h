/*
 * Declares the C entry point that registers the deep link handlers with an engine registrar,
 * exported with default visibility.
 */
#ifndef PEXARO_PLUGINS_DEEP_LINKS_PLUGIN_H
#define PEXARO_PLUGINS_DEEP_LINKS_PLUGIN_H

#include "engine/engine_plugin_registrar.h"

G_BEGIN_DECLS

#define DEEP_LINKS_PLUGIN_NAME "DeepLinksPlugin"

__attribute__((visibility("default"))) void deep_links_plugin_register_with_registrar(
    EnginePluginRegistrar* registrar);

G_END_DECLS

#endif /* PEXARO_PLUGINS_DEEP_LINKS_PLUGIN_H */
