#include "core/update/desktop_update_model.h"

#include <charconv>

#include "core/json/json_reader.h"

namespace pexaro::desktop_update {

namespace {

int64_t pieceValue(std::string_view piece) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
  if (ec != std::errc() || end != piece.data() + piece.size()) return 0;
  return v;
}

int64_t integerOf(const nlohmann::json& entry, const char* key) {
  auto it = entry.find(key);
  if (it == entry.end()) return 0;
  if (it->is_number_integer()) return it->get<int64_t>();
  if (it->is_number_float()) {
    double d = it->get<double>();
    if (!(d > -9e18 && d < 9e18)) return 0;
    return static_cast<int64_t>(d);
  }
  if (it->is_string()) return pieceValue(it->get_ref<const std::string&>());
  return 0;
}

std::string textOf(const nlohmann::json& entry, const char* key) {
  auto it = entry.find(key);
  if (it == entry.end() || !it->is_string()) return "";
  return it->get<std::string>();
}

}  // namespace

std::vector<int64_t> versionParts(std::string_view text) {
  text = text.substr(0, text.find('+'));
  std::vector<int64_t> parts;
  size_t start = 0;
  while (true) {
    size_t dot = text.find('.', start);
    parts.push_back(
        pieceValue(text.substr(start, dot == std::string_view::npos ? text.npos : dot - start)));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (parts.size() == 1 && text.empty()) parts.clear();
  while (parts.size() < 3) parts.push_back(0);
  return parts;
}

std::optional<nlohmann::json> linuxEntryFromManifest(std::string_view body) {
  if (body.size() > kMaxManifestBytes) return std::nullopt;
  nlohmann::json doc = parseJsonOrDiscarded(body);
  if (!doc.is_object()) return std::nullopt;
  auto platforms = doc.find("platforms");
  if (platforms == doc.end() || !platforms->is_object()) return nlohmann::json(nullptr);
  auto entry = platforms->find("linux");
  if (entry == platforms->end() || !entry->is_object()) return nlohmann::json(nullptr);
  return *entry;
}

std::optional<UpdateOffer> offerFor(const nlohmann::json& entry) {
  if (!entry.is_object()) return std::nullopt;
  if (integerOf(entry, "versionCode") <= kRunningVersionCode) return std::nullopt;
  auto n = versionParts(textOf(entry, "version"));
  auto c = versionParts(kRunningVersion);
  if (n[0] > c[0]) return UpdateOffer{true, 0};
  if (n[0] < c[0]) return std::nullopt;
  if (n[1] > c[1]) return UpdateOffer{false, n[1] - c[1] >= 3 ? 3 : 1};
  if (n[2] - c[2] >= 2) return UpdateOffer{false, 1};
  return std::nullopt;
}

std::optional<nlohmann::json> takePromptSlot(const nlohmann::json& stored, const std::string& today,
                                             int64_t nowMs, int maxPerDay) {
  int64_t count = 0, at = 0;
  if (stored.is_object() && stored.value("day", nlohmann::json()) == today) {
    count = integerOf(stored, "count");
    at = integerOf(stored, "at");
  }
  if (count >= maxPerDay) return std::nullopt;
  if (count > 0 && nowMs - at < kPromptSpacingMs) return std::nullopt;
  return nlohmann::json{{"day", today}, {"count", count + 1}, {"at", nowMs}};
}

std::string installCommand(DesktopUpdateMethod method, const std::string& scriptUrl) {
  if (method == DesktopUpdateMethod::linuxPortable)
    return "curl -fsSL " + scriptUrl + " | bash -s -- --appimage";
  return "curl -fsSL " + scriptUrl + " | bash";
}

DesktopUpdateInfo infoFromEntry(const nlohmann::json& entry, const UpdateOffer& offer,
                                DesktopUpdateMethod method, bool hasPkexec,
                                const std::string& scriptUrl) {
  DesktopUpdateInfo info;
  info.version = textOf(entry, "version");
  info.url = textOf(entry, "url");
  info.sha256 = textOf(entry, "sha256");
  info.size = integerOf(entry, "size");
  info.method = method;
  info.mandatory = offer.mandatory;
  switch (method) {
    case DesktopUpdateMethod::linuxAppImageFile:
      info.canAutoUpdate = false;
      break;
    case DesktopUpdateMethod::linuxSystem:
      info.canAutoUpdate = hasPkexec;
      break;
    default:
      info.canAutoUpdate = true;
  }
  info.command = installCommand(method, scriptUrl);
  return info;
}

bool digestMatches(const std::string& expectedHex, const std::string& actualHex) {
  return !expectedHex.empty() && expectedHex == actualHex;
}

}  // namespace pexaro::desktop_update
