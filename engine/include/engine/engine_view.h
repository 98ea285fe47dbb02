/* The GTK widget that runs the application library and hosts the root widget it gives. */
#ifndef PEXARO_ENGINE_ENGINE_VIEW_H
#define PEXARO_ENGINE_ENGINE_VIEW_H

#include <gtk/gtk.h>

#include "engine/engine_host.h"
#include "engine/engine_plugin_registrar.h"
#include "engine/engine_project.h"

G_BEGIN_DECLS

#define ENGINE_TYPE_VIEW (engine_view_get_type())
G_DECLARE_FINAL_TYPE(EngineView, engine_view, ENGINE, VIEW, GtkEventBox)

/*
 * When realized, the view loads the project's library and calls its entry point on the main
 * loop. Signal "first-frame" (no arguments) is emitted once, after the root widget has been
 * drawn for the first time; while the window is hidden that first frame is drawn off screen.
 * The view implements EnginePluginRegistry.
 */
EngineView* engine_view_new(EngineProject* project);
void engine_view_set_background_color(EngineView* view, const GdkRGBA* color);
void engine_view_get_background_color(EngineView* view, GdkRGBA* color);

EngineProject* engine_view_get_project(EngineView* view);
GtkWidget* engine_view_get_root(EngineView* view);
gboolean engine_view_get_first_frame_drawn(EngineView* view);
/* Plugin names in the order their registrars were requested; NULL-terminated, owned by view. */
const char* const* engine_view_get_plugin_names(EngineView* view);
/* The host object the entry point receives (valid as long as the view). */
PexaroEngineHost* engine_view_get_host(EngineView* view);

G_END_DECLS

#endif /* PEXARO_ENGINE_ENGINE_VIEW_H */
