#include "support/temp_dir.h"

#include <glib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

// The dev backend's own tests build this file without the app's library.
#if __has_include("core/prefs/preferences_store.h")
#include "core/async/worker.h"
#include "core/prefs/preferences_store.h"
#define PEXARO_TEMP_DIR_HAS_STORES 1
#endif

namespace pexaro::test {

TempDir::TempDir(std::string_view prefix) {
  GError* error = nullptr;
  const std::string pattern = std::string(prefix) + "-XXXXXX";
  gchar* made = g_dir_make_tmp(pattern.c_str(), &error);
  if (!made) {
    const std::string message = error ? error->message : "unknown error";
    g_clear_error(&error);
    throw std::runtime_error("TempDir: " + message);
  }
  path_ = made;
  g_free(made);
}

TempDir::~TempDir() {
#ifdef PEXARO_TEMP_DIR_HAS_STORES
  // A store left on a file in here would make the folder again with its next write, and so
  // would a cache write still on a worker: those end first (a few seconds at most).
  PreferencesStore::leaveFolderForTesting(path_);
  for (int i = 0; i < 1000 && detail::workerJobsInFlight() > 0; ++i) g_usleep(10'000);
#endif
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::write(std::string_view relative, std::string_view content) const {
  const auto target = file(relative);
  std::filesystem::create_directories(target.parent_path());
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  if (!out) throw std::runtime_error("TempDir: cannot write " + target.string());
  return target;
}

std::string TempDir::read(std::string_view relative) const {
  std::ifstream in(file(relative), std::ios::binary);
  if (!in) throw std::runtime_error("TempDir: cannot read " + file(relative).string());
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool TempDir::exists(std::string_view relative) const {
  return std::filesystem::exists(file(relative));
}

}  // namespace pexaro::test
