#pragma once
// Where the backend client keeps its session between runs. The app plugs in the preferences
// store; FileSessionStorage stands alone (mode 0600, written atomically).

#include <map>
#include <optional>
#include <string>

namespace pexaro {

class SessionStorage {
 public:
  virtual ~SessionStorage() = default;
  virtual std::optional<std::string> read(const std::string& key) = 0;
  virtual void write(const std::string& key, const std::string& value) = 0;
  virtual void remove(const std::string& key) = 0;
};

class MemorySessionStorage : public SessionStorage {
 public:
  std::optional<std::string> read(const std::string& key) override;
  void write(const std::string& key, const std::string& value) override;
  void remove(const std::string& key) override;

 private:
  std::map<std::string, std::string> values_;
};

// One JSON object file of key → text. A missing or unreadable file reads as empty; write
// failures are logged and swallowed (the session then lives for this run only).
class FileSessionStorage : public SessionStorage {
 public:
  explicit FileSessionStorage(std::string path);
  std::optional<std::string> read(const std::string& key) override;
  void write(const std::string& key, const std::string& value) override;
  void remove(const std::string& key) override;
  const std::string& path() const { return path_; }

 private:
  std::map<std::string, std::string> load() const;
  void store(const std::map<std::string, std::string>& values) const;
  std::string path_;
};

}  // namespace pexaro
