/* The plugin registry (the engine view) hands one registrar to each plugin's registration
 * function; the registrar gives the plugin its channels and the view. */
#ifndef PEXARO_ENGINE_ENGINE_PLUGIN_REGISTRAR_H
#define PEXARO_ENGINE_ENGINE_PLUGIN_REGISTRAR_H

#include <gtk/gtk.h>

#include "engine/engine_project.h"

G_BEGIN_DECLS

#define ENGINE_TYPE_PLUGIN_REGISTRAR (engine_plugin_registrar_get_type())
G_DECLARE_FINAL_TYPE(EnginePluginRegistrar, engine_plugin_registrar, ENGINE, PLUGIN_REGISTRAR,
                     GObject)

#define ENGINE_TYPE_PLUGIN_REGISTRY (engine_plugin_registry_get_type())
G_DECLARE_INTERFACE(EnginePluginRegistry, engine_plugin_registry, ENGINE, PLUGIN_REGISTRY, GObject)

struct _EnginePluginRegistryInterface {
  GTypeInterface g_iface;
  EnginePluginRegistrar* (*get_registrar_for_plugin)(EnginePluginRegistry* registry,
                                                     const gchar* name);
};

/* A new reference; release it with g_object_unref once the plugin is registered. */
EnginePluginRegistrar* engine_plugin_registry_get_registrar_for_plugin(
    EnginePluginRegistry* registry, const gchar* name);

const gchar* engine_plugin_registrar_get_name(EnginePluginRegistrar* registrar);
/* The view the plugin belongs to (for dialog parents); NULL once the view is gone. */
GtkWidget* engine_plugin_registrar_get_view(EnginePluginRegistrar* registrar);
EngineProject* engine_plugin_registrar_get_project(EnginePluginRegistrar* registrar);

G_END_DECLS

#endif /* PEXARO_ENGINE_ENGINE_PLUGIN_REGISTRAR_H */
