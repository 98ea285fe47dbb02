// Shared between the engine's own sources.
#pragma once

#include <memory>

#include "engine/engine_plugin_registrar.h"

namespace engine {
class Messenger;
}

// The caller owns the returned reference. view and project may be NULL; the view is held only
// weakly.
EnginePluginRegistrar* engine_plugin_registrar_create(const gchar* name, GtkWidget* view,
                                                      EngineProject* project,
                                                      std::shared_ptr<engine::Messenger> messenger);
