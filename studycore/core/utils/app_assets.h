#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pexaro {

// The folder "data" beside the executable (PEXARO_DATA_DIR overrides it).
std::filesystem::path appDataDir();
// An asset by its app path ("assets/icons/sparkles.svg") inside the data folder.
std::filesystem::path assetPath(const std::string& appPath);
// The file's bytes, or none when it cannot be read (bounded to 4 MiB).
std::optional<std::string> readAsset(const std::string& appPath);

}  // namespace pexaro
