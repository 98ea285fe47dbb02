/*
 * Declares the C entry point that registers the Lottie handler with an engine registrar, exported
 * with default visibility.
 */
#ifndef PEXARO_PLUGINS_LOTTIE_PLUGIN_H
#define PEXARO_PLUGINS_LOTTIE_PLUGIN_H

#include "engine/engine_plugin_registrar.h"

G_BEGIN_DECLS

#define LOTTIE_PLUGIN_NAME "LottiePlugin"

__attribute__((visibility("default"))) void lottie_plugin_register_with_registrar(
    EnginePluginRegistrar* registrar);

G_END_DECLS

#endif /* PEXARO_PLUGINS_LOTTIE_PLUGIN_H */
