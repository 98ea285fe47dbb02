/* Where the application library and its assets are, and the entry-point arguments. */
#ifndef PEXARO_ENGINE_ENGINE_PROJECT_H
#define PEXARO_ENGINE_ENGINE_PROJECT_H

#include <glib-object.h>

G_BEGIN_DECLS

#define ENGINE_TYPE_PROJECT (engine_project_get_type())
G_DECLARE_FINAL_TYPE(EngineProject, engine_project, ENGINE, PROJECT, GObject)

/* A project with the default locations: "lib/libstudycore.so" and "data" in the folder of the
 * running executable. */
EngineProject* engine_project_new(void);

/* Copies a NULL-terminated array of texts (NULL means none). */
void engine_project_set_entrypoint_arguments(EngineProject* project, char** arguments);
/* NULL-terminated, never NULL; owned by the project. */
const char* const* engine_project_get_entrypoint_arguments(EngineProject* project);

const char* engine_project_get_library_path(EngineProject* project);
void engine_project_set_library_path(EngineProject* project, const char* path);
const char* engine_project_get_assets_path(EngineProject* project);
void engine_project_set_assets_path(EngineProject* project, const char* path);

G_END_DECLS

#endif /* PEXARO_ENGINE_ENGINE_PROJECT_H */
