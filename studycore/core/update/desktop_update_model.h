#pragma once
// Desktop update rules without any I/O: the manifest entry, version comparison, the daily prompt
// budget and the command a user can paste. Reads outside input, so it is fuzzed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace pexaro {

inline constexpr const char* kRunningVersion = "5.0.0";
inline constexpr int64_t kRunningVersionCode = 83;

enum class DesktopUpdateMethod { windowsInstaller, linuxPortable, linuxSystem, linuxAppImageFile };

struct DesktopUpdateInfo {
  std::string version;
  std::string url;
  std::string sha256;
  int64_t size = 0;
  DesktopUpdateMethod method = DesktopUpdateMethod::linuxSystem;
  bool mandatory = false;
  bool canAutoUpdate = false;
  std::string command;
  bool operator==(const DesktopUpdateInfo&) const = default;
};

// Whether to announce an entry: mandatory ones spend no prompt; others have a daily maximum.
struct UpdateOffer {
  bool mandatory = false;
  int maxPromptsPerDay = 0;
  bool operator==(const UpdateOffer&) const = default;
};

namespace desktop_update {

inline constexpr std::size_t kMaxManifestBytes = 256 * 1024;
inline constexpr int64_t kPromptSpacingMs = 10'800'000;  // 3 h

// Before the first "+", split at "."; a piece that is not a number counts 0; at least 3 parts.
std::vector<int64_t> versionParts(std::string_view text);

// The "linux" entry of a manifest body: an object, or null when "platforms" or "linux" is
// missing; none when the body is not a JSON object (or too large or too deep).
std::optional<nlohmann::json> linuxEntryFromManifest(std::string_view body);

// None when the entry is not newer by the announcement rules.
std::optional<UpdateOffer> offerFor(const nlohmann::json& entry);

// The record of prompts shown today, updated when a slot is granted; none when refused.
std::optional<nlohmann::json> takePromptSlot(const nlohmann::json& stored, const std::string& today,
                                             int64_t nowMs, int maxPerDay);

std::string installCommand(DesktopUpdateMethod method, const std::string& scriptUrl);

DesktopUpdateInfo infoFromEntry(const nlohmann::json& entry, const UpdateOffer& offer,
                                DesktopUpdateMethod method, bool hasPkexec,
                                const std::string& scriptUrl);

// Lower-case hex SHA-256 the script must have; an entry without a digest never runs.
bool digestMatches(const std::string& expectedHex, const std::string& actualHex);

}  // namespace desktop_update
}  // namespace pexaro
