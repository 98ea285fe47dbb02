#pragma once
// The one way the app replaces a file: a new temporary file of its own beside the target (an
// unpredictable name, created exclusively, so nothing planted there is followed), the content
// written and synced, renamed over the target, and the folder synced. Readers see the old file
// or the new one, never a part.

#include <filesystem>
#include <string_view>

namespace pexaro {

// `mode` for the new file (the umask applies; 0600 is kept exactly). False when any step failed;
// the target is then untouched and no temporary file is left.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view content,
                         int mode = 0600);

}  // namespace pexaro
