/*
 * Declares the C-linkage entry point, visible outside its library, that installs the handler
 * listing the notifications on screen, and a plugin name.
 */
#ifndef PEXARO_PLUGINS_NOTIFICATIONS_CORE_PLUGIN_H
#define PEXARO_PLUGINS_NOTIFICATIONS_CORE_PLUGIN_H

#include "engine/engine_plugin_registrar.h"

G_BEGIN_DECLS

#define NOTIFICATIONS_CORE_PLUGIN_NAME "NotificationsCorePlugin"

__attribute__((visibility("default"))) void notifications_core_plugin_register_with_registrar(
    EnginePluginRegistrar* registrar);

G_END_DECLS

#endif /* PEXARO_PLUGINS_NOTIFICATIONS_CORE_PLUGIN_H */
