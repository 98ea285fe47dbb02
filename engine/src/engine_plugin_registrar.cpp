/*
 * Gives each plugin a small GObject that carries its name, its view, the project and the
 * messenger. A request made through the registry interface goes to the implementing class, which
 * here leads to engine_plugin_registrar_create; createHeadlessRegistrar reaches the same function
 * without a view. The plugin then reads the values back through the getters and
 * registrarMessenger.
 */
#include "engine/engine_plugin_registrar.h"

#include "engine/messenger.h"
#include "engine_private.h"

G_DEFINE_INTERFACE(EnginePluginRegistry, engine_plugin_registry, G_TYPE_OBJECT)

static void engine_plugin_registry_default_init(EnginePluginRegistryInterface*) {}

EnginePluginRegistrar* engine_plugin_registry_get_registrar_for_plugin(
    EnginePluginRegistry* registry, const gchar* name) {
  g_return_val_if_fail(ENGINE_IS_PLUGIN_REGISTRY(registry), nullptr);
  g_return_val_if_fail(name != nullptr, nullptr);
  return ENGINE_PLUGIN_REGISTRY_GET_IFACE(registry)->get_registrar_for_plugin(registry, name);
}

struct _EnginePluginRegistrar {
  GObject parent_instance;
  gchar* name;
  GtkWidget* view;  // weak
  EngineProject* project;
  // Held through a pointer because GObject hands out zeroed memory and runs no C++ constructors;
  // create allocates it and finalize deletes it.
  std::shared_ptr<engine::Messenger>* messenger;
};

G_DEFINE_TYPE(EnginePluginRegistrar, engine_plugin_registrar, G_TYPE_OBJECT)

static void engine_plugin_registrar_dispose(GObject* object) {
  EnginePluginRegistrar* self = ENGINE_PLUGIN_REGISTRAR(object);
  if (self->view) {
    // Otherwise GObject would write NULL into the memory of a freed registrar when the view goes
    // later.
    g_object_remove_weak_pointer(G_OBJECT(self->view), reinterpret_cast<gpointer*>(&self->view));
    self->view = nullptr;
  }
  g_clear_object(&self->project);
  G_OBJECT_CLASS(engine_plugin_registrar_parent_class)->dispose(object);
}

// The name and the messenger last until here, so their getters still work between dispose and
// finalize.
static void engine_plugin_registrar_finalize(GObject* object) {
  EnginePluginRegistrar* self = ENGINE_PLUGIN_REGISTRAR(object);
  g_free(self->name);
  delete self->messenger;
  G_OBJECT_CLASS(engine_plugin_registrar_parent_class)->finalize(object);
}

static void engine_plugin_registrar_class_init(EnginePluginRegistrarClass* klass) {
  G_OBJECT_CLASS(klass)->dispose = engine_plugin_registrar_dispose;
  G_OBJECT_CLASS(klass)->finalize = engine_plugin_registrar_finalize;
}

static void engine_plugin_registrar_init(EnginePluginRegistrar*) {}

EnginePluginRegistrar* engine_plugin_registrar_create(
    const gchar* name, GtkWidget* view, EngineProject* project,
    std::shared_ptr<engine::Messenger> messenger) {
  auto* self = ENGINE_PLUGIN_REGISTRAR(g_object_new(ENGINE_TYPE_PLUGIN_REGISTRAR, nullptr));
  self->name = g_strdup(name);
  self->view = view;
  // GObject sets the field to NULL when the view goes. No reference is taken, so a registrar kept
  // by a plugin does not keep the view alive.
  if (view) g_object_add_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&self->view));
  self->project = project ? ENGINE_PROJECT(g_object_ref(project)) : nullptr;
  self->messenger = new std::shared_ptr<engine::Messenger>(std::move(messenger));
  return self;
}

const gchar* engine_plugin_registrar_get_name(EnginePluginRegistrar* registrar) {
  g_return_val_if_fail(ENGINE_IS_PLUGIN_REGISTRAR(registrar), nullptr);
  return registrar->name;
}

GtkWidget* engine_plugin_registrar_get_view(EnginePluginRegistrar* registrar) {
  g_return_val_if_fail(ENGINE_IS_PLUGIN_REGISTRAR(registrar), nullptr);
  return registrar->view;
}

EngineProject* engine_plugin_registrar_get_project(EnginePluginRegistrar* registrar) {
  g_return_val_if_fail(ENGINE_IS_PLUGIN_REGISTRAR(registrar), nullptr);
  return registrar->project;
}

namespace engine {

// The caller gets a share of its own, so the messenger can outlive both the registrar and the
// view. A wrong registrar gives an empty pointer.
std::shared_ptr<Messenger> registrarMessenger(EnginePluginRegistrar* registrar) {
  g_return_val_if_fail(ENGINE_IS_PLUGIN_REGISTRAR(registrar), nullptr);
  return *registrar->messenger;
}

EnginePluginRegistrar* createHeadlessRegistrar(const std::string& name, EngineProject* project,
                                               std::shared_ptr<Messenger> messenger) {
  return engine_plugin_registrar_create(name.c_str(), nullptr, project, std::move(messenger));
}

}  // namespace engine
