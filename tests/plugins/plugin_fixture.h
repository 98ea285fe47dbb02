// Hosts plugins headless: one messenger, registrars without a view.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../engine/channel_call.h"
#include "engine/engine_project.h"
#include "engine/messenger.h"
#include "engine/method_args.h"

namespace plugin_test {

// Gives a test one messenger and one project, onto which add registers plugins and through which
// call sends a method and returns its reply. Plugins added to the same object share both, so tests
// can also listen on the public messenger for events. Teardown clears the messenger before the
// project is released.
class Headless {
 public:
  explicit Headless(std::vector<const char*> args = {}) {
    project_ = engine_project_new();
    // The entry point arguments form a C array that ends at a null pointer.
    args.push_back(nullptr);
    engine_project_set_entrypoint_arguments(project_, const_cast<char**>(args.data()));
  }
  ~Headless() {
    messenger->clear();
    g_object_unref(project_);
  }

  void add(const char* name, void (*registerWith)(EnginePluginRegistrar*)) {
    EnginePluginRegistrar* r = engine::createHeadlessRegistrar(name, project_, messenger);
    registerWith(r);
    // Drops only the reference held here, once registration is done.
    g_object_unref(r);
  }

  engine_test::Reply call(const std::string& channel, const std::string& method,
                          engine::Json args = nullptr, int timeoutMs = engine_test::kReplyLimitMs) {
    return engine_test::call(*messenger, channel, method, std::move(args), timeoutMs);
  }

  std::shared_ptr<engine::Messenger> messenger = engine::Messenger::create();

 private:
  EngineProject* project_;
};

// A fresh folder, removed afterwards.
struct TempDir {
  std::string path;
  TempDir() {
    // GLib replaces the six X characters to make a unique name and creates the folder.
    g_autofree char* p = g_dir_make_tmp("pexaro-plugin-XXXXXX", nullptr);
    path = p;
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  // Only joins the names; no file is created.
  std::string file(const std::string& name) const { return path + "/" + name; }
};

inline std::string readFile(const std::string& path) {
  g_autofree char* text = nullptr;
  gsize len = 0;
  // Any read failure gives this marker, which keeps it distinct from an empty file.
  if (!g_file_get_contents(path.c_str(), &text, &len, nullptr)) return "<missing>";
  return std::string(text, len);
}

inline std::string b64(const std::string& bytes) {
  return engine::base64Encode(bytes.data(), bytes.size());
}

}  // namespace plugin_test
