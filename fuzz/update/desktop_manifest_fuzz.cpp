// Manifest bytes through the whole decision: entry, offer, prompt budget and info.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/update/desktop_update_model.h"

// Takes a manifest from raw bytes to update info, stopping early unless it yields an entry that is
// an object; no results are checked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pexaro;
  std::string_view body(reinterpret_cast<const char*>(data), size);
  auto entry = desktop_update::linuxEntryFromManifest(body);
  if (!entry || !entry->is_object()) return 0;
  auto offer = desktop_update::offerFor(*entry);
  desktop_update::takePromptSlot(*entry, "2025-01-01", 0, 3);
  // Info is built from the offer, so it needs one; the prompt slot is tried either way.
  if (offer)
    desktop_update::infoFromEntry(*entry, *offer, DesktopUpdateMethod::linuxPortable, true,
                                  "https://example.invalid/install.sh");
  desktop_update::versionParts(body);
  return 0;
}
