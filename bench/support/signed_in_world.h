#pragma once
// A signed-in world for the benchmarks that show a student's or a guardian's screens: the box
// store and the preferences file in a folder of the run's own, the backend client on
// pexaro-devbackend (sessions kept in memory) and a password sign-in. Made once per process by
// whoever needs it first; the folder goes with the process.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "core/db/box_store.h"
#include "core/prefs/preferences_store.h"
#include "core/supabase/session_storage.h"
#include "devbackend_bench.h"

namespace pexaro::bench {

class SignedInWorld {
 public:
  // `tag` names the folder (one per benchmark, so two running at once keep apart).
  SignedInWorld(const std::string& tag, const std::string& email,
                const std::string& password = "pexaro123") {
    namespace fs = std::filesystem;
    root_ = fs::temp_directory_path() / ("pexaro-" + tag + "-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    BoxStore::instance().init(root_ / "pexaro_db");
    PreferencesStore::useFileForTesting(root_ / "prefs.json");
    SupabaseOptions options = serverOptions();
    options.storage = std::make_shared<MemorySessionStorage>();
    runOnLoop(SupabaseClient::initialize(options));
    runOnLoop(SupabaseClient::instance().auth().signInWithPassword(email, password));
  }
  ~SignedInWorld() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  SignedInWorld(const SignedInWorld&) = delete;
  SignedInWorld& operator=(const SignedInWorld&) = delete;

  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace pexaro::bench
