/*
 * Declares the C entry point that registers the sound playback handlers with an engine registrar,
 * exported with default visibility.
 */
#ifndef PEXARO_PLUGINS_MEDIA_PLUGIN_H
#define PEXARO_PLUGINS_MEDIA_PLUGIN_H

#include "engine/engine_plugin_registrar.h"

G_BEGIN_DECLS

#define MEDIA_PLUGIN_NAME "MediaPlugin"

__attribute__((visibility("default"))) void media_plugin_register_with_registrar(
    EnginePluginRegistrar* registrar);

G_END_DECLS

#endif /* PEXARO_PLUGINS_MEDIA_PLUGIN_H */
