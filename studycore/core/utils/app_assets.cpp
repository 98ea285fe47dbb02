/*
 * Locates the data folder anew on each call and reads assets from it, giving none for a file that
 * is missing, unreadable or too large.
 */
#include "core/utils/app_assets.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace pexaro {

namespace fs = std::filesystem;

fs::path appDataDir() {
  if (const char* dir = std::getenv("PEXARO_DATA_DIR"); dir && *dir) return dir;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "data";
  // For /a/build/tests/app this tries /a/build/tests/data, then /a/build/bin/data, and takes the
  // first that contains "assets".
  for (fs::path base : {exe.parent_path(), exe.parent_path().parent_path() / "bin"}) {
    fs::path candidate = base / "data";
    if (fs::is_directory(candidate / "assets", ec)) return candidate;
  }
  return exe.parent_path() / "data";
}

fs::path assetPath(const std::string& appPath) {
  return appDataDir() / appPath;
}

std::optional<std::string> readAsset(const std::string& appPath) {
  constexpr std::uintmax_t kMax = 4u << 20;
  const fs::path file = assetPath(appPath);
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  // Checked before any byte is read: 4,194,304 bytes still pass, one more does not.
  if (ec || size > kMax) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace pexaro
