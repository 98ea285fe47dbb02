#pragma once

#include <filesystem>

namespace pexaro {

// Makes a disk cache's folder on first use. A folder that cannot be made turns the cache off
// for the rest of the process (`disabled`), so every later call returns false at once.
inline bool ensureCacheDirectory(const std::filesystem::path& directory, bool& ready,
                                 bool& disabled) {
  if (disabled) return false;
  if (ready) return true;
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  if (ec || !std::filesystem::is_directory(directory, ec)) {
    disabled = true;
    return false;
  }
  ready = true;
  return true;
}

}  // namespace pexaro
