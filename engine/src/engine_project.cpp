/*
 * Holds the library path, the assets path and the argument list that the engine view reads when it
 * starts the application library. Init fills in the defaults, so the getters have values to give
 * before any setter runs. Each setter frees the old value and keeps a copy of the new one;
 * finalize frees what is left.
 */
#include "engine/engine_project.h"

struct _EngineProject {
  GObject parent_instance;
  gchar* library_path;
  gchar* assets_path;
  // NULL-terminated and itself never NULL: an empty list is an array with the terminator alone.
  gchar** arguments;
};

G_DEFINE_TYPE(EngineProject, engine_project, G_TYPE_OBJECT)

static void engine_project_finalize(GObject* object) {
  EngineProject* self = ENGINE_PROJECT(object);
  g_free(self->library_path);
  g_free(self->assets_path);
  g_strfreev(self->arguments);
  G_OBJECT_CLASS(engine_project_parent_class)->finalize(object);
}

static void engine_project_class_init(EngineProjectClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = engine_project_finalize;
}

static void engine_project_init(EngineProject* self) {
  // Locations beside the running executable; relative to the working folder if that is unknown.
  g_autofree gchar* exe = g_file_read_link("/proc/self/exe", nullptr);
  g_autofree gchar* dir = exe ? g_path_get_dirname(exe) : g_strdup(".");
  // With the executable at /opt/app/run, dir is /opt/app and this gives
  // /opt/app/lib/libstudycore.so.
  self->library_path = g_build_filename(dir, "lib", "libstudycore.so", nullptr);
  self->assets_path = g_build_filename(dir, "data", nullptr);
  self->arguments = g_new0(gchar*, 1);
}

EngineProject* engine_project_new(void) {
  return ENGINE_PROJECT(g_object_new(ENGINE_TYPE_PROJECT, nullptr));
}

void engine_project_set_entrypoint_arguments(EngineProject* project, char** arguments) {
  g_return_if_fail(ENGINE_IS_PROJECT(project));
  g_strfreev(project->arguments);
  project->arguments = arguments ? g_strdupv(arguments) : g_new0(gchar*, 1);
}

// The array stays valid until the arguments are set again or the project ends; a caller that needs
// it longer copies it, as the view does.
const char* const* engine_project_get_entrypoint_arguments(EngineProject* project) {
  g_return_val_if_fail(ENGINE_IS_PROJECT(project), nullptr);
  return project->arguments;
}

const char* engine_project_get_library_path(EngineProject* project) {
  g_return_val_if_fail(ENGINE_IS_PROJECT(project), nullptr);
  return project->library_path;
}

// A NULL path is refused and the old one stays. Pointers got earlier from the getter end here.
void engine_project_set_library_path(EngineProject* project, const char* path) {
  g_return_if_fail(ENGINE_IS_PROJECT(project) && path);
  g_free(project->library_path);
  project->library_path = g_strdup(path);
}

const char* engine_project_get_assets_path(EngineProject* project) {
  g_return_val_if_fail(ENGINE_IS_PROJECT(project), nullptr);
  return project->assets_path;
}

void engine_project_set_assets_path(EngineProject* project, const char* path) {
  g_return_if_fail(ENGINE_IS_PROJECT(project) && path);
  g_free(project->assets_path);
  project->assets_path = g_strdup(path);
}
