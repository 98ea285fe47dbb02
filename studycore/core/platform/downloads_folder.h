#pragma once
// The user's downloads folder, the one place every export into it asks.

#include <optional>
#include <stdexcept>
#include <string>

namespace pexaro {

// What a student reads when a file meant for the downloads folder has nowhere to go.
inline constexpr const char* kNoDownloadsFolder = "Nenhuma pasta de downloads foi encontrada.";

// The desktop's configured downloads folder when it exists; else "Downloads" in the home folder
// when that exists (a desktop that never wrote its folder names keeps its downloads there).
// None when neither is a folder.
std::optional<std::string> downloadsFolder();
// The rule itself, over the configured folder (null: none configured) and the home folder.
std::optional<std::string> downloadsFolderFrom(const char* configured, const std::string& home);

// Thrown by a save that found no downloads folder; what() is kNoDownloadsFolder.
struct NoDownloadsFolder : std::runtime_error {
  NoDownloadsFolder() : std::runtime_error(kNoDownloadsFolder) {}
};

}  // namespace pexaro
