/*
 * Parses reply bodies, flattens their JSON into key paths and appends each pair of route and path
 * to a file the first time this process meets it. enableKeyAudit opens the file, and its
 * descriptor is the switch: while it is negative, auditReplyKeys returns before parsing anything.
 * The descriptor is read without the mutex, so enableKeyAudit has to finish before other threads
 * audit replies.
 */
#include "key_audit.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>
#include <unordered_set>

namespace devbackend {

namespace {

struct KeyAudit {
  int fd = -1;
  std::mutex mutex;  // read-pool threads answer too
  std::unordered_set<std::string> seen;
};

KeyAudit& keyAudit() {
  static KeyAudit audit;
  return audit;
}

// "week_xp" passes, while "2024-05-01" fails on its first character, so an object keyed by dates
// adds one path instead of one per day.
bool identifierKey(std::string_view k) {
  if (k.empty() || k.size() > 64) return false;
  auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (!alpha(k.front())) return false;
  for (char c : k)
    if (!alpha(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

// Key paths below `value`; keys that are data (dates, ids) are written "*".
void collectKeyPaths(const nlohmann::json& value, const std::string& prefix, int depth,
                     std::unordered_set<std::string>& out) {
  if (depth > 12) return;
  // Items share one prefix, so {"items":[{"week":1},{"week":2}]} gives just "items" and
  // "items[].week".
  if (value.is_array()) {
    for (const auto& item : value) collectKeyPaths(item, prefix + "[]", depth + 1, out);
  } else if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      std::string key = identifierKey(it.key()) ? it.key() : std::string("*");
      std::string path = prefix.empty() ? key : prefix + "." + key;
      out.insert(path);
      collectKeyPaths(it.value(), path, depth + 1, out);
    }
  }
}

}  // namespace

void enableKeyAudit(bool testHooks) {
  const char* file = std::getenv("PEXARO_KEY_AUDIT");
  if (!testHooks || !file || !*file || keyAudit().fd >= 0) return;
  keyAudit().fd = ::open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

bool keyAuditOn() {
  return keyAudit().fd >= 0;
}

void auditReplyKeys(std::string_view route, std::string_view body) {
  KeyAudit& audit = keyAudit();
  if (audit.fd < 0) return;
  std::unordered_set<std::string> paths;
  auto take = [&](std::string_view text) {
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_discarded()) collectKeyPaths(doc, "", 0, paths);
  };
  // A valid JSON text matches neither test, since a raw line break cannot stand inside a JSON
  // string.
  if (body.rfind("data:", 0) == 0 || body.find("\ndata:") != std::string_view::npos) {
    // Server-sent events: each carries its JSON after "data:".
    std::size_t pos = 0;
    while (pos < body.size()) {
      std::size_t end = body.find('\n', pos);
      if (end == std::string_view::npos) end = body.size();
      std::string_view line = body.substr(pos, end - pos);
      if (line.rfind("data:", 0) == 0) take(line.substr(5));
      // On a last line without a line break this moves pos past the size, which ends the loop.
      pos = end + 1;
    }
  } else {
    take(body);
  }
  if (paths.empty()) return;
  std::string lines;
  {
    std::lock_guard lock(audit.mutex);
    for (const auto& p : paths) {
      std::string line = std::string(route) + "\t" + p + "\n";
      // The set holds route and path together, so a path known from one route is still written for
      // another.
      if (audit.seen.insert(line).second) lines += line;
    }
  }
  // One append per reply: lines of servers writing at once stay whole.
  if (!lines.empty()) (void)!::write(audit.fd, lines.data(), lines.size());
}

std::string auditRoute(std::string_view method, std::string_view path) {
  constexpr std::string_view rest = "/rest/v1/";
  if (path.rfind(rest, 0) == 0) return std::string(path.substr(rest.size()));
  // Storage and download paths carry names of the caller's own: their first parts only.
  std::string out(method);
  out += ' ';
  // The fourth slash ends the copy: GET on "/storage/v1/object/avatars/a.png" gives "GET
  // /storage/v1/object".
  int parts = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '/' && ++parts > 3) break;
    out += path[i];
  }
  return out;
}

}  // namespace devbackend
