#include "core/supabase/session_storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/json/json_reader.h"
#include "core/log/log.h"

namespace pexaro {

std::optional<std::string> MemorySessionStorage::read(const std::string& key) {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}
void MemorySessionStorage::write(const std::string& key, const std::string& value) {
  values_[key] = value;
}
void MemorySessionStorage::remove(const std::string& key) {
  values_.erase(key);
}

FileSessionStorage::FileSessionStorage(std::string path) : path_(std::move(path)) {}

std::map<std::string, std::string> FileSessionStorage::load() const {
  std::map<std::string, std::string> out;
  std::ifstream in(path_, std::ios::binary);
  if (!in) return out;
  std::stringstream ss;
  ss << in.rdbuf();
  auto j = parseJsonOrDiscarded(ss.str());
  if (!j.is_object()) {
    debugLog("⚠️ FileSessionStorage: unreadable file ignored");
    return out;
  }
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.value().is_string()) out[it.key()] = it.value().get<std::string>();
  return out;
}

void FileSessionStorage::store(const std::map<std::string, std::string>& values) const {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [k, v] : values) j[k] = v;
  std::string text = j.dump();
  auto slash = path_.find_last_of('/');
  if (slash != std::string::npos && slash > 0) {
    std::string dir = path_.substr(0, slash);
    ::mkdir(dir.c_str(), 0700);
  }
  std::string tmp = path_ + ".tmp";
  // Created 0600 from the start: the tokens are never readable by others, not even briefly.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    debugLog("⚠️ FileSessionStorage: cannot write ({})", std::strerror(errno));
    return;
  }
  ::fchmod(fd, 0600);
  size_t done = 0;
  bool ok = true;
  while (done < text.size()) {
    ssize_t w = ::write(fd, text.data() + done, text.size() - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    done += static_cast<size_t>(w);
  }
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(tmp.c_str(), path_.c_str()) != 0) {
    debugLog("⚠️ FileSessionStorage: write failed ({})", std::strerror(errno));
    ::unlink(tmp.c_str());
    return;
  }
  // The rename is durable only once the folder's entry is on disk.
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path_.substr(0, slash);
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

std::optional<std::string> FileSessionStorage::read(const std::string& key) {
  auto values = load();
  auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

void FileSessionStorage::write(const std::string& key, const std::string& value) {
  auto values = load();
  values[key] = value;
  store(values);
}

void FileSessionStorage::remove(const std::string& key) {
  auto values = load();
  if (values.erase(key) == 0) return;
  store(values);
}

}  // namespace pexaro
