#ifndef PEXARO_RUNNER_PLUGIN_REGISTRANT_H_
#define PEXARO_RUNNER_PLUGIN_REGISTRANT_H_

#include "engine/engine_plugin_registrar.h"

G_BEGIN_DECLS

// Registers the native plugins with the registry, in their fixed order.
void fl_register_plugins(EnginePluginRegistry* registry);

G_END_DECLS

#endif  // PEXARO_RUNNER_PLUGIN_REGISTRANT_H_
